/*
 * Checks what a COM listener attached to the report document receives when a change is announced.
 * The fixture connects the listener to the document's connection point; fireChange then leads to
 * its OnChange, where a test notes the hint, keeps the record or reads it. Other tests build
 * records directly and compare their interfaces, getters and error-info answers. Reference counts
 * matter throughout: what QueryInterface hands out must be released, and a record's COM side can
 * outlive the record itself. The hint table, which decides which hints carry a record, is held
 * against a separate list of ranges.
 */
#include "report/editing/RDChangeDataReference.h"

#include "fields/definitions/RDInsertFieldData.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "report/document/ReportEventInterfaces.h"
#include "report/editing/RDChangeAlertData.h"
#include "report/editing/RDChangeNameData.h"
#include "report/editing/RDChangeSelectionData.h"
#include "report/editing/RDEditHints.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace reporttest;

// A change listener: it keeps (with a reference) what each notification
// brings, or only looks at it during the call.
class KeepingListener : public ICommandUpdateEvent {
public:
    // Balances the AddRef made in OnChange. A record handed out by takeLast is no longer in the
    // list, so it is not released a second time here.
    virtual ~KeepingListener()
    {
        for (IUnknown* kept : m_kept)
            kept->Release();
    }
    // Answers two ids with the same pointer. It takes no reference, because the counts of this
    // class are constants.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_ICommandUpdateEvent) {
            *object = static_cast<ICommandUpdateEvent*>(this);
            return S_OK;
        }
        *object = nullptr;
        // The out pointer is cleared before the refusal, as COM requires, so a caller never sees a
        // stale value.
        return E_NOINTERFACE;
    }
    // The listener is a member of the fixture and dies with it, so the counts are fixed numbers
    // and a Release from the connection point never deletes it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT OnChange(int32_t hint, IUnknown* record) override
    {
        // Noted before anything else and also for a null record, so a hint that comes alone shows
        // up as {hint, false}.
        heard.push_back({hint, record != nullptr});
        if (record && keep) {
            // The pointer is lent for the duration of the call. Storing it without a reference of
            // its own would leave m_kept with a pointer that may be dead afterwards.
            record->AddRef();
            m_kept.push_back(record);
        }
        // Calling an empty std::function throws, so the callback is tested first. It runs inside
        // the notification, while the record still exists.
        if (record && during)
            during(record);
        return S_OK;
    }
    HRESULT OnHostRequest() override { return S_OK; }
    HRESULT OnCommandUpdate(int32_t, IUnknown*) override { return S_OK; }

    // Hands the last kept record over to the caller, who releases it.
    IUnknown* takeLast()
    {
        // back() needs a non-empty list: keep must have been set, and a notification with a record
        // must have arrived, before takeLast is called.
        IUnknown* last = m_kept.back();
        // Removing the entry is what moves the reference to the caller; left in the list, it would
        // be released again by the destructor.
        m_kept.pop_back();
        return last;
    }

    struct Heard {
        int32_t hint;
        bool withRecord;
        // Lets a test compare the whole heard list with an expected one, order and length
        // included.
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    // Off by default, so the listener leaves the reference counts of record and document alone
    // unless a test asks for it.
    bool keep = false;
    std::function<void(IUnknown*)> during;

private:
    // Each entry stands for one reference that this list owns.
    std::vector<IUnknown*> m_kept;
};

// Holds an edited report with one text object and one formula, and a listener connected for the
// whole life of the test. Members are public because the lambdas of recordCases reach into the
// fixture from outside.
class ChangeDataReferenceTest : public ::testing::Test {
public:
    ChangeDataReferenceTest()
    {
        // The fixture never deletes this object. A non-zero answer from addObject is what tells
        // that the section took it.
        object = new TestObject(report.detail(), RECT{10, 20, 110, 220}, TestObject::Kind::text);
        EXPECT_NE(report.detail()->addObject(object), 0);
        // One formula serves several kinds of record: the table below also passes it to the
        // parameter, running total and SQL expression records.
        formula = report.report.addFormula(u"Price", u"1");
        // This pointer is used for the lookup and not released here, unlike the connection point
        // found through it, which the destructor releases.
        IConnectionPointContainer* points = static_cast<IConnectionPointContainer*>(
            document()->GetInterface(IID_IConnectionPointContainer));
        EXPECT_EQ(points->FindConnectionPoint(IID_ICommandUpdateEvent, &point), S_OK);
        // The cookie written here is the only handle for ending the connection, so it is kept for
        // the destructor.
        EXPECT_EQ(point->Advise(&listener, &cookie), S_OK);
    }
    ~ChangeDataReferenceTest() override
    {
        // The destructor body runs before the members go. Since listener is declared after report,
        // it is destroyed first, and without this call the document would still be connected to a
        // dead listener.
        point->Unadvise(cookie);
        point->Release();
    }

