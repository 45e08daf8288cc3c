// Data sources that older versions stored in the object archive (values
// little-endian): the data source's own fields interleaved, in the stored
// order, with the report state's older parts, then the saved records of
// the format before batches, the totaller stream's place and, at once, the
// constant values from the old constant records stream.
//
// Opening a report never changes its file: the old constant records stream,
// read whole here, is marked for the manager to remove at the next save
// rather than destroyed while loading.
#include "data/sources/source/DSDataSource.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/saved/SRSavedRecords.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/saved/DSDataSourceSavedStreams.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/state/DSReportState.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/object/CSArchive.h"

#include <memory>
#include <new>

namespace {

constexpr DWORD StreamRead = 0x10;
// The most table names the older side stream may list.
constexpr uint16_t MostOldTableNames = 4096;

// Makes a part's failure the cause of the data source's own load failure. Reads that return their
// status directly bypass this, so both kinds of status can reach the caller.
uint32_t loadFailed(uint32_t cause)
{
    return ReportError(DSDataSource::Codes::LoadFailed, cause);
}

// Reads a stored field nobody needs, because the archive is sequential and skipping the read would
// shift every later field. Types that are not 2 bytes wide are read as 4 bytes, so only those two
// sizes fit.
template <typename Value> uint32_t readIgnored(CSArchive& archive)
{
    Value ignored{};
    if constexpr (sizeof(Value) == 2)
        return archive.readWordSafe(ignored);
    else
        return archive.readDwordSafe(ignored);
}

} // namespace

uint32_t LoadOldDataSourceBasePart(CSArchive& archive, DSDataSourceParameters& parameters)
{
    // The parameters, when stored (a none flag, then their kind and their
    // own older form), then the child data sources, which older versions
    // kept in the subreports' own lists: none may be stored here.
    int16_t none = 0;
    if (const uint32_t status = archive.readShortSafe(none))
        return status;
    // The flag is inverted: 0 means that parameters follow. With any other value the child count
    // comes next.
    if (none == 0) {
        uint16_t kind = 0;
        if (const uint32_t status = archive.readWordSafe(kind))
            return status;
        if (kind != 1)
            return ReportError(Status::InvalidTlvRecord);
        if (const uint32_t status = parameters.loadLegacy(archive))
            return status;
    }
    uint16_t children = 0;
    if (const uint32_t status = archive.readWordSafe(children))
        return status;
    return children == 0 ? Status::Ok : ReportError(Status::NotSupported);
}

// The stored values are read into an existing parameters object, so one must have been given to
// the data source before loading.
uint32_t DSDataSource::loadOldBasePart(CSArchive& archive)
{
    DSDataSourceParameters* parameters = getParameters();
    if (!parameters)
        return ReportError(Status::NotSupported);
    return LoadOldDataSourceBasePart(archive, *parameters);
}

// Reads the base part, then the version, then the body, in the order they are stored. The report
// state must be attached beforehand.
uint32_t DSDataSource::Load(CSArchive& archive)
{
    if (const uint32_t status = loadOldBasePart(archive))
        return loadFailed(status);
    uint16_t version = 0;
    if (const uint32_t status = archive.readWordSafe(version))
        return status;
    // The two accepted versions differ in one place: the later part of the body holds a totaller
    // stream version only in the second.
    if (version != OldArchiveVersion && version != OldArchiveVersionWithTotallerVersion)
        return ReportError(Status::BadVersion);
    // loadOldSavedParts dereferences the state without a test of its own and relies on this one.
    DSReportState* state = getReportState();
    if (!state)
        return loadFailed(ReportError(Status::MemoryFull));
    // The body is kept in the current form: the next store writes it so.
    m_savedBody = DSDataSourceBodyRecord();
    return loadOldSavedParts(archive, version);
}

