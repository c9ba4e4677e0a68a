// The program's entry: hands the arguments to the entry function.
#include "shell/EntryFunction.h"

int main(int argc, char** argv)
{
    return QuillfenMain(argc, argv) & 0xFF;
}
