/*
 * Shows a small text window for whichever registered tool the pointer is over. The owner passes
 * mouse messages on with TTM_RELAYEVENT; relayEvent finds the tool, and showTip gets the text,
 * lays it out and places the window, leaving the lines in the state for WM_PAINT.
 * TTM_TRACKACTIVATE shows a tip at a stored point instead, and relayed messages are ignored while
 * that lasts. Getting a text may call back into the owner's window, so the state is looked up
 * again after it.
 */
#include "platform/controls/ToolTipControl.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlStates.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/WrappedText.h"
#include "platform/kernel/Module.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// One registered tool: the caller's description as given, with the text copied so that the
// caller's buffer need not live on.
struct ToolTipTool {
    TOOLINFOW info;
    // The tool's own text; unused for a text asked for when shown.
    std::u16string text;
};

// What one tip window remembers. shown is an index into tools, so removing a tool has to adjust
// it.
struct ToolTipState {
    std::vector<ToolTipTool> tools;
    // When false, mouse movement shows no tip; tracking does not look at it.
    bool active = true;
    int maxWidth = -1;
    // The tool whose tip shows; -1 for none.
    int shown = -1;
    // Set while TTM_TRACKACTIVATE holds a tip up; relayEvent then does nothing, so the mouse
    // neither hides nor replaces that tip.
    bool tracking = false;
    // In screen coordinates, unlike the points of relayed messages.
    POINT trackPoint;
    // Written by layOutTip and read by paintTip, so painting never asks for the text again.
    std::vector<std::u16string> lines;
};

ControlStates<ToolTipState>& toolTipStates()
{
    // Never deleted, so tip windows that go away late in the program's exit still find it.
    static auto* instance = new ControlStates<ToolTipState>;
    return *instance;
}

// A tip below the pointer, as far down as a pointer's height.
constexpr int toolTipBelowPointer = 20;
constexpr size_t toolTipResourceLength = 512;

// A tool is known by its window and id together; the rectangle, flags and text play no part, so a
// caller can fill in just these two to name a tool.
bool sameTool(const TOOLINFOW& a, const TOOLINFOW& b)
{
    return a.hwnd == b.hwnd && a.uId == b.uId;
}

// A null key matches nothing, which lets the message handlers pass lParam on unchecked.
int findTool(const ToolTipState& state, const TOOLINFOW* key)
{
    if (!key)
        return -1;
    for (size_t i = 0; i < state.tools.size(); ++i)
        if (sameTool(state.tools[i].info, *key))
            return static_cast<int>(i);
    return -1;
}

bool toolHolds(const TOOLINFOW& tool, HWND window, POINT point)
{
    // Such a tool is a whole window named by its id, so neither its rectangle nor the point
    // matters.
    if (tool.uFlags & TTF_IDISHWND)
        return reinterpret_cast<HWND>(tool.uId) == window;
    return tool.hwnd == window && PtInRect(&tool.rect, point);
}

// The tool under the point of the window's client area; -1 for none.
int toolAt(const ToolTipState& state, HWND window, POINT point)
{
    // Where rectangles overlap, the tool added first wins.
    for (size_t i = 0; i < state.tools.size(); ++i)
        if (toolHolds(state.tools[i].info, window, point))
            return static_cast<int>(i);
    return -1;
}

// The text of the tool, asking its window for it when the tool says so.
std::u16string toolText(HWND tip, const ToolTipTool& tool)
{
    if (tool.info.lpszText != LPSTR_TEXTCALLBACKW)
        return tool.text;
    NMTTDISPINFOW request;
    request.hdr.hwndFrom = tip;
    request.hdr.idFrom = tool.info.uId;
    request.hdr.code = TTN_NEEDTEXTW;
    request.uFlags = tool.info.uFlags;
    request.lParam = tool.info.lParam;
    // A tool that is itself a window may name no owner; the question then goes to that window's
    // parent.
    HWND asked = (tool.info.uFlags & TTF_IDISHWND) && !tool.info.hwnd ? GetParent(reinterpret_cast<HWND>(tool.info.uId))
                                                                      : tool.info.hwnd;
    SendMessageW(asked, WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
    // With a module given, a value that fits in 16 bits is a string resource's id and must not be
    // read as a pointer.
    if (request.hinst && reinterpret_cast<UINT_PTR>(request.lpszText) <= 0xFFFF) {
        WCHAR loaded[toolTipResourceLength];
        int length = LoadStringW(request.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(request.lpszText)),
                                 loaded, static_cast<int>(toolTipResourceLength));
        // A failed load gives an empty text, for which showTip shows no tip.
        return std::u16string(loaded, static_cast<size_t>(std::max(0, length)));
    }
    if (request.lpszText && request.lpszText != LPSTR_TEXTCALLBACKW)
        return std::u16string(request.lpszText);
    // The answer may fill the whole buffer without a terminator, so the last unit is forced to 0
    // before it is read as a string.
    request.szText[79] = 0;
    return std::u16string(request.szText);
}

