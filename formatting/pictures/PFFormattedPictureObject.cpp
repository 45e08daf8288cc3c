/*
 * Formats, draws and archives plain graphics, OLE objects and BLOB field pictures.
 * MakeFormattedPictureObject picks the class; format() then settles position, size, cropping and
 * scale, and must run before drawing because it also fetches the OLE instance content and decodes
 * the BLOB. Drawing goes through drawPicture, which works out a clip frame and a picture rectangle
 * and calls the virtual drawContent, directly or by way of a bitmap. Derived classes feed that
 * path by overriding getCropScale, getNaturalSize and drawContent. The OLE and BLOB classes hold
 * counted references, which their copy constructors take again and their destructors give back.
 */
#include "formatting/pictures/PFFormattedPictureObject.h"

#include "data/values/DSDataValue.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/images/CSImage.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/ole/OlePresentation.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDGraphicObject.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"

#include <algorithm>
#include <new>

namespace {

// Reported by format() with the underlying status as cause: this one for plain graphics, the next
// for OLE and BLOB pictures.
constexpr uint32_t GraphicNotFormatted = 29786;
constexpr uint32_t PictureNotFormatted = 29805;
constexpr uint16_t PictureRecordVersion = 0x550;

// HIMETRIC to twips.
int32_t twipsOfHimetric(int32_t value)
{
    // One inch is 2540 HIMETRIC: 2540 * 567 / 1000 gives 1440 twips, the fraction dropped. The
    // product is taken in 64 bits, since 32 bits would overflow from about 3.8 million HIMETRIC
    // on.
    return static_cast<int32_t>(static_cast<int64_t>(value) * 567 / 1000);
}

uint32_t withCause(uint32_t code, uint32_t cause)
{
    return ReportError(code, cause);
}

} // namespace

// ---- image modes ----

bool PFImageModes::wantsMetafile(uint32_t mode, bool canDrawIntoMetafile)
{
    // MetafileOnly asks for a metafile even when the content cannot be drawn into one. An unknown
    // mode wants neither kind of image.
    switch (mode) {
    case MetafileOnly: return true;
    case Both:
    case MetafileElseBitmap: return canDrawIntoMetafile;
    default: return false;
    }
}

bool PFImageModes::wantsBitmap(uint32_t mode, bool canDrawIntoMetafile)
{
    // Must stay in step with wantsMetafile: for MetafileElseBitmap exactly one of the two is true,
    // while Both falls back to the bitmap alone when no metafile can be drawn.
    switch (mode) {
    case BitmapOnly:
    case Both: return true;
    case MetafileElseBitmap: return !canDrawIntoMetafile;
    default: return false;
    }
}

// ---- graphic object ----

PFFormattedGraphicObject::PFFormattedGraphicObject(RDGraphicObject* object, PFFormattedSection* section)
    : PFFormattedReportObjectBase(object, section)
{
}

RDGraphicObject* PFFormattedGraphicObject::graphicObject() const
{
    // Null when there is no report object or it is not a graphic, so callers test the result.
    return dynamic_cast<RDGraphicObject*>(reportObject);
}

const PictureCropScale* PFFormattedGraphicObject::getCropScale() const
{
    const RDGraphicObject* object = graphicObject();
    // Points into the report object and is valid only as long as that object; nothing is copied.
    return object ? &object->getCropScale() : nullptr;
}

bool PFFormattedGraphicObject::getNaturalSize(SIZE& size) const
{
    const RDGraphicObject* object = graphicObject();
    return object && object->getNaturalSize(size);
}

uint32_t PFFormattedGraphicObject::supplyOwnBitmap(HGLOBAL& dib) const
{
    dib = nullptr;
    // Returned without ReportError: having no bitmap of its own is an ordinary answer here, not a
    // failure.
    return Status::NotImplemented;
}

uint32_t PFFormattedGraphicObject::drawContent(CSPort&, const RECT&)
{
    return Status::Ok;
}

