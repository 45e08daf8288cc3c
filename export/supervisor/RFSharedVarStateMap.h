#pragma once
// The shared-variable states of a record export, one per subreport object:
// the main report's shared variables as they stood when the section that
// holds the subreport was entered, handed to the subreport's data when it
// is exported. Each state is held by one counted reference.
#include "foundation/containers/CSMapPtrToPtr.h"

class FLFormulaState;
class RDReportObject;

class RFSharedVarStateMap : public CSMapObToOb {
public:
    RFSharedVarStateMap() : CSMapObToOb(10) {}
    RFSharedVarStateMap(const RFSharedVarStateMap&) = delete;
    RFSharedVarStateMap& operator=(const RFSharedVarStateMap&) = delete;
    // The states are released, never deleted outright: others may hold them.
    ~RFSharedVarStateMap() override { releaseAll(); }

    // `state` (referenced) in place of the one held for the subreport (released);
    // false, with the map as it was and nothing referenced, when memory runs out.
    bool replaceState(RDReportObject* subreport, FLFormulaState* state);
    // The state held for the subreport; none.
    FLFormulaState* findState(RDReportObject* subreport) const;
    // Every state released and the map emptied.
    void releaseAll();
};
