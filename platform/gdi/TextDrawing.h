#pragma once
// DrawTextW: a line of text formatted in a rectangle with the selected
// font, text colour and background mode. Only single lines are laid out:
// a text is drawn as one line whether or not DT_SINGLELINE is given.
#include "platform/gdi/GdiTypes.h"

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// Draws `count` units of the text (-1: up to its terminator) in the
// rectangle, aligned as the flags say; an & is left out and underlines
// the character after it ("&&" is one &) unless DT_NOPREFIX. With
// DT_CALCRECT nothing is drawn and the rectangle's right and bottom are
// set to the text's extent from its left and top. The answer is the
// text's height; 0 for a null context, text or rectangle.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
