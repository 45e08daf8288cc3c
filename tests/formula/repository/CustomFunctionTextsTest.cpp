/*
 * Checks the conversions between custom function types or flags and the texts a repository stores
 * for them. Types are written from a number and read back without regard to case, with zero for a
 * text that names none. Flags report a text they cannot read through their return value instead,
 * and leave the caller's value alone.
 */
#include "formula/repository/CustomFunctionTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TypeText {
    FLValueType type;
    std::u16string text;
};

// The numbers follow no formula: 8 is left out, and there is no boolean range, so the date range
// follows the currency range directly.
const TypeText TypeTexts[] = {
    {1, u"number"}, {2, u"currency"}, {3, u"boolean"}, {4, u"date"}, {5, u"time"}, {6, u"dateTime"},
    {7, u"string"}, {9, u"number range"}, {10, u"currency range"}, {11, u"date range"}, {12, u"time range"},
    {13, u"dateTime range"}, {14, u"string range"}, {15, u"number array"}, {16, u"currency array"},
    {17, u"boolean array"}, {18, u"date array"}, {19, u"time array"}, {20, u"dateTime array"},
    {21, u"string array"}, {22, u"number range array"}, {23, u"currency range array"},
    {24, u"date range array"}, {25, u"time range array"}, {26, u"dateTime range array"},
    {27, u"string range array"},
};

TEST(CustomFunctionTextsTest, EveryTypeIsWrittenAndReadBackAsItself)
{
    for (const TypeText& row : TypeTexts) {
        EXPECT_EQ(std::u16string(CustomFunctionTypeName(row.type).GetString()), row.text) << row.type;
        EXPECT_EQ(ParseCustomFunctionTypeName(row.text.c_str()), row.type) << row.type;
    }
}

TEST(CustomFunctionTextsTest, TypesWithoutTextAreWrittenEmpty)
{
    // Zero, the gap at 8, the values right after the last named type 27, and one far outside: all
    // must give an empty text and not the name of a neighbour.
    for (const FLValueType type : {0u, 8u, 28u, 29u, 30u, 1000u})
        EXPECT_TRUE(CustomFunctionTypeName(type).IsEmpty()) << type;
}

TEST(CustomFunctionTextsTest, ReadingIgnoresCaseAndGivesZeroForOtherTexts)
{
    // The text must match as a whole apart from case, so "number " with a trailing space and
    // "numberrange" without one both give 0.
    const TypeText cases[] = {
        {6, u"DATETIME"},
        {13, u"DateTime Range"},
        {27, u"STRING RANGE ARRAY"},
        // The spelling older repositories hold is read as well.
        {10, u"curreny range"},
        {10, u"Curreny Range"},
        {0, u""},
        {0, u"integer"},
        {0, u"number "},
        {0, u"boolean range"},
        {0, u"numberrange"},
    };
    for (const TypeText& row : cases)
        EXPECT_EQ(ParseCustomFunctionTypeName(row.text.c_str()), row.type) << std::string(row.text.begin(), row.text.end());
}

TEST(CustomFunctionTextsTest, FlagsAreTrueOrFalseInAnyCase)
{
    EXPECT_EQ(std::u16string(BooleanText(true).GetString()), u"true");
    EXPECT_EQ(std::u16string(BooleanText(false).GetString()), u"false");
    struct Case {
        std::u16string text;
        bool accepted;
        uint16_t flag;
    };
    const Case cases[] = {
        {u"true", true, 1}, {u"TRUE", true, 1}, {u"False", true, 0}, {u"false", true, 0},
        {u"yes", false, 7}, {u"1", false, 7}, {u"", false, 7}, {u" true", false, 7},
    };
    for (const Case& row : cases) {
        // 7 is neither of the two flag values, so a refused text such as "yes" must leave exactly
        // 7 behind.
        uint16_t flag = 7;
        EXPECT_EQ(ParseBooleanText(row.text.c_str(), flag), row.accepted);
        EXPECT_EQ(flag, row.flag);
    }
}

} // namespace
