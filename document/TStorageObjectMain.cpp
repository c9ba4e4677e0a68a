#include "document/TStorageObjectMain.h"

#include "document/TBackgroundPicture.h"
#include "document/TElementDialogs.h"
#include "document/TManipulationObject.h"
#include "document/TScroller.h"
#include "document/TURL.h"
#include "document/TViewServices.h"
#include "platform/Group42Image.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/TDC.h"
#include "platform/TProfile.h"
#include "platform/TTextStream.h"
#include "reader/PageEncoding.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <streambuf>

namespace
{

// The bytes of a whole page gathered in one string: the encoding test reads
// them and then they go to the file, with no copy between. The string takes
// room for more than the page is likely to need at once: room not written
// is never touched, so it costs address space, not memory, and the page is
// not copied from one doubled string to the next as it grows.
class TPageBytes : public TDirectOutBuffer
{
  public:
    TPageBytes() { Start(); }
    // The bytes put so far; the buffer starts empty again.
    std::string Take()
    {
        Flush();
        std::string bytes = std::move(fBytes);
        sLastSize = bytes.size();
        Start();
        return bytes;
    }

  protected:
    int_type overflow(int_type ch) override
    {
        Flush();
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        return ch;
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (n <= 0)
            return 0;
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, std::size_t(n));
            pbump(int(n));
        } else {
            Flush();
            fBytes.append(s, std::size_t(n));
        }
        return n;
    }

  private:
    static constexpr std::size_t kFirstRoom = 16 * 1024 * 1024;

    void Start()
    {
        fBytes = std::string();
        fBytes.reserve(std::max(kFirstRoom, 2 * sLastSize));
        setp(fArea, fArea + sizeof fArea);
    }

    // Moves the put area's bytes to the page's.
    void Flush()
    {
        fBytes.append(pbase(), std::size_t(pptr() - pbase()));
        setp(fArea, fArea + sizeof fArea);
    }

    // The size of the page gathered last, for the room the next one takes.
    static inline std::size_t sLastSize = 0;
    std::string fBytes;
    char fArea[16 * 1024];
};

// The bytes of a page on their way to a file stream, shown to the encoding
// scan as they pass, a block at a time. A target that takes no more fails
// the stream, as a put of its own would.
class TScannedBytes : public TDirectOutBuffer
{
  public:
    TScannedBytes(std::streambuf* target, TPageEncodingScan& scan) : fTarget(target), fScan(scan)
    {
        setp(fArea, fArea + sizeof fArea);
    }
    // Hands on what gathered; false once the target refused bytes.
    bool Pass()
    {
        const std::size_t count = std::size_t(pptr() - pbase());
        setp(fArea, fArea + sizeof fArea);
        if (count == 0 || fFailed)
            return !fFailed;
        fScan.Add(fArea, count);
        fFailed = fTarget->sputn(fArea, std::streamsize(count)) != std::streamsize(count);
        return !fFailed;
    }

  protected:
    int_type overflow(int_type ch) override
    {
        if (!Pass())
            return traits_type::eof();
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
        return ch;
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, std::size_t(n));
            pbump(int(n));
            return n;
        }
        std::streamsize done = 0;
        while (done < n) {
            if (pptr() == epptr() && !Pass())
                return done;
            const std::streamsize part = std::min(n - done, std::streamsize(epptr() - pptr()));
            std::memcpy(pptr(), s + done, std::size_t(part));
            pbump(int(part));
            done += part;
        }
        return done;
    }

    int sync() override { return Pass() ? 0 : -1; }

  private:
    std::streambuf* fTarget;
    TPageEncodingScan& fScan;
    bool fFailed = false;
    // Larger than the file stream's own put area, so that a block goes on
    // into the file bytes without a copy there.
    char fArea[32 * 1024];
};

// The high byte that PALETTERGB sets in a Windows COLORREF. It is no part of the colour itself, so
// code that compares or combines colours masks it off with 0x00FFFFFF.
constexpr COLORREF kPaletteRelative = 0x02000000u;

const char kGeneratorTag[] = "<META NAME = \"GENERATOR\" CONTENT = \"Quillfen from Tolvane";
const char kPasswordMarker[] = "<!-- __d_u_l_k__challenge \"";
// The companion file's section and keys.
const char kPasswordSection[] = "Security Data";
const char kQuestionKey[] = "Question";
const char kAnswerKey[] = "Answer";

