#pragma once
// A routed report of scripted pages for the router and print job tests:
// a data source double that records what routers do to it, and a page
// loop that makes `pageCount` pages, each with one section holding one
// probe object whose text is "page N" (a drillable probe on the pages
// listed) and then a details section for each of its ten records,
// registering each next page's start record at the next record.
#include "data/totals/DSGroupPath.h"
#include "export/RFRoutedDataSource.h"
#include "formatting/formatter/PFPageFormatter.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "report/sections/RDSection.h"
#include "tests/formatting/pages/FormattedObjectProbe.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace routertest {

// The formatting side of the double: cancel checks and the halt flag.
class ScriptedInstance : public PFInstanceDataSource {
public:
    int32_t getDrillDownLevel() const override { return 0; }
    bool checkCancel(bool reset) override
    {
        if (reset)
            return cancelled;
        ++cancelChecks;
        if (cancelAtCheck != 0 && cancelChecks == cancelAtCheck)
            cancelled = true;
        return cancelled;
    }
    bool isCancelled() const override { return cancelled; }
    bool isHalted() const override { return halted; }
    void setHalted(bool value) override { halted = value; }
    uint16_t getPassNumber() const override { return passes; }
    void startNewPass() override { ++passes; }
    void onReportFinished(int32_t) override {}
    bool areAllStagesDone() const override { return true; }
    bool skipsPageCount() const override { return false; }
    bool isFormatting() const override { return formatting; }
    void setFormatting(bool value) override { formatting = value; }
    bool hasParameters() const override { return false; }

    int32_t cancelAtCheck = 0;
    int32_t cancelChecks = 0;
    bool cancelled = false;
    bool halted = false;
    bool formatting = true;
    uint16_t passes = 0;
};

// A probe that writes its page into the loop's log when it is searched;
// drillable when made so.
class SearchProbe : public pagestest::ObjectProbe {
public:
    SearchProbe(PFFormattedSection* section, RECT bounds, uint32_t page, std::vector<uint32_t>& log, bool drill)
        : ObjectProbe(nullptr, section, bounds), m_page(page), m_log(log), m_drill(drill)
    {
        text = CString::FromUtf8("page " + std::to_string(page));
    }
    bool findText(const CString& request, uint32_t& found, uint16_t forward, int32_t a, int32_t b) override
    {
        if (m_log.empty() || m_log.back() != m_page)
            m_log.push_back(m_page);
        return ObjectProbe::findText(request, found, forward, a, b);
    }
    bool canDrillDown() const override { return m_drill; }
    PFFormattedReportObjectBase* clone() const override { return nullptr; }

private:
    uint32_t m_page;
    std::vector<uint32_t>& m_log;
    bool m_drill;
};

struct LoopCall {
    uint32_t page;
    bool countMode;
    bool operator==(const LoopCall& other) const { return page == other.page && countMode == other.countMode; }
};

class ScriptedLoop : public PFPageLoop {
public:
    uint32_t formatPage(PFPageFormatter& formatter, PFPageStartInfo& state, bool countMode) override
    {
        calls.push_back(LoopCall{state.pageNumber, countMode});
        if (cancelFlag && !countMode && state.pageNumber == cancelOnPage)
            *cancelFlag = true;
        auto* page = new PFFormattedPage(state.pageNumber, pageWidth, 14400, 0, pageWidth);
        page->addRef();
        auto* placed = new PFFormattedSection(&section, 0);
        placed->width = sectionWidth;
        placed->height = 600;
        const RECT bounds{100, 100, 3000, 400};
        auto* probe
            = new SearchProbe(placed, bounds, state.pageNumber, searched, drillable.count(state.pageNumber) != 0);
        uint32_t status = placed->addObject(probe);
        uint16_t discard = 0;
        if (status == 0)
            status = formatter.placeSection(*page, placed, discard);
        // Then one details section for each of the page's records.
        const uint32_t first = (state.pageNumber - 1) * RecordsPerPage;
        for (uint32_t record = first; status == 0 && record < first + RecordsPerPage; ++record) {
            auto* shown = new PFFormattedSection(&details, 0);
            shown->width = sectionWidth;
            shown->height = 100;
            PFSectionDataBinding binding;
            binding.dataSource = this;
            binding.firstRecord = binding.currentRecord = binding.lastRecord = record + 1;
            shown->setDataBinding(&binding);
            status = formatter.placeSection(*page, shown, discard);
        }
        if (status == 0 && state.pageNumber < pageCount) {
            PFRecordPosition position;
            position.currentMark = state.pageNumber * RecordsPerPage;
            PFPageStartInfo* next = PFPageStartInfo::createNext(state, nullptr, 0, &position, nullptr, 0);
            next->addRef();
            status = formatter.registerNextPageStart(next, &state, page, false);
            next->release();
        } else if (status == 0) {
            state.lastPageKnown = 1;
            page->isLastPage = 1;
        }
        if (status == 0)
            status = formatter.finishPage(page, countMode);
        page->release();
        return status;
    }
    // Page N shows records (N - 1) * 10 to N * 10 - 1, counted from 0.
    static constexpr uint32_t RecordsPerPage = 10;
    uint32_t pageCount = 5;
    int32_t pageWidth = 11520;
    int32_t sectionWidth = 11520;
    std::set<uint32_t> drillable;
    // Formatting this page (not counting it) cancels the data source.
    uint32_t cancelOnPage = 0;
    bool* cancelFlag = nullptr;
    std::vector<LoopCall> calls;
    // The pages searched, in order, each once for each run of searches.
    std::vector<uint32_t> searched;
    RDSection section;
    RDSection details{RDSectionCode(RDAreaCode(RDAreaPairCode::DetailKind, 0, 1), 0), nullptr};
};

