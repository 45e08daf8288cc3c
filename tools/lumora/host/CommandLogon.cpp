/*
 * Gathers the logon credentials for a command and turns them into a TerminalLogonHost. The
 * CommandLogon constructor takes the text from the option, where "-" means a terminal prompt or
 * the standard input, or else from the environment variable, and has ParseLogonText check it.
 * Either m_host is set or m_failure holds the exit code.
 */
#include "tools/lumora/host/CommandLogon.h"

#include "engines/queryengine/QEConnectionKeys.h"
#include "engines/queryengine/QEConnectionText.h"
#include "platform/base/Utf.h"
#include "tools/lumora/host/TerminalQuestions.h"
#include "tools/lumora/host/TerminalText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* LogonVariable = "LUMORA_LOGON";

// All of the standard input, at most MaxLogonTextLength bytes.
bool readStandardInput(std::string& text, std::string& problem)
{
    text.clear();
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        text.append(buffer, got);
        // Checked after each block, so an endless input is cut off at most one buffer past the
        // limit.
        if (text.size() > MaxLogonTextLength) {
            problem = "the credentials on the standard input are longer than " +
                std::to_string(MaxLogonTextLength) + " bytes";
            return false;
        }
    }
    // fread returns 0 both at the end of the input and on an error; only ferror tells them apart.
    if (std::ferror(stdin)) {
        problem = std::string("cannot read the credentials from the standard input: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool ParseLogonText(std::string text, LogonPairs& pairs, std::string& problem)
{
    pairs.clear();
    // Input from echo or a file usually ends in a line break, which would otherwise become part of
    // the last value.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // No credentials is a valid case: it succeeds with no pairs.
    if (text.empty())
        return true;
    QEConnectionPairs parsed;
    if (!ParseConnectionText(FromUtf8(text), parsed)) {
        problem = "the credentials are no NAME=VALUE;... pairs";
        return false;
    }
    // All names are checked before the pairs are handed over, so a refused text leaves `pairs`
    // empty.
    for (const auto& [name, value] : parsed) {
        if (NamesDriverManagerFile(name, value)) {
            problem = "the credentials name the key " + TerminalSafe(name) +
                ", which would have the driver manager load a library or use a file";
            return false;
        }
    }
    pairs.assign(parsed.begin(), parsed.end());
    return true;
}

CommandLogon::CommandLogon(const CommandArguments& arguments)
{
    std::string text;
    std::string problem;
    std::string source = LogonOption.name;
    if (arguments.has(LogonOption.name)) {
        text = arguments.value(LogonOption.name);
        // Typed at a terminal, the credentials are not echoed either.
        if (text == "-" && UserAnswersOnTerminal()) {
            // A prompt left unanswered counts as no credentials, and the command goes on without
            // them.
            if (!ReadAnswer(stderr, "Logon (NAME=VALUE;...): ", true, text))
                text.clear();
        } else if (text == "-" && !readStandardInput(text, problem)) {
            ReportCommandError("%s", problem.c_str());
            m_failure = 1;
            return;
        }
    } else if (const char* given = std::getenv(LogonVariable)) {
        text = given;
        // Kept so that a usage error names the place the text came from.
        source = LogonVariable;
    }
    LogonPairs pairs;
    if (!ParseLogonText(std::move(text), pairs, problem)) {
        m_failure = ReportUsageError(source + ": " + problem);
        return;
    }
    m_host = std::make_unique<TerminalLogonHost>(std::move(pairs));
}
