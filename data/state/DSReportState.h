#pragma once
// What a data source's saved data was computed from: the typed lists of
// field items (which fields are read or computed, at which evaluation time,
// with which value index and offset), the platform the data came from, and
// the record layout those lists give. Shared by counted reference
// (addRef/release); the last release deletes it.
//
// This unit builds the formula lists from the report (evaluation times,
// the formulas moved to print time, their order and each section's
// print-time formulas), fills the record layout from the lists and
// converts record buffers saved with 8-bit strings. Its records, the check
// for changes and the group and analysis-object infos join it later, each
// in a file of its own (DSReportState*.cpp).
//
// The report definition must outlive the state.
#include "data/records/DSRecordLayout.h"
#include "data/state/DSDataSourcePlatformInfo.h"
#include "data/state/DSFieldOffsetLists.h"
#include "data/state/DSPlacedItems.h"
#include "data/state/DSSectionFormulasItem.h"
#include "data/saved/SRSortFieldInfo.h"
#include "platform/mfc/core/CString.h"
#include "report/fields/RDSortField.h"
#include "fields/definitions/RDFieldDefinitionList.h"
#include "fields/formulas/RDFormulaFieldDefinitionSet.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CSArchive;
class DSCheckCaller;
class DSDataContextInterface;
class DSOldStateReader;
class DSReportDefinitionInterface;
class DSCheckServices;
class DSLayoutChangeSet;
class RDSection;
class CSRecordArchive;
class DSStateChange;
class DSSummaryInfoList;
class RDAreaPair;
class RDFieldDefinitionInterface;
class RDFieldDefinitionSet;
class CSObArray;
class RDFieldManagerInterface;
class RDGroupOptions;
class RDReportDefinition;

// The reasons a check for changes records, in their order.
struct DSReportStateChangeFlags {
    uint16_t databaseFieldsChanged = 0;
    uint16_t constantDatabaseFieldsChanged = 0;
    uint16_t summaryFieldsChanged = 0;
    uint16_t runningTotalFieldsChanged = 0;
    uint16_t recordSelectionChanged = 0;
    uint16_t groupSelectionChanged = 0;
    uint16_t viewTimeRecordSelectionChanged = 0;
    uint16_t groupingChanged = 0;
    uint16_t groupingRequiresRefilter = 0;
    uint16_t groupingRequiresRefresh = 0;
    uint16_t crossTabGroupingChanged = 0;
    uint16_t constantFormulasChanged = 0;
    uint16_t recurringFormulasChanged = 0;
    uint16_t printTimeFormulasChanged = 0;
    uint16_t printTimeFormulaOrderChanged = 0;
    uint16_t linkingChanged = 0;
    uint16_t sortingChanged = 0;
    uint16_t groupSortingChanged = 0;
    uint16_t topNChanged = 0;
    uint16_t rowRestrictionChanged = 0;
    uint16_t groupNameFormulaChanged = 0;
    uint16_t firstPassAnalysisObjectChanged = 0;
};

// Differences that matter only when the saved data was produced on another
// platform (its strings compared, its volatile formulas evaluated, there);
// cleared at the start of every check.
struct DSReportStateMarks {
    uint16_t stringSortMark = 0;
    uint16_t stringGroupMark = 0;
    uint16_t stringSummaryMark = 0;
    uint16_t stringRunningTotalMark = 0;
    uint16_t stringGroupSortMark = 0;
    uint16_t volatileRecurringMark = 0;
    uint16_t volatileConstantMark = 0;
};

// The numbers of fields of each kind the saved records hold.
struct DSReportStateCounts {
    // Database fields in use of a constant definition, neither memo nor
    // blob; the special variables' null bits start at this count rounded
    // up to a multiple of 8.
    uint16_t constantDatabaseFields = 0;
    uint16_t memoBlobFields = 0;
    uint16_t recurringDatabaseFields = 0;
    uint16_t sqlExpressionFields = 0;
    uint16_t specialVariables = 0;
};

// The bytes of the record parts (the formula records' lengths are the
// running offsets of the formula lists).
struct DSReportStateLengths {
    // At least 4 after a check.
    uint32_t databaseRecord = 0;
    // At least 1 after a check.
    uint32_t constantDatabase = 0;
    // Starts at 2 and grows by each special variable's width.
    uint32_t specialVariable = 2;
};

// One value of a buffer saved with 8-bit strings, as the conversion plan
// describes it: its internal value type (11 string), its width in the new
// buffer, its offset in the old and in the new buffer, and its bit in the
// presence bitmap.
struct DSSavedBufferField {
    int32_t valueType = 0;
    uint32_t width = 0;
    uint32_t oldOffset = 0;
    uint32_t newOffset = 0;
    uint16_t nullIndex = 0;
};

// The values of one saved buffer and the number of bits of its presence
// bitmap (the old list's count; for recurring formulas the old state's
// bitmap count).
struct DSSavedBufferLayout {
    uint32_t bitmapCount = 0;
    std::vector<DSSavedBufferField> fields;
};

class DSReportState : public CSObject {
    DECLARE_DYNAMIC(DSReportState)
public:
    // Evaluation times.
    static constexpr int32_t NoTime = -1;
    static constexpr int32_t BeforeReading = 0;
    static constexpr int32_t WhileReading = 1;
    static constexpr int32_t WhilePrinting = 2;
    // The kinds of saved buffer convertSavedBuffer takes.
    static constexpr uint32_t DatabaseRowBuffer = 1;
    static constexpr uint32_t RecurringFormulaBuffer = 2;
    static constexpr uint32_t ConstantDatabaseBuffer = 4;
    static constexpr uint32_t ConstantFormulaBuffer = 8;
    // The print-time special variables every layout holds: "Record
    // Number", "Page Number", "Group Number", "Total Page Count", "Page N
    // of M".
    static constexpr std::array<uint32_t, 5> PrintTimeSpecialVariables{6, 7, 8, 9, 17};
    // Strings wider than this stand outside recurring and print-time
    // buffers.
    static constexpr uint32_t MaxBufferedStringWidth = 512;

