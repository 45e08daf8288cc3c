#include "foundation/containers/CSArrayOperations.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/files/CArchive.h"

namespace {
// Where the archive cannot tell what remains, a damaged count is still kept
// from asking for an unreasonable block.
constexpr ULONGLONG unknownRemainderLimit = 1u << 22;
} // namespace

uint32_t CSCheckArchiveCount(const CArchive& archive, int32_t count, uint32_t minimumBytes)
{
    if (count == 0)
        return Status::Ok;
    uint32_t damaged = Status::ArchiveExceptionBase + CArchiveException::endOfFile;
    if (count < 0)
        return ReportError(damaged, 0, CString());
    std::optional<ULONGLONG> remaining = archive.bytesRemaining();
    ULONGLONG needed = static_cast<ULONGLONG>(count) * minimumBytes;
    bool fits = remaining ? needed <= *remaining : static_cast<ULONGLONG>(count) <= unknownRemainderLimit;
    return fits ? Status::Ok : ReportError(damaged, 0, CString());
}
