#include "foundation/calendar/EngineClock.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <optional>

namespace {

std::mutex clockLock;
std::optional<EngineClockReading> fixedMoment;

EngineClockReading systemLocalTime()
{
    EngineClockReading reading;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        return reading;
    reading.year = static_cast<int16_t>(local.tm_year + 1900);
    reading.month = static_cast<uint16_t>(local.tm_mon + 1);
    reading.day = static_cast<uint16_t>(local.tm_mday);
    reading.hours = static_cast<uint16_t>(local.tm_hour);
    reading.minutes = static_cast<uint16_t>(local.tm_min);
    // A leap second (60) is not a time of day the engine can hold.
    reading.seconds = static_cast<uint16_t>(std::min(local.tm_sec, 59));
    return reading;
}

} // namespace

namespace EngineClock {

EngineClockReading now()
{
    {
        std::lock_guard<std::mutex> guard(clockLock);
        if (fixedMoment)
            return *fixedMoment;
    }
    return systemLocalTime();
}

void setFixedTime(const EngineClockReading& moment)
{
    std::lock_guard<std::mutex> guard(clockLock);
    fixedMoment = moment;
}

void useSystemTime()
{
    std::lock_guard<std::mutex> guard(clockLock);
    fixedMoment.reset();
}

} // namespace EngineClock
