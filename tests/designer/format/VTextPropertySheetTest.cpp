// The Format Editor of text objects, run as a person would: what the Font
// and Paragraph pages change becomes one command, pages never seen and
// values left mixed change nothing, and Cancel writes nothing.
#include "designer/format/VTextPropertySheet.h"

#include "designer/format/TextSheetEditors.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "foundation/commands/CSCommand.h"
#include "objects/text/RDParagraph.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <memory>

namespace {

using namespace formatcommandstest;
using namespace formatdialogtest;

// Black, Silver below it, Red beside Silver.
const std::string textSheetPickRed = "click 17362\nkey Down\nkey Down\nkey Right\nkey Enter\n";
// A COLORREF keeps red in its low byte, so 0x0000FF is full red; 0xFF0000 would be blue.
constexpr uint32_t textSheetRed = 0x0000FF;

class VTextPropertySheetTest : public FormatCommandsTest {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so the tests use text without
    // checking it for null again.
    void SetUp() override
    {
        text = placeText(report.detail(), RECT{0, 0, 2880, 480}, u"Greeting");
        ASSERT_NE(text, nullptr);
    }
    // The text as two paragraphs, left and right aligned.
    void splitIntoTwoAlignments()
    {
        // The carriage return and line feed split the text into two paragraphs; the count is
        // asserted before the loop asks for paragraph 1.
        ASSERT_EQ(text->replaceText(CString(u"Left\r\nRight")), 0u);
        ASSERT_EQ(text->getParagraphCount(), 2);
        for (int32_t index = 0; index < 2; ++index) {
            FormatAttributeSet set;
            // The mask word says which group the set carries, the alignment word its value: 1
            // (left) for paragraph 0 and 3 (right) for paragraph 1. Different values are what make
            // the alignment mixed when the sheet opens on the whole text.
            set.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::AlignmentGroup;
            set.words[FormatAttributeSet::AlignmentWord] = index == 0 ? 1 : 3;
            set.applyTo(*text->getParagraph(index));
        }
    }
    int32_t alignmentOf(int32_t index)
    {
        return FormatAttributeSet::of(*text->getParagraph(index)).words[FormatAttributeSet::AlignmentWord];
    }
    uint32_t colourOf()
    {
        CSFontDescription font;
        uint32_t colour = 0;
        int32_t spacing = 0;
        // The call fills three values and only the colour is kept. Starting from 0 means that a
        // call which wrote nothing reads as black and can't pass for red.
        text->getCommonFontAndColour(font, colour, spacing);
        return colour;
    }
    // Runs the sheet and, after OK, executes its command; the command's presence.
    bool runSheet(UINT startPage, const std::string& steps, INT_PTR expected = IDOK)
    {
        // False comes back both when the dialog ended otherwise than with OK and when OK left
        // nothing to do. A wrong ending is still reported, by the expectation on the dialog's
        // result.
        VTextPropertySheet sheet(nullptr, text, startPage, false);
        EXPECT_EQ(RunFormatDialog(sheet, steps), expected);
        if (expected != IDOK)
            return false;
        // The command is built after the dialog has closed, from what the sheet object still
        // holds, so the sheet must outlive RunFormatDialog. A null command means that no change
        // was found.
        CSCommand* command = sheet.createFormatCommand(document, nullptr);
        if (!command)
            return false;
        EXPECT_EQ(document->executeCommand(command), 0u);
        return true;
    }

    // The resources and the locale are members so that they exist before SetUp and outlive the
    // sheets, which are local to the tests.
    FormatDialogResources resources;
    FormatDialogLocale locale{"en_US.UTF-8"};
    RDTextObject* text = nullptr;
};

TEST_F(VTextPropertySheetTest, AColourAloneYieldsACommandThatColoursTheText)
{
    // Without this check a text that was red from the start would pass the test with no command at
    // all.
    ASSERT_NE(colourOf(), textSheetRed);
    // The last click is on control 1, IDOK, so the picked colour is confirmed before the command
    // is asked for.
    ASSERT_TRUE(runSheet(VTextPropertySheet::FontStartPage, textSheetPickRed + "click 1\n"));
    EXPECT_EQ(colourOf(), textSheetRed);
    EXPECT_EQ(undoName(), u"Format Object");
}

TEST_F(VTextPropertySheetTest, OpeningAndConfirmingRewritesNothing)
{
    // Another start page means another page gets created and reads the text. No pass yields a
    // command, so the next one starts from the same text.
    for (const UINT page : {VTextPropertySheet::CommonStartPage, VTextPropertySheet::FontStartPage,
                            VTextPropertySheet::ParagraphStartPage}) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(runSheet(page, "click 1\n"));
    }
}

