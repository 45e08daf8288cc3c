/*
 * Blends two packed colours by working out each 8-bit channel in floating point and joining the
 * three results again.
 */
#include "foundation/drawing/ColorBlend.h"

namespace {

uint32_t blendChannel(uint32_t colour1, float factor, uint32_t colour2, int shift)
{
    float channel1 = static_cast<float>((colour1 >> shift) & 0xFF);
    float channel2 = static_cast<float>((colour2 >> shift) & 0xFF);
    // With factor 0.3, a channel of 100 against 255 gives 30 + 178.5 = 208.5, which is stored as
    // 208.
    float mixed = factor * channel1 + (1.0f - factor) * channel2;
    // Rounding of the products must not carry a full channel past 255.
    uint32_t value = mixed >= 255.0f ? 255u : static_cast<uint32_t>(mixed);
    return value << shift;
}

} // namespace

uint32_t BlendColors(uint32_t colour1, float factor, uint32_t colour2)
{
    if (!(factor >= 0.0f && factor <= 1.0f))
        return colour1;
    return blendChannel(colour1, factor, colour2, 0) | blendChannel(colour1, factor, colour2, 8) |
           blendChannel(colour1, factor, colour2, 16);
}
