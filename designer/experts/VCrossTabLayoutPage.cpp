/*
 * Moves values between the controls and the page's model, and from the model into the description.
 * Loading fills the model, then the lists, then the plain controls through DoDataExchange, and
 * last the controls that depend on the selected entry. Clicks on the grouping controls update the
 * model at once, whereas the other option checks are read by the exchange that
 * applyToDescription() starts. The typed alias is not part of that exchange: commitAlias() has to
 * take it.
 */
#include "designer/experts/VCrossTabLayoutPage.h"

#include "analysis/crosstab/CrossTabDescription.h"
#include "designer/format/ColourListEntry.h"
#include "designer/format/TwipsEditExchange.h"
#include "designer/format/VGridLinesFormatDialog.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VCrossTabLayoutPage, VWizardPageDialog)

namespace {

// Pairs a check box with the model member it shows, so that one loop exchanges them in both
// directions. The two suppress checks of a grouping are left out because their state follows the
// selected entry.
struct CrossTabLayoutCheck {
    int id;
    int32_t VCrossTabLayoutPageModel::*value;
};

constexpr CrossTabLayoutCheck crossTabLayoutChecks[] = {
    {VCrossTabLayoutPage::ShowLabelsId, &VCrossTabLayoutPageModel::showSummaryLabels},
    {VCrossTabLayoutPage::ShowCellMarginsId, &VCrossTabLayoutPageModel::showCellMargins},
    {VCrossTabLayoutPage::IndentRowLabelsId, &VCrossTabLayoutPageModel::indentRowLabels},
    {VCrossTabLayoutPage::RepeatRowLabelsId, &VCrossTabLayoutPageModel::repeatRowLabels},
    {VCrossTabLayoutPage::KeepColumnsTogetherId, &VCrossTabLayoutPageModel::keepColumnsTogether},
    {VCrossTabLayoutPage::ColumnTotalsOnTopId, &VCrossTabLayoutPageModel::columnTotalsOnTop},
    {VCrossTabLayoutPage::RowTotalsOnLeftId, &VCrossTabLayoutPageModel::rowTotalsOnLeft},
    {VCrossTabLayoutPage::SuppressEmptyRowsId, &VCrossTabLayoutPageModel::suppressEmptyRows},
    {VCrossTabLayoutPage::SuppressEmptyColumnsId, &VCrossTabLayoutPageModel::suppressEmptyColumns},
    {VCrossTabLayoutPage::SuppressRowGrandTotalsId, &VCrossTabLayoutPageModel::suppressRowGrandTotals},
    {VCrossTabLayoutPage::SuppressColumnGrandTotalsId, &VCrossTabLayoutPageModel::suppressColumnGrandTotals},
};

void crossTabLayoutCheck(HWND page, int id, bool checked)
{
    ::SendMessageW(::GetDlgItem(page, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool crossTabLayoutChecked(HWND page, int id)
{
    return ::SendMessageW(::GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

} // namespace

BOOL VCrossTabLayoutPage::OnInitDialog()
{
    const BOOL result = VWizardPageDialog::OnInitDialog();
    // The three controls must be attached before loadFromDescription(), which fills the lists and
    // selects a colour. The no-colour entry has to be in the combo by then too, as showSelection()
    // may select NoColour.
    m_columns.SubclassDlgItem(ColumnsListId, this);
    m_rows.SubclassDlgItem(RowsListId, this);
    m_colours.SubclassDlgItem(ColourId, this);
    CString none;
    none.LoadString(NoColourTextId);
    m_colours.addEntry(ColourListEntry(VCrossTabLayoutPageModel::NoColour, none));
    m_colours.addStandardColours();
    loadFromDescription();
    m_initialized = true;
    ::SetFocus(m_columns.m_hWnd);
    return result;
}

void VCrossTabLayoutPage::DoDataExchange(CDataExchange* exchange)
{
    VWizardPageDialog::DoDataExchange(exchange);
    for (const CrossTabLayoutCheck& check : crossTabLayoutChecks)
        DDX_Check(exchange, check.id, m_model.*check.value);
    if (exchange->m_bSaveAndValidate) {
        // Horizontal is tested first, and with neither radio checked the model's value stays. That
        // happens when the loaded orientation is neither 0 nor 1, as the branch below then checks
        // neither.
        m_model.summariesHorizontal = crossTabLayoutChecked(m_hWnd, HorizontalId) ? 1
            : crossTabLayoutChecked(m_hWnd, VerticalId)                          ? 0
                                                                                  : m_model.summariesHorizontal;
    } else {
        crossTabLayoutCheck(m_hWnd, VerticalId, m_model.summariesHorizontal == 0);
        crossTabLayoutCheck(m_hWnd, HorizontalId, m_model.summariesHorizontal == 1);
    }
    ExchangeTwips(exchange, IndentWidthId, m_model.rowLabelIndent);
    ValidateTwipsRange(exchange, m_model.rowLabelIndent, 0, VCrossTabLayoutPageModel::MaximumIndent);
    ShowMeasureUnitLabel(exchange, IndentUnitId);
}

void VCrossTabLayoutPage::fillLists()
{
    // Items go in model order, Grand Total last, so that a list box index is also the index of the
    // model's entry; setItemAlias() and setItemColour() are called with it.
    for (const List list : {List::Columns, List::Rows}) {
        VGridGroupListbox& box = listBox(list);
        box.deleteAllItems();
        for (const VCrossTabLayoutPageModel::Entry& entry : m_model.entries(list))
            box.addItem(entry.text, entry.colour, entry.alias);
    }
}

void VCrossTabLayoutPage::loadFromDescription()
{
    if (m_description)
        m_model.loadFromDescription(*m_description);
    // The page can be loaded before its window exists: the model is filled, and OnInitDialog()
    // calls this again to fill the controls.
    if (!m_hWnd)
        return;
    fillLists();
    UpdateData(FALSE);
    showSelection();
    applyRules();
    const bool several = m_model.summarizedFieldCount > 1;
    ::EnableWindow(GetDlgItem(VerticalId), several);
    ::EnableWindow(GetDlgItem(HorizontalId), several);
}

void VCrossTabLayoutPage::showSelection()
{
    // The two lists share one selection. For row 1 the column list gets -1, which clears its
    // highlight. With nothing selected both get -1, the alias box is emptied and the colour goes
    // to NoColour.
    List list = List::Rows;
    int index = -1;
    const bool any = m_model.selection(list, index);
    m_columns.SetCurSel(any && list == List::Columns ? index : -1);
    m_rows.SetCurSel(any && list == List::Rows ? index : -1);
    const VCrossTabLayoutPageModel::GroupControls controls = m_model.groupControls();
    crossTabLayoutCheck(m_hWnd, SuppressSubtotalId, controls.subtotalChecked);
    crossTabLayoutCheck(m_hWnd, SuppressLabelId, controls.labelChecked);
    ::EnableWindow(GetDlgItem(SuppressSubtotalId), controls.subtotalEnabled);
    ::EnableWindow(GetDlgItem(SuppressLabelId), controls.labelEnabled);
    ::EnableWindow(GetDlgItem(AliasId), controls.aliasEnabled);
    const VCrossTabLayoutPageModel::Entry* entry = any ? m_model.entry(list, index) : nullptr;
    ::SetWindowTextW(GetDlgItem(AliasId), entry ? entry->alias.GetString() : u"");
    m_colours.selectColour(entry ? entry->colour : VCrossTabLayoutPageModel::NoColour);
}

void VCrossTabLayoutPage::applyRules()
{
    ::EnableWindow(GetDlgItem(RepeatRowLabelsId), m_model.repeatRowLabelsEnabled());
    ::EnableWindow(GetDlgItem(IndentWidthId), m_model.indentWidthEnabled());
    ::EnableWindow(GetDlgItem(IndentUnitId), m_model.indentWidthEnabled());
}

bool VCrossTabLayoutPage::commitAlias()
{
    List list = List::Rows;
    int index = -1;
    if (!m_model.selection(list, index))
        return true;
    const CWnd* box = CWnd::FromHandle(GetDlgItem(AliasId));
    const CString alias = box ? box->GetWindowText() : CString();
    const VCrossTabLayoutPageModel::AliasAnswer answer = m_model.commitAlias(alias);
    if (answer == VCrossTabLayoutPageModel::AliasAnswer::Accepted) {
        listBox(list).setItemAlias(index, alias);
        return true;
    }
    if (answer == VCrossTabLayoutPageModel::AliasAnswer::Empty) {
        CString message;
        message.LoadString(InvalidAliasId);
        MessageBoxW(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    // The list box has already moved its highlight to the clicked entry by now, so both lists are
    // set back to the entry whose alias was refused.
    m_model.select(list, index);
    m_columns.SetCurSel(list == List::Columns ? index : -1);
    m_rows.SetCurSel(list == List::Rows ? index : -1);
    ::SetFocus(GetDlgItem(AliasId));
    return false;
}

bool VCrossTabLayoutPage::applyToDescription(bool& changedLook)
{
    changedLook = false;
    // The description stays untouched when the exchange refuses a value. Without a window the
    // model is applied as it stands. The alias box is not read here, so commitAlias() must have
    // run first for a typed alias to count.
    if (m_hWnd && !UpdateData(TRUE))
        return false;
    if (m_description)
        changedLook = m_model.applyToDescription(*m_description);
    return true;
}

BOOL VCrossTabLayoutPage::OnCmdMsg(UINT id, int code)
{
    if ((id == ColumnsListId || id == RowsListId) && code == LBN_SELCHANGE) {
        const List list = id == RowsListId ? List::Rows : List::Columns;
        const int chosen = listBox(list).GetCurSel();
        // The alias typed for the entry left is taken first; a refused one
        // keeps that entry selected.
        if (!commitAlias())
            return TRUE;
        m_model.select(list, chosen);
        showSelection();
        return TRUE;
    }
    if (id == SuppressSubtotalId && code == BN_CLICKED) {
        m_model.setSuppressSubtotal(crossTabLayoutChecked(m_hWnd, SuppressSubtotalId));
        // The subtotal flag decides whether the label check is enabled and checked, so the
        // controls are shown again.
        showSelection();
        return TRUE;
    }
    if (id == SuppressLabelId && code == BN_CLICKED) {
        m_model.setSuppressLabel(crossTabLayoutChecked(m_hWnd, SuppressLabelId));
        return TRUE;
    }
    if ((id == KeepColumnsTogetherId || id == IndentRowLabelsId) && code == BN_CLICKED) {
        // applyRules() and showSelection() look at the model, so these two checks cannot wait for
        // the next exchange. With indented row labels, a suppressed row subtotal forces its label
        // check on and disables it.
        m_model.keepColumnsTogether = crossTabLayoutChecked(m_hWnd, KeepColumnsTogetherId) ? 1 : 0;
        m_model.indentRowLabels = crossTabLayoutChecked(m_hWnd, IndentRowLabelsId) ? 1 : 0;
        applyRules();
        showSelection();
        return TRUE;
    }
    if (id == FormatGridLinesId && code == BN_CLICKED) {
        formatGridLines();
        return TRUE;
    }
    if (id == ColourId && code == CBN_SELCHANGE) {
        const ColourListEntry* entry = m_colours.entryAt(m_colours.GetCurSel());
        if (entry) {
            // This changes the selected entry in the model; the list box needs the same colour at
            // the same index. With nothing selected neither changes.
            m_model.setColour(entry->colour());
            List list = List::Rows;
            int index = -1;
            if (m_model.selection(list, index))
                listBox(list).setItemColour(index, entry->colour());
        }
        return TRUE;
    }
    return VWizardPageDialog::OnCmdMsg(id, code);
}

void VCrossTabLayoutPage::formatGridLines()
{
    if (!m_description)
        return;
    VGridLinesFormatDialog dialog(m_description->formattingOptions, m_description->showGrid, this);
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog's values go straight into the description and not through the model. The model's
    // applyToDescription() compares with a copy taken later and could not see this change, so
    // customized records it.
    const RDGridObjectFormattingOptions before(m_description->formattingOptions);
    const uint16_t shownBefore = m_description->showGrid;
    dialog.values().applyTo(m_description->formattingOptions, m_description->showGrid);
    // Lines formatted by hand are no predefined style's any more.
    if (!(before == m_description->formattingOptions) || shownBefore != m_description->showGrid)
        m_model.customized = true;
}

// The page does not close itself: its cancel goes to the parent as an IDCANCEL command.
void VCrossTabLayoutPage::OnCancel()
{
    if (CWnd* sheet = GetParent())
        sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
}
