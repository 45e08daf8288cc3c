// The cross-tab area of a 4.x report: a report footer section of its own
// holding the cross-tab, which moves at the end into a new first section of
// the innermost footer.
#include "report/convert4x/RDConvert4xReport.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TLVDescriptor.h"
#include "report/convert4x/Convert4xItems.h"
#include "report/convert4x/Convert4xLayoutItems.h"
#include "report/convert4x/Convert4xObjectMakers.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

using namespace convert4x;

namespace {

// Reads a cross-tab from a stream of tagged items, builds it in a section appended to the report
// footer, and later moves it towards the groups. The length of the first item picks the path. The
// 6-byte form reads the following area, makes a bare cross-tab, then reads cells and groups to
// complete it; the 18-byte form lists its fields first and makes the object from them at once.
// Both leave their section in m_crossTabSections, which placeCrossTabs empties, so that step has
// to wait until the areas have been read.
constexpr uint16_t shortCrossTabLength = 6;
constexpr uint16_t longCrossTabLength = 18;
// The seven option words of the long form, as an area item's w2 to w8.
constexpr size_t crossTabOptionsOffset = 4;
constexpr size_t crossTabGroupLength = 14;

// Needs all 18 bytes, which the caller has checked: the last word, index 6, lies at offset 4 + 2 *
// 6 = 16 and ends the item.
void setCrossTabSectionOptions(RDSectionOptions& options, const Bytes& item)
{
    const auto word = [&](size_t index) {
        return static_cast<int16_t>(wordAt(item, crossTabOptionsOffset + 2 * index));
    };
    options.setVisible(word(0));
    options.setNewPageBefore(word(1));
    options.setNewPageAfter(word(2));
    options.setKeepTogether(word(3));
    options.setSuppressBlankSection(word(4));
    options.setResetPageNumberAfter(word(5));
    options.setPrintAtBottomOfPage(word(6));
}

} // namespace

// Both forms start with two counts, row groups at offset 0 and column groups at offset 2. What
// follows is the left position in the short form and the section options in the long one.
uint32_t RDConvert4xReport::readCrossTabArea(TLVDescriptor& items)
{
    Bytes item;
    if (const uint32_t status = readItemOf(items, Tag::CrossTabArea, item))
        return status;
    if (item.size() != shortCrossTabLength && item.size() != longCrossTabLength)
        return ReportError(Status::InvalidTlvRecord);
    const CrossTabMakers* makers = getCrossTabMakers();
    RDAreaPair* pair = m_definition->getReportAreaPair();
    RDArea* footer = pair ? pair->getArea(false) : nullptr;
    if (!makers || !footer)
        return ReportError(Status::NotSupported);
    RDSection* section = nullptr;
    if (const uint32_t status = newSection(*pair, false, static_cast<uint16_t>(footer->getSectionCount()), section))
        return status;
    // Has to be set before readArea runs below; readCrossTabCells also puts the cell elements into
    // this section.
    m_crossTabSection = section;
    m_crossTabSections.push_back(section);
    const bool shortForm = item.size() == shortCrossTabLength;
    if (shortForm) {
        // The area after the cross-tab area is read now, knowing it.
        if (const uint32_t status = readArea(items))
            return status;
    } else {
        // Changes a copy of the current options, so settings for which the item has no word keep
        // their values.
        RDSectionOptions options = section->getDesignOptions();
        setCrossTabSectionOptions(options, item);
        if (const uint32_t status = section->setSectionOptions(options))
            return status;
    }

    // In the short form the object is made knowing just its left position, because its fields are
    // not read yet; addGroupings supplies them later. In the long form the fields are complete
    // before make runs.
    Convert4xCrossTab crossTab;
    if (shortForm)
        crossTab.left = signedWordAt(item, 4);
    else if (const uint32_t status = readLongFormGroups(items, item, crossTab))
        return status;
    RDReportObject* object = nullptr;
    if (const uint32_t status = makers->make(section, crossTab, object))
        return status;
    // Must come before the cells are read: their elements are appended to the same section and are
    // later told apart by standing behind this object.
    section->addObject(object);
    if (!shortForm)
        return Status::Ok;

    Convert4xCrossTab groups;
    if (const uint32_t status = readCrossTabCells(items, groups.summarized))
        return status;
    const std::tuple<uint16_t, std::vector<RDFieldDefinitionInterface*>*, std::vector<Convert4xGroupCondition>*>
        kinds[] = {{wordAt(item, 0), &groups.rows, &groups.rowConditions},
            {wordAt(item, 2), &groups.columns, &groups.columnConditions}};
    // With counts 2 and 1, three group items are read: the first two fill the rows, the third the
    // columns. Field and condition are pushed together, even when the field is null, so an index
    // means the same group in both vectors.
    for (const auto& [count, fields, conditions] : kinds) {
        for (uint16_t i = 0; i < count; ++i) {
            RDFieldDefinitionInterface* field = nullptr;
            Convert4xGroupCondition condition;
            if (const uint32_t status = readCrossTabGroup(items, field, condition))
                return status;
            fields->push_back(field);
            conditions->push_back(condition);
        }
    }
    if (const uint32_t status = makers->addGroupings(*object, groups))
        return status;
    // The cell elements' objects follow the cross-tab in its section.
    std::vector<RDReportObject*> elements;
    for (int32_t i = section->getReportObjectIndex(object) + 1; i < section->getObjectCount(); ++i)
        elements.push_back(section->getObject(i));
    return makers->dress(*object, elements);
}

