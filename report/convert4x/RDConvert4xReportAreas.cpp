// The areas and groups of a 4.x report: each area becomes the options of an
// area (or of one of its sections) and the sections its lines go into; each
// group its group pair's options and its two areas.
#include "report/convert4x/RDConvert4xReport.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xGraphicItems.h"
#include "report/convert4x/Convert4xGroupItems.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <new>

using namespace convert4x;

namespace {

// The value type of a boolean field.
constexpr int32_t BooleanValueType = 8;
// Sort direction that readGroupOptions puts in place of the stored one when the condition field is
// boolean and the report's major version is below 4.
constexpr int32_t OriginalOrder = 2;
// The most groups a 4.x report may have; more is a damaged header.
constexpr uint16_t MaxGroupCount = 1000;
// Data kind that readChart gives a chart whose layout item is not full length, once a cross-tab
// area has been read.
constexpr uint16_t crossTabDataKind = 3;

bool isPageArea(uint16_t code)
{
    return code == AreaCode::PageHeader || code == AreaCode::PageFooter;
}

// Both codes lead to the same area, the footer of the report pair; the second one may get a
// section of its own there.
bool isReportFooter(uint16_t code)
{
    return code == AreaCode::ReportFooter || code == AreaCode::SecondReportFooter;
}

// The options an area item gives an area's own options: the page areas'
// printed flag, the others' drill-down visibility, the page breaks forced
// where the area kind wants them.
void applyToArea(RDSectionOptions& options, const Convert4xArea& area)
{
    const uint16_t code = area.areaCode;
    // A page area keeps the flag in its visible option, which adjustSectionOptions later moves
    // down to the sections; the other areas keep it as their show-area option.
    if (isPageArea(code))
        options.setVisible(static_cast<int16_t>(area.shown));
    else
        options.setShowArea(static_cast<int16_t>(area.shown));
    // The report header takes 1 and the page areas 0 whatever the item stores; the other kinds
    // take the stored value.
    options.setNewPageBefore(code == AreaCode::ReportHeader ? 1 : isPageArea(code) ? 0 : area.newPageBefore);
    // Both report footers and the page footer take 1 and the page header 0, so a report footer
    // stored with 0 still gets 1 here. The same item put through applyToSection keeps its 0.
    options.setNewPageAfter(isReportFooter(code) || code == AreaCode::PageFooter ? 1
            : code == AreaCode::PageHeader                                       ? 0
                                                                                 : area.newPageAfter);
    options.setKeepTogether(static_cast<int16_t>(area.keepTogether));
    options.setSuppressBlankSection(static_cast<int16_t>(area.suppressBlankLines));
    options.setResetPageNumberAfter(static_cast<int16_t>(area.resetPageNumberAfter));
    options.setPrintAtBottomOfPage(static_cast<int16_t>(area.printAtBottomOfPage));
}

// The same item's options on one section of an area that has others.
void applyToSection(RDSectionOptions& options, const Convert4xArea& area)
{
    // Unlike applyToArea, this forces no page break on: the report header and page areas get 0
    // before, the page areas 0 after, and the rest keep what is stored. The shown flag goes into
    // the visible option for every area kind.
    const uint16_t code = area.areaCode;
    options.setVisible(static_cast<int16_t>(area.shown));
    options.setNewPageBefore(code == AreaCode::ReportHeader || isPageArea(code) ? 0 : area.newPageBefore);
    options.setNewPageAfter(isPageArea(code) ? 0 : area.newPageAfter);
    options.setKeepTogether(static_cast<int16_t>(area.keepTogether));
    options.setSuppressBlankSection(static_cast<int16_t>(area.suppressBlankLines));
    options.setResetPageNumberAfter(static_cast<int16_t>(area.resetPageNumberAfter));
    options.setPrintAtBottomOfPage(static_cast<int16_t>(area.printAtBottomOfPage));
}

// Gives the item's options to the area and just its keep-together flag to the area's first
// section. The options are changed in a local variable, so they take effect when they are set
// back.
uint32_t setAreaOptions(RDArea& area, const Convert4xArea& item)
{
    RDSectionOptions options = area.getAreaOptions();
    applyToArea(options, item);
    area.setAreaOptions(options);
    RDSection* first = area.getSection(0);
    if (!first)
        return ReportError(Status::NotSupported);
    RDSectionOptions own = first->getDesignOptions();
    own.setKeepTogether(static_cast<int16_t>(item.keepTogether));
    return first->setSectionOptions(own);
}

// Reads the section's design options, lets `change` alter them by the item and sets them back;
// readArea uses it with applyToSection when the area's own options must stay as they are.
uint32_t changeSectionOptions(RDSection& section, void (*change)(RDSectionOptions&, const Convert4xArea&),
    const Convert4xArea& item)
{
    RDSectionOptions options = section.getDesignOptions();
    change(options, item);
    return section.setSectionOptions(options);
}

// Hides an area through its sections and leaves the area's own options alone. A section that does
// not take the options does not stop the loop.
void setNotPrinted(RDArea& area)
{
    for (int32_t i = 0; i < area.getSectionCount(); ++i) {
        RDSection* section = area.getSection(i);
        RDSectionOptions options = section->getDesignOptions();
        options.setVisible(0);
        (void)section->setSectionOptions(options);
    }
}

} // namespace

