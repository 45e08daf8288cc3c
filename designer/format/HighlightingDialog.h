#pragma once
// The "Highlighting Expert" (template 16726): the conditions of one field
// object in priority order, New and Remove, the raise and lower buttons,
// and the editor of the selected condition (its subject, comparison,
// values, font style, font colour, background and border). It works on
// copies; after IDOK the caller takes the new list.
#include "designer/format/ConditionValueFields.h"
#include "designer/format/HighlightingDialogModel.h"
#include "designer/format/HighlightingListBox.h"
#include "designer/format/VColorCombo.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/resize/CSResizeDialog.h"

#include <initializer_list>

class HighlightingDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(HighlightingDialog)
public:
    static constexpr int HelpButton = 57670;
    static constexpr UINT TemplateId = 16726;
    static constexpr int ConditionList = 17363;
    static constexpr int RaiseButton = 17371;
    static constexpr int LowerButton = 17370;
    static constexpr int NewButton = 16977;
    static constexpr int RemoveButton = 17364;
    static constexpr int SubjectList = 17747;
    static constexpr int ComparisonList = 17356;
    static constexpr int FirstValueEdit = conditionvaluefields::FirstValueEdit;
    static constexpr int SecondValueEdit = conditionvaluefields::SecondValueEdit;
    static constexpr int FirstValueList = conditionvaluefields::FirstValueList;
    static constexpr int SecondValueList = conditionvaluefields::SecondValueList;
    static constexpr int AndLabel = 17366;
    static constexpr int FontStyleList = 4131;
    static constexpr int FontColourList = 17362;
    static constexpr int BackgroundList = 17361;
    static constexpr int BorderList = 17357;
    static constexpr int SampleFrame = 17367;
    // Posted when a value field loses the focus (the field's id as wParam):
    // its value is checked then, after the focus has settled.
    static constexpr UINT ValidateValueMessage = WM_USER + 132;

    HighlightingDialog(RDFieldObject& object, const HighlightingItemList& conditions, CWnd* parent);

    HighlightingDialogModel& model() { return m_model; }
    // After IDOK: the new conditions, now the caller's.
    HighlightingItemList* takeResult() { return m_model.takeResult(); }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    // The drag of a row onto another, and the sample frame's drawing.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void fillSubjects();
    // "Other Fields..." asks the installed field chooser.
    HighlightingDialogModel::FieldChooser fieldChooser();
    void fillRows();
    void fillComparisons();
    // Shows the value lists or the edits, by whether the subject's values
    // were read, the second only for a range; the lists hold those values.
    void showValueFields(bool range);
    // The first or second value field shown (list or edit).
    int valueField(bool second) const;
    void redrawSelectedRow();
    // The editor shows the selected condition.
    void showCondition();
    void enableControls();
    // The colour of the entry chosen in a colour list ("Custom" asks the
    // colour dialog first).
    uint32_t chosenColour(VColorCombo& list);
    void selectColour(VColorCombo& list, uint32_t colour);
    // The value field's text read; the message and the focus when it does not.
    bool checkValue(bool second);
    // Japanese and Korean word order: the labels after the inputs and the
    // comparison after both values; a comparison of one value then trades
    // places with the second value, so that it follows the first.
    void arrangeForWordOrder();
    void arrangeForComparison(bool range);
    // The resizing layout takes the controls' new places as theirs.
    void rebaseControls(std::initializer_list<int> ids);

    RDFieldObject& m_object;
    HighlightingDialogModel m_model;
    HighlightingListBox m_rows;
    HighlightingSampleColours m_sampleColours;
    VColorCombo m_fontColours;
    VColorCombo m_backgrounds;
    CSImageButton m_raise;
    CSImageButton m_lower;
    bool m_showing = false;
    // Leaving a value field checks it, except for the press on Cancel or
    // Remove (which tell the dialog of it) that takes the focus away.
    bool m_validating = true;
    bool m_wordOrderSwapped = false;
    bool m_arrangedForRange = false;
    // The model's browse the lists hold; none yet.
    uint32_t m_listedBrowse = UINT32_MAX;
};
