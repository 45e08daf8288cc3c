/*
 * Lets the user choose fields to filter by and edits one filter's condition at a time in a shared
 * set of controls. Adding or moving a filter follows one sequence: commitCurrent reads the
 * controls into the model, the model changes, fillFilters rebuilds the tree and makeCurrent loads
 * the controls again. Committing has to come first, because the controls belong to the filter
 * m_current names until makeCurrent moves it. Items of the filter tree hold the filter's index
 * plus one, so 0 can stand for no item.
 */
#include "designer/experts/VRptWizSelectPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/WizardTreeDrag.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(VRptWizSelectPage, VReportWizardPage)

namespace {

RDReportDefinition* selectPageDefinition(const ReportWizardInfo& info)
{
    return info.document ? info.document->getReportDefinition() : nullptr;
}

} // namespace

VRptWizSelectPage::VRptWizSelectPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, SelectPageId), m_model(selectPageDefinition(getInfo()))
{
}

VRptWizSelectPage::~VRptWizSelectPage() = default;

RDReportDefinition* VRptWizSelectPage::definition() const
{
    return selectPageDefinition(getInfo());
}

BOOL VRptWizSelectPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    // The two lists share the width; the condition follows the filter list.
    addControl(FieldList, 0.5, 0.6, 0.0, 0.0);
    addControl(FilterList, 0.5, 0.6, 0.5, 0.0);
    addControl(17198, 0.0, 0.0, 0.5, 0.0);
    addControl(AddFilterButton, 0.0, 0.0, 0.5, 0.3);
    addControl(RemoveFilterButton, 0.0, 0.0, 0.5, 0.3);
    addControl(OperatorList, 0.5, 0.0, 0.0, 0.6);
    for (int id : {PeriodList, FirstValue, SecondValue, ValueList})
        addControl(static_cast<UINT>(id), 0.5, 0.0, 0.5, 0.6);
    addControl(AndNote, 0.0, 0.0, 0.75, 0.6);
    for (int id : {AddButton, RemoveButton})
        addControl(static_cast<UINT>(id), 0.0, 0.0, 1.0, 1.0);
    (void)attachControls(*this);
    fillPeriodList();
    // The trees have to be attached to their controls before fillFields puts items in them.
    m_fieldTree.SubclassDlgItem(FieldList, this);
    m_filterTree.SubclassDlgItem(FilterList, this);
    m_fieldNodes.showImages(m_filterTree);
    fillFields();
    updateValueControls(nullptr);
    updateButtons();
    return TRUE;
}

void VRptWizSelectPage::fillFields()
{
    // The wizard's earlier pages may have changed the report's tables.
    if (RDReportDefinition* report = definition())
        (void)m_fields.build(*report);
    m_fieldNodes.fill(m_fieldTree, m_fields);
}

BOOL VRptWizSelectPage::OnSetActive()
{
    fillFields();
    // The formula is read on the first activation only, so coming back to the page keeps the
    // conditions edited so far, and an error in reading it is shown just once.
    if (const uint32_t status = m_model.start())
        ShowError(status, m_hWnd);
    fillFilters();
    makeCurrent(m_model.getCount() > 0 ? 0 : -1);
    return VReportWizardPage::OnSetActive();
}

void VRptWizSelectPage::store()
{
    // The formula is written later from the model and not from the controls, so the last edits
    // have to be committed here.
    commitCurrent();
}

void VRptWizSelectPage::OnReset()
{
    m_reset = true;
    VReportWizardPage::OnReset();
}

BOOL VRptWizSelectPage::PreTranslateMessage(MSG* msg)
{
    // A key its helper declines falls through to the base class, so Enter, Delete and Down are not
    // swallowed in the other controls.
    if (msg->message == WM_KEYDOWN && msg->wParam == static_cast<WPARAM>(VK_RETURN) && onEnterInValueBox())
        return TRUE;
    if (msg->message == WM_KEYDOWN && msg->wParam == static_cast<WPARAM>(VK_DELETE) && onDeleteInValueList())
        return TRUE;
    if (msg->message == WM_KEYDOWN && msg->wParam == static_cast<WPARAM>(VK_DOWN) && onDownInValueBox())
        return TRUE;
    return VReportWizardPage::PreTranslateMessage(msg);
}

