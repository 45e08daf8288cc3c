// A report whose formulas and objects use columns of the sample database,
// through the SQLite engine: its database field definitions are saved with
// the numbers of their columns, read back with the tables of the saved
// session, and found again among the data interface's tables.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/connections/QEEngineComponent.h"
#include "database/fields/DBDatabaseField.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/document/ReportStatus.h"
#include "report/formulas/FormulaServices.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs the data interface against the real SQLite engine and the sample database. The connection
// is opened by the first sampleTable call and shared by the later ones of the same test.
class ReportFieldsOnSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connections and an engine left by an earlier test go first. Then the SQLite engine is
        // installed, and last it is asked for, so that m_engine is the one just installed.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        m_previousData = RDDataInterfaceBase::setMaker(nullptr);
        m_previousFields = RDFieldDatabase::setMaker(nullptr);
        DBDataInterface::installMaker();
    }
    void TearDown() override
    {
        RDDataInterfaceBase::setMaker(m_previousData);
        RDFieldDatabase::setMaker(m_previousFields);
        // The fixture lets go of its engine before the class is unregistered and the shared
        // component released. The error is cleared last so that no status reaches the next test.
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
    }
    // Gives null both when the document has no definition and when its data interface is of
    // another class, so callers assert the result before using it.
    static DBDataInterface* dataInterfaceOf(const RDReportDocument& document)
    {
        RDReportDefinition* definition = document.getReportDefinition();
        return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    }
    // Unlike dataInterfaceOf this expects the document to have a definition already, from
    // OnNewDocument or OnOpenDocument.
    static RDFieldManager* fieldsOf(const RDReportDocument& document)
    {
        return dynamic_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
    }
    // Adds a table of the sample database to the shared connection, not to the report; the test
    // passes the result to addTable itself. The returned pointer is a temporary there and lasts
    // until that call is over.
    ComPtr<IQETable> sampleTable(const char16_t* name, const char16_t* alias)
    {
        if (!m_connection) {
            m_engine->newConnection(m_connection.out());
            const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
            // EXPECT is used here because the ASSERT macros return without a value, which a
            // function returning a table cannot do.
            EXPECT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
            EXPECT_EQ(m_connection->connect(0), S_OK);
        }
        ComPtr<IQETable> table;
        EXPECT_EQ(m_connection->addTable(nullptr, nullptr, name, alias, 1, 0, table.out()), S_OK);
        return table;
    }

    TestModule m_module;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    RDDataInterfaceBase::Maker m_previousData = nullptr;
    RDFieldDatabase::Maker m_previousFields = nullptr;
};

