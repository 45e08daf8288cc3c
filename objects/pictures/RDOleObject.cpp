/*
 * Keeps a report object and its OLE item linked in both directions and takes the pair through
 * sizing, drawing, copying, pasting and storing. Each way of getting an item, whether from pasted
 * data, an older archive or records, ends in setItem, which ties the two pointers; the destructor
 * and deleteExternalData untie them. Sizes pass from the item's HIMETRIC extent to twips before
 * croppings and scalings apply. In the record form the item is stored and read after the object's
 * placement, so an object being loaded has no item until loadAfterPlacement runs.
 */
#include "objects/pictures/RDOleObject.h"

#include "foundation/document/CSDoc.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/automation/CSChangeData.h"
#include "foundation/ole/OlePresentation.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "objects/pictures/PictureLoadWarning.h"
#include "objects/pictures/RDOleItem.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/ClipboardFormats.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <cstring>
#include <limits>
#include <memory>
#include <new>

// Registers the class under schema number 0 so that an archive can create it by name; creation
// goes through the default constructor, which must stay.
IMPLEMENT_SERIAL(RDOleObject, RDGraphicObject, 0)

namespace {

// The views' hint that an object's picture changed, not its bounds.
constexpr int32_t ContentsChangedHint = 1004;
// The kind's tool tip when the object format has none.
constexpr UINT OleToolTipId = 17071;

// A static picture item of the document made of the data's bitmap,
// enhanced metafile or metafile picture, the first that makes a picture;
// none when none does.
RDOleItem* staticItemFromData(const RDClipboardData& data, COleDocument* document)
{
    // One item serves all three attempts: a format that fails leaves it for the next one, and it
    // is deleted here when none succeeds.
    auto item = std::unique_ptr<RDOleItem>(new (std::nothrow) RDOleItem(document));
    if (!item)
        return nullptr;
    if (const RDClipboardBlock* bits = data.getBlock(CF_DIB)) {
        // The block remains this function's to free only while the bitmap has not taken it. A null
        // block skips both branches and the next format is tried.
        HGLOBAL block = GlobalBlockOf(bits->data(), bits->size());
        CSDIB dib;
        if (block && !dib.attachGlobal(block))
            GlobalFree(block);
        else if (block && item->createStaticFromDIB(dib) == Status::Ok)
            return item.release();
    }
    if (const RDClipboardBlock* bits = data.getBlock(CF_ENHMETAFILE)) {
        // SetEnhMetaFileBits makes a new metafile from the bytes, so the handle must be deleted
        // whether or not the item took the picture; the status is kept until that is done.
        if (HENHMETAFILE emf = SetEnhMetaFileBits(static_cast<UINT>(bits->size()), bits->data())) {
            const uint32_t status = item->createStaticFromEMF(emf);
            DeleteEnhMetaFile(emf);
            if (status == Status::Ok)
                return item.release();
        }
    }
    if (const RDClipboardBlock* picture = data.getBlock(CF_METAFILEPICT)) {
        if (item->createStaticFromMetafilePicture(picture->data(), picture->size()) == Status::Ok)
            return item.release();
    }
    return nullptr;
}

bool isItemType(uint16_t type)
{
    return type == OT_LINK || type == OT_EMBEDDED || type == OT_STATIC;
}

bool isDrawAspect(uint16_t aspect)
{
    // Just one aspect may be set: these are the single-bit DVASPECT values, and a combination such
    // as 5 (1 + 4) is refused.
    return aspect == 1 || aspect == 2 || aspect == 4 || aspect == 8;
}

} // namespace

RDOleObject::RDOleObject(RDSection* section, RDOleItem* item) : RDGraphicObject(section)
{
    setItem(item);
}

RDOleObject::~RDOleObject()
{
    // The base's destructor clears only its own instance values.
    releaseInstanceReferences();
    // The item can outlive this object in its document's list, so its pointer back has to be
    // cleared or later notifications would reach a destroyed owner.
    if (m_item)
        m_item->setOwner(nullptr);
}

// Null when memory runs out. The new object has neither section nor item; those come later.
RDReportObject* RDOleObject::make()
{
    return new (std::nothrow) RDOleObject;
}

bool RDOleObject::isStaticPicture() const
{
    return m_item && m_item->GetType() == OT_STATIC;
}

