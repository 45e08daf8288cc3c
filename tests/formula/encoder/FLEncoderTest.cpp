/*
 * The tests turn formula text or hand-built nodes into a typed parse tree, encode it into a code
 * block and compare the block with an expected listing. The listing holds one line per
 * instruction, and a jump target such as @4 is the index of a line, counted from 0. A tree that
 * cannot be encoded must give a status, an empty block and a recorded error with the span of the
 * node at fault. The first fixture runs the encoder without a formula interface. The second has a
 * variable manager, and there a variable must be created in the manager before a formula that uses
 * it is encoded.
 */
#include "formula/encoder/FLEncoder.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/code/FLCodeBlock.h"
#include "formula/encoder/SequenceRelinking.h"
#include "formula/parser/ParseTreeSExpression.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "formula/tree/ParseTreeLists.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/formula/encoder/EncoderTestSupport.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace encodertest;
using Lines = std::vector<std::string>;

// The encoder here gets a null formula interface, so the formulas of these tests stay clear of
// variables. Those that need them belong to FLEncoderVariableTest.
class FLEncoderTest : public reporttest::ReportTest {
protected:
    // The code of `tree`, which must encode.
    Lines encoded(FLParseTreeNode* tree, const RefLabels& labels = {})
    {
        // The check on the status is not fatal, so after a failure the listing is still compared
        // and the difference shows up in the output. The labels map references to names, which
        // keeps the expected lines free of values that change from run to run.
        FLCodeBlock code;
        EXPECT_EQ(m_encoder.encode(nullptr, tree, code), 0u);
        return listCode(code, labels);
    }

    // The tree must outlive the encoding, so it is held here and only lent to encoded().
    Lines encodedText(const char16_t* text)
    {
        FLNodePtr tree = parseTyped(text);
        return encoded(tree.get());
    }

    // The error of a tree that must not encode, with `code` checked empty.
    RecordedError refused(FLParseTreeNode* tree, RDFieldDefinitionInterface* formula = nullptr)
    {
        // A refusal shows in three places that must agree: the returned status is not 0, the block
        // holds no half-written code, and the recorded error carries the same id as the status.
        // The error goes back to the caller, who checks the id and span it expects.
        FLCodeBlock code;
        const uint32_t status = m_encoder.encode(formula, tree, code);
        EXPECT_NE(status, 0u);
        EXPECT_TRUE(code.isEmpty());
        RecordedError recorded = takeRecordedError();
        EXPECT_EQ(recorded.id, status);
        return recorded;
    }

    // Makes the name node that a call or special node has as its first child. Library index 0 and
    // no custom function are the defaults; a test that needs others calls setFunction again on the
    // result.
    FLNodePtr functionName(uint32_t id, uint32_t start, uint32_t end)
    {
        FLNodePtr name;
        EXPECT_EQ(FLParseTreeNode::makeEmpty(start, end, name), 0u);
        name->setKind(NK_FunctionName);
        name->setFunction(id, 0, nullptr);
        return name;
    }

    reporttest::TestReport m_report;
    FLEncoder m_encoder{nullptr};
};

// One formula and its full listing. The closing opEnd is part of the expected lines, so an
// instruction too many at the end fails as well.
struct EncodedCodeCase {
    const char16_t* text;
    Lines code;
};

