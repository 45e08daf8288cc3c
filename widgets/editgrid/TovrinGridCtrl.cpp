/*
 * Shows a table of cells in one window: it paints headers and rows, turns keys and clicks into a
 * current cell, and asks its parent by WM_NOTIFY to open an editor. It changes no text itself;
 * contents come in through calls such as setCell. Painting, hit testing and cell rectangles share
 * m_topRow, getRowHeight and m_columnWidths, so a change to the layout in one must reach the
 * others. The per-column vectors hold m_columnCount entries, and insertRow and setRowCells give
 * each row that length, which is why cells are indexed after a plain range test.
 */
#include "widgets/editgrid/TovrinGridCtrl.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/editgrid/GridColumnSizing.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(TovrinGridCtrl, CWnd)

namespace {

constexpr LPCWSTR gridClassName = u"LumoraEditGrid";
constexpr int gridKeyF2 = 0x71;
// The margin added to every measured text.
constexpr const char16_t* gridMarginText = u"-----";
// A press this close to a header divider is on the divider.
constexpr int32_t gridDividerSlop = 3;

void gridRegisterClass()
{
    WNDCLASSEXW gridClass;
    gridClass.lpszClassName = gridClassName;
    RegisterClassExW(&gridClass);
}

// Measures with whatever font is selected into dc, so callers select the window's font first. An
// empty text and a failed measurement both give 0.
int32_t gridTextWidth(HDC dc, const CString& text)
{
    SIZE size{};
    if (text.IsEmpty() || !GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size))
        return 0;
    return size.cx;
}

// The text cut to fit `width` with "..." at its end.
CString gridEllipsis(HDC dc, const CString& text, int32_t width)
{
    if (gridTextWidth(dc, text) <= width)
        return text;
    // Characters are dropped from the end until the rest plus the dots fits. When even the dots
    // alone are too wide, a bare "..." is returned, so the result can exceed width.
    std::u16string line(text.GetString());
    while (!line.empty() && gridTextWidth(dc, CString(line + u"...")) > width)
        line.pop_back();
    return CString(line + u"...");
}

} // namespace

// Each column starts editable, in the window colour and with width 0; insertColumns or automatic
// sizing gives it a width.
TovrinGridCtrl::TovrinGridCtrl(uint16_t columnCount)
    : m_columnCount(columnCount), m_columnColours(columnCount, GetSysColor(COLOR_WINDOW)),
      m_columnEditable(columnCount, 1), m_columnWidths(columnCount, 0), m_headers(columnCount)
{
}

