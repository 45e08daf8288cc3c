/*
 * Draws a wizard page's title and subtitle in a child window that is painted entirely here. The
 * setters store their values and, once the window exists, apply them at once, so height, fonts and
 * texts may be given before or after create. create makes the window, attaches this object to it
 * and then builds both fonts, which needs the window's parent. OnWndMsg hands WM_PAINT to paint,
 * which fills the background, places the two text rectangles and passes them to the free functions
 * that wrap, shorten and align the text.
 */
#include "widgets/sheets/CDialogHeader.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WrappedText.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CDialogHeader, CWnd)

namespace {

// These match the values of m_alignment, which paint casts straight to this flag. Any value other
// than these two is drawn left-aligned.
constexpr UINT dialogHeaderCenter = 0x0001;
constexpr UINT dialogHeaderRight = 0x0002;
// LOGFONTW holds 32 characters for the face name, so 31 remain beside the terminating null.
constexpr int dialogHeaderFaceLimit = 31;
constexpr LPCWSTR dialogHeaderClass = u"LumoraDialogHeader";

// The header's window class: nothing of its own, the object handles every message.
void dialogHeaderRegisterClass()
{
    WNDCLASSEXW headerClass;
    headerClass.lpszClassName = dialogHeaderClass;
    RegisterClassExW(&headerClass);
}

// Measures with the font currently selected into the DC, so the caller must select the right one
// first. Empty text and a failed measurement both give 0, which callers then treat as text that
// fits.
int dialogHeaderWidth(HDC dc, std::u16string_view text)
{
    SIZE size;
    if (text.empty() || !GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &size))
        return 0;
    return size.cx;
}

// The line cut to fit `width` with "..." at its end.
std::u16string dialogHeaderEllipsis(HDC dc, std::u16string line, int width)
{
    if (dialogHeaderWidth(dc, line) <= width)
        return line;
    // The dots are measured together with the text, so the result fits as a whole. With letters 8
    // wide, dots 4 wide and a width of 60, "Report options" shrinks to "Report...", as 6 * 8 + 12
    // = 60. If even the dots are too wide, the line ends up empty and the bare dots are returned.
    while (!line.empty() && dialogHeaderWidth(dc, line + u"...") > width)
        line.pop_back();
    return line + u"...";
}

// The text broken into lines no wider than the rectangle, as many as its
// height holds; the last one shown ends in "..." when text was left over.
// Each line is aligned left, centred or right.
void dialogHeaderDrawText(HDC dc, const CString& text, const RECT& rect, UINT alignment)
{
    TEXTMETRICW metrics;
    if (text.IsEmpty() || !GetTextMetricsW(dc, &metrics))
        return;
    // The lower bound of 1 keeps the division below from dividing by zero.
    int lineHeight = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    int width = rect.right - rect.left;
    // Only whole lines count, but at least one is drawn even in a rectangle that is too low: a
    // height of 40 with lines of 16 gives room for 2.
    size_t room = static_cast<size_t>(std::max(1, static_cast<int>((rect.bottom - rect.top) / lineHeight)));
    const std::u16string_view whole(text.GetString(), static_cast<size_t>(text.GetLength()));
    std::vector<WrappedLine> wrapped = WrapTextLines(dc, whole, width);
    if (wrapped.size() > room) {
        // The last line that shows takes the rest, to be cut with "...".
        wrapped.resize(room);
        // Giving it the whole rest makes it too wide in most cases, which is what triggers the
        // dots later. With 50 characters and a last line starting at 20, its length becomes 30.
        wrapped.back().length = whole.size() - wrapped.back().start;
    }
    std::vector<std::u16string> lines = WrappedLineTexts(whole, wrapped);
    // The last line may now span line breaks of the original text. TextOutW does not break lines,
    // so they are turned into spaces.
    for (char16_t& unit : lines.back())
        if (unit == u'\r' || unit == u'\n')
            unit = u' ';
    int y = rect.top;
    for (std::u16string& line : lines) {
        line = dialogHeaderEllipsis(dc, line, width);
        int lineWidth = dialogHeaderWidth(dc, line);
        int x = alignment == dialogHeaderCenter ? rect.left + (width - lineWidth) / 2
            : alignment == dialogHeaderRight    ? rect.right - lineWidth
                                                : rect.left;
        TextOutW(dc, x, y, line.c_str(), static_cast<int32_t>(line.size()));
        y += lineHeight;
    }
}

} // namespace

