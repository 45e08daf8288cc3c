/*
 * Copies each group's options, pair and indent into an editable entry and later turns the entries
 * into one composite command, so the report's groups stay as they are until the caller executes
 * what buildCommand returns.
 */
#include "designer/experts/RVHierarchicalOptions.h"

#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/groups/RDChangeGroupOptionsCommand.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"

#include <new>

void RVHierarchicalOptionsArray::fill(const RDReportDefinition& definition)
{
    m_entries.clear();
    for (int32_t i = 0; i < definition.getNGroups(); ++i) {
        RDGroupAreaPair* pair = definition.getGroupAreaPair(i);
        m_entries.push_back(std::make_unique<RVHierarchicalOptions>(pair->getGroupOptions(), pair,
            pair->getGroupIndent()));
    }
}

CSCommand* RVHierarchicalOptionsArray::buildCommand(RDReportDocument& document) const
{
    auto* composite = new (std::nothrow) RDMultipleCommandCommand(&document, ChangeNameId);
    if (!composite)
        return nullptr;
    // An entry without a pair has no group to change and is skipped.
    for (const auto& entry : m_entries) {
        const RDGroupAreaPair* pair = entry->getGroupAreaPair();
        auto* change = pair ? new (std::nothrow) RDChangeGroupOptionsCommand(&document, pair,
                                  entry->getGroupOptions(), pair->getRepeatGroupHeader(),
                                  pair->getKeepGroupTogether(), entry->getIndent())
                            : nullptr;
        // A change the composite did not accept is still this method's, so it is deleted on its
        // own before the composite goes with the changes already added.
        if (pair && (!change || !composite->addCommand(change))) {
            delete change;
            delete composite;
            return nullptr;
        }
    }
    return composite;
}
