/*
 * Keeps a report's saved data without reading any records, and writes it back when the report is
 * stored. Loading looks at the next record and takes one of two paths: a body record goes to the
 * base class and sets m_bodyLoaded, while otherwise the named streams are copied into m_streams.
 * Storing follows the same flag, so data goes out in the form it came in. Both loading methods
 * clear the streams and the flag first, so a load that fails leaves no saved data claimed.
 */
#include "data/sources/saved/DSStoredDataSource.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/document/RDReportDocument.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(DSStoredDataSource, DSDataSource)

namespace {

constexpr DWORD readMode = 0x10;
constexpr DWORD createMode = 0x1011;

// The bytes of a numbered stream, within `budget` (taken from it); false
// when the stream is not there, cannot be read or is too long.
bool copyStreamBytes(RDReportDocument& document, IStorage* storage, const DSNamedStream& name,
    uint32_t& budget, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<CSOleStreamFile> file = document.openNumberedStream(name.number, readMode, name.baseName, storage);
    if (!file)
        return false;
    // The length is compared before memory is taken for it. With a budget of 64 MiB, a first
    // stream of 40 MiB leaves 24 MiB, and a second of 30 MiB is then refused.
    const uint32_t length = file->getLength();
    if (length > budget)
        return false;
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint32_t got = 0;
    // An empty stream needs no read and counts as copied. A read that brings fewer bytes than the
    // length is a failure, and the budget is lowered only after a full read.
    if (length > 0 && (file->read(bytes.data(), length, got) != 0 || got != length))
        return false;
    budget -= length;
    return true;
}

} // namespace

DSStoredDataSource::DSStoredDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base)
    : DSDataSource(kind, parameters, base)
{
}

uint32_t DSStoredDataSource::getLinkValue(uint16_t, DSLinkGroupValue& value)
{
    // It reads no groups: its group values are unknown (null).
    value = DSLinkGroupValue();
    return Status::Ok;
}

// The number stays 0 until store writes the bytes and gives the stream its real number.
void DSStoredDataSource::addSavedStream(const CString& baseName, std::vector<uint8_t> bytes)
{
    m_streams.push_back({{baseName, 0}, std::move(bytes)});
}

uint32_t DSStoredDataSource::store(CSRecordArchive& archive)
{
    // A loaded body is written by the base class with its own records and streams, and m_streams
    // plays no part.
    if (m_bodyLoaded)
        return storeSavedData(archive);
    if (const uint32_t status = writeKindRecord(archive, getKind(), m_value))
        return status;
    if (DSDataSourceParameters* parameters = getParameters()) {
        if (const uint32_t status = parameters->store(archive))
            return status;
    }
    DSEngineDataSourceManager* manager = getManager();
    RDReportDocument* document = manager ? manager->getDocument() : nullptr;
    IStorage* storage = manager ? manager->getStorage() : nullptr;
    // Streams that cannot be written leave the data source without them in
    // the file: a missing stream must not be named.
    std::vector<DSNamedStream> written;
    for (SavedStream& stream : m_streams) {
        if (!document || !storage)
            break;
        // Each store takes new numbers, so the streams read at loading, which are only marked for
        // removal, are not written over.
        const uint32_t number = document->nextObjectNumber();
        std::unique_ptr<CSOleStreamFile> file = document->openNumberedStream(number, createMode, stream.name.baseName,
            storage);
        if (!file)
            return ReportError(Status::FileNotFound);
        if (!stream.bytes.empty()) {
            if (const uint32_t status = file->write(stream.bytes.data(), static_cast<uint32_t>(stream.bytes.size())))
                return status;
        }
        if (const uint32_t status = file->close())
            return status;
        // The stream is named only once it is written and closed. An error before this point ends
        // the store without a streams record.
        stream.name.number = number;
        written.push_back(stream.name);
    }
    // The record comes after the streams because their numbers are known only now. Without a
    // document or a storage it is still written, with a count of 0.
    if (const uint32_t status = archive.beginRecord(StreamsRecordTag, RecordVersion, 4))
        return status;
    if (const uint32_t status = archive.writeWord(static_cast<uint16_t>(written.size())))
        return status;
    for (const DSNamedStream& name : written) {
        if (const uint32_t status = archive.writeString(name.baseName))
            return status;
        if (const uint32_t status = archive.writeDword(name.number))
            return status;
    }
    return archive.endRecord();
}

