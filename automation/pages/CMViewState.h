#pragma once
// The view states the printing supervisor resolves page locators to: the
// main report with its parameter values, a group of it opened by drilling
// down, or a subreport drilled on a containing page (the subreport's data
// source for the link values of the record it printed on). Each owns its report parameters, shows the data source
// the document's data-source manager gives for them (made on first need)
// and keeps the routing binding of that data source, so that the pages it
// formatted stay known from one request to the next.
#include "data/parameters/GroupPath.h"
#include "data/totals/DSGroupPath.h"
#include "platform/mfc/core/CString.h"
#include "report/views/VSViewState.h"

#include <memory>

class DSDataSource;
class DSDataSourceBase;
class DSDataSourceParameters;
class DSReportParameters;
class DSSubreportRunContext;
class RDReportDocument;
class RFEngineDataSource;
class VSViewStateController;
struct ExportRecordWindow;

class CMViewState final : public VSViewState {
public:
    enum class Kind { MainReport, DrillDown, Subreport };

    // Takes `parameters`; `path` is the drill-down group of a DrillDown.
    CMViewState(RDReportDocument& document, DSReportParameters* parameters, Kind kind, const GroupPath& path);
    ~CMViewState() override;
    CMViewState(const CMViewState&) = delete;
    CMViewState& operator=(const CMViewState&) = delete;

    CSDoc* getDocument() const override;
    ReportParameterSet* getReportParameters() const override;
    bool isComplete() const override;
    bool hasData() const override;
    // Looks up the data source of the state's parameters without making it.
    bool ensureDataSource() override;
    bool isInUse() const override { return m_inUse != 0; }
    bool isHeldByPageGenerator() const override { return m_heldByPageGenerator != 0; }
    // Drill-down and subreport states are made for the page that asked
    // for them.
    bool isRequestView() const override { return m_kind != Kind::MainReport; }
    // The data source of the state's parameters, looked up, reads with
    // active parameters as its own master.
    bool hasOwnParameters() override;

    RDReportDocument& getReportDocument() const { return m_document; }
    DSReportParameters* getParameters() const { return m_parameters.get(); }
    Kind getKind() const { return m_kind; }
    const GroupPath& getDrillDownPath() const { return m_path; }
    uint16_t getInUseFlag() const { return m_inUse; }
    void setInUseFlag(uint16_t flag) { m_inUse = flag; }
    void setHeldByPageGenerator(bool held) { m_heldByPageGenerator = held ? 1 : 0; }

    // Brings the parameter values of the report and its subreports up to
    // date, asking the user when `prompt` is set; 14597 when the user
    // cancels.
    [[nodiscard]] uint32_t updateParameters(uint16_t prompt) override;
    using VSViewState::getDataSource;
    // The data source of the state's parameters, made and shown on first
    // need; a status.
    [[nodiscard]] uint32_t getDataSource(DSDataSourceBase*& dataSource);
    // The records the state's view shows: those of the data source it
    // shows, or of a drill-down window the window's group of its master's,
    // which keep their numbers (`window` set). None before the state shows
    // a data source, or for a window whose group is not known.
    DSDataSource* getViewRecords(ExportRecordWindow& window) const;
    // The binding through which routers format the state's data source,
    // made on first need: for a drill-down window its master's records of
    // the window's group. None before the state shows a data source, or
    // for a window whose group is not known.
    RFEngineDataSource* getRoutedDataSource();
    // Where the in-place subreports of the state's pages run (not owned).
    void setSubreportRunContext(DSSubreportRunContext* context);
    DSSubreportRunContext* getSubreportRunContext() const { return m_runContext; }
    // The viewer's extra selection of the view (empty: none), checked when
    // it was given; never saved.
    const CString& getViewSelectionText() const { return m_viewSelectionText; }
    void setViewSelectionText(const CString& text) { m_viewSelectionText = text; }
    // The view selection the state's data source last selected its records
    // with.
    const CString& getSelectedWithText() const { return m_selectedWithText; }
    void setSelectedWithText(const CString& text) { m_selectedWithText = text; }
    // The parameters of the state's data source: those of the report's own
    // set unless given (a drill-down's, taken).
    [[nodiscard]] uint32_t sourceParameters(const DSDataSourceParameters*& parameters);
    void setSourceParameters(DSDataSourceParameters* parameters);

protected:
    void dataSourceChanged() override;

private:
    RDReportDocument& m_document;
    std::unique_ptr<DSReportParameters> m_parameters;
    std::unique_ptr<DSDataSourceParameters> m_sourceParameters;
    Kind m_kind;
    GroupPath m_path;
    uint16_t m_inUse = 0;
    uint16_t m_heldByPageGenerator = 0;
    DSSubreportRunContext* m_runContext = nullptr;
    std::unique_ptr<RFEngineDataSource> m_routed;
    CString m_viewSelectionText;
    CString m_selectedWithText;
};

// The main report's view state of `document`: new report parameters made
// from the report, their values asked for when `prompt` is set. Not yet
// registered. A status; 14597 when the user cancels.
[[nodiscard]] uint32_t CreateViewState(RDReportDocument& document, CMViewState*& state, uint16_t prompt);
// The same without asking: the report's default parameter values.
[[nodiscard]] uint32_t CreateViewStateForDocument(RDReportDocument& document, CMViewState*& state);
// The view of the subreport named `subreportName` in `state`'s report, with
// `state`'s parameter values and the data source the subreport's
// data-source manager finds or makes for them. Not registered. 14596 when
// the report has no such subreport or no data layer; a data source made
// here is given back when the view cannot be made.
[[nodiscard]] uint32_t CreateViewStateFromState(CMViewState& state, const CString& subreportName,
    CMViewState*& made);
// The view state reached by drilling down from `state` into the group of
// `path`: the state's parameters with that drill-down. Not registered.
[[nodiscard]] uint32_t CreateDrillDownViewState(CMViewState& state, const DSGroupPath& path, CMViewState*& made);
// The view of the subreport document `document` that shows `dataSource`
// (the subreport's data for one record of its container): `containing`'s
// parameter values, the data source's parameters and the containing
// state's subreport run context. Not registered.
[[nodiscard]] uint32_t CreateSubreportViewState(CMViewState& containing, RDReportDocument& document,
    DSDataSource& dataSource, CMViewState*& made);
// The first view state of the controller that belongs to `document`,
// optionally skipping drill-down and subreport states; none when there is
// none.
CMViewState* FindViewState(const VSViewStateController& controller, const RDReportDocument& document,
    bool skipDrillDown, bool skipSubreport);

// Marks a view state in use for the guard's life and gives the flag its
// previous value back at the end.
class ViewStateInUseGuard {
public:
    explicit ViewStateInUseGuard(CMViewState& state) : m_state(state), m_previous(state.getInUseFlag())
    {
        m_state.setInUseFlag(1);
    }
    ~ViewStateInUseGuard() { m_state.setInUseFlag(m_previous); }
    ViewStateInUseGuard(const ViewStateInUseGuard&) = delete;
    ViewStateInUseGuard& operator=(const ViewStateInUseGuard&) = delete;

private:
    CMViewState& m_state;
    uint16_t m_previous;
};
