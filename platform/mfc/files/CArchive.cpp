/*
 * Moves primitive values, strings and object graphs between memory and a CFile through one buffer,
 * in little-endian byte order. The stream operators go through Read and Write, which refill or
 * empty that buffer. Objects and classes are numbered in the order they first appear: storing
 * keeps a map from address to number, loading an array indexed by it, so a repeated object becomes
 * a short back reference. Both sides must therefore add entries in the same order, class before
 * object. Close should be called explicitly, since the destructor swallows a failed final write.
 */
#include "platform/mfc/files/CArchive.h"

#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>

namespace {

// Bytes of string data read per step. When the file cannot tell how many
// bytes remain, the text grows only with what was actually read, so a
// damaged length costs no more memory than the data itself.
constexpr UINT kStringChunkBytes = 4096;
// Class names are stored as bytes and must be shorter than this.
constexpr WORD kMaxClassNameLength = 64;

// code page 1252 code units 0x80-0x9F; the rest is Latin-1. The five
// unassigned bytes map to the C1 controls of the same value.
constexpr char16_t kCodePage1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80-0x9F go through the table: 0x85 takes entry 5, 0x2026, while 0xE9 stays 0x00E9.
char16_t fromCodePage1252(BYTE byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kCodePage1252High[byte - 0x80] : static_cast<char16_t>(byte);
}

} // namespace

// Writes the schema word, the length word and the name's bytes without a terminator, the layout
// Load expects.
void CRuntimeClass::Store(CArchive& archive) const
{
    const size_t length = std::strlen(m_lpszClassName);
    // Checked before the first write, so a name that Load would refuse leaves no partial record in
    // the archive.
    if (length >= kMaxClassNameLength)
        AfxThrowArchiveException(CArchiveException::badClass);
    archive << static_cast<WORD>(m_wSchema) << static_cast<WORD>(length);
    archive.Write(m_lpszClassName, static_cast<UINT>(length));
}

const CRuntimeClass* CRuntimeClass::Load(CArchive& archive, UINT* schema)
{
    WORD storedSchema = 0;
    WORD length = 0;
    archive >> storedSchema >> length;
    // The stored schema is handed out even when the name then proves unusable and the result is
    // null.
    if (schema)
        *schema = storedSchema;
    if (length >= kMaxClassNameLength)
        return nullptr;
    // One byte longer than the longest accepted name (63), so the zero fill always leaves a
    // terminator.
    char name[kMaxClassNameLength] = {};
    if (archive.Read(name, length) != length)
        return nullptr;
    // An embedded zero would end the name early for FromName and could match a different, shorter
    // class name.
    if (std::memchr(name, 0, length))
        return nullptr;
    return FromName(name);
}

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_nMode(mode), m_pFile(file)
{
    // The size is never zero, which the loops in Read and Write need to make progress. A caller's
    // buffer must hold this many bytes, 4096 when bufferSize is zero or less, and must outlive the
    // archive, which does not free it.
    m_nBufSize = bufferSize > 0 ? static_cast<UINT>(bufferSize) : 4096;
    if (buffer) {
        m_bufStart = static_cast<BYTE*>(buffer);
    } else {
        m_ownBuffer = std::make_unique<BYTE[]>(m_nBufSize);
        m_bufStart = m_ownBuffer.get();
    }
    m_bufCur = m_bufStart;
    // Loading starts with an empty buffer; storing with an empty one to fill.
    m_bufMax = IsLoading() ? m_bufStart : m_bufStart + m_nBufSize;
    if (m_pFile)
        m_strFileName = m_pFile->GetFilePath();
    // Position 0 stands for the null object, so real entries start at 1, and 0 is free to mean
    // "not found" in lookupStored.
    if (IsLoading())
        m_loadArray.push_back({nullptr, EntryKind::null, 0});
}

CArchive::~CArchive()
{
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            // Flushes what is pending. After an earlier Close or Abort the file pointer is null
            // and this is skipped.
            CArchive::Close();
        } catch (...) {
            // A destructor cannot report; callers that care call Close.
        }
    }
    Abort();
}

// Adds the file's name, copied in the constructor, so that it is available even after Close has
// dropped the file.
void CArchive::throwArchive(int cause) const
{
    throw CArchiveException(cause, m_strFileName);
}

