// The object, border, field-format and font-colour commands keep whole
// formats as stored images: each runs through the document's history and
// perform, undo and redo set exactly the options, condition formulas and
// bookmarks they captured.
#include "commands/formats/RDChangeAdornmentCommand.h"
#include "commands/formats/RDChangeFieldFontColourCommand.h"
#include "commands/formats/RDChangeFieldFormatCommand.h"
#include "commands/formats/RDChangeFontColourFormulaCommand.h"
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "report/objects/RDReportPartBookmark.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

using namespace formatcommandstest;

namespace {

// Applies the format, border, field-format and font commands to field objects and reads the
// outcome back from the objects. Most tests build a separate value with the wanted options, pass
// it to a new command and give that to the document, whose history then drives undo and redo. The
// small helpers turn a missing formula or bookmark into the text "(none)", so that absence can be
// compared like any other value. Commands given to the document are not deleted by the tests, even
// when they are refused.
const RDReportObjectFormat& objectFormatCommandsFormatOf(const RDReportObject* object)
{
    return *dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat());
}

CString objectFormatCommandsFormulaText(const RDReportObjectFormat& format, int32_t id)
{
    RDFormulaFieldDefinition* formula = format.getConditionFormula(id);
    return formula ? formula->getFormulaText() : CString(u"(none)");
}

CString objectFormatCommandsBookmarkURI(const RDReportObject* object)
{
    const RDReportPartBookmark* bookmark = object->getReportPartBookmark();
    return bookmark ? CString(bookmark->getReportURI()) : CString(u"(none)");
}

// RECT is a plain Windows structure without an equality operator, so the four edges are compared
// one by one.
bool objectFormatCommandsSameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The same id goes into making the formula, storing it in the format and reading it back.
constexpr int32_t ObjectFormatCommandsCanGrowFormula = 57;

class ObjectFormatCommandsTest : public FormatCommandsTest {};

TEST_F(ObjectFormatCommandsTest, FormatUndoAndRedoRestoreOptionsFormulasAndBookmark)
{
    RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 900, 220}, u"Formatted");
    {
        // The old tip, formula and bookmark are put straight on the object, not through commands,
        // so the history holds nothing but the change under test.
        auto* format = dynamic_cast<RDReportObjectFormat*>(object->getDesignObjectFormat());
        format->setToolTipTextValue(u"old tip");
        RDFormulaFieldDefinition* grows = conditionFormula(u"1 > 2", ObjectFormatCommandsCanGrowFormula);
        format->setConditionFormula(grows, ObjectFormatCommandsCanGrowFormula);
        // Gives up this function's use only after the format has taken the formula. The format
        // must still hold it later, because undo is expected to show "1 > 2" again.
        grows->releaseUse();
        auto* own = new RDReportPartBookmark(&report.definition(), object);
        own->setReportURI(u"old");
        object->setReportPartBookmark(own);
    }
    // Starts as a copy of the object's present format, so options not set below keep their values.
    // The copied "1 > 2" is then replaced by storing "3 > 2" under the same id.
    RDReportObjectFormat wanted(objectFormatCommandsFormatOf(object));
    wanted.setToolTipTextValue(u"new tip");
    wanted.setCanGrowFlag(1);
    wanted.setHorAlignment(3);
    RDFormulaFieldDefinition* grows = conditionFormula(u"3 > 2", ObjectFormatCommandsCanGrowFormula);
    wanted.setConditionFormula(grows, ObjectFormatCommandsCanGrowFormula);
    grows->releaseUse();
    // This bookmark and the wanted format are locals that end with the test body, before the
    // fixture and its history do. The command therefore can't rely on their addresses for later
    // steps.
    RDReportPartBookmark bookmark(&report.definition(), object);
    bookmark.setReportURI(u"new");

    ASSERT_EQ(document->executeCommand(new RDChangeObjectFormatCommand(document, object, wanted, -1, &bookmark)),
        Status::Ok);
    EXPECT_EQ(undoName(), u"Change Object Format");
    // Round 0 reads what perform set, then undoes, checks and redoes. Round 1 reads what redo set
    // and undoes from there, so a command that works only once would fail in the second round.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const RDReportObjectFormat& changed = objectFormatCommandsFormatOf(object);
        EXPECT_EQ(changed.getToolTipText(), u"new tip");
        EXPECT_EQ(changed.getCanGrow(), 1);
        EXPECT_EQ(changed.getHorAlignment(), 3);
        EXPECT_EQ(objectFormatCommandsFormulaText(changed, ObjectFormatCommandsCanGrowFormula), u"3 > 2");
        EXPECT_EQ(objectFormatCommandsBookmarkURI(object), u"new");

        ASSERT_EQ(document->undoCommand(), Status::Ok);
        // The format is looked up again instead of being read through the earlier reference, so
        // the check holds whether undo writes into the same format or puts another in its place.
        const RDReportObjectFormat& restored = objectFormatCommandsFormatOf(object);
        EXPECT_EQ(restored.getToolTipText(), u"old tip");
        EXPECT_EQ(restored.getCanGrow(), 0);
        EXPECT_EQ(restored.getHorAlignment(), 0);
        EXPECT_EQ(objectFormatCommandsFormulaText(restored, ObjectFormatCommandsCanGrowFormula), u"1 > 2");
        EXPECT_EQ(objectFormatCommandsBookmarkURI(object), u"old");
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

