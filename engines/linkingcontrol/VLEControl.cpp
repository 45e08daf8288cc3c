/*
 * Turns mouse, key and host requests into edits of one VLEDiagram and draws the result. Window
 * messages enter through OnWndMsg: a press starts a drag or selects a link, moves update the drag
 * and the release commits it, with m_drag carrying the state between them. Host calls edit the
 * same diagram and answer S_FALSE when there was nothing to do or a dialog was cancelled. Edits
 * that can affect the host's buttons end in changed(), which updates the buttons and asks for a
 * repaint. Positions and hit tests come from the diagram, so what is drawn and what can be clicked
 * agree.
 */
#include "engines/linkingcontrol/VLEControl.h"

#include "engines/linkingcontrol/VLEIndexLegendDlg.h"
#include "engines/linkingcontrol/VLEKeyMarks.h"
#include "engines/linkingcontrol/VLELinkOptionsDlg.h"
#include "engines/linkingcontrol/VLEOrderLinksDlg.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Dialogs.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(VLEControl, CWnd)

namespace {

// A COLORREF holds its bytes as 0x00BBGGRR, so blue comes first: 0x00D77800 is blue D7, green 78
// and red 00, a strong blue.
constexpr COLORREF LinkColour = 0x00000000;
constexpr COLORREF SelectedColour = 0x00D77800;
constexpr COLORREF TitleColour = 0x00F0E0D0;
constexpr COLORREF BoxColour = 0x00FFFFFF;

void registerControlClass()
{
    WNDCLASSEXW controlClass;
    // Without CS_DBLCLKS the window gets a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK, and
    // browse() would not be reached.
    controlClass.style = CS_DBLCLKS;
    controlClass.lpszClassName = VLEControl::ClassName;
    RegisterClassExW(&controlClass);
}

// Both halves go through a signed 16-bit type because a captured mouse can be left of or above the
// window. A low word of 0xFFFB must read as -5, not 65531.
POINT pointOf(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
        static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

void textIn(HDC dc, const std::u16string& text, const RECT& rect)
{
    // The inset keeps text off the box's border, and the same rectangle clips it, so a long name
    // is cut at the edge instead of running into the next box.
    RECT inner{rect.left + 4, rect.top + 1, rect.right - 3, rect.bottom};
    ExtTextOutW(dc, inner.left, inner.top, ETO_CLIPPED, &inner, text.c_str(), static_cast<UINT>(text.size()),
        nullptr);
}

} // namespace

VLEControl::~VLEControl()
{
    // The parent may have destroyed the window already, which IsWindow detects. The window goes
    // before the font because paint() selects m_font into its device context.
    if (m_hWnd && IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    if (m_font)
        DeleteObject(m_font);
}

bool VLEControl::create(HWND parent, int id, const RECT& rect)
{
    // One object drives one window, so a second create is refused while m_hWnd is set.
    if (!parent || m_hWnd)
        return false;
    registerControlClass();
    HWND window = CreateWindowExW(0, ClassName, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    // The window exists before this object is attached to it; only after SubclassWindow do its
    // messages reach OnWndMsg.
    return window && SubclassWindow(window);
}

HRESULT VLEControl::initialize(IVLEFieldBrowser* browser, IVLEDataInterface* data, IVLETovrinOptions* folder,
    IVLEEnabler* enabler, IVLEHelp* help, int16_t displayChoice)
{
    (void)displayChoice;
    m_browser = ComPtr<IVLEFieldBrowser>(browser);
    m_data = ComPtr<IVLEDataInterface>(data);
    m_folder = ComPtr<IVLETovrinOptions>(folder);
    m_enabler = ComPtr<IVLEEnabler>(enabler);
    m_help = ComPtr<IVLEHelp>(help);
    // A newly given enabler is told at once, so its buttons match the diagram before the first
    // edit. With a null enabler this does nothing.
    tellEnabler();
    return S_OK;
}

HRESULT VLEControl::addTable(VLETable table)
{
    // The sort has to come before the diagram takes the table, because links name fields by their
    // position in it. Names compare by code unit, so "Zip" comes before "area"; equal names keep
    // their given order.
    if (m_sortFields)
        std::stable_sort(table.fields.begin(), table.fields.end(),
            [](const VLEField& one, const VLEField& other) { return one.name < other.name; });
    (void)m_diagram.addTable(std::move(table));
    changed();
    return S_OK;
}

HRESULT VLEControl::addLink(const VLELink& link)
{
    if (!m_diagram.addLink(link))
        return E_INVALIDARG;
    changed();
    return S_OK;
}

HRESULT VLEControl::getLink(LONG index, VLELink& link) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_diagram.links().size())
        return E_INVALIDARG;
    link = m_diagram.links()[static_cast<size_t>(index)];
    return S_OK;
}

HRESULT VLEControl::getLinkCount(LONG* count) const
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_diagram.links().size());
    return S_OK;
}

