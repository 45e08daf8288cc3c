#include "database/fields/DBDatabaseField.h"

#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryProperty.h"

namespace {

struct DateTimeCase {
    bool withOwner;
    int32_t conversion;
    int32_t valueType;
    int32_t length;
};

class DBDatabaseFieldTest : public MemoryEngineFixture {};

TEST_F(DBDatabaseFieldTest, ADateTimeColumnFollowsTheReportsConversion)
{
    MemoryTable* table = makeConnection()->addTableNamed(u"Orders");
    MemoryField* column = table->addField(u"Placed", 15, 16);
    const DateTimeCase cases[] = {
        {true, 0, 11, 46},
        {true, 1, 9, 4},
        // A kept date-time has the byte size of its raw form.
        {true, 2, 15, 8},
        {false, 0, 15, 8},
    };
    for (const DateTimeCase& dateTime : cases) {
        DBDataInterface report;
        report.setDateTimeConversion(dateTime.conversion);
        DBDatabaseField field(dateTime.withOwner ? &report : nullptr, column);
        EXPECT_EQ(field.getValueType(), dateTime.valueType) << dateTime.conversion;
        EXPECT_EQ(field.getLength(), dateTime.length) << dateTime.conversion;
    }
    DBDataInterface report;
    report.setDateTimeConversion(0);
    EXPECT_EQ(DBDatabaseField(&report, table->addField(u"Name", 11, 40)).getValueType(), 11);
    EXPECT_EQ(DBDatabaseField(&report, table->addField(u"Count", 4, 4)).getLength(), 4);
}

TEST_F(DBDatabaseFieldTest, LengthsAreLimitedAndUnknownTypesStayUnknown)
{
    MemoryTable* table = makeConnection()->addTableNamed(u"Orders");
    EXPECT_EQ(DBDatabaseField(nullptr, table->addField(u"Memo", 13, 0x7FFFFFFF)).getLength(), 0x1FFFE);
    EXPECT_EQ(DBDatabaseField(nullptr, table->addField(u"Odd", 255, 8)).getValueType(), 255);
}

TEST_F(DBDatabaseFieldTest, AnObjectThatIsNotAColumnGivesAnEmptyField)
{
    auto property = ComPtr<MemoryProperty>::adopt(MemoryProperty::create());
    property->setName(u"Not a column");
    DBDatabaseField field(nullptr, static_cast<IQEProperty*>(property.get()));
    EXPECT_FALSE(field.hasField());
    EXPECT_EQ(field.getName(), u"");
    EXPECT_EQ(field.getTableAlias(), u"");
    EXPECT_FALSE(field.getFlag());
    EXPECT_FALSE(field.getColumnFlag());
    ComPtr<IQETable> table;
    EXPECT_NE(field.getTable(table), 0u);
}

TEST_F(DBDatabaseFieldTest, AColumnKnowsItsTableAndTheTablesParent)
{
    DBDataInterface report;
    MemoryConnection* connection = makeConnection();
    MemoryTable* parent = connection->addTableNamed(u"Region");
    parent->setAlias(u"R");
    MemoryTable* child = connection->addTableNamed(u"Region/North");
    ASSERT_EQ(report.addTable(parent), 0u);
    ASSERT_EQ(report.addTable(child), 0u);
    MemoryField* column = child->addField(u"Shop", 11, 20);
    column->setColumnFlag(true);
    DBDatabaseField field(&report, column);

    EXPECT_EQ(field.getTableAlias(), u"Region/North");
    CString parentAlias;
    field.getTableDisplayName(parentAlias, true);
    EXPECT_EQ(parentAlias, u"R");
    EXPECT_TRUE(field.getColumnFlag());
}

TEST_F(DBDatabaseFieldTest, FieldsAreEqualByTheirColumn)
{
    MemoryTable* table = makeConnection()->addTableNamed(u"Orders");
    MemoryField* amount = table->addField(u"Amount", 6, 8);
    ComPtr<IDispatch> asDispatch;
    amount->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(asDispatch.out()));
    DBDatabaseField first(nullptr, amount);
    DBDatabaseField second(nullptr, asDispatch.get());
    DBDatabaseField other(nullptr, table->addField(u"Total", 6, 8));

    EXPECT_TRUE(first.isEqual(&second));
    EXPECT_FALSE(first.isEqual(&other));
    EXPECT_TRUE(first.isSameField(asDispatch.get()));
    second = other;
    EXPECT_TRUE(second.isEqual(&other));
}

} // namespace
