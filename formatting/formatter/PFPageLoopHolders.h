#pragma once
// Holders of the counted objects the page loop and area placement keep
// while they decide: each holds one use and lets it go when it is done.
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "formatting/state/PFSectionInstance.h"
#include "report/sections/RDSectionOptions.h"

class PFHeldStartInfo {
public:
    PFHeldStartInfo() = default;
    explicit PFHeldStartInfo(PFPageStartInfo* state) { reset(state); }
    ~PFHeldStartInfo() { reset(nullptr); }
    PFHeldStartInfo(const PFHeldStartInfo&) = delete;
    PFHeldStartInfo& operator=(const PFHeldStartInfo&) = delete;

    void reset(PFPageStartInfo* state)
    {
        if (state)
            state->addRef();
        if (m_state)
            m_state->release();
        m_state = state;
    }
    PFPageStartInfo* get() const { return m_state; }
    PFPageStartInfo* operator->() const { return m_state; }

private:
    PFPageStartInfo* m_state = nullptr;
};

class PFHeldPrintTimeState {
public:
    PFHeldPrintTimeState() = default;
    ~PFHeldPrintTimeState() { reset(nullptr); }
    PFHeldPrintTimeState(const PFHeldPrintTimeState&) = delete;
    PFHeldPrintTimeState& operator=(const PFHeldPrintTimeState&) = delete;

    void reset(PFPrintTimeState* state)
    {
        if (state)
            state->addRef();
        if (m_state)
            m_state->release();
        m_state = state;
    }
    PFPrintTimeState* get() const { return m_state; }

private:
    PFPrintTimeState* m_state = nullptr;
};

// Takes over the use the data context handed out with the options.
class PFHeldOptions {
public:
    PFHeldOptions() = default;
    ~PFHeldOptions() { reset(nullptr); }
    PFHeldOptions(const PFHeldOptions&) = delete;
    PFHeldOptions& operator=(const PFHeldOptions&) = delete;

    void reset(RDSectionOptionsInstance* options)
    {
        if (m_options)
            m_options->releaseUse();
        m_options = options;
    }
    RDSectionOptionsInstance* get() const { return m_options; }
    RDSectionOptionsInstance* operator->() const { return m_options; }
    RDSectionOptionsInstance*& out()
    {
        reset(nullptr);
        return m_options;
    }

private:
    RDSectionOptionsInstance* m_options = nullptr;
};

// Makes an instance the one being formatted for as long as the holder
// lives, then puts back the one before it.
class PFCurrentSectionInstance {
public:
    PFCurrentSectionInstance(const PFSectionInstance*& current, const PFSectionInstance& instance)
        : m_current(current), m_previous(current)
    {
        current = &instance;
    }
    ~PFCurrentSectionInstance() { m_current = m_previous; }
    PFCurrentSectionInstance(const PFCurrentSectionInstance&) = delete;
    PFCurrentSectionInstance& operator=(const PFCurrentSectionInstance&) = delete;

private:
    const PFSectionInstance*& m_current;
    const PFSectionInstance* m_previous;
};
