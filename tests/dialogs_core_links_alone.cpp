// Linked with every object of the dialogs' Qt-free library, the core library
// and nothing of the toolkit: the link itself is the test. Running it checks
// the range validator's message and that a dialog handler stays installed.
#include "dialogs/TDialogControls.h"
#include "dialogs/TMyRangeValidator.h"

#include <iostream>

int main()
{
    const TMyRangeValidator validator("Border Thickness", 0, 10);
    const std::string message = validator.Message();
    const bool named = message == "Border Thickness value is not in the range 0 to 10.";
    if (!named)
        std::cerr << "the message came back as: " << message << '\n';
    SetDialogHandler([](TDialogControls&) { return 2; });
    const bool installed = static_cast<bool>(CurrentDialogHandler());
    if (!installed)
        std::cerr << "the dialog handler was not kept\n";
    return named && installed ? 0 : 1;
}
