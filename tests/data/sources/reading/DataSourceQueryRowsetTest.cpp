// A reading data source over the rows of a real query: an SQLite table
// read through the query engine, each value in its raw form, long texts
// beside the record, nulls absent, and every row saved.
#include "data/sources/reading/DSQueryRowset.h"

#include "data/records/DSMemoValue.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "platform/user/MessageBox.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

using namespace reporttest;

namespace {

// The first field starts at byte 2 because the bytes before it hold the value-present bits: the
// tests find field 2's bit as 0x04 and field 3's as 0x08 in byte 0, that is 1 shifted left by the
// field's key.
constexpr uint32_t QueryIdOffset = 2;
// The number at offset 2 takes 8 bytes, so the name starts right behind it, at 10.
constexpr uint32_t QueryNameOffset = 10;
// Counted in bytes, so 512 UTF-16 units. Order 9's name of 300 units takes 600 bytes and would
// fit, yet it is expected beside the record: the length of a text decides that, not only the width
// of its place.
constexpr uint32_t QueryNameWidth = 1024;
constexpr uint32_t QueryCountRows = 30;

// The report's side for a query on the orders table.
class QueryReading : public TestReading {
public:
    // Only a reference is kept, so the data interface must outlive this object. TearDown therefore
    // drops the data source, which owns the reading, before it drops m_data.
    explicit QueryReading(DBDataInterface& data) : m_data(data) {}
    // Opens a rowset over the fields in the layout as it stands at the time of the call, so a test
    // may still add fields after makeSource. An attempt is counted before it is made, and a failed
    // one leaves `rowset` and `sql` untouched.
    [[nodiscard]] uint32_t openQuery(std::unique_ptr<DSDataSourceRowset>& rowset) override
    {
        ++queriesOpened;
        std::unique_ptr<DSQueryRowset> made;
        if (const uint32_t status = DSQueryRowset::open(m_data, layout.databaseFields, {}, made))
            return status;
        // The text is copied out before the move, since `made` is null afterwards.
        sql = made->getSqlText();
        rowset = std::move(made);
        return Status::Ok;
    }
    // The statement of the last query opened, kept here because the data source takes the rowset
    // itself away.
    CString sql;

private:
    DBDataInterface& m_data;
};

// Gives each test its own SQLite file and a whole chain to read it: engine, connection, data
// interface and report fields. A test then calls makeSource for a data source over that chain, or
// opens a rowset on m_data directly.
class DataSourceQueryRowsetTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_databasePath = (m_databaseFolder.path() / "orders.db").string();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, so
        // TearDown has to cope with members that were not set yet.
        ASSERT_TRUE(makeOrders());
        // The connection registry and the engine component are shared by the whole process. Both
        // are emptied first, so that the component fetched below comes from the SQLite engine
        // installed here and not from an earlier test.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // createDataInterface hands back a bare pointer, which the fixture owns from here on. The
        // status is checked first, so a failed call leaves m_data empty.
        m_data.reset(made);
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        // SQLite's own open takes the path as UTF-8, while the connection text is UTF-16, so the
        // path is converted. Braces enclose it in the text.
        const std::u16string text = u"Database={" + FromUtf8(m_databasePath) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        ComPtr<IQETable> orders;
        // The table goes by the name "orders", the same name the report's fields below are defined
        // with. The two must stay equal for the query to find their columns.
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"orders", u"orders", 1, 0, orders.out()), S_OK);
        ASSERT_EQ(m_data->addTable(orders.get()), Status::Ok);
        // Only id and name are defined for every test. The tests that read the picture column add
        // its definition themselves.
        m_id = m_report.addDatabaseField(u"orders", u"id", RDFieldDefinition::NumberType);
        m_name = m_report.addDatabaseField(u"orders", u"name", RDFieldDefinition::StringType);
    }
    void TearDown() override
    {
        // Users go before what they use: the source holds a reading that refers to m_data, and
        // m_data holds a table of the connection, which the engine made. The shared registry,
        // engine class and component follow, so that nothing of this test reaches the next.
        m_source.reset();
        m_data.reset();
        m_connection.reset();
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ReportTest::TearDown();
    }
    // Writes the table through SQLite itself rather than the query engine, so the expected rows do
    // not depend on the code under test. Returns false if the file cannot be opened or a statement
    // fails.
    bool makeOrders()
    {
        sqlite3* database = nullptr;
        if (sqlite3_open(m_databasePath.c_str(), &database) != SQLITE_OK)
            return false;
        std::string sql = "CREATE TABLE orders (id INTEGER, name TEXT, picture BLOB);";
        // Ids start at 1 and rows go in by id, so record n, counted from 0, is order n + 1. The
        // tests rely on this when they turn one into the other.
        for (uint32_t id = 1; id <= QueryCountRows; ++id) {
            std::string name = "'order " + std::to_string(id) + "'";
            // The only null name: order 7, record 6. The counts of nulls and the value-present
            // checks below depend on it being the only one.
            if (id == 7)
                name = "NULL";
            // The only long name: 300 characters, 600 bytes once in UTF-16. Order 10 follows it
            // with a short name, which shows whether a reused value keeps a tail.
            if (id == 9)
                name = "'" + std::string(300, 'n') + "'";
            sql += "INSERT INTO orders VALUES (" + std::to_string(id) + ", " + name + ", " + pictureOf(id) + ");";
        }
        // The result is kept until the database is closed, so the file is released whether or not
        // the statements succeeded.
        const bool made = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(database);
        return made;
    }
    // The picture of order `id` as an SQL literal: none for order 5, no
    // bytes for order 4, else id * 3 bytes that differ from order to order.
    static std::string pictureOf(uint32_t id)
    {
        if (id == 5)
            return "NULL";
        std::string hex;
        const char* const digits = "0123456789abcdef";
        // For order 4 the loop does not run and the literal is x'', a BLOB of no bytes, which SQL
        // holds apart from NULL. Order 1 gives the bytes 7, 8 and 9, so x'070809'.
        for (uint32_t k = 0; id != 4 && k < id * 3; ++k) {
            // The cast wraps past 255: order 30 starts at 210 and its last byte, 210 + 89 = 299,
            // becomes 43.
            const auto byte = static_cast<uint8_t>(id * 7 + k);
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        return "x'" + hex + "'";
    }
    // Replaces m_source with a fresh source that has not read anything yet. The pointer returned
    // is owned by m_source: it serves to change the layout before the read starts and to look at
    // the query afterwards, and it dangles once makeSource is called again.
    QueryReading* makeSource()
    {
        auto reading = std::make_unique<QueryReading>(*m_data);
        QueryReading* seen = reading.get();
        reading->layout.databaseFields.push_back({1, QueryIdOffset, 8, DSValueType::Number, m_id});
        reading->layout.databaseFields.push_back({2, QueryNameOffset, QueryNameWidth, DSValueType::String, m_name});
        // 10 + 1024 + 4 = 1038 bytes. A test that adds a field behind the name has to set this
        // length anew.
        reading->layout.databaseRecordLength = QueryNameOffset + QueryNameWidth + 4;
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_source->setReading(std::move(reading));
        m_source->setTotaller(std::make_unique<TestTotaller>());
        m_source->setProcessingHost(&m_host);
        return seen;
    }

    // Members are destroyed in reverse order, so the report outlives the m_id and m_name pointers
    // and the source that reads through them.
    TestReport m_report;
    // Declared before the engine and the connection, so the folder is still there when they let go
    // of the database file in it.
    TemporaryFolder m_databaseFolder;
    std::string m_databasePath;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    std::unique_ptr<DBDataInterface> m_data;
    RDDatabaseFieldDefinition* m_id = nullptr;
    RDDatabaseFieldDefinition* m_name = nullptr;
    // The source gets only a pointer to the host, so the host stands before m_source and outlives
    // it. Its step count runs on from one source to the next.
    TestHost m_host;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_F(DataSourceQueryRowsetTest, EveryRowOfTheQueryIsSavedInItsRawForm)
{
    QueryReading* reading = makeSource();
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(reading->queriesOpened, 1);
    EXPECT_NE(reading->sql.ToUtf8().find("orders"), std::string::npos) << reading->sql.ToUtf8();
    EXPECT_EQ(m_source->getRecordsRead(), QueryCountRows);
    EXPECT_EQ(m_source->getRecordsSaved(), QueryCountRows);
    EXPECT_TRUE(m_source->isComplete());
    // `record` counts from 0. `longName` is a length in UTF-16 units, or 0 for a text held in the
    // record, and `name` is null where there is no text in the record to compare.
    struct Case {
        uint32_t record;
        bool named;
        size_t longName;
        const char16_t* name;
    };
    // The first and last rows, the null name of order 7 and the long name of order 9.
    for (const Case& test : {Case{0, true, 0, u"order 1"}, Case{6, false, 0, nullptr}, Case{8, true, 300, nullptr},
             Case{29, true, 0, u"order 30"}}) {
        SCOPED_TRACE(test.record);
        DSRecurringRecord record;
        uint32_t number = test.record;
        // Starts as true so that the check below proves readRecord set it.
        bool pastEnd = true;
        ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
        ASSERT_FALSE(pastEnd);
        const uint8_t* row = record.getRowBuffer();
        double hundredths = 0;
        // Copied rather than read through a pointer, since offset 2 is not aligned for a double.
        std::memcpy(&hundredths, row + QueryIdOffset, 8);
        // Record 0 is order 1 and holds 100.0; record 29 is order 30 and holds 3000.0.
        EXPECT_EQ(hundredths, (test.record + 1) * 100.0) << "numbers are held in hundredths";
        EXPECT_EQ((row[0] & 0x04) != 0, test.named) << "the name's value-present bit";
        if (test.longName) {
            ASSERT_EQ(record.getMemoList().getSize(), 1);
            EXPECT_EQ(record.getMemoList().getAt(0)->getValueSize(), test.longName * 2);
        } else if (test.name) {
            // Reads up to the first zero unit, so this also proves that the placed text is
            // terminated.
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(row + QueryNameOffset)), test.name);
        }
        record.reset();
    }
}

