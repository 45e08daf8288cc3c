// The run loop: results and their slots, the stack and loop limits, the
// null-field stop and its defaults, conditions, jumps that short-circuit,
// and the values recorded beside an error.
#include "formula/interpreter/FLEvaluator.h"
#include "formula/interpreter/FLFormulaEvaluator.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/errors/FormulaErrorIds.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

#include <functional>

using namespace evaltest;

namespace {

// Hand-assembled byte code is run through an evaluator, and both the value that lands in the
// formula's result slot and the values left on the stack are checked. A Code object collects
// instructions, optionally with source spans. The fixture's evaluate() copies its bytes into
// m_formula and calls evaluateFormula, which takes the remaining value off the stack, while
// runCode leaves the values there for getTop and valueAt. Evaluator, formula and slot live on
// between the evaluations of one test, so several tests depend on what an earlier run left behind.
// FLEvaluatorFieldTest adds report fields whose values come from m_fields.
class FLEvaluatorTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A fatal failure in SetUp keeps the test's body from running, so no test meets an
        // evaluator that failed to initialize.
        ASSERT_TRUE(m_evaluator.initialize());
    }
    // Replaces the code and keeps the rest of m_formula, so a capacity or a nullsToDefaults set by
    // the test stays in force for later calls. Status 0 also covers a formula stopped by a null
    // field; whether there is a value has to be asked of the result.
    uint32_t evaluate(const Code& code)
    {
        m_formula.code = code.bytes();
        return m_evaluator.evaluateFormula(m_formula, false);
    }

    // Declared before m_evaluator, which is given the addresses of both: members are destroyed in
    // reverse order, so the fields and the catalog outlive it.
    FieldValues m_fields;
    TestCatalog m_catalog;
    FLEvaluator m_evaluator{&m_fields, &m_catalog};
    TestFormula m_formula;
};

TEST_F(FLEvaluatorTest, TheTopValueFillsTheResultSlot)
{
    Code code;
    code.number(1.5).number(2).op(opMultiplyNumber).op(opEnd);
    ASSERT_EQ(evaluate(code), 0u);
    EXPECT_EQ(m_formula.result.kind, FLEvalKind::Number);
    // resultNumber gives units, so 1.5 * 2 is 3 here; readNumber, used further down, gives the
    // stored hundredths, where 2.5 reads as 250.
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 3);
    EXPECT_EQ(m_evaluator.getTop(), -1) << "the stack is empty after the evaluation";

    Code text;
    text.string(u"abc").string(u"def").op(opConcatStrings).op(opEnd);
    // The capacity counts bytes and one 2-byte unit is kept back, so 8 leaves room for 3 of the 6
    // units of "abcdef".
    m_formula.capacity = 8;
    ASSERT_EQ(evaluate(text), 0u);
    EXPECT_EQ(m_formula.result.readString(), u"abc") << "cut to capacity / 2 - 1 units";
}

