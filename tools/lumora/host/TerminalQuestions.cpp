/*
 * Puts questions to a user at a terminal and makes sense of the answers. ReadAnswer shows a prompt
 * and takes one line from the standard input, with the echo turned off for a hidden one. AskButton
 * repeats it until ButtonOfAnswer recognises a button of the box's type, and settles for the
 * default button when the input ends. ChoiceOfAnswer turns a line already read into an index.
 */
#include "tools/lumora/host/TerminalQuestions.h"

#include "platform/user/MessageBox.h"

#include <cerrno>
#include <csignal>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Letters are lower case and differ within a box, which ButtonPrompt and ButtonOfAnswer rely on;
// so "continue" goes by o where "cancel" has c.
struct Button {
    int id;
    char letter;
    const char* word;
};

// The buttons of each box type, in the order the box shows them.
const std::vector<Button>& buttonsOf(UINT style)
{
    // Indexed by the box type's value, from MB_OK (0) to MB_CANCELTRYCONTINUE (6), so the order of
    // the rows matters.
    static const std::vector<Button> types[] = {
        {{IDOK, 'o', "ok"}},
        {{IDOK, 'o', "ok"}, {IDCANCEL, 'c', "cancel"}},
        {{IDABORT, 'a', "abort"}, {IDRETRY, 'r', "retry"}, {IDIGNORE, 'i', "ignore"}},
        {{IDYES, 'y', "yes"}, {IDNO, 'n', "no"}, {IDCANCEL, 'c', "cancel"}},
        {{IDYES, 'y', "yes"}, {IDNO, 'n', "no"}},
        {{IDRETRY, 'r', "retry"}, {IDCANCEL, 'c', "cancel"}},
        {{IDCANCEL, 'c', "cancel"}, {IDTRYAGAIN, 't', "try"}, {IDCONTINUE, 'o', "continue"}},
    };
    const UINT type = style & MB_TYPEMASK;
    return types[type <= MB_CANCELTRYCONTINUE ? type : MB_OK];
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerAscii(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = lowerAscii(c);
    return lower;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The terminal's settings while its echo is off, put back by the signal
// that ends the program then, so that the shell after it echoes again.
struct termios echoingSettings;
const int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

void restoreEchoAndRaise(int signal)
{
    (void)tcsetattr(STDIN_FILENO, TCSAFLUSH, &echoingSettings);
    // The signal is blocked while its handler runs, so the raised one strikes on return, with the
    // default action in place by then.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Turns the terminal's echo off while it lives.
class EchoOff {
public:
    EchoOff()
    {
        if (tcgetattr(STDIN_FILENO, &echoingSettings) != 0)
            return;
        // The settings are saved before the handlers that restore them go in, and the handlers go
        // in before the echo goes off, so a signal in between finds the way back.
        struct sigaction handler = {};
        handler.sa_handler = restoreEchoAndRaise;
        sigemptyset(&handler.sa_mask);
        for (size_t at = 0; at < std::size(endingSignals); ++at)
            sigaction(endingSignals[at], &handler, &m_previous[at]);
        struct termios silent = echoingSettings;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        m_off = tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent) == 0;
    }
    ~EchoOff()
    {
        if (m_off)
            (void)tcsetattr(STDIN_FILENO, TCSAFLUSH, &echoingSettings);
        for (size_t at = 0; at < std::size(endingSignals); ++at)
            sigaction(endingSignals[at], &m_previous[at], nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool m_off = false;
    struct sigaction m_previous[std::size(endingSignals)] = {};
};

// One line of the standard input, read a byte at a time so that nothing
// after it is taken from the input.
bool readLine(std::string& line)
{
    line.clear();
    for (;;) {
        char c = 0;
        const ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        if (c == '\n')
            return true;
        // Tested after the newline, so an answer of exactly MaxAnswerLength bytes still passes and
        // one more byte fails it.
        if (line.size() == MaxAnswerLength)
            return false;
        line += c;
    }
}

} // namespace

bool UserAnswersOnTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

bool ReadAnswer(std::FILE* shown, const std::string& prompt, bool hidden, std::string& answer)
{
    bool read = false;
    if (hidden) {
        // Made before the prompt appears, so that what is typed in reply is not echoed.
        const EchoOff echoOff;
        std::fputs(prompt.c_str(), shown);
        std::fflush(shown);
        read = readLine(answer);
        // The user's Enter was not echoed either.
        std::fputc('\n', shown);
    } else {
        std::fputs(prompt.c_str(), shown);
        std::fflush(shown);
        read = readLine(answer);
        // At the end of the input no Enter ended the prompt's line.
        if (!read)
            std::fputc('\n', shown);
    }
    std::fflush(shown);
    // A line that is too long or cut short by the end of the input is dropped, not handed on in
    // part.
    if (!read)
        answer.clear();
    if (!answer.empty() && answer.back() == '\r')
        answer.pop_back();
    return read;
}

std::string ButtonPrompt(UINT style)
{
    // The default button's letter is a capital: a yes/no box defaulting to no gives [y/N].
    const int chosen = DefaultButtonOf(style);
    std::string prompt = "[";
    for (const Button& button : buttonsOf(style)) {
        if (prompt.size() > 1)
            prompt += '/';
        prompt += button.id == chosen ? static_cast<char>(button.letter - 'a' + 'A') : button.letter;
    }
    return prompt + "]";
}

int ButtonOfAnswer(UINT style, const std::string& answer)
{
    const std::string word = lowerAscii(trimmed(answer));
    if (word.empty())
        return DefaultButtonOf(style);
    for (const Button& button : buttonsOf(style)) {
        if (word == button.word || (word.size() == 1 && word[0] == button.letter))
            return button.id;
    }
    // No button has the id 0, so it means that the answer was not understood.
    return 0;
}

int AskButton(std::FILE* shown, UINT style)
{
    if (buttonsOf(style).size() == 1)
        return DefaultButtonOf(style);
    std::string prompt = " " + ButtonPrompt(style) + " ";
    for (;;) {
        std::string answer;
        if (!ReadAnswer(shown, prompt, false, answer))
            return DefaultButtonOf(style);
        if (const int button = ButtonOfAnswer(style, answer))
            return button;
        prompt = "answer " + ButtonPrompt(style) + " ";
    }
}

int ChoiceOfAnswer(const std::string& answer, size_t count)
{
    // -1 means an empty answer, -2 one that is no number from 1 to count; otherwise the index
    // counts from 0, so "3" of 5 gives 2 and "6" gives -2.
    const std::string number = trimmed(answer);
    if (number.empty())
        return -1;
    // Nine digits at most, up to 999999999, keep stoul from throwing and the result within an int.
    if (number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
        return -2;
    const size_t chosen = std::stoul(number);
    return chosen >= 1 && chosen <= count ? static_cast<int>(chosen - 1) : -2;
}
