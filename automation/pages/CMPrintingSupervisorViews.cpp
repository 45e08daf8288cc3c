/*
 * Resolves the place a page locator names into the supervisor's current view state, and answers
 * group, drill and search requests on the pages of a view. A locator without a drill position
 * leads from the prepared report down a group path; one with a drill position has the containing
 * page formatted first, to learn what lies under the point. View states the document's controller
 * already holds are looked up before new ones are made. The four request methods share one order:
 * apply the selection text, start a guarded page job, let the router work, read its cancel state,
 * detach the job, report.
 */
#include "automation/pages/CMPrintingSupervisor.h"

#include "automation/pages/CMPrintingJobGuard.h"
#include "automation/pages/CMViewState.h"

#include "data/parameters/DSReportParameters.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "export/RFPageRouter.h"
#include "export/RFReportPrinterPort.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFGroupNodePath.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "formatting/pictures/PFFormattedMapObject.h"
#include "formatting/subreport/PFFormattedInPlaceSubReportObject.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"
#include "report/views/VSViewStateController.h"

#include <algorithm>
#include <new>

namespace {

// The use kind of the report definition's search formula.
constexpr uint32_t SearchFormulaUseKind = 3;

// The drill-down state of `path` below `state` that the controller holds
// already; none when there is none.
CMViewState* findDrillDownState(RDReportDocument& document, const CMViewState& state, const GroupPath& path)
{
    // A document without a controller ends the loop at once and counts as holding no state. The
    // document is compared by address along with the path, because the same path, say 2/1, can
    // exist both in the main report and in a subreport.
    VSViewStateController* controller = document.getViewStateController();
    for (int32_t i = 0; controller && i < controller->getViewStateCount(); ++i) {
        auto* held = dynamic_cast<CMViewState*>(controller->getViewState(i));
        if (held && held != &state && &held->getReportDocument() == &state.getReportDocument()
            && held->getKind() == CMViewState::Kind::DrillDown && held->getDrillDownPath() == path)
            return held;
    }
    return nullptr;
}

// The group a drill on `section` opens: the group of its own level for a
// group section, the innermost group for a details section.
void fillDrillTarget(const RFDrillResult& hit, CMDrillTarget& target)
{
    // Page and point are stored before the early returns below, so a hit outside the groups still
    // tells where it was made.
    target.containingPageNumber = hit.pageNumber;
    target.xOffset = hit.x;
    target.yOffset = hit.y;
    const PFFormattedSection* section = hit.section;
    // A subreport opens as a whole: the groups of the section it sits in
    // are the container's, not the subreport's.
    if (hit.object && hit.object->reportObject && hit.object->reportObject->isSubreportObject()) {
        // Only the name is stored; the group path stays as the caller passed it in, which is empty
        // for a fresh target.
        target.reportName = static_cast<const RDSubreportObject*>(hit.object->reportObject)->getSubreportName();
        return;
    }
    // A hit without a section, or on a section with no group node, leaves path and name untouched.
    // selectViewState reads the resulting empty path as the containing view as a whole.
    const PFGroupNodePath* node = section ? section->getGroupNodePath() : nullptr;
    if (!node)
        return;
    const GroupPath& path = node->getPath();
    // Group numbers count from 0 and levels from 1: a section of group number 1 opens level 2,
    // while a details section under three groups opens level 3.
    const uint16_t level = section->isGroupArea() ? static_cast<uint16_t>(section->getGroupNumber() + 1)
                                                  : path.getCount();
    // The level is capped by the entries the node really has: group number 2 asks for level 3, but
    // a path of two entries gives 2, so the loop does not read past the path's end.
    const uint16_t count = std::min(level, path.getCount());
    target.groupPath.setLevelCount(count);
    for (uint16_t i = 1; i <= count; ++i)
        target.groupPath.setLevel(i, path.getEntry(i));
    // The name is an extra. When it can't be had, the path just filled still stands, and the error
    // is cleared so that it does not surface as the failure of the drill.
    CString name;
    if (count > 0 && section->getGroupPathText(count, name) == Status::Ok)
        target.groupName = name;
    else
        (void)ClearCurrentError();
}

// A chart's bar or a map's region stands for a group of the view: a drill
// on it opens that group rather than the group of the section holding the
// object. The group is named by its path text, found in the view's data
// (the master's for a drill-down view). A chart is asked on this request's
// port: the port it was formatted on belongs to the request that formatted
// the page, which may be over.
void openElementGroup(const RFDrillResult& hit, CSPort& port, DSDataSourceBase* dataSource, CMDrillTarget& target)
{
    // The status starts as cancelled, so an object that is neither a chart nor a map takes the
    // same quiet way out as a point that names no group, with no error to clear.
    PFHyperlinkInfo info;
    uint32_t status = Status::UserCancelled;
    if (auto* chart = dynamic_cast<PFFormattedChartObject*>(hit.object))
        status = chart->getHyperlinkText(port, hit.x, hit.y, info);
    else if (auto* map = dynamic_cast<PFFormattedMapObject*>(hit.object))
        status = map->getHyperlinkText(0, static_cast<uint32_t>(hit.x), static_cast<uint32_t>(hit.y), info);
    if (status) {
        // Nothing under the point names a group: the section's group stays.
        if (status != Status::UserCancelled)
            (void)ClearCurrentError();
        return;
    }
    // A full reading is searched directly, a drill-down source through its master. With another
    // kind of source, or none, `reading` stays null and the test below keeps the section's group.
    auto* reading = dynamic_cast<DSDataSource*>(dataSource);
    if (auto* window = reading ? nullptr : dynamic_cast<DSDrillDownDataSource*>(dataSource))
        reading = window->getMasterSource();
    // The lookup in the data comes last in this test, after the flag, the text and the reading are
    // known to be there. Failing one of them is no error: the target keeps what fillDrillTarget
    // gave it.
    DSGroupDescriptor group;
    if (info.flag == 0 || info.thirdText.IsEmpty() || !reading || !reading->findGroupOfPathText(info.thirdText, group))
        return;
    // The path is replaced as a whole, and only once the group is found. A chart in a level 1
    // section whose bar stands for group 3/2 turns the path 3 into 3/2.
    target.groupPath.setLevelCount(group.path.getCount());
    for (uint16_t i = 1; i <= group.path.getCount(); ++i)
        target.groupPath.setLevel(i, group.path.getEntry(i));
    target.groupName = info.thirdText;
}

// Formats page `pageNumber` of the job and fills `target` with what a drill
// at the point opens; a status.
uint32_t hitTestInto(RFPageViewRouter& router, CSPort& port, DSDataSourceBase* dataSource, uint32_t pageNumber,
    int32_t x, int32_t y, CMDrillTarget& target)
{
    // The order of the two fills matters: fillDrillTarget writes the section's group as the
    // default, and openElementGroup may then overwrite it with the group of the bar or region. The
    // other way round the section's group would win.
    RFDrillResult hit;
    if (const uint32_t status = router.drillAt(pageNumber, &port, x, y, &hit))
        return status;
    fillDrillTarget(hit, target);
    openElementGroup(hit, port, dataSource, target);
    return Status::Ok;
}

// The subreport view state already held for `dataSource` of `document`;
// none when there is none.
CMViewState* findSubreportState(RDReportDocument& main, const RDReportDocument& document,
    const DSDataSource& dataSource)
{
    // The data source is part of the match because one subreport document can be shown by several
    // views, each on its own data. Both sides are compared as VSDataSourceUse pointers, so the
    // addresses are those of the same base.
    VSViewStateController* controller = main.getViewStateController();
    for (int32_t i = 0; controller && i < controller->getViewStateCount(); ++i) {
        auto* held = dynamic_cast<CMViewState*>(controller->getViewState(i));
        if (held && held->getKind() == CMViewState::Kind::Subreport && &held->getReportDocument() == &document
            && held->getDataSource() == static_cast<const VSDataSourceUse*>(&dataSource))
            return held;
    }
    return nullptr;
}

// The subreport document and the data source its run at the hit printed;
// 31561 (no object here) when the point holds no formatted run of a
// subreport.
uint32_t subreportRunAt(const RFDrillResult& hit, RDReportDocument*& document, DSDataSource*& dataSource)
{
    constexpr uint32_t NoObjectHere = 31561;
    // Both outputs start as null and are filled only when the object is an in-place subreport, its
    // instance reference is set and its report object is a subreport object. A run that lacks
    // either document or data source also ends in the error below.
    document = nullptr;
    dataSource = nullptr;
    auto* inPlace = dynamic_cast<PFFormattedInPlaceSubReportObject*>(hit.object);
    const PFSubreportInstanceRef* run = inPlace ? &inPlace->getSubreportInstance() : nullptr;
    auto* subreport = inPlace ? dynamic_cast<RDSubreportObject*>(inPlace->reportObject) : nullptr;
    if (run && *run && subreport) {
        document = subreport->getSubreportDocument();
        dataSource = (*run)->getDataSource();
    }
    return document && dataSource ? Status::Ok : ReportError(NoObjectHere);
}

} // namespace

