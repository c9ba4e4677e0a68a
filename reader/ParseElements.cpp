// The readers of the elements that tags make: BODY on the page root; the
// anchors, line breaks, images and form fields of text runs; rules, lists,
// list items and forms among the target's children. Each reads its tag's
// attributes with the attribute loop, stores what its element models and
// keeps the rest (and repeats of what it models) as the element's extra
// attribute text.

#include "reader/Parse.h"

#include "document/TSOLayout.h"
#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectForm.h"
#include "document/TStorageObjectHR.h"
#include "document/TStorageObjectImage.h"
#include "document/TStorageObjectInput.h"
#include "document/TStorageObjectList.h"
#include "document/TStorageObjectListItem.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "document/TViewServices.h"
#include "platform/Strings.h"
#include "reader/TagIds.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{

// The ALIGN code of an upper-cased word, -1 for any other.
int AlignCodeOf(const std::string& word)
{
    // The order of the words is the code: a word's place in the table, counted from 1, is what
    // gets stored. Moving or inserting a word shifts the codes of those after it.
    static const char* const kWords[] = {"TOP",     "MIDDLE",    "BOTTOM",   "LEFT",      "RIGHT",
                                         "TEXTTOP", "ABSMIDDLE", "BASELINE", "ABSBOTTOM", "CENTER"};
    // TOP at index 0 gives 1, LEFT at index 3 gives 4 and CENTER at index 9 gives 10, so 0 is not
    // an ALIGN code. The bound must follow the length of the table.
    for (int i = 0; i < 10; ++i)
        if (word == kWords[i])
            return i + 1;
    return -1;
}

// The value begins with a number, signed or not ("12px" does, "x" not).
bool StartsWithNumber(const std::string& value)
{
    const std::size_t digit = !value.empty() && (value[0] == '+' || value[0] == '-') ? 1 : 0;
    return digit < value.size() && value[digit] >= '0' && value[digit] <= '9';
}

// The list TYPE of a word as written: the numbering words with their case,
// the bullet words in any case; -1 for any other.
int ListTypeOf(const std::string& word)
{
    if (word == "1")
        return ltDecimal;
    if (word == "A")
        return ltUpperAlpha;
    if (word == "a")
        return ltLowerAlpha;
    if (word == "I")
        return ltUpperRoman;
    if (word == "i")
        return ltLowerRoman;
    // Upper-casing is left until the numbering words have been ruled out, so that "disc" and
    // "Disc" both match while "a" has already returned as ltLowerAlpha.
    const std::string upper = ToUpper1252(word);
    if (upper == "DISC")
        return ltDisc;
    if (upper == "CIRCLE")
        return ltCircle;
    if (upper == "SQUARE")
        return ltSquare;
    return -1;
}

// The input type of an upper-cased TYPE word, -1 for any other (an image
// button, for instance).
int InputTypeOf(const std::string& word)
{
    if (word == "CHECKBOX")
        return itCheckbox;
    if (word == "RADIO")
        return itRadio;
    if (word == "SUBMIT")
        return itSubmit;
    if (word == "RESET")
        return itReset;
    if (word == "TEXT")
        return itText;
    if (word == "HIDDEN")
        return itHidden;
    if (word == "PASSWORD")
        return itPassword;
    return -1;
}

// A TYPE word that a field can keep as written: a name, no quote or blank.
bool IsTypeWord(const std::string& value)
{
    if (value.empty() || value.size() > 32)
        return false;
    for (char c : value)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-'))
            return false;
    return true;
}

// An element made by a reader that has no target is deleted when its
// reading ends; otherwise the target owns it from the start.
class TAppended
{
  public:
    // Must be held in a named local of the reader. The element then stays alive while its
    // attributes and nested content are read into it, with or without a target; a temporary would
    // delete an element without a target at once.
    TAppended(TSOLayout* target, TStorageObject* element)
    {
        if (target != nullptr)
            target->GetChildren().push_back(element);
        else
            fOrphan.reset(element);
    }

