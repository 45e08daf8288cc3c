// The Basic-syntax parser: its lexing (line ends, comments, continuation),
// the result variable, the block statements, select desugaring, custom
// function headers, and every error it raises at its offsets.
#include "formula/parser/FLBasicSyntaxFormParser.h"

#include "tests/formula/parser/ParserTestSupport.h"

namespace {

using parsertest::ParseOutcome;

using FLBasicSyntaxFormParserTest = parsertest::SyntaxParserTest<FLBasicSyntaxFormParser>;
using parsertest::TreeCase;

// Trees are compared as S-expressions in which a variable prints with a type number after its
// name, such as x:1 for a Number and n:28 for a name declared without a type. Every row ends with
// a read of Formula, even where the text is a lone Dim, because that last node gives the formula
// its value.
TEST_F(FLBasicSyntaxFormParserTest, StatementsAssignTheResultVariable)
{
    // In 'Formula = not True = False' the first = assigns and the second compares, and not binds
    // tighter than that comparison. Statements nest to the left, each new one wrapping those
    // before it. A Dim with bounds turns into redim-preserve, while one without leaves just the
    // variable node. Parentheses after an array variable mean an element, but after a function
    // name they mean a call.
    const TreeCase cases[] = {
        {u"formula = 5", "(seq (assign Formula:28 5) Formula:28)"},
        {u"Formula = not True = False", "(seq (assign Formula:28 (= (not True) False)) Formula:28)"},
        {u"formula = -2^2", "(seq (assign Formula:28 (neg (^ 2 2))) Formula:28)"},
        {u"formula = 3 in 1 to 5", "(seq (assign Formula:28 (in 3 (to 1 5))) Formula:28)"},
        {u"formula = 1 : formula = 2", "(seq (seq (assign Formula:28 1) (assign Formula:28 2)) Formula:28)"},
        {u"' a comment\nformula = 1 ' another\n", "(seq (assign Formula:28 1) Formula:28)"},
        {u"rem a remark\nformula = 1", "(seq (assign Formula:28 1) Formula:28)"},
        {u"formula = 1 + _\n  2", "(seq (assign Formula:28 (+ 1 2)) Formula:28)"},
        {u"Dim x As Number\nx = 2\nformula = x", "(seq (seq (seq x:1 (assign x:1 2)) (assign Formula:28 x:1)) Formula:28)"},
        {u"Dim a() As String, n", "(seq (seq a:21 n:28) Formula:28)"},
        {u"Dim a()", "(seq a:29 Formula:28)"},
        {u"Dim a(3) As Number", "(seq (redim-preserve a:15 3) Formula:28)"},
        {u"Dim r As Currency Range", "(seq r:10 Formula:28)"},
        {u"Dim a() As Number\nReDim Preserve a(5), a(6)", "(seq (seq a:15 (seq (redim-preserve a:15 5) (redim-preserve a:15 6))) Formula:28)"},
        {u"Dim a() As Number\na(2) = 7\nformula = a(2)",
         "(seq (seq (seq a:15 (assign-element (list a:15 2) 7)) (assign Formula:28 (element a:15 2))) Formula:28)"},
        {u"formula = Array(1, 2)", "(seq (assign Formula:28 (call Array (list 1 2))) Formula:28)"},
        {u"Call Abs(1)", "(seq (call Abs 1) Formula:28)"},
        {u"Let formula = 1", "(seq (assign Formula:28 1) Formula:28)"},
        {u"formula = {Orders.Amount}", "(seq (assign Formula:28 {Orders.Amount}) Formula:28)"},
        {u"option loop 10\nformula = 1", "(seq (seq (option-loop int:10) (assign Formula:28 1)) Formula:28)"},
    };
    for (const TreeCase& row : cases) {
        const ParseOutcome outcome = parse(row.text);
        EXPECT_EQ(outcome.status, 0u) << CString(row.text).ToUtf8() << ": " << outcome.message;
        EXPECT_EQ(outcome.tree, row.tree) << CString(row.text).ToUtf8();
    }
}

// A branch of If or Select is given True as its last node, and an empty one is True alone, so a
// taken branch gives True whatever its statements are. Loop bodies get no such node.
TEST_F(FLBasicSyntaxFormParserTest, BlocksHaveTheValueTrue)
{
    // Until conditions are wrapped in not, so 'Do Until True' is while-do (not True). Select
    // stores its subject in a hidden variable inside the first test, and the values of a Case
    // become one array for in: 'Case 1 To 5, Is > 9' tests 3 against 1 to 5 and upFrom_ 9. When
    // Case Else stands alone there is no test, so the subject is kept as a plain statement before
    // the branch.
    const TreeCase cases[] = {
        {u"If True Then formula = 1 Else formula = 2",
         "(seq (if True (then-else (seq (assign Formula:28 1) True) (seq (assign Formula:28 2) True))) Formula:28)"},
        {u"If True Then\nformula = 1\nElseIf False Then\nformula = 2\nElse\nEnd If",
         "(seq (if True (then-else (seq (assign Formula:28 1) True) (if False (then-else (seq (assign Formula:28 2) True) "
         "True)))) Formula:28)"},
        {u"If True Then\nEnd If", "(seq (if True (then-else True)) Formula:28)"},
        {u"Dim i As Number\nFor i = 1 To 9 Step 2\nExit For\nNext i",
         "(seq (seq i:1 (for (list (for-init i:1 1) (list 9 2)) (exit-for))) Formula:28)"},
        {u"Dim i As Number\nFor i = 1 To 3\nNext", "(seq (seq i:1 (for (list (for-init i:1 1) 3))) Formula:28)"},
        {u"While False\nWend", "(seq (while-wend False) Formula:28)"},
        {u"Do While True\nExit Do\nLoop", "(seq (while-do True (exit-while)) Formula:28)"},
        {u"Do Until True\nLoop", "(seq (while-do (not True)) Formula:28)"},
        {u"Do\nformula = 1\nLoop Until True", "(seq (do-while (assign Formula:28 1) (not True)) Formula:28)"},
        {u"Select Case 3\nCase 1 To 5, Is > 9\nformula = 1\nCase Else\nformula = 2\nEnd Select",
         "(seq (if (in (assign __selectExprVar1:28 3) (array (list (to 1 5) (upFrom_ 9)))) (then-else (seq (assign "
         "Formula:28 1) True) (seq (assign Formula:28 2) True))) Formula:28)"},
        {u"Select Case 3\n\nCase Else\nformula = 2\nEnd Select",
         "(seq (seq 3 (seq (assign Formula:28 2) True)) Formula:28)"},
    };
    for (const TreeCase& row : cases) {
        const ParseOutcome outcome = parse(row.text);
        EXPECT_EQ(outcome.status, 0u) << CString(row.text).ToUtf8() << ": " << outcome.message;
        EXPECT_EQ(outcome.tree, row.tree) << CString(row.text).ToUtf8();
    }
}

TEST_F(FLBasicSyntaxFormParserTest, NamedConstantsNeedTheirPrefixAndTheResultVariableAnyCase)
{
    EXPECT_EQ(parse(u"FORMULA = lmRED").tree, "(seq (assign Formula:28 (call lmRED)) Formula:28)");
    const ParseOutcome unprefixed = parse(u"formula = Red");
    EXPECT_EQ(unprefixed.status, 29133u);
    // Offset 10 is where Red starts, just after the ten characters of 'formula = '.
    EXPECT_EQ(unprefixed.start, 10u);
    EXPECT_EQ(parse(u"formula = PreviousValue({Orders.Amount})").tree,
              "(seq (assign Formula:28 (call PreviousValue {Orders.Amount})) Formula:28)");
    // Declarators of the default syntax are plain names here.
    EXPECT_EQ(parse(u"numberVar = 1").status, 29143u);
}

TEST_F(FLBasicSyntaxFormParserTest, OnlyCommentsAndBlankLinesGiveNoTree)
{
    // Colons and line ends both separate statements, and a comment may start with ' or rem. With
    // no statement at all, the closing read of Formula is left out too.
    for (const char16_t* text : {u"", u"\n\n", u"' nothing\n  \n rem more", u":\n:"}) {
        const ParseOutcome outcome = parse(text);
        EXPECT_EQ(outcome.status, 0u) << CString(text).ToUtf8();
        EXPECT_EQ(outcome.tree, "") << CString(text).ToUtf8();
    }
}

// The function's own name takes the place of Formula as the result variable and is typed by the As
// clause after the parameters: Tax:1 for Number, Tax:7 for String and Tax:28 with no clause.
// Passing m_function makes the parser expect this header. The name matches in any case, since tax
// still prints as Tax.
TEST_F(FLBasicSyntaxFormParserTest, ACustomFunctionIsHeadedByItsOwnName)
{
    const TreeCase cases[] = {
        {u"Function Tax(x As Number, Optional y = 2) As Number\nTax = x * y\nEnd Function",
         "(seq (function (list x:1 (list (optional y:28 2))) (assign Tax:1 (* x:1 y:28))) Tax:1)"},
        {u"\nFunction tax() As String\nEnd Function\n", "(seq (function Tax:7) Tax:7)"},
        {u"Function Tax(a())\nExit Function\nEnd Function", "(seq (function (list a:29) (exit-function)) Tax:28)"},
    };
    for (const TreeCase& row : cases) {
        const ParseOutcome outcome = parse(row.text, m_function);
        EXPECT_EQ(outcome.status, 0u) << CString(row.text).ToUtf8() << ": " << outcome.message;
        EXPECT_EQ(outcome.tree, row.tree) << CString(row.text).ToUtf8();
    }
}

struct BasicErrorCase {
    const char16_t* text;
    uint32_t id;
    // Offsets count from the start of the text and end is exclusive. An error at the end of the
    // text has both equal to its length, as 13 and 13 for 'formula = 1 +'.
    uint32_t start;
    uint32_t end;
    bool inCustomFunction;
};

TEST_F(FLBasicSyntaxFormParserTest, EveryErrorIsRaisedAtItsOffsets)
{
    // A one-line If is closed by its line end, so the End If at 42 is left over. In 'formula = 4
    // // 2' the second slash, at 13, is the error, as // starts no comment here; a single quote
    // does start one, so a quoted 'x' leaves the value missing. A second Dim of x fails even with
    // the same type, and formula is no result variable inside a custom function.
    const BasicErrorCase cases[] = {
        {u"1 + 2", 29143, 0, 1, false},
        {u"formula = 1 +", 29133, 13, 13, false},
        {u"formula = 4 // 2", 29133, 13, 14, false},
        {u"If True Then formula = 1 Else formula = 2\nEnd If", 29138, 42, 48, false},
        {u"If True formula = 1", 29128, 8, 15, false},
        {u"If True Then\nformula = 1", 29159, 24, 24, false},
        {u"If True Then\nEnd Select", 29128, 17, 23, false},
        {u"If True Then\nElseIf False Then formula = 1\nEnd If", 29147, 31, 38, false},
        {u"If True Then\nElse formula = 1\nEnd If", 29147, 18, 25, false},
        {u"Do formula = 1", 29128, 3, 10, false},
        {u"Do\nLoop", 29128, 7, 7, false},
        {u"Do While True formula = 1", 29147, 14, 21, false},
        {u"While True\nformula = 1", 29128, 22, 22, false},
        {u"Dim i As Number\nFor i = 1 To 2\nNext j", 29148, 36, 37, false},
        {u"Dim i As Number\nFor i := 1", 29145, 22, 23, false},
        {u"For j = 1 To 2", 29137, 4, 5, false},
        {u"Dim i As Number\nFor i = 1 2", 29128, 26, 27, false},
        {u"Dim i As Number\nFor i = 1 To 2\nformula = 1", 29128, 42, 42, false},
        {u"Exit Function", 29128, 5, 13, false},
        {u"Select 3", 29128, 7, 8, false},
        {u"Select Case 3\nCase 1\nformula = 1", 29159, 32, 32, false},
        {u"Select Case 3\nCase 1\nEnd If", 29128, 25, 27, false},
        {u"Select Case\n", 29133, 11, 12, false},
        {u"Dim x\nDim x", 29146, 10, 11, false},
        {u"Dim 5", 29137, 4, 5, false},
        {u"Dim a(3)", 29151, 8, 8, false},
        {u"Dim x As Thing", 29139, 9, 14, false},
        {u"Dim b As Boolean Range", 29135, 17, 22, false},
        {u"Call x", 29144, 5, 6, false},
        {u"Let 1 = 2", 29137, 4, 5, false},
        {u"formula 5", 29145, 8, 9, false},
        {u"formula = Abs(1", 29131, 15, 15, false},
        {u"Dim a() As Number\nReDim a 5", 29129, 26, 27, false},
        {u"formula = [1]", 29133, 10, 11, false},
        {u"formula = 'x'", 29133, 13, 13, false},
        {u"Function Other()\nEnd Function", 29154, 9, 14, true},
        {u"formula = 1", 29128, 0, 7, true},
        {u"Function Tax()\nformula = 1", 29143, 15, 22, true},
        {u"Function Tax()\nGlobal x", 29155, 15, 21, true},
        {u"Function Tax(Optional a = 1, b)\nEnd Function", 29128, 29, 30, true},
        {u"Function Tax(Optional a)\nEnd Function", 29145, 23, 24, true},
        {u"Function Tax(a(1))\nEnd Function", 29131, 15, 16, true},
        {u"Function Tax()\nEnd", 29128, 18, 18, true},
        {u"Function Tax()", 29159, 14, 14, true},
        {u"Function Tax() x\nEnd Function", 29147, 15, 16, true},
        {u"option loop 1 formula = 1", 29138, 14, 25, false},
        {u"option loop 1.5", 29156, 12, 15, false},
    };
    for (const BasicErrorCase& row : cases) {
        const ParseOutcome outcome = parse(row.text, row.inCustomFunction ? m_function : nullptr);
        const std::string text = CString(row.text).ToUtf8();
        EXPECT_EQ(outcome.status, row.id) << text << ": " << outcome.message;
        EXPECT_EQ(outcome.start, row.start) << text;
        EXPECT_EQ(outcome.end, row.end) << text;
        // A failed parse must hand back no tree, even after some statements have already been
        // read.
        EXPECT_EQ(outcome.tree, "") << text;
    }
}

TEST_F(FLBasicSyntaxFormParserTest, MessagesNameTheExpectedWords)
{
    EXPECT_EQ(parse(u"If True Then\nformula = 1").message, "'End If' is expected here.");
    // The name in the message comes from m_function, not from the header that was parsed.
    EXPECT_EQ(parse(u"Function Other()\nEnd Function", m_function).message,
              "The custom function name 'Tax' is expected here.");
    EXPECT_EQ(parse(u"Dim x As Thing").message, "A variable type (for example, 'String') is missing.");
}

TEST_F(FLBasicSyntaxFormParserTest, DeepBlocksStopAtTheNestingLimit)
{
    // None of the 20000 blocks is closed, yet the expected status is the nesting limit's and not
    // the 29159 of a missing End If, so the parser has to stop before it reaches the end of the
    // text.
    std::u16string text;
    for (int i = 0; i < 20000; ++i)
        text += u"If True Then\n";
    EXPECT_EQ(parse(text.c_str()).status, 29322u);
}

} // namespace
