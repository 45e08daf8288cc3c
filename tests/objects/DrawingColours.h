#pragma once
// The colours the drawing objects' tests draw in and read back.
#include "platform/gdi/GdiTypes.h"

inline constexpr COLORREF DrawingBlack = RGB(0, 0, 0);
inline constexpr COLORREF DrawingRed = RGB(200, 0, 0);
inline constexpr COLORREF DrawingYellow = RGB(255, 240, 120);
inline constexpr COLORREF DrawingBlue = RGB(0, 0, 200);
