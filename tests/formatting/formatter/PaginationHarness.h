/*
 * Runs the page formatter and page loop over in-memory doubles and turns the outcome into short
 * strings a case can compare. Paginator hands the loop a structure, a section layout, a source of
 * data contexts and an event sink, then asks a formatter for pages and reads them back from the
 * format info. A context walks the records by index, and that index, kept in a page's start
 * record, lets a later page return to its place. Cases steer a run through public fields and read
 * logs and counters afterwards. Structure and records are held by reference and must outlive the
 * Paginator.
 */
#pragma once
// Doubles to paginate a report without a database or report objects: the
// report's areas and sections (heights and options), records carrying
// their group values, a data context walking them, and a section layout
// that gives each section its design height and cuts it at the room left.
// A run formats every page in order and describes each one as text.
#include "formatting/formatter/PFPageFormatter.h"
#include "formatting/formatter/PFPageLoopFormatter.h"
#include "formatting/formatter/PFSectionLayout.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "formatting/state/PFReportEvents.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "formatting/state/PFReportStructure.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FLFormulaState.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"
#include "tests/report/FormattingContextDouble.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace paginationtest {

using AreaKey = std::tuple<uint32_t, uint16_t, bool>;

// Flattens an area into a tuple, which gives std::map the ordering it needs. Kind, group and
// header flag all take part, so the header and footer of one group have separate entries, and an
// area must be asked for with the same three values it was added with.
inline AreaKey keyOf(const PFAreaId& area)
{
    return AreaKey{area.kind, area.group, area.header};
}

inline PFAreaId pageHeader() { return PFAreaId{PFAreaId::PageKind, 0, true}; }
inline PFAreaId pageFooter() { return PFAreaId{PFAreaId::PageKind, 0, false}; }
inline PFAreaId reportHeader() { return PFAreaId{PFAreaId::ReportKind, 0, true}; }
inline PFAreaId reportFooter() { return PFAreaId{PFAreaId::ReportKind, 0, false}; }
inline PFAreaId groupHeader(uint16_t group) { return PFAreaId{PFAreaId::GroupKind, group, true}; }
inline PFAreaId groupFooter(uint16_t group) { return PFAreaId{PFAreaId::GroupKind, group, false}; }
// The header flag is part of the map key even for details. Sections added under this id would not
// be found by an id with the flag false, although labelOf prints "D" for both.
inline PFAreaId details() { return PFAreaId{PFAreaId::DetailKind, 0, true}; }

// "PHa", "GH0b", "Da", "GF1a", "RFa".
inline std::string labelOf(const RDSection& section)
{
    const PFAreaId area = PFAreaId::of(section);
    std::string label;
    switch (area.kind) {
    case PFAreaId::PageKind:
        label = area.header ? "PH" : "PF";
        break;
    case PFAreaId::ReportKind:
        label = area.header ? "RH" : "RF";
        break;
    case PFAreaId::GroupKind:
        label = (area.header ? "GH" : "GF") + std::to_string(area.group);
        break;
    default:
        label = "D";
    }
    // The letter counts up from the section's number in its area: number 0 gives 'a', number 2
    // gives 'c'. Numbers above 25 leave the alphabet, so expected strings stay readable for up to
    // 26 sections in an area.
    label += static_cast<char>('a' + section.getSectionCode().getNumber());
    return label;
}

