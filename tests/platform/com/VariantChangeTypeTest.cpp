/*
 * Checks VariantChangeType and VariantChangeTypeEx, mostly through a table in which a row gives a
 * source, a target type and the status and value that must come out. The parameterised test builds
 * a row's source, converts it into an empty variant, then compares status and value. The plain
 * tests below cover what a row cannot express: a variant converted onto itself, references,
 * reference counts, arrays and locales. Variants come from the makers in varianttest, and the
 * tests clear those that own a string or an array.
 */
#include "platform/com/Variant.h"

#include "tests/platform/com/VariantTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace varianttest;

// Source and expected value are functions, not finished variants. A text variant owns a BSTR while
// a VARIANT copies bit by bit, so a row copied by ValuesIn would share its string with the table,
// and the VariantClear at the end of a test would free it for both. Calling the function inside
// the test yields a fresh variant that this test alone owns.
struct Conversion {
    // Becomes part of the test's name, with characters other than letters and digits turned into
    // underscores.
    const char* name;
    // Called once per test. The test clears what it returns, so the function must hand over
    // ownership or return something VariantClear does not free, such as a reference.
    std::function<VARIANT()> source;
    // Passed to the conversion as it stands, so a row can also ask for a type that must be
    // refused, such as VT_BYREF | VT_I4.
    VARTYPE target;
    // Compared exactly, and it steers the rest of the check: only S_OK makes the test call
    // expected.
    HRESULT status;
    std::function<VARIANT()> expected; // unused when the conversion fails
};

// Plays two parts in the table. In failing rows it merely fills the expected field and is not
// called; in rows such as "empty to I4" it is the real source, and in "I4 to empty" the real
// expected value.
VARIANT none()
{
    return make(VT_EMPTY);
}

// 29 February 2024 and 13:05:09 as automation dates.
constexpr DATE leapDay = 45351.0;
// The time of day as a fraction: 46800 + 300 + 9 = 47109 seconds of 86400, about 0.54524. The
// divisor must be a floating-point number, since integer division would give 0. sameValue compares
// dates exactly, so a text parsed to this time has to produce the very same double as leapDay +
// afternoon.
constexpr DATE afternoon = (13 * 3600 + 5 * 60 + 9) / 86400.0;

