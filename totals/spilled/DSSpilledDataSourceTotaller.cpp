/*
 * Totals a data source's records into a spilled image instead of a group tree, and answers group
 * questions from that image. A new totaller starts with a first pass that accumulateRecord feeds;
 * finishPass turns the pass into the image, while load fills the image straight from a saved
 * stream. The image's readers do nothing or refuse while there is no image. Group starts are noted
 * separately as records are fed, so they can be asked for during the pass. The installed maker
 * chooses between this totaller and the in-memory one.
 */
#include "totals/spilled/DSSpilledDataSourceTotaller.h"

#include "data/records/DSRecurringRecord.h"
#include "data/records/GroupNameText.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/ProductSettings.h"
#include "platform/registry/Registry.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/document/RDReportDocument.h"
#include "totals/tree/DSSecondPassTotallers.h"
#include "totals/spilled/DSSpilledFirstPass.h"
#include "totals/spilled/DSSpilledTotalsAccess.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfo.h"

#include <cstdint>
#include <new>

namespace {

constexpr const char16_t* SpillingValueName = u"SpillTotals";

// Pages read totals from the in-memory tree: the report view does not
// offer spilled totals of its own accord.
constexpr bool ViewAllowsSpilling = false;

// The in-memory totaller is built first in either case, because its tree is what decides whether
// to spill. If it says so, that totaller is dropped on return and a spilled one takes its place;
// without a tree the in-memory one is handed out.
uint32_t makeTotaller(DSDataSource& dataSource, std::unique_ptr<DSDataSourceTotaller>& made)
{
    made.reset();
    DSTotallerInfo* info = nullptr;
    if (const uint32_t status = GetDataSourceTotallerInfo(dataSource, info))
        return status;
    std::unique_ptr<DSDataSourceTotaller> inMemory;
    if (const uint32_t status = DSDataSourceTotallerAdapter::create(info, !dataSource.isTwoPassesNeeded(), inMemory))
        return status;
    auto& adapter = static_cast<DSDataSourceTotallerAdapter&>(*inMemory);
    adapter.setDataSource(&dataSource);
    const DSTotaller* tree = adapter.getTotaller();
    if (!tree || !tree->mustSpillTotaller(ViewAllowsSpilling)) {
        made = std::move(inMemory);
        return Status::Ok;
    }
    return DSSpilledDataSourceTotaller::create(info, &dataSource, made);
}

// Any failure to read the saved image is damage, but for a lack of memory
// and an older image whose expander is not installed: the user is told
// that the saved totals are damaged.
uint32_t asDamage(uint32_t status)
{
    // The root cause is looked at as well as the status, since a lack of memory may lie beneath a
    // status that another layer reported on top of it.
    const uint32_t root = GetRootCauseCode(GetCurrentError());
    if (status == Status::MemoryFull || root == Status::MemoryFull || root == Status::NotImplemented)
        return status;
    return ReportError(DSTotallerStatus::SavedTotalsDamaged, status);
}

// Saved totals come back as the spilled kind whatever the spilling setting says; the in-memory
// tree is not consulted here.
uint32_t loadTotaller(DSDataSource& dataSource, CSFileBase& stream, uint32_t start, uint32_t length, bool oldForm,
    std::unique_ptr<DSDataSourceTotaller>& made)
{
    made.reset();
    DSTotallerInfo* info = nullptr;
    if (const uint32_t status = GetDataSourceTotallerInfo(dataSource, info))
        return status;
    return DSSpilledDataSourceTotaller::load(info, &dataSource, stream, start, length, oldForm, made);
}

} // namespace

// Takes a reference on the info, which the destructor gives back; the data source is held as a
// plain pointer and must outlive the totaller.
DSSpilledDataSourceTotaller::DSSpilledDataSourceTotaller(DSTotallerInfo* info, DSDataSource* dataSource)
    : m_info(info), m_dataSource(dataSource)
{
    if (m_info)
        m_info->addRef();
}