    RDReportDocument* document() { return report.report.document; }
    RDSection* detail() { return report.detail(); }

    // Declared first, so the module exists before the report is built and is destroyed after it.
    TestModule module;
    EditedReport report;
    TestObject* object = nullptr;
    RDFormulaFieldDefinition* formula = nullptr;
    KeepingListener listener;
    IConnectionPoint* point = nullptr;
    DWORD cookie = 0;
};

// Returns a pointer that carries a new reference, which the caller must release, or null when the
// id is refused. Interface has to fit the id, because the result comes from a void pointer;
// IUnknown fits them all, as each COM interface begins with it.
template <class Interface>
Interface* query(IUnknown* unknown, const IID& iid)
{
    void* found = nullptr;
    return unknown->QueryInterface(iid, &found) == S_OK ? static_cast<Interface*>(found) : nullptr;
}

// Each record class with the id it answers and whether it is an object
// record (which also answers IDRChangeObjectData's id).
struct RecordCase {
    const char* name;
    // Builds the record from the fixture given at the call, since records refer to the section,
    // object or formula of a running test.
    std::function<std::unique_ptr<RDChangeData>(ChangeDataReferenceTest&)> make;
    // Points at the id constant itself. The loop over the other cases compares these addresses to
    // recognise a record's own entry.
    const IID* iid;
    bool objectRecord;
};

