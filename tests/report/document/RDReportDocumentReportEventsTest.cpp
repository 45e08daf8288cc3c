// The report events the document raises to its report-event sinks, the
// formatting context they run with, and the viewer's report-source and
// export notifications, driven through sinks advised on the document's own
// connection points.
#include "report/document/RDReportDocument.h"

#include "platform/com/ErrorInfo.h"
#include "platform/com/IDispatch.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/FormattingContext.h"
#include "report/document/ReportEventInterfaces.h"
#include "tests/foundation/automation/CountedSink.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The report's flag argument of NoData or FieldMapping, written by a sink.
void setFlagArgument(DISPPARAMS& parameters, VARIANT_BOOL value)
{
    // The flag is the last argument, first in the array.
    ASSERT_EQ(parameters.rgvarg[0].vt, VT_BYREF | VT_BOOL);
    *parameters.rgvarg[0].pboolVal = value;
}

// A counted formatting context that tells when it is referenced.
class CountedFormattingContext final : public FormattingContext {
public:
    void addReference() override { ++references; }
    void releaseReference() override { --references; }
    FLFormulaState* getFormulaState() override { return nullptr; }
    // Starts at one for the test's own hold on this stack object. A context that was taken and
    // given back properly reads 1 again, and dropping to zero deletes nothing.
    int32_t references = 1;
};

// Fixture that owns a document with a report definition, connects sinks to it and keeps those
// sinks alive. The destructor body deletes the document before the members go, so the kept sinks
// still exist when its connection points release them.
class ReportEventSource : public ::testing::Test {
protected:
    ReportEventSource()
    {
        document = new RDReportDocument;
        // Events are raised only while a definition is set, so every test starts with one; the
        // test that needs none sets it back to null.
        document->setReportDefinition(new RDReportDefinition(document));
    }
    ~ReportEventSource() override
    {
        // Null when a test has taken the document over and let it end through its reference count;
        // deleting it here as well would destroy it twice.
        if (document)
            delete document;
    }

    // Advises `sink` on the report-event point; the cookie it was given.
    DWORD advise(IUnknown* sink, const IID& iid = IID_IReportEvent)
    {
        auto* container =
            static_cast<IConnectionPointContainer*>(document->GetInterface(IID_IConnectionPointContainer));
        IConnectionPoint* point = nullptr;
        EXPECT_EQ(container->FindConnectionPoint(iid, &point), S_OK);
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        // FindConnectionPoint hands out a counted pointer. It is given back here, since the cookie
        // alone is enough to unadvise later.
        point->Release();
        return cookie;
    }

    // A sink that outlives the document, which releases it when it goes.
    template <typename Sink, typename... Arguments> Sink& keep(Arguments&&... arguments)
    {
        auto made = std::make_shared<Sink>(std::forward<Arguments>(arguments)...);
        // A shared_ptr<void> keeps the deleter of the type it was made from, so sinks of different
        // classes share one vector. Growing the vector moves only the pointers, so references
        // returned earlier stay valid.
        m_kept.push_back(made);
        return *made;
    }

    // Declared before the kept sinks and so destroyed after them; it is also constructed before
    // the constructor body creates the document.
    TestModule module;

private:
    std::vector<std::shared_ptr<void>> m_kept;

protected:
    RDReportDocument* document = nullptr;
};