// Turns the full geometry into that of the part still to be shown. With height 3000 and 1200 shown
// before, heightShownBefore becomes 1200 and height 1800. It subtracts from height, so format()
// must have set the full height just before.
uint32_t PFFormattedGraphicObject::continueFromPreviousPage(PFPageStartInfo* thisPage)
{
    if (!continuedFromPreviousPage)
        return Status::Ok;
    // The rest starts at the top of its new place, not at the design position.
    y = topInset();
    const PFFormattedReportObjectState* state = thisPage ? thisPage->findObjectState(reportObject) : nullptr;
    // Without the saved state there is no telling how much was already shown.
    if (!state)
        return ReportError(Status::NotSupported);
    heightShownBefore = state->heightShown;
    // Never negative, even if more was shown than the object is now high.
    height = std::max(height - state->heightShown, 0);
    return Status::Ok;
}

uint32_t PFFormattedGraphicObject::format(uint16_t& discard, int32_t, int32_t, PFPageStartInfo* thisPage,
    PFPageStartInfo*, FormulaDataSource* context, CSPort*, uint32_t, void*, uint16_t, uint16_t)
{
    discard = 0;
    formatted = 1;
    if (uint32_t status = placeAtDesignGeometry(context))
        return withCause(GraphicNotFormatted, status);
    return continueFromPreviousPage(thisPage);
}

void PFFormattedGraphicObject::pictureGeometry(int32_t xOrigin, int32_t yOrigin, uint16_t contentOnly, RECT& frame,
    RECT& picture) const
{
    // A named local, so that the reference below stays valid through the method when there is no
    // crop and scale to use.
    const PictureCropScale none;
    const PictureCropScale& values = getCropScale() ? *getCropScale() : none;
    frame = RECT{x + xOrigin, y + yOrigin, x + xOrigin + width, y + yOrigin + height};
    SIZE natural{0, 0};
    // Without a usable natural size it is worked back from the shown size. height is only the
    // remainder on a continued page, so the part shown before is added to get the whole.
    if (!getNaturalSize(natural) || natural.cx <= 0 || natural.cy <= 0)
        values.computeNaturalSize(width, height + heightShownBefore, natural);
    // The frame then takes the size of the cropped and scaled content instead of the object's own
    // width and height.
    if (contentOnly && reportObject) {
        const SIZE inner = values.applyToSize(natural);
        frame.right = frame.left + inner.cx;
        frame.bottom = frame.top + inner.cy;
    }
    const SIZE cropped = values.applyScaling(SIZE{values.leftCropping, values.topCropping});
    const SIZE scaled = values.applyScaling(natural);
    const int32_t left = frame.left - cropped.cx;
    const int32_t top = frame.top - cropped.cy - heightShownBefore;
    picture = RECT{left, top, left + scaled.cx, top + scaled.cy};
}

uint32_t PFFormattedGraphicObject::drawPicture(CSPort& port, int32_t xOrigin, int32_t yOrigin, uint16_t throughImage,
    uint16_t contentOnly)
{
    CDC* dc = port.getDC();
    if (!dc)
        return ReportError(Status::NotSupported);
    RECT frame;
    RECT picture;
    pictureGeometry(xOrigin, yOrigin, contentOnly, frame, picture);
    // The clip must not outlast this picture, so the status is kept until the port's state is
    // restored, also when drawing fails.
    const int32_t saved = port.saveState();
    port.intersectClipRect(frame);
    const uint32_t status = throughImage ? drawThroughImage(port, picture) : drawContent(port, picture);
    port.restoreState(saved);
    return status;
}

