#include "BenchSettings.h"

#include "settings/TAppData.h"
#include "settings/TFontBuilder.h"

#include <string>

void UseDefaultSettings()
{
    // No file can stand under /dev/null, so every setting takes its default.
    // The settings are never saved from a benchmark.
    TAppData::LoadFile("/dev/null/quillfen-bench.ini");
    std::string proportional, fixed;
    TAppData::GetString(sidPropFontName, proportional);
    TAppData::GetString(sidFixedFontName, fixed);
    TFontBuilder::Configure(proportional, fixed, TAppData::Get(sidFontSize));
}
