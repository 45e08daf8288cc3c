// The built-in reading of a selection formula's "and" terms: the terms
// that compare a linked parameter with its field go, whatever the blanks,
// case and order, and nothing inside literals, comments, braces or
// parentheses is taken for a term's end.
#include "report/formulas/FormulaServices.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectionFormulaTermsTest, OnlyTopLevelComparisonsOfTheTwoGo)
{
    struct Case {
        const char* what;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"the only term", u"{?P} = {T.F}", u""},
        {"reversed, without blanks, other case", u"{t.f}={?p}", u""},
        {"first of three", u"{?P} = {T.F} and {T.A} > 1 AND {T.B} < 2", u"{T.A} > 1 and\r\n{T.B} < 2"},
        {"last of two, on its own line", u"{T.A} > 1 and\r\n  {?P} = {T.F}", u"{T.A} > 1"},
        {"another comparison stays", u"{?P} <> {T.F} and {?P} = {T.G}", u"{?P} <> {T.F} and {?P} = {T.G}"},
        {"inside parentheses stays", u"({?P} = {T.F} and {T.A} > 1)", u"({?P} = {T.F} and {T.A} > 1)"},
        {"and within a literal", u"{T.N} = 'this and that' and {?P} = {T.F}", u"{T.N} = 'this and that'"},
        {"and within a field name", u"{T.sand and more} = 1 and {?P} = {T.F}", u"{T.sand and more} = 1"},
        {"and within a comment", u"{T.A} > 1 // and {?P} = {T.F}\n", u"{T.A} > 1 // and {?P} = {T.F}\n"},
        {"words holding and", u"{T.Band} = {T.Andy}", u"{T.Band} = {T.Andy}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString rewritten;
        ASSERT_EQ(GetBuiltInFormulaServices().removeComparisonTerms(c.text, 0, u"{?P}", u"{T.F}", rewritten), 0u);
        EXPECT_EQ(rewritten, CString(c.expected)) << rewritten.ToUtf8();
    }
}

} // namespace
