/*
 * Lines up summaries and group names with the detail columns they refer to. The pass takes the
 * first detail section as its reference, visits the sections that head or total those columns, and
 * resolves each object there to the field it stands for. If that field is shown in the reference
 * section, the object takes the column's left edge and width but keeps its own top and height.
 */
#include "automation/report/HeaderFieldAlignment.h"

#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

namespace {

RDSection* firstDetailSection(const RDReportDefinition& definition)
{
    const RDAreaPair* detail = definition.getDetailArea();
    const RDArea* area = detail ? detail->getHeaderArea() : nullptr;
    return area && area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
}

// Group sections count as headers and footers alike, while a report section counts only as a
// header, so report footer totals stay where they are.
bool headsDetailColumns(const RDSection& section)
{
    const RDSectionCode& code = section.getSectionCode();
    return code.getKind() == RDAreaPairCode::GroupKind
        || (code.getKind() == RDAreaPairCode::ReportKind && code.isHeader());
}

// The field whose detail column the object belongs over: the summarised
// field of a summary, the condition field of a group name's group; none
// for any other object.
const RDFieldDefinitionInterface* columnFieldOf(const RDReportObject& object)
{
    const RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    if (!field)
        return nullptr;
    if (field->isSummaryField()) {
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
        return summary ? summary->getSummarizedField() : nullptr;
    }
    if (field->isGroupNameField()) {
        const auto* name = dynamic_cast<const RDGroupNameFieldDefinition*>(field);
        return name ? name->getGroupConditionField() : nullptr;
    }
    return nullptr;
}

// Fields are matched by pointer, not by name or content; when two objects show the same field, the
// one with the lower index sets the column.
RDReportObject* firstObjectShowing(const RDSection& section, const RDFieldDefinitionInterface* field)
{
    for (int32_t i = 0; i < section.getObjectCount(); ++i) {
        RDReportObject* object = section.getObject(i);
        if (object && object->isFieldObject() && object->getFieldDefinition() == field)
            return object;
    }
    return nullptr;
}

} // namespace

uint32_t AlignHeaderFieldsWithDetailColumns(RDReportDefinition& definition)
{
    const RDSection* detail = firstDetailSection(definition);
    if (!detail)
        return 0;
    const RDSectionList& sections = definition.getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        const RDSection* section = sections.section(i);
        if (!section || !headsDetailColumns(*section))
            continue;
        for (int32_t j = section->getObjectCount() - 1; j >= 0; --j) {
            RDReportObject* object = section->getObject(j);
            const RDFieldDefinitionInterface* field = object ? columnFieldOf(*object) : nullptr;
            const RDReportObject* column = field ? firstObjectShowing(*detail, field) : nullptr;
            if (!column)
                continue;
            const POINT own = object->getTopLeft();
            const int32_t left = column->getTopLeft().x;
            // With a column at x 1440 of width 2000 and an object at y 100 of height 240, the
            // bounds become 1440, 100, 3440, 340.
            const RECT bounds{left, own.y, left + column->getWidth(), own.y + object->getHeight()};
            // A failure stops the pass at once, and objects already moved keep their new bounds.
            if (const uint32_t status = definition.changeObjectBounds(object, bounds, 1))
                return status;
        }
    }
    return 0;
}