// Reads the fixed fields into the saved body, copies them to the members, and then lets the flags
// among them decide which of the records, formula state and totaller fields follow. Side streams
// and constant values come last. Every read moves the archive on, so the order of the statements
// is the file format and must not change.
uint32_t DSDataSource::loadOldSavedParts(CSArchive& archive, uint16_t version)
{
    DSReportState& state = *getReportState();
    DSDataSourceBodyRecord& body = m_savedBody;
    using Count = DSDataSourceBodyRecord::Count;
    using Length = DSDataSourceBodyRecord::Length;
    // One header goes through all the state's parts, so what is put into it here is seen by the
    // parts loaded afterwards.
    DSReportState::LegacyHeader header;
    // The numbers identify parts of the report state and do not give their order: part 11 is read
    // before part 7.
    const auto part = [&](int32_t number) { return state.loadLegacy(archive, number, header); };
    const auto word = [&](uint16_t& value) { return archive.readWordSafe(value); };
    // Takes the lengths that are stored as 16-bit words before they go into the body's length
    // fields.
    uint16_t value = 0;

    if (const uint32_t status = part(1))
        return status;
    if (const uint32_t status = word(body.counts[Count::RecurringDatabaseFields]))
        return status;
    if (const uint32_t status = word(body.counts[Count::MemoFields]))
        return status;
    if (const uint32_t status = word(body.counts[Count::RecurringFormulaFields]))
        return status;
    if (const uint32_t status = readIgnored<uint16_t>(archive))
        return status;
    if (const uint32_t status = part(2))
        return status;
    for (int32_t i = 0; i < 2; ++i) {
        if (const uint32_t status = readIgnored<uint16_t>(archive))
            return status;
    }
    if (const uint32_t status = word(body.counts[Count::SpecialFields]))
        return status;
    if (const uint32_t status = word(value))
        return status;
    body.lengths[Length::SpecialFieldLength] = value;
    if (const uint32_t status = word(value))
        return status;
    body.lengths[Length::DatabaseLength] = value;
    if (const uint32_t status = word(value))
        return status;
    body.lengths[Length::RecurringFormulaLength] = value;
    if (const uint32_t status = readIgnored<uint16_t>(archive))
        return status;
    if (const uint32_t status = archive.readDwordSafe(body.recordsSaved))
        return status;
    if (const uint32_t status = readIgnored<uint16_t>(archive))
        return status;
    if (const uint32_t status = archive.readLongSafe(body.dataDate))
        return status;
    if (const uint32_t status = archive.readLongSafe(body.dataTime))
        return status;
    if (const uint32_t status = part(3))
        return loadFailed(status);
    if (const uint32_t status = part(4))
        return status;
    if (const uint32_t status = part(5))
        return status;
    if (const uint32_t status = part(6))
        return loadFailed(status);
    // The list gives the stored order of the flags. The first three also tell whether saved
    // records, formula state and totaller fields are to be read further on.
    for (int16_t* flag : {&body.savedRecordsValid, &body.formulasValid, &body.totallerValid, &body.sortValid}) {
        if (const uint32_t status = archive.readShortSafe(*flag))
            return status;
    }
    if (const uint32_t status = part(11))
        return loadFailed(status);
    if (const uint32_t status = word(body.counts[Count::ConstantFormulaFields]))
        return status;
    (void)part(7);
    if (const uint32_t status = readIgnored<uint16_t>(archive))
        return status;
    if (const uint32_t status = word(value))
        return status;
    body.lengths[Length::ConstantFormulaLength] = value;
    // The formula image's length is kept a second time because loadConstantRecords takes it from
    // this field when it reads the current form.
    body.constantFormulaImageLength = value;
    if (const uint32_t status = archive.readDwordSafe(body.constantStreamNumber))
        return status;
    if (const uint32_t status = readIgnored<uint16_t>(archive))
        return status;

    // The members are set only once the whole block of fields has been read, so a failed read
    // above returns before these assignments.
    m_recordsSaved = body.recordsSaved;
    m_dataDate = body.dataDate;
    m_dataTime = body.dataTime;
    // Data of older versions holds 8-bit strings until it is converted.
    m_recordsConverted = 0;
    if (body.savedRecordsValid != 0) {
        // The old records are read with the lengths and memo count just taken from the body, so
        // those fields must be filled before this point.
        SRSavedRecordsLayout layout;
        layout.recordLength = body.lengths[Length::DatabaseLength];
        layout.formulaRecordLength = body.lengths[Length::RecurringFormulaLength];
        layout.databaseMemoCount = body.counts[Count::MemoFields];
        DSTempStreamMgr* temporary = savedDataTempStreams();
        SRSavedRecords* made = temporary ? SRSavedRecords::create(layout, temporary) : nullptr;
        if (!made)
            return loadFailed(ReportError(Status::MemoryFull));
        const SRPermanentStreams source{m_permanentStreams, savedDataDocument(), savedDataStorage()};
        // The new records replace the present ones only after they have loaded completely. On
        // failure they are released and m_savedRecords is left as it was.
        if (const uint32_t status = made->loadLegacy(archive, source)) {
            made->release();
            return loadFailed(status);
        }
        if (m_savedRecords)
            m_savedRecords->release();
        m_savedRecords = made;
        m_savedRecordsValid = 1;
        m_firstPassFinished = 1;
        // No view with a filter is read from this form, so all saved records count as selected.
        m_recordsSelected = m_recordsSaved;
        // Records of the format before batches are not written again: the
        // next save stores the data source without them, and a run reads
        // the database anew.
        body.savedRecordsValid = 0;
    }
    // The formula state lies directly behind the saved records in the archive, so it can be read
    // only after them.
    if (body.formulasValid != 0) {
        if (const uint32_t status = loadOldFormulaState(archive))
            return loadFailed(status);
    }
    m_formulasValid = body.formulasValid != 0 ? 1 : 0;
    m_sortValid = body.sortValid != 0 ? 1 : 0;
    // Only the place of the totals is read here; they stay on disk, as m_totallerInMemory at 0
    // records.
    if (body.totallerValid != 0) {
        m_totallerInMemory = 0;
        // This is the version assumed for archives that do not store one; the newer archive
        // version overwrites it with the stored word.
        body.totallerStreamVersion = OldTotallerStreamVersion;
        if (version == OldArchiveVersionWithTotallerVersion) {
            if (const uint32_t status = word(body.totallerStreamVersion))
                return status;
        }
        if (const uint32_t status = archive.readDwordSafe(body.totallerStreamNumber))
            return status;
        // Only the older totaller form, or the one of this version, is read.
        if (body.totallerStreamVersion != OldTotallerStreamVersion)
            body.totallerValid = 0;
        // This test must come after the one before it, which clears the flag for every version but
        // one. It sets the flag again for the second readable version, and a version matching
        // neither stays at 0.
        if (body.totallerStreamVersion == OlderTotallerStreamVersion)
            body.totallerValid = 1;
        // storeTotallerStream looks at this flag: totals still on disk in the old form are
        // converted at the next store instead of being copied.
        body.totallerOldForm = true;
        body.constantOldForm = true;
        m_totallerStreamVersion = body.totallerStreamVersion;
        // Records which storage the stream number belongs to, since storeTotallerStream compares
        // it with the storage being saved to.
        m_totallerStorage = savedDataStorage();
    }
    // Taken from the body after the version test, so totals in an unreadable version are treated
    // like totals that were never stored.
    m_totallerValid = body.totallerValid != 0 ? 1 : 0;
    if (!m_totallerValid) {
        m_totallerInMemory = 1;
        // NotSupported is accepted here and loading goes on; any other failure ends it.
        if (const uint32_t status = invalidateTotaller(); status != Status::Ok && status != Status::NotSupported)
            return loadFailed(status);
    }

    // This side stream is optional, and without it loading goes on with the next part.
    if (CSArchive* stored = archive.getSlipStream(OldStoredTextSideStream)) {
        if (const uint32_t status = state.loadLegacy(*stored, 8, header))
            return loadFailed(status);
    }
    // When this side stream exists it replaces part 10 of the main archive. Without it, the
    // constant database count and length keep the values they got when Load reset the body.
    if (CSArchive* tables = archive.getSlipStream(OldTableNamesSideStream)) {
        uint16_t count = 0;
        if (const uint32_t status = tables->readWordSafe(count))
            return loadFailed(status);
        // The count comes from the file and drives the loop below, so it is bounded first: 4096
        // names are accepted, 4097 are refused.
        if (count > MostOldTableNames)
            return loadFailed(ReportError(Status::InvalidTlvRecord));
        for (uint16_t i = 0; i < count; ++i) {
            if (const uint32_t status = state.loadLegacy(*tables, 9, header))
                return loadFailed(status);
        }
        // The constant database count and length lie behind the names in the same stream, so every
        // name has to be read first.
        if (const uint32_t status = tables->readWordSafe(body.counts[Count::ConstantDatabaseFields]))
            return loadFailed(status);
        if (const uint32_t status = tables->readWordSafe(value))
            return loadFailed(status);
        body.lengths[Length::ConstantDatabaseLength] = value;
    } else if (const uint32_t status = part(10)) {
        return status;
    }
    // Needs the counts and lengths of both constant parts, and the database ones are known only
    // after the side stream.
    if (const uint32_t status = loadOldConstantValues())
        return status;

    // The header can be filled only now that the last counts are known, and part 12 depends on it.
    // The values are matched by position, not in the order they were read, so both lists must
    // follow the order of the header's own fields.
    header.counts = {body.counts[Count::ConstantDatabaseFields], body.counts[Count::RecurringDatabaseFields],
        body.counts[Count::MemoFields], body.counts[Count::ConstantFormulaFields],
        body.counts[Count::RecurringFormulaFields], body.counts[Count::SpecialFields]};
    header.lengths = {body.lengths[Length::ConstantDatabaseLength], body.lengths[Length::ConstantFormulaLength],
        body.lengths[Length::RecurringFormulaLength], body.lengths[Length::DatabaseLength],
        body.lengths[Length::SpecialFieldLength]};
    header.rebuildSortInfo = body.sortValid != 0;
    (void)part(12);
    return Status::Ok;
}

