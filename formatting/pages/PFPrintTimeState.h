#pragma once
// The print-time formula variables and the running totals at the top of a
// page. Counted: every page record that shares it takes a reference, the
// last release deletes it. The running totals live in a shared holder, so
// states made from one another share one union.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>

class DSRunningTotalSummaryUnion;
class DSSummaryInfoList;
class FLFormulaState;

class PFPrintTimeState : public CSObject {
public:
    PFPrintTimeState() = default;
    PFPrintTimeState(const PFPrintTimeState&) = delete;
    PFPrintTimeState& operator=(const PFPrintTimeState&) = delete;

    // Null when memory runs out.
    static PFPrintTimeState* create();

    int32_t addRef() { return ++m_references; }
    // The new count; at 0 the state deletes itself.
    int32_t release();
    int32_t getReferenceCount() const { return m_references; }

    // Swaps the counted formula state (none lets go of it).
    void setFormulaState(FLFormulaState* state);
    FLFormulaState* getFormulaState() const { return m_formulaState; }

    // A copy of `totals`; 14594 without memory (the old totals kept).
    [[nodiscard]] uint32_t setRunningTotals(const DSRunningTotalSummaryUnion& totals);
    // A new union over the running totals of `list`; 14594 without memory
    // or the union's own status (the old totals kept).
    [[nodiscard]] uint32_t setRunningTotalsFromSummary(DSSummaryInfoList* list);
    // Takes the formula state and running totals of `other` where this
    // state has none.
    void mergeFrom(const PFPrintTimeState& other);
    DSRunningTotalSummaryUnion* getRunningTotals() const { return m_runningTotals.get(); }

private:
    ~PFPrintTimeState() override;

    int32_t m_references = 0;
    FLFormulaState* m_formulaState = nullptr;
    std::shared_ptr<DSRunningTotalSummaryUnion> m_runningTotals;
};
