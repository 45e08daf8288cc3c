#pragma once
// The pixel set of a region as disjoint rectangles in y-x bands: bands sorted
// from the top, rectangles within a band sorted from the left, touching
// rectangles of a band merged and equal neighbouring bands joined. Two sets
// of the same pixels therefore hold the same rectangles.
#include "platform/base/WinTypes.h"

#include <vector>

namespace gdi {

class RegionRects {
public:
    RegionRects() = default;
    // Empty when the rectangle has no area; a reversed rectangle is ordered.
    explicit RegionRects(const RECT& rect);
    // From horizontal spans of single rows (top, left, right): any order,
    // overlaps allowed.
    struct Span {
        LONG y;
        LONG left;
        LONG right;
    };
    static RegionRects fromSpans(std::vector<Span> spans);
    // From any rectangles: overlapping, unordered, empty ones ignored.
    static RegionRects fromRects(const std::vector<RECT>& rects);

    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; RGN_COPY gives first.
    static RegionRects combine(const RegionRects& first, const RegionRects& second, int op);

    const std::vector<RECT>& rects() const { return m_rects; }
    bool empty() const { return m_rects.empty(); }
    RECT box() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;
    bool contains(LONG x, LONG y) const;
    bool intersects(const RECT& rect) const;
    void offset(LONG dx, LONG dy);
    // Each rectangle's corners through x' = x * sx + tx, y' = y * sy + ty,
    // rounded to the nearest pixel edge (mirroring scales allowed).
    RegionRects transformed(double sx, double sy, double tx, double ty) const;

    bool operator==(const RegionRects&) const = default;

private:
    std::vector<RECT> m_rects;
};

} // namespace gdi
