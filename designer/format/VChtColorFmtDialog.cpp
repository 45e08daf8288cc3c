/*
 * Edits a chart's list of colour conditions through m_model, which holds the rows, the selection
 * and the rules. A control's notice changes the model first; then fillRows rebuilds the list and
 * showCondition loads the selected row into the editor. Filling the editor raises notices of its
 * own, which m_showing keeps from being taken for input. OnOK checks the visible value fields and
 * then lets the model commit. RunChartColorFormatDialog is the way in and opens the database
 * connections before the dialog is built.
 */
#include "designer/format/VChtColorFmtDialog.h"

#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "database/interface/DBDataInterface.h"
#include "designer/format/ColourListItems.h"
#include "designer/format/ConditionValueFields.h"
#include "designer/format/HighlightingListText.h"
#include "fields/objects/HighlightingValue.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "widgets/fonts/CSColourDialog.h"

#include <string>

IMPLEMENT_DYNAMIC(VChtColorFmtDialog, CSResizeDialog)

namespace {

constexpr UINT chartCustomText = 17005;

} // namespace

VChtColorFmtDialog::VChtColorFmtDialog(RDChartStyle& chart, const RDValueGridDefinitionBase* valueGrid, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_model(chart, valueGrid)
{
}

CString VChtColorFmtDialog::editText(int id) const
{
    return CString(ControlText(GetDlgItem(id)));
}

// The dialog's own title serves as the caption of the message.
void VChtColorFmtDialog::tell(const CString& message)
{
    MessageBoxW(m_hWnd, message.GetString(), CString(ControlText(m_hWnd)).GetString(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL VChtColorFmtDialog::OnInitDialog()
{
    const BOOL focus = CSResizeDialog::OnInitDialog();
    // When start returns true the dialog ends before any control is attached, and
    // RunChartColorFormatDialog returns false as for a cancelled one.
    if (m_model.start()) {
        EndDialog(IDCANCEL);
        return focus;
    }
    // The list and its frame grow with the dialog; the editor column
    // follows the right edge, its frame and the colour list also growing
    // downwards; the buttons follow the bottom-right corner.
    addControl(17738, 0, 1, 1, 0);
    for (const UINT id : {17748u, 17747u, 17366u, 17356u, 17458u, 17360u, 17459u, 17359u, 16394u, 17069u, 17070u})
        addControl(id, 0, 0, 1, 0, TRUE);
    addControl(ColourList, 0, 1, 1, 0, TRUE);
    addControl(17739, 1, 1, 0, 0);
    addControl(ConditionList, 1, 1, 0, 0, TRUE);
    for (const UINT id : {1u, 2u, 57670u, 16977u, 17364u})
        addControl(id, 0, 0, 1, 1, TRUE);
    m_raise.SubclassDlgItem(RaiseButton, this);
    m_raise.setBitmap(RaiseBitmap);
    m_lower.SubclassDlgItem(LowerButton, this);
    m_lower.setBitmap(LowerBitmap);
    m_colours.SubclassDlgItem(ColourList, this);
    m_colours.addStandardColours();
    // An entry is selected from the start, so chosenColour has one to read even when there is no
    // row to take a colour from.
    m_colours.SetCurSel(0);
    HWND fields = GetDlgItem(FieldList);
    m_rows.SubclassDlgItem(ConditionList, this);
    // The list works on the dialog's own model, so it must get the model before rows are filled in
    // or dragged.
    m_rows.setModel(&m_model);
    // The rows are as high as the "Value of:" list.
    RECT field{};
    m_rows.setRowHeight(fields && ::GetWindowRect(fields, &field) ? field.bottom - field.top : 0);
    // The fields are listed once, in the model's order, because the list index is later handed to
    // chooseField as the field index. showCondition changes the selection alone.
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        ::SendMessageW(fields, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_model.getText(i).GetString()));
    fillRows();
    showCondition();
    return focus;
}

// Emptying the list also drops its selection, so the selection is set again from the model.
// LB_SETCURSEL sends no LBN_SELCHANGE, so this does not run the selection handler.
void VChtColorFmtDialog::fillRows()
{
    HWND list = GetDlgItem(ConditionList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < m_model.getRowCount(); ++i) {
        const CString text = m_model.getRowText(i);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelected()), 0);
}

// Whether the edits or the lists are in use can change with the chosen field, so callers ask again
// each time instead of keeping the id.
int VChtColorFmtDialog::valueField(bool second) const
{
    return ConditionValueField(m_model.areValueListsInUse(), second);
}

void VChtColorFmtDialog::showValueFields(bool range)
{
    ShowConditionValueFields(m_hWnd, m_model.areValueListsInUse(), range, m_model.getBrowseCount(),
        m_model.getBrowsedValues(), m_listedBrowse);
}

// Replaces one row instead of rebuilding the list. The typing handlers use it without
// showCondition, which would write into the very field the user is typing in and disturb the
// caret.
void VChtColorFmtDialog::redrawSelectedRow()
{
    const int32_t selected = m_model.getSelected();
    ReplaceSelectedListRow(GetDlgItem(ConditionList), selected, m_model.getRowText(selected));
}

void VChtColorFmtDialog::showCondition()
{
    // Setting an edit's text sends EN_CHANGE at once. Without this flag OnCmdMsg would pass
    // half-loaded fields to typeValue as if the user had typed them.
    m_showing = true;
    HWND comparisons = GetDlgItem(ComparisonList);
    ::SendMessageW(comparisons, CB_RESETCONTENT, 0, 0);
    // The comparisons are listed anew because their number comes from the model. They stand in the
    // order of the operator codes, so a row's operatorCode serves directly as the list index
    // below.
    for (int32_t i = 0; i < m_model.getOperatorCount(); ++i) {
        CString name;
        name.LoadString(HighlightingOperatorNames[static_cast<size_t>(i)]);
        ::SendMessageW(comparisons, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    // Null when no row is selected; the first comparison is then shown and the second value stays
    // hidden.
    const ChartHighlightingItem* row = m_model.getSelectedRow();
    ::SendMessageW(GetDlgItem(FieldList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getFieldIndex()), 0);
    ::SendMessageW(comparisons, CB_SETCURSEL, static_cast<WPARAM>(row ? row->operatorCode : 0), 0);
    // Codes 6 and 7 compare with two values, so they bring up the second field and the label
    // between the two.
    const bool range = row && (row->operatorCode == 6 || row->operatorCode == 7);
    showValueFields(range);
    if (row) {
        for (const bool second : {false, true}) {
            // The list and the edit of a value both get its text, whichever of them is visible, so
            // the hidden one does not keep the text of an earlier row.
            const HighlightingValue* value = second ? row->getSecondValue() : row->getFirstValue();
            const CString text = value ? value->getDisplayText() : CString();
            // A text that is not in the list gives -1, and selecting -1 clears the box. The text
            // is therefore set after the selection; in the other order a typed value would vanish.
            HWND list = GetDlgItem(second ? SecondValueList : FirstValueList);
            ::SendMessageW(list, CB_SETCURSEL,
                static_cast<WPARAM>(::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(text.GetString()))), 0);
            ::SetWindowTextW(list, text.GetString());
            ::SetWindowTextW(GetDlgItem(second ? SecondValueEdit : FirstValueEdit), text.GetString());
        }
        // A negative result means that no entry has the row's colour.
        if (m_colours.selectColour(row->riserColour) < 0) {
            // A colour no entry carries goes into "Custom".
            CString custom;
            custom.LoadString(chartCustomText);
            for (int i = 0; i < m_colours.GetCount(); ++i) {
                ColourListEntry* entry = ListBoxColourItems.entryAt(m_colours.m_hWnd, i);
                // The entry is found by its name from the string table, so the name in the list
                // must match that text exactly.
                if (entry && entry->name() == custom) {
                    entry->setColour(row->riserColour);
                    m_colours.SetCurSel(i);
                    m_colours.Invalidate();
                }
            }
        }
    } else if (m_model.areValueListsInUse()) {
        // Without a row the lists offer their first value.
        for (int id : {FirstValueList, SecondValueList})
            ::SendMessageW(GetDlgItem(id), CB_SETCURSEL, 0, 0);
    }
    ::ShowWindow(GetDlgItem(AndLabel), range ? SW_SHOW : SW_HIDE);
    // Cleared at the single way out. A return added further up would leave the flag set, and later
    // typing and selections would be ignored.
    m_showing = false;
    enableControls();
}

void VChtColorFmtDialog::enableControls()
{
    // The editor's fields and the Remove button follow one condition of the model, while New,
    // Raise and Lower each have their own. Run after every showCondition, since a move or a
    // removal can change all of them.
    const BOOL rows = m_model.isEditorEnabled() ? TRUE : FALSE;
    for (int id : {FieldList, ComparisonList, FirstValueEdit, SecondValueEdit, FirstValueList, SecondValueList,
             ColourList, RemoveButton})
        ::EnableWindow(GetDlgItem(id), rows);
    ::EnableWindow(GetDlgItem(NewButton), m_model.isNewEnabled() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(RaiseButton), m_model.canRaise() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(LowerButton), m_model.canLower() ? TRUE : FALSE);
    m_rows.setDragEnabled(m_model.getRowCount() > 0);
}

// Asking for the colour can open a dialog: with "Custom" selected the user picks one first, and
// this also happens when New is pressed. Without a selected entry the first one is used, and an
// empty list gives 0.
uint32_t VChtColorFmtDialog::chosenColour()
{
    ColourListEntry* entry = ListBoxColourItems.entryAt(m_colours.m_hWnd, m_colours.GetCurSel());
    if (!entry)
        entry = ListBoxColourItems.entryAt(m_colours.m_hWnd, 0);
    if (!entry)
        return 0;
    CString custom;
    custom.LoadString(chartCustomText);
    if (entry->name() == custom) {
        CSColourDialog colours(entry->colour(), 0, this);
        if (colours.DoModal() == IDOK) {
            // The picked colour is kept in the entry itself, so "Custom" offers it again next
            // time. After a cancel the entry's earlier colour is returned.
            entry->setColour(colours.GetColor());
            m_colours.Invalidate();
        }
    }
    return entry->colour();
}

void VChtColorFmtDialog::OnOK()
{
    // Every value field shown is checked before the chart takes anything.
    for (int id : {FirstValueEdit, SecondValueEdit, FirstValueList, SecondValueList}) {
        // A hidden field may hold text that does not apply to the row, so it is skipped; with the
        // editor disabled nothing is checked.
        if (!m_model.isEditorEnabled() || !::IsWindowVisible(GetDlgItem(id)))
            continue;
        // The text is filtered first and then checked, so the message concerns what the box now
        // shows. Putting the filtered text into an edit raises EN_CHANGE, and through it the model
        // receives the same text.
        const CString typed = editText(id);
        const CString text = VChtColorFmtDialogModel::filterTypedNumber(m_model.getValueType(), typed);
        // The box shows what is taken: the refused characters go.
        if (text != typed)
            ::SetWindowTextW(GetDlgItem(id), text.GetString());
        const CString message = VChtColorFmtDialogModel::checkTypedNumber(m_model.getValueType(), text);
        if (!message.IsEmpty()) {
            tell(message);
            ::SetFocus(GetDlgItem(id));
            // The dialog stays open with the focus on the first field that failed; later fields
            // are not looked at.
            return;
        }
    }
    // A refused commit also keeps the dialog open, and no message is shown from here.
    if (!m_model.commit())
        return;
    EndDialog(IDOK);
}

BOOL VChtColorFmtDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == VDDListBox::DragOverMessage) {
        *result = m_rows.isOverList(reinterpret_cast<const VDragInfo*>(lParam)->currentPoint) ? VDragInfo::DragDrop : -1;
        return TRUE;
    }
    if (message == VDDListBox::DragEndMessage) {
        *result = 0;
        // The drag data belongs to the sender and is read while the message is being handled; no
        // pointer to it is kept.
        const auto& drag = *reinterpret_cast<const VDragInfo*>(lParam);
        // Both points are in screen coordinates and are turned into row indexes, which the model
        // judges. List and editor are rebuilt only when drop returns true.
        const int from = m_rows.rowAtScreenPoint(drag.startPoint);
        const int to = m_rows.rowAtScreenPoint(drag.currentPoint);
        if (m_model.drop(from, to)) {
            fillRows();
            showCondition();
        }
        return TRUE;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL VChtColorFmtDialog::OnCmdMsg(UINT id, int code)
{
    // Filled by the model when it refuses something. A refusal that leaves it empty passes without
    // a message box in the handlers below.
    CString message;
    if (code == BN_CLICKED && id == HelpButton) {
        ::SendMessageW(m_hWnd, WM_COMMANDHELP, 0, 0);
        return TRUE;
    }
    if (code == BN_CLICKED && id == NewButton) {
        // The value comes from whichever first field is in use. The colour is fetched before the
        // model decides, so a choice of "Custom" is made even if the condition is then refused.
        if (m_model.newCondition(editText(valueField(false)), chosenColour(), message)) {
            fillRows();
            showCondition();
        } else if (!message.IsEmpty()) {
            tell(message);
        }
        return TRUE;
    }
    if (code == BN_CLICKED && id == RemoveButton) {
        m_model.removeCondition();
        fillRows();
        showCondition();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == RaiseButton || id == LowerButton)) {
        // Nothing is rebuilt when the model reports that the row did not move.
        if (id == RaiseButton ? m_model.raise() : m_model.lower()) {
            fillRows();
            showCondition();
            // A row that has reached the end has its button disabled while that button still holds
            // the focus, and the keyboard would then go nowhere. The focus moves to the opposite
            // button: a row raised to the top leaves it on Lower.
            if (!::IsWindowEnabled(GetDlgItem(static_cast<int>(id))))
                ::SetFocus(GetDlgItem(id == RaiseButton ? LowerButton : RaiseButton));
        }
        return TRUE;
    }
    // While showCondition fills the editor, the notices go to the base class. The button clicks
    // above are handled before this test, as filling the fields does not cause them.
    if (m_showing)
        return CSResizeDialog::OnCmdMsg(id, code);
    if (id == ConditionList && code == LBN_SELCHANGE) {
        m_model.selectRow(static_cast<int32_t>(::SendMessageW(GetDlgItem(ConditionList), LB_GETCURSEL, 0, 0)));
        // The rows themselves have not changed, so the editor is reloaded without fillRows.
        showCondition();
        // The chosen row is worked on from the list (Delete removes it).
        ::SetFocus(GetDlgItem(ConditionList));
        return TRUE;
    }
    if (id == ColourList && code == LBN_SELCHANGE) {
        // The colour list already shows the choice, so redrawing the rows is enough.
        m_model.setColour(chosenColour());
        fillRows();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == FieldList) {
        const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(FieldList), CB_GETCURSEL, 0, 0));
        // The text now in the first value field goes along with the new field, and a refusal with
        // a reason is told at once.
        if (!m_model.chooseField(index, editText(valueField(false)), message) && !message.IsEmpty())
            tell(message);
        // The field's own values: its first one is taken.
        if (m_model.areValueListsInUse())
            (void)m_model.pickValue(false, 0);
        // Comes after the value has been picked, so the row's text includes it.
        fillRows();
        showCondition();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == ComparisonList) {
        // The whole editor is reloaded because the operator decides whether there is a second
        // value: going from code 0 to 6 brings its field into view.
        m_model.setOperator(static_cast<int32_t>(::SendMessageW(GetDlgItem(ComparisonList), CB_GETCURSEL, 0, 0)));
        fillRows();
        showCondition();
        return TRUE;
    }
    // An edit reports typing with EN_CHANGE and a combo box with CBN_EDITCHANGE, so the code has
    // to be matched with the kind of control.
    const bool typedInEdit = code == EN_CHANGE && (id == FirstValueEdit || id == SecondValueEdit);
    const bool typedInList = code == CBN_EDITCHANGE && (id == FirstValueList || id == SecondValueList);
    if (typedInEdit || typedInList) {
        const CString text = editText(static_cast<int>(id));
        const bool second = id == SecondValueEdit || id == SecondValueList;
        // An empty text is not passed on. A user who clears the field to type a new number gets no
        // message, and the model keeps the earlier value until then.
        if (!text.IsEmpty() && !m_model.typeValue(second, text, message))
            tell(message);
        redrawSelectedRow();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == FirstValueList || id == SecondValueList)) {
        const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(static_cast<int>(id)), CB_GETCURSEL, 0, 0));
        // A pick that the model does not take leaves the row as it is and shows no message.
        if (m_model.pickValue(id == SecondValueList, index))
            redrawSelectedRow();
        return TRUE;
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}

bool RunChartColorFormatDialog(RDChartStyle& chart, const RDValueGridDefinitionBase* valueGrid, CWnd* parent)
{
    // The value lists browse the report's data: a database that cannot be
    // reached shows no dialog, its failure left for the caller.
    RDReportDefinition* definition = valueGrid ? valueGrid->getReportDefinition() : nullptr;
    // Without a grid, a definition or a database behind the report there is nothing to open, and
    // the dialog runs directly.
    if (auto* data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr) {
        uint16_t prompted = 0;
        // Any result other than 0 counts as a failure. The caller gets false, the same as after a
        // cancel, and cannot tell the two apart by the return value.
        if (data->openDatabaseConnections(false, prompted, false, false) != 0)
            return false;
    }
    VChtColorFmtDialog dialog(chart, valueGrid, parent);
    return dialog.DoModal() == IDOK;
}
