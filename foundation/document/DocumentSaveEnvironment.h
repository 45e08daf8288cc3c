#pragma once
// The file system as a save in place sees it: one seam through which tests
// make any step of the replacement fail, or the bytes of the new file stop
// half-way, and check that the file being replaced stays whole.
#include "platform/base/WinTypes.h"

struct ILockBytes;

enum class SaveInPlaceStep {
    // The new file beside the one it replaces.
    CreateBeside,
    // The new file in the temporary folder, when none can be made beside.
    CreateInTemporaryFolder,
    // Putting the written file on the disk.
    Flush,
    // Moving the new file over the old one.
    Rename,
};

class DocumentSaveEnvironment {
public:
    virtual ~DocumentSaveEnvironment() = default;
    // Asked before each step; a failure result makes the step fail with it
    // (for Rename, as a move to another file system would).
    virtual HRESULT beforeStep(SaveInPlaceStep step);
    // The byte array the new compound file is written through. `file` is
    // the new file; the result carries a reference of its own. The default
    // is `file` itself.
    virtual ILockBytes* wrapLockBytes(ILockBytes* file);
};

// Installs `environment` (null restores the default) and returns the
// previous one; it must stay alive while installed.
DocumentSaveEnvironment* SetDocumentSaveEnvironment(DocumentSaveEnvironment* environment);
DocumentSaveEnvironment& GetDocumentSaveEnvironment();