    // Empty lists and counters; the code page of older buffers is read
    // from its setting (GetSavedDataCodePage).
    explicit DSReportState(RDReportDefinition* definition);
    // Deletes the items of every owned list and the record layout.
    ~DSReportState() override;
    DSReportState(const DSReportState&) = delete;
    DSReportState& operator=(const DSReportState&) = delete;

    // ---- sharing ----
    // The count starts at 0.
    uint32_t addRef() { return ++m_useCount; }
    // Deletes the state when the count was 1; the count left.
    uint32_t release();
    uint32_t getUseCount() const { return m_useCount; }

    RDReportDefinition* getDefinition() const { return m_definition; }

    // ---- settings and change flags ----
    // Three words kept for the state's records.
    void setOptionWords(uint16_t a, uint16_t b, uint16_t c) { m_optionWords = {a, b, c}; }
    // Word 0, 1 or 2; 0 for another index.
    uint16_t getOptionWord(int32_t index) const
    {
        return index >= 0 && index < 3 ? m_optionWords[static_cast<size_t>(index)] : 0;
    }
    const DSReportStateChangeFlags& getChangeFlags() const { return m_changeFlags; }
    DSReportStateChangeFlags& changeFlags() { return m_changeFlags; }
    void clearChangeFlags() { m_changeFlags = DSReportStateChangeFlags(); }
    // Hands the change flags to the data source.
    void copyChangeFlags(DSReportStateChangeFlags& target) const { target = m_changeFlags; }
    const DSReportStateMarks& getMarks() const { return m_marks; }
    DSReportStateMarks& marks() { return m_marks; }
    // Set when the report's string comparison mode differs from the one
    // the saved data was made with.
    bool isComparisonModeChanged() const { return m_comparisonModeChanged != 0; }
    void setComparisonModeChanged(bool changed) { m_comparisonModeChanged = changed ? 1 : 0; }
    // The code page older buffers are converted from.
    uint32_t getSavedDataCodePage() const { return m_savedDataCodePage; }
    void setSavedDataCodePage(uint32_t codePage) { m_savedDataCodePage = codePage; }

    // ---- lists, in member order ----
    DSDatabaseFieldOffsets& getDatabaseFields() { return m_databaseFields; }
    DSSQLExpressionFieldOffsets& getSQLExpressionFields() { return m_sqlExpressionFields; }
    DSFieldOffsetItemList& getConstantDatabaseItems() { return m_constantDatabaseItems; }
    DSFieldOffsetItemList& getRecurringDatabaseItems() { return m_recurringDatabaseItems; }
    DSCustomFunctionFieldOffsets& getCustomFunctions() { return m_customFunctions; }
    DSFormulaFieldOffsets& getConstantFormulas() { return m_constantFormulas; }
    DSFormulaFieldOffsets& getRecurringFormulas() { return m_recurringFormulas; }
    DSFormulaFieldOffsets& getPrintTimeFormulas() { return m_printTimeFormulas; }
    DSSectionFormulasList& getSectionFormulas() { return m_sectionFormulas; }
    DSSummaryFieldOffsets& getSummaryFields() { return m_summaryFields; }
    DSRunningTotalFieldOffsets& getRunningTotals() { return m_runningTotals; }
    DSSpecialVariableFieldOffsets& getSpecialVariables() { return m_specialVariables; }
    DSFieldOffsets& getFieldOffsets() { return m_fieldOffsets; }
    DSGroupingInfo& getGroupingInfo() { return m_groupingInfo; }
    DSGroupAreaPairList& getGroupAreaPairs() { return m_groupAreaPairs; }
    DSCrossTabGroupingInfo& getCrossTabGroupingInfo() { return m_crossTabGroupingInfo; }
    DSAnalysisObjectInfo& getAnalysisObjectInfo() { return m_analysisObjectInfo; }
    DSSortCriteriaList& getSortCriteria() { return m_sortCriteria; }
    DSDataSourcePlatformInfo& getPlatformInfo() { return m_platformInfo; }
    // The formulas of time 1 that are evaluated at print time instead.
    const RDFormulaFieldDefinitionSet& getPrintTimeFormulaSet() const { return m_printTimeFormulaSet; }
    RDFieldDefinitionList& getChangedFields() { return m_changedFields; }
    // Element accessors: none outside the list.
    DSDataFieldOffsetItem* getDatabaseFieldItem(int32_t index) const { return m_databaseFields.itemOrNone(index); }
    DSSQLExpressionFieldOffsetItem* getSQLExpressionItem(int32_t index) const
    {
        return m_sqlExpressionFields.itemOrNone(index);
    }
    DSFormulaFieldOffsetItem* getConstantFormulaItem(int32_t index) const
    {
        return m_constantFormulas.itemOrNone(index);
    }
    DSFormulaFieldOffsetItem* getRecurringFormulaItem(int32_t index) const
    {
        return m_recurringFormulas.itemOrNone(index);
    }
    DSSpecialVarFieldOffsetItem* getSpecialVariableItem(int32_t index) const
    {
        return m_specialVariables.itemOrNone(index);
    }

