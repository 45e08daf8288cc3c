// The formula expert's values shown as fields of their type show them with
// the default formats of a US English user, once the formatting layer has
// installed its texts; formula source and reading stay the language's.
#include "formatting/values/PFFormulaExpertValueTexts.h"
#include "formatting/values/PFValueFormatter.h"

#include "formula/expert/FormulaExpertValue.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"

namespace {

// Shows and reads the formula expert's values through the texts that the formatting layer
// installs, and checks that formula source keeps its own literal forms. Scalars are built by small
// helpers that set the fields their type needs, with amounts in hundredths and -1 for a missing
// date or time. The fixture swaps in the formula language and then the formatter, so both must be
// in place before a test asks GetFormulaExpertValueTexts for anything. These are process-wide
// settings, which TearDown clears or restores.
FormulaExpertScalar scalar(int32_t fieldType)
{
    FormulaExpertScalar value;
    value.fieldType = fieldType;
    return value;
}

// The amount is in hundredths for whole numbers too: 1234500 stands for 12,345.
FormulaExpertScalar amount(int32_t fieldType, double hundredths)
{
    FormulaExpertScalar value = scalar(fieldType);
    value.hundredths = hundredths;
    return value;
}

// Takes both halves, so a caller has to write -1 for the one its type lacks.
FormulaExpertScalar moment(int32_t fieldType, int32_t date, int32_t time)
{
    FormulaExpertScalar value = scalar(fieldType);
    value.date = date;
    value.time = time;
    return value;
}

// The module gives the boolean texts of the string table.
class FormulaExpertValueTextsTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The setter returns the services that were in place, kept here so that TearDown can put
        // them back.
        m_previous = SetFormulaServices(nullptr);
        installFormulaLanguage();
        // This installs the texts and the value formatter that TearDown removes one by one.
        InstallFormattingValueFormatter();
    }
    // Undoes SetUp in reverse: the formatting layer's hooks go first, then the former services
    // return, and the base class is torn down last. Otherwise later tests would still see this
    // fixture's texts.
    void TearDown() override
    {
        (void)SetFormulaExpertValueTexts(nullptr);
        SetFLValueFormatter(nullptr);
        SetFormulaServices(m_previous);
        ReportTest::TearDown();
    }

    FormulaServices* m_previous = nullptr;
    // As a member it is in place before SetUp runs and stays until after TearDown, so the hooks
    // are installed and removed under the English defaults.
    const EnglishDefaultFormats m_english;
};

