// Formatted subreport objects on a page: an in-place subreport formats its
// sub-page for the record through a scripted run of the subreport, grows
// to its content, continues on the next page from the state its sub-page
// breaks at, is pushed whole (bottom limit + 10, no split) when it keeps
// together or shows no body section, and shows nothing without data when
// blank subreports are suppressed; an on-demand caption is split into
// lines and cut between pages by whole lines.
#include "data/values/DSDataValue.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/state/PFInstanceDataSource.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "formatting/subreport/PFFormattedInPlaceSubReportObject.h"
#include "formatting/subreport/PFFormattedOnDemandSubReportObject.h"
#include "formatting/subreport/PFSubRptPageFormatter.h"
#include "formatting/subreport/PFSubreportDataSource.h"
#include "formatting/values/DefaultValueTexts.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "report/statistics/RDPerformanceCollector.h"
#include "tests/data/parameters/ParameterSetTestSupport.h"
#include "tests/formatting/formatter/OneRecordDataContext.h"
#include "tests/foundation/errors/ErrorChainHelpers.h"
#include "tests/report/FormattingContextDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The height of each scripted row and of the optional page header. The limits in the tests are
// built from it, so the number of rows that fit can be worked out by hand.
constexpr int32_t RowHeight = 240;

// An instance source with fixed answers: nothing is cancelled or halted, all stages are done and
// no parameters are asked for, so the outcome of a run depends on the scripted rows alone.
class RunInstance : public PFInstanceDataSource {
public:
    int32_t getDrillDownLevel() const override { return 0; }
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
};

// The data side of the scripted run. Each call succeeds and reads nothing, because the rows come
// from the page loop and not from records.
class RunData : public PFSubreportDataSource {
public:
    uint32_t checkForDataSourceChanges() override { return 0; }
    bool areReadStagesDone() const override { return true; }
    void setPromptOnCancel(bool) override {}
    void setReadingForSubreport(bool) override {}
    uint32_t readAllRecords(PFFormatterProgressSink*) override { return 0; }
    bool isCancelled() const override { return false; }
    void finishSubreportData() override {}
    void invalidate(bool) override {}
};

// The subreport's records as rows of one body section each, after an
// optional page header; the rows that do not fit the space are left to
// the next page's start record. Each page's number is written to `seen`.
class RowsLoop : public PFPageLoop {
public:
    uint32_t formatPage(PFPageFormatter& formatter, PFPageStartInfo& state, bool countMode) override
    {
        // The number is noted before any work, so a page that fails later still appears in `seen`.
        seen.push_back(state.pageNumber);
        const int32_t space = formatter.getPrintableHeight();
        auto* page = new PFFormattedPage(state.pageNumber, formatter.getPrintableWidth(), space, 0,
            formatter.getPrintableWidth());
        // This reference keeps the page alive through registration and finishing, until the
        // release at the end.
        page->addRef();
        // The status gates each later step: after the first failure no more rows are placed, no
        // next page is registered and the page is not finished, but the release still happens and
        // the failure is returned.
        uint32_t status = 0;
        uint16_t discard = 0;
        if (pageHeader) {
            auto* header = new PFFormattedSection(pageHeader, 0);
            header->height = RowHeight;
            status = formatter.placeSection(*page, header, discard);
        }
        // The resume offset serves here as the index of the first row still to print: 0 on the
        // first page, and on a later page the value the previous one stored when it ran out of
        // space.
        const int32_t first = static_cast<int32_t>(state.resumeOffset);
        int32_t row = first;
        // Placing a section moves the page's current position down, and a row is placed only if it
        // fits whole. With a space of 960 the rows start at 0, 240, 480 and 720; a fifth would end
        // at 1200, so the loop stops with `row` at 4. If a header has used up the space, no row is
        // placed.
        for (; status == 0 && row < rows && page->currentY + RowHeight <= space; ++row) {
            auto* placed = new PFFormattedSection(body, 0);
            placed->width = 2000;
            placed->height = RowHeight;
            status = formatter.placeSection(*page, placed, discard);
        }
        // Rows are left over, so the next page gets a start record that names the body section and
        // the row to go on with. If nothing is left, this page's own record is marked as the last
        // one.
        if (status == 0 && row < rows) {
            PFPageStartInfo* next = PFPageStartInfo::createNext(state, body, row, nullptr, nullptr, 0);
            next->addRef();
            status = formatter.registerNextPageStart(next, &state, page, false);
            next->release();
        } else if (status == 0) {
            state.lastPageKnown = 1;
        }
        if (status == 0)
            status = formatter.finishPage(page, countMode);
        page->release();
        return status;
    }

    // The total over all pages of the subreport, not the number per page.
    int32_t rows = 0;
    RDSection* body = nullptr;
    RDSection* pageHeader = nullptr;
    std::vector<uint32_t> seen;
};

// The run of the subreport a context hands out: the scripted rows through
// a subreport page formatter.
class ScriptedRun : public PFSubreportInstance {
public:
    ScriptedRun(RowsLoop& loop, PFReportInstanceFormatInfo* info, bool canBreak, bool data,
        RDPerformanceCollector* collector)
        : m_formatter(&m_instance, &m_data, nullptr, nullptr, info, nullptr, &loop, canBreak), m_hasData(data)
    {
        // The collector is handed to the formatter so that the tests can read how many subreport
        // instances were counted.
        m_formatter.setPerformanceCollector(collector);
    }
    PFSubRptPageFormatter& getPageFormatter() override { return m_formatter; }
    bool hasData() const override { return m_hasData; }

private:
    // The formatter is built with the addresses of the two sources. They are declared before it so
    // that they are constructed first and destroyed last.
    RunInstance m_instance;
    RunData m_data;
    PFSubRptPageFormatter m_formatter;
    bool m_hasData;
};