// Many rows sit in pairs on both sides of a limit: 32766.5 rounds to the even 32766 and fits I2,
// while 32767.5 rounds to 32768 and overflows. Currency counts ten-thousandths, so 12.34565 is
// 123456.5 units and goes to the even 123456. True is -1 and becomes 255 as UI1, though the I4
// value -1 overflows there. In a negative date the fraction still counts forward from midnight:
// -1.25 is one day before 30 December 1899, at 6:00 AM. Add new limits as pairs too.
const Conversion conversions[] = {
    // Integers that do not fit.
    {"300 to UI1", [] { return i4(300); }, VT_UI1, DISP_E_OVERFLOW, none},
    {"255 to UI1", [] { return i4(255); }, VT_UI1, S_OK, [] { return ui1(255); }},
    {"-1 to UI1", [] { return i4(-1); }, VT_UI1, DISP_E_OVERFLOW, none},
    {"-128 to I1", [] { return i4(-128); }, VT_I1, S_OK, [] { return i1(-128); }},
    {"-129 to I1", [] { return i4(-129); }, VT_I1, DISP_E_OVERFLOW, none},
    {"-1 to UI2", [] { return i2(-1); }, VT_UI2, DISP_E_OVERFLOW, none},
    {"2^40 to I4", [] { return i8(int64_t{1} << 40); }, VT_I4, DISP_E_OVERFLOW, none},
    {"UI4 max to I4", [] { return ui4(0xFFFFFFFFu); }, VT_I4, DISP_E_OVERFLOW, none},
    {"UI4 max to INT", [] { return ui4(0xFFFFFFFFu); }, VT_INT, DISP_E_OVERFLOW, none},
    {"INT -5 to UINT", [] { return int32(-5); }, VT_UINT, DISP_E_OVERFLOW, none},
    {"UINT to UI4", [] { return uint32(4000000000u); }, VT_UI4, S_OK, [] { return ui4(4000000000u); }},
    {"UI8 max to I8", [] { return ui8(std::numeric_limits<uint64_t>::max()); }, VT_I8, DISP_E_OVERFLOW, none},
    {"I8 min to UI8", [] { return i8(std::numeric_limits<int64_t>::min()); }, VT_UI8, DISP_E_OVERFLOW, none},
    {"I1 -5 to I2", [] { return i1(-5); }, VT_I2, S_OK, [] { return i2(-5); }},
    {"UI2 to I4", [] { return ui2(65535); }, VT_I4, S_OK, [] { return i4(65535); }},
    // Reals round half to even.
    {"2.5 to I4", [] { return r8(2.5); }, VT_I4, S_OK, [] { return i4(2); }},
    {"3.5 to I4", [] { return r8(3.5); }, VT_I4, S_OK, [] { return i4(4); }},
    {"-2.5 to I4", [] { return r8(-2.5); }, VT_I4, S_OK, [] { return i4(-2); }},
    {"-3.5 to I4", [] { return r8(-3.5); }, VT_I4, S_OK, [] { return i4(-4); }},
    {"2.4999 to I4", [] { return r8(2.4999); }, VT_I4, S_OK, [] { return i4(2); }},
    {"2.5000001 to I4", [] { return r8(2.5000001); }, VT_I4, S_OK, [] { return i4(3); }},
    {"32766.5 to I2", [] { return r8(32766.5); }, VT_I2, S_OK, [] { return i2(32766); }},
    {"32767.5 rounds out of I2", [] { return r8(32767.5); }, VT_I2, DISP_E_OVERFLOW, none},
    {"-0.4 to UI1", [] { return r8(-0.4); }, VT_UI1, S_OK, [] { return ui1(0); }},
    {"1e20 to I8", [] { return r8(1e20); }, VT_I8, DISP_E_OVERFLOW, none},
    {"NaN to I4", [] { return r8(std::nan("")); }, VT_I4, DISP_E_OVERFLOW, none},
    {"R4 1.5 to UI1", [] { return r4(1.5f); }, VT_UI1, S_OK, [] { return ui1(2); }},
    {"1e300 to R4", [] { return r8(1e300); }, VT_R4, DISP_E_OVERFLOW, none},
    {"0.1 to R4", [] { return r8(0.1); }, VT_R4, S_OK, [] { return r4(0.1f); }},
    {"I4 to R8", [] { return i4(-7); }, VT_R8, S_OK, [] { return r8(-7.0); }},
    // Currency.
    {"CY 2.5 to I4", [] { return cy(25000); }, VT_I4, S_OK, [] { return i4(2); }},
    {"CY 3.5 to I4", [] { return cy(35000); }, VT_I4, S_OK, [] { return i4(4); }},
    {"CY -2.5 to I4", [] { return cy(-25000); }, VT_I4, S_OK, [] { return i4(-2); }},
    {"CY 2.5001 to I4", [] { return cy(25001); }, VT_I4, S_OK, [] { return i4(3); }},
    {"CY to R8", [] { return cy(-12345); }, VT_R8, S_OK, [] { return r8(-1.2345); }},
    {"R8 to CY", [] { return r8(-1.25); }, VT_CY, S_OK, [] { return cy(-12500); }},
    {"I4 to CY", [] { return i4(-3); }, VT_CY, S_OK, [] { return cy(-30000); }},
    {"I8 beyond CY", [] { return i8(int64_t{1} << 60); }, VT_CY, DISP_E_OVERFLOW, none},
    {"1e19 to CY", [] { return r8(1e19); }, VT_CY, DISP_E_OVERFLOW, none},
    // Texts to numbers.
    {"blanks around 42", [] { return text(u" \t42 "); }, VT_I4, S_OK, [] { return i4(42); }},
    {"4.5 to I4", [] { return text(u"4.5"); }, VT_I4, S_OK, [] { return i4(4); }},
    {"5.5 to I4", [] { return text(u"5.5"); }, VT_I4, S_OK, [] { return i4(6); }},
    {"4.50001 to I4", [] { return text(u"4.50001"); }, VT_I4, S_OK, [] { return i4(5); }},
    {"1e3 to I4", [] { return text(u"1e3"); }, VT_I4, S_OK, [] { return i4(1000); }},
    {"+7 to I2", [] { return text(u"+7"); }, VT_I2, S_OK, [] { return i2(7); }},
    {"-0 to UI1", [] { return text(u"-0"); }, VT_UI1, S_OK, [] { return ui1(0); }},
    {"letters", [] { return text(u"abc"); }, VT_I4, DISP_E_TYPEMISMATCH, none},
    {"empty text", [] { return text(u""); }, VT_I4, DISP_E_TYPEMISMATCH, none},
    {"null text", [] { return make(VT_BSTR); }, VT_R8, DISP_E_TYPEMISMATCH, none},
    {"trailing letters", [] { return text(u"12abc"); }, VT_I4, DISP_E_TYPEMISMATCH, none},
    {"inner blank", [] { return text(u"1 2"); }, VT_I4, DISP_E_TYPEMISMATCH, none},
    {"lone exponent", [] { return text(u"1e"); }, VT_R8, DISP_E_TYPEMISMATCH, none},
    {"too large for I4", [] { return text(u"99999999999"); }, VT_I4, DISP_E_OVERFLOW, none},
    {"I8 max exactly", [] { return text(u"9223372036854775807"); }, VT_I8, S_OK,
        [] { return i8(std::numeric_limits<int64_t>::max()); }},
    {"I8 min exactly", [] { return text(u"-9223372036854775808"); }, VT_I8, S_OK,
        [] { return i8(std::numeric_limits<int64_t>::min()); }},
    {"UI8 max exactly", [] { return text(u"18446744073709551615"); }, VT_UI8, S_OK,
        [] { return ui8(std::numeric_limits<uint64_t>::max()); }},
    {"UI8 max plus one", [] { return text(u"18446744073709551616"); }, VT_UI8, DISP_E_OVERFLOW, none},
    {"1.5 to R8", [] { return text(u"1.5"); }, VT_R8, S_OK, [] { return r8(1.5); }},
    {"exponent with blanks", [] { return text(u" -2.25e2 "); }, VT_R8, S_OK, [] { return r8(-225.0); }},
    {"beyond doubles", [] { return text(u"1e400"); }, VT_R8, DISP_E_OVERFLOW, none},
    {"below doubles", [] { return text(u"1e-400"); }, VT_R8, S_OK, [] { return r8(0.0); }},
    {"CY half to even down", [] { return text(u"12.34565"); }, VT_CY, S_OK, [] { return cy(123456); }},
    {"CY half to even up", [] { return text(u"12.34575"); }, VT_CY, S_OK, [] { return cy(123458); }},
    // Numbers to texts.
    {"0.5 to text", [] { return r8(0.5); }, VT_BSTR, S_OK, [] { return text(u"0.5"); }},
    {"a third to text", [] { return r8(1.0 / 3.0); }, VT_BSTR, S_OK, [] { return text(u"0.333333333333333"); }},
    {"15 digits to text", [] { return r8(123456789012345.0); }, VT_BSTR, S_OK, [] { return text(u"123456789012345"); }},
    {"1e15 to text", [] { return r8(1e15); }, VT_BSTR, S_OK, [] { return text(u"1E+15"); }},
    {"1e-5 to text", [] { return r8(1e-5); }, VT_BSTR, S_OK, [] { return text(u"1E-05"); }},
    {"0.0001 to text", [] { return r8(0.0001); }, VT_BSTR, S_OK, [] { return text(u"0.0001"); }},
    {"0.1 + 0.2 to text", [] { return r8(0.1 + 0.2); }, VT_BSTR, S_OK, [] { return text(u"0.3"); }},
    {"-1.25 to text", [] { return r8(-1.25); }, VT_BSTR, S_OK, [] { return text(u"-1.25"); }},
    {"-0 to text", [] { return r8(-0.0); }, VT_BSTR, S_OK, [] { return text(u"0"); }},
    {"R4 0.1 to text", [] { return r4(0.1f); }, VT_BSTR, S_OK, [] { return text(u"0.1"); }},
    {"I4 to text", [] { return i4(-42); }, VT_BSTR, S_OK, [] { return text(u"-42"); }},
    {"UI8 max to text", [] { return ui8(std::numeric_limits<uint64_t>::max()); }, VT_BSTR, S_OK,
        [] { return text(u"18446744073709551615"); }},
    {"CY to text", [] { return cy(123456); }, VT_BSTR, S_OK, [] { return text(u"12.3456"); }},
    {"CY trailing zeros", [] { return cy(125000); }, VT_BSTR, S_OK, [] { return text(u"12.5"); }},
    {"CY whole", [] { return cy(30000); }, VT_BSTR, S_OK, [] { return text(u"3"); }},
    {"CY minus half", [] { return cy(-5000); }, VT_BSTR, S_OK, [] { return text(u"-0.5"); }},
    // Booleans.
    {"true to text", [] { return boolean(true); }, VT_BSTR, S_OK, [] { return text(u"True"); }},
    {"false to text", [] { return boolean(false); }, VT_BSTR, S_OK, [] { return text(u"False"); }},
    {"true to I4", [] { return boolean(true); }, VT_I4, S_OK, [] { return i4(-1); }},
    {"true to UI1", [] { return boolean(true); }, VT_UI1, S_OK, [] { return ui1(255); }},
    {"true to R8", [] { return boolean(true); }, VT_R8, S_OK, [] { return r8(-1.0); }},
    {"true to CY", [] { return boolean(true); }, VT_CY, S_OK, [] { return cy(-10000); }},
    {"5 to bool", [] { return i4(5); }, VT_BOOL, S_OK, [] { return boolean(true); }},
    {"0 to bool", [] { return i4(0); }, VT_BOOL, S_OK, [] { return boolean(false); }},
    {"small real to bool", [] { return r8(0.0001); }, VT_BOOL, S_OK, [] { return boolean(true); }},
    {"text true", [] { return text(u"true"); }, VT_BOOL, S_OK, [] { return boolean(true); }},
    {"text FALSE with blanks", [] { return text(u" FALSE "); }, VT_BOOL, S_OK, [] { return boolean(false); }},
    {"text 0 to bool", [] { return text(u"0"); }, VT_BOOL, S_OK, [] { return boolean(false); }},
    {"text 2 to bool", [] { return text(u"2"); }, VT_BOOL, S_OK, [] { return boolean(true); }},
    {"text yes to bool", [] { return text(u"yes"); }, VT_BOOL, DISP_E_TYPEMISMATCH, none},
    // Empty and null.
    {"empty to I4", none, VT_I4, S_OK, [] { return i4(0); }},
    {"empty to text", none, VT_BSTR, S_OK, [] { return text(u""); }},
    {"empty to bool", none, VT_BOOL, S_OK, [] { return boolean(false); }},
    {"empty to date", none, VT_DATE, S_OK, [] { return date(0.0); }},
    {"empty to CY", none, VT_CY, S_OK, [] { return cy(0); }},
    {"empty to null", none, VT_NULL, S_OK, [] { return make(VT_NULL); }},
    {"empty to dispatch", none, VT_DISPATCH, S_OK, [] { return make(VT_DISPATCH); }},
    {"I4 to empty", [] { return i4(3); }, VT_EMPTY, S_OK, none},
    {"null to I4", [] { return make(VT_NULL); }, VT_I4, DISP_E_TYPEMISMATCH, none},
    {"null to text", [] { return make(VT_NULL); }, VT_BSTR, DISP_E_TYPEMISMATCH, none},
    {"null to empty", [] { return make(VT_NULL); }, VT_EMPTY, DISP_E_TYPEMISMATCH, none},
    {"null to null", [] { return make(VT_NULL); }, VT_NULL, S_OK, [] { return make(VT_NULL); }},
    {"I4 to null", [] { return i4(1); }, VT_NULL, DISP_E_TYPEMISMATCH, none},
    // Errors and interfaces.
    {"error to I4", [] { return error(DISP_E_PARAMNOTFOUND); }, VT_I4, DISP_E_TYPEMISMATCH, none},
    {"I4 to error", [] { return i4(5); }, VT_ERROR, DISP_E_TYPEMISMATCH, none},
    {"error to error", [] { return error(E_FAIL); }, VT_ERROR, S_OK, [] { return error(E_FAIL); }},
    {"I4 to dispatch", [] { return i4(5); }, VT_DISPATCH, DISP_E_TYPEMISMATCH, none},
    {"text to unknown", [] { return text(u"x"); }, VT_UNKNOWN, DISP_E_TYPEMISMATCH, none},
    {"null dispatch to unknown", [] { return make(VT_DISPATCH); }, VT_UNKNOWN, S_OK, [] { return make(VT_UNKNOWN); }},
    // Dates.
    {"date to R8", [] { return date(45000.5); }, VT_R8, S_OK, [] { return r8(45000.5); }},
    {"R8 to date", [] { return r8(-1.25); }, VT_DATE, S_OK, [] { return date(-1.25); }},
    {"R8 beyond dates", [] { return r8(3e6); }, VT_DATE, DISP_E_OVERFLOW, none},
    {"R8 before dates", [] { return r8(-657435.0); }, VT_DATE, DISP_E_OVERFLOW, none},
    {"date to I4 rounds", [] { return date(2.5); }, VT_I4, S_OK, [] { return i4(2); }},
    {"date to text", [] { return date(leapDay); }, VT_BSTR, S_OK, [] { return text(u"2/29/2024"); }},
    {"date and time to text", [] { return date(leapDay + afternoon); }, VT_BSTR, S_OK,
        [] { return text(u"2/29/2024 1:05:09 PM"); }},
    {"time alone to text", [] { return date(0.25); }, VT_BSTR, S_OK, [] { return text(u"6:00:00 AM"); }},
    {"zero date to text", [] { return date(0.0); }, VT_BSTR, S_OK, [] { return text(u"12:00:00 AM"); }},
    {"noon to text", [] { return date(0.5); }, VT_BSTR, S_OK, [] { return text(u"12:00:00 PM"); }},
    {"negative date to text", [] { return date(-1.25); }, VT_BSTR, S_OK, [] { return text(u"12/29/1899 6:00:00 AM"); }},
    {"first date to text", [] { return date(-657434.0); }, VT_BSTR, S_OK, [] { return text(u"1/1/0100"); }},
    {"last date to text", [] { return date(2958465.0); }, VT_BSTR, S_OK, [] { return text(u"12/31/9999"); }},
    {"text to date", [] { return text(u"2/29/2024"); }, VT_DATE, S_OK, [] { return date(leapDay); }},
    {"text with time to date", [] { return text(u" 2/29/2024 1:05:09 PM "); }, VT_DATE, S_OK,
        [] { return date(leapDay + afternoon); }},
    {"ISO text to date", [] { return text(u"2024-02-29 13:05:09"); }, VT_DATE, S_OK,
        [] { return date(leapDay + afternoon); }},
    {"ISO date alone", [] { return text(u"2024-02-29"); }, VT_DATE, S_OK, [] { return date(leapDay); }},
    {"two-digit year", [] { return text(u"2/29/24"); }, VT_DATE, S_OK, [] { return date(leapDay); }},
    {"time alone to date", [] { return text(u"6:00 am"); }, VT_DATE, S_OK, [] { return date(0.25); }},
    {"negative date from text", [] { return text(u"12/29/1899 6:00:00 AM"); }, VT_DATE, S_OK, [] { return date(-1.25); }},
    {"no 30 February", [] { return text(u"2/30/2024"); }, VT_DATE, DISP_E_TYPEMISMATCH, none},
    {"no 29 February 2023", [] { return text(u"2/29/2023"); }, VT_DATE, DISP_E_TYPEMISMATCH, none},
    {"hour 13 PM", [] { return text(u"13:00 PM"); }, VT_DATE, DISP_E_TYPEMISMATCH, none},
    {"minute 60", [] { return text(u"10:60"); }, VT_DATE, DISP_E_TYPEMISMATCH, none},
    {"year 10000", [] { return text(u"1/1/10000"); }, VT_DATE, DISP_E_TYPEMISMATCH, none},
    {"words to date", [] { return text(u"tomorrow"); }, VT_DATE, DISP_E_TYPEMISMATCH, none},
    // Decimals: exact to their scale, checked for range and scale.
    {"decimal 12.34 to R8", [] { return dec(1234, 2); }, VT_R8, S_OK, [] { return r8(12.34); }},
    {"decimal -2.5 to I4", [] { return dec(25, 1, true); }, VT_I4, S_OK, [] { return i4(-2); }},
    {"decimal 3.5 to I4", [] { return dec(35, 1); }, VT_I4, S_OK, [] { return i4(4); }},
    {"decimal 300 to UI1", [] { return dec(300, 0); }, VT_UI1, DISP_E_OVERFLOW, none},
    {"decimal 2^96-1 to I8", [] { return dec(~uint64_t{0}, 0, false, 0xFFFFFFFFu); }, VT_I8, DISP_E_OVERFLOW, none},
    {"decimal 1.23456 to CY", [] { return dec(123456, 5); }, VT_CY, S_OK, [] { return cy(12346); }},
    {"decimal 1.23445 to CY", [] { return dec(123445, 5); }, VT_CY, S_OK, [] { return cy(12344); }},
    {"decimal beyond CY", [] { return dec(~uint64_t{0}, 0, false, 1); }, VT_CY, DISP_E_OVERFLOW, none},
    {"decimal scale 29", [] { return dec(1, 29); }, VT_R8, E_INVALIDARG, none},
    {"decimal bad sign", [] {
         VARIANT v = dec(1, 0);
         // Writes the sign byte directly, because dec can only produce 0 or DECIMAL_NEG. A decimal
         // overlays the whole variant: the type takes bytes 0 and 1, the scale byte 2 and the sign
         // byte 3. A sign of 1 is neither of the two valid values, so the conversion must answer
         // E_INVALIDARG.
         reinterpret_cast<BYTE*>(&v)[3] = 1;
         return v;
     },
        VT_I4, E_INVALIDARG, none},
    {"decimal -12.34 to text", [] { return dec(1234, 2, true); }, VT_BSTR, S_OK, [] { return text(u"-12.34"); }},
    {"decimal 0.05 to text", [] { return dec(5, 2); }, VT_BSTR, S_OK, [] { return text(u"0.05"); }},
    {"decimal 100.00 to text", [] { return dec(10000, 2); }, VT_BSTR, S_OK, [] { return text(u"100"); }},
    {"decimal 0 to BOOL", [] { return dec(0, 3); }, VT_BOOL, S_OK, [] { return boolean(false); }},
    {"decimal 0.001 to BOOL", [] { return dec(1, 3); }, VT_BOOL, S_OK, [] { return boolean(true); }},
    {"decimal to decimal", [] { return dec(7, 1, true, 3); }, VT_DECIMAL, S_OK, [] { return dec(7, 1, true, 3); }},
    {"decimal by reference", [] {
         // Static because the variant keeps only a pointer to it and is used after this function
         // has returned; a local would be gone by then. The initialisers follow the member order
         // reserved, scale, sign, Hi32, Lo64, so this is 1550 with scale 2, or 15.5.
         static DECIMAL held{0, 2, 0, 0, 1550};
         VARIANT v = make(VT_BYREF | VT_DECIMAL);
         v.pdecVal = &held;
         return v;
     },
        VT_R8, S_OK, [] { return r8(15.5); }},
    {"R8 12.34 to decimal", [] { return r8(12.34); }, VT_DECIMAL, S_OK, [] { return dec(1234, 2); }},
    {"I4 -7 to decimal", [] { return i4(-7); }, VT_DECIMAL, S_OK, [] { return dec(7, 0, true); }},
    {"CY 1.5 to decimal", [] { return cy(15000); }, VT_DECIMAL, S_OK, [] { return dec(15, 1); }},
    {"NaN to decimal", [] { return r8(std::nan("")); }, VT_DECIMAL, DISP_E_OVERFLOW, none},
    {"largest decimal", [] { return text(u"79228162514264337593543950335"); }, VT_DECIMAL, S_OK,
        [] { return dec(~uint64_t{0}, 0, false, 0xFFFFFFFFu); }},
    {"one past the largest decimal", [] { return text(u"79228162514264337593543950336"); }, VT_DECIMAL,
        DISP_E_OVERFLOW, none},
    {"1e29 to decimal", [] { return text(u"1e29"); }, VT_DECIMAL, DISP_E_OVERFLOW, none},
    {"31 decimals round to 28", [] { return text(u"0.1234567890123456789012345678901"); }, VT_DECIMAL, S_OK,
        [] { return dec(7888470988696384335u, 28, false, 66926059u); }},
    {"a decimal that rounds past 96 bits keeps one decimal less",
        [] { return text(u"7.92281625142643375935439503355"); }, VT_DECIMAL, S_OK,
        [] { return dec(11068046444225730970u, 27, false, 429496729u); }},
    {"1e-40 to decimal", [] { return text(u"1e-40"); }, VT_DECIMAL, S_OK, [] { return dec(0, 28); }},
    // Types that are not known.
    {"unknown source type", [] { return make(99); }, VT_I4, DISP_E_BADVARTYPE, none},
    {"unknown target type", [] { return i4(1); }, 0x0FFF, DISP_E_BADVARTYPE, none},
    {"variant target", [] { return i4(1); }, VT_VARIANT, DISP_E_BADVARTYPE, none},
    {"reference target", [] { return i4(1); }, VT_BYREF | VT_I4, DISP_E_BADVARTYPE, none},
};