// Reads the body of the report in stream order: the plain and cross-tab areas, each group with its
// two areas, then the drawn lines and boxes. The counts come from the header, so a wrong one would
// shift every later read. The group pairs must have been made by createGroupAreaPairs before this
// runs.
uint32_t RDConvert4xReport::readLayout(TLVDescriptor& items)
{
    for (uint16_t i = 0; i < m_header.areaCount; ++i) {
        if (const uint32_t status = readArea(items))
            return status;
    }
    for (uint16_t i = 0; i < m_header.groupCount; ++i) {
        if (const uint32_t status = readGroup(items, i))
            return status;
    }
    // All lines come before all boxes. Both follow the areas because their points are placed
    // through the line offsets recorded while the areas were read.
    for (const bool box : {false, true}) {
        for (uint16_t i = 0; i < (box ? m_header.boxCount : m_header.lineCount); ++i) {
            if (const uint32_t status = readDrawing(items, box))
                return status;
        }
    }
    // Runs last, when the sections have their objects and heights from everything read above.
    cleanUpGeometry();
    return Status::Ok;
}

// Makes one empty group pair for each group in the header, for readGroup to fill by index. A count
// of 1000 passes and 1001 is refused before any pair is made.
uint32_t RDConvert4xReport::createGroupAreaPairs()
{
    // Each group pair is placed among all the others: a damaged count must
    // not make the conversion build tens of thousands of them first.
    if (m_header.groupCount > MaxGroupCount)
        return ReportError(Status::InvalidTlvRecord);
    for (uint16_t i = 0; i < m_header.groupCount; ++i) {
        // Taken afresh on each turn, so that a new pair is numbered after the groups the
        // definition already has.
        const auto index = static_cast<uint16_t>(m_definition->getNGroups());
        auto pair = std::unique_ptr<RDGroupAreaPair>(new (std::nothrow) RDGroupAreaPair(index, m_definition));
        // The definition owns the pair once it is inserted, hence the release below; if the
        // insertion fails, the smart pointer still deletes it.
        if (!pair || !m_definition->insertGroupAreaPair(pair.get()))
            return ReportError(Status::MemoryFull);
        (void)pair.release();
    }
    return Status::Ok;
}

// Makes a section on one side of `pair` and enters it in the definition. If the definition refuses
// it, the section is deleted here and `section` set to null, so the caller has nothing to free.
uint32_t RDConvert4xReport::newSection(RDAreaPair& pair, bool header, uint16_t number, RDSection*& section)
{
    section = pair.createSection(header, number);
    if (!section)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = m_definition->insertSection(section)) {
        delete section;
        section = nullptr;
        return status;
    }
    return Status::Ok;
}

