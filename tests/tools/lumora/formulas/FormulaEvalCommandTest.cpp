// `lumora formula eval`: a text compiled and run on its own, against a
// saved report's formulas (evaluated before the formulas that read them),
// or refused with its error, its span and the exit code that says why.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/objects/HighlightingItemList.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "objects/formats/shared/HighlightingConditions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts the built lumora program through the shell for each formula and compares its exit code
// and printed text, so that parsing the command line, compiling, evaluating and printing are
// tested together. The run helpers build the shell line; the stack test builds its own. Tests that
// need a report build it in memory and save it to the temporary folder before passing its path
// with --report. The highlighting tests first turn conditions or constants into formula text and
// then have the program evaluate that text.
class FormulaEvalCommandTest : public ::testing::Test {
protected:
    // The arguments go into the shell line unchanged, so each caller brings its own quoting. A
    // non-empty environment must end with a space, because the quoted program path follows it
    // directly. The result is the status of the run, which the tests compare with the exit codes
    // 0, 1 and 2.
    int run(const std::string& arguments, std::string& output, const std::string& environment = "") const
    {
        // Standard error is merged into standard output, so a refused formula's message can be
        // compared in the same string as a value.
        const std::string line = environment + "'" + (testpaths::programFolder() / "lumora").string()
            + "' formula eval " + arguments + " 2>&1";
        return RunForOutput(line, output);
    }
    // As a US English user, whose default formats the texts follow.
    int runInEnglish(const std::string& arguments, std::string& output) const
    {
        // LC_ALL outranks LANG and the other LC_ variables, so the locale of the machine that runs
        // the tests does not change the expected texts.
        return run(arguments, output, "LC_ALL=en_US.UTF-8 ");
    }

    // GoogleTest builds a new fixture object for each test, so the reports saved here are not
    // shared between tests.
    TemporaryFolder m_folder;
};

TEST_F(FormulaEvalCommandTest, EveryKindOfValueIsPrintedWithItsKind)
{
    // The outer quotes of each row are for the shell and are not part of the formula. A formula
    // with single quotes inside is wrapped in double quotes. The currency row needs single quotes:
    // inside double quotes the shell would replace $1 with its empty first parameter and leave .25
    // * 2.
    const struct {
        // Some rows pin an edge: [10, 20, 30][2] is 20 because arrays count from 1, January 31
        // plus a month stops at February 29 in the leap year 2004, and Round(1.005, 2) must give
        // 1.01 although the nearest double lies just below 1.005. --print-date fixes CurrentDate,
        // so that row does not depend on the day of the run.
        const char* arguments;
        // The kind, a colon, one space, the value and a line feed; the comparison covers the whole
        // output, so an extra warning would fail the row.
        const char* printed;
    } rows[] = {
        {"'1 + 2 * 3'", "number: 7\n"},
        {"'$1.25 * 2'", "currency: 2.5\n"},
        {"\"'a' & 'b'\"", "string: ab\n"},
        {"'true and not false'", "boolean: True\n"},
        {"'#2005-01-31# + 1'", "dateTime: 2005-02-01 00:00:00\n"},
        {"'[10, 20, 30][2]'", "number: 20\n"},
        {"'numbervar s := 0; numbervar i; for i := 1 to 10 do s := s + i; s'", "number: 55\n"},
        {"'Formula = 3 * 4' --basic", "number: 12\n"},
        {"'Round(1.005, 2)'", "number: 1.01\n"},
        {"'ToText(1234.5, 2)'", "string: 1,234.50\n"},
        {"\"DateAdd('m', 1, #2004-01-31#)\"", "dateTime: 2004-02-29 00:00:00\n"},
        {"'CurrentDate' --print-date 2005-03-01", "date: 2005-03-01\n"},
        {"'Pmt(0.1 / 12, 36, -10000)'", "number: 322.671871938376\n"},
        {"'global numbervar calls := calls + 1'", "number: 1\n"},
        {"'shared stringvar seen := \"x\"; seen & seen'", "string: xx\n"},
    };
    // Each row is a new process, so global and shared variables start afresh: calls + 1 prints 1
    // whatever ran before.
    for (const auto& row : rows) {
        std::string output;
        EXPECT_EQ(run(row.arguments, output), 0) << row.arguments << "\n" << output;
        EXPECT_EQ(output, row.printed) << row.arguments;
    }
}

