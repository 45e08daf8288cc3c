/*
 * A report object that shows the picture of a BLOB field, or the field's name while there is no
 * picture to draw. It owns the saved picture as a global block, and m_drawer is an image made from
 * a copy of that block at the first drawing. The record carries the field reference, the natural
 * size and the stream numbers; the picture's bytes go into separate streams in the step after
 * placement. On loading, readRecord must therefore run before loadAfterPlacement, because its
 * numbers and flag choose the stream to read.
 */
#include "objects/pictures/RDBlobFieldObject.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/document/CSDoc.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/images/CSDIB.h"
#include "foundation/images/CSImage.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "objects/pictures/BlobPictureStreams.h"
#include "objects/pictures/PictureLoadWarning.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/nls/CharacterTypes.h"
#include "platform/user/ClipboardFormats.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "report/objects/RDObjectClipboard.h"
#include "report/records/RecordFormat.h"
#include "report/sections/RDSection.h"

#include <cstring>
#include <new>

IMPLEMENT_SERIAL(RDBlobFieldObject, RDGraphicObject, 0)

namespace {

// The kind's tool tip when the object format has none.
constexpr UINT BlobToolTipId = 17074;

constexpr int32_t FieldDestroyedHint = 2;
constexpr int32_t ValueTypeChangedHint = 4;
// The views' hint that an object left its section.
constexpr int32_t ObjectRemovedHint = 1002;
constexpr int32_t UseMode = 0;
// The placeholder's font: the designer's face for new objects, 10 points.
constexpr const char16_t* PlaceholderFace = u"Arial";
constexpr int32_t PlaceholderSize = 200;

} // namespace

// Builds a name from the field's short name that starts with a letter and goes on with letters and
// digits; other characters are dropped. "2nd Photo_1" gives "ndPhoto1". A null field, or a name of
// which nothing is left, gives "Field".
CString pictureFieldBaseName(const RDFieldDefinitionInterface* field)
{
    const CString fallback(u"Field");
    if (!field)
        return fallback;
    const CString shortName = field->getShortName();
    std::u16string name;
    for (int32_t i = 0; i < shortName.GetLength(); ++i) {
        const char16_t c = shortName[i];
        if (name.empty() ? IsCharAlphaW(c) : IsCharAlphaNumericW(c))
            name.push_back(c);
    }
    return name.empty() ? fallback : CString(name.c_str());
}

RDBlobFieldObject::RDBlobFieldObject() = default;

// Both streams share one new number, which is no clash because their prefixes differ. Without a
// document the numbers keep their initial values.
RDBlobFieldObject::RDBlobFieldObject(RDSection* section, RDFieldDefinitionInterface* field) : RDGraphicObject(section)
{
    setFieldDefinition(field);
    if (CSDoc* document = getDocument()) {
        m_blobStreamNumber = document->nextObjectNumber();
        m_zlibStreamNumber = m_blobStreamNumber;
    }
}

RDBlobFieldObject::~RDBlobFieldObject()
{
    // Passing null gives up this object's hold on the field, which must not outlast the object.
    setFieldDefinition(nullptr);
    dropDrawer();
    if (m_picture)
        GlobalFree(m_picture);
}

RDReportObject* RDBlobFieldObject::make()
{
    return new (std::nothrow) RDBlobFieldObject;
}

void RDBlobFieldObject::getBaseName(CSString& baseName) const
{
    if (isUse80BaseNamingConvention())
        baseName = u"Field";
    else
        baseName = pictureFieldBaseName(m_field);
}

void RDBlobFieldObject::setFieldDefinition(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_field, field, this, UseMode);
}

