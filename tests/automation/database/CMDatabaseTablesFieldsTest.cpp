// The report's fields as tables come, go and take another alias through
// IDatabaseTables and IDatabaseTable, against the sample SQLite database:
// the field manager finds what the tables have, formulas compile against
// them, a table whose fields the report uses stays, and the report saves
// and reopens with what it names.
#include "automation/database/CMDatabaseTables.h"
#include "commands/parameters/RDAlertEditing.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "tests/automation/database/DatabaseAutomationFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <memory>

namespace {

// Drives a report document through the tables automation objects and checks its field manager
// after each change. The fixture installs formula services before the base class sets up, and its
// helpers compile formulas, set the record selection and read a saved copy into a second document.
// Putting a formula in use also holds the fields it reads, so the tests call addUse to make a
// field count as used and releaseUse when they are done. Several tests then look at the reopened
// copy, to see that the file agrees with what memory showed.
constexpr HRESULT tablesFieldsFailure(uint32_t code)
{
    // Puts the code, moved up by 0x200, in the low half of a failure HRESULT: 31817 is 0x7C49, the
    // sum is 0x7E49, and the result is 0x80047E49.
    return static_cast<HRESULT>(0x80040000u | (code + 0x200u));
}

class DatabaseTablesFieldsTest : public DatabaseAutomationTest {
protected:
    void SetUp() override
    {
        // Installed ahead of the base set-up, so whatever that does with formulas already finds
        // these services. The returned pointer is what TearDown puts back.
        m_previousServices = SetFormulaServices(&m_services);
        DatabaseAutomationTest::SetUp();
    }
    // Runs before the fixture's members are destroyed, so the installed pointer does not outlast
    // m_services.
    void TearDown() override { SetFormulaServices(m_previousServices); }

    static RDFieldManager* fieldsOf(const RDReportDocument& report)
    {
        // The report must have a definition here, so the tests assert that of a reopened report
        // before they ask for its fields.
        return dynamic_cast<RDFieldManager*>(report.getReportDefinition()->getFieldManager());
    }
    RDFieldManager* fields() const { return fieldsOf(*document); }
    // A report formula of `text`, compiled; none when it does not compile.
    RDFormulaFieldDefinition* compiledFormula(const char16_t* name, const char16_t* text)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(fields()->createFormulaField(name, formula, RDFormulaFieldDefinition::ReportFormula), 0u);
        if (!formula)
            return nullptr;
        formula->setFormulaText(text, 0);
        // A failed compile is an answer here and not a test failure, so the error it leaves is
        // cleared before a later step can find it. The formula field made above is not removed by
        // this helper.
        if (formula->compile() != 0) {
            ClearCurrentError();
            return nullptr;
        }
        return formula;
    }
    // The record selection of `text`.
    RDFieldDefinitionInterface* selection(const char16_t* text)
    {
        RDReportDefinition* definition = document->getReportDefinition();
        constexpr uint32_t useKind = RDFieldDefinitionInterface::RecordSelection;
        // A report may have no record selection yet. An empty one is made first and then fetched
        // again, so the text is set on the object the definition hands out. The text is not
        // compiled here.
        if (!definition->getSelectionFormula(useKind)) {
            EXPECT_EQ(definition->createEmptySelectionFormula(useKind), 0u);
        }
        RDFieldDefinitionInterface* formula = definition->getSelectionFormula(useKind);
        formula->setFormulaText(text, 0);
        return formula;
    }
    // The document saved and a copy of its file opened as a new one (the
    // saved file stays open with the document).
    std::unique_ptr<RDReportDocument> savedAndReopened()
    {
        const std::filesystem::path saved = m_folder.path() / "fields.rpt";
        const std::filesystem::path copy = m_folder.path() / "fields-copy.rpt";
        // EXPECT and not ASSERT, because ASSERT returns without a value and this helper must
        // return one. A failed open therefore still hands back a document, and the callers assert
        // on its report definition before going on.
        EXPECT_TRUE(document->OnSaveDocument(CString::FromUtf8(saved.string())));
        // Overwriting lets one test call this helper more than once.
        std::filesystem::copy_file(saved, copy, std::filesystem::copy_options::overwrite_existing);
        auto reopened = std::make_unique<RDReportDocument>();
        EXPECT_TRUE(reopened->OnOpenDocument(CString::FromUtf8(copy.string())));
        return reopened;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    TemporaryFolder m_folder;
};

TEST_F(DatabaseTablesFieldsTest, AnAddedTablesFieldsAreFoundAndCompileInAFormula)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    // The alias orders is unknown at this point, so the compile fails and the helper answers null.
    // The same reference compiles below once the table is there.
    EXPECT_EQ(compiledFormula(u"Early", u"{orders.freight} * 2"), nullptr) << "no orders table yet";
    // A field whose column's type moved since it was bound takes it again
    // when the tables change.
    RDFieldDefinition* limit = nullptr;
    ASSERT_EQ(fields()->findOrCreateDatabaseFieldByName(u"customers.credit_limit", limit), 0u);
    auto* bound = static_cast<RDDatabaseFieldDefinition*>(limit);
    // Keeps the alias and column name but gives a type the column does not have, so only a new
    // look at the column can bring the currency type back.
    bound->moveTo(u"customers", u"credit_limit", RDFieldDefinition::StringType);

