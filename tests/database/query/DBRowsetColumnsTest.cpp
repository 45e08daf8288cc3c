// Binding field items to the columns of a rowset of the in-memory engine:
// the keys a column is looked for by, in order; server summaries by their
// aggregate and summarized field; binding twice, unbinding, a field that
// cannot be bound; the connections busy while the rowset lives.
#include "database/query/DBRowset.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEValueTypes.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/common/QESummaryField.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryQuery.h"

#include <memory>
#include <vector>

namespace {

// A field item as the data engine's: its definition and what binding gives.
class RowsetBoundItem final : public DBColumnBinding {
public:
    explicit RowsetBoundItem(RDFieldDefinition* definition) : m_definition(definition) {}
    RDFieldDefinition* getBindingDefinition() const override { return m_definition; }

private:
    RDFieldDefinition* m_definition;
};

class DBRowsetColumnsTest : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        m_connection = makeConnection();
        setLogonText(m_connection, u"Password", u"pw", QEPropertySecret);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_data.reset(made);
        DBDatabaseConnection connection(m_data.get(), m_connection);
        ASSERT_EQ(connection.openNoPromptFlag(false, m_data.get(), 0, true, false), 0u);
        m_orders = m_connection->addTableNamed(u"Orders");
        m_orderId = m_orders->addField(u"OrderId", 4, 4);
        m_amount = m_orders->addField(u"Amount", 6, 8);
        // Orders is the one table the data interface learns about. Archive, made below on the same
        // connection, stays out of it, so its OrderId can match by bare name but not by engine
        // field or alternate name.
        ASSERT_EQ(m_data->addTable(m_orders), Status::Ok);
        // A second table with a column of the same name, not in the report.
        m_archive = m_connection->addTableNamed(u"Archive");
        m_archivedId = m_archive->addField(u"OrderId", 4, 4);
        // Errors noted during set-up would reach the tests, and one of them expects an empty error
        // chain before its first failure.
        ClearCurrentError();
    }
    void TearDown() override
    {
        m_data.reset();
        MemoryEngineFixture::TearDown();
    }

    // A rowset of the engine whose columns carry `fields`.
    static ComPtr<MemoryRowset> rowsetOf(const std::vector<IDispatch*>& fields)
    {
        // Column numbers follow the order of `fields` from 0: rowsetOf({m_amount, m_orderId}) puts
        // OrderId at index 1. The expected indexes in the tests rest on this.
        std::vector<ComPtr<IDispatch>> held;
        for (IDispatch* field : fields)
            held.emplace_back(field);
        return ComPtr<MemoryRowset>::adopt(MemoryRowset::create(held));
    }
    // `rowset` held by `holder`.
    static void hold(DBRowset& holder, MemoryRowset* rowset) { ASSERT_EQ(holder.hold(rowset), Status::Ok); }
    // A server summary of `field` with the summary operation `operation`.
    static std::unique_ptr<RDSummaryFieldDefinition> summaryOf(RDFieldDefinition* field, int32_t operation)
    {
        auto made = std::make_unique<RDSummaryFieldDefinition>(nullptr, u"s", field, nullptr);
        made->setKey(operation, nullptr, 0, -1, 0);
        return made;
    }
    // A summary column's engine field, of the engines' common kind.
    static ComPtr<QESummaryField> summaryField(LMSummaryType operation, IQEFieldBase* summarized)
    {
        auto made = ComPtr<QESummaryField>::adopt(QESummaryField::create());
        EXPECT_EQ(made->setAggregate(SummaryTypeToEngineAggregate(operation)), S_OK);
        // With null the summary keeps its aggregate but has no summarized field, the state
        // ASummaryWithoutItsFieldIsPassedOver needs.
        if (summarized) {
            EXPECT_EQ(made->setSummarizedField(summarized), S_OK);
        }
        return made;
    }
    static LONG indexOf(const ComPtr<IQERowsetColumn>& column)
    {
        // A null column gives -1, an index no found column has, so the caller's comparison fails
        // as well and null is not dereferenced.
        LONG index = -1;
        EXPECT_TRUE(column);
        if (column) {
            EXPECT_EQ(column->getIndex(&index), S_OK);
        }
        return index;
    }
    // The entry is looked up anew on each call and used without a null check, so m_connection must
    // be in the registry whenever this runs.
    int busyCount() const { return DBConnectionRegistry::instance().findEntry(m_connection)->busyCount; }

    MemoryConnection* m_connection = nullptr;
    MemoryTable* m_orders = nullptr;
    MemoryTable* m_archive = nullptr;
    MemoryField* m_orderId = nullptr;
    MemoryField* m_amount = nullptr;
    MemoryField* m_archivedId = nullptr;
    std::unique_ptr<DBDataInterface> m_data;
    RDDatabaseFieldDefinition m_orderIdField{nullptr, u"Orders", u"OrderId", 4};
    RDDatabaseFieldDefinition m_amountField{nullptr, u"Orders", u"Amount", 6};
};