// Operands are pushed left to right before their operator, and their types pick the instruction:
// `1 + 2` adds numbers, `$1 + $2` currencies, and strings and arrays are joined. Number constants
// are stored as hundredths, so 1 is pushed as 100.
TEST_F(FLEncoderTest, OperatorsChooseTheirInstructionByOperandTypes)
{
    // Some rows pin down less obvious choices. `<>` has no instruction of its own and becomes an
    // equality followed by opNot, and a unary plus writes nothing. In `$6 / 3` only the left side
    // is converted to currency. The second operand of opMakeArray is the element count, the first
    // differs with the element type (15 for numbers, 21 for strings). Dates are day numbers:
    // 2459215 - 2458849 = 366, the length of the leap year 2020.
    const EncodedCodeCase cases[] = {
        {u"1 + 2", {"opPushNumber 100", "opPushNumber 200", "opAddNumber", "opEnd"}},
        {u"$1 + $2",
         {"opPushNumber 100", "opNumberToCurrency", "opPushNumber 200", "opNumberToCurrency", "opAddCurrency", "opEnd"}},
        {u"'ab' + 'c'", {"opPushString \"ab\"", "opPushString \"c\"", "opConcatStrings", "opEnd"}},
        {u"'a' & 1", {"opPushString \"a\"", "opPushNumber 100", "opConcatAsText", "opEnd"}},
        {u"[1] + [2]",
         {"opPushNumber 100", "opMakeArray 15 1", "opPushNumber 200", "opMakeArray 15 1", "opConcatArrays", "opEnd"}},
        {u"5 - 2", {"opPushNumber 500", "opPushNumber 200", "opSubtractNumber", "opEnd"}},
        {u"#2020-01-01# - 1", {"opPushDateTime 2458849 0", "opPushNumber 100", "opSubtractDateTimeDays", "opEnd"}},
        {u"2 * 3", {"opPushNumber 200", "opPushNumber 300", "opMultiplyNumber", "opEnd"}},
        {u"$6 / 3", {"opPushNumber 600", "opNumberToCurrency", "opPushNumber 300", "opDivideCurrency", "opEnd"}},
        {u"2 ^ 3", {"opPushNumber 200", "opPushNumber 300", "opPower", "opEnd"}},
        {u"7 \\ 2", {"opPushNumber 700", "opPushNumber 200", "opIntDivideNumber", "opEnd"}},
        {u"7 mod 2", {"opPushNumber 700", "opPushNumber 200", "opModNumber", "opEnd"}},
        {u"1 % 4", {"opPushNumber 100", "opPushNumber 400", "opPercent", "opEnd"}},
        {u"-1", {"opPushNumber 100", "opNegateNumber", "opEnd"}},
        {u"-$1", {"opPushNumber 100", "opNumberToCurrency", "opNegateCurrency", "opEnd"}},
        {u"+1", {"opPushNumber 100", "opEnd"}},
        {u"not true", {"opPushBoolean 1", "opNot", "opEnd"}},
        {u"'a' = 'b'", {"opPushString \"a\"", "opPushString \"b\"", "opEqualString", "opEnd"}},
        {u"1 <> 2", {"opPushNumber 100", "opPushNumber 200", "opEqualNumber", "opNot", "opEnd"}},
        {u"1 < 2", {"opPushNumber 100", "opPushNumber 200", "opLessNumber", "opEnd"}},
        {u"'a' > 'b'", {"opPushString \"a\"", "opPushString \"b\"", "opGreaterString", "opEnd"}},
        {u"#2020-01-01# < #2021-01-01#",
         {"opPushDateTime 2458849 0", "opPushDateTime 2459215 0", "opLessDateTime", "opEnd"}},
        {u"'ab' like 'a*'", {"opPushString \"ab\"", "opPushString \"a*\"", "opLike", "opEnd"}},
        {u"'ab' startsWith ['a', 'b']",
         {"opPushString \"ab\"", "opPushString \"a\"", "opPushString \"b\"", "opMakeArray 21 2", "opStartsWithAny",
          "opEnd"}},
        {u"3 in 1 to 5",
         {"opPushNumber 300", "opPushNumber 100", "opPushNumber 500", "opMakeRange 3", "opInNumberRange", "opEnd"}},
        {u"3 in [1, 2]",
         {"opPushNumber 300", "opPushNumber 100", "opPushNumber 200", "opMakeArray 15 2", "opInNumberArray", "opEnd"}},
        {u"'b' in 'abc'", {"opPushString \"b\"", "opPushString \"abc\"", "opInString", "opEnd"}},
        {u"'abc'[2]", {"opPushString \"abc\"", "opPushNumber 200", "opStringCharacter", "opEnd"}},
        {u"[1, 2][1 to 2]",
         {"opPushNumber 100", "opPushNumber 200", "opMakeArray 15 2", "opPushNumber 100", "opPushNumber 200",
          "opMakeRange 3", "opArraySubrange", "opEnd"}},
    };
    // The rows share one assertion, so the formula is added to the message to tell which one
    // failed; the rows after it still run.
    for (const EncodedCodeCase& row : cases)
        EXPECT_EQ(encodedText(row.text), row.code) << CString(row.text).ToUtf8();
}

// The operand of opMakeRange is a set of bits. Bit 1 says that the end belongs to the range and
// bit 2 that the start does, so `1 to 5` gives 3, `1 _to 5` gives 1 and `1 to_ 5` gives 2.
TEST_F(FLEncoderTest, RangeOperatorsWriteTheirBoundFlags)
{
    // The one-sided ranges push a single value and add a bit for the missing side: 8 for upTo, 4
    // for upFrom. The bit of the missing side's inclusion stays set, so `upTo 5` is 8 + 2 + 1 = 11
    // and `upTo_ 5` drops the end bit to 10, while `upFrom 5` is 4 + 2 + 1 = 7 and `upFrom_ 5`
    // drops the start bit to 5.
    const EncodedCodeCase cases[] = {
        {u"1 to 5", {"opPushNumber 100", "opPushNumber 500", "opMakeRange 3", "opEnd"}},
        {u"1 _to 5", {"opPushNumber 100", "opPushNumber 500", "opMakeRange 1", "opEnd"}},
        {u"1 to_ 5", {"opPushNumber 100", "opPushNumber 500", "opMakeRange 2", "opEnd"}},
        {u"1 _to_ 5", {"opPushNumber 100", "opPushNumber 500", "opMakeRange 0", "opEnd"}},
        {u"upTo 5", {"opPushNumber 500", "opMakeRange 11", "opEnd"}},
        {u"upTo_ 5", {"opPushNumber 500", "opMakeRange 10", "opEnd"}},
        {u"upFrom 5", {"opPushNumber 500", "opMakeRange 7", "opEnd"}},
        {u"upFrom_ 5", {"opPushNumber 500", "opMakeRange 5", "opEnd"}},
    };
    for (const EncodedCodeCase& row : cases)
        EXPECT_EQ(encodedText(row.text), row.code) << CString(row.text).ToUtf8();
}

TEST_F(FLEncoderTest, TheRightOperandOfAndOrImpIsJumpedOverWhenTheLeftDecides)
{
    // Imp uses the same layout with true as the value for a false left. Xor tests the right
    // operand and negates the left one when the right is true: in `true xor false` the jump to @4
    // skips opNot, and the left value, true, is the result.
    const EncodedCodeCase cases[] = {
        // And: a false left jumps past the right to push false.
        {u"true and false",
         {"opPushBoolean 1", "opJumpIfFalse @4", "opPushBoolean 0", "opJump @5", "opPushBoolean 0", "opEnd"}},
        // Or: a true left pushes true and jumps past the right.
        {u"false or true",
         {"opPushBoolean 0", "opJumpIfFalse @4", "opPushBoolean 1", "opJump @5", "opPushBoolean 1", "opEnd"}},
        {u"false imp false",
         {"opPushBoolean 0", "opJumpIfFalse @4", "opPushBoolean 0", "opJump @5", "opPushBoolean 1", "opEnd"}},
        // Xor and Eqv read both operands.
        {u"true xor false", {"opPushBoolean 1", "opPushBoolean 0", "opJumpIfFalse @4", "opNot", "opEnd"}},
        {u"true eqv false", {"opPushBoolean 1", "opPushBoolean 0", "opEqualBoolean", "opEnd"}},
    };
    for (const EncodedCodeCase& row : cases)
        EXPECT_EQ(encodedText(row.text), row.code) << CString(row.text).ToUtf8();
}

