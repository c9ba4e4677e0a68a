// main of every benchmark program that brings none of its own. A model
// operation that would ask the user something has no place in a measurement:
// the first message box ends the program, naming the message, instead of
// answering silently and skewing the figures.
#include "platform/KeyState.h"
#include "platform/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace
{

// Installed before main runs (the handlers live in function-local statics).
// No key is held down: the answers of the keyboard do not vary the figures.
[[maybe_unused]] const bool kHandlersInstalled = [] {
    SetKeyStateHandler([](int) { return false; });
    SetMessageBoxHandler([](const std::string& text, const std::string& caption, unsigned) -> int {
        std::fprintf(stderr, "benchmark stopped by a message box: %s: %s\n", caption.c_str(),
                     text.c_str());
        std::abort();
    });
    return true;
}();

} // namespace

BENCHMARK_MAIN();
