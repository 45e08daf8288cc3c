// The statement, conversion, operator, range and comparison rules, read
// off the checked tree.
#include "tests/formula/FormulaSyntaxes.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {


// Compiles short formulas and compares the status, and for accepted formulas the printed tree,
// with literals held in a table. Most tests hand such rows to expectRows, which runs them one
// after another through the fixture's compile. Tests that need an error position, a generated text
// or a flag call compile themselves and read the Outcome. Conversions the compiler adds show up as
// extra nodes in the expected text, so a changed rule appears as a changed tree even where the
// status stays 0.
struct TreeRow {
    const char16_t* text;
    uint32_t status;
    // The checked tree when the status is 0, else empty.
    const char* tree;
};

class TypeRulesTest : public CompilerTest {
protected:
    // The rules are read off the tree before constants are folded.
    TypeRulesTest() { simplifies = false; }

    // Rows are compiled as report formulas. A caller whose formulas need another syntax passes it
    // as the second argument, and it then applies to the whole table.
    void expectRows(std::initializer_list<TreeRow> rows, uint32_t syntax = 0)
    {
        for (const TreeRow& row : rows) {
            // The rows share the same expectations, so the trace is what names the failing formula
            // in the output.
            SCOPED_TRACE(CString(row.text).ToUtf8());
            const Outcome outcome = compile(row.text, RDFieldDefinitionInterface::ReportFormula, syntax);
            EXPECT_EQ(outcome.status, row.status);
            // A refused row is judged by its status alone; its empty tree text is not compared.
            if (row.status == 0) {
                EXPECT_EQ(outcome.tree, row.tree);
            }
        }
    }
};

TEST_F(TypeRulesTest, AMissingElseBranchIsTheNothingOfTheThenBranchType)
{
    // The absent branch takes the empty value of the other one: 0, $0, False or an empty string.
    // With both branches present, the weaker type is converted, so 1 beside $2 becomes ($ 1) and a
    // date beside a date-time becomes day-start. In the last row the value 1 is wrapped by
    // to-range because the other branch is a range.
    expectRows({
        {u"if true then 1", 0, "(if True (then-else 1 0))"},
        {u"if true then $1", 0, "(if True (then-else $1 $0))"},
        {u"if true then true", 0, "(if True (then-else True False))"},
        {u"if true then 'a'", 0, "(if True (then-else \"a\" \"\"))"},
        {u"if true then {Orders.Shipped}", 0, "(if True (then-else {Orders.Shipped} #- 4294967295#))"},
        {u"if true then [1, 2]", 29239, ""},
        {u"if true then 1 to 2", 29239, ""},
        {u"if true then 1 else 'a'", 29185, ""},
        {u"if true then [1, 2] else 1", 29223, ""},
        {u"if true then 1 to 2 else [1, 2]", 29191, ""},
        {u"if true then 1 else $2", 0, "(if True (then-else ($ 1) $2))"},
        {u"if true then {Orders.Ordered} else {Orders.Shipped}", 0,
            "(if True (then-else (day-start {Orders.Ordered}) {Orders.Shipped}))"},
        {u"2 in (if true then 1 else 1 to 2)", 0, "(in 2 (if True (then-else (to-range 1) (to 1 2))))"},
    });
}

TEST_F(TypeRulesTest, TheMissingElseOfARangeIsRaisedWhereTheThenBranchEnds)
{
    const Outcome outcome = compile(u"if true then [1, 2]");
    // The text before the bracket is 13 characters and the array is 6, so 19 is the offset just
    // past the end, and the error span is empty.
    EXPECT_EQ(outcome.status, 29239u);
    EXPECT_EQ(outcome.start, 19u);
    EXPECT_EQ(outcome.end, 19u);
}

TEST_F(TypeRulesTest, AssignmentsDeduceTheTypeOfEveryUseOfTheVariable)
{
    // The number after the colon is the variable's type as printed. In the first row even the
    // declaration prints x:7, though the string is assigned one line later, so the deduced type
    // reaches back to earlier uses. The first assignment settles the type: 2 followed by "a" is
    // refused, just as it is for a declared Number.
    expectRows(
        {
            {u"Dim x\nx = \"a\"\nFormula = x", 0,
                "(seq (value x:7) (seq (assign x:7 \"a\") (seq (assign Formula:7 (value x:7)) (value Formula:7))))"},
            {u"Dim x()\nx = 2\nFormula = 1", 0,
                "(seq (value x:15) (seq (assign x:15 (to-array 2)) (seq (assign Formula:1 1) (value Formula:1))))"},
            {u"Dim x\nx = 2\nFormula = x & \"a\"", 0,
                "(seq (value x:1) (seq (assign x:1 2) (seq (assign Formula:7 (& (value x:1) \"a\")) (value Formula:7))))"},
            {u"Dim x As Number\nx = \"a\"\nFormula = x", 29185, ""},
            {u"Dim x\nx = 2\nx = \"a\"\nFormula = x", 29185, ""},
        },
        Basic);
}

