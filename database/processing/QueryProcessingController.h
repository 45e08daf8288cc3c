#pragma once
// The callback object the query engine is handed while it reads records or
// opens connections: it stores four values the engine gives meaning to, is
// counted, and lets the caller wait for the engine while the host's
// messages keep being dispatched. The engine calls the operations by their
// position, so their order is fixed.
#include <atomic>
#include <cstdint>

class IQueryProcessingController {
public:
    virtual int32_t getOption1() = 0;
    // 1 when the work was seen done, 0 otherwise.
    virtual int32_t wait(int32_t argument) = 0;
    virtual int32_t getOption2() = 0;
    virtual int32_t getOption3() = 0;
    virtual int32_t addRef() = 0;
    // Deletes the controller at the last release and answers 0.
    virtual int32_t release() = 0;
    virtual int32_t getState() = 0;
    virtual int32_t setState(int32_t state) = 0;
    virtual int32_t isWaitNeeded() = 0;
    virtual int32_t getOption4() = 0;
    virtual ~IQueryProcessingController() = default;
};

class CQueryProcessingController : public IQueryProcessingController {
public:
    CQueryProcessingController(int32_t option1, int32_t option2, int32_t option3, int32_t option4);

    int32_t getOption1() override { return m_option1; }
    int32_t getOption2() override { return m_option2; }
    int32_t getOption3() override { return m_option3; }
    int32_t addRef() override;
    int32_t release() override;
    int32_t getState() override { return m_state; }
    int32_t setState(int32_t state) override;
    int32_t isWaitNeeded() override { return 0; }
    int32_t getOption4() override { return m_option4; }

private:
    int32_t m_option1;
    int32_t m_option2;
    int32_t m_option3;
    std::atomic<int32_t> m_references{0};
    int32_t m_state = 0;
    int32_t m_option4;
};

// What the waiting controller does between its looks at the done flag.
// The default pumps the calling thread's messages, sleeps for real and
// reads a steady millisecond tick; tests put in their own.
class QueryProcessingWaitHost {
public:
    virtual ~QueryProcessingWaitHost() = default;
    // One step of the message pump; true when another message waits.
    virtual bool pumpStep();
    virtual void sleep(uint32_t milliseconds);
    virtual uint32_t tickCount();
};

// Installs the host every waiting controller uses (none: the default) and
// returns the previous one; not owned.
QueryProcessingWaitHost* SetQueryProcessingWaitHost(QueryProcessingWaitHost* host);

class CMessageQueryProcessingController : public CQueryProcessingController {
public:
    // `doneFlag` is owned by the caller and must outlive the waits; it may
    // be set from another thread.
    CMessageQueryProcessingController(const std::atomic<uint16_t>* doneFlag, uint32_t timeoutMs, int32_t option1,
        int32_t option2, int32_t option3, int32_t option4);

    // Pumps messages until the done flag is set (1) or, looking every
    // 250 ms, the time-out has passed or the tick wrapped (0). Answers 0
    // at once without a flag or with option 1 at 0. The argument is not
    // used.
    int32_t wait(int32_t argument) override;

    static constexpr uint32_t PollMilliseconds = 250;

private:
    const std::atomic<uint16_t>* m_doneFlag;
    uint32_t m_timeoutMs;
};

// A waiting controller with one reference taken for the caller; null when
// memory runs out.
IQueryProcessingController* CreateMessageController(const std::atomic<uint16_t>* doneFlag, uint32_t timeoutMs,
    int32_t option1, int32_t option2, int32_t option3, int32_t option4);
