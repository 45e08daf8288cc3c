/*
 * These tests cover the fonts, formats and flags that new report objects start with. They store
 * values under the group's registry key, read them through the group or through the NewObjectFonts
 * and NewObjectFormats sources that hand them on, and after a shut-down compare what was written.
 * Fonts are kept by kind of object, formats and borders by class of value type, and each is read
 * or written on its own. What a run never asked for stays out of the registry, so the tests take
 * care which entries they touch before shutDown().
 */
#include "automation/shared/NewObjectOptions.h"

#include "automation/shared/NewObjectDefaults.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/formats/objectformats/NewObjectFormats.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/NewObjectFonts.h"
#include "platform/user/SystemColors.h"
#include "tests/automation/shared/OptionGroupsFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char16_t* NewObjectKey = NewObjectOptions::Subkey;

// The face name is read up to its terminating zero, so the rest of the fixed array does not matter
// for a comparison.
std::u16string newObjectFace(const LOGFONTW& record)
{
    return std::u16string(record.lfFaceName);
}

class NewObjectOptionsTest : public OptionGroupsFixture {
protected:
    // The group is fetched anew on each call, so after shutDown() the same expression reads what
    // the next run would see. A reference kept from before the shut-down should not be used for
    // that.
    NewObjectOptions& options()
    {
        NewObjectOptions* group = NewObjectOptions::getInstance();
        EXPECT_NE(group, nullptr);
        return *group;
    }

    // The default font depends on the locale, so the tests pin one that gives Arial; otherwise the
    // expected faces would change with the machine they run on.
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
};

// Four East Asian locales have a face of their own; the others, plain C included, get Arial. Sizes
// are in twips, twenty to the point, so 210 is 10.5 points and 200 is 10.
TEST_F(NewObjectOptionsTest, TheDefaultFontFollowsTheLanguageOfTheUsersLocale)
{
    struct Case {
        const char* locale;
        const char16_t* face;
        int32_t twips;
    };
    const Case cases[] = {
        {"zh_TW.UTF-8", u"\u65B0\u7D30\u660E\u9AD4", 210},
        {"ja_JP.UTF-8", u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", 210},
        {"ko_KR.UTF-8", u"\uBC14\uD0D5", 200},
        {"zh_CN.UTF-8", u"\u5B8B\u4F53", 210},
        {"en_US.UTF-8", u"Arial", 200},
        {"de_DE.UTF-8", u"Arial", 200},
        {"en_GB.UTF-8", u"Arial", 200},
        {"C", u"Arial", 200},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.locale);
        // This inner setting covers the fixture's locale for one round and gives it back at the
        // end of the round.
        ScopedEnvironment locale("LC_ALL", entry.locale);
        LOGFONTW record;
        // Weight and slant are filled with other values first, to show that the function clears
        // the whole record and does not just set its own fields.
        record.lfWeight = 900;
        record.lfItalic = 1;
        FillDefaultFont(record);
        EXPECT_EQ(newObjectFace(record), entry.face);
        EXPECT_EQ(record.lfHeight, entry.twips);
        // The low bits hold the pitch, here 0, and the high four bits the family, here 1.
        EXPECT_EQ(record.lfPitchAndFamily, 0x10);
        // 1 is DEFAULT_CHARSET, so the character set is left to the system's locale.
        EXPECT_EQ(record.lfCharSet, 1);
        EXPECT_EQ(record.lfWeight, 0) << "every other field 0";
        EXPECT_EQ(record.lfItalic, 0);
        EXPECT_EQ(record.lfWidth, 0);
    }
}