// The stream holds the formula image first and the database image directly behind it. Both are
// read in one forward pass, with lengths taken from the saved body.
uint32_t DSDataSource::loadOldConstantValues()
{
    using Count = DSDataSourceBodyRecord::Count;
    using Length = DSDataSourceBodyRecord::Length;
    DSDataSourceBodyRecord& body = m_savedBody;
    const bool formulas = body.counts[Count::ConstantFormulaFields] > 0;
    const bool database = body.counts[Count::ConstantDatabaseFields] > 0;
    // Without constant fields the stream is neither opened nor marked for removal.
    if (!formulas && !database)
        return Status::Ok;
    CSDoc* document = savedDataDocument();
    // Without a manager there is no document, which ends in the same load failure as a stream that
    // cannot be opened.
    std::unique_ptr<CSOleStreamFile> stream = document
        ? document->openNumberedStream(body.constantStreamNumber, StreamRead, DSSavedStreams::ConstantRecordsName,
              savedDataStorage())
        : nullptr;
    if (!stream)
        return ReportError(Codes::LoadFailed);
    if (const uint32_t status = stream->seekToBegin())
        return status;
    const uint32_t streamLength = stream->getLength();
    // The length is checked before memory is taken for it, and as 64 bits so that a sum of two
    // lengths cannot wrap. The check is made for each image alone: in a stream of 100 bytes,
    // images of 60 and 50 both pass it, but only 40 bytes remain for the second, and the count of
    // bytes read gives EndOfFile.
    const auto readImage = [&](uint64_t length, std::vector<uint8_t>& image) -> uint32_t {
        if (length > streamLength)
            return ReportError(Status::EndOfFile);
        try {
            image.assign(static_cast<size_t>(length), 0);
        } catch (const std::bad_alloc&) {
            return loadFailed(ReportError(Status::MemoryFull));
        }
        uint32_t got = 0;
        if (const uint32_t status = stream->read(image.data(), static_cast<uint32_t>(length), got))
            return status;
        return got == length ? Status::Ok : ReportError(Status::EndOfFile);
    };
    // This must stay ahead of the database part, because readImage goes on from where the previous
    // read ended.
    if (formulas) {
        if (const uint32_t status = readImage(body.lengths[Length::ConstantFormulaLength], m_constantFormulaImage))
            return status;
    }
    if (database) {
        // The special fields' values lie behind the constant database values and are kept in the
        // same image. The first length is widened before the addition so the sum is made in 64
        // bits.
        const uint64_t length = static_cast<uint64_t>(body.lengths[Length::ConstantDatabaseLength]) +
            body.lengths[Length::SpecialFieldLength];
        if (const uint32_t status = readImage(length, m_constantDatabaseImage))
            return status;
    }
    (void)stream->close();
    // The values live in memory now and the next store writes them in the
    // current form; the old stream goes with that store.
    body.constantOldForm = false;
    // Reached only when every image needed has been read, so a failed load does not mark the
    // stream for removal.
    if (DSEngineDataSourceManager* manager = getManager())
        manager->markStreamForRemoval(DSSavedStreams::ConstantRecordsName, body.constantStreamNumber);
    return Status::Ok;
}

