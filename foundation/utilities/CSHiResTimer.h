#pragma once
// A millisecond timer over the high-resolution counter, or over the process
// clock where the system has no such counter.
#include "foundation/object/CSObject.h"

// Where every timer reads the time. `frequency` is the counter's ticks per
// second, 0 when there is no counter; `counter` its current reading;
// `processClock` the milliseconds since the process started.
struct HiResCounterSource {
    int64_t (*frequency)();
    int64_t (*counter)();
    int64_t (*processClock)();
};

// Installs `source` for the timers made from now on and the readings of all
// timers (null restores the system's own); returns the previous source. The
// source must outlive its use. The system's own source is returned as null.
const HiResCounterSource* SetHiResCounterSource(const HiResCounterSource* source);

class CSHiResTimer : public CSObject {
    DECLARE_DYNAMIC(CSHiResTimer)
public:
    // Reads the counter's frequency, then starts the timer.
    CSHiResTimer();

    // Starts again from now: the counter's reading, or the process clock
    // when there is no counter.
    void restart();
    // The milliseconds since the start, cut to 32 bits: (now - start) x 1000
    // / frequency, or the process clock's difference without a counter. Any
    // number of readings leave the start alone.
    uint32_t elapsedMilliseconds() const;

private:
    int64_t m_frequency = 0;
    int64_t m_start = 0;
};
