#pragma once
// The command line's answer to the engine's message boxes: there is nobody
// to press a button, so each box is written to the standard error and
// answered with its default button.
#include "platform/user/MessageBox.h"

class CommandLineMessageSink : public IHostMessageSink {
public:
    // Writes "lumora: <caption>: <text>" to the standard error, on one
    // line and escaped as TerminalSafeMessage shows it.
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
