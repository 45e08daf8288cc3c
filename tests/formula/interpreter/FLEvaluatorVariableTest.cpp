// Variables: assignment, For loops over a variable, locals that start
// afresh in every run, arrays redimensioned and assigned by element, and
// custom-function parameters bound from the arguments and the defaults.
#include "formula/interpreter/FLEvaluator.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/variables/FLFormulaVariable.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

#include <functional>
#include <map>
#include <vector>

using namespace evaltest;

namespace {

// Goes with m_function into the three call instructions of the parameter tests, which differ in
// the number of arguments pushed before the call.
constexpr uint16_t VariableFunctionId = 345;

// The evaluator is built on the addresses of m_values and m_catalog. Members are made in the order
// they are declared and destroyed in reverse, so both must stay above m_evaluator to outlive it.
class FLEvaluatorVariableTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(m_evaluator.initialize());
    }
    // Returns the status, where 0 means success, and leaves the result in m_formula. Variable
    // values stay in m_values between calls, so a test that evaluates several codes sees the
    // globals the earlier ones wrote.
    uint32_t evaluate(const Code& code)
    {
        m_formula.code = code.bytes();
        return m_evaluator.evaluateFormula(m_formula, false);
    }
    // The status is checked with EXPECT and not ASSERT, because ASSERT cannot be used in a
    // function that returns a value. After a failed evaluation the test therefore goes on and
    // compares whatever result m_formula holds.
    double evaluateNumber(const Code& code)
    {
        EXPECT_EQ(evaluate(code), 0u);
        return resultNumber(m_formula);
    }

    FLVariableValueTable m_values;
    TestCatalog m_catalog;
    FLEvaluator m_evaluator{nullptr, &m_catalog, &m_values};
    TestFormula m_formula;
    // Code names a variable by the address of its definition, so these objects must stay in place
    // for as long as a code that refers to them can still be run.
    FLFormulaVariable m_sum{nullptr, u"sum", FLType::Number, FLVariableScope::Global, nullptr};
    FLFormulaVariable m_counter{nullptr, u"i", FLType::Number, FLVariableScope::Global, nullptr};
    FLFormulaVariable m_local{nullptr, u"n", FLType::Number, FLVariableScope::Local, nullptr};
    FLFormulaVariable m_text{nullptr, u"s", FLType::String, FLVariableScope::Global, nullptr};
    FLFormulaVariable m_array{nullptr, u"a", FLType::NumberArray, FLVariableScope::Global, nullptr};
};

TEST_F(FLEvaluatorVariableTest, AssignmentKeepsTheValueOnTopAndInTheVariable)
{
    Code code;
    // The store leaves the 5 on the stack, so opPop has to drop it before the next expression
    // starts. The variable is then read back on its own: 5 + 1 = 6.
    code.number(5).op(opStoreVariable).ref(&m_sum).op(opPop);
    code.op(opPushVariable).ref(&m_sum).number(1).op(opAddNumber).op(opEnd);
    EXPECT_DOUBLE_EQ(evaluateNumber(code), 6);
    Code unset;
    unset.op(opPushVariable).ref(&m_counter).op(opEnd);
    EXPECT_DOUBLE_EQ(evaluateNumber(unset), 0) << "a variable without a value reads as its default";
}

TEST_F(FLEvaluatorVariableTest, AForLoopSumsOneToTen)
{
    // sum := 0; for i := 1 to 10 step 1 do sum := sum + i; sum
    Code code;
    code.number(0).op(opStoreVariable).ref(&m_sum).op(opPop);
    // The store leaves the counter's 1 on the stack, and the end 10 and the step 1 go on top of
    // it. These three values stay there for the whole loop, so the body must leave the stack as
    // deep as it found it.
    code.number(1).op(opStoreVariable).ref(&m_counter).number(10).number(1);
    // The position is taken after the three loop values are pushed. The jump at the bottom must
    // land on the test: landing any earlier would set the counter back to 1 and push the values
    // again.
    const uint32_t loop = code.here();
    // The jump's destination is not known yet. The returned position lets target() fill it in once
    // the body has been written.
    const size_t exit = code.jump(opForTest);
    code.op(opPushVariable).ref(&m_sum).op(opPushVariable).ref(&m_counter).op(opAddNumber);
    code.op(opStoreVariable).ref(&m_sum).op(opPop);
    // The step adds 1 both to the counter on the stack and to the variable i, which the body
    // reads. The jump then goes back to the test with the new value.
    code.op(opForStep).ref(&m_counter).op(opJump).u32(loop);
    code.target(exit);
    // Drops the counter, the end and the step, which are still on the stack when the test leaves
    // the loop, so that sum is pushed onto an empty stack.
    code.op(opPopN).u8(3).op(opPushVariable).ref(&m_sum).op(opEnd);
    EXPECT_DOUBLE_EQ(evaluateNumber(code), 55);
    // The test lets the body run for i = 1 to 10 and ends the loop at i = 11, which makes eleven
    // passes for ten sums.
    EXPECT_EQ(m_evaluator.getLoopPasses(), 11u);
}