// Makes the view of one subreport run current, reusing a held state where there is one, and drills
// on into `path` when it is not empty. On success the current state is therefore the subreport's
// view or a drill-down below it.
uint32_t CMPrintingSupervisor::subreportViewFrom(CMViewState& containing, RDReportDocument& document,
    DSDataSource& dataSource, const std::vector<uint32_t>& path)
{
    CMViewState* state = findSubreportState(*m_document, document, dataSource);
    // `made` stays null when a held state is reused. The delete after a failed setViewState thus
    // frees a state created here and does nothing to one the controller holds.
    CMViewState* made = nullptr;
    if (!state) {
        if (const uint32_t status = CreateSubreportViewState(containing, document, dataSource, made))
            return status;
        state = made;
    }
    // Once setViewState has accepted the state, this method no longer deletes it, even if the
    // drill-down that follows fails.
    uint32_t status = setViewState(state);
    if (status) {
        delete made;
        return status;
    }
    // A group of the subreport opens below its view.
    if (!path.empty())
        status = drillDownFrom(*state, path);
    return status;
}

// Makes the drill-down of `path` below `state` current. It works from a given state and not from
// the current one, so callers can fix the starting view before other steps change what is current.
uint32_t CMPrintingSupervisor::drillDownFrom(CMViewState& state, const std::vector<uint32_t>& path)
{
    // The path is used in two forms: as a DSGroupPath to create the state, and through
    // DrillDownPathOf to look for it. CreateDrillDownViewState stores the path converted by the
    // same function, which is what lets the next request for this group find the state.
    const DSGroupPath fixed = GroupPathOfList(path);
    CMViewState* drillDown = findDrillDownState(*m_document, state, DrillDownPathOf(fixed));
    CMViewState* made = nullptr;
    if (!drillDown) {
        if (const uint32_t status = CreateDrillDownViewState(state, fixed, made))
            return status;
        drillDown = made;
    }
    const uint32_t status = setViewState(drillDown);
    // Frees just a state made in this call; for a held one `made` is null and the delete has no
    // effect.
    if (status)
        delete made;
    return status;
}

