#pragma once
// Registered clipboard formats: a name gives the same format number to every
// caller of the process; names compare without case.
#include "platform/base/WinTypes.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;

// The format registered under `name` (0xC000 to 0xFFFF), registering it on
// first use; 0 for a null or empty name or when every number is taken.
UINT RegisterClipboardFormatW(LPCWSTR name);
// The name of a registered format; 0 when the format is not one, else the
// length copied (cut to size - 1 and terminated).
int GetClipboardFormatNameW(UINT format, LPWSTR name, int size);