TEST_F(ObjectFormatCommandsTest, AFormatWithoutBookmarkKeepsTheObjectsOnlyForReportLinks)
{
    struct Case {
        uint32_t kind;
        const char16_t* afterPerform;
    };
    // No bookmark is passed in these cases, so the hyperlink kind decides what perform does with
    // the object's own. The two report kinds keep it, while the website kind drops it: its
    // bookmark goes from "own" to "(none)" and back to "own" on undo.
    const Case cases[] = {
        {RDHyperlinkDrilldown, u"own"},
        {RDHyperlinkReportObject, u"own"},
        {RDHyperlinkWebsite, u"(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 900, 220}, u"Linked");
        // Set before the wanted format is copied from the object, so both have the same kind and
        // the change itself does not alter it.
        object->getDesignObjectFormat()->setHyperlinkKind(c.kind);
        auto* own = new RDReportPartBookmark(&report.definition(), object);
        own->setReportURI(u"own");
        object->setReportPartBookmark(own);
        RDReportObjectFormat wanted(objectFormatCommandsFormatOf(object));
        wanted.setToolTipTextValue(u"linked");
        ASSERT_EQ(document->executeCommand(new RDChangeObjectFormatCommand(document, object, wanted)), Status::Ok);
        EXPECT_EQ(objectFormatCommandsBookmarkURI(object), c.afterPerform);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(objectFormatCommandsBookmarkURI(object), u"own") << "undo puts the saved copy back";
        ASSERT_EQ(report.definition().removeReportObject(object, false), Status::Ok);
        // The undone command could still be redone and refers to the object just removed. Clearing
        // the history drops it before the next case places its own object.
        document->clearCommandHistory();
    }
}

TEST_F(ObjectFormatCommandsTest, AFormatOfAnotherKindOrAGoneObjectIsRefused)
{
    RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 900, 220}, u"Refused");
    // Copied while the object is still in the report, because the format is needed after the
    // removal.
    const RDReportObjectFormat wanted(objectFormatCommandsFormatOf(object));
    // Takes the object out of the report but leaves it alive: the command below still receives the
    // pointer, and the test deletes it at the end.
    ASSERT_EQ(report.definition().removeReportObject(object, false, true), Status::Ok);
    EXPECT_EQ(document->executeCommand(new RDChangeObjectFormatCommand(document, object, wanted)),
        Status::NotSupported);
    // A refused command is not kept, so there is nothing to undo.
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
    delete object;
}

