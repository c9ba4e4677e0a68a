// The readers of the elements that tags make: BODY on the page root, the
// anchors and line breaks of text runs. Each reads its tag's attributes with
// the attribute loop, stores what its element models and keeps the rest (and
// repeats of what it models) as the element's extra attribute text.
//
// The elements that have no class in the program yet (images, form inputs,
// rules, lists, list items, forms) have no reader: HasElementReader says so,
// and their tags, start and end, are kept verbatim as raw HTML.

#include "reader/Parse.h"

#include "document/TStorageObjectAnchor.h"
#include "document/TStorageObjectEOL.h"
#include "document/TStorageObjectMain.h"
#include "document/TURL.h"
#include "platform/Strings.h"
#include "reader/TagIds.h"
#include "settings/TAppData.h"
#include "text/TStorageObjectText.h"

template <typename THandler> void Parse::ReadAttributes(THandler handler)
{
    SkipSpace();
    int c = GetChar();
    while (c != '>' && c != kEndMark) {
        std::string name(1, char(c));
        ReadAttributeName(name);
        handler(name, AttributeCode(name));
        SkipSpace();
        c = GetChar();
    }
}

bool Parse::HasElementReader(int id)
{
    if (id >= EndTagId(tagA))
        id -= kEndTagOffset;
    switch (id) {
    case tagIMG:
    case tagINPUT:
    case tagTEXTAREA:
    case tagHR:
    case tagDL:
    case tagOL:
    case tagUL:
    case tagDT:
    case tagDD:
    case tagLI:
    case tagFORM:
        return false;
    default:
        return true;
    }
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
    ReadAttributes([&](const std::string& name, int code) {
        std::string value;
        switch (code) {
        case acBGCOLOR:
            ReadAttributeValue(value);
            root->SetBackgroundColor(TAppData::ParseColor(value));
            break;
        case acTEXT:
            ReadAttributeValue(value);
            root->SetTextColor(TAppData::ParseColor(value));
            break;
        case acLINK:
            ReadAttributeValue(value);
            root->SetLinkColor(TAppData::ParseColor(value));
            break;
        case acVLINK:
            ReadAttributeValue(value);
            root->SetVisitedLinkColor(TAppData::ParseColor(value));
            break;
        case acALINK:
            ReadAttributeValue(value);
            root->SetActiveLinkColor(TAppData::ParseColor(value));
            break;
        case acBACKGROUND:
            ReadAttributeValue(value);
            root->GetBackgroundUrl()->SetText(value, fState->pageFolder);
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
    ReadAttributes([&](const std::string& name, int code) {
        if (code == acNAME) {
            std::string value;
            ReadAttributeValue(value);
            anchor->SetName(value);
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
        ReadAttributeValue(value);
        value = ToUpper1252(value);
        lineBreak->SetClear(value == "LEFT"    ? ccLeft
                            : value == "RIGHT" ? ccRight
                            : value == "ALL"   ? ccAll
                                               : ccNone);
    });
    return lineBreak;
}

// The elements below have no class in the program yet; HasElementReader
// keeps their tags from reaching these readers, which keep the tag verbatim
// should they be called.

TStorageObject* Parse::ReadImage(TStorageObjectText*)
{
    return nullptr;
}

TStorageObject* Parse::ReadInput(TStorageObjectText*)
{
    return nullptr;
}

TStorageObject* Parse::ReadTextArea(TStorageObjectText*)
{
    return nullptr;
}

void Parse::ReadRule()
{
    KeepUnknownTag(fTagName, false);
}

void Parse::ReadList(int)
{
    KeepUnknownTag(fTagName, false);
}

void Parse::ReadListItem(int)
{
    KeepUnknownTag(fTagName, false);
}

void Parse::ReadForm()
{
    KeepUnknownTag(fTagName, false);
}