// Answers questions about the report from maps and public fields, so a case changes the report by
// assigning to a field. An area that was never filled has zero sections, a minimum height of 0 and
// neutral options. The sections belong to this object, and the pointers given out last as long as
// it does.
class TestStructure : public PFReportStructure {
public:
    // A section of the area, appended, `height` twips high.
    RDSection* add(const PFAreaId& area, int32_t height)
    {
        // Indexing creates the list on the first add to an area. The number is read before the
        // append, so the number in the section's code equals its index: the first section gets 0,
        // the second 1, and getSection finds them by the same value.
        auto& list = m_sections[keyOf(area)];
        const auto number = static_cast<uint16_t>(list.size());
        auto section = std::make_unique<RDSection>(
            RDSectionCode(RDAreaCode(area.kind, area.group, area.header ? 1 : 0), number), nullptr);
        section->setHeight(height);
        // Neutral options: each case sets what it is about.
        section->getDesignOptions().keepTogether = 0;
        RDSection* made = section.get();
        // The list owns the section through a pointer, so the raw pointer taken above stays valid
        // when the vector grows or the unique_ptr is moved.
        list.push_back(std::move(section));
        return made;
    }
    RDSectionOptions& options(RDSection* section) { return section->getDesignOptions(); }
    // Creates the area's options on first use and returns the same object afterwards, so a case
    // can change them through the reference and getEffectiveAreaOptions later copies the changed
    // values.
    RDSectionOptionsInstance& areaOptions(const PFAreaId& area)
    {
        auto found = m_areaOptions.find(keyOf(area));
        if (found == m_areaOptions.end()) {
            found = m_areaOptions
                        .emplace(keyOf(area),
                            std::make_unique<RDSectionOptionsInstance>(area.kind, area.header ? 1 : 0, 0))
                        .first;
            RDSectionOptionsInstance& made = *found->second;
            // The flags are cleared at creation and not on later calls; clearing them each time
            // would wipe what a case has set.
            made.newPageBefore = made.newPageAfter = made.keepTogether = made.printAtBottomOfPage = 0;
        }
        return *found->second;
    }

    int32_t getGroupCount() const override { return groups; }
    bool hasPageAreaPair() const override { return pageAreaPair; }
    int32_t getSectionCount(const PFAreaId& area) const override
    {
        const auto found = m_sections.find(keyOf(area));
        return found == m_sections.end() ? 0 : static_cast<int32_t>(found->second.size());
    }
    RDSection* getSection(const PFAreaId& area, int32_t index) const override
    {
        const auto found = m_sections.find(keyOf(area));
        // The index is checked on both sides before the cast to size_t, since a negative one would
        // turn into a huge position. Out of range, like an unknown area, gives null.
        if (found == m_sections.end() || index < 0 || index >= static_cast<int32_t>(found->second.size()))
            return nullptr;
        return found->second[static_cast<size_t>(index)].get();
    }
    int32_t getMinimumHeight(const PFAreaId& area) const override
    {
        const auto found = minimumHeights.find(keyOf(area));
        return found == minimumHeights.end() ? 0 : found->second;
    }
    bool repeatsGroupHeader(uint16_t group) const override { return repeatedGroups.count(group) != 0; }
    bool keepsGroupTogether(uint16_t group) const override { return keptGroups.count(group) != 0; }
    int32_t getGroupIndent(uint16_t) const override { return groupIndent; }
    int32_t getDetailRepeatCount() const override { return detailRepeats; }
    uint16_t getLayoutMode() const override { return layoutMode; }
    SIZE getCellSize() const override { return cell; }
    SIZE getCellGaps() const override { return gaps; }
    uint16_t getColumnDirection() const override { return direction; }
    bool isFormattedInColumns(uint32_t kind, uint16_t) const override
    {
        // Group areas flow in columns only in layout mode 2 with groupsInColumns set. Details flow
        // in any nonzero mode, and page and report areas in none.
        if (kind == PFAreaId::GroupKind)
            return layoutMode == 2 && groupsInColumns;
        return layoutMode != 0 && kind == PFAreaId::DetailKind;
    }
    bool showsHeadersAboveDrillDown() const override { return headersAboveDrillDown; }
    bool isHiddenForDrillDown(uint32_t, uint16_t) const override { return false; }
    bool movesKeptGroupsOnFirstPage() const override { return movesOnFirstPage; }
    bool pageHeaderNeedsSharedState() const override { return false; }
    bool pageFooterNeedsSharedState() const override { return false; }
    int32_t getPageFooterReservedHeight() const override { return footerReserve; }
    bool needsTotalPageCount() const override { return totalPageCount; }
    bool hasOlapGrid() const override { return false; }

