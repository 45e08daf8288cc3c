/*
 * Ties an OLE item in the document to the report object that shows it. Change notifications from
 * the item mark the document as modified and are passed on to the owner, and the item's destructor
 * tells the owner to forget it. On loading, an item that cannot be read is replaced by a blank
 * bitmap, so one bad picture does not end the loading of the report.
 */
#include "objects/pictures/RDOleItem.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/pictures/PictureLoadWarning.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/storage/StorageApi.h"
#include "report/records/RecordFormat.h"

#include <cstring>

IMPLEMENT_SERIAL(RDOleItem, CSOleItem, 0)

namespace {

// A 1 x 1 monochrome bitmap: header, two palette entries, one padded row.
constexpr uint8_t BlankBitmap[] = {
    40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 128, 0, 0, 0};

} // namespace

RDOleItem::RDOleItem(COleDocument* document) : CSOleItem(document) {}

RDOleItem::~RDOleItem()
{
    if (m_owner)
        m_owner->forgetItem(this);
}

void RDOleItem::setOwner(RDOleObject* object)
{
    if (m_owner)
        m_owner = nullptr;
    else if (object)
        m_owner = object;
}

// The document is marked before the owner is looked at, so an item without an owner still counts
// as a modification. A save marks the document but is not passed to the owner. For an aspect
// change the parameter is the aspect itself; the other changes are reported for the current one.
void RDOleItem::OnChange(uint32_t notification, uint32_t parameter)
{
    COleDocument* document = GetDocument();
    if (document && (notification == OLE_CHANGED || notification == OLE_SAVED))
        document->SetModifiedFlag(TRUE);
    if (!m_owner)
        return;
    if (notification == OLE_CHANGED || notification == OLE_CHANGED_STATE)
        m_owner->onItemChanged(RDOleObject::CurrentAspect);
    else if (notification == OLE_CHANGED_ASPECT)
        m_owner->onItemChanged(static_cast<int32_t>(parameter));
}

uint32_t RDOleItem::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(ItemRecord, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = storeItem(archive))
        return status;
    return archive.endRecord();
}

// The item must be on the heap and must not be used after this call. Its name and document are
// fetched first, and its storages are released before the element is destroyed under that name.
void RDOleItem::deleteWithStorage()
{
    COleDocument* document = GetDocument();
    const CString name = GetStorageName();
    ReleaseStorage();
    if (m_lpNewStorage) {
        m_lpNewStorage->Release();
        m_lpNewStorage = nullptr;
    }
    if (document && document->m_lpRootStg)
        (void)document->m_lpRootStg->DestroyElement(name);
    delete this;
}

uint32_t RDOleItem::makeBlank()
{
    HGLOBAL block = GlobalBlockOf(BlankBitmap, sizeof BlankBitmap);
    if (!block)
        return ReportError(Status::MemoryFull);
    CSDIB dib;
    // The block is freed here only when attaching fails; after that it belongs to the bitmap.
    if (!dib.attachGlobal(block)) {
        GlobalFree(block);
        return ReportError(Status::MemoryFull);
    }
    return createStaticFromDIB(dib);
}

uint32_t LoadOleItemRecord(CSRecordArchive& archive, RDOleItem& item)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RDOleItem::ItemRecord, version, RecordFormat::StopTag, length))
        return status;
    uint32_t counter = 0;
    // The failure is shown as a warning and not returned, so the record is still closed and
    // reading goes on behind it. Only a missing record or a failing close reaches the caller.
    if (uint32_t status = item.loadItem(archive, counter)) {
        PictureLoadWarning::oleObjectNotLoaded(status);
        // The stand-in may find no storage to live in (a file opened to be
        // read only): then the object is simply drawn empty.
        (void)item.makeBlank();
    }
    return archive.endRecordRead();
}
