/*
 * Adds the handling of a running total's own lifetime to the insertion of its field object. The
 * base class handles the object and the held command handles the field, with m_ownsField deciding
 * whether undo and redo run the held command too. The field has to exist whenever the object does,
 * which fixes the order of the steps. Hosts are notified and the document is marked modified only
 * after a whole step has succeeded.
 */
#include "commands/groups/RDInsertRunningTotalFieldObjectCommand.h"

#include "commands/groups/RDNewRunningTotalCommand.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(RDInsertRunningTotalFieldObjectCommand, RDInsertFieldObjectCommand)

RDInsertRunningTotalFieldObjectCommand::RDInsertRunningTotalFieldObjectCommand(RDReportDocument* document,
    RDNewRunningTotalCommand* newCommand, const LOGFONTW& font, RDSection* section, const RECT& rectangle,
    uint16_t heading, uint32_t fontColour)
    : RDInsertFieldObjectCommand(document, newCommand ? newCommand->getRunningTotal() : nullptr, font, section,
          rectangle, heading, fontColour),
      m_newCommand(newCommand)
{
}

// Clearing m_ownsField makes setup, undo and redo pass over the held command, which is null here.
RDInsertRunningTotalFieldObjectCommand::RDInsertRunningTotalFieldObjectCommand(RDReportDocument* document,
    RDRunningTotalFieldDefinition* runningTotal, const LOGFONTW& font, RDSection* section, const RECT& rectangle,
    uint16_t heading, uint32_t fontColour)
    : RDInsertFieldObjectCommand(document, runningTotal, font, section, rectangle, heading, fontColour),
      m_newCommand(nullptr), m_ownsField(false)
{
}

RDInsertRunningTotalFieldObjectCommand::~RDInsertRunningTotalFieldObjectCommand()
{
    delete m_newCommand;
}

uint32_t RDInsertRunningTotalFieldObjectCommand::setup()
{
    if (!m_ownsField)
        return RDInsertFieldObjectCommand::setup();
    // The first constructor accepts a null command and gives the base a null field; this check
    // stops such a command before the base's setup.
    if (!m_newCommand)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_newCommand->setup())
        return status;
    return RDInsertFieldObjectCommand::setup();
}

uint32_t RDInsertRunningTotalFieldObjectCommand::perform()
{
    // The held command is not performed here: the constructor has already fetched the running
    // total from it.
    if (uint32_t status = RDInsertFieldObjectCommand::perform())
        return status;
    getDocument()->fireChange(nullptr, Hint, nullptr);
    markModified();
    return Status::Ok;
}

uint32_t RDInsertRunningTotalFieldObjectCommand::undo()
{
    if (uint32_t status = RDInsertFieldObjectCommand::undo())
        return status;
    // The object is gone by now, so nothing placed by this command still shows the field being
    // removed.
    if (m_ownsField) {
        if (uint32_t status = m_newCommand->undo())
            return status;
    }
    getDocument()->fireChange(nullptr, Hint, nullptr);
    markModified();
    return Status::Ok;
}

uint32_t RDInsertRunningTotalFieldObjectCommand::redo()
{
    // The field comes back first, because the base's redo puts back an object that shows it.
    if (m_ownsField) {
        if (uint32_t status = m_newCommand->redo())
            return status;
    }
    if (uint32_t status = RDInsertFieldObjectCommand::redo())
        return status;
    getDocument()->fireChange(nullptr, Hint, nullptr);
    markModified();
    return Status::Ok;
}