// Holds no state of its own; it only ties TEST_P to Conversion, so that GetParam returns the
// current row.
class VariantChangeTypeTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(VariantChangeTypeTest, ConvertsByTheAutomationRules)
{
    const Conversion& conversion = GetParam();
    VARIANT source = conversion.source();
    VARIANT result;
    // The destination must be a valid variant before the call, since a conversion releases what
    // the destination held. Starting empty also gives the failure branch a known state to compare
    // with.
    VariantInit(&result);
    // EXPECT rather than ASSERT, so that a mismatch does not leave the test before the variants
    // are cleared. The message describes the source, which is why it must still be intact after
    // the call.
    EXPECT_EQ(VariantChangeType(&result, &source, 0, conversion.target), conversion.status) << describe(source);
    if (conversion.status == S_OK) {
        // Built only on success and cleared right after the comparison, because a text row
        // allocates a second string here.
        VARIANT expected = conversion.expected();
        EXPECT_TRUE(sameValue(result, expected)) << "got " << describe(result) << ", want " << describe(expected);
        VariantClear(&expected);
    } else {
        EXPECT_EQ(result.vt, VT_EMPTY) << "a failed conversion leaves the destination alone";
    }
    // Has to succeed for both outcomes: it frees a converted string, and on the empty variant left
    // by a failure it has nothing to free.
    EXPECT_EQ(VariantClear(&result), S_OK);
    // VariantClear refuses a type it does not know, so the "unknown source type" row cannot be
    // cleared with S_OK. That variant was made with a bare type and owns nothing, so skipping it
    // leaks nothing. A new row with another unknown source type needs the same exception.
    if (source.vt != 99) {
        EXPECT_EQ(VariantClear(&source), S_OK);
    }
}

