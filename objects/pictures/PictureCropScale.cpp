/*
 * Calculates with the croppings and scalings of a picture and stores them in two forms.
 * applyToSize leads from the unscaled picture to the shown size, computeNaturalSize leads back,
 * and fitScale finds the scalings between two given sizes. Cropping is measured before scaling, so
 * the order of the two steps matters in each of them. The record form and the legacy form hold the
 * same six values in a different order, and each reader must follow its writer field by field.
 */
#include "objects/pictures/PictureCropScale.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/records/RecordFormat.h"

namespace {

// Adding 500 before the division rounds a positive result to the nearest unit: 1001 at 500 per
// mille is 500500, plus 500 is 501000, which gives 501.
int32_t scaled(int32_t value, uint32_t scaling)
{
    // In 64 bits: a large picture at a large scaling must not overflow.
    return static_cast<int32_t>((static_cast<int64_t>(value) * scaling + 500) / 1000);
}

// One axis of clampCrops: first and second cropping over extent `extent`.
void clampAxis(int32_t& first, int32_t& second, int32_t extent)
{
    if (extent <= PictureCropScale::LeastVisible) {
        if (first > 0)
            first = 0;
        if (second > 0)
            second = 0;
        return;
    }
    // Negative croppings pass through unchanged in all branches; only positive ones are cut back
    // to this room.
    const int32_t room = extent - PictureCropScale::LeastVisible;
    if (first > 0 && second > 0) {
        // The sum is formed in 64 bits, as two large croppings could overflow 32.
        if (static_cast<int64_t>(first) + second <= room)
            return;
        // The second cropping gives way first. With an extent of 1000 the room is 820: croppings
        // 500 and 400 become 500 and 320, while 900 and 100 would leave the second at -80, so they
        // become 820 and 0.
        second = room - first;
        if (second < 0) {
            second = 0;
            first = room;
        }
    } else if (first > 0) {
        if (first > room)
            first = room;
    } else if (second > 0) {
        if (second > room)
            second = room;
    }
}

// One axis of fitScale, in the unsigned 32-bit arithmetic of the stored
// scalings.
void fitAxis(uint32_t& scaling, int32_t natural, int32_t requested, int32_t first, int32_t second)
{
    const int64_t effective = natural != 0 ? natural : requested;
    const int64_t visible = effective - first - second;
    // This also keeps the division below from dividing by zero.
    if (visible <= 0)
        return;
    const uint32_t divisor = static_cast<uint32_t>(visible);
    // Half the divisor is added to round to the nearest: a natural extent of 3000 without
    // croppings, requested as 2000, gives (1500 + 2000000) / 3000 = 667.
    scaling = (divisor / 2 + static_cast<uint32_t>(requested) * 1000u) / divisor;
}

int32_t packedCropping(int32_t value)
{
    return value < 0 ? 0 : value;
}

} // namespace

SIZE PictureCropScale::applyScaling(SIZE size) const
{
    return SIZE{scaled(size.cx, xScaling), scaled(size.cy, yScaling)};
}

SIZE PictureCropScale::applyToSize(SIZE size) const
{
    // A width of 2000 with croppings 200 and 300 at 2000 per mille shows as 1500 * 2 = 3000.
    return applyScaling(SIZE{size.cx - leftCropping - rightCropping, size.cy - topCropping - bottomCropping});
}

bool PictureCropScale::hasCropping() const
{
    // A negative cropping cuts nothing away and does not count.
    return leftCropping >= 1 || topCropping >= 1 || rightCropping >= 1 || bottomCropping >= 1;
}

void PictureCropScale::clampCrops(int32_t width, int32_t height)
{
    clampAxis(leftCropping, rightCropping, width);
    clampAxis(topCropping, bottomCropping, height);
}

void PictureCropScale::fitScale(int32_t naturalWidth, int32_t naturalHeight, int32_t width, int32_t height)
{
    fitAxis(xScaling, naturalWidth, width, leftCropping, rightCropping);
    fitAxis(yScaling, naturalHeight, height, topCropping, bottomCropping);
}

void PictureCropScale::computeNaturalSize(int32_t width, int32_t height, SIZE& size) const
{
    if (xScaling == 0)
        return;
    const uint32_t unscaledWidth = static_cast<uint32_t>(width) * 1000u / xScaling;
    if (yScaling == 0) {
        size.cx = static_cast<int32_t>(unscaledWidth);
        return;
    }
    // The scaling is undone before the croppings are added back, the reverse of applyToSize: a
    // shown 3000 at 2000 per mille is 1500, and croppings 200 and 300 make it 2000.
    size.cx = static_cast<int32_t>(unscaledWidth) + leftCropping + rightCropping;
    size.cy = static_cast<int32_t>(static_cast<uint32_t>(height) * 1000u / yScaling) + topCropping + bottomCropping;
}

uint32_t PictureCropScale::store(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    if (uint32_t status = archive.writePackedRect(packedCropping(leftCropping), packedCropping(topCropping),
            packedCropping(rightCropping), packedCropping(bottomCropping)))
        return status;
    if (uint32_t status = archive.writeDword(xScaling))
        return status;
    if (uint32_t status = archive.writeDword(yScaling))
        return status;
    // The packed values above lose the sign, so the full ones follow: a cropping of -50 is written
    // first as 0 and here as -50.
    for (int32_t cropping : {leftCropping, topCropping, rightCropping, bottomCropping})
        if (uint32_t status = archive.writeLong(cropping))
            return status;
    return archive.endRecord();
}

uint32_t PictureCropScale::load(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    if (uint32_t status = archive.readPackedRect(leftCropping, topCropping, rightCropping, bottomCropping))
        return status;
    if (uint32_t status = archive.readDword(xScaling))
        return status;
    if (uint32_t status = archive.readDword(yScaling))
        return status;
    // A record that ends after the scalings is accepted and keeps its packed croppings. Otherwise
    // the full values overwrite them, in the order store wrote them.
    if (archive.bytesLeftInRecord() > 0) {
        for (int32_t* cropping : {&leftCropping, &topCropping, &rightCropping, &bottomCropping})
            if (uint32_t status = archive.readLong(*cropping))
                return status;
    }
    return archive.endRecordRead();
}

uint32_t PictureCropScale::storeLegacy(CSArchive& archive) const
{
    // Unlike store, this writes no record around the values, so nothing but their order tells a
    // reader which is which.
    if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
        return status;
    for (int32_t cropping : {leftCropping, topCropping, rightCropping, bottomCropping})
        if (uint32_t status = archive.writeLongSafe(cropping))
            return status;
    if (uint32_t status = archive.writeDwordSafe(xScaling))
        return status;
    return archive.writeDwordSafe(yScaling);
}

uint32_t PictureCropScale::loadLegacy(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::readLegacyVersion(archive))
        return status;
    for (int32_t* cropping : {&leftCropping, &topCropping, &rightCropping, &bottomCropping})
        if (uint32_t status = archive.readLongSafe(*cropping))
            return status;
    if (uint32_t status = archive.readDwordSafe(xScaling))
        return status;
    return archive.readDwordSafe(yScaling);
}

uint32_t PictureCropScale::serializeLegacy(CSArchive& archive)
{
    return archive.IsStoring() ? storeLegacy(archive) : loadLegacy(archive);
}
