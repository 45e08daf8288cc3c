// A report viewer over the orders-by-country sample, run once in this
// process and served through its document's report-source interfaces: the
// viewer's sink advised on the report-source point hears each request
// begin, its pages, group tree, page numbers and status as SourceData, and
// end, before the request returns; what it hears is checked against the
// printing supervisor asked directly.
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/report/CMReportFace.h"
#include "data/parameters/DSParameterPromptDialog.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "report/document/RDReportAutomationFace.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/report/ViewerTestSinks.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/pages/OrdersYearReport.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/SupervisedReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using viewertest::RecordingSourceSink;
using viewertest::SourceCall;

// The bytes of a VT_ARRAY | VT_UI1 value; empty for anything else.
std::vector<uint8_t> viewerPageBytes(const VARIANT& value)
{
    // Both the exact type and a non-null array are required, so a failed or differently typed
    // answer yields no bytes instead of being misread.
    if (value.vt != (VT_ARRAY | VT_UI1) || !value.parray)
        return {};
    LONG lower = 0;
    // Starting at 0 and -1 makes the range empty if the bounds cannot be read. The upper bound is
    // inclusive: bounds 0 and 2 give three bytes.
    LONG upper = -1;
    (void)SafeArrayGetLBound(value.parray, 1, &lower);
    (void)SafeArrayGetUBound(value.parray, 1, &upper);
    std::vector<uint8_t> bytes;
    for (LONG index = lower; index <= upper; ++index) {
        uint8_t byte = 0;
        (void)SafeArrayGetElement(value.parray, &index, &byte);
        bytes.push_back(byte);
    }
    return bytes;
}

// Serves a freshly written report for each test, with m_sink advised and m_source as the viewer's
// way in. Requests carry m_cookie to name the sink, and heardRequest checks the calls it received.
class ViewerPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousFace = RDReportAutomationFace::setMaker(nullptr);
        CMReportFace::install();
        ASSERT_NO_FATAL_FAILURE(WriteOrdersYearReport(m_report));
        ASSERT_NO_FATAL_FAILURE(ServeOrdersYearReport(m_served, m_report));
        RDReportDocument& document = *m_served.run.document();
        ILumoraReportSourceEx2* source = nullptr;
        ASSERT_EQ(document.queryInterfaceAndActivate(IID_ILumoraReportSourceEx2, reinterpret_cast<void**>(&source)),
            S_OK);
        // The query already returned a counted reference; adopt takes it over without adding
        // another, so the reset in TearDown balances it.
        m_source = ComPtr<ILumoraReportSourceEx2>::adopt(source);
        DWORD advised = 0;
        ASSERT_EQ(document.getReportSourceEventsConnPt().getConnectionPoint()->Advise(&m_sink, &advised), S_OK);
        // Advise deals in DWORD while the requests take a LONG, so the value is kept as LONG and
        // cast back for Unadvise.
        m_cookie = static_cast<LONG>(advised);
        // An empty variant, passed wherever a request has a parameter that the test leaves out.
        VariantInit(&m_none);
    }
    void TearDown() override
    {
        // Zero means that SetUp never reached Advise, in which case there is nothing to undo and
        // the document is left alone.
        if (m_cookie)
            (void)m_served.run.document()->getReportSourceEventsConnPt().getConnectionPoint()->Unadvise(
                static_cast<DWORD>(m_cookie));
        m_source.reset();
        (void)RDReportAutomationFace::setMaker(m_previousFace);
    }

    // The sink heard one whole request: begin (0), data, end (0, 0).
    const SourceCall& heardRequest()
    {
        // The list must match exactly, so a test that makes several requests has to clear the sink
        // before each further one.
        EXPECT_EQ(m_sink.methods(), (std::vector<std::string>{"begin", "data", "end"}));
        EXPECT_EQ(m_sink.calls.front().numbers, std::vector<int32_t>{0});
        EXPECT_EQ(m_sink.calls.back().numbers, (std::vector<int32_t>{0, 0}));
        // Gives callers a valid reference when no data came. Their own expectations then fail,
        // instead of a null pointer being followed.
        static const SourceCall none{"none", {}, {}, {}, {}};
        // The call returned belongs to the sink, so callers finish with it, or copy what they
        // need, before m_sink.clear().
        return m_sink.data() ? *m_sink.data() : none;
    }
    // -1 stands for a kind that is not a VT_I4 and cannot be mistaken for the kinds expected here:
    // 1 for pages and the group tree, 2 for page numbers, 4 for a status.
    static int32_t kindOf(const SourceCall& call) { return call.kind.vt == VT_I4 ? call.kind.lVal : -1; }
    // Asks the supervisor without going through the sink, which gives an independent count to
    // compare with. The empty default formula selects nothing, so the whole report is counted.
    uint32_t supervisedLastPage(const CString& formula = CString())
    {
        uint32_t count = 0;
        EXPECT_EQ(m_served.supervisor->getLastPageNumber(nullptr, formula, &count, IID_IUnknown), S_OK);
        return count;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
    RDReportAutomationFace::Maker m_previousFace = nullptr;
    SupervisedReport m_served;
    ComPtr<ILumoraReportSourceEx2> m_source;
    RecordingSourceSink m_sink;
    LONG m_cookie = 0;
    // Has no value until SetUp calls VariantInit on it.
    VARIANT m_none;
};