TEST_F(FormulaExpertValueTextsTest, ValuesAreShownByTheDefaultFormatOfTheirType)
{
    const int32_t day = DateToDayNumber(2005, 1, 31);
    const int32_t afternoon = TimeToSeconds(13, 5, 9);
    FormulaExpertScalar yes = scalar(ExpertFieldType::Boolean);
    yes.boolean = 1;
    FormulaExpertScalar text = scalar(ExpertFieldType::String);
    text.text = u"as typed";
    // Each row goes through the default format of its type: 123450 hundredths give 1,234.50, a
    // whole number shows no decimals, and a currency puts its minus before the symbol. A missing
    // date gives empty text, and a date-time without its date shows the time alone.
    const struct {
        const char* name;
        FormulaExpertScalar value;
        const char* shown;
    } rows[] = {
        {"number", amount(ExpertFieldType::Number, 123450), "1,234.50"},
        {"negative number", amount(ExpertFieldType::Number, -5), "-0.05"},
        // The defaults of whole numbers and of currency show two decimals
        // and no currency symbol.
        {"whole number", amount(ExpertFieldType::WholeNumber, 1234500), "12,345"},
        {"currency", amount(ExpertFieldType::Currency, -123450), "-$1,234.50"},
        {"boolean", yes, "True"},
        {"date", moment(ExpertFieldType::Date, day, -1), "1/31/2005"},
        {"no date", moment(ExpertFieldType::Date, -1, -1), ""},
        {"time", moment(ExpertFieldType::Time, -1, afternoon), " 1:05:09 PM"},
        {"date-time", moment(ExpertFieldType::DateTime, day, afternoon), "1/31/2005   1:05:09 PM"},
        {"date-time without its date", moment(ExpertFieldType::DateTime, -1, afternoon), " 1:05:09 PM"},
        {"string", text, "as typed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The old content makes it visible if a call adds to the string or leaves it alone; the
        // missing date's row relies on this.
        CString shown = u"stale";
        EXPECT_TRUE(GetFormulaExpertValueTexts().formatDisplayText(row.value, shown));
        EXPECT_EQ(shown.ToUtf8(), row.shown);
    }
    CString shown = u"stale";
    // An unknown field type fails and empties the string, unlike FormatValueText, which leaves the
    // caller's text as it was.
    EXPECT_FALSE(GetFormulaExpertValueTexts().formatDisplayText(scalar(99), shown));
    EXPECT_TRUE(shown.IsEmpty());
}

TEST_F(FormulaExpertValueTextsTest, TheExpertsValueObjectsShowTheFormattedTexts)
{
    CString text;
    // The display text of a value object comes from the installed texts: 250050 hundredths show as
    // $2,500.50 with separator and symbol.
    FormulaExpertCurrencyValue(250050).getDisplayText(text);
    EXPECT_EQ(text.ToUtf8(), "$2,500.50");
    FormulaExpertDateValue(DateToDayNumber(1999, 3, 1)).getDisplayText(text);
    EXPECT_EQ(text.ToUtf8(), "3/1/1999");
    // Formula source keeps the language's literal forms.
    FormulaExpertDateValue(DateToDayNumber(1999, 3, 1)).getFormulaText(text, 0);
    EXPECT_EQ(text.ToUtf8(), "CDate (1999, 03, 01)");
    // The literal has neither symbol nor thousands separator, as a comma inside the brackets would
    // divide arguments.
    FormulaExpertCurrencyValue(250050).getFormulaText(text, 1);
    EXPECT_EQ(text.ToUtf8(), "CCur (2500.50)");
}

TEST_F(FormulaExpertValueTextsTest, TextsAreReadByTheDefaultFormsAndTheLiterals)
{
    const int32_t march1 = DateToDayNumber(1999, 3, 1);
    // Each row states the four fields expected after reading. Rows that fail expect 0, 0, -1 and
    // -1, so a refused text must leave no half-read value behind.
    const struct {
        int32_t fieldType;
        const char* text;
        bool read;
        double hundredths;
        uint16_t boolean;
        int32_t date;
        int32_t time;
    } rows[] = {
        {ExpertFieldType::Number, "1,234.50", true, 123450, 0, -1, -1},
        {ExpertFieldType::Currency, "$12", true, 1200, 0, -1, -1},
        {ExpertFieldType::WholeNumber, "(12)", true, -1200, 0, -1, -1},
        {ExpertFieldType::Boolean, "False", true, 0, 0, -1, -1},
        {ExpertFieldType::Boolean, "true", true, 0, 1, -1, -1},
        // A US user's short date is month, day, year.
        {ExpertFieldType::Date, "3/1/1999", true, 0, 0, march1, -1},
        {ExpertFieldType::Date, "CDate (1999, 3, 1)", true, 0, 0, march1, -1},
        {ExpertFieldType::Time, "1:05 PM", true, 0, 0, -1, 13 * 3600 + 5 * 60},
        {ExpertFieldType::DateTime, "DateTime (1999, 3, 1, 13, 5, 0)", true, 0, 0, march1, 13 * 3600 + 5 * 60},
        {ExpertFieldType::Number, "12 apples", false, 0, 0, -1, -1},
        {ExpertFieldType::Number, "1.5e3", false, 0, 0, -1, -1},
        {ExpertFieldType::Date, "sometime", false, 0, 0, -1, -1},
        {ExpertFieldType::Date, "Date (1999, 2, 30)", false, 0, 0, -1, -1},
    };
    // Brackets read as a minus, so "(12)" gives -1200 hundredths, and "1:05 PM" gives 46800 + 300
    // = 47100 seconds. Trailing words, exponents and impossible dates such as 30 February are
    // refused.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // A new scalar for each row keeps the fields of the row before from passing as a result.
        FormulaExpertScalar installed;
        const CString text = CString::FromUtf8(row.text);
        EXPECT_EQ(GetFormulaExpertValueTexts().parseValueText(row.fieldType, text, installed), row.read);
        EXPECT_EQ(installed.hundredths, row.hundredths);
        EXPECT_EQ(installed.boolean, row.boolean);
        EXPECT_EQ(installed.date, row.date);
        EXPECT_EQ(installed.time, row.time);
    }
}

} // namespace
