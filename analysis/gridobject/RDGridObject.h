#pragma once
// The report object that places a grid in a section: the common base of
// the cross-tab object and the OLAP grid object. It holds one grid
// definition (by a counted use) and is the container of every heading,
// total label and summary object of the grid: it forwards the report-object
// operations that concern them, lays the grid out, finds what lies under a
// point and resizes the objects the designer drags.
//
// Record 184 (two-byte length) holds record 158, the style's display
// options, the heading band sizes, the layout origin, the grid number and
// the counts of columns, rows and cells; the last four fields (totals
// placement, row-label indentation) are read only while the record has
// bytes. Its attached parts are the grid lines (records 323 to 325), then
// the columns (204), rows (205) and cells (214).
#include "analysis/grid/RDGridObjectDefinition.h"
#include "analysis/grid/RDGridOwner.h"
#include "analysis/grid/RDGridStyle.h"
#include "fields/objects/RDFieldObjectInCrossTab.h"
#include "report/objects/RDReportObject.h"

#include <cstdint>

class CSDoc;
class UpdateAllHighlightingItems;

// What hitTest answers.
enum class GridHit : int32_t {
    Outside = -1,
    RowLowerEdge = 0,
    ColumnRightEdge = 1,
    BothEdges = 2,
    RowBand = 3,
    ColumnBand = 4,
    Cell = 5,
    RowObject = 6,
    ColumnObject = 7,
    SummaryObject = 8,
};

class RDGridObject : public RDReportObject, public RDGridOwner, public RDFieldObjectGridHost {
    DECLARE_SERIAL(RDGridObject)
public:
    static constexpr uint16_t GridRecordTag = 184;
    static constexpr uint16_t DescriptionRecordTag = 38;
    static constexpr uint16_t DescriptionVersion = 0x550;
    static constexpr int32_t DefaultRowLabelIndent = 720;
    // Contained objects are never made this small, nor resize requests
    // under the next size taken.
    static constexpr int32_t SmallestObjectExtent = 60;
    static constexpr int32_t SmallestRequestExtent = 61;
    // Document hints of relayoutAndNotify.
    static constexpr int32_t SectionHeightChangedHint = 1000;
    static constexpr int32_t ObjectBoundsChangedHint = 1003;

    RDGridObject() = default;
    explicit RDGridObject(RDSection* section);
    // The report-object part of `other`, the layout fields 0 and `definition`.
    RDGridObject(const RDGridObject& other, RDGridObjectDefinition* definition);
    ~RDGridObject() override;
    RDGridObject& operator=(const RDGridObject&) = delete;

    // ---- the definition ----
    // Drops the use of the current definition and takes one of the new one
    // (none allowed), which reaches the object as its owner.
    void setDefinition(RDGridObjectDefinition* definition);
    RDGridObjectDefinition* getDefinition() const { return m_definition; }
    RDGridStyle* getStyle() const { return m_definition ? m_definition->getStyle() : nullptr; }
    int32_t getRowCount() const { return m_definition ? m_definition->getRowGroupingCount() : 0; }
    int32_t getColumnCount() const { return m_definition ? m_definition->getColumnGroupingCount() : 0; }
    RDGridRow* getRow(int32_t i) const { return m_definition->getRowGrouping(i); }
    RDGridColumn* getColumn(int32_t i) const { return m_definition->getColumnGrouping(i); }
    RDGridCell* getCell(int32_t r, int32_t c) const { return m_definition ? m_definition->getCell(r, c) : nullptr; }

    // ---- kinds ----
    bool isGridObject() const override { return true; }
    uint16_t getRecordTag() const override { return GridRecordTag; }
    int32_t getGridIdentifier() const override { return m_gridNumber; }
    void setGridIdentifier(uint8_t number) override { m_gridNumber = number; }
    uint8_t getGridNumber8() const { return m_gridNumber; }
    // The kinds' operations; the grid object of no kind has neither.
    virtual bool hasTotalLine(const RDGridGroup& group, int32_t index) const;

    // ---- style options ----
    int32_t getGridLineWidth(int32_t line) const override;
    bool isGridLineSet(int32_t line) const;
    int32_t getRowLabelColumnCount(bool withSummaryLabels) const;
    int32_t getColumnLabelRowCount(bool withSummaryLabels) const;
    // Entry 3r + c of the style's cell formats, r and c the classes (0, 1,
    // 2 and beyond) of the cell's row and column; none when missing.
    const ObjectInGridFmtOptions* getCellFormatFor(const RDGridCell* cell) const;
    // The style's show-grid flag, and its switch, which isOptionEntrySet
    // asks first: turning the switch off hides every grid line while each
    // line keeps its own setting. False and no change without a style.
    bool getShowGrid() const;
    void setShowGrid(bool show);
    void setShowGridSwitch(bool on);
    // Whether the cell of the last row and column is missing or has the
    // vertical margin 100.
    bool getShowCellMargins() const;
    // Both margins of every cell of a counted row and column become 100 or
    // 0; stops at the first pair without a cell.
    void setShowCellMargins(bool show);
    // The grid's number among the grids of its kind, chosen again (from its
    // own number when `keepNumber`, so that it keeps it while it is free):
    // false (a status for the caller) when all 256 numbers are taken.
    bool registerWithReport(RDReportDefinition* report, bool keepNumber);
    bool registerWithReport() { return registerWithReport(RDReportObject::getReportDefinition(), false); }
    // Leaves the grid list of the report it joined (the kinds call it while
    // they are still of their kind).
    void leaveReportList();

