/*
 * Gives report objects that show a picture their cropping and scaling, and keeps these in step
 * with the object's size. Two paths lead to a new size: setCropScale takes the six values and
 * derives the size from them, while setSize takes the size and fits the scalings to it. Both work
 * from the natural size, which a derived class may supply through getNaturalSize. The remaining
 * methods place the uncropped picture for drawing, or wrap the base class's stored forms and add
 * the crop, scale and graphic value to them. Each load method reads in the order its store method
 * writes, so the two must change together.
 */
#include "objects/pictures/RDGraphicObject.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/records/RecordFormat.h"

IMPLEMENT_SERIAL(RDGraphicObject, RDReportObject, 0)

RDGraphicObject::RDGraphicObject(RDSection* section) : RDReportObject(section)
{
    // A picture's lined sides sit on its edge rather than standing off it.
    if (RDAdornmentTypeInterface* border = getDesignAdornmentType())
        border->setGapEnabled(false);
}

void RDGraphicObject::computeNaturalSize(int32_t width, int32_t height, const PictureCropScale& values, SIZE& size)
{
    values.computeNaturalSize(width, height, size);
}

void RDGraphicObject::firePictureFormatChanged()
{
    // The loop needs the six ids to be consecutive, and one notification that fails does not hold
    // back the rest.
    constexpr DISPID FirstCropScaleProperty = 237;
    constexpr DISPID LastCropScaleProperty = 242;
    for (DISPID dispid = FirstCropScaleProperty; dispid <= LastCropScaleProperty; ++dispid)
        (void)firePropertyChanged(dispid);
}

uint32_t RDGraphicObject::setCropScale(const PictureCropScale& values)
{
    // The old size, blocked answer and outer bounds are taken before anything changes, because the
    // record sent below has to describe the object as it was.
    const SIZE oldSize = getSize();
    const bool blocked = isChangeBlocked();
    const RECT oldOuter = getOuterBounds();
    SIZE natural{0, 0};
    // Without a kept natural size, one is worked back from the old size and the old values. This
    // has to come before m_cropScale is overwritten, or the new values would be undone from a size
    // they never produced.
    if (!getNaturalSize(natural)) {
        natural = SIZE{0, 0};
        computeNaturalSize(oldSize.cx, oldSize.cy, m_cropScale, natural);
    }
    m_cropScale = values;
    const SIZE newSize = m_cropScale.applyToSize(natural);
    // The size follows the values as they are: no fitting of the scalings.
    RDReportObject::setSize(newSize);
    // Only a different size is announced here: new croppings and scalings that happen to give the
    // same size are stored without a bounds record.
    if (newSize.cx != oldSize.cx || newSize.cy != oldSize.cy) {
        if (CSDoc* document = getDocument()) {
            // The object stays in its section; the flag carries the
            // change-blocked answer.
            const RDReportDefinition* definition = getReportDefinition();
            RDChangeObjectBoundsData record(this, getSection(), oldOuter,
                definition ? definition->getSectionIndex(getSection()) : -1, blocked ? 1 : 0);
            document->fireChange(nullptr, RDEditHints::ObjectBounds, &record);
        }
    }
    return Status::Ok;
}

// The order matters: the size step of setBounds clamps the croppings to the natural size and fits
// the scalings to what is left, so both must be in place before it runs.
void RDGraphicObject::setPictureGeometry(const SIZE& naturalSize, const PictureCropScale& croppings, const RECT& bounds)
{
    setNaturalSize(naturalSize);
    m_cropScale.leftCropping = croppings.leftCropping;
    m_cropScale.topCropping = croppings.topCropping;
    m_cropScale.rightCropping = croppings.rightCropping;
    m_cropScale.bottomCropping = croppings.bottomCropping;
    setBounds(bounds);
}

bool RDGraphicObject::isChangeBlocked() const
{
    return isGrowable() || hasGeometryConditionFormula();
}

void RDGraphicObject::setSize(const SIZE& size)
{
    SIZE natural{0, 0};
    // Clamping comes first because the fit depends on the width and height left after cropping. A
    // natural width of 2000 with 500 cropped away shows 1500, so a new width of 750 needs a
    // scaling of one half. Without a natural size the croppings and scalings stay as they are.
    if (getNaturalSize(natural)) {
        m_cropScale.clampCrops(natural.cx, natural.cy);
        m_cropScale.fitScale(natural.cx, natural.cy, size.cx, size.cy);
    }
    RDReportObject::setSize(size);
}