// The table is built once and outlives the test that first asks for it. Its lambdas therefore
// capture nothing and receive the current fixture as a parameter.
const std::vector<RecordCase>& recordCases()
{
    // Static storage lets the lambdas use the rectangle without capturing it.
    static const RECT bounds{1, 2, 3, 4};
    using Test = ChangeDataReferenceTest;
    static const std::vector<RecordCase> all = {
        {"section height", [](Test& t) { return std::make_unique<RDChangeSectionHeightData>(t.detail(), 300); },
            &IID_IDRChangeSectionHeightData, false},
        {"object bounds",
            [](Test& t) { return std::make_unique<RDChangeObjectBoundsData>(t.object, t.detail(), bounds, 1, 2); },
            &IID_IDRChangeObjectBoundsData, true},
        {"insert object",
            [](Test& t) {
                return std::make_unique<RDInsertObjectData>(&t.report.definition(), t.object, t.detail(), bounds, 1);
            },
            &IID_IDRInsertObjectData, false},
        {"name", [](Test& t) { return std::make_unique<RDChangeNameData>(t.detail(), u"Old"); },
            &IID_IDRChangeNameData, false},
        {"object", [](Test& t) { return std::make_unique<RDChangeObjectData>(t.object); }, &IID_IDRChangeObjectData,
            true},
        {"object format", [](Test& t) { return std::make_unique<RDChangeObjectFormatData>(t.object, 1); },
            &IID_IDRChangeObjectFormatData, true},
        {"clear object", [](Test& t) { return std::make_unique<RDClearObjectData>(t.object); },
            &IID_IDRClearObjectData, true},
        {"field format", [](Test& t) { return std::make_unique<RDChangeFieldFormatData>(t.object, nullptr); },
            &IID_IDRChangeFieldFormatData, true},
        {"remove section", [](Test& t) { return std::make_unique<RDRemoveSectionData>(t.detail(), 1); },
            &IID_IDRRemoveSectionData, false},
        {"hide area", [](Test& t) { return std::make_unique<RDHideAreaData>(t.detail()->getArea()); },
            &IID_IDRHideAreaData, false},
        {"formula text",
            [](Test& t) { return std::make_unique<RDChangeFormulaTextData>(&t.report.definition(), t.formula, u"0"); },
            &IID_IDRChangeFormulaTextData, false},
        {"remove group area",
            [](Test& t) {
                return std::make_unique<RDRemoveGroupAreaData>(&t.report.definition(),
                    t.report.definition().getGroupAreaPair(0), 1);
            },
            &IID_IDRRemoveGroupAreaData, false},
        {"object contents", [](Test& t) { return std::make_unique<RDChangeObjectContentsData>(t.object); },
            &IID_IDRChangeObjectContentsData, true},
        {"formula name", [](Test& t) { return std::make_unique<RDChangeFormulaNameData>(t.formula, u"Old"); },
            &IID_IDRChangeFormulaNameData, false},
        {"parameter name", [](Test& t) { return std::make_unique<RDChangePromptVarNameData>(t.formula, u"Old"); },
            &IID_IDRChangeParameterFieldNameData, false},
        {"parameter text",
            [](Test& t) { return std::make_unique<RDChangePromptVarTextData>(t.formula, u"Prompt", u"Value"); },
            &IID_IDRChangeParameterFieldTextData, false},
        {"delete subreport", [](Test& t) { return std::make_unique<RDChangeDeleteSubreportData>(t.document()); },
            &IID_IDRChangeDeleteSubreportData, false},
        {"running total name",
            [](Test& t) { return std::make_unique<RDChangeRunningTotalNameData>(t.formula, u"Old"); },
            &IID_IDRChangeRunningTotalNameData, false},
        {"SQL expression text",
            [](Test& t) {
                return std::make_unique<RDChangeSQLExpressionTextData>(&t.report.definition(), t.formula, u"0");
            },
            &IID_IDRChangeSQLExpressionTextData, false},
        {"SQL expression name",
            [](Test& t) { return std::make_unique<RDChangeSQLExpressionNameData>(t.formula, u"Old"); },
            &IID_IDRChangeSQLExpressionNameData, false},
        {"selection",
            [](Test& t) {
                // This record gets its document through a setter instead of the constructor, so
                // the lambda needs more than one expression.
                auto record = std::make_unique<RDChangeSelectionObjects>();
                record->setDocument(t.document());
                return record;
            },
            &IID_IDRChangeSelectionObjects, false},
        {"field used", [](Test& t) { return std::make_unique<RDInsertFieldData>(t.formula); },
            &IID_IDRUpdateUsingFieldData, false},
        {"field unused", [](Test& t) { return std::make_unique<RDClearFieldData>(t.formula); },
            &IID_IDRUpdateNotUsingFieldData, false},
    };
    return all;
}

// Takes each record of the table through the same queries: its own id, the object-record id, the
// identity, the dual object, the ids of the other records and the error info. Accepted queries add
// a reference and refused ones do not, which is why the releases at the end can be counted
// exactly.
TEST_F(ChangeDataReferenceTest, EveryRecordAnswersItsOwnInterfaceAndTellsWhichSetsErrorInfo)
{
    for (const RecordCase& entry : recordCases()) {
        SCOPED_TRACE(entry.name);
        std::unique_ptr<RDChangeData> record = entry.make(*this);
        IUnknown* unknown = nullptr;
        // A failure ends the test here, because everything below goes through this pointer.
        ASSERT_EQ(record->queryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
        IUnknown* own = query<IUnknown>(unknown, *entry.iid);
        EXPECT_NE(own, nullptr);
        // For the object bounds record this finds a second interface next to its own; for the
        // section height record it stays null.
        IUnknown* base = query<IUnknown>(unknown, IID_IDRChangeObjectData);
        EXPECT_EQ(base != nullptr, entry.objectRecord || *entry.iid == IID_IDRChangeObjectData);
        // One object behind every part.
        EXPECT_EQ(query<IUnknown>(own, IID_IUnknown), unknown);
        EXPECT_NE(query<ICSDualObject>(unknown, IID_ICSDualObject), nullptr);
        for (const RecordCase& other : recordCases()) {
            // Leaves out the record's own entry and the object-record id, which was already judged
            // above. The remaining ids must be refused, and null results leave nothing to release.
            if (other.iid != entry.iid && *other.iid != IID_IDRChangeObjectData) {
                EXPECT_EQ(query<IUnknown>(unknown, *other.iid), nullptr) << other.name;
            }
        }
        auto* errors = query<ISupportErrorInfo>(unknown, IID_ISupportErrorInfo);
        ASSERT_NE(errors, nullptr);
        EXPECT_EQ(errors->InterfaceSupportsErrorInfo(*entry.iid), S_OK);
        // S_FALSE is a successful answer meaning "not this interface", so a plain test for failure
        // would miss the difference.
        EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IUnknown), S_FALSE);
        if (entry.objectRecord && *entry.iid != IID_IDRChangeObjectData) {
            // An object record answers the shared id in QueryInterface yet does not claim error
            // info for it; that claim covers its own id alone.
            EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDRChangeObjectData), S_FALSE);
        }
        // The references taken above: the first, own, base, the identity,
        // the dual-object part and errors.
        errors->Release();
        if (base)
            base->Release();
        // Three references go back through one pointer, although one of them was obtained as the
        // dual-object part. This relies on the parts sharing a single count.
        for (int i = 0; i < 3; ++i)
            unknown->Release();
        own->Release();
    }
}