// Chooses the view a locator names and hands out its data source and parameters. There are three
// outcomes: the prepared report, a drill-down of it or of the containing view, or a subreport's
// view. Each ends by making a state current, which viewOfCurrentState then reads.
uint32_t CMPrintingSupervisor::selectViewState(const CMPageLocator* locator, DSDataSourceBase*& dataSource,
    DSReportParameters*& parameters)
{
    dataSource = nullptr;
    parameters = nullptr;
    if (!locator || !locator->isDrillPosition()) {
        // Without a drill position the locator's group path counts from the report's own view, so
        // the report is prepared first and the drill-down opened below the state that this leaves
        // current.
        if (const uint32_t status = prepareReport(m_enableParameterPrompting))
            return status;
        if (locator && !locator->groupPath.empty()) {
            CMViewState* state = currentState();
            if (!state)
                return ReportError(Status::NotSupported);
            if (const uint32_t status = drillDownFrom(*state, locator->groupPath))
                return status;
        }
    } else {
        // The containing view is described by its group path and name alone. The position inside
        // it is kept out of this locator and used further down for the hit test.
        CMPageLocator containing;
        containing.groupPath = locator->containingGroupPath;
        containing.groupName = locator->containingGroupName;
        RFPageViewRouter* router = nullptr;
        {
            // This job serves only to format the containing page for the hit. It is detached
            // before a new view state is made current.
            CMPrintingJobGuard job(*this);
            DSDataSourceBase* containingSource = nullptr;
            DSReportParameters* containingParameters = nullptr;
            if (const uint32_t status = createPageJob(&containing, containingSource, containingParameters, router))
                return status;
            // Taken now, because a later setViewState changes what currentState returns, and the
            // drill has to start from the containing view.
            CMViewState* containingState = currentState();
            RFReportPrinterPort port(nullptr);
            setPrinterParentPort(port);
            if (!locator->reportName.IsEmpty()) {
                // The subreport's own view: its data for the record it
                // printed on at the point.
                RFDrillResult hit;
                // The hit refers to formatted objects of this job, so subreportRunAt reads it
                // before the job is detached. Past that point only the document and data source
                // pointers taken from it are used.
                RDReportDocument* subDocument = nullptr;
                DSDataSource* subSource = nullptr;
                uint32_t status = router->drillSubreportAt(locator->containingPageNumber, &port, locator->xOffset,
                    locator->yOffset, &hit);
                if (!status)
                    status = subreportRunAt(hit, subDocument, subSource);
                job.detach();
                if (status)
                    return status;
                if (!containingState)
                    return ReportError(Status::NotSupported);
                // The locator's group path belongs to the subreport here: empty opens its view as
                // a whole, otherwise the group below it is opened.
                if ((status = subreportViewFrom(*containingState, *subDocument, *subSource, locator->groupPath)))
                    return status;
                return viewOfCurrentState(dataSource, parameters);
            }
            CMDrillTarget target;
            target.containingGroupPath = GroupPathOfList(locator->containingGroupPath);
            target.containingGroupName = locator->containingGroupName;
            if (const uint32_t status = hitTestInto(*router, port, containingSource, locator->containingPageNumber,
                    locator->xOffset, locator->yOffset, target))
                return status;
            // The job is let go after the target has been filled with copies of path and name;
            // nothing below needs the router or the hit.
            job.detach();
            // A drill opens the group it hit, or the group the locator
            // names, which lies within it.
            const std::vector<uint32_t> path
                = locator->groupPath.empty() ? ListOfGroupPath(target.groupPath) : locator->groupPath;
            if (!containingState)
                return ReportError(Status::NotSupported);
            // A drill outside the groups (an object of the report header)
            // opens the containing view as a whole.
            if (const uint32_t status
                = path.empty() ? setViewState(containingState) : drillDownFrom(*containingState, path))
                return status;
        }
    }
    return viewOfCurrentState(dataSource, parameters);
}

