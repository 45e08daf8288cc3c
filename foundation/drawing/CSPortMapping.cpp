/*
 * Converts coordinates between twips and device units, and turns points and rectangles by a
 * quarter turn about a pivot. The scale has to be set before anything is converted, since the
 * default denominators are zero and MulDiv answers -1 for those. Positions are scaled and then
 * shifted by a cached device offset, while sizes and widths are only scaled. Rotation uses its own
 * pivot and frame and shares no state with the scaling.
 */
#include "foundation/drawing/CSPortMapping.h"

namespace {

// Unbounded has to be caught before MulDiv, which would shrink it to an ordinary size or return -1
// on overflow.
int32_t scaleOne(int32_t value, int32_t num, int32_t den)
{
    return value == CSPortMapping::Unbounded ? value : MulDiv(value, num, den);
}

void scaleWidths(const int32_t* source, int32_t* target, uint32_t count, bool cumulative, int32_t start, int32_t num,
                 int32_t den)
{
    if (!cumulative) {
        for (uint32_t i = 0; i < count; ++i)
            target[i] = MulDiv(source[i], num, den);
        return;
    }
    // The running sum is kept in 64 bits so a long line of wide characters
    // cannot wrap before MulDiv reports that it does not fit.
    int64_t running = start;
    // Each width is the difference of two rounded positions, so the first one has to be the
    // rounded start. With start 0 and scale 1/2, widths 5, 5, 5 reach 3, 5, 8 and give 3, 2, 3;
    // scaled singly they would give 3, 3, 3, one unit too long.
    int32_t previous = MulDiv(start, num, den);
    for (uint32_t i = 0; i < count; ++i) {
        running += source[i];
        int32_t current = MulDiv(static_cast<int32_t>(running), num, den);
        target[i] = current - previous;
        previous = current;
    }
}

void unscaleWidths(const int32_t* source, int32_t* target, uint32_t count, int32_t num, int32_t den)
{
    for (uint32_t i = 0; i < count; ++i)
        target[i] = MulDiv(source[i], den, num);
}

} // namespace

void CSPortMapping::setScale(int32_t xNumerator, int32_t xDenominator, int32_t yNumerator, int32_t yDenominator)
{
    xNum = xNumerator;
    xDen = xDenominator;
    yNum = yNumerator;
    yDen = yDenominator;
    // The offsets are products of the scale, so they follow the four assignments above.
    offsetX = scaleX(originX);
    offsetY = scaleY(originY);
}

void CSPortMapping::setOrigin(POINT origin)
{
    if (origin.x == originX && origin.y == originY)
        return;
    originX = origin.x;
    originY = origin.y;
    offsetX = scaleX(originX);
    offsetY = scaleY(originY);
}

int32_t CSPortMapping::toDeviceX(int32_t x) const
{
    // The test also keeps the offset off Unbounded, where a positive one would overflow.
    return x == Unbounded ? x : MulDiv(x, xNum, xDen) + offsetX;
}

int32_t CSPortMapping::toDeviceY(int32_t y) const
{
    return y == Unbounded ? y : MulDiv(y, yNum, yDen) + offsetY;
}

int32_t CSPortMapping::scaleX(int32_t x) const { return scaleOne(x, xNum, xDen); }
int32_t CSPortMapping::scaleY(int32_t y) const { return scaleOne(y, yNum, yDen); }
// The offset is in device units and so comes off before the division by the scale. Rounding means
// a round trip may not return the exact twips.
int32_t CSPortMapping::toLogicalX(int32_t x) const { return MulDiv(x - offsetX, xDen, xNum); }
int32_t CSPortMapping::toLogicalY(int32_t y) const { return MulDiv(y - offsetY, yDen, yNum); }
int32_t CSPortMapping::unscaleX(int32_t x) const { return MulDiv(x, xDen, xNum); }
int32_t CSPortMapping::unscaleY(int32_t y) const { return MulDiv(y, yDen, yNum); }

void CSPortMapping::scaleWidthsX(const int32_t* source, int32_t* target, uint32_t count, bool cumulative,
                                 int32_t start) const
{
    scaleWidths(source, target, count, cumulative, start, xNum, xDen);
}

void CSPortMapping::scaleWidthsY(const int32_t* source, int32_t* target, uint32_t count, bool cumulative,
                                 int32_t start) const
{
    scaleWidths(source, target, count, cumulative, start, yNum, yDen);
}

void CSPortMapping::unscaleWidthsX(const int32_t* source, int32_t* target, uint32_t count) const
{
    unscaleWidths(source, target, count, xNum, xDen);
}

void CSPortMapping::unscaleWidthsY(const int32_t* source, int32_t* target, uint32_t count) const
{
    unscaleWidths(source, target, count, yNum, yDen);
}

CSPortRotation CSPortRotation::forObject(const RECT& page, uint16_t angle)
{
    // For other angles the pivot stays at zero, which does no harm because rotate and unrotate
    // then ignore it.
    CSPortRotation rotation;
    rotation.angle = angle;
    if (angle == 90) {
        rotation.pivotX = page.left;
        rotation.pivotY = page.bottom;
    } else if (angle == 270) {
        rotation.pivotX = page.right;
        rotation.pivotY = page.top;
    }
    return rotation;
}

POINT CSPortRotation::rotate(POINT point) const
{
    // Moving right in the frame becomes moving up the page. With pivot (100, 500) and frame (0,
    // 0), the point (30, 10) lands on (110, 470).
    if (angle == 90)
        return {pivotX + (point.y - frameY), pivotY - (point.x - frameX)};
    if (angle == 270)
        return {pivotX - (point.y - frameY), pivotY + (point.x - frameX)};
    return point;
}

POINT CSPortRotation::unrotate(POINT point) const
{
    if (angle == 90)
        return {frameX + (pivotY - point.y), frameY + (point.x - pivotX)};
    if (angle == 270)
        return {frameX + (point.y - pivotY), frameY + (pivotX - point.x)};
    return point;
}

RECT CSPortRotation::rotateRect(const RECT& rect) const
{
    POINT topLeft;
    POINT bottomRight;
    if (angle == 90) {
        // At 90 degrees the right top corner ends up as the top-left. With pivot (100, 500) and
        // frame (0, 0), {0, 0, 200, 50} becomes {100, 300, 150, 500}, so width and height trade
        // places.
        topLeft = rotate({rect.right, rect.top});
        bottomRight = rotate({rect.left, rect.bottom});
    } else if (angle == 270) {
        topLeft = rotate({rect.left, rect.bottom});
        bottomRight = rotate({rect.right, rect.top});
    } else {
        return rect;
    }
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

RECT CSPortRotation::unrotateRect(const RECT& rect) const
{
    POINT topLeft;
    POINT bottomRight;
    // The inverse turns the other way, so the corners that become the
    // top-left and bottom-right are the other pair.
    if (angle == 90) {
        topLeft = unrotate({rect.left, rect.bottom});
        bottomRight = unrotate({rect.right, rect.top});
    } else if (angle == 270) {
        topLeft = unrotate({rect.right, rect.top});
        bottomRight = unrotate({rect.left, rect.bottom});
    } else {
        return rect;
    }
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}
