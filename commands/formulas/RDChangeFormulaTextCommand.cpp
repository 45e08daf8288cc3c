/*
 * Edits a formula's text after working out how to find that formula again later. The constructor
 * sorts it by use kind: it either keeps the pointer or clears it and records a place, which is a
 * name, an object location, a section index or an area pair side. resolveField returns the kept
 * pointer if there is one and otherwise follows the place. The base class calls it from setup,
 * perform and undo, so these work on the formula found at that moment.
 */
#include "commands/formulas/RDChangeFormulaTextCommand.h"

#include "commands/formulas/FormatFormulaAttributes.h"
#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/CaseFolding.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

IMPLEMENT_DYNAMIC(RDChangeFormulaTextCommand, RDChangeNamedFieldTextCommand)

RDChangeFormulaTextCommand::RDChangeFormulaTextCommand(RDReportDocument* document,
    RDFieldDefinitionInterface* formula, const CString& text, uint32_t syntax)
    : RDChangeNamedFieldTextCommand(document, NameId, RDFieldDefinitionInterface::FormulaKind, formula, text, syntax)
{
    // Holding the pointer is the default; the cases below clear it once another way to find the
    // formula is known.
    m_heldFormula = formula;
    if (!formula)
        return;
    m_useKind = formula->getUseKind();
    switch (m_useKind) {
    case RDFieldDefinitionInterface::RecordSelection:
    case RDFieldDefinitionInterface::GroupSelection:
    case RDFieldDefinitionInterface::RecordSearch:
    case RDFieldDefinitionInterface::GroupSearch:
    case RDFieldDefinitionInterface::ViewTimeSelection:
        // These stay at Place::Held, so this flag is what makes the command undoable.
        m_reportFormula = true;
        break;
    case RDFieldDefinitionInterface::ReportFormula:
    case RDFieldDefinitionInterface::AlertCondition:
    case RDFieldDefinitionInterface::AlertMessage:
        m_place = Place::ByName;
        m_heldFormula = nullptr;
        break;
    case RDFieldDefinitionInterface::FormatFormula:
        // When no owner is found the pointer is kept and the place stays Held, which leaves the
        // command usable but not undoable.
        if (locateFormatFormula(formula))
            m_heldFormula = nullptr;
        break;
    default:
        break;
    }
}

// Tries sections or objects first, depending on the attribute, and then areas. Owners are matched
// by pointer, not by name, since many owners can have a formula for the same attribute. For
// example, attribute 62 found on the section at index 3 records m_sectionIndex 3 and
// Place::Section.
bool RDChangeFormulaTextCommand::locateFormatFormula(RDFieldDefinitionInterface* formula)
{
    using namespace FormatFormulaAttributes;
    RDReportDefinition* definition = getReportDefinition();
    m_attribute = attributeOfName(formula->getName());
    if (!definition || m_attribute == 0)
        return false;
    const RDSectionList& sections = definition->getSections();
    if (isSectionAttribute(m_attribute)) {
        for (int32_t i = 0; i < sections.getSize(); ++i) {
            if (sections.section(i)->getConditionFormula(m_attribute) == formula) {
                m_sectionIndex = static_cast<uint16_t>(i);
                m_place = Place::Section;
                return true;
            }
        }
    } else {
        RDReportObject* owner = nullptr;
        definition->forEveryObject([&](RDReportObject& object) {
            // The owner is overwritten at each object visited, so the walk has to end at the
            // match; the callback returns false there to stop it.
            owner = object.getConditionFormula(m_attribute) == formula ? &object : nullptr;
            return owner == nullptr;
        });
        // An object held inside a grid (a cross-tab's cell) is no object of
        // a section: the formula names it as its owner.
        const auto* base = dynamic_cast<const RDFormulaFieldDefinitionBase*>(formula->asFieldDefinition());
        auto* held = base ? dynamic_cast<RDReportObject*>(base->getOwnerObject()) : nullptr;
        // The owner the formula names counts only if it really holds this formula under the
        // attribute.
        if (!owner && held && held->getConditionFormula(m_attribute) == formula)
            owner = held;
        // An owner without a location cannot be found again, so the search then goes on to the
        // areas.
        if (owner && getObjectLocation(owner, m_objectLocation)) {
            m_place = Place::Object;
            return true;
        }
    }
    if (!mayBelongToArea(m_attribute))
        return false;
    for (int32_t i = 0; i < definition->getAreaPairCount(); ++i) {
        const RDAreaPair* pair = definition->getAreaPair(i);
        // The header is tried before the footer. A match in the footer of pair 2 records
        // m_areaPairIndex 2 and m_header false.
        for (const bool header : {true, false}) {
            const RDArea* area = !pair ? nullptr : header ? pair->getHeaderArea() : pair->getFooterArea();
            if (area && area->getConditionFormula(m_attribute) == formula) {
                m_areaPairIndex = static_cast<uint16_t>(i);
                m_header = header;
                m_place = Place::Area;
                return true;
            }
        }
    }
    return false;
}

BOOL RDChangeFormulaTextCommand::isUndoable() const
{
    // A held formula is undoable only if it is one of the report's own.
    return m_reportFormula || m_place != Place::Held;
}

RDFieldDefinitionInterface* RDChangeFormulaTextCommand::resolveField() const
{
    // A held pointer takes precedence over the place, so the constructor must clear it whenever it
    // records one.
    if (m_heldFormula)
        return m_heldFormula;
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return nullptr;
    switch (m_place) {
    case Place::ByName: {
        const RDFieldManagerInterface* manager = definition->getFieldManager();
        for (int32_t i = 0; manager && i < manager->getNFormulaFields(false); ++i) {
            RDFieldDefinitionInterface* formula = manager->getFormulaField(i, false);
            // The use kind is compared as well as the name, so an alert message is not taken for a
            // report formula of the same name.
            if (formula && formula->getUseKind() == m_useKind
                && NamesEqualIgnoringCase(formula->getName().view(), getFieldName().view()))
                return formula;
        }
        return nullptr;
    }
    case Place::Object: {
        const RDReportObject* object = getObjectAtLocation(m_objectLocation);
        // The owner is found first and then asked for its current formula, so a formula object
        // replaced since construction does no harm.
        return object ? object->getConditionFormula(m_attribute) : nullptr;
    }
    case Place::Section: {
        const RDSection* section = getSectionAt(m_sectionIndex);
        return section ? section->getConditionFormula(m_attribute) : nullptr;
    }
    case Place::Area: {
        const RDAreaPair* pair = definition->getAreaPair(m_areaPairIndex);
        const RDArea* area = !pair ? nullptr : m_header ? pair->getHeaderArea() : pair->getFooterArea();
        return area ? area->getConditionFormula(m_attribute) : nullptr;
    }
    case Place::Held:
        break;
    }
    return nullptr;
}

uint32_t RDChangeFormulaTextCommand::perform()
{
    const RDFieldDefinitionInterface* formula = resolveField();
    if (!formula)
        return ReportError(Status::NotSupported);
    // Only a record selection decides which records are read, so other kinds leave the saved
    // records alone. The kind is read from the formula just resolved, and the marking comes before
    // the text is changed.
    if (formula->getUseKind() == RDFieldDefinitionInterface::RecordSelection) {
        if (DSDataSourceManager* sources = getDocument()->getDataSourceManager())
            sources->markRecordsStale();
    }
    return RDChangeNamedFieldTextCommand::perform();
}
