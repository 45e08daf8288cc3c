/*
 * Holds the state of one set of report data: the saved records, the totals, the contexts that look
 * at them and the flags that say which results are still valid. The records, totals and stream
 * managers are made or loaded when first needed, through makers and loaders installed from
 * outside, and a data source without a reading cannot create saved records. What reads the saved
 * records, such as contexts, the view and the bursting indexes, has to let go before they are
 * released, and the destructor and discardReadRecords keep to that order. Record buffers are lent
 * from a small pool and come back to it. The last part chooses between data sources that read and
 * those that only keep stored data.
 */
#include "data/sources/source/DSDataSource.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/older/DSOldSavedData.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/items/DSFormulaFieldOffsetItem.h"
#include "data/records/DSDataContext.h"
#include "data/records/DSMemoValue.h"
#include "data/saved/SRSavedRecords.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/reading/DSDataSourceBurstingSource.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/reading/DSSecondPassCrossTabGrids.h"
#include "data/sources/saved/DSStoredDataSource.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "data/state/DSReportState.h"
#include "data/state/DSFieldOffsetLists.h"
#include "data/state/FormulaDependencyFlags.h"
#include "data/view/DSDataView.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/DSFieldManagerInterface.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/records/CSRecordArchive.h"

#include <cstring>
#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(DSDataSource, DSDataSourceBase)
IMPLEMENT_DYNAMIC(DSDataSourceWatcher, CSObjectWithDependencies)

namespace {

// While this is null, MakeDSDataSource makes stored data sources.
DSDataSourceMaker installedDataSourceMaker = nullptr;
DSDataSourceReadingMaker installedReadingMaker = nullptr;
DSDataSourceTotallerMaker installedTotallerMaker = nullptr;
// Unique within the process; the first id is 1.
std::atomic<uint32_t> uniqueIdCounter{0};

// A depth rather than a flag, so that scopes can nest, and one for each thread, so that a scope on
// one thread leaves the data sources made on another alone.
thread_local uint32_t storedDataScopes = 0;

// Takes over the parameters: where the kind is refused or memory runs out for the data source,
// they are deleted here, so the caller must not use them after a null result.
DSDataSource* makeReadingDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base,
    DSDataSet& set)
{
    if (DSStoredDataScope::isActive())
        return MakeStoredDSDataSource(kind, parameters, base);
    if (kind != DSDataSourceBase::KindDataSource && kind != DSDataSourceBase::KindDrillDown) {
        delete parameters;
        return nullptr;
    }
    auto* made = new (std::nothrow) DSDataSource(kind, parameters, base);
    if (!made) {
        delete parameters;
        return nullptr;
    }
    // The definition and the report state are set before the reading is made, because the maker is
    // handed this data source and can ask it for both.
    made->setDefinition(set.getDefinitionInterface());
    made->setReportState(set.getReportState());
    if (installedReadingMaker) {
        try {
            made->setReading(installedReadingMaker(*made, set));
        } catch (const std::bad_alloc&) {
            delete made;
            return nullptr;
        }
    }
    return made;
}

} // namespace

// Transient memos, persistent memos and blobs count alike. A text field, a transient memo and a
// blob give 2, which createSavedRecords passes on in the layout of the saved records.
uint16_t DSReadingLayout::databaseMemoCount() const
{
    uint16_t count = 0;
    for (const DSReadingField& field : databaseFields) {
        if (field.valueType == DSValueType::TransientMemo || field.valueType == DSValueType::PersistentMemo
            || field.valueType == DSValueType::Blob)
            ++count;
    }
    return count;
}

// Marks the value as text, by which evaluatePrintTimeFormula knows to add a terminator when it
// turns the value into bytes.
DSRowValue DSRowValue::ofText(std::u16string value)
{
    DSRowValue made;
    made.isNull = false;
    made.isText = true;
    made.text = std::move(value);
    return made;
}

DSRowValue DSRowValue::ofBytes(std::vector<uint8_t> value)
{
    DSRowValue made;
    made.isNull = false;
    made.bytes = std::move(value);
    return made;
}