TEST_F(ReportEventSource, ADispatchOnlySinkGetsEveryEventByItsDispatchId)
{
    auto& sink = keep<sinktest::RecordingDispatchSink>();
    advise(&sink);
    CountedFormattingContext context;
    // Neither 0 nor 1, so the later check for 0 proves that the firing wrote the flag rather than
    // left it alone.
    uint16_t cancel = 7;
    document->fireNoData(cancel);
    document->fireBeforeFormatPage(4, &context);
    document->fireAfterFormatPage(4, &context);
    // Left as VT_EMPTY; the sink still has to see it as VT_BYREF | VT_VARIANT, while the database
    // fields below arrive by value as VT_I4 31.
    VARIANT reportFields;
    VariantInit(&reportFields);
    VARIANT databaseFields;
    VariantInit(&databaseFields);
    databaseFields.vt = VT_I4;
    databaseFields.lVal = 31;
    uint16_t useDefault = 7;
    document->fireFieldMappingEvent(reportFields, databaseFields, useDefault);

    struct Expected {
        DISPID dispid;
        std::vector<VARTYPE> types;
        std::vector<LONG> numbers;
    };
    // One row per event in firing order. Types stand in the order of the call, the reverse of
    // rgvarg, which is why the flag comes last here. The page events carry just the page number,
    // 4; the formatting context is not an argument.
    const Expected expected[] = {
        {1, {VT_BYREF | VT_BOOL}, {}},
        {2, {VT_I4}, {4}},
        {3, {VT_I4}, {4}},
        {0x1E4, {VT_BYREF | VT_VARIANT, VT_I4, VT_BYREF | VT_BOOL}, {31}},
    };
    // An assertion rather than an expectation, because the loop below indexes the received events
    // and would run past their end if one were missing.
    ASSERT_EQ(sink.received.size(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index) {
        SCOPED_TRACE(expected[index].dispid);
        EXPECT_EQ(sink.received[index].dispid, expected[index].dispid);
        EXPECT_EQ(sink.received[index].flags, DISPATCH_METHOD);
        EXPECT_EQ(sink.received[index].types, expected[index].types);
        EXPECT_EQ(sink.received[index].numbers, expected[index].numbers);
    }
    EXPECT_EQ(cancel, 0) << "a sink that leaves the flag gives 0";
    EXPECT_EQ(useDefault, 0);
}

TEST_F(ReportEventSource, TheFlagsOfNoDataAndFieldMappingAreOneWhenASinkLeftThemSet)
{
    struct Case {
        const char* name;
        // One entry per sink, in the order they are advised; nullopt stands for a sink that does
        // not touch the flag.
        std::vector<std::optional<VARIANT_BOOL>> written;
        uint16_t flag;
    };
    // All sinks share one flag variable, so TRUE followed by an untouched flag gives 1, and TRUE
    // followed by FALSE gives 0. The result is normalised: VARIANT_TRUE is -1, yet the caller gets
    // 1, the same as for a sink that writes 1.
    const Case cases[] = {
        {"no sink", {}, 0},
        {"a sink sets VARIANT_TRUE", {VARIANT_TRUE}, 1},
        {"a sink sets 1", {1}, 1},
        {"a sink leaves it", {std::nullopt}, 0},
        {"the second sink sees the first one's answer", {VARIANT_TRUE, std::nullopt}, 1},
        {"the last word counts", {VARIANT_TRUE, VARIANT_FALSE}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DWORD> cookies;
        for (const std::optional<VARIANT_BOOL>& written : c.written) {
            auto& sink = keep<sinktest::RecordingDispatchSink>();
            if (written)
                sink.during = [value = *written](DISPPARAMS& parameters) { setFlagArgument(parameters, value); };
            cookies.push_back(advise(&sink));
        }
        uint16_t cancel = 9;
        document->fireNoData(cancel);
        EXPECT_EQ(cancel, c.flag);
        VARIANT reportFields;
        VariantInit(&reportFields);
        VARIANT databaseFields;
        VariantInit(&databaseFields);
        uint16_t useDefault = 9;
        document->fireFieldMappingEvent(reportFields, databaseFields, useDefault);
        EXPECT_EQ(useDefault, c.flag);
        // The document lives on through all cases, so each one must disconnect its sinks or they
        // would answer in the next. The sink objects themselves stay in the fixture until the test
        // ends.
        for (const DWORD cookie : cookies)
            EXPECT_EQ(document->getEventConnPt().getConnectionPoint()->Unadvise(cookie), S_OK);
    }
}

TEST_F(ReportEventSource, WithoutADefinitionNoEventIsRaisedAndTheFlagsAreZero)
{
    auto& sink = keep<sinktest::RecordingDispatchSink>();
    // Would turn the flag to true if it were called at all, so a stray event shows up in the flags
    // as well as in the received list. The type check is needed because the page events carry a
    // number and no flag.
    sink.during = [](DISPPARAMS& parameters) {
        if (parameters.cArgs && parameters.rgvarg[0].vt == (VT_BYREF | VT_BOOL))
            *parameters.rgvarg[0].pboolVal = VARIANT_TRUE;
    };
    advise(&sink);
    document->setReportDefinition(nullptr);
    // Starts at 1 so that the 0 expected below shows the flag is reset even when no event is
    // raised.
    uint16_t cancel = 1;
    document->fireNoData(cancel);
    CountedFormattingContext context;
    document->fireBeforeFormatPage(1, &context);
    document->fireAfterFormatPage(1, &context);
    VARIANT reportFields;
    VariantInit(&reportFields);
    VARIANT databaseFields;
    VariantInit(&databaseFields);
    uint16_t useDefault = 1;
    document->fireFieldMappingEvent(reportFields, databaseFields, useDefault);
    EXPECT_TRUE(sink.received.empty());
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(useDefault, 0);
    EXPECT_EQ(context.references, 1) << "the context was never taken";
}

TEST_F(ReportEventSource, ASinkThatThrowsOrFailsIsSkippedAndTheOthersStillHearTheEvent)
{
    auto& throwing = keep<sinktest::RecordingDispatchSink>();
    auto& failing = keep<sinktest::RecordingDispatchSink>();
    auto& listening = keep<sinktest::RecordingDispatchSink>();
    throwing.during = [](DISPPARAMS&) { throw std::runtime_error("a host's fault"); };
    // A failing result returned from the call, as opposed to the C++ exception of the sink before
    // it; neither may end the walk over the sinks.
    failing.answer = MakeHResult(0x80020009u);
    listening.during = [](DISPPARAMS& parameters) { setFlagArgument(parameters, VARIANT_TRUE); };
    advise(&throwing);
    advise(&failing);
    advise(&listening);
    // Only the third sink sets the flag, so a final 1 shows that the walk got past both faulty
    // ones and that their failures did not discard its answer.
    uint16_t cancel = 0;
    EXPECT_NO_THROW(document->fireNoData(cancel));
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(throwing.received.size(), 1u);
    EXPECT_EQ(failing.received.size(), 1u);
    EXPECT_EQ(listening.received.size(), 1u);
}

TEST_F(ReportEventSource, PageEventsRunWithThePagesFormattingContextAndNoneAfterwards)
{
    auto& sink = keep<sinktest::RecordingDispatchSink>();
    std::vector<FormattingContext*> seen;
    // The count is sampled inside the event, since afterwards it is back at 1 and would not show
    // whether the document held the context meanwhile.
    std::vector<int32_t> referencesSeen;
    CountedFormattingContext context;
    sink.during = [&](DISPPARAMS&) {
        seen.push_back(document->getFormattingContext());
        referencesSeen.push_back(context.references);
    };
    advise(&sink);
    document->fireBeforeFormatPage(2, &context);
    // Checked between the two events too, so a context left over from the first cannot be hidden
    // by the second setting the same one.
    EXPECT_EQ(document->getFormattingContext(), nullptr);
    document->fireAfterFormatPage(2, &context);
    EXPECT_EQ(document->getFormattingContext(), nullptr);
    EXPECT_EQ(seen, (std::vector<FormattingContext*>{&context, &context}));
    EXPECT_EQ(referencesSeen, (std::vector<int32_t>{2, 2})) << "the document holds a reference for the event";
    EXPECT_EQ(context.references, 1);
}

// Three sinks in order: the first drops the document's last reference, the second looks at the
// definition, and the third is only counted. The document has to hold itself until the walk ends,
// or the later two would run on a destroyed object.
TEST_F(ReportEventSource, ASinkThatReleasesTheLastReferenceDoesNotDestroyTheReportUnderTheEvent)
{
    auto& releasing = keep<sinktest::RecordingDispatchSink>();
    auto& later = keep<sinktest::RecordingDispatchSink>();
    auto& watching = keep<sinktest::RecordingDispatchSink>();
    advise(&releasing);
    advise(&later);
    advise(&watching);
    bool definitionSeenByLater = false;
    // The fixture no longer owns the document: its one reference is the
    // client's, which the first sink gives up.
    RDReportDocument* firing = std::exchange(document, nullptr);
    // Captures the pointer by value, because the fixture's own member is already null when the
    // event runs.
    releasing.during = [firing](DISPPARAMS&) { firing->ExternalRelease(); };
    later.during = [&](DISPPARAMS&) { definitionSeenByLater = firing->getReportDefinition() != nullptr; };
    uint16_t cancel = 0;
    // The document is gone when this returns, so the pointer must not be used again; the checks
    // below look only at the sinks, which the fixture keeps.
    firing->fireNoData(cancel);
    EXPECT_TRUE(definitionSeenByLater) << "the report lived on for the rest of the walk";
    EXPECT_EQ(watching.received.size(), 1u);
    // Gone once the firing was over: its points gave the sinks back.
    EXPECT_EQ(releasing.references, 1u);
    EXPECT_EQ(later.references, 1u);
    EXPECT_EQ(watching.references, 1u);
}

// Removing a connection while the sinks are being walked must not make the walk skip the next one.
// Two firings tell the cases apart: the leaving sink hears one, the staying sink both.
TEST_F(ReportEventSource, ASinkMayUnadviseItselfDuringTheEvent)
{
    auto& leaving = keep<sinktest::RecordingDispatchSink>();
    auto& staying = keep<sinktest::RecordingDispatchSink>();
    const DWORD cookie = advise(&leaving);
    leaving.during = [&](DISPPARAMS&) {
        EXPECT_EQ(document->getEventConnPt().getConnectionPoint()->Unadvise(cookie), S_OK);
    };
    advise(&staying);
    uint16_t cancel = 0;
    document->fireNoData(cancel);
    document->fireNoData(cancel);
    EXPECT_EQ(leaving.received.size(), 1u);
    EXPECT_EQ(staying.received.size(), 2u);
    EXPECT_EQ(leaving.references, 1u);
}

// The viewer's sinks: what each method was called with.
class RecordingSourceSink : public sinktest::CountedSink<ILumoraReportSourceEvents> {
public:
    RecordingSourceSink() : CountedSink(IID_ILumoraReportSourceEvents) {}
    HRESULT SourceBegin(int32_t value) override
    {
        calls.push_back("begin " + std::to_string(value));
        return answer;
    }
    HRESULT SourceEnd(int32_t first, int32_t second) override
    {
        calls.push_back("end " + std::to_string(first) + " " + std::to_string(second));
        return answer;
    }
    HRESULT SourceData(VARIANT first, VARIANT second, VARIANT third) override
    {
        calls.push_back("data " + std::to_string(first.vt) + " " + std::to_string(second.vt));
        // Numbers are kept only when both values are VT_I4, the form in which the status
        // notification sends its code and result.
        if (first.vt == VT_I4 && second.vt == VT_I4)
            numbers.push_back({first.lVal, second.lVal});
        // A missing string is recorded as "(null)" and an empty one as an empty text, so the two
        // stay distinguishable in the checks.
        texts.push_back(third.vt == VT_BSTR && third.bstrVal
                ? std::u16string(third.bstrVal, SysStringLen(third.bstrVal))
                : std::u16string(u"(null)"));
        return answer;
    }

    HRESULT answer = S_OK;
    std::vector<std::string> calls;
    std::vector<std::pair<LONG, LONG>> numbers;
    std::vector<std::u16string> texts;
};

TEST_F(ReportEventSource, ViewerNotificationsReachOnlyTheNamedSinkWhileItIsConnected)
{
    auto& named = keep<RecordingSourceSink>();
    auto& other = keep<RecordingSourceSink>();
    auto& gone = keep<RecordingSourceSink>();
    // Differs from the S_OK given for an unconnected sink, so the results below show that the
    // named sink's own answer is passed back.
    named.answer = S_FALSE;
    advise(&named, IID_ILumoraReportSourceEvents);
    advise(&other, IID_ILumoraReportSourceEvents);
    const DWORD goneCookie = advise(&gone, IID_ILumoraReportSourceEvents);
    ASSERT_EQ(document->getReportSourceEventsConnPt().getConnectionPoint()->Unadvise(goneCookie), S_OK);

    EXPECT_EQ(document->notifySourceStart(0, &named), S_FALSE);
    EXPECT_EQ(document->notifySourceEnd(0, 0, &named), S_FALSE);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 12;
    EXPECT_EQ(document->notifySourceData(value, value, value, &named), S_FALSE);
    // VT_I4 has the value 3, hence "data 3 3" for the two variants.
    EXPECT_EQ(named.calls, (std::vector<std::string>{"begin 0", "end 0 0", "data 3 3"}));
    EXPECT_TRUE(other.calls.empty());

    // A sink that was disconnected and a null pointer are treated alike: the notification does
    // nothing and reports S_OK, even when the status itself is a failure.
    for (IUnknown* unconnected : {static_cast<IUnknown*>(&gone), static_cast<IUnknown*>(nullptr)}) {
        EXPECT_EQ(document->notifySourceStart(0, unconnected), S_OK);
        EXPECT_EQ(document->notifySourceEnd(0, 0, unconnected), S_OK);
        EXPECT_EQ(document->notifySourceData(value, value, value, unconnected), S_OK);
        EXPECT_EQ(document->notifySourceStatus(E_FAIL, unconnected), S_OK);
    }
    EXPECT_TRUE(gone.calls.empty());
    // Back to the fixture's own reference: neither Unadvise nor the notifications naming this sink
    // left one behind.
    EXPECT_EQ(gone.references, 1u);
}

// An error object whose description the status notification reads.
class DescribedError : public IErrorInfo {
public:
    // Keeps the pointer without copying, so the text must outlive the object; the tests pass
    // string literals.
    explicit DescribedError(const char16_t* text) : m_text(text) {}
    virtual ~DescribedError() = default;
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IErrorInfo) {
            *object = static_cast<IErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Never deletes the object, which lives on the test's stack; the count is there to be compared
    // at the end.
    ULONG Release() override { return --references; }
    HRESULT GetGUID(GUID* guid) override
    {
        *guid = GUID{};
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override
    {
        *source = nullptr;
        return S_OK;
    }
    HRESULT GetDescription(BSTR* description) override
    {
        *description = SysAllocString(m_text);
        // The caller owns and frees the returned string. For u"" this is a valid string of length
        // zero, not null, which is what the empty-description case relies on.
        return S_OK;
    }
    HRESULT GetHelpFile(BSTR* file) override
    {
        *file = nullptr;
        return S_OK;
    }
    HRESULT GetHelpContext(DWORD* context) override
    {
        *context = 0;
        return S_OK;
    }

    ULONG references = 1;

private:
    const char16_t* m_text;
};

TEST_F(ReportEventSource, TheStatusNotificationCarriesTheErrorsDescriptionOrTheSystemsMessage)
{
    auto& sink = keep<RecordingSourceSink>();
    advise(&sink, IID_ILumoraReportSourceEvents);
    DescribedError described(u"The table is gone.");
    DescribedError empty(u"");
    struct Case {
        const char* name;
        HRESULT result;
        IErrorInfo* error;
        std::u16string text;
    };
    // The description is used only for a failure, so S_OK with an error object still set sends no
    // text. An empty description counts as none: E_INVALIDARG then gets the system's message, with
    // its closing line break.
    const Case cases[] = {
        {"success", S_OK, nullptr, u"(null)"},
        {"success with an error info left", S_OK, &described, u"(null)"},
        {"a failure with the thread's error info", E_FAIL, &described, u"The table is gone."},
        {"an empty description", E_INVALIDARG, &empty, u"The parameter is incorrect.\r\n"},
        {"no error info", E_OUTOFMEMORY, nullptr,
            u"Not enough memory resources are available to complete this operation.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.numbers.clear();
        sink.texts.clear();
        // Puts the error object in the calling thread's slot, which holds a reference to it; the
        // notification reads the description from there.
        ASSERT_EQ(SetErrorInfo(0, c.error), S_OK);
        EXPECT_EQ(document->notifySourceStatus(c.result, &sink), S_OK);
        // A status travels as a data notification: the first number is 4 and the second is the
        // HRESULT itself, for failures as well as success.
        EXPECT_EQ(sink.numbers, (std::vector<std::pair<LONG, LONG>>{{4, c.result}}));
        EXPECT_EQ(sink.texts, std::vector<std::u16string>{c.text});
        // Empties the slot so that no error leaks into the next case and the thread keeps no
        // pointer to a stack object after the test.
        ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);
    }
    EXPECT_EQ(described.references, 1u);
}

// Export sink with a fixed answer. Sinks write to one shared log under their own names, so the log
// shows the order between sinks as well as what each was called with. The log is held by reference
// and must exist whenever the document fires.
class RecordingExportSink : public sinktest::CountedSink<ILumoraReportExportEvents> {
public:
    RecordingExportSink(std::string name, HRESULT answer, std::vector<std::string>& log)
        : CountedSink(IID_ILumoraReportExportEvents), m_name(std::move(name)), m_answer(answer), m_log(log)
    {
    }
    HRESULT ExportCancelled() override { return record("cancelled"); }
    HRESULT ExportFailed() override { return record("failed"); }
    HRESULT ExportCompleted(int32_t first, int32_t second) override
    {
        return record("completed " + std::to_string(first) + " " + std::to_string(second));
    }

private:
    HRESULT record(const std::string& what)
    {
        m_log.push_back(m_name + " " + what);
        return m_answer;
    }

    std::string m_name;
    HRESULT m_answer;
    std::vector<std::string>& m_log;
};

TEST_F(ReportEventSource, ExportEventsCallEverySinkByKindAndAnswerTheLastOnesResult)
{
    std::vector<std::string> log;
    EXPECT_EQ(document->fireExportEvent(RDReportDocument::ExportCompletedKind), S_OK) << "no sink";
    // Its failure must neither stop the walk nor reach the caller: the last sink is still called,
    // and its S_FALSE replaces this E_FAIL.
    auto& first = keep<RecordingExportSink>("first", E_FAIL, log);
    auto& last = keep<RecordingExportSink>("last", S_FALSE, log);
    advise(&first, IID_ILumoraReportExportEvents);
    advise(&last, IID_ILumoraReportExportEvents);
    struct Case {
        int32_t kind;
        std::vector<std::string> calls;
        HRESULT result;
    };
    // Kinds 3, 4 and 5 each map to one sink method, with completion passing two zeros. The
    // neighbours 0 and 6 call no sink and give S_OK, although both sinks are connected and would
    // answer otherwise.
    const Case cases[] = {
        {3, {"first completed 0 0", "last completed 0 0"}, S_FALSE},
        {4, {"first failed", "last failed"}, S_FALSE},
        {5, {"first cancelled", "last cancelled"}, S_FALSE},
        {0, {}, S_OK},
        {6, {}, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        log.clear();
        EXPECT_EQ(document->fireExportEvent(c.kind), c.result);
        EXPECT_EQ(log, c.calls);
    }
}

} // namespace
