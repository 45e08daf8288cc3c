/*
 * Builds one RDFormatObjectCommand for each object of a selection, all from the same set of
 * options. The constructor takes the copies; setup checks them, gives AddChildPerObject a callback
 * that makes each child, and then drops what only the building needed.
 */
#include "commands/formats/RDFormatMultipleObjectCommand.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatMultipleObjectCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDFormatMultipleObjectCommand::RDFormatMultipleObjectCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects, const RDReportObjectFormatInterface& formatOptions,
    const RDAdornmentTypeInterface& adornmentOptions, const RDReportPartBookmark* bookmark)
    : RDMultipleCommandSetupPerformTogetherCommand(document, RDFormatObjectCommand::NameId), m_objects(objects),
      m_formatOptions(CopyObjectFormatOptions(formatOptions)),
      m_adornmentOptions(CopyAdornmentOptions(adornmentOptions)), m_bookmark(CopyBookmark(bookmark))
{
}

// Defaulted here because the header only declares the option types, and unique_ptr needs the
// complete type to delete its object.
RDFormatMultipleObjectCommand::~RDFormatMultipleObjectCommand() = default;

uint32_t RDFormatMultipleObjectCommand::setup()
{
    // Both copies must exist before the callback runs, since it dereferences them. The bookmark is
    // optional, so it is passed on as a pointer that may be null.
    uint32_t status = m_formatOptions && m_adornmentOptions ? Status::Ok : ReportError(Status::NotSupported);
    if (status == Status::Ok)
        status = AddChildPerObject(*this, m_objects, [this](RDReportObject& object, CSCommand*& child) {
            child = new (std::nothrow)
                RDFormatObjectCommand(getDocument(), &object, *m_formatOptions, *m_adornmentOptions, m_bookmark.get());
            return child ? Status::Ok : ReportError(Status::MemoryFull);
        });
    m_objects.clear();
    m_formatOptions.reset();
    m_adornmentOptions.reset();
    m_bookmark.reset();
    return status;
}