TEST_F(FormulaEvalCommandTest, DatesAndTimesAsTextFollowTheDefaultFormats)
{
    // A US English user: the locale's short date (M/d/yyyy) and time picture
    // (no leading zero in the hour).
    const struct {
        const char* formula;
        // The first space after the colon belongs to the printout and a second one to the text
        // itself, as in the 1:05:09 PM row. A date literal without a time reads as midnight, hence
        // 12:00:00 AM, and joining a date with & gives the same text as ToText.
        const char* printed;
    } rows[] = {
        {"'ToText(Date(1999, 3, 1))'", "string: 3/1/1999\n"},
        {"'ToText(Time(13, 5, 9))'", "string:  1:05:09 PM\n"},
        {"'ToText(#1999-03-01#)'", "string: 3/1/1999  12:00:00 AM\n"},
        {"'CStr(DateTime(2005, 1, 31, 23, 0, 0))'", "string: 1/31/2005  11:00:00 PM\n"},
        {"\"'on ' & Date(1999, 3, 1)\"", "string: on 3/1/1999\n"},
    };
    for (const auto& row : rows) {
        std::string output;
        EXPECT_EQ(runInEnglish(row.formula, output), 0) << row.formula << "\n" << output;
        EXPECT_EQ(output, row.printed) << row.formula;
    }
}

TEST_F(FormulaEvalCommandTest, PicturesRoundToTheirDecimalsAndWriteOneSpaceBeforeTheDefaultMarker)
{
    // A half is rounded away from zero at the picture's last decimal: 1.2345 becomes 1.235, and
    // 1234.5 becomes 1235 and is then filled to six digits. The carry of 9.9995 needs one more
    // whole digit than the picture shows and must not be cut off, and the single comma of #,##0.00
    // groups all the thousands.
    const struct {
        const char* formula;
        // With markers of the caller's own, the picture's space and the marker's leading space
        // both stay, so " pm" gives two spaces where the default marker has one.
        const char* printed;
    } rows[] = {
        {"'ToText(1.2345, \"0.000\")'", "string: 1.235\n"},
        {"'ToText(1234.5, \"000000\")'", "string: 001235\n"},
        {"'ToText(9.9995, \"0.000\")'", "string: 10.000\n"},
        {"'ToText(-1234567.891, \"#,##0.00\")'", "string: -1,234,567.89\n"},
        {"'ToText(Time(14, 7, 9), \"h:mm tt\")'", "string: 2:07 PM\n"},
        {"'ToText(Time(14, 7, 9), \"h:mm tt\", \" am\", \" pm\")'", "string: 2:07  pm\n"},
    };
    for (const auto& row : rows) {
        std::string output;
        EXPECT_EQ(runInEnglish(row.formula, output), 0) << row.formula << "\n" << output;
        EXPECT_EQ(output, row.printed) << row.formula;
    }
}

TEST_F(FormulaEvalCommandTest, FailuresAreTheFormulasOrTheCommandLines)
{
    std::string output;
    // Exit code 1 means that the formula failed, in compiling or in running; 2 means that the
    // command line was wrong.
    EXPECT_EQ(run("'7 + 1/0'", output), 1);
    // The error number is followed by the start and end of the span, counted from 0 with the end
    // excluded: in "7 + 1/0" the characters 4 to 6 are 1/0, hence 4 7.
    EXPECT_EQ(output, "29314 4 7 Division by zero.\n");
    EXPECT_EQ(run("'1 +'", output), 1);
    // The missing operand is reported at the end of the three-character text, as the empty span 3
    // 3. Only the number and the span are compared, so the wording may change.
    EXPECT_EQ(output.substr(0, 10), "29133 3 3 ") << output;
    // The formula 1 is valid, so the refusal can only come from the option: the date has the right
    // shape, but February has no day 30.
    EXPECT_EQ(run("1 --print-date 2005-02-30", output), 2);
    EXPECT_NE(output.find("no date of the form YYYY-MM-DD"), std::string::npos) << output;
    // --report is the last argument here and has no path after it.
    EXPECT_EQ(run("1 --report", output), 2);
}