// Expects the summarized field's reference first, then the row references, then the column
// references. The summarized field is handed on as read, whereas a group reference that yields no
// field is an error.
uint32_t RDConvert4xReport::readLongFormGroups(TLVDescriptor& items, const Bytes& item, Convert4xCrossTab& crossTab)
{
    CString text;
    if (const uint32_t status = readFieldReference(items, crossTab.summarized, text))
        return status;
    const std::pair<uint16_t, std::vector<RDFieldDefinitionInterface*>*> groups[] = {
        {wordAt(item, 0), &crossTab.rows}, {wordAt(item, 2), &crossTab.columns}};
    for (const auto& [count, fields] : groups) {
        for (uint16_t i = 0; i < count; ++i) {
            RDFieldDefinitionInterface* field = nullptr;
            if (const uint32_t status = readFieldReference(items, field, text))
                return status;
            if (!field)
                return ReportError(Status::InvalidTlvRecord);
            fields->push_back(field);
        }
    }
    return Status::Ok;
}

// The product of the item's two counts is the number of cells. Each cell is a CrossTabCell item, a
// marker item and, unless the marker is EmptyCell, an element. The summarized field becomes the
// first summary field among the kept cells, or stays null if they have none. m_crossTabSection
// must be set.
uint32_t RDConvert4xReport::readCrossTabCells(TLVDescriptor& items, RDFieldDefinitionInterface*& summarized)
{
    summarized = nullptr;
    Bytes counts;
    if (const uint32_t status = readItemOf(items, Tag::CrossTabCells, counts))
        return status;
    if (counts.size() < 4)
        return ReportError(Status::InvalidTlvRecord);
    RDSection& section = *m_crossTabSection;
    // The cast keeps the product in 32 unsigned bits: 65535 * 65535 is 4294836225, which fits
    // there but not in the int that two uint16_t values are promoted to.
    const uint32_t cells = static_cast<uint32_t>(wordAt(counts, 0)) * wordAt(counts, 2);
    for (uint32_t i = 0; i < cells; ++i) {
        Bytes unused;
        if (const uint32_t status = readItemOf(items, Tag::CrossTabCell, unused))
            return status;
        if (unused.size() < 2)
            return ReportError(Status::InvalidTlvRecord);
        uint16_t marker = 0;
        Bytes empty;
        if (const uint32_t status = readAnyItem(items, marker, empty))
            return status;
        // No element follows this marker, so reading one here would swallow the items of the next
        // cell.
        if (marker == Tag::EmptyCell)
            continue;
        if (marker < Tag::FirstKeptCell || marker > Tag::DroppedCell)
            return ReportError(Status::InvalidTlvRecord);
        LineMeasure measure;
        RDReportObject* made = nullptr;
        RDFieldDefinitionInterface* field = nullptr;
        if (const uint32_t status = readElement(items, section, 0, measure, made, true, &field))
            return status;
        // The element had to be read to get past its items; its object goes again, and its field
        // is not considered for the summarized one.
        if (marker == Tag::DroppedCell) {
            (void)section.deleteObject(made);
            continue;
        }
        if (!summarized && field && field->isSummaryField())
            summarized = field;
    }
    return Status::Ok;
}

