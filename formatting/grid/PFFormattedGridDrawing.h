#pragma once
// One drawing of a formatted grid part, in draw mode onto a port or in
// collect mode into the part's line list. It holds what every step needs:
// the origin (the part's place plus the draw offset), the clip, the cell
// area's edges and the twenty line records, and draws or records one line
// band at a time.
//
// Bands are filled through the port, which maps each edge on its own: two
// bands that share an edge in twips share it in device units too, so
// adjacent bands and fills meet without gap or overlap.
#include "formatting/grid/PFFormattedGridLists.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/gdi/CGdiObject.h"

#include <array>
#include <cstdint>
#include <memory>

class CSPort;
class PFFormattedGridGroup;
class PFFormattedGridObject;
class PFFormattedGridObjectLabel;
class RDLineInGridObjectInfo;

class PFFormattedGridDrawing {
public:
    // Grown on every side, so objects that overhang their cell are drawn.
    static constexpr int32_t ClipAllowance = 360;
    // "There are not enough free System Resources to perform this
    // operation.": a brush could not be made; the band is skipped.
    static constexpr uint32_t BrushFailed = 14595;

    // `clip` null: the port's clip box.
    PFFormattedGridDrawing(PFFormattedGridObject& grid, CSPort& port, const RECT* clip, int32_t dx, int32_t dy,
        bool collect);

    bool isCollecting() const { return collect; }
    // w(k): the width the grid answers for the kind (0 when not shown).
    int32_t width(int32_t kind) const;
    // The kind's own line record; null past the twenty.
    const RDLineInGridObjectInfo* record(int32_t kind) const;
    // The style's grid-lines flag is set and the kind's record is shown.
    bool isShown(int32_t kind) const;
    // Whether a rectangle relative to the origin meets the clip; always in
    // collect mode.
    bool meetsClip(const RECT& rect) const;

    // The band (x1, y1) to (x2, y2) relative to the origin: recorded, or
    // filled in the kind's colour, or, when `bandWidth` is 0, a hairline
    // from its start to its end in the kind's style and colour.
    void line(int32_t kind, int32_t bandWidth, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void line(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        line(kind, width(kind), x1, y1, x2, y2);
    }
    // A solid fill relative to the origin; nothing for no colour.
    void fill(const RECT& rect, uint32_t colour);

    // A row's or column's background in its definition group's colour.
    void drawGroup(const PFFormattedGridGroup& group, bool isLast);
    // The label's background and objects (draw mode), then its own lines
    // when `showGrid` is set.
    uint32_t drawLabel(PFFormattedGridObjectLabel& label, bool showGrid, uint16_t throughImage);
    // The row-label, column-label and cell borders, in drawing order.
    void drawBorders();

    // The first failure of the drawing (a brush that could not be made).
    uint32_t status() const { return firstFailure; }

    PFFormattedGridObject& grid;
    CSPort& port;
    // The band the caller asked for, handed on to the objects.
    const RECT* band;
    RECT clip{};
    POINT origin{};
    POINT off{};
    int32_t cellLeft = 0;
    int32_t cellTop = 0;
    int32_t cellRight = 0;
    int32_t cellBottom = 0;

private:
    void drawLabelLines(const PFFormattedGridObjectLabel& label);
    // With indented row labels and more than one row dimension, the kind-0
    // separators between the dimensions' label columns.
    void drawDimensionSeparators();

    // The hairline pen of each kind, made on its first line; none without
    // memory.
    CPen* hairlinePen(int32_t kind, const RDLineInGridObjectInfo& info);

    std::array<std::unique_ptr<CPen>, GridLine::KindCount> pens;
    bool collect;
    bool gridLines;
    uint32_t firstFailure = 0;
};
