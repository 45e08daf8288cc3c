#include "engines/queryengine/common/QECancelCheck.h"

namespace {

// Per thread: a host cancels the work of one thread, and a statement runs
// on the thread that steps it.
thread_local QECancelCheck* checkInForce = nullptr;

} // namespace

QECancelCheck* GetQECancelCheck()
{
    return checkInForce;
}

QECancelCheck* SetQECancelCheck(QECancelCheck* check)
{
    QECancelCheck* previous = checkInForce;
    checkInForce = check;
    return previous;
}
