#pragma once
// The filter the layer's message loops offer each message to before the
// dialog manager and dispatching see it: the framework installs its walk of
// the window objects from the message's window up to its top-level window
// (PreTranslateMessage), so that a control can take keys meant for a child
// of its own or watch the mouse messages it receives.
#include "platform/user/Messages.h"

// True: the message was taken and is handled no further.
using MessagePreTranslator = bool (*)(MSG* msg);

// Installs the filter (null: none) for the process and returns the previous one.
MessagePreTranslator SetMessagePreTranslator(MessagePreTranslator translator);
// Offers the message to the installed filter; false without one.
bool PreTranslateThreadMessage(MSG* msg);
