#pragma once
// A section as one line of plain text: each value starts at the column of
// its object's left edge (a column for every 120 twips, a twelfth of an
// inch), at least one space after the value before it; line ends inside
// a value become spaces and the line loses its trailing spaces.
#include <cstdint>
#include <string>
#include <vector>

namespace lmxftext {

constexpr int32_t TwipsPerColumn = 120;

struct PlacedValue {
    int32_t left = 0;
    std::u16string text;
};

// The values in left-edge order.
std::u16string TextLine(const std::vector<PlacedValue>& values);

} // namespace lmxftext
