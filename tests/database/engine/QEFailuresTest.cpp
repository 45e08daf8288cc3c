/*
 * Checks how engine results turn into status codes, messages and chains of error records. The
 * StatusFromHResultTest cases compare the mapping with ResultRows, a table of expected values kept
 * apart from the code under test. The GetErrorInfoTextTest cases plant a TestEngineError as the
 * thread's COM error object, fill in its fields, call GetErrorInfoText and read the reported
 * records back with chainOf. The object must be planted before each call that is to see it,
 * because a call with a failure takes it off the thread.
 */
#include "database/engine/QEFailures.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "engines/queryengine/IQEErrorCollection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/ComException.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// A row of the table: a run of results, the status of its first result,
// whether the status steps with the result, and the status's message
// ("%1s" standing for the detail).
struct ResultRow {
    // Both ends of the run belong to it. The results are held unsigned, so that failures, which
    // are negative as HRESULT, compare in their hexadecimal order.
    uint32_t first;
    uint32_t last;
    uint32_t status;
    // When set, the status grows with the distance from the first result: 0x800D4002 lies 2 past
    // 0x800D4000 and gives 31862 + 2 = 31864. Otherwise the whole run shares one status.
    bool stepping;
    const char16_t* message;
};

constexpr const char16_t* EngineErrorText = u"Query Engine Error: '%1s'";
constexpr const char16_t* DataObjectText = u"Data Object cannot be opened/accessed.";

// The runs do not overlap, so the order of the rows does not affect a lookup. The bounds are
// hexadecimal: between the rows ending at 0x80049009 and starting at 0x80049010 lie the six
// results 0x8004900A to 0x8004900F, which belong to no row.
const ResultRow ResultRows[] = {
    {0x80004001u, 0x80004001u, 14593, false, u"Not implemented."},
    {0x8007000Eu, 0x8007000Eu, 14594, false, u"Memory full."},
    {0x80070005u, 0x80070005u, 31833, false, DataObjectText},
    {0x80070057u, 0x80070057u, 31853, false, u"Invalid Argument provided."},
    {0x80040154u, 0x80040154u, 31820, false, u"Failed to load database information."},
    {0x8002000Bu, 0x8002000Bu, 31840, false, u"Cannot find the QE property."},
    {0x80049000u, 0x80049000u, 31816, false, u"Logon failed."},
    {0x80049001u, 0x80049001u, 31837, false, u"Failed to open the connection."},
    {0x80049002u, 0x80049002u, 31826, false, u"Failed to open a rowset."},
    {0x80049003u, 0x80049004u, 31810, false, EngineErrorText},
    {0x80049005u, 0x80049005u, 31820, false, u"Failed to load database information."},
    {0x80049006u, 0x80049009u, 31810, false, EngineErrorText},
    {0x80049010u, 0x80049023u, 31810, false, EngineErrorText},
    {0x80049024u, 0x80049024u, 31826, false, u"Failed to open a rowset."},
    {0x80049025u, 0x80049025u, 31854, false, u"Cannot determine the queries necessary to get data for this report."},
    // The engine's own refusal of a file outside the data folders.
    {0x80049026u, 0x80049026u, 31880, false, u"The file '%1s' lies outside the data folders of the report."},
    {0x80049100u, 0x80049100u, 31833, false, DataObjectText},
    {0x80049101u, 0x80049106u, 31810, false, EngineErrorText},
    {0x80049200u, 0x80049203u, 31810, false, EngineErrorText},
    {0x80049204u, 0x80049206u, 31833, false, DataObjectText},
    {0x80049207u, 0x80049208u, 31810, false, EngineErrorText},
    {0x80049209u, 0x80049209u, 31857, false, u"Report that has been disconnected from Lens View cannot be refreshed."},
    {0x80049210u, 0x80049210u, 31810, false, EngineErrorText},
    {0x80049300u, 0x80049300u, 31838, false, u"Error in Lens View SDK."},
    {0x80049301u, 0x80049301u, 31842, false, u"Lens View object not loaded."},
    {0x80049302u, 0x80049302u, 31843, false, u"Lens View invalid enterprise session."},
    {0x80049303u, 0x80049303u, 31844, false, u"Lens View invalid repository object."},
    {0x80049304u, 0x80049304u, 31845, false, u"Lens View integrity error."},
    {0x80049305u, 0x80049305u, 31846, false, u"Lens View Object could not be found."},
    {0x80049306u, 0x80049306u, 31847, false,
        u"Lens View no security right.\nPlease contact your System Administrator to obtain the correct set of rights "
        u"for the Lens View objects that this report is based upon."},
    {0x80049307u, 0x80049307u, 31848, false, u"Lens View invalid object property."},
    {0x80049308u, 0x80049308u, 31849, false, u"Lens View error in formula field."},
    {0x80049309u, 0x80049309u, 31850, false, u"Lens View error in Dynamic DataConnection."},
    {0x800D3010u, 0x800D3010u, 31851, false, u"Lens View error in Filter."},
    {0x800D3011u, 0x800D3011u, 31852, false, u"Lens View error in Table Link."},
    {0x800D3012u, 0x800D3012u, 31855, false,
        u"Data Connection Access Right is not granted.\nPlease contact your System Administrator to obtain the correct "
        u"set of rights for the Lens View objects that this report is based upon."},
    {0x800D3013u, 0x800D3013u, 31858, false, u"No view right on the object, or the object is not in the repository."},
    {0x800D3014u, 0x800D3014u, 31859, false, u"Failed to load Lens View."},
    {0x800D3015u, 0x800D3015u, 31860, false, u"Failed to process Lens View."},
    {0x800D4000u, 0x800D4004u, 31862, true, u"Single Sign-On Error: '%1s'"},
};

