/*
 * Moves a memo text or BLOB from its place in a stream into memory the value owns, and hands out a
 * pointer to the bytes with the count that may be used. loadValue checks the place, reads under
 * the stream's lock and passes the finished block to setValue or setGlobalMemory. Both go through
 * freeHoldings, so at most one kind of holding exists at a time. A failed load frees its own block
 * and leaves the value as it was.
 */
#include "data/records/DSMemoValue.h"

#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <cstring>

IMPLEMENT_DYNAMIC(DSMemoValue, CSObject)

namespace {

// A text read from a stream gets one zero character after its bytes.
constexpr uint32_t kMemoTerminatorBytes = 2;

// Holds the stream's lock for a seek and read, and gives it back on every
// way out.
class MemoStreamLock {
public:
    explicit MemoStreamLock(CSFileBase& stream) : m_stream(stream), m_locked(stream.lock()) {}
    ~MemoStreamLock()
    {
        if (m_locked)
            m_stream.unlock();
    }
    MemoStreamLock(const MemoStreamLock&) = delete;
    MemoStreamLock& operator=(const MemoStreamLock&) = delete;

private:
    CSFileBase& m_stream;
    bool m_locked;
};

// Reads `size` bytes at `position` of `stream` into `target`; fewer bytes
// than asked for is the end of the stream.
uint32_t readMemoBytes(CSFileBase& stream, uint32_t position, uint32_t size, void* target)
{
    uint32_t reached = 0;
    if (const uint32_t status = stream.seek(static_cast<int32_t>(position), CSFileBase::begin, reached))
        return status;
    uint32_t read = 0;
    if (const uint32_t status = stream.read(target, size, read))
        return status;
    return read == size ? Status::Ok : ReportError(Status::EndOfFile);
}

} // namespace

DSMemoValue::DSMemoValue(RDFieldDefinition* field) : m_fieldDefinition(field) {}

DSMemoValue::~DSMemoValue()
{
    freeHoldings();
}

void DSMemoValue::freeHoldings()
{
    FreeValueBuffer(m_value);
    m_value = nullptr;
    m_terminatorBytes = 0;
    if (m_globalMemory) {
        // The unlock matches the single GlobalLock in getLoadedBytes. m_lockedBytes must end up
        // null, or the next handle would be answered with this one's address.
        if (m_lockedBytes)
            GlobalUnlock(m_globalMemory);
        GlobalFree(m_globalMemory);
    }
    m_globalMemory = nullptr;
    m_lockedBytes = nullptr;
}

void DSMemoValue::setValue(void* value, uint32_t terminatorBytes)
{
    freeHoldings();
    m_value = value;
    m_terminatorBytes = value ? terminatorBytes : 0;
}

void DSMemoValue::setGlobalMemory(HGLOBAL handle)
{
    freeHoldings();
    m_globalMemory = handle;
}

uint32_t DSMemoValue::loadValue()
{
    if (isLoaded() || m_valueSize == 0 || !m_fieldDefinition)
        return Status::Ok;
    const bool memo = m_fieldDefinition->isMemoField();
    if (!memo && !m_fieldDefinition->isBlobField())
        return Status::Ok;
    if (!m_spillStream)
        return ReportError(Status::InvalidFileHandle);
    // A position or size read from saved data is checked against the
    // stream before anything is allocated for it.
    if (!liesWithinStream())
        return ReportError(Status::EndOfFile);

    MemoStreamLock lock(*m_spillStream);
    if (memo) {
        void* text = nullptr;
        // The bound keeps the sum from wrapping: 0xFFFFFFFE + 2 would come out as 0 and ask for no
        // room at all.
        if (m_valueSize > 0xFFFFFFFF - kMemoTerminatorBytes
            || !AllocateValueBuffer(text, m_valueSize + kMemoTerminatorBytes, nullptr))
            return ReportError(Status::MemoryFull);
        if (const uint32_t status = readMemoBytes(*m_spillStream, m_streamPosition, m_valueSize, text)) {
            FreeValueBuffer(text);
            return status;
        }
        setValue(text, kMemoTerminatorBytes);
        return Status::Ok;
    }
    HGLOBAL handle = GlobalAlloc(GHND, m_valueSize);
    void* bytes = handle ? GlobalLock(handle) : nullptr;
    if (!bytes) {
        if (handle)
            GlobalFree(handle);
        return ReportError(Status::MemoryFull);
    }
    const uint32_t status = readMemoBytes(*m_spillStream, m_streamPosition, m_valueSize, bytes);
    // Unlocked before it is handed over, since getLoadedBytes takes its own lock when the bytes
    // are first asked for.
    GlobalUnlock(handle);
    if (status) {
        GlobalFree(handle);
        return status;
    }
    setGlobalMemory(handle);
    return Status::Ok;
}

bool DSMemoValue::liesWithinStream() const
{
    if (!m_spillStream)
        return false;
    const uint32_t length = m_spillStream->getLength();
    // The position is compared with the length first so that the subtraction cannot wrap: with
    // length 150 and position 100, sizes up to 50 pass. The 0x7FFFFFFF limit is there because
    // loadValue seeks with a signed 32-bit position.
    return m_streamPosition <= 0x7FFFFFFF && m_streamPosition <= length && m_valueSize <= length - m_streamPosition;
}

void* DSMemoValue::getLoadedBytes(uint32_t& size)
{
    size = 0;
    if (m_value) {
        size = m_valueSize + m_terminatorBytes;
        return m_value;
    }
    if (!m_globalMemory)
        return nullptr;
    if (!m_lockedBytes) {
        m_lockedBytes = GlobalLock(m_globalMemory);
        if (!m_lockedBytes)
            return nullptr;
    }
    // The block may be larger than was asked for or, when a caller handed it in, smaller than the
    // value size, so the lesser count is answered: size 10 over a block of 8 gives 8, over one of
    // 16 gives 10.
    const size_t held = GlobalSize(m_globalMemory);
    size = held < m_valueSize ? static_cast<uint32_t>(held) : m_valueSize;
    return m_lockedBytes;
}
