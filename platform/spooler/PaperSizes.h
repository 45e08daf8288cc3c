#pragma once
// The paper table: every named paper size by its DEVMODE number, with its
// width and length in tenths of a millimetre (as the paper is named: the
// "Rotated" sizes and Ledger are wider than long) and its display name.
#include "platform/base/WinTypes.h"

#include <span>
#include <string_view>

struct PaperSize {
    SHORT number;
    int32_t width;  // tenths of a millimetre
    int32_t length; // tenths of a millimetre
    const char16_t* name;
};

// All papers, by rising number (48 and 49 are reserved and absent).
std::span<const PaperSize> PaperSizeTable();
// The paper of that number, null when there is none.
const PaperSize* FindPaperSize(SHORT number);
// The paper of that name (ASCII case ignored), null when there is none.
const PaperSize* FindPaperSizeByName(std::u16string_view name);
// The first paper (by number) whose width and length each differ from the
// given ones by at most `tolerance` tenths of a millimetre; null when none.
const PaperSize* FindPaperSizeBySize(int32_t width, int32_t length, int32_t tolerance);