void RDBlobFieldObject::update(CSObject* sender, int32_t hint, void* data)
{
    // The sender is compared after a cast to CSObject, since m_field points to an interface and
    // its address may differ from that of the object behind it. Anything but the two handled hints
    // from this very field goes to the base class.
    if (!m_field || sender != dynamic_cast<CSObject*>(m_field)
        || (hint != FieldDestroyedHint && hint != ValueTypeChangedHint)) {
        RDGraphicObject::update(sender, hint, data);
        return;
    }
    // A destroyed field must not be released again: forget it first.
    if (hint == FieldDestroyedHint)
        m_field = nullptr;
    else
        setFieldDefinition(nullptr);
    // Section and document are fetched while the object is still in its section. After
    // removeObject only the local document is used, never a member; keep it so, as the object no
    // longer belongs to the section by then.
    RDSection* section = getSection();
    CSDoc* document = getDocument();
    if (!section || !section->removeObject(this))
        return;
    if (document) {
        document->fireChange(nullptr, ObjectRemovedHint, nullptr);
        document->SetModifiedFlag(TRUE);
    }
}

bool RDBlobFieldObject::getToolTipText(CString& text) const
{
    if (RDGraphicObject::getToolTipText(text))
        return true;
    CSString kindText;
    if (!kindText.loadStringSafe(BlobToolTipId))
        return false;
    text = kindText;
    return true;
}

uint32_t RDBlobFieldObject::writeLayoutKindPart(CSRecordArchive& archive) const
{
    // An object without a field writes an empty name, so the part is present in either case.
    return archive.writeString(m_field ? m_field->getName() : CString());
}

bool RDBlobFieldObject::getNaturalSize(SIZE& size) const
{
    size = m_naturalSize;
    return true;
}

// Takes ownership of the block and frees the one held before. Null is allowed and leaves the
// object without a picture.
void RDBlobFieldObject::setPicture(HGLOBAL picture)
{
    // Setting the same block again must do nothing, or it would be freed and then kept.
    if (picture == m_picture)
        return;
    // The drawer shows the old picture; dropping it makes the next drawing build one from the new
    // block.
    dropDrawer();
    if (m_picture)
        GlobalFree(m_picture);
    m_picture = picture;
}

void RDBlobFieldObject::dropDrawer()
{
    m_drawer.reset();
}

uint32_t RDBlobFieldObject::saveStreams()
{
    // Without a picture nothing is written and streams that are already there are left alone.
    if (!m_picture)
        return Status::Ok;
    RDReportDefinition* definition = getReportDefinition();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (!document)
        return ReportError(Status::NotSupported);
    // A failure here ends the save before the imploded stream is touched.
    if (uint32_t status = BlobPictureStreams::saveZlibStream(*document, m_picture, m_zlibStreamNumber))
        return status;
    // The storage the report was read from, when the save goes elsewhere.
    IStorage* previous = document->getCurrentStorage();
    // When both are the same storage, the imploded stream is already where it belongs. Copying it
    // would open it for creation while it is being read, so null switches the copy off.
    if (previous == document->getRootStorage())
        previous = nullptr;
    return BlobPictureStreams::saveImplodedStream(*document, m_picture, m_blobStreamNumber, previous);
}

uint32_t RDBlobFieldObject::loadStreams(CSDoc& document)
{
    HGLOBAL picture = nullptr;
    // Only one of the two streams is read: the flag says whether the record that was read named a
    // zlib stream. A damaged zlib stream is not replaced by the imploded one.
    if (m_zlibFlag) {
        const uint32_t status = BlobPictureStreams::loadZlibStream(document, m_zlibStreamNumber, picture);
        // Set on failure too: the loader then returns null, so the object ends up without a
        // picture instead of keeping an outdated one.
        setPicture(picture);
        return status;
    }
    const uint32_t status = BlobPictureStreams::loadImplodedStream(document, m_blobStreamNumber, picture);
    setPicture(picture);
    return status;
}

bool RDBlobFieldObject::deleteExternalData()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    if (!document)
        return false;
    return BlobPictureStreams::removeStreams(*document, m_blobStreamNumber, m_zlibStreamNumber);
}

