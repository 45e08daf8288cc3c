/*
 * Hands a session's objects from a writer to a reader through the engine they share. The writer
 * numbers objects as they arrive, and close leaves them with the engine and puts a 12-byte record
 * on the stream. The reader checks that record, looks the session up by its number and then gives
 * out objects. Both sides need setStream first, and getObject needs a read that succeeded.
 */
#include "tests/support/memoryengine/MemorySession.h"

#include "platform/storage/interfaces/IStream.h"
#include "tests/support/memoryengine/MemoryEngine.h"

#include <array>
#include <cstring>

namespace {

// "LMQS", the session's number and its object count, little-endian.
constexpr std::array<uint8_t, 4> SessionMagic = {'L', 'M', 'Q', 'S'};
// Four bytes of magic, the session number at offset 4 and the object count at offset 8.
constexpr size_t SessionRecordSize = 12;

void putWord(uint8_t* out, uint32_t value)
{
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01, whatever the byte order of the
    // machine.
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<uint8_t>(value >> shift);
}

uint32_t getWord(const uint8_t* in)
{
    // Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would
    // not fit a signed int after << 24.
    return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

} // namespace

MemorySessionWriter* MemorySessionWriter::create(MemoryEngine* engine)
{
    return new MemorySessionWriter(engine);
}

MemorySessionWriter::MemorySessionWriter(MemoryEngine* engine) : m_engine(engine) {}

HRESULT MemorySessionWriter::setFile(LPCOLESTR)
{
    return E_NOTIMPL;
}

HRESULT MemorySessionWriter::setStream(IStream* stream)
{
    m_stream = ComPtr<IStream>(stream);
    return S_OK;
}

HRESULT MemorySessionWriter::writeObjects(const VARIANT& objects, LONG, LONG)
{
    // The filter accepts every object, and kind and flag play no part.
    return m_objects.addAll(objects, [](IUnknown*) { return true; });
}

HRESULT MemorySessionWriter::close()
{
    if (!m_stream)
        return E_UNEXPECTED;
    // The session is kept before the record is written, so a failed write still leaves it in the
    // engine.
    const uint32_t session = m_engine->keepSession(m_objects.objects());
    uint8_t record[SessionRecordSize];
    std::memcpy(record, SessionMagic.data(), SessionMagic.size());
    putWord(record + 4, session);
    putWord(record + 8, static_cast<uint32_t>(m_objects.objects().size()));
    ULONG written = 0;
    const HRESULT result = m_stream->Write(record, sizeof record, &written);
    if (FAILED(result))
        return result;
    return written == sizeof record ? S_OK : E_FAIL;
}

HRESULT MemorySessionWriter::getObjectId(IDispatch* object, LONG* id)
{
    return m_objects.numberOf(object, id);
}

MemorySessionReader* MemorySessionReader::create(MemoryEngine* engine)
{
    return new MemorySessionReader(engine);
}

MemorySessionReader::MemorySessionReader(MemoryEngine* engine) : m_engine(engine) {}

HRESULT MemorySessionReader::setStream(IStream* stream)
{
    m_stream = ComPtr<IStream>(stream);
    return S_OK;
}

HRESULT MemorySessionReader::read(LONG)
{
    // Cleared first, so that after a failed read getObject answers E_UNEXPECTED instead of serving
    // the previous session.
    m_objects = nullptr;
    if (!m_stream)
        return E_UNEXPECTED;
    uint8_t record[SessionRecordSize] = {};
    ULONG read = 0;
    const HRESULT result = m_stream->Read(record, sizeof record, &read);
    if (FAILED(result))
        return result;
    if (read != sizeof record || std::memcmp(record, SessionMagic.data(), SessionMagic.size()) != 0)
        return E_FAIL;
    const MemorySessionObjects* objects = m_engine->findSession(getWord(record + 4));
    if (!objects || objects->size() != getWord(record + 8))
        return E_FAIL;
    // Points at the engine's own list, not a copy; m_engine holds the reference that keeps the
    // engine alive meanwhile.
    m_objects = objects;
    return S_OK;
}

HRESULT MemorySessionReader::getObject(LONG id, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!m_objects)
        return E_UNEXPECTED;
    // Numbers start at 1: with two objects, 1 and 2 are valid and map to indexes 0 and 1.
    if (id < 1 || static_cast<size_t>(id) > m_objects->size())
        return DISP_E_BADINDEX;
    *object = (*m_objects)[static_cast<size_t>(id) - 1].handOut();
    return S_OK;
}