// A statement leaves one value, which opPop discards unless it is the last of its sequence. Loops
// follow the same rule: the body's value is popped on each pass, and the loop itself ends by
// pushing true as its own value.
TEST_F(FLEncoderTest, StatementsAndLoopsJumpToPatchedTargets)
{
    // A loop that tests at its end jumps back with the same instruction that leaves a loop testing
    // at its start, so the condition is negated first: opNot turns a true condition to false, and
    // opLoopJumpIfFalse @0 repeats the body. An `exit while` writes opPopN even with no `for` loop
    // open, hence the count 0. The opPop behind its jump is the ordinary end of a statement, which
    // the encoder writes although the exit has already left.
    const EncodedCodeCase cases[] = {
        {u"if 1 < 2 then 'a' else 'b'",
         {"opPushNumber 100", "opPushNumber 200", "opLessNumber", "opJumpIfFalse @6", "opPushString \"a\"",
          "opJump @7", "opPushString \"b\"", "opEnd"}},
        {u"1; 2; 3", {"opPushNumber 100", "opPop", "opPushNumber 200", "opPop", "opPushNumber 300", "opEnd"}},
        {u"while true do 1",
         {"opPushBoolean 1", "opLoopJumpIfFalse @5", "opPushNumber 100", "opPop", "opJump @0", "opPushBoolean 1",
          "opEnd"}},
        {u"do 1 while false",
         {"opPushNumber 100", "opPop", "opPushBoolean 0", "opNot", "opLoopJumpIfFalse @0", "opPushBoolean 1",
          "opEnd"}},
        // The exit lands after the loop's test, before the loop's value.
        {u"while true do exit while",
         {"opPushBoolean 1", "opLoopJumpIfFalse @6", "opPopN 0", "opJump @6", "opPop", "opJump @0",
          "opPushBoolean 1", "opEnd"}},
        {u"do (exit while) while true",
         {"opPopN 0", "opJump @6", "opPop", "opPushBoolean 1", "opNot", "opLoopJumpIfFalse @0", "opPushBoolean 1",
          "opEnd"}},
        {u"option loop 10; 1", {"opSetLoopLimit 10", "opPop", "opPushNumber 100", "opEnd"}},
    };
    for (const EncodedCodeCase& row : cases)
        EXPECT_EQ(encodedText(row.text), row.code) << CString(row.text).ToUtf8();
}

TEST_F(FLEncoderTest, AnExitWhileLeavesTheInnermostLoop)
{
    // The inner loop's exit must not reach the outer loop's end.
    EXPECT_EQ(encodedText(u"while true do (while false do exit while; 2)"),
              (Lines{"opPushBoolean 1", "opLoopJumpIfFalse @13",                                  // outer test
                     "opPushBoolean 0", "opLoopJumpIfFalse @8", "opPopN 0", "opJump @8", "opPop", "opJump @2",
                     "opPushBoolean 1", "opPop", "opPushNumber 200", "opPop", "opJump @0", "opPushBoolean 1",
                     "opEnd"}));
}

TEST_F(FLEncoderTest, AnExitDoInsideWhileWendLeavesTheEnclosingDoLoop)
{
    // The second argument, 1, selects Basic syntax, which has the Wend and Loop forms used here.
    FLNodePtr tree = parseTyped(u"Do While True\nWhile False\nExit Do\nWend\nLoop", 1);
    // The first child is taken out below, which gives the loops only if the root is a sequence.
    // The null interface of this fixture's encoder offers no manager in which the result variable
    // in the second child could be looked up.
    ASSERT_EQ(tree->getKind(), NK_Sequence);
    // The loops alone, without the Basic formula's result variable.
    FLNodePtr loops = tree->takeFirst();
    EXPECT_EQ(encoded(loops.get()),
              (Lines{"opPushBoolean 1", "opLoopJumpIfFalse @11", "opPushBoolean 0", "opLoopJumpIfFalse @8", "opPopN 0",
                     "opJump @11", "opPop", "opJump @2", "opPushBoolean 1", "opPop", "opJump @0", "opPushBoolean 1",
                     "opEnd"}));
}

// The other tests compare listings, which show no spans and hide the layout. This one fixes the
// stored form itself, so a change of opcode, field order or field width fails here.
TEST_F(FLEncoderTest, InstructionsAreWrittenByteForByteWithTheirSpans)
{
    FLNodePtr tree = parseTyped(u"1 + 2");
    FLCodeBlock code;
    ASSERT_EQ(m_encoder.encode(nullptr, tree.get(), code), 0u);
    // An instruction starts with 9 bytes: the opcode, then start and end as 4-byte little-endian
    // integers. Operands follow. A number is an 8-byte double of the value in hundredths, so 1 is
    // stored as 100.0, whose two highest bytes are 0x40 and 0x59; that makes 17 bytes for a push.
    // The sum has no operand and carries the span of the whole expression.
    const std::vector<uint8_t> expected = {
        2,  0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x59, 0x40, // 1 at 0-1
        2,  4, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x69, 0x40, // 2 at 4-5
        43, 0, 0, 0, 0, 5, 0, 0, 0,                              // the sum at 0-5
        0,  0, 0, 0, 0, 0, 0, 0, 0,                              // opEnd, no span
    };
    EXPECT_EQ(std::vector<uint8_t>(code.getBytes().begin(), code.getBytes().end()), expected);
}

