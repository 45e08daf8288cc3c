#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEValueTypes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/fields/DBExpressionField.h"
#include "database/fields/DBSummaryField.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/common/QESummaryField.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryComputedFields.h"
#include "tests/support/memoryengine/MemoryField.h"

#include <memory>

namespace {

VARIANT flagVariant(bool flag)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

class DBComputedFieldsTest : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
    }
    void TearDown() override
    {
        m_report.reset();
        DBDatabaseOptions::clearDisplayDBFieldBy();
        MemoryEngineFixture::TearDown();
    }
    // A report over the table Orders (Amount, Placed) of a connection that
    // computes SQL expressions.
    MemoryConnection* addOrders(bool expressions = true)
    {
        MemoryConnection* connection = makeConnection();
        connection->setCapability(u"Expressions Supported", flagVariant(expressions));
        m_orders = connection->addTableNamed(u"Orders");
        m_amount = m_orders->addField(u"Amount", 7, 8);
        m_orders->addField(u"Placed", 15, 8);
        EXPECT_EQ(m_report->addTable(m_orders), Status::Ok);
        return connection;
    }
    // An expression field made on the connection as the engine gives it.
    ComPtr<IQEExpressionField> engineExpression(MemoryConnection* connection, LONG type, LONG length)
    {
        ComPtr<IQEExpressionField> made;
        EXPECT_EQ(connection->createExpressionField(u"x", nullptr, type, length, 0, 0, made.out()), S_OK);
        return made;
    }

    std::unique_ptr<DBDataInterface> m_report;
    MemoryTable* m_orders = nullptr;
    MemoryField* m_amount = nullptr;
};

TEST_F(DBComputedFieldsTest, AnExpressionNeedsAFirstTableWhoseConnectionComputesExpressions)
{
    enum Setup { NoTable, CapabilityMissing, CapabilityFalse, CapabilityTrue };
    const std::pair<Setup, uint32_t> cases[] = {{NoTable, 31815}, {CapabilityMissing, 31815},
        {CapabilityFalse, 31815}, {CapabilityTrue, Status::Ok}};
    for (const auto& [setup, expected] : cases) {
        SetUp();
        if (setup == CapabilityMissing)
            ASSERT_EQ(m_report->addTable(makeConnection()->addTableNamed(u"Orders")), Status::Ok);
        else if (setup != NoTable)
            addOrders(setup == CapabilityTrue);
        DBExpressionField field(m_report.get());
        EXPECT_EQ(field.createFromText(u"Orders.Amount * 2", CSObjectArray()), expected) << setup;
        EXPECT_EQ(field.get() != nullptr, expected == Status::Ok) << setup;
        ClearCurrentError();
        m_report.reset();
    }
}

TEST_F(DBComputedFieldsTest, TheDefinitionGivesTextNameEngineTypeAndLength)
{
    MemoryConnection* connection = addOrders();
    RDSQLExpressionFieldDefinition definition(nullptr, u"Doubled");
    definition.setText(u"Orders.Amount * 2");
    definition.setValueType(7);
    definition.setValueLength(8);
    DBExpressionField field(m_report.get());
    ASSERT_EQ(field.create(definition), Status::Ok);
    MemoryExpressionField* made = connection->lastExpressionField();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->text(), u"Orders.Amount * 2");
    EXPECT_EQ(made->name(), definition.getName().GetString());
    EXPECT_EQ(made->valueType(), ValueTypeToEngineType(7));
    EXPECT_EQ(made->length(), 8);
    EXPECT_EQ(field.get(), static_cast<IQEExpressionField*>(made));

    // A second create drops the first engine object.
    ASSERT_EQ(field.create(definition), Status::Ok);
    EXPECT_NE(field.get(), static_cast<IQEExpressionField*>(made));
    EXPECT_EQ(connection->expressionFieldCalls(), 2);
}

