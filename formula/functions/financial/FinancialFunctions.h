#pragma once
// The financial built-in functions: the Basic-style annuity and
// depreciation functions (ids 27 to 38 and 81) and the spreadsheet-style
// financial and bond functions (ids 39 to 80). Each follows the contract
// of FLFunctionCall; functions that share a routine tell their members
// apart by the call's function id.
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"

#include <cstdint>

// The implementation of a financial function id; null for any other id.
FLBuiltInFunction FindFinancialFunction(uint16_t id);
// The rows FindFinancialFunction searches.
FLFunctionEntries FinancialFunctionEntries();

// Basic-style annuity and depreciation functions.
uint16_t FLFunctionDDB(FLFunctionCall& call);
uint16_t FLFunctionFV(FLFunctionCall& call);
uint16_t FLFunctionIPmt(FLFunctionCall& call);
uint16_t FLFunctionIRR(FLFunctionCall& call);
uint16_t FLFunctionMIRR(FLFunctionCall& call);
uint16_t FLFunctionNPer(FLFunctionCall& call);
uint16_t FLFunctionNPV(FLFunctionCall& call);
uint16_t FLFunctionPmt(FLFunctionCall& call);
uint16_t FLFunctionPPmt(FLFunctionCall& call);
uint16_t FLFunctionPV(FLFunctionCall& call);
uint16_t FLFunctionRate(FLFunctionCall& call);
uint16_t FLFunctionSLN(FLFunctionCall& call);
uint16_t FLFunctionSYD(FLFunctionCall& call);

// Day counts.
uint16_t FLFunctionDays360(FLFunctionCall& call);
uint16_t FLFunctionYearFrac(FLFunctionCall& call);

// Coupon schedule: CoupDayBS, CoupDaysNC, CoupDays (46 to 48) and
// CoupNCD, CoupPCD, CoupNum (49 to 51).
uint16_t FLFunctionCouponDays(FLFunctionCall& call);
uint16_t FLFunctionCouponDate(FLFunctionCall& call);

// Discount securities, securities paying at maturity, accrued interest and
// treasury bills (TBillEq, TBillPrice, TBillYield share one routine).
uint16_t FLFunctionDisc(FLFunctionCall& call);
uint16_t FLFunctionIntRate(FLFunctionCall& call);
uint16_t FLFunctionReceived(FLFunctionCall& call);
uint16_t FLFunctionPriceDisc(FLFunctionCall& call);
uint16_t FLFunctionYieldDisc(FLFunctionCall& call);
uint16_t FLFunctionPriceMat(FLFunctionCall& call);
uint16_t FLFunctionYieldMat(FLFunctionCall& call);
uint16_t FLFunctionAccrIntM(FLFunctionCall& call);
uint16_t FLFunctionAccrInt(FLFunctionCall& call);
uint16_t FLFunctionTreasuryBill(FLFunctionCall& call);

// Bonds: Price, Yield, Duration / MDuration, OddFPrice / OddFYield and
// OddLPrice / OddLYield.
uint16_t FLFunctionPrice(FLFunctionCall& call);
uint16_t FLFunctionYield(FLFunctionCall& call);
uint16_t FLFunctionDuration(FLFunctionCall& call);
uint16_t FLFunctionOddFirstPeriod(FLFunctionCall& call);
uint16_t FLFunctionOddLastPeriod(FLFunctionCall& call);

// Depreciation: DB, VDB, and AmorLINC / AmorDEGRC.
uint16_t FLFunctionDB(FLFunctionCall& call);
uint16_t FLFunctionVDB(FLFunctionCall& call);
uint16_t FLFunctionAmortization(FLFunctionCall& call);

// Rate conversion and cash flows: Effect / Nominal, CumIPMT / CumPRINC,
// DollarFR / DollarDE.
uint16_t FLFunctionRateConversion(FLFunctionCall& call);
uint16_t FLFunctionCumulativePayment(FLFunctionCall& call);
uint16_t FLFunctionFVSchedule(FLFunctionCall& call);
uint16_t FLFunctionISPMT(FLFunctionCall& call);
uint16_t FLFunctionDollar(FLFunctionCall& call);
uint16_t FLFunctionXNPV(FLFunctionCall& call);
uint16_t FLFunctionXIRR(FLFunctionCall& call);
