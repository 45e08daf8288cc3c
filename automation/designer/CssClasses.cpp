/*
 * Writes one class name into the section options or object formats that a kind number selects.
 * applyCssClass walks the sections once, classifies each through CssClassAreaKind and decides
 * separately whether the section itself or its objects are targeted. Options and formats are
 * edited as copies and handed back through their setters.
 */
#include "automation/designer/CssClasses.h"

#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

namespace {

// The class name set through a copy of the object's effective format.
void setObjectCssClass(RDReportObject& object, const CString& className)
{
    // An object whose format is null or of another type is left unchanged.
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
    if (!format)
        return;
    RDReportObjectFormat copy(*format);
    copy.setCssClass(className);
    (void)object.setObjectFormat(copy);
}

bool showsSummaryOrRunningTotal(const RDReportObject& object)
{
    // Only a field object is asked for its field definition; other objects count as showing no
    // summary.
    const RDFieldDefinitionInterface* field = object.isFieldObject() ? object.getFieldDefinition() : nullptr;
    return field && (field->isSummaryField() || field->isRunningTotalField());
}

} // namespace

int32_t CssClassAreaKind(const RDSection& section)
{
    const RDArea* area = section.getArea();
    const RDAreaPair* pair = section.getAreaPair();
    if (!area || !pair)
        return 0;
    // The pair tells which kind of area it is, and the header flag picks the half: a group pair
    // gives 3 for its header and 5 for its footer. Details have one number for both.
    const bool header = area->isHeader();
    switch (pair->getKind()) {
    case RDAreaPairCode::ReportKind:
        return header ? 1 : 7;
    case RDAreaPairCode::PageKind:
        return header ? 2 : 6;
    case RDAreaPairCode::GroupKind:
        return header ? 3 : 5;
    case RDAreaPairCode::DetailKind:
        return 4;
    default:
        return 0;
    }
}

void applyCssClass(RDReportDocument& document, int32_t kind, const CString& className)
{
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition)
        return;
    const RDSectionList& sections = definition->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        if (!section)
            continue;
        const int32_t areaKind = CssClassAreaKind(*section);
        const bool sectionTargeted = kind != CssSummaryFields && (kind == CssAllSections || kind == areaKind);
        // Object kinds are the area kinds shifted by 9: kind 12 selects the objects in group
        // headers (3 + 9), while kind 3 selects the group header sections themselves. Area kinds
        // end at 7 and shifted ones start at 9, so 8 stays free for summary fields, which are
        // looked for in every section.
        const bool objectsTargeted =
            kind == CssSummaryFields || (!sectionTargeted && (kind == CssAllObjects || kind == areaKind + 9));
        if (sectionTargeted) {
            RDSectionOptions options(section->getSectionOptions());
            options.setCssClass(className);
            (void)section->setSectionOptions(options);
        }
        if (!objectsTargeted)
            continue;
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            RDReportObject* object = section->getObject(i);
            if (object && (kind != CssSummaryFields || showsSummaryOrRunningTotal(*object)))
                setObjectCssClass(*object, className);
        }
    }
}
