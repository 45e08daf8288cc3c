#include "foundation/strings/TextCopies.h"

#include "foundation/strings/CharacterClasses.h"
#include "platform/nls/CodePages.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

uint32_t WideLength(const char16_t* text)
{
    if (!text)
        return 0;
    return static_cast<uint32_t>(std::char_traits<char16_t>::length(text));
}

char16_t GetCharAt(const char16_t* text, uint32_t index)
{
    return text ? text[index] : 0;
}

char16_t* SafeStrCopy(char16_t* dest, uint32_t size, const char16_t* source)
{
    if (!dest)
        return nullptr;
    if (size == 0)
        return dest;
    uint32_t length = std::min(WideLength(source), size - 1);
    std::copy(source, source + length, dest);
    dest[length] = 0;
    return dest;
}

char16_t* SafeStrCopyN(char16_t* dest, uint32_t size, const char16_t* source, uint32_t count)
{
    if (!dest || count == 0 || size == 0)
        return nullptr;
    uint32_t end = std::min(count, size) - 1;
    uint32_t length = std::min(WideLength(source), end);
    std::copy(source, source + length, dest);
    dest[length] = 0;
    dest[end] = 0;
    return dest;
}

char16_t* SafeStrCat(char16_t* dest, uint32_t size, const char16_t* source)
{
    if (!dest)
        return nullptr;
    if (!source)
        return dest;
    const char16_t* terminator = std::find(dest, dest + size, char16_t(0));
    if (terminator == dest + size)
        return dest;
    auto used = static_cast<uint32_t>(terminator - dest);
    SafeStrCopy(dest + used, size - used, source);
    return dest;
}

std::unique_ptr<char16_t[]> DuplicateString(const char16_t* text)
{
    if (!text)
        return nullptr;
    size_t units = std::char_traits<char16_t>::length(text) + 1;
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[units]);
    if (copy)
        std::copy(text, text + units, copy.get());
    return copy;
}

std::unique_ptr<char16_t[]> AnsiToWideAlloc(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    if (length >= INT_MAX)
        return nullptr;
    // One byte never becomes more than one unit, and the zeroed buffer keeps
    // a failed conversion an empty text.
    std::unique_ptr<char16_t[]> wide(new (std::nothrow) char16_t[length + 1]());
    if (wide && length > 0)
        MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), wide.get(), static_cast<int>(length));
    return wide;
}

std::unique_ptr<char[]> WideToAnsiAlloc(const char16_t* text)
{
    if (!text)
        return nullptr;
    size_t length = std::char_traits<char16_t>::length(text);
    if (length >= INT_MAX / 2)
        return nullptr;
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[2 * length + 1]());
    // The conversion may fill 2 x length bytes; the last zero stays.
    if (bytes && length > 0)
        WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), bytes.get(), static_cast<int>(2 * length), nullptr, nullptr);
    return bytes;
}

void TrimTrailingBlanks(char16_t* buffer, uint32_t length)
{
    if (!buffer || buffer[0] == 0)
        return;
    if (length == 0)
        length = WideLength(buffer);
    else if (buffer[length - 1] == 0)
        --length;
    uint32_t kept = length;
    while (kept > 0 && IsBlankChar(buffer[kept - 1]))
        --kept;
    // Only a cut writes, so a buffer of exactly `length` units is safe.
    if (kept < length)
        buffer[kept] = 0;
}

int32_t FormatToBufferA(char* buffer, uint32_t size, const char* format, ...)
{
    if (!buffer || size == 0 || !format)
        return -1;
    va_list arguments;
    va_start(arguments, format);
    int written = std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
    if (written < 0) {
        buffer[0] = 0;
        return -1;
    }
    return static_cast<uint32_t>(written) < size ? written : -1;
}

void FillChars(char16_t* buffer, char16_t ch, uint32_t count)
{
    if (buffer)
        std::fill(buffer, buffer + count, ch);
}
