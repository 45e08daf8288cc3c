#pragma once
// Names compared ignoring case by Unicode's full case folding, the same in
// every locale: "STRASSE" equals "Straße" and "ΟΔΟΣ" equals "οδός" only
// where the accents agree ("ΟΔΌΣ"), while width, accents and kana type
// still count. One comparison serves every name the engine looks up
// ignoring case (formulas, parameter fields, SQL expressions, custom
// functions, alerts) and the order of the indexes kept of them, so that a
// lookup by scan and one by index never disagree.
#include <cstdint>
#include <string_view>

// Negative, 0 or positive as `left` orders before, with or after `right`:
// the folded forms in code point order.
int32_t CompareNamesIgnoringCase(std::u16string_view left, std::u16string_view right);
// Whether the folded forms are equal.
bool NamesEqualIgnoringCase(std::u16string_view left, std::u16string_view right);
