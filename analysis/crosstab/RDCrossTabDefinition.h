#pragma once
// The model of one cross-tab: rows, columns and cells on the grid model,
// the summaries every cell shows, their orientation and labels, and the
// cross-tab style (held by a counted use). Row 0 and column 0 are the grand
// totals from the moment the object is made; rows 1.. and columns 1.. are
// the groupings from the outermost in. Every change of groupings or
// summaries keeps all cells in step. The definition has no record of its
// own: the cross-tab object writes its rows, columns and cells.
#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "analysis/grid/RDGridObjectDefinition.h"
#include "fields/summaries/RDSummaryGrid.h"

#include <cstdint>
#include <vector>

class CrossTabDescription;
class DSDataSourceManager;
class RDFieldFormat;
class RDFieldFormatInterface;
class RDFieldManager;
class RDGroupOptions;
class RDReportDefinition;
class RDSection;
class VSumLabelFormatMap;

// The definition keeps the grand totals first, the computed grid keeps
// them last. These are the one place that turns an index of one order into
// the other: `count` is the number of rows (or columns) with the grand
// total; an index outside 0 .. count - 1 answers -1.
namespace CrossTabGridOrder {
int32_t toComputedIndex(int32_t definitionIndex, int32_t count);
int32_t toDefinitionIndex(int32_t computedIndex, int32_t count);
} // namespace CrossTabGridOrder

// What the data context knows of a grid computed earlier: the summaries it
// was computed with, in order. The data engine installs one; without one no
// grid was saved.
class CrossTabSavedGrids {
public:
    virtual ~CrossTabSavedGrids() = default;
    // False when no grid of the cross-tab of `gridNumber` is kept.
    virtual bool findSavedGrid(int32_t gridNumber, std::vector<const RDFieldDefinition*>& summaries) const = 0;
};

class RDCrossTabDefinition : public RDGridObjectDefinition, public RDSummaryGrid {
public:
    // Orientations of the summaries of a cell.
    static constexpr int32_t Stacked = 0;
    static constexpr int32_t SideBySide = 1;
    // The hint the owner's dependants hear when a summary is replaced.
    static constexpr int32_t SummaryReplacedHint = 8;

    // Takes a use of `style` (none allowed).
    explicit RDCrossTabDefinition(RDCrossTabStyle* style);
    // Releases the style; the base deletes rows, columns and cells.
    ~RDCrossTabDefinition() override;

    RDGridStyle* getStyle() const override { return m_style; }
    RDCrossTabStyle* getCrossTabStyle() const { return m_style; }
    // Takes a use of the new style and releases the old one.
    void setStyle(RDCrossTabStyle* style);

    // ---- the grid model's questions ----
    [[nodiscard]] uint32_t removeSummary(int32_t index) override;
    int32_t countRowLabelColumns() const override;
    int32_t countColumnLabelRows() const override;
    bool hasColumnSummaryLabels() const override;
    bool hasRowSummaryLabels() const override;
    int32_t countColumns() const override { return m_columns.getSize(); }
    int32_t countRows() const override { return m_rows.getSize(); }
    bool hasGrandTotals() const { return true; }
    int32_t getRowHeadingWidth() const override;
    [[nodiscard]] uint32_t pivot() override;
    // The new group takes the old one over and deletes it.
    RDGridColumn* createColumnFrom(RDGridRow*& row) override;
    RDGridRow* createRowFrom(RDGridColumn*& column) override;
    [[nodiscard]] uint32_t createCell(RDGridRow* row, RDGridColumn* column, RDGridCell*& cell, int32_t rowPosition,
        int32_t columnPosition) override;

    // ---- groupings (row 0 and column 0 are not among them) ----
    // The base's row count and row index name the whole list, grand total
    // included; these count and name the groupings alone.
    int32_t countRowGroupings() const { return m_rows.getSize() < 2 ? 0 : m_rows.getSize() - 1; }
    int32_t countColumnGroupings() const { return m_columns.getSize() < 2 ? 0 : m_columns.getSize() - 1; }
    RDCrossTabRow* getRowGroupingAt(int32_t i) const { return row(i + 1); }
    RDCrossTabColumn* getColumnGroupingAt(int32_t i) const { return column(i + 1); }
    RDCrossTabRow* row(int32_t i) const;
    RDCrossTabColumn* column(int32_t i) const;
    RDGroupOptions* getRowGroupCondition(int32_t i) const;
    RDGroupOptions* getColumnGroupCondition(int32_t i) const;
    // Row groupings first, then column groupings.
    RDGroupOptions* getGroupingOptions(int32_t k) const;
    int32_t countGroupings() const { return countRowGroupings() + countColumnGroupings(); }
    // The group's index in the row list, else in the column list, else 0.
    int32_t indexOfGroup(const RDGridGroup* group) const;
    // Some row grouping and some column grouping hold the same field after
    // the group-name field of their options.
    bool hasRowColumnSharedField() const;
    // The groupings whose options hold `field` tell its dependants (code 2).
    void refreshGroupFields(RDFieldDefinition* field);

    // A grouping on `field` at the end (the grand total first when there
    // are no rows yet); none adds a grouping without field.
    [[nodiscard]] uint32_t addRowGrouping(RDFieldDefinition* field);
    [[nodiscard]] uint32_t addColumnGrouping(RDFieldDefinition* field);
    // A grouping of `options` and `alias` at `position`.
    [[nodiscard]] uint32_t insertRowGrouping(int32_t position, const RDGroupOptions& options, const CString& alias);
    [[nodiscard]] uint32_t insertColumnGrouping(int32_t position, const RDGroupOptions& options,
        const CString& alias);

