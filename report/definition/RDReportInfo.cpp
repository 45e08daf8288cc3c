/*
 * Saves facts about a report as tagged records in a stream of its own within a storage, and reads
 * part of them back. Writing goes from writeToStorage through store, which puts the function
 * libraries and four flags between an opening and a closing record. Reading goes from
 * readFromStorage to the used functions alone and adds them to the same list that store writes
 * from; the flags are not read back. The order of the records matters to both sides. A failure to
 * write is reported, while a failure to read is cleared and leaves the report usable without these
 * facts.
 */
#include "report/definition/RDReportInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/RDReportFileArchive.h"
#include "foundation/strings/CSString.h"
#include "platform/storage/interfaces/StorageTypes.h"

#include <memory>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(RDReportInfo, CSObject)

namespace {

// STGM_CREATE replaces a stream of the same name, so a repeated save does not fail on the earlier
// one.
constexpr DWORD InfoCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD InfoReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr uint16_t ReadArchiveVersion = 0x700;

uint32_t emptyRecord(CSRecordArchive& archive, uint16_t tag)
{
    if (uint32_t status = archive.beginRecord(tag, RDReportInfo::RecordVersion, 0))
        return status;
    return archive.endRecord();
}

uint32_t flagRecord(CSRecordArchive& archive, uint16_t tag, uint16_t value)
{
    if (uint32_t status = archive.beginRecord(tag, RDReportInfo::RecordVersion, 1))
        return status;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(value)))
        return status;
    return archive.endRecord();
}

} // namespace

// The used functions have to come before the library flag, because readUsedFunctions hands
// LibraryFlagTag to its search along with their own tag.
uint32_t RDReportInfo::store(CSRecordArchive& archive)
{
    if (uint32_t status = emptyRecord(archive, OpenTag))
        return status;
    if (uint32_t status = storeUsedFunctions(archive))
        return status;
    const std::pair<uint16_t, uint16_t> flags[] = {
        {LibraryFlagTag, m_libraryFlag},
        {InterpretedTextTag, m_hasInterpretedText},
        {ChartsTag, m_hasCharts},
        {MapsTag, m_hasMaps},
    };
    for (const auto& [tag, value] : flags) {
        if (uint32_t status = flagRecord(archive, tag, value))
            return status;
    }
    return emptyRecord(archive, CloseTag);
}

uint32_t RDReportInfo::storeUsedFunctions(CSRecordArchive& archive)
{
    const int32_t count = m_usedFunctions.getSize();
    // The count is written as a 16-bit word. It is tested before the record begins, so a refusal
    // leaves no record half written.
    if (count > 0xFFFF)
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(UsedFunctionsTag, RecordVersion, 4))
        return status;
    if (uint32_t status = archive.writeWord(static_cast<uint16_t>(count)))
        return status;
    // All library names come first, then for each library its function count and names. Library A
    // with f and g and library B with h are written as 2, A, B, 2, f, g, 1, h.
    for (int32_t i = 0; i < count; ++i) {
        if (uint32_t status = archive.writeString(m_usedFunctions.getEntry(i)->getLibraryName()))
            return status;
    }
    for (int32_t i = 0; i < count; ++i) {
        const CSStringArray& names = m_usedFunctions.getEntry(i)->getFunctionNames();
        if (uint32_t status = archive.writeDword(static_cast<uint32_t>(names.getSize())))
            return status;
        for (int32_t j = 0; j < names.getSize(); ++j) {
            if (uint32_t status = archive.writeString(names.getAt(j)))
                return status;
        }
    }
    return archive.endRecord();
}

uint32_t RDReportInfo::readUsedFunctions(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(UsedFunctionsTag, version, LibraryFlagTag, length))
        return status;
    if (uint32_t status = readLibraries(archive))
        return status;
    return archive.endRecordRead();
}

// Reads the layout that storeUsedFunctions writes, so the names have to be held until the function
// lists arrive. Libraries completed before a failure stay in m_usedFunctions.
uint32_t RDReportInfo::readLibraries(CSRecordArchive& archive)
{
    uint16_t count = 0;
    if (uint32_t status = archive.readWord(count))
        return status;
    CSStringArray libraries;
    for (uint16_t i = 0; i < count; ++i) {
        CString name;
        if (uint32_t status = archive.readString(name))
            return status;
        if (!libraries.add(name))
            return ReportError(Status::MemoryFull);
    }
    // A writer that stops after the names leaves the functions unknown.
    if (archive.bytesLeftInRecord() == 0)
        return Status::Ok;

    for (int32_t i = 0; i < libraries.getSize(); ++i) {
        int32_t functionCount = 0;
        if (uint32_t status = archive.readLong(functionCount))
            return status;
        // Each name takes bytes of the record, so a count larger than the
        // record ends with the read that runs out, not with a huge loop.
        CSStringArray functions;
        for (int32_t j = 0; j < functionCount; ++j) {
            CSString function;
            if (uint32_t status = archive.readString(function))
                return status;
            function.trim();
            if (!functions.add(function))
                return ReportError(Status::MemoryFull);
        }
        std::unique_ptr<UFUsedFunctionsInUFL> entry(
            new (std::nothrow) UFUsedFunctionsInUFL(libraries.getAt(i), functions));
        // The comparison of sizes catches an entry that did not take over all the names. The entry
        // stays owned here until the list has accepted it, so a failure in any of the three tests
        // frees it.
        if (!entry || entry->getFunctionNames().getSize() != functions.getSize() || !m_usedFunctions.add(entry.get()))
            return ReportError(Status::MemoryFull);
        entry.release();
    }
    return Status::Ok;
}

uint32_t RDReportInfo::writeToStorage(IStorage* storage)
{
    auto stream = std::make_unique<CSOleStreamFile>();
    // A null storage and a stream that cannot be created give the same status.
    if (!storage || !stream->createStream(storage, StreamName, InfoCreateMode))
        return ReportError(Status::MemoryFull);

    // The stream's ownership passes to the archive, which is told to close it when destroyed.
    RDReportFileArchive archive(stream.release(), RecordVersion, 0);
    archive.setCloseFileOnDestroy(true);
    const uint32_t status = store(archive);
    // Flushed even after a failed store, whose status then takes precedence over that of the
    // flush.
    const uint32_t flushed = archive.flush();
    return status ? status : flushed;
}

// Each return gives Ok: a storage without the stream counts as a report without these facts, and
// the error that the attempt left is cleared.
uint32_t RDReportInfo::readFromStorage(IStorage* storage)
{
    auto stream = std::make_unique<CSOleStreamFile>();
    if (!storage || !stream->openStream(storage, StreamName, InfoReadMode)) {
        ClearCurrentError();
        return Status::Ok;
    }
    RDReportFileArchive archive(stream.release(), ReadArchiveVersion, 0);
    archive.setCloseFileOnDestroy(true);
    if (readUsedFunctions(archive) != Status::Ok)
        ClearCurrentError();
    return Status::Ok;
}
