#pragma once
// The "Select Expert" (template 16689): a tab per field with a condition
// in the record or group selection formula, and "<New>", over the
// condition panel; New and Delete; Show Formula opens the area below, where
// the whole text of the current formula is edited, the formula workshop
// opened and the record or the group selection chosen. Every applied tab
// and committed text is written straight into its formula (the run's
// contexts, SelectExpertRun.h), whose caller keeps or restores them after
// OK or Cancel.
#include "designer/experts/ConditionPanel.h"
#include "designer/experts/SelectExpertRun.h"
#include "designer/experts/TFormulaEdit.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>
#include <vector>

class RDFieldDefinitionInterface;
class RDFieldManagerInterface;

class FieldSelectionDialog : public CSDialog {
    DECLARE_DYNAMIC(FieldSelectionDialog)
public:
    static constexpr UINT TemplateId = 16689;
    static constexpr int TabStrip = 4450;
    static constexpr int PanelPlace = 4400;
    static constexpr int NewButton = 4451;
    static constexpr int DeleteButton = 4470;
    static constexpr int ShowFormulaButton = 4428;
    static constexpr int HideFormulaButton = 4429;
    static constexpr int FormulaFrame = 4433;
    static constexpr int RecordRadio = 4434;
    static constexpr int GroupRadio = 4435;
    static constexpr int WorkshopButton = 4431;
    static constexpr int FormulaText = 4427;

    // `run` (started) and `initialField` (may be none; its tab is made
    // current even without a condition) must outlive the dialog. Without
    // `recordSelectionAvailable` every condition goes to the group selection.
    // `fieldAdded` (may be none), the caller's, is cleared once the tabs of
    // the fields with conditions are made, and set to 1 whenever a field's
    // tab is added after that.
    FieldSelectionDialog(CWnd* parent, SelectExpertRun& run, RDFieldManagerInterface* fields,
        RDFieldDefinitionInterface* initialField, bool recordSelectionAvailable, int16_t* fieldAdded = nullptr);
    // Lets go of the listed fields.
    ~FieldSelectionDialog() override;

    BOOL OnInitDialog() override;
    // Applies the current tab or the formula text; ends only when that succeeds.
    void OnOK() override;

    // The fields with tabs, in tab order; the current one (-1 while the
    // whole formula text is edited).
    const std::vector<RDFieldDefinitionInterface*>& getFields() const { return m_fields; }
    int32_t getCurrentIndex() const { return m_current; }
    bool isFormulaShown() const { return m_formulaShown; }
    ConditionPanel& panel() { return m_panel; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    bool isValidIndex(int32_t index) const;
    bool fieldUsesRecordSelection(const RDFieldDefinitionInterface* field) const;
    bool isRecordSelectionChecked() const;
    bool isRecordSelectionCurrent() const;
    SelectionFormulaContext& currentContext();
    SelectionFormulaContext& contextForField(const RDFieldDefinitionInterface* field);
    // Parses the formulas without a tree; false when one cannot be parsed.
    bool ensureTrees();
    void collectConditionedFields();
    void releaseFields();
    // Finds the field's tab or adds one (a field without a condition only
    // with `force`) and makes it current.
    void selectFieldTab(RDFieldDefinitionInterface* field, bool force);
    bool addFieldIfConditioned(RDFieldDefinitionInterface* field, bool force);
    void rebuildTabs(bool select);
    void selectCurrentTab();
    void onTabChanged();
    void newFieldTab();
    void deleteFieldTab();
    void loadCurrentTab();
    bool applyCurrentTab();
    void showFormulaText();
    bool applyFormulaEditText();
    bool commitFormulaText();
    void reparseFormula();
    void measureLayout();
    void layoutFormulaArea();
    void setFormulaShown(bool shown);
    void onFormulaEditFocus();
    void openFormulaWorkshop();
    void switchSelectionKind(bool record);
    void setRadio(bool record);
    void clearTabSelection();

    SelectExpertRun& m_run;
    RDFieldManagerInterface* m_fieldManager;
    RDFieldDefinitionInterface* m_initialField;
    bool m_recordSelectionAvailable;
    int16_t* m_fieldAdded;
    std::vector<RDFieldDefinitionInterface*> m_fields;
    int32_t m_current = 0;
    bool m_formulaShown = false;
    int m_width = 0;
    int m_expandedHeight = 0;
    int m_collapsedHeight = 0;
    ConditionPanel m_panel;
    TFormulaEdit m_formulaEdit;
};
