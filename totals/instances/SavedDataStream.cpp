/*
 * Wraps a manager's records in one numbered stream of the document. Each function opens the
 * stream, gives it to an archive that closes it on destruction, and runs the caller's body after
 * the header and before the compressed data is ended. The first failing step ends the call with
 * its status.
 */
#include "totals/instances/SavedDataStream.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/storage/interfaces/StorageTypes.h"

namespace {

constexpr DWORD StreamCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD StreamReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr uint16_t StreamVersion = 0x700;

} // namespace

uint32_t WriteSavedDataStream(CSDoc& document, const char16_t* name, uint32_t number, const SavedDataStreamBody& body)
{
    std::unique_ptr<CSOleStreamFile> stream = document.openNumberedStream(number, StreamCreateMode, name, nullptr);
    if (!stream) {
        const uint32_t cause = GetCurrentError().getCode();
        // The open can fail with no error recorded; returning that 0 would tell the caller the
        // stream was written.
        return cause ? cause : Status::NotSupported;
    }
    RDReportFileArchive archive(stream.release(), StreamVersion);
    archive.setCloseFileOnDestroy(true);
    archive.setDocument(&document.getArchiveState());
    if (uint32_t status = archive.writeHeader())
        return status;
    if (uint32_t status = body(archive))
        return status;
    if (uint32_t status = archive.finishCompressedWrite())
        return status;
    return archive.flush();
}

uint32_t ReadSavedDataStream(CSDoc& document, const char16_t* name, uint32_t number, const SavedDataStreamBody& body)
{
    std::unique_ptr<CSOleStreamFile> stream = document.openNumberedStream(number, StreamReadMode, name, nullptr);
    if (!stream) {
        // The failed open counts as success here, so its error must not stay behind as the current
        // one.
        ClearCurrentError();
        return 0;
    }
    if (uint32_t status = stream->seekToBegin())
        return status;
    RDReportFileArchive archive(stream.release(), StreamVersion);
    archive.setCloseFileOnDestroy(true);
    archive.setDocument(&document.getArchiveState());
    bool header = false;
    if (uint32_t status = archive.isHeaderRecordNext(header))
        return status;
    if (header) {
        if (uint32_t status = archive.readHeader())
            return status;
    }
    if (uint32_t status = body(archive))
        return status;
    // Without a header the archive was never put through readHeader, so there is no compressed
    // read to end.
    return header ? archive.endCompressedRead() : 0;
}
