#include "platform/base/ProcessCancel.h"

#include <atomic>

namespace {

// A signal handler may only touch an atomic that needs no lock.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

} // namespace

void RequestProcessCancel() noexcept
{
    requested.store(1);
}

bool ProcessCancelRequested() noexcept
{
    return requested.load() != 0;
}
