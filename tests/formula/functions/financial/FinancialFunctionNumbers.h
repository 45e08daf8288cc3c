/*
 * Names the ids that tests hand to run(), which finds the function by number alone.
 */
#pragma once
// The numbers of the financial functions, as the tests call them.
#include <cstdint>

namespace financialtest {

// The ids run from 27 to 81 without a gap or a duplicate. A number changed here makes the tests
// call a different function under the old name, so these must agree with the table behind
// FindFinancialFunction().
constexpr uint16_t DDB = 27, FV = 28, IPmt = 29, IRR = 30, MIRR = 31, NPer = 32, NPV = 33, Pmt = 34, PPmt = 35,
                   PV = 36, Rate = 37, SLN = 38, DB = 39, Effect = 40, Nominal = 41, CumIPMT = 42, CumPRINC = 43,
                   FVSchedule = 44, IntRate = 45, CoupDayBS = 46, CoupDaysNC = 47, CoupDays = 48, CoupNCD = 49,
                   CoupPCD = 50, CoupNum = 51, DollarFR = 52, DollarDE = 53, ISPMT = 54, XIRR = 55, XNPV = 56,
                   DISC = 57, TBillEq = 58, TBillPrice = 59, TBillYield = 60, ACCRINT = 61, ACCRINTM = 62,
                   DAYS360 = 63, Received = 64, Duration = 65, MDuration = 66, Price = 67, PriceDisc = 68,
                   PriceMat = 69, Yield = 70, YieldDisc = 71, YieldMat = 72, YearFrac = 73, AmorLINC = 74,
                   AmorDEGRC = 75, VDB = 76, OddFPrice = 77, OddFYield = 78, OddLPrice = 79, OddLYield = 80,
                   SYD = 81;

} // namespace financialtest
