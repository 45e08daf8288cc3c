// Placing the sections of one area instance on the page being formatted.
#include "formatting/formatter/PFPageLoopFormatter.h"

#include "formatting/formatter/PFPageLoopHolders.h"
#include "formatting/formatter/PFSectionLayout.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFGroupNodePath.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "formatting/state/PFReportEvents.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <algorithm>
#include <new>

namespace {

// Room is measured in whole twips: any height left counts.
constexpr int32_t placementPixelTwips = 1;

// Matches an unprinted section of exactly this area, header flag included. Null, a printed section
// or a placed entry without a section gives false, so callers can pass getLastSection() or a
// missing neighbour unchecked.
bool placementIsPlaceholderOf(const PFFormattedSection* placed, const PFAreaId& area)
{
    return placed && placed->notPrinted && placed->section && PFAreaId::of(*placed->section) == area;
}

// The group number as the placeholder walk compares it: the details and
// the page (-1) count as the deepest.
uint16_t placementUnsignedGroupNumber(const PFFormattedSection& placed)
{
    const int32_t number = placed.section ? PFAreaId::of(*placed.section).groupNumber() : -1;
    // The cast turns -1 into 65535, so in the walk of placeHiddenInstance a details placeholder
    // compares as deeper than each real group number and does not end the walk.
    return static_cast<uint16_t>(number);
}

// A section not placed, with the options of the record, for the page to
// measure where it would stand.
class PlacementProbe {
public:
    PlacementProbe(RDSection& section, RDSectionOptionsInstance* options) : m_probe(&section, 0)
    {
        m_probe.setSectionOptions(options);
    }
    // Takes the options off again before m_probe itself is destroyed, since a destructor's body
    // runs ahead of its members' destructors. The probe is only a means of measuring; the options
    // stay with the holder in formatSectionInstance, which must outlive it.
    ~PlacementProbe() { m_probe.setSectionOptions(nullptr); }
    PlacementProbe(const PlacementProbe&) = delete;
    PlacementProbe& operator=(const PlacementProbe&) = delete;
    const PFFormattedSection& get() const { return m_probe; }

private:
    PFFormattedSection m_probe;
};

// Compares addresses only and searches from the end, where the sections of the current instance
// stand. A section that is not on the page, or null, gives -1.
int32_t placementIndexOf(const PFFormattedPage& page, const PFFormattedSection* placed)
{
    for (int32_t i = page.getSectionCount() - 1; i >= 0; --i)
        if (page.getSection(i) == placed)
            return i;
    return -1;
}

} // namespace

// Snapshots the print-time formula state and the running totals as they stand at the call, so the
// moment of the call matters: formatSectionInstance takes one before a section is evaluated. The
// state is returned with no use taken, for a holder or setPrintTimeState. Null stands for either
// failure, and the callers report it as a lack of memory.
PFPrintTimeState* PFPageLoopFormatter::newPrintTimeState()
{
    PFPrintTimeState* state = PFPrintTimeState::create();
    if (!state)
        return nullptr;
    state->setFormulaState(m_dataContext->getPrintTimeFormulaState());
    if (const DSRunningTotalSummaryUnion* totals = m_dataContext->getRunningTotals()) {
        if (state->setRunningTotals(*totals)) {
            // An object that nobody holds yet is destroyed by taking one use and giving it back.
            // The same pair releases unplaced sections further down.
            state->addRef();
            state->release();
            return nullptr;
        }
    }
    return state;
}

PFSectionDataBinding PFPageLoopFormatter::currentBinding() const
{
    PFSectionDataBinding binding;
    // The data source outlives the data contexts, which each page replaces.
    if (const PFInstanceDataSource* source = m_formatter->getDataSource())
        binding.dataSource = source;
    else
        binding.dataSource = m_dataContext.get();
    // A fresh binding covers one record: first, current and last are the same. Only
    // placeHiddenInstance widens it later, by moving the last record of a placeholder on.
    binding.currentRecord = binding.firstRecord = binding.lastRecord = m_dataContext->getRecordNumber();
    binding.records = &m_source;
    m_dataContext->getRecordPosition(binding.position);
    return binding;
}

// Page areas, placeholders and repeated group headers do not count as body. A page holding just a
// page header and repeated headers is therefore still empty: a new page before a section does not
// break it, and a section there is treated as standing at the top.
bool PFPageLoopFormatter::hasBody(const PFFormattedPage& page)
{
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        const PFFormattedSection& placed = *page.getSection(i);
        if (!placed.notPrinted && !placed.isPageArea() && !placed.repeatedHeader)
            return true;
    }
    return false;
}

bool PFPageLoopFormatter::isAtTop(const PFFormattedPage& page, const PFFormattedSection& probe) const
{
    return m_formatter->isAtTopOfPage(page, probe) || !hasBody(page);
}

