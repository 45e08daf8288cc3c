/*
 * Lets the user build a cross-tab from the report's fields by button, arrow or drag. Commands
 * arrive in OnCmdMsg and tree notifications and drags in OnWndMsg; their handlers change the lists
 * in m_model, and fillList then rebuilds a changed list and refreshes the condition or details
 * beside it and the buttons. One static table holds the control ids of the three targets, so the
 * same methods serve them. m_selection keeps the selected entry of each list and has to follow
 * whatever shifts entries. A typed summary parameter stays in its edit control until
 * commitParameter takes it, so that call has to come before the summary selection changes.
 */
#include "designer/experts/VRptWizCrossTabPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/ExpertFieldActions.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VRptWizImageLists.h"
#include "designer/experts/VWizardSheet.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportDocument.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <string>

IMPLEMENT_DYNAMIC(VRptWizCrossTabPage, VReportWizardPage)

namespace {

constexpr UINT crossTabPageUpBitmap = 19111;
constexpr UINT crossTabPageDownBitmap = 19112;

} // namespace

// The order here is the order the blocks are visited, not that of the List values, so m_lists and
// m_selection are indexed through block.list. OnCmdMsg takes blocks()[2] as the summaries, so that
// block has to stay third.
const std::array<VRptWizCrossTabPage::Block, 3>& VRptWizCrossTabPage::blocks()
{
    static const std::array<Block, 3> all{{
        {VRptWizCrossTabPageModel::Columns, ColumnList, AddColumnButton, RemoveColumnButton, 17071, 17072,
            ColumnConditionList},
        {VRptWizCrossTabPageModel::Rows, RowList, AddRowButton, RemoveRowButton, 1060, 1061, RowConditionList},
        {VRptWizCrossTabPageModel::Summaries, SummaryList, AddSummaryButton, RemoveSummaryButton, 17073, 17074, 0},
    }};
    return all;
}

// The handlers capture `this`, so the page has to stay at one address while they can run.
// m_fieldDrag is given m_fieldTree, which is declared before it and so is already constructed.
VRptWizCrossTabPage::VRptWizCrossTabPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, CrossTabPageId), m_model(getInfo()),
      m_fieldButtons(WizardFieldActions{nullptr, [this] { browseData(); }, [this] { findField(); }}),
      m_fieldDrag(m_fieldTree, FieldList,
          [this](HTREEITEM item) { return ExpertFieldTree::fieldOf(m_fieldTree, item); },
          WizardDragActions{[this](POINT screen) { dropField(screen); },
              [this](const WizardRowDrag& drag) { return entryDragOver(drag); },
              [this](const WizardRowDrag& drag) { dropEntry(drag); }})
{
}

BOOL VRptWizCrossTabPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    size_t arrow = 0;
    for (const Block& block : blocks()) {
        // Two arrows a block, up then down, fill m_arrows in block order: slots 0 and 1 for the
        // columns, 2 and 3 for the rows, 4 and 5 for the summaries. Another block would need a
        // larger array.
        for (const auto& [id, bitmap] : {std::pair{block.upId, crossTabPageUpBitmap},
                 std::pair{block.downId, crossTabPageDownBitmap}}) {
            m_arrows[arrow].SubclassDlgItem(static_cast<UINT>(id), this);
            m_arrows[arrow++].setBitmap(bitmap);
        }
        VRptWizGroupTree& tree = m_lists[static_cast<size_t>(block.list)];
        tree.SubclassDlgItem(static_cast<UINT>(block.listId), this);
        tree.useWizardImages();
        // A drag from this tree carries its control id, which blockOfList turns back into the
        // block.
        m_fieldDrag.addRowTree(block.listId);
    }
    m_fieldTree.SubclassDlgItem(FieldList, this);
    m_fieldTree.enableMultiSelect();
    (void)addControl(FieldList, 0.3, 1.0, 0.0, 0.0);
    for (int id : {BrowseButton, FindButton})
        (void)addControl(id, 0.0, 0.0, 0.0, 1.0);
    fillFields();
    return TRUE;
}

