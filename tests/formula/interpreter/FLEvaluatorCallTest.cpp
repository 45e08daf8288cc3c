// Calls: built-in functions replace their arguments by their result, a
// custom function runs as a frame on the same stack, and alert formulas
// run as nested evaluations that leave the outer stack as it was.
#include "formula/interpreter/FLEvaluator.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLBuiltInFunctionDispatch.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace evaltest;

namespace {

constexpr uint16_t CustomFunctionId = 345;
constexpr uint16_t AbsId = 14;
constexpr uint16_t ToTextId = 161;

// Fixture with one evaluator for the whole test. A custom function or alert formula is run by
// entering its definition in the catalog with a TestFormula that holds the code. The catalog keeps
// a pointer, so that TestFormula must live as long as code that calls it is run.
class FLEvaluatorCallTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(m_evaluator.initialize());
        m_outer = m_report.addFormula(u"Outer", u"Twice () + 1");
    }
    // Returns the status and leaves the value in m_formula.result. The next call overwrites that
    // slot, so a result needed later has to be read out first.
    uint32_t evaluate(const Code& code)
    {
        m_formula.code = code.bytes();
        return m_evaluator.evaluateFormula(m_formula, false);
    }

    reporttest::TestReport m_report;
    RDFormulaFieldDefinition* m_outer = nullptr;
    FieldValues m_fields;
    TestCatalog m_catalog;
    // Holds the addresses of m_fields and m_catalog, so it is declared after them: members are
    // built in order of declaration and destroyed in reverse.
    FLEvaluator m_evaluator{&m_fields, &m_catalog};
    TestFormula m_formula{nullptr};
};

TEST_F(FLEvaluatorCallTest, ACustomFunctionsResultTakesTheSpanOfTheCall)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Six", function), 0u);
    TestFormula body(function);
    Code bodyCode;
    // Gives 2 * 3 = 6 with spans inside 1-4. The caller's span is 4-9, so the two cannot be
    // mistaken for each other when the result is checked.
    bodyCode.number(2, 1, 2).number(3, 3, 4).op(opMultiplyNumber, 1, 4).op(opEnd);
    body.code = bodyCode.bytes();
    m_catalog.formulas[function] = &body;

    Code code;
    // The 10 lies on the stack below the call and must still be there when the function's frame is
    // gone: 10 + 6 = 16.
    code.number(10).call(CustomFunctionId, 0, function, 4, 9).op(opAddNumber).op(opEnd);
    ASSERT_EQ(evaluate(code), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 16);

    Code spans;
    spans.call(CustomFunctionId, 0, function, 4, 9).op(opEnd);
    m_formula.code = spans.bytes();
    // runCode leaves its values on the stack, where the span can be looked at. The last argument
    // matches the number of values the code leaves, here one.
    ASSERT_EQ(m_evaluator.runCode(m_formula, m_formula.code, false, 1), 0u);
    EXPECT_EQ(m_evaluator.valueAt(0)->start, 4u);
    EXPECT_EQ(m_evaluator.valueAt(0)->end, 9u);
}

// A literal that is the only value of a formula's run is stored in the
// formula's result slot straight, once the slot has its room; a custom
// function's literal, alone on its frame, goes to its caller all the same.
TEST_F(FLEvaluatorCallTest, ACustomFunctionThatEndsWithALiteralGivesItToItsCallerEveryTime)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Six", function), 0u);
    TestFormula body(function);
    Code bodyCode;
    bodyCode.number(6).op(opEnd);
    body.code = bodyCode.bytes();
    m_catalog.formulas[function] = &body;
    Code alone;
    alone.call(CustomFunctionId, 0, function).op(opEnd);
    // Here the function's 6 is an operand and not the final value, so it has to reach the caller's
    // stack for 6 + 1 = 7 to come out.
    Code added;
    added.call(CustomFunctionId, 0, function).number(1).op(opAddNumber).op(opEnd);
    Code text;
    text.string(u"six").op(opEnd);
    // One round would not do, since a literal is stored straight into a slot only when the slot
    // already has its room. The later rounds take that path.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(evaluate(alone), 0u);
        EXPECT_DOUBLE_EQ(resultNumber(m_formula), 6);
        ASSERT_EQ(evaluate(added), 0u);
        EXPECT_DOUBLE_EQ(resultNumber(m_formula), 7);
        // Puts a text into the slot between the numbers, so the next round's number meets a slot
        // last used for another kind.
        ASSERT_EQ(evaluate(text), 0u);
        EXPECT_EQ(m_formula.result.readString(), CString(u"six"));
        // The function's own formula, evaluated as a formula.
        ASSERT_EQ(m_evaluator.evaluateFormula(body, false), 0u);
        EXPECT_DOUBLE_EQ(resultNumber(body), 6);
    }
}

