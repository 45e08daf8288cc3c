// The Line and Box pages' values on real lines and boxes of a report: what
// they load, their rules between the controls, and the command OK makes,
// run through the document's history.
#include "designer/format/LineBoxFormatCommand.h"
#include "designer/format/LineBoxFormatValues.h"
#include "designer/format/RoundBoxValues.h"

#include "commands/framework/RDReportCommand.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

#include <memory>

namespace {

using namespace formatcommandstest;

using LB = LineBoxFormatValues;

// Loads page values from lines and boxes placed in a report, changes them as the controls would,
// and checks the objects after the resulting command has run through the document. The helpers
// borderOf and formatOf read an object's current state, which serves both as the baseline a
// command is built against and as the result to check. MakeLineBoxCommand returns null when
// nothing differs, and runFor reports that as false. Values are constructed with false for lines
// and true for boxes, and must be loaded before a command is made from them. Some tests exercise
// the values alone, without a command.
class LineBoxFormatValuesTest : public FormatCommandsTest {
protected:
    // The cast result is dereferenced at once, so the object must carry an RDAdornmentType.
    // formatOf has the same precondition for its format.
    static const RDAdornmentType& borderOf(const RDReportObject& object)
    {
        return *dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    }
    static const RDReportObjectFormat& formatOf(const RDReportObject& object)
    {
        return *dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
    }
    // The command for one object, run.
    bool runFor(RDReportObject& object, const LB& values, const RoundBoxValues* rounding = nullptr)
    {
        std::unique_ptr<RDReportCommand> command =
            MakeLineBoxCommand(document, {&object}, formatOf(object), borderOf(object), values, rounding);
        if (!command)
            return false;
        // The document takes over the command, hence release; 0 is the success result.
        EXPECT_EQ(document->executeCommand(command.release()), 0u);
        return true;
    }
    // Changes a copy of the object's border and sets the whole copy back, so attributes the
    // callback leaves alone keep their values. This prepares the starting state directly, without
    // a command. A failed ASSERT ends this helper but not the calling test.
    void giveBorder(RDReportObject& object, const std::function<void(RDAdornmentType&)>& change)
    {
        RDAdornmentType border(borderOf(object), false);
        change(border);
        ASSERT_EQ(object.setAdornmentType(border), 0u);
    }
};

TEST_F(LineBoxFormatValuesTest, ADoubleLineOpensAsSingleAndIsSavedSingle)
{
    RDLineObject* line = placeLine(report.detail(), RECT{100, 100, 2000, 100});
    giveBorder(*line, [](RDAdornmentType& border) { border.setTopLineStyle(RDAdornmentTypeInstance::DoubleLine); });
    LB values(false);
    values.loadFromLine(*line);
    EXPECT_EQ(values.styleIndex, LB::StyleSingle);
    // The colour is the one edit, yet the command also writes the style the page showed, so the
    // double line becomes single.
    values.lineColour = 0x0000FF;
    ASSERT_TRUE(runFor(*line, values));
    EXPECT_EQ(borderOf(*line).getTopLineStyle(), RDAdornmentTypeInstance::SingleLine);
    EXPECT_EQ(borderOf(*line).getBorderColor(), 0x0000FFu);
}

TEST_F(LineBoxFormatValuesTest, ARoundedBoxClosesItsBorderAndDropsItsShadowUntouched)
{
    RDBoxObject* box = placeBox(report.detail(), RECT{100, 100, 2000, 900});
    giveBorder(*box, [](RDAdornmentType& border) {
        border.setCorners(200, 200);
        border.setHasDropShadow(1);
    });
    // Establishes that the box does not close at page breaks yet, so the true result further down
    // can be credited to the command.
    ASSERT_FALSE(box->closesAtPageBreak());
    LB values(true);
    values.loadFromBox(*box);
    RoundBoxValues rounding;
    rounding.loadFromBox(*box);
    ASSERT_TRUE(rounding.hasRounding());
    EXPECT_EQ(values.dropShadow, LB::Set);
    // Rounding overrides two controls the user has not touched: the border is closed, the shadow
    // is cleared, and both are disabled. The command then writes these forced states to the box.
    values.followRounding(rounding.hasRounding(), !rounding.isSet());
    EXPECT_EQ(values.closeBorder, LB::Set);
    EXPECT_EQ(values.dropShadow, LB::Clear);
    EXPECT_FALSE(values.shadowAndCloseEnabled());
    ASSERT_TRUE(runFor(*box, values, &rounding));
    EXPECT_TRUE(box->closesAtPageBreak());
    EXPECT_EQ(borderOf(*box).getHasDropShadow(), 0);

    // The rounding gone, both are free again with what they showed before.
    values.followRounding(false, false);
    EXPECT_TRUE(values.shadowAndCloseEnabled());
    // The values were not reloaded after the command, so these are the states first read from the
    // box. Rounding must therefore remember them rather than overwrite them for good.
    EXPECT_EQ(values.dropShadow, LB::Set);
    EXPECT_EQ(values.closeBorder, LB::Clear);
}

TEST_F(LineBoxFormatValuesTest, MixedLinesReadMoveOnlyVerticalOnesReadExtend)
{
    // Equal left and right make a line vertical; equal top and bottom make it horizontal. One line
    // that is not vertical is enough for the label to read as a move.
    RDLineObject* vertical = placeLine(report.detail(), RECT{100, 0, 100, 900});
    RDLineObject* otherVertical = placeLine(report.detail(), RECT{300, 0, 300, 900});
    RDLineObject* horizontal = placeLine(report.detail(), RECT{100, 100, 2000, 100});
    // The same blank format and border go into both loads, so the differing results come from the
    // lines themselves.
    RDReportObjectFormat format;
    RDAdornmentType border;
    LB mixed(false);
    mixed.loadFromLines({vertical, horizontal}, format, border);
    EXPECT_EQ(mixed.orientation, LB::MixedOrientation);
    EXPECT_TRUE(mixed.extendReadsMove());
    LB verticals(false);
    verticals.loadFromLines({vertical, otherVertical}, format, border);
    EXPECT_FALSE(verticals.extendReadsMove());
    LB one(false);
    one.loadFromLine(*horizontal);
    EXPECT_TRUE(one.extendReadsMove());
}

TEST_F(LineBoxFormatValuesTest, DottedMakesAHairlineAndDisablesTheWidthsAWidthMakesItSingle)
{
    LB values(true);
    values.styleIndex = LB::StyleSingle;
    values.lineWidth = 40;
    // Dotted allows no width but the hairline: 40 falls to 0, button 0 shows as pressed, and the
    // width text is the one for 0.
    values.chooseStyle(LB::StyleDotted);
    EXPECT_EQ(values.lineWidth, 0);
    EXPECT_FALSE(values.widthButtonsEnabled());
    EXPECT_EQ(values.pressedWidthButton(), 0);
    EXPECT_EQ(values.widthTextId(), 21000u);
    // The click takes effect although the buttons were disabled. Button 3 means a width of 30 and
    // text 21003, and since a dotted line cannot have that width the style returns to single.
    values.clickWidth(3);
    EXPECT_EQ(values.lineWidth, 30);
    EXPECT_EQ(values.styleIndex, LB::StyleSingle);
    EXPECT_TRUE(values.widthButtonsEnabled());
    EXPECT_EQ(values.widthTextId(), 21003u);
    // Read-only disables the width buttons even though the single style would allow them.
    values.readOnly = LB::Set;
    EXPECT_FALSE(values.widthButtonsEnabled());
}

TEST_F(LineBoxFormatValuesTest, ClearingTheFillStoresNoFillAndIndeterminateLeavesEachFill)
{
    RDBoxObject* red = placeBox(report.detail(), RECT{100, 100, 2000, 900});
    RDBoxObject* blue = placeBox(report.detail(), RECT{2100, 100, 4000, 900});
    giveBorder(*red, [](RDAdornmentType& border) { border.setBackColor(0x0000FF); });
    giveBorder(*blue, [](RDAdornmentType& border) { border.setBackColor(0xFF0000); });
    RDReportObjectFormat format;
    format.setSetMask(0);
    RDAdornmentType shared;
    // The set mask names what the objects have in common. With the line width alone in it, the two
    // different fills load as indeterminate.
    shared.setSetMask(RDAdornmentTypeInstance::LineWidthBit);
    LB values(true);
    values.loadFromBoxes({red, blue}, format, shared);
    EXPECT_EQ(values.fill, LB::Indeterminate);
    // A change unrelated to the fill gives the command something to do, which lets the next checks
    // show that each box kept its own colour.
    values.lineWidth = 20 * 2;
    std::unique_ptr<RDReportCommand> command =
        MakeLineBoxCommand(document, {red, blue}, format, shared, values, nullptr);
    ASSERT_TRUE(command);
    ASSERT_EQ(document->executeCommand(command.release()), 0u);
    EXPECT_EQ(borderOf(*red).getBackColor(), 0x0000FFu);
    EXPECT_EQ(borderOf(*blue).getBackColor(), 0xFF0000u);

    // The clear state decides, not the colour passed with it: both boxes end up with NoFill rather
    // than 0xFFFFFF.
    values.clickFill(LB::Clear, 0xFFFFFF);
    command = MakeLineBoxCommand(document, {red, blue}, format, shared, values, nullptr);
    ASSERT_TRUE(command);
    ASSERT_EQ(document->executeCommand(command.release()), 0u);
    EXPECT_EQ(borderOf(*red).getBackColor(), LB::NoFill);
    EXPECT_EQ(borderOf(*blue).getBackColor(), LB::NoFill);
}

TEST_F(LineBoxFormatValuesTest, NothingChangedMakesNoCommand)
{
    RDLineObject* line = placeLine(report.detail(), RECT{100, 100, 2000, 100});
    RDBoxObject* box = placeBox(report.detail(), RECT{100, 200, 2000, 900});
    LB lineValues(false);
    lineValues.loadFromLine(*line);
    EXPECT_FALSE(runFor(*line, lineValues));
    LB boxValues(true);
    boxValues.loadFromBox(*box);
    RoundBoxValues rounding;
    rounding.loadFromBox(*box);
    // Rounding that was loaded but not edited must not count as a change either.
    EXPECT_FALSE(runFor(*box, boxValues, &rounding));
    // Suppress is the inverse of the stored visibility, so setting it makes the box invisible.
    boxValues.suppress = LB::Set;
    EXPECT_TRUE(runFor(*box, boxValues, &rounding));
    EXPECT_FALSE(formatOf(*box).isObjectVisible());
}

TEST_F(LineBoxFormatValuesTest, TheRoundingIsAPercentageOfTheCornerExtent)
{
    RoundBoxValues rounding(96);
    // A value above 100 is refused and leaves the rounding unset, rather than being cut down to
    // 100.
    EXPECT_FALSE(rounding.setPercent(101));
    EXPECT_FALSE(rounding.isSet());
    ASSERT_TRUE(rounding.setPercent(40));
    // At 96 pixels per inch, 40 percent gives 100 pixels, which fits a full extent of 250. In
    // twips that is 100 * 1440 / 96 = 1500, and the percentage read back is again 40.
    EXPECT_EQ(rounding.previewPixels(), 100);
    EXPECT_EQ(rounding.width, 1500) << "100 pixels at 96 per inch";
    EXPECT_EQ(rounding.percent(), 40);
    RDAdornmentType border;
    bool rounded = false;
    rounding.applyTo(border, rounded);
    EXPECT_TRUE(rounded);
    EXPECT_EQ(border.getCornerWidth(), 1500);
    // The border still holds the corners written above, so applying a cleared rounding must
    // actively take the corners bit out of its mask and set rounded back to false.
    rounding.clear();
    rounding.applyTo(border, rounded);
    EXPECT_FALSE(rounded);
    EXPECT_EQ(border.getSetMask() & RDAdornmentTypeInstance::CornersBit, 0u);
}

} // namespace
