// The format pages' value helpers: details across and down a page, the
// numeric edit check, the currency controls and position list against a
// currency format, and a string format's paragraph attributes.
#include "designer/format/FormatPageValueHelpers.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/text/FormatAttributeSet.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBeep.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <array>

namespace {

using namespace formatdialogtest;
using reporttest::EditedReport;

// Sets the four measures that the counting helpers are tested on. The tests pass 0 for the
// direction a call does not look at.
RDMultiColumnInfo valueHelpersLayout(int32_t width, int32_t height, int32_t horizontalGap, int32_t verticalGap)
{
    RDMultiColumnInfo layout;
    layout.detailWidth = width;
    layout.detailHeight = height;
    layout.horizontalGap = horizontalGap;
    layout.verticalGap = verticalGap;
    return layout;
}

// The same table drives both directions. The last detail needs no gap after it, so one gap is
// added to the room before dividing by size plus gap: 11160 / 3240 is 3.44 in the first row, which
// is cut down to 3.
TEST(FormatPageValueHelpersTest, DetailsAcrossAndDownFitThePageWithTheGapAfterEachButTheLast)
{
    const std::array<int32_t, 4> halfInch{720, 720, 720, 720};
    // A size of 0, or a size and gap that add up to 0 or less, gives one detail instead of a
    // division. Too little room gives 0, and a quotient too large for the 16-bit count stops at
    // INT16_MAX, as in the last row.
    const struct {
        int32_t page;
        std::array<int32_t, 4> margins;
        int32_t size;
        int32_t gap;
        int16_t count;
    } cases[] = {
        {12240, halfInch, 2880, 360, 3},           // (360 - 720 - 720 + 12240) / 3240
        {12240, halfInch, 0, 360, 1},              // no size: one detail
        {12240, {7000, 7000, 0, 0}, 2880, 360, 0}, // margins wider than the page
        {12240, halfInch, 360, -360, 1},           // size and gap add up to nothing
        {12240, halfInch, 100, -300, 1},           // and below nothing
        {12240, halfInch, 12240, 0, 0},            // wider than the room
        {2000000000, {0, 0, 0, 0}, 1, 0, INT16_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " gap " + std::to_string(c.gap));
        EXPECT_EQ(CountDetailsAcross(c.page, c.margins, valueHelpersLayout(c.size, 0, c.gap, 0)), c.count);
        // Across reads the first two margins and down the last two, so the pairs change places to
        // give the down count the same room. Without this the row with margins of 7000 would not
        // come out as 0 down the page.
        const std::array<int32_t, 4> turned{c.margins[2], c.margins[3], c.margins[0], c.margins[1]};
        EXPECT_EQ(CountDetailsDown(c.page, 0, turned, valueHelpersLayout(0, c.size, 0, c.gap)), c.count);
    }
    // The second argument is height already taken on the page. Here 14000 / 1440 is 9.72 and gives
    // 9, while without the 400 it would be exactly 10, so the row shows that the height is
    // subtracted.
    EXPECT_EQ(CountDetailsDown(15840, 400, halfInch, valueHelpersLayout(0, 1440, 0, 0)), 9)
        << "(15840 - 1440 - 400) / 1440";
}

TEST(FormatPageValueHelpersTest, DownThePageOnlyTheShownSectionsOutsideTheDetailsTakeRoom)
{
    EditedReport report(0);
    RDReportDefinition& definition = report.definition();
    // The call fills in both directions of the page: cy serves the counts down and cx the count
    // across.
    SIZE page{0, 0};
    definition.getPrintablePageWidth(page);
    ASSERT_GT(page.cy, 4000);
    // Only a shown page header of 400 twips is left outside the details.
    const RDSectionList& sections = definition.getSections();
    // Every section starts at height 0, so the sum checked below can come only from the heights
    // set after this loop.
    for (int32_t i = 0; i < sections.getSize(); ++i)
        sections.section(i)->setHeight(0);
    report.section(RDAreaPairCode::PageKind, true)->setHeight(400);
    RDSection* reportHeader = report.section(RDAreaPairCode::ReportKind, true);
    // The report header is given a height and then suppressed. Counting it would make the sum 1400
    // instead of 400.
    reportHeader->setHeight(1000);
    RDSectionOptions suppressed = reportHeader->getSectionOptions();
    suppressed.visible = 0;
    ASSERT_EQ(reportHeader->setSectionOptions(suppressed), Status::Ok);
    // The detail section is shown but is itself what gets repeated down the page, so its 3000 must
    // stay out of the sum too.
    report.detail()->setHeight(3000);
    EXPECT_EQ(SumShownNonDetailSectionHeights(definition), 400);

    const std::array<int32_t, 4> margins{720, 720, 720, 720};
    const RDMultiColumnInfo layout = valueHelpersLayout(2880, 1000, 360, 0);
    int16_t down = 0;
    // The last argument tells whether the page is a mailing-label page. With false the 400 of the
    // page header comes off the height along with the two margins of 720.
    CountDetailsDown(definition, margins, layout, down, false);
    EXPECT_EQ(down, (page.cy - 1440 - 400) / 1000);
    CountDetailsDown(definition, margins, layout, down, true);
    EXPECT_EQ(down, (page.cy - 1440) / 1000) << "the mailing-label page leaves the sections out";
    int16_t across = 0;
    CountDetailsAcross(definition, margins, layout, across);
    // The gap of 360 is added once and the side margins taken off, then the room is divided by
    // 2880 + 360.
    EXPECT_EQ(across, (360 - 1440 + page.cx) / 3240);
    CountDetailsAcross(definition, margins, valueHelpersLayout(0, 1000, 360, 0), across);
    EXPECT_EQ(across, 1);
}

// The check is on characters, not on a readable number: an empty text and a lone separator pass,
// while a sign, an exponent, a space or a second separator fails.
TEST(FormatPageValueHelpersTest, ANumericTextIsDigitsWithOneUserDecimalSeparator)
{
    const struct {
        const char* locale;
        const char16_t* text;
        int passes;
    } cases[] = {
        {"en_US.UTF-8", u"12.5", 1}, {"en_US.UTF-8", u"12.5.1", 0}, {"en_US.UTF-8", u"-3", 0},
        {"en_US.UTF-8", u"1e3", 0}, {"en_US.UTF-8", u"", 1}, {"en_US.UTF-8", u".", 1},
        {"en_US.UTF-8", u"12,5", 0}, {"de_DE.UTF-8", u"12.5", 0}, {"de_DE.UTF-8", u"12,5", 1},
        {"de_DE.UTF-8", u"1,2,5", 0}, {"en_US.UTF-8", u"+3", 0}, {"en_US.UTF-8", u"3 ", 0},
    };
    for (const auto& c : cases) {
        // The helper is given only the text, so the separator comes from the user's locale. The
        // locale is set before each call and put back at the end of each round, which lets the
        // same "12.5" pass in one row and fail in another.
        FormatDialogLocale locale(c.locale);
        EXPECT_EQ(IsDigitsWithDecimalSeparator(CString(c.text)), c.passes) << c.locale << " " << CString(c.text).ToUtf8();
    }
}

TEST(FormatPageValueHelpersTest, ANumericEditRefusedBeepsAndShowsThePreviousTextAgain)
{
    // This installs the standard controls, so it has to come before the Static and Edit windows
    // are created.
    FormatDialogResources resources;
    FormatDialogLocale locale("en_US.UTF-8");
    HWND dialog = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control id. The helper is given the dialog
    // and the id 77, not the edit's own handle.
    HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD, 0, 0, 100, 20, dialog,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(77)), nullptr, nullptr);
    // In the last two rows the bad character stands tenth and ninth. The tenth is past the part
    // that is judged, so that text is accepted and stays whole; the ninth is still inside it, so
    // that text is refused.
    const struct {
        const char16_t* typed;
        int answer;
        const char16_t* shown;
    } cases[] = {
        {u"12.5", 1, u"12.5"},
        {u"", 1, u""},
        {u"12.5.1", 0, u"1.25"},
        {u"123456789x", 1, u"123456789x"}, // judged by its first nine characters
        {u"12345678x9", 0, u"1.25"},
    };
    for (const auto& c : cases) {
        ::SetWindowTextW(edit, c.typed);
        // The count of beeps runs on across calls, so only the difference from this reading
        // belongs to the row: one beep for a refusal, none for an accepted text.
        const uint32_t beeps = MessageBeepCount();
        EXPECT_EQ(ValidateNumericEdit(dialog, 77, CString(u"1.25")), c.answer) << CString(c.typed).ToUtf8();
        EXPECT_EQ(MessageBeepCount() - beeps, c.answer ? 0u : 1u);
        EXPECT_EQ(CString(ControlText(edit)), CString(c.shown));
    }
    // Destroying the parent destroys the edit with it.
    DestroyWindow(dialog);
}

