#pragma once
// A file of the engine over one stream of a compound file.
#include "foundation/files/COleStreamFile.h"
#include "foundation/files/CSFileImpl.h"

struct IStorage;
struct IStream;

class CSOleStreamFile : public CSFileImpl {
    DECLARE_DYNAMIC(CSOleStreamFile)
public:
    // Over `stream` when given (the file adds a reference of its own, which
    // it drops when destroyed), else not open.
    explicit CSOleStreamFile(IStream* stream = nullptr);
    // Closes the stream when it was created or opened through this object.
    ~CSOleStreamFile() override;

    // Create or open the stream `name` of `storage` with the storage mode
    // flags; on failure *error (when given) receives the cause. Success sets
    // the close-on-destroy flag.
    bool createStream(IStorage* storage, const CString& name, DWORD mode, CFileException* error = nullptr);
    bool openStream(IStorage* storage, const CString& name, DWORD mode, CFileException* error = nullptr);

    // A new file object on a clone of the stream (its own position), which
    // closes the clone when destroyed. 14535 "Invalid file handle." without
    // a stream, 14594 "Memory full." when the object cannot be made, the
    // storage status of a failing clone. The open flags are not used.
    [[nodiscard]] uint32_t duplicate(CSFileBase*& newFile, UINT openFlags) override;

    // Copies `count` bytes from this stream's position to the destination's
    // (the stream's own copy); the counts copied go to `read` and `written`.
    [[nodiscard]] uint32_t copyTo(CSOleStreamFile& destination, uint64_t count, uint64_t& read, uint64_t& written);
    // Copies from the position to the end: the stream's length as the count.
    [[nodiscard]] uint32_t copyAll(CSOleStreamFile& destination);

    CFile* getFileObject() override { return &m_file; }
    bool isOpen() override { return m_file.IsOpen(); }
    IStream* getStream() const { return m_file.GetStream(); }

private:
    COleStreamFile m_file;
    uint16_t m_closeOnDestroy = 0;
};
