/*
 * Runs the dialog that turns a formula into a custom function, leaving the analysis and the change
 * itself to the model. Picking a tree item asks mayLeaveFor first; then showFormula has the model
 * analyse the formula and fills the panes from the result. Grid rows and model arguments share one
 * index, which cell editing, moving and the focus after a refusal rely on. Cells are edited in a
 * single edit box laid over the grid, whose text reaches the model only through endCellEdit, so
 * leaving the formula, More Info and OK close it first.
 */
#include "designer/formula/ExtractCustomFunctionDialog.h"

#include "designer/formula/CustomFunctionHelpTextEditor.h"
#include "designer/formula/CustomFunctionPropertiesEditor.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(ExtractCustomFunctionDialog, CSResizeDialog)

namespace {

CString extractDialogString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

// The controls that showProblems hides as a group while ProblemEdit takes their place. The tree
// and the OK, Cancel and Help buttons are not among them, so another formula can still be picked
// when one cannot be extracted.
constexpr int ExtractRightHandControls[] = {ExtractCustomFunctionDialog::NameEdit,
    ExtractCustomFunctionDialog::MoreInfoButton, ExtractCustomFunctionDialog::ReturnTypeEdit,
    ExtractCustomFunctionDialog::SummaryEdit, ExtractCustomFunctionDialog::ArgumentGrid,
    ExtractCustomFunctionDialog::MoveUpButton, ExtractCustomFunctionDialog::MoveDownButton,
    ExtractCustomFunctionDialog::FormulaTextEdit, ExtractCustomFunctionDialog::ModifyFormulaBox};

} // namespace

// Members are built in the order of their declaration, so m_source must stay declared before
// m_tree, which is constructed from it.
ExtractCustomFunctionDialog::ExtractCustomFunctionDialog(ExtractCustomFunctionModel& model, RDFieldManager& manager,
    CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, FALSE), m_model(model), m_source(&manager), m_tree(m_source),
      m_grid(4)
{
}

BOOL ExtractCustomFunctionDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    m_readOnlyBrush.create();
    addControl(FormulaTree, 0.0, 1.0, 0.0, 0.0);
    for (int id : {NameEdit, SummaryEdit, ModifyFormulaBox})
        addControl(static_cast<UINT>(id), 1.0, 0.0, 0.0, 0.0);
    addControl(MoreInfoButton, 0.0, 0.0, 1.0, 0.0);
    addControl(FormulaTextEdit, 1.0, 1.0, 0.0, 0.0);
    addControl(ProblemEdit, 1.0, 1.0, 0.0, 0.0);
    for (int id : {MoveUpButton, MoveDownButton})
        addControl(static_cast<UINT>(id), 0.0, 0.0, 1.0, 0.0);
    for (int id : {IDOK, IDCANCEL, ID_HELP})
        addControl(static_cast<UINT>(id), 0.0, 0.0, 1.0, 1.0);

    (void)m_grid.attach(this, ArgumentGrid);
    addControl(&m_grid, 1.0, 0.0, 0.0, 0.0);
    // Only columns 2 and 3, the argument's name and description, can be edited; endCellEdit
    // depends on this when it takes every column but the name for the description.
    const uint16_t editable[4] = {0, 0, 1, 1};
    m_grid.setColumnEditable(editable);
    CString headers[4];
    for (int i = 0; i < 4; ++i)
        headers[i] = extractDialogString(ColumnHeaders[i]);
    m_grid.insertColumns(headers);
    // One edit box serves all cells. It is created without WS_VISIBLE and at a token size, because
    // beginCellEdit places and shows it; its CellEdit id is how OnWndMsg recognises the end of an
    // edit.
    const HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(CellEdit)), nullptr, nullptr);
    (void)m_cellEdit.SubclassWindow(edit);

    ::SetWindowTextW(GetDlgItem(NameEdit), m_model.name.GetString());
    ::SendMessageW(GetDlgItem(ModifyFormulaBox), BM_SETCHECK, m_model.modifyFormula ? BST_CHECKED : 0, 0);
    if (!m_tree.subclassDlgItem(FormulaTree, this))
        return TRUE;
    HTREEITEM first = nullptr;
    for (HTREEITEM root = m_tree.getRootItem(); root; root = m_tree.getNextSiblingItem(root)) {
        for (HTREEITEM item = m_tree.getChildItem(root); item; item = m_tree.getNextSiblingItem(item)) {
            const auto* formula = reinterpret_cast<RDFormulaFieldDefinition*>(m_tree.getItemData(item));
            // The first formula met is the fallback and gives way to the item of m_initialFormula
            // if the walk comes to it. The break below ends only this root's items, not the walk
            // over the roots.
            if (!first || formula == m_initialFormula)
                first = item;
            if (formula == m_initialFormula)
                break;
        }
    }
    if (HTREEITEM root = m_tree.getRootItem())
        m_tree.expandItem(root, TRUE);
    if (first) {
        m_tree.selectItem(first, TRUE);
        // Called directly, so the panes are filled here without depending on a notification from
        // the selection above.
        showFormula(reinterpret_cast<RDFormulaFieldDefinition*>(m_tree.getItemData(first)));
    } else {
        showFormula(nullptr);
    }
    return TRUE;
}