HRESULT VLEControl::getStoredValue(int16_t* value) const
{
    if (!value)
        return E_POINTER;
    *value = m_storedValue;
    return S_OK;
}

HRESULT VLEControl::setStoredValue(int16_t value)
{
    m_storedValue = value;
    return S_OK;
}

HRESULT VLEControl::setLayout(std::u16string_view text)
{
    if (!m_diagram.setLayout(text))
        return E_INVALIDARG;
    changed();
    return S_OK;
}

HRESULT VLEControl::getLayout(std::u16string& text) const
{
    text = m_diagram.layoutText();
    return S_OK;
}

HRESULT VLEControl::deleteLink()
{
    if (!m_diagram.deleteSelectedLink())
        return S_FALSE;
    changed();
    return S_OK;
}

HRESULT VLEControl::showLinkOptions()
{
    const int32_t selected = m_diagram.selectedLink();
    if (selected < 0)
        return S_FALSE;
    const VLELink& link = m_diagram.links()[static_cast<size_t>(selected)];
    // The dialog works on this separate object, and the diagram takes the new values only after
    // OK. Note the orders: the constructor takes the join type first, setLinkKind the comparison
    // first.
    VLELinkOptions options(link.joinType, link.comparison);
    VLELinkOptionsDlg dialog(options, m_diagram.linkText(selected), this);
    if (dialog.DoModal() != IDOK)
        return S_FALSE;
    (void)m_diagram.setLinkKind(selected, options.comparison(), options.joinType());
    changed();
    return S_OK;
}

HRESULT VLEControl::orderLinks()
{
    const auto count = static_cast<int32_t>(m_diagram.links().size());
    if (count < 2)
        return S_FALSE;
    std::vector<std::u16string> texts;
    for (int32_t index = 0; index < count; ++index)
        texts.push_back(m_diagram.linkText(index));
    // The texts go in by link index, so the order that comes back is a list of old indices, which
    // reorderLinks applies. A list that is not a full permutation is refused there and ends in
    // S_FALSE with nothing changed.
    VLEOrderLinks order(std::move(texts));
    VLEOrderLinksDlg dialog(order, this);
    if (dialog.DoModal() != IDOK || !m_diagram.reorderLinks(order.order()))
        return S_FALSE;
    changed();
    return S_OK;
}

HRESULT VLEControl::linkByKey(LONG* argument)
{
    if (!argument)
        return E_POINTER;
    // `pairs` counts the table pairs that a foreign key fits, including those linked before; the
    // return value counts only new links. A repeated call can therefore give pairs of 2 and no new
    // link, which is still a success but needs no redraw.
    int32_t pairs = 0;
    if (m_diagram.linkByKey(m_newComparison, m_newJoinType, pairs) > 0)
        changed();
    if (pairs > 0) {
        *argument = 0;
        return S_OK;
    }
    // A non-zero `argument` permits the fallback. linkByName leaves the value alone, so it is
    // still non-zero when the host reads it back.
    if (*argument)
        return linkByName(argument);
    (void)MessageBoxW(m_hWnd, u"No foreign key of these tables points at another of them, so they cannot be linked by key.",
        u"Visual Linking", MB_OK | MB_ICONASTERISK);
    return S_FALSE;
}