void CArchive::requireLoading() const
{
    if (!m_pFile)
        throwArchive(CArchiveException::genericException);
    if (!IsLoading())
        throwArchive(CArchiveException::writeOnly);
}

void CArchive::requireStoring() const
{
    if (!m_pFile)
        throwArchive(CArchiveException::genericException);
    if (IsLoading())
        throwArchive(CArchiveException::readOnly);
}

// Answers once per object: the value is reset to -1 on reading, so a second call in the same
// Serialize gets -1. Keep the result in a variable.
UINT CArchive::GetObjectSchema()
{
    const UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

// Counts the unread buffer plus what the file has after its position. With 100 bytes buffered, a
// length of 5000 and a position of 4096, that is 100 + 904 = 1004. No value means the file could
// not tell, or the archive is not loading.
std::optional<ULONGLONG> CArchive::bytesRemaining() const
{
    if (!m_pFile || !IsLoading())
        return std::nullopt;
    const auto buffered = static_cast<ULONGLONG>(m_bufMax - m_bufCur);
    try {
        const ULONGLONG length = m_pFile->GetLength();
        const ULONGLONG position = m_pFile->GetPosition();
        // The comparison keeps the unsigned subtraction from wrapping when the position lies
        // beyond the end.
        return buffered + (length > position ? length - position : 0);
    } catch (const CFileException&) {
        return std::nullopt;
    }
}

// Call only with the buffer drained, since unread bytes are overwritten. The pointers move after
// the read, so a throwing read leaves the buffer drained. False means the end of the file.
bool CArchive::fillBuffer()
{
    const UINT got = m_pFile->Read(m_bufStart, m_nBufSize);
    m_bufCur = m_bufStart;
    m_bufMax = m_bufStart + got;
    return got != 0;
}

void CArchive::flushBuffer()
{
    if (m_bufCur != m_bufStart) {
        const auto count = static_cast<UINT>(m_bufCur - m_bufStart);
        // Reset before the write: if the write throws, the destructor's Close finds an empty
        // buffer and does not write the same bytes again.
        m_bufCur = m_bufStart;
        m_pFile->Write(m_bufStart, count);
    }
}

// Returns fewer bytes than asked for at the end of the file instead of throwing; readExactly turns
// that into an exception.
UINT CArchive::Read(void* buffer, UINT count)
{
    requireLoading();
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufCur == m_bufMax) {
            // Large reads bypass the buffer once it is drained.
            if (count - done >= m_nBufSize) {
                const UINT got = m_pFile->Read(out + done, count - done);
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            if (!fillBuffer())
                break;
        }
        const UINT step = std::min(count - done, static_cast<UINT>(m_bufMax - m_bufCur));
        std::memcpy(out + done, m_bufCur, step);
        m_bufCur += step;
        done += step;
    }
    return done;
}

void CArchive::readExactly(void* buffer, UINT count)
{
    // Fast path for small values already buffered. The mode is tested first because in a storing
    // archive the same difference is free room, not data. Otherwise Read does the checks and
    // reports a missing file or wrong mode.
    if (m_pFile && IsLoading() && static_cast<UINT>(m_bufMax - m_bufCur) >= count) {
        std::memcpy(buffer, m_bufCur, count);
        m_bufCur += count;
        return;
    }
    if (Read(buffer, count) != count)
        throwArchive(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count)
{
    requireStoring();
    const auto* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        const auto room = static_cast<UINT>(m_bufMax - m_bufCur);
        // A full buffer is flushed only when more data arrives, so a write that exactly fills it
        // stays pending until the next Write, Flush or Close.
        if (room == 0) {
            flushBuffer();
            continue;
        }
        // With nothing pending, a block of at least the buffer's size goes straight to the file.
        // The empty buffer is required, or these bytes would overtake earlier ones.
        if (m_bufCur == m_bufStart && count >= m_nBufSize) {
            m_pFile->Write(in, count);
            return;
        }
        const UINT step = std::min(count, room);
        std::memcpy(m_bufCur, in, step);
        m_bufCur += step;
        in += step;
        count -= step;
    }
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    // Loading reads ahead, so the file is moved back to the first byte not yet consumed. After a
    // fill of 4096 bytes of which 100 were used, it seeks by -3996, and whoever uses the file next
    // starts at the right place.
    if (IsLoading()) {
        const auto unread = static_cast<LONGLONG>(m_bufMax - m_bufCur);
        m_bufCur = m_bufMax = m_bufStart;
        if (unread != 0)
            m_pFile->Seek(-unread, CFile::current);
    } else {
        flushBuffer();
    }
}

