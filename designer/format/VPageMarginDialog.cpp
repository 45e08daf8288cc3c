/*
 * Moves the four margins and the two check boxes between the controls and m_values, which holds
 * the limits and decides what a change means. DoDataExchange serves both directions, filling the
 * controls and reading them back. Filling an edit raises the same EN_CHANGE as typing does, so the
 * fills are bracketed by beginRefresh and endRefresh, and marginEdited asks m_values whether a
 * change counts.
 */
#include "designer/format/VPageMarginDialog.h"

#include "designer/format/TwipsEditExchange.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VPageMarginDialog, CSDialog)

namespace {

// The edit of each side, in the order the values keep them.
constexpr int pageMarginEditIds[4] = {VPageMarginDialog::LeftEditId, VPageMarginDialog::RightEditId,
                                      VPageMarginDialog::TopEditId, VPageMarginDialog::BottomEditId};

bool isPageMarginEdit(UINT id)
{
    for (int edit : pageMarginEditIds)
        if (static_cast<UINT>(edit) == id)
            return true;
    return false;
}

} // namespace

VPageMarginDialog::VPageMarginDialog(CWnd* parent, uint16_t adjustAutomatically,
    const std::array<int32_t, 4>& current, const std::array<int32_t, 4>& defaults, SIZE page)
    : CSDialog(TemplateId, parent), m_values(adjustAutomatically != 0, current, defaults, page.cx, page.cy)
{
}

BOOL VPageMarginDialog::OnInitDialog()
{
    // The base fills the edits through DoDataExchange, and their EN_CHANGE arrives before it
    // returns, so the bracket has to enclose the whole call.
    m_values.beginRefresh();
    const BOOL focus = CSDialog::OnInitDialog();
    m_values.endRefresh();
    return focus;
}

void VPageMarginDialog::DoDataExchange(CDataExchange* exchange)
{
    CSDialog::DoDataExchange(exchange);
    // On a save both ticks go into m_values first, so the limits and setMargin below work on
    // values that already know them.
    int useDefault = m_values.useDefaultMargins() ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(exchange, UseDefaultMarginsId, useDefault);
    if (exchange->m_bSaveAndValidate)
        m_values.setUseDefaultMargins(useDefault == BST_CHECKED);
    int adjust = m_values.adjustAutomatically() ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(exchange, AdjustAutomaticallyId, adjust);
    if (exchange->m_bSaveAndValidate)
        m_values.setAdjustAutomatically(adjust == BST_CHECKED);
    ::EnableWindow(GetDlgItem(AdjustAutomaticallyId), m_values.adjustAutomaticallyEnabled());
    // Each limit takes the margins read before it, so the order matters.
    for (const PageMarginValues::Side side :
         {PageMarginValues::Left, PageMarginValues::Right, PageMarginValues::Top, PageMarginValues::Bottom}) {
        // The side doubles as the index into pageMarginEditIds, so the enumerators must keep that
        // array's order.
        int32_t twips = m_values.margin(side);
        ExchangeTwips(exchange, pageMarginEditIds[side], twips);
        ValidateTwipsRange(exchange, twips, 0, m_values.maximum(side));
        if (exchange->m_bSaveAndValidate)
            m_values.setMargin(side, twips);
    }
    for (int label = FirstUnitLabelId; label < FirstUnitLabelId + 4; ++label)
        ShowMeasureUnitLabel(exchange, label);
}

BOOL VPageMarginDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(UseDefaultMarginsId) && code == BN_CLICKED) {
        useDefaultMarginsClicked();
        return TRUE;
    }
    if (code == EN_CHANGE && isPageMarginEdit(id)) {
        marginEdited();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

void VPageMarginDialog::refreshControls()
{
    m_values.beginRefresh();
    UpdateData(FALSE);
    m_values.endRefresh();
}

void VPageMarginDialog::useDefaultMarginsClicked()
{
    // Only the check box is read, since UpdateData(TRUE) would also validate margins that may be
    // half typed.
    const bool ticked = SendDlgItemMessageW(m_hWnd, UseDefaultMarginsId, BM_GETCHECK, 0, 0) == BST_CHECKED;
    m_values.setUseDefaultMargins(ticked);
    refreshControls();
}

void VPageMarginDialog::marginEdited()
{
    if (!m_values.marginTextChanged())
        return;
    // Set directly, because a full refresh would rewrite the edit being typed in. BM_SETCHECK
    // raises no BN_CLICKED, so useDefaultMarginsClicked does not run.
    SendDlgItemMessageW(m_hWnd, UseDefaultMarginsId, BM_SETCHECK, BST_UNCHECKED, 0);
    ::EnableWindow(GetDlgItem(AdjustAutomaticallyId), TRUE);
}
