#pragma once
// How much of a picture is cut away at each side and how much the rest is
// scaled: croppings in twips measured on the unscaled picture, scalings per
// mille (1000 is 100%). Graphic objects keep one, and page formatting lays
// pictures out with it.
//
// Record 9 (version 0x700, 1-byte length): the four croppings as packed
// values (a negative one as 0), x and y scaling (32-bit), then the four
// croppings again as 32-bit signed values, which replace the packed ones
// when the record holds them. The legacy form: version word 0x500, the four
// croppings and the two scalings, 32-bit each.
#include "platform/base/WinTypes.h"

#include <cstdint>

class CSArchive;
class CSRecordArchive;

struct PictureCropScale {
    static constexpr uint16_t RecordTag = 9;
    // The least extent of a picture that cropping leaves visible.
    static constexpr int32_t LeastVisible = 180;

    int32_t leftCropping = 0;
    int32_t topCropping = 0;
    int32_t rightCropping = 0;
    int32_t bottomCropping = 0;
    uint32_t xScaling = 1000;
    uint32_t yScaling = 1000;

    bool operator==(const PictureCropScale&) const = default;

    // Each coordinate becomes (value * scaling + 500) / 1000.
    SIZE applyScaling(SIZE size) const;
    // The croppings taken off, then the scalings applied.
    SIZE applyToSize(SIZE size) const;
    bool hasCropping() const;
    // Cuts the positive croppings of each axis back so that at least
    // LeastVisible twips of a picture of `width` x `height` stay visible;
    // an extent of LeastVisible or less drops them all. The first cropping
    // of an axis (left, top) keeps its value before the second.
    void clampCrops(int32_t width, int32_t height);
    // The scalings that make the visible part of a picture of the natural
    // extents fill `width` x `height`, to the nearest per mille; a natural
    // extent of 0 counts as the requested one. An axis with nothing
    // visible keeps its scaling.
    void fitScale(int32_t naturalWidth, int32_t naturalHeight, int32_t width, int32_t height);
    // The picture size that shows as `width` x `height` with these values,
    // written into `size`, which the caller presets: nothing with an x
    // scaling of 0, and with only the y scaling 0 the width without its
    // croppings and the height left as it was.
    void computeNaturalSize(int32_t width, int32_t height, SIZE& size) const;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const;
    // Finds record 9 (stop tag 101) of a version up to 0x700 (a newer one
    // is 14598) and reads it.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);
    // The legacy form, written only into the clipboard's archive.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive);
    // storeLegacy or loadLegacy, as the archive's direction says.
    [[nodiscard]] uint32_t serializeLegacy(CSArchive& archive);
};