TEST_F(FLEvaluatorVariableTest, AForStepAddsToCountersOfEachNumberKindAndRefusesOthers)
{
    FLFormulaVariable amount{nullptr, u"c", FLType::Currency, FLVariableScope::Global, nullptr};
    struct Row {
        const char* name;
        FLFormulaVariable* counter;
        std::function<void(Code&)> start;
        uint32_t status;
        double last;
    };
    // Every row starts from 1, and two steps of 0.75 give 1 + 0.75 + 0.75 = 2.5. The integer row
    // shows that a fractional step is not cut off when the counter began as an integer. A text
    // counter cannot be stepped and fails the evaluation.
    const Row rows[] = {
        {"number", &m_counter, [](Code& c) { c.number(1); }, 0, 2.5},
        {"currency", &amount, [](Code& c) { c.number(1).op(opNumberToCurrency); }, 0, 2.5},
        {"integer", &m_counter, [](Code& c) { c.op(opPushInteger).u32(1); }, 0, 2.5},
        {"string", &m_text, [](Code& c) { c.string(u"1"); }, FormulaError::BadFormulaCode, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // counter := start; then two steps of 0.75 on the loop's three values.
        Code code;
        row.start(code);
        // The end 9 is never compared, as this code holds no opForTest. It is there because
        // opForStep expects the counter, the end and the step in their places on the stack.
        code.op(opStoreVariable).ref(row.counter).number(9).number(0.75);
        code.op(opForStep).ref(row.counter).op(opForStep).ref(row.counter);
        code.op(opPopN).u8(3).op(opPushVariable).ref(row.counter).op(opEnd);
        ASSERT_EQ(evaluate(code), row.status);
        // The string row ends in an error, so it has no result to compare and its second code is
        // not run.
        if (row.status == 0) {
            EXPECT_DOUBLE_EQ(resultNumber(m_formula), row.last);
            // The loop's own counter, under the end and the step, holds the
            // sum too: the counter less the variable is 0.
            Code counter;
            row.start(counter);
            counter.op(opStoreVariable).ref(row.counter).number(9).number(0.75);
            // The two pops take off the step and then the end, which uncovers the counter the loop
            // keeps on the stack. Subtracting the variable from it gives 2.5 - 2.5 = 0 if both
            // were stepped alike.
            counter.op(opForStep).ref(row.counter).op(opForStep).ref(row.counter).op(opPop).op(opPop);
            counter.op(opPushVariable).ref(row.counter).op(opSubtractNumber).op(opEnd);
            ASSERT_EQ(evaluate(counter), 0u);
            EXPECT_DOUBLE_EQ(resultNumber(m_formula), 0);
        }
    }
}

TEST_F(FLEvaluatorVariableTest, LocalsStartFromTheirDefaultInEveryRun)
{
    const FLFormulaVariable* referenced[] = {&m_local, &m_sum};
    // Names its variables through getReferencedVariables, which is how the evaluator can learn
    // that a run has a local to reset. This formula is given no serial, unlike those of the next
    // two tests.
    struct Formula : TestFormula {
        std::span<const FLFormulaVariable* const> variables;
        std::span<const FLFormulaVariable* const> getReferencedVariables() const override { return variables; }
    } formula;
    formula.variables = referenced;
    Code plain;
    plain.op(opPushVariable).ref(&m_local).number(1).op(opAddNumber).op(opStoreVariable).ref(&m_local).op(opPop);
    plain.op(opPushVariable).ref(&m_sum).number(1).op(opAddNumber).op(opStoreVariable).ref(&m_sum).op(opPop);
    // The product tells the two scopes apart. In the second run n is 1 and sum is 2, which gives
    // 2; a local that kept its value would be 2 as well and give 4.
    plain.op(opPushVariable).ref(&m_local).op(opPushVariable).ref(&m_sum).op(opMultiplyNumber).op(opEnd);
    formula.code = plain.bytes();
    for (const double sum : {1.0, 2.0, 3.0}) {
        ASSERT_EQ(m_evaluator.evaluateFormula(formula, false), 0u);
        EXPECT_DOUBLE_EQ(resultNumber(formula), sum) << "the local is 1 every time (1 x sum), the global grows";
    }
}

// A formula found again by its serial resets its locals in every run too,
// whether it ran last or another that names no variables ran between.
TEST_F(FLEvaluatorVariableTest, LocalsStartFromTheirDefaultInEveryRunFoundByTheSerial)
{
    const FLFormulaVariable* referenced[] = {&m_local};
    struct Formula : TestFormula {
        std::span<const FLFormulaVariable* const> variables;
        std::span<const FLFormulaVariable* const> getReferencedVariables() const override { return variables; }
    } counting, constant;
    counting.variables = referenced;
    Code count;
    // There is no opPop after the store, so the value written to the local is also the result: 0 +
    // 1 = 1 in a fresh run, and 2 if the local had survived the run before.
    count.op(opPushVariable).ref(&m_local).number(1).op(opAddNumber).op(opStoreVariable).ref(&m_local).op(opEnd);
    counting.code = count.bytes();
    // The two formulas need different serials. With a shared one, the evaluator could take one
    // formula for the other when it looks it up.
    counting.serial = NextCodeSerial();
    Code five;
    five.number(5).op(opEnd);
    constant.code = five.bytes();
    constant.serial = NextCodeSerial();
    // The order covers the local formula after the constant one and straight after itself, and the
    // constant one straight after itself too. The formula without variables must not make the
    // evaluator forget that the other has a local to reset.
    const struct {
        Formula* formula;
        double result;
    } runs[] = {{&constant, 5}, {&counting, 1}, {&counting, 1}, {&constant, 5},
                {&constant, 5}, {&counting, 1}, {&counting, 1}};
    for (const auto& run : runs) {
        ASSERT_EQ(m_evaluator.evaluateFormula(*run.formula, false), 0u);
        EXPECT_DOUBLE_EQ(resultNumber(*run.formula), run.result);
    }
}

// Formulas evaluated in turn for every record are each found again by
// their serial: the one that names a local resets it in every run, the
// one that adds to a global keeps it, whichever was noted last.
TEST_F(FLEvaluatorVariableTest, EachOfTheFormulasRunInTurnKeepsItsOwnVariables)
{
    const FLFormulaVariable* local[] = {&m_local};
    const FLFormulaVariable* global[] = {&m_sum};
    struct Formula : TestFormula {
        std::span<const FLFormulaVariable* const> variables;
        std::span<const FLFormulaVariable* const> getReferencedVariables() const override { return variables; }
    } counting, summing, constant;
    Code count;
    count.op(opPushVariable).ref(&m_local).number(1).op(opAddNumber).op(opStoreVariable).ref(&m_local).op(opEnd);
    counting.code = count.bytes();
    counting.variables = local;
    Code sum;
    sum.op(opPushVariable).ref(&m_sum).number(10).op(opAddNumber).op(opStoreVariable).ref(&m_sum).op(opEnd);
    summing.code = sum.bytes();
    summing.variables = global;
    Code five;
    five.number(5).op(opEnd);
    constant.code = five.bytes();
    for (Formula* formula : {&counting, &summing, &constant})
        formula->serial = NextCodeSerial();
    // Follows the global across the rounds. The summing formula adds 10 once in each round, so its
    // results are 10, 20, 30 and 40, while the counting formula stays at 1 and the constant at 5.
    double total = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // The last formula noted differs from round to round.
        Formula* const order[] = {&counting, round % 2 ? &constant : &summing, round % 2 ? &summing : &constant};
        for (Formula* formula : order) {
            ASSERT_EQ(m_evaluator.evaluateFormula(*formula, false), 0u);
            if (formula == &summing)
                total += 10;
            // The total was raised just above for the run being checked, so it already includes
            // the 10 that this evaluation added.
            const double expected = formula == &counting ? 1 : formula == &summing ? total : 5;
            EXPECT_DOUBLE_EQ(resultNumber(*formula), expected);
        }
    }
}