// For details in layout mode 1 the height is all or nothing: one whole cell or 0. With a cell of
// 1440, a page height of 15840 and currentY at 14000, 1840 is left and the result is 1440; at
// currentY 15000 only 840 is left and the result is 0.
SIZE PFPageLoopFormatter::instanceStartSpace(const PFFormattedSection& probe, const PFFormattedPage& page) const
{
    SIZE space = page.getSpaceLeft(probe, placementPixelTwips);
    if (m_structure.getLayoutMode() == 1 && probe.isDetailsArea()) {
        const int32_t cell = fixedCellHeight();
        space.cy = page.height - page.currentY >= cell ? cell : 0;
    }
    return space;
}

// Uses the designed cell height when it is positive, otherwise the sum of the details sections'
// heights, a negative height counting as 0. Heights of 300, -20 and 500 give 800.
int32_t PFPageLoopFormatter::fixedCellHeight() const
{
    const int32_t designed = m_structure.getCellSize().cy;
    if (designed > 0)
        return designed;
    // Labels of no height would hold nothing on any page.
    const PFAreaId details{PFAreaId::DetailKind, 0, true};
    int32_t height = 0;
    for (int32_t i = 0; i < m_structure.getSectionCount(details); ++i)
        if (const RDSection* section = m_structure.getSection(details, i))
            height += std::max(section->getHeight(), 0);
    return height;
}

// Room for the next section of an instance. A start height of 0 means the instance had no room to
// begin with, so no later section gets any. Outside layout mode 1 the page is asked afresh; in
// mode 1 the height is the cell's start height less what the instance's placed sections use, never
// below 0.
SIZE PFPageLoopFormatter::availableSpace(int32_t startX, int32_t startHeight, const PFFormattedSection& probe,
    const std::vector<PFFormattedSection*>& placedSections, const PFFormattedPage& page) const
{
    if (startHeight == 0)
        return SIZE{startX, 0};
    SIZE space = page.getSpaceLeft(probe, placementPixelTwips);
    if (m_structure.getLayoutMode() != 1)
        return space;
    // In a fixed cell the instance's own sections use the cell up; an
    // underlaid section and the sections printed over it take the larger
    // of the two.
    int32_t used = 0;
    // An underlaid section opens a group and the ordinary sections after it add up in `over`.
    // Underlaid sections in direct succession share the space, so only the tallest counts; one
    // that comes after printed-over sections closes the group at the larger of the two sums and
    // opens a new one.
    bool inGroup = false;
    int32_t under = 0;
    int32_t over = 0;
    for (const PFFormattedSection* placed : placedSections) {
        if (placed->isUnderlay()) {
            if (inGroup && over == 0) {
                under = std::max(under, placed->height);
                continue;
            }
            if (inGroup)
                used += std::max(under, over);
            inGroup = true;
            under = placed->height;
            over = 0;
        } else if (inGroup) {
            over += placed->height;
        } else {
            used += placed->height;
        }
    }
    // The last group is still open. In a cell of 1440 with an underlay of 500 and 300 printed over
    // it, an ordinary section continues over the underlay and gets 1440 - 300 = 1140, while
    // another underlay must start below both and gets 1440 - 500 = 940. An underlay with nothing
    // over it yet uses up nothing.
    if (inGroup && over > 0)
        used += probe.isUnderlay() ? std::max(under, over) : over;
    space.cy = std::max(startHeight - used, 0);
    return space;
}

void PFPageLoopFormatter::markAreaPrinted(PFFormattedPage& page, const PFAreaId& area)
{
    // Bits are only added here. The callers set them for hidden sections and for sections dropped
    // as empty or blank, so a bit does not prove that something of the area was printed.
    page.suppressedAreas |= page.areaBit(area.kind, area.group);
}

// Numbers the areas from the outside in: page and report areas 0, group g is g + 1, details one
// deeper than the last group. With three groups the details are level 4. shownInDrillDown compares
// this number with the override's level.
int32_t PFPageLoopFormatter::areaLevel(const PFAreaId& area) const
{
    if (area.kind == PFAreaId::DetailKind)
        return m_structure.getGroupCount() + 1;
    return area.kind == PFAreaId::GroupKind ? area.group + 1 : 0;
}

PFGroupContext PFPageLoopFormatter::groupContextOf(const PFAreaId& area) const
{
    if (area.kind == PFAreaId::PageKind)
        return {};
    const int32_t level = area.kind == PFAreaId::DetailKind ? m_structure.getGroupCount() : area.groupNumber();
    PFGroupContext context;
    uint16_t outermost = 0;
    // A record that opens an outer group opens the groups inside it too, hence the comparison with
    // the outermost one: outermost 1 marks an area at level 2 as a start, outermost 3 does not.
    // The closing side works the same way.
    if (m_dataContext->opensGroups(outermost) && outermost <= level)
        context.startOfGroup = 1;
    if (m_dataContext->closesGroups(outermost) && outermost <= level)
        context.endOfGroup = 1;
    return context;
}

