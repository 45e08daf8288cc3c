// A built-in function's view of its call: arguments in call order, results
// stamped with the call's span, and argument errors that name the function
// and point at the offending argument.
#include "formula/functions/FLFunctionCall.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/functions/FLFormattingContext.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds calls over a vector of pool values and checks what a function reads from them and leaves
// behind. Amounts are kept in hundredths, so 150 stands for 1.5. Each test adds its arguments
// first and calls call() afterwards, because the call points into the vector's storage and a later
// push_back could move it. The call's own span, 2 to 30, differs from the arguments' spans, so an
// error shows which of them it took.
class FLFunctionCallTest : public reporttest::ReportTest {
protected:
    void TearDown() override
    {
        // The fixture frees the arguments itself, while m_pool is still alive.
        for (FLEvalValue* value : m_arguments)
            m_pool.freeValue(value);
        ReportTest::TearDown();
    }

    void addNumber(double amount, uint32_t start, uint32_t end)
    {
        FLEvalValue* value = nullptr;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(m_pool.allocValue(FLEvalKind::Number, 0, value), Status::Ok);
        value->amount = amount;
        value->start = start;
        value->end = end;
        m_arguments.push_back(value);
    }
    FLFunctionCall call()
    {
        return FLFunctionCall(m_pool, nullptr, 166, m_arguments.data(), static_cast<uint16_t>(m_arguments.size()),
                              2, 30);
    }
    static FLFormulaErrorInfo* head() { return AsFormulaErrorInfo(GetCurrentError().get()); }

    FLEvalValuePool m_pool;
    std::vector<FLEvalValue*> m_arguments;
};

TEST_F(FLFunctionCallTest, ArgumentsAreReadInCallOrder)
{
    addNumber(150, 4, 7);
    addNumber(200, 9, 12);
    FLFunctionCall c = call();
    double first = 0, second = 0;
    ASSERT_EQ(c.getNumber(1, first), Status::Ok);
    ASSERT_EQ(c.getNumber(2, second), Status::Ok);
    EXPECT_EQ(first, 150);
    EXPECT_EQ(second, 200);
    int32_t whole = 0;
    // 150 is 1.5 and has a fraction, so it is refused; 200 is exactly 2.
    EXPECT_FALSE(c.getWholeNumber(1, whole));
    EXPECT_TRUE(c.getWholeNumber(2, whole));
    EXPECT_EQ(whole, 2);
}

TEST_F(FLFunctionCallTest, TheResultCarriesTheCallsSpanAndReplacesAnEarlierOne)
{
    FLFunctionCall c = call();
    ASSERT_EQ(c.returnString(u"first"), 1);
    ASSERT_EQ(c.returnNumber(700), 1);
    // takeResult empties the call and hands the value over, so the test has to free it.
    FLEvalValue* result = c.takeResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, FLEvalKind::Number);
    EXPECT_EQ(result->amount, 700);
    EXPECT_EQ(result->start, 2u);
    EXPECT_EQ(result->end, 30u);
    EXPECT_FALSE(c.hasResult());
    m_pool.freeValue(result);
    // The count covers both results: the string that returnNumber replaced and the number freed
    // above.
    EXPECT_EQ(m_pool.getFreeCount(), 2u);
}

TEST_F(FLFunctionCallTest, ArgumentErrorsNameTheFunctionAndPointAtTheArgument)
{
    addNumber(100, 4, 7);
    addNumber(200, 9, 12);
    struct Case {
        uint16_t (*raise)(FLFunctionCall&);
        const char16_t* message;
    };
    // Each case blames argument 2, so the span must be 9 to 12 even where the message also names
    // argument 1.
    const Case cases[] = {
        {[](FLFunctionCall& c) { return c.raiseArgumentOutOfRange(u"Weekday/DayOfWeek", 2); },
         u"Argument #2 of 'Weekday/DayOfWeek' is out of range."},
        {[](FLFunctionCall& c) { return c.raiseArgumentMustBeEarlier(u"CoupDays", 2, 1); },
         u"In 'CoupDays', argument #2 must be earlier than argument #1."},
        {[](FLFunctionCall& c) { return c.raiseArgumentMustBeSmaller(u"Price", 2, 1); },
         u"In 'Price', argument #2 must be smaller than argument #1."},
    };
    for (const Case& item : cases) {
        FLFunctionCall c = call();
        // Raising gives 0, the failure answer, so a function can return the raise directly.
        EXPECT_EQ(item.raise(c), 0);
        FLFormulaErrorInfo* error = head();
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->getCode(), 29355u);
        EXPECT_EQ(error->getStart(), 9u);
        EXPECT_EQ(error->getEnd(), 12u);
        EXPECT_EQ(CString(error->getMessage()), CString(item.message));
        // Without this the next case could pass on the error left by this one.
        ClearCurrentError();
    }
}

TEST_F(FLFunctionCallTest, AStopSucceedsWithoutAResultAndTheContextIsCarried)
{
    FLFunctionCall c = call();
    EXPECT_EQ(c.getFormattingContext(), nullptr);
    FLFormattingContext formatting;
    c.setFormattingContext(&formatting);
    EXPECT_EQ(c.getFormattingContext(), &formatting);
    EXPECT_FALSE(c.stopsFormula());
    // A stop answers 1 like a success, so only stopsFormula and the missing result tell it from a
    // returned value.
    EXPECT_EQ(c.stopFormula(), 1);
    EXPECT_TRUE(c.stopsFormula());
    EXPECT_FALSE(c.hasResult());
    EXPECT_EQ(GetCurrentError().getCode(), 0u);
}

TEST_F(FLFunctionCallTest, APlainErrorPointsAtTheWholeCall)
{
    FLFunctionCall c = call();
    EXPECT_EQ(c.raiseError(29350), 0);
    FLFormulaErrorInfo* error = head();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getCode(), 29350u);
    // With no argument to blame, the span is that of the call.
    EXPECT_EQ(error->getStart(), 2u);
    EXPECT_EQ(error->getEnd(), 30u);
}

} // namespace
