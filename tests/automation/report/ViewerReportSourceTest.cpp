// The viewer's report-source and property parts of a report without data,
// driven as a viewer drives them: its sink advised on the report-source
// point and named by its cookie. What needs pages and records is in
// tests/tools/lumora/pages/ViewerPagesTest.cpp.
#include "automation/report/CMReportFace.h"

#include "foundation/module/PEApp.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxState.h"
#include "report/document/RDPrintingSupervisorMaker.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "resources/ModuleResources.h"
#include "tests/automation/report/ViewerTestSinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using viewertest::RecordingSourceSink;

// Each test starts with a document that has no report definition yet; a test that needs one calls
// OnNewDocument itself. Tests obtain the document's interfaces through viewerPart, connect the
// sink with adviseSink, and then read back what the sink recorded.
class ViewerReportSourceTest : public ::testing::Test {
protected:
    ViewerReportSourceTest()
    {
        // The messages the failures carry come from the module's strings.
        AfxSetInstanceHandle(ModuleInstanceHandle());
        // Made in the constructor body, so the module and report members are already built when
        // the document is, and they are still there when the destructor body lets it go.
        document = new RDReportDocument;
    }
    ~ViewerReportSourceTest() override
    {
        // The sink is a plain member and is destroyed after this body, so the document must drop
        // its connection first. A zero cookie means there is nothing to drop: either the test
        // never advised, or it left by itself and cleared the cookie.
        if (cookie)
            (void)document->getReportSourceEventsConnPt().getConnectionPoint()->Unadvise(cookie);
        // Comes after Unadvise because the connection point is reached through the document. The
        // fixture gives its reference back and does not delete the object.
        document->ExternalRelease();
    }

    // Asks the document for one interface and takes over the reference the query returned, without
    // adding another. The check is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value; after a failed query the returned pointer is null.
    template <class Interface> ComPtr<Interface> viewerPart(REFIID iid)
    {
        Interface* part = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(iid, reinterpret_cast<void**>(&part)), S_OK);
        return ComPtr<Interface>::adopt(part);
    }
    // Connects the fixture's sink. The cookie is stored only once Advise has succeeded, so the
    // destructor never tries to end a connection that was not made. A fatal failure here leaves
    // this helper only, not the calling test.
    void adviseSink()
    {
        DWORD advised = 0;
        ASSERT_EQ(document->getReportSourceEventsConnPt().getConnectionPoint()->Advise(&sink, &advised), S_OK);
        cookie = advised;
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    RDReportDocument* document = nullptr;
    RecordingSourceSink sink;
    DWORD cookie = 0;
};

