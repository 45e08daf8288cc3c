/*
 * Keeps a tree of data nodes, each watching one data source, and the data sets that hold root
 * nodes and pass report changes on to their data sources. A parent owns its children, while a set
 * only refers to its roots and watches them. When a data source ends, its node removes itself from
 * its parent or its set; when a node ends, its watchers are told and the set drops it. The set
 * prepares a definition view and a report state before a check, and one check result is handed to
 * every root's data source.
 */
#include "data/sources/manager/DSDataSet.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/query/DSQueryCheckServices.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/GroupPath.h"
#include "data/sources/source/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(DSDataNode, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(DSRootDataNode, DSDataNode)
IMPLEMENT_DYNAMIC(DSDataSet, CSObject)

// ---- data nodes ----

DSDataNode::DSDataNode(DSDataSourceBase* dataSource, uint32_t key, uint16_t level) : m_key(key), m_level(level)
{
    watch(dataSource);
}

DSDataNode::~DSDataNode()
{
    // The data source is let go first, then the children end, and only then are this node's own
    // watchers told, when nothing is left below it.
    unwatch();
    m_children.clear();
    notifyDependents(DestroyedHint, nullptr);
}

void DSDataNode::watch(DSDataSourceBase* dataSource)
{
    m_dataSource = dataSource;
    // A node that cannot watch its data source still holds it; the manager
    // detaches nodes before it deletes a data source.
    if (m_dataSource)
        (void)m_dataSource->addDependent(this);
}

void DSDataNode::unwatch()
{
    if (m_dataSource) {
        (void)m_dataSource->removeDependent(this);
        // Cleared so that a second call does nothing: update(), forgetDataSource() and the
        // destructor may each come here for the same node.
        m_dataSource = nullptr;
    }
}

DSDataSource* DSDataNode::getReadingDataSource() const
{
    // Null both for a node without a data source and for one whose data source is of another kind;
    // callers have to skip such nodes.
    return dynamic_cast<DSDataSource*>(m_dataSource);
}

void DSDataNode::setDataSource(DSDataSourceBase* dataSource)
{
    if (dataSource == m_dataSource)
        return;
    unwatch();
    watch(dataSource);
}

DSDataSourceParameters* DSDataNode::getParameters() const
{
    return m_dataSource ? m_dataSource->getParameters() : nullptr;
}

DSDataNode* DSDataNode::findChild(uint32_t key, int32_t& position) const
{
    // Binary search, so the children must stay sorted by key. On a miss `position` is where the
    // key belongs: among keys 2, 5 and 9, key 6 gives 2. On a hit it is the place of the child
    // found.
    size_t lower = 0;
    size_t upper = m_children.size();
    while (lower < upper) {
        const size_t middle = lower + (upper - lower) / 2;
        const uint32_t middleKey = m_children[middle]->m_key;
        if (middleKey == key) {
            position = static_cast<int32_t>(middle);
            return m_children[middle].get();
        }
        if (key < middleKey)
            upper = middle;
        else
            lower = middle + 1;
    }
    position = static_cast<int32_t>(lower);
    return nullptr;
}

DSDataNode* DSDataNode::addChild(std::unique_ptr<DSDataNode> child)
{
    if (!child)
        return nullptr;
    // Placed behind children of equal key, which keeps the order that findChild() relies on.
    const auto place = std::upper_bound(m_children.begin(), m_children.end(), child->m_key,
        [](uint32_t key, const std::unique_ptr<DSDataNode>& held) { return key < held->m_key; });
    try {
        DSDataNode* added = m_children.insert(place, std::move(child))->get();
        added->m_parent = this;
        return added;
    } catch (const std::bad_alloc&) {
        // The child is still held by the parameter here and is deleted with it on return.
        return nullptr;
    }
}