TEST_F(DataSourceQueryRowsetTest, ABlobIsSavedBesideTheRecordWithAllItsBytes)
{
    RDDatabaseFieldDefinition* picture = m_report.addDatabaseField(u"orders", u"picture", RDFieldDefinition::BlobType);
    QueryReading* reading = makeSource();
    constexpr uint32_t pictureOffset = QueryNameOffset + QueryNameWidth;
    // Key 3 puts the picture's value-present bit at 0x08. The field is added after makeSource but
    // before the read starts, which is when the layout is used.
    reading->layout.databaseFields.push_back({3, pictureOffset, 8, DSValueType::Blob, picture});
    reading->layout.databaseRecordLength = pictureOffset + 8 + 4;
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), QueryCountRows);
    struct Case {
        uint32_t id;
        bool present;
        uint32_t size;
    };
    // Orders 4 and 5 are the pair that matters: both have a picture of size 0, but only order 4's
    // counts as present.
    for (const Case& test : {Case{1, true, 3}, Case{4, true, 0}, Case{5, false, 0}, Case{9, true, 27},
             Case{QueryCountRows, true, QueryCountRows * 3}}) {
        SCOPED_TRACE(test.id);
        DSRecurringRecord record;
        uint32_t number = test.id - 1;
        bool pastEnd = true;
        ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
        ASSERT_FALSE(pastEnd);
        EXPECT_EQ((record.getRowBuffer()[0] & 0x08) != 0, test.present) << "the picture's value-present bit";
        // Order 9 has two values beside its record, the long name under key 2 and the picture
        // under key 3, so the picture is looked up by key and not by position.
        const DSMemoValue* found = nullptr;
        for (int32_t i = 0; i < record.getMemoList().getSize(); ++i) {
            if (record.getMemoList().getAt(i)->getMemoIndex() == 3)
                found = record.getMemoList().getAt(i);
        }
        // Holds for order 5 as well: a null picture still has an entry of size 0 beside the
        // record, so only the value-present bit tells it from the empty one of order 4.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getValueSize(), test.size);
        record.reset();
    }
}

