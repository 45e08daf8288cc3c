#pragma once
// Memory handed across an interface: the callee allocates a block (a name
// in a STATSTG, say) and the caller frees it, whichever side's heap it is.
#include <cstddef>

// A block of `size` bytes, or null when memory runs out.
void* CoTaskMemAlloc(size_t size);
// Resizes a block from CoTaskMemAlloc (null allocates); null when memory
// runs out, the old block then being kept.
void* CoTaskMemRealloc(void* block, size_t size);
// Frees a block from CoTaskMemAlloc; null is ignored.
void CoTaskMemFree(void* block);
