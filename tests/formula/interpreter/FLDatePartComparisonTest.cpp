// A condition that compares a date part of a field with another field:
// which code has that shape, and that computing it from the two values
// gives what the interpreter's run of the code gives.
#include "formula/interpreter/FLDatePartComparison.h"

#include "formula/interpreter/FLEvaluator.h"
#include "foundation/calendar/DayNumbers.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

#include <functional>
#include <string>

using namespace evaltest;

namespace {

// Each test writes byte code by hand, has FLEvaluator::findDatePartComparison fill a shape from
// it, and then checks either the shape itself or what ComputeDatePartComparison makes of it. The
// search has to come first, because the computation reads the function, the comparison and the two
// fields from the shape. Where the two ways are compared, the same two values go to an evaluator,
// through a FieldValues table, and straight to the computation. The other tests pin down the
// limits: kinds of value the computation refuses, and code close to the shape that the search
// refuses.
constexpr uint16_t YearCallId = 148;
constexpr uint16_t MonthCallId = 149;
constexpr uint16_t DayCallId = 150;

// The fixture is built anew for each test, so the field pointers written into the code and
// compared with a shape belong to that test's own report.
class FLDatePartComparisonTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_date = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateType);
        m_operand = m_report.addDatabaseField(u"Orders", u"Least", RDFieldDefinition::NumberType);
        m_definition = m_report.addFormula(u"Selection");
    }
    // Year, Month or Day of the date field compared with the operand field.
    std::vector<uint8_t> comparisonCode(uint16_t functionId, FLOpcode comparison) const
    {
        Code code;
        // The date is pushed before the call because the call takes it as its one argument; the
        // operand is pushed after it, so the comparison finds both sides ready.
        code.op(opPushField).ref(m_date).call(functionId, 1).op(opPushField).ref(m_operand).op(comparison).op(opEnd);
        return code.bytes();
    }
    // A fresh value of `kind` in `fields`' pool for `field`.
    static FLEvalValue& placeValue(FieldValues& fields, RDFieldDefinitionInterface* field, uint32_t kind)
    {
        // The value has to come from this pool, since the destructor of FieldValues hands each
        // value in its map back to it. Call this once per field and table: the entry is
        // overwritten without freeing an earlier value.
        FLEvalValue* value = nullptr;
        EXPECT_EQ(fields.pool.allocValue(kind, 0, value), 0u);
        fields.values[field->asFieldDefinition()] = value;
        return *value;
    }

    reporttest::TestReport m_report;
    RDFieldDefinition* m_date = nullptr;
    RDFieldDefinition* m_operand = nullptr;
    RDFormulaFieldDefinition* m_definition = nullptr;
};

} // namespace