TEST_F(NewObjectOptionsTest, EachKindHasItsWeightAndUnderline)
{
    // The index is the kind's number and the pair holds weight and underline: kinds 2 and 4 are
    // bold, kind 3 is underlined.
    const std::pair<int32_t, bool> kinds[] = {{400, false}, {400, false}, {700, false}, {400, true}, {700, false},
        {400, false}};
    for (int32_t kind = 0; kind < NewObjectOptions::KindCount; ++kind) {
        SCOPED_TRACE(kind);
        LOGFONTW record{};
        FillDefaultFontForKind(record, kind);
        EXPECT_EQ(record.lfWeight, kinds[kind].first);
        EXPECT_EQ(record.lfUnderline, kinds[kind].second ? 1 : 0);
        EXPECT_EQ(newObjectFace(record), u"Arial");
        // With an empty registry the group has to arrive at the same defaults as the function
        // called directly above.
        const LOGFONTW& read = options().getFont(kind);
        EXPECT_EQ(read.lfWeight, kinds[kind].first) << "nothing stored";
        EXPECT_EQ(read.lfHeight, 200);
        EXPECT_EQ(options().getFontColour(kind), 0u);
    }
    // 6 is the first number past the last kind. Outside the range there is no record, and the
    // colour is 0 instead of an error.
    EXPECT_EQ(options().getFontRecord(6), nullptr);
    EXPECT_EQ(options().getFontRecord(-1), nullptr);
    EXPECT_EQ(options().getFontColour(6), 0u);
}

// The twip size comes first, then the point size times twenty, then the default of 200. A font
// without a stored face counts as not stored, whatever else is there.
TEST_F(NewObjectOptionsTest, StoredFontsTakeTheirSizeInTwipsOverPoints)
{
    setUserText(NewObjectKey, u"FieldFontFace", u"Tahoma");
    setUserNumber(NewObjectKey, u"FieldFontTwipSize", 180);
    // 12 points would be 240 twips, so the 180 expected below shows that the twip size won.
    setUserNumber(NewObjectKey, u"FieldFontPointSize", 12);
    setUserText(NewObjectKey, u"FieldHeadingFontFace", u"Verdana");
    // The point size lies under the machine key and is still found, as the user has none.
    setMachineNumber(NewObjectKey, u"FieldHeadingFontPointSize", 9);
    setUserText(NewObjectKey, u"TextFontFace", u"Georgia");
    setUserText(NewObjectKey, u"TextFontItalic", u"Yes");
    setUserNumber(NewObjectKey, u"TextFontColor", 0xFF);
    // Size and colour are stored without a face, so both have to be ignored: the font stays at 200
    // twips and bold, the colour at 0.
    setUserNumber(NewObjectKey, u"SummaryFieldFontTwipSize", 400);
    setUserNumber(NewObjectKey, u"SummaryFieldFontColor", 0xFF);

    EXPECT_EQ(newObjectFace(options().getFont(NewObjectOptions::FieldKind)), u"Tahoma");
    EXPECT_EQ(options().getFont(NewObjectOptions::FieldKind).lfHeight, 180) << "nine points";
    EXPECT_EQ(newObjectFace(options().getFont(NewObjectOptions::FieldHeadingKind)), u"Verdana");
    EXPECT_EQ(options().getFont(NewObjectOptions::FieldHeadingKind).lfHeight, 180) << "9 points × 20";
    // The underline was not stored, so this value is filled from the default of the kind even
    // though the face comes from the registry.
    EXPECT_EQ(options().getFont(NewObjectOptions::FieldHeadingKind).lfUnderline, 1) << "the kind's own default";
    EXPECT_EQ(options().getFont(NewObjectOptions::TextKind).lfHeight, 200) << "no size stored";
    EXPECT_EQ(options().getFont(NewObjectOptions::TextKind).lfItalic, 1);
    EXPECT_EQ(options().getFontColour(NewObjectOptions::TextKind), 0xFFu);
    const LOGFONTW& summary = options().getFont(NewObjectOptions::SummaryFieldKind);
    EXPECT_EQ(newObjectFace(summary), u"Arial") << "without a face nothing is stored";
    EXPECT_EQ(summary.lfHeight, 200);
    EXPECT_EQ(summary.lfWeight, 700);
    EXPECT_EQ(options().getFontColour(NewObjectOptions::SummaryFieldKind), 0u);
}

