/*
 * Keeps the key bindings of the main window and the page window in two constant tables and answers
 * which command a key runs. Load picks a table by its id, then Lookup searches that one table;
 * going from the page table outward to the main one is left to the caller. Ctrl+R shows why the
 * order matters: the page table gives CM_INSERTRULE, the main table CM_FILERELOAD.
 */
#include "resources/TAcceleratorResource.h"

#include "resources/CommandIds.h"

#include <iterator>

namespace
{

// F4 is bound without Alt: the menu's "E&xit\tAlt+F4" names the frame's own
// system key, the table the plain key.
constexpr TAccelerator kMainTable[] = {
    {VK_X, FCONTROL, CM_EDITCUT},
    {VK_DELETE, FSHIFT, CM_EDITCUT},
    {VK_C, FCONTROL, CM_EDITCOPY},
    {VK_INSERT, FCONTROL, CM_EDITCOPY},
    {VK_V, FCONTROL, CM_EDITPASTE},
    {VK_INSERT, FSHIFT, CM_EDITPASTE},
    {VK_DELETE, FCONTROL, CM_EDITSPARE},
    {VK_Z, FCONTROL, CM_EDITUNDELETE},
    {VK_BACK, FALT, CM_EDITUNDELETE},
    {VK_F3, 0, CM_EDITFINDNEXT},
    {VK_F4, 0, CM_EXIT},
    {VK_N, FCONTROL, CM_FILENEW},
    {VK_O, FCONTROL, CM_FILEOPEN},
    {VK_S, FCONTROL, CM_FILESAVE},
    {VK_F, FCONTROL, CM_EDITFIND},
    {VK_H, FCONTROL, CM_EDITREPLACE},
    {VK_R, FCONTROL, CM_FILERELOAD},
};

// Ctrl+Shift+S is taken here by a command nothing handles, so it never
// reaches the text element's own key map.
constexpr TAccelerator kPageTable[] = {
    {VK_I, FCONTROL, CM_INSERTIMAGE},
    {VK_T, FCONTROL, CM_INSERTTEXT},
    {VK_R, FCONTROL, CM_INSERTRULE},
    {VK_L, FCONTROL | FSHIFT, CM_INSERTLIST},
    {VK_M, FCONTROL, CM_INSERTFORM},
    {VK_L, FCONTROL, CM_INSERTLISTITEM},
    {VK_I, FALT | FSHIFT, CM_INSERTINPUT},
    {VK_T, FALT | FSHIFT, CM_PAGESPARE1},
    {VK_S, FCONTROL | FSHIFT, CM_PAGESPARE2},
    {VK_D, FCONTROL, CM_INSERTHEADER},
    {VK_R, FCONTROL | FSHIFT, CM_INSERTRAWHTML},
    {VK_F7, 0, CM_EDITSPELLING},
    {VK_K, FCONTROL, CM_INSERTCHARACTERS},
    {VK_DELETE, FCONTROL, CM_DELETEELEMENT},
};

constexpr TAcceleratorResource kTables[] = {
    {kMainAcceleratorTable, kMainTable, std::size(kMainTable)},
    {kPageAcceleratorTable, kPageTable, std::size(kPageTable)},
};

} // namespace

// The first matching entry wins. As 0 reports an unbound key, no entry may use 0 as its command.
int TAcceleratorResource::Lookup(int key, unsigned modifiers) const
{
    // Drops foreign bits before the exact comparison: 0x09 becomes 0x08 and matches a Ctrl
    // binding, while Ctrl+Shift, 0x0C, still does not.
    modifiers &= FMODIFIERS;
    for (const TAccelerator& entry : *this) {
        if (entry.key == key && entry.modifiers == modifiers)
            return entry.command;
    }
    return 0;
}

// The result points into static data, so it stays valid and must not be deleted.
const TAcceleratorResource* TAcceleratorResource::Load(int id)
{
    for (const TAcceleratorResource& table : kTables) {
        if (table.Id() == id)
            return &table;
    }
    return nullptr;
}
