/*
 * Presents one group of a master data source as a run of records numbered from 0, reading them
 * through the master. The group is either set from outside or looked up from the drill-down
 * parameters when first needed. Reading shifts record numbers into the master's range and back,
 * while state queries and commands mostly go straight to the master. When stored, the source
 * writes its own parameters and the master's; a load reads both and then asks the manager for the
 * master matching them, so the parameters must be in place before the master is sought.
 */
#include "data/sources/subreports/DSDrillDownDataSource.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/records/DSRecurringRecord.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/source/DSDataSourceArchiveRecords.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"

#include <limits>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(DSDrillDownDataSource, DSDataSourceBase)

DSDrillDownDataSource::DSDrillDownDataSource() : DSDataSourceBase(KindDrillDown, nullptr, nullptr) {}

// With no master the source stays without document and definition as well; the parameters are
// handed to the base either way.
DSDrillDownDataSource::DSDrillDownDataSource(DSDataSource* master, DSDataSourceParameters* parameters)
    : DSDataSourceBase(KindDrillDown, parameters, nullptr)
{
    if (!master)
        return;
    setDocument(master->getDocument());
    setDefinition(master->getDefinition());
    setMasterDataSource(master);
}

// Dependents are told here, while the base part of the object still stands.
DSDrillDownDataSource::~DSDrillDownDataSource()
{
    notifyDependents(DestroyedHint, nullptr);
}

// Null both when there is no master and when the master is of another class, so callers test the
// result.
DSDataSource* DSDrillDownDataSource::getMasterSource() const
{
    return dynamic_cast<DSDataSource*>(getMaster());
}

// Looks the group up once and remembers the outcome, although the method is const. Parameters
// without a group path are remembered as "no group"; a missing master or a failed range query is
// not, so the next call tries again.
const DSDrillDownGroup* DSDrillDownDataSource::knownGroup() const
{
    if (m_group || m_lookedUp)
        return m_group;
    DSDataSource* master = getMasterSource();
    const DSDataSourceParameters* parameters = getParameters();
    const DSDrillDownParameters* drillDown = parameters ? parameters->getDrillDownParameters() : nullptr;
    if (!drillDown || drillDown->getGroupPath().getCount() == 0) {
        m_lookedUp = 1;
        return nullptr;
    }
    if (!master)
        return nullptr;
    DSDrillDownGroup group;
    group.path = drillDown->getGroupPath();
    group.level = group.path.getCount();
    if (master->getGroupRecordRange(group.path, group.firstRecord, group.recordCount) != Status::Ok) {
        // Without the group the window shows nothing until the master can
        // answer.
        ClearCurrentError();
        return nullptr;
    }
    m_lookedUp = 1;
    // The pointer refers to this object's own copy, so a range later written into that copy is
    // seen by everyone reading through the pointer.
    m_ownGroup = group;
    m_group = &m_ownGroup;
    return m_group;
}

// Copies the group, so the caller's may go afterwards. The pointer being set is enough to keep
// knownGroup from looking up another.
void DSDrillDownDataSource::setDrillDownGroup(const DSDrillDownGroup& group)
{
    m_ownGroup = group;
    m_group = &m_ownGroup;
}

// Asks the master again where the group lies, for use after its records have moved. Both numbers
// go through locals, so a failed query leaves the old range whole. With no group known yet nothing
// is done, since the first lookup will fetch a current range.
uint32_t DSDrillDownDataSource::updateDrillDownRange()
{
    DSDataSource* master = getMasterSource();
    if (!master || !m_group)
        return Status::Ok;
    uint32_t first = 0;
    uint32_t count = 0;
    if (const uint32_t status = master->getGroupRecordRange(m_ownGroup.path, first, count))
        return status;
    m_ownGroup.firstRecord = first;
    m_ownGroup.recordCount = count;
    return Status::Ok;
}

