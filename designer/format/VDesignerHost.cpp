/*
 * Hands dialog requests from a report document to whichever runner has been registered for them,
 * through one process-wide object. The register methods move a std::function into its slot, and
 * the matching run method tests that slot before calling it. Output arguments are mostly reset
 * first, so callers read defined values even when no runner answers. Field value browsing has no
 * slot here: it builds a request and passes it to BrowseFieldValuesFor.
 */
#include "designer/format/VDesignerHost.h"

#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "platform/mfc/windows/CWnd.h"

// The host is built on the first call and lives until static destruction at process exit, so
// references to it can be kept while the program runs.
VDesignerHost& VDesignerHost::instance()
{
    static VDesignerHost host;
    return host;
}

void VDesignerHost::registerHighlightingDialog(HighlightingRunner runner)
{
    m_highlighting = std::move(runner);
}

void VDesignerHost::registerInsertSubreportSheet(InsertSubreportRunner runner)
{
    m_insertSubreport = std::move(runner);
}

void VDesignerHost::registerEditSummaryDialog(EditSummaryRunner runner)
{
    m_editSummary = std::move(runner);
}

void VDesignerHost::registerEditPromptingVarDialog(EditPromptingVarRunner runner)
{
    m_editPromptingVar = std::move(runner);
}

void VDesignerHost::registerRunningTotalDialog(RunningTotalRunner runner)
{
    m_runningTotal = std::move(runner);
}

uint32_t VDesignerHost::editPromptingVarWithDialog(RDReportDocument& document, RDFieldDefinitionInterface& parameter,
    HWND owner, CSCommand*& command)
{
    // Cleared before the test, so the caller gets null and not a stale pointer when no runner is
    // set.
    command = nullptr;
    return m_editPromptingVar ? m_editPromptingVar(document, parameter, owner, command) : 0;
}

CSCommand* VDesignerHost::runEditSummaryDialog(RDReportDefinition& definition, RDReportObject& object)
{
    return m_editSummary ? m_editSummary(definition, object) : nullptr;
}

int VDesignerHost::runInsertSubreportSheet(HWND parent, RDReportDocument& document, const VARIANT& designers,
    InsertSubreportChoice& choice)
{
    // Resets the choice, so nothing from an earlier run of the sheet survives a cancel without a
    // runner.
    choice = InsertSubreportChoice();
    return m_insertSubreport ? m_insertSubreport(parent, document, designers, choice) : IDCANCEL;
}

int VDesignerHost::runRunningTotalDialog(RunningTotalDialogRequest& request)
{
    return m_runningTotal ? m_runningTotal(request) : IDCANCEL;
}

void VDesignerHost::registerFindDialog(FindDialogRunner runner)
{
    m_findDialog = std::move(runner);
}

bool VDesignerHost::runFindDialog(RDReportDocument& document, RDReportObject* start)
{
    // The test comes first because calling an empty std::function throws std::bad_function_call.
    return m_findDialog && m_findDialog(document, start);
}

void VDesignerHost::registerFormulaWorkshop(FormulaWorkshopRunner runner)
{
    m_formulaWorkshop = std::move(runner);
}

FormulaWorkshopOutcome VDesignerHost::RunFormulaWorkshop(const FormulaWorkshopRequest& request)
{
    return m_formulaWorkshop ? m_formulaWorkshop(request) : FormulaWorkshopOutcome::Cancelled;
}

void VDesignerHost::sectionRemoving(RDSection*)
{
    // The headless designer shows no section that would need forgetting.
}

int VDesignerHost::runHighlightingDialog(RDReportObject& object, const HighlightingItemList& items,
    HighlightingItemList*& edited)
{
    // Without a runner the base class decides both the result and what happens to edited.
    if (!m_highlighting)
        return RDDesignerHostInterface::runHighlightingDialog(object, items, edited);
    edited = nullptr;
    return m_highlighting(object, items, edited);
}

void VDesignerHost::browseFieldValues(HWND parent, RDFieldManagerInterface*, RDFieldDefinitionInterface* field)
{
    // Only the report's own field definitions have values to read.
    auto* definition = dynamic_cast<RDFieldDefinition*>(field);
    // The cast also yields null for a null field, so both cases end here without opening a list.
    if (!definition)
        return;
    FieldValueBrowseRequest request;
    request.owner = parent ? CWnd::FromHandle(parent) : nullptr;
    request.definition = definition->getReportDefinition();
    request.field = definition;
    (void)BrowseFieldValuesFor(request);
}