bool VLEControl::setTableKeys(int32_t index, const VLETable& keys)
{
    if (!m_diagram.setTableKeys(index, keys))
        return false;
    // A repaint is enough here: key marks and foreign keys change how fields look, but none of the
    // conditions in tellEnabler depends on them.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

HRESULT VLEControl::showIndexLegend()
{
    VLEIndexLegendDlg dialog(this);
    (void)dialog.DoModal();
    return S_OK;
}

HRESULT VLEControl::linkByName(LONG* argument)
{
    if (!argument)
        return E_POINTER;
    // Finding nothing to link still returns S_OK; only the redraw and the button update are
    // skipped.
    if (m_diagram.linkByName(m_newComparison, m_newJoinType) > 0)
        changed();
    return S_OK;
}

HRESULT VLEControl::clearLinks(LONG reserved)
{
    (void)reserved;
    m_diagram.clearLinks();
    changed();
    return S_OK;
}

HRESULT VLEControl::autoArrange()
{
    // Before the window exists the width passed on is 0, and the diagram still places the tables
    // because it puts at least one in each row.
    RECT client{0, 0, 0, 0};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    m_diagram.autoArrange(client.right - client.left);
    changed();
    return S_OK;
}

HRESULT VLEControl::setSortFields(int16_t sort)
{
    // Applies only to tables added from now on. Sorting the present ones would shift fields under
    // the links that refer to them by index.
    m_sortFields = sort;
    return S_OK;
}

HRESULT VLEControl::putFont(IFont* font)
{
    HFONT made = nullptr;
    std::u16string face;
    if (font) {
        BSTR name = nullptr;
        CY size{};
        // This normal weight stays in force when get_Weight fails, as its result is ignored.
        SHORT weight = 400;
        // The face and size are both required. The name may have been allocated before the size
        // failed, so this path frees it too; SysFreeString accepts null.
        if (FAILED(font->get_Name(&name)) || !name || !*name || FAILED(font->get_Size(&size))) {
            SysFreeString(name);
            return E_INVALIDARG;
        }
        face = name;
        SysFreeString(name);
        (void)font->get_Weight(&weight);
        // The size is in points as a currency value: ten thousandths of a point.
        const auto height = static_cast<int32_t>(-(size.int64 * static_cast<int64_t>(GetDpiForSystem())) / (72 * 10000));
        // A negative height asks for the size of the characters without the internal leading,
        // which is what point sizes measure. For 10 points at 96 DPI: 100000 * 96 / 720000 is
        // 13.3, cut to -13.
        made = CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face.c_str());
        if (!made)
            return E_OUTOFMEMORY;
    }
    // The old font is dropped only once the new one exists, so a failure above leaves the control
    // drawing as before. For a null `font`, `made` and `face` are empty, which returns paint() to
    // the parent's font.
    if (m_font)
        DeleteObject(m_font);
    m_font = made;
    m_fontFace = std::move(face);
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return S_OK;
}

HRESULT VLEControl::onShow()
{
    tellEnabler();
    return S_OK;
}

HRESULT VLEControl::afterShow()
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return S_OK;
}

void VLEControl::setNewLinkKind(int32_t comparison, int32_t joinType)
{
    // Read whenever the control makes a link, by dragging, by key or by name. Links already made
    // keep their own kind.
    m_newComparison = comparison;
    m_newJoinType = joinType;
}