TEST_F(ViewerPagesTest, APageReachesTheSinkAsTheSupervisorRendersItBeforeTheRequestReturns)
{
    ASSERT_EQ(m_source->GetPage(m_cookie, nullptr, nullptr, nullptr, m_none, 2, m_none), S_OK);
    const SourceCall& data = heardRequest();
    EXPECT_EQ(kindOf(data), 1);
    EXPECT_EQ(data.value.vt, VT_ARRAY | VT_UI1);
    EXPECT_EQ(data.extra.vt, VT_EMPTY);
    const std::vector<uint8_t> heard = viewerPageBytes(data.value);
    // Two empty results would compare equal below, so the comparison means something only once
    // bytes are known to have arrived.
    ASSERT_FALSE(heard.empty());

    // The pages are rendered for the viewer with complex field formatting.
    uint32_t valueFormat = 0;
    ASSERT_EQ(m_served.supervisor->getValueFormatOptions(&valueFormat), S_OK);
    EXPECT_EQ(valueFormat, 4u);
    VARIANT direct;
    VariantInit(&direct);
    ASSERT_EQ(m_served.supervisor->renderPageEPF(nullptr, CString(), 2, &direct, IID_IUnknown), S_OK);
    EXPECT_EQ(viewerPageBytes(direct), heard);
    // The variant owns the array rendered into it, and clearing it frees that array.
    VariantClear(&direct);
}

TEST_F(ViewerPagesTest, AnUnknownCookieRunsTheRequestAndCallsNoSink)
{
    BSTR missing = SysAllocString(u"no such text in any order");
    // None of the three is the cookie Advise gave out: its neighbour, zero and a negative number.
    for (const LONG cookie : {m_cookie + 1, LONG{0}, LONG{-1}}) {
        // Progress is reset in each round, since otherwise the state left by the round before
        // could pass for this request's result.
        m_served.supervisor->setProgress(lmPrintingNotStarted);
        EXPECT_EQ(m_source->GetPage(cookie, nullptr, nullptr, nullptr, m_none, 1, m_none), S_OK) << cookie;
        EXPECT_EQ(m_served.supervisor->getProgress(), lmPrintingCompleted) << cookie;
        EXPECT_EQ(m_source->FindText(cookie, nullptr, nullptr, nullptr, m_none, 1, 0, missing, lmSearchForward,
                      m_none),
            S_OK)
            << cookie;
        // The failed search shows in the supervisor's progress alone. The request itself still
        // returns S_OK, and with an unknown cookie no sink hears of it.
        EXPECT_EQ(m_served.supervisor->getProgress(), lmPrintingFailed) << cookie;
    }
    SysFreeString(missing);
    EXPECT_TRUE(m_sink.calls.empty());
}