// Every request of the three interfaces, each named by a cookie and with
// `subreport` as subreport context where the interface takes one.
std::vector<std::pair<std::string, std::function<HRESULT(LONG)>>> viewerRequests(ILumoraReportSource* source,
    ILumoraReportSourceEx* ex, ILumoraReportSourceEx2* ex2, BSTR subreport)
{
    // An empty VARIANT owns nothing, so the lambdas can copy it by value and nobody has to clear
    // it.
    VARIANT none;
    VariantInit(&none);
    // The six requests of the first interface. Their names must not begin with "Ex", since the
    // tests recognise the extended forms by that prefix. The lambdas hold raw interface pointers,
    // so the caller's ComPtrs must outlive the list.
    std::vector<std::pair<std::string, std::function<HRESULT(LONG)>>> requests = {
        {"GetPage", [=](LONG c) { return source->GetPage(c, nullptr, nullptr, 1, 0); }},
        {"GetTotaller", [=](LONG c) { return source->GetTotaller(c, nullptr, nullptr, 0, 1, 1, none); }},
        {"GetLastPageNumber", [=](LONG c) { return source->GetLastPageNumber(c, nullptr, nullptr, 0); }},
        {"FindGroup", [=](LONG c) { return source->FindGroup(c, nullptr, nullptr, nullptr, 0); }},
        {"FindText", [=](LONG c) { return source->FindText(c, nullptr, nullptr, 1, 0, nullptr, 0, 0); }},
        {"DrillGraph", [=](LONG c) { return source->DrillGraph(c, nullptr, nullptr, 1, 0, 0, 0); }},
    };
    // The cast brings both pointers to one type, so the same eight requests are built for each
    // part. With the six above, the list has 22 entries.
    for (ILumoraReportSourceEx* part : {ex, static_cast<ILumoraReportSourceEx*>(ex2)}) {
        // Both prefixes begin with "Ex", and the trailing space keeps them readable in failure
        // messages, as in "Ex2 GetPage".
        const std::string name = part == ex ? "Ex " : "Ex2 ";
        // Each lambda copies `part` and `subreport`, so it keeps its own loop value. The BSTR
        // itself is not copied and must stay allocated for as long as the requests are run.
        requests.insert(requests.end(), {
            {name + "GetPage", [=](LONG c) { return part->GetPage(c, nullptr, subreport, nullptr, none, 1, none); }},
            {name + "GetTotaller",
                [=](LONG c) { return part->GetTotaller(c, nullptr, subreport, nullptr, none, 1, 1, none); }},
            {name + "GetLastPageNumber",
                [=](LONG c) { return part->GetLastPageNumber(c, nullptr, subreport, nullptr, none, none); }},
            {name + "FindGroup",
                [=](LONG c) { return part->FindGroup(c, nullptr, subreport, nullptr, none, nullptr, none); }},
            {name + "FindText", [=](LONG c) {
                 return part->FindText(c, nullptr, subreport, nullptr, none, 1, 0, nullptr, lmSearchForward, none);
             }},
            {name + "DrillGraph", [=](LONG c) {
                 return part->DrillGraph(c, nullptr, subreport, nullptr, none, 1, 0, 0, nullptr, none, none);
             }},
            {name + "DrillMap", [=](LONG c) {
                 return part->DrillMap(c, nullptr, subreport, nullptr, none, 1, 0, 0, nullptr, none, none);
             }},
            {name + "Search", [=](LONG c) {
                 return part->Search(c, nullptr, subreport, nullptr, none, 1, 0, nullptr, nullptr, none);
             }},
        });
    }
    return requests;
}

TEST_F(ViewerReportSourceTest, WithoutADefinitionEveryRequestIsRefusedAndTheSinkNotCalled)
{
    // A valid cookie is used throughout, so the refusals can only come from the absent definition
    // and not from an unknown sink.
    adviseSink();
    // The interfaces can be obtained without a definition; it is the calls on them that are
    // refused.
    const auto source = viewerPart<ILumoraReportSource>(IID_ILumoraReportSource);
    const auto ex = viewerPart<ILumoraReportSourceEx>(IID_ILumoraReportSourceEx);
    const auto ex2 = viewerPart<ILumoraReportSourceEx2>(IID_ILumoraReportSourceEx2);
    VARIANT none;
    VariantInit(&none);
    for (const auto& [name, request] : viewerRequests(source.get(), ex.get(), ex2.get(), nullptr))
        EXPECT_EQ(request(static_cast<LONG>(cookie)), E_POINTER) << name;
    // Refresh, Cancel, Export and GetExportFormats are not part of viewerRequests, so they are
    // called one by one.
    EXPECT_EQ(source->Refresh(static_cast<LONG>(cookie)), E_POINTER);
    EXPECT_EQ(ex->Refresh(static_cast<LONG>(cookie), none), E_POINTER);
    EXPECT_EQ(source->Cancel(static_cast<LONG>(cookie)), E_POINTER);
    EXPECT_EQ(ex2->Cancel(static_cast<LONG>(cookie)), E_POINTER);
    EXPECT_EQ(ex->Export(static_cast<LONG>(cookie), nullptr, nullptr, nullptr, none, none, none), E_POINTER);
    EXPECT_EQ(ex2->GetExportFormats(static_cast<LONG>(cookie)), E_POINTER);
    // Checked before Update is called, so it covers the refused calls only.
    EXPECT_TRUE(sink.calls.empty());
    // Update needs no definition.
    EXPECT_EQ(ex2->Update(static_cast<LONG>(cookie)), S_OK);
}

