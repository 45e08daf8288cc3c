// The font commands over several objects: one font and colour as an
// undoable step for field and text objects, and the face, size and style
// changes that skip other objects and empty the history.
#include "commands/formats/RDChangeObjectFormatCommand.h"
#include "commands/formats/RDMultipleObjectFontCommand.h"
#include "commands/formats/RDMultipleObjectFontNameCommand.h"
#include "commands/formats/RDMultipleObjectFontSizeCommand.h"
#include "commands/formats/RDMultipleObjectFontStyleCommand.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextObject.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"

#include <functional>

using namespace formatcommandstest;

namespace {

// Runs each font command through the document's command history on real field, text, box and line
// objects, then reads the fonts back from the objects. The first two tests cover the undoable
// command: undo must bring back the very same font objects, and a refusal must leave both objects
// and history untouched. The last test goes through a table of commands that cannot be undone.
// There recordOneCommand first puts one entry into the history, because an emptied history could
// not otherwise be told from one that was empty from the start.
class FontCommandsTest : public FormatCommandsTest {
protected:
    // Makes the history hold one command, as a designer session would.
    void recordOneCommand(RDReportObject* object)
    {
        // Starts from a copy of the object's present format, so the tool tip is the one thing the
        // recorded command changes. The cast is dereferenced unchecked: the object must hold an
        // RDReportObjectFormat.
        RDReportObjectFormat format(*dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat()));
        format.setToolTipTextValue(u"before");
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_EQ(document->executeCommand(new RDChangeObjectFormatCommand(document, object, format)), Status::Ok);
        ASSERT_EQ(document->getCommandHistory().getCommandCount(), 1);
    }
};

TEST_F(FontCommandsTest, OneFontForAFieldAndATextIsOneUndoableStep)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 900, 220}, u"quantity");
    RDTextObject* text = placeText(report.detail(), RECT{1000, 0, 2500, 220}, u"Quantity");
    // Both pointers are kept from before the command, because undo is checked by identity: the
    // object must hold this same LogicalFont again, not merely one that looks alike.
    const LogicalFont* fieldFont = field->getFieldFont();
    const LogicalFont* textFont = text->getFont();
    CSFontDescription bold;
    // The mask names the face and the weight, and the face is the field's own, so for the field
    // the weight is the visible change.
    bold.mask = CSFontDescription::Face | CSFontDescription::Weight;
    bold.faceName = fieldFont->getFace()->getName();
    bold.pitchAndFamily = fieldFont->getFace()->getPitchAndFamily();
    bold.weight = 700;
    ASSERT_EQ(document->executeCommand(new RDMultipleObjectFontCommand(document, {field, text}, bold, 0x0000FF)),
        Status::Ok);
    EXPECT_EQ(undoName(), u"Change Font");
    EXPECT_EQ(field->getFieldFont()->getWeight(), 700);
    EXPECT_EQ(field->getFontColour()->getColour(), 0x0000FFu);
    EXPECT_EQ(text->getFont()->getWeight(), 700);
    // Two objects changed, yet one entry is recorded, so a single undo has to restore both.
    ASSERT_EQ(document->getCommandHistory().getCommandCount(), 1);
    ASSERT_EQ(document->undoCommand(), Status::Ok);
    EXPECT_EQ(field->getFieldFont(), fieldFont);
    EXPECT_EQ(field->getFontColour()->getColour(), 0u);
    EXPECT_EQ(text->getFont(), textFont);
    ASSERT_EQ(document->redoCommand(), Status::Ok);
    EXPECT_EQ(field->getFieldFont()->getWeight(), 700);
    EXPECT_EQ(text->getFont()->getWeight(), 700);
}

TEST_F(FontCommandsTest, AnObjectThatShowsNoTextStopsTheFontCommandBeforeAnyChange)
{
    RDFieldObject* field = numberField(report.detail(), RECT{0, 0, 900, 220}, u"quantity");
    RDLineObject* line = placeLine(report.detail(), RECT{0, 300, 2000, 300});
    const LogicalFont* font = field->getFieldFont();
    // The field stands before the line in the list. A command that formatted objects as it met
    // them would already have coloured the field by the time it reached the line.
    EXPECT_EQ(document->executeCommand(new RDMultipleObjectFontCommand(document, {field, line}, CSFontDescription(),
                  0x0000FF)),
        Status::NotSupported);
    EXPECT_EQ(field->getFontColour()->getColour(), 0u) << "the field before the line is not changed";
    EXPECT_EQ(field->getFieldFont(), font);
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
}

