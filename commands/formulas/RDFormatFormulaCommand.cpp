/*
 * Swaps the format formula of an object, section or area for another, in either direction.
 * Construction serializes both the new formula and the current one into images. Perform and undo
 * then call the same install with one image or the other: it loads a fresh formula, lets the
 * subclass prepare it, and hands it to the owner. The subclasses differ in how they find that
 * owner again and how they compile for it.
 */
#include "commands/formulas/RDFormatFormulaCommand.h"

#include "commands/formulas/FormatFormulaAttributes.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDFormatFormulaCommand, RDReportCommand)
IMPLEMENT_DYNAMIC(RDObjectFormatFormulaCommand, RDFormatFormulaCommand)
IMPLEMENT_DYNAMIC(RDSectionFormatFormulaCommand, RDFormatFormulaCommand)

namespace {

// The present flag, then the formula's self-describing reference.
bool storeFormulaImage(const RDFieldDefinitionInterface* formula, RDStoredImage& image)
{
    // The flag is written even when there is no formula. An image meaning "remove the formula"
    // therefore holds a word of 0 and is distinct from an empty image left by a failed store.
    return storeArchiveImage(image, [formula](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(formula ? 1 : 0));
        if (status == Status::Ok && formula)
            status = formula->asFieldDefinition()->writeIdentity(archive);
        return status;
    });
}

// A new formula of the manager's from the image, none when it holds none;
// the image stays as it is for later undos and redos.
uint32_t loadFormulaImage(const RDStoredImage& image, RDFieldManager* manager, RDFieldDefinition*& formula)
{
    // Cleared first, so the caller sees null on a failure and also when the image's flag is 0. In
    // the second case the status is Ok, and install goes on to remove the owner's formula.
    formula = nullptr;
    if (!manager)
        return ReportError(Status::NotSupported);
    // Must read in the order storeFormulaImage writes: the 16-bit flag, then the reference only if
    // the flag is set.
    return loadArchiveImage(image, [&](CSArchive& archive) {
        uint16_t present = 0;
        uint32_t status = archive.readWordSafe(present);
        if (status == Status::Ok && present)
            status = manager->loadFieldDefinitionRef(archive, nullptr, formula);
        return status;
    });
}

} // namespace

RDFormatFormulaCommand::RDFormatFormulaCommand(RDReportDocument* document, int32_t attribute)
    : RDReportCommand(document, NameId), m_attribute(attribute)
{
}

// Called from the subclass constructors, because the owner's current formula has to be captured
// before the first perform replaces it.
void RDFormatFormulaCommand::storeImages(const RDFieldDefinitionInterface* newFormula,
    const RDFieldDefinitionInterface* oldFormula)
{
    // An image that could not be stored stays empty, and the operation
    // reading it answers 14596.
    (void)storeFormulaImage(newFormula, m_newImage);
    (void)storeFormulaImage(oldFormula, m_oldImage);
}

uint32_t RDFormatFormulaCommand::install(const RDStoredImage& image)
{
    RDReportDefinition* definition = getReportDefinition();
    // Without a definition the manager is null and loadFormulaImage reports NotSupported, so the
    // code after the load can rely on a manager.
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    RDFieldDefinition* formula = nullptr;
    if (uint32_t status = loadFormulaImage(image, manager, formula))
        return status;
    // Preparation comes before the owner takes the formula. It returns nothing, so a formula that
    // fails to compile is still installed.
    prepareFormatFormula(formula);
    setFormatFormula(formula);
    // The owner keeps the formula by its use; one that found no owner goes.
    if (formula && formula->getUseCount() == 0)
        (void)manager->deleteField(formula);
    return Status::Ok;
}

uint32_t RDFormatFormulaCommand::perform()
{
    return install(m_newImage);
}

uint32_t RDFormatFormulaCommand::undo()
{
    return install(m_oldImage);
}

RDObjectFormatFormulaCommand::RDObjectFormatFormulaCommand(RDReportDocument* document,
    const RDFieldDefinitionInterface* formula, int32_t attribute, RDReportObject* object)
    : RDFormatFormulaCommand(document, attribute)
{
    if (object)
        (void)getObjectLocation(object, m_objectLocation);
    // The old image is taken from the object's formula for this same attribute; if there is none,
    // undo removes whatever perform set.
    storeImages(formula, object ? object->getConditionFormula(attribute) : nullptr);
}

