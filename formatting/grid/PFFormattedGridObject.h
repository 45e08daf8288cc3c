#pragma once
// The page image of a cross-tab or OLAP grid for one page: the row and
// column labels, the cells with their formatted summary values, the rows
// and columns that group the cells and the recorded grid-line segments,
// all in twips relative to the grid object. A grid wider than the page's
// content width is a chain of horizontal parts (`continuation`, back
// through `previousPart`); a grid taller than the space left resumes on
// the next page from the PFFormattedGridObjectState it leaves there.
//
// The first part owns the chain: each part owns its continuation until
// the section formatter takes it (nextPiece) to stand on the page, whose
// section then frees it with the page. A part that dies unlinks itself
// from its neighbours.
#include "formatting/grid/PFFormattedGridLists.h"
#include "formatting/grid/PFFormattedGridObjectState.h"
#include "formatting/pages/PFFormattedReportObject.h"
#include "foundation/containers/CSDWordArray.h"

#include <cstdint>
#include <memory>

class DSDataValue;
class DSGridCell;
class DSGridGroup;
class DSValueGrid;
class PFFormattedGridDrawing;
class PFFormattedGridGroup;
class PFFormattedGridObjectLabel;
class PFFormattingContext;
class RDGridCell;
class RDGridGroup;
class RDGridObject;
class RDGroupOptions;

class PFFormattedGridObject : public PFFormattedReportObjectBase {
public:
    // "Error formatting Cross-Tab Object.", OLAP grids too.
    static constexpr uint32_t GridFormattingFailed = 31568;
    // A cell or label object could not be formatted.
    static constexpr uint32_t GridObjectFormatFailed = 29785;
    // Continuation parts start this far right of their page's left edge.
    static constexpr int32_t PartGap = 60;
    // The size of a visible grid with nothing to show.
    static constexpr int32_t EmptyGridWidth = 1500;
    static constexpr int32_t EmptyGridHeight = 400;
    // Added to a side whose border line is not shown.
    static constexpr int32_t MissingBorderAllowance = 20;
    // The part's records in an encapsulated page: 52 opens, 53 closes.
    static constexpr uint16_t GridRecord = 52;
    static constexpr uint16_t GridEndRecord = 53;
    static constexpr uint16_t PageRecordVersion = 0x550;

    PFFormattedGridObject(RDGridObject* object, PFFormattedSection* section);
    // Deletes rows, columns, cells, labels and lines, and the continuation
    // it still owns.
    ~PFFormattedGridObject() override;

