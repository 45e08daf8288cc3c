#pragma once
// The Supply Value dialog: one constant of a formula value type that a
// single text box holds badly, entered in its editors (edits, date-time
// pickers for dates and times, the range kind and two bounds, the list of
// an array's values) and answered as one formula expert value; in
// view-only mode it only shows the initial value and offers Close.
#include "designer/format/VDDListBox.h"
#include "designer/formula/ComplexTypeEditorModel.h"
#include "widgets/buttons/CSImageButton.h"
#include "widgets/resize/CSResizeDialog.h"

#include <memory>

class ComplexTypeEditor : public CSResizeDialog {
    DECLARE_DYNAMIC(ComplexTypeEditor)
public:
    static constexpr UINT TemplateId = 16886;
    static constexpr int Description = 17804;
    static constexpr int ValueLabel = 17349;
    static constexpr int RangeKindList = 17788;
    static constexpr int FirstEdit = 17789;
    static constexpr int SecondEdit = 17786;
    static constexpr int FirstPicker = 17790;
    static constexpr int SecondPicker = 17785;
    static constexpr int AndLabel = 17366;
    static constexpr int AddLabel = 1040;
    static constexpr int BooleanList = 17828;
    static constexpr int ValueList = 17716;
    static constexpr int AddButton = 17174;
    static constexpr int RemoveButton = 17145;
    static constexpr int MoveUpButton = 17803;
    static constexpr int MoveDownButton = 17589;
    static constexpr uint32_t CloseText = 25842;

    // `initial` (may be none) must outlive the dialog.
    ComplexTypeEditor(FLValueType valueType, const FormulaExpertValue* initial, const CString& caption,
        const CString& description, bool caseSensitive, bool rejectDuplicates, bool viewOnly, CWnd* parent);

    // The value after OK; none after Cancel or when it could not be read.
    std::unique_ptr<FormulaExpertValue> takeResult() { return std::move(m_result); }
    const ComplexTypeEditorModel& model() const { return m_model; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void show(int id, bool shown);
    int rangeKind() const;
    void followRangeKind();
    // The scalar in editor `first` or the second; none when it reads none.
    std::unique_ptr<FormulaExpertValue> editorValue(bool first) const;
    std::unique_ptr<FormulaExpertValue> editorsValue() const;
    void showInEditors(const FormulaExpertValue& value);
    void fillValueList(int selected);
    void updateListButtons();
    void addValue();
    void takeBack();
    void normalise(int edit);

    ComplexTypeEditorModel m_model;
    const FormulaExpertValue* m_initial;
    CString m_caption;
    CString m_description;
    bool m_viewOnly;
    std::unique_ptr<FormulaExpertValue> m_result;
    // The values reorder by dragging within the list; the move buttons show
    // their arrows.
    VDDListBox m_values;
    CSImageButton m_moveUp;
    CSImageButton m_moveDown;
};
