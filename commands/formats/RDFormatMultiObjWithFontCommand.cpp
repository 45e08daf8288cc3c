/*
 * Applies object format, adornment, font and colour to a whole selection as one step. The
 * constructor only copies its input; setup turns the copies into one child command per object and
 * then drops them, so it can do its work just once.
 */
#include "commands/formats/RDFormatMultiObjWithFontCommand.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDFormatObjWithFontCommand.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatMultiObjWithFontCommand, RDMultipleCommandSetupPerformTogetherCommand)

RDFormatMultiObjWithFontCommand::RDFormatMultiObjWithFontCommand(RDReportDocument* document,
    const std::vector<RDReportObject*>& objects, const RDReportObjectFormatInterface& formatOptions,
    const RDAdornmentTypeInterface& adornmentOptions, const CSFontDescription& font, uint32_t colour,
    const RDFontColourInterface& fontColourOptions)
    : RDMultipleCommandSetupPerformTogetherCommand(document, RDFormatObjectCommand::NameId), m_objects(objects),
      m_formatOptions(CopyObjectFormatOptions(formatOptions)), m_adornmentOptions(CopyAdornmentOptions(adornmentOptions)),
      m_font(font), m_fontColourOptions(CopyFontColourOptions(fontColourOptions)), m_colour(colour)
{
    // A constructor cannot return a status, so the failed copy is noted here and reported by
    // setup.
    if (!m_fontColourOptions)
        m_constructionStatus = Status::MemoryFull;
}

// Defined here because the header only forward-declares the option types, and unique_ptr needs
// them complete to delete them.
RDFormatMultiObjWithFontCommand::~RDFormatMultiObjWithFontCommand() = default;

uint32_t RDFormatMultiObjWithFontCommand::setup()
{
    // The noted status goes first: if the font-colour copy and another copy are both missing, the
    // answer is MemoryFull, not NotSupported.
    uint32_t status = m_constructionStatus ? ReportError(m_constructionStatus) : Status::Ok;
    if (status == Status::Ok && (!m_formatOptions || !m_adornmentOptions))
        status = ReportError(Status::NotSupported);
    if (status == Status::Ok)
        status = AddChildPerObject(*this, m_objects, [this](RDReportObject& object, CSCommand*& child) {
            child = new (std::nothrow) RDFormatObjWithFontCommand(getDocument(), &object, *m_formatOptions,
                *m_adornmentOptions, m_font, m_colour, *m_fontColourOptions);
            return child ? Status::Ok : ReportError(Status::MemoryFull);
        });
    // Runs after a failure as well; nothing of the caller's selection is held once setup returns.
    m_objects.clear();
    m_formatOptions.reset();
    m_adornmentOptions.reset();
    m_fontColourOptions.reset();
    return status;
}
