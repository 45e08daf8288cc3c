#pragma once
// A file of the engine in memory that hands its bytes over as a global
// memory block and can take one in.
#include "foundation/files/CSFileImpl.h"
#include "platform/mfc/files/CSharedFile.h"

class CSSharedMemFile : public CSFileImpl {
    DECLARE_DYNAMIC(CSSharedMemFile)
public:
    // `allocFlags`: the GlobalAlloc flags of the blocks it hands out.
    explicit CSSharedMemFile(UINT allocFlags = GMEM_MOVEABLE, UINT growBytes = 4096) : m_file(allocFlags, growBytes) {}

    // Works on `buffer` (not owned) of `size` bytes from now on; a null
    // buffer with a non-zero size is refused with 14596 "Not supported.".
    [[nodiscard]] uint32_t attach(BYTE* buffer, UINT size, UINT growBytes);
    // Hands the attached buffer back and leaves the file empty.
    BYTE* detach();
    // A new global block holding the file's bytes (unlocked), the file left
    // empty; null with 14594 "Memory full." reported when none can be had.
    HGLOBAL detachHandle();
    // The file's bytes become the first `size` bytes of `block`, which stays
    // the caller's.
    [[nodiscard]] uint32_t setHandle(HGLOBAL block, size_t size);

    CFile* getFileObject() override { return &m_file; }

private:
    CSharedFile m_file;
};
