/*
 * Edits a custom function's properties through a model: OnInitDialog copies the model into the
 * controls, readControls copies them back, and the model's apply decides whether the dialog may
 * close. Argument descriptions are typed into one edit laid over the grid cell, while default
 * values and help text open dialogs of their own; these three update the model as soon as they
 * finish. The grid reports its edits by WM_NOTIFY, and its row numbers serve as indexes into the
 * model's arguments. The two functions at the end build the model and run the dialog.
 */
#include "designer/formula/CustomFunctionPropertiesEditor.h"

#include "designer/formula/ComplexTypeEditor.h"
#include "designer/formula/CustomFunctionHelpTextEditor.h"
#include "formula/expert/FormulaExpertRangeValue.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FLCustomFunctionInfo.h"

#include <memory>

IMPLEMENT_DYNAMIC(CustomFunctionPropertiesEditor, CSResizeDialog)

namespace {

CString propertiesEditorString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

void setControlText(HWND control, const CString& text)
{
    ::SetWindowTextW(control, text.GetString());
}

} // namespace

CustomFunctionPropertiesEditor::CustomFunctionPropertiesEditor(CustomFunctionPropertiesModel& model, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, FALSE), m_model(model), m_grid(4)
{
}

BOOL CustomFunctionPropertiesEditor::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    for (int id : {NameEdit, RepositoryEdit, CategoryCombo, CategoryEdit, AuthorEdit, ReturnTypeEdit, SummaryEdit})
        addControl(static_cast<UINT>(id), 1.0, 0.0, 0.0, 0.0);
    addControl(HelpTextButton, 0.0, 0.0, 1.0, 0.0);
    addControl(DisplayInExpertsBox, 0.0, 0.0, 1.0, 0.0);
    for (int id : {IDOK, IDCANCEL, ID_HELP})
        addControl(static_cast<UINT>(id), 0.0, 0.0, 1.0, 1.0);
    // Created in both modes, since name, return type and repository are read-only even when the
    // rest can be edited.
    m_readOnlyBrush.create();

    (void)m_grid.attach(this, ArgumentGrid);
    addControl(&m_grid, 1.0, 1.0, 0.0, 0.0);
    // Columns 2 and 3, description and default values, may start an edit. This holds in view-only
    // mode too, where OnWndMsg ignores the description but still opens the default values for
    // viewing.
    const uint16_t editable[4] = {0, 0, 1, 1};
    m_grid.setColumnEditable(editable);
    CString headers[4];
    for (int i = 0; i < 4; ++i)
        headers[i] = propertiesEditorString(ColumnHeaders[i]);
    m_grid.insertColumns(headers);
    fillGrid();
    // One edit serves all the rows. It is created without WS_VISIBLE and with a placeholder size;
    // beginDescriptionEdit places and shows it over a cell. Its id is what OnWndMsg recognises in
    // the EndEdit notification.
    const HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(DescriptionEdit)), nullptr, nullptr);
    (void)m_descriptionEdit.SubclassWindow(edit);

    setControlText(GetDlgItem(NameEdit), m_model.getName());
    setControlText(GetDlgItem(ReturnTypeEdit), m_model.getReturnTypeText());
    setControlText(GetDlgItem(AuthorEdit), m_model.author);
    setControlText(GetDlgItem(SummaryEdit), m_model.summary);
    setControlText(GetDlgItem(RepositoryEdit), m_model.getRepositoryText());
    ::SendMessageW(GetDlgItem(DisplayInExpertsBox), BM_SETCHECK, m_model.displayInExperts ? BST_CHECKED : 0, 0);
    for (const CString& category : m_model.getCategories())
        ::SendMessageW(GetDlgItem(CategoryCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(category.GetString()));
    // Combo and edit both get the category, because setEditable shows just one of them.
    setControlText(GetDlgItem(CategoryCombo), m_model.category);
    setControlText(GetDlgItem(CategoryEdit), m_model.category);
    SetWindowText(m_model.getWindowTitle().GetString());
    setEditable();
    return TRUE;
}

