// The report definition's operations for a report that becomes a subreport.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <new>

namespace {

// A new section of the pair's kind at the end of its area for each section
// of `source`, of its height and holding its objects.
uint32_t moveSectionsInto(const RDArea& source, RDAreaPair& pair, bool header)
{
    RDArea& target = *pair.getArea(header);
    // The source sections stay where they are and are only emptied, so the index remains valid
    // throughout. New sections go behind those of the target: with one there already, two source
    // sections land at 1 and 2.
    for (int32_t index = 0; index < source.getSectionCount(); ++index) {
        RDSection* from = source.getSection(index);
        RDSection* made = pair.createSection(header, static_cast<uint16_t>(target.getSectionCount()));
        if (!made)
            return ReportError(Status::MemoryFull);
        if (!target.insertSection(made)) {
            delete made;
            return ReportError(Status::MemoryFull);
        }
        made->setHeight(from->getHeight());
        // Taking the object at 0 each time keeps the objects in their order and ends when the
        // section is empty.
        while (from->getObjectCount() > 0) {
            RDReportObject* object = from->getObject(0);
            (void)from->removeObject(object);
            (void)made->addObject(object);
        }
    }
    return 0;
}

} // namespace

// Appends the page header's sections to the report header and the page footer's to the report
// footer, then removes the page pair. A report without a page pair is left as it is.
uint32_t RDReportDefinition::convertToSubreport()
{
    RDAreaPair* page = getPageAreaPair();
    if (!page)
        return 0;
    RDAreaPair* report = getReportAreaPair();
    if (!report)
        return ReportError(Status::NotSupported);
    for (const bool header : {true, false}) {
        if (const uint32_t status = moveSectionsInto(*page->getArea(header), *report, header))
            return status;
    }
    // Runs only after both moves have succeeded, so no section is deleted while it still holds
    // objects.
    for (const bool header : {true, false}) {
        RDArea* area = page->getArea(header);
        while (area->getSectionCount() > 0) {
            RDSection* section = area->getSection(area->getSectionCount() - 1);
            (void)area->removeSection(section);
            delete section;
        }
    }
    (void)m_areaPairs.remove(page, true);
    // m_sections still lists the deleted page sections until it is rebuilt.
    rebuildSectionList();
    return 0;
}

int32_t RDReportDefinition::getMaxSectionWidth() const
{
    int32_t widest = 0;
    for (int32_t index = 0; index < m_sections.getSize(); ++index)
        widest = std::max(widest, static_cast<const RDSection*>(m_sections.getAt(index))->getWidth());
    return widest;
}
