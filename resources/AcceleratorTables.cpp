/*
 * Turns three keyboard shortcut tables into RT_ACCELERATOR resource bytes and registers them with
 * a module instance under integer ids. Each table is a constexpr array of key entries;
 * acceleratorResourceBytes serializes one array and flags its final entry, and
 * RegisterAcceleratorTables passes the result to RegisterBinaryResource. ModuleInstanceHandle
 * hands this work over to run on the first use of a resource, so nothing here runs for a caller
 * that needs none.
 */
#include "resources/ModuleResources.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/user/Accelerators.h"

#include <cstdint>
#include <vector>

namespace {

// One shortcut as written in the tables below. Its memory layout is not the resource layout, where
// the flags take a full word and a padding word follows the command, so entries are converted
// field by field and never copied whole.
struct AcceleratorTableEntry {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// The editors' table: the clipboard, select-all, undo and redo keys and
// Delete for clearing the selection.
constexpr UINT EditorAcceleratorTable = 4096;
// With FVIRTKEY the key is a virtual-key code, which for letters equals the upper-case character;
// a lower-case letter here would name a different key.
constexpr AcceleratorTableEntry EditorAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'A', 57642}, {FVIRTKEY | FCONTROL, 'C', 57634}, {FVIRTKEY | FCONTROL, 'V', 57637},
    {FVIRTKEY | FCONTROL, 'X', 57635}, {FVIRTKEY | FCONTROL, 'Y', 57644}, {FVIRTKEY | FCONTROL, 'Z', 57643},
    {FVIRTKEY, 0x2E, 57632},
};

// The formula workshop's table: New, Save and close, Save, Delete,
// Escape, Rename, the editor's focus and the expert switch.
constexpr UINT FormulaWorkshopAcceleratorTable = 16918;
// Ctrl+S and Alt+S differ only in their flags yet send 46624 and 46625, so flags and key together
// identify a shortcut.
constexpr AcceleratorTableEntry FormulaWorkshopAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', 40002}, {FVIRTKEY | FCONTROL, 'S', 46624}, {FVIRTKEY | FALT, 'S', 46625},
    {FVIRTKEY, 0x2E, 40004}, {FVIRTKEY, 0x1B, 2}, {FVIRTKEY, 0x71, 40003}, {FVIRTKEY, 0x75, 46637},
    {FVIRTKEY | FALT, 'X', 46631},
};

// The expression editors' table: check, browse, find and find next,
// comments, trees, sort, syntax, word list, panes, bookmarks and the
// editing keys.
constexpr UINT ExpressionEditorAcceleratorTable = 16628;
// Win32 matches the modifiers exactly, so a command that should work with several combinations
// needs an entry for each: key 0x72 sends 46629 plain, with Ctrl, with Shift and with both. Key
// 0x71 instead sends a different command for each of its four combinations.
constexpr AcceleratorTableEntry ExpressionEditorAccelerators[] = {
    {FVIRTKEY | FALT, 'C', 46616}, {FVIRTKEY | FALT, 'B', 46615}, {FVIRTKEY | FCONTROL, 'F', 46617},
    {FVIRTKEY | FCONTROL, 'H', 46619}, {FVIRTKEY, 0x72, 46629}, {FVIRTKEY | FCONTROL, 0x72, 46629},
    {FVIRTKEY | FSHIFT, 0x72, 46629}, {FVIRTKEY | FCONTROL | FSHIFT, 0x72, 46629}, {FVIRTKEY | FALT, 'M', 45056},
    {FVIRTKEY | FALT, 'O', 46622}, {FVIRTKEY | FALT, 'F', 46618}, {FVIRTKEY | FALT, 'U', 46628},
    {FVIRTKEY | FALT, 'P', 46623}, {FVIRTKEY | FCONTROL, 'T', 46626}, {FVIRTKEY | FCONTROL, 0x20, 46630},
    {FVIRTKEY, 0x75, 46637}, {FVIRTKEY | FSHIFT, 0x75, 46638}, {FVIRTKEY | FCONTROL, 0x09, 57680},
    {FVIRTKEY | FCONTROL | FSHIFT, 0x09, 57681}, {FVIRTKEY | FCONTROL, 0x71, 40267},
    {FVIRTKEY | FCONTROL | FALT, 0x71, 40300}, {FVIRTKEY | FSHIFT, 0x71, 40333},
    {FVIRTKEY | FCONTROL | FSHIFT, 0x71, 40366}, {FVIRTKEY | FCONTROL, 'A', 57642},
    {FVIRTKEY | FCONTROL, 'C', 57634}, {FVIRTKEY | FCONTROL, 'V', 57637}, {FVIRTKEY | FCONTROL, 'Y', 57644},
    {FVIRTKEY | FCONTROL, 'Z', 57643}, {FVIRTKEY | FCONTROL, 'M', 46620}, {FVIRTKEY | FALT, 'T', 46627},
    {FVIRTKEY, 0x70, 46632},
};

// The entries in the resource layout: three little-endian words and padding each.
template <size_t Count>
std::vector<uint8_t> acceleratorResourceBytes(const AcceleratorTableEntry (&entries)[Count])
{
    // Each entry becomes eight bytes, so the seven editor entries give 56.
    std::vector<uint8_t> bytes;
    for (size_t index = 0; index < Count; ++index) {
        // The layout carries no entry count; the flag on the final entry is what ends the table.
        // It is computed from the position, so entries can be added or reordered without touching
        // it.
        const WORD flags = static_cast<WORD>(entries[index].fVirt | (index + 1 == Count ? AcceleratorLastEntry : 0));
        for (WORD value : {flags, entries[index].key, entries[index].cmd, WORD{0}}) {
            // Low byte first, whatever the host's byte order: command 57632 is 0xE120 and is
            // written as 20 E1.
            bytes.push_back(static_cast<uint8_t>(value & 0xFF));
            bytes.push_back(static_cast<uint8_t>(value >> 8));
        }
    }
    return bytes;
}

} // namespace

void RegisterAcceleratorTables(HINSTANCE instance)
{
    const std::vector<uint8_t> editor = acceleratorResourceBytes(EditorAccelerators);
    // The integer id travels in the pointer argument, the way MAKEINTRESOURCE passes it; it is not
    // the address of a name.
    RegisterBinaryResource(instance, RT_ACCELERATOR,
                           reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(EditorAcceleratorTable)), editor.data(),
                           static_cast<DWORD>(editor.size()));
    const std::vector<uint8_t> workshop = acceleratorResourceBytes(FormulaWorkshopAccelerators);
    RegisterBinaryResource(instance, RT_ACCELERATOR,
                           reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(FormulaWorkshopAcceleratorTable)),
                           workshop.data(), static_cast<DWORD>(workshop.size()));
    const std::vector<uint8_t> expression = acceleratorResourceBytes(ExpressionEditorAccelerators);
    RegisterBinaryResource(instance, RT_ACCELERATOR,
                           reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(ExpressionEditorAcceleratorTable)),
                           expression.data(), static_cast<DWORD>(expression.size()));
}
