/*
 * Sets a subreport link through the report definition and can set it again in either direction
 * from stored field images. The constructor takes holds on the main and subreport fields, setup
 * stores images of the old link, the target and the new link, and perform sets the link from the
 * current field pointers and drops the holds. undo and redo first replace those pointers through
 * rebuild and then reuse perform, so the direction depends on which images were loaded.
 */
#include "commands/groups/RDChangeSubreportLinkCommand.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"

IMPLEMENT_DYNAMIC(RDChangeSubreportLinkCommand, RDReportCommand)

RDChangeSubreportLinkCommand::RDChangeSubreportLinkCommand(RDReportDocument* document,
    RDFieldDefinitionInterface* targetField, RDFieldDefinitionInterface* mainField,
    RDFieldDefinitionInterface* subreportField, RDReportDocument* subreportDocument, CSCommand* firstCompanion,
    CSCommand* secondCompanion)
    : RDReportCommand(document, NameId), m_subreportDocument(subreportDocument), m_targetField(targetField),
      m_companions{firstCompanion, secondCompanion}
{
    hold(mainField, subreportField);
}

// The holds are still in place when perform never ran. Null companions need no test, as delete
// accepts them.
RDChangeSubreportLinkCommand::~RDChangeSubreportLinkCommand()
{
    releaseFields();
    for (CSCommand* companion : m_companions)
        delete companion;
}

RDSubreportObject* RDChangeSubreportLinkCommand::findSubreportObject() const
{
    RDReportDefinition* definition = getReportDefinition();
    return definition && m_subreportDocument ? definition->findSubreportObject(m_subreportDocument) : nullptr;
}

uint32_t RDChangeSubreportLinkCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    RDSubreportObject* object = findSubreportObject();
    RDReportDefinition* subreport = m_subreportDocument ? m_subreportDocument->getReportDefinition() : nullptr;
    uint32_t status = Status::Ok;
    if (!definition || !object || !subreport || !m_targetField)
        status = ReportError(Status::NotSupported);
    // The old link is looked up by the target field's parameter number. With no link object or no
    // match both old images stay empty, and undo then passes no main field, which removes the
    // link.
    const RDPromptingVarLinkItem* link = nullptr;
    if (status == Status::Ok && object->getLinkObject()) {
        const uint16_t linkId = m_targetField->getParameterNumber();
        link = object->getLinkObject()->getLinks().find(&linkId);
    }
    // Works only while the status is Ok, so the first failure stops the later stores. A null field
    // leaves its image empty and counts as success.
    auto keep = [&status](const RDFieldDefinitionInterface* field, const RDReportDefinition& owner,
                    RDSubreportLinkFieldImage& image) {
        if (status == Status::Ok && field && !storeSubreportLinkFieldImage(*field, owner, image))
            status = ReportError(Status::MemoryFull);
    };
    // Main fields belong to the report's own definition, subreport fields to the subreport's. Each
    // image is stored against its owner, and rebuild has to load it with the same one.
    if (link) {
        keep(link->getMainField(), *definition, m_oldMainImage);
        keep(link->getSubreportField(), *subreport, m_oldSubreportImage);
    }
    if (status == Status::Ok)
        keep(m_targetField, *subreport, m_targetImage);
    if (status == Status::Ok) {
        keep(m_mainField, *definition, m_newMainImage);
        keep(m_subreportField, *subreport, m_newSubreportImage);
    }
    if (status != Status::Ok)
        releaseFields();
    return status;
}

uint32_t RDChangeSubreportLinkCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    const uint32_t status = definition
        ? definition->setSubreportLink(m_targetField, m_mainField, m_subreportField, findSubreportObject())
        : ReportError(Status::NotSupported);
    // Both pointers are null after this, on failure too. Calling perform again without rebuild
    // would pass no main field and so ask for the link's removal.
    releaseFields();
    return status;
}

uint32_t RDChangeSubreportLinkCommand::undo()
{
    if (uint32_t status = rebuild(m_oldMainImage, m_oldSubreportImage))
        return status;
    if (uint32_t status = perform())
        return status;
    // The link is put back before the companions are undone, so it no longer depends on a field
    // that a companion's undo may take away.
    for (CSCommand* companion : m_companions) {
        if (companion) {
            if (uint32_t status = companion->undo())
                return status;
        }
    }
    return Status::Ok;
}

uint32_t RDChangeSubreportLinkCommand::redo()
{
    if (uint32_t status = rebuild(m_newMainImage, m_newSubreportImage))
        return status;
    // The reverse of undo: the companions run first and the link is set last.
    for (CSCommand* companion : m_companions) {
        if (companion) {
            if (uint32_t status = companion->redo())
                return status;
        }
    }
    return perform();
}

uint32_t RDChangeSubreportLinkCommand::rebuild(const RDSubreportLinkFieldImage& mainImage,
    const RDSubreportLinkFieldImage& subreportImage)
{
    // Earlier holds must go first, because hold overwrites both pointers without releasing what
    // they named.
    releaseFields();
    RDReportDefinition* definition = getReportDefinition();
    RDReportDefinition* subreport = m_subreportDocument ? m_subreportDocument->getReportDefinition() : nullptr;
    if (!definition || !subreport)
        return ReportError(Status::NotSupported);
    RDFieldDefinition* target = nullptr;
    if (uint32_t status = loadSubreportLinkFieldImage(m_targetImage, *subreport, target))
        return ReportError(RebuildFailed, status);
    // The target is a plain pointer without a hold, so it has no matching release.
    m_targetField = target;
    RDFieldDefinition* main = nullptr;
    // An empty image means the link had no field in this role, so the pointer stays null and
    // nothing fails. The target has no such case, since setup refuses to run without one.
    if (!mainImage.isEmpty()) {
        if (uint32_t status = loadSubreportLinkFieldImage(mainImage, *definition, main))
            return ReportError(RebuildFailed, status);
    }
    RDFieldDefinition* field = nullptr;
    if (!subreportImage.isEmpty()) {
        if (uint32_t status = loadSubreportLinkFieldImage(subreportImage, *subreport, field))
            return ReportError(RebuildFailed, status);
    }
    // Holds are taken only after every load has worked, so an early return above leaves nothing to
    // release.
    hold(main, field);
    return Status::Ok;
}

void RDChangeSubreportLinkCommand::hold(RDFieldDefinitionInterface* main, RDFieldDefinitionInterface* subreport)
{
    m_mainField = main;
    m_subreportField = subreport;
    if (m_mainField)
        m_mainField->addHold();
    if (m_subreportField)
        m_subreportField->addHold();
}

// Clearing the pointers makes a second call do nothing, which lets perform, rebuild and the
// destructor all call it freely.
void RDChangeSubreportLinkCommand::releaseFields()
{
    if (m_mainField)
        m_mainField->releaseHold();
    if (m_subreportField)
        m_subreportField->releaseHold();
    m_mainField = nullptr;
    m_subreportField = nullptr;
}
