/*
 * Makes an adornment child and an object format child in the constructor, which has no way to
 * return a status. setup therefore finds out by counting whether both are there.
 */
#include "commands/formats/RDFormatObjectCommand.h"

#include "commands/formats/FormatOptionMerges.h"
#include "commands/formats/RDChangeAdornmentCommand.h"
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDFormatObjectCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDFormatObjectCommand::RDFormatObjectCommand(RDReportDocument* document, RDReportObject* object,
    const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
    const RDReportPartBookmark* bookmark)
    : RDMultipleCommandSetupPerformTogetherCommand(document, NameId)
{
    if (!object)
        return;
    if (!addCommand(new (std::nothrow) RDChangeAdornmentCommand(document, object, adornmentOptions)))
        return;
    std::unique_ptr<RDReportObjectFormatInterface> format
        = MergeObjectFormatOptions(object->getObjectFormat(), formatOptions);
    if (format)
        (void)addCommand(new (std::nothrow) RDChangeObjectFormatCommand(document, object, *format, -1, bookmark));
}

uint32_t RDFormatObjectCommand::setup()
{
    // A null object or a failed adornment child leaves a count of 0, and a failed format merge
    // leaves 1. More than 2 is accepted, so a derived class can add children of its own.
    return getCommandCount() < 2 ? ReportError(Status::MemoryFull) : Status::Ok;
}
