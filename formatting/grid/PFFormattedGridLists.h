#pragma once
// The vocabulary every part of a formatted grid shares: the grid line
// kinds whose widths the grid report object answers (0 when the line is not
// shown), the recorded line segments, and the typed lists of cells, rows,
// columns, labels, lines and entities. The lists never delete their
// elements; the grid part that owns them does.
#include "foundation/containers/CSObArray.h"

#include <cstdint>

class CSRecordArchive;
class PFFormattedGridCell;
class PFFormattedGridColumn;
class PFFormattedGridEntity;
class PFFormattedGridLine;
class PFFormattedGridObjectLabel;
class PFFormattedGridRow;

namespace GridLine {
constexpr int32_t RowLabelsVertical = 0;
constexpr int32_t RowLabelsHorizontal = 1;
constexpr int32_t RowLabelsTopBorder = 2;
constexpr int32_t RowLabelsBottomBorder = 3;
constexpr int32_t RowLabelsLeftBorder = 4;
constexpr int32_t RowLabelsRightBorder = 5;
constexpr int32_t ColumnLabelsVertical = 6;
constexpr int32_t ColumnLabelsHorizontal = 7;
constexpr int32_t ColumnLabelsTopBorder = 8;
constexpr int32_t ColumnLabelsBottomBorder = 9;
constexpr int32_t ColumnLabelsLeftBorder = 10;
constexpr int32_t ColumnLabelsRightBorder = 11;
constexpr int32_t CellsVertical = 12;
constexpr int32_t CellsHorizontal = 13;
constexpr int32_t CellsBottomBorder = 14;
constexpr int32_t CellsRightBorder = 15;
// 16 and 17 go with 12 and 6, 18 and 19 with 13 and 1 (the grand totals').
constexpr int32_t KindCount = 20;
} // namespace GridLine

// A recorded grid-line segment in twips; it takes the width of its kind.
class PFFormattedGridLine : public CSObject {
public:
    static constexpr uint16_t RecordTag = 88;

    PFFormattedGridLine(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t lineKind)
        : x1(fromX), y1(fromY), x2(toX), y2(toY), kind(lineKind)
    {
    }
    // Record 88: the corners and the index of the line's type.
    [[nodiscard]] uint32_t writeLineRecord(CSRecordArchive& archive, uint32_t lineType) const;

    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
    int32_t kind;
};

template <typename Element> class PFFormattedGridList : public CSObjectArray {
public:
    Element* at(int32_t index) const { return static_cast<Element*>(getAt(index)); }
    Element* last() const { return getSize() > 0 ? at(getSize() - 1) : nullptr; }
    // Deletes every element and empties the list.
    void deleteElements()
    {
        for (int32_t i = 0; i < getSize(); ++i)
            delete at(i);
        setSize(0);
    }
};

class PFFormattedGridCellList : public PFFormattedGridList<PFFormattedGridCell> {};
class PFFormattedGridRowList : public PFFormattedGridList<PFFormattedGridRow> {};
class PFFormattedGridColumnList : public PFFormattedGridList<PFFormattedGridColumn> {};
class PFFormattedGridObjectLabelList : public PFFormattedGridList<PFFormattedGridObjectLabel> {};
class PFFormattedGridLineList : public PFFormattedGridList<PFFormattedGridLine> {};
class PFFormattedGridEntityList : public PFFormattedGridList<PFFormattedGridEntity> {};
