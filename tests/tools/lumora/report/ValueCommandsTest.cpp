// `lumora value format` and `lumora value parse`: values as a field shows
// them with options by name, texts read back, and the arguments refused
// with exit code 2.
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ValueCommandsTest : public ::testing::Test {
protected:
    // As a US English user, whose default formats the texts follow.
    int run(const std::string& arguments, std::string& output) const
    {
        const std::string line = "LC_ALL=en_US.UTF-8 '" + (testpaths::programFolder() / "lumora").string() +
                                 "' value " + arguments + " 2>&1";
        return RunForOutput(line, output);
    }
};

TEST_F(ValueCommandsTest, FormatShowsAValueByItsOptions)
{
    const struct {
        const char* arguments;
        const char* printed;
    } rows[] = {
        {"format number 1234567.891", "1,234,567.89\n"},
        {"format number 1234567.891 RoundingType=11", "1,234,568.00\n"},
        {"format number 2.5 DecimalPlaces=0 RoundingType=11", "3\n"},
        {"format number -- -2.5 DecimalPlaces=0 RoundingType=11", "-3\n"},
        // A US English amount's minus stands before the dollar sign.
        {"format currency -- -5 DecimalPlaces=0 CurrencySymbolType=2", "-$5\n"},
        {"format currency -- -5 DecimalPlaces=0 CurrencySymbolType=2 "
         "CurrencyPositionType=LeadingCurrencyOutsideNegative",
         "$-5\n"},
        {"format currency -- -5 DecimalPlaces=0 CurrencySymbolType=2 CurrencyPositionType=1 NegativeType=3",
         "($5)\n"},
        {"format number 0.5 UseLeadingZero=0", ".50\n"},
        {"format number 1e17", "1.00e+017\n"},
        {"format uint16 1234 DecimalPlaces=0 RoundingType=12", "1,234\n"},
        {"format int16 1234 DecimalPlaces=0 RoundingType=12", "1,230\n"},
        {"format boolean true BooleanOutputType=2", "Yes\n"},
        {"format date 1999-03-01", "3/1/1999\n"},
        {"format date 1999-03-01 DateOrder=1 YearType=1 DayType=1 MonthType=1 DateFirstSeparator=/ "
         "DateSecondSeparator=/ LeadingDayType=1 DayOfWeekEnclosure=1 'LeadingDaySeparator= '",
         "(Monday) 01/03/1999\n"},
        {"format time 00:00:00 TimeBase=0 HourType=0", "12:00:00 AM\n"},
        {"format time 13:05:09 HourType=0", "01:05:09 PM\n"},
        {"format datetime 'null 13:05:09' HourType=0", "01:05:09 PM\n"},
        {"format string 'as it is'", "as it is\n"},
    };
    for (const auto& row : rows) {
        std::string output;
        EXPECT_EQ(run(row.arguments, output), 0) << row.arguments << "\n" << output;
        EXPECT_EQ(output, row.printed) << row.arguments;
    }
}

TEST_F(ValueCommandsTest, ParseReadsTextsAsValues)
{
    const struct {
        const char* arguments;
        const char* printed;
    } rows[] = {
        {"parse number 1,234.50", "number: 1,234.50\n"},
        {"parse number 1.2345", "number: 1.2345\n"},
        {"parse int32 '(12)'", "int32: -12\n"},
        {"parse date 3/15/2001", "date: 3/15/2001\n"},
        {"parse time '10:20 PM'", "time: 10:20:00 PM\n"},
        {"parse date 'Date (2001, 3, 15)' --formula 0", "date: Date (2001, 03, 15)\n"},
        {"parse currency --formula 2 -- -5", "currency: CCur (-5.00)\n"},
        {"parse string 'say \"hi\"' --formula 0", "string: \"say \"\"hi\"\"\"\n"},
        {"parse date 'Date (0, 0, 0)'", "date: 0/0/0\n"},
    };
    for (const auto& row : rows) {
        std::string output;
        EXPECT_EQ(run(row.arguments, output), 0) << row.arguments << "\n" << output;
        EXPECT_EQ(output, row.printed) << row.arguments;
    }
}

TEST_F(ValueCommandsTest, WrongTextsAndArgumentsAreRefused)
{
    const struct {
        const char* arguments;
        int exitCode;
        const char* message;
    } rows[] = {
        {"parse number 1.5e3", 1, "lumora: value parse: '1.5e3' is no number\n"},
        {"parse date 'Date (2001, 2, 30)'", 1, "lumora: value parse: 'Date (2001, 2, 30)' is no date\n"},
        {"parse colour red", 1, "lumora: value parse: unknown value type 'colour'\n"},
        {"format number 12 Sparkle=1", 2, "lumora: value format: unknown option 'Sparkle'\n"},
        {"format number 12 DecimalPlaces", 2, "lumora: value format: 'DecimalPlaces' is no OPTION=VALUE\n"},
        {"format number twelve", 2, "lumora: value format: 'twelve' is no number\n"},
        {"format int8 300", 2, "lumora: value format: '300' is no int8\n"},
        {"format date 2001-02-30", 2, "lumora: value format: '2001-02-30' is no date YYYY-MM-DD or null\n"},
        {"format number 12 DecimalPlaces=two", 2, "lumora: value format: DecimalPlaces takes a number, not 'two'\n"},
    };
    for (const auto& row : rows) {
        std::string output;
        EXPECT_EQ(run(row.arguments, output), row.exitCode) << row.arguments << "\n" << output;
        // The message comes first; a usage line may follow it.
        EXPECT_EQ(output.substr(0, std::string(row.message).size()), row.message) << row.arguments;
    }
}

} // namespace