// For every date part, comparison, date (edges of the calendar, a leap day,
// a date-time, the null date word) and amount (whole, halves, a digit past
// the fifteenth, huge, a currency amount, one already rounded), the
// computed answer is the run's.
TEST_F(FLDatePartComparisonTest, AComputedComparisonGivesWhatTheRunGives)
{
    struct DateCase {
        uint32_t kind;
        uint32_t date;
        uint32_t time;
    };
    const DateCase dates[] = {
        {FLEvalKind::Date, static_cast<uint32_t>(DateToDayNumber(2024, 2, 29)), 0},
        {FLEvalKind::Date, static_cast<uint32_t>(DateToDayNumber(1, 1, 1)), 0},
        {FLEvalKind::Date, static_cast<uint32_t>(DateToDayNumber(9999, 12, 31)), 0},
        {FLEvalKind::Date, static_cast<uint32_t>(DateToDayNumber(1900, 3, 1)), 0},
        {FLEvalKind::DateTime, static_cast<uint32_t>(DateToDayNumber(2023, 12, 31)), 86399},
        {FLEvalKind::Date, FLNullDateTimeWord, 0},
    };
    struct OperandCase {
        uint32_t kind;
        // In hundredths, like the amounts the code writer stores: 202400 is the year 2024, 200 the
        // month 2 and 2900 the day 29, which are the three parts of the first date.
        double amount;
        bool rounded;
    };
    // 202350 is 2023.5, which lies between two years and equals neither. 100.00000000000001 is
    // stored as the double next above 100, so it is just past a month or day of 1.
    const OperandCase operands[] = {
        {FLEvalKind::Number, 202400, false},
        {FLEvalKind::Number, 200, false},
        {FLEvalKind::Number, 2900, false},
        {FLEvalKind::Number, 100, false},
        {FLEvalKind::Number, 1200, false},
        {FLEvalKind::Number, 3100, false},
        {FLEvalKind::Number, 999900, false},
        {FLEvalKind::Number, 202350, false},
        {FLEvalKind::Number, 2899.9999999999999, false},
        {FLEvalKind::Number, 100.00000000000001, false},
        {FLEvalKind::Number, 1e19, false},
        {FLEvalKind::Number, -100, false},
        {FLEvalKind::Currency, 202300, false},
        {FLEvalKind::Number, 3099.5, true},
    };
    // Number and currency comparisons both meet operands of both kinds. Three functions, 6
    // comparisons, 6 dates and 14 operands make 1512 cases.
    const FLOpcode comparisons[] = {opEqualNumber, opLessNumber, opGreaterNumber, opEqualCurrency, opLessCurrency,
        opGreaterCurrency};
    int computed = 0;
    // Counts by answer: index 0 for false, 1 for true.
    int answersSeen[2] = {0, 0};
    for (const uint16_t functionId : {YearCallId, MonthCallId, DayCallId}) {
        for (const FLOpcode comparison : comparisons) {
            TestFormula formula(m_definition);
            formula.code = comparisonCode(functionId, comparison);
            // Code with a serial has to keep its bytes. Each new code therefore takes a new
            // serial, and it stays unchanged through the 84 runs below (6 dates by 14 operands).
            formula.serial = NextCodeSerial();
            FLDatePartComparison shape;
            // One search serves all 84 pairs of values, since the shape names fields and
            // operations but holds no values.
            ASSERT_TRUE(FLEvaluator::findDatePartComparison(formula, shape));
            EXPECT_EQ(shape.functionId, functionId);
            EXPECT_EQ(shape.comparison, comparison);
            EXPECT_EQ(shape.dateField, m_date);
            EXPECT_EQ(shape.operandField, m_operand);
            for (const DateCase& date : dates) {
                for (const OperandCase& operand : operands) {
                    SCOPED_TRACE(std::to_string(functionId) + " " + std::to_string(comparison) + " date "
                        + std::to_string(date.date) + " amount " + std::to_string(operand.amount));
                    // An error left current by an earlier case must not carry over into this one.
                    ClearCurrentError();
                    FieldValues fields;
                    FLEvalValue& dateValue = placeValue(fields, m_date, date.kind);
                    dateValue.date = date.date;
                    dateValue.time = date.time;
                    FLEvalValue& operandValue = placeValue(fields, m_operand, operand.kind);
                    operandValue.amount = operand.amount;
                    operandValue.rounded = operand.rounded ? 1 : 0;
                    // Declared, like the fields, before the evaluator that gets its address, so
                    // both are destroyed after it.
                    FLVariableValueTable values;
                    FLEvaluator evaluator(&fields, nullptr, &values);
                    ASSERT_TRUE(evaluator.initialize());
                    bool run = false;
                    ASSERT_EQ(evaluator.evaluateCondition(formula, false, run), 0u);
                    // Starts as the opposite of the run's answer, so a computation that reports
                    // success without writing its answer fails the comparison below.
                    bool answer = !run;
                    ASSERT_TRUE(ComputeDatePartComparison(shape, dateValue, operandValue, answer));
                    EXPECT_EQ(answer, run);
                    ++computed;
                    ++answersSeen[answer ? 1 : 0];
                }
            }
        }
    }
    // Agreement would prove little if nearly all cases gave the same answer. Of 1512 cases, more
    // than 151 have to come out false, and as many true.
    EXPECT_GT(answersSeen[0], computed / 10);
    EXPECT_GT(answersSeen[1], computed / 10);
}

