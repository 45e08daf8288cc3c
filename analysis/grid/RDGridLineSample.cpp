// The miniature grid of the grid-line dialog: a row-label area two columns
// wide, a column-label area two rows high and four by four cells, the last
// column and row being the grand totals; each grid line has one segment,
// or three for the lines repeated between rows or columns.
#include "analysis/grid/RDGridObjectFormattingOptions.h"

#include "foundation/drawing/CSPort.h"
#include "platform/mfc/gdi/CGdiObject.h"

#include <algorithm>

namespace {

// An entry does not say which way its line lies: isHorizontalLine decides whether `at` is a y and
// the run a range of x, or the reverse. Coordinates count from the corner of the miniature, before
// the shift is added.
struct Segment {
    int32_t line;
    int32_t variant;
    // The fixed coordinate, then the run from `from` to `to`.
    int32_t at;
    int32_t from;
    int32_t to;
    // The lines whose thickness moves the start and extends the end.
    int32_t start;
    int32_t end;
};

// Zero cannot mark an absent neighbour, because 0 is itself a line number.
constexpr int32_t kNone = -1;

constexpr Segment kSegments[] = {
    {0, 0, 750, 1000, 2500, 9, kNone},
    {1, 0, 2500, 0, 1500, 4, kNone},
    {1, 1, 1500, 750, 1500, 0, kNone},
    {1, 2, 2000, 750, 1500, 0, kNone},
    {2, 0, 1000, 0, 1500, 4, kNone},
    {3, 0, 3000, 0, 1500, 4, kNone},
    {4, 0, 0, 1000, 3000, kNone, 3},
    {5, 0, 1500, 1000, 3000, 2, 3},
    {6, 0, 4500, 0, 1000, 7, kNone},
    {6, 1, 2500, 500, 1000, 7, kNone},
    {6, 2, 3500, 500, 1000, 7, kNone},
    {7, 0, 500, 1500, 4500, 10, 6},
    {8, 0, 0, 1500, 5500, 10, kNone},
    {9, 0, 1000, 1500, 5500, kNone, 11},
    {10, 0, 1500, 0, 1000, kNone, kNone},
    {11, 0, 5500, 0, 1000, kNone, kNone},
    {12, 0, 2500, 1000, 3000, 9, kNone},
    {12, 1, 3500, 1000, 3000, 9, kNone},
    {12, 2, 4500, 1000, 3000, 9, kNone},
    {13, 0, 1500, 1500, 5500, 5, kNone},
    {13, 1, 2000, 1500, 5500, 5, kNone},
    {13, 2, 2500, 1500, 5500, 5, kNone},
    {14, 0, 3000, 1500, 5500, kNone, kNone},
    {15, 0, 5500, 1000, 3000, kNone, 14},
};

// The miniature stands this far right and down inside the sample.
constexpr int32_t kShiftX = 600;
constexpr int32_t kShiftY = 300;
constexpr COLORREF kHiddenColour = 0xE6E6E6;
constexpr int32_t kTolerancePixels = 5;
// Must stay in step with the line numbers of kSegments, 0 to 15: it bounds both the hit test and
// the selected line.
constexpr int32_t kSampleLines = 16;

// Null is the normal answer for variants 1 and 2 of a line that has a single segment.
const Segment* findSegment(int32_t line, int32_t variant)
{
    for (const Segment& segment : kSegments)
        if (segment.line == line && segment.variant == variant)
            return &segment;
    return nullptr;
}

// One device pixel in twips, across and down; at least 1.
int32_t pixelX(const CSPort& port)
{
    // drawSample divides by this value, so a scale that turns one pixel into 0 must not get
    // through.
    return std::max(port.unscaleX(1), 1);
}

int32_t pixelY(const CSPort& port)
{
    return std::max(port.unscaleY(1), 1);
}

} // namespace