DSDataSourceTotallerMaker SetDSDataSourceTotallerMaker(DSDataSourceTotallerMaker maker)
{
    const DSDataSourceTotallerMaker previous = installedTotallerMaker;
    installedTotallerMaker = maker;
    return previous;
}

DSDataSourceTotallerMaker GetDSDataSourceTotallerMaker()
{
    return installedTotallerMaker;
}

// ---- construction ----

DSDataSource::DSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base)
    : DSDataSourceBase(kind, parameters, base), m_currentRecord(this), m_constantRecord(this)
{
    // The data source holds one reference to its own context and gives it back in the destructor.
    // Others may hold the context longer, which is why it is also told there that the data source
    // is gone.
    m_context = new DSDataContext(this);
    m_context->addReference();
}

DSDataSource::~DSDataSource()
{
    // Contexts still bound let go of their records and of this data source.
    releaseContextRecords();
    if (m_context) {
        m_context->releaseReference();
        m_context = nullptr;
    }
    // The loop runs over a copy, because a context that lets go of its data source can unregister
    // itself and so change m_contexts.
    const std::vector<DSDataContext*> bound = m_contexts;
    for (DSDataContext* context : bound)
        context->setDataSource(nullptr);
    // A query still open is ended here: first the rowset goes, then the query it came from is
    // closed.
    if (m_readingFromDatabase) {
        m_readingFromDatabase = 0;
        m_rowset.reset();
        if (m_reading)
            m_reading->closeQuery();
    }
    m_currentRecord.reset();
    // The indexes and the view read the saved records: they go first.
    dropBurstingIndexes();
    m_burstingSource.reset();
    m_dataView.reset();
    if (m_savedRecords) {
        m_savedRecords->release();
        m_savedRecords = nullptr;
    }
    releaseFormulaState();
    // Watchers clear their pointer on this hint, so they do not try to remove themselves from a
    // destroyed data source.
    notifyDependents(DestroyedHint, nullptr);
}

// Setting the same state again does nothing. A null state is kept by the base class but not passed
// to the reading, which goes on with the one it has.
void DSDataSource::setReportState(DSReportState* state)
{
    if (state == getReportState())
        return;
    DSDataSourceBase::setReportState(state);
    if (m_reading && state)
        m_reading->useReportState(*state);
}

void DSDataSource::setReading(std::unique_ptr<DSDataSourceReading> reading)
{
    m_reading = std::move(reading);
    // The formulas' variables keep their values with the data source, so
    // that they are saved with its data.
    if (m_reading)
        m_reading->useFormulaState(getWorkingFormulaState());
}

void DSDataSource::setTotaller(std::unique_ptr<DSDataSourceTotaller> totaller)
{
    m_totaller = std::move(totaller);
}

// An error in loading does not reach the caller: it is cleared, and what comes back is the access
// to the totaller created in its place. The result is null only when there is no totaller or it
// offers no access.
DSTotalsAccess* DSDataSource::getTotaller()
{
    // Totals loaded with the report are read on their first use.
    if (isTotallerOnDisk() && loadTotallerFromStream(getStatusSink()) != Status::Ok)
        (void)ClearCurrentError();
    return m_totaller ? m_totaller->getTotalsAccess() : nullptr;
}

uint32_t DSDataSource::buildCrossTabGrid(const RDReportObject* reportObject, CSObject*& grid,
    const DSDataContext& context)
{
    grid = nullptr;
    const uint32_t position = context.getRecordNumber();
    // Without a record position or a report object there is nothing to build; the caller gets Ok
    // and a null grid.
    if (position == DSContextRecord::NoIndex || !reportObject)
        return Status::Ok;
    DSTotalsAccess* totaller = getTotaller();
    uint16_t level = 0;
    // A cross-tab the totaller knows is answered from its totals at this position. The level found
    // is not used further; the search only tells whether the first pass totalled the object.
    if (totaller && totaller->findCrossTabLevel(reportObject, level))
        return getCrossTabGridAt(position, reportObject, grid);
    // The first pass did not total it: computed now for its printing.
    DSCrossTabPrinting printing;
    if (const uint32_t status = FindCrossTabPrinting(*this, *reportObject, position, printing))
        return status;
    return RouteSecondPassCrossTabGrid(*this, printing, grid);
}