bool DSDataNode::removeChild(const DSDataNode* child)
{
    const auto found = std::find_if(m_children.begin(), m_children.end(),
        [child](const std::unique_ptr<DSDataNode>& held) { return held.get() == child; });
    if (found == m_children.end())
        return false;
    // Out of the list before it goes: its end tells watchers who may walk
    // this node's children.
    std::unique_ptr<DSDataNode> taken = std::move(*found);
    m_children.erase(found);
    taken.reset();
    return true;
}

uint32_t DSDataNode::insertNode(std::unique_ptr<DSDataNode>& node, const GroupPath& path, DSDataNode*& inserted)
{
    // Success does not mean that the node was placed: if a level of the path is missing, or the
    // path does not reach below this node, `inserted` stays null and `node` stays with the caller.
    inserted = nullptr;
    if (!node)
        return ReportError(Status::NotSupported);
    DSDataNode* current = this;
    while (path.getCount() > current->m_level) {
        const auto below = static_cast<uint16_t>(current->m_level + 1);
        int32_t position = 0;
        // The place comes from the path's entry, not from the node's own key, so the two must
        // agree for the children to stay sorted.
        DSDataNode* next = current->findChild(path.getEntry(below), position);
        if (path.getCount() == below) {
            try {
                // Set while `node` still points at the object, as the move below empties it; a
                // failed insert takes it back and leaves the node with the caller.
                node->m_parent = current;
                inserted = current->m_children.insert(current->m_children.begin() + position, std::move(node))->get();
            } catch (const std::bad_alloc&) {
                node->m_parent = nullptr;
                return ReportError(Status::MemoryFull);
            }
            return Status::Ok;
        }
        // A level of the path without its node: nothing to hang it under.
        if (!next)
            return Status::Ok;
        current = next;
    }
    return Status::Ok;
}

DSDataNode* DSDataNode::findNode(const GroupPath& path, bool allowPartial)
{
    // Goes down one level per path entry, starting at this node's own level. With `allowPartial` a
    // missing child gives the deepest node reached, otherwise null.
    DSDataNode* current = this;
    while (current->m_level < path.getCount()) {
        DSDataNode* next = current->findChild(path.getEntry(static_cast<uint16_t>(current->m_level + 1)));
        if (!next)
            return allowPartial ? current : nullptr;
        current = next;
    }
    // Differs only when this node already lies deeper than the path, which then has no node here.
    return current->m_level == path.getCount() ? current : nullptr;
}

DSDataNode* DSDataNode::findNodeOf(const DSDataSourceBase* dataSource)
{
    // Searches depth first, a node before its children, and gives the first match.
    if (m_dataSource == dataSource)
        return this;
    for (const auto& child : m_children) {
        if (DSDataNode* found = child->findNodeOf(dataSource))
            return found;
    }
    return nullptr;
}

void DSDataNode::forgetDataSource(const DSDataSourceBase* dataSource)
{
    // The nodes stay in the tree without a data source, so the children can be walked while this
    // goes on.
    if (m_dataSource == dataSource)
        unwatch();
    for (const auto& child : m_children)
        child->forgetDataSource(dataSource);
}

void DSDataNode::update(CSObject* sender, int32_t hint, void* data)
{
    (void)data;
    if (hint != DSDataSource::DestroyedHint || !m_dataSource || sender != m_dataSource)
        return;
    // Must come before remove(), so that a destructor run from there no longer finds the data
    // source.
    unwatch();
    // The parent may delete this node in here; no member may be touched afterwards.
    remove();
}

void DSDataNode::remove()
{
    if (m_parent)
        (void)m_parent->removeChild(this);
}

DSRootDataNode::DSRootDataNode(DSDataSourceBase* dataSource, uint32_t key, uint16_t level, DSDataSet* set)
    : DSDataNode(dataSource, key, level), m_set(set)
{
}

void DSRootDataNode::remove()
{
    // The set only drops its reference; unlike a child node, a root is not deleted by this.
    if (m_set)
        (void)m_set->removeRootNode(this);
}

// ---- what the check asks, in its least form ----

uint32_t DSDataSetCheckServices::checkReport(DSReportState& state, uint16_t checkArgument, DSStateChange& change)
{
    return state.checkForChanges(nullptr, change, checkArgument, false);
}