TEST_F(ViewerReportSourceTest, AContextThatCannotBeReadIsRefusedBeforeTheSinkHearsAnything)
{
    // With a definition present the E_POINTER refusal no longer applies, and the answers below
    // depend on the context argument.
    ASSERT_TRUE(document->OnNewDocument());
    adviseSink();
    const auto source = viewerPart<ILumoraReportSource>(IID_ILumoraReportSource);
    const auto ex = viewerPart<ILumoraReportSourceEx>(IID_ILumoraReportSourceEx);
    const auto ex2 = viewerPart<ILumoraReportSourceEx2>(IID_ILumoraReportSourceEx2);
    // Three fields separated by colons, which the extended requests do not accept as a subreport
    // context. The string is freed only after the loop, because the lambdas carry this very
    // pointer.
    BSTR threeFields = SysAllocString(u"A:Sub1:3");
    for (const auto& [name, request] : viewerRequests(source.get(), ex.get(), ex2.get(), threeFields)) {
        // rfind with position 0 is a prefix test. The first interface's requests never receive the
        // subreport argument, so they have nothing to refuse here.
        if (name.rfind("Ex", 0) != 0)
            continue;
        EXPECT_EQ(request(static_cast<LONG>(cookie)), E_INVALIDARG) << name;
    }
    // A group path past the limit is refused as well.
    std::u16string tooLong(5000, u'1');
    BSTR longPath = SysAllocStringLen(tooLong.data(), static_cast<UINT>(tooLong.size()));
    // The path is the fourth argument of FindGroup but the second of GetLastPageNumber, so the
    // limit is tested in both places where the first interface takes one.
    EXPECT_EQ(source->FindGroup(static_cast<LONG>(cookie), nullptr, nullptr, longPath, 0), E_INVALIDARG);
    EXPECT_EQ(source->GetLastPageNumber(static_cast<LONG>(cookie), longPath, nullptr, 0), E_INVALIDARG);
    SysFreeString(longPath);
    SysFreeString(threeFields);
    EXPECT_TRUE(sink.calls.empty());
}

// A report without a database fails every request in the supervisor: the
// failure reaches the sink as kind 4 between begin and end, and the method
// answers S_OK; with a cookie that names no sink nothing is heard at all.
TEST_F(ViewerReportSourceTest, ARequestThatFailsIsReportedToTheCookiesSinkAlone)
{
    ASSERT_TRUE(document->OnNewDocument());
    adviseSink();
    // A second connected sink shows that a request is reported to its own cookie's sink and not to
    // every sink on the connection point.
    RecordingSourceSink other;
    DWORD otherCookie = 0;
    ASSERT_EQ(document->getReportSourceEventsConnPt().getConnectionPoint()->Advise(&other, &otherCookie), S_OK);
    const auto source = viewerPart<ILumoraReportSource>(IID_ILumoraReportSource);
    const auto ex = viewerPart<ILumoraReportSourceEx>(IID_ILumoraReportSourceEx);
    const auto ex2 = viewerPart<ILumoraReportSourceEx2>(IID_ILumoraReportSourceEx2);
    // Meant to match neither connection, hence a number well away from the last cookie handed out.
    const LONG unknownCookie = static_cast<LONG>(otherCookie + 100);
    for (const auto& [name, request] : viewerRequests(source.get(), ex.get(), ex2.get(), nullptr)) {
        sink.clear();
        ASSERT_EQ(request(static_cast<LONG>(cookie)), S_OK) << name;
        // Fatal on a mismatch, because the lines below index calls 0 and 2 and dereference data(),
        // which is null when no data call came.
        ASSERT_EQ(sink.methods(), (std::vector<std::string>{"begin", "data", "end"})) << name;
        EXPECT_EQ(sink.calls[0].numbers, std::vector<int32_t>{0}) << name;
        EXPECT_EQ(sink.calls[2].numbers, (std::vector<int32_t>{0, 0})) << name;
        // Refers into sink.calls, so it must not be used after the clear further down.
        const viewertest::SourceCall& data = *sink.data();
        ASSERT_EQ(data.kind.vt, VT_I4) << name;
        EXPECT_EQ(data.kind.lVal, 4) << name;
        ASSERT_EQ(data.value.vt, VT_I4) << name;
        // The value is the failure's HRESULT kept in a signed 32-bit number. Failure codes have
        // the top bit set and so read as negative; E_OUTOFMEMORY, 0x8007000E, is one such.
        EXPECT_LT(data.value.lVal, 0) << name;
        EXPECT_EQ(data.extra.vt, VT_BSTR) << name;
        EXPECT_FALSE(RecordingSourceSink::text(data.extra).empty()) << name;

        // Emptied first, so that any call recorded from here on must come from the two requests
        // with foreign cookies.
        sink.clear();
        EXPECT_EQ(request(unknownCookie), S_OK) << name;
        EXPECT_EQ(request(0), S_OK) << name;
        EXPECT_TRUE(sink.calls.empty()) << name;
    }
    EXPECT_TRUE(other.calls.empty());
    // `other` is a local and the fixture knows only its own cookie, so this connection has to be
    // ended here before the sink goes out of scope.
    EXPECT_EQ(document->getReportSourceEventsConnPt().getConnectionPoint()->Unadvise(otherCookie), S_OK);
}

