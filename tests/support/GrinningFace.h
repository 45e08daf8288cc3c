#pragma once
// U+1F600 as its UTF-16 surrogate pair, for the tests of text that must
// keep a pair together.
inline constexpr char16_t GrinHigh = 0xD83D;
inline constexpr char16_t GrinLow = 0xDE00;
