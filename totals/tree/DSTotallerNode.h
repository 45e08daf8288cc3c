#pragma once
// A handle on one group of a totaller tree, named by its path, through
// which formatting, export and the viewers read the group's records and
// summaries and reach the neighbouring groups. A node does not own its
// group and must not outlive the totaller; whoever receives a node owns
// it. Every look-up answers a status and a new node, or none with status 0
// when there is no such group.
#include "data/totals/DSGroupPath.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <functional>
#include <memory>

class CString;
class DSCachedDataValue;
class DSDrillDownParameters;
class DSSubtotaller;
class DSSummaryUnion;
class DSTotaller;

class DSTotallerNode : public CSObject {
public:
    DSTotallerNode(const DSTotaller& totaller, DSSubtotaller& group, const DSGroupPath& path)
        : m_totaller(totaller), m_group(group), m_path(path)
    {
    }

    const DSGroupPath& getPath() const { return m_path; }
    uint16_t getLevel() const { return m_path.depth; }
    uint32_t getFirstPosition() const;
    uint32_t getRecordCount() const;
    uint32_t getFirstRecordNumber() const;
    // A merged group's record runs; one run for any other group.
    uint32_t getRangeCount() const;
    [[nodiscard]] uint32_t getRange(uint32_t index, uint32_t& first, uint32_t& count) const;
    bool isMergedGroup() const;
    // The group's name (DSSubtotaller::getGroupName without keeping
    // values); the text of its value and a new value the caller releases,
    // nothing for the report.
    [[nodiscard]] uint32_t getGroupName(CString& text) const;
    [[nodiscard]] uint32_t getGroupValueText(CString& text, DSCachedDataValue*& value) const;
    bool hasChildren() const;
    uint32_t getChildCount() const;
    const DSSummaryUnion& getSummaries() const;
    // A new copy of the group's summaries; 14594 when it cannot be made.
    [[nodiscard]] uint32_t copySummaryUnion(std::unique_ptr<DSSummaryUnion>& copy) const;
    // The group's result of `summary` (none without one); status 0.
    [[nodiscard]] uint32_t getSummaryValue(const class RDFieldDefinition* summary, const void*& value) const;
    // Once the group's summaries are finished, hands each result (not the
    // copies kept for percentage bases) to `write` with its summary field,
    // for the record's value store; the status of the last write, 0 when
    // there is nothing to write.
    [[nodiscard]] uint32_t putSummariesIntoRecord(
        const std::function<uint32_t(class RDFieldDefinition* summary, const void* bytes)>& write) const;
    // No group of this tree carries the extra flag.
    uint16_t getExtraFlag() const { return 0; }
    // The group's depth in its level's hierarchy and its number of
    // hierarchy children; 0 for the report and outside hierarchies.
    uint16_t getHierarchyLevel() const;
    uint32_t getHierarchyChildCount() const;

    // What a drill-down into this group shows: its level, first position
    // and record count, the level's group fields with the group's values
    // (none for a merged group or the report), its path and merge flag.
    // 30344 with cause 14594 when it cannot be made.
    [[nodiscard]] uint32_t createDrillDownParameters(std::unique_ptr<DSDrillDownParameters>& parameters) const;

    // 30350 with cause 30347 for an index at or past the child count.
    [[nodiscard]] uint32_t getChildNode(uint32_t index, std::unique_ptr<DSTotallerNode>& node) const;
    [[nodiscard]] uint32_t getChildNodeForPosition(uint32_t position, std::unique_ptr<DSTotallerNode>& node) const;
    [[nodiscard]] uint32_t getNextSibling(std::unique_ptr<DSTotallerNode>& node) const;
    [[nodiscard]] uint32_t getPreviousSibling(std::unique_ptr<DSTotallerNode>& node) const;
    // The next group of the same level in output order, across parents.
    [[nodiscard]] uint32_t getNextGroup(std::unique_ptr<DSTotallerNode>& node) const;
    // The previous group of the same level in output order; none for the
    // first.
    [[nodiscard]] uint32_t getPreviousGroup(std::unique_ptr<DSTotallerNode>& node) const;
    // None for the report.
    [[nodiscard]] uint32_t getParentNode(std::unique_ptr<DSTotallerNode>& node) const;

private:
    [[nodiscard]] uint32_t sibling(uint32_t index, std::unique_ptr<DSTotallerNode>& node) const;

    const DSTotaller& m_totaller;
    DSSubtotaller& m_group;
    DSGroupPath m_path;
};
