#pragma once
// What the summary dialogs edit: the field summarized, the operation and
// its parameter (a second field, or N, or P), whether the summary shows as
// a percentage of a higher total and of which, and whether it summarizes
// across a hierarchy. One model serves the five uses; each variant changes
// the lists it offers and the rules of the percentage, and builds its own
// result. The lists are kept here as the combo boxes show them, so that the
// window only copies them into its controls.
#include "designer/experts/GroupSheetTables.h"
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct FieldCollectOptions;
class RDAreaPair;
class RDFieldDefinition;
class RDFieldManager;
class RDGroupAreaPair;
class RDGroupOptions;
class RDMultipleSummaryAndGroupsCommand;
class RDReportDefinition;
class RDSummaryFieldDefinition;
class VCrossTabSummarizedFieldListItem;
class VFieldListItem;

// An owning list of field items: the items go with it.
class VSummaryFieldItemList : public CSObArray {
public:
    ~VSummaryFieldItemList() override { deleteAll(); }
};

class VSummaryDialogModel {
public:
    // The operation entries' captions are this + the entry's position.
    static constexpr UINT FirstOperationCaption = 19050;
    static constexpr int32_t OperationEntryCount = 19;
    static constexpr UINT GroupTitleText = 17064;
    static constexpr UINT GrandTotalText = 16946;
    // "Enter an integer between %1 and %2."
    static constexpr UINT IntegerRangeText = 61716;

    // The operation codes the dialogs treat apart.
    enum Operation : int32_t {
        SumOperation = 0,
        AverageOperation = 1,
        MaximumOperation = 4,
        MinimumOperation = 5,
        CountOperation = 6,
        DistinctCountOperation = 9,
        CorrelationOperation = 10,
        WeightedAverageOperation = 12,
        PercentileOperation = 14,
        NthLargestOperation = 15,
        NthSmallestOperation = 16,
        NthMostFrequentOperation = 18,
    };
    // What shows under the operation combo box.
    enum ExtraControl : int32_t { NoExtraControl, NEditControl, SecondFieldControl };

    struct OperationEntry {
        CString caption;
        int32_t operation = 0;
    };

    explicit VSummaryDialogModel(RDReportDefinition& definition);
    virtual ~VSummaryDialogModel();
    VSummaryDialogModel(const VSummaryDialogModel&) = delete;
    VSummaryDialogModel& operator=(const VSummaryDialogModel&) = delete;

    // The operation code of an entry position of the full list, and its
    // caption; -1 and empty outside 0 to 18.
    static int32_t operationAt(int32_t position);
    static CString operationCaption(int32_t position);

    // The group items, then the field list: 0 or the field lists' status.
    virtual uint32_t buildLists();
    // The entries of the operation combo for the field's value type, and
    // `operation` moved onto one of them.
    void fillOperations();
    // Whether the percentage may be chosen now.
    virtual bool canShowAsPercentage() const;
    // The check box, the base list and its state after a change.
    virtual void updatePercentage();
    virtual void fillPercentageList();

    // What the user does. A field chosen in the field combo (none: its
    // item had none); an operation position chosen in the operation combo,
    // with the field the second-field combo shows; a second field; the
    // percentage check box; a base position.
    void chooseField(RDFieldDefinition* field);
    void chooseOperation(int32_t position, RDFieldDefinition* shownSecondField);
    void chooseSecondField(RDFieldDefinition* field) { secondField = field; }
    virtual void onShowAsPercentage(bool checked);
    void choosePercentageBase(int32_t position) { percentageBase = position; }

    ExtraControl extraControl() const;
    // The bounds N must lie in for the operation; false when it is not
    // checked.
    bool nValueBounds(int32_t& low, int32_t& high) const;
    bool isNValueValid() const;
    // "Enter an integer between low and high." for the operation's bounds.
    CString nValueMessage() const;

    RDReportDefinition& getDefinition() const { return m_definition; }
    RDFieldManager* getFieldManager() const { return m_fieldManager; }
    const CSObArray& getFieldList() const { return m_fieldList; }
    const std::vector<RDGroupAreaPair*>& getGroups() const { return m_groups; }
    const std::vector<OperationEntry>& getOperationEntries() const { return m_operations; }
    // The entry position of `operation`; -1 when it is not listed.
    int32_t operationPosition() const;
    const std::vector<CString>& getPercentageEntries() const { return m_percentageEntries; }
    int32_t getPercentageSelection() const { return m_percentageSelection; }
    bool isPercentageCheckEnabled() const { return m_percentageCheckEnabled; }
    bool isPercentageBaseEnabled() const { return m_percentageEnabled && showAsPercentage; }
    bool isAcrossHierarchyEnabled() const { return m_acrossHierarchyEnabled; }
    // Whether any group of the report sorts hierarchically.
    bool reportHasHierarchicalGroup() const;