// Draws into a bitmap of half the device size in each direction and stretches it onto the target,
// which takes about a quarter of the memory of a full-size one.
uint32_t PFFormattedGraphicObject::drawThroughImage(CSPort& port, const RECT& rectangle)
{
    CDC* target = port.getDC();
    if (!target)
        return ReportError(Status::NotSupported);
    const RECT device = port.mapRect(rectangle, true);
    // The absolute value copes with mappings whose axes run backwards. A picture less than two
    // device pixels wide or high halves to 0 and is skipped below.
    const int32_t deviceWidth = std::abs(device.right - device.left) / 2;
    const int32_t deviceHeight = std::abs(device.bottom - device.top) / 2;
    // At least 1 each, so that a device reporting nothing useful does not bring the estimate to 0.
    const uint64_t bits = static_cast<uint64_t>(std::max(target->GetDeviceCaps(BITSPIXEL), 1))
        * static_cast<uint64_t>(std::max(target->GetDeviceCaps(PLANES), 1));
    // An estimate in 64 bits, so large sizes cannot wrap round. 1000 by 500 pixels at 32 bits give
    // 1001 * 501 * 32 / 8 = 2006004 bytes.
    const uint64_t bytes = (static_cast<uint64_t>(deviceWidth) + 1) * (static_cast<uint64_t>(deviceHeight) + 1) * bits / 8;
    // A picture that would need a bitmap this large is not drawn at all.
    if (bytes > LargestImageBytes || deviceWidth <= 0 || deviceHeight <= 0)
        return Status::Ok;
    CDC memory;
    if (!memory.CreateCompatibleDC(target))
        return ReportError(Status::MemoryFull);
    // Made compatible with the target, not with the memory context: a fresh memory context holds a
    // monochrome bitmap, and the picture would lose its colours.
    HBITMAP bitmap = CreateCompatibleBitmap(target->GetSafeHdc(), deviceWidth, deviceHeight);
    if (!bitmap)
        return ReportError(Status::MemoryFull);
    HGDIOBJ previous = memory.SelectObject(static_cast<HGDIOBJ>(bitmap));
    // A new bitmap has undefined contents. Whatever the picture leaves unpainted reaches the
    // target as white.
    memory.FillSolidRect(0, 0, deviceWidth, deviceHeight, RGB(255, 255, 255));
    uint32_t status = Status::Ok;
    {
        // Twips of the picture over the bitmap's pixels.
        CSPort image(&memory);
        const RECT mapped = image.mapRect(RECT{0, 0, rectangle.right - rectangle.left, rectangle.bottom - rectangle.top}, true);
        // At least 1, as both values are divisors below.
        const int32_t mappedWidth = std::max<int32_t>(mapped.right - mapped.left, 1);
        const int32_t mappedHeight = std::max<int32_t>(mapped.bottom - mapped.top, 1);
        // The smaller ratio is taken so that the picture fits both ways. With 400 of 800 pixels
        // across and 300 of 500 down, the ratios are 500 and 600 thousandths, and the zoom is 100
        // * 500 / 1000 = 50. The clamp keeps it above 0 and within 16 bits.
        const uint16_t zoom = static_cast<uint16_t>(std::clamp<int64_t>(
            static_cast<int64_t>(100) * std::min(deviceWidth * 1000 / mappedWidth, deviceHeight * 1000 / mappedHeight) / 1000, 1,
            0xFFFF));
        image.init(&memory, zoom, 100);
        // With the zoom in force, the whole bitmap is turned back into the port's units, which
        // drawContent expects.
        const RECT zoomed = image.unmapRect(RECT{0, 0, deviceWidth, deviceHeight}, true);
        status = drawContent(image, zoomed);
        // The context belongs to memory, which still needs it for the blit after the port is gone.
        image.detachDC();
    }
    // Runs whatever drawContent returned; its status is passed on at the end.
    target->StretchBlt(device.left, device.top, device.right - device.left, device.bottom - device.top, &memory, 0, 0,
        deviceWidth, deviceHeight, SRCCOPY);
    // GDI does not delete a bitmap that is still selected into a context, so the earlier one goes
    // back in first.
    memory.SelectObject(previous);
    DeleteObject(bitmap);
    return status;
}

