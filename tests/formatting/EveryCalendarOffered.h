#pragma once
// A date text system's calendar check for the tests that do not test it:
// every calendar a locale names is offered.
#include "formatting/dates/DateTextSystem.h"

inline bool offersEveryCalendar(DWORD)
{
    return true;
}
