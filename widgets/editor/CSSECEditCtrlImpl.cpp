/*
 * Ties a text model and a controller to one child window. Window messages arrive in `OnWndMsg`,
 * which paints, scrolls and answers accessibility queries itself and offers the remaining messages
 * to the controller before the base class. Changes in the text come back through the model's
 * listener, which refreshes the scroll bars and asks for a repaint. Painting, scrolling and
 * measuring share the first visible line, the horizontal offset and the font metrics; `scrollTo`
 * is where the two scroll values change and `refreshFont` where the metrics do. `create` has to
 * succeed before the painting and scrolling code may run, since that code uses the model
 * unchecked.
 */
#include "widgets/editor/CSSECEditCtrlImpl.h"

#include "foundation/drawing/GdiHelpers.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/controls/ControlMessages.h"
#include "platform/mfc/windows/CFrameWnd.h"
#include "platform/user/Accessibility.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSSECEditCtrlImpl, CWnd)

namespace {

constexpr LPCWSTR editWindowClass = u"LumoraCodeEditor";
// The margin left of the text where bookmarks show.
constexpr int editWindowMargin = 14;
// Lines scrolled for one full wheel step of 120.
constexpr int editWindowWheelLines = 3;
constexpr DWORD editWindowAccessibleState = 0x100006;
// Fixed, so the font's pixel size does not follow the resolution of the device context.
constexpr int editWindowPixelsPerInch = 96;

// Only the default handling: the editor's own begins once `create` has subclassed the window, so
// messages sent during `CreateWindowExW` end here.
LRESULT editWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// The right and bottom edges of `rect` are not painted, as `FillRect` leaves them out, so
// neighbouring rectangles can share an edge value.
void editWindowFill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

CSSECEditCtrlImpl::CSSECEditCtrlImpl() = default;

CSSECEditCtrlImpl::~CSSECEditCtrlImpl()
{
    // The window goes first, while the controller, the model and the font still exist, because
    // destroying it sends messages that can still reach `OnWndMsg`.
    if (m_hWnd)
        DestroyWindow();
    if (m_font)
        DeleteObject(m_font);
}

BOOL CSSECEditCtrlImpl::create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // One object serves one window at a time; a second call leaves the existing one as it is.
    if (m_hWnd)
        return FALSE;
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = editWindowProcedure;
    windowClass.lpszClassName = editWindowClass;
    // The result is not looked at: for a second editor the name is already registered, and the
    // creation below uses that class.
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, editWindowClass, u"", style | WS_CHILD, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    if (!window)
        return FALSE;
    // A model left from an earlier call is kept with its text, while the controller is made anew
    // each time. Both must exist before `SubclassWindow`, because from then on messages reach
    // `paint` and `scrolled`, which use them without a check.
    if (!m_model)
        m_model = std::make_unique<CSSECEdit>();
    m_controller = std::make_unique<CSSECEditController>(this);
    // The listener holds a bare `this`; that works because this object owns the model, so the
    // model does not outlive it.
    m_model->setChangeListener([this](int) { modelChanged(); });
    // On failure the window is not attached to this object, so it is destroyed by its handle and
    // not through the member function.
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    // The font comes first: the scroll ranges are computed from the line height and character
    // width it sets.
    refreshFont();
    updateScrollBars();
    return TRUE;
}