// A chain of 3.6 KB crashed the compiler on a stack of one megabyte; the
// main thread of the program has no more under "ulimit -s 1024".
TEST_F(FormulaEvalCommandTest, DeepFormulasAnswerOnAOneMegabyteStack)
{
    // A chain of n terms has 2n - 1 characters: 1800 terms make 3599, and 2001 make 4001, which is
    // why the refusal below is reported at 4001, the end of the text.
    const auto terms = [](int count) {
        std::string text = "1";
        for (int i = 1; i < count; ++i)
            text += "+1";
        return text;
    };
    // The digit stands at offset count, behind the opening parentheses. With 250 of them the
    // refused span 250 251 is the digit itself, while 249 still compile.
    const auto parentheses = [](int count) { return std::string(count, '(') + "1" + std::string(count, ')'); };
    const struct {
        std::string text;
        int exitCode;
        const char* printed;
    } rows[] = {
        {terms(1800), 0, "number: 1800\n"},
        {terms(1999), 0, "number: 1999\n"},
        {terms(2001), 1, "29322 4001 4001 The formula is too complex. Try simplifying it.\n"},
        {parentheses(249), 0, "number: 1\n"},
        {parentheses(250), 1, "29322 250 251 The formula is too complex. Try simplifying it.\n"},
    };
    for (const auto& row : rows) {
        // The trace gives the length of the text, which differs in each row, instead of thousands
        // of characters.
        SCOPED_TRACE(row.text.size());
        std::string output;
        // ulimit counts in kilobytes and changes the shell itself; exec then replaces that shell
        // with the program, which keeps the limit. If the limit cannot be set, && stops the line
        // there and the row fails instead of passing on a larger stack.
        const std::string line = "ulimit -s 1024 && exec '" + (testpaths::programFolder() / "lumora").string()
            + "' formula eval '" + row.text + "' 2>&1";
        EXPECT_EQ(RunForOutput(line, output), row.exitCode) << output;
        EXPECT_EQ(output, row.printed);
    }
}

TEST_F(FormulaEvalCommandTest, AReportsFieldsWithoutAValueReadAsNull)
{
    const fs::path path = m_folder.path() / "formulas.rpt";
    {
        // The document lives only in this block, so it is closed before the program opens the
        // saved file.
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        auto* fields = static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
        ASSERT_TRUE(fields->addField(new RDPromptingVarFieldDefinition(fields, u"Region", 1, RDFieldDefinition::StringType)));
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
    }
    std::string output;
    // A null result is a success: the exit code is 0 and the word null is printed without a kind.
    EXPECT_EQ(run("\"{?Region} & 'x'\" --report '" + path.string() + "'", output), 0) << output;
    EXPECT_EQ(output, "null\n") << "a null field stops the formula";
    // An unknown field, unlike one without a value, is an error of the formula. Only its number is
    // compared.
    EXPECT_EQ(run("'{?Missing} * 7' --report '" + path.string() + "'", output), 1);
    EXPECT_EQ(output.substr(0, 6), "29134 ") << output;
}