    // Removes definition row (column) `i` with its cells and their objects,
    // lays the grid out again and renumbers; 14596 for an index that names
    // no row (column).
    [[nodiscard]] uint32_t deleteRow(int32_t i);
    [[nodiscard]] uint32_t deleteColumn(int32_t i);

    // ---- the contained objects ----
    // The grid object, then every group's objects and every cell's
    // summaries, move to the section.
    void setSection(RDSection* section) override;
    // The object's own formulas, then those of every contained object:
    // every row's heading and total label, every column's, then every
    // cell's summaries.
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const override;
    // The object's own field, then the fields of every contained object in
    // the order above.
    void visitFieldReferences(RDFieldReferenceVisitor& visitor) override;
    bool isDataDependent() const override { return true; }
    // The total labels' texts follow the groups (columns, then rows).
    void relayoutTotalLabelTexts();
    // The contained objects read with the grid turn an undefined hyperlink
    // kind into the one their text or bookmark shows.
    void updateHyperlinkKind();
    // Every column's, then every row's heading and every cell's summaries
    // refresh their field formats: the first non-zero answer; 14596 when a
    // group or cell is missing.
    int32_t refreshFieldFormat();
    // The owner's answer for one contained object stays reachable.
    using RDGridOwner::refreshFieldFormat;
    // Every row grouping's, then every column grouping's group fields.
    void visitGroupFields(RDFieldReferenceVisitor& visitor, int32_t flag);
    // The grid has nothing to check once the report is read: 0.
    [[nodiscard]] uint32_t validateAfterLoad() { return 0; }
    [[nodiscard]] uint32_t resolveAfterLoad() override { return validateAfterLoad(); }
    // 0 outside a group's areas, else the group's index + 1.
    int32_t getContainingGroupNumber() const;
    bool hasSpecifiedOrderGrouping() const;
    // The value type of the group of alias `alias` (ignoring case): 11 for
    // a specified order, else its condition field's; false for none.
    bool getGroupValueTypeByAlias(const CString& alias, int32_t& valueType) const override;
    RDFieldDefinition* getGroupingField(bool row, int32_t index) const override;

    // ---- roles ----
    bool getObjectRole(const RDReportObject* object, RDGridObjectRole& role) const;
    RDReportObject* getObjectForRole(const RDGridObjectRole& role) const;
    bool ownsObject(const RDReportObject* object) const;
    // Object locations name a held object by its role: path words 2 to 5
    // are the role's row, column, summary and role words, the last word 0.
    bool fillLocationPath(const RDReportObject* inner, RDObjectIdentity& location) const override;
    RDReportObject* findByLocationPath(const RDObjectIdentity& location) const override;

    // ---- layout (RDGridObjectLayout.cpp) ----
    int32_t getRowHeadingWidth() const { return m_rowHeadingWidth; }
    int32_t getColumnHeadingHeight() const { return m_columnHeadingHeight; }
    POINT getLayoutOrigin() const { return m_layoutOrigin; }
    void computeBorderAllowances();
    virtual void layout();
    void positionGroups();
    void setGridBounds(const RECT& bounds);
    // A move of the report's places the rows and columns at the new
    // position and lays the grid out again.
    void objectMoved() override;
    // Whether any row or column had cells of different sizes.
    bool equaliseCells();
    int32_t resizeContainedObject(RDReportObject* object, const RECT& rectangle) override;
    virtual int32_t hitTest(int32_t x, int32_t y, int32_t& row, int32_t& column, RDReportObject*& object) const;
    virtual RDReportObject* getGroupObjectAt(const RDGridGroup* group, int32_t x, int32_t y) const;
    // The design-view sketch: the groups placed again when the object has
    // moved, the bands from the last group to the first, the cells'
    // summaries, each row's and column's cell separator and label areas
    // in display order, their label lines, then the outer borders.
    void drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;
    // Lays out and tells the document: the section grows to hold the grid
    // (hint 1000), or the object's new bounds are announced (hint 1003).
    // The hint sent; 0 without a section or document.
    int32_t relayoutAndNotify(CSDoc* document, int32_t flag);
    int32_t getSmallestRowHeight() const;
    void getMaximumObjectHeight(const RDReportObject* object, int32_t& value) const;

