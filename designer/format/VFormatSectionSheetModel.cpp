/*
 * Holds the expert's working list of areas and sections, the selected index, the column settings
 * and a log of structural edits. buildSectionList fills the list from the report: an area with one
 * section becomes a single joined entry, one with more an area entry followed directly by its
 * section entries, numbered from 0. Insert, delete, merge and move keep that shape, the numbers
 * and the selection in step, and log themselves through record. Afterwards collectChanges hands
 * out the log together with the entries' options.
 */
#include "designer/format/VFormatSectionSheetModel.h"

#include "automation/designer/DesignerEditorFactory.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// As the report does when an area is left with one section: the
// section's page-control options, with their formulas, become the area's.
void takePageControlOptions(RDSectionOptions& joined, const RDSectionOptions& section)
{
    joined.newPageBefore = section.newPageBefore;
    joined.newPageAfter = section.newPageAfter;
    joined.resetPageNumberAfter = section.resetPageNumberAfter;
    joined.printAtBottomOfPage = section.printAtBottomOfPage;
    for (const int32_t id : {RDSectionOptions::NewPageBeforeFormula, RDSectionOptions::NewPageAfterFormula,
             RDSectionOptions::ResetPageNumberFormula, RDSectionOptions::PrintAtBottomFormula})
        joined.setConditionFormula(section.getConditionFormula(id), id);
}

bool isDetailArea(const RDArea* area)
{
    return area->getAreaCode().getKind() == RDAreaPairCode::DetailKind;
}

// Takes over the options in every case: null from a failed allocation gives no entry, and if the
// entry itself cannot be made the options are freed with held. Callers can therefore pass a
// nothrow new straight in. The last argument says whether the entry owns its section: false for
// the report's sections, true for one the expert made.
std::unique_ptr<RVSectionInfo> makeEntry(bool detail, RDArea* area, RDSection* section, uint16_t number,
    RDSectionOptions* options, bool owns)
{
    std::unique_ptr<RDSectionOptions> held(options);
    if (!held)
        return nullptr;
    std::unique_ptr<RVSectionInfo> entry(detail
            ? new (std::nothrow) RVDetailSectionInfo(area, section, number, held.get(), owns)
            : new (std::nothrow) RVSectionInfo(area, section, number, held.get(), owns));
    if (entry)
        (void)held.release();
    return entry;
}

RDSectionStructureEdit::Kind structureEditKind(int32_t kind)
{
    switch (kind) {
    case RVEditSectionAction::Insert:
        return RDSectionStructureEdit::InsertBelow;
    case RVEditSectionAction::InsertFirst:
        return RDSectionStructureEdit::InsertFirst;
    case RVEditSectionAction::Merge:
        return RDSectionStructureEdit::MergeBelow;
    case RVEditSectionAction::MoveUp:
        return RDSectionStructureEdit::MoveUp;
    case RVEditSectionAction::MoveDown:
        return RDSectionStructureEdit::MoveDown;
    // Delete and any kind without a case of its own land here, so a new kind needs a case above or
    // it turns into a deletion.
    default:
        return RDSectionStructureEdit::Delete;
    }
}

} // namespace

// Expects an area with at least one section, as section 0 is read without a check;
// buildSectionList skips empty areas.
uint32_t VFormatSectionSheetModel::addArea(RDArea* area, RDReportDefinition& definition, int32_t initialSection)
{
    const int32_t count = area->getSectionCount();
    const bool detail = isDetailArea(area);
    // Called right after an append, so the last entry is the one to select. In an area with
    // several sections that is the section's entry, not the area's.
    auto select = [&](RDSection* section) {
        if (definition.getSectionIndex(section) == initialSection)
            m_selected = m_entries.getSize() - 1;
    };
    // The list keeps the bare pointer, so the entry is released once add has succeeded; on failure
    // the unique_ptr still frees it.
    auto append = [&](std::unique_ptr<RVSectionInfo> entry) -> uint32_t {
        if (!entry || !m_entries.add(entry.get()))
            return ReportError(Status::MemoryFull);
        (void)entry.release();
        return 0;
    };
    if (count == 1) {
        RDSection* section = area->getSection(0);
        if (uint32_t status = append(makeEntry(detail, area, section, 0,
                new (std::nothrow) RDAreaSectionUnionOptions(area->getAreaOptions(), section->getSectionOptions()),
                false)))
            return status;
        select(section);
        return 0;
    }
    // The area entry shows the area's first section, which followFirstSections keeps true after
    // edits. The detail flag goes to this entry and not to the section entries below it.
    if (uint32_t status = append(makeEntry(detail, area, area->getSection(0), 0,
            new (std::nothrow) RDSectionOptions(area->getAreaOptions()), false)))
        return status;
    for (int32_t i = 0; i < count; ++i) {
        RDSection* section = area->getSection(i);
        if (uint32_t status = append(makeEntry(false, area, section, static_cast<uint16_t>(i),
                new (std::nothrow) RDSectionOptions(section->getSectionOptions()), false)))
            return status;
        select(section);
    }
    return 0;
}

