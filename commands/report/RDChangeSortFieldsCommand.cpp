/*
 * Exchanges a whole sort field list for another one kept as bytes. The constructor makes both
 * images and remembers how that went, setup only hands on that status, and perform and undo each
 * rebuild a list from an image and give it to the definition. The status from setup must therefore
 * be checked before perform.
 */
#include "commands/report/RDChangeSortFieldsCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"

IMPLEMENT_DYNAMIC(RDChangeSortFieldsCommand, RDReportCommand)

RDChangeSortFieldsCommand::RDChangeSortFieldsCommand(RDReportDocument* document, const RDSortFieldList& newFields,
    int32_t groupFlag)
    : RDReportCommand(document, NameId), m_groupFlag(groupFlag)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition) {
        m_captureStatus = ReportError(Status::NotSupported);
        return;
    }
    // The old list is captured first, and the new one only if that worked, so m_captureStatus
    // keeps the first failure.
    m_captureStatus = m_oldImage.storeFrom(*definition, m_groupFlag != 0);
    if (m_captureStatus == Status::Ok)
        m_captureStatus = m_newImage.store(newFields);
}

BOOL RDChangeSortFieldsCommand::isUndoable() const
{
    return TRUE;
}

uint32_t RDChangeSortFieldsCommand::setup()
{
    return m_captureStatus;
}

uint32_t RDChangeSortFieldsCommand::perform()
{
    return apply(m_newImage);
}

uint32_t RDChangeSortFieldsCommand::undo()
{
    return apply(m_oldImage);
}

uint32_t RDChangeSortFieldsCommand::apply(const RDSortFieldImage& image)
{
    RDReportDefinition* definition = getReportDefinition();
    RDSortFieldList fields;
    // An image of no fields loads as an empty list and still goes to the setter, so undo can
    // return a report to having no sort fields.
    uint32_t status = image.load(*definition, fields);
    if (status == Status::Ok)
        status = m_groupFlag ? definition->setGroupSortFields(fields) : definition->setRecordSortFields(fields);
    // The definition took copies.
    fields.deleteAll();
    if (status != Status::Ok)
        return status;
    getDocument()->setModified(TRUE, FALSE);
    getDocument()->fireChange(nullptr, SortFieldsHint, nullptr);
    return Status::Ok;
}