    int32_t groups = 0;
    bool pageAreaPair = true;
    uint16_t layoutMode = 0;
    SIZE cell{0, 0};
    SIZE gaps{0, 0};
    uint16_t direction = 0;
    // Flowing columns take the group areas too.
    bool groupsInColumns = false;
    bool movesOnFirstPage = false;
    int32_t footerReserve = 0;
    bool totalPageCount = false;
    int32_t groupIndent = 0;
    // Every record's level in hierarchical grouping.
    int32_t hierarchyLevel = 0;
    // One pass over the details for each record unless a case raises it.
    int32_t detailRepeats = 1;
    // The data context's moves leave it where it stands.
    bool stuckRecords = false;
    bool headersAboveDrillDown = false;
    // The data context reports a cancel at this check (0: never).
    int32_t cancelAtCheck = 0;
    std::set<uint16_t> repeatedGroups;
    std::set<uint16_t> keptGroups;
    std::map<AreaKey, int32_t> minimumHeights;

private:
    std::map<AreaKey, std::vector<std::unique_ptr<RDSection>>> m_sections;
    std::map<AreaKey, std::unique_ptr<RDSectionOptionsInstance>> m_areaOptions;
};

// Records as their group values, outermost group first.
using Records = std::vector<std::vector<int32_t>>;

// One group level: consecutive runs of `sizes` records.
inline Records recordsOfGroups(const std::vector<int32_t>& sizes)
{
    // Each run's position becomes its group value: sizes {2, 1} give the records {0}, {0}, {1}. A
    // size of 0 adds no record but still uses up its value, so {2, 0, 1} gives {0}, {0}, {2}.
    Records records;
    for (size_t g = 0; g < sizes.size(); ++g)
        for (int32_t i = 0; i < sizes[g]; ++i)
            records.push_back({static_cast<int32_t>(g)});
    return records;
}

// Walks the records with a zero-based index that may stand one past the last record, which is the
// end of data. Group openings and closings are not stored but worked out by comparing neighbouring
// records. What the context is told goes to the two logs passed in, which belong to the source and
// so survive the context.
class TestDataContext : public PFFormattingDataContext {
public:
    TestDataContext(TestStructure& structure, const Records& records, std::vector<std::string>& handed,
        std::vector<uint32_t>& totals)
        : m_structure(structure), m_records(records), m_handed(handed), m_totals(totals),
          m_formulaState(new FLFormulaState(1))
    {
        // This reference is paired with the release in the destructor and keeps the formula state
        // alive while getPrintTimeFormulaState hands out the bare pointer.
        m_formulaState->addRef();
    }
    ~TestDataContext() override { m_formulaState->release(); }

    PFFormattingContext& getFormattingContext() override { return m_context; }
    bool checkCancel() override
    {
        // The counter advances only when a cancel is asked for, and the answer stays true once
        // reached: with cancelAtCheck 3, checks 1 and 2 are false, the third and later ones true.
        // The count belongs to one context, so a new context starts again from zero.
        return m_structure.cancelAtCheck > 0 && ++m_checks >= m_structure.cancelAtCheck;
    }

