#include "formula/functions/pictures/FLNumberPicture.h"

#include "formula/functions/pictures/FLPictureTokenizer.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>

namespace {

bool isPlaceholder(char16_t c)
{
    return c == u'#' || c == u'0';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool validPicture(std::u16string_view picture)
{
    bool placeholderSeen = false;
    bool pointSeen = false;
    for (char16_t c : picture) {
        if (isPlaceholder(c)) {
            placeholderSeen = true;
        } else if (c == u'.') {
            if (pointSeen)
                return false;
            pointSeen = true;
        } else if (c != u',' || !placeholderSeen || pointSeen) {
            return false;
        }
    }
    return placeholderSeen;
}

struct NumberText {
    std::u16string_view sign;
    std::u16string_view integer;
    std::u16string_view fraction;
    std::u16string_view exponent;
};

// False for text that is not a plain written number.
bool splitNumber(std::u16string_view text, NumberText& parts)
{
    if (!text.empty() && text.front() == u'-') {
        parts.sign = text.substr(0, 1);
        text.remove_prefix(1);
    }
    const size_t exponent = text.find_first_of(u"eE");
    if (exponent != std::u16string_view::npos) {
        parts.exponent = text.substr(exponent);
        text = text.substr(0, exponent);
    }
    const size_t point = text.find(u'.');
    parts.integer = text.substr(0, point);
    if (point != std::u16string_view::npos)
        parts.fraction = text.substr(point + 1);
    for (std::u16string_view digits : {parts.integer, parts.fraction})
        for (char16_t c : digits)
            if (!isDigit(c))
                return false;
    return !parts.integer.empty() || !parts.fraction.empty();
}

// The integer picture widened on the left with "#" until every one of
// `digits` has a position. A picture with a "," repeats the group of its
// leftmost "," over the added positions, so "#,##0" widened for seven
// digits is "#,###,##0".
std::u16string widenedPicture(std::u16string_view picture, size_t digits)
{
    const size_t positions = static_cast<size_t>(std::count_if(picture.begin(), picture.end(), isPlaceholder));
    if (digits <= positions)
        return std::u16string(picture);
    size_t rightOfComma = 0;
    size_t group = 0;
    const size_t comma = picture.find(u',');
    if (comma != std::u16string_view::npos) {
        const std::u16string_view right = picture.substr(comma + 1);
        rightOfComma = static_cast<size_t>(std::count_if(right.begin(), right.end(), isPlaceholder));
        const std::u16string_view firstGroup = right.substr(0, right.find(u','));
        group = static_cast<size_t>(std::count_if(firstGroup.begin(), firstGroup.end(), isPlaceholder));
    }
    // Built from the right, then turned around: the added positions.
    std::u16string added;
    for (size_t below = positions; below < digits; ++below) {
        if (group > 0 && below > rightOfComma && (below - rightOfComma) % group == 0)
            added += u',';
        added += u'#';
    }
    std::reverse(added.begin(), added.end());
    return added + std::u16string(picture);
}

std::u16string layOutInteger(std::u16string_view picture, std::u16string_view digits, bool hasExponent,
                             std::u16string_view thousands)
{
    const std::u16string widened = widenedPicture(picture, digits.size());
    const size_t positions = static_cast<size_t>(std::count_if(widened.begin(), widened.end(), isPlaceholder));
    std::u16string padded(positions - digits.size(), u' ');
    padded += digits;
    std::u16string out;
    bool digitWritten = false;
    size_t next = 0;
    for (char16_t c : widened) {
        if (c == u',') {
            if (digitWritten && !hasExponent)
                out += thousands;
            continue;
        }
        const char16_t digit = padded[next++];
        if (digit == u' ') {
            out += c == u'0' ? u'0' : u' ';
            digitWritten = digitWritten || c == u'0';
        } else {
            out += digit;
            digitWritten = true;
        }
    }
    return out;
}

// The digits rounded, halves away from zero, to `places` fraction digits;
// a carry runs on into the integer digits ("9.9995" to three places is
// "10.000").
void roundDigits(std::u16string& integer, std::u16string& fraction, size_t places)
{
    if (fraction.size() <= places)
        return;
    const bool up = fraction[places] >= u'5';
    fraction.resize(places);
    if (!up)
        return;
    for (std::u16string* digits : {&fraction, &integer}) {
        for (auto digit = digits->rbegin(); digit != digits->rend(); ++digit) {
            if (*digit != u'9') {
                ++*digit;
                return;
            }
            *digit = u'0';
        }
    }
    integer.insert(0, 1, u'1');
}

bool allZeros(std::u16string_view digits)
{
    return digits.find_first_not_of(u'0') == std::u16string_view::npos;
}

std::u16string layOutFraction(std::u16string_view picture, std::u16string_view digits)
{
    std::u16string out;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char16_t digit = i < digits.size() ? digits[i] : u' ';
        out += digit == u' ' && picture[i] == u'0' ? u'0' : digit;
    }
    return out;
}

} // namespace

size_t NumberPictureDecimals(std::u16string_view picture)
{
    const size_t point = picture.find(u'.');
    return point == std::u16string_view::npos ? 0 : picture.size() - point - 1;
}

uint32_t MergeNumberWithPicture(std::u16string_view number, std::u16string_view picture,
                                std::u16string_view thousands, std::u16string_view decimal, std::u16string& out)
{
    NumberText parts;
    if (!validPicture(picture) || !splitNumber(number, parts))
        return FLPictureError::BadNumber;
    try {
        const size_t point = picture.find(u'.');
        const bool hasExponent = !parts.exponent.empty();
        std::u16string integer(parts.integer);
        std::u16string fraction(parts.fraction);
        roundDigits(integer, fraction, NumberPictureDecimals(picture));
        std::u16string text = layOutInteger(picture.substr(0, point), integer, hasExponent, thousands);
        // A number rounded to nothing but zeros is no longer negative.
        if (!parts.sign.empty() && !(allZeros(integer) && allZeros(fraction)))
            text.insert(std::min(text.find_first_not_of(u' '), text.size()), parts.sign);
        if (point != std::u16string_view::npos) {
            text += decimal;
            text += layOutFraction(picture.substr(point + 1), fraction);
        }
        if (hasExponent) {
            text.erase(text.find_last_not_of(u' ') + 1);
            text += parts.exponent;
        }
        out = std::move(text);
        return Status::Ok;
    } catch (const std::bad_alloc&) {
        return Status::MemoryFull;
    }
}
