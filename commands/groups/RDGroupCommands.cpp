/*
 * Inserts, deletes and reorders groups by passing the very pair objects between the command and
 * the report, without images. For an insert or a delete, m_inReport records who owns the pair:
 * while it is false the command does, and its destructor frees the pair. The flag therefore
 * changes only after the report's call has succeeded.
 */
#include "commands/groups/RDGroupCommands.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDAreaPair.h"

IMPLEMENT_DYNAMIC(RDInsertGroupCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDDeleteGroupCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDReorderGroupsCommand, RDReportCommand)

RDInsertGroupCommand::RDInsertGroupCommand(RDReportDocument* document, RDGroupAreaPair* pair)
    : RDReportCommand(document), m_pair(pair)
{
}

RDInsertGroupCommand::~RDInsertGroupCommand()
{
    // A null pair is harmless here, as delete ignores it.
    if (!m_inReport)
        delete m_pair;
}

uint32_t RDInsertGroupCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_pair)
        return ReportError(Status::NotSupported);
    if (!definition->insertGroupAreaPair(m_pair, true))
        return ReportError(Status::MemoryFull);
    m_inReport = true;
    return 0;
}

uint32_t RDInsertGroupCommand::undo()
{
    if (uint32_t status = getReportDefinition()->deleteGroupAreaPair(m_pair, true))
        return status;
    m_inReport = false;
    return 0;
}

RDDeleteGroupCommand::RDDeleteGroupCommand(RDReportDocument* document, RDGroupAreaPair* pair)
    : RDReportCommand(document), m_pair(pair)
{
}

RDDeleteGroupCommand::~RDDeleteGroupCommand()
{
    if (!m_inReport)
        delete m_pair;
}

uint32_t RDDeleteGroupCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_pair)
        return ReportError(Status::NotSupported);
    // Read before the deletion, while the pair still has its place; a pair taken from index 1 is
    // given back to index 1 by undo.
    m_groupIndex = m_pair->getAreaPairCode().getGroupIndex();
    if (uint32_t status = definition->deleteGroupAreaPair(m_pair, true))
        return status;
    m_inReport = false;
    return 0;
}

uint32_t RDDeleteGroupCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition->restoreGroupAreaPair(m_pair, m_groupIndex))
        return ReportError(Status::MemoryFull);
    m_inReport = true;
    // Listeners are told only once the pair is back in the report.
    getDocument()->fireChange(nullptr, RDEditHints::GroupAreaPairs, nullptr);
    getDocument()->setModified(TRUE, FALSE);
    return 0;
}

RDReorderGroupsCommand::RDReorderGroupsCommand(RDReportDocument* document, std::vector<RDGroupAreaPair*> newOrder)
    : RDReportCommand(document), m_newOrder(std::move(newOrder))
{
}

uint32_t RDReorderGroupsCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // Emptied first, so that a repeated perform does not append: with three groups the list holds
    // three entries after each run, not six after the second.
    m_oldOrder.clear();
    for (int32_t n = 0; n < definition->getNGroups(); ++n)
        m_oldOrder.push_back(definition->getGroupAreaPair(n));
    return definition->reorderGroups(m_newOrder);
}

uint32_t RDReorderGroupsCommand::undo()
{
    // The order is kept as pointers, not copies, so the recorded pairs must still exist here.
    return getReportDefinition()->reorderGroups(m_oldOrder);
}