// Reads the view back from the current state instead of taking it as an argument, so it must run
// after the state has been set. Parameters are stored before the data source is asked for, which
// may create it and fail; the status, not a null pointer, tells whether both can be used.
uint32_t CMPrintingSupervisor::viewOfCurrentState(DSDataSourceBase*& dataSource, DSReportParameters*& parameters)
{
    CMViewState* state = currentState();
    if (!state)
        return ReportError(Status::NotSupported);
    parameters = state->getParameters();
    return state->getDataSource(dataSource);
}

// Finds the page on which the group of `path` is, within the view of `locator`. The page number is
// purely an output here and is zeroed at the start, unlike in the two searches below, where it
// also carries the starting page.
HRESULT CMPrintingSupervisor::getPageNumberForGroup(const CMPageLocator* locator, const CString& text,
    const std::vector<uint32_t>& path, uint32_t* pageNumber, REFIID iid)
{
    if (!pageNumber)
        return E_POINTER;
    *pageNumber = 0;
    // The selection text is applied before the job starts, because it decides which records the
    // view keeps and so which pages there are.
    if (const uint32_t status = applyViewSelectionFormula(text))
        return fail(iid, status);
    try {
        CMPrintingJobGuard job(*this);
        RFPageViewRouter* router = nullptr;
        if (const uint32_t status = startPageJob(locator, router))
            return fail(iid, status);
        RFReportPrinterPort port(nullptr);
        setPrinterParentPort(port);
        uint32_t found = 0;
        uint16_t done = 0;
        uint16_t cancelled = 0;
        const uint32_t status
            = router->findGroupByPath(GroupPathOfList(path), &port, &found, &done, &cancelled, 0, nullptr);
        // A cancel can show in the router's own flag or in the guard's answer; either counts. The
        // guard is asked before the detach, while the router still belongs to the running job.
        const bool wasCancelled = cancelled != 0 || job.wasCancelled(*router);
        job.detach();
        // A job that failed is that failure, not a group that is missing.
        return finishSearch(iid, status, found != 0, wasCancelled, found, pageNumber, 0);
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    }
}