TEST_F(FLEvaluatorVariableTest, ArraysAreRedimensionedAndAssignedByElement)
{
    Code code;
    code.number(3).op(opRedim).ref(&m_array).op(opPop);
    // The subscript is pushed first and the value second. The store takes both and leaves the 7 on
    // top, which opPop drops.
    code.number(2).number(7).op(opStoreArrayElement).ref(&m_array).op(opPop);
    code.number(5).op(opRedimPreserve).ref(&m_array).op(opPop);
    code.number(2).op(opVariableElement).ref(&m_array);
    // With elements 2 and 5 added, the sum is 7 + 0. A lost element 2 would give 0, and an element
    // 5 not filled with its default would change the sum.
    code.number(5).op(opVariableElement).ref(&m_array).op(opAddNumber).op(opEnd);
    EXPECT_DOUBLE_EQ(evaluateNumber(code), 7) << "element 2 kept, element 5 the default";

    // A size must be a whole number within the limits: 0 is too small, 1001 too large, and 2.5 is
    // refused and not rounded. Subscripts are treated differently, as a later test reads element
    // 2.5 as element 3.
    for (const double size : {0.0, 1001.0, 2.5}) {
        SCOPED_TRACE(size);
        Code bad;
        bad.number(size).op(opRedim).ref(&m_array).op(opEnd);
        EXPECT_EQ(evaluate(bad), FormulaError::ArrayDimensionOutOfRange);
    }
    Code outside;
    // The array was last given five elements, so 9 lies beyond its end. Writing past the end fails
    // and does not make the array grow.
    outside.number(9).number(1).op(opStoreArrayElement).ref(&m_array).op(opEnd);
    EXPECT_EQ(evaluate(outside), FormulaError::ArraySubscriptOutOfRange);
}

