#pragma once
// OLAP grids on a formatted page: the formatted grid over the value grid
// the document's OLAP grid manager keeps for the grid, fetched window by
// window of rows, with the grid's section heading above the body or to its
// left. Each cell holds one value.
#include "formatting/grid/PFFormattedGridObject.h"

#include <cstdint>

class DSCellRange;
class DSOLAPGrid;
class FormulaDataSource;
class PFFormattedOlapSectHeadObject;
class RDOlapGridObject;

// Readies `grid`'s view for a printing (its viewpoint bound to its cube)
// before its value grid is asked for; the host installs it. A status.
using PFOlapGridPreparer = uint32_t (*)(RDOlapGridObject& grid, FormulaDataSource* context);
// Returns the previous preparer.
PFOlapGridPreparer SetFormattedOlapGridPreparer(PFOlapGridPreparer preparer);
// The installed preparer's answer for `grid`; 0 without one.
[[nodiscard]] uint32_t PrepareOlapGridForPrinting(RDOlapGridObject& grid, FormulaDataSource* context);

// What the dry run of a page's grid body found over the rows read so far.
struct PFOlapPartMeasure {
    // The value-grid row the page ends before; -1 when every row read fits.
    int32_t breakRow = -1;
    // The body's height as the page's format gives it.
    int32_t naturalHeight = 0;
};

class PFFormattedOLAPGridObject : public PFFormattedGridObject {
public:
    // Rows with no height give this smallest height: no rows are asked.
    static constexpr int32_t NoRowHeight = 0x7FFFFFFF;

    // Takes `heading` (none allowed).
    PFFormattedOLAPGridObject(RDOlapGridObject* grid, PFFormattedSection* section,
        PFFormattedOlapSectHeadObject* heading);
    // The heading goes first.
    ~PFFormattedOLAPGridObject() override;

    uint16_t isOlapGrid() const override { return 1; }
    // The heading, then the grid.
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage, uint16_t contentOnly) override;
    // The heading above or beside the grid body, or the grid alone.
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    // The heading's records, then the grid's.
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    void registerSharedInstances() override;
    [[nodiscard]] uint32_t createObjectState(PFFormattedGridObjectState*& state, uint16_t row, uint16_t column,
        uint16_t rowWindow, uint16_t columnWindow) override;
    // 4 on a heading label (its index as the row), 3 on the heading
    // itself, else the grid's answer.
    uint16_t hitTest(int32_t px, int32_t py, int32_t& row, int32_t& column,
        PFFormattedReportObjectBase*& object) const override;
    [[nodiscard]] uint32_t fetchValueGrid(FormulaDataSource* context, DSValueGrid*& grid) override;
    POINT getContentOffset() const override;
    PFFormattedGridCell* createCell(RDGridCell* definition) override;
    PFFormattedGridObject* createPart() const override;
    uint16_t isOtherDimension(const DSGridGroup& a, const DSGridGroup& b) const override;
    uint16_t canSpanTotalLabels() const override { return 1; }
    void addHeadingExtent(POINT& point, SIZE& size) const override;

    // The heading's records; 0 without a heading.
    [[nodiscard]] uint32_t storeSectionHeading(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset);
    PFFormattedReportObjectBase* findHeadingObject(const RDReportObject* object) const;
    // The grid's entities, then the heading rows'; whether any matched.
    uint16_t collectFindEntitiesWithHeading(PFFormattedGridEntityList& list, const CString& text, int32_t a,
        int32_t b);
    // The heading follows the object the section names as this grid's
    // left neighbour.
    void alignToLeftNeighbour(const PFFormattedReportObjectBase* object);

    // The window of rows a page of `bottomLimit` can show: from the rows
    // the value grid has, as many as the smallest row height allows.
    [[nodiscard]] uint32_t computeOlapRange(int32_t bottomLimit, FormulaDataSource* context,
        PFPageStartInfo* thisPage, DSCellRange& range);
    // A dry run of the body over the rows the value grid holds: where the
    // page ends and how tall the body is, the range's last row set to the
    // last row shown; the first column shown from `firstColumn` decides.
    // No cells are made and no rows are asked; 31568 when not even the
    // first row fits at the top of the page.
    [[nodiscard]] uint32_t measureOlapPart(int32_t bottomLimit, PFPageStartInfo* thisPage,
        FormulaDataSource* context, uint16_t firstColumn, DSCellRange& range, uint16_t topOfPage,
        PFOlapPartMeasure& measure);
    // The value grid without a range, and with one its rows of the range
    // read and their cells fetched; none in a document that keeps no OLAP
    // grids.
    [[nodiscard]] uint32_t fetchOlapGrid(const DSCellRange* range, DSOLAPGrid*& grid);
    // 1 above, 2 beside; 0 without a heading part.
    int32_t headingPlacement() const;
    RDOlapGridObject* getOlapGridObject() const { return olapGridObject; }

    PFFormattedOlapSectHeadObject* sectionHeading;

private:
    [[nodiscard]] uint32_t formatHeadingAbove(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
        PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders);
    [[nodiscard]] uint32_t formatHeadingBeside(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
        PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders);
    // A new formatted heading, told that this grid owns it.
    [[nodiscard]] uint32_t makeHeading();
    // A new heading formatted from `startRow`, its size kept as the grid's
    // heading width and height.
    [[nodiscard]] uint32_t formatNewHeading(int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t startRow);
    [[nodiscard]] uint32_t addHeadingState(PFPageStartInfo* nextPage, uint16_t gridDone, uint16_t headingDone,
        uint16_t headingRow, uint16_t headingRowStarted);
    const PFFormattedGridObjectState* ownState(PFPageStartInfo* thisPage) const;
    void positionAtDesign(PFPageStartInfo* thisPage);

    RDOlapGridObject* olapGridObject;
    // The preparer ran for this object.
    bool prepared = false;
    // The host's preparer run once for this object.
    [[nodiscard]] uint32_t prepareView(FormulaDataSource* context);
    // Whether the rows already read take this page past its end, so that
    // it asks for none.
    [[nodiscard]] uint32_t pageEndsInRowsRead(FormulaDataSource* context, const DSCellRange& window, bool& ends);

    // The page being formatted: its bottom limit, start record and whether
    // it starts at the page's top.
    int32_t pageBottom = 0;
    PFPageStartInfo* lastPageStart = nullptr;
    uint16_t pageTopOfPage = 0;
};
