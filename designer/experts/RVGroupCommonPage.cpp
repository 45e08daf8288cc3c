/*
 * Connects the controls of a group options page to a model that holds the choices and their rules.
 * The sheet and the record are set first; opening the page then fills the lists, finds the
 * record's field and initialises the model. Each later selection goes to the model, and the
 * controls are set again from it, because one choice can change another. The record is written
 * only by applyTo. The cross-tab form extends the same steps with its own wording and a further
 * list.
 */
#include "designer/experts/RVGroupCommonPage.h"

#include "designer/experts/VGroupPropertySheet.h"
#include "fields/lists/VFieldListItem.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDGroupOptions.h"

IMPLEMENT_DYNAMIC(RVGroupCommonPage, CSPropertyPage)
IMPLEMENT_DYNAMIC(RVCrosstabGroupCommonPage, RVGroupCommonPage)

namespace {

// The cross-tab's wording of the labels, by row (1) or column (0).
constexpr const char16_t* groupCommonAnyChangeTexts[] = {
    u"The column will be printed on any change of:", u"The row will be printed on any change of:"};
// Indexed like its neighbours by the `form` value of showFieldControls, so the column text must
// come first.
constexpr const char16_t* groupCommonConditionTexts[] = {u"The column will be printed:", u"The row will be printed:"};
constexpr const char16_t* groupCommonValueTexts[] = {
    u"The value printed for the column will be:", u"The value printed for the row will be:"};

void groupCommonShow(HWND page, int id, bool shown)
{
    ::ShowWindow(::GetDlgItem(page, id), shown ? SW_SHOW : SW_HIDE);
}

bool groupCommonIsPeriodDateType(int32_t type)
{
    return type == RDFieldDefinitionInterface::DateType || type == RDFieldDefinitionInterface::DateTimeType;
}

} // namespace

RVGroupCommonPage::RVGroupCommonPage() : CSPropertyPage(TemplateId) {}

// Must run before the page opens, since OnInitDialog reads both pointers. Both may be null: the
// field list then stays unfilled, or the model uninitialised.
void RVGroupCommonPage::setSheet(VGroupPropertySheet* sheet, RDGroupOptions* record)
{
    m_sheet = sheet;
    m_record = record;
    // The listener captures this page, and it looks at m_sheet when called, not when set. The
    // model calls it during initialise as well, so the sheet hears the opening direction without a
    // user's change.
    m_model.setDirectionListener([this](int32_t direction) {
        if (m_sheet)
            m_sheet->sortDirectionChanged(direction);
    });
}

int32_t RVGroupCommonPage::listSelection(HWND list)
{
    // CB_GETCURSEL gives -1 when nothing is selected; the model's sort order and condition choices
    // ignore that value.
    return static_cast<int32_t>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
}

