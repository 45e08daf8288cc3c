/*
 * Edits one field's condition in a child dialog that covers a hidden placeholder of its host,
 * while ConditionPanelModel decides what the current operator shows and accepts. After create()
 * makes the window, setField and setCondition load the model and copy it to the controls. User
 * changes come back through OnCommand and OnCmdMsg, which switch the value controls and refresh
 * the host's OK. Typed values stay in the controls until readTexts collects them for getCondition.
 * m_filling is raised while the code itself fills controls, so that the resulting notifications
 * are not taken for user input.
 */
#include "designer/experts/ConditionPanel.h"

#include "designer/experts/BrowseFieldValues.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "designer/format/SwapControlGroups.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <iterator>

IMPLEMENT_DYNAMIC(ConditionPanel, CSDialog)

namespace {

namespace C = ConditionControls;

// The 0 marks the end: getTransparentControls hands out the bare pointer without a count.
constexpr UINT conditionPanelTransparent[] = {ConditionPanel::WildcardNote, ConditionPanel::CompositeNote,
    ConditionPanel::AndNote, 0};
// OnInitDialog swaps this group with the value group below for Japanese and Korean. The counts
// come from std::size, so a control added to the template has to be listed here or below to move
// with its neighbours.
constexpr int conditionPanelOperatorGroup[] = {ConditionPanel::OperatorList, ConditionPanel::WildcardNote,
    ConditionPanel::AddButton, ConditionPanel::RemoveButton};
constexpr int conditionPanelValueGroup[] = {ConditionPanel::FormulaEdit, ConditionPanel::FirstValue,
    ConditionPanel::SecondValue, ConditionPanel::ValueList, ConditionPanel::AndNote, ConditionPanel::CompositeNote,
    ConditionPanel::PeriodList};

void addComboString(HWND combo, const CString& text)
{
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

} // namespace

ConditionPanel::ConditionPanel(CWnd& host, int placeholderId, RDFieldDefinition* field, int32_t valueType,
    bool withFormula)
    : CSDialog(TemplateId, &host), m_host(host), m_placeholderId(placeholderId),
      m_model(field, valueType, withFormula), m_browsedValues(nullptr, nullptr, false, false),
      m_firstValue(this, FirstValue, ValueTextLimit + 1),
      m_secondValue(this, SecondValue, ValueTextLimit + 1), m_valueList(this, ValueList),
      m_addButton(this, AddButton), m_removeButton(this, RemoveButton)
{
    // browseField() reads m_model, which is ready here because it is declared, and so constructed,
    // before the browse members. Both boxes share the one provider; a later setField updates
    // m_browsedValues alone and does not hand it to them again.
    m_browsedValues.setField(browseField(), nullptr);
    m_firstValue.setValueProvider(&m_browsedValues);
    m_secondValue.setValueProvider(&m_browsedValues);
}

// Create() runs OnInitDialog before it returns, and that resets the model to "any value" through
// setField. A condition set before this call is therefore lost; call setCondition after it.
bool ConditionPanel::create()
{
    const HWND placeholder = m_host.GetDlgItem(m_placeholderId);
    if (!placeholder || !Create(TemplateId, &m_host))
        return false;
    // GetWindowRect answers in screen coordinates, but a child window is placed in its parent's
    // client coordinates, hence the conversion. The panel keeps its template's size; the
    // placeholder gives only the position.
    RECT place{};
    ::GetWindowRect(placeholder, &place);
    m_host.ScreenToClient(&place);
    // In the placeholder's place in the tab order too.
    ::SetWindowPos(m_hWnd, placeholder, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ::ShowWindow(placeholder, SW_HIDE);
    ::ShowWindow(m_hWnd, SW_SHOW);
    return true;
}

BOOL ConditionPanel::OnInitDialog()
{
    CSDialog::OnInitDialog();
    for (QuintorControl* control : std::initializer_list<QuintorControl*>{&m_firstValue, &m_secondValue,
             &m_valueList, &m_addButton, &m_removeButton})
        control->attachToDialog();
    // The values come before the operator in these languages' word order.
    if (IsJapaneseOrKoreanUI())
        SwapControlGroups(m_hWnd, conditionPanelOperatorGroup, std::size(conditionPanelOperatorGroup),
            conditionPanelValueGroup, std::size(conditionPanelValueGroup), true);
    // The position of a name in this list serves as its index in ConditionPeriodNames, both when a
    // condition is shown and when it is read back, so the names must stay in that order.
    m_filling = true;
    const HWND periods = GetDlgItem(PeriodList);
    for (const CString& name : ConditionPeriodNames())
        addComboString(periods, name);
    m_filling = false;
    setField(m_model.getField(), m_model.getValueType());
    return TRUE;
}

const UINT* ConditionPanel::getTransparentControls()
{
    return conditionPanelTransparent;
}

void ConditionPanel::show(int id, uint32_t shown)
{
    ::ShowWindow(GetDlgItem(id), shown != 0 ? SW_SHOW : SW_HIDE);
}

// Works without a window too: the model and the browsed values are then updated and the controls
// left for OnInitDialog, which calls this again. The operator list has to be refilled before
// setCondition, which selects an entry in it.
void ConditionPanel::setField(RDFieldDefinition* field, int32_t valueType)
{
    m_model.setField(field, valueType);
    m_browsedValues.setField(browseField(), nullptr);
    m_browseTarget = 0;
    // Texts that differ in case are different string values.
    m_valueList.m_caseSensitive = field && valueType == RDFieldDefinitionInterface::StringType ? 1 : 0;
    if (!m_hWnd)
        return;
    fillOperatorList();
    setCondition(FieldRange(field, FieldRangeOperator::AnyValue));
}

// The order matters. The model treats a newly set condition as coming from "any value", so
// updateValueControls clears the boxes the operator uses; showConditionValues must fill them after
// that, and updateOkButton must read them last.
void ConditionPanel::setCondition(const FieldRange& condition, const CString& rawText, bool onlyField)
{
    m_model.setCondition(condition, rawText, onlyField);
    if (!m_hWnd)
        return;
    selectOperatorItem();
    updateValueControls();
    showConditionValues();
    updateOkButton();
}

void ConditionPanel::fillOperatorList()
{
    m_filling = true;
    const HWND operators = GetDlgItem(OperatorList);
    ::SendMessageW(operators, CB_RESETCONTENT, 0, 0);
    // Each entry carries its operator code as item data, so the choice is read back by code and
    // does not depend on the text or position.
    for (const ConditionOperatorItem& item : m_model.getItems()) {
        CString text;
        text.LoadString(item.stringId);
        const auto index = ::SendMessageW(operators, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        ::SendMessageW(operators, CB_SETITEMDATA, static_cast<WPARAM>(index), item.code);
    }
    m_filling = false;
}

// The index is looked up in the model's items, so it fits the list only while fillOperatorList has
// added those same items in the same order.
void ConditionPanel::selectOperatorItem()
{
    m_filling = true;
    const int32_t index = OperatorItemIndex(m_model.getItems(), m_model.getCode());
    ::SendMessageW(GetDlgItem(OperatorList), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    m_filling = false;
}

// For list operators the first value box becomes the entry line of the value list and its Add and
// Remove buttons. For the others the links are set to null, and the box stands alone as a plain
// value.
void ConditionPanel::joinTrio(bool join)
{
    m_firstValue.setListBox(join ? &m_valueList : nullptr);
    m_firstValue.setAddButton(join ? &m_addButton : nullptr);
    m_firstValue.setRemoveButton(join ? &m_removeButton : nullptr);
}

// Brings the controls in line with the model's current code; without a field the mask is 0 and all
// value controls are hidden. Typed values survive a change within one group, as from "equal to" to
// "less than", and are cleared between groups, as from "between" to "equal to".
void ConditionPanel::updateValueControls()
{
    const bool hasField = m_model.getField() != nullptr;
    const uint32_t shown = hasField ? m_model.getShownControls() : 0;
    joinTrio((shown & C::ValueList) != 0);
    show(OperatorList, hasField ? 1u : 0u);
    ::EnableWindow(GetDlgItem(OperatorList), m_model.isOperatorEnabled() ? TRUE : FALSE);
    // A host need not have a Delete button; the lookup then gives null and is skipped. The same
    // holds for OK in updateOkButton.
    if (const HWND remove = m_host.GetDlgItem(HostDeleteButton))
        ::EnableWindow(remove, hasField && m_model.isOperatorEnabled() ? TRUE : FALSE);
    show(FirstValue, shown & C::FirstValue);
    show(SecondValue, shown & C::SecondValue);
    show(AndNote, shown & C::AndNote);
    show(PeriodList, shown & C::Period);
    show(ValueList, shown & C::ValueList);
    show(AddButton, shown & C::ValueList);
    show(RemoveButton, shown & C::ValueList);
    show(WildcardNote, shown & C::WildcardNote);
    show(FormulaEdit, shown & C::FormulaEdit);
    show(CompositeNote, shown & C::CompositeNote);
    const RDFieldDefinition* browsed = browseField();
    show(BrowseButton, browsed ? 1u : 0u);
    ::EnableWindow(GetDlgItem(BrowseButton), browsed ? TRUE : FALSE);
    if (hasField && m_model.clearsValues())
        clearValues();
}

// Empties just the controls the new operator shows. The period goes to entry 0, so a period
// operator has a choice at once, while the formula text is not touched and is still there when
// "formula:" is chosen again.
void ConditionPanel::clearValues()
{
    m_filling = true;
    const uint32_t shown = m_model.getShownControls();
    if (shown & C::Period)
        ::SendMessageW(GetDlgItem(PeriodList), CB_SETCURSEL, 0, 0);
    if (shown & C::ValueList)
        m_valueList.ResetContent();
    if (shown & C::FirstValue)
        ::SetWindowTextW(GetDlgItem(FirstValue), u"");
    if (shown & C::SecondValue)
        ::SetWindowTextW(GetDlgItem(SecondValue), u"");
    m_filling = false;
}

// Overwrites all value controls, including hidden ones, with the model's texts. What the condition
// does not use comes back empty, and a period of -1 removes the selection from the period list.
void ConditionPanel::showConditionValues()
{
    m_filling = true;
    const ConditionPanelTexts texts = m_model.getShownTexts();
    m_firstValue.ResetContent();
    m_secondValue.ResetContent();
    m_valueList.ResetContent();
    ::SetWindowTextW(GetDlgItem(FirstValue), m_model.isListCode() ? u"" : texts.first.GetString());
    ::SetWindowTextW(GetDlgItem(SecondValue), texts.second.GetString());
    for (const CString& entry : texts.list)
        m_valueList.AddString(entry.GetString());
    ::SendMessageW(GetDlgItem(PeriodList), CB_SETCURSEL, static_cast<WPARAM>(texts.period), 0);
    ::SetWindowTextW(GetDlgItem(FormulaEdit), texts.formula.GetString());
    ::SendMessageW(GetDlgItem(FirstValue), CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0xFFFF, 0xFFFF)));
    ::SendMessageW(GetDlgItem(SecondValue), CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0xFFFF, 0xFFFF)));
    m_filling = false;
    // These two depend on the entry line and the list together, so they are refreshed once both
    // have their final contents.
    m_firstValue.updateAddButton();
    m_firstValue.updateRemoveButton();
}

