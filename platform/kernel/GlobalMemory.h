#pragma once
// Global memory blocks: handles to heap blocks that are locked to reach
// their bytes, as the clipboard and shared memory files pass them around.
#include "platform/base/WinTypes.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of `bytes` (zeroed with GMEM_ZEROINIT); null when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// Resizes the block, keeping its bytes (new bytes zeroed with GMEM_ZEROINIT).
// Null, and the block unchanged, when memory runs out or the block is locked.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
// The block's bytes, valid until it is unlocked as often as it was locked.
void* GlobalLock(HGLOBAL block);
// TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null on success, the handle when it could not be freed.
HGLOBAL GlobalFree(HGLOBAL block);