// An empty string still has an operand: 2 bytes behind the 9 of the instruction's start, which
// makes 11. With 9 bytes for opEnd the block is 20 bytes long, with no spare room at its end.
TEST_F(FLEncoderTest, AnEmptyStringTakesElevenBytesAndTheBlockItsExactSize)
{
    FLNodePtr tree = parseTyped(u"''");
    FLCodeBlock code;
    ASSERT_EQ(m_encoder.encode(nullptr, tree.get(), code), 0u);
    EXPECT_EQ(code.getLength(), 11u + 9u);
}

// A null tree counts as success, not as an error, and does not even get an opEnd. The block starts
// with three bytes in it, so the test also shows that encode clears earlier contents.
TEST_F(FLEncoderTest, AnEmptyTreeGivesNoCode)
{
    FLCodeBlock code(std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(m_encoder.encode(nullptr, nullptr, code), 0u);
    EXPECT_TRUE(code.isEmpty());
}

// The constants are built by hand, which lets the test choose a different value for nearly every
// operand. An operand read from the wrong place then shows in the listing.
TEST_F(FLEncoderTest, ConstantsOfEveryKindArePushedWithTheirOperands)
{
    struct ConstantCase {
        uint32_t kind;
        FLValueType type;
        const char* code;
    };
    const ConstantCase cases[] = {
        {NK_IntegerConst, FLType::Number, "opPushInteger 7"},
        {NK_DateConst, FLType::Date, "opPushDate 7"},
        {NK_TimeConst, FLType::Time, "opPushTime 7"},
        {NK_DateTimeConst, FLType::DateTime, "opPushDateTime 7 8"},
        {NK_NumberRangeConst, FLType::NumberRange, "opPushNumberRange 150 250 6"},
        {NK_CurrencyRangeConst, FLType::CurrencyRange, "opPushCurrencyRange 150 250 6"},
        {NK_IntegerRangeConst, FLType::NumberRange, "opPushIntegerRange 7 8 6"},
        {NK_DateRangeConst, FLType::DateRange, "opPushDateRange 7 8 6"},
        {NK_TimeRangeConst, FLType::TimeRange, "opPushTimeRange 7 8 6"},
        {NK_DateTimeRangeConst, FLType::DateTimeRange, "opPushDateTimeRange 7 8 9 10 6"},
        {NK_StringRangeConst, FLType::StringRange, "opPushStringRange \"a\" \"z\" 6"},
        {NK_CurrencyConst, FLType::Currency, "opPushCurrency 150"},
        {NK_BooleanConst, FLType::Boolean, "opPushBoolean 1"},
    };
    for (const ConstantCase& row : cases) {
        // The same setters run for each row, whatever its kind, and the kind alone decides which
        // values the encoder reads. A date takes the first word, 7, a date range 7 and 8, and a
        // date-time range the four words 7 to 10.
        FLNodePtr node;
        ASSERT_EQ(FLParseTreeNode::makeEmpty(0, 1, node), 0u);
        node->becomeConstant(row.kind, row.type);
        for (int word = 0; word < 4; ++word)
            node->setWord(7 + word, word);
        // Set after the words, which must keep their values: the integer and date rows still
        // expect 7 to 10 afterwards.
        node->setNumber(150, 0);
        node->setNumber(250, 1);
        // None of the range operators writes a 6, so finding it in the listing shows that the
        // bound byte is copied from the node as it is. A string range gets its bound through
        // setStringRange.
        node->setBoundByte(6);
        node->setStringRange(u"a", u"z", 6);
        // A boolean comes from its own maker, with value 1 and span 0 to 1, and replaces the node
        // filled above.
        if (row.kind == NK_BooleanConst) {
            FLNodePtr boolean;
            ASSERT_EQ(FLParseTreeNode::makeBoolean(1, 0, 1, boolean), 0u);
            node = std::move(boolean);
        }
        EXPECT_EQ(encoded(node.get()), (Lines{row.code, "opEnd"})) << row.code;
    }
}

// opCall lists the function id, the argument count, the library index and the custom function. The
// arguments are pushed first, left to right, and the call names no other operand.
TEST_F(FLEncoderTest, CallsCarryTheirIdCountLibraryIndexAndCustomFunction)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Tax", function), Status::Ok);
    struct CallCase {
        uint32_t id;
        uint16_t libraryIndex;
        RDFieldDefinitionInterface* custom;
        const char* call;
    };
    // The library index is written as a single byte: of 0x1234 the low byte 0x34 remains, listed
    // as 52.
    const CallCase cases[] = {
        {200, 0, nullptr, "opCall 200 2 0 null"},
        {FLUserLibraryFunctionId, 0x1234, nullptr, "opCall 344 2 52 null"},
        {FLCustomFunctionId, 0, function, "opCall 345 2 0 Tax"},
    };
    for (const CallCase& row : cases) {
        // The name is made with defaults and then given the row's library index and custom
        // function.
        FLNodePtr name = functionName(row.id, 0, 3);
        name->setFunction(row.id, row.libraryIndex, row.custom);
        FLNodePtr arguments;
        // Two arguments form one list node with the arguments as its children. The call then owns
        // both the name and the list, so neither pointer may be used after the moves.
        ASSERT_EQ(FLParseTreeNode::makeInner(NK_List, 4, 9, parseTyped(u"1"), parseTyped(u"'a'"), arguments), 0u);
        FLNodePtr call;
        ASSERT_EQ(FLParseTreeNode::makeInner(NK_Call, 0, 9, std::move(name), std::move(arguments), call), 0u);
        EXPECT_EQ(encoded(call.get(), {{refOf(function), "Tax"}}),
                  (Lines{"opPushNumber 100", "opPushString \"a\"", row.call, "opEnd"}));
    }
    // A call without arguments has a null second child. It must give the count 0 and no push at
    // all, not fail.
    FLNodePtr name = functionName(300, 0, 3);
    FLNodePtr call;
    ASSERT_EQ(FLParseTreeNode::makeInner(NK_Call, 0, 5, std::move(name), nullptr, call), 0u);
    EXPECT_EQ(encoded(call.get()), (Lines{"opCall 300 0 0 null", "opEnd"}));
}