void RVGroupCommonPage::selectInList(int id, int32_t position)
{
    ::SendMessageW(GetDlgItem(id), CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

BOOL RVGroupCommonPage::OnInitDialog()
{
    const BOOL focus = CSPropertyPage::OnInitDialog();
    // While this is set, OnCmdMsg passes selection changes on to the base class, so filling the
    // lists cannot be taken for a user's choice.
    m_showing = true;
    HWND sortList = GetDlgItem(SortOrderList);
    for (int32_t i = 0; i < m_model.getSortOrderCount(); ++i) {
        const CString text = RVGroupCommonPageModel::sortOrderText(i);
        ::SendMessageW(sortList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    m_fieldCombo.SubclassDlgItem(FieldCombo, this);
    if (m_sheet)
        m_fieldCombo.fill(RVGroupFieldCombo::AllFields, m_sheet->getFieldList(), nullptr);
    m_fieldCombo.select(0);
    // The record's field by formula name, failing that by name, failing
    // both the entry after the first.
    if (RDFieldDefinitionInterface* field = m_record ? m_record->getConditionField() : nullptr) {
        // The loop ends at the first match. Headings are skipped because they are entries of the
        // combo box but not fields to group on.
        int32_t position = -1;
        for (int32_t i = 0; i < m_fieldCombo.getEntryCount() && position < 0; ++i) {
            VFieldListItem* item = m_fieldCombo.getEntry(i).item;
            if (item && !m_fieldCombo.isHeading(i) && item->getFieldText(true) == field->getFormulaName())
                position = i;
        }
        if (position < 0)
            position = m_fieldCombo.findByText(field->getName());
        m_fieldCombo.select(position >= 0 ? position : 1);
    }
    // Comes after the selection above, because the model takes its field from the combo box's
    // selected item.
    if (m_record)
        m_model.initialise(*m_record, m_fieldCombo.getSelectedItem());
    const int32_t sortPosition = m_model.getSortPosition();
    selectInList(SortOrderList, sortPosition);
    showFieldControls();
    m_showing = false;
    return focus;
}

void RVGroupCommonPage::fillConditionList()
{
    HWND list = GetDlgItem(ConditionList);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // The texts are added in the model's position order, so the list's index can be passed to
    // chooseCondition unchanged.
    const int32_t type = m_model.getValueType();
    for (int32_t i = 0; i < RVGroupCommonPageModel::conditionCount(type); ++i) {
        const CString text = RVGroupCommonPageModel::conditionText(type, i);
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_model.getConditionPosition()), 0);
}

void RVGroupCommonPage::showFieldControls()
{
    // Without a window there are no controls to set; the model keeps the state until OnInitDialog
    // calls this again.
    if (!m_hWnd)
        return;
    // The condition list and the plain field text exclude each other: a date field gets the list,
    // while a type without conditions gets its name under the "any change" label.
    const bool conditions = m_model.fieldHasConditions();
    groupCommonShow(m_hWnd, AnyChangeLabel, !conditions);
    groupCommonShow(m_hWnd, FieldTextLabel, !conditions);
    groupCommonShow(m_hWnd, ConditionLabel, conditions);
    groupCommonShow(m_hWnd, ConditionList, conditions);
    // Hidden for every type here; the cross-tab form shows them again after calling this method.
    groupCommonShow(m_hWnd, ValueLabel, false);
    groupCommonShow(m_hWnd, ValueList, false);
    if (conditions)
        fillConditionList();
    else if (VFieldListItem* item = m_model.getField())
        ::SetWindowTextW(GetDlgItem(FieldTextLabel), item->getText().GetString());
    selectInList(SortOrderList, m_model.getSortPosition());
}

void RVGroupCommonPage::fieldChanged()
{
    m_model.chooseField(m_fieldCombo.getSelectedItem());
    showFieldControls();
}

// Returns 1 when the record was written and 0 when the model has no field to write.
int32_t RVGroupCommonPage::applyTo(RDGroupOptions& record)
{
    return m_model.applyTo(record, false) ? 1 : 0;
}

BOOL RVGroupCommonPage::OnCmdMsg(UINT id, int code)
{
    if (code != CBN_SELCHANGE || m_showing)
        return CSPropertyPage::OnCmdMsg(id, code);
    switch (id) {
    case FieldCombo:
        fieldChanged();
        return TRUE;
    case SortOrderList:
        m_model.chooseSortOrder(listSelection(GetDlgItem(SortOrderList)));
        // The whole set is refreshed because a new order can put the condition back to position 0,
        // for example specified order on a date field.
        showFieldControls();
        return TRUE;
    case ConditionList:
        m_model.chooseCondition(listSelection(GetDlgItem(ConditionList)));
        // A condition can move a boolean field to original order, so the sort list is set again.
        // The condition list already shows the user's choice.
        selectInList(SortOrderList, m_model.getSortPosition());
        return TRUE;
    default:
        return CSPropertyPage::OnCmdMsg(id, code);
    }
}

RVCrosstabGroupCommonPage::RVCrosstabGroupCommonPage()
{
    // Set in the constructor, since OnInitDialog adds as many sort orders as the model counts.
    m_model.setSortOrderCount(RVGroupCommonPageModel::CrossTabSortOrderCount);
}

void RVCrosstabGroupCommonPage::setSheet(VGroupPropertySheet* sheet, RDGroupOptions* record)
{
    RVGroupCommonPage::setSheet(sheet, record);
    // The model's initialise does not read the value choice, so it is loaded here, before the page
    // opens.
    if (record)
        m_model.loadValueChoice(*record);
}

int32_t RVCrosstabGroupCommonPage::applyTo(RDGroupOptions& record)
{
    return m_model.applyTo(record, true) ? 1 : 0;
}

void RVCrosstabGroupCommonPage::valueChoiceChanged()
{
    m_model.chooseValue(listSelection(GetDlgItem(ValueList)));
}

void RVCrosstabGroupCommonPage::showFieldControls()
{
    // The base version must run first: it hides the value controls, which would undo the showing
    // below if it came later.
    RVGroupCommonPage::showFieldControls();
    if (!m_hWnd)
        return;
    const size_t form = m_row ? 1 : 0;
    ::SetWindowTextW(GetDlgItem(AnyChangeLabel), groupCommonAnyChangeTexts[form]);
    ::SetWindowTextW(GetDlgItem(ConditionLabel), groupCommonConditionTexts[form]);
    const bool dates = groupCommonIsPeriodDateType(m_model.getValueType());
    groupCommonShow(m_hWnd, ValueLabel, dates);
    groupCommonShow(m_hWnd, ValueList, dates);
    if (!dates)
        return;
    ::SetWindowTextW(GetDlgItem(ValueLabel), groupCommonValueTexts[form]);
    HWND list = GetDlgItem(ValueList);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // The order fixes the meaning of the position: 0 is the first date of the period and 1 the
    // last, as applyTo stores it.
    for (UINT id : {RVGroupCommonPageModel::FirstDateText, RVGroupCommonPageModel::LastDateText}) {
        CString text;
        text.LoadString(id);
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_model.getValuePosition()), 0);
}

BOOL RVCrosstabGroupCommonPage::OnCmdMsg(UINT id, int code)
{
    // Handled before the base class, whose switch does not know this list.
    if (code == CBN_SELCHANGE && id == ValueList && !m_showing) {
        valueChoiceChanged();
        return TRUE;
    }
    return RVGroupCommonPage::OnCmdMsg(id, code);
}