void VLEControl::changed()
{
    // The buttons are updated even without a window, since the host may fill the diagram before
    // calling create.
    tellEnabler();
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void VLEControl::tellEnabler() const
{
    if (!m_enabler)
        return;
    // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be passed on as it is.
    const auto flag = [](bool on) { return on ? VARIANT_TRUE : VARIANT_FALSE; };
    const bool anyLink = !m_diagram.links().empty();
    (void)m_enabler->enableDeleteLink(flag(m_diagram.selectedLink() >= 0));
    (void)m_enabler->enableLinkOptions(flag(m_diagram.selectedLink() >= 0));
    (void)m_enabler->enableOrderLinks(flag(m_diagram.links().size() >= 2));
    (void)m_enabler->enableClearLinks(flag(anyLink));
    (void)m_enabler->enableAutoLink(flag(m_diagram.tables().size() >= 2));
}

void VLEControl::drawTable(HDC dc, int32_t table) const
{
    const VLETable& each = m_diagram.tables()[static_cast<size_t>(table)];
    const RECT box = m_diagram.boxRect(table);
    HBRUSH white = CreateSolidBrush(BoxColour);
    // Rectangle fills with the selected brush and outlines with the current pen. The brush must be
    // out of the device context again before DeleteObject can free it.
    HGDIOBJ oldBrush = SelectObject(dc, white);
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldBrush);
    DeleteObject(white);
    // The title starts one pixel inside the box so that its fill does not cover the border.
    // FillRect leaves out the right and bottom edges of a rectangle.
    RECT title{box.left + 1, box.top + 1, box.right - 1, box.top + VLEDiagram::TitleHeight};
    HBRUSH titleBrush = CreateSolidBrush(TitleColour);
    FillRect(dc, &title, titleBrush);
    DeleteObject(titleBrush);
    MoveToEx(dc, box.left, box.top + VLEDiagram::TitleHeight, nullptr);
    LineTo(dc, box.right, box.top + VLEDiagram::TitleHeight);
    textIn(dc, each.alias, title);
    for (size_t field = 0; field < each.fields.size(); ++field) {
        const RECT row = m_diagram.fieldRect(table, static_cast<int32_t>(field));
        textIn(dc, each.fields[field].name, row);
        if (each.fields[field].keyMark == VLENoKey)
            continue;
        // Centres the mark in the row: for a row from 20 to 40 and a mark of 8, top is (20 + 40 -
        // 8) / 2 = 26, leaving 6 above and below. It is drawn after the name and so covers the end
        // of a long one.
        const int top = (row.top + row.bottom - VLEKeyMarkSize) / 2;
        const RECT mark{row.right - VLEKeyMarkSize - 3, top, row.right - 3, top + VLEKeyMarkSize};
        HBRUSH markBrush = CreateSolidBrush(VLEKeyMarkColour(each.fields[field].keyMark));
        FillRect(dc, &mark, markBrush);
        DeleteObject(markBrush);
    }
}

void VLEControl::paint()
{
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(m_hWnd, &paintStruct);
    if (dc) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        // The whole client area is filled here because WM_ERASEBKGND is answered without erasing;
        // otherwise the old picture would stay behind moved boxes.
        HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(dc, &client, background);
        DeleteObject(background);
        HGDIOBJ oldFont = nullptr;
        // The font from putFont wins, then the one the parent reports. If neither exists, the
        // device context keeps its default font, and `oldFont` stays null so that nothing is
        // restored.
        if (m_font)
            oldFont = SelectObject(dc, m_font);
        else if (HWND parent = ::GetParent(m_hWnd))
            if (auto font = reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)))
                oldFont = SelectObject(dc, font);
        // Transparent text keeps the title's colour behind the letters instead of a solid text
        // background.
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        for (size_t index = 0; index < m_diagram.tables().size(); ++index)
            drawTable(dc, static_cast<int32_t>(index));
        // Links come after all tables, so their lines stay visible where they cross a box. The
        // selected one is thicker as well as coloured.
        for (size_t index = 0; index < m_diagram.links().size(); ++index) {
            const bool selected = static_cast<int32_t>(index) == m_diagram.selectedLink();
            HPEN pen = CreatePen(PS_SOLID, selected ? 3 : 1, selected ? SelectedColour : LinkColour);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            POINT from;
            POINT to;
            m_diagram.linkEnds(m_diagram.links()[index], from, to);
            MoveToEx(dc, from.x, from.y, nullptr);
            LineTo(dc, to.x, to.y);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
        // The pending link runs from the right edge of the pressed field, at mid-height, to the
        // last mouse position, whichever side the target turns out to be on.
        if (m_drag == Drag::Link) {
            HPEN pen = CreatePen(PS_DOT, 1, LinkColour);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            const RECT row = m_diagram.fieldRect(m_dragField.table, m_dragField.field);
            MoveToEx(dc, row.right, (row.top + row.bottom) / 2, nullptr);
            LineTo(dc, m_dragPoint.x, m_dragPoint.y);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
        SetBkMode(dc, oldMode);
        if (oldFont)
            SelectObject(dc, oldFont);
    }
    EndPaint(m_hWnd, &paintStruct);
}

