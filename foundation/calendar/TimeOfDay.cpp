#include "foundation/calendar/TimeOfDay.h"

#include "foundation/calendar/EngineClock.h"

int32_t TimeToSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds)
{
    if (hours > 23 || minutes > 59 || seconds > 59)
        return -1;
    return hours * 3600 + minutes * 60 + seconds;
}

void SplitSecondsToHMS(int32_t seconds, int32_t& hours, int32_t& minutes, int32_t& secondsOfMinute)
{
    hours = seconds / 3600;
    minutes = seconds / 60 % 60;
    secondsOfMinute = seconds % 60;
}

int32_t GetHourOfTime(int32_t seconds)
{
    return seconds / 3600;
}

int16_t GetMinuteCountOfTime(int32_t seconds)
{
    return static_cast<int16_t>(seconds / 60);
}

bool IsPMTime(int32_t seconds)
{
    return GetHourOfTime(seconds) >= 12;
}

int32_t GetCurrentTimeSeconds()
{
    uint16_t hours = 0;
    uint16_t minutes = 0;
    uint16_t seconds = 0;
    GetLocalTimeParts(hours, minutes, seconds);
    return TimeToSeconds(hours, minutes, seconds);
}

void GetLocalTimeParts(uint16_t& hours, uint16_t& minutes, uint16_t& seconds)
{
    EngineClockReading now = EngineClock::now();
    hours = now.hours;
    minutes = now.minutes;
    seconds = now.seconds;
}