// Reads what store wrote in the same order: the count, then a name and a number for each stream.
// On an error the list may be partly filled, and the caller drops it.
uint32_t DSStoredDataSource::readStreams(CSRecordArchive& archive, std::vector<DSNamedStream>& names)
{
    uint16_t count = 0;
    if (const uint32_t status = archive.readWord(count))
        return status;
    if (count > MaxStreams)
        return ReportError(Status::InvalidTlvRecord);
    for (uint16_t i = 0; i < count; ++i) {
        DSNamedStream name;
        if (const uint32_t status = archive.readString(name.baseName))
            return status;
        if (const uint32_t status = archive.readDword(name.number))
            return status;
        // A base name must be 1 to 32 characters long: 32 are accepted, while 33 or none make the
        // record invalid.
        if (name.baseName.IsEmpty() || name.baseName.GetLength() > 32)
            return ReportError(Status::InvalidTlvRecord);
        names.push_back(name);
    }
    return archive.endRecordRead();
}

uint32_t DSStoredDataSource::Load(CSArchive& archive)
{
    m_streams.clear();
    m_bodyLoaded = false;
    if (const uint32_t status = DSDataSource::Load(archive))
        return status;
    // Set only after the base class took everything in, because hasData and store rely on the flag
    // to mean a complete body.
    m_bodyLoaded = true;
    return Status::Ok;
}

uint32_t DSStoredDataSource::loadFromArchive(CSRecordArchive& archive, DSDataSet& set, uint16_t value)
{
    m_value = value;
    m_streams.clear();
    m_bodyLoaded = false;
    bool bodyNext = false;
    if (const uint32_t status = archive.peekRecordTag(DSDataSourceRecords::BodyTag, bodyNext))
        return status;
    if (bodyNext) {
        // Saved by a reading data source: its records and streams, kept
        // to be written again.
        if (DSReportDefinitionInterface* interface = set.getDefinitionInterface())
            setPermanentStreams(interface->getPmtStreamMgr());
        if (const uint32_t status = loadSavedDataRecords(archive, value))
            return status;
        m_bodyLoaded = true;
        return Status::Ok;
    }
    bool parametersNext = false;
    if (const uint32_t status = archive.peekRecordTag(DSDataSourceParameters::RecordTag, parametersNext))
        return status;
    if (parametersNext) {
        auto* parameters = getParameters();
        // A parameter record is refused when there is no parameter set to take it, since what it
        // says would otherwise be lost without notice.
        if (!parameters)
            return ReportError(Status::NotSupported);
        if (const uint32_t status = parameters->loadRecord(archive))
            return status;
    }
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(StreamsRecordTag, version,
            DSEngineDataSourceManager::SetEndRecordTag, length))
        return status;
    std::vector<DSNamedStream> names;
    if (const uint32_t status = readStreams(archive, names))
        return status;
    DSEngineDataSourceManager* manager = getManager();
    RDReportDocument* document = manager ? manager->getDocument() : nullptr;
    IStorage* storage = manager ? manager->getStorage() : nullptr;
    uint32_t budget = MaxSavedBytes;
    // False from the start without a document or a storage; the names are then read but nothing is
    // copied.
    bool whole = document && storage;
    std::vector<SavedStream> copies;
    for (const DSNamedStream& name : names) {
        // Marking goes on after a copy has failed. If the second of three streams is missing, the
        // third is not copied but is still marked, and the first copy is dropped with the rest.
        if (manager)
            manager->markStreamForRemoval(name.baseName, name.number);
        SavedStream copy{name, {}};
        if (whole && copyStreamBytes(*document, storage, name, budget, copy.bytes))
            copies.push_back(std::move(copy));
        else
            whole = false;
    }
    // Saved data that is not whole is no saved data.
    if (whole)
        m_streams = std::move(copies);
    // Streams that could not be copied do not fail the load: the report opens, only without this
    // saved data.
    return Status::Ok;
}