// Gives a printed group or details section the keys of the groups around its record, with the
// totals captured before the section. Needs the data binding set first, because the record number
// is read from the section. Other areas and placeholders are left without a path, which is no
// error.
uint32_t PFPageLoopFormatter::setGroupNodePath(PFFormattedSection& placed, const PFAreaId& area,
    PFPrintTimeState* totals)
{
    if (placed.notPrinted || (area.kind != PFAreaId::GroupKind && area.kind != PFAreaId::DetailKind))
        return 0;
    // The number of keys to fetch: group 0 needs one, group 2 needs three, and details need one
    // for each group of the report.
    const auto level = static_cast<uint16_t>(
        area.kind == PFAreaId::DetailKind ? m_structure.getGroupCount() : area.group + 1);
    GroupPath keys;
    if (const uint32_t status = m_source.getGroupPathOfRecord(level, placed.getRecordNumber(), keys))
        return status;
    PFGroupNodePath* path = PFGroupNodePath::create(keys);
    if (!path)
        return ReportError(Status::MemoryFull);
    // A use is held while the path is filled and handed over, so it cannot vanish between the
    // calls; the release leaves it to the section.
    path->addRef();
    path->setTotals(totals);
    placed.setGroupNodePath(path);
    path->release();
    return 0;
}

// Areas above the drill-down level follow a single report-wide choice and skip the hide tests;
// details are never treated as above it. Other areas are shown unless their options or the
// structure hide them, and then only an active override brings them back.
bool PFPageLoopFormatter::shownInDrillDown(const PFAreaId& area, const RDSectionOptionsInstance& areaOptions) const
{
    const PFInstanceDataSource* source = m_formatter->getDataSource();
    const int32_t drillLevel = source ? source->getDrillDownLevel() : 0;
    if (area.kind != PFAreaId::DetailKind && area.groupNumber() < drillLevel)
        return m_structure.showsHeadersAboveDrillDown();
    if (areaOptions.showArea == 0 || m_structure.isHiddenForDrillDown(area.kind, area.group)) {
        const PFOverrideShowAreasInfo* override = m_formatter->getFormatInfo()->getOverrideShowAreas();
        if (!override || !override->isOn())
            return false;
        // The override shows two neighbouring levels. With override level 2, group 1 (level 2) and
        // group 2 (level 3) are shown although hidden, group 0 (level 1) is not.
        const int32_t level = areaLevel(area);
        return level == override->getLevel() || level == override->getLevel() + 1;
    }
    return true;
}