void RDOleObject::setItem(RDOleItem* item)
{
    // The old item is released from this object but not deleted. Detaching comes first because
    // setOwner clears an existing owner rather than replacing it; this also lets the same item be
    // set again, as it is ownerless by the second call.
    if (m_item)
        m_item->setOwner(nullptr);
    m_item = item;
    if (m_item)
        m_item->setOwner(this);
}

void RDOleObject::forgetItem(const RDOleItem* item)
{
    // The comparison keeps a late call from an item that was already replaced from dropping its
    // successor.
    if (m_item == item)
        m_item = nullptr;
}

bool RDOleObject::getToolTipText(CString& text) const
{
    if (RDGraphicObject::getToolTipText(text))
        return true;
    // Loaded into a string of its own, so a failed load does not touch `text`.
    CSString kindText;
    if (!kindText.loadStringSafe(OleToolTipId))
        return false;
    text = kindText;
    return true;
}

SIZE RDOleObject::twipsOfExtent(const SIZE& himetric)
{
    // The product is taken in 64 bits because 32 would overflow above about 3.78 million units.
    // Adding 500 rounds positive values to the nearest twip: one inch, 2540, gives (1440180 + 500)
    // / 1000 = 1440.
    auto twips = [](int32_t value) { return static_cast<int32_t>((static_cast<int64_t>(value) * 567 + 500) / 1000); };
    return SIZE{twips(himetric.cx), twips(himetric.cy)};
}

bool RDOleObject::getNaturalSize(SIZE& size) const
{
    return naturalSizeInAspect(CurrentAspect, size);
}

bool RDOleObject::naturalSizeInAspect(int32_t aspect, SIZE& size) const
{
    SIZE extent{};
    // CurrentAspect is -1 and no real aspect, so it must be sorted out before the cast to
    // unsigned.
    const bool known = m_item
        && (aspect == CurrentAspect ? m_item->getExtent(extent)
                                    : m_item->getExtentInAspect(static_cast<uint32_t>(aspect), extent));
    if (known) {
        size = twipsOfExtent(extent);
        return true;
    }
    // The size is filled in even on failure, which lets onItemChanged ignore the result and go on
    // with 360 x 360.
    size = SIZE{NoExtentSize, NoExtentSize};
    return false;
}

bool RDOleObject::deleteExternalData()
{
    if (!m_item)
        return false;
    // Both links are cut before the deletion, so the dying item has no owner to call back and this
    // object never holds a pointer to freed memory.
    RDOleItem* item = m_item;
    item->setOwner(nullptr);
    m_item = nullptr;
    item->deleteWithStorage();
    return true;
}

void RDOleObject::onItemChanged(int32_t aspect)
{
    SIZE extent{NoExtentSize, NoExtentSize};
    static_cast<void>(naturalSizeInAspect(aspect, extent));
    PictureCropScale values = getCropScale();
    // Croppings that suited the former picture may exceed the new one, so they are clamped before
    // the size is worked out from them.
    values.clampCrops(extent.cx, extent.cy);
    assignCropScale(values);
    const SIZE size = values.applyToSize(extent);
    const RECT bounds = getBounds();
    CSDoc* document = getDocument();
    // Only width and height are compared, as the top-left never moves here. With an unchanged size
    // the views need just a repaint hint, and the command history survives.
    if (size.cx == bounds.right - bounds.left && size.cy == bounds.bottom - bounds.top) {
        if (document) {
            CSChangeData record;
            document->fireChange(nullptr, ContentsChangedHint, &record);
        }
        return;
    }
    if (document)
        document->clearCommandHistory();
    // Bounds of (100, 200, 700, 500) and a new size of 900 x 400 give (100, 200, 1000, 600).
    const RECT moved{bounds.left, bounds.top, bounds.left + size.cx, bounds.top + size.cy};
    const RDAdornmentTypeInterface* border = getAdornmentType();
    // The border can reach beyond the bounds, so the section has to fit the outer rectangle and
    // not only the object.
    const RECT outer = border ? border->getOuterBounds(moved) : moved;
    RDSection* section = getSection();
    RDReportDefinition* definition = getReportDefinition();
    // An object outside a section or report has nothing to grow or notify, so it takes the bounds
    // directly.
    if (!section || !definition) {
        setBounds(moved);
        assignCropScale(values);
        return;
    }
    // The section grows before the object does and is never shrunk: with an outer bottom of 620, a
    // height of 500 becomes 620 while 800 stays.
    if (section->getHeight() < outer.bottom)
        definition->changeSectionHeight(section, outer.bottom, false);
    // The size change must keep the scalings: the resize would fit them.
    if (definition->changeObjectBoundsAndSection(this, section, moved, true) != Status::Ok)
        ClearCurrentError();
    // Puts back the values computed above, also after a failed resize, whose error was cleared
    // because this method has no status to return.
    assignCropScale(values);
}

