/*
 * Ties a report document, its parameters and a data source together as one view, and builds such
 * views for the main report, a drilled group or a subreport run. A state starts out with
 * parameters and gets its data source when first asked, except a subreport view, which is given
 * one at once. The formatting side reads the records through a binding that is made on demand and
 * dropped when the data source changes. The creating functions return a status and hand the new
 * state to the caller, who then owns it.
 */
#include "automation/pages/CMViewState.h"

#include "automation/pages/CMPageLocator.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSDrillDownParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "export/RFEngineDataSource.h"
#include "export/supervisor/ExportRecordCursor.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/views/VSViewStateController.h"

#include <new>

namespace {

// Null when the document has no manager or one of another type; callers turn that into
// NotSupported or a plain false.
DSEngineDataSourceManager* engineManagerOf(RDReportDocument& document)
{
    return dynamic_cast<DSEngineDataSourceManager*>(document.getDataSourceManager());
}

DSDataSourceBase* shownDataSource(const VSViewState& state)
{
    return dynamic_cast<DSDataSourceBase*>(state.getDataSource());
}

} // namespace

// The state takes over `parameters`. The creating functions therefore release their own pointer,
// but only once the allocation of the state has succeeded.
CMViewState::CMViewState(RDReportDocument& document, DSReportParameters* parameters, Kind kind, const GroupPath& path)
    : m_document(document), m_parameters(parameters), m_kind(kind), m_path(path)
{
}

CMViewState::~CMViewState()
{
    // The binding refers to the data source, so it has to go before the data source is detached.
    m_routed.reset();
    detachDataSource();
}

CSDoc* CMViewState::getDocument() const
{
    return &m_document;
}

ReportParameterSet* CMViewState::getReportParameters() const
{
    return m_parameters.get();
}

// A view without a data source counts as complete, since nothing is being read for it, whereas
// hasData answers false in the same case.
bool CMViewState::isComplete() const
{
    const DSDataSourceBase* dataSource = shownDataSource(*this);
    return !dataSource || dataSource->isComplete();
}

bool CMViewState::hasData() const
{
    const DSDataSourceBase* dataSource = shownDataSource(*this);
    return dataSource && dataSource->hasData(false);
}

// Settles the data source parameters once and keeps them. Those set from outside come first, then
// a copy of the entry the report parameters hold for this document, then a fresh set. The pointer
// handed out stays the state's own and ends with the next setSourceParameters.
uint32_t CMViewState::sourceParameters(const DSDataSourceParameters*& parameters)
{
    parameters = m_sourceParameters.get();
    if (parameters)
        return Status::Ok;
    const DSDataSourceParameters* given = m_parameters ? m_parameters->find(&m_document) : nullptr;
    m_sourceParameters.reset(given ? DSDataSourceParameters::makeCopy(*given)
                                   : new (std::nothrow) DSDataSourceParameters(&m_document, nullptr));
    parameters = m_sourceParameters.get();
    return parameters ? Status::Ok : ReportError(Status::MemoryFull);
}

// Takes ownership and frees the set held before. Drill-down and subreport views are given theirs
// this way, so sourceParameters has no need to derive them.
void CMViewState::setSourceParameters(DSDataSourceParameters* parameters)
{
    m_sourceParameters.reset(parameters);
}

// Shows a data source that already exists but does not create one, in contrast to getDataSource.
// Finding none is an ordinary answer, so an error raised on the way is cleared.
bool CMViewState::ensureDataSource()
{
    if (getDataSource())
        return true;
    DSEngineDataSourceManager* manager = engineManagerOf(m_document);
    const DSDataSourceParameters* parameters = nullptr;
    if (!manager || sourceParameters(parameters) != Status::Ok) {
        (void)ClearCurrentError();
        return false;
    }
    DSDataSourceBase* found = manager->findDataSource(*parameters);
    if (found)
        showDataSource(found);
    return found != nullptr;
}

bool CMViewState::hasOwnParameters()
{
    if (!ensureDataSource())
        return false;
    const DSDataSourceBase* dataSource = shownDataSource(*this);
    return dataSource && dataSource->ownsItsData();
}

// Does nothing when prompting is off or the view has no parameters; both count as success.
uint32_t CMViewState::updateParameters(uint16_t prompt)
{
    if (!m_parameters || !prompt)
        return Status::Ok;
    return m_parameters->promptForValues(true, false, nullptr, nullptr);
}

