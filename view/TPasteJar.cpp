#include "view/TPasteJar.h"

#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectVerbatim.h"
#include "platform/TClipboard.h"
#include "text/TParagraphKind.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <utility>

namespace
{

// The character that stands for an inline element, and the line break's.
constexpr char kObjectChar = 27;
constexpr char kBreakChar = 13;

// Room for the entries of a short copy before the array grows.
constexpr std::size_t kInitialEntries = 101;

// A copy of an image, a line break or HTML kept verbatim for view, or null
// for any other element: only those travel in the jar.
TStorageObject* CopyInlineElement(TStorageObject* element, TViewServices* view)
{
    if (element == nullptr)
        return nullptr;
    if (TStorageObjectImage* image = element->AsImage(element))
        return new TStorageObjectImage(*image, view);
    if (TStorageObjectEOL* lineBreak = element->AsEOL(element))
        return new TStorageObjectEOL(*lineBreak, view);
    if (TStorageObjectVerbatim* kept = element->AsVerbatim(element))
        return new TStorageObjectVerbatim(*kept, view);
    return nullptr;
}

} // namespace

const std::string TPasteJar::kMarker("ZEK\0", 4);

TPasteJar::TPasteJar(TClipboard* clipboard) : fClipboard(clipboard)
{
    fEntries.reserve(kInitialEntries);
    fFormat = Clipboard().RegisterFormat(kFormatName);
}

TPasteJar::~TPasteJar()
{
    Clear();
}

TClipboard& TPasteJar::Clipboard()
{
    return fClipboard != nullptr ? *fClipboard : TClipboard::Get();
}

void TPasteJar::SetOwner(kvadMainFrame* owner)
{
    fOwner = owner;
}

void TPasteJar::Clear()
{
    for (TCharData& entry : fEntries) {
        delete entry.fObject;
        entry.fObject = nullptr;
    }
    fEntries.clear();
}

bool TPasteJar::Copy(const TTextChars& text, TCharDataArray& formats, int start, int end)
{
    Clear();
    if (start > end)
        std::swap(start, end);
    const int count = int(std::min(text.size(), formats.size()));
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);

    TClipboardSession session(Clipboard());
    if (!session.IsOpen())
        return false;
    TClipboard& clipboard = session.Clipboard();
    clipboard.Empty();

    // Without the marker a later paste here is a plain paste, so the jar
    // keeps nothing.
    if (clipboard.SetData(fFormat, kMarker)) {
        for (int i = start; i < end; ++i) {
            const TCharData& from = std::as_const(formats)[std::size_t(i)];
            fEntries.emplace_back(CopyInlineElement(from.fObject, nullptr), nullptr, from.fSizeCode,
                                  0, from.fStyle & ~std::uint32_t(csSelected));
            // Kept phrase tags are shared, not copied: they never change.
            fEntries.back().fKept = from.fKept;
            fEntries.back().fVerbatim = from.fVerbatim;
        }
    }

    // A line break's CR stays alone; other programs see a blank for each
    // inline element.
    std::string plain(std::string_view(text).substr(std::size_t(start), std::size_t(end - start)));
    std::replace(plain.begin(), plain.end(), kObjectChar, ' ');
    (void)clipboard.SetData(TClipboard::kTextFormat, plain);
    return true;
}

bool TPasteJar::Paste(TTextChars& text, TCharDataArray& formats, unsigned position,
                      const TCharData& current, TStorageObjectText* element)
{
    if (element == nullptr)
        return false;
    TClipboardSession session(Clipboard());
    if (!session.IsOpen())
        return false;
    TClipboard& clipboard = session.Clipboard();
    // Another program filled the clipboard: the jar's copy is gone.
    if (!clipboard.HasFormat(fFormat))
        Clear();
    std::string data;
    if (!clipboard.HasFormat(TClipboard::kTextFormat) ||
        !clipboard.GetData(TClipboard::kTextFormat, data))
        return false;

    std::string pasted;
    pasted.reserve(data.size());
    for (char c : data) {
        if (c == '\0')
            break;
        if (c == '\n')
            continue;
        pasted += c == '\t' ? ' ' : c;
    }

    // Never behind the sentinel blank.
    const std::size_t at = std::min<std::size_t>(position, text.empty() ? 0 : text.size() - 1);
    TViewServices* view = element->GetView();
    std::vector<TCharData> records;
    records.reserve(pasted.size());
    const bool ours = fEntries.size() == pasted.size();
    // A raw-HTML block is written as its bytes alone: an image could not be
    // kept there, so its character comes as the blank other programs get.
    const bool textOnly = element->GetParagraphKind() == pkRawHtml;
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        char& c = pasted[i];
        TCharData record(nullptr, current.fLink, current.fSizeCode, current.fSizeStep,
                         current.fStyle);
        record.fKept = current.fKept;
        if (ours) {
            const TCharData& entry = fEntries[i];
            TStorageObject* object = entry.fObject;
            if (textOnly && object != nullptr && object->GetKind() != ekEOL)
                object = nullptr;
            // The bits a block kind implies have no tag: they come from the
            // block pasted into, as the size step does, or the view would
            // show a style that the saved page does not have.
            const std::uint32_t style =
                (entry.fStyle & ~csImpliedBits) | ImpliedStyleOf(element->GetParagraphKind());
            record = TCharData(CopyInlineElement(object, view), nullptr, entry.fSizeCode,
                               current.fSizeStep, style);
            record.fKept = entry.fKept;
            // A copied kept reference stays one.
            record.fVerbatim = entry.fVerbatim;
            if (record.fObject != nullptr)
                c = record.fObject->GetKind() == ekEOL ? kBreakChar : kObjectChar;
        }
        // Every CR of a text carries its line break; an ESC from another
        // program carries no element, and no other control byte is page
        // text: each is taken as a blank.
        if (c == kBreakChar && record.fObject == nullptr)
            record.fObject = new TStorageObjectEOL(element, view);
        else if (static_cast<unsigned char>(c) < 32 && record.fObject == nullptr)
            c = ' ';
        if (record.fObject != nullptr)
            record.fObject->SetParent(element);
        records.push_back(record);
    }
    text.insert(at, pasted);
    formats.insert(formats.begin() + std::ptrdiff_t(std::min(at, formats.size())), records.begin(),
                   records.end());
    return true;
}