TEST_F(FormulaEvalCommandTest, AReportsFormulaFieldsAreEvaluatedBeforeTheFormulasThatReadThem)
{
    const fs::path path = m_folder.path() / "chain.rpt";
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        auto* fields = static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
        ASSERT_TRUE(fields->addField(new RDPromptingVarFieldDefinition(fields, u"Region", 1, RDFieldDefinition::StringType)));
        // Each formula reads only formulas listed above it. The values are Base 21, Doubled 42,
        // Label "n42" and Both 42 - 21 = 21.
        const struct {
            const char16_t* name;
            const char16_t* text;
        } formulas[] = {
            {u"Base", u"20 + 1"},
            {u"Doubled", u"{@Base} * 2"},
            {u"Label", u"'n' & ToText({@Doubled}, 0)"},
            {u"Both", u"{@Doubled} - {@Base}"},
            {u"RegionX", u"{?Region} & 'x'"},
            {u"Broken", u"{@Base} / 0"},
        };
        for (const auto& formula : formulas) {
            RDFormulaFieldDefinition* made = nullptr;
            // The assertion must come before made is used, since made stays null when no formula
            // is created.
            ASSERT_EQ(fields->createFormulaField(formula.name, made, 0), 0u);
            made->setFormulaText(formula.text, 0);
        }
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
    }
    const struct {
        // Each result needs the whole chain: {@Both} * {@Base} is (42 - 21) * 21 = 441. A null
        // formula field stops a formula that merely reads it, but IsNull can still test it and
        // gives True.
        const char* text;
        int exitCode;
        const char* printed;
    } rows[] = {
        {"'{@Doubled} + 1'", 0, "number: 43\n"},
        {"'{@Label}'", 0, "string: n42\n"},
        {"'{@Both} * {@Base}'", 0, "number: 441\n"},
        {"'{@RegionX}'", 0, "null\n"},
        {"'IsNull({@RegionX})'", 0, "boolean: True\n"},
    };
    for (const auto& row : rows) {
        std::string output;
        EXPECT_EQ(run(std::string(row.text) + " --report '" + path.string() + "'", output), row.exitCode)
            << row.text << "\n" << output;
        EXPECT_EQ(output, row.printed) << row.text;
    }
    std::string output;
    // Broken is saved like the others, and its division fails only when it is evaluated. The error
    // then reaches the formula that reads it, with the same number as a direct 1/0.
    EXPECT_EQ(run("'{@Broken} + 1' --report '" + path.string() + "'", output), 1) << output;
    EXPECT_EQ(output.substr(0, 6), "29314 ") << "the referenced formula's division by zero: " << output;
}

// The condition a highlighting item of another field writes: "is not
// between" holds for a value outside the range and never for a null one.
TEST_F(FormulaEvalCommandTest, AHighlightingConditionOnANullFieldDoesNotHold)
{
    const fs::path path = m_folder.path() / "highlighting.rpt";
    // Condition texts with their expected output. The texts are copied because the fields they are
    // made from go away with the document; the expected outputs are string literals and stay valid
    // after the table of rows is gone.
    std::vector<std::pair<std::string, const char*>> conditions;
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        auto* fields = static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
        // A parameter without a value is the null subject, and the formula Three is the one with a
        // value, so the same condition can be tried on both.
        auto* amount = new RDPromptingVarFieldDefinition(fields, u"Amount", 1, RDFieldDefinition::NumberType);
        ASSERT_TRUE(fields->addField(amount));
        RDFormulaFieldDefinition* three = nullptr;
        ASSERT_EQ(fields->createFormulaField(u"Three", three, 0), 0u);
        three->setFormulaText(u"3", 0);
        const struct {
            RDFieldDefinitionInterface* field;
            // With code 7 the value 3 fails against 1 to 5 and passes against 4 to 5, which shows
            // that the False of the null field comes from the null and not from the operator.
            int32_t operatorCode;
            double low;
            double high;
            const char* printed;
        } rows[] = {
            {amount, 7, 1, 5, "boolean: False\n"},
            {amount, 6, 1, 5, "boolean: False\n"},
            {amount, 1, 1, 5, "boolean: False\n"},
            {three, 7, 1, 5, "boolean: False\n"},
            {three, 7, 4, 5, "boolean: True\n"},
            {three, 6, 1, 5, "boolean: True\n"},
        };
        for (const auto& row : rows) {
            FieldHighlightingItem item(row.field);
            item.operatorCode = row.operatorCode;
            item.setFirstValue(MakeHighlightingNumber(row.low));
            item.setSecondValue(MakeHighlightingNumber(row.high));
            // The item already names its field, so no subject is passed.
            const CString condition = GetHighlightingConditionText(item, nullptr);
            conditions.emplace_back(condition.ToUtf8(), row.printed);
        }
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
    }
    for (const auto& [condition, printed] : conditions) {
        std::string output;
        // The condition is wrapped in single quotes for the shell, so it must not contain one
        // itself.
        EXPECT_EQ(run("'" + condition + "' --report '" + path.string() + "'", output), 0) << output;
        EXPECT_EQ(output, printed) << condition;
    }
}

