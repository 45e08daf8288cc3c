#pragma once
// Fills a caller's buffer the way the spooler's information calls do: an
// array of fixed structures at the start, the texts and blocks they point to
// after it. Used twice: once without a buffer to measure, once to write.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <string_view>

class InfoPacker {
public:
    // `buffer` null measures only. The variable part starts after `fixedBytes`.
    InfoPacker(BYTE* buffer, size_t fixedBytes);

    // Places the text and its terminator; where it lies in the buffer, or
    // null while measuring.
    LPWSTR text(std::u16string_view value);
    // Places a copy of the bytes, aligned for any structure.
    void* block(const void* data, size_t size);
    // Copies structure number `index` into the fixed part.
    void fixed(size_t index, const void* data, size_t size);

    size_t used() const { return m_used; }

private:
    size_t reserve(size_t size, size_t alignment);

    BYTE* m_buffer;
    size_t m_used;
};