// Fields have a fixed order: position, size, image index, tooltip, hyperlink, instance byte.
// Nothing in the record marks whether the optional index and byte are there, so each tag must keep
// to one choice of withImage and one of having the byte or not.
uint32_t PFFormattedGraphicObject::writePictureRecord(CSRecordArchive& archive, uint16_t tag, int32_t xOffset,
    int32_t yOffset, bool withImage, int32_t instanceFlag)
{
    if (uint32_t status = archive.beginRecord(tag, PictureRecordVersion, 2))
        return status;
    if (uint32_t status = archive.writePackedPair(x + xOffset, y + yOffset))
        return status;
    if (uint32_t status = archive.writePackedPair(width, height))
        return status;
    if (withImage)
        if (uint32_t status = archive.writePackedWord(imageIndex))
            return status;
    if (uint32_t status = archive.writeString(getToolTipTextForArchive()))
        return status;
    if (uint32_t status = archive.writeString(resolveHyperlinkText(CString())))
        return status;
    // Both 0 and 1 are written; only a negative flag leaves the byte out.
    if (instanceFlag >= 0)
        if (uint32_t status = archive.writeByte(static_cast<uint8_t>(instanceFlag)))
            return status;
    return archive.endRecord();
}

uint32_t PFFormattedGraphicObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    return writePictureRecord(archive, GraphicRecord, xOffset, yOffset, false, -1);
}

PFFormattedReportObjectBase* PFFormattedGraphicObject::clone() const
{
    // Derived classes override this to copy their own type; otherwise a copy would lose their
    // content.
    return new (std::nothrow) PFFormattedGraphicObject(*this);
}

// ---- OLE object ----

PFFormattedOleObject::PFFormattedOleObject(RDOleObject* object, PFFormattedSection* section)
    : PFFormattedGraphicObject(object, section)
{
}

PFFormattedOleObject::PFFormattedOleObject(const PFFormattedOleObject& other)
    : PFFormattedGraphicObject(other), instancePicture(other.instancePicture), instanceItem(other.instanceItem),
      cropScale(other.cropScale)
{
    // The copy takes its own references, because both objects release theirs when destroyed.
    if (instancePicture)
        instancePicture->AddRef();
    if (instanceItem)
        instanceItem->ExternalAddRef();
}

PFFormattedOleObject::~PFFormattedOleObject()
{
    releaseInstances();
}

void PFFormattedOleObject::releaseInstances()
{
    if (instancePicture)
        instancePicture->Release();
    if (instanceItem)
        instanceItem->ExternalRelease();
    // Cleared after the release, so that a second call, as from format() and later the destructor,
    // releases nothing twice.
    instancePicture = nullptr;
    instanceItem = nullptr;
}

RDOleObject* PFFormattedOleObject::oleObject() const
{
    return dynamic_cast<RDOleObject*>(reportObject);
}

RDOleItem* PFFormattedOleObject::item() const
{
    // An item supplied for the instance goes before the one the report object keeps.
    if (instanceItem)
        return instanceItem;
    const RDOleObject* object = oleObject();
    return object ? object->getItem() : nullptr;
}

const PictureCropScale* PFFormattedOleObject::getCropScale() const
{
    // The local copy is filled by format() for instance content alone; otherwise the report
    // object's own values hold.
    return hasInstanceContent() ? &cropScale : PFFormattedGraphicObject::getCropScale();
}

bool PFFormattedOleObject::getNaturalSize(SIZE& size) const
{
    // The platform offers no picture interface to measure a picture handed
    // in; it takes the object's size.
    if (instancePicture)
        return false;
    if (instanceItem) {
        SIZE extent{0, 0};
        // False sends callers to their fallback: pictureGeometry computes a size and format()
        // takes the object's size.
        if (!instanceItem->getExtent(extent))
            return false;
        size = SIZE{twipsOfHimetric(extent.cx), twipsOfHimetric(extent.cy)};
        return true;
    }
    return PFFormattedGraphicObject::getNaturalSize(size);
}

