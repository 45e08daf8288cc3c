/*
 * Runs the page that puts report fields into wizard groups as summaries. Buttons, drags and tree
 * notifications arrive through OnCmdMsg() and OnWndMsg(), change the model, and usually end in
 * fillSummaries(), which rebuilds the summary tree, the details and the button states from the
 * model. Rows of the summary tree are the model's nodes in order, so a row number serves as a node
 * index. A typed parameter stays in its edit control until commitParameter() gives it to the
 * selected summary, which is why several paths commit before they change the selection.
 */
#include "designer/experts/VRptWizTotalsPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/ExpertFieldActions.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VRptWizImageLists.h"
#include "designer/experts/WizardSummaryChoices.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportDocument.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(VRptWizTotalsPage, VReportWizardPage)

namespace {

constexpr UINT totalsPageUpBitmap = 19111;
constexpr UINT totalsPageDownBitmap = 19112;

// Null while the wizard has no document; callers then skip the work that needs the report.
RDReportDefinition* totalsPageDefinition(const ReportWizardInfo& info)
{
    return info.document ? info.document->getReportDefinition() : nullptr;
}

} // namespace

// m_fieldDrag is given m_fieldTree, so the tree must stay declared before it in the class. The
// callbacks capture this page, which must therefore stay where it was built.
VRptWizTotalsPage::VRptWizTotalsPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, TotalsPageId), m_model(getInfo()),
      m_fieldDrag(m_fieldTree, FieldList,
          [this](HTREEITEM item) { return ExpertFieldTree::fieldOf(m_fieldTree, item); },
          WizardDragActions{[this](POINT screen) { dropField(screen); },
              [this](const WizardRowDrag& drag) { return summaryDragOver(drag); },
              [this](const WizardRowDrag& drag) { dropSummary(drag); }}),
      m_transfer(WizardTransferButtonIds{AddButton, AddAllButton, RemoveButton, RemoveAllButton},
          WizardTransferActions{[this] { addSelected(); }, [this] { addAll(); },
              [this] {
                  if (m_model.removeSelected())
                      fillSummaries();
              },
              [this] {
                  m_model.removeAllOfCurrentGroup();
                  fillSummaries();
              }}),
      m_fieldButtons(WizardFieldActions{[this](int32_t by) {
                                            // The typed parameter is committed while its summary
                                            // is still in place, because the refill afterwards
                                            // shows the details from the model.
                                            commitParameter();
                                            m_model.moveSelected(by);
                                            fillSummaries();
                                        },
          [this] { browseData(); }, [this] { findField(); }})
{
}

BOOL VRptWizTotalsPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    m_upButton.SubclassDlgItem(UpButton, this);
    m_upButton.setBitmap(totalsPageUpBitmap);
    m_downButton.SubclassDlgItem(DownButton, this);
    m_downButton.setBitmap(totalsPageDownBitmap);
    m_fieldTree.SubclassDlgItem(FieldList, this);
    m_fieldTree.enableMultiSelect();
    m_summaryTree.SubclassDlgItem(SummaryList, this);
    m_summaryTree.useWizardImages();
    // Rows of the summary tree can now be dragged too; those drags arrive in summaryDragOver() and
    // dropSummary().
    m_fieldDrag.addRowTree(SummaryList);
    // The lists share the width; the buttons keep to the middle, Browse Data and Find Field to the bottom.
    (void)addControl(FieldList, 0.5, 1.0, 0.0, 0.0);
    (void)addControl(SummaryList, 0.5, 1.0, 0.5, 0.0);
    for (int id : {AddButton, AddAllButton, RemoveButton, RemoveAllButton})
        (void)addControl(id, 0.0, 0.0, 0.5, 0.0);
    for (int id : {UpButton, DownButton})
        (void)addControl(id, 0.0, 0.0, 1.0, 0.0);
    for (int id : {OperationList, SecondFieldList, ParameterEdit})
        (void)addControl(id, 0.5, 0.0, 0.5, 1.0);
    for (int id : {BrowseButton, FindButton})
        (void)addControl(id, 0.0, 0.0, 0.0, 1.0);
    fillFields();
    // Done here and not in OnSetActive(), so the defaults are added once for the window and not
    // again on every visit.
    m_model.addDefaultSummaries();
    m_model.select(0);
    return TRUE;
}

void VRptWizTotalsPage::fillFields()
{
    // The list is built before the tree and the detail controls, since both are given it. Field
    // indexes used by the page count the items of this list, so the tree has to be refilled
    // whenever the list is rebuilt.
    if (RDReportDefinition* definition = totalsPageDefinition(getInfo()))
        (void)m_fields.build(*definition);
    m_fieldNodes.fill(m_fieldTree, m_fields);
    m_details.create(m_hWnd, m_fields);
}

BOOL VRptWizTotalsPage::OnSetActive()
{
    // The wizard's earlier pages may have changed the report's tables.
    fillFields();
    m_model.select(m_model.getSelection());
    fillSummaries();
    return VReportWizardPage::OnSetActive();
}