// The values the main report's record gives its formulas: a text per
// field, none for a field without one, `failure` for `failing`.
class FormulaValues : public formattingtest::FormattingContextDouble {
public:
    uint32_t fetchFieldValue(RDFieldDefinitionInterface* field, DSFieldDataValue*& value) override
    {
        // The value is cleared before anything else, so a failure and a field without a value both
        // leave null. They differ in the status, which is 0 when there is simply no value.
        value = nullptr;
        if (field == failing)
            return ReportError(failure);
        // The loop does not stop at a match, so the last value given for a field wins. The caller
        // gets a pointer to a value that `given` owns, which holds only until that list is
        // cleared.
        for (const Given& one : given) {
            if (one.field == field)
                value = one.value.get();
        }
        return 0;
    }
    void give(RDFormulaFieldDefinition* field, const std::u16string& text)
    {
        // The text has an allocation of its own so that the pointer given to the value stays good
        // when `given` grows and moves its entries. A string stored directly in the entry could
        // move its characters along with it.
        auto kept = std::make_unique<std::u16string>(text);
        auto value = std::make_unique<DSFieldDataValue>(field, kept->c_str());
        given.push_back(Given{field, std::move(kept), std::move(value)});
    }
    void give(RDFormulaFieldDefinition* field, double number)
    {
        // The number is kept in a separate allocation for the same reason. Clearing `given` leaves
        // it in place, so it outlives the value made from its address.
        numbers.push_back(std::make_unique<double>(number));
        given.push_back(Given{field, nullptr, std::make_unique<DSFieldDataValue>(field, numbers.back().get())});
    }

    struct Given {
        RDFieldDefinitionInterface* field;
        std::unique_ptr<std::u16string> text;
        std::unique_ptr<DSFieldDataValue> value;
    };
    std::vector<Given> given;
    std::vector<std::unique_ptr<double>> numbers;
    RDFieldDefinitionInterface* failing = nullptr;
    uint32_t failure = 0;
};

// The walking context of the main report's record: it runs the subreport
// as scripted, or fails with `failure`.
class RunningContext : public OneRecordDataContext {
public:
    PFFormattingContext& getFormattingContext() override { return values; }
    bool checkCancel() override { return false; }
    uint32_t makeSubreportInstance(RDSubreportObject&, CSPort*, bool canBreak,
        std::shared_ptr<PFSubreportInstance>& made) override
    {
        // The attempt is counted before the failure is reported, so `runs` tells whether the
        // subreport was asked for at all, not whether it succeeded.
        ++runs;
        if (failure)
            return ReportError(failure);
        // Each call makes a new run, but all share the same loop and format info. That is how a
        // continued object finds the page starts recorded by the run for the page before.
        made = std::make_shared<ScriptedRun>(*loop, info, canBreak, hasData, collector);
        return 0;
    }

    RowsLoop* loop = nullptr;
    PFReportInstanceFormatInfo* info = nullptr;
    RDPerformanceCollector* collector = nullptr;
    bool hasData = true;
    uint32_t failure = 0;
    int32_t runs = 0;
    FormulaValues values;
};

// A main report whose details section holds an in-place subreport object
// 4000 wide and 1000 high at (200, 100).
class SubreportObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Errors left in the current chain by an earlier test would otherwise show up in the exact
        // code lists compared below.
        ClearCurrentError();
        // The maker has to be installed before createFormatInfo() is called further down, or the
        // result would not be the report instance info the context needs.
        m_previousMaker = InstallReportInstanceFormatInfos();
        RDReportDefinition* definition = m_report.main->getReportDefinition();
        ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
        m_details = definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_details, nullptr);
        RDReportDefinition* subDefinition = m_report.subs[0]->getReportDefinition();
        ASSERT_EQ(subDefinition->createDefaultAreaPairs(), Status::Ok);
        m_loop.body = subDefinition->getSection(4, 0, 0, true);
        m_pageHeader = subDefinition->getSection(1, 0, 0, true);
        ASSERT_NE(m_loop.body, nullptr);
        ASSERT_NE(m_pageHeader, nullptr);
        // The object is bound to the first subreport document by its number. Its bounds make it
        // 4000 wide and 1000 high, which is the design box the cases compare against.
        m_subreport = new RDSubreportObject(m_details, m_report.subs[0]->getNumber(), nullptr, 0);
        m_subreport->setBounds(RECT{200, 100, 4200, 1100});
        m_details->addObject(m_subreport);
        PFFormatInfo* made = nullptr;
        // The pointer is turned into its base class before it becomes an integer, because the
        // integer carries no type and the reader can only turn it back into the type it expects.
        ASSERT_EQ(m_report.subs[0]->createFormatInfo(2, nullptr,
                      reinterpret_cast<uintptr_t>(static_cast<PFInstanceDataSource*>(&m_runInstance)), made), 0u);
        m_context.info = dynamic_cast<PFReportInstanceFormatInfo*>(made);
        ASSERT_NE(m_context.info, nullptr);
        m_context.loop = &m_loop;
        m_context.collector = m_report.main->getPerformanceCollector();
        // The fixture holds its own reference to the section and releases it in TearDown(), so the
        // section survives being placed on a page that a test releases.
        m_section = new PFFormattedSection(m_details, 0);
        m_section->addRef();
        m_section->setFormattingDataContext(&m_context);
    }
    void TearDown() override
    {
        // The subreport lets go of its caption formulas before the fixture gives up its uses of
        // them, so it does not keep pointing at a formula no longer in use.
        m_subreport->setOnDemandCaptionFormula(nullptr);
        m_subreport->setPreviewCaptionFormula(nullptr);
        for (RDFormulaFieldDefinition* made : m_formulas)
            made->releaseUse();
        m_section->release();
        PFFormatInfo::setMaker(m_previousMaker);
    }

    // A new object of the section with an object format of its own.
    std::unique_ptr<PFFormattedInPlaceSubReportObject> object(bool canGrow, bool keepTogether)
    {
        // Each formatted object gets a format instance of its own. A test can therefore change
        // visibility or growth for one object without touching the others or the design object.
        auto made = std::make_unique<PFFormattedInPlaceSubReportObject>(m_subreport, m_section);
        auto* format = new RDReportObjectFormatInstance;
        format->setCanGrowFlag(canGrow ? 1 : 0);
        format->setKeepObjectTogether(keepTogether ? 1 : 0);
        made->setObjectFormat(format);
        return made;
    }

    // A formula of the main report giving a value of `valueType`.
    RDFormulaFieldDefinition* formula(const char16_t* name, int32_t valueType = 11)
    {
        // The default value type 11 goes with the text values the tests give; the number test
        // passes 6. The use added here is the one TearDown() releases.
        auto* made = new RDFormulaFieldDefinition(paramtest::fieldsOf(m_report.main), CString(name),
            RDFieldDefinitionInterface::ReportFormula);
        made->setValueType(valueType);
        EXPECT_TRUE(paramtest::fieldsOf(m_report.main)->addField(made));
        made->addUse();
        m_formulas.push_back(made);
        return made;
    }

    uint32_t format(PFFormattedSubReportObject& formatted, int32_t bottomLimit, PFPageStartInfo* thisPage,
        PFPageStartInfo* nextPage, uint16_t topOfPage)
    {
        // The tests do not look at this output. `thisPage` is null for an object that starts here;
        // a continued one gets the record that holds its state from the page before.
        uint16_t discard = 0;
        return formatted.format(discard, 9000, bottomLimit, thisPage, nextPage, nullptr, nullptr, 0, nullptr,
            topOfPage, 0);
    }

    TestModule m_module;
    paramtest::Report m_report{1};
    RDSection* m_details = nullptr;
    RDSection* m_pageHeader = nullptr;
    RDSubreportObject* m_subreport = nullptr;
    RowsLoop m_loop;
    RunInstance m_runInstance;
    RunningContext m_context;
    PFFormattedSection* m_section = nullptr;
    PFFormatInfo::Maker m_previousMaker = nullptr;
    std::vector<RDFormulaFieldDefinition*> m_formulas;
};

