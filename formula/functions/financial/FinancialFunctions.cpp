/*
 * Maps the financial function ids to the routines that carry them out, through one constant table
 * that serves both the lookup by id and the listing of rows. Several ids lead to one routine,
 * which then reads the id from the call to choose its formula, so a row and the id constants in
 * that routine have to change together.
 */
#include "formula/functions/financial/FinancialFunctions.h"

#include "formula/functions/FLFunctionTable.h"

namespace {

// Ids run from 27 to 81 without a gap or a repeat. A shared routine may test for only some of its
// ids: FLFunctionOddFirstPeriod compares with 77 and takes any other id as the yield, so a wrong
// id on its row would select that branch without complaint.
constexpr FLFunctionEntry FinancialTable[] = {
    {27, FLFunctionDDB},
    {28, FLFunctionFV},
    {29, FLFunctionIPmt},
    {30, FLFunctionIRR},
    {31, FLFunctionMIRR},
    {32, FLFunctionNPer},
    {33, FLFunctionNPV},
    {34, FLFunctionPmt},
    {35, FLFunctionPPmt},
    {36, FLFunctionPV},
    {37, FLFunctionRate},
    {38, FLFunctionSLN},
    {39, FLFunctionDB},
    {40, FLFunctionRateConversion},
    {41, FLFunctionRateConversion},
    {42, FLFunctionCumulativePayment},
    {43, FLFunctionCumulativePayment},
    {44, FLFunctionFVSchedule},
    {45, FLFunctionIntRate},
    {46, FLFunctionCouponDays},
    {47, FLFunctionCouponDays},
    {48, FLFunctionCouponDays},
    {49, FLFunctionCouponDate},
    {50, FLFunctionCouponDate},
    {51, FLFunctionCouponDate},
    {52, FLFunctionDollar},
    {53, FLFunctionDollar},
    {54, FLFunctionISPMT},
    {55, FLFunctionXIRR},
    {56, FLFunctionXNPV},
    {57, FLFunctionDisc},
    {58, FLFunctionTreasuryBill},
    {59, FLFunctionTreasuryBill},
    {60, FLFunctionTreasuryBill},
    {61, FLFunctionAccrInt},
    {62, FLFunctionAccrIntM},
    {63, FLFunctionDays360},
    {64, FLFunctionReceived},
    {65, FLFunctionDuration},
    {66, FLFunctionDuration},
    {67, FLFunctionPrice},
    {68, FLFunctionPriceDisc},
    {69, FLFunctionPriceMat},
    {70, FLFunctionYield},
    {71, FLFunctionYieldDisc},
    {72, FLFunctionYieldMat},
    {73, FLFunctionYearFrac},
    {74, FLFunctionAmortization},
    {75, FLFunctionAmortization},
    {76, FLFunctionVDB},
    {77, FLFunctionOddFirstPeriod},
    {78, FLFunctionOddFirstPeriod},
    {79, FLFunctionOddLastPeriod},
    {80, FLFunctionOddLastPeriod},
    {81, FLFunctionSYD},
};

} // namespace

FLBuiltInFunction FindFinancialFunction(uint16_t id)
{
    return FindFunctionEntry(FinancialTable, id);
}

FLFunctionEntries FinancialFunctionEntries()
{
    return FinancialTable;
}
