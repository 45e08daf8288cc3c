#pragma once
// How long one statement may run on its source before the driver stops it
// with E_ABORT: a report's command can be a query without end (a recursive
// one, a server's sleep), and nothing else would stop it. The time counted is
// the time spent running the statement and fetching its rows, not the time
// the caller takes between rows. The application installs the value it
// reads from its settings; until then the default holds.
#include <cstdint>

constexpr uint32_t QEDefaultStatementTimeoutMs = 10 * 60 * 1000;

// The time-out now in milliseconds, never 0.
uint32_t QEStatementTimeoutMs();
// Installs `milliseconds` (0 restores the default) for the statements that
// start running from now on; any thread.
void SetQEStatementTimeoutMs(uint32_t milliseconds);
