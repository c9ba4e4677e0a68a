#pragma once
// The process-wide settings: every preference, the defaults of new elements
// and pages, the page colours with their custom-colour arrays, the window
// placement, the recent-file list and the paragraph break of plain-text
// import. Everybody reads and writes a setting by its id through the static
// calls below; only this class touches the settings file, and only in Load and
// Save. Between them every change stays in memory.

#include "platform/Types.h"

#include <string>

// Setting ids. An id not listed here has no value.
enum TSettingId : int {
    sidFontSize = 1,
    sidFixedFontName = 2,
    sidPropFontName = 3,
    sidWindowLocationX = 4,
    sidWindowLocationY = 5,
    sidWindowSizeX = 6,
    sidWindowSizeY = 7,
    sidBackgroundColor = 8,
    sidTextColor = 9,
    sidLinkColor = 10,
    sidVLinkColorAlias = 11,
    sidVLinkColor = 12,
    sidBlinkColor = 13,
    sidNotifyOnDelete = 14,
    sidNetscapeCenter = 15,
    sidLevel3Center = 16,
    sidParagraphBreak = 17,
    sidBrowser = 18,
    sidTextEditor = 19,
    sidMaximizeChild = 20,
    sidLeftMargin = 21,
    sidRightMargin = 22,
    sidTopMargin = 23,
    sidBottomMargin = 24,
    sidShowEOL = 25,
    sidCombineStyles = 26,
    sidListMargin = 27,
    sidUseEndP = 28,
    sidShowRect = 29,
    sidFileLine = 30,
    sidTabSize = 31,
    sidAutoSave = 32,
    sidUseISOSet = 33,
    sidVKLocationX = 39,
    sidVKLocationY = 40,
    sidExpandStep = 41,
    sidUseWin4GUI = 42,
    sidUseAnchorDialog = 43,
    sidUseTableDialog = 44,
    sidParseTables = 45,
    sidNewTextBlock = 49,
    sidUseToolTips = 50,
    sidFontCacheSize = 51,
    sidReservedString1 = 52,
    sidReservedString2 = 53,
    sidOpenMaximized = 54,
    sidTargetColor = 55,
    sidDefaultDocType = 56,
    sidCloseLI = 57,
    sidUseDDB = 58,
    sidBackgroundCustomArray = 59,
    sidTextCustomArray = 60,
    sidLinkCustomArray = 61,
    sidVLinkCustomArray = 62,
    sidALinkCustomArray = 63,
    sidTargetCustomArray = 64,
    sidBlinkCustomArray = 65,
    sidUsePaletteRelativeColor = 66,
    sidUseHTMLExtension = 67,
    sidConvertImageFiles = 68,
    sidDefaultSelectorSize = 69,
    sidCounter = 70,
    sidGuestBook = 71,
    sidEMailForm = 72,
    sidImageLRMargin = 100,
    sidImageTBMargin = 101,
    sidImageAlignment = 102,
    sidImageBorder = 103,
    sidImageWidth = 104,
    sidImageHeight = 105,
    sidRuleThickness = 200,
    sidRuleLength = 201,
    sidRuleFill = 202,
    sidRuleAlignment = 203,
    sidTableRows = 300,
    sidTableCols = 301,
    sidTableRowWidth = 302,
    sidTableBorder = 303,
    sidTableRowWidthType = 304,
    sidTableCentered = 306,
    sidListBullet = 400,
    sidListStart = 401,
    sidListCapitalize = 402,
    sidListCentered = 403,
    sidFormEncType = 500,
    sidFormMethod = 501,
    sidFormAction = 502,
};

class TAppData
{
  public:
    // Number of entries of a custom-colour array (the colour dialog's custom colours).
    static constexpr int kCustomColorCount = 16;
    // Recent-file slots 0 to 5 are the list; slot 6 holds the entry the last
    // addition pushed out, until the next addition drops it.
    static constexpr int kRecentFileCount = 6;

    // Reads the settings file; every missing key takes its default. The file is
    // the per-user quillfen.ini of ConfigFolder() (the program's own folder is
    // not writable when installed), so modulePath only names the program.
    // Remembers the current directory as the start directory, then makes
    // "Last Directory" current when that folder exists.
    static void Load(const std::string& modulePath);
    // Load from an explicit settings-file path.
    static void LoadFile(const std::string& settingsPath);
    // Writes every setting to the file Load used (the default file when Load was
    // not called), creating its folder when needed, and leaves the start
    // directory current. False when the file could not be written; the old
    // file is then left as it was.
    [[nodiscard]] static bool Save();

    // The full path of the settings file (after Load).
    static const std::string& SettingsPath();

    // An int or word setting; 0 for every other id.
    static int Get(int id);
    static int Get(int id, int& value);
    // Stores an int or word setting; every other id (and sidTableBorder) is ignored.
    static void Set(int id, int value);

    // Text settings (code page 1252). Unknown ids leave text unchanged.
    static void GetString(int id, std::string& text);
    static void SetString(int id, const std::string& text);

    // Page colours. GetColor of sidVLinkColorAlias gives the visited-link colour;
    // SetColor of it is ignored. Unknown ids leave color unchanged.
    static void GetColor(int id, COLORREF& color);
    static void SetColor(int id, COLORREF color);

    // Points colors at the first of the kCustomColorCount entries of a
    // custom-colour array owned by the settings, for the colour dialog to edit
    // in place. Unknown ids leave colors unchanged.
    static void GetCustomColors(int id, COLORREF*& colors);

    // The entry of slot index 0 to 5, or null for an empty slot or another index.
    // The pointer stays valid until the list next changes.
    static const std::string* GetRecentFile(int index);
    // Puts path first. A path already in the list (compared ignoring case) moves
    // to the front instead of being listed twice. An empty path is ignored.
    static void AddRecentFile(std::string path);
    // Drops the entry of slot index (0 to 5) and moves every later slot up,
    // slot 6 included.
    static void RemoveRecentFile(int index);

    // Colour text RRGGBB (leading '#' and quotes skipped) to a COLORREF.
    static COLORREF ParseColor(const std::string& text);
    // "RRGGBB" in capitals.
    static void FormatColor(COLORREF color, std::string& text);

    // 2: the newer look of the property sheets is always available.
    static int WindowsGeneration();

    // Puts the settings back in the state they have before any Load (tests).
    static void ResetForTesting();
};

inline int WindowsGeneration()
{
    return TAppData::WindowsGeneration();
}
