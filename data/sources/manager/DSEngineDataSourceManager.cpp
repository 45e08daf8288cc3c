/*
 * Keeps the data sources of one document and finds or makes the one that serves given parameters.
 * A lookup walks the node trees by group path; on a miss data sources are made level by level,
 * reading ones where a level range begins and windows onto them elsewhere. The owning list, the
 * node trees and the data sets refer to the same objects and must change together, which is why
 * additions and deletions each run through one method. The change check can delete the very data
 * source it was asked about, so it watches it and makes it anew. The main report's manager reaches
 * those of its subreports through the document.
 */
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/RDInvalidateDataSourcesData.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/values/DSValueTextServices.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/DSDataSourceArchive.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/views/VSViewStateController.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>

namespace {

constexpr int32_t secondsPerDay = 86400;

// Reads the legacy data source of one old-layout stream; none installed:
// the old layout's data sources cannot be read and the report opens
// without them.
DSLegacyDataSourceReader installedLegacyReader = nullptr;

std::unique_ptr<DSDataSourceManager> makeEngineManager(RDReportDocument* document)
{
    return std::make_unique<DSEngineDataSourceManager>(document);
}

// Used for hours, minutes and seconds, so the value is below 100; 7 becomes 07.
CString twoDigits(int32_t value)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(value));
    return CString::FromUtf8(digits);
}

// `parameters` with its group path cut to `level` items; none at level 0
// (the report itself). None when memory runs out.
DSDataSourceParameters* reducedParameters(const DSDataSourceParameters& parameters, uint16_t level)
{
    // The caller owns the copy. The parameters passed in are never changed, so one request can be
    // cut again for each level.
    DSDataSourceParameters* copy = DSDataSourceParameters::makeCopy(parameters);
    if (!copy)
        return nullptr;
    // A path of 7, 3, 1 cut to level 2 keeps 7, 3. At level 0 the drill-down goes altogether,
    // which leaves parameters that describe the whole report.
    if (level == 0) {
        copy->setDrillDownParameters(nullptr);
    } else if (const DSDrillDownParameters* drillDown = copy->getDrillDownParameters()) {
        // The set takes its group path from the drill-down it is given.
        auto* cut = new (std::nothrow) DSDrillDownParameters(*drillDown);
        if (!cut) {
            delete copy;
            return nullptr;
        }
        GroupPath path = cut->getGroupPath();
        path.setCount(level);
        cut->setGroupPath(path);
        copy->setDrillDownParameters(cut);
    }
    return copy;
}

// None counts as having no values, so callers may pass what getParameters gives without a test.
bool hasParameterValues(const DSDataSourceParameters* parameters)
{
    return parameters && parameters->getNumberOfParameters(true, false) > 0;
}

// The data source whose records a drill-down made under `source` shows: a
// window's master, else the data source `source` reads through. None when
// that does not read records of its own.
DSDataSource* readingMasterOf(DSDataSourceBase* source)
{
    if (!source)
        return nullptr;
    if (const auto* window = dynamic_cast<const DSDrillDownDataSource*>(source))
        return window->getMasterSource();
    return dynamic_cast<DSDataSource*>(source->getBaseDataSource());
}

// A window onto `master`'s group that `parameters` (taken) name; none
// when memory runs out or there are no parameters.
DSDataSourceBase* makeDrillDown(DSDataSource* master, DSDataSourceParameters* parameters)
{
    // None arrives when the copy of the parameters could not be made, so callers need to test only
    // the result of this call. The parameters are deleted here if the window cannot be made; the
    // caller has nothing to free in either case.
    if (!parameters)
        return nullptr;
    auto* made = new (std::nothrow) DSDrillDownDataSource(master, parameters);
    if (!made)
        delete parameters;
    return made;
}

} // namespace

// Returns the reader installed before, so that a caller can put it back.
DSLegacyDataSourceReader SetDSLegacyDataSourceReader(DSLegacyDataSourceReader reader)
{
    const DSLegacyDataSourceReader previous = installedLegacyReader;
    installedLegacyReader = reader;
    return previous;
}

DSLegacyDataSourceReader GetDSLegacyDataSourceReader()
{
    return installedLegacyReader;
}

DSDataSourceManager::Maker InstallDSEngineDataSourceManager()
{
    // The manager's stream keeps each data set's state with it.
    (void)SetDSReportStateRecords(ReportStateRecordsOfTheState());
    return DSDataSourceManager::setMaker(&makeEngineManager);
}

DSEngineDataSourceManager::DSEngineDataSourceManager(RDReportDocument* document) : DSDataSourceManager(document) {}

DSEngineDataSourceManager::~DSEngineDataSourceManager()
{
    // Fetched before the loop because each data source must be forgotten by the view states before
    // it is deleted.
    VSViewStateController* states = viewStates();
    for (DSDataSourceBase* dataSource : m_dataSources) {
        if (states)
            states->forgetDataSource(dataSource);
        // Without a manager the data source has no way back into this object while it is
        // destroyed, so the list stays unchanged under the loop.
        dataSource->setManager(nullptr);
        delete dataSource;
    }
    m_dataSources.clear();
    // The nodes go after the data sources they watch and before the sets that watch them. A root
    // that ends tells its set, which must therefore still exist.
    m_roots.clear();
    m_forcedNodes.clear();
    m_dataSets.clear();
    m_streamsList.removeAll();
    releaseRootStorage();
}

// ---- the document ----

RDReportDefinition* DSEngineDataSourceManager::definition() const
{
    return getDocument() ? getDocument()->getReportDefinition() : nullptr;
}

uint16_t DSEngineDataSourceManager::groupCount() const
{
    const RDReportDefinition* report = definition();
    return report ? static_cast<uint16_t>(report->getNGroups()) : 0;
}

// A manager without a document counts as that of a main report, although it then has no
// subreports.
bool DSEngineDataSourceManager::isMainReport() const
{
    return !getDocument() || getDocument()->isTopLevel();
}

// A subreport's manager answers 0. This is what ends the methods that call themselves on the
// subreports after one step down.
int32_t DSEngineDataSourceManager::subreportCount() const
{
    return isMainReport() && getDocument() ? getDocument()->getSubDocumentCount() : 0;
}

// Needs a document. Callers take the index from below subreportCount, which is 0 without one. None
// when the subreport is absent or its manager is of another class.
DSEngineDataSourceManager* DSEngineDataSourceManager::subreportManager(int32_t index) const
{
    RDReportDocument* subreport = getDocument()->getSubDocument(index);
    return subreport ? dynamic_cast<DSEngineDataSourceManager*>(subreport->getDataSourceManager()) : nullptr;
}

void DSEngineDataSourceManager::fireDocumentChange(int32_t hint, CSChangeData* record)
{
    if (getDocument())
        getDocument()->fireChange(nullptr, hint, record);
}