// Painting and hit testing both take their rectangles from here, so a click lands where the line
// was drawn. An unknown pair of line and variant returns false and leaves rect as it was.
bool RDGridObjectFormattingOptions::sampleSegmentRect(const CSPort& port, const RECT& sample, int32_t line,
    int32_t variant, RECT& rect) const
{
    const Segment* segment = findSegment(line, variant);
    if (!segment)
        return false;
    const bool horizontal = isHorizontalLine(line);
    // Thickness across the segment: a horizontal line is thick downwards.
    auto thickness = [&](int32_t n, bool down) {
        // A line thinner than a device pixel counts as one pixel, so that its neighbours make room
        // for what is really painted.
        return std::max(getWidth(n), down ? pixelY(port) : pixelX(port));
    };
    const int32_t originX = sample.left + kShiftX;
    const int32_t originY = sample.top + kShiftY;
    if (horizontal) {
        rect.left = originX + segment->from;
        rect.right = originX + segment->to;
        rect.top = originY + segment->at;
        rect.bottom = rect.top + thickness(line, true);
        // The neighbour crosses this line, so its thickness is measured along the run: with the
        // pixel width here, with the pixel height in the vertical branch.
        if (segment->start != kNone)
            rect.left += thickness(segment->start, false);
        if (segment->end != kNone)
            rect.right += thickness(segment->end, false);
    } else {
        rect.top = originY + segment->from;
        rect.bottom = originY + segment->to;
        rect.left = originX + segment->at;
        rect.right = rect.left + thickness(line, false);
        if (segment->start != kNone)
            rect.top += thickness(segment->start, true);
        if (segment->end != kNone)
            rect.bottom += thickness(segment->end, true);
    }
    // A thick neighbour at the start can push that edge past the end of the run, so the far edges
    // are kept at least one pixel beyond the near ones.
    rect.right = std::max<LONG>(rect.right, rect.left + pixelX(port));
    rect.bottom = std::max<LONG>(rect.bottom, rect.top + pixelY(port));
    return true;
}

