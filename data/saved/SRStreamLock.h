#pragma once
// Holds a temporary stream's own lock for a scope: every seek followed by a
// read or a write of a batch stream runs under it, since the compression
// worker pages batches out to the same stream while the data engine's
// thread reads. The lock may be entered again by its holder.
#include "foundation/object/CSFileBase.h"

class SRStreamLock {
public:
    explicit SRStreamLock(CSFileBase* stream) : m_stream(stream)
    {
        if (m_stream)
            m_stream->lock();
    }
    ~SRStreamLock()
    {
        if (m_stream)
            m_stream->unlock();
    }
    SRStreamLock(const SRStreamLock&) = delete;
    SRStreamLock& operator=(const SRStreamLock&) = delete;

private:
    CSFileBase* m_stream;
};
