// The texts of report-part links: the link kind of a URI, generalised and
// parsed data contexts, field mapping and the rebuilt context formula.
#include "report/definition/RDReportPartLinks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One link as its three texts, with the kind expected for them.
struct ReportPartLinksKindCase {
    const char16_t* uri;
    const char16_t* objectName;
    const char16_t* dataContext;
    uint32_t kind;
};

TEST(RDReportPartLinksTest, ClassifiesALinkByItsURIsSchemeIgnoringCase)
{
    // The scheme is tested first and decides alone, whatever the object name and context are.
    // Without a URI, an object name or a context is enough for kind 8, and with all three empty
    // the kind is 6. Two slashes instead of three, or a scheme that isn't at the start, make an
    // ordinary URI of kind 8.
    const ReportPartLinksKindCase cases[] = {
        {u"", u"", u"", 6},
        {u"", u"Chart1", u"", 8},
        {u"", u"", u"/Sales", 8},
        {u"/reports/sales.rpt", u"Chart1", u"", 8},
        {u"lxcuid:///AbC12", u"Chart1", u"", 11},
        {u"LXCUID:///AbC12", u"", u"", 11},
        {u"LxRuid:///42", u"Chart1", u"/Sales", 12},
        {u"lxruid:///", u"", u"", 12},
        {u"lxcuid://AbC12", u"Chart1", u"", 8},
        {u"file:lxcuid:///AbC12", u"Chart1", u"", 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classifyReportPartLink(c.uri, c.objectName, c.dataContext), c.kind)
            << CString(c.uri).ToUtf8() << " / " << CString(c.objectName).ToUtf8();
        EXPECT_EQ(isReportServerURI(c.uri), c.kind == 11 || c.kind == 12) << CString(c.uri).ToUtf8();
    }
}

TEST(RDReportPartLinksTest, GeneralisesTheLastInstanceOfADataContext)
{
    // A bracketed instance is replaced when it ends the text, so France stays and 2004 becomes the
    // asterisk. A closing bracket without an opening one changes nothing.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"/Sales[2004]", u"/Sales[*]"},
        {u"/Country[France]/Sales[2004]", u"/Country[France]/Sales[*]"},
        {u"/Sales", u"/Sales"},
        {u"/Sales[2004]/Orders", u"/Sales[2004]/Orders"},
        {u"]", u"]"},
        {u"", u""},
    };
    for (const auto& [context, expected] : cases)
        EXPECT_EQ(generaliseDataContext(context), CString(expected)) << CString(context).ToUtf8();
}

TEST(RDReportPartLinksTest, CollectsTheFieldsNamedAfterTheFirstPlusOnce)
{
    // Whatever stands before the first plus is passed over, so {Skipped} is not collected and a
    // text without a plus yields nothing. Repeats are dropped by exact spelling: {A}, {A}, {a}
    // gives A and a.
    const std::pair<const char16_t*, std::vector<CString>> cases[] = {
        {u"\"/\"+{Customer.Name}+\"/\"+CStr({Orders.Amount})", {u"Customer.Name", u"Orders.Amount"}},
        {u"{Skipped}+{Kept}", {u"Kept"}},
        {u"\"/\"+{A}+\"/\"+{A}+\"/\"+{a}", {u"A", u"a"}},
        {u"{Customer.Name}", {}},
        {u"\"/\"+\"/\"", {}},
        {u"", {}},
    };
    for (const auto& [context, expected] : cases)
        EXPECT_EQ(collectDataContextFields(context), expected) << CString(context).ToUtf8();
}

TEST(RDReportPartLinksTest, AContextNeedsMappingWhenAFieldIsNotTheReports)
{
    const std::vector<CString> report = {u"Customer.Name", u"Orders.Amount"};
    // A field list that is empty or fully known to the report needs no mapping. One unknown field
    // is enough to need it, and a name in different case counts as unknown.
    EXPECT_FALSE(dataContextNeedsMapping({u"Orders.Amount"}, report));
    EXPECT_FALSE(dataContextNeedsMapping({}, report));
    EXPECT_TRUE(dataContextNeedsMapping({u"Orders.Amount", u"Client.Name"}, report));
    EXPECT_TRUE(dataContextNeedsMapping({u"customer.name"}, report));
}

TEST(RDReportPartLinksTest, MappingRewritesEveryOccurrenceOfAField)
{
    const CString context = u"\"/\"+{Customer.Name}+\"/\"+CStr({Orders.Id})+\"/\"+{Customer.Name}";
    // The two lists are matched by position. {Orders.Id} is in neither, so it stays, also inside
    // CStr.
    EXPECT_EQ(mapDataContextFields(context, {u"Customer.Name"}, {u"Client.Name"}),
        CString(u"\"/\"+{Client.Name}+\"/\"+CStr({Orders.Id})+\"/\"+{Client.Name}"));
    // A name inside a longer one and a brace-less mention stay.
    EXPECT_EQ(mapDataContextFields(u"{Customer.Names}+Customer.Name+{Customer.Name}", {u"Customer.Name"},
                  {u"Client.Name"}),
        CString(u"{Customer.Names}+Customer.Name+{Client.Name}"));
    // Pairs apply at once: swapped names are not rewritten twice.
    EXPECT_EQ(mapDataContextFields(u"\"/\"+{A}+\"/\"+{B}", {u"A", u"B"}, {u"B", u"A"}),
        CString(u"\"/\"+{B}+\"/\"+{A}"));
}

TEST(RDReportPartLinksTest, RebuildsTheContextFormulaConvertingFieldsThatAreNotStrings)
{
    // The names a and A are separate entries with different types, so the lookup must respect
    // case.
    const std::vector<ReportPartField> fields = {{u"a", ReportPartStringValueType}, {u"b", 7}, {u"A", 7}};
    // The formula is built anew from the collected fields, which is why "x" turns into the quoted
    // slash and an existing CStr isn't wrapped twice. A field missing from the list is treated as
    // not being a string. No fields after a plus gives an empty formula.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"\"/\"+{a}+\"/\"+{b}", u"\"/\"+{a}+\"/\"+CStr({b})"},
        {u"\"/\"+{a}+\"/\"+CStr({b})", u"\"/\"+{a}+\"/\"+CStr({b})"},
        {u"x+{missing}", u"\"/\"+CStr({missing})"},
        {u"x+{A}", u"\"/\"+CStr({A})"},
        {u"{a}", u""},
        {u"\"/\"+\"/\"", u""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(rebuildDataContextFormula(text, fields), CString(expected)) << CString(text).ToUtf8();
}

TEST(RDReportPartLinksTest, UnquotesOnlyASingleStringLiteral)
{
    // Starting and ending with a quote isn't enough: "a"+"b" has quotes inside and stays whole.
    // The empty literal keeps its quotes as well.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"\"Chart1\"", u"Chart1"},
        {u"\"a\"", u"a"},
        {u"\"\"", u"\"\""},
        {u"\"a\"+\"b\"", u"\"a\"+\"b\""},
        {u"{Orders.Id}", u"{Orders.Id}"},
        {u"Chart1", u"Chart1"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(unquoteStringLiteral(text), CString(expected)) << CString(text).ToUtf8();
}

} // namespace