void VRptWizTotalsPage::store()
{
    // The parameter typed last goes in first, so that the model drops repeats with every summary
    // up to date.
    commitParameter();
    m_model.dropRepeatedSummaries();
    // A page can be stored before its window exists; there are no trees to refill then.
    // commitParameter() makes the same check.
    if (m_hWnd)
        fillSummaries();
}

void VRptWizTotalsPage::fillSummaries()
{
    // A group's node sits under the one before, after its summaries.
    std::vector<VRptWizGroupTree::Row> rows;
    int32_t groupRow = -1;
    for (const VRptWizTotalsPageModel::Node& node : m_model.nodes()) {
        // The parent is taken before groupRow moves on, so a group hangs under the previous group
        // and a summary under its own. For the nodes group, summary, group, summary the parents
        // are -1, 0, 0, 2.
        const int32_t parent = groupRow;
        if (node.isGroup())
            groupRow = static_cast<int32_t>(rows.size());
        rows.push_back(VRptWizGroupTree::Row{m_model.nodeText(node),
            node.isGroup() ? VRptWizImageLists::GroupImage : VRptWizImageLists::SummaryImage, parent});
    }
    // A selection notice sent by the tree during the rebuild must not reach selectSummary(), which
    // would commit and select in the middle of the refill. OnWndMsg() checks this flag.
    m_filling = true;
    m_summaryTree.rebuild(rows, m_model.getSelection());
    showDetails();
    m_filling = false;
    updateButtons();
}

void VRptWizTotalsPage::selectSummary()
{
    // The model still has the old summary selected here, so the typed parameter goes to the one it
    // was typed for. After select() it would go to the wrong one.
    commitParameter();
    m_model.select(m_summaryTree.selectedRow());
    // The summary left may have taken a new parameter; the tree is the
    // one being clicked, so its rows are relabelled, not rebuilt.
    std::vector<CString> texts;
    for (const VRptWizTotalsPageModel::Node& node : m_model.nodes())
        texts.push_back(m_model.nodeText(node));
    m_summaryTree.relabel(texts);
    showDetails();
    updateButtons();
}

void VRptWizTotalsPage::showDetails()
{
    // The pointer is null when a group, and not a summary, is selected.
    m_details.show(m_model.selectedSummary());
}

void VRptWizTotalsPage::updateButtons()
{
    // Browsing needs exactly one selected field, while adding takes several; adding also needs a
    // current group to put them in.
    const int32_t index = selectedFieldIndex();
    m_transfer.enable(m_hWnd, WizardTransferState{!ExpertFieldTree::selectedFields(m_fieldTree).empty()
            && m_model.currentGroup() >= 0,
        !m_fields.fieldItems().empty() && m_model.currentGroup() >= 0, m_model.canRemove(), m_model.canRemoveAll()});
    ::EnableWindow(GetDlgItem(UpButton), m_model.canMoveUp());
    ::EnableWindow(GetDlgItem(DownButton), m_model.canMoveDown());
    ::EnableWindow(GetDlgItem(BrowseButton), BrowsableExpertField(m_fields, index) != nullptr);
    ::EnableWindow(GetDlgItem(FindButton), !m_fields.fieldItems().empty());
}

int32_t VRptWizTotalsPage::selectedFieldIndex() const
{
    return ExpertFieldTree::onlySelectedField(m_fieldTree);
}

void VRptWizTotalsPage::addSelected()
{
    const std::vector<int32_t> selected = ExpertFieldTree::selectedFields(m_fieldTree);
    std::vector<RDFieldDefinition*> fields;
    for (int32_t index : selected) {
        if (index < static_cast<int32_t>(m_fields.fieldItems().size()))
            fields.push_back(m_fields.fieldItems()[static_cast<size_t>(index)]->getFieldDefinition(true));
    }
    // When nothing was added the trees and the field selection stay as they are.
    if (fields.empty() || m_model.addFields(fields) == 0)
        return;
    // The field after the last one taken is offered next.
    m_fieldNodes.selectOnly(m_fieldTree, selected.back() + 1);
    fillSummaries();
}

void VRptWizTotalsPage::dropField(POINT screen)
{
    const WizardDropPlace place = WizardDropPlaceAt(m_hWnd, screen, {SummaryList});
    if (place.controlId != SummaryList)
        return;
    // Has to precede select(), since the parameter belongs to the summary selected before the
    // drop.
    commitParameter();
    // A drop below the last row counts as one on the last node: with five nodes, row -1 becomes 4.
    // With no nodes it stays -1.
    m_model.select(place.row >= 0 ? place.row : static_cast<int32_t>(m_model.nodes().size()) - 1);
    addSelected();
}

LRESULT VRptWizTotalsPage::summaryDragOver(const WizardRowDrag& drag) const
{
    const std::vector<VRptWizTotalsPageModel::Node> nodes = m_model.nodes();
    // Only summaries can be dragged; -1 is returned for a group or a row outside the nodes.
    if (drag.row < 0 || drag.row >= static_cast<int32_t>(nodes.size()) || nodes[static_cast<size_t>(drag.row)].isGroup())
        return -1;
    // The cursor tells what dropSummary() will do: move within the list, remove anywhere else.
    return WizardDropPlaceAt(m_hWnd, drag.current, {SummaryList}).controlId == SummaryList ? VDragInfo::Move
                                                                                           : VDragInfo::Remove;
}