    // ---- the base operations ----
    [[nodiscard]] uint32_t draw(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t throughImage, uint16_t contentOnly) override;
    // formatPart with first column 0 and part number 1, then the size.
    [[nodiscard]] uint32_t format(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t passOn,
        void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders) override;
    // Keeps the rows that fit above `limit.y` and records where the next
    // page resumes.
    [[nodiscard]] uint32_t fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort* measuringPort) override;
    bool isGridObject() const override { return true; }
    // Record 52, the rows' and columns' records, the labels' records with
    // their objects, the cells' objects, the lines' records and 53
    // (PFFormattedGridRecords.cpp).
    [[nodiscard]] uint32_t writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset) override;
    void registerPageInstances() override;
    // The next match of `text` among the labels and cells (and the
    // continuation's), forward or backward; a new text starts over.
    bool findText(const CString& text, uint32_t& found, uint16_t forward, int32_t a, int32_t b) override;
    bool canBePlaceholder() const override;
    bool checkFitWhenPlaceholder() const override { return false; }
    // Hands the continuation over to the caller, who then owns it.
    PFFormattedReportObjectBase* nextPiece() override { return ownedContinuation.release(); }

    // ---- the grid's own operations ----
    virtual uint16_t isCrossTab() const { return 0; }
    virtual uint16_t isOlapGrid() const { return 0; }
    // Backgrounds, cells, cell lines, labels and borders onto the port, or
    // with `collect` 1 only the line segments, appended to `lines`
    // (PFFormattedGridDrawing.cpp).
    [[nodiscard]] virtual uint32_t drawGrid(CSPort& port, const RECT* band, int32_t xOrigin, int32_t yOrigin,
        uint16_t collect, uint16_t throughImage);
    // `lines` emptied, then filled with the segments the part draws at the
    // offset.
    void drawToScratchPort(int32_t dx, int32_t dy);
    [[nodiscard]] virtual uint32_t formatPart(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
        PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t allowPlaceholders,
        uint16_t firstColumn, uint16_t partNumber);
    [[nodiscard]] virtual uint32_t createObjectState(PFFormattedGridObjectState*& state, uint16_t row,
        uint16_t column, uint16_t rowWindow, uint16_t columnWindow);
    // 0 outside, 1 on a label object (with its definition row or column
    // index), 2 on a cell object; past this part, the continuation's answer.
    virtual uint16_t hitTest(int32_t px, int32_t py, int32_t& row, int32_t& column,
        PFFormattedReportObjectBase*& object) const;
    // The occurrence-th formatted object of `object`, labels before cells;
    // `occurrence` steps past it.
    virtual PFFormattedReportObjectBase* findFormattedObject(const RDReportObject* object, uint16_t& occurrence) const;
    virtual PFFormattedGridObjectLabel* labelAt(int32_t px, int32_t py) const;
    // The label objects of `object`; only when there are none, its cell
    // objects.
    virtual void collectFormattedObjects(const RDReportObject* object, CSObArray& found) const;
    // Finds and keeps the value grid this part shows; none when the data
    // has no grid (an empty grid).
    [[nodiscard]] virtual uint32_t fetchValueGrid(FormulaDataSource* context, DSValueGrid*& grid) = 0;
    DSValueGrid* getValueGrid() const { return valueGrid; }
    virtual uint16_t isCrossTabModel() const;
    PFFormattedGridObject* getContinuation() const { return continuation; }
    virtual POINT getContentOffset() const { return POINT{0, 0}; }
    int32_t getNaturalWidth() const { return naturalWidth; }
    virtual uint16_t isRowEmpty(uint16_t) { return 0; }
    virtual uint16_t isColumnEmpty(uint16_t) { return 0; }
    virtual uint16_t isColumnSubtotalSuppressed(uint16_t) const { return 0; }
    virtual uint16_t isRowSubtotalSuppressed(uint16_t) const { return 0; }
    [[nodiscard]] virtual uint32_t layoutRowLabels(FormulaDataSource* context, CSPort* port);
    [[nodiscard]] virtual uint32_t layoutRowLabelsBackward(FormulaDataSource* context, CSPort* port);
    [[nodiscard]] virtual uint32_t layoutRowLabelsIndented(FormulaDataSource* context, CSPort* port);
    [[nodiscard]] virtual uint32_t layoutRowLabelsForward(FormulaDataSource* context, CSPort* port);
    [[nodiscard]] virtual uint32_t layoutColumnLabels(FormulaDataSource* context, CSPort* port);
    [[nodiscard]] virtual uint32_t layoutColumnLabelsBackward(FormulaDataSource* context, CSPort* port);
    [[nodiscard]] virtual uint32_t layoutColumnLabelsForward(FormulaDataSource* context, CSPort* port);
    // Tells every label and cell object its grid and puts it at its place
    // in the grid.
    virtual void attachChildObjects();
    // The group's own value.
    virtual DSDataValue* getGroupValue(const RDReportObject* object, DSGridGroup& group) const;
    virtual PFFormattedGridCell* createCell(RDGridCell* definition) = 0;
    virtual uint16_t isOtherDimension(const DSGridGroup&, const DSGridGroup&) const { return 0; }
    virtual uint16_t canSpanTotalLabels() const { return 0; }
    virtual PFFormattedGridGroup* createGroup(RDGridGroup* definition, uint16_t valueIndex, bool row);
    // A new part of the same kind for the same report object and section.
    virtual PFFormattedGridObject* createPart() const = 0;

    // ---- page records and find (PFFormattedGridRecords.cpp) ----
    // The cells' and labels' objects' formats and fonts; with the grid
    // lines on, the shown line types.
    virtual void registerSharedInstances();
    // The summary labels' records; none but the cross-tab's.
    [[nodiscard]] virtual uint32_t storeExtraLabels(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset);
    // An OLAP grid's section heading widens the written rectangle.
    virtual void addHeadingExtent(POINT&, SIZE&) const {}
    // Whether a table column is the first level of a row dimension: each
    // grouping of a cross-tab is a dimension of its own.
    virtual bool isFirstLevelOfRowDimension(uint16_t) const { return true; }
    // Starts a find: the entities that hold matches, in reading order.
    uint16_t findTextForward(const CString& text, uint32_t& found, int32_t a, int32_t b);
    uint16_t collectFindEntities(PFFormattedGridEntityList& list, const CString& text, int32_t a, int32_t b);
    virtual int32_t extraLabelCount() const { return 0; }
    virtual PFFormattedGridEntity* extraLabelAt(int32_t) const { return nullptr; }
    PFFormattedReportObjectBase* getFindCurrentObject() const { return findCurrentObject; }

    // ---- cells and labels ----
    [[nodiscard]] uint32_t placeCell(uint16_t rowIndex, uint16_t columnIndex, PFFormattedGridCell* cell,
        DSGridCell* values, uint16_t valueRow, uint16_t valueColumn);
    uint16_t addLine(PFFormattedGridLine* line);
    [[nodiscard]] uint32_t addValueLabel(RDReportObject* object, FormulaDataSource* context, CSPort* port,
        DSGridGroup* group, PFFormattedGridObjectLabel*& label);
    [[nodiscard]] uint32_t addTextLabel(RDReportObject* object, FormulaDataSource* context, CSPort* port,
        DSGridGroup* group, PFFormattedGridObjectLabel*& label);
    // A label around the formatted `object` that no list holds yet; a
    // summary label (`extraLabel`) has no margins.
    [[nodiscard]] uint32_t makeTextLabel(RDReportObject* object, FormulaDataSource* context, CSPort* port,
        DSGridGroup* group, bool extraLabel, PFFormattedGridObjectLabel*& label);
    [[nodiscard]] uint32_t addEmptyLabel(int32_t innerWidth, int32_t innerHeight, DSGridGroup* group,
        PFFormattedGridObjectLabel*& label);
    // Formats `object` for a cell or label as the grid's children are:
    // inside its design rectangle, without start records.
    [[nodiscard]] static uint32_t formatChild(PFFormattedReportObjectBase& object, uint16_t& discard,
        FormulaDataSource* context, CSPort* port);
    // Removes the row at `index` with its cells.
    void removeRowsFrom(int32_t index);
    // After rows were removed: the part ends below its last row, whose
    // labels end there too.
    virtual void trimToRows();

    // ---- what the parts read of the grid report object ----
    RDGridObject* getGridReportObject() const { return gridObject; }
    int32_t lineWidth(int32_t kind) const;
    // The definition row (column) of an axis level, none past the last.
    RDGridGroup* definitionRow(int32_t level) const;
    RDGridGroup* definitionColumn(int32_t level) const;
    // The level of a value-grid group along its own axis (column levels
    // follow the row levels in the value grid).
    uint16_t axisLevel(const DSGridGroup& group) const;
    // Label columns (rows for columns) before the group's level whose
    // labels show.
    int32_t ownLabelColumn(const DSGridGroup& group) const;
    int32_t labelColumnAdjustment() const { return isCrossTab() ? 1 : 0; }
    // Whether the definition group shows a total label at `level` of an
    // axis of `levels` levels.
    static bool showsTotalLabel(const RDGridGroup* group, int32_t level, int32_t levels);
    // The grouping options of a cross-tab value group's level; none for
    // the grand total or another kind.
    const RDGroupOptions* groupOptionsOf(const DSGridGroup& group) const;
    bool alternateRowOrder() const;
    bool alternateColumnOrder() const;
    bool indentedRowLabels() const;
    void setFormattingContext(PFFormattingContext* context) { formattingContext = context; }
    PFFormattingContext* getFormattingContext() const { return formattingContext; }

    PFFormattedGridCellList cells;
    PFFormattedGridRowList rows;
    PFFormattedGridColumnList columns;
    uint16_t rowCount;
    uint16_t columnCount;
    PFFormattedGridObjectLabelList labels;
    DSValueGrid* valueGrid = nullptr;
    PFFormattedGridObject* continuation = nullptr;
    PFFormattedGridObject* previousPart = nullptr;
    uint16_t showRowLabels = 1;
    CSDWordArray rowLabelExtents;
    int32_t naturalWidth = 0;
    int32_t naturalHeight = 0;
    int32_t headingWidth = 0;
    int32_t headingHeight = 0;
    uint16_t offsetByHeading = 1;
    uint16_t rowLabelsHaveFields = 0;
    uint16_t columnLabelsHaveFields = 0;
    uint16_t cellsHaveFields = 0;
    RDGridObject* gridObject;
    PFFormattedGridLineList lines;
    // The value-grid index of the first row this part shows.
    uint16_t firstShownRow = 0;
    // The find state between the viewer's calls.
    int32_t findEntityIndex = 0;
    int32_t findNextEntityIndex = 0;
    PFFormattedGridEntityList findEntities;
    int32_t findObjectIndex = -1;
    PFFormattedReportObjectBase* findCurrentObject = nullptr;
    CString searchText;

