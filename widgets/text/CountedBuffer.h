#pragma once
// Counted buffers: heap blocks of bytes that carry their length. A handle
// points at the data; the 32-bit length word lies just before it, and an
// odd length is padded with one zero byte. A null handle is the empty
// buffer. Blocks are freed only through `freeCountedBuffer`.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <cstdint>

using CountedBuffer = uint8_t*;

// The bytes a block of `length` data bytes takes: the length word, the
// data and the padding byte of an odd length.
size_t countedBufferBlockSize(uint32_t length);
// `handle` becomes a new zero-filled buffer of `length` bytes; FALSE with a
// null handle when memory runs out (or the block would pass 32 bits).
BOOL allocCountedBuffer(CountedBuffer& handle, uint32_t length);
// Frees the block of a non-null handle and nulls it.
void freeCountedBuffer(CountedBuffer& handle);
// The length word in front of the data; 0 for the empty buffer.
uint32_t countedBufferSize(CountedBuffer handle);
// A new buffer holding `text` with its terminator; FALSE when it would not
// fit in 32 bits with the length word, or memory runs out.
BOOL copyTextToCountedBuffer(CountedBuffer& handle, LPCWSTR text);
// What the memory streams may assume is free: always 1 MiB.
uint32_t availableMemory();