void RDBlobFieldObject::drawContent(CSPort& port, int32_t dx, int32_t dy, uint32_t)
{
    const POINT topLeft = getTopLeft();
    const SIZE size = getSize();
    const RECT objectRect{topLeft.x + dx, topLeft.y + dy, topLeft.x + dx + size.cx, topLeft.y + dy + size.cy};
    // The placeholder serves both for a missing picture and for one that cannot be turned into an
    // image or drawn.
    if (m_picture && drawPicture(port, objectRect))
        return;
    drawPlaceholder(port, objectRect);
}

bool RDBlobFieldObject::drawPicture(CSPort& port, const RECT& objectRect)
{
    CDC* dc = port.getDC();
    if (!dc)
        return false;
    // The image is made at the first drawing and kept for later ones. After a failure m_drawer
    // stays null, so each further drawing tries again.
    if (!m_drawer && !makeDrawer())
        return false;
    const RECT picture = pictureRect(objectRect, m_naturalSize);
    // Clipping to the object's rectangle hides the margins that cropping cuts away; without a
    // positive cropping the port's state is left alone.
    const bool clip = getCropScale().hasCropping();
    const int32_t saved = clip ? port.saveState() : 0;
    if (clip)
        port.intersectClipRect(objectRect);
    const bool drawn = m_drawer->draw(port, picture.left, picture.top, picture.right, picture.bottom);
    port.restoreState(saved);
    return drawn;
}

bool RDBlobFieldObject::makeDrawer()
{
    // A DIB image takes its block as its own, so it is handed a copy;
    // other kinds copy what they need and leave the block to be freed.
    const std::vector<uint8_t> bytes = BytesOfGlobalBlock(m_picture);
    HGLOBAL copy = bytes.empty() ? nullptr : GlobalBlockOf(bytes.data(), bytes.size());
    if (!copy)
        return false;
    // The kind is asked before createImage, because afterwards the block may belong to the image.
    // The copy is freed when no image came out of it or when it was no DIB; in the remaining case
    // the image keeps it.
    const bool taken = isDIBData(copy);
    m_drawer.reset(createImage(copy));
    if (!m_drawer || !taken)
        GlobalFree(copy);
    return m_drawer != nullptr;
}

void RDBlobFieldObject::drawPlaceholder(CSPort& port, const RECT& objectRect)
{
    CDC* dc = port.getDC();
    RDReportDefinition* definition = getReportDefinition();
    if (!dc || !definition)
        return;
    dc->SetBkMode(TRANSPARENT);
    FontManager* fonts = definition->getFontManager();
    LogicalFont* font = fonts ? fonts->getFont(CString(PlaceholderFace), 0x20, 2, PlaceholderSize, 0, 0, 0, 400) : nullptr;
    if (!font || port.selectFont(font, 0) != 1)
        return;
    const COLORREF previous = dc->SetTextColor(RGB(0, 0, 0));
    const CString name = m_field ? m_field->getName() : CString();
    // With TA_CENTER the given x is the middle of the text: an object from 1000 to 3000 puts it at
    // 2000. ETO_CLIPPED cuts a name that is too long at the object's edges.
    port.drawText((objectRect.left + objectRect.right) / 2, objectRect.top, ETO_CLIPPED, &objectRect, name,
        static_cast<uint32_t>(name.GetLength()), nullptr, TA_CENTER | TA_TOP, nullptr);
    dc->SetTextColor(previous);
}

bool RDBlobFieldObject::getClassId(CLSID& classId) const
{
    classId = CLSID{0x8B238EED, 0xA471, 0x4B75, {0xBE, 0x01, 0x4A, 0x49, 0xAF, 0xD7, 0xAA, 0xF7}};
    return true;
}

