// The in-place text editor driven as a person types and clicks: embedded
// fields behave as one character, paste renumbers them, undo brings them
// back, and the selection formatting reads and writes what the format
// sheets show.
#include "designer/format/VTextEditor.h"

#include "designer/format/RVEmbeddedFieldInfo.h"
#include "foundation/containers/CSObArray.h"
#include "objects/text/RDTabStop.h"
#include "platform/user/Clipboard.h"
#include "platform/user/ClipboardFormats.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "tests/designer/format/RichTextTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <fstream>

namespace {

using richtexttest::text;

// Drives the text editor in a real window with keys, mouse and clipboard, then checks the shown
// text, the selection and the text definition read back from it. A field appears in the text as a
// braced key and name, and the tests follow that key through deleting, pasting, dragging and undo.
// The fixture supplies a fresh editor and an empty clipboard for each test, and tests that loop
// over cases make further editors. The sink stands in for the host and records the requests to end
// editing.
class TextEditorTestSink : public RVTextEditSink {
public:
    HRESULT requestResize(int32_t, int32_t, int32_t, int32_t) override { return S_OK; }
    HRESULT requestDeactivate(int32_t save) override
    {
        deactivations.push_back(save);
        return S_OK;
    }
    // The save argument of each request, in order of arrival; an empty list means that the editor
    // never asked to close.
    std::vector<int32_t> deactivations;
};

class VTextEditorTest : public richtexttest::RichTextTest {
protected:
    // The clipboard is shared by all tests, so it is emptied before and after each one. Otherwise
    // a paste could pick up what an earlier test had copied.
    void SetUp() override
    {
        RichTextTest::SetUp();
        EmptyClipboard();
        m_editor = makeEditor();
    }
    // The editors go before the base class tears down, because they were created on the report's
    // document.
    void TearDown() override
    {
        m_editor.reset();
        m_other.reset();
        EmptyClipboard();
        RichTextTest::TearDown();
    }
    // Each call creates another editor in the same host window and on the same document, which is
    // what lets one test paste between two of them.
    std::unique_ptr<VTextEditor> makeEditor()
    {
        auto editor = std::make_unique<VTextEditor>();
        EXPECT_TRUE(editor->create(m_window.window, m_report.document, RECT{10, 10, 560, 200}, 1, 1, 7200,
            0xFFFFFFFF));
        return editor;
    }
    // "Sum {1@Total} end" in one font.
    void loadField(VTextEditor& editor, RDFieldDefinition* field)
    {
        RDTextDefinition definition;
        RDParagraph& paragraph = addParagraph(definition);
        addText(paragraph, u"Sum ", font(), 0);
        addField(paragraph, field, font(), 0);
        addText(paragraph, u" end", font(), 0);
        editor.loadTextDefinition(definition);
        ASSERT_EQ(editor.getLoadStatus(), 0u);
    }
    RVRichEditCtrl& control() { return m_editor->control(); }
    // Fields appear here in their braced form and paragraph breaks as a carriage return.
    std::u16string shown() { return control().story().getText(0, control().getTextLength()).str(); }
    std::pair<int32_t, int32_t> selection()
    {
        int32_t start = 0;
        int32_t end = 0;
        control().getSel(start, end);
        return {start, end};
    }
    void caret(int32_t position) { control().setSel(position, position); }
    // The editor's text read back: the kinds and texts of the first paragraph's elements.
    std::vector<std::u16string> readBack()
    {
        std::vector<std::u16string> elements;
        // The caller owns the definition and releases it. The strings are copied out first, so the
        // result does not depend on it.
        RDTextDefinition* definition = m_editor->buildTextDefinition();
        EXPECT_TRUE(definition);
        if (!definition)
            return elements;
        // Elements of all paragraphs go into one flat list. A paragraph break is therefore not
        // visible in it: one and two in separate paragraphs read back as two entries, just as two
        // elements of one paragraph would.
        for (int32_t p = 0; p < definition->getParagraphCount(); ++p) {
            const RDParagraph& paragraph = *definition->getParagraph(p);
            for (int32_t i = 0; i < paragraph.getElementCount(); ++i) {
                const RDParagraphElement* element = paragraph.getElement(i);
                elements.push_back(element->isFieldElement()
                        ? u"field " + text(static_cast<const RDFieldElement*>(element)->getFieldDefinition()
                                               ->getFormulaName())
                        : text(element->getText()));
            }
        }
        definition->release();
        return elements;
    }

