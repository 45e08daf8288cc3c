#include "platform/spooler/InfoPacker.h"

#include <cstring>

InfoPacker::InfoPacker(BYTE* buffer, size_t fixedBytes) : m_buffer(buffer), m_used(fixedBytes)
{
}

size_t InfoPacker::reserve(size_t size, size_t alignment)
{
    size_t offset = (m_used + alignment - 1) / alignment * alignment;
    m_used = offset + size;
    return offset;
}

LPWSTR InfoPacker::text(std::u16string_view value)
{
    size_t bytes = (value.size() + 1) * sizeof(WCHAR);
    size_t offset = reserve(bytes, alignof(WCHAR));
    if (!m_buffer)
        return nullptr;
    std::memcpy(m_buffer + offset, value.data(), value.size() * sizeof(WCHAR));
    std::memset(m_buffer + offset + value.size() * sizeof(WCHAR), 0, sizeof(WCHAR));
    return reinterpret_cast<LPWSTR>(m_buffer + offset);
}

void* InfoPacker::block(const void* data, size_t size)
{
    size_t offset = reserve(size, alignof(std::max_align_t));
    if (!m_buffer)
        return nullptr;
    std::memcpy(m_buffer + offset, data, size);
    return m_buffer + offset;
}

void InfoPacker::fixed(size_t index, const void* data, size_t size)
{
    if (m_buffer)
        std::memcpy(m_buffer + index * size, data, size);
}
