// The Paragraph page's values: indents limited by the text box, the line
// spacing in both types, mixed groups and the twips that come back, in
// centimetres and inches and under either decimal separator.
#include "designer/format/ParagraphValues.h"

#include "foundation/strings/NumberText.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;

// Tests take the route of the page: load() receives an attribute set, the width of the box in
// twips and the twips per unit, the edits' texts are replaced, save() accepts or refuses them, and
// getResults() returns an attribute set. A refusal with message 0 means accepted. Groups missing
// from the mask are mixed on the way in and not returned on the way out. A centimetre is 1440 /
// 2.54 twips, rounded to 567.
constexpr int32_t paragraphValuesCentimetre = 567;
constexpr int32_t paragraphValuesInch = 1440;

FormatAttributeSet paragraphValuesIndents(int32_t left, int32_t firstLine, int32_t right)
{
    FormatAttributeSet set;
    // Without the group in the mask the three numbers would count as mixed.
    set.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::IndentsGroup;
    set.words[FormatAttributeSet::LeftIndentWord] = left;
    set.words[FormatAttributeSet::FirstLineIndentWord] = firstLine;
    set.words[FormatAttributeSet::RightIndentWord] = right;
    return set;
}

// The texts as the edits show them after loading, with `which` replaced.
ParagraphValues::Texts paragraphValuesShown(const ParagraphValues& values, char16_t separator)
{
    ParagraphValues::Texts texts;
    // Relies on Left, Right and FirstLine being the indexes 0 to 2.
    for (int which = 0; which < 3; ++which)
        texts.indents[static_cast<size_t>(which)] = values.indentText(which, separator);
    texts.lineSpacing = values.lineSpacingText(separator);
    return texts;
}

// The tables are written with a point; this gives the text as a user of the other separator would
// type it.
CString paragraphValuesLocal(const char16_t* text, char16_t separator)
{
    CString local(text);
    const char16_t replacement[2] = {separator, u'\0'};
    local.Replace(u".", replacement);
    return local;
}

TEST(ParagraphValuesTest, IndentsAreLimitedByTheWidthOfTheTextBox)
{
    // The box is 5 cm wide and at least 0.01 must remain for text. With left 2 the right indent
    // may reach 5 - 2 - 0.01 = 2.99. With left 2 and right 1 the first line may go from -2, back
    // to the edge of the box, to 5 - 2 - 1 - 0.01 = 1.99. A single emptied indent asks for a
    // number and names no range.
    const struct {
        const char16_t* left;
        const char16_t* right;
        const char16_t* firstLine;
        UINT message;
        int field;
        const char16_t* low;
        const char16_t* high;
    } cases[] = {
        {u"4.99", u"0", u"0", 0, 0, u"", u""},
        {u"5.00", u"0", u"0", ParagraphValues::EnterNumberBetweenMessage, ParagraphValues::Left, u"0.00", u"4.99"},
        {u"2", u"2.99", u"0", 0, 0, u"", u""},
        {u"2", u"3", u"0", ParagraphValues::EnterNumberBetweenMessage, ParagraphValues::Right, u"0.00", u"2.99"},
        {u"2", u"1", u"-2", 0, 0, u"", u""},
        {u"2", u"1", u"1.99", 0, 0, u"", u""},
        {u"2", u"1", u"2", ParagraphValues::EnterNumberBetweenMessage, ParagraphValues::FirstLine, u"-2.00",
         u"1.99"},
        {u"2", u"1", u"-2.01", ParagraphValues::EnterNumberBetweenMessage, ParagraphValues::FirstLine, u"-2.00",
         u"1.99"},
        {u"2", u"", u"0", ParagraphValues::EnterNumberMessage, ParagraphValues::Right, u"", u""},
    };
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        FormatDialogLocale scoped(locale);
        // Read after the locale has been switched, as it depends on it.
        const char16_t separator = UserDecimalChar();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " left " + CString(c.left).ToUtf8() + " right "
                         + CString(c.right).ToUtf8() + " first " + CString(c.firstLine).ToUtf8());
            ParagraphValues values;
            values.load(paragraphValuesIndents(0, 0, 0), 0, 5 * paragraphValuesCentimetre,
                        paragraphValuesCentimetre);
            ParagraphValues::Texts texts = paragraphValuesShown(values, separator);
            texts.indents[ParagraphValues::Left] = paragraphValuesLocal(c.left, separator);
            texts.indents[ParagraphValues::Right] = paragraphValuesLocal(c.right, separator);
            texts.indents[ParagraphValues::FirstLine] = paragraphValuesLocal(c.firstLine, separator);
            const ParagraphValues::Refusal refusal = values.save(texts, separator);
            EXPECT_EQ(refusal.message, c.message);
            // The field has a meaning only for a refusal.
            if (c.message != 0) {
                EXPECT_EQ(refusal.field, c.field);
            }
            // The limits are texts for the message, so they carry the user's separator too.
            EXPECT_EQ(refusal.low, paragraphValuesLocal(c.low, separator));
            EXPECT_EQ(refusal.high, paragraphValuesLocal(c.high, separator));
        }
    }
}

