#pragma once
// The parameter field definition dialog (template 16486) over its model:
// the name (a value set chosen from combo box 1095 when linking), the
// prompting text, the value type, the multiple/discrete/range choice of
// non-boolean parameters, the group of boolean ones, and the default
// values dialog of the value type behind "Default Values...". OK checks
// the choices and keeps the dialog open with the message of a failed
// check; the command the caller runs is built from the model afterwards.
#include "designer/database/RVCreateNewPromptingVarModel.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/edits/CSFilteredEdit.h"

class CSCommand;
class CWnd;
class RDPromptingVarFieldDefinition;
class RDReportDocument;
class VOLAPFilterInfo;

class RVCreateNewPromptingVarDlg : public CSDialog {
    DECLARE_DYNAMIC(RVCreateNewPromptingVarDlg)
public:
    static constexpr UINT TemplateId = 16486;
    static constexpr int NameEdit = 16987;
    static constexpr int LinkCombo = 1095;
    static constexpr int PromptEdit = 16989;
    static constexpr int ValueTypeCombo = 16988;
    static constexpr int MultipleCheck = 17521;
    static constexpr int DiscreteRadio = 17522;
    static constexpr int RangeRadio = 17523;
    static constexpr int DiscreteAndRangeRadio = 17565;
    static constexpr int PlaceInGroupCheck = 17524;
    static constexpr int GroupNumberLabel = 17525;
    static constexpr int GroupNumberEdit = 17526;
    static constexpr int ExclusiveCheck = 17527;
    static constexpr int DefaultValuesButton = 17570;
    static constexpr int AllowEditingCheck = 17354;

    // The model set up for creating or editing; `document` gives the report
    // the default values dialogs browse; `info` may be none.
    RVCreateNewPromptingVarDlg(CWnd* parent, RDReportDocument& document, RVCreateNewPromptingVarModel& model,
        VOLAPFilterInfo* info);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    // Every control from the model: texts, checks, enabling and showing.
    void refresh();
    void updateOk();
    void readControls();
    void onValueTypeChosen();
    void onLinkChosen(bool selection);
    void runDefaultValues();
    bool checked(int id) const;
    void setChecked(int id, bool on);
    void enable(int id, bool on);
    void show(int id, bool on);
    void message(UINT id, const CString& argument, UINT icon, bool parentCaption);

    RDReportDocument& m_document;
    RVCreateNewPromptingVarModel& m_model;
    VOLAPFilterInfo* m_info;
    CSFilteredEdit m_nameEdit;
    bool m_refreshing = false;
};

// The dialog creating a parameter of `document`: on OK `name` and a new
// RDNewPromptVarCommand in `command` (the caller's), 14594 when it cannot
// be made; on Cancel no command and 0.
uint32_t RunNewParameterFieldDialog(CWnd* parent, RDReportDocument& document, CString& name, CSCommand*& command,
    VOLAPFilterInfo* info);
// The dialog editing `parameter`: on OK a new RDEditPromptVarCommand.
uint32_t RunEditParameterFieldDialog(CWnd* parent, RDReportDocument& document,
    const RDPromptingVarFieldDefinition& parameter, CSCommand*& command, VOLAPFilterInfo* info);
