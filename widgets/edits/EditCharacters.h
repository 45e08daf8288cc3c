#pragma once
// The characters every filtering edit lets through unlooked at: control
// characters (class C1_CNTRL, or no class at all), such as Backspace and the
// control-key shortcuts.
#include "platform/base/WinTypes.h"

bool PassesEveryEditFilter(WCHAR ch);
