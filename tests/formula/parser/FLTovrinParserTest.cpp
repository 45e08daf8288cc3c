// The parser facades: the formula parser picks the parser of a formula's
// syntax, and the field-name parser reads field texts of one call or one
// field.
#include "formula/parser/FLTovrinParser.h"

#include "tests/formula/parser/ParserTestSupport.h"

namespace {

using parsertest::ParseOutcome;

class FLTovrinParserTest : public parsertest::ParserTest {
protected:
    ParseOutcome parseField(const char16_t* text)
    {
        FLFieldNameParser parser(m_environment.get());
        // init has to succeed before parse; without it the parser reports MemoryFull.
        EXPECT_TRUE(parser.init());
        FLNodePtr tree;
        const uint32_t status = parser.parse(text, tree);
        return parsertest::describeParse(status, tree);
    }
};

TEST_F(FLTovrinParserTest, AFormulaIsParsedInItsOwnSyntax)
{
    FLFormulaParser parser(m_environment.get());
    ASSERT_TRUE(parser.init());
    // Valid in both syntaxes, but only the Basic one has a result variable.
    m_formula->setFormulaText(u"formula = 1", 1);
    FLNodePtr tree;
    ASSERT_EQ(parser.parse(m_formula, tree), 0u);
    EXPECT_EQ(ParseTreeToSExpression(tree.get()).ToUtf8(), "(seq (assign Formula:28 1) Formula:28)");
    m_formula->setFormulaText(u"1 + 1", 0);
    ASSERT_EQ(parser.parse(m_formula, tree), 0u);
    EXPECT_EQ(ParseTreeToSExpression(tree.get()).ToUtf8(), "(+ 1 1)");
    // The text that has just passed under 0 fails under 1, where a statement cannot start with a
    // number.
    m_formula->setFormulaText(u"1 + 1", 1);
    EXPECT_EQ(parsertest::describeParse(parser.parse(m_formula, tree), tree).status, 29143u);
}

TEST_F(FLTovrinParserTest, WithoutInitAParseIsMemoryFull)
{
    FLFormulaParser formulas(m_environment.get());
    FLNodePtr tree;
    EXPECT_EQ(formulas.parseText(u"1", 0, nullptr, tree), Status::MemoryFull);
    FLFieldNameParser fields(m_environment.get());
    EXPECT_EQ(fields.parse(u"{Orders.Amount}", tree), Status::MemoryFull);
    // The failed calls leave the thread's error state set, which could otherwise carry over into
    // the next test.
    ClearCurrentError();
}

struct ParsedFieldCase {
    const char16_t* text;
    uint32_t status;
    const char* tree;
};

TEST_F(FLTovrinParserTest, FieldTextsAreOneFieldOrOneCall)
{
    // An argument is a single field, number or string, not an expression: in 'Sum(1 + 2)' the
    // parser wants the call to close after the 1. PageNumber gives the same tree with or without
    // empty parentheses, and an empty text gives no tree and no error.
    const ParsedFieldCase cases[] = {
        {u"{Orders.Amount}", 0, "{Orders.Amount}"},
        {u"Sum({Orders.Amount}, {Orders.Region})", 0, "(call Sum (list {Orders.Amount} {Orders.Region}))"},
        {u"PthPercentile(90, {Orders.Amount})", 0, "(call PthPercentile (list 90 {Orders.Amount}))"},
        {u"Count('x')", 0, "(call Count \"x\")"},
        {u"PageNumber", 0, "(call PageNumber)"},
        {u"PageNumber()", 0, "(call PageNumber)"},
        {u"", 0, ""},
        {u"{Orders.Amount} + 1", 29138, ""},
        {u"Orders", 29133, ""},
        {u"Sum(1 + 2)", 29131, ""},
        {u"Sum(True)", 29133, ""},
        {u"Sum({Orders.Amount}", 29131, ""},
        {u"{Orders.Nothing}", 29134, ""},
    };
    for (const ParsedFieldCase& row : cases) {
        const ParseOutcome outcome = parseField(row.text);
        EXPECT_EQ(outcome.status, row.status) << CString(row.text).ToUtf8() << ": " << outcome.message;
        EXPECT_EQ(outcome.tree, row.tree) << CString(row.text).ToUtf8();
    }
    // The field takes 15 characters and the space one, so the leftover text runs from the plus at
    // 16 to the end at 19.
    const ParseOutcome trailing = parseField(u"{Orders.Amount} + 1");
    EXPECT_EQ(trailing.start, 16u);
    EXPECT_EQ(trailing.end, 19u);
}

} // namespace
