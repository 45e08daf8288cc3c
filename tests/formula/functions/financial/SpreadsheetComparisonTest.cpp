// Every financial function against an independent spreadsheet engine: the
// cases are written as one sheet, Gnumeric's ssconvert computes it without
// a display, and each of our results must agree within 1e-9 relative.
// Where our own rules differ from spreadsheets on purpose, the case is
// listed with the value those rules give, and the engine must still
// disagree, so that the list cannot go stale.
#include "tests/formula/functions/financial/FinancialCallFixture.h"
#include "tests/formula/functions/financial/SpreadsheetExpectedDifferences.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace financialtest;

// Builds one list of financial calls and evaluates it twice, once through the fixture's run and
// once as a column of spreadsheet formulas, then compares the results pair by pair. The Add
// functions append to a shared vector, and the text helpers turn each entry into a formula. The
// position in that vector ties everything together: case i becomes sheet row i and then line i of
// the exported CSV, so nothing may be reordered or dropped on the way. The formula text is also
// the key into the table of expected differences, so a change to how numbers or dates are written
// changes those keys too.
struct Case {
    uint16_t id;
    std::vector<Argument> arguments;
};

// An id outside the table makes at() throw std::out_of_range, so a new function needs its entry
// here before any case can use it. The map is static and is built on the first call only.
const char* SheetName(uint16_t id)
{
    static const std::map<uint16_t, const char*> names = {
        {27, "DDB"},        {28, "FV"},         {29, "IPMT"},       {30, "IRR"},        {31, "MIRR"},
        {32, "NPER"},       {33, "NPV"},        {34, "PMT"},        {35, "PPMT"},       {36, "PV"},
        {37, "RATE"},       {38, "SLN"},        {81, "SYD"},        {39, "DB"},         {40, "EFFECT"},
        {41, "NOMINAL"},    {42, "CUMIPMT"},    {43, "CUMPRINC"},   {44, "FVSCHEDULE"}, {45, "INTRATE"},
        {46, "COUPDAYBS"},  {47, "COUPDAYSNC"}, {48, "COUPDAYS"},   {49, "COUPNCD"},    {50, "COUPPCD"},
        {51, "COUPNUM"},    {52, "DOLLARFR"},   {53, "DOLLARDE"},   {54, "ISPMT"},      {55, "XIRR"},
        {56, "XNPV"},       {57, "DISC"},       {58, "TBILLEQ"},    {59, "TBILLPRICE"}, {60, "TBILLYIELD"},
        {61, "ACCRINT"},    {62, "ACCRINTM"},   {63, "DAYS360"},    {64, "RECEIVED"},   {65, "DURATION"},
        {66, "MDURATION"},  {67, "PRICE"},      {68, "PRICEDISC"},  {69, "PRICEMAT"},   {70, "YIELD"},
        {71, "YIELDDISC"},  {72, "YIELDMAT"},   {73, "YEARFRAC"},   {74, "AMORLINC"},   {75, "AMORDEGRC"},
        {76, "VDB"},        {77, "ODDFPRICE"},  {78, "ODDFYIELD"},  {79, "ODDLPRICE"},  {80, "ODDLYIELD"},
    };
    return names.at(id);
}

// Seventeen significant digits are enough to read back the identical double, so both sides compute
// from the same input. 0.1 becomes 0.10000000000000001, and that long form is also what appears in
// the keys of the expected differences. The longest such text is about 24 characters, well within
// the buffer.
std::string NumberText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Written as a DATE call, so the text depends neither on a locale's date format nor on a serial
// number: 15 February 2008 becomes DATE(2008,2,15).
std::string DateText(int32_t day)
{
    const DateParts parts = DatePartsOf(day);
    return "DATE(" + std::to_string(parts.year) + "," + std::to_string(parts.month) + "," +
           std::to_string(parts.day) + ")";
}

// Lists become array constants in braces, such as {110} or {-100,110}. The test for an empty text
// puts a comma before every element but the first, and an empty list gives {}.
std::string ArgumentText(const Argument& a)
{
    std::string text;
    switch (a.kind) {
    case Argument::Kind::number:
        return NumberText(a.number);
    case Argument::Kind::date:
        return DateText(a.date);
    case Argument::Kind::boolean:
        return a.boolean ? "TRUE" : "FALSE";
    case Argument::Kind::numbers:
        for (double v : a.numbers)
            text += (text.empty() ? "" : ",") + NumberText(v);
        return "{" + text + "}";
    case Argument::Kind::dates:
        // Array constants hold no calls: dates go in as serial numbers.
        for (int32_t d : a.dates)
            text += (text.empty() ? "" : ",") + std::to_string(DayNumberToSerialDate(d));
        return "{" + text + "}";
    }
    return text;
}

