/*
 * Gives one group a set of values, and takes it back by running the same routine on the old set.
 * setup must come first: it fills both images and decides whether a nested command for charts and
 * maps is needed. perform and undo then load an image, write the values to the pair, and run the
 * nested command after that. No pointer to the pair is kept; it is looked up by index on each
 * call, so the index must name the same group each time.
 */
#include "commands/groups/RDChangeGroupOptionsCommand.h"

#include "commands/analysis/RDUpdateAnalysisObjectsCommand.h"
#include "commands/groups/GroupImages.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeGroupOptionsCommand, RDReportCommand)

namespace {

// 0xFFFF stands for a pair that was not found. The kind is checked before the downcast, so an
// index that leads to another kind of pair gives null and not a wrongly typed pointer.
RDGroupAreaPair* groupPairAt(const RDReportDefinition* definition, uint16_t index)
{
    RDAreaPair* pair = definition && index != 0xFFFF ? definition->getAreaPair(index) : nullptr;
    return pair && pair->getKind() == RDAreaPairCode::GroupKind ? static_cast<RDGroupAreaPair*>(pair) : nullptr;
}

} // namespace

RDChangeGroupOptionsCommand::RDChangeGroupOptionsCommand(RDReportDocument* document, const RDGroupAreaPair* pair,
    const RDGroupOptions& newOptions, int16_t repeatGroupHeader, int16_t keepGroupTogether, int32_t groupIndent)
    : RDReportCommand(document, NameId), m_newOptions(new (std::nothrow) RDGroupOptions(newOptions))
{
    // A constructor cannot return a status, so a pair that is not in the report leaves the index
    // at 0xFFFF and setup fails on it.
    const int32_t index = getReportDefinition() ? getReportDefinition()->getAreaPairIndex(pair) : -1;
    if (index >= 0)
        m_pairIndex = static_cast<uint16_t>(index);
    m_new.repeatGroupHeader = repeatGroupHeader;
    m_new.keepGroupTogether = keepGroupTogether;
    m_new.groupIndent = groupIndent;
}

RDChangeGroupOptionsCommand::~RDChangeGroupOptionsCommand() = default;

uint32_t RDChangeGroupOptionsCommand::setup()
{
    RDGroupAreaPair* pair = groupPairAt(getReportDefinition(), m_pairIndex);
    if (!pair)
        return ReportError(Status::NotSupported);
    if (!m_newOptions)
        return ReportError(Status::MemoryFull);
    m_old.repeatGroupHeader = pair->getRepeatGroupHeader();
    m_old.keepGroupTogether = pair->getKeepGroupTogether();
    m_old.groupIndent = pair->getGroupIndent();
    if (uint32_t status = storeGroupOptionsImage(pair->getGroupOptions(), m_old.options))
        return status;
    if (uint32_t status = storeGroupOptionsImage(*m_newOptions, m_new.options))
        return status;
    const RDGroupOptions& current = pair->getGroupOptions();
    const auto specified = [](const RDGroupOptions& options) {
        return options.getSortDirection() == RDGroupOptions::SpecifiedOrder;
    };
    // Condition fields are compared by pointer, so this must run while the copied options still
    // exist. Moving between two directions that are both not SpecifiedOrder, on the same field,
    // makes no nested command; moving from one of them to SpecifiedOrder turns specified() from
    // false to true and makes one.
    if (current.getConditionField() != m_newOptions->getConditionField()
        || specified(current) != specified(*m_newOptions)) {
        m_analysisUpdate.reset(new (std::nothrow) RDUpdateAnalysisObjectsCommand(getDocument()));
        if (!m_analysisUpdate)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_analysisUpdate->setup())
            return status;
    }
    // The image replaces the copy from here on, as the fields the copy names may be replaced by
    // other commands. A second setup would find no copy and fail.
    m_newOptions.reset();
    return 0;
}

uint32_t RDChangeGroupOptionsCommand::apply(const Values& values)
{
    RDReportDefinition* definition = getReportDefinition();
    RDGroupAreaPair* pair = groupPairAt(definition, m_pairIndex);
    if (!pair)
        return ReportError(Status::NotSupported);
    std::unique_ptr<RDGroupOptions> options;
    // Loaded before the first setter runs, so a failed load leaves the pair unchanged.
    if (uint32_t status = loadGroupOptionsImage(values.options, definition, options))
        return status;
    pair->setGroupOptions(*options);
    pair->setRepeatGroupHeader(values.repeatGroupHeader);
    pair->setKeepGroupTogether(values.keepGroupTogether);
    pair->setGroupIndent(values.groupIndent);
    return 0;
}

// Passes the status through, so perform and undo can end with it; a failure gives neither the hint
// nor the modified mark.
uint32_t RDChangeGroupOptionsCommand::announce(uint32_t status)
{
    if (status == 0) {
        getDocument()->fireChange(nullptr, RDEditHints::GroupAreaPairs, nullptr);
        markModified();
    }
    return status;
}

uint32_t RDChangeGroupOptionsCommand::perform()
{
    if (uint32_t status = apply(m_new))
        return status;
    return announce(m_analysisUpdate ? m_analysisUpdate->perform() : 0);
}

uint32_t RDChangeGroupOptionsCommand::undo()
{
    if (uint32_t status = apply(m_old))
        return status;
    return announce(m_analysisUpdate ? m_analysisUpdate->undo() : 0);
}