TEST_F(ChangeDataReferenceTest, RecordsWithoutAnInterfaceAnswerNone)
{
    std::vector<std::unique_ptr<RDChangeData>> records;
    records.push_back(std::make_unique<RDChangeAlertData>(nullptr));
    records.push_back(std::make_unique<RDChangeAlertNameData>(nullptr, u"New"));
    records.push_back(std::make_unique<RDChangeCustomFunctionTextData>(&report.definition(), formula, u"0"));
    records.push_back(std::make_unique<RDChangeCustomFunctionNameData>(formula, u"Old"));
    records.push_back(std::make_unique<RDUpdateSelectionData>(document()));
    for (const auto& record : records) {
        // Starts as a non-null address, so finding null afterwards proves that the refused query
        // cleared it.
        void* unknown = &records;
        EXPECT_EQ(record->queryInterface(IID_IUnknown, &unknown), E_NOINTERFACE);
        EXPECT_EQ(unknown, nullptr);
    }
}

// Each block builds a record on the stack, asks it for its interface, compares the getters with
// the constructor's values and releases the interface before the record goes out of scope.
TEST_F(ChangeDataReferenceTest, TheGettersReadTheRecordsValues)
{
    // The four edges and two flags all differ, so a getter that returned a neighbour's value would
    // be noticed.
    RDChangeObjectBoundsData bounds(object, detail(), RECT{5, 6, 7, 8}, 3, 4);
    IDRChangeObjectBoundsData* moved = nullptr;
    ASSERT_EQ(bounds.queryInterface(IID_IDRChangeObjectBoundsData, reinterpret_cast<void**>(&moved)), S_OK);
    LONG edges[4] = {};
    EXPECT_EQ(moved->GetOldBounds(&edges[0], &edges[1], &edges[2], &edges[3]), S_OK);
    EXPECT_EQ(std::vector<LONG>(edges, edges + 4), (std::vector<LONG>{5, 6, 7, 8}));
    // The -1 start shows that each getter really writes: the first two give 3 and 4, and the
    // reserved one gives 0.
    SHORT flags[3] = {-1, -1, -1};
    EXPECT_EQ(moved->GetFirstFlag(&flags[0]), S_OK);
    EXPECT_EQ(moved->GetSecondFlag(&flags[1]), S_OK);
    EXPECT_EQ(moved->GetReservedFlag(&flags[2]), S_OK);
    EXPECT_EQ(std::vector<SHORT>(flags, flags + 3), (std::vector<SHORT>{3, 4, 0}));
    // The subjects' automation objects do not exist yet.
    IUnknown* subject = reinterpret_cast<IUnknown*>(&bounds);
    EXPECT_EQ(moved->GetReportObject(&subject), E_NOTIMPL);
    EXPECT_EQ(subject, nullptr);
    moved->Release();

    // The formula's syntax is set to 1 and the document's last syntax to 0. Reading the old text
    // must then turn the document's value into 1, so this getter changes state as well as
    // returning text.
    formula->setFormulaText(u"2", 1);
    document()->setLastFormulaSyntax(0);
    RDChangeFormulaTextData text(&report.definition(), formula, u"Old text");
    IDRChangeFormulaTextData* formulaText = nullptr;
    ASSERT_EQ(text.queryInterface(IID_IDRChangeFormulaTextData, reinterpret_cast<void**>(&formulaText)), S_OK);
    BSTR oldText = nullptr;
    EXPECT_EQ(formulaText->GetOldText(&oldText), S_OK);
    EXPECT_EQ(std::u16string(oldText), u"Old text");
    EXPECT_EQ(document()->getLastFormulaSyntax(), 1u);
    // A BSTR returned through an out parameter belongs to the caller.
    SysFreeString(oldText);
    formulaText->Release();

    // An SQL expression's text says nothing of a syntax.
    document()->setLastFormulaSyntax(0);
    RDChangeSQLExpressionTextData sql(&report.definition(), formula, u"Old SQL");
    IDRChangeSQLExpressionTextData* sqlText = nullptr;
    ASSERT_EQ(sql.queryInterface(IID_IDRChangeSQLExpressionTextData, reinterpret_cast<void**>(&sqlText)), S_OK);
    EXPECT_EQ(sqlText->GetOldText(&oldText), S_OK);
    EXPECT_EQ(std::u16string(oldText), u"Old SQL");
    // The formula still has syntax 1 from above, so a getter that passed the syntax on would leave
    // 1 here instead of 0.
    EXPECT_EQ(document()->getLastFormulaSyntax(), 0u);
    SysFreeString(oldText);
    sqlText->Release();

    RDInsertObjectData inserted(&report.definition(), object, detail(), RECT{9, 10, 11, 12}, 7);
    IDRInsertObjectData* insertion = nullptr;
    ASSERT_EQ(inserted.queryInterface(IID_IDRInsertObjectData, reinterpret_cast<void**>(&insertion)), S_OK);
    EXPECT_EQ(insertion->GetBounds(&edges[0], &edges[1], &edges[2], &edges[3]), S_OK);
    EXPECT_EQ(std::vector<LONG>(edges, edges + 4), (std::vector<LONG>{9, 10, 11, 12}));
    SHORT flag = 0;
    EXPECT_EQ(insertion->GetFlag(&flag), S_OK);
    EXPECT_EQ(flag, 7);
    insertion->Release();

    // The record carries two strings, and two different texts make sure that the prompt and the
    // value are not exchanged.
    RDChangePromptVarTextData prompt(formula, u"Which year?", u"2024");
    IDRChangeParameterFieldTextData* promptText = nullptr;
    ASSERT_EQ(prompt.queryInterface(IID_IDRChangeParameterFieldTextData, reinterpret_cast<void**>(&promptText)),
        S_OK);
    BSTR texts[2] = {};
    EXPECT_EQ(promptText->GetOldPromptText(&texts[0]), S_OK);
    EXPECT_EQ(promptText->GetValueText(&texts[1]), S_OK);
    EXPECT_EQ(std::u16string(texts[0]), u"Which year?");
    EXPECT_EQ(std::u16string(texts[1]), u"2024");
    SysFreeString(texts[0]);
    SysFreeString(texts[1]);
    promptText->Release();

    RDChangeNameData name(detail(), u"Section A");
    IDRChangeNameData* renamed = nullptr;
    ASSERT_EQ(name.queryInterface(IID_IDRChangeNameData, reinterpret_cast<void**>(&renamed)), S_OK);
    BSTR oldName = nullptr;
    EXPECT_EQ(renamed->GetOldName(&oldName), S_OK);
    EXPECT_EQ(std::u16string(oldName), u"Section A");
    SysFreeString(oldName);
    renamed->Release();
}

