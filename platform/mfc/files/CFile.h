#pragma once
// The framework's files: CFile is a disk file and the base that every other
// file kind (memory, compound-file stream) overrides; failures throw
// CFileException.
#include "platform/mfc/core/CException.h"
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    // A file that is not open.
    CFile();
    // Opens `path`; throws CFileException on failure.
    CFile(const CString& path, UINT openFlags);
    // Closes the file without reporting failures.
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False (and the cause in *error when given) when the file cannot be
    // opened. Sharing is kept between opens, in this process and others, by
    // the advisory share locks compound files take (ShareLocks.h): an open
    // that conflicts with another's access or denial is a sharingViolation.
    // shareCompat takes no locks.
    virtual bool Open(const CString& path, UINT openFlags, CFileException* error = nullptr);

    // Reads up to `count` bytes; fewer only at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    // The new position from the start. A position before the start is badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    ULONGLONG SeekToBegin() { return Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();
    virtual bool IsOpen() const { return m_fd >= 0; }

    // The last component of the path (for a stream: the stream's name).
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual void SetFilePath(const CString& path);

protected:
    // Throws the file exception for an errno value, naming this file.
    [[noreturn]] void throwOsError(int error) const;
    [[noreturn]] void throwCause(int cause) const;

private:
    void checkOpen() const;

    int m_fd = -1;
    CString m_strFileName;
};

// A file in memory: growable and owned, or over a caller's buffer.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    // An empty growable file; the storage grows in steps of `growBytes`.
    explicit CMemFile(UINT growBytes = 1024);
    // Over `buffer` (not owned) holding `size` bytes. With `growBytes` 0 the
    // file cannot grow past `size` (a write there throws a memory
    // exception); otherwise it moves to storage of its own when it grows.
    CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
    ~CMemFile() override;

    // Replaces the content by the caller's buffer, as the constructor above.
    void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
    // Hands the storage to the caller (to be released with free() when the
    // file owned it) and leaves the file empty.
    BYTE* Detach();

    bool Open(const CString& path, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_size; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    bool IsOpen() const override { return true; }

    // The bytes of the file, valid until it next grows.
    const BYTE* data() const { return m_buffer; }
    // Room at the position for up to `count` bytes, for a writer that puts
    // its bytes there in place: the file grows as a write of them would (and
    // throws where it would), but a buffer that cannot grow gives what it
    // has left, possibly nothing; `count` receives the room's size. The room is valid
    // until the file next grows, and its bytes are the file's only once
    // KeepWritten keeps them.
    BYTE* RoomAt(UINT& count);
    // The first `count` bytes put in the room become the file's, and the
    // position moves past them.
    void KeepWritten(UINT count);

private:
    void growTo(size_t capacity);
    void release();

    BYTE* m_buffer = nullptr;
    size_t m_capacity = 0;
    size_t m_size = 0;
    size_t m_position = 0;
    UINT m_growBytes = 1024;
    bool m_owned = true;
};
