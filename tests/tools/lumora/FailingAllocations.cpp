/*
 * Replaces the global operator new and delete with malloc and free behind a per-thread allowance.
 * The shown forms of new all go through allocate, which counts an attempt before deciding whether
 * it fails. Scopes must end in reverse order on the thread that made them, because each puts back
 * the allowance and count it found.
 */
#include "tests/tools/lumora/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace {

// Negative: allocations are not limited on this thread.
thread_local int64_t allowedAllocations = -1;
thread_local int64_t attemptedAllocations = 0;

void* allocate(std::size_t size)
{
    ++attemptedAllocations;
    // With an allowance of 2, two calls bring it to 0 and the third throws; it then stays at 0.
    if (allowedAllocations == 0)
        throw std::bad_alloc();
    if (allowedAllocations > 0)
        --allowedAllocations;
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept
{
    // An exception leaving a noexcept function would end the process.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

FailingAllocations::FailingAllocations(int64_t allowed)
    : m_previousAllowed(allowedAllocations), m_previousAttempted(attemptedAllocations)
{
    allowedAllocations = allowed;
    attemptedAllocations = 0;
}

FailingAllocations::~FailingAllocations()
{
    // What the inner scope used is not taken off the outer allowance.
    allowedAllocations = m_previousAllowed;
    // An enclosing scope counts what was attempted in this one too.
    attemptedAllocations += m_previousAttempted;
}

int64_t FailingAllocations::attempted() const
{
    return attemptedAllocations;
}

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