    bool isEndOfData() const override { return m_index >= m_records.size(); }
    bool opensGroups(uint16_t& outermostLevel) const override
    {
        // The mark wins over the record comparison and over the end of data, so it must be tested
        // first; behind the end check it would have no effect once the records run out.
        if (m_all) {
            outermostLevel = 0;
            return true;
        }
        if (isEndOfData())
            return false;
        // The first record has no predecessor to compare with, so it opens everything from level
        // 0. Later records report level 1 or deeper, or false when their group values match the
        // previous record's.
        if (m_index == 0) {
            outermostLevel = 0;
            return true;
        }
        return firstChange(m_records[m_index - 1], m_records[m_index], outermostLevel);
    }
    bool closesGroups(uint16_t& outermostLevel) const override
    {
        if (m_all) {
            outermostLevel = 0;
            return true;
        }
        if (isEndOfData())
            return false;
        // Mirror of opensGroups, looking ahead instead of back. With the values 0, 0, 1 the first
        // record closes nothing, the second closes level 1 and the last closes level 0. The last
        // one is handled here because there is no next record to read.
        if (m_index + 1 == m_records.size()) {
            outermostLevel = 0;
            return true;
        }
        return firstChange(m_records[m_index], m_records[m_index + 1], outermostLevel);
    }
    // Holds until the context moves: moveToRecord clears the mark, and so does moveToNextRecord
    // unless the records are stuck.
    void markOpensAndClosesAllGroups() override { m_all = true; }
    uint16_t getRecordLevel() const override { return 0xFFFF; }
    int32_t getHierarchyLevel() const override { return m_structure.hierarchyLevel; }
    // Counts from 1, while positions hold the zero-based index: index 2 is record 3 and is saved
    // as mark 2. At the end of data the number is one more than the record count.
    uint32_t getRecordNumber() const override { return static_cast<uint32_t>(m_index + 1); }
    void getRecordPosition(PFRecordPosition& position) const override
    {
        position = PFRecordPosition{};
        position.currentMark = static_cast<uint32_t>(m_index);
    }
    uint32_t moveToRecord(const PFRecordPosition& position, FLFormulaState*, uint16_t, uint16_t) override
    {
        // A mark beyond the records is clamped to the end of data, so isEndOfData holds there and
        // no read goes past the vector. The mark is the index getRecordPosition stored, which
        // makes saving and restoring exact.
        m_index = std::min<size_t>(position.currentMark, m_records.size());
        m_all = false;
        return 0;
    }
    uint32_t startReport() override { return 0; }
    uint32_t moveToNextRecord(bool) override
    {
        // Leaves before anything changes, so a stuck context keeps its index, its group mark and
        // its move count while still reporting success.
        if (m_structure.stuckRecords)
            return 0;
        if (m_index < m_records.size())
            ++m_index;
        m_all = false;
        // Counts calls that were let through, including those made at the end of data, where the
        // index no longer moves.
        ++moves;
        return 0;
    }
    bool cannotMove() const override { return false; }
    uint32_t evaluateSection(RDSection*) override { return 0; }
    uint32_t getEffectiveOptions(RDSection* section, RDSectionOptionsInstance*& options) override
    {
        // A fresh copy with one use already taken, so changes to it do not reach the section's
        // design options. The use passes to the receiver with the pointer; nothing here releases
        // it.
        options = new RDSectionOptionsInstance(section->getSectionOptions());
        options->addUse();
        return 0;
    }
    uint32_t getEffectiveAreaOptions(RDSection* section, RDSectionOptionsInstance*& options) override
    {
        // Copies the options a case set with areaOptions, creating neutral ones if the area had
        // none. All sections of one area start from the same values.
        options = new RDSectionOptionsInstance(m_structure.areaOptions(PFAreaId::of(*section)));
        options->addUse();
        return 0;
    }
    void setHeaderPass(bool) override {}
    void setFirstRecordOfPage(bool) override {}
    void setRepeatingHeaders(bool) override {}
    void setAlternateContent(bool) override {}
    uint32_t setPageNumber(int32_t) override { return 0; }
    uint32_t setTotalPageCount(uint32_t total, const CString&) override
    {
        m_totals.push_back(total);
        return 0;
    }
    FLFormulaState* getPrintTimeFormulaState() override { return m_formulaState; }
    void restoreFormulaState(FLFormulaState*) override {}
    const DSRunningTotalSummaryUnion* getRunningTotals() const override { return nullptr; }
    void setRunningTotals(const DSRunningTotalSummaryUnion&) override
    {
        m_handed.push_back("running totals at #" + std::to_string(m_index + 1));
    }
    PFValueSnapshot* takeValueSnapshot() override
    {
        // Remembers just the number of the record current at this moment. The snapshot stays
        // allocated until releaseValueSnapshot deletes it; giving it to a section leaves it alive,
        // so it can be given to several.
        auto* snapshot = new PFValueSnapshot;
        snapshot->recordNumber = getRecordNumber();
        return snapshot;
    }
    void giveValueSnapshot(PFValueSnapshot* snapshot, PFFormattedSection& section) override
    {
        // Logs the section's own record next to the snapshot's: "Da#3=3" shows values from the
        // section's record, "Da#3=4" would show values taken one record later. Placeholders that
        // print nothing are left out of the log.
        if (section.section && !section.notPrinted)
            m_handed.push_back(labelOf(*section.section) + "#" + std::to_string(section.getRecordNumber()) + "="
                + std::to_string(snapshot->recordNumber));
    }
    void releaseValueSnapshot(PFValueSnapshot* snapshot) override { delete snapshot; }
    // Logs the refresh under the label alone, "again Da", which tells it apart from entries made
    // by giveValueSnapshot in the same list.
    uint32_t refreshSectionValues(PFFormattedSection& section) override
    {
        if (section.section)
            m_handed.push_back("again " + labelOf(*section.section));
        return 0;
    }

