/*
 * Fills numbered placeholders in a message text with typed arguments. It goes over the format
 * twice: the first pass collects the type letter of each position, which is checked against the
 * arguments, and the second writes through a bounded buffer that cuts what does not fit. Both
 * passes read percent sequences with the same function, so the second relies on what the first
 * accepted. The resource variant formats a local copy of the string-table text and returns a heap
 * copy sized to the result.
 */
#include "foundation/strings/MessageFormatter.h"

#include "platform/mfc/core/AfxState.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr size_t MaxArguments = 10;
constexpr size_t MessageSize = 512;
constexpr size_t MaxResourceLength = MessageSize - 1;
// Room a cut text needs: at least one character, "..." and the terminator.
constexpr size_t MinRoomForCutText = 5;

// One "%" sequence of a format: either an escaped "%" or a placeholder.
struct PercentSequence {
    bool valid = false;
    bool escapedPercent = false;
    size_t position = 0; // 0-based argument position
    char16_t letter = 0;
    size_t length = 0; // characters of the format taken, "%" included
};

PercentSequence readPercentSequence(const char16_t* at)
{
    PercentSequence sequence;
    if (at[1] == u'%') {
        sequence.valid = true;
        sequence.escapedPercent = true;
        sequence.length = 2;
        return sequence;
    }
    size_t index = 1;
    size_t number = 0;
    while (at[index] >= u'0' && at[index] <= u'9') {
        // Past the largest position the value only needs to stay too large.
        if (number <= MaxArguments)
            number = number * 10 + static_cast<size_t>(at[index] - u'0');
        ++index;
    }
    // Rejects a percent sign without a number, a number without a letter after it, and positions
    // outside 1 to 10; testing for 0 first keeps the unsigned subtraction from wrapping. For
    // "%10s" the digits end at index 3, giving position 9, letter s and length 4.
    if (index == 1 || at[index] == 0 || number == 0 || number - 1 >= MaxArguments)
        return sequence;
    sequence.valid = true;
    sequence.position = number - 1;
    sequence.letter = at[index];
    sequence.length = index + 1;
    return sequence;
}

// Letters other than these four fit no argument, and neither does 0, the mark of a position the
// format did not name. argumentsFit relies on this to find gaps.
bool argumentFits(char16_t letter, const MessageArgument& argument)
{
    switch (letter) {
    case u'c':
    case u'd':
    case u'l':
        return !argument.isText();
    case u's':
        return argument.isText();
    default:
        return false;
    }
}

// Invariant: m_used stays below m_size, so terminate has a place to write. This needs a size of at
// least 1, which FormatMessageText checks before building the buffer.
class OutputBuffer {
public:
    OutputBuffer(char16_t* output, size_t size) : m_output(output), m_size(size) {}

    // A single character goes in only while one place is left after it.
    void putCharacter(char16_t c)
    {
        if (m_used + 1 < m_size)
            m_output[m_used++] = c;
    }

    // Whole when it fits with the terminator; else cut with "..." when there
    // is room for that; else nothing.
    void putText(std::u16string_view text)
    {
        size_t room = m_size - m_used;
        if (text.size() < room) {
            append(text);
        } else if (room >= MinRoomForCutText) {
            // With room 10 this takes 6 characters, then 3 dots, leaving the last place for the
            // terminator.
            append(text.substr(0, room - 4));
            append(u"...");
        }
    }

    void terminate() { m_output[m_used] = 0; }

private:
    void append(std::u16string_view text)
    {
        std::copy(text.begin(), text.end(), m_output + m_used);
        m_used += text.size();
    }

    char16_t* m_output;
    size_t m_size;
    size_t m_used = 0;
};