void RDOleObject::drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t)
{
    const RECT bounds = getBounds();
    (void)drawInRect(port, bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy);
}

bool RDOleObject::drawInRect(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    CDC* dc = port.getDC();
    if (!dc || !m_item)
        return false;
    SIZE full{0, 0};
    if (!getNaturalSize(full)) {
        full = SIZE{0, 0};
        computeNaturalSize(right - left, bottom - top, getCropScale(), full);
    }
    const RECT objectRect{left, top, right, bottom};
    // In the context's own units: the item draws through its GDI calls.
    const RECT device = port.mapRect(pictureRect(objectRect, full), false);
    // The full picture may be larger than the object; the clip hides its cropped margins. The
    // state is restored before returning, whatever drawItem answered, so the clip does not affect
    // objects drawn later.
    const int32_t saved = port.saveState();
    port.intersectClipRect(objectRect);
    const bool drawn = m_item->drawItem(dc, device);
    port.restoreState(saved);
    return drawn;
}

uint32_t RDOleObject::storeLegacy(CSArchive& archive)
{
    // Tested before anything is written, so an object without an item leaves no partial copy form
    // in the archive.
    if (!m_item)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDGraphicObject::storeLegacy(archive))
        return status;
    // Type first, then aspect: loadLegacyForPaste reads the two words in this order.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(m_item->GetType())))
        return status;
    return archive.writeWordSafe(static_cast<uint16_t>(m_item->getDrawAspect()));
}

namespace {

// The data's icon picture (CF_METAFILEPICT for the icon aspect) becomes the
// item's iconic metafile and the item draws as an icon. Without one the
// item keeps the aspect it was made with. A damaged picture is left as the
// current error and the item shows its content: the paste keeps the
// object.
void showAsIconFromData(RDOleItem& item, const RDClipboardData& data)
{
    // The aspect changes only once the iconic metafile is in place, so the item is never set to
    // draw an icon it failed to take.
    const RDClipboardBlock* icon = data.getBlock(CF_METAFILEPICT, RDClipboardData::IconAspect);
    if (icon && item.setIconicMetafile(icon->data(), icon->size()) == Status::Ok)
        item.setDrawAspect(CSOleItem::DVASPECT_ICON);
}

} // namespace

uint32_t RDOleObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    if (uint32_t status = RDGraphicObject::loadLegacyForPaste(archive, source, section))
        return status;
    uint16_t type = 0;
    uint16_t aspect = 0;
    if (uint32_t status = archive.readWordSafe(type))
        return status;
    if (uint32_t status = archive.readWordSafe(aspect))
        return status;
    // The type is checked as a sign of a sound copy form but not used further; the aspect matters
    // only when it is the icon one.
    if (!isItemType(type) || !isDrawAspect(aspect))
        return ReportError(Status::NotSupported);
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    // A missing source, section, definition or document ends the same way as data without a usable
    // picture: no item, and the paste fails.
    RDOleItem* item = source && document ? staticItemFromData(*source, document) : nullptr;
    if (!item)
        return ReportError(Status::MemoryFull);
    // Only the icon is taken from the data; the other aspects draw the
    // content picture the item was made of.
    if (aspect == CSOleItem::DVASPECT_ICON)
        showAsIconFromData(*item, *source);
    // Attached last, so a failure above leaves the object's item as it was.
    setItem(item);
    return Status::Ok;
}

uint32_t RDOleObject::copyToClipboardArchive(RDClipboardData& data)
{
    if (uint32_t status = RDGraphicObject::copyToClipboardArchive(data))
        return status;
    const OlePresentation::Picture* picture = m_item->getPresentation();
    // An item without a cached picture still copies successfully, with the copy form alone; its
    // icon is then not offered either.
    if (!picture)
        return Status::Ok;
    if (picture->format == OlePresentation::FormatDIB)
        data.setBlock(CF_DIB, picture->bytes);
    else if (picture->format == OlePresentation::FormatEnhancedMetafile)
        data.setBlock(CF_ENHMETAFILE, picture->bytes);
    RDClipboardBlock icon;
    if (m_item->getDrawAspect() == CSOleItem::DVASPECT_ICON && m_item->getIconicMetafile(icon))
        data.setBlock(CF_METAFILEPICT, std::move(icon), RDClipboardData::IconAspect);
    return Status::Ok;
}