namespace {

// A drill-down as older versions stored it: the window onto the master that
// the stored master's parameters name (14596 when the manager holds none
// such).
uint32_t loadOldDrillDown(CSArchive& archive, DSEngineDataSourceManager& manager, DSDataSet& set,
    DSDataSourceBase*& dataSource)
{
    // Until the window exists nothing else owns the parameters. If its allocation fails, no
    // constructor has run to take them, so they are deleted here; afterwards they are left to the
    // window.
    auto* parameters = new (std::nothrow) DSDataSourceParameters(manager.getDocument(), nullptr);
    if (!parameters)
        return ReportError(Status::MemoryFull);
    auto window = std::unique_ptr<DSDrillDownDataSource>(new (std::nothrow) DSDrillDownDataSource(nullptr, parameters));
    if (!window) {
        delete parameters;
        return ReportError(Status::MemoryFull);
    }
    // Its master's parameters are read as of the manager's document.
    window->setDocument(manager.getDocument());
    window->setManager(&manager);
    // On failure the manager is detached first, and the window is then destroyed on return.
    if (const uint32_t status = window->Load(archive)) {
        window->setManager(nullptr);
        return status;
    }
    // The window gets the set's report state after loading, whereas a reading data source needs it
    // before, as its Load fails without one.
    if (DSReportState* state = set.getReportState())
        window->setReportState(state);
    // From here the caller owns the window.
    dataSource = window.release();
    return Status::Ok;
}

} // namespace

