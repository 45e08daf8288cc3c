#pragma once
// The running total expert (template 22000): the fields offered in the
// list on the left, the name, the field summarized and the operation, and
// the evaluate and reset conditions. Every control change goes to the
// model; the controls then show it again.
#include "designer/experts/VRTotalEditDialogModel.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/dialogs/CSDialog.h"

class VRTotalEditDialog : public CSDialog {
    DECLARE_DYNAMIC(VRTotalEditDialog)
public:
    static constexpr UINT TemplateId = 22000;
    static constexpr int FieldList = 22001;
    static constexpr int NameEdit = 22002;
    static constexpr int SummarizedButton = 22003;
    static constexpr int EvaluateFieldButton = 22004;
    static constexpr int ResetFieldButton = 22005;
    static constexpr int SummarizedEdit = 22006;
    static constexpr int OperationList = 22007;
    static constexpr int EachRecordRadio = 22008;
    static constexpr int EvaluateFieldRadio = 22009;
    static constexpr int EvaluateFieldEdit = 22010;
    static constexpr int EvaluateGroupRadio = 22011;
    static constexpr int EvaluateGroupList = 22012;
    static constexpr int EvaluateFormulaRadio = 22013;
    static constexpr int EvaluateFormulaButton = 22014;
    static constexpr int NeverRadio = 22015;
    static constexpr int ResetFieldRadio = 22016;
    static constexpr int ResetFieldEdit = 22017;
    static constexpr int ResetGroupRadio = 22018;
    static constexpr int ResetGroupList = 22019;
    static constexpr int ResetFormulaRadio = 22020;
    static constexpr int ResetFormulaButton = 22021;
    static constexpr int SecondLabel = 22023;
    static constexpr int SecondEdit = 22024;
    static constexpr int NEdit = 22025;
    static constexpr int SecondButton = 22026;
    static constexpr int PercentageBox = 22027;
    static constexpr UINT EditHelpContext = 14515;
    static constexpr UINT CaptionStringId = 28736;

    VRTotalEditDialog(VRTotalEditDialogModel& model, CWnd* parent);

    VRTotalEditDialogModel& model() { return m_model; }

    BOOL OnInitDialog() override;
    // A duplicate name or an N out of range keeps the dialog open.
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The read-only field boxes of rows in use in the window colours, those
    // of rows not in use grey on the menu colour; a fixed field box and the
    // disabled name box on the menu colour.
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT colourType) override;

private:
    struct ConditionControls {
        int firstRadio;
        int fieldEdit;
        int fieldButton;
        int groupList;
        int formulaButton;
        int formulaRadio;
    };

    void showOperations();
    void showOperationExtras();
    void showConditions();
    void showCondition(const VRTotalEditDialogModel::Condition& condition, const ConditionControls& controls);
    void fillGroupList(int id, const VRTotalEditDialogModel::Condition& condition);
    void updateButtons();
    void setFieldText(int id, const RDFieldDefinition* field);
    // The ">" of a row: the list's field into the row, or the refusal.
    void takeField(VRTotalEditDialogModel::FieldRow row, int edit);
    void editFormula(VRTotalEditDialogModel::Condition& condition, int button, int radio);
    RDFieldDefinition* selectedField() const;
    bool readN();
    void enableControl(int id, bool enabled);
    void showControl(int id, bool shown);

    VRTotalEditDialogModel& m_model;
    CSImageButton m_evaluateFormulaButton;
    CSImageButton m_resetFormulaButton;
    CBrush m_windowBrush;
    CBrush m_menuBrush;
    bool m_showing = false;
};

// Runs the expert on the model; true after OK.
bool RunRunningTotalExpert(VRTotalEditDialogModel& model, CWnd* parent);
