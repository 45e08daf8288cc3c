// A reading data source over what a checked report state laid out: the
// recurring database fields at the state's places, read from an SQLite
// table through the engine's query, the recurring formulas evaluated on
// each record and the record selection the server does not take applied
// here, each compared with what SQLite computes itself.
#include "data/sources/reading/DSReportReading.h"

#include "data/items/DSDataFieldOffsetItem.h"
#include "data/definition/DSReportDefinitionInterface.h"
#include "data/records/DSDataContext.h"
#include "data/records/RecordSlots.h"
#include "data/saved/SRSavedRecords.h"
#include "data/streams/DSPmtStreamMgr.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/bursting/BurstingFieldRangeTree.h"
#include "data/bursting/BurstingIndexSetting.h"
#include "data/ranges/CompiledSelectionRanges.h"
#include "data/sources/source/DSDataSource.h"
#include "data/state/DSStateChange.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/compiler/FLTovrinCompiler.h"
#include "report/alerts/RDReportAlert.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "platform/base/Utf.h"
#include "platform/registry/Registry.h"
#include "platform/storage/StorageApi.h"
#include "foundation/utilities/ProductSettings.h"
#include "report/fields/RDBurstingField.h"
#include "platform/kernel/GlobalMemory.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/EngineClock.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/types/FLValueType.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "formula/values/FLEvalValue.h"
#include "tests/data/saved/OlderSavedData.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/data/state/ReportStateTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace statetest;

namespace {

// The expectations rest on this count. Amounts run from 1.25 to 12.25 and the Freights by row are
// 37.5, 74.5, 10.5, 47.5, 84.5, 20.5, 57.5, 94.5, 30.5, 67.5, 3.5 and 40.5. Literal counts in the
// tests, such as 10 records above 3 or 9 alert triggers, follow from these rows and have to be
// worked out again when the number changes.
constexpr uint32_t ReportReadingRows = 12;

// Row `i`'s picture: `i` times 3 bytes counting up from `i`.
Bytes pictureOfRow(uint32_t i)
{
    // Row 1 gives the bytes 1, 2, 3 and row 12 gives 36 bytes from 12 to 47. Both the length and
    // the first byte differ from row to row, so a picture answered for the wrong record cannot
    // compare equal.
    Bytes bytes(i * 3);
    for (size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<uint8_t>(i + at);
    return bytes;
}

// Row `i`'s remark: `i` times 100 letters.
std::u16string remarkOfRow(uint32_t i)
{
    // Row 1 is 100 times `b`, row 12 is 1200 times `m`. With the terminator row 2 takes 402 bytes
    // and row 3 takes 602, so row 3 is the first remark that does not fit in a 512-byte place.
    return std::u16string(i * 100, static_cast<char16_t>(u'a' + i));
}

// Row `i`'s shipping date, as SQL: none on every fifth row; the others
// spread over three years, their months and days.
std::string shippedOfRow(uint32_t i)
{
    // Rows 5 and 10 come out as an unquoted NULL, which goes into the INSERT as it is; the other
    // rows bring their own quotes. The date tests count on these two rows being rejected.
    if (i % 5 == 0)
        return "NULL";
    char text[16];
    // The quoted date is 12 characters plus the terminator, within the 16 bytes. By row the dates
    // are 1: 2023-06-12, 2: 2024-11-23, 3: 2022-04-06, 4: 2023-09-17, 6: 2022-07-11, 7:
    // 2023-12-22, 8: 2024-05-05, 9: 2022-10-16, 11: 2024-08-10, 12: 2022-01-21.
    std::snprintf(text, sizeof text, "'%04u-%02u-%02u'", 2022 + i % 3, 1 + (i * 5) % 12, 1 + (i * 11) % 28);
    return text;
}

// The zero-terminated text at `at`, which a record's place may hold at an
// odd address.
std::u16string placedTextAt(const void* at)
{
    std::u16string text;
    // The loop ends at a zero unit and at nothing else, so the caller must hand a text that is
    // terminated inside its memory.
    for (const auto* bytes = static_cast<const uint8_t*>(at);; bytes += 2) {
        char16_t unit = 0;
        // Each unit is copied out bytewise, because reading through a `char16_t` pointer at an odd
        // address is undefined behaviour.
        std::memcpy(&unit, bytes, 2);
        if (unit == 0)
            return text;
        text.push_back(unit);
    }
}

// The formula language compiling in a report environment with engines of
// its own, as a report's document gives them, so that its formulas get
// code that runs.
class ReadingFormulaServices final : public FormulaLanguageServices {
public:
    // Constructing keeps the definition for the environment; `prepare` has to succeed before a
    // formula is compiled. SetUp calls it before it installs the object as the formula services.
    explicit ReadingFormulaServices(RDReportDefinition* definition) : m_environment(definition) {}
    uint32_t prepare() { return m_environment.init(0); }
    uint32_t compileFormula(const RDFieldDefinitionInterface& formula, FormulaCompileEntry entry, int32_t expectedType,
        FormulaCompilation& compilation) override
    {
        // A facade is made for the one call, over the shared environment, so that compilations
        // keep nothing in it from each other while the engines of `m_environment` stay the same.
        FLFormulaCompiler facade(&m_environment);
        switch (entry) {
        case FormulaCompileEntry::ExpectedType:
            return facade.compileToType(formula, expectedType, compilation);
        case FormulaCompileEntry::Condition:
            return facade.compileCondition(formula, compilation);
        // The free-standing entry leaves the switch and takes the plain `compile` below it, where
        // `expectedType` plays no part. An entry value outside the three cases ends there too.
        case FormulaCompileEntry::FreeStanding:
            break;
        }
        return facade.compile(formula, compilation);
    }

private:
    RDReportFormulaInterface m_environment;
};

// A reader of compiled selections answering every formula with the
// ranges the test gives, under "and", and counting how often it is asked.
class ReportReadingCompiledRanges final : public CompiledSelectionRanges {
public:
    explicit ReportReadingCompiledRanges(std::vector<FieldRange> ranges) : m_ranges(std::move(ranges)) {}
    uint32_t rangesFromCompiledFormula(RDFieldDefinitionInterface* formula, SelectionParameterValues*,
        FieldRangeTree& destination, bool& ok, bool) override
    {
        // Counted before the merges, so a call whose merge fails still counts as asked. The
        // bursting filter test uses the count to tell that a formula naming a parameter was not
        // read.
        ++m_asked;
        ok = true;
        // The reader is handed formulas that already have code; a null or uncompiled formula fails
        // the test at this point instead of giving ranges for it.
        EXPECT_TRUE(formula && formula->isCompiled());
        for (const FieldRange& range : m_ranges) {
            // Each call builds new leaves from copies of the stored ranges, since the tree takes
            // the leaf by move. The same reader can therefore answer several trees, as it does
            // when `buildSelectionRanges` and `getBurstingSelection` both ask it.
            auto leaf = std::make_unique<FieldRangeNode>();
            leaf->kind = FieldRangeNodeKind::Range;
            leaf->range = std::make_unique<FieldRange>(range);
            if (const uint32_t status = destination.mergeUnderAnd(std::move(leaf)))
                return status;
        }
        return Status::Ok;
    }
    int asked() const { return m_asked; }

private:
    std::vector<FieldRange> m_ranges;
    int m_asked = 0;
};

// A fixture that carries a report from its state to the records read of it. A test adds fields and
// formulas, calls `checkState` so that the state gives them places, then `openDatabase` for rows,
// then `makeSource`, and starts the pass on `m_source`. Expected values come from `sqliteColumn`
// over the same file, and `savedNumbers` reads the other side.
class DataSourceReportReadingTest : public ReportStateTest {
protected:
    void SetUp() override
    {
        ReportStateTest::SetUp();
        // The services need the definition that the base SetUp has made, and they must be in place
        // before the first `compile` of a test, because compiling goes through the services
        // installed at that time.
        m_services = std::make_unique<ReadingFormulaServices>(m_report.definition);
        ASSERT_EQ(m_services->prepare(), Status::Ok);
        m_previousServices = SetFormulaServices(m_services.get());
        // 40 bytes hold `region 2` (16 bytes) and its terminator with room left, so the region
        // texts stay whole in the record.
        m_region->setValueLength(40);
        // The uses are what put the two fields into the state: the layout test finds exactly these
        // two after the check below. A test that adds a field calls `addUse` on it and checks the
        // state again for the same reason.
        m_amount->addUse();
        m_region->addUse();
        checkState();
    }
    void checkState()
    {
        // The selection is compared first and its answer handed to `checkForChanges`, which takes
        // it as an argument. Tests call this after a change of fields, uses or selection and
        // before they ask for places, as pointers and offsets got earlier may belong to the former
        // layout.
        bool selectionChanged = false;
        ASSERT_EQ(m_state->recordSelectionTest(selectionChanged), Status::Ok);
        DSStateChange change;
        ASSERT_EQ(m_state->checkForChanges(nullptr, change, 0, selectionChanged), Status::Ok);
    }
    // The report's record selection, made when it has none.
    RDFieldDefinitionInterface* selectionFormula()
    {
        // The definition is asked first, so a second call gives back the formula made by the first
        // one. A test can set one selection after another without adding a second `Record
        // Selection` field.
        RDFieldDefinitionInterface* selection
            = m_report.definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
        if (!selection) {
            RDFormulaFieldDefinition* made = nullptr;
            // EXPECT instead of ASSERT, since a fatal assertion can only stand in a function that
            // returns void.
            EXPECT_EQ(m_report.fields->createFormulaField(u"Record Selection", made,
                          RDFieldDefinitionInterface::RecordSelection),
                Status::Ok);
            m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::RecordSelection, made);
            selection = made;
        }
        return selection;
    }
    void setSelection(const char16_t* text)
    {
        // Replaces the text of the one selection formula and compiles it at once. The report state
        // is left as it was; a test whose selection uses new fields or parameters calls
        // `checkState` itself, while the bursting tests leave it out on purpose to ask about a
        // changed selection over records already saved.
        RDFieldDefinitionInterface* selection = selectionFormula();
        selection->setFormulaText(text, 0);
        ASSERT_EQ(selection->compile(), Status::Ok);
    }
    // What SQLite answers for `sql` on the test database: the first column
    // of each row, in hundredths and rounded to whole hundredths.
    std::vector<double> sqliteColumn(const std::string& sql)
    {
        // A connection of its own, apart from the report's engine, so the expectation comes from
        // SQLite alone. An amount of 5.25 is answered as 525, the form a record keeps. A null
        // column would read as 0.0 here, so queries where nulls matter settle them in SQL with
        // CASE or COALESCE.
        sqlite3* database = nullptr;
        std::vector<double> values;
        EXPECT_EQ(sqlite3_open((m_databaseFolder.path() / "orders.db").string().c_str(), &database), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        // The loop is skipped when the statement was not prepared; finalizing a null statement
        // does nothing, so the function then answers an empty list and the failed expectation
        // above tells why.
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            values.push_back(std::round(sqlite3_column_double(statement, 0) * 100));
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return values;
    }
    // The number at `offset` of each saved record's database part
    // (`formulas` false) or formula part, rounded to whole hundredths.
    std::vector<double> savedNumbers(uint32_t offset, bool formulas)
    {
        std::vector<double> values;
        // Walks the records by number up to the saved count and answers one value for each of
        // them, 0 for a record that has no such part. The list keeps the length of the saved
        // records, so a hole shows as a wrong value at its own index and does not shift the values
        // after it.
        for (uint32_t number = 0; number < m_source->getRecordsSaved(); ++number) {
            DSRecurringRecord record;
            // A copy, so that the loop's counter stays its own whatever the read leaves in the
            // position it is handed.
            uint32_t position = number;
            // Starts as true, so a read that leaves the answer unwritten gives a 0 in place of
            // bytes from a part that was never filled.
            bool pastEnd = true;
            EXPECT_EQ(m_source->readRecord(position, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
            const uint8_t* part = formulas ? record.getFormulaBuffer() : record.getRowBuffer();
            double value = 0;
            // Copied bytewise because a place can lie at an address not aligned for a double. The
            // presence bit is not looked at: a formula that stopped on a null field reads as the 0
            // in its place, which is why the SQL beside such formulas says `COALESCE(..., 0)`.
            if (!pastEnd && part)
                std::memcpy(&value, part + offset, 8);
            // Already hundredths, so it is rounded without the multiplication that `sqliteColumn`
            // needs. Rounding hides differences of the last bits: a net of 3.0625 is 306.25 in the
            // record and 306 on both sides.
            values.push_back(std::round(value));
            record.reset();
        }
        return values;
    }
    void TearDown() override
    {
        // The source goes first because its reading was built over the state, `m_data` and
        // `m_temp`; the data interface, the connection and the engine follow, so that nothing is
        // taken away from under an object that still uses it.
        m_source.reset();
        m_data.reset();
        m_connection.reset();
        m_engine.reset();
        // A test that opened no database has installed no engine and leaves the process-wide
        // registry and engine class alone.
        if (m_engineStarted) {
            DBConnectionRegistry::instance().clear();
            RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
            ReleaseEngineComponent();
        }
        ReportStateTest::TearDown();
        // The former services are put back before `m_services` is destroyed, so the global pointer
        // does not refer to a deleted object. Both wait until the base TearDown is done with the
        // report and its compiled formulas.
        SetFormulaServices(m_previousServices);
        m_services.reset();
    }
    // Fills the test's file through plain SQLite, closes it, then opens it through the query
    // engine and hands the Orders table to `m_data`. The CREATE TABLE allows one call in a test,
    // so a test that loops over cases calls this outside the loop or behind a flag. The state
    // needs no database; fields may be added before or after.
    void openDatabase()
    {
        const std::string path = (m_databaseFolder.path() / "orders.db").string();
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        std::string sql
            = "CREATE TABLE Orders (Amount REAL, Region TEXT, Freight REAL, Picture BLOB, Remark TEXT, Shipped DATE);";
        // Rows are inserted in order into a new table, so SQLite numbers them 1 to 12 and the
        // rowid is the `i` that the helpers above take. The later UPDATE and the tests' `WHERE
        // rowid` conditions rely on that.
        for (uint32_t i = 1; i <= ReportReadingRows; ++i)
            sql += "INSERT INTO Orders (Amount, Region, Freight, Shipped) VALUES (" + std::to_string(i) + ".25, 'region "
                + std::to_string(i % 3) + "', " + std::to_string((i * 37) % 101) + ".5, " + shippedOfRow(i) + ");";
        ASSERT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // Pictures and remarks go in through a bound statement, since bytes and long texts are
        // awkward as literals. One statement serves all the rows.
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database, "UPDATE Orders SET Picture = ?, Remark = ? WHERE rowid = ?", -1,
                      &update, nullptr),
            SQLITE_OK);
        for (uint32_t i = 1; i <= ReportReadingRows; ++i) {
            const Bytes picture = pictureOfRow(i);
            const std::string remark = ToUtf8(remarkOfRow(i));
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the vector and the
            // string live for one turn of the loop.
            sqlite3_bind_blob(update, 1, picture.data(), static_cast<int>(picture.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(update, 2, remark.c_str(), static_cast<int>(remark.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(update, 3, static_cast<int>(i));
            EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
            // A statement that has run must be reset before values can be bound to it again.
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_close(database);
        // Set before the engine is touched, so that TearDown removes the engine class and clears
        // the registry even when one of the assertions below ends this function halfway.
        m_engineStarted = true;
        // Connections and the engine component left by earlier work are dropped before the SQLite
        // engine is installed, so that `GetEngineComponent` makes its component from the class
        // installed here.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_data.reset(made);
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        const std::u16string text = u"Database={" + FromUtf8(path) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        ComPtr<IQETable> orders;
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"Orders", u"Orders", 1, 0, orders.out()), S_OK);
        // The table taken here is what the reading's query runs over; `makeSource(m_data.get())`
        // reads these rows, while `makeSource(nullptr)` has no query at all.
        ASSERT_EQ(m_data->addTable(orders.get()), Status::Ok);
    }
    // Whether `reading`'s view-time selection passes a record of `source`
    // whose row is `buffer` (the test's, handed back before the record goes).
    static bool viewTimeSelectionPasses(DSReportReading& reading, DSDataSource* source, std::vector<uint8_t>& buffer)
    {
        // The record is built over the source it is to belong to, since places and parameters are
        // looked up through that source. The buffer must already hold the values and their
        // presence bits.
        DSRecurringRecord record(source);
        record.setRowBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()));
        record.setRowLoaded(1);
        // Judged from either answer, so that an answer left unwritten shows.
        bool passes = false;
        bool passesFromTrue = true;
        EXPECT_EQ(reading.evaluateViewTimeSelection(record, passes), Status::Ok);
        EXPECT_EQ(reading.evaluateViewTimeSelection(record, passesFromTrue), Status::Ok);
        EXPECT_EQ(passes, passesFromTrue);
        // The buffer is the caller's vector. It is taken out of the record before the record is
        // destroyed, so that the record does not treat it as a row of its own.
        record.setRowBuffer(nullptr, 0);
        return passes;
    }
    DSReportReading* makeSource(DBDataInterface* data, DSReportReading::QueryConfiguration configure = nullptr,
        DSDataSourceParameters* parameters = nullptr)
    {
        // Builds the data source a test runs: a reading over the fixture's state and `data`, moved
        // into a new `m_source`. The pointer returned stays good until `m_source` is replaced or
        // reset, so a test that calls this in a loop takes the new one each time.
        auto reading = std::make_unique<DSReportReading>(*m_state, data, &m_temp, std::move(configure));
        DSReportReading* seen = reading.get();
        // `parameters` is handed over with the source; no test deletes what it passes. A test that
        // keeps the pointer may change the parameters while this source lives and not after it.
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, parameters, nullptr);
        // The fixture owns the state: the data source's count never ends it.
        if (!m_stateHeld) {
            m_state->addRef();
            m_stateHeld = true;
        }
        // The state is given before the reading, and the totaller and host after it; the tests
        // start the pass only once all four are set.
        m_source->setReportState(m_state.get());
        m_source->setReading(std::move(reading));
        m_source->setTotaller(std::make_unique<TestTotaller>());
        m_source->setProcessingHost(&m_host);
        return seen;
    }
    // A report formula of `name` and `text`, and the SQL of its value on
    // every Orders row in order.
    struct FormulaCase {
        // The name is the one that the other formulas and the selection write as `{@name}`; `sql`
        // must answer one row for each Orders row, in rowid order, because the comparison goes by
        // position.
        const char16_t* name;
        const char16_t* text;
        const char* sql;
    };
    // Each case's formula, compiled and read by the selection, which keeps
    // every record, so that each is evaluated while reading.
    template <size_t Count>
    void addFormulasReadWhileReading(const FormulaCase (&cases)[Count], std::vector<RDFormulaFieldDefinition*>& formulas)
    {
        // A text is built that names every formula of the list, so a case whose formula reads
        // another must come after it: the other one has to exist when `compile` runs.
        std::u16string selection;
        for (const FormulaCase& test : cases) {
            RDFormulaFieldDefinition* formula = nullptr;
            ASSERT_EQ(m_report.fields->createFormulaField(test.name, formula, RDFieldDefinition::ReportFormula),
                Status::Ok);
            formula->setFormulaText(test.text, 0);
            formula->addUse();
            ASSERT_EQ(formula->compile(), Status::Ok);
            formulas.push_back(formula);
            // For the names `A` and `B` the text becomes `IsNull({@A}) or {@A} > -1000 or
            // IsNull({@B}) or {@B} > -1000`. The values in the cases stay far above -1000 (the
            // lowest, a negated Freight, is -94.5), so no record is lost and the saved columns
            // have all 12 rows.
            selection += (selection.empty() ? u"" : u" or ") + std::u16string(u"IsNull({@") + test.name
                + u"}) or {@" + test.name + u"} > -1000";
        }
        // The state is not checked here; the caller does it afterwards, so that the new formulas
        // get their places.
        setSelection(selection.c_str());
    }
    // Runs `sql` on the test's database.
    void changeOrders(const char* sql)
    {
        // Works through a separate connection and must run after `openDatabase` has made the table
        // and before the pass reads it.
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open((m_databaseFolder.path() / "orders.db").string().c_str(), &database), SQLITE_OK);
        const int done = sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
        // Closed before the result is judged, so a failing statement does not leave the file open.
        sqlite3_close(database);
        ASSERT_EQ(done, SQLITE_OK);
    }
    // Each formula's saved values, record by record, are its case's SQL.
    template <size_t Count>
    void expectFormulaColumns(const DSReadingLayout& layout, const FormulaCase (&cases)[Count],
        const std::vector<RDFormulaFieldDefinition*>& formulas)
    {
        // The two lists are matched by position, so a list that was filled halfway is refused
        // before an index goes past its end.
        ASSERT_EQ(formulas.size(), Count);
        for (size_t i = 0; i < Count; ++i) {
            SCOPED_TRACE(cases[i].sql);
            uint32_t offset = UINT32_MAX;
            // The layout is searched by the definition's pointer. UINT32_MAX stands for a formula
            // without a place and is refused below, as it would otherwise be taken as an offset
            // into the record.
            for (const DSReadingField& field : layout.formulaFields) {
                if (field.definition == formulas[i])
                    offset = field.offset;
            }
            ASSERT_NE(offset, UINT32_MAX);
            const std::vector<double> expected = sqliteColumn(cases[i].sql);
            // The row count of the SQL is fixed first, so a wrong query is told apart from wrong
            // values in the records.
            ASSERT_EQ(expected.size(), ReportReadingRows);
            EXPECT_EQ(savedNumbers(offset, true), expected);
        }
    }
    // Parameter values are given in hundredths.
    static DSPromptingVarValue::Value numberValue(double number)
    {
        // A value has to be marked as not null besides getting its number; 5 becomes 500, the form
        // in which the field's own values lie in the record.
        DSPromptingVarValue::Value given;
        given.isNull = false;
        given.number = number * 100;
        return given;
    }
    // A change of the parameters given, and the condition on Orders of the
    // records the group selection passes after it (none: no record passes).
    struct ParameterStep {
        // Appended to the query text the helper is given, so it is a whole condition (`Amount >
        // 5`) or the rest of one (`> 5`), depending on how that text ends. Null stands for no
        // record at all, and no SQL is run for it.
        const char* where;
        std::function<void()> change;
    };
    using ParameterSteps
        = std::function<std::vector<ParameterStep>(RDPromptingVarFieldDefinition& least, DSDataSourceParameters& given)>;
    // The group selection `formula` over the number parameter Least, given
    // 5 first, judged after the pass as each step `makeSteps` gives changes
    // the parameters: the records shown must be SQLite's of `sqlBefore`
    // followed by the step's condition.
    void judgeGroupSelectionOverLeast(const char16_t* formula, const std::string& sqlBefore, const ParameterSteps& makeSteps)
    {
        // Added to the field manager and given a use before the formula that names it is compiled.
        // The same object is handed to the steps later, which look the parameter up by its number.
        auto* least = new RDPromptingVarFieldDefinition(m_report.fields, u"Least",
            RDPromptingVarFieldDefinition::FirstParameterId, RDFieldDefinition::NumberType);
        ASSERT_TRUE(m_report.fields->addField(least));
        least->addUse();
        RDFormulaFieldDefinition* groupSelection = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(u"Group Selection", groupSelection,
                      RDFieldDefinitionInterface::GroupSelection),
            Status::Ok);
        // The formula is made the group selection before it gets its text and is compiled;
        // `checkState` then brings parameter and selection into the state before places are asked
        // for.
        m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::GroupSelection, groupSelection);
        groupSelection->setFormulaText(formula, 0);
        ASSERT_EQ(groupSelection->compile(), Status::Ok);
        checkState();
        openDatabase();
        const DSDataFieldOffsetItem* item = itemOf(m_amount);
        ASSERT_NE(item, nullptr);
        // Kept as a pointer after it is handed to the source, because the steps change it behind
        // the source's back: that is the case being tested.
        auto* parameters = new DSDataSourceParameters();
        auto* first = new DSPromptingVarValue(least);
        const DSPromptingVarValue::Value five = numberValue(5);
        ASSERT_EQ(first->addValue(&five), Status::Ok);
        ASSERT_TRUE(parameters->addParameter(first));
        makeSource(m_data.get(), nullptr, parameters);
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        // All 12 records are saved, whatever Least says: the group selection takes no part in the
        // pass, so later steps can bring back records that an earlier one hid.
        ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
        const auto shownAmounts = [&]() {
            std::vector<double> shown;
            // Reading goes on until the source says it is past the end. The loop adds one to what
            // `number` holds after the read, so a record skipped by the selection must have moved
            // it along; otherwise the next read would find the same record and its amount would
            // come twice.
            for (uint32_t number = 0;; ++number) {
                DSRecurringRecord record;
                bool pastEnd = true;
                EXPECT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
                if (pastEnd)
                    break;
                double value = 0;
                std::memcpy(&value, record.getRowBuffer() + item->getRecordOffset(), 8);
                // Judged by Amount, which is unique to a row, so the list tells exactly which
                // records were shown and in what order.
                shown.push_back(std::round(value));
                record.reset();
            }
            return shown;
        };
        // The steps run on one source after one pass, in order, and each builds on the parameters
        // the last one left. A step that changes nothing checks that the same value is still
        // answered on a second reading.
        for (const ParameterStep& step : makeSteps(*least, *parameters)) {
            SCOPED_TRACE(step.where ? step.where : "no value");
            step.change();
            const std::vector<double> expected
                = step.where ? sqliteColumn(sqlBefore + step.where) : std::vector<double>();
            EXPECT_EQ(shownAmounts(), expected);
        }
    }
    const DSDataFieldOffsetItem* itemOf(const RDFieldDefinition* field)
    {
        // Looks through the state's placed fields for the definition and answers null for one that
        // has no place. The item belongs to the state: after `reset` the pointer must be asked for
        // again, which is why the tests keep an offset and not an item across a rebuild.
        DSDatabaseFieldOffsets& fields = m_state->getDatabaseFields();
        for (int32_t i = 0; i < fields.getSize(); ++i) {
            if (fields.item(i)->getFieldDefinition() == field)
                return fields.item(i);
        }
        return nullptr;
    }

    TemporaryFolder m_databaseFolder;
    // Set in `openDatabase` and read in TearDown, which undoes the engine's registration on it.
    bool m_engineStarted = false;
    // Tells `makeSource` that the extra use of the state has been taken, so that a second source
    // does not take another.
    bool m_stateHeld = false;
    std::unique_ptr<ReadingFormulaServices> m_services;
    FormulaServices* m_previousServices = nullptr;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    std::unique_ptr<DBDataInterface> m_data;
    // Declared before `m_temp`, which holds its address, and both before `m_source`. Members are
    // destroyed in reverse order, so the source goes first and the streams under it last.
    RDTempStreamMgr m_documentStreams{nullptr};
    DSTempStreamMgr m_temp{&m_documentStreams};
    TestHost m_host;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_F(DataSourceReportReadingTest, TheLayoutIsTheStatesRecurringDatabaseRecord)
{
    DSReadingLayout layout;
    ASSERT_EQ(BuildReadingLayout(*m_state, layout), Status::Ok);
    EXPECT_EQ(layout.databaseRecordLength, m_state->getLengths().databaseRecord);
    // Amount and Region, the two fields SetUp gave a use; Orders has further columns, which do not
    // get a place by being in the table.
    ASSERT_EQ(layout.databaseFields.size(), 2u);
    for (const DSReadingField& field : layout.databaseFields) {
        SCOPED_TRACE(field.fieldNumber);
        const DSDataFieldOffsetItem* item = itemOf(field.definition);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(field.offset, item->getRecordOffset());
        EXPECT_EQ(field.fieldNumber, item->getFieldNumber());
        EXPECT_EQ(field.valueType, field.definition->getValueType());
        // A place with its whole width ends at least four bytes before the end of the record, so
        // the last four bytes belong to no field.
        EXPECT_LE(field.offset + field.width, layout.databaseRecordLength - 4);
    }
}