// The status the rows give, 31809 for a failure of none.
uint32_t expectedStatus(uint32_t result)
{
    for (const ResultRow& row : ResultRows)
        if (result >= row.first && result <= row.last)
            return row.stepping ? row.status + (result - row.first) : row.status;
    return Status::UnknownQueryEngineError;
}

// Runs through 1280 + 256 + 256 results in the blocks, then through the rows themselves. A new
// engine result needs a row in ResultRows, or the sweep expects it to be unknown.
TEST(StatusFromHResultTest, EveryListedResultAndEveryResultAroundThemMapsByTheTable)
{
    // Each listed result, and all results of the blocks the listed ones lie
    // in, so that every gap is passed over too.
    const std::pair<uint32_t, uint32_t> blocks[] = {
        {0x80049000u, 0x800494FFu}, {0x800D3000u, 0x800D30FFu}, {0x800D4000u, 0x800D40FFu},
    };
    // Counts the results of the sweep, so that the last check fails if the blocks should ever come
    // out empty.
    int checked = 0;
    // ASSERT ends the test at the first mismatch; one shifted run would otherwise print a failure
    // for each of its results.
    for (const auto& [first, last] : blocks)
        for (uint32_t result = first; result <= last; ++result, ++checked)
            ASSERT_EQ(StatusFromHResult(MakeHResult(result)), expectedStatus(result)) << std::hex << result;
    // The second pass is needed for rows that lie in none of the blocks, such as 0x80004001,
    // 0x8007000E and 0x80040154.
    for (const ResultRow& row : ResultRows)
        for (uint32_t result = row.first; result <= row.last; ++result)
            ASSERT_EQ(StatusFromHResult(MakeHResult(result)), expectedStatus(result)) << std::hex << result;
    EXPECT_GT(checked, 0);
}

