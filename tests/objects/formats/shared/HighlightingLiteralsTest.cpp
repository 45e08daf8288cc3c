// The texts a field object's highlighting items become: constants as
// formula literals (line breaks spliced in, whole numbers truncated,
// amounts plain) and a grid group's alias quoted as a text.
#include "fields/objects/HighlightingItemList.h"
#include "objects/formats/shared/HighlightingConditions.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>

namespace {

class HighlightingLiteralsTest : public reporttest::ReportTest {};

// Uses the stored length, so characters after an embedded null would still take part in the
// comparison.
std::u16string highlightingLiteralsText(const CString& value)
{
    return std::u16string(value.GetString(), static_cast<size_t>(value.GetLength()));
}

CString highlightingLiteralsCondition(const HighlightingItem& item)
{
    return GetHighlightingConditionText(item, nullptr);
}

TEST_F(HighlightingLiteralsTest, TextsSpliceTheirLineBreaksInAsChrTerms)
{
    struct Case {
        const char* what;
        const char16_t* value;
        const char16_t* literal;
    };
    // A break closes the literal, adds its chr term and opens a new literal. CR directly followed
    // by LF counts as one break, so its two chr terms stand side by side. LF followed by CR counts
    // as two, which leaves an empty literal between them.
    const Case cases[] = {
        {"a quote and CR LF", u"say \"hi\"\r\nbye", u"\"say \"\"hi\"\"\"+chr(13)+chr(10)+\"bye\""},
        {"a lone line feed", u"a\nb", u"\"a\"+chr(10)+\"b\""},
        {"a lone carriage return", u"a\rb", u"\"a\"+chr(13)+\"b\""},
        {"LF before CR", u"\n\r", u"\"\"+chr(10)+\"\"+chr(13)+\"\""},
        {"no break", u"plain", u"\"plain\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HighlightingStringValue value(CString(c.value), 0);
        const CString literal = value.getFormulaText();
        EXPECT_EQ(highlightingLiteralsText(literal), std::u16string(c.literal));
        // Comparing the text does not show that it parses, so it is compiled as well, as the right
        // side of a larger formula in which the joined pieces must form one expression.
        EXPECT_EQ(GetBuiltInFormulaServices().compile(CString(u"x = ") + literal, 0, nullptr).status, 0u);
    }
}

// The stored value is a hundred times the number. With the integer flag the fraction is cut off
// towards zero, not rounded: 150 stands for 1.5 and gives 1, and -250 stands for -2.5 and gives
// -2, not -3.
TEST_F(HighlightingLiteralsTest, NumbersBecomePlainLiteralsWholeNumbersTruncated)
{
    struct Case {
        const char* what;
        uint16_t kind;
        // Only the number class receives this flag; the currency constructor takes the amount
        // alone.
        uint16_t integerFlag;
        double stored;
        const char16_t* literal;
    };
    const Case cases[] = {
        {"currency 12.5", HighlightingValue::CurrencyTag, 0, 1250, u"12.5"},
        {"a whole number 150", HighlightingValue::NumberTag, 1, 150, u"1"},
        {"a negative whole number", HighlightingValue::NumberTag, 1, -250, u"-2"},
        {"a number 150", HighlightingValue::NumberTag, 0, 150, u"1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<HighlightingValue> value;
        if (c.kind == HighlightingValue::CurrencyTag)
            value = std::make_unique<HighlightingCurrencyValue>(c.stored);
        else
            value = std::make_unique<HighlightingNumberValue>(c.stored, c.integerFlag);
        EXPECT_EQ(highlightingLiteralsText(value->getFormulaText()), std::u16string(c.literal));
    }
}

// The alias goes through the same quote doubling as a text constant. An alias of a single quote
// becomes four: the outer pair and the doubled one inside. No null test is put in front, unlike
// for a field item.
TEST_F(HighlightingLiteralsTest, AGroupAliasIsQuotedAsATextIs)
{
    struct Case {
        const char16_t* alias;
        const char16_t* condition;
    };
    const Case cases[] = {
        {u"Region", u"GridRowColumnValue (\"Region\") = \"A\""},
        {u"Re\"gion", u"GridRowColumnValue (\"Re\"\"gion\") = \"A\""},
        {u"\"", u"GridRowColumnValue (\"\"\"\") = \"A\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(highlightingLiteralsText(CString(c.alias)).size());
        GroupNameHighlightingItem item(c.alias);
        item.setFirstValue(MakeHighlightingText(u"A"));
        // This value does not appear in the expected texts: the operator the item starts with is
        // equality, which uses the first value alone.
        item.setSecondValue(MakeHighlightingText(u"A"));
        const CString condition = highlightingLiteralsCondition(item);
        EXPECT_EQ(highlightingLiteralsText(condition), std::u16string(c.condition));
        EXPECT_EQ(GetBuiltInFormulaServices().compile(condition, 0, nullptr).status, 0u);
    }
}

} // namespace
