#pragma once
// The data source's data context as page formatting walks it: the moves,
// group marks and flags the page loop asks for, the effective options of a
// section for the current record, and the formatting context report
// objects make their formatted objects in (field values of the current
// record, the page texts, the formatted objects of each kind).
//
// Group levels: the data context marks the outermost group (1 the first)
// a record starts or ends; the page loop counts the report as level 0,
// which the first record opens and the last closes.
//
// A saved position keeps the indices of the previous, current and next
// record (previous and next one higher, 0 for none, so that the zero
// position of page 1 stands on the first record), the record position and
// the group counter; the group marks are derived again from the totals.
#include "formatting/adapters/PFRecordFormulaSource.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "report/objects/PFFormattingInterfaces.h"
#include "totals/spilled/DSGroupSummaryReader.h"

#include <cstdint>
#include <memory>
#include <vector>

class DSDataContext;
class DSDataSource;
class DSSubreportRunContext;
class DSFieldDataValue;
class DSRunningTotaller;

class PFRecordContext : public PFFormattingDataContext, public PFFormattingContext {
public:
    // A context of its own over `dataSource` (not owned), standing
    // nowhere until moveToRecord.
    explicit PFRecordContext(DSDataSource& dataSource);
    ~PFRecordContext() override;
    PFRecordContext(const PFRecordContext&) = delete;
    PFRecordContext& operator=(const PFRecordContext&) = delete;

    // Without memory for its data context it is not ready, and must not
    // be used.
    bool isReady() const { return m_context != nullptr; }
    // Where in-place subreports of the record run (none: they cannot).
    void setSubreportRunContext(DSSubreportRunContext* context) { m_runContext = context; }
    // Only the `count` records from record `first` on are walked (a
    // drill-down's group): the zero position stands on the first of them.
    void setRecordWindow(uint32_t first, uint32_t count);
    DSDataContext& getDataContext() { return *m_context; }

    // ---- PFFormattingDataContext ----
    PFFormattingContext& getFormattingContext() override { return *this; }
    DSDataContext* getRecordDataContext() override { return m_context; }
    bool checkCancel() override;
    bool isEndOfData() const override;
    bool opensGroups(uint16_t& outermostLevel) const override;
    bool closesGroups(uint16_t& outermostLevel) const override;
    void markOpensAndClosesAllGroups() override;
    uint16_t getRecordLevel() const override { return 0xFFFF; }
    int32_t getHierarchyLevel() const override { return 0; }
    uint32_t getRecordNumber() const override;
    void getRecordPosition(PFRecordPosition& position) const override;
    [[nodiscard]] uint32_t moveToRecord(const PFRecordPosition& position, FLFormulaState* printTimeState,
        uint16_t groupStart, uint16_t groupEnd) override;
    // The running totals start with the first record, which the move onto
    // it left out.
    [[nodiscard]] uint32_t startReport() override;
    [[nodiscard]] uint32_t moveToNextRecord(bool readValues) override;
    bool cannotMove() const override;
    [[nodiscard]] uint32_t evaluateSection(RDSection* section) override;
    [[nodiscard]] uint32_t getEffectiveOptions(RDSection* section, RDSectionOptionsInstance*& options) override;
    [[nodiscard]] uint32_t getEffectiveAreaOptions(RDSection* section, RDSectionOptionsInstance*& options) override;
    void setHeaderPass(bool on) override;
    void setFirstRecordOfPage(bool on) override;
    void setRepeatingHeaders(bool on) override;
    void setAlternateContent(bool on) override;
    [[nodiscard]] uint32_t setPageNumber(int32_t displayed) override;
    [[nodiscard]] uint32_t setTotalPageCount(uint32_t total, const CString& pageNOfM) override;
    // A copy (sharing the values) of the data source's formula state as it
    // stands; the context keeps the last one it made. None when memory
    // runs out.
    FLFormulaState* getPrintTimeFormulaState() override;
    // The data source's formula state takes the values of `state` (a
    // shared-only state: only its values); none changes nothing.
    void restoreFormulaState(FLFormulaState* state) override;
    // The union of the running totaller the data context carries; none
    // without one.
    const DSRunningTotalSummaryUnion* getRunningTotals() const override;
    // A running totaller over a copy of `totals` replaces the one the data
    // context carried; a union without a running total (or no memory)
    // leaves the context without one. Moving to a record adds nothing to
    // it: the totals are those of the record the union was taken at.
    void setRunningTotals(const DSRunningTotalSummaryUnion& totals) override;
    // The current record's print-time values (its buffer, states and long
    // values) and the running totals as they stand, under its number; none
    // past the last record or when memory runs out.
    PFValueSnapshot* takeValueSnapshot() override;
    // A section placed for the snapshot's record keeps a copy; a section of
    // another record is left alone.
    void giveValueSnapshot(PFValueSnapshot* snapshot, PFFormattedSection& section) override;
    void releaseValueSnapshot(PFValueSnapshot* snapshot) override;
    // A section whose values are not final yet: moves to its record,
    // evaluates its formulas there over the formula variables as they
    // stand and hands it the values that gives; the variables are put
    // back afterwards. A section handed its values before its record moved
    // on keeps them; a section without records, or whose saved position
    // names another record, is left alone. 29765 with the cause when the
    // context cannot be moved to the saved position.
    [[nodiscard]] uint32_t refreshSectionValues(PFFormattedSection& section) override;
    // The snapshot's running totals replace the context's; its values go
    // into the current record (nothing past the last record or for a
    // snapshot without values).
    [[nodiscard]] uint32_t restoreValueSnapshot(const PFValueSnapshot& snapshot) override;
    // The shared variables of the data source's formula state as they
    // stand now, in a state of their own that shares their values; the
    // context keeps the last one it made. 14594 when memory runs out.
    [[nodiscard]] uint32_t getSubreportSharedState(const RDReportObject& subreport, FLFormulaState*& state) override;
    [[nodiscard]] uint32_t computeLinkParameters(RDSubreportObject& subreport,
        DSDataSourceParameters& parameters) override;
    // The subreport's data source for the current record's link values,
    // run (found, or made and read) through the run context, and its page
    // formatter. The data source and the subreport's formula interface
    // take the shared variables lent to the subreport document (without a
    // loan, this data source's formula state) as the state their shared
    // variables climb to. 14596 without a run context; the runner's and
    // the format info's failures as they are.
    [[nodiscard]] uint32_t makeSubreportInstance(RDSubreportObject& subreport, CSPort* port, bool canBreak,
        std::shared_ptr<PFSubreportInstance>& made) override;

