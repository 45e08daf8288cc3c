// The lines and boxes of a 4.x report: their points name a section by its
// old area number and a place by a line of it, found through the line
// offsets the areas recorded; then every object is kept inside its section.
#include "report/convert4x/RDConvert4xReport.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <utility>

using namespace convert4x;

// Turns drawing points given as area, line and offset into sections and coordinates, and finally
// trims objects to their sections. The shared state is m_lineOffsets, one record per section that
// holds the top of each line and, as a last entry, the end of the lines. Reading the lines fills
// it and placePoint looks points up in it, so both areas a drawing touches must be recorded before
// readDrawing runs, or it fails. cleanUpGeometry works on the finished sections, since it compares
// objects with the section heights.
void RDConvert4xReport::recordLineOffsets(RDSection& section, std::vector<int32_t> offsets,
    std::vector<uint16_t> splitsBefore)
{
    // Replaces an existing record, because placePoint takes the first match and would otherwise
    // find the outdated offsets.
    for (LineOffset& each : m_lineOffsets) {
        if (each.section == &section) {
            each.offsets = std::move(offsets);
            each.splitsBefore = std::move(splitsBefore);
            return;
        }
    }
    m_lineOffsets.push_back({&section, std::move(offsets), std::move(splitsBefore)});
}

// Returns null when the area has no pair, no such header or footer, or no such section, so callers
// have to check.
RDSection* RDConvert4xReport::sectionOfOldArea(uint16_t number) const
{
    const OldArea area = oldAreaOf(number, m_header);
    RDAreaPair* pair = areaPairOf(area);
    if (!pair)
        return nullptr;
    switch (area.kind) {
    case OldArea::Kind::ReportHeader:
    case OldArea::Kind::PageHeader:
    case OldArea::Kind::GroupHeader:
    case OldArea::Kind::Details:
        return pair->getHeaderArea() ? pair->getHeaderArea()->getSection(0) : nullptr;
    case OldArea::Kind::RememberedReportFooter:
        return pair->getFooterArea() ? pair->getFooterArea()->getSection(m_reportFooterSectionIndex) : nullptr;
    default:
        return pair->getFooterArea() ? pair->getFooterArea()->getSection(0) : nullptr;
    }
}

uint32_t RDConvert4xReport::placePoint(const Convert4xDrawingPoint& point, RDSection*& section, POINT& at,
    bool& reachesBottom)
{
    section = sectionOfOldArea(point.oldSection);
    // The lines of an area whose graphic objects lie under them start in
    // the section after those objects'.
    if (section && !section->getDesignOptions().suppressBlankSection
        && section->getDesignOptions().underlaySection) {
        RDArea* area = section->getArea();
        section = area ? area->getSection(section->getNumber() + 1) : nullptr;
    }
    // Looked up after the shift above, as the record belongs to the section where the lines begin.
    // A split area is recorded under its first section, so there the move to the line's own
    // section comes after the lookup.
    const auto found = std::find_if(m_lineOffsets.begin(), m_lineOffsets.end(),
        [&](const LineOffset& each) { return each.section == section; });
    if (!section || found == m_lineOffsets.end() || size_t(point.line) + 1 >= found->offsets.size())
        return ReportError(Status::InvalidTlvRecord);
    const std::vector<int32_t>& offsets = found->offsets;
    const int32_t start = offsets[point.line];
    const int32_t next = offsets[size_t(point.line) + 1];
    const bool foot = point.offset == LineFootOffset;
    reachesBottom = foot && size_t(point.line) + 2 == offsets.size();
    at.x = point.x;
    if (section->getDesignOptions().suppressBlankSection) {
        // A split area: each line has a section of its own.
        RDArea* area = section->getArea();
        const int32_t underlay = section->getDesignOptions().underlaySection ? 1 : 0;
        section = area ? area->getSection(section->getNumber() + point.line + underlay) : nullptr;
        if (!section)
            return ReportError(Status::InvalidTlvRecord);
        // The position is relative to the line's own section, so the foot is the line's height,
        // 300 for a line from 200 to 500.
        at.y = foot ? next - start : point.offset;
        return Status::Ok;
    }
    // Lines after a growing line went into the sections after it.
    if (!found->splitsBefore.empty()) {
        RDArea* area = section->getArea();
        section = area ? area->getSection(section->getNumber() + found->splitsBefore[point.line]) : nullptr;
        if (!section)
            return ReportError(Status::InvalidTlvRecord);
    }
    // Offsets restart at 0 after a growing line. With lines at 0 and 200 and a split after the
    // second, the next offset is 0, not above 200, so the foot of the second line is the height of
    // its section.
    if (foot)
        at.y = next > start ? next : section->getHeight();
    else
        at.y = start + point.offset;
    return Status::Ok;
}

// Both points must resolve, or no object is made. The object is added to the start section even if
// it ends in another one.
uint32_t RDConvert4xReport::readDrawing(TLVDescriptor& items, bool box)
{
    Convert4xDrawing drawing;
    if (const uint32_t status = Read4xDrawing(items, box, drawing))
        return status;
    RDSection* startSection = nullptr;
    RDSection* endSection = nullptr;
    POINT start {};
    POINT end {};
    bool startReaches = false;
    bool endReaches = false;
    if (const uint32_t status = placePoint(drawing.start, startSection, start, startReaches))
        return status;
    if (const uint32_t status = placePoint(drawing.end, endSection, end, endReaches))
        return status;
    // A drawing from the page footer into the report footer runs the other
    // way in the current layout, where the report footer comes first.
    RDAreaPair* page = m_definition->getPageAreaPair();
    RDAreaPair* report = m_definition->getReportAreaPair();
    RDArea* pageFooter = page ? page->getFooterArea() : nullptr;
    RDArea* reportFooter = report ? report->getFooterArea() : nullptr;
    if (pageFooter && reportFooter && startSection == pageFooter->getSection(0)
        && endSection == reportFooter->getSection(0)) {
        std::swap(startSection, endSection);
        // Only the vertical positions change places with the sections; each x stays with its end.
        std::swap(start.y, end.y);
    }
    alignDrawing(drawing, startSection == endSection, start, end);
    RDReportObject* object = nullptr;
    if (const uint32_t status
        = makeDrawingObject(startSection, start, endSection, end, drawing, endReaches, object))
        return status;
    startSection->addObject(object);
    return Status::Ok;
}

// Drawings are left to fitDrawingObject; other objects lose the height that hangs out. In a
// section 500 high, an object 100 high whose outer bottom is at 560 is cut to 40. One with less
// height than overhang ends at 0, and its top is not moved.
void RDConvert4xReport::cleanUpGeometry()
{
    const RDSectionList& sections = m_definition->getSections();
    for (int32_t i = 0; i < sections.getSize(); ++i) {
        RDSection* section = sections.section(i);
        const int32_t height = section->getHeight();
        for (int32_t j = 0; j < section->getObjectCount(); ++j) {
            RDReportObject* object = section->getObject(j);
            if (fitDrawingObject(*object, height))
                continue;
            const int32_t below = object->getOuterBounds().bottom - height;
            if (below > 0)
                object->setHeight(std::max(object->getHeight() - below, 0));
        }
    }
}
