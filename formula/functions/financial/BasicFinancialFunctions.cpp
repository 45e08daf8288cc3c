// The annuity and depreciation functions after the classic Basic
// definitions. Rates and period counts are used in true units; money
// amounts stay in hundredths, so each formula yields a money result in
// hundredths directly, while rates and counts are scaled back by 100.
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/financial/FLFunctionRootSolvers.h"
#include "formula/functions/financial/FinancialArguments.h"
#include "formula/functions/financial/FinancialErrorIds.h"

#include <cmath>

namespace {

// DDB's factor when argument 5 is absent: twice the straight-line rate, so a life of 5 periods
// writes off 2 / 5 = 40% of the book value per period.
constexpr double DefaultFactor = 2.0;

bool ReadAmount(const FLFunctionCall& call, uint16_t k, double& amount)
{
    return ReadHundredths(call, k, amount);
}

bool ReadOptionalAmount(const FLFunctionCall& call, uint16_t k, double fallback, double& amount)
{
    // An argument counts as absent only when the call has fewer than `k`, so optional arguments
    // can be left out from the end only. `fallback` is taken as it is and must already be in
    // hundredths.
    if (call.getArgumentCount() < k) {
        amount = fallback;
        return true;
    }
    return ReadAmount(call, k, amount);
}

bool ReadOptionalTrueNumber(const FLFunctionCall& call, uint16_t k, double fallback, double& value)
{
    if (call.getArgumentCount() < k) {
        value = fallback;
        return true;
    }
    return ReadTrueNumber(call, k, value);
}

// When payments fall: 0 at the end of each period (absent), 1 at the
// beginning. Any other value, a fraction included, is out of range.
bool ReadPaymentType(const FLFunctionCall& call, uint16_t k, const char16_t* name, double& type)
{
    if (!ReadOptionalTrueNumber(call, k, 0, type))
        return false;
    // The error is raised here, so a caller that gets false just returns 0 and must not raise
    // another.
    if (type != 0 && type != 1) {
        call.raiseArgumentOutOfRange(name, k);
        return false;
    }
    return true;
}

uint16_t RaiseCombination(const FLFunctionCall& call, const char16_t* name)
{
    return call.raiseError(FinancialError::ArgumentCombination, CString(name));
}

// The annuity quantities shared by the payment functions, with
// k = 1 + r x type and q = (1 + r)^n.
struct Annuity {
    // The interest rate per period as a fraction, 0.01 for one percent.
    double rate;
    double periods;
    double type;

    double k() const { return 1 + rate * type; }
    double q() const { return std::pow(1 + rate, periods); }

    double payment(double pv, double fv) const
    {
        // At rate 0 the growth is 1 and the general formula would divide 0 by 0, so the total is
        // spread evenly over the periods.
        if (rate == 0)
            return -(fv + pv) / periods;
        const double growth = q();
        // Solves pv x q + payment x k x (q - 1) / rate + fv = 0. Borrowing 100000 at 0.1 over 2
        // periods gives growth 1.21 and -(121000 x 0.1) / 0.21 = -57619.05. Money received is
        // positive and money paid negative.
        return -((pv * growth + fv) * rate / k()) / (growth - 1);
    }

    // Interest is not due on a payment made at the start of the first
    // period.
    double interest(double period, double pv, double fv) const
    {
        if (rate == 0 || (type == 1 && period == 1))
            return 0;
        // `a` is the growth up to the start of the period. For the loan of 100000 at 0.1 over 2
        // periods, period 1 has a = 1 and interest -10000. Period 2 has a = 1.1 and -11000 + 0.1 x
        // 57619.05 = -5238.10, which is 10% of the 52380.95 still owed.
        const double a = std::pow(1 + rate, period - 1);
        return -(a * pv * rate) / k() - (a - 1) * payment(pv, fv);
    }
};

// True when the array holds a strictly positive and a strictly negative
// amount.
bool HasBothSigns(const FLEvalValue& values)
{
    // Zero amounts count for neither sign, and an empty array gives false.
    bool positive = false;
    bool negative = false;
    for (uint16_t i = 0; i < values.count; ++i) {
        positive = positive || values.elements[i]->amount > 0;
        negative = negative || values.elements[i]->amount < 0;
    }
    return positive && negative;
}

} // namespace

