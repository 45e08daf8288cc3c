#pragma once
// The report object that places a cross-tab in a section: a grid object
// whose definition is a cross-tab definition. It is made with its grand
// totals (one row and one column), numbered among the report's cross-tabs
// (at most 255 of them in one report), and stored in record 185 (the grid
// object's record 184, then the cross-tab style's own words) followed by
// its grid lines, columns (206/207), rows (210/211) and cells (215/216) and
// the empty record 186. Its clipboard form carries the groupings and
// summaries by reference and refuses a paste into another report.
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/gridobject/RDGridObject.h"

#include <cstdint>

class CrossTabDescription;

class RDCrossTabObject : public RDGridObject {
    DECLARE_SERIAL(RDCrossTabObject)
public:
    static constexpr uint16_t RecordTag = 185;
    static constexpr uint16_t EndRecordTag = 186;
    static constexpr uint16_t TypeCode = 14;
    static constexpr uint16_t LegacyVersion = 1280;
    static constexpr int32_t MostCrossTabsInReport = 255;
    // "Cross-Tab".
    static constexpr uint32_t DescriptiveTextString = 17073;
    // The grid-line kinds of the row labels' vertical lines and the column
    // labels' horizontal lines.
    static constexpr int32_t RowLabelVerticalLine = 0;
    static constexpr int32_t ColumnLabelHorizontalLine = 7;

    RDCrossTabObject() = default;
    // Joins the report's cross-tabs and takes a number among them.
    explicit RDCrossTabObject(RDSection* section);
    // Leaves the report's cross-tabs.
    ~RDCrossTabObject() override;

    // ---- making ----
    // A new cross-tab of the grand totals in `section`, while the report
    // holds fewer than 255; none at the limit or when memory runs out
    // (nothing is left behind).
    static RDCrossTabObject* createCrossTab(RDSection* section);
    // The same on `style`, whose label and cell formats take each list
    // given that is not empty.
    static RDCrossTabObject* createCrossTabWithFormats(RDSection* section, RDCrossTabStyle* style,
        const TextAndFieldLabelInGridFmtArray* rowLabelFormats,
        const TextAndFieldLabelInGridFmtArray* columnLabelFormats, const ObjectInGridFmtOptionsArray* cellFormats);
    // Reads a whole object once the header of record 185 is read.
    [[nodiscard]] static uint32_t createFromRecords(CSRecordArchive& archive, RDSection* section,
        RDReportObject*& object);
    // A style and a definition on it, owned by this object.
    [[nodiscard]] uint32_t createDefinition();

    RDCrossTabDefinition* getCrossTabDefinition() const;
    RDCrossTabStyle* getCrossTabStyle() const;

    // ---- automation (RDCrossTabObjectAutomation.cpp) ----
    // A new proxy by the installed maker; without one, the plain proxy
    // every report object has.
    CSProxy* createProxy() override;
    // What makes a cross-tab's automation object: the automation layer
    // installs it. Returns the previous maker.
    using ProxyMaker = CSProxy* (*)(RDCrossTabObject* object);
    static ProxyMaker setProxyMaker(ProxyMaker maker);
    // The type library's CrossTabObject coclass.
    bool getClassId(CLSID& classId) const override;
    // A grouping on `field` after the last one (the grand total first when
    // there is none), then the grid laid out again; 14596 without a
    // definition.
    [[nodiscard]] uint32_t addRowGroup(RDFieldDefinition* field);
    [[nodiscard]] uint32_t addColumnGroup(RDFieldDefinition* field);
    // The groupings, without the grand total.
    int32_t getRowGroupCount() const;
    int32_t getColumnGroupCount() const;
    // Some row or column grouping is sorted in specified order.
    bool usesSpecifiedOrder() const { return hasSpecifiedOrderGrouping(); }
    // A top-N grouping can be offered: there is a row grouping and no
    // grouping is sorted in specified order.
    bool canDoTopN() const { return !usesSpecifiedOrder() && getRowGroupCount() > 0; }