uint32_t RDConvert4xReport::readArea(TLVDescriptor& items)
{
    // A cross-tab stands in an area of its own.
    if (nextIs(items, Tag::CrossTabArea))
        return readCrossTabArea(items);
    Convert4xArea area;
    if (const uint32_t status = Read4xArea(items, area))
        return status;
    RDAreaPair* pair = nullptr;
    bool header = false;
    // The code picks the area pair, and `header` the side of it. Group areas do not come through
    // here: readGroup reads them, and any code not listed is an invalid record.
    switch (area.areaCode) {
    case AreaCode::ReportHeader:
        header = true;
        [[fallthrough]];
    case AreaCode::ReportFooter:
    case AreaCode::SecondReportFooter:
        pair = m_definition->getReportAreaPair();
        break;
    case AreaCode::PageHeader:
        header = true;
        [[fallthrough]];
    case AreaCode::PageFooter:
        pair = m_definition->getPageAreaPair();
        break;
    case AreaCode::Details:
        // The detail pair is used through its header side, so details count as a header here and
        // when sections are added.
        header = true;
        pair = m_definition->getDetailArea();
        break;
    default:
        return ReportError(Status::InvalidTlvRecord);
    }
    RDArea* target = pair ? pair->getArea(header) : nullptr;
    if (!target || !target->getSection(0))
        return ReportError(Status::NotSupported);
    RDSection* section = target->getSection(0);
    if (area.areaCode == AreaCode::ReportFooter)
        m_seenArea6000 = true;
    if (area.areaCode == AreaCode::SecondReportFooter) {
        // The second footer is added behind whatever the first one left: if that was split into
        // three sections, the index is 3 and the new section gets number 3. With no first footer
        // before it, the index is 0 and the existing section is used.
        m_reportFooterSectionIndex = m_seenArea6000 ? static_cast<uint16_t>(target->getSectionCount()) : 0;
        if (m_seenArea6000) {
            if (const uint32_t status = newSection(*pair, header, m_reportFooterSectionIndex, section))
                return status;
        }
    }
    // Details after a cross-tab area are split at their growing lines
    // instead of line by line.
    const bool crossTabDetails = area.areaCode == AreaCode::Details && m_crossTabSection;
    // Clearing the flag keeps these details out of readSplitArea, and also makes the section's
    // suppress-blank option 0 when the options are applied below.
    if (crossTabDetails)
        area.suppressBlankLines = 0;
    if (area.suppressBlankLines)
        return readSplitArea(items, area, *pair, header, section);

    // Decides whether the item describes the whole area or one section. The first report footer
    // and details after a cross-tab change just their section. A second footer that follows a
    // first one sets the area's options if the header's area count is odd: with 5 areas it does,
    // with 6 it changes its section alone.
    const bool ownOptions = area.areaCode != AreaCode::ReportFooter && !crossTabDetails
        && (area.areaCode != AreaCode::SecondReportFooter || !m_seenArea6000 || m_header.areaCount % 2 == 1);
    if (const uint32_t status
        = ownOptions ? setAreaOptions(*target, area) : changeSectionOptions(*section, applyToSection, area))
        return status;
    bool split = false;
    if (const uint32_t status = readLines(items, *section, area.lineCount, crossTabDetails, split))
        return status;
    if (split && area.graphicObjectCount > 0) {
        // The graphic objects lie under all the sections split from the
        // lines, in a new first one.
        RDSection* underlay = nullptr;
        // Taking the number of the section that held the first lines puts the new section ahead of
        // it.
        if (const uint32_t status = newSection(*pair, header, section->getNumber(), underlay))
            return status;
        RDSectionOptions options = underlay->getDesignOptions();
        options.setUnderlaySection(1);
        options.setKeepTogether(static_cast<int16_t>(area.keepTogether));
        if (const uint32_t status = underlay->setSectionOptions(options))
            return status;
        // Starts from nothing so that the height comes from the graphic objects read next, each of
        // which raises it to its lower edge.
        underlay->setHeight(0);
        section = underlay;
    }
    // The graphic items follow the area's lines in the stream, so they can be read only after
    // readLines has used up the lines.
    if (const uint32_t status = readGraphicObjects(items, area.graphicObjectCount, *section))
        return status;
    section->growToFitObjects();
    return Status::Ok;
}

