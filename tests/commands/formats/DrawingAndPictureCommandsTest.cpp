// The value commands of object formats: pictures' cropping and scaling,
// lines and boxes with the room their look needs, indents and highlighting,
// and a subreport's format, each through the document's history.
#include "commands/formats/RDChangeFontColourFormulaCommand.h"
#include "commands/formats/RDChangeHighlightingCommand.h"
#include "commands/formats/RDChangeIndentsCommand.h"
#include "commands/formats/RDChangePictureFormatCommand.h"
#include "commands/formats/RDFormatDrawingObjectCommand.h"
#include "commands/formats/RDFormatSubreportObjectCommand.h"
#include "commands/objects/RDChangeObjectBoundsCommand.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/text/RDParagraph.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/objects/RDSubreportObject.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

#include <array>
#include <memory>

using namespace formatcommandstest;

namespace {

// Runs commands that change pictures, lines, boxes, string indents, highlighting and subreports,
// and checks the object, its section and the view's hints afterwards. A command made with new goes
// to the document's executeCommand and is then stepped through the document's undo and, in several
// tests, redo; a command built on the stack is driven by hand, with setup() first. The helpers
// build option objects whose set masks limit what a command may change, so a test can vary one
// value at a time. The report, its document and its recording view come from the base fixture and
// are shared by the steps within a test, so the heard hints are cleared before a step whose hints
// matter.
class DrawingAndPictureCommandsTest : public FormatCommandsTest {
protected:
    // Border options carrying only the line width.
    static std::unique_ptr<RDAdornmentType> drawingLineWidthOptions(int32_t width)
    {
        // Callers pass the dereferenced temporary, which is destroyed at the end of the calling
        // statement. A command that is redone later therefore cannot rely on a reference to these
        // options.
        auto options = std::make_unique<RDAdornmentType>();
        options->setSetMask(RDAdornmentTypeInstance::LineWidthBit);
        options->setLineWidth(width);
        return options;
    }
    // Object-format options carrying nothing.
    static RDReportObjectFormat drawingNoObjectOptions()
    {
        // The mask is cleared explicitly, so a fresh format's own values are not taken as
        // requested changes, and what a test sees comes from its other arguments.
        RDReportObjectFormat options;
        options.setSetMask(0);
        return options;
    }
    void setHeight(RDSection* section, int32_t height) { report.definition().changeSectionHeight(section, height, true); }
    std::array<int32_t, 3> stringIndents(RDFieldObject* object)
    {
        // The string part is read whatever the field's value type, which lets the indents test use
        // this on a number field too. The order is first line, left, right.
        const RDStringFieldFormat& text = dynamic_cast<RDFieldFormat*>(object->getFieldFormat())->getStringFormat();
        return {text.getFirstLineIndent(), text.getLeftIndent(), text.getRightIndent()};
    }
    void setStringIndents(RDFieldObject* object, int32_t firstLine, int32_t left, int32_t right)
    {
        // The edit is made on a copy and handed back through setFieldFormat, so the object takes
        // the three indents in one step and its status can be checked.
        RDFieldFormat format(*dynamic_cast<RDFieldFormat*>(object->getFieldFormat()));
        format.getStringFormat().setFirstLineIndent(firstLine);
        format.getStringFormat().setLeftIndent(left);
        format.getStringFormat().setRightIndent(right);
        // A failing ASSERT in a helper leaves only the helper; the calling test would go on with
        // the old indents.
        ASSERT_EQ(object->setFieldFormat(format), Status::Ok);
    }
    RDFieldObject* stringField(RDSection* section, const RECT& bounds)
    {
        return placeField(section, bounds,
            report.report.addDatabaseField(u"customers", u"company", RDFieldDefinition::StringType));
    }
};

// The picture must fit its section at first and overflow it once cropped and scaled, because the
// section's growth is part of the same undo step as the picture's change.
TEST_F(DrawingAndPictureCommandsTest, APictureCropGrowsTheSectionAndUndoShrinksIt)
{
    setHeight(report.detail(), 2000);
    auto* blob = new RDBlobFieldObject(report.detail(), nullptr);
    // The natural size equals the 1440 by 1440 bounds set below, so the picture starts unscaled
    // and uncropped, which is the default PictureCropScale expected after undo.
    blob->setNaturalSize(SIZE{1440, 1440});
    report.detail()->addObject(blob);
    blob->setBounds(RECT{100, 100, 1540, 1540});
    PictureCropScale taller;
    taller.topCropping = 240;
    // Scaling counts in thousandths: 2000 doubles the height that is left after cropping.
    taller.yScaling = 2000;
    ASSERT_EQ(document->executeCommand(new RDChangePictureFormatCommand(document, blob, taller)), Status::Ok);
    EXPECT_EQ(undoName(), u"Command");
    // Cropping comes before scaling: 1440 - 240 = 1200, doubled is 2400, and from the top at 100
    // the bottom lands on 2500, which is 500 below the section's 2000.
    const int32_t tallBottom = 100 + (1440 - 240) * 2;
    // Round 0 checks the state after execution and round 1 the state after redo, so both must give
    // the same result. The closing redo leaves the picture tall for the code after the loop.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(blob->getBounds().bottom, tallBottom);
        EXPECT_EQ(report.detail()->getHeight(), tallBottom);
        EXPECT_EQ(blob->getCropScale(), taller);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(blob->getBounds().bottom, 1540);
        EXPECT_EQ(report.detail()->getHeight(), 2000);
        EXPECT_EQ(blob->getCropScale(), PictureCropScale());
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
    PictureCropScale inside;
    inside.yScaling = 500;
    // This command is only set up, never performed: setup() already decides whether a section
    // command is needed. Half of 1440 is 720, so the bottom would be at 820, well inside the
    // section.
    RDChangePictureFormatCommand keeps(document, blob, inside);
    ASSERT_EQ(keeps.setup(), Status::Ok);
    EXPECT_FALSE(keeps.growsSection()) << "a picture that still fits makes no section command";
}

// Thickness spreads across a line's direction, so a thick horizontal line needs more room below
// it, while a vertical one gets wider and its lower end stays where it was.
TEST_F(DrawingAndPictureCommandsTest, OnlyAHorizontalLineGrowsItsSection)
{
    struct Case {
        const char* what;
        bool horizontal;
    };
    for (const Case& c : {Case{"horizontal", true}, Case{"vertical", false}}) {
        SCOPED_TRACE(c.what);
        // Both lines reach down to 990, only 10 above the section's end, so any growth comes from
        // the thickness and not from the line's position.
        setHeight(report.detail(), 1000);
        RDLineObject* line = c.horizontal ? placeLine(report.detail(), RECT{100, 990, 3000, 990})
                                          : placeLine(report.detail(), RECT{100, 0, 100, 990});
        ASSERT_EQ(line->isHorizontal(), c.horizontal);
        ASSERT_EQ(document->executeCommand(new RDFormatDrawingObjectCommand(document, line,
                      drawingNoObjectOptions(), *drawingLineWidthOptions(200), 0, 0)),
            Status::Ok);
        EXPECT_EQ(undoName(), u"Format Object");
        // Read after the command, so it includes the new thickness. The section is compared with
        // this measured edge instead of a fixed number, and the ASSERT below makes sure that the
        // edge really passes 1000.
        const int32_t outerBottom = line->getOuterBounds().bottom;
        if (c.horizontal) {
            ASSERT_GT(outerBottom, 1000) << "the thick line reaches below the section";
            EXPECT_EQ(report.detail()->getHeight(), outerBottom);
        } else {
            EXPECT_EQ(report.detail()->getHeight(), 1000);
        }
        EXPECT_EQ(line->getAdornmentType()->getBorderLineWidth(), 200);
        // The options' mask names the line width alone, so widening the line must not give it a
        // bottom border style.
        EXPECT_EQ(line->getAdornmentType()->getLineStyle(RDAdornmentTypeInterface::Bottom),
            RDAdornmentTypeInterface::NoLine);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(report.detail()->getHeight(), 1000);
        EXPECT_EQ(line->getAdornmentType()->getBorderLineWidth(), 20);
        ASSERT_EQ(report.definition().removeReportObject(line, false), Status::Ok);
        // The undone command can still be redone and was built for the line just removed, so the
        // history is emptied before the next case uses the section.
        document->clearCommandHistory();
    }
}

// The box starts in the detail section and ends in the report footer, so two sections could be
// affected. Only the one holding its bottom edge has to grow here.
TEST_F(DrawingAndPictureCommandsTest, ABoxsEndSectionGrowsToTheLineThicknessAndUndoReversesIt)
{
    RDSection* footer = reportFooter();
    // 10 is less than the new thickness of 60, so the footer cannot hold the bottom edge until it
    // grows.
    setHeight(footer, 10);
    // The box runs from (100, 100) in the detail section to (2000, 0) in the footer, with a line
    // width of 20. Its end lies at the very top of the footer.
    auto* box = new RDBoxObject(report.detail(), 100, 100, footer, 2000, 0, 1, 20, 0, false, 0xFFFFFFFF, false,
        false);
    report.detail()->addObject(box);
    const int32_t detailHeight = report.detail()->getHeight();
    ASSERT_EQ(document->executeCommand(new RDFormatDrawingObjectCommand(document, box, drawingNoObjectOptions(),
                  *drawingLineWidthOptions(60), 0, 0)),
        Status::Ok);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(footer->getHeight(), 60);
        EXPECT_EQ(box->getEndSection(), footer);
        // The end point moves down from 0 to 60 with the footer's growth, so the thick bottom edge
        // lies wholly inside the footer. Undo has to restore both the point and the height.
        EXPECT_EQ(box->getEndPoint().y, 60);
        EXPECT_EQ(report.detail()->getHeight(), detailHeight) << "the box's top edge fits its own section";
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(footer->getHeight(), 10);
        EXPECT_EQ(box->getEndPoint().y, 0);
        EXPECT_EQ(box->getAdornmentType()->getBorderLineWidth(), 20);
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

TEST_F(DrawingAndPictureCommandsTest, AnExtendWordOfTwoKeepsTheObjectsValue)
{
    struct Case {
        bool extends;
        uint16_t word;
        bool expected;
    };
    // Word 0 switches the extension off, 1 switches it on and 2 leaves it as it was. The first two
    // cases start from opposite values, which shows that 2 really keeps the value and does not
    // stand for one of them.
    const Case cases[] = {{true, 2, true}, {false, 2, false}, {true, 0, false}, {false, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extends << " " << c.word);
        // A new line already has the width of 20 passed below, so the extend word is the change
        // that matters.
        RDLineObject* line = placeLine(report.detail(), RECT{100, 0, 100, 100});
        line->setExtendToBottomOfSection(c.extends);
        ASSERT_EQ(document->executeCommand(new RDFormatDrawingObjectCommand(document, line,
                      drawingNoObjectOptions(), *drawingLineWidthOptions(20), c.word, 2)),
            Status::Ok);
        EXPECT_EQ(line->extendsToBottomOfSection(), c.expected);
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(line->extendsToBottomOfSection(), c.extends);
    }
}

// The command writes indents to either kind of field but saves the old ones only for a string
// field. Undo therefore returns the text to 10, 20, 30 and leaves the number at 100, 200, 300.
TEST_F(DrawingAndPictureCommandsTest, IndentsOfAStringFieldComeBackAndANumberFieldsStay)
{
    RDFieldObject* text = stringField(report.detail(), RECT{0, 0, 2000, 220});
    RDFieldObject* number = numberField(report.detail(), RECT{0, 300, 2000, 520}, u"quantity");
    setStringIndents(text, 10, 20, 30);
    for (RDFieldObject* object : {text, number}) {
        // Driven without the document, because redo() on its own reports Ok and changes nothing;
        // going through the history would hide that.
        RDChangeIndentsCommand command(document, object, 100, 200, 300);
        ASSERT_EQ(command.setup(), Status::Ok);
        ASSERT_EQ(command.perform(), Status::Ok);
        EXPECT_EQ(stringIndents(object), (std::array<int32_t, 3>{100, 200, 300}));
        ASSERT_EQ(command.undo(), Status::Ok);
        EXPECT_EQ(stringIndents(object), object == text ? (std::array<int32_t, 3>{10, 20, 30})
                                                        : (std::array<int32_t, 3>{100, 200, 300}))
            << "a number field had no indents to give back";
        EXPECT_EQ(command.redo(), Status::Ok);
        EXPECT_EQ(stringIndents(object), object == text ? (std::array<int32_t, 3>{10, 20, 30})
                                                        : (std::array<int32_t, 3>{100, 200, 300}))
            << "redo is left to the owner";
    }
}

// A field narrower than its left and right indents together loses them. Here they add up to 1200,
// so a width of 1300 keeps them and 800 sets them to 0.
TEST_F(DrawingAndPictureCommandsTest, RedoingAShrinkThatDroppedTheIndentsDropsThemAgain)
{
    RDFieldObject* object = stringField(report.detail(), RECT{0, 0, 2000, 220});
    setStringIndents(object, 0, 600, 600);
    ASSERT_EQ(document->executeCommand(new RDChangeObjectBoundsCommand(document, object, RECT{0, 0, 1300, 220},
                  nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0)),
        Status::Ok);
    EXPECT_EQ(stringIndents(object), (std::array<int32_t, 3>{0, 600, 600})) << "a width that holds them keeps them";
    ASSERT_EQ(document->executeCommand(new RDChangeObjectBoundsCommand(document, object, RECT{0, 0, 800, 220}, nullptr,
                  0, 0, 0, 0, 0, 0, 0, 0, 0)),
        Status::Ok);
    EXPECT_EQ(stringIndents(object), (std::array<int32_t, 3>{0, 0, 0}));
    // This undoes the second change alone, back to the width of 1300, and the indents of 600 must
    // return with it.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(stringIndents(object), (std::array<int32_t, 3>{0, 600, 600}));
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(stringIndents(object), (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(DrawingAndPictureCommandsTest, HighlightingIsReplacedAndAnUncopiableListLeavesTheOldItems)
{
    RDFieldObject* object = numberField(report.detail(), RECT{0, 0, 2000, 220}, u"discount");
    // The command receives the list and the object ends up with copies of its items, so later
    // checks read the object's own list and use red only for comparing addresses.
    auto* items = new HighlightingItemList;
    auto* red = new CurrentFieldHighlightingItem;
    red->fontColour = 0x0000FF;
    ASSERT_TRUE(items->add(red));
    ASSERT_EQ(document->executeCommand(new RDChangeHighlightingCommand(document, object, items)), Status::Ok);
    EXPECT_EQ(undoName(), u"Highlighting");
    ASSERT_EQ(object->getHighlightingItemList().getSize(), 1);
    EXPECT_EQ(object->getHighlightingItemList().item(0)->fontColour, 0x0000FFu);
    EXPECT_NE(object->getHighlightingItemList().item(0), red) << "the object holds copies";

    auto* broken = new HighlightingItemList;
    ASSERT_TRUE(broken->add(new CurrentFieldHighlightingItem));
    // The list accepts the null entry, so the failure comes only when the command copies the
    // items. The valid item before it makes sure that a partly copied list does not reach the
    // object.
    ASSERT_TRUE(broken->add(nullptr)) << "an item that cannot be copied";
    // The flag and the heard hints are reset so that what is seen below was caused by the failing
    // command alone. Even though it fails, it marks the document modified and notifies the view.
    document->SetModifiedFlag(FALSE);
    report.view.heard.clear();
    EXPECT_EQ(document->executeCommand(new RDChangeHighlightingCommand(document, object, broken)), Status::MemoryFull);
    ASSERT_EQ(object->getHighlightingItemList().getSize(), 1) << "the old items stay";
    EXPECT_EQ(object->getHighlightingItemList().item(0)->fontColour, 0x0000FFu);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(report.view.hints(), std::vector<int32_t>{1003});

    // The list becomes empty, the state before the first command. The failed command thus left no
    // undo step of its own; undoing one would have given back the red item.
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(object->getHighlightingItemList().getSize(), 0);
}

// One command changes both the subreport object in the parent report and the child document's name
// and re-import setting, so undo has to restore values in two documents.
TEST_F(DrawingAndPictureCommandsTest, ASubreportsNewNameAndCaptionAreUndoneAndRedone)
{
    auto* child = new RDReportDocument(document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    child->setSubreportName(u"Orders");
    // Starts at 1 so that the command's reset to 0, and its return on undo, can be seen.
    child->getReimportInfo().setManual(1);
    auto* subreport = new RDSubreportObject(report.detail(), child->getNumber(), newFont(report.detail()));
    report.detail()->addObject(subreport);
    subreport->setBounds(RECT{0, 0, 2000, 400});
    ASSERT_NE(subreport->getCaptionFontColour(), nullptr);
    RDFormulaFieldDefinition* caption = report.report.addFormula(u"Caption", u"\"Click\"");
    RDFontColour fontOptions;
    // With nothing set in these options, the caption's colour comes from the separate 0x00FF00
    // argument.
    fontOptions.setSetMask(0);
    report.view.heard.clear();
    ASSERT_EQ(document->executeCommand(new RDFormatSubreportObjectCommand(document, subreport,
                  drawingNoObjectOptions(), *drawingLineWidthOptions(20), 1, 0, caption, nullptr, 7,
                  CSFontDescription(), 0x00FF00, fontOptions, u"Renamed")),
        Status::Ok);
    EXPECT_EQ(undoName(), u"Format Object");
    // Searches the hints heard since the last clear. The list is cleared before each execute, undo
    // and redo, so a hit belongs to the step just taken.
    auto heardName = [&] {
        for (int32_t hint : report.view.hints()) {
            if (hint == RDFormatSubreportObjectCommand::SubreportNameHint)
                return true;
        }
        return false;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(child->getSubreportName(), u"Renamed");
        EXPECT_TRUE(subreport->isOnDemand());
        EXPECT_EQ(subreport->getSubreportOption2(), 7u);
        EXPECT_EQ(child->getReimportInfo().getManual(), 0u) << "re-imported when opened";
        EXPECT_EQ(subreport->getOnDemandCaptionFormula(), caption);
        EXPECT_EQ(subreport->getCaptionFontColour()->getColour(), 0x00FF00u);
        EXPECT_TRUE(heardName());
        report.view.heard.clear();
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(child->getSubreportName(), u"Orders");
        EXPECT_FALSE(subreport->isOnDemand());
        EXPECT_EQ(child->getReimportInfo().getManual(), 1u);
        EXPECT_EQ(subreport->getOnDemandCaptionFormula(), nullptr);
        EXPECT_EQ(subreport->getCaptionFontColour()->getColour(), 0u);
        EXPECT_TRUE(heardName()) << "undo reports the old name";
        report.view.heard.clear();
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

// The caption has a colour but no font, so the command has to create one from the description, and
// undo must bring back the missing font instead of leaving a default.
TEST_F(DrawingAndPictureCommandsTest, ACaptionSavedWithoutAFontGetsTheDescribedFontAndLosesItOnUndo)
{
    auto* child = new RDReportDocument(document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    child->setSubreportName(u"Orders");
    auto* subreport = new RDSubreportObject(report.detail(), child->getNumber(), nullptr, 0x00800000);
    report.detail()->addObject(subreport);
    subreport->setBounds(RECT{0, 0, 2000, 400});
    ASSERT_NE(subreport->getCaptionFontColour(), nullptr);
    ASSERT_EQ(subreport->getCaptionFontColour()->getFont(), nullptr);
    CSFontDescription large;
    // Only the size is marked as given in the description; it is the one font property checked
    // below.
    large.mask = CSFontDescription::Size;
    large.size = 400;
    RDFontColour fontOptions;
    fontOptions.setSetMask(0);
    // The colour argument 0xFF000000 leaves the caption's own colour alone, so 0x00800000 must
    // survive. The name passed is the one the child already has, so it does not change.
    ASSERT_EQ(document->executeCommand(new RDFormatSubreportObjectCommand(document, subreport,
                  drawingNoObjectOptions(), *drawingLineWidthOptions(20), 1, 1, nullptr, nullptr, 0, large,
                  0xFF000000, fontOptions, u"Orders")),
        Status::Ok);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const LogicalFont* font = subreport->getCaptionFontColour()->getFont();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->getSize(), 400);
        EXPECT_EQ(subreport->getCaptionFontColour()->getColour(), 0x00800000u) << "the colour is kept";
        EXPECT_TRUE(subreport->isOnDemand());
        ASSERT_EQ(document->undoCommand(), Status::Ok);
        EXPECT_EQ(subreport->getCaptionFontColour()->getFont(), nullptr);
        EXPECT_FALSE(subreport->isOnDemand());
        ASSERT_EQ(document->redoCommand(), Status::Ok);
    }
}

TEST_F(DrawingAndPictureCommandsTest, ASubreportsCaptionTakesAWholeFontColourFormat)
{
    auto* child = new RDReportDocument(document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    auto* subreport = new RDSubreportObject(report.detail(), child->getNumber(), newFont(report.detail()));
    report.detail()->addObject(subreport);
    // Starting from the caption's present format means the new one differs only in the colour and
    // the condition formula set below.
    RDFontColour wanted(*dynamic_cast<const RDFontColour*>(subreport->getCaptionFontColour()), false);
    wanted.setColour(0xFF0000);
    RDFormulaFieldDefinition* colour = conditionFormula(u"crBlue", 69);
    wanted.setConditionFormula(colour, 69);
    // The test gives up its own use only after the format has been given the formula; releasing it
    // earlier could leave nothing to set.
    colour->releaseUse();
    ASSERT_EQ(document->executeCommand(new RDChangeFontColourFormulaCommand(document, subreport, wanted)),
        Status::Ok);
    // Looks the format up anew at each check, so no pointer obtained before an execute or undo is
    // used after it.
    auto caption = [&] { return dynamic_cast<const RDFontColour*>(subreport->getCaptionFontColour()); };
    EXPECT_EQ(caption()->getColour(), 0xFF0000u);
    // The formula was made and set under 69 and is looked up under the same number. Its text is
    // compared instead of its address, so the caption may hold a formula object of its own.
    ASSERT_NE(caption()->getConditionFormula(69), nullptr);
    EXPECT_EQ(caption()->getConditionFormula(69)->getFormulaText(), u"crBlue");
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(caption()->getColour(), 0u);
    EXPECT_EQ(caption()->getConditionFormula(69), nullptr);
}

} // namespace