    // ---- kind ----
    bool isCrossTabObject() const override { return true; }
    uint16_t getRecordTag() const override { return RecordTag; }
    uint16_t getObjectTypeCode() const override { return TypeCode; }
    bool hasTotalLine(const RDGridGroup& group, int32_t index) const override;
    // 0 when the definition can be computed, else "Not supported.".
    [[nodiscard]] uint32_t validateGridDefinition() override;
    // The object format's text, else "Cross-Tab".
    CString getDescriptiveText() const;
    // The grid object's fields, then those every grouping's options hold:
    // its condition field, group-name field, order formula, custom-name
    // formula, parent and instance fields, whichever it has.
    void visitFieldReferences(RDFieldReferenceVisitor& visitor) override;

    // The formatted cross-tab the formatting context makes; none when it
    // makes none.
    [[nodiscard]] uint32_t createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context) override;

    // ---- records ----
    // The legacy form (reading only, version 1280): the grid object's on a
    // definition of its own, then the layout.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeRecord(CSRecordArchive& archive) override;
    // After the placement: the grid lines, the columns, rows and cells,
    // record 186.
    [[nodiscard]] uint32_t storeAfterPlacement(CSRecordArchive& archive) override;
    // Reads record 185 (its header read by the caller) and the parts after
    // it, record 186 last.
    [[nodiscard]] uint32_t loadFromRecords(CSRecordArchive& archive);
    // The clipboard form: the grid object's, then the groupings' and
    // summaries' fields, the groups' and cells' plain forms and the style's
    // own words.
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData* source,
        RDSection* section) override;

    // ---- layout ----
    // The grid object's layout, widened by the summary labels of the grand
    // totals.
    void layout() override;
    // Lines that continue the grand totals have no width while the grand
    // totals are hidden and the lines are not explicitly shown.
    int32_t getGridLineWidth(int32_t line) const override;
    RDReportObject* getGroupObjectAt(const RDGridGroup* group, int32_t x, int32_t y) const override;
    // The width the row labels show: the row-heading width without the
    // groupings whose label is suppressed; with indented labels the widest
    // level (its indent steps and its label) of the rows that show one,
    // with the label area's borders and the grand total's summary label.
    int32_t getRowLabelWidth() const;
    // The column-heading height without the groupings whose label is
    // suppressed.
    int32_t getShownColumnHeadingHeight() const;
    // The grid object's resize; then a summary label resized across its
    // band gives every label of that direction the new extent, and along
    // it resizes its summary's field objects in the group's cells. 1 for a
    // label.
    int32_t resizeContainedObject(RDReportObject* object, const RECT& rectangle) override;

    // ---- drawing in the designer ----
    // The grid object's sketch, then the lines that only the grand totals
    // have (kinds 16 to 19).
    void drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t colour) override;

    // ---- grand totals ----
    uint32_t getRowGrandTotalColour() const;
    void setRowGrandTotalColour(uint32_t colour);
    uint32_t getColumnGrandTotalColour() const;
    void setColumnGrandTotalColour(uint32_t colour);

    // ---- forwarding ----
    [[nodiscard]] uint32_t pivot();
    [[nodiscard]] uint32_t fillDescription(CrossTabDescription& description) const;
    // The same into the description the designer's change command keeps to
    // undo a change: it has the expert's layout, so one form serves both.
    [[nodiscard]] uint32_t fillDesignerDescription(CrossTabDescription& description) const
    {
        return fillDescription(description);
    }
    // The style takes the description's options, then the definition its
    // groupings and summaries.
    [[nodiscard]] uint32_t applyDescription(const CrossTabDescription& description);

private:
    [[nodiscard]] uint32_t loadCrossTabParts(CSRecordArchive& archive);
    void joinReport(bool keepNumber);
};

// Makes record 185 readable in a section's object list, and the report's
// groups total the cross-tabs placed in their sections.
void installCrossTabObjectKind();
