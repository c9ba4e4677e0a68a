#pragma once
// The small questions the view's input routing and its command table ask of
// an element that may be null.

#include "document/TStorageObject.h"
#include "text/TStorageObjectText.h"
#include "view/TCommandTarget.h"

inline TStorageObjectText* AsTextElement(TStorageObject* element)
{
    return element ? element->AsText(element) : nullptr;
}

// The paragraph kind of element when it is a text, else -1.
inline int ParagraphKindOf(TStorageObject* element)
{
    TStorageObjectText* text = AsTextElement(element);
    return text ? text->GetParagraphKind() : -1;
}

inline TElementKind KindOf(TStorageObject* element)
{
    return element ? element->GetKind() : ekElement;
}

// The check state of a menu item that is on or off.
inline int CheckOf(bool on)
{
    return on ? TCommandEnabler::Checked : TCommandEnabler::Unchecked;
}