// The last argument builds the test names. GoogleTest accepts only letters, digits and underscores
// there and requires the names to be unique, so the free-form row name is cleaned first: "-1 to
// UI1", the third row, ends up as "_1_to_UI1_2".
INSTANTIATE_TEST_SUITE_P(Table, VariantChangeTypeTest, ::testing::ValuesIn(conversions),
    [](const ::testing::TestParamInfo<Conversion>& info) {
        std::string name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for characters outside ASCII.
        for (const char* c = info.param.name; *c; ++c)
            name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
        // The index keeps names apart even when two row names become equal after the replacement.
        // It counts from 0 in table order, so inserting a row renames the tests of all rows after
        // it.
        return name + "_" + std::to_string(info.index);
    });

TEST(VariantChangeTypeInPlaceTest, ReplacesTheSourceWithoutLeakingIt)
{
    // Source and destination are the same variant, so the conversion has to finish reading the
    // string before it overwrites the union that holds the pointer to it.
    VARIANT value = text(u"  123 ");
    ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    // No VariantClear follows: an I4 owns nothing, and the old string was the conversion's to free
    // when it replaced the value.
    EXPECT_TRUE(sameValue(value, i4(123))) << describe(value);

    VARIANT number = r8(2.5);
    // The opposite direction: a plain number turns into a string that the variant now owns, so
    // this one is cleared.
    ASSERT_EQ(VariantChangeType(&number, &number, 0, VT_BSTR), S_OK);
    EXPECT_EQ(textOf(number.bstrVal), u"2.5");
    VariantClear(&number);

    // A failure leaves the source as it was.
    VARIANT word = text(u"word");
    EXPECT_EQ(VariantChangeType(&word, &word, 0, VT_R8), DISP_E_TYPEMISMATCH);
    // Reads the string again after the failed call, which would go wrong if the conversion had
    // freed its source before knowing that the text parses. The variant still owns the string and
    // is cleared next.
    EXPECT_EQ(textOf(word.bstrVal), u"word");
    VariantClear(&word);
}