DSSpilledDataSourceTotaller::~DSSpilledDataSourceTotaller()
{
    // The access object is built over the image and so goes before it. The info is released last
    // because the pass and the image were made from it.
    m_pass.reset();
    m_access.reset();
    m_spilled.reset();
    if (m_info)
        m_info->release();
}

// Gives the image a way to name a group from one of its records. Without a data source or an info
// the reader comes back with no groupName set.
DSTotallerRecordReader DSSpilledDataSourceTotaller::recordReader() const
{
    DSTotallerRecordReader reader;
    DSDataSource* dataSource = m_dataSource;
    const DSTotallerInfo* info = m_info;
    if (!dataSource || !info)
        return reader;
    // Captures the two plain pointers and not the totaller, and takes no reference on the info, so
    // a copy of the reader must not be used after either is gone.
    reader.groupName = [dataSource, info](uint16_t level, uint32_t number, CString& name) -> uint32_t {
        name.Empty();
        const DSGroupSubtotalInfo* group = info->getGroupSubtotalInfo(level);
        if (!group)
            return ReportError(Status::NotSupported);
        DSRecurringRecord record(dataSource);
        // The read gets a copy of the number, so that where it landed can be compared with what
        // was asked. Asked for record 7 and landing on 8, it refuses rather than name the group
        // after the wrong record.
        uint32_t at = number;
        bool pastEnd = true;
        if (const uint32_t status = dataSource->readRecord(at, record, pastEnd, nullptr, false, UINT32_MAX, true))
            return status;
        if (pastEnd || at != number)
            return ReportError(Status::NotSupported);
        return GroupNameText(record, group->getGroupOptions(), nullptr, name);
    };
    return reader;
}

// Drops the pass, the image and the noted group starts before making a new pass, so nothing from
// an earlier run mixes with the records fed next.
uint32_t DSSpilledDataSourceTotaller::startPass()
{
    m_pass.reset();
    m_access.reset();
    m_spilled.reset();
    m_groupStarts.clear();
    if (const uint32_t status = DSSpilledFirstPass::create(m_info, m_pass))
        return status;
    m_pass->setRecordReader(recordReader());
    return Status::Ok;
}

uint32_t DSSpilledDataSourceTotaller::create(DSTotallerInfo* info, DSDataSource* dataSource,
    std::unique_ptr<DSDataSourceTotaller>& made)
{
    made.reset();
    if (!info)
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSSpilledDataSourceTotaller> totaller(new (std::nothrow)
            DSSpilledDataSourceTotaller(info, dataSource));
    if (!totaller)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = totaller->startPass())
        return status;
    // Set only on this path, so the statistics can tell totals made while reading records from
    // loaded ones.
    totaller->m_builtWhileReading = true;
    made = std::move(totaller);
    return Status::Ok;
}

uint32_t DSSpilledDataSourceTotaller::load(DSTotallerInfo* info, DSDataSource* dataSource, CSFileBase& stream,
    uint32_t start, uint32_t length, bool oldForm, std::unique_ptr<DSDataSourceTotaller>& made)
{
    made.reset();
    if (!info)
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSSpilledDataSourceTotaller> totaller(new (std::nothrow)
            DSSpilledDataSourceTotaller(info, dataSource));
    if (!totaller)
        return ReportError(Status::MemoryFull);
    // Loaded saved records bound the record numbers the groups may name.
    const uint32_t records = dataSource && dataSource->areSavedRecordsValid() ? dataSource->getRecordsSaved()
                                                                              : DSSpilledImageFormat::None;
    // The older form is read without start and length, which matter only to the current form.
    const uint32_t status = oldForm
        ? DSSpilledTotaller::loadImploded(stream, info, MaxImageBytes, totaller->m_spilled, records)
        : DSSpilledTotaller::load(stream, start, length, info, DSSpilledImageCipher{}, MaxImageBytes,
              totaller->m_spilled, records);
    // Only a failure to read the image is turned into damage; a failed hand-over below keeps its
    // own status.
    if (status != Status::Ok)
        return asDamage(status);
    totaller->m_spilled->setRecordReader(totaller->recordReader());
    if (const uint32_t handed = totaller->handOverToDocument())
        return handed;
    made = std::move(totaller);
    return Status::Ok;
}