TEST_F(DataSourceQueryRowsetTest, AFieldWithoutDefinitionOpensNoQuery)
{
    std::vector<DSReadingField> fields{{1, QueryIdOffset, 8, DSValueType::Number, nullptr}};
    std::unique_ptr<DSQueryRowset> made;
    EXPECT_EQ(DSQueryRowset::open(*m_data, fields, {}, made), Status::NotSupported);
    EXPECT_EQ(made, nullptr);
    // The refusal leaves a current error behind, which is cleared so that it does not carry over
    // into the next test.
    ClearCurrentError();
}

TEST_F(DataSourceQueryRowsetTest, ACancelStopsTheQueryAndTheReadKeepsWhatItHad)
{
    makeSource();
    // Each look at the clock moves it 100 ms on; the user cancels in the
    // second run of the event loop, which stops the query too.
    m_host.step = 100;
    // The hook reaches the source through the fixture, so it cancels whichever source m_source
    // holds when it runs.
    m_host.onStep = [this] {
        if (m_host.steps == 2)
            m_source->setCancelled(true, false);
    };
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    // A cancel in a single pass ends as an incomplete read and not as a cancelled one, and
    // startBackgroundProcessing still returns Ok.
    EXPECT_TRUE(m_source->isIncomplete()) << "a single pass keeps what it read";
    EXPECT_FALSE(m_source->isCancelled());
    EXPECT_GT(m_source->getRecordsSaved(), 0u);
    EXPECT_LT(m_source->getRecordsRead(), QueryCountRows);
    // Complete and incomplete hold together here: the pass is over, though it did not reach all 30
    // rows.
    EXPECT_TRUE(m_source->isComplete());
}