void ExtractCustomFunctionDialog::showProblems(bool shown)
{
    for (int id : ExtractRightHandControls)
        ::ShowWindow(GetDlgItem(id), shown ? SW_HIDE : SW_SHOW);
    ::ShowWindow(m_grid.m_hWnd, shown ? SW_HIDE : SW_SHOW);
    ::ShowWindow(GetDlgItem(ProblemEdit), shown ? SW_SHOW : SW_HIDE);
}

void ExtractCustomFunctionDialog::showFormula(RDFormulaFieldDefinition* formula)
{
    // Must come first: the texts, the problems and the rows read below are all worked out by this
    // call.
    m_model.selectFormula(formula);
    ::SetWindowTextW(GetDlgItem(FormulaTextEdit), m_model.getFormulaText().GetString());
    // Having no formula does not count as a problem: the usual controls stay visible, with the
    // formula text, return type and grid empty.
    const bool problems = formula && !m_model.canExtract();
    ::SetWindowTextW(GetDlgItem(ProblemEdit), m_model.getProblemText().GetString());
    showProblems(problems);
    ::SetWindowTextW(GetDlgItem(ReturnTypeEdit), m_model.getReturnTypeText().GetString());
    fillGrid();
}

void ExtractCustomFunctionDialog::fillGrid()
{
    m_grid.deleteAllRows();
    // Cells follow the order of ColumnHeaders: field, type, name, description. The name is asked
    // of the model because the rows do not hold it.
    const auto& rows = m_model.getArguments();
    for (size_t row = 0; row < rows.size(); ++row)
        (void)m_grid.addRow(static_cast<int32_t>(row),
            {rows[row].fieldName, rows[row].typeName, m_model.getArgumentName(row), rows[row].description});
    // The current cell goes back to the first name, so a caller that wants another row must set it
    // after this call, as moveArgument does.
    if (!rows.empty())
        m_grid.setCurrentCell(0, ArgumentNameColumn);
    m_grid.Invalidate();
    updateMoveButtons();
}

void ExtractCustomFunctionDialog::updateMoveButtons()
{
    // With three rows, row 0 allows only Down, row 2 only Up and row 1 both; a negative row or an
    // empty grid turns both buttons off.
    const int32_t row = m_grid.getCurrentRow();
    const int32_t count = m_grid.getRowCount();
    ::EnableWindow(GetDlgItem(MoveUpButton), row > 0 && row < count ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(MoveDownButton), row >= 0 && row + 1 < count ? TRUE : FALSE);
}