uint32_t RDOleObject::writePictureBytes(CSRecordArchive& archive) const
{
    const OlePresentation::Picture* picture = m_item ? m_item->getPresentation() : nullptr;
    // The archive takes a 32-bit length, so a larger block is refused rather than cut short.
    if (!picture || picture->format != OlePresentation::FormatDIB
        || picture->bytes.size() > std::numeric_limits<uint32_t>::max())
        return ReportError(Status::NotSupported);
    return archive.writeBytes(picture->bytes.data(), static_cast<uint32_t>(picture->bytes.size()));
}

uint32_t RDOleObject::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDGraphicObject::serialize(archive); }))
        return status;
    CObject* read = nullptr;
    // The item is this object's alone: a reference back to one read before is damage.
    if (uint32_t status = archive.readOwnedObjectSafe(RUNTIME_CLASS(RDOleItem), read))
        return status;
    auto* item = dynamic_cast<RDOleItem*>(read);
    if (!item)
        return ReportError(Status::BadVersion);
    // The archived type stands; the storage only has to open.
    const OLE_OBJTYPE type = item->GetType();
    // The type was read beforehand because opening the storage may alter it, and is put back on
    // success. After a failure it is not, since the blank replacement is a static picture. Either
    // way loading continues with an item.
    if (uint32_t status = item->loadObject()) {
        PictureLoadWarning::oleObjectNotLoaded(status);
        (void)item->makeBlank();
    } else {
        item->setItemType(type);
    }
    setItem(item);
    return Status::Ok;
}

uint32_t RDOleObject::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(OleRecord, RecordFormat::Version, 1))
        return status;
    // The graphic object's record is nested inside this one and must precede the value, as
    // readRecord consumes them in that order.
    if (uint32_t status = RDGraphicObject::storeRecord(archive))
        return status;
    if (uint32_t status = archive.writeDword(m_oleValue))
        return status;
    return archive.endRecord();
}

uint32_t RDOleObject::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = RDGraphicObject::readRecord(archive))
        return status;
    // A record that ends after the graphic part is valid; the value then stays as it was, 0 in a
    // new object.
    if (archive.bytesLeftInRecord() > 0)
        return archive.readDword(m_oleValue);
    return Status::Ok;
}

uint32_t RDOleObject::storeAfterPlacement(CSRecordArchive& archive)
{
    if (!m_item)
        return ReportError(Status::NotSupported);
    if (uint32_t status = m_item->storeRecord(archive))
        return status;
    // The closing record is empty and marks the end of the object, so it must follow the item's
    // record.
    if (uint32_t status = archive.beginRecord(ClosingRecord, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDOleObject::loadAfterPlacement(CSRecordArchive& archive)
{
    auto* item = new (std::nothrow) RDOleItem(RecordFormat::reportDocument(archive));
    if (!item)
        return ReportError(Status::MemoryFull);
    // Unreadable item content does not come through here, since it yields a blank picture and 0.
    // On a real failure the item has no owner yet and is deleted here.
    if (uint32_t status = LoadOleItemRecord(archive, *item)) {
        delete item;
        return status;
    }
    setItem(item);
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    // The item is already attached, so a missing closing record reports an error but leaves the
    // item with the object.
    if (uint32_t status = archive.findRecord(ClosingRecord, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

bool CanCreateOleObjectFromData(const RDClipboardData& data)
{
    // Looks only at which formats are offered; creating the object can still fail when the data
    // makes no picture.
    return data.offers(CF_DIB) || data.offers(CF_ENHMETAFILE) || data.offers(CF_METAFILEPICT);
}

uint32_t CreateOleObjectFromData(const RDClipboardData& data, RDSection* section, RDOleObject*& object)
{
    // Cleared first, so the caller sees null after every failure.
    object = nullptr;
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (!document)
        return ReportError(Status::NotSupported);
    RDOleItem* item = staticItemFromData(data, document);
    if (!item)
        return ReportError(Status::MemoryFull);
    object = new (std::nothrow) RDOleObject(section, item);
    if (!object) {
        // No object exists to own the item, so it is removed here together with its storage.
        item->deleteWithStorage();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
