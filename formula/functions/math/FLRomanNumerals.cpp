#include "formula/functions/math/FLRomanNumerals.h"

#include "foundation/errors/StatusCodes.h"

#include <cmath>

namespace {

struct RomanRow {
    int32_t value;
    // The lowest form that may use the row.
    int32_t form;
    const char16_t* text;
};

constexpr RomanRow romanRows[] = {
    {1, 0, u"I"},     {4, 0, u"IV"},    {5, 0, u"V"},     {9, 0, u"IX"},    {10, 0, u"X"},    {40, 0, u"XL"},
    {45, 1, u"VL"},   {49, 2, u"IL"},   {50, 0, u"L"},    {90, 0, u"XC"},   {95, 1, u"VC"},   {99, 2, u"IC"},
    {100, 0, u"C"},   {400, 0, u"CD"},  {450, 1, u"LD"},  {490, 2, u"XD"},  {495, 3, u"VD"},  {499, 4, u"ID"},
    {500, 0, u"D"},   {900, 0, u"CM"},  {950, 1, u"LM"},  {990, 2, u"XM"},  {995, 3, u"VM"},  {999, 4, u"IM"},
    {1000, 0, u"M"},
};

constexpr int32_t RomanLimit = 4000;
constexpr int32_t HighestForm = 4;

// The integer part, toward zero, of a numeric argument; false (error
// recorded) when it is no number, and `inRange` false when it lies outside
// [low, high).
bool readCutNumber(const FLFunctionCall& call, uint16_t k, int32_t low, int32_t high, int32_t& value, bool& inRange)
{
    double amount = 0;
    if (call.getNumber(k, amount) != Status::Ok)
        return false;
    const double cut = std::trunc(amount / 100);
    inRange = cut >= low && cut < high;
    value = inRange ? static_cast<int32_t>(cut) : 0;
    return true;
}

} // namespace

CString RomanNumeral(int32_t n, int32_t form)
{
    CString text;
    while (n > 0) {
        for (auto row = std::rbegin(romanRows); row != std::rend(romanRows); ++row) {
            if (row->value <= n && row->form <= form) {
                text += row->text;
                n -= row->value;
                break;
            }
        }
    }
    return text;
}

uint16_t RomanFunction(FLFunctionCall& call)
{
    int32_t n = 0;
    bool inRange = false;
    if (!readCutNumber(call, 1, 0, RomanLimit, n, inRange))
        return 0;
    if (!inRange)
        return call.raiseArgumentOutOfRange(u"Roman", 1);
    int32_t form = 0;
    if (call.getArgumentCount() >= 2) {
        if (!readCutNumber(call, 2, 0, HighestForm + 1, form, inRange))
            return 0;
        if (!inRange)
            return call.raiseArgumentOutOfRange(u"Roman", 2);
    }
    return call.returnString(RomanNumeral(n, form));
}
