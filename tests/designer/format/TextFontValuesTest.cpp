// The Font page's values: sizes, spacings, the three-state effects and the
// sample's font, under the user's decimal separator.
#include "designer/format/TextFontValues.h"

#include "foundation/strings/NumberText.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;

// A point is 20 twips, so 10.5 points are 210 and the limits 1 and 1638 points are 20 and 32760.
// The returned value is the message to show, and 0 means that the text was taken.
TEST(TextFontValuesTest, SizesFromOneTo1638PointsAreTakenInTwips)
{
    const struct {
        const char16_t* text;
        UINT message;
        int32_t twips;
    } cases[] = {
        {u"1638", 0, 32760},
        {u"1639", TextFontValues::SizeRangeMessage, 0},
        {u"abc", TextFontValues::NotANumberMessage, 0},
        {u"0.9", TextFontValues::SizeRangeMessage, 0},
        {u" 1 ", 0, 20},
        {u"10.5", 0, 210},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CString(c.text).ToUtf8()));
        TextFontValues values;
        values.description.size = 0;
        EXPECT_EQ(values.takeSizeText(CString(c.text), u'.'), c.message);
        // The Size bit in the mask tells whether the size is known. A refused text must leave it
        // unset, or the size would count as chosen.
        EXPECT_EQ(values.description.has(CSFontDescription::Size), c.message == 0);
        if (c.message == 0) {
            EXPECT_EQ(values.description.size, c.twips);
        }
    }
    TextFontValues values;
    // The bit is set beforehand so that its clearing can be seen: empty text is accepted without a
    // message and turns a known size into a mixed one.
    values.description.mask = CSFontDescription::Size;
    EXPECT_EQ(values.takeSizeText(CString(), u'.'), 0u);
    EXPECT_FALSE(values.description.has(CSFontDescription::Size)) << "an empty size is mixed";
    // takeReportedSize gets twips, not points in text, but keeps the same range; 32761 and 19 lie
    // one twip outside either end.
    EXPECT_EQ(values.takeReportedSize(32761), TextFontValues::SizeRangeMessage);
    EXPECT_EQ(values.takeReportedSize(19), TextFontValues::SizeRangeMessage);
    EXPECT_EQ(values.takeReportedSize(240), 0u);
    EXPECT_EQ(values.description.size, 240);
}

TEST(TextFontValuesTest, SpacingIsShownInPointsAndReturnedInTwipsUnderEitherSeparator)
{
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        FormatDialogLocale scoped(locale);
        // Read only after the locale is in force, since the separator follows it: a comma for
        // German, a point for English.
        const char16_t separator = UserDecimalChar();
        const CString onePointFive = separator == u',' ? CString(u"1,5") : CString(u"1.5");
        TextFontValues values;
        // The last argument is the spacing in twips; 30 twips at 20 to the point are shown as 1.5.
        values.load(0, CSFontDescription(), 30);
        EXPECT_EQ(values.spacingText(separator), onePointFive);
        EXPECT_EQ(values.spacingTwips(), 30);
        EXPECT_EQ(values.takeSpacingText(onePointFive, separator), 0u);
        EXPECT_EQ(values.spacingTwips(), 30);

        // 500 points, or 10000 twips, is the largest spacing taken, and 500.5 is already refused.
        // Out of range and not a number give different messages.
        EXPECT_EQ(values.takeSpacingText(CString(u"500"), separator), 0u);
        EXPECT_EQ(values.spacingTwips(), 10000);
        const CString tooWide = separator == u',' ? CString(u"500,5") : CString(u"500.5");
        EXPECT_EQ(values.takeSpacingText(tooWide, separator), TextFontValues::EnterNumberBetweenMessage);
        EXPECT_EQ(values.spacingTwips(), 10000) << "a refused spacing leaves the last one";
        EXPECT_EQ(values.takeSpacingText(CString(u"-1"), separator), TextFontValues::EnterNumberBetweenMessage);
        EXPECT_EQ(values.takeSpacingText(CString(u"x"), separator), TextFontValues::EnterNumberMessage);
        // Empty text is no error: it replaces the 10000 kept so far with the MixedSpacing marker.
        EXPECT_EQ(values.takeSpacingText(CString(), separator), 0u);
        EXPECT_EQ(values.spacingTwips(), TextFontValues::MixedSpacing);
    }
}