// Gives each line a section of its own, so that blank lines can be suppressed one by one. Without
// graphic objects, three lines fill `first`, numbered n, and new sections n+1 and n+2. With them,
// `first` is kept for the graphics and the lines go to n+1, n+2 and n+3.
uint32_t RDConvert4xReport::readSplitArea(TLVDescriptor& items, const Convert4xArea& area, RDAreaPair& pair,
    bool header, RDSection* first)
{
    RDArea* target = pair.getArea(header);
    if (const uint32_t status = setAreaOptions(*target, area))
        return status;
    RDSectionOptions options = target->getAreaOptions();
    // setAreaOptions has just switched this on from the item; it is taken back because each line's
    // section carries the option instead.
    options.setSuppressBlankSection(0);
    target->setAreaOptions(options);
    // With graphic objects the first section holds only them, under the
    // sections of the lines.
    const uint16_t firstLine = area.graphicObjectCount ? 1 : 0;
    RDSection* section = first;
    // The line starts as if the lines were stacked in the first section.
    std::vector<int32_t> offsets {0};
    for (uint16_t i = 0; i < area.lineCount; ++i) {
        // False just for the first line of an area without graphic objects, which goes into the
        // existing section.
        if (i + firstLine > 0) {
            if (const uint32_t status
                = newSection(pair, header, static_cast<uint16_t>(first->getNumber() + i + firstLine), section))
                return status;
        }
        RDSectionOptions own = section->getDesignOptions();
        own.setSuppressBlankSection(1);
        own.setKeepTogether(static_cast<int16_t>(area.keepTogether));
        if (const uint32_t status = section->setSectionOptions(own))
            return status;
        int32_t height = 0;
        // Each line starts at 0 because it has its section to itself; its place in the old area
        // survives in `offsets`.
        if (const uint32_t status = readLine(items, *section, 0, height))
            return status;
        section->setHeight(height);
        section->growToFitObjects();
        // Each entry is the end of one line and the start of the next: heights of 200 and 240 give
        // 0, 200, 440, one entry more than there are lines.
        offsets.push_back(offsets.back() + height);
    }
    recordLineOffsets(*first, std::move(offsets));
    if (!firstLine)
        return Status::Ok;
    RDSectionOptions underlay = first->getDesignOptions();
    underlay.setUnderlaySection(1);
    underlay.setSuppressBlankSection(1);
    underlay.setKeepTogether(static_cast<int16_t>(area.keepTogether));
    if (const uint32_t status = first->setSectionOptions(underlay))
        return status;
    // Drops the section's earlier height, so that the graphic objects alone decide how tall the
    // underlay is.
    first->setHeight(0);
    return readGraphicObjects(items, area.graphicObjectCount, *first);
}

// Reads `count` graphic items, makes an object of each and inserts it before the objects of the
// lines. A chart takes further items from the stream after its graphic item.
uint32_t RDConvert4xReport::readGraphicObjects(TLVDescriptor& items, uint16_t count, RDSection& section)
{
    for (uint16_t i = 0; i < count; ++i) {
        Convert4xGraphic graphic;
        if (const uint32_t status = Read4xGraphic(items, graphic))
            return status;
        RDReportObject* object = nullptr;
        if (graphic.kind == Convert4xGraphic::Kind::Chart) {
            if (const uint32_t status = readChart(items, graphic, section, object))
                return status;
        } else {
            RDFieldDefinitionInterface* field = nullptr;
            // This kind shows a database field, so its name must resolve; a lookup that succeeds
            // but finds no field is treated as an invalid record.
            if (graphic.kind == Convert4xGraphic::Kind::BlobPicture) {
                if (const uint32_t status = resolveDatabaseField(graphic.fieldName, field))
                    return status;
                if (!field)
                    return ReportError(Status::InvalidTlvRecord);
            }
            if (const uint32_t status = makeGraphicObject(&section, graphic, m_storage.get(), field, object))
                return status;
        }
        // Graphic objects keep their stored order ahead of the lines'.
        int32_t at = 0;
        // Skips the graphic objects already in front: with two of them followed by three line
        // objects, the next one goes in at index 2.
        while (at < section.getObjectCount() && isGraphicObject(*section.getObject(at)))
            ++at;
        if (!section.insertObjectAt(object, at)) {
            // The section did not take the object, so it is still owned here.
            delete object;
            return ReportError(Status::MemoryFull);
        }
        // The list merely refers to the chart, which the section already owns, so a failure here
        // must not delete it.
        if (graphic.kind == Convert4xGraphic::Kind::Chart && !m_charts.add(object))
            return ReportError(Status::MemoryFull);
        // The section grows but does not shrink: at height 300, a lower edge of 450 makes it 450
        // and one of 200 leaves it at 300.
        section.setHeight(std::max(section.getHeight(), graphic.bounds.bottom));
    }
    return Status::Ok;
}

