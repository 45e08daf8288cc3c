#include "platform/user/DisplayEventSource.h"

#include "platform/kernel/Threads.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

namespace {

// The window a press put first lands in: the top-level window of the focus, else the topmost shown top-level window.
HWND displayActiveWindow()
{
    if (HWND focus = GetFocus())
        return GetAncestor(focus, GA_ROOT);
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
        if (IsWindowVisible(window))
            return window;
    return nullptr;
}

} // namespace

void DisplayEventSource::clickFirst(POINT point)
{
    m_first.emplace_back(InputEventKind::ButtonDown, point);
    m_first.emplace_back(InputEventKind::ButtonUp, point);
}

bool DisplayEventSource::nextEvent(InputEvent& event)
{
    // The display's events are its own thread's: another thread's queue,
    // looking for input, neither takes them nor runs the display's loop.
    if (GetCurrentThreadId() != m_threadId)
        return false;
    if (!m_first.empty()) {
        event = InputEvent{};
        event.kind = m_first.front().first;
        event.window = displayActiveWindow();
        event.point = m_first.front().second;
        m_first.pop_front();
        return true;
    }
    return !exhausted() && m_display->nextEvent(event);
}

void DisplayEventSource::markLost()
{
    m_lost.store(true);
    PostThreadMessageW(m_threadId, WM_NULL, 0, 0);
}