    int32_t moves = 0;

private:
    // Finds the outermost group value that differs and returns its level counted from 1, leaving 0
    // for the whole report. {0, 1} against {0, 2} gives level 2, and {0, 1} against {1, 1} gives
    // level 1. Equal or empty records return false and leave the level untouched.
    static bool firstChange(const std::vector<int32_t>& a, const std::vector<int32_t>& b, uint16_t& level)
    {
        for (size_t k = 0; k < a.size() && k < b.size(); ++k)
            if (a[k] != b[k]) {
                level = static_cast<uint16_t>(k + 1);
                return true;
            }
        return false;
    }

    TestStructure& m_structure;
    const Records& m_records;
    std::vector<std::string>& m_handed;
    std::vector<uint32_t>& m_totals;
    formattingtest::FormattingContextDouble m_context;
    FLFormulaState* m_formulaState;
    size_t m_index = 0;
    bool m_all = false;
    int32_t m_checks = 0;
};

// Makes a new context for each request, starting at the first record, and keeps the logs they all
// write to. Entries from several contexts therefore follow one another in call order, and the
// source must outlive the contexts it made.
class TestDataContextSource : public PFDataContextSource {
public:
    TestDataContextSource(TestStructure& structure, const Records& records)
        : m_structure(structure), m_records(records)
    {
    }
    uint32_t createDataContext(std::unique_ptr<PFFormattingDataContext>& made) override
    {
        made = std::make_unique<TestDataContext>(m_structure, m_records, handed, totals);
        return 0;
    }
    // One level deeper than the innermost group: with one group this is 2, while a change of that
    // group is level 1.
    uint16_t getPendingGroupLevel() const override { return static_cast<uint16_t>(m_structure.groups + 1); }
    FLFormulaState* getInitialSharedState() override { return nullptr; }
    DSSummaryInfoList* getRunningTotalSummaryInfo() override { return runningTotalSummaries; }

    // The running totals' summaries page 1 starts from (not owned).
    DSSummaryInfoList* runningTotalSummaries = nullptr;
    // What each value snapshot was handed to: "Da#3=3"; each context that
    // was given running totals: "running totals at #1".
    std::vector<std::string> handed;
    // The total page count each page was formatted with.
    std::vector<uint32_t> totals;

private:
    TestStructure& m_structure;
    const Records& m_records;
};

