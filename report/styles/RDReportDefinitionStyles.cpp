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

bool isPageFooterSection(const RDSection& section)
{
    const RDSectionCode& code = section.getSectionCode();
    return code.getKind() == RDAreaPairCode::PageKind && !code.isHeader();
}

// The columns lined up again and every section but the page footers given
// guidelines anew from its objects: the table styles centre what stands
// alone in the page header, the others put it left; the page footer's
// stands right; a subreport's columns start at the left edge, a main
// report's are centred on the page.
void alignColumns(RDReportDefinition& definition, int32_t style)
{
    const int32_t pageHeaderMode = style == Table || style == DropTable ? 2 : 1;
    const int32_t pageFooterMode = 3;
    const int32_t layoutMode = definition.getParentDefinition() ? 1 : 0;
    definition.rebuildGuidelines(pageHeaderMode, pageFooterMode, layoutMode);
    const RDSectionList& sections = definition.getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        if (!isPageFooterSection(*sections.section(i)))
            sections.section(i)->initGuidelinesFromObjects(true, false);
    }
}

} // namespace

uint32_t RDReportDefinition::applyReportStyle()
{
    if (m_reportKind != 0 || m_creationWizardKind == CrossTabWizardKind || m_creationWizardKind == OlapWizardKind) {
        refreshGuidelines();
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
    refreshGuidelines();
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
    alignColumns(*this, m_reportStyle);
    if (uint32_t status = builder.drawSeparators())
        return status;
    // Once more, so that the separator lines take the columns' extent.
    alignColumns(*this, m_reportStyle);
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
