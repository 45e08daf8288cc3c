#pragma once
// One (row, column) cell of a cross-tab: a grid cell whose summaries are
// field objects, one per summary of the cross-tab, in a field grid
// arranged by the summary orientation. Records 215 (around the grid-cell
// record 214), the field grid's records, 216.
#include "analysis/grid/RDFieldGrid.h"
#include "analysis/grid/RDGridCell.h"

#include <cstdint>

class CSPort;
struct RDGridObjectRole;

class RDCrossTabCell : public RDGridCell {
    DECLARE_SERIAL(RDCrossTabCell)
public:
    static constexpr uint16_t RecordTag = 215;
    static constexpr uint16_t EndRecordTag = 216;

    RDCrossTabCell() = default;
    RDCrossTabCell(RDGridObjectDefinition* definition, RDGridRow* row, RDGridColumn* column, int32_t orientation);
    ~RDCrossTabCell() override = default;

    // ---- records ----
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Takes `definition`, reads the grid-cell record inside record 215
    // (which attaches the cell to its counted row and column), then the
    // field grid's records through the definition's grid object, then 216.
    [[nodiscard]] uint32_t loadFromRecords(CSRecordArchive& archive, RDGridObjectDefinition* definition);
    // The legacy form: the grid cell's placement, the field grid, the
    // reference to the cross-tab object.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The grid cell's plain form, then the field grid's.
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) override;
    [[nodiscard]] uint32_t readLayout(CSArchive& archive) override;

    // ---- summaries ----
    RDReportObject* getSummaryObject(int32_t i) const override { return m_fieldGrid.getObjectAt(i); }
    int16_t getSummaryCount() const override { return m_fieldGrid.getObjectCount(); }
    RDFieldDefinition* getSummaryField(int32_t i) const override;
    // The summary's field object through the grid cell's factory, appended;
    // the cell's size follows.
    [[nodiscard]] uint32_t addSummary(RDFieldDefinition* field, const ObjectInGridFmtOptions* format) override;
    [[nodiscard]] uint32_t insertSummaryAt(int32_t i, RDFieldDefinition* field, const ObjectInGridFmtOptions* format);
    // Removes and deletes the object; 14596 when the cell does not hold it.
    [[nodiscard]] uint32_t removeSummaryObject(RDReportObject* object);
    [[nodiscard]] uint32_t removeSummaryAt(int32_t i) override;
    // Summaries `a` and `b` exchange their places in the field grid.
    void swapSummaries(int32_t a, int32_t b) { m_fieldGrid.swapObjects(a, b); }
    bool containsSummaryObject(const RDReportObject* object) const override
    {
        return m_fieldGrid.containsObject(object);
    }
    bool findSummaryPosition(const RDReportObject* object, int32_t& row, int32_t& column) const override
    {
        return m_fieldGrid.findObject(object, row, column);
    }
    void getLineTextHeight(const RDReportObject* object, int32_t& value, int32_t line) const override;
    void setSummaryBandExtent(const RDGridRect& rect, int32_t rowIndex, int32_t columnIndex, bool isRow) override;
    int32_t resizeSummaryObject(RDReportObject* object, const RDGridRect& rect, int32_t& rowIndex,
        int32_t& columnIndex) override;
    void recalcSize() override;
    // Every summary draws itself at its place offset by (x, y); the last
    // draw's answer, 0 without a grid object.
    [[nodiscard]] uint32_t drawSummaries(CSPort& port, int32_t x, int32_t y, int32_t colourOverride) override;
    // Every summary refreshes its field format; the first non-zero answer.
    int32_t refreshSummaryFormats() override;
    int32_t getSummaryColumnCount() const { return m_fieldGrid.getColumnCount(); }
    int32_t getSummaryRowCount() const { return m_fieldGrid.getRowCount(); }
    RDReportObject* getSummaryObjectAt(int32_t row, int32_t column) const { return m_fieldGrid.getObject(row, column); }
    // 1 with the object's index in the role's summary word when it is one
    // of this cell's; else 0 and the role untouched.
    int32_t getSummaryIndexOf(const RDReportObject* object, RDGridObjectRole& role) const;
    RDReportObject* getSummaryObjectFor(const RDGridObjectRole& role) const;

    // ---- margins and placement ----
    int32_t getVerticalExtra() const override { return m_fieldGrid.getVerticalSpacing(); }
    int32_t getHorizontalExtra() const override { return m_fieldGrid.getHorizontalSpacing(); }
    void setVerticalExtra(int32_t v) override { m_fieldGrid.setSpacing(m_fieldGrid.getHorizontalSpacing(), v); }
    void setHorizontalExtra(int32_t v) override { m_fieldGrid.setSpacing(v, m_fieldGrid.getVerticalSpacing()); }
    // The field grid stands inside the margins.
    void setX(int32_t x) override;
    void setY(int32_t y) override;

    int32_t getOrientation() const { return m_fieldGrid.getOrientation(); }
    [[nodiscard]] uint32_t setOrientation(int32_t orientation) { return m_fieldGrid.setOrientation(orientation); }
    const RDFieldGrid& getFieldGrid() const { return m_fieldGrid; }

private:
    RDFieldGrid m_fieldGrid;
};
