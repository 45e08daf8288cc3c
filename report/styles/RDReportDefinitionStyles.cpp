// applyReportStyle: the decoration a report format style gives a columnar
// report, step by step (the steps are RDReportStyleBuilder's).
#include "report/definition/RDReportDefinition.h"

#include "report/editing/RDEditHints.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDSection.h"
#include "report/styles/RDReportStyle.h"
#include "report/styles/RDReportStyleBuilder.h"

#include <vector>

namespace {

using namespace RDReportStyle;

void askForGuidelineInit(const RDSectionList& sections)
{
    for (int32_t i = 0; i < sections.getSize(); ++i)
        sections.section(i)->setGuidelinesNeedInit(true);
}

// Which sections drop their unconnected guidelines once styled, as their
// options said before the style changed anything.
std::vector<RDSection*> sectionsDroppingUnconnected(const RDSectionList& sections)
{
    std::vector<RDSection*> dropping;
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        if (sections.section(i)->getSectionOptions().freeFormPlacement)
            dropping.push_back(sections.section(i));
    }
    return dropping;
}

void dropUnconnectedGuidelines(const std::vector<RDSection*>& sections)
{
    for (RDSection* section : sections) {
        for (int32_t i = section->getGuidelineCount() - 1; i >= 0; --i) {
            RDGuideline* guideline = section->getGuidelineAt(i);
            if (guideline->getConnectionCount() == 0)
                (void)section->deleteGuideline(guideline);
        }
    }
}

} // namespace

uint32_t RDReportDefinition::applyReportStyle()
{
    if (m_reportKind != 0 || m_creationWizardKind == CrossTabWizardKind || m_creationWizardKind == OlapWizardKind) {
        askForGuidelineInit(m_sections);
        updateViews(RDEditHints::ReportStyle);
        return 0;
    }
    std::vector<RDSection*> dropping = sectionsDroppingUnconnected(m_sections);
    askForGuidelineInit(m_sections);
    Builder builder(*this, m_reportStyle);
    if (!getParentDefinition()) {
        for (bool lines : {true, false}) {
            if (uint32_t status = builder.removeDrawingObjects(lines))
                return status;
        }
    }
    if (uint32_t status = builder.placeStandardFields())
        return status;
    if (m_reportStyle == Table || m_reportStyle == DropTable) {
        if (uint32_t status = builder.decorateTable())
            return status;
    }
    if (uint32_t status = builder.clearPageHeaderPictures())
        return status;
    if (uint32_t status = builder.styleGroupsAndFooter())
        return status;
    if (uint32_t status = builder.drawSeparators())
        return status;
    dropUnconnectedGuidelines(dropping);
    updateViews(RDEditHints::SectionInserted);
    markModified();
    if (RDAreaPair* report = getReportAreaPair()) {
        for (bool header : {true, false}) {
            if (uint32_t status = builder.printWhenFilled(report->getArea(header)))
                return status;
        }
    }
    updateViews(RDEditHints::ReportStyle);
    askForGuidelineInit(m_sections);
    return 0;
}