TEST_F(TypeRulesTest, StatementsRequireTheirOperandTypes)
{
    // Assignment converts one way: 2 into a currency variable becomes ($ 2), while $2 into a
    // number variable is refused. A loop written without a step is given a step of 1, which is the
    // second item of (list 3 1).
    expectRows({
        {u"numbervar x := $2; x", 29185, ""},
        {u"currencyvar x := 2; x", 0, "(seq (assign x:2 ($ 2)) (value x:2))"},
        {u"datetimevar d := {Orders.Ordered}; d", 0,
            "(seq (assign d:6 (day-start {Orders.Ordered})) (value d:6))"},
        {u"while 1 do 2", 29187, ""},
        {u"numbervar i; for i := 1 to 3 do i", 0,
            "(seq (value i:1) (for (list (for-init i:1 1) (list 3 1)) (value i:1)))"},
        {u"stringvar s; for s := 'a' to 3 do 1", 29185, ""},
        {u"numbervar i; for i := 1 to 3 step 'a' do 1", 29185, ""},
        {u"numbervar array a; a[2] := 'x'", 29185, ""},
        {u"numbervar x; x[2] := 1", 29264, ""},
        {u"numbervar x; redim x[2]", 29263, ""},
    });
}

TEST_F(TypeRulesTest, SubscriptsAndArrayLiterals)
{
    // A string's subscript is turned into an integer (int:2), while an array's stays a plain
    // number. One range among the items makes the others ranges too: [1 to 2, 3] holds (to-range
    // 3).
    expectRows({
        {u"'abc'[2]", 0, "(subscript \"abc\" int:2)"},
        {u"'abc'[1 to 2]", 0, "(subscript \"abc\" int:1...2)"},
        {u"[1, 2, 3][2]", 0, "(subscript (array (list 1 (list 2 3))) 2)"},
        {u"([1, 2, 3][1 to 2])[1]", 0, "(subscript (subscript (array (list 1 (list 2 3))) (to 1 2)) 1)"},
        {u"2 in [1 to 2, 3][1]", 0, "(in 2 (subscript (array (list (to 1 2) (to-range 3))) 1))"},
        {u"true[1]", 29203, ""},
        {u"'abc'['a']", 29185, ""},
        {u"[1, $2]", 29224, ""},
        {u"[1, 'a'][1]", 29185, ""},
        {u"[{Orders.Ordered}, {Orders.Shipped}][1]", 0,
            "(subscript (array (list (day-start {Orders.Ordered}) {Orders.Shipped})) 1)"},
    });
}

TEST_F(TypeRulesTest, AnArrayLiteralHoldsAtMostOneThousandItems)
{
    std::u16string items = u"[1";
    // The text opens with one item and the loop adds 1000 more, which makes 1001, one above the
    // limit.
    for (int i = 1; i < 1001; ++i)
        items += u", 1";
    items += u"][1]";
    const Outcome tooMany = compile(items.c_str());
    EXPECT_EQ(tooMany.status, 29218u);
    // The 1001st item: "[1" then 1000 times ", 1".
    EXPECT_EQ(tooMany.start, 2u + 999u * 3u + 2u);
    // The 7 characters cut off are the closing "][1]" (4) and one ", 1" (3). Putting the ending
    // back leaves exactly 1000 items, the largest accepted count.
    const std::u16string thousand = items.substr(0, items.size() - 7) + u"][1]";
    EXPECT_EQ(compile(thousand.c_str()).status, 0u);
}

