/*
 * Lets the user build a formula as a call of one custom function: the tree picks the function, the
 * grid lists its arguments, and a combo box laid over a value cell takes each value. The model
 * holds the function and its values, and the controls are refilled from it after each change.
 * m_choosingRow ties the steps together: it is the row whose combo box is open, or -1, and actions
 * that change the rows or apply the result close the combo box first. The same class runs as a
 * modal dialog or, when m_workshop is set, as a child pane that leaves closing to the workshop.
 */
#include "designer/formula/FormulaExpertDialog.h"

#include "designer/formula/ComplexTypeEditor.h"
#include "designer/formula/CustomFunctionHelpTextEditor.h"
#include "designer/formula/CustomFunctionPropertiesEditor.h"
#include "designer/formula/ExpressionEditorBase.h"
#include "designer/formula/VChooseFieldDialog.h"
#include "designer/formula/VGeneralEditorController.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/user/Accelerators.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/DialogTemplateLayout.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(FormulaExpertDialog, CSResizeDialog)

namespace {

CString expertDialogString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

// A report function's item below `parent`, folders searched too.
HTREEITEM findFunctionItem(CSTreeCtrl& tree, HTREEITEM parent, const RDCustomFunctionFieldDefinition* function)
{
    for (HTREEITEM item = tree.getChildItem(parent); item; item = tree.getNextSiblingItem(item)) {
        // A null function would match the first item whose data is 0, so OnInitDialog searches
        // only when the model has a function.
        if (reinterpret_cast<const RDCustomFunctionFieldDefinition*>(tree.getItemData(item)) == function)
            return item;
        if (HTREEITEM found = findFunctionItem(tree, item, function))
            return found;
    }
    return nullptr;
}

// Headings stay; a field only when the argument's type takes it.
uint16_t expertOtherFieldFilter(VFieldListItem* item, uint32_t type)
{
    // 1 keeps the item in the chooser and 0 hides it. The type is the value chooseOtherField
    // passed along as a plain number, cast back here.
    if (!item || !item->isFieldLike())
        return 1;
    const RDFieldDefinition* field = item->getFieldDefinition(false);
    return field && FormulaExpertModel::TakesField(static_cast<FLValueType>(type), *field) ? 1 : 0;
}

} // namespace

FormulaExpertDialog::FormulaExpertDialog(FormulaExpertModel& model, RDReportDocument& document, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, FALSE), m_model(model), m_document(document), m_source(&document),
      m_tree(m_source), m_grid(4)
{
    // View updates stay suppressed for the dialog's whole life; the destructor lifts this again.
    m_document.setSuppressViewUpdates(1);
}

FormulaExpertDialog::~FormulaExpertDialog()
{
    m_document.setSuppressViewUpdates(0);
    // A repository function shown last was read by the tree's source, which
    // goes with the dialog; the model outlives both.
    if (m_model.isFromRepository())
        m_model.selectFunction(nullptr);
}

BOOL FormulaExpertDialog::createPane(CWnd* container, VGeneralEditorController* workshop)
{
    // The template's own pop-up, made a borderless child without OK and Cancel.
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(TemplateId), RT_DIALOG);
    const void* bytes = found ? LockResource(LoadResource(module, found)) : nullptr;
    DialogTemplateDescription description;
    if (!bytes || !ReadDialogTemplate(bytes, SizeofResource(module, found), description))
        return FALSE;
    // DS_SETFONT is the only style bit carried over, since it says whether the template holds font
    // data; the caption, border and pop-up bits are dropped with the rest.
    description.style = WS_CHILD | (description.style & DS_SETFONT);
    std::erase_if(description.items,
        [](const DialogItem& item) { return item.id == static_cast<DWORD>(IDOK) || item.id == IDCANCEL; });
    std::vector<BYTE> paneBytes;
    if (!WriteDialogTemplate(description, paneBytes))
        return FALSE;
    CDialogTemplate pane(paneBytes.data(), paneBytes.size());
    // Must be set before CreateIndirect, because OnInitDialog runs during the creation and tests
    // m_workshop to set itself up as a pane.
    m_workshop = workshop;
    return CreateIndirect(pane.GetTemplateHandle(), container);
}