ConditionPanelTexts ConditionPanel::readTexts()
{
    ConditionPanelTexts texts;
    // Before the window exists the condition last set in the model stands in for the controls, so
    // isComplete can be asked that early.
    if (!m_hWnd)
        return m_model.getShownTexts();
    texts.first = CString(ControlText(GetDlgItem(FirstValue)));
    texts.second = CString(ControlText(GetDlgItem(SecondValue)));
    for (int i = 0; i < m_valueList.GetCount(); ++i) {
        CString entry;
        m_valueList.GetText(i, entry);
        texts.list.push_back(entry);
    }
    // CB_GETCURSEL answers -1 when nothing is selected, the same value ConditionPanelTexts uses
    // for no period.
    texts.period = static_cast<int32_t>(::SendMessageW(GetDlgItem(PeriodList), CB_GETCURSEL, 0, 0));
    texts.formula = CString(ControlText(GetDlgItem(FormulaEdit)));
    return texts;
}

bool ConditionPanel::isComplete()
{
    return !m_model.getField() || m_model.isComplete(readTexts());
}

void ConditionPanel::updateOkButton()
{
    if (const HWND ok = m_host.GetDlgItem(HostOkButton))
        ::EnableWindow(ok, isComplete() ? TRUE : FALSE);
}

bool ConditionPanel::getCondition(FieldRange& condition, CString& rawText)
{
    const ConditionPanelTexts texts = readTexts();
    // The model overwrites its output arguments even when it refuses a value. Reading into locals
    // keeps the caller's condition and text as they were on failure.
    FieldRange read;
    CString raw;
    CString refused;
    ConditionValueTextResult result = ConditionValueTextResult::Value;
    if (m_model.readCondition(texts, read, raw, refused, result)) {
        condition = std::move(read);
        rawText = raw;
        return true;
    }
    const CString message = m_model.refusalMessage(refused, result);
    const CString title(ControlText(m_host.m_hWnd));
    MessageBoxW(m_host.m_hWnd, message.GetString(), title.GetString(), MB_OK | MB_ICONEXCLAMATION);
    // The model tries the first text before the second, so the second box is at fault only if the
    // texts differ. With "5" and "abc" in a number range, "abc" is refused and the second box gets
    // the focus; with "abc" in both, the first does. A refused list entry also leads to the first
    // box, the list's entry line.
    const int at = m_model.isRangeCode() && refused == texts.second && refused != texts.first ? SecondValue
        : FirstValue;
    const HWND control = GetDlgItem(at);
    ::SetFocus(control);
    ::SendMessageW(control, CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0, 0xFFFF)));
    return false;
}

