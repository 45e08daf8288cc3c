#pragma once
// The base of the progress and status callbacks that long operations report
// to. The base does nothing with a report; the data engine's sinks give the
// reports meaning. A sink is made with no reference: every holder takes one
// with addRef and gives it up with release, and the last release deletes it.
#include "foundation/object/CSObject.h"

class CSStatusSink : public CSObject {
    DECLARE_DYNAMIC(CSStatusSink)
public:
    CSStatusSink() = default;

    // An operation starts reporting.
    virtual void statusStart();
    // Progress: `current` of `total`, the caller's scale or context value and
    // a message id.
    virtual void reportProgress(uint32_t current, uint32_t total, uint32_t scale, uint32_t messageId);
    // The reports so far are void.
    virtual void resetStatus();
    // Takes one more reference.
    virtual void addRef();

    // Gives up one reference. At 0 the holder's pointer (when a holder is
    // given) is set to null and the sink is deleted.
    void release(CSStatusSink** holder = nullptr);

    uint16_t getReferenceCount() const { return m_referenceCount; }

protected:
    ~CSStatusSink() override = default;

private:
    uint16_t m_referenceCount = 0;
};
