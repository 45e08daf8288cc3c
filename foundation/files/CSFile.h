#pragma once
// A disk file of the engine.
#include "foundation/files/CSFileImpl.h"
#include "platform/mfc/files/CFile.h"

class CSFile : public CSFileImpl {
    DECLARE_DYNAMIC(CSFile)
public:
    CSFile() = default;

    // Opens `path` with the framework open flags; a failure reports 14529
    // plus the cause. The path is kept on success.
    [[nodiscard]] uint32_t open(const CString& path, UINT openFlags);
    // A new CSFile on the same path, opened with `openFlags` (0 takes 0x42,
    // shared read-write); 14594 "Memory full." when it cannot be made.
    [[nodiscard]] uint32_t duplicate(CSFileBase*& newFile, UINT openFlags) override;
    CFile* getFileObject() override { return &m_file; }
    bool isOpen() override { return m_file.IsOpen(); }

    const CString& getPath() const { return m_path; }

    // Creates a new file "~" + prefix + unique part + ".tmp" in the folder
    // of `path` (the engine's temporary folder without one) and opens `file`
    // on it with `openFlags`. The file is created exclusively, and the
    // descriptor that created it is the one `file` keeps. A taken name is
    // tried again with another unique part, 100 times at most (then 14561
    // "File already exists."); when the folder refuses the file, the
    // engine's temporary folder is tried, and there last a name of the
    // system's form. When that fails too, or the engine's temporary folder
    // cannot be had, the status is the cause's (14532 "Invalid directory."
    // for a missing folder, 14534 for access denied, 14542 for a full disk)
    // with a message naming the folder. The prefix
    // defaults to the module's (string 4357, at most four characters).
    // The caller removes the file when done with it; in the engine's
    // temporary folder it is scratch, which a later process removes should
    // this one be killed first.
    [[nodiscard]] static uint32_t createTempFile(CSFile& file, const char16_t* path, UINT openFlags,
        const char16_t* prefix);

private:
    CFile m_file;
    CString m_path;
};