TEST_F(DataSourceReportReadingTest, AnUncheckedStateHasNoLayout)
{
    // Made from the same definition but not compared with it through `checkForChanges`, which is
    // the step that gives the fields their places.
    DSReportState unchecked(m_report.definition);
    DSReadingLayout layout;
    EXPECT_EQ(BuildReadingLayout(unchecked, layout), Status::NotSupported);
    EXPECT_TRUE(layout.databaseFields.empty());
    // The refusal leaves an error behind as the current one; it is cleared so that it does not
    // reach the next test.
    ClearCurrentError();
}

TEST_F(DataSourceReportReadingTest, AReadingFollowsTheStateItsDataSourceTakes)
{
    // No database is needed: the layout comes from the state alone.
    DSReportReading* reading = makeSource(nullptr);
    const size_t fields = reading->getLayout().databaseFields.size();
    ASSERT_EQ(fields, 2u);
    // A state the report was not compared with yet has no layout; the one
    // before comes back with its own, and the reading never looks at the
    // state that went with the change.
    auto* unchecked = new DSReportState(m_report.definition);
    m_source->setReportState(unchecked);
    EXPECT_TRUE(reading->getLayout().databaseFields.empty());
    ClearCurrentError();
    m_source->setReportState(m_state.get());
    EXPECT_EQ(reading->getLayout().databaseFields.size(), fields);
}

TEST_F(DataSourceReportReadingTest, TheStatesFieldsAreReadFromTheQuery)
{
    openDatabase();
    DSReportReading* reading = makeSource(m_data.get());
    // Checked before the pass, so that the text found afterwards is known to come from the pass
    // and not from making the reading.
    EXPECT_TRUE(reading->getLastSqlText().IsEmpty()) << "no query before the pass";
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    const std::string sql = reading->getLastSqlText().ToUtf8();
    // The text must begin with SELECT and name the table in double quotes; the rest of it is the
    // engine's matter and stays open.
    EXPECT_EQ(sql.rfind("SELECT ", 0), 0u) << sql;
    EXPECT_NE(sql.find("\"Orders\""), std::string::npos) << sql;
    const DSDataFieldOffsetItem* amount = itemOf(m_amount);
    const DSDataFieldOffsetItem* region = itemOf(m_region);
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(region, nullptr);
    DSRecurringRecord record;
    // Record numbers count from 0, so 4 is the fifth row: Amount 5.25 and, as 5 % 3 is 2, `region
    // 2`.
    uint32_t number = 4;
    bool pastEnd = true;
    ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
    ASSERT_FALSE(pastEnd);
    double hundredths = 0;
    std::memcpy(&hundredths, record.getRowBuffer() + amount->getRecordOffset(), 8);
    EXPECT_EQ(hundredths, 525.0) << "5.25 in hundredths";
    // Places need not be aligned.
    std::u16string text(8, u'\0');
    // Eight characters are 16 bytes. The byte after them must be 0, the first byte of the
    // terminator, which shows that the text ends in its place.
    std::memcpy(text.data(), record.getRowBuffer() + region->getRecordOffset(), 16);
    EXPECT_EQ(text, u"region 2");
    EXPECT_EQ(record.getRowBuffer()[region->getRecordOffset() + 16], 0);
    record.reset();
}

TEST_F(DataSourceReportReadingTest, TheQueryTextIsTheQuerysStatementsEachWithAnEmptyLine)
{
    openDatabase();
    makeSource(m_data.get());
    // The statements can be had without a pass; the data source prepares what the query would run.
    std::vector<CString> statements;
    ASSERT_EQ(m_source->getSqlQueryStatements(statements), Status::Ok);
    ASSERT_FALSE(statements.empty());
    // The joined text is built from the list itself: each statement is followed by two line ends,
    // the last one too, so the text ends with an empty line.
    CString expected;
    for (const CString& statement : statements) {
        EXPECT_NE(statement.ToUtf8().find("Orders"), std::string::npos) << statement.ToUtf8();
        expected += statement;
        expected += u"\r\n\r\n";
    }
    CString text;
    ASSERT_EQ(m_source->getSqlQueryText(text), Status::Ok);
    EXPECT_EQ(text, expected);
    // The text alone runs nothing: the pass reads every row afterwards.
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
}

TEST_F(DataSourceReportReadingTest, WithoutADatabaseTheRecordsAreDummyValues)
{
    makeSource(nullptr);
    // The pass runs with neither query nor connection and still saves records, as many as the
    // source's own constant says, so that a report can be shown without its data.
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), DSDataSource::DummyRecordCount);
}