uint32_t RDBlobFieldObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    // Cleared first, so a failed fetch returns its status with no object. Without a field the
    // formatted object is made with a null value.
    out = nullptr;
    DSFieldDataValue* value = nullptr;
    if (m_field) {
        if (uint32_t status = context.fetchFieldValue(m_field, value))
            return status;
    }
    out = context.makeFormattedBlobFieldObject(*this, value);
    return out ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t RDBlobFieldObject::storeLegacy(CSArchive& archive)
{
    // The field is checked before anything is written, so an object that has none leaves the
    // archive untouched.
    RDFieldDefinition* field = m_field ? m_field->asFieldDefinition() : nullptr;
    if (!field)
        return ReportError(Status::NotSupported);
    if (uint32_t status = RDGraphicObject::storeLegacy(archive))
        return status;
    if (uint32_t status = field->writeIdentity(archive))
        return status;
    // The stream numbers are not part of this form. The picture itself travels as a separate
    // clipboard block, which copyToClipboardArchive adds.
    if (uint32_t status = archive.writeLongSafe(m_naturalSize.cx))
        return status;
    return archive.writeLongSafe(m_naturalSize.cy);
}

uint32_t RDBlobFieldObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
    RDSection* section)
{
    // The status is carried along instead of returned at once, because the bitmap at the end is to
    // be taken even when an earlier step fails. Each later read is skipped once the status is set,
    // so the first failure is the one returned.
    uint32_t status = RDGraphicObject::loadLegacyForPaste(archive, source, section);
    RDReportDefinition* definition = section ? section->getReportDefinition() : nullptr;
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    if (!status && !fields)
        status = ReportError(Status::NotSupported);
    if (!status) {
        RDFieldDefinitionInterface* field = nullptr;
        status = fields->loadFieldDefinitionRef(archive, section, field);
        if (!status)
            setFieldDefinition(field);
    }
    // Read into locals, so that a failure between the two values leaves m_naturalSize as it was.
    int32_t width = 0;
    int32_t height = 0;
    if (!status)
        status = archive.readLongSafe(width);
    if (!status)
        status = archive.readLongSafe(height);
    if (!status)
        m_naturalSize = SIZE{width, height};
    // Whatever the status, the pasted bitmap is taken.
    const RDClipboardBlock* bits = source ? source->getBlock(CF_DIB) : nullptr;
    // Bytes that are no valid DIB are passed over without an error, and the object keeps the
    // picture it had.
    if (bits && CSDIB::isValidDIB(bits->data(), bits->size())) {
        if (HGLOBAL block = GlobalBlockOf(bits->data(), bits->size()))
            setPicture(block);
    }
    return status;
}

uint32_t RDBlobFieldObject::copyToClipboardArchive(RDClipboardData& data)
{
    if (uint32_t status = RDGraphicObject::copyToClipboardArchive(data))
        return status;
    const std::vector<uint8_t> bytes = BytesOfGlobalBlock(m_picture);
    // Only a DIB can go out under CF_DIB. A picture of another kind is left off the clipboard, and
    // the copy still succeeds.
    if (!bytes.empty() && CSDIB::isValidDIB(bytes.data(), bytes.size()))
        data.setBlock(CF_DIB, bytes);
    return Status::Ok;
}

uint32_t RDBlobFieldObject::serialize(CSArchive& archive)
{
    // The base class's part comes first in the archive and is read through the callback before the
    // fields below.
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDGraphicObject::serialize(archive); }))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = archive.readObjectOfKindSafe(field))
        return status;
    setFieldDefinition(field);
    int32_t width = 0;
    int32_t height = 0;
    if (uint32_t status = archive.readLongSafe(width))
        return status;
    if (uint32_t status = archive.readLongSafe(height))
        return status;
    m_naturalSize = SIZE{width, height};
    if (uint32_t status = archive.readDwordSafe(m_blobStreamNumber))
        return status;
    // This form knows one stream number only. Flag 0 makes loadStreams take the imploded stream,
    // and the zlib number follows it, so that a later save writes both streams under the same
    // number.
    m_zlibFlag = 0;
    m_zlibStreamNumber = m_blobStreamNumber;
    auto* document = dynamic_cast<CSDoc*>(archive.m_pDocument);
    if (document) {
        // A picture that cannot be read costs only a warning; returning the status would end the
        // loading of the object.
        if (uint32_t status = loadStreams(*document))
            PictureLoadWarning::pictureNotLoaded(status);
    }
    return Status::Ok;
}