protected:
    // The report's page width without its left and right margins, the
    // width of one horizontal part.
    virtual int32_t pageContentWidth() const;
    // Deletes cells, rows, columns and labels and computes the three
    // have-fields flags again.
    virtual void clearPart();
    // A part formatted again drops the continuation parts of its last
    // format, also those it already handed to the section, which deletes
    // them.
    void withdrawPlacedParts();
    // Whether the value-grid row (column) is suppressed, judged once per
    // part and kept in the value-grid group.
    bool isRowSuppressed(uint16_t row);
    bool isColumnSuppressed(uint16_t column);
    // Whether a value-grid cell shows nothing.
    bool isCellEmpty(DSGridCell* values);

    // The grid's own steps of drawGrid, after what a kind draws first.
    [[nodiscard]] uint32_t drawGridWith(PFFormattedGridDrawing& drawing, uint16_t throughImage);

private:
    void repaintGrandTotals(PFFormattedGridDrawing& drawing);
    [[nodiscard]] uint32_t writeGridRecord(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset);
    [[nodiscard]] uint32_t writeLineRecords(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset);
    [[nodiscard]] uint32_t formatEmptyGrid(PFPageStartInfo* thisPage, FormulaDataSource* context);
    void formatAtDesignSize(PFPageStartInfo* thisPage);
    void positionPart(uint16_t partNumber, PFPageStartInfo* thisPage, int32_t pageWidth);
    void arrangeRowsAndColumns();
    [[nodiscard]] uint32_t saveResumePoint(PFPageStartInfo* nextPage, uint16_t row, uint16_t column);
    [[nodiscard]] uint32_t makeContinuation(uint16_t& discard, int32_t rightEdge, int32_t bottomLimit,
        PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort,
        uint32_t passOn, void* processingContext, uint16_t topOfPage, uint16_t firstColumn, uint16_t partNumber,
        int32_t spaceLeft);
    [[nodiscard]] uint32_t appendLabel(PFFormattedGridObjectLabel* made, PFFormattedGridObjectLabel*& label);

    PFFormattingContext* formattingContext = nullptr;
    std::unique_ptr<PFFormattedGridObject> ownedContinuation;
};