    ASSERT_EQ(addSampleTable(u"orders"), S_OK);
    // Adding orders also refreshed a field of customers: the string type set above is gone.
    EXPECT_EQ(bound->getValueType(), RDFieldDefinition::CurrencyType);
    RDFieldDefinition* freight = nullptr;
    ASSERT_EQ(fields()->findOrCreateDatabaseFieldByName(u"orders.freight", freight), 0u);
    ASSERT_NE(freight, nullptr);
    EXPECT_EQ(freight->getValueType(), RDFieldDefinition::CurrencyType);
    RDFormulaFieldDefinition* doubled = compiledFormula(u"Doubled", u"{orders.freight} * 2");
    ASSERT_NE(doubled, nullptr);
    doubled->addUse();
    // The single use comes from the formula. Finding the field by name above did not count as one.
    EXPECT_EQ(freight->getUseCount(), 1);
    doubled->releaseUse();
}

TEST_F(DatabaseTablesFieldsTest, DeletingATableDropsItsUnusedFieldsAndTheReportReopens)
{
    ASSERT_EQ(addSampleTable(u"orders"), S_OK);
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    RDFormulaFieldDefinition* doubled = compiledFormula(u"Doubled", u"{orders.freight} * 2");
    ASSERT_NE(doubled, nullptr);
    // In use, the formula holds orders.freight, which does not stand in the way of deleting
    // customers. The city field below is created but gets no use.
    doubled->addUse();
    RDFieldDefinition* city = nullptr;
    ASSERT_EQ(fields()->findOrCreateDatabaseFieldByName(u"customers.city", city), 0u);
    // Clears the hints and the modified flag left by the set-up, so the checks below see only what
    // Delete did.
    forgetChanges();

    // Positions count from 1 in the order of adding: orders is 1 and customers is 2.
    ASSERT_EQ(tables->Delete(2), S_OK);
    EXPECT_EQ(aliases(), std::vector<std::u16string>{u"orders"});
    EXPECT_EQ(fields()->findDatabaseField(u"customers", u"city"), nullptr);
    EXPECT_NE(fields()->findDatabaseField(u"orders", u"freight"), nullptr);
    EXPECT_TRUE(document->IsModified());
    // The hosts hear of the field as it goes, then of the database.
    EXPECT_EQ(view.hints, (std::vector<int32_t>{1067, 1068, 1009}));

    std::unique_ptr<RDReportDocument> reopened = savedAndReopened();
    ASSERT_NE(reopened->getReportDefinition(), nullptr);
    RDFieldManager* kept = fieldsOf(*reopened);
    // The dropped field must be missing from the file as well, not only from memory.
    EXPECT_EQ(kept->findDatabaseField(u"customers", u"city"), nullptr);
    EXPECT_NE(kept->findDatabaseField(u"orders", u"freight"), nullptr);
    RDFormulaFieldDefinition* formula = kept->findFormulaFieldByName(u"Doubled");
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getFormulaText(), CString(u"{orders.freight} * 2"));
    // Released only now, so the formula was still in use while the report was saved.
    doubled->releaseUse();
}

TEST_F(DatabaseTablesFieldsTest, ATableWhoseFieldsTheReportUsesIsNotDeleted)
{
    ASSERT_EQ(addSampleTable(u"orders"), S_OK);
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    RDFormulaFieldDefinition* place = compiledFormula(u"Place", u"{customers.city} + \", \" + {customers.country}");
    ASSERT_NE(place, nullptr);
    // The report shows the formula, and so uses the fields it reads.
    place->addUse();
    forgetChanges();

    // The expected code works out to 0x80047E49. A refusal must leave nothing half done: both
    // aliases remain, the document is unmodified and the view gets no hint.
    EXPECT_EQ(tables->Delete(2), tablesFieldsFailure(31817));
    EXPECT_EQ(takeDbErrorDescription(), u"Unable to remove table 'customers'.\r\rThere are still fields in the report from this table.  "
                                        u"Please clear them before removing the table.");
    // The outer parentheses keep the comma of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ((aliases() == std::vector<std::u16string>{u"orders", u"customers"}), true);
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(view.hints.empty());

    std::unique_ptr<RDReportDocument> reopened = savedAndReopened();
    ASSERT_NE(reopened->getReportDefinition(), nullptr);
    EXPECT_NE(fieldsOf(*reopened)->findDatabaseField(u"customers", u"country"), nullptr);
    place->releaseUse();
}

