// The default values dialog browsing the sample database as a person does:
// a table and a field chosen in the browse combo boxes list exactly the
// distinct values sqlite3 finds, OK keeps the field, and the dialog opened
// again on that field lists them at once for adding all.
#include "designer/database/RVSetNumberAndStringDefaultDlg.h"

#include "data/parameters/CPickList.h"
#include "designer/database/RVSetDateTimeDefaultDlg.h"

#include "designer/experts/BrowseFieldValues.h"
#include "designer/experts/FieldBrowseLimits.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/values/PFDataValueTexts.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;

// The distinct values of the query's one column sqlite3 gives, in its order.
std::vector<std::u16string> nonBoolDefaultValuesFromSqlite(const char* query)
{
    // If the database cannot be opened or the query prepared, the list stays empty; the callers
    // check their sizes, so such a failure does not pass as a match.
    std::vector<std::u16string> values;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, query, -1, &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                // sqlite3 gives a null pointer for a NULL column, which becomes an empty text
                // here.
                values.emplace_back(CString::FromUtf8(text ? text : "").GetString());
            }
        }
        sqlite3_finalize(statement);
    }
    // sqlite3 can hand out a connection even when opening fails, so it is closed on both paths;
    // closing a null one does nothing.
    sqlite3_close(database);
    return values;
}

// Browsing reads every value, however many and however slow the reading,
// while it lives.
struct NonBoolDefaultUnlimitedBrowse {
    // Setting the limits returns the ones in force before, which the destructor sets again, so the
    // change ends with the scope even when an assertion leaves the test early.
    NonBoolDefaultUnlimitedBrowse() : previous(SetFieldBrowseLimits(FieldBrowseLimits::fromOptions(0, 0))) {}
    ~NonBoolDefaultUnlimitedBrowse() { SetFieldBrowseLimits(previous); }
    std::optional<FieldBrowseLimits> previous;
};

// The browse values the dialog showed when OK was pressed.
class NonBoolDefaultBrowsingDialog : public RVSetNumberAndStringDefaultDlg {
public:
    using RVSetNumberAndStringDefaultDlg::RVSetNumberAndStringDefaultDlg;
    void OnOK() override
    {
        // The texts are copied before the base class handles OK, while the dialog's controls still
        // hold them.
        for (const CString& text : browseTexts())
            shown.emplace_back(text.GetString());
        RVSetNumberAndStringDefaultDlg::OnOK();
    }
    std::vector<std::u16string> shown;
};

class NonBoolDefaultBrowseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The browser is process-wide. It is exchanged before the first assertion, so
        // m_previousBrowser is already valid when TearDown puts it back, which googletest runs
        // even after a failed SetUp.
        m_previousBrowser = SetFieldValueBrowser(BrowseFieldValues);
        // Values are written as the designer writes them, whichever test ran before.
        InstallFormattingDataValueTexts();
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-by-country.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
    }
    void TearDown() override { SetFieldValueBrowser(m_previousBrowser); }

    RVDefaultValueRequest request(int32_t mode, const CString& browseField,
        int32_t valueType = RDFieldDefinitionInterface::StringType)
    {
        RVDefaultValueRequest made;
        made.valueType = valueType;
        made.mode = mode;
        // The pick list has a value type of its own, which must agree with that of the request. An
        // empty browse field name means that no field is chosen yet.
        made.pickList.setValueType(static_cast<uint32_t>(valueType));
        made.definition = m_document.getReportDefinition();
        made.browseFieldName = browseField;
        return made;
    }
    static std::vector<std::u16string> texts(const CPickList& list)
    {
        // The values are read in list order, so a comparison with sqlite3's result checks the
        // order as well as the contents.
        std::vector<std::u16string> shown;
        for (int32_t i = 0; i < list.getCount(); ++i)
            shown.emplace_back(list.getAt(i)->getValueText().GetString());
        return shown;
    }

    FormatDialogResources m_resources;
    FieldValueBrowser m_previousBrowser = nullptr;
    TemporaryFolder m_folder;
    RDReportDocument m_document;
};

TEST_F(NonBoolDefaultBrowseTest, AChosenTableAndFieldListTheFieldsValues)
{
    const std::vector<std::u16string> countries
        = nonBoolDefaultValuesFromSqlite("SELECT DISTINCT country FROM customers ORDER BY country");
    // At least two countries are needed for the comparison to say anything about order; this also
    // catches an empty result from a failed query.
    ASSERT_GT(countries.size(), 1u);
    RVDefaultValueRequest created = request(RVSetDefaultValueModel::CreateMode, CString());
    NonBoolDefaultBrowsingDialog dialog(nullptr, created);
    // The table is picked before the field, because the second box lists the fields of the chosen
    // table. The last line clicks the OK button, whose id is 1.
    ASSERT_EQ(RunFormatDialog(dialog, "pick 17150 customers\npick 17148 country\nclick 1\n"), IDOK);
    EXPECT_EQ(dialog.shown, countries);
    // The dialog works on the caller's request, so the chosen field can be read from it after OK,
    // as table and field joined by a dot.
    EXPECT_EQ(created.browseFieldName, CString(u"customers.country"));
    EXPECT_EQ(created.pickList.getCount(), 0) << "browsing adds no default value";

    // The name the first dialog wrote is handed on unchanged, which shows that the form it writes
    // is one it can read.
    RVDefaultValueRequest edited = request(RVSetDefaultValueModel::EditMode, created.browseFieldName);
    NonBoolDefaultBrowsingDialog again(nullptr, edited);
    // No table or field is picked this time: the values must already be listed from the given name
    // for the add-all button to have something to add.
    ASSERT_EQ(RunFormatDialog(again, "click 17346\nclick 1\n"), IDOK);
    EXPECT_EQ(texts(edited.pickList), countries) << "the given field's values were listed and all added";
    // Values that were added leave the browse list, so nothing remains there at OK.
    EXPECT_TRUE(again.shown.empty());
    EXPECT_EQ(edited.browseFieldName, CString(u"customers.country"));
}

