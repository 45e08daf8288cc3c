/*
 * Turns plain arguments into pool values, calls the function found under an id directly, and
 * copies the result or the current error into an Outcome that holds no pool memory. run() takes
 * one call from start to finish, clearing the current error before and after, so that calls in one
 * test don't see each other's errors. The table checks put their rows through run() and compare
 * the Outcome. ArgumentStart() ties the two ends together: make() stamps its spans on the
 * arguments and checkErrors() expects them back from the error.
 */
#pragma once
// Calls a financial function the way the interpreter does: arguments made
// as evaluator values (numbers in hundredths, dates as day numbers), each
// with a span of its own, and the outcome read back in true units with
// the error it raised.
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/functions/financial/FinancialFunctions.h"
#include "foundation/calendar/DayNumbers.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace financialtest {

// One argument: a number in true units, a date, a boolean, or an array of
// numbers or of dates.
struct Argument {
    // Decides which of the fields below make() reads; the others keep their defaults. An Argument
    // built with no settings is the number 0.
    enum class Kind { number, date, boolean, numbers, dates } kind = Kind::number;
    double number = 0;
    int32_t date = 0;
    bool boolean = false;
    std::vector<double> numbers;
    std::vector<int32_t> dates;
};

// The value stays in true units until make() scales it: Num(0.0575) becomes an amount of 5.75.
inline Argument Num(double value)
{
    Argument a;
    a.number = value;
    return a;
}
inline Argument Day(int16_t year, uint16_t month, uint16_t day)
{
    Argument a;
    a.kind = Argument::Kind::date;
    a.date = DateToDayNumber(year, month, day);
    return a;
}
inline Argument Bool(bool value)
{
    Argument a;
    a.kind = Argument::Kind::boolean;
    a.boolean = value;
    return a;
}
inline Argument Numbers(std::vector<double> values)
{
    Argument a;
    a.kind = Argument::Kind::numbers;
    a.numbers = std::move(values);
    return a;
}
// Takes day numbers already converted. make() gives the elements the kind DateTime with time 0,
// whereas a single Day() becomes a Date.
inline Argument Dates(std::vector<int32_t> days)
{
    Argument a;
    a.kind = Argument::Kind::dates;
    a.dates = std::move(days);
    return a;
}

// What a call gave: its result in true units (a date result as its day
// number), or the error it raised with the span the error points at.
struct Outcome {
    // Stays false when the function returns false and also when no function has the id; in the
    // second case run() has recorded a test failure as well.
    bool succeeded = false;
    // Tells which of value and date to read, since run() fills both on success.
    bool isDate = false;
    double value = 0;
    int32_t date = 0;
    // Remains 0 if the call failed without leaving a formula error, so a table row that expects a
    // code shows the difference.
    uint32_t code = 0;
    std::u16string message;
    uint32_t start = 0;
    uint32_t end = 0;
};

// Argument k spans [10 k, 10 k + 5); the call spans [1, 200).
constexpr uint32_t CallStart = 1;
constexpr uint32_t CallEnd = 200;
// k counts from 1, so argument 1 spans [10, 15) and argument 2 [20, 25). Up to k = 19, with [190,
// 195), the span lies inside the call's and is distinct from it.
inline uint32_t ArgumentStart(uint16_t k) { return 10u * k; }