    richtexttest::RichTextWindow m_window;
    std::unique_ptr<VTextEditor> m_editor;
    // Empty except in the test that pastes from one editor into another.
    std::unique_ptr<VTextEditor> m_other;
};

// "Sum {1@Total} end": the brace at 4, the field's end at 13.
constexpr int32_t editorBrace = 4;
// One past the closing brace: the field's text is nine characters long, and 4 + 9 = 13. Together
// with the brace it forms the selection that covers exactly the field.
constexpr int32_t editorFieldEnd = 13;

// The host's rectangle runs from 10 to 560 and from 10 to 200, so it is 550 by 190. One pixel more
// on each side gives a corner at 9, 9 and a size of 552 by 192.
TEST_F(VTextEditorTest, TheControlLiesOnePixelOutsideTheHostsRectangleOnWhite)
{
    RECT place{};
    ASSERT_TRUE(GetWindowRect(control().m_hWnd, &place));
    POINT topLeft{place.left, place.top};
    // GetWindowRect answers in screen coordinates, so the corner is mapped into the host window.
    // The size is a difference and needs no mapping.
    ScreenToClient(m_window.window, &topLeft);
    EXPECT_EQ(topLeft.x, 9);
    EXPECT_EQ(topLeft.y, 9);
    EXPECT_EQ(place.right - place.left, 552);
    EXPECT_EQ(place.bottom - place.top, 192);
}

TEST_F(VTextEditorTest, AnInsertedFieldReplacesTheSelectionUnderTheNextKey)
{
    loadField(*m_editor, m_total);
    caret(editorBrace);
    m_window.key(VK_DELETE);
    // With the field gone the text is Sum, two spaces and end. The three letters selected here are
    // what the new field replaces, and the caret lands behind its eight characters.
    control().setSel(0, 3);
    ASSERT_EQ(m_editor->insertEmbeddedField(m_name, RDFieldFormat(), nullptr), 0u);
    EXPECT_EQ(shown(), u"{2@Name}  end") << "the deleted field still counts";
    EXPECT_EQ(selection(), (std::pair{8, 8}));
    // The spaces from either side of the deleted field now stand next to each other in one font,
    // so they read back as a single element.
    EXPECT_EQ(readBack(), (std::vector<std::u16string>{u"field @Name", u"  end"}));
    const RVEmbeddedFieldInfo* info = control().getEmbeddedField(CString(u"2"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getFontColour().getFont(), font()) << "the font where it went in";
}

TEST_F(VTextEditorTest, FormattingTheSelectedFieldChangesItsOwnFormatAndItsText)
{
    loadField(*m_editor, m_total);
    control().setSel(editorBrace, editorFieldEnd);
    ASSERT_EQ(m_editor->getSelectedField(), m_total);
    // The typed letter does two things: it moves the field from 4..13 to 5..14, and it leaves
    // something to undo, which the formatting must then clear.
    caret(0);
    m_window.type(u"x");
    control().setSel(editorBrace + 1, editorFieldEnd + 1);
    // Colours are in COLORREF order with red in the low byte, so 0x0000FF is red.
    RDFontColour red(font(u"Liberation Serif", 300), 0x0000FF, false);
    m_editor->formatSelectedField(RDFieldFormat(), red);
    RDFieldDefinition* field = nullptr;
    const RDFieldFormat* format = nullptr;
    const RDFontColour* fontColour = nullptr;
    ASSERT_TRUE(m_editor->getSelectedFieldFormat(field, format, fontColour));
    EXPECT_EQ(fontColour->getFont(), font(u"Liberation Serif", 300));
    EXPECT_EQ(fontColour->getColour(), 0x0000FFu);
    // The colour and font are checked twice: in the field's own format, and on the characters that
    // show the field. Both have to change together.
    EXPECT_EQ(m_editor->getSelectionColour(), 0x0000FFu);
    CSFontDescription shownFont;
    m_editor->readSelectionFont(shownFont);
    EXPECT_EQ(text(shownFont.faceName), u"Liberation Serif");
    int32_t kind = 0;
    EXPECT_FALSE(m_editor->canUndo(kind));
    control().setSel(0, 3);
    EXPECT_EQ(m_editor->getSelectedField(), nullptr) << "not a whole field";
}

TEST_F(VTextEditorTest, DeleteAndBackspaceTakeTheWholeFieldAndNothingWithControl)
{
    struct Case {
        const char* name;
        int32_t caret;
        int key;
        bool control;
        std::u16string left;
    };
    // Two spaces remain where the field stood, one from each side. The Control cases expect the
    // text untouched both next to a field and in plain text.
    const Case cases[] = {
        {"Delete before the brace", editorBrace, VK_DELETE, false, u"Sum  end"},
        {"Backspace after the brace", editorFieldEnd, VK_BACK, false, u"Sum  end"},
        {"Ctrl+Delete", editorBrace, VK_DELETE, true, u"Sum {1@Total} end"},
        {"Ctrl+Backspace", 2, VK_BACK, true, u"Sum {1@Total} end"},
        {"Delete elsewhere", 0, VK_DELETE, false, u"um {1@Total} end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key changes the text, so each case starts from a newly loaded editor.
        m_editor = makeEditor();
        loadField(*m_editor, m_total);
        caret(c.caret);
        m_window.key(c.key, false, c.control);
        EXPECT_EQ(shown(), c.left);
    }
}

TEST_F(VTextEditorTest, ArrowsAndClicksNeverStopInsideAField)
{
    struct Case {
        const char* name;
        int32_t from;
        int key;
        bool shift;
        std::pair<int32_t, int32_t> selected;
    };
    // A field counts as one step: from 4 the right arrow goes to 13, and with Shift it selects
    // 4..13. The last case shows that plain text still moves by one character.
    const Case cases[] = {
        {"Right into the field", editorBrace, VK_RIGHT, false, {editorFieldEnd, editorFieldEnd}},
        {"Left into the field", editorFieldEnd, VK_LEFT, false, {editorBrace, editorBrace}},
        {"Shift+Right over it", editorBrace, VK_RIGHT, true, {editorBrace, editorFieldEnd}},
        {"Shift+Left over it", editorFieldEnd, VK_LEFT, true, {editorBrace, editorFieldEnd}},
        {"Right elsewhere", 0, VK_RIGHT, false, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_editor = makeEditor();
        loadField(*m_editor, m_total);
        caret(c.from);
        m_window.key(c.key, c.shift);
        EXPECT_EQ(selection(), c.selected);
    }
    // posFromChar answers in the control's coordinates while the click is given in the host's,
    // hence the 10 for the editor's offset. The extra 1 and 2 pixels put the point within the
    // character and not on its edge. This uses the editor left by the last case.
    POINT inside = control().posFromChar(editorBrace + 4);
    inside.x += 10 + 1;
    inside.y += 10 + 2;
    m_window.clickAt(inside);
    EXPECT_EQ(selection(), (std::pair{editorBrace, editorFieldEnd})) << "a click in the field selects it whole";
}

TEST_F(VTextEditorTest, EnterTypesAParagraphBreakAndControlEnterEndsWithSave)
{
    TextEditorTestSink sink;
    // The sink is local and the editor lives on until TearDown, so it has to be detached at the
    // end of the test.
    m_editor->setSink(&sink);
    m_window.type(u"one");
    m_window.key(VK_RETURN);
    m_window.type(u"two");
    EXPECT_EQ(shown(), u"one\rtwo");
    EXPECT_TRUE(sink.deactivations.empty());
    // Control+Enter asks the host to close with save, passed as 1. The plain Enter above must not
    // have asked for anything.
    m_window.key(VK_RETURN, false, true);
    EXPECT_EQ(sink.deactivations, std::vector<int32_t>{1});
    EXPECT_EQ(shown(), u"one\rtwo") << "Ctrl+Enter types nothing";
    EXPECT_EQ(readBack(), (std::vector<std::u16string>{u"one", u"two"}));
    m_editor->setSink(nullptr);
}

TEST_F(VTextEditorTest, PastedFieldsTakeNewKeysAndACutFieldPastedBackKeepsItsKey)
{
    loadField(*m_editor, m_total);
    control().setSel(editorBrace, editorFieldEnd);
    m_window.key('C', false, true);
    // The caret goes to the end so that the copy stands after the original. Key 1 is still in use
    // there, so the copy gets key 2.
    caret(control().getTextLength());
    m_window.key('V', false, true);
    EXPECT_EQ(shown(), u"Sum {1@Total} end{2@Total}");
    // A deleted field still counts: the next key is one more than all the table has known.
    m_window.key(VK_BACK);
    EXPECT_EQ(shown(), u"Sum {1@Total} end");
    m_window.key('V', false, true);
    EXPECT_EQ(shown(), u"Sum {1@Total} end{3@Total}");
    EXPECT_EQ(readBack(), (std::vector<std::u16string>{u"Sum ", u"field @Total", u" end", u"field @Total"}));

    // Cutting takes key 1 out of the text, so the pasted field can have it back. After a copy the
    // key would still be taken and a new one given.
    control().setSel(editorBrace, editorFieldEnd);
    m_window.key('X', false, true);
    EXPECT_EQ(shown(), u"Sum  end{3@Total}");
    caret(0);
    m_window.key('V', false, true);
    EXPECT_EQ(shown(), u"{1@Total}Sum  end{3@Total}") << "the cut field comes back under its key";
    // Keys 1, 2 and 3 are all counted, although the field with key 2 was deleted from the text.
    EXPECT_EQ(control().getEmbeddedFieldCount(), 3);
}

TEST_F(VTextEditorTest, AForeignFieldBecomesACopyByNameOrPlainTextInBraces)
{
    loadField(*m_editor, m_total);
    m_other = makeEditor();
    // Holds a field the first editor does not have, twice, and one that it does have.
    RDTextDefinition definition;
    RDParagraph& paragraph = addParagraph(definition);
    addField(paragraph, m_name, font(), 0);
    addField(paragraph, m_name, font(), 0);
    addField(paragraph, m_total, font(), 0);
    m_other->loadTextDefinition(definition);
    EXPECT_EQ(m_other->control().story().getText(0, m_other->control().getTextLength()).str(),
        u"{1@Name}{2@Name}{3@Total}");
    m_other->control().setSel(0, m_other->control().getTextLength());
    m_other->copy();
    caret(0);
    m_editor->paste(0);
    // The plain text form drops the key as well, so both copies of the unknown field read the
    // same.
    EXPECT_EQ(shown(), u"{@Name}{@Name}{2@Total}Sum {1@Total} end")
        << "@Name is no field of this editor: plain text; @Total is, under a new key";
    // The two unknown names come back joined in one text element, which shows that they are no
    // longer fields.
    EXPECT_EQ(readBack(),
        (std::vector<std::u16string>{u"{@Name}{@Name}", u"field @Total", u"Sum ", u"field @Total", u" end"}));
}

TEST_F(VTextEditorTest, UndoBringsADeletedFieldBackAndTheKindsNameTheEdits)
{
    loadField(*m_editor, m_total);
    // Starts at a value that is none of the kinds compared below.
    int32_t kind = -1;
    EXPECT_FALSE(m_editor->canUndo(kind)) << "loading is no edit";
    caret(editorBrace);
    m_window.key(VK_DELETE);
    ASSERT_TRUE(m_editor->canUndo(kind));
    EXPECT_EQ(kind, RVTextEditor::DeleteUndo);
    m_editor->undo();
    EXPECT_EQ(shown(), u"Sum {1@Total} end");
    // The same characters could come back as plain text; reading the definition shows that they
    // are a field again.
    EXPECT_EQ(readBack(), (std::vector<std::u16string>{u"Sum ", u"field @Total", u" end"})) << "relinked";
    ASSERT_TRUE(m_editor->canRedo(kind));
    // Redo reports the kind of the edit it would repeat, not a kind of its own.
    EXPECT_EQ(kind, RVTextEditor::DeleteUndo);

    caret(0);
    m_window.type(u"ab");
    ASSERT_TRUE(m_editor->canUndo(kind));
    EXPECT_EQ(kind, RVTextEditor::TypingUndo);
    // Each edit here follows the last without a pause, and the kind must be that of the newest
    // one.
    control().setSel(0, 1);
    m_editor->cut();
    ASSERT_TRUE(m_editor->canUndo(kind));
    EXPECT_EQ(kind, RVTextEditor::CutUndo);
    m_editor->paste(0);
    ASSERT_TRUE(m_editor->canUndo(kind));
    EXPECT_EQ(kind, RVTextEditor::PasteUndo);
    control().setSel(0, 2);
    m_editor->setAlignment(2);
    ASSERT_TRUE(m_editor->canUndo(kind));
    EXPECT_EQ(kind, 0) << "a kind outside the table, named \"Editing\"";
}

TEST_F(VTextEditorTest, AFieldDraggedElsewhereStaysAField)
{
    loadField(*m_editor, m_total);
    control().setSel(editorBrace, editorFieldEnd);
    const POINT inside = control().posFromChar(editorBrace + 3);
    const POINT start = control().posFromChar(0);
    // The press has to fall inside the selected field to start a drag. The drop point has no added
    // pixel in x, so it falls at the very start of the text.
    m_window.driver.pressAt(POINT{inside.x + 10 + 1, inside.y + 10 + 2});
    m_window.driver.moveTo(POINT{start.x + 10, start.y + 10 + 2});
    m_window.driver.releaseAt(POINT{start.x + 10, start.y + 10 + 2});
    m_window.pump();
    EXPECT_EQ(shown(), u"{1@Total}Sum  end");
    // The dropped field stays selected: 13 - 4 = 9 characters, now from 0 to 9. It also keeps key
    // 1, since this is a move and not a copy.
    EXPECT_EQ(selection(), (std::pair{0, 9}));
    int32_t kind = 0;
    ASSERT_TRUE(m_editor->canUndo(kind));
    EXPECT_EQ(kind, RVTextEditor::DragUndo);
    EXPECT_EQ(readBack(), (std::vector<std::u16string>{u"field @Total", u"Sum  end"})) << "found again after the drop";
}

// A font change that covers a field must also update the font stored for that field, and it
// empties the undo history. One that touches only plain text can still be undone.
TEST_F(VTextEditorTest, AFontChangeOverFieldsReachesThemAndEmptiesTheUndoHistory)
{
    loadField(*m_editor, m_total);
    caret(0);
    m_window.type(u"x");
    int32_t kind = 0;
    ASSERT_TRUE(m_editor->canUndo(kind));
    control().setSel(0, control().getTextLength());
    CSFontDescription bigger;
    // The mask names the properties that apply, so only the size changes and the faces stay.
    bigger.mask = CSFontDescription::Size;
    bigger.size = 480;
    m_editor->setFontDesc(bigger);
    EXPECT_FALSE(m_editor->canUndo(kind));
    const RVEmbeddedFieldInfo* info = control().getEmbeddedField(CString(u"1"));
    ASSERT_TRUE(info && info->getFontColour().getFont());
    EXPECT_EQ(info->getFontColour().getFont()->getSize(), 480);

    caret(0);
    m_window.type(u"y");
    // Only the letter just typed is selected, so the field is left out of this change.
    control().setSel(0, 1);
    m_editor->setFontDesc(bigger);
    EXPECT_TRUE(m_editor->canUndo(kind)) << "no field in the selection: the history stays";
}

TEST_F(VTextEditorTest, TogglesFollowTheSelectionsWeight)
{
    m_window.type(u"aabb");
    struct Case {
        const char* name;
        int32_t weight;
        int32_t first;
        int32_t second;
    };
    // Each row has the starting weight and the weights after one and two toggles. 600 still counts
    // as not bold and goes up to 700, while 800 counts as bold and drops to 400. The old weight
    // does not return: 800 ends at 700.
    const Case cases[] = {{"normal", 400, 700, 400}, {"semi-bold", 600, 700, 400}, {"extra-bold", 800, 400, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control().setSel(0, 4);
        CSFontDescription weight;
        weight.mask = CSFontDescription::Weight;
        weight.weight = c.weight;
        m_editor->setFontDesc(weight);
        m_editor->toggleBold();
        CSFontDescription read;
        m_editor->readSelectionFont(read);
        EXPECT_EQ(read.weight, c.first);
        m_editor->toggleBold();
        m_editor->readSelectionFont(read);
        EXPECT_EQ(read.weight, c.second);
    }
    // The last two letters are made normal and the first two bold, so the whole selection has no
    // single weight.
    control().setSel(2, 4);
    CSFontDescription normal;
    normal.mask = CSFontDescription::Weight;
    normal.weight = 400;
    m_editor->setFontDesc(normal);
    control().setSel(0, 2);
    CSFontDescription bold;
    bold.mask = CSFontDescription::Weight;
    bold.weight = 700;
    m_editor->setFontDesc(bold);
    control().setSel(0, 4);
    CSFontDescription mixed;
    m_editor->readSelectionFont(mixed);
    // A property that differs within the selection is missing from the mask, so its value must not
    // be used.
    EXPECT_FALSE(mixed.has(CSFontDescription::Weight));
    m_editor->toggleBold();
    m_editor->readSelectionFont(mixed);
    EXPECT_EQ(mixed.weight, 700) << "mixed becomes bold";
    m_editor->toggleBold();
    m_editor->readSelectionFont(mixed);
    EXPECT_EQ(mixed.weight, 400) << "then normal";
}

TEST_F(VTextEditorTest, ColoursAndSpacingsReadAsTheSheetsShowThem)
{
    m_window.type(u"aabb");
    control().setSel(0, 4);
    EXPECT_EQ(m_editor->getSelectionColour(), GetSysColor(COLOR_WINDOWTEXT)) << "automatic colour";
    // The empty font description has no mask bits and leaves the font alone; only colour and
    // spacing are set.
    m_editor->setSelectionFont(CSFontDescription{}, 0x0000FF, 40);
    EXPECT_EQ(m_editor->getSelectionColour(), 0x0000FFu);
    EXPECT_EQ(m_editor->getSelectionCharacterSpacing(), 40);
    // Half the text gets another colour and a negative spacing, so reading the whole must give the
    // mixed values.
    control().setSel(0, 2);
    m_editor->setSelectionFont(CSFontDescription{}, 0x00FF00, -20);
    EXPECT_EQ(m_editor->getSelectionCharacterSpacing(), -20);
    control().setSel(0, 4);
    EXPECT_EQ(m_editor->getSelectionColour(), VTextEditor::MixedColour);
    EXPECT_EQ(m_editor->getSelectionCharacterSpacing(), VTextEditor::MixedSpacing);
    // A sheet may hand back the mixed values it was given. They mean leave as it is, and must not
    // be written as a real colour or spacing.
    m_editor->setSelectionFont(CSFontDescription{}, VTextEditor::MixedColour, VTextEditor::MixedSpacing);
    EXPECT_EQ(m_editor->getSelectionColour(), VTextEditor::MixedColour) << "the mixed values change nothing";
}

TEST_F(VTextEditorTest, ParagraphDescriptionsAndTabStopsGoBothWays)
{
    m_window.type(u"text");
    FormatAttributeSet multiple;
    multiple.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::LineSpacingGroup;
    multiple.words[FormatAttributeSet::LineSpacingKindWord] = 0;
    // Line spacing is a multiple in units of 1/65536: 98304 / 65536 = 1.5. The control keeps 1.5,
    // and 1.5 * 20 = 30 is the value checked below.
    multiple.words[FormatAttributeSet::LineSpacingWord] = 98304;
    RDTabStopList stops;
    // One stop more than a rich edit paragraph can hold. Positions run from 100 to 3300, and the
    // alignment alternates between 5 for even and 2 for odd indexes, so that a shifted or
    // reordered list would show.
    for (int32_t i = 0; i < 33; ++i)
        ASSERT_TRUE(stops.add(new RDTabStop(100 * (i + 1), i % 2 ? 2 : 5)));
    m_editor->setSelectionParagraph(multiple, stops);
    RichParaFormat stored;
    control().getSelectionParaFormat(stored);
    EXPECT_EQ(stored.lineSpacingRule, RichText::LineSpaceMultiple);
    // The half is added so that the cast rounds instead of cutting a value just below 30.
    EXPECT_EQ(static_cast<int32_t>(stored.lineSpacing * 20 + 0.5), 30) << "rule 5 with the value 30";
    FormatAttributeSet read;
    ASSERT_TRUE(m_editor->getSelectionParagraph(read));
    EXPECT_EQ(read.words[FormatAttributeSet::LineSpacingWord], 98304);
    EXPECT_EQ(read.words[FormatAttributeSet::LineSpacingKindWord], 0);
    CSObjectArray readStops;
    EXPECT_TRUE(m_editor->getSelectionTabStops(readStops));
    ASSERT_EQ(readStops.getSize(), 32) << "33 stops are cut to 32";
    // Index 31 is the 32nd stop, at 100 * 32 = 3200, so the stop dropped is the last one.
    EXPECT_EQ(static_cast<RDTabStop*>(readStops.getAt(31))->getPosition(), 3200);
    EXPECT_EQ(static_cast<RDTabStop*>(readStops.getAt(0))->getAlignment(), 5);
    EXPECT_EQ(static_cast<RDTabStop*>(readStops.getAt(1))->getAlignment(), 2);
    // The stops read back belong to the caller. They are freed here because the array is filled
    // again further down.
    readStops.deleteAll();

    m_editor->setAlignment(3);
    FormatAttributeSet noAlignment;
    // The mask asks for an alignment change but the value is 0, which must leave the 3 set above
    // in place.
    noAlignment.words[FormatAttributeSet::MaskWord] = FormatAttributeSet::AlignmentGroup;
    noAlignment.words[FormatAttributeSet::AlignmentWord] = 0;
    m_editor->setSelectionParagraph(noAlignment, stops);
    EXPECT_EQ(m_editor->getAlignment(), 3) << "alignment 0 changes none";
    // Tab stops are applied whatever the mask says, so an empty list removes them while the other
    // paragraph settings stay.
    m_editor->setSelectionParagraph(FormatAttributeSet{}, RDTabStopList{});
    EXPECT_TRUE(m_editor->getSelectionTabStops(readStops));
    EXPECT_EQ(readStops.getSize(), 0) << "mask 0 and no stops clears the tabs only";
    EXPECT_EQ(m_editor->getAlignment(), 3);
    stops.deleteAll();
}

TEST_F(VTextEditorTest, PastedHtmlWithoutAHeaderTakesTheFontAtTheInsertionPoint)
{
    RDTextDefinition definition;
    addText(addParagraph(definition), u"Big", font(u"Liberation Serif", 480), 0);
    m_editor->loadTextDefinition(definition);
    caret(3);
    // A bare fragment, without the header that the HTML clipboard format normally carries. It
    // names no font, so the one at the caret has to apply.
    const std::string html = "<p>tail</p>";
    ASSERT_TRUE(SetClipboardBytes(RVTextEditor::getHtmlClipboardFormat(), html.data(), html.size()));
    ASSERT_TRUE(m_editor->canPaste(RVTextEditor::getHtmlClipboardFormat()));
    m_editor->paste(RVTextEditor::getHtmlClipboardFormat());
    EXPECT_EQ(shown(), u"Bigtail");
    RichCharFormat pasted;
    control().story().getCharFormat(3, 7, pasted);
    EXPECT_EQ(text(pasted.face), u"Liberation Serif");
    // Font sizes are given in twips when loading and in points here: 480 / 20 = 24.
    EXPECT_EQ(pasted.size, 24.0);
}

TEST_F(VTextEditorTest, PastedRtfIsImportedAndWrittenWithItsFormats)
{
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0 plain \\b bold\\b0\\par second}";
    // Registering a format name that already exists returns the same number, so this is the format
    // any other user of that name sees.
    const UINT format = RegisterClipboardFormatW(u"Rich Text Format");
    ASSERT_TRUE(SetClipboardBytes(format, rtf.data(), rtf.size()));
    ASSERT_TRUE(m_editor->canPaste(format));
    m_editor->paste(format);
    EXPECT_EQ(shown(), u"plain bold\rsecond");
    RichCharFormat bold;
    // The word plain and its space take positions 0 to 5, so bold lies at 6..10.
    control().story().getCharFormat(6, 10, bold);
    EXPECT_EQ(bold.weight, 700);
    int32_t kind = 0;
    ASSERT_TRUE(m_editor->canUndo(kind));
    EXPECT_EQ(kind, RVTextEditor::PasteUndo);
}

TEST_F(VTextEditorTest, TheInsertionFontIsWhatTypingWouldTake)
{
    RDTextDefinition definition;
    RDParagraph& paragraph = addParagraph(definition);
    addText(paragraph, u"ab", font(u"Liberation Serif", 300), 0);
    addText(paragraph, u"cd", font(u"Liberation Mono", 200, 700), 0);
    m_editor->loadTextDefinition(definition);
    struct Case {
        const char* name;
        std::pair<int32_t, int32_t> selection;
        const char16_t* face;
        int32_t size;
    };
    // A caret takes the character before it, so position 2 gives the serif font, while a selection
    // starting at 2 takes its first character, in the mono font. At position 0 nothing stands
    // before, so the first character decides.
    const Case cases[] = {
        {"caret after the serif", {2, 2}, u"Liberation Serif", 300},
        {"a selection's first character", {2, 4}, u"Liberation Mono", 200},
        {"the caret at the start", {0, 0}, u"Liberation Serif", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control().setSel(c.selection.first, c.selection.second);
        CSFontDescription description;
        ASSERT_TRUE(m_editor->getInsertionFontDesc(description));
        // The insertion point has one definite font, so no property may be missing from the mask.
        EXPECT_EQ(description.mask & CSFontDescription::AllProperties, CSFontDescription::AllProperties);
        EXPECT_EQ(text(description.faceName), c.face);
        EXPECT_EQ(description.size, c.size);
    }
}

TEST_F(VTextEditorTest, OnlyAFileStartingWithItsTagIsPastedAsHtml)
{
    const TemporaryFolder folder;
    struct Case {
        const char* name;
        std::string contents;
        std::u16string shown;
    };
    // The file must begin with the html tag or a doctype, in any case. Anything before it, even a
    // byte-order mark or a comment, makes the whole file plain text, shown with its tags.
    const Case cases[] = {
        {"upper case", "<HTML><body><p>Big</p></body></html>", u"Big"},
        {"mixed case", "<hTmL><body><p>Mixed</p></body></html>", u"Mixed"},
        {"doctype", "<!doctype html><html><body><p>Typed</p></body></html>", u"Typed"},
        {"byte-order mark", "\xEF\xBB\xBF<html><p>x</p></html>", u"\uFEFF<html><p>x</p></html>"},
        {"comment", "<!-- c --><html><p>y</p></html>", u"<!-- c --><html><p>y</p></html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_editor = makeEditor();
        const std::filesystem::path path = folder.path() / "file.txt";
        {
            // The inner block closes the stream, so the contents are on disk before the editor
            // reads them. Opening it again in the next round empties the old file, and binary mode
            // keeps the bytes as given.
            std::ofstream out(path, std::ios::binary);
            out << c.contents;
        }
        m_editor->insertFile(CString::FromUtf8(path.string()));
        EXPECT_EQ(shown(), c.shown);
    }
}

} // namespace