TovrinGridCtrl::~TovrinGridCtrl()
{
    // Destroyed here, while the object is still a TovrinGridCtrl, so messages sent during the
    // destruction reach this class's OnWndMsg.
    if (m_hWnd && IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

COLORREF TovrinGridCtrl::gridBackgroundColour()
{
    // Flipping bits of the system colour makes the shade follow the theme: a button face of
    // 0xF0F0F0 gives 0xE4C5CD.
    return GetSysColor(COLOR_BTNFACE) ^ 0x14353D;
}

BOOL TovrinGridCtrl::attach(CWnd* parent, UINT controlId)
{
    if (!parent || !parent->m_hWnd || m_hWnd)
        return FALSE;
    const HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(controlId));
    if (!control)
        return FALSE;
    RECT rect{};
    ::GetWindowRect(control, &rect);
    // GetWindowRect gives screen coordinates, while a child window is created in its parent's
    // client coordinates; the two points are the rectangle's corners.
    MapWindowPoints(nullptr, parent->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // Rectangle, font and predecessor are read before the control is destroyed, since its handle
    // is unusable afterwards.
    const auto font = static_cast<WPARAM>(::SendMessageW(control, WM_GETFONT, 0, 0));
    // The grid takes the control's place in the tab order too.
    const HWND before = ::GetWindow(control, GW_HWNDPREV);
    ::DestroyWindow(control);
    gridRegisterClass();
    const HWND grid = CreateWindowExW(0, gridClassName, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER,
        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent->m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), nullptr, nullptr);
    if (!grid || !SubclassWindow(grid))
        return FALSE;
    ::SendMessageW(grid, WM_SETFONT, font, 0);
    ::SetWindowPos(grid, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

void TovrinGridCtrl::setColumnEditable(const uint16_t* flags)
{
    // A null pointer keeps the present flags; otherwise the array must hold m_columnCount entries.
    if (flags)
        m_columnEditable.assign(flags, flags + m_columnCount);
}

void TovrinGridCtrl::setColumnColours(const COLORREF* colours)
{
    if (colours)
        m_columnColours.assign(colours, colours + m_columnCount);
}

void TovrinGridCtrl::insertColumns(const CString* headers)
{
    if (!headers)
        return;
    m_headers.assign(headers, headers + m_columnCount);
    RECT rect{};
    if (m_hWnd)
        ::GetWindowRect(m_hWnd, &rect);
    m_columnWidths = SplitGridColumnWidths(rect.right - rect.left, m_columnCount);
}

bool TovrinGridCtrl::isColumnEditable(int32_t column) const
{
    // The range test comes first and guards the index, so callers may pass any column number, -1
    // included.
    return inColumns(column) && m_columnEditable[static_cast<size_t>(column)] != 0;
}

int32_t TovrinGridCtrl::getColumnWidth(int32_t column) const
{
    return inColumns(column) ? m_columnWidths[static_cast<size_t>(column)] : 0;
}

int32_t TovrinGridCtrl::insertRow(int32_t position)
{
    // Positions outside the rows are clamped: with 3 rows, -1 inserts at 0 and 10 appends at 3.
    const int32_t index = std::clamp(position, 0, getRowCount());
    RowCells cells(static_cast<size_t>(m_columnCount));
    m_rows.insert(m_rows.begin() + index, std::move(cells));
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
    return index;
}

int32_t TovrinGridCtrl::addRow(int32_t position, const std::vector<CString>& texts)
{
    const int32_t row = insertRow(position);
    if (m_columnCount == 0 || static_cast<int32_t>(texts.size()) < m_columnCount)
        return -1;
    for (int32_t column = 0; column < m_columnCount; ++column) {
        if (!setCellText(row, column, texts[static_cast<size_t>(column)]))
            return -1;
    }
    return row;
}

TovrinGridCtrl::RowCells* TovrinGridCtrl::getRowCells(int32_t row)
{
    // The pointer leads into m_rows and holds only until rows are next inserted or cleared.
    return inRows(row) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

bool TovrinGridCtrl::setRowCells(int32_t row, RowCells cells)
{
    if (!inRows(row))
        return false;
    // A short row is filled up with null cells and a long one loses its surplus, so the stored row
    // has one slot per column.
    cells.resize(static_cast<size_t>(m_columnCount));
    m_rows[static_cast<size_t>(row)] = std::move(cells);
    return true;
}

bool TovrinGridCtrl::setCell(int32_t row, int32_t column, std::unique_ptr<DrawItemInfo> cell)
{
    if (!inRows(row) || !inColumns(column))
        return false;
    // The grid owns its cells: the old one is destroyed here, which ends pointers that getCell
    // gave out for this position.
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(cell);
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

DrawItemInfo* TovrinGridCtrl::getCell(int32_t row, int32_t column) const
{
    if (!inRows(row) || !inColumns(column))
        return nullptr;
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)].get();
}

bool TovrinGridCtrl::setCellText(int32_t row, int32_t column, const CString& text)
{
    // Replaces the whole cell object, so a cell that had an image loses it.
    return setCell(row, column, std::make_unique<DefaultStringDrawItemInfo>(text));
}

CString TovrinGridCtrl::getCellText(int32_t row, int32_t column) const
{
    const DrawItemInfo* cell = getCell(row, column);
    return cell ? cell->getText() : CString();
}

void TovrinGridCtrl::deleteAllRows()
{
    m_rows.clear();
    // m_currentRow keeps its value, which is why the editing keys test inRows before they use it.
    m_topRow = 0;
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

void TovrinGridCtrl::setCurrentCell(int32_t row, int32_t column)
{
    if (!inRows(row))
        return;
    m_currentRow = row;
    // A column that is not editable moves only the row; the previous column stays current.
    if (isColumnEditable(column))
        m_currentColumn = column;
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

void TovrinGridCtrl::activateCurrentRow()
{
    if (!m_hWnd)
        return;
    ::SetFocus(m_hWnd);
    InvalidateRect(m_hWnd, nullptr, TRUE);
    GridNotification notification;
    notification.row = m_currentRow;
    notification.column = 0;
    notifyParent(notification, GridNotification::ItemActivate);
}

int32_t TovrinGridCtrl::getRowHeight() const
{
    // A height given to setRowHeight wins; 0 means that the font is measured at each call.
    if (m_rowHeight != 0)
        return m_rowHeight;
    TEXTMETRICW metrics{};
    HDC dc = m_hWnd ? GetDC(m_hWnd) : nullptr;
    if (dc) {
        // A fresh window DC has the system font selected, so the window's own font is selected for
        // measuring and the previous one put back before the release.
        const auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        GetTextMetricsW(dc, &metrics);
        if (previous)
            SelectObject(dc, previous);
        ReleaseDC(m_hWnd, dc);
    }
    // Without a window or DC tmHeight stays 0 and the minimum of 16 applies; a font 13 high gives
    // 17.
    return std::max<int32_t>(metrics.tmHeight + 4, 16);
}

void TovrinGridCtrl::setRowHeight(int32_t height)
{
    m_rowHeight = height;
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

int32_t TovrinGridCtrl::columnLeft(int32_t column) const
{
    int32_t left = 0;
    for (int32_t c = 0; c < column && c < m_columnCount; ++c)
        left += m_columnWidths[static_cast<size_t>(c)];
    return left;
}

bool TovrinGridCtrl::getCellRect(int32_t row, int32_t column, RECT& rect)
{
    if (!inColumns(column) || !inRows(row) || !m_hWnd)
        return false;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int32_t height = getRowHeight();
    // The header takes one row height and only whole rows count: with height 20 and a client 130
    // high, (130 - 20) / 20 gives 5.
    const int32_t visibleRows = std::max<int32_t>(1, (client.bottom - height) / height);
    // The row into view.
    if (row < m_topRow)
        m_topRow = row;
    else if (row >= m_topRow + visibleRows)
        m_topRow = row - visibleRows + 1;
    rect.left = columnLeft(column);
    rect.right = rect.left + getColumnWidth(column);
    // Relies on the scrolling above: row 7 with 5 visible rows and m_topRow 0 moves m_topRow to 3,
    // so the cell's top is 5 heights down, on the last whole row.
    rect.top = height * (1 + row - m_topRow);
    rect.bottom = rect.top + height;
    rect.right = std::min<LONG>(rect.right, client.right);
    rect.bottom = std::min<LONG>(rect.bottom, client.bottom);
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    // Repainted because m_topRow may have moved; asking for a rectangle can therefore scroll the
    // grid.
    InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

int32_t TovrinGridCtrl::textWidth(const CString& text) const
{
    if (!m_hWnd)
        return 0;
    HDC dc = GetDC(m_hWnd);
    if (!dc)
        return 0;
    const auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    const int32_t width = gridTextWidth(dc, text);
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(m_hWnd, dc);
    return width;
}

void TovrinGridCtrl::autoSizeColumns(int32_t first, int32_t last)
{
    if (!inColumns(first) || !inColumns(last) || first > last)
        return;
    // Five dashes measured in the grid's font, so the margin grows with the font.
    const int32_t margin = textWidth(gridMarginText);
    int imageWidth = 0;
    int imageHeight = 0;
    if (m_imageList)
        ImageList_GetIconSize(m_imageList, &imageWidth, &imageHeight);
    std::vector<int32_t> widths;
    for (int32_t column = first; column <= last; ++column) {
        // The header sets the starting width, so a column without cells still shows its title.
        int32_t width = textWidth(m_headers[static_cast<size_t>(column)]) + margin;
        for (const RowCells& cells : m_rows) {
            const DrawItemInfo* cell = cells[static_cast<size_t>(column)].get();
            if (!cell)
                continue;
            int32_t candidate = textWidth(cell->getText()) + margin;
            // An index of -1 is measured as the first image: it keeps its room.
            if (cell->hasImage() && m_imageList)
                candidate += imageWidth + margin;
            width = std::max(width, candidate);
        }
        widths.push_back(width);
    }
    RECT client{};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    // Only a range covering every column is fitted to the window; sizing one of several columns
    // keeps its natural width even where the total then overflows.
    FitGridColumnWidths(widths, client.right, m_columnCount, first == 0 && last == m_columnCount - 1);
    for (int32_t column = first; column <= last; ++column)
        m_columnWidths[static_cast<size_t>(column)] = widths[static_cast<size_t>(column - first)];
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

void TovrinGridCtrl::sizeChanged()
{
    // m_inResize stops re-entry in case the sizing leads to another WM_SIZE.
    if (m_inResize || !m_hWnd)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Columns depend on the width alone, so a change of height returns here and leaves the present
    // widths as they are.
    if (client.right == m_lastWidth)
        return;
    m_inResize = true;
    m_lastWidth = client.right;
    if (m_columnCount > 0)
        autoSizeAllColumns();
    m_inResize = false;
}

void TovrinGridCtrl::notifyParent(GridNotification& notification, UINT code)
{
    const HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    if (!parent)
        return;
    notification.header.hwndFrom = m_hWnd;
    notification.header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    notification.header.code = code;
    ::SendMessageW(parent, WM_NOTIFY, notification.header.idFrom, reinterpret_cast<LPARAM>(&notification));
}

void TovrinGridCtrl::sendBeginEdit(int32_t parameter, const CString& text)
{
    // The cell is taken from m_currentRow and m_currentColumn, so callers must move the current
    // cell first.
    GridNotification notification;
    notification.row = m_currentRow;
    notification.column = m_currentColumn;
    notification.text = text;
    notification.parameter = parameter;
    notifyParent(notification, GridNotification::BeginEdit);
}

void TovrinGridCtrl::stepColumn(int32_t step)
{
    // Columns that are not editable are stepped over: from column 0 with step 1, and 1 and 2 not
    // editable, the search lands on 3.
    int32_t column = m_currentColumn + step;
    while (inColumns(column) && !isColumnEditable(column))
        column += step;
    // isColumnEditable is false outside the range, so running off either end leaves the current
    // cell as it was.
    if (!isColumnEditable(column) || column == m_currentColumn)
        return;
    m_currentColumn = column;
    activateCurrentRow();
}

void TovrinGridCtrl::keyDown(int key)
{
    switch (key) {
    case VK_UP:
        if (m_currentRow >= 1) {
            setCurrentCell(m_currentRow - 1, m_currentColumn);
            activateCurrentRow();
        }
        break;
    case VK_DOWN:
        if (m_currentRow + 1 < getRowCount()) {
            setCurrentCell(m_currentRow + 1, m_currentColumn);
            activateCurrentRow();
        }
        break;
    case VK_LEFT:
        stepColumn(-1);
        break;
    case VK_RIGHT:
        stepColumn(1);
        break;
    case VK_BACK:
        // Backspace starts an edit from an empty text as a key; its
        // character is passed over.
        typed(u'\b');
        break;
    case gridKeyF2:
        if (inRows(m_currentRow) && isColumnEditable(m_currentColumn))
            sendBeginEdit(GridNotification::FromCellText, getCellText(m_currentRow, m_currentColumn));
        break;
    default:
        break;
    }
}

void TovrinGridCtrl::typed(char16_t character)
{
    if (!inRows(m_currentRow) || !isColumnEditable(m_currentColumn))
        return;
    // A control character (Backspace among them) starts from an empty text.
    const bool printable = character >= 0x20 && character != 0x7F;
    sendBeginEdit(GridNotification::FromTypedCharacter, printable ? CString(character, 1) : CString());
}

int32_t TovrinGridCtrl::dividerAt(int32_t x) const
{
    int32_t right = 0;
    for (int32_t column = 0; column < m_columnCount; ++column) {
        // The running sum is each column's right edge: widths 50 and 40 put dividers at 50 and 90,
        // so x from 47 to 53 gives column 0 and 88 gives column 1.
        right += m_columnWidths[static_cast<size_t>(column)];
        if (x >= right - gridDividerSlop && x <= right + gridDividerSlop)
            return column;
    }
    return -1;
}

void TovrinGridCtrl::pressed(POINT point)
{
    const int32_t height = getRowHeight();
    // Presses on the header line end here, which also keeps the division below from rounding a
    // small negative value up to the first row.
    if (point.y < height)
        return;
    // With height 20 and m_topRow 3, a press at y 65 gives 3 + 45 / 20 = 5.
    const int32_t row = m_topRow + (point.y - height) / height;
    int32_t column = -1;
    for (int32_t c = 0, left = 0; c < m_columnCount; ++c) {
        const int32_t right = left + m_columnWidths[static_cast<size_t>(c)];
        if (point.x >= left && point.x < right)
            column = c;
        left = right;
    }
    // Below the last row, outside every column, or on a column that is not
    // editable: the press is ignored and nothing changes.
    if (!inRows(row) || !isColumnEditable(column))
        return;
    // The current cell moves first, because both notifications take their position from it.
    setCurrentCell(row, column);
    activateCurrentRow();
    // Comes last because activateCurrentRow takes the focus, which makes an editor still open
    // report its result; the cell's text is read only after the parent has handled that.
    sendBeginEdit(GridNotification::FromCellText, getCellText(row, column));
}

void TovrinGridCtrl::drawCell(HDC dc, const RECT& cellRect, const DrawItemInfo* cell, COLORREF colour, bool frame,
    bool focus)
{
    RECT rect = cellRect;
    HBRUSH fill = CreateSolidBrush(colour);
    FillRect(dc, &rect, fill);
    DeleteObject(fill);
    // Two spaces in the selected font, used as the gap on both sides of the text and before the
    // image.
    const int32_t inset = 2 * gridTextWidth(dc, u" ");
    RECT text = rect;
    if (cell && cell->hasImage() && m_imageList) {
        int imageWidth = 0;
        int imageHeight = 0;
        ImageList_GetIconSize(m_imageList, &imageWidth, &imageHeight);
        if (cell->getImageIndex() != -1)
            ImageList_Draw(m_imageList, cell->getImageIndex(), dc, rect.left + inset,
                rect.top + (rect.bottom - rect.top - imageHeight) / 2, 0x0001);
        // The text gets a second inset below: with an inset of 6 and an image 16 wide it begins 28
        // from the cell's left edge.
        text.left += imageWidth + inset;
    }
    const CString shown = cell ? cell->getText() : CString();
    if (!shown.IsEmpty()) {
        text.left += inset;
        text.right -= inset;
        const CString fitted = gridEllipsis(dc, shown, text.right - text.left);
        // DT_NOPREFIX keeps an ampersand in a cell literal instead of underlining the character
        // after it.
        DrawTextW(dc, fitted.GetString(), fitted.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    rect.left += 1;
    rect.bottom -= 1;
    // The current cell of a focused grid arrives with both flags set, and the focus rectangle then
    // replaces the frame.
    if (focus) {
        DrawFocusRect(dc, &rect);
    } else if (frame) {
        HBRUSH frameBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &rect, frameBrush);
        DeleteObject(frameBrush);
    }
}

void TovrinGridCtrl::paint()
{
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(m_hWnd, &paintStruct);
    if (!dc)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    // Transparent mode keeps DrawTextW from painting a background box over the cell's own colour.
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(dc, &client, background);
    DeleteObject(background);
    const int32_t height = getRowHeight();
    // The header line.
    for (int32_t column = 0, left = 0; column < m_columnCount; ++column) {
        RECT header{left, 0, left + getColumnWidth(column), height};
        DefaultStringDrawItemInfo title(m_headers[static_cast<size_t>(column)]);
        drawCell(dc, header, &title, GetSysColor(COLOR_BTNFACE), true, false);
        left = header.right;
    }
    const bool focused = ::GetFocus() == m_hWnd;
    // Ends at the first row that would start below the client area, so a row only partly visible
    // is still drawn.
    for (int32_t row = m_topRow, top = height; row < getRowCount() && top < client.bottom; ++row, top += height) {
        for (int32_t column = 0, left = 0; column < m_columnCount; ++column) {
            RECT cell{left, top, left + getColumnWidth(column), top + height};
            const COLORREF colour =
                isColumnEditable(column) ? m_columnColours[static_cast<size_t>(column)] : gridBackgroundColour();
            const bool current = row == m_currentRow && column == m_currentColumn;
            // Column 0 keeps to its own rectangle, the others to the row.
            const int32_t saved = SaveDC(dc);
            IntersectClipRect(dc, cell.left, cell.top, column == 0 ? cell.right : client.right, cell.bottom);
            drawCell(dc, cell, getCell(row, column), colour, current, current && focused);
            // IntersectClipRect can only narrow the clip region, so the saved state must come back
            // before the next cell is drawn.
            RestoreDC(dc, saved);
            left = cell.right;
        }
    }
    SetBkMode(dc, previousMode);
    if (previousFont)
        SelectObject(dc, previousFont);
    EndPaint(m_hWnd, &paintStruct);
}

BOOL TovrinGridCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT:
        paint();
        *result = 0;
        return TRUE;
    case WM_GETDLGCODE:
        // The arrows, F2 and typed characters are the grid's, not the
        // dialog's; Tab is the dialog's, so that it leaves the grid.
        *result = wParam == VK_TAB ? DLGC_WANTARROWS | DLGC_WANTCHARS
                                   : DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
        return TRUE;
    case WM_KEYDOWN:
        keyDown(static_cast<int>(wParam));
        *result = 0;
        return TRUE;
    case WM_CHAR:
        // Backspace began its edit as a key already; Enter, Tab and Escape
        // did their work as keys and start no edit.
        if (wParam >= 0x20 && wParam != 0x7F)
            typed(static_cast<char16_t>(wParam));
        *result = 0;
        return TRUE;
    case WM_LBUTTONDOWN:
        // The coordinates are signed 16-bit halves of lParam; without the int16_t casts, -1 would
        // arrive as 65535.
        pressed(POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))});
        *result = 0;
        return TRUE;
    case WM_LBUTTONDBLCLK: {
        // A double click on a header divider sizes that column.
        const int32_t y = static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)));
        const int32_t column = y < getRowHeight() ? dividerAt(static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))))
                                                  : -1;
        // Over a body cell the second press counts as an ordinary one; over the header but off a
        // divider, pressed returns at its own header test.
        if (column >= 0)
            autoSizeColumn(column);
        else
            pressed(POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<LONG>(y)});
        *result = 0;
        return TRUE;
    }
    case WM_SIZE:
        // Not reported as handled, so the base class still gets the message afterwards.
        sizeChanged();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The current cell is drawn differently with and without the focus, so both changes need a
        // repaint.
        InvalidateRect(m_hWnd, nullptr, TRUE);
        break;
    default:
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