TEST_F(DataSourceReportReadingTest, ASelectionTheServerDoesNotTakeIsEvaluatedOnEachRecord)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"Orders", u"Freight", RDFieldDefinition::NumberType);
    // The use comes before `checkState`, so that Freight has a place; the selection can judge a
    // field only where the record holds it.
    freight->addUse();
    setSelection(u"{Orders.Freight} > 50");
    checkState();
    openDatabase();
    // Rows 2, 5, 7, 8 and 10 with 74.5, 84.5, 57.5, 94.5 and 67.5. The bounds after this line make
    // sure that some rows pass and some fail, as a selection that is ignored would otherwise go
    // unseen.
    const std::vector<double> selected = sqliteColumn("SELECT Freight FROM Orders WHERE Freight > 50");
    ASSERT_GT(selected.size(), 0u);
    ASSERT_LT(selected.size(), ReportReadingRows);
    const DSDataFieldOffsetItem* item = itemOf(freight);
    ASSERT_NE(item, nullptr);
    struct Case {
        bool onServer;
        uint32_t saved;
    };
    // A server that takes the selection gives only what it selects: this
    // engine's query takes none, so it hands every row.
    for (const Case& test : {Case{false, static_cast<uint32_t>(selected.size())}, Case{true, ReportReadingRows}}) {
        SCOPED_TRACE(test.onServer);
        // The configuration answers whether the server takes the selection. With true the reading
        // trusts it and judges nothing: this query filters nothing, so all 12 rows are saved. With
        // false the 12 rows read are judged and 5 are saved.
        makeSource(m_data.get(), [&test](DBDatabaseQuery&, bool& onServer) -> uint32_t {
            onServer = test.onServer;
            return Status::Ok;
        });
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        EXPECT_EQ(m_source->getRecordsRead(), ReportReadingRows);
        EXPECT_EQ(m_source->getRecordsSaved(), test.saved);
        if (!test.onServer) {
            EXPECT_EQ(m_source->getRecordsSelected(), test.saved);
            EXPECT_EQ(savedNumbers(item->getRecordOffset(), false), selected);
        }
    }
}

TEST_F(DataSourceReportReadingTest, ASelectionThatRejectsEveryRowSavesNone)
{
    setSelection(u"{Orders.Amount} < 0");
    checkState();
    openDatabase();
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    // Rows rejected still count as read: 12 read and none saved, so the two counters are shown to
    // be separate.
    EXPECT_EQ(m_source->getRecordsRead(), ReportReadingRows);
    EXPECT_EQ(m_source->getRecordsSaved(), 0u);
}

TEST_F(DataSourceReportReadingTest, RecurringFormulasAreEvaluatedOnEachRecord)
{
    // With Amount 1.25 the value is 1.25 * 0.85 + 2 = 3.0625, with 2.25 it is 3.9125.
    RDFormulaFieldDefinition* net = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"Net", net, RDFieldDefinition::ReportFormula), Status::Ok);
    net->setFormulaText(u"{Orders.Amount} * (1 - 0.15) + 2", 0);
    net->addUse();
    ASSERT_EQ(net->compile(), Status::Ok);
    // A formula reading the one before it sees its value on the same
    // record; the selection reads it, so both are evaluated while reading.
    RDFormulaFieldDefinition* thrice = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"Thrice", thrice, RDFieldDefinition::ReportFormula), Status::Ok);
    thrice->setFormulaText(u"{@Net} * 3", 0);
    thrice->addUse();
    ASSERT_EQ(thrice->compile(), Status::Ok);
    // Three times the net is 9.1875 on row 1 and 11.7375 on row 2, so the selection drops the
    // first row alone and 11 records are left. This keeps the formula values apart from the row
    // numbers.
    setSelection(u"{@Thrice} > 10");
    checkState();
    openDatabase();
    DSReadingLayout layout;
    ASSERT_EQ(BuildReadingLayout(*m_state, layout), Status::Ok);
    // UINT32_MAX marks a formula not found in the layout. Both offsets are taken before the pass
    // from the same state the reading uses, so they hold for its records.
    uint32_t netOffset = UINT32_MAX;
    uint32_t thriceOffset = UINT32_MAX;
    for (const DSReadingField& field : layout.formulaFields) {
        if (field.definition == net)
            netOffset = field.offset;
        if (field.definition == thrice)
            thriceOffset = field.offset;
    }
    ASSERT_NE(netOffset, UINT32_MAX);
    ASSERT_NE(thriceOffset, UINT32_MAX);
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    const std::string where = " FROM Orders WHERE (Amount * (1 - 0.15) + 2) * 3 > 10";
    const std::vector<double> expected = sqliteColumn("SELECT Amount * (1 - 0.15) + 2" + where);
    ASSERT_GT(expected.size(), 0u);
    ASSERT_LT(expected.size(), ReportReadingRows);
    EXPECT_EQ(m_source->getRecordsSaved(), expected.size());
    // The formula part of the record is read (`true`); the second comparison shows that the later
    // formula used the net of its own record and not the one of the record before.
    EXPECT_EQ(savedNumbers(netOffset, true), expected);
    EXPECT_EQ(savedNumbers(thriceOffset, true), sqliteColumn("SELECT (Amount * (1 - 0.15) + 2) * 3" + where));
}

// Recurring formulas read each database field of the record as the record
// answers it, a null field null, on every record read after one of the
// other kind, whichever field of the record they read first: numbers,
// texts in their slots and texts too long for them.
TEST_F(DataSourceReportReadingTest, RecurringFormulasReadNullFieldsAsNullOnEachRecord)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"Orders", u"Freight", RDFieldDefinition::NumberType);
    freight->addUse();
    RDFieldDefinition* remark = m_report.addDatabaseField(u"Orders", u"Remark", RDFieldDefinition::StringType);
    // Bytes, with the terminator: 1200 characters is the longest remark, on row 12, so no text is
    // cut, and those from 300 characters on do not fit in a place of 512 bytes.
    remark->setValueLength(2 * 1201);
    remark->addUse();
    using Case = FormulaCase;
    // The first two read different fields first, so a null flag carried from one field or record
    // to the next shows. A sum with a null Freight has no value and leaves 0 in its place. On row
    // 2 the first formula gives 74.5 * 2 + 2.25 = 151.25.
    const Case cases[] = {
        {u"Doubled", u"if IsNull({Orders.Freight}) then -1 else {Orders.Freight} * 2 + {Orders.Amount}",
            "SELECT CASE WHEN Freight IS NULL THEN -1 ELSE Freight * 2 + Amount END FROM Orders ORDER BY rowid"},
        {u"Either", u"if not IsNull({Orders.Amount}) and IsNull({Orders.Freight}) then {Orders.Amount} else -{Orders.Freight}",
            "SELECT CASE WHEN Freight IS NULL THEN Amount ELSE -Freight END FROM Orders ORDER BY rowid"},
        {u"Sum", u"{Orders.Amount} + {Orders.Freight}", "SELECT COALESCE(Amount + Freight, 0) FROM Orders ORDER BY rowid"},
        {u"HasRegion", u"if IsNull({Orders.Region}) then -5 else {Orders.Amount}",
            "SELECT CASE WHEN Region IS NULL THEN -5 ELSE Amount END FROM Orders ORDER BY rowid"},
        {u"HasRemark", u"if IsNull({Orders.Remark}) then -7 else Length({Orders.Remark})",
            "SELECT CASE WHEN Remark IS NULL THEN -7 ELSE length(Remark) END FROM Orders ORDER BY rowid"},
    };
    std::vector<RDFormulaFieldDefinition*> formulas;
    ASSERT_NO_FATAL_FAILURE(addFormulasReadWhileReading(cases, formulas));
    checkState();
    openDatabase();
    // Freight is null on rows 1, 4, 7 and 10, Region on 2, 6 and 10, Remark on 3, 7 and 11. Null
    // and filled values follow each other in every column, and rows 7 and 10 have two nulls at
    // once.
    ASSERT_NO_FATAL_FAILURE(changeOrders("UPDATE Orders SET Freight = NULL WHERE rowid % 3 = 1;"
                                         " UPDATE Orders SET Region = NULL WHERE rowid % 4 = 2;"
                                         " UPDATE Orders SET Remark = NULL WHERE rowid % 4 = 3"));
    DSReadingLayout layout;
    ASSERT_EQ(BuildReadingLayout(*m_state, layout), Status::Ok);
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    // All 12 values of a formula are compared, so a null that sticks after its record, or a value
    // kept from the record before, is found at the row where it happens.
    expectFormulaColumns(layout, cases, formulas);
}

// A recurring formula that gives one literal whatever the record holds
// gives it on every record, to its place and to the formulas that read it
// after it; one whose branches differ still follows each record, as do the
// amount expressions on it, the record's fields and their nulls.
TEST_F(DataSourceReportReadingTest, ARecurringFormulaOfOneLiteralGivesItOnEveryRecord)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"Orders", u"Freight", RDFieldDefinition::NumberType);
    freight->addUse();
    using Case = FormulaCase;
    // The first two have a condition that reads the record but the same literal on both branches;
    // the third differs only in its second branch and so must still follow the field. On row 2 the
    // fourth gives 7 * 11 + 2.25 = 79.25 and the fifth 149 - 39.625 = 109.375.
    const Case cases[] = {
        {u"Seven", u"if IsNull({Orders.Freight}) then 7 else 7", "SELECT 7 FROM Orders ORDER BY rowid"},
        {u"Eleven", u"if IsNull({Orders.Amount}) then 11 else 11", "SELECT 11 FROM Orders ORDER BY rowid"},
        {u"SevenOrEight", u"if IsNull({Orders.Freight}) then 7 else 8",
            "SELECT CASE WHEN Freight IS NULL THEN 7 ELSE 8 END FROM Orders ORDER BY rowid"},
        {u"Plus", u"{@Seven} * {@Eleven} + {Orders.Amount}", "SELECT 77 + Amount FROM Orders ORDER BY rowid"},
        {u"Freighted", u"{Orders.Freight} * 2 - {@Plus} * 0.5",
            "SELECT COALESCE(Freight * 2 - (77 + Amount) * 0.5, 0) FROM Orders ORDER BY rowid"},
    };
    std::vector<RDFormulaFieldDefinition*> formulas;
    ASSERT_NO_FATAL_FAILURE(addFormulasReadWhileReading(cases, formulas));
    checkState();
    openDatabase();
    // Rows 1, 4, 7 and 10 lose their Freight, so `SevenOrEight` changes from record to record and
    // `Freighted` has no value on them, read as 0.
    ASSERT_NO_FATAL_FAILURE(changeOrders("UPDATE Orders SET Freight = NULL WHERE rowid % 3 = 1"));
    DSReadingLayout layout;
    ASSERT_EQ(BuildReadingLayout(*m_state, layout), Status::Ok);
    // Read twice, the second time by the same reading.
    makeSource(m_data.get());
    // The source is started a second time without being made anew, so what the reading kept from
    // the first pass, such as a formula found to be constant, is used again on the same rows.
    for (const int pass : {1, 2}) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
        expectFormulaColumns(layout, cases, formulas);
    }
}

TEST_F(DataSourceReportReadingTest, OlderSavedDataWithoutFormulaRecordsHasThemComputedAgainFromItsRecords)
{
    RDFormulaFieldDefinition* net = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"Net", net, RDFieldDefinition::ReportFormula), Status::Ok);
    net->setFormulaText(u"{Orders.Amount} * (1 - 0.15) + 2", 0);
    net->addUse();
    ASSERT_EQ(net->compile(), Status::Ok);
    // Read by the selection, which every row passes, the formula is
    // evaluated while reading and kept in the formula records.
    setSelection(u"{@Net} > 0");
    checkState();
    openDatabase();
    DSReadingLayout layout;
    ASSERT_EQ(BuildReadingLayout(*m_state, layout), Status::Ok);
    uint32_t netOffset = UINT32_MAX;
    for (const DSReadingField& field : layout.formulaFields) {
        if (field.definition == net)
            netOffset = field.offset;
    }
    ASSERT_NE(netOffset, UINT32_MAX);
    // A fresh run gives what the formula records must hold.
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    // These values are the measure for the end of the test: the records adopted later have no
    // formula values of their own and must arrive at the same list.
    const std::vector<double> fresh = savedNumbers(netOffset, true);
    ASSERT_EQ(fresh, sqliteColumn("SELECT Amount * (1 - 0.15) + 2 FROM Orders"));
    const uint32_t count = m_source->getRecordsSaved();

    // Its database parts as a file of a format before batches kept them:
    // one imploded block, and no formula stream.
    Bytes block;
    // The database parts of the 12 records are put end to end, `databaseRecordLength` bytes
    // apiece, with nothing between them. Number `n` therefore starts at `n` times that length in
    // the block.
    for (uint32_t number = 0; number < count; ++number) {
        DSRecurringRecord record;
        ASSERT_EQ(m_source->readSavedRecord(number, record), Status::Ok);
        ASSERT_GE(record.getRowSize(), layout.databaseRecordLength);
        block.insert(block.end(), record.getRowBuffer(), record.getRowBuffer() + layout.databaseRecordLength);
        record.reset();
    }
    // The first source has done its work and goes before its records are brought back through the
    // older form.
    m_source.reset();
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(nullptr, 0x04001012, 0, &storage), S_OK);
    // Releases the storage on whichever way the test ends, failed assertions included. It is
    // declared before the stream manager and the archive, so it is destroyed after them.
    struct Release {
        IStorage* storage;
        ~Release() { storage->Release(); }
    } release{storage};
    DSPmtStreamMgr permanent(m_report.document);
    const Bytes imploded = savedtest::implodedBytes(block);
    savedtest::OlderStreams streams;
    // The stream number 21 and the 9 given here are the same that `writeOlderStream` gets, and the
    // size is that of the imploded bytes; the description has to agree with the stream it points
    // to. No formula stream is described.
    streams.records = savedtest::OlderStream{21, 9, static_cast<uint32_t>(imploded.size())};
    savedtest::writeOlderStream(permanent, m_report.document, storage, 21, u"SavedRecordsStream", imploded, 9);
    const Bytes description = savedtest::olderDescription(static_cast<uint16_t>(layout.databaseRecordLength),
        static_cast<uint16_t>(layout.formulaRecordLength), count, streams);
    SRSavedRecords* records = SRSavedRecords::create(
        SRSavedRecordsLayout{layout.databaseRecordLength, layout.formulaRecordLength, 0, 0}, &m_temp);
    ASSERT_NE(records, nullptr);
    auto archive = savedtest::SavedArchiveBytes::reader(description);
    const uint32_t loaded = records->loadSavedRecords(*archive, {&permanent, m_report.document, storage}, 0x702);
    // Preparing runs only on a good load; otherwise the load's status is carried on, so that one
    // value tells of both steps.
    const uint32_t prepared = loaded == Status::Ok ? records->prepareLoadedData() : loaded;
    EXPECT_TRUE(records->areFormulasInvalid());

    // A data source without the database takes them: the formula values
    // can only come from its records.
    makeSource(nullptr);
    // The records are handed over before the status is judged. An assertion placed earlier would
    // leave the function while nothing owned them yet.
    m_source->adoptLoadedSavedRecords(records);
    ASSERT_EQ(prepared, Status::Ok);
    // The source takes the validity from its records: false now, true after the run below has
    // filled the formula values in.
    EXPECT_FALSE(m_source->areFormulasValid());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_TRUE(m_source->areFormulasValid());
    EXPECT_FALSE(records->areFormulasInvalid());
    // The count of the adopted records, not the one of dummy records that a source without a
    // database would give.
    EXPECT_EQ(m_source->getRecordsSaved(), count);
    EXPECT_EQ(savedNumbers(netOffset, true), fresh);
    // `m_source` is a member and would live until TearDown, longer than the local stream manager
    // and storage its records were loaded from; it is let go here while those still exist.
    m_source.reset();
}

TEST_F(DataSourceReportReadingTest, AlertsAreCheckedOnTheSelectedRecords)
{
    struct Case {
        const char16_t* condition;
        const char16_t* message;
        bool enabled;
        uint16_t level;
        bool triggered;
        const char16_t* shown;
    };
    // Amounts run from 1.25 to 12.25; the selection keeps those above 3.
    // Without groups the record level is 1; level 0 is the report's, whose
    // alerts are checked on its totals.
    const Case cases[] = {
        {u"{Orders.Amount} > 12", u"\"large in \" + {Orders.Region}", true, 1, true, u"large in region 0"},
        {u"{Orders.Amount} > 12", u"", true, 1, true, u"the default"},
        {u"{Orders.Amount} < 2", u"", true, 1, false, u""},
        {u"{Orders.Amount} > 12", u"", false, 1, false, u""},
        {u"{Orders.Amount} > 12", u"", true, 0, false, u""},
    };
    setSelection(u"{Orders.Amount} > 3");
    openDatabase();
    int number = 0;
    // Each turn adds a further alert to the same definition, so the names carry a number that
    // keeps the fields apart, and the state is checked again to take in the new formulas.
    for (const Case& test : cases) {
        SCOPED_TRACE(number);
        const CString suffix = CString::FromUtf8(std::to_string(++number));
        auto* alert = new RDReportAlert(m_report.definition);
        alert->setName(CString(u"Alert ") + suffix);
        RDFormulaFieldDefinition* condition = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(CString(u"Condition ") + suffix, condition,
                      RDFieldDefinitionInterface::AlertCondition),
            Status::Ok);
        condition->setFormulaText(test.condition, 0);
        ASSERT_EQ(condition->compile(), Status::Ok);
        alert->setConditionFormula(condition);
        // Without a message text no message formula is made, and the alert must show its default
        // message instead.
        if (*test.message) {
            RDFormulaFieldDefinition* message = nullptr;
            ASSERT_EQ(m_report.fields->createFormulaField(CString(u"Message ") + suffix, message,
                          RDFieldDefinitionInterface::AlertMessage),
                Status::Ok);
            message->setFormulaText(test.message, 0);
            ASSERT_EQ(message->compile(), Status::Ok);
            alert->setMessageFormula(message);
        }
        alert->setDefaultMessage(u"the default");
        alert->setEnabled(test.enabled ? 1 : 0);
        alert->setEvaluationLevel(test.level);
        // The alert is handed to the definition, which keeps it; the test goes on using the
        // pointer without deleting it.
        ASSERT_EQ(m_report.definition->addAlert(alert), 1);
        checkState();
        makeSource(m_data.get());
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        // Ten records, 3.25 to 12.25: an alert does not change what is saved.
        EXPECT_EQ(m_source->getRecordsSaved(), 10u);
        bool found = false;
        // At most one, since the alerts of the earlier cases were disabled at the end of their
        // turn.
        EXPECT_LE(m_source->getTriggeredAlertCount(false), 1);
        for (int32_t i = 0; i < m_source->getTriggeredAlertCount(false); ++i) {
            // A copy, so that the loop's counter is not the variable handed to the call.
            int32_t index = i;
            if (m_source->getTriggeredAlert(index, false) == alert)
                found = true;
        }
        EXPECT_EQ(found, test.triggered);
        if (test.triggered) {
            EXPECT_EQ(alert->getAlertMessage(), CString(test.shown));
        }
        // The cases after this one check theirs alone.
        alert->setEnabled(0);
    }
}