TEST_F(SubreportObjectTest, TheSubPageHoldsTheSubreportsRowsAndTheObjectGrowsToThem)
{
    // Six rows of 240 make 1440, more than the design height of 1000, and the limit of 8000 leaves
    // room for all of them, so only growth can show them.
    m_loop.rows = 6;
    auto formatted = object(true, false);
    PFPageStartInfo next;
    ASSERT_EQ(format(*formatted, 8000, nullptr, &next, 0), 0u);
    ASSERT_NE(formatted->getSubPage(), nullptr);
    // Without a start state the subreport starts at its page 1.
    EXPECT_EQ(m_loop.seen, (std::vector<uint32_t>{1}));
    EXPECT_EQ(formatted->getSubPage()->getSectionCount(), 6);
    EXPECT_EQ(formatted->getSubPage()->isSubreportPage, 1u);
    EXPECT_EQ(formatted->x, 200);
    EXPECT_EQ(formatted->y, 100);
    // The rows reach below the design height of 1000.
    EXPECT_EQ(formatted->height, 6 * RowHeight);
    // The width follows the rows, which are 2000 wide, and not the design box of 4000.
    EXPECT_EQ(formatted->width, 2000);
    EXPECT_EQ(formatted->continuesOnNextPage, 0u);
    EXPECT_EQ(formatted->noSplit, 0u);
    // Nothing is carried over, so the next page's start record must hold no state for this object.
    EXPECT_EQ(next.findObjectState(m_subreport), nullptr);
    EXPECT_TRUE(formatted->isVisible());
}

// Rows 12 in a space of 4 rows below the object's top: the subreport
// continues, or is pushed whole to the next page.
TEST_F(SubreportObjectTest, ASubreportThatDoesNotEndHereContinuesOrIsPushedWhole)
{
    // `headerOnly` gives the sub-page a header and no room for a row. `pushed` expects the object
    // to be moved whole, `continues` expects it to go on to the next page in either way.
    struct Case {
        const char* what;
        bool canGrow;
        bool keepTogether;
        uint16_t topOfPage;
        bool headerOnly;
        bool pushed;
        bool continues;
    };
    const Case cases[] = {
        {"grows, may split", true, false, 0, false, false, true},
        {"keeps together below the top", true, true, 0, false, true, true},
        {"keeps together at the top of the page", true, true, 1, false, false, true},
        {"no body section printed", true, false, 1, true, true, true},
        {"cannot grow: cut to its box", false, false, 0, false, false, false},
    };
    // The object starts at 100, so this limit of 1060 leaves 960, exactly four rows out of twelve.
    const int32_t limit = 100 + 4 * RowHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_loop.rows = 12;
        m_loop.seen.clear();
        // A header as tall as the space leaves no room for a row.
        m_loop.pageHeader = c.headerOnly ? m_pageHeader : nullptr;
        RDPerformanceCollector* collector = m_context.collector;
        ASSERT_NE(collector, nullptr);
        auto formatted = object(c.canGrow, c.keepTogether);
        PFPageStartInfo next;
        // With only a header the limit is 340. The header takes the 240 that are left, and no body
        // section fits below it.
        const int32_t limitHere = c.headerOnly ? 100 + RowHeight : limit;
        ASSERT_EQ(format(*formatted, limitHere, nullptr, &next, c.topOfPage), 0u);
        // The count is read before the reset at the end of the loop, so each case sees only its
        // own formatting.
        const uint32_t counted = collector->getCount(RDPerformanceCollector::FormatSubreportInstance);
        EXPECT_EQ(formatted->continuesOnNextPage != 0, c.continues);
        EXPECT_EQ(formatted->noSplit != 0, c.pushed);
        const PFFormattedReportObjectState* state = next.findObjectState(m_subreport);
        if (c.pushed) {
            // The height is set beyond the limit on purpose: with the limit at 1060 it becomes
            // 1070. Such an object cannot fit on this page, and with `noSplit` set it is not cut
            // either.
            EXPECT_EQ(formatted->height, limitHere + PFFormattedSubReportObject::PushBelowLimit);
            // It starts again on the next page, and is not counted twice.
            EXPECT_EQ(state, nullptr);
            EXPECT_EQ(counted, 0u);
        } else if (c.continues) {
            ASSERT_NE(state, nullptr);
            ASSERT_NE(state->getSubreportStartInfo(), nullptr);
            // Rows 0 to 3 were printed, so the next page resumes at row 4, and 960 is recorded as
            // the height already shown.
            EXPECT_EQ(state->getSubreportStartInfo()->resumeOffset, 4);
            EXPECT_EQ(state->heightShown, 4 * RowHeight);
            EXPECT_EQ(counted, 1u);
        } else {
            // Cut to its design box, which the section cuts further.
            EXPECT_EQ(state, nullptr);
            // Only four rows fit into the space, yet the object keeps its full design height of
            // 1000 and leaves no state, so the remaining rows are not carried to a later page.
            EXPECT_EQ(formatted->height, 1000);
        }
        collector->reset(RDPerformanceCollector::FormatSubreportInstance);
    }
}