bool DSDataSetCheckServices::hasCompletedCheck(const DSReportState& state) const
{
    return state.isUpToDate();
}

bool DSDataSetCheckServices::isTotallerDescriptionChanged(const DSReportState& state) const
{
    return state.isTotallerInfoChanged();
}

bool DSDataSetCheckServices::areRecordsConverted(const DSDataSource& dataSource) const
{
    return dataSource.isUnicodeConverted();
}

uint32_t DSDataSetCheckServices::loadSavedData(DSDataSource& dataSource)
{
    return dataSource.loadSavedData(nullptr);
}

uint32_t DSDataSetCheckServices::handleReportChanges(DSDataSource& dataSource, DSReportState& state,
    const DSStateChange& change)
{
    return dataSource.HandleReportChanges(&state, change, false);
}

// ---- data sets ----

DSDataSet::DSDataSet(uint16_t firstLevel, uint16_t lastLevel, RDReportDefinition* definition, uint16_t kind)
    : m_kind(kind), m_firstLevel(firstLevel), m_lastLevel(lastLevel), m_definition(definition)
{
}

DSDataSet::~DSDataSet()
{
    // Roots may outlive the set, so each loses its pointer back to it.
    for (DSDataNode* root : m_roots)
        release(root);
    m_roots.clear();
    // The state goes before the definition interface, because it still points at it.
    releaseReportState();
    if (m_definitionInterface) {
        m_definitionInterface->releaseUse();
        m_definitionInterface = nullptr;
    }
}

bool DSDataSet::reachesDetails() const
{
    const int32_t groups = m_definition ? m_definition->getNGroups() : 0;
    // Details lie one level below the last group: with 2 groups, a last level of 3 reaches them.
    // Without a definition that level is 1.
    return m_lastLevel == groups + 1;
}

void DSDataSet::setLevelRange(uint16_t firstLevel, uint16_t lastLevel)
{
    m_firstLevel = firstLevel;
    m_lastLevel = lastLevel;
    // With no state yet the range is only stored; prepare() hands it over.
    if (m_reportState)
        m_reportState->setGroupRange(firstLevel, lastLevel, reachesDetails());
}

uint32_t DSDataSet::prepare()
{
    // Each step is skipped if its result is already there, so a call after a failure goes on with
    // what is missing.
    if (!m_definitionInterface) {
        m_definitionInterface = new (std::nothrow) DSReportDefinitionInterface(m_definition);
        if (!m_definitionInterface)
            return ReportError(Status::MemoryFull);
        m_definitionInterface->addUse();
    }
    const bool isLast = reachesDetails();
    if (!m_prepared && m_definition) {
        // Only the first scope of a main report takes in the report's own
        // areas (the page header and footer).
        const RDReportDocument* document = m_definitionInterface->getDocument();
        // A definition without a document counts as a main report.
        const bool useOwnData = m_kind == FirstSetKind && (!document || document->isTopLevel());
        if (const uint32_t status = m_definitionInterface->build(m_firstLevel, m_lastLevel, isLast, useOwnData))
            return status;
    }
    if (!m_reportState) {
        m_reportState = new (std::nothrow) DSReportState(m_definition);
        if (!m_reportState)
            return ReportError(Status::MemoryFull);
        // Paired with release() in releaseReportState().
        m_reportState->addRef();
        m_reportState->setDefinitionInterface(m_definitionInterface);
        // What the server does for the set's reading is decided where the
        // state rebuilds its database items.
        static DSQueryCheckServices queryServices;
        // One static object serves the states of all sets, so a state that outlives its set can
        // keep using it.
        m_reportState->setCheckServices(&queryServices);
    }
    m_reportState->setGroupRange(m_firstLevel, m_lastLevel, isLast);
    // Set last, so that a failure above leaves the set unprepared and the next call tries again.
    m_prepared = 1;
    return Status::Ok;
}