// Reads the chart's layout, summarised field and titles in that order, then makes the object from
// them and the graphic item. The caller inserts the object into the section.
uint32_t RDConvert4xReport::readChart(TLVDescriptor& items, const Convert4xGraphic& graphic, RDSection& section,
    RDReportObject*& object)
{
    Convert4xChart chart;
    if (const uint32_t status = Read4xChartLayout(items, chart.layout))
        return status;
    // A summarised field that cannot be read leaves the chart without one.
    CString text;
    if (readFieldReference(items, chart.field, text)) {
        chart.field = nullptr;
        // The failure is accepted, so the error it reported is cleared and does not outlast this
        // step.
        ClearCurrentError();
    }
    if (const uint32_t status = Read4xChartTitles(items, chart.layout, chart.titles))
        return status;
    // A chart of a report with a cross-tab whose layout predates the data
    // kind charts the cross-tab's data.
    if (m_crossTabSection && !chart.layout.fullLength)
        chart.layout.dataKind = crossTabDataKind;
    return makeChartObject(&section, graphic, chart, object);
}

// Fills the pair createGroupAreaPairs made for this index: its options first, then its header
// area, then its footer area, as they stand in the stream.
uint32_t RDConvert4xReport::readGroup(TLVDescriptor& items, uint16_t groupIndex)
{
    RDGroupAreaPair* pair = m_definition->getGroupAreaPair(groupIndex);
    if (!pair)
        return ReportError(Status::NotSupported);
    RDGroupOptions options = pair->getGroupOptions();
    if (const uint32_t status = readGroupOptions(items, options))
        return status;
    pair->setGroupOptions(options);
    if (const uint32_t status = readGroupArea(items, *pair, true))
        return status;
    return readGroupArea(items, *pair, false);
}

// Reads one side of a group. The caller chooses the side; the item's area code is not checked
// against it, though it still steers the page-break options in applyToArea.
uint32_t RDConvert4xReport::readGroupArea(TLVDescriptor& items, RDAreaPair& pair, bool header)
{
    Convert4xArea area;
    if (const uint32_t status = Read4xArea(items, area))
        return status;
    RDArea* target = pair.getArea(header);
    RDSection* first = target ? target->getSection(0) : nullptr;
    if (!first)
        return ReportError(Status::NotSupported);
    if (area.suppressBlankLines)
        return readSplitArea(items, area, pair, header, first);
    if (const uint32_t status = setAreaOptions(*target, area))
        return status;
    bool split = false;
    // Splitting at growing lines is not allowed here, so all the lines stay in `first` and `split`
    // needs no look afterwards.
    if (const uint32_t status = readLines(items, *first, area.lineCount, false, split))
        return status;
    if (const uint32_t status = readGraphicObjects(items, area.graphicObjectCount, *first))
        return status;
    first->growToFitObjects();
    return Status::Ok;
}

