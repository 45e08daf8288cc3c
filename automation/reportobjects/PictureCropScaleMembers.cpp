/*
 * Reads and changes the cropping and scaling of a picture object. A put reaches the object, tests
 * its section and the new value, edits a copy of the object's PictureCropScale and hands it to
 * applyPictureCropScale, which stores it and tells the document. Nothing in the object changes
 * until that last step, so a refused value leaves the picture as it was. Scaling is a factor at
 * the interface, a percentage in the range test and a per-mille number in the record.
 */
#include "automation/reportobjects/PictureCropScaleMembers.h"

#include "automation/reportobjects/RDReportObjectProxy.h"
#include "foundation/automation/AutomationResults.h"
#include "objects/pictures/RDGraphicObject.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t pictureCroppingString = 31413;
constexpr uint32_t pictureScalingString = 31414;
constexpr DISPID pictureLeftCroppingMember = 0xED;
constexpr DISPID pictureRightCroppingMember = 0xEE;
constexpr DISPID pictureTopCroppingMember = 0xEF;
constexpr DISPID pictureBottomCroppingMember = 0xF0;
constexpr DISPID pictureXScalingMember = 0xF1;
constexpr DISPID pictureYScalingMember = 0xF2;
// The limits are in percent, while the record holds per mille: 1% is stored as 10 and 10000% as
// 100000.
constexpr double pictureLeastPercentage = 1.0;
constexpr double pictureMostPercentage = 10000.0;
// The stored scaling that means 100%.
constexpr uint32_t pictureFullScale = 1000;
// The flag the bounds record carries for a picture change.
constexpr uint16_t pictureBoundsFlag = 1;

DISPID pictureCroppingMember(PictureSide side)
{
    switch (side) {
    case PictureSide::Left:
        return pictureLeftCroppingMember;
    case PictureSide::Right:
        return pictureRightCroppingMember;
    case PictureSide::Top:
        return pictureTopCroppingMember;
    // Bottom leaves the switch and shares the final return, so the function has a result on every
    // path. The other switches over PictureSide here are built the same way.
    case PictureSide::Bottom:
        break;
    }
    return pictureBottomCroppingMember;
}

// Returns a reference into the caller's record, so one function serves both reading and writing a
// side. The reference is good only as long as that record lives.
int32_t& pictureCroppingOf(PictureCropScale& values, PictureSide side)
{
    switch (side) {
    case PictureSide::Left:
        return values.leftCropping;
    case PictureSide::Right:
        return values.rightCropping;
    case PictureSide::Top:
        return values.topCropping;
    case PictureSide::Bottom:
        break;
    }
    return values.bottomCropping;
}

PictureSide pictureOppositeSide(PictureSide side)
{
    switch (side) {
    case PictureSide::Left:
        return PictureSide::Right;
    case PictureSide::Right:
        return PictureSide::Left;
    case PictureSide::Top:
        return PictureSide::Bottom;
    case PictureSide::Bottom:
        break;
    }
    return PictureSide::Top;
}

bool isPictureSideVertical(PictureSide side)
{
    return side == PictureSide::Top || side == PictureSide::Bottom;
}

// The picture's size on the axis of `side` worked back from the object's
// size and the record. A scaling of 0 (only a damaged file holds one)
// counts as 100%, so the estimate stays defined.
int64_t pictureNaturalExtent(const RDGraphicObject& object, const PictureCropScale& values, PictureSide side)
{
    // The object's size covers only the visible part at its scaled size, so the scaling is undone
    // first and both croppings are added after. A width of 3000 at scaling 500 with croppings of
    // 100 and 200 gives 3000 * 1000 / 500 + 300 = 6300. The 64-bit type keeps the product from
    // overflowing, and the division drops any fraction.
    const bool vertical = isPictureSideVertical(side);
    const int64_t extent = vertical ? object.getHeight() : object.getWidth();
    const uint32_t stored = vertical ? values.yScaling : values.xScaling;
    const uint32_t scaling = stored == 0 ? pictureFullScale : stored;
    const int64_t first = vertical ? values.topCropping : values.leftCropping;
    const int64_t second = vertical ? values.bottomCropping : values.rightCropping;
    return extent * pictureFullScale / scaling + first + second;
}

HRESULT reachPictureObject(RDReportObjectProxy& proxy, RDGraphicObject*& graphic)
{
    RDReportObject* object = nullptr;
    if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
        return reached;
    // A proxy whose object is not a picture answers E_POINTER, just like an orphan.
    graphic = dynamic_cast<RDGraphicObject*>(object);
    return graphic ? S_OK : E_POINTER;
}

// Grows the section to hold the object's bounds; the height before.
int32_t growSectionToPicture(RDGraphicObject& object)
{
    RDSection* section = object.getSection();
    // The 0 is no real height; the caller tests the section for null before it compares heights.
    if (!section)
        return 0;
    const int32_t before = section->getHeight();
    // For a top of 400 and a bounds height of 900 the bottom is 1300: a section of 1000 grows to
    // 1300 and 1000 is returned. A section already high enough is left alone and never shrinks.
    const int32_t bottom = object.getTopLeft().y + object.getBoundsHeight();
    if (bottom > before)
        section->setHeight(bottom);
    return before;
}