// Tests what a drill at a point would open and describes it in `target`, without opening it. The
// page, point, containing group and report name stored there are the values selectViewState reads
// from a locator with a drill position.
HRESULT CMPrintingSupervisor::drillDown(const CMPageLocator* locator, const CString& text, uint32_t pageNumber,
    int32_t x, int32_t y, CMPageLocator* target, REFIID iid)
{
    if (!target)
        return E_POINTER;
    if (const uint32_t status = applyViewSelectionFormula(text))
        return fail(iid, status);
    try {
        CMPrintingJobGuard job(*this);
        RFPageViewRouter* router = nullptr;
        DSDataSourceBase* dataSource = nullptr;
        if (const uint32_t status = startPageJob(locator, router, &dataSource))
            return fail(iid, status);
        CMDrillTarget hit;
        // The view the caller is in becomes the containing group of the result. Without a locator
        // these fields stay empty.
        if (locator) {
            hit.containingGroupPath = GroupPathOfList(locator->groupPath);
            hit.containingGroupName = locator->groupName;
        }
        RFReportPrinterPort port(nullptr);
        setPrinterParentPort(port);
        const uint32_t status = hitTestInto(*router, port, dataSource, pageNumber, x, y, hit);
        // The target is written only after a successful hit that was not cancelled; otherwise the
        // caller's locator keeps its former content.
        if (!status && !job.wasCancelled(*router)) {
            target->groupPath = ListOfGroupPath(hit.groupPath);
            // The level counts the view itself as 1: no group gives 1, a path of two groups gives
            // 3.
            target->drillDownLevel = static_cast<uint16_t>(target->groupPath.size() + 1);
            target->containingPageNumber = hit.containingPageNumber;
            target->xOffset = hit.xOffset;
            target->yOffset = hit.yOffset;
            target->containingGroupPath = ListOfGroupPath(hit.containingGroupPath);
            target->groupName = hit.groupName;
            target->containingGroupName = hit.containingGroupName;
            target->reportName = hit.reportName;
        }
        job.detach();
        // Whatever the hit test failed of, the caller gets the one message that there is no detail
        // data; the more specific error is cleared first.
        if (status) {
            (void)ClearCurrentError();
            return failWithMessage(iid, NoDetailDataMessage);
        }
        setProgress(lmPrintingCompleted);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return failOutOfMemory();
    }
}

