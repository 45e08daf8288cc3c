/*
 * Keeps a document's summary (texts, counts, times, revision and application name) as properties
 * of one section and stores it in a named stream of a compound file. The typed getters and setters
 * translate between values and little-endian property bytes. A new object starts with a full set
 * of defaults; loading replaces them, and stampForSave brings the revision, author and editing
 * time up to date. Storing goes through a stream wrapper, because the property set's writer
 * reports failure as a plain false and the caller needs the storage's error code.
 */
#include "foundation/propsets/CSSummaryInfo.h"

#include "foundation/propsets/CSProperty.h"
#include "foundation/propsets/CSPropertySection.h"
#include "foundation/propsets/PropertyStreamIo.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/kernel/CurrentUser.h"
#include "platform/mfc/app/AfxDllEntry.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/nls/CodePages.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <cstring>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(CSSummaryInfo, CSPropertySet)

const char16_t CSSummaryInfo::StreamName[] = u"\u0005SummaryInformation";

namespace {

// The application names of earlier releases, replaced when a document is
// saved again.
constexpr char16_t FormerApplicationName[] = u"delvaro";

// Passes every call on to a stream and keeps the first failure of a write,
// seek or resize, which the property set's writer does not return.
class FailureKeepingStream final : public ComObject<ComInterface<IStream, IID_ISequentialStream, IID_IStream>> {
public:
    // Holds no reference of its own, so the inner stream must outlive this object. storeToStorage
    // sees to that by declaring the inner stream's owner first, which makes it the last to be
    // released.
    explicit FailureKeepingStream(IStream* inner) : m_inner(inner) {}
    HRESULT failure() const { return m_failure; }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override { return m_inner->Read(buffer, count, read); }
    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        return kept(m_inner->Write(buffer, count, written));
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        return kept(m_inner->Seek(move, origin, newPosition));
    }
    HRESULT SetSize(ULARGE_INTEGER newSize) override { return kept(m_inner->SetSize(newSize)); }
    HRESULT CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override
    {
        return kept(m_inner->CopyTo(destination, count, read, written));
    }
    HRESULT Commit(DWORD commitFlags) override { return kept(m_inner->Commit(commitFlags)); }
    HRESULT Revert() override { return m_inner->Revert(); }
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override
    {
        return m_inner->LockRegion(offset, count, lockType);
    }
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override
    {
        return m_inner->UnlockRegion(offset, count, lockType);
    }
    HRESULT Stat(STATSTG* statstg, DWORD statFlag) override { return m_inner->Stat(statstg, statFlag); }
    HRESULT Clone(IStream** clone) override { return m_inner->Clone(clone); }

private:
    // The first failure stays, since later ones may merely follow from it; the caller still gets
    // each call's own result.
    HRESULT kept(HRESULT result)
    {
        if (FAILED(result) && SUCCEEDED(m_failure))
            m_failure = result;
        return result;
    }

    IStream* m_inner;
    HRESULT m_failure = S_OK;
};

} // namespace

// A constructor has no result to return, so a failure to set the defaults is dropped here.
CSSummaryInfo::CSSummaryInfo()
{
    // Editing time counts from the moment the document's summary exists.
    m_sessionStart = currentFileTime();
    (void)resetDefaults();
}

CString CSSummaryInfo::applicationName()
{
    CWinApp* app = AfxGetApp();
    CString name = app ? app->m_pszAppName : CString();
    // A module that was not started as a library (a program linking it)
    // still carries its title.
    if (name.IsEmpty() && app)
        (void)name.LoadString(AFX_IDS_APP_TITLE);
    return name;
}

bool CSSummaryInfo::getText(uint32_t identifier, CString& text) const
{
    text.Empty();
    // The property is looked up for its type, which getProperty does not report but the decoding
    // below depends on.
    const CSPropertySection* section = getSection(FormatId);
    const CSProperty* property = section ? section->findProperty(identifier) : nullptr;
    uint32_t size = 0;
    const void* value = getProperty(FormatId, identifier, size);
    if (!property || !value)
        return false;
    if (property->getType() == PropertyType::Text16) {
        // The value bytes need not be aligned for 16-bit reads.
        std::u16string units(size / 2, u'\0');
        // Only whole units are copied, so 7 bytes give 3 units. Building the text from c_str()
        // then ends it at the first zero, which drops the stored terminator.
        std::memcpy(units.data(), value, units.size() * 2);
        text = CString(units.c_str());
        return true;
    }
    // Other values are taken as byte text in the code page the set itself names, which may differ
    // from that of the running system.
    text = PropertyStreamIo::wideFromCodePage(codePage(), static_cast<const char*>(value), size);
    return true;
}

