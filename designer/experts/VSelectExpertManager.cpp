/*
 * Carries one field condition between a FieldRange and the controls of a page, which are looked up
 * by id in the page's window. attachControls() comes first; fillOperatorList() then builds the
 * model that showing and reading a condition rely on, and updateValueControls() picks the visible
 * controls. List values live in the list box itself and are read back from there. Apart from this,
 * the class gathers the fields that get a tab and holds them until releaseFields().
 */
#include "designer/experts/VSelectExpertManager.h"

#include "designer/experts/BrowseFieldValues.h"
#include "designer/experts/ConditionPanel.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

namespace C = ConditionControls;

// The controls attachControls() requires and updateValueControls() hides together when there is no
// condition.
constexpr std::initializer_list<int> selectManagerControls = {VSelectExpertManager::OperatorList,
    VSelectExpertManager::PeriodList, VSelectExpertManager::FirstValue, VSelectExpertManager::SecondValue,
    VSelectExpertManager::ValueList, VSelectExpertManager::AndNote, VSelectExpertManager::AddButton,
    VSelectExpertManager::RemoveButton};

// The codes whose controls stay as they are: unions, and formula text, which the page never shows.
bool selectManagerKeepsControls(int32_t code)
{
    namespace Op = FieldRangeOperator;
    return code == Op::InRanges || code == Op::NotInRanges || code == Op::LikeOneOf || code == Op::LikeNoneOf
        || code == Op::StartsWithOneOf || code == Op::StartsWithNoneOf || code == Op::Formula;
}

// The operators whose values stand in the list box; for them the first value box is only where a
// new entry is typed or picked.
bool selectManagerIsListCode(int32_t code)
{
    namespace Op = FieldRangeOperator;
    return code == Op::OneOf || code == Op::NoneOf || code == Op::Like || code == Op::NotLike
        || code == Op::StartsWith || code == Op::NotStartsWith;
}

} // namespace

VSelectExpertManager::VSelectExpertManager() : m_browsedValues(nullptr, nullptr, false, false) {}

VSelectExpertManager::~VSelectExpertManager()
{
    releaseFields();
}

// Null before attachControls() has run and for an id the page lacks.
HWND VSelectExpertManager::control(int id) const
{
    return m_page ? ::GetDlgItem(m_page, id) : nullptr;
}

bool VSelectExpertManager::attachControls(CWnd& page)
{
    m_page = page.m_hWnd;
    // The boxes keep what is typed to the length of a condition's value.
    for (auto [box, id] : {std::pair{&m_firstValue, FirstValue}, std::pair{&m_secondValue, SecondValue}}) {
        *box = std::make_unique<BrowseComboBox>(&page, id, static_cast<uint16_t>(ConditionPanel::ValueTextLimit + 1));
        (*box)->setValueProvider(&m_browsedValues);
        // A box the page lacks stays unattached, and the check at the end then returns false.
        if (control(id))
            (void)(*box)->attachToDialog();
    }
    return std::all_of(selectManagerControls.begin(), selectManagerControls.end(),
        [this](int id) { return control(id) != nullptr; });
}

// The context is set only during this walk, so offerField() does nothing at any other time. A null
// field manager offers nothing.
void VSelectExpertManager::collectConditionedFields(RDFieldManagerInterface* fields, SelectionFormulaContext& context)
{
    m_context = &context;
    for (int32_t kind = 0; fields && kind < RDFieldDefinitionInterface::KindCount; ++kind)
        for (int32_t at = 0; at < fields->getNFields(kind); ++at)
            offerField(fields->getField(kind, at));
    m_context = nullptr;
}

void VSelectExpertManager::offerField(RDFieldDefinitionInterface* field)
{
    // A field already in the list is not offered again, so it gets no second entry to release.
    if (m_context && field && std::find(m_fields.begin(), m_fields.end(), field) == m_fields.end())
        (void)AddFieldTabIfSelectable(*m_context, field, false, m_fields);
}

// Gives back one use per entry. Clearing the list afterwards lets the destructor call this again
// without releasing a field twice.
void VSelectExpertManager::releaseFields()
{
    for (RDFieldDefinitionInterface* field : m_fields)
        field->releaseUse();
    m_fields.clear();
}

