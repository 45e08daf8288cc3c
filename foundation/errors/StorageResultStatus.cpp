/*
 * Turns storage results into foundation status codes by searching one constant table for an exact
 * match, and hands out that same table for callers that want to walk the pairs.
 */
#include "foundation/errors/StorageResultStatus.h"

#include "foundation/errors/StatusCodes.h"
#include "platform/storage/interfaces/StorageErrors.h"

namespace {

// Several results may share a status, so the mapping cannot be reversed: STG_E_ACCESSDENIED,
// STG_E_DISKISWRITEPROTECTED and STG_E_INUSE all become 14534. The two success results need their
// entries, because the search does not test for success separately.
constexpr StorageResultStatus kTable[] = {
    {S_OK, Status::Ok},
    {STG_S_CONVERTED, Status::Ok},
    {STG_E_FILENOTFOUND, Status::FileNotFound},
    {STG_E_PATHNOTFOUND, Status::InvalidDirectory},
    {MakeHResult(0x8007000Fu), Status::InvalidDirectory}, // invalid drive
    {MakeHResult(0x80070015u), Status::InvalidDirectory}, // device not ready
    {STG_E_TOOMANYOPENFILES, Status::TooManyOpenFiles},
    {STG_E_ACCESSDENIED, Status::AccessDenied},
    {STG_E_DISKISWRITEPROTECTED, Status::AccessDenied},
    {STG_E_INUSE, Status::AccessDenied},
    {STG_E_INVALIDHANDLE, Status::InvalidFileHandle},
    {STG_E_INVALIDPOINTER, Status::InvalidFileHandle},
    {STG_E_INVALIDHEADER, Status::InvalidFileHandle},
    {STG_E_INVALIDNAME, Status::InvalidFileHandle},
    {STG_E_INSUFFICIENTMEMORY, Status::MemoryFull},
    {STG_E_NOMOREFILES, Status::NoMoreFiles},
    {STG_E_SHAREVIOLATION, Status::SharingViolation},
    {STG_E_SHAREREQUIRED, Status::SharingViolation},
    {STG_E_LOCKVIOLATION, Status::LockViolation},
    {STG_E_FILEALREADYEXISTS, Status::FileAlreadyExists},
    {STG_E_MEDIUMFULL, Status::DiskFull},
    {STG_E_UNIMPLEMENTEDFUNCTION, Status::NotImplemented},
};

} // namespace

std::span<const StorageResultStatus> StorageResultStatusTable()
{
    return kTable;
}

uint32_t StatusFromStorageResult(HRESULT result)
{
    for (const StorageResultStatus& entry : kTable)
        if (entry.result == result)
            return entry.status;
    // The severity of the result plays no part, so an unlisted success such as S_FALSE ends here
    // too.
    return Status::DosError;
}
