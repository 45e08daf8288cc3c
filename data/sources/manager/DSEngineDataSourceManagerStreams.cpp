// The "DataSourceManager" stream of a report document: records 1 (the
// number of data sets), for each set record 3 (its data-source count and
// levels), the set's data sources (each opening with record 54) and record
// 4, then record 2; and the older layout's list of per-data-source streams
// in the legacy "Contents" archive.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/manager/RDInvalidateDataSourcesData.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/state/DSReportState.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/object/CSArchive.h"
#include "foundation/object/CSStorageSideStreams.h"
#include "foundation/records/DSDataSourceArchive.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <new>

// Writes a manager's data sets and data sources into a numbered stream of the document's storage
// and rebuilds them from it, or from the older list of separate streams. Storing removes the
// streams that earlier loads marked, writes the sets record by record, then closes the written
// permanent streams. Loading reads the same records in the same order, so a change to storeSet
// needs its counterpart in loadDataSets. Loading does not delete the stream it read but marks it
// in m_streamsToRemove, the list that ties a load to the next store. The report states between the
// records go through replaceable functions shared by the managers.
IMPLEMENT_DYNAMIC(RDInvalidateDataSourcesData, RDChangeData)

namespace {

constexpr DWORD managerStreamRead = 0x10;
constexpr DWORD managerStreamCreate = 0x1011;
constexpr const char16_t* managerStreamBase = u"DataSourceManager";
// The most data sets and data sources one stream may declare: more than a
// report can have, and a bound on what a damaged count makes the reader do.
constexpr uint16_t mostDataSets = 256;
constexpr uint16_t mostDataSourcesPerSet = 4096;
// From this file version on, LoadDataSourcesV60 reads whole list entries first and the streams
// afterwards; below it, each entry is a bare stream number whose stream is read at once.
constexpr uint16_t legacyListVersion = 0x0501;
constexpr uint16_t mostLegacyEntries = 4096;

uint32_t writeEmptyRecord(CSRecordArchive& archive, uint16_t tag)
{
    if (const uint32_t status = archive.beginRecord(tag, DSEngineDataSourceManager::ArchiveVersion, 0))
        return status;
    return archive.endRecord();
}

// Shared by the managers, not kept per document. Each function is tested before it is called, so
// one that is not set simply leaves its step out.
DSReportStateRecords installedStateRecords;

// The position pass before a set's data sources are stored: in ascending
// order of their memo regions' starts (equal starts in arrival order),
// each that reads by itself and whose region is not fixed is shifted by
// the gaps before it.
void placeSavedData(const std::vector<DSDataSourceBase*>& written)
{
    std::vector<DSDataSourceBase*> ordered;
    for (DSDataSourceBase* dataSource : written) {
        const auto at = std::upper_bound(ordered.begin(), ordered.end(), dataSource,
            [](const DSDataSourceBase* a, const DSDataSourceBase* b) {
                return a->getMemoRegionStart() < b->getMemoRegionStart();
            });
        ordered.insert(at, dataSource);
    }
    // Regions at 100 with length 50 and at 200 with length 30 get shifts of 100 and 150: the first
    // gap is 100 - 0, the second adds 200 - 150. This counts on getMemoRegionStart still giving
    // the old start after addMemoRegionShift, since previousEnd is worked out from it afterwards.
    uint32_t shift = 0;
    uint32_t previousEnd = 0;
    for (DSDataSourceBase* dataSource : ordered) {
        // A skipped data source does not move previousEnd either, so the space its region takes
        // counts as part of the gap before the next one that is shifted.
        if (!dataSource->isOwnBase() || dataSource->isMemoRegionFixed())
            continue;
        shift += dataSource->getMemoRegionStart() - previousEnd;
        dataSource->addMemoRegionShift(shift);
        previousEnd = dataSource->getMemoRegionLength() + dataSource->getMemoRegionStart();
    }
}

// A drill-down to be read from the stream: its records bring its
// parameters and name its master. Takes `parameters` (not needed).
DSDataSourceBase* makeLoadedDrillDown(DSDataSourceParameters* parameters)
{
    delete parameters;
    return new (std::nothrow) DSDrillDownDataSource();
}

// Meant for the closing records, which hold nothing to read: once found, the record is ended
// straight away.
uint32_t leaveRecord(CSRecordArchive& archive, uint16_t tag, uint16_t stopTag)
{
    uint16_t version = DSEngineDataSourceManager::ArchiveVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(tag, version, stopTag, length))
        return status;
    return archive.endRecordRead();
}

} // namespace