TEST_F(DataSourceReportReadingTest, ASelectionReadsTheParametersGivenToTheDataSource)
{
    // The parameter must be among the report's fields before the selection naming `{?Least}` is
    // compiled.
    auto* least = new RDPromptingVarFieldDefinition(m_report.fields, u"Least",
        RDPromptingVarFieldDefinition::FirstParameterId, RDFieldDefinition::NumberType);
    ASSERT_TRUE(m_report.fields->addField(least));
    least->addUse();
    setSelection(u"{Orders.Amount} > {?Least}");
    checkState();
    openDatabase();
    struct Case {
        double given;
        const char* where;
    };
    // Parameter values are kept in the raw form: numbers in hundredths.
    for (const Case& test : {Case{500, "Amount > 5"}, Case{1100, "Amount > 11"}, Case{-100, "Amount > -1"}}) {
        SCOPED_TRACE(test.where);
        auto* parameters = new DSDataSourceParameters();
        auto* value = new DSPromptingVarValue(least);
        DSPromptingVarValue::Value number;
        number.isNull = false;
        number.number = test.given;
        ASSERT_EQ(value->addValue(&number), Status::Ok);
        ASSERT_TRUE(parameters->addParameter(value));
        makeSource(m_data.get(), nullptr, parameters);
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        const std::vector<double> selected = sqliteColumn(std::string("SELECT Amount FROM Orders WHERE ") + test.where);
        // The count is enough to tell the cases apart, as the Amounts rise by one from row to row.
        EXPECT_EQ(m_source->getRecordsSaved(), selected.size());
    }
    // Without a value the selection stops on the null parameter: no record passes.
    makeSource(m_data.get(), nullptr, new DSDataSourceParameters());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), 0u);
}

// The group selection runs after the pass, on the reading's formulas of
// the pass: each change to the parameters given to the data source is read
// by the next records it judges.
TEST_F(DataSourceReportReadingTest, TheGroupSelectionReadsEachChangeOfTheParametersGiven)
{
    // The conditions in the steps pass 8, 2, 2, none, 11, none, 12 and 6 records of the same 12,
    // so a value kept from the step before is seen in both directions, growing and shrinking.
    judgeGroupSelectionOverLeast(u"{Orders.Amount} > {?Least}", "SELECT Amount FROM Orders WHERE ",
        [](RDPromptingVarFieldDefinition& least, DSDataSourceParameters& given) {
            // The parameter is looked up at the time of each step, because one step removes it and
            // another puts a new object in its place. The references held here are to objects of
            // the helper that runs the steps, which outlive them.
            const auto parameter = [&least, &given]() { return given.findParameter(least.getNumber()); };
            return std::vector<ParameterStep>{
                {"Amount > 5", [] {}},
                {"Amount > 11",
                    [=] {
                        const DSPromptingVarValue::Value eleven = numberValue(11);
                        // `setValue` puts the new value in the place of the one before;
                        // `addValue`, used further on, comes after the values were cleared.
                        ASSERT_EQ(parameter()->setValue(&eleven), Status::Ok);
                    }},
                {"Amount > 11", [] {}},
                {nullptr, [=] { parameter()->clearValues(); }},
                {"Amount > 2",
                    [=] {
                        const DSPromptingVarValue::Value two = numberValue(2);
                        ASSERT_EQ(parameter()->addValue(&two), Status::Ok);
                    }},
                {nullptr, [&least, &given] { given.removeParameter(least.getNumber()); }},
                {"Amount > -1",
                    [&least, &given] {
                        // A new object for the same definition, so that what was found for the
                        // removed parameter must not be used again. It is handed over with
                        // `addParameter`, and -1 lets all 12 records through.
                        auto* again = new DSPromptingVarValue(&least);
                        const DSPromptingVarValue::Value below = numberValue(-1);
                        ASSERT_EQ(again->addValue(&below), Status::Ok);
                        ASSERT_TRUE(given.addParameter(again));
                    }},
                {"Amount > 7",
                    [=, &least] {
                        // A local object that ends with this step: the given parameter has to take
                        // the value over for itself.
                        DSPromptingVarValue other(&least);
                        const DSPromptingVarValue::Value seven = numberValue(7);
                        ASSERT_EQ(other.addValue(&seven), Status::Ok);
                        ASSERT_EQ(parameter()->copyFrom(other), Status::Ok);
                    }},
            };
        });
}

// A selection that compares a date part of a field with a parameter or a
// field selects what SQLite selects, null dates rejected.
TEST_F(DataSourceReportReadingTest, ADatePartSelectionSelectsAsSqlite)
{
    RDFieldDefinition* shipped = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateType);
    RDFieldDefinition* freight = m_report.addDatabaseField(u"Orders", u"Freight", RDFieldDefinition::NumberType);
    shipped->addUse();
    freight->addUse();
    auto* least = new RDPromptingVarFieldDefinition(m_report.fields, u"Least",
        RDPromptingVarFieldDefinition::FirstParameterId, RDFieldDefinition::NumberType);
    ASSERT_TRUE(m_report.fields->addField(least));
    least->addUse();
    const DSDataFieldOffsetItem* item = nullptr;
    struct Case {
        const char16_t* selection;
        double given;
        const char* where;
    };
    // They select 3, 6, 4, 5, 9 and 1 rows. The 6.5 tests a bound between whole months: June (row
    // 1) passes and July (row 6) does not. Comparing the month with Freight drops row 11, whose
    // month 8 is above its 3.5; the given value plays no part there.
    const Case cases[] = {
        {u"Year ({Orders.Shipped}) = {?Least}", 2023, "CAST(strftime('%Y', Shipped) AS INTEGER) = 2023"},
        {u"Year ({Orders.Shipped}) > {?Least}", 2022, "CAST(strftime('%Y', Shipped) AS INTEGER) > 2022"},
        {u"Month ({Orders.Shipped}) < {?Least}", 6.5, "CAST(strftime('%m', Shipped) AS INTEGER) < 6.5"},
        {u"Day ({Orders.Shipped}) > {?Least}", 12, "CAST(strftime('%d', Shipped) AS INTEGER) > 12"},
        {u"Month ({Orders.Shipped}) < {Orders.Freight}", 0,
            "CAST(strftime('%m', Shipped) AS INTEGER) < Freight"},
        {u"Day ({Orders.Shipped}) = {?Least}", 23, "CAST(strftime('%d', Shipped) AS INTEGER) = 23"},
    };
    bool opened = false;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.where);
        setSelection(test.selection);
        checkState();
        // The table can be made once only, so the later cases read the file of the first.
        if (!opened) {
            openDatabase();
            opened = true;
        }
        // Asked for after each `checkState`, since the state may have placed its items again.
        item = itemOf(m_amount);
        ASSERT_NE(item, nullptr);
        auto* parameters = new DSDataSourceParameters();
        auto* value = new DSPromptingVarValue(least);
        DSPromptingVarValue::Value number;
        number.isNull = false;
        number.number = test.given * 100;
        ASSERT_EQ(value->addValue(&number), Status::Ok);
        ASSERT_TRUE(parameters->addParameter(value));
        makeSource(m_data.get(), nullptr, parameters);
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        ASSERT_EQ(m_source->getRecordsRead(), ReportReadingRows);
        const std::vector<double> selected = sqliteColumn(std::string("SELECT Amount FROM Orders WHERE ") + test.where);
        ASSERT_GT(selected.size(), 0u);
        // Twelve less the two rows without a date leaves 10. Staying below that shows that a dated
        // row was rejected too, not just the nulls.
        ASSERT_LT(selected.size(), ReportReadingRows - ReportReadingRows / 5);
        EXPECT_EQ(savedNumbers(item->getRecordOffset(), false), selected);
    }
}

// A date part compared with a parameter, in the group selection that runs
// after the pass: each change to the parameters given is read by the next
// records it judges.
TEST_F(DataSourceReportReadingTest, ADatePartGroupSelectionReadsEachChangeOfTheParameters)
{
    // Here the records are judged after the pass from their saved date, so the field needs a use
    // to have its place in the saved record.
    RDFieldDefinition* shipped = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateType);
    shipped->addUse();
    // The query text ends before the operator, so the steps give the rest, such as `> 5`.
    judgeGroupSelectionOverLeast(u"Month ({Orders.Shipped}) > {?Least}",
        "SELECT Amount FROM Orders WHERE CAST(strftime('%m', Shipped) AS INTEGER) ",
        [](RDPromptingVarFieldDefinition& least, DSDataSourceParameters& given) {
            const auto parameter = [&least, &given]() { return given.findParameter(least.getNumber()); };
            // Holds the lookup by value and is itself copied into the steps, so it can be called
            // after this function has returned its list.
            const auto setTo = [parameter](double number) {
                const DSPromptingVarValue::Value value = numberValue(number);
                ASSERT_EQ(parameter()->setValue(&value), Status::Ok);
            };
            // By month the steps pass 7, 3, 3, 9, none and 5 records. Rows 5 and 10 have no date
            // and belong to none of them.
            return std::vector<ParameterStep>{
                {"> 5", [] {}},
                {"> 9", [=] { setTo(9); }},
                {"> 9", [] {}},
                {"> 2", [=] { setTo(2); }},
                {nullptr, [=] { parameter()->clearValues(); }},
                {"> 7",
                    [=] {
                        const DSPromptingVarValue::Value seven = numberValue(7);
                        ASSERT_EQ(parameter()->addValue(&seven), Status::Ok);
                    }},
            };
        });
}

TEST_F(DataSourceReportReadingTest, TheViewTimeSelectionRejectsAfterTheRecordSelection)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"Orders", u"Freight", RDFieldDefinition::NumberType);
    freight->addUse();
    setSelection(u"{Orders.Amount} > 3");
    RDFormulaFieldDefinition* viewTime = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"View Time Selection", viewTime,
                  RDFieldDefinitionInterface::ViewTimeSelection),
        Status::Ok);
    // The formula has to be known to the definition as the view-time selection; creating it with
    // that kind does not set it there.
    m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection, viewTime);
    viewTime->setFormulaText(u"{Orders.Freight} < 50", 0);
    ASSERT_EQ(viewTime->compile(), Status::Ok);
    checkState();
    openDatabase();
    const DSDataFieldOffsetItem* item = itemOf(m_amount);
    ASSERT_NE(item, nullptr);
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    // Ten rows are above 3, and of those 3, 4, 6, 9, 11 and 12 have a Freight below 50. The check
    // after this makes sure that the second selection takes something away from the first.
    const std::vector<double> expected = sqliteColumn("SELECT Amount FROM Orders WHERE Amount > 3 AND Freight < 50");
    ASSERT_GT(expected.size(), 0u);
    ASSERT_LT(expected.size(), sqliteColumn("SELECT Amount FROM Orders WHERE Amount > 3").size());
    EXPECT_EQ(m_source->getRecordsRead(), ReportReadingRows);
    EXPECT_EQ(m_source->getRecordsSaved(), expected.size());
    EXPECT_EQ(savedNumbers(item->getRecordOffset(), false), expected);
}

TEST_F(DataSourceReportReadingTest, TheGroupSelectionReadsTheSavedRecordItIsGiven)
{
    RDFormulaFieldDefinition* groupSelection = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"Group Selection", groupSelection,
                  RDFieldDefinitionInterface::GroupSelection),
        Status::Ok);
    m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::GroupSelection, groupSelection);
    // Compares a text, where the other group selections compare numbers and dates: the value must
    // be read from the record being judged.
    groupSelection->setFormulaText(u"{Orders.Region} = \"region 1\"", 0);
    ASSERT_EQ(groupSelection->compile(), Status::Ok);
    checkState();
    openDatabase();
    const DSDataFieldOffsetItem* item = itemOf(m_amount);
    ASSERT_NE(item, nullptr);
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), ReportReadingRows) << "the pass saves every record";
    // Reading forward with the group selection gives only the records it
    // accepts; each is judged by its own values, not the last one read.
    std::vector<double> shown;
    uint32_t number = 0;
    for (;;) {
        DSRecurringRecord record;
        bool pastEnd = true;
        ASSERT_EQ(m_source->readRecord(number, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
        if (pastEnd)
            break;
        double value = 0;
        std::memcpy(&value, record.getRowBuffer() + item->getRecordOffset(), 8);
        shown.push_back(std::round(value));
        record.reset();
        // One more than what the read left in `number`. Rows 1, 4, 7 and 10 match, so the read
        // must bring `number` along when it passes over records, or row 4 would be given again
        // from position 2.
        ++number;
    }
    const std::vector<double> expected = sqliteColumn("SELECT Amount FROM Orders WHERE Region = 'region 1'");
    ASSERT_GT(expected.size(), 0u);
    // Expected are 1.25, 4.25, 7.25 and 10.25, once each and in the order of the rows.
    EXPECT_EQ(shown, expected);
}

// A parameter given several values or ranges, read by the selection as a
// list, selects what the equivalent WHERE clause selects.
TEST_F(DataSourceReportReadingTest, ParametersOfSeveralValuesAndRangesSelectAsTheirWhereClause)
{
    using Value = DSPromptingVarValue::Value;
    // An end that is not given becomes a null value, and the flags must then say NoLowerBound or
    // NoUpperBound to match; its number is not used.
    struct Bound {
        bool given;
        double number;
    };
    struct Range {
        Bound start;
        Bound end;
        uint8_t flags;
    };
    // `ranges` chooses the Spans parameter; otherwise texts choose Regions and their absence
    // Amounts. Just one of the three lists is filled in a case.
    struct Case {
        const char16_t* selection;
        bool ranges;
        std::vector<double> numbers;
        std::vector<const char16_t*> texts;
        std::vector<Range> spans;
        const char* where;
    };
    constexpr uint8_t Closed = DBPromptingVarValueItem::IncludeLowerBound | DBPromptingVarValueItem::IncludeUpperBound;
    // They select 8, 8, 3, 1, 5, 3 and 5 rows. The closed range 3 to 7.25 includes row 7, while
    // flags of 0 leave both bounds out, so 3.25 to 7.25 gives rows 4, 5 and 6. The last case gives
    // two half-open ranges, of which either may match.
    const Case cases[] = {
        {u"{Orders.Region} in {?Regions}", false, {}, {u"region 1", u"region 2"}, {},
            "Region IN ('region 1', 'region 2')"},
        {u"{Orders.Region} = {?Regions}", false, {}, {u"region 0", u"region 2"}, {},
            "Region IN ('region 0', 'region 2')"},
        {u"{Orders.Amount} = {?Amounts}", false, {3.25, 7.25, 11.25}, {}, {}, "Amount IN (3.25, 7.25, 11.25)"},
        {u"{Orders.Amount} in {?Amounts}", false, {5.25}, {}, {}, "Amount = 5.25"},
        {u"{Orders.Amount} in {?Spans}", true, {}, {}, {{{true, 3}, {true, 7.25}, Closed}},
            "Amount BETWEEN 3 AND 7.25"},
        {u"{Orders.Amount} in {?Spans}", true, {}, {}, {{{true, 3.25}, {true, 7.25}, 0}},
            "Amount > 3.25 AND Amount < 7.25"},
        {u"{Orders.Amount} = {?Spans}", true, {}, {},
            {{{false, 0}, {true, 2.25}, DBPromptingVarValueItem::NoLowerBound | DBPromptingVarValueItem::IncludeUpperBound},
                {{true, 10.25}, {false, 0}, DBPromptingVarValueItem::NoUpperBound | DBPromptingVarValueItem::IncludeLowerBound}},
            "Amount <= 2.25 OR Amount >= 10.25"},
    };
    auto* regions = new RDPromptingVarFieldDefinition(m_report.fields, u"Regions",
        RDPromptingVarFieldDefinition::FirstParameterId, RDFieldDefinition::StringType);
    regions->setEnableMultipleValues(1);
    auto* amounts = new RDPromptingVarFieldDefinition(m_report.fields, u"Amounts",
        RDPromptingVarFieldDefinition::FirstParameterId + 1, RDFieldDefinition::NumberType);
    amounts->setEnableMultipleValues(1);
    auto* spans = new RDPromptingVarFieldDefinition(m_report.fields, u"Spans",
        RDPromptingVarFieldDefinition::FirstParameterId + 2, RDFieldDefinition::NumberType);
    spans->setEnableMultipleValues(1);
    // This setting allows ranges, as the assertion after it confirms; `addRange` below is used for
    // this parameter alone.
    spans->setDiscreteOrRangeKind(0, 1, 0);
    ASSERT_TRUE(spans->allowsRangeValues());
    for (RDPromptingVarFieldDefinition* parameter : {regions, amounts, spans}) {
        // All three are put into the report once, with numbers that follow each other; a case then
        // gives a value to the one its selection names.
        ASSERT_TRUE(m_report.fields->addField(parameter));
        parameter->addUse();
    }
    openDatabase();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.where);
        setSelection(test.selection);
        checkState();
        RDPromptingVarFieldDefinition* parameter = test.ranges ? spans : test.texts.empty() ? amounts : regions;
        auto* parameters = new DSDataSourceParameters();
        auto* value = new DSPromptingVarValue(parameter);
        // Numbers are kept in hundredths.
        for (const double number : test.numbers) {
            Value given;
            given.isNull = false;
            given.number = number * 100;
            ASSERT_EQ(value->addValue(&given), Status::Ok);
        }
        for (const char16_t* text : test.texts) {
            Value given;
            given.isNull = false;
            given.text = text;
            ASSERT_EQ(value->addValue(&given), Status::Ok);
        }
        for (const Range& span : test.spans) {
            // Both ends go through the same value type as single values, the number in hundredths,
            // so 7.25 is given as 725.
            Value start;
            Value end;
            start.isNull = !span.start.given;
            start.number = span.start.number * 100;
            end.isNull = !span.end.given;
            end.number = span.end.number * 100;
            ASSERT_EQ(value->addRange(&start, &end, span.flags), Status::Ok);
        }
        ASSERT_TRUE(parameters->addParameter(value));
        makeSource(m_data.get(), nullptr, parameters);
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        const DSDataFieldOffsetItem* item = itemOf(m_amount);
        ASSERT_NE(item, nullptr);
        const std::vector<double> expected
            = sqliteColumn(std::string("SELECT Amount FROM Orders WHERE ") + test.where);
        // Each case must pass some rows and reject some, so neither an ignored list nor an empty
        // one can look right.
        ASSERT_GT(expected.size(), 0u);
        ASSERT_LT(expected.size(), ReportReadingRows);
        EXPECT_EQ(m_source->getRecordsSaved(), expected.size());
        EXPECT_EQ(savedNumbers(item->getRecordOffset(), false), expected);
    }
}