// Fixed pairs that do not go through expectedStatus, so a mistake in the table or its lookup
// cannot hide here. A result without the top bit is a success and gives 0, even 0x00049003, whose
// low bits equal those of the engine error 0x80049003. The failures are picked at both sides of
// the runs' edges: 0x80049106 is listed, 0x80049107 is not.
TEST(StatusFromHResultTest, TheGapsAndOtherFailuresAreUnknownAndNoSuccessIsAFailure)
{
    const struct {
        uint32_t result;
        uint32_t status;
    } cases[] = {
        {0, 0}, {1, 0}, {0x00049003u, 0}, {0x7FFFFFFFu, 0},
        {0x80049009u, 31810}, {0x8004900Au, 31809}, {0x8004900Fu, 31809}, {0x80049010u, 31810},
        {0x80049106u, 31810}, {0x80049107u, 31809}, {0x800491FFu, 31809}, {0x80049210u, 31810},
        {0x80049211u, 31809}, {0x800492FFu, 31809}, {0x8004930Au, 31809}, {0x800D3016u, 31809},
        {0x800D4005u, 31809}, {0x80004005u, 31809}, {0x80000000u, 31809}, {0xFFFFFFFFu, 31809},
        {0x80004002u, 31809},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusFromHResult(MakeHResult(c.result)), c.status) << std::hex << c.result;
}

// Ties each status to its text as well as its number: two statuses swapped in the message
// resources would pass the mapping tests but fail here.
TEST(StatusFromHResultTest, EachStatusOfTheTableHasItsMessage)
{
    TestModule module;
    for (const ResultRow& row : ResultRows) {
        for (uint32_t result = row.first; result <= row.last; ++result) {
            std::u16string expected = row.message;
            // The message is formatted with an empty detail, so the three characters of the
            // placeholder vanish and the quotes around them stay: "Query Engine Error: ''".
            // Messages without a placeholder are compared as they stand.
            if (const size_t at = expected.find(u"%1s"); at != std::u16string::npos)
                expected.replace(at, 3, u"");
            const uint32_t status = StatusFromHResult(MakeHResult(result));
            EXPECT_EQ(std::u16string(FormatErrorMessage(status, CString()).GetString()), expected)
                << std::hex << result;
        }
    }
    // The unknown status has no row in the table, so the loop above does not reach its message.
    EXPECT_EQ(std::u16string(FormatErrorMessage(Status::UnknownQueryEngineError, CString()).GetString()),
        u"Unknown Query Engine Error");
}

// The engine's COM error object as a test sees it: a source and a
// description, and when asked for, an error collection of records, with
// ways to make its calls fail.
struct Record {
    HRESULT result;
    std::u16string description;
    // Makes getResult fail for this record while the record itself can still be fetched, which is
    // a different case from getItem failing.
    bool resultFails = false;
};

// One entry of the collection, holding its own copy of the Record. The private destructor rules
// out instances on the stack; getItem creates them with new and hands them to the caller.
class TestErrorRecord final : public QEObject<ComInterface<IQEErrorRecord, IID_IQEErrorRecord, IID_IDispatch>> {
public:
    explicit TestErrorRecord(Record record) : m_record(std::move(record)) {}
    HRESULT getSource(BSTR* source) override { return HandOutText(u"", source); }
    HRESULT getResult(LONG* result) override
    {
        if (m_record.resultFails)
            return E_FAIL;
        return HandOutNumber(static_cast<LONG>(m_record.result), result);
    }
    HRESULT getDescription(BSTR* description) override
    {
        // An empty description is handed out as a null BSTR with S_OK, which COM treats as an
        // empty string. Code reading the records therefore has to cope with null after a
        // successful call.
        if (m_record.description.empty()) {
            *description = nullptr;
            return S_OK;
        }
        return HandOutText(m_record.description, description);
    }

private:
    ~TestErrorRecord() override = default;
    Record m_record;
};

