/*
 * Counts beeps in one process-wide atomic, so concurrent calls lose none.
 */
#include "platform/user/MessageBeep.h"

#include <atomic>

namespace {

std::atomic<uint32_t> beepsGiven{0};

} // namespace

BOOL MessageBeep(UINT)
{
    ++beepsGiven;
    return TRUE;
}

uint32_t MessageBeepCount()
{
    return beepsGiven.load();
}
