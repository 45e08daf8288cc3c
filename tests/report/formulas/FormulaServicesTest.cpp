/*
 * Checks the services that work on formula texts: compiling, finding the fields a text names,
 * renaming references and looking a field up by name. Most tests run them against one small report
 * that knows {Orders.Amount} and {@Total}, so {@Tax} serves as the unknown name.
 * GetFormulaServices() hands out the services in force, which a test double replaces for as long
 * as it lives. The last tests go through RDReportFormulaInterface and FLFieldNameFinder, which
 * build on these services.
 */
#include "report/formulas/FormulaServices.h"

#include "foundation/automation/VariantHelpers.h"
#include "platform/com/Variant.h"
#include "report/formulas/FLFieldNameFinder.h"
#include "report/formulas/RDReportFormulaInterface.h"

#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <vector>

using namespace reporttest;

namespace {

// Each test gets a fresh report with one database field and one formula. The pointers are borrowed
// from the report and are valid while m_report lives.
class FormulaServicesTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_total = m_report.addFormula(u"Total");
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_total = nullptr;
};

// Start and end bound the offending piece of text, with end one past its last character: in
// "{@Total} + {@Tax}" the unknown name starts at 11 and is six characters long, giving 11 and 17.
struct CompileCase {
    const char* what;
    // Decides what the apostrophe and the double slash mean. With 1, Basic, an apostrophe starts a
    // comment and // does not; with 0 an apostrophe opens a literal and // starts a comment.
    uint32_t syntax;
    const char16_t* text;
    uint32_t status;
    uint32_t start;
    uint32_t end;
};

TEST_F(FormulaServicesTest, TheBuiltInCompileChecksLiteralsBracesAndFieldNames)
{
    // What stands in a literal or a comment is not looked up, so {@Tax} passes there. An unclosed
    // brace or quote is reported from its opening character to the end of the text: in "x = 'abc"
    // that is 4 to 8. A comment ends with its line, so the field after "' note\n" is checked again
    // and found at 7.
    const CompileCase cases[] = {
        {"no fields", 0, u"1 + 2", 0, 0, 0},
        {"known fields, any case", 0, u"{orders.amount} * {@TOTAL}", 0, 0, 0},
        {"unknown field", 0, u"{@Total} + {@Tax}", FormulaStatus::UnknownFieldName, 11, 17},
        {"unclosed brace", 0, u"1 + {@Total", FormulaStatus::MissingBrace, 4, 11},
        {"unclosed double quote", 0, u"\"abc", FormulaStatus::MissingDoubleQuote, 0, 4},
        {"unclosed single quote", 0, u"x = 'abc", FormulaStatus::MissingSingleQuote, 4, 8},
        {"braces inside a string", 0, u"'{@Tax}' + {@Total}", 0, 0, 0},
        {"doubled quotes inside a string", 0, u"\"say \"\"{@Tax}\"\"\"", 0, 0, 0},
        {"braces inside a comment", 0, u"{@Total} // {@Tax\n+ 1", 0, 0, 0},
        {"Basic: apostrophe starts a comment", 1, u"{@Total} ' {@Tax", 0, 0, 0},
        {"Basic: unknown field after a comment line", 1, u"' note\n{@Tax}", FormulaStatus::UnknownFieldName, 7, 13},
        {"Basic: unclosed string", 1, u"x = \"{@Total}", FormulaStatus::MissingDoubleQuote, 4, 13},
        {"Basic: // is no comment", 1, u"1 // {@Tax}", FormulaStatus::UnknownFieldName, 5, 11},
        {"empty braces", 0, u"{}", FormulaStatus::UnknownFieldName, 0, 2},
    };
    for (const CompileCase& entry : cases) {
        SCOPED_TRACE(entry.what);
        FormulaCompileResult result = GetFormulaServices().compile(entry.text, entry.syntax, m_report.fields);
        EXPECT_EQ(result.status, entry.status);
        // Rows that compile carry zeros for the span merely to fill the fields; the span is
        // compared for failures alone.
        if (entry.status) {
            EXPECT_EQ(result.start, entry.start);
            EXPECT_EQ(result.end, entry.end);
        }
    }
    // Without a field manager even the name of an existing formula is unknown, and the call must
    // report that and not fail on the null pointer.
    EXPECT_EQ(GetFormulaServices().compile(u"{@Total}", 0, nullptr).status, FormulaStatus::UnknownFieldName);
}

