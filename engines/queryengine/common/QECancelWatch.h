#pragma once
// Asks a cancel check from a thread of its own while a driver call that
// cannot ask it itself blocks (an ODBC statement's execute or fetch), and
// stops the call when the check answers true. One watching thread serves
// every watch of the process: it looks every PollMilliseconds while a watch
// lives, and sleeps once none has lived for a second, so that a watch costs a
// lock and no thread of its own, and one watch a fetched row wakes nothing.
#include <atomic>
#include <cstdint>
#include <functional>

class QECancelCheck;

class QECancelWatch {
public:
    static constexpr uint32_t PollMilliseconds = 50;

    // Watches `check` (none: nothing is watched) while this object lives:
    // `stop` is called once, on the watching thread, when the check answers
    // true. `stop` must be safe to call while the watched call runs on
    // another thread; the check must outlive the watch.
    QECancelWatch(QECancelCheck* check, std::function<void()> stop);
    // Once this returns, `stop` is neither running nor called any more.
    ~QECancelWatch();
    QECancelWatch(const QECancelWatch&) = delete;
    QECancelWatch& operator=(const QECancelWatch&) = delete;

    // Whether `stop` was called.
    bool stopped() const { return m_stopped.load(); }

private:
    friend class QECancelWatcher;

    QECancelCheck* m_check;
    std::function<void()> m_stop;
    std::atomic<bool> m_stopped{false};
    bool m_watched = false;
};