// Every element of a new array is the default of the element type in a
// record of its own: null dates and times, ranges of two defaults.
TEST_F(FLEvaluatorVariableTest, RedimFillsEachElementWithItsOwnDefault)
{
    for (const FLValueType type : {FLType::NumberArray, FLType::StringArray, FLType::DateTimeArray,
                                   FLType::DateRangeArray, FLType::CurrencyRangeArray}) {
        SCOPED_TRACE(type);
        FLFormulaVariable array{nullptr, u"r", type, FLVariableScope::Global, nullptr};
        Code code;
        // The array is dropped and replaced by a plain true as the result. What matters here is
        // what the run left in the store, which is read back below.
        code.number(3).op(opRedim).ref(&array).op(opPop).boolean(true).op(opEnd);
        ASSERT_EQ(evaluate(code), 0u);
        FLEvalValuePool pool;
        FLEvalValue* value = nullptr;
        FLEvalValue* expected = nullptr;
        // The value is read into a pool of the test's own, apart from the evaluator's, and handed
        // back to that pool at the end of the loop body.
        ASSERT_EQ(m_values.readVariable(array, pool, value), 0u);
        ASSERT_EQ(pool.makeDefaultValue(ArrayElementValueType(type), expected), 0u);
        ASSERT_EQ(value->count, 3);
        for (uint16_t i = 0; i < value->count; ++i) {
            const FLEvalValue* element = value->elements[i];
            EXPECT_EQ(element->kind, expected->kind);
            EXPECT_EQ(element->date, expected->date);
            EXPECT_EQ(element->time, expected->time);
            EXPECT_EQ(element->flags, expected->flags);
            // Presence is compared before the bounds are followed, since the element types that
            // are not ranges have none to follow.
            EXPECT_EQ(element->lower != nullptr, expected->lower != nullptr);
            if (element->lower && expected->lower) {
                EXPECT_EQ(element->lower->date, expected->lower->date);
                EXPECT_NE(element->lower, value->elements[0 == i ? 1 : 0]->lower) << "bounds of their own";
            }
            // Element 0 is compared with element 1 and the others with element 0, so an array
            // filled with one shared record fails at once.
            EXPECT_NE(element, value->elements[0 == i ? 1 : 0]);
        }
        pool.freeValue(value);
        pool.freeValue(expected);
    }
}

TEST_F(FLEvaluatorVariableTest, ElementWritesRunInBoundedMemory)
{
    // a[1..3] := 5, run after run: each element a store keeps must come
    // from the store's own pool, or the evaluator's pool hands out a new
    // record every write while the store's free list grows without end.
    Code code;
    code.number(3).op(opRedim).ref(&m_array).op(opPop);
    // Three writes in a run give a fault three chances to show, and the subscripts 1 to 3 fill the
    // array completely.
    for (const int index : {1, 2, 3})
        code.number(index).number(5).op(opStoreArrayElement).ref(&m_array).op(opPop);
    code.number(1).op(opVariableElement).ref(&m_array).op(opEnd);
    EXPECT_DOUBLE_EQ(evaluateNumber(code), 5);
    // Spare records on the evaluator's free list show what a run keeps.
    FLEvalValuePool& pool = m_evaluator.getPool();
    // Takes 40 records at once and frees them, so that the free list has enough for the runs to
    // draw on. Ten runs of three writes that each kept a record would take 30 of them, and the
    // count would drop visibly.
    std::vector<FLEvalValue*> spare(40);
    for (FLEvalValue*& value : spare)
        ASSERT_EQ(pool.allocValue(FLEvalKind::Number, 0, value), 0u);
    for (FLEvalValue* value : spare)
        pool.freeValue(value);
    // Counted after the first run and after the spare records are back, so the figure is that of
    // an evaluator at rest. What the first run set up is not mistaken for growth.
    const size_t freeBefore = pool.getFreeCount();
    for (int run = 0; run < 10; ++run)
        ASSERT_EQ(evaluate(code), 0u);
    EXPECT_EQ(pool.getFreeCount(), freeBefore) << "every record a run takes from the evaluator's pool goes back to it";
}