// Numbers are relative to the group on both sides of the call. For a group of 20 records starting
// at the master's 100, record 5 is asked for as 105, with the limit 119 forward or 99 backward; if
// the master answers with 107, the caller gets 7. At the end `recordNumber` is left as it came.
uint32_t DSDrillDownDataSource::readRecord(uint32_t& recordNumber, DSRecurringRecord& record, bool& pastEnd,
    CSStatusSink* sink, bool applyGroupSelection, bool forward)
{
    pastEnd = false;
    const DSDrillDownGroup* group = getDrillDownGroup();
    DSDataSource* master = getMasterSource();
    if (!group || !master)
        return ReportError(Status::NotSupported);
    const uint32_t first = group->firstRecord;
    // Must come before `last` is worked out: with a count of 0 and a first record of 0 the
    // subtraction would wrap.
    if (group->recordCount == 0 || recordNumber >= group->recordCount) {
        pastEnd = true;
        return Status::Ok;
    }
    const uint32_t last = first + group->recordCount - 1;
    const uint32_t asked = first + recordNumber;
    // Passed by reference, since the master may settle on another record than the one asked for.
    uint32_t read = asked;
    // Backward, the master stops at the group's first record.
    const uint32_t limit = forward ? last : (first == 0 ? 0 : first - 1);
    if (const uint32_t status = master->readRecord(read, record, pastEnd, sink, applyGroupSelection, limit, forward))
        return status;
    // The backward limit lies one before the group unless the group starts at 0, so the master's
    // answer can fall outside the range and is treated as the end.
    if (pastEnd || read < first || read > last) {
        pastEnd = true;
        return Status::Ok;
    }
    recordNumber = read - first;
    // The start is judged by the number asked for, the end by the one read. If 100 is asked for
    // and the master moves on to 102, that record still opens the group; 119 closes it. Records in
    // between get level 0 for both.
    record.setGroupStartLevel(asked == first ? group->level : 0);
    record.setGroupEndLevel(read >= last ? group->level : 0);
    return Status::Ok;
}

// Goes through knownGroup, so asking for the count may cause the first lookup. An unknown group
// counts as 0 records.
uint32_t DSDrillDownDataSource::getNumberOfSavedRecords() const
{
    const DSDrillDownGroup* group = knownGroup();
    return group ? group->recordCount : 0;
}

// The larger of the master's count and the group's: 500 and 20 give 500. The answer is therefore
// not limited to the group; getNumberOfSavedRecords gives that.
uint32_t DSDrillDownDataSource::getNumberOfRecords() const
{
    const DSDataSource* master = getMasterSource();
    const uint32_t masters = master ? master->getNumberOfRecords() : 0;
    const uint32_t own = getNumberOfSavedRecords();
    return own > masters ? own : masters;
}

bool DSDrillDownDataSource::hasData(bool includePending) const
{
    const DSDataSource* master = getMasterSource();
    return master && master->hasData(includePending);
}

bool DSDrillDownDataSource::isReadComplete() const
{
    const DSDataSource* master = getMasterSource();
    return master && master->isReadComplete();
}

// Without a master there is nothing to start, which is answered as success.
uint32_t DSDrillDownDataSource::startBackgroundProcessing()
{
    DSDataSource* master = getMasterSource();
    return master ? master->startBackgroundProcessing(nullptr, 0, false) : Status::Ok;
}

bool DSDrillDownDataSource::wasEndedByLimit() const
{
    const DSDataSource* master = getMasterSource();
    return master && master->wasEndedByLimit();
}

// Reaches the master as a whole, not just the records of this group.
void DSDrillDownDataSource::invalidate(bool regenerate)
{
    if (DSDataSource* master = getMasterSource())
        master->invalidate(regenerate);
}

void DSDrillDownDataSource::setDropTotals(bool drop)
{
    if (DSDataSource* master = getMasterSource())
        master->setDropTotals(drop);
}

void DSDrillDownDataSource::setDropRecords(bool drop)
{
    if (DSDataSource* master = getMasterSource())
        master->setDropRecords(drop);
}

uint32_t DSDrillDownDataSource::checkForChanges(bool changed)
{
    DSDataSource* master = getMasterSource();
    return master ? master->checkForChanges(changed) : Status::Ok;
}