const char kWarningCaption[] = "Warning!";

// Indexes into fManipulationObjects. The constructor pushes one strip per value from msTop to
// msRight, so the values must stay contiguous from 0 and no other piece may be pushed before them.
enum TMarginStrip { msTop = 0, msLeft = 1, msRight = 2 };

// Replaces only the first "%s", by plain text insertion and not by printf, so percent signs in a
// path come out unchanged. A format without "%s" is returned as it is.
std::string Format(const char* format, const std::string& value)
{
    std::string text;
    const std::string f(format);
    const std::size_t at = f.find("%s");
    if (at == std::string::npos)
        return f;
    text = f.substr(0, at) + value + f.substr(at + 2);
    return text;
}

bool SameColor(COLORREF a, COLORREF b)
{
    return (a & 0x00FFFFFFu) == (b & 0x00FFFFFFu);
}

void WriteColor(std::ostream& out, const char* name, COLORREF color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(GetRValue(color)),
                  unsigned(GetGValue(color)), unsigned(GetBValue(color)));
    out << ' ' << name << " = \"" << text << '"';
}

// A question or answer that would end the comment early or change its quoted
// entries: a double quote, a backslash or "--".
bool UnfitForComment(const std::string& text)
{
    return text.find('"') != std::string::npos || text.find('\\') != std::string::npos ||
           text.find("--") != std::string::npos;
}

// The link as the user would recognise it in a message.
std::string LinkText(const TURL& link)
{
    std::string text;
    link.GetRelativeText(text, std::string());
    return text;
}

} // namespace

TStorageObjectMain::TStorageObjectMain(TStorageObject* parent, TViewServices* view)
    : TSOLayout(parent, view), fBackgroundColor(kDefaultBackgroundColor),
      fTextColor(kDefaultTextColor), fLinkColor(kDefaultLinkColor),
      fVisitedLinkColor(kDefaultVisitedLinkColor), fActiveLinkColor(kDefaultActiveLinkColor),
      fBlinkColor(kDefaultTextColor), fTargetColor(kDefaultTextColor),
      fTitle(std::make_unique<std::string>("Untitled")), fHeadText(std::make_unique<std::string>()),
      fBodyAttributes(std::make_unique<std::string>()), fBackgroundUrl(std::make_unique<TURL>()),
      fTail(new TMOTail(this, view)), fDocumentPath(std::make_unique<std::string>())
{
    TAppData::GetColor(sidBackgroundColor, fBackgroundColor);
    if (SameColor(fBackgroundColor, kSettingsDefaultBackgroundColor))
        fBackgroundColor = kDefaultBackgroundColor;
    TAppData::GetColor(sidTextColor, fTextColor);
    TAppData::GetColor(sidLinkColor, fLinkColor);
    TAppData::GetColor(sidVLinkColor, fVisitedLinkColor);
    TAppData::GetColor(sidBlinkColor, fBlinkColor);
    TAppData::GetColor(sidTargetColor, fTargetColor);
    for (int strip = msTop; strip <= msRight; ++strip)
        fManipulationObjects.push_back(new TManipulationObject(view));
    fSelectedChild = this;
    fActiveContainer = this;
}

TStorageObjectMain::~TStorageObjectMain()
{
    fDocumentPath.reset();
    fTitle.reset();
    fBodyAttributes.reset();
    fHeadText.reset();
    fBackgroundUrl.reset();
    fBackgroundBitmap.reset();
    fBackgroundImage.reset();
    // The one owned object held by a raw pointer in this class, so nothing else frees it.
    delete fTail;
    fTail = nullptr;
}

TElementKind TStorageObjectMain::GetKind()
{
    return ekMain;
}

// --- The page writer ----------------------------------------------------------

