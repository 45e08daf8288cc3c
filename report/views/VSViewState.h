#pragma once
// A view state as the report document sees it: the state of one view of a
// report (the main report, a drill-down group or a subreport) with the
// parameter set it shows. The viewers build them; the document's
// view-state controller keeps them.
#include "foundation/object/CSObject.h"

class CSDoc;
class ReportParameterSet;

class VSViewState : public CSObject {
    DECLARE_DYNAMIC(VSViewState)
public:
    virtual CSDoc* getDocument() const = 0;
    // The state's parameter set, owned by the state; null when it has none.
    virtual ReportParameterSet* getReportParameters() const = 0;
    // Whether the state holds everything its view needs.
    virtual bool isComplete() const = 0;
    // Whether the state's data view has data.
    virtual bool hasData() const = 0;
    // Attaches the state's data view; false when it cannot.
    virtual bool ensureView() = 0;
    // The two hold flags: a view is using the state, or a page generator
    // holds it. A held state is never deleted by the controller.
    virtual bool isInUse() const = 0;
    virtual bool isHeldByPageGenerator() const = 0;

    bool isHeld() const { return isInUse() || isHeldByPageGenerator(); }
};