// Without a language, or where the language gives no face or a size of 0, the defaults here apply.
// Needs the window, whose device context measures the font. It neither updates the scroll bars nor
// repaints; that is left to the caller.
void CSSECEditCtrlImpl::refreshFont()
{
    const CSSECEditLangConfig* config = m_model ? m_model->languageConfig() : nullptr;
    const CString face = config && config->fontFace().GetLength() ? config->fontFace() : CString(u"Liberation Mono");
    const int points = config && config->fontSize() ? config->fontSize() : 10;
    if (m_font)
        DeleteObject(m_font);
    // Points become pixels at 96 per inch, with 36 added to round to the nearest; the minus sign
    // asks for the character height without internal leading. 10 points give -(960 + 36) / 72 =
    // -13, and 11 points give -(1056 + 36) / 72 = -15.
    m_font = CreateFontW(-(points * editWindowPixelsPerInch + 36) / 72, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                         DEFAULT_CHARSET, 0, 0, 0, 0, face);
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ previous = SelectObject(dc, m_font);
    TEXTMETRICW metrics{};
    // If the query fails, the earlier metrics stay. Both values are at least 1, since the line
    // height is a divisor and the width sets the tab stops.
    if (GetTextMetricsW(dc, &metrics)) {
        m_lineHeight = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
        m_averageWidth = std::max<int>(metrics.tmAveCharWidth, 1);
    }
    // The old font goes back in before the release, so that `m_font` is selected nowhere when it
    // is deleted later.
    SelectObject(dc, previous);
    ReleaseDC(m_hWnd, dc);
}

// Negative once the text is scrolled further than the margin: an offset of 30 gives 14 - 30 = -16.
int CSSECEditCtrlImpl::textOrigin() const
{
    return editWindowMargin - m_horizontal;
}

// Counts whole lines only, and at least one even in a tiny window. A client height of 100 with
// 16-pixel lines gives 6; the 4 pixels left over show part of a seventh line, which `paint` draws
// as well.
int CSSECEditCtrlImpl::visibleLineCount() const
{
    RECT client{};
    GetClientRect(&client);
    return std::max<int>((client.bottom - client.top) / std::max(m_lineHeight, 1), 1);
}

// Measures with the same font and tab stops that `paint` draws with, so the selection, the marks
// and horizontal scrolling agree with the glyphs. A column past the end of the line gives the full
// width of the line.
int CSSECEditCtrlImpl::textWidth(int line, int columns) const
{
    if (columns <= 0 || !m_model)
        return 0;
    const std::u16string& text = m_model->lineText(line);
    columns = std::min(columns, static_cast<int>(text.size()));
    HDC dc = GetDC(m_hWnd);
    HGDIOBJ previous = SelectObject(dc, m_font);
    const int32_t tabStop = m_model->tabSize() * m_averageWidth;
    const SIZE size = measureUniscribeStringWithTabs(dc, text.c_str(), columns, 1, &tabStop);
    SelectObject(dc, previous);
    ReleaseDC(m_hWnd, dc);
    return size.cx;
}

// A negative `horizontal` leaves the horizontal offset alone. The line is limited so that the last
// page stays full: 100 lines with 20 visible allow 0 to 80. The horizontal offset has no upper
// limit here, so callers must bring a sensible one.
void CSSECEditCtrlImpl::scrollTo(int firstLine, int horizontal)
{
    const int last = std::max(m_model->lineCount() - visibleLineCount(), 0);
    firstLine = std::clamp(firstLine, 0, last);
    if (horizontal >= 0)
        m_horizontal = horizontal;
    // Only a purely vertical request that moves nothing ends here; with a horizontal value given,
    // the bars are refreshed and the window repainted.
    if (firstLine == m_firstLine && horizontal < 0)
        return;
    m_firstLine = firstLine;
    updateScrollBars();
    Invalidate(FALSE);
}

void CSSECEditCtrlImpl::ensureVisible(SECEditPos position)
{
    if (!m_hWnd)
        return;
    int first = m_firstLine;
    if (position.line < first)
        first = position.line;
    else if (position.line >= first + visibleLineCount())
        first = position.line - visibleLineCount() + 1;
    RECT client{};
    GetClientRect(&client);
    // Horizontally, a position out of view is brought a quarter of the width inside the edge it
    // left by, so that typing on does not scroll at every character. With a width of 400 and no
    // offset, x = 500 gives 500 - 400 + 100 = 200, which puts the position 300 pixels in.
    const int x = textWidth(position.line, position.column);
    const int width = client.right - client.left - editWindowMargin;
    int horizontal = m_horizontal;
    if (x < horizontal)
        horizontal = std::max(x - width / 4, 0);
    else if (x > horizontal + width - m_averageWidth)
        horizontal = x - width + width / 4;
    scrollTo(first, horizontal);
}

