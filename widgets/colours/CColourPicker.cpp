/*
 * Paints a combo box as a colour swatch with a name and replaces its drop-down list with a popup
 * of colours. A key press or the combo box's own drop-down notification opens the popup, which
 * reports back by messages sent to the picker's window. Those handlers store the colour, pass the
 * step on to the parent and repaint. The popup pointer and the active flag are set together on
 * opening and cleared together when the popup ends or the window is destroyed, so one popup is
 * open at a time.
 */
#include "widgets/colours/CColourPicker.h"

#include "foundation/drawing/ColorBlend.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawEdge.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/colours/CColourPopup.h"
#include "widgets/colours/StandardColours.h"

IMPLEMENT_DYNAMIC(CColourPicker, CComboBox)

namespace {

// How much of the grey text colour the disabled swatch keeps against white.
constexpr float colourPickerDisabledWeight = 0.3f;
// The room between the swatch and the name.
constexpr int colourPickerNameGap = 5;

// The brush lives for this one call. FillRect leaves out the right and bottom edges, so adjoining
// rectangles don't overlap.
void colourPickerFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void colourPickerFrame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

// The system colours are read once, here; a later change of the desktop's colours doesn't alter
// the stored values.
CColourPicker::CColourPicker() : m_colour(GetSysColor(COLOR_WINDOW)), m_textColour(GetSysColor(COLOR_BTNTEXT)) {}

CColourPicker::~CColourPicker()
{
    // The owner is cleared before the cancel, so that the closing popup has no link back to a
    // picker that is being destroyed.
    if (m_popup && m_popup->m_hWnd) {
        m_popup->m_owner = nullptr;
        m_popup->cancel();
    }
}

BOOL CColourPicker::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!CComboBox::SubclassDlgItem(id, parent))
        return FALSE;
    // This has to follow the base call, since there is no window to modify until the item is
    // attached.
    ModifyStyle(0, CBS_OWNERDRAWVARIABLE);
    return TRUE;
}

void CColourPicker::redraw()
{
    // Colours may be set before the picker has a window: they are stored and show at the first
    // paint.
    if (!m_hWnd)
        return;
    // RDW_UPDATENOW paints before the call returns, so the new colour must already be stored.
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CColourPicker::setColour(COLORREF colour)
{
    if (colour == CLR_DEFAULT) {
        m_automatic = 1;
        return;
    }
    m_automatic = 0;
    m_colour = colour;
    redraw();
}

void CColourPicker::setTextColour(COLORREF colour)
{
    m_textColour = colour;
    redraw();
}

void CColourPicker::storeColour(COLORREF colour)
{
    if (m_mode == TextMode)
        m_textColour = colour;
    else
        m_colour = colour;
}

void CColourPicker::tellParent(UINT message, COLORREF colour) const
{
    // SendMessageW returns only after the parent has handled the message, so the parent's handler
    // can call back into the picker in the middle of the calling method.
    if (HWND parent = ::GetParent(m_hWnd))
        SendMessageW(parent, message, colour, GetDlgCtrlID());
}

void CColourPicker::openPopup()
{
    if (m_popupActive || !m_hWnd)
        return;
    // Set before the popup is created, so that a second request arriving meanwhile is turned away
    // by the test above; taken back if creation fails.
    m_popupActive = 1;
    m_popup = CColourPopup::open(this, currentColour(), m_automatic ? FALSE : TRUE);
    if (!m_popup) {
        m_popupActive = 0;
        return;
    }
    tellParent(WM_COLOUR_DROPDOWN, currentColour());
    // The combo box's own list must not stay open over the popup.
    PostMessage(CB_SHOWDROPDOWN, FALSE);
}

void CColourPicker::onSelEndOk(COLORREF colour)
{
    // Both are cleared before the parent hears anything, so a handler that opens the popup again
    // isn't refused.
    m_popupActive = 0;
    m_popup = nullptr;
    const bool parent = ::GetParent(m_hWnd) != nullptr;
    if (colour != currentColour()) {
        storeColour(colour);
        if (!parent)
            redraw();
        tellParent(WM_COLOUR_SELCHANGE, colour);
        // The colour is read afresh here: if the parent set another one while handling
        // WM_COLOUR_SELCHANGE, that one is reported.
        tellParent(WM_COLOUR_CHANGED, currentColour());
    }
    tellParent(WM_COLOUR_CLOSEUP, colour);
    tellParent(WM_COLOUR_SELENDOK, colour);
    redraw();
}

void CColourPicker::onSelEndCancel(COLORREF colour)
{
    m_popupActive = 0;
    m_popup = nullptr;
    // The colour carried by the message overwrites whatever onSelChange stored while tracking.
    storeColour(colour);
    tellParent(WM_COLOUR_CLOSEUP, colour);
    tellParent(WM_COLOUR_SELENDCANCEL, colour);
    redraw();
}

void CColourPicker::onSelChange(COLORREF colour)
{
    // Without tracking the parent still hears of each change, but the picker keeps its colour
    // until the choice is final.
    if (m_trackSelection) {
        storeColour(colour);
        redraw();
    }
    tellParent(WM_COLOUR_SELCHANGE, colour);
}

void CColourPicker::drawItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const int height = rect.bottom - rect.top;
    // The swatch is half as wide again as the row is high: a height of 18 gives 27, and 23 by 14
    // once it is inset by 2 on each side.
    RECT swatch{rect.left, rect.top, rect.left + height * 3 / 2, rect.bottom};
    const bool enabled = !(item.itemState & ODS_DISABLED);
    COLORREF text = GetTextColor(dc);
    COLORREF background = GetBkColor(dc);
    // Disabled is tested first, so a disabled item doesn't get the highlight colours even if it is
    // also selected.
    if (!enabled) {
        text = GetSysColor(COLOR_GRAYTEXT);
    } else if (item.itemState & ODS_SELECTED) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        background = GetSysColor(COLOR_HIGHLIGHT);
    }
    colourPickerFill(dc, rect, background);
    InflateRect(&swatch, -2, -2);
    if (enabled) {
        colourPickerFill(dc, swatch, currentColour());
        // A swatch of the window colour would vanish against the normal background, so it gets an
        // outline.
        if (currentColour() == GetSysColor(COLOR_WINDOW))
            colourPickerFrame(dc, swatch, GetSysColor(COLOR_WINDOWTEXT));
    } else {
        colourPickerFill(dc, swatch,
                         BlendColors(GetSysColor(COLOR_GRAYTEXT), colourPickerDisabledWeight, 0xFFFFFF));
    }
    CString name;
    name.LoadString(StandardColourNameId(currentColour()));
    // The 2 undoes the swatch's inset, so the gap counts from its full width: with the item at 0
    // and a height of 18, the name starts at 25 + 2 + 5 = 32.
    RECT textRect{swatch.right + 2 + colourPickerNameGap, rect.top, rect.right, rect.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    DrawTextW(dc, name.GetString(), name.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER);
}

