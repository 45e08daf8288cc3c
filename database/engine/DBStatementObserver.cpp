/*
 * Holds one shared observer pointer in an atomic, so that setting and reading it on different
 * threads needs no lock.
 */
#include "database/engine/DBStatementObserver.h"

#include <atomic>

namespace {

std::atomic<DBStatementObserver*> currentObserver{nullptr};

} // namespace

DBStatementObserver* SetStatementObserver(DBStatementObserver* observer)
{
    return currentObserver.exchange(observer);
}

DBStatementObserver* GetStatementObserver()
{
    return currentObserver.load(std::memory_order_acquire);
}
