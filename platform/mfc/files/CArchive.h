#pragma once
// The framework's archive: a buffered, one-direction stream of typed values
// and objects over a CFile. Integers and doubles are little-endian whatever
// the host; strings and objects keep the framework's legacy byte layout.
// Failures throw CArchiveException, the file's CFileException or a memory
// exception.
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CDocument;
class CFile;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // Over `file`, which must outlive the archive (or its Close). A buffer
    // size of 0 or less takes 4096; a caller buffer must hold `bufferSize`
    // bytes and outlive the archive.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    // Closes the archive unless it is closed already or bNoFlushOnDelete was
    // asked; failures at this point are dropped, so call Close to see them.
    virtual ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return (m_nMode & load) != 0; }
    bool IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // The schema of the object being loaded by ReadObject, then (UINT)-1.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

    // Loading: the bytes left to read, or nothing when the file cannot tell.
    std::optional<ULONGLONG> bytesRemaining() const;

    // Reads up to `count` bytes; fewer only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Storing: writes the buffer to the file. Loading: moves the file back
    // to the first byte not yet consumed.
    void Flush();
    // Flushes and detaches from the file; the file stays open.
    virtual void Close();
    // Detaches without writing what is buffered; never throws.
    void Abort();

    CArchive& operator<<(bool value); // one byte, 0 or 1
    CArchive& operator<<(BYTE value);
    CArchive& operator<<(int8_t value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(int16_t value);
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(int32_t value);
    CArchive& operator<<(ULONGLONG value);
    CArchive& operator<<(LONGLONG value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    // The Unicode form: 0xFF, 0xFFFE, the length, then UTF-16LE code units.
    CArchive& operator<<(const CString& text);
    CArchive& operator<<(const CObject* object) { WriteObject(object); return *this; }

    CArchive& operator>>(bool& value); // one byte, non-zero is true
    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(int8_t& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(int16_t& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(int32_t& value);
    CArchive& operator>>(ULONGLONG& value);
    CArchive& operator>>(LONGLONG& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    // Either form: Unicode, or 8-bit text without the marker read as code page 1252.
    CArchive& operator>>(CString& text);
    CArchive& operator>>(CObject*& object) { object = ReadObject(nullptr); return *this; }

    // An object by its run-time class; an object written before is written
    // as a back-reference. The class must be serializable.
    void WriteObject(const CObject* object);
    // The object, created from the class name it was stored under, or the
    // one read before for a back-reference; null for a null object. It must
    // be of class `expected` (when given). The caller owns a new object; on
    // a failure while it loads, it is deleted.
    CObject* ReadObject(const CRuntimeClass* expected);
    // Whether the last ReadObject made its object (rather than answering a
    // reference back to one read before, or null).
    bool WasLastObjectMade() const { return m_lastObjectMade; }
    // Enters an object read or written in place (not through WriteObject
    // or ReadObject) in the archive's map, so that later references to it
    // are written and resolved as back-references.
    void MapObject(const CObject* object);
    // A loaded object its reader deleted: a later reference back to it is
    // a bad index rather than a pointer to freed memory.
    void ForgetLoadedObject(const CObject* object);
    // The same for an object its reader gives up right after reading it,
    // together with every object read since: those its load made may go
    // with it (a last use released), so no reference back reaches them.
    void ForgetObjectsLoadedSince(const CObject* object);
    void WriteClass(const CRuntimeClass* runtimeClass);
    // A class reference; the stored schema goes to *schema, else becomes the
    // object schema.
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr,
                                   DWORD* objectTag = nullptr);

    // Tags of the object stream.
    static constexpr WORD wNullTag = 0x0000;
    static constexpr WORD wNewClassTag = 0xFFFF;
    static constexpr WORD wClassTag = 0x8000;
    static constexpr WORD wBigObjectTag = 0x7FFF;
    static constexpr DWORD dwBigClassTag = 0x80000000;
    static constexpr DWORD nMaxMapCount = 0x3FFFFFFE;
    // Objects loading inside one another at most this deep; a damaged or
    // hostile archive would otherwise exhaust the stack.
    static constexpr UINT nMaxLoadDepth = 1000;

    // The document being read or written, for objects that belong to it
    // (items that add themselves to their document while they load).
    CDocument* m_pDocument = nullptr;

protected:
    [[noreturn]] void throwArchive(int cause) const;

    UINT m_nMode;
    CFile* m_pFile;

private:
    enum class EntryKind : uint8_t { null, object, runtimeClass, lost };
    // `lost`: an object whose load failed, or one made while it loaded;
    // a back-reference to it is a bad index.
    struct LoadEntry {
        const void* pointer;
        EntryKind kind;
        UINT schema;
    };

    void requireLoading() const;
    void requireStoring() const;
    bool fillBuffer();
    void flushBuffer();
    void readExactly(void* buffer, UINT count);
    template <typename T> void writeLittle(T value);
    template <typename T> T readLittle();
    // Reads `count` code units of `unitSize` bytes, never allocating more
    // than the data can hold.
    CString readStringUnits(ULONGLONG count, UINT unitSize);
    ULONGLONG readStringLength(UINT& unitSize);
    void writeStringLength(ULONGLONG length);
    DWORD lookupStored(const void* pointer) const;
    void mapStored(const void* pointer);
    void checkCount() const;

    std::unique_ptr<BYTE[]> m_ownBuffer;
    BYTE* m_bufStart = nullptr;
    BYTE* m_bufCur = nullptr;
    BYTE* m_bufMax = nullptr;
    UINT m_nBufSize = 0;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    UINT m_nLoadDepth = 0;
    bool m_lastObjectMade = false;
    CString m_strFileName;

    // Storing: object and class pointers to their indexes (1 up).
    std::unordered_map<const void*, DWORD> m_storeMap;
    DWORD m_nMapCount = 1;
    // Loading: the entries by index; index 0 is the null object.
    std::vector<LoadEntry> m_loadArray;
};
