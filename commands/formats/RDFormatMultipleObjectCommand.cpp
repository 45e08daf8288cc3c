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

RDFormatMultipleObjectCommand::~RDFormatMultipleObjectCommand() = default;

uint32_t RDFormatMultipleObjectCommand::setup()
{
    uint32_t status = m_formatOptions && m_adornmentOptions ? Status::Ok : ReportError(Status::NotSupported);
    for (size_t i = 0; status == Status::Ok && i < m_objects.size(); ++i) {
        if (!m_objects[i])
            status = ReportError(Status::NotSupported);
        else if (!addCommand(new (std::nothrow) RDFormatObjectCommand(getDocument(), m_objects[i], *m_formatOptions,
                *m_adornmentOptions, m_bookmark.get())))
            status = ReportError(Status::MemoryFull);
    }
    if (status != Status::Ok)
        deleteCommands();
    m_objects.clear();
    m_formatOptions.reset();
    m_adornmentOptions.reset();
    m_bookmark.reset();
    return status;
}
