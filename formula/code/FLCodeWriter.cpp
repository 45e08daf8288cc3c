#include "formula/code/FLCodeWriter.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t EncodingFailed = 29301;

template <typename Integer>
void littleEndian(Integer value, uint8_t* bytes)
{
    for (size_t i = 0; i < sizeof(Integer); ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

} // namespace

void FLCodeWriter::put(const void* bytes, size_t count)
{
    if (m_buffer) {
        if (m_position > m_capacity || count > m_capacity - m_position) {
            m_overflowed = true;
            m_position += count;
            return;
        }
        std::memcpy(m_buffer + m_position, bytes, count);
    }
    m_position += count;
}

void FLCodeWriter::instruction(FLOpcode opcode, uint32_t start, uint32_t end)
{
    u8(opcode);
    u32(start);
    u32(end);
}

void FLCodeWriter::u8(uint8_t value)
{
    put(&value, 1);
}

void FLCodeWriter::u16(uint16_t value)
{
    uint8_t bytes[2];
    littleEndian(value, bytes);
    put(bytes, sizeof(bytes));
}

void FLCodeWriter::u32(uint32_t value)
{
    uint8_t bytes[4];
    littleEndian(value, bytes);
    put(bytes, sizeof(bytes));
}

void FLCodeWriter::f64(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    uint8_t bytes[8];
    littleEndian(bits, bytes);
    put(bytes, sizeof(bytes));
}

void FLCodeWriter::text(const CString& value)
{
    for (char16_t unit : value.view())
        u16(unit);
    u16(0);
}

void FLCodeWriter::ref(const void* object)
{
    uint8_t bytes[FLRefWidth];
    littleEndian(reinterpret_cast<uintptr_t>(object), bytes);
    put(bytes, sizeof(bytes));
}

void FLCodeWriter::patchU32(size_t offset, uint32_t value)
{
    if (!m_buffer)
        return;
    if (offset > m_capacity || m_capacity - offset < 4) {
        m_overflowed = true;
        return;
    }
    littleEndian(value, m_buffer + offset);
}

uint32_t BuildCodeBlock(const std::function<uint32_t(FLCodeWriter&)>& emit, FLCodeBlock& block)
{
    FLCodeWriter measuring;
    if (const uint32_t status = emit(measuring))
        return status;
    const size_t length = measuring.position();
    if (length > UINT32_MAX)
        return ReportError(EncodingFailed);
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(length);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    FLCodeWriter writing(bytes.data(), bytes.size());
    if (const uint32_t status = emit(writing))
        return status;
    if (writing.overflowed() || writing.position() != length)
        return ReportError(EncodingFailed);
    block = FLCodeBlock(std::move(bytes));
    return Status::Ok;
}