    // ---- counters and running offsets ----
    uint16_t getConstantFormulaCount() const { return m_constantFormulaCount; }
    uint16_t getRecurringFormulaCount() const { return m_recurringFormulaCount; }
    uint16_t getPrintTimeFormulaCount() const { return m_printTimeFormulaCount; }
    // The next free offset of the constant, respectively recurring,
    // formula record.
    uint32_t getConstantOffset() const { return m_constantOffset; }
    uint32_t getRecurringOffset() const { return m_recurringOffset; }
    // G: the group slots of the recurring formula record, one 4-byte slot
    // per group that keeps the original order.
    uint16_t getGroupSlotCount() const { return m_groupSlotCount; }
    // The layout of the last fill; none before the first.
    DSRecordLayout* getRecordLayout() const { return m_layout.get(); }
    // The item placed for `definition`; none when it is not placed.
    DSFieldOffsetItem* findPlacedItem(const RDFieldDefinitionInterface* definition) const;
    // Moves on whenever an item is placed or let go, and no two states
    // share one: an item found for a definition stays the one placed while
    // the stamp stays (its offsets may change; they are read from it).
    uint64_t getPlacementStamp() const { return m_placementStamp; }
    // How many field items are placed in the saved records.
    uint32_t getPositionedDataCount() const { return static_cast<uint32_t>(m_placedItems.size()); }

    // ---- evaluation times (DSReportStateFormulas.cpp) ----
    // -1 without a definition; else its own time, except that a formula of
    // time 1 is of time 2 when it is forced to print time.
    int32_t getEvaluationTime(const RDFieldDefinitionInterface* definition) const;
    // True when the definition is evaluated while printing; false for a
    // formula of a use kind other than 0 and 9; else whether the formula
    // is one of those moved to print time.
    bool isForcedToPrintTime(const RDFieldDefinitionInterface* definition) const;

    // ---- formulas moved to print time (DSReportStateReadingFields.cpp) ----
    // Adds to `set` (each once) the fields the reading pass needs: those
    // the sections show and their own conditions, the group settings and
    // area conditions of the area pairs, the fields of the summaries and
    // running totals in use, the selection and search formulas, the record
    // and group sort fields, and the while-reading formulas the pass
    // evaluates itself (condition formulas of time 1, and report formulas
    // of time 1 that use a formula variable that is not local or assign a
    // shared or global one); with every field these refer to, through
    // formulas. 14594 when the set cannot grow.
    [[nodiscard]] uint32_t collectFieldsUsedWhileReading(RDFieldDefinitionSet& set) const;
    // Makes the set of formulas moved to print time anew: every report or
    // group name formula of time 1 that the reading pass does not need.
    // 14594 when a set cannot grow (the set is then empty).
    [[nodiscard]] uint32_t buildPrintTimeFormulaSet();

    // ---- formula lists (DSReportStateFormulas.cpp) ----
    // Deletes the items of `list` whose definition is gone, no longer in
    // use or no longer of time `time`, forgets their placement and raises
    // the formulas-changed flag of the time (for print time only when the
    // definition is gone or carries a second-pass flag). 14596 for a time
    // other than 0 to 2.
    [[nodiscard]] uint32_t pruneFormulaList(int32_t time, DSFormulaFieldOffsets& list);
    // Orders the list so that every formula follows the formulas of its own
    // time it refers to, which keep their order otherwise. 14594 (the list
    // as it was) when memory runs out.
    [[nodiscard]] uint32_t orderFormulaList(DSFormulaFieldOffsets& list);
    // Appends an item for a formula of use kind 0, 5, 8 or 9 (others, and
    // formulas of no time, get none) to the list of its time, numbered and
    // placed by that time's counter and running offset, which then grow
    // (the offset by the value width; a string of time 1 by at most 512).
    // 14594 under 29733 when the item cannot be made or disagrees with its
    // formula.
    [[nodiscard]] uint32_t addFormulaItem(RDFieldDefinitionInterface* definition);
    // Appends an item for the custom function; 14594 under 31646 when it
    // cannot be made or appended.
    [[nodiscard]] uint32_t addCustomFunctionItem(RDFieldDefinitionInterface* definition);
    // Sets the counters to the formulas in use of each time (the recurring
    // one plus G), empties and restarts each list that is marked changed
    // (constant at ceil(k / 8), recurring at ceil((G + R) / 8) + 4 G with
    // numbers from G, print time at 0), gives every formula in use of a
    // changed list its item in the field manager's order, then orders the
    // constant and recurring lists. A G other than the last one marks the
    // recurring list changed, and before the first layout fill every list
    // counts as changed. 14596 under 29707 when the field manager or a
    // formula it lists is missing.
    [[nodiscard]] uint32_t rebuildFormulaLists();

    // ---- sections (DSReportStateSections.cpp) ----
    // One item per section, in section order, listing the print-time
    // formulas with dependency flags that the section (and, where the area
    // changes, its area) uses, each after the ones of its time it refers
    // to; those listed are no longer early, every other print-time item is.
    // 14594 under 29734 when memory runs out; the items made so far stay.
    [[nodiscard]] uint32_t buildSectionFormulas();

