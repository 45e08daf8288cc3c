#pragma once
// Cross-tabs on a formatted page: the formatted grid over the cross-tab's
// computed value grid, which the data engine hands over through an
// installed finder. A cross-tab suppresses empty rows and columns and the
// subtotals of the groupings that ask for it.
#include "formatting/grid/PFFormattedGridObject.h"

class DSValueGrid;
class FormulaDataSource;
class RDCrossTabObject;

// The computed value grid of `crossTab` for the printing the context is
// at; none when there is none. The finder keeps the grid alive for as long
// as the formatted pages are formatted.
using PFCrossTabGridFinder = DSValueGrid* (*)(RDCrossTabObject& crossTab, FormulaDataSource* context);
// Returns the previous finder.
PFCrossTabGridFinder SetFormattedCrossTabGridFinder(PFCrossTabGridFinder finder);

class PFFormattedCrossTabObject : public PFFormattedGridObject {
public:
    PFFormattedCrossTabObject(RDCrossTabObject* crossTab, PFFormattedSection* section);

    uint16_t isCrossTab() const override { return 1; }
    [[nodiscard]] uint32_t fetchValueGrid(FormulaDataSource* context, DSValueGrid*& grid) override;
    PFFormattedGridCell* createCell(RDGridCell* definition) override;
    PFFormattedGridObject* createPart() const override;
    // With empty rows (columns) suppressed: every cell of it shows nothing.
    uint16_t isRowEmpty(uint16_t row) override;
    uint16_t isColumnEmpty(uint16_t column) override;
    // A grouping whose condition suppresses its subtotal, the innermost
    // excepted.
    uint16_t isRowSubtotalSuppressed(uint16_t level) const override;
    uint16_t isColumnSubtotalSuppressed(uint16_t level) const override;

private:
    RDCrossTabObject* crossTabObject;
};
