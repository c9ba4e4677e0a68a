/*
 * Builds the character dialog's template on the first request, keeps it for the rest of the run,
 * and translates button ids into character codes. Labels and typed codes both come from LabelCode,
 * so a change there shifts both; 175 and 191 are the exceptions.
 */
#include "resources/VirtualKeyboardTemplate.h"

#include <array>

namespace
{

constexpr int kColumns = 16;
constexpr int kButtons = 96;

// The character on button id's label (not always the one it types).
unsigned char LabelCode(int id)
{
    // Two runs of codes meet here: 164 ends the first at 0xC0 + 63 = 0xFF, and 165 starts the
    // second at 0xA1.
    return id <= 164 ? static_cast<unsigned char>(0xC0 + (id - 101))
                     : static_cast<unsigned char>(0xA1 + (id - 165));
}

// dialog is given the address of controls, so the object has to stay where it was built.
struct TKeyboardResource {
    std::array<std::array<char, 3>, kButtons> labels{};
    std::array<TDialogControl, kButtons> controls{};
    TDialogTemplate dialog{};

    TKeyboardResource()
    {
        for (int i = 0; i < kButtons; ++i) {
            const int id = kVKFirstCharButton + i;
            std::array<char, 3>& label = labels[i];
            if (id == kVKHelpButton) {
                label = {'?', 0, 0};
            } else if (id == 164) {
                // A blank before the last letter, as the resource had it.
                label = {' ', static_cast<char>(LabelCode(id)), 0};
            } else {
                label = {static_cast<char>(LabelCode(id)), 0, 0};
            }
            // Fills row by row: id 118 has i = 17, so column 1, row 1, at (17, 17).
            const int column = i % kColumns;
            const int row = i / kColumns;
            controls[i] = {
                id, TControlKind::PushButton, label.data(), 1 + 16 * column, 1 + 16 * row, 15, 15,
                0};
        }
        dialog = {kVirtualKeyboardDialogId,
                  "International characters",
                  kDialogFontFace,
                  kDialogFontPoints,
                  0,
                  0,
                  257,
                  97,
                  kDlgCaption | kDlgSysMenu,
                  controls.data(),
                  controls.size()};
    }
};

} // namespace

const TDialogTemplate& VirtualKeyboardTemplate()
{
    static const TKeyboardResource resource;
    return resource.dialog;
}

unsigned VirtualKeyboardCode(int id)
{
    if (id < kVKFirstCharButton || id > kVKLastCharButton)
        return 0;
    // LabelCode gives 0xAB here and 0xBB for 191.
    if (id == 175)
        return 0x8B;
    if (id == 191)
        return 0x9B;
    return LabelCode(id);
}