uint32_t VFormatSectionSheetModel::buildSectionList(RDReportDefinition& definition, int32_t initialSection)
{
    m_definition = &definition;
    // The first entry stays selected when no section has the index initialSection. Entries are
    // appended without clearing, so the model is expected to have none yet.
    m_selected = 0;
    // Report header, page header, the group headers outermost first,
    // details, the group footers innermost first, page footer, report
    // footer.
    std::vector<RDArea*> areas;
    auto take = [&areas](RDAreaPair* pair, bool header) {
        if (pair && pair->getArea(header))
            areas.push_back(pair->getArea(header));
    };
    const int32_t groups = definition.getNGroups();
    take(definition.getReportAreaPair(), true);
    take(definition.getPageAreaPair(), true);
    for (int32_t n = 0; n < groups; ++n)
        take(definition.getGroupAreaPair(n), true);
    take(definition.getDetailArea(), true);
    take(definition.getDetailArea(), false);
    for (int32_t n = groups - 1; n >= 0; --n)
        take(definition.getGroupAreaPair(n), false);
    take(definition.getPageAreaPair(), false);
    take(definition.getReportAreaPair(), false);
    for (RDArea* area : areas) {
        if (area->getSectionCount() == 0)
            continue;
        if (uint32_t status = addArea(area, definition, initialSection))
            return status;
    }
    const int32_t setting = definition.getReportKind();
    // Fixed columns count as multiple columns too, so the second flag is not set here without the
    // first.
    m_multipleColumns = setting == FixedColumns || setting == MultipleColumns ? 1 : 0;
    m_fixedColumns = setting == FixedColumns ? 1 : 0;
    m_layout = definition.getMultiColumnInfo();
    return 0;
}

int32_t VFormatSectionSheetModel::sectionEntriesOf(const RDArea* area) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_entries.getSize(); ++i) {
        const RVSectionInfo* entry = m_entries.entry(i);
        if (entry->getArea() == area && !entry->isAreaEntry())
            ++count;
    }
    return count;
}

CString VFormatSectionSheetModel::getEntryText(int32_t index) const
{
    const RVSectionInfo* entry = m_entries.entry(index);
    if (!entry || !entry->getSection())
        return CString();
    const RDSection& section = *entry->getSection();
    if (!entry->isSectionEntry()) {
        const CString none;
        CString name = section.getLongDescription(&none);
        return name.TrimRight();
    }
    const RDArea* area = entry->getArea();
    CString name;
    // While the counts agree the section describes itself. Once the expert's list has more or
    // fewer sections than the area, the letter is made from the entry's own number.
    if (area && sectionEntriesOf(area) != area->getSectionCount()) {
        const CString letters = RDSection::makeLetterSuffix(entry->getSectionNumber(), true);
        name = section.getLongDescription(&letters);
    } else {
        name = section.getLongDescription();
    }
    return CString(u"    ") + name;
}

void VFormatSectionSheetModel::setSelected(int32_t index)
{
    if (index >= 0 && index < m_entries.getSize())
        m_selected = index;
}

// Gives the number of sections in the entry's area: those up to it, by its number, plus the
// entries after it in the same area. With sections 0, 1 and 2 and the middle one at index, that is
// 2 + 1 = 3. An area entry, numbered 0, gives 1, which makes canDelete, canMerge and canMoveDown
// refuse it.
int32_t VFormatSectionSheetModel::sectionCountFrom(int32_t index) const
{
    const RVSectionInfo* entry = m_entries.entry(index);
    if (!entry)
        return 0;
    int32_t count = entry->getSectionNumber() + 1;
    if (entry->isAreaEntry())
        return count;
    for (int32_t i = index + 1; i < m_entries.getSize() && m_entries.entry(i)->getArea() == entry->getArea(); ++i)
        ++count;
    return count;
}

