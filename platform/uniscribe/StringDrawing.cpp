/*
 * Draws a string that has already been laid out, reading the analysis without changing it. The
 * reference point and the alignment become a baseline in device units, and the visual runs are
 * gathered into batches that each have one face. The batches are drawn once in the normal colours,
 * then again over the highlight for each selected span, clipped to that span, and the hot key's
 * underline comes last. Places are computed in device units along and across the baseline and
 * mapped back to logical ones, so rotated text takes the same path as level text.
 */
#include "platform/uniscribe/StringDrawing.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Regions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace usp {

namespace {

// The glyphs of consecutive visual runs that share a face.
struct Batch {
    // Null stands for the context's own font.
    const GdiFontFace* face = nullptr;
    // Logical distance from the string's left end to the batch's first run; later runs follow on
    // through the advances.
    int32_t left = 0;
    std::vector<uint32_t> glyphs;
    std::vector<int32_t> advances;
    std::vector<GdiGlyphOffset> offsets;
};

std::vector<Batch> batchesOf(const ScriptStringAnalysis& analysis)
{
    std::vector<Batch> batches;
    for (int32_t index : analysis.visualRuns) {
        const StringRun& run = analysis.runs[static_cast<size_t>(index)];
        // Skipped before the faces are compared, so a run without glyphs does not split a batch.
        if (run.shaped.glyphs.empty())
            continue;
        // Only visual neighbours join: faces A, A, B, A give three batches, which keeps the glyphs
        // in visual order.
        if (batches.empty() || batches.back().face != run.face) {
            batches.emplace_back();
            batches.back().face = run.face;
            batches.back().left = run.left;
        }
        Batch& batch = batches.back();
        batch.glyphs.insert(batch.glyphs.end(), run.shaped.glyphs.begin(), run.shaped.glyphs.end());
        batch.advances.insert(batch.advances.end(), run.shaped.advances.begin(), run.shaped.advances.end());
        for (const GOFFSET& offset : run.shaped.offsets)
            batch.offsets.push_back(GdiGlyphOffset{offset.du, offset.dv});
    }
    return batches;
}

// Device geometry of the string: the left end of its baseline, the
// direction along the baseline and the direction down across it.
struct Baseline {
    double x = 0;
    double y = 0;
    double alongX = 1;
    double alongY = 0;
    double downX = 0;
    double downY = 1;
    double devicePerLogical = 1; // along the baseline
};

Baseline baselineOf(const ScriptStringAnalysis& analysis, POINT reference, UINT align)
{
    Baseline line;
    // Device y grows downwards, hence the negated sine. At 90 degrees along is (0, -1) and down is
    // (1, 0), so the text climbs and its lower side faces right.
    double radians = analysis.escapement * std::numbers::pi / 180.0;
    line.alongX = std::cos(radians);
    line.alongY = -std::sin(radians);
    line.downX = std::sin(radians);
    line.downY = std::cos(radians);
    // The analysis holds logical units per device unit, so the factor is its reciprocal; 1 stands
    // in when there is no positive value.
    line.devicePerLogical = analysis.alongBaseline > 0 ? 1.0 / analysis.alongBaseline : 1.0;
    POINT device = reference;
    LPtoDP(analysis.dc, &device, 1);
    double along = 0;
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared whole and tested first.
    // TA_BASELINE and TA_BOTTOM below are related in the same way.
    if ((align & TA_CENTER) == TA_CENTER)
        along = -analysis.size.cx / 2.0;
    else if (align & TA_RIGHT)
        along = -analysis.size.cx;
    along *= line.devicePerLogical;
    // How far the baseline lies below the reference point. With an ascent of 12 and a height of
    // 16, top alignment gives 12 and bottom alignment gives -4.
    double down = 0;
    if ((align & TA_BASELINE) == TA_BASELINE)
        down = 0;
    else if (align & TA_BOTTOM)
        down = -(analysis.heightDevice - analysis.ascentDevice);
    else
        down = analysis.ascentDevice;
    line.x = device.x + along * line.alongX + down * line.downX;
    line.y = device.y + along * line.alongY + down * line.downY;
    return line;
}

// The logical point at a logical distance along the baseline and a device
// distance down from it.
POINT pointOn(const ScriptStringAnalysis& analysis, const Baseline& line, double along, double down)
{
    double distance = along * line.devicePerLogical;
    // Rounded once, after both parts are added, so that their rounding errors do not pile up.
    POINT point{static_cast<LONG>(std::lround(line.x + distance * line.alongX + down * line.downX)),
                static_cast<LONG>(std::lround(line.y + distance * line.alongY + down * line.downY))};
    DPtoLP(analysis.dc, &point, 1);
    return point;
}

// The logical rectangle (as the context maps it back to the device's
// axis-aligned box) of [left, right) along the baseline between two device
// distances down from it.
RECT boxOn(const ScriptStringAnalysis& analysis, const Baseline& line, int32_t left, int32_t right, double top,
           double bottom)
{
    // All four corners are needed because under rotation any of them can be the outermost; the
    // smallest and largest coordinates then bound the box.
    double xs[4];
    double ys[4];
    int corner = 0;
    for (double along : {left * line.devicePerLogical, right * line.devicePerLogical})
        for (double down : {top, bottom}) {
            xs[corner] = line.x + along * line.alongX + down * line.downX;
            ys[corner] = line.y + along * line.alongY + down * line.downY;
            ++corner;
        }
    POINT corners[2] = {{static_cast<LONG>(std::lround(*std::min_element(xs, xs + 4))),
                         static_cast<LONG>(std::lround(*std::min_element(ys, ys + 4)))},
                        {static_cast<LONG>(std::lround(*std::max_element(xs, xs + 4))),
                         static_cast<LONG>(std::lround(*std::max_element(ys, ys + 4)))}};
    DPtoLP(analysis.dc, corners, 2);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Draws the batches from (x, y) with the context's alignment, which must not
// update the current position.
bool drawBatches(const ScriptStringAnalysis& analysis, const std::vector<Batch>& batches, const Baseline& line,
                 int32_t x, int32_t y, UINT options, const RECT* clip)
{
    HDC dc = analysis.dc;
    // A single batch is the whole string, so the context's own alignment can place it from (x, y).
    if (batches.size() == 1) {
        const Batch& batch = batches.front();
        return DrawGlyphRun(dc, x, y, options, clip, batch.glyphs.data(), batch.advances.data(), batch.offsets.data(),
                            static_cast<int32_t>(batch.glyphs.size()), batch.face);
    }
    UINT align = GetTextAlign(dc);
    // With several batches, each is placed by its own left end on the baseline. Clearing both
    // masks leaves left alignment, and the other alignment bits stay.
    SetTextAlign(dc, (align & ~(TA_CENTER | TA_BASELINE)) | TA_BASELINE);
    bool drawn = true;
    // Only the first batch may fill the background, since a later fill would cover glyphs already
    // drawn.
    UINT first = options;
    for (const Batch& batch : batches) {
        POINT at = pointOn(analysis, line, batch.left, 0);
        // The call stands before the &&, so a failed batch does not keep the next ones from being
        // drawn.
        drawn = DrawGlyphRun(dc, at.x, at.y, first, clip, batch.glyphs.data(), batch.advances.data(),
                             batch.offsets.data(), static_cast<int32_t>(batch.glyphs.size()), batch.face) &&
                drawn;
        first = options & ~ETO_OPAQUE;
    }
    SetTextAlign(dc, align);
    return drawn;
}

// The current position after the string: moved by its width along the
// baseline, forwards when aligned left, backwards when aligned right.
void updatePosition(const ScriptStringAnalysis& analysis, const Baseline& line, POINT reference, UINT align)
{
    if ((align & TA_CENTER) == TA_CENTER)
        return;
    double distance = (align & TA_RIGHT ? -analysis.size.cx : analysis.size.cx) * line.devicePerLogical;
    // Only the difference between the two points after the trip through device units is added, so
    // a string without width leaves the position exactly where it was.
    POINT points[2] = {reference, reference};
    LPtoDP(analysis.dc, points, 1);
    points[1] = POINT{static_cast<LONG>(std::lround(points[0].x + distance * line.alongX)),
                      static_cast<LONG>(std::lround(points[0].y + distance * line.alongY))};
    DPtoLP(analysis.dc, points, 2);
    MoveToEx(analysis.dc, reference.x + points[1].x - points[0].x, reference.y + points[1].y - points[0].y, nullptr);
}

// The visual spans of the characters [start, end), merged where they touch.
std::vector<std::pair<int32_t, int32_t>> spansOf(const ScriptStringAnalysis& analysis, int32_t start, int32_t end)
{
    std::vector<std::pair<int32_t, int32_t>> spans;
    // Characters without width, such as hidden hot-key marks, add no span.
    for (int32_t c = start; c < end; ++c)
        if (analysis.right[static_cast<size_t>(c)] > analysis.left[static_cast<size_t>(c)])
            spans.emplace_back(analysis.left[static_cast<size_t>(c)], analysis.right[static_cast<size_t>(c)]);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int32_t, int32_t>> merged;
    for (const auto& span : spans) {
        // In mixed-direction text one logical range can lie in several places: [0, 5), [5, 9) and
        // [12, 15) become [0, 9) and [12, 15).
        if (!merged.empty() && span.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, span.second);
        else
            merged.push_back(span);
    }
    return merged;
}

void fillBox(HDC dc, const RECT& box, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
}

// Narrows the clip region and does not undo it, so the caller brackets this with SaveDC and
// RestoreDC.
void restrictTo(HDC dc, const RECT& box, UINT options, const RECT* clip)
{
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    if ((options & ETO_CLIPPED) && clip)
        IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
}

} // namespace

bool drawString(const ScriptStringAnalysis& analysis, int32_t x, int32_t y, UINT options, const RECT* clip,
                int32_t selectionStart, int32_t selectionEnd, bool disabled)
{
    HDC dc = analysis.dc;
    options &= ETO_OPAQUE | ETO_CLIPPED;
    UINT align = GetTextAlign(dc);
    POINT reference{x, y};
    // With TA_UPDATECP the current position replaces x and y. The flag is taken off while drawing,
    // or each of the several draws would move the position.
    bool updatesPosition = (align & TA_UPDATECP) != 0;
    if (updatesPosition) {
        GetCurrentPositionEx(dc, &reference);
        SetTextAlign(dc, align & ~TA_UPDATECP);
    }
    Baseline line = baselineOf(analysis, reference, align);
    std::vector<Batch> batches = batchesOf(analysis);
    // SSA_HOTKEYONLY combines the bits of SSA_HOTKEY and SSA_HIDEHOTKEY, so it is compared whole.
    bool hotkeyOnly = (analysis.flags & SSA_HOTKEYONLY) == SSA_HOTKEYONLY;
    bool drawn = true;
    if (batches.empty() || hotkeyOnly) {
        // The background is still owed when no glyphs are drawn; a call with no characters fills
        // the rectangle.
        if ((options & ETO_OPAQUE) && clip)
            drawn = ExtTextOutW(dc, reference.x, reference.y, ETO_OPAQUE, clip, u"", 0, nullptr);
    } else {
        drawn = drawBatches(analysis, batches, line, reference.x, reference.y, options, clip);
    }

    // Bounds outside the string are pulled to its ends; an empty or reversed range then highlights
    // nothing.
    selectionStart = std::clamp(selectionStart, 0, analysis.outChars);
    selectionEnd = std::clamp(selectionEnd, 0, analysis.outChars);
    if (selectionStart < selectionEnd && !batches.empty() && !hotkeyOnly) {
        COLORREF oldText = GetTextColor(dc);
        // The whole string is redrawn for each span under a clip, so a glyph that crosses the
        // selection's edge changes colour exactly there.
        for (const auto& [left, right] : spansOf(analysis, selectionStart, selectionEnd)) {
            RECT box = boxOn(analysis, line, left, right, -analysis.ascentDevice,
                             analysis.heightDevice - analysis.ascentDevice);
            SaveDC(dc);
            restrictTo(dc, box, options, clip);
            fillBox(dc, box, highlightColor);
            SetTextColor(dc, disabled ? oldText : highlightTextColor);
            SetBkMode(dc, TRANSPARENT);
            // Without ETO_OPAQUE, as a background fill would paint over the highlight.
            drawn =
                drawBatches(analysis, batches, line, reference.x, reference.y, options & ~ETO_OPAQUE, clip) && drawn;
            RestoreDC(dc, -1);
        }
    }

    if (analysis.hotkey >= 0) {
        // One sixteenth of the height but at least one pixel: a height of 40 gives 3.
        double thickness = std::max(1.0, std::round(analysis.heightDevice / 16.0));
        size_t key = static_cast<size_t>(analysis.hotkey);
        RECT box = boxOn(analysis, line, analysis.left[key], analysis.right[key], 1.0, 1.0 + thickness);
        SaveDC(dc);
        restrictTo(dc, box, options, clip);
        fillBox(dc, box, GetTextColor(dc));
        RestoreDC(dc, -1);
    }
    if (updatesPosition) {
        SetTextAlign(dc, align);
        updatePosition(analysis, line, reference, align);
    }
    return drawn;
}

} // namespace usp