// Without a supervisor the extended GetPage reports the want of memory
// without SourceBegin; the first interface's, like every other request,
// between begin and end.
TEST_F(ViewerReportSourceTest, APageWithoutASupervisorIsOutOfMemoryToTheSink)
{
    ASSERT_TRUE(document->OnNewDocument());
    adviseSink();
    // The makers are installed through a static function and outlast this document, so they are
    // put back at the end of the test for those that follow.
    RDPrintingSupervisorMaker::install(nullptr, nullptr);
    const auto source = viewerPart<ILumoraReportSource>(IID_ILumoraReportSource);
    const auto ex2 = viewerPart<ILumoraReportSourceEx2>(IID_ILumoraReportSourceEx2);
    VARIANT none;
    VariantInit(&none);
    // One request together with the exact sequence of sink methods it should cause. The lambdas
    // capture by reference, which works because the interfaces, `none` and the cookie outlive the
    // array.
    struct Case {
        const char* name;
        std::function<HRESULT()> request;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"Ex2 GetPage", [&] { return ex2->GetPage(static_cast<LONG>(cookie), nullptr, nullptr, nullptr, none, 1, none); },
            {"data", "end"}},
        {"GetPage", [&] { return source->GetPage(static_cast<LONG>(cookie), nullptr, nullptr, 1, 0); },
            {"begin", "data", "end"}},
        {"Ex2 GetLastPageNumber",
            [&] { return ex2->GetLastPageNumber(static_cast<LONG>(cookie), nullptr, nullptr, nullptr, none, none); },
            {"begin", "data", "end"}},
    };
    for (const Case& c : cases) {
        sink.clear();
        EXPECT_EQ(c.request(), S_OK) << c.name;
        EXPECT_EQ(sink.methods(), c.heard) << c.name;
        ASSERT_NE(sink.data(), nullptr) << c.name;
        EXPECT_EQ(sink.data()->kind.lVal, 4) << c.name;
        // The method itself answers S_OK; the actual failure travels only in the data call's
        // second value.
        EXPECT_EQ(sink.data()->value.lVal, E_OUTOFMEMORY) << c.name;
    }
    InstallPrintingSupervisors();
}

TEST_F(ViewerReportSourceTest, TheExtendedFormsShowTheWaitCursorWhileTheyRun)
{
    ASSERT_TRUE(document->OnNewDocument());
    adviseSink();
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    // If both cursors were the same handle, the comparisons below would prove nothing.
    ASSERT_NE(arrow, wait);
    const auto source = viewerPart<ILumoraReportSource>(IID_ILumoraReportSource);
    const auto ex = viewerPart<ILumoraReportSourceEx>(IID_ILumoraReportSourceEx);
    const auto ex2 = viewerPart<ILumoraReportSourceEx2>(IID_ILumoraReportSourceEx2);
    for (const auto& [name, request] : viewerRequests(source.get(), ex.get(), ex2.get(), nullptr)) {
        (void)SetCursor(arrow);
        // Reset for each request, so a cursor left from the previous one cannot satisfy the check.
        sink.cursorAtData = nullptr;
        ASSERT_EQ(request(static_cast<LONG>(cookie)), S_OK) << name;
        // The sink notes the cursor inside SourceData, that is, while the request is still
        // running. "Ex2 FindGroup" therefore expects the wait cursor and plain "FindGroup" the
        // arrow.
        EXPECT_EQ(sink.cursorAtData, name.rfind("Ex", 0) == 0 ? wait : arrow) << name;
        // The extended forms must put the earlier cursor back before they return.
        EXPECT_EQ(GetCursor(), arrow) << name;
    }
    VARIANT none;
    VariantInit(&none);
    (void)SetCursor(arrow);
    ASSERT_EQ(ex2->Refresh(static_cast<LONG>(cookie), none), S_OK);
    EXPECT_EQ(sink.cursorAtData, wait);
    ASSERT_EQ(source->Refresh(static_cast<LONG>(cookie)), S_OK);
    // The preceding call left the wait cursor in this field, so the arrow can only come from a new
    // data call.
    EXPECT_EQ(sink.cursorAtData, arrow);
}

