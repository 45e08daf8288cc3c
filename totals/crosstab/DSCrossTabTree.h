#pragma once
// The groups of a cross-tab totaller. Under the grand total (level 0) the
// main tree runs through the row groupings (levels 1 to r) and, under each
// innermost row group, through the column groupings (r + 1 to r + c); its
// leaves are the crossings of an innermost row group with an innermost
// column group. Beside it the grand total keeps a column tree of its own
// over all records: the columns of the grand-total row and the order of
// the grid's columns. Only leaves fold records into their summaries; every
// other group merges its children's when the grid is built.
#include "foundation/object/CSObject.h"
#include "totals/summaries/DSSummaryUnion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CSObjectArray;
class DSCachedDataValue;
class DSCrossTabGrid;
class DSCrossTabColumnNode;
class DSCrossTabGroupNode;
class DSCrossTabTotaller;
class DSDataValue;
class DSRecord;
class RDFieldDefinition;

// A stack of the group values on the path of a walk.
class DSSubtotallerValueList {
public:
    void push(const void* bytes) { m_values.push_back(bytes); }
    void pop() { m_values.pop_back(); }
    size_t size() const { return m_values.size(); }

private:
    std::vector<const void*> m_values;
};

// One row group (levels 1 to r) of the cross-tab.
class DSCrossTabGroupSubtotaller : public CSObject {
public:
    DSCrossTabGroupSubtotaller(DSCrossTabTotaller& totaller, uint16_t level);
    ~DSCrossTabGroupSubtotaller() override;
    DSCrossTabGroupSubtotaller(const DSCrossTabGroupSubtotaller&) = delete;
    DSCrossTabGroupSubtotaller& operator=(const DSCrossTabGroupSubtotaller&) = delete;

    // The level's summaries for a leaf, the node of the next level for
    // every other group; 14594 when either cannot be made.
    [[nodiscard]] uint32_t initialize();
    // A copy of the group's value (none for a record without one).
    [[nodiscard]] uint32_t holdValue(RDFieldDefinition* field, const void* bytes);
    const void* getFirstValue() const;
    DSCachedDataValue* getHeldValue() const { return m_held; }
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record);
    // The group's summaries merged from its children's, deepest first;
    // 14596 for a group with neither summaries nor children.
    [[nodiscard]] uint32_t completeSummaries();

    // The groups of the sub-groups, then this one, appended at `index`.
    [[nodiscard]] virtual uint32_t addGridGroups(DSCrossTabGrid& grid, uint32_t& index);
    // The rows of the sub-groups, then this group's row: its columns
    // walked in step with the grand total's `reference`, then its total.
    [[nodiscard]] virtual uint32_t placeCells(DSCrossTabGrid& grid, DSCrossTabColumnNode* reference, uint32_t& row,
        uint32_t& column);

    uint16_t getLevel() const { return m_level; }
    DSSummaryUnion& getSummaries() { return m_summaries; }
    DSCrossTabGroupNode* getNode() const { return m_node.get(); }
    // The columns of this row group: the main tree's below an innermost
    // row group, the rolled-up ones above it.
    DSCrossTabColumnNode* getColumnNode() const;
    [[nodiscard]] uint32_t makeColumnNode();
    uint32_t getGridIndex() const { return m_gridIndex; }
    DSCrossTabTotaller& getTotaller() const { return m_totaller; }

protected:
    [[nodiscard]] uint32_t appendGroup(DSCrossTabGrid& grid, uint32_t& index, bool row);

    DSCrossTabTotaller& m_totaller;
    uint16_t m_level;
    DSSummaryUnion m_summaries;
    DSCachedDataValue* m_held = nullptr;
    std::unique_ptr<DSCrossTabGroupNode> m_node;
    std::unique_ptr<DSCrossTabColumnNode> m_rolledColumns;
    uint32_t m_gridIndex = 0;
};

// One column group (levels r + 1 to r + c).
class DSCrossTabColumnSubtotaller final : public DSCrossTabGroupSubtotaller {
public:
    using DSCrossTabGroupSubtotaller::DSCrossTabGroupSubtotaller;
    [[nodiscard]] uint32_t addGridGroups(DSCrossTabGrid& grid, uint32_t& index) override;
    // The cells of a grand-total column group: its sub-columns', then its
    // own, all in row `row`.
    [[nodiscard]] uint32_t placeCells(DSCrossTabGrid& grid, DSCrossTabColumnNode* reference, uint32_t& row,
        uint32_t& column) override;
    // Adds the grid columns this group spans.
    void countColumns(uint32_t& count);
    uint16_t getColumnCount() const { return m_columnCount; }

private:
    uint16_t m_columnCount = 0;
};

