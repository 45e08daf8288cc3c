// IReport::AutoSetUnboundFieldSource over a table whose field names hold
// spaces: each unbound field object named as a database field's letters
// and digits takes that field as its formula, by name alone or only where
// the value types fit; subreports only when asked, with a boolean.
#include "automation/shared/UnboundFieldSource.h"
#include "automation/sections/SectionsAutomation.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/automation/database/DatabaseAutomationFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISections.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

// The formula language from before the report is made.
class UnboundFormulaLanguage {
protected:
    // SetFormulaServices hands back the services that were set before. They are kept here, so the
    // destructor can put them back and no pointer to m_services outlives this object.
    UnboundFormulaLanguage() { m_previous = SetFormulaServices(&m_services); }
    ~UnboundFormulaLanguage() { SetFormulaServices(m_previous); }

private:
    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
};

// The order of the bases matters. C++ constructs them left to right and destroys them in reverse,
// so the formula services are in place before the DatabaseAutomationTest part is built and stay
// until it is gone. Swapping the two would build the fixture without them.
class ReportUnboundBindingTest : private UnboundFormulaLanguage, public DatabaseAutomationTest {
protected:
    // A report on the table Customer ("Customer Name" text, "Credit Limit"
    // a 16-bit integer) of a database of its own.
    void SetUp() override
    {
        DatabaseAutomationTest::SetUp();
        InstallSectionAutomation();
        const std::filesystem::path path = m_folder.path() / "customers.sqlite";
        sqlite3* made = nullptr;
        ASSERT_EQ(sqlite3_open(path.string().c_str(), &made), SQLITE_OK);
        // Both column names hold a space, so SQL needs them in double quotes. The space is what
        // the tests rely on: an object name has to match with it left out.
        const char* sql = "CREATE TABLE Customer (\"Customer Name\" VARCHAR(40), \"Credit Limit\" SMALLINT);"
                          "INSERT INTO Customer VALUES ('Alfa', 5);";
        EXPECT_EQ(sqlite3_exec(made, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        // The connection is closed before the table is added below, so the report's driver opens a
        // finished file that no other handle of the test holds.
        sqlite3_close(made);
        DbHostString location(FromUtf8(path.string()).c_str());
        VARIANT table = dbArgText(u"Customer");
        VARIANT driver = dbArgText(u"lmdb_sqlite");
        ASSERT_EQ(tables->Add(location.text, table, dbArgMissing(), dbArgMissing(), driver, dbArgMissing(),
                      dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing()),
            S_OK);
        // The text arguments stay the caller's after Add, so their strings are freed here.
        VariantClear(&table);
        VariantClear(&driver);
    }

    // A new unbound field object of `type` in the details, named `name`;
    // its formula.
    RDFormulaFieldDefinition* unbound(LMFieldValueType type, const char16_t* name)
    {
        RDReportDefinition* definition = document->getReportDefinition();
        // The sections of the details are reached through the header area of the details pair;
        // section 0 is the first of them.
        RDSection* details = definition->getDetailArea()->getHeaderArea()->getSection(0);
        ComPtr<ISections> sections;
        EXPECT_EQ(report->get_Sections(sections.out()), S_OK);
        // The model counts sections from 0 and the automation collection from 1: a details section
        // at index 2 is asked for as item 3.
        VARIANT position = dbArgLong(definition->getSectionIndex(details) + 1);
        ComPtr<ISection> section;
        EXPECT_EQ(sections->get_Item(position, section.out()), S_OK);
        IDispatch* made = nullptr;
        EXPECT_EQ(section->AddUnboundFieldObject(type, 0, 0, &made), S_OK);
        // The model object is fetched while the automation object is still held. The reference to
        // the latter is dropped right after, so from here on the code relies on the report to keep
        // the model object alive.
        auto* object = made ? dynamic_cast<RDReportObject*>(GetModelObject(made)) : nullptr;
        if (made)
            made->Release();
        EXPECT_NE(object, nullptr);
        if (!object)
            return nullptr;
        // A rename answers 0 when it succeeds.
        EXPECT_EQ(definition->renameObject(object, CString(name)), 0u);
        return dynamic_cast<RDFormulaFieldDefinition*>(object->getFieldDefinition());
    }
    static std::string textOf(const RDFormulaFieldDefinition* formula)
    {
        // A null formula gives "(none)", which equals no expected text, so a failed unbound()
        // shows up as a readable mismatch instead of a crash.
        return formula ? formula->getFormulaText().ToUtf8() : std::string("(none)");
    }
    // The formula text a new unbound field starts with. Comparing with it proves that a field was
    // left alone. A number starts as 0.0, and the other type used here, the string, as ten spaces.
    static const char* placeholderOf(LMFieldValueType type)
    {
        return type == lmNumberField ? "WhileReadingRecords; \n0.0" : "WhileReadingRecords; \nSpace(10)";
    }

    TemporaryFolder m_folder;
};

TEST_F(ReportUnboundBindingTest, AnObjectNamedAsAFieldsLettersAndDigitsIsBoundToIt)
{
    // "customername" is "Customer Name" without its space and capitals, and "CREDITLIMIT" is
    // "Credit Limit" in the same way. The bound formula still spells the field as the database
    // does.
    RDFormulaFieldDefinition* name = unbound(lmStringField, u"customername");
    RDFormulaFieldDefinition* credit = unbound(lmNumberField, u"CREDITLIMIT");
    // This equals the table's name and the first word of a field, but neither counts: the whole
    // field name has to match.
    RDFormulaFieldDefinition* other = unbound(lmStringField, u"customer");
    ASSERT_EQ(report->AutoSetUnboundFieldSource(lmBMTName, dbArgMissing()), S_OK);
    EXPECT_EQ(textOf(name), "{Customer.Customer Name}");
    EXPECT_EQ(textOf(credit), "{Customer.Credit Limit}") << "letter case does not count";
    EXPECT_EQ(textOf(other), placeholderOf(lmStringField)) << "no field of that name";
}

// By name and value: a number takes the 16-bit integer, a string refuses it.
TEST_F(ReportUnboundBindingTest, MatchingByValueTooBindsOnlyFittingTypes)
{
    struct Case {
        const char* name;
        LMFieldValueType type;
        const char16_t* objectName;
        // Null means that the field must keep its placeholder.
        const char* bound;
    };
    const Case cases[] = {
        {"number on the integer", lmNumberField, u"creditlimit", "{Customer.Credit Limit}"},
        {"string on the integer", lmStringField, u"creditlimit", nullptr},
        {"string on the text", lmStringField, u"customername", "{Customer.Customer Name}"},
        {"number on the text", lmNumberField, u"customername", nullptr},
    };
    int32_t done = 0;
    // Objects of earlier passes stay in the report, so each later call goes over them as well.
    // Their new names match no field.
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        RDFormulaFieldDefinition* formula = unbound(entry.type, entry.objectName);
        ASSERT_EQ(report->AutoSetUnboundFieldSource(lmBMTNameAndValue, dbArgMissing()), S_OK);
        EXPECT_EQ(textOf(formula), entry.bound ? entry.bound : placeholderOf(entry.type));
        // The next case's object takes the name.
        RDReportDefinition* definition = document->getReportDefinition();
        RDSection* details = definition->getDetailArea()->getHeaderArea()->getSection(0);
        // unbound() returns the formula, while a rename needs the object that shows it, so the
        // object is looked up again.
        RDReportObject* object = details->findFieldObject(formula);
        ASSERT_NE(object, nullptr);
        // Gives Done1 to Done4 in turn. Cases one and two both use "creditlimit", as three and
        // four share "customername", so without this step the second of each pair would ask for a
        // name still in use.
        EXPECT_EQ(definition->renameObject(object, CString::FromUtf8("Done" + std::to_string(++done))), 0u);
    }
}

TEST_F(ReportUnboundBindingTest, SubreportsAreAskedForOnlyWithABoolean)
{
    RDFormulaFieldDefinition* name = unbound(lmStringField, u"customername");
    VARIANT text = dbArgText(u"yes");
    // A text is refused even though it reads like a yes. The refusal comes after the main report
    // was handled, so E_INVALIDARG does not mean that nothing changed.
    EXPECT_EQ(report->AutoSetUnboundFieldSource(lmBMTName, text), E_INVALIDARG);
    VariantClear(&text);
    EXPECT_EQ(textOf(name), "{Customer.Customer Name}") << "the main report's fields are bound first";
    VARIANT no;
    VariantInit(&no);
    no.vt = VT_BOOL;
    no.boolVal = VARIANT_FALSE;
    EXPECT_EQ(report->AutoSetUnboundFieldSource(lmBMTName, no), S_OK);
    // A plain copy is enough because a boolean VARIANT owns no memory. A VARIANT holding text
    // would share its string with the copy.
    VARIANT yes = no;
    yes.boolVal = VARIANT_TRUE;
    EXPECT_EQ(report->AutoSetUnboundFieldSource(lmBMTName, yes), S_OK) << "a report without subreports";
}

TEST_F(ReportUnboundBindingTest, OnlyABlankFieldTakesASourceAndOneThatDoesNotCompileStaysWithItsFailure)
{
    // The name matches no field on purpose; this test sets the source directly and does not go
    // through matching by name.
    RDFormulaFieldDefinition* blank = unbound(lmStringField, u"blank");
    ASSERT_NE(blank, nullptr);
    RDReportDefinition* definition = document->getReportDefinition();
    RDSection* details = definition->getDetailArea()->getHeaderArea()->getSection(0);
    // SetUnboundFieldSource takes the report object, not its formula.
    RDReportObject* blankObject = details->findFieldObject(blank);
    ASSERT_NE(blankObject, nullptr);
    ComPtr<ISections> sections;
    ASSERT_EQ(report->get_Sections(sections.out()), S_OK);
    VARIANT position = dbArgLong(definition->getSectionIndex(details) + 1);
    ComPtr<ISection> section;
    ASSERT_EQ(sections->get_Item(position, section.out()), S_OK);
    VARIANT field = dbArgText(u"{Customer.Customer Name}");
    IDispatch* made = nullptr;
    // A field object bound to the database from the start serves as the one that is not blank.
    ASSERT_EQ(section->AddFieldObject(field, 0, 0, &made), S_OK);
    VariantClear(&field);
    auto* databaseObject = dynamic_cast<RDReportObject*>(GetModelObject(made));
    made->Release();
    ASSERT_NE(databaseObject, nullptr);

    // 31427 + 0x200 is 31939, or 0x7CC3, so the expected status is 0x80047CC3.
    const HRESULT notBlank = static_cast<HRESULT>(0x80040000u | (31427 + 0x200));
    EXPECT_EQ(SetUnboundFieldSource(*databaseObject, CString(u"{Customer.Credit Limit}"), IID_IReport), notBlank);
    EXPECT_EQ(takeDbErrorDescription(), u"The field object is not a blank field.");

    const HRESULT refused = SetUnboundFieldSource(*blankObject, CString(u"{Customer.Nowhere}"), IID_IReport);
    EXPECT_TRUE(FAILED(refused));
    // Masking off the low 16 bits checks the failure bit and the facility but leaves the
    // compiler's own error number open.
    EXPECT_EQ((static_cast<uint32_t>(refused) & 0xFFFF0000u), 0x80040000u) << "the compiler's status";
    EXPECT_EQ(textOf(blank), "{Customer.Nowhere}") << "the text stays set";
    // A text that failed to compile does not use the field up: the same object takes a second
    // source, which replaces the first.
    EXPECT_EQ(SetUnboundFieldSource(*blankObject, CString(u"{Customer.Customer Name}"), IID_IReport), S_OK);
    EXPECT_EQ(textOf(blank), "{Customer.Customer Name}");
    EXPECT_TRUE(document->IsModified());
}

} // namespace