// The sink is called on the caller's thread with the automation lock held:
// it may call back into the report, and may even let go of its connection,
// after which it hears nothing more of the request.
TEST_F(ViewerReportSourceTest, ASinkMayCallBackIntoTheReportAndLeaveDuringARequest)
{
    ASSERT_TRUE(document->OnNewDocument());
    adviseSink();
    const auto ex2 = viewerPart<ILumoraReportSourceEx2>(IID_ILumoraReportSourceEx2);
    VARIANT none;
    VariantInit(&none);
    RecordingSourceSink inner;
    DWORD innerCookie = 0;
    ASSERT_EQ(document->getReportSourceEventsConnPt().getConnectionPoint()->Advise(&inner, &innerCookie), S_OK);
    // Starts a second request for another sink while the first is between its begin and its data
    // call.
    sink.duringBegin = [&] {
        EXPECT_EQ(ex2->GetLastPageNumber(static_cast<LONG>(innerCookie), nullptr, nullptr, nullptr, none, none), S_OK);
    };
    ASSERT_EQ(ex2->GetLastPageNumber(static_cast<LONG>(cookie), nullptr, nullptr, nullptr, none, none), S_OK);
    // Each sink hears one full sequence, so the nested request neither ends the outer one nor
    // mixes its calls into it.
    EXPECT_EQ(sink.methods(), (std::vector<std::string>{"begin", "data", "end"}));
    EXPECT_EQ(inner.methods(), (std::vector<std::string>{"begin", "data", "end"}));

    sink.clear();
    // The number is copied because the callback sets the fixture's cookie to zero while the
    // request is running.
    const DWORD leaving = cookie;
    sink.duringBegin = [&] {
        EXPECT_EQ(document->getReportSourceEventsConnPt().getConnectionPoint()->Unadvise(leaving), S_OK);
        // Keeps the destructor from ending the same connection a second time.
        cookie = 0;
    };
    ASSERT_EQ(ex2->GetLastPageNumber(static_cast<LONG>(leaving), nullptr, nullptr, nullptr, none, none), S_OK);
    // Neither data nor end follows once the sink has left, although the request still answers
    // S_OK.
    EXPECT_EQ(sink.methods(), std::vector<std::string>{"begin"});
    // The request's own reference is given back as well.
    EXPECT_EQ(sink.references, 1u);
    EXPECT_EQ(document->getReportSourceEventsConnPt().getConnectionPoint()->Unadvise(innerCookie), S_OK);
}

