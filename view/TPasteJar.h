#pragma once
// The application's clipboard jar. A copy puts plain text on the system
// clipboard for every program, and keeps inside this program one format per
// copied character with owned copies of the images and line breaks that went
// with it; a private marker format ("KVAD_HTML", the four bytes "ZEK\0")
// tells a later paste that the clipboard still holds this copy. A paste then
// restores the formats and fresh copies of the inline elements; otherwise it
// pastes the plain text in the caller's format. Links never travel.
//
// The text element's cut, copy and paste are the only callers. The jar never
// reads the marker's bytes; it only asks whether the format is there.
// User-interface thread only; every opening of the clipboard is closed
// before an operation returns.

#include "settings/TCharData.h"
#include "text/TTextJar.h"

#include <string>
#include <vector>

class TClipboard;
class TStorageObjectText;
class kvadMainFrame;

class TPasteJar : public TTextJar
{
  public:
    // The name and the bytes of the private marker format.
    static constexpr const char* kFormatName = "KVAD_HTML";
    static const std::string kMarker;

    // An empty jar on clipboard (the system clipboard unless given), with
    // the private format registered. The clipboard is not owned.
    explicit TPasteJar(TClipboard* clipboard = nullptr);
    // Clear.
    virtual ~TPasteJar();
    TPasteJar(const TPasteJar&) = delete;
    TPasteJar& operator=(const TPasteJar&) = delete;

    // The window that opens the clipboard. The desktop's clipboard has no
    // owner window; the jar only remembers it.
    virtual void SetOwner(kvadMainFrame* owner);
    // Inserts the clipboard's text at position of text and one new record
    // per character into formats (the text element's string and format
    // array): the jar's formats and copies of its inline elements, for the
    // element's view and with the element as parent, when the clipboard
    // still holds the jar's copy; else current for each character, with a
    // new line break for each CR. Tabs become blanks, LF bytes are dropped.
    // False when the clipboard cannot be opened or holds no text (nothing
    // changes then).
    bool Paste(TTextChars& text, TCharDataArray& formats, unsigned position,
               const TCharData& current, TStorageObjectText* element) override;
    // Puts characters start up to end - 1 on the clipboard as text (ESC as a
    // blank, a line break's CR alone) with the marker, and keeps their
    // formats: no link, no size step, no highlight, and copies of images and
    // line breaks only. False when the clipboard cannot be opened; the jar
    // is then empty.
    bool Copy(const TTextChars& text, TCharDataArray& formats, int start, int end) override;
    // Deletes every entry with its inline element, first to last.
    virtual void Clear();

    // The kept formats (tests and the paste enabler's questions).
    const std::vector<TCharData>& GetEntries() const { return fEntries; }
    unsigned GetFormat() const { return fFormat; }
    kvadMainFrame* GetOwner() const { return fOwner; }

  private:
    TClipboard& Clipboard();

    // Each entry's fObject, when set, is an owned copy of an image, a line
    // break or HTML kept verbatim that belongs to no page and no view.
    std::vector<TCharData> fEntries;
    unsigned fFormat;
    kvadMainFrame* fOwner = nullptr;
    TClipboard* fClipboard; // null: the clipboard in use at each call
};