// Succeeds only when the item's stored presentation is a DIB with bytes, which are put into a
// global block. Other formats answer NotImplemented without a report, while a missing item is
// reported as an error.
uint32_t PFFormattedOleObject::supplyOwnBitmap(HGLOBAL& dib) const
{
    dib = nullptr;
    if (instancePicture)
        return Status::NotImplemented;
    RDOleItem* source = item();
    if (!source)
        return ReportError(Status::NotSupported);
    const OlePresentation::Picture* picture = source->getPresentation();
    if (!picture || picture->format != OlePresentation::FormatDIB || picture->bytes.empty())
        return Status::NotImplemented;
    dib = GlobalBlockOf(picture->bytes.data(), picture->bytes.size());
    return dib ? Status::Ok : ReportError(Status::MemoryFull);
}

bool PFFormattedOleObject::canDrawIntoMetafile() const
{
    if (instancePicture)
        return false;
    RDOleItem* source = item();
    const OlePresentation::Picture* picture = source ? source->getPresentation() : nullptr;
    // Only the two metafile formats qualify; a stored DIB has to go by way of a bitmap.
    return picture
        && (picture->format == OlePresentation::FormatEnhancedMetafile
            || picture->format == OlePresentation::FormatMetafilePicture);
}

uint32_t PFFormattedOleObject::drawContent(CSPort& port, const RECT& rectangle)
{
    CDC* dc = port.getDC();
    if (!dc)
        return ReportError(Status::NotSupported);
    // A picture handed in for the instance cannot be rendered here: the
    // platform has no picture interface.
    if (instancePicture)
        return ReportError(Status::NotSupported);
    RDOleItem* source = item();
    if (!source)
        return ReportError(Status::NotSupported);
    // The item draws the picture it keeps: there is no server to ask.
    source->drawItem(dc, port.mapRect(rectangle, true));
    return Status::Ok;
}

uint32_t PFFormattedOleObject::draw(CSPort& port, const RECT*, int32_t xOrigin, int32_t yOrigin, uint16_t throughImage,
    uint16_t contentOnly)
{
    if (!isVisible())
        return Status::Ok;
    return drawPicture(port, xOrigin, yOrigin, throughImage, contentOnly);
}

uint32_t PFFormattedOleObject::format(uint16_t& discard, int32_t, int32_t, PFPageStartInfo* thisPage, PFPageStartInfo*,
    FormulaDataSource* context, CSPort*, uint32_t, void*, uint16_t, uint16_t)
{
    discard = 0;
    formatted = 1;
    if (uint32_t status = computeEffectiveFormats(context, 0, 0))
        return withCause(PictureNotFormatted, status);
    RDOleObject* object = oleObject();
    if (object) {
        // Released before the new ones are fetched, so that formatting again does not pile up
        // references.
        releaseInstances();
        instancePicture = object->getInstancePicture();
        if (instancePicture)
            instancePicture->AddRef();
        instanceItem = object->getInstanceOleItem();
        if (instanceItem)
            instanceItem->ExternalAddRef();
        const SIZE objectSize = object->getSize();
        if (hasInstanceContent()) {
            // A copy, since the next steps change it to suit this instance and the report object's
            // values must stay as designed.
            cropScale = object->getCropScale();
            SIZE natural{0, 0};
            // Content that cannot be measured is taken to be as large as the object.
            if (!getNaturalSize(natural) || natural.cx == 0 || natural.cy == 0)
                natural = objectSize;
            // Crops are limited to the content's size before the scale is fitted, so that the fit
            // works from the final crops.
            cropScale.clampCrops(natural.cx, natural.cy);
            // An object that can grow keeps its designed scale; the others, and those without a
            // format, are scaled to the object's size.
            const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
            if (!objectFormat || !objectFormat->getCanGrow())
                cropScale.fitScale(natural.cx, natural.cy, objectSize.cx, objectSize.cy);
        }
        const POINT topLeft = object->getTopLeft();
        x = topLeft.x;
        y = topLeft.y;
        // The full size is set again on each call, because continueFromPreviousPage takes the part
        // already shown off the height.
        width = objectSize.cx;
        height = objectSize.cy;
    }
    return continueFromPreviousPage(thisPage);
}

