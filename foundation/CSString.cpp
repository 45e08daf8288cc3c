#include "foundation/CSString.h"

#include "platform/mfc/AfxState.h"

namespace {
constexpr size_t FormattedSize = 512;
}

bool CSString::formatResource(UINT id, std::initializer_list<MessageArgument> arguments)
{
    Empty();
    const char16_t* format = AfxFindStringResource(id);
    if (!format)
        return false;
    char16_t buffer[FormattedSize];
    if (!FormatMessageText(buffer, FormattedSize, format, MessageArguments(arguments.begin(), arguments.size())))
        return false;
    CString::operator=(buffer);
    return true;
}