// Each section as high as designed, less what earlier pages printed of
// it; one taller than the room is cut there, unless it keeps together
// (or is an underlay) below the top of the page, which moves it whole.
class TestSectionLayout : public PFSectionLayout {
public:
    uint32_t formatSection(RDSection* section, PFFormattedSection*& formattedSection, PFFormattingDataContext*,
        PFPageStartInfo* resumeState, PFPageStartInfo* nextState, SIZE& available, RDSectionOptionsInstance* options,
        bool, bool atTop, int32_t xOffset, uint32_t) override
    {
        // Cleared first so that both the failure below and a section moved to the next page leave
        // the caller with null. A null section with status 0 means that it did not fit, not that
        // something failed.
        formattedSection = nullptr;
        ++calls;
        // Calls count from 1, so failAt 1 fails the first one and 0 fails none. The count runs on
        // across pages and is not reset by a new run.
        if (failAt > 0 && calls == failAt)
            return ReportError(29784);
        // The offset applies only to the section the page resumes in; other sections on that page
        // start from their top. A section 300 high that was cut after 200 comes back with offset
        // 200 and 100 left to print.
        const int32_t offset = resumeState && resumeState->resumeSection == section ? resumeState->resumeOffset : 0;
        const int32_t remaining = section->getHeight() - offset;
        const bool whole = options && (options->keepTogether || options->underlaySection);
        // At the top of a page even a kept section is cut, because moving on would not give it
        // more room and a section taller than the page would be put off forever. Null options
        // count as free to cut.
        if (remaining > available.cy && whole && !atTop) {
            if (nextState)
                nextState->resumeOffset = 0;
            return 0;
        }
        // Ownership of the new section goes to the caller through formattedSection. The room in
        // available is left as it was, so taking off the printed height is up to the caller.
        auto* formatted = new PFFormattedSection(section, 0);
        formatted->width = available.cx;
        formatted->xOffset = xOffset;
        formatted->isBlank = blankSections.count(section) ? 1 : 0;
        if (offset > 0)
            formatted->continuedFromPreviousPage = 1;
        if (remaining <= available.cy) {
            formatted->height = remaining;
        } else {
            // Takes what fits and notes the total printed so far, not just this page's share: with
            // height 500 and room 200, the offsets after two pages are 200 and 400, and the third
            // page prints 100. With no room at all a cuttable section still comes back, 0 high and
            // marked as continuing.
            formatted->height = available.cy;
            formatted->continuesOnNextPage = 1;
            if (nextState)
                nextState->resumeOffset = offset + available.cy;
        }
        formattedSection = formatted;
        return 0;
    }
    bool isStopped() const override { return false; }
    bool isCancelled() const override { return false; }

    std::set<const RDSection*> blankSections;
    int32_t calls = 0;
    int32_t failAt = 0;
};

// Records which events fired and for which pages, and lets a case look in during a section's
// Format event.
class TestEvents : public PFReportEvents {
public:
    void noData(bool& cancel) override
    {
        ++noDataFired;
        // Overwrites the caller's flag in both directions, so a true passed in becomes false
        // unless cancelNoData is set.
        cancel = cancelNoData;
    }
    void beforeFormatPage(uint32_t page, PFFormattingDataContext&) override { before.push_back(page); }
    void afterFormatPage(uint32_t page, PFFormattingDataContext&) override { after.push_back(page); }
    bool suppressesSectionEvents() const override { return false; }
    bool formatSection(RDSection& section, uint32_t, PFFormattingDataContext&) override
    {
        // Counted before the callback, so the callback already sees its own event included in
        // sectionEvents.
        ++sectionEvents;
        if (onSection)
            onSection(section);
        return false;
    }

    bool cancelNoData = false;
    int32_t noDataFired = 0;
    int32_t sectionEvents = 0;
    // Called with each section's Format event, when set.
    std::function<void(RDSection&)> onSection;
    std::vector<uint32_t> before;
    std::vector<uint32_t> after;
};