TEST(ParagraphValuesTest, ABoxNarrowerThanAHundredthAllowsOnlyZero)
{
    ParagraphValues values;
    // 5 twips are about 0.009 cm, less than the 0.01 that must remain. The limit is then 0 and not
    // negative, so the loaded zeros can still be saved.
    values.load(paragraphValuesIndents(0, 0, 0), 0, 5, paragraphValuesCentimetre);
    ParagraphValues::Texts texts = paragraphValuesShown(values, u'.');
    EXPECT_EQ(values.save(texts, u'.').message, 0u);
    texts.indents[ParagraphValues::Left] = u"0.01";
    EXPECT_EQ(values.save(texts, u'.').message, ParagraphValues::EnterNumberBetweenMessage);
}

TEST(ParagraphValuesTest, ClearingAllThreeIndentsMakesThemMixedAndOneAloneIsRefused)
{
    ParagraphValues values;
    values.load(paragraphValuesIndents(567, 0, 0), 0, 10 * paragraphValuesCentimetre, paragraphValuesCentimetre);
    ParagraphValues::Texts texts = paragraphValuesShown(values, u'.');
    texts.indents[ParagraphValues::Left] = u"";
    ParagraphValues::Refusal refusal = values.save(texts, u'.');
    EXPECT_EQ(refusal.message, ParagraphValues::EnterNumberMessage);
    EXPECT_EQ(refusal.field, ParagraphValues::Left);
    // All three empty means leaving the indents mixed, which is allowed; the group is then missing
    // from the results.
    texts.indents = {CString(), CString(), CString()};
    EXPECT_EQ(values.save(texts, u'.').message, 0u);
    FormatAttributeSet set;
    int32_t interpretation = 0;
    values.getResults(set, interpretation);
    EXPECT_FALSE(set.has(FormatAttributeSet::IndentsGroup));
}

TEST(ParagraphValuesTest, IndentsComeBackInTwipsRoundedAndUntouchedOnesKeepTheirs)
{
    // 100 twips show as 0.18, but 0.18 * 567 is 102.06. An untouched edit must therefore return
    // the loaded 100 and not the converted text, and a trailing blank does not count as a change.
    // Typed over a 0, the same 0.18 gives 102. 0.7 and 2.3 have no exact binary form, so cutting
    // off instead of rounding could lose a twip.
    const struct {
        int32_t twipsPerUnit;
        int32_t loaded;
        const char16_t* shown;
        // Null leaves the edit as it was loaded.
        const char16_t* typed;
        int32_t returned;
    } cases[] = {
        {paragraphValuesCentimetre, 100, u"0.18", nullptr, 100},
        {paragraphValuesCentimetre, 100, u"0.18", u"0.18 ", 100},
        {paragraphValuesCentimetre, 720, u"1.27", nullptr, 720},
        {paragraphValuesCentimetre, 0, u"0", u"1.27", 720},
        {paragraphValuesCentimetre, 0, u"0", u"0.18", 102},
        {paragraphValuesInch, 0, u"0", u"0.7", 1008},
        {paragraphValuesInch, 0, u"0", u"2.3", 3312},
    };
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        FormatDialogLocale scoped(locale);
        const char16_t separator = UserDecimalChar();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + std::to_string(c.loaded));
            ParagraphValues values;
            // Twenty units of width keep the limits out of the way.
            values.load(paragraphValuesIndents(c.loaded, 0, 0), 0, 20 * c.twipsPerUnit, c.twipsPerUnit);
            ParagraphValues::Texts texts = paragraphValuesShown(values, separator);
            EXPECT_EQ(texts.indents[ParagraphValues::Left], paragraphValuesLocal(c.shown, separator));
            if (c.typed)
                texts.indents[ParagraphValues::Left] = paragraphValuesLocal(c.typed, separator);
            ASSERT_EQ(values.save(texts, separator).message, 0u);
            FormatAttributeSet set;
            int32_t interpretation = 0;
            values.getResults(set, interpretation);
            ASSERT_TRUE(set.has(FormatAttributeSet::IndentsGroup));
            EXPECT_EQ(set.words[FormatAttributeSet::LeftIndentWord], c.returned);
        }
    }
}

