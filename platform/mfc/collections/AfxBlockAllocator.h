#pragma once
// Every element block of the arrays comes from here, so that a test can make
// allocation fail at a chosen point instead of exhausting the heap.
#include <cstddef>
#include <cstdint>

// Uninitialised memory for `bytes` bytes, aligned for any object; null when
// it cannot be had. Never throws.
void* AfxAllocateBlock(size_t bytes) noexcept;
// Frees a block of AfxAllocateBlock; null is allowed.
void AfxFreeBlock(void* block) noexcept;

// Test seam: while one lives, only the next `allowed` block allocations of
// the calling thread succeed and every later one fails. Limits nest; the
// innermost one is in force.
class AfxBlockAllocationLimit {
public:
    explicit AfxBlockAllocationLimit(int32_t allowed);
    ~AfxBlockAllocationLimit();
    AfxBlockAllocationLimit(const AfxBlockAllocationLimit&) = delete;
    AfxBlockAllocationLimit& operator=(const AfxBlockAllocationLimit&) = delete;

private:
    int32_t m_previous;
};