// Replaces the model, so it has to run whenever a condition on another field is shown. A condition
// without a field is treated as one on a string.
void VSelectExpertManager::fillOperatorList(const FieldRange& condition)
{
    RDFieldDefinitionInterface* field = condition.getField();
    m_model = std::make_unique<ConditionPanelModel>(field ? field->asFieldDefinition() : nullptr,
        field ? field->getValueType() : RDFieldDefinitionInterface::StringType, false);
    m_model->setCondition(condition, CString(), true);
    const HWND operators = control(OperatorList);
    ::SendMessageW(operators, CB_RESETCONTENT, 0, 0);
    for (const ConditionOperatorItem& item : m_model->getItems()) {
        CString text;
        text.LoadString(item.stringId);
        // The code is stored with the item, so selectedOperatorCode() needs no knowledge of the
        // texts. The selection set at the end uses the model's index, so the box must keep the
        // model's order.
        const auto index = ::SendMessageW(operators, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        ::SendMessageW(operators, CB_SETITEMDATA, static_cast<WPARAM>(index), item.code);
    }
    ::SendMessageW(operators, CB_SETCURSEL, static_cast<WPARAM>(operatorItemIndex(condition.getOperator())), 0);
}

// A period is known by its place in this list, both when shown and when read, so the names must
// stay in the order given.
void VSelectExpertManager::fillPeriodList()
{
    const HWND periods = control(PeriodList);
    ::SendMessageW(periods, CB_RESETCONTENT, 0, 0);
    for (const CString& name : ConditionPeriodNames())
        ::SendMessageW(periods, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
}

// Resetting a combo box empties its edit text as well as its list.
void VSelectExpertManager::clearValueControls()
{
    ::SendMessageW(control(FirstValue), CB_RESETCONTENT, 0, 0);
    ::SendMessageW(control(SecondValue), CB_RESETCONTENT, 0, 0);
}

int32_t VSelectExpertManager::selectedOperatorCode() const
{
    const HWND operators = control(OperatorList);
    const auto index = ::SendMessageW(operators, CB_GETCURSEL, 0, 0);
    // No selection also gives 0, so readConditionValues() asks for the selected index itself.
    return index < 0 ? 0
                     : static_cast<int32_t>(::SendMessageW(operators, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// Without a model this is -1, which as a combo box selection means that no item is selected.
int32_t VSelectExpertManager::operatorItemIndex(int32_t code) const
{
    return m_model ? OperatorItemIndex(m_model->getItems(), code) : -1;
}

void VSelectExpertManager::updateValueControls(const FieldRange* condition)
{
    // Done first, and also for a null condition, which drops the browsed field. A change of field
    // empties the value boxes, so showConditionValues() has to come after this method or its texts
    // are lost.
    browseValuesOf(condition ? condition->getField() : nullptr);
    if (!condition) {
        for (int id : selectManagerControls)
            ::ShowWindow(control(id), SW_HIDE);
        return;
    }
    ::ShowWindow(control(OperatorList), SW_SHOW);
    // The value controls stay as the condition before left them; only the operator list is sure to
    // be shown.
    if (selectManagerKeepsControls(condition->getOperator()))
        return;
    // A temporary model works out the visible controls, leaving m_model and its field untouched.
    ConditionPanelModel shown(nullptr, RDFieldDefinitionInterface::StringType, false);
    shown.setCondition(*condition, CString(), true);
    const uint32_t controls = shown.getShownControls();
    const auto show = [this](int id, uint32_t bits) { ::ShowWindow(control(id), bits ? SW_SHOW : SW_HIDE); };
    show(FirstValue, controls & C::FirstValue);
    show(SecondValue, controls & C::SecondValue);
    show(AndNote, controls & C::AndNote);
    show(PeriodList, controls & C::Period);
    show(ValueList, controls & C::ValueList);
    show(AddButton, controls & C::ValueList);
    show(RemoveButton, controls & C::ValueList);
}

// Without a model the texts are empty and the boxes end up blank. The boxes are emptied first
// because list operators fill only the first one.
void VSelectExpertManager::showConditionValues(const FieldRange& condition)
{
    if (m_model)
        m_model->setCondition(condition, CString(), true);
    const HWND first = control(FirstValue);
    const HWND second = control(SecondValue);
    ::SetWindowTextW(first, u"");
    ::SetWindowTextW(second, u"");
    const ConditionPanelTexts texts = m_model ? m_model->getShownTexts() : ConditionPanelTexts();
    const int32_t code = condition.getOperator();
    if (selectManagerIsListCode(code)) {
        const HWND list = control(ValueList);
        ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (const CString& entry : texts.list)
            if (!entry.IsEmpty())
                ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
        // Read back from the control, so the last entry is the last one as shown. With A, B, C in
        // the list, C is selected and also stands in the first box.
        const std::vector<CString> entries = listTexts();
        if (!entries.empty()) {
            ::SendMessageW(list, LB_SETCURSEL, entries.size() - 1, 0);
            ::SetWindowTextW(first, entries.back().GetString());
        }
    } else {
        ::SetWindowTextW(first, texts.first.GetString());
        ::SetWindowTextW(second, texts.second.GetString());
    }
    // A negative period, meaning none is known, selects the first entry.
    if (code == FieldRangeOperator::InPeriod || code == FieldRangeOperator::NotInPeriod)
        ::SendMessageW(control(PeriodList), CB_SETCURSEL, static_cast<WPARAM>(std::max(0, texts.period)), 0);
    ::SendMessageW(first, CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0xFFFF, 0xFFFF)));
    ::SendMessageW(second, CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKELONG(0xFFFF, 0xFFFF)));
    // Comes last because it looks at the list's selection and the first box's text.
    updateListButtons();
}

void VSelectExpertManager::browseValuesOf(RDFieldDefinitionInterface* field)
{
    RDFieldDefinition* definition = field ? field->asFieldDefinition() : nullptr;
    RDFieldDefinition* browsed = definition ? BrowsedFieldOf(*definition) : nullptr;
    // For the same field the lists already filled are kept, as are the texts in the boxes.
    if (browsed == m_browsedValues.getField())
        return;
    m_browsedValues.setField(browsed, nullptr);
    // The lists of another field's values go with it.
    for (const std::unique_ptr<BrowseComboBox>* box : {&m_firstValue, &m_secondValue})
        if (*box && (*box)->m_hWnd)
            (void)(*box)->SendMessage(CB_RESETCONTENT);
}

std::vector<CString> VSelectExpertManager::listTexts() const
{
    std::vector<CString> texts;
    const HWND list = control(ValueList);
    const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    // A failed count is negative, so the loop does not run and the result is empty.
    for (LRESULT at = 0; at < count; ++at) {
        const auto length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0);
        // The length leaves out the closing null that LB_GETTEXT writes, so the buffer has one
        // place more: "abc" has length 3, needs 4 and is cut back to 3. An error counts as length
        // 0.
        std::u16string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
        ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        texts.emplace_back(text.c_str());
    }
    return texts;
}

// Returns false with the condition unchanged when no operator is selected or the model rejects the
// input; the text refused is then up to the model.
bool VSelectExpertManager::readConditionValues(FieldRange& condition, CString& refused)
{
    // A condition that none of the operators stands for (formula text, a
    // union of ranges) shows no operator: nothing in the controls replaces it.
    if (!m_model || ::SendMessageW(control(OperatorList), CB_GETCURSEL, 0, 0) < 0)
        return false;
    // Gives the model the chosen operator with the old field and no values, so that the texts are
    // read by the operator now selected and not by the one last shown.
    m_model->setCondition(FieldRange(condition.getField(), selectedOperatorCode()), CString(), true);
    ConditionPanelTexts texts;
    texts.first = CString(ControlText(control(FirstValue)));
    texts.second = CString(ControlText(control(SecondValue)));
    texts.list = listTexts();
    texts.period = static_cast<int32_t>(::SendMessageW(control(PeriodList), CB_GETCURSEL, 0, 0));
    // Read into a separate object, so a failure halfway cannot leave the caller's condition partly
    // changed.
    FieldRange read;
    CString raw;
    ConditionValueTextResult result = ConditionValueTextResult::Value;
    if (!m_model->readCondition(texts, read, raw, refused, result))
        return false;
    condition = std::move(read);
    return true;
}

// Adds either the typed text or the item picked in the box's list. While a pick is being reported,
// the edit part can still hold the former text, so the picked item is fetched by its index.
void VSelectExpertManager::addListValue(bool fromEditText)
{
    const HWND first = control(FirstValue);
    CString text;
    if (fromEditText) {
        text = CString(ControlText(first));
    } else {
        const auto selected = ::SendMessageW(first, CB_GETCURSEL, 0, 0);
        if (selected >= 0)
            text = CString(ComboItemText(first, static_cast<int>(selected)));
    }
    if (text.IsEmpty())
        return;
    const std::vector<CString> entries = listTexts();
    const auto found = std::find(entries.begin(), entries.end(), text);
    const HWND list = control(ValueList);
    // A text already listed is selected instead of added, so the list holds no entry twice through
    // this method.
    const LRESULT at = found != entries.end()
        ? static_cast<LRESULT>(found - entries.begin())
        : ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    updateListButtons();
}

void VSelectExpertManager::removeListValue()
{
    const HWND list = control(ValueList);
    const auto selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected >= 0) {
        ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
        const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        // Selects the entry that moved up, or the new last one: of three entries, removing index 0
        // selects 0, and removing index 2 selects min(2, 1) = 1.
        if (count > 0)
            ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(std::min(selected, count - 1)), 0);
    }
    updateListButtons();
}