bool VFormatSectionSheetModel::canInsert() const
{
    const RVSectionInfo* entry = getSelectedEntry();
    return entry && !entry->isAreaReadOnly();
}

bool VFormatSectionSheetModel::canDelete() const
{
    const RVSectionInfo* entry = getSelectedEntry();
    return entry && sectionCountFrom(m_selected) > 1 && !entry->isAreaReadOnly();
}

bool VFormatSectionSheetModel::canMerge() const
{
    const RVSectionInfo* entry = getSelectedEntry();
    // The last section has nothing below it to merge with. Unlike the other checks, this one also
    // asks whether the entry itself is read-only, not just its area.
    return entry && entry->getSectionNumber() != sectionCountFrom(m_selected) - 1 && !entry->isReadOnly()
        && !entry->isAreaReadOnly();
}

bool VFormatSectionSheetModel::canMoveUp() const
{
    const RVSectionInfo* entry = getSelectedEntry();
    return entry && entry->getSectionNumber() != 0 && !entry->isAreaReadOnly();
}

bool VFormatSectionSheetModel::canMoveDown() const
{
    const RVSectionInfo* entry = getSelectedEntry();
    return entry && entry->getSectionNumber() != sectionCountFrom(m_selected) - 1 && !entry->isAreaReadOnly();
}

void VFormatSectionSheetModel::renumberAfter(const RDArea* area, int32_t index, int step)
{
    // Stopping at the first entry of another area is enough, because the entries of one area sit
    // together.
    for (int32_t i = index + 1; i < m_entries.getSize(); ++i) {
        RVSectionInfo* entry = m_entries.entry(i);
        if (entry->getArea() != area)
            break;
        if (entry->isSectionEntry())
            entry->setSectionNumber(static_cast<uint16_t>(entry->getSectionNumber() + step));
    }
}

void VFormatSectionSheetModel::followFirstSections()
{
    // Points each area entry at the section of the entry right after it. After an edit at the top
    // of an area the old pointer would name a section that is no longer first, or one already
    // removed.
    for (int32_t i = 0; i + 1 < m_entries.getSize(); ++i) {
        RVSectionInfo* entry = m_entries.entry(i);
        RVSectionInfo* next = m_entries.entry(i + 1);
        if (entry->isAreaEntry() && next->getArea() == entry->getArea())
            entry->setSection(next->getSection());
    }
}

// The number is the one the section had at the moment of the edit, so the log has to be replayed
// in order. With sections 0, 1 and 2, deleting the middle one records 1, the last becomes 1, and
// deleting that records 1 again.
uint32_t VFormatSectionSheetModel::record(int32_t kind, RDArea* area, uint16_t number)
{
    auto* action = new (std::nothrow) RVEditSectionAction(kind, area, number);
    if (!action || !m_actions.add(action)) {
        delete action;
        return ReportError(Status::MemoryFull);
    }
    m_structureChanged = 1;
    return 0;
}

uint32_t VFormatSectionSheetModel::combineAreaEntries(int32_t index)
{
    RVSectionInfo* areaEntry = m_entries.entry(index);
    RVSectionInfo* sectionEntry = m_entries.entry(index + 1);
    if (!areaEntry || !sectionEntry || !areaEntry->isAreaEntry() || !sectionEntry->isSectionEntry())
        return Status::NotSupported;
    // The joined entry is finished before either old one is deleted, so a failure leaves the list
    // untouched.
    std::unique_ptr<RVSectionInfo> joined = makeEntry(areaEntry->isDetailEntry(), areaEntry->getArea(),
        sectionEntry->getSection(), sectionEntry->getSectionNumber(),
        new (std::nothrow) RDAreaSectionUnionOptions(areaEntry->getOptions(), sectionEntry->getOptions()),
        sectionEntry->ownsSection());
    if (!joined)
        return ReportError(Status::MemoryFull);
    takePageControlOptions(joined->getOptions(), sectionEntry->getOptions());
    joined->setModified(areaEntry->isModified() || sectionEntry->isModified());
    // A section the expert made passes to the joined entry, which shows it.
    sectionEntry->releaseSection();
    delete areaEntry;
    delete sectionEntry;
    m_entries.removeAt(index + 1);
    m_entries.setAt(index, joined.release());
    return 0;
}

