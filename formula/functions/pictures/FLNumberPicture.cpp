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

std::u16string layOutInteger(std::u16string_view picture, std::u16string_view digits, bool hasExponent,
                             std::u16string_view thousands)
{
    size_t positions = 0;
    for (char16_t c : picture)
        positions += isPlaceholder(c) ? 1 : 0;
    std::u16string padded(digits);
    std::u16string widened(picture);
    if (positions > digits.size())
        padded.insert(0, positions - digits.size(), u' ');
    else
        widened.insert(0, digits.size() - positions, u'#');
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

uint32_t MergeNumberWithPicture(std::u16string_view number, std::u16string_view picture,
                                std::u16string_view thousands, std::u16string_view decimal, std::u16string& out)
{
    NumberText parts;
    if (!validPicture(picture) || !splitNumber(number, parts))
        return FLPictureError::BadNumber;
    try {
        const size_t point = picture.find(u'.');
        const bool hasExponent = !parts.exponent.empty();
        std::u16string text = layOutInteger(picture.substr(0, point), parts.integer, hasExponent, thousands);
        if (!parts.sign.empty())
            text.insert(std::min(text.find_first_not_of(u' '), text.size()), parts.sign);
        if (point != std::u16string_view::npos) {
            text += decimal;
            text += layOutFraction(picture.substr(point + 1), parts.fraction);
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