TEST_F(DBComputedFieldsTest, DatabaseFieldsBringTheirTablesAndOtherKindsNone)
{
    MemoryConnection* connection = addOrders();
    RDDatabaseFieldDefinition amount(nullptr, u"Orders", u"Amount", 7);
    RDDatabaseFieldDefinition placed(nullptr, u"Orders", u"Placed", 15);
    RDSummaryFieldDefinition notADatabaseField;

    CSObjectArray otherKindsOnly;
    ASSERT_TRUE(otherKindsOnly.add(&notADatabaseField));
    DBExpressionField field(m_report.get());
    ASSERT_EQ(field.createFromText(u"1", otherKindsOnly), Status::Ok);
    EXPECT_TRUE(connection->lastExpressionField()->tables().tables().empty());
    EXPECT_EQ(connection->lastExpressionField()->tables().addCalls(), 0);

    CSObjectArray both;
    ASSERT_TRUE(both.add(&amount) && both.add(&notADatabaseField) && both.add(&placed));
    ASSERT_EQ(field.createFromText(u"Orders.Amount", both), Status::Ok);
    const MemoryExpressionTables& tables = connection->lastExpressionField()->tables();
    ASSERT_EQ(tables.tables().size(), 1u);
    EXPECT_EQ(tables.tables().front().get(), static_cast<IQETable*>(m_orders));
    EXPECT_EQ(tables.addCalls(), 2);
    EXPECT_EQ(tables.addTableCalls(), 0);
    // No name, no value type, no length for a typed text.
    EXPECT_EQ(connection->lastExpressionField()->name(), u"");
    EXPECT_EQ(connection->lastExpressionField()->valueType(), 255);
    EXPECT_EQ(connection->lastExpressionField()->length(), 0);
}

TEST_F(DBComputedFieldsTest, ATableTheCollectionRefusesAsAVariantIsHandedOverDirectly)
{
    MemoryConnection* connection = addOrders();
    RDDatabaseFieldDefinition amount(nullptr, u"Orders", u"Amount", 7);
    CSObjectArray referenced;
    ASSERT_TRUE(referenced.add(&amount));
    connection->failTableAddsOfNewExpressions(E_FAIL);
    DBExpressionField field(m_report.get());
    ASSERT_EQ(field.createFromText(u"Orders.Amount", referenced), Status::Ok);
    const MemoryExpressionTables& tables = connection->lastExpressionField()->tables();
    EXPECT_EQ(tables.addCalls(), 1);
    EXPECT_EQ(tables.addTableCalls(), 1);
    ASSERT_EQ(tables.tables().size(), 1u);
    EXPECT_EQ(tables.tables().front().get(), static_cast<IQETable*>(m_orders));
}

TEST_F(DBComputedFieldsTest, AnUnknownFieldOrAFailingCollectionStopsTheTables)
{
    MemoryConnection* connection = addOrders();
    RDDatabaseFieldDefinition missing(nullptr, u"Orders", u"Gone", 7);
    CSObjectArray referenced;
    ASSERT_TRUE(referenced.add(&missing));
    DBExpressionField field(m_report.get());
    EXPECT_EQ(field.createFromText(u"Orders.Gone", referenced), Status::FieldNotFound);
    ClearCurrentError();
    EXPECT_TRUE(connection->lastExpressionField()->tables().tables().empty());

    connection->failExpressionFields(E_FAIL);
    EXPECT_NE(field.createFromText(u"1", CSObjectArray()), Status::Ok);
    ClearCurrentError();
}

TEST_F(DBComputedFieldsTest, ValidateLetsTheEngineGiveTheTypeOfATypedText)
{
    MemoryConnection* connection = addOrders();
    DBExpressionField field(m_report.get());
    EXPECT_NE(field.validate(), Status::Ok) << "nothing to validate yet";
    ClearCurrentError();
    ASSERT_EQ(field.createFromText(u"Orders.Amount * 2", CSObjectArray()), Status::Ok);
    connection->lastExpressionField()->setComputedType(7, 8);
    ASSERT_EQ(field.validate(), Status::Ok);
    EXPECT_EQ(field.getValueType(), 7);
    EXPECT_EQ(field.getLength(), 8);
    EXPECT_EQ(connection->lastExpressionField()->validateCalls(), 1);

    connection->lastExpressionField()->scriptValidate(E_FAIL);
    EXPECT_NE(field.validate(), Status::Ok);
    ClearCurrentError();
}