  private:
    // Stays empty when a target took the element, so the element has one owner and is not deleted
    // here as well.
    std::unique_ptr<TStorageObject> fOrphan;
};

} // namespace

template <typename THandler> void Parse::ReadAttributes(THandler handler)
{
    fAttributesRead = 0;
    SkipSpace();
    int c = GetChar();
    while (c != '>' && c != kEndMark) {
        std::string name(1, char(c));
        ReadAttributeName(name);
        const int code = AttributeCode(name);
        handler(name, code);
        if (code > 0 && code < 64)
            fAttributesRead |= std::uint64_t(1) << code;
        SkipSpace();
        c = GetChar();
    }
}

// ReadRun asks this before it reads BR, IMG, INPUT and TEXTAREA. An answer of false for one of
// them would push the tag back and end the text run there.
bool Parse::HasElementReader(int)
{
    // Every element that a tag makes has its reader now.
    return true;
}

bool Parse::ReadAlign(TStorageObject* element, int& field, const char* name, int lastWritten,
                      std::string* word)
{
    if (field != -1) {
        KeepRepeat(element, name, field <= lastWritten);
        return false;
    }
    // A browser takes the first ALIGN, whatever its word: after an unknown
    // one, a repeat is dropped with it.
    if (AttributeRead(acALIGN)) {
        KeepRepeat(element, name, false);
        return false;
    }
    std::string value;
    ReadAttributeValue(value);
    field = AlignCodeOf(ToUpper1252(value));
    if (word != nullptr)
        *word = std::move(value);
    return true;
}

void Parse::KeepCenteringAlign(TStorageObject* element, const std::string& name, int field,
                               const std::string& word)
{
    // CENTER and ABSCENTER, which a picture or an image field writes no
    // ALIGN for, are kept as written: a browser aligns it by them as by
    // MIDDLE and ABSMIDDLE, and would show it on the baseline without.
    // Other words it writes none for a browser ignores too.
    if (field > acAbsBottom || (field == -1 && ToUpper1252(word) == "ABSCENTER"))
        KeepAttributeValue(element, name, word);
}

// Follows the same contract as ReadAlign: -1 is unset, and true asks the caller to store the
// field.
bool Parse::ReadListType(TStorageObject* element, int& field, const char* name)
{
    if (field != -1) {
        KeepAttribute(element, name);
        return false;
    }
    std::string value;
    ReadAttributeValue(value);
    // The word is passed with its case unchanged, since ListTypeOf needs it to tell the upper and
    // lower numbering styles apart.
    field = ListTypeOf(value);
    return true;
}

void Parse::ReadBody()
{
    TStorageObjectMain* root = fState->root;
    if (root == nullptr) {
        // No page to take the colours: the tag stays as it was written.
        KeepUnknownTag(fTagName, false);
        return;
    }
    root->GetDocumentPath()->clear();
    // A colour is a hexadecimal one or one of the HTML colour names; any
    // other value stays as written, for the browser to make of it what it
    // did, and the page's colour stays unset.
    auto readColor = [&](const std::string& name, int (TStorageObjectMain::*set)(COLORREF)) {
        std::string value;
        ReadUrlValue(value);
        COLORREF color = 0;
        if (!ColorFromText(value, color)) {
            KeepAttributeValue(root, name, value);
            return false;
        }
        (root->*set)(color);
        return true;
    };
    ReadAttributes([&](const std::string& name, int code) {
        std::string value;
        switch (code) {
        case acBGCOLOR:
            if (readColor(name, &TStorageObjectMain::SetBackgroundColor))
                root->KeepBackgroundColorNamed();
            break;
        case acTEXT:
            readColor(name, &TStorageObjectMain::SetTextColor);
            break;
        case acLINK:
            readColor(name, &TStorageObjectMain::SetLinkColor);
            break;
        case acVLINK:
            readColor(name, &TStorageObjectMain::SetVisitedLinkColor);
            break;
        case acALINK:
            readColor(name, &TStorageObjectMain::SetActiveLinkColor);
            break;
        case acBACKGROUND:
            ReadAttributeValue(value);
            root->GetBackgroundUrl()->SetPageText(value, fState->pageFolder);
            if (fView != nullptr)
                root->BuildBackground();
            break;
        default:
            KeepAttribute(root, name);
            break;
        }
    });
}

