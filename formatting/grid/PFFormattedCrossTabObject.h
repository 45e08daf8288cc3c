#pragma once
// Cross-tabs on a formatted page: the formatted grid over the cross-tab's
// computed value grid, which the data engine hands over through an
// installed finder. A cross-tab suppresses empty rows and columns and the
// subtotals of the groupings that ask for it.
#include "formatting/grid/PFFormattedGridObject.h"

class DSDataContext;
class DSValueGrid;
class FormulaDataSource;
class RDCrossTabObject;

// The computed value grid of `crossTab` for the printing the context is
// at; `record` is the data context over the record being formatted (none
// when the formatting walks no data source). None when there is no grid.
// The finder keeps the grid alive for as long as the formatted pages are
// formatted.
using PFCrossTabGridFinder = DSValueGrid* (*)(RDCrossTabObject& crossTab, FormulaDataSource* context,
    DSDataContext* record);
// Returns the previous finder.
PFCrossTabGridFinder SetFormattedCrossTabGridFinder(PFCrossTabGridFinder finder);

class PFFormattedCrossTabObject : public PFFormattedGridObject {
public:
    PFFormattedCrossTabObject(RDCrossTabObject* crossTab, PFFormattedSection* section);
    // Deletes the summary labels, last to first.
    ~PFFormattedCrossTabObject() override;

    uint16_t isCrossTab() const override { return 1; }
    // Nothing before the value grid is known.
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage, uint16_t contentOnly) override;
    // The summary labels and the grand-total separators, then the grid's
    // drawing.
    [[nodiscard]] uint32_t drawGrid(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t collect, uint16_t throughImage) override;
    [[nodiscard]] uint32_t fetchValueGrid(FormulaDataSource* context, DSValueGrid*& grid) override;
    PFFormattedGridCell* createCell(RDGridCell* definition) override;
    // A cross-tab row or column as the definition group is a row or a
    // column; none for another group.
    PFFormattedGridGroup* createGroup(RDGridGroup* definition, uint16_t valueIndex, bool row) override;
    PFFormattedGridObject* createPart() const override;
    // With empty rows (columns) suppressed: every cell of it shows nothing.
    uint16_t isRowEmpty(uint16_t row) override;
    uint16_t isColumnEmpty(uint16_t column) override;
    // A grouping whose condition suppresses its subtotal, the innermost
    // excepted.
    uint16_t isRowSubtotalSuppressed(uint16_t level) const override;
    uint16_t isColumnSubtotalSuppressed(uint16_t level) const override;

    // ---- summary labels (PFFormattedGridSummaryLabels.cpp) ----
    // The group labels, then a label per summary caption of each row
    // (column), between the group labels and the cells.
    [[nodiscard]] uint32_t layoutRowLabels(FormulaDataSource* context, CSPort* port) override;
    [[nodiscard]] uint32_t layoutColumnLabels(FormulaDataSource* context, CSPort* port) override;
    // A summary label around the formatted caption `object`, appended to
    // `extraLabels`: 14594 without memory, 29785 when the caption cannot be
    // formatted.
    [[nodiscard]] uint32_t addSummaryLabel(RDReportObject* object, FormulaDataSource* context, CSPort* port,
        DSGridGroup* group, PFFormattedGridObjectLabel*& label);
    // A summary caption first answers 1 with the definition row (column)
    // that carries it.
    uint16_t hitTest(int32_t px, int32_t py, int32_t& row, int32_t& column,
        PFFormattedReportObjectBase*& object) const override;
    PFFormattedReportObjectBase* findFormattedObject(const RDReportObject* object,
        uint16_t& occurrence) const override;
    PFFormattedGridObjectLabel* labelAt(int32_t px, int32_t py) const override;
    void collectFormattedObjects(const RDReportObject* object, CSObArray& found) const override;
    void attachChildObjects() override;
    // The summary labels of removed rows go with them.
    void trimToRows() override;

    void registerSharedInstances() override;
    [[nodiscard]] uint32_t storeExtraLabels(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    int32_t extraLabelCount() const override;
    PFFormattedGridEntity* extraLabelAt(int32_t index) const override;

    PFFormattedGridObjectLabelList extraLabels;

protected:
    void clearPart() override;

private:
    // The data context over the record the formatting context stands on.
    DSDataContext* recordDataContext() const;
    void drawGrandTotalSeparators(PFFormattedGridDrawing& drawing);
    [[nodiscard]] uint32_t layoutRowSummaryLabels(FormulaDataSource* context, CSPort* port);
    [[nodiscard]] uint32_t layoutColumnSummaryLabels(FormulaDataSource* context, CSPort* port);

    RDCrossTabObject* crossTabObject;
};
