// The data browser reading SQL-expression fields of a report on the sample
// database: the database computes them, alone, beside a database field and
// as distinct rows; an expression that was never compiled is refused, and
// so is one a forged report file marks compiled although its text could
// step out of the statement built around it.
#include "database/browser/DBDataBrowser.h"

#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/base/Utf.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test gets its own document, whose data interface and field manager it borrows, and a
// connection to the sample database with one table added. Tests name fields through expression or
// column, hand them to a browser and compare the rows from readAll.
class BrowsingExpressions : public ::testing::Test {
protected:
    void SetUp() override
    {
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ASSERT_EQ(GetEngineComponent(m_engine), Status::Ok);
        // Setting a null maker returns the one in place, which TearDown puts back. This has to
        // come before installMaker, or the maker saved would be the test's own.
        m_previousData = RDDataInterfaceBase::setMaker(nullptr);
        m_previousFields = RDFieldDatabase::setMaker(nullptr);
        DBDataInterface::installMaker();
        m_document = std::make_unique<RDReportDocument>();
        // The new document gets its data interface from the installed maker; without installMaker
        // before it, the cast below would not find a DBDataInterface.
        ASSERT_TRUE(m_document->OnNewDocument());
        m_data = dynamic_cast<DBDataInterface*>(m_document->getReportDefinition()->getDataInterface());
        ASSERT_TRUE(m_data);
        m_fields = dynamic_cast<RDFieldManager*>(m_document->getReportDefinition()->getFieldManager());
        ASSERT_TRUE(m_fields);
        m_engine->newConnection(m_connection.out());
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        ASSERT_EQ(m_connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(m_connection->connect(0), S_OK);
        ComPtr<IQETable> employees;
        // The table employees is added under the alias staff, which is why fields and expressions
        // in these tests say staff.last_name and not employees.last_name.
        ASSERT_EQ(m_connection->addTable(nullptr, nullptr, u"employees", u"staff", 1, 0, employees.out()), S_OK);
        ASSERT_EQ(m_data->addTable(employees.get()), Status::Ok);
    }
    void TearDown() override
    {
        // The document goes first, while the connection and engine its table came from still
        // exist. From here on m_data and m_fields point at nothing valid.
        m_document.reset();
        m_connection.reset();
        // The earlier makers return only after the document built with the test's own is gone.
        RDDataInterfaceBase::setMaker(m_previousData);
        RDFieldDatabase::setMaker(m_previousFields);
        m_engine.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
    }
    // A used SQL expression of the report, compiled by the database.
    RDSQLExpressionFieldDefinition* expression(const char16_t* name, const char16_t* text)
    {
        RDSQLExpressionFieldDefinition* made = nullptr;
        EXPECT_EQ(m_fields->createSQLExpressionField(name, made), Status::Ok);
        made->setText(text);
        // The use matters as well as the text: a field given only a text, as in
        // AnExpressionNeverCompiledIsRefused, is not accepted by the browser.
        made->addUse();
        EXPECT_TRUE(made->isCompiled()) << CString(text).ToUtf8();
        return made;
    }
    RDFieldDefinition* column(const char16_t* name)
    {
        RDFieldDefinition* found = nullptr;
        // The name is qualified with the alias, so title becomes staff.title. A column asked for
        // twice is found the second time.
        EXPECT_EQ(m_fields->findOrCreateDatabaseFieldByName(CString(u"staff.") + name, found), Status::Ok);
        return found;
    }
    // Each row as the texts of its values joined by "|" ("<null>" for a
    // null).
    static std::vector<std::u16string> readAll(DBDataBrowser& browser)
    {
        std::vector<std::u16string> rows;
        for (;;) {
            // Reset for each row, so a fetch that fails without setting it ends the loop instead
            // of repeating it forever.
            bool gotRow = false;
            EXPECT_EQ(browser.fetchNext(gotRow), 0u);
            if (!gotRow)
                return rows;
            std::u16string row;
            for (size_t index = 0; index < browser.getFieldCount(); ++index) {
                VARIANT value;
                EXPECT_EQ(browser.getValue(index, value), 0u);
                VARIANT text;
                VariantInit(&text);
                const bool isNull = !browser.hasValue(index);
                // A null has no conversion to text, so it is left out here and written as <null>
                // below.
                if (!isNull) {
                    EXPECT_EQ(VariantChangeType(&text, &value, 0, VT_BSTR), S_OK);
                }
                // Only values after the first get the separator: a title and a 0 give Managing
                // Director|0.
                row += (index ? u"|" : u"") + (isNull ? std::u16string(u"<null>") : std::u16string(text.bstrVal));
                // The conversion made a second string beside the value's own, so both variants are
                // cleared.
                VariantClear(&text);
                VariantClear(&value);
            }
            rows.push_back(row);
        }
    }

    // Members are destroyed in reverse order, so the module, declared first, outlives everything
    // else here.
    TestModule m_module;
    ComPtr<IQEEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
    RDDataInterfaceBase::Maker m_previousData = nullptr;
    RDFieldDatabase::Maker m_previousFields = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    // Borrowed from the document, which owns both this and the field manager.
    DBDataInterface* m_data = nullptr;
    RDFieldManager* m_fields = nullptr;
};

TEST_F(BrowsingExpressions, TheDatabaseComputesTheExpression)
{
    DBDataBrowser browser(m_data, false, false);
    ASSERT_EQ(browser.addField(expression(u"FullName", u"staff.first_name || ' ' || staff.last_name")), 0u);
    ASSERT_EQ(browser.open(), 0u);
    const std::vector<std::u16string> rows = readAll(browser);
    // No row order is asked for, so the names are only counted. A multiset keeps repeats, which a
    // set would hide from the check for ten rows.
    const std::multiset<std::u16string> names(rows.begin(), rows.end());
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(names.count(u"Maren Holt"), 1u);
    EXPECT_EQ(names.count(u"Ines Kowalski"), 1u);
}

TEST_F(BrowsingExpressions, DistinctRowsOfAnExpressionBesideAField)
{
    // The first flag asks for distinct rows; the other tests leave it false.
    DBDataBrowser browser(m_data, true, false);
    ASSERT_EQ(browser.addField(column(u"title")), 0u);
    // SQLite gives a comparison as the integer 0 or 1, which is the digit after the separator in
    // the rows below.
    ASSERT_EQ(browser.addField(expression(u"HasManager", u"staff.manager_id IS NOT NULL")), 0u);
    ASSERT_EQ(browser.open(), 0u);
    const std::vector<std::u16string> rows = readAll(browser);
    const std::set<std::u16string> distinct(rows.begin(), rows.end());
    // A repeated row would be dropped from the set and leave it smaller than the list.
    EXPECT_EQ(distinct.size(), rows.size()) << "each row once";
    EXPECT_EQ(rows.size(), 6u) << "one row per title: each title has or lacks a manager throughout";
    EXPECT_EQ(distinct.count(u"Managing Director|0"), 1u);
    EXPECT_EQ(distinct.count(u"Sales Representative|1"), 1u);
}

TEST_F(BrowsingExpressions, AnExpressionNeverCompiledIsRefused)
{
    RDSQLExpressionFieldDefinition* raw = nullptr;
    ASSERT_EQ(m_fields->createSQLExpressionField(u"Raw", raw), Status::Ok);
    // The text is valid SQL, so the refusal comes from the field's state and not from what it
    // says.
    raw->setText(u"1 + 1");
    DBDataBrowser browser(m_data, false, false);
    EXPECT_EQ(browser.addField(raw), Status::NotSupported) << "its value type is not known";
    // The refused field leaves no trace in the browser.
    EXPECT_EQ(browser.getFieldCount(), 0u);
}

TEST_F(BrowsingExpressions, AnExpressionAForgedReportMarksCompiledIsStillChecked)
{
    // The forged text would close the parenthesis the engine puts around
    // the expression, name a FROM of its own and comment out the rest of
    // the statement. The field is stored with a good text of its length,
    // compiled and using its column, whose bytes are then swapped.
    const std::u16string forged = u"staff.last_name) FROM employees AS staff --";
    std::u16string good = u"staff.last_name || '";
    // Spaces inside the string literal make up the length: the start has 20 characters and the
    // forged text 43, so 22 spaces and the closing quote are added.
    good += std::u16string(forged.size() - good.size() - 1, u' ') + u"'";
    ASSERT_EQ(good.size(), forged.size());
    RDSQLExpressionFieldDefinition* stored = expression(u"Forged", good.c_str());
    // The good text must really refer to its column, so that the stored field carries that
    // reference along with its compiled mark.
    ASSERT_EQ(stored->getNReferencedFields(), 1);
    auto* written = new CSMemFile(1 << 12);
    {
        CSRecordArchive archive(written, 0x700, 0);
        // Writer and reader share the document's archive state, so the field is read back in the
        // context it was stored in.
        archive.setDocument(&m_document->getArchiveState());
        ASSERT_EQ(stored->store(archive), Status::Ok);
        ASSERT_EQ(archive.flush(), Status::Ok);
        std::vector<uint8_t> bytes(written->data(), written->data() + written->getLength());
        const std::string from = ToUtf8(good);
        const std::string to = ToUtf8(forged);
        const auto found = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
        ASSERT_NE(found, bytes.end());
        // Both texts are plain ASCII, so 43 characters are 43 bytes in UTF-8. The copy covers
        // exactly the old text and moves nothing that follows it in the record.
        std::copy(to.begin(), to.end(), found);

        auto* file = new CSMemFile(1 << 12);
        ASSERT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        ASSERT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive reader(file, 0x700, 0);
        reader.setDocument(&m_document->getArchiveState());
        RDSQLExpressionFieldDefinition* read = nullptr;
        RDFieldDefinitionReferenceList references;
        ASSERT_EQ(RDSQLExpressionFieldDefinition::createSQLExpressionFromArchive(reader, m_fields, read, references),
            Status::Ok);
        // The field manager did not create this field, so the test owns it. The browser is
        // declared later and therefore destroyed before it.
        std::unique_ptr<RDSQLExpressionFieldDefinition> owned(read);
        // Reading only collects the references to other fields; this step connects them to the
        // report's own.
        ASSERT_EQ(RDFieldManager::resolveFieldDefinitionReferences(references), Status::Ok);
        // These two checks make sure the case is the intended one: the swapped text arrived whole
        // and the field still claims to be compiled.
        ASSERT_EQ(read->getText(), CString(forged));
        ASSERT_TRUE(read->isCompiled());

        DBDataBrowser browser(m_data, false, false);
        // The compiled mark is enough to be added, unlike the field never compiled. The refusal
        // has to come from open, where the statement is needed.
        ASSERT_EQ(browser.addField(read), 0u);
        // Errors from earlier steps are dropped, so the chain read below comes from open alone.
        ClearCurrentError();
        EXPECT_NE(browser.open(), 0u);
        CString detail;
        // The message may sit on any record of the chain, so the details of all causes are joined
        // before the search.
        for (const CSErrorInfo* record = GetCurrentError().get(); record; record = record->getCause())
            detail += record->getDetail() + u"\n";
        // Find gives the position of the text, or -1 when it is absent. This shows that open
        // failed over the expression and not for some other reason.
        EXPECT_GE(detail.Find(u"The SQL expression"), 0) << detail.ToUtf8();
        ClearCurrentError();
    }
}

} // namespace