uint32_t PFFormattedOleObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    // The closing byte tells whether the content came from the instance (1) or from the report
    // object (0).
    return writePictureRecord(archive, OleRecord, xOffset, yOffset, true, hasInstanceContent() ? 1 : 0);
}

PFFormattedReportObjectBase* PFFormattedOleObject::clone() const
{
    return new (std::nothrow) PFFormattedOleObject(*this);
}

// ---- BLOB field object ----

PFFormattedBlobFieldObject::PFFormattedBlobFieldObject(RDBlobFieldObject* object, PFFormattedSection* section,
    DSDataValue* value)
    : PFFormattedGraphicObject(object, section), fieldValue(value)
{
    // Holds the value for the object's whole life; the destructor gives this reference back.
    if (fieldValue)
        fieldValue->addRef();
}

PFFormattedBlobFieldObject::PFFormattedBlobFieldObject(const PFFormattedBlobFieldObject& other)
    : PFFormattedGraphicObject(other), fieldValue(other.fieldValue), picture(other.picture),
      cropScale(other.cropScale)
{
    // The copied picture spares the clone a second decoding, but the value needs a reference of
    // its own.
    if (fieldValue)
        fieldValue->addRef();
}

PFFormattedBlobFieldObject::~PFFormattedBlobFieldObject()
{
    if (fieldValue)
        fieldValue->release();
}

bool PFFormattedBlobFieldObject::holdsPicture(DSDataValue* value)
{
    HGLOBAL block = nullptr;
    // False for a null value, a failed fetch, an empty handle or a block that is not an image;
    // MakeFormattedPictureObject then makes a plain graphic.
    return value && value->getGlobalMemory(block) == Status::Ok && block && isImageData(block);
}

bool PFFormattedBlobFieldObject::decodePicture()
{
    // Decoded once; formatting again reuses the picture.
    if (picture)
        return true;
    HGLOBAL block = nullptr;
    if (!fieldValue || fieldValue->getGlobalMemory(block) != Status::Ok || !block)
        return false;
    // An image of a DIB takes its block, so it is given a copy; the value
    // keeps its own.
    const std::vector<uint8_t> bytes = BytesOfGlobalBlock(block);
    HGLOBAL copy = bytes.empty() ? nullptr : GlobalBlockOf(bytes.data(), bytes.size());
    if (!copy)
        return false;
    // Asked before createImage, while the copy still belongs to this method.
    const bool taken = isDIBData(copy);
    CSImage* image = createImage(copy);
    // The copy is freed unless an image has taken it over. That covers both a failed decoding and
    // an image of another kind, which does not keep the block.
    if (!image || !taken)
        GlobalFree(copy);
    if (!image)
        return false;
    picture.reset(image);
    return true;
}

bool PFFormattedBlobFieldObject::isVisible() const
{
    return fieldValue && PFFormattedGraphicObject::isVisible();
}

bool PFFormattedBlobFieldObject::getNaturalSize(SIZE& size) const
{
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    if (picture && picture->getSize(pictureWidth, pictureHeight)) {
        size = SIZE{pictureWidth, pictureHeight};
        return true;
    }
    // Without a decoded picture the object's own size stands in, so the answer is always true.
    size = SIZE{width, height};
    return true;
}

uint32_t PFFormattedBlobFieldObject::supplyOwnBitmap(HGLOBAL& dib) const
{
    dib = picture ? picture->getDIB() : nullptr;
    return dib ? Status::Ok : Status::NotImplemented;
}

bool PFFormattedBlobFieldObject::canDrawIntoMetafile() const
{
    return picture && picture->isVector();
}

uint32_t PFFormattedBlobFieldObject::drawContent(CSPort& port, const RECT& rectangle)
{
    CDC* dc = port.getDC();
    if (!picture || !dc)
        return ReportError(Status::NotSupported);
    // Saved and restored round the call, so that settings the picture changes in the port do not
    // carry over.
    const int32_t saved = port.saveState();
    const bool drawn = picture->draw(port, rectangle.left, rectangle.top, rectangle.right, rectangle.bottom);
    port.restoreState(saved);
    return drawn ? Status::Ok : ReportError(Status::NotSupported);
}

