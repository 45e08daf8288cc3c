#include "foundation/ole/CSOleItem.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/CException.h"
#include "platform/storage/StorageApi.h"

IMPLEMENT_DYNAMIC(CSOleItem, COleClientItem)

namespace {

constexpr DWORD OpenItemStorage = STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr DWORD CreateItemStorage = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED;
// The framework's message when an object's server cannot be started.
constexpr const char16_t* NoServerText = u"Failed to launch server application.";

} // namespace

CSOleItem::CSOleItem(COleDocument* document) : COleClientItem(document) {}

uint32_t CSOleItem::storeItem(CSRecordArchive& archive)
{
    if (uint32_t status = archive.writeDword(m_dwItemNumber))
        return status;
    if (uint32_t status = archive.writeWord(m_monikerAssigned))
        return status;
    if (uint32_t status = archive.writeDword(m_drawAspect))
        return status;
    return commitObject();
}

uint32_t CSOleItem::loadItem(CSRecordArchive& archive, uint32_t& byteCounter)
{
    uint32_t itemNumber = 0;
    uint16_t monikerAssigned = 0;
    uint32_t drawAspect = 0;
    if (uint32_t status = archive.readDword(itemNumber, byteCounter))
        return status;
    if (uint32_t status = archive.readWord(monikerAssigned, byteCounter))
        return status;
    if (uint32_t status = archive.readDword(drawAspect, byteCounter))
        return status;
    m_dwItemNumber = itemNumber;
    m_monikerAssigned = monikerAssigned ? 1 : 0;
    m_drawAspect = drawAspect;
    if (uint32_t status = loadObject())
        return status;
    // A new item must not take the number, and so the storage, of this one.
    COleDocument* document = GetDocument();
    if (document && document->m_dwNextItemNumber <= m_dwItemNumber)
        document->m_dwNextItemNumber = m_dwItemNumber + 1;
    return Status::Ok;
}

uint32_t CSOleItem::openStorageIn(IStorage* parent)
{
    if (!parent)
        return ReportError(Status::NotSupported);
    IStorage* storage = nullptr;
    HRESULT result = parent->OpenStorage(GetStorageName(), nullptr, OpenItemStorage, nullptr, 0, &storage);
    if (FAILED(result))
        return StatusFromOleResult(result);
    if (m_lpStorage)
        m_lpStorage->Release();
    m_lpStorage = storage;
    return Status::Ok;
}

uint32_t CSOleItem::loadObject()
{
    COleDocument* document = GetDocument();
    return openStorageIn(document ? document->m_lpRootStg : nullptr);
}

uint32_t CSOleItem::loadObjectFrom(IStorage* parentStorage)
{
    return openStorageIn(parentStorage);
}

uint32_t CSOleItem::commitObject()
{
    COleDocument* document = GetDocument();
    if (!document || !document->m_lpRootStg)
        return ReportError(Status::NotSupported);
    IStorage* target = m_lpStorage;
    if (!document->m_bSameAsLoad || !m_lpStorage) {
        IStorage* created = nullptr;
        HRESULT result = document->m_lpRootStg->CreateStorage(GetStorageName(), CreateItemStorage, 0, 0, &created);
        if (FAILED(result))
            return StatusFromOleResult(result);
        // Without a server the object's own bytes are the storage's: they go
        // over as they are.
        if (m_lpStorage) {
            result = m_lpStorage->CopyTo(0, nullptr, nullptr, created);
            if (FAILED(result)) {
                created->Release();
                return StatusFromOleResult(result);
            }
        }
        if (m_lpNewStorage)
            m_lpNewStorage->Release();
        m_lpNewStorage = created;
        target = created;
    }
    m_bNeedCommit = TRUE;
    HRESULT result = target->Commit(STGC_ONLYIFCURRENT);
    return FAILED(result) ? StatusFromOleResult(result) : Status::Ok;
}

void CSOleItem::handsOffStorage()
{
    ReleaseStorage();
    if (m_lpNewStorage) {
        m_lpNewStorage->Release();
        m_lpNewStorage = nullptr;
    }
}

void CSOleItem::saveCompleted()
{
    COleDocument* document = GetDocument();
    HRESULT result = ReopenStorage(document ? document->m_lpRootStg : nullptr);
    if (FAILED(result))
        AfxThrowOleException(result);
}

void CSOleItem::dropStaticConnection()
{
    if (GetType() == OT_STATIC)
        m_adviseConnection = 0;
}

bool CSOleItem::doVerb(int32_t)
{
    (void)ReportError(Status::NotSupported, 0, NoServerText);
    return false;
}

bool CSOleItem::updateItem()
{
    (void)ReportError(Status::NotSupported, 0, NoServerText);
    return false;
}
