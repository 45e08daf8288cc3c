/*
 * Turns archive transfers into status codes by running them inside a wrapper that catches
 * framework exceptions, and builds points, rectangles and optional strings from those primitives,
 * stopping at the first failure. The ownership-aware object reads share one plain read and then
 * ask whether that read made the object, so the question must come before any further read. Side
 * streams are opened on demand, kept by id, and closed before the main archive. Two bit-array
 * helpers stand apart from the archive.
 */
#include "foundation/object/CSArchive.h"

#include "foundation/object/CSFileBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/FrameworkExceptions.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"

#include <cstring>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(CSSlipStream, CSObject)

namespace {

constexpr int kSlipStreamBufferSize = 4096;

} // namespace

CSArchive::CSArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : CArchive(file, mode, bufferSize > 0 ? bufferSize : 4096, buffer)
{
}

CSArchive::CSArchive(CSFileBase* file, UINT mode, int bufferSize, void* buffer)
    : CSArchive(file ? file->getCFile() : nullptr, mode, bufferSize, buffer)
{
}

CSArchive::~CSArchive()
{
    // The returned failure is dropped because a destructor must not throw; a caller who needs it
    // calls Close first. After Close the map is empty and this does nothing.
    closeSlipStreams();
}

uint32_t CSArchive::writeByteSafe(uint8_t value)
{
    return RunCatchingFrameworkExceptions([&] { *this << value; });
}

uint32_t CSArchive::writeCharSafe(int8_t value)
{
    return RunCatchingFrameworkExceptions([&] { *this << value; });
}

uint32_t CSArchive::readByteSafe(uint8_t& value)
{
    return RunCatchingFrameworkExceptions([&] { *this >> value; });
}

uint32_t CSArchive::readByteSafe(bool& value)
{
    return RunCatchingFrameworkExceptions([&] { *this >> value; });
}

uint32_t CSArchive::writeShortSafe(int16_t value)
{
    return RunCatchingFrameworkExceptions([&] { *this << value; });
}

uint32_t CSArchive::writeWordSafe(uint16_t value)
{
    return RunCatchingFrameworkExceptions([&] { *this << value; });
}

uint32_t CSArchive::writeWordSafe(int32_t value)
{
    // The cast keeps the value modulo 65536: 65537 is written as 1 and -1 as 0xFFFF.
    return writeWordSafe(static_cast<uint16_t>(value));
}

uint32_t CSArchive::readWordSafe(uint16_t& value)
{
    return RunCatchingFrameworkExceptions([&] { *this >> value; });
}

uint32_t CSArchive::readShortSafe(int16_t& value)
{
    return RunCatchingFrameworkExceptions([&] { *this >> value; });
}

uint32_t CSArchive::readShortAsLongSafe(int32_t& value)
{
    return RunCatchingFrameworkExceptions([&] {
        // Goes through a 16-bit local so that the sign is extended: the stored word 0xFFFE gives
        // -2. A failed read throws before the assignment and leaves `value` as it was.
        int16_t shortValue = 0;
        *this >> shortValue;
        value = shortValue;
    });
}

uint32_t CSArchive::writeLongSafe(int32_t value)
{
    return RunCatchingFrameworkExceptions([&] { *this << value; });
}

uint32_t CSArchive::writeDwordSafe(uint32_t value)
{
    return RunCatchingFrameworkExceptions([&] { *this << value; });
}

uint32_t CSArchive::readLongSafe(int32_t& value)
{
    return RunCatchingFrameworkExceptions([&] { *this >> value; });
}

uint32_t CSArchive::readDwordSafe(uint32_t& value)
{
    return RunCatchingFrameworkExceptions([&] { *this >> value; });
}

uint32_t CSArchive::writeDoubleSafe(double value)
{
    return RunCatchingFrameworkExceptions([&] { *this << value; });
}

uint32_t CSArchive::readDoubleSafe(double& value)
{
    return RunCatchingFrameworkExceptions([&] { *this >> value; });
}

uint32_t CSArchive::writePointSafe(const POINT& point)
{
    return writePairSafe(point.x, point.y);
}

uint32_t CSArchive::writePairSafe(int32_t first, int32_t second)
{
    if (uint32_t status = writeLongSafe(first))
        return status;
    return writeLongSafe(second);
}

uint32_t CSArchive::readPointSafe(POINT& point)
{
    if (uint32_t status = readLongSafe(point.x))
        return status;
    return readLongSafe(point.y);
}

uint32_t CSArchive::readSizeSafe(SIZE& size)
{
    if (uint32_t status = readLongSafe(size.cx))
        return status;
    return readLongSafe(size.cy);
}

uint32_t CSArchive::writeRectSafe(const RECT& rect)
{
    for (int32_t value : {rect.left, rect.top, rect.right, rect.bottom})
        if (uint32_t status = writeLongSafe(value))
            return status;
    return Status::Ok;
}