// An empty path is given as null, so a caller has only one case to test for no base group.
const GroupPath* DSDataSource::getBaseGroupPath() const
{
    DSDataSourceParameters* parameters = getParameters();
    return parameters && parameters->getGroupPath().getCount() > 0 ? &parameters->getGroupPath() : nullptr;
}

// A context is listed once however often it registers, so a single unregisterContext is enough to
// remove it.
void DSDataSource::registerContext(DSDataContext* context)
{
    if (context && std::find(m_contexts.begin(), m_contexts.end(), context) == m_contexts.end())
        m_contexts.push_back(context);
}

void DSDataSource::unregisterContext(DSDataContext* context)
{
    const auto found = std::find(m_contexts.begin(), m_contexts.end(), context);
    if (found != m_contexts.end())
        m_contexts.erase(found);
}

void DSDataSource::releaseContextRecords()
{
    for (DSDataContext* context : m_contexts)
        context->releaseRecords();
}

RDFieldDefinition* DSDataSource::findUsedSpecialField(uint32_t kind) const
{
    DSSpecialFieldSlot slot;
    return findUsedSpecialField(kind, slot);
}

// The slot belongs to the caller and remembers the field manager and index of the last find. It is
// used again only while the manager is the same and the field at that index is still of the wanted
// kind.
RDFieldDefinition* DSDataSource::findUsedSpecialField(uint32_t kind, DSSpecialFieldSlot& slot) const
{
    DSReportDefinitionInterface* definition = getDefinition();
    DSFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    if (!fields) {
        slot = {};
        return nullptr;
    }
    // A report has one special field a kind, so the field of the kind still
    // at its slot is the one the scan finds; its use count is read anew.
    if (slot.fields == fields) {
        RDFieldDefinition* field = fields->getField(RDFieldDefinition::SpecialVarKind, slot.index);
        if (field && field->getSpecialVarKind() == kind)
            return field->getUseCount() > 0 ? field : nullptr;
    }
    // Emptied before the scan, so a kind that is not found leaves no old position behind.
    slot = {};
    const int32_t count = fields->getNFields(RDFieldDefinition::SpecialVarKind);
    for (int32_t i = 0; i < count; ++i) {
        RDFieldDefinition* field = fields->getField(RDFieldDefinition::SpecialVarKind, i);
        if (field && field->getSpecialVarKind() == kind) {
            // The slot is filled even for a field that is not in use. The next call then reads the
            // use count again without a scan, and finds the field as soon as it is used.
            slot = {fields, i};
            return field->getUseCount() > 0 ? field : nullptr;
        }
    }
    return nullptr;
}

std::vector<RDFieldDefinition*> DSDataSource::getPrintTimeFormulas() const
{
    std::vector<RDFieldDefinition*> formulas;
    DSReportState* state = getReportState();
    if (!state)
        return formulas;
    DSFormulaFieldOffsets& items = state->getPrintTimeFormulas();
    for (int32_t i = 0; i < items.getSize(); ++i) {
        if (DSFormulaFieldOffsetItem* item = items.item(i); item && item->getFieldDefinition())
            formulas.push_back(item->getFieldDefinition());
    }
    return formulas;
}

// Having no maker is not an error, so after Ok a caller still has to check that there is a
// totaller.
uint32_t DSDataSource::makeTotallerIfNone()
{
    if (m_totaller || !installedTotallerMaker)
        return Status::Ok;
    std::unique_ptr<DSDataSourceTotaller> made;
    if (const uint32_t status = installedTotallerMaker(*this, made))
        return ReportError(Codes::CreateTotallerFailed, status);
    m_totaller = std::move(made);
    return Status::Ok;
}