// Has to run after anything that alters the line count, the window size, the font metrics or the
// scroll position, as the bars hold copies of these. A bar whose style the window lacks is left
// alone.
void CSSECEditCtrlImpl::updateScrollBars()
{
    if (!m_hWnd || !m_model)
        return;
    const int lines = m_model->lineCount();
    if (GetStyle() & WS_VSCROLL) {
        // The range ends at the highest first line that `scrollTo` accepts, so 100 lines with 20
        // visible give 0 to 80.
        const bool needed = lines > visibleLineCount();
        ShowScrollBar(m_hWnd, SB_VERT, needed ? TRUE : FALSE);
        SetScrollRange(m_hWnd, SB_VERT, 0, needed ? lines - visibleLineCount() : 0, FALSE);
        SetScrollPos(m_hWnd, SB_VERT, m_firstLine, FALSE);
    }
    if (GetStyle() & WS_HSCROLL) {
        // The widest line in character cells, which the bar's range need not follow to the pixel.
        int widest = 0;
        // Goes through the whole text on each call, and so on each change, resize and effective
        // scroll of a window with `WS_HSCROLL`.
        for (int line = 0; line < lines; ++line)
            widest = std::max(widest, m_model->displayWidth(m_model->lineText(line)));
        RECT client{};
        GetClientRect(&client);
        const int room = client.right - client.left - editWindowMargin;
        // One cell more than the widest line leaves room for the caret behind its last character.
        // With 99 cells of 8 pixels the extent is 800, and a room of 500 gives the range 0 to 300.
        const int extent = (widest + 1) * m_averageWidth;
        const bool needed = extent > room;
        ShowScrollBar(m_hWnd, SB_HORZ, needed ? TRUE : FALSE);
        SetScrollRange(m_hWnd, SB_HORZ, 0, needed ? extent - room : 0, FALSE);
        SetScrollPos(m_hWnd, SB_HORZ, m_horizontal, FALSE);
    }
}

void CSSECEditCtrlImpl::scrolled(int bar, int request)
{
    if (bar == SB_HORZ) {
        RECT client{};
        GetClientRect(&client);
        const int page = std::max<int>((client.right - client.left) / 2, m_averageWidth);
        int minimum = 0;
        int maximum = 0;
        GetScrollRange(m_hWnd, SB_HORZ, &minimum, &maximum);
        // Indexed by the request itself, so the order must stay that of the codes 0 to 3: line
        // left, line right, page left, page right.
        const int steps[] = {-m_averageWidth, m_averageWidth, -page, page};
        int horizontal = m_horizontal;
        if (request >= static_cast<int>(SB_LINELEFT) && request <= static_cast<int>(SB_PAGERIGHT))
            horizontal += steps[request];
        else if (static_cast<WPARAM>(request) == SB_LEFT)
            horizontal = 0;
        else if (static_cast<WPARAM>(request) == SB_RIGHT)
            horizontal = maximum;
        else
            return;
        // The limit is applied here because `scrollTo` does not bound the horizontal offset from
        // above.
        scrollTo(m_firstLine, std::clamp(horizontal, 0, std::max(maximum, 0)));
        return;
    }
    // A page is one line short of the window, so one line of the previous view stays visible: 20
    // visible lines move by 19.
    const int page = std::max(visibleLineCount() - 1, 1);
    int first = m_firstLine;
    // The horizontal names serve for the vertical bar too, as the codes have the same values:
    // `SB_LINELEFT` equals `SB_LINEUP`, and `SB_RIGHT` equals `SB_BOTTOM`. Requests not listed,
    // such as dragging the thumb, change nothing.
    switch (static_cast<WPARAM>(request)) {
    case SB_LINELEFT:
        --first;
        break;
    case SB_LINERIGHT:
        ++first;
        break;
    case SB_PAGELEFT:
        first -= page;
        break;
    case SB_PAGERIGHT:
        first += page;
        break;
    case SB_LEFT:
        first = 0;
        break;
    case SB_RIGHT:
        // Past the last line on purpose; `scrollTo` brings it back to the last full page.
        first = m_model->lineCount();
        break;
    default:
        return;
    }
    scrollTo(first, -1);
}