// The manager's own storage goes before the document's. No reference is added for the caller.
IStorage* DSEngineDataSourceManager::getStorage() const
{
    if (m_storage)
        return m_storage;
    return getDocument() ? getDocument()->getRootStorage() : nullptr;
}

void DSEngineDataSourceManager::setRootStorage(IStorage* storage)
{
    // The new reference is taken before the old one is released. In the other order, setting the
    // same storage again could release its last reference and then keep a dead pointer.
    if (storage)
        storage->AddRef();
    releaseRootStorage();
    m_storage = storage;
}

void DSEngineDataSourceManager::releaseRootStorage()
{
    if (m_storage) {
        m_storage->Release();
        m_storage = nullptr;
    }
}

// ---- sets, nodes and data sources ----

DSDataSource* DSEngineDataSourceManager::getReadingDataSource(int32_t index) const
{
    return dynamic_cast<DSDataSource*>(getDataSource(index));
}

uint32_t DSEngineDataSourceManager::getDataSourceAt(int32_t index, DSDataSourceBase*& dataSource)
{
    // Entries of the stream list are turned into data sources only when one is first asked for. A
    // failed load is not reported; it shows as an index without a data source.
    if (m_streamsList.getCount() > 0 && m_dataSources.empty())
        (void)loadDataSourcesFromStreamList();
    // An index out of range leaves `dataSource` as the caller set it and still answers Ok, so the
    // caller must start with none and test the result.
    if (index >= 0 && index < getDataSourceCount())
        dataSource = m_dataSources[static_cast<size_t>(index)];
    return Status::Ok;
}

