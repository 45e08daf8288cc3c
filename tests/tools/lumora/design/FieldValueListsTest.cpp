// The value lists of the condition dialogs filled by the installed field
// value browser over the sample database: the values only, no dialog
// shown, exactly the distinct values sqlite3 finds, in value order; and a
// formula field, which the browser cannot read, giving none.
#include "designer/experts/BrowseFieldValues.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The distinct countries sqlite3 gives, ordered.
std::vector<std::string> fieldValueListsFromSqlite()
{
    std::vector<std::string> values;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, "SELECT DISTINCT country FROM customers ORDER BY country", -1, &statement,
                nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                values.emplace_back(text ? text : "");
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return values;
}

class FieldValueListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousBrowser = SetFieldValueBrowser(BrowseFieldValues);
        GetHeadlessMessageSink().clear();
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-by-country.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
    }
    void TearDown() override { SetFieldValueBrowser(m_previousBrowser); }

    FieldValueBrowseRequest valuesOf(const char16_t* formulaName)
    {
        FieldValueBrowseRequest request;
        request.definition = m_document.getReportDefinition();
        auto* fields = dynamic_cast<RDFieldManager*>(request.definition->getFieldManager());
        EXPECT_EQ(fields->findFieldByFormulaName(formulaName, request.field), 0u);
        request.valuesOnly = true;
        EXPECT_EQ(BrowseFieldValuesFor(request), 0) << "nothing is chosen";
        return request;
    }

    FieldValueBrowser m_previousBrowser = nullptr;
    TemporaryFolder m_folder;
    RDReportDocument m_document;
};

TEST_F(FieldValueListsTest, ADatabaseFieldsListIsItsDistinctValuesWithoutADialog)
{
    const std::vector<std::string> expected = fieldValueListsFromSqlite();
    ASSERT_GT(expected.size(), 1u);
    const FieldValueBrowseRequest request = valuesOf(u"customers.country");
    EXPECT_EQ(request.status, 0u);
    std::vector<std::string> texts;
    for (const BrowsedFieldValue& value : request.values) {
        texts.push_back(value.text.ToUtf8());
        EXPECT_EQ(value.valueType, RDFieldDefinitionInterface::StringType);
        const std::u16string bytes(reinterpret_cast<const char16_t*>(value.bytes.data()));
        EXPECT_EQ(CString(bytes.c_str()), value.text) << "the value's bytes are its text";
    }
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

TEST_F(FieldValueListsTest, AFormulaFieldHasNoValuesToList)
{
    const FieldValueBrowseRequest request = valuesOf(u"@Amount");
    EXPECT_NE(request.status, 0u);
    EXPECT_TRUE(request.values.empty());
}

} // namespace