void VRptWizTotalsPage::dropSummary(const WizardRowDrag& drag)
{
    // The node pressed on is the one dragged.
    commitParameter();
    m_model.select(drag.row);
    // A group was pressed on. It does not move, but it is now the selected node, so the tree and
    // details are refreshed.
    if (!m_model.selectedSummary()) {
        fillSummaries();
        return;
    }
    const WizardDropPlace place = WizardDropPlaceAt(m_hWnd, drag.current, {SummaryList});
    // Let go off the list, the summary is removed. Over the list it moves only to a different row;
    // on its own row or below the last one it stays where it is.
    if (place.controlId != SummaryList)
        (void)m_model.removeSelected();
    else if (place.row >= 0 && place.row != m_model.getSelection())
        (void)m_model.moveSelectedTo(place.row);
    fillSummaries();
}

void VRptWizTotalsPage::addAll()
{
    std::vector<RDFieldDefinition*> fields;
    for (VFieldListItem* item : m_fields.fieldItems())
        fields.push_back(item->getFieldDefinition(true));
    // appendFields() puts the fields at the end of the group, unlike addFields(), which goes by
    // the selected place.
    if (m_model.appendFields(fields) > 0)
        fillSummaries();
}

void VRptWizTotalsPage::chooseOperation()
{
    const int32_t operation = m_details.chosenOperation();
    if (operation < 0)
        return;
    // The refill follows because the operation decides whether a parameter is taken, so the
    // details must be shown again along with the node texts.
    m_model.setOperation(operation);
    fillSummaries();
}

void VRptWizTotalsPage::chooseSecondField()
{
    // Null means no field is chosen, and the summary keeps the one it has.
    if (RDFieldDefinition* field = m_details.chosenSecondField()) {
        m_model.setSecondField(field);
        fillSummaries();
    }
}

void VRptWizTotalsPage::commitParameter()
{
    const SummaryWizardInfo* summary = m_model.selectedSummary();
    // Nothing is read from the edit control unless the window exists, a summary is selected and
    // its operation takes a parameter. A leftover text thus cannot reach a group or another kind
    // of summary, and callers need no checks of their own.
    if (!m_hWnd || !summary || !WizardSummaryChoices::takesParameter(summary->operation))
        return;
    m_model.commitParameter(m_details.typedParameter());
}

void VRptWizTotalsPage::browseData()
{
    // The index is -1 for none or several selected fields, and the lookup result is tested before
    // use.
    RDFieldDefinition* field = BrowsableExpertField(m_fields, selectedFieldIndex());
    RDReportDefinition* definition = totalsPageDefinition(getInfo());
    if (field && definition)
        BrowseExpertFieldValues(*this, *definition, *field);
}

void VRptWizTotalsPage::findField()
{
    // The search gets the one selected field's index, or -1 when there is no single one. A
    // negative result leaves the selection alone.
    const int32_t found = FindExpertField(*this, m_fields, selectedFieldIndex());
    if (found < 0)
        return;
    m_fieldNodes.selectOnly(m_fieldTree, found);
    updateButtons();
}

BOOL VRptWizTotalsPage::OnCmdMsg(UINT id, int code)
{
    if (m_transfer.handle(id, code))
        return TRUE;
    if (id == OperationList && code == CBN_SELCHANGE) {
        chooseOperation();
        return TRUE;
    }
    if (id == SecondFieldList && code == CBN_SELCHANGE) {
        chooseSecondField();
        return TRUE;
    }
    // Leaving the edit control commits the text, and the refill puts the new parameter into the
    // node's text.
    if (id == ParameterEdit && code == EN_KILLFOCUS) {
        commitParameter();
        fillSummaries();
        return TRUE;
    }
    if (m_fieldButtons.handle(id, code))
        return TRUE;
    return VReportWizardPage::OnCmdMsg(id, code);
}

BOOL VRptWizTotalsPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (static_cast<int>(wParam) == FieldList && (message == CSTN_SELCHANGED || message == CSTN_DBLCLK)) {
        // A double click adds the selected fields; the buttons are updated after that, so they
        // reflect the selection addSelected() leaves.
        if (message == CSTN_DBLCLK)
            addSelected();
        updateButtons();
        *result = 0;
        return TRUE;
    }
    if (static_cast<int>(wParam) == SummaryList && message == CSTN_SELCHANGED) {
        // Notices that come from fillSummaries() itself are answered as handled but otherwise
        // ignored; only the user's selection changes go to the model.
        if (!m_filling)
            selectSummary();
        *result = 0;
        return TRUE;
    }
    // Comes after the selection notices, so the drag helper sees only messages that the page has
    // not taken; the base class gets what is left.
    if (m_fieldDrag.handle(*this, message, wParam, lParam, *result))
        return TRUE;
    return VReportWizardPage::OnWndMsg(message, wParam, lParam, result);
}