void RDGridObjectFormattingOptions::drawSample(CSPort& port, const RECT& sample, int32_t selectedLine,
    const std::array<bool, 4>& grandTotalOnly) const
{
    // Uses just one edge of the rectangle: the top for a horizontal line, the left for a vertical
    // one.
    auto edgeLine = [&](const RECT& rect, bool horizontal, int penStyle, COLORREF colour) {
        CPen pen(penStyle, 1, colour);
        CGdiObject* old = port.selectObject(&pen);
        if (horizontal) {
            port.moveTo(rect.left, rect.top);
            port.lineTo(rect.right, rect.top);
        } else {
            port.moveTo(rect.left, rect.top);
            port.lineTo(rect.left, rect.bottom);
        }
        // The old object goes back before the pen is destroyed at the end of the lambda, since a
        // GDI object must not be deleted while it is selected.
        port.selectObject(old);
    };
    auto drawSegment = [&](int32_t line, int32_t variant, bool highlight, bool forced) {
        RECT rect{};
        if (!sampleSegmentRect(port, sample, line, variant, rect))
            return;
        const bool horizontal = isHorizontalLine(line);
        const RDLineInGridObjectInfo& info = m_lines[line];
        // `forced` makes a line that is not shown appear in its own style and colour instead of
        // the pale dotted placeholder.
        if (!info.shown && !forced) {
            edgeLine(rect, horizontal, PS_DOT, kHiddenColour);
        } else if (info.style == 1) {
            // The thickness is cut down to whole pixels.
            if (horizontal) {
                const int32_t pixel = pixelY(port);
                // With 15 twips to a pixel, a thickness of 50 gives 50 / 15 = 3 pixels, so 45
                // twips; the lower limit of 1 keeps a thin line visible.
                rect.bottom = rect.top + std::max<LONG>((rect.bottom - rect.top) / pixel, 1) * pixel;
            } else {
                const int32_t pixel = pixelX(port);
                rect.right = rect.left + std::max<LONG>((rect.right - rect.left) / pixel, 1) * pixel;
            }
            CBrush brush(static_cast<COLORREF>(info.colour & 0xFFFFFF));
            port.fillRect(rect, &brush);
        } else {
            // Styles other than 1 ignore the thickness and are drawn with a pen one unit wide
            // along the near edge.
            const int penStyle = info.style == 3 ? PS_DASH : info.style == 4 ? PS_DOT : PS_SOLID;
            edgeLine(rect, horizontal, penStyle, static_cast<COLORREF>(info.colour & 0xFFFFFF));
        }
        if (highlight) {
            // The tracker frame: a dotted border just outside the segment.
            const int32_t px = pixelX(port);
            const int32_t py = pixelY(port);
            const RECT frame{rect.left - 2 * px, rect.top - 2 * py, rect.right + 2 * px, rect.bottom + 2 * py};
            edgeLine(frame, true, PS_DOT, 0);
            edgeLine(frame, false, PS_DOT, 0);
            // edgeLine reads the top or left edge, so the bottom and right sides are passed as
            // flat rectangles lying on that side.
            edgeLine(RECT{frame.left, frame.bottom, frame.right, frame.bottom}, true, PS_DOT, 0);
            edgeLine(RECT{frame.right, frame.top, frame.right, frame.bottom}, false, PS_DOT, 0);
        }
    };
    // Later segments paint over earlier ones where they cross, so the order of these calls
    // matters. Flags 0 to 3 of grandTotalOnly force the segments 12/2, 6/0, 13/2 and 1/0, in that
    // order.
    drawSegment(13, 0, false, false);
    drawSegment(13, 1, false, false);
    drawSegment(13, 2, false, grandTotalOnly[18 - 16]);
    drawSegment(12, 0, false, false);
    drawSegment(12, 1, false, false);
    drawSegment(12, 2, false, grandTotalOnly[16 - 16]);
    drawSegment(0, 0, false, false);
    drawSegment(1, 0, false, grandTotalOnly[19 - 16]);
    drawSegment(1, 1, false, false);
    drawSegment(1, 2, false, false);
    for (int32_t line : {2, 3, 4, 5})
        drawSegment(line, 0, false, false);
    drawSegment(6, 0, false, grandTotalOnly[17 - 16]);
    drawSegment(6, 1, false, false);
    drawSegment(6, 2, false, false);
    for (int32_t line : {7, 8, 10, 11, 9, 14, 15})
        drawSegment(line, 0, false, false);
    // The selected line is drawn again last so that nothing covers its frame. A selection of -1,
    // which hitTestSample returns for a miss, draws no frame, and variants without an entry are
    // skipped inside drawSegment.
    if (selectedLine >= 0 && selectedLine < kSampleLines)
        for (int32_t variant = 0; variant < 3; ++variant)
            drawSegment(selectedLine, variant, true, false);
}

int32_t RDGridObjectFormattingOptions::hitTestSample(const CSPort& port, const RECT& sample, POINT point) const
{
    const int32_t toleranceX = kTolerancePixels * pixelX(port);
    const int32_t toleranceY = kTolerancePixels * pixelY(port);
    for (int32_t line = 0; line < kSampleLines; ++line) {
        for (int32_t variant = 0; variant < 3; ++variant) {
            RECT rect{};
            if (!sampleSegmentRect(port, sample, line, variant, rect))
                continue;
            bool hit = false;
            // A filled line wider than the tolerance is hit inside its rectangle; others are hit
            // within five pixels either side of their near edge. At 15 twips to a pixel the
            // tolerance is 75, so a filled line of width 80 uses the rectangle and one of 75 the
            // band.
            if (getStyle(line) == 1 && getWidth(line) > toleranceX)
                hit = point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
            else if (isHorizontalLine(line))
                hit = point.x >= rect.left && point.x <= rect.right && point.y >= rect.top - toleranceY
                    && point.y <= rect.top + toleranceY;
            else
                hit = point.y >= rect.top && point.y <= rect.bottom && point.x >= rect.left - toleranceX
                    && point.x <= rect.left + toleranceX;
            // Where bands overlap, the lowest line number wins, because the search stops at the
            // first hit.
            if (hit)
                return line;
        }
    }
    return -1;
}