// Plays both roles of the engine's error object: IErrorInfo, through which the thread's error
// object is fetched, and IQEErrorCollection, reached from it by QueryInterface. The fields are
// public and read at call time, so a test can set them after the object has been planted.
class TestEngineError final : public QEObject<ComInterface<IErrorInfo, IID_IErrorInfo>,
                                  ComInterface<IQEErrorCollection, IID_IQEErrorCollection, IID_IDispatch>> {
public:
    std::u16string source;
    std::u16string description;
    // Answers IQEErrorCollection only with it.
    bool offersCollection = false;
    std::vector<Record> records;
    // The count getCount gives in place of the number of records; records
    // past the last are handed out as copies of it.
    std::optional<LONG> reportedCount;
    // getItem fails from this index on.
    LONG failingIndex = -1;
    // Counts every getItem call, failed ones included, so that tests can tell how far the walk
    // over the records went.
    int itemCalls = 0;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // The class always implements the collection, so the refusal has to come before the base
        // class answers. The out pointer is cleared, as COM requires of a failed query.
        if (iid == IID_IQEErrorCollection && !offersCollection) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return QEObject::QueryInterface(iid, object);
    }
    HRESULT GetGUID(GUID* guid) override
    {
        *guid = GUID_NULL;
        return S_OK;
    }
    HRESULT GetSource(BSTR* text) override { return handOut(source, text); }
    HRESULT GetDescription(BSTR* text) override { return handOut(description, text); }
    HRESULT GetHelpFile(BSTR* text) override { return handOut(u"", text); }
    HRESULT GetHelpContext(DWORD* context) override
    {
        *context = 0;
        return S_OK;
    }

    HRESULT add(LONG result, LPCOLESTR text) override
    {
        records.push_back({static_cast<HRESULT>(result), TextOf(text)});
        return S_OK;
    }
    HRESULT clear() override
    {
        records.clear();
        return S_OK;
    }
    HRESULT getItem(LONG index, IQEErrorRecord** record) override
    {
        // Counted before any check, so a refused index shows up in itemCalls too.
        ++itemCalls;
        *record = nullptr;
        // With the default of -1 the first condition is false and no index fails on this account.
        if (failingIndex >= 0 && index >= failingIndex)
            return E_FAIL;
        if (index < 0 || records.empty())
            return DISP_E_BADINDEX;
        // An index past the end is moved back to the last record, which lets reportedCount claim
        // more records than exist: with one record, index 40 becomes min(40, 0) = 0. The empty
        // case must be refused above, since size() - 1 would wrap around.
        const size_t at = std::min(static_cast<size_t>(index), records.size() - 1);
        *record = new TestErrorRecord(records[at]);
        return S_OK;
    }
    HRESULT getCount(LONG* count) override
    {
        // A reportedCount that is set wins even when it is negative or far too large; only an
        // unset one gives the true size.
        return HandOutNumber(reportedCount.value_or(static_cast<LONG>(records.size())), count);
    }

private:
    ~TestEngineError() override = default;
    static HRESULT handOut(const std::u16string& text, BSTR* out)
    {
        // As with a record's description, an empty text becomes a null BSTR with S_OK.
        if (text.empty()) {
            *out = nullptr;
            return S_OK;
        }
        return HandOutText(text, out);
    }
};

// Plants a new, empty error object on the thread and returns it. The returned pointer keeps the
// object alive after the thread's reference is gone, so a test can still read itemCalls after the
// call under test.
ComPtr<TestEngineError> leaveEngineError()
{
    auto error = ComPtr<TestEngineError>::adopt(new TestEngineError);
    // The object has two COM bases; the cast picks the one SetErrorInfo takes. Any object left
    // there before is replaced.
    SetErrorInfo(0, static_cast<IErrorInfo*>(error.get()));
    return error;
}

// The chain's records from the head: code and detail.
std::vector<std::pair<uint32_t, std::u16string>> chainOf(const CSErrorInfoRef& chain)
{
    std::vector<std::pair<uint32_t, std::u16string>> records;
    // getCause leads from the newest record to the older ones, so records reported as A, B come
    // out as B, A.
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        records.emplace_back(record->getCode(), std::u16string(record->getDetail().GetString()));
    return records;
}

using Chain = std::vector<std::pair<uint32_t, std::u16string>>;

// Clears the current error chain and the thread's COM error object around each test. Either one
// left over would be picked up by the next test as if its own call had produced it.
class GetErrorInfoTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentError();
        SetErrorInfo(0, nullptr);
    }
    void TearDown() override
    {
        ClearCurrentError();
        SetErrorInfo(0, nullptr);
    }
    TestModule m_module;
};