TEST_F(FLEvaluatorCallTest, AFailingCustomFunctionIsNamedInFrontOfItsOwnError)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Broken", function), 0u);
    TestFormula body(function);
    Code bodyCode;
    bodyCode.number(1).number(0).op(opDivideNumber).op(opEnd);
    body.code = bodyCode.bytes();
    m_catalog.formulas[function] = &body;
    // This formula is built on m_outer, unlike m_formula, which has no definition, so the error
    // can be asked which formula it belongs to.
    TestFormula outer(m_outer);
    Code code;
    // The 5 is already on the stack when the function fails, so the failure happens in the middle
    // of the outer formula's work.
    code.number(5).call(CustomFunctionId, 0, function, 0, 8).op(opAddNumber).op(opEnd);
    outer.code = code.bytes();

    EXPECT_EQ(m_evaluator.evaluateFormula(outer, false), FormulaError::CustomFunctionCallFailed);
    FLFormulaErrorInfo* error = currentFormulaError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getFormula(), m_outer);
    EXPECT_NE(error->getMessage().ToUtf8().find("Broken"), std::string::npos);
    // The division by zero is not lost: the status names the failed call, and the original error
    // hangs below it as the cause.
    ASSERT_NE(error->getCause(), nullptr);
    EXPECT_EQ(error->getCause()->getCode(), FormulaError::DivisionByZero);
    EXPECT_FALSE(outer.result.hasValue());
}

TEST_F(FLEvaluatorCallTest, CustomFunctionsCallingThemselvesStopAtTheNestingLimit)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Forever", function), 0u);
    TestFormula body(function);
    Code bodyCode;
    // The body consists of a call to itself and has no condition to end it, so the evaluator's own
    // limit is what stops it.
    bodyCode.call(CustomFunctionId, 0, function).op(opEnd);
    body.code = bodyCode.bytes();
    m_catalog.formulas[function] = &body;
    Code code;
    code.call(CustomFunctionId, 0, function).op(opEnd);
    EXPECT_EQ(evaluate(code), FormulaError::CustomFunctionCallFailed);
    CSErrorInfo* deepest = currentFormulaError();
    // Follows the causes down to the innermost error, the one that started the failure. The status
    // above shows just the outermost call, while the limit is reported at the bottom of the chain.
    while (deepest && deepest->getCause())
        deepest = deepest->getCause();
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->getCode(), FormulaError::TooComplex);
}

TEST_F(FLEvaluatorCallTest, ABuiltInFunctionsResultReplacesItsArguments)
{
    Code code;
    // The 7 is not an argument and must stay below the call: 7 + 3 = 10, where an unchanged -3
    // would give 4.
    code.number(7).number(-3).call(AbsId, 1, nullptr, 2, 9).op(opAddNumber).op(opEnd);
    ASSERT_EQ(evaluate(code), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 10);

    // & converts each side as ToText with one argument does.
    Code direct;
    direct.number(1).call(ToTextId, 1).op(opEnd);
    // The conversion is not required to succeed here. Both ways must end with the same status, and
    // the texts are compared if that status is zero.
    const uint32_t directStatus = evaluate(direct);
    // Read now, because the next evaluation writes to the same result slot.
    const CString directText = m_formula.result.readString();
    Code joined;
    joined.number(1).string(u"a").op(opConcatAsText).op(opEnd);
    ASSERT_EQ(evaluate(joined), directStatus);
    if (directStatus == 0) {
        EXPECT_EQ(m_formula.result.readString(), directText + u"a");
    }
    Code texts;
    // Two texts are joined as they are, left operand first, without quotes or other additions.
    texts.string(u"b").string(u"a").op(opConcatAsText).op(opEnd);
    ASSERT_EQ(evaluate(texts), 0u);
    EXPECT_EQ(m_formula.result.readString(), u"ba");

    Code library;
    library.number(1).call(344, 1).op(opEnd);
    EXPECT_EQ(evaluate(library), 31685u) << "a report without engines has no library to call";
}

