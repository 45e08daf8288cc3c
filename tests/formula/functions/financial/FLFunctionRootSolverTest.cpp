// The bracket search, Ridders' method and the polishing after them shared
// by Rate, IRR, XIRR and the bond yields, watched through the points they
// evaluate.
#include "formula/functions/financial/FLFunctionRootSolvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A solver over any function that records every point it is asked for.
class RecordingSolver : public FLFunctionRootSolver {
public:
    explicit RecordingSolver(std::function<double(double)> function) : m_function(std::move(function)) {}
    double evaluate(double x) override
    {
        points.push_back(x);
        return m_function(x);
    }
    std::vector<double> points;

private:
    std::function<double(double)> m_function;
};

TEST(FLFunctionRootSolverTest, OppositeSignsNeedOneStrictlyPositiveAndOneStrictlyNegative)
{
    struct Case {
        double a, b;
        bool opposite;
    };
    const Case cases[] = {{1, -1, true}, {-2, 3, true}, {0, -1, false}, {1, 0, false},
                          {0, 0, false}, {2, 3, false}, {-1, -4, false}, {-0.0, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(HaveOppositeSigns(c.a, c.b), c.opposite) << c.a << " " << c.b;
}

TEST(FLFunctionRootSolverTest, AZeroAtAnEndOfTheFirstBracketIsReturnedWithoutIterating)
{
    const double guess = 0.1;
    const double upper = guess + 0.005;
    RecordingSolver solver([upper](double x) { return x - upper; });
    double root = 0;
    ASSERT_EQ(solver.findRoot(root, guess, FLRootTolerance), 1);
    EXPECT_EQ(root, upper);
    EXPECT_EQ(solver.points.size(), 2u);
}

TEST(FLFunctionRootSolverTest, ARootExactlyAtTheGuessIsNotTestedDirectly)
{
    RecordingSolver solver([](double x) { return x - 0.25; });
    double root = 0;
    ASSERT_EQ(solver.findRoot(root, 0.25, FLRootTolerance), 1);
    EXPECT_NEAR(root, 0.25, 1e-12);
    ASSERT_GE(solver.points.size(), 2u);
    EXPECT_EQ(solver.points[0], 0.25 - 0.005);
    EXPECT_EQ(solver.points[1], 0.25 + 0.005);
}

TEST(FLFunctionRootSolverTest, AConstantEquationWidensFortyNineTimesAndFails)
{
    FLRateFunctionRootSolver rate(0, 0, 100, 5, 0);
    double root = 0;
    EXPECT_EQ(rate.findRoot(root, 0.1, FLRootTolerance), 0);

    RecordingSolver solver([](double) { return 7.0; });
    EXPECT_EQ(solver.findRoot(root, 0.1, FLRootTolerance), 0);
    EXPECT_EQ(solver.points.size(), 100u); // 50 brackets, two ends each
}

TEST(FLFunctionRootSolverTest, WideningMovesTheEndNearerAZeroAndATieMovesTheUpperEnd)
{
    RecordingSolver tie([](double x) { return x * x + 1; });
    double root = 0;
    EXPECT_EQ(tie.findRoot(root, 0, FLRootTolerance), 0);
    ASSERT_GE(tie.points.size(), 4u);
    EXPECT_EQ(tie.points[2], -0.005);
    EXPECT_DOUBLE_EQ(tie.points[3], 0.005 + 0.2 * 0.01);

    // Smaller below: the lower end moves.
    RecordingSolver falling([](double x) { return std::exp(x); });
    EXPECT_EQ(falling.findRoot(root, 5, FLRootTolerance), 0);
    EXPECT_DOUBLE_EQ(falling.points[2], 5 - 0.005 - 0.2 * 0.01);
    EXPECT_EQ(falling.points[3], 5 + 0.005);
}

TEST(FLFunctionRootSolverTest, RiddersStopsWhenItsSquareRootVanishes)
{
    // fm = 0 at the midpoint and fl x fh underflows to zero.
    RecordingSolver solver([](double x) { return x * 1e-200; });
    double root = 42;
    EXPECT_EQ(solver.solveInBracket(root, -1, 1, FLRootTolerance), 0);
    EXPECT_EQ(root, 42);
}

TEST(FLFunctionRootSolverTest, TheFirstEstimateIsNeverAcceptedByTheToleranceTest)
{
    const auto cubic = [](double x) { return x * x * x - 2; };
    RecordingSolver first(cubic);
    double root = 1e300;
    ASSERT_EQ(first.solveInBracket(root, 1, 2, FLRootTolerance), 1);
    EXPECT_NEAR(root, std::cbrt(2.0), 1e-7);
    const double firstEstimate = first.points[3];

    // Starting with the answer already at the first estimate changes
    // nothing: the method still evaluates it and goes on.
    RecordingSolver again(cubic);
    double preset = firstEstimate;
    ASSERT_EQ(again.solveInBracket(preset, 1, 2, FLRootTolerance), 1);
    EXPECT_EQ(again.points, first.points);
}

// Functions whose zero lies inside the first bracket the search tests,
// [guess - 0.005, guess + 0.005], so that Ridders' method runs on exactly
// that bracket.
struct BracketedCase {
    const char* label;
    std::function<double(double)> function;
    double guess;
};

double RiddersRootInFirstBracket(const BracketedCase& c)
{
    RecordingSolver ridders(c.function);
    double root = 0;
    EXPECT_EQ(ridders.solveInBracket(root, c.guess - 0.005, c.guess + 0.005, FLRootTolerance), 1) << c.label;
    return root;
}

TEST(FLFunctionRootSolverTest, APolishedRootIsRightToTheLastDigitsWhereRiddersStopsShort)
{
    struct Case {
        BracketedCase bracketed;
        double exact;
    };
    const Case cases[] = {
        {{"cube root of 2", [](double x) { return x * x * x - 2; }, 1.26}, std::cbrt(2.0)},
        {{"logarithm of 1.5", [](double x) { return std::exp(x) - 1.5; }, 0.405}, std::log(1.5)},
        {{"steep line", [](double x) { return 1e6 * (x - 0.0123456789); }, 0.012}, 0.0123456789},
        {{"flat line", [](double x) { return 1e-6 * (x - 0.0123456789); }, 0.012}, 0.0123456789},
        {{"negative root", [](double x) { return (x + 0.4435) * (x - 3); }, -0.443}, -0.4435},
    };
    for (const Case& c : cases) {
        const double ridders = RiddersRootInFirstBracket(c.bracketed);
        RecordingSolver solver(c.bracketed.function);
        double root = 0;
        ASSERT_EQ(solver.findRoot(root, c.bracketed.guess, FLRootTolerance), 1) << c.bracketed.label;
        EXPECT_LE(std::fabs(root - c.exact), 4e-16 * std::fabs(c.exact))
            << c.bracketed.label << ": " << root << " against " << c.exact << ", Ridders gave " << ridders;
    }
}

TEST(FLFunctionRootSolverTest, PolishingNeverLeavesARootWorseThanRiddersOne)
{
    const double c = 0.1003;
    const BracketedCase cases[] = {
        // Secant steps run away from the zero of a cube root.
        {"cube root", [c](double x) { return std::cbrt(x - c); }, 0.1},
        // Every point has the same residual: nothing can be better.
        {"step", [c](double x) { return x < c ? -1.0 : 1.0; }, 0.1},
        {"kink", [c](double x) { return x < c ? 1e-9 * (x - c) : 1e3 * (x - c); }, 0.1},
        {"annuity", [](double r) { return FLRateFunctionRootSolver(3, -400, 1000, 0, 0).evaluate(r); }, 0.1},
    };
    for (const BracketedCase& bracketed : cases) {
        const double ridders = RiddersRootInFirstBracket(bracketed);
        RecordingSolver solver(bracketed.function);
        double root = 0;
        ASSERT_EQ(solver.findRoot(root, bracketed.guess, FLRootTolerance), 1) << bracketed.label;
        const double residual = std::fabs(bracketed.function(root));
        const double riddersResidual = std::fabs(bracketed.function(ridders));
        EXPECT_LE(residual, riddersResidual) << bracketed.label;
        // A root moves only to a point that does strictly better.
        if (residual == riddersResidual) {
            EXPECT_EQ(root, ridders) << bracketed.label;
        }
        EXPECT_GE(root, bracketed.guess - 0.005) << bracketed.label;
        EXPECT_LE(root, bracketed.guess + 0.005) << bracketed.label;
    }
}

TEST(FLFunctionRootSolverTest, PolishingStaysInsideTheBracketTheSearchFound)
{
    // Near the zero the residual is about 1 on either side and grows
    // slowly away from it, so a secant step from two points on one side
    // jumps about 1,000 away, to where the function all but vanishes, as
    // the net present value does at a huge rate.
    const double c = 0.0997;
    RecordingSolver solver([c](double x) {
        if (std::fabs(x - c) > 1)
            return x < c ? -1e-30 : 1e-30;
        return x < c ? -1 + 1e-3 * (x - c) : 1 + 1e-3 * (x - c);
    });
    const double guess = 0.1;
    double root = 0;
    ASSERT_EQ(solver.findRoot(root, guess, FLRootTolerance), 1);
    EXPECT_NEAR(root, c, FLRootTolerance);
    for (double x : solver.points) {
        EXPECT_GE(x, guess - 0.005);
        EXPECT_LE(x, guess + 0.005);
    }
}

TEST(FLFunctionRootSolverTest, RatesAndInternalRatesSolveTheirEquations)
{
    FLRateFunctionRootSolver rate(10, -100, 800, 0, 0);
    double root = 0;
    ASSERT_EQ(rate.findRoot(root, 0.1, FLRootTolerance), 1);
    EXPECT_NEAR(rate.evaluate(root), 0, 1e-4);
    EXPECT_NEAR(root, 0.0428, 1e-4);
    EXPECT_DOUBLE_EQ(FLRateFunctionRootSolver(10, -100, 800, 50, 1).evaluate(0), -100 * 10 + 800 + 50);
}

} // namespace
