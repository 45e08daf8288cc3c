// Constant folding: what folds, what is kept, and when a failing part is
// the compile's error. Calls are built by hand where a case needs one.
#include "formula/encoder/FLEncoder.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "tests/formula/simplifier/SimplifierTestSupport.h"
#include "tests/formula/tree/ParseTreeBuilding.h"

namespace simplifiertest {
namespace {

struct FoldRow {
    const char16_t* text;
    const char* tree;
};

TEST_F(SimplifierTest, OperatorsOverConstantsBecomeTheirValue)
{
    // Inner parts fold first and feed the outer ones: 1 + 2 becomes 3, then 1 to 3 becomes a
    // range, then 2 in it becomes True. Subscripts count from 1, so [2, 2][1] is the first element
    // and 'abc'[1 to 2] is "ab". A number added to a currency amount gives currency.
    const FoldRow rows[] = {
        {u"1 + 2 * 3", "7"},
        {u"-(2 + 3)", "-5"},
        {u"$1 + 2", "$3"},
        {u"2 in (1 to 1 + 2)", "True"},
        {u"3 in [1, 2 to 5]", "True"},
        {u"[1 + 1, 2][1]", "2"},
        {u"'abc'[1 to 2]", "\"ab\""},
        {u"if 1 < 2 then 'a' else 'b'", "\"a\""},
        {u"#2020-01-01# + 1", "#2458850 0#"},
        // Only what cannot change folds.
        {u"{Orders.Amount} + (1 + 2)", "(+ {Orders.Amount} 3)"},
        {u"numbervar x := 2 * 3; x", "(seq (assign x:1 6) (value x:1))"},
        {u"numbervar x; if x > 1 then 1 + 1 else 2 * 2", "(seq (value x:1) (if (> (value x:1) 1) (then-else 2 4)))"},
        {u"stringvar array s := ['a', 'b' + 'c']; s[1]",
         "(seq (assign s:21 (array (list \"a\" \"bc\"))) (element s:21 1))"},
    };
    for (const FoldRow& row : rows)
        EXPECT_EQ(treeOf(row.text), row.tree) << CString(row.text).ToUtf8();
}

TEST_F(SimplifierTest, AFoldedConstantHoldsTheValueInHundredthsOverTheWholeSpan)
{
    // This test compiles directly, without treeOf, because it needs the node itself: the printed
    // tree shows neither the type nor the span.
    FLFormCompiler compiler(environment.get(), nullptr);
    ASSERT_TRUE(compiler.init());
    FormulaCompilation compilation;
    ASSERT_EQ(compiler.compile(FLCompileRequest::ofText(u"1 + 2 * 3", 0), compilation), 0u);
    const FLParseTreeNode* root = compiler.getCheckedTree();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getKind(), uint32_t{NK_NumberConst});
    EXPECT_EQ(root->getValueType(), FLType::Number);
    // Numbers are held in hundredths, so 7 is 700.
    EXPECT_EQ(root->getNumber(), 700.0);
    EXPECT_EQ(root->getStart(), 0u);
    // The text has nine characters and the end is exclusive. The constant covers the whole
    // expression it replaced, so an error reported on it later points at all of it.
    EXPECT_EQ(root->getEnd(), 9u);
}

TEST_F(SimplifierTest, AFoldedRangeIsARangeConstantOfItsBounds)
{
    FLFormCompiler compiler(environment.get(), nullptr);
    ASSERT_TRUE(compiler.init());
    FormulaCompilation compilation;
    ASSERT_EQ(compiler.compile(FLCompileRequest::ofText(u"numbervar range r := 1 to 1 + 1.5; 2 in r", 0), compilation),
              0u);
    // The root is the sequence of the two statements, so its first child is the assignment and the
    // range is that assignment's second child.
    const FLParseTreeNode* assign = compiler.getCheckedTree()->getFirst();
    ASSERT_EQ(assign->getKind(), uint32_t{NK_Assign});
    const FLParseTreeNode* range = assign->getSecond();
    EXPECT_EQ(range->getKind(), uint32_t{NK_NumberRangeConst});
    EXPECT_EQ(range->getValueType(), FLType::NumberRange);
    EXPECT_EQ(range->getNumber(0), 100.0);
    // The upper bound folds before the range does: 1 + 1.5 is 2.5, held as 250 hundredths.
    EXPECT_EQ(range->getNumber(1), 250.0);
    EXPECT_EQ(range->getBoundByte(), FLRangeFlag::Closed);
}

TEST_F(SimplifierTest, APartThatFailsOnItsOwnFailsTheCompile)
{
    // The offsets are those of the reported error and stay 0 when the compile succeeds. The tree
    // is compared only for status 0, so the failing rows leave it empty.
    struct FailureRow {
        const char16_t* text;
        uint32_t status;
        uint32_t start;
        uint32_t end;
        // The tree kept when the compile succeeds.
        const char* tree;
    };
    // The span names the smallest part that failed, not the whole formula. In 7 + 1/0 the division
    // covers offsets 4 to 7; in (1 / 0) + 2 the span 0 to 7 takes in the parentheses.
    const FailureRow rows[] = {
        // Alone, the failing division is kept and fails when it runs.
        {u"1 / 0", 0, 0, 0, "(/ 1 0)"},
        {u"[1, 2][3]", 0, 0, 0, "(subscript (array (list 1 2)) 3)"},
        // Tried again part by part, it fails on its own.
        {u"(1 / 0) + 2", 29314, 0, 7, ""},
        {u"7 + 1/0", 29314, 4, 7, ""},
        {u"[1, 2][3] + 1", 29321, 0, 9, ""},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const compilertest::Outcome outcome = compile(row.text);
        EXPECT_EQ(outcome.status, row.status);
        EXPECT_EQ(outcome.start, row.start);
        EXPECT_EQ(outcome.end, row.end);
        if (row.status == 0) {
            EXPECT_EQ(outcome.tree, row.tree);
            // A kept failing operation still has to be encoded, as it is to fail at run time; a
            // failed compile must leave no code buffer behind.
            EXPECT_TRUE(outcome.compilation.hasCodeBuffer);
        } else {
            EXPECT_FALSE(outcome.compilation.hasCodeBuffer);
        }
    }
}

TEST_F(SimplifierTest, FieldsFoldOnlyWhereTheEnvironmentFixesTheirValue)
{
    // Both fields have a value in all the rows, so a field that is kept is kept because of the
    // switches and not for want of a value: 4 * 2 gives 8 and 10 + 1 gives 11.
    folds->setNumber(rate, 4);
    folds->setNumber(amount, 10);
    // A database field needs two things at once: the environment lets read-time fields fold, and
    // the field is known before reading. The third and fifth rows each lack one of them. The
    // permission for parameters does nothing for such a field.
    const struct {
        bool parametersFold;
        bool readTimeFieldsFold;
        bool amountKnownBeforeReading;
        const char16_t* text;
        const char* tree;
    } rows[] = {
        {true, false, false, u"{?Rate} * 2", "8"},
        {false, false, false, u"{?Rate} * 2", "(* {?Rate} 2)"},
        {true, true, false, u"{Orders.Amount} + 1", "(+ {Orders.Amount} 1)"},
        {false, true, true, u"{Orders.Amount} + 1", "11"},
        {false, false, true, u"{Orders.Amount} + 1", "(+ {Orders.Amount} 1)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        // The environment and the field outlive the row, so all three switches are set again
        // before each compile; otherwise a row would run with the answers of the one before.
        folds->parametersFold = row.parametersFold;
        folds->readTimeFieldsFold = row.readTimeFieldsFold;
        amount->setKnownBeforeReading(row.amountKnownBeforeReading ? 1 : 0);
        EXPECT_EQ(treeOf(row.text), row.tree);
    }
}

TEST_F(SimplifierTest, AParameterWithoutAValueOrRecompilingForItsOptionsIsKept)
{
    // Permission to fold is not enough. With no value set, getFieldValueList gives an empty list
    // and the parameter stays in the tree.
    folds->parametersFold = true;
    EXPECT_EQ(treeOf(u"{?Rate} * 2"), "(* {?Rate} 2)") << "no current value";
    folds->setNumber(rate, 4);
    RDFormulaFieldDefinition* formula = addFormula(u"Doubled", u"{?Rate} * 2");
    // The flag belongs to the formula, so the request is made from the formula and not from bare
    // text. It keeps the parameter even though the value 4 is now there to fold.
    formula->recompilingForParameters = 1;
    compilertest::Outcome outcome = run(FLCompileRequest::of(*formula));
    EXPECT_EQ(outcome.status, 0u);
    EXPECT_EQ(outcome.tree, "(* {?Rate} 2)");
    // With nothing but the flag cleared, the same formula folds to 8, which shows that the flag
    // alone held the folding back.
    formula->recompilingForParameters = 0;
    outcome = run(FLCompileRequest::of(*formula));
    EXPECT_EQ(outcome.tree, "8");
}

TEST_F(SimplifierTest, AFieldFoldsOnlyOnTheFirstTry)
{
    // When the whole fails, its parts are tried without fields: the
    // division by the parameter is left to run.
    folds->parametersFold = true;
    // The value 4 makes the parameter's formula the same sum as the constant one compiled at the
    // end. That one fails with 29314, so the difference comes from the field and not from the
    // numbers.
    folds->setNumber(rate, 4);
    const compilertest::Outcome withField = compile(u"({?Rate} / 0) + 2");
    EXPECT_EQ(withField.status, 0u);
    EXPECT_EQ(withField.tree, "(+ (/ {?Rate} 0) 2)");
    EXPECT_EQ(compile(u"(4 / 0) + 2").status, 29314u);
}

TEST_F(SimplifierTest, StringsCompareWithTheReportsCaseSetting)
{
    // The environment starts out ignoring case. The setting has to reach both plain comparison and
    // the matching of select cases: 'B' matches 'b' here, and falls to the default once case
    // counts.
    EXPECT_EQ(treeOf(u"'a' = 'A'"), "True");
    EXPECT_EQ(treeOf(u"select 'B' case 'a', 'b': 1 default: 2"), "1");
    folds->caseSensitive = true;
    EXPECT_EQ(treeOf(u"'a' = 'A'"), "False");
    EXPECT_EQ(treeOf(u"select 'B' case 'a', 'b': 1 default: 2"), "2");
}

TEST_F(SimplifierTest, LongRunsOfStatementsAreFoldedWithoutRecursion)
{
    // 20000 statements make a sequence nested about as deep as it is long. A simplifier that
    // called itself once for each statement would need that many stack frames.
    std::u16string statements = u"numbervar x; ";
    for (int i = 0; i < 20000; ++i)
        statements += u"x := 1 + 1; ";
    statements += u"x";
    const std::string tree = treeOf(statements.c_str());
    // Searching for any sum left over covers the whole run: if the simplifier stopped part way, a
    // later 1 + 1 would still be printed.
    EXPECT_EQ(tree.find("(+"), std::string::npos);
    EXPECT_NE(tree.find("(assign x:1 2)"), std::string::npos);
}

// Calls have no type rules yet: these trees are built and typed by hand.
class HandBuiltTreeTest : public SimplifierTest {
protected:
    // The callee is the node's first child and carries the function id; the arguments hang on the
    // second. The result type must be set by hand, since no type check runs before the simplifier
    // sees the tree.
    static FLNodePtr call(uint32_t functionId, FLValueType type, std::vector<FLNodePtr> arguments = {})
    {
        FLNodePtr made = treetest::callOf(std::move(arguments));
        made->getFirst()->setFunction(functionId, 0, nullptr);
        made->setValueType(type);
        return made;
    }
    // The value is given in whole units while the node reads back in hundredths: 1 + 1 built this
    // way folds to 200. The literals made here share one span, so these trees are no use for
    // telling operands apart by position.
    static FLNodePtr number(double value)
    {
        FLNodePtr made = treetest::numberNode(value);
        made->setSpan(21, 22);
        return made;
    }
    // Both operands are moved into the new node. Either may be null, which is how a malformed loop
    // is built further down.
    static FLNodePtr binary(uint32_t kind, FLValueType type, FLNodePtr first, FLNodePtr second)
    {
        FLNodePtr made = treetest::inner(kind, std::move(first), std::move(second));
        made->setValueType(type);
        return made;
    }

    // Runs the simplifier alone, without parser, type check or encoding. The tree is taken by
    // reference because folding may replace the root itself, so callers must look at it again
    // afterwards and not keep an older pointer.
    uint32_t simplify(FLNodePtr& tree, bool foldTimeDependent = true)
    {
        FLEncoder encoder(environment.get());
        FLSimplifier simplifier(environment.get(), &encoder);
        FLSimplifyFlags flags;
        flags.foldTimeDependent = foldTimeDependent;
        return simplifier.simplify(nullptr, flags, tree);
    }
    // Takes the tree over and prints what is left of it. For a failure that is expected, call
    // simplify and check the status.
    std::string simplified(FLNodePtr tree, bool foldTimeDependent = true)
    {
        EXPECT_EQ(simplify(tree, foldTimeDependent), 0u);
        return ParseTreeToSExpression(tree.get()).ToUtf8();
    }

    // Function ids of the built-in function table.
    static constexpr uint32_t Abs = 14;
    // Abs and CurrentDate fold, the latter only with permission; this one never does, which makes
    // it the call to use where a test needs one that stays.
    static constexpr uint32_t Rnd = 25;
    static constexpr uint32_t CurrentDate = 146;
};

TEST_F(HandBuiltTreeTest, PureCallsFoldAndRandomNumbersAreKept)
{
    // The inner call folds to 3 first, and the sum then has two constants and becomes 4.
    EXPECT_EQ(simplified(binary(NK_Add, FLType::Number,
                                call(Abs, FLType::Number, treetest::nodes(number(-3))), number(1))),
              "4");
    // The sum cannot fold while one operand is a call that stays, so both the call and the literal
    // 1 must still be printed.
    const std::string random = simplified(binary(NK_Add, FLType::Number, call(Rnd, FLType::Number), number(1)));
    EXPECT_NE(random.find("(call"), std::string::npos) << random;
    EXPECT_NE(random.find(" 1)"), std::string::npos) << random;
}

TEST_F(HandBuiltTreeTest, TheArgumentsOfAKeptCallFoldOneByOne)
{
    // The two arguments serve just to give the kept call something to fold; nothing checks them
    // against the function. The call stays at the root while 1 + 1 becomes 200 hundredths and 2 *
    // 3 becomes 600.
    FLNodePtr tree = call(Rnd, FLType::Number,
                          treetest::nodes(binary(NK_Add, FLType::Number, number(1), number(1)),
                                          binary(NK_Multiply, FLType::Number, number(2), number(3))));
    ASSERT_EQ(simplify(tree), 0u);
    const FLParseTreeNode* arguments = tree->getSecond();
    ASSERT_EQ(arguments->getKind(), uint32_t{NK_List});
    EXPECT_EQ(arguments->getFirst()->getKind(), uint32_t{NK_NumberConst});
    EXPECT_EQ(arguments->getFirst()->getNumber(), 200.0);
    EXPECT_EQ(arguments->getSecond()->getKind(), uint32_t{NK_NumberConst});
    EXPECT_EQ(arguments->getSecond()->getNumber(), 600.0);
}

TEST_F(HandBuiltTreeTest, TheDateFoldsOnlyWhenTimeDependentCallsMay)
{
    // The current date is taken from the environment's print date, so the result does not depend
    // on the day of the run: 2458850 plus 1 is 2458851.
    environment->setPrintDateTime(2458850, 0);
    const auto tomorrow = [&] {
        return binary(NK_Add, FLType::Date, call(CurrentDate, FLType::Date), number(1));
    };
    FLNodePtr folded = tomorrow();
    ASSERT_EQ(simplify(folded, true), 0u);
    EXPECT_EQ(folded->getKind(), uint32_t{NK_DateConst});
    EXPECT_EQ(folded->getWord(), 2458851u);
    FLNodePtr kept = tomorrow();
    // Without permission the call is kept, and with it the addition above it.
    ASSERT_EQ(simplify(kept, false), 0u);
    EXPECT_EQ(kept->getKind(), uint32_t{NK_Add});
}

TEST_F(HandBuiltTreeTest, ALoopWithoutItsHeaderIsNotSupported)
{
    // The loop is given a null header, which must end in an error status and not in a read through
    // the null child.
    FLNodePtr loop = binary(NK_For, FLType::Boolean, nullptr, number(1));
    loop->setSpan(3, 30);
    EXPECT_EQ(simplify(loop), uint32_t{Status::NotSupported});
    // The error record carries the loop's own span, 3 to 30, and not that of the body at 21 to 22.
    const FLFormulaErrorInfo* record = AsFormulaErrorInfo(GetCurrentError().get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getStart(), 3u);
    EXPECT_EQ(record->getEnd(), 30u);
    // The current error outlives the simplifier, so it is cleared here and cannot be taken for the
    // result of a later test.
    ClearCurrentError();
}

TEST_F(HandBuiltTreeTest, AnEmptyTreeStaysEmpty)
{
    // A null root is valid input: it succeeds and no node is made in its place.
    FLNodePtr none;
    EXPECT_EQ(simplify(none), 0u);
    EXPECT_EQ(none, nullptr);
}

} // namespace
} // namespace simplifiertest
