/*
 * Checks the default paper size that GetLocaleInfoW reports for a few locales, asking for each one
 * twice: as a number and as text.
 */
#include "platform/nls/Locale.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LocalePaperSize, PaperOfTheLocale)
{
    struct PaperCase {
        LCID locale;
        DWORD paper;
    };
    const PaperCase cases[] = {
        {0x0409, 1}, // en-US: Letter
        {0x1009, 1}, // en-CA
        {0x0809, 9}, // en-GB: A4
        {0x0407, 9}, // de-DE
        {0x040C, 9}, // fr-FR
        {0x0411, 9}, // ja-JP
    };
    for (const PaperCase& each : cases) {
        // With LOCALE_RETURN_NUMBER the buffer receives a DWORD, which fills two 16-bit WCHARs, so
        // both the size passed and the result are 2.
        WCHAR value[2] = {};
        ASSERT_EQ(GetLocaleInfoW(each.locale, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER, value, 2), 2) << each.locale;
        DWORD number = 0;
        std::memcpy(&number, value, sizeof number);
        EXPECT_EQ(number, each.paper) << std::hex << each.locale;
        WCHAR text[8] = {};
        ASSERT_GT(GetLocaleInfoW(each.locale, LOCALE_IPAPERSIZE, text, 8), 0);
        EXPECT_EQ(text[0], static_cast<WCHAR>(u'0' + each.paper)) << std::hex << each.locale;
    }
}

} // namespace