// The engine field first, then its alternate name ("Orders.OrderId"), then
// its name; the first key that finds a column ends the search.
TEST_F(DBRowsetColumnsTest, ADatabaseFieldIsLookedForByItsEngineFieldThenItsAlternateNameThenItsName)
{
    // keysAsked records the kinds of the keys, not their text. Alternate name and name are both
    // VT_BSTR, so the length of `asked` tells them apart: two keys mean the alternate name hit,
    // three mean the bare name did.
    struct Case {
        const char* name;
        bool archivedColumn;  // the column carries the other table's OrderId
        bool refuseObjects;   // the rowset does not know the field objects
        std::vector<VARTYPE> asked;
        bool found;
    };
    // In the second row the column is Orders.OrderId but object keys are refused, so the alternate
    // name is the first to hit. In the third the column is Archive's OrderId: the engine field and
    // "Orders.OrderId" both miss, and the name OrderId, which the two tables share, finds it.
    const Case cases[] = {
        {"by the engine field", false, false, {VT_DISPATCH}, true},
        {"by the alternate name", false, true, {VT_DISPATCH, VT_BSTR}, true},
        {"by the name, after both", true, false, {VT_DISPATCH, VT_BSTR, VT_BSTR}, true},
        {"by the name, objects refused", true, true, {VT_DISPATCH, VT_BSTR, VT_BSTR}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MemoryField* carried = test.archivedColumn ? m_archivedId : m_orderId;
        // Amount takes index 0 so that the expected index 1 cannot come from a search that just
        // returns the first column.
        auto rowset = rowsetOf({m_amount, carried});
        if (test.refuseObjects)
            rowset->columns().refuseKeysOf(VT_DISPATCH);
        DBRowset holder(m_data.get());
        hold(holder, rowset.get());
        ComPtr<IQERowsetColumn> column;
        EXPECT_EQ(holder.findColumn(&m_orderIdField, column), test.found ? Status::Ok : Status::NotSupported);
        EXPECT_EQ(rowset->columns().keysAsked(), test.asked);
        EXPECT_EQ(indexOf(column), 1);
    }
}

TEST_F(DBRowsetColumnsTest, ADatabaseFieldNoKeyFindsFailsWithTheEnginesResultAfterTheThirdKey)
{
    // No column carries an OrderId, so all three keys miss and the recorded list shows the whole
    // search.
    auto rowset = rowsetOf({m_amount});
    DBRowset holder(m_data.get());
    hold(holder, rowset.get());
    ComPtr<IQERowsetColumn> column;
    EXPECT_NE(holder.findColumn(&m_orderIdField, column), Status::Ok);
    EXPECT_FALSE(column);
    EXPECT_EQ(rowset->columns().keysAsked(), (std::vector<VARTYPE>{VT_DISPATCH, VT_BSTR, VT_BSTR}));
}

TEST_F(DBRowsetColumnsTest, ServerSummariesMatchTheirOperationAndTheFormulaNameOfTheSummarizedField)
{
    // An expression goes by its name, which its formula name is not.
    ComPtr<IQEExpressionField> doubled;
    ASSERT_EQ(m_connection->createExpressionField(u"Orders.Amount * 2", u"Doubled", 7, 8, 0, 0, doubled.out()), S_OK);
    RDSQLExpressionFieldDefinition doubledField(nullptr, u"Doubled");
    // Guards the case below: were the two names equal, finding column 4 would not show which of
    // them the expression was matched by.
    ASSERT_NE(doubledField.getFormulaName(), doubledField.getName());
    // The first two share the field and differ in the operation; sum and otherSum share the
    // operation and differ in the field. A match on only one of the two would pick a wrong column.
    auto sum = summaryField(lmSTSum, m_amount);
    auto maximum = summaryField(lmSTMaximum, m_amount);
    auto otherSum = summaryField(lmSTSum, m_orderId);
    auto doubledSum = summaryField(lmSTSum, doubled.get());
    // For the sum of Amount the search passes OrderId at 0, which is no summary, and the sum of
    // OrderId at 1, and ends at 2.
    auto rowset = rowsetOf({m_orderId, otherSum.get(), sum.get(), maximum.get(), doubledSum.get()});
    DBRowset holder(m_data.get());
    hold(holder, rowset.get());
    struct Case {
        LMSummaryType operation;
        RDFieldDefinition* summarized;
        uint32_t status;
        LONG column;
    };
    const Case cases[] = {
        {lmSTSum, &m_amountField, Status::Ok, 2},
        {lmSTMaximum, &m_amountField, Status::Ok, 3},
        {lmSTSum, &m_orderIdField, Status::Ok, 1},
        {lmSTSum, &doubledField, Status::Ok, 4},
        {lmSTCount, &m_amountField, Status::RowsetColumnNotFound, -1},
        {lmSTMaximum, &m_orderIdField, Status::RowsetColumnNotFound, -1},
        {lmSTMaximum, &doubledField, Status::RowsetColumnNotFound, -1},
        {lmSTSum, nullptr, Status::RowsetColumnNotFound, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.operation << " " << test.column);
        const auto summary = summaryOf(test.summarized, test.operation);
        ComPtr<IQERowsetColumn> column;
        // Without this a RowsetColumnNotFound left by an earlier case would satisfy the error
        // check of a later one.
        ClearCurrentError();
        EXPECT_EQ(holder.findColumn(summary.get(), column), test.status);
        if (test.column >= 0) {
            EXPECT_EQ(indexOf(column), test.column);
        } else {
            EXPECT_FALSE(column);
            EXPECT_EQ(GetCurrentError().getCode(), Status::RowsetColumnNotFound);
        }
    }
}

// A summary the engine made without its field is passed over, and the
// search goes on to the next column.
TEST_F(DBRowsetColumnsTest, ASummaryWithoutItsFieldIsPassedOver)
{
    // Same operation as the one looked for, and in the earlier column: a search that compared the
    // operation alone would answer 0, and one that gave up here would answer no column.
    auto bare = summaryField(lmSTSum, nullptr);
    auto sum = summaryField(lmSTSum, m_amount);
    auto rowset = rowsetOf({bare.get(), sum.get()});
    DBRowset holder(m_data.get());
    hold(holder, rowset.get());
    const auto summary = summaryOf(&m_amountField, lmSTSum);
    ComPtr<IQERowsetColumn> column;
    EXPECT_EQ(holder.findColumn(summary.get(), column), Status::Ok);
    EXPECT_EQ(indexOf(column), 1);
}

TEST_F(DBRowsetColumnsTest, NoDefinitionReportsNothingAndAnotherKindReportsNotSupported)
{
    auto rowset = rowsetOf({m_orderId});
    DBRowset holder(m_data.get());
    hold(holder, rowset.get());
    ComPtr<IQERowsetColumn> column;
    // The null case runs first because the chain is still empty from SetUp. Both cases return
    // NotSupported, and the error chain is what tells them apart.
    EXPECT_EQ(holder.findColumn(nullptr, column), Status::NotSupported);
    EXPECT_EQ(GetCurrentError().getCode(), 0u) << "nothing on the error chain";
    RDGroupNameFieldDefinition groupName(nullptr, RDGroupNameFieldDefinition::ReportGroup, 0);
    EXPECT_EQ(holder.findColumn(&groupName, column), Status::NotSupported);
    EXPECT_EQ(GetCurrentError().getCode(), Status::NotSupported);
}

TEST_F(DBRowsetColumnsTest, BindingTwiceReplacesEveryColumnAndUnbindingKeepsTheNullableFlags)
{
    // The flag is set before `first` and `second` are made, because a rowset column takes it over
    // at that time.
    m_orderId->setNullable(false);
    RowsetBoundItem orderId(&m_orderIdField);
    RowsetBoundItem amount(&m_amountField);
    RowsetBoundItem nothing(nullptr);
    // The empty item stands in the middle, so Amount is bound only if the binding goes on after
    // it.
    const std::vector<DBColumnBinding*> items{&orderId, &nothing, &amount};

    auto first = rowsetOf({m_orderId, m_amount});
    DBRowset holder(m_data.get());
    hold(holder, first.get());
    ASSERT_EQ(holder.bindColumns(items), Status::Ok);
    EXPECT_EQ(orderId.getColumn(), first->columns().columns()[0].get());
    EXPECT_EQ(amount.getColumn(), first->columns().columns()[1].get());
    EXPECT_EQ(nothing.getColumn(), nullptr) << "an item without a definition is passed over";
    EXPECT_EQ(orderId.getNullable(), 0);
    EXPECT_EQ(amount.getNullable(), 1);

    // The columns are swapped here, so OrderId has to move from index 0 to 1 and Amount from 1 to
    // 0. `first` is still held, so its column addresses cannot be reused and a stale pointer would
    // show.
    auto second = rowsetOf({m_amount, m_orderId});
    hold(holder, second.get());
    // Changed after `second` was made: a binding that asked the field itself would now give 1.
    m_orderId->setNullable(true);
    ASSERT_EQ(holder.bindColumns(items), Status::Ok);
    EXPECT_EQ(orderId.getColumn(), second->columns().columns()[1].get());
    EXPECT_EQ(amount.getColumn(), second->columns().columns()[0].get());
    EXPECT_EQ(orderId.getNullable(), 0) << "the column's flag was read when the rowset was made";

    DBRowset::unbindColumns(items);
    EXPECT_EQ(orderId.getColumn(), nullptr);
    EXPECT_EQ(amount.getColumn(), nullptr);
    EXPECT_EQ(orderId.getNullable(), 0);
    EXPECT_EQ(amount.getNullable(), 1);
}

// No pass reads on with a field that silently has no values: the binding
// fails naming the field, and nothing stays bound.
TEST_F(DBRowsetColumnsTest, AFieldThatCannotBeBoundFailsTheBindingNamingTheField)
{
    RowsetBoundItem amount(&m_amountField);
    RowsetBoundItem orderId(&m_orderIdField);
    // Amount comes first and can be bound, OrderId then fails. That order lets the last checks
    // show that a column bound before the failure is taken back.
    const std::vector<DBColumnBinding*> items{&amount, &orderId};
    auto rowset = rowsetOf({m_amount});
    DBRowset holder(m_data.get());
    hold(holder, rowset.get());
    EXPECT_EQ(holder.bindColumns(items), Status::FieldNotFound);
    const CSErrorInfoRef error = GetCurrentError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->getDetail(), m_orderIdField.getFormulaName());
    EXPECT_NE(error->getCause(), nullptr) << "the failed look-up is the cause";
    EXPECT_EQ(amount.getColumn(), nullptr);
    EXPECT_EQ(orderId.getColumn(), nullptr);
}

TEST_F(DBRowsetColumnsTest, TheConnectionsAreBusyWhileTheRowsetLivesAndFreedAfter)
{
    ASSERT_EQ(busyCount(), 0);
    {
        auto rowset = rowsetOf({m_orderId});
        // Constructing the holder with a data interface raises the count from 0 to 1; holding the
        // rowset later adds nothing to it.
        DBRowset holder(m_data.get());
        EXPECT_TRUE(holder.holdsConnectionsBusy());
        EXPECT_EQ(busyCount(), 1);
        hold(holder, rowset.get());
        EXPECT_EQ(busyCount(), 1);
    }
    EXPECT_EQ(busyCount(), 0);
    // Without a data interface there are no connections to mark, so the count stays at 0.
    DBRowset ownerless;
    EXPECT_FALSE(ownerless.holdsConnectionsBusy());
    EXPECT_EQ(busyCount(), 0);
}

} // namespace