TEST_F(FLEvaluatorTest, AResultSlotReusedForResultsOfEveryKindHoldsTheLastOne)
{
    // One slot filled by formulas of changing kinds, each block left for
    // the next: an amount written over a block of 8 bytes held by another
    // kind, or over a shorter or longer one, reads back as itself.
    struct Step {
        const char* name;
        std::function<void(Code&)> push;
        uint32_t kind;
        // Bytes the block must have afterwards: 8 units of text take 2 * (8 + 1) = 18, a number, a
        // currency amount or a date-time 8, a date 4 and a boolean 2.
        size_t blockSize;
        // The amount in hundredths, or the first word.
        double amount;
    };
    // The order matters, since each step after the first finds the block of the one before it.
    // Between number and currency the size stays at 8 and just the kind changes; the blocks of 18,
    // 2 and 4 bytes make the next amount shrink or grow the block.
    const Step steps[] = {
        {"a number", [](Code& c) { c.number(2.5); }, FLEvalKind::Number, 8, 250},
        {"a currency amount over a number", [](Code& c) { c.number(3).op(opNumberToCurrency); }, FLEvalKind::Currency,
         8, 300},
        {"a number over a currency amount", [](Code& c) { c.number(-4); }, FLEvalKind::Number, 8, -400},
        {"a text", [](Code& c) { c.string(u"abcdefgh"); }, FLEvalKind::String, 18, 0},
        {"a number over a text", [](Code& c) { c.number(7); }, FLEvalKind::Number, 8, 700},
        {"a boolean", [](Code& c) { c.boolean(true); }, FLEvalKind::Boolean, 2, 1},
        {"a number over a boolean", [](Code& c) { c.number(8); }, FLEvalKind::Number, 8, 800},
        {"a date-time", [](Code& c) { c.op(opPushDateTime).u32(730000).u32(3600); }, FLEvalKind::DateTime, 8, 730000},
        {"a number over a date-time", [](Code& c) { c.number(9.25); }, FLEvalKind::Number, 8, 925},
        {"an integer, stored as a number", [](Code& c) { c.op(opPushInteger).u32(6); }, FLEvalKind::Number, 8, 600},
        {"a date", [](Code& c) { c.op(opPushDate).u32(730001); }, FLEvalKind::Date, 4, 730001},
        {"a currency amount over a date", [](Code& c) { c.number(1).op(opNumberToCurrency); }, FLEvalKind::Currency,
         8, 100},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Code code;
        step.push(code);
        code.op(opEnd);
        ASSERT_EQ(evaluate(code), 0u);
        EXPECT_EQ(m_formula.result.kind, step.kind);
        EXPECT_EQ(m_formula.result.block.size(), step.blockSize);
        double amount = 0;
        bool boolean = false;
        uint32_t word = 0;
        switch (step.kind) {
        case FLEvalKind::Number:
        case FLEvalKind::Currency:
            ASSERT_TRUE(m_formula.result.readNumber(amount));
            EXPECT_DOUBLE_EQ(amount, step.amount);
            break;
        case FLEvalKind::Boolean:
            ASSERT_TRUE(m_formula.result.readBoolean(boolean));
            EXPECT_TRUE(boolean);
            break;
        case FLEvalKind::String:
            EXPECT_EQ(m_formula.result.readString(), u"abcdefgh");
            break;
        default:
            // For the date-time this is the first of the two words pushed, 730000 and not 3600.
            ASSERT_TRUE(m_formula.result.readWord(0, word));
            EXPECT_EQ(word, static_cast<uint32_t>(step.amount));
            break;
        }
    }
}

TEST_F(FLEvaluatorTest, JoinedStringsReusingTheirRecordsGiveEachResultWhole)
{
    // One evaluator, so that every join appends into a record its pool
    // kept from an earlier text, longer or shorter than this one, and the
    // slot's block is written over a block of another size.
    struct Step {
        const char16_t* left;
        const char16_t* right;
        const char16_t* joined;
    };
    // The joined lengths are 11, 11, 1, 0, 39, 3 and 8 units. Two equal lengths in a row would
    // show a text left over from the step before, and the drop from 39 to 3 a tail that was not
    // cut off. The last text begins with a surrogate pair, which counts as two units.
    const Step steps[] = {
        {u"Order ", u"large", u"Order large"},
        {u"Order ", u"small", u"Order small"},
        {u"a", u"", u"a"},
        {u"", u"", u""},
        {u"Order ", u"of a much longer text than before", u"Order of a much longer text than before"},
        {u"ab", u"c", u"abc"},
        {u"\U0001F600", u"Order ", u"\U0001F600Order "},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(CString(step.joined).ToUtf8());
        Code code;
        // The numbers after each text are its source span. The join gets 1 to 9, which is neither
        // operand's span nor the two put together (1 to 4), so the span found below must come from
        // the join instruction itself.
        code.string(step.left, 1, 2).string(step.right, 3, 4).op(opConcatStrings, 1, 9).op(opEnd);
        ASSERT_EQ(evaluate(code), 0u);
        EXPECT_EQ(m_formula.result.kind, FLEvalKind::String);
        EXPECT_EQ(m_formula.result.readString(), step.joined);
        // The size has to be exact, not merely sufficient: "Order large" has 11 units and takes 24
        // bytes, the empty text 2.
        EXPECT_EQ(m_formula.result.block.size(), 2 * (CString(step.joined).GetLength() + 1u));
        // evaluateFormula has emptied the stack, so the same code runs once more through runCode,
        // which leaves its value in place. The last argument is the number of values the code must
        // leave.
        ASSERT_EQ(m_evaluator.runCode(m_formula, code.bytes(), false, 1), 0u);
        ASSERT_EQ(m_evaluator.getTop(), 0);
        EXPECT_EQ(m_evaluator.valueAt(0)->text, step.joined);
        EXPECT_EQ(m_evaluator.valueAt(0)->start, 1u) << "the join's span";
        EXPECT_EQ(m_evaluator.valueAt(0)->end, 9u);
    }
    // What is no pair of strings fails the join at its span.
    struct Failure {
        const char* what;
        std::function<void(Code&)> operands;
    };
    const Failure failures[] = {
        {"a number on the left", [](Code& c) { c.number(1).string(u"x"); }},
        {"a number on the right", [](Code& c) { c.string(u"x").number(1); }},
        {"a single value", [](Code& c) { c.string(u"x"); }},
    };
    // The first failure meets a slot still holding the last joined text, so the check for no value
    // also shows that a failing evaluation clears the slot.
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        Code code;
        failure.operands(code);
        code.op(opConcatStrings, 5, 7).op(opEnd);
        EXPECT_EQ(evaluate(code), FormulaError::BadFormulaCode);
        const FLFormulaErrorInfo* error = currentFormulaError();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->getStart(), 5u);
        EXPECT_EQ(error->getEnd(), 7u);
        EXPECT_FALSE(m_formula.result.hasValue());
    }
}