// The tree and the details both read m_fields, so the list is rebuilt before they are. Without a
// document or a definition the build is skipped and they get whatever m_fields already holds.
void VRptWizCrossTabPage::fillFields()
{
    RDReportDocument* document = getInfo().document;
    if (RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr)
        (void)m_fields.build(*definition);
    m_fieldNodes.fill(m_fieldTree, m_fields);
    m_details.create(m_hWnd, m_fields);
}

BOOL VRptWizCrossTabPage::OnSetActive()
{
    // The wizard's earlier pages may have changed the report's tables.
    fillFields();
    m_model.activate();
    // The lists were just loaded again from the wizard's info, so earlier positions no longer
    // apply; -1 is "nothing selected".
    m_selection = {-1, -1, -1};
    for (const Block& block : blocks())
        fillList(block);
    return VReportWizardPage::OnSetActive();
}

void VRptWizCrossTabPage::store()
{
    // A parameter still being typed has to reach the model first, or the old value would be
    // stored.
    commitParameter();
    m_model.store();
}

DWORD VRptWizCrossTabPage::activeButtons() const
{
    const DWORD buttons = VReportWizardPage::activeButtons();
    // Takes the Next flag out of the base page's buttons while the model can't go on, leaving the
    // other flags as they are.
    return m_model.canGoNext() ? buttons : buttons & ~NextFlag;
}

void VRptWizCrossTabPage::fillList(const Block& block)
{
    // A parent of -1 puts a row at the top level: groups 0, 1 and 2 get parents -1, 0 and 1, while
    // each summary gets -1.
    const bool summaries = block.list == VRptWizCrossTabPageModel::Summaries;
    std::vector<VRptWizGroupTree::Row> rows;
    for (int32_t i = 0; i < m_model.count(block.list); ++i) {
        // Rows and columns nest, each under the one before.
        rows.push_back(VRptWizGroupTree::Row{m_model.text(block.list, i),
            summaries ? VRptWizImageLists::SummaryImage : VRptWizImageLists::GroupImage, summaries ? -1 : i - 1});
    }
    // A selection left past the end falls back to the last entry. In an emptied list that gives 0
    // - 1 = -1, nothing selected.
    int32_t& chosen = m_selection[static_cast<size_t>(block.list)];
    if (chosen >= m_model.count(block.list))
        chosen = m_model.count(block.list) - 1;
    // Selection notices sent while the tree is rebuilt must not reach selectEntry, which would
    // overwrite m_selection with a passing state; OnWndMsg checks this flag.
    m_filling = true;
    m_lists[static_cast<size_t>(block.list)].rebuild(rows, chosen);
    m_filling = false;
    showSelected(block);
}

void VRptWizCrossTabPage::showSelected(const Block& block)
{
    const int32_t chosen = selected(block);
    if (block.conditionId)
        showCondition(block);
    else
        m_details.show(chosen >= 0 ? &m_model.summaries()[static_cast<size_t>(chosen)] : nullptr);
    updateButtons();
}

void VRptWizCrossTabPage::selectEntry(const Block& block)
{
    // commitParameter writes to the summary m_selection names, so it has to run while that is
    // still the one being left.
    if (block.list == VRptWizCrossTabPageModel::Summaries)
        commitParameter();
    m_selection[static_cast<size_t>(block.list)] = m_lists[static_cast<size_t>(block.list)].selectedRow();
    // The summary left may have taken a new parameter; the tree is the one
    // being clicked, so its rows are relabelled, not rebuilt.
    std::vector<CString> texts;
    for (int32_t i = 0; i < m_model.count(block.list); ++i)
        texts.push_back(m_model.text(block.list, i));
    m_lists[static_cast<size_t>(block.list)].relabel(texts);
    showSelected(block);
}

