#pragma once
// Accelerator tables: keys (with Shift, Ctrl and Alt) that stand for
// commands. TranslateAcceleratorW turns a key message that matches an
// entry into the entry's WM_COMMAND (notification code 1) for the window.
#include "platform/user/Messages.h"

#include <cstddef>

struct HACCEL__;
using HACCEL = HACCEL__*;

// ACCEL's fVirt: the key is a virtual key (else a character), and the
// modifiers that must be held.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

// The most entries a table holds.
constexpr int AcceleratorTableMaxEntries = 32767;

// A table of copies of the entries, in their order; null for none or more
// than the limit (ERROR_INVALID_PARAMETER).
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to `count` entries (all of them, in order, when there is
// room) and answers how many were copied; with no buffer, the table's
// number of entries. 0 for a handle that is no table.
int CopyAcceleratorTableW(HACCEL table, ACCEL* entries, int count);
// For WM_KEYDOWN and WM_SYSKEYDOWN of a virtual-key entry with exactly its
// modifiers held (GetKeyState), and WM_CHAR and WM_SYSCHAR of a character
// entry, sends `window` WM_COMMAND with MAKELONG(cmd, 1) and answers 1 (the
// first entry that matches wins); 0 when nothing matches.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* msg);

// The resource type of accelerator tables. Its data is a run of 8-byte
// entries, each fVirt, key and cmd as 16-bit values and 16 bits of padding,
// the last one with 0x80 in its fVirt.
inline LPCWSTR const RT_ACCELERATOR = reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(9));
constexpr WORD AcceleratorLastEntry = 0x80;
constexpr size_t AcceleratorResourceEntrySize = 8;

// A table made from the RT_ACCELERATOR resource of the instance; null when
// there is none or its data is no whole run of entries ending in a last one.
// The caller destroys it.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
