#include "engines/queryengine/common/QECancelWatch.h"

#include "engines/queryengine/common/QECancelCheck.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// The one watching thread and the watches it serves. A watch's stop is
// called with the lock held, so that a watch that ends waits for a stop
// under way and is never stopped afterwards.
class QECancelWatcher {
public:
    static QECancelWatcher& instance()
    {
        static QECancelWatcher watcher;
        return watcher;
    }

    // False when no watching thread can be had: the call then runs
    // unwatched, under the statement time-out alone.
    bool add(QECancelWatch* watch)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!startLocked())
            return false;
        try {
            m_watches.push_back(watch);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Only a watcher asleep for want of watches is woken: one that polls
        // sees the watch at its next look, so that watches that come and go
        // at every row a statement fetches do not wake it at each.
        if (m_sleeping)
            m_wake.notify_one();
        return true;
    }

    void remove(QECancelWatch* watch)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_watches.erase(std::remove(m_watches.begin(), m_watches.end(), watch), m_watches.end());
    }

private:
    QECancelWatcher() = default;
    ~QECancelWatcher()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    bool startLocked()
    {
        if (m_thread.joinable())
            return true;
        try {
            m_thread = std::thread([this] { watch(); });
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        uint32_t emptyPolls = 0;
        while (!m_ending) {
            emptyPolls = m_watches.empty() ? emptyPolls + 1 : 0;
            // It sleeps once no watch has lived for a while, not at the first
            // poll without one: between two rows of a fetch there is none.
            if (emptyPolls > IdleAfterPolls) {
                m_sleeping = true;
                m_wake.wait(lock, [this] { return m_ending || !m_watches.empty(); });
                m_sleeping = false;
                emptyPolls = 0;
                continue;
            }
            m_wake.wait_for(
                lock, std::chrono::milliseconds(QECancelWatch::PollMilliseconds), [this] { return m_ending; });
            for (QECancelWatch* watched : m_watches) {
                if (!watched->m_stopped.load() && watched->m_check->cancelRequested()) {
                    watched->m_stopped = true;
                    watched->m_stop();
                }
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<QECancelWatch*> m_watches;
    std::thread m_thread;
    bool m_ending = false;
    // Asleep until a watch comes, after IdleAfterPolls polls without one.
    bool m_sleeping = true;
    static constexpr uint32_t IdleAfterPolls = 20;
};

QECancelWatch::QECancelWatch(QECancelCheck* check, std::function<void()> stop)
    : m_check(check), m_stop(std::move(stop))
{
    m_watched = m_check && m_stop && QECancelWatcher::instance().add(this);
}

QECancelWatch::~QECancelWatch()
{
    if (m_watched)
        QECancelWatcher::instance().remove(this);
}