TEST(FormatPageValueHelpersTest, TheCurrencyPositionListMapsBothWaysByNegativeType)
{
    // Rows: the list entry of positions 0 to 3, then the position of entries 0 to 3.
    const struct {
        int32_t negativeType;
        int32_t entries[4];
        int32_t positions[4];
    } cases[] = {
        {0, {0, 0, 1, 1}, {0, 3, 0, 0}},
        {1, {0, 1, 2, 2}, {0, 1, 2, 0}},
        {2, {0, 0, 2, 1}, {1, 3, 2, 0}},
        {3, {0, 1, 3, 2}, {0, 1, 3, 2}},
        {-1, {0, 1, 3, 2}, {0, 1, 3, 2}},
        {7, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    // Negative type -1 maps just as type 3 does, and the unknown type 7 sends everything to 0.
    for (const auto& c : cases) {
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(CurrencyPositionToListIndex(c.negativeType, k), c.entries[k])
                << "negative " << c.negativeType << " position " << k;
            EXPECT_EQ(ListIndexToCurrencyPosition(c.negativeType, k), c.positions[k])
                << "negative " << c.negativeType << " entry " << k;
        }
        // An index of -1 passes through unchanged both ways, whatever the negative type, while a
        // position past the last one falls back to entry 0.
        EXPECT_EQ(CurrencyPositionToListIndex(c.negativeType, -1), -1);
        EXPECT_EQ(ListIndexToCurrencyPosition(c.negativeType, -1), -1);
        EXPECT_EQ(CurrencyPositionToListIndex(c.negativeType, 4), 0);
    }
    // Every entry shown for a negative type leads back to a position showing it.
    for (int32_t negative = -1; negative < 4; ++negative)
        for (int32_t entry = 0; entry < CurrencyPositionEntryCount(negative); ++entry)
            EXPECT_EQ(CurrencyPositionToListIndex(negative, ListIndexToCurrencyPosition(negative, entry)), entry);
}

// The two controls hold one type between them. An unset type leaves the box at its third state, 2,
// with no radio chosen; type 0 clears the box; types 1 and 2 check it and choose radio 0 or 1.
TEST(FormatPageValueHelpersTest, TheSymbolTypeShowsInTheEnableBoxAndRadiosAndComesBack)
{
    const struct {
        bool set;
        int32_t type;
        int32_t enable;
        int32_t radio;
        int32_t back;
    } cases[] = {
        {false, 1, 2, -1, -1}, {true, 0, 0, 0, 0}, {true, 1, 1, 0, 1}, {true, 2, 1, 1, 2},
    };
    for (const auto& c : cases) {
        // A start value that no row expects makes an output left unwritten show up as a failure.
        int32_t enable = -9;
        int32_t radio = -9;
        CurrencySymbolTypeToControls(c.set, c.type, enable, radio);
        EXPECT_EQ(enable, c.enable) << c.type;
        EXPECT_EQ(radio, c.radio) << c.type;
        // The way back takes the radio first and the box second, the reverse of the outputs above.
        // With the box checked the type is the radio plus one; with it cleared the type is 0
        // although radio 0 is chosen.
        EXPECT_EQ(ControlsToCurrencySymbolType(radio, enable), c.back) << c.type;
    }
    // Value type 7 is the currency one, whose settings the next test reads, so it is left out of
    // the plain numbers, and so is -1.
    EXPECT_EQ(IsNonCurrencyNumberValueType(6), 1);
    EXPECT_EQ(IsNonCurrencyNumberValueType(0), 1);
    EXPECT_EQ(IsNonCurrencyNumberValueType(7), 0);
    EXPECT_EQ(IsNonCurrencyNumberValueType(-1), 0);
}

TEST(FormatPageValueHelpersTest, TheCurrencySymbolStartsAgainFromTheDesignersDefaults)
{
    VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    ASSERT_NE(settings, nullptr);
    const RDNumericFieldFormat& defaults = settings->getSettingsForValueType(7)->getCurrencyFormat();
    RDNumericFieldFormat currency;
    currency.setCurrencySymbol(CString(u"XYZ"));
    // Each value is picked to differ from the default, whatever that is, so the comparisons after
    // the reset cannot pass on values that were equal from the start.
    currency.setCurrencySymbolType(defaults.getCurrencySymbolType() == 2 ? 1 : 2);
    currency.setCurrencyPositionType(defaults.getCurrencyPositionType() == 3 ? 0 : 3);
    // The mask is cleared after the setters, so the format carries nothing, and the bits checked
    // at the end must have been set by the reset.
    currency.setSetMask(0);
    // With null for the settings the reset answers false and leaves the symbol as it was. The call
    // without that argument takes the designer's own settings.
    EXPECT_FALSE(ResetCurrencySymbolFromDefaults(currency, nullptr));
    EXPECT_EQ(currency.getCurrencySymbol(), CString(u"XYZ"));
    ASSERT_TRUE(ResetCurrencySymbolFromDefaults(currency));
    EXPECT_EQ(currency.getCurrencySymbol(), defaults.getCurrencySymbol());
    EXPECT_EQ(currency.getCurrencySymbolType(), defaults.getCurrencySymbolType());
    EXPECT_EQ(currency.getCurrencyPositionType(), defaults.getCurrencyPositionType());
    for (uint32_t bit : {RDNumericFieldFormat::CurrencySymbolBit, RDNumericFieldFormat::CurrencySymbolTypeBit,
             RDNumericFieldFormat::CurrencyPositionTypeBit})
        EXPECT_TRUE(currency.carries(bit)) << bit;
}

TEST(FormatPageValueHelpersTest, AStringFormatGivesTheParagraphGroupsItSetsAndAlwaysTheDuplicateOption)
{
    RDFieldFormat plain;
    // With an empty mask the string format sets no paragraph group, which leaves the duplicate
    // option of the common format as the only thing to hand over.
    plain.getStringFormat().setSetMask(0);
    plain.getCommonFormat().setSuppressIfDuplicated(1);
    FormatAttributeSet attributes;
    // The attributes start with an alignment already in them, to show that the call adds groups to
    // the set and does not clear it first.
    attributes.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::AlignmentGroup;
    attributes.words[FormatAttributeSet::AlignmentWord] = 2;
    RDTextObject::TextFormatOptions options;
    // The spacing is not kept in the same way: the 5 is replaced by the not-set value when the
    // format carries no character spacing.
    int32_t spacing = 5;
    StringFormatToTextAttributes(plain, attributes, options, spacing);
    EXPECT_EQ(attributes.words[FormatAttributeSet::MaskWord], FormatAttributeSet::AlignmentGroup);
    EXPECT_EQ(attributes.words[FormatAttributeSet::AlignmentWord], 2);
    EXPECT_EQ(spacing, NotSetCharacterSpacing);
    EXPECT_EQ(options.mask, RDTextObject::SuppressIfDuplicatedOption);
    EXPECT_EQ(options.suppressIfDuplicated, 1);

    RDFieldFormat set;
    RDStringFieldFormat& string = set.getStringFormat();
    string.setLeftIndent(100);
    string.setFirstLineIndent(50);
    string.setRightIndent(25);
    string.setReadingOrder(1);
    string.setCharacterSpacing(240);
    string.setMaxNumberOfLines(3);
    // The mask is written after the setters so that it holds exactly these four groups, whatever
    // the setters did to it.
    string.setSetMask(RDStringFieldFormat::IndentsBit | RDStringFieldFormat::ReadingOrderBit
        | RDStringFieldFormat::CharacterSpacingBit | RDStringFieldFormat::MaxNumberOfLinesBit);
    FormatAttributeSet fresh;
    RDTextObject::TextFormatOptions lines;
    StringFormatToTextAttributes(set, fresh, lines, spacing);
    // Only two of the four groups land in this mask. Character spacing comes back through its own
    // argument and the line limit through the options.
    EXPECT_EQ(fresh.words[FormatAttributeSet::MaskWord],
        FormatAttributeSet::IndentsGroup | FormatAttributeSet::ReadingOrderGroup);
    EXPECT_EQ(fresh.words[FormatAttributeSet::LeftIndentWord], 100);
    EXPECT_EQ(fresh.words[FormatAttributeSet::FirstLineIndentWord], 50);
    EXPECT_EQ(fresh.words[FormatAttributeSet::RightIndentWord], 25);
    EXPECT_EQ(fresh.words[FormatAttributeSet::ReadingOrderWord], 1);
    EXPECT_EQ(fresh.words[FormatAttributeSet::LineSpacingKindWord], -1) << "line spacing keeps its unset values";
    EXPECT_EQ(spacing, 240);
    // The duplicate option is in the mask although this format was never given a value for it.
    EXPECT_EQ(lines.mask, RDTextObject::MaxLinesOption | RDTextObject::SuppressIfDuplicatedOption);
    EXPECT_EQ(lines.maxNumberOfLines, 3);
}

} // namespace
