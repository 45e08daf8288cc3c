#pragma once
// Allocation failure for tests of the host in its own process. This test
// program replaces the global operator new: while a FailingAllocations
// lives, only the next `allowed` allocations of the calling thread succeed
// and every later one throws std::bad_alloc (or gives null, for the
// nothrow forms), as when memory has run out.
#include <cstdint>

class FailingAllocations {
public:
    explicit FailingAllocations(int64_t allowed);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // The allocations made so far in this scope and the scopes within it,
    // failed ones included.
    int64_t attempted() const;

private:
    int64_t m_previousAllowed;
    int64_t m_previousAttempted;
};
