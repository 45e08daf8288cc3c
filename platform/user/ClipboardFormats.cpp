/*
 * Hands out clipboard format numbers for names and gives the names back. A number is
 * FirstRegisteredFormat plus the name's index in one process-wide list, which both calls use under
 * its lock. The list only grows and is not reordered, so a number keeps its name for the life of
 * the process.
 */
#include "platform/user/ClipboardFormats.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr UINT FirstRegisteredFormat = 0xC000;

struct FormatTable {
    std::mutex lock;
    std::vector<std::u16string> names; // format FirstRegisteredFormat + index
};

FormatTable& formats()
{
    // Allocated once and not freed, so the table can still be used while static objects are
    // destroyed at exit.
    static FormatTable* table = new FormatTable;
    return *table;
}

bool sameName(const std::u16string& a, const std::u16string& b)
{
    // Folds ASCII letters only: names that differ in the case of an é are two formats.
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

} // namespace

UINT RegisterClipboardFormatW(LPCWSTR name)
{
    if (!name || !*name)
        return 0;
    std::u16string wanted(name);
    FormatTable& table = formats();
    std::lock_guard guard(table.lock);
    for (size_t i = 0; i < table.names.size(); ++i)
        if (sameName(table.names[i], wanted))
            return FirstRegisteredFormat + static_cast<UINT>(i);
    // The last number is 0xFFFF, so the table is full at 0x4000 names.
    if (table.names.size() > 0xFFFF - FirstRegisteredFormat)
        return 0;
    table.names.push_back(wanted);
    return FirstRegisteredFormat + static_cast<UINT>(table.names.size() - 1);
}

int GetClipboardFormatNameW(UINT format, LPWSTR name, int size)
{
    if (!name || size <= 0 || format < FirstRegisteredFormat)
        return 0;
    FormatTable& table = formats();
    std::lock_guard guard(table.lock);
    size_t index = format - FirstRegisteredFormat;
    if (index >= table.names.size())
        return 0;
    const std::u16string& text = table.names[index];
    int length = static_cast<int>(std::min(text.size(), static_cast<size_t>(size - 1)));
    std::copy_n(text.data(), length, name);
    name[length] = 0;
    return length;
}