TEST_F(SubreportObjectTest, TheNextPageGoesOnFromTheStateTheSubPageBrokeAt)
{
    m_loop.rows = 6;
    auto first = object(true, false);
    PFPageStartInfo second;
    ASSERT_EQ(format(*first, 100 + 4 * RowHeight, nullptr, &second, 0), 0u);
    ASSERT_NE(second.findObjectState(m_subreport), nullptr);

    auto continued = object(true, false);
    // The test sets by hand what a continued object needs: the mark that it goes on and the height
    // shown so far, taken from the state the first part left behind.
    continued->continuedFromPreviousPage = 1;
    continued->heightShownBefore = second.findObjectState(m_subreport)->heightShown;
    PFPageStartInfo third;
    // `second` is passed as this page's record. Its state leads the run to sub-page 2 with resume
    // offset 4, so the loop prints rows 4 and 5 only.
    ASSERT_EQ(format(*continued, 8000, &second, &third, 0), 0u);
    EXPECT_EQ(m_loop.seen, (std::vector<uint32_t>{1, 2}));
    ASSERT_NE(continued->getSubPage(), nullptr);
    EXPECT_EQ(continued->getSubPage()->getSectionCount(), 2);
    EXPECT_EQ(continued->getSubPage()->getSection(0)->section, m_loop.body);
    // A continuation stands at the section's top and shows its rows only.
    EXPECT_EQ(continued->y, continued->topInset());
    EXPECT_EQ(continued->height, 2 * RowHeight);
    EXPECT_EQ(continued->continuesOnNextPage, 0u);
    EXPECT_EQ(third.findObjectState(m_subreport), nullptr);
}

TEST_F(SubreportObjectTest, ACutAtThePageEndKeepsTheSectionsAboveAndResumesAtTheFirstBelow)
{
    m_loop.rows = 6;
    auto formatted = object(true, false);
    PFPageStartInfo next;
    // The object is first formatted with ample room, so all six rows are on its sub-page. The cut
    // below then works on that finished page.
    ASSERT_EQ(format(*formatted, 8000, nullptr, &next, 0), 0u);
    ASSERT_EQ(formatted->getSubPage()->getSectionCount(), 6);
    uint16_t fits = 0;
    // The fourth row's bottom lies below the limit.
    ASSERT_EQ(formatted->fitIntoSpaceLeft(fits, POINT{9000, 100 + 3 * RowHeight + 100}, nullptr, &next, 0, nullptr),
        0u);
    // The limit is 920. With the object's top at 100 the third row ends at 820 and the fourth at
    // 1060, so three rows stay and the height shrinks to 720.
    EXPECT_EQ(fits, 1u);
    EXPECT_EQ(formatted->getSubPage()->getSectionCount(), 3);
    EXPECT_EQ(formatted->height, 3 * RowHeight);
    EXPECT_EQ(formatted->continuesOnNextPage, 1u);
    const PFFormattedReportObjectState* state = next.findObjectState(m_subreport);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->heightShown, 3 * RowHeight);
    ASSERT_NE(state->getSubreportStartInfo(), nullptr);
    // The part cut off starts again at the body section. The start record keeps the number of the
    // sub-page that was cut and does not count a new one.
    EXPECT_EQ(state->getSubreportStartInfo()->resumeSection, m_loop.body);
    EXPECT_EQ(state->getSubreportStartInfo()->pageNumber, 1u);

    // Above the limit nothing is cut.
    auto whole = object(true, false);
    PFPageStartInfo none;
    ASSERT_EQ(format(*whole, 8000, nullptr, &none, 0), 0u);
    // `fits` still holds 1 from the first cut, so the 0 checked next must come from this call.
    // Here 0 means that nothing was cut, because the object already ends above the limit.
    ASSERT_EQ(whole->fitIntoSpaceLeft(fits, POINT{9000, 8000}, nullptr, &none, 0, nullptr), 0u);
    EXPECT_EQ(fits, 0u);
    EXPECT_EQ(whole->getSubPage()->getSectionCount(), 6);
    EXPECT_EQ(none.findObjectState(m_subreport), nullptr);
}