    // ---- records ----
    // The legacy form (reading only): the report object's, version 0x500,
    // the grid number from side stream 1290 when the archive has it (else
    // a new one), the display options, band sizes and layout origin, then
    // the definition's lists; the grid is numbered among its kind again.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    // Finds record 184 and reads it; the counts are kept for the kinds,
    // which read that many columns, rows and cells.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, uint32_t& byteCount);
    [[nodiscard]] uint32_t storeParts(CSRecordArchive& archive);
    [[nodiscard]] uint32_t loadParts(CSRecordArchive& archive);
    // Record 38 of a page: the grid's two display options, its formatting
    // value, its row and column levels, its formula text and name.
    [[nodiscard]] uint32_t writeEncapsulatedDefinition(CSRecordArchive& archive,
        RDFontColourIndexer* fonts) const override;
    // The clipboard form: the report-object part, the display options, the
    // band sizes and layout origin, the grid lines' plain form and last the
    // token of the report it was copied from.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    // Reads the clipboard form into `section`, numbers the grid among its
    // kind (14594 when all 256 numbers are taken) and refuses a grid of
    // another report: message 17315 and 14597.
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;
    // The token that names an open report on the clipboard: random, made
    // the first time it is asked for and kept while the process runs. A
    // path would tell the clipboard where the report lives, and two copies
    // of one file would pass for one report.
    static CString reportToken(const RDReportDefinition* report);
    static constexpr uint32_t CannotPasteAcrossReportsMessage = 17315;
    uint16_t getStoredColumnCount() const { return m_storedColumns; }
    uint16_t getStoredRowCount() const { return m_storedRows; }
    uint16_t getStoredCellCount() const { return m_storedCells; }

    // ---- RDGridOwner ----
    [[nodiscard]] uint32_t updateLayout() override;
    void equaliseCellSizes() override { static_cast<void>(equaliseCells()); }
    bool hasReportDefinition() const override { return RDReportObject::getReportDefinition() != nullptr; }
    bool reservesGrandTotalPosition() const override { return true; }
    int32_t getNewObjectFontHeight(int32_t kind) const override;
    [[nodiscard]] uint32_t makeTotalLabel(const ObjectInGridFmtOptions* format, RDReportObject*& label) override;
    [[nodiscard]] uint32_t makeFieldObject(RDFieldDefinition* field, const ObjectInGridFmtOptions* format,
        RDReportObject*& object) override;
    [[nodiscard]] uint32_t loadFieldObject(CSRecordArchive& archive, RDReportObject*& object) override;
    [[nodiscard]] uint32_t loadTotalLabel(CSRecordArchive& archive, RDReportObject*& label) override;
    RDGridObjectDefinition* getGridDefinition() const override { return m_definition; }
    RDReportDefinition* getReportDefinition() const override { return RDReportObject::getReportDefinition(); }
    int32_t getGridNumber() const override { return m_gridNumber; }
    [[nodiscard]] uint32_t makeSummaryLabel(const CString& text, const ObjectInGridFmtOptions* format,
        RDReportObject*& label) override;
    void bindToGrid(RDReportObject* object) override;
    // A cell's object read from a plain archive (a paste, a command's image)
    // lends the cell's own its object format, border, field format, font
    // and colour and highlighting.
    [[nodiscard]] uint32_t adoptFormats(RDReportObject* existing, RDReportObject* read) override;
    bool isCrossTabGrid() const override { return isCrossTabObject(); }
    bool areCellMarginsShown() const override { return getShowCellMargins(); }
    void setCellMarginsShown(bool show) override { setShowCellMargins(show); }
    void notifyGridChanged(int32_t hint) override { notifyDependents(hint, nullptr); }

    // ---- highlighting ----
    // Group-name items of the grid's field objects take the value types of
    // the groups they name; items that cannot are dropped.
    void updateGroupTypesInHighlighting() override;
    // Group-name items of `oldAlias` follow the grouping that now carries
    // `newAlias`; the outer headings of its axis drop them.
    void updateGroupAliasInHighlighting(const CString& oldAlias, const CString& newAlias);
    void groupAliasChanged(const CString& from, const CString& to) override
    {
        updateGroupAliasInHighlighting(from, to);
    }

private:
    template <typename Visit> void forEachContainedObject(Visit&& visit) const;
    void updateHighlighting(UpdateAllHighlightingItems& updater);
    // Whether the group at display step `step` draws the cells' separator
    // along its leading edge.
    bool drawsCellSeparator(const RDGridGroup& group, int32_t step, bool totalsFirst) const;
    // Lines 2 to 5, 8 to 11, 14 and 15 along the edges of the row-label,
    // column-label and cell areas.
    void drawOuterBorders(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) const;
    // Numbers a grid of a kind in its report: 14594 when all 256 numbers
    // are taken; 0 for a grid outside a report or of no kind.
    [[nodiscard]] uint32_t numberAmongKind(RDReportDefinition* report, bool keepNumber);
    int32_t hitRows(int32_t x, int32_t y, int32_t& code, int32_t& row, RDReportObject*& object) const;

    uint8_t m_gridNumber = 0;
    POINT m_layoutOrigin{0, 0};
    int32_t m_columnHeadingHeight = 0;
    int32_t m_rowHeadingWidth = 0;
    RDGridObjectDefinition* m_definition = nullptr;
    // The report whose grid list holds the object.
    RDReportDefinition* m_listedIn = nullptr;
    uint16_t m_storedColumns = 0;
    uint16_t m_storedRows = 0;
    uint16_t m_storedCells = 0;
};
