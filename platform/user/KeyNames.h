#pragma once
// Key names and scan codes from a table of our own: the keys of a
// standard 101/102-key board at the positions of the US arrangement, named
// in English ("Ctrl", "Shift", "Alt", "F12", "Del", "Page Up", "Num 7" ...).
// No keyboard layout of the machine is read, so the answers are the same
// everywhere.
#include "platform/base/WinTypes.h"

// What MapVirtualKeyW maps: a virtual key to its scan code, a scan code to
// its virtual key, a virtual key to its unshifted character.
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;

// 0 for a code the table does not hold or another map type.
UINT MapVirtualKeyW(UINT code, UINT mapType);
// The name of the key whose scan code is bits 16 to 23 of `keyData`, bit
// 24 marking the keys of the extended set (the cursor block's Home ...
// Del, as against the number pad's keys of the same scan codes). Copies it
// into the buffer (cut to size - 1, terminated) and answers its length; 0
// for a key without a name or no room.
int GetKeyNameTextW(LONG keyData, LPWSTR buffer, int size);