// Gives the shown data source, or has the manager find or create one and shows it. From then on
// further calls return the same one until another is shown.
uint32_t CMViewState::getDataSource(DSDataSourceBase*& dataSource)
{
    dataSource = shownDataSource(*this);
    if (dataSource)
        return Status::Ok;
    DSEngineDataSourceManager* manager = engineManagerOf(m_document);
    if (!manager)
        return ReportError(Status::NotSupported);
    const DSDataSourceParameters* parameters = nullptr;
    if (const uint32_t status = sourceParameters(parameters))
        return status;
    DSDataSourceBase* made = nullptr;
    if (const uint32_t status = manager->getOrCreateDataSource(*parameters, made))
        return status;
    showDataSource(made);
    dataSource = made;
    return Status::Ok;
}

// Gives the reading that holds the view's records and, through `window`, the part of it that
// belongs to the view. A full reading leaves the window unset. A drill-down gives its master's
// reading with the group's range: first record 40 and count 5 mean five records from 40 on.
DSDataSource* CMViewState::getViewRecords(ExportRecordWindow& window) const
{
    window = ExportRecordWindow();
    DSDataSourceBase* shown = shownDataSource(*this);
    if (auto* reading = dynamic_cast<DSDataSource*>(shown))
        return reading;
    auto* drillDown = dynamic_cast<DSDrillDownDataSource*>(shown);
    const DSDrillDownGroup* group = drillDown ? drillDown->getDrillDownGroup() : nullptr;
    // Without a group the master is not used either: null is returned, because the master with an
    // unset window would pass for a view of all its records.
    DSDataSource* master = group ? drillDown->getMasterSource() : nullptr;
    if (!master)
        return nullptr;
    window.set = true;
    window.first = group->firstRecord;
    window.count = group->recordCount;
    window.level = group->level;
    return master;
}

// Made on the first call and kept. Null stands for two cases: a view with no records to read, and
// memory that ran out.
RFEngineDataSource* CMViewState::getRoutedDataSource()
{
    if (m_routed)
        return m_routed.get();
    ExportRecordWindow window;
    DSDataSource* reading = getViewRecords(window);
    if (!reading)
        return nullptr;
    m_routed.reset(new (std::nothrow) RFEngineDataSource(m_document, *reading));
    if (!m_routed)
        return nullptr;
    m_routed->setSubreportRunContext(m_runContext);
    // A drill-down window is formatted as its group's records among its
    // master's.
    if (window.set)
        m_routed->setRecordWindow(window.first, window.count, window.level);
    return m_routed.get();
}

// Stored for a binding made later and passed on to one that exists, so the order of this call and
// getRoutedDataSource does not matter.
void CMViewState::setSubreportRunContext(DSSubreportRunContext* context)
{
    m_runContext = context;
    if (m_routed)
        m_routed->setSubreportRunContext(context);
}

// The next getRoutedDataSource call builds a new binding on the data source then shown.
void CMViewState::dataSourceChanged()
{
    // The binding formats the data source shown before; it goes with it.
    m_routed.reset();
}

// Values are settled before the state is made, so a prompt that fails or is cancelled leaves
// `state` null. With `prompt` 0 promptForValues still runs, with its first argument false.
uint32_t CreateViewState(RDReportDocument& document, CMViewState*& state, uint16_t prompt)
{
    state = nullptr;
    std::unique_ptr<DSReportParameters> parameters(new (std::nothrow) DSReportParameters(&document));
    if (!parameters)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = parameters->promptForValues(prompt != 0, false, nullptr, nullptr))
        return status;
    state = new (std::nothrow) CMViewState(document, parameters.get(), CMViewState::Kind::MainReport, GroupPath());
    if (!state)
        return ReportError(Status::MemoryFull);
    (void)parameters.release();
    return Status::Ok;
}

uint32_t CreateViewStateForDocument(RDReportDocument& document, CMViewState*& state)
{
    return CreateViewState(document, state, 0);
}

// Opens a subreport by name from the parameters the view already carries for that subreport's
// document. Without such an entry there is nothing to read by, and the answer is NotSupported.
uint32_t CreateViewStateFromState(CMViewState& state, const CString& subreportName, CMViewState*& made)
{
    made = nullptr;
    RDReportDocument* document = state.getReportDocument().findSubreportDocumentByName(subreportName);
    DSEngineDataSourceManager* manager = document ? engineManagerOf(*document) : nullptr;
    const DSReportParameters* parameters = state.getParameters();
    const DSDataSourceParameters* entry = document && parameters ? parameters->find(document) : nullptr;
    if (!manager || !entry)
        return ReportError(Status::NotSupported);
    // Noted before the data source is asked for, since afterwards a new one can't be told from one
    // that was there. The clean-up below then releases only a source this call brought about and
    // that nothing but the manager's list holds.
    const bool existed = manager->findReadingDataSource(*entry) != nullptr;
    DSDataSource* dataSource = nullptr;
    if (const uint32_t status = manager->getOrCreateDataSource(*entry, dataSource))
        return status;
    const uint32_t status = CreateSubreportViewState(state, *document, *dataSource, made);
    if (status && !existed && DSEngineDataSourceManager::isAttachedOnlyByList(*dataSource))
        manager->releaseDataSource(dataSource);
    return status;
}

