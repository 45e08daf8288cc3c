/*
 * Registers one constant provider through which the data engine gets totaller infos and
 * running-total summary lists without knowing their concrete types. Infos cross the interface as
 * plain CSObject pointers and are cast back on every call. Both kinds are counted by use: each
 * creating call hands its caller one use, which the matching release call gives back. The change
 * test reads the report afresh and compares it with what an info was built from.
 */
#include "totals/tree/DSTotallerInfoInstallation.h"

#include "data/state/DSTotallerInfoProvider.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerInfoSource.h"

namespace {

class TotalsLayerTotallerInfoProvider final : public DSTotallerInfoProvider {
public:
    // The use that DSTotallerInfo::create takes passes to the caller with `outInfo`, so no addUse
    // is needed for it. `outInfo` stays null on every failure.
    uint32_t create(RDReportDefinition* definition, uint16_t first, uint16_t last, CSObject*& outInfo) const override
    {
        (void)last;
        outInfo = nullptr;
        if (!definition)
            return ReportError(Status::NotSupported);
        const DSReportDefinitionTotallerSource source(*definition);
        DSTotallerInfo* made = nullptr;
        // Levels above the data source's first are not summarised by it.
        if (const uint32_t status = DSTotallerInfo::create(made, source, false, false, first))
            return status;
        outInfo = made;
        return Status::Ok;
    }

    // A null pointer or an object of another kind fails the cast and is passed over; releaseUse
    // does the same.
    void addUse(CSObject* info) const override
    {
        if (auto* totaller = dynamic_cast<DSTotallerInfo*>(info))
            totaller->addRef();
    }

    void releaseUse(CSObject* info) const override
    {
        if (auto* totaller = dynamic_cast<DSTotallerInfo*>(info))
            totaller->release();
    }

    // The report's groups, the summaries of each level or its string
    // comparison are no longer those the info was made for.
    bool hasChanged(RDReportDefinition* definition, const CSObject* info) const override
    {
        const auto* totaller = dynamic_cast<const DSTotallerInfo*>(info);
        // Without a definition or a totaller info there is nothing to compare, and the answer is
        // "unchanged".
        if (!definition || !totaller)
            return false;
        const DSReportDefinitionTotallerSource source(*definition);
        if (source.getGroupCount() != totaller->getGroupCount())
            return true;
        // The bound is inclusive because level 0 is the report: with two groups, levels 0, 1 and 2
        // are compared. The lists hold pointers, so a reordered, added or replaced summary counts
        // as a change, while one edited in place does not.
        for (uint16_t level = 0; level <= source.getGroupCount(); ++level) {
            if (source.getSummaries(level) != totaller->getSummaries(level))
                return true;
        }
        uintptr_t context = 0;
        const DSStringCompareRoutine routine = source.getStringCompare(context);
        return routine != totaller->getCompareRoutine() || context != totaller->getCompareContext();
    }

    uint32_t createSummaryInfoList(RDReportDefinition* definition, const std::vector<RDFieldDefinition*>& runningTotals,
        DSSummaryInfoList*& outList) const override
    {
        outList = nullptr;
        uintptr_t context = 0;
        const DSStringCompareRoutine routine = definition ? definition->getStringCompareRoutine(context) : nullptr;
        DSSummaryInfoList* list = DSSummaryInfoList::create();
        if (!list)
            return ReportError(Status::MemoryFull);
        // This use goes to the caller on success; every failure path below gives it back.
        list->addRef();
        for (RDFieldDefinition* field : runningTotals) {
            auto* total = dynamic_cast<RDRunningTotalFieldDefinition*>(field);
            if (!total) {
                list->release();
                return ReportError(Status::NotSupported);
            }
            DSSummaryInfo* info = nullptr;
            uint32_t status = DSSummaryInfo::create(total, routine, context, info);
            // A running total of a value known only while printing keeps its
            // place and computes nothing.
            if (status == DSTotallerStatus::SummaryOfPrintTimeField)
                status = DSSummaryInfo::createNotComputed(total, routine, context, info);
            if (status) {
                list->release();
                return status;
            }
            // A refused info does not belong to the list and has to be released on its own.
            if (!list->add(info)) {
                info->release();
                list->release();
                return ReportError(Status::MemoryFull);
            }
        }
        outList = list;
        return Status::Ok;
    }

    void addListUse(DSSummaryInfoList* list) const override
    {
        if (list)
            list->addRef();
    }

    void releaseListUse(DSSummaryInfoList* list) const override
    {
        if (list)
            list->release();
    }
};

const TotalsLayerTotallerInfoProvider totalsLayerProvider;

} // namespace

void InstallTotallerInfoProvider()
{
    SetTotallerInfoProvider(&totalsLayerProvider);
}