// Answers each question with its button and keeps the questions.
class PartialDataAnswers : public IHostMessageSink {
public:
    explicit PartialDataAnswers(int answer) : m_answer(answer) {}
    int showMessageBox(const MessageBoxRequest& request) override
    {
        // Stores a copy, so the tests can look at the question after the call that asked it has
        // returned.
        asked.push_back(request);
        return m_answer;
    }
    std::vector<MessageBoxRequest> asked;

private:
    int m_answer;
};

TEST_F(DataSourceQueryRowsetTest, ACancelledTwoPassQueryAsksTheHostWhetherToKeepWhatItRead)
{
    struct Case {
        int answer;
        bool kept;
    };
    // No drops the rows read so far, Yes keeps them. Each answer gets a fresh source, since the
    // first one's read is already over.
    for (const Case& test : {Case{IDNO, false}, Case{IDYES, true}}) {
        SCOPED_TRACE(test.answer);
        makeSource();
        m_source->setTwoPassesNeeded(true);
        // The user cancels in the third run of the event loop, with the
        // query's rows half read.
        m_host.step = 100;
        // The host is shared by both cases and its count would run on, so without this the second
        // case would miss the third step and its cancel.
        m_host.steps = 0;
        m_host.onStep = [this] {
            if (m_host.steps == 3)
                m_source->setCancelled(true, false);
        };
        PartialDataAnswers answers(test.answer);
        IHostMessageSink* previous = SetHostMessageSink(&answers);
        // A record asked for in two passes has the whole pass read first.
        DSRecurringRecord record;
        uint32_t number = 0;
        // Starts as false so that the check for the refused case proves readRecord set it.
        bool pastEnd = false;
        const uint32_t status = m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true);
        // handleCancel returns false when the rows are kept. The sink is still in place, and the
        // single question expected below covers this call and readRecord together.
        const bool kept = !m_source->handleCancel(false);
        // Put back before the first ASSERT: a failing one leaves the function at once, and the
        // process would be left with a pointer to the destroyed `answers`.
        SetHostMessageSink(previous);
        record.reset();
        ASSERT_EQ(status, Status::Ok);
        EXPECT_LT(m_source->getRecordsRead(), QueryCountRows) << "the cancel came mid-pass";
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0].caption, u"Use Data Read So Far");
        // The style can carry other bits than the buttons, so only the button part is compared.
        EXPECT_EQ(answers.asked[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(kept, test.kept);
        if (test.kept) {
            EXPECT_GT(m_source->getRecordsSaved(), 0u);
            EXPECT_TRUE(m_source->isIncomplete());
        } else {
            // After No the read looks like one over an empty table: nothing saved, no data and the
            // first record past the end, with the status still Ok.
            EXPECT_EQ(m_source->getRecordsSaved(), 0u);
            EXPECT_FALSE(m_source->hasData(true));
            EXPECT_TRUE(pastEnd) << "no record to read";
        }
    }
}

} // namespace