// Replaces the saved records with an empty set laid out as the reading needs it. The new set is
// made first: if that fails, the old records and the view on them stay as they were.
uint32_t DSDataSource::createSavedRecords()
{
    if (!m_reading)
        return ReportError(Status::NotSupported);
    DSTempStreamMgr* streams = m_reading->getTempStreamManager();
    if (!streams)
        return ReportError(Codes::CreateSavedRecordsFailed, ReportError(Status::NotSupported));
    const DSReadingLayout& layout = m_reading->getLayout();
    SRSavedRecordsLayout savedLayout;
    savedLayout.recordLength = layout.databaseRecordLength;
    savedLayout.formulaRecordLength = layout.formulaRecordLength;
    savedLayout.databaseMemoCount = layout.databaseMemoCount();
    SRSavedRecords* made = SRSavedRecords::create(savedLayout, streams);
    if (!made)
        return ReportError(Codes::CreateSavedRecordsFailed, ReportError(Status::MemoryFull));
    made->setInReadingOrder(true);
    // The view reads the old records, so it goes before they are released.
    dropDataView();
    if (m_savedRecords)
        m_savedRecords->release();
    m_savedRecords = made;
    startBurstingIndexes();
    return Status::Ok;
}

// Creates the records if a reading data source has none yet, and loads their data only when asked.
// If that load fails the result is null although the records object exists, so null does not mean
// that there are none.
SRSavedRecords* DSDataSource::getSavedRecords(bool load)
{
    if (!m_savedRecords && m_reading && readsRecords()) {
        if (createSavedRecords() != Status::Ok)
            return nullptr;
    }
    if (load && m_savedRecords && loadSavedData(nullptr) != Status::Ok)
        return nullptr;
    return m_savedRecords;
}

// Given on first request and kept from then on; 0 means that none has been given. The counter is
// atomic, so two data sources on different threads do not get the same id.
uint32_t DSDataSource::getUniqueId()
{
    if (m_uniqueId == 0)
        m_uniqueId = ++uniqueIdCounter;
    return m_uniqueId;
}

// Asks whether what is there can be used, the filter included, whether or not the first pass is
// finished. isComplete asks for the finished pass and leaves the filter out.
bool DSDataSource::areResultsValid() const
{
    return m_totallerValid && m_savedRecordsValid && m_sortValid && m_formulasValid && m_filterValid;
}

bool DSDataSource::isComplete() const
{
    return m_firstPassFinished && m_savedRecordsValid && m_totallerValid && m_formulasValid && m_sortValid;
}

bool DSDataSource::hasRecords(bool includeOld) const
{
    return m_savedRecordsValid != 0 || (includeOld && m_oldSavedData);
}

// The larger count is taken because either may lag behind the other: with 120 records saved and
// none read, as when only the saved count is set, the answer is 120.
uint32_t DSDataSource::getNumberOfRecords() const
{
    return m_recordsSaved > m_recordsRead ? m_recordsSaved : m_recordsRead;
}

int16_t DSDataSource::getLookAheadLevel() const
{
    return m_useLookAheadWithPlaceholders ? m_lookAheadLevelWithPlaceholders : m_lookAheadLevel;
}

// Both levels are kept, and the flag only chooses which of them getLookAheadLevel returns.
void DSDataSource::setLookAheadLevels(int16_t level, int16_t withPlaceholders, bool usePlaceholders)
{
    m_lookAheadLevel = level;
    m_lookAheadLevelWithPlaceholders = withPlaceholders;
    m_useLookAheadWithPlaceholders = usePlaceholders ? 1 : 0;
}

void DSDataSource::resetCounters()
{
    m_recordsRead = 0;
    m_recordsSelected = 0;
    m_recordsSaved = 0;
    m_inputPosition = 0;
    m_maximumRecordsExpected = 0;
    m_rejectedBeforeFirstSave = 0;
    m_endedByLimit = 0;
}

// ---- what the manager asks ----

bool DSDataSource::hasData(bool includePending) const
{
    if (m_savedRecordsValid)
        return true;
    // Records saved by a pass that is not yet valid count only for a caller that asks for pending
    // data.
    return includePending && m_recordsSaved > 0;
}