// The children of a group, in ascending order of their values under the
// level's comparison, with the index of the child found last.
class DSCrossTabGroupNode {
public:
    DSCrossTabGroupNode(DSCrossTabTotaller& totaller, uint16_t childLevel) : m_totaller(totaller), m_level(childLevel)
    {
    }
    virtual ~DSCrossTabGroupNode() = default;
    DSCrossTabGroupNode(const DSCrossTabGroupNode&) = delete;
    DSCrossTabGroupNode& operator=(const DSCrossTabGroupNode&) = delete;

    // Finds or makes the record's group and passes the record on.
    [[nodiscard]] uint32_t routeRecord(DSRecord& record);
    // The child of value `bytes`; the out index is where it belongs when
    // there is none.
    DSCrossTabGroupSubtotaller* findChildByValues(const void* bytes, uint32_t& index) const;
    // A new child of value `bytes` at `index`; 14594.
    [[nodiscard]] uint32_t insertChild(const void* bytes, uint32_t index, DSCrossTabGroupSubtotaller*& made);
    // Below zero when the held value sorts before `bytes`.
    int32_t compareValue(const DSCrossTabGroupSubtotaller& child, const void* bytes) const;
    // Merges `other`'s groups (a node of the same level) into this one,
    // making the missing ones: the column totals of a row group from its
    // member rows'.
    [[nodiscard]] uint32_t mergeNode(const DSCrossTabGroupNode& other);

    [[nodiscard]] uint32_t placeNodeCells(DSCrossTabGrid& grid, DSCrossTabColumnNode* reference, uint32_t& row,
        uint32_t& column);
    void countRows(uint32_t& count) const;

    uint16_t getLevel() const { return m_level; }
    uint32_t getChildCount() const { return static_cast<uint32_t>(m_children.size()); }
    DSCrossTabGroupSubtotaller* getChild(uint32_t index) const
    {
        return index < m_children.size() ? m_children[index].get() : nullptr;
    }
    // The extra value a level in a specified order by name reads; none.
    virtual DSDataValue* getExtraValue() const { return nullptr; }
    // Cross-tab groups never spill.
    bool isSpilling() const { return false; }
    void onNewGroup() {}

protected:
    virtual DSCrossTabGroupSubtotaller* createChild();
    RDFieldDefinition* groupField() const;

    DSCrossTabTotaller& m_totaller;
    uint16_t m_level;
    std::vector<std::unique_ptr<DSCrossTabGroupSubtotaller>> m_children;
    mutable uint32_t m_lastFound = 0;
    // Each text a record routed here had, with its child: a text seen
    // before needs no search and so no collation. Exact texts only: a text
    // equal to a held one is equal under every collation.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
    };
    std::unordered_map<std::u16string, DSCrossTabGroupSubtotaller*, TextHash, std::equal_to<>> m_routedTexts;
};

class DSCrossTabColumnNode final : public DSCrossTabGroupNode {
public:
    using DSCrossTabGroupNode::DSCrossTabGroupNode;
    // Adds the children's spans, keeping the sum.
    void countNodeColumns(uint32_t& count);
    uint16_t getColumnCount() const { return m_columnCount; }

protected:
    DSCrossTabGroupSubtotaller* createChild() override;

private:
    uint16_t m_columnCount = 0;
};

// The grand total, level 0.
class DSCrossTabSubtotaller final : public CSObject {
public:
    explicit DSCrossTabSubtotaller(DSCrossTabTotaller& totaller) : m_totaller(totaller) {}
    ~DSCrossTabSubtotaller() override;

    // The row node, the column node, and for a cross-tab without
    // groupings the summaries; 14594.
    [[nodiscard]] uint32_t initialize();
    [[nodiscard]] uint32_t accumulateRecord(DSRecord& record);
    // Every group's summaries, the row groups' column totals rolled up.
    [[nodiscard]] uint32_t completeTree();
    [[nodiscard]] uint32_t addRowGroups(DSCrossTabGrid& grid, uint32_t& index);
    [[nodiscard]] uint32_t addColumnGroups(DSCrossTabGrid& grid, uint32_t& index);
    // The grand-total row first, then the row groups' rows.
    [[nodiscard]] uint32_t placeCells(DSCrossTabGrid& grid);
    uint32_t countRows() const;
    uint32_t countColumns() const;

    DSCrossTabGroupNode* getRowNode() const { return m_rows.get(); }
    DSCrossTabColumnNode* getColumnNode() const { return m_columns.get(); }
    DSSummaryUnion& getSummaries() { return m_summaries; }

private:
    [[nodiscard]] uint32_t rollUpColumns(DSCrossTabGroupSubtotaller& group);

    DSCrossTabTotaller& m_totaller;
    DSSummaryUnion m_summaries;
    std::unique_ptr<DSCrossTabGroupNode> m_rows;
    std::unique_ptr<DSCrossTabColumnNode> m_columns;
};
