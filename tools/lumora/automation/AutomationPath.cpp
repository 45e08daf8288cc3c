/*
 * Reads automation paths and values from text into steps and VARIANTs. The wrapper owns its
 * VARIANT: a copy duplicates the content and a move empties the source, so each string or object
 * is released once. Path arguments and separate values share the same scalar and quoted string
 * parsing. They differ for a bare word that is neither number nor boolean, which is an error
 * inside a path and a string as a value. Parse failures return false with a reason in problem,
 * while a put without a '=' returns false alone and leaves the message to the caller.
 */
#include "tools/lumora/automation/AutomationPath.h"

#include "platform/base/Utf.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <new>

// Initialised first because the assignment uses VariantCopy, which clears its destination; on an
// uninitialised VARIANT that could free a garbage pointer.
AutomationValue::AutomationValue(const AutomationValue& other)
{
    VariantInit(&m_value);
    *this = other;
}

// The bits are taken over with no new reference or string copy. Emptying the source is what
// prevents a second release.
AutomationValue::AutomationValue(AutomationValue&& other) noexcept : m_value(other.m_value)
{
    VariantInit(&other.m_value);
}

// VariantCopy allocates a new string or adds a reference to an object. Any failure of it is thrown
// as bad_alloc, so callers need not check a result.
AutomationValue& AutomationValue::operator=(const AutomationValue& other)
{
    if (this != &other && FAILED(VariantCopy(&m_value, &other.m_value)))
        throw std::bad_alloc();
    return *this;
}

AutomationValue& AutomationValue::operator=(AutomationValue&& other) noexcept
{
    // Without this test a self-move would clear the value and then take over the freed content.
    if (this != &other) {
        VariantClear(&m_value);
        m_value = other.m_value;
        VariantInit(&other.m_value);
    }
    return *this;
}

AutomationValue AutomationValue::fromLong(LONG number)
{
    AutomationValue made;
    made.m_value.vt = VT_I4;
    made.m_value.lVal = number;
    return made;
}

AutomationValue AutomationValue::fromDouble(double number)
{
    AutomationValue made;
    made.m_value.vt = VT_R8;
    made.m_value.dblVal = number;
    return made;
}

AutomationValue AutomationValue::fromBool(bool flag)
{
    AutomationValue made;
    made.m_value.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be stored as it is.
    made.m_value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return made;
}

AutomationValue AutomationValue::fromText(const std::u16string& text)
{
    AutomationValue made;
    made.m_value.vt = VT_BSTR;
    // Made by length, so embedded null characters are kept and an empty text gives an empty string
    // instead of a null pointer, which here means only that memory ran out.
    made.m_value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!made.m_value.bstrVal)
        throw std::bad_alloc();
    return made;
}

namespace {

bool isAutomationNameStart(char c)
{
    // Plain ASCII ranges, so the result does not depend on the C locale and bytes of multibyte
    // characters are refused.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isAutomationNamePart(char c)
{
    return isAutomationNameStart(c) || (c >= '0' && c <= '9');
}

// Only text is folded to lower case, so word has to be given in lower case.
bool equalsWordIgnoringCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i])
            return false;
    }
    return true;
}

// An integer (VT_I4, or VT_R8 past 32 bits), a decimal number or a
// boolean; false for any other text.
bool parseAutomationScalar(std::string_view text, AutomationValue& value)
{
    if (equalsWordIgnoringCase(text, "true") || equalsWordIgnoringCase(text, "false")) {
        // Only the two words get this far, and "true" is the one with four letters.
        value = AutomationValue::fromBool(text.size() == 4);
        return true;
    }
    std::string_view digits = text;
    // from_chars does not accept a leading plus sign, so one is removed. The next check refuses a
    // second one, as in ++5.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '+')
        return false;
    // Only plain decimal forms: no "inf", "nan" or hexadecimal digits.
    for (const char c : digits)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return false;
    // Tried as an integer first. 2147483647 becomes a VT_I4; 2147483648 does not fit a LONG and
    // goes on to the double, as does 12.5, where the integer parse stops at the point.
    int64_t whole = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    if (error == std::errc() && end == digits.data() + digits.size() && whole >= std::numeric_limits<LONG>::min()
        && whole <= std::numeric_limits<LONG>::max()) {
        value = AutomationValue::fromLong(static_cast<LONG>(whole));
        return true;
    }
    double real = 0;
    const auto [realEnd, realError] = std::from_chars(digits.data(), digits.data() + digits.size(), real);
    // The whole text must be used up, which refuses 1.2.3, and a value beyond the range of a
    // double, such as 1e999, fails as well.
    if (realError != std::errc() || realEnd != digits.data() + digits.size())
        return false;
    value = AutomationValue::fromDouble(real);
    return true;
}

// Reads the steps and their arguments, one character at a time.
class AutomationPathReader {
public:
    explicit AutomationPathReader(std::string_view text) : m_text(text) {}