TEST(ParagraphValuesTest, LineSpacingReturnsSixteenSixteenForMultipleAndTwipsForExact)
{
    // Exact spacing is typed in points of 20 twips: 10.5 gives 210. Multiple spacing is a 16.16
    // number: 1.5 * 65536 = 98304, and 0.06 * 65536 = 3932.16 is returned as 3932. 0.05 falls
    // below the lowest multiple and 132.01 above the highest exact value. Type -1 means that none
    // is chosen, which is refused although the number is good.
    const struct {
        int32_t type;
        const char16_t* typed;
        UINT message;
        int32_t value;
    } cases[] = {
        {ParagraphValues::Exact, u"12", 0, 240},
        {ParagraphValues::Exact, u"10.5", 0, 210},
        {ParagraphValues::Multiple, u"1.5", 0, 98304},
        {ParagraphValues::Multiple, u"0.06", 0, 3932},
        {ParagraphValues::Multiple, u"0.05", ParagraphValues::EnterNumberBetweenMessage, 0},
        {ParagraphValues::Exact, u"132.01", ParagraphValues::EnterNumberBetweenMessage, 0},
        {-1, u"2", ParagraphValues::ChooseLineSpacingMessage, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.typed).ToUtf8());
        ParagraphValues values;
        // The empty set loads as mixed, so the type and value in the results must come from the
        // page.
        values.load(FormatAttributeSet(), 0, 2880, paragraphValuesInch);
        ASSERT_TRUE(values.lineSpacingMixed);
        values.lineSpacingType = c.type;
        ParagraphValues::Texts texts = paragraphValuesShown(values, u'.');
        texts.lineSpacing = c.typed;
        const ParagraphValues::Refusal refusal = values.save(texts, u'.');
        EXPECT_EQ(refusal.message, c.message);
        // A refused text gives no result to look at.
        if (c.message != 0)
            continue;
        FormatAttributeSet set;
        int32_t interpretation = 0;
        values.getResults(set, interpretation);
        ASSERT_TRUE(set.has(FormatAttributeSet::LineSpacingGroup));
        EXPECT_EQ(set.words[FormatAttributeSet::LineSpacingKindWord], c.type);
        EXPECT_EQ(set.words[FormatAttributeSet::LineSpacingWord], c.value);
    }
}

TEST(ParagraphValuesTest, LoadedValuesShowAndReturnAsTheyWere)
{
    FormatAttributeSet set;
    // The indents are left out, so their edits stay empty, save() accepts that, and the returned
    // mask must not gain the group.
    set.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::AlignmentGroup | FormatAttributeSet::LineSpacingGroup
        | FormatAttributeSet::ReadingOrderGroup;
    set.words[FormatAttributeSet::AlignmentWord] = 4;
    set.words[FormatAttributeSet::LineSpacingKindWord] = ParagraphValues::Exact;
    set.words[FormatAttributeSet::LineSpacingWord] = 250;
    set.words[FormatAttributeSet::ReadingOrderWord] = 1;
    ParagraphValues values;
    values.load(set, 2, 2880, paragraphValuesInch);
    // The page's alignment is a list position: the stored 4 is position 3 and must go back as 4.
    EXPECT_EQ(values.alignment, 3) << "justified";
    EXPECT_EQ(values.readingOrder, 1);
    // 250 twips / 20 = 12.5 points.
    EXPECT_EQ(values.lineSpacingText(u'.'), CString(u"12.5"));
    EXPECT_EQ(ParagraphValues::lineSpacingLabelId(values.lineSpacingType), 22801u);
    ASSERT_EQ(values.save(paragraphValuesShown(values, u'.'), u'.').message, 0u);
    FormatAttributeSet results;
    int32_t interpretation = 0;
    values.getResults(results, interpretation);
    EXPECT_EQ(results.words[FormatAttributeSet::MaskWord],
              FormatAttributeSet::AlignmentGroup | FormatAttributeSet::LineSpacingGroup
                  | FormatAttributeSet::ReadingOrderGroup);
    EXPECT_EQ(results.words[FormatAttributeSet::AlignmentWord], 4);
    EXPECT_EQ(results.words[FormatAttributeSet::LineSpacingWord], 250);
    EXPECT_EQ(results.words[FormatAttributeSet::ReadingOrderWord], 1);
    EXPECT_EQ(interpretation, 2);
    // Mixed alignment stays mixed: no alignment is returned.
    values.load(FormatAttributeSet(), 7, 2880, paragraphValuesInch);
    // The same values and result set are used again, so the earlier load must leave nothing behind
    // and the mask must be rewritten to 0. The interpretation 7 comes back as -1, unlike the 2
    // above, which was kept.
    values.getResults(results, interpretation);
    EXPECT_EQ(results.words[FormatAttributeSet::MaskWord], 0);
    EXPECT_EQ(interpretation, -1);
}

} // namespace
