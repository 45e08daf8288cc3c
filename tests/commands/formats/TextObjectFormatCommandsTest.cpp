// The text object format command of the text property sheet, alone and
// over a selection: the object format, the adornment, the runs, the
// paragraphs and the text options as one step, which undo takes back
// whole.
#include "commands/formats/RDFormatMultipleTextObjectCommand.h"
#include "commands/formats/RDFormatTextObjectCommand.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/commands/formats/TextObjectCommandsTestSupport.h"

using namespace textcommandstest;

namespace {

// Formats text objects with one fixed set of changes and checks the result, for a single object,
// for a selection, and for a selection that must be refused. The fixture's constructor fills in
// the changes once, and both kinds of command are given the same members. The expected runs are
// worked out by changedRuns from those read before the command, so runsOf has to be called first.
// Undo is judged by the runs and by the report's saved bytes together.
const RDReportObjectFormat& textFormatCmdFormatOf(const RDReportObject* object)
{
    // The object's format must be an RDReportObjectFormat, since the result of the cast is
    // dereferenced directly. The reference points into the object, so callers read it at once and
    // ask again after an undo or redo.
    return *dynamic_cast<const RDReportObjectFormat*>(object->getObjectFormat());
}

// The changes the tests make: a tool tip, a drop shadow, 14-point runs in
// grey with spacing kept, centred paragraphs indented by 360, and at most
// three lines.
class TextObjectFormatCommandsTest : public TextObjectCommandsTest {
protected:
    TextObjectFormatCommandsTest()
    {
        // In each of these change sets the mask decides which values are applied, so a value has
        // to be set together with its bit.
        formatChanges.setSetMask(RDReportObjectFormatInstance::ToolTipTextBit);
        formatChanges.setToolTipTextValue(u"Tip");
        adornmentChanges.setSetMask(RDAdornmentTypeInstance::DropShadowBit);
        adornmentChanges.setHasDropShadow(1);
        font.mask = CSFontDescription::Size;
        // Sizes are in twentieths of a point: 14 points times 20 is 280, just as the 10-point run
        // of mixedText has 200.
        font.size = 280;
        // The set carries the alignment and the indents but not the line spacing, which lets a
        // test check that a paragraph keeps its own. Of the indents only the left one is given a
        // value, and the first-line indent is expected to be 0.
        paragraphs.words[FormatAttributeSet::MaskWord] =
            FormatAttributeSet::AlignmentGroup | FormatAttributeSet::IndentsGroup;
        paragraphs.words[FormatAttributeSet::AlignmentWord] = RDParagraph::AlignCentre;
        paragraphs.words[FormatAttributeSet::LeftIndentWord] = 360;
        options.mask = RDTextObject::MaxLinesOption;
        options.maxLines = 3;
    }
    // Makes a new command for executeCommand to run. MixedSpacing leaves the runs their own
    // spacing, 0, 20 and -10 in mixedText, while the grey is applied to all of them.
    RDFormatTextObjectCommand* formatCommand(RDTextObject* object)
    {
        return new RDFormatTextObjectCommand(document, object, formatChanges, options, adornmentChanges, font,
            0x808080, RDTextObject::MixedSpacing, paragraphs);
    }
    // What the changes leave of the runs.
    static std::vector<std::vector<TextRun>> changedRuns(std::vector<std::vector<TextRun>> runs)
    {
        // Works on its own copy, so the caller's runs remain good for the comparison after undo.
        // Face, weight, effects and spacing are not touched, which makes the comparison check that
        // they stay.
        for (auto& paragraph : runs)
            for (TextRun& run : paragraph) {
                run.size = 280;
                run.colour = 0x808080;
            }
        return runs;
    }
    void expectFormatted(RDTextObject* object, const std::vector<std::vector<TextRun>>& runs)
    {
        EXPECT_EQ(runsOf(*object), changedRuns(runs));
        EXPECT_EQ(textFormatCmdFormatOf(object).getToolTipText(), u"Tip");
        EXPECT_TRUE(object->getAdornmentType()->hasDropShadow());
        EXPECT_EQ(object->getMaxNumberOfLines(), 3);
        for (int32_t p = 0; p < object->getParagraphCount(); ++p) {
            EXPECT_EQ(object->getParagraph(p)->getHorAlignment(), RDParagraph::AlignCentre);
            EXPECT_EQ(object->getParagraph(p)->getLeftIndent(), 360);
            EXPECT_EQ(object->getParagraph(p)->getFirstLineIndent(), 0);
        }
    }