BOOL FormulaExpertDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    m_readOnlyBrush.create();
    // The tree and the summary take half of the extra height, the summary
    // and the grid all of the extra width.
    addControl(FunctionTree, 0.0, 0.5, 0.0, 0.0);
    addControl(SummaryEdit, 1.0, 0.5, 0.0, 0.0);
    addControl(ReturnTypeEdit, 1.0, 0.0, 0.0, 0.5);
    for (int id : {ReturnTypeLabel, ArgumentsLabel})
        addControl(static_cast<UINT>(id), 0.0, 0.0, 0.0, 0.5);
    for (int id : {ResetValuesButton, MoreInfoButton})
        addControl(static_cast<UINT>(id), 0.0, 0.0, 1.0, 0.5);
    // createPane removes OK and Cancel from the template, so each button is looked up before it is
    // given a layout rule.
    for (int id : {IDOK, IDCANCEL, ID_HELP}) {
        if (GetDlgItem(id))
            addControl(static_cast<UINT>(id), 0.0, 0.0, 1.0, 1.0);
    }
    // A pane has no caption to carry the help button: Help stays a button.
    // Nor is it sized by hand: the workshop sizes it, so it has no grip to
    // lie over Help in its corner.
    if (m_workshop) {
        ModifyStyleEx(WS_EX_CONTEXTHELP, 0);
        ::ShowWindow(GetDlgItem(ID_HELP), SW_SHOW);
        if (HWND grip = GetDlgItem(CSResizeGripId))
            ::ShowWindow(grip, SW_HIDE);
    }
    (void)m_grid.attach(this, ArgumentGrid);
    addControl(&m_grid, 1.0, 0.5, 0.0, 0.5);
    // Only the fourth column, the value, can be edited; name, type and description are for
    // reading.
    const uint16_t editable[4] = {0, 0, 0, 1};
    m_grid.setColumnEditable(editable);
    CString headers[4];
    for (int i = 0; i < 4; ++i)
        headers[i] = expertDialogString(ColumnHeaders[i]);
    m_grid.insertColumns(headers);
    ::ShowWindow(GetDlgItem(ValueChooser), SW_HIDE);

    if (!m_tree.subclassDlgItem(FunctionTree, this))
        return TRUE;
    if (HTREEITEM root = m_source.getReportRoot())
        m_tree.expandItem(root, TRUE);
    HTREEITEM current = m_model.getFunction() ? findFunctionItem(m_tree, m_source.getReportRoot(), m_model.getFunction())
                                              : nullptr;
    if (current)
        m_tree.selectItem(current, TRUE);
    // Called even without a current function: the texts and the grid are then filled from an empty
    // selection and both buttons are disabled.
    showFunction(m_model.getFunction());
    if (m_workshop)
        m_workshop->setTitleText(expertDialogString(FormulaExpertModel::TitleText));
    return TRUE;
}

void FormulaExpertDialog::selectItem(HTREEITEM item)
{
    // A repository function is read (the source keeps what it read); one
    // that cannot be read leaves the current function.
    const bool fromRepository = m_tree.getItemData(item) == VCustomFunctionItemSource::RepositoryFunctionData;
    // The item's marker is compared before this call, which is where a repository function gets
    // read. A null result, as for an item that is no function, leaves the display unchanged.
    auto* function = dynamic_cast<RDCustomFunctionFieldDefinition*>(m_source.getItemObject(m_tree, item));
    if (!function)
        return;
    CString folder;
    CString category;
    // Only the folder is passed on, as the repository key; for a function of the report it stays
    // empty.
    if (fromRepository)
        m_source.locateRepositoryFunction(item, folder, category);
    showFunction(function, folder);
}