// A success must have no side effects: it returns 0, keeps the chain reported earlier and does not
// take the COM error object.
TEST_F(GetErrorInfoTextTest, ASuccessReportsNothingAndLeavesTheErrorObject)
{
    (void)ReportError(Status::LogonFailed, 0, u"earlier");
    auto error = leaveEngineError();
    error->description = u"not to be read";
    // 0x7FFFFFFF is the largest result without the failure bit, so the decision must rest on the
    // sign and not on a comparison with S_OK.
    for (const HRESULT success : {S_OK, S_FALSE, MakeHResult(0x7FFFFFFFu)}) {
        EXPECT_EQ(GetErrorInfoText(success), 0u);
        EXPECT_EQ(chainOf(GetCurrentError()), (Chain{{Status::LogonFailed, u"earlier"}}));
    }
    ComPtr<IErrorInfo> left;
    // GetErrorInfo removes the object from the thread as it returns it; S_OK and the same pointer
    // show that nobody took it before.
    EXPECT_EQ(GetErrorInfo(0, left.out()), S_OK);
    EXPECT_EQ(left.get(), static_cast<IErrorInfo*>(error.get()));
}

// The general engine error 31810 exists to carry a text. With no object to supply one, 0x80049003
// falls back to 31809, while results with a message of their own keep their status, such as
// 0x800D4002 with 31864.
TEST_F(GetErrorInfoTextTest, WithoutAnErrorObjectAnEngineErrorHasNoTextToShowAndIsUnknown)
{
    const struct {
        uint32_t result;
        uint32_t status;
    } cases[] = {
        {0x80049003u, 31809}, {0x80049210u, 31809}, {0x80004005u, 31809}, {0x80049000u, 31816},
        {0x800D4002u, 31864}, {0x8007000Eu, 14594},
    };
    for (const auto& c : cases) {
        (void)ReportError(Status::FieldNotFound, 0, u"earlier");
        // The error reported just before must be replaced, not kept as a cause: the chain
        // afterwards holds one record only.
        EXPECT_EQ(GetErrorInfoText(MakeHResult(c.result)), c.status) << std::hex << c.result;
        EXPECT_EQ(chainOf(GetCurrentError()), (Chain{{c.status, u""}})) << std::hex << c.result;
    }
}

// Source and description are joined with a colon and a space. A description stands alone when the
// source is empty, but a source alone gives no detail at all, as the third case shows.
TEST_F(GetErrorInfoTextTest, WithoutACollectionTheDetailIsTheSourceAndTheDescription)
{
    const struct {
        const char16_t* source;
        const char16_t* description;
        bool offersEmptyCollection;
        const char16_t* detail;
    } cases[] = {
        {u"lmdb_odbc", u"no such table", false, u"lmdb_odbc: no such table"},
        {u"", u"no such table", false, u"no such table"},
        {u"lmdb_odbc", u"", false, u""},
        {u"", u"", false, u""},
        // A collection without records is as none.
        {u"lmdb_odbc", u"no such table", true, u"lmdb_odbc: no such table"},
    };
    for (const auto& c : cases) {
        // Each pass needs a fresh object, because GetErrorInfoText takes the planted one off the
        // thread.
        auto error = leaveEngineError();
        error->source = c.source;
        error->description = c.description;
        error->offersCollection = c.offersEmptyCollection;
        // An engine error keeps its code whether the object has a text or
        // not: there is an object to tell of it.
        const auto index = &c - cases;
        EXPECT_EQ(GetErrorInfoText(MakeHResult(0x80049003u)), Status::QueryEngineError) << index;
        EXPECT_EQ(chainOf(GetCurrentError()), (Chain{{Status::QueryEngineError, c.detail}})) << index;
        ComPtr<IErrorInfo> left;
        EXPECT_EQ(GetErrorInfo(0, left.out()), S_FALSE) << "the error object is taken";
    }
}

