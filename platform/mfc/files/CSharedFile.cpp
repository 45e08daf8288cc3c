/*
 * Moves a memory file's bytes into and out of global memory blocks by copying them. Either
 * direction ends with the position at the start, and neither a block nor the file's storage
 * changes owner.
 */
#include "platform/mfc/files/CSharedFile.h"

#include "platform/mfc/core/CException.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CSharedFile::CSharedFile(UINT allocFlags, UINT growBytes)
    : CMemFile(growBytes ? growBytes : 4096), m_allocFlags(allocFlags)
{
}

HGLOBAL CSharedFile::Detach()
{
    size_t size = static_cast<size_t>(GetLength());
    HGLOBAL block = GlobalAlloc(m_allocFlags, size);
    if (!block)
        AfxThrowMemoryException();
    // An empty file still yields a block, which is not locked.
    if (size != 0) {
        std::memcpy(GlobalLock(block), data(), size);
        GlobalUnlock(block);
    }
    // The file's own storage (or a caller's attached buffer) stays with it.
    SetLength(0);
    Seek(0, CFile::begin);
    return block;
}

void CSharedFile::SetHandle(HGLOBAL block, size_t size)
{
    SetLength(0);
    Seek(0, CFile::begin);
    // Asking for 100 bytes of a 64-byte block takes 64.
    size_t count = std::min(size, GlobalSize(block));
    if (count != 0) {
        const void* bytes = GlobalLock(block);
        Write(bytes, static_cast<UINT>(count));
        GlobalUnlock(block);
    }
    Seek(0, CFile::begin);
}