TEST_F(ReportFieldsOnSqlite, DatabaseFieldsSaveAndReopenWithTheirColumns)
{
    // Declared outside the block of the first document, since the saved file has to be there when
    // the second one opens it.
    TemporaryFolder folder;
    const CString path = CString::FromUtf8((folder.path() / "fields.rpt").string());
    // The order matters: the fields are first looked up in this order, and after reopening, field
    // number i is compared with used[i].
    const char16_t* used[] = {u"Buyers.credit_limit", u"orders.customer_id", u"Buyers.company"};
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        DBDataInterface* data = dataInterfaceOf(*document);
        ASSERT_TRUE(data);
        ASSERT_EQ(data->addTable(sampleTable(u"orders", u"").get()), Status::Ok);
        ASSERT_EQ(data->addTable(sampleTable(u"customers", u"Buyers").get()), Status::Ok);
        RDFieldManager* fields = fieldsOf(*document);
        // This field is created but gets no use. It is expected to stay out of the saved file,
        // which is why three fields and not four come back.
        RDFieldDefinition* idle = nullptr;
        ASSERT_EQ(fields->findOrCreateDatabaseFieldByName(u"Buyers.city", idle), Status::Ok);
        for (const char16_t* name : used) {
            RDFieldDefinition* field = nullptr;
            ASSERT_EQ(fields->findFieldByFormulaName(name, field), Status::Ok);
            // The use is what marks the field as needed by the report; the lookup alone does not
            // get it saved, as Buyers.city shows.
            field->addUse();
        }
        RDFieldDefinition* missing = nullptr;
        // A known table with an unknown column has a status of its own. The failure also leaves a
        // current error, which is cleared so that it does not colour the steps after it.
        EXPECT_EQ(fields->findFieldByFormulaName(u"Buyers.nothing", missing), ReportStatus::DatabaseFieldMissing);
        ClearCurrentError();
        RDFormulaFieldDefinition* formula = nullptr;
        ASSERT_EQ(fields->createFormulaField(u"Limit", formula, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
        // The formula refers to a column that already has its field, so it adds none to the three
        // that are saved.
        formula->setFormulaText(u"{Buyers.credit_limit} * 2", 0);
        EXPECT_EQ(fields->findDatabaseField(u"Buyers", u"credit_limit")->getValueType(),
            RDFieldDefinition::CurrencyType);
        ASSERT_TRUE(document->OnSaveDocument(path));
    }
    // The first document is gone by now. Dropping the fixture's connection as well means that the
    // reopened report works on what it connects itself.
    m_connection.reset();

    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(path));
    DBDataInterface* data = dataInterfaceOf(*reopened);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->getNumberOfTables(), 2);
    RDFieldManager* fields = fieldsOf(*reopened);
    // The three used columns came back; Buyers.city, which was never used, did not.
    ASSERT_EQ(fields->getNDatabaseFields(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        auto* field = static_cast<RDDatabaseFieldDefinition*>(fields->getDatabaseField(i));
        SCOPED_TRACE(testing::Message() << i);
        EXPECT_EQ(field->getFormulaName(), CString(used[i]));
        // The field is one of the reopened tables' columns, of its type.
        DBDatabaseField column(data);
        ASSERT_EQ(data->findFieldByQualifiedName(field->getFormulaName(), column), Status::Ok);
        EXPECT_EQ(field->getValueType(), column.getValueType());
        // Goes round by number: the table and column name give an index, and that index must lead
        // back to a column of the same name.
        uint32_t index = 0;
        ASSERT_EQ(data->getFieldIndex(field->getTableName(), field->getFieldName(), index), Status::Ok);
        DBDatabaseField again(data);
        ASSERT_EQ(data->getFieldByIndex(index, again), Status::Ok);
        EXPECT_EQ(again.getName(), field->getFieldName());
    }
    // findDatabaseField looks among the definitions the report already has and gives null for
    // city. The lookup by formula name further down reaches the tables too, so there the same
    // column is found.
    EXPECT_EQ(fields->findDatabaseField(u"Buyers", u"city"), nullptr);
    EXPECT_EQ(fields->findDatabaseField(u"Buyers", u"credit_limit")->getValueType(), RDFieldDefinition::CurrencyType);
    RDFieldDefinition* formula = nullptr;
    // A formula is looked up with an @ before its name, which keeps Limit apart from table columns
    // written as alias and column.
    ASSERT_EQ(fields->findFieldByFormulaName(u"@Limit", formula), Status::Ok);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getFormulaText(), CString(u"{Buyers.credit_limit} * 2"));
    // Columns the report did not use are still reached through the tables.
    RDFieldDefinition* city = nullptr;
    ASSERT_EQ(fields->findFieldByFormulaName(u"Buyers.city", city), Status::Ok);
    EXPECT_EQ(city->getValueType(), RDFieldDefinition::StringType);
}