class FinancialCallTest : public reporttest::ReportTest {
protected:
    Outcome run(uint16_t id, const std::vector<Argument>& arguments)
    {
        // An error left by earlier code would otherwise be read below as the outcome of this call.
        ClearCurrentError();
        // Must be filled before data() is taken for the call: a later push_back could move the
        // storage and leave that pointer dangling.
        std::vector<FLEvalValue*> values;
        for (size_t i = 0; i < arguments.size(); ++i)
            values.push_back(make(arguments[i], static_cast<uint16_t>(i + 1)));
        Outcome outcome;
        // The interpreter runs a call with the pool at the call's span.
        m_pool.setCurrentSpan(CallStart, CallEnd);
        {
            // Lives in a block of its own so that it is destroyed before the argument values it
            // was given are freed.
            FLFunctionCall call(m_pool, nullptr, id, values.data(), static_cast<uint16_t>(values.size()), CallStart,
                                CallEnd);
            FLBuiltInFunction function = FindFinancialFunction(id);
            EXPECT_NE(function, nullptr) << "no function for id " << id;
            // EXPECT_NE records a failure but doesn't stop the test, so the pointer is tested
            // again before the call.
            if (function && function(call)) {
                // Taken out of the call, so it is freed here, after its fields have been copied.
                FLEvalValue* result = call.takeResult();
                outcome.succeeded = true;
                outcome.isDate = result->kind == FLEvalKind::Date;
                outcome.value = result->amount / 100;
                // Undoes the cast to uint32_t in make(), so a negative day number comes back
                // negative.
                outcome.date = static_cast<int32_t>(result->date);
                EXPECT_EQ(result->start, CallStart);
                EXPECT_EQ(result->end, CallEnd);
                m_pool.freeValue(result);
            } else if (FLFormulaErrorInfo* error = AsFormulaErrorInfo(GetCurrentError().get())) {
                outcome.code = error->getCode();
                outcome.message = CString(error->getMessage()).GetString();
                outcome.start = error->getStart();
                outcome.end = error->getEnd();
            }
        }
        // Reached on success and on failure alike; the arguments belong to run(), not to the call.
        for (FLEvalValue* value : values)
            m_pool.freeValue(value);
        ClearCurrentError();
        return outcome;
    }

    // The span goes on the outer value; the elements of an array get none here, so an error about
    // an array argument is expected at the whole argument.
    FLEvalValue* make(const Argument& argument, uint16_t k)
    {
        FLEvalValue* value = nullptr;
        switch (argument.kind) {
        case Argument::Kind::number:
            value = alloc(FLEvalKind::Number, 0);
            value->amount = argument.number * 100;
            break;
        case Argument::Kind::date:
            value = alloc(FLEvalKind::Date, 0);
            value->date = static_cast<uint32_t>(argument.date);
            break;
        case Argument::Kind::boolean:
            value = alloc(FLEvalKind::Boolean, 0);
            value->boolean = argument.boolean ? 1 : 0;
            break;
        case Argument::Kind::numbers:
            value = alloc(FLEvalKind::Array, static_cast<uint16_t>(argument.numbers.size()));
            value->elementKind = FLEvalKind::Number;
            for (size_t i = 0; i < argument.numbers.size(); ++i) {
                value->elements[i] = alloc(FLEvalKind::Number, 0);
                value->elements[i]->amount = argument.numbers[i] * 100;
            }
            break;
        case Argument::Kind::dates:
            value = alloc(FLEvalKind::Array, static_cast<uint16_t>(argument.dates.size()));
            value->elementKind = FLEvalKind::DateTime;
            for (size_t i = 0; i < argument.dates.size(); ++i) {
                value->elements[i] = alloc(FLEvalKind::DateTime, 0);
                value->elements[i]->date = static_cast<uint32_t>(argument.dates[i]);
                value->elements[i]->time = 0;
            }
            break;
        }
        value->start = ArgumentStart(k);
        value->end = ArgumentStart(k) + 5;
        return value;
    }

    // count is the number of elements for an array and 0 for a single value.
    FLEvalValue* alloc(uint32_t kind, uint16_t count)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, count, value), Status::Ok);
        return value;
    }

    // Shared by the calls of one test. The test framework builds a new fixture object for the next
    // test, which therefore starts with a new pool.
    FLEvalValuePool m_pool;
};

// A call that must succeed with `value` (true units; a date result as its
// day number) within `tolerance`.
struct ValueCase {
    const char* label;
    uint16_t id;
    std::vector<Argument> arguments;
    double value;
    // Absolute, not relative. Day numbers are whole, so at this default a date has to match
    // exactly.
    double tolerance = 1e-9;
};