// One value read field after field and row after row holds just what a
// fresh value reading the same field does: a null after a text, a short
// text after a long one and a number after a text keep nothing behind.
TEST_F(DataSourceQueryRowsetTest, AValueReadAgainHoldsOnlyTheFieldReadIntoIt)
{
    // Used for its layout and query only. The source is not started; the test walks the rowset
    // itself.
    QueryReading* reading = makeSource();
    std::unique_ptr<DSDataSourceRowset> rowset;
    ASSERT_EQ(reading->openQuery(rowset), Status::Ok);
    DSRowValue reused = DSRowValue::ofText(u"left from before");
    // Text and bytes are both filled beforehand, which no single read would leave, so a getValue
    // that clears only one of them shows at the first field.
    reused.bytes.assign(8, 0xAB);
    uint32_t rows = 0;
    uint32_t nulls = 0;
    for (bool atEnd = false;;) {
        ASSERT_EQ(rowset->moveNext(atEnd), Status::Ok);
        if (atEnd)
            break;
        ++rows;
        // Name, id, name: within a row a number follows a text and a text a number, and from row
        // to row a name follows a name. Row 7's null thus comes after "order 6", and "order 10"
        // after the 300 characters of order 9.
        for (size_t field : {size_t{1}, size_t{0}, size_t{1}}) {
            SCOPED_TRACE(testing::Message() << "row " << rows << " field " << field);
            DSRowValue fresh;
            ASSERT_EQ(rowset->getValue(field, fresh), Status::Ok);
            ASSERT_EQ(rowset->getValue(field, reused), Status::Ok);
            EXPECT_EQ(reused.isNull, fresh.isNull);
            EXPECT_EQ(reused.isText, fresh.isText);
            EXPECT_EQ(reused.text, fresh.text);
            EXPECT_EQ(reused.bytes, fresh.bytes);
            nulls += fresh.isNull ? 1 : 0;
        }
    }
    EXPECT_EQ(rows, QueryCountRows);
    EXPECT_EQ(nulls, 2u) << "order 7's name, read twice";
    // Only fields 0 and 1 exist. The refusal must also empty the value, which still held "order
    // 30" from the last row.
    EXPECT_EQ(rowset->getValue(5, reused), Status::NotSupported);
    EXPECT_TRUE(reused.isNull);
    EXPECT_TRUE(reused.text.empty() && reused.bytes.empty());
}