TStorageObjectAnchor* Parse::ReadAnchor(TStorageObjectText* text)
{
    auto* anchor = new TStorageObjectAnchor(text, fView);
    anchor->SetKeptAround(fState->kept);
    ReadAttributes([&](const std::string& name, int code) {
        if (code == acNAME) {
            std::string value;
            ReadAttributeValue(value);
            anchor->SetName(std::move(value));
        } else if (code == acHREF) {
            ReadUrlAttribute(anchor, *anchor, "HREF");
        } else {
            KeepAttribute(anchor, name);
        }
    });
    return anchor;
}

TStorageObjectEOL* Parse::ReadBreak(TStorageObjectText* text)
{
    auto* lineBreak = new TStorageObjectEOL(text, fView);
    lineBreak->SetForm(fState->form);
    ReadAttributes([&](const std::string& name, int code) {
        if (code != acCLEAR) {
            KeepAttribute(lineBreak, name);
            return;
        }
        if (lineBreak->GetClear() != ccNone) {
            KeepAttribute(lineBreak, "CLEAR");
            return;
        }
        std::string value;
        ReadUrlValue(value);
        const std::string word = ToUpper1252(value);
        const int clear = word == "LEFT"    ? ccLeft
                          : word == "RIGHT" ? ccRight
                          : word == "ALL"   ? ccAll
                                            : ccNone;
        if (clear != ccNone)
            lineBreak->SetClear(clear);
        else
            // A word the model has no code for (NONE, BOTH) is kept as written.
            KeepAttributeValue(lineBreak, name, value);
    });
    return lineBreak;
}

TStorageObject* Parse::ReadImage(TStorageObjectText* text)
{
    auto* image = new TStorageObjectImage(text, fView);
    ReadAttributes([&](const std::string& name, int code) {
        int field = -1;
        switch (code) {
        case acSRC:
            ReadUrlAttribute(image, *image->GetUrl(), "SRC");
            break;
        case acALIGN: {
            field = image->GetAlign();
            std::string word;
            if (!ReadAlign(image, field, "ALIGN", acAbsBottom, &word))
                break;
            image->SetAlign(field);
            KeepCenteringAlign(image, name, field, word);
            break;
        }
        case acALT:
            if (!image->GetAlt()->empty() || image->GetEmptyAltKept()) {
                KeepAttribute(image, "ALT");
            } else {
                ReadAttributeValue(*image->GetAlt());
                image->SetEmptyAltKept(image->GetAlt()->empty());
            }
            break;
        case acWIDTH:
            field = image->GetWidth();
            if (ReadIntAttribute(image, field, "WIDTH", 0))
                image->SetWidth(field);
            break;
        case acHEIGHT:
            field = image->GetHeight();
            if (ReadIntAttribute(image, field, "HEIGHT", 0))
                image->SetHeight(field);
            break;
        case acBORDER:
            field = image->GetBorder();
            if (ReadIntAttribute(image, field, "BORDER", 0))
                image->SetBorder(field);
            break;
        case acVSPACE:
            field = image->GetVSpace();
            if (ReadIntAttribute(image, field, "VSPACE", 0))
                image->SetVSpace(field);
            break;
        case acHSPACE:
            field = image->GetHSpace();
            if (ReadIntAttribute(image, field, "HSPACE", 0))
                image->SetHSpace(field);
            break;
        case acISMAP:
            image->SetIsMap(1);
            break;
        default:
            KeepAttribute(image, name);
            break;
        }
    });
    // Counted once per image, however many SRCs the tag has: the image's
    // destructor takes exactly one count back.
    if (fView != nullptr && image->IsPageCounter())
        fView->AddCounter();
    if (fRunLink != nullptr)
        image->SetLinked(fRunLink->GetName().empty() ? 2 : 1);
    return image;
}