TEST_F(ObjectFormatCommandsTest, ABorderReachingLeftOfTheSectionMovesTheObjectAndUndoMovesItBack)
{
    RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 900, 220}, u"Bordered");
    RDAdornmentType border;
    // The mask names the sides these options carry. Right is not among them, which is why it must
    // still read NoLine after the change.
    border.setSetMask(RDAdornmentTypeInstance::LeftLineStyleBit | RDAdornmentTypeInstance::TopLineStyleBit);
    border.setLeftLineStyle(RDAdornmentTypeInstance::DoubleLine);
    border.setTopLineStyle(RDAdornmentTypeInstance::DoubleLine);
    auto* command = new RDChangeAdornmentCommand(document, object, border);
    // Read before the command is executed and kept as a copy, since both rounds below need it as
    // the measure of the move.
    const RECT content = command->getContentRect();
    ASSERT_LT(content.left, 0) << "the double line lies outside the object";
    ASSERT_LT(content.top, 0);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(undoName(), u"Change Object Adornment");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The object moves by exactly the amount the border stuck out. If content.left were -30,
        // an object at 0 would end at 30, which brings the outer edge of its border to the
        // section's 0.
        EXPECT_EQ(object->getBounds().left, -content.left);
        EXPECT_EQ(object->getBounds().top, -content.top);
        EXPECT_EQ(object->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Left),
            RDAdornmentTypeInterface::DoubleLine);
        EXPECT_EQ(object->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Right),
            RDAdornmentTypeInterface::NoLine) << "a side the options do not carry stays";
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(object->getBounds().left, 0);
        EXPECT_EQ(object->getBounds().top, 0);
        EXPECT_EQ(object->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Left),
            RDAdornmentTypeInterface::NoLine);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

TEST_F(ObjectFormatCommandsTest, TheBorderRecordSetsAllFourteenValues)
{
    // Placed 500 in from the left and top, so the border has room inside the section and the
    // position must not change, unlike in the test before.
    RDFieldObject* object = numberField(report.detail(), RECT{500, 500, 1400, 720}, u"Recorded");
    RDBorderAttributes values;
    values.rightLineStyle = RDAdornmentTypeInstance::DashLine;
    values.hasDropShadow = 1;
    // The two colours differ, so mixing up border and background would show when they are read
    // back.
    values.borderColor = 0x0000FF;
    values.backColor = 0x00FF00;
    values.lineWidth = 40;
    values.gapEnabled = 0;
    ASSERT_EQ(document->executeCommand(new RDChangeAdornmentCommand(document, object, values)), Status::Ok);
    // Fills a new record on each call, so no value read before the undo can linger in the one
    // checked after it.
    auto readBack = [&] {
        RDBorderAttributes now;
        dynamic_cast<const RDAdornmentType*>(object->getAdornmentType())->toBorderAttributes(now);
        return now;
    };
    RDBorderAttributes now = readBack();
    EXPECT_EQ(now.rightLineStyle, RDAdornmentTypeInstance::DashLine);
    EXPECT_EQ(now.hasDropShadow, 1);
    EXPECT_EQ(now.borderColor, 0x0000FFu);
    EXPECT_EQ(now.backColor, 0x00FF00u);
    EXPECT_EQ(now.lineWidth, 40);
    EXPECT_EQ(now.gapEnabled, 0);
    EXPECT_EQ(object->getBounds().left, 500) << "a border inside the section moves nothing";
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    now = readBack();
    EXPECT_EQ(now.rightLineStyle, RDAdornmentTypeInstance::NoLine);
    EXPECT_EQ(now.hasDropShadow, 0);
    // The old width was 20, not 0, so undo has to put back the captured value and not merely clear
    // the border.
    EXPECT_EQ(now.lineWidth, 20);
}

