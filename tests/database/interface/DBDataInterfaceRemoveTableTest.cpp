// The designer's removal of a table: refused before anything changes while
// the report uses its fields beyond the objects showing them, otherwise done
// with its links, its parameter information and the undo history; the
// fields a table's links join on; and a table added under an alias of
// another case taking the report's fields.
#include "database/interface/DBDataInterface.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "tests/database/MemoryReportFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers every box with one button and keeps what it was shown.
class RemoveTableSink : public IHostMessageSink {
public:
    // The box handler is process-wide, so the earlier sink is kept here and put back by the
    // destructor. That happens also when a failed assertion leaves the test early, and later tests
    // do not find a pointer to a dead sink.
    explicit RemoveTableSink(int answer) : m_answer(answer) { m_previous = SetHostMessageSink(this); }
    ~RemoveTableSink() override { SetHostMessageSink(m_previous); }
    int showMessageBox(const MessageBoxRequest& request) override
    {
        shown.push_back(request);
        return m_answer;
    }
    std::vector<MessageBoxRequest> shown;

private:
    int m_answer;
    IHostMessageSink* m_previous = nullptr;
};

// An undoable command that does nothing. Executing it gives the document an undo entry, and a test
// can then see whether a removal kept or cut the history.
class RemoveTableEdit : public CSCommand {
public:
    explicit RemoveTableEdit(CSDoc* document) : CSCommand(document) {}
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return 0; }
};

// Each test starts with Orders (Amount, CustomerId) and Customers (Id, Name), joined by one link
// from Orders.CustomerId to Customers.Id. No field is in use until a test calls usedField.
class RemovingReportTables : public MemoryReportFixture {
protected:
    void SetUp() override
    {
        MemoryReportFixture::SetUp();
        MemoryConnection* connection = makeConnection();
        MemoryTable* orders = connection->addTableNamed(u"Orders");
        MemoryTable* customers = connection->addTableNamed(u"Customers");
        orders->addField(u"Amount", 6, 8);
        MemoryField* customerOfOrder = orders->addField(u"CustomerId", 4, 4);
        MemoryField* customerId = customers->addField(u"Id", 4, 4);
        customers->addField(u"Name", 11, 20);
        ASSERT_EQ(m_data->addTable(orders), Status::Ok);
        ASSERT_EQ(m_data->addTable(customers), Status::Ok);
        auto link = ComPtr<MemoryLink>::adopt(MemoryLink::create());
        // The two ends lie in different tables, so each table has exactly one field that its link
        // joins on.
        link->setFromField(static_cast<IQEField*>(customerOfOrder));
        link->setToField(static_cast<IQEField*>(customerId));
        ASSERT_EQ(m_data->addLink(link.get()), Status::Ok);
    }
    DBDatabaseTable* table(const char16_t* alias) { return m_data->findTableByAlias(alias); }
    // Creating a definition does not yet put it in use; the addUse here does. No test gives the
    // use back, so the field stays in use for the rest of the test.
    RDFieldDefinition* usedField(const char16_t* alias, const char16_t* name, int32_t type)
    {
        RDFieldDefinition* field = nullptr;
        EXPECT_EQ(m_fields->findOrCreateDatabaseField(alias, name, type, field), 0u);
        field->addUse();
        return field;
    }
    // Only the result matters: whether there is a command to undo. The name is filled because the
    // call asks for a place to put it.
    bool canUndo() const
    {
        CString name;
        return m_document->getUndoCommandName(name);
    }
    static std::vector<std::u16string> namesOf(const DBDatabaseFieldList& fields)
    {
        std::vector<std::u16string> names;
        for (int32_t index = 0; index < fields.getSize(); ++index)
            names.emplace_back(fields.getField(index)->getName().GetString());
        return names;
    }
};

TEST_F(RemovingReportTables, TheFieldsLinksJoinOnAndTheUsedFieldsAreCounted)
{
    (void)usedField(u"Orders", u"Amount", 6);
    // Used fields are what is counted: Amount gives 1, while CustomerId adds nothing although the
    // link joins on it.
    EXPECT_EQ(m_data->countFieldsOfTable(*table(u"Orders")), 1);
    EXPECT_EQ(m_data->countFieldsOfTable(*table(u"Customers")), 0);
    DBDatabaseFieldList orders;
    // The reverse holds here: Amount is in use but no link joins on it, so only CustomerId is
    // listed.
    ASSERT_EQ(m_data->getFieldsOfTableUsedByLinks(*table(u"Orders"), orders), Status::Ok);
    EXPECT_EQ(namesOf(orders), std::vector<std::u16string>{u"CustomerId"});
    DBDatabaseFieldList customers;
    ASSERT_EQ(m_data->getFieldsOfTableUsedByLinks(*table(u"Customers"), customers), Status::Ok);
    EXPECT_EQ(namesOf(customers), std::vector<std::u16string>{u"Id"});
}