uint32_t PFPageLoopFormatter::formatSectionInstance(PFPageStartInfo& state, RDSection*& resumeSection,
    const PFAreaId& area, PFFormattedPage& page, bool repeated, uint16_t sectionLimit)
{
    if (m_cancelled)
        return 0;
    m_areaCompleted = 0;
    const int32_t sectionCount = m_structure.getSectionCount(area);
    RDSection* first = sectionCount > 0 ? m_structure.getSection(area, 0) : nullptr;
    if (!first)
        return 0;
    const uint16_t mode = m_structure.getLayoutMode();
    const bool detailArea = area.kind == PFAreaId::DetailKind;
    const bool columnArea = m_structure.isFormattedInColumns(area.kind, area.group);

    // 1. The print-time state before the instance.
    PFHeldPrintTimeState captured;
    // Taken before evaluateSection, so that the state handed to the next page and the totals in
    // the group path are those from before this section's formulas ran.
    captured.reset(newPrintTimeState());
    if (!captured.get())
        return ReportError(PlacementFailed, ReportError(Status::MemoryFull));
    if (m_structure.pageHeaderNeedsSharedState() && !m_pageHeaderPlaced)
        setPrintTimeState(captured.get());

    // 2. The area's options for the current record.
    if (const uint32_t status = m_dataContext->evaluateSection(first))
        return status;
    PFHeldOptions areaOptions;
    if (const uint32_t status = m_dataContext->getEffectiveAreaOptions(first, areaOptions.out()))
        return ReportError(PlacementFailed, status);
    if (!areaOptions.get())
        return ReportError(PlacementFailed, ReportError(Status::NotSupported));

    // 3. Resuming: the saved shared-variable states come back and the
    // sections printed on earlier pages are passed over.
    int32_t start = 0;
    // Kept apart because `resumeSection` is cleared after the first section visited. The later
    // sections still need to know that the instance was resumed, to restore their saved states and
    // to count the height shown earlier.
    RDSection* const resumedAt = resumeSection;
    if (resumedAt) {
        for (int32_t i = 0; i < sectionCount; ++i)
            if (m_structure.getSection(area, i) == resumedAt)
                start = i;
        bool restored = false;
        if (m_structure.hasPageAreaPair()) {
            if (RDSection* pageHeader = m_structure.getSection(PFAreaId{PFAreaId::PageKind, 0, true}, 0))
                if (FLFormulaState* saved = state.findIncrementalState(pageHeader)) {
                    m_dataContext->restoreFormulaState(saved);
                    restored = true;
                }
        }
        if (FLFormulaState* saved = state.findIncrementalState(first)) {
            m_dataContext->restoreFormulaState(saved);
            restored = true;
        }
        if (restored) {
            PFPrintTimeState* fresh = newPrintTimeState();
            if (!fresh)
                return ReportError(PlacementFailed, ReportError(Status::MemoryFull));
            // The page header placed further down restores its variables from m_printTimeState, so
            // that state has to be rebuilt from the restored values.
            setPrintTimeState(fresh);
        }
        for (int32_t i = 0; i < start; ++i) {
            RDSection* skipped = m_structure.getSection(area, i);
            // The first section was already evaluated for the area options. The others are
            // evaluated and their saved state is then restored, in this order, so that the values
            // from the earlier page replace what the second evaluation produced.
            if (i > 0)
                if (const uint32_t status = m_dataContext->evaluateSection(skipped))
                    return status;
            if (FLFormulaState* saved = state.findIncrementalState(skipped))
                m_dataContext->restoreFormulaState(saved);
        }
    }

    // 4. What holds for the whole instance.
    const bool printAtBottomArea = areaOptions->printAtBottomOfPage != 0;
    const int32_t minimumHeight = m_structure.getMinimumHeight(area);
    const bool minimumHeightApplies = minimumHeight > 0 && mode != 1;
    // A repeated header is never moved as a whole and never registers a next page by itself. Only
    // for it does `sectionLimit` apply, with 0xFFFF for no limit: a limit of 2 in an area of five
    // sections visits indexes 0 and 1.
    bool keepAreaTogether = !repeated && areaOptions->keepTogether != 0;
    const int32_t end = repeated && sectionLimit != 0xFFFF ? std::min<int32_t>(sectionLimit, sectionCount)
                                                          : sectionCount;
    const bool areaShown = areaOptions->visible != 0;

    // Borrowed pointers to sections standing on the page. Whoever takes sections off the page must
    // empty this list as well, as the keep-together move does.
    std::vector<PFFormattedSection*> instanceSections;
    PFFormattedSection* firstPlaced = nullptr;
    PFHeldStartInfo candidate;
    PFPageStartInfo* registered = nullptr;
    SIZE startSpace{0, 0};
    bool startSpaceKnown = false;
    bool brokeOff = false;
    int32_t i = start;
    for (; i < end && !page.isFull; ++i) {
        RDSection* section = m_structure.getSection(area, i);
        if (!section)
            break;
        const bool resumingHere = resumedAt && section == resumedAt && resumeSection == resumedAt;
        // a. The print-time state before the section.
        if (i > 0) {
            // Section 0 keeps the state captured and the evaluation made ahead of the area
            // options; capturing again here would record the values after its formulas instead of
            // before them.
            captured.reset(newPrintTimeState());
            if (!captured.get())
                return ReportError(PlacementFailed, ReportError(Status::MemoryFull));
            if (m_structure.pageHeaderNeedsSharedState() && !m_pageHeaderPlaced)
                setPrintTimeState(captured.get());
            if (const uint32_t status = m_dataContext->evaluateSection(section))
                return status;
            if (resumedAt)
                if (FLFormulaState* saved = state.findIncrementalState(section))
                    m_dataContext->restoreFormulaState(saved);
        }
        // b. The section's Format event and its options, the instance the
        // one being formatted for whoever asks meanwhile.
        const PFSectionInstance instance(section, repeated && area.kind == PFAreaId::GroupKind && area.header,
            groupContextOf(area));
        const PFCurrentSectionInstance current(m_currentInstance, instance);
        // The event comes before the options are read. When it returns true the stored report
        // format info is reset first, so the options and formats fetched afterwards are not the
        // ones kept from before the event.
        if (m_events && !m_events->suppressesSectionEvents() &&
            m_events->formatSection(*section, state.pageNumber, *m_dataContext))
            m_formatter->getFormatInfo()->getReportFormatInfo().reset();
        PFHeldOptions options;
        if (const uint32_t status = m_dataContext->getEffectiveOptions(section, options.out()))
            return status;
        if (!options.get())
            return ReportError(PlacementFailed, ReportError(Status::NotSupported));

        // c. Shown: visible, not hidden by drill-down, not below the
        // record's drill level.
        bool shown = areaShown && options->visible != 0 && shownInDrillDown(area, *areaOptions.get());
        // 0xFFFF means that the record has no drill level of its own. With record level 1, details
        // and group areas numbered 1 or higher are hidden and number 0 stays.
        const uint16_t recordLevel = m_dataContext->getRecordLevel();
        if (recordLevel != 0xFFFF && (detailArea || area.groupNumber() >= recordLevel))
            shown = false;

        // d. Breaks and the bottom of the page.
        const bool newPageBefore = options->newPageBefore != 0 || (i == 0 && areaOptions->newPageBefore != 0);
        const bool printAtBottomSection = !printAtBottomArea && options->printAtBottomOfPage != 0;

        // e. The state the next page starts with should it break here.
        PFRecordPosition position;
        // Made before the section is formatted, because formatSection writes into it where the
        // section resumes.
        m_dataContext->getRecordPosition(position);
        PFPageStartInfo* next
            = PFPageStartInfo::createNext(state, section, 0, &position, captured.get(), m_hierarchicalIndent);
        if (!next)
            return ReportError(PlacementFailed, ReportError(Status::MemoryFull));
        next->addRef();
        uint32_t copied = 0;
        // The saved states must be copied before `candidate` is reset, since in a resumed instance
        // they come from the previous section's candidate. The first section visited after
        // resuming has no predecessor and copies nothing.
        if (!resumedAt)
            copied = next->copyIncrementalStates(nullptr);
        else if (candidate.get())
            copied = next->copyIncrementalStates(candidate.get());
        candidate.reset(next);
        next->release();
        if (copied)
            return ReportError(PlacementFailed, copied);

        // f. A new page before the section.
        if (newPageBefore && hasBody(page))
            m_newPagePending = 1;
        if (m_newPagePending) {
            // Set once only: the first section met after the break became pending fixes where the
            // next page starts, even when it is hidden. Later sections would otherwise move the
            // start past records already gone through.
            if (!m_breakStartState)
                setBreakStartState(candidate.get());
            // The break waits for a section that will really print and for a page with a body.
            // m_areaCompleted is still 0 on this return, so the instance counts as unfinished and
            // nothing of this section is placed.
            if (shown && hasBody(page)) {
                page.isFull = 1;
                m_brokenBefore = 1;
                const uint32_t status = registerNext(m_breakStartState, &state, page, true);
                setBreakStartState(nullptr);
                return status;
            }
        }

        // g. The page header goes first on the page.
        if (shown && !m_pageHeaderPlaced && !(area.kind == PFAreaId::ReportKind && area.header)) {
            // The header has to see the shared variables from before this instance, not as the
            // section's evaluation left them. That is why the section is evaluated again once the
            // header stands.
            if (m_structure.pageHeaderNeedsSharedState() && m_printTimeState)
                m_dataContext->restoreFormulaState(m_printTimeState->getFormulaState());
            if (const uint32_t status = placePageHeader(page, state))
                return ReportError(PlacementFailed, status);
            if (m_pageHeaderOverflowed)
                return 0;
            if (m_structure.pageHeaderNeedsSharedState()) {
                if (const uint32_t status = m_dataContext->evaluateSection(section))
                    return status;
                // Saved under the page header's first section, which is where the resuming step
                // near the top of this method looks for it on the next page.
                if (RDSection* pageHeader = m_structure.getSection(PFAreaId{PFAreaId::PageKind, 0, true}, 0))
                    if (const uint32_t status = candidate->setIncrementalState(pageHeader,
                            m_dataContext->getPrintTimeFormulaState()))
                        return ReportError(PlacementFailed, status);
            }
        }

        // The column changes: a shown section outside the columns starts
        // below the band of cells before it, which is laid out for good;
        // should the section go nowhere, the band is given back.
        PFColumnPosition columnBefore;
        bool columnChanged = false;
        if (mode != 0 && !columnArea && (shown || m_cancelled))
            columnChanged = page.closeColumnBand(columnBefore);

        // h. The room the instance starts with. The page measures the
        // section as it would stand there (its underlay option counts).
        PlacementProbe probe(*section, options.get());
        // Measured once, at the first section visited, because availableSpace subtracts the
        // instance's own sections from it in layout mode 1. Keeping together is given up when the
        // instance already starts at the top: a further page would offer no more room and the
        // instance would move on forever.
        if (!startSpaceKnown) {
            startSpace = instanceStartSpace(probe.get(), page);
            startSpaceKnown = true;
            if (keepAreaTogether && isAtTop(page, probe.get()))
                keepAreaTogether = false;
        }

        // i. The cancel check.
        if (m_dataContext->checkCancel())
            m_cancelled = 1;

        PFFormattedSection* formatted = nullptr;
        const PFPageStartInfo* usedResume = nullptr;
        bool atTop = false;
        // A hidden section takes no room. The exception is the first details section in layout
        // mode 1 when no cell is left: the page is then declared full, so that the record starts
        // on the next page instead of being passed over here.
        if (!shown && !m_cancelled) {
            // j. A hidden section.
            if (mode == 1 && i == 0 && detailArea && startSpace.cy == 0)
                page.isFull = 1;
            else
                markAreaPrinted(page, area);
        } else {
            // k. A shown section gets the room left.
            SIZE available = availableSpace(startSpace.cx, startSpace.cy, probe.get(), instanceSections, page);
            // After a cancel the section is treated as having no room, so it goes the way of a
            // full page and is not formatted.
            if (m_cancelled)
                available.cy = 0;
            atTop = isAtTop(page, probe.get());
            if (available.cy > 0) {
                // A section continuing from a column break takes its state from
                // m_currentBreakState, which goes before the page's own resume state. Any other
                // section gets none and is formatted from its top.
                PFPageStartInfo* resumeState = nullptr;
                if (m_currentBreakState && m_columnResumeSection == section)
                    resumeState = m_currentBreakState;
                else if (resumingHere)
                    resumeState = &state;
                usedResume = resumeState;
                const int32_t xOffset = m_hierarchicalIndent + areaOptions->numericOption;
                const uint32_t status = m_layout.formatSection(section, formatted, m_dataContext.get(), resumeState,
                    candidate.get(), available, options.get(), m_countMode != 0, atTop, xOffset, 0);
                if (status) {
                    if (formatted) {
                        formatted->addRef();
                        formatted->release();
                    }
                    return ReportError(PlacementFailed, status);
                }
                if (!formatted) {
                    page.isFull = 1;
                    (void)candidate->setIncrementalState(section, nullptr);
                }
                if (m_layout.isStopped()) {
                    page.isFull = 1;
                    m_stoppedReport = 1;
                }
                if (m_layout.isCancelled())
                    m_cancelled = 1;
            } else if (mode != 1 || i == 0) {
                // In layout mode 1 a later section that finds the cell used up is passed over and
                // the page stays open; the other labels may still fit. Only the first section
                // finding no cell ends the page.
                page.isFull = 1;
            }
            // Nothing at all fits in the empty body of the page: every
            // further page would be the same.
            if (!formatted && page.isFull && !m_cancelled && !m_stoppedReport && !hasBody(page) && !repeated)
                return ReportError(PlacementFailed, ReportError(NothingFitted));
        }

        // l. Keep or drop what was formatted.
        if (formatted) {
            // Set before the section is placed, because hasBody ignores repeated headers by this
            // mark.
            formatted->repeatedHeader = repeated ? 1 : 0;
            // Something formatted to height 0 always goes, a blank section only when its options
            // ask for it. Dropping is not a lack of room: the page stays as it was and the loop
            // goes on with the next section.
            const bool drop = !formatted->notPrinted
                && (formatted->height == 0 || (formatted->isBlank && options->suppressBlankSection != 0));
            if (drop) {
                formatted->addRef();
                formatted->release();
                formatted = nullptr;
                markAreaPrinted(page, area);
            } else {
                // Only a positive offset makes it a continuation. Resuming at 900 means that 900
                // twips were printed earlier; resuming at 0 is a plain start on a new page.
                if (usedResume && usedResume->resumeSection == section && usedResume->resumeOffset > 0) {
                    formatted->continuedFromPreviousPage = 1;
                    formatted->heightShownBefore = usedResume->resumeOffset;
                }
                formatted->setSectionOptions(options.get());
                formatted->setStartState(candidate.get());
                const PFSectionDataBinding binding = currentBinding();
                formatted->setDataBinding(&binding);
                // Until placeSection the section belongs to nobody, so a failure here has to
                // destroy it. From placeSection on it is no longer released in this method,
                // neither on a failure nor on a discard.
                if (const uint32_t status = setGroupNodePath(*formatted, area, captured.get())) {
                    formatted->addRef();
                    formatted->release();
                    return ReportError(PlacementFailed, status);
                }
                // `firstPlaced` is recorded only after placement succeeded. If this section is
                // discarded, the next one gets the mark instead.
                if (!firstPlaced)
                    formatted->firstOfInstance = 1;
                uint16_t discard = 0;
                if (const uint32_t status = m_formatter->placeSection(page, formatted, discard))
                    return ReportError(PlacementFailed, status);
                if (discard) {
                    formatted = nullptr;
                } else {
                    instanceSections.push_back(formatted);
                    if (!firstPlaced)
                        firstPlaced = formatted;
                    // The first finished section asking for a reset wins while one is pending. A
                    // section that continues on the next page does not count yet; its last part
                    // does.
                    const bool resets = options->resetPageNumberAfter != 0 || areaOptions->resetPageNumberAfter != 0;
                    if (resets && !formatted->continuesOnNextPage && !m_resetPending
                        && (m_pageHeaderPlaced || area.kind == PFAreaId::ReportKind))
                        m_resetPending = formatted;
                    // Only a section standing whole on this page moves to the bottom; a piece of a
                    // split one stays where the split put it.
                    if (printAtBottomSection && !formatted->continuesOnNextPage
                        && !formatted->continuedFromPreviousPage && !repeated) {
                        page.moveSectionsToBottom(formatted);
                        if (area.kind == PFAreaId::GroupKind && m_keptGroup == area.group)
                            m_keptGroup = -1;
                    }
                }
            }
        }

        // The band was closed for a section that in the end was hidden, dropped, discarded or did
        // not fit, so the cells before it are opened again.
        if (columnChanged && !formatted)
            page.restoreColumnPosition(columnBefore);

        // m. A new page after the section; the resumed section is used up.
        if (options->newPageAfter)
            m_newPagePending = 1;
        resumeSection = nullptr;
        m_columnResumeSection = nullptr;
        setCurrentBreakState(nullptr);

        // n. A full page: the instance moves whole, or the next page
        // continues it here.
        if (page.isFull) {
            // The whole instance moves when the page filled up midway. It stays when this section
            // stood at the top, when formatting was stopped for a refresh, or for details in
            // layout mode 1, whose cell does not split over pages.
            if (keepAreaTogether && !(mode == 1 && detailArea) && !atTop && !m_stoppedReport) {
                resumeSection = first;
                if (!instanceSections.empty()) {
                    const int32_t from = placementIndexOf(page, instanceSections.front());
                    // A pending reset that points to a section about to be removed would be left
                    // dangling. With the instance starting at index 5, a reset on index 7 is
                    // forgotten and one on index 3 is kept. This must happen before the removal,
                    // while the index can still be found.
                    if (m_resetPending && placementIndexOf(page, m_resetPending) >= from)
                        m_resetPending = nullptr;
                    page.removeSectionsFrom(from);
                    instanceSections.clear();
                }
                PFPageStartInfo* moved = PFPageStartInfo::createNext(state, first, 0, &position,
                    captured.get(), m_hierarchicalIndent);
                if (!moved)
                    return ReportError(PlacementFailed, ReportError(Status::MemoryFull));
                PFHeldStartInfo held(moved);
                m_areaCompleted = 0;
                return repeated ? 0 : registerNext(moved, &state, page, true);
            }
            if (!repeated) {
                registered = candidate.get();
                if (const uint32_t status = registerNext(candidate.get(), &state, page, !columnArea))
                    return status;
            }
            // The break is remembered separately because the index alone misleads: breaking at the
            // last of three sections leaves i at 3, equal to `end`, although that section is not
            // finished.
            brokeOff = true;
            ++i;
            break;
        }
    }

    // 6. Completed when every section was visited and none continues.
    const PFFormattedSection* last = page.getLastSection();
    // Details in layout mode 1 always count as completed, even after a break, so a label is never
    // continued on the next page.
    m_areaCompleted = (!brokeOff && i >= end && !(last && last->continuesOnNextPage)) || (mode == 1 && detailArea);
    if (mode != 0 && columnArea && (m_areaCompleted || mode == 1) && firstPlaced) {
        page.moveToNextCell();
        // No cell left: the page stays open, so that the next instance
        // finds no room and registers where the next page starts.
        if (page.isFull && !m_stoppedReport) {
            page.isFull = 0;
            page.currentY = page.bottomLimit;
        }
    }

    // 7. Breaks and numbering after a completed instance.
    if (m_areaCompleted) {
        if (areaOptions->newPageAfter)
            m_newPagePending = 1;
        if (areaOptions->resetPageNumberAfter && (m_pageHeaderPlaced || area.kind == PFAreaId::ReportKind))
            state.resetPageNumberAfter = 1;
    }

    if (!firstPlaced) {
        // The next page (or the next column) starts with this instance:
        // its record is not placed here.
        if (brokeOff && (page.isFull || m_currentBreakState))
            return 0;
        // 8. Nothing placed: a placeholder keeps the records covered.
        if (mode == 0) {
            PFFormattedSection probe(first, 1);
            const uint16_t level = page.levelOf(probe);
            // The limit only ever goes down while it is active: with a limit of 3, level 2 lowers
            // it to 2 and level 4 leaves it.
            if (!page.levelLimitActive || level < page.levelLimit) {
                page.levelLimit = level;
                page.levelLimitActive = 1;
            }
        }
        PFPageStartInfo* nextState = candidate.get();
        PFHeldStartInfo made;
        // There is no candidate when the loop visited no section, for example because the page was
        // already full on entry. The placeholder still needs a start state, so one is made for the
        // area's first section.
        if (!nextState) {
            PFRecordPosition position;
            m_dataContext->getRecordPosition(position);
            made.reset(PFPageStartInfo::createNext(state, first, 0, &position, captured.get(), m_hierarchicalIndent));
            if (!made.get())
                return ReportError(PlaceholderFailed, ReportError(Status::MemoryFull));
            nextState = made.get();
        }
        PFFormattedSection* placeholder = nullptr;
        return placeHiddenInstance(area, first, nextState, page, placeholder);
    }

    // 9. The minimum height and the bottom of the page.
    if (minimumHeightApplies) {
        // The height counts over all pages of the instance. With a minimum of 2000, 600 shown
        // earlier and 900 here make 1500: a completed instance moves the page position down by the
        // missing 500, an unfinished one hands 1500 on to the state it continues from.
        int32_t height = resumedAt ? state.resumeAreaHeight : 0;
        for (const PFFormattedSection* placed : instanceSections)
            height += placed->height;
        if (height < minimumHeight) {
            if (!m_areaCompleted) {
                if (PFPageStartInfo* target = registered ? registered : m_currentBreakState)
                    target->resumeAreaHeight = height;
            } else {
                page.advanceY(minimumHeight - height);
            }
        }
    }
    // Moves the instance from its first placed section on, and only when it is whole on this page,
    // neither continued from the last one nor continuing on the next.
    if (printAtBottomArea && !firstPlaced->continuedFromPreviousPage && !repeated && page.getLastSection()
        && !page.getLastSection()->continuesOnNextPage) {
        page.moveSectionsToBottom(firstPlaced);
        if (area.kind == PFAreaId::GroupKind && m_keptGroup == area.group)
            m_keptGroup = -1;
    }

    // 10. Where groups start and end, for drill-down and navigation.
    uint16_t level = 0;
    const bool atEnd = m_dataContext->isEndOfData();
    // Areas with a negative group number are marked with 0. `level` merely receives the outermost
    // group from the calls below; the marks carry the area's own number.
    const uint16_t groupNumber = static_cast<uint16_t>(std::max(area.groupNumber(), 0));
    if ((m_dataContext->closesGroups(level) || atEnd) && (area.header || detailArea))
        if (PFFormattedSection* lastPlaced = page.getLastSection())
            lastPlaced->groupEnds = groupNumber;
    if ((m_dataContext->opensGroups(level) || atEnd) && area.header && !detailArea && !repeated)
        firstPlaced->groupStarts = groupNumber;
    return 0;
}

