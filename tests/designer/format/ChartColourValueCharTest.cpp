// The characters the chart colour format dialog keeps in a typed value,
// by the chosen field's value type and the user's locale: a table of value
// types by characters under a German and a United States locale, and the
// texts that typing a value with refused characters leaves.
#include "designer/format/VChtColorFmtDialogModel.h"
#include "widgets/edits/CSFloatEdit.h"
#include "widgets/edits/CSIntegerEdit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The user's locale for one test, put back after it.
class ChartColourValueCharLocale {
public:
    explicit ChartColourValueCharLocale(const char* name)
    {
        if (const char* previous = std::getenv("LC_ALL"))
            m_previous = previous;
        setenv("LC_ALL", name, 1);
    }
    ~ChartColourValueCharLocale()
    {
        if (m_previous)
            setenv("LC_ALL", m_previous->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    ChartColourValueCharLocale(const ChartColourValueCharLocale&) = delete;
    ChartColourValueCharLocale& operator=(const ChartColourValueCharLocale&) = delete;

private:
    std::optional<std::string> m_previous;
};

// The characters of the table, in the order of each row's answer string.
constexpr char16_t chartColourCharacters[] = {u'7', u'-', u'.', u',', u' ', u'+', u'e', u'x', u'\t', u'\x01', u'$'};

struct ChartColourCharRow {
    int32_t valueType;
    // One '1' (kept) or '0' (refused) per character above.
    const char* german;
    const char* american;
};

// The 8-bit integers, currency, boolean, date, time, string and date-time
// keep every character; the whole numbers keep digits, control characters
// and, signed, the minus sign; the number adds the locale's separator.
constexpr ChartColourCharRow chartColourCharRows[] = {
    {0, "11111111111", "11111111111"},
    {1, "11111111111", "11111111111"},
    {2, "11000000110", "11000000110"},
    {3, "10000000110", "10000000110"},
    {4, "11000000110", "11000000110"},
    {5, "10000000110", "10000000110"},
    {6, "11010000110", "11100000110"},
    {7, "11111111111", "11111111111"},
    {8, "11111111111", "11111111111"},
    {9, "11111111111", "11111111111"},
    {10, "11111111111", "11111111111"},
    {11, "11111111111", "11111111111"},
    {15, "11111111111", "11111111111"},
};

void expectChartColourRow(const ChartColourCharRow& row, const char* answers, const char* locale)
{
    for (size_t i = 0; i < std::size(chartColourCharacters); ++i) {
        const char16_t ch = chartColourCharacters[i];
        EXPECT_EQ(VChtColorFmtDialogModel::isValidValueChar(row.valueType, ch) != 0, answers[i] == '1')
            << "value type " << row.valueType << ", character " << static_cast<int>(ch) << ", " << locale;
    }
}

} // namespace

TEST(ChartColourValueCharTest, ValueTypesByCharactersUnderAGermanAndAnAmericanLocale)
{
    for (const ChartColourCharRow& row : chartColourCharRows) {
        {
            ChartColourValueCharLocale german("de_DE.UTF-8");
            expectChartColourRow(row, row.german, "de_DE");
        }
        ChartColourValueCharLocale american("en_US.UTF-8");
        expectChartColourRow(row, row.american, "en_US");
    }
}

TEST(ChartColourValueCharTest, TypedTextsKeepOnlyTheCharactersTheTypeAllowsWhereverTheyStand)
{
    ChartColourValueCharLocale german("de_DE.UTF-8");
    struct Case {
        int32_t valueType;
        const char16_t* typed;
        const char16_t* kept;
    };
    const Case cases[] = {
        {2, u"1-2", u"1-2"},           // a minus sign anywhere, for a signed type
        {3, u"1-2", u"12"},            // only the minus sign goes for an unsigned one
        {5, u"-4 000", u"4000"},       // no group separator
        {6, u"-1,5,2.0e3", u"-1,5,203"}, // every comma kept, no full stop or exponent
        {4, u"+12", u"12"},
        {11, u"+1,a b", u"+1,a b"},
        {2, u"-", u"-"},               // a lone minus sign stays for the conversion to judge
        {3, u"-", u"-"},
        {3, u"", u""},
    };
    for (const Case& item : cases)
        EXPECT_EQ(VChtColorFmtDialogModel::filterTypedNumber(item.valueType, item.typed), CString(item.kept))
            << "value type " << item.valueType;
}

TEST(ChartColourValueCharTest, TheEditCharacterTestsFollowTheirFlags)
{
    ChartColourValueCharLocale german("de_DE.UTF-8");
    EXPECT_TRUE(CSIntegerEdit::isValidChar(u'-', 1));
    EXPECT_FALSE(CSIntegerEdit::isValidChar(u'-', 0));
    EXPECT_FALSE(CSIntegerEdit::isValidChar(u',', 1));
    EXPECT_TRUE(CSIntegerEdit::isValidChar(u'\b', 0)); // Backspace is a control character
    EXPECT_TRUE(CSFloatEdit::isValidChar(u',', 0, 1));
    EXPECT_FALSE(CSFloatEdit::isValidChar(u'.', 0, 1));
    // Without the locale's separator the full stop is the one.
    EXPECT_TRUE(CSFloatEdit::isValidChar(u'.', 0, 0));
    EXPECT_FALSE(CSFloatEdit::isValidChar(u',', 0, 0));
    EXPECT_FALSE(CSFloatEdit::isValidChar(u'-', 0, 1));
}
