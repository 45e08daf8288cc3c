// Tables of the sample database entering a new report through
// addReportTable: aliases made unique (after the user's Yes), extra tables
// linked to the new one, and the document's undo history emptied.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteCollection.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Answers every box with one button and counts the boxes.
class AnsweringSink : public IHostMessageSink {
public:
    explicit AnsweringSink(int answer) : m_answer(answer) { m_previous = SetHostMessageSink(this); }
    ~AnsweringSink() override { SetHostMessageSink(m_previous); }
    int showMessageBox(const MessageBoxRequest& request) override
    {
        m_last = request;
        ++m_count;
        return m_answer;
    }
    int count() const { return m_count; }
    const MessageBoxRequest& last() const { return m_last; }

private:
    int m_answer;
    int m_count = 0;
    MessageBoxRequest m_last;
    IHostMessageSink* m_previous = nullptr;
};

class UndoableEdit : public CSCommand {
public:
    explicit UndoableEdit(CSDoc* document) : CSCommand(document) {}
    BOOL isUndoable() const override { return TRUE; }
    uint32_t perform() override { return 0; }
};

class AddingReportTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
        m_document = std::make_unique<RDReportDocument>();
        m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        m_data = dynamic_cast<DBDataInterface*>(m_document->getReportDefinition()->getDataInterface());
        ASSERT_TRUE(m_data);
        m_engine->newConnection(m_connection.out());
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
    }
    void TearDown() override
    {
        m_connection.reset();
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousMaker);
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        GetHeadlessMessageSink().clear();
        ClearCurrentError();
    }
    ComPtr<IQETable> table(const char16_t* name, const char16_t* alias = u"")
    {
        ComPtr<IQETable> made;
        EXPECT_EQ(m_connection->addTable(nullptr, nullptr, name, alias, 1, 0, made.out()), S_OK);
        return made;
    }
    uint32_t add(IQETable* engineTable, bool ask = true, IQECollection* extra = nullptr)
    {
        DBDataInterface::ReportTableOptions options;
        options.askAboutDuplicate = ask;
        int32_t at = -1;
        return m_data->addReportTable(engineTable, options, extra, at);
    }
    std::string aliases() const
    {
        std::string text;
        for (int32_t index = 0; index < m_data->getNumberOfTables(); ++index)
            text += (index ? " " : "") + m_data->getTableAlias(index).ToUtf8();
        return text;
    }

    TestModule m_module;
    ComPtr<IQEEngine> m_engine;
    RDDataInterfaceBase::Maker m_previousMaker = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    DBDataInterface* m_data = nullptr;
    ComPtr<IQEConnection> m_connection;
};

TEST_F(AddingReportTables, ASecondAliasAfterYesIsTheFirstFreeNumberedOne)
{
    const AnsweringSink yes(IDYES);
    ASSERT_EQ(add(table(u"orders", u"Orders").get()), Status::Ok);
    ASSERT_EQ(add(table(u"orders", u"Orders_1").get()), Status::Ok);
    EXPECT_EQ(yes.count(), 0);
    ASSERT_EQ(add(table(u"orders", u"Orders").get()), Status::Ok);
    EXPECT_EQ(yes.count(), 1);
    // Aliases match ignoring case and surrounding blanks.
    ASSERT_EQ(add(table(u"orders", u"orders ").get()), Status::Ok);
    EXPECT_EQ(yes.count(), 2);
    EXPECT_NE(yes.last().text.find(u"has already been added"), std::u16string::npos);
    EXPECT_EQ(yes.last().caption, u"Database Warning");
    EXPECT_EQ(yes.last().style & MB_DEFBUTTON2, MB_DEFBUTTON2);
    EXPECT_EQ(aliases(), "Orders Orders_1 Orders_2 orders_3");
}

TEST_F(AddingReportTables, AnyAnswerButYesAddsNothing)
{
    ASSERT_EQ(add(table(u"customers").get()), Status::Ok);
    // The headless default is the box's default button, No.
    EXPECT_EQ(add(table(u"customers").get()), Status::UserCancelled);
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(m_data->getNumberOfTables(), 1);
    ClearCurrentError();
    // Without the question the copy is numbered at once.
    ASSERT_EQ(add(table(u"customers").get(), false), Status::Ok);
    EXPECT_EQ(aliases(), "customers customers_1");
}

TEST_F(AddingReportTables, ExtraTablesJoinLinkedFromTheFirstFieldOfTheNewTable)
{
    auto extra = ComPtr<SqliteCollection>::adopt(SqliteCollection::create());
    for (const char16_t* name : {u"customers", u"employees"})
        ASSERT_EQ(extra->add(table(name).get()), S_OK);
    ASSERT_EQ(add(table(u"orders").get(), true, extra.get()), Status::Ok);
    EXPECT_EQ(aliases(), "orders customers employees");
    ASSERT_EQ(m_data->getLinks().getSize(), 2);
    for (int32_t index = 0; index < 2; ++index) {
        DBDatabaseField from;
        DBDatabaseField to;
        ASSERT_EQ(m_data->getLinks().getLink(index)->getFromField(from), Status::Ok);
        ASSERT_EQ(m_data->getLinks().getLink(index)->getToField(to), Status::Ok);
        EXPECT_EQ(from.getTableAlias() + u"." + from.getName(), CString(u"orders.order_id"));
        EXPECT_EQ(to.getTableAlias(), CString(index == 0 ? u"customers" : u"employees"));
    }
}

TEST_F(AddingReportTables, AddingATableEmptiesTheUndoHistoryAndMarksTheReportModified)
{
    ASSERT_EQ(m_document->executeCommand(new UndoableEdit(m_document.get())), Status::Ok);
    CString name;
    ASSERT_TRUE(m_document->getUndoCommandName(name));
    m_document->setModified(FALSE, FALSE);
    ASSERT_EQ(add(table(u"products").get()), Status::Ok);
    EXPECT_FALSE(m_document->getUndoCommandName(name));
    EXPECT_TRUE(m_document->IsModified());
}

TEST_F(AddingReportTables, NoTableIsRefused)
{
    EXPECT_EQ(add(nullptr), Status::NotSupported);
    EXPECT_EQ(m_data->getNumberOfTables(), 0);
}

} // namespace
