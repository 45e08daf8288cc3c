// The printing supervisor over the orders-by-country sample, run once in
// this process as the host serves it: pages asked by number, the progress
// and the document's lock around each request, a cancel, a put made while
// a page is formatted, the record counters of the last job, group pages,
// text searches and drilling, and `lumora find` against the pages' own
// text search.
#include "automation/pages/CMPrintingSupervisor.h"
#include "data/parameters/DSParameterPromptDialog.h"
#include "data/sources/source/DSDataSource.h"
#include "data/status/DSSyncStatusSink.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "formatting/adapters/PFReportPages.h"
#include "export/RFReportPrinterPort.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/pictures/PFFormattedChartObject.h"
#include "formatting/pictures/PFFormattedMapObject.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/kernel/Threads.h"
#include "platform/user/Messages.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/pages/OrdersYearReport.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr HRESULT supervisedMessageResult(uint32_t id)
{
    return MakeHResult(0x80040200u + id);
}

// A message of the test, posted to the thread's queue; a job that yields
// to the host while it formats dispatches it.
constexpr UINT SupervisedPagesMessage = 0x8000 + 0x51;

// Runs `work` when the thread dispatches the test's message, for its life.
class SupervisedPagesDispatch {
public:
    explicit SupervisedPagesDispatch(std::function<void()> work)
    {
        m_previous = SetThreadDispatchHandler([work](const MSG& message) -> LRESULT {
            if (message.message == SupervisedPagesMessage)
                work();
            return 0;
        });
        (void)PostThreadMessageW(GetCurrentThreadId(), SupervisedPagesMessage, 0, 0);
    }
    ~SupervisedPagesDispatch() { (void)SetThreadDispatchHandler(m_previous); }
    SupervisedPagesDispatch(const SupervisedPagesDispatch&) = delete;
    SupervisedPagesDispatch& operator=(const SupervisedPagesDispatch&) = delete;

private:
    MessageDispatchHandler m_previous;
};

class SupervisedPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WriteOrdersYearReport(m_report));
    }

    // The year's run served through the document's supervisor.
    void serve(SupervisedReport& report)
    {
        ASSERT_NO_FATAL_FAILURE(ServeOrdersYearReport(report, m_report));
    }
    uint32_t pageCount(SupervisedReport& report)
    {
        uint32_t count = 0;
        EXPECT_EQ(report.supervisor->getLastPageNumber(nullptr, CString(), &count, IID_IUnknown), S_OK);
        return count;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
};

TEST_F(SupervisedPagesTest, APagePastTheEndIsTheLastPageAndEveryRequestEndsUnlocked)
{
    SupervisedReport report;
    serve(report);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingNotStarted);
    const uint32_t count = pageCount(report);
    ASSERT_GT(count, 2u);
    ASSERT_LT(count, 100u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);
    uint32_t number = 100;
    ASSERT_EQ(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(number, count);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);
    EXPECT_TRUE(report.run.document()->allowsAutomationChanges());
    EXPECT_EQ(report.supervisor->getCurrentJob(), nullptr);
    EXPECT_EQ(report.supervisor->getPage(nullptr, nullptr, IID_IUnknown), E_POINTER);
}