// After a run the constant record holds the special values, read as a
// formula reads them: through the record's field values.
TEST_F(DataSourceReportReadingTest, AfterARunTheConstantRecordHoldsTheSpecialValues)
{
    using Kind = RDSpecialVarFieldDefinition;
    // A fixed moment, so that the dates and times in the record can be foretold. The clock is set
    // through a static call and serves the whole process; the last line of the test gives it back.
    EngineClock::setFixedTime(EngineClockReading{2026, 3, 14, 9, 26, 53});
    const uint32_t day = static_cast<uint32_t>(DateToDayNumber(2026, 3, 14));
    // 32400 + 1560 + 53 = 34013 seconds since midnight, the form in which a time is compared
    // below.
    const uint32_t seconds = 9 * 3600 + 26 * 60 + 53;
    // Not fixed yet: the first build fixes it to the clock's.
    m_report.document->setPrintDate(-1, false);
    m_report.document->setPrintTime(-1, false);
    setSelection(u"{Orders.Amount} > 3");
    checkState();
    openDatabase();
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    struct Case {
        uint32_t kind;
        uint32_t evalKind; // FLEvalKind::Free: no value
        uint32_t number;
        const char16_t* text;
    };
    // The data moment equals the print moment because the clock stands still during the run. The
    // report has no group selection, so that kind has no value. The page count answers 100, which
    // is 1 in hundredths.
    const Case cases[] = {
        {Kind::PrintDate, FLEvalKind::Date, day, nullptr},
        {Kind::PrintTime, FLEvalKind::Time, seconds, nullptr},
        {Kind::DataDate, FLEvalKind::Date, day, nullptr},
        {Kind::DataTime, FLEvalKind::Time, seconds, nullptr},
        {Kind::RecordSelection, FLEvalKind::String, 0, u"{Orders.Amount} > 3"},
        {Kind::GroupSelection, FLEvalKind::Free, 0, nullptr},
        {Kind::HPageNumber, FLEvalKind::Number, 100, nullptr},
    };
    // The pointer is kept and used again after the changes below: the same record must then answer
    // the new values.
    DSConstantRecord* constant = m_source->getConstantRecord();
    ASSERT_NE(constant, nullptr);
    ASSERT_TRUE(constant->holdsRowValues());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.kind);
        RDSpecialVarFieldDefinition* field = nullptr;
        ASSERT_EQ(m_report.fields->getSpecialField(test.kind, field), Status::Ok);
        ASSERT_NE(field, nullptr);
        DSFieldDataValue* value = nullptr;
        ASSERT_EQ(constant->getFieldValue(field, value), Status::Ok);
        std::unique_ptr<FLEvalValue> read;
        // No value leaves `value` null and so `read` empty, which is what the case without a value
        // expects.
        if (value) {
            ASSERT_EQ(MakeEvalValue(*value, read), Status::Ok);
        }
        if (test.evalKind == FLEvalKind::Free) {
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->kind, test.evalKind);
        switch (test.evalKind) {
        case FLEvalKind::Date:
            EXPECT_EQ(read->date, test.number);
            break;
        case FLEvalKind::Time:
            EXPECT_EQ(read->time, test.number);
            break;
        case FLEvalKind::Number:
            EXPECT_EQ(read->amount, static_cast<double>(test.number));
            break;
        default:
            EXPECT_EQ(read->text, CString(test.text));
            break;
        }
    }
    EXPECT_EQ(m_report.document->getPrintDate(), static_cast<int32_t>(day)) << "the print date was fixed";
    // A new print date reaches the record through a change that needs no
    // new data (the quick path after a handled change), the data date
    // staying.
    ASSERT_EQ(m_source->HandleReportChanges(nullptr, DSStateChange(), false), Status::Ok);
    ASSERT_TRUE(m_source->areChangesHandled());
    m_report.document->setPrintDate(static_cast<int32_t>(day + 3), m_report.document->isPrintDateFixed());
    ASSERT_EQ(m_source->HandleReportChanges(nullptr, DSStateChange(), false), Status::Ok);
    EXPECT_EQ(m_source->getRecordsSaved(), 10u) << "the records stay";
    // The print date moves three days on and the data date stays, as the rows were not read again.
    for (const auto& [kind, expected] : {std::pair{Kind::PrintDate, day + 3}, std::pair{Kind::DataDate, day}}) {
        SCOPED_TRACE(kind);
        RDSpecialVarFieldDefinition* field = nullptr;
        ASSERT_EQ(m_report.fields->getSpecialField(kind, field), Status::Ok);
        DSFieldDataValue* value = nullptr;
        ASSERT_EQ(constant->getFieldValue(field, value), Status::Ok);
        ASSERT_NE(value, nullptr);
        std::unique_ptr<FLEvalValue> read;
        ASSERT_EQ(MakeEvalValue(*value, read), Status::Ok);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->date, expected);
    }
    // Puts the process back on the real clock for the tests that follow.
    EngineClock::useSystemTime();
}

// The report's own alerts (level 0) are checked once the pass is
// complete, on its first saved record; a record-level alert on every
// selected record.
TEST_F(DataSourceReportReadingTest, ReportAlertsAreCheckedOnTheFirstRecordAfterThePass)
{
    struct Case {
        const char16_t* condition;
        uint16_t level;
        uint32_t triggers;
        const char16_t* shown;
    };
    // The selection keeps the amounts above 3: 3.25 (region 0) comes first.
    // The record-level alerts lead the definition's list, the report's
    // come after them.
    const Case cases[] = {
        {u"{Orders.Amount} > 4", 1, 9, u""},
        {u"{Orders.Amount} < 4", 0, 1, u"first in region 0"},
        {u"{Orders.Amount} > 4", 0, 0, u""},
    };
    setSelection(u"{Orders.Amount} > 3");
    openDatabase();
    int number = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(number);
        const CString suffix = CString::FromUtf8(std::to_string(++number));
        auto* alert = new RDReportAlert(m_report.definition);
        alert->setName(CString(u"Report alert ") + suffix);
        RDFormulaFieldDefinition* condition = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(CString(u"Report condition ") + suffix, condition,
                      RDFieldDefinitionInterface::AlertCondition),
            Status::Ok);
        condition->setFormulaText(test.condition, 0);
        ASSERT_EQ(condition->compile(), Status::Ok);
        alert->setConditionFormula(condition);
        RDFormulaFieldDefinition* message = nullptr;
        ASSERT_EQ(m_report.fields->createFormulaField(CString(u"Report message ") + suffix, message,
                      RDFieldDefinitionInterface::AlertMessage),
            Status::Ok);
        message->setFormulaText(u"\"first in \" + {Orders.Region}", 0);
        ASSERT_EQ(message->compile(), Status::Ok);
        alert->setMessageFormula(message);
        // The level is set before the alert is added, as the definition orders its list by it.
        alert->setEvaluationLevel(test.level);
        alert->setEnabled(1);
        ASSERT_EQ(m_report.definition->addAlert(alert), 1);
        checkState();
        makeSource(m_data.get());
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        ASSERT_EQ(m_source->getRecordsSaved(), 10u);
        EXPECT_EQ(m_source->getAlertTriggerCount(alert, false), test.triggers);
        // The message is compared for the report's alert alone; the record-level one triggers on
        // nine records with changing regions, so its text is left open.
        if (test.triggers > 0 && test.level == 0) {
            EXPECT_EQ(alert->getAlertMessage(), CString(test.shown));
        }
        // Leaves the alert in the definition but out of the counts of the next cases.
        alert->setEnabled(0);
    }
}

// Sets the bursting index setting (none: removes it).
void setBurstingIndexes(const DWORD* value)
{
    HKEY key = nullptr;
    // Opens the settings key or makes it when it is not there, so the test does not depend on what
    // was set before.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ProductSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr),
        ERROR_SUCCESS);
    if (value)
        EXPECT_EQ(RegSetValueExW(key, BurstingIndexesValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(value),
                      sizeof *value),
            ERROR_SUCCESS);
    else
        (void)RegDeleteValueW(key, BurstingIndexesValueName);
    RegCloseKey(key);
}

} // namespace

TEST_F(DataSourceReportReadingTest, PicturesAndMemosOfSavedRecordsAnswerThroughTheDataContext)
{
    RDFieldDefinition* picture = m_report.addDatabaseField(u"Orders", u"Picture", RDFieldDefinition::BlobType);
    RDFieldDefinition* remark = m_report.addDatabaseField(u"Orders", u"Remark", RDFieldDefinition::PersistentMemoType);
    picture->addUse();
    remark->addUse();
    // The state was last checked in SetUp; without this call the two added fields would have no
    // place.
    checkState();
    openDatabase();
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    // The context stands on no record until it is moved; from here `readNextRecord` goes one
    // record at a time, in step with the loop's row number.
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    for (uint32_t row = 1; row <= ReportReadingRows; ++row) {
        SCOPED_TRACE(row);
        DSFieldDataValue* value = nullptr;
        bool owned = true;
        ASSERT_EQ(context.getFieldValue(picture, value, DSDataContext::CurrentRecord, owned), Status::Ok);
        ASSERT_NE(value, nullptr) << "the saved record's picture";
        // The context keeps the value, so the test does not release it, and the block must be read
        // before the context moves on.
        EXPECT_FALSE(owned);
        HGLOBAL block = nullptr;
        ASSERT_EQ(value->getGlobalMemory(block), Status::Ok);
        ASSERT_NE(block, nullptr);
        const Bytes expected = pictureOfRow(row);
        // The block may be longer than the picture, so the test asks for at least its size and
        // compares that many bytes.
        ASSERT_GE(GlobalSize(block), expected.size());
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
        EXPECT_EQ(Bytes(bytes, bytes + expected.size()), expected);
        // Unlocked before the context is asked for the next value, after the bytes were compared.
        GlobalUnlock(block);

        ASSERT_EQ(context.getFieldValue(remark, value, DSDataContext::CurrentRecord, owned), Status::Ok);
        ASSERT_NE(value, nullptr) << "the saved record's remark";
        const void* text = nullptr;
        ASSERT_EQ(value->getValuePointer(text), Status::Ok);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(static_cast<const char16_t*>(text)), remarkOfRow(row));
        ASSERT_EQ(context.readNextRecord(), Status::Ok);
    }
    // Twelve steps after the first record there must be nothing more, so no record was added or
    // given twice.
    EXPECT_TRUE(context.isAtEnd());
}

TEST_F(DataSourceReportReadingTest, TheDefinitionsBurstingFieldsIndexTheRecordsAChangedSelectionIsAnsweredFrom)
{
    // The bursting field goes into the definition before the pass, since the indexes are built
    // from the records while they are saved.
    ASSERT_GE(m_report.definition->insertBurstingField(0, new RDBurstingField(m_amount)), 0);
    setSelection(u"{Orders.Amount} > 2");
    checkState();
    openDatabase();
    const DSDataFieldOffsetItem* amount = itemOf(m_amount);
    ASSERT_NE(amount, nullptr);
    struct Case {
        const char* name;
        bool set;
        DWORD value;
        bool on;
    };
    // The indexes are on without a setting and with 1 and 3, and off with 2.
    for (const Case& c : {Case{"no setting", false, 0, true}, Case{"1", true, 1, true}, Case{"2", true, 2, false},
             Case{"3", true, 3, true}}) {
        SCOPED_TRACE(c.name);
        // Set before the source is made and started. The value is read from outside the test, so
        // each case writes or removes it anew and the end of the test removes it.
        setBurstingIndexes(c.set ? &c.value : nullptr);
        EXPECT_EQ(AreBurstingIndexesOn(), c.on);
        // The turn before has left the changed selection in place; this one brings back the text
        // the pass is to run with.
        setSelection(u"{Orders.Amount} > 2");
        DSReportReading* reading = makeSource(m_data.get());
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        const std::vector<double> saved = savedNumbers(amount->getRecordOffset(), false);
        ASSERT_EQ(saved, sqliteColumn("SELECT Amount FROM Orders WHERE Amount > 2 ORDER BY rowid"));
        const RDBurstingFieldList* fields = reading->getBurstingFields();
        EXPECT_EQ(m_source->getBurstingIndexManager(false) != nullptr, c.on);
        // A changed selection, answered from the indexes of the saved
        // records without reading them again; off, it has no answer.
        setSelection(u"{Orders.Amount} in 4 to 8 and not ({Orders.Amount} = 6.25)");
        const std::vector<double> expected = sqliteColumn(
            "SELECT Amount FROM Orders WHERE Amount > 2 AND Amount BETWEEN 4 AND 8 AND Amount <> 6.25 ORDER BY rowid");
        ASSERT_GT(expected.size(), 1u);
        ASSERT_LT(expected.size(), saved.size());
        std::vector<uint8_t> bitmap;
        ASSERT_EQ(m_source->getBurstingSelection(bitmap), Status::Ok);
        if (c.on) {
            ASSERT_NE(fields, nullptr);
            ASSERT_EQ(fields->getSize(), 1);
            EXPECT_EQ(fields->field(0)->getField(), m_amount);
            // 125 bytes are the bits of 1000 records, far more than the 11 saved, so the loop goes
            // by the number of records and not by the size of the bitmap.
            ASSERT_EQ(bitmap.size(), 125u);
            std::vector<double> selected;
            for (uint32_t record = 0; record < saved.size(); ++record)
                if ((bitmap[record / 8] >> (record % 8) & 1) != 0)
                    selected.push_back(saved[record]);
            EXPECT_EQ(selected, expected);
        } else {
            EXPECT_EQ(fields, nullptr);
            EXPECT_TRUE(bitmap.empty());
        }
    }
    // Removes the setting so that later tests find none.
    setBurstingIndexes(nullptr);
}

