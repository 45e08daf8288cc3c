/*
 * Packs bits into a byte array and moves them to and from an archive. m_bitCount holds the exact
 * number of bits and m_bytes the rounded-up storage, so sizing and loading must keep the two in
 * step.
 */
#include "foundation/containers/CSBitArray.h"

#include "foundation/containers/CSArrayOperations.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/files/CArchive.h"

IMPLEMENT_DYNAMIC(CSBitArray, CSObject)

namespace {

int32_t bytesFor(int32_t bits)
{
    // Rounds up: 9 bits give 16 / 8 = 2 bytes. The sum is 64-bit because adding 7 to a count near
    // the 32-bit maximum would overflow.
    return static_cast<int32_t>((static_cast<int64_t>(bits) + 7) / 8);
}

} // namespace

bool CSBitArray::setSize(int32_t bits, int32_t growBy)
{
    if (bits < 0)
        return false;
    if (!CSRunArrayOperation([&] { m_bytes.SetSize(bytesFor(bits), growBy > 0 ? bytesFor(growBy) : -1); }))
        return false;
    // Updated only after the bytes were resized, so a failure leaves both members as they were.
    m_bitCount = static_cast<uint32_t>(bits);
    return true;
}

bool CSBitArray::getBit(uint32_t index) const
{
    // Bit 10 is bit 2 of byte 1.
    return (m_bytes.GetAt(static_cast<int32_t>(index / 8)) >> (index % 8)) & 1;
}

void CSBitArray::setBit(uint32_t index, bool value)
{
    BYTE& byte = m_bytes.ElementAt(static_cast<int32_t>(index / 8));
    BYTE mask = static_cast<BYTE>(1u << (index % 8));
    byte = static_cast<BYTE>(value ? byte | mask : byte & ~mask);
}

void CSBitArray::getBytes(uint32_t& byteCount, BYTE*& data)
{
    byteCount = static_cast<uint32_t>(m_bytes.GetSize());
    data = m_bytes.GetData();
}

uint32_t CSBitArray::serializeBits(CArchive& archive)
{
    try {
        if (archive.IsStoring()) {
            archive << static_cast<DWORD>(m_bitCount) << static_cast<DWORD>(m_bytes.GetSize());
            if (!m_bytes.IsEmpty())
                archive.Write(m_bytes.GetData(), static_cast<UINT>(m_bytes.GetSize()));
            return Status::Ok;
        }
        DWORD bits = 0;
        DWORD bytes = 0;
        archive >> bits >> bytes;
        // Checked before SetSize allocates anything; a byte count above 2147483647 turns negative
        // in the cast and is refused.
        if (uint32_t status = CSCheckArchiveCount(archive, static_cast<int32_t>(bytes), 1)) {
            setSize(0);
            return status;
        }
        // 12 bits must come with 2 bytes. In 32 bits, 4294967295 + 7 would wrap to 6 and match a
        // byte count of 0.
        if (bytes != (static_cast<uint64_t>(bits) + 7) / 8)
            AfxThrowArchiveException(CArchiveException::genericException);
        m_bytes.SetSize(static_cast<int32_t>(bytes));
        m_bitCount = 0;
        if (bytes != 0 && archive.Read(m_bytes.GetData(), bytes) != bytes)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        m_bitCount = bits;
        return Status::Ok;
    } catch (const CException& exception) {
        // Only a load can leave the members half filled; a failed store keeps the array.
        if (archive.IsLoading())
            setSize(0);
        return ErrorCodeFromException(exception);
    } catch (const std::bad_alloc&) {
        if (archive.IsLoading())
            setSize(0);
        return ReportError(Status::MemoryFull);
    }
}