uint32_t CSArchive::readRectSafe(RECT& rect)
{
    // Fields are filled in stored order, so a failure midway leaves the earlier ones already
    // overwritten.
    for (int32_t* value : {&rect.left, &rect.top, &rect.right, &rect.bottom})
        if (uint32_t status = readLongSafe(*value))
            return status;
    return Status::Ok;
}

uint32_t CSArchive::writeStringSafe(const CString& text)
{
    return RunCatchingFrameworkExceptions([&] { *this << text; });
}

uint32_t CSArchive::readStringSafe(CString& text)
{
    return RunCatchingFrameworkExceptions([&] { *this >> text; });
}

uint32_t CSArchive::writeOptionalBSTRSafe(const char16_t* bstr)
{
    // The flag keeps null and empty text apart: null is the word 1 alone, empty text is 0 followed
    // by an empty string.
    if (uint32_t status = writeWordSafe(static_cast<uint16_t>(bstr ? 0 : 1)))
        return status;
    if (!bstr)
        return Status::Ok;
    return writeStringSafe(CString(bstr));
}

uint32_t CSArchive::readOptionalBSTRSafe(char16_t*& bstr)
{
    bstr = nullptr;
    uint16_t isNull = 0;
    if (uint32_t status = readWordSafe(isNull))
        return status;
    // Any nonzero word counts as null, and no text is read after it.
    if (isNull)
        return Status::Ok;
    CString text;
    if (uint32_t status = readStringSafe(text))
        return status;
    // Allocated by explicit length, so empty text gives a non-null BSTR. The caller frees the
    // result with SysFreeString.
    bstr = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
    if (!bstr)
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

uint32_t CSArchive::writeObjectSafe(const CObject* object)
{
    return RunCatchingFrameworkExceptions([&] { WriteObject(object); });
}

uint32_t CSArchive::readObjectSafe(const CRuntimeClass* expected, CObject*& object)
{
    // Cleared first, so that a read that throws leaves null rather than a stale pointer.
    object = nullptr;
    return RunCatchingFrameworkExceptions([&] { object = ReadObject(expected); });
}

uint32_t CSArchive::readOwnedObjectSafe(const CRuntimeClass* expected, CObject*& object)
{
    if (uint32_t status = readObjectSafe(expected, object))
        return status;
    // Only the caller's pointer is cleared; deleting the object here would take it from the owner
    // that read it earlier.
    if (object && !WasLastObjectMade()) {
        object = nullptr;
        return ErrorCodeFromException(CArchiveException(CArchiveException::badIndex));
    }
    return Status::Ok;
}

uint32_t CSArchive::readObjectReferenceSafe(const CRuntimeClass* expected, CObject*& object)
{
    if (uint32_t status = readObjectSafe(expected, object))
        return status;
    if (object && WasLastObjectMade()) {
        // Forgotten before it is deleted, so that the archive keeps no pointer to freed memory.
        ForgetObjectsLoadedSince(object);
        delete object;
        object = nullptr;
        return ErrorCodeFromException(CArchiveException(CArchiveException::badIndex));
    }
    return Status::Ok;
}

// Unlike discardWrongObject, this deletes without asking which read made the object, so the caller
// must own it.
void CSArchive::discardLoadedObject(CObject* object)
{
    ForgetLoadedObject(object);
    delete object;
}

void CSArchive::discardWrongObject(CObject* object)
{
    if (object && WasLastObjectMade()) {
        ForgetObjectsLoadedSince(object);
        delete object;
    }
}

uint32_t CSArchive::wrongClassStatus()
{
    return ReportError(Status::BadVersion);
}

uint32_t CSArchive::writeClassSafe(const CRuntimeClass* runtimeClass)
{
    return RunCatchingFrameworkExceptions([&] { WriteClass(runtimeClass); });
}

uint32_t CSArchive::readClassSafe(const CRuntimeClass*& runtimeClass, UINT& schema)
{
    runtimeClass = nullptr;
    return RunCatchingFrameworkExceptions([&] { runtimeClass = ReadClass(nullptr, &schema); });
}

uint32_t CSArchive::writeValueClassSafe(const CRuntimeClass* runtimeClass)
{
    // Refused before the tag is written, so that a null class leaves no half record in the
    // archive.
    if (!runtimeClass)
        return ReportError(Status::NotSupported);
    return RunCatchingFrameworkExceptions([&] {
        *this << wNewClassTag;
        runtimeClass->Store(*this);
    });
}

uint32_t CSArchive::readValueClassSafe(const CRuntimeClass*& runtimeClass)
{
    runtimeClass = nullptr;
    WORD tag = 0;
    if (uint32_t status = RunCatchingFrameworkExceptions([&] { *this >> tag; }))
        return status;
    // The tag is already consumed at this point; a mismatch does not rewind the archive.
    if (tag != wNewClassTag)
        return ReportError(Status::BadVersion);
    // The schema has to be read to get past it to the class name, but its value is not handed on.
    UINT schema = 0;
    return RunCatchingFrameworkExceptions([&] { runtimeClass = CRuntimeClass::Load(*this, &schema); });
}

uint32_t CSArchive::mapObjectSafe(const CObject* object)
{
    return RunCatchingFrameworkExceptions([&] { MapObject(object); });
}

CSArchive* CSArchive::getSlipStream(uint16_t id)
{
    CObject* known = nullptr;
    // Only CSSlipStream objects are entered in this map, which is what makes the static cast
    // valid. Later requests for an id get the same archive.
    if (m_slipStreams.Lookup(id, known))
        return static_cast<CSSlipStream*>(known)->getArchive();
    if (!m_slipDocument || !m_pFile)
        return nullptr;
    try {
        const CString prefix = m_pFile->GetFileName() + u" SS";
        // When loading, a side stream that does not exist is answered with null without trying to
        // open it; when storing, it is created below.
        if (IsLoading() && !m_slipDocument->hasSideStream(prefix, id))
            return nullptr;
        std::unique_ptr<CFile> file(m_slipDocument->openSideStream(prefix, id, IsStoring()));
        if (!file)
            return nullptr;
        // The side archive works in the same direction as this one. It is given no document here,
        // so by itself it opens no side streams of its own.
        auto archive = std::make_unique<CSArchive>(file.get(), IsLoading() ? load : store, kSlipStreamBufferSize);
        auto slip = std::make_unique<CSSlipStream>(archive.get(), file.get());
        // The slip now owns both, so the two pointers let go before anything else can throw. Had
        // building the slip failed, unwinding would have destroyed the archive before the file it
        // works on.
        archive.release();
        file.release();
        // The slip keeps its owner until the insertion has succeeded. A failure is not recorded in
        // the map, so a later request for the id tries again.
        m_slipStreams.SetAt(id, slip.get());
        return slip.release()->getArchive();
    } catch (...) {
        // Whatever was built is gone with its owners; the caller sees no stream.
        return nullptr;
    }
}

std::exception_ptr CSArchive::closeSlipStreams()
{
    std::exception_ptr first;
    POSITION position = m_slipStreams.GetStartPosition();
    while (position) {
        WORD id = 0;
        CObject* each = nullptr;
        m_slipStreams.GetNextAssoc(position, id, each);
        auto* slip = static_cast<CSSlipStream*>(each);
        try {
            // The archive closes first because that flushes its buffer into the file. If it
            // throws, the file's Close is skipped here and left to the slip's destructor; the loop
            // still goes on to the remaining streams.
            slip->getArchive()->Close();
            slip->getFile()->Close();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
        delete slip;
    }
    // The map does not delete its values, hence the delete above. Emptying it drops the dead
    // pointers, so a second call finds nothing to close.
    m_slipStreams.RemoveAll();
    return first;
}

void CSArchive::Close()
{
    // Held back until the main archive has closed, so that a failing side stream does not keep the
    // main archive from flushing its own data.
    std::exception_ptr failure = closeSlipStreams();
    CArchive::Close();
    if (failure)
        std::rethrow_exception(failure);
}

CSSlipStream::CSSlipStream(CSArchive* archive, CFile* file) : m_archive(archive), m_file(file) {}

CSSlipStream::~CSSlipStream()
{
    // The archive first: closing it writes what it still buffers to the file.
    delete m_archive;
    if (m_file) {
        try {
            m_file->Close();
        } catch (...) {
            // Abort closes the file without throwing, so no exception leaves the destructor.
            m_file->Abort();
        }
    }
    delete m_file;
}

void ClearBit(uint8_t* bytes, uint32_t bit)
{
    // Bit 10, for example, is cleared in byte 1 with the mask 0x04 inverted; the neighbouring bits
    // stay.
    bytes[bit / 8] = static_cast<uint8_t>(bytes[bit / 8] & ~(1u << (bit % 8)));
}

void SetBitRange(uint8_t* bytes, uint32_t first, uint32_t last)
{
    if (first > last)
        return;
    const uint32_t firstByte = first / 8;
    const uint32_t lastByte = last / 8;
    // The low mask covers `first` and the bits above it, the high mask `last` and the bits below
    // it. Bits 3 to 12 give 0xF8 for byte 0 and 0x1F for byte 1.
    const auto lowMask = static_cast<uint8_t>(0xFFu << (first % 8));
    const auto highMask = static_cast<uint8_t>(0xFFu >> (7 - last % 8));
    // Within one byte both limits apply together: bits 2 to 5 give 0xFC and 0x3F, which combine to
    // 0x3C.
    if (firstByte == lastByte) {
        bytes[firstByte] |= static_cast<uint8_t>(lowMask & highMask);
        return;
    }
    bytes[firstByte] |= lowMask;
    // Fills the whole bytes strictly between the two ends; for adjacent bytes the count is 0.
    std::memset(bytes + firstByte + 1, 0xFF, lastByte - firstByte - 1);
    bytes[lastByte] |= highMask;
}
