/*
 * Places a summary of a field in the footer of a chosen group or of the report. Setup works out
 * the font and rectangle, and perform then obtains the summary definition and passes everything to
 * m_placement. Undo and redo go through m_placement alone, so they depend on an earlier perform
 * and don't look up the summary again.
 */
#include "commands/groups/RDInsertSummaryCommand.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"

IMPLEMENT_DYNAMIC(RDInsertSummaryCommand, RDReportCommand)

RDInsertSummaryCommand::RDInsertSummaryCommand(RDReportDocument* document, int32_t groupNumber,
    RDFieldDefinition* field, int32_t operation, RDFieldDefinition* secondField, int32_t argument,
    const RDSummaryFieldOptions& options)
    : RDReportCommand(document, NameId), m_groupNumber(groupNumber), m_field(field), m_operation(operation),
      m_secondField(secondField), m_argument(argument), m_options(options)
{
}

uint32_t RDInsertSummaryCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_field)
        return ReportError(Status::NotSupported);
    LogicalFont* font = NewObjectFonts::getFont(definition, SummaryFieldKind);
    m_rectangle = DefaultFieldRectangle(font ? font->getHeight() : 0);
    // Only the horizontal extent is copied; top and bottom keep the default made from the font
    // height. An object at x 1440 that is 900 wide gives left 1440 and right 2340.
    if (const RDReportObject* shown = FindFieldObjectForField(*definition, m_field)) {
        m_rectangle.left = shown->getTopLeft().x;
        m_rectangle.right = m_rectangle.left + shown->getWidth();
    }
    if (font)
        font->getLogFont(m_font, false);
    return 0;
}

uint32_t RDInsertSummaryCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // Looked up when the command runs, so the group number is read against the groups the report
    // has at that moment.
    RDAreaPair* pair = SummaryAreaPair(*definition, m_groupNumber);
    RDSummaryFieldDefinition* summary = nullptr;
    if (uint32_t status = findOrAddSummaryField(definition, pair, m_field, m_operation, m_secondField, m_argument,
            m_options, summary))
        return status;
    // The final true asks for placement on a guideline instead of exactly at the rectangle.
    return m_placement.perform(getDocument(), pair, summary, m_font, m_rectangle,
        NewObjectFonts::getColour(SummaryFieldKind), true);
}

uint32_t RDInsertSummaryCommand::undo()
{
    return m_placement.undo(getDocument());
}

uint32_t RDInsertSummaryCommand::redo()
{
    return m_placement.redo(getDocument());
}
