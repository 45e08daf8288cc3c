/*
 * Runs the page on which the available fields are sorted into the columns, rows and summarized
 * fields of a grid. Clicks, selection changes and drag messages arrive in OnCmdMsg and OnWndMsg.
 * An edit goes to m_model first, then refill rebuilds the affected list box from the model and
 * updateControls works out the enabled buttons from the new selection, so list box rows and model
 * entries share their indexes. Choosing or adding in a target list clears the selection of the
 * other lists through selectOnly. The description changes only when applyToDescription writes the
 * entries back.
 */
#include "designer/experts/VCrossTabPage.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "designer/experts/GroupOptionsSheets.h"
#include "designer/experts/GroupSheetTables.h"
#include "designer/experts/SummaryDialogs.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/ReportFieldListTables.h"
#include "fields/lists/VCrossTabGroupItem.h"
#include "fields/lists/VCrossTabSummarizedFieldListItem.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDGroupOptions.h"

#include <memory>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(VCrossTabPage, VWizardPageDialog)

namespace {

// Indexed by List, as is crossTabPageButtons below. The loops use one index for the list box, its
// buttons and the model's list, so the order here has to match the enum's.
constexpr int crossTabPageListIds[VCrossTabPageModel::ListCount] = {VCrossTabPage::ColumnsListId,
    VCrossTabPage::RowsListId, VCrossTabPage::SummarizedFieldsListId};

struct CrossTabPageListButtons {
    int add;
    int remove;
    int up;
    int down;
};

// OnCmdMsg finds the clicked list through this table and updateControls enables by it; a row out
// of List order would make a button act on another list.
constexpr CrossTabPageListButtons crossTabPageButtons[VCrossTabPageModel::ListCount] = {
    {VCrossTabPage::AddColumnId, VCrossTabPage::RemoveColumnId, VCrossTabPage::ColumnUpId,
        VCrossTabPage::ColumnDownId},
    {VCrossTabPage::AddRowId, VCrossTabPage::RemoveRowId, VCrossTabPage::RowUpId, VCrossTabPage::RowDownId},
    {VCrossTabPage::AddSummaryId, VCrossTabPage::RemoveSummaryId, VCrossTabPage::SummaryUpId,
        VCrossTabPage::SummaryDownId},
};

// A summary field cannot be summarized or grouped on in a grid.
bool crossTabPageAccepts(VFieldListItem* item)
{
    // A null item or an entry without a field answers false too, so callers may pass what they
    // found without testing it.
    RDFieldDefinition* field = item ? item->getFieldDefinition(true) : nullptr;
    return field && !field->isSummaryField();
}

} // namespace

VCrossTabPage::VCrossTabPage(CWnd* sheet) : VWizardPageDialog(TemplateId, sheet) {}

VCrossTabPage::~VCrossTabPage() = default;

// Has to run before OnInitDialog, the one place here that fills the available fields. A null
// definition or a manager of another class leaves m_fieldManager null, and fillAvailableFields
// then finds no fields and reports no error.
void VCrossTabPage::setReportDefinition(RDReportDefinition* definition)
{
    m_definition = definition;
    m_fieldManager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

uint32_t VCrossTabPage::fillAvailableFields()
{
    // m_available holds plain pointers into m_availableItems, so both are emptied together; old
    // pointers would otherwise refer to deleted items.
    m_availableItems.deleteAll();
    m_available.clear();
    if (!m_fieldManager || !m_definition)
        return 0;
    FieldCollectOptions options;
    options.recurringOnly = 1;
    if (const uint32_t status = m_fieldSource.fill(*m_definition, *m_fieldManager, options, false, m_availableItems))
        return status;
    HWND list = GetDlgItem(AvailableFieldsId);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // A list box row and an index into m_available must mean the same item, since addTo,
    // getCurrentItem and updateControls look the selected row up there. An item without text is
    // left out of both. The list box also has to keep insertion order: with LBS_SORT, LB_ADDSTRING
    // would put rows elsewhere.
    for (int32_t i = 0; i < m_availableItems.getSize(); ++i) {
        auto* item = dynamic_cast<VFieldListItem*>(m_availableItems.getAt(i));
        if (!item || item->getText().IsEmpty())
            continue;
        m_available.push_back(item);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->getText().GetString()));
    }
    return 0;
}