TEST_F(ObjectFormatCommandsTest, AFieldFormatChangeIsUndoneAndRedone)
{
    RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 900, 220}, u"Numbers");
    auto* own = dynamic_cast<RDFieldFormat*>(object->getFieldFormat());
    ASSERT_NE(own, nullptr);
    RDFieldFormat wanted(*own);
    // The flag and its formula are changed together and must travel together through undo and
    // redo.
    wanted.getCommonFormat().setSuppressIfDuplicated(1);
    RDFormulaFieldDefinition* suppress = conditionFormula(u"2 > 1", 29);
    wanted.getCommonFormat().setSuppressIfDuplicatedFormula(suppress);
    suppress->releaseUse();
    ASSERT_EQ(document->executeCommand(new RDChangeFieldFormatCommand(document, object, wanted)), Status::Ok);
    EXPECT_EQ(undoName(), u"Change Field Format");
    // Asks the object for its format on each call, so the checks after an undo or redo do not
    // depend on a pointer fetched earlier.
    auto current = [&] { return dynamic_cast<RDFieldFormat*>(object->getFieldFormat()); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(current()->getCommonFormat().getSuppressIfDuplicated(), 1);
        ASSERT_NE(current()->getCommonFormat().getSuppressIfDuplicatedFormula(), nullptr);
        EXPECT_EQ(current()->getCommonFormat().getSuppressIfDuplicatedFormula()->getFormulaText(), u"2 > 1");
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(current()->getCommonFormat().getSuppressIfDuplicated(), 0);
        // The field had no such formula before, so undo has to take the formula away altogether.
        EXPECT_EQ(current()->getCommonFormat().getSuppressIfDuplicatedFormula(), nullptr);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

TEST_F(ObjectFormatCommandsTest, AFontColourFormatWithItsFormulaIsUndoneAndRedone)
{
    RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 900, 220}, u"Coloured");
    // The copy is made from the design colour, while the results are read through getFontColour,
    // so the change has to be visible there too.
    RDFontColour wanted(*dynamic_cast<const RDFontColour*>(object->getDesignFontColour()), false);
    wanted.setColour(0x0000FF);
    RDFormulaFieldDefinition* colour = conditionFormula(u"crRed", 69);
    // The fixed colour and the formula are separate values in one format. Both are checked, since
    // restoring just one of them would leave a mixed state.
    wanted.setConditionFormula(colour, 69);
    colour->releaseUse();
    ASSERT_EQ(document->executeCommand(new RDChangeFontColourFormulaCommand(document, object, wanted)), Status::Ok);
    EXPECT_EQ(undoName(), u"Change Font");
    auto current = [&] { return dynamic_cast<const RDFontColour*>(object->getFontColour()); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(current()->getColour(), 0x0000FFu);
        ASSERT_NE(current()->getConditionFormula(69), nullptr);
        EXPECT_EQ(current()->getConditionFormula(69)->getFormulaText(), u"crRed");
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(current()->getColour(), 0u);
        EXPECT_EQ(current()->getConditionFormula(69), nullptr);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

TEST_F(ObjectFormatCommandsTest, AColourOnlyFontChangeMakesNoBoundsCommand)
{
    RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 900, 220}, u"Tinted");
    // Kept to compare pointers later: a colour change must leave the field with the very same
    // font, not an equal one.
    const LogicalFont* font = object->getFieldFont();
    const RECT bounds = object->getBounds();
    // The empty description carries no font attributes, so the colour is the only change. This
    // command is only prepared, to see whether it plans a bounds change, and as it never goes to
    // the document the test deletes it.
    auto* command = new RDChangeFieldFontColourCommand(document, object, CSFontDescription(), 0x00FF00);
    ASSERT_EQ(command->setup(), Status::Ok);
    EXPECT_FALSE(command->hasBoundsCommand());
    delete command;
    // The first command was never executed, so an identical one goes through the history to check
    // the actual effect.
    ASSERT_EQ(document->executeCommand(new RDChangeFieldFontColourCommand(document, object, CSFontDescription(),
                  0x00FF00)),
        Status::Ok);
    EXPECT_EQ(object->getFontColour()->getColour(), 0x00FF00u);
    EXPECT_EQ(object->getFieldFont(), font);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(object->getFontColour()->getColour(), 0u);
    EXPECT_EQ(object->getFieldFont(), font);
    EXPECT_TRUE(objectFormatCommandsSameRect(bounds, object->getBounds()));
}

