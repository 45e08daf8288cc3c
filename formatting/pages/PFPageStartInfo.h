#pragma once
// The state at the top of one page from which the page can be formatted
// again: where in the records to go on, which section to resume and how
// much of it is printed, the print-time formula values and running totals,
// the states of objects that continue from the previous page, and the page
// numbering. Counted: every holder takes a reference, the last release
// deletes it (a record made on the stack is simply never referenced).
//
// It keeps at most one object state per report object; a newer one
// replaces the older.
#include "formatting/pages/PFFormattedReportObject.h"
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class DSRunningTotalSummaryUnion;
class DSSummaryInfoList;
class FLFormulaState;
class PFFormattingDataContext;
class PFPrintTimeState;
class RDReportObject;
class RDSection;
class RDSubreportObject;

// Where a page's records begin: the previous, current and next record marks
// and the two counters of the data context. The data context fills and
// reads it; a page only stores it.
struct PFRecordPosition {
    uint32_t previousMark = 0;
    uint32_t currentMark = 0;
    uint32_t nextMark = 0;
    uint32_t firstCounter = 0;
    uint32_t secondCounter = 0;
};

// A shared-variable state kept for a section and restored when its area
// is resumed on the next page. Counted like the page states that share it.
class PFIncrementalVarState : public CSObject {
public:
    // Takes a reference of `formulaState`.
    PFIncrementalVarState(const RDSection* key, FLFormulaState* formulaState);
    ~PFIncrementalVarState() override;
    PFIncrementalVarState(const PFIncrementalVarState&) = delete;
    PFIncrementalVarState& operator=(const PFIncrementalVarState&) = delete;

    int32_t addRef() { return ++m_references; }
    // The new count; at 0 it deletes itself.
    int32_t release();

    const RDSection* key;
    FLFormulaState* formulaState;

private:
    int32_t m_references = 0;
};

// The page-number run total of an in-place subreport that starts on a
// page, told apart by the record at which its instance began.
class PFRptObjTPCHolder : public CSObject {
public:
    static constexpr uint32_t NoRecordMark = 0xFFFFFFFF;

    explicit PFRptObjTPCHolder(const RDReportObject* object, int32_t total = 0)
        : subreportObject(object), runTotal(total)
    {
    }

    const RDReportObject* subreportObject;
    int32_t runTotal;
    uint32_t recordMark = NoRecordMark;
};

class PFPageStartInfo : public CSSortableObject {
public:
    static constexpr int32_t RunTotalUnknown = -1;

    // An empty record of page 1 (objects keep their continuations in such
    // records while they format).
    PFPageStartInfo() : PFPageStartInfo(1, nullptr, 0, nullptr, nullptr, 1) {}
    // runTotalPages starts as the page number, detailRepeatIndex as 1; the
    // record position is copied when given; a reference of the print-time
    // state is taken.
    PFPageStartInfo(uint32_t pageNumber, RDSection* resumeSection, int32_t resumeOffset,
        const PFRecordPosition* position, PFPrintTimeState* printTimeState, int32_t displayedPageNumber);
    // The record of the page after `previous`, numbered on from it (1 after
    // a numbering run ended with it), sharing its incremental states. Null
    // when memory runs out.
    static PFPageStartInfo* createNext(const PFPageStartInfo& previous, RDSection* resumeSection,
        int32_t resumeOffset, const PFRecordPosition* position, PFPrintTimeState* printTimeState,
        int32_t hierarchicalIndent);
    // Deletes the object states, releases what it shares.
    ~PFPageStartInfo() override;
    PFPageStartInfo(const PFPageStartInfo&) = delete;
    PFPageStartInfo& operator=(const PFPageStartInfo&) = delete;

    int32_t addRef() { return ++m_references; }
    // The new count; at 0 the record deletes itself.
    int32_t release();
    int32_t getReferenceCount() const { return m_references; }

    // Same record or same page.
    BOOL isEqual(const CSObject* other) const override;
    bool isLessThan(const CSSortableObject* other) const override;
    int32_t getSortKey() const override { return static_cast<int32_t>(pageNumber); }

    // Back to an empty record of the same page: no object states, record
    // position, resumed section, print-time state, incremental states or
    // subreport totals.
    void clear();