TEST_F(ViewerPagesTest, PageNumbersComeAsKindTwoAndTheViewSelectionNarrowsThem)
{
    const uint32_t all = supervisedLastPage();
    // The narrowed count has to lie above 0 and below this one, which is impossible if the report
    // has a single page.
    ASSERT_GT(all, 1u);
    ASSERT_EQ(m_source->GetLastPageNumber(m_cookie, nullptr, nullptr, nullptr, m_none, m_none), S_OK);
    const SourceCall& whole = heardRequest();
    EXPECT_EQ(kindOf(whole), 2);
    ASSERT_EQ(whole.value.vt, VT_I4);
    EXPECT_EQ(static_cast<uint32_t>(whole.value.lVal), all);
    EXPECT_EQ(whole.extra.vt, VT_EMPTY);

    m_sink.clear();
    BSTR austria = SysAllocString(u"{customers.country} = \"Austria\"");
    ASSERT_EQ(m_source->GetLastPageNumber(m_cookie, nullptr, nullptr, austria, m_none, m_none), S_OK);
    const SourceCall& narrowed = heardRequest();
    EXPECT_EQ(kindOf(narrowed), 2);
    // Compared by range, not by an exact number, so the test does not depend on how many pages
    // Austria fills.
    EXPECT_LT(narrowed.value.lVal, static_cast<LONG>(all));
    EXPECT_GT(narrowed.value.lVal, 0);
    SysFreeString(austria);

    // The first group starts on page 1; a group that does not exist on none.
    struct Case {
        const char16_t* path;
        LONG page;
    };
    // Group path "0" must give page 1 and "9999" page 0. The missing group is still answered as a
    // page number of kind 2, not as a status of kind 4.
    for (const Case c : {Case{u"0", 1}, Case{u"9999", 0}}) {
        m_sink.clear();
        BSTR path = SysAllocString(c.path);
        ASSERT_EQ(m_source->FindGroup(m_cookie, nullptr, nullptr, nullptr, m_none, path, m_none), S_OK);
        const SourceCall& found = heardRequest();
        EXPECT_EQ(kindOf(found), 2);
        EXPECT_EQ(found.value.lVal, c.page) << CString(c.path).ToUtf8();
        SysFreeString(path);
    }
}

TEST_F(ViewerPagesTest, ASinkThatRefusesTheDataIsToldItsOwnFailure)
{
    // The sink now answers its data call with a failure, while the request is still expected to
    // return S_OK.
    m_sink.dataAnswer = E_FAIL;
    ASSERT_EQ(m_source->GetLastPageNumber(m_cookie, nullptr, nullptr, nullptr, m_none, m_none), S_OK);
    // heardRequest does not fit here, as it insists on a single data call. The first one carries
    // the refused page number and the second reports the refusal.
    ASSERT_EQ(m_sink.methods(), (std::vector<std::string>{"begin", "data", "data", "end"}));
    EXPECT_EQ(kindOf(m_sink.calls[1]), 2);
    const SourceCall& status = m_sink.calls[2];
    EXPECT_EQ(kindOf(status), 4);
    ASSERT_EQ(status.value.vt, VT_I4);
    // The status is the very code the sink returned, not a general one.
    EXPECT_EQ(status.value.lVal, E_FAIL);
}

TEST_F(ViewerPagesTest, AFoundTextIsItsPageAndAMissingOneItsMessage)
{
    uint32_t expected = 1;
    // The supervisor's own search gives the page to expect, so no page number is written into the
    // test.
    ASSERT_EQ(m_served.supervisor->searchForText(nullptr, CString(), u"Austria", 0, 0, &expected, IID_IUnknown), S_OK);
    BSTR austria = SysAllocString(u"Austria");
    ASSERT_EQ(m_source->FindText(m_cookie, nullptr, nullptr, nullptr, m_none, 1, 0, austria, lmSearchForward, m_none),
        S_OK);
    const SourceCall& found = heardRequest();
    EXPECT_EQ(kindOf(found), 2);
    EXPECT_EQ(found.value.lVal, static_cast<LONG>(expected));
    SysFreeString(austria);

    m_sink.clear();
    BSTR missing = SysAllocString(u"no such text in any order");
    ASSERT_EQ(m_source->FindText(m_cookie, nullptr, nullptr, nullptr, m_none, 1, 0, missing, lmSearchForward, m_none),
        S_OK);
    const SourceCall& status = heardRequest();
    EXPECT_EQ(kindOf(status), 4);
    ASSERT_EQ(status.value.vt, VT_I4);
    // lVal is signed and a failure code has its top bit set, so it is cast to unsigned before the
    // comparison.
    EXPECT_EQ(static_cast<uint32_t>(status.value.lVal), 0x80047CB1u);
    EXPECT_EQ(RecordingSourceSink::text(status.extra), u"The text cannot be found in the report.");
    SysFreeString(missing);
}

