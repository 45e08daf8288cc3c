/*
 * Text reaches a device context through outputText, which works out alignment, background and
 * bounds and then either records the text or paints it. ExtTextOutW lays characters out and
 * applies the caller's distances; DrawGlyphRun takes glyphs already chosen and goes to outputText
 * directly or through ExtTextOutW as glyph indices. Positions are kept in a frame lying on the
 * baseline and turned by the font's escapement on the way to device coordinates. The lookups
 * beside them hand out the realized face, a fallback face for a run, and the outcome of font
 * matching.
 */
#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/EmfRecorder.h"
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/ShapedText.h"
#include "platform/gdi/TextLayout.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

using namespace gdi;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Font-frame offsets (x along the baseline, y downwards) to device offsets.
struct Frame {
    double cosine;
    double sine;
    // Device y grows downwards, so a positive angle turns the text counter-clockwise: at 90
    // degrees (10, 0) becomes (0, -10), straight up.
    double toX(double fx, double fy) const { return fx * cosine + fy * sine; }
    double toY(double fx, double fy) const { return -fx * sine + fy * cosine; }
};

// A device coordinate as a LONG, saturated: damaged records can place text
// beyond what a LONG holds.
LONG saturatedCoordinate(double value)
{
    // clamp would let a NaN through, and it has no value as a LONG.
    if (std::isnan(value))
        return 0;
    return static_cast<LONG>(std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

void setColor(cairo_t* cr, COLORREF color)
{
    Cairo().cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Draws and records one laid-out text at the logical reference point.
BOOL outputText(DeviceContext& dc, const RealizedFont& font, int32_t x, int32_t y, UINT options, const RECT* rect,
                const char16_t* text, UINT count, const TextLayout& layout, const INT* callerDx)
{
    DcState& state = dc.state;
    bool updateCurrent = (state.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the text starts at the current position and x and y are ignored.
    POINT reference = updateCurrent ? state.position : POINT{x, y};
    POINT origin = dc.toDevice(reference.x, reference.y);
    // The realized font's escapement is in degrees, not the tenths of a LOGFONT.
    double angle = font.escapement * kPi / 180;
    Frame frame{std::cos(angle), std::sin(angle)};
    double width = layout.width;
    double start = 0;
    // TA_RIGHT is one of the bits of TA_CENTER, so this mask isolates the horizontal choice;
    // TA_BASELINE does the same below for the vertical one.
    switch (state.textAlign & TA_CENTER) {
    case TA_RIGHT:
        start = -width;
        break;
    case TA_CENTER:
        // Floored to stay on whole pixels: a width of 7 starts at -3.
        start = -std::floor(width / 2);
        break;
    default:
        break;
    }
    double baseline = 0;
    // The baseline's distance below the reference point. With ascent 12 and descent 3 it is 12 for
    // top alignment, -3 for bottom and 0 for baseline.
    switch (state.textAlign & TA_BASELINE) {
    case TA_BOTTOM:
        baseline = -font.descent;
        break;
    case TA_BASELINE:
        break;
    default:
        baseline = font.ascent;
        break;
    }
    // The text cell in font-frame units: what background and bounds cover.
    double cellTop = baseline - font.ascent, cellBottom = baseline + font.descent;
    double corners[4][2] = {{start, cellTop}, {start + width, cellTop}, {start + width, cellBottom}, {start, cellBottom}};
    // Starts inside out, so the first corner sets all four sides. All corners are needed because
    // rotation can make any of them the outermost.
    RECT bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (auto& corner : corners) {
        double px = origin.x + frame.toX(corner[0], corner[1]);
        double py = origin.y + frame.toY(corner[0], corner[1]);
        bounds.left = std::min(bounds.left, saturatedCoordinate(std::floor(px)));
        bounds.top = std::min(bounds.top, saturatedCoordinate(std::floor(py)));
        bounds.right = std::max(bounds.right, saturatedCoordinate(std::ceil(px)));
        bounds.bottom = std::max(bounds.bottom, saturatedCoordinate(std::ceil(py)));
    }
    RECT deviceRect{};
    if (rect)
        deviceRect = dc.toDeviceRect(*rect);
    // The origin has already been taken from the old position, so the position can move now. Doing
    // it before the returns below moves it for recorded and empty texts too.
    if (updateCurrent) {
        double endX = origin.x + frame.toX(width, 0), endY = origin.y + frame.toY(width, 0);
        state.position = dc.toLogical(static_cast<LONG>(std::lround(endX)), static_cast<LONG>(std::lround(endY)));
    }

    if (dc.recorder) {
        // The picture keeps each character's logical advance so that it plays
        // back with these positions on any device.
        std::vector<INT> dx;
        if (callerDx) {
            // With ETO_PDY the caller gives two distances for each unit.
            dx.assign(callerDx, callerDx + static_cast<size_t>(count) * ((options & ETO_PDY) ? 2 : 1));
        } else {
            // The distances built here are single values, so the flag that promises pairs has to
            // go.
            options &= ~ETO_PDY;
            int64_t device = 0;
            LONG previousLogical = 0;
            for (UINT i = 0; i < count; ++i) {
                device += layout.unitAdvances[i];
                // Converts the running total instead of each advance, so the recorded distances
                // add up to the length of the whole text.
                LONG logical = dc.logicalLengthX(static_cast<LONG>(device));
                dx.push_back(static_cast<INT>(logical - previousLogical));
                previousLogical = logical;
            }
        }
        // Grown by the opaque rectangle first and cut by the clip last, so that the clip has the
        // final word.
        RECT recorded = bounds;
        if (rect && (options & ETO_OPAQUE)) {
            recorded.left = std::min(recorded.left, deviceRect.left);
            recorded.top = std::min(recorded.top, deviceRect.top);
            recorded.right = std::max(recorded.right, deviceRect.right);
            recorded.bottom = std::max(recorded.bottom, deviceRect.bottom);
        }
        if (rect && (options & ETO_CLIPPED)) {
            recorded.left = std::max(recorded.left, deviceRect.left);
            recorded.top = std::max(recorded.top, deviceRect.top);
            recorded.right = std::min(recorded.right, deviceRect.right);
            recorded.bottom = std::min(recorded.bottom, deviceRect.bottom);
        }
        dc.recorder->text(dc, x, y, options, rect, text, count, dx, recorded);
        return TRUE;
    }

    Canvas canvas(dc);
    // A printer context without a canvas counts as success, any other as failure.
    if (!canvas.ready())
        return dc.kind == DcKind::Printer;
    cairo_t* cr = canvas.cr();
    // Filled before the rotation is set, so the rectangle stays upright, and before the empty
    // check, so a call without text can still fill it.
    if (rect && (options & ETO_OPAQUE)) {
        setColor(cr, ResolveColor(dc, state.bkColor));
        Cairo().cairo_rectangle(cr, deviceRect.left, deviceRect.top, deviceRect.right - deviceRect.left,
                        deviceRect.bottom - deviceRect.top);
        Cairo().cairo_fill(cr);
    }
    if (layout.glyphs.empty())
        return TRUE;
    // The clip, translation and rotation last until the restore. The clip is set ahead of the
    // rotation because its rectangle is in device coordinates.
    Cairo().cairo_save(cr);
    if (rect && (options & ETO_CLIPPED)) {
        Cairo().cairo_rectangle(cr, deviceRect.left, deviceRect.top, deviceRect.right - deviceRect.left,
                        deviceRect.bottom - deviceRect.top);
        Cairo().cairo_clip(cr);
    }
    Cairo().cairo_translate(cr, origin.x, origin.y);
    // cairo's positive angles turn clockwise on a y axis that points down, hence the minus. From
    // here on coordinates are those of the font frame.
    Cairo().cairo_rotate(cr, -angle);
    // Covers the text cell alone, turned with the text, whatever ETO_OPAQUE has filled.
    if (state.bkMode == OPAQUE) {
        setColor(cr, ResolveColor(dc, state.bkColor));
        Cairo().cairo_rectangle(cr, start, cellTop, width, cellBottom - cellTop);
        Cairo().cairo_fill(cr);
    }
    COLORREF color = ResolveColor(dc, state.textColor);
    setColor(cr, color);
    ShowGlyphRuns(cr, layout, start, baseline, font.quality != NONANTIALIASED_QUALITY);
    const FontFile& file = *font.primary->file;
    // The line metrics are in the font's design units. With emY 16 and 2048 units an em, a
    // thickness of 50 is 0.39 pixels, which rounds to 0 and is raised to 1.
    double scale = font.primary->emY / file.unitsPerEm;
    auto line = [&](double position, double thickness) {
        double height = std::max(1.0, std::round(thickness * scale));
        // `position` counts upwards from the baseline to the middle of the line. Baseline 12, a
        // position one pixel below it and height 1 give round(12.5), so the top is 13.
        double top = std::round(baseline - position * scale - height / 2);
        Cairo().cairo_rectangle(cr, start, top, width, height);
        Cairo().cairo_fill(cr);
    };
    if (font.underline)
        line(file.underlinePosition, file.underlineThickness);
    if (font.strikeOut)
        line(file.strikeoutPosition, file.strikeoutSize);
    Cairo().cairo_restore(cr);
    return TRUE;
}

} // namespace

BOOL ExtTextOutW(HDC handle, int32_t x, int32_t y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx)
{
    DeviceContext* dc = FindDC(handle);
    // A null text is accepted with a count of 0. The upper limit keeps the count within a signed
    // 32-bit integer.
    if (!dc || (count > 0 && !text) || count > 0x7FFFFFFF)
        return FALSE;
    const RealizedFont* font = dc->realizedFont();
    if (!font)
        return FALSE;
    bool glyphIndexes = (options & ETO_GLYPH_INDEX) != 0;
    // Needed even when the caller gives distances: faces and glyphs come from here, and only
    // advances, rises and width are replaced below.
    TextLayout layout = LayoutText(*dc, *font, text, count, glyphIndexes);
    if (dx) {
        size_t step = (options & ETO_PDY) ? 2 : 1;
        std::vector<int32_t> advances = DeviceAdvances(*dc, dx, count, step);
        // The height reached before each unit, so a vertical distance acts on the units after it.
        // Device distances 2, 0, -1 put three units at 0, 2, 2 and would put a fourth at 1.
        std::vector<double> rises(count, 0);
        double rise = 0;
        for (UINT i = 0; i < count; ++i) {
            rises[i] = rise;
            if (step == 2)
                rise += dc->deviceLengthY(dx[i * 2 + 1]) * (dx[i * 2 + 1] < 0 ? -1.0 : 1.0);
        }
        // Glyph i starts where the distances of the units before it end.
        size_t unit = 0;
        layout.width = 0;
        for (size_t g = 0; g < layout.glyphs.size(); ++g) {
            size_t units = 1;
            // Must pair surrogates by the same rule as the layout, or glyphs and units would drift
            // apart. Glyph indices are never paired.
            if (!glyphIndexes && unit + 1 < count && text[unit] >= 0xD800 && text[unit] < 0xDC00 &&
                text[unit + 1] >= 0xDC00 && text[unit + 1] < 0xE000)
                units = 2;
            int32_t advance = 0;
            // A pair takes both its distances: 8 and 3 move its one glyph on by 11, recorded as 11
            // and 0.
            for (size_t k = 0; k < units && unit + k < count; ++k)
                advance += advances[unit + k];
            layout.glyphs[g].advance = advance;
            layout.glyphs[g].dy = rises[std::min<size_t>(unit, count - 1)];
            layout.unitAdvances[unit] = advance;
            if (units == 2)
                layout.unitAdvances[unit + 1] = 0;
            layout.width += advance;
            unit += units;
        }
    }
    return outputText(*dc, *font, x, y, options, rect, text, count, layout, dx);
}

BOOL TextOutW(HDC dc, int32_t x, int32_t y, LPCWSTR text, int32_t count)
{
    // A count of -1 does not mean up to the terminator here, as it does for DrawTextW.
    if (count < 0)
        return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

const GdiFontFace* GetGdiFontFace(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return nullptr;
    const RealizedFont* font = dc->realizedFont();
    if (!font)
        return nullptr;
    // The size is set on the font file object, not on the sized face, so each call sets it again
    // before handing the face out.
    font->primary->file->setSize(font->primary->emX, font->primary->emY);
    return &font->exported;
}

const GdiFontFace* GetGdiFallbackFace(HDC handle, const char16_t* text, int32_t length)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !text || length <= 0)
        return nullptr;
    const RealizedFont* font = dc->realizedFont();
    if (!font)
        return nullptr;
    // One face has to serve the whole run. The first character the primary face lacks picks it; a
    // later one may prefer another face as long as the picked one has a glyph for it.
    SizedFace* chosen = nullptr;
    for (int32_t i = 0; i < length; ++i) {
        char32_t codePoint = text[i];
        if (codePoint >= 0xD800 && codePoint < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // Control characters and those the primary face can show have no say in the choice.
        if (codePoint < 0x20 || font->primary->glyphFor(codePoint) != 0)
            continue;
        SizedFace* face = font->faceFor(codePoint);
        // Getting the primary face back, though it has no glyph, means there is no fallback to
        // offer.
        if (face == font->primary)
            return nullptr;
        if (!chosen)
            chosen = face;
        else if (face != chosen && chosen->glyphFor(codePoint) == 0)
            return nullptr;
    }
    if (!chosen)
        return nullptr;
    chosen->file->setSize(chosen->emX, chosen->emY);
    return font->exportedFor(chosen);
}

BOOL DrawGlyphRun(HDC handle, int32_t x, int32_t y, UINT options, const RECT* clip, const uint32_t* glyphs,
                  const int32_t* advances, const GdiGlyphOffset* offsets, int32_t count, const GdiFontFace* face)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || count < 0 || (count > 0 && (!glyphs || !advances)))
        return FALSE;
    const RealizedFont* font = dc->realizedFont();
    if (!font)
        return FALSE;
    // A null face stands for the selected font's own; one the catalog has no sized face for fails
    // the call.
    SizedFace* sized = face ? FontCatalog::instance().sizedOf(face) : font->primary;
    if (!sized)
        return FALSE;
    // The glyph and spacing flags describe arrays built here, so only the caller's rectangle flags
    // are kept.
    options &= ETO_OPAQUE | ETO_CLIPPED;
    if (dc->recorder || sized != font->primary) {
        // Through ExtTextOutW with glyph indices of a font whose face is the
        // run's, so that recording contexts keep the run as text records.
        for (int32_t i = 0; i < count; ++i)
            if (glyphs[i] > 0xFFFF)
                return FALSE;
        std::u16string units;
        std::vector<INT> pairs;
        for (int32_t i = 0; i < count; ++i) {
            units.push_back(static_cast<char16_t>(glyphs[i]));
            LONG du = offsets ? offsets[i].du : 0, dv = offsets ? offsets[i].dv : 0;
            // ExtTextOutW takes distances but no offsets, so the offsets are folded into the
            // distances. Advances 10, 10 with du 0, 2 give 12 and 8: the second glyph starts at 12
            // and the run still ends at 20.
            LONG nextDu = offsets && i + 1 < count ? offsets[i + 1].du : (offsets ? offsets[0].du : 0);
            LONG nextDv = offsets && i + 1 < count ? offsets[i + 1].dv : dv;
            pairs.push_back(advances[i] + nextDu - du);
            pairs.push_back(nextDv - dv);
        }
        // No distance comes before the first glyph, so its offset has to move the reference point
        // instead.
        LONG firstDu = offsets && count > 0 ? offsets[0].du : 0;
        LONG firstDv = offsets && count > 0 ? offsets[0].dv : 0;
        HGDIOBJ previous = nullptr;
        HFONT substitute = nullptr;
        if (sized != font->primary) {
            // Only the face name changes, so height, weight and escapement carry over to the
            // substitute.
            LOGFONTW logFont = dc->state.font->logFont;
            std::u16string family = sized->file->family;
            std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), 0);
            std::copy_n(family.begin(), std::min<size_t>(family.size(), LF_FACESIZE - 1), logFont.lfFaceName);
            substitute = CreateFontIndirectW(&logFont);
            previous = SelectObject(handle, substitute);
        }
        double angle = font->escapement * kPi / 180;
        // The offset turns with the text: at 90 degrees a du of 5 moves the point up by 5 and a dv
        // of 5 moves it left by 5.
        POINT shifted{x + static_cast<LONG>(std::lround(firstDu * std::cos(angle) - firstDv * std::sin(angle))),
                      y - static_cast<LONG>(std::lround(firstDu * std::sin(angle) + firstDv * std::cos(angle)))};
        BOOL drawn = ExtTextOutW(handle, shifted.x, shifted.y, options | ETO_GLYPH_INDEX | ETO_PDY, clip, units.data(),
                                 static_cast<UINT>(count), pairs.data());
        if (substitute) {
            // The substitute has to leave the context before it can be deleted.
            SelectObject(handle, previous);
            DeleteObject(substitute);
        }
        return drawn;
    }
    // Glyph origins sit at pen + du along the baseline and dv above it; the
    // pen itself moves by the advances alone.
    TextLayout layout;
    std::vector<int32_t> deviceAdvances = DeviceAdvances(*dc, advances, static_cast<uint32_t>(count), 1);
    // Device lengths are used as magnitudes, so the sign of the logical value is put back here and
    // in signedY.
    auto signedX = [&](LONG value) { return dc->deviceLengthX(value) * (value < 0 ? -1.0 : 1.0); };
    auto signedY = [&](LONG value) { return dc->deviceLengthY(value) * (value < 0 ? -1.0 : 1.0); };
    std::vector<double> du(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
        auto index = static_cast<size_t>(i);
        if (offsets)
            du[index] = signedX(offsets[i].du);
        layout.glyphs.push_back({sized, glyphs[i], deviceAdvances[index], offsets ? signedY(offsets[i].dv) : 0});
        layout.unitAdvances.push_back(deviceAdvances[index]);
        layout.width += deviceAdvances[index];
    }
    // ShowGlyphRuns moves its pen by the glyph advances alone, so differences in du go into them:
    // advances 10, 10 with du 0, 3 become 13, 10. The width was summed before this, so alignment
    // and the current position follow the plain advances.
    for (int32_t i = 0; i + 1 < count; ++i) {
        auto index = static_cast<size_t>(i);
        layout.glyphs[index].advance += static_cast<int32_t>(std::lround(du[index + 1] - du[index]));
    }
    // The first glyph's du shifts the start along the baseline, in device space because the angle
    // applies there. With TA_UPDATECP outputText would not read x and y.
    if (count > 0 && du[0] != 0 && !(dc->state.textAlign & TA_UPDATECP)) {
        double angle = font->escapement * kPi / 180;
        POINT origin = dc->toDevice(x, y);
        POINT moved = dc->toLogical(static_cast<LONG>(std::lround(origin.x + du[0] * std::cos(angle))),
                                    static_cast<LONG>(std::lround(origin.y - du[0] * std::sin(angle))));
        x = moved.x;
        y = moved.y;
    }
    // The text may be null because only the recorder reads it, and recording contexts have left by
    // the branch above.
    return outputText(*dc, *font, x, y, options, clip, nullptr, static_cast<UINT>(count), layout, nullptr);
}

bool GetFontSubstitution(HFONT handle, std::u16string& requestedFace, std::u16string& actualFace)
{
    // Cleared first, so an unknown handle leaves both names empty.
    requestedFace.clear();
    actualFace.clear();
    GdiFont* font = FindFont(handle);
    if (!font)
        return false;
    const FontMatch* match = FontCatalog::instance().match(font->logFont);
    // Bounded by LF_FACESIZE as well, since a name that fills the array has no terminator.
    for (int i = 0; i < LF_FACESIZE && font->logFont.lfFaceName[i]; ++i)
        requestedFace.push_back(font->logFont.lfFaceName[i]);
    if (!match)
        return false;
    actualFace = match->actual;
    // False can also mean a match without substitution; actualFace is filled in that case.
    return match->substituted;
}