    // ---- summaries ----
    // The summary field of (field, operation, second field, n, percentage
    // option, option word) found or made by the report's field manager,
    // then added to every cell. 14596 without grid object, report, field
    // manager or font manager.
    [[nodiscard]] uint32_t addSummary(RDFieldDefinition* field, int32_t operation, RDFieldDefinition* secondField,
        int32_t n, int32_t percentage, uint16_t optionWord);
    // The same at `index` of every cell, with a label at `index` of every
    // row or column that carries labels.
    [[nodiscard]] uint32_t insertSummary(int32_t index, RDFieldDefinition* field, int32_t operation, int32_t n,
        RDFieldDefinition* secondField, int32_t percentage, uint16_t optionWord);
    // A summary field already made, into every cell at `index` (past the
    // end: appended), with its labels.
    [[nodiscard]] uint32_t insertSummaryField(int32_t index, RDFieldDefinition* summary);
    [[nodiscard]] uint32_t swapSummaries(int32_t a, int32_t b);
    // The first cell's orientation; -1 without cells.
    int32_t getSummaryOrientation() const;
    [[nodiscard]] uint32_t setSummaryOrientation(int32_t value, bool notify);
    // Every cell's field object of summary `index` gets a fresh format, a
    // percent format when `percentage` is set.
    [[nodiscard]] uint32_t resetSummaryFormats(int32_t index, bool percentage);
    // Every cell's field object of summary `index` takes a copy of `format`.
    [[nodiscard]] uint32_t setSummaryFormat(int32_t index, const RDFieldFormatInterface& format);

    // ---- what its summaries ask of it ----
    // Row groupings (RowDirection), else column groupings; level n is
    // grouping n.
    int32_t countBaseLevels(uint32_t direction) const override;
    RDFieldDefinition* getBaseLevelField(uint32_t direction, int32_t level) const override;
    // Found or made by the report's field manager as a summary of a
    // cross-tab, which this one claims only once it shows it; 14596 as for
    // addSummary.
    [[nodiscard]] uint32_t createGridSummary(RDFieldDefinition* field, int32_t operation,
        RDSummaryFieldDefinition*& summary) override;
    // resetSummaryFormats for each position the summary takes; nothing
    // when the cross-tab does not show it.
    [[nodiscard]] uint32_t refreshSummaryFormats(const RDFieldDefinition& summary, bool percentage) override;

    // ---- summary labels ----
    // Every row (`rows`) or column whose label count differs from the
    // summary count gets its labels anew.
    [[nodiscard]] uint32_t ensureSummaryLabels(bool rows);
    void deleteSummaryLabels(bool rows);
    // Labels with their formats, by key; see the key rules in the .cpp.
    [[nodiscard]] uint32_t saveLabelFormats(VSumLabelFormatMap& map) const;
    [[nodiscard]] uint32_t restoreLabelFormats(const VSumLabelFormatMap& map);

    // ---- validation and saved data ----
    // Whether the cross-tab can be computed: every grouping field is
    // usable per record (a formula not compiled yet passes) and no summary
    // depends on totals, itself or through the fields it refers to.
    bool isValid() const;
    // `usable` 1 unless a saved grid of this cross-tab was computed with
    // other summaries than the definition now has: then every data source
    // is invalidated and `usable` is 0. Always 0.
    [[nodiscard]] uint32_t checkSavedGrid(DSDataSourceManager* dataSources, const CrossTabSavedGrids* savedGrids,
        int32_t& usable);

    // ---- the expert's description ----
    [[nodiscard]] uint32_t fillDescription(CrossTabDescription& description) const;
    // Run after the style's applyDescription.
    [[nodiscard]] uint32_t applyDescription(const CrossTabDescription& description);

    // ---- the first legacy form ----
    [[nodiscard]] uint32_t storeLegacy(CSArchive& archive);
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, RDSection* section);

    // The report the owner stands in; none without.
    RDReportDefinition* getReport() const;
    RDFieldManager* getFieldManager() const;

private:
    template <typename Group>
    [[nodiscard]] uint32_t addGrouping(RDFieldDefinition* field, bool isRow);
    template <typename Group>
    [[nodiscard]] uint32_t insertGrouping(int32_t position, const RDGroupOptions& options, const CString& alias,
        bool isRow);
    [[nodiscard]] uint32_t findOrMakeSummary(RDFieldDefinition* field, int32_t operation,
        RDFieldDefinition* secondField, int32_t n, int32_t percentage, uint16_t optionWord,
        RDFieldDefinition*& summary);
    const ObjectInGridFmtOptions* labelFormatFor(int32_t position) const;
    // Row `p` in label-number order (or column), following the totals'
    // placement.
    RDGridGroup* labelledGroup(bool rows, int32_t number) const;
    std::vector<CString> summaryKeys() const;
    [[nodiscard]] uint32_t applyGroups(const CrossTabDescription& description, bool rows);
    [[nodiscard]] uint32_t applySummaries(const CrossTabDescription& description);
    [[nodiscard]] uint32_t ensureGroupLabels(RDGridGroup* group);

    RDCrossTabStyle* m_style = nullptr;
};
