/*
 * Spells a number in three stages: NumberToWords rounds it once, appendWhole breaks the whole part
 * into groups of a thousand and has appendBelowThousand spell each, and the fraction follows as
 * digits. The pieces are appended to one string in reading order. applyForm runs last, because it
 * sets the case of the finished text.
 */
#include "engines/ufmanager/words/NumberWords.h"

#include <cctype>
#include <cmath>

namespace numberwords {

namespace {

const char* const Ones[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
    "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const Tens[] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
const char* const Groups[] = {"", " thousand", " million", " billion", " trillion"};

// Takes 1 to 999: a 0 would add "zero", so appendWhole skips empty groups. 342 gives "three
// hundred forty-two".
void appendBelowThousand(uint32_t value, std::string& words)
{
    if (value >= 100) {
        words += Ones[value / 100];
        words += " hundred";
        value %= 100;
        if (value == 0)
            return;
        words += ' ';
    }
    if (value < 20) {
        words += Ones[value];
        return;
    }
    words += Tens[value / 10];
    if (value % 10 != 0) {
        words += '-';
        words += Ones[value % 10];
    }
}

void appendWhole(uint64_t value, std::string& words)
{
    if (value == 0) {
        words += Ones[0];
        return;
    }
    // Lowest group first: 1000005 becomes {5, 0, 1} and reads "one million five". Five groups hold
    // the 15 digits that Limit allows.
    uint32_t parts[5] = {};
    int count = 0;
    for (; value > 0 && count < 5; ++count, value /= 1000)
        parts[count] = static_cast<uint32_t>(value % 1000);
    bool first = true;
    for (int group = count - 1; group >= 0; --group) {
        if (parts[group] == 0)
            continue;
        if (!first)
            words += ' ';
        appendBelowThousand(parts[group], words);
        words += Groups[group];
        first = false;
    }
}

void applyForm(int32_t form, std::string& words)
{
    // A word starts after any character that is not a letter, hyphens included: "twenty-three"
    // becomes "Twenty-Three" in form 1.
    bool wordStart = true;
    for (char& c : words) {
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        if (letter && (form == 2 || (form == 1 && wordStart)))
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = !letter;
    }
}

} // namespace

bool NumberToWords(double number, int32_t decimals, int32_t form, std::string& words)
{
    words.clear();
    if (decimals < 0 || decimals > MaxDecimals || form < 0 || form > MaxForm || !std::isfinite(number))
        return false;
    const bool negative = number < 0;
    const double scale = std::pow(10.0, decimals);
    // Rounded once to the places shown, half away from zero.
    const double scaled = std::round(std::fabs(number) * scale);
    // Split after rounding, so a carry reaches the whole part: 1.999 with 2 decimals scales to
    // 200, giving 2 and "00".
    const double whole = std::floor(scaled / scale);
    // Tested on the rounded value: 999999999999999.5 without decimals rounds up to the limit and
    // is refused.
    if (whole >= Limit)
        return false;
    const auto fraction = static_cast<uint64_t>(scaled - whole * scale);
    // A negative number that rounds to zero, such as -0.001 with 2 decimals, gets no "minus".
    if (negative && scaled > 0)
        words = "minus ";
    appendWhole(static_cast<uint64_t>(whole), words);
    if (decimals > 0) {
        std::string digits = std::to_string(fraction);
        // Keeps the leading zeros: 1.05 with 2 decimals has the fraction 5, written "05".
        digits.insert(0, static_cast<size_t>(decimals) - std::min(digits.size(), static_cast<size_t>(decimals)), '0');
        words += " and " + digits + " / 1" + std::string(static_cast<size_t>(decimals), '0');
    }
    applyForm(form, words);
    return true;
}

} // namespace numberwords