// A number in decimal, at most 11 characters for 32 bits.
class Decimal {
public:
    explicit Decimal(int32_t value)
    {
        char digits[16];
        auto result = std::to_chars(digits, digits + sizeof(digits), value);
        // to_chars writes no terminator, so the length is kept and bounds the view. The view
        // points into this object and must not outlive it.
        m_length = static_cast<size_t>(result.ptr - digits);
        std::copy(digits, result.ptr, m_digits);
    }
    std::u16string_view view() const { return std::u16string_view(m_digits, m_length); }

private:
    char16_t m_digits[16];
    size_t m_length;
};

// The letters by position and the number of placeholders; false for a
// format that is not one.
bool parseFormat(const char16_t* format, char16_t (&letters)[MaxArguments], size_t& count)
{
    count = 0;
    for (const char16_t* at = format; *at;) {
        if (*at != u'%') {
            ++at;
            continue;
        }
        PercentSequence sequence = readPercentSequence(at);
        if (!sequence.valid)
            return false;
        if (!sequence.escapedPercent) {
            letters[sequence.position] = sequence.letter;
            ++count;
        }
        at += sequence.length;
    }
    return true;
}

// Passing means that the placeholders use positions 1 to count, once each: "%1d %1d" counts 2 but
// leaves the second letter 0 and fails, as does "%2d" alone. Surplus arguments are allowed. The
// count is compared with MaxArguments first because the loop indexes letters by it.
bool argumentsFit(const char16_t (&letters)[MaxArguments], size_t count, MessageArguments arguments)
{
    if (count > MaxArguments || count > arguments.size())
        return false;
    for (size_t position = 0; position < count; ++position) {
        if (!argumentFits(letters[position], arguments[position]))
            return false;
    }
    return true;
}

void insertArgument(OutputBuffer& output, char16_t letter, const MessageArgument& argument)
{
    switch (letter) {
    case u'c':
        output.putCharacter(static_cast<char16_t>(argument.number() & 0xFFFF));
        break;
    case u'd':
        // Takes the low 16 bits and reads them as signed, so 65535 comes out as -1.
        output.putText(Decimal(static_cast<int16_t>(argument.number() & 0xFFFF)).view());
        break;
    case u'l':
        output.putText(Decimal(argument.number()).view());
        break;
    default:
        output.putText(argument.text());
        break;
    }
}

} // namespace

bool FormatMessageText(char16_t* output, size_t outputSize, const char16_t* format, MessageArguments arguments)
{
    if (!output || outputSize == 0)
        return false;
    // Emptied before the format is looked at, so a rejected format leaves an empty text; format
    // must therefore not share this buffer.
    output[0] = 0;
    if (!format)
        return false;
    char16_t letters[MaxArguments] = {};
    size_t count = 0;
    if (!parseFormat(format, letters, count) || !argumentsFit(letters, count, arguments))
        return false;

    OutputBuffer buffer(output, outputSize);
    for (const char16_t* at = format; *at;) {
        if (*at != u'%') {
            buffer.putCharacter(*at++);
            continue;
        }
        PercentSequence sequence = readPercentSequence(at);
        if (sequence.escapedPercent)
            buffer.putCharacter(u'%');
        else
            insertArgument(buffer, sequence.letter, arguments[sequence.position]);
        at += sequence.length;
    }
    buffer.terminate();
    return true;
}

std::unique_ptr<char16_t[]> LoadFormattedMessage(UINT id, MessageArguments arguments)
{
    const char16_t* resource = AfxFindStringResource(id);
    if (!resource)
        return nullptr;
    // The cut at 511 characters may fall inside a placeholder; parseFormat then rejects the format
    // and the result is null.
    std::u16string_view text = std::u16string_view(resource).substr(0, MaxResourceLength);
    char16_t format[MessageSize];
    std::copy(text.begin(), text.end(), format);
    format[text.size()] = 0;
    char16_t formatted[MessageSize];
    if (!FormatMessageText(formatted, MessageSize, format, arguments))
        return nullptr;
    size_t length = std::char_traits<char16_t>::length(formatted);
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[length + 1]);
    if (!copy)
        return nullptr;
    std::copy(formatted, formatted + length + 1, copy.get());
    return copy;
}
