#pragma once
// How a host's cancel reaches a statement that runs. The engine cannot know
// the host's processing controller (it lives above it), so the host
// installs a check on the thread that runs the engine, and a driver asks it
// while a statement runs: SQLite's progress handler on that thread, an
// ODBC call's watch (QECancelWatch) from a thread of its own. When it
// answers true the statement stops with E_ABORT and stays cancelled.
// Without a check nothing is asked.
class QECancelCheck {
public:
    virtual ~QECancelCheck() = default;
    // Whether the work the statement runs for is to stop; may be asked from
    // any thread while another thread cancels.
    virtual bool cancelRequested() = 0;
};

// The check of the calling thread; none when the host installed none.
QECancelCheck* GetQECancelCheck();
// Installs the calling thread's check (none to take it away; not owned)
// and returns the previous one.
QECancelCheck* SetQECancelCheck(QECancelCheck* check);