TStorageObject* Parse::ReadInput(TStorageObjectText* text)
{
    TSOLayout* form = fState->form;
    auto* input =
        new TStorageObjectInput(form != nullptr ? form->AsForm(form) : nullptr, text, fView);
    // NAME and VALUE are given to the field once its TYPE is known, so that
    // they are registered with the form under the field's kind wherever the
    // tag has them; the first of each counts, as in a browser.
    std::unique_ptr<std::string> fieldName, fieldValue;
    // Only an image field is aligned by its ALIGN, and its type may follow.
    std::string alignName, alignWord;
    ReadAttributes([&](const std::string& name, int code) {
        int field = -1;
        std::string value;
        switch (code) {
        case acSRC:
            ReadUrlAttribute(input, *input->GetSrc(), "SRC");
            break;
        case acALIGN:
            field = input->GetAlign();
            if (!ReadAlign(input, field, "ALIGN", acAbsBottom, &alignWord))
                break;
            input->SetAlign(field);
            alignName = name;
            break;
        case acNAME:
            ReadAttributeValue(value);
            if (!AttributeRead(acNAME))
                fieldName = std::make_unique<std::string>(std::move(value));
            break;
        case acVALUE:
            ReadAttributeValue(value);
            if (!AttributeRead(acVALUE))
                fieldValue = std::make_unique<std::string>(std::move(value));
            break;
        case acSIZE:
            // The first counts, as in a browser, even when it is no number.
            ReadAttributeValue(value);
            if (!AttributeRead(acSIZE))
                input->SetSize(LeadingNumber(value));
            break;
        case acMAXLENGTH:
            ReadAttributeValue(value);
            // No number sets no limit in a browser, where 0 allows no
            // character at all.
            if (!AttributeRead(acMAXLENGTH))
                input->SetMaxLength(StartsWithNumber(value) ? LeadingNumber(value) : -1);
            break;
        case acCHECKED:
            if (input->GetChecked() != -1) {
                KeepAttribute(input, "CHECKED");
                break;
            }
            ReadAttributeValue(value); // dropped: CHECKED takes no value
            input->SetChecked(1);
            break;
        case acTYPE: {
            ReadAttributeValue(value);
            if (input->GetInputType() == itText && input->GetTypeWord().empty()) {
                const int type = InputTypeOf(ToUpper1252(value));
                if (type != -1)
                    input->SetInputType(type);
                else if (IsTypeWord(value))
                    input->KeepTypeWord(value);
                break;
            }
            value = ToUpper1252(value);
            // A second type: kept after the first, as read.
            std::string& extra = *input->GetExtraAttributes();
            if (!extra.empty() && extra.back() != ' ')
                extra += ' ';
            extra += name;
            if (!value.empty()) {
                extra += " = ";
                const bool quoted = value.find_first_of(" \t\n\"'>") != std::string::npos;
                // A value holding both quotes has its double quotes written
                // as the reference a browser reads as one.
                const bool hasDouble = value.find('"') != std::string::npos;
                const bool hasSingle = value.find('\'') != std::string::npos;
                const char quote = hasDouble && !hasSingle ? '\'' : '"';
                if (quoted)
                    extra += quote;
                for (char c : value)
                    if (hasDouble && hasSingle && c == '"')
                        extra += "&quot;";
                    else
                        extra += c;
                if (quoted)
                    extra += quote;
            }
            extra += ' ';
            break;
        }
        default:
            KeepAttribute(input, name);
            break;
        }
    });
    if (!alignName.empty() && ToUpper1252(input->GetTypeWord()) == "IMAGE")
        KeepCenteringAlign(input, alignName, input->GetAlign(), alignWord);
    if (fieldName)
        input->SetName(fieldName.release());
    if (fieldValue)
        input->SetValue(fieldValue.release());
    return input;
}

