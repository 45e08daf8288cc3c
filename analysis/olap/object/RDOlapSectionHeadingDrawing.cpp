// The section heading in the design view: its labels drawn, each label
// whose condition names its member showing the dimension's text while it
// is drawn, the heading and its labels moved to a section together, and
// format changes handed to its elements' fields.
#include "analysis/olap/object/RDOlapSectionHeading.h"

#include "analysis/olap/conditions/RDOlapGridQualifyDimCondition.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "database/olap/OlapDimensionTexts.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "platform/com/ComPtr.h"

namespace {

// The server dimension's text, the dimension's first name when it has
// none to give.
CString dimensionTextOf(const RDOlapGridQualifyDimCondition& condition)
{
    CString text;
    // Handed out with a reference of ours.
    const ComPtr<IUnknown> unknown = ComPtr<IUnknown>::adopt(condition.getServerDimension());
    const ComPtr<IOlapDimension> dimension = ComPtr<IOlapDimension>::query(unknown.get(), IID_IOlapDimension);
    if (dimension && GetOlapObjectText3(dimension.get(), text) == 0 && !text.IsEmpty())
        return text;
    return condition.getDimensionFirstName();
}

} // namespace

void RDOlapGridSectionHeadingObject::setSection(RDSection* section)
{
    RDReportObject::setSection(section);
    for (const auto& element : m_elements)
        if (element->label)
            element->label->setSection(section);
}

void RDOlapGridSectionHeadingObject::applyToAllFormats(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    const RDOlapGridDefinition* definition = m_grid ? m_grid->getOlapGridDefinition() : nullptr;
    if (!definition || definition->getFetchOption() == 0)
        return;
    for (const auto& element : m_elements)
        for (int32_t i = 0; i < element->fields.getSize(); ++i)
            if (RDFieldDefinition* field = element->fields.field(i))
                field->applyToAllFormats(a, b, c, d);
}

void RDOlapGridSectionHeadingObject::drawDesignContent(CSPort& port, int32_t dx, int32_t dy, uint32_t)
{
    if (m_placement == NotPlaced)
        return;
    for (const auto& element : m_elements) {
        RDReportObject* label = element->label;
        if (!label)
            continue;
        const bool namesMember = element->condition && element->condition->getMemberFields().getSize() == 0;
        const bool replaced = namesMember && label->getPlainText(element->shownText)
            && label->setPlainText(dimensionTextOf(*element->condition)) == 0;
        label->draw(port, dx, dy, false);
        if (replaced)
            static_cast<void>(label->setPlainText(element->shownText));
    }
}
