#pragma once
// The word order of Japanese and Korean user interfaces in the condition
// editors: the value controls stand before the operator, so the two groups
// of controls change places, side by side or one above the other, and the
// tab order follows.
#include "platform/base/WinTypes.h"

#include <cstddef>

// Whether the user interface's primary language is Japanese (17) or Korean (18).
bool IsJapaneseOrKoreanUI();
// Moves each group into the other's place within the dialog (horizontal:
// the groups' right and left edges trade; else their bottoms and tops) and
// puts the second group's controls, in their window order, after the last
// control of the first in the tab order. Ids the dialog lacks are skipped.
void SwapControlGroups(HWND dialog, const int* first, size_t firstCount, const int* second, size_t secondCount,
    bool horizontal);