// A store that lends nothing: every element read and write goes through a
// copy of the whole array.
class CopyingStore : public FLVariableStore {
public:
    // The records belong to m_pool, so they are given back here, in the destructor's body, while
    // the pool and the map both still exist.
    ~CopyingStore()
    {
        for (auto& [variable, value] : m_values)
            m_pool.freeValue(value);
    }
    // The copy is made in the caller's pool and is the caller's to free. A variable never written
    // has no entry, and reading it makes a default of its type without adding one.
    uint32_t readVariable(const FLFormulaVariable& variable, FLEvalValuePool& pool, FLEvalValue*& value) override
    {
        const auto found = m_values.find(&variable);
        if (found == m_values.end())
            return pool.makeDefaultValue(variable.getValueType(), value);
        return pool.copyValue(*found->second, value);
    }
    // The caller's pool is ignored: the value is copied into a record of m_pool, since what the
    // store keeps must not belong to an evaluator that may go first. The first write of a variable
    // starts from the null pointer that indexing the map creates.
    uint32_t writeVariable(const FLFormulaVariable& variable, FLEvalValuePool&, const FLEvalValue& value) override
    {
        return m_pool.assignValue(m_values[&variable], value);
    }
    // The record is freed before its entry is erased, as the map holds the only pointer to it. For
    // an unset variable the indexing adds a null entry, which erase takes out again, and the
    // variable reads as its default either way.
    void resetVariable(const FLFormulaVariable& variable) override
    {
        m_pool.freeValue(m_values[&variable]);
        m_values.erase(&variable);
    }

private:
    FLEvalValuePool m_pool;
    std::map<const FLFormulaVariable*, FLEvalValue*> m_values;
};

// The same element reads and writes, and the same failures with the same
// values in play, whether the store lends the array or only copies it.
TEST_F(FLEvaluatorVariableTest, ArrayElementsReadAndWriteAlikeInALendingAndACopyingStore)
{
    reporttest::TestReport report;
    RDFormulaFieldDefinition* definition = report.addFormula(u"Elements", u"Redim a (3)");
    CopyingStore copying;
    // The casts give both pointers the base type, without which the braced list has no common
    // element type. The stores run the same steps with the same expected values, so any difference
    // between them shows as a failure under one trace name.
    for (FLVariableStore* store : {static_cast<FLVariableStore*>(&m_values), static_cast<FLVariableStore*>(&copying)}) {
        SCOPED_TRACE(store == &m_values ? "lending" : "copying");
        FLEvaluator evaluator{nullptr, &m_catalog, store};
        ASSERT_TRUE(evaluator.initialize());
        TestFormula formula(definition);
        const auto run = [&](const Code& code) {
            formula.code = code.bytes();
            return evaluator.evaluateFormula(formula, false);
        };
        // The factors 100, 10 and 1 keep the elements apart in one number. With the array [4, 6,
        // 9] this is 4 * 100 + 6 * 10 + 9 = 469, where -2 counts from the end and means element 2
        // of 3.
        const auto readAll = [&] {
            Code read;
            read.number(1).op(opVariableElement).ref(&m_array).number(100).op(opMultiplyNumber);
            read.number(-2).op(opVariableElement).ref(&m_array).number(10).op(opMultiplyNumber).op(opAddNumber);
            read.number(2.5).op(opVariableElement).ref(&m_array).op(opAddNumber).op(opEnd);
            EXPECT_EQ(run(read), 0u);
            return resultNumber(formula);
        };

        Code write;
        // The 0 and 5 mark the word "Redim" in the formula text "Redim a (3)". The error checked
        // further down lists the array under that name.
        write.number(3).op(opRedim, 0, 5).ref(&m_array).op(opPop);
        write.number(1).number(4).op(opStoreArrayElement).ref(&m_array).op(opPop);
        // A negative subscript counts from the end, so -1 writes the 9 to element 3.
        write.number(-1).number(9).op(opStoreArrayElement).ref(&m_array).op(opPop);
        write.number(2).number(6).op(opStoreArrayElement).ref(&m_array).op(opEnd);
        ASSERT_EQ(run(write), 0u);
        EXPECT_DOUBLE_EQ(resultNumber(formula), 6) << "the value written stays on top";
        EXPECT_DOUBLE_EQ(readAll(), 469) << "a[1] * 100 + a[-2] * 10 + a[2.5], subscript 2.5 rounded to 3";

        Code outside;
        outside.number(4).number(1).op(opStoreArrayElement).ref(&m_array).op(opEnd);
        EXPECT_EQ(run(outside), FormulaError::ArraySubscriptOutOfRange);
        Code nested;
        // Pushes the subscript 1 and then builds the array [1, 2] as the value. The subscript is
        // valid, so the failure comes from the kind of value and not from the place it is written
        // to.
        nested.number(1).number(1).number(2).op(opMakeArray).u16(FLType::NumberArray).u16(2);
        nested.op(opStoreArrayElement).ref(&m_array).op(opEnd);
        EXPECT_EQ(run(nested), FormulaError::BadFormulaCode) << "an array is no element";
        EXPECT_DOUBLE_EQ(readAll(), 469) << "failed writes leave the array as it was";

        // For three elements the valid subscripts are 1 to 3 and -3 to -1. Zero and the first
        // number beyond each end must all fail.
        for (const double subscript : {0.0, 4.0, -4.0}) {
            SCOPED_TRACE(subscript);
            Code beyond;
            beyond.number(subscript).op(opVariableElement).ref(&m_array).op(opEnd);
            ASSERT_EQ(run(beyond), FormulaError::ArraySubscriptOutOfRange);
            FLFormulaErrorInfo* error = currentFormulaError();
            ASSERT_NE(error, nullptr);
            const FLFormulaValueList& values = error->getValues();
            ASSERT_EQ(values.getCount(), 1u) << "the array beneath its subscript";
            EXPECT_EQ(values.getAt(0).getName(), u"Redim");
            // The listed text shows the whole array with the values written before, so the failed
            // writes above have left no trace in it.
            EXPECT_EQ(values.getAt(0).getValueText(), u"[4, 6, 9]");
        }
        store->resetVariable(m_array);
    }
}