TEST_F(FLEvaluatorTest, AnEvaluationAfterCodeThatLeftValuesStartsOnAnEmptyStack)
{
    Code left;
    left.number(1).number(2).number(3).op(opEnd);
    ASSERT_EQ(m_evaluator.runCode(m_formula, left.bytes(), false, 3), 0u);
    ASSERT_EQ(m_evaluator.getTop(), 2);
    // If the three values left above still counted, this code would end with four on the stack and
    // fail with BadFormulaCode, as code ending with two values does in
    // MalformedCodeIsAnErrorNotACrash.
    Code code;
    code.number(4).op(opEnd);
    ASSERT_EQ(evaluate(code), 0u) << "the code leaves the one value it must";
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 4);
    EXPECT_EQ(m_evaluator.getTop(), -1);
}

TEST_F(FLEvaluatorTest, AStringIsCutAtACodePointBoundary)
{
    Code code;
    code.string(u"ab\U0001F600").op(opEnd);
    // There is room for 3 units, but the text has 4: a, b and the two halves of a surrogate pair.
    // Cutting after 3 would keep half a character, so the cut moves back to 2.
    m_formula.capacity = 8;
    ASSERT_EQ(evaluate(code), 0u);
    EXPECT_EQ(m_formula.result.readString(), u"ab") << "the pair is not split";
}

TEST_F(FLEvaluatorTest, AFailureLeavesANullResultNotTheLastOne)
{
    Code good;
    good.number(4).op(opEnd);
    ASSERT_EQ(evaluate(good), 0u);
    ASSERT_TRUE(m_formula.result.hasValue());
    // The slot holds 4 at this point. If the division by zero left it alone, a reader of the slot
    // would take 4 for the new result.
    Code bad;
    bad.number(1).number(0).op(opDivideNumber).op(opEnd);
    EXPECT_EQ(evaluate(bad), FormulaError::DivisionByZero);
    EXPECT_FALSE(m_formula.result.hasValue());
}

TEST_F(FLEvaluatorTest, CodeChangedInPlaceIsDecodedAgain)
{
    Code first;
    first.number(1).op(opEnd);
    m_formula.code = first.bytes();
    ASSERT_EQ(m_evaluator.evaluateFormula(m_formula, false), 0u);
    Code second;
    second.number(2).op(opEnd);
    const std::vector<uint8_t> bytes = second.bytes();
    ASSERT_EQ(bytes.size(), m_formula.code.size());
    // Copying into the existing vector keeps its address and its length, which was just asserted
    // to be equal, so the bytes alone differ. Decoded code remembered by address and size would
    // give 1 again.
    std::copy(bytes.begin(), bytes.end(), m_formula.code.begin());
    ASSERT_EQ(m_evaluator.evaluateFormula(m_formula, false), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 2) << "the same block, new bytes";
}

