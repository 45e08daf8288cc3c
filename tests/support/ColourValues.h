#pragma once
// Colours as COLORREF values (red in the low byte), for the tests that draw
// pictures in them and read the pixels back.
#include <cstdint>

inline constexpr uint32_t Red = 0x000000FF;
inline constexpr uint32_t Green = 0x0000FF00;
inline constexpr uint32_t Blue = 0x00FF0000;
inline constexpr uint32_t Yellow = 0x0000FFFF;