// Drops the data in either case; the argument only decides where reading stands afterwards. With
// true the end flag is cleared and records can be read again, with false it is set and the data
// source counts as being at its end.
void DSDataSource::invalidate(bool regenerate)
{
    discardReadRecords();
    // A data source to be read again starts from the first record; one that
    // is only forgotten stays at its end until a report change.
    m_endOfRecords = regenerate ? 0 : 1;
    setHaltRequested(false);
    setCancelledFlag(false);
    setIncomplete(false);
}

void DSDataSource::discardReadRecords()
{
    // Records read from the saved records go before them.
    releaseContextRecords();
    // Reading ends before the saved records are released below, since it is what fills them. Its
    // status is ignored because the data is dropped anyway.
    if (m_readingFromDatabase)
        (void)endReadingFromDatabase();
    deleteLastSavedRecords();
    if (m_savedRecords) {
        m_savedRecords->release();
        m_savedRecords = nullptr;
    }
    // The totaller object itself stays for the next pass and only gives up what it has gathered.
    if (m_totaller)
        m_totaller->discardWorkingState();
    m_savedRecordsValid = 0;
    m_totallerValid = 0;
    m_sortValid = 0;
    m_formulasValid = 0;
    m_firstPassFinished = 0;
    m_changesHandled = 0;
    resetCounters();
    m_currentRecord.reset();
    clearTriggeredAlerts();
}

// Records are dropped without being asked for again; false does nothing and does not bring back
// what was dropped.
void DSDataSource::setDropRecords(bool drop)
{
    if (drop)
        invalidate(false);
}

uint32_t DSDataSource::checkForChanges(bool changed)
{
    if (changed)
        invalidate(true);
    return Status::Ok;
}

// No group values are known here, so the level is ignored and the value is set to its default
// state.
uint32_t DSDataSource::getLinkValue(uint16_t level, DSLinkGroupValue& value)
{
    (void)level;
    value = DSLinkGroupValue();
    return Status::Ok;
}

uint32_t DSDataSource::store(CSRecordArchive& archive)
{
    return storeSavedData(archive);
}

// Looks at the next record to tell the two forms apart. The current form is loaded whole; of the
// older one only the parameters are used, and the stream names are passed over so that the archive
// stands behind the record.
uint32_t DSDataSource::loadFromArchive(CSRecordArchive& archive, DSDataSet& set, uint16_t value)
{
    // Set before any body record is loaded, because the streams that record names, such as the
    // totaller's, are opened through this manager.
    if (DSReportDefinitionInterface* interface = set.getDefinitionInterface())
        setPermanentStreams(interface->getPmtStreamMgr());
    bool bodyNext = false;
    if (const uint32_t status = archive.peekRecordTag(DSDataSourceRecords::BodyTag, bodyNext))
        return status;
    if (bodyNext)
        return loadSavedDataRecords(archive, value);
    // The older form: the parameters and a streams record, whose saved data
    // belongs to a stored data source; a reading one reads its records anew.
    bool parametersNext = false;
    if (const uint32_t status = archive.peekRecordTag(DSDataSourceParameters::RecordTag, parametersNext))
        return status;
    if (parametersNext) {
        // Refused rather than skipped, as the record would otherwise be read without anything to
        // hold its values.
        if (!getParameters())
            return ReportError(Status::NotSupported);
        if (const uint32_t status = getParameters()->loadRecord(archive))
            return status;
    }
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(DSStoredDataSource::StreamsRecordTag, version,
            DSEngineDataSourceManager::SetEndRecordTag, length))
        return status;
    return archive.skipRestOfRecord();
}

// ---- DSRecordDataSource ----

