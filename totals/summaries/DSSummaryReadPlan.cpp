/*
 * Turns the summary indices of one place into entries holding what each record's accumulation
 * would otherwise look up in the infos again. The entries keep the order of the indices, and a
 * change to an info after build is not seen until the next build.
 */
#include "totals/summaries/DSSummaryReadPlan.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/containers/CSDWordArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"

#include <new>

uint32_t DSSummaryReadPlan::build(DSSummaryInfoList* list, const CSDWordArray& indices, DSRecordFieldReads& reads)
{
    // The list is kept without a use taken, so its owner must outlive the plan.
    m_list = list;
    m_entries.clear();
    // Set from the indices, not the entries: a plan whose infos were all skipped still lists some.
    m_listsAny = indices.getSize() != 0;
    try {
        for (int32_t i = 0; i < indices.getSize(); ++i) {
            Entry entry;
            entry.index = static_cast<uint16_t>(indices.getAt(i));
            const DSSummaryInfo* info = list ? list->getAt(entry.index) : nullptr;
            if (!info) {
                entry.outside = true;
                m_entries.push_back(entry);
                continue;
            }
            if (info->isForcedOnly())
                continue;
            entry.fromOverride = info->getOverrideField() != nullptr;
            entry.field = entry.fromOverride ? info->getOverrideField() : info->getSummarizedField();
            if (!entry.field)
                continue;
            entry.operation = info->getOperation();
            entry.type = entry.field->getValueType();
            entry.place = reads.placeOf(entry.field);
            entry.secondField = info->getSecondField();
            if (entry.secondField)
                entry.secondPlace = reads.placeOf(entry.secondField);
            m_entries.push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        m_entries.clear();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
