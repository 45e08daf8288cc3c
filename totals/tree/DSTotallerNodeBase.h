#pragma once
// What every node of a totaller answers, wherever its group lives: in the
// in-memory tree (DSTotallerNode) or in spilled levels
// (DSSpilledTotallerNode). While a spilled first pass runs, one walk of the
// groups meets both kinds, so the navigation below hands out nodes of
// either kind through this base. The concrete classes keep their own typed
// operations for callers that know where the groups live.
#include "data/totals/DSGroupPath.h"

#include <cstdint>
#include <memory>
#include <string>

class DSSummaryUnion;

class DSTotallerNodeBase {
public:
    DSTotallerNodeBase() = default;
    DSTotallerNodeBase(const DSTotallerNodeBase&) = default;
    DSTotallerNodeBase& operator=(const DSTotallerNodeBase&) = delete;
    virtual ~DSTotallerNodeBase() = default;

    virtual const DSGroupPath& getPath() const = 0;
    virtual uint16_t getLevel() const = 0;
    virtual uint32_t getFirstPosition() const = 0;
    virtual uint32_t getRecordCount() const = 0;
    virtual uint32_t getFirstRecordNumber() const = 0;
    virtual bool isMergedGroup() const = 0;
    // Nothing for the report.
    [[nodiscard]] virtual uint32_t getGroupName(std::u16string& text) const = 0;
    virtual bool hasChildren() const = 0;
    virtual uint32_t getChildCount() const = 0;
    virtual uint16_t getHierarchyLevel() const { return 0; }
    virtual uint32_t getHierarchyChildCount() const { return 0; }
    // A new union holding the group's summaries; 14594 when it cannot be
    // made.
    [[nodiscard]] virtual uint32_t copySummaryUnion(std::unique_ptr<DSSummaryUnion>& copy) const = 0;

    // Each answers a status and a new node, or none with status 0 when
    // there is no such group.
    [[nodiscard]] virtual uint32_t getChildNode(uint32_t index, std::unique_ptr<DSTotallerNodeBase>& node) const = 0;
    [[nodiscard]] virtual uint32_t getChildNodeForPosition(uint32_t position,
        std::unique_ptr<DSTotallerNodeBase>& node) const = 0;
    [[nodiscard]] virtual uint32_t getNextSibling(std::unique_ptr<DSTotallerNodeBase>& node) const = 0;
    [[nodiscard]] virtual uint32_t getPreviousSibling(std::unique_ptr<DSTotallerNodeBase>& node) const = 0;
    [[nodiscard]] virtual uint32_t getNextGroup(std::unique_ptr<DSTotallerNodeBase>& node) const = 0;
    [[nodiscard]] virtual uint32_t getPreviousGroup(std::unique_ptr<DSTotallerNodeBase>& node) const = 0;
    [[nodiscard]] virtual uint32_t getParentNode(std::unique_ptr<DSTotallerNodeBase>& node) const = 0;
};
