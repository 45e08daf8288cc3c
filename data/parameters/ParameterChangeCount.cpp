/*
 * One atomic counter, starting at 0 and raised by 1 per noted change, from whichever thread.
 */
#include "data/parameters/ParameterChangeCount.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_parameterChanges{0};

} // namespace

uint64_t ParameterChangeCount()
{
    return g_parameterChanges.load(std::memory_order_acquire);
}

void NoteParameterChange()
{
    g_parameterChanges.fetch_add(1, std::memory_order_acq_rel);
}
