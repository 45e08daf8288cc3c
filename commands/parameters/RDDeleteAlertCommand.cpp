/*
 * The constructor writes the alert into a memory file and keeps the bytes with the alert's name.
 * perform finds the alert by that name and hands it to RemoveReportAlert; undo reads the bytes
 * into a new alert and adds it to the definition. No alert pointer is kept between these steps, so
 * a later perform works on the alert that undo made.
 */
#include "commands/parameters/RDDeleteAlertCommand.h"

#include "commands/parameters/RDAlertEditing.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"

#include <new>

IMPLEMENT_DYNAMIC(RDDeleteAlertCommand, RDReportCommand)

namespace {

constexpr UINT AlertImageGrowBytes = 1024;
constexpr int AlertImageBufferBytes = 4096;

// The alert's own document wins, so the later search by name runs in the report that holds the
// alert; a null alert or one without a document falls back to `document`.
RDReportDocument* alertDocumentOr(RDReportAlert* alert, RDReportDocument* document)
{
    auto* own = alert ? dynamic_cast<RDReportDocument*>(alert->getDocument()) : nullptr;
    return own ? own : document;
}

} // namespace

RDDeleteAlertCommand::RDDeleteAlertCommand(RDReportDocument* document, RDReportAlert* alert)
    : RDReportCommand(alertDocumentOr(alert, document), NameId)
{
    if (!alert) {
        m_captureStatus = Status::MemoryFull;
        return;
    }
    m_name = alert->getName();
    CSMemFile file(AlertImageGrowBytes);
    uint32_t status = Status::Ok;
    {
        CSArchive archive(&file, CArchive::store, AlertImageBufferBytes);
        status = alert->storeSnapshot(archive);
        // Closing runs even after a failed store, but its status counts only when the store
        // succeeded, so the first error is the one kept.
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
    }
    if (status) {
        m_captureStatus = Status::MemoryFull;
        return;
    }
    // The length must be read before detach, which hands the buffer over to m_image.
    m_image.length = static_cast<UINT>(file.getFileObject()->GetLength());
    m_image.bytes.reset(file.detach());
}

uint32_t RDDeleteAlertCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportAlert* alert = definition ? definition->findAlert(m_name) : nullptr;
    if (!alert)
        return ReportError(Status::MemoryFull);
    return RemoveReportAlert(*alert);
}

uint32_t RDDeleteAlertCommand::undo()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition || !m_image.bytes)
        return ReportError(Status::MemoryFull);
    auto* alert = new (std::nothrow) RDReportAlert(definition);
    if (!alert)
        return ReportError(Status::MemoryFull);
    // Holds the alert while it is loaded and added; the release at the end leaves it to the
    // definition.
    alert->addReference();
    CSMemFile file(0);
    // Read only: the bytes stay the image's for the next undo.
    uint32_t status = file.attach(m_image.bytes.get(), m_image.length, 0);
    if (!status) {
        CSArchive archive(&file, CArchive::load, AlertImageBufferBytes);
        status = alert->loadSnapshot(archive);
        if (uint32_t closed = RecordFormat::closeArchive(archive); status == Status::Ok)
            status = closed;
    }
    (void)file.detach();
    // An alert that was not read whole is never linked or added.
    if (!status) {
        LinkAlertMessageFormula(*alert);
        alert->updateEvaluationLevel();
        if (definition->addAlert(alert))
            definition->sortAlerts();
        else
            status = ReportError(Status::MemoryFull);
    }
    markModified();
    alert->releaseReference();
    return status;
}