// The picture record takes `values`, then what follows every picture put:
// the section grown for a vertical change, the history cleared, the bounds
// change and a section growth announced, the document marked modified.
HRESULT applyPictureCropScale(RDReportObjectProxy& proxy, REFIID iid, RDGraphicObject& object,
    const PictureCropScale& values, bool vertical)
{
    RDReportDocument* document = nullptr;
    RDReportObject* reached = nullptr;
    if (const HRESULT found = proxy.reachObject(reached, document); FAILED(found))
        return found;
    // Taken before setCropScale, because the bounds record has to carry the outer bounds from
    // before the change.
    const RECT oldOuter = object.getOuterBounds();
    if (const uint32_t status = object.setCropScale(values); status != 0)
        return SetAutomationErrorFromStatus(iid, status);
    RDSection* section = object.getSection();
    // Runs after setCropScale so that it measures the object with its new values. A horizontal
    // change leaves the section alone, and the 0 then stands for no height at all.
    const int32_t oldHeight = vertical ? growSectionToPicture(object) : 0;
    if (const HRESULT cleaned = document->cleanUndoStack(iid); FAILED(cleaned))
        return cleaned;
    RDChangeObjectBoundsData bounds(&object, section, oldOuter, object.isChangeBlocked() ? 1 : 0, pictureBoundsFlag);
    document->fireChange(nullptr, RDEditHints::ObjectBounds, &bounds);
    // The vertical test must stay: without it a horizontal change would compare the real height
    // with that 0 and announce a growth that did not happen.
    if (vertical && section && section->getHeight() != oldHeight) {
        RDChangeSectionHeightData height(section, oldHeight);
        document->fireChange(nullptr, RDEditHints::SectionHeight, &height);
    }
    document->setModified(TRUE, FALSE);
    return S_OK;
}

} // namespace

HRESULT GetPictureCropping(RDReportObjectProxy& proxy, PictureSide side, LONG* value)
{
    return proxy.runGet([&] {
        if (!value)
            return E_POINTER;
        RDGraphicObject* object = nullptr;
        if (const HRESULT reached = reachPictureObject(proxy, object); FAILED(reached))
            return reached;
        // A copy, because pictureCroppingOf needs a record it may write to.
        PictureCropScale values = object->getCropScale();
        *value = pictureCroppingOf(values, side);
        return S_OK;
    });
}

HRESULT PutPictureCropping(RDReportObjectProxy& proxy, REFIID iid, PictureSide side, LONG value)
{
    return proxy.runPut(pictureCroppingMember(side), [&] {
        RDGraphicObject* object = nullptr;
        if (const HRESULT reached = reachPictureObject(proxy, object); FAILED(reached))
            return reached;
        // Tested before the value, so a section that is not editable is reported even when the
        // value is wrong as well.
        if (const HRESULT open = RDReportObjectProxy::testSection(*object, RDReportObjectProxy::EditableSection);
            FAILED(open))
            return open;
        // A negative cropping would show more than the picture has.
        if (value < 0)
            return E_INVALIDARG;
        PictureCropScale values = object->getCropScale();
        // A negative cropping of the other side (only a file holds one)
        // counts as none.
        const int64_t total = int64_t{value} + std::max(pictureCroppingOf(values, pictureOppositeSide(side)), 0);
        // Both croppings together must leave at least LeastPictureRemainder of the picture. With a
        // natural extent of 6300 and 200 cropped on the other side, the new value may be at most
        // 6100 less that remainder. A total of 0 passes without the test, so cropping can be
        // removed even from a very small picture.
        if (total > 0 && total > pictureNaturalExtent(*object, values, side) - LeastPictureRemainder)
            return SetAutomationErrorFromStringId(iid, pictureCroppingString);
        // Written only after the test above, since pictureNaturalExtent needs the croppings that
        // match the object's present size.
        pictureCroppingOf(values, side) = value;
        return applyPictureCropScale(proxy, iid, *object, values, isPictureSideVertical(side));
    });
}

HRESULT GetPictureScaling(RDReportObjectProxy& proxy, PictureAxis axis, double* value)
{
    return proxy.runGet([&] {
        if (!value)
            return E_POINTER;
        RDGraphicObject* object = nullptr;
        if (const HRESULT reached = reachPictureObject(proxy, object); FAILED(reached))
            return reached;
        // The per-mille number goes out as a factor: 750 becomes 0.75. A stored 0 is answered as
        // 0, without the 100% that pictureNaturalExtent assumes.
        const PictureCropScale& values = object->getCropScale();
        *value = (axis == PictureAxis::X ? values.xScaling : values.yScaling) / double{pictureFullScale};
        return S_OK;
    });
}

HRESULT PutPictureScaling(RDReportObjectProxy& proxy, REFIID iid, PictureAxis axis, double value)
{
    return proxy.runPut(axis == PictureAxis::X ? pictureXScalingMember : pictureYScalingMember, [&] {
        RDGraphicObject* object = nullptr;
        if (const HRESULT reached = reachPictureObject(proxy, object); FAILED(reached))
            return reached;
        if (const HRESULT open = RDReportObjectProxy::testSection(*object, RDReportObjectProxy::EditableSection);
            FAILED(open))
            return open;
        // The value is a factor: 0.5 is tested as 50 and accepted, 0.005 as 0.5 and refused.
        const double percentage = value * 100;
        // Written so that a NaN is refused too.
        if (!(percentage >= pictureLeastPercentage && percentage <= pictureMostPercentage))
            return SetAutomationErrorFromStringId(iid, pictureScalingString);
        PictureCropScale values = object->getCropScale();
        // Fractions of a per mille are cut off, not rounded: 0.3337 is stored as 333. The range
        // test must come first, because converting a negative, NaN or too large double to an
        // unsigned integer is undefined.
        const auto perMille = static_cast<uint32_t>(std::trunc(value * pictureFullScale));
        (axis == PictureAxis::X ? values.xScaling : values.yScaling) = perMille;
        // Only the Y axis counts as vertical, so an X scaling never makes the section grow.
        return applyPictureCropScale(proxy, iid, *object, values, axis == PictureAxis::Y);
    });
}
