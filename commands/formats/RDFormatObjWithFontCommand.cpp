/*
 * Adds a font change as a further child to the adornment and format children that the base class
 * makes. The constructor copies the font colour options and remembers the object. setup lets the
 * base check its children first, then has makeFontCommand choose the font child by the kind of
 * object.
 */
#include "commands/formats/RDFormatObjWithFontCommand.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/RDChangeFontColourFormulaCommand.h"
#include "commands/formats/RDChangeTextFontColourCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/text/RDTextObject.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatObjWithFontCommand, RDFormatObjectCommand)

RDFormatObjWithFontCommand::RDFormatObjWithFontCommand(RDReportDocument* document, RDReportObject* object,
    const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
    const CSFontDescription& font, uint32_t colour, const RDFontColourInterface& fontColourOptions)
    : RDFormatObjectCommand(document, object, formatOptions, adornmentOptions),
      m_fontColourOptions(CopyFontColourOptions(fontColourOptions)), m_font(font), m_colour(colour), m_object(object)
{
    // A constructor cannot return a status, so the failure is kept here for setup to report.
    if (!m_fontColourOptions)
        m_constructionStatus = Status::MemoryFull;
}

RDFormatObjWithFontCommand::~RDFormatObjWithFontCommand() = default;

// Needs a non-null m_object, which setup checks first. Null stands for an unsupported object as
// well as for a step that failed; setup reports both as MemoryFull.
std::unique_ptr<CSCommand> RDFormatObjWithFontCommand::makeFontCommand()
{
    if (auto* text = dynamic_cast<RDTextObject*>(m_object))
        return std::unique_ptr<CSCommand>(new (std::nothrow) RDChangeTextFontColourCommand(getDocument(), text,
            m_font, m_colour));
    if (!m_object->isFieldObject() && !m_object->isSubreportObject())
        return nullptr;
    std::unique_ptr<RDFieldFontColourInterface> fontColour;
    if (MakeObjectFontColour(*m_object, m_fontColourOptions.get(), m_font, m_colour, fontColour) != Status::Ok)
        return nullptr;
    return std::unique_ptr<CSCommand>(new (std::nothrow) RDChangeFontColourFormulaCommand(getDocument(), m_object,
        *fontColour));
}

uint32_t RDFormatObjWithFontCommand::setup()
{
    // A null object already fails here: the base constructor adds no child for it, and a count of
    // 0 is below the 2 the base setup asks for.
    uint32_t status = m_constructionStatus ? ReportError(m_constructionStatus) : RDFormatObjectCommand::setup();
    if (status == Status::Ok) {
        std::unique_ptr<CSCommand> font = m_object ? makeFontCommand() : nullptr;
        if (!font || !addCommand(font.release()))
            status = ReportError(Status::MemoryFull);
    }
    m_fontColourOptions.reset();
    m_object = nullptr;
    return status;
}
