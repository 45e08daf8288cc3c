#pragma once
// A count that moves on with every change that can make a format evaluate
// condition formulas where it did not: a formula held by a format, a
// formula's text set or read, a field format left without one of its
// sub-formats. What is worked out once from a format's formulas (that the
// format applies as it is) holds while the count stays where it was.
// Reports are edited on one thread while others may read the count: it is
// atomic.
#include <atomic>
#include <cstdint>

namespace conditionformulas {
inline std::atomic<uint64_t> changeCount{0};
} // namespace conditionformulas

inline uint64_t ConditionFormulaChangeCount()
{
    return conditionformulas::changeCount.load(std::memory_order_acquire);
}

inline void NoteConditionFormulaChange()
{
    conditionformulas::changeCount.fetch_add(1, std::memory_order_acq_rel);
}
