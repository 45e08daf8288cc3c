/*
 * Looks for a zero of evaluate in three stages. findRoot widens a bracket round the guess until
 * its ends differ in sign, solveInBracket narrows it by Ridders' method, and polished adds secant
 * steps that stay inside it. No state is kept between the stages, so they evaluate some points
 * again and rely on evaluate giving the same value for the same x.
 */
#include "formula/functions/financial/FLFunctionRootSolver.h"

#include <cmath>

namespace {

constexpr double InitialHalfWidth = 0.005;
// Each step makes the bracket 1.2 times as wide: from 0.01 at first, the fiftieth is about 76
// wide.
constexpr double WideningShare = 0.2;
constexpr int MaxWidenings = 50;
constexpr int MaxRiddersSteps = 60;
constexpr int MaxPolishingSteps = 20;

} // namespace

bool HaveOppositeSigns(double a, double b)
{
    return (a > 0 && b < 0) || (a < 0 && b > 0);
}

uint16_t FLFunctionRootSolver::findRoot(double& root, double guess, double tolerance)
{
    double lo = guess - InitialHalfWidth;
    double hi = guess + InitialHalfWidth;
    for (int widenings = 0; widenings < MaxWidenings; ++widenings) {
        const double flo = evaluate(lo);
        const double fhi = evaluate(hi);
        if (HaveOppositeSigns(flo, fhi)) {
            if (!solveInBracket(root, lo, hi, tolerance))
                return 0;
            root = polished(root, lo, hi, tolerance);
            return 1;
        }
        // An end that is exactly zero has no sign and so fails the test above; it is itself the
        // root.
        if (flo == 0) {
            root = lo;
            return 1;
        }
        if (fhi == 0) {
            root = hi;
            return 1;
        }
        // Widen towards the end nearer a zero; a tie moves the upper end.
        const double step = WideningShare * (hi - lo);
        if (std::fabs(fhi) <= std::fabs(flo))
            hi += step;
        else
            lo -= step;
    }
    return 0;
}

uint16_t FLFunctionRootSolver::solveInBracket(double& root, double x1, double x2, double tolerance)
{
    double xl = x1;
    double xh = x2;
    double fl = evaluate(x1);
    double fh = evaluate(x2);
    for (int j = 0; j < MaxRiddersSteps; ++j) {
        const double xm = 0.5 * (xl + xh);
        const double fm = evaluate(xm);
        // With fl and fh of opposite signs their product is negative, so the square root is of a
        // positive number; x1 and x2 must therefore enclose a sign change.
        const double s = std::sqrt(fm * fm - fl * fh);
        if (s == 0)
            return 0;
        const double sign = fl >= fh ? 1.0 : -1.0;
        // For 4x - 1 on 0 to 1, fm is 1, s is 2 and sign is -1, so xnew is 0.5 - 0.5 x 1 / 2 =
        // 0.25, the exact zero.
        const double xnew = xm + (xm - xl) * (sign * fm / s);
        if (j > 0 && std::fabs(xnew - root) <= tolerance)
            return 1;
        root = xnew;
        const double fnew = evaluate(xnew);
        if (fnew == 0)
            return 1;
        // After this case xl may lie above xh; the step formula holds either way round, and the
        // width test below takes the absolute value.
        if (HaveOppositeSigns(fm, fnew)) {
            xl = xm;
            fl = fm;
            xh = xnew;
            fh = fnew;
        } else if (HaveOppositeSigns(fl, fnew)) {
            xh = xnew;
            fh = fnew;
        } else if (HaveOppositeSigns(fh, fnew)) {
            xl = xnew;
            fl = fnew;
        }
        if (std::fabs(xh - xl) <= tolerance)
            return 1;
    }
    return 0;
}

double FLFunctionRootSolver::polished(double root, double lo, double hi, double tolerance)
{
    double x0 = root;
    double f0 = evaluate(root);
    double best = root;
    double bestResidual = std::fabs(f0);
    if (bestResidual == 0)
        return root;
    // The second point lies towards the middle of the bracket, so that it
    // is inside it whenever the bracket is wider than the tolerance.
    double x1 = root <= 0.5 * (lo + hi) ? root + tolerance : root - tolerance;
    if (!(x1 >= lo && x1 <= hi))
        return root;
    double f1 = evaluate(x1);
    if (std::fabs(f1) < bestResidual) {
        best = x1;
        bestResidual = std::fabs(f1);
    }
    // Equal residuals would make the secant step divide by zero.
    for (int step = 0; step < MaxPolishingSteps && bestResidual > 0 && f1 != f0; ++step) {
        const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
        // The comparison also turns away a step that is not a number.
        if (!(x2 >= lo && x2 <= hi))
            break;
        const double f2 = evaluate(x2);
        if (!(std::fabs(f2) < bestResidual))
            break;
        best = x2;
        bestResidual = std::fabs(f2);
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = f2;
    }
    return best;
}