    // ---- record layout (DSReportStateLayout.cpp) ----
    // Makes or resets the layout, forgets every placement and the items
    // the last fill made, and places every item in the layout's order:
    // database fields, SQL expressions, constant, recurring, early and
    // other print-time formulas, special variables, the five print-time
    // special variables, then per group level its group name and
    // summaries. The first failure ends the fill.
    [[nodiscard]] uint32_t fillRecordLayout();
    // Gives the item its indices (and, at print time, its offset) from the
    // layout's counters and enters it among the placed items. 14598 when
    // its definition is placed already; 14596 without a layout, for an
    // item without a definition or evaluation time, or when a count would
    // pass its width; 14594 when the placement cannot be kept.
    [[nodiscard]] uint32_t placeItem(DSFieldOffsetItem* item);
    // The offset and slot of the group slot of `areaPair`: slot i of the
    // i-th group keeping the original order, at ceil(n / 8) + 4 i, n the
    // recurring formula counter; both 0 for a pair without a slot.
    void getGroupSlotOffset(const RDAreaPair* areaPair, uint32_t& outOffset, uint16_t& outSlot) const;

    // ---- groupings (DSReportStateGrouping.cpp) ----
    // Compares the report's groups with the grouping infos: a string group
    // sets the string group mark (and, with the comparison mode changed,
    // counts as a grouping change); a different number of groups, or a
    // group whose settings differ, raises groupingChanged (and sorting),
    // else a group sort raises topNChanged and a naming formula
    // groupNameFormulaChanged. On a grouping change, a group in a
    // specified order keeping its others together that was dropped asks
    // for the records to be read again and one added (or changed) for
    // them to be filtered again. The infos are then made anew (14594 under
    // 29714), and the list of such groups refilled.
    [[nodiscard]] uint32_t compareGroups();
    // Compares every cross-tab of the report with its info: changed
    // groupings, a changed validation answer, a new invalid cross-tab or a
    // dropped one that was invalid raise crossTabGroupingChanged; the infos
    // are then made anew (14594 under 29714).
    [[nodiscard]] uint32_t compareCrossTabGroupings();
    // A group in specified order whose named groups keep the others
    // together: its records are placed by filtering.
    static bool usesRangeMode(const RDGroupOptions& options);

    // ---- what the saved data was made for (DSReportStateRecords.cpp) ----
    // The special variables every saved record holds, in their order.
    static constexpr std::array<uint32_t, 16> MandatorySpecialVariables{
        0, 1, 4, 5, 2, 3, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20};
    // Record 5 holds at most this many special variables, and then a fixed
    // length for them, whatever their widths: states stored so far rely on
    // both, and a state read back adds the variables that did not fit at
    // the end of the area (see addSpecialVariable).
    static constexpr uint16_t StoredSpecialVariables = 13;
    static constexpr uint32_t StoredSpecialVariableLength = 3090;
    // Record tags.
    static constexpr uint16_t StateTag = 5;
    static constexpr uint16_t StateVersion = 0x0701;
    static constexpr uint16_t LongStateVersion = 0x0702;
    static constexpr uint16_t EndTag = 10;
    static constexpr uint16_t StopTag = 2;

    const DSReportStateCounts& getCounts() const { return m_counts; }
    DSReportStateCounts& counts() { return m_counts; }
    const DSReportStateLengths& getLengths() const { return m_lengths; }
    DSReportStateLengths& lengths() { return m_lengths; }
    // The bytes of the constant and recurring formula records.
    uint32_t getConstantFormulaLength() const { return m_constantOffset; }
    uint32_t getRecurringFormulaLength() const { return m_recurringOffset; }
    void setFormulaLengths(uint32_t constant, uint32_t recurring)
    {
        m_constantOffset = constant;
        m_recurringOffset = recurring;
    }
    void setFormulaCounts(uint16_t constant, uint16_t recurring, uint16_t printTime)
    {
        m_constantFormulaCount = constant;
        m_recurringFormulaCount = recurring;
        m_printTimeFormulaCount = printTime;
    }
    // The groups that keep the original order (one slot each).
    void setOriginalOrderGroupCount(uint16_t count) { m_groupSlotCount = count; }

    // The data source's level range.
    void setGroupRange(uint16_t first, uint16_t last, bool reachesDetails);
    uint16_t getFirstGroupLevel() const { return m_firstGroupLevel; }
    uint16_t getLastGroupLevel() const { return m_lastGroupLevel; }
    bool reachesDetails() const { return m_reachesDetails != 0; }
    bool isUpToDate() const { return m_upToDate != 0; }
    void setUpToDate(bool upToDate) { m_upToDate = upToDate ? 1 : 0; }
    bool keepsLegacyItems() const { return m_legacyKeep != 0; }
    void setLegacyKeep(bool keep) { m_legacyKeep = keep ? 1 : 0; }
    uint16_t getCheckOption() const { return m_checkOption; }
    void setCheckOption(uint16_t option) { m_checkOption = option; }
    bool needsTwoPasses() const { return m_twoPassesNeeded != 0; }
    int16_t getSortingOnServer() const { return m_sortingOnServer; }
    int16_t getSelectionOnServer() const { return m_selectionOnServer; }
    void setServerWork(int16_t sorting, int16_t selection)
    {
        m_sortingOnServer = sorting;
        m_selectionOnServer = selection;
    }
    uint16_t getLookAheadLevel() const { return m_lookAheadLevel; }
    uint16_t getLookAheadLevelWithPlaceholders() const { return m_lookAheadLevelWithPlaceholders; }
    bool hasFormulaSortKey() const { return m_formulaSortKey != 0; }
    bool isRecurringRewriteMarked() const { return m_recurringRewriteMark != 0; }
    void forceSelectionCheck() { m_forceSelectionCheck = 1; }
    bool isSelectionCheckForced() const { return m_forceSelectionCheck != 0; }
    void markServerListsStale() { m_serverListsStale = 1; }
    bool areServerListsStale() const { return m_serverListsStale != 0; }
    void clearServerListsStale() { m_serverListsStale = 0; }
    uint32_t getComparisonMode() const { return m_comparisonMode; }
    void setComparisonMode(uint32_t mode) { m_comparisonMode = mode; }
    const CString& getStoredText() const { return m_storedText; }
    void setStoredText(const CString& text) { m_storedText = text; }
    const CString& getViewTimeSelectionText() const { return m_viewTimeSelectionText; }
    const std::vector<CString>& getTableNames() const { return m_tableNames; }
    std::vector<CString>& tableNames() { return m_tableNames; }
    const SRRecordSortInfo& getSortInfo() const { return m_sortInfo; }
    SRRecordSortInfo& sortInfo() { return m_sortInfo; }
    const RDSortFieldList& getGroupSortFields() const { return m_groupSortFields; }
    RDSortFieldList& groupSortFields() { return m_groupSortFields; }
    // The items of the selection formulas; none.
    DSFormulaFieldOffsetItem* getRecordSelectionItem() const { return m_recordSelectionItem.get(); }
    DSFormulaFieldOffsetItem* getGroupSelectionItem() const { return m_groupSelectionItem.get(); }
    void setRecordSelectionItem(DSFormulaFieldOffsetItem* item) { m_recordSelectionItem.reset(item); }
    void setGroupSelectionItem(DSFormulaFieldOffsetItem* item) { m_groupSelectionItem.reset(item); }