// Searches the view's pages for a text. `pageNumber` goes both ways: the page to start from on
// entry, the result on return.
HRESULT CMPrintingSupervisor::searchForText(const CMPageLocator* locator, const CString& text,
    const CString& searchText, int32_t direction, int32_t position, uint32_t* pageNumber, REFIID iid)
{
    (void)position;
    if (!pageNumber)
        return E_POINTER;
    if (const uint32_t status = applyViewSelectionFormula(text))
        return fail(iid, status);
    try {
        CMPrintingJobGuard job(*this);
        RFPageViewRouter* router = nullptr;
        if (const uint32_t status = startPageJob(locator, router))
            return fail(iid, status, pageNumber);
        RFReportPrinterPort port(nullptr);
        setPrinterParentPort(port);
        // From the start of the page, forward, or backward when asked.
        uint32_t page = *pageNumber;
        // An index of -1 for section and object, with character 0, stands for a position before
        // the first object of the page.
        int32_t sectionIndex = -1;
        int32_t objectIndex = -1;
        uint32_t character = 0;
        uint16_t found = 0;
        uint16_t cancelled = 0;
        // A direction of 0 is handed on as 1, forward; any other value becomes 0, backward.
        const uint32_t status = router->findText(searchText, &port, &page, &sectionIndex, &objectIndex, &character,
            &found, &cancelled, direction == 0 ? 1 : 0, 0, 0, 0, nullptr);
        const bool wasCancelled = cancelled != 0 || job.wasCancelled(*router);
        job.detach();
        return finishSearch(iid, status, found != 0, wasCancelled, page, pageNumber, TextNotFoundMessage);
    } catch (const std::bad_alloc&) {
        return failOutOfMemory(pageNumber);
    }
}

// Searches records by a formula: the text is put into the definition's search formula, compiled,
// and evaluated by the view's reading. `pageNumber` and `sectionInstance` carry the starting point
// in and the find out.
HRESULT CMPrintingSupervisor::searchForFormula(const CMPageLocator* locator, const CString& text,
    const CString& formulaText, uint32_t* pageNumber, uint16_t* sectionInstance, REFIID iid)
{
    if (!pageNumber || !sectionInstance)
        return E_POINTER;
    if (const uint32_t status = applyViewSelectionFormula(text))
        return fail(iid, status);
    try {
        CMPrintingJobGuard job(*this);
        DSDataSourceBase* dataSource = nullptr;
        RFPageViewRouter* router = nullptr;
        if (const uint32_t status = startPageJob(locator, router, &dataSource))
            return fail(iid, status, pageNumber);
        // The definition comes from the router's document, so the formula is set on the report
        // whose pages this job formats.
        RDReportDefinition* definition = router->getDocument() ? router->getDocument()->getReportDefinition()
                                                               : nullptr;
        auto* formula = definition
            ? dynamic_cast<RDFormulaFieldDefinition*>(definition->getSelectionFormula(SearchFormulaUseKind))
            : nullptr;
        if (!formula) {
            job.detach();
            return fail(iid, ReportError(Status::NotSupported), pageNumber);
        }
        // The search formula is compiled afresh for every search, whatever
        // its compiled mark says: the search is never skipped.
        formula->setFormulaText(formulaText, 0);
        uint32_t status = formula->compile();
        // The reading evaluates the formulas it prepared: the new text is
        // prepared afresh.
        if (auto* reading = dynamic_cast<DSDataSource*>(dataSource); reading && reading->getReading())
            reading->getReading()->reportChanged();
        // The compile status is looked at only after the reading has been told of the change, so
        // the reading does not go on with what it prepared for the former text when the new one
        // fails to compile.
        if (status) {
            job.detach();
            return fail(iid, status, pageNumber);
        }
        router->setOptions(isProgressDialogDisplayed() ? 1 : 0);
        RFReportPrinterPort port(definition);
        // The router works on local copies, so a search that fails or finds nothing leaves the
        // caller's section instance as it was.
        uint32_t page = *pageNumber;
        uint16_t found = 0;
        int32_t instance = *sectionInstance;
        status = router->searchRecords(&page, &port, *sectionInstance, RFPageRouter::LastPage, 0xFFFF, 1, &found,
            &instance);
        const bool wasCancelled = job.wasCancelled(*router);
        job.detach();
        if (!status && found)
            *sectionInstance = static_cast<uint16_t>(instance);
        // The page is capped at 65535 before it is reported: a find on page 70000 comes back as
        // 65535, one on page 12 as 12.
        return finishSearch(iid, status, found != 0, wasCancelled, std::min(page, uint32_t{0xFFFF}), pageNumber,
            FormulaNotFoundMessage);
    } catch (const std::bad_alloc&) {
        return failOutOfMemory(pageNumber);
    }
}