// Conditions on dates, times and booleans compare values of the subject's
// own type: a date constant is a date literal, not its day number, so that
// the comparison compiles and holds where the dates agree.
TEST_F(FormulaEvalCommandTest, DateTimeAndBooleanConditionsCompareTheirOwnTypes)
{
    const fs::path path = m_folder.path() / "typed-highlighting.rpt";
    std::vector<std::pair<std::string, const char*>> conditions;
    {
        RDReportDocument document;
        ASSERT_TRUE(document.OnNewDocument());
        auto* fields = static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
        // A fatal assertion can only be used in a function that returns void, so the lambda
        // records a plain failure and returns the pointer, null or not. The assertion after the
        // four calls stops the test before a null field gets into the table.
        const auto formula = [fields](const char16_t* name, const char16_t* text) {
            RDFormulaFieldDefinition* made = nullptr;
            EXPECT_EQ(fields->createFormulaField(name, made, 0), 0u);
            if (made)
                made->setFormulaText(text, 0);
            return made;
        };
        RDFormulaFieldDefinition* shipped = formula(u"Shipped", u"Date (2005, 3, 1)");
        RDFormulaFieldDefinition* opened = formula(u"Opened", u"Time (9, 5, 7)");
        RDFormulaFieldDefinition* stamped = formula(u"Stamped", u"DateTime (2005, 3, 1, 9, 5, 7)");
        RDFormulaFieldDefinition* paid = formula(u"Paid", u"true");
        ASSERT_TRUE(shipped && opened && stamped && paid);
        // 2005-02-01, 2005-03-01, 2005-04-01 as day numbers.
        constexpr uint32_t February = 2453402;
        // One day number per day: February 2005 has 28 days, so March 1 is 2453402 + 28, and April
        // 1 is 31 more.
        constexpr uint32_t March = 2453430;
        constexpr uint32_t April = 2453461;
        // Seconds since midnight: 32400 + 300 + 7 = 32707, the same moment as the formulas Opened
        // and Stamped.
        constexpr uint32_t NineOFive = 9 * 3600 + 5 * 60 + 7;
        const struct {
            RDFieldDefinitionInterface* field;
            int32_t operatorCode;
            // Each row makes two separate objects even where both hold the same constant, so no
            // object is handed to two setters.
            HighlightingValue* first;
            HighlightingValue* second;
            // Some rows sit right at a limit: the Time field fails code 5 against a constant one
            // second later, and the DateTime field passes code 6 when it equals the upper end of
            // the range, so that end is included.
            const char* printed;
        } rows[] = {
            {shipped, 0, new HighlightingDateValue(March), new HighlightingDateValue(March), "boolean: True\n"},
            {shipped, 4, new HighlightingDateValue(February), new HighlightingDateValue(February), "boolean: True\n"},
            {shipped, 2, new HighlightingDateValue(February), new HighlightingDateValue(February), "boolean: False\n"},
            {shipped, 6, new HighlightingDateValue(February), new HighlightingDateValue(April), "boolean: True\n"},
            {shipped, 7, new HighlightingDateValue(February), new HighlightingDateValue(April), "boolean: False\n"},
            {opened, 0, new HighlightingTimeValue(NineOFive), new HighlightingTimeValue(0), "boolean: True\n"},
            {opened, 5, new HighlightingTimeValue(NineOFive + 1), new HighlightingTimeValue(0), "boolean: False\n"},
            {stamped, 0, new HighlightingDateTimeValue(March, NineOFive), new HighlightingDateTimeValue(March, 0),
                "boolean: True\n"},
            {stamped, 6, new HighlightingDateTimeValue(March, 0), new HighlightingDateTimeValue(March, NineOFive),
                "boolean: True\n"},
            {paid, 0, new HighlightingBooleanValue(1), new HighlightingBooleanValue(1), "boolean: True\n"},
            {paid, 1, new HighlightingBooleanValue(1), new HighlightingBooleanValue(1), "boolean: False\n"},
            {paid, 0, new HighlightingBooleanValue(0), new HighlightingBooleanValue(0), "boolean: False\n"},
        };
        for (const auto& row : rows) {
            FieldHighlightingItem item(row.field);
            item.operatorCode = row.operatorCode;
            item.setFirstValue(row.first);
            item.setSecondValue(row.second);
            conditions.emplace_back(GetHighlightingConditionText(item, nullptr).ToUtf8(), row.printed);
        }
        // The object's own value: a date object compares its field the same
        // way.
        CurrentFieldHighlightingItem own;
        // This item holds no field, so the subject is passed to GetHighlightingConditionText
        // instead. Code 3 must hold here for two equal dates.
        own.operatorCode = 3;
        own.setFirstValue(new HighlightingDateValue(March));
        own.setSecondValue(new HighlightingDateValue(March));
        conditions.emplace_back(GetHighlightingConditionText(own, shipped).ToUtf8(), "boolean: True\n");
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(path.string())));
    }
    for (const auto& [condition, printed] : conditions) {
        std::string output;
        EXPECT_EQ(run("'" + condition + "' --report '" + path.string() + "'", output),
            0) << condition << "\n" << output;
        EXPECT_EQ(output, printed) << condition;
    }
}