    // The report's special variable of kind `kind`, placed after the
    // special variables so far (at the constant database length plus the
    // special variable length, its null index after the constant database
    // fields' null bits rounded up to 8), then counted. 29743 when the
    // field manager has no such field, 29744 (cause 14594) when the item
    // cannot be kept.
    [[nodiscard]] uint32_t addSpecialVariable(uint32_t kind);
    // Those of the mandatory special variables the list lacks, in their
    // order; the first failure ends it.
    [[nodiscard]] uint32_t addMissingSpecialVariables();
    // Empties the list, sets the length to 2 and adds all of them.
    [[nodiscard]] uint32_t rebuildSpecialVariables();

    // The change flags as the data source receives them.
    void getStateChange(DSStateChange& change) const;
    // All counts and lengths 0, every owned list emptied, not up to date.
    void reset();

    // Records 5 to 10 and the lists between them (see the source for the
    // order); the first failing write ends it.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads them back: the lists are emptied first; items whose field is
    // gone are dropped, the missing mandatory special variables added, the
    // selection items bound to the report's formulas and the record layout
    // rebuilt. 14598 for a newer record 5, 14594 when memory runs out.
    [[nodiscard]] uint32_t loadFromArchive(CSRecordArchive& archive);
    // One part of the older archive form (see the source for the parts);
    // `header` gives part 12 its counts and lengths: the constant,
    // recurring and memo-blob database field counts, the constant and
    // recurring formula counts, the special variable count, then the
    // constant database, constant formula, recurring formula, database
    // record and special variable lengths, and whether to rebuild the sort
    // info. 14596 for another part.
    struct LegacyHeader {
        std::array<uint16_t, 6> counts{};
        std::array<uint32_t, 5> lengths{};
        bool rebuildSortInfo = false;
    };
    [[nodiscard]] uint32_t loadLegacy(CSArchive& archive, int32_t part, const LegacyHeader& header);

    // ---- change tests (DSReportStateChangeTests.cpp; sections in
    // DSReportStateSections.cpp) ----
    // A section count other than the list's raises
    // printTimeFormulasChanged; else the first section whose item stands
    // for another section, was told of a change, lists a formula no longer
    // forced to print time with dependency flags, or lists other formulas
    // than a build would, raises printTimeFormulaOrderChanged.
    [[nodiscard]] uint32_t compareSectionFormulas();
    // Deletes the items of summaries gone or no longer in use
    // (`outDeleted`), then raises summaryFieldsChanged for a summary in use
    // without item or whose item's change test answers changed, and then
    // makes the items anew; else a string summary with the comparison mode
    // changed raises it. 14594 under 29709.
    [[nodiscard]] uint32_t compareSummaries(bool& outDeleted);
    // One item per summary in use, in the field manager's order.
    [[nodiscard]] uint32_t buildSummaryItems();
    // Whether the condition formula `definition` (none: the report has
    // none) differs from what `heldItem` kept: its program, the formulas
    // and custom functions a record selection reaches (changed, or without
    // item while option word 2 is set), the changed fields it reaches, or,
    // being volatile, the comparison mode. The item of a record selection
    // read back with saved data takes the compiled selection's program in
    // place and answers unchanged (the data was saved with the report's
    // selection); until the selection is compiled it answers unchanged and
    // waits. Any other item without a program, and a forced re-check, count
    // as changed, so that the saved records are filtered again. A changed
    // formula gets a new item (14594 under 29712 when it cannot be made; the
    // held item is then none).
    [[nodiscard]] uint32_t checkConditionFormula(RDFieldDefinitionInterface* definition,
        std::unique_ptr<DSFormulaFieldOffsetItem>& heldItem, bool& outChanged);
    // A custom function in use without item, with another text or syntax,
    // or volatile while the comparison mode changed, is appended to
    // `changedList` and raises the formula flags of the times it is used
    // at (and, volatile, the volatile marks of times 0 and 1).
    [[nodiscard]] uint32_t checkCustomFunction(RDFieldDefinitionInterface* definition, CSObArray& changedList);
    // Some formula in use other than `definition`, of evaluation time
    // `time`, refers to it.
    bool isReferencedAtTime(const RDFieldDefinitionInterface* definition, int32_t time) const;
    // Every volatile formula in use before print time raises its time's
    // volatile mark and, with the comparison mode changed, its time's
    // formulas-changed flag.
    void markVolatileFormulas();
    // The current sort keys against the stored sort info (sortingChanged
    // when they differ, or when equal but a string sort met a changed
    // comparison mode, or when the first group on a formula reaches a
    // changed field); a string sort sets stringSortMark. Nothing once
    // sortingChanged is up. Failures under 29715.
    [[nodiscard]] uint32_t compareSortFields();
    // Turns the marks into changes when the saved data came from another
    // platform (the caller asks for it, or without caller the stored
    // platform is not this one) and some change or mark was found; string
    // groups of analysis objects then reset their grouping (the first
    // failure is returned).
    [[nodiscard]] uint32_t applyPlatformChange(DSCheckCaller* caller);
    // Whether a constant formula refers to the record selection text,
    // respectively the group selection text.
    void usesSelectionFormulaVariables(bool& outRecordSelection, bool& outGroupSelection) const;

