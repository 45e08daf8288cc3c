#pragma once
// How the standard controls draw themselves on the context BeginPaint
// hands out: the client area in a background colour, lines of text from
// the top in the text colour (grey when the control is disabled, the
// selected line on the highlight) in the font the control was given
// (WM_SETFONT), and a frame when asked.
//
// A control that names a colour message asks its parent first (wParam the
// context, lParam the control): a brush answered fills the background in
// place of the colour, and the text then takes the text colour and the
// background mode the parent set on the context (OPAQUE draws the text on
// the context's background colour). A null answer keeps the control's own
// colours.
#include "platform/base/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

struct HDC__;
using HDC = HDC__*;

// The height of a line of a control, in pixels.
constexpr int ControlLineHeight = 16;
// The room left of a line's text, and kept right of it, in pixels.
constexpr int ControlTextInset = 2;

enum class ControlLineAlignment { Left, Centre, Right };

struct ControlPaintOptions {
    // WM_CTLCOLORSTATIC, WM_CTLCOLORBTN ...; 0 asks no one.
    UINT colourMessage = 0;
    // The character of line `mnemonicLine` underlined as the mnemonic; -1 for none.
    int mnemonic = -1;
    size_t mnemonicLine = 0;
    // Where every line stands between the insets (a static's text).
    ControlLineAlignment alignment = ControlLineAlignment::Left;
    // Line 0 across the middle of the client area (SS_CENTER, push buttons)
    // and, for a push button, down its middle too.
    bool centreHorizontally = false;
    bool centreVertically = false;
    // Lists and combo boxes: the lines drawn this far to the left (a list
    // scrolled sideways; a shown horizontal scroll bar is drawn below the
    // client area), and a drop button at the right end (a drop-down combo box).
    int scrollX = 0;
    bool dropButton = false;
    // Draws what the field shows in place of the lines (an owner-drawn
    // combo box's selection), on the paint context, in the rectangle left
    // of the drop button.
    std::function<void(HDC, const RECT&)> drawField;
    // A list with LBS_USETABSTOPS: tabs move on to these stops (pixels from
    // the text's start, as TabbedTextOutW takes them; empty: its defaults).
    bool expandTabs = false;
    std::vector<INT> tabStops;
};

void PaintControl(HWND window, int backgroundColour, const std::vector<std::u16string>& lines, int selectedLine,
                  bool framed, const ControlPaintOptions& options = {});
// As PaintControl, with every line whose flag is set on the highlight (a
// list of several selected lines).
void PaintControlLines(HWND window, int backgroundColour, const std::vector<std::u16string>& lines,
                       const std::vector<bool>& selectedLines, bool framed, const ControlPaintOptions& options = {});
// The caret place (0 to the text's length, in UTF-16 units, never inside a
// surrogate pair) nearest to x, in client coordinates, in a line of text
// drawn as PaintControl draws it (in the control's font).
size_t ControlCaretFromX(HWND window, std::u16string_view text, int x);
// A memory context with the control's font selected, for measuring its text
// as painting does (null when none can be made); the caller deletes it.
HDC CreateControlMeasuringContext(HWND window);