TEST_F(NewObjectOptionsTest, NewObjectsTakeTheGroupsFontAndColourOfTheirKind)
{
    setUserText(NewObjectKey, u"FieldFontFace", u"Tahoma");
    setUserNumber(NewObjectKey, u"FieldFontTwipSize", 180);
    setUserNumber(NewObjectKey, u"FieldFontColor", 0xFF);
    // Installing returns the source that was there before. It is kept so that the test can put it
    // back at its end and leave later tests as they were.
    const NewObjectFonts::Source* previous = NewObjectFonts::installSource(nullptr);
    InstallNewObjectDefaults();
    struct Case {
        int32_t kind;
        const char16_t* face;
        int32_t twips;
        uint16_t weight;
        uint16_t underline;
        uint32_t colour;
    };
    // Only the field kind has stored values; the other rows have to show the default of their own
    // kind and not the field's font.
    const Case cases[] = {
        {NewObjectFonts::FieldKind, u"Tahoma", 180, 400, 0, 0xFF},
        {NewObjectFonts::TextKind, u"Arial", 200, 400, 0, 0},
        {NewObjectFonts::SummaryFieldKind, u"Arial", 200, 700, 0, 0},
        {NewObjectFonts::FieldHeadingKind, u"Arial", 200, 400, 1, 0},
        {NewObjectFonts::GroupNameFieldKind, u"Arial", 200, 700, 0, 0},
        {NewObjectFonts::ChartKind, u"Arial", 200, 400, 0, 0},
    };
    FontManager fonts;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.kind);
        const LogicalFont* font = NewObjectFonts::getFont(&fonts, entry.kind);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->getFace(), nullptr);
        EXPECT_EQ(font->getFace()->getName(), CString(entry.face));
        EXPECT_EQ(font->getSize(), entry.twips);
        EXPECT_EQ(font->getWeight(), entry.weight);
        EXPECT_EQ(font->getUnderline(), entry.underline);
        EXPECT_EQ(NewObjectFonts::getColour(entry.kind), entry.colour);
    }
    // A kind the group does not know starts in the built-in font.
    const LogicalFont* other = NewObjectFonts::getFont(&fonts, 6);
    // The number 6 has no record in the group, so the font has to come from elsewhere, yet it must
    // not be null.
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getFace()->getName(), CString(u"Arial"));
    EXPECT_EQ(other->getSize(), 200);
    (void)NewObjectFonts::installSource(previous);
}