    // ---- the check's own steps (DSReportStateCheck.cpp) ----
    // The distinct table names of the database fields in use: a count other
    // than the stored one, or a stored name no longer among them (both
    // without surrounding white space), raises linkingChanged and the
    // stored names are replaced. 14594 when memory runs out.
    [[nodiscard]] uint32_t compareTableNames();
    // The stored group sort fields become copies of the report's.
    [[nodiscard]] uint32_t copyGroupSortFields();
    // Makes the record sort info anew: a key per group (an original-order
    // group by its slot, a specified order by its order formula and, with
    // its others apart, then by its condition field, any other group by its
    // condition field), then one per record sort field read while reading;
    // each placed as its item is. 29728 when memory runs out.
    [[nodiscard]] uint32_t buildSortInfo();

    // ---- lookups and what the data source asks (DSReportStateAccess.cpp) ----
    // The item placed for `field`; 29704 when it has none.
    [[nodiscard]] uint32_t findOffsetItem(const RDFieldDefinitionInterface* field, DSFieldOffsetItem*& outItem) const;
    // Its offset, width (strings of recurring and print-time values cut to
    // 512, memos and blobs 4) and null index.
    [[nodiscard]] uint32_t findOffset(const RDFieldDefinitionInterface* field, uint32_t& outOffset,
        uint32_t& outWidth, uint16_t& outNullIndex) const;
    // Each constant formula whose value index lies inside `offsets` and
    // whose entry is not 0 takes that entry as its offset; the constant
    // formula length becomes `length`.
    void applyConstantOffsets(const std::vector<uint32_t>& offsets, uint32_t length);
    // Whether the selection formulas can be evaluated on what the data
    // source reads: always when it reaches the details, else when every
    // database and SQL-expression field they use is read.
    bool selectionFieldsAvailable() const;
    // Per section with print-time formulas: 1 when one of them uses a
    // formula variable that is not local, else 0; 0 for other sections.
    [[nodiscard]] uint32_t fillSectionWordMap();
    uint16_t getSectionWord(const RDSection* section) const;
    // The print-time formulas without dependency flags whose values the
    // sections' field objects show (references).
    [[nodiscard]] uint32_t collectObjectPrintTimeFormulas();
    const RDFieldDefinitionList& getGroupObjectPrintTimeFormulas() const { return m_objectPrintTimeFormulas; }
    // Walks the report's OLAP grids: one with a first column dimension sets
    // the OLAP grid mark (and, when a section holds a chart or a map, the
    // OLAP grid manager discards its grids and the walk ends); one without
    // while the mark is set answers `outChanged`, clears the mark and ends
    // the walk; else the mark is cleared.
    void checkOlapGridDimensions(bool& outChanged);
    // Evaluates the print-time formulas listed for `section` into
    // `context`; failures under 29737.
    [[nodiscard]] uint32_t evaluateSectionFormulas(const RDSection* section, DSDataContextInterface& context) const;
    // Runs the linking test and clears its flag.
    [[nodiscard]] uint32_t refreshTableNames();
    // The totaller info the saved totals were computed with: the one
    // recorded, else a new one made by the installed provider for the
    // level range (none without a provider). Counted references.
    void setTotallerInfo(CSObject* info);
    [[nodiscard]] uint32_t getTotallerInfo(CSObject*& outInfo);
    bool isTotallerInfoChanged() const;
    // The summary infos of the running totals the saved data was computed
    // with (none until a check makes them through the provider); a counted
    // reference.
    DSSummaryInfoList* getSummaryInfoList() const { return m_summaryInfoList; }
    void setSummaryInfoList(DSSummaryInfoList* list);