// List operators show the first value too, so they land in the entry line. When no control can be
// typed in, as with "any value", the focus stays where it is.
void ConditionPanel::focusValueControl()
{
    const uint32_t shown = m_model.getShownControls();
    int target = 0;
    if (shown & C::FirstValue)
        target = FirstValue;
    else if (shown & C::Period)
        target = PeriodList;
    else if (shown & C::FormulaEdit)
        target = FormulaEdit;
    if (target)
        ::SetFocus(GetDlgItem(target));
}

RDFieldDefinition* ConditionPanel::browseField() const
{
    RDFieldDefinition* field = m_model.getField();
    return field ? BrowsedFieldOf(*field) : nullptr;
}

// For a range, successive calls fill the two boxes in turn: the first puts the value into
// FirstValue and sets m_browseTarget to SecondValue, the next fills that box and returns the
// target to 0. Operators without a target, such as the pattern ones, still open the browser, but
// no value is taken from it.
void ConditionPanel::browse()
{
    const int32_t code = m_model.getCode();
    int target = m_browseTarget;
    // A range test on the codes: the single-value and the two-value operators must stay numbered
    // between EqualTo and NotBetween.
    if (!target && code >= FieldRangeOperator::EqualTo && code <= FieldRangeOperator::NotBetween)
        target = FirstValue;
    else if (!target && (code == FieldRangeOperator::OneOf || code == FieldRangeOperator::NoneOf))
        target = ValueList;
    FieldValueBrowseRequest request;
    request.owner = this;
    request.field = browseField();
    request.definition = request.field ? request.field->getReportDefinition() : nullptr;
    request.wantValue = target != 0;
    // A browse that yields no value also drops the remembered second box, so the next one starts
    // over at the first.
    if (!request.field || !BrowseFieldValuesFor(request) || !target) {
        m_browseTarget = 0;
        return;
    }
    if (target == ValueList) {
        m_valueList.InsertString(0, request.chosenText.GetString());
    } else {
        const HWND box = GetDlgItem(target);
        ::SetWindowTextW(box, request.chosenText.GetString());
        ::SendMessageW(box, CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0, 0xFFFF)));
        if (target == FirstValue && m_model.isRangeCode())
            ::SetFocus(GetDlgItem(SecondValue));
    }
    m_browseTarget = target == FirstValue && m_model.isRangeCode() ? SecondValue : 0;
    // CBN_EDITCHANGE reports what the user types, not text set by code, so OK has to be refreshed
    // here.
    updateOkButton();
}

