/*
 * Keeps a counted formula state and a shared running-totals union behind one reference count.
 * Setters replace what is held instead of changing it in place, so another state sharing the old
 * union keeps its values. mergeFrom fills only gaps and shares what it takes.
 */
#include "formatting/pages/PFPrintTimeState.h"

#include "foundation/errors/ErrorReporting.h"
#include "report/formulas/FLFormulaState.h"
#include "totals/summaries/DSRunningTotalSummaryUnion.h"

#include <new>

// The new state has a count of 0, so its owner must call addRef before any release.
PFPrintTimeState* PFPrintTimeState::create()
{
    return new (std::nothrow) PFPrintTimeState();
}

PFPrintTimeState::~PFPrintTimeState()
{
    setFormulaState(nullptr);
}

int32_t PFPrintTimeState::release()
{
    const int32_t left = --m_references;
    if (left <= 0)
        delete this;
    return left;
}

void PFPrintTimeState::setFormulaState(FLFormulaState* state)
{
    if (state == m_formulaState)
        return;
    // The new state is referenced before the old one is released, and the member already points to
    // it by then.
    if (state)
        state->addRef();
    FLFormulaState* old = m_formulaState;
    m_formulaState = state;
    if (old)
        old->release();
}

uint32_t PFPrintTimeState::setRunningTotals(const DSRunningTotalSummaryUnion& totals)
{
    try {
        m_runningTotals = std::make_shared<DSRunningTotalSummaryUnion>(totals);
    } catch (const std::bad_alloc&) {
        return ReportError(14594);
    }
    return 0;
}

uint32_t PFPrintTimeState::setRunningTotalsFromSummary(DSSummaryInfoList* list)
{
    std::shared_ptr<DSRunningTotalSummaryUnion> made;
    try {
        made = std::make_shared<DSRunningTotalSummaryUnion>();
    } catch (const std::bad_alloc&) {
        return ReportError(14594);
    }
    // The union is built aside and stored only once initialize succeeds, so a failure leaves the
    // held totals alone.
    if (const uint32_t status = made->initialize(list))
        return status;
    m_runningTotals = std::move(made);
    return 0;
}

void PFPrintTimeState::mergeFrom(const PFPrintTimeState& other)
{
    if (!m_formulaState)
        setFormulaState(other.m_formulaState);
    if (!m_runningTotals)
        m_runningTotals = other.m_runningTotals;
}
