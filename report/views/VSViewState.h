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
    // Shows the data source the document's data-source manager holds for
    // the state's parameters when none is shown yet, without making one;
    // whether one is shown afterwards (getDataSource gives it).
    virtual bool ensureDataSource() = 0;
    // The two hold flags: a view is using the state, or a page generator
    // holds it. A held (busy) state is never deleted by the controller.
    virtual bool isInUse() const = 0;
    virtual bool isHeldByPageGenerator() const = 0;

    bool isHeld() const { return isInUse() || isHeldByPageGenerator(); }

    // Whether the state's parameters for its document were made for one
    // request (a drill-down or a subreport shown on a page) rather than for
    // the report's own view.
    virtual bool isRequestView() const { return false; }
    // Whether its parameters hold values not yet taken into use.
    virtual bool hasPendingChanges() const { return false; }
    // The view of the report as the report shows itself: a document, no
    // request, nothing pending. Saves write the parameter sets of these.
    bool isPlainView() const { return getDocument() && !isRequestView() && !hasPendingChanges(); }
    // Whether the data source shown (looked up first) reads with the
    // state's parameters in use and owns them, rather than being a view
    // onto another's.
    virtual bool hasOwnParameters() { return false; }
    // Brings the state's parameter values in line with the report's
    // parameter fields, asking the user when `prompt` is set; a status,
    // 14597 when the user cancels.
    [[nodiscard]] virtual uint32_t updateParameters(uint16_t prompt)
    {
        (void)prompt;
        return 0;
    }
    // Equal states: the same document, equal parameter sets (or none) and
    // the same data source shown.
    BOOL isEqual(const CSObject* other) const override;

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