// Makes the view of one group from copies of its parent's parameters, so the parent stays
// unchanged. No data source is shown yet; the state's first getDataSource call asks the manager
// for it.
uint32_t CreateDrillDownViewState(CMViewState& state, const DSGroupPath& path, CMViewState*& made)
{
    made = nullptr;
    DSDataSourceBase* master = nullptr;
    if (const uint32_t status = state.getDataSource(master))
        return status;
    if (!master->getParameters() || !state.getParameters())
        return ReportError(Status::NotSupported);
    const GroupPath groupPath = DrillDownPathOf(path);
    std::unique_ptr<DSDataSourceParameters> source(DSDataSourceParameters::makeCopy(*master->getParameters()));
    auto* drillDown = source
        ? new (std::nothrow) DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, groupPath, 0)
        : nullptr;
    std::unique_ptr<DSReportParameters> parameters(DSReportParameters::makeCopy(*state.getParameters()));
    // `drillDown` is a bare pointer until `source` takes it below, hence the delete by hand. A
    // failed copy of the source parameters also ends here, as `drillDown` is then null.
    if (!drillDown || !parameters) {
        delete drillDown;
        return ReportError(Status::MemoryFull);
    }
    source->setDrillDownParameters(drillDown);
    // The view's parameters name its drill-down, so that its pages are
    // kept apart from those of the view it was drilled from.
    if (const uint32_t status = parameters->replaceDataSourceParameters(*source))
        return status;
    made = new (std::nothrow) CMViewState(state.getReportDocument(), parameters.get(), CMViewState::Kind::DrillDown,
        groupPath);
    if (!made)
        return ReportError(Status::MemoryFull);
    (void)parameters.release();
    made->setSourceParameters(source.release());
    // The group's records run their in-place subreports where the view
    // they were drilled from runs them.
    made->setSubreportRunContext(state.getSubreportRunContext());
    return Status::Ok;
}

// Makes the view of a subreport run from copies of the containing view's parameters and of the
// run's own. Both must exist; otherwise the answer is NotSupported.
uint32_t CreateSubreportViewState(CMViewState& containing, RDReportDocument& document, DSDataSource& dataSource,
    CMViewState*& made)
{
    made = nullptr;
    if (!containing.getParameters() || !dataSource.getParameters())
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSReportParameters> parameters(DSReportParameters::makeCopy(*containing.getParameters()));
    std::unique_ptr<DSDataSourceParameters> source(DSDataSourceParameters::makeCopy(*dataSource.getParameters()));
    if (!parameters || !source)
        return ReportError(Status::MemoryFull);
    // The link values the parameters carry keep the pages of one record's
    // subreport apart from another's.
    if (const uint32_t status = parameters->replaceDataSourceParameters(*source))
        return status;
    made = new (std::nothrow) CMViewState(document, parameters.get(), CMViewState::Kind::Subreport, GroupPath());
    if (!made)
        return ReportError(Status::MemoryFull);
    (void)parameters.release();
    made->setSourceParameters(source.release());
    // Shown at once, because the supervisor recognises a held subreport view by this very data
    // source.
    made->showDataSource(&dataSource);
    made->setSubreportRunContext(containing.getSubreportRunContext());
    return Status::Ok;
}

// Returns the first state of `document` in the controller's order, passing over the kinds the
// caller rules out and view states that are not a CMViewState.
CMViewState* FindViewState(const VSViewStateController& controller, const RDReportDocument& document,
    bool skipDrillDown, bool skipSubreport)
{
    for (int32_t i = 0; i < controller.getViewStateCount(); ++i) {
        auto* state = dynamic_cast<CMViewState*>(controller.getViewState(i));
        if (!state || &state->getReportDocument() != &document)
            continue;
        if (skipDrillDown && state->getKind() == CMViewState::Kind::DrillDown)
            continue;
        if (skipSubreport && state->getKind() == CMViewState::Kind::Subreport)
            continue;
        return state;
    }
    return nullptr;
}
