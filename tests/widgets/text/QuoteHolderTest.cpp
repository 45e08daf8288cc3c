/*
 * Checks how QuoteHolder wraps text in quotes and how it reads quoted fields and name=value pairs
 * back out of a string. A quote inside a field is written twice, and the readers use that to tell
 * it from the closing one. Extracted pieces come back in owned buffers, while the position to go
 * on from is a plain pointer. When a reader fails, its outputs are null, even if they held
 * something before.
 */
#include "widgets/text/QuoteHolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shows a null buffer as a visible word, so a failed comparison does not confuse it with an empty
// string.
std::u16string quoteHolderText(const std::unique_ptr<WCHAR[]>& text)
{
    return text ? std::u16string(text.get()) : std::u16string(u"<null>");
}

TEST(QuoteHolderTest, QuotingDoublesEveryQuoteAndFitsItsBuffer)
{
    const struct {
        const char16_t* text;
        const char16_t* quoted;
    } cases[] = {
        // Six characters and the terminator: the buffer of length + quotes + 3 is exact.
        {u"a\"b", u"\"a\"\"b\""},
        {u"", u"\"\""},
        {u"plain", u"\"plain\""},
        {u"\"\"", u"\"\"\"\"\"\""},
    };
    const QuoteHolder holder;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::u16string(c.text).size()));
        std::unique_ptr<WCHAR[]> quoted;
        ASSERT_TRUE(holder.quoteText(c.text, quoted));
        EXPECT_EQ(quoteHolderText(quoted), c.quoted);
    }
}

// Only the holder's own character is doubled; the double quotes pass through as ordinary text.
TEST(QuoteHolderTest, QuotingUsesTheHoldersCharacter)
{
    const QuoteHolder holder(u'\'');
    std::unique_ptr<WCHAR[]> quoted;
    ASSERT_TRUE(holder.quoteText(u"it's \"x\"", quoted));
    EXPECT_EQ(quoteHolderText(quoted), u"'it''s \"x\"'");
}

// The text has to begin with a quote. In a run of four, the first opens, the next two are one
// quote of data and the last closes. A field whose last two quotes form such a pair is therefore
// still open and is not found.
TEST(QuoteHolderTest, FindQuotedEndStopsAfterTheClosingQuote)
{
    const struct {
        const char16_t* text;
        bool found;
        const char16_t* rest;
    } cases[] = {
        {u"\"a\"\"b\" tail", true, u" tail"},
        {u"\"\"", true, u""},
        // The quoted form of one quote character.
        {u"\"\"\"\"", true, u""},
        {u"\"x\";y=\"z\"", true, u";y=\"z\""},
        {u"\"never closed", false, nullptr},
        {u"\"ends on a doubled quote\"\"", false, nullptr},
        {u"no quote", false, nullptr},
        {u"", false, nullptr},
    };
    const QuoteHolder holder;
    for (const auto& c : cases) {
        const std::u16string text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        // Preset to a non-null value, so the null check shows that a failed search clears it.
        LPCWSTR rest = u"untouched";
        EXPECT_EQ(holder.findQuotedEnd(c.text, rest) != FALSE, c.found);
        if (c.found)
            EXPECT_EQ(std::u16string(rest), c.rest);
        else
            EXPECT_EQ(rest, nullptr);
    }
}

TEST(QuoteHolderTest, ExtractQuotedKeepsTheFieldAsItStands)
{
    const QuoteHolder holder;
    std::unique_ptr<WCHAR[]> field;
    LPCWSTR rest = nullptr;
    // The field keeps its outer quotes and the doubled ones inside; nothing is unquoted here.
    ASSERT_TRUE(holder.extractQuoted(u"\"a\"\"b\"rest", field, rest));
    EXPECT_EQ(quoteHolderText(field), u"\"a\"\"b\"");
    EXPECT_EQ(std::u16string(rest), u"rest");

    // Both outputs still hold the previous result, so the nulls below show that failure resets
    // them.
    EXPECT_FALSE(holder.extractQuoted(u"\"open", field, rest));
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(rest, nullptr);
}

TEST(QuoteHolderTest, SplitAtEqualsNeedsAnEqualsSign)
{
    const QuoteHolder holder;
    std::unique_ptr<WCHAR[]> name;
    LPCWSTR value = nullptr;
    // The split is at the first equals sign; a later one stays in the value.
    ASSERT_TRUE(holder.splitAtEquals(u"Name=\"v\"=w", name, value));
    EXPECT_EQ(quoteHolderText(name), u"Name");
    EXPECT_EQ(std::u16string(value), u"\"v\"=w");

    // An empty name counts as success and gives an empty string, not null.
    ASSERT_TRUE(holder.splitAtEquals(u"=x", name, value));
    EXPECT_EQ(quoteHolderText(name), u"");

    EXPECT_FALSE(holder.splitAtEquals(u"no sign", name, value));
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(value, nullptr);
}

// In the first case the name ends at the equals sign, the value runs to its closing quote, and one
// semicolon is skipped, so the rest can be parsed as the next pair. A blank before the semicolon
// stops that skip and both stay in the rest. An unquoted value fails the whole pair.
TEST(QuoteHolderTest, ParseQuotedPairReadsNameValueAndRest)
{
    const struct {
        const char16_t* text;
        bool parsed;
        const char16_t* name;
        const char16_t* value;
        const char16_t* rest;
    } cases[] = {
        {u"Cube=\"Sales \"\"EU\"\"\";Dim=\"x\"", true, u"Cube", u"\"Sales \"\"EU\"\"\"", u"Dim=\"x\""},
        {u"A=\"1\"", true, u"A", u"\"1\"", u""},
        // Only one semicolon is passed over.
        {u"A=\"1\";;B", true, u"A", u"\"1\"", u";B"},
        {u"A=\"1\" ;B", true, u"A", u"\"1\"", u" ;B"},
        {u"A=1;B=\"2\"", false, nullptr, nullptr, nullptr},
        {u"A=\"open", false, nullptr, nullptr, nullptr},
        {u"no pair", false, nullptr, nullptr, nullptr},
    };
    const QuoteHolder holder;
    for (const auto& c : cases) {
        const std::u16string text(c.text);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        std::unique_ptr<WCHAR[]> name;
        std::unique_ptr<WCHAR[]> value;
        LPCWSTR rest = u"untouched";
        // Has to be an ASSERT: after a wrong result, the code below could build strings from null
        // pointers.
        ASSERT_EQ(holder.parseQuotedPair(c.text, name, value, rest) != FALSE, c.parsed);
        if (!c.parsed) {
            EXPECT_EQ(name, nullptr);
            EXPECT_EQ(value, nullptr);
            EXPECT_EQ(rest, nullptr);
            continue;
        }
        EXPECT_EQ(quoteHolderText(name), c.name);
        EXPECT_EQ(quoteHolderText(value), c.value);
        EXPECT_EQ(std::u16string(rest), c.rest);
    }
}

} // namespace
