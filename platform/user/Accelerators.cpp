/*
 * Keeps accelerator tables in one process-wide map from handle to entries, guarded by a single
 * mutex, and matches key messages against them. Tables come in through CreateAcceleratorTableW,
 * which LoadAcceleratorsW also uses once it has decoded a resource, and leave through
 * DestroyAcceleratorTable. TranslateAcceleratorW looks for a match under the lock and sends the
 * command after releasing it.
 */
#include "platform/user/Accelerators.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr DWORD acceleratorsErrorInvalidParameter = 87;

struct AcceleratorTables {
    std::mutex lock;
    std::map<HACCEL, std::vector<ACCEL>> tables;
    // Grows by 4 for each table and is not wound back when one is destroyed, so a stale handle
    // does not come to name a newer table.
    uintptr_t nextHandle = 0x00030000;
};

AcceleratorTables& acceleratorTables()
{
    // Allocated and not freed, so the tables and their mutex stay usable while static objects are
    // destroyed at exit.
    static auto* instance = new AcceleratorTables;
    return *instance;
}

bool acceleratorHeld(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count)
{
    if (!entries || count <= 0 || count > AcceleratorTableMaxEntries) {
        SetLastError(acceleratorsErrorInvalidParameter);
        return nullptr;
    }
    AcceleratorTables& tables = acceleratorTables();
    std::lock_guard guard(tables.lock);
    auto handle = reinterpret_cast<HACCEL>(tables.nextHandle);
    tables.nextHandle += 4;
    tables.tables[handle].assign(entries, entries + count);
    return handle;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    AcceleratorTables& tables = acceleratorTables();
    std::lock_guard guard(tables.lock);
    return tables.tables.erase(table) ? TRUE : FALSE;
}

int CopyAcceleratorTableW(HACCEL table, ACCEL* entries, int count)
{
    AcceleratorTables& tables = acceleratorTables();
    std::lock_guard guard(tables.lock);
    auto found = tables.tables.find(table);
    if (found == tables.tables.end())
        return 0;
    const std::vector<ACCEL>& held = found->second;
    if (!entries)
        return static_cast<int>(held.size());
    // A negative count becomes 0 before the cast; cast directly, it would turn into a huge size_t
    // and the whole table would be copied.
    const size_t copied = std::min(held.size(), static_cast<size_t>(std::max(count, 0)));
    std::copy_n(held.begin(), copied, entries);
    return static_cast<int>(copied);
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* msg)
{
    if (!msg || !IsWindow(window))
        return 0;
    const bool keyMessage = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool characterMessage = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyMessage && !characterMessage)
        return 0;
    const BYTE held = static_cast<BYTE>((acceleratorHeld(VK_SHIFT) ? FSHIFT : 0) |
                                        (acceleratorHeld(VK_CONTROL) ? FCONTROL : 0) |
                                        (acceleratorHeld(VK_MENU) ? FALT : 0));
    WORD command = 0;
    bool matched = false;
    {
        AcceleratorTables& tables = acceleratorTables();
        std::lock_guard guard(tables.lock);
        auto found = tables.tables.find(table);
        if (found == tables.tables.end())
            return 0;
        for (const ACCEL& entry : found->second) {
            const bool virtualKey = (entry.fVirt & FVIRTKEY) != 0;
            if (virtualKey != keyMessage || entry.key != msg->wParam)
                continue;
            // A character entry names its character; only Alt is told apart for it.
            const BYTE wanted = virtualKey ? static_cast<BYTE>(entry.fVirt & (FSHIFT | FCONTROL | FALT))
                                           : static_cast<BYTE>(entry.fVirt & FALT);
            // For a virtual-key entry with Ctrl, fVirt 0x09 gives wanted 0x08. Ctrl alone makes
            // held 0x08 and matches; Ctrl with Shift makes it 0x0C and does not.
            const BYTE actual = virtualKey ? held : static_cast<BYTE>(held & FALT);
            if (wanted == actual) {
                command = entry.cmd;
                matched = true;
                break;
            }
        }
    }
    if (!matched)
        return 0;
    // The lock is released by now: the handler may itself create, destroy or translate tables,
    // which would deadlock on the non-recursive mutex.
    SendMessageW(window, WM_COMMAND, MAKELONG(command, 1), 0);
    return 1;
}

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC found = FindResourceW(instance, name, RT_ACCELERATOR);
    if (!found)
        return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(instance, found)));
    const size_t size = SizeofResource(instance, found);
    // Whole entries only, so the reads at offsets up to at + 4 stay inside the data.
    if (!bytes || size == 0 || size % AcceleratorResourceEntrySize != 0)
        return nullptr;
    auto word = [bytes](size_t at) { return static_cast<WORD>(bytes[at] | (bytes[at + 1] << 8)); };
    std::vector<ACCEL> entries;
    for (size_t at = 0; at < size; at += AcceleratorResourceEntrySize) {
        const WORD flags = word(at);
        entries.push_back({static_cast<BYTE>(flags & ~AcceleratorLastEntry), word(at + 2), word(at + 4)});
        // The marked entry must also end the data. With 16 bytes, a mark on the entry at 8 gives 8
        // + 8 == 16 and a table; on the entry at 0, 0 + 8 falls short of 16 and the answer is
        // null.
        if (flags & AcceleratorLastEntry)
            return at + AcceleratorResourceEntrySize == size
                ? CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()))
                : nullptr;
    }
    return nullptr;
}