TEST_F(FLEvaluatorVariableTest, AVariableReadsItsLastValueWhateverItsShapeWithinOneRun)
{
    // Each write is read back in the same run: a store that lends its
    // records must not be read through a record it replaced or made since.
    // The variable holds 1 from an earlier run unless it starts unset; the
    // runs end with sum + 1 + counter * 10, the counter unset unless a case
    // writes it.
    struct Case {
        const char* name;
        bool startsUnset;
        std::function<void(Code&)> writes;
        double expected;
    };
    // The closing sum keeps the two variables apart: what sum holds plus 1, and ten times the
    // counter. Most cases read sum before writing it, which gives a lending store the chance to
    // hand out its record before that record is replaced.
    const Case cases[] = {
        {"read unset, then written", true,
         [&](Code& c) { c.op(opPushVariable).ref(&m_sum).op(opPop).number(7).op(opStoreVariable).ref(&m_sum).op(opPop); },
         8},
        {"a range, then a number", false,
         [&](Code& c) {
             c.op(opPushVariable).ref(&m_sum).op(opPop);
             c.number(1).number(3).op(opMakeRange).u8(FLRangeFlag::UpperIncluded).op(opStoreVariable).ref(&m_sum);
             c.op(opPop).number(2).op(opStoreVariable).ref(&m_sum).op(opPop);
         },
         3},
        {"a text, then a number", false,
         [&](Code& c) {
             c.op(opPushVariable).ref(&m_sum).op(opPop);
             c.string(u"abc").op(opStoreVariable).ref(&m_sum).op(opPop);
             c.number(4).op(opStoreVariable).ref(&m_sum).op(opPop);
         },
         5},
        {"an integer written over a number in place", false,
         [&](Code& c) {
             c.op(opPushVariable).ref(&m_sum).number(2).op(opAddNumber).op(opStoreVariable).ref(&m_sum).op(opPop);
             // An integer record takes the place of the number 1 + 2 = 3. Reading it as if it were
             // still a number would not give the expected 6 + 1 = 7.
             c.op(opPushInteger).u32(6).op(opStoreVariable).ref(&m_sum).op(opPop);
         },
         7},
        {"a range, then another variable takes the freed record, then a number", false,
         [&](Code& c) {
             c.op(opPushVariable).ref(&m_sum).op(opPop);
             c.number(1).number(3).op(opMakeRange).u8(FLRangeFlag::UpperIncluded).op(opStoreVariable).ref(&m_sum);
             // The counter's first write can take the record that sum gave up for the range. The
             // result must be 2 + 1 + 5 * 10 = 53; reading sum through the counter's record would
             // give 5 + 1 + 50 = 56.
             c.op(opPop).number(5).op(opStoreVariable).ref(&m_counter).op(opPop);
             c.number(2).op(opStoreVariable).ref(&m_sum).op(opPop);
         },
         53},
        {"read, written and read again", false,
         [&](Code& c) {
             c.op(opPushVariable).ref(&m_sum).number(2).op(opMultiplyNumber).op(opStoreVariable).ref(&m_sum).op(opPop);
             c.op(opPushVariable).ref(&m_sum).number(3).op(opAddNumber).op(opStoreVariable).ref(&m_sum).op(opPop);
         },
         6},
    };
    CopyingStore copying;
    for (FLVariableStore* store : {static_cast<FLVariableStore*>(&m_values), static_cast<FLVariableStore*>(&copying)}) {
        FLEvaluator evaluator{nullptr, &m_catalog, store};
        ASSERT_TRUE(evaluator.initialize());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(store == &m_values ? "lending: " : "copying: ") + c.name);
            // The cases share one store, and what one leaves behind would change the next. The
            // counter matters as much as sum, since five of the six cases expect it to be unset
            // and to add 0.
            store->resetVariable(m_sum);
            store->resetVariable(m_counter);
            // The starting 1 is written by a run of the same evaluator, so the case also meets
            // whatever that evaluator has kept from an earlier run.
            if (!c.startsUnset) {
                Code before;
                before.number(1).op(opStoreVariable).ref(&m_sum).op(opEnd);
                m_formula.code = before.bytes();
                ASSERT_EQ(evaluator.evaluateFormula(m_formula, false), 0u);
            }
            Code code;
            c.writes(code);
            code.op(opPushVariable).ref(&m_sum).number(1).op(opAddNumber);
            code.op(opPushVariable).ref(&m_counter).number(10).op(opMultiplyNumber).op(opAddNumber).op(opEnd);
            m_formula.code = code.bytes();
            ASSERT_EQ(evaluator.evaluateFormula(m_formula, false), 0u);
            EXPECT_DOUBLE_EQ(resultNumber(m_formula), c.expected);
        }
        store->resetVariable(m_sum);
        store->resetVariable(m_counter);
    }
}