// A formula with a serial is found again by it without its code being
// read: every step below must still run the code, capacity and presence of
// code the formula has at that step, whichever formula ran before it.
TEST_F(FLEvaluatorTest, AFormulaKnownByItsSerialRunsWhatItHoldsNow)
{
    Code one;
    one.number(1).op(opEnd);
    Code two;
    two.number(2).op(opEnd);
    Code text;
    text.string(u"abcdef").op(opEnd);
    Code left;
    left.number(8).number(9).op(opEnd);
    // Both serials are kept in variables because later steps come back to them: the last step must
    // find the code that first ran under oneSerial.
    const uint64_t oneSerial = NextCodeSerial();
    const uint64_t textSerial = NextCodeSerial();
    // Has the same bytes as a later step of m_formula but a serial and a slot of its own, so that
    // equal code in two formulas cannot mix up their results.
    TestFormula other;
    other.code = two.bytes();
    other.serial = NextCodeSerial();
    struct Step {
        const char* name;
        std::function<void()> before;
        // What the slot holds after the evaluation: the text, else the
        // number, else (0) no value.
        const char16_t* text;
        double number;
    };
    // Makes a step that installs code and serial together. Both are captured by value while the
    // table is built, so a NextCodeSerial() written in the table is called once, then, and not
    // when the step runs.
    const auto holds = [this](const Code& code, uint64_t serial) {
        return [this, bytes = code.bytes(), serial] {
            m_formula.code = bytes;
            m_formula.serial = serial;
            m_formula.withCode = true;
        };
    };
    // The steps form one history and cannot be reordered. An empty function repeats the evaluation
    // with nothing changed. Capacity 8 cuts "abcdef" to 3 units although code and serial stay the
    // same, and withCode = false must give no value although m_formula.code still holds the text's
    // bytes.
    const Step steps[] = {
        {"the first run, by its bytes", holds(one, oneSerial), nullptr, 1},
        {"again, by its serial", [] {}, nullptr, 1},
        {"new code under a new serial", holds(text, textSerial), u"abcdef", 0},
        {"a capacity cut under the same serial", [&] { m_formula.capacity = 8; }, u"abc", 0},
        {"the capacity back", [&] { m_formula.capacity = 512; }, u"abcdef", 0},
        {"no code under a serial of its own",
         [&] {
             m_formula.withCode = false;
             m_formula.serial = NextCodeSerial();
         },
         nullptr, 0},
        {"no code again", [] {}, nullptr, 0},
        {"code again", holds(one, oneSerial), nullptr, 1},
        {"after another formula with the same bytes as the next",
         [&] { ASSERT_EQ(m_evaluator.evaluateFormula(other, false), 0u); }, nullptr, 1},
        {"the other's bytes under a serial of its own", holds(two, NextCodeSerial()), nullptr, 2},
        {"after code that left values on the stack",
         [&] { ASSERT_EQ(m_evaluator.runCode(other, left.bytes(), false, 2), 0u); }, nullptr, 2},
        {"the first code, found again among others", holds(one, oneSerial), nullptr, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        ASSERT_EQ(m_evaluator.evaluateFormula(m_formula, false), 0u);
        // Also holds for the step in which runCode left 8 and 9 behind: the evaluation drops them
        // before its own value is pushed.
        EXPECT_EQ(m_evaluator.getTop(), -1);
        if (step.text)
            EXPECT_EQ(m_formula.result.readString(), step.text);
        else if (step.number != 0)
            EXPECT_DOUBLE_EQ(resultNumber(m_formula), step.number);
        else
            EXPECT_FALSE(m_formula.result.hasValue());
    }
    // The slot still has the 2 of the other formula's one evaluation. The later runCode on it,
    // with 8 and 9, left its values on the stack and wrote nothing here.
    EXPECT_DOUBLE_EQ(resultNumber(other), 2) << "the other formula's slot is its own";
}

TEST_F(FLEvaluatorTest, TheStackHolds1010Values)
{
    for (const int pushes : {1010, 1011}) {
        SCOPED_TRACE(pushes);
        Code code;
        for (int i = 0; i < pushes; ++i)
            code.number(i);
        code.op(opEnd);
        const std::vector<uint8_t> bytes = code.bytes();
        // The expected count equals the number of pushes, so the check at the end of the code
        // cannot be what fails: with 1011 the error has to come from the stack limit.
        const uint32_t status = m_evaluator.runCode(m_formula, bytes, false, static_cast<uint16_t>(pushes));
        if (pushes == 1010) {
            ASSERT_EQ(status, 0u);
            EXPECT_EQ(m_evaluator.getTop(), 1009);
            // valueAt counts from the top, so index 0 is the last push, 1009, held as 100900
            // hundredths.
            EXPECT_EQ(m_evaluator.valueAt(0)->amount, 100.0 * 1009);
        } else {
            EXPECT_EQ(status, FormulaError::TooComplex);
        }
    }
}

TEST_F(FLEvaluatorTest, LoopPassesAreLimited)
{
    struct Case {
        bool setLimit;
        uint32_t passes;
    };
    // Code that sets no limit gets 100000 passes. The pass that goes over the limit is counted
    // before the run fails, which gives 100001, and 11 for a limit of 10.
    for (const Case c : {Case{false, 100001}, Case{true, 11}}) {
        SCOPED_TRACE(c.passes);
        Code code;
        // opSetLoopLimit leaves a value that opPop has to remove. Both come before the offset
        // taken for the loop's start, so jumping back does not set the limit again.
        if (c.setLimit)
            code.op(opSetLoopLimit).u32(10).op(opPop);
        const uint32_t loop = code.here();
        code.boolean(true);
        // The condition is the constant true, so this jump is not taken and the loop has no other
        // way out than the limit. This instruction is also where a pass is counted.
        const size_t exit = code.jump(opLoopJumpIfFalse);
        code.op(opJump).u32(loop);
        code.target(exit);
        code.number(1).op(opEnd);
        EXPECT_EQ(evaluate(code), FormulaError::LoopLimitExceeded);
        EXPECT_EQ(m_evaluator.getLoopPasses(), c.passes);
    }
    Code zero;
    zero.op(opSetLoopLimit).u32(0).op(opPop).boolean(false);
    // The false condition would leave the loop at once, yet the limit is checked first and pass 1
    // is already over 0. The jump's target is not filled in, because the run fails before it could
    // be taken.
    zero.jump(opLoopJumpIfFalse);
    EXPECT_EQ(evaluate(zero), FormulaError::LoopLimitExceeded) << "limit 0 fails the first test";
}

TEST_F(FLEvaluatorTest, ForLoopsTestTheirCounterAgainstTheEndInTheStepsDirection)
{
    struct Case {
        double counter;
        double end;
        double step;
        bool goesOn;
    };
    // With a positive step the loop goes on until the counter is above the end (1 to 3 goes on, 4
    // to 3 does not), with a negative step until it is below (3 to 1 goes on, 0 to 1 does not). A
    // counter equal to the end goes on with step 0.
    const Case cases[] = {{1, 3, 1, true}, {4, 3, 1, false}, {3, 3, 0, true}, {3, 1, -1, true}, {0, 1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " to " << c.end << " step " << c.step);
        Code code;
        code.number(c.counter).number(c.end).number(c.step);
        const size_t done = code.jump(opForTest);
        // opForTest leaves counter, end and step on the stack whichever way it goes. Both branches
        // therefore drop three values before pushing their answer; without that, opEnd would find
        // four values instead of one.
        code.op(opPopN).u8(3).boolean(true).op(opEnd);
        code.target(done);
        code.op(opPopN).u8(3).boolean(false).op(opEnd);
        ASSERT_EQ(evaluate(code), 0u);
        bool value = false;
        ASSERT_TRUE(m_formula.result.readBoolean(value));
        EXPECT_EQ(value, c.goesOn);
    }
}

TEST_F(FLEvaluatorTest, AndShortCircuitsPastAFailingRightSide)
{
    // false and (1 / 0 = 1)
    Code code;
    code.boolean(false);
    // The jump takes the condition off the stack, which is why false is pushed again at its
    // target.
    const size_t toFalse = code.jump(opJumpIfFalse);
    code.number(1).number(0).op(opDivideNumber).number(1).op(opEqualNumber);
    // Runs after a right side that was evaluated and skips the pushed false, so that either path
    // reaches opEnd with one value.
    const size_t toEnd = code.jump(opJump);
    code.target(toFalse);
    code.boolean(false);
    code.target(toEnd);
    code.op(opEnd);
    // Status 0 shows that the division was not run, since it would have failed with
    // DivisionByZero.
    ASSERT_EQ(evaluate(code), 0u);
    bool value = true;
    ASSERT_TRUE(m_formula.result.readBoolean(value));
    EXPECT_FALSE(value);
}

TEST_F(FLEvaluatorTest, MalformedCodeIsAnErrorNotACrash)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Neither this code nor wrongKind has an opEnd: they must fail at the faulty instruction
    // itself, before the end of the code is reached.
    Code popEmpty;
    popEmpty.op(opPop);
    Code wrongKind;
    wrongKind.string(u"a").number(1).op(opAddNumber);
    Code endCount;
    endCount.number(1).number(2).op(opEnd);
    // The rows written as bytes spell out an instruction: the opcode, eight bytes for the span,
    // then the operand. "cut short" has two operand bytes where a number needs eight.
    Case cases[] = {
        {"opcode 59", {59, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"opcode 200", {200, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cut short", {opPushNumber, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"pop of nothing", popEmpty.bytes()},
        {"wrong kinds", wrongKind.bytes()},
        {"two values at the end", endCount.bytes()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_formula.code = c.bytes;
        EXPECT_EQ(m_evaluator.evaluateFormula(m_formula, false), FormulaError::BadFormulaCode);
    }
    Code forever;
    forever.number(1).op(opJump).u32(forever.here() - 9 - 8);
    EXPECT_EQ(evaluate(forever), FormulaError::LoopLimitExceeded)
        << "jumping back without counting loop passes cannot run for ever";
    Code jumpToEnd;
    jumpToEnd.number(7);
    // The target lies far beyond the last byte, and there is no opEnd. The run still ends
    // normally, and the 7 left on the stack becomes the result.
    jumpToEnd.op(opJump).u32(jumpToEnd.here() + 4 + 500);
    ASSERT_EQ(evaluate(jumpToEnd), 0u) << "a jump past the end ends the run";
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 7);
}

TEST_F(FLEvaluatorTest, RangesAndArraysAreBuiltFromTheStack)
{
    Code code;
    // The 2 pushed first is not an element. opMakeArray takes the three values above it, and
    // opInNumberArray then looks for 2 in [1, 2, 3].
    code.number(2).number(1).number(2).number(3).op(opMakeArray).u16(FLType::NumberArray).u16(3);
    code.op(opInNumberArray).op(opEnd);
    ASSERT_EQ(evaluate(code), 0u);
    bool value = false;
    ASSERT_TRUE(m_formula.result.readBoolean(value));
    EXPECT_TRUE(value);

    Code range;
    // Again the tested value lies lowest: 3 is looked for between 1 and 5. It is strictly inside,
    // so the answer does not depend on which bounds are included.
    range.number(3).number(1).number(5).op(opMakeRange).u8(FLRangeFlag::UpperIncluded);
    range.op(opInNumberRange).op(opEnd);
    ASSERT_EQ(evaluate(range), 0u);
    ASSERT_TRUE(m_formula.result.readBoolean(value));
    EXPECT_TRUE(value);

    Code neither;
    neither.op(opMakeRange).u8(12).op(opEnd);
    EXPECT_EQ(evaluate(neither), FormulaError::BadFormulaCode);
}

class FLEvaluatorFieldTest : public FLEvaluatorTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since it initializes the evaluator. Neither field is given a
        // value here, so both read as null until a test calls setNumber.
        FLEvaluatorTest::SetUp();
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    }

    reporttest::TestReport m_report;
    RDFieldDefinitionInterface* m_amount = nullptr;
    RDFieldDefinitionInterface* m_region = nullptr;
};

TEST_F(FLEvaluatorFieldTest, ANullFieldStopsTheFormulaUnlessNullsBecomeDefaults)
{
    Code sum;
    sum.op(opPushField).ref(m_amount).number(1).op(opAddNumber).op(opEnd);
    ASSERT_EQ(evaluate(sum), 0u);
    EXPECT_FALSE(m_formula.result.hasValue()) << "a null field gives a null result";

    // The flag changes and the code does not, so whatever was kept from the first run must not
    // have fixed how nulls are treated.
    m_formula.nullsToDefaults = true;
    ASSERT_EQ(evaluate(sum), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 1) << "a number field contributes 0";

    Code joined;
    joined.op(opPushField).ref(m_region).string(u"x").op(opConcatStrings).op(opEnd);
    ASSERT_EQ(evaluate(joined), 0u);
    EXPECT_EQ(m_formula.result.readString(), u"x") << "a string field contributes the empty string";

    // With a value in the field, the strict mode no longer stops the formula: 41 + 1 = 42.
    m_fields.setNumber(m_amount, 41);
    m_formula.nullsToDefaults = false;
    ASSERT_EQ(evaluate(sum), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 42);
}

TEST_F(FLEvaluatorFieldTest, NullTestsAndStatusesOfTheInterface)
{
    Code test;
    // opIsNull names the field itself instead of testing a pushed value, because opPushField would
    // stop the formula at the null before any test could run.
    test.op(opIsNull).ref(m_amount).op(opEnd);
    ASSERT_EQ(evaluate(test), 0u);
    bool value = false;
    ASSERT_TRUE(m_formula.result.readBoolean(value));
    EXPECT_TRUE(value);

    // From here on reads through m_fields fail with this status, which has to come out twice: as
    // the evaluator's status and as the current error.
    m_fields.status = 31811;
    EXPECT_EQ(evaluate(test), 31811u) << "a status of the interface is recorded unchanged";
    EXPECT_EQ(reporttest::currentErrorCode(), 31811u);
}

TEST_F(FLEvaluatorFieldTest, ConditionsAreTrueWithoutCodeAndFalseOnANullField)
{
    bool result = false;
    m_formula.withCode = false;
    // result goes in as false, so the true must be written by the call.
    ASSERT_EQ(m_evaluator.evaluateCondition(m_formula, false, result), 0u);
    EXPECT_TRUE(result);

    m_formula.withCode = true;
    Code code;
    code.op(opPushField).ref(m_amount).number(0).op(opGreaterNumber).op(opEnd);
    m_formula.code = code.bytes();
    // result is still true from the call above, so the false must be written as well. The status
    // stays 0, because a null field is no error.
    ASSERT_EQ(m_evaluator.evaluateCondition(m_formula, false, result), 0u);
    EXPECT_FALSE(result);

    m_fields.setNumber(m_amount, 3);
    ASSERT_EQ(m_evaluator.evaluateCondition(m_formula, false, result), 0u);
    EXPECT_TRUE(result);
}

TEST_F(FLEvaluatorFieldTest, AnErrorCarriesTheValuesInPlay)
{
    RDFormulaFieldDefinition* definition = m_report.addFormula(u"Ratio", u"{Orders.Amount} / 0");
    CSObjectArray referenced;
    referenced.add(m_amount->asFieldDefinition());
    // Matched by releaseUse at the end of the test, after the last look at the error's values.
    definition->addUse();
    ASSERT_TRUE(definition->setReferencedFields(referenced));
    m_fields.setNumber(m_amount, 12.5);
    TestFormula formula(definition);
    Code code;
    // The spans are offsets into the formula's text with the end excluded: 0 to 15 is
    // {Orders.Amount}, 18 to 19 is the 0, and 0 to 19 the whole division. The last two recorded
    // values are named by these pieces of text.
    code.op(opPushField, 0, 15).ref(m_amount).number(0, 18, 19).op(opDivideNumber, 0, 19).op(opEnd);
    formula.code = code.bytes();
    ASSERT_EQ(m_evaluator.evaluateFormula(formula, false), FormulaError::DivisionByZero);
    FLFormulaErrorInfo* error = currentFormulaError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getStart(), 0u);
    EXPECT_EQ(error->getEnd(), 19u);
    const FLFormulaValueList& values = error->getValues();
    ASSERT_EQ(values.getCount(), 3u);
    // The referenced field comes first, under its formula name, then the operands of the failing
    // division, left before right. The amount appears twice because it is both a referenced field
    // and an operand.
    const struct {
        CString name;
        const char16_t* text;
        uint32_t kind;
    } expected[] = {
        {m_amount->getFormulaName(), u"12.5", FLFormulaValue::FieldValue},
        {u"{Orders.Amount}", u"12.5", FLFormulaValue::FormulaTextValue},
        {u"0", u"0", FLFormulaValue::FormulaTextValue},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values.getAt(i).getName().ToUtf8(), expected[i].name.ToUtf8());
        EXPECT_EQ(values.getAt(i).getValueText().ToUtf8(), CString(expected[i].text).ToUtf8());
        EXPECT_EQ(values.getAt(i).getKind(), expected[i].kind);
    }
    definition->releaseUse();
}