uint16_t FLFunctionFV(FLFunctionCall& call)
{
    const char16_t* name = u"FV";
    double rate = 0, nper = 0, pmt = 0, pv = 0, type = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadTrueNumber(call, 2, nper) || !ReadAmount(call, 3, pmt) ||
        !ReadOptionalAmount(call, 4, 0, pv) || !ReadPaymentType(call, 5, name, type))
        return 0;
    if (nper <= 0)
        return call.raiseArgumentOutOfRange(name, 2);
    // The general formula divides by the rate, so a rate of 0 is summed directly: paying -10000
    // over 12 periods with no present value gives 120000.
    if (rate == 0)
        return ReturnFiniteHundredths(call, -pmt * nper - pv);
    const Annuity annuity{rate, nper, type};
    const double q = annuity.q();
    // The present value grows by q and the payments by (q - 1) x k / rate. At 0.1 over 2 periods,
    // payments of -10000 give 0.21 x 10000 / 0.1 = 21000.
    return ReturnFiniteHundredths(call, -pv * q - (q - 1) * annuity.k() * pmt / rate);
}

uint16_t FLFunctionPmt(FLFunctionCall& call)
{
    const char16_t* name = u"Pmt";
    double rate = 0, nper = 0, pv = 0, fv = 0, type = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadTrueNumber(call, 2, nper) || !ReadAmount(call, 3, pv) ||
        !ReadOptionalAmount(call, 4, 0, fv) || !ReadPaymentType(call, 5, name, type))
        return 0;
    // Checked before the payment formula, which divides by the number of periods when the rate is
    // 0. The count need not be whole.
    if (nper <= 0)
        return call.raiseArgumentOutOfRange(name, 2);
    return ReturnFiniteHundredths(call, Annuity{rate, nper, type}.payment(pv, fv));
}

uint16_t FLFunctionPV(FLFunctionCall& call)
{
    const char16_t* name = u"PV";
    double rate = 0, nper = 0, pmt = 0, fv = 0, type = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadTrueNumber(call, 2, nper) || !ReadAmount(call, 3, pmt) ||
        !ReadOptionalAmount(call, 4, 0, fv))
        return 0;
    if (nper <= 0)
        return call.raiseArgumentOutOfRange(name, 2);
    // Read only after the period count is checked, so a call with both wrong reports argument 2.
    // FV and Pmt read the type earlier and report argument 5.
    if (!ReadPaymentType(call, 5, name, type))
        return 0;
    if (rate == 0)
        return ReturnFiniteHundredths(call, -pmt * nper - fv);
    const Annuity annuity{rate, nper, type};
    const double q = annuity.q();
    // The FV equation solved for the present value, hence the division by q. At 0.1 over 2
    // periods, payments of -10000 give 21000 / 1.21 = 17355.37.
    return ReturnFiniteHundredths(call, (-(annuity.k() * pmt / rate) * (q - 1) - fv) / q);
}

uint16_t FLFunctionNPer(FLFunctionCall& call)
{
    const char16_t* name = u"NPer";
    double rate = 0, pmt = 0, pv = 0, fv = 0, type = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadAmount(call, 2, pmt) || !ReadAmount(call, 3, pv) ||
        !ReadOptionalAmount(call, 4, 0, fv) || !ReadPaymentType(call, 5, name, type))
        return 0;
    // Neither case determines a period count: without rate and payment the balance never changes,
    // and without payment and present value there is nothing to grow.
    if ((rate == 0 && pmt == 0) || (pmt == 0 && pv == 0))
        return RaiseCombination(call, name);
    if (rate == 0)
        return ReturnFiniteNumber(call, -(fv + pv) / pmt);
    // The payment moved to the end of its period, so one formula serves both payment types.
    const double c = (1 + rate * type) * pmt;
    // Hundredths cancel in the ratio, so the result is a plain count. With rate 0.1, payment
    // -57619.05, present value 100000 and no future value, the ratio is -57619.05 / -47619.05 =
    // 1.21, and log 1.21 / log 1.1 = 2.
    return ReturnFiniteNumber(call, std::log((c - fv * rate) / (pv * rate + c)) / std::log(1 + rate));
}

