/*
 * Holds the process-wide choice of save environment in one atomic pointer; while it is null, a
 * built-in environment lets each step pass and returns the file unwrapped.
 */
#include "foundation/document/DocumentSaveEnvironment.h"

#include "platform/storage/interfaces/ILockBytes.h"

#include <atomic>

namespace {
std::atomic<DocumentSaveEnvironment*> installed{nullptr};
}

HRESULT DocumentSaveEnvironment::beforeStep(SaveInPlaceStep)
{
    return S_OK;
}

ILockBytes* DocumentSaveEnvironment::wrapLockBytes(ILockBytes* file)
{
    // The caller can release the result the same way whether it is a wrapper or the file.
    file->AddRef();
    return file;
}

DocumentSaveEnvironment* SetDocumentSaveEnvironment(DocumentSaveEnvironment* environment)
{
    return installed.exchange(environment);
}

DocumentSaveEnvironment& GetDocumentSaveEnvironment()
{
    static DocumentSaveEnvironment standard;
    DocumentSaveEnvironment* environment = installed.load();
    return environment ? *environment : standard;
}
