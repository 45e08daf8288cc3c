/*
 * Keeps what is needed to format a page again from its top and hands it on from one page's record
 * to the next. Object states and subreport totals belong to a single record and are deleted with
 * it, while incremental states and the print-time state are counted and may be shared by several
 * records. Records and incremental entries start with a count of 0, so a holder calls addRef
 * before it may call release. The lists are searched from the front by the address of the report
 * object or section, which is compared and not followed.
 */
#include "formatting/pages/PFPageStartInfo.h"

#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formula/state/FLFormulaVariableState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaState.h"

#include <new>

PFIncrementalVarState::PFIncrementalVarState(const RDSection* section, FLFormulaState* state)
    : key(section), formulaState(state)
{
    if (formulaState)
        formulaState->addRef();
}

PFIncrementalVarState::~PFIncrementalVarState()
{
    if (formulaState)
        formulaState->release();
}

// Anything at or below 0 deletes, so a release without an earlier addRef also deletes the entry
// and returns -1.
int32_t PFIncrementalVarState::release()
{
    const int32_t left = --m_references;
    if (left <= 0)
        delete this;
    return left;
}

PFPageStartInfo::PFPageStartInfo(uint32_t number, RDSection* section, int32_t offset, const PFRecordPosition* position,
    PFPrintTimeState* printTimeState, int32_t displayed)
    : pageNumber(number), displayedPageNumber(displayed), runTotalPages(static_cast<int32_t>(number)),
      resumeSection(section), resumeOffset(offset)
{
    if (position)
        recordPosition = *position;
    setPrintTimeState(printTimeState);
}

PFPageStartInfo* PFPageStartInfo::createNext(const PFPageStartInfo& previous, RDSection* section, int32_t offset,
    const PFRecordPosition* position, PFPrintTimeState* printTimeState, int32_t indent)
{
    // With a previous page 7 displayed as 3, the new page is number 8 and displayed as 4, or as 1
    // when the previous page ended a numbering run.
    const int32_t displayed = previous.resetPageNumberAfter ? 1 : previous.displayedPageNumber + 1;
    auto* next = new (std::nothrow)
        PFPageStartInfo(previous.pageNumber + 1, section, offset, position, printTimeState, displayed);
    if (!next)
        return nullptr;
    // Overrides the constructor's page number: a known total is carried on unchanged, an unknown
    // one (-1) becomes this page's displayed number.
    next->runTotalPages = previous.runTotalPages == RunTotalUnknown ? displayed : previous.runTotalPages;
    next->hierarchicalIndent = indent;
    if (next->copyIncrementalStates(&previous) != 0) {
        // Nobody holds a reference yet, so a plain delete is right; the destructor gives back the
        // print-time state taken by the constructor.
        delete next;
        return nullptr;
    }
    return next;
}

PFPageStartInfo::~PFPageStartInfo()
{
    clear();
}

int32_t PFPageStartInfo::release()
{
    const int32_t left = --m_references;
    if (left <= 0)
        delete this;
    return left;
}

// Two records of the same page number are equal whatever else they hold. Null or an object of
// another type fails the cast and is unequal.
BOOL PFPageStartInfo::isEqual(const CSObject* other) const
{
    if (other == this)
        return TRUE;
    const auto* state = dynamic_cast<const PFPageStartInfo*>(other);
    return state && state->pageNumber == pageNumber;
}

bool PFPageStartInfo::isLessThan(const CSSortableObject* other) const
{
    const auto* state = dynamic_cast<const PFPageStartInfo*>(other);
    return state && state != this && pageNumber < state->pageNumber;
}

void PFPageStartInfo::clear()
{
    m_states.deleteAll();
    recordPosition = PFRecordPosition{};
    resumeSection = nullptr;
    resumeOffset = 0;
    setPrintTimeState(nullptr);
    // Other pages' records may hold the same entries, so references are given back here where the
    // two owned lists delete their elements.
    releaseIncrementalStates();
    m_subreportTotals.deleteAll();
}

PFFormattedReportObjectState* PFPageStartInfo::getObjectState(int32_t index) const
{
    return static_cast<PFFormattedReportObjectState*>(m_states.getAt(index));
}

