#pragma once
// Where the cells of a cross-tab's grid record stand and how large they
// are, in twips from the grid's top left corner. A formatted grid gives
// them as a page shows it: its rows and columns, the heading labels (their
// objects' area inside the margins) and each summary's formatted object.
// The side parts of a grid too wide for its page make one table, each
// part's columns right after the previous part's. A row or column that no
// formatted part shows (every one without a formatted grid) follows the
// last one placed, as tall as its definition row or as wide as its
// definition column, with its headings where the definition puts them.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class DSGridGroup;
class DSValueGrid;
class PFFormattedGridCell;
class PFFormattedGridObject;
class RDGridObject;
class RDReportObject;

struct ExportGridBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const ExportGridBox&) const = default;
};

class ExportGridLayout {
public:
    // `columns` and `rows` are the value-grid indices the record shows, in
    // order; `formatted` is the grid's first part, or none.
    ExportGridLayout(const RDGridObject& object, DSValueGrid& grid, const std::vector<int32_t>& columns,
        const std::vector<int32_t>& rows, const PFFormattedGridObject* formatted);

    // The band of a value-grid row (top and height) or column (left and
    // width).
    std::pair<int32_t, int32_t> rowBand(int32_t row) const;
    std::pair<int32_t, int32_t> columnBand(int32_t column) const;
    // Summary `summary` of the crossing: its formatted object, else the
    // place its definition cell gives it inside the crossing's bands.
    ExportGridBox dataCell(int32_t row, int32_t column, int32_t summary) const;
    // The heading of a value-grid row or column: its label's object area,
    // else the band less the grouping's margins across and the definition
    // heading's extent along.
    ExportGridBox rowHeading(int32_t row) const;
    ExportGridBox columnHeading(int32_t column) const;
    // The heading of a value-grid row (column) the record does not show,
    // spanning the shown ones from `first` to `last`: from the first's band
    // to the end of the last's, less the grouping's margin at each end;
    // across, the definition heading's extent.
    ExportGridBox rowHeadingSpanning(int32_t row, int32_t first, int32_t last) const;
    ExportGridBox columnHeadingSpanning(int32_t column, int32_t first, int32_t last) const;

private:
    struct Placed {
        const PFFormattedGridCell* cell = nullptr;
        int32_t shift = 0;
    };
    void takeFormattedGrid(const PFFormattedGridObject& first);
    void placeRemaining(const std::vector<int32_t>& rows, const std::vector<int32_t>& columns);
    // The definition row (column) of a value-grid group: a cross-tab's
    // levels count 0 for the grand total, then 1 on, the column levels
    // following the row levels; an OLAP grid's count its groupings from 0
    // on each axis.
    int32_t axisLevelOf(const DSGridGroup& group, bool row) const;
    // The definition heading of a value-grid row or column (the grand
    // total's caption), and its grouping's margin across it.
    const RDReportObject* headingObjectOf(bool row, int32_t index) const;
    int32_t marginOf(bool row, int32_t index) const;

    const RDGridObject& m_object;
    DSValueGrid& m_grid;
    bool m_olap;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_rows;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_columns;
    std::map<int32_t, ExportGridBox> m_rowHeadings;
    std::map<int32_t, ExportGridBox> m_columnHeadings;
    std::map<std::pair<int32_t, int32_t>, Placed> m_cells;
};