    // ---- the check for changes (DSReportStateCheckForChanges.cpp) ----
    // The reasons a check logs, in their order, each naming one change flag.
    static constexpr size_t ReasonCount = 22;
    static const std::array<const char16_t*, ReasonCount> ReasonTexts;
    // Brings the state up to date with the report, raising a change flag
    // for each kind of difference, and hands the flags to `stateChange`.
    // `caller` (none: no data source context) may ask for the formulas to
    // be computed again and for platform changes; `checkOption` is kept
    // for the condition tests; `recordSelectionChanged` is the answer of
    // recordSelectionTest run before. Decides two passes and the look-ahead
    // levels. 29698 (with the group's name) for a group without condition
    // field; a failing step answers 29706 with its status as the cause,
    // unless its own code is named (29707, 29711, 29714, 29741, 29743,
    // 31643, 31645).
    [[nodiscard]] uint32_t checkForChanges(DSCheckCaller* caller, DSStateChange& stateChange, uint16_t checkOption,
        bool recordSelectionChanged);
    // The record selection's condition test, run with the check option
    // cleared.
    [[nodiscard]] uint32_t recordSelectionTest(bool& outChanged);
    // The group selection's, writing groupSelectionChanged; failures under
    // 29711.
    [[nodiscard]] uint32_t groupSelectionTest();
    // The reason texts the last check logged, in their order.
    const std::vector<const char16_t*>& getChangeReasons() const { return m_changeReasons; }
    // What the check asks of the engine around it (none: the least forms).
    // Not owned.
    void setCheckServices(DSCheckServices* services) { m_services = services; }
    // The reader of older saved data the next check takes its items and
    // lengths from (none: none). Not owned.
    void setOldStateReader(DSOldStateReader* reader) { m_oldStateReader = reader; }
    // The data set's view of the report (not owned; none: the whole
    // report): what the look-ahead test walks in scope.
    void setDefinitionInterface(DSReportDefinitionInterface* view) { m_definitionView = view; }
    DSReportDefinitionInterface* getDefinitionInterface() const { return m_definitionView; }
    DSOldStateReader* getOldStateReader() const { return m_oldStateReader; }

    // ---- all of it ----
    // The print-time formula set, the formula lists, the section lists and
    // the record layout, in that order; the first failure ends it.
    [[nodiscard]] uint32_t buildFieldLists();

    // ---- older buffers (DSReportStateConversion.cpp) ----
    // Converts a record buffer saved with 8-bit strings (`kind` 1, 2, 4 or
    // 8) into the current layout: `newBuffer` is cleared, the presence
    // bitmap copied, and every present value moved from its old offset to
    // its new one (strings converted from the saved data's code page to
    // UTF-16); for a database row the row's last 4 bytes follow. The
    // buffers may be the same. 14596 for another kind or code page; 14563,
    // with the new buffer cleared, when a size, offset or bit does not fit
    // the buffers.
    [[nodiscard]] uint32_t convertSavedBuffer(uint32_t kind, const DSSavedBufferLayout& layout,
        const uint8_t* oldBuffer, uint32_t oldSize, uint8_t* newBuffer, uint32_t newSize) const;

    // ---- the conversion plan (DSReportStateUnicodeLayout.cpp) ----
    // The parts of 8-bit saved records kept and converted: bit 1 the
    // database records, 2 the recurring formula records, 4 the constant
    // database record, 8 the constant formula record (16, the summaries, is
    // not the conversion's).
    static constexpr uint32_t KeepDatabaseRecords = 1;
    static constexpr uint32_t KeepRecurringFormulas = 2;
    static constexpr uint32_t KeepConstantDatabase = 4;
    static constexpr uint32_t KeepConstantFormulas = 8;
    static constexpr uint32_t KeepSummaries = 16;
    // The plan the state holds; with `create` one is built first (through
    // convertToUnicodeLayout) when none is held, but only on a state that is
    // up to date: on another `plan` is none and the status 0. Not counted
    // for the caller.
    [[nodiscard]] uint32_t getConversionPlan(DSLayoutChangeSet*& plan, bool create, uint32_t keepMask);
    // Builds the plan once: the values of each kept part listed with their
    // old offsets, moved by half the width of every 8-bit string before
    // them (256 for one of 513 bytes or more), the items given their new
    // offsets and the state's lengths the new ones; the sort info is built
    // again when database or recurring formula records are kept. 14594
    // when memory runs out (the parts shifted so far stay shifted).
    [[nodiscard]] uint32_t convertToUnicodeLayout(uint32_t keepMask);
    // What convertSavedBuffer needs of the plan for a buffer of `kind`.
    // 14596 without a plan or for another kind.
    [[nodiscard]] uint32_t getSavedBufferLayout(uint32_t kind, DSSavedBufferLayout& layout) const;

private:
    RDFieldManagerInterface* fieldManager() const;
    // The list and changed flag of a formula time; none for another time.
    DSFormulaFieldOffsets* formulaListOfTime(int32_t time);
    uint16_t* formulaChangedFlagOfTime(int32_t time);
    // The step orderFormulaList and the section lists share: every item of
    // `items` not yet taken, in order, goes to `placed` after the items of
    // `items` for the formulas of its time it refers to (through such
    // formulas, each taken once). With `printTimeOnly` a formula forced to
    // print time is placed only when it carries a dependency flag, and is
    // then no longer early. `start` limits the walk to that item and what
    // it draws in (none: all). Throws std::bad_alloc.
    void placeFormulaItems(const std::vector<DSFormulaFieldOffsetItem*>& items, std::vector<bool>& taken,
        DSFormulaFieldOffsetItem* start, bool printTimeOnly, std::vector<DSFormulaFieldOffsetItem*>& placed) const;
    // The print-time items `section` (and its area when `areaChanged`) has
    // listed, as a build lists them. Throws std::bad_alloc.
    void collectSectionFormulaItems(RDSection& section, bool areaChanged,
        const std::vector<DSFormulaFieldOffsetItem*>& printTimeItems,
        std::vector<DSFormulaFieldOffsetItem*>& placed) const;
    // The steps of the check that are long enough to stand alone.
    [[nodiscard]] uint32_t checkDatabaseFields();
    [[nodiscard]] uint32_t checkFormulas(DSCheckCaller* caller);
    [[nodiscard]] uint32_t checkGroupSorting();
    [[nodiscard]] uint32_t checkAnalysisObjects();
    [[nodiscard]] uint32_t rebuildDatabaseItems();
    // The database items and lengths of older saved data.
    [[nodiscard]] uint32_t takeOverDatabaseItems();
    [[nodiscard]] uint32_t checkRunningTotals();
    // A new summary-info list of the running-total items through the
    // installed provider replaces the held one (nothing without provider).
    [[nodiscard]] uint32_t rebuildSummaryInfoList();
    void decideTwoPasses();
    void decideLookAhead();
    // Some formula in use of evaluation time `time` uses a formula variable
    // that is not local and that `formula` uses too.
    bool sharesVariableAtTime(const RDFieldDefinitionInterface* formula, int32_t time) const;
    // The sort keys the report asks for now. Throws std::bad_alloc.
    void collectSortKeys(SRRecordSortInfo& info) const;
    // Forgets every placement of `item`.
    void forgetPlacedItem(const DSFieldOffsetItem* item);
    // A new placement stamp.
    void notePlacementChange();
    // Deletes every item of a formula list and forgets their placements.
    void deleteFormulaItems(DSFormulaFieldOffsets& list);
    // Keeps a new item made for the layout in the field offsets list and
    // places it; the item is deleted when it cannot be kept (14594).
    [[nodiscard]] uint32_t placeNewItem(DSFieldOffsetItem* item);

