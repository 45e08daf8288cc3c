#pragma once
// The line and box items of a 4.x report as plain values, and where their
// two points go once their sections and y are known.
#include "platform/base/WinTypes.h"

#include <cstdint>

class TLVDescriptor;

namespace convert4x {

namespace Tag {
constexpr uint16_t LineObject = 0x1028;
constexpr uint16_t BoxObject = 0x1029;
} // namespace Tag

// A point as the item names it: an old section number, a line of that
// section, x, and an offset within the line (32767: the line's foot).
struct Convert4xDrawingPoint {
    uint16_t oldSection = 0;
    uint16_t line = 0;
    int32_t x = 0;
    int32_t offset = 0;
};

// The offset that names the foot of a line.
constexpr int32_t LineFootOffset = 32767;

struct Convert4xDrawing {
    bool box = false;
    bool suppressed = false;
    bool dropShadow = false;
    uint16_t style = 0;
    int32_t width = 0;
    uint32_t colour = 0;
    // 0xFFFFFFFF: no fill.
    uint32_t fillColour = 0;
    bool closeAtPageBreak = false;
    Convert4xDrawingPoint start;
    Convert4xDrawingPoint end;
};

// A line item (exactly 28 bytes) or a box item (60 bytes, or 58 in older
// files), each followed by one more item, read and dropped; else 14563.
[[nodiscard]] uint32_t Read4xDrawing(TLVDescriptor& items, bool box, Convert4xDrawing& drawing);

// The points once placed: a line lying in one section at one y is
// horizontal (both y lifted by half its width, not above 0), any other
// vertical (both x moved left by half its width, not left of 0); a box's
// start moves up and left, its end down and right by half its width, its
// end y at least the width.
void alignDrawing(const Convert4xDrawing& drawing, bool oneSection, POINT& start, POINT& end);

} // namespace convert4x
