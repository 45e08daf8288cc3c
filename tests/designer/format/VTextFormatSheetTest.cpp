// The text format sheet over the in-place editor's selection, run as a
// person would: the tab stops, the paragraph attributes that go with them,
// an embedded field formatted as a field, the pages it opens on, and Cancel.
#include "designer/format/VTextFormatSheet.h"

#include "designer/format/TextSheetEditors.h"
#include "designer/format/VDesignerEditorFactory.h"
#include "designer/format/VTextEditor.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/text/RDTextDefinition.h"
#include "tests/commands/formats/FormatCommandsTestSupport.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/designer/format/RichTextTestSupport.h"

#include <memory>

namespace {

using namespace formatcommandstest;
using namespace formatdialogtest;

// Opens the colour control and walks to red with the arrow keys, so these steps depend on where
// red sits in the list. If the colours are rearranged, the keys have to change with them.
const std::string textFormatPickRed = "click 17362\nkey Down\nkey Down\nkey Right\nkey Enter\n";
// A COLORREF keeps red in its lowest byte, so 0x0000FF is red and not blue.
constexpr uint32_t textFormatRed = 0x0000FF;

// Each test works on an editor loaded with "Greeting" and wholly selected. The sheet reads that
// selection and writes back to it, so the checks ask the editor and not the text object.
class VTextFormatSheetTest : public FormatCommandsTest {
protected:
    void SetUp() override
    {
        // Rectangles of report objects are in twips, 1440 to the inch, which makes this one 4
        // inches wide.
        text = placeText(report.detail(), RECT{0, 0, 5760, 480}, u"Greeting");
        ASSERT_NE(text, nullptr);
        editor = std::make_unique<VTextEditor>();
        ASSERT_TRUE(editor->create(window.window, document, RECT{10, 10, 560, 200}, 1, 1, 5760, 0xFFFFFFFF));
        // The text has to be loaded before selectAll, which takes its end from the length of the
        // text in the control.
        editor->loadTextDefinition(*text->getTextDefinition());
        selectAll();
    }
    // The editor was created on the window and the document, so it goes while both still exist.
    void TearDown() override { editor.reset(); }
    void selectAll() { editor->control().setSel(0, editor->control().getTextLength()); }
    // The sheet run on the steps; after OK its changes applied when there are any.
    bool runSheet(UINT startPage, const std::string& steps, INT_PTR expected = IDOK)
    {
        VTextFormatSheet sheet(VTextFormatSheet::CaptionId, text, document, editor.get(), nullptr, startPage);
        EXPECT_EQ(RunFormatDialog(sheet, steps), expected);
        // False has two meanings, a sheet that was cancelled and one left with OK but without a
        // change. A test that expects IDOK and gets false has therefore shown that the sheet saw
        // nothing to write.
        if (expected != IDOK || !sheet.isAnythingChanged())
            return false;
        // Applying has to happen while the sheet is alive, as it ends with this method.
        sheet.apply();
        return true;
    }
    // Gives each stop as position in twips and alignment, in the order the editor reports them, so
    // a whole list can be compared at once.
    std::vector<std::pair<int32_t, int32_t>> selectionStops()
    {
        CSObjectArray stops;
        EXPECT_TRUE(editor->getSelectionTabStops(stops));
        std::vector<std::pair<int32_t, int32_t>> read;
        for (int32_t index = 0; index < stops.getSize(); ++index) {
            const auto* stop = static_cast<const RDTabStop*>(stops.getAt(index));
            read.emplace_back(stop->getPosition(), stop->getAlignment());
        }
        // The stops are copied out as plain numbers first, because the pointers in the array are
        // not to be used after deleteAll.
        stops.deleteAll();
        return read;
    }
    // Home and Shift+End select whatever the position box holds, so the typed position replaces it
    // instead of being added to it. Button 17032 then sets the stop.
    static std::string setStop(const std::string& position)
    {
        return "key Alt+P\nkey Home\nkey Shift+End\ntype " + position + "\nclick 17032\n";
    }