    // ---- object states ----
    // Takes ownership of `state` and deletes an older state of the same
    // report object. 14594 when the list cannot grow: `state` is deleted
    // and the older one kept.
    [[nodiscard]] uint32_t addObjectState(PFFormattedReportObjectState* state);
    // Deletes the state of `object`, if any.
    void removeObjectState(const RDReportObject* object);
    // The state of `object`; none.
    PFFormattedReportObjectState* findObjectState(const RDReportObject* object) const;
    int32_t getObjectStateCount() const { return m_states.getSize(); }
    PFFormattedReportObjectState* getObjectState(int32_t index) const;

    // ---- incremental states ----
    // The formula state kept for the section; none.
    FLFormulaState* findIncrementalState(const RDSection* section) const;
    // Replaces the section's state when it is the last one kept, then
    // appends the new one (a null state only removes). 14594 when memory
    // runs out: the list is left as it was.
    [[nodiscard]] uint32_t setIncrementalState(const RDSection* section, FLFormulaState* formulaState);
    // Keeps the variables the context shares with subreports (its formula
    // state of the shared kind) as the state of `key`; a context without
    // such a state only removes the key's last entry. As
    // setIncrementalState.
    [[nodiscard]] uint32_t saveSubreportVariables(const RDSection* key, PFFormattingDataContext& context);
    // Lets go of its own states and shares all of `other`'s (none: only
    // lets go). 14594 when memory runs out: none kept.
    [[nodiscard]] uint32_t copyIncrementalStates(const PFPageStartInfo* other);
    int32_t getIncrementalStateCount() const { return m_incrementalStates.getSize(); }
    PFIncrementalVarState* getIncrementalState(int32_t index) const;

    // ---- print-time state ----
    void setPrintTimeState(PFPrintTimeState* state);
    // Takes `state` when the record has none, else fills in what its own
    // lacks from it.
    void mergePrintTimeState(PFPrintTimeState* state);
    PFPrintTimeState* getPrintTimeState() const { return m_printTimeState; }
    FLFormulaState* getPrintTimeFormulaState() const;
    // The running totals union of the print-time state; none.
    DSRunningTotalSummaryUnion* getRunningTotals() const;
    // Makes the print-time state when there is none, then fills its
    // running totals from the list. 14594 without memory.
    [[nodiscard]] uint32_t setRunningTotalsFromSummary(DSSummaryInfoList* list);

    // ---- subreport totals ----
    // Takes ownership of the holder; 14594 (holder deleted) without memory.
    [[nodiscard]] uint32_t addSubreportTotal(PFRptObjTPCHolder* holder);
    // The run total of the subreport instance that began at `recordMark`:
    // true and its total, else false and 1.
    bool findSubreportTotal(const RDReportObject* subreportObject, uint32_t recordMark, int32_t& runTotal) const;
    int32_t getSubreportTotalCount() const { return m_subreportTotals.getSize(); }
    PFRptObjTPCHolder* getSubreportTotal(int32_t index) const;

    uint32_t pageNumber;
    int32_t displayedPageNumber;
    int32_t runTotalPages;
    PFRecordPosition recordPosition;
    uint32_t recordCountAfterPage = 0;
    RDSection* resumeSection;
    int32_t resumeOffset;
    int32_t resumeAreaHeight = 0;
    int32_t detailRepeatIndex = 1;
    uint16_t lastPageKnown = 0;
    uint16_t resetPageNumberAfter = 0;
    int32_t hierarchicalIndent = 0;

private:
    void releaseIncrementalStates();

    int32_t m_references = 0;
    CSObjectArray m_states;
    CSObjectArray m_incrementalStates;
    PFPrintTimeState* m_printTimeState = nullptr;
    CSObjectArray m_subreportTotals;
};

// What an in-place subreport cut at a page's bottom leaves: the start
// record of its own next page (a reference held).
class PFFormattedInPlaceSubReportObjectState : public PFFormattedReportObjectState {
public:
    PFFormattedInPlaceSubReportObjectState(RDReportObject* object, int32_t shown, PFPageStartInfo* own);
    ~PFFormattedInPlaceSubReportObjectState() override;
    PFFormattedInPlaceSubReportObjectState(const PFFormattedInPlaceSubReportObjectState&) = delete;
    PFFormattedInPlaceSubReportObjectState& operator=(const PFFormattedInPlaceSubReportObjectState&) = delete;

    // The held record takes the other's print-time and incremental states.
    void copyFrom(const PFFormattedReportObjectState& other) override;
    PFPageStartInfo* getSubreportStartInfo() const override { return m_own; }

private:
    PFPageStartInfo* m_own;
};
