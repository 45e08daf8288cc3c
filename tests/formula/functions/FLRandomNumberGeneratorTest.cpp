// The minimal standard generator and Rnd: the raw step, the seeding with
// its shuffle table, and the three meanings of Rnd's argument.
#include "formula/functions/FLRandomNumberGenerator.h"

#include "formula/errors/FormulaErrorIds.h"
#include "foundation/calendar/EngineClock.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

#include <algorithm>

using namespace evaltest;

namespace {

// Checks the generator on its own and then through Rnd in evaluated formulas. The first tests
// rebuild the expected numbers from the raw step. The later ones run small code sequences through
// an evaluator that keeps its generator from one formula to the next, so the order of the calls
// decides each expected number.
constexpr uint16_t RndId = 25;

TEST(FLRandomNumberGeneratorTest, TheRawStepFromSeedOneReachesTheKnownValue)
{
    int32_t state = 1;
    for (int i = 0; i < 10000; ++i)
        state = FLRandomNumberGenerator::nextState(state);
    // The published check value for multiplier 16807 and modulus 2^31 - 1; a product that
    // overflowed 32 bits would miss it.
    EXPECT_EQ(state, 1043618065);
}

TEST(FLRandomNumberGeneratorTest, SeedingWarmsUpFillsTheTableAndDrawsThroughIt)
{
    // Seed 1: eight warm-up steps, then table entries 31 down to 0 take the
    // steps 9 to 40, and the last state (step 40) picks the entry to give.
    std::vector<int32_t> steps{1};
    // steps[0] is the seed, so steps[k] is the state after k steps.
    for (int i = 0; i < 41; ++i)
        steps.push_back(FLRandomNumberGenerator::nextState(steps.back()));
    // The divisor is 2^26 and states stay below 2^31, so the entry lies in 0 to 31.
    const int32_t entry = steps[40] / 67108864;
    // Entry 31 was filled at step 9 and entry 0 at step 40, so entry j holds steps[40 - j].
    const int32_t given = steps[40 - entry];
    const double scale = 4.656612875245797e-10;

    FLRandomNumberGenerator random;
    // Seed -1 has to start the same sequence as seed 1.
    random.seed(-1);
    EXPECT_DOUBLE_EQ(random.draw(), std::min(given * scale, FLRandomNumberGenerator::MaxNumber));
    EXPECT_DOUBLE_EQ(random.last(), std::min(given * scale, FLRandomNumberGenerator::MaxNumber));

    FLRandomNumberGenerator again;
    // This seed equals the modulus, which the raw step would turn into 0 for good.
    again.seed(2147483647);
    FLRandomNumberGenerator one;
    one.seed(1);
    for (int i = 0; i < 100; ++i) {
        const double a = again.draw();
        EXPECT_DOUBLE_EQ(a, one.draw()) << "2^31 - 1 seeds as 1";
        EXPECT_GE(a, 0.0);
        EXPECT_LE(a, FLRandomNumberGenerator::MaxNumber);
    }
}

class RndTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(m_evaluator.initialize());
    }
    // A null pointer makes a call without arguments; otherwise the number is pushed before the
    // call.
    double rnd(const double* seed)
    {
        Code code;
        if (seed)
            code.number(*seed);
        code.call(RndId, seed ? 1 : 0).op(opEnd);
        m_formula.code = code.bytes();
        EXPECT_EQ(m_evaluator.evaluateFormula(m_formula, false), 0u);
        return resultNumber(m_formula);
    }
    double rnd(double seed) { return rnd(&seed); }

    FLEvaluator m_evaluator{nullptr, nullptr};
    TestFormula m_formula;
};

TEST_F(RndTest, ZeroRepeatsNegativeReseedsAndPositiveDraws)
{
    // Zero repeats the last number, and before any draw that is 0.
    EXPECT_EQ(rnd(0.0), 0) << "never seeded";
    const double first = rnd(-1.0);
    EXPECT_EQ(rnd(-1.0), first) << "the same negative seed, the same number";
    EXPECT_EQ(rnd(0.0), first);
    const double next = rnd(1.0);
    EXPECT_NE(next, first);
    EXPECT_EQ(rnd(0.0), next);
    FLRandomNumberGenerator reference;
    reference.seed(-1);
    EXPECT_EQ(reference.draw(), first);
    EXPECT_EQ(reference.draw(), next);
    // Both sides advance their own generator once, so they stay in step for the third number.
    EXPECT_EQ(rnd(nullptr), reference.draw()) << "no argument draws too";
}

TEST_F(RndTest, TheFirstDrawWithoutASeedSeedsFromTheClock)
{
    EngineClock::setFixedTime({2020, 5, 6, 7, 8, 9});
    const double first = rnd(nullptr);
    FLEvaluator other(nullptr, nullptr);
    ASSERT_TRUE(other.initialize());
    // m_formula still holds the code of the call without arguments that rnd built.
    ASSERT_EQ(other.evaluateFormula(m_formula, false), 0u);
    EngineClock::useSystemTime();
    EXPECT_EQ(resultNumber(m_formula), first) << "the same second, the same sequence";
    // Above 0 rules out the answer of a generator that was never seeded.
    EXPECT_GT(first, 0);
}

} // namespace