void FormulaExpertDialog::showFunction(RDCustomFunctionFieldDefinition* function, const CString& repositoryKey)
{
    // The model switches first, because the summary, the return type and the grid rows below are
    // all read back from it.
    m_model.selectFunction(function, repositoryKey);
    ::SetWindowTextW(GetDlgItem(SummaryEdit), m_model.getSummary().GetString());
    ::SetWindowTextW(GetDlgItem(ReturnTypeEdit), m_model.getReturnTypeText().GetString());
    ::EnableWindow(GetDlgItem(MoreInfoButton), function ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(ResetValuesButton), function ? TRUE : FALSE);
    fillGrid();
}

void FormulaExpertDialog::fillGrid()
{
    m_grid.deleteAllRows();
    // Grid rows are added in the model's order, so a grid row number is also the index into
    // getRows(). beginChoosing and endChoosing depend on that.
    const std::vector<FormulaExpertModel::Row>& rows = m_model.getRows();
    for (size_t row = 0; row < rows.size(); ++row)
        (void)m_grid.addRow(static_cast<int32_t>(row),
            {rows[row].name, rows[row].typeTitle, rows[row].description, m_model.getValueText(row)});
    if (!rows.empty())
        m_grid.setCurrentCell(0, ValueColumn);
    m_grid.Invalidate();
}

// Opens the combo box over the value cell of a row. A row out of range, or a cell without a
// rectangle, leaves it closed and m_choosingRow unchanged, which callers can test.
void FormulaExpertDialog::beginChoosing(int32_t row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_model.getRows().size())
        return;
    RECT rect{};
    if (!m_grid.getCellRect(row, ValueColumn, rect))
        return;
    ::MapWindowPoints(m_grid.m_hWnd, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // The height includes the dropped list: a cell 20 pixels high gives a combo box of 160.
    const HWND chooser = GetDlgItem(ValueChooser);
    ::MoveWindow(chooser, rect.left, rect.top, rect.right - rect.left + 2, (rect.bottom - rect.top) * 8, TRUE);
    ::SendMessageW(chooser, CB_RESETCONTENT, 0, 0);
    // chosen() uses the combo box's selection as an index into m_choices, so the strings must stay
    // in the order they are added here.
    m_choices = m_model.getChoices(static_cast<size_t>(row));
    for (const FormulaExpertModel::Choice& choice : m_choices)
        ::SendMessageW(chooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.text.GetString()));
    ::SetWindowTextW(chooser, m_model.getValueText(static_cast<size_t>(row)).GetString());
    m_choosingRow = row;
    ::ShowWindow(chooser, SW_SHOW);
    ::SetFocus(chooser);
}

// Closes the combo box without taking what was typed: the cell is redrawn from the model, so text
// not yet entered there is lost. Calling it with nothing open does nothing.
void FormulaExpertDialog::endChoosing()
{
    if (m_choosingRow < 0)
        return;
    const int32_t row = m_choosingRow;
    // Cleared before the combo box is hidden, since hiding it takes the focus away and the
    // CBN_KILLFOCUS handler must then find no open row.
    m_choosingRow = -1;
    ::ShowWindow(GetDlgItem(ValueChooser), SW_HIDE);
    m_grid.setCellText(row, ValueColumn, m_model.getValueText(static_cast<size_t>(row)));
    m_grid.Invalidate();
    m_grid.SetFocus();
}

// Decides what leaving the combo box means, once the focus has settled. It runs from a posted
// message, so the row may have been closed in the meantime and is tested again.
void FormulaExpertDialog::chooserFocusLost()
{
    const HWND chooser = GetDlgItem(ValueChooser);
    const HWND focus = ::GetFocus();
    // Moving between the combo box and its own edit control is not leaving it.
    if (m_choosingRow < 0 || (focus && (focus == chooser || ::IsChild(chooser, focus))))
        return;
    // The focus went to another top-level window, such as another application or the message box
    // of takeTypedText. The entry stays open with its text; checking it now could raise a second
    // message over the first.
    if (!focus || ::GetAncestor(focus, GA_ROOT) != ::GetAncestor(m_hWnd, GA_ROOT)) {
        ::ShowWindow(chooser, SW_SHOW);
        return;
    }
    // Going to Cancel drops what was typed rather than checking it.
    if (focus == GetDlgItem(IDCANCEL)) {
        // endChoosing puts the focus on the grid, so it is handed back to Cancel afterwards.
        endChoosing();
        ::SetFocus(focus);
        return;
    }
    (void)takeTypedText();
}

