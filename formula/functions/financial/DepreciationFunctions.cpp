// DB (fixed-declining balance), VDB (variable declining balance with an
// optional switch to straight line) and the French linear and degressive
// methods AmorLINC and AmorDEGRC. Amounts are in true units.
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/financial/DayCountBases.h"
#include "formula/functions/financial/FinancialArguments.h"
#include "foundation/calendar/DayNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t AmorDEGRCId = 75;
constexpr double MonthsPerYear = 12;
constexpr double DefaultVdbFactor = 2;
// DB and VDB walk their periods one by one; a life of millions of periods
// would hold the formula up for seconds or, for VDB with a life near the
// largest number, for ever. Longer walks fail with the loop-limit error.
constexpr double MaxPeriodSteps = 1000000;

// Rounds to `places` decimals, halves and the least bit more away from
// zero, as the depreciation methods round their amounts.
double RoundToPlaces(double value, int places)
{
    // With 3 places, 0.3185 becomes about 318.5, then a little over 319, and is cut to 0.319. The
    // excess over a half lifts amounts that binary arithmetic left just under it.
    const double unit = std::pow(10.0, -places);
    double scaled = value / unit;
    scaled += scaled > 0 ? 0.5000000001 : -0.5000000001;
    return std::trunc(scaled) * unit;
}

// The depreciation of `period` (1 to life + 1) by the fixed-declining
// balance; the first year counts `month` months and the year after the
// life the rest of them.
double FixedDecliningBalance(double cost, double salvage, double life, int32_t period, int32_t month)
{
    // The rate is rounded to three decimals before any use, so the periods need not add up to
    // exactly cost less salvage. With cost 1000, salvage 125, life 3 and month 6 the rate is 0.5
    // and the periods give 250, 375, 187.5 and 46.875.
    const double rate = RoundToPlaces(1 - std::pow(salvage / cost, 1 / life), 3);
    double depreciation = cost * rate * month / MonthsPerYear;
    double total = depreciation;
    for (int32_t p = 2; p <= period; ++p) {
        // A life with a fraction never equals p - 1, and then no closing part year is counted.
        if (p == life + 1)
            depreciation = (cost - total) * rate * (MonthsPerYear - month) / MonthsPerYear;
        else
            depreciation = (cost - total) * rate;
        total += depreciation;
    }
    return depreciation;
}

// Periods are counted from 0, so start 0 and end 1 cover the first one; both may have fractions.
// FLFunctionVDB sees to it that 0 <= start < end <= life before it passes the terms on.
struct VdbTerms {
    double cost;
    double salvage;
    double life;
    double start;
    double end;
    double factor;
    bool noSwitch;
};

// Declining balance alone: cumulative amounts at whole periods,
// interpolated inside the periods of the start and the end.
double DecliningBalanceOnly(const VdbTerms& t, double firstAtSalvage)
{
    const double r = t.factor / t.life;
    const double k = 1 - r;
    const double d = t.cost - t.salvage;
    // After n periods k^n of the cost is left, so 1 - k^n of it is written off, capped at cost
    // less salvage. With cost 1000, salvage 100, life 10 and factor 2, k is 0.8: 200 after one
    // period and 360 after two, so an end of 1.5 gives 280.
    const auto cumulative = [&](double periods) { return std::min((1 - std::pow(k, periods)) * t.cost, d); };
    const double fs = std::floor(t.start), cs = std::ceil(t.start);
    const double fe = std::floor(t.end), ce = std::ceil(t.end);

    const double x0 = firstAtSalvage <= fs ? d : cumulative(fs);
    const double x1 = firstAtSalvage <= fs ? d : (cs > firstAtSalvage ? x0 : cumulative(cs));
    const double y0 = firstAtSalvage <= fe ? d : cumulative(fe);
    const double y1 = firstAtSalvage <= fe ? d : (ce > firstAtSalvage ? y0 : cumulative(ce));
    const double atEnd = std::min((y1 - y0) * (t.end - fe) + y0, d);
    const double atStart =
        std::min(t.noSwitch ? (x1 - x0) * (t.start - fs) + x0 : (1 - std::pow(k, t.start)) * t.cost, d);
    return std::max(atEnd - atStart, 0.0);
}