// Each value SQLite lends, row after row into one list of lent values, is
// placed as the same value read through getValue: a null after a number, a
// short text after a long one keep nothing behind. A BLOB, a number read
// for a text field and a text read for a number field are not lent (but as
// nulls): getValue converts or refuses them.
TEST_F(DataSourceQueryRowsetTest, EachLentValueIsPlacedAsTheValueGetValueReads)
{
    RDDatabaseFieldDefinition* picture = m_report.addDatabaseField(u"orders", u"picture", RDFieldDefinition::BlobType);
    constexpr uint32_t recordLength = QueryNameOffset + QueryNameWidth + 4;
    // Places overlap, which does no harm here as each field is placed into buffers of its own. The
    // last two fields cross type and column: the id read as text and the name read as a number.
    const std::vector<DSReadingField> fields = {
        {1, QueryIdOffset, 8, DSValueType::Number, m_id},
        {2, QueryNameOffset, QueryNameWidth, DSValueType::String, m_name},
        {3, QueryNameOffset, QueryNameWidth, DSValueType::Blob, picture},
        {4, QueryNameOffset, QueryNameWidth, DSValueType::String, m_id},
        {5, QueryIdOffset, 8, DSValueType::Number, m_name},
    };
    // By index into `fields`, for values that are not null.
    const bool lends[] = {true, true, false, false, false};
    std::unique_ptr<DSQueryRowset> rowset;
    ASSERT_EQ(DSQueryRowset::open(*m_data, fields, {}, rowset), Status::Ok);
    std::vector<DSLentValue> reused;
    DSRowValue spare;
    uint32_t rows = 0;
    for (bool atEnd = false;;) {
        ASSERT_EQ(rowset->moveNext(atEnd), Status::Ok);
        if (atEnd)
            break;
        ++rows;
        // Lends the whole row at once, so the name lent here must still be readable after getValue
        // has read the id in the loop below.
        ASSERT_EQ(rowset->lendValues(reused), Status::Ok);
        ASSERT_EQ(reused.size(), fields.size());
        for (size_t field = 0; field < fields.size(); ++field) {
            SCOPED_TRACE(testing::Message() << "row " << rows << " field " << field);
            // Both buffers start from the same filler, so a byte written by one way of placing and
            // not by the other shows as a difference.
            std::vector<uint8_t> placedLent(recordLength, 0xCD);
            std::vector<uint8_t> placedRead(recordLength, 0xCD);
            DSMemoValCollection lentMemos;
            DSMemoValCollection readMemos;
            const bool lent = reused[field].kind != DSLentValue::Kind::Unlent;
            if (lent) {
                ASSERT_EQ(DSDataSource::placeLentValue(fields[field], reused[field], placedLent, lentMemos, spare),
                    Status::Ok);
            }
            // A name is no number: getValue refuses it, and it is not lent.
            DSRowValue read;
            const uint32_t readStatus = rowset->getValue(field, read);
            ClearCurrentError();
            // Only index 4, the name read as a number, is refused, and in row 7 even that succeeds
            // because a null needs no conversion.
            ASSERT_EQ(readStatus == Status::Ok, field != 4 || rows == 7) << "order 7 has no name";
            // A null is lent whatever the field's type, but a BLOB's.
            ASSERT_EQ(lent, lends[field] || (read.isNull && readStatus == Status::Ok && field != 2));
            if (!lent)
                continue;
            ASSERT_EQ(DSDataSource::placeValue(fields[field], read, placedRead, readMemos), Status::Ok);
            EXPECT_EQ(placedLent, placedRead);
            ASSERT_EQ(lentMemos.getSize(), readMemos.getSize());
            for (int32_t i = 0; i < lentMemos.getSize(); ++i) {
                void* lentBytes = nullptr;
                void* readBytes = nullptr;
                lentMemos.getAt(i)->getValue(lentBytes);
                readMemos.getAt(i)->getValue(readBytes);
                ASSERT_EQ(lentMemos.getAt(i)->getValueSize(), readMemos.getAt(i)->getValueSize());
                EXPECT_EQ(std::memcmp(lentBytes, readBytes, readMemos.getAt(i)->getValueSize()), 0);
            }
        }
    }
    EXPECT_EQ(rows, QueryCountRows);
}

namespace {

// Two lists of memo values hold the same texts for the same fields and
// places, in the same order.
void expectSameRowMemos(DSMemoValCollection& placed, DSMemoValCollection& expected)
{
    // A fatal failure returns from this helper only; the calling test goes on with its next check.
    ASSERT_EQ(placed.getSize(), expected.getSize());
    for (int32_t i = 0; i < placed.getSize(); ++i) {
        DSMemoValue* one = placed.getAt(i);
        DSMemoValue* other = expected.getAt(i);
        EXPECT_EQ(one->getFieldDefinition(), other->getFieldDefinition());
        EXPECT_EQ(one->getRecordOffset(), other->getRecordOffset());
        void* oneBytes = nullptr;
        void* otherBytes = nullptr;
        one->getValue(oneBytes);
        other->getValue(otherBytes);
        // The sizes are checked first so that the comparison does not run past the shorter value.
        ASSERT_EQ(one->getValueSize(), other->getValueSize());
        EXPECT_EQ(std::memcmp(oneBytes, otherBytes, other->getValueSize()), 0);
    }
}

} // namespace