// Returns the functions that were installed before, so that a caller can put them back when it is
// done.
DSReportStateRecords SetDSReportStateRecords(const DSReportStateRecords& records)
{
    const DSReportStateRecords previous = installedStateRecords;
    installedStateRecords = records;
    return previous;
}

// Only builds the set of functions that forward to the report state's own methods; they take
// effect once passed to SetDSReportStateRecords.
DSReportStateRecords ReportStateRecordsOfTheState()
{
    DSReportStateRecords records;
    records.store = [](CSRecordArchive& archive, DSReportState& state) { return state.store(archive); };
    records.load = [](CSRecordArchive& archive, DSReportState& state) { return state.loadFromArchive(archive); };
    records.positionedCount = [](const DSReportState& state) { return state.getPositionedDataCount(); };
    return records;
}

uint32_t DSEngineDataSourceManager::store(CSRecordArchive& archive)
{
    if (const uint32_t status = archive.beginRecord(CountRecordTag, ArchiveVersion, 4))
        return status;
    // storeSet writes a set record for each set counted here, even one with no data sources to
    // write, so the reader can loop by this number.
    if (const uint32_t status = archive.writeWord(static_cast<uint16_t>(m_dataSets.size())))
        return status;
    if (const uint32_t status = archive.endRecord())
        return status;
    // Until every data source has converted its saved data, all of them
    // are written; after, only those that read by themselves.
    const bool filtered = std::all_of(m_dataSources.begin(), m_dataSources.end(),
        [](const DSDataSourceBase* dataSource) { return dataSource->isUnicodeConverted(); });
    for (const auto& set : m_dataSets) {
        if (const uint32_t status = storeSet(archive, *set, filtered))
            return status;
    }
    return writeEmptyRecord(archive, EndRecordTag);
}

