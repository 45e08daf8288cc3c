#pragma once
// Counted blocks: a pointer to bytes preceded by their 32-bit count. Every
// block is either an allocated one or the one shared empty block (count 0),
// so a block pointer is never null after any of these operations.
#include <cstdint>

// The shared empty block; it is never released.
uint8_t* EmptyCountedBlock();

// Makes `block` a zeroed block of `count` bytes (count 0: the empty block).
// The previous block is not released. On failure `block` becomes the empty
// block and false is returned.
bool AllocCountedBlock(uint8_t*& block, uint32_t count);
// Gives `block` `count` bytes, keeping the bytes it had and zeroing the new
// ones; count 0 releases it. On failure the block is left as it was and
// false is returned. A null block counts as the empty block.
bool ResizeCountedBlock(uint8_t*& block, uint32_t count);
// Releases the block (the shared empty block is kept) and leaves `block`
// the empty block.
void FreeCountedBlock(uint8_t*& block);
// The stored count; 0 for null.
uint32_t CountedBlockSize(const uint8_t* block);
// A block holding the UTF-16 code units of `text` with its terminator
// (null counts as empty). The previous block is not released.
bool CountedBlockFromString(uint8_t*& block, const char16_t* text);