TEST_F(TypeRulesTest, ArithmeticOperators)
{
    // Operands may change places: 2 * Price prints with the price first, and 1 + a date prints
    // like the date + 1. Order still matters where swapping would change the result, so 2 / Price
    // is refused. The status can also tell which side is wrong: true + 1 gives 29196 and 1 + true
    // gives 29202. Double negation, double not and unary plus leave no node behind, even with
    // folding off.
    expectRows({
        {u"2 * {Orders.Price}", 0, "(* {Orders.Price} 2)"},
        {u"{Orders.Price} * 2", 0, "(* {Orders.Price} 2)"},
        {u"{Orders.Price} * {Orders.Price}", 29185, ""},
        {u"{Orders.Price} / {Orders.Price}", 0, "(/ {Orders.Price} {Orders.Price})"},
        {u"2 / {Orders.Price}", 29185, ""},
        {u"2 ^ 'a'", 29185, ""},
        {u"true * 2", 29200, ""},
        {u"[1, 2] * 2", 29223, ""},
        {u"{Orders.Amount} + {Orders.Price}", 0, "(+ ($ {Orders.Amount}) {Orders.Price})"},
        {u"{Orders.Ordered} + 1", 0, "(+ {Orders.Ordered} int:1)"},
        {u"1 + {Orders.Ordered}", 0, "(+ {Orders.Ordered} int:1)"},
        {u"{Orders.Ordered} + {Orders.Packed}", 0, "(+ {Orders.Ordered} {Orders.Packed})"},
        {u"true + 1", 29196, ""},
        {u"1 + true", 29202, ""},
        {u"2 in (1 to 2) + (3 to 4)", 0, "(in 2 (+ (to-array (to 1 2)) (to-array (to 3 4))))"},
        {u"{Orders.Ordered} - {Orders.Ordered}", 0, "(- {Orders.Ordered} {Orders.Ordered})"},
        {u"{Orders.Shipped} - {Orders.Ordered}", 0, "(- {Orders.Shipped} (day-start {Orders.Ordered}))"},
        {u"{Orders.Ordered} - 1.5", 0, "(- {Orders.Ordered} 1.5)"},
        {u"'a' - 1", 29202, ""},
        {u"'a' & true", 0, "(& \"a\" True)"},
        {u"- -{Orders.Amount}", 0, "{Orders.Amount}"},
        {u"-5", 0, "-5"},
        {u"+{Orders.Amount}", 0, "{Orders.Amount}"},
        {u"not not (1 < 2)", 0, "(< 1 2)"},
        {u"$5", 0, "$5"},
        {u"$({Orders.Amount})", 0, "($ {Orders.Amount})"},
        {u"-'a'", 29200, ""},
    });
}

TEST_F(TypeRulesTest, RangesAndComparisons)
{
    // A date used as a range's lower end becomes day-start and as its upper end day-end, so the
    // whole last day is included. Comparing a date with a date-time turns into a test against that
    // day's range, with the date-time on the left whichever way it was written. For the same
    // reason (1 to 2) < 3 is mirrored to (> 3 (to 1 2)).
    expectRows({
        {u"{Orders.Ordered} to {Orders.Shipped}", 29219, ""},
        {u"3 in {Orders.Ordered} to {Orders.Shipped}", 29191, ""},
        {u"{Orders.Shipped} in {Orders.Ordered} to {Orders.Shipped}", 0,
            "(in {Orders.Shipped} (to (day-start {Orders.Ordered}) {Orders.Shipped}))"},
        {u"{Orders.Shipped} in {Orders.Shipped} to {Orders.Ordered}", 0,
            "(in {Orders.Shipped} (to {Orders.Shipped} (day-end {Orders.Ordered})))"},
        {u"1 to 'a'", 29185, ""},
        {u"true to true", 29201, ""},
        {u"{Orders.Shipped} = {Orders.Ordered}", 0, "(in {Orders.Shipped} (to-date-time-range (to-range {Orders.Ordered})))"},
        {u"{Orders.Ordered} = {Orders.Shipped}", 0, "(in {Orders.Shipped} (to-date-time-range (to-range {Orders.Ordered})))"},
        {u"[1, 2] = 2", 0, "(in 2 (array (list 1 2)))"},
        {u"1 = $1", 0, "(= ($ 1) $1)"},
        {u"1 = 'a'", 29185, ""},
        {u"'a' in 'abc'", 0, "(in \"a\" \"abc\")"},
        {u"true in [true]", 0, "(in True (array True))"},
        {u"1 in 'abc'", 29191, ""},
        {u"{Orders.Ordered} < {Orders.Shipped}", 0,
            "(> {Orders.Shipped} (to-date-time-range (to-range {Orders.Ordered})))"},
        {u"(1 to 2) < 3", 0, "(> 3 (to 1 2))"},
        {u"true < false", 29201, ""},
        {u"[1] < 2", 29223, ""},
        {u"'a' < 1", 29189, ""},
        {u"'a' like 'b*'", 0, "(like \"a\" \"b*\")"},
        {u"1 like 'b'", 29189, ""},
    });
}

TEST_F(TypeRulesTest, StringComparisonsAreNoted)
{
    // The flag must be set by equality, by membership in an array or a range, and by startswith,
    // since each of them compares text.
    EXPECT_EQ(compile(u"'a' = 'b'").flags.comparesStrings, 1);
    EXPECT_EQ(compile(u"'a' in ['b']").flags.comparesStrings, 1);
    EXPECT_EQ(compile(u"'a' startswith 'b'").flags.comparesStrings, 1);
    EXPECT_EQ(compile(u"'a' in 'a' to 'b'").flags.comparesStrings, 1);
    // The numeric comparison is the counter-check: a flag that was set for any comparison would
    // pass the lines above.
    EXPECT_EQ(compile(u"1 = 2").flags.comparesStrings, 0);
}

} // namespace
} // namespace compilertest
