#pragma once
// The "Enter Parameter Values" dialog (template 22744): the parameter list
// over the value-entry panel. It copies what the user types, picks and
// ticks into its model (VEnterPromptingVarValueModel) and shows the model
// after each change; a refusal is a message box with the focus back on the
// failing entry and its character selected. The caller's records change
// only after OK, through PromptForParameterValues.
#include "designer/database/VEnterPromptingVarValueModel.h"
#include "widgets/dialogs/CSDialog.h"
#include "widgets/masks/CMaskEdit.h"

#include <array>

class VEnterPromptingVarValueDialog : public CSDialog {
    DECLARE_DYNAMIC(VEnterPromptingVarValueDialog)
public:
    static constexpr UINT TemplateId = 22744;
    static constexpr int ParameterList = 17588;
    static constexpr int PromptText = 17382;
    static constexpr int SetNullBox = 17653;
    static constexpr int PickFromDefaultsBox = 17515;
    static constexpr int DiscreteLabel = 17657;
    static constexpr int AddDiscreteButton = 17654;
    static constexpr int StartLabel = 17553;
    static constexpr int EndLabel = 17554;
    static constexpr int StartIncludedBox = 17557;
    static constexpr int EndIncludedBox = 17558;
    static constexpr int NoLowerBoundBox = 17559;
    static constexpr int NoUpperBoundBox = 17560;
    static constexpr int AddRangeButton = 17536;
    static constexpr int ValuesHeader = 17661;
    static constexpr int ValuesList = 17402;
    static constexpr int RemoveButton = 17564;
    static constexpr int ResetButton = 1001;
    static constexpr int TopSeparator = 1000;
    static constexpr int RangeSeparator = 17561;
    static constexpr int ValuesSeparator = 17562;
    // Per position (discrete, start, end): drop-down, edit, date picker, time picker.
    static constexpr std::array<int, 3> DropDowns{17655, 17535, 16926};
    static constexpr std::array<int, 3> Edits{17806, 17807, 17808};
    static constexpr std::array<int, 3> DatePickers{17399, 17401, 17404};
    static constexpr std::array<int, 3> TimePickers{17400, 17403, 17405};

    // The model must outlive the dialog.
    VEnterPromptingVarValueDialog(CWnd* parent, VEnterPromptingVarValueModel& model);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    VEnterPromptingVarValueModel& model() { return m_model; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    // Shows the model: texts, drop-downs, pickers, boxes, the values list, visibility and enabling.
    void showPanel();
    void showEnabling();
    void showPickers(int32_t position);
    void selectParameter();
    void refuse(const VParameterValuePanel::Failure& failure);
    // The position of an entry control's id; -1 for none.
    static int32_t positionOf(const std::array<int, 3>& ids, UINT id);
    void pickerChanged(UINT id);
    bool checked(int id) const;
    void check(int id, bool on);
    void show(int id, bool shown);
    void enable(int id, bool enabled);

    VEnterPromptingVarValueModel& m_model;
    std::array<CMaskEdit, 3> m_edits;
    // Set while the dialog writes into its controls, whose change notices then are not the user's.
    bool m_showing = false;
};