TEST_F(ChangeDataReferenceTest, AnEmptySelectionIsAnEmptyArrayAndAnObjectWithoutAutomationStopsIt)
{
    RDChangeSelectionObjects found;
    found.setDocument(document());
    IDRChangeSelectionObjects* selection = nullptr;
    ASSERT_EQ(found.queryInterface(IID_IDRChangeSelectionObjects, reinterpret_cast<void**>(&selection)), S_OK);
    VARIANT objects;
    VariantInit(&objects);
    ASSERT_EQ(selection->GetObjects(&objects), S_OK);
    EXPECT_EQ(objects.vt, VT_ARRAY | VT_DISPATCH);
    ASSERT_NE(objects.parray, nullptr);
    EXPECT_EQ(SafeArrayGetDim(objects.parray), 1u);
    LONG upper = 0;
    EXPECT_EQ(SafeArrayGetUBound(objects.parray, 1, &upper), S_OK);
    // With a lower bound of 0, an upper bound of -1 gives -1 - 0 + 1 = 0 elements. An empty
    // selection is thus a real array and not an empty variant.
    EXPECT_EQ(upper, -1);
    // Frees the array and sets the variant back to VT_EMPTY before it is used again.
    EXPECT_EQ(VariantClear(&objects), S_OK);

    // The interface obtained earlier stays open, so the next call shows that it reads the record's
    // current objects.
    EXPECT_NE(found.getObjects().add(object), 0);
    EXPECT_EQ(selection->GetObjects(&objects), E_NOTIMPL);
    // One object that cannot be given out fails the whole call, and no partly filled array is
    // returned.
    EXPECT_EQ(objects.vt, VT_EMPTY);
    selection->Release();
}

