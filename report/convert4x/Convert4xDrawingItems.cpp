/*
 * Decodes a 4.x line or box from fixed byte offsets and later shifts its two placed points by half
 * the line width. Read4xDrawing checks the length first and brings both box lengths to one layout,
 * so one set of offsets serves them. Its points still name old sections and lines; the caller
 * places them before alignDrawing, which takes only the kind and width from the drawing.
 */
#include "report/convert4x/Convert4xDrawingItems.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/convert4x/Convert4xItems.h"

#include <algorithm>

namespace convert4x {

namespace {

constexpr size_t LineLength = 28;
constexpr size_t BoxLength = 60;
constexpr size_t OlderBoxLength = 58;
constexpr uint32_t NoFill = 0xFFFFFFFF;

// A point takes eight bytes, so a line's second point at 20 ends at 28 and a box's at 52 ends at
// 60, the item lengths.
Convert4xDrawingPoint pointAt(const Bytes& bytes, size_t offset)
{
    return {wordAt(bytes, offset), wordAt(bytes, offset + 2), signedWordAt(bytes, offset + 4),
        signedWordAt(bytes, offset + 6)};
}

} // namespace

uint32_t Read4xDrawing(TLVDescriptor& items, bool box, Convert4xDrawing& drawing)
{
    Bytes value;
    if (const uint32_t status = readItemOf(items, box ? Tag::BoxObject : Tag::LineObject, value))
        return status;
    if (box ? value.size() != BoxLength && value.size() != OlderBoxLength : value.size() != LineLength)
        return ReportError(Status::InvalidTlvRecord);
    // Two zero bytes at 42 make 58 bytes into 60 and move the points from 42 and 50 to 44 and 52,
    // where the code below reads them.
    if (box && value.size() == OlderBoxLength) {
        // The older box lacks the close-at-page-break word.
        value.insert(value.begin() + 42, {0, 0});
    }
    drawing = Convert4xDrawing {};
    drawing.box = box;
    drawing.suppressed = wordAt(value, 0) != 0;
    drawing.style = wordAt(value, 4);
    drawing.width = signedWordAt(value, 6);
    drawing.colour = dwordAt(value, 8);
    if (box) {
        drawing.dropShadow = wordAt(value, 2) != 0;
        drawing.fillColour = wordAt(value, 36) ? dwordAt(value, 38) : NoFill;
        drawing.closeAtPageBreak = wordAt(value, 42) != 0;
        drawing.start = pointAt(value, 44);
        drawing.end = pointAt(value, 52);
    } else {
        drawing.start = pointAt(value, 12);
        drawing.end = pointAt(value, 20);
    }
    // The following item has to be consumed so that the next read starts at the next object; if it
    // cannot be read, the whole call fails although `drawing` is already filled.
    uint16_t tag = 0;
    Bytes dropped;
    return readAnyItem(items, tag, dropped);
}

void alignDrawing(const Convert4xDrawing& drawing, bool oneSection, POINT& start, POINT& end)
{
    // Integer division: width 5 gives 2. A box from (1, 10) to (50, 0) then becomes (0, 8) to (52,
    // 5), its end y raised to the width.
    const int32_t half = drawing.width / 2;
    if (drawing.box) {
        start.x = std::max(start.x - half, 0);
        start.y = std::max(start.y - half, 0);
        end.x += half;
        end.y = std::max(end.y + half, drawing.width);
        return;
    }
    if (oneSection && start.y == end.y) {
        start.y = end.y = std::max(start.y - half, 0);
        return;
    }
    // The end's own x is dropped, so a slanted line comes out exactly vertical at the start's x.
    start.x = end.x = std::max(start.x - half, 0);
}

} // namespace convert4x
