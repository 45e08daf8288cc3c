#pragma once
// How the report state reaches the totaller info its saved totals were
// computed with and the summary infos of its running totals, which the
// totals layer above the data engine makes: that layer installs a provider;
// without one the state records none and makes none.
#include <cstdint>
#include <vector>

class CSObject;
class DSSummaryInfoList;
class RDFieldDefinition;
class RDReportDefinition;

class DSTotallerInfoProvider {
public:
    virtual ~DSTotallerInfoProvider() = default;
    // A new info of the report's levels `first` to `last` with one use, in
    // `outInfo`; a status.
    [[nodiscard]] virtual uint32_t create(RDReportDefinition* definition, uint16_t first, uint16_t last,
        CSObject*& outInfo) const = 0;
    virtual void addUse(CSObject* info) const = 0;
    virtual void releaseUse(CSObject* info) const = 0;
    // Whether the info no longer describes the report's totals.
    virtual bool hasChanged(RDReportDefinition* definition, const CSObject* info) const = 0;

    // A new list with one use, in `outList`, of one summary info per
    // running total of `runningTotals`, in that order, each comparing
    // strings as the report does; a status.
    [[nodiscard]] virtual uint32_t createSummaryInfoList(RDReportDefinition* definition,
        const std::vector<RDFieldDefinition*>& runningTotals, DSSummaryInfoList*& outList) const = 0;
    virtual void addListUse(DSSummaryInfoList* list) const = 0;
    virtual void releaseListUse(DSSummaryInfoList* list) const = 0;
};

// The installed provider (none: none); not owned.
void SetTotallerInfoProvider(const DSTotallerInfoProvider* provider);
const DSTotallerInfoProvider* GetTotallerInfoProvider();
