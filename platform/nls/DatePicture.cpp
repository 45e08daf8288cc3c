/*
 * Rewrites ICU date and time patterns as platform pictures, and reads the separator back out of a
 * finished picture. The rewrite is one pass from left to right that gathers literal text until the
 * next field it keeps, then writes both. LocaleInfo.cpp feeds the result of the first step to the
 * second, so the two must agree on the field letters and on single quotes around text. No state is
 * kept between calls.
 */
#include "platform/nls/DatePicture.h"

#include <unicode/uchar.h>

namespace {

bool isAsciiLetter(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

// ICU puts one of these before the day period in some locales. As plain spaces they can be removed
// by trimWhiteSpace, which looks for U+0020 alone.
bool isNoBreakSpace(char16_t ch)
{
    return ch == 0x00A0 || ch == 0x202F;
}

// These are the letters pictureField can emit. A new one there has to be added here, or
// PictureSeparator would take it for literal text.
bool isPictureLetter(char16_t ch)
{
    return std::u16string_view(u"dMyghHmst").find(ch) != std::u16string_view::npos;
}

// The picture field of an ICU field of `count` letters; empty when dropped.
std::u16string pictureField(char16_t letter, size_t count)
{
    switch (letter) {
    case u'G':
        return u"gg";
    case u'y':
    case u'Y':
    case u'u':
    case u'r':
        return u"yyyy";
    case u'M':
    case u'L':
        return count == 1 ? u"M" : count == 2 ? u"MM" : count == 4 ? u"MMMM" : u"MMM";
    case u'd':
        return count == 1 ? u"d" : u"dd";
    case u'E':
        return count == 4 ? u"dddd" : u"ddd";
    case u'c':
    case u'e':
        // One or two of these letters are the weekday's number.
        return count < 3 ? u"" : count == 4 ? u"dddd" : u"ddd";
    case u'h':
    // K counts hours from 0 to 11 and k from 1 to 24. Pictures have just a 12-hour and a 24-hour
    // field, so these join h and H.
    case u'K':
        return count == 1 ? u"h" : u"hh";
    case u'H':
    case u'k':
        return count == 1 ? u"H" : u"HH";
    case u'm':
        return count == 1 ? u"m" : u"mm";
    case u's':
        return count == 1 ? u"s" : u"ss";
    case u'a':
    case u'b':
    case u'B':
        return u"tt";
    default:
        return u"";
    }
}

// Quotes the literal as a whole, spaces included: " de " becomes "' de '" and "o'clock" becomes
// "'o''clock'". An empty literal adds nothing, not even quotes.
void appendLiteral(std::u16string& picture, std::u16string_view literal)
{
    bool quoted = false;
    for (char16_t ch : literal)
        if (ch == u'\'' || u_isalpha(ch))
            quoted = true;
    if (!quoted) {
        picture += literal;
        return;
    }
    picture += u'\'';
    for (char16_t ch : literal) {
        picture += ch;
        if (ch == u'\'')
            picture += u'\'';
    }
    picture += u'\'';
}

void trimWhiteSpace(std::u16string& text)
{
    size_t end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    size_t start = 0;
    while (start < end && text[start] == u' ')
        ++start;
    text = text.substr(start, end - start);
}

} // namespace

std::u16string DatePictureFromPattern(std::u16string_view pattern)
{
    std::u16string picture;
    std::u16string literal;
    size_t i = 0;
    while (i < pattern.size()) {
        char16_t ch = pattern[i];
        if (ch == u'\'') {
            // Quoted text up to the closing quote; a doubled quote is a quote.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal += u'\'';
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == u'\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += isNoBreakSpace(pattern[i]) ? u' ' : pattern[i];
                ++i;
            }
            continue;
        }
        // ICU reserves unquoted ASCII letters for fields, so a run of them is not literal text
        // even when pictureField has nothing for it.
        if (isAsciiLetter(ch)) {
            size_t count = 1;
            while (i + count < pattern.size() && pattern[i + count] == ch)
                ++count;
            i += count;
            std::u16string field = pictureField(ch, count);
            // A dropped field leaves the literal pending, so the text on both sides of it joins
            // into one. In "h:mm:ss a zzzz" the space before zzzz stays pending, is appended after
            // the loop and is then trimmed.
            if (!field.empty()) {
                appendLiteral(picture, literal);
                literal.clear();
                picture += field;
            }
            continue;
        }
        literal += isNoBreakSpace(ch) ? u' ' : ch;
        ++i;
    }
    appendLiteral(picture, literal);
    trimWhiteSpace(picture);
    return picture;
}

std::u16string PictureSeparator(std::u16string_view picture)
{
    std::u16string separator;
    int fields = 0;
    size_t i = 0;
    while (i < picture.size() && fields < 2) {
        char16_t ch = picture[i];
        // A run of one letter is a single field. In "d.M.yyyy" the run d is the first, the full
        // stop is kept, and the run M ends the search with ".".
        if (isPictureLetter(ch)) {
            ++fields;
            while (i < picture.size() && picture[i] == ch)
                ++i;
            continue;
        }
        bool quoted = ch == u'\'';
        if (quoted) {
            ++i;
            while (i < picture.size() && picture[i] != u'\'') {
                if (fields == 1 && u_charType(picture[i]) != U_FORMAT_CHAR)
                    separator += picture[i];
                ++i;
            }
            ++i;
            continue;
        }
        if (fields == 1 && u_charType(ch) != U_FORMAT_CHAR)
            separator += ch;
        ++i;
    }
    // Text after a sole field is a suffix rather than a separator, so it is discarded.
    return fields == 2 ? separator : std::u16string();
}
