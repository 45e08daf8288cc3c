#pragma once
// How the standard controls draw themselves on the context BeginPaint
// hands out: the client area in a background colour, lines of text from
// the top in the text colour (grey when the control is disabled, the
// selected line on the highlight), and a frame when asked.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

// The height of a line of a control, in pixels.
constexpr int ControlLineHeight = 16;
// The room left of a line's text, and kept right of it, in pixels.
constexpr int ControlTextInset = 2;

void PaintControl(HWND window, int backgroundColour, const std::vector<std::u16string>& lines, int selectedLine,
                  bool framed);
// As PaintControl, with every line whose flag is set on the highlight (a
// list of several selected lines).
void PaintControlLines(HWND window, int backgroundColour, const std::vector<std::u16string>& lines,
                       const std::vector<bool>& selectedLines, bool framed);
// The caret place (0 to the text's length, in UTF-16 units, never inside a
// surrogate pair) nearest to x, in client coordinates, in a line of text
// drawn as PaintControl draws it.
size_t ControlCaretFromX(HWND window, std::u16string_view text, int x);
