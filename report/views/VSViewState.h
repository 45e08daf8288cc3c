#pragma once
// A view state as the report document sees it: the state of one view of a
// report (the main report, a drill-down group or a subreport) with the
// parameter set it shows. The viewers build them; the document's
// view-state controller keeps them.
#include "foundation/containers/CSObjectWithDependencies.h"

class CSDoc;
class ReportParameterSet;

// A data source as the view states that show it count it: each takes one
// use of it while it shows it. The data layer's data sources are these.
class VSDataSourceUse {
public:
    virtual void addViewUse() = 0;
    // May end the data source when it was the last use.
    virtual void releaseViewUse() = 0;

protected:
    ~VSDataSourceUse() = default;
};

class VSViewState : public CSObjectWithDependencies {
    DECLARE_DYNAMIC(VSViewState)
public:
    VSViewState() = default;
    // Tells its dependants that it goes (hint 2), then releases the use of
    // the data source it shows.
    ~VSViewState() override;
    VSViewState(const VSViewState&) = delete;
    VSViewState& operator=(const VSViewState&) = delete;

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

    // The data source the state shows; null when none.
    VSDataSourceUse* getDataSource() const { return m_dataSource; }
    // Shows `dataSource` (none: null), taking a use of it and releasing the
    // one of the data source shown before.
    void showDataSource(VSDataSourceUse* dataSource);
    // Shows none, releasing the use.
    void detachDataSource() { showDataSource(nullptr); }
    // Shows none without releasing: the data source is being deleted.
    void forgetDataSource();

protected:
    // Called after the data source shown changed, so that what a state
    // built over the old one goes with it.
    virtual void dataSourceChanged() {}

private:
    VSDataSourceUse* m_dataSource = nullptr;
};
