/*
 * Replaces the font and colour format of a field object or of a subreport object's caption. The
 * constructor stores copies of the present and the given format as images, setup passes on a
 * failed capture, and perform and undo run apply with the matching image. After the set, apply
 * tells the document's listeners and marks the document as modified, in both directions.
 */
#include "commands/formats/RDChangeFontColourFormulaCommand.h"

#include "commands/formats/FormatSnapshots.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/objects/RDSubreportObject.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDChangeFontColourFormulaCommand, RDChangeObjectCommand)

namespace {

// The design font and colour of the kinds that have one.
const RDFontColourInterface* designFontColourOf(const RDReportObject* object)
{
    if (const auto* field = dynamic_cast<const RDFieldObject*>(object))
        return field->getDesignFontColour();
    if (const auto* subreport = dynamic_cast<const RDSubreportObject*>(object))
        return subreport->getCaptionFontColour();
    // Any other kind has no before format, so the capture fails and setup turns the command down.
    return nullptr;
}

std::unique_ptr<RDFontColour> copyOfFontColour(const RDFontColourInterface* format)
{
    const auto* own = dynamic_cast<const RDFontColour*>(format);
    return std::unique_ptr<RDFontColour>(own ? new (std::nothrow) RDFontColour(*own, false) : nullptr);
}

} // namespace

RDChangeFontColourFormulaCommand::RDChangeFontColourFormulaCommand(RDReportDocument* document,
    RDReportObject* object, const RDFontColourInterface& fontColour)
    : RDChangeObjectCommand(document, NameId, object), m_formats(document)
{
    auto before = copyOfFontColour(designFontColourOf(object));
    auto after = copyOfFontColour(&fontColour);
    m_capture = captureFormatCopies(m_formats, before.get(), after.get());
}

uint32_t RDChangeFontColourFormulaCommand::setup()
{
    if (m_capture != Status::Ok)
        return m_capture;
    return getTargetObject() ? Status::Ok : ReportError(Status::NotSupported);
}

uint32_t RDChangeFontColourFormulaCommand::apply(bool after)
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    auto format = recreatedFormat<RDFontColour>(after ? m_formats.createAfterFormat() : m_formats.createBeforeFormat());
    if (!format)
        return ReportError(Status::MemoryFull);
    if (auto* field = dynamic_cast<RDFieldObject*>(object)) {
        // A refused format returns here, before the change is announced or the document marked.
        if (uint32_t status = field->setFontColour(*format))
            return status;
    } else if (auto* subreport = dynamic_cast<RDSubreportObject*>(object)) {
        // release hands the raw pointer over and leaves format null, unlike the field branch,
        // where the format is passed by reference and still freed here.
        subreport->setCaptionFontColour(format.release());
    }
    // The record lives on the stack, so it is valid only until apply returns.
    RDChangeObjectData record(object);
    getDocument()->fireChange(nullptr, RDEditHints::FieldFontColour, &record);
    getDocument()->setModified(TRUE, FALSE);
    return Status::Ok;
}

uint32_t RDChangeFontColourFormulaCommand::perform()
{
    return apply(true);
}

uint32_t RDChangeFontColourFormulaCommand::undo()
{
    return apply(false);
}