TEST_F(SubreportObjectTest, BlankSuppressionHidesASubreportWithoutDataOrRows)
{
    struct Case {
        const char* what;
        bool suppress;
        bool data;
        int32_t rows;
        bool visible;
    };
    // With suppression on, a subreport is blank both when it has no data and when it has data but
    // prints no row. With suppression off, even a subreport without data stays visible.
    const Case cases[] = {
        {"no data, suppressed", true, false, 0, false},
        {"data but no row printed, suppressed", true, true, 0, false},
        {"data and rows, suppressed", true, true, 3, true},
        {"no data, not suppressed", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_subreport->setSuppressBlankSubreport(c.suppress);
        m_context.hasData = c.data;
        m_loop.rows = c.rows;
        auto formatted = object(true, false);
        PFPageStartInfo next;
        ASSERT_EQ(format(*formatted, 8000, nullptr, &next, 0), 0u);
        EXPECT_EQ(formatted->hasContent != 0, c.visible);
        EXPECT_EQ(formatted->isVisible(), c.visible);
    }
}

TEST_F(SubreportObjectTest, AFailingRunIsReportedAsFormattingTheSubreport)
{
    // The failure comes from the context when it is asked for a run, before any page of the
    // subreport is formatted.
    m_context.failure = 14597;
    auto formatted = object(true, false);
    PFPageStartInfo next;
    const uint32_t status = format(*formatted, 8000, nullptr, &next, 0);
    EXPECT_EQ(status, PFFormattedSubReportObject::SubreportNotFormatted);
    // The chain lists the outer error first and its cause after it, so the reason for the failed
    // run is kept. The returned status is the outer code.
    EXPECT_EQ(codesOf(GetCurrentError()),
        (std::vector<uint32_t>{PFFormattedSubReportObject::SubreportNotFormatted, 14597}));
    EXPECT_EQ(formatted->getSubPage(), nullptr);

    // Without its document the subreport cannot be formatted at all.
    RDSubreportObject orphan(m_details, 77, nullptr, 0);
    PFFormattedInPlaceSubReportObject lost(&orphan, m_section);
    lost.setObjectFormat(new RDReportObjectFormatInstance);
    EXPECT_EQ(format(lost, 8000, nullptr, &next, 0), Status::NotSupported);
    EXPECT_EQ(m_context.runs, 1);
}

// The page's shown in-place subreports are the instances its encapsulated
// page writes after it; record 66 names its instance among them.
TEST_F(SubreportObjectTest, AnInPlaceSubreportIsAnInstanceOfItsPageAndItsRecordNamesIt)
{
    m_loop.rows = 2;
    auto shown = object(true, false);
    PFPageStartInfo next;
    ASSERT_EQ(format(*shown, 8000, nullptr, &next, 0), 0u);
    shown->drillDownTabText = CString(u"Tab");
    auto hidden = object(true, false);
    // Only this object's own format is hidden. Both objects come from the same design object, so
    // hiding that would not tell them apart.
    hidden->getObjectFormat()->setVisible(0);
    ASSERT_EQ(format(*hidden, 8000, nullptr, &next, 0), 0u);
    // addObject() takes the objects over as raw pointers, so the unique pointers release them
    // first. The copies kept here are only for the checks below.
    PFFormattedReportObjectBase* first = shown.release();
    PFFormattedReportObjectBase* second = hidden.release();
    ASSERT_EQ(m_section->addObject(first), 0u);
    ASSERT_EQ(m_section->addObject(second), 0u);
    auto* page = new PFFormattedPage(1, 12000, 15000, 0, 12000);
    page->addRef();
    uint16_t discard = 0;
    ASSERT_EQ(page->placeSection(m_section, discard, nullptr), 0u);

    // The page's registration lists the subreports as its instances.
    PFEncapsulatedPageLists lists;
    // Registration walks the page and collects the instances it will write. The indexes in the
    // lists are what the object's record refers to later, so this has to happen before writing.
    page->registerSharedInstances(lists, PFSectionWriteSettings{}, m_report.main->getReportDefinition());
    lists.reduce();
    // A hidden subreport is not written, and no instance of the page.
    ASSERT_EQ(lists.getSubreportInstanceCount(), 1);
    EXPECT_EQ(lists.subreportInstanceAt(0).instance, first);
    EXPECT_EQ(lists.subreportInstanceAt(0).page, static_cast<PFFormattedInPlaceSubReportObject*>(first)->getSubPage());
    EXPECT_NE(lists.subreportInstanceAt(0).page, nullptr);
    EXPECT_EQ(lists.subreportInstanceAt(0).definition, m_report.subs[0]->getReportDefinition());
    EXPECT_EQ(lists.subreportInstanceIndex(first), 0u);

    PFObjectRecordSettings settings;
    settings.indexes = &lists;
    // Writing the object reads its instance index through these settings, which are set outside
    // the call. They point at local variables, so they are taken back as soon as the archive is
    // flushed.
    SetObjectRecordSettings(&settings);
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    ASSERT_EQ(first->writeToArchive(archive, 0, 0), 0u);
    // The bytes are read only after the flush, since the archive may still hold part of the record
    // until then.
    ASSERT_EQ(archive.flush(), 0u);
    SetObjectRecordSettings(nullptr);
    EXPECT_EQ(lists.takeFailure(), 0u);
    const std::vector<uint8_t> bytes(file->data(), file->data() + file->getLength());
    ASSERT_GT(bytes.size(), 2u);
    // The test takes the second byte as the record's number, so the size is asserted first.
    EXPECT_EQ(bytes[1], PFFormattedInPlaceSubReportObject::InPlaceRecord);
    const std::vector<uint8_t> tab = {'T', 'a', 'b', 0};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), tab.begin(), tab.end()), bytes.end());
    page->release();
}

TEST(OnDemandCaptionTest, TheCaptionSplitsAtCarriageReturnsAndLineFeeds)
{
    struct Case {
        const char16_t* caption;
        std::vector<std::u16string> lines;
    };
    // A carriage return followed by a line feed is one break, but the reverse order is two breaks
    // with an empty line between. A break at the end adds an empty last line, and an empty caption
    // still gives one line, so none of these lists is empty.
    const Case cases[] = {
        {u"A\rB", {u"A", u"B"}},
        {u"A\nB", {u"A", u"B"}},
        {u"A\r\nB", {u"A", u"B"}},
        {u"A\n\rB", {u"A", u"", u"B"}},
        {u"Orders", {u"Orders"}},
        {u"", {u""}},
        {u"A\r", {u"A", u""}},
    };
    for (const Case& c : cases) {
        const std::vector<CString> lines = PFFormattedOnDemandSubReportObject::SplitCaption(CString(c.caption));
        std::vector<std::u16string> texts;
        for (const CString& line : lines)
            texts.emplace_back(line.GetString());
        EXPECT_EQ(texts, c.lines) << CString(c.caption).ToUtf8();
    }
}