// Keeps a record that printed nothing covered by the page. Runs of placeholders are merged instead
// of growing: where possible the new one is given up and the last section on the page is stretched
// to the current record. `firstPlaced` is set only when a placeholder was really added.
uint32_t PFPageLoopFormatter::placeHiddenInstance(const PFAreaId& area, RDSection* firstSection,
    PFPageStartInfo* nextState, PFFormattedPage& page, PFFormattedSection*& firstPlaced)
{
    // 1. Counting needs placeholders only where a kept group may move.
    if (m_countMode
        && !(area.kind == PFAreaId::GroupKind && area.header && m_structure.keepsGroupTogether(area.group)))
        return 0;
    if (m_newPagePending)
        return 0;

    // 2. The placeholder.
    auto* placeholder = new (std::nothrow) PFFormattedSection(firstSection, 1);
    if (!placeholder)
        return ReportError(Status::MemoryFull);
    placeholder->height = 0;
    placeholder->setStartState(nextState);
    const PFSectionDataBinding binding = currentBinding();
    placeholder->setDataBinding(&binding);
    // To be called before each return that does not place the placeholder, since nobody else holds
    // it.
    const auto releasePlaceholder = [&placeholder] {
        placeholder->addRef();
        placeholder->release();
        placeholder = nullptr;
    };
    const PFAreaId ownHeader{area.kind, area.group, true};

    // 3. A footer closes its group: the placeholders of the group's
    // records back to its header's placeholder go.
    if (!area.header && area.kind != PFAreaId::PageKind) {
        const uint16_t own = static_cast<uint16_t>(area.groupNumber());
        // Walks back over unprinted sections at this depth or deeper, ending at the first printed
        // or shallower one. For a footer of group number 1 after the placeholders header 1, header
        // 2, details, the walk passes details (65535) and header 2, finds header 1 and removes the
        // two behind it.
        for (int32_t i = page.getSectionCount() - 1; i >= 0; --i) {
            const PFFormattedSection& earlier = *page.getSection(i);
            if (!earlier.notPrinted || placementUnsignedGroupNumber(earlier) < own)
                break;
            if (placementIsPlaceholderOf(&earlier, ownHeader)) {
                if (i + 1 < page.getSectionCount())
                    page.removeSectionsFrom(i + 1);
                break;
            }
        }
    }

    // 4. A run of placeholders stays short.
    const auto update = [&]() {
        // Fetched anew because the callers may just have removed sections. The first record stays
        // and the last one moves: a placeholder made for record 10 and updated for 11 and 12
        // covers 10 to 12. On an empty page nothing happens.
        PFFormattedSection* newLast = page.getLastSection();
        if (!newLast)
            return;
        page.recordNumber = m_dataContext->getRecordNumber();
        PFSectionDataBinding moved = newLast->getDataBinding();
        moved.currentRecord = moved.lastRecord = m_dataContext->getRecordNumber();
        newLast->setDataBinding(&moved);
        newLast->setStartState(nextState);
    };
    // Read only after the footer step, which may have removed sections; pointers taken earlier
    // could refer to removed ones.
    PFFormattedSection* last = page.getLastSection();
    const int32_t count = page.getSectionCount();
    PFFormattedSection* prev = count >= 2 ? page.getSection(count - 2) : nullptr;
    if (last && last->notPrinted) {
        const bool lastDetail = last->isDetailsArea();
        // Hidden details records in a row share one placeholder, so a hundred of them add a single
        // entry to the page.
        if (lastDetail && PFAreaId::of(*firstSection).kind == PFAreaId::DetailKind) {
            releasePlaceholder();
            update();
            return 0;
        }
        // A footer whose hidden header and details are the last two entries folds the group up. If
        // a placeholder stands before them, both go and that one covers the records; otherwise
        // only the header goes and the details placeholder stays to cover them.
        if (!area.header && lastDetail && placementIsPlaceholderOf(prev, ownHeader)) {
            releasePlaceholder();
            PFFormattedSection* beforePrev = count >= 3 ? page.getSection(count - 3) : nullptr;
            if (beforePrev && beforePrev->notPrinted) {
                page.removeSection(last);
                page.removeSection(prev);
            } else {
                page.removeSection(prev);
            }
            update();
            return 0;
        }
        // The header placeholder of a kept group directly before this group's header blocks the
        // folding below, so the inner header stays and its footer is added after it.
        const bool prevKeptHeader = prev && prev->section && prev->isGroupArea() && !prev->isFooter()
            && m_structure.keepsGroupTogether(prev->getGroupNumber());
        if (!area.header && placementIsPlaceholderOf(last, ownHeader) && !prevKeptHeader) {
            releasePlaceholder();
            page.removeSection(last);
            update();
            return 0;
        }
    }

    // 6. Added.
    uint16_t discard = 0;
    if (const uint32_t status = m_formatter->placeSection(page, placeholder, discard))
        return ReportError(PlaceholderFailed, status);
    // A placeholder that the page formatter discarded must not be used any more, so the caller
    // gets none.
    firstPlaced = discard ? nullptr : placeholder;
    return 0;
}
