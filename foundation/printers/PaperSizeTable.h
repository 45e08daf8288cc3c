#pragma once
// The sheet sizes that stand for the DEVMODE paper numbers 0 ... 68 where no
// printer can be asked: width and height in twips (inches × 1440,
// millimetres × 56.7 truncated); 0 stands for letter.
#include <cstdint>

struct PaperTwips {
    int32_t width;
    int32_t height;
};

constexpr int32_t PaperSizeTableCount = 69;

// The entry of paper number `paperSize`; null outside 0 ... 68.
const PaperTwips* FindPaperTwips(int32_t paperSize);
