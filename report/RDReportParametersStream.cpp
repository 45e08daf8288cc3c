/*
 * Saves the parameter sets of a report's view states in one named stream of the document and loads
 * them back. The outer calls write and read do nothing for a document that has a parent, and they
 * report a failure of writeSets or readSets as StoreFailed or LoadFailed with the inner status as
 * its cause. The host supplies the view states and adopts the loaded sets. A successful load
 * consumes the stream: it is removed once the sets are adopted, and a failed write removes it too.
 * The legacy path does the same for a plainer layout, a bare count followed by the sets.
 */
#include "report/RDReportParametersStream.h"

#include "foundation/object/CSArchive.h"
#include "foundation/document/CSDoc.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/storage/StorageTypes.h"
#include "report/DSReportParametersList.h"
#include "report/ReportParameterSet.h"
#include "report/VSViewStateController.h"

#include <memory>

namespace {

// STGM_CREATE replaces a stream of the same name, so a new save does not append to an earlier one.
// Both modes ask for exclusive access, so a stream has to be closed before it can be opened again.
constexpr DWORD CreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD ReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

// The stream could not be created: the storage's reason when it gave one.
uint32_t streamNotCreated()
{
    const uint32_t cause = GetCurrentError().getCode();
    return cause ? cause : ReportError(RDReportParametersStream::StoreFailed);
}

} // namespace

RDReportParametersStream::RDReportParametersStream(CSDoc& document, RDReportParametersHost& host)
    : m_document(document), m_host(host)
{
}

// Decides whether the set of one view state is written. A complete state passes whatever the mark
// on its set, an incomplete one only with data and an unmarked set. Where the host keeps separate
// data for the state, ensureView must succeed as well; otherwise it is not called.
bool RDReportParametersStream::qualifies(VSViewState& state)
{
    const ReportParameterSet* set = state.getReportParameters();
    if (!set)
        return false;
    if (!state.isComplete() && !(state.hasData() && !set->isMarkedNotToBeSaved()))
        return false;
    return !m_host.keepsSeparateData(state) || state.ensureView();
}

uint32_t RDReportParametersStream::write(uint16_t savedDataFormat)
{
    if (m_document.getParentDocument())
        return 0;
    const uint32_t status = writeSets(savedDataFormat);
    if (status == 0)
        return 0;
    // The archive inside writeSets is gone by now and has closed the stream, so the partial
    // content can be removed. A plain StoreFailed was already reported by streamNotCreated and
    // passes through; another status becomes the cause under StoreFailed.
    m_document.removeNamedStream(StreamPrefix, StreamNumber);
    return status == StoreFailed ? status : ReportError(StoreFailed, status);
}

uint32_t RDReportParametersStream::writeSets(uint16_t savedDataFormat)
{
    std::unique_ptr<CSOleStreamFile> stream = m_document.openNamedStream(StreamNumber, CreateMode, StreamPrefix,
        nullptr);
    if (!stream)
        return streamNotCreated();

    // Ownership of the sets stays with their view states.
    VSViewStateController* controller = m_host.findViewStateController();
    CSObArray sets;
    if (controller) {
        for (int32_t i = 0; i < controller->getViewStateCount(); ++i) {
            VSViewState* state = controller->getViewState(i);
            if (qualifies(*state) && !sets.add(state->getReportParameters()))
                return ReportError(Status::MemoryFull);
        }
    }
    // The count is stored as a 16-bit word: 65535 sets fit, while 65536 would be written as 0.
    if (sets.getSize() > 0xFFFF)
        return ReportError(Status::NotSupported);

    // The archive takes over the stream and closes it when it goes out of scope, whatever the
    // status. The option word has to be the one readSets is given for the same stream.
    RDReportFileArchive archive(stream.release());
    archive.setCloseFileOnDestroy(true);
    archive.setOptionWord(savedDataFormat);
    archive.setDocument(&m_document.getArchiveState());
    // From here on each step runs only while the status is 0, so the first error skips the rest
    // and is the result.
    uint32_t status = archive.writeHeader();
    if (status == 0)
        status = archive.beginRecord(CountsTag, RecordVersion, 1);
    if (status == 0)
        status = archive.writeWord(static_cast<uint16_t>(sets.getSize()));
    // The second count is always 0 here; readSets adds both counts, so the total is still the
    // number of sets.
    if (status == 0)
        status = archive.writeWord(0);
    if (status == 0)
        status = archive.endRecord();
    for (int32_t i = 0; status == 0 && i < sets.getSize(); ++i)
        status = sets.getAt(i)->store(archive);
    if (status == 0)
        status = archive.beginRecord(EndTag, RecordVersion, 0);
    if (status == 0)
        status = archive.endRecord();
    // Compression is finished after the end record, as readSets ends it there, and before the
    // flush, which then covers what this step puts out.
    if (status == 0)
        status = archive.finishCompressedWrite();
    if (status == 0)
        status = archive.flush();
    return status;
}

