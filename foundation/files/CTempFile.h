#pragma once
// A plain framework file for temporary data in the engine's temporary
// folder. Every successful open remembers the path it opened.
#include "platform/mfc/files/CFile.h"

class CTempFile : public CFile {
    DECLARE_DYNAMIC(CTempFile)
public:
    // With `deleteOnDestroy` the file is removed when the object is
    // destroyed.
    explicit CTempFile(uint16_t deleteOnDestroy);
    // Closes the file when it is open, then removes it when asked. Never
    // throws: a removal that fails leaves the file to the scratch folder's
    // own clean-up.
    ~CTempFile() noexcept override;

    // Creates a new file of a name of its own (prefix, six characters,
    // ".tmp") in the engine's temporary folder (the process's scratch
    // folder for a file to be removed, the user's private one for a file to
    // be kept), created exclusively (mode 0600) and opened read-write with no sharing restriction (0x1042). A file to be
    // removed on destruction has no name at all where the folder's file
    // system allows it: nobody can open it, it disappears when closed and
    // its remembered path stays empty. False on failure, with the cause in
    // *error when given.
    bool create(const CString& prefix, CFileException* error = nullptr);
    bool Open(const CString& path, UINT openFlags, CFileException* error = nullptr) override;

    // Removes the file at the remembered path and empties the path; nothing
    // for an empty path, so a second call does nothing. The file must be
    // closed first. Never throws: false when the file cannot be removed,
    // the path kept and the cause in *error when given.
    bool deleteFile(CFileException* error = nullptr) noexcept;

    const CString& getTempName() const { return m_tempName; }

private:
    CString m_tempName;
    uint16_t m_deleteOnDestroy;
};
