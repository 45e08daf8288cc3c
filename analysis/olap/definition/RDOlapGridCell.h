#pragma once
// Where an OLAP grid row and column that both carry cells meet: one field
// object showing the grid's value (owned; a cell may have none), set in by
// the cell's margins and its own insets.
//
// Records 217 (one-byte length: the grid cell's record 214 and 1 when an
// object follows, else 0, as a short), the object's records, the empty
// 218. Copy form: the grid cell's plain form, 1 or 0 (word) for an object,
// then the object's clipboard form with its place and size; the presence
// word keeps a cell without an object readable.
#include "analysis/grid/RDGridCell.h"

#include <cstdint>


class RDOlapGridCell : public RDGridCell {
    DECLARE_SERIAL(RDOlapGridCell)
public:
    static constexpr uint16_t RecordTag = 217;
    static constexpr uint16_t EndRecordTag = 218;
    static constexpr uint16_t LegacyVersion = 0x500;

    RDOlapGridCell() = default;
    RDOlapGridCell(RDGridObjectDefinition* definition, RDGridRow* row, RDGridColumn* column)
        : RDGridCell(definition, row, column)
    {
    }
    // Deletes the object.
    ~RDOlapGridCell() override;

    // ---- records ----
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Takes `definition`; the grid cell's record attaches the cell to its
    // row and column; the object is read through the definition's owner.
    [[nodiscard]] uint32_t loadFromRecords(CSRecordArchive& archive, RDGridObjectDefinition* definition);
    // Legacy load: the grid cell's placement and grid reference; then,
    // when a version word can be read, 0x500 (else 14598), a count and,
    // when above 0, the object.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) override;
    // A read object passes its formats, place and size to the cell's own
    // object (or becomes it when the cell has none); a copy without an
    // object leaves the cell without one.
    [[nodiscard]] uint32_t readLayout(CSArchive& archive) override;

    // ---- the object ----
    RDReportObject* getObject() const { return m_object; }
    // The cell takes ownership; the old object is deleted.
    void setObject(RDReportObject* object);
    RDReportObject* getSummaryObject(int32_t) const override { return m_object; }
    int16_t getSummaryCount() const override { return m_object ? 1 : 0; }
    RDFieldDefinition* getSummaryField(int32_t) const override;
    // Makes the object for `field` through the grid's owner, in place of
    // the one it had.
    [[nodiscard]] uint32_t addSummary(RDFieldDefinition* field, const ObjectInGridFmtOptions* format) override;
    // Deletes the object whatever the index; the size stays.
    [[nodiscard]] uint32_t removeSummaryAt(int32_t i) override;
    bool containsSummaryObject(const RDReportObject* object) const override
    {
        return m_object && object == m_object;
    }
    // 1 and 1 for the cell's object.
    bool findSummaryPosition(const RDReportObject* object, int32_t& row, int32_t& column) const override;
    // Raises `value` to the object's font line height unless it is `object`.
    void getLineTextHeight(const RDReportObject* object, int32_t& value, int32_t line) const override;
    // The object takes the rectangle's height (`isRow`) or width.
    void setSummaryBandExtent(const RDGridRect& rect, int32_t rowIndex, int32_t columnIndex, bool isRow) override;
    // The cell's object takes the rectangle's size; outputs 0.
    int32_t resizeSummaryObject(RDReportObject* object, const RDGridRect& rect, int32_t& rowIndex,
        int32_t& columnIndex) override;
    // The object's size and twice inset and margin each way.
    void recalcSize() override;
    [[nodiscard]] uint32_t drawSummaries(CSPort& port, int32_t x, int32_t y, int32_t colourOverride) override;
    int32_t refreshSummaryFormats() override;

    // The two size values the layout's word 1 sets (100 or 0) for the grid
    // object's own sizing.
    int32_t getSizeValue(int32_t i) const { return m_sizeValues[i & 1]; }
    void setSizeValues(int32_t value)
    {
        m_sizeValues[0] = value;
        m_sizeValues[1] = value;
    }

    // ---- insets and placement ----
    int32_t getVerticalExtra() const override { return m_insetY; }
    int32_t getHorizontalExtra() const override { return m_insetX; }
    void setVerticalExtra(int32_t v) override { m_insetY = v; }
    void setHorizontalExtra(int32_t v) override { m_insetX = v; }
    int32_t getInsetX() const { return m_insetX; }
    int32_t getInsetY() const { return m_insetY; }
    // The object stands inset and margin in from the cell's corner.
    void setX(int32_t x) override;
    void setY(int32_t y) override;

private:
    int32_t m_sizeValues[2] = {0, 0};
    int32_t m_insetX = 0;
    int32_t m_insetY = 0;
    RDReportObject* m_object = nullptr;
};
