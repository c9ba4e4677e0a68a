#include "platform/TFont.h"

#include <atomic>

namespace
{
std::atomic<std::uint64_t> gNextFontId{1};

TFontSpec StockSpec(int height, int weight, const char* face)
{
    TFontSpec desc;
    desc.height = height;
    desc.weight = weight;
    desc.faceName = face;
    return desc;
}
} // namespace

TFont::TFont(const TFontSpec& desc) : fSpec(desc), fId(gNextFontId++) {}

// The Windows stock fonts have no Linux faces; the Liberation faces stand in
// at the cell heights of the originals.
const TFont& TFont::Stock(TStockFont which)
{
    static const TFont system(StockSpec(16, 700, "Liberation Sans"));
    static const TFont systemFixed(StockSpec(15, 400, "Liberation Mono"));
    static const TFont ansiVar(StockSpec(13, 400, "Liberation Sans"));
    switch (which) {
    case TStockFont::SystemFixed:
        return systemFixed;
    case TStockFont::AnsiVar:
        return ansiVar;
    case TStockFont::System:
        break;
    }
    return system;
}