// Closes an open cell edit first, so that its text is in the model before argumentsEdited is
// asked; this happens even if the move is then refused. Edited arguments need the user's consent
// because selecting another formula drops all the rows.
bool ExtractCustomFunctionDialog::mayLeaveFor(HTREEITEM item)
{
    if (m_cellEditing)
        endCellEdit(CString(ControlText(m_cellEdit.m_hWnd)));
    // A heading stands for no formula and cannot be chosen.
    if (!item || m_tree.getItemData(item) == 0)
        return false;
    if (!m_model.argumentsEdited())
        return true;
    const CString question = extractDialogString(ExtractCustomFunctionModel::ChangeFormulaQuestion);
    const CString title(ControlText(m_hWnd));
    return MessageBoxW(m_hWnd, question.GetString(), title.GetString(), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

void ExtractCustomFunctionDialog::beginCellEdit(int32_t row, int32_t column)
{
    // The edit box is a child of the dialog, not of the grid, so the cell's rectangle is mapped
    // from grid to dialog coordinates before use. A cell that yields no rectangle is not edited.
    RECT rect{};
    if (!m_grid.getCellRect(row, column, rect))
        return;
    ::MapWindowPoints(m_grid.m_hWnd, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    rect.right += 2;
    rect.bottom += 3;
    ::MoveWindow(m_cellEdit.m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    const CString text = m_grid.getCellText(row, column);
    m_cellEdit.beginEdit(text, text, row, column);
    ::ShowWindow(m_cellEdit.m_hWnd, SW_SHOW);
    // The whole text selected: typing replaces it.
    ::SendMessageW(m_cellEdit.m_hWnd, EM_SETSEL, 0, -1);
    m_cellEdit.SetFocus();
    // Set only once the box is filled, shown and focused; from here on endCellEdit accepts its
    // text.
    m_cellEditing = true;
}

void ExtractCustomFunctionDialog::endCellEdit(const CString& text)
{
    if (!m_cellEditing)
        return;
    // Cleared before the steps below, so that if hiding the box or moving the focus raises another
    // end of edit, that call returns at the test above and the text is stored once.
    m_cellEditing = false;
    const int32_t row = m_cellEdit.getRow();
    const int32_t column = m_cellEdit.getColumn();
    // The text is kept only while the box is visible and its row still exists in the model;
    // otherwise it is dropped and just the clean-up below runs. A kept text goes to both the grid
    // and the model, so the grid needs no refill.
    if (::IsWindowVisible(m_cellEdit.m_hWnd) && row >= 0 && static_cast<size_t>(row) < m_model.getArguments().size()) {
        m_grid.setCellText(row, column, text);
        if (column == ArgumentNameColumn)
            m_model.setArgumentName(static_cast<size_t>(row), text);
        else
            m_model.setDescription(static_cast<size_t>(row), text);
    }
    ::ShowWindow(m_cellEdit.m_hWnd, SW_HIDE);
    m_grid.Invalidate();
    m_grid.SetFocus();
    updateMoveButtons();
}

void ExtractCustomFunctionDialog::moveArgument(bool up)
{
    const int32_t row = m_grid.getCurrentRow();
    if (row < 0 || !m_model.moveArgument(static_cast<size_t>(row), up))
        return;
    // Read before fillGrid, which resets the current cell. The selection then follows the moved
    // argument, so repeated clicks carry it on: moving row 2 up leaves row 1 current.
    const int32_t column = m_grid.getCurrentColumn();
    fillGrid();
    m_grid.setCurrentCell(up ? row - 1 : row + 1, column);
    updateMoveButtons();
}

void ExtractCustomFunctionDialog::readControls()
{
    // The values are taken as they stand, unchecked. This must run before the model's check, apply
    // or storeIntoWorkingDefinition, which read these fields and not the controls.
    m_model.name = CString(ControlText(GetDlgItem(NameEdit)));
    m_model.summary = CString(ControlText(GetDlgItem(SummaryEdit)));
    m_model.modifyFormula = ::SendMessageW(GetDlgItem(ModifyFormulaBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ExtractCustomFunctionDialog::enterMoreInfo()
{
    if (m_cellEditing)
        endCellEdit(CString(ControlText(m_cellEdit.m_hWnd)));
    if (!m_model.canExtract())
        return;
    readControls();
    // The working definition carries the values to the properties window and back. If that window
    // returns false, nothing is taken over and the summary and grid stay as they are.
    m_model.storeIntoWorkingDefinition();
    if (!ShowExtractedFunctionProperties(m_model.getWorkingDefinition(), m_model.getSignatureArguments(),
            m_model.getReturnType(), this, true, nullptr))
        return;
    m_model.takeFromWorkingDefinition();
    ::SetWindowTextW(GetDlgItem(SummaryEdit), m_model.summary.GetString());
    fillGrid();
}

void ExtractCustomFunctionDialog::OnOK()
{
    if (m_cellEditing)
        endCellEdit(CString(ControlText(m_cellEdit.m_hWnd)));
    readControls();
    const ExtractCustomFunctionModel::Refusal refusal = m_model.check();
    // A non-zero status is a refusal: the error is shown, the focus goes to the part concerned,
    // and the dialog stays open because the base OnOK is not reached.
    if (refusal.status) {
        ShowError(refusal.status, m_hWnd);
        switch (refusal.focus) {
        case ExtractCustomFunctionModel::Focus::Formula:
            m_tree.SetFocus();
            break;
        case ExtractCustomFunctionModel::Focus::Name:
            ::SetFocus(GetDlgItem(NameEdit));
            break;
        case ExtractCustomFunctionModel::Focus::Argument:
            m_grid.setCurrentCell(static_cast<int32_t>(refusal.row), ArgumentNameColumn);
            m_grid.SetFocus();
            break;
        }
        return;
    }
    // The dialog closes only after apply has succeeded, so a failure leaves the entries in place
    // for another try.
    if (const uint32_t status = m_model.apply()) {
        ShowError(status, m_hWnd);
        return;
    }
    CSResizeDialog::OnOK();
}

BOOL ExtractCustomFunctionDialog::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case MoreInfoButton:
            enterMoreInfo();
            return TRUE;
        case MoveUpButton:
        case MoveDownButton:
            moveArgument(id == MoveUpButton);
            return TRUE;
        default:
            break;
        }
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}

BOOL ExtractCustomFunctionDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    // A result of 1 refuses the new selection, so the tree and the formula shown on the right stay
    // in step.
    case CSTN_SELCHANGING:
        *result = mayLeaveFor(reinterpret_cast<HTREEITEM>(lParam)) ? 0 : 1;
        return TRUE;
    case CSTN_SELCHANGED:
        // An item without data is a heading and leaves the panes as they are.
        if (HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam); item && m_tree.getItemData(item) != 0)
            showFormula(reinterpret_cast<RDFormulaFieldDefinition*>(m_tree.getItemData(item)));
        *result = 0;
        return TRUE;
    // Windows sends WM_CTLCOLORSTATIC for read-only edit controls and WM_CTLCOLOREDIT for the
    // others, so both are handled. If the brush gives no answer, the message goes on to the base
    // class.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        for (int id : {ReturnTypeEdit, FormulaTextEdit, ProblemEdit}) {
            if (reinterpret_cast<HWND>(lParam) == GetDlgItem(id) && m_readOnlyBrush.answer(wParam, result))
                return TRUE;
        }
        break;
    case WM_NOTIFY: {
        // The cast holds only for notifications from the grid and the cell edit box. Until the
        // code and the id have matched, read nothing but the header, since other controls send
        // other structures.
        const auto* notification = reinterpret_cast<const GridNotification*>(lParam);
        if (notification->header.code == GridNotification::BeginEdit && notification->header.idFrom == ArgumentGrid) {
            beginCellEdit(notification->row, notification->column);
            *result = 0;
            return TRUE;
        }
        if (notification->header.code == GridNotification::ItemActivate
            && notification->header.idFrom == ArgumentGrid) {
            updateMoveButtons();
            *result = 0;
            return TRUE;
        }
        if (notification->header.code == GridNotification::EndEdit && notification->header.idFrom == CellEdit) {
            endCellEdit(notification->text);
            *result = 0;
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}
