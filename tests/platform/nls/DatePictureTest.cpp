/*
 * Checks the translation of ICU-style date patterns into Windows date and time pictures, and the
 * reading of the first separator out of such a picture.
 */
#include "platform/nls/DatePicture.h"

#include <gtest/gtest.h>

namespace {

TEST(DatePictureTest, PatternsBecomePictures)
{
    struct Case {
        const char16_t* pattern;
        const char16_t* picture;
    };
    // A field without a counterpart goes together with the space before it, as zzzz and the single
    // c show. Adjacent literal text merges into one quoted run, so d 'de' MMMM becomes d' de
    // 'MMMM, while plain separators stay unquoted.
    const Case cases[] = {
        {u"M/d/yy", u"M/d/yyyy"},
        {u"dd.MM.y", u"dd.MM.yyyy"},
        {u"y/MM/dd", u"yyyy/MM/dd"},
        {u"EEEE, MMMM d, y", u"dddd, MMMM d, yyyy"},
        {u"EEE d MMM y", u"ddd d MMM yyyy"},
        {u"EEEEE LLLLL", u"ddd MMM"},
        {u"cccc ccc c", u"dddd ddd"},
        {u"h:mm:ss a", u"h:mm:ss tt"},
        {u"h:mm:ss\u202Fa", u"h:mm:ss tt"},
        {u"HH:mm:ss zzzz", u"HH:mm:ss"},
        {u"Bh:mm", u"tth:mm"},
        {u"K:mm k:mm", u"h:mm H:mm"},
        {u"d MMMM y G", u"d MMMM yyyy gg"},
        {u"y\u5E74M\u6708d\u65E5EEEE", u"yyyy'\u5E74'M'\u6708'd'\u65E5'dddd"},
        {u"d 'de' MMMM 'de' y", u"d' de 'MMMM' de 'yyyy"},
        {u"h 'o''clock' a", u"h' o''clock 'tt"},
        {u"d''M", u"d''''M"},
        {u"d\u200F/M\u200F/y", u"d\u200F/M\u200F/yyyy"},
        {u"'unterminated", u"'unterminated'"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatePictureFromPattern(c.pattern), c.picture);
}

TEST(DatePictureTest, SeparatorAfterTheFirstField)
{
    struct Case {
        const char16_t* picture;
        const char16_t* separator;
    };
    // The separator is the literal text between the first two fields, without its quotes and
    // direction marks; a picture with a single field has none.
    const Case cases[] = {
        {u"M/d/yyyy", u"/"},
        {u"dd.MM.yyyy", u"."},
        {u"h:mm:ss tt", u":"},
        {u"dddd, MMMM d", u", "},
        {u"yyyy'\u5E74'M'\u6708'", u"\u5E74"},
        {u"d\u200F/M\u200F/yyyy", u"/"},
        {u"yyyy", u""},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureSeparator(c.picture), c.separator);
}

} // namespace
