/*
 * Checks how a report document passes events outward, to COM sinks connected at its connection
 * points and to the views attached to it. The command-update tests find the point through the
 * container, connect sinks with Advise, fire a change and compare a shared log with the expected
 * calls, order included. Recording views do the same for broadcasts and window messages. Sinks and
 * views hold references to logs owned by the test, so the logs are declared first and outlive
 * them. Sinks are disconnected before they go out of scope, except where the document's
 * destruction is itself under test.
 */
#include "report/document/RDReportDocument.h"

#include "foundation/automation/CSChangeData.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/documents/CView.h"
#include "report/definition/RDInvalidatePagesControl.h"
#include "report/document/RDPrintingProgress.h"
#include "report/document/ReportEventInterfaces.h"
#include "tests/foundation/automation/CountedSink.h"
#include "tests/foundation/module/TestModule.h"
#include "typelib/Lumora.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An id that none of the document's points serves. It drives the E_NOINTERFACE cases and also
// gives an identity to objects that are only passed along as records.
constexpr IID IID_Unrelated = {0x1F2E3D4C, 0x5B6A, 0x4978, {0x86, 0x95, 0xA4, 0xB3, 0xC2, 0xD1, 0xE0, 0xF9}};

// What a command-update sink was called with.
struct Call {
    std::string sink;
    std::string method;
    int32_t first;
    IUnknown* second;
    // The strings compare by content but the record compares by address, so a log matches only
    // when the very same object reached the sink.
    bool operator==(const Call&) const = default;
};

// A sink whose three methods all end in record_, which logs a tag for the method and returns the
// answer fixed at construction. The tag tells which route a call took: fireCommandUpdateA arrives
// as "third" through OnCommandUpdate, fireCommandUpdateB as "first" through OnChange. Several
// sinks can share one log, which then shows the order in which they were called.
class CommandUpdateSink : public sinktest::CountedSink<ICommandUpdateEvent> {
public:
    CommandUpdateSink(std::string name, HRESULT answer, std::vector<Call>& log)
        : CountedSink(IID_ICommandUpdateEvent), m_name(std::move(name)), m_answer(answer), m_log(log)
    {
    }

    HRESULT OnChange(int32_t kind, IUnknown* record) override { return record_("first", kind, record); }
    HRESULT OnHostRequest() override { return record_("second", 0, nullptr); }
    HRESULT OnCommandUpdate(int32_t kind, IUnknown* record) override { return record_("third", kind, record); }

private:
    HRESULT record_(const char* method, int32_t first, IUnknown* second)
    {
        // The record goes into the log as a bare pointer without AddRef, so a logged entry is good
        // for comparing addresses and not for calling the object later.
        m_log.push_back({m_name, method, first, second});
        return m_answer;
    }

    std::string m_name;
    HRESULT m_answer;
    std::vector<Call>& m_log;
};

// What a view heard. Records live only during the broadcast, so what
// they carry is read on arrival.
struct Update {
    std::string view;
    LPARAM hint;
    // Kept for its address alone, to tell whether two views got the same record; it must not be
    // dereferenced after the broadcast.
    const void* record;
    // The three fields below keep -1 when the record is null or of another type, so a test that
    // expects a real value also checks the type of the record.
    int32_t kind = -1;
    int32_t regenerate = -1;
    int32_t childHint = -1;
};

// A view that turns each update and each window message into an entry in the test's own vectors.
// Views that share the vectors show by the order of entries who was told first.
class RecordingView : public CView {
public:
    RecordingView(std::string name, std::vector<Update>& updates, std::vector<std::string>& messages,
        LRESULT answer = 0)
        : m_name(std::move(name)), m_updates(updates), m_messages(messages), m_answer(answer)
    {
    }

    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        Update update{m_name, hint, record};
        // dynamic_cast gives null for a null record as well as for one of another type, so no
        // separate null check is needed.
        if (auto* control = dynamic_cast<const RDInvalidatePagesControl*>(record)) {
            update.kind = control->getKind();
            update.regenerate = control->getRegenerate();
        }
        if (auto* child = dynamic_cast<const CSChildDocumentChangedData*>(record))
            update.childHint = child->getHint();
        m_updates.push_back(update);
    }