// The value is reset when there is no master, so that the Ok status does not come with a value
// left from an earlier call.
uint32_t DSDrillDownDataSource::getLinkValue(uint16_t level, DSLinkGroupValue& value)
{
    DSDataSource* master = getMasterSource();
    if (!master) {
        value = DSLinkGroupValue();
        return Status::Ok;
    }
    return master->getLinkValue(level, value);
}

bool DSDrillDownDataSource::pollForCancel(bool force)
{
    return DSDataSourceBase::pollForCancel(force);
}

void DSDrillDownDataSource::setCancelled(bool value, bool children)
{
    setCancelledFlag(value);
    if (DSDataSource* master = getMasterSource())
        master->setCancelled(value, children);
    DSDataSourceBase::setCancelled(value, children);
}

// Writes the kind record, the body record with the base part and the counted values, two sets of
// parameters and an empty end record. loadRecords relies on this order, so a change here needs the
// same change there. The first failure is returned and leaves the archive partly written.
uint32_t DSDrillDownDataSource::store(CSRecordArchive& archive)
{
    DSDataSourceParameters* parameters = getParameters();
    if (const uint32_t status = writeKindRecord(archive, KindDrillDown, parameters ? 1 : 0))
        return status;
    // Tested before the body is begun, as the count is cut to 16 bits when written.
    if (m_storedValues.size() > MostStoredValues)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = archive.beginRecord(BodyTag, BodyVersion, 4))
        return status;
    if (const uint32_t status = DSDataSourceRecords::storeBase(archive, m_savedBase))
        return status;
    if (const uint32_t status = archive.writeWord(static_cast<uint16_t>(m_storedValues.size())))
        return status;
    for (const uint32_t value : m_storedValues) {
        if (const uint32_t status = archive.writeDword(value))
            return status;
    }
    if (const uint32_t status = archive.endRecord())
        return status;
    // The reader reads two parameters objects: its own, then the master's.
    DSDataSource* master = getMasterSource();
    // One empty set serves for whichever of the two is missing, and is written twice when both
    // are. It is made under the same conditions under which it is used below, so `none` is not
    // null there.
    std::unique_ptr<DSDataSourceParameters> none;
    if (!parameters || !master || !master->getParameters()) {
        // An empty set of the same document, which a load can read back.
        RDReportDocument* document = parameters ? parameters->getDocument() : getDocument();
        none.reset(new (std::nothrow) DSDataSourceParameters(document, nullptr));
        if (!none)
            return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = (parameters ? parameters : none.get())->store(archive))
        return status;
    DSDataSourceParameters* masters = master ? master->getParameters() : nullptr;
    if (const uint32_t status = (masters ? masters : none.get())->store(archive))
        return status;
    if (const uint32_t status = archive.beginRecord(EndTag, EndVersion, 0))
        return status;
    return archive.endRecord();
}

// Reads what store wrote after the kind record. Everything of this object goes into locals first
// and is taken over only after the end record has been read, so a failed load leaves the object as
// it was; `masters` may already be filled by then.
uint32_t DSDrillDownDataSource::loadRecords(CSRecordArchive& archive, DSDataSourceParameters& masters)
{
    uint16_t version = BodyVersion;
    uint32_t length = 0;
    if (const uint32_t status = archive.findRecord(BodyTag, version, EndTag, length))
        return status;
    DSDataSourceBaseRecord base;
    if (const uint32_t status = DSDataSourceRecords::loadBase(archive, base))
        return status;
    uint16_t count = 0;
    if (const uint32_t status = archive.readWord(count))
        return status;
    // Compares the count with the bytes really left before any memory is taken for it: 3 values
    // need 12 bytes.
    if (static_cast<uint64_t>(count) * 4 > archive.bytesLeftInRecord())
        return ReportError(Status::InvalidTlvRecord);
    std::vector<uint32_t> values;
    try {
        values.resize(count);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    for (uint32_t& stored : values) {
        if (const uint32_t status = archive.readDword(stored))
            return status;
    }
    // Passes over whatever follows the values in the body, so that the parameters are read from
    // the right place.
    if (const uint32_t status = archive.skipRestOfRecord())
        return status;
    auto own = std::unique_ptr<DSDataSourceParameters>(new (std::nothrow) DSDataSourceParameters());
    if (!own)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = own->loadRecord(archive))
        return status;
    if (const uint32_t status = masters.loadRecord(archive))
        return status;
    version = EndVersion;
    if (const uint32_t status = archive.findRecord(EndTag, version, EndTag, length))
        return status;
    if (const uint32_t status = archive.skipRestOfRecord())
        return status;
    m_storedValues = std::move(values);
    m_savedBase = std::move(base);
    // Ownership passes to the base. The group found under the former parameters is then forgotten,
    // so that knownGroup looks it up from the new ones.
    replaceParameters(own.release());
    m_group = nullptr;
    m_lookedUp = 0;
    return Status::Ok;
}

