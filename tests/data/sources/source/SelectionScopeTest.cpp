// Whether a changed selection stays within the records an earlier one
// selected: the top-level conditions joined by "and", compared without
// regard to case, spacing, comments and enclosing parentheses; a text whose
// top level binds looser than "and" is one condition.
#include "data/sources/source/DSSelectionScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ScopeCase {
    const char16_t* earlier;
    const char16_t* later;
    bool staysWithin;
};

const ScopeCase scopeCases[] = {
    { u"", u"", true },
    { u"", u"{orders.amount} > 10", true }, // no selection before: everything was saved
    { u"{orders.amount} > 10", u"", false }, // the selection dropped
    { u"{orders.amount} > 10", u"{orders.amount} > 10", true },
    { u"{orders.amount} > 10", u"{orders.amount} > 10 and {orders.city} = \"Oslo\"", true },
    { u"{orders.amount} > 10", u"{orders.city} = \"Oslo\" AND ({orders.amount}>10)", true },
    { u"Year({orders.date}) = {?Year}", u"year ( {orders.date} )={?Year} and {orders.qty} > 10", true },
    { u"{orders.amount} > 10 and {orders.city} = \"Oslo\"", u"{orders.amount} > 10", false },
    { u"{orders.amount} > 10", u"{orders.amount} > 5", false }, // a changed condition
    { u"{orders.amount} > 10", u"{orders.amount} > 10 or {orders.city} = \"Oslo\"", false },
    // "or" binds looser: the later text is one condition, not two.
    { u"{orders.amount} > 10", u"{orders.city} = \"Oslo\" or {orders.qty} > 1 and {orders.amount} > 10", false },
    { u"{orders.amount} > 10", u"if {orders.qty} > 1 then {orders.amount} > 10 and true else true", false },
    // Case and spaces inside quoted texts count.
    { u"{orders.city} = \"Oslo\"", u"{orders.city} = \"OSLO\"", false },
    { u"{orders.city} = \"Oslo\"", u"{orders.city} = \"Os lo\"", false },
    // "and" inside quotes, braces and parentheses does not part conditions.
    { u"{orders.city} = \"A and B\"", u"{orders.city} = \"A and B\" and {orders.qty} > 1", true },
    { u"{orders.city} = \"A\"", u"{orders.city} = \"A and B\"", false },
    { u"{orders.amount} > 10", u"({orders.amount} > 10 or {orders.qty} > 1) and {orders.qty} > 2", false },
    // Comments are no conditions.
    { u"{orders.amount} > 10 // big ones", u"{orders.amount} > 10 and {orders.qty} > 2", true },
    // A word that only contains "and" is no "and".
    { u"{orders.brand} = 1", u"{orders.brand} = 1 andalso", false },
    // Words keep the space between them.
    { u"not {orders.done}", u"not{orders.done}", true },
    { u"IsNull ({orders.x}) = false", u"isnull({orders.x})=false and {orders.y} > 1", true },
};

TEST(SelectionScopeTest, ALaterSelectionStaysWithinWhenItKeepsEveryEarlierCondition)
{
    for (const ScopeCase& item : scopeCases) {
        SCOPED_TRACE(CString(item.earlier).ToUtf8() + " -> " + CString(item.later).ToUtf8());
        EXPECT_EQ(SelectionStaysWithin(CString(item.earlier), CString(item.later)), item.staysWithin);
    }
}

TEST(SelectionScopeTest, ConditionsOfATextInTheirNormalForm)
{
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> conditions;
    };
    const Case cases[] = {
        { u"", {} },
        { u"  // only a comment\n", {} },
        { u"{A.x} > 1 And {A.y} < 2 aNd {A.z}", { u"{a.x}>1", u"{a.y}<2", u"{a.z}" } },
        { u"(({A.x} > 1 and {A.y} < 2))", { u"{a.x}>1", u"{a.y}<2" } },
        { u"({A.x} > 1) and ({A.y} < 2 or {A.z})", { u"{a.x}>1", u"{a.y}<2 or{a.z}" } },
        { u"{A.x} in [1 to 5] and {A.s} startswith 'Ab'", { u"{a.x}in[1 to 5]", u"{a.s}startswith'Ab'" } },
        { u"local numbervar n := 1; n > 0 and {A.x}", { u"local numbervar n:=1;n>0 and{a.x}" } },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(CString(item.text).ToUtf8());
        EXPECT_EQ(SelectionConditions(CString(item.text)), item.conditions);
    }
}

TEST(SelectionScopeTest, DeepNestingAndLongTextsStayBounded)
{
    std::u16string nested = u"{A.x} > 1";
    for (int i = 0; i < 5000; ++i)
        nested = u"(" + nested + u")";
    const std::vector<std::u16string> deep = SelectionConditions(CString(nested.c_str()));
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_TRUE(SelectionStaysWithin(CString(nested.c_str()), CString((nested + u" and {A.y}").c_str())));

    std::u16string longText(MaxSelectionScopeLength + 1, u'a');
    const std::vector<std::u16string> whole = SelectionConditions(CString(longText.c_str()));
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole.front(), longText);
}

} // namespace
