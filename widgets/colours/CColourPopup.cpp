/*
 * Builds, draws and runs the colour grid window that drops from a CColourPicker. `open` registers
 * the window class, constructs the object and has `create` measure the text, build the layout,
 * make the window and take focus and capture. From then on `OnWndMsg` dispatches: mouse moves and
 * arrow keys lead to `changeHot`, releases, Enter and Escape lead to `choose` or `cancel`, and
 * those two finish in `end`. ColourPopupLayout does the geometry, and its cell indexes are also
 * the indexes into `m_entries`. `end` destroys the window and with it the object, so callers must
 * not touch members afterwards.
 */
#include "widgets/colours/CColourPopup.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawEdge.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/Cursors.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "widgets/colours/CColourPicker.h"
#include "widgets/colours/StandardColours.h"
#include "widgets/fonts/CSColourDialog.h"

IMPLEMENT_DYNAMIC(CColourPopup, CWnd)

namespace {

constexpr LPCWSTR colourPopupClassName = u"LumoraColourPopup";
// "More...": the text of the button that opens the colour dialog.
constexpr UINT colourPopupMoreTextId = 24490;

CColourPopup::ColourDialogRunner g_colourDialogRunner = CColourPopup::runColourDialog;

bool registerColourPopupClass()
{
    // The static runs the registration once and keeps its result, because registering the same
    // class name a second time would fail.
    static const bool registered = [] {
        WNDCLASSEXW windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = colourPopupClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

POINT colourPopupPoint(LPARAM lParam)
{
    // The casts to SHORT keep the sign. With the mouse captured, points left of or above the popup
    // arrive as negative coordinates: a low word of 0xFFFB is -5, not 65531.
    return POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
}

void colourPopupFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

CColourPopup::ColourDialogRunner CColourPopup::setColourDialogRunner(ColourDialogRunner runner)
{
    ColourDialogRunner previous = g_colourDialogRunner;
    // All popups share this one runner, and `choose` reads it at the moment it needs the dialog,
    // so a change also reaches a popup that is already open.
    g_colourDialogRunner = runner ? runner : runColourDialog;
    return previous;
}

BOOL CColourPopup::runColourDialog(CWnd* owner, COLORREF initial, COLORREF& chosen)
{
    CSColourDialog dialog(initial, CC_FULLOPEN | CC_ANYCOLOR, owner);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // `chosen` is written on OK alone; after a cancelled dialog the caller still has the value it
    // put there.
    chosen = dialog.GetColor();
    return TRUE;
}

CColourPopup::CColourPopup(CColourPicker* owner, COLORREF colour, BOOL selectCurrent)
    : m_owner(owner), m_initialColour(colour), m_colour(colour), m_selectCurrent(selectCurrent ? 1 : 0)
{
    // Entries keep the table's order, so an index from FindStandardColour also names the right
    // entry and grid cell. The table must not outgrow MaxColours, as nothing here checks it.
    for (const StandardColour& standard : StandardColours()) {
        Entry& entry = m_entries[static_cast<size_t>(m_colourCount++)];
        entry.colour = standard.colour;
        entry.name.LoadString(standard.nameId);
    }
    m_margin = GetSystemMetrics(SM_CXEDGE);
    // `drawCell` insets the swatch by margin + 1 on both sides, so this minimum leaves at least 5
    // pixels of colour. With a margin of 2 the minimum is 11 and the box stays 18; with a margin
    // of 6 it becomes 19.
    m_boxSize = std::max(m_boxSize, 2 * m_margin + 7);
    m_moreText.LoadString(colourPopupMoreTextId);
}

CColourPopup* CColourPopup::open(CColourPicker* owner, COLORREF colour, BOOL selectCurrent)
{
    if (!owner || !owner->m_hWnd || !registerColourPopupClass())
        return nullptr;
    auto* popup = new CColourPopup(owner, colour, selectCurrent);
    // A failed `create` leaves no subclassed window whose destruction would free the object, so it
    // is deleted here. After success the popup owns itself and the returned pointer is valid just
    // until it ends.
    if (!popup->create()) {
        delete popup;
        return nullptr;
    }
    return popup;
}

BOOL CColourPopup::create()
{
    // The popup writes in its picker's font.
    m_font = reinterpret_cast<HFONT>(m_owner->SendMessage(WM_GETFONT));
    if (!m_font)
        m_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SIZE text{0, 0};
    if (m_showMore) {
        // No popup window exists yet, so the text is measured on the screen's DC, with the popup's
        // font selected because the extent depends on it.
        HDC dc = GetDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, m_font);
        GetTextExtentPoint32W(dc, m_moreText.GetString(), m_moreText.GetLength(), &text);
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
    }
    // The layout must exist before the window is subclassed: `OnWndMsg` and `paint` use `m_layout`
    // without a null check.
    m_layout = std::make_unique<ColourPopupLayout>(m_colourCount, m_columns, m_boxSize, m_margin,
                                                   m_showMore ? &text : nullptr);
    m_rows = m_layout->rows();
    m_moreRect = m_layout->moreRect();
    RECT picker;
    m_owner->GetWindowRect(&picker);
    const RECT screen{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
    const POINT place = m_layout->placeBelow(picker, screen);
    const SIZE size = m_layout->size();
    m_windowRect = RECT{place.x, place.y, place.x + size.cx, place.y + size.cy};
    // Owned by no window: the dialog's keyboard handling never takes its keys.
    HWND window = CreateWindowExW(0, colourPopupClassName, u"", WS_POPUP | WS_VISIBLE, place.x, place.y, size.cx,
                                  size.cy, nullptr, nullptr, nullptr, nullptr);
    if (!window || !SubclassWindow(window)) {
        if (window)
            ::DestroyWindow(window);
        return FALSE;
    }
    // A colour outside the table gives index -1, for which `cellOf` returns none, so no cell is
    // drawn as chosen.
    if (m_selectCurrent)
        m_chosen = m_layout->cellOf(FindStandardColour(m_initialColour));
    // The popup takes the keys and the mouse while it is open.
    ::SetFocus(m_hWnd);
    // Capture brings in the button release even when it happens outside the window, which is how
    // `onButtonUp` can cancel.
    SetCapture(m_hWnd);
    return TRUE;
}

void CColourPopup::invalidateCell(ColourCell cell)
{
    if (!m_hWnd || !m_layout)
        return;
    const RECT rect = m_layout->cellRect(cell);
    if (!IsRectEmpty(&rect))
        InvalidateRect(m_hWnd, &rect, FALSE);
}

void CColourPopup::changeHot(ColourCell cell)
{
    if (cell == m_hot)
        return;
    // The old cell is invalidated before `m_hot` changes and the new one after, so both the lost
    // and the gained edge are redrawn.
    invalidateCell(m_hot);
    m_hot = cell;
    invalidateCell(m_hot);
    const int index = m_layout ? m_layout->indexOf(cell) : -1;
    // The "More..." button has no index, so `m_colour` keeps the last cell's colour while the
    // picker is sent the initial one. That is why `choose` does not use `m_colour` for the button.
    if (index >= 0)
        m_colour = m_entries[static_cast<size_t>(index)].colour;
    if (m_owner && m_owner->m_hWnd)
        m_owner->SendMessage(WM_COLOUR_SELCHANGE, index >= 0 ? m_colour : m_initialColour);
}

void CColourPopup::choose()
{
    COLORREF colour = m_colour;
    if (m_hot.isMore()) {
        colour = m_initialColour;
        COLORREF chosen = m_initialColour;
        // The capture is let go before the dialog runs, otherwise mouse input would keep going to
        // the popup instead of the dialog.
        ReleaseCapture();
        if (g_colourDialogRunner && g_colourDialogRunner(m_owner, m_initialColour, chosen))
            colour = chosen;
    }
    // Cancelling the dialog still ends with WM_COLOUR_SELENDOK, carrying the initial colour.
    end(WM_COLOUR_SELENDOK, colour);
}

void CColourPopup::cancel()
{
    end(WM_COLOUR_SELENDCANCEL, m_initialColour);
}

void CColourPopup::end(UINT message, COLORREF colour)
{
    // Releasing the capture and destroying the window send messages of their own; the flag keeps a
    // nested call from ending the popup twice.
    if (m_ending)
        return;
    m_ending = true;
    // The owner is copied to a local because DestroyWindow leads to `PostNcDestroy`, which deletes
    // this object. The lines after it use locals and parameters alone.
    CColourPicker* owner = m_owner;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    DestroyWindow();
    if (owner && owner->m_hWnd) {
        ::SetFocus(owner->m_hWnd);
        owner->SendMessage(message, colour);
    }
}

INT_PTR CColourPopup::OnToolHitTest(POINT point, TOOLINFOW* info)
{
    const int index = m_layout ? m_layout->indexOf(m_layout->hitTest(point)) : -1;
    if (index < 0 || !info)
        return -1;
    info->hwnd = m_hWnd;
    info->uId = static_cast<UINT_PTR>(index);
    // The tool id is the colour's index. The callback text makes the tip ask for its string
    // through TTN_NEEDTEXTW, which `OnWndMsg` answers from that id.
    info->rect = m_layout->cellRect(m_layout->cellOf(index));
    info->lpszText = LPSTR_TEXTCALLBACKW;
    return index;
}

BOOL CColourPopup::PreTranslateMessage(MSG* msg)
{
    // The tip is created on the first message that passes through here; if creation fails, the
    // next message tries again.
    if (!m_toolTip.m_hWnd && m_hWnd && m_toolTip.Create(this))
        m_toolTip.SetFont(CFont::FromHandle(m_font), FALSE);
    if (m_toolTip.m_hWnd)
        m_toolTip.relayEvent(this, msg);
    return CWnd::PreTranslateMessage(msg);
}

void CColourPopup::PostNcDestroy()
{
    // This requires a heap object, which the private constructor ensures by leaving `open` as the
    // maker.
    delete this;
}

void CColourPopup::onKey(WPARAM key)
{
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
        changeHot(m_layout->step(m_hot, static_cast<int>(key)));
        return;
    case VK_RETURN:
        choose();
        return;
    case VK_ESCAPE:
        cancel();
        return;
    default:
        return;
    }
}

void CColourPopup::onButtonUp(POINT point)
{
    // The flag starts at 1, so the first release after opening is swallowed. When a button press
    // opened the popup, its release would otherwise end it at once.
    if (m_ignoreNextButtonUp) {
        m_ignoreNextButtonUp = 0;
        return;
    }
    RECT client;
    GetClientRect(&client);
    if (PtInRect(&client, point))
        choose();
    else
        cancel();
}

void CColourPopup::drawCell(HDC dc, ColourCell cell)
{
    const int index = m_layout->indexOf(cell);
    RECT rect = m_layout->cellRect(cell);
    if (index < 0 || IsRectEmpty(&rect))
        return;
    const bool hot = cell == m_hot;
    const bool chosen = cell == m_chosen;
    // A cell can be both chosen and hot: it then gets the plain face colour but keeps the sunken
    // edge, since the chosen test comes first below.
    colourPopupFill(dc, rect, GetSysColor(chosen && !hot ? COLOR_3DHIGHLIGHT : COLOR_3DFACE));
    if (chosen)
        DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT);
    else if (hot)
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT);
    InflateRect(&rect, -(m_margin + 1), -(m_margin + 1));
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HBRUSH brush = CreateSolidBrush(m_entries[static_cast<size_t>(index)].colour);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    HGDIOBJ previousBrush = SelectObject(dc, brush);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    // The old brush and pen go back into the DC first, because a GDI object should not be deleted
    // while it is selected.
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void CColourPopup::drawMore(HDC dc)
{
    if (!m_showMore)
        return;
    RECT rect = m_moreRect;
    colourPopupFill(dc, rect, GetSysColor(COLOR_3DFACE));
    if (m_hot.isMore())
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT);
    HGDIOBJ previous = SelectObject(dc, m_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, m_moreText.GetString(), m_moreText.GetLength(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, previous);
    // The separator: a shadow line over a highlight line below the button.
    RECT line{m_moreRect.left, m_moreRect.bottom + m_margin, m_moreRect.right, m_moreRect.bottom + m_margin + 1};
    colourPopupFill(dc, line, GetSysColor(COLOR_3DSHADOW));
    OffsetRect(&line, 0, 1);
    colourPopupFill(dc, line, GetSysColor(COLOR_3DHIGHLIGHT));
}

void CColourPopup::paint()
{
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(m_hWnd, &paintStruct);
    if (!dc)
        return;
    RECT client;
    GetClientRect(&client);
    // WM_ERASEBKGND reports the background as erased without drawing it, so the whole client area
    // has to be filled here, before the button and cells go over it.
    colourPopupFill(dc, client, GetSysColor(COLOR_3DFACE));
    drawMore(dc);
    for (int i = 0; i < m_colourCount; ++i)
        drawCell(dc, m_layout->cellOf(i));
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    EndPaint(m_hWnd, &paintStruct);
}

BOOL CColourPopup::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    case WM_PAINT:
        paint();
        return TRUE;
    case WM_ERASEBKGND:
        *result = 1;
        return TRUE;
    case WM_MOUSEMOVE: {
        const ColourCell cell = m_layout->hitTest(colourPopupPoint(lParam));
        // Points outside the cells and the button are ignored, so the last hot cell stays hot when
        // the mouse leaves the grid.
        if (!cell.isNone())
            changeHot(cell);
        return TRUE;
    }
    case WM_KEYDOWN:
        // This call and `onButtonUp` may delete the object, so the cases return at once; `*result`
        // was already set before the switch.
        onKey(wParam);
        return TRUE;
    case WM_LBUTTONUP:
        onButtonUp(colourPopupPoint(lParam));
        return TRUE;
    case WM_LBUTTONDOWN:
        return TRUE;
    case WM_GETDLGCODE:
        *result = DLGC_WANTALLKEYS;
        return TRUE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // The id is range-checked before it indexes `m_entries`; other notifications go on to the
        // base class.
        const auto index = header ? static_cast<int>(header->idFrom) : -1;
        if (!header || header->code != TTN_NEEDTEXTW || index < 0 || index >= m_colourCount)
            return CWnd::OnWndMsg(message, wParam, lParam, result);
        // The names live as long as the popup, longer than the tip that shows one.
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText =
            const_cast<LPWSTR>(m_entries[static_cast<size_t>(index)].name.GetString());
        return TRUE;
    }
    case WM_DESTROY:
        if (m_toolTip.m_hWnd)
            m_toolTip.DestroyWindow();
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}
