/*
 * Turns string-table entries and plain numbers into the CString texts that status sinks show.
 */
#include "data/status/DSStatusSink.h"

#include "foundation/strings/MessageFormatter.h"

#include <string>

IMPLEMENT_DYNAMIC(DSStatusSink, CSStatusSink)

CString FormatStatusText(uint32_t id, std::initializer_list<MessageArgument> arguments)
{
    const std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, arguments);
    // A null result becomes an empty text, not an error.
    return text ? CString(text.get()) : CString();
}

CString StatusNumberText(int32_t number)
{
    const std::string digits = std::to_string(number);
    return CString(std::u16string(digits.begin(), digits.end()));
}
