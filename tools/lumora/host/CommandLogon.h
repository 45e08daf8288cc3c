#pragma once
// The credentials of a command that connects: the NAME=VALUE pairs of
// "--logon TEXT" (as a connection text writes them, "UID=reader;PWD=..."),
// of the standard input for "--logon -", so that a password never shows in
// the process list (typed at a terminal, without echo), else of the
// environment's LUMORA_LOGON. They serve the
// run only, through the command line's logon dialog (TerminalLogonHost.h):
// no failure names a value of them.
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalLogonHost.h"

#include <memory>
#include <string>

// The option and the sentences the host adds to the usage and the
// description of every command that connects (CommandDatabases::Connects).
inline const CommandOption LogonOption{"--logon", "TEXT"};
#define LUMORA_LOGON_HELP                                                                                              \
    " A database that needs a logon is given the credentials of --logon NAME=VALUE;... (--logon - reads them from "   \
    "the standard input), else of the environment's LUMORA_LOGON; on a terminal it asks for a password it still "     \
    "needs, not echoing it. A password so given serves the run only: no report saves it."

// The credentials' text read no longer than this from the standard input.
inline constexpr size_t MaxLogonTextLength = 64 * 1024;

// The pairs of `text`, without a line end at its end; none for empty text.
// False, with `problem` saying why without quoting the text, for text that
// is no such pairs, and for a key that would have the ODBC driver manager
// load a library or read or write a file.
bool ParseLogonText(std::string text, LogonPairs& pairs, std::string& problem);

// Installs a TerminalLogonHost with the command's credentials while it
// lives; the host holds one while a command that connects runs.
class CommandLogon {
public:
    explicit CommandLogon(const CommandArguments& arguments);
    // 0, or the exit code of credentials that could not be read: 2 for text
    // that is no credentials, 1 for a standard input that could not be
    // read; the failure is reported already.
    int failure() const { return m_failure; }

private:
    std::unique_ptr<TerminalLogonHost> m_host;
    int m_failure = 0;
};