TEST_F(FLEvaluatorVariableTest, RecordsKeptFromAnEarlierRunFollowWhatWasDoneToTheStoreSince)
{
    // A store that vouches for its records lets the evaluator keep them
    // from one run to the next: whatever is done to a variable through the
    // store between two runs of the same code must show in the second.
    // The code adds 1 to sum and yields sum + counter * 10; the first run
    // reads the counter unset, so that its record is not lent.
    struct Case {
        const char* name;
        std::function<void(FLVariableStore&, FLEvalValuePool&)> between;
        double expected;
    };
    // Changes a variable directly through the store, with no code run. The amount is a hundred
    // times the number it stands for, so 20 is written as 2000 and the next run yields 20 + 1 =
    // 21. The record is freed after the write, so the store has to keep a value of its own.
    const auto write = [](FLVariableStore& store, FLEvalValuePool& pool, const FLFormulaVariable& variable,
                          double units) {
        FLEvalValue* value = nullptr;
        ASSERT_EQ(pool.allocValue(FLEvalKind::Number, 0, value), 0u);
        value->amount = units * 100.0;
        EXPECT_EQ(store.writeVariable(variable, pool, *value), 0u);
        pool.freeValue(value);
    };
    // Gives sum a value of another shape, with two bounds, so that the plain number written after
    // it cannot simply be the old record with a new amount.
    const auto writeRange = [this](FLVariableStore& store, FLEvalValuePool& pool) {
        FLEvalValue* range = nullptr;
        ASSERT_EQ(pool.allocValue(FLEvalKind::Range, 0, range), 0u);
        ASSERT_EQ(pool.allocValue(FLEvalKind::Number, 0, range->lower), 0u);
        ASSERT_EQ(pool.allocValue(FLEvalKind::Number, 0, range->upper), 0u);
        EXPECT_EQ(store.writeVariable(m_sum, pool, *range), 0u);
        pool.freeValue(range);
    };
    // Two runs have brought sum to 2 before the change, so with nothing done the third yields 3.
    // After a reset it counts from 0 again and yields 1. With the counter set to 3 it yields 3 + 3
    // * 10 = 33.
    const Case cases[] = {
        {"nothing", [](FLVariableStore&, FLEvalValuePool&) {}, 3},
        {"written", [&](FLVariableStore& store, FLEvalValuePool& pool) { write(store, pool, m_sum, 20); }, 21},
        {"reset", [&](FLVariableStore& store, FLEvalValuePool&) { store.resetVariable(m_sum); }, 1},
        {"reset, its record taken by another variable",
         [&](FLVariableStore& store, FLEvalValuePool& pool) {
             store.resetVariable(m_sum);
             // The text variable is written right after the reset so that it can take the record
             // sum has just given up. An evaluator still adding to that record would yield 41 and
             // not 1.
             write(store, pool, m_text, 40);
         },
         1},
        {"given a range, then a number",
         [&](FLVariableStore& store, FLEvalValuePool& pool) {
             writeRange(store, pool);
             write(store, pool, m_sum, 5);
         },
         6},
        {"the unread counter given a value",
         [&](FLVariableStore& store, FLEvalValuePool& pool) { write(store, pool, m_counter, 3); }, 33},
    };
    // Both settings run the same cases, since fused and plain instructions must notice a change in
    // the store alike.
    for (const bool fusing : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fusing ? "fused: " : "plain: ") + c.name);
            // A new store and evaluator for every case, so no kept record carries over from the
            // case before. The store is declared first and so outlives the evaluator that points
            // to it.
            FLVariableValueTable store;
            FLEvaluator evaluator{nullptr, &m_catalog, &store};
            evaluator.setInstructionFusion(fusing);
            ASSERT_TRUE(evaluator.initialize());
            Code code;
            code.op(opPushVariable).ref(&m_sum).number(1).op(opAddNumber).op(opStoreVariable).ref(&m_sum).op(opPop);
            code.op(opPushVariable).ref(&m_sum).op(opPushVariable).ref(&m_counter).number(10).op(opMultiplyNumber);
            code.op(opAddNumber).op(opEnd);
            m_formula.code = code.bytes();
            ASSERT_EQ(evaluator.evaluateFormula(m_formula, false), 0u);
            // The second run is the first that can start from records kept by an earlier one. It
            // must yield 2, which shows that the plain repeat works before anything is changed in
            // between.
            ASSERT_EQ(evaluator.evaluateFormula(m_formula, false), 0u);
            ASSERT_DOUBLE_EQ(resultNumber(m_formula), 2);
            c.between(store, evaluator.getPool());
            ASSERT_EQ(evaluator.evaluateFormula(m_formula, false), 0u);
            EXPECT_DOUBLE_EQ(resultNumber(m_formula), c.expected);
            store.resetVariable(m_text);
        }
    }
}