void CSSECEditCtrlImpl::modelChanged()
{
    // The model can report a change while no window is attached, since the listener is set before
    // the window is subclassed.
    if (!m_hWnd)
        return;
    updateScrollBars();
    Invalidate(FALSE);
}

// Draws back to front, each step covering the ones before: background, margin, then for each line
// its bookmark, marks, selection and text, and at the end the caret and the vertical bar.
void CSSECEditCtrlImpl::paint()
{
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(m_hWnd, &paintInfo);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(&client);
    const CSSECEditLangConfig* config = m_model->languageConfig();
    // A class the language does not have, or no language at all, falls back to the system's window
    // colours.
    auto classColours = [config](int index, COLORREF& text, COLORREF& back) {
        const CSEditColorRecord* record = config ? config->colorClass(index) : nullptr;
        text = record ? record->textColour : GetSysColor(COLOR_WINDOWTEXT);
        back = record ? record->backColour : GetSysColor(COLOR_WINDOW);
    };
    COLORREF textColour = 0;
    COLORREF backColour = 0;
    classColours(config ? config->colorClassIndex(u"Text") : -1, textColour, backColour);
    COLORREF selectedText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    COLORREF selectedBack = GetSysColor(COLOR_HIGHLIGHT);
    if (config && config->colorClassIndex(u"Text Selection") >= 0)
        classColours(config->colorClassIndex(u"Text Selection"), selectedText, selectedBack);
    // The whole client area is filled, because `WM_ERASEBKGND` is answered without erasing
    // anything.
    editWindowFill(dc, client, backColour);
    editWindowFill(dc, RECT{0, 0, editWindowMargin - 2, client.bottom}, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ previousFont = SelectObject(dc, m_font);
    // Keeps the text from painting over the marks and the selection behind it.
    SetBkMode(dc, TRANSPARENT);
    const int32_t tabStop = m_model->tabSize() * m_averageWidth;
    SECEditPos from;
    SECEditPos to;
    m_controller->selection(&from, &to);
    std::vector<CSEditColourRun> runs;
    // One line more than fits whole, for the part of a line at the bottom edge.
    const int last = std::min(m_firstLine + visibleLineCount() + 1, m_model->lineCount());
    for (int line = m_firstLine; line < last; ++line) {
        const int top = (line - m_firstLine) * m_lineHeight;
        const std::u16string& text = m_model->lineText(line);
        if (m_model->hasBookmark(line))
            editWindowFill(dc, RECT{3, top + m_lineHeight / 4, editWindowMargin - 5, top + m_lineHeight * 3 / 4},
                           GetSysColor(COLOR_HIGHLIGHT));
        // The marks, then the selection, behind the text.
        for (const auto& [at, length] : m_controller->marks())
            if (at.line == line)
                editWindowFill(dc,
                               RECT{textOrigin() + textWidth(line, at.column), top,
                                    textOrigin() + textWidth(line, at.column + length), top + m_lineHeight},
                               GetSysColor(COLOR_INFOBK));
        if (from != to && line >= from.line && line <= to.line) {
            const int start = line == from.line ? textWidth(line, from.column) : 0;
            const int end = line == to.line ? textWidth(line, to.column) : textWidth(line, static_cast<int>(text.size())) +
                                                                                m_averageWidth;
            editWindowFill(dc, RECT{textOrigin() + start, top, textOrigin() + end, top + m_lineHeight}, selectedBack);
        }
        m_model->colourLine(line, runs);
        for (const CSEditColourRun& run : runs) {
            COLORREF runText = 0;
            COLORREF runBack = 0;
            classColours(run.colorClass, runText, runBack);
            // Only a run lying wholly inside the selection takes the selected text colour. With
            // columns 3 to 8 selected, a run over 4 to 7 does, while one over 6 to 10 keeps its
            // class colour.
            const bool selected = from != to && SECEditPos{line, run.column} >= from &&
                                  SECEditPos{line, run.column + run.length} <= to;
            SetTextColor(dc, selected ? selectedText : runText);
            (void)drawUniscribeStringWithTabs(dc, textOrigin() + textWidth(line, run.column), top,
                                              text.c_str() + run.column, run.length, 1, &tabStop, 0);
        }
    }
    const bool focused = GetFocus() == m_hWnd;
    // The caret is drawn here as a line one pixel wide, so showing, hiding or moving it takes a
    // repaint.
    if (focused && m_controller->caretShown()) {
        const POINT caret = m_controller->pointFromPosition(m_controller->shownCaret());
        editWindowFill(dc, RECT{caret.x, caret.y, caret.x + 1, caret.y + m_lineHeight}, textColour);
    }
    if (IsScrollBarShown(m_hWnd, SB_VERT)) {
        int minimum = 0;
        int maximum = 0;
        GetScrollRange(m_hWnd, SB_VERT, &minimum, &maximum);
        const int width = GetSystemMetrics(SM_CXVSCROLL);
        const RECT track{client.right - width, 0, client.right, client.bottom};
        editWindowFill(dc, track, GetSysColor(COLOR_SCROLLBAR));
        const int span = std::max(maximum - minimum + visibleLineCount(), 1);
        const int height = client.bottom - client.top;
        const int thumbTop = height * (m_firstLine - minimum) / span;
        const int thumbHeight = std::max(height * visibleLineCount() / span, 8);
        editWindowFill(dc, RECT{track.left + 1, thumbTop, track.right - 1, thumbTop + thumbHeight},
                       GetSysColor(COLOR_BTNFACE));
    }
    SelectObject(dc, previousFont);
    EndPaint(m_hWnd, &paintInfo);
}

BOOL CSSECEditCtrlImpl::PreTranslateMessage(MSG* msg)
{
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->PreTranslateMessage(msg))
        return TRUE;
    return CWnd::PreTranslateMessage(msg);
}

