/*
 * Runs each expert as a modal dialog and turns its outcome into plain results for the caller: IDOK
 * or IDCANCEL, a bool, or a status code. Methods that need the report definition give up early
 * when the document has none. Some experts fill the caller's containers, while the group sort runs
 * its own command on the document. The chart expert works in two calls that share m_chartAnswers:
 * runChartExpert stores the choice and applyChartExpert hands it out once.
 */
#include "designer/experts/VDesignerReportExperts.h"

#include "analysis/chart/RDChartDefinition.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "commands/groups/RDChangeTopNCommand.h"
#include "commands/groups/RDMultipleSummaryAndGroupsCommand.h"
#include "designer/experts/RVHierarchicalOptions.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "designer/experts/RunSelectExpert.h"
#include "designer/experts/SortDlg.h"
#include "designer/experts/SummaryDialogs.h"
#include "designer/experts/VGroupExpert.h"
#include "designer/experts/VChartExpertSheet.h"
#include "designer/experts/VHierarchicalDialog.h"
#include "designer/experts/VRTotalEditDialog.h"
#include "designer/experts/VReportAlertListDialog.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VTopNDlg.h"
#include "designer/format/TwipsEditExchange.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

// The result is collected in a local list and moved into groups at the very end, so a cancel or a
// failed allocation leaves the caller's list as it was. The expert's buildCommand is not used
// here; the caller gets every remaining group, changed or not.
int VDesignerReportExperts::runGroupExpert(HWND owner, RDReportDocument& document, GroupExpertList& groups)
{
    VGroupExpert expert(document, CWnd::FromHandle(owner));
    if (expert.DoModal() != IDOK)
        return IDCANCEL;
    // The groups left, each with its layout flags, for the caller to apply.
    GroupExpertList left;
    const GroupWizardInfoList& entries = expert.getEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        GroupExpertEntry entry;
        entry.options.reset(new (std::nothrow) RDGroupOptions(entries[i]->getOptions()));
        if (!entry.options)
            return IDCANCEL;
        DWORD repeat = 0;
        DWORD keep = 0;
        // Entry i and flag pair i describe the same group. An entry without a pair keeps 0 for
        // both flags.
        if (static_cast<int32_t>(i) < expert.getFlags().getSize())
            expert.getFlags().getAt(static_cast<int32_t>(i), repeat, keep);
        entry.repeatGroupHeader = static_cast<int16_t>(repeat);
        entry.keepGroupTogether = static_cast<int16_t>(keep);
        left.push_back(std::move(entry));
    }
    groups = std::move(left);
    return IDOK;
}

// The dialog receives the caller's field list itself, not a local copy made here.
int VDesignerReportExperts::runSortDialog(HWND owner, RDReportDocument& document, RDSortFieldList& fields)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return IDCANCEL;
    return RunRecordSortExpert(CWnd::FromHandle(owner), *definition, fields) ? IDOK : IDCANCEL;
}

bool VDesignerReportExperts::runCrossTabTopNDialog(HWND owner, CrossTabDescription& description)
{
    VCTTopNOptionsDlg dialog(CWnd::FromHandle(owner), description);
    return dialog.DoModal() == IDOK;
}

bool VDesignerReportExperts::runGroupSortDialog(HWND owner, RDReportDocument& document,
    RDFieldDefinition* preselected)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return false;
    int32_t initialGroup = 0;
    GroupWizardInfoList groups;
    // A failed build and a report with no group to offer end the same way: false, with no dialog
    // shown.
    if (BuildGroupSortInfos(*definition, preselected, initialGroup, groups) != 0 || groups.empty())
        return false;
    VTopNOptionsDlg dialog(CWnd::FromHandle(owner), initialGroup, groups);
    if (dialog.DoModal() != IDOK)
        return false;
    std::vector<RDTopNGroupSettings> settings;
    for (const std::unique_ptr<GroupWizardInfo>& group : groups) {
        RDTopNGroupSettings entry;
        // Points into the entries of groups instead of copying the options, so groups has to stay
        // alive until the command has been built and run below.
        entry.options = &group->getOptions();
        // Summaries that are not sort keys are dropped. With three summaries of which one has a
        // sort state, the group gets a single sort field; with none, its sortFields stays empty
        // but the group is still passed on.
        for (const SummaryWizardInfo& summary : group->summaries)
            if (summary.sortState != SummaryWizardInfo::NotSortKey)
                entry.sortFields.emplace_back(summary.summary, summary.sortState);
        settings.push_back(std::move(entry));
    }
    auto* command = new (std::nothrow) RDChangeTopNCommand(&document, settings);
    // True means the command was made and executed with status 0; a cancelled dialog and a failed
    // command both give false.
    return command && document.executeCommand(command) == 0;
}

int VDesignerReportExperts::runHierarchicalDialog(RDReportDocument& document,
    std::vector<std::unique_ptr<RDGroupOptions>>& groups, std::vector<int32_t>& indents)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return IDCANCEL;
    RVHierarchicalOptionsArray entries;
    entries.fill(*definition);
    VHierarchicalDialog dialog(nullptr, *definition);
    dialog.setup(entries, GetMeasurementUnit());
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    // The caller's vectors are emptied only after OK, so a cancel keeps their contents. They are
    // then filled in step: indents[i] belongs to groups[i].
    groups.clear();
    indents.clear();
    for (int32_t i = 0; i < entries.getCount(); ++i) {
        groups.emplace_back(new (std::nothrow) RDGroupOptions(entries.getAt(i).getGroupOptions()));
        indents.push_back(entries.getAt(i).getIndent());
    }
    return IDOK;
}