// Offers the image to the document's cross-tab grid manager as a plain pointer, ownership staying
// with m_spilled. Having no document, no manager or no image is not an error, as there is nothing
// to hand over.
uint32_t DSSpilledDataSourceTotaller::handOverToDocument()
{
    RDReportDocument* document = m_dataSource ? m_dataSource->getDocument() : nullptr;
    DSDataSourceManager* dataSources = document ? document->getDataSourceManager() : nullptr;
    if (!dataSources || !m_spilled)
        return Status::Ok;
    return HandOverSecondPassTotaller(dataSources->getCrossTabGridManager(), m_info, m_spilled.get());
}

uint32_t DSSpilledDataSourceTotaller::accumulateRecord(DSRecord& record)
{
    DSTotaller* partner = m_pass ? m_pass->getPartner() : nullptr;
    if (!partner)
        return ReportError(Status::NotSupported);
    // The partner's state has to be noted before the record changes it; noteFed then looks at it
    // again afterwards. A record that fails to accumulate is not noted as fed.
    m_groupStarts.noteBefore(*partner);
    if (const uint32_t status = m_pass->accumulateRecord(record))
        return status;
    return m_groupStarts.noteFed(*partner);
}

// A second call without a new pass gives NotSupported, because success lets go of the pass. The
// group starts are left alone and can still be asked for afterwards. When finishing fails the pass
// is kept.
uint32_t DSSpilledDataSourceTotaller::finishPass(CSStatusSink* sink)
{
    (void)sink;
    if (!m_pass)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = m_pass->finishPass(m_spilled))
        return status;
    m_pass.reset();
    m_spilled->setRecordReader(recordReader());
    return handOverToDocument();
}

// Starts over with an empty pass, which also drops a finished or loaded image. There is no status
// to return, so a failed start's error is cleared here; accumulateRecord and finishPass check for
// the pass themselves.
void DSSpilledDataSourceTotaller::discardWorkingState()
{
    if (startPass() != Status::Ok)
        (void)ClearCurrentError();
}

bool DSSpilledDataSourceTotaller::isGroupComplete(uint16_t level, uint32_t position)
{
    return m_groupStarts.isGroupComplete(level, position);
}

uint16_t DSSpilledDataSourceTotaller::getGroupStartLevel(uint32_t position)
{
    return m_groupStarts.getGroupStartLevel(position);
}

// False until there is an image, since an order by summaries is known only once the groups are
// totalled.
bool DSSpilledDataSourceTotaller::reordersRecords()
{
    return m_spilled && m_info && m_info->sortsGroupsBySummaries();
}

// Maps an output position to the record printed there and the level of the group that begins with
// it, 0 when none does. With 10 records, position 10 gives kept false and status Ok. The base
// class answers when the groups are not sorted by summaries.
uint32_t DSSpilledDataSourceTotaller::locateOutputRecord(uint32_t position, uint32_t& number, uint16_t& startLevel,
    bool& kept)
{
    if (!reordersRecords())
        return DSDataSourceTotaller::locateOutputRecord(position, number, startLevel, kept);
    number = position;
    startLevel = 0;
    kept = position < m_spilled->getRecordCount();
    if (!kept)
        return Status::Ok;
    if (const uint32_t status = m_spilled->locateRecord(position, number))
        return status;
    // The outermost group whose first record it is.
    for (uint16_t level = 1; level < m_spilled->getLevelCount(); ++level) {
        // Levels are tried from the outside in and the first match ends the search, as inner
        // groups may begin at the same record. If the level 1 group starts at 3 and the level 2
        // group at 5, position 5 gives 2, while position 3 gives 1 whatever starts below it.
        std::unique_ptr<DSSpilledTotallerNode> node;
        if (const uint32_t status = m_spilled->getNodeForRecord(level, position, node))
            return status;
        if (node && node->getFirstPosition() == position) {
            startLevel = level;
            break;
        }
    }
    return Status::Ok;
}

