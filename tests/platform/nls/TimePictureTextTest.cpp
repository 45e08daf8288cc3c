// Times of day by a time picture, as the document properties show them.
#include "platform/nls/TimePictureText.h"

#include "platform/mfc/core/CString.h"
#include "platform/nls/NlsErrors.h"
#include "tests/platform/nls/Locales.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr LCID TimePictureGerman = 0x0407;

// Converts to UTF-8 so that results compare with plain char literals.
std::string timePictureUtf8(const std::u16string& text)
{
    return CString(text).ToUtf8();
}

} // namespace

TEST(TimePictureTextTest, PicturesTable)
{
    // A single letter drops the leading zero and a double one keeps it. h counts on a twelve-hour
    // clock, so hour 15 gives 3 and hour 0 gives 12. One t takes only the first letter of the
    // marker, and a doubled quote inside quoted text stands for one apostrophe.
    const struct {
        uint16_t hour, minute, second;
        const char16_t* picture;
        const char* expected;
    } cases[] = {
        {15, 4, 9, u"h:mm:ss tt", "3:04:09 PM"},
        {15, 4, 9, u"HH:mm", "15:04"},
        {9, 4, 9, u"H:m:s", "9:4:9"},
        {0, 30, 0, u"h:mm tt", "12:30 AM"},
        {12, 0, 0, u"hh t", "12 P"},
        {7, 5, 0, u"hh 'o''clock'", "07 o'clock"},
        {23, 59, 59, u"HH-mm-ss", "23-59-59"},
    };
    for (const auto& entry : cases) {
        std::u16string text;
        ASSERT_TRUE(GetTimePictureText(English, entry.hour, entry.minute, entry.second, entry.picture, text))
            << entry.expected;
        EXPECT_EQ(timePictureUtf8(text), entry.expected);
    }
}

TEST(TimePictureTextTest, TheLocalesOwnPicture)
{
    std::u16string text;
    ASSERT_TRUE(GetLocaleTimeText(English, 15, 4, 9, text));
    EXPECT_EQ(timePictureUtf8(text), "3:04:09 PM");
    // The German picture runs on 24 hours and has no marker, so 15 stays 15.
    ASSERT_TRUE(GetLocaleTimeText(TimePictureGerman, 15, 4, 9, text));
    EXPECT_EQ(timePictureUtf8(text), "15:04:09");
}

TEST(TimePictureTextTest, ImpossibleTimesAndUnknownLocalesAreRefused)
{
    std::u16string text;
    // Each time is one past the limit in a single field.
    for (const auto& [hour, minute, second] : {std::tuple{24, 0, 0}, {0, 60, 0}, {0, 0, 60}}) {
        // Cleared on each pass, or the error left by the previous time would satisfy the check
        // below.
        SetLastError(0);
        EXPECT_FALSE(GetTimePictureText(English, static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
            static_cast<uint16_t>(second), u"HH:mm:ss", text));
        EXPECT_EQ(GetLastError(), nls::errorInvalidParameter);
    }
    EXPECT_FALSE(GetTimePictureText(0x7777, 1, 2, 3, u"HH", text));
}
