#pragma once
// How a host's cancel reaches a formula that loops. The evaluator cannot
// know the host's processing controller (it lives above it), so the host
// installs a check on the thread that evaluates, and a loop asks it every
// PollPasses passes: when it answers true the evaluation stops with
// 14597 "cancelled". Without a check nothing is asked.
#include <cstdint>

class FormulaCancelCheck {
public:
    static constexpr uint32_t PollPasses = 1024;

    virtual ~FormulaCancelCheck() = default;
    // Whether the work the formula runs for is to stop; may be asked from
    // the evaluating thread while another thread cancels.
    virtual bool cancelRequested() = 0;
};

// The check of the calling thread; none when the host installed none.
FormulaCancelCheck* GetFormulaCancelCheck();
// Installs the calling thread's check (none to take it away; not owned)
// and returns the previous one.
FormulaCancelCheck* SetFormulaCancelCheck(FormulaCancelCheck* check);