// The bursting filter of the saved records over the ranges a reader of
// compiled selections gives (see ReportReadingCompiledRanges), for
// `{Orders.Amount} > 2 and Round({Orders.Amount}) < 9`, whose parsed text
// gives only "> 2": ranges that imply the parsed ones and are tighter
// become the tree, marked as a superset; ranges that are looser, equal, or
// do not imply the parsed ones leave the parsed tree; a formula naming a
// parameter is not read, the reader being given no values (though the
// data source has one). Each way the
// filter's records that pass the selection are the records SQLite selects.
TEST_F(DataSourceReportReadingTest, TheBurstingFilterTakesTheCompiledRangesWhereTheyAreTighter)
{
    ASSERT_GE(m_report.definition->insertBurstingField(0, new RDBurstingField(m_amount)), 0);
    auto* nine = new RDPromptingVarFieldDefinition(m_report.fields, u"Nine",
        RDPromptingVarFieldDefinition::FirstParameterId, RDFieldDefinition::NumberType);
    ASSERT_TRUE(m_report.fields->addField(nine));
    nine->addUse();
    // A selection that every row passes, so that all 12 records are saved and indexed; the cases
    // then ask about them with selections the pass did not run.
    setSelection(u"{Orders.Amount} > 0");
    checkState();
    openDatabase();
    auto* parameters = new DSDataSourceParameters();
    // Given although the reader must not get it: the case that names the parameter shows that its
    // formula is left to the parsed ranges even when a value is at hand.
    auto* nineGiven = new DSPromptingVarValue(nine);
    const DSPromptingVarValue::Value nineValue = numberValue(9);
    ASSERT_EQ(nineGiven->addValue(&nineValue), Status::Ok);
    ASSERT_TRUE(parameters->addParameter(nineGiven));
    DSReportReading* reading = makeSource(m_data.get(), nullptr, parameters);
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    const DSDataFieldOffsetItem* amount = itemOf(m_amount);
    ASSERT_NE(amount, nullptr);
    const std::vector<double> saved = savedNumbers(amount->getRecordOffset(), false);
    // Answers the amounts whose bit is set. A record past the end of the bitmap counts as not
    // selected, so an empty bitmap gives an empty list.
    const auto amountsOf = [&saved](const std::vector<uint8_t>& bitmap) {
        std::vector<double> amounts;
        for (uint32_t record = 0; record < saved.size(); ++record)
            if (record / 8 < bitmap.size() && (bitmap[record / 8] >> (record % 8) & 1) != 0)
                amounts.push_back(saved[record]);
        return amounts;
    };
    // The saved records in `bitmap` that the selection passes, as the
    // caller of a superset filter tests them (by a reading of its own, which
    // runs the selection as it is now).
    const auto passingOf = [&](const std::vector<uint8_t>& bitmap) {
        // It is made anew on each call, without a database, because the selection changes from
        // case to case; records still come from `m_source`.
        DSReportReading judge(*m_state, nullptr, &m_temp);
        std::vector<double> amounts;
        for (uint32_t record = 0; record < saved.size(); ++record) {
            if (record / 8 >= bitmap.size() || (bitmap[record / 8] >> (record % 8) & 1) == 0)
                continue;
            DSRecurringRecord read;
            uint32_t position = record;
            bool pastEnd = true;
            EXPECT_EQ(m_source->readRecord(position, read, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
            bool passes = false;
            EXPECT_FALSE(pastEnd);
            // Judged from the record's saved values, which is what turns a superset into the exact
            // answer: the filter may let 9.25 through, the selection then rejects it because 9 is
            // not below 9.
            EXPECT_EQ(judge.evaluateRecordSelection(read, true, passes), Status::Ok);
            if (passes)
                amounts.push_back(saved[record]);
            read.reset();
        }
        return amounts;
    };
    const std::string from = "SELECT Amount FROM Orders WHERE ";
    const auto above = [this](double low) {
        return FieldRange(m_amount, FieldRangeOperator::GreaterThan, {FieldRangeValue::ofNumber(low)});
    };
    // 8.5 lies between 8.25, which rounds to 8 and passes, and 9.25, which rounds to 9 and does
    // not. For these amounts the range gives the same rows as the rounding.
    const FieldRange belowEightAndAHalf(m_amount, FieldRangeOperator::LessThan, {FieldRangeValue::ofNumber(8.5)});
    // Both bounds are left out, so the single range says the same as `above(2)` together with the
    // one below 8.5: 2.25 to 8.25, seven records.
    const FieldRange tighter(m_amount, FieldRangeOperator::Between,
        {FieldRangeValue::ofNumber(2, false), FieldRangeValue::ofNumber(8.5, false)});
    // `asked` is whether the reader must be called, `taken` whether its ranges replace the parsed
    // ones, and `where` what the bitmap then selects. In the last case tighter ranges are on offer
    // and must not even be asked for.
    struct Case {
        const char* name;
        const char16_t* selection;
        std::vector<FieldRange> given;
        bool asked;
        bool taken;
        std::string where;
    };
    const Case cases[] = {
        {"tighter, as one range", u"{Orders.Amount} > 2 and Round({Orders.Amount}) < 9", {tighter}, true, true,
            "Amount > 2 AND Amount < 8.5"},
        {"tighter, as two", u"{Orders.Amount} > 2 and Round({Orders.Amount}) < 9", {above(2), belowEightAndAHalf},
            true, true, "Amount > 2 AND Amount < 8.5"},
        {"looser", u"{Orders.Amount} > 2 and Round({Orders.Amount}) < 9", {above(1)}, true, false, "Amount > 2"},
        {"equal", u"{Orders.Amount} > 2 and Round({Orders.Amount}) < 9", {above(2)}, true, false, "Amount > 2"},
        {"not implying", u"{Orders.Amount} > 2 and Round({Orders.Amount}) < 9", {belowEightAndAHalf}, true, false,
            "Amount > 2"},
        {"naming a parameter", u"{Orders.Amount} > 2 and Round({Orders.Amount}) < {?Nine}", {tighter}, false, false,
            "Amount > 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSelection(c.selection);
        std::vector<uint8_t> parsedBitmap;
        // Taken before the test's reader is installed, so this is the answer of the parsed ranges:
        // the 11 amounts above 2 in every case, as the rounding adds no range.
        ASSERT_EQ(m_source->getBurstingSelection(parsedBitmap), Status::Ok);
        ASSERT_EQ(amountsOf(parsedBitmap), sqliteColumn(from + "Amount > 2 ORDER BY rowid"));
        // Built for its description alone, so it needs no index manager.
        BurstingFieldRangeTree parsed(nullptr, 1, true, ReportReadingRows);
        bool parsedBuilt = false;
        ASSERT_EQ(reading->buildSelectionRanges(parsed, parsedBuilt), Status::Ok);
        ReportReadingCompiledRanges reader(c.given);
        // The reader is a local object in a process-wide slot. The one before is kept and put back
        // as soon as both questions were asked.
        CompiledSelectionRanges* before = SetCompiledSelectionRanges(&reader);
        BurstingFieldRangeTree tree(m_source->getBurstingIndexManager(true), 1, true, ReportReadingRows);
        bool built = false;
        // The two results are kept and judged after the former reader is back, since an assertion
        // failing in between would leave the slot pointing at a reader that no longer exists.
        const uint32_t status = reading->buildSelectionRanges(tree, built);
        std::vector<uint8_t> bitmap;
        const uint32_t selected = m_source->getBurstingSelection(bitmap);
        SetCompiledSelectionRanges(before);
        ASSERT_EQ(status, Status::Ok);
        ASSERT_EQ(selected, Status::Ok);
        ASSERT_TRUE(built);
        EXPECT_EQ(reader.asked() > 0, c.asked);
        // The given ranges are merged here in the same way and order as the reader merges them, so
        // the two descriptions can be compared word for word.
        FieldRangeTree given;
        for (const FieldRange& range : c.given) {
            auto leaf = std::make_unique<FieldRangeNode>();
            leaf->kind = FieldRangeNodeKind::Range;
            leaf->range = std::make_unique<FieldRange>(range);
            ASSERT_EQ(given.mergeUnderAnd(std::move(leaf)), Status::Ok);
        }
        EXPECT_EQ(tree.describe(), c.taken ? given.describe() : parsed.describe());
        ASSERT_EQ(tree.updateFilterFromBurstingIndex(), Status::Ok);
        // Neither tree expresses the rounding: a superset under "and".
        EXPECT_EQ(tree.getFilterState(), 1);
        EXPECT_EQ(amountsOf(bitmap), sqliteColumn(from + c.where + " ORDER BY rowid"));
        const std::vector<double> passing = passingOf(bitmap);
        // Whichever tree was used, the records that remain after the selection are the same seven;
        // tighter ranges only save testing.
        EXPECT_EQ(passing, passingOf(parsedBitmap));
        EXPECT_EQ(passing, sqliteColumn(from + "Amount > 2 AND ROUND(Amount) < 9 ORDER BY rowid"));
    }
}

TEST_F(DataSourceReportReadingTest, WithoutARecordSelectionTheReadingGivesNoRanges)
{
    BurstingFieldRangeTree tree(nullptr, 1, true, ReportReadingRows);
    DSReportReading reading(*m_state, nullptr, &m_temp);
    // Starts as true, so that the false answer must have been written.
    bool built = true;
    ASSERT_EQ(reading.buildSelectionRanges(tree, built), Status::Ok);
    EXPECT_FALSE(built);
    EXPECT_TRUE(tree.isEmpty());
    // The same reading answers for a selection set after it was made: it looks at the report's
    // formula when asked, without `checkState` or a pass.
    setSelection(u"{Orders.Amount} = 3.25");
    ASSERT_EQ(reading.buildSelectionRanges(tree, built), Status::Ok);
    EXPECT_TRUE(built);
    EXPECT_FALSE(tree.isEmpty());
}

// A string field wider than a record keeps is read to its declared length
// (the terminator within it): its texts too long for the place are spilled
// with the saved record and come back through the data context; a field of
// no more than the place's 512 bytes keeps each text cut to its place,
// never spilled. Each case is a field of `valueLength` bytes over the
// remarks, whose longest text read is `longestText` characters.
TEST_F(DataSourceReportReadingTest, LongStringsOfSavedRecordsAnswerWholeThroughTheDataContext)
{
    struct Case {
        uint32_t valueLength;
        size_t longestText;
    };
    // The length in bytes is halved and one character goes to the terminator: 2402 gives 1200, 600
    // gives 299, 512 gives 255. The first keeps row 12 whole, the second cuts from row 3 on (300
    // characters), and so does the third.
    const Case cases[] = {
        {2 * 1201, 1200},
        {600, 299},
        {512, 255},
    };
    RDFieldDefinition* remark = m_report.addDatabaseField(u"Orders", u"Remark", RDFieldDefinition::StringType);
    remark->addUse();
    openDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueLength);
        remark->setValueLength(c.valueLength);
        // After the new length, since it decides the width of the place and whether long texts go
        // beside the record.
        checkState();
        makeSource(m_data.get());
        ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
        ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
        DSDataContext context(m_source.get());
        DSRecordMarks marks;
        ClearRecordMarks(marks);
        ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
        for (uint32_t row = 1; row <= ReportReadingRows; ++row) {
            SCOPED_TRACE(row);
            DSFieldDataValue* value = nullptr;
            bool owned = true;
            ASSERT_EQ(context.getFieldValue(remark, value, DSDataContext::CurrentRecord, owned), Status::Ok);
            ASSERT_NE(value, nullptr) << "the saved record's remark";
            const void* text = nullptr;
            EXPECT_EQ(value->getValuePointer(text), Status::Ok);
            // The text is copied before the value may be released, as it lies in memory that
            // belongs to the value or its record.
            const std::u16string read = text ? placedTextAt(text) : std::u16string();
            if (owned)
                value->release();
            EXPECT_EQ(read, remarkOfRow(row).substr(0, c.longestText));
            ASSERT_EQ(context.readNextRecord(), Status::Ok);
        }
        EXPECT_TRUE(context.isAtEnd());
        // Let go before the field's length changes, so that no source lives on over records of the
        // former width.
        m_source.reset();
    }
}

// A record asked only for its memos is filled: its memo list then holds the
// memo of the saved record it stands for.
TEST_F(DataSourceReportReadingTest, ARecordAskedOnlyForItsMemosIsFilled)
{
    RDFieldDefinition* remark = m_report.addDatabaseField(u"Orders", u"Remark", RDFieldDefinition::PersistentMemoType);
    remark->addUse();
    checkState();
    openDatabase();
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    DSRecurringRecord record;
    // The record was made without a source and is given one here; without a position set it stands
    // for the first saved record, whose remark is the 100 letters of row 1.
    record.setDataSource(m_source.get());
    // Row and formula parts are not asked for, so the filling must not depend on them.
    ASSERT_EQ(m_source->fillRecord(record, false, false, true), Status::Ok);
    EXPECT_EQ(record.getMemosLoaded(), 1);
    DSMemoValue* memo = record.getMemoList().find(remark);
    ASSERT_NE(memo, nullptr) << "the memo of the record";
    void* bytes = nullptr;
    memo->getValue(bytes);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(placedTextAt(bytes), remarkOfRow(1));
    record.reset();
}

namespace {

// A print-time formula of the test report, named `name`, used and compiled.
RDFormulaFieldDefinition* printTimeFormula(RDFieldManager& fields, const char16_t* name, const char16_t* text)
{
    // Made for tests that evaluate after the pass: the `WhilePrintingRecords` in the text keeps
    // the formula out of the reading. Answers null when the field could not be made, and the
    // caller checks that before it goes on.
    RDFormulaFieldDefinition* formula = nullptr;
    EXPECT_EQ(fields.createFormulaField(name, formula, RDFieldDefinition::ReportFormula), Status::Ok);
    if (!formula)
        return nullptr;
    formula->setFormulaText(text, 0);
    formula->addUse();
    EXPECT_EQ(formula->compile(), Status::Ok);
    return formula;
}

// A number as a record keeps it, a hundred times its value, rounded.
double printTimeNumber(const void* value)
{
    // No value reads as 0, so a missing answer shows as a wrong number. The copy is bytewise
    // because the pointer need not be aligned.
    double number = 0;
    if (value)
        std::memcpy(&number, value, sizeof number);
    return std::round(number);
}

} // namespace

TEST_F(DataSourceReportReadingTest, PrintTimeFormulasAreEvaluatedOverEachRecordInTheirValueTypesLayout)
{
    RDFormulaFieldDefinition* net = printTimeFormula(*m_report.fields, u"Net",
        u"WhilePrintingRecords; {Orders.Amount} * 3 - 2");
    RDFormulaFieldDefinition* label
        = printTimeFormula(*m_report.fields, u"Label", u"WhilePrintingRecords; {Orders.Region} & \"!\"");
    ASSERT_TRUE(net && label);
    checkState();
    openDatabase();
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    // Row 1 gives 1.25 * 3 - 2 = 1.75, compared as 175. The number of rows is checked first,
    // because the loop uses the record number as an index into this list.
    const std::vector<double> nets = sqliteColumn("SELECT Amount * 3 - 2 FROM Orders ORDER BY rowid");
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    ASSERT_EQ(nets.size(), ReportReadingRows);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((m_databaseFolder.path() / "orders.db").string().c_str(), &database), SQLITE_OK);
    for (uint32_t number = 0; number < ReportReadingRows; ++number) {
        SCOPED_TRACE(number);
        DSRecurringRecord record;
        uint32_t position = number;
        bool pastEnd = true;
        ASSERT_EQ(m_source->readRecord(position, record, pastEnd, nullptr, true, UINT32_MAX, true), Status::Ok);
        ASSERT_FALSE(pastEnd);
        const void* value = nullptr;
        // Evaluated for the record handed in, not for a current one. The value is looked at before
        // the next evaluation, which may use the same memory again.
        ASSERT_EQ(m_source->evaluatePrintTimeFormula(net, record, value), Status::Ok);
        EXPECT_EQ(printTimeNumber(value), nets[number]);
        // A text comes with its terminator, in UTF-16, as record slots hold it.
        ASSERT_EQ(m_source->evaluatePrintTimeFormula(label, record, value), Status::Ok);
        ASSERT_NE(value, nullptr);
        // Record numbers count from 0 and rowids from 1, so record 0 is compared with `region 1!`.
        const std::string sql = "SELECT Region || '!' FROM Orders WHERE rowid = " + std::to_string(number + 1);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(ToUtf8(placedTextAt(value)), reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        record.reset();
    }
    sqlite3_close(database);
    // Set to some address first, so that the null found after the refused call must have been
    // written by it.
    const void* value = &nets;
    DSRecurringRecord record;
    EXPECT_EQ(m_source->evaluatePrintTimeFormula(nullptr, record, value), Status::NotSupported);
    EXPECT_EQ(value, nullptr);
}

TEST_F(DataSourceReportReadingTest, ARecordEvaluatesThePrintTimeFormulasThatDependOnNoPrintStateItself)
{
    // Asked through the data context, with no section evaluated: only the
    // formula that reads neither variables nor the records around answers.
    RDFormulaFieldDefinition* net = printTimeFormula(*m_report.fields, u"Net shown",
        u"WhilePrintingRecords; {Orders.Amount} * 3 - 2");
    // Reads the record before, so its value depends on the way the printing goes through the
    // records.
    RDFormulaFieldDefinition* before = printTimeFormula(*m_report.fields, u"Before",
        u"WhilePrintingRecords; Previous({Orders.Amount})");
    RDFieldDefinition* amount = m_amount;
    ASSERT_TRUE(net && before && amount);
    checkState();
    openDatabase();
    makeSource(m_data.get());
    struct Case {
        RDFieldDefinition* field;
        bool independent;
    };
    // Asked before the pass: the answer comes from the formula alone. A database field and no
    // field at all answer false as well, though neither has print state, because the question is
    // about print-time formulas.
    for (const Case& given : {Case{net, true}, Case{before, false}, Case{amount, false}, Case{nullptr, false}}) {
        SCOPED_TRACE(given.field ? ToUtf8(given.field->getName().view()) : std::string("none"));
        EXPECT_EQ(m_source->isIndependentOfPrintState(given.field), given.independent);
    }
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    const std::vector<double> nets = sqliteColumn("SELECT Amount * 3 - 2 FROM Orders ORDER BY rowid");
    ASSERT_EQ(nets.size(), ReportReadingRows);
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    for (uint32_t row = 0; row < ReportReadingRows; ++row) {
        SCOPED_TRACE(row);
        DSFieldDataValue* value = nullptr;
        bool owned = true;
        // The context has no section to evaluate formulas in, so the record must work this one out
        // by itself, on the record the context stands on.
        ASSERT_EQ(context.getFieldValue(net, value, DSDataContext::CurrentRecord, owned), Status::Ok);
        ASSERT_NE(value, nullptr);
        const void* raw = nullptr;
        ASSERT_EQ(value->getValuePointer(raw), Status::Ok);
        EXPECT_EQ(printTimeNumber(raw), nets[row]);
        ASSERT_EQ(context.getFieldValue(before, value, DSDataContext::CurrentRecord, owned), Status::Ok);
        EXPECT_EQ(value, nullptr) << "a formula that reads the record before waits for its section";
        ASSERT_EQ(context.readNextRecord(), Status::Ok);
    }
}

namespace {

// A data source over the same report state that places one field where it
// says, with a field number of its own.
class ElsewherePlacingSource final : public DSDataSource {
public:
    ElsewherePlacingSource(RDFieldDefinition* field, const DSDataFieldOffsetItem& placed, uint32_t offset,
        uint16_t fieldNumber)
        : DSDataSource(DSDataSourceBase::KindDataSource, nullptr, nullptr), m_field(field), m_item(placed)
    {
        // The item is a copy of the state's own, changed in place and number, so that type and
        // width stay those of the real field.
        m_item.setRecordOffset(offset);
        m_item.setFieldNumber(fieldNumber);
    }
    uint32_t getFieldOffsetItem(RDFieldDefinition* field, DSFieldOffsetItem*& item) override
    {
        // Other fields go to the base class, which finds them in the report state.
        if (field != m_field)
            return DSDataSource::getFieldOffsetItem(field, item);
        // The address of a member is given out, so this source must outlive the records that ask
        // it for places.
        item = &m_item;
        return Status::Ok;
    }

private:
    RDFieldDefinition* m_field;
    DSDataFieldOffsetItem m_item;
};

} // namespace

// A formula reading a field on records of two data sources that place it
// differently reads each record at its own data source's place, whichever
// it read before.
TEST_F(DataSourceReportReadingTest, AFieldIsReadAtThePlaceOfTheRecordsOwnDataSource)
{
    RDFormulaFieldDefinition* viewTime = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"View Time Selection", viewTime,
                  RDFieldDefinitionInterface::ViewTimeSelection),
        Status::Ok);
    m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection, viewTime);
    // The condition is met by 2000 in the record, and each row of the table below puts that number
    // in one place or the other.
    viewTime->setFormulaText(u"{Orders.Amount} = 20", 0);
    ASSERT_EQ(viewTime->compile(), Status::Ok);
    checkState();
    const DSDataFieldOffsetItem* own = itemOf(m_amount);
    ASSERT_NE(own, nullptr);
    const uint32_t length = m_state->getLengths().databaseRecord;
    DSReportReading* reading = makeSource(nullptr);
    // The other place lies past the state's record, in a longer row.
    const uint32_t elsewhere = length;
    // The other source has its own presence bit besides its own place, so a reading that mixes up
    // the two is found out even where one of them happens to be right.
    const uint16_t elsewhereNumber = static_cast<uint16_t>(own->getFieldNumber() + 1);
    // A use for the second source, which lets go of one when it ends; the fixture's state must
    // outlive it.
    m_state->addRef();
    ElsewherePlacingSource other(m_amount, *own, elsewhere, elsewhereNumber);
    other.setReportState(m_state.get());

    struct Row {
        DSDataSource* source;
        // Hundredths at the state's place and at the other, none for absent.
        double atOwnPlace;
        double atOtherPlace;
        bool passes;
    };
    constexpr double Absent = -1;
    // The sources take turns, so a place kept from the row before gives the wrong answer. In the
    // second row the state's place holds 99 and the other 20: only a read at the other place
    // passes. The sixth is the reverse, 20 at the place that must not be read.
    const Row rows[] = {
        {m_source.get(), 1000, Absent, false},
        {&other, 9900, 2000, true},
        {m_source.get(), 2000, Absent, true},
        {&other, 2000, 1000, false},
        // Absent at its own place: the selection stops on the null field.
        {&other, 2000, Absent, false},
        {m_source.get(), 1000, 2000, false},
        {&other, 1000, 2000, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        // Eight bytes longer than the state's record, room for one number behind it. Everything
        // starts at zero, so a value not placed has no presence bit.
        std::vector<uint8_t> buffer(length + 8, 0);
        const auto place = [&buffer](uint32_t offset, uint16_t number, double value) {
            if (value == Absent)
                return;
            std::memcpy(buffer.data() + offset, &value, sizeof value);
            // The bit is what makes the number count; without it the field is null however its
            // bytes read.
            ASSERT_TRUE(SetPresenceBit(buffer.data(), static_cast<uint32_t>(buffer.size()), number, true));
        };
        place(own->getRecordOffset(), own->getFieldNumber(), row.atOwnPlace);
        place(elsewhere, elsewhereNumber, row.atOtherPlace);
        EXPECT_EQ(viewTimeSelectionPasses(*reading, row.source, buffer), row.passes);
    }
}