// Removing needs a selected entry, adding needs text in the first box. Call it after either has
// changed, as the methods here do.
void VSelectExpertManager::updateListButtons()
{
    const bool selected = ::SendMessageW(control(ValueList), LB_GETCURSEL, 0, 0) >= 0;
    ::EnableWindow(control(RemoveButton), selected ? TRUE : FALSE);
    ::EnableWindow(control(AddButton), ControlText(control(FirstValue)).empty() ? FALSE : TRUE);
}

bool VSelectExpertManager::onEnterInValueBox()
{
    const HWND first = control(FirstValue);
    const HWND focus = ::GetFocus();
    // While typing, the focus is in the combo box's inner edit control, so its parent is compared
    // too. Returning false leaves the key to the caller.
    if (!selectManagerIsListCode(selectedOperatorCode()) || !focus || (focus != first && ::GetParent(focus) != first))
        return false;
    addListValue(true);
    // An open list is closed once the value has been added.
    if (::SendMessageW(first, CB_GETDROPPEDSTATE, 0, 0))
        ::SendMessageW(first, CB_SHOWDROPDOWN, FALSE, 0);
    return true;
}

bool VSelectExpertManager::onDownInValueBox()
{
    const HWND focus = ::GetFocus();
    HWND focused = nullptr;
    for (int id : {FirstValue, SecondValue}) {
        const HWND box = control(id);
        if (box && focus && (focus == box || ::GetParent(focus) == box))
            focused = box;
    }
    // With the list open the key is left to the combo box, which moves through the list itself.
    if (!focused || ::SendMessageW(focused, CB_GETDROPPEDSTATE, 0, 0))
        return false;
    // With the focus in either box, each visible one takes the step.
    for (BrowseComboBox* box : {m_firstValue.get(), m_secondValue.get()}) {
        if (!box || !box->m_hWnd || !::IsWindowVisible(box->m_hWnd))
            continue;
        // Read first: filling the list empties the box.
        const std::u16string text = ControlText(box->m_hWnd);
        if (!::SendMessageW(box->m_hWnd, CB_GETCOUNT, 0, 0))
            m_browsedValues.fillComboBox(*box);
        // Searches the whole list for the box's text and selects the entry after it: of five
        // entries, a match at 2 gives 3 and a match at 4 stays at 4. Text that is not found starts
        // at entry 0.
        const LRESULT at = ::SendMessageW(box->m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>(text.c_str()));
        // The last entry stays; a box with nothing to offer keeps its text.
        const LRESULT count = ::SendMessageW(box->m_hWnd, CB_GETCOUNT, 0, 0);
        if (count > 0)
            ::SendMessageW(box->m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(at < 0 ? 0 : std::min(at + 1, count - 1)), 0);
        else
            ::SetWindowTextW(box->m_hWnd, text.c_str());
    }
    // The first box may have gained text, which decides whether adding is possible.
    updateListButtons();
    return true;
}

bool VSelectExpertManager::onDeleteInValueList()
{
    // The list box itself must have the focus, so that Delete in a value box still edits its text.
    if (!selectManagerIsListCode(selectedOperatorCode()) || ::GetFocus() != control(ValueList))
        return false;
    removeListValue();
    // The key counts as handled even if no entry was selected.
    return true;
}