int textWidth(HDC dc, std::u16string_view text)
{
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int32_t>(text.size()), &extent);
    return extent.cx;
}

// The lines of the text and the size of a tip that shows them.
SIZE layOutTip(HWND tip, const std::u16string& text, int maxWidth, std::vector<std::u16string>& lines)
{
    // Emptied first, so that without a context no lines of an earlier tip remain.
    lines.clear();
    HDC dc = CreateControlMeasuringContext(tip);
    if (!dc)
        return SIZE{0, 0};
    lines = WrappedLineTexts(text, WrapTextLines(dc, text, maxWidth));
    int widest = 0;
    // The tip is as wide as its widest line, not as the limit: lines of 80 and 55 pixels give 80
    // plus the extra width.
    for (const std::u16string& line : lines)
        widest = std::max(widest, textWidth(dc, line));
    DeleteDC(dc);
    return SIZE{widest + ToolTipExtraWidth, static_cast<LONG>(lines.size()) * ControlLineHeight + ToolTipExtraHeight};
}

// Also clears shown, which makes the next mouse move over the same tool show its tip again.
void hideTip(HWND tip, ToolTipState& state)
{
    state.shown = -1;
    if (IsWindowVisible(tip))
        ShowWindow(tip, SW_HIDE);
}

// Moves the window, asks for the text, then sizes and shows it. The move comes first so that a
// position chosen by the owner during the question is kept and not overwritten.
void showTip(HWND tip, int index, POINT screenPoint)
{
    ToolTipState& state = toolTipStates().of(tip);
    state.shown = index;
    // A copy, because the owner may add or delete tools while it answers, and that can move the
    // vector's elements.
    ToolTipTool tool = state.tools[static_cast<size_t>(index)];
    SetWindowPos(tip, HWND_TOP, screenPoint.x, screenPoint.y + toolTipBelowPointer, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The tool's window may move the tip while it answers.
    std::u16string text = toolText(tip, tool);
    ToolTipState& now = toolTipStates().of(tip);
    // The owner may have hidden the tip or brought up another one while it answered; an empty text
    // is no tip either.
    if (now.shown != index || text.empty()) {
        hideTip(tip, now);
        return;
    }
    SIZE size = layOutTip(tip, text, now.maxWidth, now.lines);
    RECT rect;
    // Reads back where the window stands now, including any move made by the owner.
    GetWindowRect(tip, &rect);
    // Pushes the tip back from the right and bottom edges: on a screen 800 wide, a tip of 120 at
    // 750 goes to 680. The lower bound of 0 below wins for a tip larger than the screen, so its
    // start stays visible.
    LONG x = std::min<LONG>(rect.left, GetSystemMetrics(SM_CXFULLSCREEN) - size.cx);
    LONG y = std::min<LONG>(rect.top, GetSystemMetrics(SM_CYFULLSCREEN) - size.cy);
    // Shown without being activated, so the window in use keeps the keyboard.
    SetWindowPos(tip, HWND_TOP, std::max<LONG>(0, x), std::max<LONG>(0, y), size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tip, nullptr, TRUE);
}

// Double clicks are listed because they arrive in place of the second button-down message; the
// WM_NC ones cover title bars and borders.
bool isButtonPress(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

// Follows the mouse from messages meant for other windows: a button press hides the tip, a move
// shows, keeps or hides it, and other messages are ignored.
void relayEvent(HWND tip, const MSG* msg)
{
    ToolTipState& state = toolTipStates().of(tip);
    if (!msg || state.tracking)
        return;
    if (isButtonPress(msg->message)) {
        hideTip(tip, state);
        return;
    }
    if (msg->message != WM_MOUSEMOVE)
        return;
    // Signed halves, as a captured mouse can report points left of or above the window.
    POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(msg->lParam))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD>(msg->lParam)))};
    int hit = toolAt(state, msg->hwnd, point);
    // Leaving all tools hides the tip, and so does a move while the control is not active.
    if (hit < 0 || !state.active) {
        hideTip(tip, state);
        return;
    }
    // Moving about within one tool leaves its tip where it is and does not ask for the text again.
    if (hit == state.shown)
        return;
    POINT screen = point;
    // The hit test above needed client coordinates, but the tip is placed on the screen.
    ClientToScreen(msg->hwnd, &screen);
    showTip(tip, hit, screen);
}