TEST_F(VTextPropertySheetTest, AnUnseenParagraphPageCountsAsUnchanged)
{
    // The sheet is built here and not through runSheet because its page and its changed flag are
    // questioned after it has closed.
    VTextPropertySheet sheet(nullptr, text, VTextPropertySheet::CommonStartPage, false);
    ASSERT_EQ(RunFormatDialog(sheet, "click 1\n"), IDOK);
    EXPECT_FALSE(sheet.getParagraphPage().isShown());
    EXPECT_FALSE(sheet.isParagraphChanged());
}

TEST_F(VTextPropertySheetTest, AMixedAlignmentLeftMixedKeepsEachParagraphsOwn)
{
    splitIntoTwoAlignments();
    // Only the line spacing is touched, while the alignment list stays on its mixed state. The
    // typed 14 is read back as 280, twenty units for each one typed, and must reach both
    // paragraphs although their alignments differ.
    const std::string exact = "pick 17645 Exact\n" + ReplaceEditText(17644, "14") + "click 1\n";
    ASSERT_TRUE(runSheet(VTextPropertySheet::ParagraphStartPage, exact));
    EXPECT_EQ(alignmentOf(0), 1);
    EXPECT_EQ(alignmentOf(1), 3);
    for (int32_t index = 0; index < 2; ++index) {
        const FormatAttributeSet set = FormatAttributeSet::of(*text->getParagraph(index));
        EXPECT_EQ(set.words[FormatAttributeSet::LineSpacingKindWord], 1);
        EXPECT_EQ(set.words[FormatAttributeSet::LineSpacingWord], 280);
    }
    // The counterpart: once an alignment is picked, it replaces both values, 1 and 3 becoming 2.
    // This shows that the first run kept them because they were mixed, not because the page can't
    // write alignment.
    ASSERT_TRUE(runSheet(VTextPropertySheet::ParagraphStartPage, "pick 17014 Centered\nclick 1\n"));
    EXPECT_EQ(alignmentOf(0), 2);
    EXPECT_EQ(alignmentOf(1), 2);
}

TEST_F(VTextPropertySheetTest, AppliedDirectlyTheFontAndParagraphsGoStraightIntoTheText)
{
    splitIntoTwoAlignments();
    VTextPropertySheet sheet(nullptr, text, VTextPropertySheet::FontStartPage, false);
    // Control+Tab goes on from the Font page to the Paragraph page.
    ASSERT_EQ(RunFormatDialog(sheet, textSheetPickRed + "key Control+Tab\npick 17014 Justified\nclick 1\n"), IDOK);
    // The returned command is owned here and never executed, so the red and the alignment checked
    // below were written by applyToObject itself.
    std::unique_ptr<CSCommand> command(sheet.applyToObject(document));
    EXPECT_NE(command, nullptr) << "the command that empties the history";
    EXPECT_EQ(colourOf(), textSheetRed);
    EXPECT_EQ(alignmentOf(0), 4);
    EXPECT_EQ(alignmentOf(1), 4);
}

TEST_F(VTextPropertySheetTest, TheRegisteredSheetWritesNothingOnCancel)
{
    // The factory is asked for the sheet by its kind, ReportObjectSheet::Text, so the editors have
    // to be registered before runObjectSheet.
    RegisterTextSheetEditors();
    ReportObjectSheetRequest request;
    request.sheet = ReportObjectSheet::Text;
    request.object = text;
    ObjectSheetRun run;
    run.request = request;
    run.startPageCaption = u"Font";
    CSCommand* command = nullptr;
    InputDriver driver;
    // Red is picked before control 2, IDCANCEL, is clicked, so there is a change for Cancel to
    // drop.
    std::istringstream script(textSheetPickRed + "click 2\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    // The event source is global and the driver is local to this test. The previous source is put
    // back right after the run, before any check, so that no pointer to a dead driver stays
    // behind.
    EventSource* previous = SetEventSource(&driver);
    const int result = VDesignerEditorFactory::instance().runObjectSheet(*document, run, command);
    SetEventSource(previous);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(command, nullptr);
    EXPECT_NE(colourOf(), textSheetRed);
}

} // namespace
