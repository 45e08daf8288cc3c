// The custom function nodes of the workshop tree, used through the input
// driver: New under "Report Custom Functions" names a function, makes it
// as one step and opens its editor on the template, where the typed text
// is saved as a second step that formulas can call; the extractor's way
// out without formulas says so and goes on in the editor; F2 renames as
// one step; Delete takes the functions no formula calls and names the one
// that stays; Disconnect makes a repository function the report's own as
// one step; the nodes' menu leaves out the workshop's own commands.
#include "designer/formula/VCustomFunctionEditor.h"
#include "designer/formula/VCustomFunxTreeController.h"

#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Menus.h"
#include "tests/designer/formula/WorkshopEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace workshopeditortest;

namespace {

// Fixture for the function nodes under the report's root. The tests drive the tree with scripted
// input, then judge the outcome by three things: the functions in the report, the number and name
// of undo steps, and the message texts the sink collected.
class VCustomFunxTreeControllerTest : public WorkshopEditorTest {
protected:
    // Does not compile the text; a test that needs a compiled call does that itself. Creation goes
    // straight to the fields, so the undo steps counted later come from the workshop.
    RDCustomFunctionFieldDefinition* addFunction(const char16_t* name, const char16_t* text)
    {
        RDCustomFunctionFieldDefinition* function = nullptr;
        EXPECT_EQ(fields->createCustomFunctionField(name, function), 0u);
        if (function)
            function->setFormulaText(text, 0);
        return function;
    }
    // The report root's first function (`function`) renamed in the tree:
    // F2, the new name typed over the label, Enter; messages answered OK.
    void renameWithF2(RDFieldDefinitionInterface* function, const char* typed)
    {
        // Cleared so that front() afterwards is the first message of this rename.
        sink.texts.clear();
        sink.answer = IDOK;
        // Passing the function to the workshop shows its node, so the report's root is already
        // open and Right moves from it to the first child. The function must therefore be the
        // first one in the report.
        runWorkshop(function, std::string("click 1014\nkey Home\nkey Right\nkey F2\nkey Control+A\ntype ") + typed
                + "\nkey Enter\nkey Escape\n",
            [](EditorTestFrame&) {});
    }
    // The function of `name` gone again with the history, for the next case.
    bool removeFunction(const char16_t* name)
    {
        // Looked up by the name the case should have ended with, so false also tells that the
        // rename went elsewhere.
        RDCustomFunctionFieldDefinition* left = fields->findCustomFunctionField(name);
        if (!left)
            return false;
        (void)fields->removeCustomFunctionField(left);
        // Without this the next case would count the old step too, and that step would concern a
        // function that no longer exists.
        document->getCommandHistory().clearCommandHistory();
        return true;
    }
    CString undoName()
    {
        // Stays empty when no name is filled in, so comparing it with an expected name then fails.
        CString name;
        (void)document->getUndoCommandName(name);
        return name;
    }
};

TEST_F(VCustomFunxTreeControllerTest, NewMakesAFunctionWhoseTypedTextAFormulaCalls)
{
    sink.answer = IDYES;
    // Copied out while the workshop is open, because the editor belongs to it and cannot be asked
    // afterwards.
    CString shownText;
    CString shownName;
    runWorkshop(nullptr,
        "click 1014\nkey Home\nkey Control+N\nclick 17385\ntype Tax\nclick 1\n"
        "key Control+A\ntype Function (numberVar amount) amount * 0.2\nkey Escape\n",
        [&](EditorTestFrame& open) {
            // Any other editor, or none, gives null here; the two strings then stay empty and the
            // checks below fail.
            if (auto* editor = dynamic_cast<VCustomFunctionEditor*>(open.getEditorView().getEditor())) {
                shownName = editor->getFunction()->getName();
                shownText = editor->getCodeEditorText();
            }
        });
    RDCustomFunctionFieldDefinition* tax = fields->findCustomFunctionField(u"Tax");
    ASSERT_NE(tax, nullptr);
    EXPECT_EQ(shownName, CString(u"Tax")) << "the new function's editor is shown";
    EXPECT_EQ(shownText, CString(u"Function (numberVar amount) amount * 0.2"));
    EXPECT_EQ(tax->getFormulaText(), CString(u"Function (numberVar amount) amount * 0.2"));
    EXPECT_TRUE(tax->getProperties().author.IsEmpty()) << "no author is configured";
    // One step for making the function and one for saving the typed text.
    EXPECT_EQ(undoCount(), 2);
    EXPECT_EQ(undoName(), CString(u"Edit Custom Function"));
    RDFormulaFieldDefinition* taxed = addFormula(u"Taxed", u"Tax (50)", 0);
    ASSERT_NE(taxed, nullptr);
    EXPECT_EQ(taxed->compile(), 0u);
    // The caller goes before the steps are taken back.
    (void)fields->deleteField(taxed);
    // Steps come back in reverse: the first undo takes the text edit, which leaves the creation on
    // top, and the second takes the function itself.
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_EQ(undoName(), CString(u"New Custom Function"));
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_EQ(fields->findCustomFunctionField(u"Tax"), nullptr) << "undo takes the new function away";
}

// The name has already been given when the extractor is asked for, so the function must exist
// although no formula could supply its text.
TEST_F(VCustomFunxTreeControllerTest, TheExtractorWithoutFormulasSaysSoAndTheEditorTakesOver)
{
    sink.answer = IDOK;
    bool editorShown = false;
    runWorkshop(nullptr, "click 1014\nkey Home\nkey Control+N\nclick 17385\ntype Fee\nclick 17791\nkey Escape\n",
        [&](EditorTestFrame& open) {
            editorShown = dynamic_cast<VCustomFunctionEditor*>(open.getEditorView().getEditor()) != nullptr;
        });
    ASSERT_FALSE(sink.texts.empty());
    // A search from the end limited to position 0 finds a match just at the start, so this tests
    // that the message begins with these words.
    EXPECT_EQ(sink.texts.front().rfind(u"The Extract Custom Function from Formula dialog cannot be used", 0), 0u);
    EXPECT_NE(fields->findCustomFunctionField(u"Fee"), nullptr);
    EXPECT_TRUE(editorShown);
    // No text was typed, so creating the function is the one step.
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(VCustomFunxTreeControllerTest, F2RenamesAsOneStepAndRefusesAKeyword)
{
    // The name column is what the function is called afterwards. TAX differs from Tax in case
    // alone and still counts as a rename, not as a clash with itself. Round is refused, so the
    // name stays Tax and no step is made.
    const struct {
        const char* typed;
        const char16_t* name;
        int32_t steps;
    } cases[] = {
        {"Levy", u"Levy", 1},
        {"TAX", u"TAX", 1},
        {"Round", u"Tax", 0},
    };
    for (const auto& c : cases) {
        RDCustomFunctionFieldDefinition* tax = addFunction(u"Tax", u"Function () 1");
        renameWithF2(tax, c.typed);
        EXPECT_NE(fields->findCustomFunctionField(c.name), nullptr) << c.typed;
        EXPECT_EQ(undoCount(), c.steps) << c.typed;
        if (c.steps) {
            EXPECT_EQ(undoName(), CString(u"Rename Custom Function")) << c.typed;
        } else {
            // A refused rename has no undo step to look at, so its message is checked instead.
            ASSERT_FALSE(sink.texts.empty()) << c.typed;
            EXPECT_NE(sink.texts.front().find(u"keyword"), std::u16string::npos) << c.typed;
        }
        ASSERT_TRUE(removeFunction(c.name)) << c.typed;
    }
}

TEST_F(VCustomFunxTreeControllerTest, F2InBasicRefusesTheNameOfAVariableTheFunctionUses)
{
    // In the text below amount is the parameter and total a declared variable. Total is refused
    // although its case differs from total. TAX is allowed, even though the function assigns its
    // result to its own name Tax.
    const struct {
        const char* typed;
        const char16_t* name;
        bool refused;
    } cases[] = {
        {"Total", u"Tax", true},
        {"amount", u"Tax", true},
        {"Levy", u"Levy", false},
        {"TAX", u"TAX", false},
    };
    for (const auto& c : cases) {
        RDCustomFunctionFieldDefinition* tax = nullptr;
        ASSERT_EQ(fields->createCustomFunctionField(u"Tax", tax), 0u);
        // The second argument is 1 for this Basic text, where the other tests pass 0.
        tax->setFormulaText(u"Function Tax (amount As Number) As Number\r\n    Dim total As Number\r\n"
                            u"    total = amount * 2\r\n    Tax = total\r\nEnd Function",
            1);
        renameWithF2(tax, c.typed);
        EXPECT_EQ(undoCount(), c.refused ? 0 : 1) << c.typed;
        if (c.refused) {
            ASSERT_FALSE(sink.texts.empty()) << c.typed;
            // The message quotes the name as it was typed, so Total is expected here and not the
            // declared total.
            EXPECT_EQ(sink.texts.front(), u"'" + CString::FromUtf8(c.typed) + u"' is an existing formula language variable name. "
                                              u"Please try another name.");
        }
        ASSERT_TRUE(removeFunction(c.name)) << c.typed;
    }
}

// Both functions are selected and deleted with one key press, so the test shows that a function in
// use does not hold back the other one.
TEST_F(VCustomFunxTreeControllerTest, DeleteTakesTheFreeFunctionAndNamesTheOneInUse)
{
    RDCustomFunctionFieldDefinition* free = addFunction(u"Free", u"Function () 1");
    RDCustomFunctionFieldDefinition* used = addFunction(u"Used", u"Function () 2");
    RDFormulaFieldDefinition* caller = addFormula(u"Caller", u"Used ()", 0);
    ASSERT_NE(caller, nullptr);
    // The formula is on the report: it holds the function it calls.
    caller->addUse();
    // Compiling is what ties the caller to Used; the counts checked next confirm that Used is held
    // and Free is not.
    ASSERT_EQ(caller->compile(), 0u);
    ASSERT_NE(used->getUseCount(), 0) << "a formula in use holds the function it calls";
    ASSERT_EQ(free->getUseCount(), 0);
    sink.answer = IDOK;
    // Right goes to the first function, Free, and Shift+Down adds Used to the selection.
    runWorkshop(free, "click 1014\nkey Home\nkey Right\nkey Shift+Down\nkey Delete\nkey Escape\n",
        [](EditorTestFrame&) {});
    EXPECT_EQ(fields->findCustomFunctionField(u"Free"), nullptr);
    EXPECT_NE(fields->findCustomFunctionField(u"Used"), nullptr);
    // One step, for Free alone; the refused function leaves none.
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(undoName(), CString(u"Delete Custom Function"));
    ASSERT_FALSE(sink.texts.empty());
    EXPECT_EQ(sink.texts.back(),
        u"The function 'Used' could not be deleted. To delete this function, you must remove all references to it "
        u"in the report.");
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_NE(fields->findCustomFunctionField(u"Free"), nullptr) << "undo brings it back";
    // Balances the addUse above.
    caller->releaseUse();
}

TEST_F(VCustomFunxTreeControllerTest, DisconnectMakesTheFunctionTheReportsOwnAndTheMenuFitsTheNodes)
{
    RDCustomFunctionFieldDefinition* tax = addFunction(u"Tax", u"Function () 1");
    // The properties are copied, changed and set back, which marks the function as connected
    // without any repository being opened.
    CustomFunctionProperties connected = tax->getProperties();
    connected.fromRepository = 1;
    connected.repositoryIndex = u"Finance";
    tax->setProperties(connected);
    std::vector<UINT> items;
    runWorkshop(tax, "key Escape\n", [&](EditorTestFrame& open) {
        const HTREEITEM node = open.getTree().getSelectedItem();
        VTreeController* controller = open.getController(node);
        ASSERT_NE(dynamic_cast<VCustomFunxTreeController*>(controller), nullptr) << "the function's node is selected";
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(controller->buildContextMenu(menu));
        // Read by position, so the list compared below fixes the order of the commands as well as
        // which ones appear.
        for (int position = 0; position < ::GetMenuItemCount(menu.GetSafeHmenu()); ++position)
            items.push_back(::GetMenuItemID(menu.GetSafeHmenu(), position));
        // The menu is built and read but not shown; the command is sent straight to the workshop.
        open.SendMessage(WM_COMMAND, VCustomFunxTreeController::DisconnectCommand, 0);
    });
    // Separators give 0; none leads, none trails, none follows another.
    EXPECT_EQ(items, (std::vector<UINT>{45519, 45522, 45523, 0, 45541, 45540, 46635, 0, 43101, 0, 45167}));
    // The function itself stays in the report and loses just its connection.
    EXPECT_EQ(tax->getProperties().fromRepository, 0);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(undoName(), CString(u"Disconnect Custom Functions"));
}

} // namespace
