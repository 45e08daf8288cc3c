#pragma once
// The event source of a real display: the display's input events, after
// any the caller puts first (the click a drop-down opens under). Once the
// display is lost the source is exhausted, so that every modal loop ends as
// if cancelled, and the display's thread is woken with WM_NULL to see it.
// Only the display's thread gets events: other threads' queues find none.
#include "platform/user/DisplayConnection.h"

#include <atomic>
#include <deque>
#include <utility>

class DisplayEventSource : public EventSource {
public:
    // `threadId` is the display's thread.
    explicit DisplayEventSource(DWORD threadId) : m_threadId(threadId) {}

    // The display the events come from; null: none yet (or any more).
    void attach(DisplayConnection* display) { m_display = display; }
    // The left button pressed and released at the point, in client
    // coordinates of the window active when its turn comes, before any of
    // the display's events: a person's pointer is not held down when the
    // window opens, so the click that opened it ends before theirs.
    void clickFirst(POINT point);

    bool nextEvent(InputEvent& event) override;
    bool exhausted() const override { return m_lost.load() || !m_display; }
    // The display was lost (on the display's thread).
    void markLost();
    bool lost() const { return m_lost.load(); }

private:
    DWORD m_threadId;
    DisplayConnection* m_display = nullptr;
    // The button events put first, each at its point.
    std::deque<std::pair<InputEventKind, POINT>> m_first;
    std::atomic<bool> m_lost{false};
};