    // The values the dialog edits.
    RDFieldDefinition* field = nullptr;
    int32_t operation = SumOperation;
    int32_t nValue = 0;
    RDFieldDefinition* secondField = nullptr;
    int32_t showAsPercentage = 0;
    int32_t percentageBase = -1;
    int32_t acrossHierarchy = 0;
    int32_t location = 0;

protected:
    virtual uint32_t fillFieldList();
    // The eight entries of a field neither numeric nor memo, and the
    // operation when the current one is not among them.
    virtual void fillOperationsOther();
    virtual void selectOperationOther();
    virtual void addGroupPercentageEntries(const CString& summaryText);
    virtual void addTotalPercentageEntry(const CString& summaryText);
    // The operation rules alone of canShowAsPercentage.
    bool operationAllowsPercentage() const;
    // The field's text in the percentage entries.
    CString baseText() const;
    // Appends the entries of the full list's positions.
    void addOperationEntries(const std::vector<int32_t>& positions);
    // The report's fields as `options` choose them, then the database
    // tree; the group dialogs' choice reads records only.
    uint32_t collectFields(const FieldCollectOptions& options);
    // The fields with the default options but those failing the grid-field
    // test, which are dropped last first.
    uint32_t collectGridFields();
    void dropGridUnsafeFields();
    void resetPercentage();
    void setAcrossHierarchyEnabled(bool enabled);
    // Whether the area pair is left out of the lists: it has no footer to
    // hold a summary.
    static bool lacksFooter(const RDAreaPair* pair);

    RDReportDefinition& m_definition;
    RDFieldManager* m_fieldManager;
    // The tables the database items stand on outlive the items.
    GroupSheetFieldSource m_fieldSource;
    VSummaryFieldItemList m_fieldList;
    std::vector<RDGroupAreaPair*> m_groups;
    std::vector<OperationEntry> m_operations;
    std::vector<CString> m_percentageEntries;
    int32_t m_percentageSelection = -1;
    bool m_percentageCheckEnabled = false;
    bool m_percentageEnabled = false;
    bool m_acrossHierarchyEnabled = false;
};

// Insert Summary: where the summary goes (the report or a group, or a
// group inserted here) and the command that inserts it.
class VInsertSummaryDialogModel : public VSummaryDialogModel {
public:
    static constexpr UINT ReportFooterText = 16894;
    static constexpr UINT GroupNumberText = 17029;
    static constexpr UINT NewGroupText = 17032;

    struct LocationEntry {
        CString text;
        int32_t level = 0;
    };

    explicit VInsertSummaryDialogModel(RDReportDefinition& definition);
    ~VInsertSummaryDialogModel() override;

    uint32_t buildLists() override;
    bool canShowAsPercentage() const override;

    const std::vector<LocationEntry>& getLocationEntries() const { return m_locations; }
    int32_t getLocationSelection() const { return m_locationSelection; }
    // A location position chosen: mapped to a group level, Summarize
    // across hierarchy and the percentage follow.
    void chooseLocation(int32_t position);
    // A group made with Insert Group (taken over) and its repeat header
    // and keep together flags: appended to the location list and chosen.
    void addNewGroup(RDGroupOptions* options, int32_t repeatHeader, int32_t keepTogether);
    int32_t getNewGroupCount() const { return static_cast<int32_t>(m_newGroups.size()); }
    const RDGroupOptions& getNewGroup(int32_t index) const { return *m_newGroups[static_cast<size_t>(index)]; }
    // The level a group inserted now gets.
    int32_t nextGroupLevel() const;

    // The insert as one command (owned by the caller); none when it cannot
    // be made.
    RDMultipleSummaryAndGroupsCommand* buildCommand();

protected:
    void addGroupPercentageEntries(const CString& summaryText) override;

private:
    void mapLocation();

    std::vector<LocationEntry> m_locations;
    int32_t m_locationSelection = 0;
    bool m_reportListed = true;
    bool m_locationMapped = false;
    std::vector<RDGroupOptions*> m_newGroups;
    std::vector<std::pair<int32_t, int32_t>> m_newGroupFlags;
};

