// Rate conversion (Effect, Nominal), price notation (DollarDE, DollarFR)
// and cash flows: FVSchedule, CumIPMT / CumPRINC, ISPMT, and XNPV, XIRR
// over dated flows. Amounts and rates are in true units.
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/financial/FLFunctionRootSolvers.h"
#include "formula/functions/financial/FinancialArguments.h"
#include "formula/functions/financial/FinancialErrorIds.h"

#include <cmath>

namespace {

// Any other id reaching the rate conversion gets the Nominal formula.
constexpr uint16_t EffectId = 40;
constexpr uint16_t CumIPMTId = 42;
constexpr uint16_t DollarDEId = 53;

// The cumulative interest of a loan up to the end of `period`.
double InterestThrough(double period, double q, double pv, double rate, double d, double payment)
{
    // The first quotient below is the balance still owed after `period` payments. Adding the
    // payments made and taking off the loan leaves the interest: for 1000 at 0.1 over two periods
    // with type 0, the payment is 576.19 and one period gives 523.81 + 576.19 - 1000 = 100.
    const double grown = std::pow(q, period);
    return (grown * pv * rate / d - (grown - 1) * payment) / rate + period * payment - pv;
}

// The values and dates of a dated cash flow, checked: two arrays of one
// size whose dates are none of them before the first. `dateArgument` is
// the number the date error names.
bool ReadDatedFlows(const FLFunctionCall& call, uint16_t valuesArgument, uint16_t dateArgument,
                    const FLEvalValue*& values, const FLEvalValue*& dates)
{
    values = NumberArrayArgument(call, valuesArgument);
    if (!values)
        return false;
    dates = DateArrayArgument(call, valuesArgument + 1);
    if (!dates)
        return false;
    // Callers walk both arrays with one index and one count, so equal sizes must be settled before
    // they are used.
    if (values->count != dates->count) {
        call.raiseError(FinancialError::ArraySizesDiffer);
        return false;
    }
    for (uint16_t i = 1; i < dates->count; ++i) {
        // The first date is the reference for the others, which may come in any order after it and
        // may repeat. The comparison is signed, so a negative day number counts as earlier than a
        // positive one.
        if (static_cast<int32_t>(dates->elements[i]->date) < static_cast<int32_t>(dates->elements[0]->date)) {
            call.raiseArgumentOutOfRange(MessageNameOf(call), dateArgument);
            return false;
        }
    }
    return true;
}

} // namespace

uint16_t FLFunctionRateConversion(FLFunctionCall& call)
{
    const char16_t* name = MessageNameOf(call);
    double rate = 0;
    int32_t periods = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadFlooredNumber(call, 2, periods))
        return 0;
    if (rate <= 0)
        return call.raiseArgumentOutOfRange(name, 1);
    if (periods <= 0)
        return call.raiseArgumentOutOfRange(name, 2);
    const double n = periods;
    // The two formulas undo each other: with 2 periods, Effect turns 0.2 into 1.1 squared less 1,
    // 0.21, and Nominal turns 0.21 back into (1.1 - 1) * 2 = 0.2.
    if (call.getFunctionId() == EffectId)
        return ReturnFiniteNumber(call, std::pow(1 + rate / n, n) - 1);
    return ReturnFiniteNumber(call, (std::pow(1 + rate, 1 / n) - 1) * n);
}

uint16_t FLFunctionCumulativePayment(FLFunctionCall& call)
{
    const char16_t* name = MessageNameOf(call);
    double rate = 0, pv = 0;
    int32_t nper = 0, start = 0, end = 0, type = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadFlooredNumber(call, 2, nper) || !ReadTrueNumber(call, 3, pv) ||
        !ReadFlooredNumber(call, 4, start) || !ReadFlooredNumber(call, 5, end) || !ReadFlooredNumber(call, 6, type))
        return 0;
    if (rate <= 0)
        return call.raiseArgumentOutOfRange(name, 1);
    if (nper <= 0)
        return call.raiseArgumentOutOfRange(name, 2);
    if (pv <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    if (start < 1)
        return call.raiseArgumentOutOfRange(name, 4);
    if (start > end || end > nper)
        return call.raiseArgumentOutOfRange(name, 5);
    const double q = 1 + rate;
    const double growth = std::pow(q, nper);
    // A positive rate can be so small that 1 + rate rounds to 1; the payment below would then
    // divide by zero.
    if (growth == 1)
        return call.raiseError(FormulaError::NumericOverflow);
    // Any type other than 0 and 1 enters the formula as it is.
    const double d = type * rate + 1;
    // The level payment that brings the balance to zero after nper periods; d moves it to the
    // start of the period when type is 1.
    const double payment = growth * pv * rate / d / (growth - 1);
    // After the last period nothing is owed, so the interest is simply all payments less the loan,
    // without the rounding of the general formula.
    const double throughEnd = end == nper ? nper * payment - pv : InterestThrough(end, q, pv, rate, d, payment);
    // With type 1 the first payment falls at once, before interest has arisen. The general formula
    // at period 0 would give pv / d - pv instead of 0, about -90.91 for 1000 at 0.1.
    const double beforeStart = start == 1 && type == 1 ? 0 : InterestThrough(start - 1, q, pv, rate, d, payment);
    if (call.getFunctionId() == CumIPMTId)
        return ReturnFiniteNumber(call, beforeStart - throughEnd);
    // Results are negative, as money paid out. Principal is interest less payments: for the loan
    // of 1000 at 0.1 over two periods, period 1 gives 100 - 576.19 = -476.19 and CumIPMT gives
    // -100.
    return ReturnFiniteNumber(call, (throughEnd - beforeStart) - payment * (end - start + 1.0));
}