// An on-demand subreport named "A\rB\rC" (three lines of the default
// height) at y 0 of its section.
class OnDemandSubreportTest : public SubreportObjectTest {
protected:
    std::unique_ptr<PFFormattedOnDemandSubReportObject> caption(uint16_t visible = 1)
    {
        // The name has three lines and the bounds are exactly three default lines high, so a cut
        // can be reckoned in whole lines.
        m_report.subs[0]->setSubreportName(CString(u"A\rB\rC"));
        m_subreport->setOnDemand(true);
        m_subreport->setBounds(RECT{200, 0, 4200, 3 * Line});
        auto made = std::make_unique<PFFormattedOnDemandSubReportObject>(m_subreport, m_section);
        auto* format = new RDReportObjectFormatInstance;
        format->setVisible(visible);
        made->setObjectFormat(format);
        uint16_t discard = 0;
        // The object is returned already formatted, on a page of ample height and without start
        // records. Tests that cut or continue it begin from this complete state.
        EXPECT_EQ(made->format(discard, 9000, 10000, nullptr, nullptr, nullptr, &m_port, 0, nullptr, 0, 0), 0u);
        return made;
    }

    static constexpr int32_t Line = PFFormattedOnDemandSubReportObject::DefaultLineHeight;
    CSPort m_port{nullptr};
};

TEST_F(OnDemandSubreportTest, TheCaptionIsCutBetweenPagesByWholeLines)
{
    // `fits` is what the call reports, and `endPosition` is the index of the line after the last
    // one shown here. A `nextPosition` of -1 marks a case that must leave no state.
    struct Case {
        const char* what;
        int32_t limit;
        uint16_t mustSplit;
        uint16_t fits;
        int32_t endPosition;
        int32_t height;
        int32_t nextPosition;
    };
    const Case cases[] = {
        {"two whole lines", 2 * Line + Line / 2, 0, 1, 2, 2 * Line, 2},
        {"one line", Line, 0, 1, 1, Line, 1},
        {"no whole line", Line / 2, 0, 0, 3, 3 * Line, -1},
        {"no whole line at the top, forced", Line / 2, 1, 1, 1, Line, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto formatted = caption();
        ASSERT_EQ(formatted->getCaptionLines().size(), 3u);
        EXPECT_EQ(formatted->caption, CString(u"A\rB\rC"));
        PFPageStartInfo next;
        uint16_t fits = 0;
        ASSERT_EQ(formatted->fitIntoSpaceLeft(fits, POINT{9000, c.limit}, nullptr, &next, c.mustSplit, &m_port), 0u);
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(formatted->endPosition, c.endPosition);
        EXPECT_EQ(formatted->height, c.height);
        // The cast of a null state gives null again, so the same pointer serves the cases with and
        // without a carried state.
        const auto* state
            = dynamic_cast<const PFFormattedOnDemandSubReportObjectState*>(next.findObjectState(m_subreport));
        if (c.nextPosition < 0) {
            EXPECT_EQ(state, nullptr);
            continue;
        }
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->captionPosition, c.nextPosition);
        // `restart` is 1 while lines of text are still to be shown. The next test shows the other
        // value, for a box that goes on after its text has ended.
        EXPECT_EQ(state->restart, 1u);
        EXPECT_EQ(state->heightShown, c.height);
        EXPECT_EQ(formatted->continuesOnNextPage, 1u);
    }
}

TEST_F(OnDemandSubreportTest, TheNextPageShowsTheRestOfTheCaptionAndABoxThatGoesOnOnlyByHeight)
{
    auto first = caption();
    PFPageStartInfo second;
    uint16_t fits = 0;
    ASSERT_EQ(first->fitIntoSpaceLeft(fits, POINT{9000, Line}, nullptr, &second, 0, &m_port), 0u);

    auto rest = caption();
    rest->continuedFromPreviousPage = 1;
    uint16_t discard = 0;
    ASSERT_EQ(rest->format(discard, 9000, 10000, &second, nullptr, nullptr, &m_port, 0, nullptr, 0, 0), 0u);
    EXPECT_EQ(rest->startPosition, 1);
    EXPECT_EQ(rest->endPosition, 3);

    // The text ends inside a box that reaches further: only the box goes on.
    PFPageStartInfo third;
    // The top is put at 0 so that the limit equals the height left for the object. The limit of
    // two lines and 100 holds both remaining lines and cuts only the box.
    rest->y = 0;
    ASSERT_EQ(rest->fitIntoSpaceLeft(fits, POINT{9000, 2 * Line + 100}, &second, &third, 0, &m_port), 0u);
    EXPECT_EQ(fits, 1u);
    const auto* state
        = dynamic_cast<const PFFormattedOnDemandSubReportObjectState*>(third.findObjectState(m_subreport));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->captionPosition, 0);
    EXPECT_EQ(state->restart, 0u);
    // The height shown adds up over the pages: two lines and 100 on this one, and one line on the
    // page before.
    EXPECT_EQ(state->heightShown, 2 * Line + 100 + Line);
}

TEST_F(OnDemandSubreportTest, TheCaptionsPositionRecordComesBeforeItsObjectRecord)
{
    auto formatted = caption();
    formatted->drillDownTabText = CString(u"Tab");
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    ASSERT_EQ(formatted->writeToArchive(archive, 0, 0), 0u);
    ASSERT_EQ(archive.flush(), 0u);
    const std::vector<uint8_t> bytes(file->data(), file->data() + file->getLength());
    ASSERT_GT(bytes.size(), 2u);
    // The position record must be the first one written, so its number is looked for in the second
    // byte of the whole output.
    EXPECT_EQ(bytes[1], PFFormattedOnDemandSubReportObject::CaptionPositionRecord);
    // Record 80 holds the caption, then the drill-down tab text.
    const std::vector<uint8_t> text = {'A', '\r', 'B', '\r', 'C', 0};
    const std::vector<uint8_t> tab = {'T', 'a', 'b', 0};
    const auto captionAt = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    const auto tabAt = std::search(bytes.begin(), bytes.end(), tab.begin(), tab.end());
    ASSERT_NE(captionAt, bytes.end());
    ASSERT_NE(tabAt, bytes.end());
    EXPECT_LT(captionAt, tabAt);
    // The search starts after the first record's number and ends where the caption begins.
    // std::find returns the end of its range when it finds nothing, so a different result shows
    // that the byte occurs between the two.
    const auto objectRecord = std::find(bytes.begin() + 2, captionAt, PFFormattedOnDemandSubReportObject::OnDemandRecord);
    EXPECT_NE(objectRecord, captionAt);
}

