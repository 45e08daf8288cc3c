#pragma once
// The byte blocks the OLAP grid commands keep their images in: written
// through the legacy archive on an in-memory file growing in steps of
// 1024 bytes (archive buffer 4096), read back through the same archive
// over the block, which stays as it is for the next undo or redo.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/records/RecordFormat.h"

#include <cstdint>
#include <new>
#include <vector>

namespace olapimage {

constexpr UINT GrowBytes = 1024;
constexpr int ArchiveBuffer = 4096;

// `body` (archive) -> status writes the block; `bytes` changes only when it
// and the archive succeed.
template <class Body>
[[nodiscard]] uint32_t writeBlock(std::vector<uint8_t>& bytes, Body body)
{
    CSMemFile file(GrowBytes);
    {
        CSArchive archive(file.getFileObject(), CArchive::store, ArchiveBuffer);
        uint32_t status = body(archive);
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
        if (status)
            return status;
    }
    const auto length = static_cast<size_t>(file.getFileObject()->GetLength());
    try {
        bytes.assign(file.data(), file.data() + length);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

// `body` (archive) -> status reads the block.
template <class Body>
[[nodiscard]] uint32_t readBlock(const std::vector<uint8_t>& bytes, Body body)
{
    CSMemFile file(0);
    if (uint32_t status = file.attach(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()), 0))
        return status;
    uint32_t status = 0;
    {
        CSArchive archive(file.getFileObject(), CArchive::load, ArchiveBuffer);
        status = body(archive);
        if (const uint32_t closed = RecordFormat::closeArchive(archive); status == 0)
            status = closed;
    }
    (void)file.detach();
    return status;
}

} // namespace olapimage
