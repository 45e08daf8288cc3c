#pragma once
// The statement time-out of the product's settings: the REG_DWORD
// "StatementTimeoutSeconds" under the product's QueryEngine key, the user's
// value first, else the machine's. The engine stops a statement that runs
// longer (QEStatementTimeout.h); without a value, or at 0, the engine's
// default holds.

#include <cstdint>

// A value longer than a day is taken as a day, which also keeps it within
// the engine's milliseconds.
constexpr uint32_t DBMaxStatementTimeoutSeconds = 24 * 60 * 60;

// The setting's seconds now, 0 when it is not set.
uint32_t ReadStatementTimeoutSeconds();

// Reads the setting and installs it in the engine (0: the engine's default).
// Each data interface made does it, so that a changed setting holds from
// the next report on.
void InstallStatementTimeoutSetting();
