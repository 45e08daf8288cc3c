/*
 * Saves and reopens a set of live objects without serializing them. The writer collects objects,
 * and on close hands the list to the engine, which returns a number; the stream gets only a
 * 12-byte record with that number and the object count. The reader takes the record from its
 * stream, asks the same engine for the list and hands out objects by id. Each side needs setStream
 * first, and the reader needs a successful read before getObject.
 */
#include "engines/queryengine/memory/MemorySession.h"

#include "engines/queryengine/memory/MemoryEngine.h"
#include "platform/com/SafeArray.h"
#include "platform/storage/IStream.h"

#include <array>
#include <cstring>

namespace {

// "LMQS", the session's number and its object count, little-endian.
constexpr std::array<uint8_t, 4> SessionMagic = {'L', 'M', 'Q', 'S'};
// Four bytes of mark, four of session number and four of count; putWord and getWord rely on these
// offsets, 0, 4 and 8.
constexpr size_t SessionRecordSize = 12;

void putWord(uint8_t* out, uint32_t value)
{
    // The low byte goes first whatever the machine's byte order: 0x01020304 is written as 04 03 02
    // 01.
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<uint8_t>(value >> shift);
}

uint32_t getWord(const uint8_t* in)
{
    // Each byte is widened before shifting, as shifting a promoted int by 24 could reach its sign
    // bit.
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
    m_stream = QERef<IStream>(stream);
    return S_OK;
}

HRESULT MemorySessionWriter::addObject(IUnknown* object)
{
    // Objects are compared by their IDispatch pointer, so one that arrives as IUnknown and again
    // as IDispatch can be recognised. A repeat succeeds without a second entry, which keeps the
    // ids already given valid.
    auto asked = QERef<IDispatch>::query(object, IID_IDispatch);
    if (!asked)
        return E_INVALIDARG;
    for (const QERef<IDispatch>& written : m_objects)
        if (written.get() == asked.get())
            return S_OK;
    m_objects.push_back(std::move(asked));
    return S_OK;
}

// Takes a single object or a one-dimensional array of them. When an element is refused, those
// before it stay collected.
HRESULT MemorySessionWriter::writeObjects(const VARIANT& objects, LONG, LONG)
{
    if (objects.vt == VT_DISPATCH || objects.vt == VT_UNKNOWN)
        return addObject(objects.punkVal);
    const VARTYPE element = objects.vt & VT_TYPEMASK;
    if (!(objects.vt & VT_ARRAY) || !objects.parray || SafeArrayGetDim(objects.parray) != 1
        || (element != VT_DISPATCH && element != VT_UNKNOWN))
        return E_INVALIDARG;
    LONG lower = 0;
    // These starting bounds describe an empty range, so the loop does not run if the bounds cannot
    // be had.
    LONG upper = -1;
    SafeArrayGetLBound(objects.parray, 1, &lower);
    SafeArrayGetUBound(objects.parray, 1, &upper);
    for (LONG index = lower; index <= upper; ++index) {
        IUnknown* object = nullptr;
        if (FAILED(SafeArrayGetElement(objects.parray, &index, &object)))
            return E_INVALIDARG;
        // SafeArrayGetElement hands out its own reference, which is released before the result is
        // checked so that the error path does not leak it.
        const HRESULT result = addObject(object);
        if (object)
            object->Release();
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT MemorySessionWriter::close()
{
    if (!m_stream)
        return E_UNEXPECTED;
    // The session has to be kept before the record is built, because the engine's answer is the
    // number written into it.
    const uint32_t session = m_engine->keepSession(m_objects);
    uint8_t record[SessionRecordSize];
    std::memcpy(record, SessionMagic.data(), SessionMagic.size());
    putWord(record + 4, session);
    putWord(record + 8, static_cast<uint32_t>(m_objects.size()));
    ULONG written = 0;
    const HRESULT result = m_stream->Write(record, sizeof record, &written);
    if (FAILED(result))
        return result;
    // A stream may succeed with fewer bytes; a cut record could not be read back, so it counts as
    // a failure.
    return written == sizeof record ? S_OK : E_FAIL;
}

HRESULT MemorySessionWriter::getObjectId(IDispatch* object, LONG* id)
{
    if (!id)
        return E_POINTER;
    auto asked = QERef<IDispatch>::query(object, IID_IDispatch);
    for (size_t index = 0; index < m_objects.size(); ++index) {
        // The id is the position plus one, the same numbering the reader's getObject undoes: the
        // first object written has id 1.
        if (asked && m_objects[index].get() == asked.get()) {
            *id = static_cast<LONG>(index + 1);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

MemorySessionReader* MemorySessionReader::create(MemoryEngine* engine)
{
    return new MemorySessionReader(engine);
}

MemorySessionReader::MemorySessionReader(MemoryEngine* engine) : m_engine(engine) {}

HRESULT MemorySessionReader::setStream(IStream* stream)
{
    m_stream = QERef<IStream>(stream);
    return S_OK;
}

HRESULT MemorySessionReader::read(LONG)
{
    // Dropped first, so after a failed read getObject answers E_UNEXPECTED instead of objects from
    // an earlier session.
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
    // The count must agree as well as the number, which refuses a record that does not belong to
    // the session found.
    if (!objects || objects->size() != getWord(record + 8))
        return E_FAIL;
    // Only a pointer is kept, so the engine's list must outlive the reader's use of it.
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
    // Id 0 is refused, and this check makes the subtraction below valid.
    if (id < 1 || static_cast<size_t>(id) > m_objects->size())
        return DISP_E_BADINDEX;
    *object = (*m_objects)[static_cast<size_t>(id) - 1].handOut();
    return S_OK;
}
