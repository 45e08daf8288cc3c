// The workshop's repository commands over a repository file: Add to
// Repository writes the selected function (saved first when its editor
// holds a change), and the one it calls only when the user agrees, into
// the file, where a later reader finds them and the undo history ends; Add to Report loads a repository function that a
// formula then calls, and adds nothing when the user declines to replace
// one the report has; Delete takes from the file exactly the functions the
// user answered Yes (or Yes to All) for; report functions dragged onto the
// repository's folder are written into it and repository functions dragged
// onto the report's root are loaded, no other drop being taken.
#include "designer/formula/VCustomFunxTreeController.h"

#include "designer/formula/MultipleYesNoDialog.h"
#include "designer/formula/VCustomFunctionItemSource.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "report/repository/FileRepositoryComponent.h"
#include "tests/designer/formula/WorkshopEditorTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "widgets/trees/CSTreeCtrl.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace workshopeditortest;

namespace {

// The repository root follows the report's, its folder then the functions.
const char* const toFirstRepositoryFunction =
    "click 1014\nkey Home\nkey Down\nkey Right\nkey Down\nkey Right\nkey Down\n";

// Fixture for driving the workshop against a repository file on disk. The tests change the file
// through m_component while it is installed, then check it through storedNames, which opens the
// same path with a second component. A match therefore shows that the change reached the file and
// not just the memory of the component that wrote it.
class VCustomFunctionRepositoryOperationsTest : public WorkshopEditorTest {
protected:
    // Makes the function straight in the report's fields, outside the workshop. Compiling is part
    // of the helper, so a function that calls another must be added after it: Half goes in before
    // Quarter. The result is null when creation failed, which callers check before using it.
    RDCustomFunctionFieldDefinition* addFunction(const char16_t* name, const char16_t* text)
    {
        RDCustomFunctionFieldDefinition* function = nullptr;
        EXPECT_EQ(fields->createCustomFunctionField(name, function), 0u);
        if (function) {
            function->setFormulaText(text, 0);
            EXPECT_EQ(function->compile(), 0u) << CString(text).ToUtf8();
        }
        return function;
    }
    // The path is turned into UTF-8 here, and ToUtf8 turns it back where a test needs a filesystem
    // path again.
    CString path() const { return CString::FromUtf8((m_folder.path() / "shared.repository").string()); }
    // The names a fresh reader of the file finds, in order.
    std::vector<std::u16string> storedNames() const { return storedNamesIn(path()); }
    // Static and given the file, so a test can also read a repository whose folder has been
    // renamed since it was written.
    static std::vector<std::u16string> storedNamesIn(const CString& file)
    {
        // The reader is declared before the object that installs it, so on return the installation
        // ends first and the reader is destroyed after it. The connection is given no component of
        // its own and works through the installed one.
        FileRepositoryComponent reader;
        EXPECT_EQ(reader.open(file, false), 0u);
        InstalledRepositoryComponent installed(&reader);
        FLRepositoryConnection connection(nullptr);
        CSStringArray keys;
        EXPECT_EQ(connection.listRepositoryKeys(keys), 0u);
        std::vector<std::u16string> names;
        // Walks every key the repository lists and puts the names from all of them into one list,
        // so a function written under an unexpected key would still show up.
        for (int32_t k = 0; k < keys.getSize(); ++k) {
            RepositoryCustomFunctionInfoArray functions;
            EXPECT_EQ(connection.listCustomFunctions(keys.getAt(k), functions), 0u);
            for (int32_t index = 0; index < functions.getSize(); ++index)
                names.emplace_back(functions.entry(index)->name.GetString());
        }
        // Sorting makes the result independent of the order in which the file lists its functions.
        // The expected lists in the tests must therefore be written in ascending order, as in
        // Half, Quarter, Tenth, Twice.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Half and Twice written to the open repository through Add to
    // Repository, the report left without them.
    void storeHalfAndTwice()
    {
        // One function at a time is created, written and removed again, so Half is already gone
        // from the report when Twice is made. The first letter picks the text: H gives x / 2,
        // otherwise x * 2.
        for (const char16_t* name : {u"Half", u"Twice"}) {
            RDCustomFunctionFieldDefinition* function =
                addFunction(name, name[0] == u'H' ? u"Function (numberVar x) x / 2" : u"Function (numberVar x) x * 2");
            // A failed ASSERT leaves just this helper; the calling test runs on and has to notice
            // the missing names itself.
            ASSERT_NE(function, nullptr);
            // The command marks the report's function as connected, but the copy in the file does
            // not depend on it, so removing the function from the report afterwards leaves the
            // repository as written.
            runCommandOn(function, "", name, VCustomFunxTreeController::AddToRepositoryCommand);
            (void)fields->removeCustomFunctionField(function);
        }
    }
    // Runs the workshop, the steps ending on the node `expected` names,
    // then gives the node's command as its menu does.
    // `answers` are the steps of the questions the command asks.
    void runCommandOn(RDFieldDefinitionInterface* target, const std::string& steps, const CString& expected,
        uint32_t command, const std::string& answers = std::string())
    {
        // The callback acts after the steps have run. The answers stand behind the Escape in the
        // script, so they are still unread when the command opens its question, and the question
        // takes them.
        runWorkshop(target, steps + "key Escape\n" + answers, [&](EditorTestFrame& open) {
            const HTREEITEM node = open.getTree().getSelectedItem();
            // A failed ASSERT returns from the lambda, so the command is not sent when the caret
            // stands on some other node.
            ASSERT_EQ(open.getTree().getItemText(node), expected);
            // SendMessage returns after the command has been handled, so the work is done before
            // the callback ends.
            open.SendMessage(WM_COMMAND, command, 0);
        });
    }

    // The controller of the node the caret stands on, which must be `expected`.
    static VTreeController* controllerOfCaret(EditorTestFrame& open, const CString& expected)
    {
        // EXPECT is used because ASSERT cannot be used in a function that returns a value. A wrong
        // node gives null instead, and the callers assert on that.
        const HTREEITEM node = open.getTree().getSelectedItem();
        EXPECT_EQ(open.getTree().getItemText(node), expected);
        return open.getTree().getItemText(node) == expected ? open.getController(node) : nullptr;
    }

    // Members are destroyed in reverse order, so the component goes before the folder that holds
    // its file. Keep the folder declared first.
    TemporaryFolder m_folder;
    FileRepositoryComponent m_component;
};

// Runs the same export twice, changing just the answer to the question about the called function.
// Quarter, the selected function, must reach the file either way; Half must follow the answer both
// in the file and in its fromRepository mark.
TEST_F(VCustomFunctionRepositoryOperationsTest, AddToRepositoryWritesTheCalledFunctionOnlyWhenTheUserAgrees)
{
    const struct {
        int answer;
        std::vector<std::u16string> stored;
    } cases[] = {
        {IDYES, {u"Half", u"Quarter"}},
        {IDNO, {u"Quarter"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_component.open(path(), true), 0u);
        // Lives for one pass of the loop, so the installation ends before the next case opens the
        // component again.
        InstalledRepositoryComponent installed(&m_component);
        addFunction(u"Half", u"Function (numberVar x) x / 2");
        // Quarter calls Half twice, yet the question checked below lists Half once.
        RDCustomFunctionFieldDefinition* quarter = addFunction(u"Quarter", u"Function (numberVar x) Half (Half (x))");
        ASSERT_NE(quarter, nullptr);
        RDFormulaFieldDefinition* earlier = addFormula(u"Earlier", u"1", 0);
        ASSERT_NE(earlier, nullptr);
        // Cleared so that front() below is the first message of this command and not one left from
        // the previous case.
        sink.texts.clear();
        sink.answer = c.answer;
        runCommandOn(quarter, "", u"Quarter", VCustomFunxTreeController::AddToRepositoryCommand);
        EXPECT_EQ(storedNames(), c.stored) << c.answer;
        ASSERT_FALSE(sink.texts.empty());
        EXPECT_EQ(sink.texts.front(),
            u"The selected custom functions:\n\nQuarter\n\nuse the following custom functions:\n\nHalf\n\n"
            u"Do you want to add these custom functions to the repository, as well?");
        EXPECT_EQ(quarter->getProperties().fromRepository, 1) << "the written function is connected";
        // A function that stays out of the repository must not be marked as connected: IDYES gives
        // 1 for Half, IDNO gives 0.
        EXPECT_EQ(fields->findCustomFunctionField(u"Half")->getProperties().fromRepository, c.answer == IDYES ? 1 : 0);
        EXPECT_EQ(undoCount(), 0) << "the undo history ends at the write";
        (void)fields->deleteField(earlier);
        (void)fields->removeCustomFunctionField(quarter);
        (void)fields->removeCustomFunctionField(fields->findCustomFunctionField(u"Half"));
        // The next case needs a file without these functions. If it stayed, the IDNO case would
        // still find the Half written by the IDYES case and its expected list of Quarter alone
        // would not match.
        std::filesystem::remove(std::filesystem::path(path().ToUtf8()));
    }
}

// Covers both sides of a name clash with one stored function: first the report holds a changed
// Half, then it holds none. The stored text x / 2 and the changed text x tell the two copies
// apart.
TEST_F(VCustomFunctionRepositoryOperationsTest, AddToReportLoadsAFunctionAFormulaCallsUnlessReplacingIsDeclined)
{
    ASSERT_EQ(m_component.open(path(), true), 0u);
    InstalledRepositoryComponent installed(&m_component);
    RDCustomFunctionFieldDefinition* half = addFunction(u"Half", u"Function (numberVar x) x / 2");
    ASSERT_NE(half, nullptr);
    // Half calls no other function, so this export has no called function to ask about.
    sink.answer = IDYES;
    runCommandOn(half, "", u"Half", VCustomFunxTreeController::AddToRepositoryCommand);
    ASSERT_EQ(storedNames(), std::vector<std::u16string>{u"Half"});

    // The report's own copy, changed: declining the replacement keeps it.
    half->setFormulaText(u"Function (numberVar x) x", 0);
    // The steps count on the report's root staying closed. Were it open, the first Down would land
    // on the report's own Half instead of the repository's root, and the later keys would end on
    // the wrong node.
    const std::string toFunction = toFirstRepositoryFunction;
    sink.texts.clear();
    // This answer stays set for the rest of the test.
    sink.answer = IDNO;
    runCommandOn(nullptr, toFunction, u"Half", VCustomFunxTreeController::AddToReportCommand);
    ASSERT_FALSE(sink.texts.empty());
    EXPECT_EQ(sink.texts.front(), u"The following custom functions already exist in the report:\n\nHalf\n\n"
                                  u"Do you want to replace them with the repository's version?");
    // The text is still the changed one, so the declined command has not touched the report's
    // copy.
    EXPECT_EQ(fields->findCustomFunctionField(u"Half")->getFormulaText(), CString(u"Function (numberVar x) x"));

    (void)fields->removeCustomFunctionField(fields->findCustomFunctionField(u"Half"));
    sink.texts.clear();
    // The sink would still answer No here. Had the command asked anything, the text would be
    // recorded and the function would be missing below.
    runCommandOn(nullptr, toFunction, u"Half", VCustomFunxTreeController::AddToReportCommand);
    EXPECT_TRUE(sink.texts.empty()) << "a function the report lacks is added without a question";
    const RDCustomFunctionFieldDefinition* added = fields->findCustomFunctionField(u"Half");
    ASSERT_NE(added, nullptr);
    // The loaded text is the stored x / 2 and not the x that the removed report copy last held.
    EXPECT_EQ(added->getFormulaText(), CString(u"Function (numberVar x) x / 2"));
    EXPECT_EQ(added->getProperties().fromRepository, 1);
    // The call is compiled against the loaded function, which shows that it can be used by name
    // and is not merely listed.
    RDFormulaFieldDefinition* caller = addFormula(u"Caller", u"Half (8)", 0);
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->compile(), 0u) << "a formula calls the added function";
}

// The editor holds x / 4 while the function itself still holds x / 2 when the command is given, so
// the text found in the file tells which of the two was exported.
TEST_F(VCustomFunctionRepositoryOperationsTest, AnEditedFunctionIsSavedBeforeItGoesToTheRepository)
{
    ASSERT_EQ(m_component.open(path(), true), 0u);
    InstalledRepositoryComponent installed(&m_component);
    RDCustomFunctionFieldDefinition* half = addFunction(u"Half", u"Function (numberVar x) x / 2");
    ASSERT_NE(half, nullptr);
    sink.texts.clear();
    sink.answer = IDOK;
    // Control+A selects the old text so that the typed line replaces it. The change is left
    // unsaved, and that is what makes the command ask first.
    runCommandOn(half, "key Control+A\ntype Function (numberVar x) x / 4\n", u"Half",
        VCustomFunxTreeController::AddToRepositoryCommand);
    ASSERT_FALSE(sink.texts.empty());
    EXPECT_EQ(sink.texts.front(), u"You must save the custom function before you export it.\n\n"
                                  u"Save the custom function?");
    // Agreeing saves the text into the report's function too, not just into the file.
    EXPECT_EQ(half->getFormulaText(), CString(u"Function (numberVar x) x / 4"));
    // A fresh reader of the file finds the saved text, not the one before.
    FileRepositoryComponent reader;
    // A second component is installed over the test's own, so the load below reads the file
    // afresh.
    ASSERT_EQ(reader.open(path(), false), 0u);
    InstalledRepositoryComponent readerInstalled(&reader);
    FLRepositoryConnection connection(nullptr);
    RDCustomFunctionFieldDefinition* read = nullptr;
    ASSERT_EQ(connection.loadCustomFunction(*fields, connection.getDefaultRepositoryKey(), u"Half", read, true), 0u);
    // The loaded function is handed back as an object the test must free. It is separate from
    // half, which by now has the same text, so comparing it really checks the file. Ownership is
    // taken after the ASSERT, when there is something to own.
    const std::unique_ptr<RDCustomFunctionFieldDefinition> stored(read);
    EXPECT_EQ(stored->getFormulaText(), CString(u"Function (numberVar x) x / 4"));
}

// Asks the node controllers directly whether a target is allowed and then drops, without mouse
// input. The function makes a round trip: written to the file, removed from the report, then
// loaded back with the same text.
TEST_F(VCustomFunctionRepositoryOperationsTest, DraggedFunctionsGoFromOneRootToTheOtherAndNowhereElse)
{
    ASSERT_EQ(m_component.open(path(), true), 0u);
    InstalledRepositoryComponent installed(&m_component);
    RDCustomFunctionFieldDefinition* half = addFunction(u"Half", u"Function (numberVar x) x / 2");
    ASSERT_NE(half, nullptr);
    RDFormulaFieldDefinition* formula = addFormula(u"Plain", u"1", 0);
    // Gives the tree a formula node to serve as a forbidden target.
    ASSERT_NE(formula, nullptr);
    // The report's function dropped on the repository's folder.
    runWorkshop(half, "key Escape\n", [&](EditorTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        VTreeController* controller = controllerOfCaret(open, u"Half");
        ASSERT_NE(controller, nullptr);
        VCustomFunctionItemSource& source = open.getItemSource().getCustomFunctionSource();
        const HTREEITEM repositoryRoot = source.getRepositoryRoot();
        ASSERT_NE(repositoryRoot, nullptr);
        // The root is expanded before its child is asked for, an order the other tests here keep
        // as well whenever they look for the folder or its functions.
        tree.expandItem(repositoryRoot, TRUE);
        const HTREEITEM folder = tree.getChildItem(repositoryRoot);
        ASSERT_NE(folder, nullptr);
        EXPECT_TRUE(controller->canDrag());
        EXPECT_FALSE(controller->canDrop(source.getReportRoot())) << "not back where it came from";
        EXPECT_FALSE(controller->canDrop(tree.findFirst(u"Plain", FALSE, FALSE))) << "not on a formula";
        EXPECT_TRUE(controller->canDrop(folder));
        // The drop is made on the folder rather than on the repository's root.
        controller->drop(folder);
    });
    EXPECT_EQ(storedNames(), std::vector<std::u16string>{u"Half"});
    EXPECT_EQ(half->getProperties().fromRepository, 1);

    // The repository's function dropped on the report's root.
    (void)fields->removeCustomFunctionField(half);
    // Half was removed from the report just before, so the load meets no function of that name
    // that it would have to ask about.
    runWorkshop(nullptr, std::string(toFirstRepositoryFunction) + "key Escape\n", [&](EditorTestFrame& open) {
        VTreeController* controller = controllerOfCaret(open, u"Half");
        ASSERT_NE(controller, nullptr);
        VCustomFunctionItemSource& source = open.getItemSource().getCustomFunctionSource();
        EXPECT_TRUE(controller->canDrag());
        // The mirror of the first half: a repository function is refused by its own root and
        // accepted by the report's.
        EXPECT_FALSE(controller->canDrop(source.getRepositoryRoot()));
        EXPECT_TRUE(controller->canDrop(source.getReportRoot()));
        controller->drop(source.getReportRoot());
    });
    const RDCustomFunctionFieldDefinition* added = fields->findCustomFunctionField(u"Half");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getFormulaText(), CString(u"Function (numberVar x) x / 2"));
    EXPECT_EQ(undoCount(), 0) << "the undo history ends at the load";
}

// Starts each case from a new file holding both functions, so an outcome depends on nothing but
// the selection and the buttons clicked in that case.
TEST_F(VCustomFunctionRepositoryOperationsTest, DeleteFromTheRepositoryFollowsTheAnswersToEachQuestion)
{
    // Half, then Twice.
    const std::string toHalf = toFirstRepositoryFunction;
    // Shift+Down extends the selection from Half to Twice, so both are selected when the command
    // is given.
    const std::string toBoth = toHalf + "key Shift+Down\n";
    using MYN = MultipleYesNoDialog;
    // Turns a button of the question dialog into a script line, so that answers can be joined in
    // the order the questions come.
    const auto click = [](int button) { return "click " + std::to_string(button) + "\n"; };
    // Questions come in tree order, Half first. Yes then No therefore deletes Half and leaves
    // Twice, while No then Yes leaves Half. Yes to All needs one click for both functions, and
    // Cancel as the first answer deletes neither.
    const struct {
        const char* name;
        std::string select;
        std::string answers;
        std::vector<std::u16string> stored;
    } cases[] = {
        {"one, Yes", toHalf, click(MYN::YesButton), {u"Twice"}},
        {"one, No", toHalf, click(MYN::NoButton), {u"Half", u"Twice"}},
        {"two, Yes to All", toBoth, click(MYN::YesToAllButton), {}},
        {"two, Yes then No", toBoth, click(MYN::YesButton) + click(MYN::NoButton), {u"Twice"}},
        {"two, No then Yes", toBoth, click(MYN::NoButton) + click(MYN::YesButton), {u"Half"}},
        {"two, Cancel", toBoth, click(MYN::CancelButton), {u"Half", u"Twice"}},
    };
    for (const auto& c : cases) {
        // Removing a file that does not exist is no error, so this also works in the first case.
        std::filesystem::remove(std::filesystem::path(path().ToUtf8()));
        ASSERT_EQ(m_component.open(path(), true), 0u);
        InstalledRepositoryComponent installed(&m_component);
        storeHalfAndTwice();
        // Confirms the starting state, so that a name missing later was taken by the delete.
        ASSERT_EQ(storedNames(), (std::vector<std::u16string>{u"Half", u"Twice"}));
        // With both selected the caret stands on the second.
        const CString caret = c.select == toBoth ? u"Twice" : u"Half";
        runCommandOn(nullptr, c.select, caret, VCustomFunxTreeController::DeleteCommand, c.answers);
        EXPECT_EQ(storedNames(), c.stored) << c.name;
        // The helper has already removed its functions from the report, so the count stays 0
        // unless the delete command brought something in.
        EXPECT_EQ(fields->getNFields(RDFieldDefinition::CustomFunctionKind), 0) << c.name << ": the report is not touched";
    }
}

// The file's bytes, to show that a refused change left them whole.
std::string repositoryOperationsFileBytes(const std::filesystem::path& file)
{
    // Binary mode keeps line endings from being translated, so the comparison is byte for byte. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Delete with a repository function selected, alone or with a formula (the
// workshop's delete across node kinds): the repository function goes from
// the file without the "error while deleting" note, the formula by one
// "Delete" step. With the repository's folder gone the file repository
// cannot write: 18138 names the function and the file keeps every byte.
TEST_F(VCustomFunctionRepositoryOperationsTest, DeletingARepositoryFunctionReportsWhatTheRepositoryDid)
{
    // The component is opened on the file inside held. Renaming held to away later makes that path
    // stop existing while the file itself survives and can still be read under its new folder.
    const std::filesystem::path held = m_folder.path() / "held";
    const std::filesystem::path away = m_folder.path() / "away";
    const std::filesystem::path file = held / "shared.repository";
    // A delete of both kinds is not all or nothing: with the folder gone the formula must still be
    // deleted although the repository function stays.
    const struct {
        const char* name;
        bool withFormula;
        bool folderGone;
        std::vector<std::u16string> stored;
    } cases[] = {
        {"with a formula", true, false, {u"Twice"}},
        {"with a formula, the folder gone", true, true, {u"Half", u"Twice"}},
        {"alone, the folder gone", false, true, {u"Half", u"Twice"}},
    };
    const std::u16string failedNote = u"There was an error while deleting.";
    const std::u16string refusedNote = u"Error deleting \"Half\" from repository.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders may be left from the case before, in either state. The away folder must go
        // too, because a rename onto a folder that still holds a file would fail.
        std::filesystem::remove_all(held);
        std::filesystem::remove_all(away);
        std::filesystem::create_directory(held);
        const CString repository = CString::FromUtf8(file.string());
        // This test uses a component of its own for each case instead of the fixture's, declared
        // before its installer so that it outlives the installation.
        FileRepositoryComponent component;
        ASSERT_EQ(component.open(repository, true), 0u);
        InstalledRepositoryComponent installed(&component);
        storeHalfAndTwice();
        // Taken after both functions are stored and before the workshop opens, as the state a
        // refused delete must leave.
        const std::string before = repositoryOperationsFileBytes(file);
        RDFormulaFieldDefinition* plain = addFormula(u"Plain", u"1", 0);
        ASSERT_NE(plain, nullptr);
        sink.texts.clear();
        // Two kinds of answer are prepared: this one goes to plain message boxes, while the
        // scripted click goes to the question dialog for the repository function.
        sink.answer = IDYES;
        const std::string answer = "click " + std::to_string(MultipleYesNoDialog::YesButton) + "\n";
        runWorkshop(nullptr, std::string(toFirstRepositoryFunction) + "key Escape\n" + answer, [&](EditorTestFrame& open) {
            CSTreeCtrl& tree = open.getTree();
            ASSERT_EQ(tree.getItemText(tree.getSelectedItem()), CString(u"Half"));
            // The folder is moved while the workshop is open and Half is already shown and
            // selected, so the function can still be chosen and the trouble starts with the
            // delete.
            if (c.folderGone)
                std::filesystem::rename(held, away);
            if (c.withFormula) {
                // As a Control+click adds it: the tree's selection notice closes the shown editor.
                tree.expandItem(open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormulaFields), TRUE);
                const HTREEITEM formula = tree.findFirst(u"Plain", FALSE, FALSE);
                ASSERT_NE(formula, nullptr);
                // Adds the formula to the selection beside Half. The notice sent next stands in
                // for the one a real click would cause.
                tree.SetItemSelected(formula);
                open.SendMessage(CSTN_SELCHANGED, 0, reinterpret_cast<LPARAM>(formula));
            }
            // The Delete key's command.
            open.SendMessage(WM_COMMAND, VGeneralEditorController::DeleteCommand, 0);
            VCustomFunctionItemSource& source = open.getItemSource().getCustomFunctionSource();
            tree.expandItem(source.getRepositoryRoot(), TRUE);
            const HTREEITEM folder = tree.getChildItem(source.getRepositoryRoot());
            ASSERT_NE(folder, nullptr);
            tree.expandItem(folder, TRUE);
            std::vector<std::u16string> shown;
            // The names are taken in the order the tree shows them and are not sorted, so the
            // comparison checks that order as well.
            for (HTREEITEM node = tree.getChildItem(folder); node; node = tree.getNextSiblingItem(node))
                shown.emplace_back(tree.getItemText(node).GetString());
            EXPECT_EQ(shown, c.stored) << "the tree shows what the repository holds";
        });
        EXPECT_EQ(std::count(sink.texts.begin(), sink.texts.end(), failedNote), 0);
        // The refusal is reported once, and not at all when the delete succeeds.
        EXPECT_EQ(std::count(sink.texts.begin(), sink.texts.end(), refusedNote), c.folderGone ? 1 : 0);
        // After the rename the file has to be looked for under away.
        const std::filesystem::path now = c.folderGone ? away / "shared.repository" : file;
        EXPECT_EQ(storedNamesIn(CString::FromUtf8(now.string())), c.stored);
        if (c.folderGone) {
            EXPECT_EQ(repositoryOperationsFileBytes(now), before) << "the refused delete left the file whole";
        }
        // Compares two truths: Plain must be gone exactly when it was part of the selection.
        EXPECT_EQ(fields->findFormulaField(u"Plain") == nullptr, c.withFormula);
        // The repository delete adds no undo step, so the single step in the mixed cases belongs
        // to the formula.
        EXPECT_EQ(undoCount(), c.withFormula ? 1 : 0);
        if (c.withFormula) {
            ASSERT_EQ(document->undoCommand(), 0u) << "the formula's delete is undone";
        }
        // Holds in all cases: either the undo has brought Plain back or it was never deleted.
        EXPECT_NE(fields->findFormulaField(u"Plain"), nullptr);
        (void)fields->deleteField(fields->findFormulaField(u"Plain"));
        EXPECT_EQ(fields->getNFields(RDFieldDefinition::CustomFunctionKind), 0);
    }
}

