/*
 * Keeps the shared state behind the forwarders: one array of function addresses for each module
 * and the two module handles, all atomics written with release and read with acquire order. A
 * lookup returns at once when its slot is filled; otherwise it asks the module for the name and
 * stores the answer.
 */
#include "chartbridge/exports/ChartEntries.h"

#include <array>

namespace {

// Static storage starts every slot at null, which means not yet looked up.
std::array<std::atomic<void*>, chartentries::EngineSlotCount> engineEntries{};
std::array<std::atomic<void*>, chartentries::DialogSlotCount> dialogEntries{};
std::atomic<HMODULE> engineLibrary{nullptr};
std::atomic<HMODULE> dialogLibrary{nullptr};

bool resolve(HMODULE library, std::atomic<void*>& slot, const char* name)
{
    // A filled slot wins without a look at the library, so addresses of a departed module stay in
    // use until the cache is cleared.
    if (slot.load(std::memory_order_acquire))
        return true;
    slot.store(nullptr, std::memory_order_release);
    if (!library)
        return false;
    void* address = GetProcAddress(library, name);
    // A null answer leaves the slot as it was, so the next call asks again.
    slot.store(address, std::memory_order_release);
    return address != nullptr;
}

} // namespace

namespace chartentries {

std::atomic<void*>& EngineEntry(EngineSlot slot)
{
    return engineEntries[static_cast<size_t>(slot)];
}

std::atomic<void*>& DialogEntry(DialogSlot slot)
{
    return dialogEntries[static_cast<size_t>(slot)];
}

} // namespace chartentries

HMODULE ChartEngineLibraryHandle()
{
    return engineLibrary.load(std::memory_order_acquire);
}

void SetChartEngineLibraryHandle(HMODULE module)
{
    engineLibrary.store(module, std::memory_order_release);
}

HMODULE ChartDialogLibraryHandle()
{
    return dialogLibrary.load(std::memory_order_acquire);
}

void SetChartDialogLibraryHandle(HMODULE module)
{
    dialogLibrary.store(module, std::memory_order_release);
}

bool ResolveChartEngineEntry(std::atomic<void*>& slot, const char* name)
{
    return resolve(ChartEngineLibraryHandle(), slot, name);
}

bool ResolveChartDialogEntry(HMODULE library, std::atomic<void*>& slot, const char* name)
{
    return resolve(library, slot, name);
}

void ClearChartEngineEntries()
{
    for (auto& slot : engineEntries)
        slot.store(nullptr, std::memory_order_release);
}

void ClearChartDialogEntries()
{
    for (auto& slot : dialogEntries)
        slot.store(nullptr, std::memory_order_release);
}