// Field values whose reads after the first report a failure of their own,
// as a record source does when its row is gone.
class FieldValuesFailingAfterOneRead : public FieldValues {
public:
    // The base class answers and counts the first read. Later ones are counted here and report an
    // error of their own, which would become the current error if the evaluator did not hold on to
    // the formula's.
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        if (reads == 0)
            return FieldValues::getFieldValue(field, value);
        ++reads;
        value = nullptr;
        return ReportError(31811);
    }
};

TEST_F(FLEvaluatorFieldTest, AFieldReadFailingWhileValuesAreRecordedKeepsTheFormulasError)
{
    RDFormulaFieldDefinition* definition = m_report.addFormula(u"Ratio", u"{Orders.Amount} / 0");
    CSObjectArray referenced;
    referenced.add(m_amount->asFieldDefinition());
    definition->addUse();
    ASSERT_TRUE(definition->setReferencedFields(referenced));
    FieldValuesFailingAfterOneRead fields;
    fields.setNumber(m_amount, 12.5);
    // The fixture's evaluator reads m_fields, so a second one is made over the failing source. It
    // needs its own initialize() before it can run.
    FLEvaluator evaluator{&fields, &m_catalog};
    ASSERT_TRUE(evaluator.initialize());
    TestFormula formula(definition);
    Code code;
    code.op(opPushField, 0, 15).ref(m_amount).number(0, 18, 19).op(opDivideNumber, 0, 19).op(opEnd);
    formula.code = code.bytes();
    // The first read succeeds and pushes 12.5. The second comes after the division has failed,
    // while the referenced fields are being recorded, and that is the one that reports 31811.
    ASSERT_EQ(evaluator.evaluateFormula(formula, false), FormulaError::DivisionByZero);
    EXPECT_EQ(fields.reads, 2) << "the field is read again for the values in play";
    FLFormulaErrorInfo* error = currentFormulaError();
    ASSERT_NE(error, nullptr) << "the field's failure does not replace the formula's";
    EXPECT_EQ(error->getCode(), FormulaError::DivisionByZero);
    const FLFormulaValueList& values = error->getValues();
    ASSERT_EQ(values.getCount(), 3u);
    EXPECT_EQ(values.getAt(0).getName().ToUtf8(), m_amount->getFormulaName().ToUtf8());
    EXPECT_TRUE(values.getAt(0).getValueText().IsEmpty()) << "a field that cannot be read has no value text";
    // The operand's text comes from the value already on the stack and not from a third read, so
    // it is there although the field can no longer be read.
    EXPECT_EQ(values.getAt(1).getValueText().ToUtf8(), "12.5");
    definition->releaseUse();
}

} // namespace

