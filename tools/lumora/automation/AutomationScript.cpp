/*
 * Turns a script's text into a list of requests without running any of them. ReadAutomationScript
 * cuts the text into lines, applies the limits and hands each trimmed line that is neither blank
 * nor a comment to a line reader of its own. The reader finds where the path ends, and what
 * follows the path decides between a put and a call. Values that depend on the open report are
 * only noted as run-time arguments. The first failure ends the reading, and the line number is put
 * before its text at the outer level.
 */
#include "tools/lumora/automation/AutomationScript.h"

namespace {

bool isScriptBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Compares ASCII ranges, so the result depends on no locale and a byte of a multibyte UTF-8
// character is never part of a name.
bool isScriptNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string_view trimmedScriptText(std::string_view text)
{
    while (!text.empty() && isScriptBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isScriptBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Reads one line's step; every failure says what, without the line number.
class AutomationScriptLineReader {
public:
    AutomationScriptLineReader(std::string_view text, const AutomationScriptLimits& limits)
        : m_text(text), m_limits(limits)
    {
    }

    // Needs a trimmed line with at least one character, since it looks at the front at once;
    // ReadAutomationScript passes over empty lines first.
    bool read(AutomationRequest& request, std::string& problem)
    {
        request.shown = std::string(m_text);
        if (m_text.front() == '?') {
            request.action = AutomationAction::Get;
            return readPath(trimmedScriptText(m_text.substr(1)), request, problem);
        }
        size_t end = 0;
        // The end is found before the path is parsed, so a blank or '=' inside a string does not
        // cut it: in `Sections("A = B").Name = 5` the scan stops at the blank after Name, which
        // leaves `= 5`.
        if (!scanParentheses(m_text, 1, end, problem) || !readPath(m_text.substr(0, end), request, problem))
            return false;
        const std::string_view rest = trimmedScriptText(m_text.substr(end));
        // An '=' right after the path makes a put, with or without blanks around it, so a call's
        // first argument can't be a bare word that starts with '='.
        if (!rest.empty() && rest.front() == '=') {
            request.action = AutomationAction::Put;
            const std::string_view value = trimmedScriptText(rest.substr(1));
            if (!ParseAutomationValue(value, request.value, problem))
                return false;
            noteConstantName(value, request.value.get(), AutomationRunTimeArgument::PutValue, request);
            return true;
        }
        request.action = AutomationAction::Call;
        // Marks the last step as a call even when the path has no parentheses, as in `AddGroup 0`.
        request.steps.back().call = true;
        return readArguments(rest, request, problem);
    }

private:
    bool readPath(std::string_view path, AutomationRequest& request, std::string& problem) const
    {
        return ParseAutomationPath(path, request.steps, problem) && keepsPathLimits(request.steps, problem);
    }

    // The words after a call's path, each an argument.
    bool readArguments(std::string_view rest, AutomationRequest& request, std::string& problem) const
    {
        // Arguments are added behind those the path's last step already has in parentheses, and
        // the places noted below count from there.
        std::vector<AutomationValue>& arguments = request.steps.back().arguments;
        while (!rest.empty()) {
            size_t length = 0;
            if (rest.front() == '"' && !quotedLength(rest, length))
                return fail(problem, "a string without its closing quote");
            // find gives npos when there is no '}', and adding 1 wraps that to 0; in `{a.b} 0` the
            // '}' is at 4, so the length is 5.
            if (rest.front() == '{' && (length = rest.find('}') + 1) == 0)
                return fail(problem, "a field's formula form without its '}'");
            if (rest.front() == '(' && !scanParentheses(rest, 2, length, problem))
                return false;
            // The length is still 0 only for a bare word, which runs to the next blank; a quote
            // inside it has no meaning.
            if (length == 0)
                while (length < rest.size() && !isScriptBlank(rest[length]))
                    ++length;
            // Refuses text stuck to a closed argument, such as `"a"b`.
            if (length < rest.size() && !isScriptBlank(rest[length]))
                return fail(problem, "no blank after an argument");
            const std::string_view word = rest.substr(0, length);
            if (arguments.size() == m_limits.maxArguments)
                return tooManyArguments(problem);
            AutomationValue argument;
            if (word.front() == '{' || word.front() == '(') {
                AutomationRunTimeArgument late;
                late.index = arguments.size();
                // Two characters are just the brackets, `{}` or `()`.
                if (word.size() == 2)
                    return fail(problem, word.front() == '{' ? "a field's formula form without a name"
                                                             : "an argument's path without its steps");
                if (word.front() == '{')
                    late.formulaForm = std::string(word);
                else if (!readArgumentPath(word.substr(1, word.size() - 2), late.path, problem))
                    return false;
                request.runTimeArguments.push_back(std::move(late));
            } else if (!ParseAutomationValue(word, argument, problem)) {
                return false;
            } else {
                noteConstantName(word, argument.get(), arguments.size(), request);
            }
            // For a run-time argument this adds an empty value, so that the place noted in its
            // index exists when the step runs and later arguments keep their order.
            arguments.push_back(std::move(argument));
            rest = trimmedScriptText(rest.substr(length));
        }
        return true;
    }

    // A bare word read as a string that is a name, and so may name a
    // constant, is looked up when its step runs.
    static void noteConstantName(std::string_view word, const VARIANT& read, size_t index, AutomationRequest& request)
    {
        // A quoted string starts with '"' and so stops here: quoting a constant's name passes it
        // as plain text. Numbers and booleans stop at the type.
        if (read.vt != VT_BSTR || word.empty() || !isScriptNameStart(word.front()))
            return;
        for (const char c : word)
            if (!isScriptNameStart(c) && !(c >= '0' && c <= '9'))
                return;
        AutomationRunTimeArgument late;
        late.index = index;
        // The loop above let only ASCII through, so widening each char gives the right UTF-16.
        late.constantName = std::u16string(word.begin(), word.end());
        request.runTimeArguments.push_back(std::move(late));
    }

    // Scans `text` past its strings, its parentheses nesting no deeper than
    // `maxDepth`: a path (maxDepth 1) ends at the first blank or '=' outside
    // them, an argument's path (maxDepth 2, starting with its '(') after
    // the ')' that closes it.
    static bool scanParentheses(std::string_view text, int maxDepth, size_t& end, std::string& problem)
    {
        const bool argument = maxDepth > 1;
        int depth = 0;
        bool quoted = false;
        for (end = 0; end < text.size(); ++end) {
            const char c = text[end];
            if (quoted) {
                // Skips the escaped character. A backslash at the very end takes `end` beyond the
                // text, but `quoted` is then still true and the scan fails below, so that position
                // is not used.
                if (c == '\\')
                    ++end;
                else if (c == '"')
                    quoted = false;
            } else if (c == '"') {
                quoted = true;
            } else if (c == '(') {
                if (++depth > maxDepth)
                    return fail(problem, "a path's parentheses do not nest");
            } else if (c == ')') {
                if (--depth < 0)
                    return fail(problem, "a ')' without its '('");
                if (argument && depth == 0) {
                    ++end;
                    return true;
                }
            } else if (!argument && depth == 0 && (isScriptBlank(c) || c == '=')) {
                return true;
            }
        }
        if (quoted)
            return fail(problem, "a string without its closing quote");
        // An argument's path succeeds only inside the loop, at its closing ')', so reaching the
        // end of the text is a failure for it at any depth.
        if (depth != 0 || argument)
            return fail(problem, argument ? "an argument's path without its ')'" : "an argument list without its ')'");
        // The path took the whole line: `end` is the text's size, and the caller finds nothing
        // after it, which makes a call without further arguments.
        return true;
    }

    bool readArgumentPath(std::string_view text, std::vector<AutomationStep>& path, std::string& problem) const
    {
        if (!ParseAutomationPath(text, path, problem))
            return false;
        return keepsPathLimits(path, problem);
    }

    bool keepsPathLimits(const std::vector<AutomationStep>& path, std::string& problem) const
    {
        if (path.size() > m_limits.maxPathSteps)
            return fail(problem, "a path of more than " + std::to_string(m_limits.maxPathSteps) + " steps");
        for (const AutomationStep& step : path)
            if (step.arguments.size() > m_limits.maxArguments)
                return tooManyArguments(problem);
        return true;
    }

    // The length of the double-quoted string `rest` starts with, its
    // quotes and escapes included; false when it is not closed.
    static bool quotedLength(std::string_view rest, size_t& length)
    {
        // Starts after the opening quote; for `"a\"b" 1` the escaped quote is skipped, the closing
        // one is at 5 and the length is 6.
        for (size_t at = 1; at < rest.size(); ++at) {
            if (rest[at] == '\\')
                ++at;
            else if (rest[at] == '"') {
                length = at + 1;
                return true;
            }
        }
        return false;
    }

    bool tooManyArguments(std::string& problem) const
    {
        return fail(problem, "more than " + std::to_string(m_limits.maxArguments) + " arguments");
    }

    static bool fail(std::string& problem, std::string what)
    {
        problem = std::move(what);
        return false;
    }

    // Both refer to the caller's data, so a reader must not outlive the line or the limits; what
    // the request shows is a copy.
    std::string_view m_text;
    const AutomationScriptLimits& m_limits;
};

// A control character other than a tab, which no step holds.
bool scriptLineHoldsControlCharacter(std::string_view line)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would be refused as control characters.
    for (const char c : line)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            return true;
    return false;
}

} // namespace

// When this returns false, `steps` may still hold those read before the failing line, so the
// result must be checked before running them.
bool ReadAutomationScript(std::string_view text, const AutomationScriptLimits& limits,
    std::vector<AutomationScriptStep>& steps, std::string& problem)
{
    steps.clear();
    if (text.size() > limits.maxBytes) {
        problem = "longer than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        // The last line may lack a '\n'; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        text.remove_prefix(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1);
        // Comes before the control character check, which would otherwise refuse every line of a
        // CRLF script.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string where = "line " + std::to_string(number) + ": ";
        // Measured before trimming and before comments are passed over, so outer blanks and
        // comment lines count too.
        if (line.size() > limits.maxLineLength) {
            problem = where + "longer than " + std::to_string(limits.maxLineLength) + " bytes";
            return false;
        }
        if (scriptLineHoldsControlCharacter(line)) {
            problem = where + "a control character";
            return false;
        }
        line = trimmedScriptText(line);
        if (line.empty() || line.front() == '#')
            continue;
        if (steps.size() == limits.maxSteps) {
            problem = where + "more than " + std::to_string(limits.maxSteps) + " steps";
            return false;
        }
        AutomationScriptStep step;
        step.line = number;
        std::string wrong;
        if (!AutomationScriptLineReader(line, limits).read(step.request, wrong)) {
            problem = where + wrong;
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}
