#pragma once
// The clipboard: at most one block of bytes per format (a standard format
// or one registered by name, ClipboardFormats.h). What one caller puts
// there every other caller of the process reads, so a host can copy from
// one report and paste into another. With a desktop backend installed
// (ClipboardBackend.h) the blocks go to the desktop's clipboard too, and
// what another program copied is read from there; the format numbers stay
// the process's own.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Opens the clipboard for `owner` (null: the calling task) so that the
// blocks put there until CloseClipboard reach the desktop as one change;
// FALSE while another window has it open.
BOOL OpenClipboard(HWND owner);
// Ends the change OpenClipboard began; FALSE when it is not open.
BOOL CloseClipboard();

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
// The format after `format` among those holding a block (0: the first);
// 0 after the last.
UINT EnumClipboardFormats(UINT format);