TEST(VariantChangeTypeInPlaceTest, ReadsReferencesThroughTheirPointers)
{
    LONG seven = 7;
    // Points at a local that the variant does not own. The conversion must follow plVal to the 7
    // instead of treating the pointer as the number.
    VARIANT reference = make(VT_BYREF | VT_I4);
    reference.plVal = &seven;
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(VariantChangeType(&result, &reference, 0, VT_BSTR), S_OK);
    EXPECT_EQ(textOf(result.bstrVal), u"7");
    VariantClear(&result);

    VARIANT inner = text(u"3");
    // Two steps are needed here: follow pvarVal to the inner variant, then parse the text it
    // holds. The inner variant keeps owning its string throughout.
    VARIANT variantReference = make(VT_BYREF | VT_VARIANT);
    variantReference.pvarVal = &inner;
    ASSERT_EQ(VariantChangeType(&result, &variantReference, 0, VT_I2), S_OK);
    EXPECT_TRUE(sameValue(result, i2(3)));
    EXPECT_EQ(textOf(inner.bstrVal), u"3") << "the referenced value stays";

    // In place, a reference becomes the converted value; what it pointed
    // at is not the variant's to free.
    ASSERT_EQ(VariantChangeType(&variantReference, &variantReference, 0, VT_R8), S_OK);
    // The reference has now been replaced by a plain R8, so variantReference needs no clearing,
    // while inner is still the test's to clear.
    EXPECT_TRUE(sameValue(variantReference, r8(3.0)));
    EXPECT_EQ(textOf(inner.bstrVal), u"3");
    VariantClear(&inner);
}

