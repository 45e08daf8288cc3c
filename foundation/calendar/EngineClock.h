#pragma once
// The engine's one source of "now". Everything that asks for today's date or
// the time of day reads it here, so a test can fix the moment; otherwise it
// is the system's local time.
#include <cstdint>

struct EngineClockReading {
    int16_t year = 0;
    uint16_t month = 0;   // 1 to 12
    uint16_t day = 0;     // 1 to 31
    uint16_t hours = 0;   // 0 to 23
    uint16_t minutes = 0; // 0 to 59
    uint16_t seconds = 0; // 0 to 59
};

namespace EngineClock {
// The fixed moment when one is set, else the local time; all zero when the
// system cannot tell the local time.
EngineClockReading now();
// Every later reading gives `moment` until useSystemTime.
void setFixedTime(const EngineClockReading& moment);
void useSystemTime();
} // namespace EngineClock