// A selection judging records of two data sources in turn reads the
// parameters each record's own data source is given, whichever it read
// before.
TEST_F(DataSourceReportReadingTest, ASelectionReadsTheParametersOfEachRecordsOwnDataSource)
{
    auto* least = new RDPromptingVarFieldDefinition(m_report.fields, u"Least",
        RDPromptingVarFieldDefinition::FirstParameterId, RDFieldDefinition::NumberType);
    ASSERT_TRUE(m_report.fields->addField(least));
    least->addUse();
    RDFormulaFieldDefinition* viewTime = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"View Time Selection", viewTime,
                  RDFieldDefinitionInterface::ViewTimeSelection),
        Status::Ok);
    m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection, viewTime);
    viewTime->setFormulaText(u"{Orders.Amount} > {?Least}", 0);
    ASSERT_EQ(viewTime->compile(), Status::Ok);
    checkState();
    const DSDataFieldOffsetItem* own = itemOf(m_amount);
    ASSERT_NE(own, nullptr);
    // Numbers are given and placed in hundredths.
    const auto givenLeast = [least](double number) {
        // Builds a list of parameters with one value for Least. The caller passes it straight to a
        // data source, which keeps it. EXPECT is used because the function returns a value.
        auto* parameters = new DSDataSourceParameters();
        auto* value = new DSPromptingVarValue(least);
        DSPromptingVarValue::Value given;
        given.isNull = false;
        given.number = number * 100;
        EXPECT_EQ(value->addValue(&given), Status::Ok);
        EXPECT_TRUE(parameters->addParameter(value));
        return parameters;
    };
    DSReportReading* reading = makeSource(nullptr, nullptr, givenLeast(5));
    m_state->addRef();
    // The second source differs from the first in the parameter alone: both use the same state, so
    // places are the same and the bound is what decides.
    DSDataSource other(DSDataSourceBase::KindDataSource, givenLeast(11), nullptr);
    other.setReportState(m_state.get());
    struct Row {
        DSDataSource* source;
        double amount;
        bool passes;
    };
    // 8 passes above 5 and fails above 11, so the same record gives different answers by its
    // source. The pairs that follow change the source, the amount or both, to catch a bound kept
    // from the row before.
    const Row rows[] = {
        {m_source.get(), 8, true},
        {&other, 8, false},
        {&other, 12, true},
        {m_source.get(), 4, false},
        {m_source.get(), 6, true},
        {&other, 6, false},
        {m_source.get(), 12, true},
    };
    const uint32_t length = m_state->getLengths().databaseRecord;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        std::vector<uint8_t> buffer(length, 0);
        const double hundredths = row.amount * 100;
        std::memcpy(buffer.data() + own->getRecordOffset(), &hundredths, sizeof hundredths);
        ASSERT_TRUE(SetPresenceBit(buffer.data(), length, own->getFieldNumber(), true));
        EXPECT_EQ(viewTimeSelectionPasses(*reading, row.source, buffer), row.passes);
    }
}

// The state lets its items go and places new ones (as a report read anew
// does) while the reading's formulas live: their next read finds the field
// in the item placed now, at its place.
TEST_F(DataSourceReportReadingTest, AFieldIsReadInTheItemPlacedAfterTheStateIsBuiltAgain)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"Orders", u"Freight", RDFieldDefinition::NumberType);
    freight->addUse();
    RDFormulaFieldDefinition* viewTime = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"View Time Selection", viewTime,
                  RDFieldDefinitionInterface::ViewTimeSelection),
        Status::Ok);
    m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::ViewTimeSelection, viewTime);
    viewTime->setFormulaText(u"{Orders.Freight} = 20", 0);
    ASSERT_EQ(viewTime->compile(), Status::Ok);
    checkState();
    DSReportReading* reading = makeSource(nullptr);
    // Whether a record holding `hundredths` at the field's place now passes.
    const auto passesAt = [&](double hundredths) {
        const DSDataFieldOffsetItem* item = itemOf(freight);
        EXPECT_NE(item, nullptr);
        if (!item)
            return false;
        const uint32_t length = m_state->getLengths().databaseRecord;
        std::vector<uint8_t> buffer(length, 0);
        std::memcpy(buffer.data() + item->getRecordOffset(), &hundredths, sizeof hundredths);
        EXPECT_TRUE(SetPresenceBit(buffer.data(), length, item->getFieldNumber(), true));
        return viewTimeSelectionPasses(*reading, m_source.get(), buffer);
    };
    EXPECT_TRUE(passesAt(2000));
    EXPECT_FALSE(passesAt(1000));
    // Amount is dropped first and Region second, and both times Freight moves towards the front of
    // the record. The reading, with its formula compiled and used, is the same one throughout.
    for (RDFieldDefinition* dropped : {m_amount, m_region}) {
        SCOPED_TRACE(ToUtf8(dropped->getFormulaName().str()));
        // Built again without a field placed before the one read, whose
        // place moves.
        const uint32_t before = itemOf(freight)->getRecordOffset();
        // Dropping the use takes the field out of the next layout; `reset` clears the places and
        // `checkState` makes them again for the fields still used.
        dropped->releaseUse();
        m_state->reset();
        checkState();
        ASSERT_NE(itemOf(freight), nullptr);
        EXPECT_LT(itemOf(freight)->getRecordOffset(), before);
        EXPECT_TRUE(passesAt(2000));
        EXPECT_FALSE(passesAt(1000));
    }
}

// A record that lives while the state is built again finds the field in
// the item placed now, though it kept the one it found before.
TEST_F(DataSourceReportReadingTest, ARecordKeptWhileTheStateIsBuiltAgainReadsTheFieldAtItsNewPlace)
{
    RDFieldDefinition* freight = m_report.addDatabaseField(u"Orders", u"Freight", RDFieldDefinition::NumberType);
    freight->addUse();
    checkState();
    (void)makeSource(nullptr);
    // One record for the whole test: it found the field's item on its first read, and the item
    // goes with the reset further down.
    DSRecurringRecord record(m_source.get());
    // The value read of a row holding `number` at the field's place now
    // and another number in front of it.
    const auto readAt = [&](double number) {
        const DSDataFieldOffsetItem* item = itemOf(freight);
        EXPECT_NE(item, nullptr);
        if (!item)
            return -1.0;
        const uint32_t length = m_state->getLengths().databaseRecord;
        // Filled with 0xEE, so a read at the former place gives a number that is neither of the
        // two expected nor zero.
        std::vector<uint8_t> buffer(length, 0xEE);
        std::memcpy(buffer.data() + item->getRecordOffset(), &number, sizeof number);
        EXPECT_TRUE(SetPresenceBit(buffer.data(), length, item->getFieldNumber(), true));
        // What the record kept of the row before is cleared, so that the value is read from the
        // new buffer and not answered again.
        record.clear(0);
        record.setRowBuffer(buffer.data(), length);
        record.setRowLoaded(1);
        DSFieldDataValue* value = nullptr;
        EXPECT_EQ(record.getFieldValue(freight, value), Status::Ok);
        const void* bytes = nullptr;
        double read = -1.0;
        if (value && value->getValuePointer(bytes) == Status::Ok && bytes)
            std::memcpy(&read, bytes, sizeof read);
        // The buffer is the test's, not the data source's.
        record.clear(0);
        // The buffer ends with this function; the record lives on and must not keep its address.
        record.setRowBuffer(nullptr, 0);
        return read;
    };
    // Two numbers one after the other at the same place, so that an answer kept from the first
    // read would be seen before the layout changes at all.
    EXPECT_EQ(readAt(20.5), 20.5);
    EXPECT_EQ(readAt(7.25), 7.25);
    for (RDFieldDefinition* dropped : {m_amount, m_region}) {
        SCOPED_TRACE(ToUtf8(dropped->getFormulaName().str()));
        const uint32_t before = itemOf(freight)->getRecordOffset();
        dropped->releaseUse();
        m_state->reset();
        checkState();
        ASSERT_NE(itemOf(freight), nullptr);
        EXPECT_LT(itemOf(freight)->getRecordOffset(), before);
        EXPECT_EQ(readAt(20.5), 20.5);
        EXPECT_EQ(readAt(7.25), 7.25);
    }
}

