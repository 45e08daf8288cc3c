#pragma once
// The formatted rows and columns of a grid part. A row (column) stands for
// one value-grid row (column) and groups the part's cells in it; its
// rectangle comes from its cells, and it carries the definition group whose
// formats, margins, colour and label objects it shows. Records 54 (row)
// and 55 (column).
#include "formatting/grid/PFFormattedGridLists.h"

#include <cstdint>

class CSRecordArchive;
class DSDataValue;
class DSGridGroup;
class PFFormattedGridObject;
class RDGridGroup;
class RDReportObject;

class PFFormattedGridGroup : public CSObject {
public:
    static constexpr uint16_t RowRecord = 54;
    static constexpr uint16_t ColumnRecord = 55;
    static constexpr uint16_t RecordVersion = 0x550;

    PFFormattedGridGroup(PFFormattedGridObject* owner, RDGridGroup* definition, uint16_t valueIndex)
        : index(valueIndex), grid(owner), group(definition)
    {
    }

    void addCell(PFFormattedGridCell* cell);
    void removeCell(PFFormattedGridCell* cell);
    virtual void computeSize() = 0;
    virtual bool isRowGroup() const = 0;
    // The definition group's total label object when it shows one at the
    // first cell's level, else none.
    virtual RDReportObject* getTotalLabelObject() const;
    // The first group value of the first cell's value-grid group; none
    // without cells.
    virtual DSDataValue* getGroupValue() const;
    // 1 for the groups of a cross-tab, whose values the value grid keeps.
    virtual uint16_t isGroupValueReleased() const { return 0; }
    // The common part of records 54 and 55, then the table index and the
    // grand-total byte.
    [[nodiscard]] virtual uint32_t storeRecord(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset);
    virtual DSGridGroup* getValueGroup() const = 0;
    // The level of the value group along its own axis.
    uint16_t getLevel() const;

    uint16_t index;
    // The group's place in its part's rows (columns), kept by the part as
    // it adds and removes groups, so that writing need not search for it.
    int32_t listPosition = 0;
    PFFormattedGridObject* grid;
    RDGridGroup* group;
    PFFormattedGridCellList cells;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class PFFormattedGridRow : public PFFormattedGridGroup {
public:
    using PFFormattedGridGroup::PFFormattedGridGroup;
    // The tallest cell; the cells' widths with the vertical cell lines.
    void computeSize() override;
    bool isRowGroup() const override { return true; }
    DSGridGroup* getValueGroup() const override;
    void setTop(int32_t top);
};

class PFFormattedGridColumn : public PFFormattedGridGroup {
public:
    using PFFormattedGridGroup::PFFormattedGridGroup;
    // The widest cell; the cells' heights with the horizontal cell lines.
    void computeSize() override;
    bool isRowGroup() const override { return false; }
    DSGridGroup* getValueGroup() const override;
    void setLeft(int32_t left);
};

class PFFormattedCrossTabRow : public PFFormattedGridRow {
public:
    using PFFormattedGridRow::PFFormattedGridRow;
    uint16_t isGroupValueReleased() const override { return 1; }
};

class PFFormattedCrossTabColumn : public PFFormattedGridColumn {
public:
    using PFFormattedGridColumn::PFFormattedGridColumn;
    uint16_t isGroupValueReleased() const override { return 1; }
};
