#pragma once
// What the cross-tab expert's Cross-Tab page edits: its three target
// lists (column groupings, row groupings, summarized fields) as list items
// the page owns, filled from the expert's description when the page is
// entered and written back when it is left. Adding a field makes a new
// grouping (with an alias no other grouping has) or a summary (a sum of a
// number, else a count); entries move between the lists as a drag moves
// them.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CrossTabDescription;
class RDFieldDefinition;
class RDGroupOptions;
class VFieldListItem;

class VCrossTabPageModel {
public:
    enum List { Columns = 0, Rows = 1, SummarizedFields = 2 };
    static constexpr int ListCount = 3;
    // LMSummaryType codes a new summary starts with.
    static constexpr int32_t SumOperation = 0;
    static constexpr int32_t CountOperation = 6;

    VCrossTabPageModel() = default;
    VCrossTabPageModel(const VCrossTabPageModel&) = delete;
    VCrossTabPageModel& operator=(const VCrossTabPageModel&) = delete;
    ~VCrossTabPageModel();

    // Empties the lists, then one entry per grouping and summary.
    [[nodiscard]] uint32_t loadFromDescription(const CrossTabDescription& description);
    // The description's groupings and summaries become the entries'; the
    // first failure ends it (what was appended stays).
    [[nodiscard]] uint32_t applyToDescription(CrossTabDescription& description) const;

    int count(List list) const { return static_cast<int>(m_lists[list].size()); }
    // The entry at `index`, or none.
    VFieldListItem* item(List list, int index) const;
    // The text a list shows for an entry.
    CString itemText(List list, int index) const;

    // A new grouping on `field` at `index` (clamped to the list).
    [[nodiscard]] uint32_t insertNewGroupForField(RDFieldDefinition* field, List list, int index);
    [[nodiscard]] uint32_t insertGroupItem(const RDGroupOptions& groupOptions, uint32_t backgroundColour,
        const CString& alias, List list, int index);
    // A new summary of `field` at `index`.
    [[nodiscard]] uint32_t addSummarizedFieldAt(RDFieldDefinition* field, int index);
    [[nodiscard]] uint32_t insertSummary(RDFieldDefinition* field, int32_t operation, uint16_t nValue,
        RDFieldDefinition* secondField, int32_t percentageMode, uint16_t percentageBase, int index);
    // What `source` stands for added to `list` at `index`: a copy of a
    // grouping, a new grouping or a summary of its field. 14596 for an item
    // without a field.
    [[nodiscard]] uint32_t addItem(VFieldListItem* source, List list, int index);
    // Deletes the entry; false when there is none.
    bool remove(List list, int index);
    // Swaps the entry with its neighbour above (-1) or below (+1); false
    // past either end.
    bool moveBy(List list, int index, int step);
    // A drop of entry `index` of `from` at `toIndex` of `to`: within one
    // list the entry moves; into another list it is added there and
    // removed from `from`.
    [[nodiscard]] uint32_t dropEntry(List from, int index, List to, int toIndex);

    // The alias a new grouping on `field` gets: its formula name, followed
    // by the first number that makes it unlike every row and column alias
    // that starts with the name (case ignored).
    CString newAlias(const RDFieldDefinition& field) const;
    static int32_t defaultOperation(const RDFieldDefinition& field);
    // OK needs at least one summarized field.
    bool canFinish() const { return !m_lists[SummarizedFields].empty(); }

private:
    [[nodiscard]] uint32_t insert(List list, int index, std::unique_ptr<VFieldListItem> item);

    std::vector<std::unique_ptr<VFieldListItem>> m_lists[ListCount];
};
