#pragma once
// The request to stop that reaches every job of the process at once: the
// host sets it when the user interrupts it (Ctrl-C, a request to
// terminate), from a signal handler; the engine's cancel checks, its report
// routers and the writers that give a new file its name read it, so that
// the job stops, its scratch files go and no file is replaced. Once set it
// stays set.

// Sets the request. Async-signal-safe: one lock-free atomic store.
void RequestProcessCancel() noexcept;

// Whether the request was set. Allocates nothing and takes no lock.
bool ProcessCancelRequested() noexcept;