// Passed on as a click of the host's own OK button, so the host's handling runs. The base class is
// not called, as the panel must not close by itself.
void ConditionPanel::OnOK()
{
    m_host.SendMessage(WM_COMMAND, MAKELONG(IDOK, BN_CLICKED), 0);
}

void ConditionPanel::OnCancel()
{
    m_host.SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
}

BOOL ConditionPanel::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // After the operator's list closed the values are typed next, unless
    // the focus has gone elsewhere meanwhile.
    if (message == OperatorClosedMessage) {
        if (::GetFocus() == GetDlgItem(OperatorList))
            focusValueControl();
        *result = 0;
        return TRUE;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}

// The base class goes first, so the list already holds the added entry, or has lost the removed
// one, when completeness is judged.
BOOL ConditionPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = CSDialog::OnCommand(wParam, lParam);
    // The trio handles its own buttons and list; what they change counts.
    const int id = LOWORD(wParam);
    if (!m_filling && (id == AddButton || id == RemoveButton || id == ValueList || id == FirstValue))
        updateOkButton();
    return handled;
}

BOOL ConditionPanel::OnCmdMsg(UINT id, int code)
{
    if (m_filling)
        return CSDialog::OnCmdMsg(id, code);
    // With no entry selected the code is taken as 0. Choosing the operator that is already current
    // changes nothing: chooseOperator returns false, and the values and the browse target stay.
    if (id == OperatorList && code == CBN_SELCHANGE) {
        const auto index = ::SendMessageW(GetDlgItem(OperatorList), CB_GETCURSEL, 0, 0);
        const auto chosen = index < 0 ? 0
            : static_cast<int32_t>(::SendMessageW(GetDlgItem(OperatorList), CB_GETITEMDATA,
                  static_cast<WPARAM>(index), 0));
        if (m_model.chooseOperator(chosen)) {
            m_browseTarget = 0;
            updateValueControls();
            updateOkButton();
        }
        return TRUE;
    }
    // Windows does not fix the order of CBN_CLOSEUP and CBN_SELCHANGE. Posting the message delays
    // the focus change until the new operator is in the model and its value controls are shown.
    if (id == OperatorList && code == CBN_CLOSEUP) {
        ::PostMessageW(m_hWnd, OperatorClosedMessage, 0, 0);
        return TRUE;
    }
    if ((id == FirstValue || id == SecondValue)
        && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE || code == CBN_EDITUPDATE)) {
        updateOkButton();
        return TRUE;
    }
    if ((id == FormulaEdit && code == EN_CHANGE) || (id == PeriodList && code == CBN_SELCHANGE)) {
        updateOkButton();
        return TRUE;
    }
    if (id == BrowseButton && code == BN_CLICKED) {
        browse();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}
