/*
 * Reorders the groups by position. Setup checks the wanted order against the current one and turns
 * it into a permutation; perform and undo both go through reorder, with the permutation and its
 * inverse. The analysis update is set up while the groups still stand in their old order, and it
 * follows the groups in both directions.
 */
#include "commands/groups/RDReorderGroupAreaPairCommand.h"

#include "commands/analysis/RDUpdateAnalysisObjectsCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(RDReorderGroupAreaPairCommand, RDReportCommand)

RDReorderGroupAreaPairCommand::RDReorderGroupAreaPairCommand(RDReportDocument* document,
    std::vector<RDGroupAreaPair*> pairsInNewOrder)
    : RDReportCommand(document, NameId), m_newOrder(std::move(pairsInNewOrder))
{
}

RDReorderGroupAreaPairCommand::~RDReorderGroupAreaPairCommand() = default;

uint32_t RDReorderGroupAreaPairCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    std::vector<RDGroupAreaPair*> current;
    for (int32_t n = 0; n < definition->getNGroups(); ++n)
        current.push_back(definition->getGroupAreaPair(n));
    if (m_newOrder.size() != current.size())
        return ReportError(Status::NotSupported);
    m_permutation.clear();
    // With groups A, B, C now and C, A, B wanted, the permutation becomes 2, 0, 1.
    for (RDGroupAreaPair* pair : m_newOrder) {
        const auto found = std::find(current.begin(), current.end(), pair);
        const auto old = static_cast<uint32_t>(found - current.begin());
        // An unknown pair is not found, and a repeated one gives an old position already listed.
        // With the equal sizes checked above, passing both tests means every group occurs exactly
        // once.
        if (found == current.end() || std::find(m_permutation.begin(), m_permutation.end(), old)
            != m_permutation.end())
            return ReportError(Status::NotSupported);
        m_permutation.push_back(old);
    }
    m_groupCount = static_cast<uint32_t>(current.size());
    m_newOrder.clear();
    m_analysisUpdate.reset(new (std::nothrow) RDUpdateAnalysisObjectsCommand(getDocument()));
    return m_analysisUpdate ? m_analysisUpdate->setup() : ReportError(Status::MemoryFull);
}

uint32_t RDReorderGroupAreaPairCommand::reorder(const std::vector<uint32_t>& from)
{
    RDReportDefinition* definition = getReportDefinition();
    // The stored positions only make sense for the number of groups that setup saw.
    if (static_cast<uint32_t>(definition->getNGroups()) != m_groupCount)
        return ReportError(Status::NotSupported);
    // All pairs are looked up before anything moves, because the positions refer to the order as
    // it is now.
    std::vector<RDGroupAreaPair*> pairs;
    for (uint32_t old : from)
        pairs.push_back(definition->getGroupAreaPair(static_cast<int32_t>(old)));
    return definition->reorderGroups(pairs);
}

uint32_t RDReorderGroupAreaPairCommand::perform()
{
    if (uint32_t status = reorder(m_permutation))
        return status;
    return m_analysisUpdate ? m_analysisUpdate->perform() : 0;
}

uint32_t RDReorderGroupAreaPairCommand::undo()
{
    // The group now at position i goes back to position m_permutation[i].
    std::vector<uint32_t> inverse(m_permutation.size());
    // For 2, 0, 1 the inverse is 1, 2, 0, which turns C, A, B back into A, B, C.
    for (uint32_t i = 0; i < m_permutation.size(); ++i)
        inverse[m_permutation[i]] = i;
    if (uint32_t status = reorder(inverse))
        return status;
    return m_analysisUpdate ? m_analysisUpdate->undo() : 0;
}
