/*
 * Formats the lines and boxes of a mixed selection as one step. The constructor copies the
 * selection and the options, and setup makes a child command for each line or box before it drops
 * the copies, so setup can do its work just once.
 */
#include "commands/formats/RDFormatMultipleDrawingObjectCommand.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDFormatDrawingObjectCommand.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatMultipleDrawingObjectCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDFormatMultipleDrawingObjectCommand::RDFormatMultipleDrawingObjectCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects, const RDReportObjectFormatInterface& formatOptions,
    const RDAdornmentTypeInterface& adornmentOptions, uint16_t extendToBottom, uint16_t closeAtPageBreak)
    : RDMultipleCommandSetupPerformTogetherCommand(document, RDFormatObjectCommand::NameId), m_objects(objects),
      m_extendToBottom(extendToBottom), m_closeAtPageBreak(closeAtPageBreak),
      m_formatOptions(CopyObjectFormatOptions(formatOptions)), m_adornmentOptions(CopyAdornmentOptions(adornmentOptions))
{
}

RDFormatMultipleDrawingObjectCommand::~RDFormatMultipleDrawingObjectCommand() = default;

uint32_t RDFormatMultipleDrawingObjectCommand::setup()
{
    // The constructor does not report a failed copy; it shows up here as a null pointer, before
    // the lambda below dereferences it.
    uint32_t status = m_formatOptions && m_adornmentOptions ? Status::Ok : ReportError(Status::NotSupported);
    if (status == Status::Ok)
        status = AddChildPerObject(*this, m_objects, [this](RDReportObject& object, CSCommand*& child) {
            // Ok with no child set means the object is passed over, not that setup failed: a line,
            // a text and a box give two children.
            if (!object.isLineObject() && !object.isBoxObject())
                return Status::Ok;
            child = new (std::nothrow) RDFormatDrawingObjectCommand(getDocument(), &object, *m_formatOptions,
                *m_adornmentOptions, m_extendToBottom, m_closeAtPageBreak);
            return child ? Status::Ok : ReportError(Status::MemoryFull);
        });
    // The lambda uses the copies through this, so they may go only after AddChildPerObject has
    // returned.
    m_objects.clear();
    m_formatOptions.reset();
    m_adornmentOptions.reset();
    return status;
}