    RDReportDefinition* m_definition;
    uint32_t m_useCount = 0;
    // The conversion plan (one reference), built at most once.
    DSLayoutChangeSet* m_conversionPlan = nullptr;
    DSReportStateChangeFlags m_changeFlags;
    DSReportStateMarks m_marks;
    uint16_t m_comparisonModeChanged = 0;
    uint16_t m_firstGroupLevel = 0;
    uint16_t m_lastGroupLevel = 0;
    uint16_t m_reachesDetails = 0;
    uint16_t m_legacyKeep = 1;
    uint16_t m_upToDate = 0;
    uint16_t m_olapGridMark = 0;
    uint16_t m_checkOption = 0;
    uint16_t m_twoPassesNeeded = 0;
    int16_t m_sortingOnServer = 0;
    int16_t m_selectionOnServer = 0;
    DSReportStateCounts m_counts;
    DSReportStateLengths m_lengths;
    std::unique_ptr<DSFormulaFieldOffsetItem> m_recordSelectionItem;
    std::unique_ptr<DSFormulaFieldOffsetItem> m_groupSelectionItem;
    uint32_t m_comparisonMode = 0;
    std::vector<CString> m_tableNames;
    SRRecordSortInfo m_sortInfo;
    RDSortFieldList m_groupSortFields;
    CString m_storedText;
    CString m_viewTimeSelectionText;
    uint32_t m_serverListsStale = 0;
    uint16_t m_lookAheadLevel = 0xFFFF;
    uint16_t m_lookAheadLevelWithPlaceholders = 0xFFFF;
    uint16_t m_formulaSortKey = 0;
    uint16_t m_recurringRewriteMark = 0;
    uint16_t m_forceSelectionCheck = 0;
    // The record selection item was read with the saved data and has not
    // taken the compiled selection's program yet.
    bool m_recordSelectionLoaded = false;
    std::vector<const char16_t*> m_changeReasons;
    RDFieldDefinitionList m_objectPrintTimeFormulas;
    // Section to its word.
    std::unordered_map<const RDSection*, uint16_t> m_sectionWords;
    CSObject* m_totallerInfo = nullptr;
    DSSummaryInfoList* m_summaryInfoList = nullptr;
    DSCheckServices* m_services = nullptr;
    DSOldStateReader* m_oldStateReader = nullptr;
    DSReportDefinitionInterface* m_definitionView = nullptr;
    std::array<uint16_t, 3> m_optionWords{};
    DSDatabaseFieldOffsets m_databaseFields;
    DSSQLExpressionFieldOffsets m_sqlExpressionFields;
    DSFieldOffsetItemList m_constantDatabaseItems;
    DSFieldOffsetItemList m_recurringDatabaseItems;
    DSCustomFunctionFieldOffsets m_customFunctions;
    DSFormulaFieldOffsets m_constantFormulas;
    DSFormulaFieldOffsets m_recurringFormulas;
    DSFormulaFieldOffsets m_printTimeFormulas;
    DSSectionFormulasList m_sectionFormulas;
    DSSummaryFieldOffsets m_summaryFields;
    DSRunningTotalFieldOffsets m_runningTotals;
    DSSpecialVariableFieldOffsets m_specialVariables;
    DSFieldOffsets m_fieldOffsets;
    DSGroupingInfo m_groupingInfo;
    DSGroupAreaPairList m_groupAreaPairs;
    DSCrossTabGroupingInfo m_crossTabGroupingInfo;
    DSAnalysisObjectInfo m_analysisObjectInfo;
    DSSortCriteriaList m_sortCriteria;
    DSDataSourcePlatformInfo m_platformInfo;
    RDFormulaFieldDefinitionSet m_printTimeFormulaSet;
    uint16_t m_constantFormulaCount = 0;
    uint16_t m_recurringFormulaCount = 0;
    uint16_t m_printTimeFormulaCount = 0;
    uint32_t m_constantOffset = 0;
    uint32_t m_recurringOffset = 0;
    uint16_t m_groupSlotCount = 0;
    RDFieldDefinitionList m_changedFields;
    // Field definition to its placed item.
    DSPlacedItems m_placedItems;
    uint64_t m_placementStamp = 0;
    std::unique_ptr<DSRecordLayout> m_layout;
    uint32_t m_savedDataCodePage;
};