uint32_t VFormatSectionSheetModel::deleteSection()
{
    RVSectionInfo* entry = getSelectedEntry();
    if (!entry || !entry->isSectionEntry() || !canDelete())
        return Status::NotSupported;
    RDArea* area = entry->getArea();
    const uint16_t number = entry->getSectionNumber();
    // Logged before the list changes, so that a failed record leaves the entries as they were.
    if (uint32_t status = record(RVEditSectionAction::Delete, area, number))
        return status;
    // Renumbering starts after the given index, so it runs while the deleted entry still holds its
    // place.
    renumberAfter(area, m_selected, -1);
    delete entry;
    m_entries.removeAt(m_selected);
    const int32_t above = m_selected - 1;
    m_selected = above;
    if (sectionEntriesOf(area) == 1) {
        // The area entry and its last section entry sit together.
        int32_t first = above;
        // With the area entry at 3 and sections at 4 and 5, deleting 5 leaves above at 4 and the
        // walk goes back to 3; deleting 4 leaves it at 3 at once. Either way the entries at 3 and
        // 4 are combined.
        while (first > 0 && m_entries.entry(first - 1)->getArea() == area)
            --first;
        if (uint32_t status = combineAreaEntries(first))
            return status;
        m_selected = first;
    }
    followFirstSections();
    return 0;
}

uint32_t VFormatSectionSheetModel::insertSection()
{
    RVSectionInfo* entry = getSelectedEntry();
    if (!entry || !canInsert())
        return Status::NotSupported;
    RDArea* area = entry->getArea();
    RDAreaPair* pair = area ? area->getOwner() : nullptr;
    if (!pair)
        return Status::NotSupported;
    const bool onArea = entry->isAreaEntry();
    const uint16_t recorded = entry->getSectionNumber();
    // On an area entry the new section becomes the area's first; otherwise it goes right below the
    // selected one.
    const uint16_t number = onArea ? 0 : static_cast<uint16_t>(recorded + 1);
    RDSection* made = pair->createSection(area->isHeader(), number);
    if (!made)
        return ReportError(Status::MemoryFull);
    std::unique_ptr<RVSectionInfo> inserted = makeEntry(false, area, made, number,
        new (std::nothrow) RDSectionOptions(made->getSectionOptions()), true);
    // Without an entry nothing owns the new section, so it is deleted here; from here on the entry
    // owns it.
    if (!inserted) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    inserted->getOptions().isSectionOptions = 1;
    int32_t place = m_selected + 1;
    if (entry->isJoinedEntry()) {
        // The joined entry becomes the area entry, its section one entry of
        // its own after it.
        auto areaOptions = std::make_unique<RDSectionOptions>();
        std::unique_ptr<RVSectionInfo> split = makeEntry(false, area, entry->getSection(), recorded,
            new (std::nothrow) RDSectionOptions(), entry->ownsSection());
        if (!split)
            return ReportError(Status::MemoryFull);
        // The cast relies on joined entries holding RDAreaSectionUnionOptions, as addArea and
        // combineAreaEntries make them. They are read here, before setOptions replaces them below.
        splitUnionOptions(static_cast<const RDAreaSectionUnionOptions&>(entry->getOptions()), *areaOptions,
            split->getOptions());
        areaOptions->isSectionOptions = 0;
        split->getOptions().isSectionOptions = 1;
        split->setModified(entry->isModified());
        if (!m_entries.insertAt(split.get(), place))
            return ReportError(Status::MemoryFull);
        (void)split.release();
        // The split entry took over the ownership flag, so the old one gives up the section;
        // otherwise two entries would own it.
        entry->releaseSection();
        entry->setOptions(areaOptions.release());
        // With the joined entry at 3, its section now sits at 4 and the new one goes to 5.
        ++place;
    }
    if (!m_entries.insertAt(inserted.get(), place))
        return ReportError(Status::MemoryFull);
    (void)inserted.release();
    // Inserting below section 0 of three gives the new section 1, and the old 1 and 2 become 2 and
    // 3.
    renumberAfter(area, place, 1);
    m_selected = place;
    followFirstSections();
    // An area entry and its first section both carry number 0, so the kind has to tell an
    // insertion above the first section from one below it.
    return record(onArea ? RVEditSectionAction::InsertFirst : RVEditSectionAction::Insert, area, recorded);
}