// Fixed answers for one formatting pass that is neither cancelled nor halted; the setters ignore
// what they are given. Only the drill-down level can be changed.
class TestInstanceSource : public PFInstanceDataSource {
public:
    int32_t getDrillDownLevel() const override { return drillDownLevel; }
    bool checkCancel(bool) override { return false; }
    bool isCancelled() const override { return false; }
    bool isHalted() const override { return false; }
    void setHalted(bool) override {}
    uint16_t getPassNumber() const override { return 0; }
    void startNewPass() override {}
    void onReportFinished(int32_t) override {}
    bool areAllStagesDone() const override { return true; }
    bool skipsPageCount() const override { return false; }
    bool isFormatting() const override { return true; }
    void setFormatting(bool) override {}
    bool hasParameters() const override { return false; }

    int32_t drillDownLevel = 0;
};

// "GH0a#1:0+200", continuing "Da#3:800+200>", continued "<Da#3:0+100",
// a placeholder "~Da#4:1000+0".
inline std::string describe(const PFFormattedSection& placed)
{
    std::string text;
    if (placed.notPrinted)
        text += "~";
    if (placed.continuedFromPreviousPage)
        text += "<";
    text += placed.section ? labelOf(*placed.section) : "?";
    // Page areas are shown without a record number, as are sections that have no data source.
    if (placed.hasDataSource() && !placed.isPageArea())
        text += "#" + std::to_string(placed.getRecordNumber());
    // The x position is printed only when it is not zero, which keeps single-column expectations
    // short: "Da#3:0+100" at the left edge, "Da#3:5000,0+100" in a column at 5000.
    text += ":" + (placed.x ? std::to_string(placed.x) + "," : std::string()) + std::to_string(placed.y) + "+"
        + std::to_string(placed.height);
    if (placed.continuesOnNextPage)
        text += ">";
    return text;
}

inline std::string describe(const PFFormattedPage& page)
{
    std::string text;
    // Keeps the page's own section order and does not sort by position, so a comparison also
    // checks the order of placement.
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        if (i)
            text += " ";
        text += describe(*page.getSection(i));
    }
    return text;
}

// The printed sections that carry areas which printed nothing before
// them, with the areas' bits: "GF0a=4 PFa=8".
inline std::string describeAreaMarks(const PFFormattedPage& page)
{
    std::string text;
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        const PFFormattedSection& placed = *page.getSection(i);
        if (placed.suppressedAreas == 0 || !placed.section)
            continue;
        if (!text.empty())
            text += " ";
        text += labelOf(*placed.section) + "=" + std::to_string(placed.suppressedAreas);
    }
    return text;
}

// The start record of a page: "GH0a@150 #4" (resumed section, offset,
// record), "@0 #4" for a page that starts with a record.
inline std::string describe(const PFPageStartInfo& state)
{
    std::string text = state.resumeSection ? labelOf(*state.resumeSection) : "";
    // The stored mark is zero-based and is raised by one to match the record numbers in section
    // texts: mark 3 is shown as "#4".
    text += "@" + std::to_string(state.resumeOffset) + " #" + std::to_string(state.recordPosition.currentMark + 1);
    return text;
}

// What a run produced: each page as text and the start record of the
// page after it ("" after the last page).
struct PaginationResult {
    uint32_t status = 0;
    std::vector<std::string> pages;
    std::vector<std::string> nextStates;
    // Each page's area marks (describeAreaMarks).
    std::vector<std::string> areaMarks;
    // The number each page shows.
    std::vector<int32_t> displayed;
    bool lastPageKnown = false;
};

// Owns the doubles, the loop and the formatter for one case. The maker of format infos is global,
// so the constructor swaps it and the destructor puts the old one back; Paginators alive at the
// same time must end in reverse order of creation.
class Paginator {
public:
    Paginator(TestStructure& structure, const Records& records)
        : source(structure, records), loop(structure, layout, source, &events)
    {
        m_previousMaker = InstallReportInstanceFormatInfos();
    }
    ~Paginator()
    {
        // The formatter goes first, while the loop and the format info it was given still exist.
        formatter.reset();
        PFFormatInfo::setMaker(m_previousMaker);
    }
    // A copy would hold a loop that refers to the other object's layout, source and events, and
    // would restore the maker a second time.
    Paginator(const Paginator&) = delete;
    Paginator& operator=(const Paginator&) = delete;