PFFormattedReportObjectState* PFPageStartInfo::findObjectState(const RDReportObject* object) const
{
    for (int32_t i = 0; i < m_states.getSize(); ++i) {
        auto* state = getObjectState(i);
        if (state->reportObject == object)
            return state;
    }
    return nullptr;
}

uint32_t PFPageStartInfo::addObjectState(PFFormattedReportObjectState* state)
{
    for (int32_t i = 0; i < m_states.getSize(); ++i)
        if (getObjectState(i)->reportObject == state->reportObject) {
            // Replacing in place needs no growth of the list, so this path cannot run out of
            // memory, and the state keeps its index.
            delete m_states.getAt(i);
            m_states.setAt(i, state);
            return 0;
        }
    if (!m_states.add(state)) {
        delete state;
        return ReportError(14594);
    }
    return 0;
}

void PFPageStartInfo::removeObjectState(const RDReportObject* object)
{
    for (int32_t i = 0; i < m_states.getSize(); ++i)
        if (getObjectState(i)->reportObject == object) {
            m_states.deleteAt(i);
            return;
        }
}

PFIncrementalVarState* PFPageStartInfo::getIncrementalState(int32_t index) const
{
    return static_cast<PFIncrementalVarState*>(m_incrementalStates.getAt(index));
}

FLFormulaState* PFPageStartInfo::findIncrementalState(const RDSection* section) const
{
    for (int32_t i = 0; i < m_incrementalStates.getSize(); ++i)
        if (getIncrementalState(i)->key == section)
            return getIncrementalState(i)->formulaState;
    // Entries are made only for a formula state that is not null, so null here means that the
    // section has no entry.
    return nullptr;
}

uint32_t PFPageStartInfo::setIncrementalState(const RDSection* section, FLFormulaState* formulaState)
{
    PFIncrementalVarState* made = nullptr;
    if (formulaState) {
        made = new (std::nothrow) PFIncrementalVarState(section, formulaState);
        // Room for the new entry is made before the old one goes, so that a
        // failure leaves the list as it was.
        if (!made || !m_incrementalStates.setSize(m_incrementalStates.getSize() + 1)) {
            delete made;
            return ReportError(14594);
        }
        // Shrunk back so that the last index below names the newest real entry and not the empty
        // slot just added.
        m_incrementalStates.setSize(m_incrementalStates.getSize() - 1);
        made->addRef();
    }
    const int32_t last = m_incrementalStates.getSize() - 1;
    // Only the last entry is compared. With entries for A and B, a new state for B replaces B's,
    // while one for A is appended and the earlier A stays.
    if (last >= 0 && getIncrementalState(last)->key == section) {
        PFIncrementalVarState* old = getIncrementalState(last);
        m_incrementalStates.removeAt(last);
        // Only this list's reference goes: a page record that shares the old entry still finds the
        // old state in it.
        old->release();
    }
    if (made)
        m_incrementalStates.add(made);
    return 0;
}

uint32_t PFPageStartInfo::saveSubreportVariables(const RDSection* key, PFFormattingDataContext& context)
{
    FLFormulaVariableState* variables = FLFormulaVariableState::from(context.getPrintTimeFormulaState());
    if (!variables)
        return setIncrementalState(key, nullptr);
    FLFormulaVariableState* shared = FLFormulaVariableState::create(*variables, FLStateKind::SharedOnly, nullptr);
    if (!shared)
        return Status::MemoryFull;
    // The entry holds the one use from now on.
    shared->addRef();
    // The new entry takes its own reference, so the local one can go whether the call succeeded or
    // not; after a failure nothing here still holds the copy.
    const uint32_t status = setIncrementalState(key, shared);
    shared->release();
    return status;
}

uint32_t PFPageStartInfo::copyIncrementalStates(const PFPageStartInfo* other)
{
    // Without this check the release below would empty the very list that is to be copied.
    if (other == this)
        return 0;
    releaseIncrementalStates();
    if (!other)
        return 0;
    if (!m_incrementalStates.setSize(other->m_incrementalStates.getSize())) {
        m_incrementalStates.setSize(0);
        return ReportError(14594);
    }
    for (int32_t i = 0; i < other->m_incrementalStates.getSize(); ++i) {
        PFIncrementalVarState* shared = other->getIncrementalState(i);
        // The entry itself is shared, not duplicated. That stays correct because
        // setIncrementalState swaps entries and does not change one in place.
        shared->addRef();
        m_incrementalStates.setAt(i, shared);
    }
    return 0;
}