TEST_F(FontCommandsTest, FaceSizeAndStyleSkipBoxesAndEmptyTheHistory)
{
    // A case pairs a maker for the command with a test of the resulting font, so that one loop
    // body serves every command.
    struct Case {
        const char* what;
        std::function<CSCommand*(RDReportDocument*, std::vector<RDReportObject*>)> make;
        std::function<bool(const LogicalFont&)> changed;
    };
    const Case cases[] = {
        {"size",
            [](RDReportDocument* d, std::vector<RDReportObject*> objects) -> CSCommand* {
                // The command takes the size in points while the font reports twips: 20 points
                // times 20 gives the 400 tested below.
                return new RDMultipleObjectFontSizeCommand(d, std::move(objects), 20);
            },
            [](const LogicalFont& font) { return font.getSize() == 400; }},
        {"face",
            [](RDReportDocument* d, std::vector<RDReportObject*> objects) -> CSCommand* {
                return new RDMultipleObjectFontNameCommand(d, std::move(objects), u"Liberation Serif");
            },
            [](const LogicalFont& font) { return font.getFace()->getName() == u"Liberation Serif"; }},
        {"italic on",
            [](RDReportDocument* d, std::vector<RDReportObject*> objects) -> CSCommand* {
                // The check also asks for weight 400, so turning italic on must not touch the
                // weight; the bold case asks the reverse, weight 700 with italic still 0.
                return new RDMultipleObjectFontStyleCommand(d, std::move(objects),
                    RDMultipleObjectFontStyleCommand::Italic, 1);
            },
            [](const LogicalFont& font) { return font.getItalic() == 1 && font.getWeight() == 400; }},
        {"bold on",
            [](RDReportDocument* d, std::vector<RDReportObject*> objects) -> CSCommand* {
                return new RDMultipleObjectFontStyleCommand(d, std::move(objects),
                    RDMultipleObjectFontStyleCommand::Bold, 1);
            },
            [](const LogicalFont& font) { return font.getWeight() == 700 && font.getItalic() == 0; }},
    };
    // Every round builds its own objects and removes them at the end. The history must also be
    // empty again by then, since recordOneCommand expects a count of exactly 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDBoxObject* box = placeBox(report.detail(), RECT{0, 0, 3000, 900});
        RDFieldObject* field = numberField(report.detail(), RECT{100, 100, 1000, 320}, u"quantity");
        RDTextObject* text = placeText(report.detail(), RECT{1100, 100, 2500, 320}, u"Quantity");
        recordOneCommand(field);
        const RECT boxBounds = box->getBounds();
        // The box comes first, so passing it over must not end the run before the field and the
        // text are reached.
        CSCommand* command = c.make(document, {box, field, text});
        // The two questions are not opposites: these commands answer no to both. They are asked
        // before executeCommand, after which the test no longer uses the pointer.
        EXPECT_FALSE(command->isUndoable());
        EXPECT_FALSE(command->isNotUndoable()) << "it runs without asking";
        // Forgets what the view heard during set-up, so that the hint checked below stems from
        // this command.
        report.view.heard.clear();
        ASSERT_EQ(document->executeCommand(command), Status::Ok);
        EXPECT_TRUE(c.changed(*field->getFieldFont()));
        EXPECT_TRUE(c.changed(*text->getFont()));
        EXPECT_EQ(box->getBounds().bottom, boxBounds.bottom) << "the box is passed over";
        EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0) << "the history is emptied";
        // Undo on an empty history still reports Ok, so the status alone proves little; the font
        // is read again afterwards to show that it kept its change.
        EXPECT_EQ(document->undoCommand(), Status::Ok) << "there is nothing to undo";
        EXPECT_TRUE(c.changed(*field->getFieldFont()));
        EXPECT_EQ(report.view.hints().back(), RDMultipleObjectFontChange::FontsChangedHint);
        for (RDReportObject* object : std::vector<RDReportObject*>{box, field, text})
            ASSERT_EQ(report.definition().removeReportObject(object, false), Status::Ok);
    }
}

} // namespace
