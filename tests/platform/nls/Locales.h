#pragma once
// The locales the national language tests name most.
#include "platform/base/WinTypes.h"

inline constexpr LCID English = 0x0409;