// These functions need the field or alert itself, not its value, so the argument is never pushed:
// its reference becomes the operand of the one instruction written.
TEST_F(FLEncoderTest, SpecialNodesReferToTheirArgumentAtItsSpan)
{
    RDDatabaseFieldDefinition* field = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    // The alert is handed over to the report definition below, and the test does not delete it.
    auto* alert = new RDReportAlert(m_report.definition);
    alert->setName(u"Late");
    ASSERT_EQ(m_report.definition->addAlert(alert), 1);
    struct SpecialCase {
        uint32_t kind;
        // Chooses the argument of the row: the alert when true, otherwise the database field.
        bool alert;
        const char* code;
    };
    const SpecialCase cases[] = {
        {NK_EvaluateAfter, false, "opPushZero F"},      {NK_PreviousValue, false, "opPushPreviousField F"},
        {NK_NextValue, false, "opPushNextField F"},     {NK_PreviousIsNull, false, "opPreviousIsNull F"},
        {NK_IsNull, false, "opIsNull F"},               {NK_NextIsNull, false, "opNextIsNull F"},
        {NK_IsAlertEnabled, true, "opIsAlertEnabled A"}, {NK_IsAlertTriggered, true, "opIsAlertTriggered A"},
        {NK_AlertMessage, true, "opAlertMessage A"},
    };
    for (const SpecialCase& row : cases) {
        FLNodePtr argument;
        if (row.alert)
            ASSERT_EQ(FLParseTreeNode::makeAlertRef(alert, 7, 13, argument), 0u);
        else
            ASSERT_EQ(FLParseTreeNode::makeField(field, 7, 13, argument), 0u);
        // Node, name and argument get different spans (0 to 14, 0 to 6 and 7 to 13), so the check
        // below can tell which one the encoder used.
        FLNodePtr node;
        ASSERT_EQ(FLParseTreeNode::makeInner(row.kind, 0, 14, functionName(7, 0, 6), std::move(argument), node), 0u);
        FLCodeBlock code;
        ASSERT_EQ(m_encoder.encode(nullptr, node.get(), code), 0u);
        EXPECT_EQ(listCode(code, {{refOf(field), "F"}, {refOf(alert), "A"}}), (Lines{row.code, "opEnd"}));
        // Listings show no spans, so the first instruction is decoded again to read its start and
        // end. They must be those of the argument, 7 and 13.
        FLInstructionDecoder decoder(code.getBytes());
        FLInstruction first;
        ASSERT_EQ(decoder.decode(first), 0u);
        EXPECT_EQ(first.start, 7u);
        EXPECT_EQ(first.end, 13u);
    }
    // For contrast, a field that stands alone is read for its value, with opPushField.
    FLNodePtr field_node;
    ASSERT_EQ(FLParseTreeNode::makeField(field, 0, 15, field_node), 0u);
    EXPECT_EQ(encoded(field_node.get(), {{refOf(field), "F"}}), (Lines{"opPushField F", "opEnd"}));
}

// The error id depends on the kind of exit: 29304 for `exit for`, 29302 for `exit while` and 29303
// for `Exit Do`. The span covers just the exit: in `1; exit for` it starts at 3 and, being 8
// characters long, ends at 11.
TEST_F(FLEncoderTest, ExitsOutsideTheirLoopAreRefusedWhereTheyStand)
{
    struct ExitCase {
        const char16_t* text;
        uint32_t syntax;
        uint32_t id;
        uint32_t start;
        uint32_t end;
    };
    const ExitCase cases[] = {
        {u"1; exit for", 0, 29304, 3, 11},
        {u"exit while", 0, 29302, 0, 10},
        {u"Exit Do", 1, 29303, 0, 7},
        // A While ... Wend loop is no loop that Exit Do leaves.
        {u"While True\nExit Do\nWend", 1, 29303, 11, 18},
        // An exit in a loop's condition belongs to no loop.
        {u"while (exit while; true) do 1", 0, 29302, 7, 17},
    };
    for (const ExitCase& row : cases) {
        // Encoding gets a real formula here, which holds the same text and syntax that the parser
        // is given.
        RDFormulaFieldDefinition* formula = m_report.addFormula(u"f" + CString::FromUtf8(std::to_string(row.id)));
        formula->setFormulaText(row.text, row.syntax);
        FLNodePtr tree = parseTyped(row.text, row.syntax);
        const RecordedError error = refused(tree.get(), formula);
        EXPECT_EQ(error.id, row.id) << CString(row.text).ToUtf8();
        EXPECT_EQ(error.start, row.start) << CString(row.text).ToUtf8();
        EXPECT_EQ(error.end, row.end) << CString(row.text).ToUtf8();
    }
}