// Compiling must by itself bring in the database fields a formula mentions. Each case checks that
// the column has no definition before the compile and has one of the right type after it.
TEST_F(ReportFieldsOnSqlite, FormulasOverColumnsTheReportDoesNotUseYetCompileWithTheirTypes)
{
    // The formula services are global. Passing null returns the earlier ones, which are put back
    // at the end of the test.
    FormulaServices* previous = SetFormulaServices(nullptr);
    installFormulaLanguage();
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* data = dataInterfaceOf(*document);
    ASSERT_EQ(data->addTable(sampleTable(u"customers", u"Buyers").get()), Status::Ok);
    RDFieldManager* fields = fieldsOf(*document);
    struct Case {
        const char16_t* text;
        int32_t type;
        const char16_t* column;
    };
    const Case cases[] = {
        {u"{Buyers.credit_limit} * 2", RDFieldDefinition::CurrencyType, u"credit_limit"},
        {u"{Buyers.company} + \"!\"", RDFieldDefinition::StringType, u"company"},
        {u"{Buyers.customer_since}", RDFieldDefinition::DateType, u"customer_since"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        // Without this check a field left from an earlier case could pass for one made by the
        // compile.
        ASSERT_EQ(fields->findDatabaseField(u"Buyers", c.column), nullptr);
        RDFormulaFieldDefinition* formula = nullptr;
        // The formula takes the column's name on purpose or not, the two do not collide:
        // findDatabaseField below still returns the column's own field.
        ASSERT_EQ(fields->createFormulaField(c.column, formula, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
        formula->setFormulaText(c.text, 0);
        ASSERT_EQ(formula->compile(), Status::Ok);
        EXPECT_TRUE(formula->isCompiled());
        // The type comes from the expression: a currency times 2 stays currency, text plus text is
        // text, and a bare date column is a date.
        EXPECT_EQ(formula->getValueType(), c.type);
        RDDatabaseFieldDefinition* column = fields->findDatabaseField(u"Buyers", c.column);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->getValueType(), c.type);
    }
    RDFormulaFieldDefinition* broken = nullptr;
    ASSERT_EQ(fields->createFormulaField(u"Broken", broken, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    broken->setFormulaText(u"{Buyers.nothing} * 2", 0);
    EXPECT_NE(broken->compile(), Status::Ok);
    EXPECT_FALSE(broken->isCompiled());
    ClearCurrentError();
    // The document and its formulas go before the services they were compiled with are exchanged.
    document.reset();
    SetFormulaServices(previous);
}

TEST_F(ReportFieldsOnSqlite, SqlExpressionsCompileThroughTheEngineWithTheirTypes)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* data = dataInterfaceOf(*document);
    ASSERT_EQ(data->addTable(sampleTable(u"customers", u"Buyers").get()), Status::Ok);
    ASSERT_EQ(data->addTable(sampleTable(u"orders", u"").get()), Status::Ok);
    RDFieldManager* fields = fieldsOf(*document);
    struct Case {
        const char16_t* name;
        const char16_t* text;
        int32_t type;
        // The columns the engine should report for the text, in the order in which they appear
        // there.
        std::vector<CString> referenced;
    };
    // Doubling credit_limit gives a plain number here, while the same product in a report formula
    // is a currency. The second text quotes the alias and has a comma inside a literal; it must
    // still yield the single column Buyers.company.
    const Case cases[] = {
        {u"Doubled", u"Buyers.credit_limit * 2", RDFieldDefinition::NumberType, {u"Buyers.credit_limit"}},
        {u"Loud", u"upper(\"Buyers\".company) || 'x, y'", RDFieldDefinition::StringType, {u"Buyers.company"}},
        {u"Late", u"orders.freight + Buyers.credit_limit", RDFieldDefinition::NumberType,
            {u"orders.freight", u"Buyers.credit_limit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        RDSQLExpressionFieldDefinition* expression = nullptr;
        ASSERT_EQ(fields->createSQLExpressionField(c.name, expression), Status::Ok);
        expression->setText(c.text);
        // There is no explicit compile call in this loop: once the text is set and the expression
        // is in use, it is expected to be compiled and to know its type.
        expression->addUse();
        EXPECT_TRUE(expression->isCompiled());
        EXPECT_EQ(expression->getValueType(), c.type);
        std::vector<CString> referenced;
        for (int32_t i = 0; i < expression->getNReferencedFields(); ++i)
            referenced.push_back(expression->getReferencedField(i)->getFormulaName());
        EXPECT_EQ(referenced, c.referenced);
    }
    RDSQLExpressionFieldDefinition* broken = nullptr;
    ASSERT_EQ(fields->createSQLExpressionField(u"Broken", broken), Status::Ok);
    broken->setText(u"Buyers.company +* 2");
    // Compiled directly, without a use, so that the status can be checked. A failed compile must
    // leave the expression marked as not compiled.
    EXPECT_EQ(broken->compileWithDatabase(), ReportStatus::SQLExpressionError);
    EXPECT_FALSE(broken->isCompiled());
    // The engine's own words come with the report.
    CString message;
    // GetErrorMessage returns the status of the error it describes and fills in the text, so both
    // are checked with one call.
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), message), ReportStatus::SQLExpressionError);
    EXPECT_GE(message.Find(u"syntax error"), 0) << testing::PrintToString(message.str());
    ClearCurrentError();
}

// Column numbers start at 0 and run on from one table to the next. With six columns in customers
// they take 0 to 5, and products takes 6 to 11.
TEST_F(ReportFieldsOnSqlite, ColumnsAreNumberedOverTheTablesInReportOrder)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* data = dataInterfaceOf(*document);
    ASSERT_EQ(data->addTable(sampleTable(u"customers", u"").get()), Status::Ok);
    ASSERT_EQ(data->addTable(sampleTable(u"products", u"").get()), Status::Ok);
    const int32_t customerColumns = data->getTables().getTable(0)->getFieldCount();
    // The numbers below depend on this count, so a changed sample table stops the test here.
    ASSERT_EQ(customerColumns, 6);
    uint32_t index = 0;
    ASSERT_EQ(data->getFieldIndex(u"products", u"product_name", index), Status::Ok);
    // Six columns of customers come before it and product_name is the second of products: 6 + 1 =
    // 7.
    EXPECT_EQ(index, 7u);
    ASSERT_EQ(data->getFieldIndex(u"customers", u"customer_id", index), Status::Ok);
    EXPECT_EQ(index, 0u);
    DBDatabaseField field(data);
    ASSERT_EQ(data->getFieldByIndex(7, field), Status::Ok);
    EXPECT_EQ(field.getName(), CString(u"product_name"));
    // The products' six columns end at index 11.
    ASSERT_EQ(data->getFieldByIndex(11, field), Status::Ok);
    EXPECT_EQ(field.getName(), CString(u"picture"));
    // Twelve columns end at 11, so 12 is the first number past the end. An unknown column and an
    // unknown table give the same status.
    EXPECT_EQ(data->getFieldByIndex(12, field), Status::FieldNotFound);
    EXPECT_EQ(data->getFieldIndex(u"products", u"nothing", index), Status::FieldNotFound);
    EXPECT_EQ(data->getFieldIndex(u"nowhere", u"product_name", index), Status::FieldNotFound);
    ClearCurrentError();
}

} // namespace