void CArchive::Close()
{
    Flush();
    // Reached only if Flush succeeded. From here on Read and Write throw, and the destructor has
    // nothing left to flush.
    m_pFile = nullptr;
}

// Drops the file without writing; pending bytes are lost and the file's position is not corrected.
void CArchive::Abort()
{
    m_pFile = nullptr;
    m_bufCur = m_bufStart;
}

// Lowest byte first whatever the host's order: the DWORD 0x12345678 goes out as 78 56 34 12.
// Signed and floating values are turned into unsigned ones of the same size by the operators, so
// the shifts work on plain bits.
template <typename T> void CArchive::writeLittle(T value)
{
    BYTE bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<BYTE>(value >> (8 * i));
    Write(bytes, sizeof(T));
}

template <typename T> T CArchive::readLittle()
{
    requireLoading();
    BYTE bytes[sizeof(T)];
    readExactly(bytes, sizeof(T));
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>(value | static_cast<T>(static_cast<T>(bytes[i]) << (8 * i)));
    return value;
}

CArchive& CArchive::operator<<(bool value) { writeLittle<BYTE>(value ? 1 : 0); return *this; }
CArchive& CArchive::operator<<(BYTE value) { writeLittle(value); return *this; }
CArchive& CArchive::operator<<(int8_t value) { writeLittle(static_cast<BYTE>(value)); return *this; }
CArchive& CArchive::operator<<(WORD value) { writeLittle(value); return *this; }
CArchive& CArchive::operator<<(int16_t value) { writeLittle(static_cast<WORD>(value)); return *this; }
CArchive& CArchive::operator<<(DWORD value) { writeLittle(value); return *this; }
CArchive& CArchive::operator<<(int32_t value) { writeLittle(static_cast<DWORD>(value)); return *this; }
CArchive& CArchive::operator<<(ULONGLONG value) { writeLittle(value); return *this; }
CArchive& CArchive::operator<<(LONGLONG value) { writeLittle(static_cast<ULONGLONG>(value)); return *this; }
CArchive& CArchive::operator<<(float value) { writeLittle(std::bit_cast<DWORD>(value)); return *this; }
CArchive& CArchive::operator<<(double value) { writeLittle(std::bit_cast<ULONGLONG>(value)); return *this; }

// A nonzero byte of whatever value loads as true, though storing writes only 0 or 1.
CArchive& CArchive::operator>>(bool& value) { value = readLittle<BYTE>() != 0; return *this; }
CArchive& CArchive::operator>>(BYTE& value) { value = readLittle<BYTE>(); return *this; }
CArchive& CArchive::operator>>(int8_t& value) { value = static_cast<int8_t>(readLittle<BYTE>()); return *this; }
CArchive& CArchive::operator>>(WORD& value) { value = readLittle<WORD>(); return *this; }
CArchive& CArchive::operator>>(int16_t& value) { value = static_cast<int16_t>(readLittle<WORD>()); return *this; }
CArchive& CArchive::operator>>(DWORD& value) { value = readLittle<DWORD>(); return *this; }
CArchive& CArchive::operator>>(int32_t& value) { value = static_cast<int32_t>(readLittle<DWORD>()); return *this; }
CArchive& CArchive::operator>>(ULONGLONG& value) { value = readLittle<ULONGLONG>(); return *this; }
CArchive& CArchive::operator>>(LONGLONG& value)
{
    value = static_cast<LONGLONG>(readLittle<ULONGLONG>());
    return *this;
}
CArchive& CArchive::operator>>(float& value) { value = std::bit_cast<float>(readLittle<DWORD>()); return *this; }
CArchive& CArchive::operator>>(double& value) { value = std::bit_cast<double>(readLittle<ULONGLONG>()); return *this; }

// Each width's top value announces the next wider field. After the marker, a length of 5 is the
// byte 05; 300 is FF, then 2C 01; 255 also needs the word form because FF is taken. 0xFFFE moves
// on to the DWORD form, as that word is the marker.
void CArchive::writeStringLength(ULONGLONG length)
{
    // The Unicode marker: a byte 0xFF and a word 0xFFFE, never a valid length.
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
        return;
    }
    *this << static_cast<BYTE>(0xFF);
    if (length < 0xFFFE) {
        *this << static_cast<WORD>(length);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (length < 0xFFFFFFFF) {
        *this << static_cast<DWORD>(length);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFF) << length;
}

