#pragma once
// The picture form of the Static control (SS_BITMAP): it shows the bitmap
// given with STM_SETIMAGE at its top left and takes the bitmap's size, as a
// picture static does unless SS_REALSIZECONTROL or SS_CENTERIMAGE keeps its
// own. The control does not own the bitmap: the caller keeps it alive while
// it is shown and deletes it.
#include "platform/controls/ControlMessages.h"

constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;
constexpr WPARAM IMAGE_BITMAP = 0;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr DWORD SS_TYPEMASK = 0x0000001F;
constexpr DWORD SS_CENTERIMAGE = 0x00000200;
constexpr DWORD SS_REALSIZECONTROL = 0x00000040;

// The static's handling of the picture messages and of painting for the
// SS_BITMAP type: true, with the message's answer, when it handled it.
// STM_SETIMAGE answers the bitmap shown before (null for any type but
// IMAGE_BITMAP, which changes nothing).
bool StaticBitmapMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
