/*
 * Checks how a number is written out in English words for a cheque, with its decimals as a
 * fraction in digits, and which inputs are refused.
 */
#include "engines/ufmanager/words/NumberWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using numberwords::NumberToWords;

namespace {

TEST(NumberWordsTest, NumbersReadAsChequesWriteThem)
{
    struct Case {
        double number;
        int32_t decimals;
        int32_t form;
        const char* words;
    };
    // The decimals give the digits of the fraction, padded with zeros: 12.05 with 2 becomes 05 /
    // 100. Rounding comes before the sign, so -0.004 loses its minus, while -21.5 without decimals
    // becomes minus twenty-two. Form 0 is lower case, 1 capitalizes words and 2 is upper case.
    const Case cases[] = {
        {0, 0, 0, "zero"},
        {13, 0, 0, "thirteen"},
        {40, 0, 0, "forty"},
        {99, 0, 0, "ninety-nine"},
        {100, 0, 0, "one hundred"},
        {101, 0, 0, "one hundred one"},
        {1000000, 0, 0, "one million"},
        {2000017, 0, 0, "two million seventeen"},
        {999999999999999, 0, 0,
            "nine hundred ninety-nine trillion nine hundred ninety-nine billion nine hundred ninety-nine million "
            "nine hundred ninety-nine thousand nine hundred ninety-nine"},
        {12.5, 1, 0, "twelve and 5 / 10"},
        {12.05, 2, 0, "twelve and 05 / 100"},
        {-0.004, 2, 0, "zero and 00 / 100"},
        {-21.5, 0, 0, "minus twenty-two"},
        {3.25, 2, 1, "Three And 25 / 100"},
        {3.25, 2, 2, "THREE AND 25 / 100"},
        {1, 10, 0, "one and 0000000000 / 10000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        std::string words;
        ASSERT_TRUE(NumberToWords(c.number, c.decimals, c.form, words));
        EXPECT_EQ(words, c.words);
    }
}

// Decimals run from 0 to 10 and forms from 0 to 2. 1e15 is refused, while 999999999999999 above is
// still written.
TEST(NumberWordsTest, OutOfRangeInputsAreRefused)
{
    std::string words;
    EXPECT_FALSE(NumberToWords(1, -1, 0, words));
    EXPECT_FALSE(NumberToWords(1, 11, 0, words));
    EXPECT_FALSE(NumberToWords(1, 0, 3, words));
    EXPECT_FALSE(NumberToWords(1e15, 0, 0, words));
    EXPECT_FALSE(NumberToWords(std::numeric_limits<double>::quiet_NaN(), 0, 0, words));
    EXPECT_FALSE(NumberToWords(INFINITY, 0, 0, words));
}

} // namespace
