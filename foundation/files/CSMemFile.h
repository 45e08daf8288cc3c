#pragma once
// A file of the engine in memory.
#include "foundation/files/CSFileImpl.h"
#include "platform/mfc/files/CFile.h"

class CSMemFile : public CSFileImpl {
    DECLARE_DYNAMIC(CSMemFile)
public:
    // An empty file that grows in steps of `growBytes`.
    explicit CSMemFile(UINT growBytes = 1024) : m_file(growBytes) {}

    // Works on `buffer` (not owned) of `size` bytes from now on; with
    // `growBytes` 0 it cannot grow past `size`. A null buffer with a
    // non-zero size is refused with 14596 "Not supported.".
    [[nodiscard]] uint32_t attach(BYTE* buffer, UINT size, UINT growBytes);
    // Hands the bytes to the caller and leaves the file empty. Bytes the
    // file allocated itself are released with std::free.
    BYTE* detach();

    CFile* getFileObject() override { return &m_file; }
    // The bytes of the file, valid until it next grows.
    const BYTE* data() const { return m_file.data(); }

private:
    CMemFile m_file;
};
