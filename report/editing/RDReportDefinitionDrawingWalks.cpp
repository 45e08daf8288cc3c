// The report-wide walks over the definition's objects that the loader, a
// section split and the report information ask for: the lines and boxes
// that span or cross sections, the kinds of object the report holds, and
// the fix-ups after a load.
#include "report/definition/RDReportDefinition.h"

#include "report/definition/RDReportInfo.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"

// An object without an end section, or whose end section is its own, is left out.
std::vector<RDReportObject*> RDReportDefinition::collectSectionSpanningDrawings() const
{
    std::vector<RDReportObject*> found;
    (void)forEveryObject([&found](RDReportObject& object) {
        if (object.isDrawingObject() && object.getEndSection() && object.getEndSection() != object.getSection())
            found.push_back(&object);
        return true;
    });
    return found;
}

// Walks the sections from the first down to `section`, taking each drawing from the section that
// holds it as its start; one starting further down cannot cross y here.
std::vector<RDReportObject*> RDReportDefinition::collectDrawingsCrossing(const RDSection* section, int32_t y) const
{
    std::vector<RDReportObject*> found;
    const int32_t at = getSectionIndex(section);
    // A negative index, for a section that is not found, fails the condition at once and leaves
    // the result empty.
    for (int32_t i = 0; at >= 0 && i <= at; ++i) {
        const RDSection* start = m_sections.section(i);
        for (int32_t j = 0; j < start->getObjectCount(); ++j) {
            RDReportObject* object = start->getObject(j);
            if (!object->isDrawingObject())
                continue;
            // Without an end section of its own, a drawing ends in the section it starts in.
            const int32_t end = getSectionIndex(object->getEndSection() ? object->getEndSection() : start);
            // Both comparisons with y are strict: for y = 500, a box in this section with its top
            // at 500, or with its end point at 500, does not cross. For a drawing from an earlier
            // section the top is not compared at all.
            const bool startsAbove = i < at || object->getBounds().top < y;
            const bool endsBelow = end > at || (end == at && object->getEndPoint().y > y);
            if (startsAbove && endsBelow)
                found.push_back(object);
        }
    }
    return found;
}

// Flags are set to 1 and not cleared, so one already set in `info` stays set even if no such
// object is found.
void RDReportDefinition::noteObjectKinds(RDReportInfo& info) const
{
    (void)forEveryObject([&info](RDReportObject& object) {
        if (object.isChartObject())
            info.setHasCharts(1);
        if (object.isMapObject())
            info.setHasMaps(1);
        if (object.isFieldObject() && object.isInterpretedStringField())
            info.setHasInterpretedText(1);
        return true;
    });
}

// The first nonzero status ends the sequence and is returned, leaving the later steps undone.
// Without a field manager the cross-tabs are still revalidated.
uint32_t RDReportDefinition::finishAfterLoad()
{
    for (int32_t i = 0; i < m_subreportObjects.getSize(); ++i) {
        if (uint32_t status = static_cast<RDSubreportObject*>(m_subreportObjects.getAt(i))->removeInvalidLinks())
            return status;
    }
    if (m_fieldManager) {
        if (uint32_t status = m_fieldManager->finishLoading())
            return status;
    }
    return revalidateCrossTabs();
}