// A value's whole record as text, so that two results compare field by field.
std::string describeCallResult(const FLEvalValue& value)
{
    // std::to_string writes a double with six decimals, so amounts that differ further down look
    // the same in this text. The date test therefore compares the amount itself as well.
    return "kind " + std::to_string(value.kind) + " amount " + std::to_string(value.amount) + " rounded " +
           std::to_string(value.rounded) + " integer " + std::to_string(value.integer) + " boolean " +
           std::to_string(value.boolean) + " date " + std::to_string(value.date) + " time " +
           std::to_string(value.time) + " text '" + value.text.ToUtf8() + "' span " + std::to_string(value.start) +
           "-" + std::to_string(value.end);
}

// Year, Month and Day of a date or a date-time are taken in the run loop;
// the result, its span and the failures are what the function's own call
// gives, for the functions beside them too.
TEST_F(FLEvaluatorCallTest, DatePartsOfADateAreWhatTheirCallsGive)
{
    constexpr uint32_t DateWord = 2453006;
    // The rows do not say which arguments fail. That is found out by calling the function
    // directly, and the run loop is then held to the same outcome.
    const struct {
        const char* name;
        uint32_t kind;
        uint32_t date;
        uint32_t time;
    } arguments[] = {
        {"a date", FLEvalKind::Date, DateWord, 0},
        {"the first day", FLEvalKind::Date, 1, 0},
        {"a date-time", FLEvalKind::DateTime, DateWord + 400, 45296},
        {"a null date", FLEvalKind::Date, FLNullDateTimeWord, 0},
        {"a null date-time", FLEvalKind::DateTime, FLNullDateTimeWord, FLNullDateTimeWord},
        {"a time", FLEvalKind::Time, 0, 45296},
        {"a number", FLEvalKind::Number, DateWord, 0},
    };
    // Year, Month, Day; Weekday and Hour left to their calls.
    const uint16_t functions[] = {148, 149, 150, 151, 142};
    for (const auto& argument : arguments) {
        for (const uint16_t id : functions) {
            SCOPED_TRACE(std::string(argument.name) + ", function " + std::to_string(id));
            // The direct call gets a pool of its own, so its records do not enter the evaluator's
            // free count, which is checked further down.
            FLEvalValuePool pool;
            FLEvalValue* given = nullptr;
            ASSERT_EQ(pool.allocValue(argument.kind, 0, given), 0u);
            given->date = argument.date;
            given->time = argument.time;
            given->amount = 1234;
            // The error is read back from the current error, so one left by an earlier combination
            // must be gone first.
            ClearCurrentError();
            uint32_t expectedStatus = 0;
            std::string expected;
            double expectedAmount = 0;
            {
                // Called with the span 4-9, the same as in the code below, so the described
                // results can agree in their span too.
                FLFunctionCall call(pool, &m_fields, id, &given, 1, 4, 9);
                const FLBuiltInFunction function = FindBuiltInFunction(id);
                ASSERT_NE(function, nullptr);
                if (!function(call))
                    expectedStatus = GetCurrentError().getCode();
                else if (FLEvalValue* result = call.takeResult()) {
                    expected = describeCallResult(*result);
                    expectedAmount = result->amount;
                    // takeResult hands the record over to the test, which has to give it back to
                    // the pool after reading it.
                    pool.freeValue(result);
                }
            }
            // Freed after the block has ended, when the call that works on this argument no longer
            // exists.
            pool.freeValue(given);

            Code code;
            // The argument is pushed with the span 1-3, so a result that kept its argument's span
            // instead of the call's 4-9 would be seen.
            if (argument.kind == FLEvalKind::DateTime)
                code.op(opPushDateTime, 1, 3).u32(argument.date).u32(argument.time);
            else if (argument.kind == FLEvalKind::Date)
                code.op(opPushDate, 1, 3).u32(argument.date);
            else if (argument.kind == FLEvalKind::Time)
                code.op(opPushTime, 1, 3).u32(argument.time);
            else
                code.op(opPushNumber, 1, 3).f64(argument.date);
            code.call(id, 1, nullptr, 4, 9).op(opEnd);
            m_formula.code = code.bytes();
            ClearCurrentError();
            const uint32_t status = m_evaluator.runCode(m_formula, m_formula.code, false, 1);
            // The text stays empty when the direct call failed, so this says that both ways
            // succeed or both fail. The error code is compared next.
            EXPECT_NE(status == 0, expected.empty());
            if (expectedStatus) {
                EXPECT_EQ(status, expectedStatus);
                continue;
            }
            ASSERT_EQ(status, 0u);
            ASSERT_EQ(m_evaluator.getTop(), 0);
            EXPECT_EQ(describeCallResult(*m_evaluator.valueAt(0)), expected);
            // Evaluated for every record, no record is given back to the
            // pool twice.
            ASSERT_EQ(evaluate(code), 0u);
            // Counted after one evaluation, when the records the code needs have been made. From
            // then on the number has to stand still: it would grow if a record were given back
            // twice and shrink if one were lost.
            const size_t freeRecords = m_evaluator.getPool().getFreeCount();
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(evaluate(code), 0u);
            EXPECT_EQ(m_evaluator.getPool().getFreeCount(), freeRecords);
            double amount = -1;
            ASSERT_TRUE(m_formula.result.readNumber(amount));
            // Compared exactly, not through the rounded text of the description.
            EXPECT_EQ(amount, expectedAmount);
        }
    }
}