// Period by period, switching to straight line over the rest of the life
// once that gives more than the declining balance.
double DecliningBalanceWithSwitch(const VdbTerms& t)
{
    const double r = t.factor / t.life;
    const double k = 1 - r;
    const double d = t.cost - t.salvage;
    const double fs = std::floor(t.start);
    // Cost 1000, salvage 0, life 5 and factor 2 give 400, 240 and 144 by declining balance; in the
    // fourth period straight line offers 108 against 86.4 and takes over, for 108 twice.
    double straightLine = d / t.life;
    double total = 0;
    double result = 0;
    bool switched = false;
    for (double p = 0; p < t.end; ++p) {
        double depreciation = straightLine;
        if (!switched) {
            const double declining = r * t.cost * std::pow(k, p);
            if (straightLine > declining) {
                switched = true;
            } else {
                // This is the straight-line amount offered to the next period: the book value less
                // salvage over the periods then left. In the last period of a whole life the
                // divisor is 0, but end <= life means no later pass reads the result.
                straightLine = (std::pow(k, p + 1) * t.cost - t.salvage) / (t.life - p - 1);
                depreciation = declining;
            }
        }
        const double increment = std::min(depreciation, d - total);
        total += increment;
        // Periods before the start add nothing to the result but have to be walked, since total
        // and the moment of the switch depend on them.
        if (t.start >= p + 1)
            continue;
        // Only the share of a period between start and end counts. For amounts of 400, 240 and
        // 144, start 0.5 and end 2.5 give 200 + 240 + 72 = 512.
        if (t.end < fs + 1) {
            result += (t.end - t.start) * depreciation;
        } else if (p <= t.start) {
            result += (p + 1 - t.start) * increment;
        } else if (p + 1 <= t.end) {
            result += increment;
        } else {
            result += (t.end - p) * depreciation;
            if (result > d)
                result += (t.end - p) * (increment - depreciation);
        }
    }
    return result;
}

} // namespace

