#pragma once
// The headers of a value grid: a row or column of one grouping level with
// the group's three values and texts, linked into a tree of enclosing and
// enclosed headers. A row also holds the cells of its crossings, one slot
// per column, where a slot holds a cell of that column or of a later one
// once the array is compacted.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DSDataValue;
class DSGridCell;
class DSGridGroup;
class DSGridObjectView;
class DSValueGrid;
class RDFieldDefinition;

// Typed pointer arrays; they do not delete their elements.
class DSGridGroupList : public CSObjectArray {
    DECLARE_DYNAMIC(DSGridGroupList)
public:
    DSGridGroup* groupAt(int32_t index) const;
};

class DSGridGroup : public CSObject {
    DECLARE_DYNAMIC(DSGridGroup)
public:
    static constexpr uint16_t OthersFlag = 0x0001;
    static constexpr uint16_t HiddenFlag = 0x0002;

    DSGridGroup(uint16_t level, uint16_t index);
    // Drops the three values' uses; the children stay.
    ~DSGridGroup() override;
    DSGridGroup(const DSGridGroup&) = delete;
    DSGridGroup& operator=(const DSGridGroup&) = delete;

    virtual int32_t countShownLabelLevels(const DSGridObjectView& gridObject) const = 0;
    virtual bool isRow() const { return false; }
    virtual bool isColumn() const { return false; }

    uint16_t getLevel() const { return m_level; }
    uint16_t getIndex() const { return m_index; }
    void setIndex(uint16_t index) { m_index = index; }
    // Value `which` (1 to 3); none when null.
    DSDataValue* getValue(int32_t which) const { return m_values[which - 1]; }
    // Adds a use to the new value, drops one from the old.
    void setValue(int32_t which, DSDataValue* value);
    uint16_t getFlags() const { return m_flags; }
    bool isOthers() const { return (m_flags & OthersFlag) != 0; }
    bool isHidden() const { return (m_flags & HiddenFlag) != 0; }
    void setOthers(bool others);
    void setHidden(bool hidden);
    // A formatted grid judges once per page part whether the group is
    // suppressed (0 or 1, NotJudged before) and keeps why.
    static constexpr uint16_t NotJudged = 0xFFFF;
    uint16_t getSuppressed() const { return m_suppressed; }
    uint16_t getSuppressionReason() const { return m_suppressionReason; }
    void setSuppression(uint16_t suppressed, uint16_t reason)
    {
        m_suppressed = suppressed;
        m_suppressionReason = reason;
    }
    const CString& getText(int32_t which) const { return m_texts[which - 1]; }
    void setText(int32_t which, const CString& text) { m_texts[which - 1] = text; }

    DSGridGroup* getParent() const { return m_parent; }
    void setParent(DSGridGroup* parent) { m_parent = parent; }
    DSGridGroupList& getChildren() { return m_children; }
    DSGridGroupList& getNestedChildren() { return m_nestedChildren; }
    const DSGridGroupList& getChildren() const { return m_children; }
    const DSGridGroupList& getNestedChildren() const { return m_nestedChildren; }

    // The first ancestor of `level`; none once an ancestor's level is
    // below it or the chain ends.
    DSGridGroup* findAncestorAtLevel(uint16_t level) const;
    // Whether the grid object puts both levels in one dimension (rows'
    // dimensions when `parent` is a row).
    static bool isInSameDimension(const DSGridGroup& parent, const DSGridGroup& child,
        const DSGridObjectView& gridObject);

protected:
    // The levels 0 to level - 1 whose labels show, of rows or columns.
    int32_t countShownLevels(const DSGridObjectView& gridObject, bool row) const;

private:
    uint16_t m_level;
    uint16_t m_index;
    DSDataValue* m_values[3] = {};
    uint16_t m_flags = 0;
    uint16_t m_suppressed = NotJudged;
    uint16_t m_suppressionReason = 1;
    CString m_texts[3];
    DSGridGroup* m_parent = nullptr;
    DSGridGroupList m_children;
    DSGridGroupList m_nestedChildren;
};

class DSGridColumn : public DSGridGroup {
    DECLARE_DYNAMIC(DSGridColumn)
public:
    using DSGridGroup::DSGridGroup;
    int32_t countShownLabelLevels(const DSGridObjectView& gridObject) const override;
    bool isColumn() const override { return true; }
};

class DSGridRow : public DSGridGroup {
    DECLARE_DYNAMIC(DSGridRow)
public:
    // The highest column index a slot can hold (indexes are 16-bit).
    static constexpr int32_t MaxColumnIndex = 0xFFFF;

    DSGridRow(DSValueGrid* grid, uint16_t level, uint16_t index);
    // Deletes every cell and the array.
    ~DSGridRow() override;

    int32_t countShownLabelLevels(const DSGridObjectView& gridObject) const override;
    bool isRow() const override { return true; }

    DSValueGrid* getGrid() const { return m_grid; }
    int32_t getSlotCount() const { return m_slotCount; }
    DSGridCell* getSlot(int32_t slot) const { return m_cells ? m_cells[slot] : nullptr; }

    // The cell of `columnIndex`: from slot min(columnIndex, count - 1)
    // backward, ending at a null slot or slot 0.
    DSGridCell* findCell(int32_t columnIndex) const;
    // Puts `cell` (owned from now on) in slot `columnIndex`, deleting one
    // there; the array is made with one slot per column of the grid, and
    // grown to the grid's column count (or past the index) when the index
    // lies beyond it. 14594 when memory is short (the cell is then not
    // taken); 14596 for an index the slots cannot hold.
    [[nodiscard]] uint32_t setCell(int32_t columnIndex, DSGridCell* cell);
    // Empties the cell's slot without deleting the cell.
    void removeCell(int32_t columnIndex);
    // `count` slots with the cells packed to the front in their order.
    [[nodiscard]] uint32_t resizeCells(int32_t count);
    [[nodiscard]] uint32_t compactCells();
    // finish on every cell in order; the first failure.
    [[nodiscard]] uint32_t finishCells();
    [[nodiscard]] uint32_t allocateCells(int32_t count);
    // Frees the array (not its cells) and takes `cells` (new[]-made).
    void replaceCells(DSGridCell** cells, int32_t count);
    // The last slot's value of `summaryField`; 0 and the outputs untouched
    // when the row has no cells.
    [[nodiscard]] uint32_t getTotalValue(const RDFieldDefinition* summaryField, double& value, bool& isNull) const;

private:
    int32_t cellCount() const;

    DSValueGrid* m_grid;
    DSGridCell** m_cells = nullptr;
    int32_t m_slotCount = 0;
};

class DSGridRowList : public CSObjectArray {
    DECLARE_DYNAMIC(DSGridRowList)
public:
    DSGridRow* rowAt(int32_t index) const { return static_cast<DSGridRow*>(getAt(index)); }
};

class DSGridColumnList : public CSObjectArray {
    DECLARE_DYNAMIC(DSGridColumnList)
public:
    DSGridColumn* columnAt(int32_t index) const { return static_cast<DSGridColumn*>(getAt(index)); }
};
