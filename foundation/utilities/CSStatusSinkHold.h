#pragma once
// One reference on a status sink for a scope: taken when the hold is made
// and given up on every way out of the scope, success or failure, so that
// an operation reporting to a sink never keeps it or frees it early.
#include "foundation/utilities/CSStatusSink.h"

class CSStatusSinkHold {
public:
    explicit CSStatusSinkHold(CSStatusSink* sink) : m_sink(sink)
    {
        if (m_sink)
            m_sink->addRef();
    }
    ~CSStatusSinkHold()
    {
        if (m_sink)
            m_sink->release();
    }
    CSStatusSinkHold(const CSStatusSinkHold&) = delete;
    CSStatusSinkHold& operator=(const CSStatusSinkHold&) = delete;

    CSStatusSink* get() const { return m_sink; }

private:
    CSStatusSink* m_sink;
};