void FormulaExpertDialog::chosen()
{
    const LRESULT index = ::SendMessageW(GetDlgItem(ValueChooser), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 when nothing is selected, which the index test catches.
    if (m_choosingRow < 0 || index < 0 || static_cast<size_t>(index) >= m_choices.size())
        return;
    // Copied, not referenced, so the choice stays valid whatever happens to m_choices while a
    // dialog opened below runs its own message loop.
    const FormulaExpertModel::Choice choice = m_choices[static_cast<size_t>(index)];
    if (choice.kind == FormulaExpertModel::ChoiceKind::EnterConstant) {
        // The drop-down stays for the constant to be typed.
        ::SetWindowTextW(GetDlgItem(ValueChooser), u"");
        return;
    }
    const auto row = static_cast<size_t>(m_choosingRow);
    if (choice.kind == FormulaExpertModel::ChoiceKind::EnterConstantDialog)
        enterConstant(row);
    else if (choice.kind == FormulaExpertModel::ChoiceKind::OtherField)
        chooseOtherField(row);
    else
        m_model.choose(row, choice);
    // Also reached when one of the dialogs was cancelled; the cell then shows the old value again.
    endChoosing();
}

void FormulaExpertDialog::enterConstant(size_t row)
{
    const FormulaExpertModel::Row& argument = m_model.getRows()[row];
    const RDReportDefinition* definition = m_model.getManager().getReportDefinition();
    // Without a report definition, comparison counts as case-sensitive.
    const bool caseSensitive = !definition || definition->isCaseSensitiveSQLData();
    ComplexTypeEditor editor(argument.type, m_model.getEnteredValue(row), m_model.getEnterValueCaption(row),
        argument.description, caseSensitive, false, false, this);
    // The model changes only on OK; any other answer keeps the earlier value.
    if (editor.DoModal() == IDOK)
        m_model.enterValue(row, editor.takeResult());
}

void FormulaExpertDialog::chooseOtherField(size_t row)
{
    const FLValueType type = m_model.getRows()[row].type;
    RDFieldDefinition* field = RunChooseFieldDialog(this, m_model.getManager(), false, false, expertOtherFieldFilter,
        static_cast<uint32_t>(type));
    // Null means that no field was chosen, and the argument keeps its value.
    if (!field)
        return;
    m_model.chooseOtherField(row, field);
    // The expert keeps the field through its list, not through a use.
    field->releaseUse();
}

// Offers the typed text to the model and closes the combo box if it is accepted. On refusal it
// returns false with the combo box still open for correction. A row must be open: m_choosingRow is
// cast to size_t, so -1 would become a huge index. All callers test this first.
bool FormulaExpertDialog::takeTypedText()
{
    const CString text(ControlText(GetDlgItem(ValueChooser)));
    // The binding's own text left as it was is no new value.
    if (text == m_model.getValueText(static_cast<size_t>(m_choosingRow))) {
        endChoosing();
        return true;
    }
    // enterText answers 0 for success, otherwise the string id of the reason for refusing.
    if (const uint32_t message = m_model.enterText(static_cast<size_t>(m_choosingRow), text)) {
        showMessage(message, MB_ICONEXCLAMATION);
        ::SetFocus(GetDlgItem(ValueChooser));
        return false;
    }
    endChoosing();
    return true;
}

void FormulaExpertDialog::showMessage(uint32_t id, UINT icon)
{
    const CString text = expertDialogString(id);
    const CString title = expertDialogString(FormulaExpertModel::TitleText);
    (void)MessageBoxW(m_hWnd, text.GetString(), title.GetString(), MB_OK | icon);
}

void FormulaExpertDialog::enterMoreInfo()
{
    if (RDCustomFunctionFieldDefinition* function = m_model.getFunction())
        (void)ShowCustomFunctionProperties(*function, this, false);
    m_tree.SetFocus();
}

void FormulaExpertDialog::OnOK()
{
    // Enter in the drop-down takes what was typed into it.
    if (m_choosingRow >= 0) {
        (void)takeTypedText();
        return;
    }
    // A pane never closes itself here. The modal dialog closes only when applying returned 0, so a
    // refused or failed change leaves it open with the entries intact.
    if (!m_workshop && applyToFormula() == 0)
        CSResizeDialog::OnOK();
}

void FormulaExpertDialog::OnCancel()
{
    // Embedded, Escape is the workshop's (which asks about unsaved changes).
    if (m_workshop) {
        // Posted rather than sent, so this handler has returned before the workshop acts on the
        // command.
        if (m_workshop->m_hWnd)
            m_workshop->PostMessage(WM_COMMAND, IDCANCEL);
        return;
    }
    CSResizeDialog::OnCancel();
}

// Writes the call into the formula. Returns 0 on success, 2 when the user declined or the model
// refused with a message, and otherwise the command's failing status, which has been shown by
// then.
uint32_t FormulaExpertDialog::applyToFormula()
{
    // Text typed but not yet taken is discarded here, so the model is applied exactly as the grid
    // shows it.
    endChoosing();
    // Applying a changed call of a repository function needs the user's consent first; any answer
    // but Yes stops before the model is touched.
    if (m_model.isModified() && m_model.isFromRepository()) {
        const CString question = expertDialogString(FormulaExpertModel::AddToReportQuestion);
        const CString title = expertDialogString(FormulaExpertModel::TitleText);
        if (MessageBoxW(m_hWnd, question.GetString(), title.GetString(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 2;
    }
    uint32_t message = 0;
    const uint32_t status = m_model.apply(message);
    // A refusal by the model comes as a message id and is handled before the status, so only one
    // box appears.
    if (message) {
        showMessage(message, MB_ICONEXCLAMATION);
        if (message == FormulaExpertModel::SelectFunctionMessage)
            m_tree.SetFocus();
        return 2;
    }
    if (status)
        ShowError(status, m_hWnd);
    else if (m_workshop)
        m_workshop->refreshFormulaNodes();
    return status;
}

// Answers whether the workshop may leave the pane: IDNO to go on without saving, IDYES when the
// changes were applied, IDCANCEL to stay. With force set, or nothing modified, no question is
// asked.
int FormulaExpertDialog::queryClose(bool force)
{
    if (force || !m_model.isModified())
        return IDNO;
    const CString question = expertDialogString(FormulaExpertModel::SaveQuestion);
    const CString title = expertDialogString(FormulaExpertModel::TitleText);
    const int answer = MessageBoxW(m_hWnd, question.GetString(), title.GetString(), MB_YESNOCANCEL | MB_ICONQUESTION);
    // A Yes that could not be carried out becomes a Cancel: if applyToFormula returns 2, the pane
    // stays and the entries are not lost.
    if (answer == IDYES && applyToFormula() != 0)
        return IDCANCEL;
    return answer;
}

BOOL FormulaExpertDialog::PreTranslateMessage(MSG* msg)
{
    if (!m_workshop || msg->message != WM_KEYDOWN)
        return CSResizeDialog::PreTranslateMessage(msg);
    if (m_choosingRow < 0) {
        // Only Tab, with or without Shift, is handled here; with Ctrl or Alt held (the high bit of
        // GetKeyState) it goes the usual way.
        if (msg->wParam != VK_TAB || (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000))
            return CSResizeDialog::PreTranslateMessage(msg);
        // The workshop's accelerators first; then Tab and Shift+Tab walk the
        // pane's own controls, which the workshop's tab order does not hold.
        HACCEL accelerators = m_workshop->GetDefaultAccelerator();
        if (accelerators && TranslateAcceleratorW(m_workshop->m_hWnd, accelerators, msg))
            return TRUE;
        return IsDialogMessageW(m_hWnd, msg);
    }
    // With the combo box open, Enter takes the text and Escape drops it. Both keys are consumed,
    // so they do not also reach the workshop as its own commands.
    if (msg->wParam == VK_RETURN) {
        (void)takeTypedText();
        return TRUE;
    }
    if (msg->wParam == VK_ESCAPE) {
        endChoosing();
        return TRUE;
    }
    return CSResizeDialog::PreTranslateMessage(msg);
}

BOOL FormulaExpertDialog::OnCmdMsg(UINT id, int code)
{
    if (id == ValueChooser && code == CBN_SELCHANGE) {
        chosen();
        return TRUE;
    }
    if (id == ValueChooser && code == CBN_KILLFOCUS) {
        // Handled later through a posted message, because chooserFocusLost asks GetFocus for the
        // new window and the focus is still changing hands during this notification.
        if (m_choosingRow >= 0)
            PostMessage(ChooserFocusLostMessage);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case ResetValuesButton:
            // The combo box is closed before fillGrid deletes and rebuilds the rows it lies over;
            // the other buttons also close it before they act.
            endChoosing();
            m_model.resetValues();
            fillGrid();
            return TRUE;
        case MoreInfoButton:
            endChoosing();
            enterMoreInfo();
            return TRUE;
        case ID_HELP:
            endChoosing();
            SendMessage(WM_COMMANDHELP, 0, 0);
            return TRUE;
        default:
            break;
        }
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}

BOOL FormulaExpertDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case ChooserFocusLostMessage:
        chooserFocusLost();
        *result = 0;
        return TRUE;
    case WM_COMMANDHELP:
        // The pane's own topic unless the request names one.
        VExpressionEditorBase::requestHelp(lParam ? static_cast<DWORD>(lParam) : HID_BASE_RESOURCE + TemplateId);
        *result = TRUE;
        return TRUE;
    // Closed while the old function is still selected, because m_choosingRow indexes that
    // function's rows and would mean another argument after the change.
    case CSTN_SELCHANGING:
        endChoosing();
        *result = 0;
        return TRUE;
    case CSTN_SELCHANGED:
        // An item whose data is 0 leaves the function shown as it is.
        if (HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam); item && m_tree.getItemData(item) != 0)
            selectItem(item);
        *result = 0;
        return TRUE;
    // Read-only edit controls ask for their colours with WM_CTLCOLORSTATIC, so both messages are
    // handled. lParam is the control's window and wParam its device context; other controls get
    // the default colours.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        for (int id : {SummaryEdit, ReturnTypeEdit}) {
            if (reinterpret_cast<HWND>(lParam) == GetDlgItem(id) && m_readOnlyBrush.answer(wParam, result))
                return TRUE;
        }
        break;
    case WM_NOTIFY: {
        const auto* notification = reinterpret_cast<const GridNotification*>(lParam);
        if (notification->header.code == GridNotification::BeginEdit && notification->header.idFrom == ArgumentGrid
            && notification->column == ValueColumn) {
            // An entry open on another row is closed first, as there is one combo box for the
            // whole grid. beginChoosing may then decline, which is why the row is tested again
            // before a typed character is put in.
            endChoosing();
            beginChoosing(notification->row);
            // A character typed on the cell is the start of a constant.
            if (m_choosingRow >= 0 && notification->parameter == GridNotification::FromTypedCharacter) {
                const HWND chooser = GetDlgItem(ValueChooser);
                ::SetWindowTextW(chooser, notification->text.GetString());
                // The caret goes behind the typed text: after "5" the selection is 1 to 1, so the
                // next key is appended and does not replace the 5.
                const int end = notification->text.GetLength();
                ::SendMessageW(chooser, CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(end, end)));
            }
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

INT_PTR RunFormulaExpert(RDReportDocument& document, RDFormulaFieldDefinition& formula, CWnd* parent)
{
    RDReportDefinition* definition = document.getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager)
        return IDCANCEL;
    // The model is declared before the dialog and so destroyed after it; the dialog's destructor
    // still calls the model.
    FormulaExpertModel model(*manager, document, formula);
    FormulaExpertDialog dialog(model, document, parent);
    return dialog.DoModal();
}
