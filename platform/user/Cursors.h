#pragma once
// The system's stock cursors and the cursor the calling thread shows.
// There is no pointer device here: the current cursor is only recorded,
// so that code that shows a wait cursor around a long step and puts the
// old one back works as it would with one.
#include "platform/user/Windows.h"

// Ids of the stock cursors, as LoadCursorW takes them.
constexpr uintptr_t IDC_ARROW = 32512;
constexpr uintptr_t IDC_IBEAM = 32513;
constexpr uintptr_t IDC_WAIT = 32514;
// The sizing and moving arrows: diagonal down, diagonal up, across, up and down, four ways.
constexpr uintptr_t IDC_SIZENWSE = 32642;
constexpr uintptr_t IDC_SIZENESW = 32643;
constexpr uintptr_t IDC_SIZEWE = 32644;
constexpr uintptr_t IDC_SIZENS = 32645;
constexpr uintptr_t IDC_SIZEALL = 32646;
// Where the mouse is asked about (WM_SETCURSOR's hit test): the client area.
constexpr UINT HTCLIENT = 1;

// The stock cursor of `id` (the instance must be none); none for any other
// id. Stock cursors are shared and never destroyed.
HCURSOR LoadCursorW(HINSTANCE instance, uintptr_t id);
// The module's own cursor of resource name `name` (any instance):
// "MoveCursor", "DragDropCursor" and "DragRemoveCursor", a drag's moving,
// dropping and removing cursors; none for any other name. They are shared
// and never destroyed.
HCURSOR LoadCursorW(HINSTANCE instance, const char16_t* name);
// Shows `cursor` (none hides it); the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor shown now; none before any was set.
HCURSOR GetCursor();