BOOL VCrossTabPage::OnInitDialog()
{
    const BOOL result = VWizardPageDialog::OnInitDialog();
    // Subclassing comes before loading, because refill returns early for a box without a window
    // and the lists would stay blank.
    for (int i = 0; i < VCrossTabPageModel::ListCount; ++i)
        m_lists[i].SubclassDlgItem(static_cast<UINT>(crossTabPageListIds[i]), this);
    if (const uint32_t status = fillAvailableFields())
        ShowError(status, m_hWnd);
    loadFromDescription();
    // Finding a field and the formula workshop are not offered by this
    // page.
    for (const int id : {FindFieldId, NewFormulaId, EditFormulaId})
        ::EnableWindow(GetDlgItem(id), FALSE);
    updateControls();
    return result;
}

VDDListBox& VCrossTabPage::listBox(List list)
{
    return m_lists[list];
}

// Rebuilding a box drops its selection, so `select` names the row to choose afterwards. A value
// outside the list, such as -1, leaves no row chosen.
void VCrossTabPage::refill(List list, int select)
{
    VDDListBox& box = listBox(list);
    if (!box.m_hWnd)
        return;
    box.ResetContent();
    for (int i = 0; i < m_model.count(list); ++i)
        box.AddString(m_model.itemText(list, i).GetString());
    box.setDragEnabled(m_model.count(list) > 0);
    if (select >= 0 && select < m_model.count(list))
        box.SetCurSel(select);
}

void VCrossTabPage::loadFromDescription()
{
    if (m_description) {
        if (const uint32_t status = m_model.loadFromDescription(*m_description))
            ShowError(status, m_hWnd);
    }
    // Only the first column is selected, so that selectedList finds a single selection; with no
    // columns, none of the three lists has one.
    for (int i = 0; i < VCrossTabPageModel::ListCount; ++i)
        refill(static_cast<List>(i), i == VCrossTabPageModel::Columns ? 0 : -1);
    updateControls();
}

// Without a description there is nothing to write and the answer is true, so the caller may go on.
// False means that the error has already been shown.
bool VCrossTabPage::applyToDescription()
{
    if (!m_description)
        return true;
    if (const uint32_t status = m_model.applyToDescription(*m_description)) {
        ShowError(status, m_hWnd);
        return false;
    }
    return true;
}

// Leaves `list` and `index` untouched when nothing is selected, so callers give them defaults
// first. A box that has no window yet counts as having no selection.
bool VCrossTabPage::selectedList(List& list, int& index)
{
    for (int i = 0; i < VCrossTabPageModel::ListCount; ++i) {
        VDDListBox& box = m_lists[i];
        const int selected = box.m_hWnd ? box.GetCurSel() : LB_ERR;
        if (selected != LB_ERR) {
            list = static_cast<List>(i);
            index = selected;
            return true;
        }
    }
    return false;
}

