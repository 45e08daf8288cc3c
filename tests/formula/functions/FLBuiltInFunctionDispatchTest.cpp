// The dispatch by function id: ids the compiler resolves and ids outside
// the table are bad code, family ids reach their family's function or, when
// the build has none, say so, and a failed call leaves its arguments where
// they were.
#include "formula/functions/FLBuiltInFunctionDispatch.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringFunctions.h"
#include "formula/functions/FLRandomNumberGenerator.h"
#include "formula/functions/conversion/FLConversionFunctions.h"
#include "formula/functions/datetime/FLDateTimeFunctions.h"
#include "formula/functions/financial/FinancialFunctions.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FLBuiltInFunctionDispatchTest : public reporttest::ReportTest {
protected:
    void TearDown() override
    {
        m_pool.freeValue(m_argument);
        ReportTest::TearDown();
    }
    uint32_t dispatch(uint16_t id, uint16_t count = 1)
    {
        ClearCurrentError();
        FLFunctionCall call(m_pool, nullptr, id, &m_argument, count, 3, 8);
        FLCallEnvironment environment{&m_random, &m_stop};
        const uint16_t done = CallBuiltInFunction(call, environment);
        EXPECT_EQ(m_argument->amount, 150) << "the argument is left as it was";
        if (done) {
            FLEvalValue* result = call.takeResult();
            EXPECT_NE(result, nullptr);
            if (result) {
                EXPECT_EQ(result->start, 3u);
                m_pool.freeValue(result);
            }
            return 0;
        }
        FLFormulaErrorInfo* error = AsFormulaErrorInfo(GetCurrentError().get());
        EXPECT_NE(error, nullptr);
        if (error) {
            EXPECT_EQ(error->getStart(), 3u);
            EXPECT_EQ(error->getEnd(), 8u);
        }
        return reporttest::currentErrorCode();
    }

    FLEvalValuePool m_pool;
    FLEvalValue* m_argument = [this] {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(FLEvalKind::Number, 0, value), 0u);
        value->amount = 150;
        return value;
    }();
    FLRandomNumberGenerator m_random;
    uint16_t m_stop = 0;
};

TEST_F(FLBuiltInFunctionDispatchTest, IdsTheCompilerResolvesOrThatDoNotExistAreBadCode)
{
    // Evaluation-time markers, Previous, a null test, lmPi, MakeArray, a
    // summary, named constants, special fields, the report-server user
    // functions, and ids past the table.
    for (const uint16_t id : {0, 3, 4, 7, 17, 85, 102, 116, 131, 213, 231, 320, 324, 343, 346, 347, 348, 350, 9999}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dispatch(id), FormulaError::BadFormulaCode);
    }
}

TEST_F(FLBuiltInFunctionDispatchTest, FamilyIdsReachTheirFunctions)
{
    ClearCurrentError();
    FLFunctionCall call(m_pool, nullptr, 14, &m_argument, 1, 3, 8);
    FLCallEnvironment environment{&m_random, &m_stop};
    ASSERT_EQ(CallBuiltInFunction(call, environment), 1u) << "Abs";
    FLEvalValue* result = call.takeResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->amount, 150);
    m_pool.freeValue(result);
}

TEST_F(FLBuiltInFunctionDispatchTest, TheTableByIdHoldsEachFamilysFunctionFromFirstIdToLast)
{
    struct Case {
        uint16_t id;
        FLBuiltInFunction (*family)(uint16_t);
    };
    // The first and last id of every run of family ids, and one inside.
    const Case cases[] = {
        {9, FindMathStringFunction},        {12, FindMathStringFunction},  {13, FindMathStringFunction},
        {16, FindMathStringFunction},       {18, FindMathStringFunction},  {24, FindMathStringFunction},
        {26, FindMathStringFunction},       {27, FindFinancialFunction},   {38, FindFinancialFunction},
        {39, FindFinancialFunction},        {60, FindFinancialFunction},   {80, FindFinancialFunction},
        {81, FindFinancialFunction},        {82, FindMathStringFunction},  {83, FindMathStringFunction},
        {84, FindMathStringFunction},       {86, FindMathStringFunction},  {101, FindMathStringFunction},
        {117, FindDateTimeFunction},        {130, FindDateTimeFunction},   {142, FindDateTimeFunction},
        {151, FindDateTimeFunction},        {152, FindMathStringFunction}, {161, FindConversionFunction},
        {179, FindConversionFunction},      {183, FindMathStringFunction}, {184, FindDateTimeFunction},
        {200, FindDateTimeFunction},        {212, FindDateTimeFunction},   {230, FindMathStringFunction},
        {321, FindMathStringFunction},      {323, FindMathStringFunction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(c.family(c.id), nullptr);
        EXPECT_EQ(FindBuiltInFunction(c.id), c.family(c.id));
    }
    for (const uint16_t id : {0, 8, 17, 25, 85, 116, 131, 141, 213, 229, 231, 320, 324, 344, 0xFFFF}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindBuiltInFunction(id), nullptr);
    }
}

// The table is made in one walk over the families' rows; every id must
// give what asking the families' finders in turn gives, the first family
// that has the id answering.
TEST_F(FLBuiltInFunctionDispatchTest, TheTableGivesEveryIdWhatAskingTheFamiliesInTurnGives)
{
    size_t found = 0;
    for (uint32_t id = 0; id <= 0xFFFF; ++id) {
        FLBuiltInFunction asked = nullptr;
        for (FLBuiltInFunction (*find)(uint16_t) :
             {FindMathStringFunction, FindConversionFunction, FindDateTimeFunction, FindFinancialFunction}) {
            if ((asked = find(static_cast<uint16_t>(id))))
                break;
        }
        ASSERT_EQ(FindBuiltInFunction(static_cast<uint16_t>(id)), asked) << id;
        found += asked ? 1 : 0;
    }
    // Every family's rows reached the table.
    size_t rows = ConversionFunctionEntries().size() + FinancialFunctionEntries().size()
        + DateTimeFunctionEntries().size();
    for (FLFunctionEntries entries : MathStringFunctionEntries())
        rows += entries.size();
    EXPECT_EQ(found, rows);
}

TEST_F(FLBuiltInFunctionDispatchTest, ALibraryCallNeedsTheReportsFunctionManager)
{
    EXPECT_EQ(dispatch(344), 31685u);
}

TEST_F(FLBuiltInFunctionDispatchTest, RndIsDispatchedToTheEvaluatorsGenerator)
{
    EXPECT_EQ(dispatch(25), 0u);
    EXPECT_TRUE(m_random.isSeeded());
}

} // namespace
