/*
 * Switches an object between two complete formats held as images in m_formats. The constructor
 * takes both images and keeps the outcome in m_capture, since a constructor returns no status;
 * setup reports it. Perform and undo both call apply, which recreates the chosen format, hands it
 * to the report definition and then sets the matching bookmark.
 */
#include "commands/formats/RDChangeObjectFormatCommand.h"

#include "commands/formats/FormatSnapshots.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportPartBookmark.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(RDChangeObjectFormatCommand, RDChangeObjectCommand)

RDChangeObjectFormatCommand::RDChangeObjectFormatCommand(RDReportDocument* document, RDReportObject* object,
    const RDReportObjectFormatInterface& format, int32_t nameId, const RDReportPartBookmark* bookmark)
    : RDChangeObjectCommand(document, nameId == -1 ? DefaultNameId : nameId, object), m_formats(document)
{
    // A missing object or format leaves `before` null, and captureFormatCopies gives the status
    // for it.
    const RDReportObjectFormatInterface* current = object ? object->getObjectFormat() : nullptr;
    std::unique_ptr<RDReportObjectFormatInterface> before(current ? current->clone() : nullptr);
    std::unique_ptr<RDReportObjectFormatInterface> after(format.clone());
    m_capture = captureFormatCopies(m_formats, before.get(), after.get());
    // The bookmark is copied only once the images are taken, so an earlier failure status is not
    // overwritten.
    if (bookmark && m_capture == Status::Ok) {
        m_newBookmark = new (std::nothrow) RDReportPartBookmark(*bookmark);
        if (!m_newBookmark)
            m_capture = ReportError(Status::MemoryFull);
    }
}

RDChangeObjectFormatCommand::~RDChangeObjectFormatCommand()
{
    delete m_newBookmark;
}

uint32_t RDChangeObjectFormatCommand::setup()
{
    if (m_capture != Status::Ok)
        return m_capture;
    return getTargetObject() ? Status::Ok : ReportError(Status::NotSupported);
}

uint32_t RDChangeObjectFormatCommand::apply(bool after)
{
    RDReportObject* object = getTargetObject();
    RDReportDefinition* definition = getReportDefinition();
    if (!object || !definition)
        return ReportError(Status::NotSupported);
    // A fresh format is made from the image on each call, so the images can serve again for the
    // next one.
    auto format = recreatedFormat<RDReportObjectFormatInterface>(
        after ? m_formats.createAfterFormat() : m_formats.createBeforeFormat());
    if (!format)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = definition->changeObjectFormat(object, *format))
        return status;
    // Reached only after the definition has accepted the format, so a refused change leaves the
    // bookmark alone.
    restoreReportPartBookmark(after ? m_newBookmark : getSavedReportPartBookmark());
    return Status::Ok;
}

uint32_t RDChangeObjectFormatCommand::perform()
{
    return apply(true);
}

uint32_t RDChangeObjectFormatCommand::undo()
{
    return apply(false);
}