// The call as a formula; dates come back as yyyymmdd numbers.
std::string FormulaText(const Case& c)
{
    std::string text = std::string(SheetName(c.id)) + "(";
    for (size_t i = 0; i < c.arguments.size(); ++i)
        text += (i ? "," : "") + ArgumentText(c.arguments[i]);
    text += ")";
    // COUPNCD and COUPPCD return dates, which a CSV export could print in a date format. Taking
    // the result apart gives a plain number, 20081115 for 15 November 2008. The call is repeated
    // three times because a cell formula has no variable to hold it. DateAsNumber must build the
    // same number for our side.
    if (c.id == 49 || c.id == 50)
        text = "YEAR(" + text + ")*10000+MONTH(" + text + ")*100+DAY(" + text + ")";
    return text;
}

// Counterpart of the YEAR, MONTH and DAY formula made by FormulaText. The two weightings must stay
// equal: 2008 * 10000 + 11 * 100 + 15 = 20081115. Results of this size are compared with a
// tolerance of about 0.02, so a difference of a single day still shows.
double DateAsNumber(int32_t day)
{
    const DateParts parts = DatePartsOf(day);
    return parts.year * 10000.0 + parts.month * 100 + parts.day;
}

// Covers what element content needs. Quotes are left as they are, so the result is not meant for
// attribute values.
std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else if (c == '&')
            escaped += "&amp;";
        else
            escaped += c;
    }
    return escaped;
}

// Writes plain, uncompressed Gnumeric XML with one formula per row in column 0. Rows count from
// zero, so the last row is size() - 1; the list must hold at least one formula, because the
// unsigned subtraction would wrap around on an empty one. The stream is flushed and closed when
// the function returns, and only then can another process read the whole file.
void WriteSheet(const std::filesystem::path& path, const std::vector<std::string>& formulas)
{
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gnm:Workbook xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\">\n"
           "<gnm:SheetNameIndex><gnm:SheetName>Cases</gnm:SheetName></gnm:SheetNameIndex>\n"
           "<gnm:Sheets><gnm:Sheet><gnm:Name>Cases</gnm:Name><gnm:MaxCol>0</gnm:MaxCol><gnm:MaxRow>"
        << formulas.size() - 1 << "</gnm:MaxRow><gnm:Cells>\n";
    for (size_t row = 0; row < formulas.size(); ++row)
        out << "<gnm:Cell Row=\"" << row << "\" Col=\"0\">=" << XmlEscaped(formulas[row]) << "</gnm:Cell>\n";
    out << "</gnm:Cells></gnm:Sheet></gnm:Sheets></gnm:Workbook>\n";
}