    // The loop body runs before the first test, so success means at least one step. An empty path
    // or one ending in a dot fails for want of a name. After a failure steps holds those read so
    // far.
    bool readPath(std::vector<AutomationStep>& steps, std::string& problem)
    {
        steps.clear();
        do {
            AutomationStep step;
            if (!readStep(step, problem))
                return false;
            steps.push_back(std::move(step));
        } while (take('.'));
        // Anything after the last step is an error. Blanks are skipped only inside parentheses, so
        // "A .B" stops at the blank.
        if (m_at != m_text.size())
            return fail(problem, "unexpected '" + std::string(1, m_text[m_at]) + "'");
        return true;
    }

    // A double-quoted string whose opening quote is next.
    bool readQuoted(std::u16string& text, std::string& problem)
    {
        // Collected as bytes and converted in one go, so a multibyte UTF-8 character is never
        // converted in pieces.
        std::string bytes;
        // Passes the opening quote without testing it; both callers have looked at it before.
        ++m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (c == '\\') {
                if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\\'))
                    return fail(problem, "a string escapes only \\\" and \\\\");
                c = m_text[m_at++];
            }
            bytes += c;
        }
        // The loop ends at a closing quote or at the end of the text, and this tells the two
        // apart.
        if (!take('"'))
            return fail(problem, "a string without its closing quote");
        text = FromUtf8(bytes);
        return true;
    }

    bool atEnd() const { return m_at == m_text.size(); }

private:
    bool readStep(AutomationStep& step, std::string& problem)
    {
        const size_t start = m_at;
        if (m_at >= m_text.size() || !isAutomationNameStart(m_text[m_at]))
            return fail(problem, m_at >= m_text.size() ? "a step without its name" : "a name expected");
        while (m_at < m_text.size() && isAutomationNamePart(m_text[m_at]))
            ++m_at;
        step.name = FromUtf8(m_text.substr(start, m_at - start));
        // Parentheses alone make a step a call: Count leaves call false, while Count() sets it
        // with no arguments, and GetAutomationPath then adds DISPATCH_METHOD to the flags.
        if (!take('('))
            return true;
        step.call = true;
        skipBlanks();
        // The empty list is handled apart because the loop below demands an argument each time
        // round, which is also why (1,) fails.
        if (take(')'))
            return true;
        do {
            AutomationValue argument;
            if (!readArgument(argument, problem))
                return false;
            step.arguments.push_back(std::move(argument));
        } while (take(','));
        if (!take(')'))
            return fail(problem, "an argument list without its ')'");
        return true;
    }

    bool readArgument(AutomationValue& argument, std::string& problem)
    {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            std::u16string text;
            if (!readQuoted(text, problem))
                return false;
            argument = AutomationValue::fromText(text);
        } else {
            const size_t start = m_at;
            // A bare argument ends at a comma, a closing parenthesis or a blank. Item(5) is read
            // as a number, but Item(D) fails and has to be written Item("D").
            while (m_at < m_text.size() && m_text[m_at] != ',' && m_text[m_at] != ')' && m_text[m_at] != ' ')
                ++m_at;
            if (!parseAutomationScalar(m_text.substr(start, m_at - start), argument))
                return fail(problem, "an argument is an integer, true, false or a quoted string");
        }
        // Leaves the reader at the comma or parenthesis the caller expects. In (1 2) it stands at
        // the 2, and the list is reported as lacking its ')'.
        skipBlanks();
        return true;
    }

    // Moves on only when c is next, so callers can use it both as a test and as a step forward.
    bool take(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
    }

    static bool fail(std::string& problem, std::string what)
    {
        problem = std::move(what);
        return false;
    }

    // A view, not a copy: the text passed to the constructor has to outlive the reader.
    std::string_view m_text;
    // Never passes the end of the text. Code that reads a character compares it with the size
    // first, so a new reading method has to do the same.
    size_t m_at = 0;
};

} // namespace

bool ParseAutomationPath(std::string_view path, std::vector<AutomationStep>& steps, std::string& problem)
{
    AutomationPathReader reader(path);
    return reader.readPath(steps, problem);
}

// Splits at the first '=' outside quotes and parentheses, so A.Item("x=y").B=1=2 gives the path
// A.Item("x=y").B and the value 1=2. Neither output is touched when there is no such sign.
bool SplitAutomationPut(std::string_view put, std::string& path, std::string& value)
{
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < put.size(); ++i) {
        const char c = put[i];
        if (quoted) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == '=' && depth == 0) {
            path = put.substr(0, i);
            value = put.substr(i + 1);
            return true;
        }
    }
    return false;
}

bool ParseAutomationValue(std::string_view text, AutomationValue& value, std::string& problem)
{
    // An opening quote commits the text to the quoted form: a missing closing quote or anything
    // after it is an error and does not fall back to a bare string.
    if (!text.empty() && text.front() == '"') {
        AutomationPathReader reader(text);
        std::u16string quoted;
        if (!reader.readQuoted(quoted, problem))
            return false;
        if (!reader.atEnd()) {
            problem = "text after the closing quote";
            return false;
        }
        value = AutomationValue::fromText(quoted);
        return true;
    }
    // Text that is no scalar is taken as it stands, blanks included: 12 is a number, while 12pt, "
    // 5" with its blank and an empty text become strings. Quotes are the way to pass "12" or
    // "true" as text.
    if (!parseAutomationScalar(text, value))
        value = AutomationValue::fromText(FromUtf8(text));
    return true;
}