// Undoes writeStringLength and also accepts lengths without the marker, which mean one byte per
// character. The caller must multiply by unitSize to get bytes.
ULONGLONG CArchive::readStringLength(UINT& unitSize)
{
    unitSize = 1;
    BYTE byteLength = 0;
    *this >> byteLength;
    if (byteLength < 0xFF)
        return byteLength;
    WORD wordLength = 0;
    *this >> wordLength;
    // Only the first word can be the marker; after it the length ladder restarts once, from the
    // byte.
    if (wordLength == 0xFFFE) {
        // The Unicode marker; the length starts again with one byte.
        unitSize = 2;
        *this >> byteLength;
        if (byteLength < 0xFF)
            return byteLength;
        *this >> wordLength;
    }
    if (wordLength < 0xFFFF)
        return wordLength;
    DWORD dwordLength = 0;
    *this >> dwordLength;
    if (dwordLength < 0xFFFFFFFF)
        return dwordLength;
    ULONGLONG longLength = 0;
    *this >> longLength;
    return longLength;
}

CString CArchive::readStringUnits(ULONGLONG count, UINT unitSize)
{
    if (count == 0)
        return CString();
    // Keeps the length within the int that CString reports and the multiplication below far from
    // overflow.
    if (count > static_cast<ULONGLONG>(INT_MAX))
        throwArchive(CArchiveException::endOfFile);
    const ULONGLONG bytes = count * unitSize;
    std::u16string text;
    // The file is asked for its length only when the buffer cannot satisfy the string. A length
    // larger than what remains is refused before memory is reserved for it.
    if (bytes > static_cast<ULONGLONG>(m_bufMax - m_bufCur)) {
        const std::optional<ULONGLONG> remaining = bytesRemaining();
        if (remaining && bytes > *remaining)
            throwArchive(CArchiveException::endOfFile);
        if (remaining)
            text.reserve(static_cast<size_t>(count));
    } else {
        text.reserve(static_cast<size_t>(count));
    }

    BYTE chunk[kStringChunkBytes];
    ULONGLONG left = bytes;
    while (left > 0) {
        const UINT step = static_cast<UINT>(std::min<ULONGLONG>(left, sizeof chunk));
        readExactly(chunk, step);
        if (unitSize == 2) {
            // No character is split between two steps: the chunk size is even, and so is the total
            // when units are two bytes.
            for (UINT i = 0; i + 1 < step; i += 2)
                text.push_back(static_cast<char16_t>(chunk[i] | (chunk[i + 1] << 8)));
        } else {
            for (UINT i = 0; i < step; ++i)
                text.push_back(fromCodePage1252(chunk[i]));
        }
        left -= step;
    }
    return CString(std::move(text));
}

CArchive& CArchive::operator<<(const CString& text)
{
    requireStoring();
    const int length = text.GetLength();
    writeStringLength(static_cast<ULONGLONG>(length));
    BYTE chunk[kStringChunkBytes];
    int done = 0;
    while (done < length) {
        // Two bytes per character, so a 4096-byte chunk carries at most 2048 units.
        const int step = std::min(length - done, static_cast<int>(sizeof chunk / 2));
        for (int i = 0; i < step; ++i) {
            const char16_t unit = text.str()[static_cast<size_t>(done + i)];
            chunk[2 * i] = static_cast<BYTE>(unit);
            chunk[2 * i + 1] = static_cast<BYTE>(unit >> 8);
        }
        Write(chunk, static_cast<UINT>(2 * step));
        done += step;
    }
    return *this;
}

CArchive& CArchive::operator>>(CString& text)
{
    requireLoading();
    UINT unitSize = 1;
    const ULONGLONG length = readStringLength(unitSize);
    // Assigned only once the whole string was read, so a failure leaves the caller's text
    // unchanged.
    text = readStringUnits(length, unitSize);
    return *this;
}

DWORD CArchive::lookupStored(const void* pointer) const
{
    const auto found = m_storeMap.find(pointer);
    return found == m_storeMap.end() ? 0 : found->second;
}