uint16_t FLFunctionFVSchedule(FLFunctionCall& call)
{
    double principal = 0;
    if (!ReadTrueNumber(call, 1, principal))
        return 0;
    const FLEvalValue* schedule = NumberArrayArgument(call, 2);
    if (!schedule)
        return 0;
    double value = principal;
    // Elements are taken straight from the array, so each is divided by FLHundredths to bring it
    // to true units. Rates 0.1 and 0.05 turn 1000 into 1155; with no elements the principal comes
    // back unchanged.
    for (uint16_t i = 0; i < schedule->count; ++i)
        value *= 1 + schedule->elements[i]->amount / FLHundredths;
    return ReturnFiniteNumber(call, value);
}

uint16_t FLFunctionISPMT(FLFunctionCall& call)
{
    double rate = 0, per = 0, nper = 0, pv = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadTrueNumber(call, 2, per) || !ReadTrueNumber(call, 3, nper) ||
        !ReadTrueNumber(call, 4, pv))
        return 0;
    if (nper == 0)
        return call.raiseArgumentOutOfRange(u"ISPMT", 3);
    // Interest on a principal repaid in equal parts, negative for a positive loan. Rate 0.1, per
    // 1, nper 4 and pv 1000 give (250 - 1000) * 0.1 = -75; per 0 bears interest on the whole loan.
    return ReturnFiniteNumber(call, (per * pv / nper - pv) * rate);
}

uint16_t FLFunctionDollar(FLFunctionCall& call)
{
    double price = 0;
    int32_t fraction = 0;
    if (!ReadTrueNumber(call, 1, price) || !ReadFlooredNumber(call, 2, fraction))
        return 0;
    if (fraction <= 0)
        return call.raiseArgumentOutOfRange(MessageNameOf(call), 2);
    // Handled apart because the sign is found by dividing the price by its magnitude.
    if (price == 0)
        return call.returnNumber(0);
    // Splitting the magnitude keeps the whole part rounding toward zero for negative prices too;
    // the sign is put back at the end.
    const double magnitude = std::fabs(price);
    const double sign = price / magnitude;
    const double whole = FloorToInt32(magnitude);
    const double part = magnitude - whole;
    // The smallest power of ten not below the fraction: 16 gives 100, 8 and 10 give 10, 1 gives 1.
    // With 16, DollarDE turns 1.02 into 1 + 100 * 0.02 / 16 = 1.125, and DollarFR turns 1.125 back
    // into 1.02.
    const double scale = std::pow(10.0, static_cast<int32_t>(std::ceil(std::log10(fraction))));
    const double converted = call.getFunctionId() == DollarDEId ? scale * part / fraction : fraction * part / scale;
    return ReturnFiniteNumber(call, (converted + whole) * sign);
}

uint16_t FLFunctionXNPV(FLFunctionCall& call)
{
    double rate = 0;
    if (!ReadTrueNumber(call, 1, rate))
        return 0;
    if (rate <= 0)
        return call.raiseArgumentOutOfRange(u"XNPV", 1);
    const FLEvalValue* values = nullptr;
    const FLEvalValue* dates = nullptr;
    if (!ReadDatedFlows(call, 2, 3, values, dates))
        return 0;
    // The XIRR solver's function is evaluated once at the given rate; no root is sought.
    return ReturnFiniteNumber(call, FLInternalRateOfReturnNonPeriodicFunctionRootSolver(values, dates).evaluate(rate));
}

uint16_t FLFunctionXIRR(FLFunctionCall& call)
{
    const FLEvalValue* values = nullptr;
    const FLEvalValue* dates = nullptr;
    double guess = FLDefaultGuess;
    if (!ReadDatedFlows(call, 1, 2, values, dates))
        return 0;
    if (call.getArgumentCount() >= 3 && !ReadTrueNumber(call, 3, guess))
        return 0;
    bool positive = false, negative = false, oneDate = true;
    for (uint16_t i = 0; i < values->count; ++i) {
        positive = positive || values->elements[i]->amount > 0;
        negative = negative || values->elements[i]->amount < 0;
        // When all flows fall on one date, discounting changes nothing and no rate can be singled
        // out; such input returns 0 below. The sign test comes first, so a single flow is an error
        // and not 0.
        oneDate = oneDate && dates->elements[i]->date == dates->elements[0]->date;
    }
    if (!positive || !negative)
        return call.raiseError(FinancialError::ValuesNeedBothSigns, CString(u"XIRR"));
    if (oneDate)
        return call.returnNumber(0);
    FLInternalRateOfReturnNonPeriodicFunctionRootSolver solver(values, dates);
    double root = 0;
    if (!solver.findRoot(root, guess, FLRootTolerance))
        return call.raiseError(FinancialError::NoConvergence);
    return ReturnFiniteNumber(call, root);
}
