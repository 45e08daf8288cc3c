// The Tabs page's values: stops set and deleted in position order, typed
// positions truncated to the hundredth from their digits, and the twips
// they come from and go back to.
#include "designer/format/TabStopValues.h"

#include "foundation/strings/NumberText.h"
#include "objects/text/RDTabStop.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;

// The list's twips, deleting its stops.
std::vector<int32_t> tabStopValuesTwips(RDTabStopList& list)
{
    std::vector<int32_t> twips;
    for (int32_t index = 0; index < list.getSize(); ++index)
        twips.push_back(list.stop(index)->getPosition());
    // The positions are copied out before this, because the stops are gone once it runs; a list
    // passed in comes back empty and has no stops left to clean up.
    list.deleteAll();
    return twips;
}

// setStop returns the index of the stop in position order. The stop at 4 goes in first at index 0,
// then the one at 2.5 takes index 0 and moves it to index 1.
TEST(TabStopValuesTest, SettingAPositionAgainChangesThatStop)
{
    TabStopValues values;
    values.twipsPerUnit = 567;
    ASSERT_EQ(values.setStop(CString(u"4"), u'.'), 0);
    values.currentAlignment = TabStopValues::RightAlignment;
    EXPECT_EQ(values.setStop(CString(u"2.5"), u'.'), 0) << "before the stop at 4";
    values.currentAlignment = TabStopValues::CentreAlignment;
    // "2.5" and "2.50" both read as 250 hundredths, so this finds the stop already there and gives
    // it the current alignment; the count stays at two.
    EXPECT_EQ(values.setStop(CString(u"2.50"), u'.'), 0);
    ASSERT_EQ(values.stops.size(), 2u);
    EXPECT_EQ(values.stops[0].position, 250);
    EXPECT_EQ(values.stops[0].alignment, TabStopValues::CentreAlignment);
    EXPECT_EQ(TabStopValues::positionText(values.stops[0].position, u'.'), CString(u"2.50"));
    EXPECT_EQ(values.stops[1].position, 400);
}

TEST(TabStopValuesTest, PositionsAreTruncatedToTheHundredthFromTheirDigits)
{
    // Positions such as 2.3, 0.29 and 4.35 have no exact binary form: 0.29 times 100 in doubles
    // falls just under 29 and would truncate to 28. Working from the digits gives 29. The upper
    // limit applies to the position as typed, so 500.001 is refused although its first two
    // decimals would truncate to exactly 500.00.
    const struct {
        const char16_t* text;
        bool valid;
        int32_t hundredths;
    } cases[] = {
        {u"2.559", true, 255}, {u"2.3", true, 230},    {u"0.29", true, 29}, {u"4.35", true, 435},
        {u"500", true, 50000}, {u"0", false, 0},       {u"-1", false, 0},   {u"500.01", false, 0},
        {u"x", false, 0},      {u"500.001", false, 0}, {u"", false, 0},
    };
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        FormatDialogLocale scoped(locale);
        const char16_t separator = UserDecimalChar();
        for (const auto& c : cases) {
            CString text(c.text);
            // The cases are written with a point and take the user's separator here, so "2.559"
            // becomes "2,559" under the German locale. Replace needs a terminated string, hence
            // the array of two.
            const char16_t replacement[2] = {separator, u'\0'};
            text.Replace(u".", replacement);
            SCOPED_TRACE(std::string(locale) + " " + text.ToUtf8());
            // No case expects -7, so a position accepted but never written would show up as a
            // mismatch.
            int32_t position = -7;
            EXPECT_EQ(TabStopValues::readPosition(text, separator, position), c.valid);
            if (c.valid) {
                EXPECT_EQ(position, c.hundredths);
            }
            // A new object for each case keeps earlier stops out of the result; a refused text
            // gives a negative index.
            TabStopValues values;
            EXPECT_EQ(values.setStop(text, separator) >= 0, c.valid);
        }
    }
}

TEST(TabStopValuesTest, StopsOpenInTheUnitAndReturnInTwips)
{
    // 720 twips are 1.2698 units of 567, shown as 1.27, and 1.27 times 567 is 720.09, which comes
    // back as 720. In units of 1440 they are exactly 0.50.
    const struct {
        int32_t twipsPerUnit;
        const char16_t* shown;
    } cases[] = {{567, u"1.27"}, {1440, u"0.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twipsPerUnit);
        RDTabStopList list;
        RDTabStop stop(720, TabStopValues::DecimalAlignment);
        list.add(&stop);
        TabStopValues values;
        values.load(list, c.twipsPerUnit);
        // The stop is a local variable, so the list lets go of its pointer this way and not
        // through deleteAll. The values read below must therefore be copies made by load.
        list.setSize(0);
        ASSERT_EQ(values.stops.size(), 1u);
        EXPECT_EQ(TabStopValues::positionText(values.stops[0].position, u'.'), CString(c.shown));
        EXPECT_EQ(values.stops[0].alignment, TabStopValues::DecimalAlignment);
        RDTabStopList back;
        ASSERT_TRUE(values.getTabStops(back));
        EXPECT_EQ(tabStopValuesTwips(back), std::vector<int32_t>{720});
    }
    // The way back rounds to the nearest twip: 0.29 times 1440 is 417.6 and gives 418. The stops
    // come out by position, not in the order typed.
    TabStopValues inches;
    inches.twipsPerUnit = 1440;
    for (const char16_t* typed : {u"2.3", u"0.29", u"4.35"})
        inches.setStop(CString(typed), u'.');
    RDTabStopList back;
    ASSERT_TRUE(inches.getTabStops(back));
    EXPECT_EQ(tabStopValuesTwips(back), (std::vector<int32_t>{418, 3312, 6264}));
}

// deleteStop returns the index to select next. Removing the last of three gives 1, removing the
// first of two gives 0, as the later stop moves down, and an empty list gives -1 before and after
// the call.
TEST(TabStopValuesTest, DeletingSelectsTheStopNowAtThatPlace)
{
    TabStopValues values;
    for (const char16_t* typed : {u"1", u"2", u"3"})
        values.setStop(CString(typed), u'.');
    EXPECT_EQ(values.deleteStop(2), 1) << "the new last one";
    EXPECT_EQ(values.deleteStop(0), 0);
    EXPECT_EQ(values.deleteStop(0), -1) << "none left";
    EXPECT_TRUE(values.stops.empty());
    EXPECT_EQ(values.deleteStop(0), -1);
}

} // namespace