    FormatDialogResources resources;
    FormatDialogLocale locale{"en_US.UTF-8"};
    richtexttest::RichTextWindow window;
    RDTextObject* text = nullptr;
    std::unique_ptr<VTextEditor> editor;
};

TEST_F(VTextFormatSheetTest, ChangingOnlyTheStopsWritesThemWithTheParagraphAttributesRead)
{
    FormatAttributeSet before;
    ASSERT_TRUE(editor->getSelectionParagraph(before));
    // Positions are typed in inches: 0.5 × 1440 = 720 and 1.25 × 1440 = 1800. Both stops have the
    // alignment 1, since no other was chosen.
    ASSERT_TRUE(runSheet(2, setStop("0.5") + setStop("1.25") + "click 1\n"));
    EXPECT_EQ(selectionStops(), (std::vector<std::pair<int32_t, int32_t>>{{720, 1}, {1800, 1}}));
    FormatAttributeSet after;
    ASSERT_TRUE(editor->getSelectionParagraph(after));
    EXPECT_FALSE(after.anyDifferent(before));
    EXPECT_EQ(after.words[FormatAttributeSet::AlignmentWord], before.words[FormatAttributeSet::AlignmentWord]);
}

TEST_F(VTextFormatSheetTest, TheSameStopsSetAgainCountAsUnchangedAndAnotherAlignmentDoesNot)
{
    ASSERT_TRUE(runSheet(2, setStop("0.5") + "click 1\n"));
    // The sheet is left with OK, so the false comes from isAnythingChanged. What counts is the
    // stops in the end against those read at the start, not whether the page was used.
    EXPECT_FALSE(runSheet(2, "click 17031\n" + setStop("0.5") + "click 1\n"));
    // Button 17020 is clicked before the stop is set, so the stop takes the new alignment. The
    // position is still 720 and only the alignment goes from 1 to 3, which is enough to count as a
    // change.
    ASSERT_TRUE(runSheet(2, "click 17031\nkey Alt+P\ntype 0.5\nclick 17020\nclick 17032\nclick 1\n"));
    EXPECT_EQ(selectionStops(), (std::vector<std::pair<int32_t, int32_t>>{{720, 3}}));
}

TEST_F(VTextFormatSheetTest, ParagraphChangesWithoutTheTabsPageKeepTheStopsRead)
{
    // Puts a stop at 1 inch, 1440 twips, so that the second run has something it could lose.
    ASSERT_TRUE(runSheet(2, setStop("1") + "click 1\n"));
    ASSERT_TRUE(runSheet(VTextFormatSheet::ParagraphStartPage, "pick 17014 Right\nclick 1\n"));
    FormatAttributeSet after;
    ASSERT_TRUE(editor->getSelectionParagraph(after));
    EXPECT_EQ(after.words[FormatAttributeSet::AlignmentWord], 3);
    EXPECT_EQ(selectionStops(), (std::vector<std::pair<int32_t, int32_t>>{{1440, 1}}));
}

TEST_F(VTextFormatSheetTest, PlainTextOpensOnTheFontPageWithoutTheInterpretation)
{
    ASSERT_TRUE(runSheet(VTextFormatSheet::FontStartPage, textFormatPickRed + "click 1\n"));
    EXPECT_EQ(editor->getSelectionColour(), textFormatRed);
    // This sheet is only built and never run; the mode and the shown groups can already be asked
    // after construction.
    VTextFormatSheet sheet(VTextFormatSheet::CaptionId, text, document, editor.get(), nullptr, 0);
    EXPECT_FALSE(sheet.isFieldMode());
    EXPECT_FALSE(sheet.getParagraphPage().shownGroups().textInterpretation);
}

TEST_F(VTextFormatSheetTest, CancelWritesNothing)
{
    // runSheet does not call apply after a Cancel, so the red picked here could only reach the
    // editor if the sheet wrote while it was still open.
    EXPECT_FALSE(runSheet(VTextFormatSheet::FontStartPage, textFormatPickRed + "click 2\n", IDCANCEL));
    EXPECT_NE(editor->getSelectionColour(), textFormatRed);
    EXPECT_TRUE(selectionStops().empty());
}

// The same editor with a database field put in front of the greeting, which makes the sheet treat
// the selection as a field and not as plain text.
class VTextFormatSheetFieldTest : public VTextFormatSheetTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as it makes the text object and the editor the field goes
        // into.
        VTextFormatSheetTest::SetUp();
        name = report.report.addDatabaseField(u"customers", u"name", RDFieldDefinition::StringType);
        // An empty selection at the start places the field before "Greeting", where selectField
        // looks for it.
        editor->control().setSel(0, 0);
        const RDFontColour plain(text->getFont(), 0, false);
        editor->insertField(name, &plain, RDFieldFormat());
        selectField();
        ASSERT_EQ(editor->getSelectedField(), name);
    }
    // The field's text: it begins the editor's text.
    void selectField()
    {
        const std::u16string shown = editor->control().story().getText(0, editor->control().getTextLength()).str();
        // The field is shown up to its closing brace, and the end of a selection is exclusive,
        // hence the + 1. With a brace at index 15 the selection is 0 to 16.
        const auto end = static_cast<int32_t>(shown.find(u'}')) + 1;
        editor->control().setSel(0, end);
    }
    // Selects the field again before asking, as the editor answers for the selected field only.
    // The caller is left with that selection and has to set its own before looking at other text.
    const RDFontColour* fieldFontColour()
    {
        selectField();
        RDFieldDefinition* field = nullptr;
        const RDFieldFormat* format = nullptr;
        const RDFontColour* fontColour = nullptr;
        EXPECT_TRUE(editor->getSelectedFieldFormat(field, format, fontColour));
        return fontColour;
    }
    const RDFieldFormat* fieldFormat()
    {
        selectField();
        RDFieldDefinition* field = nullptr;
        const RDFieldFormat* format = nullptr;
        const RDFontColour* fontColour = nullptr;
        EXPECT_TRUE(editor->getSelectedFieldFormat(field, format, fontColour));
        return format;
    }

    RDDatabaseFieldDefinition* name = nullptr;
};

