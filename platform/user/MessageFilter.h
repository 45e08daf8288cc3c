#pragma once
// The thread's message filter: the loops that run inside the layer (the
// modal dialog loop) offer each message to it before they handle it, as
// the platform's message filter hook is called, so that a framework can
// let its window objects translate keys first.
#include "platform/user/Messages.h"

#include <functional>

// The codes the filter is told: which loop asks.
constexpr int MSGF_DIALOGBOX = 0;
constexpr int MSGF_MENU = 2;

// True when the filter took the message, which is then not handled further.
using MessageFilter = std::function<bool(int code, MSG& msg)>;
// Installs the filter (empty: none) for the calling thread; the previous one.
MessageFilter SetThreadMessageFilter(MessageFilter filter);
// Offers the message to the thread's filter; FALSE when there is none or it
// did not take the message.
BOOL CallMsgFilterW(MSG* msg, int code);
