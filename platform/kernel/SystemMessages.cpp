/*
 * Looks a result code up by binary search in a constant table and returns a copy of its text, cut
 * to the caller's limit.
 */
#include "platform/kernel/SystemMessages.h"

#include <algorithm>
#include <iterator>

namespace {

struct SystemMessage {
    // The search key: entries must ascend as unsigned values, or the binary search can miss codes
    // that are in the table.
    uint32_t result;
    const char16_t* text;
};

// The codes the automation hands to its callers, in order.
constexpr SystemMessage Messages[] = {
    {0x00000000u, u"The operation completed successfully.\r\n"},
    {0x80004001u, u"Not implemented\r\n"},
    {0x80004002u, u"No such interface supported\r\n"},
    {0x80004003u, u"Invalid pointer\r\n"},
    {0x80004004u, u"Operation aborted\r\n"},
    {0x80004005u, u"Unspecified error\r\n"},
    {0x8000FFFFu, u"Catastrophic failure\r\n"},
    {0x80020005u, u"Type mismatch.\r\n"},
    {0x80020008u, u"Bad variable type.\r\n"},
    {0x8002000Bu, u"Invalid index.\r\n"},
    {0x8002802Bu, u"Element not found.\r\n"},
    {0x80030008u, u"There is insufficient memory available to complete operation.\r\n"},
    {0x80040111u, u"ClassFactory cannot supply requested class\r\n"},
    {0x80040154u, u"Class not registered\r\n"},
    {0x80070002u, u"The system cannot find the file specified.\r\n"},
    {0x80070005u, u"Access is denied.\r\n"},
    {0x8007000Eu, u"Not enough memory resources are available to complete this operation.\r\n"},
    {0x80070057u, u"The parameter is incorrect.\r\n"},
};

} // namespace

std::u16string SystemMessageText(HRESULT result, size_t limit)
{
    // Unsigned, since as a signed number 0x80004005 is negative and would sort before 0.
    const auto code = static_cast<uint32_t>(result);
    const auto* found = std::lower_bound(std::begin(Messages), std::end(Messages), code,
        [](const SystemMessage& message, uint32_t value) { return message.result < value; });
    // The search stops at the first entry not below the code: 0x80004006 lands on 0x8000FFFF,
    // which this comparison rejects.
    if (found == std::end(Messages) || found->result != code)
        return {};
    std::u16string text(found->text);
    // The closing line break counts too: a limit of 17 leaves "Unspecified error" without it.
    if (text.size() > limit)
        text.resize(limit);
    return text;
}
