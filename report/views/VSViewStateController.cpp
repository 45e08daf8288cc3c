/*
 * Keeps view states in an ordered list, which deletes those left in it at the end, and numbers
 * their parameter sets from one rising 16-bit counter. States enter through addViewState, directly
 * or after a search for an equal one, and leave through removeViewState, which refuses held
 * states. States for bare parameter sets come from a maker shared by all controllers, so it must
 * be installed first.
 */
#include "report/views/VSViewStateController.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "report/datasources/ReportParameterSet.h"

IMPLEMENT_DYNAMIC(VSViewStateList, CSObArray)
IMPLEMENT_DYNAMIC(VSViewStateController, CSObject)

namespace {

VSViewStateController::ViewStateMaker g_maker = nullptr;

// Searches depth-first and skips null children, so a null document is never found and cleanUp
// drops its state unless it is held.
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

bool VSViewStateController::removeViewState(VSViewState* state, bool deleteIt)
{
    if (!state || state->isHeld())
        return false;
    for (int32_t i = m_states.getSize() - 1; i >= 0; --i) {
        if (m_states.getState(i) != state)
            continue;
        // The entry leaves the list before the delete, because the state's destructor notifies
        // dependants, which could otherwise reach the dying state through it.
        m_states.removeAt(i);
        if (deleteIt)
            delete state;
        return true;
    }
    return false;
}

VSViewState* VSViewStateController::findByParameters(const ReportParameterSet* parameters) const
{
    // A null argument ends the loop at once, so it matches no state, not even one without
    // parameters.
    for (int32_t i = 0; parameters && i < m_states.getSize(); ++i) {
        const ReportParameterSet* shown = m_states.getState(i)->getReportParameters();
        if (shown && shown->isEqual(parameters))
            return m_states.getState(i);
    }
    return nullptr;
}

VSViewState* VSViewStateController::findByDataSource(const VSDataSourceUse* dataSource) const
{
    for (int32_t i = 0; dataSource && i < m_states.getSize(); ++i) {
        if (m_states.getState(i)->getDataSource() == dataSource)
            return m_states.getState(i);
    }
    return nullptr;
}

VSViewState* VSViewStateController::findViewState(const CSDoc* document, bool skipRequestViews,
    bool skipPendingViews) const
{
    for (int32_t i = 0; i < m_states.getSize(); ++i) {
        VSViewState* state = m_states.getState(i);
        // Compared as it stands: a null document matches a state that has none.
        if (state->getDocument() != document)
            continue;
        if ((skipRequestViews && state->isRequestView()) || (skipPendingViews && state->hasPendingChanges()))
            continue;
        return state;
    }
    return nullptr;
}

VSViewState* VSViewStateController::findEqual(const VSViewState* state) const
{
    for (int32_t i = 0; state && i < m_states.getSize(); ++i) {
        if (m_states.getState(i)->isEqual(state))
            return m_states.getState(i);
    }
    return nullptr;
}

uint32_t VSViewStateController::addOrReuse(VSViewState*& state)
{
    if (!state)
        return 0;
    if (VSViewState* held = findEqual(state)) {
        if (held != state)
            delete state;
        state = held;
        return 0;
    }
    if (!addViewState(state)) {
        delete state;
        state = nullptr;
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t VSViewStateController::findOrCreate(ReportParameterSet* parameters, VSViewState*& state)
{
    state = findByParameters(parameters);
    // On a match the caller still owns `parameters`, whereas addReportParameters deletes its
    // duplicate.
    if (state || !parameters)
        return 0;
    VSViewState* made = makeViewState(parameters);
    // makeViewState has already deleted `parameters` here; further down, deleting `made` takes
    // them along, as it owns them.
    if (!made)
        return ReportError(Status::MemoryFull);
    if (!addViewState(made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    state = made;
    return 0;
}

void VSViewStateController::purgeNonPlainViews()
{
    // Runs backwards because a removal shifts only the entries after it, which were already
    // visited.
    for (int32_t i = m_states.getSize() - 1; i >= 0; --i) {
        VSViewState* state = m_states.getState(i);
        if (!state->isPlainView())
            (void)removeViewState(state);
    }
}

void VSViewStateController::purgeAndRenumber()
{
    for (int32_t i = m_states.getSize() - 1; i >= 0; --i)
        (void)removeViewState(m_states.getState(i));
    renumber();
}

void VSViewStateController::detachDataSource(VSDataSourceUse* dataSource)
{
    // A release may end the data source, which then has every state forget
    // it: the states are looked at again from the start after each.
    for (int32_t i = 0; dataSource && i < m_states.getSize(); ++i) {
        VSViewState* state = m_states.getState(i);
        if (state && state->getDataSource() == dataSource) {
            state->detachDataSource();
            // The loop's increment turns this into 0. The restarts come to an end because a
            // detached state no longer matches. `dataSource` may be gone by now, so it is only
            // compared, not followed.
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
    // Stays at 0xFFFF rather than wrap to 0 and hand out low ids again.
    if (m_idCounter != 0xFFFF)
        ++m_idCounter;
    return id;
}

bool VSViewStateController::noteId(uint16_t id)
{
    // With the counter at 3, id 7 raises it to 8 and id 2 leaves it alone. Id 0xFFFF is stored as
    // it is, since adding 1 would wrap to 0.
    if (m_idCounter <= id)
        m_idCounter = id == 0xFFFF ? id : static_cast<uint16_t>(id + 1);
    return m_idCounter < IdLimit;
}

bool VSViewStateController::reserveIdentifier(uint16_t identifier)
{
    (void)noteId(identifier);
    // Looser than noteId by one: identifier 0xFFF9 can raise the counter to 0xFFFA, for which
    // noteId answers false, yet it is accepted here. identifiersExhausted then answers true.
    return m_idCounter <= IdLimit && identifier < IdLimit;
}

bool VSViewStateController::identifiersExhausted() const
{
    // At the limit already: the next identifier handed out would be one.
    if (m_idCounter >= IdLimit)
        return true;
    // A set can carry a high id while the counter is low, since addViewState does not call noteId.
    for (int32_t i = 0; i < m_states.getSize(); ++i) {
        const ReportParameterSet* set = m_states.getState(i)->getReportParameters();
        if (set && set->getId() >= IdLimit)
            return true;
    }
    return false;
}

void VSViewStateController::renumber()
{
    DiagnosticLogger trace;
    trace.start(u"Reset reportParametersIDs", 0);
    trace.writeWordEntry(u"nextReportParametersID before resetting", m_idCounter);
    // Reset before the loop, which draws from it. A state without a set uses up no number: set,
    // none, set gives ids 0 and 1 and leaves the counter at 2.
    m_idCounter = 0;
    for (int32_t i = 0; i < m_states.getSize(); ++i) {
        if (ReportParameterSet* set = m_states.getState(i)->getReportParameters())
            set->setId(nextReportParametersId());
    }
    trace.writeWordEntry(u"Current nextReportParametersID", m_idCounter);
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
    // Noted before the search, so the counter passes this id even when the set proves a duplicate
    // and is deleted.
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
    // Deleting here lets callers treat the set as gone whenever they get null.
    if (!state)
        delete set;
    return state;
}

void VSViewStateController::setViewStateMaker(ViewStateMaker maker)
{
    g_maker = maker;
}
