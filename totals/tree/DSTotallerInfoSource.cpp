/*
 * Answers the totaller-info builder's questions straight from a report definition, keeping no
 * copy, so each call sees the report as it stands then. Levels count from 0 for the report and 1
 * for the outermost group, while the definition numbers its group area pairs from 0; the methods
 * here translate between the two. A missing manager, area pair, area or section gives an empty
 * answer, not an error.
 */
#include "totals/tree/DSTotallerInfoSource.h"

#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>

uint16_t DSReportDefinitionTotallerSource::getGroupCount() const
{
    // Clamping comes before the narrowing cast, which would turn -1 into 65535. So -1 gives 0 and
    // 30 gives 25, and the other methods take this result as their highest level.
    return static_cast<uint16_t>(std::clamp(m_definition.getNGroups(), 0, 25));
}

// Scans the manager's whole summary list on each call and keeps its order, which callers comparing
// two lists depend on.
std::vector<RDSummaryFieldDefinition*> DSReportDefinitionTotallerSource::getSummaries(uint16_t level) const
{
    std::vector<RDSummaryFieldDefinition*> summaries;
    const RDFieldManagerInterface* manager = m_definition.getFieldManager();
    if (!manager)
        return summaries;
    const int32_t kind = RDFieldDefinitionInterface::SummaryKind;
    for (int32_t i = 0; i < manager->getNFields(kind); ++i) {
        auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(manager->getField(kind, i));
        if (summary && summary->getGroupNumber() == level)
            summaries.push_back(summary);
    }
    return summaries;
}

const RDGroupOptions* DSReportDefinitionTotallerSource::getGroupOptions(uint16_t level) const
{
    // Level 1 reads pair 0. The range test runs first, so level 0 never reaches the subtraction.
    const RDGroupAreaPair* pair = level >= 1 && level <= getGroupCount() ? m_definition.getGroupAreaPair(level - 1) : nullptr;
    return pair ? &pair->getGroupOptions() : nullptr;
}

uint16_t DSReportDefinitionTotallerSource::getSectionOption(uint16_t level) const
{
    const RDGroupAreaPair* pair = level >= 1 && level <= getGroupCount() ? m_definition.getGroupAreaPair(level - 1) : nullptr;
    // A result of 0 can mean either a missing pair or a header word whose low 16 bits are zero.
    return pair ? static_cast<uint16_t>(pair->getHeaderAreaWord()) : 0;
}

int32_t DSReportDefinitionTotallerSource::getRecordSortFieldCount() const
{
    return m_definition.getNRecordSortFields();
}

RDSortField* DSReportDefinitionTotallerSource::getRecordSortField(int32_t index) const
{
    return m_definition.getRecordSortField(index);
}

int32_t DSReportDefinitionTotallerSource::getGroupSortFieldCount() const
{
    return m_definition.getNGroupSortFields();
}

RDSortField* DSReportDefinitionTotallerSource::getGroupSortField(int32_t index) const
{
    return m_definition.getGroupSortField(index);
}

DSStringCompareRoutine DSReportDefinitionTotallerSource::getStringCompare(uintptr_t& context) const
{
    return m_definition.getStringCompareRoutine(context);
}

std::vector<RDReportObject*> DSReportDefinitionTotallerSource::getSectionObjects(uint16_t level) const
{
    std::vector<RDReportObject*> objects;
    const RDAreaPair* pair = level == 0 ? m_definition.getReportAreaPair()
        : level <= getGroupCount()      ? m_definition.getGroupAreaPair(level - 1)
                                        : nullptr;
    if (!pair)
        return objects;
    // Header objects go in before footer objects, the order the interface promises.
    for (const bool header : {true, false}) {
        const RDArea* area = pair->getArea(header);
        for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
            const RDSection* section = area->getSection(s);
            for (int32_t o = 0; section && o < section->getObjectCount(); ++o)
                if (RDReportObject* object = section->getObject(o))
                    objects.push_back(object);
        }
    }
    return objects;
}

std::vector<RDReportObject*> DSReportDefinitionTotallerSource::getCrossTabObjects() const
{
    std::vector<RDReportObject*> objects;
    // Empty slots are dropped, so a position in the result can be lower than the definition's own
    // index.
    for (int32_t i = 0; i < m_definition.getCrossTabObjectCount(); ++i)
        if (RDReportObject* object = m_definition.getCrossTabObjectAt(i))
            objects.push_back(object);
    return objects;
}
