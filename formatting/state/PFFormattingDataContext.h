#pragma once
// What page formatting asks of the data context it walks the records with:
// the record it stands on, its moves, its passes and flags, the values a
// section reads. The data layer adapts its data context to it; tests drive
// the page loop and the section formatter with doubles.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSPort;
class DSDataContext;
class DSDataSourceParameters;
class DSGroupValueGrid;
class PFSubreportInstance;
class DSRunningTotalSummaryUnion;
class DSSummaryInfoList;
class FLFormulaState;
class GroupPath;
class PFFormattedSection;
class PFFormattingContext;
class PFValueSnapshot;
class RDReportObject;
class RDSection;
class RDSubreportObject;
class RDSectionOptionsInstance;
struct PFRecordPosition;

class PFFormattingDataContext {
public:
    virtual ~PFFormattingDataContext() = default;

    // The context report objects make their formatted objects in, for the
    // record the data context stands on.
    virtual PFFormattingContext& getFormattingContext() = 0;
    // The data engine's context over the records, standing where this one
    // stands; none for contexts that walk no data source.
    virtual DSDataContext* getRecordDataContext() { return nullptr; }
    // Polls the data source for a cancel; true when cancelled.
    virtual bool checkCancel() = 0;

    // ---- what the page loop and area placement ask ----
    // Group levels count 0 for the report, 1 for the outermost group, the
    // group count for the innermost; the first record opens level 0 and
    // the last closes it.

    // No record to stand on: none at all, or moved past the last.
    virtual bool isEndOfData() const = 0;
    // Whether the current record opens groups, and the outermost level it opens.
    virtual bool opensGroups(uint16_t& outermostLevel) const = 0;
    // Whether the current record closes groups, and the outermost level it closes.
    virtual bool closesGroups(uint16_t& outermostLevel) const = 0;
    // The current record (none at the end) opens and closes every level.
    virtual void markOpensAndClosesAllGroups() = 0;
    // The drill level of the current record; 0xFFFF none.
    virtual uint16_t getRecordLevel() const = 0;
    // The hierarchy level of the current record in hierarchical grouping.
    virtual int32_t getHierarchyLevel() const = 0;
    // The number of the current record.
    virtual uint32_t getRecordNumber() const = 0;
    // Saves where the context stands, for a page-start record.
    virtual void getRecordPosition(PFRecordPosition& position) const = 0;
    // Moves to a saved position with its print-time state and pending group values; a status.
    [[nodiscard]] virtual uint32_t moveToRecord(const PFRecordPosition& position, FLFormulaState* printTimeState,
        uint16_t groupStart, uint16_t groupEnd) = 0;
    // The start-of-report step, run on page 1 after the move; a status.
    [[nodiscard]] virtual uint32_t startReport() = 0;
    // Moves to the next record with its group changes (its values unless not `readValues`); a status.
    [[nodiscard]] virtual uint32_t moveToNextRecord(bool readValues) = 0;
    // The source stopped or there is none: the page loop moves no further.
    virtual bool cannotMove() const = 0;
    // Evaluates the section's formulas for the current record; a status.
    [[nodiscard]] virtual uint32_t evaluateSection(RDSection* section) = 0;
    // The section's effective options for the current record, a use held for the caller; a status.
    [[nodiscard]] virtual uint32_t getEffectiveOptions(RDSection* section, RDSectionOptionsInstance*& options) = 0;
    // The effective options of the area holding the section, a use held for the caller; a status.
    [[nodiscard]] virtual uint32_t getEffectiveAreaOptions(RDSection* section, RDSectionOptionsInstance*& options) = 0;
    // The header-pass flag sections read while they are formatted.
    virtual void setHeaderPass(bool on) = 0;
    // The first-record-of-page flag.
    virtual void setFirstRecordOfPage(bool on) = 0;
    // The flag of group headers placed again at the top of a page.
    virtual void setRepeatingHeaders(bool on) = 0;
    // The router's alternate content mode.
    virtual void setAlternateContent(bool on) = 0;
    // The "Page Number" special value; a status.
    [[nodiscard]] virtual uint32_t setPageNumber(int32_t displayed) = 0;
    // The "Total Page Count" (0xFFFFFFFF unknown) and "Page N of M" values; a status.
    [[nodiscard]] virtual uint32_t setTotalPageCount(uint32_t total, const CString& pageNOfM) = 0;
    // The print-time formula variables as they stand (not a new use).
    virtual FLFormulaState* getPrintTimeFormulaState() = 0;
    // Puts a saved formula state (print-time or shared variables) back.
    virtual void restoreFormulaState(FLFormulaState* state) = 0;
    // The running totals the context carries; none.
    virtual const DSRunningTotalSummaryUnion* getRunningTotals() const = 0;
    // Carries a running totaller over a copy of `totals` from now on.
    virtual void setRunningTotals(const DSRunningTotalSummaryUnion& totals) = 0;
    // The values print-time fields show now; none when there is nothing to hand.
    virtual PFValueSnapshot* takeValueSnapshot() = 0;
    // Hands the snapshot's values to a section placed before the record moves on.
    virtual void giveValueSnapshot(PFValueSnapshot* snapshot, PFFormattedSection& section) = 0;
    // Lets go of a snapshot.
    virtual void releaseValueSnapshot(PFValueSnapshot* snapshot) = 0;
    // Evaluates a placed section's values again in this context; a status.
    [[nodiscard]] virtual uint32_t refreshSectionValues(PFFormattedSection& section) = 0;
    // Puts values a section was handed back into the record the context
    // stands on (a section's own context, moved to its record); a status.
    [[nodiscard]] virtual uint32_t restoreValueSnapshot(const PFValueSnapshot&) { return 0; }
    // The values of the shared variables a subreport object reads, as the
    // main report has them for the current record (the context keeps
    // them; none when it has none to hand). A status.
    [[nodiscard]] virtual uint32_t getSubreportSharedState(const RDReportObject&, FLFormulaState*& state)
    {
        state = nullptr;
        return 0;
    }

