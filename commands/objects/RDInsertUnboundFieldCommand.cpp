/*
 * Inserts an unbound field by running two sub-commands in order: one creates the formula, the
 * other places a field object for it. The second depends on the first, because the field is looked
 * up by name once the formula command has performed. Undo runs the two in the opposite order and
 * then discards them. What survives between runs is the plain input: name, value type, font,
 * section index and rectangle.
 */
#include "commands/objects/RDInsertUnboundFieldCommand.h"

#include "commands/formulas/RDFormulaFieldCommands.h"
#include "commands/objects/RDInsertFieldObjectCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/UnboundFieldFormula.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/NewObjectFonts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"

#include <new>

IMPLEMENT_DYNAMIC(RDInsertUnboundFieldCommand, RDReportCommand)

RDInsertUnboundFieldCommand::RDInsertUnboundFieldCommand(RDReportDocument* document, int32_t nameId,
    const CString& formulaName, int32_t valueType, const LOGFONTW& font, RDSection* section, int32_t x, int32_t y,
    int32_t width, int32_t height, uint16_t heading)
    : RDReportCommand(document, nameId), m_formulaName(formulaName), m_valueType(valueType), m_font(font),
      m_sectionIndex(getSectionIndex(section)), m_heading(heading), m_rectangle{x, y, x + width, y + height}
{
}

RDInsertUnboundFieldCommand::~RDInsertUnboundFieldCommand()
{
    deleteSubCommands();
}

// Resetting the pointers to null matters as much as the deletes: undo tests them to decide what
// there is to take back, and perform, undo and the destructor may all come through here.
void RDInsertUnboundFieldCommand::deleteSubCommands()
{
    delete m_fieldCommand;
    m_fieldCommand = nullptr;
    delete m_formulaCommand;
    m_formulaCommand = nullptr;
}

CString RDInsertUnboundFieldCommand::placeholderFormulaText(int32_t valueType)
{
    CString text;
    int32_t bytes = 0;
    // The byte count is a required output of the call and is not used here.
    GetUnboundFieldFormula(valueType, text, bytes);
    return text;
}

uint32_t RDInsertUnboundFieldCommand::perform()
{
    // Redo is also perform, so sub-commands left from an earlier run are dropped before new ones
    // overwrite the pointers.
    deleteSubCommands();
    RDReportDefinition* definition = getReportDefinition();
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    if (!fields)
        return ReportError(Status::NotSupported);
    m_formulaCommand = new (std::nothrow)
        RDNewFormulaCommand(getDocument(), m_formulaName, placeholderFormulaText(m_valueType), 0);
    if (!m_formulaCommand)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_formulaCommand->setup())
        return status;
    if (uint32_t status = m_formulaCommand->perform())
        return status;
    // From here on the formula exists in the report, so a failure has to be followed by its undo,
    // which the earlier returns do not need.
    uint32_t status = insertFieldObject(*fields);
    // A field that could not be placed leaves no formula behind.
    if (status)
        (void)m_formulaCommand->undo();
    return status;
}

uint32_t RDInsertUnboundFieldCommand::insertFieldObject(RDFieldManagerInterface& fields)
{
    // Looked up afresh on each run, since undo removes the formula and a field pointer from an
    // earlier perform could not be reused.
    auto* field = dynamic_cast<RDFieldDefinition*>(fields.findFormulaField(m_formulaName));
    if (!field)
        return ReportError(Status::NotSupported);
    m_fieldCommand = new (std::nothrow) RDInsertFieldObjectCommand(getDocument(), field, m_font,
        getSectionAt(m_sectionIndex), m_rectangle, m_heading, NewObjectFonts::getColour(NewObjectFonts::TextKind));
    if (!m_fieldCommand)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_fieldCommand->setup())
        return status;
    return m_fieldCommand->perform();
}

uint32_t RDInsertUnboundFieldCommand::undo()
{
    // The field object goes first because it refers to the formula's field. If either undo fails,
    // both sub-commands are kept, as the deletion below is not reached.
    if (m_fieldCommand) {
        if (uint32_t status = m_fieldCommand->undo())
            return status;
    }
    if (m_formulaCommand) {
        if (uint32_t status = m_formulaCommand->undo())
            return status;
    }
    deleteSubCommands();
    return 0;
}
