#pragma once
// The formula expert's window over its model: the custom functions in a
// tree; the chosen one's summary, return type and arguments, each with the
// value it is bound to. A Value cell is edited through a drop-down put over
// it: a default value, a report field the argument takes, the optional
// value, a boolean word, or a constant typed into it (Enter takes it).
// Reset Values binds every argument afresh; More Info shows the function's
// properties. Shown alone, OK writes the call into the formula; a function
// of the repository is added to the report first, once the user agrees.
// As the workshop's editor pane it has no OK or Cancel: the workshop's save
// applies it, Escape goes to the workshop, and closing asks whether to save;
// Tab walks its own controls and its Help button stays a button. While it
// exists the report's views and listeners hear of no change but its own.
#include "designer/formula/FormulaExpertModel.h"
#include "designer/formula/ReadOnlyFieldBrush.h"
#include "designer/formula/VCustomFunctionItemSource.h"
#include "designer/formula/VItemTree.h"
#include "widgets/editgrid/TovrinGridCtrl.h"
#include "widgets/resize/CSResizeDialog.h"

#include <vector>

class VGeneralEditorController;

class FormulaExpertDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(FormulaExpertDialog)
public:
    static constexpr UINT TemplateId = 16911;
    static constexpr int FunctionTree = 17777;
    static constexpr int SummaryEdit = 17775;
    static constexpr int ReturnTypeEdit = 17776;
    static constexpr int ResetValuesButton = 17816;
    static constexpr int MoreInfoButton = 17589;
    static constexpr int ArgumentGrid = 17774;
    static constexpr int ValueChooser = 17778;
    // The labels of the return type and of the grid, which move with them.
    static constexpr int ReturnTypeLabel = 17779;
    static constexpr int ArgumentsLabel = 17780;
    static constexpr int ValueColumn = 3;
    // Posted when the drop-down lost the focus, read once the focus moved.
    static constexpr UINT ChooserFocusLostMessage = WM_USER + 0x240;
    static constexpr uint32_t ColumnHeaders[4] = {FormulaExpertModel::NameHeader, FormulaExpertModel::TypeHeader,
        FormulaExpertModel::DescriptionHeader, FormulaExpertModel::ValueHeader};

    // The model and `document` must outlive the dialog.
    FormulaExpertDialog(FormulaExpertModel& model, RDReportDocument& document, CWnd* parent);
    ~FormulaExpertDialog() override;

    // The pane inside `container` of the workshop `workshop`, its title the
    // workshop's; FALSE when it cannot be made.
    BOOL createPane(CWnd* container, VGeneralEditorController* workshop);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Writes the call into the formula when modified: 0, 2 when the user
    // declined or a check failed (said to the user), or the command's status.
    uint32_t applyToFormula();
    // The close query: unsaved changes unless `force` ask 18043; Yes applies
    // (IDCANCEL when that fails), No leaves the formula as last applied.
    // IDNO when there was nothing to ask.
    int queryClose(bool force);

    VItemTree& getTree() { return m_tree; }
    TovrinGridCtrl& getGrid() { return m_grid; }
    bool isChoosing() const { return m_choosingRow >= 0; }

protected:
    // Embedded, the in-place edit's Enter and Escape are the pane's; other
    // keys go on to the workshop (its accelerators, F6).
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void selectItem(HTREEITEM item);
    void showFunction(RDCustomFunctionFieldDefinition* function, const CString& repositoryKey = CString());
    void fillGrid();
    void beginChoosing(int32_t row);
    void endChoosing();
    // The drop-down lost the focus: to another window of the application the
    // edit ends (a typed text taken), with the application's activation it
    // goes on.
    void chooserFocusLost();
    void chosen();
    // The typed text taken as the row's constant; false (the chooser kept
    // open) when it is no value of the argument's type.
    bool takeTypedText();
    // The Supply Value dialog's constant, the Choose Field dialog's field.
    void enterConstant(size_t row);
    void chooseOtherField(size_t row);
    void showMessage(uint32_t id, UINT icon);
    void enterMoreInfo();

    FormulaExpertModel& m_model;
    // Its views and listeners hear no change while the expert is shown; the
    // expert's own change command is let through (the model does that).
    RDReportDocument& m_document;
    // The workshop the pane is embedded in; none when shown alone.
    VGeneralEditorController* m_workshop = nullptr;
    VCustomFunctionItemSource m_source;
    VItemTree m_tree;
    TovrinGridCtrl m_grid;
    std::vector<FormulaExpertModel::Choice> m_choices;
    int32_t m_choosingRow = -1;
    ReadOnlyFieldBrush m_readOnlyBrush;
};

// The formula expert on `formula` of `document`'s report, shown alone;
// IDOK once the call's text went into the formula.
INT_PTR RunFormulaExpert(RDReportDocument& document, RDFormulaFieldDefinition& formula, CWnd* parent);