void CArchive::checkCount() const
{
    // The next number to be given out on either side; both stop at the same limit.
    const size_t count = IsLoading() ? m_loadArray.size() : m_nMapCount;
    if (count >= nMaxMapCount)
        throwArchive(CArchiveException::badIndex);
}

// Identity is the address alone. A stored object must stay alive until storing ends, or another
// one allocated at its address would be written as a reference to it.
void CArchive::mapStored(const void* pointer)
{
    checkCount();
    m_storeMap.emplace(pointer, m_nMapCount++);
}

// Writes a class in full the first time and as a tagged number afterwards. Numbers too large for
// the word tag follow an escape word as a DWORD, with the class bit moved to its top.
void CArchive::WriteClass(const CRuntimeClass* runtimeClass)
{
    requireStoring();
    if (!runtimeClass || runtimeClass->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();
    if (const DWORD index = lookupStored(runtimeClass)) {
        if (index < wBigObjectTag)
            *this << static_cast<WORD>(wClassTag | index);
        else
            *this << wBigObjectTag << static_cast<DWORD>(dwBigClassTag | index);
        return;
    }
    *this << wNewClassTag;
    runtimeClass->Store(*this);
    // Takes its number after the description is written, matching ReadClass, which adds its entry
    // after Load.
    mapStored(runtimeClass);
}

// A first occurrence writes class, then contents; later ones write only the number. In a fresh
// loading table the first object's class is entry 1 and the object 2; a second object of that
// class is 3.
void CArchive::WriteObject(const CObject* object)
{
    requireStoring();
    if (!object) {
        *this << wNullTag;
        return;
    }
    if (const DWORD index = lookupStored(object)) {
        if (index < wBigObjectTag)
            *this << static_cast<WORD>(index);
        else
            *this << wBigObjectTag << index;
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Mapped before its contents, so that the object may refer to itself.
    mapStored(object);
    const_cast<CObject*>(object)->Serialize(*this);
}

// Reads one tag and returns the class it names, or null with *objectTag set when the tag refers to
// an object. Test the returned pointer first: for a new class the tag value is no table position.
const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema, DWORD* objectTag)
{
    requireLoading();
    WORD tag = 0;
    *this >> tag;
    DWORD index = 0;
    // Both forms end in one layout, with the class bit at the top of the DWORD. A word of
    // wClassTag | 5 becomes dwBigClassTag | 5, and a plain 5 stays 5.
    if (tag == wBigObjectTag)
        *this >> index;
    else
        index = (static_cast<DWORD>(tag & wClassTag) << 16) | (tag & ~wClassTag);

    if (!(index & dwBigClassTag)) {
        // An object tag where only a class may stand.
        if (!objectTag)
            throwArchive(CArchiveException::badIndex);
        *objectTag = index;
        return nullptr;
    }

    const CRuntimeClass* runtimeClass = nullptr;
    UINT storedSchema = 0;
    if (tag == wNewClassTag) {
        runtimeClass = CRuntimeClass::Load(*this, &storedSchema);
        if (!runtimeClass || runtimeClass->m_wSchema == 0xFFFF)
            throwArchive(CArchiveException::badClass);
        // A class without the versionable flag must match exactly: current schema 2 against stored
        // 1 throws badSchema. With the flag the 1 is accepted, and Serialize must handle the older
        // layout.
        if ((runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA) != storedSchema
            && !(runtimeClass->m_wSchema & VERSIONABLE_SCHEMA))
            throwArchive(CArchiveException::badSchema);
        checkCount();
        m_loadArray.push_back({runtimeClass, EntryKind::runtimeClass, storedSchema});
    } else {
        const DWORD classIndex = index & ~dwBigClassTag;
        // The kind is checked as well as the range, since a damaged number could point at an
        // object, which must not be cast to a class.
        if (classIndex == 0 || classIndex >= m_loadArray.size()
            || m_loadArray[classIndex].kind != EntryKind::runtimeClass)
            throwArchive(CArchiveException::badIndex);
        runtimeClass = static_cast<const CRuntimeClass*>(m_loadArray[classIndex].pointer);
        storedSchema = m_loadArray[classIndex].schema;
    }

    if (expected && !runtimeClass->IsDerivedFrom(expected))
        throwArchive(CArchiveException::badClass);
    // Without an output parameter the schema waits in m_nObjectSchema for GetObjectSchema.
    if (schema)
        *schema = storedSchema;
    else
        m_nObjectSchema = storedSchema;
    if (objectTag)
        *objectTag = index;
    return runtimeClass;
}

// Gives a number to an object that is not written through WriteObject, so that others can refer to
// it. Loading must call this at the same point in the sequence as storing did, or later references
// resolve to the wrong entries.
void CArchive::MapObject(const CObject* object)
{
    if (!object)
        return;
    if (IsStoring()) {
        if (!lookupStored(object))
            mapStored(object);
        return;
    }
    checkCount();
    m_loadArray.push_back({object, EntryKind::object, m_nObjectSchema});
}

// For an object deleted while the archive is still loading. Its entry is marked lost, not erased,
// because erasing would shift the later numbers; a reference to it then throws badIndex in
// ReadObject.
void CArchive::ForgetLoadedObject(const CObject* object)
{
    if (!object)
        return;
    for (LoadEntry& entry : m_loadArray)
        if (entry.kind == EntryKind::object && entry.pointer == object)
            entry = {nullptr, EntryKind::lost, 0};
}

// Forgets the object and the objects entered after it, but keeps class entries, which later tags
// may still name. An object not in the table changes nothing.
void CArchive::ForgetObjectsLoadedSince(const CObject* object)
{
    if (!object)
        return;
    bool since = false;
    for (LoadEntry& entry : m_loadArray) {
        since = since || (entry.kind == EntryKind::object && entry.pointer == object);
        if (since && entry.kind == EntryKind::object)
            entry = {nullptr, EntryKind::lost, 0};
    }
}

// Returns a new object, an already loaded one for a back reference, or null for a stored null.
// m_lastObjectMade tells the first two apart, so that a caller does not take ownership of the same
// object twice.
CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    requireLoading();
    m_lastObjectMade = false;
    UINT schema = 0;
    DWORD tag = 0;
    const CRuntimeClass* runtimeClass = ReadClass(expected, &schema, &tag);

    if (!runtimeClass) {
        if (tag >= m_loadArray.size())
            throwArchive(CArchiveException::badIndex);
        const LoadEntry& entry = m_loadArray[tag];
        if (entry.kind == EntryKind::null)
            return nullptr;
        if (entry.kind != EntryKind::object)
            throwArchive(CArchiveException::badIndex);
        auto* object = static_cast<CObject*>(const_cast<void*>(entry.pointer));
        // A back reference carries no class, so ReadClass could not check it against the expected
        // one. The object returned may still be in the middle of its own Serialize.
        if (expected && !object->IsKindOf(expected))
            throwArchive(CArchiveException::badClass);
        return object;
    }

    // Both limits are tested before the object exists, so throwing here leaves nothing to delete.
    // The depth limit keeps deeply nested data from exhausting the stack.
    checkCount();
    if (m_nLoadDepth >= nMaxLoadDepth)
        throwArchive(CArchiveException::genericException);
    CObject* object = runtimeClass->CreateObject();
    if (!object)
        AfxThrowMemoryException();
    const size_t index = m_loadArray.size();
    // Nested ReadObject calls set their own schema; the outer object's value is put back after
    // each of them.
    const UINT savedSchema = m_nObjectSchema;
    bool entered = false;
    try {
        // Entered before its contents, so that the object may refer to itself.
        m_loadArray.push_back({object, EntryKind::object, schema});
        // Tells the handler that the depth is about to be counted; if adding the entry itself
        // throws, there is no count to undo.
        entered = true;
        m_nObjectSchema = schema;
        ++m_nLoadDepth;
        object->Serialize(*this);
        --m_nLoadDepth;
        m_nObjectSchema = savedSchema;
    } catch (...) {
        if (entered)
            --m_nLoadDepth;
        m_nObjectSchema = savedSchema;
        // The object is gone, and so may be those it made while loading:
        // references to any of them cannot be resolved any more.
        for (size_t each = index; each < m_loadArray.size(); ++each)
            if (m_loadArray[each].kind == EntryKind::object)
                m_loadArray[each] = {nullptr, EntryKind::lost, 0};
        // The entries were marked lost first, so the table holds no pointer to the deleted object
        // if the caller catches the exception and reads on.
        delete object;
        throw;
    }
    // Set last, because objects loaded inside Serialize change the same flag.
    m_lastObjectMade = true;
    return object;
}