// The record packs both into one byte while the registry keeps two numbers: pitch 2 and family 2
// give 2 + 2 × 16 = 0x22, and 0x31 is split into pitch 1 and family 3.
TEST_F(NewObjectOptionsTest, PitchAndFamilyAreStoredApartAndComeBackTogether)
{
    setUserText(NewObjectKey, u"ChartFontFace", u"Courier New");
    setUserNumber(NewObjectKey, u"ChartFontPitch", 2);
    setUserNumber(NewObjectKey, u"ChartFontFamily", 2);
    EXPECT_EQ(options().getFont(NewObjectOptions::ChartKind).lfPitchAndFamily, 0x22);

    // The record is changed in place through the pointer; the group writes these changes at
    // shut-down without a separate call to set them.
    LOGFONTW* field = options().getFontRecord(NewObjectOptions::FieldKind);
    ASSERT_NE(field, nullptr);
    field->lfPitchAndFamily = 0x31;
    field->lfHeight = 240;
    options().setFontColour(NewObjectOptions::FieldKind, 0x00FF00);
    shutDown();
    EXPECT_EQ(userNumber(NewObjectKey, u"ChartFontPitch"), 2u);
    EXPECT_EQ(userNumber(NewObjectKey, u"ChartFontFamily"), 2u);
    // The face was never stored or changed, but the record was asked for, so it is written out in
    // full with its defaults.
    EXPECT_EQ(userText(NewObjectKey, u"FieldFontFace"), u"Arial");
    EXPECT_EQ(userNumber(NewObjectKey, u"FieldFontPitch"), 1u);
    EXPECT_EQ(userNumber(NewObjectKey, u"FieldFontFamily"), 3u);
    EXPECT_EQ(userNumber(NewObjectKey, u"FieldFontTwipSize"), 240u);
    EXPECT_EQ(userNumber(NewObjectKey, u"FieldFontColor"), 0x00FF00u);
    EXPECT_EQ(userText(NewObjectKey, u"FieldFontUnderline"), u"No");
    // The point size is read as a second choice but the size goes back in twips, so an old point
    // size cannot compete with it.
    EXPECT_FALSE(userHas(NewObjectKey, u"FieldFontPointSize")) << "never written";
    EXPECT_FALSE(userHas(NewObjectKey, u"TextFontFace")) << "not asked for in this run";

    // This is a new run that reads what was just written, which closes the circle from record to
    // registry and back.
    EXPECT_EQ(options().getFont(NewObjectOptions::FieldKind).lfPitchAndFamily, 0x31);
    EXPECT_EQ(options().getFont(NewObjectOptions::FieldKind).lfHeight, 240);
    EXPECT_EQ(options().getFont(NewObjectOptions::ChartKind).lfPitchAndFamily, 0x22);
}

TEST_F(NewObjectOptionsTest, FormatsAreKeptByClassOfValueType)
{
    // Types 0 to 6 share class 0 and the text types 11 to 13 share class 6. Type 15 has class 5,
    // so the class numbers do not follow the type numbers. -1 means that the type has no format.
    const std::pair<int32_t, int32_t> classes[] = {{0, 0}, {5, 0}, {6, 0}, {7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 6},
        {12, 6}, {13, 6}, {14, -1}, {15, 5}, {16, -1}, {20, -1}, {-1, -1}};
    for (const auto& [type, valueClass] : classes)
        EXPECT_EQ(ValueTypeClass(type), valueClass) << type;
    // The pointers are compared, not the contents: types of one class share a single format
    // object, so a change made for one of them shows in the others.
    EXPECT_EQ(options().getObjectFormat(13), options().getObjectFormat(11));
    EXPECT_EQ(options().getObjectFormat(3), options().getObjectFormat(6));
    EXPECT_NE(options().getObjectFormat(6), options().getObjectFormat(7));
    EXPECT_EQ(options().getObjectFormat(14), nullptr);
    EXPECT_EQ(options().getBorderFormat(14), nullptr);
    EXPECT_EQ(options().getBorderFormat(12), options().getBorderFormat(13));
    EXPECT_EQ(options().getDefaultFormatName(), CString(u"<Default Format>"));
}

