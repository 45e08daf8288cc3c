/*
 * Keeps each string in one malloc block: a 4-byte length, the characters, then a zero terminator.
 * Callers hold a pointer to the characters, so freeing and measuring step back over the prefix.
 */
#include "platform/com/Bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr size_t PrefixSize = sizeof(uint32_t);

char* prefixOf(BSTR text)
{
    return reinterpret_cast<char*>(text) - PrefixSize;
}

} // namespace

BSTR SysAllocString(const OLECHAR* text)
{
    if (!text)
        return nullptr;
    // Counts up to the first zero character; text with zeros inside needs SysAllocStringLen.
    size_t length = std::char_traits<OLECHAR>::length(text);
    if (length > std::numeric_limits<UINT>::max())
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length)
{
    // The byte length must fit its 32-bit prefix.
    if (length > (std::numeric_limits<uint32_t>::max() - PrefixSize - sizeof(OLECHAR)) / sizeof(OLECHAR))
        return nullptr;
    uint32_t bytes = length * static_cast<uint32_t>(sizeof(OLECHAR));
    // Three characters store a length of 6 in a block of 4 + 6 + 2 = 12 bytes.
    char* block = static_cast<char*>(std::malloc(PrefixSize + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, PrefixSize);
    auto* result = reinterpret_cast<BSTR>(block + PrefixSize);
    if (text)
        std::memcpy(result, text, bytes);
    else
        std::memset(result, 0, bytes);
    result[length] = 0;
    return result;
}

void SysFreeString(BSTR text)
{
    // The block starts at the prefix, so free must get that address, not the text's.
    if (text)
        std::free(prefixOf(text));
}

UINT SysStringByteLen(BSTR text)
{
    if (!text)
        return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, prefixOf(text), PrefixSize);
    return bytes;
}

UINT SysStringLen(BSTR text)
{
    // Comes from the prefix, so zeros inside the text are counted.
    return SysStringByteLen(text) / sizeof(OLECHAR);
}