void RDGraphicObject::drawContent(CSPort&, int32_t, int32_t, uint32_t) {}

// Croppings are in unscaled picture units, so they are scaled before being taken off the corner.
// With a scaling of one half, a left cropping of 200 moves the left edge out by 100; for an object
// at 300 and a picture 2000 wide, the result runs from 200 to 1200. The right and bottom croppings
// are not needed, as the full scaled size already reaches past the object by them.
RECT RDGraphicObject::pictureRect(const RECT& objectRect, SIZE fullSize) const
{
    const SIZE cropped = m_cropScale.applyScaling(SIZE{m_cropScale.leftCropping, m_cropScale.topCropping});
    const SIZE scaled = m_cropScale.applyScaling(fullSize);
    const int32_t left = objectRect.left - cropped.cx;
    const int32_t top = objectRect.top - cropped.cy;
    return RECT{left, top, left + scaled.cx, top + scaled.cy};
}

uint32_t RDGraphicObject::storeRecord(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(GraphicRecord, RecordFormat::Version, 1))
        return status;
    // The base's record is nested inside this one, and the graphic value follows it.
    if (uint32_t status = RDReportObject::storeRecord(archive))
        return status;
    if (uint32_t status = archive.writeDword(m_graphicValue))
        return status;
    return archive.endRecord();
}

uint32_t RDGraphicObject::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(GraphicRecord, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = RDReportObject::readRecord(archive))
        return status;
    // A record that ends after the base's part is accepted, and the graphic value then keeps what
    // it had, 0 in a new object.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readDword(m_graphicValue))
            return status;
    }
    return archive.endRecordRead();
}

uint32_t RDGraphicObject::storePlacement(CSRecordArchive& archive)
{
    if (uint32_t status = RDReportObject::storePlacement(archive))
        return status;
    return m_cropScale.store(archive);
}

uint32_t RDGraphicObject::loadPlacement(CSRecordArchive& archive, RDSection* section)
{
    if (uint32_t status = RDReportObject::loadPlacement(archive, section))
        return status;
    // Read after the base's placement, so the stored scalings replace any that a setSize call may
    // have fitted on the way.
    return m_cropScale.load(archive);
}

uint32_t RDGraphicObject::storeLegacy(CSArchive& archive)
{
    if (uint32_t status = RDReportObject::storeLegacy(archive))
        return status;
    if (uint32_t status = m_cropScale.storeLegacy(archive))
        return status;
    // The copy form has no record around it that could show whether bytes remain, so the value is
    // always written and loadLegacyForPaste always reads it.
    return archive.writeDwordSafe(m_graphicValue);
}

uint32_t RDGraphicObject::loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source, RDSection* section)
{
    if (uint32_t status = RDReportObject::loadLegacyForPaste(archive, source, section))
        return status;
    if (uint32_t status = m_cropScale.loadLegacy(archive))
        return status;
    return archive.readDwordSafe(m_graphicValue);
}

// This form is only loaded, and it carries no graphic value, so that member is left alone.
uint32_t RDGraphicObject::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDReportObject::serialize(archive); }))
        return status;
    return m_cropScale.loadLegacy(archive);
}

uint32_t RDGraphicObject::writeLayout(CSRecordArchive& archive) const
{
    // Derived kinds reuse this frame by overriding the tag and the kind part. The strings can
    // together pass the 255 bytes that a 1-byte length can count, hence the 2.
    if (uint32_t status = archive.beginRecord(getLayoutTag(), LayoutVersion, 2))
        return status;
    if (uint32_t status = RDReportObject::writeLayout(archive))
        return status;
    if (uint32_t status = writeLayoutKindPart(archive))
        return status;
    CString formulaText;
    // The result is dropped on purpose: the string is written even when empty, which keeps the
    // name at its place in the record.
    static_cast<void>(getFormulaText(formulaText));
    if (uint32_t status = archive.writeString(formulaText))
        return status;
    // Naming an object that has no name yet changes only its name.
    if (uint32_t status = archive.writeString(const_cast<RDGraphicObject*>(this)->getName()))
        return status;
    return archive.endRecord();
}