uint32_t RDConvert4xReport::readGroupOptions(TLVDescriptor& items, RDGroupOptions& options)
{
    std::optional<Convert4xGroup> group;
    if (const uint32_t status = Read4xGroup(items, group))
        return status;
    // Without a group item the options stay as the caller passed them, and that is no failure.
    if (!group)
        return Status::Ok;
    options.setSortDirection(group->sortDirection);
    options.setCondition(group->condition);
    options.setGroupSortOptions(static_cast<int16_t>(group->topN), static_cast<int16_t>(group->discardOthers), 0);

    uint16_t tag = 0;
    uint16_t length = 0;
    // Looks at the next item without consuming it. The end of the stream is a normal outcome after
    // a group item, so its error is cleared while the status still tells the caller.
    const auto peek = [&]() {
        const uint32_t status = TLVPeek(items, tag, length);
        if (status == Status::EndOfFile)
            ClearCurrentError();
        return status;
    };
    uint32_t peeked = peek();
    // The group item was the last one: the sort, condition and top-N options set above stand, and
    // no ranges or names are set.
    if (peeked == Status::EndOfFile)
        return Status::Ok;
    if (peeked)
        return peeked;
    if (tag == Tag::FieldReference) {
        RDFieldDefinitionInterface* field = nullptr;
        CString text;
        if (const uint32_t status = readFieldReference(items, field, text))
            return status;
        // A reference that names no field sets the condition field to null.
        options.setConditionField(field);
        // Has to come after the stored direction was set above, since it replaces it.
        if (field && field->getValueType() == BooleanValueType && m_header.versionMajor() < 4)
            options.setSortDirection(OriginalOrder);
    }

    RDValueRangeList ranges;
    ranges.othersOption = group->othersOption;
    // Each specified group is one item with two texts, which together make one range; a pair the
    // list does not accept ends the conversion as an invalid record.
    for (uint16_t i = 0; i < group->specifiedGroupCount; ++i) {
        CString first;
        CString second;
        if (const uint32_t status = Read4xSpecifiedGroup(items, first, second))
            return status;
        if (!ranges.addRange(first, second))
            return ReportError(Status::InvalidTlvRecord);
    }
    // Set even with no specified groups, so the list then carries just the option for the others.
    options.setValueRangeList(&ranges);

    // Both names are optional and looked for in this order; one that is absent leaves its option
    // untouched, while one stored empty becomes "Others".
    for (const uint16_t nameTag : {Tag::SpecifiedOthersName, Tag::TopNOthersName}) {
        if (!nextIs(items, nameTag))
            continue;
        CString name;
        if (const uint32_t status = readTextItem(items, nameTag, name))
            return status;
        if (name.IsEmpty())
            name = u"Others";
        if (nameTag == Tag::SpecifiedOthersName)
            options.setSpecifiedOthersName(name);
        else
            options.setTopNOthersName(name);
    }
    // The two group-sort references change nothing of the group; reading
    // them makes the fields they name.
    for (int i = 0; i < 2 && nextIs(items, Tag::FieldReference); ++i) {
        RDFieldDefinitionInterface* field = nullptr;
        CString text;
        if (const uint32_t status = readFieldReference(items, field, text))
            return status;
        if (!field)
            break;
    }
    return Status::Ok;
}

// Settles what is printed once the areas are read; it looks at the footer's objects, so it has to
// run after the layout.
void RDConvert4xReport::adjustSectionOptions()
{
    RDAreaPair* report = m_definition->getReportAreaPair();
    // Applies to major versions below 4 and to headers with fewer than five areas; a version 4
    // report with five areas is left as it is.
    if (report && (m_header.versionMajor() < 4 || m_header.areaCount < 5)) {
        if (RDArea* header = report->getHeaderArea())
            setNotPrinted(*header);
        RDArea* footer = report->getFooterArea();
        // The header above is hidden whatever it holds, but the footer just when its first section
        // has no objects; then all its sections are hidden.
        if (footer && footer->getSection(0) && footer->getSection(0)->getObjectCount() == 0)
            setNotPrinted(*footer);
    }
    if (RDAreaPair* page = m_definition->getPageAreaPair()) {
        for (RDArea* area : {page->getHeaderArea(), page->getFooterArea()}) {
            // Picks the page areas that applyToArea marked as not shown. Their flag moves from the
            // area to its sections: the sections become hidden and the area visible again. A
            // second run would find the area visible and skip it.
            if (!area || area->getAreaOptions().visible)
                continue;
            setNotPrinted(*area);
            RDSectionOptions options = area->getAreaOptions();
            options.setVisible(1);
            area->setAreaOptions(options);
        }
    }
}