UINT CSSummaryInfo::codePage() const
{
    uint32_t size = 0;
    const auto* bytes = static_cast<const uint8_t*>(getProperty(FormatId, SummaryProperty::CodePage, size));
    if (!bytes || size < 2)
        return CP_ACP;
    // Joined from unsigned bytes, low one first, so pages above 32767 survive the 16-bit signed
    // type: E9 FD gives 65001, not a negative number.
    return static_cast<UINT>(bytes[0] | (bytes[1] << 8));
}

bool CSSummaryInfo::setWideText(uint32_t identifier, const CString& text)
{
    return setProperty(FormatId, identifier, text.GetString(), PropertyType::Text16);
}

bool CSSummaryInfo::setText(uint32_t identifier, const CString& text)
{
    std::string bytes = PropertyStreamIo::ansiFromWide(text);
    return setProperty(FormatId, identifier, bytes.c_str(), PropertyType::Text8);
}

bool CSSummaryInfo::getTitle(CString& title) const
{
    return getText(SummaryProperty::Title, title);
}

bool CSSummaryInfo::getComments(CString& comments) const
{
    return getText(SummaryProperty::Comments, comments);
}

bool CSSummaryInfo::getCount(uint32_t identifier, int32_t& count) const
{
    uint32_t size = 0;
    const auto* value = static_cast<const uint8_t*>(getProperty(FormatId, identifier, size));
    if (!value || size != 4)
        return false;
    // Widened to unsigned before shifting, so that a high byte of 0x80 or more does not shift into
    // the sign of an int. FF FF FF FF comes back as -1.
    count = static_cast<int32_t>(static_cast<uint32_t>(value[0]) | (static_cast<uint32_t>(value[1]) << 8)
        | (static_cast<uint32_t>(value[2]) << 16) | (static_cast<uint32_t>(value[3]) << 24));
    return true;
}