struct ConversionCase {
    bool withOwner;
    int32_t conversion;
    int32_t engineType;
    int32_t valueType;
    int32_t length;
};

TEST_F(DBComputedFieldsTest, ADateTimeResultFollowsTheReportsConversion)
{
    MemoryConnection* connection = addOrders();
    const ConversionCase cases[] = {
        {true, 0, 15, 11, 46},
        {true, 1, 15, 9, 4},
        {true, 2, 15, 15, 8},
        {false, 0, 15, 15, 8},
        {false, 1, 15, 15, 8},
        {true, 0, 9, 9, 4},
        {true, 1, 11, 11, 30},
    };
    for (const ConversionCase& entry : cases) {
        m_report->setDateTimeConversion(entry.conversion);
        ComPtr<IQEExpressionField> made = engineExpression(connection, entry.engineType, 30);
        DBExpressionField field(entry.withOwner ? m_report.get() : nullptr, made.get());
        EXPECT_EQ(field.getValueType(), entry.valueType) << entry.conversion << " " << entry.engineType;
        EXPECT_EQ(field.getLength(), entry.length) << entry.conversion << " " << entry.engineType;

    }
}

TEST_F(DBComputedFieldsTest, ASummaryOfADateTimeFollowsTheConversionToo)
{
    addOrders();
    RDDatabaseFieldDefinition placed(nullptr, u"Orders", u"Placed", 15);
    RDSummaryFieldDefinition definition;
    definition.setSummarizedField(&placed);
    definition.setSummaryOperation(lmSTMaximum, false);
    const std::pair<int32_t, std::pair<int32_t, int32_t>> cases[] = {{0, {11, 46}}, {1, {9, 4}}, {2, {15, 8}}};
    for (const auto& [conversion, expected] : cases) {
        m_report->setDateTimeConversion(conversion);
        DBSummaryField field(m_report.get());
        ASSERT_EQ(field.create(definition), Status::Ok);
        EXPECT_EQ(field.getValueType(), expected.first) << conversion;
        EXPECT_EQ(field.getLength(), expected.second) << conversion;
    }
    definition.setSummarizedField(nullptr);
}

TEST_F(DBComputedFieldsTest, LengthsAreCappedAndFixedSizesComeFromTheType)
{
    MemoryConnection* connection = addOrders();
    const std::pair<LONG, LONG> engine[] = {{11, 200000}, {11, 131070}, {11, 40}, {7, 200000}, {14, 500}};
    const int32_t expected[] = {131070, 131070, 40, 8, -1};
    for (size_t index = 0; index < std::size(engine); ++index) {
        ComPtr<IQEExpressionField> made = engineExpression(connection, engine[index].first, engine[index].second);
        EXPECT_EQ(DBExpressionField(nullptr, made.get()).getLength(), expected[index]) << index;
    }
    m_amount->failTypeAndLength();
    DBDatabaseField failing(nullptr, m_amount);
    EXPECT_EQ(failing.getValueType(), EngineTypeToValueType(QEValueType::Unknown));
    EXPECT_EQ(failing.getLength(), 0);
    DBExpressionField empty(nullptr);
    EXPECT_EQ(empty.getName(), u"");
    EXPECT_FALSE(empty.getFlag());
    EXPECT_FALSE(empty.getFieldInterface());
}

struct DisplayCase {
    const char16_t* description;
    const char16_t* option; // null: no option group
    bool useAlternateName;
    bool fixedMode;
    const char16_t* expected;
};

