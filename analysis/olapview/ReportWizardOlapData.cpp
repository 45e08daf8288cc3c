/*
 * Keeps the document, cube and grid settings a report wizard works with, and searches the
 * document's report for a group's area pair or an OLAP grid. The cube is held by a use count that
 * is given back when it is replaced or on release. After release the document is gone, so both
 * searches find nothing.
 */
#include "analysis/olapview/ReportWizardOlapData.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

bool isMainReport(const RDReportDocument* document)
{
    return document && !document->getParentDocument();
}

RDOlapGridObject* firstOlapGridOf(const RDSection* section)
{
    for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
        if (auto* grid = dynamic_cast<RDOlapGridObject*>(section->getObject(o)))
            return grid;
    }
    return nullptr;
}

} // namespace

ReportWizardOlapData::ReportWizardOlapData(RDReportDocument* document)
    : m_document(document), m_settings(new (std::nothrow) OlapGridSettings)
{
}

uint32_t ReportWizardOlapData::setCubeInfo(RDOlapCubeInfo* cube)
{
    if (m_cubeInfo)
        m_cubeInfo->releaseUse();
    m_cubeInfo = cube;
    if (m_cubeInfo)
        m_cubeInfo->addUse();
    return Status::Ok;
}

RDAreaPair* ReportWizardOlapData::findGroupAreaPairForField(const RDFieldDefinitionInterface* field) const
{
    const RDReportDefinition* report = m_document ? m_document->getReportDefinition() : nullptr;
    if (!report)
        return nullptr;
    for (int32_t g = 0; g < report->getNGroups(); ++g) {
        RDGroupAreaPair* pair = report->getGroupAreaPair(g);
        if (pair && pair->getGroupOptions().getConditionField() == field)
            return pair;
    }
    // A field that no group is based on gets the report's own area pair, so the early null above
    // is kept for a missing report.
    return report->getReportAreaPair();
}

int32_t ReportWizardOlapData::findOlapGridObject(RDOlapGridObject*& grid) const
{
    const RDReportDefinition* report = m_document ? m_document->getReportDefinition() : nullptr;
    const RDAreaPair* detail = report ? report->getDetailArea() : nullptr;
    const RDArea* area = detail ? detail->getHeaderArea() : nullptr;
    if (!area || area->getSectionCount() == 0)
        return 0;
    const RDSectionList& sections = report->getSections();
    // The search starts at the last section of the detail area's header.
    const int32_t start = report->getSectionIndex(area->getSection(area->getSectionCount() - 1));
    if (start < 0)
        return 0;
    // Sections at or before the start win over later ones. With six sections and a start of 3, the
    // order is 3, 2, 1, 0, then 3, 4, 5, so a grid in 2 is taken before one in 4. When none is
    // found, the caller's pointer stays untouched.
    for (int32_t s = start; s >= 0; --s) {
        if (RDOlapGridObject* found = firstOlapGridOf(sections.section(s))) {
            grid = found;
            return 1;
        }
    }
    for (int32_t s = start; s < sections.getSize(); ++s) {
        if (RDOlapGridObject* found = firstOlapGridOf(sections.section(s))) {
            grid = found;
            return 1;
        }
    }
    return 0;
}

void ReportWizardOlapData::release()
{
    setCubeInfo(nullptr);
    if (m_settings)
        m_settings->emptyLists();
    // Only a document without a parent is released here; a subreport's document is merely
    // forgotten. Clearing the pointer afterwards keeps a second call from releasing the document
    // again.
    if (isMainReport(m_document))
        m_document->release();
    m_document = nullptr;
    m_settings.reset();
}