TEST_F(NonBoolDefaultBrowseTest, ADateFieldsValuesAreListedForADateParameterAndNotForAString)
{
    // This stays in force for the whole test, so that the direct browse and the dialog both read
    // every date and can be compared in full.
    const NonBoolDefaultUnlimitedBrowse everyDate;
    // Each of sqlite3's distinct dates, in date order, as the parameter
    // writes a date value (its text follows the process's date format).
    const std::vector<std::u16string> stored
        = nonBoolDefaultValuesFromSqlite("SELECT DISTINCT order_date FROM orders ORDER BY order_date");
    FieldValueBrowseRequest browsed;
    browsed.definition = m_document.getReportDefinition();
    auto* fields = dynamic_cast<RDFieldManager*>(browsed.definition->getFieldManager());
    ASSERT_EQ(fields->findFieldByFormulaName(u"orders.order_date", browsed.field), 0u);
    // The same browser is called directly here, to get the raw values that the dialog should show
    // as texts.
    browsed.valuesOnly = true;
    (void)BrowseFieldValuesFor(browsed);
    // Only the number is compared with sqlite3, because the texts it stores need not look like the
    // ones the parameter writes.
    ASSERT_EQ(browsed.values.size(), stored.size());
    for (const BrowsedFieldValue& value : browsed.values)
        ASSERT_EQ(value.valueType, RDFieldDefinitionInterface::DateType);
    // What the dialog showed, and the browsed dates written as the
    // parameter writes a date while the dialog runs (the texts follow the
    // process's date format).
    class DatesShown : public RVSetDateTimeDefaultDlg {
    public:
        // The browsed values are kept by reference, so they must outlive the dialog.
        DatesShown(const std::vector<BrowsedFieldValue>& browsed, RVDefaultValueRequest& request)
            : RVSetDateTimeDefaultDlg(nullptr, request), m_browsed(browsed)
        {
        }
        void OnOK() override
        {
            for (const CString& text : browseTexts())
                shown.emplace_back(text.GetString());
            for (const BrowsedFieldValue& value : m_browsed) {
                CPromptValueData written(value.bytes.data(), CString(), RDFieldDefinitionInterface::DateType);
                expected.emplace_back(written.getValueText().GetString());
            }
            RVSetDateTimeDefaultDlg::OnOK();
        }
        std::vector<std::u16string> shown;
        std::vector<std::u16string> expected;

    private:
        const std::vector<BrowsedFieldValue>& m_browsed;
    };
    RVDefaultValueRequest dated
        = request(RVSetDefaultValueModel::CreateMode, CString(), RDFieldDefinitionInterface::DateType);
    DatesShown dialog(browsed.values, dated);
    ASSERT_EQ(RunFormatDialog(dialog, "pick 17150 orders\npick 17148 order_date\nclick 1\n"), IDOK);
    ASSERT_GT(dialog.expected.size(), 1u);
    // If writing a date gave empty texts, both lists would still be equal, so the first one is
    // checked to have content.
    EXPECT_NE(dialog.expected.front(), u"");
    EXPECT_EQ(dialog.shown, dialog.expected);
    EXPECT_EQ(dated.browseFieldName, CString(u"orders.order_date"));

    // The same picks are repeated with a string request, so the value type is the only thing that
    // makes the difference.
    RVDefaultValueRequest text = request(RVSetDefaultValueModel::CreateMode, CString());
    NonBoolDefaultBrowsingDialog strings(nullptr, text);
    ASSERT_EQ(RunFormatDialog(strings, "pick 17150 orders\npick 17148 order_date\nclick 1\n"), IDOK);
    EXPECT_TRUE(strings.shown.empty()) << "a date field is not offered to a string parameter";
    // The pick of order_date found nothing to choose, so the request's field name is still empty
    // after OK.
    EXPECT_EQ(text.browseFieldName, CString());
}

TEST_F(NonBoolDefaultBrowseTest, AnotherTableWithoutAFieldEmptiesTheBrowseValues)
{
    RVDefaultValueRequest edited = request(RVSetDefaultValueModel::EditMode, CString(u"customers.country"));
    NonBoolDefaultBrowsingDialog dialog(nullptr, edited);
    // Only the table is changed. The field given at the start belongs to customers, so it cannot
    // stay chosen under orders, and its values must leave the list with it.
    ASSERT_EQ(RunFormatDialog(dialog, "pick 17150 orders\nclick 1\n"), IDOK);
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(edited.browseFieldName, CString()) << "no field is chosen any more";
}

} // namespace
