#pragma once
// A handle on one group of a totaller tree, named by its path, through
// which formatting, export and the viewers read the group's records and
// summaries and reach the neighbouring groups. A node does not own its
// group and must not outlive the totaller; whoever receives a node owns
// it. Every look-up answers a status and a new node, or none with status 0
// when there is no such group.
//
// While the totaller has a spilled partner (a spilled first pass runs), the
// groups closed before the open ones live in the partner's spilled levels:
// a node counts the spilled children before its in-memory ones, and the
// navigation of DSTotallerNodeBase hands out spilled nodes for them and
// asks the partner for neighbours and parents by path and by position.
// The typed navigation answers only with in-memory groups.
#include "data/totals/DSGroupPath.h"
#include "foundation/object/CSObject.h"
#include "totals/tree/DSTotallerNodeBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CString;
class DSCachedDataValue;
class DSDrillDownParameters;
class DSSubtotaller;
class DSSummaryUnion;
class DSTotaller;

class DSTotallerNode : public CSObject, public DSTotallerNodeBase {
public:
    DSTotallerNode(const DSTotaller& totaller, DSSubtotaller& group, const DSGroupPath& path)
        : m_totaller(totaller), m_group(group), m_path(path)
    {
    }

    const DSGroupPath& getPath() const override { return m_path; }
    uint16_t getLevel() const override { return m_path.depth; }
    uint32_t getFirstPosition() const override;
    uint32_t getRecordCount() const override;
    uint32_t getFirstRecordNumber() const override;
    // A merged group's record runs; one run for any other group.
    uint32_t getRangeCount() const;
    [[nodiscard]] uint32_t getRange(uint32_t index, uint32_t& first, uint32_t& count) const;
    bool isMergedGroup() const override;
    // The group's name (DSSubtotaller::getGroupName without keeping
    // values); the text of its value and a new value the caller releases,
    // nothing for the report.
    [[nodiscard]] uint32_t getGroupName(CString& text) const;
    [[nodiscard]] uint32_t getGroupName(std::u16string& text) const override;
    [[nodiscard]] uint32_t getGroupValueText(CString& text, DSCachedDataValue*& value) const;
    bool hasChildren() const override;
    // The spilled children (with a spilled partner) and the in-memory ones.
    uint32_t getChildCount() const override;
    // The children that come before the in-memory ones from the spilled
    // partner; 0 without one.
    uint32_t getSpilledChildCount() const
    {
        countSpilledChildren();
        return m_spilledCount;
    }
    const DSSummaryUnion& getSummaries() const;
    // A new copy of the group's summaries; 14594 when it cannot be made.
    [[nodiscard]] uint32_t copySummaryUnion(std::unique_ptr<DSSummaryUnion>& copy) const override;
    // The group's result of `summary` (none without one); status 0.
    [[nodiscard]] uint32_t getSummaryValue(const class RDFieldDefinition* summary, const void*& value) const;
    // The group's summaries into a record's value store (DSSummaryUnion::
    // putResults): nothing before they are finished, the first failing
    // write's status.
    [[nodiscard]] uint32_t putSummariesIntoRecord(
        const std::function<uint32_t(class RDFieldDefinition* summary, const void* bytes)>& write) const;
    // No group of this tree carries the extra flag.
    uint16_t getExtraFlag() const { return 0; }
    // The group's depth in its level's hierarchy and its number of
    // hierarchy children; 0 for the report and outside hierarchies.
    uint16_t getHierarchyLevel() const override;
    uint32_t getHierarchyChildCount() const override;

    // What a drill-down into this group shows: its level, first position
    // and record count, the level's group fields with the group's values
    // (none for a merged group or the report), its path and merge flag.
    // 30344 with cause 14594 when it cannot be made.
    [[nodiscard]] uint32_t createDrillDownParameters(std::unique_ptr<DSDrillDownParameters>& parameters) const;

    // 30350 with cause 30347 for an index at or past the child count, with
    // cause 14596 for a spilled child.
    [[nodiscard]] uint32_t getChildNode(uint32_t index, std::unique_ptr<DSTotallerNode>& node) const;
    [[nodiscard]] uint32_t getChildNodeForPosition(uint32_t position, std::unique_ptr<DSTotallerNode>& node) const;
    // The in-memory child whose group value is `bytes` (the child's group
    // field's form); none when no child holds it.
    [[nodiscard]] uint32_t getChildNodeForValue(const void* bytes, std::unique_ptr<DSTotallerNode>& node) const;
    [[nodiscard]] uint32_t getNextSibling(std::unique_ptr<DSTotallerNode>& node) const;
    [[nodiscard]] uint32_t getPreviousSibling(std::unique_ptr<DSTotallerNode>& node) const;
    // The next group of the same level in output order, across parents.
    [[nodiscard]] uint32_t getNextGroup(std::unique_ptr<DSTotallerNode>& node) const;
    // The previous group of the same level in output order; none for the
    // first.
    [[nodiscard]] uint32_t getPreviousGroup(std::unique_ptr<DSTotallerNode>& node) const;
    // None for the report.
    [[nodiscard]] uint32_t getParentNode(std::unique_ptr<DSTotallerNode>& node) const;

    // The navigation over the mixed tree: without a spilled partner the
    // same answers as above.
    [[nodiscard]] uint32_t getChildNode(uint32_t index, std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getChildNodeForPosition(uint32_t position,
        std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getNextSibling(std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getPreviousSibling(std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getNextGroup(std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getPreviousGroup(std::unique_ptr<DSTotallerNodeBase>& node) const override;
    [[nodiscard]] uint32_t getParentNode(std::unique_ptr<DSTotallerNodeBase>& node) const override;

private:
    [[nodiscard]] uint32_t sibling(uint32_t index, std::unique_ptr<DSTotallerNode>& node) const;
    uint32_t memoryChildCount() const;
    // With a spilled partner, on first need: the spilled groups of the
    // next level between this group's first position and its first
    // in-memory child's.
    void countSpilledChildren() const;
    // The spilled children of the parent, which come before this node's
    // in-memory siblings.
    uint32_t parentSpilledCount() const;

    const DSTotaller& m_totaller;
    DSSubtotaller& m_group;
    DSGroupPath m_path;
    mutable bool m_spilledCounted = false;
    mutable uint32_t m_firstSpilled = 0;
    mutable uint32_t m_spilledCount = 0;
};