TStorageObject* Parse::ReadTextArea(TStorageObjectText* text)
{
    TSOLayout* form = fState->form;
    auto* area =
        new TStorageObjectInput(form != nullptr ? form->AsForm(form) : nullptr, text, fView);
    area->SetInputType(itTextArea);
    ReadAttributes([&](const std::string& name, int code) {
        int field = -1;
        switch (code) {
        case acNAME: {
            auto value = std::make_unique<std::string>();
            ReadAttributeValue(*value);
            area->SetName(value.release());
            break;
        }
        case acCOLS: // kept in the MAXLENGTH field
            field = area->GetMaxLength();
            if (ReadIntAttribute(area, field, "COLS", 0))
                area->SetMaxLength(field);
            break;
        case acROWS: // kept in the SIZE field
            field = area->GetSize();
            if (ReadIntAttribute(area, field, "ROWS", 0))
                area->SetSize(field);
            break;
        default:
            KeepAttribute(area, name);
            break;
        }
    });
    auto content = std::make_unique<std::string>();
    ReadRawUntil(*content, tagTEXTAREA);
    area->SetValue(content.release());
    return area;
}

void Parse::ReadRule()
{
    FlushPending();
    // CENTER does not mark rules: a rule is centred by its ALIGN. It stays
    // inside the CENTER's pair all the same.
    auto* rule = new TStorageObjectHR(fTarget, fView);
    rule->SetStandsInCenter(fCenter != 0);
    rule->SetForm(fState->form);
    TAppended appended(fTarget, rule);
    ReadAttributes([&](const std::string& name, int code) {
        int field = -1;
        std::string value;
        switch (code) {
        case acALIGN:
            field = rule->GetAlign();
            if (ReadAlign(rule, field, "ALIGN", TStorageObjectHR::kAlignCenter))
                rule->SetAlign(field);
            break;
        case acSIZE:
            field = rule->GetSize();
            if (ReadIntAttribute(rule, field, "SIZE", 0))
                rule->SetSize(field);
            break;
        case acWIDTH:
            if (rule->GetWidth() != -1) {
                KeepAttribute(rule, "WIDTH");
                break;
            }
            ReadAttributeValue(value);
            if (!value.empty() && value.back() == '%') {
                value.pop_back();
                rule->SetWidthUnit(wuPercent);
            } else {
                rule->SetWidthUnit(wuPixels);
            }
            rule->SetWidth(LeadingNumber(value));
            break;
        case acNOSHADE:
            if (rule->GetShade() != -1) {
                KeepAttribute(rule, "NOSHADE");
                break;
            }
            ReadAttributeValue(value); // dropped: NOSHADE takes no value
            rule->SetShade(rsNoShade);
            break;
        default:
            KeepAttribute(rule, name);
            break;
        }
    });
}

void Parse::ReadList(int id)
{
    FlushPending();
    auto* list = new TStorageObjectList(fTarget, fView);
    CenterElement(list);
    list->SetForm(fState->form);
    TAppended appended(fTarget, list);
    list->SetListKind(id == tagDL ? lkDL : id == tagOL ? lkOL : lkUL);
    // DIR and MENU read as unordered lists and are written back as they came.
    if (EqualsNoCase(fTagName, "DIR") || EqualsNoCase(fTagName, "MENU"))
        list->SetKeptTagName(ToUpper1252(fTagName));
    ReadAttributes([&](const std::string& name, int code) {
        int field = -1;
        switch (code) {
        case acTYPE:
            field = list->GetType();
            if (ReadListType(list, field, "TYPE"))
                list->SetType(field);
            break;
        case acSTART:
            field = list->GetStart();
            if (ReadIntAttribute(list, field, "START"))
                list->SetStart(field);
            break;
        default:
            KeepAttribute(list, name);
            break;
        }
    });
    // A link open around the list goes into its items. Unless it ends
    // inside the list, a browser shows their markers linked too.
    const bool linked = fCarriedLink != nullptr;
    const std::size_t linkEnds = fState->linkEnds;
    ++fState->listsOpen;
    ReadNested(list, id);
    --fState->listsOpen;
    // A FONT or style tag still open between its items at its end keeps
    // them inside it, as a browser does, and goes on after it, a format
    // alone, as it did before.
    DropListFonts(list, true);
    list->SetReadInsideLink(linked && fState->linkEnds == linkEnds);
}