// A whole row placed in one walk, row after row into the same buffer, holds
// the bytes of each value read through getValue and placed by placeValue in
// the fields' order: lent numbers and texts (a null, a long text beside the
// record, a text cut to a narrow place) and a number of a string field,
// which is not lent; a BLOB's place is left as it was.
TEST_F(DataSourceQueryRowsetTest, ARowPlacedInOneWalkHoldsEachValueReadAndPlaced)
{
    RDDatabaseFieldDefinition* picture = m_report.addDatabaseField(u"orders", u"picture", RDFieldDefinition::BlobType);
    constexpr uint32_t pictureOffset = QueryNameOffset + QueryNameWidth;
    constexpr uint32_t idTextOffset = pictureOffset + 8;
    constexpr uint32_t narrowOffset = idTextOffset + 16;
    // The places start at 1034, 1042 and 1058, giving 1058 + 9 + 4 = 1071 bytes. They must not
    // overlap, since all five fields share one buffer. The odd width of 9 has room for four whole
    // UTF-16 units and one byte over.
    constexpr uint32_t recordLength = narrowOffset + 9 + 4;
    const std::vector<DSReadingField> fields = {
        {1, QueryIdOffset, 8, DSValueType::Number, m_id},
        {2, QueryNameOffset, QueryNameWidth, DSValueType::String, m_name},
        {3, pictureOffset, 8, DSValueType::Blob, picture},
        {4, idTextOffset, 16, DSValueType::String, m_id},
        {5, narrowOffset, 9, DSValueType::String, m_name},
    };
    std::unique_ptr<DSQueryRowset> rowset;
    ASSERT_EQ(DSQueryRowset::open(*m_data, fields, {}, rowset), Status::Ok);
    // Both buffers live through all rows, so bytes left by a longer text of an earlier row have to
    // match too.
    std::vector<uint8_t> placed(recordLength, 0xCD);
    std::vector<uint8_t> expected(recordLength, 0xCD);
    DSRowValue spare = DSRowValue::ofText(u"left from before");
    uint32_t rows = 0;
    for (bool atEnd = false;;) {
        ASSERT_EQ(rowset->moveNext(atEnd), Status::Ok);
        if (atEnd)
            break;
        ++rows;
        SCOPED_TRACE(testing::Message() << "row " << rows);
        DSMemoValCollection placedMemos;
        DSMemoValCollection expectedMemos;
        ASSERT_EQ(rowset->placeRowValues(fields, placed, placedMemos, spare), Status::Ok);
        // Follows the order of the fields, because the memo values are compared one by one in the
        // order they were added.
        for (size_t field = 0; field < fields.size(); ++field) {
            if (fields[field].valueType == DSValueType::Blob)
                continue;
            DSRowValue read;
            ASSERT_EQ(rowset->getValue(field, read), Status::Ok);
            ASSERT_EQ(DSDataSource::placeValue(fields[field], read, expected, expectedMemos), Status::Ok);
        }
        EXPECT_EQ(placed, expected);
        // The 8 bytes from 1034 to 1042 still hold the filler after every row, so the walk does
        // not write there even for a null picture.
        EXPECT_EQ(std::vector<uint8_t>(placed.begin() + pictureOffset, placed.begin() + idTextOffset),
            std::vector<uint8_t>(8, 0xCD));
        expectSameRowMemos(placedMemos, expectedMemos);
        // Two fields read order 9's long name, but only the wide one puts it beside the record;
        // the narrow one adds no entry.
        EXPECT_EQ(placedMemos.getSize(), rows == 9 ? 1 : 0) << "order 9's long name stands beside the record";
    }
    EXPECT_EQ(rows, QueryCountRows);
}