TEST_F(FormulaServicesTest, TheFieldFinderGivesEachNamedFieldOnceInOrder)
{
    std::vector<FormulaFieldHold> fields;
    ASSERT_EQ(GetFormulaServices().findFields(nullptr, m_report.fields,
                  u"{@Total} + {Orders.Amount} + {@total} + {@Tax}", 0, fields),
        Status::Ok);
    // Four references leave two fields: {@total} repeats the first in another case, and {@Tax} is
    // skipped without an error, although compile() refuses it.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].get(), m_total);
    EXPECT_EQ(fields[1].get(), m_amount);
    // Makes sure that the list holds entries when the next call fails, so that the check for an
    // empty list shows that a failure clears it.
    fields.emplace_back(m_total);
    EXPECT_EQ(GetFormulaServices().findFields(nullptr, m_report.fields, u"'{@Total", 0, fields),
        FormulaStatus::MissingSingleQuote);
    EXPECT_TRUE(fields.empty());
}

// Constructing a double puts it in force and destroying it brings back whatever was in force
// before. Doubles nest, so they must go in the reverse order of their coming, which block scope
// guarantees here.
TEST_F(FormulaServicesTest, InstalledServicesReplaceTheBuiltInOnesUntilTheyGo)
{
    FormulaServices* builtIn = &GetFormulaServices();
    EXPECT_EQ(builtIn, &GetBuiltInFormulaServices());
    {
        FormulaServicesDouble double_;
        EXPECT_EQ(&GetFormulaServices(), &double_);
        // The prepared failure belongs to this one text. Another text still gets the ordinary
        // check, as {@Tax} shows with its unknown field name.
        double_.failsToCompile(u"{@Total}", 29185);
        EXPECT_EQ(GetFormulaServices().compile(u"{@Total}", 0, m_report.fields).status, 29185u);
        EXPECT_EQ(GetFormulaServices().compile(u"{@Tax}", 0, m_report.fields).status, FormulaStatus::UnknownFieldName);
        {
            FormulaServicesDouble inner;
            EXPECT_EQ(&GetFormulaServices(), &inner);
        }
        // The end of the inner double must uncover the outer one, not the built-in services.
        EXPECT_EQ(&GetFormulaServices(), &double_);
    }
    EXPECT_EQ(&GetFormulaServices(), builtIn);
}

// The name is the text between the braces, compared without regard to case. A formula needs its @,
// so plain "Total" finds nothing.
TEST_F(FormulaServicesTest, FieldsAreFoundByTheirFormulaNames)
{
    EXPECT_EQ(FindFieldByFormulaName(m_report.fields, u"@TOTAL"), m_total);
    EXPECT_EQ(FindFieldByFormulaName(m_report.fields, u"orders.AMOUNT"), m_amount);
    EXPECT_EQ(FindFieldByFormulaName(m_report.fields, u"Total"), nullptr);
    EXPECT_EQ(FindFieldByFormulaName(m_report.fields, u""), nullptr);
    EXPECT_EQ(FindFieldByFormulaName(nullptr, u"@Total"), nullptr);
}

// The names are fixed, Old to New; a row varies the kind of reference and the text. The kind
// decides which braced form is looked for.
struct TextualRenameCase {
    const char* what;
    int32_t kind;
    const char16_t* text;
    // None when nothing changes.
    const char16_t* expected;
};

TEST_F(FormulaServicesTest, TheBuiltInRenameOfReferencesReplacesEveryBracedFormAndSaysWhetherTheTextChanged)
{
    // A name must match whole, so {@Older} stays. For a table the part before the dot is compared:
    // {Old.Amount} becomes {New.Amount} and {Older.Amount} stays. Literals are not spared, unlike
    // in compile(), which skips what they hold.
    const TextualRenameCase cases[] = {
        {"formula, in any case and inside a literal", RDFieldDefinitionInterface::FormulaKind,
            u"{@old} + \"{@Old}\" + {@Older}", u"{@New} + \"{@New}\" + {@Older}"},
        {"parameter", RDFieldDefinitionInterface::ParameterKind, u"{?Old} + {@Old}", u"{?New} + {@Old}"},
        {"running total", RDFieldDefinitionInterface::RunningTotalKind, u"{#Old}", u"{#New}"},
        {"SQL expression", RDFieldDefinitionInterface::SQLExpressionKind, u"{%Old}", u"{%New}"},
        {"table alias", RDFieldDefinitionInterface::DatabaseKind, u"{Old.Amount} + {Older.Amount}",
            u"{New.Amount} + {Older.Amount}"},
        {"no reference", RDFieldDefinitionInterface::FormulaKind, u"{?Old} + 1", nullptr},
        {"a kind without a braced form", RDFieldDefinitionInterface::CustomFunctionKind, u"Old(1)", nullptr},
    };
    for (const TextualRenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_total->setFormulaText(c.text, 0);
        // Preset so that a rename without effect can be seen to leave the output alone: those rows
        // expect this very text back.
        CString rewritten(u"untouched");
        const bool changed =
            GetBuiltInFormulaServices().renameFieldReferences(*m_total, u"Old", u"New", c.kind, rewritten);
        EXPECT_EQ(changed, c.expected != nullptr);
        EXPECT_EQ(rewritten.ToUtf8(), CString(c.expected ? c.expected : u"untouched").ToUtf8());
    }
    m_total->setFormulaText(u"{@Old}", 0);
    CString rewritten;
    // The text does hold {@Old}, but with equal names the result would be the same text, and that
    // must be answered as no change.
    EXPECT_FALSE(GetBuiltInFormulaServices().renameFieldReferences(*m_total, u"Old", u"Old", 1, rewritten));
}

