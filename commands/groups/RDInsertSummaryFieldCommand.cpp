/*
 * Inserts a summary for a group described by its options, making the group first when the report
 * lacks it. Setup settles which pair is meant: an existing one is remembered by index, while a
 * missing one gets a prepared insertion command whose index is known only after perform. Perform
 * then either moves an object that already shows the summary, leaves it alone, or places a new
 * one. Undo and redo replay whichever of these sub-commands exist, with the group outermost in the
 * order: first to be made and last to be removed.
 */
#include "commands/groups/RDInsertSummaryFieldCommand.h"

#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "commands/groups/RDInsertSummaryCommand.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"

#include <new>

IMPLEMENT_DYNAMIC(RDInsertSummaryFieldCommand, RDReportCommand)

RDInsertSummaryFieldCommand::RDInsertSummaryFieldCommand(RDReportDocument* document, int32_t nameId,
    RDFieldDefinition* field, int32_t operation, int32_t argument, const RDSummaryFieldOptions& options,
    const LOGFONTW& font, const RDGroupOptions* groupOptions, int16_t repeatGroupHeader, int16_t keepGroupTogether,
    int16_t insertGroupNameField, int16_t placeAtRectangle, const RECT& rectangle, RDFieldDefinition* secondField)
    : RDReportCommand(document, nameId), m_field(field), m_secondField(secondField), m_operation(operation),
      m_argument(argument),
      m_options(options), m_font(font), m_groupOptions(groupOptions), m_repeatGroupHeader(repeatGroupHeader),
      m_keepGroupTogether(keepGroupTogether), m_insertGroupNameField(insertGroupNameField),
      m_placeAtRectangle(placeAtRectangle), m_rectangle(rectangle)
{
}

RDInsertSummaryFieldCommand::~RDInsertSummaryFieldCommand() = default;

// Searches from the outermost group and returns the first match. It gives null both when nothing
// matches and when there are no options.
RDAreaPair* RDInsertSummaryFieldCommand::findGroup() const
{
    RDReportDefinition* definition = getReportDefinition();
    for (int32_t n = 0; m_groupOptions && n < definition->getNGroups(); ++n) {
        if (definition->getGroupAreaPair(n)->matchesGroup(*m_groupOptions, false, false))
            return definition->getGroupAreaPair(n);
    }
    return nullptr;
}

uint32_t RDInsertSummaryFieldCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_field)
        return ReportError(Status::NotSupported);
    // Without options the target is the report's own pair; with them, an insertion is prepared
    // only if no group matches.
    if (RDAreaPair* pair = m_groupOptions ? findGroup() : definition->getReportAreaPair()) {
        m_pairIndex = definition->getAreaPairIndex(pair);
    } else {
        // The insertion command copies the options in its constructor, so the caller's pointer can
        // be dropped at the end of setup.
        m_group.reset(new (std::nothrow) RDInsertGroupAreaPairCommand(getDocument(), *m_groupOptions,
            m_repeatGroupHeader, m_keepGroupTogether, m_insertGroupNameField));
        if (!m_group)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_group->setup())
            return status;
    }
    // The options are the caller's: they are not kept past setup.
    m_groupOptions = nullptr;
    return 0;
}

uint32_t RDInsertSummaryFieldCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (m_group) {
        if (uint32_t status = m_group->perform())
            return status;
        // The new group is the last one, but its group number is not its index in the list of all
        // area pairs, so that index is asked for here.
        m_pairIndex = definition->getAreaPairIndex(definition->getGroupAreaPair(definition->getNGroups() - 1));
    }
    RDAreaPair* pair = definition->getAreaPair(m_pairIndex);
    RDSummaryFieldDefinition* summary = nullptr;
    if (uint32_t status = findOrAddSummaryField(definition, pair, m_field, m_operation, m_secondField, m_argument,
            m_options, summary))
        return status;
    // The pair already shows this summary, so no second object is placed. Without placeAtRectangle
    // the existing object keeps its position and nothing is recorded for it.
    if (RDReportObject* shown = pair->findFieldObject(summary)) {
        if (!m_placeAtRectangle)
            return 0;
        // Kept, so that undo puts the object back where it was.
        m_move.reset(new (std::nothrow)
                RDChangeObjectBoundsCommand(getDocument(), shown, m_rectangle, nullptr, 0, 0, 1, 0, 0, 0, 0, 0, 0));
        if (!m_move)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = m_move->setup())
            return status;
        return m_move->perform();
    }
    // The last argument is the reverse of placeAtRectangle: an exact rectangle turns guideline
    // placement off.
    return m_placement.perform(getDocument(), pair, summary, m_font, m_rectangle,
        NewObjectFonts::getColour(RDInsertSummaryCommand::SummaryFieldKind), !m_placeAtRectangle);
}

uint32_t RDInsertSummaryFieldCommand::undo()
{
    if (m_move) {
        if (uint32_t status = m_move->undo())
            return status;
    }
    if (uint32_t status = m_placement.undo(getDocument()))
        return status;
    // The group goes last, after the object in its footer has been taken out.
    return m_group ? m_group->undo() : 0;
}

uint32_t RDInsertSummaryFieldCommand::redo()
{
    // The group must be back before an object can be moved or placed in it.
    if (m_group) {
        if (uint32_t status = m_group->redo())
            return status;
    }
    // A run that moved an existing object placed no new one, so redo ends with the move.
    if (m_move)
        return m_move->redo();
    return m_placement.redo(getDocument());
}