// E_FAIL and 0x8004900A both map to unknown, but a record with a text is raised to the engine
// error so that its text can be shown. The status of the whole is raised with them. The records
// are reported in index order, so the last one heads the chain, and the object's own source and
// description are left out.
TEST_F(GetErrorInfoTextTest, TwoUnknownRecordsWithTextsAreReportedAsEngineErrorsInTheirOrder)
{
    auto error = leaveEngineError();
    error->offersCollection = true;
    error->source = u"not used";
    error->description = u"not used either";
    error->records = {{E_FAIL, u"first words"}, {MakeHResult(0x8004900Au), u"second words"}};
    EXPECT_EQ(GetErrorInfoText(E_FAIL), Status::QueryEngineError);
    EXPECT_EQ(chainOf(GetCurrentError()),
        (Chain{{Status::QueryEngineError, u"second words"}, {Status::QueryEngineError, u"first words"}}));
}

// Each case sets the result passed in against the records found. The returned status belongs to
// the whole and need not occur in the chain: in the second case 31816 is returned while the chain
// holds 31809 and 31837. Chains are listed newest first, thus in the reverse order of the records.
TEST_F(GetErrorInfoTextTest, CollectedRecordsFollowTheirTexts)
{
    const struct {
        const char* name;
        uint32_t result;
        std::vector<Record> records;
        uint32_t returned;
        Chain chain;
    } cases[] = {
        {"an engine error without a text is unknown, and so is the whole", 0x80049003u,
            {{MakeHResult(0x80049004u), u""}}, 31809, {{31809, u""}}},
        {"a known record keeps its code, the whole keeps its own", 0x80049000u,
            {{MakeHResult(0x80049001u), u"refused"}, {MakeHResult(0x80049003u), u""}}, 31816,
            {{31809, u""}, {31837, u"refused"}}},
        {"a record whose result is no failure is left out", 0x80049003u,
            {{S_OK, u"fine"}, {MakeHResult(0x80049007u), u"kept"}}, 31810, {{31810, u"kept"}}},
        {"a record whose result cannot be read is left out", 0x80049003u,
            {{E_FAIL, u"lost", true}, {E_FAIL, u"kept"}}, 31810, {{31810, u"kept"}}},
        {"an unknown whole becomes an engine error with the first text", 0x80004005u,
            {{MakeHResult(0x80049000u), u""}, {E_FAIL, u"words"}}, 31810, {{31810, u"words"}, {31816, u""}}},
    };
    for (const auto& c : cases) {
        auto error = leaveEngineError();
        error->offersCollection = true;
        error->records = c.records;
        EXPECT_EQ(GetErrorInfoText(MakeHResult(c.result)), c.returned) << c.name;
        EXPECT_EQ(chainOf(GetCurrentError()), c.chain) << c.name;
    }
}

// The count is 2, yet both records drop out: one result is no failure, the other cannot be read.
// The fallback to the object's own texts must therefore depend on the number of records reported,
// not on the number offered.
TEST_F(GetErrorInfoTextTest, WhenNoRecordIsReportedTheErrorObjectsOwnTextsAre)
{
    auto error = leaveEngineError();
    error->offersCollection = true;
    error->source = u"lmdb_sqlite";
    error->description = u"own words";
    error->records = {{S_OK, u"no failure"}, {E_FAIL, u"unread", true}};
    // Unchanged here: the object has a text for the engine-error message.
    EXPECT_EQ(GetErrorInfoText(MakeHResult(0x80049003u)), Status::QueryEngineError);
    EXPECT_EQ(chainOf(GetCurrentError()), (Chain{{Status::QueryEngineError, u"lmdb_sqlite: own words"}}));
}

// A failing getItem stops the loop instead of skipping one index. Index 0 is reported, index 1
// fails and index 2 is never asked for, hence two calls. What was reported before the failure
// stays.
TEST_F(GetErrorInfoTextTest, ARecordThatCannotBeHadEndsTheWalk)
{
    auto error = leaveEngineError();
    error->offersCollection = true;
    error->records = {{E_FAIL, u"one"}, {E_FAIL, u"two"}, {E_FAIL, u"three"}};
    error->failingIndex = 1;
    EXPECT_EQ(GetErrorInfoText(E_FAIL), Status::QueryEngineError);
    EXPECT_EQ(chainOf(GetCurrentError()), (Chain{{Status::QueryEngineError, u"one"}}));
    EXPECT_EQ(error->itemCalls, 2);
}