    // Puts the values the subreport object's links take from the current
    // record into `parameters` (the subreport document's set), replacing
    // what it held for those fields. 14596 from a context that cannot.
    [[nodiscard]] virtual uint32_t computeLinkParameters(RDSubreportObject&, DSDataSourceParameters&);
    // The run of an in-place subreport for the current record: its data
    // for the link values found or made and read, and a page formatter
    // for its sub-page measuring on `port` (`canBreak`: a section may
    // stand at the top of the sub-page). 14596 from a context that cannot.
    [[nodiscard]] virtual uint32_t makeSubreportInstance(RDSubreportObject&, CSPort* port, bool canBreak,
        std::shared_ptr<PFSubreportInstance>& made);

    // The word the page gives the record contexts of its sections, which
    // field values read (whether to show the currency symbol).
    void setFormatterWord(uint16_t word) { m_formatterWord = word; }
    uint16_t getFormatterWord() const { return m_formatterWord; }

private:
    uint16_t m_formatterWord = 0;
};

// One group of a group-value list: its name and the group a drill-down on
// it opens (its level and the text of its group path).
struct PFGroupValueEntry {
    CString text;
    uint16_t groupLevel = 0;
    CString groupPath;
};

// The entry whose text, with trailing white space removed when `trimmed`,
// equals `text` exactly; none.
const PFGroupValueEntry* FindGroupValueEntry(const std::vector<PFGroupValueEntry>& list, const CString& text,
    bool trimmed);

// Where the page loop gets its data contexts from: the data source of the
// report instance.
class PFDataContextSource {
public:
    virtual ~PFDataContextSource() = default;

    // A new, initialised context over the data source; a status.
    [[nodiscard]] virtual uint32_t createDataContext(std::unique_ptr<PFFormattingDataContext>& made) = 0;
    // The group level the data source left pending (the group count + 1
    // when none).
    virtual uint16_t getPendingGroupLevel() const = 0;
    // The shared-variable state at the start of the report; none.
    virtual FLFormulaState* getInitialSharedState() = 0;
    // The summary information of the running totals as the data source
    // has it now, from which page 1 starts them; none.
    virtual DSSummaryInfoList* getRunningTotalSummaryInfo() { return nullptr; }
    // The text of the group path down to `level` (1 the outermost group)
    // of the record numbered `recordNumber`; a source without groups
    // answers an empty text. A status.
    [[nodiscard]] virtual uint32_t getGroupPathText(uint16_t level, uint32_t recordNumber, CString& text)
    {
        (void)level;
        (void)recordNumber;
        text = CString();
        return 0;
    }
    // The keys of the groups 1 to `level` that hold the record numbered
    // `recordNumber`; a source without groups, or a record outside them,
    // answers an empty path. A status.
    [[nodiscard]] virtual uint32_t getGroupPathOfRecord(uint16_t level, uint32_t recordNumber, GroupPath& path);
    // The groups at `level` + 1 inside the group at `level` (0: the whole
    // report) that holds the record numbered `recordNumber`, in their
    // order; a source without groups answers none. A status.
    [[nodiscard]] virtual uint32_t getGroupValueList(uint16_t level, uint32_t recordNumber,
        std::vector<PFGroupValueEntry>& list)
    {
        (void)level;
        (void)recordNumber;
        list.clear();
        return 0;
    }
    // The group a chart element opens: the group at `groupIndex` among the
    // groups at `level` + 1 inside the group at `level` that holds the
    // record numbered `recordNumber` and, unless `valueIndex` is 65535, its
    // subgroup with the grid's group value at `valueIndex`. `found` false
    // when there is none; a source without groups finds none. A status.
    [[nodiscard]] virtual uint32_t getChartDrillDownValue(uint16_t level, const DSGroupValueGrid* grid,
        uint32_t groupIndex, uint32_t valueIndex, uint32_t recordNumber, PFGroupValueEntry& entry, bool& found)
    {
        (void)level;
        (void)grid;
        (void)groupIndex;
        (void)valueIndex;
        (void)recordNumber;
        entry = PFGroupValueEntry();
        found = false;
        return 0;
    }
};
