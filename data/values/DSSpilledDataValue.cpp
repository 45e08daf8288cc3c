/*
 * Loads a value's bytes from a spill stream on first request and keeps them in a locked global
 * memory block. getValuePointer does the work, and getGlobalMemory and the inherited comparisons
 * rely on it. The state lies in two members: m_globalMemory is the block, and m_value is its
 * locked address, null while the block is not locked by this object. releaseGlobalMemory clears
 * both, after which the next request reads the stream again.
 */
#include "data/values/DSSpilledDataValue.h"

#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(DSSpilledDataValue, DSCachedDataValue)

namespace {

// Reads `size` bytes at `position` of `stream` into `into`, holding the
// stream's lock around the seek and the read; the stream's status.
uint32_t spilledReadAt(CSFileBase& stream, uint32_t position, void* into, uint32_t size)
{
    // seek takes a signed 32-bit offset, so a larger position would turn negative in the cast
    // below.
    if (position > static_cast<uint32_t>(INT32_MAX))
        return ReportError(Status::InvalidSeekAddress);
    const bool locked = stream.lock();
    uint32_t reached = 0;
    uint32_t status = stream.seek(static_cast<int32_t>(position), CSFileBase::begin, reached);
    if (!status && reached != position)
        status = ReportError(Status::InvalidSeekAddress);
    uint32_t read = 0;
    if (!status)
        status = stream.read(into, size, read);
    if (!status && read != size)
        status = ReportError(Status::EndOfFile);
    // Reached on failure too, as the steps above record a status instead of returning early.
    if (locked)
        stream.unlock();
    return status;
}

} // namespace

DSSpilledDataValue::DSSpilledDataValue(RDFieldDefinition* field, CSFileBase* spillStream, uint32_t size,
    uint32_t streamPosition)
    : m_streamPosition(streamPosition), m_spillStream(spillStream)
{
    m_fieldDefinition = field;
    // m_ownSize is the byte count in the stream here; m_ownValue stays null because the bytes live
    // in global memory.
    m_ownSize = size;
    m_isMemo = field && field->isMemoField() ? 1 : 0;
    m_valueType = field ? static_cast<uint32_t>(field->getValueType()) : 0;
}

DSSpilledDataValue::~DSSpilledDataValue()
{
    releaseGlobalMemory();
}

uint32_t DSSpilledDataValue::getValuePointer(const void*& value)
{
    value = nullptr;
    if (m_value) {
        value = m_value;
        return Status::Ok;
    }
    // A block taken through setGlobalMemory has not been locked yet; it is locked here without
    // touching the stream.
    if (m_globalMemory) {
        void* locked = GlobalLock(m_globalMemory);
        if (!locked)
            return ReportError(DSDataValueStatus::SpilledFetchFailed, Status::MemoryFull);
        m_value = value = locked;
        return Status::Ok;
    }
    // Room past the stored bytes keeps a text terminated and a fixed-width
    // value whole, whatever size the stream gave: the zeroed terminator
    // starts at an even offset even when the size is odd.
    const size_t stored = size_t{std::max(m_ownSize, FixedValueSize(static_cast<int32_t>(m_valueType)))};
    // Size 5 gives 6 + 2 = 8 bytes with the terminator at offset 6; size 4 gives 4 + 2 = 6 with it
    // at offset 4.
    const size_t room = (stored + 1) / 2 * 2 + 2;
    HGLOBAL memory = GlobalAlloc(GHND, room);
    void* locked = memory ? GlobalLock(memory) : nullptr;
    if (!locked) {
        if (memory)
            GlobalFree(memory);
        return ReportError(DSDataValueStatus::SpilledFetchFailed, Status::MemoryFull);
    }
    const uint32_t status = m_spillStream ? spilledReadAt(*m_spillStream, m_streamPosition, locked, m_ownSize)
                                          : ReportError(Status::InvalidFileHandle);
    if (status) {
        GlobalUnlock(memory);
        GlobalFree(memory);
        return ReportError(DSDataValueStatus::SpilledFetchFailed, status);
    }
    // The members are set only after a complete read, so a failure leaves nothing half fetched.
    m_globalMemory = memory;
    m_value = value = locked;
    return Status::Ok;
}

uint32_t DSSpilledDataValue::setGlobalMemory(HGLOBAL handle)
{
    // Passing the handle already held must not free it. A different one starts with m_value null
    // until getValuePointer locks it.
    if (handle != m_globalMemory)
        releaseGlobalMemory();
    m_globalMemory = handle;
    return Status::Ok;
}

uint32_t DSSpilledDataValue::getGlobalMemory(HGLOBAL& handle)
{
    handle = nullptr;
    const void* value = nullptr;
    if (const uint32_t status = getValuePointer(value))
        return status;
    // The block stays owned and locked by this value; the caller only borrows the handle.
    handle = m_globalMemory;
    return Status::Ok;
}

void DSSpilledDataValue::releaseGlobalMemory()
{
    if (m_globalMemory) {
        if (m_value)
            GlobalUnlock(m_globalMemory);
        GlobalFree(m_globalMemory);
    }
    m_globalMemory = nullptr;
    m_value = nullptr;
}

uint32_t DSSpilledDataValue::isEqualValue(DSDataValue* other, bool& equal)
{
    equal = false;
    if (!m_isMemo && m_valueType != static_cast<uint32_t>(DSValueType::String))
        return Status::Ok;
    return DSFieldDataValue::isEqualValue(other, equal);
}

uint32_t DSSpilledDataValue::setValue(const void*)
{
    return ReportError(Status::NotImplemented);
}