    // Formats pages 1, 2, ... each as its own request, until the last page
    // (or `maxPages`, so that a run that never ends still stops).
    PaginationResult run(SIZE pageSize, uint32_t maxPages = 40)
    {
        PaginationResult result;
        PFFormatInfo* made = nullptr;
        result.status = document.createFormatInfo(1, nullptr, reinterpret_cast<uintptr_t>(&instance), made);
        if (result.status)
            return result;
        // Gives null if the maker in force built another kind of info, which is why the
        // constructor installs its own before any run.
        info = dynamic_cast<PFReportInstanceFormatInfo*>(made);
        PFPageFormatter* raw = nullptr;
        result.status = PFPageFormatter::createForRouter(&instance, nullptr, nullptr, info, PFPageMargins{}, nullptr,
            &loop, raw);
        if (result.status)
            return result;
        formatter.reset(raw);
        for (uint32_t number = 1; number <= maxPages; ++number) {
            // The request goes in by reference and may come back changed. A copy keeps the loop
            // counter intact and shows when the formatter ended on a different page; the run then
            // stops with status 0.
            uint32_t asked = number;
            result.status = formatter->formatToPage(asked, pageSize);
            if (result.status || asked != number)
                break;
            PFFormattedPage* page = nullptr;
            // Nothing has been appended for this page yet, so stopping here keeps the lists the
            // same length.
            if (info->lookupPage(number, page) || !page)
                break;
            result.pages.push_back(describe(*page));
            result.areaMarks.push_back(describeAreaMarks(*page));
            PFPageStartInfo* own = nullptr;
            (void)info->findPageStartInfo(number, own);
            result.displayed.push_back(own ? own->displayedPageNumber : 0);
            PFPageStartInfo* next = nullptr;
            (void)info->findPageStartInfo(number + 1, next);
            // A start record for the next page is the sign that the report goes on. The page
            // number is compared as well, so a record belonging to another page is not taken for
            // the next one.
            const bool last = !next || next->pageNumber != number + 1;
            result.nextStates.push_back(last ? "" : describe(*next));
            if (last)
                break;
        }
        result.lastPageKnown = info && info->isLastPageKnown();
        return result;
    }

    // Formats page `number` with a request of its own (the pages before it
    // only counted) and describes it.
    uint32_t formatOnly(SIZE pageSize, uint32_t number, std::string& text)
    {
        text.clear();
        PFFormatInfo* made = nullptr;
        if (const uint32_t status
            = document.createFormatInfo(1, nullptr, reinterpret_cast<uintptr_t>(&instance), made))
            return status;
        info = dynamic_cast<PFReportInstanceFormatInfo*>(made);
        PFPageFormatter* raw = nullptr;
        if (const uint32_t status = PFPageFormatter::createForRouter(&instance, nullptr, nullptr, info,
                PFPageMargins{}, nullptr, &loop, raw))
            return status;
        formatter.reset(raw);
        uint32_t asked = number;
        if (const uint32_t status = formatter->formatToPage(asked, pageSize))
            return status;
        PFFormattedPage* page = nullptr;
        // When the formatter ended on another page or the page is not stored, the text stays empty
        // and the status is still 0. Callers must check the text to learn whether the page exists.
        if (asked == number && info->lookupPage(number, page) == 0 && page)
            text = describe(*page);
        return 0;
    }

    TestInstanceSource instance;
    TestDataContextSource source;
    TestSectionLayout layout;
    TestEvents events;
    // Declared after the layout, source and events it refers to, so it is built after them and
    // destroyed before them.
    PFPageLoopFormatter loop;
    RDReportDocument document;
    PFReportInstanceFormatInfo* info = nullptr;
    std::unique_ptr<PFPageFormatter> formatter;

private:
    PFFormatInfo::Maker m_previousMaker = nullptr;
};

} // namespace paginationtest
