/*
 * Keeps the tree of data nodes and the sets that group those nodes by level range. A node owns its
 * children and points back to its parent, while a set only borrows nodes, so a node must leave its
 * set before the tree deletes it. A set also makes, on prepare, a definition interface it owns and
 * a reference-counted report state that points to that interface.
 */
#include "data/sources/DSDataSet.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

DSDataNode::DSDataNode(DSDataSource* dataSource, uint32_t pathItem, uint16_t level)
    : m_dataSource(dataSource), m_pathItem(pathItem), m_level(level)
{
}

DSDataNode* DSDataNode::findChild(uint32_t pathItem) const
{
    for (const auto& child : m_children) {
        if (child->m_pathItem == pathItem)
            return child.get();
    }
    return nullptr;
}

DSDataNode* DSDataNode::addChild(std::unique_ptr<DSDataNode> child)
{
    // The child must not be null. Its address stays the same when the vector grows, so the
    // returned pointer holds until the child is removed.
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

bool DSDataNode::removeChild(const DSDataNode* child)
{
    const auto found = std::find_if(m_children.begin(), m_children.end(),
        [child](const std::unique_ptr<DSDataNode>& held) { return held.get() == child; });
    if (found == m_children.end())
        return false;
    m_children.erase(found);
    return true;
}

DSDataNode* DSDataNode::findNodeOf(const DSDataSource* dataSource)
{
    // The search is depth first and stops at the first match, this node before its children.
    if (m_dataSource == dataSource)
        return this;
    for (const auto& child : m_children) {
        if (DSDataNode* found = child->findNodeOf(dataSource))
            return found;
    }
    return nullptr;
}

void DSDataNode::forgetDataSource(const DSDataSource* dataSource)
{
    if (m_dataSource == dataSource)
        m_dataSource = nullptr;
    // Unlike findNodeOf, this does not stop at a match, and the cleared nodes stay in the tree
    // with their children.
    for (const auto& child : m_children)
        child->forgetDataSource(dataSource);
}

DSDataSet::DSDataSet(uint16_t firstLevel, uint16_t lastLevel, bool notFirstSet)
    : m_notFirstSet(notFirstSet ? 1 : 0), m_firstLevel(firstLevel), m_lastLevel(lastLevel)
{
}

DSDataSet::~DSDataSet()
{
    // A state kept by others no longer sees the set's view.
    if (m_reportState) {
        // The interface is destroyed with the members after this body, so the pointer has to go
        // first.
        m_reportState->setDefinitionInterface(nullptr);
        m_reportState->release();
    }
}

uint32_t DSDataSet::prepare(RDReportDefinition* definition)
{
    // Whatever already exists is kept, so a call after a failure makes only what is still missing.
    if (!m_definitionInterface) {
        m_definitionInterface.reset(new (std::nothrow) DSReportDefinitionInterface(definition));
        if (!m_definitionInterface)
            return ReportError(Status::MemoryFull);
    }
    if (!m_reportState) {
        m_reportState = new (std::nothrow) DSReportState(definition);
        if (!m_reportState)
            return ReportError(Status::MemoryFull);
        m_reportState->setDefinitionInterface(m_definitionInterface.get());
        // This reference is the one that reset or the destructor gives back.
        m_reportState->addRef();
    }
    m_prepared = 1;
    return Status::Ok;
}

void DSDataSet::reset()
{
    if (m_reportState) {
        // The interface itself outlives the reset, and the next prepare hands it to the new state.
        m_reportState->setDefinitionInterface(nullptr);
        m_reportState->release();
        m_reportState = nullptr;
    }
    m_prepared = 0;
}

void DSDataSet::removeNodeOf(const DSDataSource* dataSource)
{
    // Nodes are matched by the data source they hold now, so this has to run before
    // forgetDataSource clears it and while the nodes still exist.
    m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(),
                      [dataSource](const DSDataNode* node) { return node->getDataSource() == dataSource; }),
        m_nodes.end());
}

void DSDataSet::setLevels(uint16_t firstLevel, uint16_t lastLevel, bool reachesDetails)
{
    m_firstLevel = firstLevel;
    m_lastLevel = lastLevel;
    if (m_reportState)
        m_reportState->setGroupRange(firstLevel, lastLevel, reachesDetails);
}
