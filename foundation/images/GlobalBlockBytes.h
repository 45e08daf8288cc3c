#pragma once
// Pictures travel as global blocks (report files, the clipboard, OLE
// presentations) and are read as byte vectors: the two ways between them.
#include "platform/kernel/GlobalMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A new movable block holding a copy of `count` bytes; null when memory
// runs out.
HGLOBAL GlobalBlockOf(const void* bytes, size_t count);
// A copy of the block's bytes; empty for none or a block that cannot be
// locked.
std::vector<uint8_t> BytesOfGlobalBlock(HGLOBAL block);
