// The custom function editor in the workshop, run through the input driver:
// a function without a text starts from its syntax's template with the
// caret between the parentheses; Check says what the compiler found and
// leaves the function as it was; a typed text saved is one undoable step
// that formulas can call at once; only a changed editor saves, and a save
// the command refuses leaves the function as it was.
#include "designer/formula/VCustomFunctionEditor.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "tests/designer/formula/WorkshopEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace workshopeditortest;

namespace {

// Opens the editor through the workshop window. The callback handed to `runWorkshop` works on the
// open editor, so whatever a test wants to check afterwards is copied into locals there; the keys
// then act on the state the callback left.
class VCustomFunctionEditorTest : public WorkshopEditorTest {
protected:
    RDCustomFunctionFieldDefinition* addFunction(const char16_t* name, const char16_t* text, uint32_t syntax)
    {
        RDCustomFunctionFieldDefinition* function = nullptr;
        // A non-fatal check is used because gtest's fatal ones only work in functions returning
        // void. A failed creation therefore ends in a null result.
        EXPECT_EQ(fields->createCustomFunctionField(name, function), 0u);
        if (function)
            function->setFormulaText(text, syntax);
        return function;
    }
    static VCustomFunctionEditor* editorOf(EditorTestFrame& frame)
    {
        // The cast gives null when the workshop opened another kind of editor, so callers assert
        // on the result before using it.
        return dynamic_cast<VCustomFunctionEditor*>(frame.getEditorView().getEditor());
    }
    CString undoName()
    {
        CString name;
        (void)document->getUndoCommandName(name);
        return name;
    }
};

TEST_F(VCustomFunctionEditorTest, AFunctionWithoutATextStartsFromItsSyntaxsTemplate)
{
    RDCustomFunctionFieldDefinition* tax = addFunction(u"Tax", u"", 0);
    CString first;
    CString basic;
    CString title;
    // These four start with values the test does not expect at the end, so a callback that never
    // ran would fail the checks below.
    int start = -1;
    int end = -1;
    bool modifiedAtStart = true;
    bool hasFieldTree = true;
    runWorkshop(tax, "key Escape\n", [&](EditorTestFrame& open) {
        VCustomFunctionEditor* editor = editorOf(open);
        ASSERT_NE(editor, nullptr) << "the workshop opens the custom function editor for a custom function";
        first = editor->getCodeEditorText();
        editor->getCodeEditor().getSel(&start, &end);
        modifiedAtStart = editor->isModified();
        hasFieldTree = editor->getBar(VExpressionEditorBase::FieldBarId) != nullptr;
        title = open.getTitle();
        // A text that is only the template becomes the other syntax's template.
        editor->applySyntaxChoice(1);
        basic = editor->getCodeEditorText();
        open.getEditorView().closeEditor(true, true);
    });
    EXPECT_EQ(first, CString(u"Function ()"));
    // "Function " takes indexes 0 to 8 and the opening parenthesis index 9, so position 10 lies
    // just behind it. Equal start and end mean that nothing is selected.
    EXPECT_EQ(start, 10) << "the caret sits between the parentheses";
    EXPECT_EQ(end, 10);
    EXPECT_FALSE(modifiedAtStart);
    EXPECT_FALSE(hasFieldTree) << "a custom function cannot name report fields";
    EXPECT_NE(title.Find(u"Custom Function Editor"), -1) << title.ToUtf8();
    // The Basic template writes the function's name twice, as the value is returned by assigning
    // to it; the other template has no name.
    EXPECT_EQ(basic, CString(u"Function Tax ()\r\n    Tax =\r\nEnd Function"));
    // The template lives only in the editor, so the function's own text is still empty.
    EXPECT_TRUE(tax->getFormulaText().IsEmpty()) << "opening and switching changed nothing";
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(VCustomFunctionEditorTest, CheckSaysWhatTheCompilerFoundAndLeavesTheFunctionAsItWas)
{
    RDCustomFunctionFieldDefinition* twice = addFunction(u"Twice", u"Function (numberVar x) x * 2", 0);
    const struct {
        const char* text;
        bool good;
    } cases[] = {
        {"Function (numberVar x) x * 3", true},
        {"Function (numberVar x) x *", false},
        {"Function (numberVar x) y + 1", false},
    };
    for (const auto& c : cases) {
        sink.texts.clear();
        sink.answer = IDNO;
        // Control+A selects the old text so that typing replaces it, Alt+C runs the check, and
        // Escape closes the editor. Each typed text differs from the stored one, even the good
        // one, so closing raises the save question, which the sink answers with No.
        runWorkshop(twice, std::string("key Control+A\ntype ") + c.text + "\nkey Alt+C\nkey Escape\n",
            [](EditorTestFrame&) {});
        // The size is asserted fatally because the lines below index into the list.
        ASSERT_EQ(sink.texts.size(), 2u) << c.text << ": the check's answer, then the save question";
        if (c.good)
            EXPECT_EQ(sink.texts[0], u"No errors found.") << c.text;
        else
            EXPECT_NE(sink.texts[0], u"No errors found.") << c.text;
        EXPECT_EQ(sink.texts[1], u"Do you want to save your changes?");
        EXPECT_EQ(twice->getFormulaText(), CString(u"Function (numberVar x) x * 2")) << c.text;
        EXPECT_EQ(twice->getSyntax(), 0u) << c.text;
        EXPECT_EQ(undoCount(), 0) << c.text;
    }
}

TEST_F(VCustomFunctionEditorTest, ASavedTextIsOneStepThatAFormulaCallsAndUndoTakesBack)
{
    RDCustomFunctionFieldDefinition* tax = addFunction(u"Tax", u"", 0);
    sink.answer = IDYES;
    runWorkshop(tax, "key Control+A\ntype Function (numberVar amount) amount * 0.2\nkey Escape\n",
        [](EditorTestFrame&) {});
    EXPECT_EQ(tax->getFormulaText(), CString(u"Function (numberVar amount) amount * 0.2"));
    // Creating the function through `addFunction` leaves no undo step, so the one counted here is
    // the save.
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(undoName(), CString(u"Edit Custom Function"));
    RDFormulaFieldDefinition* taxed = addFormula(u"Taxed", u"Tax (50)", 0);
    ASSERT_NE(taxed, nullptr);
    EXPECT_EQ(taxed->compile(), 0u) << "a formula calls the saved function";
    // The undo comes after the formula has been compiled, since it takes away the text the formula
    // calls. What returns is the empty text, not the template the editor had shown.
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_TRUE(tax->getFormulaText().IsEmpty());
}

TEST_F(VCustomFunctionEditorTest, OnlyAChangedEditorSavesAndASyntaxSwitchIsAChange)
{
    RDCustomFunctionFieldDefinition* one = addFunction(u"One", u"Function () 1", 0);
    sink.answer = IDYES;
    sink.texts.clear();
    // The sink would answer Yes here, so a needless save question would show up in its list of
    // texts.
    runWorkshop(one, "key Escape\n", [](EditorTestFrame&) {});
    EXPECT_TRUE(sink.texts.empty()) << "nothing to save, nothing asked";
    EXPECT_EQ(undoCount(), 0);
    bool modified = false;
    runWorkshop(one, "key Escape\n", [&](EditorTestFrame& open) {
        VCustomFunctionEditor* editor = editorOf(open);
        ASSERT_NE(editor, nullptr);
        // This text is not a bare template, so it is not swapped for the Basic one; the editor
        // counts as modified through the syntax alone.
        editor->applySyntaxChoice(1);
        modified = editor->isModified();
    });
    EXPECT_TRUE(modified) << "only the syntax changed";
    // Yes to both questions: the first-syntax text does not compile in the
    // Basic syntax, and the command refuses it with the compiler's message.
    ASSERT_EQ(sink.texts.size(), 3u);
    EXPECT_EQ(sink.texts[0], u"Do you want to save your changes?");
    EXPECT_EQ(sink.texts[1], u"There is an error in this custom function. Do you want to save it anyway?");
    // The wording of the last message is the compiler's, so the test only asks that there is one.
    EXPECT_FALSE(sink.texts[2].empty());
    EXPECT_EQ(one->getFormulaText(), CString(u"Function () 1")) << "a refused save leaves the function as it was";
    // The syntax must stay 0 along with the text: keeping the old text but storing the new syntax
    // would leave a function that no longer compiles.
    EXPECT_EQ(one->getSyntax(), 0u);
    EXPECT_EQ(undoCount(), 0);
}

} // namespace
