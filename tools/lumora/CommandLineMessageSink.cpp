/*
 * Turns each message box into one escaped line on the standard error and returns its default
 * button, while a scoped installer remembers the sink it replaced and puts it back.
 */
#include "tools/lumora/CommandLineMessageSink.h"

#include "platform/base/Utf.h"
#include "tools/lumora/TerminalText.h"

#include <cstdio>

int CommandLineMessageSink::showMessageBox(const MessageBoxRequest& request)
{
    std::fprintf(stderr, "lumora: %s: %s\n", TerminalSafeMessage(ToUtf8(request.caption)).c_str(),
        TerminalSafeMessage(ToUtf8(request.text)).c_str());
    return DefaultButtonOf(request.style);
}

InstalledMessageSink::InstalledMessageSink() : m_previous(SetHostMessageSink(&m_sink)) {}

InstalledMessageSink::~InstalledMessageSink()
{
    SetHostMessageSink(m_previous);
}
