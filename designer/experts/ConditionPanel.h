#pragma once
// The condition panel: one field's condition edited in a host dialog, as
// the select expert and the named group dialog show it. The panel is a
// child window made from its own template over a placeholder control of
// the host (the placeholder is hidden): the operator list offered by the
// field's value type, and the value controls the chosen operator needs
// (one value, two values, a list with Add and Remove, the period list, the
// formula text), with Browse for the field's database values, which the
// value boxes also drop down. It enables
// the host's OK while the condition is complete and, for a term that names
// other fields, disables the host's Delete.
#include "designer/experts/BrowseComboBox.h"
#include "designer/experts/BrowseListBoxData.h"
#include "designer/experts/ConditionPanelModel.h"
#include "widgets/combos/TAddComboBox.h"
#include "widgets/dialogs/CSDialog.h"

class ConditionPanel : public CSDialog {
    DECLARE_DYNAMIC(ConditionPanel)
public:
    static constexpr UINT TemplateId = 16692;
    static constexpr int OperatorList = 4402;
    static constexpr int PeriodList = 4403;
    static constexpr int FirstValue = 4404;
    static constexpr int SecondValue = 4405;
    static constexpr int ValueList = 4406;
    static constexpr int BrowseButton = 4407;
    static constexpr int AndNote = 4410;
    static constexpr int FormulaEdit = 4411;
    static constexpr int AddButton = 4413;
    static constexpr int RemoveButton = 4414;
    static constexpr int CompositeNote = 4430;
    static constexpr int WildcardNote = 4432;
    // The host's controls the panel enables.
    static constexpr int HostOkButton = 1;
    static constexpr int HostDeleteButton = 4470;
    static constexpr uint16_t ValueTextLimit = 50;
    // Posted to itself when the operator's list closes.
    static constexpr UINT OperatorClosedMessage = 0x9EE;

    // `host` and `field` must outlive the panel; `field` may be none (the
    // panel then shows no condition). `withFormula` offers "formula:" (a
    // selection formula is edited).
    ConditionPanel(CWnd& host, int placeholderId, RDFieldDefinition* field, int32_t valueType,
        bool withFormula = false);

    // Makes the panel's window over the placeholder; false when it cannot be made.
    bool create();

    // Another field (none: nothing shown), its condition "is any value.".
    void setField(RDFieldDefinition* field, int32_t valueType);
    // Shows the condition: its operator and values; `rawText` is the
    // formula text of a "formula:" condition, `onlyField` false when the
    // field's terms name other fields.
    void setCondition(const FieldRange& condition, const CString& rawText = CString(), bool onlyField = true);
    // The condition the controls give. A value that is none of the field's
    // type is refused with its message, the focus on the control holding it:
    // false, `condition` unchanged.
    bool getCondition(FieldRange& condition, CString& rawText);
    // Whether the controls hold a complete condition (OK may be pressed).
    bool isComplete();
    // The focus into the control the operator's values are typed in.
    void focusValueControl();

    ConditionPanelModel& model() { return m_model; }
    // The texts of the value controls as they stand.
    ConditionPanelTexts readTexts();

    BOOL OnInitDialog() override;
    // Enter and Escape are the host's.
    void OnOK() override;
    void OnCancel() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    const UINT* getTransparentControls() override;

private:
    void fillOperatorList();
    void selectOperatorItem();
    void updateValueControls();
    void showConditionValues();
    void clearValues();
    void joinTrio(bool join);
    void updateOkButton();
    void browse();
    // The field whose values Browse offers: none for a summary.
    RDFieldDefinition* browseField() const;
    // Shows the control when `shown` is not 0.
    void show(int id, uint32_t shown);

    CWnd& m_host;
    int m_placeholderId;
    ConditionPanelModel m_model;
    // The values the two value boxes drop down: the browse field's.
    BrowseListBoxData m_browsedValues;
    BrowseComboBox m_firstValue;
    BrowseComboBox m_secondValue;
    TLBCBListBox m_valueList;
    TLBCBButton m_addButton;
    TLBCBButton m_removeButton;
    // While the controls are filled their notifications change nothing.
    bool m_filling = false;
    // The control the next browsed value goes into.
    int m_browseTarget = 0;
};