// Reading "1.7" back as a number would give 34 twips, so merely leaving the box would change a
// spacing of 33. Text equal to what is shown therefore keeps the loaded twips, and only a
// different text is converted: 1.75 points give 35.
TEST(TextFontValuesTest, ASpacingShownRoundedKeepsItsTwipsUntilEdited)
{
    TextFontValues values;
    values.load(0, CSFontDescription(), 33);
    EXPECT_EQ(values.spacingText(u'.'), CString(u"1.7")) << "1.65 points, half away from zero";
    EXPECT_EQ(values.takeSpacingText(CString(u"1.7"), u'.'), 0u);
    EXPECT_EQ(values.spacingTwips(), 33);
    EXPECT_EQ(values.takeSpacingText(CString(u"1.75"), u'.'), 0u);
    EXPECT_EQ(values.spacingTwips(), 35);
    // MixedSpacing is a marker and not a length: it is shown as empty text and comes back
    // unchanged.
    values.load(0, CSFontDescription(), TextFontValues::MixedSpacing);
    EXPECT_EQ(values.spacingText(u'.'), CString());
    EXPECT_EQ(values.spacingTwips(), TextFontValues::MixedSpacing);
}

TEST(TextFontValuesTest, AnIndeterminateEffectCyclesAndLeavesTheObjectsOwnWhenLeftSo)
{
    TextFontValues values;
    // Only the strikeout bit is in the mask, so strikeout is known to be off while underline,
    // which has no bit, is indeterminate.
    values.description.mask = CSFontDescription::StrikeOut;
    ASSERT_EQ(values.effectState(CSFontDescription::Underline), TextFontValues::Indeterminate);
    int state = TextFontValues::Indeterminate;
    const int expected[] = {TextFontValues::Checked, TextFontValues::Clear, TextFontValues::Indeterminate,
                            TextFontValues::Checked};
    for (const int next : expected) {
        // The second argument allows the third state. The cycle runs from indeterminate to
        // checked, to clear and back again, and each state must also survive being stored in the
        // description and read out.
        state = TextFontValues::nextEffectState(state, true);
        EXPECT_EQ(state, next);
        values.setEffectState(CSFontDescription::Underline, state);
        EXPECT_EQ(values.effectState(CSFontDescription::Underline), next);
    }
    // The loop ends on checked, so the underline bit is set at this point; going back to
    // indeterminate has to remove it from the mask, which leaves each object its own underline.
    values.setEffectState(CSFontDescription::Underline, TextFontValues::Indeterminate);
    EXPECT_FALSE(values.description.has(CSFontDescription::Underline));
    EXPECT_EQ(TextFontValues::nextEffectState(TextFontValues::Clear, false), TextFontValues::Checked)
        << "a two-state box never becomes indeterminate";
}

// The face and its charset go in and out of the mask together. The mask is 0 after clearFace, so
// neither bit may stay behind.
TEST(TextFontValuesTest, TheFaceIsKnownWithItsCharsetAndMixedWithout)
{
    TextFontValues values;
    values.setFace(CString(u"Liberation Serif"), 18);
    EXPECT_EQ(values.description.mask & (CSFontDescription::Face | TextFontValues::FaceCharsetBit),
              CSFontDescription::Face | TextFontValues::FaceCharsetBit);
    EXPECT_EQ(values.description.pitchAndFamily, 18u);
    values.clearFace();
    EXPECT_EQ(values.description.mask, 0u);
    // Weight and italic are set as one style and cleared as one. Italic has both a mask bit,
    // saying that it is known, and an effect bit, saying that it is on.
    values.setStyle(700, true);
    EXPECT_TRUE(values.description.has(CSFontDescription::Weight));
    EXPECT_TRUE(values.description.effects & CSFontDescription::EffectItalic);
    values.clearStyle();
    EXPECT_FALSE(values.description.has(CSFontDescription::Italic));
}

// Only the face and the strikeout are known here. The size and weight are expected to be the
// class's own SampleSize and RegularWeight, not the 200 and 700 in the defaults.
TEST(TextFontValuesTest, TheSampleFillsWhatIsMixedFromTheDefaults)
{
    CSFontDescription defaults;
    defaults.mask = CSFontDescription::AllProperties;
    defaults.faceName = u"Liberation Sans";
    defaults.size = 200;
    defaults.weight = 700;
    defaults.effects = CSFontDescription::EffectUnderline;
    TextFontValues values;
    values.description.mask = CSFontDescription::Face | CSFontDescription::StrikeOut;
    values.description.faceName = u"Liberation Mono";
    values.description.effects = CSFontDescription::EffectStrikeOut;
    const CSFontDescription sample = values.sampleDescription(defaults);
    EXPECT_EQ(sample.faceName, CString(u"Liberation Mono"));
    EXPECT_EQ(sample.size, TextFontValues::SampleSize);
    EXPECT_EQ(sample.weight, TextFontValues::RegularWeight);
    EXPECT_EQ(sample.effects, CSFontDescription::EffectStrikeOut) << "the default underline went with the mixed one";
    // The sample has every property bit set, even though most were missing from the values, so a
    // font can be made from it with nothing left open.
    EXPECT_EQ(sample.mask & CSFontDescription::AllProperties, CSFontDescription::AllProperties);
}

} // namespace