// A call that must fail with `code` and `message`, pointing at argument
// `argument`, or at the whole call when it is 0.
struct ErrorCase {
    const char* label;
    uint16_t id;
    std::vector<Argument> arguments;
    uint32_t code;
    std::u16string message;
    uint16_t argument = 0;
};

// Runs tables of calls. The ASSERT in either check ends the table at the first row that succeeds
// or fails against expectation, while a mere difference in value, code, text or span is recorded
// and the next row still runs.
class FinancialTableTest : public FinancialCallTest {
protected:
    void checkValues(const std::vector<ValueCase>& cases)
    {
        for (const ValueCase& c : cases) {
            const Outcome outcome = run(c.id, c.arguments);
            ASSERT_TRUE(outcome.succeeded) << c.label << ": raised " << outcome.code;
            const double value = outcome.isDate ? outcome.date : outcome.value;
            EXPECT_NEAR(value, c.value, c.tolerance) << c.label;
        }
    }

    void checkErrors(const std::vector<ErrorCase>& cases)
    {
        for (const ErrorCase& c : cases) {
            const Outcome outcome = run(c.id, c.arguments);
            ASSERT_FALSE(outcome.succeeded) << c.label << " succeeded with " << outcome.value;
            EXPECT_EQ(outcome.code, c.code) << c.label;
            EXPECT_EQ(outcome.message, c.message) << c.label;
            // A row with argument 3 expects the span 30 to 35; a row with 0 expects 1 to 200.
            EXPECT_EQ(outcome.start, c.argument ? ArgumentStart(c.argument) : CallStart) << c.label;
            EXPECT_EQ(outcome.end, c.argument ? ArgumentStart(c.argument) + 5 : CallEnd) << c.label;
        }
    }
};

// The texts of the argument errors (29355) and the other failures.
inline std::u16string OutOfRange(uint16_t k, const std::u16string& name)
{
    // The number is written as one character counted up from '0', so k has to be 1 to 9.
    return u"Argument #" + std::u16string(1, static_cast<char16_t>(u'0' + k)) + u" of '" + name +
           u"' is out of range.";
}
inline std::u16string MustBeEarlier(const std::u16string& name, uint16_t a, uint16_t b)
{
    // a is the argument that should come first in time, b the one it is compared with.
    return u"In '" + name + u"', argument #" + std::u16string(1, static_cast<char16_t>(u'0' + a)) +
           u" must be earlier than argument #" + std::u16string(1, static_cast<char16_t>(u'0' + b)) + u".";
}
inline std::u16string MustBeSmaller(const std::u16string& name, uint16_t a, uint16_t b)
{
    return u"In '" + name + u"', argument #" + std::u16string(1, static_cast<char16_t>(u'0' + a)) +
           u" must be smaller than argument #" + std::u16string(1, static_cast<char16_t>(u'0' + b)) + u".";
}
inline std::u16string Combination(const std::u16string& name)
{
    return u"A combination of the arguments of '" + name + u"' are out of range.";
}
inline std::u16string NeedsBothSigns(const std::u16string& name)
{
    return u"The 'values' array argument of '" + name + u"' must have both positive and negative entries.";
}
// Several texts above share this code, which is why checkErrors() compares the message as well as
// the code.
constexpr uint32_t ArgumentError = 29355;
constexpr uint32_t Overflow = 29313;
constexpr uint32_t BadCode = 29331;
constexpr uint32_t NoConvergence = 29351;
constexpr uint32_t CombinationError = 29356;
constexpr uint32_t BothSignsError = 29357;
constexpr uint32_t SizesDiffer = 29361;
constexpr uint32_t MethodFailed = 29362;
// inline gives these strings a single definition across the test files that include the header.
inline const std::u16string OverflowText = u"Numeric overflow.";
inline const std::u16string BadCodeText = u"Error in formula code.  Please contact Pellaris.";
inline const std::u16string NoConvergenceText = u"Numerical method did not converge; try another value for 'guess'.";

} // namespace financialtest
