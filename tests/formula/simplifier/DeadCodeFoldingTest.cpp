// The rewrites after folding: logical operators with a constant operand,
// branches and loops that constant conditions make dead, selects on a
// constant, and a formula that only assigns its local result.
#include "tests/formula/FormulaSyntaxes.h"
#include "tests/formula/simplifier/SimplifierTestSupport.h"

namespace simplifiertest {
namespace {


// Both members point at string literals: the formula as it is compiled, and the S-expression
// expected of the tree after folding. A rewrite that gives an equivalent tree of another shape
// therefore still fails its row.
struct RewriteRow {
    const char16_t* text;
    const char* tree;
};

class DeadCodeFoldingTest : public SimplifierTest {
protected:
    // Each row is a compile of its own through treeOf, which also expects status 0. A mismatch is
    // reported with the formula's text and the loop goes on, so one run shows all the rows that
    // differ. Leaving out syntax passes 0; Basic formulas need Basic.
    void expectRows(std::initializer_list<RewriteRow> rows, uint32_t syntax = 0)
    {
        for (const RewriteRow& row : rows)
            EXPECT_EQ(treeOf(row.text, syntax), row.tree) << CString(row.text).ToUtf8();
    }
};

TEST_F(DeadCodeFoldingTest, ALogicalOperatorWithAConstantOperandKeepsWhatDecides)
{
    // The declaration leaves a first (value b:3), so the operator's result is the second part of
    // the seq. A constant on the left that decides removes b, as in false and b, which becomes
    // False. With the same constant on the right the operator stays: b and false is not reduced to
    // False. A constant that decides nothing gives way to b on either side. Rows such as true xor
    // b, which would need a negation, stay as they are.
    expectRows({
        // The left operand may have effects: it stays unless it is constant.
        {u"booleanvar b; b and false", "(seq (value b:3) (and (value b:3) False))"},
        {u"booleanvar b; false and b", "(seq (value b:3) False)"},
        {u"booleanvar b; true and b", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; b and true", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; b or true", "(seq (value b:3) (or (value b:3) True))"},
        {u"booleanvar b; true or b", "(seq (value b:3) True)"},
        {u"booleanvar b; false or b", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; b or false", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; false xor b", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; b xor false", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; true xor b", "(seq (value b:3) (xor True (value b:3)))"},
        {u"booleanvar b; true eqv b", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; b eqv true", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; false imp b", "(seq (value b:3) True)"},
        {u"booleanvar b; true imp b", "(seq (value b:3) (value b:3))"},
        {u"booleanvar b; b imp false", "(seq (value b:3) (imp (value b:3) False))"},
    });
}

TEST_F(DeadCodeFoldingTest, ConstantConditionsDropDeadBranchesAndLoops)
{
    // A for loop is dropped when its constant bounds and step leave nothing to run: 10 to 1 gets
    // the default step 1, which starts past the end, and 1 to 10 with step -1 starts past it the
    // other way. What remains of a dropped loop is the constant True. A step of 0, or a bound such
    // as n that is not constant, keeps the loop.
    expectRows({
        {u"numbervar x; if true then x := 1 else x := 2", "(seq (value x:1) (assign x:1 1))"},
        {u"numbervar x; if false then x := 1 else x := 2", "(seq (value x:1) (assign x:1 2))"},
        {u"numbervar x; while false do x := 1", "(seq (value x:1) True)"},
        {u"numbervar x; while x < 3 do x := x + 1",
         "(seq (value x:1) (while-do (< (value x:1) 3) (assign x:1 (+ (value x:1) 1))))"},
        // The body of a do loop runs once whatever its condition.
        {u"numbervar x; do x := 1 while false", "(seq (value x:1) (do-while (assign x:1 1) False))"},
        {u"numbervar i; for i := 10 to 1 do i", "(seq (value i:1) True)"},
        {u"numbervar i; for i := 1 to 10 step -1 do i", "(seq (value i:1) True)"},
        {u"numbervar i; for i := 10 to 1 step -1 do i",
         "(seq (value i:1) (for (list (for-init i:1 10) (list 1 -1)) (value i:1)))"},
        {u"numbervar i; for i := 1 to 10 step 0 do i",
         "(seq (value i:1) (for (list (for-init i:1 1) (list 10 0)) (value i:1)))"},
        {u"numbervar i; numbervar n; for i := 10 to n do i",
         "(seq (value i:1) (seq (value n:1) (for (list (for-init i:1 10) (list (value n:1) 1)) (value i:1))))"},
    });
    // In Basic the dropped loop still leaves its True between the declaration and the assignment.
    // The statements after the loop must survive with it.
    expectRows({{u"Dim x As Number\nWhile False\nx = 1\nWend\nFormula = x",
                 "(seq (value x:1) (seq True (seq (assign Formula:1 (value x:1)) (value Formula:1))))"}},
               Basic);
}

TEST_F(DeadCodeFoldingTest, ASelectOnAConstantKeepsOnlyTheMatchingCase)
{
    // The selector is matched against the cases in order: 3 passes case 1 and falls within 3 to 5,
    // giving "b", while 9 matches neither and takes the default. The selector is folded first, so
    // 1 + 1 finds case 2. When folding stops, the first test that remains must hold the assignment
    // to __selectExprVar1, because the later tests read that variable.
    expectRows({
        {u"select 3 case 1: 'a' case 3 to 5: 'b' default: 'c'", "\"b\""},
        {u"select 1 case 1: 'a' case 3 to 5: 'b' default: 'c'", "\"a\""},
        {u"select 9 case 1: 'a' case 3 to 5: 'b' default: 'c'", "\"c\""},
        {u"select 9 case 1: 'a' case 3 to 5: 'b'", "\"\""},
        {u"select 1 + 1 case 1: 'a' case 2: 'b' default: 'c'", "\"b\""},
        {u"numbervar x; select 3 case 1: x := 1 case 3 to 5: (x := 2; x := x + 1) default: x := 3; x",
         "(seq (value x:1) (seq (assign x:1 2) (seq (assign x:1 (+ (value x:1) 1)) (value x:1))))"},
        // A selector or a case that can change stops the folding; a case
        // passed over hands the selector's assignment on to the next.
        {u"numbervar x; select x case 1: 'a' default: 'c'",
         "(seq (value x:1) (if (in (assign __selectExprVar1:1 (value x:1)) (array 1)) (then-else \"a\" \"c\")))"},
        {u"numbervar x; select 2 case x: 'a' case 2: 'b' default: 'c'",
         "(seq (value x:1) (if (in (assign __selectExprVar1:1 2) (array (value x:1))) (then-else \"a\" "
         "(if (in (value __selectExprVar1:1) (array 2)) (then-else \"b\" \"c\")))))"},
        {u"numbervar x; select 2 case 1: 'a' case x: 'b' case 2: 'c' default: 'd'",
         "(seq (value x:1) (if (in (assign __selectExprVar1:1 2) (array (value x:1))) (then-else \"b\" "
         "(if (in (value __selectExprVar1:1) (array 2)) (then-else \"c\" \"d\")))))"},
    });
    // The assignment is not reduced to the plain value 2, as a formula made of one assignment
    // would be: the True left in the sequence stands between it and the final read of Formula.
    expectRows({{u"Select Case 3\nCase 1\nFormula = 1\nCase 3 To 5\nFormula = 2\nCase Else\nFormula = 3\nEnd Select",
                 "(seq (assign Formula:1 2) (seq True (value Formula:1)))"}},
               Basic);
}

TEST_F(DeadCodeFoldingTest, AFormulaThatOnlyAssignsItsResultBecomesTheValue)
{
    // The shortcut needs a single assignment whose value is constant once folded: 2 + 3 qualifies.
    // Two assignments, or an earlier statement that sets x, keep the whole sequence. The third row
    // also shows that formula and Formula name the same result variable.
    expectRows(
        {
            {u"Formula = 5", "5"},
            {u"Formula = 2 + 3", "5"},
            {u"formula = 1\nFormula = 2", "(seq (assign Formula:1 1) (seq (assign Formula:1 2) (value Formula:1)))"},
            {u"Dim x As Number\nx = 2\nFormula = x + 1",
             "(seq (value x:1) (seq (assign x:1 2) (seq (assign Formula:1 (+ (value x:1) 1)) (value Formula:1))))"},
        },
        Basic);
    // Only a local variable: a shared one is read by other formulas.
    expectRows({{u"shared numbervar x := 5; x", "(seq (assign x:1 5) (value x:1))"},
                {u"local numbervar x := 5; x", "5"}});
}

} // namespace
} // namespace simplifiertest