TEST_F(OnDemandSubreportTest, AHiddenCaptionIsCutAsABoxAndACaptionNeedsAPortToMeasure)
{
    // The hidden object is cut at the limit like an empty box and records the height shown, so the
    // space it takes is carried over although no text is drawn.
    auto hidden = caption(0);
    PFPageStartInfo next;
    uint16_t fits = 0;
    ASSERT_EQ(hidden->fitIntoSpaceLeft(fits, POINT{9000, Line}, nullptr, &next, 0, &m_port), 0u);
    EXPECT_EQ(fits, 1u);
    EXPECT_EQ(hidden->height, Line);
    ASSERT_NE(next.findObjectState(m_subreport), nullptr);
    EXPECT_EQ(next.findObjectState(m_subreport)->heightShown, Line);

    auto unmeasured = std::make_unique<PFFormattedOnDemandSubReportObject>(m_subreport, m_section);
    unmeasured->setObjectFormat(new RDReportObjectFormatInstance);
    uint16_t discard = 0;
    // The seventh argument is the port, null here where caption() passes `m_port`. The caption
    // cannot be split by height without measuring, so the call is refused with a status.
    EXPECT_EQ(unmeasured->format(discard, 9000, 10000, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, 0),
        Status::NotSupported);
}

// The bytes an object writes into an encapsulated page.
std::vector<uint8_t> recordsOf(PFFormattedReportObjectBase& formatted)
{
    // The file is filled through the archive and read only after the flush. The bytes are copied
    // out, so the result does not depend on the file.
    auto* file = new CSMemFile(1 << 12);
    PFEncapsulatedPageArchive archive(file);
    EXPECT_EQ(formatted.writeToArchive(archive, 0, 0), 0u);
    EXPECT_EQ(archive.flush(), 0u);
    return std::vector<uint8_t>(file->data(), file->data() + file->getLength());
}

// Whether `bytes` hold `text` as a record's string (ended by a zero).
bool holdsText(const std::vector<uint8_t>& bytes, const CString& text)
{
    const std::string utf8 = text.ToUtf8();
    std::vector<uint8_t> wanted(utf8.begin(), utf8.end());
    // The ending zero is part of the search, so a longer text that merely begins with `text` does
    // not match. One that ends with it would.
    wanted.push_back(0);
    return std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()) != bytes.end();
}

