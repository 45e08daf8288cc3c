/*
 * Compares names and moves UTF-16 text in and out of fixed fields; the views returned own nothing
 * and last only as long as the text behind them.
 */
#include "platform/spooler/PrinterNames.h"

#include <algorithm>

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

bool SamePrinterName(std::u16string_view first, std::u16string_view second)
{
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](char16_t a, char16_t b) { return foldAscii(a) == foldAscii(b); });
}

std::u16string_view TextOf(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

void CopyToField(std::u16string_view text, WCHAR* field, size_t size)
{
    if (size == 0)
        return;
    // One place is kept for the zero, so a field of 32 takes at most 31 characters.
    size_t count = std::min(text.size(), size - 1);
    std::copy_n(text.data(), count, field);
    std::fill(field + count, field + size, u'\0');
}

std::u16string_view FieldText(const WCHAR* field, size_t size)
{
    size_t length = 0;
    // The bound is tested first because a full field may have no terminator.
    while (length < size && field[length])
        ++length;
    return std::u16string_view(field, length);
}
