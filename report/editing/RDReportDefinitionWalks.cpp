// The report-wide walks that apply one change or question to every grid,
// section, field object or group condition of the report.
#include "report/definition/RDReportDefinition.h"

#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <random>

namespace {

// Whether the heading labels a field object showing `field`.
bool headsField(const RDReportDefinition& definition, const RDReportObject& heading,
    const RDFieldDefinitionInterface* field)
{
    // The heading stores the name of the field object it labels, so a match needs both the same
    // definition pointer and the same object name, compared without case. An object of that name
    // that shows another field does not count.
    const CString labelled = heading.getFieldObjectName();
    const RDSectionList& sections = definition.getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            if (object->isFieldObject() && object->getFieldDefinition() == field
                && object->getName().CompareNoCase(labelled) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

// Renames only the headings whose text still equals the old field name exactly, case included; a
// heading someone has reworded keeps its text. The first failure ends the walk, and headings
// renamed before it stay renamed.
uint32_t RDReportDefinition::renameFieldHeadings(const RDFieldDefinitionInterface* field, const CString& oldName,
    const CString& newName)
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            CString text;
            // The order matters: getPlainText must fill the text before it is compared, and
            // headsField comes last because it walks every section again for each heading that
            // gets that far.
            if (!object->isFieldHeadingObject() || !object->getPlainText(text) || text != oldName
                || !headsField(*this, *object, field))
                continue;
            if (uint32_t status = object->renameHeading(newName))
                return status;
        }
    }
    return 0;
}

uint32_t RDReportDefinition::revalidateCrossTabs()
{
    for (int32_t i = 0; i < m_crossTabObjects.getSize(); ++i) {
        if (uint32_t status = m_crossTabObjects.object(i)->validateGridDefinition())
            return status;
    }
    return 0;
}

// Runs the same validation as revalidateCrossTabs but reduces the status to yes or no, stopping at
// the first cross-tab that fails. Without cross-tabs the answer is false.
bool RDReportDefinition::anyCrossTabFailsValidation()
{
    for (int32_t i = 0; i < m_crossTabObjects.getSize(); ++i) {
        if (m_crossTabObjects.object(i)->validateGridDefinition() != 0)
            return true;
    }
    return false;
}

// Cross-tabs and OLAP grids are numbered separately, so one of each may hold identifier 5; the
// flag picks the list to search.
RDReportObject* RDReportDefinition::findGridByIdentifier(bool olapGrid, uint8_t identifier) const
{
    const CSObjectArray& grids = olapGrid ? static_cast<const CSObjectArray&>(m_olapGridObjects) : m_crossTabObjects;
    for (int32_t i = 0; i < grids.getSize(); ++i) {
        auto* grid = static_cast<RDReportObject*>(grids.getAt(i));
        if (grid->getGridIdentifier() == identifier)
            return grid;
    }
    return nullptr;
}

bool RDReportDefinition::assignGridIdentifier(RDReportObject* grid, uint8_t start)
{
    if (!grid || !(grid->isCrossTabObject() || grid->isOlapGridObject()))
        return false;
    const bool olapGrid = grid->isOlapGridObject();
    uint8_t candidate = start;
    // The byte wraps from 255 to 0, so 256 tries meet each value once: from start 254 they run
    // 254, 255, 0, 1 and so on up to 253. The search fails only when other grids of the same kind
    // hold them all.
    for (int32_t tried = 0; tried < 256; ++tried, ++candidate) {
        RDReportObject* holder = findGridByIdentifier(olapGrid, candidate);
        // A grid that already holds the candidate keeps it instead of counting as its own
        // conflict.
        if (!holder || holder == grid) {
            grid->setGridIdentifier(candidate);
            return true;
        }
    }
    return false;
}

bool RDReportDefinition::assignGridIdentifier(RDReportObject* grid)
{
    // The random value only chooses where the search starts; the other overload still steps past
    // identifiers in use.
    std::random_device source;
    return assignGridIdentifier(grid, static_cast<uint8_t>(source() & 0xFF));
}

uint32_t RDReportDefinition::checkSections() const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (uint32_t status = m_sections.section(i)->checkGridObjects())
            return status;
    }
    return 0;
}

// The test is not called again after the first section that passes it; a report without sections
// gives false.
bool RDReportDefinition::anySection(const std::function<bool(const RDSection&)>& test) const
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        if (test(*m_sections.section(i)))
            return true;
    }
    return false;
}

// Field objects are matched by definition pointer, not by name. A failing apply ends the walk, and
// the objects already handled keep their new format.
uint32_t RDReportDefinition::reapplyFieldFormat(const RDFieldDefinitionInterface* field,
    const std::function<uint32_t(RDReportObject&)>& apply)
{
    for (int32_t i = 0; i < m_sections.getSize(); ++i) {
        RDSection* section = m_sections.section(i);
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            if (!object->isFieldObject() || object->getFieldDefinition() != field)
                continue;
            if (uint32_t status = apply(*object))
                return status;
        }
    }
    return 0;
}

void RDReportDefinition::applyGroupConditionChange(const std::function<void(RDGroupOptions&)>& change)
{
    for (int32_t n = 0; n < getNGroups(); ++n) {
        RDGroupAreaPair* pair = getGroupAreaPair(n);
        // The change works on a local copy that is handed back through setGroupOptions, so the
        // area pair receives the finished options in one call.
        RDGroupOptions options = pair->getGroupOptions();
        change(options);
        pair->setGroupOptions(options);
    }
    // Cross-tabs and charts carry group conditions of their own, so the same change is passed to
    // them after the report's groups; it must therefore bear being called many times.
    for (const RDReportObjectList* grids : {&m_crossTabObjects, &m_chartObjects}) {
        for (int32_t i = 0; i < grids->getSize(); ++i)
            grids->object(i)->changeGroupConditions(change);
    }
}