CDialogHeader::CDialogHeader()
    : m_iconWidth(GetSystemMetrics(SM_CXICON))
    , m_iconHeight(GetSystemMetrics(SM_CYICON))
    , m_edgeWidth(GetSystemMetrics(SM_CXEDGE))
    , m_edgeHeight(GetSystemMetrics(SM_CYEDGE))
    , m_backgroundColour(GetSysColor(COLOR_WINDOW))
{
}

CDialogHeader::~CDialogHeader()
{
    // Windows destroys child windows with their parent, so the handle is checked before it is
    // used.
    if (m_hWnd && IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

void CDialogHeader::create(CWnd* sheet)
{
    // A header that already has a window is left as it is, so a second call does nothing.
    if (!sheet || !sheet->m_hWnd || m_hWnd)
        return;
    dialogHeaderRegisterClass();
    RECT sheetRect;
    ::GetWindowRect(sheet->m_hWnd, &sheetRect);
    // The width comes from the sheet's outer rectangle and so includes its frame; the part beyond
    // the client area is clipped by the parent.
    HWND window = CreateWindowExW(0, dialogHeaderClass, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                                  sheetRect.right - sheetRect.left, m_headerHeight, sheet->m_hWnd, nullptr,
                                  nullptr, nullptr);
    if (!window || !SubclassWindow(window))
        return;
    // This must follow SubclassWindow, because makeFonts finds the sheet through m_hWnd.
    makeFonts();
    repaint();
}

// Starts from the parent's font so that attributes such as the character set carry over, then
// replaces face, height and weight. If the parent reports no font, the zeroed structure serves as
// the base.
void CDialogHeader::makeFonts()
{
    LOGFONTW logFont{};
    if (HWND parent = ::GetParent(m_hWnd))
        if (auto font = reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)))
            GetObjectW(font, sizeof logFont, &logFont);
    std::u16string face(m_faceName.GetString());
    face.resize(std::min<size_t>(face.size(), dialogHeaderFaceLimit));
    // Clearing the whole array first removes the tail of a longer parent face name and leaves the
    // copied name terminated.
    std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), u'\0');
    std::copy(face.begin(), face.end(), logFont.lfFaceName);
    // The old font must be released before the same CFont object can take a new handle.
    m_subtitleFont.DeleteObject();
    // The height is passed on unscaled, so its sign matters to GDI: positive means cell height,
    // negative means character height.
    logFont.lfHeight = m_subtitleFontHeight;
    logFont.lfWeight = 400;
    m_subtitleFont.CreateFontIndirect(&logFont);
    m_titleFont.DeleteObject();
    logFont.lfHeight = m_titleFontHeight;
    logFont.lfWeight = 700;
    m_titleFont.CreateFontIndirect(&logFont);
}

void CDialogHeader::setHeight(int height)
{
    m_headerHeight = height;
    if (m_hWnd) {
        RECT rect;
        ::GetWindowRect(m_hWnd, &rect);
        // SWP_NOMOVE makes the two zero coordinates irrelevant, so only the height changes.
        SetWindowPos(m_hWnd, nullptr, 0, 0, rect.right - rect.left, height, SWP_NOMOVE | SWP_NOZORDER);
        repaint();
    }
}

void CDialogHeader::setFont(LPCWSTR faceName, int titleHeight, int subtitleHeight)
{
    m_faceName = CString(faceName);
    m_titleFontHeight = titleHeight;
    m_subtitleFontHeight = subtitleHeight;
    if (m_hWnd) {
        makeFonts();
        repaint();
    }
}

