#pragma once
// Lines of text with tabs: each tab moves the pen on to the next tab stop,
// a position in pixels counted from the tab origin. No stops (a count of 0)
// put one every eight average character widths of the selected font; one
// stop puts one every that many pixels; more stops stand where they say
// (in increasing order), and a tab past the last moves on one space.
#include "platform/gdi/GdiTypes.h"

// Draws `count` units of the text (-1: up to its terminator) from (x, y);
// the answer is the width drawn in the low word and the font's height in
// the high word, 0 for a null context or text.
LONG TabbedTextOutW(HDC dc, int x, int y, LPCWSTR text, int count, int tabCount, const INT* stops, int tabOrigin);
// The width (low word) and height (high word) TabbedTextOutW would draw,
// with the tab origin at the text's start.
DWORD GetTabbedTextExtentW(HDC dc, LPCWSTR text, int count, int tabCount, const INT* stops);
