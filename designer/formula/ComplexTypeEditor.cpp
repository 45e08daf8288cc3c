/*
 * Runs a dialog that edits a range or an array of values of one scalar type. The controls hold the
 * entry in progress and m_model holds the listed values: addValue() moves an entry from the
 * editors to the model, and takeBack() brings a listed one back. fillValueList() rebuilds the list
 * box from the model after such a change, so that a row number is also the model's index. OnOK()
 * leaves the outcome in m_result. In view-only mode the editing controls are hidden and the values
 * are merely listed.
 */
#include "designer/formula/ComplexTypeEditor.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "foundation/strings/CSString.h"
#include "formatting/values/ValueTextParsing.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <ctime>

IMPLEMENT_DYNAMIC(ComplexTypeEditor, CSResizeDialog)

namespace {

// Hidden in view-only mode. IDOK is among them, so Cancel, renamed there, is the button left to
// close the dialog.
constexpr int complexTypeValueControls[] = {ComplexTypeEditor::ValueLabel, ComplexTypeEditor::RangeKindList,
    ComplexTypeEditor::FirstEdit, ComplexTypeEditor::SecondEdit, ComplexTypeEditor::FirstPicker,
    ComplexTypeEditor::SecondPicker, ComplexTypeEditor::AndLabel, ComplexTypeEditor::AddLabel,
    ComplexTypeEditor::BooleanList, ComplexTypeEditor::AddButton, ComplexTypeEditor::RemoveButton,
    ComplexTypeEditor::MoveUpButton, ComplexTypeEditor::MoveDownButton, IDOK};

SYSTEMTIME complexTypeToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The time fields stay zero, so the result is today at midnight. tm_year counts from 1900 and
    // tm_mon from 0: 124 and 0 become 2024 and 1.
    SYSTEMTIME today{};
    today.wYear = static_cast<WORD>(local.tm_year + 1900);
    today.wMonth = static_cast<WORD>(local.tm_mon + 1);
    today.wDay = static_cast<WORD>(local.tm_mday);
    return today;
}

CString complexTypeDisplayText(const FormulaExpertValue& value)
{
    CString text;
    value.getDisplayText(text);
    return text;
}

} // namespace

