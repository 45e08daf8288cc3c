// `lumora fields --definitions`: the orders-by-country sample's field
// definitions of each kind as the built program lists them through the
// report's collections, and the same objects reached late-bound by member
// names through lumora automation.
#include "tests/tools/lumora/automation/SampleReportAutomation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the fields of one sample report in two ways: as a tab-separated listing printed for a
// kind, and as automation objects whose members are got and put by name. The definitions helper
// builds the command for the first way, and the last two tests use automation for the second. Both
// start from m_report, the sample named to the base class, so the results can be held against each
// other: the single formula of the listing is also the collection's only item, and the second
// group name listed is the one that answers with group number 2.
class FieldDefinitionsCommandTest : public SampleReportAutomationTest {
protected:
    FieldDefinitionsCommandTest() : SampleReportAutomationTest("orders-by-country.rpt") {}

    // The report path is quoted but the kind is not, so a caller passes a single word.
    ProgramRun definitions(const std::string& kind) const
    {
        return RunLumora("fields " + storagetest::Quoted(m_report) + " --definitions " + kind);
    }
};

TEST_F(FieldDefinitionsCommandTest, EachKindIsListedWithItsAutomationKindAndValueType)
{
    // Each row holds the formula form, the field kind and the value type. A kind the report has no
    // fields of prints nothing and still succeeds, as sql and running-total do. Summaries run from
    // the company group through the country group to the whole report, whose form names no group;
    // a sum of the currency formula stays currency, while a count is an integer.
    const struct {
        const char* kind;
        std::string expected;
    } cases[] = {
        {"formula", "{@Amount}\tlmFormulaField\tlmCurrencyField\n"},
        {"group-name",
            "GroupName ({customers.country})\tlmGroupNameField\tlmStringField\n"
            "GroupName ({customers.company})\tlmGroupNameField\tlmStringField\n"},
        {"sql", ""},
        {"summary",
            "Sum ({@Amount}, {customers.company})\tlmSummaryField\tlmCurrencyField\n"
            "Count ({order_lines.line_number}, {customers.company})\tlmSummaryField\tlmInt32sField\n"
            "Sum ({@Amount}, {customers.country})\tlmSummaryField\tlmCurrencyField\n"
            "Count ({order_lines.line_number}, {customers.country})\tlmSummaryField\tlmInt32sField\n"
            "Sum ({@Amount})\tlmSummaryField\tlmCurrencyField\n"
            "Count ({order_lines.line_number})\tlmSummaryField\tlmInt32sField\n"},
        {"running-total", ""},
        {"parameter", "{?Year}\tlmParameterField\tlmNumberField\n"},
    };
    // Plain expectations let the loop go on after a mismatch, with the kind naming the row that
    // failed.
    for (const auto& entry : cases) {
        const ProgramRun run = definitions(entry.kind);
        EXPECT_EQ(run.status, 0) << entry.kind << ": " << run.output;
        EXPECT_EQ(run.output, entry.expected) << entry.kind;
    }
    // Only chosen lines are looked for here, with their tabs and line end, so other columns in the
    // list do not matter.
    const ProgramRun columns = definitions("database");
    ASSERT_EQ(columns.status, 0) << columns.output;
    EXPECT_NE(columns.output.find("{customers.country}\tlmDatabaseField\tlmStringField\n"), std::string::npos)
        << columns.output;
    EXPECT_NE(columns.output.find("{order_lines.unit_price}\tlmDatabaseField\tlmCurrencyField\n"), std::string::npos)
        << columns.output;
    // A special field is listed by its bare name, without the braces that formulas, parameters and
    // database fields have.
    const ProgramRun specials = definitions("special");
    ASSERT_EQ(specials.status, 0) << specials.output;
    EXPECT_NE(specials.output.find("PageNumber\tlmSpecialVarField\tlmInt32uField\n"), std::string::npos)
        << specials.output;
}

TEST_F(FieldDefinitionsCommandTest, AnUnknownKindOrASwitchBesideItIsAUsageError)
{
    const ProgramRun unknown = definitions("chart");
    EXPECT_EQ(unknown.status, 2) << unknown.output;
    EXPECT_NE(unknown.output.find("--definitions takes formula, sql, special, group-name, database, summary, "
                                  "running-total or parameter, not chart"),
        std::string::npos)
        << unknown.output;
    // The switch comes before --definitions, so the command cannot accept it on sight: the clash
    // shows only once the whole line is read. Only the status is checked.
    const ProgramRun mixed
        = RunLumora("fields " + storagetest::Quoted(m_report) + " includeGroupNames --definitions formula");
    EXPECT_EQ(mixed.status, 2) << mixed.output;
}

TEST_F(FieldDefinitionsCommandTest, TheCollectionsAnswerLateBoundByMemberNames)
{
    // Items count from 1. The collection holds one formula, so Item(2) is just past its end and
    // answers DISP_E_BADINDEX; that one failure makes the exit status 1, although the earlier
    // members are still printed with result 0.
    const ProgramRun run = automation("--get FormulaFields.Count --get 'FormulaFields.Item(1).FormulaFieldName'"
                                      " --get 'FormulaFields.Item(1).Kind'"
                                      " --get 'GroupNameFields.Item(2).GroupNameFieldName'"
                                      " --get 'GroupNameFields.Item(2).GroupNumber'"
                                      " --get SQLExpressionFields.Count --get 'FormulaFields.Item(2)'");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output,
        "FormulaFields.Count\t0x00000000\t1\n"
        "FormulaFields.Item(1).FormulaFieldName\t0x00000000\tAmount\n"
        "FormulaFields.Item(1).Kind\t0x00000000\t2\n"
        "GroupNameFields.Item(2).GroupNameFieldName\t0x00000000\tGroup #2 Name\n"
        "GroupNameFields.Item(2).GroupNumber\t0x00000000\t2\n"
        "SQLExpressionFields.Count\t0x00000000\t0\n"
        "FormulaFields.Item(2)\t0x8002000B\tDISP_E_BADINDEX\n");
}

TEST_F(FieldDefinitionsCommandTest, AFieldFoundByItsFormulaFormAnswersItsKindsMembers)
{
    // Each --field chooses the object that the following gets and puts work on, until the next
    // one. Kind therefore answers 2 for the formula and later 1 for the database field. The put
    // prints a line of its own, which is why Text appears three times: the old formula, the value
    // put, and the value read back.
    const ProgramRun run = automation("--field '{@Amount}' --get Name --get FormulaFieldName --get Kind --get Text"
                                      " --put 'Text={order_lines.quantity} * 2' --get Text"
                                      " --field '{customers.country}' --get DatabaseFieldName --get TableAliasName"
                                      " --get Kind");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
        "Name\t0x00000000\t{@Amount}\n"
        "FormulaFieldName\t0x00000000\tAmount\n"
        "Kind\t0x00000000\t2\n"
        "Text\t0x00000000\t{order_lines.quantity} * {order_lines.unit_price} * (1 - {order_lines.discount})\n"
        "Text\t0x00000000\t{order_lines.quantity} * 2\n"
        "Text\t0x00000000\t{order_lines.quantity} * 2\n"
        "DatabaseFieldName\t0x00000000\tcountry\n"
        "TableAliasName\t0x00000000\tcustomers\n"
        "Kind\t0x00000000\t1\n");
}

} // namespace