void CDialogHeader::setTexts(HICON icon, LPCWSTR title, LPCWSTR subtitle)
{
    m_icon = icon;
    m_title = CString(title);
    m_subtitle = CString(subtitle);
    repaint();
}

// RDW_UPDATENOW paints before the call returns, so a change shows at once. Without a window there
// is nothing to do, which lets the setters run before create.
void CDialogHeader::repaint()
{
    if (m_hWnd)
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CDialogHeader::paint()
{
    PAINTSTRUCT paintStruct;
    HDC dc = BeginPaint(m_hWnd, &paintStruct);
    if (dc) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        RECT face = client;
        face.bottom -= m_edgeWidth;
        HBRUSH brush = CreateSolidBrush(m_backgroundColour);
        FillRect(dc, &face, brush);
        DeleteObject(brush);
        if (m_backgroundBitmap) {
            HDC source = CreateCompatibleDC(dc);
            // The previous bitmap is kept so that it can be put back before the memory DC is
            // deleted, which releases m_backgroundBitmap from that DC.
            HGDIOBJ old = SelectObject(source, m_backgroundBitmap);
            BITMAP bitmap{};
            GetObjectW(m_backgroundBitmap, sizeof bitmap, &bitmap);
            StretchBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, bitmap.bmWidth, bitmap.bmHeight, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
        int oldMode = SetBkMode(dc, TRANSPARENT);
        // The layer draws no icons; the icon's room is kept all the same.
        COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // Without a title font the current font is selected again, so oldFont is still valid for
        // the restore at the end.
        HGDIOBJ oldFont = SelectObject(dc, m_titleFont.GetSafeHandle() ? m_titleFont.GetSafeHandle()
                                                                      : GetCurrentObject(dc, OBJ_FONT));
        RECT title = client;
        int indent = 0;
        if (m_iconOnLeft && (m_icon || m_reserveIconSpace))
            indent = m_iconWidth + m_margin;
        // With a text margin of 10, the text starts at 10, or at 10 + 32 + 5 = 47 when room is
        // kept for a 32 pixel icon on the left.
        title.left = m_textLeftMargin + indent;
        title.top = 5;
        title.right = client.right - m_edgeHeight - m_margin;
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        // The rectangle is exactly one line high by the same formula the drawing uses, so a long
        // title is cut with dots instead of wrapping.
        title.bottom = title.top + metrics.tmHeight + metrics.tmExternalLeading;
        // Centred text gives up as much on the right as the left offset takes: with left at 10, a
        // right edge of 393 becomes 383.
        if (m_alignment == 1)
            title.right -= title.left - client.left;
        dialogHeaderDrawText(dc, m_title, title, static_cast<UINT>(m_alignment));
        if (m_subtitleFont.GetSafeHandle())
            SelectObject(dc, m_subtitleFont.GetSafeHandle());
        RECT subtitle = title;
        if (m_alignment == 0)
            subtitle.left += m_subtitleIndent;
        else if (m_alignment == 2)
            subtitle.right -= m_subtitleIndent;
        // The subtitle gets all the height that is left. In a client area 60 high with the title
        // ending at 21, 39 pixels remain, enough for two lines of 14.
        subtitle.top = title.bottom;
        subtitle.bottom = client.bottom;
        dialogHeaderDrawText(dc, m_subtitle, subtitle, static_cast<UINT>(m_alignment));
        SelectObject(dc, oldFont);
        SetTextColor(dc, oldColour);
        SetBkMode(dc, oldMode);
    }
    // EndPaint is called even when no DC was obtained, so each BeginPaint has its partner.
    EndPaint(m_hWnd, &paintStruct);
}

BOOL CDialogHeader::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Reporting the background as erased stops the default erase, which would flicker before paint
    // fills the area itself.
    if (message == WM_ERASEBKGND) {
        *result = TRUE;
        return TRUE;
    }
    if (message == WM_PAINT) {
        paint();
        *result = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
