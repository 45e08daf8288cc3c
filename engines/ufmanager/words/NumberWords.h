#pragma once
// English words of a number, as cheques write amounts: the whole part in
// words ("one hundred twenty-three"), then with decimal places the
// fraction as digits over its power of ten ("and 45 / 100"). Forms: 0 lower
// case, 1 every word capitalised, 2 upper case.
#include <cstdint>
#include <string>

namespace numberwords {

constexpr int32_t MaxDecimals = 10;
constexpr int32_t MaxForm = 2;
// The whole part must stay below this (a thousand trillion).
constexpr double Limit = 1e15;

// False for decimals or a form out of range, and for a number that is not
// finite or not below the limit in size.
bool NumberToWords(double number, int32_t decimals, int32_t form, std::string& words);

} // namespace numberwords