TEST_F(FormulaServicesTest, TheBuiltInEnginesKeepNoVariables)
{
    RDReportFormulaInterface formulaInterface(m_report.definition);
    ASSERT_EQ(formulaInterface.init(0), Status::Ok);
    // The engines exist after init(), yet both managers are null. Code that asks for them must be
    // ready for that.
    ASSERT_NE(formulaInterface.getEngines(), nullptr);
    EXPECT_EQ(formulaInterface.getVariableManager(), nullptr);
    EXPECT_EQ(formulaInterface.getUserFunctionManager(), nullptr);
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        return formulaInterface.store(archive);
    });
    // The two bare records, nothing in between.
    Bytes bare = writeRecords(ArchiveKind::plain, &m_report, [](CSRecordArchive& archive) {
        // Builds the expected bytes by hand: each record is begun and ended at once. A status
        // other than zero ends the writing and is passed on.
        for (uint16_t tag : {RDReportFormulaInterface::BeginTag, RDReportFormulaInterface::EndTag}) {
            if (uint32_t status = archive.beginRecord(tag, 0x700, 0))
                return status;
            if (uint32_t status = archive.endRecord())
                return status;
        }
        return Status::Ok;
    });
    EXPECT_EQ(bytes, bare);
    // An older file's variables cannot be read without the formula language.
    LegacyBytes legacy([](CSArchive& archive) { return archive.writeWordSafe(static_cast<uint16_t>(0x500)); });
    RDReportFormulaInterface read;
    // The qualified name calls the base class's serialize() directly, without virtual dispatch, so
    // an override in RDReportFormulaInterface would not be used.
    EXPECT_EQ(legacy.read([&](CSArchive& archive) { return read.FLFormulaInterface::serialize(archive); }),
        Status::NotImplemented);
}

TEST_F(FormulaServicesTest, TheFieldNameFinderGivesTheFirstFieldATextNames)
{
    RDReportFormulaInterface formulaInterface(m_report.definition);
    struct Case {
        const char* what;
        uint32_t syntax;
        const char16_t* text;
        RDFieldDefinition* field;
        uint32_t status;
    };
    // An unknown name is passed over, so "{@Tax} + {@Total}" gives m_total. A text without fields
    // is no error and gives null; an unclosed quote gives the status and null.
    const Case cases[] = {
        {"two fields", 0, u"{Orders.Amount} * {@Total}", m_amount, 0},
        {"an unknown one first", 0, u"{@Tax} + {@Total}", m_total, 0},
        {"no field", 0, u"1 + 2", nullptr, 0},
        {"a field only in a Basic comment", 1, u"' {@Total}", nullptr, 0},
        {"unreadable", 0, u"\"{@Total}", nullptr, FormulaStatus::MissingDoubleQuote},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The syntax is set when the finder is made, so each row needs a finder of its own.
        FLFieldNameFinder finder(formulaInterface, entry.syntax);
        // Starts as a real field, so that the rows expecting null prove that the finder clears its
        // output, even when it fails.
        RDFieldDefinition* field = m_amount;
        EXPECT_EQ(finder.findFields(entry.text, field), entry.status);
        EXPECT_EQ(field, entry.field);
    }
}

TEST_F(FormulaServicesTest, AFormulaTextStandsForTheFieldItNames)
{
    RDReportFormulaInterface formulaInterface(m_report.definition);
    FLFieldNameFinder finder(formulaInterface);
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    // The variant owns this string from here on, and VariantClear at the end frees it.
    argument.bstrVal = SysAllocString(u"{@Total} + 1");
    CSObjectWithProxy* field = nullptr;
    int16_t foundByName = 0;
    // The text names no field by itself, being a whole expression; the argument is resolved
    // through the finder to the first field in it, and foundByName turns from 0 to 1.
    EXPECT_TRUE(ResolveFieldDefinitionArgument(finder, argument, field, foundByName));
    EXPECT_EQ(field, m_total);
    EXPECT_EQ(foundByName, 1);
    VariantClear(&argument);
}

} // namespace