void RDObjectFormatFormulaCommand::prepareFormatFormula(RDFieldDefinitionInterface* formula)
{
    RDReportObject* object = getObjectAtLocation(m_objectLocation);
    // Only an RDFormulaFieldDefinition can be attached; for no formula, or one of another class,
    // this step does nothing.
    auto* bound = formula ? dynamic_cast<RDFormulaFieldDefinition*>(formula->asFieldDefinition()) : nullptr;
    // A text that no longer compiles is the formula's state, as when it was
    // read with the report.
    if (object && bound && AttachConditionFormula(bound, object) != Status::Ok)
        ClearCurrentError();
}

void RDObjectFormatFormulaCommand::setFormatFormula(RDFieldDefinitionInterface* formula)
{
    RDReportObject* object = getObjectAtLocation(m_objectLocation);
    // When the object is not found nothing takes the formula, and install then deletes it if its
    // use count is still 0.
    if (!object)
        return;
    object->setConditionFormula(formula, getAttribute());
    // The record lives on the stack, so it is valid only while fireChange runs.
    RDChangeObjectContentsData record(object);
    getDocument()->fireChange(nullptr, RDEditHints::PictureFormat, &record);
    markModified();
}

RDSectionFormatFormulaCommand::RDSectionFormatFormulaCommand(RDReportDocument* document,
    const RDFieldDefinitionInterface* formula, int32_t attribute, RDSection* section)
    : RDFormatFormulaCommand(document, attribute)
{
    // Decides the owner once, at construction. For attribute 61 on a page area, the area is
    // recorded and m_sectionIndex keeps 0xFFFF, which later sends setFormatFormula down the area
    // path. The old image has to come from that same owner, or undo would give the area a
    // section's formula.
    RDArea* area = section ? section->getArea() : nullptr;
    const RDAreaPair* pair = area ? area->getOwner() : nullptr;
    if (pair && FormatFormulaAttributes::goesToArea(pair->getKind(), attribute)) {
        recordArea(area);
        storeImages(formula, area->getConditionFormula(attribute));
        return;
    }
    m_sectionIndex = RDReportCommand::getSectionIndex(section);
    storeImages(formula, section ? section->getConditionFormula(attribute) : nullptr);
}

RDSectionFormatFormulaCommand::RDSectionFormatFormulaCommand(RDReportDocument* document,
    const RDFieldDefinitionInterface* formula, int32_t attribute, RDArea* area)
    : RDFormatFormulaCommand(document, attribute)
{
    recordArea(area);
    storeImages(formula, area ? area->getConditionFormula(attribute) : nullptr);
}

void RDSectionFormatFormulaCommand::recordArea(const RDArea* area)
{
    RDReportDefinition* definition = getReportDefinition();
    // A missing area or definition counts as -1, and any negative index is stored as 0xFFFF; an
    // index of 2 is stored as 2.
    const int32_t index = definition && area ? definition->getAreaPairIndex(area->getOwner()) : -1;
    m_areaPairIndex = index < 0 ? 0xFFFF : static_cast<uint16_t>(index);
    m_header = area && area->isHeader();
}

void RDSectionFormatFormulaCommand::prepareFormatFormula(RDFieldDefinitionInterface* formula)
{
    // There is no object to attach to here, so the formula is just compiled. A failure is cleared
    // so that it does not linger as the current error, and the formula is still given to its
    // owner.
    if (formula && formula->compile() != Status::Ok)
        ClearCurrentError();
}

void RDSectionFormatFormulaCommand::setFormatFormula(RDFieldDefinitionInterface* formula)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return;
    // A section index other than 0xFFFF takes precedence. Otherwise the area is reached through
    // its pair, with m_header choosing between the two areas of that pair.
    if (m_sectionIndex != 0xFFFF) {
        if (RDSection* section = getSectionAt(m_sectionIndex))
            section->setConditionFormula(formula, getAttribute());
    } else if (RDAreaPair* pair = definition->getAreaPair(m_areaPairIndex)) {
        if (RDArea* area = m_header ? pair->getHeaderArea() : pair->getFooterArea())
            area->setConditionFormula(formula, getAttribute());
    }
    getDocument()->fireChange(nullptr, RDEditHints::SectionInserted, nullptr);
    markModified();
}