uint8_t* DSDataSource::lendBuffer(uint32_t size)
{
    // A request for 0 bytes gets a buffer of 1, so that null can only mean that memory ran out.
    const uint32_t bytes = size ? size : 1;
    // Only a spare of exactly the wanted size is used. A spare of 64 bytes does not serve a
    // request for 60, which keeps the size noted with each buffer true.
    for (size_t i = 0; i < m_spareBuffers.size(); ++i) {
        if (m_spareBuffers[i].mapped().size != bytes)
            continue;
        // The whole map node is moved, with its key and its buffer, so the address stays the key
        // under which takeBackBuffer finds it.
        LentBuffers::node_type spare = std::move(m_spareBuffers[i]);
        m_spareBuffers.erase(m_spareBuffers.begin() + static_cast<std::ptrdiff_t>(i));
        uint8_t* lent = spare.mapped().bytes.get();
        // A spare still holds the values of its last record, so it is cleared to match a new
        // buffer, which starts as zeros.
        std::memset(lent, 0, bytes);
        m_lentBuffers.insert(std::move(spare));
        return lent;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]());
    if (!buffer)
        return nullptr;
    // The address is noted before ownership moves into the map, after which the local pointer is
    // empty.
    uint8_t* lent = buffer.get();
    try {
        m_lentBuffers.emplace(lent, LentBuffer{std::move(buffer), bytes});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return lent;
}

// Saves the way through the pool when the record still has a buffer of the right size. The buffer
// is looked up among those lent by this data source, so one from elsewhere is not cleared or
// handed out.
uint8_t* DSDataSource::lendBufferAgain(DSRecurringRecord& record, uint32_t size)
{
    if (uint8_t* kept = record.takeKeptBuffer(this, size)) {
        const auto lent = m_lentBuffers.find(kept);
        if (lent != m_lentBuffers.end() && lent->second.size == (size ? size : 1)) {
            std::memset(kept, 0, lent->second.size);
            return kept;
        }
        // Not one of ours at that size: given back as the record would.
        takeBackBuffer(kept);
    }
    return lendBuffer(size);
}

// Null or an address that was not lent here gives an empty node and changes nothing, so giving a
// buffer back twice does no harm. A buffer that is not kept as a spare is freed when the node goes
// out of scope.
void DSDataSource::takeBackBuffer(uint8_t* buffer)
{
    LentBuffers::node_type node = m_lentBuffers.extract(buffer);
    // A few spares cover the row and formula buffers of the records in
    // use; any more are freed.
    constexpr size_t MaxSpareBuffers = 8;
    if (node.empty() || m_spareBuffers.size() >= MaxSpareBuffers)
        return;
    // If the list cannot grow, the buffer is freed instead of kept, and the caller, who is only
    // giving it back, sees no error.
    try {
        m_spareBuffers.push_back(std::move(node));
    } catch (const std::bad_alloc&) {
    }
}

void DSDataSource::releaseRowBuffer(uint8_t* buffer)
{
    takeBackBuffer(buffer);
}

void DSDataSource::releaseFormulaBuffer(uint8_t* buffer)
{
    takeBackBuffer(buffer);
}

// Whatever parts are asked for, the record is read once by its row tag; the separate wishes matter
// only when none is set.
uint32_t DSDataSource::fillRecord(DSRecord& record, bool wantRow, bool wantFormulas, bool wantMemos)
{
    if (!wantRow && !wantFormulas && !wantMemos)
        return Status::Ok;
    auto* recurring = dynamic_cast<DSRecurringRecord*>(&record);
    if (!recurring)
        return ReportError(Status::NotSupported);
    // Either buffer shows that the record has been read already, so it is left as it is.
    if (record.getRowBuffer() || record.getFormulaBuffer())
        return Status::Ok;
    const uint32_t tag = record.getRowTag();
    return readSavedRecord(tag, *recurring);
}

uint32_t DSDataSource::getFieldOffsetItem(RDFieldDefinition* field, DSFieldOffsetItem*& item)
{
    item = nullptr;
    DSReportState* state = getReportState();
    if (!state)
        return ReportError(Status::NotSupported);
    item = state->findPlacedItem(field);
    return Status::Ok;
}

// 0 stands for having no report state.
uint64_t DSDataSource::getPlacementStamp()
{
    const DSReportState* state = getReportState();
    return state ? state->getPlacementStamp() : 0;
}

const DSRecordLayout* DSDataSource::getRecordLayout()
{
    DSReportState* state = getReportState();
    return state ? state->getRecordLayout() : nullptr;
}

