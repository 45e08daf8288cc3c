/*
 * Checks that a path exists and hands the same text back as its long form, first as a size query,
 * then as a copy.
 */
#include "foundation/files/LongPaths.h"

#include <sys/stat.h>

#include <algorithm>

uint32_t GetLongPath(const char16_t* shortPath, char16_t* buffer, uint32_t size)
{
    if (!shortPath || !*shortPath)
        return 0;
    CString path(shortPath);
    struct stat status{};
    if (stat(path.ToUtf8().c_str(), &status) != 0)
        return 0;
    // Counted in 16-bit characters, not UTF-8 bytes: a 10-character path needs size 11, and size
    // 10 returns 11.
    uint32_t length = static_cast<uint32_t>(path.GetLength());
    if (!buffer || length + 1 > size)
        return length + 1;
    std::copy_n(path.GetString(), length + 1, buffer);
    return length;
}

void GetLongPathText(CString& text)
{
    uint32_t needed = GetLongPath(text, nullptr, 0);
    if (needed == 0)
        return;
    std::u16string buffer(needed, u'\0');
    uint32_t length = GetLongPath(text, buffer.data(), needed);
    // The path can vanish between the two calls; the text then stays as it was.
    if (length == 0 || length >= needed)
        return;
    buffer.resize(length);
    text = CString(std::move(buffer));
}