namespace {

TEST(FLFormulaEvaluatorTest, TheEvaluatorIsMadeOnceAtTheFirstEvaluationAndKept)
{
    // Null arguments are enough here, since the code reads no field and the constructor does not
    // make an evaluator yet.
    FLFormulaEvaluator facade(nullptr, nullptr, nullptr);
    EXPECT_EQ(facade.getEvaluator(), nullptr);
    TestFormula formula;
    Code code;
    code.number(-1).call(25, 1).op(opEnd);
    formula.code = code.bytes();
    ASSERT_EQ(facade.evaluateFormula(formula, false), 0u);
    FLEvaluator* made = facade.getEvaluator();
    ASSERT_NE(made, nullptr);
    // Copied out, because the second evaluation writes over the same slot.
    const double first = resultNumber(formula);
    Code repeat;
    // The argument is now 0 instead of -1, and function 25 then gives its last number again. The
    // comparison below is exact: an evaluator made anew would have no earlier number to give back.
    repeat.number(0).call(25, 1).op(opEnd);
    formula.code = repeat.bytes();
    ASSERT_EQ(facade.evaluateFormula(formula, false), 0u);
    EXPECT_EQ(facade.getEvaluator(), made);
    EXPECT_EQ(resultNumber(formula), first) << "the generator lives with the evaluator";
}

} // namespace
