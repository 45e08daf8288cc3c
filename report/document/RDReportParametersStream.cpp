/*
 * Stores the report parameter sets of the view states in a numbered stream of the document and
 * loads them again. The stream holds an archive header, a record with two counts, the sets one
 * after another and an end record; the legacy form is just a count and the sets. Writing collects
 * the sets that qualify and destroys the stream if any step fails. Both readers gather the sets in
 * a list that owns them, pass it to the host for adoption and destroy the stream only once
 * everything has succeeded. Failures reach the caller as StoreFailed or LoadFailed, with the inner
 * status as the cause.
 */
#include "report/document/RDReportParametersStream.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/RDReportFileArchive.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "report/datasources/DSReportParametersList.h"
#include "report/datasources/ReportParameterSet.h"
#include "report/views/VSViewStateController.h"

#include <memory>

namespace {

// STGM_CREATE replaces a stream of the same name left from an earlier save. Structured storage
// requires exclusive sharing for the streams it opens.
constexpr DWORD ParametersCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD ParametersReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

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

bool RDReportParametersStream::qualifies(VSViewState& state)
{
    const ReportParameterSet* set = state.getReportParameters();
    if (!set)
        return false;
    // A complete state passes whatever its set is marked; an incomplete one passes only if it has
    // data and its set is not marked as not to be saved.
    if (!state.isComplete() && !(state.hasData() && !set->isMarkedNotToBeSaved()))
        return false;
    // ensureDataSource runs only for a state with separate data that passed the tests above, so
    // this is not a pure query.
    return !m_host.keepsSeparateData(state) || state.ensureDataSource();
}

uint32_t RDReportParametersStream::write(uint16_t savedDataFormat)
{
    if (m_document.getParentDocument())
        return 0;
    const uint32_t status = writeSets(savedDataFormat);
    if (status == 0)
        return 0;
    // The archive in writeSets owned the stream and is gone by now, so a half-written stream can
    // be removed and is not found by a later read.
    m_document.destroyNumberedStream(StreamPrefix, StreamNumber);
    // StoreFailed was already reported by streamNotCreated; reporting it again would make it its
    // own cause.
    return status == StoreFailed ? status : ReportError(StoreFailed, status);
}

uint32_t RDReportParametersStream::writeSets(uint16_t savedDataFormat)
{
    std::unique_ptr<CSOleStreamFile> stream
        = m_document.openNumberedStream(StreamNumber, ParametersCreateMode, StreamPrefix, nullptr);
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
    // The count is stored in 16 bits: 65535 sets fit, while 65536 would be written as 0.
    if (sets.getSize() > 0xFFFF)
        return ReportError(Status::NotSupported);

    // From here the archive owns the stream and closes it on every return.
    RDReportFileArchive archive(stream.release());
    archive.setCloseFileOnDestroy(true);
    archive.setOptionWord(savedDataFormat);
    archive.setDocument(&m_document.getArchiveState());
    if (uint32_t status = archive.writeHeader())
        return status;
    if (uint32_t status = archive.beginRecord(CountsTag, RecordVersion, 1))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(sets.getSize())))
        return status;
    // The second count. readSets adds the two, so zero keeps the total equal to the number of sets
    // written.
    if (uint32_t status = archive.writeWord(0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    for (int32_t i = 0; i < sets.getSize(); ++i) {
        if (uint32_t status = sets.getAt(i)->store(archive))
            return status;
    }
    if (uint32_t status = archive.beginRecord(EndTag, RecordVersion, 0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    // Must follow the last record and precede the flush; endCompressedRead is its counterpart in
    // readSets.
    if (uint32_t status = archive.finishCompressedWrite())
        return status;
    return archive.flush();
}

uint32_t RDReportParametersStream::read(uint16_t savedDataFormat)
{
    if (m_document.getParentDocument())
        return 0;
    if (uint32_t status = readSets(savedDataFormat))
        return ReportError(LoadFailed, status);
    return 0;
}

// The stream at its beginning; none (and 0) when the document has no such
// stream, which is not a failure: the report was saved without parameters.
uint32_t RDReportParametersStream::openForReading(std::unique_ptr<CSOleStreamFile>& stream)
{
    stream = m_document.openNumberedStream(StreamNumber, ParametersReadMode, StreamPrefix, nullptr);
    if (!stream) {
        // The failed open may leave a current error behind; since absence is no failure, it must
        // not be taken later for the cause of something else.
        ClearCurrentError();
        return 0;
    }
    return stream->seekToBegin();
}

uint32_t RDReportParametersStream::readSets(uint16_t savedDataFormat)
{
    std::unique_ptr<CSOleStreamFile> stream;
    if (uint32_t status = openForReading(stream))
        return status;
    if (!stream)
        return 0;

    // Declared outside the archive's block and owner of the sets loaded so far, so an early return
    // deletes those the host has not adopted.
    DSReportParametersList sets;
    {
        RDReportFileArchive archive(stream.release());
        archive.setCloseFileOnDestroy(true);
        archive.setOptionWord(savedDataFormat);
        archive.setDocument(&m_document.getArchiveState());
        bool header = false;
        if (uint32_t status = archive.isHeaderRecordNext(header))
            return status;
        // The header is optional on reading; the compressed read is ended below only when there
        // was one.
        if (header) {
            if (uint32_t status = archive.readHeader())
                return status;
        }

        uint16_t version = RecordVersion;
        uint32_t length = 0;
        uint16_t firstCount = 0;
        uint16_t secondCount = 0;
        if (uint32_t status = archive.findRecord(CountsTag, version, EndTag, length))
            return status;
        if (uint32_t status = archive.readWord(firstCount))
            return status;
        // A counts record with a single word is accepted too; the second count then stays 0.
        if (archive.bytesLeftInRecord() > 0) {
            if (uint32_t status = archive.readWord(secondCount))
                return status;
        }
        if (uint32_t status = archive.endRecordRead())
            return status;

        // Summed in 32 bits, as two 16-bit counts can exceed 65535: 65535 and 1 give 65536, not 0.
        const uint32_t total = uint32_t(firstCount) + secondCount;
        for (uint32_t i = 0; i < total; ++i) {
            ReportParameterSet* set = nullptr;
            if (uint32_t status = ReportParameterSet::load(archive, set))
                return status;
            if (!sets.add(set)) {
                // A set the list refused still belongs to this method.
                delete set;
                return ReportError(Status::MemoryFull);
            }
        }
        if (uint32_t status = m_host.adoptParameterSets(sets))
            return status;

        // Set again because the search for the counts record was given the same variable and may
        // have changed it.
        version = RecordVersion;
        if (uint32_t status = archive.findRecord(EndTag, version, EndTag, length))
            return status;
        if (uint32_t status = archive.endRecordRead())
            return status;
        if (header) {
            if (uint32_t status = archive.endCompressedRead())
                return status;
        }
    }
    // Placed after the block so that the archive has closed the stream before it is destroyed.
    m_document.destroyNumberedStream(StreamPrefix, StreamNumber);
    return 0;
}

uint32_t RDReportParametersStream::readLegacy()
{
    if (uint32_t status = readLegacySets())
        return ReportError(LoadFailed, status);
    return 0;
}

uint32_t RDReportParametersStream::readLegacySets()
{
    std::unique_ptr<CSOleStreamFile> stream;
    if (uint32_t status = openForReading(stream))
        return status;
    if (!stream)
        return 0;

    DSReportParametersList sets;
    {
        // Unlike the archive in readSets, this one borrows the stream, which stays with the
        // unique_ptr; its block must end before the stream is reset.
        CSArchive archive(stream.get(), CArchive::load, 4096);
        uint16_t count = 0;
        if (uint32_t status = archive.readWordSafe(count))
            return status;
        for (uint16_t i = 0; i < count; ++i) {
            ReportParameterSet* set = nullptr;
            if (uint32_t status = ReportParameterSet::loadLegacy(archive, set))
                return status;
            if (!sets.add(set)) {
                delete set;
                return ReportError(Status::MemoryFull);
            }
        }
    }
    stream.reset();
    if (uint32_t status = m_host.adoptParameterSets(sets))
        return status;
    m_document.destroyNumberedStream(StreamPrefix, StreamNumber);
    return 0;
}

uint32_t RDReportParametersStream::cleanUpBeforeSaving()
{
    // A failure here ends the clean-up before any identifier is changed.
    if (uint32_t status = m_host.prepareDataSourcesForSave())
        return status;
    VSViewStateController* controller = m_host.findViewStateController();
    // Without a controller there are no view states to renumber, and identifiers still within the
    // limit are left as they are.
    if (controller && controller->identifiersExhausted()) {
        WriteDiagnosticEvent(u"Clean up before saving",
            {{u"Reget report parameters", CString(u"The report parameters id is out of limit")}});
        controller->renumber();
    }
    return 0;
}