// Reads the none flag and the kind, then builds and loads the matching object. The object is
// handed out only after its load succeeds, so on any failure the caller gets a null pointer.
uint32_t LoadDataSourceFromOldArchive(CSArchive& archive, DSEngineDataSourceManager& manager, DSDataSet& set,
    DSDataSourceBase*& dataSource)
{
    dataSource = nullptr;
    int16_t none = 0;
    if (const uint32_t status = archive.readShortSafe(none))
        return status;
    // A stored flag other than 0 means there is no data source. This is a success with a null
    // pointer, so callers have to test the pointer as well as the status.
    if (none != 0)
        return Status::Ok;
    uint16_t kind = 0;
    if (const uint32_t status = archive.readWordSafe(kind))
        return status;
    if (kind == DSDataSourceBase::KindDrillDown)
        return loadOldDrillDown(archive, manager, set, dataSource);
    // Its parameters are of the manager's document until the stored ones
    // are read into them.
    DSDataSource* made = nullptr;
    if (kind == DSDataSourceBase::KindDataSource) {
        auto* parameters = new (std::nothrow) DSDataSourceParameters(manager.getDocument(), nullptr);
        made = parameters ? MakeDSDataSource(kind, parameters, nullptr, set) : nullptr;
    }
    if (!made)
        return ReportError(Status::MemoryFull);
    // The state, the permanent streams, the document and the manager are all set before Load,
    // which uses them: it stops without a state, and it finds the storage and document of the
    // saved streams through the manager.
    if (DSReportState* state = set.getReportState())
        made->setReportState(state);
    if (DSReportDefinitionInterface* interface = set.getDefinitionInterface())
        made->setPermanentStreams(interface->getPmtStreamMgr());
    made->setDocument(manager.getDocument());
    made->setManager(&manager);
    // A failed object is detached from the manager and deleted here, since the caller never
    // receives it.
    if (const uint32_t status = made->Load(archive)) {
        made->setManager(nullptr);
        delete made;
        return status;
    }
    dataSource = made;
    return Status::Ok;
}
