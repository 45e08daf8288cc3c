#pragma once
// The legacy archive: the framework archive, whose typed operations here
// never throw but return status codes, and which can open side streams
// ("slip streams") next to the stream it works on.
#include "foundation/object/CSObject.h"
#include "platform/mfc/collections/CMapWordToOb.h"
#include "platform/mfc/files/CArchive.h"

#include <exception>

class CFile;
class CSFileBase;
class CSSlipStream;

// What a document offers an archive for its side streams.
class CSSlipStreamDocument {
public:
    virtual ~CSSlipStreamDocument() = default;
    // Whether the document's root storage has the side stream `id` of the
    // stream named `prefix`.
    virtual bool hasSideStream(const CString& prefix, uint16_t id) = 0;
    // Opens (loading: read-only, exclusive) or creates (storing: read-write,
    // exclusive) the side stream; the caller owns the result. Null on failure.
    virtual CFile* openSideStream(const CString& prefix, uint16_t id, bool forStoring) = 0;
};

class CSArchive : public CArchive {
public:
    // Over `file`, which must outlive the archive. A buffer size of 0 takes 4096.
    CSArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    // Over the framework file of an engine file object (its getCFile), which
    // must outlive the archive. A file object without one gives an archive
    // whose every transfer fails.
    CSArchive(CSFileBase* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CSArchive() override;

    // Each runs one archive operation; 0, or the status of the caught
    // framework exception.
    [[nodiscard]] uint32_t writeByteSafe(uint8_t value);
    [[nodiscard]] uint32_t writeCharSafe(int8_t value); // signed characters and booleans
    [[nodiscard]] uint32_t readByteSafe(uint8_t& value);
    [[nodiscard]] uint32_t readByteSafe(bool& value);
    [[nodiscard]] uint32_t writeShortSafe(int16_t value);
    [[nodiscard]] uint32_t writeWordSafe(uint16_t value);
    [[nodiscard]] uint32_t writeWordSafe(int32_t value); // the low 16 bits
    [[nodiscard]] uint32_t readWordSafe(uint16_t& value);
    [[nodiscard]] uint32_t readShortSafe(int16_t& value);
    [[nodiscard]] uint32_t readShortAsLongSafe(int32_t& value);
    [[nodiscard]] uint32_t writeLongSafe(int32_t value);
    [[nodiscard]] uint32_t writeDwordSafe(uint32_t value);
    [[nodiscard]] uint32_t readLongSafe(int32_t& value);
    [[nodiscard]] uint32_t readDwordSafe(uint32_t& value);
    [[nodiscard]] uint32_t writeDoubleSafe(double value);
    [[nodiscard]] uint32_t readDoubleSafe(double& value);
    [[nodiscard]] uint32_t writePointSafe(const POINT& point);
    [[nodiscard]] uint32_t writePairSafe(int32_t first, int32_t second);
    [[nodiscard]] uint32_t readPointSafe(POINT& point);
    [[nodiscard]] uint32_t readSizeSafe(SIZE& size);
    [[nodiscard]] uint32_t writeRectSafe(const RECT& rect);
    [[nodiscard]] uint32_t readRectSafe(RECT& rect);
    [[nodiscard]] uint32_t writeStringSafe(const CString& text);
    [[nodiscard]] uint32_t readStringSafe(CString& text);
    // A null BSTR is stored as the word 1; a present one as 0 and its text.
    [[nodiscard]] uint32_t writeOptionalBSTRSafe(const char16_t* bstr);
    [[nodiscard]] uint32_t readOptionalBSTRSafe(char16_t*& bstr);
    [[nodiscard]] uint32_t writeObjectSafe(const CObject* object);
    [[nodiscard]] uint32_t readObjectSafe(const CRuntimeClass* expected, CObject*& object);
    // An object the reader takes ownership of: one made by this read, or
    // null. A reference back to an object read before belongs to another
    // owner and is damage (none given).
    [[nodiscard]] uint32_t readOwnedObjectSafe(const CRuntimeClass* expected, CObject*& object);
    // A reference back to an object read before, or null. An object made
    // here would belong to nobody: it is forgotten with what was read since
    // and deleted, and that is damage.
    [[nodiscard]] uint32_t readObjectReferenceSafe(const CRuntimeClass* expected, CObject*& object);
    // A reference that must be a T, or null: an object of another class is
    // damage, and given up as discardWrongObject does (so none is lost).
    template <class T>
    [[nodiscard]] uint32_t readObjectOfKindSafe(T*& target)
    {
        target = nullptr;
        CObject* object = nullptr;
        if (uint32_t status = readObjectSafe(nullptr, object))
            return status;
        target = dynamic_cast<T*>(object);
        if (object && !target) {
            discardWrongObject(object);
            return wrongClassStatus();
        }
        return 0;
    }
    // Deletes an object this archive read (its reader gives it up); later
    // references back to it are damage.
    void discardLoadedObject(CObject* object);
    // Gives up what the read just done answered with, when its reader cannot
    // use it (another class): deleted (and forgotten with what was read
    // since) only when that read made it; a reference back to an object read before belongs to its owner.
    void discardWrongObject(CObject* object);
    // Enters an object read or written in place in the archive's map
    // (MapObject), so that object references to it resolve.
    [[nodiscard]] uint32_t mapObjectSafe(const CObject* object);
    [[nodiscard]] uint32_t writeClassSafe(const CRuntimeClass* runtimeClass);
    [[nodiscard]] uint32_t readClassSafe(const CRuntimeClass*& runtimeClass, UINT& schema);
    // The class record of a value that is no archive object (a format saved
    // by its option values, whose class has no schema): the new-class tag,
    // the schema word and the class name, always whole (never a reference
    // back to an earlier record), so that a class without a schema can be
    // named too. Reading gives none for a name the program does not know;
    // another tag is damage (14598).
    [[nodiscard]] uint32_t writeValueClassSafe(const CRuntimeClass* runtimeClass);
    [[nodiscard]] uint32_t readValueClassSafe(const CRuntimeClass*& runtimeClass);

    // The archive of side stream `id`, opened or created on first request;
    // null when the document has none or it cannot be made.
    CSArchive* getSlipStream(uint16_t id);
    void setSlipStreamDocument(CSSlipStreamDocument* document) { m_slipDocument = document; }

    // Closes every slip stream, then the archive; the first failure of any
    // of them is thrown after all are closed.
    void Close() override;

private:
    // The status of an object of a class its reader cannot use, reported.
    static uint32_t wrongClassStatus();
    // Closes and deletes every slip stream; the first failure, if any, is
    // handed back to be rethrown.
    std::exception_ptr closeSlipStreams();

    CSSlipStreamDocument* m_slipDocument = nullptr;
    CMapWordToOb m_slipStreams{10};
};

// The archive of one side stream and the stream it works on; owns both.
class CSSlipStream : public CSObject {
    DECLARE_DYNAMIC(CSSlipStream)
public:
    CSSlipStream(CSArchive* archive, CFile* file);
    ~CSSlipStream() override;
    CSArchive* getArchive() const { return m_archive; }
    CFile* getFile() const { return m_file; }

private:
    CSArchive* m_archive;
    CFile* m_file;
};

// Bit i of a byte array is bit (i mod 8), from the least significant, of byte i / 8.
void ClearBit(uint8_t* bytes, uint32_t bit);
// Sets bits first..last inclusive.
void SetBitRange(uint8_t* bytes, uint32_t first, uint32_t last);