uint32_t DSDrillDownDataSource::loadFromArchive(CSRecordArchive& archive, DSDataSet& set, uint16_t value)
{
    (void)set;
    (void)value;
    // Serves only as the key for finding the master and is freed on return.
    auto masters = std::unique_ptr<DSDataSourceParameters>(new (std::nothrow) DSDataSourceParameters());
    if (!masters)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = loadRecords(archive, *masters))
        return status;
    return takeMasterOf(*masters);
}

// Finds the live source matching the parameters and takes its document and definition, as the
// constructor does. If there is no manager or no match, nothing is changed and the load fails, so
// the master must already be known to the manager.
uint32_t DSDrillDownDataSource::takeMasterOf(const DSDataSourceParameters& masters)
{
    DSEngineDataSourceManager* manager = getManager();
    DSDataSource* master = manager ? manager->findReadingDataSource(masters) : nullptr;
    if (!master)
        return ReportError(Status::NotSupported);
    setDocument(master->getDocument());
    setDefinition(master->getDefinition());
    setMasterDataSource(master);
    return Status::Ok;
}

// Reads the older archive form. Unlike loadRecords, it fills the parameters this source already
// has, so they must have been given beforehand.
uint32_t DSDrillDownDataSource::Load(CSArchive& archive)
{
    auto masters
        = std::unique_ptr<DSDataSourceParameters>(new (std::nothrow) DSDataSourceParameters(getDocument(), nullptr));
    if (!masters)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = loadOldForm(archive, *masters))
        return status;
    return takeMasterOf(*masters);
}

// Reads the base part, a version, a presence flag and, when that is set, a kind and the master's
// parameters. The own parameters are filled in place, so a failure part way can leave them
// changed.
uint32_t DSDrillDownDataSource::loadOldForm(CSArchive& archive, DSDataSourceParameters& masters)
{
    DSDataSourceParameters* own = getParameters();
    if (!own)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = LoadOldDataSourceBasePart(archive, *own))
        return ReportError(OldLoadFailed, status);
    uint16_t version = 0;
    if (const uint32_t status = archive.readWordSafe(version))
        return ReportError(OldLoadFailed, status);
    // Only an exact match is read; an older or newer number is refused before anything after it is
    // touched.
    if (version != OldArchiveVersion)
        return ReportError(Status::BadVersion);
    // The master's parameters, when stored; none are those of the report
    // without values.
    int16_t present = 0;
    if (const uint32_t status = archive.readShortSafe(present))
        return ReportError(OldLoadFailed, status);
    if (present != 0) {
        uint16_t kind = 0;
        if (const uint32_t status = archive.readWordSafe(kind))
            return ReportError(OldLoadFailed, status);
        // The inner report names the bad record, and its status is passed on as the cause of the
        // failed load.
        if (kind != 1)
            return ReportError(OldLoadFailed, ReportError(Status::InvalidTlvRecord));
        if (const uint32_t status = masters.loadLegacy(archive))
            return ReportError(OldLoadFailed, status);
    }
    // The own parameters have changed, so a group looked up earlier no longer counts.
    m_group = nullptr;
    m_lookedUp = 0;
    return Status::Ok;
}
