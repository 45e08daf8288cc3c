/*
 * Two maps under one mutex hold the window numbers, one from number to handle and one from handle
 * to number. Registering fills both, looking up reads the first, and unregistering finds the
 * number through the second and then clears both. Outside the lock the maps always mirror each
 * other.
 */
#include "automation/report/ViewerWindowRegistry.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct ViewerWindowTable {
    std::mutex lock;
    std::unordered_map<uint32_t, HWND> windows;
    std::unordered_map<HWND, uint32_t> numbers;
    uint32_t lastNumber = 0;
};

ViewerWindowTable& viewerWindowTable()
{
    static ViewerWindowTable table;
    return table;
}

} // namespace

namespace ViewerWindowRegistry {

uint32_t registerWindow(HWND window)
{
    if (!window)
        return 0;
    ViewerWindowTable& table = viewerWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    if (const auto found = table.numbers.find(window); found != table.numbers.end())
        return found->second;
    // Four thousand million registrations would be needed to run out; then
    // no number is handed out rather than one reused.
    if (table.lastNumber == UINT32_MAX)
        return 0;
    const uint32_t number = table.lastNumber + 1;
    try {
        table.windows.emplace(number, window);
        try {
            table.numbers.emplace(window, number);
        } catch (const std::bad_alloc&) {
            // The first map already holds the entry, so it is taken out again; otherwise a number
            // nobody was given would name the window.
            table.windows.erase(number);
            return 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The counter moves only after both inserts succeeded, so a failed registration uses up no
    // number.
    table.lastNumber = number;
    return number;
}

HWND windowOf(uint32_t number)
{
    ViewerWindowTable& table = viewerWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.windows.find(number);
    return found == table.windows.end() ? nullptr : found->second;
}

void unregisterWindow(HWND window)
{
    ViewerWindowTable& table = viewerWindowTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const auto found = table.numbers.find(window);
    if (found == table.numbers.end())
        return;
    // The number is read through `found`, so this erase must come before the one that ends the
    // iterator.
    table.windows.erase(found->second);
    table.numbers.erase(found);
}

} // namespace ViewerWindowRegistry