TEST_F(RemovingReportTables, ATableWhoseFieldsAreUsedIsRefusedBeforeAnythingChanges)
{
    // A use no object holds (a formula's, a group's) cannot go with the table.
    RDFieldDefinition* amount = usedField(u"Orders", u"Amount", 6);
    // Without an entry in the history the canUndo check at the end would fail even for a removal
    // that changed nothing.
    ASSERT_EQ(m_document->executeCommand(new RemoveTableEdit(m_document.get())), Status::Ok);
    // Every box would be answered with OK, so the refusal cannot come from a cancelled question.
    RemoveTableSink sink(IDOK);
    // Both values are refused in the same way: even with 1 the removal cannot take a field whose
    // use belongs to no object. The second round also shows that the first one left the table in
    // place.
    for (int16_t fieldsMayBeRemoved : {0, 1}) {
        bool ask = true;
        EXPECT_EQ(m_data->removeTable(table(u"Orders"), fieldsMayBeRemoved, ask), 31817u);
        EXPECT_TRUE(ask);
        // Each round starts without the error that the refusal before it left behind.
        ClearCurrentError();
    }
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_NE(table(u"Orders"), nullptr);
    EXPECT_EQ(m_data->getLinks().getSize(), 1);
    // The same pointer is expected, so the definition was kept and not dropped and made again.
    EXPECT_EQ(m_fields->findDatabaseField(u"Orders", u"Amount"), amount);
    EXPECT_TRUE(canUndo()) << "the history is cut only when the table goes";
}

TEST_F(RemovingReportTables, AnUnusedTableGoesWithItsLinksAndTheHistory)
{
    ASSERT_EQ(m_document->executeCommand(new RemoveTableEdit(m_document.get())), Status::Ok);
    // A box would be cancelled here, so a removal that depended on the user's consent could not
    // succeed.
    RemoveTableSink sink(IDCANCEL);
    bool ask = true;
    // With no field in use, 0 is enough for the removal to go through.
    ASSERT_EQ(m_data->removeTable(table(u"Orders"), 0, ask), Status::Ok);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(table(u"Orders"), nullptr);
    // The link has only one end in Orders. It goes all the same, although Customers, the table at
    // its other end, stays.
    EXPECT_EQ(m_data->getLinks().getSize(), 0) << "the link went with its table";
    EXPECT_FALSE(canUndo());
}

TEST_F(RemovingReportTables, AnUnusedTableGoesWithItsParameterInformationUnasked)
{
    // The definition is made with new and handed to the field manager by addField; the test uses
    // the pointer afterwards but never deletes it.
    auto* parameter = new RDPromptingVarFieldDefinition(m_fields);
    parameter->setName(u"Region");
    ASSERT_EQ(parameter->setValueType(11), Status::Ok);
    ASSERT_TRUE(m_fields->addField(parameter));
    // The first group is spelled in lower case while the table is Customers, which tests the match
    // without regard to case. The second is named like the other table and must outlive the
    // removal.
    for (const char16_t* group : {u"customers", u"Orders"}) {
        auto* values = new DSPromptingVarInfo;
        auto* value = new DSPromptingVarValue(parameter);
        DSPromptingVarValue::Value given;
        given.isNull = false;
        given.text = u"East";
        ASSERT_EQ(value->addValue(&given), Status::Ok);
        values->add(value);
        // The list is handed over with the values in it, and nothing here deletes it.
        m_data->addPromptingVarGroup(group, values);
    }
    RemoveTableSink sink(IDCANCEL);
    bool ask = true;
    ASSERT_EQ(m_data->removeTable(table(u"Customers"), 0, ask), Status::Ok);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(m_data->findPromptingVarGroup(u"Customers"), nullptr) << "named like the table, case ignored";
    EXPECT_NE(m_data->findPromptingVarGroup(u"Orders"), nullptr);
    // Neither group was given an empty name, yet this call removes the one still left, so the list
    // ends empty.
    m_data->removePromptingVarGroup(CString());
    EXPECT_EQ(m_data->getPromptingVarGroups().getSize(), 0);
}

TEST_F(RemovingReportTables, ATableAddedUnderAnAliasOfAnotherCaseTakesTheReportsFields)
{
    RDFieldDefinition* amount = nullptr;
    // The definition exists before any table has this alias. It starts with table name Sales and
    // type 6, and both are expected to change.
    ASSERT_EQ(m_fields->findOrCreateDatabaseField(u"Sales", u"Amount", 6, amount), 0u);
    MemoryConnection* connection = makeConnection(u"lmdb_odbc.dll", u"archive");
    MemoryTable* sales = connection->addTableNamed(u"sales");
    // The column has type 7 where the definition was made with 6, so the value type shows whether
    // the field was bound to the new column or merely renamed.
    sales->addField(u"Amount", 7, 8);
    ASSERT_EQ(m_data->addTable(sales), Status::Ok);
    auto* bound = dynamic_cast<RDDatabaseFieldDefinition*>(amount);
    ASSERT_NE(bound, nullptr);
    // The definition takes the table's own spelling: Sales becomes sales, and with it the type
    // goes from 6 to 7.
    EXPECT_EQ(std::u16string(bound->getTableName().GetString()), u"sales");
    EXPECT_EQ(bound->getValueType(), 7);
}

} // namespace
