#include "foundation/utilities/CSStatusSink.h"

IMPLEMENT_DYNAMIC(CSStatusSink, CSObject)

void CSStatusSink::statusStart() {}

void CSStatusSink::reportProgress(uint32_t, uint32_t, uint32_t, uint32_t) {}

void CSStatusSink::resetStatus() {}

void CSStatusSink::addRef()
{
    ++m_referenceCount;
}

void CSStatusSink::release(CSStatusSink** holder)
{
    if (--m_referenceCount != 0)
        return;
    if (holder)
        *holder = nullptr;
    delete this;
}