// Every hint of the table, fired with a record that has an interface: the
// listener gets the record exactly for the hints whose row says so.
TEST_F(ChangeDataReferenceTest, TheHintTableDecidesWhichHintsCarryTheRecord)
{
    std::vector<KeepingListener::Heard> expected;
    for (const RDEditHints::HintEntry& entry : RDEditHints::table()) {
        // The same kind of record goes with each hint, so a difference in what arrives can come
        // from the hint alone.
        RDChangeSectionHeightData record(detail(), 200);
        document()->fireChange(nullptr, entry.hint, &record);
        // A hint whose row says no is still expected, with withRecord false: the table holds back
        // the record and not the notification.
        expected.push_back({entry.hint, entry.toListeners});
    }
    EXPECT_EQ(listener.heard, expected);

    // A record without an interface and a hint without a record reach the
    // listener as the hint alone.
    listener.heard.clear();
    RDChangeAlertNameData alert(nullptr, u"New");
    document()->fireChange(nullptr, RDEditHints::SectionHeight, &alert);
    document()->fireChange(nullptr, RDEditHints::SectionHeight, nullptr);
    EXPECT_EQ(listener.heard, (std::vector<KeepingListener::Heard>{{1000, false}, {1000, false}}));
}

TEST_F(ChangeDataReferenceTest, HeldOrSuspendedNotificationsReachNoListener)
{
    // Drops whatever the view heard during the set-up, so the count at the end covers the two
    // calls below.
    report.view.heard.clear();
    RDChangeSectionHeightData record(detail(), 200);
    document()->setListenerNotificationsHeld(true);
    document()->fireChange(nullptr, RDEditHints::SectionHeight, &record);
    // Lifted before the next setting is made, so each of the two is tried by itself.
    document()->setListenerNotificationsHeld(false);
    document()->setChangesSuspended(true);
    document()->fireChange(nullptr, RDEditHints::SectionHeight, &record);
    document()->setChangesSuspended(false);
    EXPECT_TRUE(listener.heard.empty());
    // Two changes were fired and one reached the view. One setting therefore silences the listener
    // alone, while the other silences the view too.
    EXPECT_EQ(report.view.heard.size(), 1u);
}

TEST_F(ChangeDataReferenceTest, TheListenerReadsTheRecordDuringTheNotification)
{
    LONG height = 0;
    listener.during = [&](IUnknown* record) {
        auto* change = query<IDRChangeSectionHeightData>(record, IID_IDRChangeSectionHeightData);
        // Inside a lambda this leaves just the lambda; the test goes on, and the height check at
        // its end would then fail as well.
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->GetOldHeight(&height), S_OK);
        change->Release();
    };
    // Goes through a real edit instead of fireChange. The extra 500 makes it a change, since
    // setting the present height announces nothing.
    report.definition().changeSectionHeight(detail(), detail()->getHeight() + 500, true);
    EXPECT_EQ(listener.heard, (std::vector<KeepingListener::Heard>{{1000, true}}));
    EXPECT_GT(height, 0);
}