// Draws the lines that showTip left in the state, at the same line height that layOutTip used for
// the window's size.
void paintTip(HWND tip, const ToolTipState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(tip, &paint);
    if (dc) {
        RECT client;
        GetClientRect(tip, &client);
        HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
        FillRect(dc, &client, background);
        DeleteObject(background);
        auto font = reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0));
        HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        SetBkMode(dc, TRANSPARENT);
        for (size_t i = 0; i < state.lines.size(); ++i)
            TextOutW(dc, ToolTipTextLeft, ToolTipTextTop + static_cast<int>(i) * ControlLineHeight,
                     state.lines[i].c_str(), static_cast<int32_t>(state.lines[i].size()));
        // The border comes last, so neither the background nor the text covers it.
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_INFOTEXT));
        FrameRect(dc, &client, frame);
        DeleteObject(frame);
        if (previousFont)
            SelectObject(dc, previousFont);
    }
    EndPaint(tip, &paint);
}

// Adds a tool, or replaces the one with the same window and id in its old place, so shown and the
// other indices stay valid.
LRESULT addTool(ToolTipState& state, const TOOLINFOW* info)
{
    if (!info)
        return FALSE;
    ToolTipTool tool{*info, {}};
    // Only a real string is copied; the callback mark and 16-bit resource ids are not addresses
    // that can be read.
    if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACKW &&
        reinterpret_cast<UINT_PTR>(info->lpszText) > 0xFFFF)
        tool.text = info->lpszText;
    if (int found = findTool(state, info); found >= 0)
        state.tools[static_cast<size_t>(found)] = std::move(tool);
    else
        state.tools.push_back(std::move(tool));
    return TRUE;
}

// Removes a tool, hiding its tip first if it is the one shown. Otherwise the index of the shown
// tool follows the shift: with 3 shown, deleting 1 makes it 2. An unknown tool is ignored.
void deleteTool(HWND tip, ToolTipState& state, const TOOLINFOW* info)
{
    int found = findTool(state, info);
    if (found < 0)
        return;
    if (found == state.shown)
        hideTip(tip, state);
    else if (state.shown > found)
        --state.shown;
    state.tools.erase(state.tools.begin() + found);
}

} // namespace

void RegisterToolTipClass()
{
    WNDCLASSEXW tipClass;
    tipClass.lpfnWndProc = ToolTipProcedure;
    tipClass.lpszClassName = TOOLTIPS_CLASSW;
    RegisterClassExW(&tipClass);
}

LRESULT ToolTipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TTM_ACTIVATE: {
        ToolTipState& state = toolTipStates().of(window);
        // Turning the control off takes down the present tip at once; turning it on shows nothing
        // until the next relayed move.
        state.active = wParam != 0;
        if (!state.active)
            hideTip(window, state);
        return 0;
    }
    case TTM_ADDTOOLW:
        return addTool(toolTipStates().of(window), reinterpret_cast<const TOOLINFOW*>(lParam));
    case TTM_DELTOOLW:
        deleteTool(window, toolTipStates().of(window), reinterpret_cast<const TOOLINFOW*>(lParam));
        return 0;
    case TTM_NEWTOOLRECTW: {
        ToolTipState& state = toolTipStates().of(window);
        auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
        // info is read only after findTool has matched it, which also rules out null. A tip
        // already showing stays where it is.
        if (int found = findTool(state, info); found >= 0)
            state.tools[static_cast<size_t>(found)].info.rect = info->rect;
        return 0;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(toolTipStates().of(window).tools.size());
    case TTM_RELAYEVENT:
        relayEvent(window, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_TRACKACTIVATE: {
        ToolTipState& state = toolTipStates().of(window);
        int found = findTool(state, reinterpret_cast<const TOOLINFOW*>(lParam));
        // Turning tracking off and naming an unknown tool both end it and hide the tip.
        if (!wParam || found < 0) {
            state.tracking = false;
            hideTip(window, state);
            return 0;
        }
        state.tracking = true;
        // Takes off the distance that showTip adds below a pointer, so the tip's top lands on the
        // point itself: for y 300 it passes 280, and showTip puts it at 300.
        showTip(window, found, POINT{state.trackPoint.x, state.trackPoint.y - toolTipBelowPointer});
        return 0;
    }
    case TTM_TRACKPOSITION:
        // Only stored here; TTM_TRACKACTIVATE reads it when it shows the tip.
        toolTipStates().of(window).trackPoint = POINT{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                                                      static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        ToolTipState& state = toolTipStates().of(window);
        int previous = state.maxWidth;
        state.maxWidth = static_cast<int>(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return toolTipStates().of(window).maxWidth;
    case TTM_POP:
        hideTip(window, toolTipStates().of(window));
        return 0;
    case TTM_GETCURRENTTOOLW: {
        const ToolTipState& state = toolTipStates().of(window);
        if (state.shown < 0)
            return FALSE;
        // With a null lParam the message just tells whether a tip is showing.
        if (auto* info = reinterpret_cast<TOOLINFOW*>(lParam))
            *info = state.tools[static_cast<size_t>(state.shown)].info;
        return TRUE;
    }
    case WM_PAINT:
        paintTip(window, toolTipStates().of(window));
        return 0;
    case WM_NCDESTROY:
        // Forgets the tools and lines along with the window, so a later window with the same
        // handle starts empty.
        toolTipStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
