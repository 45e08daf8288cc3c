#pragma once
// A bond's coupon schedule, anchored on its maturity date: coupons fall on
// the maturity's day of month every CouponMonths months counted back from
// maturity, and on the last day of each month when the maturity is the
// last day of its month. Dates are day numbers.
#include <cstdint>

// 1 (annual), 2 (semi-annual) and 4 (quarterly) are the frequencies the
// functions accept.
bool IsCouponFrequency(int32_t frequency);
// Months between coupons: 12 for frequency 1, 6 for 2, 3 for anything else.
uint16_t CouponMonths(int32_t frequency);

// `date` moved by `months` months, carrying into the year; a day past the
// new month's length becomes its last day. False when the year leaves
// 1 to 9999, as for DateAdd's month step.
bool StepMonths(int32_t date, int32_t months, int32_t& moved);

// Moves `date` to the anchor's (year, month, day) day of month inside its
// own month: the last day when the anchor is the last day of its month or
// the day does not exist in the date's month.
void AlignDayOfMonth(int32_t& date, int16_t year, uint16_t month, uint16_t day);

// The first coupon date strictly after `settlement`; false when a month
// step fails.
bool NextCouponDate(int32_t settlement, int32_t maturity, uint16_t months, int32_t& next);
// The coupon date one period before `next`, aligned on the maturity; false
// when the month step fails.
bool PreviousCouponDate(int32_t next, int32_t maturity, uint16_t months, int32_t& previous);

// Where `settlement` lies in its coupon period: with `toNext` clear the
// share of the period before it (accrued days over days in the period),
// with `toNext` set the share after it; and `remaining`, the coupons from
// the next coupon date to maturity, both counted. False when a month step
// fails. `basis` must be a valid day-count basis.
bool CouponPeriodFraction(int32_t settlement, int32_t maturity, int32_t frequency, int32_t basis, bool toNext,
                          double& fraction, int32_t& remaining);
