// The default-syntax parser: operator precedence and associativity,
// statements, declarations, loops, select desugaring, option loop, custom
// function headers, and every error it raises at its offsets.
#include "formula/parser/FLLumoraSyntaxFormParser.h"

#include "formula/parser/FormulaParserLimits.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "foundation/module/CSModule.h"
#include "tests/formula/parser/ParserTestSupport.h"
#include "tests/support/SmallStackThread.h"

#include <string>

namespace {

using parsertest::ParseOutcome;

using FLLumoraSyntaxFormParserTest = parsertest::SyntaxParserTest<FLLumoraSyntaxFormParser>;
using parsertest::TreeCase;

TEST_F(FLLumoraSyntaxFormParserTest, ExpressionsBindByTheirLevels)
{
    const TreeCase cases[] = {
        {u"not True = False", "(= (not True) False)"},
        {u"-2^2", "(neg (^ 2 2))"},
        {u"3 in 1 to 5", "(in 3 (to 1 5))"},
        {u"1 + 2 * 3", "(+ 1 (* 2 3))"},
        {u"1 - 2 - 3", "(- (- 1 2) 3)"},
        {u"2 ^ 3 ^ 2", "(^ (^ 2 3) 2)"},
        {u"1 <> 2", "(not (= 1 2))"},
        {u"1 >= 2", "(not (< 1 2))"},
        {u"1 <= 2", "(not (> 1 2))"},
        {u"'a' & 'b' = 'ab'", "(= (& \"a\" \"b\") \"ab\")"},
        {u"True imp False eqv True xor False or True and False",
         "(imp True (eqv False (xor True (or False (and True False)))))"},
        {u"7 mod 4 \\ 2", "(mod 7 (\\ 4 2))"},
        {u"6 * 2 / 3 % 4", "(% (/ (* 6 2) 3) 4)"},
        {u"1 + 2 to 3 & 'x'", "(& (to (+ 1 2) 3) \"x\")"},
        {u"1 _to 2", "(_to 1 2)"},
        {u"1 to_ 2", "(to_ 1 2)"},
        {u"1 _to_ 2", "(_to_ 1 2)"},
        {u"is > 5", "(upFrom_ 5)"},
        {u"is <= 5", "(upTo 5)"},
        {u"upTo_ 5", "(upTo_ 5)"},
        {u"- - 1", "(neg (neg 1))"},
        {u"+$1", "(plus ($ 1))"},
        {u"'abc' startsWith 'a'", "(startsWith \"abc\" \"a\")"},
        {u"'abc' like 'a*'", "(like \"abc\" \"a*\")"},
        {u".5 + 5.", "(+ 0.5 5)"},
        {u"{Orders.Amount} * 2", "(* {Orders.Amount} 2)"},
        {u"Abs(-1)", "(call Abs (neg 1))"},
        {u"Round(1.25, 1)", "(call Round (list 1.25 1))"},
        {u"CurrentDate", "(call CurrentDate)"},
        {u"Red", "(call Red)"},
        {u"lmRed", "(call lmRed)"},
        {u"Tax(2)", "(call Tax 2)"},
        {u"[1, 2, 3][2]", "(subscript (array (list 1 (list 2 3))) 2)"},
    };
    for (const TreeCase& row : cases) {
        const ParseOutcome outcome = parse(row.text);
        EXPECT_EQ(outcome.status, 0u) << CString(row.text).ToUtf8() << ": " << outcome.message;
        EXPECT_EQ(outcome.tree, row.tree) << CString(row.text).ToUtf8();
    }
}

TEST_F(FLLumoraSyntaxFormParserTest, StatementsDeclarationsAndLoops)
{
    // Empty statements vanish, so '1;;2;' is just two. Declaring a variable again with the same
    // type is allowed, and a variable named Abs hides the function. A For node holds the end value
    // alone, or paired with the step when one is written: 'to 3' gives 3 and 'to 9 step 2' gives
    // (list 9 2).
    const TreeCase cases[] = {
        {u"1;;2;", "(seq 1 2)"},
        {u";1", "1"},
        {u"1 // the first\n+ 2 // and the second", "(+ 1 2)"},
        {u"numberVar x := 5; x + 1", "(seq (assign x:1 5) (+ x:1 1))"},
        {u"local stringVar s", "s:7"},
        {u"currencyVar range array r", "r:23"},
        {u"numberVar x; numberVar x; x", "(seq (seq x:1 x:1) x:1)"},
        {u"numberVar Abs; Abs", "(seq Abs:1 Abs:1)"},
        {u"numberVar array a; a[2] := 3; a[1]",
         "(seq (seq a:15 (assign-element (list a:15 2) 3)) (element a:15 1))"},
        {u"numberVar array a; redim preserve a[4]", "(seq a:15 (redim-preserve a:15 4))"},
        {u"numberVar i; for i := 1 to 9 step 2 do (i; exit for)",
         "(seq i:1 (for (list (for-init i:1 1) (list 9 2)) (seq i:1 (exit-for))))"},
        {u"numberVar i; for i := 1 to 3 do i", "(seq i:1 (for (list (for-init i:1 1) 3) i:1))"},
        {u"while True do exit while", "(while-do True (exit-while))"},
        {u"do 1 while False", "(do-while 1 False)"},
        {u"if True then 1 else if False then 2 else 3",
         "(if True (then-else 1 (if False (then-else 2 3))))"},
        {u"if True then 1", "(if True (then-else 1))"},
        {u"(1; 2) + 3", "(+ (seq 1 2) 3)"},
        {u"option loop 100; 1", "(seq (option-loop int:100) 1)"},
        {u"option loop 5", "(option-loop int:5)"},
    };
    for (const TreeCase& row : cases) {
        const ParseOutcome outcome = parse(row.text);
        EXPECT_EQ(outcome.status, 0u) << CString(row.text).ToUtf8() << ": " << outcome.message;
        EXPECT_EQ(outcome.tree, row.tree) << CString(row.text).ToUtf8();
    }
}

TEST_F(FLLumoraSyntaxFormParserTest, AnEmptyFormulaGivesNoTreeAndNoError)
{
    for (const char16_t* text : {u"", u"  \r\n\t", u"// only a comment", u";;"}) {
        const ParseOutcome outcome = parse(text);
        EXPECT_EQ(outcome.status, 0u);
        EXPECT_EQ(outcome.tree, "");
    }
}

// The subject is evaluated once: only the first test assigns it to the hidden variable, and later
// tests read that variable back.
TEST_F(FLLumoraSyntaxFormParserTest, SelectBecomesAChainOfTestsOfAHiddenVariable)
{
    // In the first row 3 lies in 1 to 5, so 'low' is taken; the next case sits in the else part.
    // The variable's number goes up with each select that has a case, which keeps two selects in
    // one formula apart. Without any case there is no test: the subject is followed by the
    // default, or by True if there is none.
    const TreeCase cases[] = {
        {u"select 3 case 1 to 5, 9: 'low' case 6: 'mid' default: 'high'",
         "(if (in (assign __selectExprVar1:28 3) (array (list (to 1 5) 9))) (then-else \"low\" "
         "(if (in __selectExprVar1:28 (array 6)) (then-else \"mid\" \"high\"))))"},
        {u"select 3 case 1: 'a'", "(if (in (assign __selectExprVar1:28 3) (array 1)) (then-else \"a\"))"},
        {u"select 1 case 1: 2; select 2 case 2: 3",
         "(seq (if (in (assign __selectExprVar1:28 1) (array 1)) (then-else 2)) "
         "(if (in (assign __selectExprVar2:28 2) (array 2)) (then-else 3)))"},
        {u"select 3 default: 4", "(seq 3 4)"},
        {u"select 3", "(seq 3 True)"},
    };
    for (const TreeCase& row : cases) {
        const ParseOutcome outcome = parse(row.text);
        EXPECT_EQ(outcome.status, 0u) << CString(row.text).ToUtf8() << ": " << outcome.message;
        EXPECT_EQ(outcome.tree, row.tree) << CString(row.text).ToUtf8();
    }
    // A select without cases declares nothing that later text could use.
    EXPECT_EQ(parse(u"select 3; __selectExprVar1").status, 29138u);
}

TEST_F(FLLumoraSyntaxFormParserTest, TheWholeSelectSpansFromSelectToItsLastBranch)
{
    FLLumoraSyntaxFormParser parser(m_environment.get());
    FLNodePtr tree;
    ASSERT_EQ(parser.parseFormula(u"select 3 case 1: 2 default: 44", m_formula, tree), 0u);
    EXPECT_EQ(tree->getStart(), 0u);
    // 30 is the length of the text, so the node reaches past the case to the end of 44. Its second
    // child, the then-else node, has to reach as far.
    EXPECT_EQ(tree->getEnd(), 30u);
    EXPECT_EQ(tree->getSecond()->getEnd(), 30u);
}

TEST_F(FLLumoraSyntaxFormParserTest, CustomFunctionsHaveAHeaderAndLocalParameters)
{
    // The header carries no name, and the function's value is that of its body, so no read of a
    // result variable follows it as in the Basic syntax. Without parameters the list is left out:
    // 'function () 1' is (function 1).
    const TreeCase cases[] = {
        {u"function (numberVar x, optional stringVar s := 'a') x",
         "(function (list x:1 (list (optional s:7 \"a\"))) x:1)"},
        {u"function () 1", "(function 1)"},
        {u"function (numberVar x) local numberVar y := x; y",
         "(function (list x:1) (seq (assign y:1 x:1) y:1))"},
    };
    for (const TreeCase& row : cases) {
        const ParseOutcome outcome = parse(row.text, m_function);
        EXPECT_EQ(outcome.status, 0u) << CString(row.text).ToUtf8() << ": " << outcome.message;
        EXPECT_EQ(outcome.tree, row.tree) << CString(row.text).ToUtf8();
    }
}

struct LumoraErrorCase {
    const char16_t* text;
    uint32_t id;
    // A missing last token is reported with start and end both at the text's length, as 2 and 2
    // for '(1'.
    uint32_t start;
    uint32_t end;
    bool inCustomFunction;
};

TEST_F(FLLumoraSyntaxFormParserTest, EveryErrorIsRaisedAtItsOffsets)
{
    // Comparisons do not chain: after 1 < 2 the rest, '< 3', is reported whole as 6 to 9. An
    // unknown name fails differently by place: 'x := 1' is rejected from 0 to its end, but in '1 +
    // x' only the x is. Two parameters of one name fail even with equal types, unlike declarations
    // in a body. The option loop count takes no sign or fraction, and 4294967296, which is 2 to
    // the power 32, is already too big.
    const LumoraErrorCase cases[] = {
        {u"do 1", 29128, 4, 4, false},
        {u"while True 1", 29128, 11, 12, false},
        {u"numberVar i; for i := 1 do 2", 29128, 24, 26, false},
        {u"numberVar i; for i := 1 to 2 3", 29128, 29, 30, false},
        {u"exit do", 29128, 5, 7, false},
        {u"if True 1", 29128, 8, 9, false},
        {u"option 5", 29128, 7, 8, false},
        {u"x (numberVar a) a", 29128, 0, 1, true},
        {u"function numberVar a", 29129, 9, 18, true},
        {u"numberVar array a; redim a 5", 29130, 27, 28, false},
        {u"(1", 29131, 2, 2, false},
        {u"Abs(1", 29131, 5, 5, false},
        {u"function (numberVar a", 29131, 21, 21, true},
        {u"[1", 29132, 2, 2, false},
        {u"numberVar array a; a[1", 29132, 22, 22, false},
        {u"1 +", 29133, 3, 3, false},
        {u"[]", 29133, 1, 2, false},
        {u"Abs(1,)", 29133, 6, 7, false},
        {u"if then 1", 29133, 3, 7, false},
        {u"function ()", 29133, 11, 11, true},
        {u"numberVar x; stringVar x", 29136, 23, 24, false},
        {u"function (numberVar a, numberVar a) 1", 29136, 33, 34, true},
        {u"for 1", 29137, 4, 5, false},
        {u"numberVar 5", 29137, 10, 11, false},
        {u"redim x[1]", 29137, 6, 7, false},
        {u"1 < 2 < 3", 29138, 6, 9, false},
        {u"x := 1", 29138, 0, 6, false},
        {u"1 )", 29138, 2, 3, false},
        {u"local x", 29139, 6, 7, false},
        {u"booleanVar range b", 29135, 11, 16, false},
        {u"numberVar i; for i = 1 to 2 do i", 29149, 19, 20, false},
        {u"function (optional numberVar a) a", 29149, 30, 31, true},
        {u"function (optional numberVar a := 1, numberVar b) a", 29128, 37, 46, true},
        {u"select 1 case 1 2", 29150, 16, 17, false},
        {u"select 1 case 1: 2 default 3", 29150, 27, 28, false},
        {u"is 5", 29152, 3, 4, false},
        {u"function () global numberVar x := 1; x", 29155, 12, 18, true},
        {u"option loop -1", 29156, 12, 13, false},
        {u"option loop 1.5", 29156, 12, 15, false},
        {u"option loop 4294967296", 29156, 12, 22, false},
        {u"option loop 100000000000000000000000000000000000000000000", 29156, 12, 57, false},
        {u"1 + x", 29133, 4, 5, false},
    };
    for (const LumoraErrorCase& row : cases) {
        const ParseOutcome outcome = parse(row.text, row.inCustomFunction ? m_function : nullptr);
        const std::string text = CString(row.text).ToUtf8();
        EXPECT_EQ(outcome.status, row.id) << text << ": " << outcome.message;
        EXPECT_EQ(outcome.start, row.start) << text;
        EXPECT_EQ(outcome.end, row.end) << text;
        EXPECT_EQ(outcome.tree, "") << text;
    }
}

TEST_F(FLLumoraSyntaxFormParserTest, MessagesNameTheMissingWord)
{
    EXPECT_EQ(parse(u"do 1").message, "The keyword 'while' is missing.");
    EXPECT_EQ(parse(u"if True then 1 else if True 2").message, "The keyword 'Then' is missing.");
    // The Basic parser reports the same id, 29139, but suggests 'String'; the example word belongs
    // to the syntax.
    EXPECT_EQ(parse(u"local x").message, "A variable type (for example, 'numberVar') is missing.");
}

TEST_F(FLLumoraSyntaxFormParserTest, NestingPastTheLimitFailsWithAStatus)
{
    // The first limit bounds nesting and the second the stack used, in bytes. The old limits have
    // to be put back at the end, or later tests would run under 40; EXPECT, unlike ASSERT, lets
    // the test go on to that line after a failure.
    const FormulaParserLimits previous = SetFormulaParserLimits(FormulaParserLimits{40, 1024 * 1024});
    std::u16string deep(100, u'(');
    deep += u'1';
    deep += std::u16string(100, u')');
    EXPECT_EQ(parse(deep.c_str()).status, 29322u);
    // Four levels stay within 40, and parentheses leave no node in the tree.
    EXPECT_EQ(parse(u"((((1))))").tree, "1");
    SetFormulaParserLimits(previous);
}

TEST_F(FLLumoraSyntaxFormParserTest, PrefixOperatorsAreReadByALoopAndBoundByTheTreeDepth)
{
    // The operand is a level too: 39 signs and the 1 make 40 and pass, while 40 signs make 41 and
    // fail.
    const FormulaTreeLimits previous = SetFormulaTreeLimits({40});
    EXPECT_EQ(parse(std::u16string(100, u'-').append(u"1").c_str()).status, 29322u);
    EXPECT_EQ(parse(std::u16string(40, u'-').append(u"1").c_str()).status, 29322u);
    EXPECT_EQ(parse(std::u16string(39, u'-').append(u"1").c_str()).status, 0u);
    // Operators read by the loop still have to nest in the order of the text, with the first one
    // outermost.
    EXPECT_EQ(parse(u"- not - 1").tree, "(neg (not (neg 1)))");
    SetFormulaTreeLimits(previous);
}

TEST_F(FLLumoraSyntaxFormParserTest, TheDefaultLimitStopsAHostileNestingWithoutExhaustingTheStack)
{
    // Running out of stack would end the whole process, not fail one test. Three ways to nest are
    // tried: brackets, statement bodies and else branches. The brackets are never closed, which
    // does not matter because the limit is met first.
    std::u16string deep(100000, u'[');
    EXPECT_EQ(parse(deep.c_str()).status, 29322u);
    std::u16string statements;
    for (int i = 0; i < 20000; ++i)
        statements += u"while True do ";
    statements += u"1";
    EXPECT_EQ(parse(statements.c_str()).status, 29322u);
    std::u16string chain;
    for (int i = 0; i < 50000; ++i)
        chain += u"if True then 1 else ";
    chain += u"2";
    EXPECT_EQ(parse(chain.c_str()).status, 29322u);
}

TEST_F(FLLumoraSyntaxFormParserTest, LongListsAndChainsOfRealFormulasParse)
{
    // Elements after a comma do not use up the nesting limit: 20001 of them pass under the
    // defaults. The else if chain does go deeper with each link, and 100 links have to fit.
    std::u16string list = u"[1";
    for (int i = 0; i < 20000; ++i)
        list += u", 1";
    list += u"]";
    EXPECT_EQ(parse(list.c_str()).status, 0u);
    std::u16string chain;
    for (int i = 0; i < 100; ++i)
        chain += u"if {Orders.Amount} = " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u" then 'x' else ";
    chain += u"'y'";
    EXPECT_EQ(parse(chain.c_str()).status, 0u);
}

TEST_F(FLLumoraSyntaxFormParserTest, TheStackLimitStopsAParseThatNeedsMore)
{
    // 2000 levels leave room for the 200 parentheses, so it is the 4096 bytes that stop this
    // parse. At 16 bytes for the two addresses in a 64-bit frame, two frames for each parenthesis
    // already need 6400.
    const FormulaParserLimits previous = SetFormulaParserLimits(FormulaParserLimits{2000, 4096});
    // A parenthesis passes through several frames of at least a return
    // address and a frame pointer each: 200 need far more than 4 KB.
    const std::u16string deep = std::u16string(200, u'(') + u"1" + std::u16string(200, u')');
    EXPECT_EQ(parse(deep.c_str()).status, 29322u);
    EXPECT_EQ(parse(u"1").status, 0u);
    SetFormulaParserLimits(previous);
}

TEST_F(FLLumoraSyntaxFormParserTest, TheDefaultLimitFitsAOneMegabyteThreadStack)
{
    // Each round goes through a parenthesis, a not and a bracket, so the depth is built from
    // several kinds of parser frames and not from one.
    std::u16string deepest;
    for (int i = 0; i < 5000; ++i)
        deepest += u"(not [";
    // The status is written on the other thread through a reference and checked after RunOnStackOf
    // returns, so that call has to wait for the thread to finish.
    uint32_t status = 0;
    RunOnStackOf(1024 * 1024, [&] {
        FLLumoraSyntaxFormParser parser(m_environment.get());
        FLNodePtr tree;
        status = parser.parseFormula(CString(deepest), nullptr, tree);
        // The failed parse leaves an error set for this thread, so it is cleared before the thread
        // is detached.
        ClearCurrentError();
        // The thread's error state goes with the thread.
        CSModule::getModule()->detachThread();
    });
    EXPECT_EQ(status, 29322u);
}

} // namespace