void Parse::DropListFonts(TSOLayout* element, bool wrap)
{
    std::vector<TListFont>& kept = fState->listFonts;
    while (!kept.empty() && kept.back().list == element) {
        const std::uint32_t bit = kept.back().bit;
        if (wrap)
            PlaceListFontAtEnd(kept.back());
        kept.pop_back();
        ForgetListedLevel(bit, wrap);
    }
}

void Parse::PlaceItemFontsAroundBlocks(TSOLayout* item)
{
    // A browser ends the tag only with the item, so that a paragraph begun
    // right inside it takes the tag's size into its margins. Only a tag
    // that sizes (a FONT, BIG or SMALL) and only before a paragraph or a
    // heading, which the tag sizes as well: an item of text alone keeps the
    // tag as a format, as it always has.
    const std::vector<TListFont>& kept = fState->listFonts;
    const std::vector<TStorageObject*>& children = item->GetChildren();
    for (std::size_t k = kept.size(); k-- > 0 && kept[k].list == item;) {
        const TListFont& font = kept[k];
        if (font.bit != 0 && font.bit != csBig && font.bit != csSmall)
            continue;
        if (font.at != 0 || children.empty())
            continue;
        auto* first = dynamic_cast<TStorageObjectText*>(children.front());
        const int kind = first == nullptr ? pkPlain : first->GetParagraphKind();
        if ((kind != pkP && (kind < pkH1 || kind > pkH6)) ||
            !CanWrapListChildren(item, &font, children.size()))
            continue;
        WrapListChildren(item, font.at, children.size(), font);
    }
}

void Parse::ForgetListedLevel(std::uint32_t bit, bool keepAfterList)
{
    if (bit == 0) {
        for (auto level = fState->fonts.rbegin(); level != fState->fonts.rend(); ++level)
            if (level->listed) {
                level->listed = false;
                if (keepAfterList && level == fState->fonts.rbegin())
                    KeepFontAfterList(*level);
                break;
            }
    } else {
        for (auto level = fState->styles.rbegin(); level != fState->styles.rend(); ++level)
            if (level->listed && level->bit == bit) {
                level->listed = false;
                break;
            }
    }
}

void Parse::KeepFontAfterList(TFontLevel& level)
{
    // A browser opens the FONT again for the white space after the list,
    // and the blocks after it stand inside that copy, so that their margins
    // take its size: it is kept around them as one read between them.
    if (!ReadsBodyBlocks() || level.kept || !level.sized || level.outer ||
        !fState->openBlocks.empty() || !fState->tables.empty() || !fState->outerTags.empty() ||
        !fState->styles.empty() || fCenter != 0 || OpenCenters() != 0 || fCentersOpenInRaw != 0 ||
        fHeadingInFont.active || fState->sizeCode == 0 || !IsSpace(PeekChar()))
        return;
    AddOuterTag(tagFONT, "<FONT SIZE=\"" + SizeCodeText(fState->sizeCode) + "\">").afterList = true;
    level.outer = true;
}