// The fields must be written in the order in which readRecord takes them, from the base class's
// part to the zlib number.
uint32_t RDBlobFieldObject::storeRecord(CSRecordArchive& archive)
{
    if (!getReportDefinition())
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(BlobFieldRecord, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = RDGraphicObject::storeRecord(archive))
        return status;
    if (uint32_t status = RDFieldManagerInterface::storeReference(m_field, archive))
        return status;
    if (uint32_t status = archive.writePackedPair(m_naturalSize.cx, m_naturalSize.cy))
        return status;
    if (uint32_t status = archive.writeDword(m_blobStreamNumber))
        return status;
    // Saving writes a zlib stream for any picture there is, so the record names it. Setting the
    // member as well makes a later loadStreams read that stream, even if the object came from a
    // file without one.
    m_zlibFlag = 1;
    if (uint32_t status = archive.writeShort(static_cast<int16_t>(m_zlibFlag)))
        return status;
    if (uint32_t status = archive.writeDword(m_zlibStreamNumber))
        return status;
    return archive.endRecord();
}

// Unlike storeRecord, this neither finds nor ends the record: it expects the archive to stand
// inside it.
uint32_t RDBlobFieldObject::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = RDGraphicObject::readRecord(archive))
        return status;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
        return status;
    setFieldDefinition(field);
    int32_t width = 0;
    int32_t height = 0;
    if (uint32_t status = archive.readPackedPair(width, height))
        return status;
    m_naturalSize = SIZE{width, height};
    if (uint32_t status = archive.readDword(m_blobStreamNumber))
        return status;
    // These values hold for a record that ends after the first stream number. If more follows, the
    // flag and the zlib number replace them.
    m_zlibFlag = 0;
    m_zlibStreamNumber = m_blobStreamNumber;
    if (archive.bytesLeftInRecord() > 0) {
        int16_t flag = 0;
        if (uint32_t status = archive.readShort(flag))
            return status;
        // Any value other than 0 counts as set: a stored -1 becomes 1.
        m_zlibFlag = flag ? 1 : 0;
        if (uint32_t status = archive.readDword(m_zlibStreamNumber))
            return status;
    }
    return Status::Ok;
}

uint32_t RDBlobFieldObject::storeAfterPlacement(CSRecordArchive& archive)
{
    // The streams are written first, so a failure stops the save before the closing record is
    // begun. That record has no content of its own.
    if (uint32_t status = saveStreams())
        return status;
    if (uint32_t status = archive.beginRecord(ClosingRecord, RecordFormat::Version, 0))
        return status;
    return archive.endRecord();
}

uint32_t RDBlobFieldObject::loadAfterPlacement(CSRecordArchive& archive)
{
    RDReportDocument* document = RecordFormat::reportDocument(archive);
    if (document) {
        // The object stays, drawn without its picture.
        if (uint32_t status = loadStreams(*document))
            PictureLoadWarning::pictureNotLoaded(status);
    }
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    // The closing record is read even when the picture failed to load, since the archive has to
    // move past it before the next object can be read.
    if (uint32_t status = archive.findRecord(ClosingRecord, version, RecordFormat::StopTag, length))
        return status;
    return archive.endRecordRead();
}

namespace {

// constinit guarantees initialization at compile time, so the slot can be used even while other
// static objects are still being constructed.
constinit ProxyMakerSlot<RDBlobFieldObject::ProxyMaker> blobFieldObjectProxyMaker;

} // namespace

RDBlobFieldObject::ProxyMaker RDBlobFieldObject::setProxyMaker(ProxyMaker maker)
{
    return blobFieldObjectProxyMaker.set(maker);
}

CSProxy* RDBlobFieldObject::createProxy()
{
    return blobFieldObjectProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}