// Does not touch m_current; the callers follow it with makeCurrent to select an item in the
// rebuilt tree.
void VRptWizSelectPage::fillFilters()
{
    // Selection changes raised during the rebuild would otherwise make OnWndMsg commit and switch
    // filters while the tree is half filled.
    m_filling = true;
    m_filterTree.deleteAllItemsSilently();
    for (int32_t i = 0; i < m_model.getCount(); ++i) {
        const CString text = m_model.getText(i);
        RDFieldDefinitionInterface* field = m_model.getField(i);
        HTREEITEM item =
            m_filterTree.insertItem(text.GetString(), TVI_ROOT, TVI_LAST, -1, FALSE, static_cast<LPARAM>(i + 1));
        const int image = ExpertFieldTree::imageOfField(field ? field->asFieldDefinition() : nullptr);
        m_filterTree.SetItemImage(item, image, image);
    }
    m_filling = false;
}

void VRptWizSelectPage::commitCurrent()
{
    const FieldRange* shown = m_model.getCondition(m_current);
    if (!shown)
        return;
    // Works on a copy, so values that do not read leave the stored condition as it was; the
    // refused text is dropped.
    FieldRange condition = *shown;
    CString refused;
    if (readConditionValues(condition, refused))
        m_model.setCondition(m_current, condition);
}

// Does not save the controls, so a caller that wants their values kept runs commitCurrent first.
// An index out of range means no current filter.
void VRptWizSelectPage::makeCurrent(int32_t index)
{
    m_current = index >= 0 && index < m_model.getCount() ? index : -1;
    // Without the flag, a notification from SelectItem would run commitCurrent with m_current
    // already moved and write the previous filter's values into the new one.
    m_filling = true;
    m_filterTree.SelectItem(m_current >= 0 ? m_filterTree.getItemAtIndex(m_current) : nullptr);
    m_filling = false;
    const FieldRange* condition = m_model.getCondition(m_current);
    if (condition) {
        fillOperatorList(*condition);
        updateValueControls(condition);
        showConditionValues(*condition);
    } else {
        updateValueControls(nullptr);
    }
    updateButtons();
}

int32_t VRptWizSelectPage::selectedField() const
{
    const int32_t index = ExpertFieldTree::fieldOf(m_fieldTree, m_fieldTree.GetSelectedItem());
    return index < static_cast<int32_t>(m_fields.fieldItems().size()) ? index : -1;
}

// Gives null for an index outside the list, which canAdd then refuses.
RDFieldDefinition* VRptWizSelectPage::fieldAt(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_fields.fieldItems().size())
        ? m_fields.fieldItems()[static_cast<size_t>(index)]->getFieldDefinition(true)
        : nullptr;
}

void VRptWizSelectPage::addSelectedField()
{
    const int32_t index = selectedField();
    addField(index, -1);
    // The next field is selected, ready to be added after it.
    if (HTREEITEM next = index >= 0 ? m_fieldNodes.nodeOf(index + 1) : nullptr)
        m_fieldTree.SelectItem(next);
    updateButtons();
}

void VRptWizSelectPage::addField(int32_t index, int32_t before)
{
    commitCurrent();
    const int32_t current = m_current;
    if (!m_model.addField(fieldAt(index), before))
        return;
    fillFilters();
    // The first filter becomes current; a later one waits to be selected,
    // the current one keeping its condition wherever it now stands.
    const int32_t shifted = current >= 0 && before >= 0 && before <= current ? current + 1 : current;
    // With filter 2 current, an insertion before 1 or 2 moves it to 3, while one before 3 or at
    // the end leaves it at 2.
    makeCurrent(m_model.getCount() == 1 ? 0 : shifted);
}

void VRptWizSelectPage::beginDragFrom(int treeId, HTREEITEM item)
{
    // A null filter item counts as data 0 and so becomes index -1, which the next test refuses.
    const int32_t index = treeId == FieldList ? ExpertFieldTree::fieldOf(m_fieldTree, item)
                                              : static_cast<int32_t>(item ? m_filterTree.getItemData(item) : 0) - 1;
    if (treeId == FieldList ? !m_model.canAdd(fieldAt(index)) : index < 0 || index >= m_model.getCount())
        return;
    beginDrag();
    // A nonzero m_dragTree is what makes OnWndMsg treat mouse messages as part of a drag.
    m_dragTree = treeId;
    m_dragged = index;
    ::SetCapture(m_hWnd);
}

void VRptWizSelectPage::endDrag()
{
    VReportWizardPage::endDrag();
    m_dragTree = 0;
    m_dragged = -1;
    EndWizardTreeDrag(m_hWnd, m_filterTree);
}

