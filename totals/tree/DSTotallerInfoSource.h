#pragma once
// What the totaller-info builder reads of a report: its number of groups,
// the summaries of each level (0 the report, L the L-th group), the group
// options of each group, the record sort fields, the number of levels a
// written totaller keeps, and the report's string comparison. The data
// engine's view of the report definition answers these; so does a plain
// report definition (DSReportDefinitionTotallerSource).
#include "data/values/CompareDataValues.h"

#include <cstdint>
#include <vector>

class RDGroupOptions;
class RDReportObject;
class RDSortField;
class RDSummaryFieldDefinition;

class DSTotallerInfoSource {
public:
    virtual ~DSTotallerInfoSource() = default;

    virtual uint16_t getGroupCount() const = 0;
    // The summaries taken at `level`, in the report's order.
    virtual std::vector<RDSummaryFieldDefinition*> getSummaries(uint16_t level) const = 0;
    // The group options of group level 1 to n; none for others.
    virtual const RDGroupOptions* getGroupOptions(uint16_t level) const = 0;
    // A 16-bit option of the group level's area pair (0 without one).
    virtual uint16_t getSectionOption(uint16_t level) const = 0;
    virtual int32_t getRecordSortFieldCount() const = 0;
    virtual RDSortField* getRecordSortField(int32_t index) const = 0;
    // The sorts of groups by their summaries (kept apart from the record
    // sorts by the report); a source without them has none.
    virtual int32_t getGroupSortFieldCount() const { return 0; }
    virtual RDSortField* getGroupSortField(int32_t index) const
    {
        (void)index;
        return nullptr;
    }
    virtual uint16_t getSpillLevelCount() const = 0;
    virtual DSStringCompareRoutine getStringCompare(uintptr_t& context) const = 0;
    // The objects of the level's header sections and then of its footer
    // sections, each section's in its order (0 the report's); the
    // cross-tabs among them are totalled by the level's groups.
    virtual std::vector<RDReportObject*> getSectionObjects(uint16_t level) const
    {
        (void)level;
        return {};
    }
    // Every cross-tab of the report; those no level's sections hold are
    // totalled for each of their printings, after the pass.
    virtual std::vector<RDReportObject*> getCrossTabObjects() const { return {}; }
};

class RDReportDefinition;

// The source over a report definition: summaries from its field manager,
// by the level of the area pair each is taken at.
class DSReportDefinitionTotallerSource final : public DSTotallerInfoSource {
public:
    // `spillLevelCount`: what the report's data view would answer; the
    // definition itself has no such count.
    explicit DSReportDefinitionTotallerSource(const RDReportDefinition& definition, uint16_t spillLevelCount = 0)
        : m_definition(definition), m_spillLevelCount(spillLevelCount)
    {
    }

    uint16_t getGroupCount() const override;
    std::vector<RDSummaryFieldDefinition*> getSummaries(uint16_t level) const override;
    const RDGroupOptions* getGroupOptions(uint16_t level) const override;
    uint16_t getSectionOption(uint16_t level) const override;
    int32_t getRecordSortFieldCount() const override;
    RDSortField* getRecordSortField(int32_t index) const override;
    int32_t getGroupSortFieldCount() const override;
    RDSortField* getGroupSortField(int32_t index) const override;
    uint16_t getSpillLevelCount() const override { return m_spillLevelCount; }
    DSStringCompareRoutine getStringCompare(uintptr_t& context) const override;
    std::vector<RDReportObject*> getSectionObjects(uint16_t level) const override;
    // The definition's list of cross-tabs.
    std::vector<RDReportObject*> getCrossTabObjects() const override;

private:
    const RDReportDefinition& m_definition;
    uint16_t m_spillLevelCount;
};
