// Numbered streams that any part of the engine keeps beside the document's
// contents: "<base name> <number>l".
#include "foundation/document/CSDoc.h"
#include "foundation/files/CSOleStreamFile.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/StorageApi.h"

#include <limits>
#include <new>
#include <string>

namespace {

// Whether `storage` has an element `name`. Anything but a clear "not
// there" counts as there, so that a create never replaces what it could
// not see.
bool hasElement(IStorage* storage, const CString& name)
{
    ComPtr<IStream> stream;
    const HRESULT result = storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.out());
    return result != STG_E_FILENOTFOUND;
}

std::unique_ptr<CSOleStreamFile> streamFile(IStorage* storage, const CString& name, DWORD mode)
{
    std::unique_ptr<CSOleStreamFile> file(new (std::nothrow) CSOleStreamFile);
    if (!file)
        return nullptr;
    const bool done = (mode & STGM_CREATE) ? file->createStream(storage, name, mode) : file->openStream(storage, name, mode);
    if (!done)
        return nullptr;
    return file;
}

} // namespace

bool CSDoc::makeNamedStreamName(CString& name, LPCWSTR baseName, uint32_t number)
{
    std::u16string text = baseName && *baseName ? baseName : u"Binary Data";
    text += u' ';
    for (char c : std::to_string(number))
        text += static_cast<char16_t>(c);
    text += u'l';
    if (text.size() > MaximumStreamNameLength) {
        name.Empty();
        return false;
    }
    name = CString(std::move(text));
    return true;
}

std::unique_ptr<CSOleStreamFile> CSDoc::openNumberedStream(uint32_t number, DWORD mode, LPCWSTR baseName,
    IStorage* storage)
{
    if (number >= m_nextObjectNumber && !m_objectCounterWrapped)
        m_nextObjectNumber = number == std::numeric_limits<uint32_t>::max() ? number : number + 1;
    CString name;
    if (!makeNamedStreamName(name, baseName, number))
        return nullptr;
    IStorage* target = storage ? storage : m_lpRootStg;
    if (!target)
        return nullptr;
    // Once the counter has wrapped, a number it hands out may already name
    // an older object's stream; replacing that would lose it silently.
    if ((mode & STGM_CREATE) && m_objectCounterWrapped && hasElement(target, name)) {
        (void)ReportError(Status::FileAlreadyExists, 0, name);
        return nullptr;
    }
    return streamFile(target, name, mode);
}

std::unique_ptr<CSOleStreamFile> CSDoc::createNewNamedStream(DWORD mode, LPCWSTR baseName, IStorage* storage,
    uint32_t& number)
{
    number = 0;
    IStorage* target = storage ? storage : m_lpRootStg;
    if (!target)
        return nullptr;
    for (uint32_t attempt = 0; attempt < MaximumObjectNumber; ++attempt) {
        const uint32_t candidate = nextObjectNumber();
        CString name;
        if (!makeNamedStreamName(name, baseName, candidate))
            return nullptr;
        if (hasElement(target, name))
            continue;
        std::unique_ptr<CSOleStreamFile> file = streamFile(target, name, mode | STGM_CREATE);
        if (file)
            number = candidate;
        return file;
    }
    (void)ReportError(Status::FileAlreadyExists);
    return nullptr;
}

BOOL CSDoc::destroyNumberedStream(LPCWSTR baseName, uint32_t number)
{
    if (!m_lpRootStg)
        return FALSE;
    CString name;
    if (!makeNamedStreamName(name, baseName, number))
        return FALSE;
    return SUCCEEDED(m_lpRootStg->DestroyElement(name)) ? TRUE : FALSE;
}
