#include "settings/TCharData.h"

TCharData::TCharData(const TCharData* other) : TCharData()
{
    if (other)
        *this = *other;
}

TCharData& TCharData::operator=(const TCharData* other)
{
    *this = other ? *other : TCharData();
    return *this;
}

bool TCharData::operator==(const TCharData& other) const
{
    return fObject == other.fObject && fLink == other.fLink && fVerbatim == other.fVerbatim &&
           SameFormat(other);
}

bool TCharData::SameFormat(const TCharData& other) const
{
    return fSizeCode == other.fSizeCode && fSizeStep == other.fSizeStep && fStyle == other.fStyle;
}