int TStorageObjectMain::WriteHtml(std::ostream& out, const std::string& pageFolder, int& column)
{
    const TStorageObjectText::TWriteSettings settings;
    const TTextEncoding outer = WritingEncoding();
    SetWritingEncoding(fEncoding);
    if (fEncoding == TTextEncoding::CodePage1252) {
        // With its letters above 127 written as entities, a page may keep no
        // byte above 127 but those of its raw HTML; where those happen to be
        // valid UTF-8, the page would read back as UTF-8, as a browser would
        // read it, and change. Such a page is written again with its letters
        // as its own bytes, which are no UTF-8. Both writes place the same
        // files, so the second finds what the first put beside the page.
        const int start = column;
        auto writeLatinBytes = [&](std::ostream& to) {
            const bool outerBytes = WritesLatinBytes();
            SetWritesLatinBytes(true);
            column = start;
            WritePage(to, pageFolder, column);
            SetWritesLatinBytes(outerBytes);
        };
        if (auto* file = dynamic_cast<TTextOutStream*>(&out)) {
            // A file stream takes the bytes as they are written, and goes
            // back for the rare page that must be written again.
            const TTextOutStream::TMark mark = file->Mark();
            TPageEncodingScan scan;
            TScannedBytes passing(out.rdbuf(), scan);
            std::ostream page(&passing);
            {
                const TDirectOutBuffer::TOpen open(passing);
                WritePage(page, pageFolder, column);
            }
            if (!passing.Pass() || !page)
                out.setstate(std::ios::badbit);
            bool byteOrderMark = false;
            if (out.good() && scan.Finish(byteOrderMark) == TTextEncoding::Utf8 &&
                file->Rewind(mark))
                writeLatinBytes(out);
        } else {
            // Other streams take the page once it is whole and judged.
            TPageBytes gathered;
            std::ostream page(&gathered);
            const TDirectOutBuffer::TOpen open(gathered);
            WritePage(page, pageFolder, column);
            bool byteOrderMark = false;
            // One copy of the written bytes serves the test and the output.
            std::string bytes = gathered.Take();
            if (DetectPageEncoding(bytes, byteOrderMark) == TTextEncoding::Utf8) {
                page.clear();
                writeLatinBytes(page);
                bytes = gathered.Take();
            }
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
    } else if (fEncoding != TTextEncoding::Utf8) {
        WritePage(out, pageFolder, column);
    } else {
        // Every writer puts out the model's code page 1252 text; here it
        // becomes the page's UTF-8 on its way to the file.
        if (fByteOrderMark)
            out << "\xEF\xBB\xBF";
        TUtf8OutBuffer buffer(out.rdbuf());
        std::ostream encoded(&buffer);
        WritePage(encoded, pageFolder, column);
        encoded.flush();
        if (!encoded)
            out.setstate(std::ios::badbit);
    }
    SetWritingEncoding(outer);
    return column;
}

int TStorageObjectMain::WritePage(std::ostream& out, const std::string& pageFolder, int& column)
{
    const TStorageObjectText::TPageTags tags;
    // The document type stands before <HTML>; the stored head text keeps it,
    // so every save writes it there again.
    std::string head = *fHeadText;
    // It is an item of the head text of its own, at its start or after the
    // CR LF that parts the items; one inside a style sheet, a comment or a
    // tag is their text.
    std::size_t docType = FindNoCase(head, "<!DOCTYPE");
    while (docType != std::string::npos && docType != 0 &&
           (docType < 2 || head.compare(docType - 2, 2, "\r\n") != 0))
        docType = FindNoCase(head, "<!DOCTYPE", docType + 1);
    if (docType != std::string::npos) {
        // The whole item when it ends in ">": the reader keeps a quoted ">"
        // inside the tag. Else up to the first ">".
        const std::size_t itemEnd = head.find("\r\n", docType);
        const std::size_t last = itemEnd == std::string::npos ? head.size() - 1 : itemEnd - 1;
        const std::size_t end = head[last] == '>' ? last : head.find('>', docType);
        if (end != std::string::npos) {
            out << head.substr(docType, end - docType + 1) << '\n';
            head.erase(docType, end - docType + 1);
        }
    }

    out << "<HTML";
    if (!fHtmlAttributes.empty())
        out << ' ' << fHtmlAttributes;
    out << ">\n\n<HEAD>\n\n<TITLE>\n";
    for (char c : *fTitle)
        if (c != '\r' && c != '\n')
            out << c;
    out << "\n</TITLE>\n";
    // The generator line stands after a blank line when the page has no other
    // head text; read back it starts the head text, and then it keeps its
    // blank line, so that a second save writes the same bytes.
    if (StartsWithNoCase(head, kGeneratorTag))
        out << '\n';
    out << head;
    if (FindNoCase(head, kGeneratorTag) == std::string::npos)
        out << '\n' << kGeneratorTag << "\">";
    out << "\n</HEAD>\n\n<BODY";

    CopyBackgroundImage(pageFolder);
    if (!fBackgroundUrl->GetPath()->empty()) {
        out << " BACKGROUND = \"";
        fBackgroundUrl->WriteValue(out, pageFolder, column);
        out << '"';
    }
    WriteBodyColors(out);
    if (!fBodyAttributes->empty())
        out << ' ' << *fBodyAttributes;
    out << ">\n\n";

    // After a PLAINTEXT everything is text to a browser, the end tags too:
    // the page ends with it, and what else it holds goes before it.
    const bool endsInPlainText = EndsPage();
    if (endsInPlainText)
        WritePasswordComment(out);
    if (fCentered)
        out << "<CENTER>";
    WriteChildrenHtml(out, pageFolder, column);
    if (endsInPlainText)
        return column;
    if (fCentered)
        out << "</CENTER>";
    WritePasswordComment(out);
    out << "\n</BODY>\n\n</HTML>\n";
    return column;
}

void TStorageObjectMain::WriteBodyColors(std::ostream& out)
{
    struct TColorAttribute {
        const char* name;
        COLORREF color;
        COLORREF omitted;
        unsigned bit;
    };
    const TColorAttribute attributes[] = {
        {"BGCOLOR", fBackgroundColor, kDefaultBackgroundColor, bcBackground},
        {"TEXT", fTextColor, kDefaultTextColor, bcText},
        {"LINK", fLinkColor, kDefaultLinkColor, bcLink},
        {"VLink", fVisitedLinkColor, kDefaultVisitedLinkColor, bcVisitedLink},
        {"ALINK", fActiveLinkColor, kDefaultActiveLinkColor, bcActiveLink},
    };
    for (const TColorAttribute& attribute : attributes) {
        // A colour the page itself set stays written, even the browser's
        // default: it is what that browser's user sees. So does a named
        // background.
        const bool named = attribute.bit == bcBackground && fBackgroundColorNamed;
        const bool written = fColorsFromPage
                                 ? (fColorsGiven & attribute.bit) != 0
                                 : named || !SameColor(attribute.color, attribute.omitted);
        if (written)
            WriteColor(out, attribute.name, attribute.color);
    }
}

void TStorageObjectMain::TakeColorsFromPage()
{
    fColorsFromPage = true;
    fColorsGiven = 0;
}

void TStorageObjectMain::SetEncoding(TTextEncoding encoding, bool byteOrderMark)
{
    fEncoding = encoding;
    fByteOrderMark = byteOrderMark && encoding == TTextEncoding::Utf8;
}

std::string TStorageObjectMain::PagePath()
{
    if (fView != nullptr)
        return fView->GetDocPath();
    return *fDocumentPath;
}

std::string TStorageObjectMain::PasswordComment(const std::string& pagePath, bool& refused)
{
    refused = false;
    if (pagePath.empty())
        return std::string();
    const std::string companion = ReplaceExtension(pagePath, "psw");
    // Anything but a regular file (a pipe, a device) could block the save.
    if (!IsRegularFile(companion))
        return std::string();
    TProfile profile(kPasswordSection, companion);
    // The buffer sizes count a terminating zero.
    const std::string question = profile.GetString(kQuestionKey, "", kPasswordQuestionLimit + 1);
    const std::string answer = profile.GetString(kAnswerKey, "", kPasswordAnswerLimit + 1);
    if (question.empty() && answer.empty())
        return std::string();
    // The page-password dialog lets neither a double quote nor a backslash
    // be typed; a file that holds one, or "--", was made some other way, and
    // its text could end the comment early or put markup into the page.
    if (UnfitForComment(question) || UnfitForComment(answer)) {
        refused = true;
        return std::string();
    }

    std::string comment = kPasswordMarker + question + "\", ";
    if (!answer.empty()) {
        // The answer is a list of accepted answers separated by commas; each
        // becomes a quoted entry, the blanks after a comma dropped.
        comment += '"';
        for (std::size_t i = 0; i < answer.size(); ++i) {
            if (answer[i] == ',') {
                comment += "\", \"";
                while (i + 1 < answer.size() && answer[i + 1] == ' ')
                    ++i;
            } else {
                comment += answer[i];
            }
        }
        comment += '"';
    }
    comment += " -->";
    return comment;
}

void TStorageObjectMain::WritePasswordComment(std::ostream& out)
{
    // The comment is written whether or not it was refused, since a refused one is empty. The path
    // is fetched once, so the message names the same companion file that was read.
    bool refused = false;
    const std::string path = PagePath();
    out << PasswordComment(path, refused);
    if (refused)
        ShowMessageBox(Format("The page password file \"%s\" holds a double quote, a backslash "
                              "or \"--\", which cannot stand in the page.\rThe page is saved "
                              "without password protection.",
                              ReplaceExtension(path, "psw")),
                       kWarningCaption, MB_OK | MB_ICONEXCLAMATION);
}

// --- Layout and painting ------------------------------------------------------

TManipulationObject* TStorageObjectMain::GetMarginStrip(int index)
{
    // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
    // Callers must expect null.
    if (index < msTop || index > msRight || std::size_t(index) >= fManipulationObjects.size())
        return nullptr;
    return fManipulationObjects[std::size_t(index)];
}

int TStorageObjectMain::Layout(int left, int right)
{
    const int leftMargin = TAppData::Get(sidLeftMargin);
    const int rightMargin = TAppData::Get(sidRightMargin);
    const int topMargin = TAppData::Get(sidTopMargin);
    const int bottomMargin = TAppData::Get(sidBottomMargin);
    const TSize client = fView != nullptr ? fView->GetClientRect().Size() : TSize();

    fRightExtent = right;
    fLeftEdge = left;
    fRightEdge = right;
    fCurrentY = 0;
    if (!fChildren.empty()) {
        // Each child starts at fCurrentY and leaves it at its bottom.
        fCurrentY = topMargin;
        for (TStorageObject* child : fChildren)
            LayOutChild(child, fLeftEdge, fRightEdge);
    }

    fTail->MoveTo(0, fCurrentY);
    fTail->SetSize(client.cx, client.cy);
    if (TManipulationObject* strip = GetMarginStrip(msTop)) {
        strip->MoveTo(0, 0);
        strip->SetSize(client.cx, topMargin);
    }
    if (TManipulationObject* strip = GetMarginStrip(msLeft)) {
        strip->MoveTo(0, topMargin);
        strip->SetSize(leftMargin, client.cy);
    }
    if (TManipulationObject* strip = GetMarginStrip(msRight)) {
        strip->MoveTo(right, topMargin);
        strip->SetSize(fRightExtent == right ? rightMargin : fRightExtent - right, client.cy);
    }

    int bottom = client.cy - bottomMargin < fCurrentY ? fCurrentY - 2 : client.cy - bottomMargin;
    if (!fChildren.empty() && fChildren.back()->GetKind() == ekText)
        bottom += 2;
    SetRect(left - 1, topMargin - 1, fRightExtent + 1, bottom);
    if (fView != nullptr)
        fView->SetDocHeight(fCurrentY);
    return fCurrentY;
}

int TStorageObjectMain::ShiftFollowing(TStorageObject* child, int dx, int dy)
{
    // The base class moves the pieces and children first; the rest only brings the page box, the
    // view's document size and the tail into line with that.
    const int answer = TSOLayout::ShiftFollowing(child, dx, dy);
    if (answer == -1)
        return answer; // not a child: nothing moved
    if (fView != nullptr) {
        // Keeps the rule of Layout that the page box reaches the window's bottom margin after
        // content has shrunk: with a client height of 600 and a margin of 20, a bottom of 560 is
        // put back to 580.
        const int floor = fView->GetClientRect().Height() - TAppData::Get(sidBottomMargin);
        if (fRect.bottom < floor)
            fRect.Set(fRect.left, fRect.top, fRect.right, floor);
        // Added in 64 bits so that the sum cannot overflow an int. A sum of 0 or less is not
        // passed on, as the cast to unsigned would make a negative one enormous.
        const long long width = static_cast<long long>(fView->GetDocWidth()) + dx;
        if (width > 0)
            fView->ExtendDocWidth(static_cast<unsigned>(width));
        fView->SetDocHeight(fView->GetDocHeight() + dy);
        fView->UpdateScrollBars();
    }
    // Outside the test for a view, so the tail follows the content in a page without one too.
    fTail->Offset(dx, dy);
    return answer;
}

// The drawing order matters: margin strips, then the children, then the tail, and last the
// selection, so that it lies on top of everything else.
void TStorageObjectMain::Paint(TDC& dc, const TRect& clip)
{
    // The side strips follow the scroll position so that they always cover
    // the visible height.
    const int top =
        fView != nullptr && fView->GetScroller() != nullptr ? fView->GetScroller()->YPos() : 0;
    if (TManipulationObject* strip = GetMarginStrip(msLeft))
        strip->MoveTo(0, top);
    // Placed from the view's document width and not from the right edge Layout used, so it follows
    // a page that ShiftFollowing has widened. The top strip is not moved here and scrolls away
    // with the page.
    if (TManipulationObject* strip = GetMarginStrip(msRight))
        strip->MoveTo((fView != nullptr ? fView->GetDocWidth() : 0) - TAppData::Get(sidRightMargin),
                      top);

    for (TManipulationObject* piece : fManipulationObjects)
        if (piece->GetRect().Touches(clip))
            piece->Paint(dc);

    // The children stand top to bottom: every one that meets the clip
    // paints, and the walk ends at the first that starts below it. A child
    // that misses the clip beside the painted area (a narrow element, an
    // empty one) does not end it.
    for (TStorageObject* child : fChildren) {
        // A null box has no usable position, so it must not end the walk; such a child is left to
        // its own IntersectsRect.
        const TRect box = child->GetRect();
        if (!box.IsNull() && box.top >= clip.bottom)
            break;
        if (child->IntersectsRect(clip))
            child->Paint(dc, clip);
    }

    if (fTail->GetRect().Touches(clip))
        fTail->Paint(dc);
    if (fSelected == 1)
        DrawSelection(dc, this);
}

// --- Properties ----------------------------------------------------------------

std::string* TStorageObjectMain::GetExtraAttributes()
{
    return fBodyAttributes.get();
}

const std::string* TStorageObjectMain::FindExtraAttributes()
{
    return fBodyAttributes.get();
}
COLORREF TStorageObjectMain::GetBackgroundColor()
{
    return fBackgroundColor;
}
COLORREF TStorageObjectMain::GetTextColor()
{
    return fTextColor;
}
COLORREF TStorageObjectMain::GetLinkColor()
{
    return fLinkColor;
}
COLORREF TStorageObjectMain::GetVisitedLinkColor()
{
    return fVisitedLinkColor;
}
COLORREF TStorageObjectMain::GetActiveLinkColor()
{
    return fActiveLinkColor;
}
COLORREF TStorageObjectMain::GetBlinkColor()
{
    return fBlinkColor;
}
COLORREF TStorageObjectMain::GetTargetColor()
{
    return fTargetColor;
}
int TStorageObjectMain::GetShowBackground()
{
    return fShowBackground;
}
const TPixelImage* TStorageObjectMain::GetBackgroundBitmap()
{
    return fBackgroundBitmap.get();
}

void TStorageObjectMain::Select()
{
    TStorageObject::Select();
    fSelectedChild = this;
    fActiveContainer = this;
}

int TStorageObjectMain::SetBackgroundColor(COLORREF color)
{
    const bool changed = color != fBackgroundColor;
    fBackgroundColor = color;
    fColorsGiven |= bcBackground;
    if (changed && fBackgroundImage != nullptr)
        BuildBackground();
    return 1;
}

int TStorageObjectMain::SetTextColor(COLORREF color)
{
    fTextColor = color;
    fColorsGiven |= bcText;
    return 1;
}

int TStorageObjectMain::SetLinkColor(COLORREF color)
{
    fLinkColor = color;
    fColorsGiven |= bcLink;
    return 1;
}

int TStorageObjectMain::SetVisitedLinkColor(COLORREF color)
{
    fVisitedLinkColor = color;
    fColorsGiven |= bcVisitedLink;
    return 1;
}

int TStorageObjectMain::SetActiveLinkColor(COLORREF color)
{
    fActiveLinkColor = color;
    fColorsGiven |= bcActiveLink;
    return 1;
}

int TStorageObjectMain::SetBlinkColor(COLORREF color)
{
    fBlinkColor = color;
    return 1;
}

int TStorageObjectMain::SetTargetColor(COLORREF color)
{
    fTargetColor = color;
    return 1;
}

std::string* TStorageObjectMain::GetTitle()
{
    return fTitle.get();
}
std::string* TStorageObjectMain::GetHeadText()
{
    return fHeadText.get();
}
TURL* TStorageObjectMain::GetBackgroundUrl()
{
    return fBackgroundUrl.get();
}
std::string* TStorageObjectMain::GetDocumentPath()
{
    return fDocumentPath.get();
}

int TStorageObjectMain::SetShowBackground(int show)
{
    fShowBackground = show;
    return 1;
}

// --- Colour commands --------------------------------------------------------------

bool TStorageObjectMain::ChooseColor(COLORREF custom[16], COLORREF* color, const char* caption)
{
    if (color == nullptr)
        return false;
    COLORREF scratch[kColorCustomCount] = {};
    COLORREF* palette = custom != nullptr ? custom : scratch;
    COLORREF chosen = *color;
    if (!ElementDialogs().RunColorDialog(chosen, palette, caption != nullptr ? caption : ""))
        return false;
    *color = chosen;
    SetModified();
    return true;
}

bool TStorageObjectMain::RunColorCommand(int customArrayId, COLORREF* color, const char* caption)
{
    // Starts as null, so that ChooseColor falls back to its own scratch palette if the settings
    // hand over no array.
    COLORREF* custom = nullptr;
    TAppData::GetCustomColors(customArrayId, custom);
    return ChooseColor(custom, color, caption);
}

// erase decides whether the window's background is cleared first. Only a new page background needs
// that; the other colour commands pass false and just draw over. UpdateWindow paints at once
// instead of waiting for the next paint message.
void TStorageObjectMain::Repaint(bool erase)
{
    if (fView == nullptr)
        return;
    fView->Invalidate(erase);
    fView->UpdateWindow();
}

void TStorageObjectMain::CmBackgroundColor()
{
    if (!RunColorCommand(sidBackgroundCustomArray, &fBackgroundColor, "Select background color"))
        return;
    fColorsGiven |= bcBackground;
    if (fView != nullptr)
        fView->SetBackgroundColor((fBackgroundColor & 0x00FFFFFFu) | kPaletteRelative);
    if (fBackgroundImage != nullptr)
        BuildBackground();
    Repaint(true);
}

void TStorageObjectMain::CmTextColor()
{
    if (RunColorCommand(sidTextCustomArray, &fTextColor, "Select text color")) {
        fColorsGiven |= bcText;
        Repaint(false);
    }
}

void TStorageObjectMain::CmLinkColor()
{
    if (RunColorCommand(sidLinkCustomArray, &fLinkColor, "Select link color")) {
        fColorsGiven |= bcLink;
        Repaint(false);
    }
}

void TStorageObjectMain::CmVisitedLinkColor()
{
    if (RunColorCommand(sidVLinkCustomArray, &fVisitedLinkColor, "Select visited link color")) {
        fColorsGiven |= bcVisitedLink;
        Repaint(false);
    }
}

void TStorageObjectMain::CmActiveLinkColor()
{
    if (RunColorCommand(sidALinkCustomArray, &fActiveLinkColor, "Select active link color")) {
        fColorsGiven |= bcActiveLink;
        Repaint(false);
    }
}

void TStorageObjectMain::CmTargetColor()
{
    if (RunColorCommand(sidTargetCustomArray, &fTargetColor, "Select target color"))
        Repaint(false);
}

void TStorageObjectMain::CmBlinkColor()
{
    if (!RunColorCommand(sidBlinkCustomArray, &fBlinkColor, "Select blink color"))
        return;
    // New pages take the blink colour chosen last.
    TAppData::SetColor(sidBlinkColor, fBlinkColor);
    Repaint(false);
}

// --- The background picture ---------------------------------------------------------

bool TStorageObjectMain::LoadBackgroundImage(const char* path)
{
    fBackgroundImage = TBackgroundPicture::Load(path != nullptr ? path : "", fView);
    return fBackgroundImage != nullptr;
}

// Each way to fail sets fShowBackground to 0, but success does not set it to 1: a caller who wants
// the picture seen must call SetShowBackground as well.
void TStorageObjectMain::BuildBackground()
{
    // Both go before the new picture is read. LoadBackgroundImage keeps the picture it holds when
    // a file cannot be opened, so it has to start from none here to answer for the new file.
    fBackgroundBitmap.reset();
    fBackgroundImage.reset();
    const std::string& path = *fBackgroundUrl->GetPath();
    if (path.empty()) {
        fShowBackground = 0;
        return;
    }
    // Only a local file can be shown; a remote link's path names no file here.
    const bool local = TBackgroundPicture::IsLocalLink(*fBackgroundUrl);
    if (!local || !LoadBackgroundImage(path.c_str())) {
        if (fView != nullptr) {
            const std::string shown = local ? path : LinkText(*fBackgroundUrl);
            // A local file that exists was found but not understood; anything else, a remote link
            // included, is reported as one that could not be opened. Without a view the failure is
            // silent.
            const char* text =
                local && FileExists(path)
                    ? "The file \"%s\" is not a recognized image format.\rThe background image "
                      "will not be displayed."
                    : "The file \"%s\" could not be opened.\rThe background image will not be "
                      "displayed.";
            ShowMessageBox(Format(text, shown), kWarningCaption, MB_OK);
        }
        fShowBackground = 0;
        return;
    }
    if (!fBackgroundImage->IsValid() || !fBackgroundImage->IsInfoValid())
        return;
    // Every display of this platform has 8 bits or more per pixel, so the
    // picture's own bitmap serves; the dithered copy is for fewer colours.
    fBackgroundBitmap = std::make_unique<TPixelImage>(
        TBackgroundPicture::Compose(*fBackgroundImage, fBackgroundColor));
    // An empty bitmap is dropped, so that GetBackgroundBitmap answers null rather than a bitmap
    // with nothing to tile.
    if (fBackgroundBitmap->IsNull())
        fBackgroundBitmap.reset();
}

void TStorageObjectMain::CopyBackgroundImage(const std::string& pageFolder)
{
    TURL& link = *fBackgroundUrl;
    // A copy and not a reference, because the link's path may be changed below while the source
    // name is still needed.
    const std::string source = *link.GetPath();
    if (source.empty())
        return;
    // Only a regular local file is put beside the page; a remote picture,
    // a folder or a device stays where the link names it.
    if (!TBackgroundPicture::IsCopyableSource(link))
        return;
    // A page whose background was never built has no picture loaded yet. The type is needed to
    // choose between converting and copying, so a file that cannot be read as a picture is not
    // copied either and the link stays.
    if (fBackgroundImage == nullptr && !LoadBackgroundImage(source.c_str()))
        return;
    std::string target = TBackgroundPicture::PathBeside(pageFolder, source);
    if (target.empty())
        return;

    bool failed = false;
    // Pictures other than GIF are converted when the setting asks for it; GIF files, and all types
    // with the setting off, are copied byte for byte or left alone by CopyIfAbsent.
    if (fBackgroundImage->GetType() != G42Gif && TAppData::Get(sidConvertImageFiles) != 0) {
        target = ReplaceExtension(target, ".gif");
        // The link moves only after the write has succeeded, so a failed conversion leaves the
        // page pointing at the original.
        if (TBackgroundPicture::WriteAsGif(*fBackgroundImage, target))
            link.SetPath(target);
        else
            failed = true;
    } else {
        switch (TBackgroundPicture::CopyIfAbsent(source, target)) {
        case TBackgroundPicture::TCopyResult::Copied:
            link.SetPath(target);
            break;
        // A file of that name is already there and may be a different picture. It is not
        // overwritten, the link keeps naming the source, and this does not count as a failure.
        case TBackgroundPicture::TCopyResult::Exists:
            break;
        case TBackgroundPicture::TCopyResult::Failed:
            failed = true;
            break;
        }
    }
    if (failed)
        ShowMessageBox(Format("The background image could not be written to \"%s\".\rThe page "
                              "keeps its link to the original file.",
                              target),
                       kWarningCaption, MB_OK | MB_ICONEXCLAMATION);
}