uint32_t DSEngineDataSourceManager::storeSet(CSRecordArchive& archive, DSDataSet& set, bool filtered)
{
    // The set record gives the number of data sources before the first of them, so the choice is
    // made in full before anything is written.
    std::vector<DSDataSourceBase*> written;
    try {
        for (int32_t i = 0; i < set.getRootNodeCount(); ++i) {
            DSDataSourceBase* dataSource = set.getRootNode(i)->getDataSource();
            if (!dataSource)
                continue;
            const DSDataSourceParameters* parameters = dataSource->getParameters();
            // A data source without a parameters object counts as having no values, the same as
            // one whose count is 0.
            const bool withoutValues = !parameters || parameters->getNumberOfParameters(true, false) == 0;
            // A drill-down window reads through its master.
            const bool readsByItself = dataSource->getKind() != DSDataSourceBase::KindDrillDown
                && (!dataSource->hasActiveParameters() || dataSource->isOwnBase());
            // With filtered false everything found is written, drill-down windows included. With
            // filtered true, an ordinary data source with no parameter values and no active
            // parameters is written, while one with values, or a window, is left out.
            if (!filtered || (withoutValues && readsByItself))
                written.push_back(dataSource);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = archive.beginRecord(SetRecordTag, ArchiveVersion, 4))
        return status;
    if (const uint32_t status = archive.writeWord(static_cast<uint16_t>(written.size())))
        return status;
    if (const uint32_t status = archive.writeWord(set.getFirstLevel()))
        return status;
    if (const uint32_t status = archive.writeWord(set.getLastLevel()))
        return status;
    if (const uint32_t status = archive.endRecord())
        return status;
    // Every set's state is written: a set the check left unprepared gets
    // its state back first.
    if (!set.getReportState()) {
        // This has to happen before the state is stored below, as a set without a state would have
        // no state records in the stream.
        if (set.prepare() != 0)
            return ReportError(Status::MemoryFull);
    }
    if (DSReportState* state = set.getReportState()) {
        if (installedStateRecords.store) {
            if (const uint32_t status = installedStateRecords.store(archive, *state))
                return status;
        }
        // The shifts must be in place before the loop below stores the data sources. When the
        // state counts no positioned data, the regions stay where they are.
        if (installedStateRecords.positionedCount && installedStateRecords.positionedCount(*state) != 0) {
            try {
                placeSavedData(written);
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
        }
    }
    // In node order, whatever order the position pass took.
    DSReportDefinitionInterface* interface = set.getDefinitionInterface();
    DSPmtStreamMgr* permanentStreams = interface ? interface->getPmtStreamMgr() : nullptr;
    // The streams are handed over just before each store, and may be null when the set has no
    // definition interface.
    for (DSDataSourceBase* dataSource : written) {
        // A window keeps no saved data of its own.
        if (auto* reading = dynamic_cast<DSDataSource*>(dataSource))
            reading->setPermanentStreams(permanentStreams);
        if (const uint32_t status = dataSource->store(archive))
            return status;
    }
    return writeEmptyRecord(archive, SetEndRecordTag);
}

// Reads back what store wrote: the count, then for each set its record, its state, its data
// sources and its closing record. The first failure returns at once, with the sets and data
// sources read until then still in the manager.
uint32_t DSEngineDataSourceManager::loadDataSets(CSRecordArchive& archive)
{
    uint16_t version = ArchiveVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(CountRecordTag, version, EndRecordTag, length))
        return status;
    uint16_t setCount = 0;
    if (const uint32_t status = archive.readWord(setCount))
        return status;
    // The count comes from the file, so it is checked before it drives the loop; 256 still passes,
    // 257 is refused as a damaged record.
    if (setCount > mostDataSets)
        return ReportError(Status::InvalidTlvRecord);
    if (const uint32_t status = archive.endRecordRead())
        return status;
    for (uint16_t s = 0; s < setCount; ++s) {
        // Set again before each search, because the search before it may have changed the
        // variable.
        version = ArchiveVersion;
        if (const uint32_t status = archive.findRecord(SetRecordTag, version, EndRecordTag, length))
            return status;
        uint16_t sourceCount = 0;
        if (const uint32_t status = archive.readWord(sourceCount))
            return status;
        if (sourceCount > mostDataSourcesPerSet)
            return ReportError(Status::InvalidTlvRecord);
        // An older writer gave only the count: the set reads the whole
        // report.
        uint16_t first = 0;
        // In a report with two groups this gives levels 0 to 3, which stands when the record ends
        // after the count.
        auto last = static_cast<uint16_t>(groupCount() + 1);
        if (archive.bytesLeftInRecord() > 0) {
            if (const uint32_t status = archive.readWord(first))
                return status;
            if (const uint32_t status = archive.readWord(last))
                return status;
        }
        if (const uint32_t status = archive.endRecordRead())
            return status;
        // Checked before the range is listed or a set is made for it, so a reversed pair from the
        // file leaves no trace in the manager.
        if (first > last)
            return ReportError(Status::InvalidTlvRecord);
        // analyzeGrouping keeps a set without data sources only while its levels are listed in
        // these ranges, so a loaded set needs its pair here as well.
        if (!m_dataSetRanges.addPair(first, last))
            return ReportError(Status::MemoryFull);
        DSDataSet* set = nullptr;
        if (const uint32_t status = findOrCreateDataSet(first, last, set))
            return status;
        // Preparing comes before the state is loaded, since it is what gives a set its report
        // state to load into.
        if (set->prepare() != 0)
            return ReportError(Status::MemoryFull);
        // The state is read before the data sources because storeSet writes it between the set
        // record and the first of them.
        if (installedStateRecords.load && set->getReportState()) {
            if (const uint32_t status = installedStateRecords.load(archive, *set->getReportState()))
                return status;
        }
        for (uint16_t d = 0; d < sourceCount; ++d) {
            version = ArchiveVersion;
            if (const uint32_t status =
                    archive.findRecord(DSDataSource::KindRecordTag, version, SetEndRecordTag, length))
                return status;
            uint16_t kind = 0;
            if (const uint32_t status = archive.readPackedWord(kind))
                return status;
            // The second value is optional: a record that ends after the kind leaves it at 0, and
            // it is passed on to the data source's own load.
            uint16_t value = 0;
            if (archive.bytesLeftInRecord() >= 2) {
                if (const uint32_t status = archive.readWord(value))
                    return status;
            }
            if (const uint32_t status = archive.endRecordRead())
                return status;
            // A data source of another kind is passed over rather than refused. It still uses up
            // one turn of the loop, as the writer counted it in sourceCount.
            if (kind != DSDataSource::KindDataSource && kind != DSDataSource::KindDrillDown)
                continue;
            auto* parameters = new (std::nothrow) DSDataSourceParameters(getDocument(), nullptr);
            if (!parameters)
                return ReportError(Status::MemoryFull);
            // What the file brought is kept as it was, whatever maker is
            // installed for reading; a drill-down is the window onto the
            // master its records name.
            const DSStoredDataScope stored;
            // The window's maker has no use for the parameters and deletes them, so the variable
            // must not be used after this statement.
            DSDataSourceBase* dataSource = kind == DSDataSource::KindDrillDown
                ? makeLoadedDrillDown(parameters)
                : MakeDSDataSource(kind, parameters, nullptr, *set);
            if (!dataSource)
                return ReportError(Status::MemoryFull);
            // The manager and the document are set before the load, so that they are already there
            // while the records are read.
            dataSource->setManager(this);
            // Its totals and grids belong to this document, as those of a
            // data source that read them.
            dataSource->setDocument(getDocument());
            uint32_t read = 0;
            try {
                read = dataSource->loadFromArchive(archive, *set, value);
            } catch (const std::bad_alloc&) {
                read = ReportError(Status::MemoryFull);
            }
            if (const uint32_t status = read) {
                // The data source is not in the manager's lists yet, so it is detached and deleted
                // here.
                dataSource->setManager(nullptr);
                delete dataSource;
                return status;
            }
            DSDataNode* node = nullptr;
            // A data source that could not be added still belongs to this loop, which then has to
            // delete it.
            if (const uint32_t status = addDataSource(dataSource, node, false)) {
                dataSource->setManager(nullptr);
                delete dataSource;
                return status;
            }
        }
        if (const uint32_t status = leaveRecord(archive, SetEndRecordTag, EndRecordTag))
            return status;
    }
    return leaveRecord(archive, EndRecordTag, EndRecordTag);
}

// Gives one of three results: Ok with loaded true when the stream was read, Ok with loaded false
// when there is none to read, or an error status, in which case loaded keeps the value the caller
// gave it.
uint32_t DSEngineDataSourceManager::LoadDataSources(uint32_t streamNumber, uint16_t fileVersion, bool& loaded)
{
    DiagnosticLogger trace;
    trace.start(u"Loading data sources", 0);
    RDReportDocument* document = getDocument();
    // A stream read before is spent: it stays in the file only until the
    // next store, and reading it again would make its data sources twice.
    const DSNamedStream stream{managerStreamBase, streamNumber};
    const bool spent =
        std::find(m_streamsToRemove.begin(), m_streamsToRemove.end(), stream) != m_streamsToRemove.end();
    std::unique_ptr<CSOleStreamFile> file = document && !spent
        ? document->openNumberedStream(streamNumber, managerStreamRead, managerStreamBase, getStorage())
        : nullptr;
    // A missing stream is no failure: the manager ends up with no data sources. A spent stream and
    // a manager without a document take the same way.
    if (!file) {
        loaded = false;
        trace.writeNumberEntry(u"Deleting all data sources.  Error code", Status::FileNotFound);
        deleteAllDataSources();
        return Status::Ok;
    }
    uint32_t status = file->seekToBegin();
    if (status == 0) {
        // The file passes to the archive, which closes it when destroyed; the setting below must
        // go with the release.
        DSDataSourceArchive archive(file.release(), ArchiveVersion, fileVersion);
        archive.setDocument(&document->getArchiveState());
        archive.setCloseFileOnDestroy(true);
        bool compressed = false;
        status = archive.isHeaderRecordNext(compressed);
        if (status == 0 && compressed)
            status = archive.readHeader();
        trace.writeBoolEntry(u"Compressed", compressed ? 1 : 0);
        if (status == 0)
            status = loadDataSets(archive);
        // The compressed read is ended even after a failure, but its own status counts only if
        // nothing failed before it.
        if (compressed) {
            const uint32_t ended = archive.endCompressedRead();
            if (status == 0)
                status = ended;
        }
    }
    // The stream stays in the file until the next store writes it anew.
    markStreamForRemoval(managerStreamBase, streamNumber);
    if (status != 0) {
        // A stream that cannot be read is damaged, not a lack of memory.
        return status == Status::MemoryFull ? ReportError(Status::InvalidTlvRecord, status) : status;
    }
    loaded = true;
    markDataLoaded(false);
    return Status::Ok;
}

// A stream that cannot be destroyed does not stop the others, and the list is emptied all the
// same. Without a document or a storage nothing happens and the marks stay.
void DSEngineDataSourceManager::removeMarkedStreams(IStorage* storage)
{
    RDReportDocument* document = getDocument();
    if (!document || !storage)
        return;
    for (const DSNamedStream& stream : m_streamsToRemove) {
        CString name;
        if (CSDoc::makeNamedStreamName(name, stream.baseName, stream.number))
            (void)storage->DestroyElement(name);
    }
    m_streamsToRemove.clear();
}

// allValid is only ever set to false here, so a caller can set it to true once and pass it through
// several sets. A set with no data source reports hasData false and leaves allValid alone.
uint32_t DSEngineDataSourceManager::checkParameterSet(ReportParameterSet& set, bool& allValid, bool& hasData,
    bool refresh)
{
    (void)refresh;
    hasData = false;
    const DSDataSourceBase* dataSource = findDataSourceForSet(set);
    if (!dataSource)
        return Status::Ok;
    hasData = dataSource->hasData(false);
    if (!hasData || !dataSource->isReadComplete())
        allValid = false;
    return Status::Ok;
}

// Called once the archive is done, whether or not the records were written. The first stream
// manager that fails to close ends the pass with its status.
uint32_t DSEngineDataSourceManager::closePermanentStreams()
{
    for (const auto& set : m_dataSets) {
        if (set->prepare() != 0)
            return Status::Ok;
        DSReportDefinitionInterface* interface = set->getDefinitionInterface();
        DSPmtStreamMgr* streams = interface ? interface->getPmtStreamMgr() : nullptr;
        if (!streams)
            return ReportError(Status::MemoryFull);
        // What loaded data reads from stays open until it is reattached.
        if (const uint32_t status = streams->closeWritten())
            return status;
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::StoreDataSources(uint32_t streamNumber, uint16_t fileVersion)
{
    DiagnosticLogger trace;
    trace.start(u"Storing data sources", 0);
    RDReportDocument* document = getDocument();
    IStorage* storage = getStorage();
    if (!document || !storage)
        return ReportError(Status::InvalidFileHandle);
    // The streams a load marked go first: a stream written now may take
    // the number of one of them.
    const std::vector<DSNamedStream> marked = m_streamsToRemove;
    removeMarkedStreams(storage);
    std::unique_ptr<CSOleStreamFile> file =
        document->openNumberedStream(streamNumber, managerStreamCreate, managerStreamBase, storage);
    if (!file) {
        m_streamsToRemove = marked;
        return ReportError(Status::AccessDenied);
    }
    uint32_t status = 0;
    {
        // The inner block destroys the archive, and with it closes the file, before the permanent
        // streams are closed below.
        DSDataSourceArchive archive(file.release(), ArchiveVersion, fileVersion);
        archive.setDocument(&document->getArchiveState());
        archive.setCloseFileOnDestroy(true);
        // Each step runs only if the one before it succeeded: header, records, end of the
        // compression, then the flush.
        status = archive.writeHeader();
        if (status == 0)
            status = store(archive);
        if (status == 0)
            status = archive.finishCompressedWrite();
        if (status == 0)
            status = archive.flush();
    }
    if (status != 0)
        m_streamsToRemove = marked;
    const uint32_t closed = closePermanentStreams();
    // A failure to close is reported ahead of a failure to write.
    return closed != 0 ? closed : status;
}

// The index gives the stream its base name and streamNumber its number; both must match for the
// stream to be found. Unlike LoadDataSources, this treats a missing stream as an error, because
// the list named it.
uint32_t DSEngineDataSourceManager::loadV60DataSource(uint32_t streamNumber, int32_t index)
{
    RDReportDocument* document = getDocument();
    DSDataSourceStreams entry(static_cast<uint16_t>(index));
    const CString name = entry.dataSourceStreamName();
    std::unique_ptr<CSOleStreamFile> file =
        document ? document->openNumberedStream(streamNumber, managerStreamRead, name, getStorage()) : nullptr;
    if (!file)
        return ReportError(Status::FileNotFound);
    // The reader is given the first data set, so there must be one before it is called.
    if (m_dataSets.empty()) {
        if (const uint32_t status = resetDataSets())
            return status;
    }
    DSDataSourceBase* dataSource = nullptr;
    uint32_t status = file->seekToBegin();
    if (status == 0) {
        // The archive only borrows the file, which is why Abort ends it before file.reset()
        // destroys the file.
        CSArchive legacy(file.get(), CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        legacy.m_pDocument = document;
        // Its side streams are named after the stream: "<name> SS <id>l".
        CString streamName;
        (void)CSDoc::makeNamedStreamName(streamName, name, streamNumber);
        // The manager's own storage is preferred; the document's root storage serves when it has
        // none.
        CSStorageSideStreams sides(getStorage() ? getStorage() : document->getRootStorage(), streamName + u" SS");
        legacy.setSlipStreamDocument(&sides);
        // The reader is supplied from elsewhere. With none installed the result is NotImplemented,
        // and the stream is still marked for removal.
        const DSLegacyDataSourceReader reader = GetDSLegacyDataSourceReader();
        status = reader ? reader(legacy, *this, *m_dataSets.front(), dataSource) : ReportError(Status::NotImplemented);
        legacy.Abort();
    }
    file.reset();
    // Read or not, the stream has served: it goes at the next store.
    markStreamForRemoval(name, streamNumber);
    if (status != 0) {
        // The reader may have made the data source before it failed; if it made none, deleting
        // null does nothing.
        delete dataSource;
        return status;
    }
    // A reader that succeeds without making a data source adds nothing, and the result is still
    // Ok.
    if (dataSource) {
        DSDataNode* node = nullptr;
        if (const uint32_t added = addDataSource(dataSource, node, false)) {
            delete dataSource;
            return added;
        }
    }
    return Status::Ok;
}

// Reads the streams collected in m_streamsList, then lets each subreport manager with a list of
// its own do the same. After the first failure no further stream of this list is read, but the
// loop runs on to destroy the streams of the remaining entries.
uint32_t DSEngineDataSourceManager::loadDataSourcesFromStreamList()
{
    uint32_t failure = 0;
    for (int32_t i = 0; i < m_streamsList.getCount(); ++i) {
        const DSDataSourceStreams& entry = *m_streamsList.getAt(i);
        if (failure == 0) {
            // The position in the list doubles as the index in the stream's name, so entries must
            // be read in the order they were added.
            failure = loadV60DataSource(entry.getNumber(0), i);
            if (failure != 0)
                destroyStreamsOf(entry);
        } else {
            destroyStreamsOf(entry);
        }
    }
    // Emptied whether or not the reading succeeded, so a later call does not read the same entries
    // twice.
    m_streamsList.removeAll();
    if (failure != 0) {
        deleteAllDataSources();
        return failure;
    }
    for (int32_t i = 0; i < subreportCount(); ++i) {
        DSEngineDataSourceManager* manager = subreportManager(i);
        if (!manager || manager->m_streamsList.getCount() == 0)
            continue;
        if (const uint32_t status = manager->loadDataSourcesFromStreamList()) {
            // The subreport's manager has already deleted its own data sources by now; this drops
            // those read here before it.
            deleteAllDataSources();
            return status;
        }
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::LoadDataSourcesV60(CSArchive& legacyArchive, bool& loaded, uint16_t fileVersion)
{
    DiagnosticLogger trace;
    trace.start(u"Loading data sources for V60 report", 0);
    loaded = false;
    if (resetDataSets() != 0)
        return ReportError(Status::MemoryFull);
    uint16_t count = 0;
    if (const uint32_t status = legacyArchive.readWordSafe(count))
        return status;
    if (count > mostLegacyEntries)
        return ReportError(Status::InvalidTlvRecord);
    uint32_t failure = 0;
    // The loop goes on after a data source has failed, so that the archive is left behind the
    // whole list and not in the middle of it.
    for (uint16_t i = 0; i < count; ++i) {
        if (fileVersion < legacyListVersion) {
            uint32_t number = 0;
            if (const uint32_t status = legacyArchive.readDwordSafe(number))
                return status;
            if (failure == 0) {
                failure = loadV60DataSource(number, i);
            } else {
                DSDataSourceStreams entry(i);
                // A stream that is no longer read is still marked, so that the next store removes
                // it like the others.
                markStreamForRemoval(entry.dataSourceStreamName(), number);
            }
            continue;
        }
        // The entry's number is the place it will take in the list, the same index
        // loadDataSourcesFromStreamList passes on later.
        auto* entry = new (std::nothrow) DSDataSourceStreams(static_cast<uint16_t>(m_streamsList.getCount()));
        if (!entry)
            return ReportError(Status::MemoryFull);
        const uint32_t status = entry->loadLegacy(legacyArchive);
        // The list takes the entry before the status is looked at, so an entry that failed to load
        // is owned as well.
        m_streamsList.add(std::unique_ptr<DSDataSourceStreams>(entry));
        if (status != 0)
            return status;
    }
    if (fileVersion >= legacyListVersion)
        failure = loadDataSourcesFromStreamList();
    // Data that cannot be read is answered with Ok, loaded false and no data sources. Error
    // statuses are kept for the sets that could not be reset and for trouble with the list itself.
    loaded = failure == 0;
    if (failure != 0)
        deleteAllDataSources();
    return Status::Ok;
}
