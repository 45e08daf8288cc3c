#pragma once
// Extract Custom Function from Formula over its model: the report's
// formulas in a tree; for the one selected, the new function's name,
// return type, summary and arguments (each field of the formula, its type,
// the argument's name and description, edited in place and reordered), the
// formula's text and whether the formula is to call the new function; the
// reasons instead when it cannot be extracted. OK checks the names and adds
// the function as one undoable step.
#include "designer/formula/ExtractCustomFunctionModel.h"
#include "designer/formula/ReadOnlyFieldBrush.h"
#include "designer/formula/VFormulaFieldItemSource.h"
#include "designer/formula/VItemTree.h"
#include "widgets/editgrid/InPlaceEdit.h"
#include "widgets/editgrid/TovrinGridCtrl.h"
#include "widgets/resize/CSResizeDialog.h"

class ExtractCustomFunctionDialog : public CSResizeDialog {
    DECLARE_DYNAMIC(ExtractCustomFunctionDialog)
public:
    static constexpr UINT TemplateId = 16887;
    static constexpr int FormulaTree = 17793;
    static constexpr int NameEdit = 17794;
    static constexpr int MoreInfoButton = 17590;
    static constexpr int ReturnTypeEdit = 17795;
    static constexpr int SummaryEdit = 17796;
    static constexpr int ArgumentGrid = 17716;
    static constexpr int CellEdit = 17802;
    static constexpr int MoveUpButton = 17589;
    static constexpr int MoveDownButton = 17809;
    static constexpr int FormulaTextEdit = 17797;
    static constexpr int ModifyFormulaBox = 17273;
    static constexpr int ProblemEdit = 17798;
    static constexpr int ArgumentNameColumn = 2;
    static constexpr int DescriptionColumn = 3;
    static constexpr uint32_t ColumnHeaders[4] = {25861, 25848, 25862, 25849};

    // The model and `manager` must outlive the dialog.
    ExtractCustomFunctionDialog(ExtractCustomFunctionModel& model, RDFieldManager& manager, CWnd* parent);

    // The formula selected first (none: the tree's first).
    void setInitialFormula(RDFormulaFieldDefinition* formula) { m_initialFormula = formula; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    VItemTree& getTree() { return m_tree; }
    TovrinGridCtrl& getGrid() { return m_grid; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    // Whether the selection may move to `item`.
    bool mayLeaveFor(HTREEITEM item);
    void showFormula(RDFormulaFieldDefinition* formula);
    void fillGrid();
    void updateMoveButtons();
    void beginCellEdit(int32_t row, int32_t column);
    void endCellEdit(const CString& text);
    void moveArgument(bool up);
    void enterMoreInfo();
    void readControls();
    void showProblems(bool shown);

    ExtractCustomFunctionModel& m_model;
    VFormulaFieldItemSource m_source;
    VItemTree m_tree;
    TovrinGridCtrl m_grid;
    InPlaceEdit m_cellEdit;
    bool m_cellEditing = false;
    RDFormulaFieldDefinition* m_initialFormula = nullptr;
    ReadOnlyFieldBrush m_readOnlyBrush;
};
