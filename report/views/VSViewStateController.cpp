#include "report/views/VSViewStateController.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/ReportParameterSet.h"

IMPLEMENT_DYNAMIC(VSViewStateList, CSObArray)
IMPLEMENT_DYNAMIC(VSViewStateController, CSObject)

namespace {

VSViewStateController::ViewStateMaker g_maker = nullptr;

bool isInTree(const CSDoc& root, const CSDoc* document)
{
    if (document == &root)
        return true;
    for (int32_t i = 0; i < root.getSubDocumentCount(); ++i) {
        const CSDoc* child = root.getSubDocument(i);
        if (child && isInTree(*child, document))
            return true;
    }
    return false;
}

} // namespace

bool VSViewStateController::addViewState(VSViewState* state)
{
    return state && m_states.add(state);
}

bool VSViewStateController::removeViewState(VSViewState* state)
{
    if (!state || state->isHeld())
        return false;
    return m_states.remove(state, true) >= 0;
}

void VSViewStateController::detachDataSource(VSDataSourceUse* dataSource)
{
    // A release may end the data source, which then has every state forget
    // it: the states are looked at again from the start after each.
    for (int32_t i = 0; dataSource && i < m_states.getSize(); ++i) {
        VSViewState* state = m_states.getState(i);
        if (state && state->getDataSource() == dataSource) {
            state->detachDataSource();
            i = -1;
        }
    }
}

void VSViewStateController::forgetDataSource(VSDataSourceUse* dataSource)
{
    for (int32_t i = 0; dataSource && i < m_states.getSize(); ++i) {
        VSViewState* state = m_states.getState(i);
        if (state && state->getDataSource() == dataSource)
            state->forgetDataSource();
    }
}

uint16_t VSViewStateController::nextReportParametersId()
{
    const uint16_t id = m_idCounter;
    if (m_idCounter != 0xFFFF)
        ++m_idCounter;
    return id;
}

bool VSViewStateController::noteId(uint16_t id)
{
    if (m_idCounter <= id)
        m_idCounter = id == 0xFFFF ? id : static_cast<uint16_t>(id + 1);
    return m_idCounter < IdLimit;
}

bool VSViewStateController::areIdsOutOfLimit() const
{
    if (m_idCounter >= IdLimit)
        return true;
    for (int32_t i = 0; i < m_states.getSize(); ++i) {
        const ReportParameterSet* set = m_states.getState(i)->getReportParameters();
        if (set && set->getId() >= IdLimit)
            return true;
    }
    return false;
}

void VSViewStateController::resetIds()
{
    m_idCounter = 0;
    for (int32_t i = 0; i < m_states.getSize(); ++i) {
        if (ReportParameterSet* set = m_states.getState(i)->getReportParameters())
            set->setId(nextReportParametersId());
    }
}

void VSViewStateController::cleanUp(const CSDoc& topLevel)
{
    for (int32_t i = m_states.getSize() - 1; i >= 0; --i) {
        VSViewState* state = m_states.getState(i);
        if (!isInTree(topLevel, state->getDocument()))
            removeViewState(state);
    }
}

uint32_t VSViewStateController::addReportParameters(ReportParameterSet* set)
{
    if (!set)
        return 0;
    noteId(set->getId());
    for (int32_t i = 0; i < m_states.getSize(); ++i) {
        const ReportParameterSet* shown = m_states.getState(i)->getReportParameters();
        if (shown && shown->isEqual(set)) {
            delete set;
            return 0;
        }
    }
    VSViewState* state = makeViewState(set);
    if (!state)
        return ReportError(Status::MemoryFull);
    if (!addViewState(state)) {
        delete state;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

VSViewState* VSViewStateController::makeViewState(ReportParameterSet* set)
{
    VSViewState* state = g_maker && set ? g_maker(set) : nullptr;
    if (!state)
        delete set;
    return state;
}

void VSViewStateController::setViewStateMaker(ViewStateMaker maker)
{
    g_maker = maker;
}