// The literals highlighting constants become evaluate to the constants:
// a text's quotes and line breaks survive, a whole number is truncated and
// an amount is a plain number.
TEST_F(FormulaEvalCommandTest, HighlightingConstantsEvaluateToThemselves)
{
    // The constant counts hundredths: 150 is 1.50, which the whole number cuts to 1 where rounding
    // would give 2. The amount 1250 likewise prints as 12.5.
    const HighlightingNumberValue whole(150, 1);
    const HighlightingCurrencyValue amount(1250);
    // 13 characters: 4 for say and its space, 4 for the quoted hi, 2 for the line break and 3 for
    // bye. The break starts at the ninth, so a lost quote or a merged break would change the
    // length or what Mid finds.
    const HighlightingStringValue quoted(u"say \"hi\"\r\nbye", 0);
    const HighlightingStringValue lineFeed(u"a\nb", 0);
    const HighlightingStringValue carriageReturn(u"a\rb", 0);
    // 2005-03-01, 09:05:07 and both; the day number through the formula
    // language's own date literal.
    const HighlightingDateValue date(2453430);
    const HighlightingTimeValue time(9 * 3600 + 5 * 60 + 7);
    const HighlightingDateTimeValue dateTime(2453430, 9 * 3600 + 5 * 60 + 7);
    const HighlightingBooleanValue yes(1);
    const HighlightingBooleanValue no(0);
    const struct {
        const HighlightingValue& value;
        // The percent sign marks where the constant's literal goes. Line breaks are tested inside
        // the formula, by Length, Mid and chr, so that no raw break has to be matched in the
        // output.
        const char* wrapper;
        const char* printed;
    } rows[] = {
        {quoted, "Length(%)", "number: 13\n"},
        {quoted, "Mid(%, 9, 2) = chr(13) + chr(10)", "boolean: True\n"},
        {lineFeed, "Mid(%, 2, 1) = chr(10)", "boolean: True\n"},
        {carriageReturn, "Length(%)", "number: 3\n"},
        {whole, "%", "number: 1\n"},
        {amount, "%", "number: 12.5\n"},
        {date, "%", "date: 2005-03-01\n"},
        {date, "% = #2005-03-01#", "boolean: True\n"},
        {time, "%", "time: 09:05:07\n"},
        {dateTime, "%", "dateTime: 2005-03-01 09:05:07\n"},
        {yes, "%", "boolean: True\n"},
        {no, "not %", "boolean: True\n"},
    };
    for (const auto& row : rows) {
        const std::string literal = row.value.getFormulaText().ToUtf8();
        std::string formula = row.wrapper;
        // Each wrapper has exactly one percent sign. Without one, find would give npos and replace
        // would throw.
        formula.replace(formula.find('%'), 1, literal);
        std::string output;
        EXPECT_EQ(run("'" + formula + "'", output), 0) << formula << "\n" << output;
        EXPECT_EQ(output, row.printed) << formula;
    }
}

} // namespace