TEST_F(ObjectFormatCommandsTest, ALargerFontGrowsTheFieldAndUndoShrinksItAfterTheFont)
{
    RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 900, 220}, u"Grown");
    // A colour other than the default 0, so that KeepColour can be told apart from a reset.
    object->getFontColour()->setColour(0x123456);
    LogicalFont* small = object->getFieldFont();
    ASSERT_NE(small, nullptr);
    ASSERT_GT(small->getAscent(), 0) << "the report's fonts are measured";
    // Sized as the small font wants it, so that only the new font grows it.
    int32_t height = 0;
    int32_t width = 0;
    // The height comes first in this call, but SIZE takes the width first. Both are int32_t, so
    // swapping them would still compile.
    object->getSizeForFont(height, width, *small);
    object->setSize(SIZE{width, height});
    const RECT before = object->getBounds();
    CSFontDescription larger;
    ASSERT_TRUE(small->getFontDescription(larger));
    // Limits the description to face and size, so the other attributes it was filled with are not
    // part of the request.
    larger.mask = CSFontDescription::Face | CSFontDescription::Size;
    larger.size = small->getSize() * 2;
    int32_t wantedHeight = 0;
    int32_t wantedWidth = 0;
    // The expected size is worked out before the command runs, from a font of the doubled size, so
    // it does not depend on the command's own result.
    object->getSizeForFont(wantedHeight, wantedWidth, *fontOfSize(*small, larger.size));
    ASSERT_EQ(document->executeCommand(new RDChangeFieldFontColourCommand(document, object, larger,
                  RDChangeFieldFontColourCommand::KeepColour)),
        Status::Ok);
    LogicalFont* big = object->getFieldFont();
    EXPECT_EQ(big->getSize(), small->getSize() * 2);
    EXPECT_EQ(object->getHeight(), wantedHeight);
    EXPECT_EQ(object->getWidth(), wantedWidth);
    EXPECT_GT(object->getHeight(), before.bottom - before.top);
    EXPECT_GT(object->getWidth(), before.right - before.left) << "wider characters widen it";
    EXPECT_EQ(object->getFontColour()->getColour(), 0x123456u) << "the colour is kept";
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    // Undo must return the original font object as well as the old bounds; either one alone would
    // leave text and frame out of step.
    EXPECT_EQ(object->getFieldFont(), small);
    EXPECT_TRUE(objectFormatCommandsSameRect(before, object->getBounds()));
    EXPECT_EQ(object->getFontColour()->getColour(), 0x123456u);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(object->getFieldFont(), big);
    EXPECT_GT(object->getHeight(), before.bottom - before.top);
}

TEST_F(ObjectFormatCommandsTest, ACellsFieldKeepsItsWidthAndTakesTheLargerFontsHeight)
{
    RDCrossTabObject* grid = crossTab(report.detail(), RECT{0, 0, 4000, 1200});
    // The first summary of the first cell lies inside the grid, so its size is tied to the cell's,
    // and that gives it other sizing rules than a free field.
    auto* summary = dynamic_cast<RDFieldObject*>(grid->getCrossTabDefinition()->getCellAt(0)->getSummaryObject(0));
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->isFieldObjectInCrossTab());
    const LogicalFont* font = summary->getFieldFont();
    const SIZE before = summary->getSize();
    CSFontDescription larger;
    ASSERT_TRUE(font->getFontDescription(larger));
    // The font must be large enough to outgrow the cell, which the assertion below confirms.
    // Otherwise the height would have no reason to change.
    larger.size = font->getSize() * 3;
    const LogicalFont* big = fontOfSize(*font, larger.size);
    ASSERT_GT(big->getAscent() + big->getDescent(), before.cy);
    ASSERT_EQ(document->executeCommand(new RDChangeFieldFontColourCommand(document, summary, larger,
                  RDChangeFieldFontColourCommand::KeepColour)),
        Status::Ok);
    EXPECT_EQ(summary->getFieldFont(), big);
    // The new height is the font's ascent plus descent with nothing added: 540 and 130 would give
    // 670.
    EXPECT_EQ(summary->getHeight(), big->getAscent() + big->getDescent());
    EXPECT_EQ(summary->getWidth(), before.cx) << "a cell keeps its width";

    larger.size = font->getSize();
    // This command and the next are only set up and never executed, so the cell still has the
    // large font for each of them, and the undo below reverses the one command that ran.
    RDChangeFieldFontColourCommand back(document, summary, larger, RDChangeFieldFontColourCommand::KeepColour);
    ASSERT_EQ(back.setup(), Status::Ok);
    EXPECT_TRUE(back.hasBoundsCommand()) << "nothing else in the grid needs the height";
    CSFontDescription same;
    // Describes the font the cell already has, so the height it needs equals the present one and
    // no bounds change is planned.
    ASSERT_TRUE(big->getFontDescription(same));
    RDChangeFieldFontColourCommand keeps(document, summary, same, RDChangeFieldFontColourCommand::KeepColour);
    ASSERT_EQ(keeps.setup(), Status::Ok);
    EXPECT_FALSE(keeps.hasBoundsCommand()) << "a cell high enough for an equal font stays";
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(summary->getFieldFont(), font);
    EXPECT_EQ(summary->getHeight(), before.cy);
}

