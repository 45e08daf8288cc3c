// Find and replace in the expression editors. The model: the histories
// keep fifteen texts, newest first, telling case apart, and are stored as
// the "Find%d" and "Replace%d" options; a custom function's editor has no
// field search. The dialog run from the formula editor through the driver:
// Ctrl+F opens it; Find Next in the edit text selects the match; a tree
// search selects the next item holding the text in any case and wraps to
// the top; a text no item holds is reported with 17439; Replace All
// changes every match; Close leaves F3 repeating the last search.
#include "designer/formula/VFindDlg.h"

#include "tests/designer/formula/WorkshopEditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace workshopeditortest;

namespace {

// The option group as a fresh process finds it, and as it was afterwards.
class FindOptionsScope {
public:
    // The order of the members matters: m_options is bound first, because snapshot() reads through
    // it to fill m_kept. The values are kept before the body clears them.
    FindOptionsScope() : m_options(*FormulaEditorOptions::getInstance()), m_kept(snapshot())
    {
        clearHistories();
        m_options.searchType = 0;
        m_options.matchCase = 0;
        m_options.searchDirection = 0;
    }
    // Puts the kept values back. As a destructor it also runs when a failed ASSERT leaves the test
    // early, so the process's options do not carry one test's searches into another.
    ~FindOptionsScope()
    {
        for (int32_t i = 0; i < FormulaEditorOptions::HistorySize; ++i) {
            m_options.find[i] = m_kept.find[static_cast<size_t>(i)];
            m_options.replace[i] = m_kept.replace[static_cast<size_t>(i)];
        }
        m_options.searchType = m_kept.searchType;
        m_options.matchCase = m_kept.matchCase;
        m_options.searchDirection = m_kept.searchDirection;
    }
    // Not copyable, since a second destructor would write the kept values back while the first
    // scope is still in use.
    FindOptionsScope(const FindOptionsScope&) = delete;
    FindOptionsScope& operator=(const FindOptionsScope&) = delete;

    FormulaEditorOptions& options() { return m_options; }
    // Also called between the cases of a loop, where the options must not still hold the texts of
    // the case before.
    void clearHistories()
    {
        for (int32_t i = 0; i < FormulaEditorOptions::HistorySize; ++i) {
            m_options.find[i].Empty();
            m_options.replace[i].Empty();
        }
    }

private:
    // Holds copies, not references, because the options themselves change during the test.
    struct Kept {
        std::vector<CString> find;
        std::vector<CString> replace;
        int16_t searchType;
        int16_t matchCase;
        int16_t searchDirection;
    };
    Kept snapshot() const
    {
        // The braces follow the order of Kept's fields: two empty histories, then the three
        // choices. The loop appends in index order, so entry i goes back to place i.
        Kept kept{{}, {}, m_options.searchType, m_options.matchCase, m_options.searchDirection};
        for (int32_t i = 0; i < FormulaEditorOptions::HistorySize; ++i) {
            kept.find.push_back(m_options.find[i]);
            kept.replace.push_back(m_options.replace[i]);
        }
        return kept;
    }