TEST_F(DBComputedFieldsTest, DisplayNamesFollowTheOptionOrTheFixedMode)
{
    addOrders();
    m_amount->setAlternateName(u"Orders.Amount");
    const DisplayCase cases[] = {
        {u"", u"NameAndDescription", false, true, u"Amount"},
        {u"", u"Description", false, false, u"Amount"},
        {u"Sum owed", u"Name", false, false, u"Amount"},
        {u"Sum owed", u"Description", false, false, u"Sum owed"},
        {u"Sum owed", u"NameAndDescription", false, false, u"Amount [Sum owed]"},
        {u"Sum owed", u"nameanddescription", false, false, u"Amount"},
        {u"Sum owed", nullptr, false, false, u"Amount"},
        {u"Sum owed", u"Name", false, true, u"Amount [Sum owed]"},
        {u"Sum owed", u"Name", true, true, u"Orders.Amount [Sum owed]"},
        {u"", u"Name", true, false, u"Orders.Amount"},
    };
    for (const DisplayCase& entry : cases) {
        m_amount->setDescription(entry.description);
        if (entry.option)
            DBDatabaseOptions::setDisplayDBFieldByText(entry.option);
        else
            DBDatabaseOptions::clearDisplayDBFieldBy();
        DBDatabaseField field(m_report.get(), m_amount);
        EXPECT_EQ(field.getDisplayName(entry.useAlternateName, entry.fixedMode), entry.expected)
            << CString(entry.description).ToUtf8() << " " << (entry.option ? CString(entry.option).ToUtf8() : "none");
    }
    EXPECT_EQ(DBDatabaseField(m_report.get(), m_amount).getMatchText(), u"Amount");
}

TEST_F(DBComputedFieldsTest, ASummaryIsMadeByTheEngineWithItsAggregateAndField)
{
    addOrders();
    RDDatabaseFieldDefinition amount(nullptr, u"Orders", u"Amount", 7);
    const int32_t operations[] = {lmSTSum, lmSTMaximum, lmSTCount, lmSTDistinctCount};
    for (int32_t operation : operations) {
        RDSummaryFieldDefinition definition;
        definition.setSummarizedField(&amount);
        definition.setSummaryOperation(operation, false);
        DBSummaryField field(m_report.get());
        ASSERT_EQ(field.create(definition), Status::Ok) << operation;
        QESummaryField* made = engine().lastSummaryField();
        ASSERT_TRUE(made);
        EXPECT_EQ(field.get(), static_cast<IQESummaryField*>(made));
        LONG aggregate = -1;
        ASSERT_EQ(made->getAggregate(&aggregate), S_OK);
        EXPECT_EQ(aggregate, SummaryTypeToEngineAggregate(operation)) << operation;
        ComPtr<IQEFieldBase> summarized;
        ASSERT_EQ(made->getSummarizedField(summarized.out()), S_OK);
        EXPECT_EQ(summarized.get(), static_cast<IQEFieldBase*>(m_amount));
        EXPECT_EQ(field.getValueType(), 7);
        EXPECT_EQ(field.getLength(), 8);
        definition.setSummarizedField(nullptr);
    }
}

TEST_F(DBComputedFieldsTest, ASummaryOfAnExpressionMakesTheExpressionAndFailuresComeBack)
{
    MemoryConnection* connection = addOrders();
    RDSQLExpressionFieldDefinition expression(nullptr, u"Doubled");
    expression.setText(u"Orders.Amount * 2");
    expression.setValueType(7);
    expression.setValueLength(8);
    RDSummaryFieldDefinition definition;
    definition.setSummarizedField(&expression);
    DBSummaryField field(m_report.get());
    ASSERT_EQ(field.create(definition), Status::Ok);
    ComPtr<IQEFieldBase> summarized;
    ASSERT_EQ(engine().lastSummaryField()->getSummarizedField(summarized.out()), S_OK);
    EXPECT_EQ(summarized.get(), static_cast<IQEFieldBase*>(connection->lastExpressionField()));

    engine().failSummaryFields(E_FAIL);
    EXPECT_NE(field.create(definition), Status::Ok);
    EXPECT_FALSE(field.get()) << "a failed create holds nothing";
    ClearCurrentError();
    engine().failSummaryFields(S_OK);

    RDDatabaseFieldDefinition missing(nullptr, u"Orders", u"Gone", 7);
    definition.setSummarizedField(&missing);
    EXPECT_EQ(field.create(definition), Status::FieldNotFound);
    ClearCurrentError();
    definition.setSummarizedField(nullptr);
}

} // namespace