// The lengths and counts come from the error object, so both are limited: each text to
// MaxEngineErrorTextLength characters and the walk to MaxEngineErrorRecords items.
TEST_F(GetErrorInfoTextTest, TheEnginesTextsAndRecordsAreBounded)
{
    auto error = leaveEngineError();
    error->offersCollection = true;
    // The filler ends one character short of the bound, so the surrogate pair that follows has one
    // half inside and one half outside. Cutting at the bound would leave a lone surrogate; the
    // expected text drops the pair and is MaxEngineErrorTextLength - 1 long.
    std::u16string longText(MaxEngineErrorTextLength - 1, u'x');
    longText += u"\xD83D\xDE00"; // a pair across the bound is cut whole
    longText += std::u16string(5000, u'y');
    error->records = {{E_FAIL, longText}};
    // Only one record exists; getItem hands out copies of it for all the other indexes, so the
    // walk ends by its own bound and not by a failure.
    error->reportedCount = 1'000'000;
    EXPECT_EQ(GetErrorInfoText(E_FAIL), Status::QueryEngineError);
    EXPECT_EQ(error->itemCalls, MaxEngineErrorRecords);
    const Chain chain = chainOf(GetCurrentError());
    ASSERT_EQ(chain.size(), static_cast<size_t>(MaxEngineErrorRecords));
    EXPECT_EQ(chain.front().second, std::u16string(MaxEngineErrorTextLength - 1, u'x'));

    auto plain = leaveEngineError();
    plain->source = std::u16string(10000, u's');
    plain->description = std::u16string(10000, u'd');
    // Without a collection an unknown result stays unknown although a text was found; only the
    // text of a record raises it to an engine error.
    EXPECT_EQ(GetErrorInfoText(E_FAIL), Status::UnknownQueryEngineError);
    // Source and description are cut one by one, each to the bound, and then joined; the extra 2
    // are the colon and the space.
    EXPECT_EQ(GetCurrentError()->getDetail().GetLength(), static_cast<int>(2 * MaxEngineErrorTextLength + 2));
}

// A negative count is treated like an empty collection: the object's own description is used and
// getItem is not called even once. Converted to an unsigned number, -5 would instead look like a
// huge count.
TEST_F(GetErrorInfoTextTest, ANegativeCountIsNoRecord)
{
    auto error = leaveEngineError();
    error->offersCollection = true;
    error->description = u"own words";
    error->records = {{E_FAIL, u"unseen"}};
    error->reportedCount = -5;
    EXPECT_EQ(GetErrorInfoText(E_FAIL), Status::UnknownQueryEngineError);
    EXPECT_EQ(chainOf(GetCurrentError()), (Chain{{Status::UnknownQueryEngineError, u"own words"}}));
    EXPECT_EQ(error->itemCalls, 0);
}

// ReportComException goes by the result stored in the exception and still picks up the text from
// the thread's error object, which must survive the throw.
TEST_F(GetErrorInfoTextTest, ACaughtComExceptionIsReportedByItsResultAndIsNeverASuccess)
{
    auto error = leaveEngineError();
    error->description = u"driver said no";
    try {
        ThrowIfFailed(MakeHResult(0x80049000u));
        FAIL() << "no exception";
    } catch (const ComException& exception) {
        EXPECT_EQ(ReportComException(exception), Status::LogonFailed);
    }
    EXPECT_EQ(chainOf(GetCurrentError()), (Chain{{Status::LogonFailed, u"driver said no"}}));
    // S_FALSE is a success, so it is passed through to the caller unchanged and nothing is thrown.
    EXPECT_EQ(ThrowIfFailed(S_FALSE), S_FALSE);
    // An exception that carries S_OK must still be reported with a nonzero status, since a caller
    // would read 0 as no error.
    EXPECT_NE(ReportComException(ComException(S_OK)), 0u);
}

} // namespace