uint32_t VFormatSectionSheetModel::mergeSection()
{
    RVSectionInfo* entry = getSelectedEntry();
    RVSectionInfo* next = m_entries.entry(m_selected + 1);
    if (!entry || !entry->isSectionEntry() || !canMerge() || !next || next->getArea() != entry->getArea())
        return Status::NotSupported;
    RDArea* area = entry->getArea();
    const uint16_t number = entry->getSectionNumber();
    if (uint32_t status = record(RVEditSectionAction::Merge, area, number))
        return status;
    renumberAfter(area, m_selected + 1, -1);
    // Both sets of options are needed, so this comes before the lower entry is deleted.
    transferPageBreakAfterOptions(entry->getOptions(), next->getOptions());
    entry->setModified(true);
    delete next;
    m_entries.removeAt(m_selected + 1);
    if (sectionEntriesOf(area) == 1) {
        // With one section left, the upper of two was selected, and that one sits right below the
        // area entry.
        const int32_t first = m_selected - 1;
        if (uint32_t status = combineAreaEntries(first))
            return status;
        m_selected = first;
    }
    followFirstSections();
    return 0;
}

uint32_t VFormatSectionSheetModel::moveSectionUp()
{
    RVSectionInfo* entry = getSelectedEntry();
    RVSectionInfo* above = m_entries.entry(m_selected - 1);
    // Above an area's first section sits the area entry, so the test for a section entry keeps the
    // move inside the area.
    if (!entry || !entry->isSectionEntry() || !canMoveUp() || !above || !above->isSectionEntry())
        return Status::NotSupported;
    const uint16_t number = entry->getSectionNumber();
    if (uint32_t status = record(RVEditSectionAction::MoveUp, entry->getArea(), number))
        return status;
    // Numbers and places are both exchanged, so the numbers go on matching the order: section 1 at
    // index 5 moves to index 4 as section 0, and the selection goes with it.
    entry->setSectionNumber(above->getSectionNumber());
    above->setSectionNumber(number);
    m_entries.setAt(m_selected - 1, entry);
    m_entries.setAt(m_selected, above);
    --m_selected;
    followFirstSections();
    return 0;
}

uint32_t VFormatSectionSheetModel::moveSectionDown()
{
    RVSectionInfo* entry = getSelectedEntry();
    RVSectionInfo* below = m_entries.entry(m_selected + 1);
    // Below an area's last section comes another area's entry, which the area test refuses.
    if (!entry || !entry->isSectionEntry() || !canMoveDown() || !below || below->getArea() != entry->getArea())
        return Status::NotSupported;
    const uint16_t number = entry->getSectionNumber();
    if (uint32_t status = record(RVEditSectionAction::MoveDown, entry->getArea(), number))
        return status;
    entry->setSectionNumber(below->getSectionNumber());
    below->setSectionNumber(number);
    m_entries.setAt(m_selected + 1, entry);
    m_entries.setAt(m_selected, below);
    ++m_selected;
    followFirstSections();
    return 0;
}

// Lists every entry, modified or not, with a flag of 1 or 0. The options are handed out as
// pointers into the entries, so the result must be used before the model is edited again or
// destroyed.
void VFormatSectionSheetModel::collectChanges(SectionExpertChanges& changes) const
{
    changes.structuralEdits.clear();
    changes.optionChanges.clear();
    for (int32_t i = 0; i < m_actions.getSize(); ++i) {
        const RVEditSectionAction& action = *m_actions.action(i);
        changes.structuralEdits.push_back(
            {static_cast<uint16_t>(structureEditKind(action.getKind())), action.getArea(), action.getSectionNumber()});
    }
    for (int32_t i = 0; i < m_entries.getSize(); ++i) {
        const RVSectionInfo& entry = *m_entries.entry(i);
        changes.optionChanges.push_back({entry.getArea(), entry.getSectionNumber(), &entry.getOptions(),
            static_cast<uint16_t>(entry.isModified() ? 1 : 0)});
    }
    changes.multipleColumns = m_multipleColumns != 0;
    changes.multiColumnInfo = m_layout;
}

void VFormatSectionSheetModel::deleteMadeSections()
{
    for (int32_t i = 0; i < m_entries.getSize(); ++i)
        m_entries.entry(i)->deleteOwnedSection();
    // Area entries hold their own copy of the first section's pointer, so it is taken anew once
    // the made sections are gone.
    followFirstSections();
}