// Puts the summaries of the record's groups at this level into the record. A record without a
// position, or past the end, belongs to no group and is left alone with Ok.
uint32_t DSDataSource::fillPrintTimeValues(DSRecurringRecord& record, uint16_t groupLevel)
{
    const auto* positioned = dynamic_cast<const DSContextRecord*>(&record);
    if (!positioned || positioned->isPastEnd() || positioned->getIndex() == DSContextRecord::NoIndex)
        return Status::Ok;
    // Totals loaded with the report are read on their first use.
    if (isTotallerOnDisk()) {
        if (const uint32_t status = loadTotallerFromStream(getStatusSink()))
            return status;
    }
    if (!m_totaller)
        return Status::Ok;
    // The totaller finds the summaries by the record's index and calls back for each one; the
    // record then stores the value itself.
    return m_totaller->putGroupSummaries(groupLevel, positioned->getIndex(),
        [&record](RDFieldDefinition* summary, const void* bytes) { return record.setPrintValue(summary, bytes, nullptr); });
}

// True only for a formula field with no dependency flag set, whose value comes out the same
// wherever it is printed. Null and other kinds of field give false.
bool DSDataSource::isIndependentOfPrintState(RDFieldDefinition* formula)
{
    // The others (variables, the records around) are evaluated with their
    // sections.
    return formula && formula->isFormulaField() && !FormulaDependencyFlags::of(formula).any();
}

// The value points into m_printTimeValue, which the next successful evaluation overwrites, so a
// caller must use or copy it before then. A null result gives Ok with a null pointer.
uint32_t DSDataSource::evaluatePrintTimeFormula(RDFieldDefinition* formula, DSRecurringRecord& record,
    const void*& value)
{
    value = nullptr;
    if (!formula || !m_reading)
        return ReportError(Status::NotSupported);
    DSRowValue result;
    if (const uint32_t status = m_reading->evaluatePrintTimeFormula(*formula, record, result))
        return status;
    if (result.isNull)
        return Status::Ok;
    try {
        if (result.isText) {
            // The text and its terminator, in UTF-16, as record slots hold it.
            const auto* text = reinterpret_cast<const uint8_t*>(result.text.c_str());
            // The length counts the terminator and is in bytes: the text "ab" takes (2 + 1) * 2 =
            // 6 bytes.
            m_printTimeValue.assign(text, text + (result.text.size() + 1) * sizeof(char16_t));
        } else {
            m_printTimeValue = std::move(result.bytes);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    value = m_printTimeValue.data();
    return Status::Ok;
}

int32_t DSDataSource::getConstantItemCount(bool formulas)
{
    (void)formulas;
    // There are no constant items here, which agrees with getConstantItem giving null for every
    // index.
    return 0;
}

DSFieldOffsetItem* DSDataSource::getConstantItem(bool formulas, int32_t index)
{
    (void)formulas;
    (void)index;
    return nullptr;
}

// ---- FormulaDataSource ----

uint32_t DSDataSource::getPreviousFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    (void)field;
    values = nullptr;
    // Values of the records around the current one are not offered here, and neither are lists of
    // values. These methods clear the result and report NotSupported; only getFieldValue answers.
    return ReportError(Status::NotSupported);
}

uint32_t DSDataSource::getPreviousFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    (void)field;
    value = nullptr;
    return ReportError(Status::NotSupported);
}

uint32_t DSDataSource::getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    (void)field;
    values = nullptr;
    return ReportError(Status::NotSupported);
}

// The value belongs to the data source and lives in m_lastEvalValue until the next call, which
// drops it even if that call fails.
uint32_t DSDataSource::getFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    value = nullptr;
    m_lastEvalValue.reset();
    DSFieldDataValue* dataValue = nullptr;
    if (const uint32_t status = m_currentRecord.getFieldValue(field, dataValue))
        return status;
    // A field without a value is not an error: the caller gets Ok and null.
    if (!dataValue)
        return Status::Ok;
    if (const uint32_t status = MakeEvalValue(*dataValue, m_lastEvalValue))
        return status;
    value = m_lastEvalValue.get();
    return Status::Ok;
}