uint16_t FLFunctionDB(FLFunctionCall& call)
{
    const char16_t* name = u"DB";
    double cost = 0, salvage = 0, life = 0;
    int32_t period = 0, month = 0;
    if (!ReadTrueNumber(call, 1, cost) || !ReadTrueNumber(call, 2, salvage) || !ReadTrueNumber(call, 3, life) ||
        !ReadFlooredNumber(call, 4, period) || !ReadOptionalFlooredNumber(call, 5, 12, month))
        return 0;
    // A zero cost gives 0 whatever the other numbers are, and never reaches the division of
    // salvage by cost.
    if (cost == 0)
        return call.returnNumber(0);
    if (cost < 0)
        return call.raiseArgumentOutOfRange(name, 1);
    if (salvage < 0)
        return call.raiseArgumentOutOfRange(name, 2);
    if (life <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    // The year life + 1 exists only for the months the first year left out, so with month 12 it is
    // refused.
    if (period <= 0 || period > life + 1 || (period == life + 1 && month == 12))
        return call.raiseArgumentOutOfRange(name, 4);
    if (period > MaxPeriodSteps)
        return call.raiseError(FormulaError::LoopLimitExceeded);
    return ReturnFiniteNumber(call, FixedDecliningBalance(cost, salvage, life, period, month));
}

uint16_t FLFunctionVDB(FLFunctionCall& call)
{
    const char16_t* name = u"VDB";
    VdbTerms t{0, 0, 0, 0, 0, DefaultVdbFactor, false};
    if (!ReadTrueNumber(call, 1, t.cost) || !ReadTrueNumber(call, 2, t.salvage) || !ReadTrueNumber(call, 3, t.life) ||
        !ReadTrueNumber(call, 4, t.start) || !ReadTrueNumber(call, 5, t.end))
        return 0;
    // With six arguments a boolean sixth is no_switch, anything else factor.
    const uint16_t count = call.getArgumentCount();
    const bool sixthIsSwitch = count == 6 && call.argument(6).kind == FLEvalKind::Boolean;
    if (count >= 6 && !sixthIsSwitch && !ReadTrueNumber(call, 6, t.factor))
        return 0;
    // With six arguments and a factor, switchArgument is 7 and beyond count, so noSwitch stays
    // false.
    if (count >= 6) {
        const uint16_t switchArgument = sixthIsSwitch ? 6 : 7;
        if (count >= switchArgument && !ReadBoolean(call, switchArgument, t.noSwitch))
            return 0;
    }
    if (t.cost < 0)
        return call.raiseArgumentOutOfRange(name, 1);
    if (t.salvage < 0)
        return call.raiseArgumentOutOfRange(name, 2);
    if (t.life <= 0)
        return call.raiseArgumentOutOfRange(name, 3);
    if (t.start < 0)
        return call.raiseArgumentOutOfRange(name, 4);
    if (t.start > t.end)
        return call.raiseArgumentMustBeSmaller(name, 4, 5);
    if (t.end > t.life)
        return call.raiseArgumentOutOfRange(name, 5);
    if (t.factor < 0)
        return call.raiseArgumentOutOfRange(name, 6);
    if (t.end == t.start)
        return call.returnNumber(0);
    // The first period in which the declining balance would reach salvage.
    const double firstAtSalvage = std::floor(std::log(t.salvage / t.cost) / std::log(1 - t.factor / t.life) + 1);
    // With cost 1000, salvage 300, life 10 and factor 2 the balance is about 328 after five
    // periods and 262 after six, so firstAtSalvage is 6 and the closed form serves without a loop.
    // With salvage 0 instead, the logarithm makes firstAtSalvage infinite, and the periods are
    // walked unless no_switch is set.
    if (firstAtSalvage < t.life || t.noSwitch)
        return ReturnFiniteNumber(call, DecliningBalanceOnly(t, firstAtSalvage));
    if (t.end > MaxPeriodSteps)
        return call.raiseError(FormulaError::LoopLimitExceeded);
    return ReturnFiniteNumber(call, DecliningBalanceWithSwitch(t));
}

uint16_t FLFunctionAmortization(FLFunctionCall& call)
{
    const char16_t* name = MessageNameOf(call);
    const bool degressive = call.getFunctionId() == AmorDEGRCId;
    double cost = 0, salvage = 0, rate = 0;
    int32_t purchased = 0, firstPeriod = 0, period = 0, basis = 0;
    if (!ReadTrueNumber(call, 1, cost) || !ReadDayNumber(call, 2, purchased) || !ReadDayNumber(call, 3, firstPeriod) ||
        !ReadTrueNumber(call, 4, salvage) || !ReadFlooredNumber(call, 5, period) || !ReadTrueNumber(call, 6, rate) ||
        !ReadOptionalFlooredNumber(call, 7, DayCountBasis::UsThirty360, basis))
        return 0;
    if (cost <= 0)
        return call.raiseArgumentOutOfRange(name, 1);
    if (firstPeriod < purchased)
        return call.raiseArgumentOutOfRange(name, 3);
    if (salvage > cost)
        return call.raiseArgumentOutOfRange(name, 4);
    if (period < 0)
        return call.raiseArgumentOutOfRange(name, 5);
    // Under 0.5 the life is longer than two years, so wholeLife - 2 below cannot be negative.
    if (rate <= 0 || (degressive && rate >= 0.5))
        return call.raiseArgumentOutOfRange(name, 6);
    if (!IsDayCountBasis(basis) || basis == DayCountBasis::Actual360)
        return call.raiseArgumentOutOfRange(name, 7);

    int32_t days = 0;
    double year = 0;
    CountDaysForBasis(purchased, firstPeriod, basis, days, year);
    // For actual/actual the length of the purchase year replaces the one CountDaysForBasis gave.
    if (basis == DayCountBasis::ActualActual)
        year = DaysInYear(DatePartsOf(purchased).year);
    const double remaining = cost - salvage;

    if (!degressive) {
        // Period 0 gets a part year, the later ones a full annual amount while enough is left.
        // With cost 1000, salvage 100, rate 0.3 and half a year at first, the periods give 150,
        // 300, 300, 150 and then 0.
        const double annual = rate * cost;
        const double first = days * annual / year;
        if (period == 0)
            return call.returnNumber(std::min(first, remaining) * 100);
        const double left = (remaining - first) - (period - 1.0) * cost * rate;
        return call.returnNumber(std::max(std::min(left, annual), 0.0) * 100);
    }

    // Shorter lives depreciate with smaller coefficients.
    const double life = 1 / rate;
    // Lives of exactly 4 and 6 years take 1.5 and 2.5. A rate of 0.2 gives life 5 and coefficient
    // 2, so dr is 0.4.
    const double coefficient = life <= 4 ? 1.5 : (life < 6 ? 2.0 : 2.5);
    const double dr = rate * coefficient;
    const double first = RoundToPlaces(std::min(days * cost / year * dr, remaining), 0);
    if (period >= std::ceil(life))
        return call.returnNumber(0);
    if (period == 0)
        return call.returnNumber(first * 100);
    const double wholeLife = std::floor(life);
    // The limit on j holds accumulated at its level before the two closing periods. With rate 0.22
    // the life is about 4.5 and wholeLife 4, so periods 3 and 4 both use j = 2: period 3 takes
    // half of what is left, and period 4 adds that half to accumulated and takes the rest.
    const double j = std::min(period - 1.0, wholeLife - 2);
    double accumulated = cost - (cost - first) * std::pow(1 - dr, j);
    double factor = dr;
    if (period >= wholeLife - 1) {
        factor = 0.5;
        if (period >= wholeLife) {
            accumulated += (cost - accumulated) * 0.5;
            factor = 1;
        }
    }
    const double depreciation = RoundToPlaces((cost - accumulated) * factor, 0);
    // Salvage is kept back: a larger depreciation is cut to rest, and a negative rest gives 0.
    const double rest = RoundToPlaces(remaining - accumulated, 0);
    return call.returnNumber(std::max(std::min(depreciation, rest), 0.0) * 100);
}
