/*
 * Keeps one counted reference per stored state and gives it back on replacement, removal or
 * emptying.
 */
#include "export/supervisor/RFSharedVarStateMap.h"

#include "report/formulas/FLFormulaState.h"

bool RFSharedVarStateMap::replaceState(RDReportObject* subreport, FLFormulaState* state)
{
    FLFormulaState* old = findState(subreport);
    // The same state again leaves its count untouched.
    if (old == state)
        return true;
    if (state) {
        // The reference is taken only once the entry is stored, so a failure has nothing to undo;
        // the old state goes last.
        if (!setAt(subreport, state))
            return false;
        state->addRef();
    } else {
        removeKey(subreport);
    }
    if (old)
        old->release();
    return true;
}

FLFormulaState* RFSharedVarStateMap::findState(RDReportObject* subreport) const
{
    CObject* found = nullptr;
    return lookup(subreport, found) ? static_cast<FLFormulaState*>(found) : nullptr;
}

void RFSharedVarStateMap::releaseAll()
{
    POSITION position = getStartPosition();
    while (position) {
        void* key = nullptr;
        CObject* value = nullptr;
        getNextAssoc(position, key, value);
        if (value)
            static_cast<FLFormulaState*>(value)->release();
    }
    removeAll();
}
