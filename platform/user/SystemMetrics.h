#pragma once
// System metrics and the system's dialog font. There is no screen, so only
// the metrics that do not depend on one are answered.
#include "platform/base/WinTypes.h"

#include <string>

constexpr int SM_DBCSENABLED = 42;

// The icon and the 3-D edge sizes, pinned as there is no screen to ask.
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
// A menu item's height and the check mark's box, pinned as the edges are.
constexpr int SM_CYMENU = 15;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
// Scroll bar sizes and the screen's working size, pinned as well: bars 16
// pixels (a list row's height), a full-screen window's client area the
// display's default 1920 by 1080 pixels.
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
// The rectangle, centred on a first press, within which a second makes a double click.
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
// Nonzero while the left and right mouse buttons are swapped (SwapMouseButton).
constexpr int SM_SWAPBUTTON = 23;

// SM_DBCSENABLED: non-zero when the ANSI code page of the user's locale
// (LC_ALL, LC_MESSAGES or LANG) is a double-byte one (932, 936, 949, 950).
// SM_CXICON and SM_CYICON: 32; SM_CXEDGE and SM_CYEDGE: 2; SM_CYMENU: 19;
// SM_CXMENUCHECK and SM_CYMENUCHECK: 13; SM_CXVSCROLL and SM_CYHSCROLL: 16;
// SM_CXFULLSCREEN 1920 and SM_CYFULLSCREEN 1080; SM_CXDOUBLECLK and
// SM_CYDOUBLECLK: 4. 0 for every other index.
int GetSystemMetrics(int index);
// The layer's: SM_SWAPBUTTON's answer, kept with the buttons (MouseButtons.cpp).
int MouseButtonsSwappedMetric();

// The face and point size of the font the system lays dialogs out in.
struct SystemDialogFont {
    std::u16string face;
    WORD pointSize = 0;
};

// "Liberation Sans" 8 until a host sets another.
SystemDialogFont GetSystemDialogFont();
// Replaces the system's dialog font for this process; an empty face or a
// size of 0 keeps that part as it is.
void SetSystemDialogFont(std::u16string_view face, WORD pointSize);