void CColourPicker::paint()
{
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(m_hWnd, &paintStruct);
    if (!dc)
        return;
    RECT client;
    GetClientRect(&client);
    colourPickerFill(dc, client, GetSysColor(COLOR_WINDOW));
    RECT frame = client;
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    // The drop button at the right end, an arrow in the middle of it.
    const int edge = GetSystemMetrics(SM_CXEDGE);
    RECT button{client.right - edge - GetSystemMetrics(SM_CXVSCROLL), client.top + edge, client.right - edge,
                client.bottom - edge};
    colourPickerFill(dc, button, GetSysColor(COLOR_3DFACE));
    RECT buttonEdge = button;
    DrawEdge(dc, &buttonEdge, EDGE_RAISED, BF_RECT);
    const int middleX = (button.left + button.right) / 2;
    const int middleY = (button.top + button.bottom) / 2;
    // Each row is two pixels narrower than the one above: 7, 5, 3 and 1, making an arrow that
    // points down.
    for (int row = 0; row < 4; ++row) {
        RECT line{middleX - 3 + row, middleY - 2 + row, middleX + 4 - row, middleY - 1 + row};
        colourPickerFill(dc, line, GetSysColor(COLOR_BTNTEXT));
    }
    HGDIOBJ previousFont = nullptr;
    // A null answer means the control uses the system font; the device context then keeps the font
    // it has.
    if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
        previousFont = SelectObject(dc, font);
    // drawItem takes its normal colours from the device context, so they must be set before it is
    // called.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemID = static_cast<UINT>(-1);
    item.itemAction = ODA_DRAWENTIRE;
    // The highlight shows only while the picker has the focus and no popup is open.
    item.itemState = (IsWindowEnabled() ? 0 : ODS_DISABLED) |
        (::GetFocus() == m_hWnd && !m_popupActive ? ODS_SELECTED | ODS_FOCUS : 0);
    item.hwndItem = m_hWnd;
    item.hDC = dc;
    // With a client area of 120 by 24, an edge of 2 and a scroll bar width of 17, the button spans
    // 101 to 118 and the item 3 to 100 across, 3 to 21 down.
    item.rcItem = RECT{client.left + edge + 1, client.top + edge + 1, button.left - 1, client.bottom - edge - 1};
    drawItem(item);
    // The font belongs to the control, so it is selected out again before the device context is
    // given back.
    if (previousFont)
        SelectObject(dc, previousFont);
    EndPaint(m_hWnd, &paintStruct);
}

BOOL CColourPicker::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Meaningful only for the WM_COLOUR messages; the other cases read wParam itself.
    const auto colour = static_cast<COLORREF>(wParam);
    switch (message) {
    case WM_PAINT:
        paint();
        *result = 0;
        return TRUE;
    case WM_KEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_RIGHT || wParam == VK_F4) {
            openPopup();
            *result = 0;
            return TRUE;
        }
        break;
    case WM_COLOUR_SELENDOK:
        onSelEndOk(colour);
        *result = 0;
        return TRUE;
    case WM_COLOUR_SELENDCANCEL:
        onSelEndCancel(colour);
        *result = 0;
        return TRUE;
    case WM_COLOUR_SELCHANGE:
        onSelChange(colour);
        *result = 0;
        return TRUE;
    case WM_DESTROY:
        // An open popup goes with its picker, telling no one.
        if (m_popup && m_popup->m_hWnd) {
            m_popup->m_owner = nullptr;
            m_popup->cancel();
        }
        m_popup = nullptr;
        m_popupActive = 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The base class goes first, then the repaint picks up the new focus state. No erase is
        // needed, as paint fills the whole client area.
        const BOOL handled = CComboBox::OnWndMsg(message, wParam, lParam, result);
        InvalidateRect(m_hWnd, nullptr, FALSE);
        return handled;
    }
    default:
        break;
    }
    return CComboBox::OnWndMsg(message, wParam, lParam, result);
}

BOOL CColourPicker::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        const WORD code = HIWORD(static_cast<DWORD>(wParam));
        // Opening the combo box's list by mouse arrives here; openPopup then posts the request
        // that closes that list, which in turn brings CBN_CLOSEUP.
        if (code == CBN_DROPDOWN)
            openPopup();
        // The combo box's own list let the mouse go as it closed: the popup takes it back.
        if (code == CBN_CLOSEUP && m_popup && m_popup->m_hWnd)
            SetCapture(m_popup->m_hWnd);
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, result);
}