// A condition's number is its position in the combo box: the texts are added in condition order
// and OnCmdMsg passes the chosen position on unchanged. With no entry selected the box is empty
// and disabled; for a field without conditions it is hidden.
void VRptWizCrossTabPage::showCondition(const Block& block)
{
    HWND conditions = GetDlgItem(block.conditionId);
    ::SendMessageW(conditions, CB_RESETCONTENT, 0, 0);
    const int32_t chosen = selected(block);
    const std::vector<VRptWizCrossTabPageModel::GroupEntry>& groups =
        block.list == VRptWizCrossTabPageModel::Rows ? m_model.rows() : m_model.columns();
    const RDGroupOptions* options = chosen >= 0 ? &groups[static_cast<size_t>(chosen)].options : nullptr;
    const RDFieldDefinitionInterface* field = options ? options->getConditionField() : nullptr;
    // Texts exist only for a field, and a field only with options, so `options` is not null where
    // its condition is read below. A selection of -1 clears the box.
    const std::vector<UINT> texts = field ? VRptWizCrossTabPageModel::conditionTexts(field->getValueType())
                                          : std::vector<UINT>();
    for (UINT id : texts) {
        CString text;
        text.LoadString(id);
        ::SendMessageW(conditions, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::ShowWindow(conditions, texts.empty() && field ? SW_HIDE : SW_SHOW);
    ::EnableWindow(conditions, !texts.empty());
    ::SendMessageW(conditions, CB_SETCURSEL, static_cast<WPARAM>(texts.empty() ? -1 : options->getCondition()), 0);
}

int32_t VRptWizCrossTabPage::selected(const Block& block) const
{
    return m_selection[static_cast<size_t>(block.list)];
}

int32_t VRptWizCrossTabPage::selectedFieldIndex() const
{
    return ExpertFieldTree::onlySelectedField(m_fieldTree);
}

void VRptWizCrossTabPage::addSelected(const Block& block, int32_t position)
{
    const std::vector<int32_t> selected = ExpertFieldTree::selectedFields(m_fieldTree);
    int32_t& chosen = m_selection[static_cast<size_t>(block.list)];
    // The insertion point moves on only after a field is taken, so the fields keep their order
    // without gaps. From position 2, with the second of three refused, the others land at 2 and 3.
    // At -1 it stays put and each field is appended.
    int32_t at = position;
    for (int32_t field : selected) {
        if (field >= static_cast<int32_t>(m_fields.fieldItems().size()))
            continue;
        if (!m_model.add(block.list, m_fields.fieldItems()[static_cast<size_t>(field)]->getFieldDefinition(true), at))
            continue;
        // The count already includes the new entry. A position before the last is where the field
        // went; otherwise it was appended and is the last. After several fields the last one taken
        // is selected.
        chosen = at >= 0 && at < m_model.count(block.list) - 1 ? at : m_model.count(block.list) - 1;
        if (at >= 0)
            ++at;
    }
    // One field taken: the one after it is offered next.
    if (selected.size() == 1)
        m_fieldNodes.selectOnly(m_fieldTree, selected.front() + 1);
    fillList(block);
}

void VRptWizCrossTabPage::dropField(POINT screen)
{
    const WizardDropPlace place = WizardDropPlaceAt(m_hWnd, screen, {ColumnList, RowList, SummaryList});
    for (const Block& block : blocks()) {
        if (block.listId != place.controlId)
            continue;
        // Adding selects the new summary, so the parameter typed for the old one is taken while it
        // is still selected.
        if (block.list == VRptWizCrossTabPageModel::Summaries)
            commitParameter();
        addSelected(block, place.row);
    }
}

const VRptWizCrossTabPage::Block* VRptWizCrossTabPage::blockOfList(int listId)
{
    for (const Block& block : blocks()) {
        if (block.listId == listId)
            return &block;
    }
    return nullptr;
}

// The field tree is among the places looked up but belongs to no block, so null is returned there
// too; overTree tells that case from a point outside the lists.
const VRptWizCrossTabPage::Block* VRptWizCrossTabPage::entryTarget(POINT screen, bool& overTree) const
{
    const WizardDropPlace place = WizardDropPlaceAt(m_hWnd, screen, {FieldList, ColumnList, RowList, SummaryList});
    overTree = place.controlId == FieldList;
    for (const Block& block : blocks()) {
        if (block.listId == place.controlId)
            return &block;
    }
    return nullptr;
}

LRESULT VRptWizCrossTabPage::entryDragOver(const WizardRowDrag& drag) const
{
    const Block* from = blockOfList(drag.fromId);
    bool overTree = false;
    const Block* to = entryTarget(drag.current, overTree);
    if (!from)
        return -1;
    // The field tree is tested first because `to` is null there as well. -1 is left for a point
    // where letting go changes nothing.
    return overTree ? VDragInfo::Remove : to == from ? VDragInfo::Move : to ? VDragInfo::DragDrop : -1;
}

void VRptWizCrossTabPage::dropEntry(const WizardRowDrag& drag)
{
    const Block* dragged = blockOfList(drag.fromId);
    if (!dragged)
        return;
    const Block& from = *dragged;
    // Done before anything moves, because the typed parameter belongs to the summary at its
    // present position.
    commitParameter();
    const int32_t index = drag.row;
    if (index < 0 || index >= m_model.count(from.list))
        return;
    bool overTree = false;
    const Block* to = entryTarget(drag.current, overTree);
    // The row is looked up in the target list alone; with no target there is no list to find, and
    // the row goes unused.
    const int32_t row = WizardDropPlaceAt(m_hWnd, drag.current, {to ? to->listId : 0}).row;
    int32_t& chosen = m_selection[static_cast<size_t>(from.list)];
    if (overTree) {
        // The position is kept, so the next entry takes the removed one's place, or the last entry
        // if that was the end.
        if (m_model.remove(from.list, index))
            chosen = std::min(chosen, m_model.count(from.list) - 1);
    } else if (to == &from) {
        const int32_t moved = m_model.moveTo(from.list, index, row);
        if (moved >= 0)
            chosen = moved;
    } else if (to && m_model.moveBetween(from.list, index, to->list, row)) {
        // Both lists changed: the source selection is held within its shorter list and the
        // target's goes to the arrival. Let go at row 1 of a list that now has four entries, it is
        // 1; with row -1 the entry went to the end and it is 3.
        chosen = std::min(chosen, m_model.count(from.list) - 1);
        int32_t& placed = m_selection[static_cast<size_t>(to->list)];
        placed = row >= 0 && row < m_model.count(to->list) - 1 ? row : m_model.count(to->list) - 1;
    }
    for (const Block& block : blocks())
        fillList(block);
}

// The arrows follow the selected entry: the first can't go up, the last can't go down, and with
// nothing selected both are off, as is the remove button.
void VRptWizCrossTabPage::updateButtons()
{
    const bool field = !ExpertFieldTree::selectedFields(m_fieldTree).empty();
    for (const Block& block : blocks()) {
        const int32_t chosen = selected(block);
        ::EnableWindow(GetDlgItem(block.addId), field);
        ::EnableWindow(GetDlgItem(block.removeId), chosen >= 0);
        ::EnableWindow(GetDlgItem(block.upId), chosen > 0);
        ::EnableWindow(GetDlgItem(block.downId), chosen >= 0 && chosen + 1 < m_model.count(block.list));
    }
    ::EnableWindow(GetDlgItem(BrowseButton), BrowsableExpertField(m_fields, selectedFieldIndex()) != nullptr);
    // The buttons belong to the sheet and are shared by its pages, so a page that isn't in front
    // leaves them alone.
    if (getSheet().GetActivePage() == this)
        setButtons(activeButtons());
}

void VRptWizCrossTabPage::commitParameter()
{
    const int32_t summary = m_selection[VRptWizCrossTabPageModel::Summaries];
    // Before the window exists there is no edit control to read, and without a selected summary no
    // entry to take the value.
    if (m_hWnd && summary >= 0)
        m_model.commitParameter(summary, m_details.typedParameter());
}

// Each target's own commands are tried first, then the summary details, the field buttons and at
// last the base page. A selection of -1 may reach the model from here, since its methods refuse an
// index out of range.
BOOL VRptWizCrossTabPage::OnCmdMsg(UINT id, int code)
{
    const auto command = static_cast<int>(id);
    for (const Block& block : blocks()) {
        int32_t& chosen = m_selection[static_cast<size_t>(block.list)];
        if (command == block.conditionId && code == CBN_SELCHANGE) {
            m_model.setCondition(block.list, chosen,
                static_cast<int32_t>(::SendMessageW(GetDlgItem(block.conditionId), CB_GETCURSEL, 0, 0)));
            fillList(block);
            return TRUE;
        }
        if (code != BN_CLICKED)
            continue;
        if (command == block.addId) {
            // A new entry goes right after the selected one, or to the end when none is selected.
            addSelected(block, chosen >= 0 ? chosen + 1 : -1);
            return TRUE;
        }
        if (command == block.removeId) {
            // With entry 2 of three removed, the selection becomes min(2, 1) = 1; with the only
            // entry removed, min(0, -1) = -1.
            if (m_model.remove(block.list, chosen))
                chosen = std::min(chosen, m_model.count(block.list) - 1);
            fillList(block);
            return TRUE;
        }
        if (command == block.upId || command == block.downId) {
            // The typed parameter is taken before the swap gives the selected position to another
            // summary.
            commitParameter();
            const int32_t moved = m_model.move(block.list, chosen, command == block.upId ? -1 : 1);
            // The selection follows the moved entry. A refused move returns -1 and leaves it
            // alone.
            if (moved >= 0)
                chosen = moved;
            fillList(block);
            return TRUE;
        }
    }
    const int32_t summary = m_selection[VRptWizCrossTabPageModel::Summaries];
    if (command == WizardSummaryDetails::OperationList && code == CBN_SELCHANGE) {
        m_model.setOperation(summary, m_details.chosenOperation());
        fillList(blocks()[2]);
        return TRUE;
    }
    if (command == WizardSummaryDetails::SecondFieldList && code == CBN_SELCHANGE) {
        m_model.setSecondField(summary, m_details.chosenSecondField());
        fillList(blocks()[2]);
        return TRUE;
    }
    // Leaving the edit box takes the value, and the list is filled again because a summary's text
    // can depend on its parameter.
    if (command == WizardSummaryDetails::ParameterEdit && code == EN_KILLFOCUS) {
        commitParameter();
        fillList(blocks()[2]);
        return TRUE;
    }
    if (m_fieldButtons.handle(id, code))
        return TRUE;
    return VReportWizardPage::OnCmdMsg(id, code);
}

void VRptWizCrossTabPage::browseData()
{
    RDFieldDefinition* field = BrowsableExpertField(m_fields, selectedFieldIndex());
    RDReportDocument* document = getInfo().document;
    if (field && document && document->getReportDefinition())
        BrowseExpertFieldValues(*this, *document->getReportDefinition(), *field);
}

void VRptWizCrossTabPage::findField()
{
    const int32_t found = FindExpertField(*this, m_fields, selectedFieldIndex());
    // A negative result leaves the tree's selection as it was.
    if (found >= 0)
        m_fieldNodes.selectOnly(m_fieldTree, found);
    updateButtons();
}

BOOL VRptWizCrossTabPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (static_cast<int>(wParam) == FieldList && message == CSTN_SELCHANGED) {
        updateButtons();
        *result = 0;
        return TRUE;
    }
    // While a list is being filled, the notice is still answered here but changes nothing.
    if (const Block* block = message == CSTN_SELCHANGED ? blockOfList(static_cast<int>(wParam)) : nullptr) {
        if (!m_filling)
            selectEntry(*block);
        *result = 0;
        return TRUE;
    }
    if (m_fieldDrag.handle(*this, message, wParam, lParam, *result))
        return TRUE;
    return VReportWizardPage::OnWndMsg(message, wParam, lParam, result);
}