protected:
    // Messages aren't passed on to CView: the view logs them as text, such as its name, message
    // number, wParam and lParam with blanks between, and returns the answer chosen by the test.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_messages.push_back(m_name + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
            std::to_string(lParam));
        return m_answer;
    }

private:
    std::string m_name;
    std::vector<Update>& m_updates;
    std::vector<std::string>& m_messages;
    LRESULT m_answer;
};

class RDReportDocumentEventsTest : public ::testing::Test {
protected:
    RDReportDocumentEventsTest()
    {
        document = new RDReportDocument;
        // Views come and go in these tests; the document stays until the end.
        document->m_bAutoDelete = FALSE;
    }
    // Deleting a null pointer does nothing, so a test may delete the document itself as long as it
    // then sets the member to null.
    ~RDReportDocumentEventsTest() override { delete document; }

    IConnectionPointContainer* container()
    {
        // The tests treat this pointer as borrowed and don't release it, unlike the point that
        // findPoint hands out.
        return static_cast<IConnectionPointContainer*>(document->GetInterface(IID_IConnectionPointContainer));
    }

    // The point of `iid` found through the container, with its reference.
    IConnectionPoint* findPoint(const IID& iid)
    {
        // A missing container and a refused id both come back as null, so callers assert on the
        // result before using it and call Release when done.
        IConnectionPointContainer* points = container();
        if (!points)
            return nullptr;
        IConnectionPoint* point = nullptr;
        if (points->FindConnectionPoint(iid, &point) != S_OK)
            return nullptr;
        return point;
    }

    // As a member, the module is built before the constructor body creates the document and
    // destroyed after the destructor body has deleted it, so it is there for the document's whole
    // life.
    TestModule module;
    RDReportDocument* document = nullptr;
};

// The per-point tests loop over this table. The enumeration test keeps its own expected list, so a
// change to the document's points has to be made in both.
const IID* const eventInterfaces[] = {
    &IID_IReportEvent,
    &IID_ICommandUpdateEvent,
    &IID_ILumoraReportSourceEvents,
    &IID_ILumoraReportExportEvents,
};