TEST(VariantChangeTypeInPlaceTest, InterfacesAreAskedForTheTargetInterface)
{
    // Lives on the stack and starts with one reference, held by the test. Release only counts down
    // and does not delete, so refs can be read after each step.
    CountedObject dispatchable(true, 41);
    CountedObject plain(false);
    VARIANT unknown = make(VT_UNKNOWN);
    // Borrows the object without calling AddRef, so this variant must not be cleared: that would
    // take away the test's own reference and leave the count at 0. The same holds for object
    // below.
    unknown.punkVal = &dispatchable;
    VARIANT result;
    VariantInit(&result);
    // Converting between interface types goes through QueryInterface, which adds a reference for
    // the caller: the count goes from 1 to 2, and clearing the result brings it back to 1.
    ASSERT_EQ(VariantChangeType(&result, &unknown, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    EXPECT_EQ(result.pdispVal, static_cast<IDispatch*>(&dispatchable));
    EXPECT_EQ(dispatchable.refs, 2u) << "the converted variant holds a reference";
    VariantClear(&result);
    EXPECT_EQ(dispatchable.refs, 1u);

    // This object answers E_NOINTERFACE when asked for IDispatch, which must come out as a type
    // mismatch with no reference left behind.
    unknown.punkVal = &plain;
    EXPECT_EQ(VariantChangeType(&result, &unknown, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(plain.refs, 1u);

    // An object stands for its value property unless asked not to.
    VARIANT object = make(VT_DISPATCH);
    object.pdispVal = &dispatchable;
    // Here the conversion invokes DISPID_VALUE on the object, receives the I4 41 and converts that
    // to text. It takes two conversions, but only the final string reaches the result.
    ASSERT_EQ(VariantChangeType(&result, &object, 0, VT_BSTR), S_OK);
    EXPECT_EQ(textOf(result.bstrVal), u"41");
    VariantClear(&result);
    // With this flag the value property is not read, so an object has no way to become a number.
    // The result was cleared just before and stays empty. The count of 1 afterwards shows that the
    // earlier call also gave back any reference it took.
    EXPECT_EQ(VariantChangeType(&result, &object, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(dispatchable.refs, 1u);
}

TEST(VariantChangeTypeInPlaceTest, ArraysOnlyCopy)
{
    VARIANT array = make(VT_ARRAY | VT_I4);
    array.parray = SafeArrayCreateVector(VT_I4, 0, 3);
    ASSERT_NE(array.parray, nullptr);
    VARIANT result;
    VariantInit(&result);
    // The one target an array accepts is its own type, element type included. The result then owns
    // a second array, so both variants are cleared.
    ASSERT_EQ(VariantChangeType(&result, &array, 0, VT_ARRAY | VT_I4), S_OK);
    EXPECT_EQ(result.vt, VT_ARRAY | VT_I4);
    EXPECT_NE(result.parray, array.parray) << "a copy, not the same array";
    VariantClear(&result);
    // Valid as a type but not reachable, because elements are not converted one by one; hence a
    // mismatch. The failures leave the result empty, so it needs no further clearing.
    EXPECT_EQ(VariantChangeType(&result, &array, 0, VT_ARRAY | VT_R8), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&result, &array, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    // An array of VT_EMPTY is not a type at all, so the answer is a bad type instead of a
    // mismatch. Callers can thus tell a malformed request from an impossible one.
    EXPECT_EQ(VariantChangeType(&result, &array, 0, VT_ARRAY | VT_EMPTY), DISP_E_BADVARTYPE);
    VariantClear(&array);
}

TEST(VariantChangeTypeInPlaceTest, EveryLocaleUsesTheNeutralForms)
{
    // A locale that writes a decimal comma would turn 1234.5 into "1234,5", and one that puts the
    // day first would read 29 as a month and reject the date. The same results for all entries
    // show that the locale has no influence on these forms.
    constexpr LCID locales[] = {0x0000, 0x0409, 0x0407, 0x040C};
    for (LCID locale : locales) {
        VARIANT source = r8(1234.5);
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(VariantChangeTypeEx(&result, &source, locale, 0, VT_BSTR), S_OK) << locale;
        EXPECT_EQ(textOf(result.bstrVal), u"1234.5") << locale;
        VariantClear(&result);
        VARIANT written = text(u"2/29/2024");
        ASSERT_EQ(VariantChangeTypeEx(&result, &written, locale, 0, VT_DATE), S_OK) << locale;
        // Exact comparison is fine, since a date without a time is a whole number. The result owns
        // nothing as a date, so only the written text is cleared before the next round.
        EXPECT_EQ(result.date, leapDay) << locale;
        VariantClear(&written);
    }
}

} // namespace
