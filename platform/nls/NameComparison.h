#pragma once
// How the report compares the names its users give (alerts, formulas,
// parameter fields, SQL expressions, custom functions): ignoring case by
// full Unicode case folding, the same in every locale, so "STRASSE" and
// "straße" name the same thing and a Turkish dotless i is not an i.
#include <string_view>

// Below, equal to or above 0 as `first` orders before, equal to or after
// `second` once both are case-folded, code point by code point.
int CompareNamesIgnoringCase(std::u16string_view first, std::u16string_view second);
inline bool NamesEqualIgnoringCase(std::u16string_view first, std::u16string_view second)
{
    return CompareNamesIgnoringCase(first, second) == 0;
}