// The tolerance is relative for large values and absolute below 1: results near 95 may differ by
// about 9.5e-8, while a rate near 0.05 may differ by 1e-9. The floor of 1 keeps results at or near
// zero from demanding exact equality. A NaN on either side makes the comparison false, so it
// counts as a mismatch.
bool SameValue(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

Argument D(int16_t y, uint16_t m, uint16_t d)
{
    return Day(y, m, d);
}

using Args = std::vector<Argument>;

// Adds the annuity, cash flow and simple depreciation calls. Zero rates are included because the
// usual annuity formula divides by the rate and needs a separate branch there. Fractional period
// counts such as 5.5 and payments at the start of a period are covered as well.
void AddBasicCases(std::vector<Case>& cases)
{
    // Some rows aim at limits. DDB of 1000 down to 100 over 5 years takes 400, 240, 144 and 86.4,
    // leaving 129.6; the fifth year would take 51.84 but may take only 29.6 before the salvage
    // value is reached. The flows -70000, 12000, 15000 never earn back the outlay, so their rate
    // is negative and a negative first guess is passed.
    const std::vector<std::pair<uint16_t, Args>> basic = {
        {34, {Num(0.01), Num(12), Num(1000)}},
        {34, {Num(0), Num(10), Num(1000)}},
        {34, {Num(0.05 / 12), Num(360), Num(200000), Num(0), Num(1)}},
        {34, {Num(0.08), Num(10), Num(-5000), Num(1000)}},
        {34, {Num(0.1), Num(5.5), Num(1000)}},
        {28, {Num(0.05), Num(10), Num(-100)}},
        {28, {Num(0.05), Num(10), Num(-100), Num(-1000), Num(1)}},
        {28, {Num(0), Num(12), Num(-50), Num(-100)}},
        {28, {Num(0.006), Num(24.5), Num(-200)}},
        {36, {Num(0.08 / 12), Num(240), Num(500)}},
        {36, {Num(0.05), Num(10), Num(-100), Num(0), Num(1)}},
        {36, {Num(0), Num(5), Num(-10), Num(-2)}},
        {32, {Num(0.01), Num(-100), Num(1000)}},
        {32, {Num(0.01), Num(-100), Num(-1000), Num(10000), Num(1)}},
        {32, {Num(0), Num(-50), Num(1000)}},
        {29, {Num(0.1 / 12), Num(1), Num(36), Num(8000)}},
        {29, {Num(0.1), Num(3), Num(3), Num(8000)}},
        {29, {Num(0.1), Num(1), Num(10), Num(1000), Num(0), Num(1)}},
        {29, {Num(0.08), Num(5), Num(10), Num(2000), Num(500)}},
        {35, {Num(0.1 / 12), Num(1), Num(24), Num(2000)}},
        {35, {Num(0.08), Num(10), Num(10), Num(200000)}},
        {35, {Num(0), Num(3), Num(10), Num(1000)}},
        {33, {Num(0.1), Numbers({-10000, 3000, 4200, 6800})}},
        {33, {Num(0.08), Numbers({8000, 9200, 10000, 12000, 14500})}},
        {33, {Num(0.1), Numbers({110})}},
        {30, {Numbers({-70000, 12000, 15000, 18000, 21000, 26000})}},
        {30, {Numbers({-70000, 12000, 15000, 18000, 21000})}},
        {30, {Numbers({-70000, 12000, 15000}), Num(-0.1)}},
        {30, {Numbers({-100, 110})}},
        {31, {Numbers({-120000, 39000, 30000, 21000, 37000, 46000}), Num(0.1), Num(0.12)}},
        {31, {Numbers({-1000, 300, 400, 500}), Num(0.1), Num(0.12)}},
        {31, {Numbers({-120000, 39000, 30000, 21000}), Num(0.1), Num(0.14)}},
        {37, {Num(10), Num(-100), Num(800)}},
        {37, {Num(48), Num(-200), Num(8000)}},
        {37, {Num(48), Num(-200), Num(8000), Num(0), Num(1)}},
        {37, {Num(360), Num(-1000), Num(150000), Num(0), Num(0), Num(0.005)}},
        {27, {Num(2400), Num(300), Num(3650), Num(1)}},
        {27, {Num(2400), Num(300), Num(120), Num(1)}},
        {27, {Num(2400), Num(300), Num(10), Num(1)}},
        {27, {Num(2400), Num(300), Num(10), Num(2), Num(1.5)}},
        {27, {Num(2400), Num(300), Num(10), Num(10)}},
        {27, {Num(1000), Num(100), Num(5), Num(1)}},
        {27, {Num(1000), Num(100), Num(5), Num(5)}},
        {38, {Num(30000), Num(7500), Num(10)}},
        {81, {Num(30000), Num(7500), Num(10), Num(1)}},
        {81, {Num(30000), Num(7500), Num(10), Num(10)}},
        {81, {Num(1000), Num(100), Num(5), Num(1)}},
    };
    for (const auto& [id, args] : basic)
        cases.push_back({id, args});
}

// Each pair of dates yields seven cases: DAYS360 with and without its European flag, and YEARFRAC
// in all five bases.
void AddDayCountCases(std::vector<Case>& cases)
{
    // The pairs gather the dates on which day count rules part: ends of February in leap and
    // common years, the 31st as start or end, and whole years with and without a 29 February. From
    // 31 May to 31 August 2010 there are 92 real days but 90 under either 30/360 rule. One pair
    // runs backwards, from 2008 to 2007, to cover a start after the end.
    const std::vector<std::pair<Argument, Argument>> spans = {
        {D(2007, 1, 31), D(2007, 2, 28)},  {D(2007, 2, 28), D(2007, 3, 31)},  {D(2008, 2, 29), D(2008, 3, 31)},
        {D(2008, 2, 28), D(2008, 3, 31)},  {D(2007, 3, 15), D(2008, 3, 15)},  {D(2008, 3, 15), D(2009, 3, 15)},
        {D(2008, 1, 1), D(2008, 12, 31)},  {D(2007, 6, 1), D(2009, 6, 15)},   {D(2007, 12, 15), D(2008, 3, 1)},
        {D(2007, 12, 15), D(2008, 2, 28)}, {D(2006, 1, 30), D(2006, 5, 31)},  {D(2010, 5, 31), D(2010, 8, 31)},
        {D(2011, 11, 30), D(2012, 2, 29)}, {D(2008, 5, 31), D(2007, 2, 28)},  {D(2007, 7, 31), D(2008, 1, 31)},
    };
    for (const auto& [start, end] : spans) {
        cases.push_back({63, {start, end}});
        cases.push_back({63, {start, end, Bool(true)}});
        for (int basis = 0; basis <= 4; ++basis)
            cases.push_back({73, {start, end, Num(basis)}});
    }
}

// Ten bonds, three frequencies and eighteen calls for each combination make 540 cases.
void AddCouponCases(std::vector<Case>& cases)
{
    // Coupon dates are counted back from maturity, so maturities at a month end matter most: 28
    // and 29 February, 30 June, 31 August. The bond from 15 November 2008 to 15 November 2018
    // settles exactly on a coupon date at all three frequencies, where the previous coupon is the
    // settlement day itself.
    const std::vector<std::pair<Argument, Argument>> bonds = {
        {D(2007, 1, 25), D(2008, 11, 15)}, {D(2011, 1, 1), D(2012, 6, 30)},   {D(2011, 4, 15), D(2015, 2, 28)},
        {D(2012, 2, 29), D(2016, 8, 31)},  {D(2010, 12, 31), D(2011, 6, 30)}, {D(2008, 11, 15), D(2018, 11, 15)},
        {D(2009, 3, 31), D(2019, 9, 30)},  {D(2013, 5, 31), D(2014, 11, 30)}, {D(2000, 7, 4), D(2030, 1, 1)},
        {D(2010, 8, 30), D(2012, 2, 29)},
    };
    for (const auto& [settlement, maturity] : bonds) {
        for (int frequency : {1, 2, 4}) {
            // Ids 46 to 48 count days and are run in every basis. Ids 49 to 51 give the
            // neighbouring coupon dates and the number of coupons, which do not hang on a day
            // count, so they are called without one.
            for (uint16_t id = 46; id <= 48; ++id) {
                for (int basis = 0; basis <= 4; ++basis)
                    cases.push_back({id, {settlement, maturity, Num(frequency), Num(basis)}});
            }
            for (uint16_t id = 49; id <= 51; ++id)
                cases.push_back({id, {settlement, maturity, Num(frequency)}});
        }
    }
}

// Adds discounted, interest-at-maturity and accrued interest calls, each in all five bases, and
// then the treasury bills, which take no basis. Many of the date pairs end on a month end or in
// February, so that the bases give different year fractions.
void AddSecurityCases(std::vector<Case>& cases)
{
    for (int basis = 0; basis <= 4; ++basis) {
        const Argument b = Num(basis);
        cases.push_back({57, {D(2007, 1, 25), D(2007, 6, 15), Num(97.975), Num(100), b}});
        cases.push_back({57, {D(2008, 2, 29), D(2010, 2, 28), Num(88.5), Num(100), b}});
        cases.push_back({71, {D(2008, 2, 16), D(2008, 3, 1), Num(99.795), Num(100), b}});
        cases.push_back({71, {D(2007, 12, 31), D(2009, 6, 30), Num(91.2), Num(105), b}});
        cases.push_back({45, {D(2008, 2, 15), D(2008, 5, 15), Num(1000000), Num(1014420), b}});
        cases.push_back({45, {D(2011, 1, 31), D(2012, 7, 31), Num(950), Num(1000), b}});
        cases.push_back({64, {D(2008, 2, 15), D(2008, 5, 15), Num(1000000), Num(0.0575), b}});
        cases.push_back({64, {D(2011, 1, 31), D(2013, 7, 31), Num(950), Num(0.04), b}});
        cases.push_back({68, {D(2008, 2, 16), D(2008, 3, 1), Num(0.0525), Num(100), b}});
        cases.push_back({68, {D(2009, 8, 31), D(2011, 2, 28), Num(0.035), Num(102), b}});
        // PRICEMAT and YIELDMAT take the issue date third, after settlement and maturity, although
        // it is the earliest of the three.
        cases.push_back({69, {D(2008, 2, 15), D(2008, 4, 13), D(2007, 11, 11), Num(0.061), Num(0.061), b}});
        cases.push_back({69, {D(2009, 3, 31), D(2011, 12, 31), D(2008, 2, 29), Num(0.05), Num(0.045), b}});
        cases.push_back({72, {D(2008, 3, 15), D(2008, 11, 3), D(2007, 11, 8), Num(0.0625), Num(100.0123), b}});
        cases.push_back({72, {D(2009, 3, 31), D(2011, 12, 31), D(2008, 2, 29), Num(0.05), Num(99.5), b}});
        cases.push_back({62, {D(2008, 4, 1), D(2008, 6, 15), Num(0.1), Num(1000), b}});
        cases.push_back({62, {D(2007, 2, 28), D(2010, 8, 31), Num(0.045), Num(5000), b}});
        // ACCRINT takes issue, first interest and settlement in that order. Here settlement, 1 May
        // 2008, falls before the first interest date; in the next case, 1 May 2009, it falls after
        // it, so interest accrues beyond the first period.
        cases.push_back({61, {D(2008, 3, 1), D(2008, 8, 31), D(2008, 5, 1), Num(0.1), Num(1000), Num(2), b}});
        cases.push_back({61, {D(2008, 3, 1), D(2008, 8, 31), D(2009, 5, 1), Num(0.1), Num(1000), Num(2), b}});
        cases.push_back({61, {D(2007, 11, 30), D(2008, 5, 31), D(2008, 3, 15), Num(0.06), Num(100), Num(4), b}});
    }
    for (uint16_t id = 58; id <= 60; ++id) {
        // The third argument changes meaning with the function: TBILLYIELD takes a price per 100,
        // the other two take a discount rate. With the rate, 182 days give a price of 100 * (1 -
        // 0.0914 * 182 / 360), about 95.379.
        const double third = id == 60 ? 98.45 : 0.0914;
        cases.push_back({id, {D(2008, 3, 31), D(2008, 6, 1), Num(third)}});
        // 1 January to 1 July 2008 is 182 days and the next case is 183. The bond equivalent yield
        // changes its formula when more than half a year remains, so the two cases stand on either
        // side of that step. The last case spans 365 days, a full year to maturity.
        cases.push_back({id, {D(2008, 1, 1), D(2008, 7, 1), Num(third)}});
        cases.push_back({id, {D(2008, 1, 1), D(2008, 7, 2), Num(third)}});
        cases.push_back({id, {D(2008, 3, 31), D(2009, 3, 31), Num(third)}});
    }
}

// Runs PRICE, YIELD, DURATION and MDURATION over five bonds, three frequencies and five bases, 300
// cases, and adds two cases with a zero yield.
void AddBondCases(std::vector<Case>& cases)
{
    // The yield feeds PRICE and both durations, while the price feeds only YIELD. The two are
    // independent inputs and need not belong together: the third bond has a 4.5% coupon and a 5%
    // yield, which would mean a price below 100, yet it lists 101.2.
    struct Bond {
        Argument settlement, maturity;
        double rate, yield, price;
    };
    // The last bond matures within six months of settlement. At one or two coupons a year just one
    // payment is left, which PRICE and YIELD treat with a formula of its own; at four a year two
    // payments are left.
    const std::vector<Bond> bonds = {
        {D(2008, 2, 15), D(2017, 11, 15), 0.0575, 0.065, 95.04287},
        {D(2008, 1, 1), D(2016, 1, 1), 0.08, 0.09, 96.5},
        {D(2010, 8, 31), D(2020, 2, 29), 0.045, 0.05, 101.2},
        {D(2012, 6, 30), D(2013, 12, 31), 0.06, 0.04, 99.8},
        {D(2011, 3, 1), D(2011, 8, 15), 0.07, 0.05, 100.4},
    };
    for (const Bond& bond : bonds) {
        for (int frequency : {1, 2, 4}) {
            for (int basis = 0; basis <= 4; ++basis) {
                const Argument f = Num(frequency), b = Num(basis);
                cases.push_back({67, {bond.settlement, bond.maturity, Num(bond.rate), Num(bond.yield), Num(100), f, b}});
                cases.push_back({70, {bond.settlement, bond.maturity, Num(bond.rate), Num(bond.price), Num(100), f, b}});
                cases.push_back({65, {bond.settlement, bond.maturity, Num(bond.rate), Num(bond.yield), f, b}});
                cases.push_back({66, {bond.settlement, bond.maturity, Num(bond.rate), Num(bond.yield), f, b}});
            }
        }
    }
    // With a zero yield every discount factor is 1, so the price is a plain sum: 100 plus 20
    // coupons of 2.875, less 1.4375 accrued over 90 of 180 days, gives 156.0625. The duration
    // below then weights the payments without discounting.
    cases.push_back({67, {D(2008, 2, 15), D(2017, 11, 15), Num(0.0575), Num(0), Num(100), Num(2), Num(0)}});
    cases.push_back({65, {D(2008, 2, 15), D(2017, 11, 15), Num(0.0575), Num(0), Num(2), Num(0)}});
}

// Adds bonds whose first or last coupon period is shorter or longer than the regular one. The ODDF
// calls take issue and first coupon after maturity, while the ODDL calls take only the last
// interest date there.
void AddOddPeriodCases(std::vector<Case>& cases)
{
    for (int basis = 0; basis <= 4; ++basis) {
        const Argument b = Num(basis);
        // Dates must run issue, settlement, first coupon, maturity, and the first coupon must lie
        // on the schedule counted back from maturity, here 1 March and 1 September. The first
        // period of four and a half months is short for two coupons a year; the ODDF cases further
        // down have long ones, such as November to the end of June.
        cases.push_back({77, {D(2008, 11, 11), D(2021, 3, 1), D(2008, 10, 15), D(2009, 3, 1), Num(0.0785),
                              Num(0.0625), Num(100), Num(2), b}});
        cases.push_back({78, {D(2008, 11, 11), D(2021, 3, 1), D(2008, 10, 15), D(2009, 3, 1), Num(0.0575),
                              Num(84.5), Num(100), Num(2), b}});
        cases.push_back({77, {D(2010, 1, 15), D(2015, 6, 30), D(2009, 11, 1), D(2010, 6, 30), Num(0.05),
                              Num(0.06), Num(100), Num(2), b}});
        cases.push_back({78, {D(2010, 1, 15), D(2015, 6, 30), D(2009, 11, 1), D(2010, 6, 30), Num(0.05),
                              Num(97), Num(100), Num(2), b}});
        cases.push_back({77, {D(2011, 2, 1), D(2016, 10, 15), D(2010, 12, 1), D(2011, 4, 15), Num(0.04),
                              Num(0.035), Num(100), Num(4), b}});
        // For an odd last period the last interest date precedes settlement. October to June is
        // eight months, longer than the half year between coupons, while the next case, from 24
        // December, has a short period.
        cases.push_back({79, {D(2008, 2, 7), D(2008, 6, 15), D(2007, 10, 15), Num(0.0375), Num(0.0405), Num(100),
                              Num(2), b}});
        cases.push_back({80, {D(2008, 4, 20), D(2008, 6, 15), D(2007, 12, 24), Num(0.0375), Num(99.875), Num(100),
                              Num(2), b}});
        cases.push_back({79, {D(2010, 3, 1), D(2011, 3, 31), D(2009, 12, 31), Num(0.06), Num(0.05), Num(100),
                              Num(1), b}});
        cases.push_back({80, {D(2010, 3, 1), D(2011, 3, 31), D(2009, 12, 31), Num(0.06), Num(101), Num(100),
                              Num(1), b}});
        cases.push_back({79, {D(2012, 5, 15), D(2012, 9, 30), D(2012, 4, 30), Num(0.05), Num(0.04), Num(100),
                              Num(4), b}});
    }
}

// Adds the methods whose result depends on a partial first year, a fractional range of periods or
// a change of method during the life.
void AddDepreciationCases(std::vector<Case>& cases)
{
    // With seven months in the first year, a life of six years spreads over seven periods, the
    // last holding the other five months. The rate is rounded to three places, 0.319, so the first
    // period is 1000000 * 0.319 * 7 / 12, about 186083.33. The loop after this one omits the
    // months, which means a full first year and only six periods.
    for (int period = 1; period <= 7; ++period)
        cases.push_back({39, {Num(1000000), Num(100000), Num(6), Num(period), Num(7)}});
    for (int period = 1; period <= 6; ++period)
        cases.push_back({39, {Num(1000000), Num(100000), Num(6), Num(period)}});
    // The columns are cost, salvage, life, start, end, factor and a flag that suppresses the
    // change to straight line. Fractional starts and ends fall inside a period, which must then be
    // split. In the rows with cost 10000 and salvage 5000 over 10 years, double declining takes
    // 2000, 1600 and 1280, and the fourth year only the 120 left above salvage.
    const std::vector<Args> vdb = {
        {Num(2400), Num(300), Num(3650), Num(0), Num(1)},
        {Num(2400), Num(300), Num(120), Num(0), Num(1)},
        {Num(2400), Num(300), Num(10), Num(0), Num(1)},
        {Num(2400), Num(300), Num(120), Num(6), Num(18)},
        {Num(2400), Num(300), Num(120), Num(6), Num(18), Num(1.5)},
        {Num(2400), Num(300), Num(10), Num(0), Num(0.875), Num(1.5)},
        {Num(2400), Num(300), Num(10), Num(3.5), Num(7.25)},
        {Num(2400), Num(300), Num(10), Num(0), Num(10)},
        {Num(2400), Num(300), Num(10), Num(1), Num(3), Num(2), Bool(true)},
        {Num(2400), Num(300), Num(10), Num(2.5), Num(6.5), Num(2), Bool(true)},
        {Num(10000), Num(5000), Num(10), Num(0), Num(3)},
        {Num(10000), Num(5000), Num(10), Num(1.5), Num(5.5)},
        {Num(10000), Num(5000), Num(10), Num(2), Num(8)},
        {Num(10000), Num(1000), Num(5), Num(0.5), Num(4.5), Num(1.5)},
        {Num(10000), Num(1000), Num(5), Num(4), Num(5)},
    };
    for (const Args& args : vdb)
        cases.push_back({76, args});
    // Basis 2 is left out because AMORLINC and AMORDEGRC do not define it. Period 0 is the partial
    // one from purchase to the end of 2008. A full linear year is 2400 * 0.15 = 360, and only 2100
    // can be written off, so AMORLINC has nothing left by period 7.
    for (int basis : {0, 1, 3, 4}) {
        for (int period = 0; period <= 7; ++period) {
            cases.push_back({74, {Num(2400), D(2008, 8, 19), D(2008, 12, 31), Num(300), Num(period), Num(0.15),
                                  Num(basis)}});
            cases.push_back({75, {Num(2400), D(2008, 8, 19), D(2008, 12, 31), Num(300), Num(period), Num(0.15),
                                  Num(basis)}});
        }
    }
    // Lives of 4, 5, 6 and 8 years: the coefficients 1.5, 2, 2.5 and the
    // factors of the last two periods.
    for (double rate : {0.25, 0.2, 0.125}) {
        // The bound is inclusive because period 0 comes on top of the life: a rate of 0.25 gives
        // periods 0 to 4. The cast truncates, which is exact for these three rates, whose inverses
        // come out as 4, 5 and 8.
        for (int period = 0; period <= static_cast<int>(1 / rate); ++period)
            cases.push_back({75, {Num(10000), D(2011, 3, 1), D(2011, 12, 31), Num(500), Num(period), Num(rate),
                                  Num(1)}});
    }
}

// Adds rate conversions, cumulative payments, fractional dollar prices and cash flows on irregular
// dates.
void AddCashFlowCases(std::vector<Case>& cases)
{
    // The digits after the point are a numerator in the DOLLARDE and DOLLARFR rows: 1.02 with 16
    // means 1 and 2/16, or 1.125, and 1.1 with 32 means 1 and 10/32, or 1.3125. Negative prices
    // check that the sign covers the fraction as well. A compounding count of 4.9 probes how
    // EFFECT handles a fractional count.
    const std::vector<std::pair<uint16_t, Args>> flows = {
        {40, {Num(0.0525), Num(4)}},
        {40, {Num(0.1), Num(12)}},
        {40, {Num(0.1), Num(4.9)}},
        {41, {Num(0.053543), Num(4)}},
        {41, {Num(0.1), Num(12)}},
        {42, {Num(0.09 / 12), Num(360), Num(125000), Num(13), Num(24), Num(0)}},
        {42, {Num(0.09 / 12), Num(360), Num(125000), Num(1), Num(1), Num(0)}},
        {42, {Num(0.09 / 12), Num(360), Num(125000), Num(1), Num(360), Num(0)}},
        {42, {Num(0.09 / 12), Num(360), Num(125000), Num(1), Num(12), Num(1)}},
        {42, {Num(0.05), Num(10), Num(1000), Num(3), Num(10), Num(1)}},
        {43, {Num(0.09 / 12), Num(360), Num(125000), Num(13), Num(24), Num(0)}},
        {43, {Num(0.09 / 12), Num(360), Num(125000), Num(1), Num(1), Num(0)}},
        {43, {Num(0.09 / 12), Num(360), Num(125000), Num(1), Num(12), Num(1)}},
        {43, {Num(0.05), Num(10), Num(1000), Num(3), Num(10), Num(1)}},
        {44, {Num(1), Numbers({0.09, 0.11, 0.1})}},
        {44, {Num(1000), Numbers({0.05, -0.02, 0.03, 0})}},
        {54, {Num(0.1 / 12), Num(1), Num(36), Num(8000000)}},
        {54, {Num(0.1), Num(1), Num(3), Num(8000000)}},
        {54, {Num(0.08), Num(0), Num(5), Num(-1000)}},
        {53, {Num(1.02), Num(16)}},
        {53, {Num(1.1), Num(32)}},
        {53, {Num(-1.02), Num(16)}},
        {53, {Num(1.5), Num(10)}},
        {53, {Num(100.24), Num(32)}},
        {52, {Num(1.125), Num(16)}},
        {52, {Num(1.125), Num(32)}},
        {52, {Num(-1.125), Num(16)}},
        {52, {Num(1.5), Num(10)}},
        {52, {Num(100.75), Num(8)}},
    };
    for (const auto& [id, args] : flows)
        cases.push_back({id, args});
    // Values and dates pair up by position, so the two lists must keep the same length, five here.
    // The first date is the one the later payments are discounted to.
    const Argument values = Numbers({-10000, 2750, 4250, 3250, 2750});
    const Argument dates = Dates({DateToDayNumber(2008, 1, 1), DateToDayNumber(2008, 3, 1),
                                  DateToDayNumber(2008, 10, 30), DateToDayNumber(2009, 2, 15),
                                  DateToDayNumber(2009, 4, 1)});
    cases.push_back({56, {Num(0.09), values, dates}});
    cases.push_back({56, {Num(0.2), values, dates}});
    cases.push_back({55, {values, dates}});
    cases.push_back({55, {values, dates, Num(0.5)}});
    // At exact yearly intervals these flows would earn 10%. 2012 is a leap year, so the last
    // payment comes after 1096 days instead of 1095, and the rate falls slightly below that.
    cases.push_back({55, {Numbers({-1000, 100, 100, 1100}),
                          Dates({DateToDayNumber(2010, 1, 1), DateToDayNumber(2011, 1, 1), DateToDayNumber(2012, 1, 1),
                                 DateToDayNumber(2013, 1, 1)})}});
}

// The order of the groups only decides the row numbers. A formula that is listed as an expected
// difference should occur once in the whole list, since each occurrence is counted against the
// size of that table.
std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    AddBasicCases(cases);
    AddDayCountCases(cases);
    AddCouponCases(cases);
    AddSecurityCases(cases);
    AddBondCases(cases);
    AddOddPeriodCases(cases);
    AddDepreciationCases(cases);
    AddCashFlowCases(cases);
    return cases;
}