// Function nodes dragged with the mouse: a report function onto the
// repository's root (its one folder taken without a question) or onto its
// folder is written into the file, a repository function onto the report's
// root is loaded, a report function dropped on a formula goes nowhere.
TEST_F(VCustomFunctionRepositoryOperationsTest, FunctionNodesDraggedWithTheMouseGoWhereTheyAreDropped)
{
    // One file serves all the cases below, unlike in the delete tests, so what one case writes is
    // still there for the next.
    ASSERT_EQ(m_component.open(path(), true), 0u);
    InstalledRepositoryComponent installed(&m_component);
    storeHalfAndTwice();
    ASSERT_NE(addFormula(u"Plain", u"1", 0), nullptr);
    RDCustomFunctionFieldDefinition* quarter = addFunction(u"Quarter", u"Function (numberVar x) x / 4");
    RDCustomFunctionFieldDefinition* tenth = addFunction(u"Tenth", u"Function (numberVar x) x / 10");
    ASSERT_NE(quarter, nullptr);
    ASSERT_NE(tenth, nullptr);
    // The targets are named here and looked up later, because tree items do not exist until a
    // workshop is open.
    enum class Onto { Formula, RepositoryRoot, RepositoryFolder, ReportRoot };
    // The order matters, as the stored lists grow: Quarter is first refused by the formula, then
    // written through the root, and Tenth follows through the folder. A null function stands for
    // the repository's Half, and loading it leaves the file's list unchanged.
    const struct {
        const char* name;
        RDCustomFunctionFieldDefinition* dragged;
        Onto onto;
        std::vector<std::u16string> stored;
    } cases[] = {
        {"a report function onto a formula", quarter, Onto::Formula, {u"Half", u"Twice"}},
        {"a report function onto the repository's root", quarter, Onto::RepositoryRoot,
            {u"Half", u"Quarter", u"Twice"}},
        {"a report function onto the repository's folder", tenth, Onto::RepositoryFolder,
            {u"Half", u"Quarter", u"Tenth", u"Twice"}},
        {"a repository function onto the report's root", nullptr, Onto::ReportRoot,
            {u"Half", u"Quarter", u"Tenth", u"Twice"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame is set up here rather than through runWorkshop because the drag needs the
        // driver and the frame together.
        FormulaWorkshopRequest request(nullptr, fields, nullptr, 0, 0);
        WorkshopDragFrame frame(request, document);
        frame.setup(VGeneralEditorController::GeneralMode, c.dragged, nullptr, 0);
        InputDriver driver;
        frame.prepare = [&](WorkshopDragFrame& open) {
            CSTreeCtrl& tree = open.getTree();
            const HTREEITEM dragged = tree.getSelectedItem();
            // Setup selects the node of a report function. For the repository's Half the script's
            // steps have to bring the caret there first.
            ASSERT_EQ(tree.getItemText(dragged), c.dragged ? c.dragged->getName() : CString(u"Half"));
            VCustomFunctionItemSource& source = open.getItemSource().getCustomFunctionSource();
            tree.expandItem(source.getRepositoryRoot(), TRUE);
            tree.expandItem(open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormulaFields), TRUE);
            HTREEITEM onto = c.onto == Onto::Formula ? tree.findFirst(u"Plain", FALSE, FALSE)
                : c.onto == Onto::ReportRoot         ? source.getReportRoot()
                : c.onto == Onto::RepositoryRoot     ? source.getRepositoryRoot()
                                                     : tree.getChildItem(source.getRepositoryRoot());
            ASSERT_NE(onto, nullptr);
            // The mouse input goes to the driver first and the Escape after it, so the key cannot
            // come ahead of the drop.
            DragTreeItem(driver, open, dragged, onto);
            driver.key(VK_ESCAPE);
        };
        const std::string steps = (c.dragged ? std::string() : std::string(toFirstRepositoryFunction)) + "key Escape\n";
        std::istringstream script(steps);
        std::string error;
        // Checked before the driver is made the event source, so leaving the test here changes
        // nothing global.
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        (void)frame.doModal();
        // The driver is local to this pass of the loop, so the earlier source must be put back
        // before the driver is destroyed.
        SetEventSource(previous);
        EXPECT_EQ(storedNames(), c.stored);
        if (c.dragged) {
            // Whether the drop should have connected the function is read from the expected list:
            // Quarter is missing from it in the formula case, giving 0, and present in the root
            // case, giving 1.
            const bool written = std::count(c.stored.begin(), c.stored.end(), c.dragged->getName().GetString()) == 1;
            EXPECT_EQ(c.dragged->getProperties().fromRepository, written ? 1 : 0);
            // Half must not appear in the report before the last case loads it.
            EXPECT_EQ(fields->findCustomFunctionField(u"Half"), nullptr);
            continue;
        }
        const RDCustomFunctionFieldDefinition* added = fields->findCustomFunctionField(u"Half");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->getFormulaText(), CString(u"Function (numberVar x) x / 2"));
        EXPECT_EQ(added->getProperties().fromRepository, 1);
    }
}

} // namespace
