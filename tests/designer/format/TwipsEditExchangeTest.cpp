// Lengths in twips shown and read back in the user's measurement unit and
// decimal separator.
#include "designer/format/TwipsEditExchange.h"

#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;

TEST(TwipsEditExchangeTest, InchesByDefaultAndCentimetresForAnyOtherUnit)
{
    EXPECT_EQ(GetMeasurementUnit(), VDefaultFieldFormatSettings::InchUnit);
    EXPECT_EQ(TwipsPerMeasurementUnit(2), 1440);
    EXPECT_EQ(TwipsPerMeasurementUnit(1), 567);
    EXPECT_EQ(TwipsPerMeasurementUnit(0), 567);
}

TEST(TwipsEditExchangeTest, TextsUseTheUsersSeparatorAndRoundToTheNearestTwip)
{
    // The typed text is not the shown one: 14220 twips are 9.875 inches, shown as 9.88, but 9.88
    // read back would give 14227. Halves round away from zero: 2.5 times 567 is 1417.5 and gives
    // 1418, and -0.5 gives -283.5 and so -284. Spaces around the number are ignored.
    const struct {
        const char* locale;
        int32_t unit;
        int32_t twips;
        const char16_t* shown;
        const char16_t* typed;
        int32_t read;
    } cases[] = {
        {"en_US.UTF-8", 2, 14220, u"9.88", u"9.875", 14220},
        {"de_DE.UTF-8", 2, 14220, u"9,88", u"9,875", 14220},
        {"de_DE.UTF-8", 1, 567, u"1,00", u"2,5 ", 1418},
        {"en_US.UTF-8", 1, 0, u"0.00", u" -0.5", -284},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " unit " + std::to_string(c.unit));
        FormatDialogLocale locale(c.locale);
        EXPECT_EQ(TwipsToUnitText(c.twips, c.unit), CString(c.shown));
        int32_t twips = 0;
        ASSERT_TRUE(UnitTextToTwips(CString(c.typed), c.unit, twips));
        EXPECT_EQ(twips, c.read);
    }
}

// Under the German locale the point in "1.5" is not the decimal separator, so the text is refused
// rather than read as 15. A trailing unit, an exponent and a number whose twips would not fit in
// int32_t are refused too.
TEST(TwipsEditExchangeTest, TextsThatAreNoNumberAreRefused)
{
    FormatDialogLocale locale("de_DE.UTF-8");
    for (const char16_t* text : {u"", u"   ", u"1.5", u"1,5cm", u"abc", u"1e9", u"99999999999"}) {
        int32_t twips = 7;
        EXPECT_FALSE(UnitTextToTwips(CString(text), 2, twips)) << CString(text).ToUtf8();
    }
}

} // namespace