void VRptWizSelectPage::drop(POINT point)
{
    // endDrag resets both members, so they are copied first.
    const int tree = m_dragTree;
    const int32_t dragged = m_dragged;
    endDrag();
    const WizardTreeDrop place = WizardTreeDropAt(m_hWnd, m_filterTree, point);
    if (tree == FieldList) {
        if (place.onTree)
            addField(dragged, place.before);
        updateButtons();
        return;
    }
    // Has to run while the current filter still has its old index and before makeCurrent replaces
    // what the controls show.
    commitCurrent();
    if (!place.onTree) {
        makeCurrent(dragged);
        removeCurrent();
        return;
    }
    // The move changes the indexes, so the filter is found again by its field; canAdd refuses a
    // second filter on the same field.
    const RDFieldDefinitionInterface* moved = m_model.getField(dragged);
    m_model.moveFilter(dragged, place.before);
    fillFilters();
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        if (m_model.getField(i) == moved)
            makeCurrent(i);
}

void VRptWizSelectPage::removeCurrent()
{
    if (m_current < 0)
        return;
    m_model.removeFilter(m_current);
    // The filter that moves up is selected, or else the last one: of three, removing 0 selects the
    // new 0 and removing 2 selects 1. Removing the only filter gives -1.
    const int32_t next = m_current < m_model.getCount() ? m_current : m_model.getCount() - 1;
    m_current = -1;
    fillFilters();
    makeCurrent(next);
}

void VRptWizSelectPage::changeOperator()
{
    const FieldRange* shown = m_model.getCondition(m_current);
    if (!shown)
        return;
    // Built from the field and the operator alone, so values entered for the previous operator are
    // not carried over.
    const FieldRange condition(shown->getField(), selectedOperatorCode());
    m_model.setCondition(m_current, condition);
    updateValueControls(&condition);
    showConditionValues(condition);
}

void VRptWizSelectPage::updateButtons()
{
    ::EnableWindow(GetDlgItem(AddFilterButton), m_model.canAdd(fieldAt(selectedField())));
    ::EnableWindow(GetDlgItem(RemoveFilterButton), m_current >= 0);
}

BOOL VRptWizSelectPage::OnCmdMsg(UINT id, int code)
{
    // CBN_SELCHANGE and LBN_SELCHANGE are the same number, so the control id has to be tested
    // along with the code.
    if (id == static_cast<UINT>(OperatorList) && code == CBN_SELCHANGE) {
        changeOperator();
        return TRUE;
    }
    if ((id == static_cast<UINT>(ValueList) && code == LBN_SELCHANGE)
        || (id == static_cast<UINT>(FirstValue) && code == CBN_EDITCHANGE)) {
        updateListButtons();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case AddFilterButton:
            addSelectedField();
            return TRUE;
        case RemoveFilterButton:
            removeCurrent();
            return TRUE;
        case AddButton:
            addListValue(true);
            return TRUE;
        case RemoveButton:
            removeListValue();
            return TRUE;
        default:
            break;
        }
    }
    return VReportWizardPage::OnCmdMsg(id, code);
}

BOOL VRptWizSelectPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The tree notifications carry the control id in wParam; in other messages it means something
    // else, so these flags count only together with a test of the message.
    const bool fromFields = static_cast<int>(wParam) == FieldList;
    const bool fromFilters = static_cast<int>(wParam) == FilterList;
    if (fromFields && (message == CSTN_SELCHANGED || message == CSTN_DBLCLK)) {
        if (message == CSTN_DBLCLK)
            addSelectedField();
        updateButtons();
        *result = 0;
        return TRUE;
    }
    if (fromFilters && message == CSTN_SELCHANGED) {
        if (!m_filling) {
            commitCurrent();
            HTREEITEM selected = m_filterTree.GetSelectedItem();
            makeCurrent(selected ? static_cast<int32_t>(m_filterTree.getItemData(selected)) - 1 : -1);
        }
        *result = 0;
        return TRUE;
    }
    if ((fromFields || fromFilters) && message == CSTN_BEGINDRAG) {
        beginDragFrom(static_cast<int>(wParam), reinterpret_cast<HTREEITEM>(lParam));
        *result = 0;
        return TRUE;
    }
    if (m_dragTree && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
        // With the mouse captured the point may lie left of or above the window. The signed casts
        // keep such a coordinate negative: 0xFFF6 reads as -10 and not as 65526.
        const POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        if (message == WM_MOUSEMOVE)
            ShowWizardTreeDrag(m_hWnd, m_filterTree, point, m_dragTree == FilterList);
        else
            drop(point);
        *result = 0;
        return TRUE;
    }
    // Ends the drag without a drop, and the message still goes on to the base class.
    if (m_dragTree && (message == WM_RBUTTONDOWN || message == WM_CANCELMODE))
        endDrag();
    // The sheet closes: a finished wizard's conditions go into the formula.
    if (message == WM_DESTROY && !m_reset && m_model.isStarted() && !m_model.writeSelection())
        ShowError(GetCurrentError().getCode(), nullptr);
    return VReportWizardPage::OnWndMsg(message, wParam, lParam, result);
}