TEST_F(ViewerReportSourceTest, ExportingThroughTheReportSourceIsNotImplemented)
{
    // Without a definition these calls would answer E_POINTER, as the first test shows, and not
    // E_NOTIMPL.
    ASSERT_TRUE(document->OnNewDocument());
    adviseSink();
    const auto ex = viewerPart<ILumoraReportSourceEx>(IID_ILumoraReportSourceEx);
    const auto ex2 = viewerPart<ILumoraReportSourceEx2>(IID_ILumoraReportSourceEx2);
    VARIANT none;
    VariantInit(&none);
    for (ILumoraReportSourceEx* part : {ex.get(), static_cast<ILumoraReportSourceEx*>(ex2.get())}) {
        EXPECT_EQ(part->Export(static_cast<LONG>(cookie), nullptr, nullptr, nullptr, none, none, none), E_NOTIMPL);
        EXPECT_EQ(part->GetExportFormats(static_cast<LONG>(cookie)), E_NOTIMPL);
    }
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(ViewerReportSourceTest, ThePropertyInterfaceAnswersTheImageOptionsAndItsFixedValues)
{
    const auto properties = viewerPart<ILumoraReportSourceProperties4>(IID_ILumoraReportSourceProperties4);
    // Neither VARIANT_FALSE (0) nor VARIANT_TRUE (-1), so a getter that leaves its output
    // untouched can be told from one that writes either answer.
    SHORT flag = 7;
    LONG options = 0;
    // Without a definition only the seventh method answers.
    EXPECT_EQ(properties->GetImageOptions(&options), E_POINTER);
    EXPECT_EQ(properties->GetProperty2(&flag), E_POINTER);
    EXPECT_EQ(properties->PutProperty3(1), E_POINTER);
    EXPECT_EQ(properties->PutProperty7(1), S_OK);
    // The refused getter must not have written to its output.
    EXPECT_EQ(flag, 7);

    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_EQ(properties->GetImageOptions(&options), S_OK);
    EXPECT_EQ(options, 0x101);
    // Pointers to members let the three getters share one loop for both the answer and the refusal
    // of a null output.
    struct Case {
        HRESULT (ILumoraReportSourceProperties4::*get)(SHORT*);
        SHORT answer;
    };
    for (const Case c : {Case{&ILumoraReportSourceProperties4::GetProperty2, VARIANT_FALSE},
             Case{&ILumoraReportSourceProperties4::GetProperty6, VARIANT_TRUE},
             Case{&ILumoraReportSourceProperties4::GetProperty8, VARIANT_TRUE}}) {
        flag = 7;
        EXPECT_EQ((properties.get()->*c.get)(&flag), S_OK);
        EXPECT_EQ(flag, c.answer);
        EXPECT_EQ((properties.get()->*c.get)(nullptr), E_POINTER);
    }
    EXPECT_EQ(properties->GetImageOptions(nullptr), E_POINTER);
    // The same setter answered E_POINTER above; once a definition exists, the answer changes to
    // E_NOTIMPL.
    EXPECT_EQ(properties->PutProperty3(1), E_NOTIMPL);
    EXPECT_EQ(properties->PutProperty4(1), E_NOTIMPL);
    EXPECT_EQ(properties->PutProperty5(1), E_NOTIMPL);
    EXPECT_EQ(properties->PutProperty7(1), S_OK);
    // Only the entry's own version is answered.
    const IID earlierVersion = {0xA1F912D4, 0xB95D, 0x4584, {0xBA, 0x2F, 0x3C, 0x99, 0x62, 0xEF, 0x0E, 0x5B}};
    void* found = nullptr;
    EXPECT_EQ(properties->QueryInterface(earlierVersion, &found), E_NOINTERFACE);
}

TEST_F(ViewerReportSourceTest, TheTitleIsTheMainReportsSummaryTitleAndASubreportHasNone)
{
    const auto mainProperties = viewerPart<ILumoraReportProperties>(IID_ILumoraReportProperties);
    BSTR title = nullptr;
    EXPECT_EQ(mainProperties->GetReportTitle(&title), E_POINTER);
    ASSERT_TRUE(document->OnNewDocument());
    ASSERT_NE(document->getSummaryInfo(), nullptr);
    ASSERT_TRUE(document->getSummaryInfo()->setTitle(u"Orders by country"));
    auto* sub = new RDReportDocument(document, 0);
    ASSERT_TRUE(sub->OnNewDocument());
    // Held as a raw pointer because viewerPart queries only the fixture's main document; the
    // reference is given back by hand at the end.
    ILumoraReportProperties* subProperties = nullptr;
    ASSERT_EQ(sub->queryInterfaceAndActivate(IID_ILumoraReportProperties, reinterpret_cast<void**>(&subProperties)),
        S_OK);

    ASSERT_EQ(mainProperties->GetReportTitle(&title), S_OK);
    EXPECT_EQ(std::u16string(title, SysStringLen(title)), u"Orders by country");
    SysFreeString(title);
    // Cleared after the free, so the next check cannot read the old pointer.
    title = nullptr;
    ASSERT_EQ(subProperties->GetReportTitle(&title), S_OK);
    // SysStringLen answers 0 for a null BSTR too, so both a null and an empty title pass.
    EXPECT_EQ(SysStringLen(title), 0u);
    SysFreeString(title);
    EXPECT_EQ(mainProperties->GetReportTitle(nullptr), E_POINTER);
    subProperties->Release();
}

} // namespace