TEST_F(VTextFormatSheetFieldTest, AFieldsFontChangesItsFontColourAndNotTheTextAround)
{
    ASSERT_TRUE(runSheet(VTextFormatSheet::FontStartPage, textFormatPickRed + "click 1\n"));
    EXPECT_EQ(fieldFontColour()->getColour(), textFormatRed);
    const int32_t length = editor->control().getTextLength();
    // The last two characters belong to the greeting, so their colour shows whether the red spread
    // beyond the field.
    editor->control().setSel(length - 2, length);
    EXPECT_NE(editor->getSelectionColour(), textFormatRed) << "the greeting after the field";
}

TEST_F(VTextFormatSheetFieldTest, AStringFieldOpensOnTheParagraphPageWithItsInterpretation)
{
    // The factory opens the sheet through what is registered here, so this has to come before
    // runTextFormatSheet.
    RegisterTextSheetEditors();
    TextFormatSheetRequest request;
    request.mode = TextFormatSheetMode::Field;
    request.object = text;
    request.editor = editor.get();
    TextFormatSheetChanges changes;
    // The factory makes and runs the sheet itself, so RunFormatDialog has no sheet to be given,
    // and the script is read and installed by hand.
    InputDriver driver;
    std::istringstream script("pick 17648 RTF Text\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    const int result = VDesignerEditorFactory::instance().runTextFormatSheet(*document, request, changes);
    // The driver is a local object, so the previous source goes back before the first check that
    // could leave the test and destroy it.
    SetEventSource(previous);
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(changes.font.mask, 0u) << "the sheet wrote into the editor itself";
    EXPECT_EQ(fieldFormat()->getStringFormat().getTextInterpretation(), 1);
    // A second sheet, built but not run, is asked which groups it would show for the string field.
    VTextFormatSheet sheet(VTextFormatSheet::CaptionId, text, document, editor.get(), nullptr, 1);
    EXPECT_TRUE(sheet.isStringMode());
    EXPECT_TRUE(sheet.getParagraphPage().shownGroups().textInterpretation);
}

} // namespace