// One id, 29301, serves for whatever has no instruction, so the span is what leads to the place.
// The cases range from an unknown kind of node to operand types without a matching operator.
TEST_F(FLEncoderTest, NodesAndOperandTypesWithoutAnInstructionAreRefusedAtTheNode)
{
    FLNodePtr identifier;
    ASSERT_EQ(FLParseTreeNode::makeEmpty(2, 5, identifier), 0u);
    identifier->setKind(NK_Identifier);
    const RecordedError unknown = refused(identifier.get());
    EXPECT_EQ(unknown.id, 29301u);
    EXPECT_EQ(unknown.start, 2u);
    EXPECT_EQ(unknown.end, 5u);

    // A boolean cannot be added, nor a number compared with a boolean.
    for (const char16_t* text : {u"1 + 2", u"1 < 2"}) {
        // The text parses and is typed correctly, then one operand's type is overwritten by hand:
        // the left one of the sum, the right one of the comparison.
        FLNodePtr tree = parseTyped(text);
        (text[2] == u'+' ? tree->getFirst() : tree->getSecond())->setValueType(FLType::Boolean);
        // The error names the operator's node, 0 to 5, and not the operand whose type was changed.
        const RecordedError mistyped = refused(tree.get());
        EXPECT_EQ(mistyped.id, 29301u);
        EXPECT_EQ(mistyped.start, 0u);
        EXPECT_EQ(mistyped.end, 5u);
    }

    // An if without its else branch would leave the stack short.
    FLNodePtr partial = parseTyped(u"if true then 1");
    // The second child of an if holds both branches, and its own second child is the else branch,
    // which exists even though the text has none. The kind is checked first because the next step
    // reaches into that shape.
    ASSERT_EQ(partial->getKind(), NK_If);
    partial->getSecond()->setSecond(nullptr);
    EXPECT_EQ(refused(partial.get()).id, 29301u);

    // The node stands alone, with no function definition around it whose end the exit could jump
    // to.
    FLNodePtr exitFunction;
    ASSERT_EQ(FLParseTreeNode::makeEmpty(0, 13, exitFunction), 0u);
    exitFunction->setKind(NK_ExitFunction);
    EXPECT_EQ(refused(exitFunction.get()).id, 29301u);
}

// The sum nests one level deeper with each `+ 1`, so 60 of them go well past a limit of 40.
TEST_F(FLEncoderTest, ATreeDeeperThanTheLimitIsTooComplex)
{
    std::u16string text = u"1";
    for (int i = 0; i < 60; ++i)
        text += u" + 1";
    // Parsed under the default limits: the parser refuses so deep a tree
    // under the lower one.
    FLNodePtr tree = parseTyped(text.c_str());
    // The limits are shared state and outlast the test unless they are put back. The check in
    // between is not fatal, so the restoring call is reached even when the check fails.
    const FormulaTreeLimits previous = SetFormulaTreeLimits({40});
    EXPECT_EQ(refused(tree.get()).id, 29322u);
    SetFormulaTreeLimits(previous);
    // The same tree encodes once the limits are back: 61 pushes, 60 additions and opEnd make 122
    // lines. The earlier refusal thus came from the depth and left the tree usable.
    EXPECT_EQ(encoded(tree.get()).size(), 122u);
}

// The encoder must get through 100000 nested sequences without using stack for each level, and
// without counting them as depth, since the usual limits are in force here.
TEST_F(FLEncoderTest, ALongRunOfStatementsIsEncodedWithoutDeepRecursion)
{
    // Nested to the left as the parsers build it: far deeper than the tree
    // limits, yet a run of statements is walked in a loop.
    constexpr int Statements = 100000;
    FLNodePtr run = parseTyped(u"0");
    for (int i = 1; i < Statements; ++i) {
        FLNodePtr next;
        ASSERT_EQ(FLParseTreeNode::makeNumber(100.0 * i, false, 0, 1, next), 0u);
        FLNodePtr sequence;
        ASSERT_EQ(FLParseTreeNode::makeInner(NK_Sequence, 0, 1, std::move(run), std::move(next), sequence), 0u);
        // The nodes are built by hand and never pass through the typing of parseTyped, so the
        // sequence gets its type here: that of its last statement.
        sequence->setValueType(FLType::Number);
        run = std::move(sequence);
    }
    FLCodeBlock code;
    // In numbers: 100000 pushes take 1700000 bytes, 99999 pops 899991 and opEnd 9, together
    // 2600000.
    ASSERT_EQ(m_encoder.encode(nullptr, run.get(), code), 0u);
    // Each statement is a push (17 bytes) and all but the last a pop (9).
    EXPECT_EQ(code.getLength(), Statements * 17u + (Statements - 1) * 9u + 9u);
    // Encoding changes the tree. Before it, the first child of the root was the long nested
    // sequence; now it is the first statement, because the encoder relinked the run in place. A
    // caller must not expect the old shape afterwards.
    EXPECT_EQ(run->getFirst()->getKind(), NK_NumberConst);
}

// Checks on a small tree the rotation that lets a long run be walked in a loop. The order of the
// statements stays the same, only the nesting moves from the first children to the second ones.
TEST_F(FLEncoderTest, SequencesAreRelinkedToRunDownTheirSecondParts)
{
    // Strings and numbers alternate so that a stale type is noticed: the sequence that ended in 3
    // was a number, and after the rotation both inner sequences end in 'd' and must be strings.
    FLNodePtr tree = parseTyped(u"1; 'b'; 3; 'd'");
    ASSERT_EQ(ParseTreeToSExpression(tree.get()).ToUtf8(), "(seq (seq (seq 1 \"b\") 3) \"d\")");
    ASSERT_EQ(RelinkSequences(tree.get()), 0u);
    EXPECT_EQ(ParseTreeToSExpression(tree.get()).ToUtf8(), "(seq 1 (seq \"b\" (seq 3 \"d\")))");
    // Each rotated sequence ends the run as the whole did: its type and
    // end, from its own first statement on.
    const FLParseTreeNode* second = tree->getSecond();
    const FLParseTreeNode* third = second->getSecond();
    for (const FLParseTreeNode* rotated : {second, third}) {
        EXPECT_EQ(rotated->getValueType(), FLType::String);
        EXPECT_EQ(rotated->getEnd(), tree->getEnd());
        EXPECT_EQ(rotated->getStart(), rotated->getFirst()->getStart());
    }
}

} // namespace