// A listener that keeps what it was given holds a live object after the
// record is gone: it still answers, its getters refuse, and the document
// stays locked until the last release frees it.
TEST_F(ChangeDataReferenceTest, ARecordKeptPastTheNotificationAnswersEPointer)
{
    // The baseline for the two later comparisons: higher while the record is kept, and equal again
    // after the last release.
    const LONG documentReferences = document()->m_dwRef;
    listener.keep = true;
    {
        // The inner scope destroys this record before the kept reference is used.
        RDChangeSectionHeightData record(detail(), 321);
        document()->fireChange(nullptr, RDEditHints::SectionHeight, &record);
    }
    // From here on the test owns the reference and must release it; the listener's list is empty
    // again.
    IUnknown* kept = listener.takeLast();
    EXPECT_GT(document()->m_dwRef, documentReferences);
    auto* change = query<IDRChangeSectionHeightData>(kept, IID_IDRChangeSectionHeightData);
    ASSERT_NE(change, nullptr);
    LONG height = 0;
    // The getter has no record left to read and reports that through its result instead of
    // touching freed memory.
    EXPECT_EQ(change->GetOldHeight(&height), E_POINTER);
    SHORT flag = 0;
    EXPECT_EQ(change->GetReservedFlag(&flag), E_POINTER);
    IUnknown* section = nullptr;
    EXPECT_EQ(change->GetSection(&section), E_POINTER);
    auto* errors = query<ISupportErrorInfo>(kept, IID_ISupportErrorInfo);
    ASSERT_NE(errors, nullptr);
    // This answer depends on the interface id and not on the record's data, so it is the same
    // after the record has gone.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDRChangeSectionHeightData), S_OK);
    errors->Release();
    change->Release();
    kept->Release();
    // Three references were released: errors, change and kept. The document's count falls back
    // with the last of them.
    EXPECT_EQ(document()->m_dwRef, documentReferences);
}

} // namespace

namespace {

// The table holds every hint of both series once, in order, and hands the
// record to listeners for exactly the ranges the document's notification
// names.
TEST(EditHintTableTest, CoversBothSeriesAndMatchesTheListenerRanges)
{
    // Both ends of a range belong to it, and a single hint is written as a pair of equal numbers.
    // Hint 1019, for example, lies between 1018 and 1020 and so does not carry its record.
    const std::pair<int32_t, int32_t> toListeners[] = {{1000, 1004}, {1008, 1018}, {1020, 1022}, {1025, 1031},
        {1033, 1035}, {1037, 1038}, {1040, 1040}, {1042, 1043}, {1045, 1046}, {1049, 1049}, {1054, 1054},
        {1056, 1068}, {2000, 2005}};
    std::vector<int32_t> expectedHints;
    // 82 hints from 1000 to 1081 and 6 from 2000 to 2005 make 88 rows in the table.
    for (int32_t hint = 1000; hint <= 1081; ++hint)
        expectedHints.push_back(hint);
    for (int32_t hint = 2000; hint <= 2005; ++hint)
        expectedHints.push_back(hint);
    std::vector<int32_t> hints;
    for (const RDEditHints::HintEntry& entry : RDEditHints::table()) {
        hints.push_back(entry.hint);
        bool inRange = false;
        for (const auto& [first, last] : toListeners)
            inRange = inRange || (entry.hint >= first && entry.hint <= last);
        EXPECT_EQ(entry.toListeners, inRange) << entry.hint;
        // Looking a hint up must agree with reading its row, so both ways are compared with the
        // same range.
        EXPECT_EQ(RDEditHints::reachesListeners(entry.hint), inRange) << entry.hint;
    }
    // Comparing whole lists catches a missing, repeated or misplaced row at once.
    EXPECT_EQ(hints, expectedHints);
    // 999 lies just below the first series and 2006 just above the second: an unknown hint has no
    // row and counts as not reaching listeners.
    EXPECT_EQ(RDEditHints::findHint(999), nullptr);
    EXPECT_FALSE(RDEditHints::reachesListeners(2006));
}

} // namespace
