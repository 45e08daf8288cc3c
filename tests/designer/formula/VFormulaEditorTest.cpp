// The formula editor in the workshop, run through the input driver: a
// picked function or operator is inserted with the caret where its mark was;
// Check says what the compiler found and leaves the formula as it was; a
// text that is only the template is replaced on a syntax switch and any
// other kept; Alt+M comments and uncomments whole lines in the syntax's
// mark; opening a Basic selection formula changes nothing; a save whose
// command fails keeps the editor modified.
#include "designer/formula/VFormulaEditor.h"

#include "tests/designer/formula/WorkshopEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace workshopeditortest;

namespace {

// Runs the formula workshop from a key script and looks at the open editor through a callback,
// which sees the text the script typed. Findings are copied into locals in the callback and
// compared after the run, together with the field itself, the messages in the sink and the undo
// count. The fixture gives every test a number field, Orders.Amount, and a formula Total whose
// text is "1" in syntax 0. That "1" is the value to expect wherever an edit must not reach the
// field.
class VFormulaEditorTest : public WorkshopEditorTest {
protected:
    void SetUp() override
    {
        WorkshopEditorTest::SetUp();
        workshopReport.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        total = addFormula(u"Total", u"1", 0);
    }

    RDFormulaFieldDefinition* total = nullptr;
};

TEST_F(VFormulaEditorTest, APickedItemIsInsertedWithTheCaretWhereItsMarkWas)
{
    // The caret counts from the start of the whole text: "2 + " is 4 characters and "Abs (" 5
    // more, so the caret lands at 9, between the parentheses. Add brings its own spaces, turning
    // "2" into "2 + " with the caret at 4.
    const struct {
        UINT bar;
        const char* typed;
        const char16_t* caption;
        const char16_t* text;
        int caret;
    } cases[] = {
        {VExpressionEditorBase::FunctionBarId, "2 + ", u"Abs (x)", u"2 + Abs ()", 9},
        {VExpressionEditorBase::OperatorBarId, "2", u"Add ( x + y )", u"2 + ", 4},
        {VExpressionEditorBase::OperatorBarId, "", u"Negate ( -x )", u"-", 1},
    };
    for (const auto& c : cases) {
        CString text;
        // No row expects -1. An ASSERT in the callback returns from the callback only, so these
        // start values make the checks after the run fail too.
        int start = -1;
        int end = -1;
        bool found = false;
        // A row with nothing to type adds no type step; its item goes into an emptied editor.
        const std::string typed = *c.typed ? std::string("type ") + c.typed + "\n" : std::string();
        runWorkshop(total, "key Control+A\nkey Delete\n" + typed + "key Escape\n", [&](EditorTestFrame& open) {
            VFormulaEditor* editor = open.editor();
            ASSERT_NE(editor, nullptr);
            VItemTree* tree = editor->getTree(c.bar);
            ASSERT_NE(tree, nullptr);
            const HTREEITEM item = tree->findFirst(c.caption, FALSE, TRUE);
            found = item != nullptr;
            // What a double click on the item posts to the editor.
            editor->SendMessage(VExpressionEditorBase::InsertItemMessage, c.bar, reinterpret_cast<LPARAM>(item));
            text = editor->getCodeEditorText();
            // Start and end are both read, because only equal values mean a caret with nothing
            // selected.
            editor->getCodeEditor().getSel(&start, &end);
            // Showing no field drops the edited text without a save, so Total still has its "1"
            // below.
            open.getEditorView().showEditorFor(nullptr, false);
        });
        EXPECT_TRUE(found) << CString(c.caption).ToUtf8();
        EXPECT_EQ(text, CString(c.text));
        EXPECT_EQ(start, c.caret);
        EXPECT_EQ(end, c.caret);
    }
    EXPECT_EQ(total->getFormulaText(), CString(u"1"));
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(VFormulaEditorTest, CheckSaysWhatTheCompilerFoundAndLeavesTheFormulaAsItWas)
{
    // The bad rows fail for different reasons: a missing operand, an unknown field, and a number
    // added to a string.
    const struct {
        const char* text;
        bool good;
    } cases[] = {
        {"{Orders.Amount} * 2", true},
        {"Abs ({Orders.Amount})", true},
        {"{Orders.Amount} *", false},
        {"{Orders.Nothing} + 1", false},
        {"1 + 'a'", false},
    };
    for (const auto& c : cases) {
        // The sink lives as long as the test, so without the clearing the second row would find
        // four texts instead of two.
        sink.texts.clear();
        // IDNO answers the save question that closing the changed editor raises, which keeps the
        // typed text out of the formula.
        sink.answer = IDNO;
        runWorkshop(total, std::string("key Control+A\ntype ") + c.text + "\nkey Alt+C\nkey Escape\n",
            [](EditorTestFrame&) {});
        // An ASSERT, since both entries are indexed below.
        ASSERT_EQ(sink.texts.size(), 2u) << c.text << ": the check's answer, then the save question";
        if (c.good) {
            EXPECT_EQ(sink.texts[0], u"No errors found.") << c.text;
        } else {
            // The compiler's wording is left open; the answer only has to be some text other than
            // the good one.
            EXPECT_NE(sink.texts[0], u"No errors found.") << c.text;
            EXPECT_FALSE(sink.texts[0].empty()) << c.text;
        }
        EXPECT_EQ(sink.texts[1], u"Do you want to save your changes?");
        EXPECT_EQ(total->getFormulaText(), CString(u"1")) << c.text;
        EXPECT_EQ(total->getSyntax(), 0u) << c.text;
        EXPECT_EQ(undoCount(), 0) << c.text;
    }
}

TEST_F(VFormulaEditorTest, ASyntaxSwitchReplacesOnlyATemplateText)
{
    // The template is empty in syntax 0 and "formula = " in syntax 1. The last row starts with the
    // template but has more after it, so it counts as written text and is kept.
    const struct {
        const char16_t* text;
        uint32_t syntax;
        const char16_t* shown;
        const char16_t* switched;
    } cases[] = {
        {u"", 0, u"", u"formula = "},
        {u"", 1, u"formula = ", u""},
        {u"1 + 2", 0, u"1 + 2", u"1 + 2"},
        {u"formula = 3", 1, u"formula = 3", u"formula = 3"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each row gets a formula of its own, Switched0 to Switched3, so a row that saves does not
        // change what the next one opens.
        RDFormulaFieldDefinition* formula =
            addFormula(CString::FromUtf8("Switched" + std::to_string(index++)).GetString(), c.text, c.syntax);
        ASSERT_NE(formula, nullptr);
        // Counted after the formula is added, so that only what the workshop does is measured.
        const int32_t before = undoCount();
        const bool templateOnly = CString(c.text).IsEmpty();
        CString shown;
        CString switched;
        bool modified = false;
        bool saved = false;
        // The editor asked for: an empty formula would open in the expert pane.
        runWorkshop(formula, "key Escape\n", [&](EditorTestFrame& open) {
            VFormulaEditor* editor = open.editor();
            ASSERT_NE(editor, nullptr);
            shown = editor->getCodeEditorText();
            // Asks for the other syntax: 0 becomes 1 and 1 becomes 0.
            editor->applySyntaxChoice(c.syntax ? 0 : 1);
            switched = editor->getCodeEditorText();
            // Read before the save or the close below, so that it tells of the switch alone.
            modified = editor->isModified();
            // Only a template text is valid in both syntaxes; the others are not saved.
            if (templateOnly)
                saved = open.getEditorView().saveEditor();
            else
                open.getEditorView().showEditorFor(nullptr, false);
        }, VGeneralEditorController::FormulaEditorChoice);
        EXPECT_EQ(shown, CString(c.shown));
        EXPECT_EQ(switched, CString(c.switched)) << "switching never converts a formula";
        EXPECT_TRUE(modified) << "a changed syntax is a change";
        if (templateOnly) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(formula->getFormulaText(), CString()) << "the template alone is saved as no text";
            EXPECT_EQ(formula->getSyntax(), c.syntax ? 0u : 1u);
            EXPECT_EQ(undoCount(), before + 1) << "the save of a syntax alone is a command";
        } else {
            EXPECT_EQ(formula->getFormulaText(), CString(c.text));
            EXPECT_EQ(formula->getSyntax(), c.syntax);
            EXPECT_EQ(undoCount(), before);
        }
    }
}

TEST_F(VFormulaEditorTest, AltMCommentsAndUncommentsWholeLinesInTheSyntaxsMark)
{
    // The second and fourth rows press Alt+M twice and must get back the bare lines. Everything is
    // selected again in between, so the second press works on both lines.
    const struct {
        uint32_t syntax;
        const char* steps;
        const char16_t* text;
    } cases[] = {
        {0, "key Alt+M\n", u"//a\r\n//b"},
        {0, "key Alt+M\nkey Control+A\nkey Alt+M\n", u"a\r\nb"},
        {1, "key Alt+M\n", u"'a\r\n'b"},
        {1, "key Alt+M\nkey Control+A\nkey Alt+M\n", u"a\r\nb"},
    };
    for (const auto& c : cases) {
        // Total is shared by the rows, so its syntax is set anew for each; it decides between the
        // // and ' marks.
        total->setFormulaText(u"1", c.syntax);
        CString text;
        int start = -1;
        int end = -1;
        runWorkshop(total, std::string("key Control+A\ntype a\nkey Enter\ntype b\nkey Control+A\n") + c.steps
                + "key Escape\n",
            [&](EditorTestFrame& open) {
                VFormulaEditor* editor = open.editor();
                ASSERT_NE(editor, nullptr);
                text = editor->getCodeEditorText();
                editor->getCodeEditor().getSel(&start, &end);
                open.getEditorView().showEditorFor(nullptr, false);
            });
        EXPECT_EQ(text, CString(c.text)) << c.steps;
        EXPECT_EQ(start, 0) << "the lines are selected whole";
        // A line break counts as two characters: "//a", the break and "//b" make 3 + 2 + 3 = 8.
        EXPECT_EQ(end, CString(c.text).GetLength());
    }
}

TEST_F(VFormulaEditorTest, OpeningABasicSelectionFormulaChangesNothing)
{
    RDFormulaFieldDefinition* selection = nullptr;
    // Created directly and not through addFormula, because the field has to be of the
    // RecordSelection kind.
    ASSERT_EQ(fields->createFormulaField(u"rs", selection, RDFieldDefinition::RecordSelection), 0u);
    // The field is also set as the report's selection formula before the workshop opens it.
    workshopReport.definition->setSelectionFormula(RDFieldDefinition::RecordSelection, selection);
    selection->setFormulaText(u"formula = {Orders.Amount} > 5", 1);
    CString shown;
    runWorkshop(selection, "key Escape\n", [&](EditorTestFrame& open) {
        VFormulaEditor* editor = open.editor();
        ASSERT_NE(editor, nullptr);
        shown = editor->getCodeEditorText();
        // The formula is in syntax 1, so asking for 0 would show in the current syntax and in the
        // modified flag if it were obeyed.
        editor->applySyntaxChoice(0);
        EXPECT_EQ(editor->getCurrentSyntax(), 1u) << "a selection formula's syntax is not switched";
        EXPECT_FALSE(editor->isModified());
    });
    EXPECT_EQ(shown, CString(u"formula = {Orders.Amount} > 5"));
    EXPECT_EQ(selection->getSyntax(), 1u);
    EXPECT_EQ(selection->getFormulaText(), CString(u"formula = {Orders.Amount} > 5"));
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(VFormulaEditorTest, ASaveWhoseCommandFailsKeepsTheEditorModified)
{
    // Saved anyway after the question, a text that does not compile is
    // refused by the command.
    sink.answer = IDYES;
    // Both flags start at the opposite of what is expected, so a callback that never ran cannot
    // pass.
    bool saved = true;
    bool modified = false;
    runWorkshop(total, "key Control+A\ntype 2 +\nkey Escape\n", [&](EditorTestFrame& open) {
        saved = open.getEditorView().saveEditor();
        // Has to be read before the next line closes the editor and takes the modified state with
        // it.
        modified = open.getEditorView().isModified();
        open.getEditorView().showEditorFor(nullptr, false);
    });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(modified);
    // Exactly two also means that closing the still modified editor with showEditorFor asked
    // nothing more.
    ASSERT_EQ(sink.texts.size(), 2u) << "the question, then the command's failure";
    EXPECT_EQ(sink.texts[0], u"There is an error in this formula. Do you want to save it anyway?");
    EXPECT_FALSE(sink.texts[1].empty());
    EXPECT_EQ(total->getFormulaText(), CString(u"1"));
    EXPECT_EQ(undoCount(), 0);
}

} // namespace
