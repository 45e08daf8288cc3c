/*
 * Holds one statement time-out for the whole process in an atomic, so that threads can read and
 * replace it without a lock.
 */
#include "engines/queryengine/common/QEStatementTimeout.h"

#include <atomic>

namespace {

std::atomic<uint32_t> statementTimeoutMs{QEDefaultStatementTimeoutMs};

} // namespace

uint32_t QEStatementTimeoutMs()
{
    return statementTimeoutMs.load(std::memory_order_relaxed);
}

void SetQEStatementTimeoutMs(uint32_t milliseconds)
{
    // 0 is replaced before the store, so no reader can see it.
    statementTimeoutMs.store(milliseconds ? milliseconds : QEDefaultStatementTimeoutMs, std::memory_order_relaxed);
}
