#pragma once
// Ctrl-C and a request to terminate, for a command that writes a file: the
// handler only sets the engine's process-wide cancel request
// (platform/base/ProcessCancel.h), so that the command stops at its next
// check, removes its temporary files, replaces nothing and the host exits
// with InterruptedExitCode. A second signal ends the process at once, as
// it would without the handler.

constexpr int InterruptedExitCode = 130;

// Installs the handler for SIGINT and SIGTERM.
void InstallInterruptionHandlers();

// Whether a signal asked the command to stop.
bool CommandInterrupted();
