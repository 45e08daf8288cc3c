#pragma once
// A memory file whose bytes are handed over, and taken in, as a global
// memory block (the clipboard's and shared memory's form). While the file
// is open its bytes live in the file; Detach makes a block of them.
#include "platform/kernel/GlobalMemory.h"
#include "platform/mfc/files/CFile.h"

class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    // `allocFlags` are the GlobalAlloc flags of the blocks it hands out.
    explicit CSharedFile(UINT allocFlags = GMEM_MOVEABLE, UINT growBytes = 4096);

    // A new block holding the file's bytes, and the file left empty; throws
    // a memory exception when no block can be had.
    HGLOBAL Detach();
    // Replaces the content by the first `size` bytes of `block` (all of it
    // when `size` is beyond the block); the block stays the caller's.
    void SetHandle(HGLOBAL block, size_t size);

private:
    UINT m_allocFlags;
};
