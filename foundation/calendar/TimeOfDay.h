#pragma once
// Times of day are seconds since midnight, 0 to 86399; -1 stands for no time.
#include <cstdint>

// -1 when hours > 23, minutes > 59 or seconds > 59.
int32_t TimeToSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds);

// hours = seconds div 3600, not reduced modulo 24; minutes = (seconds div 60)
// mod 60; secondsOfMinute = seconds mod 60. Divisions cut towards zero, so
// a negative count gives negative parts.
void SplitSecondsToHMS(int32_t seconds, int32_t& hours, int32_t& minutes, int32_t& secondsOfMinute);

// seconds div 3600.
int32_t GetHourOfTime(int32_t seconds);
// seconds div 60, kept to 16 bits.
int16_t GetMinuteCountOfTime(int32_t seconds);
// The hour is 12 or more.
bool IsPMTime(int32_t seconds);

// The time of day from the engine clock (EngineClock).
int32_t GetCurrentTimeSeconds();
void GetLocalTimeParts(uint16_t& hours, uint16_t& minutes, uint16_t& seconds);