class SpreadsheetComparisonTest : public FinancialCallTest {};

// The engine is started once for the whole sheet, not once per case. Inside the loop only EXPECT
// checks are used, so one run reports every mismatch along with its formula.
TEST_F(SpreadsheetComparisonTest, EveryFunctionAgreesWithAnIndependentSpreadsheetEngine)
{
    // The shell looks the program up on the path, and its output is discarded since only the exit
    // status matters.
    if (!storagetest::RunCommand("command -v ssconvert >/dev/null"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("ssconvert (gnumeric)");
    const std::vector<Case> cases = AllCases();
    std::vector<std::string> formulas;
    for (const Case& c : cases)
        formulas.push_back(FormulaText(c));
    TemporaryFolder folder;
    // ssconvert chooses the output format by file extension, so the .csv ending is what makes it
    // export text with one line per row.
    const std::filesystem::path sheet = folder.path() / "cases.gnumeric";
    const std::filesystem::path values = folder.path() / "cases.csv";
    WriteSheet(sheet, formulas);
    ASSERT_TRUE(storagetest::RunCommand("ssconvert " + storagetest::Quoted(sheet.string()) + " " +
                                        storagetest::Quoted(values.string())));
    std::ifstream in(values);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Must stop the test here: the loop reads lines[i] for every case, and with a different number
    // of lines it would compare the wrong rows or read past the end.
    ASSERT_EQ(lines.size(), cases.size());

    size_t differencesSeen = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Outcome ours = run(cases[i].id, cases[i].arguments);
        char* end = nullptr;
        const double theirs = std::strtod(lines[i].c_str(), &end);
        // The line counts as a number only if strtod consumed something and reached the end. An
        // error such as #NUM! leaves end at the start, an empty line does too, and a date such as
        // 2008/11/15 stops at the first slash.
        const bool theyComputed = end != lines[i].c_str() && *end == '\0';
        const double value = ours.isDate ? DateAsNumber(ours.date) : ours.value;
        // The lookup needs the exact formula text, including the seventeen-digit numbers.
        const auto listed = ExpectedDifferences().find(formulas[i]);
        if (listed != ExpectedDifferences().end()) {
            ++differencesSeen;
            EXPECT_TRUE(ours.succeeded) << formulas[i];
            EXPECT_TRUE(SameValue(value, listed->second.ours))
                << formulas[i] << ": ours " << NumberText(value) << ", listed " << NumberText(listed->second.ours);
            // An error from the engine also counts as disagreement, so a case may be listed
            // because only our side gives a value. Once both sides give the same number, the entry
            // has to go.
            EXPECT_FALSE(theyComputed && SameValue(value, theirs))
                << formulas[i] << " is listed as a difference but agrees: " << listed->second.reason;
            // Leaves out the ordinary checks below, which demand the very agreement that a listed
            // case must not have.
            continue;
        }
        EXPECT_TRUE(ours.succeeded) << formulas[i] << ": we raised " << ours.code << ", the sheet gives "
                                    << lines[i];
        EXPECT_TRUE(theyComputed) << formulas[i] << ": the sheet gives " << lines[i] << ", ours "
                                  << NumberText(value);
        // If either side gave no value, one of the two checks above has already reported it, and
        // comparing the numbers would only add a second, misleading failure.
        if (ours.succeeded && theyComputed) {
            EXPECT_TRUE(SameValue(value, theirs))
                << formulas[i] << ": ours " << NumberText(value) << ", the sheet " << lines[i];
        }
    }
    // Catches entries whose formula no longer matches any case, for instance after an argument or
    // the number format was changed; such an entry would otherwise go unnoticed, because the loop
    // only looks up formulas that exist.
    EXPECT_EQ(differencesSeen, ExpectedDifferences().size()) << "a listed difference matches no case";
}

} // namespace
