#pragma once
// What a cross-tab grid asks of the totaller that fills it: how many rows
// and columns its groups make, their headers, the cells, and for each row
// grouping how its rows are sorted and cut; for each summary how it turns
// into a percentage.
#include "foundation/containers/CSDWordPairArray.h"

#include <cstdint>

class DSCrossTabGrid;
class RDFieldDefinition;

struct DSCrossTabRowSorting {
    // Pairs (direction, summary number); direction 1 is descending.
    CSDWordPairArray pairs;
    // 0: no top N.
    uint16_t topN = 0;
    // Non-zero drops the rows beyond the top; zero makes them one others row.
    uint16_t discardOthers = 0;
    uint16_t includeTies = 0;
    // Used when topN is 0; 0 is none.
    double topPercentage = 0.0;
};

struct DSCrossTabSummaryPercentage {
    static constexpr int32_t DownColumns = 1;
    static constexpr int32_t AlongRows = 2;
    // DownColumns, AlongRows, anything else none.
    int32_t kind = 0;
    // The level whose total counts as 100 percent.
    uint16_t baseLevel = 0;
};

class DSCrossTabGridSource {
public:
    virtual ~DSCrossTabGridSource() = default;

    // The rows (columns) the groups make, with the grand total.
    virtual uint32_t countGridRows() const = 0;
    virtual uint32_t countGridColumns() const = 0;
    // setColumnAt (setRowAt) for every group, the grand total left to the
    // grid.
    [[nodiscard]] virtual uint32_t createColumnHeaders(DSCrossTabGrid& grid) = 0;
    [[nodiscard]] virtual uint32_t createRowHeaders(DSCrossTabGrid& grid) = 0;
    // addCell for every cell, rows in ascending index.
    [[nodiscard]] virtual uint32_t fillCells(DSCrossTabGrid& grid) = 0;

    virtual int32_t getRowGroupingCount() const = 0;
    // Grouping 1 to getRowGroupingCount; none is neither sorted nor cut.
    virtual const DSCrossTabRowSorting* getRowSorting(int32_t grouping) const = 0;
    // The summary a sort pair's number names; none.
    virtual const RDFieldDefinition* getSortSummaryField(uint32_t number) const = 0;
    // Of summary `index` of the grid's summary infos.
    virtual DSCrossTabSummaryPercentage getSummaryPercentage(uint16_t index) const = 0;
};