int VDesignerReportExperts::runInsertSummaryDialog(RDReportDocument& document, RDFieldDefinition* field,
    CSCommand*& command)
{
    RDReportDefinition* definition = document.getReportDefinition();
    // The out parameter is written on each path, so after IDCANCEL the caller finds null there and
    // not an old pointer.
    command = definition ? RunInsertSummaryDialog(*definition, field) : nullptr;
    return command ? IDOK : IDCANCEL;
}

void VDesignerReportExperts::runSelectExpert(HWND owner, RDReportDocument& document, RDFieldDefinition* preset)
{
    (void)RunSelectExpert(document, CWnd::FromHandle(owner), preset);
}

void InstallDesignerReportExperts()
{
    // The function-local static is built on the first call and lives until the process ends, so
    // the registered pointer stays valid. Repeated calls register the same object again.
    static VDesignerReportExperts experts;
    SetDesignerReportExperts(&experts);
}

int VDesignerReportExperts::runRunningTotalEditor(HWND owner, RDReportDocument& document, RDFieldDefinition* preset,
    RunningTotalAnswers& answers)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return IDCANCEL;
    // The model is both the dialog's input and its result. Its third argument tells whether a
    // field was preset, and the fourth passes that field.
    VRTotalEditDialogModel model(*definition, false, preset != nullptr, preset);
    if (!RunRunningTotalExpert(model, CWnd::FromHandle(owner)))
        return IDCANCEL;
    // Reached only after OK, so a cancel leaves answers untouched.
    answers.name = model.name;
    answers.operation = model.operation;
    answers.field = model.summarizedField;
    answers.secondField = model.secondField;
    answers.operationParameter = model.nValue;
    answers.evaluateCondition = model.makeCondition(model.evaluate);
    answers.resetCondition = model.makeCondition(model.reset);
    return IDOK;
}

int VDesignerReportExperts::runChartExpert(ChartExpertRequest& request)
{
    // While m_chartChosen is true, this object still owns the grid of an earlier confirmed run
    // that nobody collected, so it is deleted before the pointer is overwritten.
    if (m_chartChosen)
        delete m_chartAnswers.grid;
    // The reset comes before the request is checked, so an incomplete request or a cancelled sheet
    // also discards the earlier choice. applyChartExpert can then never return a stale one.
    m_chartChosen = false;
    m_chartAnswers = ChartExpertAnswers();
    if (!request.style || !request.definition)
        return IDCANCEL;
    VChartExpertSheet sheet;
    sheet.initialize(request.forObject, request.chart ? request.chart->getValueGridDefinition() : nullptr,
        *request.style, request.definition);
    if (sheet.DoModal() != IDOK)
        return IDCANCEL;
    RDValueGridDefinitionBase* grid = nullptr;
    uint16_t level = 0;
    int16_t inHeader = 1;
    // A nonzero status ends the run as a cancel, before anything is stored.
    if (sheet.getResult(grid, level, inHeader) != 0)
        return IDCANCEL;
    m_chartAnswers.grid = grid;
    m_chartAnswers.groupNumber = static_cast<int16_t>(level);
    m_chartAnswers.inHeader = inHeader;
    m_chartAnswers.graphTypeChanged = sheet.isStyleChanged();
    m_chartChosen = true;
    return IDOK;
}

uint32_t VDesignerReportExperts::applyChartExpert(ChartExpertRequest&, ChartExpertAnswers& answers)
{
    if (!m_chartChosen)
        return ReportError(Status::NotSupported);
    // Copying the answers passes the grid pointer to the caller. Clearing m_chartAnswers and
    // m_chartChosen gives up ownership, otherwise the next runChartExpert would delete a grid the
    // caller holds. A second call without a new run in between gets the NotSupported error.
    answers = m_chartAnswers;
    m_chartAnswers = ChartExpertAnswers();
    m_chartChosen = false;
    return 0;
}

void VDesignerReportExperts::runReportAlertList(HWND owner, RDReportDocument& document)
{
    if (!document.getReportDefinition())
        return;
    VReportAlertListDialog dialog(CWnd::FromHandle(owner), document);
    (void)dialog.DoModal();
}

int VDesignerReportExperts::runReportWizard(HWND owner, int32_t kind, ReportWizardInfo& info, const CString&)
{
    // A nonzero return means the wizard was refused; a wizard that ran reports through
    // info.accepted whether it was finished or cancelled.
    if (RunReportWizard(owner, kind, info, nullptr))
        return IDCANCEL;
    return info.accepted ? IDOK : IDCANCEL;
}

uint32_t VDesignerReportExperts::buildWizardReport(int32_t kind, ReportWizardInfo& info)
{
    RDReportDefinition* definition = info.document ? info.document->getReportDefinition() : nullptr;
    if (!definition)
        return ReportError(Status::NotSupported);
    // Both fields are overwritten before the build, so the kind argument wins over the one in the
    // record, and the record counts as accepted even if no dialog ran.
    info.kind = kind;
    info.accepted = 1;
    ReportWizardBuilder builder(*info.document, *definition);
    return builder.build(info);
}