// The routed side: what the routers ask and set.
class ScriptedSource : public RFRoutedDataSource {
public:
    ScriptedSource() { loop.cancelFlag = &instance.cancelled; }
    void setCancelled(bool value, bool children) override
    {
        instance.cancelled = value;
        lastChildren = children;
        ++cancelCalls;
    }
    bool isCancelled() const override { return instance.cancelled; }
    void setPromptOnCancel(bool value) override { prompt = value; }
    bool getPromptOnCancel() const override { return prompt; }
    bool checkCancel(bool) override { return instance.cancelled; }
    bool findGroup(const DSGroupPath& path, uint32_t& firstRecord, uint16_t& level) override
    {
        for (const Group& group : groups) {
            if (group.depth == path.depth && group.index == path.indices[0]) {
                firstRecord = group.firstRecord;
                level = group.depth;
                return true;
            }
        }
        return false;
    }
    uint32_t getGroupRecordOffset() const override { return groupOffset; }
    uint32_t getRecordsSaved() const override { return loop.pageCount * ScriptedLoop::RecordsPerPage; }
    uint32_t testSearchFormula(uint32_t index, bool& passes) override
    {
        tested.push_back(index);
        passes = passing.count(index) != 0;
        return 0;
    }
    void setHalted(bool value) override { instance.halted = value; }
    bool isHalted() const override { return instance.halted; }
    bool areReadStagesDone() const override { return readDone; }
    bool areAllStagesDone() const override { return allDone; }
    uint32_t getRecordsRead() const override { return 40; }
    uint32_t getRecordsSelected() const override { return 30; }
    void getPageMargins(std::array<int32_t, 4>& margins) const override { margins = {360, 360, 720, 720}; }
    SIZE getPageSize() const override { return SIZE{12240, 15840}; }
    bool needsTotalPageCount() const override { return totalPageCount; }
    uint32_t prepareFormatting() override { return 0; }
    PFInstanceDataSource* getFormattingSource() override { return &instance; }
    PFPageLoop* getPageLoop(PFReportInstanceFormatInfo*, CSPort*) override { return &loop; }
    void* getDocumentContext() override { return &documentContext; }
    uintptr_t getFormatInfoExtra() override { return reinterpret_cast<uintptr_t>(&instance); }

    // The groups findGroup knows: the outermost level's child `index`.
    struct Group {
        uint16_t depth;
        uint32_t index;
        uint32_t firstRecord;
    };
    std::vector<Group> groups;
    uint32_t groupOffset = 0;
    std::set<uint32_t> passing;
    std::vector<uint32_t> tested;
    ScriptedInstance instance;
    ScriptedLoop loop;
    bool prompt = true;
    bool readDone = true;
    bool allDone = true;
    bool totalPageCount = false;
    bool lastChildren = false;
    int32_t cancelCalls = 0;
    int32_t documentContext = 0;
};

} // namespace routertest
