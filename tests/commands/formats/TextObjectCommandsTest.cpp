// The text object commands as the designer runs them, through the
// document's history: each change reaches every run or paragraph at once,
// and undo gives back the whole text with every run's own font, colour and
// spacing.
#include "commands/formats/RDChangeTextColourCommand.h"
#include "commands/formats/RDChangeTextFontColourCommand.h"
#include "commands/formats/RDChangeTextObjectAlignmentCommand.h"
#include "commands/formats/RDInsertTextObjectCommand.h"
#include "commands/formats/RDSetTextObjectDefinitionCommand.h"
#include "objects/text/RDFieldElement.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "tests/commands/formats/TextObjectCommandsTestSupport.h"

using namespace textcommandstest;

namespace {

// Runs the commands that recolour, refont, align, replace and insert text objects, and compares
// the object before and after with two kinds of snapshot. runsOf shows what a command did to the
// runs, while the bytes of report.records() show whether an undo brought the report back. Objects
// are placed and prepared directly, outside the history, and that must happen before the
// snapshots, because undo is expected to return to that point and no further. Commands then go
// through execute, undo and redo, or have setup, perform and undo called on them directly where a
// test looks at the command's own state or at a refusal.
constexpr RECT TextCmdBounds{120, 0, 4000, 250};

using TextCmdRuns = std::vector<std::vector<TextRun>>;

using TextObjectCommandsHistoryTest = TextObjectCommandsTest;

// Each command changes what it should of every run, and its undo brings
// back the text exactly as it was; its redo changes it again.
TEST_F(TextObjectCommandsHistoryTest, EachChangeReachesEveryRunAndUndoGivesBackTheWholeText)
{
    // A command needs its object, so make builds it only after the loop has placed one for the
    // case. The change function edits a copy of the runs read beforehand, so whatever it leaves
    // alone is thereby asserted to stay as it was.
    struct Case {
        const char* name;
        std::function<CSCommand*(RDReportDocument*, RDTextObject*)> make;
        // What the change leaves of the runs before it.
        std::function<void(TextCmdRuns&)> change;
        // The one hint the view must hear while the command runs; a second hint fails the case as
        // well as a wrong one.
        int32_t hint;
    };
    // The mask says which members count. Only size and weight are named here, so the three runs
    // must keep Arial, Times New Roman and Courier New, and the last run its italic.
    CSFontDescription georgia;
    georgia.mask = CSFontDescription::Size | CSFontDescription::Weight;
    georgia.size = 280;
    georgia.weight = 700;
    CSFontDescription faceOnly;
    faceOnly.mask = CSFontDescription::Face;
    faceOnly.faceName = CString(u"Courier New");
    const std::vector<Case> cases{
        {"colour", [](RDReportDocument* d, RDTextObject* o) { return new RDChangeTextColourCommand(d, o, 0x00FF00); },
            [](TextCmdRuns& runs) {
                for (auto& paragraph : runs)
                    for (TextRun& run : paragraph)
                        run.colour = 0x00FF00;
            },
            1020},
        {"size and weight, colour kept",
            [&](RDReportDocument* d, RDTextObject* o) {
                // MixedColour in place of a colour means that no colour is set: the runs stay
                // black, red and blue.
                return new RDChangeTextFontColourCommand(d, o, georgia, RDTextObject::MixedColour);
            },
            [](TextCmdRuns& runs) {
                for (auto& paragraph : runs)
                    for (TextRun& run : paragraph) {
                        run.size = 280;
                        run.weight = 700;
                    }
            },
            1004},
        {"face and colour, spacing kept",
            [&](RDReportDocument* d, RDTextObject* o) {
                // The description carries no size or weight, so the runs keep their sizes of 200,
                // 240 and 180 and only the face and the colour become alike.
                return new RDChangeTextFontColourCommand(d, o, faceOnly, 0x808080);
            },
            [](TextCmdRuns& runs) {
                for (auto& paragraph : runs)
                    for (TextRun& run : paragraph) {
                        run.face = u"Courier New";
                        run.colour = 0x808080;
                    }
            },
            1004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new object, so no case starts from what an earlier one left behind.
        RDTextObject* object = mixedText(report.detail(), TextCmdBounds);
        const TextCmdRuns before = runsOf(*object);
        const Bytes saved = report.records();
        TextCmdRuns expected = before;
        c.change(expected);
        // Forgets what the view heard while the object was being placed, so that the hints
        // compared below are the command's alone.
        report.view.heard.clear();

        ASSERT_EQ(execute(c.make(document, object)), Status::Ok);
        EXPECT_EQ(runsOf(*object), expected);
        EXPECT_EQ(report.view.hints(), std::vector<int32_t>{c.hint});

        ASSERT_EQ(undo(), Status::Ok);
        EXPECT_EQ(runsOf(*object), before);
        EXPECT_EQ(report.records(), saved);

        // Redo has to reach the same runs as the first execution, and the undo after it the same
        // records, which shows that the command can still restore the text after it has been used
        // once.
        ASSERT_EQ(redo(), Status::Ok);
        EXPECT_EQ(runsOf(*object), expected);
        ASSERT_EQ(undo(), Status::Ok);
        EXPECT_EQ(report.records(), saved);
        // The undone command is still in the history, ready for redo. It is dropped before the
        // object it was made for is taken out of the section and deleted.
        document->clearCommandHistory();
        report.detail()->removeObject(object);
        delete object;
    }
}

TEST_F(TextObjectCommandsHistoryTest, AlignmentReachesEveryParagraphAndUndoKeepsEachOwn)
{
    RDTextObject* object = mixedText(report.detail(), TextCmdBounds);
    // Gives the paragraphs different alignments, left and centred, before the records are saved.
    // An undo that put one alignment on both of them would then fail on one.
    object->getParagraph(1)->setHorAlignment(RDParagraph::AlignCentre);
    const Bytes saved = report.records();

    ASSERT_EQ(execute(new RDChangeTextObjectAlignmentCommand(document, object, RDParagraph::AlignRight)), Status::Ok);
    EXPECT_EQ(object->getParagraph(0)->getHorAlignment(), RDParagraph::AlignRight);
    EXPECT_EQ(object->getParagraph(1)->getHorAlignment(), RDParagraph::AlignRight);
    // Only the last hint is compared here: 1026 after the change, but 1004 after the undo further
    // down.
    EXPECT_EQ(report.view.hints().back(), 1026);
    EXPECT_TRUE(document->IsModified());

    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(object->getParagraph(0)->getHorAlignment(), RDParagraph::AlignLeft);
    EXPECT_EQ(object->getParagraph(1)->getHorAlignment(), RDParagraph::AlignCentre);
    EXPECT_EQ(report.records(), saved);
    EXPECT_EQ(report.view.hints().back(), 1004);
}

// The image keeps an embedded field as the field it shows, so that undo
// gives it back in its place among the runs.
TEST_F(TextObjectCommandsHistoryTest, UndoGivesBackAnEmbeddedFieldInItsPlace)
{
    RDTextObject* object = mixedText(report.detail(), TextCmdBounds);
    RDFieldDefinition* price = report.report.addFormula(u"Price", u"2");
    // The position 6 is the length of "Plain ", the first run. The field's green differs from the
    // black and red of the first paragraph's runs and from the colour the command sets, so a lost
    // colour shows up in the comparison.
    ASSERT_EQ(object->insertFieldElement(price, font(u"Arial", 200, 400), 0x00FF00, 6), Status::Ok);
    ASSERT_EQ(object->countFieldElements(), 1);
    const TextCmdRuns before = runsOf(*object);
    const Bytes saved = report.records();

    ASSERT_EQ(execute(new RDChangeTextColourCommand(document, object, 0x123456)), Status::Ok);
    ASSERT_EQ(undo(), Status::Ok);
    ASSERT_EQ(object->countFieldElements(), 1);
    // Compares pointers: the restored element must refer to the very definition the report holds,
    // not to another one with the same name. The runs compared next are in order, so a field put
    // back elsewhere would fail there.
    EXPECT_EQ(object->getFieldElement(0)->getFieldDefinition(), price);
    EXPECT_EQ(runsOf(*object), before);
    EXPECT_EQ(report.records(), saved);
}

// Setup reads what the runs share: spacing that differs stays each run's,
// one that all share is kept as it is.
TEST_F(TextObjectCommandsHistoryTest, FontChangeCompletesTheDescriptionFromWhatTheRunsShare)
{
    RDTextObject* object = mixedText(report.detail(), TextCmdBounds);
    CSFontDescription size;
    size.mask = CSFontDescription::Size;
    size.size = 300;
    // Only setup is called on this command, because the test is about the description it works out
    // and not about the text it would leave.
    RDChangeTextFontColourCommand mixed(document, object, size, RDTextObject::MixedColour);
    ASSERT_EQ(mixed.setup(), Status::Ok);
    // The runs have spacings of 0, 20 and -10, so there is no common value to report.
    EXPECT_EQ(mixed.getCharacterSpacing(), RDTextObject::MixedSpacing);
    // The runs share only that none is underlined or struck out.
    EXPECT_EQ(mixed.getFont().mask,
        CSFontDescription::Size | CSFontDescription::Underline | CSFontDescription::StrikeOut);

    // A text with one format throughout is the opposite case: whatever the caller leaves out can
    // be filled in from the text.
    RDTextObject* plain = placeText(report.detail(), RECT{120, 300, 2000, 500}, u"Same");
    // An empty description and MixedColour leave font and colour alone, so this call only sets the
    // spacing to 40.
    plain->setFontColour(CSFontDescription(), RDTextObject::MixedColour, 40, false);
    RDChangeTextFontColourCommand shared(document, plain, size, 0xFF);
    ASSERT_EQ(shared.setup(), Status::Ok);
    EXPECT_EQ(shared.getCharacterSpacing(), 40);
    EXPECT_EQ(shared.getFont().mask, CSFontDescription::AllProperties);
    // The caller's 300 wins over the size the text already has; only the members missing from the
    // caller's mask are completed.
    EXPECT_EQ(shared.getFont().size, 300);
}

TEST_F(TextObjectCommandsHistoryTest, TextCommandsWhoseObjectIsGoneAreRefused)
{
    RDTextObject* object = placeText(report.detail(), TextCmdBounds, u"Gone");
    // Both commands are made while the object is alive and first used after it has been deleted,
    // so they have to find out for themselves that it is gone. Undo is refused too, although
    // nothing was ever performed.
    RDChangeTextColourCommand colour(document, object, 0);
    RDChangeTextObjectAlignmentCommand alignment(document, object, RDParagraph::AlignRight);
    report.detail()->removeObject(object);
    delete object;
    EXPECT_EQ(colour.setup(), Status::NotSupported);
    EXPECT_EQ(colour.undo(), Status::NotSupported);
    EXPECT_EQ(alignment.perform(), Status::NotSupported);
}

class TextObjectCommandsEditTest : public TextObjectCommandsTest {
protected:
    // Places a one-line object 1380 wide and, despite the name, lets the caller decide whether it
    // can grow. The flag is set on a clone of the object's format and handed back through
    // setObjectFormat; the clone is freed on return.
    RDTextObject* growing(bool canGrow, int32_t height)
    {
        RDTextObject* object = placeText(report.detail(), RECT{120, 0, 1500, height}, u"One line");
        std::unique_ptr<RDReportObjectFormatInterface> format(object->getObjectFormat()->clone());
        format->setCanGrow(canGrow);
        EXPECT_EQ(object->setObjectFormat(*format), Status::Ok);
        return object;
    }
    // The height the text takes at the object's width.
    int32_t textHeight(RDTextObject* object)
    {
        // The layout has to be updated before the cached one is read, so that the height belongs
        // to the object's present text and width.
        EXPECT_EQ(object->updateLayout(false), Status::Ok);
        int32_t height = 0;
        object->getCachedLayout()->getHeightBetween(height, nullptr, nullptr, true);
        return height;
    }
    CString paragraphText(RDTextObject* object)
    {
        CString text;
        object->getText(text, true);
        return text;
    }
};

TEST_F(TextObjectCommandsEditTest, OnlyAnObjectThatGrowsTakesTheHeightOfItsNewText)
{
    const CString longText(u"A text long enough to need several lines at this narrow width of the object");
    // sameHeight chooses the short text and an object already fitted to it; resized says whether
    // the command should carry a bounds change of its own.
    struct Case {
        const char* name;
        bool canGrow;
        bool sameHeight;
        bool resized;
    };
    for (const Case& c : std::vector<Case>{{"cannot grow", false, false, false},
             {"grows to a taller text", true, false, true}, {"grows to text of its height", true, true, false}}) {
        SCOPED_TRACE(c.name);
        RDTextObject* object = growing(c.canGrow, 200);
        RDTextDefinition* text = oneParagraph(c.sameHeight ? CString(u"Short") : longText);
        if (c.sameHeight) {
            // Measures the new text in a throwaway object of the same width and gives the object
            // under test exactly that height. With nothing to gain, the command should make no
            // bounds command even though the object can grow.
            RDTextObject* probe = placeText(report.detail(), RECT{120, 0, 1500, 200}, u"Short");
            object->setBounds(RECT{120, 0, 1500, textHeight(probe)});
            report.detail()->removeObject(probe);
            delete probe;
        }
        // Taken after the fitting above, so the unchanged height in the third case is the measured
        // one and not the 200 it started with.
        const RECT before = object->getBounds();
        // Run by hand and not through the document, so that hasBoundsCommand can be asked between
        // setup and perform. The history never owns this command, so the test deletes it.
        auto* command = new RDSetTextObjectDefinitionCommand(document, object, text);
        ASSERT_EQ(command->setup(), Status::Ok);
        EXPECT_EQ(command->hasBoundsCommand(), c.resized);
        ASSERT_EQ(command->perform(), Status::Ok);
        delete command;
        if (c.resized) {
            // The height must more than double from 200, which rules out a text that still fits on
            // one line, and must then equal the height of the laid-out text.
            EXPECT_GT(object->getHeight(), 400);
            EXPECT_EQ(object->getHeight(), textHeight(object));
        } else {
            EXPECT_EQ(object->getHeight(), before.bottom - before.top);
        }
        // Growth moves the bottom edge only; the other three sides stay in every case.
        EXPECT_EQ(object->getBounds().left, before.left);
        EXPECT_EQ(object->getBounds().right, before.right);
        EXPECT_EQ(object->getBounds().top, before.top);
    }
}

TEST_F(TextObjectCommandsEditTest, RepeatedUndoAndRedoSwapTheTwoTextsWithTheirRuns)
{
    RDTextObject* object = mixedText(report.detail(), RECT{120, 0, 1500, 200});
    std::unique_ptr<RDReportObjectFormatInterface> format(object->getObjectFormat()->clone());
    format->setCanGrow(true);
    ASSERT_EQ(object->setObjectFormat(*format), Status::Ok);
    const TextCmdRuns original = runsOf(*object);
    // Saved after the object was allowed to grow, so undo returns to the growing object with its
    // height of 200.
    const Bytes saved = report.records();

    RDTextDefinition* text =
        oneParagraph(CString(u"An edited text that is long enough to wrap onto several lines of the object"));
    ASSERT_EQ(execute(new RDSetTextObjectDefinitionCommand(document, object, text)), Status::Ok);
    const TextCmdRuns edited = runsOf(*object);
    const Bytes editedRecords = report.records();
    const int32_t editedHeight = object->getHeight();
    // The original had two paragraphs and the edit has one, so a swap that mixed the two texts
    // would show in the number of paragraphs alone.
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_GT(editedHeight, 200);
    EXPECT_EQ(report.view.hints().front(), 1004);

    // Undo and redo trade one text for the other, and a text lost or altered in the trade may only
    // show the next time round, so the pair is repeated. Text, height and records must match on
    // both sides of each round.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(undo(), Status::Ok);
        EXPECT_EQ(runsOf(*object), original);
        EXPECT_EQ(object->getHeight(), 200);
        EXPECT_EQ(report.records(), saved);
        ASSERT_EQ(redo(), Status::Ok);
        EXPECT_EQ(runsOf(*object), edited);
        EXPECT_EQ(object->getHeight(), editedHeight);
        EXPECT_EQ(report.records(), editedRecords);
    }
}

TEST_F(TextObjectCommandsEditTest, AnEditWithoutATextOrAnObjectIsRefused)
{
    RDTextObject* object = placeText(report.detail(), TextCmdBounds, u"Kept");
    EXPECT_EQ(execute(new RDSetTextObjectDefinitionCommand(document, object, nullptr)), Status::NotSupported);
    RDTextDefinition* text = oneParagraph(CString(u"Lost"));
    // The test takes a use of its own so that the definition outlives the refused command. That
    // release returns 0 afterwards shows that the command has let go of it, and this call gives up
    // the last use.
    text->addUse();
    EXPECT_EQ(execute(new RDSetTextObjectDefinitionCommand(document, nullptr, text)), Status::NotSupported);
    EXPECT_EQ(text->release(), 0);
    EXPECT_EQ(paragraphText(object), CString(u"Kept"));
}

TEST_F(TextObjectCommandsEditTest, InsertedTextObjectGoesOnUndoAndComesBackOnRedo)
{
    RDSection* section = report.detail();
    // New objects go to the end of the section, so the old count is also the index of the inserted
    // one.
    const int32_t count = section->getObjectCount();
    ASSERT_EQ(execute(new RDInsertTextObjectCommand(document, section, RECT{240, 0, 1440, 200})), Status::Ok);
    ASSERT_EQ(section->getObjectCount(), count + 1);
    auto* inserted = dynamic_cast<RDTextObject*>(section->getObject(count));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(paragraphText(inserted), CString());
    CString name;
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Insert Text Object"));

    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(section->getObjectCount(), count);
    ASSERT_EQ(redo(), Status::Ok);
    // Looks the object up again instead of using the earlier pointer, so the check holds whether
    // redo brings back the same object or makes another.
    EXPECT_NE(dynamic_cast<RDTextObject*>(section->getObject(count)), nullptr);
}

TEST_F(TextObjectCommandsEditTest, WizardTextObjectGrowsToItsTextAndEmptiesTheHistory)
{
    RDSection* section = report.detail();
    // An ordinary insertion comes first to put something undoable in the history. Without it, the
    // missing undo name at the end would not show that the wizard's command had emptied anything.
    ASSERT_EQ(execute(new RDInsertTextObjectCommand(document, section, RECT{240, 0, 1440, 200})), Status::Ok);
    // Counted after the first insertion, so that the index leads to the wizard's object and not to
    // the empty one above it.
    const int32_t count = section->getObjectCount();
    RDTextDefinition* text =
        oneParagraph(CString(u"The wizard's text, long enough to need more than one line in the object"));
    ASSERT_EQ(execute(new RDInsertWizardTextObjectCommand(document, text, section, RECT{240, 300, 1440, 500})),
        Status::Ok);
    ASSERT_EQ(section->getObjectCount(), count + 1);
    auto* inserted = dynamic_cast<RDTextObject*>(section->getObject(count));
    ASSERT_NE(inserted, nullptr);
    EXPECT_EQ(paragraphText(inserted),
        CString(u"The wizard's text, long enough to need more than one line in the object"));
    EXPECT_TRUE(inserted->getObjectFormat()->canGrow());
    EXPECT_GT(inserted->getHeight(), 200);
    CString name;
    EXPECT_FALSE(document->getUndoCommandName(name));
}

} // namespace