    // Must stay declared before m_kept; the constructor relies on that order.
    FormulaEditorOptions& m_options;
    Kept m_kept;
};

class VFindDlgTest : public WorkshopEditorTest {
protected:
    void SetUp() override
    {
        WorkshopEditorTest::SetUp();
        // The text "1 + 2 + 1" has its two matches for "1" at positions 0 and 8, the numbers the
        // tests below expect.
        total = addFormula(u"Total", u"1 + 2 + 1", 0);
    }
    // The workshop on Total with the steps; the hook looks at the editor
    // as the workshop closes, then drops the editor's changes.
    void runOnTotal(const std::string& steps, std::function<void(VFormulaEditor&)> hook)
    {
        // The hook has to read what it needs while the editor is open; right after it the editor
        // is closed without keeping its text. The ASSERT returns from the lambda only, so the test
        // itself goes on with the values it started from.
        runWorkshop(total, steps, [&](EditorTestFrame& open) {
            VFormulaEditor* editor = open.editor();
            ASSERT_NE(editor, nullptr);
            hook(*editor);
            open.getEditorView().showEditorFor(nullptr, false);
        });
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the workshop runs
    // wholly within it.
    FindOptionsScope scope;
    RDFormulaFieldDefinition* total = nullptr;
};

TEST_F(VFindDlgTest, TheHistoriesKeepFifteenAndAreStoredAsTheirOptions)
{
    FormulaEditorOptions& options = scope.options();
    VFindDlgModel model(VExpressionEditorBase::FormulaFieldKind);
    model.load(&options);
    // Sixteen requests for fifteen places. Each puts its texts in place 0 and moves the others
    // down, so find15 ends at 0, find1 at 14, and find0 is gone.
    for (int i = 0; i < 16; ++i) {
        model.findText = CString::FromUtf8("find" + std::to_string(i));
        model.replaceText = CString::FromUtf8("by" + std::to_string(i));
        model.requestReplace(false, &options);
    }
    EXPECT_EQ(options.find[0], CString(u"find15"));
    EXPECT_EQ(options.find[14], CString(u"find1")) << "the oldest dropped";
    EXPECT_EQ(options.replace[0], CString(u"by15"));
    EXPECT_EQ(options.replace[14], CString(u"by1"));
    // The rows build on one another and must keep their order. "find7" is already there and
    // changes nothing; "FIND7" differs in case, so it is a new text and pushes find1 out; an empty
    // text is not entered, so the lists stay as the second row left them.
    const struct {
        const char16_t* text;
        const char16_t* newest;
        const char16_t* oldest;
    } cases[] = {
        {u"find7", u"find15", u"find1"},
        {u"FIND7", u"FIND7", u"find2"},
        {u"", u"FIND7", u"find2"},
    };
    for (const auto& c : cases) {
        model.findText = c.text;
        model.requestFindNext(false, &options);
        EXPECT_EQ(options.find[0], CString(c.newest)) << CString(c.text).ToUtf8();
        EXPECT_EQ(options.find[14], CString(c.oldest)) << CString(c.text).ToUtf8();
        EXPECT_EQ(model.findNextRequested, 1);
        // The last request of the loop above was a replace, so a find request has to leave this
        // one off.
        EXPECT_EQ(model.replaceRequested, 0);
    }
    // The option names the histories are stored under.
    for (const char16_t* name : {u"Find0", u"Find14", u"Replace0", u"Replace14"})
        EXPECT_NE(options.findOption(name), nullptr) << CString(name).ToUtf8();
    // The names count from 0, so fifteen places end at Find14.
    EXPECT_EQ(options.findOption(u"Find15"), nullptr);
    VFindDlgModel next(VExpressionEditorBase::FormulaFieldKind);
    next.load(&options);
    EXPECT_EQ(next.findText, CString(u"FIND7")) << "a new dialog starts with the newest text";
    EXPECT_EQ(next.findEntries().size(), 15u);
}

TEST_F(VFindDlgTest, ACustomFunctionsEditorHasNoFieldSearch)
{
    // Type 0 is the field search and 3 the search in the edit text. A custom function's editor
    // cannot offer 0 and turns a stored 0 into 3, but keeps another stored type such as 2; the
    // other kinds of editor take the stored type as it is.
    const struct {
        int32_t fieldKind;
        int16_t stored;
        int32_t searchType;
        bool fieldsShown;
    } cases[] = {
        {VExpressionEditorBase::FormulaFieldKind, 0, 0, true},
        {VExpressionEditorBase::CustomFunctionFieldKind, 0, 3, false},
        {VExpressionEditorBase::CustomFunctionFieldKind, 2, 2, false},
        {VExpressionEditorBase::SQLExpressionFieldKind, 1, 1, true},
    };
    for (const auto& c : cases) {
        // Set before load, which is where the model takes over the stored type.
        scope.options().searchType = c.stored;
        VFindDlgModel model(c.fieldKind);
        model.load(&scope.options());
        EXPECT_EQ(model.searchType, c.searchType);
        EXPECT_EQ(model.fieldsChoiceShown(), c.fieldsShown);
        EXPECT_EQ(model.editTextControlsEnabled(), c.searchType == 3) << "match case, direction, mark and replace";
    }
}

TEST_F(VFindDlgTest, FindNextInTheTextSelectsTheMatchAndF3RepeatsItAfterClose)
{
    const struct {
        const char* steps;
        int start;
    } cases[] = {
        // Down from the start: the first 1, then the second.
        {"click 1\nclick 2\n", 0},
        {"click 1\nclick 1\nclick 2\n", 8},
        // Closed, F3 repeats the search from the caret.
        {"click 1\nclick 2\nkey F3\n", 8},
    };
    // Control+Home puts the caret at the start, so that the search down finds the match at 0
    // first. Then the dialog is opened, the edit-text search is chosen, the text is typed and the
    // direction set; each case adds its own clicks, 1 for Find Next and 2 for Close.
    const std::string opening = "key Control+Home\nkey Control+F\nclick 17405\nclick 17408\ntype 1\npick 17406 Down\n";
    for (const auto& c : cases) {
        // Otherwise the find field would open with the text the case before had searched for.
        scope.clearHistories();
        // The starting values are ones the checks below refuse, so a hook that is never reached
        // fails the test.
        int start = -1;
        int end = -1;
        bool open = true;
        runOnTotal(opening + c.steps + "key Escape\n", [&](VFormulaEditor& editor) {
            open = editor.getFindDialog() != nullptr;
            editor.getCodeEditor().getSel(&start, &end);
        });
        EXPECT_FALSE(open) << "Close deleted the dialog";
        EXPECT_EQ(start, c.start) << c.steps;
        // The selection covers exactly the one character searched for.
        EXPECT_EQ(end, c.start + 1) << c.steps;
        EXPECT_EQ(scope.options().find[0], CString(u"1"));
        EXPECT_EQ(scope.options().searchType, 3) << "the dialog stored its search type";
        EXPECT_EQ(scope.options().searchDirection, 1);
    }
}

TEST_F(VFindDlgTest, ATreeSearchSelectsTheNextHolderInAnyCaseAndWraps)
{
    // The number of clicks on Find Next and the item selected after the last. Three items hold the
    // text; the fourth click goes back to the first of them.
    const struct {
        int finds;
        const char16_t* selected;
    } cases[] = {
        {1, u"Truncate"},
        {2, u"Truncate (x)"},
        {3, u"Truncate (x, #places)"},
        {4, u"Truncate"},
    };
    for (const auto& c : cases) {
        scope.clearHistories();
        // The text is typed in small letters while the items are written "Truncate", which covers
        // the search in any case.
        std::string steps = "key Control+F\nclick 17403\nclick 17408\ntype truncate\n";
        for (int i = 0; i < c.finds; ++i)
            steps += "click 1\n";
        CString selected;
        runOnTotal(steps + "click 2\nkey Escape\n", [&](VFormulaEditor& editor) {
            VItemTree* tree = editor.getTree(VExpressionEditorBase::FunctionBarId);
            ASSERT_NE(tree, nullptr);
            // With nothing selected the text stays empty, and the comparison fails instead of an
            // item's text being asked for without an item.
            const HTREEITEM item = tree->getSelectedItem();
            selected = item ? tree->getItemText(item) : CString();
        });
        EXPECT_EQ(selected, CString(c.selected)) << c.finds << " searches";
        EXPECT_TRUE(sink.texts.empty()) << "every search found an item";
        sink.texts.clear();
    }
}

TEST_F(VFindDlgTest, ATextNoItemHoldsIsReported)
{
    // One Find Next gives one message. There is nothing to look at in the editor, but the hook
    // cannot be left out, as runOnTotal calls it without checking for an empty function.
    runOnTotal("key Control+F\nclick 17404\nclick 17408\ntype nosuchthing\nclick 1\nclick 2\nkey Escape\n",
        [&](VFormulaEditor&) {});
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], u"The string 'nosuchthing' was not found.");
}

TEST_F(VFindDlgTest, ReplaceAllChangesEveryMatch)
{
    CString text;
    // Button 1025 replaces all matches at once, with no Find Next before it. The text is read in
    // the hook because the editor drops its changes straight afterwards, which is also why the
    // formula itself still holds the old text at the end.
    runOnTotal("key Control+F\nclick 17405\nclick 17408\ntype 1\nclick 17409\ntype 7\nclick 1025\nclick 2\n"
                "key Escape\n",
        [&](VFormulaEditor& editor) { text = editor.getCodeEditorText(); });
    EXPECT_EQ(text, CString(u"7 + 2 + 7"));
    EXPECT_EQ(scope.options().replace[0], CString(u"7"));
    EXPECT_EQ(total->getFormulaText(), CString(u"1 + 2 + 1")) << "nothing is saved";
}

} // namespace
