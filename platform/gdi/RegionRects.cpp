/*
 * Keeps a pixel set as a sorted list of disjoint rectangles and does set arithmetic on it. Every
 * operation that can disturb the order goes through the same path: cut the plane into horizontal
 * bands, work out the covered column intervals of each band, append the bands from top to bottom
 * and flatten them into rectangles. Because appending joins equal neighbouring bands and intervals
 * are merged when they touch, equal pixel sets end up as equal lists, which the defaulted
 * comparison in the class relies on. Code that writes m_rects directly must keep that form.
 */
#include "platform/gdi/RegionRects.h"

#include "platform/gdi/Regions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gdi {

namespace {

using Interval = std::pair<LONG, LONG>;

// One horizontal strip, bottom exclusive, in which every row covers the same columns. The
// intervals are half-open, sorted from the left and neither overlap nor touch.
struct Band {
    LONG top;
    LONG bottom;
    std::vector<Interval> intervals;
};

// Appends a band, joining it to the previous one when they touch and cover
// the same columns.
void appendBand(std::vector<Band>& bands, LONG top, LONG bottom, std::vector<Interval>&& intervals)
{
    // Bands without columns are dropped here, so a gap in the region shows up as a previous bottom
    // that differs from the next top, and the join below cannot bridge it.
    if (intervals.empty() || top >= bottom)
        return;
    // Callers must append from top to bottom, since only the last band is compared. Rows 0 to 3
    // and 3 to 5, both covering [0, 9), become one band from 0 to 5.
    if (!bands.empty() && bands.back().bottom == top && bands.back().intervals == intervals) {
        bands.back().bottom = bottom;
        return;
    }
    bands.push_back({top, bottom, std::move(intervals)});
}

// Bands from the top and intervals from the left give the list order that equality and box()
// depend on.
std::vector<RECT> flatten(const std::vector<Band>& bands)
{
    std::vector<RECT> rects;
    for (const Band& band : bands)
        for (const Interval& interval : band.intervals)
            rects.push_back({interval.first, band.top, interval.second, band.bottom});
    return rects;
}

// Sorted, merged intervals of the rectangles that cover the band [top, bottom).
std::vector<Interval> intervalsCovering(const std::vector<RECT>& rects, LONG top, LONG bottom)
{
    std::vector<Interval> found;
    // A rectangle that covers only part of the band is ignored, so top and bottom must be
    // neighbouring values from edgesOf over a list containing these rectangles; then each one
    // covers the band fully or not at all.
    for (const RECT& rect : rects)
        if (rect.top <= top && rect.bottom >= bottom)
            found.emplace_back(rect.left, rect.right);
    std::sort(found.begin(), found.end());
    std::vector<Interval> merged;
    for (const Interval& interval : found) {
        // Sorting by left edge means only the last merged interval can meet the next one. The
        // comparison includes equality so that touching intervals join: [0, 5) and [5, 8) become
        // [0, 8).
        if (!merged.empty() && interval.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, interval.second);
        else
            merged.push_back(interval);
    }
    return merged;
}

// Distinct top and bottom edges of both lists in ascending order. Between two neighbouring values
// no rectangle starts or ends, so the covered columns are constant there.
std::vector<LONG> edgesOf(const std::vector<RECT>& first, const std::vector<RECT>& second)
{
    std::vector<LONG> edges;
    for (const auto* list : {&first, &second})
        for (const RECT& rect : *list) {
            edges.push_back(rect.top);
            edges.push_back(rect.bottom);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// Decides membership of a pixel from its membership in the two operands. An op outside the four
// cases keeps the first operand.
bool applies(int op, bool inFirst, bool inSecond)
{
    switch (op) {
    case RGN_AND:
        return inFirst && inSecond;
    case RGN_OR:
        return inFirst || inSecond;
    case RGN_XOR:
        return inFirst != inSecond;
    case RGN_DIFF:
        return inFirst && !inSecond;
    default:
        return inFirst;
    }
}

// Splits the columns at every interval end of both lists, so each piece lies wholly inside or
// outside either list and testing its left end decides it. For [0, 10) and [5, 15) the pieces
// start at 0, 5 and 10; RGN_XOR keeps [0, 5) and [10, 15), RGN_DIFF only [0, 5).
std::vector<Interval> combineIntervals(const std::vector<Interval>& first, const std::vector<Interval>& second, int op)
{
    std::vector<LONG> xs;
    for (const auto* list : {&first, &second})
        for (const Interval& interval : *list) {
            xs.push_back(interval.first);
            xs.push_back(interval.second);
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    auto inside = [](const std::vector<Interval>& list, LONG x) {
        for (const Interval& interval : list)
            if (interval.first <= x && x < interval.second)
                return true;
        return false;
    };
    std::vector<Interval> result;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!applies(op, inside(first, xs[i]), inside(second, xs[i])))
            continue;
        // Neighbouring kept pieces are glued together again; without this RGN_OR of the example
        // would give three intervals instead of [0, 15) and break the unique form.
        if (!result.empty() && result.back().second == xs[i])
            result.back().second = xs[i + 1];
        else
            result.emplace_back(xs[i], xs[i + 1]);
    }
    return result;
}

// Any rectangles (overlapping, unordered) to the banded form.
std::vector<RECT> normalize(const std::vector<RECT>& rects)
{
    // Rectangles without area are removed before the edges are collected. A reversed one is
    // dropped too, not reordered as the constructor does.
    std::vector<RECT> valid;
    for (const RECT& rect : rects)
        if (rect.left < rect.right && rect.top < rect.bottom)
            valid.push_back(rect);
    std::vector<LONG> edges = edgesOf(valid, {});
    std::vector<Band> bands;
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        appendBand(bands, edges[i], edges[i + 1], intervalsCovering(valid, edges[i], edges[i + 1]));
    return flatten(bands);
}

// Rounds halves upward, so 2.5 gives 3 and -2.5 gives -2. Results beyond the 32-bit range are
// clamped first, because converting an out-of-range double to an integer is undefined.
LONG roundEdge(double value)
{
    double rounded = std::floor(value + 0.5);
    if (rounded > 2147483647.0)
        return 2147483647;
    if (rounded < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<LONG>(rounded);
}

} // namespace

RegionRects::RegionRects(const RECT& rect)
{
    RECT ordered{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
                 std::max(rect.top, rect.bottom)};
    if (ordered.left < ordered.right && ordered.top < ordered.bottom)
        m_rects.push_back(ordered);
}

RegionRects RegionRects::fromSpans(std::vector<Span> spans)
{
    // Order by row, then by left edge, lets the loop below gather a row in one pass and merge each
    // span with the last interval only.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.left < b.left;
    });
    std::vector<Band> bands;
    size_t i = 0;
    while (i < spans.size()) {
        LONG y = spans[i].y;
        std::vector<Interval> row;
        for (; i < spans.size() && spans[i].y == y; ++i) {
            if (spans[i].left >= spans[i].right)
                continue;
            if (!row.empty() && spans[i].left <= row.back().second)
                row.back().second = std::max(row.back().second, spans[i].right);
            else
                row.emplace_back(spans[i].left, spans[i].right);
        }
        // Each row is a band one pixel high; equal consecutive rows fold together here. Spans [0,
        // 5) and [4, 9) in row 3 and [0, 9) in row 4 end as the single rectangle 0, 3, 9, 5. A row
        // holding only empty spans adds nothing.
        appendBand(bands, y, y + 1, std::move(row));
    }
    RegionRects region;
    region.m_rects = flatten(bands);
    return region;
}