namespace {

using namespace encodertest;
using Lines = std::vector<std::string>;

// Variables of a formula interface with engines, labelled by name.
class FLEncoderVariableTest : public reporttest::ReportTest {
protected:
    // Creates the variable in the environment's manager, where the encoder looks it up by name,
    // scope and owner, and labels its reference with the name. Two variables of the same name
    // would get the same label, so a test with such a pair sets its labels itself.
    FLFormulaVariable* declare(const CString& name, FLValueType type, uint32_t scope = FLVariableScope::Global,
                               RDFieldDefinitionInterface* owner = nullptr)
    {
        FLFormulaVariable* variable = m_environment.variables().createVariable(name, type, scope, owner);
        EXPECT_NE(variable, nullptr);
        m_labels[refOf(variable)] = name.ToUtf8();
        return variable;
    }

    // The formula goes to the parser and to the encoder, because a local variable is found only
    // through its owner.
    Lines encodedText(const char16_t* text, RDFieldDefinitionInterface* formula = nullptr)
    {
        FLNodePtr tree = parseTyped(text, 0, formula);
        FLCodeBlock code;
        EXPECT_EQ(m_encoder.encode(formula, tree.get(), code), 0u) << CString(text).ToUtf8();
        // Drops whatever error may be recorded, so that it does not carry over into a later check.
        ClearCurrentError();
        return listCode(code, m_labels);
    }

    reporttest::TestReport m_report;
    EnvironmentWithVariables m_environment;
    // Members are initialised in the order of their declaration, so the environment has to stay
    // above the encoder that is built from it.
    FLEncoder m_encoder{m_environment.get()};
    RefLabels m_labels;
};

// opStoreVariable leaves the stored value on the stack, since an assignment is itself an
// expression. The opPop after it belongs to the sequence, and the last expression, `x + y`, is not
// popped because it is the result.
TEST_F(FLEncoderVariableTest, AssignmentsKeepTheirValueWhichTheSequencePops)
{
    declare(u"x", FLType::Number);
    declare(u"y", FLType::Number);
    EXPECT_EQ(encodedText(u"numberVar x := 1; numberVar y := 2; x + y"),
              (Lines{"opPushNumber 100", "opStoreVariable x", "opPop", "opPushNumber 200", "opStoreVariable y",
                     "opPop", "opPushVariable x", "opPushVariable y", "opAddNumber", "opEnd"}));
    // A declaration alone as a statement has no code.
    EXPECT_EQ(encodedText(u"numberVar x; x"), (Lines{"opPushVariable x", "opEnd"}));
}

// Four variables share the name n and differ in scope or owner. The declaration in the text
// decides which one is meant, and a bare `numberVar` means the global one.
TEST_F(FLEncoderVariableTest, VariablesAreFoundByNameScopeAndOwner)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Mine");
    RDFormulaFieldDefinition* other = m_report.addFormula(u"Other");
    declare(u"n", FLType::Number, FLVariableScope::Global);
    FLFormulaVariable* shared = m_environment.variables().createVariable(u"n", FLType::Number,
                                                                          FLVariableScope::Shared, nullptr);
    m_labels[refOf(shared)] = "shared n";
    // Created before the formula's own local, so a lookup by name and scope that ignored the owner
    // could come upon this one first.
    FLFormulaVariable* othersLocal = m_environment.variables().createVariable(u"n", FLType::Number,
                                                                               FLVariableScope::Local, other);
    m_labels[refOf(othersLocal)] = "other's n";
    FLFormulaVariable* local = m_environment.variables().createVariable(u"n", FLType::Number,
                                                                         FLVariableScope::Local, formula);
    m_labels[refOf(local)] = "local n";
    EXPECT_EQ(encodedText(u"local numberVar n; n", formula), (Lines{"opPushVariable local n", "opEnd"}));
    EXPECT_EQ(encodedText(u"shared numberVar n; n", formula), (Lines{"opPushVariable shared n", "opEnd"}));
    EXPECT_EQ(encodedText(u"numberVar n; n", formula), (Lines{"opPushVariable n", "opEnd"}));
}

// No q was declared in the manager, so the lookup fails although the text declares it. The error
// covers the whole assignment, 0 to 16.
TEST_F(FLEncoderVariableTest, AVariableTheManagerDoesNotKnowIsRefused)
{
    FLNodePtr tree = parseTyped(u"numberVar q := 1");
    FLCodeBlock code;
    EXPECT_EQ(m_encoder.encode(nullptr, tree.get(), code), 29301u);
    const RecordedError error = takeRecordedError();
    EXPECT_EQ(error.id, 29301u);
    EXPECT_EQ(error.start, 0u);
    EXPECT_EQ(error.end, 16u);
    EXPECT_TRUE(code.isEmpty());
}

// A variable with a subscript is not pushed as a whole: only the subscript goes on the stack, and
// the instruction names the variable. Constants differ, as `'abc'[2]` pushes the string first.
TEST_F(FLEncoderVariableTest, ArraysAreRedimensionedStoredIntoAndSubscriptedInPlace)
{
    declare(u"a", FLType::NumberArray);
    declare(u"s", FLType::String);
    // For `a[2] := 5` the subscript 200 is pushed before the value 500, and opStoreArrayElement
    // uses both. As with a plain assignment a value remains, which the sequence pops.
    EXPECT_EQ(encodedText(u"numberVar array a; redim a[3]; a[2] := 5; a[2]"),
              (Lines{"opPushNumber 300", "opRedim a", "opPop", "opPushNumber 200", "opPushNumber 500",
                     "opStoreArrayElement a", "opPop", "opPushNumber 200", "opVariableElement a", "opEnd"}));
    EXPECT_EQ(encodedText(u"numberVar array a; redim preserve a[4]; a[1 to 2]"),
              (Lines{"opPushNumber 400", "opRedimPreserve a", "opPop", "opPushNumber 100", "opPushNumber 200",
                     "opMakeRange 3", "opVariableSubarray a", "opEnd"}));
    EXPECT_EQ(encodedText(u"stringVar s; s[2]"), (Lines{"opPushNumber 200", "opVariableCharacter s", "opEnd"}));
    EXPECT_EQ(encodedText(u"stringVar s; s[2 to 3]"),
              (Lines{"opPushNumber 200", "opPushNumber 300", "opMakeRange 3", "opVariableSubrange s", "opEnd"}));
}

