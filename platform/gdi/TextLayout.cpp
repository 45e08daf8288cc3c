/*
 * Turns UTF-16 text or glyph indices into glyphs with whole-pixel advances, adding the context's
 * character extra and justification. Drawing and measuring share one loop, and measuring also
 * feeds it the advances of shaped clusters. Glyphs come out in text order, while the unit advances
 * keep one entry per code unit, so a position can be traced back to the text.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/gdi/ComplexShaping.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

namespace {

// shaped: advances of the complex runs, or empty to take every glyph's own.
TextLayout layoutText(DeviceContext& dc, const RealizedFont& font, const char16_t* text, uint32_t count,
                      bool glyphIndexes, const ShapedAdvances& shaped)
{
    TextLayout layout;
    layout.unitAdvances.assign(count, 0);
    // The converted length serves as a magnitude and takes its sign afterwards, so a negative
    // extra tightens the text.
    int32_t extra = dc.state.charExtra ? static_cast<int32_t>(dc.deviceLengthX(dc.state.charExtra)) : 0;
    if (dc.state.charExtra < 0)
        extra = -extra;
    int32_t breakExtra = dc.state.breakCount > 0 ? static_cast<int32_t>(dc.deviceLengthX(dc.state.breakExtra)) : 0;
    int32_t breaks = 0;
    char16_t breakChar = font.primary->file->breakChar ? font.primary->file->breakChar : u' ';
    for (uint32_t i = 0; i < count; ++i) {
        char32_t codePoint = text[i];
        uint32_t units = 1;
        // Only a complete pair is joined: D83D DE00 becomes 1F600. A lone surrogate goes on as a
        // code point of its own.
        if (!glyphIndexes && codePoint >= 0xD800 && codePoint < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        SizedFace* face = glyphIndexes ? font.primary : font.faceFor(codePoint);
        uint32_t glyph = glyphIndexes ? codePoint : face->glyphFor(codePoint);
        ShapedUnit kind = shaped.kinds.empty() ? ShapedUnit::Plain : shaped.kinds[i];
        if (kind == ShapedUnit::ClusterPart) {
            // Measured with the first unit of its cluster.
            layout.glyphs.push_back({face, glyph, 0, 0});
            i += units - 1;
            continue;
        }
        int32_t advance = (kind == ShapedUnit::ClusterStart ? shaped.advances[i] : face->advance(glyph)) + extra;
        if (!glyphIndexes && breakExtra && codePoint == breakChar && breaks < dc.state.breakCount) {
            // The extra space spread over the break characters, the
            // remainder going to the first ones.
            int32_t share = breakExtra / dc.state.breakCount;
            // 7 pixels over 3 breaks are shared out as 3, 2 and 2.
            if (breaks < breakExtra % dc.state.breakCount)
                ++share;
            advance += share;
            ++breaks;
        }
        layout.glyphs.push_back({face, glyph, advance, 0});
        layout.unitAdvances[i] = advance;
        // Added in 64 bits and clamped, so a very long text saturates instead of overflowing.
        layout.width = static_cast<int32_t>(std::clamp<int64_t>(int64_t{layout.width} + advance, INT32_MIN, INT32_MAX));
        i += units - 1;
    }
    return layout;
}

} // namespace

TextLayout LayoutText(DeviceContext& dc, const RealizedFont& font, const char16_t* text, uint32_t count,
                      bool glyphIndexes)
{
    return layoutText(dc, font, text, count, glyphIndexes, ShapedAdvances{});
}

TextLayout MeasureText(DeviceContext& dc, const RealizedFont& font, const char16_t* text, uint32_t count)
{
    return layoutText(dc, font, text, count, false, ShapeComplexRuns(font, text, count));
}

std::vector<int32_t> DeviceAdvances(const DeviceContext& dc, const INT* dx, uint32_t count, size_t step)
{
    std::vector<int32_t> advances(count);
    int64_t logical = 0;
    int64_t previous = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // A step of 2 reads the horizontal half of ETO_PDY pairs.
        logical += dx[static_cast<size_t>(i) * step];
        int64_t device = dc.deviceLengthX(static_cast<LONG>(logical < 0 ? -logical : logical));
        if (logical < 0)
            device = -device;
        // Each advance is the difference of two rounded totals, so rounding errors do not pile up.
        // At 1.5 pixels a unit, with halves rounded up, distances 1, 1, 1 reach 2, 3 and 5 and
        // give 2, 1, 2.
        advances[i] = static_cast<int32_t>(device - previous);
        previous = device;
    }
    return advances;
}

} // namespace gdi
