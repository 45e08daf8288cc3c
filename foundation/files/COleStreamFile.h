#pragma once
// The framework's file over one stream of a compound file. It holds a
// counted reference on its stream: attaching adds one, closing (or
// destroying the file) drops it. Failures throw as every framework file
// does; a failing stream result throws the exception whose status is the
// result's storage status (a file exception for the file statuses, the
// memory exception for 14594, the not-supported exception for 14593).
#include "platform/mfc/files/CFile.h"

struct IStorage;
struct IStream;

class COleStreamFile : public CFile {
    DECLARE_DYNAMIC(COleStreamFile)
public:
    // Over `stream` when given (a reference is added), else not open.
    explicit COleStreamFile(IStream* stream = nullptr);
    ~COleStreamFile() override;

    // Creates or opens the stream `name` of `storage` with the storage mode
    // flags. False on failure, with the cause (and the storage result as the
    // system error) in *error when given; a stream attached before is
    // released first.
    bool CreateStream(IStorage* storage, const CString& name, DWORD mode, CFileException* error = nullptr);
    bool OpenStream(IStorage* storage, const CString& name, DWORD mode, CFileException* error = nullptr);

    // Releases a stream attached before and attaches `stream` (a reference
    // is added; null leaves the file closed).
    void Attach(IStream* stream);
    // Hands the file's reference to the caller and leaves the file closed.
    IStream* Detach();
    IStream* GetStream() const { return m_lpStream; }

    // Path-based opening has no meaning for a stream: always false.
    bool Open(const CString& path, UINT openFlags, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG length) override;
    // Commits the stream.
    void Flush() override;
    void Close() override;
    void Abort() override;
    bool IsOpen() const override { return m_lpStream != nullptr; }

private:
    void checkStream() const;
    [[noreturn]] void throwResult(HRESULT result) const;
    bool attachNew(HRESULT result, IStream* stream, const CString& name, CFileException* error);

    IStream* m_lpStream = nullptr;
};

// The file-exception cause of a storage status (the statuses 14530 to 14543
// are 14529 plus a cause); the generic cause for every other status.
int FileCauseFromStatus(uint32_t status);
