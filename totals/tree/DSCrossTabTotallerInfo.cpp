/*
 * Builds the totaller info of a cross-tab from a Description: first a grand total that receives
 * all the summaries, then one grouping per row and column. Work goes on in a local pointer that is
 * moved to the caller as the last step, so a failure anywhere leaves the caller with none. The
 * order in which groupings are appended is what makes the later lookup by level work.
 */
#include "totals/tree/DSCrossTabTotallerInfo.h"

#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDGroupOptions.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfo.h"

#include <new>

DSCrossTabTotallerInfo::DSCrossTabTotallerInfo(DSTotallerInfo* owner, RDReportObject* object, uint16_t flag)
    : m_owner(owner), m_object(object), m_flag(flag)
{
}

DSCrossTabTotallerInfo::~DSCrossTabTotallerInfo() = default;

DSCrossTabGroupSubtotalInfo* DSCrossTabTotallerInfo::getGroupingInfo(uint16_t level) const
{
    // Levels count from 1 and the vector from 0, so level 3 reads entry 2. Level 0 is the grand
    // total, kept apart, and gives nullptr like a level past the last.
    return level >= 1 && level <= m_groupings.size() ? m_groupings[level - 1].get() : nullptr;
}

uint32_t DSCrossTabTotallerInfo::create(DSTotallerInfo* owner, const Description& description,
    std::unique_ptr<DSCrossTabTotallerInfo>& made)
{
    made.reset();
    const size_t groupings = description.rows.size() + description.columns.size();
    // Rows and columns share the limit: 20 rows with 5 columns pass, 20 with 6 do not.
    if (groupings > 25)
        return ReportError(Status::NotSupported);
    try {
        std::unique_ptr<DSCrossTabTotallerInfo> info(
            new DSCrossTabTotallerInfo(owner, description.object, description.flag));
        // The grand total counts as a level of its own: 2 rows and 1 column make 4, and the total
        // and each grouping are initialized with that same number.
        const auto levels = static_cast<uint16_t>(groupings + 1);
        info->m_rowCount = static_cast<uint16_t>(description.rows.size());
        info->m_grandTotal = std::make_unique<DSCrossTabSubtotalInfo>(owner);
        DSCrossTabSubtotalInfo& total = *info->m_grandTotal;
        if (const uint32_t status = total.initialize(levels))
            return status;
        const DSStringCompareRoutine routine = owner ? owner->getCompareRoutine() : nullptr;
        const uintptr_t context = owner ? owner->getCompareContext() : 0;
        // Every summary of a cross-tab is folded from the records of its
        // cells.
        for (size_t i = 0; i < description.summaries.size(); ++i) {
            DSSummaryInfo* summary = nullptr;
            if (const uint32_t status = DSSummaryInfo::create(description.summaries[i], routine, context, summary))
                return status;
            // A refused summary is in no list yet, so its use has to be given back here.
            if (!total.getSummaryInfos()->add(summary)) {
                summary->release();
                return ReportError(Status::MemoryFull);
            }
            if (!total.getAccumulatedIndices().add(static_cast<DWORD>(i)))
                return ReportError(Status::MemoryFull);
            if (summary->isPercentageSummary() && !total.getPercentageSummaryInfos()->add(summary))
                return ReportError(Status::MemoryFull);
        }
        uint16_t level = 0;
        // The level runs on from the rows into the columns: with 2 rows and 1 column the column
        // becomes level 3.
        for (const auto* list : {&description.rows, &description.columns}) {
            for (const RDGroupOptions* options : *list) {
                ++level;
                auto grouping = std::make_unique<DSCrossTabGroupSubtotalInfo>(owner, level);
                if (const uint32_t status = grouping->initialize(levels))
                    return status;
                // Missing options still leave a grouping in place, otherwise the levels after it
                // would shift.
                if (options)
                    grouping->takeGroupOptions(*options);
                // Values outside the specified order are dropped at this
                // level.
                if (grouping->discardsOthers() && !total.getDiscardingLevels().add(level))
                    return ReportError(Status::MemoryFull);
                info->m_groupings.push_back(std::move(grouping));
            }
        }
        made = std::move(info);
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
}