TEST_F(DatabaseTablesFieldsTest, ARenamedTablesReferencesFollowItsAliasAndSurviveReopening)
{
    ASSERT_EQ(addSampleTable(u"orders"), S_OK);
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    // The alias stands here twice, once as a reference and once in a comment, to tell a rewrite of
    // references from a plain text replacement.
    RDFormulaFieldDefinition* doubled = compiledFormula(u"Doubled", u"{orders.freight} * 2 // {orders.freight}");
    ASSERT_NE(doubled, nullptr);
    // The same trial with a string literal, beside a reference to customers that must also stay as
    // it is.
    RDFieldDefinitionInterface* selected =
        selection(u"{orders.order_date} >= Date(2020, 1, 1) and {customers.country} <> \"{orders.x}\"");
    auto* browsing = new RDPromptingVarFieldDefinition(fields(), u"Shipped", 1, RDFieldDefinition::DateType);
    ASSERT_TRUE(fields()->addField(browsing));
    // A browse field is a bare name without braces, not formula text, and it has to follow the
    // alias too.
    browsing->setBrowseFieldName(u"orders.shipped_date");
    forgetChanges();

    ComPtr<IDatabaseTable> orders = item(1);
    DbHostString name(u"Sales");
    ASSERT_EQ(orders->put_Name(name.text), S_OK);
    EXPECT_EQ(view.hints, std::vector<int32_t>{1008});
    // Only references are rewritten: comments and string literals stay.
    EXPECT_EQ(doubled->getFormulaText(), CString(u"{Sales.freight} * 2 // {orders.freight}"));
    EXPECT_EQ(selected->getFormulaText(),
        CString(u"{Sales.order_date} >= Date(2020, 1, 1) and {customers.country} <> \"{orders.x}\""));
    EXPECT_EQ(browsing->getBrowseFieldName(), CString(u"Sales.shipped_date"));
    // The field answers to the new alias and, as checked below, no longer to the old one.
    RDDatabaseFieldDefinition* freight = fields()->findDatabaseField(u"Sales", u"freight");
    ASSERT_NE(freight, nullptr);
    EXPECT_EQ(freight->getFormulaName(), CString(u"Sales.freight"));
    EXPECT_EQ(fields()->findDatabaseField(u"orders", u"freight"), nullptr);
    // Compiling again shows that the rewritten text resolves under the new alias, and the use
    // count that follows shows that it reached the renamed field itself.
    ASSERT_EQ(doubled->compile(), 0u);
    doubled->addUse();
    EXPECT_EQ(freight->getUseCount(), 1);

    std::unique_ptr<RDReportDocument> reopened = savedAndReopened();
    ASSERT_NE(reopened->getReportDefinition(), nullptr);
    RDFieldManager* kept = fieldsOf(*reopened);
    EXPECT_NE(kept->findDatabaseField(u"Sales", u"freight"), nullptr);
    ASSERT_NE(kept->findFormulaFieldByName(u"Doubled"), nullptr);
    EXPECT_EQ(kept->findFormulaFieldByName(u"Doubled")->getFormulaText(),
        CString(u"{Sales.freight} * 2 // {orders.freight}"));
    RDFieldDefinitionInterface* keptSelection =
        reopened->getReportDefinition()->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(keptSelection, nullptr);
    // The text in memory was checked against the literal above, so it serves as the expected value
    // here.
    EXPECT_EQ(keptSelection->getFormulaText(), selected->getFormulaText());
    ASSERT_NE(kept->findPromptingVarFieldByName(u"Shipped"), nullptr);
    EXPECT_EQ(kept->findPromptingVarFieldByName(u"Shipped")->getBrowseFieldName(), CString(u"Sales.shipped_date"));
    doubled->releaseUse();
}

} // namespace

// A report read back from its file gives an alert's message formula its hold
// on the condition formula, as the alert commands do when they make them.
TEST_F(DatabaseTablesFieldsTest, AnAlertReadBackKeepsItsConditionFormulaInUseByItsMessage)
{
    ASSERT_EQ(addSampleTable(u"orders"), S_OK);
    RDAlertSettings late;
    late.name = u"Late";
    late.enabled = 1;
    late.conditionText = u"{orders.freight} > 100";
    // The message reads orders.freight and does not name the condition, so the second use counted
    // below cannot come from this text.
    late.messageText = u"\"freight \" + ToText({orders.freight}, 0)";
    ASSERT_EQ(AddReportAlert(*document->getReportDefinition(), late, nullptr), 0u);

    std::unique_ptr<RDReportDocument> reopened = savedAndReopened();
    ASSERT_NE(reopened->getReportDefinition(), nullptr);
    const RDReportAlert* alert = reopened->getReportDefinition()->findAlert(u"Late");
    ASSERT_NE(alert, nullptr);
    ASSERT_NE(alert->getMessageFormula(), nullptr);
    ASSERT_NE(alert->getConditionFormula(), nullptr);
    // A count of 1 would mean that one of the two holds was lost in reading the report back.
    EXPECT_EQ(alert->getConditionFormula()->getUseCount(), 2) << "the alert and its message";
}