    // ---- PFFormattingContext ----
    FormulaDataSource* getFormulaDataSource() override;
    uint16_t getValueSourceSetting() const override { return 0; }
    [[nodiscard]] uint32_t getValueSource(RDFieldDefinitionInterface* field, uint16_t setting,
        const RDUseCountedFormat* fieldFormat, PFFieldValueSource*& source) override;
    bool isDuplicateTestDisabled() const override;
    [[nodiscard]] uint32_t isDuplicate(RDFieldDefinitionInterface* field, bool& duplicate) override;
    PFFormattedFieldObject* makeFormattedFieldObject(PFFormattedFieldObject::Kind kind,
        RDReportObject& object) override;
    PFFormattedReportObject* makeFormattedTextObject(RDReportObject& object) override;
    [[nodiscard]] uint32_t fetchFieldValue(RDFieldDefinitionInterface* field, DSFieldDataValue*& value) override;
    bool asksForRecordLevelLinks() const override { return false; }
    bool answersSubreportTest() const override { return false; }
    PFFormattedReportObject* makeFormattedOleObject(RDReportObject& object) override;
    PFFormattedReportObject* makeFormattedChartObject(RDReportObject& object) override;
    // A formatted cross-tab that makes its cells' and labels' objects
    // through this context.
    PFFormattedReportObject* makeFormattedGridObject(RDReportObject& object) override;
    PFFormattedReportObject* makeFormattedOlapSectionHeading(RDReportObject& object) override;
    PFFormattedReportObject* makeFormattedMapObject(RDReportObject& object) override;
    PFFormattedReportObject* makeFormattedBlobFieldObject(RDReportObject& object, DSFieldDataValue* value) override;
    // An on-demand subreport prints its caption, any other in place.
    PFFormattedSubreportObject* makeFormattedSubreportObject(RDReportObject& object) override;

    // The value of `field` in the current record as a formatted object
    // reads it: the page text from the page values set last, any other
    // field's bytes from the data context (none for none). A status.
    [[nodiscard]] uint32_t readFieldValue(RDFieldDefinitionInterface* field, const void*& value);

private:
    class ValueSource;
    [[nodiscard]] uint32_t readSummaryValue(RDFieldDefinitionInterface* field, const void*& value);
    // Keeps a value the data context made for this context, taking over its
    // one use, until the record moves; released when it cannot be kept.
    void keep(DSFieldDataValue* value);
    void releaseKept();

    DSDataSource& m_dataSource;
    DSDataContext* m_context;
    // What the format formulas of the current record's objects read.
    PFRecordFormulaSource m_formulas;
    DSSubreportRunContext* m_runContext = nullptr;
    // The running totaller the data context carries; one use held.
    DSRunningTotaller* m_runningTotaller = nullptr;
    std::vector<DSFieldDataValue*> m_kept;
    // Made once and lent again record after record: the first
    // m_sourcesLent are in use until the record moves.
    std::vector<std::unique_ptr<ValueSource>> m_sources;
    size_t m_sourcesLent = 0;
    // The groups whose values the current record's objects read.
    DSGroupSummaryReader m_summaries;
    int32_t m_pageNumber = 1;
    std::u16string m_pageText;
    int32_t m_printDate = -1;
    // The last states getSubreportSharedState and getPrintTimeFormulaState
    // made; one use each.
    FLFormulaState* m_sharedState = nullptr;
    FLFormulaState* m_printState = nullptr;
    bool m_allGroups = false;
};