// What the comparison does not take as amounts is left to the run.
TEST_F(FLDatePartComparisonTest, ValuesThatAreNoAmountsAreLeftToTheRun)
{
    TestFormula formula(m_definition);
    formula.code = comparisonCode(YearCallId, opEqualNumber);
    FLDatePartComparison shape;
    ASSERT_TRUE(FLEvaluator::findDatePartComparison(formula, shape));
    FLEvalValue date;
    date.kind = FLEvalKind::Date;
    date.date = static_cast<uint32_t>(DateToDayNumber(2024, 1, 1));
    FLEvalValue year;
    year.kind = FLEvalKind::Number;
    year.amount = 202400;
    FLEvalValue text;
    text.kind = FLEvalKind::String;
    FLEvalValue time;
    time.kind = FLEvalKind::Time;
    bool answer = false;
    // This pair is accepted and equal (2024 against 202400 hundredths), so the refusals below come
    // from the kinds of the values, not from the shape.
    EXPECT_TRUE(ComputeDatePartComparison(shape, date, year, answer));
    EXPECT_TRUE(answer);
    // Reset so that the last check can show that no refused computation set the answer to true.
    answer = false;
    EXPECT_FALSE(ComputeDatePartComparison(shape, date, text, answer));
    EXPECT_FALSE(ComputeDatePartComparison(shape, time, year, answer));
    // A number is a valid operand but is refused in the date's place.
    EXPECT_FALSE(ComputeDatePartComparison(shape, year, year, answer));
    EXPECT_FALSE(answer);
}

// Only the whole shape, to its end, is one.
TEST_F(FLDatePartComparisonTest, OnlyTheWholeShapeIsFound)
{
    using Write = std::function<void(Code&)>;
    // Local copies for the lambdas to capture by value; naming the members inside them would
    // capture the fixture's this pointer instead.
    const void* date = m_date;
    const void* operand = m_operand;
    const struct {
        const char* name;
        Write write;
    } others[] = {
        {"the record before's date",
            [=](Code& c) { c.op(opPushPreviousField).ref(date).call(YearCallId, 1).op(opPushField).ref(operand).op(opEqualNumber).op(opEnd); }},
        {"another function",
            [=](Code& c) { c.op(opPushField).ref(date).call(151, 1).op(opPushField).ref(operand).op(opEqualNumber).op(opEnd); }},
        {"two arguments",
            [=](Code& c) {
                // Two dates are pushed to match the count of 2, so the code differs from the shape
                // only in its call.
                c.op(opPushField).ref(date).op(opPushField).ref(date).call(YearCallId, 2).op(opPushField).ref(operand);
                c.op(opEqualNumber).op(opEnd);
            }},
        {"a constant operand",
            [=](Code& c) { c.op(opPushField).ref(date).call(YearCallId, 1).number(2024).op(opEqualNumber).op(opEnd); }},
        {"a date comparison",
            [=](Code& c) { c.op(opPushField).ref(date).call(YearCallId, 1).op(opPushField).ref(operand).op(opEqualDate).op(opEnd); }},
        {"more code after it",
            [=](Code& c) {
                // Everything up to the comparison fits the shape; only the instruction after it,
                // opNot where opEnd should be, rules it out.
                c.op(opPushField).ref(date).call(YearCallId, 1).op(opPushField).ref(operand).op(opEqualNumber);
                c.op(opNot).op(opEnd);
            }},
        {"cut short", [=](Code& c) { c.op(opPushField).ref(date).call(YearCallId, 1).op(opPushField).ref(operand); }},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        Code code;
        other.write(code);
        TestFormula formula(m_definition);
        formula.code = code.bytes();
        FLDatePartComparison shape;
        // Filled in beforehand so that the null check after the search shows that a failed search
        // clears the field and leaves no stale one.
        shape.dateField = m_date;
        EXPECT_FALSE(FLEvaluator::findDatePartComparison(formula, shape));
        EXPECT_EQ(shape.dateField, nullptr);
    }
    TestFormula empty(m_definition);
    // With hasCode answering false and no bytes set, the search has to answer false as well.
    empty.withCode = false;
    FLDatePartComparison shape;
    EXPECT_FALSE(FLEvaluator::findDatePartComparison(empty, shape));
}