TEST_F(SupervisedPagesTest, APageKnownToExistIsAnsweredWithoutFormattingAnything)
{
    SupervisedReport report;
    serve(report);
    uint32_t number = 3;
    ASSERT_EQ(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    ASSERT_EQ(number, 3u);
    // Asking for page 3 formatted it: the job told the sink.
    DSSyncStatusSink* sink = report.supervisor->getStatusSink();
    ASSERT_NE(sink, nullptr);
    EXPECT_FALSE(sink->getMessage().IsEmpty());

    // Page 2 began before page 3 did: the job is not asked for it, so the
    // sink, reset for the job, hears nothing.
    number = 2;
    ASSERT_EQ(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(number, 2u);
    EXPECT_TRUE(sink->getMessage().IsEmpty());
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);
}

TEST_F(SupervisedPagesTest, ACancelGivesPageZeroAndProgressFiveAndTheNextRequestRunsAgain)
{
    SupervisedReport report;
    serve(report);
    report.supervisor->cancelPrinting();
    uint32_t number = 2;
    ASSERT_EQ(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCancelled);
    EXPECT_TRUE(report.run.document()->allowsAutomationChanges());

    number = 2;
    ASSERT_EQ(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);
}

TEST_F(SupervisedPagesTest, APutFromTheHostWhileAPageIsFormattedIsRefusedAndAcceptedAfterwards)
{
    SupervisedReport report;
    serve(report);
    IReport* face = nullptr;
    ASSERT_EQ(report.run.document()->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
    const ComPtr<IReport> held = ComPtr<IReport>::adopt(face);
    int calls = 0;
    HRESULT during = S_OK;
    int32_t progressDuring = 0;
    {
        const SupervisedPagesDispatch dispatch([&] {
            ++calls;
            progressDuring = report.supervisor->getProgress();
            during = held->put_VerifyOnEveryPrint(VARIANT_TRUE);
        });
        uint32_t number = 2;
        ASSERT_EQ(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(progressDuring, lmPrintingInProgress);
    EXPECT_EQ(during, E_ACCESSDENIED);
    EXPECT_EQ(held->put_VerifyOnEveryPrint(VARIANT_TRUE), S_OK);
}

TEST_F(SupervisedPagesTest, APageFormattedOnceThePagesWereCountedLacksNoTotal)
{
    SupervisedReport report;
    serve(report);
    // The page header shows "Page N of M": the pages are counted first.
    (void)pageCount(report);
    // A caller's true comes back as the page's answer.
    BOOL flag = 1;
    ASSERT_EQ(report.supervisor->isMissingTotalPageCount(nullptr, 1, &flag, IID_IUnknown), S_OK);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);
    EXPECT_EQ(report.supervisor->isMissingTotalPageCount(nullptr, 1, nullptr, IID_IUnknown), E_POINTER);
}

TEST_F(SupervisedPagesTest, TheCountersAreThoseOfTheLastDetachedJob)
{
    SupervisedReport report;
    serve(report);
    EXPECT_EQ(report.supervisor->getRecordsRead(), 0u);
    (void)pageCount(report);
    EXPECT_EQ(report.supervisor->getRecordsRead(), report.run.counts().read);
    EXPECT_EQ(report.supervisor->getRecordsSelected(), report.run.counts().selected);
    EXPECT_GT(report.supervisor->getRecordsPrinted(), 0u);
}

TEST_F(SupervisedPagesTest, AGroupHasTheFirstPageAndAMissingGroupIsPageZeroWithProgressFour)
{
    SupervisedReport report;
    serve(report);
    uint32_t number = 7;
    ASSERT_EQ(report.supervisor->getPageNumberForGroup(nullptr, CString(), {0}, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);

    number = 7;
    ASSERT_EQ(report.supervisor->getPageNumberForGroup(nullptr, CString(), {9999}, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);
    EXPECT_TRUE(report.run.document()->allowsAutomationChanges());
}

TEST_F(SupervisedPagesTest, AMissingTextIsItsMessageAndPageZero)
{
    SupervisedReport report;
    serve(report);
    uint32_t number = 1;
    ASSERT_EQ(report.supervisor->searchForText(nullptr, CString(), u"Austria", 0, 0, &number, IID_IUnknown), S_OK);
    EXPECT_GE(number, 1u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);

    number = 1;
    EXPECT_EQ(report.supervisor->searchForText(nullptr, CString(), u"no such text in any order", 0, 0, &number,
                  IID_IUnknown),
        supervisedMessageResult(CMPrintingSupervisor::TextNotFoundMessage));
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);
}

TEST_F(SupervisedPagesTest, DrillingOnAPointWithoutDetailDataIsItsMessage)
{
    SupervisedReport report;
    serve(report);
    CMPageLocator target;
    // Far right of the page's top: no object there.
    EXPECT_EQ(report.supervisor->drillDown(nullptr, CString(), 1, 12000, 10, &target, IID_IUnknown),
        supervisedMessageResult(CMPrintingSupervisor::NoDetailDataMessage));
    EXPECT_TRUE(target.groupPath.empty());
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);
    EXPECT_EQ(report.supervisor->drillDown(nullptr, CString(), 1, -5, 10, &target, IID_IUnknown),
        supervisedMessageResult(CMPrintingSupervisor::NoDetailDataMessage));
    EXPECT_EQ(report.supervisor->getCurrentJob(), nullptr);
}

// Points of `page` on the sample's chart or map where a click names a
// group, with the group's path text: one point for each group, at most
// `most`. A chart is asked on `port`, alive for the question.
std::vector<std::pair<POINT, CString>> supervisedElementGroupPoints(PFFormattedPage& page, CSPort& port, size_t most)
{
    constexpr int32_t step = 120;
    std::vector<std::pair<POINT, CString>> points;
    for (int32_t y = 0; y < 16000 && points.size() < most; y += step) {
        for (int32_t x = 0; x < 12500 && points.size() < most; x += step) {
            PFFormattedReportObjectBase* hit = page.hitTest(x, y);
            auto* chart = dynamic_cast<PFFormattedChartObject*>(hit);
            auto* map = dynamic_cast<PFFormattedMapObject*>(hit);
            PFHyperlinkInfo info;
            const uint32_t status = chart ? chart->getHyperlinkText(port, x, y, info)
                : map ? map->getHyperlinkText(0, static_cast<uint32_t>(x), static_cast<uint32_t>(y), info)
                      : Status::UserCancelled;
            if (status || info.flag == 0 || info.thirdText.IsEmpty())
                continue;
            const CString path = info.thirdText;
            const bool known = std::any_of(points.begin(), points.end(),
                [&path](const std::pair<POINT, CString>& point) { return point.second == path; });
            if (!known)
                points.emplace_back(POINT{x, y}, path);
        }
    }
    return points;
}

TEST_F(SupervisedPagesTest, DrillingOnAChartOrMapElementOpensTheGroupItStandsFor)
{
    SupervisedReport report;
    serve(report);
    // The chart and the map stand in the report footer, on the last pages.
    const uint32_t last = pageCount(report);
    uint32_t chartPage = 0;
    std::vector<std::pair<POINT, CString>> elements;
    for (uint32_t number = last; number + 3 > last && number > 0 && elements.empty(); --number) {
        uint32_t asked = number;
        PFFormattedPage* page = nullptr;
        ASSERT_EQ(report.supervisor->getFormattedPage(nullptr, &asked, &page, IID_IUnknown), S_OK);
        ASSERT_NE(page, nullptr);
        RFReportPrinterPort port(nullptr);
        report.supervisor->setPrinterParentPort(port);
        elements = supervisedElementGroupPoints(*page, port, 2);
        chartPage = number;
    }
    ASSERT_EQ(elements.size(), 2u) << "the chart and map of the last pages name fewer than two groups";
    std::vector<std::vector<uint32_t>> opened;
    for (const auto& [point, pathText] : elements) {
        SCOPED_TRACE(pathText.ToUtf8());
        CMPageLocator target;
        ASSERT_EQ(
            report.supervisor->drillDown(nullptr, CString(), chartPage, point.x, point.y, &target, IID_IUnknown), S_OK);
        // The element's country, not the report footer the object sits in.
        EXPECT_EQ(target.groupName, pathText);
        ASSERT_EQ(target.groupPath.size(), 1u);
        EXPECT_EQ(target.drillDownLevel, 2);
        DSGroupDescriptor group;
        ASSERT_TRUE(report.run.dataSource()->findGroupOfPathText(pathText, group));
        EXPECT_EQ(target.groupPath.front(), group.path.getEntry(1));
        opened.push_back(target.groupPath);
    }
    EXPECT_NE(opened[0], opened[1]);
    // The view the drill opened shows that group alone.
    CMPageLocator view;
    view.groupPath = opened[0];
    view.drillDownLevel = 2;
    uint32_t viewPage = 1;
    EXPECT_EQ(report.supervisor->getPage(&view, &viewPage, IID_IUnknown), S_OK);
    EXPECT_EQ(viewPage, 1u);
}

// A user who cancels every parameter prompt, counting them.
class CancellingSupervisedPrompt final : public IDSParameterPromptDialog {
public:
    bool promptForValues(RDReportDocument*, const std::vector<DSPromptingVarValue*>&, bool,
        const DSReportParameters*) override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

TEST_F(SupervisedPagesTest, ACancelledPromptIsNotShownAgainUntilTheSavedDataIsLetGo)
{
    // A run that was answered but whose values no view state holds: the
    // supervisor makes the main report's state and asks for its values.
    SupervisedReport report;
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
    ASSERT_EQ(report.run.run(m_report.string(), ReportRunOptions{}), 0);
    InstallPrintingSupervisors();
    ASSERT_EQ(report.run.document()->getPrintingSupervisor(&report.supervisor), S_OK);
    CancellingSupervisedPrompt prompt;
    IDSParameterPromptDialog* previous = SetParameterPromptDialog(&prompt);
    uint32_t number = 1;
    EXPECT_NE(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_FALSE(report.supervisor->areParametersPending());
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);

    // Nobody is asked again: the report's own values serve.
    number = 1;
    EXPECT_EQ(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(prompt.asked, 1);

    report.supervisor->discardSavedData();
    EXPECT_TRUE(report.supervisor->areParametersPending());
    number = 1;
    EXPECT_NE(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(prompt.asked, 2);
    SetParameterPromptDialog(previous);
}

TEST_F(SupervisedPagesTest, AFormulaSearchCompilesItsFormulaAndSaysWhenNothingMatches)
{
    SupervisedReport report;
    serve(report);
    uint32_t number = 1;
    uint16_t instance = 0;
    EXPECT_EQ(report.supervisor->searchForFormula(nullptr, CString(), u"{customers.country} = \"Austria\"", &number,
                  &instance, IID_IUnknown),
        S_OK);
    EXPECT_GE(number, 1u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingCompleted);

    // A formula true nowhere is searched through and not found.
    number = 1;
    instance = 0;
    EXPECT_EQ(report.supervisor->searchForFormula(nullptr, CString(), u"{customers.country} = \"Atlantis\"", &number,
                  &instance, IID_IUnknown),
        supervisedMessageResult(CMPrintingSupervisor::FormulaNotFoundMessage));
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);

    // A formula that is none is the compiler's failure.
    number = 1;
    EXPECT_NE(report.supervisor->searchForFormula(nullptr, CString(), u"{customers.country} = ", &number, &instance,
                  IID_IUnknown),
        S_OK);
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);
}

// The report's own selection and the view's, as the definition holds them.
CString supervisedSelectionText(RDReportDocument& document, uint32_t useKind)
{
    const RDFieldDefinitionInterface* formula = document.getReportDefinition()->getSelectionFormula(useKind);
    return formula ? formula->getFormulaText() : CString(u"(none)");
}

TEST_F(SupervisedPagesTest, AViewSelectionIsOneFormulaOfItsOwnBesideTheRecordSelection)
{
    SupervisedReport report;
    serve(report);
    RDReportDocument& document = *report.run.document();
    document.SetModifiedFlag(FALSE);
    const CString recordSelection = supervisedSelectionText(document, RDFieldDefinitionInterface::RecordSelection);
    ASSERT_FALSE(recordSelection.IsEmpty());
    const uint32_t all = pageCount(report);
    const uint32_t selected = report.run.dataSource()->getRecordsSelected();

    // Pasted into "(selection) AND (text)" this would undo the selection;
    // alone it is no formula.
    uint32_t count = 0;
    EXPECT_NE(report.supervisor->getLastPageNumber(nullptr, u"true) OR (true", &count, IID_IUnknown), S_OK);
    EXPECT_EQ(report.supervisor->getProgress(), lmPrintingFailed);
    for (const char16_t* refused : {u"1 + 1", u"{customers.country} = "}) {
        EXPECT_NE(report.supervisor->getLastPageNumber(nullptr, refused, &count, IID_IUnknown), S_OK)
            << CString(refused).ToUtf8();
    }
    EXPECT_EQ(pageCount(report), all);
    EXPECT_EQ(report.run.dataSource()->getRecordsSelected(), selected);

    // A boolean formula narrows the records the selection accepts.
    ASSERT_EQ(report.supervisor->getLastPageNumber(nullptr, u"{customers.country} = \"Austria\"", &count,
                  IID_IUnknown),
        S_OK);
    EXPECT_LT(count, all);
    EXPECT_LT(report.supervisor->getRecordsSelected(), selected);
    EXPECT_GT(report.supervisor->getRecordsSelected(), 0u);
    // Between requests the definition does not carry it, and nothing of
    // the report changed.
    EXPECT_TRUE(supervisedSelectionText(document, RDFieldDefinitionInterface::ViewTimeSelection).IsEmpty());
    EXPECT_EQ(supervisedSelectionText(document, RDFieldDefinitionInterface::RecordSelection), recordSelection);
    EXPECT_FALSE(document.IsModified());
    // The view keeps its selection for the requests that give none.
    uint32_t number = 100;
    ASSERT_EQ(report.supervisor->getPage(nullptr, &number, IID_IUnknown), S_OK);
    EXPECT_EQ(number, count);

    // No view selection: the whole report again.
    EXPECT_EQ(pageCount(report), all);
    EXPECT_EQ(report.supervisor->getRecordsSelected(), selected);
}

TEST_F(SupervisedPagesTest, FindListsThePagesWhoseOwnSearchFindsTheText)
{
    // The pages' own text search, page by page, on the pages of a run
    // formatted without the supervisor.
    std::string expected;
    uint32_t expectedCount = 0;
    {
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ReportRun run;
        ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
        MeasuringDevice device;
        PFReportPages pages(*run.document(), *run.dataSource(), device.port());
        pages.setSubreportRunContext(run.formattingContext());
        uint32_t count = 0;
        ASSERT_EQ(pages.countPages(count), 0u);
        for (uint32_t number = 1; number <= count; ++number) {
            uint32_t asked = number;
            PFFormattedPage* page = nullptr;
            ASSERT_EQ(pages.getPage(asked, page), 0u);
            ASSERT_NE(page, nullptr);
            PFPageSearchPosition position;
            if (page->findText(u"Austria", position, 1)) {
                expected += "page " + std::to_string(number) + "\n";
                ++expectedCount;
            }
        }
    }
    ASSERT_GT(expectedCount, 0u);
    expected += "pages with the text: " + std::to_string(expectedCount) + "\n";
    ReleaseHostEngine();
    const CommandLineRun find = RunCommandLineCaptured({"lumora", "find", m_report.string(), "Austria"});
    ASSERT_EQ(find.status, 0) << find.errors;
    EXPECT_EQ(find.output, expected);
}

} // namespace