TEST_F(FLEvaluatorVariableTest, SubscriptsOfAStringVariable)
{
    Code code;
    code.string(u"hello").op(opStoreVariable).ref(&m_text).op(opPop);
    // Characters are counted from the end for a negative subscript, as array elements are, so -1
    // of "hello" is "o".
    code.number(-1).op(opVariableCharacter).ref(&m_text).op(opEnd);
    ASSERT_EQ(evaluate(code), 0u);
    EXPECT_EQ(m_formula.result.readString(), u"o");
}

class FLEvaluatorParameterTest : public FLEvaluatorVariableTest {
protected:
    // The base SetUp must run first to initialize the evaluator. The custom function has to exist
    // before the last line, where its pointer becomes the key under which the catalog finds the
    // body; until then m_function is null.
    void SetUp() override
    {
        FLEvaluatorVariableTest::SetUp();
        ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Less", m_function), 0u);
        // Less (a, b = 10) = a - b: the default is pushed, then bound with
        // the parameters listed last first.
        Code body;
        // The 2 matches the two parameters and the 1 the single default pushed before them. Since
        // b comes first in the list, the default 10 goes to the last parameter when the call
        // leaves it out.
        body.number(10).op(opBindParameters).u16(2).u16(1).ref(&m_b).ref(&m_a);
        body.op(opPushVariable).ref(&m_a).op(opPushVariable).ref(&m_b).op(opSubtractNumber).op(opEnd);
        m_body.code = body.bytes();
        m_catalog.formulas[m_function] = &m_body;
    }

    reporttest::TestReport m_report;
    RDCustomFunctionFieldDefinition* m_function = nullptr;
    TestFormula m_body{nullptr};
    FLFormulaVariable m_a{nullptr, u"a", FLType::Number, FLVariableScope::Local, nullptr};
    FLFormulaVariable m_b{nullptr, u"b", FLType::Number, FLVariableScope::Local, nullptr};
};

TEST_F(FLEvaluatorParameterTest, MissingLastArgumentsTakeTheirDefaults)
{
    Code one;
    one.number(5).call(VariableFunctionId, 1, m_function).op(opEnd);
    // The argument 5 goes to a and b takes its default, so the result is 5 - 10 = -5. Bound the
    // other way round it would be 5.
    EXPECT_DOUBLE_EQ(evaluateNumber(one), -5);
    Code two;
    two.number(5).number(2).call(VariableFunctionId, 2, m_function).op(opEnd);
    // With both arguments given the default is not used: 5 - 2 = 3, where the default would give
    // -5 again.
    EXPECT_DOUBLE_EQ(evaluateNumber(two), 3);
    Code none;
    none.call(VariableFunctionId, 0, m_function).op(opEnd);
    EXPECT_EQ(evaluate(none), FormulaError::CustomFunctionCallFailed) << "a has no default";
}

} // namespace

namespace {

TEST_F(FLEvaluatorVariableTest, AnErrorListsTheVariablesTheFormulaNames)
{
    reporttest::TestReport report;
    // The text has to match the positions given in the code below, because the names in the
    // error's value list are pieces of it.
    RDFormulaFieldDefinition* definition = report.addFormula(u"Ratio", u"sum / 0");
    const FLFormulaVariable* referenced[] = {&m_sum};
    struct Formula : TestFormula {
        using TestFormula::TestFormula;
        std::span<const FLFormulaVariable* const> variables;
        std::span<const FLFormulaVariable* const> getReferencedVariables() const override { return variables; }
    } formula(definition);
    formula.variables = referenced;
    Code code;
    code.number(2.5).op(opStoreVariable).ref(&m_sum).op(opPop);
    // The positions are a start and an end in "sum / 0": 0 to 3 is "sum", 6 to 7 is "0", and 0 to
    // 7 is the whole division that fails.
    code.op(opPushVariable, 0, 3).ref(&m_sum).number(0, 6, 7).op(opDivideNumber, 0, 7).op(opEnd);
    formula.code = code.bytes();
    ASSERT_EQ(m_evaluator.evaluateFormula(formula, false), FormulaError::DivisionByZero);
    FLFormulaErrorInfo* error = currentFormulaError();
    ASSERT_NE(error, nullptr);
    const FLFormulaValueList& values = error->getValues();
    // Guards the two reads below, which would otherwise go beyond a shorter list. Further entries
    // are allowed and not looked at.
    ASSERT_GE(values.getCount(), 2u);
    EXPECT_EQ(values.getAt(0).getName(), u"sum");
    EXPECT_EQ(values.getAt(0).getValueText(), u"2.5");
    EXPECT_EQ(values.getAt(0).getKind(), FLFormulaValue::VariableValue);
    EXPECT_EQ(values.getAt(1).getName(), u"0") << "the variable's own text is listed once, under its name";
}

} // namespace
