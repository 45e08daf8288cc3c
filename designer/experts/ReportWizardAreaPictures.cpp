// The wizard's pictures: each area's at the top left of the area's first
// section, and the page header's own at the right edge of its last section;
// each a static picture item of the report, at the picture's own size.
#include "automation/designer/ReportWizardInfo.h"
#include "commands/objects/RDInsertOleObjectCommand.h"
#include "commands/sections/RDSectionCommands.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>

namespace {

// The wizard kind whose pictures lie under the area's other sections.
constexpr int32_t UnderlayKind = 13;

} // namespace

// Makes a static item from the picture and inserts it at the top of the section by a command. A
// negative rightEdge puts it at the left; otherwise its right side goes to that edge: edge 10000
// and width 3000 give left 7000, while width 12000 gives 0 instead of -2000.
uint32_t ReportWizardBuilder::insertPicture(const OlePresentation::Picture& picture, RDSection& section,
    int32_t rightEdge)
{
    auto* item = new (std::nothrow) RDOleItem(&m_document);
    if (!item)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = item->createStaticFromPicture(picture)) {
        // No command holds the item yet, so it is released here together with its storage.
        item->deleteWithStorage();
        return status;
    }
    // This size stands when the item can tell no extent of its own.
    SIZE size{RDOleObject::NoExtentSize, RDOleObject::NoExtentSize};
    SIZE extent{};
    if (item->getExtent(extent))
        size = RDOleObject::twipsOfExtent(extent);
    // A picture wider than its section starts at the section's left edge.
    const int32_t left = rightEdge < 0 ? 0 : std::max<int32_t>(0, rightEdge - size.cx);
    auto* command = new (std::nothrow)
        RDInsertOleObjectCommand(&m_document, &section, RECT{left, 0, left + size.cx, size.cy}, item);
    if (!command) {
        item->deleteWithStorage();
        return ReportError(Status::MemoryFull);
    }
    return run(command);
}

// Having no picture or no header area to put it in counts as success, so callers may pass a null
// pair. A header area that ends up without a section is an error.
uint32_t ReportWizardBuilder::insertAreaPicture(int32_t kind, RDAreaPair* pair, const WizardAreaContent& content)
{
    RDArea* area = pair ? pair->getHeaderArea() : nullptr;
    if (!content.hasPicture() || !area)
        return 0;
    // The picture needs a section ahead of the area's content, so an area with fewer than two
    // sections gets a new one at index 0; the picture then goes into that first section.
    if (kind == UnderlayKind && area->getSectionCount() < 2) {
        if (uint32_t status = run(new (std::nothrow) RDInsertSectionCommand(&m_document, area, 0)))
            return status;
    }
    RDSection* section = area->getSectionCount() > 0 ? area->getSection(0) : nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    if (uint32_t status = insertPicture(*content.picture, *section, -1))
        return status;
    if (kind != UnderlayKind)
        return 0;
    // The options are changed in a copy and take effect through setSectionOptions. This comes
    // after the insertion, so a failed picture leaves the section without the underlay flag.
    RDSectionOptions options = section->getSectionOptions();
    options.setUnderlaySection(1);
    return section->setSectionOptions(options);
}

uint32_t ReportWizardBuilder::insertAreaPictures(ReportWizardInfo& info)
{
    if (uint32_t status = insertAreaPicture(info.kind, m_definition.getReportAreaPair(), info.reportHeaderContent))
        return status;
    if (uint32_t status = insertAreaPicture(info.kind, m_definition.getPageAreaPair(), info.pageHeaderContent))
        return status;
    // Groups and their contents are matched by index, and the shorter list ends the loop. A group
    // with no pair in the report yields null, which insertAreaPicture passes over.
    for (size_t g = 0; g < info.groups.size() && g < info.groupContents.size(); ++g) {
        if (uint32_t status =
                insertAreaPicture(info.kind, findGroupPair(info.groups[g]->getOptions()), info.groupContents[g]))
            return status;
    }
    return insertAreaPicture(info.kind, m_definition.getDetailArea(), info.detailContent);
}

uint32_t ReportWizardBuilder::insertPageHeaderPicture(ReportWizardInfo& info)
{
    if (!info.pageHeaderPicture)
        return 0;
    // A report without a page area pair gets the picture in its report header instead.
    RDAreaPair* pair = m_definition.getPageAreaPair() ? m_definition.getPageAreaPair()
                                                      : m_definition.getReportAreaPair();
    RDArea* area = pair ? pair->getHeaderArea() : nullptr;
    RDSection* section = area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1)
                                                             : nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    // The section's width as right edge aligns the picture to the right.
    return insertPicture(*info.pageHeaderPicture, *section, section->getWidth());
}