TEST(DataSourceSharedVariablesTest, TheWorkingStatesSharedVariablesClimbToTheParentStateTheDataSourceIsGiven)
{
    FLFormulaVariableManager variables;
    // One shared and one global variable: the shared one is to be found through the parent state,
    // the global one must stay with the data source.
    FLFormulaVariable* shared = variables.createVariable(u"given", FLType::Number, FLVariableScope::Shared, nullptr);
    FLFormulaVariable* global = variables.createVariable(u"own", FLType::Number, FLVariableScope::Global, nullptr);
    ASSERT_TRUE(shared && global);
    auto* parent = new FLFormulaVariableState(FLStateKind::SharedOnly);
    // The test's own use, so the count is 1 here and 2 while a data source holds the state as its
    // parent.
    parent->addRef();
    // The parent's slot is made first, and its address is what tells whether a lookup from below
    // reached the parent.
    FLFormulaVarValue* given = parent->getVarValue(shared);
    ASSERT_NE(given, nullptr);
    {
        DSDataSource source(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        FLFormulaVariableState* working = source.getWorkingFormulaState();
        ASSERT_NE(working, nullptr);
        EXPECT_EQ(source.getFormulaState(), working);
        struct Case {
            const char* name;
            FLFormulaState* parent;
            bool climbs;
        };
        // The order goes through setting a parent and taking it away again, so the last case
        // checks that the use is let go and that the lookup no longer climbs.
        const Case cases[] = {{"no parent", nullptr, false}, {"a parent", parent, true}, {"none again", nullptr, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            source.setParentFormulaState(c.parent);
            EXPECT_EQ(parent->getReferenceCount(), c.parent ? 2 : 1) << "the data source holds a use";
            EXPECT_EQ(working->getParentState(), c.parent);
            FLFormulaVarValue* found = working->getVarValue(shared);
            EXPECT_EQ(found == given, c.climbs);
            // Variables of other scopes stay the data source's own.
            FLFormulaVarValue* own = working->getVarValue(global);
            // `getVarValue` is called first and must have left its slot in the working state,
            // where `findVarValue` then finds it.
            EXPECT_EQ(own, working->findVarValue(global));
            // A slot the working state made for itself is dropped, so the next case decides anew
            // where the variable is found.
            working->resetVariable(shared);
        }
        // Set once more so that the source is destroyed while it has a parent; the count checked
        // after the block shows that its use went with it.
        source.setParentFormulaState(parent);
    }
    EXPECT_EQ(parent->getReferenceCount(), 1) << "let go with the data source";
    // The last use: a count of 0 means that nobody else still held the state.
    EXPECT_EQ(parent->release(), 0);
}

TEST(DataSourceSharedVariablesTest, ASubreportsWriteLandsInTheMainWorkingStateAndLeavesThePageStartCopyAlone)
{
    FLFormulaVariableManager variables;
    FLFormulaVariable* shared = variables.createVariable(u"counted", FLType::Number, FLVariableScope::Shared, nullptr);
    ASSERT_NE(shared, nullptr);
    // Declared before the subreport's source, so it is destroyed after it and its working state is
    // there as long as it serves as a parent.
    DSDataSource main(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    DSDataSource sub(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    FLFormulaVariableState* mainState = main.getWorkingFormulaState();
    FLFormulaVariableState* subState = sub.getWorkingFormulaState();
    ASSERT_TRUE(mainState && subState);
    sub.setParentFormulaState(mainState);
    struct Case {
        const char* name;
        bool pageStartSaved;
    };
    const Case cases[] = {{"no page start saved", false}, {"the page start saved", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new slot in the main state, whose address `before` then stands
        // for.
        mainState->resetVariable(shared);
        FLFormulaVarValue* before = mainState->getVarValue(shared);
        ASSERT_NE(before, nullptr);
        // The saved page start begins by sharing its slots with the main state; a write to such a
        // slot must first give the main state one of its own.
        FLFormulaVariableState* saved
            = c.pageStartSaved ? FLFormulaVariableState::create(*mainState, FLStateKind::DataSource, nullptr) : nullptr;
        if (saved)
            saved->addRef();
        // The write is asked of the subreport's state and climbs to its parent: the slot answered
        // is the one the main state has afterwards.
        FLFormulaVarValue* written = subState->getVarValueForWrite(shared);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(subState->findVarValue(shared), nullptr) << "the subreport keeps no slot of its own";
        EXPECT_EQ(mainState->findVarValue(shared), written) << "the main report reads what the subreport wrote";
        EXPECT_EQ(written == before, !c.pageStartSaved) << "a slot the saved page start shares is copied first";
        if (saved) {
            EXPECT_EQ(saved->findVarValue(shared), before) << "the page start keeps the value it saved";
            // The test's use was the only one, so the copy ends here, before the next case resets
            // the variable.
            EXPECT_EQ(saved->release(), 0);
        }
    }
}

// The page number a context sets on each record lands where the report
// state places it now: let go of and placed anew between records, the next
// page number goes to the new place, not to the one kept from before.
TEST_F(DataSourceReportReadingTest, AContextSetsThePageNumberWhereTheStatePlacesItNow)
{
    RDSpecialVarFieldDefinition* page = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::PageNumber, page), Status::Ok);
    ASSERT_NE(page, nullptr);
    // The page number is a special field and gets a place by its use, as a database field does;
    // the steps below take that use away and give it back.
    page->addUse();
    checkState();
    openDatabase();
    makeSource(m_data.get());
    // The special fields are found through the report's definition.
    struct HeldView {
        DSDataSource& source;
        DSReportDefinitionInterface* view;
        ~HeldView()
        {
            source.setDefinition(nullptr);
            view->releaseUse();
        }
    } held{*m_source, new DSReportDefinitionInterface(m_report.definition)};
    held.view->addUse();
    // Built before the source is given it, so that the source finds the special fields in it.
    ASSERT_EQ(held.view->build(0, held.view->getDetailLevel(), true, true), Status::Ok);
    m_source->setDefinition(held.view);
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    struct Step {
        const char* what;
        // The state is checked again only when this is not 0, so the steps with 0 test the place
        // found by the step before.
        int useChange; // +1 a use more, -1 a use less, then the state is checked
        uint32_t number;
        bool shown;
    };
    // Five steps on five records after the first, so the 12 records suffice. The numbers all
    // differ, which shows a page number left over from an earlier step.
    const Step steps[] = {
        {"placed", 0, 3, true},
        {"set again on the next record", 0, 4, true},
        {"let go of", -1, 5, false},
        {"placed anew", +1, 6, true},
        {"set again where placed anew", 0, 7, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.useChange > 0)
            page->addUse();
        else if (step.useChange < 0)
            page->releaseUse();
        // A changed use alone moves nothing; the check is what takes the place away or gives a new
        // one.
        if (step.useChange != 0)
            checkState();
        ASSERT_EQ(context.readNextRecord(), Status::Ok);
        ASSERT_FALSE(context.isAtEnd());
        // Setting the number must succeed even while the field has no place; the record then
        // simply answers no value for it.
        ASSERT_EQ(context.setPageNumberValue(step.number), Status::Ok);
        DSFieldDataValue* value = nullptr;
        bool owned = true;
        ASSERT_EQ(context.getFieldValue(page, value, DSDataContext::CurrentRecord, owned), Status::Ok);
        if (!step.shown) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        EXPECT_FALSE(owned);
        std::unique_ptr<FLEvalValue> read;
        ASSERT_EQ(MakeEvalValue(*value, read), Status::Ok);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->amount, step.number * 100.0) << "a number is read in hundredths";
    }
}

namespace {

// What SQLite answers for `sql` on `path`: the first column of each row as
// text, none for a null.
std::vector<std::optional<std::u16string>> sqliteReadingTexts(const std::string& path, const std::string& sql)
{
    // Texts are kept apart from nulls: an empty text is a value, a null is none, which a plain
    // string could not tell.
    std::vector<std::optional<std::u16string>> texts;
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        // The type is asked before the text is fetched, because SQLite does not define it after a
        // conversion.
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL) {
            texts.emplace_back();
            continue;
        }
        const auto* units = static_cast<const char16_t*>(sqlite3_column_text16(statement, 0));
        // `sqlite3_column_bytes16` is called after the text call, as it then gives the length of
        // that UTF-16 text in bytes; half of it is the number of units.
        texts.emplace_back(std::u16string(units, sqlite3_column_bytes16(statement, 0) / 2));
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return texts;
}

// The text of `field` in each record the data context reads, none for no
// value.
std::vector<std::optional<std::u16string>> readingContextTexts(DSDataSource& source, RDFieldDefinition* field)
{
    // Reads from the first record until the context is at its end, so the list has as many entries
    // as the context gives records, and a comparison with SQLite's list also compares the counts.
    std::vector<std::optional<std::u16string>> texts;
    DSDataContext context(&source);
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    EXPECT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    while (!context.isAtEnd()) {
        DSFieldDataValue* value = nullptr;
        bool owned = true;
        EXPECT_EQ(context.getFieldValue(field, value, DSDataContext::CurrentRecord, owned), Status::Ok);
        const void* text = nullptr;
        // A value without a text and no value at all both count as none. The text is copied into
        // the list before an owned value is released.
        if (value && value->getValuePointer(text) == Status::Ok && text)
            texts.emplace_back(placedTextAt(text));
        else
            texts.emplace_back();
        if (value && owned)
            value->release();
        EXPECT_EQ(context.readNextRecord(), Status::Ok);
    }
    return texts;
}

} // namespace

// The texts of a string field declared 1000 bytes, over remarks of 400, 512,
// 514, 600 and 1400 bytes with their terminators and a null: each record
// holds what SQLite gives cut to 499 characters, in its place or beside it.
TEST_F(DataSourceReportReadingTest, AStringFieldDeclaredLongerThanItsPlaceReadsAsSqliteCutToItsLength)
{
    RDFieldDefinition* remark = m_report.addDatabaseField(u"Orders", u"Remark", RDFieldDefinition::StringType);
    remark->addUse();
    // 1000 bytes are 500 units, one of them the terminator, so 499 characters remain; the SQL
    // below cuts there too.
    remark->setValueLength(1000);
    openDatabase();
    // Remarks are first made long enough by repeating them, then cut: row 1 from 300 letters to
    // 199, which is 400 bytes with the terminator, row 2 from 400 to 255 for 512, row 3 to 256 for
    // 514, row 4 to 299 for 600. Row 5 becomes 1000 letters and row 6 a null.
    changeOrders("UPDATE Orders SET Remark = CASE rowid WHEN 1 THEN substr(Remark || Remark || Remark, 1, 199) "
                 "WHEN 2 THEN substr(Remark || Remark, 1, 255) WHEN 3 THEN substr(Remark, 1, 256) "
                 "WHEN 4 THEN substr(Remark, 1, 299) WHEN 5 THEN Remark || Remark WHEN 6 THEN NULL ELSE Remark END");
    checkState();
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    const std::string path = (m_databaseFolder.path() / "orders.db").string();
    const auto expected = sqliteReadingTexts(path, "SELECT substr(Remark, 1, 499) FROM Orders ORDER BY rowid");
    ASSERT_EQ(expected.size(), ReportReadingRows);
    // The data is checked before the comparison: index 5 is row 6 with its null and index 4 is row
    // 5, cut to the full 499.
    ASSERT_FALSE(expected[5].has_value());
    ASSERT_EQ(expected[4]->size(), 499u) << "the fifth remark is longer than the field";
    EXPECT_EQ(readingContextTexts(*m_source, remark), expected);
}

// A memo is read on demand to at most 65534 characters, however long it is
// (a memo longer than 32,767 characters among them) and the saved records
// give it back so: each equals SQLite's text cut there.
TEST_F(DataSourceReportReadingTest, MemosReadOnDemandAreCutAt65534Characters)
{
    RDFieldDefinition* remark = m_report.addDatabaseField(u"Orders", u"Remark", RDFieldDefinition::PersistentMemoType);
    remark->addUse();
    checkState();
    openDatabase();
    // `hex(zeroblob(n))` gives `2n` zeros and the replacement keeps their number, so 35000 makes
    // 70000 letters. Rows 3 and 4 have 65534 and 65535, one at the limit and one a single
    // character past it.
    changeOrders("UPDATE Orders SET Remark = CASE rowid WHEN 1 THEN replace(hex(zeroblob(35000)), '00', 'ab') "
                 "WHEN 2 THEN replace(hex(zeroblob(20000)), '00', 'cd') "
                 "WHEN 3 THEN substr(replace(hex(zeroblob(33000)), '00', 'ef'), 1, 65534) "
                 "WHEN 4 THEN substr(replace(hex(zeroblob(33000)), '00', 'gh'), 1, 65535) ELSE Remark END");
    const std::string path = (m_databaseFolder.path() / "orders.db").string();
    const auto lengths = sqliteReadingTexts(path, "SELECT length(Remark) FROM Orders WHERE rowid <= 4 ORDER BY rowid");
    // Makes sure that SQLite built the texts at the intended lengths, since the lengths next to
    // the limit carry the test.
    ASSERT_EQ(lengths, (std::vector<std::optional<std::u16string>>{u"70000", u"40000", u"65534", u"65535"}));
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    const auto expected = sqliteReadingTexts(path, "SELECT substr(Remark, 1, 65534) FROM Orders ORDER BY rowid");
    ASSERT_EQ(expected.size(), ReportReadingRows);
    EXPECT_EQ(readingContextTexts(*m_source, remark), expected);
}

// A picture column holding a text on some rows (SQLite keeps any value in
// any column) gives those records no picture and the read no failure; the
// other records' pictures are SQLite's bytes.
TEST_F(DataSourceReportReadingTest, AValueThatIsNoByteArrayGivesNoPictureAndNoFailure)
{
    RDFieldDefinition* picture = m_report.addDatabaseField(u"Orders", u"Picture", RDFieldDefinition::BlobType);
    picture->addUse();
    checkState();
    openDatabase();
    // A text on row 2, a number on row 5 and a null on row 7: three kinds of value that are no
    // bytes, with real pictures around them.
    changeOrders("UPDATE Orders SET Picture = CASE rowid WHEN 2 THEN 'no picture' WHEN 5 THEN 42 WHEN 7 THEN NULL "
                 "ELSE Picture END");
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    const std::string path = (m_databaseFolder.path() / "orders.db").string();
    // A CASE without ELSE answers null, so the rows whose value is no blob come out as none, like
    // the records without a picture.
    const auto expected = sqliteReadingTexts(path,
        "SELECT CASE WHEN typeof(Picture) = 'blob' THEN hex(Picture) END FROM Orders ORDER BY rowid");
    ASSERT_EQ(expected.size(), ReportReadingRows);
    std::vector<std::optional<std::u16string>> read;
    DSDataContext context(m_source.get());
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), Status::Ok);
    // Reads all records and writes each block as uppercase hex, the form SQLite's `hex` gives, so
    // the two lists can be compared as texts.
    while (!context.isAtEnd()) {
        DSFieldDataValue* value = nullptr;
        bool owned = true;
        ASSERT_EQ(context.getFieldValue(picture, value, DSDataContext::CurrentRecord, owned), Status::Ok);
        HGLOBAL block = nullptr;
        if (value && value->getGlobalMemory(block) == Status::Ok && block) {
            const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
            std::u16string hex;
            // The whole block is taken, not just the picture's length, so that the bytes after the
            // picture can be checked as well.
            for (size_t i = 0; i < GlobalSize(block); ++i) {
                const char16_t digits[] = u"0123456789ABCDEF";
                hex.push_back(digits[bytes[i] >> 4]);
                hex.push_back(digits[bytes[i] & 15]);
            }
            GlobalUnlock(block);
            read.emplace_back(hex);
        } else {
            read.emplace_back();
        }
        if (value && owned)
            value->release();
        ASSERT_EQ(context.readNextRecord(), Status::Ok);
    }
    ASSERT_EQ(read.size(), expected.size());
    for (size_t row = 0; row < read.size(); ++row) {
        SCOPED_TRACE(row + 1);
        ASSERT_EQ(read[row].has_value(), expected[row].has_value());
        if (!expected[row])
            continue;
        // The block holds the picture's bytes and the value's two zero
        // bytes after them.
        EXPECT_EQ(read[row]->substr(0, expected[row]->size()), *expected[row]);
        EXPECT_EQ(read[row]->substr(expected[row]->size()), u"0000");
    }
}

// A string field declared longer than any text keeps a text of more than
// 32,767 characters whole beside its saved record: the saved records give
// back what SQLite gives.
TEST_F(DataSourceReportReadingTest, AStringOfMoreThan32767CharactersIsKeptWithItsSavedRecord)
{
    RDFieldDefinition* remark = m_report.addDatabaseField(u"Orders", u"Remark", RDFieldDefinition::StringType);
    remark->addUse();
    // 100000 units less the terminator allow 99999 characters, the number in the SQL below, so the
    // 40000 of rows 1 and 4 are not cut.
    remark->setValueLength(200000);
    openDatabase();
    // Two rows with records of ordinary length between them, so a long text is followed by short
    // ones and comes again later.
    changeOrders("UPDATE Orders SET Remark = replace(hex(zeroblob(20000)), '00', 'ab') WHERE rowid IN (1, 4)");
    checkState();
    makeSource(m_data.get());
    ASSERT_EQ(m_source->startBackgroundProcessing(), Status::Ok);
    ASSERT_EQ(m_source->getRecordsSaved(), ReportReadingRows);
    const std::string path = (m_databaseFolder.path() / "orders.db").string();
    const auto expected = sqliteReadingTexts(path, "SELECT substr(Remark, 1, 99999) FROM Orders ORDER BY rowid");
    ASSERT_EQ(expected.size(), ReportReadingRows);
    // Index 3 is row 4: the expected text is whole, well above 32,767 characters, before it is
    // compared.
    ASSERT_EQ(expected[3]->size(), 40000u);
    EXPECT_EQ(readingContextTexts(*m_source, remark), expected);
}
