#pragma once
// The command line's answer to the engine's message boxes: each box is
// written to the standard error; one that asks is answered by a user at a
// terminal (TerminalQuestions.h), else with its default button.
#include "platform/user/MessageBox.h"

class CommandLineMessageSink : public IHostMessageSink {
public:
    // Writes "lumora: <caption>: <text>" ("lumora: <text>" without a
    // caption) to the standard error, on one line and escaped as
    // TerminalSafeMessage shows it, the buttons to
    // choose from after it on a terminal.
    int showMessageBox(const MessageBoxRequest& request) override;
};

// Installs a CommandLineMessageSink for the process while it lives, and
// restores the previous sink after.
class InstalledMessageSink {
public:
    InstalledMessageSink();
    ~InstalledMessageSink();
    InstalledMessageSink(const InstalledMessageSink&) = delete;
    InstalledMessageSink& operator=(const InstalledMessageSink&) = delete;

private:
    CommandLineMessageSink m_sink;
    IHostMessageSink* m_previous;
};