TEST_F(OnDemandSubreportTest, ACaptionFormulaGivesTheRecordsTextSplitIntoLines)
{
    RDFormulaFieldDefinition* captionFormula = formula(u"Caption");
    struct Case {
        const char* what;
        bool withFormula;
        bool inDataContext;
        const char16_t* value;
        std::u16string caption;
        std::vector<std::u16string> lines;
    };
    // A formula without a value gives an empty caption and does not fall back to the name. The
    // name is used only if there is no formula, or no data context to evaluate it in.
    const Case cases[] = {
        {"one line", true, true, u"Orders of Alfreds Futterkiste", u"Orders of Alfreds Futterkiste",
            {u"Orders of Alfreds Futterkiste"}},
        {"a carriage return", true, true, u"Orders of\rBerglunds snabbk\u00f6p", u"Orders of\rBerglunds snabbk\u00f6p",
            {u"Orders of", u"Berglunds snabbk\u00f6p"}},
        {"carriage return and line feed", true, true, u"Orders of\r\nBlondel", u"Orders of\r\nBlondel",
            {u"Orders of", u"Blondel"}},
        {"line feeds", true, true, u"1\n2\n3\n4", u"1\n2\n3\n4", {u"1", u"2", u"3", u"4"}},
        {"a record without a value", true, true, nullptr, u"", {u""}},
        {"no formula: the name", false, true, u"Orders of Alfreds", u"A\rB\rC", {u"A", u"B", u"C"}},
        {"no record to evaluate for: the name", true, false, u"Orders of Alfreds", u"A\rB\rC",
            {u"A", u"B", u"C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_context.values.given.clear();
        // Without a value nothing is given, and the lookup then returns null with status 0, which
        // is how a record without a value looks to the object.
        if (c.value)
            m_context.values.give(captionFormula, c.value);
        // The formula and the context are set before caption() is called, because the text is
        // evaluated while the object is formatted.
        m_subreport->setOnDemandCaptionFormula(c.withFormula ? captionFormula : nullptr);
        m_section->setFormattingDataContext(c.inDataContext ? &m_context : nullptr);
        auto formatted = caption();
        EXPECT_EQ(std::u16string(formatted->caption.GetString()), c.caption);
        std::vector<std::u16string> lines;
        for (const CString& line : formatted->getCaptionLines())
            lines.emplace_back(line.GetString());
        EXPECT_EQ(lines, c.lines);
        // The whole caption fits, so the end position equals the number of lines, including the
        // single empty line of an empty caption.
        EXPECT_EQ(formatted->endPosition, static_cast<int32_t>(c.lines.size()));
        // Record 80 carries the caption the page shows.
        if (!c.caption.empty()) {
            // An empty caption is not searched for: it would be a lone zero byte, which could
            // match almost anywhere in the output.
            EXPECT_TRUE(holdsText(recordsOf(*formatted), CString(c.caption)));
        }
    }
    m_section->setFormattingDataContext(&m_context);
}

TEST_F(OnDemandSubreportTest, EachRecordKeepsItsOwnCaptionAndANumberShowsItsDefaultText)
{
    RDFormulaFieldDefinition* captionFormula = formula(u"Caption");
    m_subreport->setOnDemandCaptionFormula(captionFormula);
    m_context.values.give(captionFormula, u"Orders of Alfreds");
    auto first = caption();
    // Clearing the list destroys the first value. The first object must therefore hold its own
    // text, or its caption would not survive into the comparison below.
    m_context.values.given.clear();
    m_context.values.give(captionFormula, u"Orders of Bólido");
    auto second = caption();
    EXPECT_EQ(first->caption, CString(u"Orders of Alfreds"));
    EXPECT_EQ(second->caption, CString(u"Orders of Bólido"));

    // A number formula: 42.5 held in hundredths, as the record holds it.
    RDFormulaFieldDefinition* count = formula(u"Count", 6);
    m_subreport->setOnDemandCaptionFormula(count);
    // 4250 hundredths stand for 42.5, and the caption has to show the number in that scale.
    m_context.values.give(count, 4250.0);
    auto number = caption();
    CString expected;
    const double hundredths = 4250.0;
    // The expected text comes from the default formatting of the same value, so the test does not
    // depend on how separators and decimals are written. The search for 42 then guards against
    // both sides being wrong in the same way.
    ASSERT_TRUE(FormatValueText(6, &hundredths, expected, 0));
    EXPECT_EQ(number->caption, expected);
    EXPECT_NE(expected.Find(u"42"), -1) << expected.ToUtf8();
}

// The drill-down tab text of both kinds is the preview caption formula's
// value for the record; a hidden object evaluates nothing.
TEST_F(OnDemandSubreportTest, TheDrillDownTabTextIsThePreviewCaptionFormulasValue)
{
    RDFormulaFieldDefinition* tabFormula = formula(u"Tab");
    struct Case {
        const char* what;
        bool onDemand;
        bool withFormula;
        const char16_t* value;
        uint16_t visible;
        std::u16string tab;
    };
    // The tab text comes from the formula alone: without a formula or a value it stays empty and
    // no name is put in its place. In the hidden case a value is available, so the empty text
    // shows that it was not used.
    const Case cases[] = {
        {"in place", false, true, u"Orders of Alfreds", 1, u"Orders of Alfreds"},
        {"on demand", true, true, u"Orders of Blondel", 1, u"Orders of Blondel"},
        {"in place, no value", false, true, nullptr, 1, u""},
        {"on demand, no formula", true, false, u"Orders of Blondel", 1, u""},
        {"in place, no formula", false, false, u"Orders of Alfreds", 1, u""},
        {"hidden", false, true, u"Orders of Alfreds", 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_context.values.given.clear();
        if (c.value)
            m_context.values.give(tabFormula, c.value);
        m_subreport->setPreviewCaptionFormula(c.withFormula ? tabFormula : nullptr);
        std::unique_ptr<PFFormattedSubReportObject> formatted;
        if (c.onDemand) {
            formatted = caption(c.visible);
        } else {
            // caption() turns the shared design object into an on-demand one and changes its
            // bounds. Both are set back here, so an in-place case can follow an on-demand one.
            m_subreport->setOnDemand(false);
            m_subreport->setBounds(RECT{200, 100, 4200, 1100});
            m_loop.rows = 2;
            auto inPlace = object(true, false);
            // The visibility is set before formatting, since it decides whether the formula is
            // evaluated.
            inPlace->getObjectFormat()->setVisible(c.visible);
            PFPageStartInfo next;
            ASSERT_EQ(format(*inPlace, 8000, nullptr, &next, 0), 0u);
            formatted = std::move(inPlace);
        }
        EXPECT_EQ(std::u16string(formatted->drillDownTabText.GetString()), c.tab);
        // Records 66 and 80 carry it.
        if (!c.tab.empty()) {
            EXPECT_TRUE(holdsText(recordsOf(*formatted), CString(c.tab)));
        }
    }
}

TEST_F(OnDemandSubreportTest, AFormulaThatCannotBeReadFailsTheFormatWithItsCause)
{
    RDFormulaFieldDefinition* broken = formula(u"Broken");
    m_context.values.failing = broken;
    m_context.values.failure = 14597;
    struct Case {
        const char* what;
        bool onDemand;
        bool asCaption;
    };
    // The broken formula is placed in one role at a time and the other role is set to null, so
    // each failure has a single possible source.
    const Case cases[] = {
        {"the tab text of an in-place subreport", false, false},
        {"the tab text of an on-demand subreport", true, false},
        {"the caption", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error chain is emptied for each case, because the check below expects exactly one
        // code and earlier ones would add to it.
        ClearCurrentError();
        m_subreport->setPreviewCaptionFormula(c.asCaption ? nullptr : broken);
        m_subreport->setOnDemandCaptionFormula(c.asCaption ? broken : nullptr);
        m_subreport->setOnDemand(c.onDemand);
        std::unique_ptr<PFFormattedSubReportObject> formatted;
        if (c.onDemand)
            formatted = std::make_unique<PFFormattedOnDemandSubReportObject>(m_subreport, m_section);
        else
            formatted = std::make_unique<PFFormattedInPlaceSubReportObject>(m_subreport, m_section);
        formatted->setObjectFormat(new RDReportObjectFormatInstance);
        uint16_t discard = 0;
        EXPECT_EQ(formatted->format(discard, 9000, 10000, nullptr, nullptr, nullptr, &m_port, 0, nullptr, 0, 0),
            14597u);
        // The formula's code arrives unwrapped and alone, unlike the failure of a run, which is
        // reported under SubreportNotFormatted.
        EXPECT_EQ(codesOf(GetCurrentError()), (std::vector<uint32_t>{14597}));
    }
    // The subreport was not run for a record whose formula failed.
    EXPECT_EQ(m_context.runs, 0);
}

} // namespace