// Names are matched exactly, letter case included. A text that is not among the names leaves the
// default of a plain format in place.
TEST_F(NewObjectOptionsTest, StoredFormatValuesAreReadByTheirNames)
{
    // Middle is not a name of a horizontal alignment, and the lower-case left on the next line
    // differs from the known name by its case alone.
    setUserText(NewObjectKey, u"DateHorizontalAlignment", u"Middle");
    setUserText(NewObjectKey, u"TimeHorizontalAlignment", u"left");
    setUserText(NewObjectKey, u"CurrencyHorizontalAlignment", u"Right");
    setUserText(NewObjectKey, u"NumericVisible", u"No");
    setMachineText(NewObjectKey, u"NumericExpand", u"Yes");
    setUserNumber(NewObjectKey, u"NumericRotation", 90);
    setUserText(NewObjectKey, u"CurrencyLeftLineStyle", u"Double");
    setUserText(NewObjectKey, u"CurrencyTopLineStyle", u"double");
    setUserText(NewObjectKey, u"CurrencyDropShadow", u"Yes");
    // Colours of formats are kept as hexadecimal text, unlike the font colours, which are registry
    // numbers.
    setUserText(NewObjectKey, u"CurrencyBackgroundColour", u"0xff00");

    const RDReportObjectFormat plain;
    EXPECT_EQ(options().getObjectFormat(9)->getHorAlignment(), plain.getHorAlignment()) << "not one of the names";
    EXPECT_EQ(options().getObjectFormat(10)->getHorAlignment(), plain.getHorAlignment()) << "names are exact";
    EXPECT_EQ(options().getObjectFormat(7)->getHorAlignment(), 3);
    // Type 2 belongs to class 0, so its values are stored under names beginning with Numeric.
    const RDReportObjectFormat* number = options().getObjectFormat(2);
    EXPECT_EQ(number->getVisible(), 0);
    // The value stored as Expand is the format's can-grow flag.
    EXPECT_EQ(number->getCanGrow(), 1) << "the machine default";
    EXPECT_EQ(number->getRotation(), 90);
    EXPECT_EQ(number->getKeepObjectTogether(), 1);
    EXPECT_EQ(number->getCloseAtPageBreak(), 0);

    const RDAdornmentType plainBorder;
    const RDAdornmentType* currency = options().getBorderFormat(7);
    // Double is style 2; the top line with double in lower case keeps the default style.
    EXPECT_EQ(currency->getLeftLineStyle(), 2);
    EXPECT_EQ(currency->getTopLineStyle(), plainBorder.getTopLineStyle());
    EXPECT_EQ(currency->getHasDropShadow(), 1);
    EXPECT_EQ(currency->getBackColor(), 0xFF00u);
    // No foreground colour is stored, so the border takes the system's colour for window text.
    EXPECT_EQ(currency->getBorderColor(), GetSysColor(COLOR_WINDOWTEXT));
    // 0xFFFFFFFF marks the missing background; it is not a colour that could be drawn.
    EXPECT_EQ(options().getBorderFormat(8)->getBackColor(), 0xFFFFFFFFu) << "no background";
}

TEST_F(NewObjectOptionsTest, NewFieldObjectsTakeTheGroupsFormatsOfTheirType)
{
    setUserText(NewObjectKey, u"CurrencyKeepObjectTogether", u"No");
    setMachineText(NewObjectKey, u"CurrencyExpand", u"Yes");
    setUserText(NewObjectKey, u"CurrencyBottomLineStyle", u"Dotted");
    setUserText(NewObjectKey, u"CurrencyForegroundColour", u"0xff");
    const NewObjectFormats::Source* previous = NewObjectFormats::installSource(nullptr);
    InstallNewObjectDefaults();
    const RDReportObjectFormatInterface* format = NewObjectFormats::getObjectFormat(7);
    const RDAdornmentTypeInterface* border = NewObjectFormats::getBorderFormat(7);
    // The source hands out the group's own objects and no copies, so both ways have to give the
    // same address.
    EXPECT_EQ(format, options().getObjectFormat(7));
    EXPECT_EQ(border, options().getBorderFormat(7));
    // Two null pointers would have passed the comparisons above, so null is ruled out here before
    // the pointers are used.
    ASSERT_NE(format, nullptr);
    ASSERT_NE(border, nullptr);
    // The source returns the interface; the flags checked below are read from the concrete class.
    const auto* currency = dynamic_cast<const RDReportObjectFormat*>(format);
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->getKeepObjectTogether(), 0);
    EXPECT_EQ(currency->getCanGrow(), 1);
    // Dotted is line style 4, the same number the shut-down test stores and finds under that name.
    EXPECT_EQ(border->getLineStyle(RDAdornmentTypeInterface::Bottom), 4u);
    EXPECT_EQ(border->getBorderLineColour(), 0xFFu);
    EXPECT_EQ(NewObjectFormats::getObjectFormat(14), nullptr) << "a BLOB has no class";
    EXPECT_EQ(NewObjectFormats::getBorderFormat(14), nullptr);
    (void)NewObjectFormats::installSource(previous);
}

