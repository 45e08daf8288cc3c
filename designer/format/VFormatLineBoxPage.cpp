/*
 * Drives the line-and-box page by keeping its state in m_values and refreshing the controls from
 * it. OnInitDialog attaches and fills the controls; clicks and style choices arrive in OnCmdMsg,
 * go to m_values, and showWidth and showFill then display the outcome. Colours come in by message,
 * and check boxes without a handler of their own are read when DoDataExchange runs.
 */
#include "designer/format/VFormatLineBoxPage.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VFormatLineBoxPage, CSPropertyPage)

namespace {

// Both are automatic button styles, so Windows changes the check mark itself on a click.
constexpr DWORD lineBoxThreeStateCheck = 0x00000006;
constexpr DWORD lineBoxTwoStateCheck = 0x00000003;
// The double style is not offered on the page.
constexpr int lineBoxDoubleName = 2;

} // namespace

VFormatLineBoxPage::VFormatLineBoxPage(UINT captionId, bool box) : CSPropertyPage(TemplateId, captionId), m_values(box)
{
}

void VFormatLineBoxPage::showControl(int id, bool shown)
{
    if (HWND control = GetDlgItem(id))
        ::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

void VFormatLineBoxPage::enableControl(int id, bool enabled)
{
    if (HWND control = GetDlgItem(id))
        ::EnableWindow(control, enabled ? TRUE : FALSE);
}

BOOL VFormatLineBoxPage::OnInitDialog()
{
    m_styleCombo.SubclassDlgItem(StyleComboId, this);
    for (UINT id = FirstStyleNameId; id < FirstStyleNameId + 5; ++id) {
        CString name;
        name.LoadString(id);
        m_styleCombo.AddString(name.GetString());
    }
    // Deleted only after all five names are in, because the index refers to the full list. Entries
    // 3 and 4 then move up to 2 and 3, and styleIndex counts in this shortened list.
    m_styleCombo.DeleteString(lineBoxDoubleName);
    m_lineColourPicker.SubclassDlgItem(LineColourId, this);
    m_fillColourPicker.SubclassDlgItem(FillColourId, this);
    m_lineColourPicker.setColour(m_values.lineColour);
    // An indeterminate state can only be shown by a three-state box. The others get the two-state
    // style, so that clicking cannot bring them to an indeterminate state.
    for (const auto& [id, state] : {std::pair<int, uint16_t>{DropShadowId, m_values.dropShadow},
             {CloseBorderId, m_values.closeBorder}, {FillCheckId, m_values.fill}, {SuppressId, m_values.suppress},
             {ExtendId, m_values.extend}, {RepeatId, m_values.repeat}, {LockId, m_values.lock},
             {ReadOnlyId, m_values.readOnly}}) {
        if (HWND control = GetDlgItem(id)) {
            const DWORD style = state == LineBoxFormatValues::Indeterminate ? lineBoxThreeStateCheck
                                                                            : lineBoxTwoStateCheck;
            ::SendMessageW(control, BM_SETSTYLE, style, TRUE);
        }
    }
    const BOOL result = CSPropertyPage::OnInitDialog();
    // These two boxes are hidden, yet they still take part in the data exchange, so their values
    // pass through it.
    showControl(LockId, false);
    showControl(ReadOnlyId, false);
    showFill();
    showWidth();
    return result;
}

void VFormatLineBoxPage::exchangeCheck(CDataExchange* exchange, int id, uint16_t& state)
{
    // DDX_Check works on an int, so the 16-bit state travels through a local. On loading, the
    // write-back changes nothing; on saving, it brings in the control's 0, 1 or 2.
    int value = state;
    DDX_Check(exchange, id, value);
    state = static_cast<uint16_t>(value);
}

void VFormatLineBoxPage::DoDataExchange(CDataExchange* exchange)
{
    CSPropertyPage::DoDataExchange(exchange);
    int style = m_values.styleIndex;
    DDX_CBIndex(exchange, StyleComboId, style);
    m_values.styleIndex = style;
    exchangeCheck(exchange, DropShadowId, m_values.dropShadow);
    exchangeCheck(exchange, CloseBorderId, m_values.closeBorder);
    exchangeCheck(exchange, FillCheckId, m_values.fill);
    exchangeCheck(exchange, SuppressId, m_values.suppress);
    exchangeCheck(exchange, ExtendId, m_values.extend);
    exchangeCheck(exchange, RepeatId, m_values.repeat);
    exchangeCheck(exchange, LockId, m_values.lock);
    exchangeCheck(exchange, ReadOnlyId, m_values.readOnly);
}

void VFormatLineBoxPage::showWidth()
{
    const int pressed = m_values.pressedWidthButton();
    const bool enabled = m_values.widthButtonsEnabled();
    // BM_SETSTATE changes only the look of a button. At most one is drawn pressed, and an index
    // that matches no button leaves them all raised.
    for (int button = 0; button < LineBoxFormatValues::WidthButtonCount; ++button) {
        if (HWND control = GetDlgItem(WidthButtonIds[button])) {
            ::SendMessageW(control, BM_SETSTATE, button == pressed ? TRUE : FALSE, 0);
            ::EnableWindow(control, enabled ? TRUE : FALSE);
        }
    }
    CString text;
    // Id 0 stands for no text; the string then stays empty and clears the label.
    if (const uint32_t id = m_values.widthTextId())
        text.LoadString(id);
    if (HWND control = GetDlgItem(WidthTextId))
        ::SetWindowTextW(control, text.GetString());
}

void VFormatLineBoxPage::showFill()
{
    // Fill must be exactly Set: a cleared or indeterminate fill hides the picker, as does a page
    // that is not for a box.
    const bool shown = m_values.isBox() && m_values.fill == LineBoxFormatValues::Set;
    showControl(FillColourId, shown);
    if (shown)
        m_fillColourPicker.setColour(m_values.fillColour);
}

BOOL VFormatLineBoxPage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        for (int button = 0; button < LineBoxFormatValues::WidthButtonCount; ++button) {
            if (static_cast<int>(id) == WidthButtonIds[button]) {
                m_values.clickWidth(button);
                // The combo is set again from the values in case the click altered the style.
                // SetCurSel sends no CBN_SELCHANGE, so the style branch below does not run in
                // turn.
                m_styleCombo.SetCurSel(m_values.styleIndex);
                showWidth();
                return TRUE;
            }
        }
        if (id == FillCheckId) {
            const auto state = static_cast<uint16_t>(SendDlgItemMessageW(m_hWnd, FillCheckId, BM_GETCHECK, 0, 0));
            // The state is read from the control, since m_values still holds the one from before
            // the click.
            m_values.clickFill(state, GetSysColor(COLOR_WINDOW));
            showFill();
            return TRUE;
        }
        if (id == ReadOnlyId) {
            m_values.readOnly = static_cast<uint16_t>(SendDlgItemMessageW(m_hWnd, ReadOnlyId, BM_GETCHECK, 0, 0));
            showWidth();
            return TRUE;
        }
    }
    if (id == StyleComboId && code == CBN_SELCHANGE) {
        m_values.chooseStyle(m_styleCombo.GetCurSel());
        showWidth();
        return TRUE;
    }
    return CSPropertyPage::OnCmdMsg(id, code);
}

BOOL VFormatLineBoxPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The wParam is the new colour and the lParam the id of the picker. With any other id nothing
    // is stored, but the message still counts as handled.
    if (message == WM_COLOUR_CHANGED) {
        if (lParam == LineColourId)
            m_values.lineColour = static_cast<uint32_t>(wParam);
        else if (lParam == FillColourId)
            m_values.fillColour = static_cast<uint32_t>(wParam);
        *result = 0;
        return TRUE;
    }
    return CSPropertyPage::OnWndMsg(message, wParam, lParam, result);
}