uint16_t FLFunctionIPmt(FLFunctionCall& call)
{
    const char16_t* name = u"IPmt";
    double rate = 0, per = 0, nper = 0, pv = 0, fv = 0, type = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadTrueNumber(call, 2, per) || !ReadTrueNumber(call, 3, nper) ||
        !ReadAmount(call, 4, pv) || !ReadOptionalAmount(call, 5, 0, fv) || !ReadPaymentType(call, 6, name, type))
        return 0;
    if (per <= 0)
        return call.raiseArgumentOutOfRange(name, 2);
    if (nper <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    // Each argument is valid alone here, so the pair is refused as a combination rather than by
    // number. A period equal to `nper` is the last one and is allowed.
    if (per > nper)
        return RaiseCombination(call, name);
    return ReturnFiniteHundredths(call, Annuity{rate, nper, type}.interest(per, pv, fv));
}

uint16_t FLFunctionPPmt(FLFunctionCall& call)
{
    const char16_t* name = u"PPmt";
    double rate = 0, per = 0, nper = 0, pv = 0, fv = 0, type = 0;
    if (!ReadTrueNumber(call, 1, rate) || !ReadTrueNumber(call, 2, per) || !ReadTrueNumber(call, 3, nper) ||
        !ReadAmount(call, 4, pv) || !ReadOptionalAmount(call, 5, 0, fv))
        return 0;
    if (per <= 0)
        return call.raiseArgumentOutOfRange(name, 2);
    if (nper <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    if (per > nper)
        return RaiseCombination(call, name);
    if (!ReadPaymentType(call, 6, name, type))
        return 0;
    const Annuity annuity{rate, nper, type};
    if (rate == 0)
        return ReturnFiniteHundredths(call, -(fv + pv) / nper);
    // Principal is what the payment leaves after interest. For 100000 at 0.1 over 2 periods it is
    // -57619.05 + 10000 = -47619.05, then -52380.95, which together repay the 100000.
    return ReturnFiniteHundredths(call, annuity.payment(pv, fv) - annuity.interest(per, pv, fv));
}

uint16_t FLFunctionNPV(FLFunctionCall& call)
{
    double rate = 0;
    if (!ReadTrueNumber(call, 1, rate))
        return 0;
    const FLEvalValue* values = NumberArrayArgument(call, 2);
    if (!values)
        return 0;
    // Uses the same function whose root IRR looks for, so both discount the amounts alike and a
    // change to it affects the two together.
    return ReturnFiniteNumber(call, FLInternalRateOfReturnFunctionRootSolver(values).evaluate(rate));
}

uint16_t FLFunctionIRR(FLFunctionCall& call)
{
    const FLEvalValue* values = NumberArrayArgument(call, 1);
    double guess = 0;
    if (!values || !ReadOptionalTrueNumber(call, 2, FLDefaultGuess, guess))
        return 0;
    // Amounts of one sign keep a present value of that sign at any rate above -1, so there would
    // be no root to search for.
    if (!HasBothSigns(*values))
        return call.raiseError(FinancialError::ValuesNeedBothSigns, CString(u"IRR"));
    FLInternalRateOfReturnFunctionRootSolver solver(values);
    double root = 0;
    if (!solver.findRoot(root, guess, FLRootTolerance))
        return call.raiseError(FinancialError::NoConvergence);
    return ReturnFiniteNumber(call, root);
}

uint16_t FLFunctionMIRR(FLFunctionCall& call)
{
    const FLEvalValue* values = NumberArrayArgument(call, 1);
    double financeRate = 0, reinvestRate = 0;
    if (!values || !ReadTrueNumber(call, 2, financeRate) || !ReadTrueNumber(call, 3, reinvestRate))
        return 0;
    // Both signs also mean at least two amounts, so the exponent 1 / (n - 1) below is defined and
    // at least one negative amount enters the divisor.
    if (!HasBothSigns(*values))
        return call.raiseError(FinancialError::ValuesNeedBothSigns, CString(u"MIRR"));
    const int32_t n = values->count;
    double futureOfPositive = 0;
    double presentOfNegative = 0;
    for (int32_t j = 0; j < n; ++j) {
        const double v = values->elements[j]->amount;
        // Positive amounts are carried forward to the last period at the reinvestment rate,
        // negative ones back to the first at the finance rate. Zeros add nothing but still take up
        // a period.
        if (v > 0)
            futureOfPositive += v * std::pow(1 + reinvestRate, n - 1 - j);
        else if (v < 0)
            presentOfNegative += v / std::pow(1 + financeRate, j);
    }
    // The growth per period that joins the two sums. Amounts of -1000, 600 and 600 reinvested at
    // 0.1 give 660 + 600 = 1260 against -1000, and the square root of 1.26 less 1 is about 0.1225.
    return ReturnFiniteNumber(call, std::pow(-(futureOfPositive / presentOfNegative), 1.0 / (n - 1)) - 1);
}

uint16_t FLFunctionRate(FLFunctionCall& call)
{
    const char16_t* name = u"Rate";
    double nper = 0, pmt = 0, pv = 0, fv = 0, type = 0, guess = 0;
    // Unlike the other annuity functions this one reads the money amounts in true units, all three
    // alike, because they must reach the solver on one scale.
    if (!ReadTrueNumber(call, 1, nper) || !ReadTrueNumber(call, 2, pmt) || !ReadTrueNumber(call, 3, pv) ||
        !ReadOptionalTrueNumber(call, 4, 0, fv))
        return 0;
    if (nper <= 0)
        return call.raiseArgumentOutOfRange(name, 1);
    if (!ReadPaymentType(call, 5, name, type) || !ReadOptionalTrueNumber(call, 6, FLDefaultGuess, guess))
        return 0;
    FLRateFunctionRootSolver solver(nper, pmt, pv, fv, type);
    double root = 0;
    if (!solver.findRoot(root, guess, FLRootTolerance))
        return call.raiseError(FinancialError::NoConvergence);
    return ReturnFiniteNumber(call, root);
}

uint16_t FLFunctionDDB(FLFunctionCall& call)
{
    const char16_t* name = u"DDB";
    double cost = 0, salvage = 0, life = 0, period = 0, factor = 0;
    if (!ReadAmount(call, 1, cost) || !ReadAmount(call, 2, salvage) || !ReadTrueNumber(call, 3, life) ||
        !ReadTrueNumber(call, 4, period) || !ReadOptionalTrueNumber(call, 5, DefaultFactor, factor))
        return 0;
    if (cost < 0)
        return call.raiseArgumentOutOfRange(name, 1);
    if (salvage < 0)
        return call.raiseArgumentOutOfRange(name, 2);
    if (life <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    if (period <= 0)
        return call.raiseArgumentOutOfRange(name, 4);
    if (factor <= 0)
        return call.raiseArgumentOutOfRange(name, 5);
    // Equality passes in both tests: the last period is valid, and a salvage equal to the cost
    // gives no depreciation.
    if (period > life || salvage > cost)
        return RaiseCombination(call, name);
    const double d = factor / life;
    double book = cost;
    if (period > 1) {
        // A rate of 1 or more uses up the whole depreciable cost in the first period, so later
        // ones get nothing. It also keeps a negative base out of the power below.
        if (d >= 1)
            return call.returnNumber(0);
        book = cost * std::pow(1 - d, period - 1);
    }
    // The inner minimum stops the book value at salvage, and the outer maximum covers periods
    // whose book value is already below it. With cost 1000, salvage 100, life 5 and factor 2,
    // period 5 starts from 129.60 and takes 29.60 instead of 51.84.
    const double depreciation = std::fmax(0.0, std::fmin(book * d, book - salvage));
    return ReturnFiniteHundredths(call, depreciation);
}

uint16_t FLFunctionSLN(FLFunctionCall& call)
{
    double cost = 0, salvage = 0, life = 0;
    if (!ReadAmount(call, 1, cost) || !ReadAmount(call, 2, salvage) || !ReadTrueNumber(call, 3, life))
        return 0;
    if (life == 0)
        return call.raiseArgumentOutOfRange(u"SLN", 3);
    // The same amount for each period, so no period argument is needed. A salvage above the cost
    // is accepted and, with a positive life, gives a negative result.
    return ReturnFiniteHundredths(call, (cost - salvage) / life);
}

uint16_t FLFunctionSYD(FLFunctionCall& call)
{
    const char16_t* name = u"SYD";
    double cost = 0, salvage = 0, life = 0, period = 0;
    if (!ReadAmount(call, 1, cost) || !ReadAmount(call, 2, salvage) || !ReadTrueNumber(call, 3, life) ||
        !ReadTrueNumber(call, 4, period))
        return 0;
    if (life <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    if (period <= 0)
        return call.raiseArgumentOutOfRange(name, 4);
    if (period > life)
        return RaiseCombination(call, name);
    // Weights each period by the life still left, over the sum of the period numbers, life x (life
    // + 1) / 2. With cost 1000, salvage 100 and life 3 the periods take 450, 300 and 150, together
    // the 900 to be written off.
    return ReturnFiniteHundredths(call, (cost - salvage) * (life - period + 1) * 2 / (life * (life + 1)));
}
