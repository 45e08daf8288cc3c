#include "resources/ModuleResources.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/user/Accelerators.h"

#include <cstdint>
#include <vector>

namespace {

struct AcceleratorTableEntry {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// The editors' table: the clipboard, select-all, undo and redo keys and
// Delete for clearing the selection.
constexpr UINT EditorAcceleratorTable = 4096;
constexpr AcceleratorTableEntry EditorAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'A', 57642}, {FVIRTKEY | FCONTROL, 'C', 57634}, {FVIRTKEY | FCONTROL, 'V', 57637},
    {FVIRTKEY | FCONTROL, 'X', 57635}, {FVIRTKEY | FCONTROL, 'Y', 57644}, {FVIRTKEY | FCONTROL, 'Z', 57643},
    {FVIRTKEY, 0x2E, 57632},
};

// The formula workshop's table: New, Save and close, Save, Delete,
// Escape, Rename, the editor's focus and the expert switch.
constexpr UINT FormulaWorkshopAcceleratorTable = 16918;
constexpr AcceleratorTableEntry FormulaWorkshopAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', 40002}, {FVIRTKEY | FCONTROL, 'S', 46624}, {FVIRTKEY | FALT, 'S', 46625},
    {FVIRTKEY, 0x2E, 40004}, {FVIRTKEY, 0x1B, 2}, {FVIRTKEY, 0x71, 40003}, {FVIRTKEY, 0x75, 46637},
    {FVIRTKEY | FALT, 'X', 46631},
};

// The entries in the resource layout: three little-endian words and padding each.
template <size_t Count>
std::vector<uint8_t> acceleratorResourceBytes(const AcceleratorTableEntry (&entries)[Count])
{
    std::vector<uint8_t> bytes;
    for (size_t index = 0; index < Count; ++index) {
        const WORD flags = static_cast<WORD>(entries[index].fVirt | (index + 1 == Count ? AcceleratorLastEntry : 0));
        for (WORD value : {flags, entries[index].key, entries[index].cmd, WORD{0}}) {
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
    RegisterBinaryResource(instance, RT_ACCELERATOR,
                           reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(EditorAcceleratorTable)), editor.data(),
                           static_cast<DWORD>(editor.size()));
    const std::vector<uint8_t> workshop = acceleratorResourceBytes(FormulaWorkshopAccelerators);
    RegisterBinaryResource(instance, RT_ACCELERATOR,
                           reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(FormulaWorkshopAcceleratorTable)),
                           workshop.data(), static_cast<DWORD>(workshop.size()));
}