    RDReportObjectFormat formatChanges;
    RDAdornmentType adornmentChanges;
    // Hides the inherited font() method within this class and its tests. The base class's
    // mixedText still finds the method, because names are looked up there in the base class's own
    // scope.
    CSFontDescription font;
    FormatAttributeSet paragraphs;
    RDTextOptionChanges options;
};

TEST_F(TextObjectFormatCommandsTest, FormatChangesEverythingItCarriesAndUndoGivesTheTextBackWhole)
{
    RDTextObject* object = mixedText(report.detail(), RECT{120, 0, 4000, 250});
    // Five lines and an exact spacing of 300 are set before the records are saved, so undo has to
    // bring back these values and not merely defaults.
    object->setMaxNumberOfLines(5);
    object->getParagraph(1)->setLineSpacing(300, RDParagraph::ExactSpacing);
    const auto before = runsOf(*object);
    const Bytes saved = report.records();
    report.view.heard.clear();

    ASSERT_EQ(execute(formatCommand(object)), Status::Ok);
    expectFormatted(object, before);
    EXPECT_EQ(object->getParagraph(1)->getLineSpacing(), 300u) << "a group the set lacks stays";
    const std::vector<int32_t> hints = report.view.hints();
    // The command sends several kinds of change at once, so the test only asks that 1003 is among
    // the hints, whatever their number or order.
    EXPECT_NE(std::find(hints.begin(), hints.end(), 1003), hints.end());
    CString name;
    ASSERT_TRUE(document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Format Object"));

    // The second round starts from a redone command, so it checks that redo leaves the command
    // able to undo again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(undo(), Status::Ok);
        EXPECT_EQ(runsOf(*object), before);
        EXPECT_EQ(object->getMaxNumberOfLines(), 5);
        EXPECT_EQ(textFormatCmdFormatOf(object).getToolTipText(), u"");
        EXPECT_FALSE(object->getAdornmentType()->hasDropShadow());
        EXPECT_EQ(report.records(), saved);
        ASSERT_EQ(redo(), Status::Ok);
        expectFormatted(object, before);
    }
}

TEST_F(TextObjectFormatCommandsTest, ASelectionIsFormattedAsOneStep)
{
    // The first object has three differing runs in two paragraphs, the second a plain text, so
    // each must get back its own runs and not those of its neighbour.
    RDTextObject* first = mixedText(report.detail(), RECT{120, 0, 2000, 250});
    RDTextObject* second = placeText(report.detail(), RECT{2200, 0, 4000, 250}, u"Second");
    const auto firstRuns = runsOf(*first);
    const auto secondRuns = runsOf(*second);
    const Bytes saved = report.records();
    RDReportObjectList selection;
    ASSERT_TRUE(selection.add(first));
    ASSERT_TRUE(selection.add(second));

    ASSERT_EQ(execute(new RDFormatMultipleTextObjectCommand(document, selection, formatChanges, options,
                  adornmentChanges, font, 0x808080, RDTextObject::MixedSpacing, paragraphs)),
        Status::Ok);
    expectFormatted(first, firstRuns);
    expectFormatted(second, secondRuns);
    // Two objects were formatted but the history holds one command, which is why the single undo
    // below must restore both.
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 1);

    ASSERT_EQ(undo(), Status::Ok);
    EXPECT_EQ(runsOf(*first), firstRuns);
    EXPECT_EQ(runsOf(*second), secondRuns);
    EXPECT_EQ(report.records(), saved);
}

TEST_F(TextObjectFormatCommandsTest, ASelectionHoldingAFieldIsRefusedAndChangesNothing)
{
    // The text object is added ahead of the field on purpose: a command that formatted the objects
    // in turn and stopped at the field would already have changed this one, and the records would
    // differ.
    RDTextObject* text = mixedText(report.detail(), RECT{120, 0, 2000, 250});
    RDFieldObject* number = field(report.detail(), RECT{2200, 0, 4000, 250}, u"Number");
    const Bytes saved = report.records();
    RDReportObjectList selection;
    ASSERT_TRUE(selection.add(text));
    ASSERT_TRUE(selection.add(number));

    EXPECT_EQ(execute(new RDFormatMultipleTextObjectCommand(document, selection, formatChanges, options,
                  adornmentChanges, font, 0x808080, RDTextObject::MixedSpacing, paragraphs)),
        Status::NotSupported);
    EXPECT_EQ(report.records(), saved);
    // A refused command leaves no entry behind, so the user is offered no undo for a change that
    // never happened.
    EXPECT_EQ(document->getCommandHistory().getCommandCount(), 0);
}

} // namespace
