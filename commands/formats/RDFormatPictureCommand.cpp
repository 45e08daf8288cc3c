/*
 * Groups a complete RDFormatObjectCommand with a picture cropping command, both made in the
 * constructor, and lets setup check by count that both were added.
 */
#include "commands/formats/RDFormatPictureCommand.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDChangePictureFormatCommand.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatPictureCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDFormatPictureCommand::RDFormatPictureCommand(RDReportDocument* document, RDReportObject* object,
    const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
    const PictureCropScale& cropScale, const RDReportPartBookmark* bookmark)
    : RDMultipleCommandSetupPerformTogetherCommand(document, RDFormatObjectCommand::NameId)
{
    if (!object)
        return;
    addCommand(new (std::nothrow) RDFormatObjectCommand(document, object, formatOptions, adornmentOptions, bookmark));
    addCommand(new (std::nothrow) RDChangePictureFormatCommand(document, object, cropScale));
}

uint32_t RDFormatPictureCommand::setup()
{
    // The nested format command counts as one child whatever it holds; if it lacks a child, its
    // own setup reports that. With a null object the count is 0, so this fails.
    return getCommandCount() < 2 ? ReportError(Status::MemoryFull) : Status::Ok;
}
