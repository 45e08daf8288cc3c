#pragma once
// How the highlighting expert and the chart colour format dialog write a
// condition in their lists and name their comparisons.
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>

class HighlightingItem;

// The names of the eight comparisons in operator order ("is equal to" ...
// "is not between").
constexpr std::array<UINT, 8> HighlightingOperatorNames = {17347, 17348, 17368, 17349, 17350, 17351, 17352, 17353};

// The condition's list text: N = D1, N <> D1 ... D1 <= N <= D2 for a
// range and N < D1 or N > D2 outside one, N the subject name and D1, D2
// the display texts of the values (D2 empty without a second value); a
// range of two values of one type whose first is the greater shows them
// the other way round.
CString HighlightingListText(const HighlightingItem& item);
