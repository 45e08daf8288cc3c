#pragma once
// The orders of the sorted indexes in type library tables, kept in one
// place for the generator that sorts them and the runtime that searches
// them: names ignore case (ASCII and Latin-1 letters), GUIDs go by their
// fields in declaration order.
#include "platform/base/Guid.h"

// The upper-case form of `c` as the library's names compare.
constexpr char16_t FoldTypeLibraryName(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}

// Negative, zero or positive as `name` sorts before, with or after `other`
// ignoring case; both end with a zero.
constexpr int CompareTypeLibraryNames(const char16_t* name, const char16_t* other)
{
    for (;; ++name, ++other) {
        const char16_t a = FoldTypeLibraryName(*name);
        const char16_t b = FoldTypeLibraryName(*other);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}

constexpr bool GuidSortsBefore(const GUID& guid, const GUID& other)
{
    if (guid.Data1 != other.Data1)
        return guid.Data1 < other.Data1;
    if (guid.Data2 != other.Data2)
        return guid.Data2 < other.Data2;
    if (guid.Data3 != other.Data3)
        return guid.Data3 < other.Data3;
    for (int i = 0; i < 8; ++i) {
        if (guid.Data4[i] != other.Data4[i])
            return guid.Data4[i] < other.Data4[i];
    }
    return false;
}
