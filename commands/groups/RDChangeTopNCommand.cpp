/*
 * Builds one compound command from a list of group settings: an options change for each summarised
 * group that has an entry, then one replacement of the sort fields gathered on the way. The
 * constructor does this work and cannot return a status, so it keeps one in m_status, which setup
 * reports before the base class sets up the children.
 */
#include "commands/groups/RDChangeTopNCommand.h"

#include "commands/groups/RDChangeGroupOptionsCommand.h"
#include "commands/report/RDChangeSortFieldsCommand.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDAreaPair.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeTopNCommand, RDMultipleCommandCommand)

RDChangeTopNCommand::RDChangeTopNCommand(RDReportDocument* document,
    const std::vector<RDTopNGroupSettings>& perGroupSettings)
    : RDMultipleCommandCommand(document, NameId)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition) {
        m_status = Status::NotSupported;
        return;
    }
    RDSortFieldList sortFields;
    // Counts entries while n counts groups; they part at a group without summaries. If the second
    // of three groups has none, group 0 takes entry 0 and group 2 takes entry 1.
    size_t next = 0;
    for (int32_t n = 0; n < definition->getNGroups() && m_status == 0; ++n) {
        RDGroupAreaPair* pair = definition->getGroupAreaPair(n);
        CSObArray summaries;
        if (!pair->collectGroupFields(summaries, false) || summaries.getSize() == 0)
            continue;
        // Not a failure: m_status stays 0 and the sort change is still added with the fields
        // gathered so far.
        if (next >= perGroupSettings.size() || !perGroupSettings[next].options)
            break;
        const RDTopNGroupSettings& entry = perGroupSettings[next++];
        if (!add(new (std::nothrow) RDChangeGroupOptionsCommand(document, pair, *entry.options,
                pair->getRepeatGroupHeader(), pair->getKeepGroupTogether(), pair->getGroupIndent()))) {
            m_status = Status::MemoryFull;
            break;
        }
        for (const auto& [field, direction] : entry.sortFields) {
            if (direction == RDSortField::OriginalOrder)
                continue;
            auto* sortField = new (std::nothrow) RDSortField(field, direction);
            // A sort field that was not appended is out of deleteAll's reach, so it is deleted
            // here. The break leaves only the inner loop; the m_status test ends the outer one.
            if (!sortField || !sortFields.add(sortField)) {
                delete sortField;
                m_status = Status::MemoryFull;
                break;
            }
        }
    }
    if (m_status == 0 && !add(new (std::nothrow) RDChangeSortFieldsCommand(document, sortFields, 1)))
        m_status = Status::MemoryFull;
    sortFields.deleteAll();
}

bool RDChangeTopNCommand::add(CSCommand* command)
{
    return command && addCommand(command);
}

uint32_t RDChangeTopNCommand::setup()
{
    if (m_status)
        return ReportError(m_status);
    return RDMultipleCommandCommand::setup();
}
