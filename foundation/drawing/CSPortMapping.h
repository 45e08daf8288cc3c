#pragma once
// The drawing port's coordinate model: twips (1/1440 inch) scaled to the
// device context's own units with an origin, and the quarter-turn rotation
// of objects whose text runs up or down the page.
#include "platform/base/WinTypes.h"

// A plain value: device = twips * num / den (+ offset for positions). Every
// scaling is MulDiv, so halves round away from zero.
struct CSPortMapping {
    // Positions and sizes of this value are unbounded and pass through the
    // scalings unchanged; the conversions back to twips do not know it.
    static constexpr int32_t Unbounded = 0x7FFFFFFF;

    int32_t xNum = 0;
    int32_t xDen = 0;
    int32_t yNum = 0;
    int32_t yDen = 0;
    int32_t originX = 0; // twips
    int32_t originY = 0;
    int32_t offsetX = 0; // the origin in device units, kept in step by setOrigin
    int32_t offsetY = 0;

    // Sets the scale and recomputes the offsets of the current origin.
    void setScale(int32_t xNumerator, int32_t xDenominator, int32_t yNumerator, int32_t yDenominator);
    // Nothing happens when the origin is the stored one.
    void setOrigin(POINT origin);

    int32_t toDeviceX(int32_t x) const;
    int32_t toDeviceY(int32_t y) const;
    int32_t scaleX(int32_t x) const;
    int32_t scaleY(int32_t y) const;
    int32_t toLogicalX(int32_t x) const;
    int32_t toLogicalY(int32_t y) const;
    int32_t unscaleX(int32_t x) const;
    int32_t unscaleY(int32_t y) const;

    // Twips widths to device widths. The cumulative form scales running sums
    // from start, so the device widths add up to the scaled distance and
    // rounding never drifts along a line.
    void scaleWidthsX(const int32_t* source, int32_t* target, uint32_t count, bool cumulative, int32_t start) const;
    void scaleWidthsY(const int32_t* source, int32_t* target, uint32_t count, bool cumulative, int32_t start) const;
    // Device widths back to twips, each on its own.
    void unscaleWidthsX(const int32_t* source, int32_t* target, uint32_t count) const;
    void unscaleWidthsY(const int32_t* source, int32_t* target, uint32_t count) const;
};

// A plain value. Only the angles 90 and 270 rotate; any other angle leaves
// points and rectangles as they are.
struct CSPortRotation {
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    int32_t frameX = 0;
    int32_t frameY = 0;
    uint16_t angle = 0; // degrees

    // The rotation of an object occupying the page rectangle: angle 90
    // pivots on (left, bottom), angle 270 on (right, top); frame (0, 0).
    static CSPortRotation forObject(const RECT& page, uint16_t angle);

    bool isRotation() const { return angle == 90 || angle == 270; }
    POINT rotate(POINT point) const;
    POINT unrotate(POINT point) const;
    // Corner by corner, so that the result is normalised again.
    RECT rotateRect(const RECT& rect) const;
    RECT unrotateRect(const RECT& rect) const;
};