// Rows are added in argument order, row 0 for argument 0. endDescriptionEdit and editDefaultValues
// index the arguments by row, so a different order here would store text with the wrong argument.
void CustomFunctionPropertiesEditor::fillGrid()
{
    m_grid.deleteAllRows();
    for (size_t row = 0; row < m_model.arguments.size(); ++row) {
        const CustomFunctionPropertiesModel::ArgumentRow& argument = m_model.arguments[row];
        (void)m_grid.addRow(static_cast<int32_t>(row),
            {argument.name, argument.typeName, argument.description, m_model.getDefaultValuesText(row)});
    }
}

void CustomFunctionPropertiesEditor::setEditable()
{
    const bool editable = m_model.isEditable();
    // Read-only rather than disabled, so the text can still be selected, scrolled and copied.
    for (int id : {AuthorEdit, SummaryEdit, CategoryEdit})
        ::SendMessageW(GetDlgItem(id), EM_SETREADONLY, editable ? FALSE : TRUE, 0);
    ::EnableWindow(GetDlgItem(DisplayInExpertsBox), m_model.canChangeDisplayInExperts() ? TRUE : FALSE);
    // View-only mode shows the plain edit even when the model uses a category list. readControls
    // picks the control to read by the same model test, so the two must stay in step.
    const bool list = editable && m_model.usesCategoryList();
    ::ShowWindow(GetDlgItem(CategoryCombo), list ? SW_SHOW : SW_HIDE);
    ::EnableWindow(GetDlgItem(CategoryCombo), list ? TRUE : FALSE);
    ::ShowWindow(GetDlgItem(CategoryEdit), list ? SW_HIDE : SW_SHOW);
    ::EnableWindow(GetDlgItem(CategoryEdit), list ? FALSE : TRUE);
    if (!editable) {
        ::ShowWindow(GetDlgItem(IDOK), SW_HIDE);
        setControlText(GetDlgItem(IDCANCEL), propertiesEditorString(CloseText));
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Tells which controls get the read-only background: three in both modes, and in view-only mode
// also author, category, summary and the grid.
bool CustomFunctionPropertiesEditor::readOnlyControl(HWND control) const
{
    for (int id : {NameEdit, ReturnTypeEdit, RepositoryEdit}) {
        if (control == GetDlgItem(id))
            return true;
    }
    if (m_model.isEditable())
        return false;
    for (int id : {AuthorEdit, CategoryEdit, CategoryCombo, SummaryEdit, ArgumentGrid}) {
        if (control == GetDlgItem(id))
            return true;
    }
    return false;
}

void CustomFunctionPropertiesEditor::readControls()
{
    // A description still being typed is stored first; otherwise OK or closing would lose it, as
    // it reaches the model only through endDescriptionEdit.
    if (m_inPlaceEditing)
        endDescriptionEdit(CString(ControlText(m_descriptionEdit.m_hWnd)));
    if (!m_model.isEditable())
        return;
    m_model.author = CString(ControlText(GetDlgItem(AuthorEdit)));
    m_model.summary = CString(ControlText(GetDlgItem(SummaryEdit)));
    const bool list = m_model.usesCategoryList();
    m_model.category = CString(ControlText(GetDlgItem(list ? CategoryCombo : CategoryEdit)));
    // When the box cannot be changed the model keeps its own value, whatever the box shows.
    if (m_model.canChangeDisplayInExperts())
        m_model.displayInExperts = ::SendMessageW(GetDlgItem(DisplayInExpertsBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CustomFunctionPropertiesEditor::OnOK()
{
    if (m_model.isEditable()) {
        readControls();
        // No question is passed, as OK already means save. Any answer but Yes leaves the dialog
        // open with the controls as they were.
        if (m_model.apply(nullptr) != CustomFunctionPropertiesModel::Yes)
            return;
    }
    EndDialog(IDOK);
}

// Closes with a question when there are unsaved changes. `force` skips both reading the controls
// and asking, so typed changes are dropped. The answer Cancel leaves the dialog open, Yes ends it
// with IDOK, and No, like an unmodified, forced or view-only close, ends it with IDCANCEL.
int CustomFunctionPropertiesEditor::close(bool force)
{
    int result = CustomFunctionPropertiesModel::No;
    if (m_model.isEditable() && !force) {
        // Must come before isModified, which can only judge what has reached the model.
        readControls();
        if (m_model.isModified()) {
            result = m_model.apply([this] {
                const CString question = propertiesEditorString(CustomFunctionPropertiesModel::SaveQuestion);
                return MessageBoxW(m_hWnd, question.GetString(), m_model.getWindowTitle().GetString(),
                    MB_YESNOCANCEL | MB_ICONQUESTION);
            });
            if (result == CustomFunctionPropertiesModel::Cancel)
                return result;
        }
    }
    EndDialog(result == CustomFunctionPropertiesModel::Yes ? IDOK : IDCANCEL);
    return result;
}

// The edit is a child of the dialog, not of the grid, so the cell's rectangle is mapped from grid
// to dialog coordinates before the edit is moved. A row without a cell rectangle starts no edit.
void CustomFunctionPropertiesEditor::beginDescriptionEdit(int32_t row)
{
    RECT rect{};
    if (!m_grid.getCellRect(row, DescriptionColumn, rect))
        return;
    ::MapWindowPoints(m_grid.m_hWnd, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // Slightly larger than the cell: one of 100 by 20 gets an edit of 102 by 23.
    rect.right += 2;
    rect.bottom += 3;
    ::MoveWindow(m_descriptionEdit.m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    const CString text = m_grid.getCellText(row, DescriptionColumn);
    m_descriptionEdit.beginEdit(text, text, row, DescriptionColumn);
    ::ShowWindow(m_descriptionEdit.m_hWnd, SW_SHOW);
    // The whole text selected: typing replaces it.
    ::SendMessageW(m_descriptionEdit.m_hWnd, EM_SETSEL, 0, -1);
    m_descriptionEdit.SetFocus();
    // From here on readControls knows there is text to collect, and endDescriptionEdit acts
    // instead of returning at once.
    m_inPlaceEditing = true;
}

void CustomFunctionPropertiesEditor::endDescriptionEdit(const CString& text)
{
    if (!m_inPlaceEditing)
        return;
    // Cleared before the edit is hidden and the focus moves, so that an EndEdit arriving during
    // those steps returns at the check above and stores nothing twice.
    m_inPlaceEditing = false;
    const int32_t row = m_descriptionEdit.getRow();
    // The text is stored only while the edit is visible; a hidden one is just closed.
    if (::IsWindowVisible(m_descriptionEdit.m_hWnd)) {
        m_grid.setCellText(row, DescriptionColumn, text);
        // A negative row becomes a huge size_t and fails this test as well.
        if (static_cast<size_t>(row) < m_model.arguments.size())
            m_model.arguments[static_cast<size_t>(row)].description = text;
    }
    ::ShowWindow(m_descriptionEdit.m_hWnd, SW_HIDE);
    m_grid.Invalidate();
    m_grid.SetFocus();
}

void CustomFunctionPropertiesEditor::editDefaultValues(int32_t row)
{
    const auto index = static_cast<size_t>(row);
    if (!m_model.supportsDefaultValues(index)) {
        const CString text = m_model.getUnsupportedDefaultsText(index);
        (void)MessageBoxW(m_hWnd, text.GetString(), m_model.getWindowTitle().GetString(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Handed to the editor as a bare pointer that must outlive it, so it is declared first and
    // destroyed last.
    const std::unique_ptr<FormulaExpertArrayValue> current = m_model.getDefaultValues(index);
    const CustomFunctionPropertiesModel::ArgumentRow& argument = m_model.arguments[index];
    const RDReportDocument* document = m_model.getDocument();
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    // Without a document or a report definition, comparison is case-sensitive.
    const bool caseSensitive = !definition || definition->isCaseSensitiveSQLData();
    // The argument's type is turned into its array type, so the editor builds a list of defaults.
    // Values equal to a listed one are refused, and a model that is not editable makes the editor
    // view-only.
    ComplexTypeEditor editor(ToArrayValueType(argument.type), current.get(), m_model.getDefaultValuesTitle(index),
        argument.description, caseSensitive, true, !m_model.isEditable(), this);
    editor.m_nIDHelp = DefaultValuesHelp;
    if (editor.DoModal() != IDOK)
        return;
    // OK can still give no value when it could not be read; the old defaults then stay.
    if (const std::unique_ptr<FormulaExpertValue> chosen = editor.takeResult()) {
        m_model.setDefaultValues(index, *chosen);
        m_grid.setCellText(row, DefaultValuesColumn, m_model.getDefaultValuesText(index));
    }
    m_grid.Invalidate();
    m_grid.SetFocus();
}

void CustomFunctionPropertiesEditor::editHelpText()
{
    CustomFunctionHelpTextEditor editor(m_model.helpText, m_model.getName(), m_model.isEditable(), this);
    // The new text goes into the model only, and waits there with the other fields until OnOK or
    // close calls apply.
    if (editor.DoModal() == IDOK && m_model.isEditable())
        m_model.helpText = editor.getHelpText();
}

BOOL CustomFunctionPropertiesEditor::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(HelpTextButton) && code == BN_CLICKED) {
        editHelpText();
        return TRUE;
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}

BOOL CustomFunctionPropertiesEditor::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if ((message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC)
        && readOnlyControl(reinterpret_cast<HWND>(lParam)) && m_readOnlyBrush.answer(wParam, result))
        return TRUE;
    if (message == WM_NOTIFY) {
        const auto* notification = reinterpret_cast<const GridNotification*>(lParam);
        // Code and sender id are checked before row, column or text is read, because other
        // controls send WM_NOTIFY with structures of their own behind the common header.
        if (notification->header.code == GridNotification::BeginEdit && notification->header.idFrom == ArgumentGrid) {
            if (notification->column == DescriptionColumn && m_model.isEditable())
                beginDescriptionEdit(notification->row);
            else if (notification->column == DefaultValuesColumn)
                editDefaultValues(notification->row);
            *result = 0;
            return TRUE;
        }
        if (notification->header.code == GridNotification::EndEdit
            && notification->header.idFrom == DescriptionEdit) {
            // The text comes from the notification; readControls, which gets none, reads it from
            // the edit itself.
            endDescriptionEdit(notification->text);
            *result = 0;
            return TRUE;
        }
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

// Takes the signature from the definition's own function info. True means the dialog ended with
// IDOK; after changes were cancelled or declined it is false.
bool ShowCustomFunctionProperties(RDCustomFunctionFieldDefinition& definition, CWnd* parent, bool editable)
{
    CustomFunctionPropertiesModel model(definition, definition.getFunctionInfo(), editable, nullptr, true);
    CustomFunctionPropertiesEditor dialog(model, parent);
    return dialog.DoModal() == IDOK;
}

bool ShowExtractedFunctionProperties(RDCustomFunctionFieldDefinition& definition,
    const std::vector<std::pair<CString, FLValueType>>& arguments, FLValueType returnType, CWnd* parent,
    bool editable, RDReportDocument* owner)
{
    // The signature is built here from the caller's names and types, not taken from the
    // definition. The model gets its address, so it has to live until DoModal returns.
    FLCustomFunctionInfo signature(static_cast<int32_t>(returnType));
    for (const auto& [name, type] : arguments) {
        // One refused argument gives false before any dialog appears.
        if (!signature.addArgument(name, static_cast<int32_t>(type)))
            return false;
    }
    CustomFunctionPropertiesModel model(definition, &signature, editable, owner, false);
    CustomFunctionPropertiesEditor dialog(model, parent);
    return dialog.DoModal() == IDOK;
}