RegionRects RegionRects::fromRects(const std::vector<RECT>& rects)
{
    RegionRects region;
    region.m_rects = normalize(rects);
    return region;
}

RegionRects RegionRects::combine(const RegionRects& first, const RegionRects& second, int op)
{
    if (op == RGN_COPY)
        return first;
    // Edges of both operands are needed, since either one can change its columns inside a band of
    // the other. The result is built apart from the inputs, so assigning it back to one of them is
    // fine.
    std::vector<LONG> edges = edgesOf(first.m_rects, second.m_rects);
    std::vector<Band> bands;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        LONG top = edges[i];
        LONG bottom = edges[i + 1];
        appendBand(bands, top, bottom,
                   combineIntervals(intervalsCovering(first.m_rects, top, bottom),
                                    intervalsCovering(second.m_rects, top, bottom), op));
    }
    RegionRects region;
    region.m_rects = flatten(bands);
    return region;
}

RECT RegionRects::box() const
{
    if (m_rects.empty())
        return {};
    // The first rectangle belongs to the topmost band, so its top is already the smallest and the
    // loop leaves it alone. An empty region gives an all-zero box.
    RECT box = m_rects.front();
    for (const RECT& rect : m_rects) {
        box.left = std::min(box.left, rect.left);
        box.right = std::max(box.right, rect.right);
        box.bottom = std::max(box.bottom, rect.bottom);
    }
    return box;
}

int RegionRects::complexity() const
{
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool RegionRects::contains(LONG x, LONG y) const
{
    for (const RECT& rect : m_rects)
        if (rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom)
            return true;
    return false;
}

bool RegionRects::intersects(const RECT& other) const
{
    RECT ordered{std::min(other.left, other.right), std::min(other.top, other.bottom),
                 std::max(other.left, other.right), std::max(other.top, other.bottom)};
    for (const RECT& rect : m_rects)
        if (rect.left < ordered.right && ordered.left < rect.right && rect.top < ordered.bottom &&
            ordered.top < rect.bottom)
            return true;
    return false;
}

// Moving every rectangle by the same amount keeps order and gaps, so no new banding is needed.
void RegionRects::offset(LONG dx, LONG dy)
{
    for (RECT& rect : m_rects) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    }
}

RegionRects RegionRects::transformed(double sx, double sy, double tx, double ty) const
{
    std::vector<RECT> rects;
    rects.reserve(m_rects.size());
    for (const RECT& rect : m_rects) {
        LONG x0 = roundEdge(rect.left * sx + tx);
        LONG x1 = roundEdge(rect.right * sx + tx);
        LONG y0 = roundEdge(rect.top * sy + ty);
        LONG y1 = roundEdge(rect.bottom * sy + ty);
        rects.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
    }
    RegionRects region;
    // Mirroring reverses the order and shrinking can collapse rectangles or make them touch, so
    // the banded form is rebuilt. At scale 0.5 the columns [1, 2) round to 1 and 1 and vanish.
    // Edges shared by two rectangles round to the same value, so scaling opens no gap between
    // them.
    region.m_rects = normalize(rects);
    return region;
}

} // namespace gdi
