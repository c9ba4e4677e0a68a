#include "document/TNamesFromFile.h"

// One user-interface thread reads pages, so a plain count serves.
int TNamesFromFile::sDepth = 0;

TNamesFromFile::TNamesFromFile()
{
    ++sDepth;
}

TNamesFromFile::~TNamesFromFile()
{
    --sDepth;
}

bool TNamesFromFile::Active()
{
    return sDepth > 0;
}