TEST_F(FLEvaluatorCallTest, IIfHandsOnTheChosenArgumentAsACopyOfItWouldBe)
{
    // The interpreter lets IIf take the chosen argument off the stack; a
    // call over values that are not taken copies it. Either way the result
    // is the same value with the call's span, and nothing is left over.
    constexpr uint16_t IIfId = 83;
    // The choices push IIf's second and third argument. They are a function so that the same
    // pushes can be put into two pieces of code, one with the call and one without.
    struct Case {
        const char* name;
        bool condition;
        std::function<void(Code&)> choices;
    };
    const Case cases[] = {
        {"the first of two texts", true, [](Code& c) { c.string(u"large").string(u"small"); }},
        {"the second of two texts", false, [](Code& c) { c.string(u"large").string(u"small"); }},
        {"a number over a text", true, [](Code& c) { c.number(4.5).string(u"x"); }},
        {"an array", true,
         [](Code& c) { c.number(1).number(2).op(opMakeArray).u16(FLType::NumberArray).u16(2).number(3); }},
        {"a range", false,
         [](Code& c) { c.string(u"a").number(1).number(3).op(opMakeRange).u8(FLRangeFlag::UpperIncluded); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Code called;
        called.boolean(c.condition);
        c.choices(called);
        called.call(IIfId, 3, nullptr, 5, 20).op(opEnd);
        ASSERT_EQ(m_evaluator.runCode(m_formula, called.bytes(), false, 1), 0u);
        ASSERT_EQ(m_evaluator.getTop(), 0) << "the arguments are gone";
        const FLEvalValue& handed = *m_evaluator.valueAt(0);
        // Kind and text are copied out at once, because handed refers to a value on the
        // evaluator's stack and the next run uses that stack again.
        const uint32_t handedKind = handed.kind;
        const CString handedText = valueToLiteral(&handed);
        EXPECT_EQ(handed.start, 5u);
        EXPECT_EQ(handed.end, 20u);

        // The same pushes without the call, so all three arguments stay on the stack and can be
        // passed to the function by hand.
        Code arguments;
        arguments.boolean(c.condition);
        c.choices(arguments);
        arguments.op(opEnd);
        ASSERT_EQ(m_evaluator.runCode(m_formula, arguments.bytes(), false, 3), 0u);
        // valueAt counts from the top, while a call wants its arguments in the order written, so
        // the condition, pushed first, is valueAt(2).
        FLEvalValue* values[] = {m_evaluator.valueAt(2), m_evaluator.valueAt(1), m_evaluator.valueAt(0)};
        // Index 0 is the condition, so the chosen value is at 1 for true and at 2 for false. Its
        // literal is noted before the call to show afterwards that copying left it alone.
        const CString chosenBefore = valueToLiteral(values[c.condition ? 1 : 2]);
        FLFunctionCall call(m_evaluator.getPool(), nullptr, IIfId, values, 3, 5, 20);
        FLCallEnvironment environment;
        ASSERT_EQ(CallBuiltInFunction(call, environment), 1u);
        FLEvalValue* copied = call.takeResult();
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, values[c.condition ? 1 : 2]) << "an argument not let be taken is copied";
        EXPECT_EQ(valueToLiteral(values[c.condition ? 1 : 2]), chosenBefore);
        EXPECT_EQ(copied->kind, handedKind);
        EXPECT_EQ(valueToLiteral(copied), handedText);
        EXPECT_EQ(valueToLiteral(copied), chosenBefore);
        EXPECT_EQ(copied->start, 5u);
        EXPECT_EQ(copied->end, 20u);
        // The copy belongs to the test, whereas the three arguments still belong to the
        // evaluator's stack and are not freed here.
        m_evaluator.getPool().freeValue(copied);
    }
    // A condition that is no boolean fails the call, the arguments kept.
    Code wrong;
    wrong.string(u"yes").string(u"large").string(u"small").call(IIfId, 3, nullptr, 5, 20).op(opEnd);
    EXPECT_NE(evaluate(wrong), 0u);
    EXPECT_FALSE(m_formula.result.hasValue());
}

// What an evaluation of a call leaves that can be observed, and what
// running its code leaves on the stack.
struct CallOutcome {
    uint32_t status = 0;
    uint32_t resultKind = 0;
    std::vector<uint8_t> resultBlock;
    uint32_t errorStart = 0;
    uint32_t errorEnd = 0;
    std::vector<std::string> valuesInPlay;
    size_t freeRecords = 0;
    uint32_t runStatus = 0;
    // -1 stands for an empty stack, 0 for a single value.
    int16_t top = -1;
    std::string topValue;

    // Compares every member, so one added later takes part without further work. The printing
    // below has to be extended by hand.
    bool operator==(const CallOutcome&) const = default;
};

// Lets a failed comparison print both outcomes. Of the result block it gives just the size, so two
// blocks of equal length with different bytes look alike in the message.
std::ostream& operator<<(std::ostream& out, const CallOutcome& outcome)
{
    out << "status " << outcome.status << " result kind " << outcome.resultKind << " (" << outcome.resultBlock.size()
        << " bytes) error span " << outcome.errorStart << "-" << outcome.errorEnd << " free " << outcome.freeRecords
        << " run " << outcome.runStatus << " top " << outcome.top << " " << outcome.topValue;
    for (const std::string& value : outcome.valuesInPlay)
        out << "\n  in play: " << value;
    return out;
}

// Runs the same code with the choice made in the run loop and through the function. The formula's
// text is 23 characters long: cond lies at 0-4, first at 5-10, second at 11-17 and third at 18-23,
// and the pushes use these spans.
class FLEvaluatorChoiceTest : public FLEvaluatorCallTest {
protected:
    // Each push of the cases below spans a word of the text, so that the
    // values in play of an error are named; the call spans it all.
    static constexpr uint32_t CallEnd = 23;

    void SetUp() override
    {
        FLEvaluatorCallTest::SetUp();
        m_choice = m_report.addFormula(u"Choice", u"cond first second third");
        // The use taken here is given back in TearDown, before the base class takes the report
        // down.
        m_choice->addUse();
    }
    void TearDown() override
    {
        m_choice->releaseUse();
        FLEvaluatorCallTest::TearDown();
    }
    // `code` run by an evaluator that makes IIf's choice in the run loop,
    // or by one that calls the function for it.
    CallOutcome run(const std::vector<uint8_t>& code, bool inPlace)
    {
        ClearCurrentError();
        // A new evaluator for each run starts with a pool of its own, so the free count tells what
        // this code alone needed.
        FLEvaluator evaluator(&m_fields, nullptr);
        evaluator.setInstructionFusion(inPlace);
        EXPECT_TRUE(evaluator.initialize());
        TestFormula formula(m_choice);
        formula.code = code;
        CallOutcome outcome;
        outcome.status = evaluator.evaluateFormula(formula, false);
        outcome.resultKind = formula.result.kind;
        outcome.resultBlock = formula.result.block;
        // Taken before runCode below, whose value stays on the stack and so would be missing from
        // the free records.
        outcome.freeRecords = evaluator.getPool().getFreeCount();
        // The error has to be read before ClearCurrentError, which makes room for the second run.
        if (outcome.status)
            readCurrentFormulaError(outcome.errorStart, outcome.errorEnd, outcome.valuesInPlay);
        ClearCurrentError();
        outcome.runStatus = evaluator.runCode(formula, code, false, 1);
        outcome.top = evaluator.getTop();
        // There is no top value after a failed run that left the stack empty, and topValue then
        // stays empty as well.
        if (const FLEvalValue* top = evaluator.valueAt(0)) {
            outcome.topValue = "kind " + std::to_string(top->kind) + " span " + std::to_string(top->start) + "-" +
                               std::to_string(top->end) + " " + valueToLiteral(top).ToUtf8();
        }
        return outcome;
    }

    RDFormulaFieldDefinition* m_choice = nullptr;
};

TEST_F(FLEvaluatorChoiceTest, IIfChosenInTheRunLoopGivesWhatItsCallGives)
{
    constexpr uint16_t IIfId = 83;
    using Push = std::function<void(Code&)>;
    const Push yes = [](Code& c) { c.boolean(true); };
    const Push no = [](Code& c) { c.boolean(false); };
    // The two arguments after the condition, by kind.
    const Push numbers = [](Code& c) { c.number(1.5, 5, 10).number(-2, 11, 17); };
    const Push texts = [](Code& c) { c.string(u"large", 5, 10).string(u"small", 11, 17); };
    const Push mixed = [](Code& c) {
        // An integer and a date do not keep their value in the amount, so choosing between them
        // shows whether the other fields are carried over too.
        c.op(opPushInteger, 5, 10).u32(7);
        c.op(opPushDate, 11, 17).u32(2459000);
    };
    const Push booleans = [](Code& c) { c.boolean(false).op(opPushCurrency, 11, 17).f64(250); };
    // The array's elements are pushed with default spans, and the array made of them takes the
    // word's span 5-10. It is built by an instruction of its own, so this pair does not count as
    // two literals.
    const Push arrays = [](Code& c) {
        c.number(1).number(2).op(opMakeArray, 5, 10).u16(FLType::NumberArray).u16(2);
        c.string(u"x", 11, 17);
    };
    const Push ranges = [](Code& c) {
        c.number(1).number(3).op(opMakeRange, 5, 10).u8(FLRangeFlag::Closed);
        c.string(u"a").string(u"c").op(opMakeRange, 11, 17).u8(FLRangeFlag::UpperIncluded);
    };
    // A case without a chosen literal is one that must fail, and the checks at the end of the loop
    // branch on that.
    struct Case {
        const char* name;
        Push condition;
        Push arguments;
        uint16_t count;
        // For a condition that is a boolean: the literal of the chosen one.
        const char* chosen;
        // Whether the arguments are two literals, which the run loop
        // chooses between without a record of their own.
        bool literals = false;
    };
    // The expected literals show that amounts are kept in hundredths: the currency amount pushed
    // as 250 reads 2.5. In the last row the call names two arguments although three values lie on
    // the stack, so the count alone makes it fail.
    const Case cases[] = {
        {"true between numbers", yes, numbers, 3, "1.5", true},
        {"false between numbers", no, numbers, 3, "-2", true},
        {"true between texts", yes, texts, 3, "\"large\"", true},
        {"false between texts", no, texts, 3, "\"small\"", true},
        {"true between an integer and a date", yes, mixed, 3, "7", true},
        {"false between an integer and a date", no, mixed, 3, "#2020-05-31#", true},
        {"false between a boolean and a currency amount", no, booleans, 3, "2.5", true},
        {"true between an array and a text", yes, arrays, 3, "[1, 2]"},
        {"false between an array and a text", no, arrays, 3, "\"x\""},
        {"true between ranges", yes, ranges, 3, "1 to 3"},
        {"false between ranges", no, ranges, 3, "\"a\" _to \"c\""},
        {"a number for the condition", [](Code& c) { c.number(1, 0, 4); }, numbers, 3, nullptr, true},
        {"a text for the condition", [](Code& c) { c.string(u"yes", 0, 4); }, texts, 3, nullptr, true},
        {"an array for the condition", [](Code& c) {
             c.boolean(true).op(opMakeArray, 0, 4).u16(FLType::BooleanArray).u16(1);
         }, arrays, 3, nullptr},
        {"a call with two arguments", yes, numbers, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Code code;
        c.condition(code);
        c.arguments(code);
        code.call(IIfId, c.count, nullptr, 0, CallEnd).op(opEnd);
        const CallOutcome inPlace = run(code.bytes(), true);
        const CallOutcome called = run(code.bytes(), false);
        // A copy, so that the free count can be levelled where it rightly differs, while all other
        // members still have to agree.
        CallOutcome compared = inPlace;
        if (c.literals && c.chosen) {
            // The condition's record became the literal chosen: the only
            // record made, where the call makes three.
            EXPECT_EQ(inPlace.freeRecords, 1u);
            EXPECT_EQ(called.freeRecords, 3u);
            compared.freeRecords = called.freeRecords;
        }
        EXPECT_EQ(compared, called);
        if (c.chosen) {
            EXPECT_EQ(inPlace.runStatus, 0u);
            EXPECT_EQ(inPlace.top, 0) << "the arguments are gone";
            // The chosen argument was pushed with a span such as 5-10, and the result must show
            // the whole call's 0-23 instead.
            EXPECT_NE(inPlace.topValue.find("span 0-23 "), std::string::npos) << inPlace.topValue;
            EXPECT_NE(inPlace.topValue.find(std::string(" ") + c.chosen), std::string::npos) << inPlace.topValue;
        } else {
            // Beyond agreeing with the function's call, a failure must carry this very code and
            // point at the entire call.
            EXPECT_EQ(inPlace.status, FormulaError::BadFormulaCode);
            EXPECT_EQ(inPlace.errorStart, 0u);
            EXPECT_EQ(inPlace.errorEnd, CallEnd);
            EXPECT_FALSE(inPlace.valuesInPlay.empty()) << "the arguments are kept for the error";
        }
    }
    // Code that calls IIf on fewer values than it names fails as the call does.
    Code short_;
    // Two values are on the stack where the call names three, so a choice made in the run loop has
    // to check the depth before it looks for the condition.
    short_.boolean(true).number(1).call(IIfId, 3, nullptr, 0, CallEnd).op(opEnd);
    const CallOutcome tooFew = run(short_.bytes(), true);
    EXPECT_EQ(tooFew, run(short_.bytes(), false));
    EXPECT_EQ(tooFew.status, FormulaError::BadFormulaCode);
}

// Adds an enabled alert with a default message and a condition that holds. The message formula is
// in the catalog but not yet attached to the alert, so a test that wants it has to set it.
class FLEvaluatorAlertTest : public FLEvaluatorCallTest {
protected:
    void SetUp() override
    {
        FLEvaluatorCallTest::SetUp();
        m_condition = m_report.addFormula(u"Condition", u"true");
        m_message = m_report.addFormula(u"Message", u"'over'");
        m_alert = new RDReportAlert(m_report.definition);
        m_alert->setEnabled(1);
        m_alert->setDefaultMessage(u"default");
        m_alert->setConditionFormula(m_condition);
        m_catalog.formulas[m_condition] = &m_conditionBody;
        m_catalog.formulas[m_message] = &m_messageBody;
        Code condition;
        // The condition itself uses the stack: it must not see the outer one.
        condition.number(1).number(1).op(opEqualNumber).op(opEnd);
        m_conditionBody.code = condition.bytes();
        Code message;
        message.string(u"over").op(opEnd);
        m_messageBody.code = message.bytes();
    }
    void TearDown() override
    {
        // The alert lets go of its formulas before it is deleted, and both happen while the report
        // that owns the formulas still stands.
        m_alert->setConditionFormula(nullptr);
        m_alert->setMessageFormula(nullptr);
        delete m_alert;
        FLEvaluatorCallTest::TearDown();
    }
    // Reads the text out of the shared result slot, so each call reflects the alert's state at
    // that moment.
    CString message()
    {
        Code code;
        code.op(opAlertMessage).ref(m_alert).op(opEnd);
        EXPECT_EQ(evaluate(code), 0u);
        return m_formula.result.readString();
    }

    RDFormulaFieldDefinition* m_condition = nullptr;
    RDFormulaFieldDefinition* m_message = nullptr;
    RDReportAlert* m_alert = nullptr;
    TestFormula m_conditionBody{m_condition};
    TestFormula m_messageBody{m_message};
};

TEST_F(FLEvaluatorAlertTest, ATriggeredAlertIsEvaluatedInsideTheOuterFormula)
{
    Code code;
    // 5 and 7 wait on the stack while the condition runs its own code there. The outcome then
    // picks the branch: triggered adds them to 12, otherwise 5 - 7 = -2.
    code.number(5).number(7).op(opIsAlertTriggered).ref(m_alert);
    // The jump's target is not known yet. jump returns the place to fill in, and target sets it
    // once the adding branch has been written.
    const size_t skip = code.jump(opJumpIfFalse);
    code.op(opAddNumber).op(opEnd);
    code.target(skip);
    code.op(opSubtractNumber).op(opEnd);
    ASSERT_EQ(evaluate(code), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), 12) << "the outer values survived the nested evaluation";

    m_alert->setEnabled(0);
    ASSERT_EQ(evaluate(code), 0u);
    EXPECT_DOUBLE_EQ(resultNumber(m_formula), -2);

    Code enabled;
    enabled.op(opIsAlertEnabled).ref(m_alert).op(opEnd);
    ASSERT_EQ(evaluate(enabled), 0u);
    // Starts as true, so the expected false must really have been read from the result.
    bool value = true;
    ASSERT_TRUE(m_formula.result.readBoolean(value));
    EXPECT_FALSE(value);
}

// Formulas found again by their serials, the condition nested twice in one
// run of the outer formula and evaluated on its own between its runs: the
// outer values survive both nested runs, and each run sees the condition's
// code of the moment.
TEST_F(FLEvaluatorAlertTest, NestedEvaluationsOfFormulasFoundByTheirSerials)
{
    Code code;
    // The first outcome is popped and the alert asked again, so the condition runs twice above the
    // same 5 and 7 before the branch is taken.
    code.number(5).number(7).op(opIsAlertTriggered).ref(m_alert).op(opPop).op(opIsAlertTriggered).ref(m_alert);
    const size_t skip = code.jump(opJumpIfFalse);
    code.op(opAddNumber).op(opEnd);
    code.target(skip);
    code.op(opSubtractNumber).op(opEnd);
    // The code is set once here and not through evaluate(), so that code and serial stay together
    // over all the runs.
    m_formula.code = code.bytes();
    m_formula.serial = NextCodeSerial();
    m_conditionBody.serial = NextCodeSerial();
    Code no;
    no.boolean(false).op(opEnd);
    const struct {
        const char* name;
        std::function<void()> before;
        double result;
    } runs[] = {
        {"the first run", [] {}, 12},
        {"again", [] {}, 12},
        {"after the condition alone", [&] {
             bool triggered = false;
             ASSERT_EQ(m_evaluator.evaluateCondition(m_conditionBody, false, triggered), 0u);
             EXPECT_TRUE(triggered);
         }, 12},
        {"the condition's code changed", [&] {
             // New code comes with a new serial. The serial is what the formula is found by, so
             // the old one would stand for the earlier code.
             m_conditionBody.code = no.bytes();
             m_conditionBody.serial = NextCodeSerial();
         }, -2},
        {"again", [] {}, -2},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        run.before();
        ASSERT_EQ(m_evaluator.evaluateFormula(m_formula, false), 0u);
        EXPECT_DOUBLE_EQ(resultNumber(m_formula), run.result);
        // Nothing may be left on the stack after a run, or the values would pile up from one run
        // to the next.
        EXPECT_EQ(m_evaluator.getTop(), -1);
    }
}

TEST_F(FLEvaluatorAlertTest, TheMessageComesFromTheMessageFormulaOrTheDefault)
{
    EXPECT_EQ(message(), u"default");
    m_alert->setMessageFormula(m_message);
    EXPECT_EQ(message(), u"over");
    // Being disabled outweighs both sources: the message is empty although the formula and the
    // default are still set.
    m_alert->setEnabled(0);
    EXPECT_EQ(message(), u"");
}

TEST_F(FLEvaluatorAlertTest, AnErrorInTheConditionFailsTheOuterFormula)
{
    Code failing;
    // The condition fails at 1 / 0, before its comparison is reached.
    failing.number(1).number(0).op(opDivideNumber).number(1).op(opEqualNumber).op(opEnd);
    m_conditionBody.code = failing.bytes();
    Code code;
    code.number(1).op(opIsAlertTriggered).ref(m_alert).op(opPop).op(opEnd);
    // The nested error comes out under its own code, unlike that of a custom function, which is
    // wrapped as the cause of a failed call.
    EXPECT_EQ(evaluate(code), FormulaError::DivisionByZero);
    // The outer 1 was on the stack when the condition failed, and it has to be cleared away along
    // with what the nested run left.
    EXPECT_EQ(m_evaluator.getTop(), -1);
}

} // namespace