// Both ends must match: a set of levels 0 to 4 is not used for the range 0 to 2. The set stays
// owned by the manager.
uint32_t DSEngineDataSourceManager::findOrCreateDataSet(uint16_t first, uint16_t last, DSDataSet*& set)
{
    set = nullptr;
    for (const auto& held : m_dataSets) {
        if (held->getFirstLevel() == first && held->getLastLevel() == last) {
            set = held.get();
            return Status::Ok;
        }
    }
    // The kind depends on the list being empty, so after the sets were cleared the next one made
    // is of the first kind again.
    std::unique_ptr<DSDataSet> made(new (std::nothrow) DSDataSet(first, last, definition(),
        m_dataSets.empty() ? DSDataSet::FirstSetKind : DSDataSet::FurtherSetKind));
    if (!made)
        return ReportError(Status::MemoryFull);
    try {
        m_dataSets.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    set = m_dataSets.back().get();
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::findDataSetForDataSource(const DSDataSourceBase& dataSource, DSDataSet*& set)
{
    return findDataSetForLevel(dataSource.getLevel(), set);
}

uint32_t DSEngineDataSourceManager::findDataSetForLevel(uint16_t pathLength, DSDataSet*& set)
{
    set = nullptr;
    // Until an analysis has split the levels, one range over the whole report is assumed.
    if (m_dataSetRanges.getSize() == 0 && !m_dataSetRanges.setSingleRange(groupCount()))
        return ReportError(Status::MemoryFull);
    // A data source with n group values shows what lies below them, so it belongs to level n + 1.
    // With the ranges 0 to 2 and 3 to 4, a path of length 1 falls in the first set and one of
    // length 2 already in the second. The sum is made in 32 bits, so the longest path cannot wrap
    // to 0.
    const uint32_t level = static_cast<uint32_t>(pathLength) + 1;
    for (int32_t i = 0; i < m_dataSetRanges.getSize(); ++i) {
        const uint16_t first = m_dataSetRanges.getFirstLevel(i);
        const uint16_t last = m_dataSetRanges.getLastLevel(i);
        if (level >= first && level <= last)
            return findOrCreateDataSet(first, last, set);
    }
    return ReportError(Status::NotSupported);
}

uint32_t DSEngineDataSourceManager::resetDataSets()
{
    m_dataSets.clear();
    if (!m_dataSetRanges.setSingleRange(groupCount()))
        return ReportError(Status::MemoryFull);
    DSDataSet* set = nullptr;
    // The level after the last group is the detail level: a report with three groups gets one set
    // for levels 0 to 4.
    if (const uint32_t status = findOrCreateDataSet(0, static_cast<uint16_t>(groupCount() + 1), set))
        return status;
    if (set->prepare() != 0)
        return ReportError(Status::MemoryFull);
    // The nodes of data sources still held join the one set.
    for (DSDataSourceBase* dataSource : m_dataSources) {
        for (const auto& root : m_roots) {
            DSDataNode* node = root->findNodeOf(dataSource);
            if (node && !set->addRootNode(node))
                return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Data sources, ranges and sets are changed in that order. If the old ranges are 0 to 2 and 3 to 4
// and the new ones 0 to 2, 3 to 3 and 4 to 4, the first range is the same and data sources with
// two or more group values are deleted.
uint32_t DSEngineDataSourceManager::applyDataSetRanges(const DSGroupLevelRanges& ranges)
{
    // The first range that differs: data sources from its level on read
    // in another set now.
    int32_t same = 0;
    while (same < ranges.getSize() && same < m_dataSetRanges.getSize()
        && ranges.getFirstLevel(same) == m_dataSetRanges.getFirstLevel(same)
        && ranges.getLastLevel(same) == m_dataSetRanges.getLastLevel(same))
        ++same;
    // Equal ranges leave the sets and their check marks untouched.
    if (same == ranges.getSize() && same == m_dataSetRanges.getSize())
        return Status::Ok;
    // When the old ranges are only the beginning of the new ones, or there were none, the start is
    // 0 and all data sources go.
    const uint16_t start = same < m_dataSetRanges.getSize() ? m_dataSetRanges.getFirstLevel(same) : 0;
    deleteDataSourcesFromLevel(start);
    m_dataSetRanges = ranges;
    // A copy of another size than its source is how a lack of memory in the assignment is noticed.
    if (m_dataSetRanges.getSize() != ranges.getSize())
        return ReportError(Status::MemoryFull);
    std::vector<std::unique_ptr<DSDataSet>> kept;
    for (auto& set : m_dataSets) {
        bool listed = false;
        for (int32_t i = 0; i < ranges.getSize(); ++i)
            listed = listed
                || (ranges.getFirstLevel(i) == set->getFirstLevel() && ranges.getLastLevel(i) == set->getLastLevel());
        // A set whose two ends are still listed is kept with its report state. The others end with
        // the old vector.
        if (listed)
            kept.push_back(std::move(set));
    }
    m_dataSets = std::move(kept);
    markAllDataSetsForCheck();
    return Status::Ok;
}

void DSEngineDataSourceManager::markAllDataSetsForCheck()
{
    // The grouping is to be analysed again as well, since the sets depend on the ranges that the
    // analysis yields.
    m_analysisNeeded = 1;
    for (const auto& set : m_dataSets) {
        set->setNeedsCheck(true);
        set->setPrepared(false);
    }
}

DSDataNode* DSEngineDataSourceManager::findDataNode(const DSDataSourceParameters& parameters, bool allowPartial) const
{
    // The flag reaches the comparison of the roots only for parameters with triggered alerts and
    // without a drill-down. The partial walk down the path below depends on `allowPartial` alone.
    const bool partial =
        allowPartial && parameters.hasTriggeredAlerts() && parameters.getDrillDownParameters() == nullptr;
    DSDataNode* node = nullptr;
    for (const auto& root : m_roots) {
        const DSDataSourceBase* dataSource = root->getDataSource();
        if (dataSource && dataSource->getParameters()
            && parameters.isEqualTo(dataSource->getParameters(), true, partial)) {
            node = root.get();
            break;
        }
    }
    if (!node)
        return nullptr;
    // A partial answer is the deepest node on the path that still holds a
    // data source.
    DSDataNode* deepestHeld = node;
    const GroupPath& path = parameters.getGroupPath();
    // Path entries count from 1, and entry 1 selects a child of the root. For the path 7, 3 with
    // only node 7 present, a partial search answers node 7, or the root if node 7 holds no data
    // source, and a full search answers none.
    for (uint16_t item = 1; item <= path.getCount(); ++item) {
        DSDataNode* child = node->findChild(path.getEntry(item));
        if (!child)
            return allowPartial ? deepestHeld : nullptr;
        node = child;
        if (node->getDataSource())
            deepestHeld = node;
    }
    // A node at the full path is returned even when it holds no data source, so callers test that
    // themselves.
    return node;
}

DSDataSourceBase* DSEngineDataSourceManager::findDataSource(const DSDataSourceParameters& parameters) const
{
    const DSDataNode* node = findDataNode(parameters, false);
    return node ? node->getDataSource() : nullptr;
}

DSDataSource* DSEngineDataSourceManager::findReadingDataSource(const DSDataSourceParameters& parameters) const
{
    return dynamic_cast<DSDataSource*>(findDataSource(parameters));
}

DSDataSourceBase* DSEngineDataSourceManager::findDataSourceForObject(const DSDataSourceParameters& parameters) const
{
    // Drill-downs without group values hang in no tree; their nodes are kept apart as forced ones.
    // They are therefore found by comparing parameters along the list.
    if (parameters.getDrillDownParameters() && parameters.getGroupPath().getCount() == 0) {
        for (DSDataSourceBase* dataSource : m_dataSources) {
            const DSDataSourceParameters* held = dataSource->getParameters();
            if (held && held->getDrillDownParameters() && held->isEqual(&parameters))
                return dataSource;
        }
        return nullptr;
    }
    return findDataSource(parameters);
}

uint32_t DSEngineDataSourceManager::getOrCreateDataSource(const DSDataSourceParameters& parameters,
    DSDataSource*& dataSource)
{
    dataSource = nullptr;
    DSDataSourceBase* found = nullptr;
    if (const uint32_t status = getOrCreateDataSource(parameters, found))
        return status;
    // A window may be found or made for the parameters. It then stays in the manager, but this
    // form answers NotSupported because it does not read records.
    dataSource = dynamic_cast<DSDataSource*>(found);
    return dataSource ? Status::Ok : ReportError(Status::NotSupported);
}

uint32_t DSEngineDataSourceManager::getOrCreateDataSource(const DSDataSourceParameters& parameters,
    DSDataSourceBase*& dataSource)
{
    dataSource = findDataSourceForObject(parameters);
    if (dataSource)
        return Status::Ok;
    DSDataNode* node = nullptr;
    if (const uint32_t status = createNewDataSource(parameters, node))
        return status;
    // An Ok from the creation does not prove that there is a node: if the path was already there
    // down to its last level, no level was left to make.
    if (!node || !node->getDataSource())
        return ReportError(Status::MemoryFull);
    dataSource = node->getDataSource();
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::createNewDataSource(const DSDataSourceParameters& parameters, DSDataNode*& node)
{
    DiagnosticLogger trace;
    trace.start(u"createNewDataSource", 0);
    node = nullptr;
    const GroupPath& path = parameters.getGroupPath();
    const uint16_t length = path.getCount();
    // A drill-down without group values gets a window onto the data source that the partial search
    // leads to. It skips the level loop, which would have no group to cut the path to.
    if (parameters.getDrillDownParameters() && length == 0) {
        const DSDataNode* partial = findDataNode(parameters, true);
        DSDataSource* master = partial ? readingMasterOf(partial->getDataSource()) : nullptr;
        if (!master)
            return ReportError(CreateDataSourceFailed, Status::NotSupported);
        DSDataSourceBase* made = makeDrillDown(master, DSDataSourceParameters::makeCopy(parameters));
        if (!made)
            return ReportError(CreateDataSourceFailed, Status::MemoryFull);
        // addDataSource takes the object over only on success, so after a failure it is still this
        // method's to delete.
        if (const uint32_t status = addDataSource(made, node, true)) {
            delete made;
            return status;
        }
        return Status::Ok;
    }

    if (m_dataSetRanges.getSize() == 0 && !m_dataSetRanges.setSingleRange(groupCount()))
        return ReportError(CreateDataSourceFailed, Status::MemoryFull);
    bool inRange = false;
    // The level of the new data source is one more than its path length. With the single range 0
    // to 4, a path of three values is accepted and one of four is refused, as nothing lies below
    // the details.
    for (int32_t i = 0; i < m_dataSetRanges.getSize() && !inRange; ++i)
        inRange = length + 1u >= m_dataSetRanges.getFirstLevel(i) && length + 1u <= m_dataSetRanges.getLastLevel(i);
    if (!inRange)
        return ReportError(CreateDataSourceFailed, LevelOutsideRanges);

    // Only the missing lower part is made. For the path 7, 3, 1 with a node for 7 at level 1, the
    // start is 2 and levels 2 and 3 follow; without a match the start is 0.
    DSDataNode* existing = findDataNode(parameters, true);
    uint16_t start = existing ? static_cast<uint16_t>(existing->getLevel() + 1) : 0;
    // Parameters with values and no drill-down start at the root again, so no data source found by
    // the partial search serves as their base.
    if (hasParameterValues(&parameters) && !parameters.getDrillDownParameters())
        start = 0;
    DSDataSourceBase* base = start > 0 && existing ? existing->getDataSource() : nullptr;
    // A base that has parameter values but none active is passed over in favour of the data source
    // it reads through.
    if (base && hasParameterValues(base->getParameters()) && !base->hasActiveParameters())
        base = base->getBaseDataSource();

    // The counter is wider than the path length. A 16-bit one could never exceed a length of
    // 65535, and the loop would not end.
    for (uint32_t level = start; level <= length; ++level) {
        const auto here = static_cast<uint16_t>(level);
        // The level below depends on its base's records, so a base that has not finished reading
        // is started before anything is made on it.
        if (base && !base->isReadComplete()) {
            if (const uint32_t status = base->startBackgroundProcessing())
                return ReportError(CreateDataSourceFailed, status);
        }
        // A level that ends a range is where the next range's own reading begins. With the ranges
        // 0 to 2 and 3 to 4, levels 0 and 2 get reading data sources, while levels 1 and 3 get
        // windows onto them.
        bool boundary = here == 0;
        for (int32_t i = 0; i < m_dataSetRanges.getSize() && !boundary; ++i)
            boundary = m_dataSetRanges.getLastLevel(i) == here;
        // Owned by this loop until it is passed to the object being made, hence the deletes on the
        // early returns.
        DSDataSourceParameters* reduced = reducedParameters(parameters, here);
        if (!reduced)
            return ReportError(CreateDataSourceFailed, Status::MemoryFull);
        DSDataSourceBase* made = nullptr;
        if (boundary) {
            DSDataSet* set = nullptr;
            if (const uint32_t status = findDataSetForLevel(here, set)) {
                delete reduced;
                return ReportError(CreateDataSourceFailed, status);
            }
            // The set needs its view of the report and its report state before a data source is
            // made in it.
            if (const uint32_t status = set->prepare()) {
                delete reduced;
                return ReportError(CreateDataSourceFailed, status);
            }
            made = MakeDSDataSource(DSDataSource::KindDataSource, reduced, nullptr, *set);
        } else {
            // The window shows a group of the records its master saved.
            DSDataSource* master = readingMasterOf(base);
            // Without a master, or with one that saved no records, a window would have nothing to
            // show, so the creation ends here.
            if (!master || master->getNumberOfSavedRecords() == 0) {
                delete reduced;
                return ReportError(DrillDownWithoutSavedRecords);
            }
            made = makeDrillDown(master, reduced);
        }
        if (!made)
            return ReportError(CreateDataSourceFailed, Status::MemoryFull);
        DSDataNode* madeNode = nullptr;
        // Only the level that failed is deleted. Levels made earlier in the loop stay in the
        // manager, and a later request can start from them.
        if (const uint32_t status = addDataSource(made, madeNode, false)) {
            delete made;
            return ReportError(CreateDataSourceFailed, status);
        }
        node = madeNode;
        base = made;
    }
    return Status::Ok;
}

// Puts a data source into a node, a set and the list, or into none of them. On failure it still
// belongs to the caller; on success the manager owns it.
uint32_t DSEngineDataSourceManager::addDataSource(DSDataSourceBase* dataSource, DSDataNode*& node, bool forceRoot)
{
    node = nullptr;
    const DSDataSourceParameters* parameters = dataSource->getParameters();
    const uint16_t length = dataSource->getLevel();
    if (parameters && parameters->getDrillDownParameters() && length == 0)
        forceRoot = true;
    DSDataSet* set = nullptr;
    if (const uint32_t status = findDataSetForDataSource(*dataSource, set))
        return status;
    try {
        if (length == 0 && !forceRoot) {
            m_roots.push_back(std::make_unique<DSRootDataNode>(dataSource, 0, 0, set));
            node = m_roots.back().get();
        } else {
            auto made = std::make_unique<DSDataNode>(dataSource, parameters->getGroupPath().getEntry(length), length);
            if (forceRoot) {
                m_forcedNodes.push_back(std::move(made));
                node = m_forcedNodes.back().get();
            } else {
                // The partial search may stop higher up, and a node may hang only directly under
                // the level above. A path of three values needs a parent at level 2; with just the
                // root present the data source is refused.
                DSDataNode* parent = findDataNode(*parameters, true);
                if (!parent || parent->getLevel() + 1u != length)
                    return ReportError(Status::NotSupported);
                node = parent->addChild(std::move(made));
                // Thrown so that a failed insertion takes the same way out as a failed allocation,
                // with the cleanup below.
                if (!node)
                    throw std::bad_alloc();
            }
        }
        if (!set->addRootNode(node))
            throw std::bad_alloc();
        m_dataSources.push_back(dataSource);
    } catch (const std::bad_alloc&) {
        // Undoes whichever of the steps were done. It finds the nodes by their data source, so it
        // does not matter how far the insertion came.
        detachNodesOf(dataSource);
        node = nullptr;
        return ReportError(Status::MemoryFull);
    }
    // Set only after the node, the set and the list have all taken it, so a failed insertion hands
    // it back without a manager.
    dataSource->setManager(this);
    dataSource->addAttachment();
    return Status::Ok;
}

void DSEngineDataSourceManager::detachNodesOf(const DSDataSourceBase* dataSource)
{
    // The sets go first because they keep plain pointers to nodes that are deleted further down.
    for (const auto& set : m_dataSets)
        set->removeNodeOf(dataSource);
    for (const auto& root : m_roots)
        root->forgetDataSource(dataSource);
    // Nodes left without a data source and without children go.
    std::function<void(DSDataNode&)> prune = [&prune](DSDataNode& node) {
        // Runs backwards because removing a child moves the later ones. Each child is pruned
        // before it is tested, so a chain of empty nodes collapses from the bottom in one pass. An
        // empty node with children stays, as it still links the path to them.
        for (int32_t i = node.getChildCount() - 1; i >= 0; --i) {
            DSDataNode* child = node.getChild(i);
            prune(*child);
            if (!child->getDataSource() && child->getChildCount() == 0)
                node.removeChild(child);
        }
    };
    for (const auto& root : m_roots)
        prune(*root);
    m_roots.erase(std::remove_if(m_roots.begin(), m_roots.end(),
                      [](const std::unique_ptr<DSDataNode>& root) {
                          // The same rule for the roots: one without a data source stays as long
                          // as something hangs below it.
                          return !root->getDataSource() && root->getChildCount() == 0;
                      }),
        m_roots.end());
    m_forcedNodes.erase(std::remove_if(m_forcedNodes.begin(), m_forcedNodes.end(),
                            [dataSource](const std::unique_ptr<DSDataNode>& forced) {
                                // Forced nodes are made without children and hang under no parent,
                                // so they are dropped directly by their data source.
                                return forced->getDataSource() == dataSource;
                            }),
        m_forcedNodes.end());
}

void DSEngineDataSourceManager::deleteDataSourceAt(size_t index)
{
    DSDataSourceBase* dataSource = m_dataSources[index];
    // Taken out of the list before anything else, so that the nested deletions below cannot meet
    // it again. The object itself is deleted last, after its dependents.
    m_dataSources.erase(m_dataSources.begin() + static_cast<std::ptrdiff_t>(index));
    detachNodesOf(dataSource);
    // Those that read through it and the drill-down windows onto it go
    // with it.
    for (size_t i = m_dataSources.size(); i-- > 0;) {
        // A nested deletion can take several entries. If deleting index 4 of five also takes index
        // 3, three entries are left, and the next index, 3, lies past the end and is skipped.
        if (i >= m_dataSources.size())
            continue;
        DSDataSourceBase* other = m_dataSources[i];
        // A window always goes with its master. Another data source that names it as master goes
        // only when nothing but the manager's list is attached to it.
        const bool onIt = other->getMaster() == dataSource
            && (other->getKind() == DSDataSourceBase::KindDrillDown || isAttachedOnlyByList(*other));
        if (other->getBaseDataSource() == dataSource || onIt) {
            // The link is cut while both objects still exist, so that the dependent is deleted
            // without a base.
            other->setBaseDataSource(nullptr);
            deleteDataSourceAt(i);
        }
    }
    // No view state shows it any more.
    if (VSViewStateController* states = viewStates())
        states->forgetDataSource(dataSource);
    dataSource->setManager(nullptr);
    delete dataSource;
}

void DSEngineDataSourceManager::releaseDataSource(DSDataSourceBase* dataSource)
{
    // The pointer is only compared, so one that this manager does not hold is ignored.
    const auto found = std::find(m_dataSources.begin(), m_dataSources.end(), dataSource);
    if (found == m_dataSources.end())
        return;
    deleteDataSourceAt(static_cast<size_t>(found - m_dataSources.begin()));
    // With the last data source gone, the next check compares the report afresh and the sets build
    // their views again.
    if (m_dataSources.empty())
        markAllDataSetsForCheck();
}

void DSEngineDataSourceManager::deleteUnattachedSubreportDataSources(RDReportDocument* document)
{
    // Acts only when the change concerns the manager's own document.
    if (document != getDocument())
        return;
    for (int32_t i = 0; i < subreportCount(); ++i) {
        DSEngineDataSourceManager* manager = subreportManager(i);
        if (!manager)
            continue;
        RDReportDocument* subreport = manager->getDocument();
        for (size_t j = manager->m_dataSources.size(); j-- > 0;) {
            if (j >= manager->m_dataSources.size())
                continue;
            const DSDataSourceBase* dataSource = manager->m_dataSources[j];
            if (dataSource->getDocument() == subreport && isAttachedOnlyByList(*dataSource)) {
                manager->deleteDataSourceAt(j);
                // The scan starts again from the end after each deletion, because others may have
                // gone with it. It comes to an end because each restart follows at least one
                // removal.
                j = manager->m_dataSources.size();
            }
        }
    }
}

void DSEngineDataSourceManager::deleteDataSourcesFromLevel(uint16_t start)
{
    for (size_t i = m_dataSources.size(); i-- > 0;) {
        // Compares the level as the sets do, path length plus one: a start of 3 takes data sources
        // with two or more group values, and a start of 0 or 1 takes all. The bound is tested
        // again since one deletion can shorten the list by several.
        if (i < m_dataSources.size() && m_dataSources[i]->getLevel() + 1u >= start)
            deleteDataSourceAt(i);
    }
}

// ---- loaded data ----

void DSEngineDataSourceManager::markDataLoaded(bool recurse)
{
    m_dataLoadedWithFile = 1;
    for (int32_t i = 0; recurse && i < subreportCount(); ++i) {
        if (DSEngineDataSourceManager* manager = subreportManager(i))
            manager->markDataLoaded(false);
    }
}

bool DSEngineDataSourceManager::isDataLoaded(bool recurse) const
{
    // The manager's own mark is needed first. With `recurse` each subreport manager must carry it
    // too, while subreports without a manager of this class are passed over.
    if (!m_dataLoadedWithFile)
        return false;
    for (int32_t i = 0; recurse && i < subreportCount(); ++i) {
        const DSEngineDataSourceManager* manager = subreportManager(i);
        if (manager && !manager->isDataLoaded(false))
            return false;
    }
    return true;
}

// ---- invalidating and tidying ----

void DSEngineDataSourceManager::destroyStreamsOf(const DSDataSourceStreams& entry)
{
    // Deletes nothing itself: the names are put on the list of streams to remove.
    for (const DSNamedStream& stream : entry.namedStreams())
        markStreamForRemoval(stream.baseName, stream.number);
}

void DSEngineDataSourceManager::markStreamForRemoval(const CString& baseName, uint32_t number)
{
    try {
        const DSNamedStream stream{baseName, number};
        // A stream is listed once, however often it is marked.
        if (std::find(m_streamsToRemove.begin(), m_streamsToRemove.end(), stream) == m_streamsToRemove.end())
            m_streamsToRemove.push_back(stream);
    } catch (const std::bad_alloc&) {
        // Unmarked, the stream stays in a file saved in place; a new file
        // never takes it.
    }
}

uint32_t DSEngineDataSourceManager::invalidateAllDataSourcesOf(bool recurse)
{
    // Makes the next change check prepare the set before it goes on.
    if (isMainReport())
        m_dataSetsResetPending = 1;
    for (size_t i = m_dataSources.size(); i-- > 0;) {
        if (i >= m_dataSources.size())
            continue;
        // Unused data sources are deleted. Those in use are kept and invalidated below, so whoever
        // uses them keeps a valid object.
        if (m_dataSources[i]->getUseCount() == 0)
            deleteDataSourceAt(i);
    }
    // A window passes it to its master, which is listed itself.
    for (DSDataSourceBase* dataSource : m_dataSources) {
        if (dataSource->getKind() != DSDataSourceBase::KindDrillDown)
            dataSource->invalidate(true);
    }
    // Listeners hear of it after the data sources were invalidated, while the stream entries and
    // the report states are still there.
    RDInvalidateDataSourcesData record(getDocument());
    fireDocumentChange(HintDataSourcesInvalidated, &record);
    // The names must be marked before the list is emptied, since the entries are what supplies
    // them.
    for (int32_t i = 0; i < m_streamsList.getCount(); ++i)
        destroyStreamsOf(*m_streamsList.getAt(i));
    m_streamsList.removeAll();
    for (int32_t i = 0; recurse && i < subreportCount(); ++i) {
        if (DSEngineDataSourceManager* manager = subreportManager(i))
            (void)manager->invalidateAllDataSourcesOf(false);
    }
    // Each set gets a new report state the next time it is prepared.
    for (const auto& set : m_dataSets)
        set->releaseReportState();
    markAllDataSetsForCheck();
    return Status::Ok;
}

void DSEngineDataSourceManager::invalidateAllDataSources(bool)
{
    // The document walks its subreports itself.
    (void)invalidateAllDataSourcesOf(false);
}

void DSEngineDataSourceManager::deleteAllDataSources()
{
    if (isMainReport())
        m_dataSetsResetPending = 1;
    // Deletes from the end and reads the size anew each time, because one deletion can take other
    // entries with it.
    while (!m_dataSources.empty())
        deleteDataSourceAt(m_dataSources.size() - 1);
    for (int32_t i = 0; i < m_streamsList.getCount(); ++i)
        destroyStreamsOf(*m_streamsList.getAt(i));
    m_streamsList.removeAll();
    for (int32_t i = 0; i < subreportCount(); ++i) {
        if (DSEngineDataSourceManager* manager = subreportManager(i))
            manager->deleteAllDataSources();
    }
    markAllDataSetsForCheck();
}

uint32_t DSEngineDataSourceManager::releaseDataSourcesWithoutData()
{
    for (;;) {
        // The search begins anew in each round, as releasing one data source can remove others and
        // would leave an iterator invalid.
        const auto found = std::find_if(m_dataSources.begin(), m_dataSources.end(),
            [](const DSDataSourceBase* dataSource) { return !dataSource->hasData(true); });
        if (found == m_dataSources.end())
            break;
        DSDataSourceBase* dataSource = *found;
        // With fewer than two uses it is released at once. With more it gives up a use and its
        // views, and is found again in a later round if it is still listed.
        if (dataSource->getUseCount() < 2) {
            releaseDataSource(dataSource);
            continue;
        }
        dataSource->releaseUse();
        // The views that show it let it go too; the last use ends it.
        if (VSViewStateController* states = viewStates())
            states->detachDataSource(dataSource);
    }
    for (int32_t i = 0; i < subreportCount(); ++i) {
        if (DSEngineDataSourceManager* manager = subreportManager(i)) {
            if (const uint32_t status = manager->releaseDataSourcesWithoutData())
                return status;
        }
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::deleteUnusedDataSources()
{
    for (size_t i = m_dataSources.size(); i-- > 0;) {
        // A subreport's data source that a data source holds as a child
        // is in use with it.
        if (i < m_dataSources.size() && m_dataSources[i]->getUseCount() == 0
            && m_dataSources[i]->getHoldCount() == 0 && isAttachedOnlyByList(*m_dataSources[i]))
            deleteDataSourceAt(i);
    }
    for (int32_t i = 0; i < subreportCount(); ++i) {
        if (DSEngineDataSourceManager* manager = subreportManager(i)) {
            if (const uint32_t status = manager->deleteUnusedDataSources())
                return status;
        }
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::tidyAfterLoad()
{
    // In the main report, data sources without data go before the unused ones, and the parameters
    // are prepared only for what is left. A subreport only shares its parameters with the main
    // view. Either way the sets are marked for a check at the end, unless a step failed.
    if (isMainReport()) {
        if (const uint32_t status = releaseDataSourcesWithoutData())
            return status;
        // Without a view state of the report nothing tells what is unused:
        // the loaded data stays for whoever opens a view of it.
        if (hasViewStates()) {
            if (const uint32_t status = deleteUnusedDataSources())
                return status;
        }
        if (const uint32_t status = prepareAllParametersForPrompting())
            return status;
        if (const uint32_t status = forwardToReportParameters())
            return status;
    } else if (const uint32_t status = shareParametersWithMainView()) {
        return status;
    }
    markAllDataSetsForCheck();
    return Status::Ok;
}

bool DSEngineDataSourceManager::hasDataForDocument() const
{
    if (!m_dataSources.empty()) {
        // One data source without data is enough for no. With an empty list, only a subreport
        // whose data was loaded with the file counts as having data.
        return std::all_of(m_dataSources.begin(), m_dataSources.end(),
            [](const DSDataSourceBase* dataSource) { return dataSource->hasData(true); });
    }
    return !isMainReport() && m_dataLoadedWithFile != 0;
}

bool DSEngineDataSourceManager::hasSavedData() const
{
    return std::any_of(m_dataSources.begin(), m_dataSources.end(),
        [](const DSDataSourceBase* dataSource) { return dataSource->hasData(false); });
}

// ---- work passed on ----

uint32_t DSEngineDataSourceManager::commitAllDataSources()
{
    for (DSDataSourceBase* dataSource : m_dataSources) {
        // The first failure ends the loop, and the data sources after it are not reattached.
        if (const uint32_t status = dataSource->reattachSavedData())
            return status;
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::markAllDataSourcesForRewrite()
{
    for (DSDataSourceBase* dataSource : m_dataSources) {
        if (const uint32_t status = dataSource->markForRewrite())
            return status;
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::prepareAllForStore(int32_t& prepared)
{
    prepared = 0;
    for (const auto& set : m_dataSets) {
        // Goes through the nodes of the sets rather than the list. A data source is counted before
        // it is prepared, so the count includes the one that failed.
        for (int32_t i = 0; i < set->getRootNodeCount(); ++i) {
            DSDataSourceBase* dataSource = set->getRootNode(i)->getDataSource();
            if (!dataSource)
                continue;
            ++prepared;
            if (const uint32_t status = dataSource->prepareForStore())
                return status;
        }
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::notifyTotalsChangedOfAll()
{
    for (DSDataSourceBase* dataSource : m_dataSources) {
        if (const uint32_t status = dataSource->notifyTotalsChanged())
            return status;
    }
    return Status::Ok;
}

bool DSEngineDataSourceManager::anyDataSourceNotConverted() const
{
    return std::any_of(m_dataSources.begin(), m_dataSources.end(),
        [](const DSDataSourceBase* dataSource) { return !dataSource->isUnicodeConverted(); });
}

bool DSEngineDataSourceManager::anyTotallerInfoChanged(bool recurse) const
{
    if (m_totallerInfoChanged)
        return true;
    for (int32_t i = 0; recurse && i < subreportCount(); ++i) {
        const DSEngineDataSourceManager* manager = subreportManager(i);
        if (manager && manager->anyTotallerInfoChanged(false))
            return true;
    }
    return false;
}

void DSEngineDataSourceManager::clearTotallerInfoChanged(bool recurse)
{
    m_totallerInfoChanged = 0;
    for (int32_t i = 0; recurse && i < subreportCount(); ++i) {
        if (DSEngineDataSourceManager* manager = subreportManager(i))
            manager->clearTotallerInfoChanged(false);
    }
}

uint32_t DSEngineDataSourceManager::getFirstDefinitionInterface(DSReportDefinitionInterface*& interface)
{
    interface = nullptr;
    if (m_dataSetRanges.getSize() == 0 && !m_dataSetRanges.setSingleRange(groupCount()))
        return ReportError(Status::MemoryFull);
    DSDataSet* set = nullptr;
    if (const uint32_t status =
            findOrCreateDataSet(m_dataSetRanges.getFirstLevel(0), m_dataSetRanges.getLastLevel(0), set))
        return status;
    // The view is built on demand and belongs to the set; the caller must not delete it.
    if (!set->isPrepared() || !set->getDefinitionInterface()) {
        if (const uint32_t status = set->prepare())
            return status;
    }
    interface = set->getDefinitionInterface();
    return Status::Ok;
}

void DSEngineDataSourceManager::removeUnmatchedDataSources()
{
    // A used data source loses one use once and stays, out of the trees.
    std::vector<const DSDataSourceBase*> released;
    for (;;) {
        DSDataSourceBase* unmatched = nullptr;
        for (DSDataSourceBase* dataSource : m_dataSources) {
            const DSDataSourceParameters* parameters = dataSource->getParameters();
            // A data source matches when a lookup with its own parameters leads back to it. Of two
            // with equal parameters the lookup finds one, so the other is unmatched.
            const bool matched = parameters && findDataSourceForObject(*parameters) == dataSource;
            // One that has already lost its use stays unmatched; without this list the loop would
            // pick it again and never end.
            if (!matched && std::find(released.begin(), released.end(), dataSource) == released.end()) {
                unmatched = dataSource;
                break;
            }
        }
        if (!unmatched)
            break;
        if (unmatched->getUseCount() < 2) {
            releaseDataSource(unmatched);
            continue;
        }
        try {
            released.push_back(unmatched);
        } catch (const std::bad_alloc&) {
            break;
        }
        // Its nodes go before its use does, so that no lookup leads to it any longer.
        detachNodesOf(unmatched);
        unmatched->releaseUse();
    }
    for (int32_t i = 0; i < subreportCount(); ++i) {
        if (DSEngineDataSourceManager* manager = subreportManager(i))
            manager->removeUnmatchedDataSources();
    }
}

// ---- the change check ----

uint32_t DSEngineDataSourceManager::checkForDataSourceChanges(DSDataSource*& dataSource, bool keepSavedData)
{
    // Only the outermost call clears the mark. A check started inside another one, as for a parent
    // data source, shares the allowance of one repetition. `dataSource` may point to another
    // object on return, so callers must go on with that one.
    if (m_checkDepth == 0)
        m_recheckedInThisCheck = 0;
    ++m_checkDepth;
    const uint32_t status = checkOnce(dataSource, keepSavedData, false);
    --m_checkDepth;
    return status;
}

uint32_t DSChangeCheckEnvironment::analyzeGrouping(DSEngineDataSourceManager& manager, DSDataSource&)
{
    // A document with no database to read has no grouping to hand over.
    return manager.readsDatabase() ? manager.analyzeGrouping() : Status::Ok;
}

uint32_t DSChangeCheckEnvironment::mustReadAsOneRange(DSEngineDataSourceManager& manager, DSDataSource&,
    bool& oneRange)
{
    return manager.mustReadAsOneRange(oneRange);
}

uint32_t DSEngineDataSourceManager::checkOnce(DSDataSource*& dataSource, bool keepSavedData, bool nested)
{
    DiagnosticLogger trace;
    trace.start(u"Checking for data source changes", 0);
    if (!dataSource)
        return Status::Ok;
    // Stands in when no environment was installed, so the steps below need no test for one.
    DSChangeCheckEnvironment none;
    DSChangeCheckEnvironment& environment = m_checkEnvironment ? *m_checkEnvironment : none;

    // Tells whether the data source still exists after steps that can delete it; the plain pointer
    // could not show that.
    auto watcher = std::make_unique<DSDataSourceWatcher>(dataSource);
    std::unique_ptr<DSDataSourceParameters> copy;
    if (dataSource->getParameters()) {
        // Copied before the first step, because the original parameters go with the data source.
        copy.reset(DSDataSourceParameters::makeCopy(*dataSource->getParameters()));
        if (!copy)
            return ReportError(Status::MemoryFull);
    }
    // A data source that the check deleted is made again from its
    // parameters and handed to the caller with a use of its own: releasing
    // it here would delete it again under the caller.
    auto recover = [&]() -> uint32_t {
        if (watcher->getDataSource() || !copy)
            return Status::Ok;
        dataSource = nullptr;
        if (const uint32_t status = getOrCreateDataSource(*copy, dataSource))
            return status;
        if (dataSource->getUseCount() == 0)
            dataSource->addUse();
        // Later steps can delete the new data source as well, so it is watched in turn.
        watcher = std::make_unique<DSDataSourceWatcher>(dataSource);
        return Status::Ok;
    };
    auto finish = [](uint32_t status) { return status; };

    // The analysis can lead to other level ranges and so delete data sources, this one included.
    // That is why it comes before the set is looked up, with a recovery in between.
    if (const uint32_t status = environment.analyzeGrouping(*this, *dataSource))
        return status;
    if (const uint32_t status = recover())
        return finish(status);

    DSDataSet* set = nullptr;
    if (const uint32_t status = findDataSetForDataSource(*dataSource, set))
        return finish(status);
    if (m_dataSetsResetPending) {
        if (set->prepare() != 0)
            return finish(Status::Ok);
        // Cleared only after the set was prepared, so a failed preparation is tried again at the
        // next check.
        m_dataSetsResetPending = 0;
    }

    bool changed = false;
    if (const uint32_t status = checkReportStates(environment, changed, keepSavedData, true))
        return finish(status);
    if (changed) {
        if (const uint32_t status = recover())
            return finish(status);
        // The set found before may be gone after a change, so it is looked up again before its
        // roots are used.
        if (const uint32_t status = findDataSetForDataSource(*dataSource, set))
            return finish(status);
    }
    for (int32_t i = 0; i < set->getRootNodeCount(); ++i) {
        // A window's check is its master's, a member of the set itself.
        if (DSDataSource* member = set->getRootNode(i)->getReadingDataSource()) {
            if (const uint32_t status = member->checkForChanges(changed))
                return finish(status);
        }
    }
    // Reached only when each member was checked without failure; otherwise the set keeps its mark
    // and the next check compares afresh.
    set->setNeedsCheck(false);

    // The check runs again at most once within one outer check, however
    // often the steps below would ask for it.
    const bool mayRecheck = !nested && m_recheckedInThisCheck == 0;
    m_overrideGroupBy = 0;
    // Only a data source that has yet to read is asked about its range, since the answer decides
    // how the records will be read.
    const bool withoutData = !dataSource->hasData(true) && dataSource->isUnicodeConverted();
    bool oneRange = false;
    if (withoutData)
        if (const uint32_t status = environment.mustReadAsOneRange(*this, *dataSource, oneRange))
            return finish(status);
    if (oneRange) {
        m_overrideGroupBy = 1;
        // The set stops short of the details when a range reaches deeper.
        uint16_t deepest = 0;
        for (int32_t i = 0; i < m_dataSetRanges.getSize(); ++i)
            deepest = std::max(deepest, m_dataSetRanges.getLastLevel(i));
        // With the ranges 0 to 2 and 3 to 4 and this data source in the first, the deepest level
        // is 4 and the set stops at 2. Both ranges are then replaced by a single one that reaches
        // the details.
        if (m_dataSetRanges.getSize() >= 2 && set->getLastLevel() < deepest) {
            DSGroupLevelRanges single;
            if (!single.setSingleRange(groupCount()))
                return finish(ReportError(Status::MemoryFull));
            if (const uint32_t status = applyDataSetRanges(single))
                return finish(status);
            // Applying the ranges asked for a new analysis, which could split the single range
            // again, so the request is withdrawn.
            m_analysisNeeded = 0;
            if (const uint32_t status = recover())
                return finish(status);
            // In a repeated check the method goes on with the steps below instead of starting
            // over.
            if (mayRecheck) {
                m_recheckedInThisCheck = 1;
                return finish(checkOnce(dataSource, keepSavedData, true));
            }
        }
    }
    if (!m_recheckedAfterVerify && !dataSource->hasData(true) && dataSource->isUnicodeConverted()
        && !dataSource->hasActiveParameters() && environment.mustVerify(*dataSource)) {
        const uint32_t verified = environment.verifyDatabase();
        // A verification that the user cancels is not a failure; the check goes on as after a
        // completed one.
        if (verified != 0 && verified != Status::UserCancelled)
            return finish(verified);
        if (const uint32_t status = recover())
            return finish(status);
        m_recheckedAfterVerify = 1;
        if (mayRecheck) {
            m_recheckedInThisCheck = 1;
            return finish(checkOnce(dataSource, keepSavedData, true));
        }
    }
    return finish(Status::Ok);
}

// Checks the reading data sources of all sets against their report states. Unlike the check for
// one data source it neither verifies the database nor changes the ranges, and the sets keep their
// check marks.
uint32_t DSEngineDataSourceManager::checkSavedDataForChanges(bool keepSavedData)
{
    DiagnosticLogger trace;
    trace.start(u"Checking for saved data changes", 0);
    DSChangeCheckEnvironment none;
    DSChangeCheckEnvironment& environment = m_checkEnvironment ? *m_checkEnvironment : none;
    bool changed = false;
    if (const uint32_t status = checkReportStates(environment, changed, keepSavedData, true))
        return status;
    for (const auto& set : m_dataSets) {
        for (int32_t i = 0; i < set->getRootNodeCount(); ++i) {
            if (DSDataSource* member = set->getRootNode(i)->getReadingDataSource()) {
                if (const uint32_t status = member->checkForChanges(changed))
                    return status;
            }
        }
    }
    return Status::Ok;
}

// ---- linking values ----

uint32_t DSEngineDataSourceManager::getLinkFieldRanges(const DSDataSourceBase& dataSource, DSDataSource& parent,
    std::vector<DSLinkFieldRange>& ranges)
{
    ranges.clear();
    // Goes from the deepest level up to 1 and inserts at the front, so the ranges end up in path
    // order with level 1 first. A data source at level 0 gets none.
    for (uint16_t level = dataSource.getLevel(); level >= 1; --level) {
        DSLinkGroupValue value;
        if (const uint32_t status = parent.getLinkValue(level, value))
            return status;
        DSLinkFieldRange range;
        if (!MakeLinkFieldRange(value, range))
            return ReportError(Status::NotSupported);
        try {
            ranges.insert(ranges.begin(), std::move(range));
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::prepareParentDataSource(DSDataSource& dataSource)
{
    // Linking ranges are needed only by a data source that reads for itself and has active
    // parameters.
    if (!dataSource.isOwnBase() || !dataSource.hasActiveParameters())
        return Status::Ok;
    DSDataNode* node = nullptr;
    for (const auto& root : m_roots) {
        if ((node = root->findNodeOf(&dataSource)) != nullptr)
            break;
    }
    // Forced nodes hang in no tree, so they are searched separately.
    if (!node) {
        for (const auto& forced : m_forcedNodes) {
            if (forced->getDataSource() == &dataSource)
                node = forced.get();
        }
    }
    if (!node)
        return ReportError(Status::NotSupported);
    // At the top level, or without a data source above, there is no group to link to, and this is
    // not an error.
    if (dataSource.getLevel() == 0 || !node->getParent() || !node->getParent()->getDataSource())
        return Status::Ok;
    DSDataSource* parent = readingMasterOf(node->getParent()->getDataSource());
    if (!parent)
        return ReportError(Status::NotSupported);
    // The parent is checked first, then read, and only then asked for its group values, because a
    // check can make its data out of date. The check may also replace the parent, and the lines
    // below use the pointer it leaves.
    if (const uint32_t status = checkForDataSourceChanges(parent, false))
        return status;
    if (!parent->isReadComplete()) {
        if (const uint32_t status = parent->startBackgroundProcessing())
            return status;
    }
    std::vector<DSLinkFieldRange> ranges;
    if (const uint32_t status = getLinkFieldRanges(dataSource, *parent, ranges))
        return status;
    // Handed over only when complete, so a failure leaves the ranges set before in place.
    dataSource.setLinkFieldRanges(std::move(ranges));
    return Status::Ok;
}

// ---- partial data and texts ----

bool DSEngineDataSourceManager::askUsePartialData() const
{
    return MessageBoxFromResources(PartialDataCaption, PartialDataQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

uint32_t DSEngineDataSourceManager::acceptReadData(const DSDataSource& dataSource) const
{
    // The question comes up only when a limit ended the reading. A no is reported as a
    // cancellation by the user.
    const bool cut = dataSource.wasEndedByLimit();
    if (!cut)
        return Status::Ok;
    return askUsePartialData() ? Status::Ok : ReportError(Status::UserCancelled);
}

void DSEngineDataSourceManager::formatDataDateTime(int32_t date, int32_t time, CString& text, bool withSeconds) const
{
    // Emptied first, so that each early return leaves an empty text. The time is in seconds since
    // midnight, from 0 to 86399.
    text.Empty();
    if (date < 0 || time < 0 || time >= secondsPerDay)
        return;
    CString dateText;
    if (date == GetCurrentDateNumber()) {
        if (!dateText.LoadString(TodayText))
            return;
    } else {
        bool made = false;
        if (FormatValueText(9, &date, dateText, made) != 0 || !made)
            return;
    }
    // 47105 seconds give hour 13, minute 785 % 60 = 5 and second 5: the text is 13:05, or 13:05:05
    // with seconds.
    CString timeText = twoDigits(time / 3600) + u":" + twoDigits(time / 60 % 60);
    if (withSeconds)
        timeText += CString(u":") + twoDigits(time % 60);
    text = dateText + u"  " + timeText;
}

uint32_t DSEngineDataSourceManager::writeIndexOf(CSRecordArchive& archive,
    const std::vector<DSDataSourceBase*>& list, const DSDataSourceBase* object)
{
    // Written when there is no object or the list does not hold it. A position in the list must
    // therefore stay below this value to be told apart from none.
    uint16_t index = 0xFFFF;
    if (object) {
        const auto found = std::find(list.begin(), list.end(), object);
        if (found != list.end())
            index = static_cast<uint16_t>(found - list.begin());
    }
    return archive.writeWord(index);
}
