/*
 * Wraps LoadFormattedMessage, turning null into an empty string and freeing the buffer.
 */
#include "designer/experts/ChartExpertStrings.h"

CString ChartExpertString(UINT id, std::initializer_list<MessageArgument> arguments)
{
    const std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, arguments);
    return text ? CString(text.get()) : CString();
}