void DSDataSet::releaseReportState()
{
    if (m_reportState) {
        // A state kept by others no longer sees the set's view.
        m_reportState->setDefinitionInterface(nullptr);
        m_reportState->release();
        m_reportState = nullptr;
    }
    // The next prepare() builds the definition view again and makes a new state.
    m_prepared = 0;
}

void DSDataSet::resetReportState()
{
    if (m_reportState)
        m_reportState->reset();
    // Forces the next check to run even if the state still counts as checked.
    m_recheck = 1;
}

void DSDataSet::release(DSDataNode* node)
{
    (void)node->removeDependent(this);
    auto* root = dynamic_cast<DSRootDataNode*>(node);
    // A node can be a root of several sets but points back at one; only that set may clear the
    // pointer.
    if (root && root->getDataSet() == this)
        root->setDataSet(nullptr);
}

bool DSDataSet::addRootNode(DSDataNode* node)
{
    if (!node)
        return false;
    try {
        m_roots.push_back(node);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The set must hear of the node's end or it would keep a dangling pointer, so a node that
    // takes no dependent is not kept either.
    if (node->addDependent(this) == 0) {
        m_roots.pop_back();
        return false;
    }
    auto* root = dynamic_cast<DSRootDataNode*>(node);
    // The first set to take the node stays the one it removes itself from.
    if (root && !root->getDataSet())
        root->setDataSet(this);
    return true;
}

bool DSDataSet::removeRootNode(DSDataNode* node)
{
    const auto found = std::find(m_roots.begin(), m_roots.end(), node);
    if (found == m_roots.end())
        return false;
    m_roots.erase(found);
    release(node);
    return true;
}

void DSDataSet::removeNodeOf(const DSDataSourceBase* dataSource)
{
    // Walks backwards because a removal moves only the entries behind it; every root on this data
    // source goes, not just the first.
    for (size_t i = m_roots.size(); i-- > 0;) {
        if (m_roots[i]->getDataSource() == dataSource)
            (void)removeRootNode(m_roots[i]);
    }
}

bool DSDataSet::readsOwnData(const DSDataNode& node)
{
    // A drill-down window reads through its master.
    const DSDataSource* dataSource = node.getReadingDataSource();
    if (!dataSource)
        return false;
    // A data source reads its own data if it has no parameters, if none of them are active, or if
    // it is its own base.
    return !dataSource->getParameters() || !dataSource->hasActiveParameters() || dataSource->isOwnBase();
}

int32_t DSDataSet::getNumberOfDataSources(bool ownOnly) const
{
    if (!ownOnly)
        return getRootNodeCount();
    return static_cast<int32_t>(
        std::count_if(m_roots.begin(), m_roots.end(), [](const DSDataNode* node) { return readsOwnData(*node); }));
}

DSDataNode* DSDataSet::getDataSourceNode(int32_t index, bool ownOnly) const
{
    if (index < 0)
        return nullptr;
    int32_t seen = 0;
    for (DSDataNode* node : m_roots) {
        if (ownOnly && !readsOwnData(*node))
            continue;
        // The index counts only nodes that pass the filter: if the first and third roots read
        // their own data and the second does not, index 1 with `ownOnly` gives the third.
        if (seen++ == index)
            return node;
    }
    return nullptr;
}

uint32_t DSDataSet::checkForDataSourceChanges(uint16_t checkArgument, bool load, DSDataSetCheckServices& services)
{
    DiagnosticLogger trace;
    trace.start(u"DataSet checking for datasource changes", 0);
    DSStateChange change;
    // Emptied first, so that a check which fails early does not leave the result of the one
    // before.
    m_lastChange = change;
    if (needsPreparation() || !m_reportState) {
        if (const uint32_t status = prepare())
            return status;
    }
    DSReportState& state = *m_reportState;

    // A check that holds and no recheck asked for: nothing changed.
    if (m_recheck || !services.hasCompletedCheck(state)) {
        if (const uint32_t status = services.checkReport(state, checkArgument, change))
            return status;
        // Cleared only after a successful check, so a failed one is repeated next time.
        m_recheck = 0;
    }
    if (load && services.isTotallerDescriptionChanged(state)) {
        change.set(DSStateChange::TotallerInfoChanged, 1);
        services.markTotallerRebuild();
    }
    if (change.isTotalsChange())
        services.dropTotallerData(state);
    // Stored before any data source is told, so it stays even if one of them fails.
    m_lastChange = change;

    if (m_roots.empty())
        return Status::Ok;
    DSDataSource* first = m_roots.front()->getReadingDataSource();
    // The first root answers for the whole set. If it has no reading data source it counts as
    // converted, and both the conversion question and the loading are skipped.
    const bool firstConverted = !first || services.areRecordsConverted(*first);
    const bool plan = services.hasConversionPlan(state);
    // A set bit means that this kind of data can be kept. If only the summary fields changed,
    // every bit but SummariesKept is set; a conversion plan keeps both database bits even when
    // those fields changed.
    uint32_t mask = 0;
    if (!change.get(DSStateChange::DatabaseFields) || plan)
        mask |= DatabaseRowsKept;
    if (!change.get(DSStateChange::ConstantDatabaseFields) || plan)
        mask |= ConstantDatabaseKept;
    if (!change.get(DSStateChange::ConstantFormulas))
        mask |= ConstantFormulasKept;
    if (!change.get(DSStateChange::RecurringFormulas))
        mask |= RecurringFormulasKept;
    if (!change.get(DSStateChange::SummaryFields))
        mask |= SummariesKept;
    if (!firstConverted) {
        uint32_t answer = 0;
        const uint32_t status = services.checkConversionMask(state, mask, answer);
        // An answer of 0 with a good status ends the check as a success, with nothing loaded and
        // no data source told.
        if (status != Status::Ok || answer == 0)
            return status;
    }

    if (load && !firstConverted) {
        // The flag is off only while the saved data loads. The loop stops at the first failure
        // instead of returning, so that the former value is put back in either case.
        const bool documentWide = services.setDocumentWideFlag(false);
        uint32_t failure = Status::Ok;
        for (size_t i = 0; i < m_roots.size() && failure == Status::Ok; ++i) {
            if (DSDataSource* dataSource = m_roots[i]->getReadingDataSource())
                failure = services.loadSavedData(*dataSource);
        }
        (void)services.setDocumentWideFlag(documentWide);
        if (failure != Status::Ok) {
            if (m_definitionInterface && m_definitionInterface->getDocument())
                services.reportLoadFailure(state, failure);
            return failure;
        }
    }

    trace.writeEntry(u"Starting to check every data node's datasource for changes", u"");
    // A data source's handling may end nodes of the set: walk a copy.
    const std::vector<DSDataNode*> roots = m_roots;
    for (DSDataNode* node : roots) {
        // Only the pointer is compared: a node no longer in the set may be deleted and must not be
        // touched.
        if (std::find(m_roots.begin(), m_roots.end(), node) == m_roots.end())
            continue;
        // A drill-down window holds no data of its own: its master takes
        // the change.
        if (DSDataSource* dataSource = node->getReadingDataSource()) {
            // The first failure ends the walk, and the data sources after it are not told of the
            // change.
            if (const uint32_t status = services.handleReportChanges(*dataSource, state, change))
                return status;
        }
    }
    return Status::Ok;
}

void DSDataSet::update(CSObject* sender, int32_t hint, void* data)
{
    (void)data;
    if (hint != DSDataNode::DestroyedHint)
        return;
    const auto found = std::find(m_roots.begin(), m_roots.end(), sender);
    if (found == m_roots.end())
        return;
    // The node is going: it is not told, and stays undeleted here.
    DSDataNode* node = *found;
    // release() is not used here: the hint comes from the destructor of DSDataNode, when the
    // DSRootDataNode part is already gone and a cast to it would give null.
    m_roots.erase(found);
    (void)node->removeDependent(this);
}