// Edit Summary: the values of an existing summary, and its change.
class VEditSummaryDialogModel : public VSummaryDialogModel {
public:
    explicit VEditSummaryDialogModel(RDReportDefinition& definition) : VSummaryDialogModel(definition) {}

    virtual void initFromSummary(const RDSummaryFieldDefinition& summary);
    bool canShowAsPercentage() const override;
    // The first showing's rules after the common initialisation.
    void finishInitialisation();
    // Whether a value differs from the summary's.
    bool isChanged() const;

private:
    struct Initial {
        RDFieldDefinition* field = nullptr;
        int32_t operation = 0;
        int32_t nValue = 0;
        RDFieldDefinition* secondField = nullptr;
        int32_t showAsPercentage = 0;
        int32_t percentageBase = -1;
        int32_t acrossHierarchy = 0;
    };
    Initial m_initial;
};

// The chart's summaries: only what a grid may summarize; percentages only
// when the chart allows group-level ones, of the chart's second grouping.
class VChartSummaryDialogModel : public VSummaryDialogModel {
public:
    VChartSummaryDialogModel(RDReportDefinition& definition, bool hasGroupLevel, const CString& groupText);

    void initFromSummary(const RDSummaryFieldDefinition& summary);
    void updatePercentage() override;
    // The choices written into the summary, whose value type follows.
    void applyTo(RDSummaryFieldDefinition& summary) const;

protected:
    uint32_t fillFieldList() override;
    void fillOperationsOther() override;
    void selectOperationOther() override;
    void addGroupPercentageEntries(const CString& summaryText) override;

private:
    int16_t m_hasGroupLevel;
    CString m_groupText;
};

// The cross-tab's summaries: a percentage of a row or column total.
class VCrossTabSummaryDialogModelBase : public VSummaryDialogModel {
public:
    static constexpr UINT TotalText = 16909;
    // The percentage modes the cross-tab stores.
    static constexpr int32_t NoPercentage = 0;
    static constexpr int32_t RowPercentage = 1;
    static constexpr int32_t ColumnPercentage = 2;

    // The grouping lists stay the caller's; either may be none.
    VCrossTabSummaryDialogModelBase(RDReportDefinition& definition, const CSObArray* rowGroupings,
        const CSObArray* columnGroupings);

    // Row (true) or Column chosen: the base becomes the innermost listed
    // grouping.
    void chooseRow(bool row);
    // The mode OK writes: 1 row, 2 column, 0 without a percentage.
    int32_t percentageMode() const;
    // Whether From:, Row and Column are enabled.
    bool isDirectionEnabled() const { return showAsPercentage != 0; }

    int32_t isRow = 1;

protected:
    uint32_t fillFieldList() override;
    void addGroupPercentageEntries(const CString& summaryText) override;
    void addTotalPercentageEntry(const CString& summaryText) override;
    // The values of a summary held as item or definition.
    void startFrom(RDFieldDefinition* summarized, int32_t operationCode, int32_t n, RDFieldDefinition* second,
        int32_t base, int32_t mode);
    const CSObArray* chosenGroupings() const { return isRow ? m_rowGroupings : m_columnGroupings; }
    int32_t groupingCount(const CSObArray* list) const;

    const CSObArray* m_rowGroupings;
    const CSObArray* m_columnGroupings;
};

// The Change Summary button of the cross-tab expert: the item's summary.
class VCrossTabSummaryDialogModel : public VCrossTabSummaryDialogModelBase {
public:
    VCrossTabSummaryDialogModel(RDReportDefinition& definition, VCrossTabSummarizedFieldListItem& item,
        const CSObArray* rowGroupings, const CSObArray* columnGroupings);

    void startFromItem();
    // The choices written into the item.
    void applyToItem() const;

private:
    VCrossTabSummarizedFieldListItem& m_item;
};

// Edit Summary of a summary field object inside a cross-tab.
class VEditCrossTabSummaryDialogModel : public VCrossTabSummaryDialogModelBase {
public:
    VEditCrossTabSummaryDialogModel(RDReportDefinition& definition, const CSObArray* rowGroupings,
        const CSObArray* columnGroupings)
        : VCrossTabSummaryDialogModelBase(definition, rowGroupings, columnGroupings)
    {
    }

    void initFromSummary(const RDSummaryFieldDefinition& summary);
    bool isChanged(const RDSummaryFieldDefinition& summary) const;
};