uint32_t PFFormattedBlobFieldObject::draw(CSPort& port, const RECT*, int32_t xOrigin, int32_t yOrigin,
    uint16_t throughImage, uint16_t contentOnly)
{
    // A value that could not be decoded leaves picture null; the object then keeps its place on
    // the page and draws nothing.
    if (!isVisible() || !picture)
        return Status::Ok;
    return drawPicture(port, xOrigin, yOrigin, throughImage, contentOnly);
}

uint32_t PFFormattedBlobFieldObject::format(uint16_t& discard, int32_t, int32_t bottomLimit, PFPageStartInfo* thisPage,
    PFPageStartInfo*, FormulaDataSource* context, CSPort*, uint32_t, void*, uint16_t, uint16_t)
{
    discard = 0;
    formatted = 1;
    if (uint32_t status = computeEffectiveFormats(context, 0, 0))
        return withCause(PictureNotFormatted, status);
    const RDGraphicObject* object = graphicObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // Copied, as fitting and clamping below change it for this value only.
    cropScale = object->getCropScale();
    SIZE size = object->getSize();
    SIZE natural{0, 0};
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    if (!fieldValue) {
        // Without a value the object's size serves as both content and target. If decoding fails
        // instead, neither this branch nor the next runs, and the designed size and scale stay.
        cropScale.fitScale(size.cx, size.cy, size.cx, size.cy);
    } else if (decodePicture() && picture->getSize(pictureWidth, pictureHeight) && pictureWidth > 0
        && pictureHeight > 0) {
        natural = SIZE{pictureWidth, pictureHeight};
        cropScale.clampCrops(natural.cx, natural.cy);
        // An object that can grow takes the size of its cropped and scaled content; otherwise the
        // size stays as designed and the scale is fitted to it.
        const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
        if (objectFormat && objectFormat->getCanGrow())
            size = cropScale.applyToSize(natural);
        else
            cropScale.fitScale(natural.cx, natural.cy, size.cx, size.cy);
    }
    const POINT topLeft = object->getTopLeft();
    x = topLeft.x;
    y = topLeft.y;
    width = size.cx;
    height = size.cy;
    // Comes before the limit test, which must use the new y and the height that is left.
    if (uint32_t status = continueFromPreviousPage(thisPage))
        return status;
    // With y 200, height 1800 and insets of 20 each the sum is 2040: over a limit of 2000, so the
    // object goes on to the next page. A sum equal to the limit still fits.
    if (y + height + topInset() + bottomInset() > bottomLimit)
        continuesOnNextPage = 1;
    return Status::Ok;
}

uint32_t PFFormattedBlobFieldObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    return writePictureRecord(archive, BlobRecord, xOffset, yOffset, true, -1);
}

PFFormattedReportObjectBase* PFFormattedBlobFieldObject::clone() const
{
    return new (std::nothrow) PFFormattedBlobFieldObject(*this);
}

// A BLOB field whose value holds no image becomes a plain graphic, which keeps its place but draws
// nothing. blobValue is ignored for other objects. The caller gets a new object, or null when
// memory runs out.
PFFormattedGraphicObject* MakeFormattedPictureObject(RDGraphicObject& object, PFFormattedSection* section,
    DSDataValue* blobValue)
{
    if (auto* blob = dynamic_cast<RDBlobFieldObject*>(&object)) {
        if (PFFormattedBlobFieldObject::holdsPicture(blobValue))
            return new (std::nothrow) PFFormattedBlobFieldObject(blob, section, blobValue);
        return new (std::nothrow) PFFormattedGraphicObject(&object, section);
    }
    if (auto* ole = dynamic_cast<RDOleObject*>(&object))
        return new (std::nothrow) PFFormattedOleObject(ole, section);
    return new (std::nothrow) PFFormattedGraphicObject(&object, section);
}