// The field reference is optional, so Ok with a null field is a normal result.
uint32_t RDConvert4xReport::readCrossTabGroup(TLVDescriptor& items, RDFieldDefinitionInterface*& field,
    Convert4xGroupCondition& condition)
{
    field = nullptr;
    Bytes item;
    if (const uint32_t status = readItemOf(items, Tag::CrossTabGroup, item))
        return status;
    if (item.size() < crossTabGroupLength)
        return ReportError(Status::InvalidTlvRecord);
    condition.condition = wordAt(item, 4);
    condition.sortDirection = wordAt(item, 6);
    if (!nextIs(items, Tag::FieldReference))
        return Status::Ok;
    CString text;
    return readFieldReference(items, field, text);
}

// Keeps the order of reading. A skipped section uses up no number: if the second of three is
// skipped, the first goes to index 0 and the third to index 1. An error stops the loop and leaves
// the later cross-tabs where they are.
uint32_t RDConvert4xReport::placeCrossTabs()
{
    const CrossTabMakers* makers = getCrossTabMakers();
    const std::vector<RDSection*> sections = std::move(m_crossTabSections);
    // Emptied before the moves, so the list keeps no pointers to sections that placeCrossTab
    // removes.
    m_crossTabSections.clear();
    if (!makers)
        return Status::Ok;
    RDReportObject* first = nullptr;
    int32_t placedCount = 0;
    for (RDSection* from : sections) {
        RDReportObject* placed = nullptr;
        if (const uint32_t status = placeCrossTab(from, placedCount, placed))
            return status;
        if (!placed)
            continue;
        ++placedCount;
        if (!first)
            first = placed;
    }
    if (!first)
        return Status::Ok;
    // The charts of a report with cross-tabs chart the first of them.
    for (int32_t i = 0; i < m_charts.getSize(); ++i) {
        if (const uint32_t status = makers->regridChart(*m_charts.object(i), *first))
            return status;
    }
    return Status::Ok;
}

// Ok with placed still null means that nothing was moved. With three groups the target is the
// footer of group 2, counted from 0; with none it is the report footer.
uint32_t RDConvert4xReport::placeCrossTab(RDSection* from, int32_t number, RDReportObject*& placed)
{
    placed = nullptr;
    const CrossTabMakers* makers = getCrossTabMakers();
    if (!makers || !from || from->getObjectCount() == 0 || !makers->isCrossTab(*from->getObject(0)))
        return Status::Ok;
    RDReportObject* crossTab = from->getObject(0);
    const int32_t groups = m_definition->getNGroups();
    RDAreaPair* pair = groups > 0 ? m_definition->getGroupAreaPair(groups - 1) : m_definition->getReportAreaPair();
    RDArea* target = pair ? pair->getArea(false) : nullptr;
    if (!target || !target->getSection(0))
        return Status::Ok;
    RDSection* section = nullptr;
    if (const uint32_t status = newSection(*pair, false, static_cast<uint16_t>(number), section))
        return status;
    // Detached first, so that removing the old section below does not take the cross-tab with it.
    // The cell elements stay behind in that section.
    from->removeObject(crossTab);
    section->addObject(crossTab);
    const RDSectionOptions& old = from->getDesignOptions();
    RDSectionOptions options = section->getDesignOptions();
    options.setNewPageBefore(old.newPageBefore);
    options.setKeepTogether(old.keepTogether);
    options.setSuppressBlankSection(old.suppressBlankSection);
    options.setResetPageNumberAfter(old.resetPageNumberAfter);
    // Without groups, these two options keep the values the new section was created with.
    if (groups > 0) {
        options.setPrintAtBottomOfPage(old.printAtBottomOfPage);
        options.setNewPageAfter(old.newPageAfter);
    }
    options.setVisible(old.visible);
    if (const uint32_t status = section->setSectionOptions(options))
        return status;
    if (const uint32_t status = makers->applyCellDefaults(*crossTab))
        return status;
    // Starting from zero lets the cross-tab decide the height, not the height the new section came
    // with.
    section->setHeight(0);
    section->growToFitObjects();
    // Otherwise the member would keep pointing to the section about to be removed.
    if (from == m_crossTabSection)
        m_crossTabSection = nullptr;
    if (const uint32_t status = m_definition->removeSection(from, true))
        return status;
    placed = crossTab;
    return Status::Ok;
}