TEST_F(RDReportDocumentEventsTest, TheContainerListsTheFourPointsInMapOrder)
{
    IConnectionPointContainer* points = container();
    ASSERT_NE(points, nullptr);
    IEnumConnectionPoints* enumerator = nullptr;
    ASSERT_EQ(points->EnumConnectionPoints(&enumerator), S_OK);
    std::vector<IID> listed;
    IConnectionPoint* point = nullptr;
    ULONG fetched = 0;
    // One point is fetched per step, and the loop ends at the first answer that isn't S_OK with
    // one item. Each fetched point carries a reference, which is given back once its id has been
    // read.
    while (enumerator->Next(1, &point, &fetched) == S_OK && fetched == 1) {
        IID iid{};
        EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
        listed.push_back(iid);
        point->Release();
    }
    enumerator->Release();
    const std::vector<IID> expected = {IID_IReportEvent, IID_ICommandUpdateEvent, IID_ILumoraReportSourceEvents,
        IID_ILumoraReportExportEvents};
    // Comparing whole vectors checks the order and the number of points together, so an extra,
    // missing or moved point fails here.
    EXPECT_EQ(listed, expected);

    IConnectionPoint* none = nullptr;
    EXPECT_EQ(points->FindConnectionPoint(IID_Unrelated, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(RDReportDocumentEventsTest, EachPointAcceptsSinksOfItsInterfaceOnly)
{
    for (const IID* iid : eventInterfaces) {
        SCOPED_TRACE(testing::PrintToString(*iid));
        IConnectionPoint* point = findPoint(*iid);
        ASSERT_NE(point, nullptr);
        IID answered{};
        EXPECT_EQ(point->GetConnectionInterface(&answered), S_OK);
        EXPECT_EQ(answered, *iid);
        IConnectionPointContainer* back = nullptr;
        EXPECT_EQ(point->GetConnectionPointContainer(&back), S_OK);
        // The way back from a point has to lead to the same container pointer the document gave
        // out. This call adds a reference, hence the Release that follows.
        EXPECT_EQ(back, container());
        if (back)
            back->Release();

        // The reference counts tell the story of each sink. Both start at 1; the refused one stays
        // at 1, so a failed Advise keeps nothing, while the accepted one goes to 2 and returns to
        // 1 with Unadvise.
        sinktest::DispatchSink fitting(*iid);
        sinktest::DispatchSink unrelated(IID_Unrelated);
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(&unrelated, &cookie), E_NOINTERFACE);
        EXPECT_EQ(unrelated.references, 1u);
        ASSERT_EQ(point->Advise(&fitting, &cookie), S_OK);
        EXPECT_EQ(fitting.references, 2u);
        EXPECT_EQ(point->Unadvise(cookie), S_OK);
        EXPECT_EQ(fitting.references, 1u);
        point->Release();
    }
}

TEST_F(RDReportDocumentEventsTest, OnlyTheReportEventPointTakesDispatchOnlySinks)
{
    for (const IID* iid : eventInterfaces) {
        SCOPED_TRACE(testing::PrintToString(*iid));
        // One point takes a sink that offers just IDispatch; the other three want their own
        // interface and answer E_NOINTERFACE, leaving the count at 1.
        const bool accepted = *iid == IID_IReportEvent;
        IConnectionPoint* point = findPoint(*iid);
        ASSERT_NE(point, nullptr);
        sinktest::DispatchSink dispatchOnly(IID_IDispatch);
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(&dispatchOnly, &cookie), accepted ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(dispatchOnly.references, accepted ? 2u : 1u);
        if (accepted) {
            // Looks into the point's connection list to see that what it stored is the sink's
            // IDispatch pointer, since that is the interface it accepted.
            POSITION position = document->getEventConnPt().getStartPosition();
            EXPECT_EQ(document->getEventConnPt().getNextConnection(position), static_cast<IDispatch*>(&dispatchOnly));
            EXPECT_EQ(point->Unadvise(cookie), S_OK);
        }
        point->Release();
    }
}

TEST_F(RDReportDocumentEventsTest, CommandUpdatesWalkTheSinksUntilOneAnswersNonZero)
{
    struct Case {
        const char* name;
        // Selects the route: true fires through fireCommandUpdateA and expects the tag "third",
        // false through fireCommandUpdateB and expects "first".
        bool third;
        std::vector<HRESULT> answers;
        std::vector<std::string> called;
        HRESULT result;
    };
    const HRESULT failure = MakeHResult(0x80004005u);
    // The walk stops at any non-zero answer, success codes such as S_FALSE and 7 included, and
    // that answer becomes the result. With the answers S_OK, failure, S_OK, sinks 0 and 1 are
    // called, sink 2 is not, and the failure is returned. Without sinks, or when all answer 0, the
    // result is S_OK.
    const Case cases[] = {
        {"A without sinks", true, {}, {}, S_OK},
        {"B without sinks", false, {}, {}, S_OK},
        {"A to every sink answering 0", true, {S_OK, S_OK, S_OK}, {"0", "1", "2"}, S_OK},
        {"B to every sink answering 0", false, {S_OK, S_OK}, {"0", "1"}, S_OK},
        {"A stopped by the first sink", true, {S_FALSE, S_OK}, {"0"}, S_FALSE},
        {"B stopped in the middle by a failure", false, {S_OK, failure, S_OK}, {"0", "1"}, failure},
        {"A stopped by the last sink", true, {S_OK, S_OK, 7}, {"0", "1", "2"}, 7},
        {"B with the only sink answering non-zero", false, {S_FALSE}, {"0"}, S_FALSE},
    };
    IConnectionPoint* point = findPoint(IID_ICommandUpdateEvent);
    ASSERT_NE(point, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Call> log;
        std::vector<std::unique_ptr<CommandUpdateSink>> sinks;
        std::vector<DWORD> cookies;
        for (size_t index = 0; index < c.answers.size(); ++index) {
            // Holding the sinks by pointer keeps their addresses fixed while the vector grows; the
            // connection point has been given those addresses.
            sinks.push_back(std::make_unique<CommandUpdateSink>(std::to_string(index), c.answers[index], log));
            DWORD cookie = 0;
            ASSERT_EQ(point->Advise(sinks.back().get(), &cookie), S_OK);
            cookies.push_back(cookie);
        }
        // Stands for the change record's IUnknown that the sinks receive.
        sinktest::DispatchSink argument(IID_Unrelated);
        IUnknown* record = &argument;
        // The kind is different for each route and is part of the expected entry, so it has to
        // arrive at the sink unchanged.
        const int32_t kind = c.third ? 1017 : 2003;
        const HRESULT result =
            c.third ? document->fireCommandUpdateA(kind, record) : document->fireCommandUpdateB(kind, record);
        EXPECT_EQ(result, c.result);
        std::vector<Call> expected;
        for (const std::string& sink : c.called)
            expected.push_back({sink, c.third ? "third" : "first", kind, record});
        EXPECT_EQ(log, expected);
        // A count of 2 is the sink's own reference plus the connection's, so the walk itself has
        // left none behind. The sinks must be disconnected here because they die at the end of
        // this pass while the point goes on to the next case.
        for (size_t index = 0; index < sinks.size(); ++index) {
            EXPECT_EQ(sinks[index]->references, 2u);
            EXPECT_EQ(point->Unadvise(cookies[index]), S_OK);
        }
    }
    point->Release();
}

TEST_F(RDReportDocumentEventsTest, CommandUpdatesSkipSinksThatLeftAndPassANullRecord)
{
    IConnectionPoint* point = findPoint(IID_ICommandUpdateEvent);
    ASSERT_NE(point, nullptr);
    std::vector<Call> log;
    // The sink that leaves would answer S_FALSE. If it were still called, the walk would stop
    // there and "last" would be absent from the log, so the expected list catches it in two ways.
    CommandUpdateSink first("first", S_OK, log), leaving("leaving", S_FALSE, log), last("last", S_OK, log);
    DWORD firstCookie = 0, leavingCookie = 0, lastCookie = 0;
    ASSERT_EQ(point->Advise(&first, &firstCookie), S_OK);
    ASSERT_EQ(point->Advise(&leaving, &leavingCookie), S_OK);
    ASSERT_EQ(point->Advise(&last, &lastCookie), S_OK);
    ASSERT_EQ(point->Unadvise(leavingCookie), S_OK);

    // A negative kind and a null record are passed through as they are; neither keeps the sinks
    // from being called.
    EXPECT_EQ(document->fireCommandUpdateB(-1, nullptr), S_OK);
    const std::vector<Call> expected = {{"first", "first", -1, nullptr}, {"last", "first", -1, nullptr}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(point->Unadvise(firstCookie), S_OK);
    EXPECT_EQ(point->Unadvise(lastCookie), S_OK);
    point->Release();
}

TEST_F(RDReportDocumentEventsTest, DestroyingTheDocumentReleasesTheSinks)
{
    std::vector<Call> log;
    CommandUpdateSink commandSink("command", S_OK, log);
    sinktest::DispatchSink eventSink(IID_IReportEvent), sourceSink(IID_ILumoraReportSourceEvents),
        exportSink(IID_ILumoraReportExportEvents);
    // One sink per point, all left connected on purpose: no cookie is kept, so the document's
    // destructor is the only thing that can give their references back.
    const std::pair<const IID*, IUnknown*> connections[] = {{&IID_IReportEvent, &eventSink},
        {&IID_ICommandUpdateEvent, &commandSink}, {&IID_ILumoraReportSourceEvents, &sourceSink},
        {&IID_ILumoraReportExportEvents, &exportSink}};
    for (const auto& [iid, sink] : connections) {
        IConnectionPoint* point = findPoint(*iid);
        ASSERT_NE(point, nullptr);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
        // The test's own reference to the point is dropped at once, so that the connections alone
        // remain when the document is deleted.
        point->Release();
    }
    delete document;
    // Without this the fixture's destructor would delete the document a second time.
    document = nullptr;
    for (const ULONG references : {commandSink.references, eventSink.references, sourceSink.references,
             exportSink.references})
        EXPECT_EQ(references, 1u);
}

TEST_F(RDReportDocumentEventsTest, InvalidatingPagesReachesTheViewsOfTheWholeTree)
{
    struct Case {
        const char* name;
        bool fromSubDocument;
        bool regenerate;
        // The views that hear 1072 with the record, then those that hear
        // the child change (hint 3).
        std::vector<std::string> invalidated;
        std::vector<std::string> childChanged;
    };
    // From the main report the invalidation goes down to the views of both subreports. From sub1
    // it reaches sub1's own view, while the main report's view hears only that a child changed and
    // sub2's view hears nothing.
    const Case cases[] = {
        {"main report, regenerating", false, true, {"main", "sub1", "sub2"}, {}},
        {"main report, not regenerating", false, false, {"main", "sub1", "sub2"}, {}},
        {"subreport", true, true, {"sub1"}, {"main"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* main = new RDReportDocument;
        main->m_bAutoDelete = FALSE;
        // Both subreports are built with the main report as their parent, which is what makes the
        // three documents one tree for the broadcast.
        auto* sub1 = new RDReportDocument(main, 0);
        auto* sub2 = new RDReportDocument(main, 0);
        sub1->m_bAutoDelete = FALSE;
        sub2->m_bAutoDelete = FALSE;
        std::vector<Update> updates;
        std::vector<std::string> messages;
        RecordingView mainView("main", updates, messages), sub1View("sub1", updates, messages),
            sub2View("sub2", updates, messages);
        main->AddView(&mainView);
        sub1->AddView(&sub1View);
        sub2->AddView(&sub2View);

        (c.fromSubDocument ? sub1 : main)->invalidatePages(c.regenerate);

        std::vector<std::string> invalidated, childChanged;
        const void* record = nullptr;
        for (const Update& update : updates) {
            if (update.hint == RDReportDocument::HintInvalidatePages) {
                invalidated.push_back(update.view);
                EXPECT_EQ(update.kind, 1);
                // The flag travels in the record as 1 or 0. The view's default of -1 here would
                // mean that the record was not an RDInvalidatePagesControl.
                EXPECT_EQ(update.regenerate, c.regenerate ? 1 : 0);
                // One record serves every view.
                if (record) {
                    EXPECT_EQ(update.record, record);
                }
                record = update.record;
            } else {
                // Every hint other than the invalidation has to be the child change, so an
                // unexpected broadcast fails here. Its record names the hint that the child sent
                // to its own views.
                EXPECT_EQ(update.hint, 3);
                childChanged.push_back(update.view);
                EXPECT_EQ(update.childHint, RDReportDocument::HintInvalidatePages);
            }
        }
        EXPECT_EQ(invalidated, c.invalidated);
        EXPECT_EQ(childChanged, c.childChanged);
        // Invalidation travels through OnUpdate alone; no view gets a window message for it.
        EXPECT_TRUE(messages.empty());
        // The views are still attached at this point and are destroyed after the main report, at
        // the end of the pass.
        delete main;
    }
}

TEST_F(RDReportDocumentEventsTest, MessagesGoToTheFirstViewOnly)
{
    struct Case {
        const char* name;
        int viewCount;
        UINT message;
        WPARAM wParam;
        LRESULT firstAnswer;
    };
    // In the failed load, view0 answers 5 and 5 is what the caller gets, although view1 stands
    // ready with 9. With no views nothing is logged and the answer is 0.
    const Case cases[] = {
        {"store view information without views", 0, RDReportDocument::MessageViewInfo, 1, 0},
        {"load view information without views", 0, RDReportDocument::MessageViewInfo, 0, 0},
        {"store view information", 2, RDReportDocument::MessageViewInfo, 1, 0},
        {"a failed load of view information", 2, RDReportDocument::MessageViewInfo, 0, 5},
        {"legacy view information to the only view", 1, RDReportDocument::MessageLegacyViewInfo, 0, 0},
        {"before a refresh of saved data", 3, RDReportDocument::MessageSavedDataRefresh, 1, 0},
        {"after a refresh of saved data", 2, RDReportDocument::MessageSavedDataRefresh, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Update> updates;
        std::vector<std::string> messages;
        std::vector<std::unique_ptr<RecordingView>> views;
        for (int index = 0; index < c.viewCount; ++index) {
            // Only the first view would answer non-zero; the others must not be asked.
            views.push_back(std::make_unique<RecordingView>(
                "view" + std::to_string(index), updates, messages, index == 0 ? c.firstAnswer : 9));
            document->AddView(views.back().get());
        }
        const LRESULT answer = document->sendMessageToFirstView(c.message, c.wParam);
        EXPECT_EQ(answer, c.viewCount ? c.firstAnswer : 0);
        std::vector<std::string> expected;
        // The trailing 0 is the lParam, which the call below the table leaves out.
        if (c.viewCount)
            expected.push_back("view0 " + std::to_string(c.message) + " " + std::to_string(c.wParam) + " 0");
        EXPECT_EQ(messages, expected);
        // The document outlives the pass, so this case's views have to be gone before the next one
        // adds its own; otherwise an old view would still be the first.
        views.clear();
    }
}

// A change record whose IUnknown, as listeners receive it, is the test's
// object.
class AnsweringChangeRecord : public CSChangeData {
public:
    explicit AnsweringChangeRecord(IUnknown* answer) : m_answer(answer) {}
    // Gives the same object for whatever interface is asked, with a reference added as COM
    // requires. The caller has to release it, which the test sees in the object's count.
    HRESULT queryInterface(REFIID, void** object) override
    {
        m_answer->AddRef();
        *object = m_answer;
        return S_OK;
    }

private:
    // Held without a reference of its own, so the object has to outlive the record.
    IUnknown* m_answer;
};

TEST_F(RDReportDocumentEventsTest, ChangesReachTheHostsWithTheRecordOnlyForTheKindsThatCarryIt)
{
    IConnectionPoint* point = findPoint(IID_ICommandUpdateEvent);
    ASSERT_NE(point, nullptr);
    std::vector<Call> log;
    // Both sinks answer S_OK, because a non-zero answer from the first would end the walk before
    // the second.
    CommandUpdateSink first("first", S_OK, log), second("second", S_OK, log);
    DWORD firstCookie = 0, secondCookie = 0;
    ASSERT_EQ(point->Advise(&first, &firstCookie), S_OK);
    ASSERT_EQ(point->Advise(&second, &secondCookie), S_OK);
    sinktest::DispatchSink recordObject(IID_Unrelated);
    AnsweringChangeRecord record(&recordObject);
    struct Case {
        int32_t kind;
        bool withRecord;
    };
    // Every kind reaches both hosts; the table only decides whether the record goes with it. For
    // 2005 the sinks get the record's object, for 2006 they get null, although fireChange is given
    // the record both times.
    const Case cases[] = {
        {1000, true}, {1001, true}, {1005, false}, {1019, false}, {1025, true}, {1036, false}, {1037, true},
        {1039, false}, {1066, true}, {1069, false}, {2000, true}, {2005, true}, {2006, false}, {999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        log.clear();
        document->fireChange(nullptr, c.kind, &record);
        IUnknown* passed = c.withRecord ? static_cast<IUnknown*>(&recordObject) : nullptr;
        const std::vector<Call> expected = {{"first", "first", c.kind, passed}, {"second", "first", c.kind, passed}};
        EXPECT_EQ(log, expected);
        EXPECT_EQ(recordObject.references, 1u) << "the record's interface is released after the walk";
    }

    // Kind 1001 got through in the loop above, so silence here is due to the switches. Each is
    // tried alone, and the log is read after both are off again, which shows that a held or
    // suspended change isn't delivered late either.
    log.clear();
    document->setListenerNotificationsHeld(true);
    document->fireChange(nullptr, 1001, &record);
    document->setListenerNotificationsHeld(false);
    document->setChangesSuspended(true);
    document->fireChange(nullptr, 1001, &record);
    document->setChangesSuspended(false);
    EXPECT_TRUE(log.empty()) << "held back or suspended, the hosts hear nothing";
    EXPECT_EQ(point->Unadvise(firstCookie), S_OK);
    EXPECT_EQ(point->Unadvise(secondCookie), S_OK);
    point->Release();
}

// With view updates suppressed a change reaches neither the views nor the
// designer hosts; switched off again, both hear of the next one.
TEST_F(RDReportDocumentEventsTest, SuppressedViewUpdatesReachNeitherViewsNorHosts)
{
    EXPECT_EQ(document->getSuppressViewUpdates(), 0) << "off for a new document";
    IConnectionPoint* point = findPoint(IID_ICommandUpdateEvent);
    ASSERT_NE(point, nullptr);
    std::vector<Call> log;
    CommandUpdateSink sink("sink", S_OK, log);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    std::vector<Update> updates;
    std::vector<std::string> messages;
    RecordingView view("view", updates, messages);
    document->AddView(&view);
    CSChangeData record;

    document->setSuppressViewUpdates(1);
    document->fireChange(nullptr, 1012, &record);
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(log.empty());

    document->setSuppressViewUpdates(0);
    document->fireChange(nullptr, 1012, &record);
    // A size of exactly 1 shows that the suppressed change was dropped and not replayed. ASSERT is
    // used because the next line reads the first element.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].hint, 1012);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, 1012);

    // The view and the sink are locals that end before the fixture's document does, so both are
    // detached from it here.
    document->RemoveView(&view);
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    point->Release();
}

// A designer host whose change handler throws.
class ThrowingCommandUpdateSink : public CommandUpdateSink {
public:
    using CommandUpdateSink::CommandUpdateSink;
    // The call is logged before the throw, so the log proves that the host was reached even though
    // no answer ever comes back.
    HRESULT OnChange(int32_t kind, IUnknown* record) override
    {
        (void)CommandUpdateSink::OnChange(kind, record);
        throw std::runtime_error("a host's fault");
    }
};

TEST_F(RDReportDocumentEventsTest, AHostThatThrowsFailsItsNotificationAndTheChangeStands)
{
    IConnectionPoint* point = findPoint(IID_ICommandUpdateEvent);
    ASSERT_NE(point, nullptr);
    std::vector<Call> log;
    ThrowingCommandUpdateSink throwing("throwing", S_OK, log);
    CommandUpdateSink after("after", S_OK, log);
    DWORD throwingCookie = 0, afterCookie = 0;
    ASSERT_EQ(point->Advise(&throwing, &throwingCookie), S_OK);
    ASSERT_EQ(point->Advise(&after, &afterCookie), S_OK);
    // The exception comes back as E_FAIL, which is non-zero and so ends the walk like any other
    // such answer.
    EXPECT_EQ(document->fireCommandUpdateB(1036, nullptr), E_FAIL);
    EXPECT_NO_THROW(document->fireChange(nullptr, 1036, nullptr));
    // One entry for each of the two fires above, and none from the second sink, which was
    // connected after the throwing one.
    const std::vector<Call> expected = {{"throwing", "first", 1036, nullptr}, {"throwing", "first", 1036, nullptr}};
    EXPECT_EQ(log, expected) << "the failure stops the walk before the next host";
    EXPECT_EQ(point->Unadvise(throwingCookie), S_OK);
    EXPECT_EQ(point->Unadvise(afterCookie), S_OK);
    point->Release();
}

TEST_F(RDReportDocumentEventsTest, AChangeMakesThePagesStaleUnlessTheReportPrints)
{
    struct Case {
        const char* name;
        bool printing;
        int32_t hint;
        bool stale;
    };
    // A change makes the pages stale when its hint tells of the model and no printing is under
    // way. The document's own hints, sent before a save or to invalidate pages, leave the state
    // alone.
    const Case cases[] = {
        {"a model change while designing", false, 1001, true},
        {"a model change with no record", false, 1036, true},
        {"a model change while printing", true, 1001, false},
        {"the document's word to its views", false, RDReportDocument::HintBeforeSave, false},
        {"a page invalidation", false, RDReportDocument::HintInvalidatePages, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool cancel = false;
        // Each pass sets up the state a stale report loses, a finished pre-save check and a known
        // print date, because an earlier case may have reset both.
        document->preSaveCheck(cancel);
        ASSERT_TRUE(document->isPreSaveDone());
        document->setPrintDate(2459000, false);
        {
            std::unique_ptr<RDPrintingInProgress> printing;
            // The guard marks the document as printing for as long as it lives. The enclosing
            // block ends it right after the change, before the checks and the next case.
            if (c.printing)
                printing = std::make_unique<RDPrintingInProgress>(*document);
            document->fireChange(nullptr, c.hint, nullptr);
        }
        EXPECT_EQ(document->isPreSaveDone(), !c.stale);
        // For hint 1001 the date falls from 2459000 to -1 while designing; with the printing guard
        // alive it stays 2459000 and the pre-save check still counts as done.
        EXPECT_EQ(document->getPrintDate(), c.stale ? -1 : 2459000);
    }
}

} // namespace