bool CSSummaryInfo::setCount(uint32_t identifier, int32_t count)
{
    auto bits = static_cast<uint32_t>(count);
    uint8_t value[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
        static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    return setProperty(FormatId, identifier, value, PropertyType::Int32);
}

bool CSSummaryInfo::getFileTime(uint32_t identifier, uint64_t& time) const
{
    uint32_t size = 0;
    const auto* value = static_cast<const uint8_t*>(getProperty(FormatId, identifier, size));
    if (!value || size != 8)
        return false;
    time = 0;
    // Runs from the highest byte down, because setFileTime stores the lowest byte first.
    for (int i = 7; i >= 0; --i)
        time = (time << 8) | value[i];
    return true;
}

bool CSSummaryInfo::setFileTime(uint32_t identifier, uint64_t time)
{
    uint8_t value[8];
    for (int i = 0; i < 8; ++i)
        value[i] = static_cast<uint8_t>(time >> (8 * i));
    return setProperty(FormatId, identifier, value, PropertyType::FileTime);
}

// Clears all sections first, whereas reset on its own overwrites the default properties and leaves
// any others in place.
bool CSSummaryInfo::resetDefaults()
{
    removeAll();
    return reset();
}

bool CSSummaryInfo::reset()
{
    setSystemVersion(runningSystemVersion());
    setClassId(FormatId);
    if (!addSection(FormatId))
        return false;
    auto codePage = static_cast<uint16_t>(GetACP());
    uint8_t codePageBytes[2] = {static_cast<uint8_t>(codePage), static_cast<uint8_t>(codePage >> 8)};
    bool done = setProperty(FormatId, SummaryProperty::CodePage, codePageBytes, PropertyType::Int16);
    // The setter stands to the left of && here and below, so it still runs after an earlier
    // failure. One failed property spoils the result but does not keep the rest from being set.
    for (uint32_t id = SummaryProperty::Title; id <= SummaryProperty::LastAuthor; ++id)
        done = setWideText(id, CString()) && done;
    // Kept as text; the first stampForSave turns it into 1.
    done = setWideText(SummaryProperty::RevisionNumber, u"0") && done;
    for (uint32_t id : {SummaryProperty::EditTime, SummaryProperty::LastPrinted, SummaryProperty::LastSaveTime,
             SummaryProperty::CreateTime})
        done = setFileTime(id, 0) && done;
    for (uint32_t id = SummaryProperty::PageCount; id <= SummaryProperty::CharCount; ++id)
        done = setCount(id, 0) && done;
    done = setWideText(SummaryProperty::AppName, CString()) && done;
    return done;
}

bool CSSummaryInfo::startNewDocument()
{
    startEditTime();
    // Stops at the first step that fails, so the later ones are then not done.
    return recordCreateDate() && setPageCount(1) && setAppName(applicationName());
}

void CSSummaryInfo::stampForSave()
{
    (void)recordSaveDate();

    CString revisionText;
    (void)getText(SummaryProperty::RevisionNumber, revisionText);
    uint64_t revision = 0;
    for (int i = 0; i < revisionText.GetLength(); ++i) {
        char16_t c = revisionText[i];
        // Reading stops at the first character that is not a digit: "12a" counts as 12 and is
        // saved as 13, an empty text as 0 and is saved as 1. The limit is tested before
        // multiplying, so the number stays below 11 times 2^32 and cannot overflow 64 bits.
        if (c < u'0' || c > u'9' || revision > UINT32_MAX)
            break;
        revision = revision * 10 + static_cast<uint64_t>(c - u'0');
    }
    (void)setWideText(SummaryProperty::RevisionNumber, CString::FromUtf8(std::to_string(revision + 1)));

    // The one who saves, who need not be the author.
    (void)setLastAuthor(CString(CurrentUserName()));

    // Each period is counted once: the next one starts as this one is added.
    (void)addEditTime();
    startEditTime();

    CString application;
    (void)getText(SummaryProperty::AppName, application);
    // Find distinguishes case and the former name is written in lower case. It may stand anywhere
    // in the text, so longer forms containing it are replaced too.
    application.MakeLower();
    if (application.Find(FormerApplicationName) >= 0)
        (void)setAppName(applicationName());
}

bool CSSummaryInfo::loadFromStorage(IStorage* storage)
{
    if (!storage)
        return false;
    IStream* opened = nullptr;
    // A missing stream returns before readFrom clears anything, so the present contents survive;
    // once reading has begun they are gone.
    if (FAILED(storage->OpenStream(StreamName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &opened)) || !opened)
        return false;
    // Released also when reading throws because memory ran out: a stream
    // left open keeps its whole compound file alive.
    const auto stream = ComPtr<IStream>::adopt(opened);
    // A well-formed property set without the summary section does not count as loaded.
    return readFrom(stream.get()) && getSection(FormatId) != nullptr;
}

HRESULT CSSummaryInfo::storeToStorage(IStorage* storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    IStream* created = nullptr;
    const HRESULT hr =
        storage->CreateStream(StreamName, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &created);
    if (FAILED(hr))
        return hr;
    if (!created)
        return STG_E_WRITEFAULT;
    // The inner block ends the life of both stream pointers before the storage is committed.
    HRESULT failure = S_OK;
    {
        const auto stream = ComPtr<IStream>::adopt(created);
        const auto keeping = ComPtr<IStream>::adopt(new (std::nothrow) FailureKeepingStream(created));
        if (!keeping)
            return STG_E_INSUFFICIENTMEMORY;
        if (!writeTo(keeping.get())) {
            // A short transfer makes writeTo fail although no stream call returned an error; the
            // kept result is then still S_OK, and a general write fault is reported instead.
            failure = static_cast<FailureKeepingStream*>(keeping.get())->failure();
            if (SUCCEEDED(failure))
                failure = STG_E_WRITEFAULT;
        }
    }
    // After a failed write the storage is not committed, and the first error goes back to the
    // caller.
    return FAILED(failure) ? failure : storage->Commit(0);
}