// Setting a selection by message sends no LBN_SELCHANGE, so clearing the other lists does not lead
// back into OnCmdMsg. The selection of `list` itself is left alone.
void VCrossTabPage::selectOnly(List list)
{
    for (int i = 0; i < VCrossTabPageModel::ListCount; ++i) {
        if (i != list)
            m_lists[i].SetCurSel(-1);
    }
    ::SendMessageW(GetDlgItem(AvailableFieldsId), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

// Adds a new entry and leaves the source where it is; moving an entry between lists is what a drag
// does. A chosen available field comes first, then the entry selected in another target list. A
// selection in `list` itself is no source.
void VCrossTabPage::addTo(List list)
{
    VFieldListItem* source = nullptr;
    const int available = static_cast<int>(::SendMessageW(GetDlgItem(AvailableFieldsId), LB_GETCURSEL, 0, 0));
    List from = list;
    int fromIndex = -1;
    if (available >= 0 && available < static_cast<int>(m_available.size()))
        source = m_available[static_cast<size_t>(available)];
    else if (selectedList(from, fromIndex) && from != list)
        source = m_model.item(from, fromIndex);
    if (!source || (!source->isCrossTabGroupItem() && !crossTabPageAccepts(source)))
        return;
    if (const uint32_t status = m_model.addItem(source, list, m_model.count(list))) {
        ShowError(status, m_hWnd);
        return;
    }
    // The new entry went to the end, so its row is count - 1: with two entries before, it was
    // inserted at 2 and row 2 is selected.
    refill(list, m_model.count(list) - 1);
    selectOnly(list);
    ::SetFocus(listBox(list).m_hWnd);
    updateControls();
}

void VCrossTabPage::removeFrom(List list)
{
    // Without a selection GetCurSel gives -1, which the model refuses, and nothing changes.
    const int index = listBox(list).GetCurSel();
    if (!m_model.remove(list, index))
        return;
    // No row is selected after this, so updateControls will disable the Remove button. The focus
    // is moved to the available fields before that, because a disabled window that keeps the focus
    // blocks keyboard input.
    refill(list, -1);
    ::SetFocus(GetDlgItem(AvailableFieldsId));
    updateControls();
}

void VCrossTabPage::moveIn(List list, int step)
{
    const int index = listBox(list).GetCurSel();
    if (!m_model.moveBy(list, index, step))
        return;
    // The selection follows the moved entry, so that repeated clicks carry the same one further:
    // row 2 moved with step -1 is selected again as row 1.
    refill(list, index + step);
    updateControls();
}

// `point` is in screen coordinates, like the rectangle from GetWindowRect. If that call fails the
// rectangle stays empty and contains no point.
bool VCrossTabPage::isOverAvailable(POINT point) const
{
    RECT window{};
    ::GetWindowRect(GetDlgItem(AvailableFieldsId), &window);
    return PtInRect(&window, point) != FALSE;
}

// Both points are in screen coordinates. The start decides which entry is meant and the end what
// happens to it; a release outside the four lists leaves the entries as they were.
void VCrossTabPage::drop(POINT start, POINT end)
{
    int from = -1;
    for (int i = 0; i < VCrossTabPageModel::ListCount && from < 0; ++i) {
        if (m_lists[i].isOverList(start))
            from = i;
    }
    if (from < 0)
        return;
    const List source = static_cast<List>(from);
    // The row comes from the start point and not from the selection, because the drag-over
    // handling moves the selection in each target list the pointer crosses.
    const int index = m_lists[from].rowAtScreenPoint(start);
    if (!m_model.item(source, index))
        return;
    if (isOverAvailable(end)) {
        m_model.remove(source, index);
        refill(source, -1);
    } else {
        for (int i = 0; i < VCrossTabPageModel::ListCount; ++i) {
            if (!m_lists[i].isOverList(end))
                continue;
            const List target = static_cast<List>(i);
            // Within its list an entry moves to the row under the point;
            // into another list it goes after the entry the drag selected.
            int at = target == source ? m_lists[i].rowAtScreenPoint(end) : m_lists[i].GetCurSel() + 1;
            // A negative row means the point is below no entry of the list, and the entry goes to
            // the end. Moving down needs one more, since dropEntry counts positions with the entry
            // still in place: entry 0 dropped on row 2 asks for 3, which dropEntry turns back into
            // 2 once the entry is taken out. Moving up needs no correction.
            if (target == source && at < 0)
                at = m_model.count(target);
            else if (target == source && index < at)
                ++at;
            if (const uint32_t status = m_model.dropEntry(source, index, target, at)) {
                ShowError(status, m_hWnd);
                break;
            }
            refill(source, -1);
            refill(target, -1);
            break;
        }
    }
    updateControls();
}

// The result is borrowed from m_availableItems or the model, so it must not be kept past a removal
// or a reload.
VFieldListItem* VCrossTabPage::getCurrentItem()
{
    const int available = static_cast<int>(::SendMessageW(GetDlgItem(AvailableFieldsId), LB_GETCURSEL, 0, 0));
    if (available >= 0 && available < static_cast<int>(m_available.size()))
        return m_available[static_cast<size_t>(available)];
    List list = VCrossTabPageModel::Columns;
    int index = -1;
    return selectedList(list, index) ? m_model.item(list, index) : nullptr;
}

RDFieldDefinition* VCrossTabPage::browsableField()
{
    VFieldListItem* item = getCurrentItem();
    if (!item)
        return nullptr;
    // Only a database field has values of its own to read.
    RDFieldDefinition* field = item->isDatabaseFieldItem() ? item->getFieldDefinition(true)
        : item->isReportFieldItem() || item->isCrossTabGroupItem() ? item->getFieldDefinition(false)
                                                                    : nullptr;
    if (!field || !field->isDatabaseField())
        return nullptr;
    // Memo and blob fields answer null, which also keeps the Browse Data button disabled for them.
    const int32_t type = field->getValueType();
    const bool memoOrBlob = type == RDFieldDefinitionInterface::TransientMemoType
        || type == RDFieldDefinitionInterface::PersistentMemoType || type == RDFieldDefinitionInterface::BlobType;
    return memoOrBlob ? nullptr : field;
}

void VCrossTabPage::browseData()
{
    RDFieldDefinition* field = browsableField();
    if (!field)
        return;
    FieldValueBrowseRequest request;
    request.owner = this;
    request.definition = m_definition;
    request.field = field;
    // The use is held for the whole request and must be given back once; a return between the two
    // calls would leave it behind.
    field->addUse();
    BrowseFieldValuesFor(request);
    field->releaseUse();
}

// Works from the current list box selections and model counts, so it has to run after the model
// and the boxes have been brought into step.
void VCrossTabPage::updateControls()
{
    List selected = VCrossTabPageModel::Columns;
    int index = -1;
    const bool hasList = selectedList(selected, index);
    const int available = static_cast<int>(::SendMessageW(GetDlgItem(AvailableFieldsId), LB_GETCURSEL, 0, 0));
    const bool fromTree = available >= 0 && available < static_cast<int>(m_available.size())
        && crossTabPageAccepts(m_available[static_cast<size_t>(available)]);
    // With row 0 of two rows selected and no available field chosen, Add is enabled for columns
    // and summaries, and Remove and Down for rows; Up stays off because the index is 0. On row 1
    // it is Down that goes off, as 1 is not below 2 - 1.
    for (int i = 0; i < VCrossTabPageModel::ListCount; ++i) {
        const CrossTabPageListButtons& buttons = crossTabPageButtons[i];
        const bool isSelected = hasList && selected == i;
        ::EnableWindow(GetDlgItem(buttons.add), fromTree || (hasList && !isSelected));
        ::EnableWindow(GetDlgItem(buttons.remove), isSelected);
        ::EnableWindow(GetDlgItem(buttons.up), isSelected && index > 0);
        ::EnableWindow(GetDlgItem(buttons.down), isSelected && index < m_model.count(static_cast<List>(i)) - 1);
    }
    VFieldListItem* summary = hasList && selected == VCrossTabPageModel::SummarizedFields
        ? m_model.item(selected, index) : nullptr;
    RDFieldDefinition* summarized = summary ? summary->getFieldDefinition(false) : nullptr;
    ::EnableWindow(GetDlgItem(ChangeSummaryId), summarized && !summarized->isRunningTotalField());
    ::EnableWindow(GetDlgItem(BrowseDataId), browsableField() != nullptr);
    ::EnableWindow(GetDlgItem(ColumnGroupOptionsId), hasList && selected == VCrossTabPageModel::Columns);
    ::EnableWindow(GetDlgItem(RowGroupOptionsId), hasList && selected == VCrossTabPageModel::Rows);
    if (CWnd* sheet = GetParent())
        ::EnableWindow(sheet->GetDlgItem(IDOK), m_model.canFinish());
}

// TRUE marks a command as handled here; whatever matches none of the tests goes on to the base
// class.
BOOL VCrossTabPage::OnCmdMsg(UINT id, int code)
{
    for (int i = 0; i < VCrossTabPageModel::ListCount; ++i) {
        const List list = static_cast<List>(i);
        const CrossTabPageListButtons& buttons = crossTabPageButtons[i];
        if (code == BN_CLICKED && static_cast<int>(id) == buttons.add) {
            addTo(list);
            return TRUE;
        }
        if (code == BN_CLICKED && static_cast<int>(id) == buttons.remove) {
            removeFrom(list);
            return TRUE;
        }
        if (code == BN_CLICKED && (static_cast<int>(id) == buttons.up || static_cast<int>(id) == buttons.down)) {
            moveIn(list, static_cast<int>(id) == buttons.up ? -1 : 1);
            return TRUE;
        }
        if (code == LBN_SELCHANGE && static_cast<int>(id) == crossTabPageListIds[i]) {
            selectOnly(list);
            updateControls();
            return TRUE;
        }
    }
    // The counterpart of selectOnly: choosing an available field clears the three target lists, so
    // that the two kinds of source do not compete.
    if (code == LBN_SELCHANGE && id == AvailableFieldsId) {
        for (VDDListBox& box : m_lists)
            box.SetCurSel(-1);
        updateControls();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == ColumnGroupOptionsId || id == RowGroupOptionsId) && m_definition) {
        const List list = id == RowGroupOptionsId ? VCrossTabPageModel::Rows : VCrossTabPageModel::Columns;
        const int index = listBox(list).GetCurSel();
        VFieldListItem* entry = m_model.item(list, index);
        if (entry && entry->isCrossTabGroupItem()) {
            auto* group = static_cast<VCrossTabGroupItem*>(entry);
            // The sheet edits a copy that is written back only when it answers true, so a
            // cancelled sheet leaves the entry's options alone. Refilling with the same index then
            // keeps the entry selected.
            RDGroupOptions copy(group->getGroupOptions());
            if (RunCrossTabGroupSheet(*m_definition, copy, list == VCrossTabPageModel::Rows)) {
                group->getGroupOptions() = copy;
                refill(list, index);
            }
        }
        return TRUE;
    }
    if (code == BN_CLICKED && id == BrowseDataId) {
        browseData();
        return TRUE;
    }
    if (code == BN_CLICKED && id == ChangeSummaryId) {
        changeSummary();
        return TRUE;
    }
    return VWizardPageDialog::OnCmdMsg(id, code);
}

void VCrossTabPage::changeSummary()
{
    const int index = listBox(VCrossTabPageModel::SummarizedFields).GetCurSel();
    auto* summary = dynamic_cast<VCrossTabSummarizedFieldListItem*>(m_model.item(VCrossTabPageModel::SummarizedFields,
        index));
    if (!summary || !m_definition)
        return;
    // The percentage bases: every grouping but the innermost, by its text.
    VCrossTabPageItems rows;
    VCrossTabPageItems columns;
    for (const auto& [list, items] : {std::pair{VCrossTabPageModel::Rows, &rows},
             std::pair{VCrossTabPageModel::Columns, &columns}}) {
        // Stopping at i + 1 < count leaves out the last grouping: three rows offer entries 0 and
        // 1, a single row offers none. The list deletes what it took when it goes out of scope, so
        // an item that could not be added has to be deleted here.
        for (int i = 0; i + 1 < m_model.count(list); ++i)
            if (auto* item = new (std::nothrow) VFieldListItem(m_model.itemText(list, i), 0); item && !items->add(item))
                delete item;
    }
    // Unlike the group options, the entry itself is handed over and not a copy. Both item lists
    // outlive the call.
    if (RunCrossTabSummaryDialog(*m_definition, *summary, &rows, &columns))
        refill(VCrossTabPageModel::SummarizedFields, index);
}

BOOL VCrossTabPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The row under the pointer becomes the selection, and drop reads it back when the drag ends
    // in another list: hovering over row 1 there makes the entry land at index 2. Without a
    // selected row it lands at 0.
    if (message == VDDListBox::DragOverMessage) {
        const POINT point = reinterpret_cast<const VDragInfo*>(lParam)->currentPoint;
        bool over = isOverAvailable(point);
        for (VDDListBox& box : m_lists) {
            if (!box.isOverList(point))
                continue;
            // The entry under the point is the one a drop goes after.
            over = true;
            box.SetCurSel(box.rowAtScreenPoint(point));
            ::SetFocus(box.m_hWnd);
        }
        *result = over ? VDragInfo::DragDrop : -1;
        return TRUE;
    }
    if (message == VDDListBox::DragEndMessage) {
        const auto& drag = *reinterpret_cast<const VDragInfo*>(lParam);
        drop(drag.startPoint, drag.currentPoint);
        *result = 0;
        return TRUE;
    }
    return VWizardPageDialog::OnWndMsg(message, wParam, lParam, result);
}

// The base class's OnCancel is not called, so closing is left to the sheet; without a parent
// nothing happens.
void VCrossTabPage::OnCancel()
{
    // Escape on the page cancels the expert.
    if (CWnd* sheet = GetParent())
        sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
}
