#pragma once
// The summary field objects of one cross-tab cell, arranged in a small
// grid: stacked one per row (orientation 0) or side by side in row 0
// (orientation 1). Objects are numbered row-major; a removal reflows the
// later ones forward. It keeps the widths of a column and the heights of a
// row equal, keeps side-by-side objects at least 16 twips apart, and owns
// its objects. Records 219, the objects' own records, 220.
#include "foundation/containers/CSObArray.h"
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSArchive;
class CSPort;
class CSRecordArchive;
class RDGridOwner;
class RDReportObject;
class RDSection;
struct RDGridRect;

// Report objects of one field-grid row in column order; deletes nothing.
class RDFieldObjectList : public CSObjectArray {
public:
    RDReportObject* object(int32_t index) const;
};

class RDFieldGrid : public CSObject {
public:
    static constexpr uint16_t RecordTag = 219;
    static constexpr uint16_t EndRecordTag = 220;
    static constexpr int32_t Stacked = 0;
    static constexpr int32_t SideBySide = 1;
    // Side-by-side objects stand at least this far apart, twips.
    static constexpr int32_t MinimumGap = 16;

    explicit RDFieldGrid(int32_t orientation = Stacked) : m_orientation(orientation) {}
    ~RDFieldGrid() override;
    RDFieldGrid(const RDFieldGrid&) = delete;
    RDFieldGrid& operator=(const RDFieldGrid&) = delete;

    int32_t getOrientation() const { return m_orientation; }
    // Re-arranges the same objects; -1 is refused.
    [[nodiscard]] uint32_t setOrientation(int32_t orientation);
    int32_t getHorizontalSpacing() const { return m_horizontalSpacing; }
    int32_t getVerticalSpacing() const { return m_verticalSpacing; }
    void setSpacing(int32_t horizontal, int32_t vertical)
    {
        m_horizontalSpacing = horizontal;
        m_verticalSpacing = vertical;
    }

    int16_t getObjectCount() const { return m_objectCount; }
    int32_t getRowCount() const { return m_rows.getSize(); }
    // The number of objects in row 0.
    int32_t getColumnCount() const;
    RDReportObject* getObject(int32_t row, int32_t column) const;
    RDReportObject* getObjectAt(int32_t i) const;
    bool findObject(const RDReportObject* object, int32_t& row, int32_t& column) const;
    bool containsObject(const RDReportObject* object) const;

    // The grid takes ownership of an added object.
    [[nodiscard]] uint32_t addObject(RDReportObject* object);
    [[nodiscard]] uint32_t insertObject(int32_t index, RDReportObject* object);
    // Hands the object back (the caller deletes it), or null.
    RDReportObject* removeObject(int32_t row, int32_t column);
    RDReportObject* removeObjectByPointer(const RDReportObject* object);
    RDReportObject* removeObjectAt(int32_t i);
    void swapObjects(int32_t i, int32_t j);

    // The widest object of the column, which every object of the column
    // then takes, plus the spacing on each side.
    int32_t getColumnWidth(int32_t column);
    void setColumnWidth(int32_t column, int32_t width);
    int32_t getRowHeight(int32_t row) const;
    void setRowHeight(int32_t row, int32_t height);
    void computeSize(int32_t& width, int32_t& height);
    void setLeft(int32_t x);
    void setTop(int32_t y);
    bool resizeObject(RDReportObject* object, const RDGridRect& rect, int32_t& row, int32_t& column);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // The objects are read through `owner`, which makes them.
    [[nodiscard]] uint32_t loadRecord(CSRecordArchive& archive, RDGridOwner& owner);
    // The version-5 form of the legacy archive; loading only. Each row's
    // list reads its objects, which must be report objects as many as the
    // stored count; the orientation is not part of this form.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

    // The plain form: spacing, the object count, the row and column
    // counts, then every object row-major with its left-top and size. A
    // read keeps the grid's own objects, which take over the formats of
    // the read ones (through the owner) and the stored place and size; a
    // count other than the grid's is damage.
    [[nodiscard]] uint32_t writeLayout(CSArchive& archive) const;
    [[nodiscard]] uint32_t readLayout(CSArchive& archive, RDSection* section, RDGridOwner& owner);

    // Every object, row-major, draws itself; the last draw's answer.
    [[nodiscard]] uint32_t drawObjects(RDGridOwner& owner, CSPort& port, int32_t x, int32_t y,
        int32_t colourOverride);
    // Every object, row-major, refreshes its field format; the first
    // non-zero answer.
    int32_t refreshFormats(RDGridOwner& owner);
    // Raises `value` to the font line height of every object of `row`
    // other than `object`, stopping at the first without a font.
    void getLineTextHeight(const RDGridOwner& owner, const RDReportObject* object, int32_t& value,
        int32_t row) const;

private:
    RDFieldObjectList* row(int32_t index) const { return static_cast<RDFieldObjectList*>(m_rows.getAt(index)); }
    // A new row appended (or inserted at `index`) holding `object`.
    [[nodiscard]] uint32_t addRowWith(RDReportObject* object, int32_t index);
    void deleteAll();

    int32_t m_horizontalSpacing = 0;
    int32_t m_verticalSpacing = 0;
    int16_t m_objectCount = 0;
    CSObjectArray m_rows;
    int32_t m_orientation;
};
