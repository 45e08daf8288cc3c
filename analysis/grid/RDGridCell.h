#pragma once
// Where one row of a grid meets one column: its summaries (the kinds keep
// them, the cross-tab cell in a field grid), its size and position and the
// margins between its edges and its contents. Record 214.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSArchive;
class CSPort;
class CSRecordArchive;
class ObjectInGridFmtOptions;
class RDFieldDefinition;
class RDGridColumn;
class RDGridOwner;
class RDGridObjectDefinition;
class RDGridRow;
class RDReportObject;
class RDSection;
struct RDGridRect;

class RDGridCell : public CSObject {
    DECLARE_DYNAMIC(RDGridCell)
public:
    static constexpr uint16_t RecordTag = 214;

    RDGridCell() = default;
    RDGridCell(RDGridObjectDefinition* definition, RDGridRow* row, RDGridColumn* column)
        : m_definition(definition), m_row(row), m_column(column)
    {
    }
    RDGridCell(const RDGridCell&) = delete;
    RDGridCell& operator=(const RDGridCell&) = delete;

    // ---- records ----
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The version-5 form of the legacy archive; loading only. The cell
    // takes the definition of the grid object the archive refers to.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Attaches the cell to the counted row and column its record numbers;
    // the definition must be set.
    [[nodiscard]] virtual uint32_t loadRecord(CSRecordArchive& archive, uint32_t& byteCount);

    // The plain form: margins, x and y, width and height.
    [[nodiscard]] virtual uint32_t writeLayout(CSArchive& archive);
    [[nodiscard]] virtual uint32_t readLayout(CSArchive& archive);
    // 14563 for margins read beyond MaximumMargin either way.
    [[nodiscard]] uint32_t checkReadMargins() const;

    // ---- summaries ----
    virtual RDReportObject* getSummaryObject(int32_t i) const = 0;
    virtual int16_t getSummaryCount() const = 0;
    virtual RDFieldDefinition* getSummaryField(int32_t i) const = 0;
    [[nodiscard]] virtual uint32_t addSummary(RDFieldDefinition* field, const ObjectInGridFmtOptions* format) = 0;
    [[nodiscard]] virtual uint32_t removeSummaryAt(int32_t i) = 0;
    virtual bool containsSummaryObject(const RDReportObject* object) const = 0;
    // The summary row and column of `object`; false when the cell does not
    // hold it.
    virtual bool findSummaryPosition(const RDReportObject* object, int32_t& row, int32_t& column) const = 0;
    // Raises `value` to the largest text height of summary row `line`
    // without `object`.
    virtual void getLineTextHeight(const RDReportObject* object, int32_t& value, int32_t line) const = 0;
    // With `isRow`, summary row `rowIndex` takes the rectangle's height,
    // else summary column `columnIndex` its width.
    virtual void setSummaryBandExtent(const RDGridRect& rect, int32_t rowIndex, int32_t columnIndex, bool isRow) = 0;
    // 1 with the summary row and column when `object` is a summary here.
    virtual int32_t resizeSummaryObject(RDReportObject* object, const RDGridRect& rect, int32_t& rowIndex,
        int32_t& columnIndex) = 0;
    // Width and height from the contents plus both margins on each side.
    virtual void recalcSize() = 0;
    // Every summary object refreshes its field format; the first non-zero
    // answer (the plain cell's summaries have nothing to refresh).
    virtual int32_t refreshSummaryFormats() { return 0; }
    // The summary objects draw themselves in the design view; the plain
    // cell has none to draw.
    [[nodiscard]] virtual uint32_t drawSummaries(CSPort&, int32_t, int32_t, int32_t) { return 0; }

    // A new summary's field object through the grid's owner, at its
    // preferred size: 14596 without a report, 14594 when none is made.
    [[nodiscard]] uint32_t createSummaryObject(RDFieldDefinition* field, RDReportObject*& object,
        const ObjectInGridFmtOptions* format) const;

    // Every summary object moves to `section`.
    [[nodiscard]] uint32_t setSummariesSection(RDSection* section);

    // ---- margins ----
    virtual int32_t getVerticalExtra() const = 0;
    virtual int32_t getHorizontalExtra() const = 0;
    virtual void setVerticalExtra(int32_t v) = 0;
    virtual void setHorizontalExtra(int32_t v) = 0;
    int32_t getVerticalMargin() const { return m_verticalMargin; }
    int32_t getHorizontalMargin() const { return m_horizontalMargin; }
    void setMargins(int32_t horizontal, int32_t vertical)
    {
        m_horizontalMargin = horizontal;
        m_verticalMargin = vertical;
    }
    // The largest margin a cell read from a file may have: 22 inches, the
    // longest side of the largest paper; a larger one is damage, and would
    // overflow the cell's size.
    static constexpr int32_t MaximumMargin = 31680;

    // ---- placement ----
    virtual void setX(int32_t x) { m_x = x; }
    virtual void setY(int32_t y) { m_y = y; }
    int32_t getX() const { return m_x; }
    int32_t getY() const { return m_y; }
    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    void setSize(int32_t width, int32_t height)
    {
        m_width = width;
        m_height = height;
    }

    RDGridObjectDefinition* getDefinition() const { return m_definition; }
    void setDefinition(RDGridObjectDefinition* definition) { m_definition = definition; }
    RDGridRow* getRow() const { return m_row; }
    RDGridColumn* getColumn() const { return m_column; }
    void setRow(RDGridRow* row) { m_row = row; }
    void setColumn(RDGridColumn* column) { m_column = column; }

protected:
    // The legacy form's opening up to the size, and its closing reference
    // to the grid object, whose definition the cell takes; the kinds read
    // their contents between the two.
    [[nodiscard]] uint32_t loadLegacyPlacement(CSArchive& archive);
    [[nodiscard]] uint32_t loadLegacyGridReference(CSArchive& archive);
    // The owner of the cell's grid; null without a definition.
    RDGridOwner* owner() const;

    RDGridObjectDefinition* m_definition = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_horizontalMargin = 100;
    int32_t m_verticalMargin = 100;
    RDGridRow* m_row = nullptr;
    RDGridColumn* m_column = nullptr;
};