// The three values are the one that the first assignment leaves, the end and the step. They stay
// on the stack while the loop runs, with opForTest at the head of each pass, and opPopN 3 removes
// them at the end.
TEST_F(FLEncoderVariableTest, AForLoopKeepsThreeValuesThatEveryWayOutPops)
{
    declare(u"i", FLType::Number);
    EXPECT_EQ(encodedText(u"numberVar i; for i := 1 to 3 do i"),
              (Lines{"opPushNumber 100", "opStoreVariable i", "opPushNumber 300", "opPushNumber 100",
                     "opForTest @9", "opPushVariable i", "opPop", "opForStep i", "opJump @4", "opPopN 3",
                     "opPushBoolean 1", "opEnd"}));
    // exit for lands on the loop's own pop.
    EXPECT_EQ(encodedText(u"numberVar i; for i := 1 to 3 step 2 do (exit for)"),
              (Lines{"opPushNumber 100", "opStoreVariable i", "opPushNumber 300", "opPushNumber 200",
                     "opForTest @9", "opJump @9", "opPop", "opForStep i", "opJump @4", "opPopN 3",
                     "opPushBoolean 1", "opEnd"}));
    // exit while from inside a `for` pops the loop's three values first.
    EXPECT_EQ(encodedText(u"numberVar i; while true do (for i := 1 to 3 do exit while)"),
              (Lines{"opPushBoolean 1", "opLoopJumpIfFalse @16", "opPushNumber 100", "opStoreVariable i",
                     "opPushNumber 300", "opPushNumber 100", "opForTest @12", "opPopN 3", "opJump @16", "opPop",
                     "opForStep i", "opJump @6", "opPopN 3", "opPushBoolean 1", "opPop", "opJump @0",
                     "opPushBoolean 1", "opEnd"}));
}

// An exit that leaves several `for` loops at once removes their values in one step: two loops with
// three values each give opPopN 6.
TEST_F(FLEncoderVariableTest, NestedForLoopsArePoppedTogetherByAnExitWhile)
{
    declare(u"i", FLType::Number);
    declare(u"j", FLType::Number);
    // Only the lines that matter are checked, not the whole listing, so the exit is searched for
    // by its pop.
    const Lines code = encodedText(
        u"numberVar i; numberVar j; while true do (for i := 1 to 2 do (for j := 1 to 2 do exit while))");
    // The one exit pops both loops' values and jumps to the while loop's
    // value, the instruction before opEnd.
    const auto exit = std::find(code.begin(), code.end(), "opPopN 6");
    ASSERT_NE(exit, code.end());
    ASSERT_NE(exit + 1, code.end());
    EXPECT_EQ(*(exit + 1), "opJump @" + std::to_string(code.size() - 2));
    EXPECT_EQ(code[code.size() - 2], "opPushBoolean 1");
    // Each `for` loop also keeps its own pop for the normal way out, which makes two.
    EXPECT_EQ(std::count(code.begin(), code.end(), "opPopN 3"), 2);
}

// The defaults are pushed in the order of the parameters, so 'b' lies on top and has to be bound
// first, to t, then 'a' to s. Nothing is pushed for x, whose value must already be there when the
// code starts. The operands 3 and 2 count the parameters and, among them, the optional ones.
TEST_F(FLEncoderVariableTest, ACustomFunctionBindsItsParametersLastFirstAfterTheirDefaults)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Pad", function), Status::Ok);
    // The parameters are locals owned by the function, and encoding passes that function as the
    // formula so that they are found.
    declare(u"x", FLType::Number, FLVariableScope::Local, function);
    declare(u"s", FLType::String, FLVariableScope::Local, function);
    declare(u"t", FLType::String, FLVariableScope::Local, function);
    EXPECT_EQ(encodedText(u"function (numberVar x, optional stringVar s := 'a', optional stringVar t := 'b') x",
                          function),
              (Lines{"opPushString \"a\"", "opPushString \"b\"", "opBindParameters 3 2 t s x", "opPushVariable x",
                     "opEnd"}));
}

// The exit stands inside one `for` loop, so three values must go before the jump, as with an `exit
// while`.
TEST_F(FLEncoderVariableTest, ExitFunctionPopsEveryForLoopAndLeavesTrue)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Find", function), Status::Ok);
    // Gives the function syntax 1, the one its text is parsed with below.
    function->setFormulaText(u"", 1);
    // The function's own name is declared as well: Basic code returns its result by assigning to
    // it, and the encoded code reads that variable at the end.
    for (const char16_t* name : {u"x", u"i", u"Find"})
        declare(name, FLType::Number, FLVariableScope::Local, function);
    FLNodePtr tree = parseTyped(u"Function Find(x As Number) As Number\nDim i As Number\nFor i = 1 To x\n"
                                u"Exit Function\nNext i\nFind = x\nEnd Function",
                                1, function);
    ASSERT_NE(tree, nullptr);
    FLCodeBlock code;
    ASSERT_EQ(m_encoder.encode(function, tree.get(), code), 0u);
    // The exit lands where the definition ends, on the pop of its value,
    // and the function's name variable is the result.
    const Lines expected = {"opBindParameters 1 0 x", "opPushNumber 100", "opStoreVariable i", "opPushVariable x",
                            "opPushNumber 100", "opForTest @12", "opPopN 3", "opPushBoolean 1", "opJump @17",
                            "opPop", "opForStep i", "opJump @5", "opPopN 3", "opPushBoolean 1", "opPop",
                            "opPushVariable x", "opStoreVariable Find", "opPop", "opPushVariable Find", "opEnd"};
    EXPECT_EQ(listCode(code, m_labels), expected);
}

} // namespace
