#pragma once
// The designer's answer to what a report document asks of its host: one
// host for every document the designer shows, handing each request to the
// runner registered for it. A request nobody registered keeps the
// headless answer (Cancel, nothing chosen). The field value list is the
// value browser's, whichever the experts installed. It is also the
// sections' designer host, whose insert-subreport sheet the experts
// register.
#include "automation/sections/SectionDesignerHost.h"
#include "report/document/RDDesignerHostInterface.h"

#include <functional>

class VDesignerHost : public RDDesignerHostInterface, public ISectionDesignerHost {
public:
    using HighlightingRunner =
        std::function<int(RDReportObject& object, const HighlightingItemList& items, HighlightingItemList*& edited)>;
    using EditSummaryRunner = std::function<CSCommand*(RDReportDefinition& definition, RDReportObject& object)>;
    using EditPromptingVarRunner = std::function<uint32_t(RDReportDocument& document,
        RDFieldDefinitionInterface& parameter, HWND owner, CSCommand*& command)>;
    using InsertSubreportRunner = std::function<int(HWND parent, RDReportDocument& document, const VARIANT& designers,
        InsertSubreportChoice& choice)>;
    using RunningTotalRunner = std::function<int(RunningTotalDialogRequest& request)>;
    using FindDialogRunner = std::function<bool(RDReportDocument& document, RDReportObject* start)>;
    using FormulaWorkshopRunner = std::function<FormulaWorkshopOutcome(const FormulaWorkshopRequest& request)>;

    // The process's host (registered runners live as long as it does).
    static VDesignerHost& instance();

    // Replaces the runner; an empty one puts the headless answer back.
    void registerHighlightingDialog(HighlightingRunner runner);
    void registerInsertSubreportSheet(InsertSubreportRunner runner);
    void registerEditSummaryDialog(EditSummaryRunner runner);
    void registerEditPromptingVarDialog(EditPromptingVarRunner runner);
    void registerRunningTotalDialog(RunningTotalRunner runner);
    void registerFindDialog(FindDialogRunner runner);
    void registerFormulaWorkshop(FormulaWorkshopRunner runner);

    void sectionRemoving(RDSection* section) override;
    int runHighlightingDialog(RDReportObject& object, const HighlightingItemList& items,
        HighlightingItemList*& edited) override;
    // The registered summary editor's command; none without one.
    CSCommand* runEditSummaryDialog(RDReportDefinition& definition, RDReportObject& object) override;
    // The registered parameter dialog's answer; no command and 0 without one.
    uint32_t editPromptingVarWithDialog(RDReportDocument& document, RDFieldDefinitionInterface& parameter,
        HWND owner, CSCommand*& command) override;
    // The browser's list over the field's values, for looking only.
    void browseFieldValues(HWND parent, RDFieldManagerInterface* fields, RDFieldDefinitionInterface* field) override;
    // The registered sheet; IDCANCEL without one.
    int runInsertSubreportSheet(HWND parent, RDReportDocument& document, const VARIANT& designers,
        InsertSubreportChoice& choice) override;
    // The registered running total expert's answer; IDCANCEL without one.
    int runRunningTotalDialog(RunningTotalDialogRequest& request) override;
    // The registered find dialog; false (no dialog) without one.
    bool runFindDialog(RDReportDocument& document, RDReportObject* start) override;
    // The registered workshop's answer; Cancelled without one.
    FormulaWorkshopOutcome RunFormulaWorkshop(const FormulaWorkshopRequest& request) override;

private:
    VDesignerHost() = default;

    HighlightingRunner m_highlighting;
    InsertSubreportRunner m_insertSubreport;
    EditSummaryRunner m_editSummary;
    EditPromptingVarRunner m_editPromptingVar;
    RunningTotalRunner m_runningTotal;
    FindDialogRunner m_findDialog;
    FormulaWorkshopRunner m_formulaWorkshop;
};
