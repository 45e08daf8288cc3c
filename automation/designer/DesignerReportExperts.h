#pragma once
// The dialogs, experts and wizards that the designer report interface
// (IDReport) opens to insert groups, summaries, running totals, charts and
// fields, and to run the experts: each is modal, belongs to the designer,
// and hands back what the user chose, from which the interface builds the
// command it runs. A designer installs its own; without one, the headless
// default answers every dialog as its Cancel button would, so the report
// never changes behind a host that cannot ask.
#include "automation/designer/ReportWizardInfo.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CSCommand;
class CrossTabDescription;
class RDChartDefinition;
class RDChartStyle;
class RDFieldDefinition;
class RDGroupOptions;
class RDReportDefinition;
class RDReportDocument;
class RDReportObject;
class RDRTotalConditionRef;
class RDSQLExpressionFieldDefinition;
class RDSortFieldList;
class RDValueGridDefinitionBase;
struct IDispatch;

// One group of the group expert's list: a copy of its options that names
// the group pair it stands for (none for a new group), and its two flags.
struct GroupExpertEntry {
    std::unique_ptr<RDGroupOptions> options;
    int16_t repeatGroupHeader = 0;
    int16_t keepGroupTogether = 0;
};
using GroupExpertList = std::vector<GroupExpertEntry>;

// What the running-total editor answers on OK. The conditions are new and
// go to the running total the interface makes from them (none allowed).
struct RunningTotalAnswers {
    CString name;
    int32_t operation = 0;
    RDFieldDefinition* field = nullptr;
    RDFieldDefinition* secondField = nullptr;
    int32_t operationParameter = 0;
    RDRTotalConditionRef* evaluateCondition = nullptr;
    RDRTotalConditionRef* resetCondition = nullptr;
};

// The name dialogs' answer: the name and, from the dialog with the formula
// expert, the syntax chosen (LMFormulaSyntax).
struct FieldNameAnswers {
    CString name;
    uint32_t syntax = 0;
};

// What the chart expert is opened with: the object the chart is made for
// (a cross-tab, a chart being formatted, or none), the chart's definition
// (none for a new chart), its style and the report, and the caller's flag.
struct ChartExpertRequest {
    RDReportObject* forObject = nullptr;
    RDChartDefinition* chart = nullptr;
    RDChartStyle* style = nullptr;
    RDReportDefinition* definition = nullptr;
    int32_t flag = 0;
};

// What a confirmed chart expert applies: an existing chart is changed in
// place; for a new chart it gives the data the chart shows (the caller's
// from then on). The group number (0 the report) and whether the chart goes
// into that group's header (1) or footer (0), and whether the graph type
// chosen differs from the style's.
struct ChartExpertAnswers {
    RDValueGridDefinitionBase* grid = nullptr;
    int16_t groupNumber = 0;
    int16_t inHeader = 1;
    bool graphTypeChanged = false;
};

class IDesignerReportExperts {
public:
    virtual ~IDesignerReportExperts() = default;

    // ---- groups and sorting: each answers IDOK or IDCANCEL ----
    // The group options sheet under `title` on new empty options; on OK the
    // options and the two placement values are filled.
    virtual int runInsertGroupSheet(RDReportDocument& document, const CString& title, RDGroupOptions& options,
        int16_t& repeatGroupHeader, int16_t& keepGroupTogether);
    // The group expert on the report's groups; on OK `groups` is the list
    // the user left.
    virtual int runGroupExpert(HWND owner, RDReportDocument& document, GroupExpertList& groups);
    // The sort dialog on a copy of the record sort fields, edited in place.
    virtual int runSortDialog(HWND owner, RDReportDocument& document, RDSortFieldList& fields);
    // The cross-tab top-N dialog on the cross-tab's description, edited in
    // place; true when confirmed.
    virtual bool runCrossTabTopNDialog(HWND owner, CrossTabDescription& description);
    // The group sort dialog with the summary preselected (none allowed); it
    // runs its own command through the history. True when the user
    // confirmed and the command ran.
    virtual bool runGroupSortDialog(HWND owner, RDReportDocument& document, RDFieldDefinition* preselected);
    // The hierarchical grouping dialog on one copy of options per group and
    // the groups' indents (twips), edited in place.
    virtual int runHierarchicalDialog(RDReportDocument& document, std::vector<std::unique_ptr<RDGroupOptions>>& groups,
        std::vector<int32_t>& indents);

    // ---- summaries, running totals, charts ----
    // The insert-summary dialog for the field (none allowed); on OK it
    // gives the command to run (the caller's).
    virtual int runInsertSummaryDialog(RDReportDocument& document, RDFieldDefinition* field, CSCommand*& command);
    // The running-total editor with the field preset (none allowed).
    virtual int runRunningTotalEditor(HWND owner, RDReportDocument& document, RDFieldDefinition* preset,
        RunningTotalAnswers& answers);
    // The chart expert, modal; then, after IDOK, its answers applied: a
    // status (0 success).
    virtual int runChartExpert(ChartExpertRequest& request);
    virtual uint32_t applyChartExpert(ChartExpertRequest& request, ChartExpertAnswers& answers);

    // ---- new fields and experts that change the report themselves ----
    // The name dialog of a new formula (with the formula expert and the
    // syntax choice) or of a new SQL expression.
    virtual int runFormulaNameDialog(HWND owner, RDReportDocument& document, FieldNameAnswers& answers);
    virtual int runSQLExpressionNameDialog(HWND owner, RDReportDocument& document, FieldNameAnswers& answers);
    // The SQL expression editor on a new SQL expression field.
    virtual void runSQLExpressionEditor(HWND owner, RDReportDocument& document, RDSQLExpressionFieldDefinition& field);
    // The select expert for the record selection, with the field preset
    // (none allowed); it changes the report through its own commands.
    virtual void runSelectExpert(HWND owner, RDReportDocument& document, RDFieldDefinition* preset);
    // The parameter definition dialog: a status, and on OK the command that
    // makes the parameter (the caller's; none on cancel).
    virtual uint32_t runParameterDefinitionDialog(HWND owner, RDReportDocument& document, CSCommand*& command);
    // The report alert list; it applies its own changes.
    virtual void runReportAlertList(HWND owner, RDReportDocument& document);
    // The style expert; on OK the report style chosen.
    virtual int runStyleExpert(HWND owner, RDReportDocument& document, int32_t& style);

    // ---- the report expert ----
    // The report gallery; on OK its choice (0 an existing report, 2 a blank
    // report, 4, 6 or 7 a wizard).
    virtual int runReportGallery(RDReportDocument& document, int32_t& choice);
    // The creation wizard of the gallery's kind under `title`; IDOK when
    // the user finished it. Its owner is sent message 0x605 when it ends.
    virtual int runReportWizard(HWND owner, int32_t kind, ReportWizardInfo& info, const CString& title);
    // Builds the new report from the finished wizard's answers; a status.
    virtual uint32_t buildWizardReport(int32_t kind, ReportWizardInfo& info);
};

// Installs the designer's experts (null restores the headless default) and
// returns the previous ones; they must stay alive while installed.
IDesignerReportExperts* SetDesignerReportExperts(IDesignerReportExperts* experts);
IDesignerReportExperts& GetDesignerReportExperts();
