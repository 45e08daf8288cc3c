#pragma once
// The mouse as a drag loop asks about it between messages: where the
// pointer is, whether a button is held, and whether the buttons are swapped
// (the right one then being the primary one). There is no pointer device
// here: the position and the buttons are what the delivered events left.
#include "platform/base/WinTypes.h"

// The screen position of the last mouse event delivered; (0, 0) before any.
BOOL GetCursorPos(POINT* point);
// Whether the key is down (the high bit of the answer). The mouse buttons
// are asked by their place on the device: with the buttons swapped,
// VK_LBUTTON is the button that gives right-button messages and VK_RBUTTON
// the one that gives left-button messages. Keys as GetKeyState answers.
SHORT GetAsyncKeyState(int key);
// Swaps the meaning of the left and right buttons (FALSE: back to normal);
// whether they were swapped before. GetSystemMetrics (SM_SWAPBUTTON) tells.
BOOL SwapMouseButton(BOOL swap);
