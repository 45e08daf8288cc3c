#pragma once
// The "Chart Color Format Expert" (template 16395): the colour conditions
// of one chart in priority order, New and Remove, the raise and lower
// buttons, and the editor of the selected condition (the chart field, the
// comparison, its values and the riser colour). OK gives the chart copies
// of the conditions; Cancel changes nothing.
#include "designer/format/ChartHighlightingListBox.h"
#include "designer/format/ConditionValueFields.h"
#include "designer/format/VChtColorFmtDialogModel.h"
#include "designer/format/VColorList.h"
#include "widgets/buttons/CSFlatButton.h"
#include "widgets/resize/CSResizeDialog.h"

class CWnd;

class VChtColorFmtDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(VChtColorFmtDialog)
public:
    static constexpr int HelpButton = 57670;
    static constexpr UINT TemplateId = 16395;
    static constexpr int ConditionList = 17363;
    static constexpr int RaiseButton = 17069;
    static constexpr int LowerButton = 17070;
    static constexpr UINT RaiseBitmap = 19111;
    static constexpr UINT LowerBitmap = 19112;
    static constexpr int NewButton = 16977;
    static constexpr int RemoveButton = 17364;
    static constexpr int FieldList = 17747;
    static constexpr int ComparisonList = 17356;
    static constexpr int FirstValueEdit = conditionvaluefields::FirstValueEdit;
    static constexpr int SecondValueEdit = conditionvaluefields::SecondValueEdit;
    static constexpr int FirstValueList = conditionvaluefields::FirstValueList;
    static constexpr int SecondValueList = conditionvaluefields::SecondValueList;
    static constexpr int AndLabel = 17366;
    static constexpr int ColourList = 16978;

    VChtColorFmtDialog(RDChartStyle& chart, const RDValueGridDefinitionBase* valueGrid, CWnd* parent);

    VChtColorFmtDialogModel& model() { return m_model; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The drag of a row onto another.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void fillRows();
    // Shows the value lists or the edits, by whether the field's values
    // were read, the second only for a range; the lists hold those values.
    void showValueFields(bool range);
    // The first or second value field shown (list or edit).
    int valueField(bool second) const;
    void redrawSelectedRow();
    void showCondition();
    void enableControls();
    uint32_t chosenColour();
    void tell(const CString& message);
    CString editText(int id) const;

    VChtColorFmtDialogModel m_model;
    ChartHighlightingListBox m_rows;
    VColorList m_colours;
    CSFlatButton m_raise;
    CSFlatButton m_lower;
    bool m_showing = false;
    // The model's browse the lists hold; none yet.
    uint32_t m_listedBrowse = UINT32_MAX;
};

// Runs the dialog on the chart; true when it ended with OK.
bool RunChartColorFormatDialog(RDChartStyle& chart, const RDValueGridDefinitionBase* valueGrid, CWnd* parent);