TEST_F(ViewerPagesTest, TheGroupTreeIsTheSameWhateverMaximumNodeCountTheViewerPasses)
{
    ASSERT_EQ(m_source->GetTotaller(m_cookie, nullptr, nullptr, nullptr, m_none, 1, 1, m_none), S_OK);
    const SourceCall& whole = heardRequest();
    EXPECT_EQ(kindOf(whole), 1);
    EXPECT_EQ(whole.extra.vt, VT_EMPTY);
    // The bytes are copied out because the sink is cleared before the second request.
    const std::vector<uint8_t> tree = viewerPageBytes(whole.value);
    ASSERT_FALSE(tree.empty());

    m_sink.clear();
    // The first request passed an empty variant as its last argument; this one passes 10. The
    // tree's bytes must come out identical.
    VARIANT ten;
    VariantInit(&ten);
    ten.vt = VT_I4;
    ten.lVal = 10;
    ASSERT_EQ(m_source->GetTotaller(m_cookie, nullptr, nullptr, nullptr, m_none, 1, 1, ten), S_OK);
    EXPECT_EQ(viewerPageBytes(heardRequest().value), tree);
}

TEST_F(ViewerPagesTest, ARefreshEndsWithKindFourAndNoFailureAndAnUpdateDropsThePages)
{
    // The fresh data is read by the query; a prompt is answered as its
    // default button would.
    InstallQueryReadings();
    HeadlessParameterPromptDialog answers;
    // The prompt dialog is a process-wide pointer, here to a local object, so the previous one is
    // kept and put back.
    IDSParameterPromptDialog* previous = SetParameterPromptDialog(&answers);
    const HRESULT refresh = m_source->Refresh(m_cookie, m_none);
    // Restored before the result is asserted. A failed assertion leaves the test at once and would
    // otherwise leave the pointer aimed at a destroyed object.
    SetParameterPromptDialog(previous);
    ASSERT_EQ(refresh, S_OK);
    EXPECT_EQ(m_served.supervisor->getProgress(), lmPrintingCompleted);
    const SourceCall& refreshed = heardRequest();
    EXPECT_EQ(kindOf(refreshed), 4);
    ASSERT_EQ(refreshed.value.vt, VT_I4);
    // A status of 0 with an empty text is how success looks; failures use the same kind 4 with a
    // code and a message.
    EXPECT_EQ(refreshed.value.lVal, 0);
    EXPECT_EQ(refreshed.extra.vt, VT_BSTR);
    EXPECT_TRUE(RecordingSourceSink::text(refreshed.extra).empty());

    ComPtr<IReport> report;
    ASSERT_EQ(m_source->QueryInterface(IID_IReport, reinterpret_cast<void**>(report.out())), S_OK);
    m_sink.clear();
    ASSERT_EQ(m_source->GetPage(m_cookie, nullptr, nullptr, nullptr, m_none, 1, m_none), S_OK);
    // Preset to the opposite of what is expected, so the value must come from the call. Having
    // just served page 1, the report needs no update.
    VARIANT_BOOL need = VARIANT_TRUE;
    ASSERT_EQ(report->get_NeedUpdatePages(&need), S_OK);
    EXPECT_EQ(need, VARIANT_FALSE);
    ASSERT_EQ(m_source->Update(m_cookie), S_OK);
    ASSERT_EQ(report->get_NeedUpdatePages(&need), S_OK);
    EXPECT_EQ(need, VARIANT_TRUE);
    // The update tells the sink nothing; the next page is formatted anew.
    m_sink.clear();
    ASSERT_EQ(m_source->GetPage(m_cookie, nullptr, nullptr, nullptr, m_none, 1, m_none), S_OK);
    // A request after the update is served normally and delivers a page again.
    EXPECT_EQ(kindOf(heardRequest()), 1);
}

TEST_F(ViewerPagesTest, DrillingWhereThereIsNoDetailIsItsMessage)
{
    ASSERT_EQ(m_source->DrillGraph(m_cookie, nullptr, nullptr, nullptr, m_none, 1, 12000, 10, nullptr, m_none,
                  m_none),
        S_OK);
    const SourceCall& status = heardRequest();
    EXPECT_EQ(kindOf(status), 4);
    // The code is 0x80040200 plus the supervisor's message number, added as unsigned because the
    // value is negative when read as a LONG.
    EXPECT_EQ(static_cast<uint32_t>(status.value.lVal), 0x80040200u + CMPrintingSupervisor::NoDetailDataMessage);
}

} // namespace