BOOL CSSECEditCtrlImpl::OnCmdMsg(UINT id, int code)
{
    // Code 0 is the command itself; other codes, and commands the controller does not take, follow
    // the usual route.
    if (code == 0 && m_controller && m_controller->command(id))
        return TRUE;
    return CWnd::OnCmdMsg(id, code);
}

// Returning TRUE ends the handling with `*result` as the answer; a case that breaks out goes on to
// the base class.
BOOL CSSECEditCtrlImpl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_PAINT:
        paint();
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND:
        *result = 1;
        return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        scrolled(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(static_cast<DWORD>(wParam)));
        *result = 0;
        return TRUE;
    case WM_MOUSEWHEEL: {
        // The step is signed, so the high word must be read as 16 bits with a sign: 0xFF88 is
        // -120, one step towards the user.
        const auto delta = static_cast<int16_t>(HIWORD(static_cast<DWORD>(wParam)));
        // The division comes first and drops fractions: a delta of -120 moves three lines down,
        // 240 six lines up, and 60 nothing.
        scrollTo(m_firstLine - delta / 120 * editWindowWheelLines, -1);
        *result = 0;
        return TRUE;
    }
    case WM_SIZE:
        updateScrollBars();
        break;
    case WM_GETOBJECT:
        // Here `wParam` carries the address of a structure to fill in; other object queries go to
        // the base class.
        if (lParam == OBJID_QUERYPROPERTIES && wParam) {
            // The name only: the text may hold what is not on the screen.
            auto* properties = reinterpret_cast<AccessibleProperties*>(wParam);
            properties->role = ROLE_SYSTEM_CLIENT;
            properties->state = editWindowAccessibleState;
            properties->name = m_accessibleName.str();
            // Emptied and not just skipped, so that nothing already in the caller's structure
            // passes for the editor's text.
            properties->value.clear();
            *result = 1;
            return TRUE;
        }
        break;
    default:
        if (m_controller && m_controller->onMessage(message, wParam, lParam, result))
            return TRUE;
        break;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
