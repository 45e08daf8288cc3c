/*
 * Measures elapsed milliseconds through three function pointers reached by one atomic pointer,
 * which can be swapped while timers exist. A timer fixes its frequency when it is made, and that
 * alone decides whether it reads the counter or the process clock. Its readings go to whichever
 * source is installed at that moment, so a start and a later reading only compare when both
 * sources count alike.
 */
#include "foundation/utilities/CSHiResTimer.h"

#include <atomic>
#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point processStart = SteadyClock::now();

int64_t systemFrequency()
{
    return 1000000000; // the counter below counts nanoseconds
}

int64_t systemCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch()).count();
}

int64_t systemProcessClock()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - processStart).count();
}

const HiResCounterSource systemSource = {systemFrequency, systemCounter, systemProcessClock};

std::atomic<const HiResCounterSource*> currentSource{&systemSource};

const HiResCounterSource& source()
{
    return *currentSource.load();
}

} // namespace

const HiResCounterSource* SetHiResCounterSource(const HiResCounterSource* replacement)
{
    const HiResCounterSource* previous = currentSource.exchange(replacement ? replacement : &systemSource);
    return previous == &systemSource ? nullptr : previous;
}

IMPLEMENT_DYNAMIC(CSHiResTimer, CSObject)

CSHiResTimer::CSHiResTimer()
{
    int64_t frequency = source().frequency();
    m_frequency = frequency > 0 ? frequency : 0;
    restart();
}

void CSHiResTimer::restart()
{
    // The start is in ticks or in milliseconds depending on m_frequency, so elapsedMilliseconds
    // must branch on the same test.
    m_start = m_frequency != 0 ? source().counter() : source().processClock();
}

uint32_t CSHiResTimer::elapsedMilliseconds() const
{
    if (m_frequency == 0)
        return static_cast<uint32_t>(static_cast<uint64_t>(source().processClock()) - static_cast<uint64_t>(m_start));
    // Subtracting as unsigned wraps where a signed difference could overflow.
    int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(source().counter()) - static_cast<uint64_t>(m_start));
    // Whole seconds and the rest apart, so that a long run cannot overflow
    // the multiplication by 1000.
    int64_t milliseconds = ticks / m_frequency * 1000 + ticks % m_frequency * 1000 / m_frequency;
    // At 1000000000 ticks per second, 2500000000 ticks give 2 x 1000 + 500000000 x 1000 /
    // 1000000000 = 2500. The result starts again from 0 after 2^32 milliseconds, about 49.7 days.
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds));
}
