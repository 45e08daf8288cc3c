#include "platform/user/MessageFilter.h"

namespace {

thread_local MessageFilter messageFilterThreadFilter;

} // namespace

MessageFilter SetThreadMessageFilter(MessageFilter filter)
{
    MessageFilter previous = std::move(messageFilterThreadFilter);
    messageFilterThreadFilter = std::move(filter);
    return previous;
}

BOOL CallMsgFilterW(MSG* msg, int code)
{
    if (!msg || !messageFilterThreadFilter)
        return FALSE;
    // A copy: the filter may install another one while it runs.
    MessageFilter filter = messageFilterThreadFilter;
    return filter(code, *msg) ? TRUE : FALSE;
}
