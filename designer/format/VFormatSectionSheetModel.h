#pragma once
// What the section expert edits, apart from its window: the list of areas
// and sections with their working options, the structural edits made so
// far, the report's multiple-column setting and layout, and the list
// edits with the rules of which of them the selected entry offers. On OK
// the changes are handed to the command that replays them on the report.
#include "designer/format/RVEditSectionAction.h"
#include "designer/format/RVSectionInfo.h"
#include "report/definition/RDReportDefinition.h"

#include <cstdint>

struct SectionExpertChanges;

class VFormatSectionSheetModel {
public:
    // The report's column settings.
    static constexpr int32_t OneColumn = 0;
    static constexpr int32_t FixedColumns = 1;
    static constexpr int32_t MultipleColumns = 2;

    VFormatSectionSheetModel() = default;
    VFormatSectionSheetModel(const VFormatSectionSheetModel&) = delete;
    VFormatSectionSheetModel& operator=(const VFormatSectionSheetModel&) = delete;

    // Fills the list from the report (areas in report order, an area of one
    // section as one joined entry) and selects the entry holding the
    // report's section `initialSection` (its index in the report's list of
    // sections), else the first; 14594 when memory runs out.
    [[nodiscard]] uint32_t buildSectionList(RDReportDefinition& definition, int32_t initialSection);

    // The list text of an entry: the area's name for an area or joined
    // entry; four blanks and the section's name for a section entry, with
    // the letter of its number once the area's sections in the list no
    // longer match the report's.
    CString getEntryText(int32_t index) const;

    // The list edits on the selected entry; each records its action, sets
    // the structure-changed flag and selects the entry it leaves. 14594
    // (shown) when memory runs out, the list as before; nonzero without a
    // change when the edit is not available.
    [[nodiscard]] uint32_t deleteSection();
    [[nodiscard]] uint32_t insertSection();
    [[nodiscard]] uint32_t mergeSection();
    [[nodiscard]] uint32_t moveSectionUp();
    [[nodiscard]] uint32_t moveSectionDown();
    // Replaces the area entry at `index` and its only remaining section
    // entry after it by one joined entry.
    [[nodiscard]] uint32_t combineAreaEntries(int32_t index);

    // Which edits the selected entry offers.
    bool canInsert() const;
    bool canDelete() const;
    bool canMerge() const;
    bool canMoveUp() const;
    bool canMoveDown() const;

    int32_t getEntryCount() const { return m_entries.getSize(); }
    RVSectionInfo* getEntry(int32_t index) const { return m_entries.entry(index); }
    RVSectionInfo* getSelectedEntry() const { return m_entries.entry(m_selected); }
    int32_t getSelected() const { return m_selected; }
    void setSelected(int32_t index);
    const RVEditSectionActionList& getActions() const { return m_actions; }
    bool isStructureChanged() const { return m_structureChanged != 0; }
    void setStructureChanged() { m_structureChanged = 1; }

    bool isMultipleColumns() const { return m_multipleColumns != 0; }
    void setMultipleColumns(bool on) { m_multipleColumns = on ? 1 : 0; }
    bool isFixedColumns() const { return m_fixedColumns != 0; }
    bool isLayoutChanged() const { return m_layoutChanged != 0; }
    void setLayoutChanged() { m_layoutChanged = 1; }
    const RDMultiColumnInfo& getLayout() const { return m_layout; }
    void setLayout(const RDMultiColumnInfo& layout) { m_layout = layout; }
    RDReportDefinition* getDefinition() const { return m_definition; }

    // The edits as the section command takes them: the actions in order,
    // then the entries' working options (still this model's) by their final
    // place, the multiple-columns flag and the layout.
    void collectChanges(SectionExpertChanges& changes) const;
    // Deletes the sections the inserts made, which the changes do not
    // need, while their report is still there; the list is then only the
    // changes' options.
    void deleteMadeSections();

private:
    // The area's section count as the buttons count it from an entry.
    int32_t sectionCountFrom(int32_t index) const;
    // The number of entries of `area` that stand for sections.
    int32_t sectionEntriesOf(const RDArea* area) const;
    // Renumbers the section entries of `area` after `index` by `step`.
    void renumberAfter(const RDArea* area, int32_t index, int step);
    // Each area entry names the section that now comes first in its area,
    // which it never owns.
    void followFirstSections();
    [[nodiscard]] uint32_t record(int32_t kind, RDArea* area, uint16_t number);
    [[nodiscard]] uint32_t addArea(RDArea* area, RDReportDefinition& definition, int32_t initialSection);

    RDReportDefinition* m_definition = nullptr;
    RVSectionInfoList m_entries;
    RVEditSectionActionList m_actions;
    int32_t m_selected = 0;
    uint16_t m_multipleColumns = 0;
    uint16_t m_fixedColumns = 0;
    uint16_t m_layoutChanged = 0;
    uint16_t m_structureChanged = 0;
    RDMultiColumnInfo m_layout;
};
