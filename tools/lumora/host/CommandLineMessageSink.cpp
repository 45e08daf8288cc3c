/*
 * Answers message boxes on the standard error, with a question to the user where possible and the
 * default button otherwise, and installs that answer for a scope.
 */
#include "tools/lumora/host/CommandLineMessageSink.h"

#include "platform/base/Utf.h"
#include "tools/lumora/host/TerminalQuestions.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>

int CommandLineMessageSink::showMessageBox(const MessageBoxRequest& request)
{
    // A box without a caption, as the logon's failures are, shows its text
    // alone.
    const std::string caption = TerminalSafeMessage(ToUtf8(request.caption));
    std::fprintf(stderr, "lumora: %s%s%s", caption.c_str(), caption.empty() ? "" : ": ",
        TerminalSafeMessage(ToUtf8(request.text)).c_str());
    // A box with only an OK button leaves nothing to choose, so it never waits for the user.
    if ((request.style & MB_TYPEMASK) != MB_OK && UserAnswersOnTerminal())
        return AskButton(stderr, request.style);
    std::fputc('\n', stderr);
    return DefaultButtonOf(request.style);
}

// m_sink is declared before m_previous, so it is constructed by the time its address is handed
// over here.
InstalledMessageSink::InstalledMessageSink() : m_previous(SetHostMessageSink(&m_sink)) {}

InstalledMessageSink::~InstalledMessageSink()
{
    SetHostMessageSink(m_previous);
}