void PFPageStartInfo::releaseIncrementalStates()
{
    for (int32_t i = 0; i < m_incrementalStates.getSize(); ++i)
        getIncrementalState(i)->release();
    m_incrementalStates.setSize(0);
}

void PFPageStartInfo::setPrintTimeState(PFPrintTimeState* state)
{
    if (state == m_printTimeState)
        return;
    // The new state is referenced before the old one is released, in case the old one is what
    // keeps it alive, and the member already points to the new state when the old one goes.
    if (state)
        state->addRef();
    PFPrintTimeState* old = m_printTimeState;
    m_printTimeState = state;
    if (old)
        old->release();
}

void PFPageStartInfo::mergePrintTimeState(PFPrintTimeState* state)
{
    // An adopted state is shared with its other holders, not copied, so a later merge into it
    // shows in every record that holds it.
    if (!m_printTimeState)
        setPrintTimeState(state);
    else if (state && state != m_printTimeState)
        m_printTimeState->mergeFrom(*state);
}

FLFormulaState* PFPageStartInfo::getPrintTimeFormulaState() const
{
    return m_printTimeState ? m_printTimeState->getFormulaState() : nullptr;
}

DSRunningTotalSummaryUnion* PFPageStartInfo::getRunningTotals() const
{
    return m_printTimeState ? m_printTimeState->getRunningTotals() : nullptr;
}

uint32_t PFPageStartInfo::setRunningTotalsFromSummary(DSSummaryInfoList* list)
{
    if (!m_printTimeState) {
        PFPrintTimeState* made = PFPrintTimeState::create();
        if (!made)
            return ReportError(14594);
        // The record keeps the state made here even when filling the totals below fails.
        setPrintTimeState(made);
    }
    return m_printTimeState->setRunningTotalsFromSummary(list);
}

uint32_t PFPageStartInfo::addSubreportTotal(PFRptObjTPCHolder* holder)
{
    if (!m_subreportTotals.add(holder)) {
        delete holder;
        return ReportError(14594);
    }
    return 0;
}

PFRptObjTPCHolder* PFPageStartInfo::getSubreportTotal(int32_t index) const
{
    return static_cast<PFRptObjTPCHolder*>(m_subreportTotals.getAt(index));
}

// Both the object and the mark must match, since one subreport object can have several instances.
// A holder with mark 120 and total 3 yields 3 for mark 120; mark 121 yields false and 1.
bool PFPageStartInfo::findSubreportTotal(const RDReportObject* object, uint32_t recordMark, int32_t& runTotal) const
{
    for (int32_t i = 0; i < m_subreportTotals.getSize(); ++i) {
        const PFRptObjTPCHolder* holder = getSubreportTotal(i);
        if (holder->subreportObject == object && holder->recordMark == recordMark) {
            runTotal = holder->runTotal;
            return true;
        }
    }
    runTotal = 1;
    return false;
}

PFFormattedInPlaceSubReportObjectState::PFFormattedInPlaceSubReportObjectState(RDReportObject* object, int32_t shown,
    PFPageStartInfo* own)
    : PFFormattedReportObjectState(object, shown), m_own(own)
{
    if (m_own)
        m_own->addRef();
}

PFFormattedInPlaceSubReportObjectState::~PFFormattedInPlaceSubReportObjectState()
{
    if (m_own)
        m_own->release();
}

void PFFormattedInPlaceSubReportObjectState::copyFrom(const PFFormattedReportObjectState& other)
{
    PFPageStartInfo* theirs = other.getSubreportStartInfo();
    // Nothing is copied unless both sides have a record and they differ. The held record keeps its
    // own page numbers, resume section and object states.
    if (!m_own || !theirs || theirs == m_own)
        return;
    m_own->setPrintTimeState(theirs->getPrintTimeState());
    // Without memory the record keeps no incremental states, as one that
    // never had any.
    (void)m_own->copyIncrementalStates(theirs);
}
