/*
 * Builds a message from its string-table pattern, returning an empty string if loading, allocation
 * or formatting fails.
 */
#include "database/designimport/DesignMessages.h"

#include <new>
#include <vector>

CString DesignMessages::format(UINT id, std::initializer_list<MessageArgument> arguments)
{
    CString pattern;
    if (!pattern.LoadString(id))
        return CString();
    // Pattern, terminator, each text's length and 12 units for any other argument: a pattern of 10
    // with a text of 5 and one number gives 28.
    size_t room = static_cast<size_t>(pattern.GetLength()) + 1;
    for (const MessageArgument& argument : arguments)
        room += argument.isText() ? std::char_traits<char16_t>::length(argument.text()) : 12;
    std::vector<char16_t> output;
    try {
        output.resize(room);
    } catch (const std::bad_alloc&) {
        return CString();
    }
    if (!FormatMessageText(output.data(), output.size(), pattern.GetString(),
            MessageArguments(arguments.begin(), arguments.size())))
        return CString();
    return CString(output.data());
}