uint16_t DSSpilledDataSourceTotaller::getGroupLevelCount()
{
    return m_groupStarts.getGroupLevelCount();
}

std::vector<uint32_t> DSSpilledDataSourceTotaller::getGroupStarts(uint16_t level)
{
    return m_groupStarts.getGroupStarts(level);
}

// Needs a finished or loaded image; during a pass it gives NotSupported with start and length 0.
// The cipher is default-made just as in load, and the two must stay alike for the image to read
// back.
uint32_t DSSpilledDataSourceTotaller::storeSaved(CSFileBase& target, uint32_t& start, uint32_t& length)
{
    start = 0;
    length = 0;
    if (!m_spilled)
        return ReportError(Status::NotSupported);
    return m_spilled->store(target, DSSpilledImageCipher{}, start, length);
}

// While there is no image the counts and bytes keep their initial values; only the flag is filled
// in.
DSGroupTreeStatistics DSSpilledDataSourceTotaller::getGroupTreeStatistics() const
{
    DSGroupTreeStatistics statistics;
    if (m_spilled) {
        m_spilled->getGroupAndSummaryCounts(statistics.nodes, statistics.summaryValues);
        statistics.bytes = m_spilled->getSpillStreamLength();
    }
    statistics.builtWhileReading = m_builtWhileReading;
    return statistics;
}

// Made on first use and owned here, so the pointer is good only until a new pass starts or the
// totaller goes. Null means either no image or no memory; in the latter case the next call tries
// again.
DSTotalsAccess* DSSpilledDataSourceTotaller::getTotalsAccess()
{
    if (!m_spilled)
        return nullptr;
    if (!m_access)
        m_access.reset(new (std::nothrow) DSSpilledTotalsAccess(*m_spilled));
    return m_access.get();
}

// Hands the results of the group holding the position to the writer, from a union copied out of
// the image for this call alone. A missing image, writer, group or union writes nothing and still
// gives Ok, so the status does not tell whether anything was written.
uint32_t DSSpilledDataSourceTotaller::putGroupSummaries(uint16_t level, uint32_t position,
    const SummaryWriter& write)
{
    if (!m_spilled || !write)
        return Status::Ok;
    std::unique_ptr<DSSpilledTotallerNode> node;
    if (const uint32_t status = m_spilled->getNodeForRecord(level, position, node))
        return status;
    std::unique_ptr<DSSummaryUnion> summaries;
    if (!node)
        return Status::Ok;
    if (const uint32_t status = node->copySummaryUnion(summaries))
        return status;
    return summaries ? summaries->putResults(write) : Status::Ok;
}

// Reads the machine-wide setting: 1 spills always, 2 never. Any other number, a missing key or
// value, or one of the wrong type leaves the choice at whenAllowed.
DSTotaller::Spilling GetSpillingSetting()
{
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return DSTotaller::Spilling::whenAllowed;
    DWORD stored = 0;
    DWORD type = 0;
    DWORD size = sizeof(stored);
    const LONG result = RegQueryValueExW(handle, SpillingValueName, nullptr, &type, reinterpret_cast<BYTE*>(&stored),
        &size);
    RegCloseKey(handle);
    // The size alone would not do: the string "1" with its terminator also takes 4 bytes, and only
    // the type test keeps its characters from being read as a number.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(stored))
        return DSTotaller::Spilling::whenAllowed;
    return stored == 1 ? DSTotaller::Spilling::always
        : stored == 2  ? DSTotaller::Spilling::never
                       : DSTotaller::Spilling::whenAllowed;
}

// Puts the maker and the loader in place together, so that new and saved totals both go through
// this code. The previous ones are not kept, so nothing here can restore them.
void InstallSpilledDataSourceTotaller()
{
    (void)SetDSDataSourceTotallerMaker(&makeTotaller);
    (void)SetDSDataSourceTotallerLoader(&loadTotaller);
    InstallSpilledTotallerSavedForm();
}
