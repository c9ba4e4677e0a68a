#include "shell/EntryFunction.h"

int QuillfenMain(int, char**)
{
    return 0;
}