// Object formats and borders are tracked apart and by class. Setting one counts as asking for it,
// and then all its values are written, not just the changed ones.
TEST_F(NewObjectOptionsTest, OnlyFormatsReadInARunAreWrittenAtShutDown)
{
    RDReportObjectFormat changed;
    changed.setVisible(0);
    changed.setHorAlignment(8);
    changed.setRotation(270);
    ASSERT_NE(options().setObjectFormat(7, &changed), nullptr);
    RDAdornmentType border;
    border.setBottomLineStyle(4);
    // 9 is not in the list of line styles, so there is no name for it and an empty text is stored.
    border.setRightLineStyle(9);
    border.setBorderColor(0x123456);
    ASSERT_NE(options().setBorderFormat(15, &border), nullptr);
    // Type 14 has no class, so there is no place to keep the format and the call answers with
    // null.
    EXPECT_EQ(options().setObjectFormat(14, &changed), nullptr);
    shutDown();
    EXPECT_EQ(userText(NewObjectKey, u"CurrencyVisible"), u"No");
    // The alignment 8 is stored under the name Bottom, and the next run has to turn that name into
    // 8 again.
    EXPECT_EQ(userText(NewObjectKey, u"CurrencyHorizontalAlignment"), u"Bottom");
    EXPECT_EQ(userNumber(NewObjectKey, u"CurrencyRotation"), 270u);
    // This flag was not changed; it is written because the currency format as a whole was.
    EXPECT_EQ(userText(NewObjectKey, u"CurrencyKeepObjectTogether"), u"Yes");
    EXPECT_EQ(userText(NewObjectKey, u"DateTimeBottomLineStyle"), u"Dotted");
    EXPECT_EQ(userText(NewObjectKey, u"DateTimeRightLineStyle"), u"") << "a style out of the list";
    // The border colour is the value called ForegroundColour, written as hexadecimal text.
    EXPECT_EQ(userText(NewObjectKey, u"DateTimeForegroundColour"), u"0x123456");
    EXPECT_FALSE(userHas(NewObjectKey, u"NumericVisible")) << "never asked for";
    // The currency class had its object format set but not its border, so no line style may appear
    // for it.
    EXPECT_FALSE(userHas(NewObjectKey, u"CurrencyLeftLineStyle"));
    EXPECT_FALSE(userHas(NewObjectKey, u"InsertHeadings")) << "unchanged flags stay unwritten";

    EXPECT_EQ(options().getObjectFormat(7)->getHorAlignment(), 8);
    EXPECT_EQ(options().getObjectFormat(7)->getVisible(), 0);
    EXPECT_EQ(options().getBorderFormat(15)->getBottomLineStyle(), 4);
}

// A flag is read as Yes or No, the user's value or else the machine's, and is written back once it
// has changed.
TEST_F(NewObjectOptionsTest, TheFlagsAreBoundValues)
{
    setUserText(NewObjectKey, u"InsertGroupName", u"No");
    setMachineText(NewObjectKey, u"ReimportSubrptsOnFileOpen", u"Yes");
    // The lower-case no is not recognised, so the flag keeps its default of 1.
    setUserText(NewObjectKey, u"InsertHeadings", u"no");
    EXPECT_EQ(options().insertGroupName, 0);
    EXPECT_EQ(options().reimportSubrptsOnFileOpen, 1);
    EXPECT_EQ(options().insertHeadings, 1) << "letter case counts";
    // The flag was read as 0, so setting it to 1 is a real change and the stored No must turn into
    // Yes.
    options().insertGroupName = 1;
    shutDown();
    EXPECT_EQ(userText(NewObjectKey, u"InsertGroupName"), u"Yes");
}

} // namespace
