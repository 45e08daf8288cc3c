#pragma once
// The totaller of one cross-tab: its grand total (level 0, every summary
// of the cross-tab folded from records) and its groupings, the rows first
// (levels 1 to r), then the columns (r + 1 to r + c), each with the group
// fields of its group options. The cross-tab object describes itself with
// a Description; the level of the report that holds the object lists the
// made info (DSTotallerInfo::addCrossTab).
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class DSCrossTabGroupSubtotalInfo;
class DSCrossTabSubtotalInfo;
class DSTotallerInfo;
class RDGroupOptions;
class RDReportObject;
class RDSummaryFieldDefinition;

class DSCrossTabTotallerInfo : public CSObject {
public:
    struct Description {
        RDReportObject* object = nullptr;
        // The cross-tab object's flag for its totaller.
        uint16_t flag = 0;
        std::vector<RDSummaryFieldDefinition*> summaries;
        std::vector<const RDGroupOptions*> rows;
        std::vector<const RDGroupOptions*> columns;
    };

    // The totaller of `description`'s cross-tab, with `owner`'s string
    // comparison; a summary that cannot be computed gives its status
    // (14594 when memory is short).
    [[nodiscard]] static uint32_t create(DSTotallerInfo* owner, const Description& description,
        std::unique_ptr<DSCrossTabTotallerInfo>& made);

    DSCrossTabTotallerInfo(const DSCrossTabTotallerInfo&) = delete;
    DSCrossTabTotallerInfo& operator=(const DSCrossTabTotallerInfo&) = delete;
    ~DSCrossTabTotallerInfo() override;

    DSTotallerInfo* getOwner() const { return m_owner; }
    RDReportObject* getCrossTabObject() const { return m_object; }
    uint16_t getFlag() const { return m_flag; }
    DSCrossTabSubtotalInfo* getGrandTotalInfo() const { return m_grandTotal.get(); }
    uint16_t getRowCount() const { return m_rowCount; }
    uint16_t getGroupingCount() const { return static_cast<uint16_t>(m_groupings.size()); }
    // Levels 1 to rows + columns; none outside them.
    DSCrossTabGroupSubtotalInfo* getGroupingInfo(uint16_t level) const;

private:
    DSCrossTabTotallerInfo(DSTotallerInfo* owner, RDReportObject* object, uint16_t flag);

    DSTotallerInfo* m_owner;
    RDReportObject* m_object;
    uint16_t m_flag;
    uint16_t m_rowCount = 0;
    std::unique_ptr<DSCrossTabSubtotalInfo> m_grandTotal;
    std::vector<std::unique_ptr<DSCrossTabGroupSubtotalInfo>> m_groupings;
};
