#pragma once
// The long form of a path. This platform's file system has no short names,
// so the long form of an existing path is the path itself; the functions
// keep the system's contract, which fails for a path that does not exist.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// Copies the long form of `shortPath` into `buffer` of `size` characters and
// returns its length without the terminator. When it and its terminator do
// not fit, nothing is copied and the size needed is returned. 0 when the
// path does not exist or is null.
uint32_t GetLongPath(const char16_t* shortPath, char16_t* buffer, uint32_t size);
// Replaces `text` with its long form; keeps it when the conversion fails.
void GetLongPathText(CString& text);