uint32_t DSDataSource::getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& values)
{
    (void)field;
    values = nullptr;
    return ReportError(Status::NotSupported);
}

uint32_t DSDataSource::getNextFieldValue(RDFieldDefinition* field, FLEvalValue*& value)
{
    (void)field;
    value = nullptr;
    return ReportError(Status::NotSupported);
}

// Row tags count from 0.
bool DSDataSource::isOnFirstRecord()
{
    return m_currentRecord.getRowTag() == 0;
}

// More records may follow until the end was reached, so the flag is asked first. With 5 records
// saved, the one with tag 4 is the last, since 4 + 1 >= 5; with none saved there is no last
// record.
bool DSDataSource::isOnLastRecord()
{
    return m_endOfRecords && m_recordsSaved > 0 && m_currentRecord.getRowTag() + 1 >= m_recordsSaved;
}

uint32_t DSDataSource::getDrillDownGroupLevel(uint16_t& level)
{
    level = getLevel();
    return Status::Ok;
}

// ---- the watcher and the makers ----

DSDataSourceWatcher::DSDataSourceWatcher(DSDataSourceBase* dataSource)
    : m_armed(dataSource ? 1 : 0), m_dataSource(dataSource)
{
    if (m_dataSource)
        m_dataSource->addDependent(this);
}

// The pointer is null if the data source went first, and then there is nothing to remove.
DSDataSourceWatcher::~DSDataSourceWatcher()
{
    if (m_dataSource)
        m_dataSource->removeDependent(this);
}

// Only the hint from the watched data source itself counts. m_armed is left as it is, so a null
// pointer with m_armed set shows that there was a data source and it is gone.
void DSDataSourceWatcher::update(CSObject* sender, int32_t hint, void*)
{
    if (hint == DSDataSourceBase::DestroyedHint && m_dataSource && sender == m_dataSource)
        m_dataSource = nullptr;
}

DSDataSourceMaker SetDSDataSourceMaker(DSDataSourceMaker maker)
{
    const DSDataSourceMaker previous = installedDataSourceMaker;
    installedDataSourceMaker = maker;
    return previous;
}

// Passes the parameters on to whichever maker is in use. Both makers shown here delete them when
// they refuse the kind or cannot allocate the data source.
DSDataSource* MakeDSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base,
    DSDataSet& set)
{
    if (installedDataSourceMaker)
        return installedDataSourceMaker(kind, parameters, base, set);
    return MakeStoredDSDataSource(kind, parameters, base);
}

// Makes a data source that only keeps what a report file saved. It accepts the same two kinds as
// the reading maker, so changing makers does not change which kinds can be made.
DSDataSource* MakeStoredDSDataSource(uint16_t kind, DSDataSourceParameters* parameters, DSDataSource* base)
{
    if (kind != DSDataSourceBase::KindDataSource && kind != DSDataSourceBase::KindDrillDown) {
        delete parameters;
        return nullptr;
    }
    auto* made = new (std::nothrow) DSStoredDataSource(kind, parameters, base);
    if (!made)
        delete parameters;
    return made;
}

// While an object of this type lives, makeReadingDataSource makes stored data sources on this
// thread. The destructor takes back one level, so an inner scope that ends does not end the outer
// one.
DSStoredDataScope::DSStoredDataScope()
{
    ++storedDataScopes;
}

DSStoredDataScope::~DSStoredDataScope()
{
    --storedDataScopes;
}

bool DSStoredDataScope::isActive()
{
    return storedDataScopes > 0;
}

void InstallReadingDataSources(DSDataSourceReadingMaker readingMaker)
{
    // Set before the data source maker below, so that by the time data sources are made through
    // that one, each can get its reading.
    installedReadingMaker = readingMaker;
    (void)SetDSDataSourceMaker(&makeReadingDataSource);
    (void)SetDSLegacyDataSourceReader(&LoadDataSourceFromOldArchive);
}
