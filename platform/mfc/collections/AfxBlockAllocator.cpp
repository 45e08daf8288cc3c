/*
 * Passes block requests to the global heap unless a per-thread countdown, set and restored by
 * AfxBlockAllocationLimit, has reached 0.
 */
#include "platform/mfc/collections/AfxBlockAllocator.h"

#include <new>

namespace {
// -1: no limit in force.
thread_local int32_t allocationsLeft = -1;
}

void* AfxAllocateBlock(size_t bytes) noexcept
{
    if (allocationsLeft == 0)
        return nullptr;
    if (allocationsLeft > 0)
        --allocationsLeft;
    return ::operator new(bytes, std::nothrow);
}

void AfxFreeBlock(void* block) noexcept
{
    ::operator delete(block);
}

AfxBlockAllocationLimit::AfxBlockAllocationLimit(int32_t allowed) : m_previous(allocationsLeft)
{
    // A negative argument must not be stored, as -1 would lift the limit.
    allocationsLeft = allowed < 0 ? 0 : allowed;
}

AfxBlockAllocationLimit::~AfxBlockAllocationLimit()
{
    // Allocations made under the inner limit are not charged to the outer one.
    allocationsLeft = m_previous;
}
