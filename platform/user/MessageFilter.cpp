#include "platform/user/MessageFilter.h"

namespace {

thread_local MessageFilter threadFilter;

} // namespace

MessageFilter SetThreadMessageFilter(MessageFilter filter)
{
    MessageFilter previous = std::move(threadFilter);
    threadFilter = std::move(filter);
    return previous;
}

BOOL CallMsgFilterW(MSG* msg, int code)
{
    if (!msg || !threadFilter)
        return FALSE;
    // A copy: the filter may install another one while it runs.
    MessageFilter filter = threadFilter;
    return filter(code, *msg) ? TRUE : FALSE;
}