uint32_t RDReportParametersStream::read(uint16_t savedDataFormat)
{
    if (m_document.getParentDocument())
        return 0;
    const uint32_t status = readSets(savedDataFormat);
    if (status != 0)
        return ReportError(LoadFailed, status);
    return 0;
}

// The stream at its beginning; none (and 0) when the document has no such
// stream, which is not a failure: the report was saved without parameters.
uint32_t RDReportParametersStream::openForReading(std::unique_ptr<CSOleStreamFile>& stream)
{
    stream = m_document.openNamedStream(StreamNumber, ReadMode, StreamPrefix, nullptr);
    // Any failure to open counts as absence. The error is cleared so that it is not taken later
    // for the cause of something else.
    if (!stream) {
        ClearCurrentError();
        return 0;
    }
    return stream->seekToBegin();
}

uint32_t RDReportParametersStream::readSets(uint16_t savedDataFormat)
{
    std::unique_ptr<CSOleStreamFile> stream;
    uint32_t status = openForReading(stream);
    if (status != 0 || !stream)
        return status;

    DSReportParametersList sets;
    {
        RDReportFileArchive archive(stream.release());
        archive.setCloseFileOnDestroy(true);
        archive.setOptionWord(savedDataFormat);
        archive.setDocument(&m_document.getArchiveState());
        bool header = false;
        // A stream without a header record is read as well; the flag then also skips
        // endCompressedRead at the end.
        status = archive.isHeaderRecordNext(header);
        if (status == 0 && header)
            status = archive.readHeader();

        uint16_t version = RecordVersion;
        uint32_t length = 0;
        uint16_t firstCount = 0;
        uint16_t secondCount = 0;
        if (status == 0)
            status = archive.findRecord(CountsTag, version, EndTag, length);
        if (status == 0)
            status = archive.readWord(firstCount);
        // A counts record may end after the first word, and the second count then stays 0.
        if (status == 0 && archive.bytesLeftInRecord() > 0)
            status = archive.readWord(secondCount);
        if (status == 0)
            status = archive.endRecordRead();

        // The sum is held in 32 bits: 65535 and 1 give 65536, which a 16-bit total would turn into
        // 0.
        const uint32_t total = uint32_t(firstCount) + secondCount;
        for (uint32_t i = 0; status == 0 && i < total; ++i) {
            ReportParameterSet* set = nullptr;
            status = ReportParameterSet::load(archive, set);
            if (status == 0 && !sets.add(set)) {
                // A set that the list did not take has no other owner, so it is deleted here.
                delete set;
                status = ReportError(Status::MemoryFull);
            }
        }
        if (status == 0)
            status = m_host.adoptParameterSets(sets);

        if (status == 0) {
            version = RecordVersion;
            status = archive.findRecord(EndTag, version, EndTag, length);
        }
        if (status == 0)
            status = archive.endRecordRead();
        if (status == 0 && header)
            status = archive.endCompressedRead();
    }
    // The block has ended and with it the archive, so the stream is closed before it is removed.
    // After an error it stays in the document.
    if (status == 0)
        m_document.removeNamedStream(StreamPrefix, StreamNumber);
    return status;
}

uint32_t RDReportParametersStream::readLegacy()
{
    const uint32_t status = readLegacySets();
    if (status != 0)
        return ReportError(LoadFailed, status);
    return 0;
}

uint32_t RDReportParametersStream::readLegacySets()
{
    std::unique_ptr<CSOleStreamFile> stream;
    uint32_t status = openForReading(stream);
    if (status != 0 || !stream)
        return status;

    DSReportParametersList sets;
    {
        // This archive only borrows the stream. The order therefore matters: the archive ends with
        // its block, then the stream is reset, and only then is it removed from the document.
        CSArchive archive(stream.get(), CArchive::load, 4096);
        uint16_t count = 0;
        status = archive.readWordSafe(count);
        for (uint16_t i = 0; status == 0 && i < count; ++i) {
            ReportParameterSet* set = nullptr;
            status = ReportParameterSet::loadLegacy(archive, set);
            if (status == 0 && !sets.add(set)) {
                delete set;
                status = ReportError(Status::MemoryFull);
            }
        }
    }
    stream.reset();
    if (status == 0)
        status = m_host.adoptParameterSets(sets);
    if (status == 0)
        m_document.removeNamedStream(StreamPrefix, StreamNumber);
    return status;
}

// The data sources are prepared first, and a failure there leaves the ids untouched. Without a
// controller, or with ids inside the limit, nothing is reset and the result is 0.
uint32_t RDReportParametersStream::cleanUpBeforeSaving()
{
    const uint32_t status = m_host.prepareDataSourcesForSave();
    if (status != 0)
        return status;
    VSViewStateController* controller = m_host.findViewStateController();
    if (controller && controller->areIdsOutOfLimit()) {
        WriteDiagnosticEvent(u"Clean up before saving",
            {{u"Reget report parameters", CString(u"The report parameters id is out of limit")}});
        controller->resetIds();
    }
    return 0;
}