void VLEControl::press(POINT point)
{
    ::SetFocus(m_hWnd);
    m_dragPoint = point;
    m_dragStart = point;
    const VLEFieldPlace field = m_diagram.fieldAt(point);
    const int32_t title = m_diagram.titleAt(point);
    // fieldAt and titleAt both judge by the topmost box under the point, so at most one of them
    // succeeds.
    if (field.table >= 0) {
        m_drag = Drag::Link;
        m_dragField = field;
    } else if (title >= 0) {
        m_drag = Drag::Move;
        m_dragTable = title;
    } else {
        // A point away from fields and titles selects the link there; linkAt gives -1 when there
        // is none, which clears the selection. No drag begins, so the mouse is not captured.
        m_diagram.selectLink(m_diagram.linkAt(point));
        changed();
        return;
    }
    ::SetCapture(m_hWnd);
}

void VLEControl::track(POINT point)
{
    // The box moves by the step since the previous message, which is why m_dragPoint must be
    // brought up to date at the end each time. With no drag running, only that point changes.
    if (m_drag == Drag::Move) {
        m_diagram.moveTable(m_dragTable, point.x - m_dragPoint.x, point.y - m_dragPoint.y);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    } else if (m_drag == Drag::Link) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    m_dragPoint = point;
}

void VLEControl::release(POINT point)
{
    // The release may come at a new position without a move message before it, so the last step is
    // applied while m_drag is still set.
    track(point);
    // The kind of drag is kept in a local while m_drag is cleared, so that the repaint no longer
    // draws the pending line.
    const Drag drag = std::exchange(m_drag, Drag::None);
    ::ReleaseCapture();
    if (drag == Drag::Link) {
        const VLEFieldPlace target = m_diagram.fieldAt(point);
        const VLELink link{m_dragField.table, m_dragField.field, target.table, target.field, m_newComparison,
            m_newJoinType};
        // The pressed field is the link's "from" end. addLink turns down a drop on the same table
        // or a pair already linked; an accepted link is appended, so the last index is the one to
        // select.
        if (target.table >= 0 && m_diagram.addLink(link))
            m_diagram.selectLink(static_cast<int32_t>(m_diagram.links().size()) - 1);
    }
    // Needed even when no link was made, to wipe the dotted line from the window.
    changed();
}

void VLEControl::browse(POINT point)
{
    const VLEFieldPlace place = m_diagram.fieldAt(point);
    // The diagram reports a place without a table as a negative index, so this check must come
    // before the lookups below.
    if (!m_browser || place.table < 0)
        return;
    const VLETable& table = m_diagram.tables()[static_cast<size_t>(place.table)];
    const std::u16string& name = table.fields[static_cast<size_t>(place.field)].name;
    BSTR alias = SysAllocStringLen(table.alias.c_str(), static_cast<UINT>(table.alias.size()));
    BSTR field = SysAllocStringLen(name.c_str(), static_cast<UINT>(name.size()));
    (void)m_browser->browseField(alias, field);
    // The strings are input arguments and remain the caller's to free, whatever the browser
    // returned.
    SysFreeString(alias);
    SysFreeString(field);
}

BOOL VLEControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    // Claims the erase as done, which avoids a flash of empty background before paint() fills the
    // window itself.
    case WM_ERASEBKGND:
        *result = TRUE;
        return TRUE;
    case WM_PAINT:
        paint();
        *result = 0;
        return TRUE;
    // Inside a dialog, arrow keys would otherwise move the focus to another control instead of
    // reaching this one.
    case WM_GETDLGCODE:
        *result = DLGC_WANTARROWS;
        return TRUE;
    case WM_LBUTTONDOWN:
        press(pointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        track(pointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_LBUTTONUP:
        // A release without a drag is normal: a click on a link starts none, and a double click
        // ends with a second button-up after WM_LBUTTONDBLCLK, which starts none either.
        if (m_drag != Drag::None)
            release(pointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_LBUTTONDBLCLK:
        browse(pointOf(lParam));
        *result = 0;
        return TRUE;
    case WM_KEYDOWN:
        // Only Delete is taken; the other keys go on to the base class below.
        if (wParam == static_cast<WPARAM>(VK_DELETE)) {
            (void)deleteLink();
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
