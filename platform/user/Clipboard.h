#pragma once
// The process's headless clipboard: at most one block of bytes per format
// (a standard format or one registered by name, ClipboardFormats.h). What
// one caller puts there every other caller of the process reads, so a host
// can copy from one report and paste into another.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Removes every block.
void EmptyClipboard();
// Puts a copy of `size` bytes under `format`, replacing what was there;
// false for format 0 or a null block with a non-zero size.
bool SetClipboardBytes(UINT format, const void* bytes, size_t size);
// A copy of the block under `format`; false, with `bytes` emptied, when
// there is none.
bool GetClipboardBytes(UINT format, std::vector<uint8_t>& bytes);
bool IsClipboardFormatAvailable(UINT format);
// The number of formats holding a block.
UINT CountClipboardFormats();