TEST_F(ObjectFormatCommandsTest, ACellsBorderLaysItsGridOutAndReportsIt)
{
    RDCrossTabObject* grid = crossTab(report.detail(), RECT{0, 0, 4000, 1200});
    grid->layout();
    // Sets the section's height to the grid's lower edge, leaving no spare room, so any growth of
    // the grid has to push the section too.
    report.definition().changeSectionHeight(report.detail(), grid->getOuterBounds().bottom, true);
    const int32_t height = report.detail()->getHeight();
    RDReportObject* summary = grid->getCrossTabDefinition()->getCellAt(0)->getSummaryObject(0);
    RDAdornmentType border;
    // Both bits are needed: the style puts a line at the bottom, and the width of 200 makes it
    // thick enough to raise the grid's height.
    border.setSetMask(RDAdornmentTypeInstance::BottomLineStyleBit | RDAdornmentTypeInstance::LineWidthBit);
    border.setBottomLineStyle(RDAdornmentTypeInstance::DoubleLine);
    border.setLineWidth(200);
    // Emptied after the layout and height change, so the list holds only what the border command
    // caused.
    report.view.heard.clear();
    ASSERT_EQ(document->executeCommand(new RDChangeAdornmentCommand(document, summary, border)), Status::Ok);
    // Copied before undo and redo can add hints of their own. Only the last one is compared below.
    const std::vector<int32_t> heard = report.view.hints();
    ASSERT_FALSE(heard.empty());
    const int32_t grownBottom = grid->getOuterBounds().bottom;
    ASSERT_GT(grownBottom, height) << "the thick line makes the grid taller";
    EXPECT_EQ(heard.back(), 1000) << "the section grows to hold the grid";
    EXPECT_EQ(report.detail()->getHeight(), grownBottom);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getHeight(), height);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(report.detail()->getHeight(), grownBottom);
    EXPECT_EQ(summary->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Bottom),
        RDAdornmentTypeInterface::DoubleLine);
}

TEST_F(ObjectFormatCommandsTest, FormatObjectTakesOnlyTheCarriedOptionsAsOneStep)
{
    RDFieldObject* object = numberField(report.detail(), RECT{300, 300, 1200, 520}, u"Options");
    dynamic_cast<RDReportObjectFormat*>(object->getDesignObjectFormat())->setHorAlignment(2);
    RDReportObjectFormat formatOptions;
    // Only the tool tip is carried. The alignment is set to 3 afterwards, but its bit is not in
    // the mask, so the object must keep its 2.
    formatOptions.setSetMask(RDReportObjectFormatInstance::ToolTipTextBit);
    formatOptions.setToolTipTextValue(u"carried");
    formatOptions.setHorAlignment(3);
    RDAdornmentType borderOptions;
    borderOptions.setSetMask(RDAdornmentTypeInstance::DropShadowBit);
    borderOptions.setHasDropShadow(1);
    // Set but not carried either: the mask holds just the drop shadow, so the left side must stay
    // without a line.
    borderOptions.setLeftLineStyle(RDAdornmentTypeInstance::DoubleLine);
    auto* command = new RDFormatObjectCommand(document, object, formatOptions, borderOptions);
    // The command holds two parts, yet the history below counts 1, so one undo has to take back
    // both the tool tip and the shadow.
    EXPECT_EQ(command->getCommandCount(), 2);
    ASSERT_EQ(document->executeCommand(command), Status::Ok);
    EXPECT_EQ(undoName(), u"Format Object");
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 1);
    EXPECT_EQ(objectFormatCommandsFormatOf(object).getToolTipText(), u"carried");
    EXPECT_EQ(objectFormatCommandsFormatOf(object).getHorAlignment(), 2) << "an option not carried stays";
    EXPECT_TRUE(object->getAdornmentType()->hasDropShadow());
    EXPECT_EQ(object->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Left),
        RDAdornmentTypeInterface::NoLine);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(objectFormatCommandsFormatOf(object).getToolTipText(), u"");
    EXPECT_FALSE(object->getAdornmentType()->hasDropShadow());
}

} // namespace
