#pragma once
// The variable values of formulas evaluated together: one per report
// formula interface (and one per data context that reads records). It is
// counted: every holder takes a reference and the last release deletes it.
// The formula language makes its own kind of state through the formula
// services; this one holds no values.
#include "foundation/object/CSObject.h"

class FLFormulaState : public CSObject {
    DECLARE_DYNAMIC(FLFormulaState)
public:
    // A state of the given kind with no references yet.
    explicit FLFormulaState(int32_t kind);
    FLFormulaState(const FLFormulaState&) = delete;
    FLFormulaState& operator=(const FLFormulaState&) = delete;

    int32_t getKind() const { return m_kind; }
    // The new count.
    int32_t addRef();
    // The new count; at 0 the state deletes itself.
    int32_t release();
    int32_t getReferenceCount() const { return m_references; }
    // Points `holder` at `state`: a reference to the new state is taken
    // before the old one's is released.
    static void assign(FLFormulaState*& holder, FLFormulaState* state)
    {
        if (state == holder)
            return;
        if (state)
            state->addRef();
        if (holder)
            holder->release();
        holder = state;
    }

protected:
    ~FLFormulaState() override = default;

private:
    int32_t m_kind;
    int32_t m_references = 0;
};
