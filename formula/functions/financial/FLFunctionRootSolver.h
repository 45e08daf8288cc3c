#pragma once
// The zero of a function of one real variable, for the built-in functions
// that have no closed form (Rate, IRR, XIRR and the bond yields). A solver
// lives on the stack of the function that needs it and is used once.
// Everything is in plain doubles in true units: callers divide their
// amounts by 100 before and scale the root back afterwards.
#include "foundation/object/CSObject.h"

#include <cstdint>

// Every built-in caller solves to this tolerance.
constexpr double FLRootTolerance = 1e-7;

// True exactly when one value is strictly positive and the other strictly
// negative; a zero has no sign.
bool HaveOppositeSigns(double a, double b);

class FLFunctionRootSolver : public CSObject {
public:
    ~FLFunctionRootSolver() override = default;

    // The function whose zero is sought; the only operation subclasses give.
    virtual double evaluate(double x) = 0;
    // Ridders' method inside [x1, x2]; 1 with `root` set when it converged.
    // The first estimate is never accepted, since there is nothing yet to
    // compare it with. 0 when the method breaks down or runs out of steps.
    virtual uint16_t solveInBracket(double& root, double x1, double x2, double tolerance);
    // Widens a bracket of width 0.01 round `guess` until the function
    // changes sign (at most 50 brackets tested), solves in it and polishes
    // what Ridders' method found; 1 with `root` set when found. On 0
    // whatever `root` holds means nothing.
    virtual uint16_t findRoot(double& root, double guess, double tolerance);

protected:
    FLFunctionRootSolver() = default;

private:
    // Ridders' method stops within `tolerance` of the zero, which leaves a
    // printed rate wrong from about its seventh digit. Secant steps from
    // `root` and a point `tolerance` away go on while the residual shrinks
    // and stay inside the bracket [lo, hi] the search found; the root
    // returned is the point of least residual seen, `root` itself when no
    // step did better.
    double polished(double root, double lo, double hi, double tolerance);
};
