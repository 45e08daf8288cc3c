// The report side's change words of a verified table, from its fields and
// input parameters against the copy taken before: a table of changes, and
// a word the engine gave being kept.
#include "database/interface/DBDataInterface.h"

#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQEParameter.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"

#include <memory>
#include <vector>

namespace {

// Feeds computeTableChanges pairs of in-memory tables and checks the two change words it returns,
// one for fields and one for input parameters. Each TableChange row is used twice, its columns
// being made into fields by one parameterised test and into parameters by the other. Two further
// tests cover a word that is already set on entry and a table whose fields cannot be read. No
// database file is involved; the tables come from the memory engine's connection.
struct TableColumn {
    const char16_t* name;
    LONG valueType;
    LONG length;
};

// words holds the bits expected for the step from before to now, and name becomes the ending of
// the test's name.
struct TableChange {
    const char* name;
    std::vector<TableColumn> before;
    std::vector<TableColumn> now;
    LONG words;
};

class ComputingTableChanges : public MemoryEngineFixture, public ::testing::WithParamInterface<TableChange> {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // The fixture owns the data interface from here on and frees it in TearDown before the
        // memory engine goes.
        m_report.reset(made);
        m_connection = makeConnection();
    }
    void TearDown() override
    {
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    // Every call adds another table called Orders, so the before and now of a test are separate
    // tables with the same name.
    MemoryTable* fieldsTable(const std::vector<TableColumn>& columns)
    {
        MemoryTable* table = m_connection->addTableNamed(u"Orders");
        for (const TableColumn& column : columns)
            table->addField(column.name, column.valueType, column.length);
        return table;
    }
    // The length of a column is not passed on, which is why a resize cannot show up among
    // parameters.
    MemoryTable* parametersTable(const std::vector<TableColumn>& columns)
    {
        MemoryTable* table = m_connection->addTableNamed(u"Sales");
        table->setKind(5);
        for (const TableColumn& column : columns)
            table->addParameter(column.name, column.valueType, QEParameterInput);
        return table;
    }

    std::unique_ptr<DBDataInterface> m_report;
    MemoryConnection* m_connection = nullptr;
};

TEST_P(ComputingTableChanges, GivesTheFieldWordOfTheChange)
{
    const TableChange& change = GetParam();
    const DBDatabaseTable before(m_report.get(), fieldsTable(change.before));
    const DBDatabaseTable now(m_report.get(), fieldsTable(change.now));
    // Both words start at zero, meaning that the engine has reported nothing and the comparison
    // has to find the change itself.
    LONG fields = 0;
    LONG parameters = 0;
    ASSERT_EQ(m_report->computeTableChanges(before, now, fields, parameters), Status::Ok);
    EXPECT_EQ(fields, change.words);
    EXPECT_EQ(parameters, 0);
}

TEST_P(ComputingTableChanges, GivesTheParameterWordOfTheSameChangeToInputParameters)
{
    const TableChange& change = GetParam();
    const DBDatabaseTable before(m_report.get(), parametersTable(change.before));
    const DBDatabaseTable now(m_report.get(), parametersTable(change.now));
    LONG fields = 0;
    LONG parameters = 0;
    ASSERT_EQ(m_report->computeTableChanges(before, now, fields, parameters), Status::Ok);
    // These parameters are made without a length: a resize is no change.
    EXPECT_EQ(parameters, change.words & ~QEFieldResized);
    // The tables made here have parameters but no fields, so the field word stays empty.
    EXPECT_EQ(fields, 0);
}

// Names compare without regard to case, so Id to ID gives 0. There is no bit for a rename: Id to
// Key is one field removed and one added. A new type hides a new length: in RetypedAndAdded Id
// goes from type 4, length 4 to type 8, length 8, yet QEFieldResized is not expected.
INSTANTIATE_TEST_SUITE_P(EachChange, ComputingTableChanges,
    ::testing::Values(TableChange{"Same", {{u"Id", 4, 4}, {u"Name", 11, 40}}, {{u"Id", 4, 4}, {u"Name", 11, 40}}, 0},
        TableChange{"CaseOnly", {{u"Id", 4, 4}}, {{u"ID", 4, 4}}, 0},
        TableChange{"Removed", {{u"Id", 4, 4}, {u"Name", 11, 40}}, {{u"Id", 4, 4}}, QEFieldRemoved},
        TableChange{"Added", {{u"Id", 4, 4}}, {{u"Id", 4, 4}, {u"Name", 11, 40}}, QEFieldAdded},
        TableChange{"Retyped", {{u"Id", 4, 4}}, {{u"Id", 11, 4}}, QEFieldRetyped},
        TableChange{"Resized", {{u"Name", 11, 40}}, {{u"Name", 11, 80}}, QEFieldResized},
        TableChange{"Renamed", {{u"Id", 4, 4}}, {{u"Key", 4, 4}}, QEFieldRemoved | QEFieldAdded},
        TableChange{"RetypedAndAdded", {{u"Id", 4, 4}}, {{u"Id", 8, 8}, {u"Total", 8, 8}},
            QEFieldRetyped | QEFieldAdded}),
    [](const ::testing::TestParamInfo<TableChange>& info) { return std::string(info.param.name); });

TEST_F(ComputingTableChanges, KeepsAWordTheEngineGave)
{
    const DBDatabaseTable before(m_report.get(), fieldsTable({{u"Id", 4, 4}}));
    const DBDatabaseTable now(m_report.get(), fieldsTable({}));
    // The tables differ by a removed field, but the word is not zero on entry. It is kept as it
    // is, neither replaced by QEFieldRemoved nor combined with it.
    LONG fields = QEFieldResized;
    LONG parameters = 0;
    ASSERT_EQ(m_report->computeTableChanges(before, now, fields, parameters), Status::Ok);
    EXPECT_EQ(fields, QEFieldResized);
}

TEST_F(ComputingTableChanges, ATableWhoseFieldsCannotBeReadFails)
{
    MemoryTable* failing = fieldsTable({{u"Id", 4, 4}});
    const DBDatabaseTable before(m_report.get(), fieldsTable({{u"Id", 4, 4}}));
    const DBDatabaseTable now(m_report.get(), failing);
    // The failure is switched on after the table has been wrapped, so it strikes when the
    // comparison reads the fields.
    failing->failFields(E_FAIL);
    LONG fields = 0;
    LONG parameters = 0;
    EXPECT_NE(m_report->computeTableChanges(before, now, fields, parameters), Status::Ok);
    ClearCurrentError();
}

} // namespace