void Parse::ReadListItem(int id)
{
    FlushPending();
    auto* item = new TStorageObjectListItem(fTarget, fView);
    item->SetForm(fState->form);
    CenterElement(item);
    TAppended appended(fTarget, item);
    item->SetItemKind(id == tagDT ? ikDT : id == tagDD ? ikDD : ikLI);
    ReadAttributes([&](const std::string& name, int code) {
        int field = -1;
        switch (code) {
        case acTYPE:
            field = item->GetType();
            if (ReadListType(item, field, "TYPE")) {
                item->SetType(field);
                item->SetMarkerStyle(field);
            }
            break;
        case acVALUE:
            field = item->GetValue();
            if (ReadIntAttribute(item, field, "VALUE"))
                item->SetValue(field);
            break;
        default:
            KeepAttribute(item, name);
            break;
        }
    });
    // As for a list.
    const bool linked = fCarriedLink != nullptr;
    const std::size_t linkEnds = fState->linkEnds;
    const bool passed = fState->itemPassesHeadings;
    fState->itemPassesHeadings = IsListReader() && fCenter == 0 && OpenCenters() == 0 &&
                                 fCentersOpenInRaw == 0 &&
                                 fState->openBlocks.size() == fOpenBlocksBase;
    const std::size_t open = fState->openBlocks.size();
    ReadNested(item, id);
    // A tag begun first in it and still open at its end goes on after it,
    // a format alone, as it did before; the paragraph it began stands
    // inside it all the same.
    PlaceItemFontsAroundBlocks(item);
    DropListFonts(item, false);
    TakeUpItemCenter(item);
    fState->itemPassesHeadings = passed;
    item->SetEndsAtNextItem(fState->openBlocks.size() > open);
    item->SetReadInsideLink(linked && fState->linkEnds == linkEnds);
}

void Parse::ReadForm()
{
    FlushPending();
    auto* form = new TStorageObjectForm(fTarget, fView);
    CenterElement(form);
    TAppended appended(fTarget, form);
    form->LeaveMethodUnwritten();
    ReadAttributes([&](const std::string& name, int code) {
        std::string value;
        switch (code) {
        case acACTION:
            ReadUrlAttribute(form, *form->GetAction(), "ACTION");
            break;
        case acENCTYPE:
            ReadAttributeValue(value);
            *form->GetEnctype() = value;
            break;
        case acMETHOD: {
            ReadAttributeValue(value);
            const std::string upper = ToUpper1252(value);
            if (upper == "GET")
                form->SetMethod(fmGet);
            else if (upper == "POST")
                form->SetMethod(fmPost);
            else
                KeepAttributeValue(form, name, value);
            break;
        }
        default:
            KeepAttribute(form, name);
            break;
        }
    });
    // A form inside a form ends with its end tag, and what follows belongs
    // to the outer form again: its fields keep their names and registry.
    TSOLayout* outer = fState->form;
    fState->form = form;
    const bool passed = fState->formPassesHeadings;
    const bool inCenter = fState->formInCenter;
    const bool inOuter = fState->formInOuter;
    // Among the body's blocks, also inside a block quote or an address,
    // whose end ends the heading as it ends the form, or inside tags kept
    // open around the blocks but no other block or CENTER; or in a list
    // item that passes a heading it leaves open on to the next item.
    const std::vector<int>& blocks = fState->openBlocks;
    const bool amongBlocks =
        ReadsBodyBlocks() &&
        (fState->outerTags.empty() || (blocks.empty() && fCenter == 0 && OpenCenters() == 0)) &&
        std::none_of(blocks.begin(), blocks.end(),
                     [](int entry) { return entry >= tagH1 && entry <= tagH6; });
    const bool inPassingItem = IsItemReader() && fState->itemPassesHeadings &&
                               blocks.size() == fOpenBlocksBase && fCenter == 0 &&
                               OpenCenters() == 0;
    fState->formPassesHeadings = amongBlocks || inPassingItem;
    fState->formInCenter = OpenCenters() != 0;
    fState->formInOuter = amongBlocks && !fState->outerTags.empty();
    const std::size_t open = fState->openBlocks.size();
    ReadNested(form, tagFORM);
    // A tag begun first in it and still open at its end goes on after it,
    // a format alone, as it did before.
    DropListFonts(form, false);
    fState->formPassesHeadings = passed;
    fState->formInCenter = inCenter;
    fState->formInOuter = inOuter;
    // A heading the form passed on began in the CENTERs open here, and
    // ends with the innermost of them.
    for (std::size_t i = open; i < fState->openBlockCenters.size(); ++i)
        fState->openBlockCenters[i] = OpenCenters();
    fState->form = outer;
}