// Only the pointer to the initial value is kept and OnInitDialog() reads it, so the value must
// live at least until the dialog is open.
ComplexTypeEditor::ComplexTypeEditor(FLValueType valueType, const FormulaExpertValue* initial, const CString& caption,
    const CString& description, bool caseSensitive, bool rejectDuplicates, bool viewOnly, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_model(valueType, caseSensitive, rejectDuplicates),
      m_initial(initial), m_caption(caption), m_description(description), m_viewOnly(viewOnly)
{
}

void ComplexTypeEditor::show(int id, bool shown)
{
    ::ShowWindow(GetDlgItem(id), shown ? SW_SHOW : SW_HIDE);
}

BOOL ComplexTypeEditor::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    m_values.SubclassDlgItem(ValueList, this);
    m_values.setDragEnabled(!m_viewOnly);
    m_moveUp.subclassDlgItem(MoveUpButton, this);
    m_moveDown.subclassDlgItem(MoveDownButton, this);
    if (!m_caption.IsEmpty())
        SetWindowText(m_caption.GetString());
    ::SetWindowTextW(GetDlgItem(Description), m_description.GetString());
    // Returns before the editors are set up, since none of them will be seen. If the closing text
    // cannot be loaded, the Cancel button keeps the template's text.
    if (m_viewOnly) {
        for (const int id : complexTypeValueControls)
            show(id, false);
        CSString close;
        if (close.loadStringSafe(CloseText))
            ::SetWindowTextW(GetDlgItem(IDCANCEL), close.GetString());
        if (m_initial)
            m_model.load(*m_initial);
        fillValueList(m_model.getCount() ? 0 : -1);
        return TRUE;
    }
    const bool dateLike = m_model.isDateLike();
    // The two-row list serves arrays of booleans only.
    const bool booleans = m_model.isArray() && m_model.getScalarType() == FLType::Boolean;
    // The three tests choose the first editor: the picker for date-like types, the list for
    // boolean arrays, the edit field for the rest.
    show(FirstEdit, !dateLike && !booleans);
    show(FirstPicker, dateLike);
    show(BooleanList, booleans);
    if (dateLike) {
        // The first element is the earliest date and the second the latest; GDTR_MIN and GDTR_MAX
        // together make both ends apply.
        SYSTEMTIME limits[2]{};
        limits[0].wYear = 1753;
        limits[0].wMonth = 1;
        limits[0].wDay = 1;
        limits[1].wYear = 9999;
        limits[1].wMonth = 12;
        limits[1].wDay = 31;
        SYSTEMTIME today = complexTypeToday();
        // The second picker is prepared even while hidden, because followRangeKind() may show it
        // later.
        for (const int id : {FirstPicker, SecondPicker}) {
            ::SendMessageW(GetDlgItem(id), DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits));
            ::SendMessageW(GetDlgItem(id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&today));
        }
    }
    if (booleans) {
        CString yes;
        CString no;
        GetBooleanTexts(yes, no);
        // The order matters: editorsValue() reads row 0 as true and row 1 as false.
        for (const CString& word : {yes, no})
            ::SendMessageW(GetDlgItem(BooleanList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word.GetString()));
    }
    const bool array = m_model.isArray();
    // A single range has no list, so the list and its buttons are shown for arrays only.
    for (const int id : {ValueList, AddButton, RemoveButton, MoveUpButton, MoveDownButton})
        show(id, array);
    show(AddLabel, array && !m_model.isRange());
    show(ValueLabel, m_model.isRange());
    show(RangeKindList, m_model.isRange());
    if (m_model.isRange()) {
        const HWND kinds = GetDlgItem(RangeKindList);
        // The kind texts have consecutive ids and are added in order, so the combo's row is the
        // range kind itself: row 2 shows text FirstRangeKindText + 2.
        for (int kind = 0; kind < ComplexTypeEditorModel::RangeKindCount; ++kind) {
            CSString text;
            text.loadStringSafe(ComplexTypeEditorModel::FirstRangeKindText + static_cast<UINT>(kind));
            ::SendMessageW(kinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
        ::SendMessageW(kinds, CB_SETCURSEL, ComplexTypeEditorModel::InitialRangeKind, 0);
    }
    // An array's initial values go to the list, any other value into the editors. This has to
    // follow the filling of the range kinds, because showInEditors() selects one of them.
    if (m_initial) {
        if (array) {
            m_model.load(*m_initial);
            fillValueList(m_model.getCount() ? 0 : -1);
        } else {
            showInEditors(*m_initial);
        }
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the second editor has to be fitted to the selected
    // kind by hand.
    followRangeKind();
    updateListButtons();
    return TRUE;
}

// Falls back to the initial kind both for a type without ranges and for a combo with no selection,
// so callers never get a negative kind.
int ComplexTypeEditor::rangeKind() const
{
    if (!m_model.isRange())
        return ComplexTypeEditorModel::InitialRangeKind;
    const auto kind = static_cast<int>(::SendMessageW(GetDlgItem(RangeKindList), CB_GETCURSEL, 0, 0));
    return kind < 0 ? ComplexTypeEditorModel::InitialRangeKind : kind;
}

void ComplexTypeEditor::followRangeKind()
{
    const bool second = m_model.isRange() && ComplexTypeEditorModel::rangeKindUsesSecondValue(rangeKind());
    show(AndLabel, second);
    show(m_model.isDateLike() ? SecondPicker : SecondEdit, second);
    // The second editor that does not suit the scalar type stays hidden whatever the kind.
    show(m_model.isDateLike() ? SecondEdit : SecondPicker, false);
}

// Typed text goes through the model's readScalar(), which gives null for text it cannot read; the
// pickers need no such check.
std::unique_ptr<FormulaExpertValue> ComplexTypeEditor::editorValue(bool first) const
{
    if (!m_model.isDateLike())
        return m_model.readScalar(CString(ControlText(GetDlgItem(first ? FirstEdit : SecondEdit))));
    SYSTEMTIME picked{};
    ::SendMessageW(GetDlgItem(first ? FirstPicker : SecondPicker), DTM_GETSYSTEMTIME, 0,
        reinterpret_cast<LPARAM>(&picked));
    // Both parts are computed, and the scalar type decides what is kept: a date drops the seconds,
    // a time drops the day, and the default keeps both.
    const int32_t day = DateToDayNumber(static_cast<int16_t>(picked.wYear), picked.wMonth, picked.wDay);
    const int32_t seconds = TimeToSeconds(picked.wHour, picked.wMinute, picked.wSecond);
    switch (m_model.getScalarType()) {
    case FLType::Date:
        return std::make_unique<FormulaExpertDateValue>(day);
    case FLType::Time:
        return std::make_unique<FormulaExpertTimeValue>(seconds);
    default:
        return std::make_unique<FormulaExpertDateTimeValue>(day, seconds);
    }
}

std::unique_ptr<FormulaExpertValue> ComplexTypeEditor::editorsValue() const
{
    if (m_model.isArray() && m_model.getScalarType() == FLType::Boolean) {
        const auto chosen = static_cast<int>(::SendMessageW(GetDlgItem(BooleanList), LB_GETCURSEL, 0, 0));
        // Row 0 becomes 1 and row 1 becomes 0; with no row selected there is no value.
        return chosen < 0 ? nullptr : std::make_unique<FormulaExpertBooleanValue>(chosen == 0 ? 1 : 0);
    }
    const int kind = rangeKind();
    // The second editor is read only when the kind uses it, so text left in a hidden field cannot
    // get into the range.
    return m_model.combine(kind, editorValue(true),
        ComplexTypeEditorModel::rangeKindUsesSecondValue(kind) ? editorValue(false) : nullptr);
}

void ComplexTypeEditor::showInEditors(const FormulaExpertValue& value)
{
    const FormulaExpertValue* first = &value;
    const FormulaExpertValue* second = nullptr;
    if (const auto* range = dynamic_cast<const FormulaExpertRangeValue*>(&value)) {
        const int kind = ComplexTypeEditorModel::rangeKindOf(*range);
        ::SendMessageW(GetDlgItem(RangeKindList), CB_SETCURSEL, static_cast<WPARAM>(kind), 0);
        // Kinds 1 and 2 keep their only bound as the upper one, which is shown in the first
        // editor. Other kinds put the lower bound there, and the upper one in the second editor if
        // the kind uses it.
        const bool single = kind == 1 || kind == 2;
        first = single ? range->getUpper() : range->getLower();
        second = ComplexTypeEditorModel::rangeKindUsesSecondValue(kind) ? range->getUpper() : nullptr;
    }
    // A null value leaves its editor as it was.
    const auto put = [this](const FormulaExpertValue* shown, int edit, int picker) {
        if (!shown)
            return;
        if (!m_model.isDateLike()) {
            ::SetWindowTextW(GetDlgItem(edit), complexTypeDisplayText(*shown).GetString());
            return;
        }
        const auto* scalar = dynamic_cast<const FormulaExpertScalarValue*>(shown);
        if (!scalar)
            return;
        SYSTEMTIME value = complexTypeToday();
        // A negative date or time marks a part the value does not have. The picker then keeps
        // today's date or midnight: a time of 3600 with date -1 shows today at 01:00:00.
        if (scalar->getScalar().date >= 0) {
            int16_t year = 0;
            uint16_t month = 0;
            uint16_t day = 0;
            DayNumberToDate(scalar->getScalar().date, year, month, day);
            value.wYear = static_cast<WORD>(year);
            value.wMonth = month;
            value.wDay = day;
        }
        if (scalar->getScalar().time >= 0) {
            int32_t hours = 0;
            int32_t minutes = 0;
            int32_t seconds = 0;
            SplitSecondsToHMS(scalar->getScalar().time, hours, minutes, seconds);
            value.wHour = static_cast<WORD>(hours);
            value.wMinute = static_cast<WORD>(minutes);
            value.wSecond = static_cast<WORD>(seconds);
        }
        ::SendMessageW(GetDlgItem(picker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
    };
    put(first, FirstEdit, FirstPicker);
    put(second, SecondEdit, SecondPicker);
}

// Passing -1 as the row clears the selection.
void ComplexTypeEditor::fillValueList(int selected)
{
    const HWND list = GetDlgItem(ValueList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < m_model.getCount(); ++i) {
        const CString text = complexTypeDisplayText(m_model.valueAt(i));
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons are updated here.
    updateListButtons();
}

void ComplexTypeEditor::updateListButtons()
{
    // Without a selection this is -1, which disables Remove and is passed on to the model's two
    // move tests.
    const auto selected = static_cast<int>(::SendMessageW(GetDlgItem(ValueList), LB_GETCURSEL, 0, 0));
    ::EnableWindow(GetDlgItem(RemoveButton), selected >= 0 ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(MoveUpButton), m_model.canMoveUp(selected) ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(MoveDownButton), m_model.canMoveDown(selected) ? TRUE : FALSE);
}

void ComplexTypeEditor::addValue()
{
    int index = -1;
    // When the model refuses the entry, the editors keep their contents so that the user can
    // correct them.
    if (!m_model.add(editorsValue(), index))
        return;
    fillValueList(index);
    // Both edit fields are emptied, but the pickers keep their dates; the focus then returns to
    // the first editor for the next entry.
    for (const int edit : {FirstEdit, SecondEdit})
        ::SetWindowTextW(GetDlgItem(edit), u"");
    const int first = m_model.isDateLike() ? FirstPicker
        : m_model.getScalarType() == FLType::Boolean ? BooleanList
                                                   : FirstEdit;
    ::SetFocus(GetDlgItem(first));
}

// With nothing taken, the editors and the list stay as they are.
void ComplexTypeEditor::takeBack()
{
    const auto selected = static_cast<int>(::SendMessageW(GetDlgItem(ValueList), LB_GETCURSEL, 0, 0));
    std::unique_ptr<FormulaExpertValue> taken = m_model.takeBack(selected);
    if (!taken)
        return;
    showInEditors(*taken);
    // The same row stays selected, held within the new count: after taking row 3 of four, min(3,
    // 2) selects row 2. An empty list gets -1.
    fillValueList(m_model.getCount() ? std::min(selected, m_model.getCount() - 1) : -1);
}

// Rewrites a readable entry in its display form when the field loses the focus; unreadable text
// stays as typed.
void ComplexTypeEditor::normalise(int edit)
{
    const std::unique_ptr<FormulaExpertValue> value = m_model.readScalar(CString(ControlText(GetDlgItem(edit))));
    if (value)
        ::SetWindowTextW(GetDlgItem(edit), complexTypeDisplayText(*value).GetString());
}

void ComplexTypeEditor::OnOK()
{
    // Read before the base's OnOK() ends the dialog. For an array only the listed values count,
    // not an entry still in the editors; otherwise the result is null if the editors hold no
    // usable value.
    m_result = m_model.isArray() ? m_model.listedArray() : editorsValue();
    CSResizeDialog::OnOK();
}

BOOL ComplexTypeEditor::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == VDDListBox::DragOverMessage) {
        // The answer is Move over a row and -1 elsewhere or in view-only mode, which tells the
        // list whether a drop is possible there.
        const auto& drag = *reinterpret_cast<const VDragInfo*>(lParam);
        *result = !m_viewOnly && m_values.rowAtScreenPoint(drag.currentPoint) >= 0 ? VDragInfo::Move : -1;
        return TRUE;
    }
    if (message == VDDListBox::DragEndMessage) {
        *result = 0;
        const auto& drag = *reinterpret_cast<const VDragInfo*>(lParam);
        const int from = m_values.rowAtScreenPoint(drag.startPoint);
        const int to = m_values.rowAtScreenPoint(drag.currentPoint);
        // A drop outside the rows or on the row where the drag began changes nothing. Otherwise
        // move() gives the row to select in the rebuilt list.
        if (!m_viewOnly && from >= 0 && to >= 0 && from != to)
            fillValueList(m_model.move(from, to));
        return TRUE;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL ComplexTypeEditor::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (control == RangeKindList && code == CBN_SELCHANGE) {
        followRangeKind();
        return TRUE;
    }
    if ((control == FirstEdit || control == SecondEdit) && code == EN_KILLFOCUS) {
        normalise(control);
        return TRUE;
    }
    if (code == BN_CLICKED && control == AddButton) {
        addValue();
        return TRUE;
    }
    if (code == BN_CLICKED && control == RemoveButton) {
        const auto selected = static_cast<int>(::SendMessageW(GetDlgItem(ValueList), LB_GETCURSEL, 0, 0));
        // remove(), like moveUp() and moveDown() below, returns the row to select afterwards,
        // which goes straight into fillValueList().
        fillValueList(m_model.remove(selected));
        return TRUE;
    }
    if (code == BN_CLICKED && (control == MoveUpButton || control == MoveDownButton)) {
        const auto selected = static_cast<int>(::SendMessageW(GetDlgItem(ValueList), LB_GETCURSEL, 0, 0));
        fillValueList(control == MoveUpButton ? m_model.moveUp(selected) : m_model.moveDown(selected));
        return TRUE;
    }
    if (control == ValueList && code == LBN_SELCHANGE) {
        updateListButtons();
        return TRUE;
    }
    // A double click takes the value back for editing, so view-only mode must not reach it.
    if (control == ValueList && code == LBN_DBLCLK && !m_viewOnly) {
        takeBack();
        return TRUE;
    }
    // Double-clicking a boolean word does the same as selecting it and pressing Add.
    if (control == BooleanList && code == LBN_DBLCLK) {
        addValue();
        return TRUE;
    }
    return CSResizeDialog::OnCmdMsg(id, code);
}
