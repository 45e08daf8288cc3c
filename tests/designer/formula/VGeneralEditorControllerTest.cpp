// The formula workshop run as a person runs it, through the input driver:
// a typed text saved is one undoable command; the title names the editor
// and the formula; a refused save question keeps the shown node and its
// text; a second workshop asked for while one is open is refused and the
// open text kept; the restricted and debugger modes disable the commands
// that change the tree and open other nodes read-only; the default and
// minimum sizes; Delete from the tree and a delete of several formulas are
// one undo step each, formatting formulas among them; New names and adds a
// formula; the roots' kinds; the Expression Editor toolbar follows the shown
// editor and its buttons reach it; the syntax list is worked from the
// keyboard; a formatting formula dragged onto another object is copied;
// the toolbars draw their buttons' images and the tree's menu has its own.
#include "designer/formula/VGeneralEditorController.h"

#include "automation/shared/FormulaEditorOptions.h"

#include "designer/formula/RunFormulaWorkshop.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/containers/CSStringArray.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/ToolbarControl.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Menus.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Painting.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/formulas/FormulaServices.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "tests/designer/formula/WorkshopEditorTestSupport.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace formateditortest;

namespace {

// Answers every box with one button and keeps the texts asked.
using WorkshopFrameTestSink = workshopeditortest::EditorTestSink;

// Records what the frame's update sets.
class WorkshopFrameTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on != FALSE;
        CCmdUI::Enable(on);
    }
    // True from the start, so a command whose update handler never calls Enable counts as enabled.
    bool enabled = true;
};

// The workshop with a look inside it as it is closed (Escape, close box).
using WorkshopFrameTestFrame = workshopeditortest::EditorTestFrame;

// Runs the real workshop window on scripted input, on a report with the formulas Total ("1") and
// Share ("2"). A test makes a request and a frame, calls setup when an editor is to open, and
// hands run its steps. Whatever needs live windows is read in the frame's atClose callback and
// kept in locals, because the window is gone when run returns. Saved texts, undo steps and the
// boxes asked are checked afterwards.
class VGeneralEditorControllerTest : public FormatEditorTest {
protected:
    // The tree's first formula: below the custom functions' two roots and "Formula Fields".
    const std::string firstFormula = "click 1014\nkey Home\nkey Down\nkey Down\nkey Down\n";

    void SetUp() override
    {
        FormatEditorTest::SetUp();
        // Each test's workshop opens where no earlier one was left.
        FormulaEditorOptions::getInstance()->editorPosition = RECT{};
        m_previousServices = SetFormulaServices(&m_services);
        // Message boxes go to the sink, which answers with its set button and keeps the text. A
        // test that expects a question sets sink.answer before the run, or the modal workshop
        // would get the answer of an earlier case.
        m_previousSink = SetHostMessageSink(&sink);
        fields = workshopReport.fields;
        total = addFormula(u"Total", u"1");
        share = addFormula(u"Share", u"2");
        // Both selection formulas are made sure of, so that "Selection Formulas" has children to
        // open and select. One the report already has is kept.
        for (uint32_t kind : {RDFieldDefinition::RecordSelection, RDFieldDefinition::GroupSelection}) {
            if (workshopReport.definition->getSelectionFormula(kind))
                continue;
            RDFormulaFieldDefinition* formula = nullptr;
            ASSERT_EQ(fields->createFormulaField(kind == RDFieldDefinition::RecordSelection ? u"rs" : u"gs", formula,
                          kind),
                0u);
            // Creating the field does not make it the report's selection formula; this call does.
            workshopReport.definition->setSelectionFormula(kind, formula);
        }
    }
    void TearDown() override
    {
        SetHostMessageSink(m_previousSink);
        SetFormulaServices(m_previousServices);
        // A test may leave a formula error on the thread, as the debugger mode test does, and the
        // next test must not start with it.
        ClearCurrentError();
        FormatEditorTest::TearDown();
    }
    RDFormulaFieldDefinition* addFormula(const char16_t* name, const char16_t* text)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        // EXPECT is used because ASSERT needs a function returning void. On failure the caller
        // gets null.
        EXPECT_EQ(fields->createFormulaField(name, formula, RDFieldDefinition::ReportFormula), 0u);
        if (formula)
            formula->setFormulaText(text, 0);
        return formula;
    }
    FormulaWorkshopRequest requestFor(RDFieldDefinitionInterface* target)
    {
        return FormulaWorkshopRequest(target, fields, nullptr, 0, 0);
    }
    // Runs the frame on the script's steps.
    static int run(WorkshopFrameTestFrame& frame, const std::string& steps)
    {
        return workshopeditortest::RunOnScript(frame, steps);
    }
    int32_t undoCount()
    {
        CSStringArray names;
        // The return value is the number of steps that can be undone; the names are filled because
        // the call wants somewhere to put them.
        return document->getUndoNames(names);
    }
    CString undoName()
    {
        CString name;
        (void)document->getUndoCommandName(name);
        return name;
    }
    // Looks through the direct children of "Formula Fields" and gives null when the root or the
    // caption is missing. Tests that open the workshop without a target expand that root first.
    HTREEITEM formulaItem(VGeneralEditorController& frame, const CString& caption)
    {
        CSTreeCtrl& tree = frame.getTree();
        HTREEITEM root = frame.getItemSource().findRootItem(tree, WorkshopNodeKind::FormulaFields);
        for (HTREEITEM item = root ? tree.getChildItem(root) : nullptr; item; item = tree.getNextSiblingItem(item)) {
            if (tree.getItemText(item) == caption)
                return item;
        }
        return nullptr;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    IHostMessageSink* m_previousSink = nullptr;
    WorkshopFrameTestSink sink;
    // A report of its own formulas only, so that the tree shows just them.
    reporttest::TestReport workshopReport;
    // Initialised from workshopReport, so it must stay declared after it: members are built in the
    // order of their declaration.
    RDReportDocument* document = workshopReport.document;
    RDFieldManager* fields = nullptr;
    RDFormulaFieldDefinition* total = nullptr;
    RDFormulaFieldDefinition* share = nullptr;
};

TEST_F(VGeneralEditorControllerTest, ATypedTextSavedIsOneStepThatUndoTakesBack)
{
    {
        FormulaWorkshopRequest request = requestFor(total);
        WorkshopFrameTestFrame frame(request, document);
        frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
        run(frame, "key Control+A\ntype 2 + 3\nkey Control+S\n");
        // The script holds no Escape, so a null handle shows that Control+S by itself saved and
        // ended the modal run.
        EXPECT_EQ(frame.m_hWnd, nullptr) << "Save and close ended the run";
    }
    EXPECT_EQ(total->getFormulaText(), CString(u"2 + 3"));
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(undoName(), CString(u"Edit Formula"));
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_EQ(total->getFormulaText(), CString(u"1"));
    EXPECT_EQ(VGeneralEditorController::getOpenWorkshop(), nullptr);
}

TEST_F(VGeneralEditorControllerTest, TheTitleNamesTheEditorAndThenTheFormula)
{
    // Without a target the title is the bare window name. A report formula adds its editor and its
    // own name, while the record selection formula is known by its editor alone and its field name
    // "rs" is not shown.
    const struct {
        RDFieldDefinitionInterface* target;
        const char16_t* title;
    } cases[] = {
        {nullptr, u"Formula Workshop"},
        {total, u"Formula Workshop - Formula Editor - Total"},
        {workshopReport.definition->getSelectionFormula(RDFieldDefinition::RecordSelection),
            u"Formula Workshop - Record Selection Formula Editor"},
    };
    for (const auto& c : cases) {
        FormulaWorkshopRequest request = requestFor(c.target);
        WorkshopFrameTestFrame frame(request, document);
        frame.setup(VGeneralEditorController::GeneralMode, c.target, nullptr, 0);
        CString title;
        bool editor = false;
        frame.atClose = [&](WorkshopFrameTestFrame& open) {
            title = open.getTitle();
            editor = !open.getEditorView().hasNoEditor();
        };
        run(frame, "key Escape\n");
        // Counts the calls of atClose. Without this check a run in which the callback was missed
        // would compare untouched locals.
        EXPECT_EQ(frame.looks, 1);
        EXPECT_EQ(title, CString(c.title));
        EXPECT_EQ(editor, c.target != nullptr) << "only a target opens an editor";
    }
}

TEST_F(VGeneralEditorControllerTest, ARefusedSaveQuestionKeepsTheShownNodeAndItsText)
{
    // The script changes Total's text to 9, walks the tree to Total and then one further down to
    // Share. That last move raises the save question, answered once with Cancel and once with No.
    for (int answer : {IDCANCEL, IDNO}) {
        sink.texts.clear();
        sink.answer = answer;
        FormulaWorkshopRequest request = requestFor(total);
        WorkshopFrameTestFrame frame(request, document);
        frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
        CString selected;
        CString shown;
        frame.atClose = [&](WorkshopFrameTestFrame& open) {
            CSTreeCtrl& tree = open.getTree();
            selected = tree.getItemText(tree.getSelectedItem());
            shown = open.getEditorView().getField() ? open.getEditorView().getField()->getName() : CString();
        };
        sink.answer = answer;
        run(frame, "key Control+A\ntype 9\n" + firstFormula + "key Down\nkey Escape\n");
        ASSERT_FALSE(sink.texts.empty());
        // Just the first question is checked, since closing with text that is still unsaved asks
        // again.
        EXPECT_EQ(sink.texts.front(), std::u16string(u"Do you want to save your changes?"));
        if (answer == IDCANCEL) {
            EXPECT_EQ(selected, CString(u"Total")) << "the node shown is selected again";
            EXPECT_EQ(shown, CString(u"Total"));
        } else {
            EXPECT_EQ(shown, CString(u"Share")) << "No drops the text and moves on";
        }
        // Neither answer saves: Cancel returns to the editor with its text, No discards it, and in
        // both cases the field and the undo list stay as they were.
        EXPECT_EQ(total->getFormulaText(), CString(u"1"));
        EXPECT_EQ(undoCount(), 0);
    }
}

TEST_F(VGeneralEditorControllerTest, AWorkshopAskedForWhileOneIsOpenIsRefusedAndTheTextKept)
{
    FormulaWorkshopRequest request = requestFor(total);
    WorkshopFrameTestFrame frame(request, document);
    frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
    // Starts as true so that the check below fails unless the second request was really run and
    // refused.
    bool nested = true;
    CString text;
    int32_t formulas = 0;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        EXPECT_EQ(VGeneralEditorController::getOpenWorkshop(), &open);
        // This request has no field but does name a value choice and an attribute, the form in
        // which a formatting formula would be made for it. The refusal must come before that,
        // leaving field null.
        FormulaWorkshopRequest second = requestFor(nullptr);
        second.valueChoice = 1;
        second.attribute = 1;
        nested = RunFormulaWorkshop(second);
        EXPECT_EQ(second.field, nullptr) << "a refused request makes no formatting formula";
        text = open.getEditorView().getText();
        formulas = fields->getNFormulaFields(false);
        open.getEditorView().showEditorFor(nullptr, false);
    };
    // Counted before the workshop opens, so a formula added by the refused request would show up
    // as one too many.
    const int32_t before = fields->getNFormulaFields(false);
    run(frame, "key Control+A\ntype 7 * 6\nkey Escape\n");
    EXPECT_EQ(frame.looks, 1);
    EXPECT_FALSE(nested);
    EXPECT_EQ(text, CString(u"7 * 6"));
    EXPECT_EQ(formulas, before);
}

TEST_F(VGeneralEditorControllerTest, TheRestrictedAndDebuggerModesLockTheTreeCommands)
{
    // Any object stands for the error chain of a formula that failed.
    CSObject& debuggerState = *fields;
    // Two ways to lock the tree: the restricted mode, or general mode with an error state passed
    // to setup, which is the debugger mode. The third row is the unlocked workshop for comparison.
    const struct {
        uint32_t mode;
        CSObject* state;
        bool locked;
    } cases[] = {
        {VGeneralEditorController::RestrictedMode, nullptr, true},
        {VGeneralEditorController::GeneralMode, &debuggerState, true},
        {VGeneralEditorController::GeneralMode, nullptr, false},
    };
    for (const auto& c : cases) {
        FormulaWorkshopRequest request = requestFor(total);
        WorkshopFrameTestFrame frame(request, document);
        frame.setup(c.mode, total, c.state, 0);
        std::vector<bool> enabled;
        bool otherReadOnly = false;
        bool targetReadOnly = true;
        frame.atClose = [&](WorkshopFrameTestFrame& open) {
            for (UINT id : {40002u, 40003u, 40004u, 57643u, 57644u, 45540u}) {
                WorkshopFrameTestCmdUI commandUI;
                commandUI.m_nID = id;
                // Any handle but null will do: it makes the command look as if a menu asked for
                // its state. It is not a real menu.
                commandUI.m_pMenu = reinterpret_cast<HMENU>(1);
                open.updateCommandUI(id, commandUI);
                enabled.push_back(commandUI.enabled);
            }
            open.showEditorForItem(formulaItem(open, u"Share"));
            otherReadOnly = open.getEditorView().isReadOnly();
            open.showEditorForItem(formulaItem(open, u"Total"));
            targetReadOnly = open.getEditorView().isReadOnly();
        };
        // When unlocked, Control+N opens the name box, the first Escape cancels it and the second
        // closes the workshop. When locked, Control+N must do nothing, so the first Escape already
        // closes the window.
        run(frame, "key Control+N\nkey Escape\nkey Escape\n");
        EXPECT_EQ(frame.looks, 1);
        if (c.locked) {
            EXPECT_EQ(enabled, std::vector<bool>(6, false));
            EXPECT_TRUE(otherReadOnly) << "every node but the target opens read-only";
            EXPECT_EQ(fields->findFormulaField(u"Formula"), nullptr);
        } else {
            EXPECT_TRUE(enabled.front()) << "New from a menu";
            EXPECT_FALSE(otherReadOnly);
        }
        // The two locks differ here: the restricted mode leaves the target editable, whereas the
        // debugger mode makes even the target read-only when it is opened from its formula group.
        EXPECT_EQ(targetReadOnly, c.state != nullptr) << "in debugger mode only the call stack is editable";
        EXPECT_EQ(undoCount(), 0);
    }
}

TEST_F(VGeneralEditorControllerTest, TheWindowOpensAtItsDefaultSizeAndKeepsItsMinimum)
{
    // With no kept position the window opens at 800 by 600. A drag to 120 by 90 stops at the
    // minimum of 300 by 200, and 640 by 480, being above the minimum, is taken as it is.
    const struct {
        const char* steps;
        SIZE size;
    } cases[] = {
        {"key Escape\n", {800, 600}},
        {"size 120,90\nkey Escape\n", {300, 200}},
        {"size 640,480\nkey Escape\n", {640, 480}},
    };
    for (const auto& c : cases) {
        // Closing a workshop stores its rectangle in the shared options, so it is cleared before
        // each case; otherwise the second would start from the size of the first.
        FormulaEditorOptions::getInstance()->editorPosition = RECT{};
        FormulaWorkshopRequest request = requestFor(nullptr);
        WorkshopFrameTestFrame frame(request, document);
        RECT rect{};
        frame.atClose = [&](WorkshopFrameTestFrame& open) { open.GetWindowRect(&rect); };
        run(frame, c.steps);
        EXPECT_EQ(rect.right - rect.left, c.size.cx) << c.steps;
        EXPECT_EQ(rect.bottom - rect.top, c.size.cy) << c.steps;
    }
}

TEST_F(VGeneralEditorControllerTest, TheWorkshopReopensWhereItWasClosed)
{
    FormulaEditorOptions* options = FormulaEditorOptions::getInstance();
    // Closed with Escape: the size it had is kept and the next one opens
    // there.
    const struct {
        const char* steps;
        SIZE size;
    } cases[] = {{"size 640,480\nkey Escape\n", {640, 480}}};
    for (const auto& c : cases) {
        FormulaWorkshopRequest request = requestFor(total);
        WorkshopFrameTestFrame frame(request, document);
        frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
        run(frame, c.steps);
        // A copy, because the second workshop writes its own rectangle to the options when it
        // closes.
        const RECT kept = options->editorPosition;
        EXPECT_EQ(kept.right - kept.left, c.size.cx) << c.steps;
        EXPECT_EQ(kept.bottom - kept.top, c.size.cy) << c.steps;
        EXPECT_EQ(options->maximized, 0);

        FormulaWorkshopRequest again = requestFor(nullptr);
        WorkshopFrameTestFrame reopened(again, document);
        RECT opened{};
        // The reopened window must match in place as well as size, so a position that was merely
        // centred again would be noticed.
        reopened.atClose = [&](WorkshopFrameTestFrame& open) { open.GetWindowRect(&opened); };
        run(reopened, "key Escape\n");
        EXPECT_EQ(opened.left, kept.left) << c.steps;
        EXPECT_EQ(opened.top, kept.top) << c.steps;
        EXPECT_EQ(opened.right - opened.left, c.size.cx) << c.steps;
        EXPECT_EQ(opened.bottom - opened.top, c.size.cy) << c.steps;
    }
}

TEST_F(VGeneralEditorControllerTest, DeleteInTheTreeOfOneOrTwoFormulasIsOneStep)
{
    // Shift+Down extends the selection from Total to Share. One formula deleted gives the step
    // "Delete Formula", several give the general "Delete", and either way there is a single step.
    const struct {
        std::string steps;
        std::vector<const char16_t*> deleted;
        const char16_t* undo;
    } cases[] = {
        {firstFormula + "key Delete\nkey Escape\n", {u"Total"}, u"Delete Formula"},
        {firstFormula + "key Shift+Down\nkey Delete\nkey Escape\n", {u"Total", u"Share"}, u"Delete"},
    };
    for (const auto& c : cases) {
        {
            FormulaWorkshopRequest request = requestFor(total);
            WorkshopFrameTestFrame frame(request, document);
            frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
            run(frame, c.steps);
        }
        for (const char16_t* name : c.deleted)
            EXPECT_EQ(fields->findFormulaField(name), nullptr) << c.steps;
        EXPECT_EQ(undoCount(), 1) << c.steps;
        EXPECT_EQ(undoName(), CString(c.undo)) << c.steps;
        ASSERT_EQ(document->undoCommand(), 0u);
        for (const char16_t* name : c.deleted)
            EXPECT_NE(fields->findFormulaField(name), nullptr) << "undo brings it back";
        // The history is emptied so that the next case again counts from zero, and Total is looked
        // up anew instead of relying on the pointer held from before the delete and its undo.
        document->getCommandHistory().clearCommandHistory();
        total = fields->findFormulaField(u"Total");
    }
}

TEST_F(VGeneralEditorControllerTest, ADeleteAcrossGroupsThatOneCannotTakeDeletesNothing)
{
    FormulaWorkshopRequest request = requestFor(nullptr);
    WorkshopFrameTestFrame frame(request, document);
    bool refreshed = false;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        HTREEITEM selection = open.getItemSource().findRootItem(tree, WorkshopNodeKind::SelectionFormulas);
        tree.expandItem(open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormulaFields), TRUE);
        tree.expandItem(selection, TRUE);
        // selectItem makes Total the whole selection and SetItemSelected adds the first selection
        // formula to it, giving one delete that spans two groups.
        tree.selectItem(formulaItem(open, u"Total"), TRUE);
        tree.SetItemSelected(tree.getChildItem(selection));
        open.deleteSelectedItems();
        refreshed = formulaItem(open, u"Total") != nullptr;
    };
    run(frame, "key Escape\n");
    ASSERT_EQ(frame.looks, 1);
    ASSERT_FALSE(sink.texts.empty());
    // The selection formula cannot be deleted in this way, so the whole delete is called off: one
    // error is told, Total is still there and no undo step is left behind.
    EXPECT_EQ(sink.texts.front(), std::u16string(u"There was an error while deleting."));
    EXPECT_NE(fields->findFormulaField(u"Total"), nullptr);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_TRUE(refreshed) << "the tree is built again after the delete";
}

TEST_F(VGeneralEditorControllerTest, NewAsksForANameAndAddsAnEmptyFormulaItShows)
{
    FormulaWorkshopRequest request = requestFor(nullptr);
    WorkshopFrameTestFrame frame(request, document);
    CString shown;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        shown = open.getEditorView().getField() ? open.getEditorView().getField()->getName() : CString();
    };
    // Control+N opens the name box, 17385 is the control the name is typed into, and 1 is IDOK,
    // its OK button. The last Escape closes the workshop.
    run(frame, "key Control+N\nclick 17385\ntype Margin\nclick 1\nkey Escape\n");
    RDFormulaFieldDefinition* made = fields->findFormulaField(u"Margin");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->getFormulaText().IsEmpty());
    EXPECT_EQ(undoCount(), 1);
    // The workshop was opened without a target, so an editor showing Margin can only come from the
    // new formula having been opened.
    EXPECT_EQ(shown, CString(u"Margin")) << "the new formula's node is selected and its editor shown";
}

TEST_F(VGeneralEditorControllerTest, EachRootsCaptionGivesItsNodeKind)
{
    FormulaWorkshopRequest request = requestFor(nullptr);
    WorkshopFrameTestFrame frame(request, document);
    std::vector<std::pair<CString, WorkshopNodeKind>> roots;
    WorkshopNodeKind childKind = WorkshopNodeKind::None;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        // The roots are collected in the order shown and compared as a list, so the test fixes
        // their order too. The SQL expression root is absent because the report has no server that
        // computes expressions.
        for (HTREEITEM root = tree.getRootItem(); root; root = tree.getNextSiblingItem(root))
            roots.emplace_back(tree.getItemText(root), open.getItemSource().getNodeKind(tree, root));
        tree.expandItem(open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormulaFields), TRUE);
        const HTREEITEM child = formulaItem(open, u"Share");
        childKind = child ? open.getItemSource().getNodeKind(tree, child) : WorkshopNodeKind::None;
    };
    run(frame, "key Escape\n");
    const std::vector<std::pair<CString, WorkshopNodeKind>> expected = {
        {u"Report Custom Functions", WorkshopNodeKind::ReportCustomFunctions},
        {u"Repository Custom Functions", WorkshopNodeKind::RepositoryCustomFunctions},
        {u"Formula Fields", WorkshopNodeKind::FormulaFields},
        {u"Selection Formulas", WorkshopNodeKind::SelectionFormulas},
        {u"Formatting Formulas", WorkshopNodeKind::FormattingFormulas},
    };
    EXPECT_EQ(roots, expected);
    EXPECT_EQ(childKind, WorkshopNodeKind::FormulaFields) << "a node below a root is of the root's kind";
}

TEST_F(VGeneralEditorControllerTest, ARefreshRebuildsTheMarkedGroupsInTheirOrderAndNothingWithoutAMark)
{
    FormulaWorkshopRequest request = requestFor(nullptr);
    WorkshopFrameTestFrame frame(request, document);
    std::vector<WorkshopNodeKind> unmarked;
    CString keptSelection;
    std::vector<WorkshopNodeKind> marked;
    CString selectedAfter;
    bool extraShown = false;
    bool marksCleared = false;
    std::vector<WorkshopNodeKind> debugger;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        VGeneralEditItemSource& source = open.getItemSource();
        tree.expandItem(source.findRootItem(tree, WorkshopNodeKind::FormulaFields), TRUE);
        // Stops the tree from telling its parent about selection changes while the test works the
        // item source directly. It is switched on again at the end, before the window goes on
        // closing.
        tree.m_notifyParent = 0;
        tree.selectItem(formulaItem(open, u"Share"), TRUE);
        // A path and not an item handle is kept, because a rebuild replaces the items and a handle
        // from before it would no longer be valid.
        const WorkshopItemPath totalPath = VGeneralEditItemSource::getItemPath(tree, formulaItem(open, u"Total"));
        // With nothing marked, the path to Total is ignored: Share stays selected and the list of
        // rebuilt kinds is empty.
        unmarked = source.refreshMarkedKinds(tree, totalPath, false);
        keptSelection = tree.getItemText(tree.getSelectedItem());
        // Added straight to the fields without the tree being told, so it can appear only if the
        // group is really made again.
        addFormula(u"Extra", u"4");
        // Marked in the order selection, formula, current, but rebuilt in the order of the tree:
        // formula fields first, then selection formulas. The current formula group is not shown
        // and is left out of the result.
        for (WorkshopNodeKind kind :
            {WorkshopNodeKind::SelectionFormulas, WorkshopNodeKind::FormulaFields, WorkshopNodeKind::CurrentFormula})
            source.markKindForRefresh(kind);
        marked = source.refreshMarkedKinds(tree, totalPath, false);
        selectedAfter = tree.getItemText(tree.getSelectedItem());
        extraShown = formulaItem(open, u"Extra") != nullptr;
        marksCleared = !source.isMarkedForRefresh(WorkshopNodeKind::FormulaFields)
            && !source.isMarkedForRefresh(WorkshopNodeKind::SelectionFormulas);
        source.markKindForRefresh(WorkshopNodeKind::FormulaFields);
        // The last argument asks for the debugger mode. The formula group is not rebuilt there,
        // yet its mark must still be cleared, or it would linger until a later refresh.
        debugger = source.refreshMarkedKinds(tree, totalPath, true);
        marksCleared = marksCleared && !source.isMarkedForRefresh(WorkshopNodeKind::FormulaFields);
        tree.m_notifyParent = 1;
    };
    run(frame, "key Escape\n");
    ASSERT_EQ(frame.looks, 1);
    EXPECT_TRUE(unmarked.empty());
    EXPECT_EQ(keptSelection, CString(u"Share")) << "without a mark the selection is not restored";
    // No current formula is shown, so its group has nothing to rebuild.
    EXPECT_EQ(marked, (std::vector<WorkshopNodeKind>{WorkshopNodeKind::FormulaFields,
                          WorkshopNodeKind::SelectionFormulas}));
    EXPECT_EQ(selectedAfter, CString(u"Total"));
    EXPECT_TRUE(extraShown);
    EXPECT_TRUE(marksCleared);
    EXPECT_TRUE(debugger.empty()) << "in debugger mode only the call stack is rebuilt";
}

TEST_F(VGeneralEditorControllerTest, AFormulaWithoutAGroupIsShownUnderCurrentFormula)
{
    RDFormulaFieldDefinition* other = nullptr;
    // This use kind maps to the current formula group. The five usual roots have no place for it,
    // so a sixth root is added behind them to hold the target.
    ASSERT_EQ(fields->createFormulaField(u"Other", other, RDFieldDefinition::OtherSelectionTextFormula), 0u);
    FormulaWorkshopRequest request = requestFor(other);
    WorkshopFrameTestFrame frame(request, document);
    frame.setup(VGeneralEditorController::GeneralMode, other, nullptr, 0);
    std::vector<CString> roots;
    RDFieldDefinitionInterface* shown = nullptr;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        for (HTREEITEM root = tree.getRootItem(); root; root = tree.getNextSiblingItem(root))
            roots.push_back(tree.getItemText(root));
        shown = open.getEditorView().getField();
    };
    run(frame, "key Escape\n");
    EXPECT_EQ(roots, (std::vector<CString>{u"Report Custom Functions", u"Repository Custom Functions",
                         u"Formula Fields", u"Selection Formulas", u"Formatting Formulas", u"Current Formula"}));
    EXPECT_EQ(shown, other) << "its editor opens at once";
}

TEST_F(VGeneralEditorControllerTest, F2RenamesTheFormulaInTheTreeAsOneStep)
{
    {
        FormulaWorkshopRequest request = requestFor(total);
        WorkshopFrameTestFrame frame(request, document);
        frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
        // F2 opens the caption for editing, Control+A selects the old name so that the typed one
        // replaces it, and Enter takes it. The Escape that follows closes the workshop.
        run(frame, firstFormula + "key F2\nkey Control+A\ntype Grand\nkey Enter\nkey Escape\n");
    }
    EXPECT_EQ(fields->findFormulaField(u"Total"), nullptr);
    ASSERT_NE(fields->findFormulaField(u"Grand"), nullptr);
    EXPECT_EQ(undoCount(), 1);
    ASSERT_EQ(document->undoCommand(), 0u);
    // Undo has to bring back the old name, which shows that the rename went through the command
    // history.
    EXPECT_NE(fields->findFormulaField(u"Total"), nullptr);
}

TEST_F(VGeneralEditorControllerTest, AControllersRebuildSelectsTheNodeAtThePathItGave)
{
    // A name with a dot in it checks that a caption containing punctuation is still found again by
    // its path.
    addFormula(u"a.b", u"5");
    FormulaWorkshopRequest request = requestFor(nullptr);
    WorkshopFrameTestFrame frame(request, document);
    std::vector<CString> selected;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        tree.expandItem(open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormulaFields), TRUE);
        for (const char16_t* name : {u"Share", u"a.b"}) {
            open.rebuildNodeGroup(static_cast<int32_t>(WorkshopNodeKind::FormulaFields),
                open.getNodePath(formulaItem(open, name)));
            // SendMessage returns after the handler has run, so the selection restored by the
            // rebuild can be read on the next line.
            open.SendMessage(VGeneralEditorController::RefreshMessage);
            selected.push_back(tree.getItemText(tree.getSelectedItem()));
        }
    };
    run(frame, "key Escape\n");
    EXPECT_EQ(selected, (std::vector<CString>{u"Share", u"a.b"}));
}

TEST_F(VGeneralEditorControllerTest, DeletingAFormulaInUseAsksFirstAndTellsWhenItStays)
{
    const std::u16string asked =
        u"The field '@Total' is being used in the report. Deleting the field will remove it from the report canvas."
        u"\n\nThis action cannot be undone. Are you sure you want to delete this field?";
    const std::u16string stays = u"The field '@Total' could not be deleted. To delete this field, you must remove all "
                                 u"references to it in the report.";
    // With No there is the question alone. With Yes the delete is tried, fails because the use
    // remains, and a second box says so; the sink answers both boxes with the same button.
    const struct {
        int answer;
        std::vector<std::u16string> texts;
    } cases[] = {
        {IDNO, {asked}},
        {IDYES, {asked, stays}},
    };
    // Something the canvas cannot drop keeps it in use.
    total->addUse();
    for (const auto& c : cases) {
        sink.texts.clear();
        sink.answer = c.answer;
        {
            FormulaWorkshopRequest request = requestFor(total);
            WorkshopFrameTestFrame frame(request, document);
            frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
            run(frame, firstFormula + "key Delete\nkey Escape\n");
        }
        EXPECT_EQ(sink.texts, c.texts) << c.answer;
        // Compared with the pointer and not just with null: the very same field must still be
        // there, not one deleted and made again.
        EXPECT_EQ(fields->findFormulaField(u"Total"), total) << c.answer;
        EXPECT_EQ(undoCount(), 0) << c.answer;
    }
    // Balances the addUse above, so that the report is taken down with the formula out of use.
    total->releaseUse();
}

TEST_F(VGeneralEditorControllerTest, ARenameToAnotherLetterCaseGoesAndAnEmptyOrTakenNameIsRefused)
{
    // Changing Total to total is allowed, although a name differing in case alone could be taken
    // for a duplicate of itself. Share belongs to another formula and is refused, and Delete
    // empties the caption, which is refused as well.
    const struct {
        const char* typed;
        const char16_t* name;
        std::vector<std::u16string> texts;
    } cases[] = {
        {"type total\n", u"total", {}},
        {"type Share\n", u"Total", {u"Formula name already exists!"}},
        {"key Delete\n", u"Total", {u"Empty formula name!"}},
    };
    for (const auto& c : cases) {
        sink.texts.clear();
        sink.answer = IDOK;
        {
            FormulaWorkshopRequest request = requestFor(total);
            WorkshopFrameTestFrame frame(request, document);
            frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
            run(frame, firstFormula + "key F2\nkey Control+A\n" + c.typed
                    + "key Enter\nkey Escape\n");
        }
        EXPECT_EQ(sink.texts, c.texts) << c.typed;
        EXPECT_EQ(fields->findFormulaField(c.name), total) << c.typed;
        EXPECT_EQ(CString(total->getName()), CString(c.name)) << c.typed;
        // Only the rename that went through leaves a step. It is undone and the history emptied,
        // so the next case finds the formula named Total again.
        if (undoCount() > 0) {
            ASSERT_EQ(document->undoCommand(), 0u);
            document->getCommandHistory().clearCommandHistory();
        }
    }
}

TEST_F(VGeneralEditorControllerTest, InDebuggerModeTheCallStackOfTheFailureComesFirst)
{
    // The thread's error chain lives in the module's thread state.
    TestModule module;
    (void)SetFormulaError(FormulaError::DivisionByZero, total, 0, 3);
    CSObject& debuggerState = *fields;
    FormulaWorkshopRequest request = requestFor(total);
    WorkshopFrameTestFrame frame(request, document);
    frame.setup(VGeneralEditorController::GeneralMode, total, &debuggerState, 0);
    std::vector<WorkshopNodeKind> kinds;
    std::vector<CString> frames;
    CString first;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        for (HTREEITEM root = tree.getRootItem(); root; root = tree.getNextSiblingItem(root))
            kinds.push_back(open.getItemSource().getNodeKind(tree, root));
        first = tree.getItemText(tree.getRootItem());
        tree.expandItem(tree.getRootItem(), TRUE);
        for (HTREEITEM item = tree.getChildItem(tree.getRootItem()); item; item = tree.getNextSiblingItem(item))
            frames.push_back(tree.getItemText(item));
    };
    run(frame, "key Escape\n");
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), WorkshopNodeKind::ErrorCallStack);
    // The debugger workshop must not list SQL expressions.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), WorkshopNodeKind::SQLExpressionFields), 0);
    // The first seven characters are the fixed start "Error :", by which the root's kind is
    // recognised. What follows is the message of the failure, checked for being there and not for
    // its wording.
    EXPECT_EQ(first.Left(7), CString(u"Error :"));
    EXPECT_GT(first.GetLength(), 7) << "the failure's message follows";
    // The error was raised in Total without any formula calling another, so the stack has exactly
    // one frame.
    EXPECT_EQ(frames, (std::vector<CString>{u"Total"}));
}

TEST_F(VGeneralEditorControllerTest, AMixedDeleteOfAFormulaAndAnSQLExpressionIsOneStep)
{
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(fields->createSQLExpressionField(u"Upper", expression), 0u);
    (void)expression->setText(u"UPPER(\"name\")");
    FormulaWorkshopRequest request = requestFor(nullptr);
    WorkshopFrameTestFrame frame(request, document);
    // A report without a server that computes expressions hides the group.
    frame.getItemSource().getSQLExpressionSource().setAvailable(true);
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        HTREEITEM sql = open.getItemSource().findRootItem(tree, WorkshopNodeKind::SQLExpressionFields);
        // A failed ASSERT leaves just this callback and the run goes on to its end, so the results
        // are checked again after it.
        ASSERT_NE(sql, nullptr);
        tree.expandItem(open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormulaFields), TRUE);
        tree.expandItem(sql, TRUE);
        ASSERT_NE(tree.getChildItem(sql), nullptr);
        tree.selectItem(formulaItem(open, u"Total"), TRUE);
        tree.SetItemSelected(tree.getChildItem(sql));
        open.deleteSelectedItems();
    };
    run(frame, "key Escape\n");
    ASSERT_EQ(frame.looks, 1);
    EXPECT_EQ(fields->findFormulaField(u"Total"), nullptr);
    EXPECT_EQ(fields->findSQLExpressionField(u"Upper"), nullptr);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(undoName(), CString(u"Delete"));
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_NE(fields->findFormulaField(u"Total"), nullptr);
    ASSERT_NE(fields->findSQLExpressionField(u"Upper"), nullptr);
    // The undo must restore the expression's text and not just a field of the same name.
    EXPECT_EQ(fields->findSQLExpressionField(u"Upper")->getText(), CString(u"UPPER(\"name\")"));
}


// The item below `from`, at any depth, whose caption is `caption` or, for
// a report object (its name, ": " and its text), whose text is.
HTREEITEM workshopFrameTestFindBelow(CSTreeCtrl& tree, HTREEITEM from, const CString& caption)
{
    // Report objects are captioned with a name in front: when "Second" is looked for, "Text1:
    // Second" matches by its end. A caption shorter than the ending is compared whole and so
    // cannot match.
    const CString objectText = u": " + caption;
    for (HTREEITEM item = tree.getChildItem(from); item; item = tree.getNextSiblingItem(item)) {
        const CString text = tree.getItemText(item);
        if (text == caption || text.Right(objectText.GetLength()) == objectText)
            return item;
        // The search goes depth first and tests an item before its children; the first match in
        // tree order wins.
        if (HTREEITEM found = workshopFrameTestFindBelow(tree, item, caption))
            return found;
    }
    return nullptr;
}

// Gives the object the formatting formula "true" for the attribute.
void workshopFrameTestSetFormatting(RDFieldManager* fields, RDReportObject* object, int32_t id)
{
    RDFormulaFieldDefinition* formula = nullptr;
    // A failure leaves this helper before the line below can attach a null formula to the object.
    ASSERT_EQ(CreateConditionFormulaField(fields, CString(u"true"), 22, id, nullptr, formula), 0u);
    object->setConditionFormula(formula, id);
}

// The attribute's leaf under "Formatting Formulas", shown with its parents
// (the selection is walked over the shown items), the formula fields expanded.
HTREEITEM workshopFrameTestFormattingLeaf(VGeneralEditorController& open, int32_t id)
{
    CSTreeCtrl& tree = open.getTree();
    tree.expandItem(open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormulaFields), TRUE);
    HTREEITEM formatting = open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormattingFormulas);
    HTREEITEM leaf = formatting ? workshopFrameTestFindBelow(tree, formatting, GetFormatFormulaTitle(id)) : nullptr;
    // Climbs from the leaf to the root, expanding each parent. When no leaf was found the loop
    // does not run and null is returned for the caller to check.
    for (HTREEITEM parent = leaf ? tree.getParentItem(leaf) : nullptr; parent; parent = tree.getParentItem(parent))
        tree.expandItem(parent, TRUE);
    return leaf;
}

// Two formatting formulas of one text object deleted with a formula: the
// object's two removals and the formula's delete are one "Delete" step.
TEST_F(VGeneralEditorControllerTest, AMixedDeleteTakesARunOfFormattingFormulasAndAFormulaInOneStep)
{
    // This test uses the report of the base fixture, where objects can be placed in a section, and
    // not workshopReport. That is why its own document and fields are passed to the frame.
    RDSection* detail = report.section(RDAreaPairCode::DetailKind, true);
    RDTextObject* text = placeText(detail, RECT{0, 0, 1000, 200}, u"First");
    for (int32_t id : {52, 49})
        workshopFrameTestSetFormatting(report.report.fields, text, id);
    RDFormulaFieldDefinition* net = report.report.addFormula(u"Net", u"1");
    ASSERT_NE(net, nullptr);
    FormulaWorkshopRequest request(nullptr, report.report.fields, nullptr, 0, 0);
    WorkshopFrameTestFrame frame(request, report.report.document);
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        CSTreeCtrl& tree = open.getTree();
        HTREEITEM first = workshopFrameTestFormattingLeaf(open, 52);
        HTREEITEM second = workshopFrameTestFormattingLeaf(open, 49);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The plain formula is selected first and replaces any earlier selection; the two
        // formatting leaves are then added, making three items from two groups.
        tree.selectItem(formulaItem(open, u"Net"), TRUE);
        tree.SetItemSelected(first);
        tree.SetItemSelected(second);
        open.deleteSelectedItems();
    };
    run(frame, "key Escape\n");
    ASSERT_EQ(frame.looks, 1);
    EXPECT_EQ(text->getConditionFormula(52), nullptr);
    EXPECT_EQ(text->getConditionFormula(49), nullptr);
    EXPECT_EQ(report.report.fields->findFormulaField(u"Net"), nullptr);
    CSStringArray names;
    EXPECT_EQ(report.report.document->getUndoNames(names), 1);
    CString name;
    ASSERT_TRUE(report.report.document->getUndoCommandName(name));
    EXPECT_EQ(name, CString(u"Delete"));
    // One undo has to bring back all three, since the removals and the delete were recorded as a
    // single step.
    ASSERT_EQ(report.report.document->undoCommand(), 0u);
    EXPECT_NE(text->getConditionFormula(52), nullptr);
    EXPECT_NE(text->getConditionFormula(49), nullptr);
    EXPECT_NE(report.report.fields->findFormulaField(u"Net"), nullptr);
}

// A formatting formula dragged in the tree from one text object onto
// another: the target gets the same attribute by one "Format Object" step;
// dropped on a formula field (another controller's node) nothing changes.
TEST_F(VGeneralEditorControllerTest, AFormattingFormulaDraggedOntoAnotherObjectIsCopiedInOneStep)
{
    RDSection* detail = report.section(RDAreaPairCode::DetailKind, true);
    RDTextObject* source = placeText(detail, RECT{0, 0, 1000, 200}, u"First");
    RDTextObject* target = placeText(detail, RECT{0, 300, 1000, 500}, u"Second");
    workshopFrameTestSetFormatting(report.report.fields, source, 52);
    ASSERT_NE(report.report.addFormula(u"Net", u"1"), nullptr);
    struct Case {
        const char* name;
        bool ontoObject;
    };
    // The order matters: the drop on a formula changes nothing, so the second case starts with the
    // same report and an empty undo list.
    for (const Case& entry : {Case{"onto a formula", false}, Case{"onto the other object", true}}) {
        SCOPED_TRACE(entry.name);
        FormulaWorkshopRequest request(nullptr, report.report.fields, nullptr, 0, 0);
        workshopeditortest::WorkshopDragFrame frame(request, report.report.document);
        InputDriver driver;
        frame.prepare = [&](workshopeditortest::WorkshopDragFrame& open) {
            CSTreeCtrl& tree = open.getTree();
            HTREEITEM leaf = workshopFrameTestFormattingLeaf(open, 52);
            ASSERT_NE(leaf, nullptr);
            HTREEITEM formatting = open.getItemSource().findRootItem(tree, WorkshopNodeKind::FormattingFormulas);
            // Both possible drop targets lie in the same tree. The other text object is found by
            // its text, the formula by its caption.
            HTREEITEM onto = entry.ontoObject ? workshopFrameTestFindBelow(tree, formatting, u"Second")
                                              : formulaItem(open, u"Net");
            ASSERT_NE(onto, nullptr);
            workshopeditortest::DragTreeItem(driver, open, leaf, onto);
            driver.key(VK_ESCAPE);
        };
        std::istringstream script("key Escape\n");
        std::string error;
        ASSERT_TRUE(driver.readScript(script, error)) << error;
        // The driver feeds the modal loop with input. The previous source is put back right after
        // the loop, because the driver is local to this iteration.
        EventSource* previous = SetEventSource(&driver);
        (void)frame.doModal();
        SetEventSource(previous);
        CSStringArray names;
        if (!entry.ontoObject) {
            EXPECT_EQ(target->getConditionFormula(52), nullptr);
            EXPECT_EQ(report.report.document->getUndoNames(names), 0);
            continue;
        }
        ASSERT_NE(target->getConditionFormula(52), nullptr);
        EXPECT_EQ(target->getConditionFormula(52)->getFormulaText(), CString(u"true"));
        // A drag copies: the source keeps its formula and the target gets one with the same text.
        // The undo below takes away the copy.
        EXPECT_NE(source->getConditionFormula(52), nullptr) << "copied, not moved";
        EXPECT_EQ(report.report.document->getUndoNames(names), 1);
        CString name;
        ASSERT_TRUE(report.report.document->getUndoCommandName(name));
        EXPECT_EQ(name, CString(u"Format Object"));
        ASSERT_EQ(report.report.document->undoCommand(), 0u);
        EXPECT_EQ(target->getConditionFormula(52), nullptr);
    }
}


// The Expression Editor toolbar of an open workshop, brought up to date as at idle.
HWND workshopFrameTestExpressionBar(WorkshopFrameTestFrame& frame)
{
    ::SendMessageW(frame.m_hWnd, WM_KICKIDLE, 0, 0);
    return frame.GetDlgItem(VGeneralEditorController::ExpressionToolBarId);
}

// A click in the middle of the toolbar's button of the command.
void workshopFrameTestClickButton(HWND toolbar, UINT id)
{
    // TB_GETITEMRECT wants a position and not a command id. For a command the bar does not have
    // the position is -1, the rectangle request fails and the ASSERT stops before a click goes
    // astray.
    const auto index = ::SendMessageW(toolbar, TB_COMMANDTOINDEX, id, 0);
    RECT rect{};
    ASSERT_TRUE(::SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)));
    // A button from 23 to 46 across and 0 to 22 down is clicked at 34, 11. Press and release must
    // hit the same button, because a toolbar sends its command on release.
    const auto point = static_cast<LPARAM>(MAKELONG(static_cast<WORD>((rect.left + rect.right) / 2),
                                                    static_cast<WORD>((rect.top + rect.bottom) / 2)));
    ::SendMessageW(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::SendMessageW(toolbar, WM_LBUTTONUP, 0, point);
}

TEST_F(VGeneralEditorControllerTest, TheExpressionToolbarFollowsTheShownEditorAndItsButtonsReachIt)
{
    const struct {
        uint32_t mode;
        bool readOnly;
    } cases[] = {{VGeneralEditorController::GeneralMode, false}, {VGeneralEditorController::RestrictedMode, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        sink.texts.clear();
        sink.answer = IDNO;
        FormulaWorkshopRequest request = requestFor(total);
        WorkshopFrameTestFrame frame(request, document);
        frame.setup(c.mode, total, nullptr, 0);
        bool checkEnabled = false;
        bool sortEnabled = false;
        bool functionBarChecked = false;
        size_t textsBeforeClick = 0;
        size_t textsAfterClick = 0;
        frame.atClose = [&](WorkshopFrameTestFrame& open) {
            if (c.readOnly) {
                // In the restricted mode every formula but the target opens read-only.
                open.showEditorForItem(formulaItem(open, u"Share"));
                ASSERT_TRUE(open.getEditorView().isReadOnly());
            }
            ASSERT_NE(open.getEditorView().getEditor(), nullptr);
            // The toolbar follows the active editor, so the code editor gets the focus before the
            // idle update brings the buttons up to date.
            open.getEditorView().getEditor()->focusCodeEditor();
            HWND bar = workshopFrameTestExpressionBar(open);
            ASSERT_NE(bar, nullptr);
            checkEnabled = ::SendMessageW(bar, TB_ISBUTTONENABLED, 46616, 0) != 0;
            sortEnabled = ::SendMessageW(bar, TB_ISBUTTONENABLED, 46622, 0) != 0;
            functionBarChecked = ::SendMessageW(bar, TB_ISBUTTONCHECKED, 46628, 0) != 0;
            // The save question may already have been asked when the shown node was changed, so
            // the effect of the click is judged by the growth of the list and not by its length.
            textsBeforeClick = sink.texts.size();
            workshopFrameTestClickButton(bar, 46616);
            textsAfterClick = sink.texts.size();
        };
        // "2 +" lacks its right operand, so Check must report an error. In the restricted case the
        // text is typed into Total, which stays editable as the target, before Share is shown.
        run(frame, "key Control+A\ntype 2 +\nkey Escape\n");
        EXPECT_EQ(frame.looks, 1);
        EXPECT_TRUE(sortEnabled) << "the editor is active";
        EXPECT_TRUE(functionBarChecked) << "the function tree is shown";
        EXPECT_EQ(checkEnabled, !c.readOnly);
        if (c.readOnly) {
            EXPECT_EQ(textsAfterClick, textsBeforeClick) << "a disabled button checks nothing";
        } else {
            ASSERT_EQ(textsAfterClick, textsBeforeClick + 1) << "Check told what it found";
            EXPECT_NE(sink.texts[textsBeforeClick], std::u16string(u"No errors found.")) << "\"2 +\" is incomplete";
        }
        EXPECT_EQ(total->getFormulaText(), CString(u"1")) << "neither Check nor No saved";
        EXPECT_EQ(undoCount(), 0);
    }
}

// How many pixels the button of the command shows, in the image of its top-level window, that match;
// the first skip columns of the button left out.
template <typename Matches>
int workshopFrameTestButtonPixelsMatching(HeadlessRenderer& renderer, HWND toolbar, UINT id, Matches matches, int skip)
{
    const auto index = ::SendMessageW(toolbar, TB_COMMANDTOINDEX, id, 0);
    RECT rect{};
    // -1 means that the bar has no such button, as opposed to 0, a button without a matching
    // pixel.
    if (!::SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
        return -1;
    ::UpdateWindow(toolbar);
    // The renderer's image is that of the top-level window, so the button's corners are converted
    // from toolbar to window coordinates before pixels are read.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(toolbar, ::GetAncestor(toolbar, GA_ROOT), corners, 2);
    HDC image = renderer.imageOf(toolbar);
    int count = 0;
    for (int y = corners[0].y; y < corners[1].y; ++y)
        for (int x = corners[0].x + skip; x < corners[1].x; ++x)
            count += matches(GetPixel(image, x, y)) ? 1 : 0;
    return count;
}

int workshopFrameTestButtonPixels(HeadlessRenderer& renderer, HWND toolbar, UINT id, COLORREF colour)
{
    // Counts exact matches of one colour, which suits flat image colours; smoothed text needs a
    // range instead, as the dark test for the labels does.
    return workshopFrameTestButtonPixelsMatching(renderer, toolbar, id, [&](COLORREF pixel) { return pixel == colour; }, 0);
}

TEST_F(VGeneralEditorControllerTest, TheToolbarsDrawTheirImagesGreyedWhenDisabledAndTheTreeMenuHasItsOwn)
{
    HeadlessRenderer renderer;
    // Installed before the frame is made, so that its windows are drawn into the renderer's
    // images, and replaced by the earlier one once the run is over.
    WindowRenderer* previousRenderer = SetWindowRenderer(&renderer);
    FormulaWorkshopRequest request = requestFor(total);
    WorkshopFrameTestFrame frame(request, document);
    frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
    constexpr COLORREF red = RGB(192, 0, 0);
    constexpr COLORREF teal = RGB(0, 128, 128);
    // -1 marks a value that was not measured, so a callback that ended early cannot pass for a
    // button drawn without colours.
    int deletePixels = -1;
    int repositoryPixels = -1;
    bool repositoryEnabled = true;
    std::vector<int> menuImages;
    bool restored = false;
    std::vector<std::u16string> saveLabels;
    std::vector<int> saveWidths;
    std::vector<int> saveTextPixels;
    frame.atClose = [&](WorkshopFrameTestFrame& open) {
        ::SendMessageW(open.m_hWnd, WM_KICKIDLE, 0, 0);
        // The Save bar's buttons show their labels in the text colour beside their images.
        HWND saveBar = open.GetDlgItem(VGeneralEditorController::SaveToolBarId);
        ASSERT_NE(saveBar, nullptr);
        for (UINT id : {46624u, 46625u}) {
            char16_t label[32] = {};
            TBBUTTONINFOW info;
            info.dwMask = TBIF_TEXT | TBIF_SIZE;
            info.pszText = label;
            // The buffer's size in characters; the toolbar writes the label into it and cuts off
            // what does not fit.
            info.cchText = 32;
            ::SendMessageW(saveBar, TB_GETBUTTONINFOW, id, reinterpret_cast<LPARAM>(&info));
            saveLabels.emplace_back(label);
            saveWidths.push_back(info.cx);
            // The label's smoothed strokes, near black, right of the 23-pixel image part.
            const auto dark = [](COLORREF pixel) {
                // All three channels must be dark, so the red of an image, with a red value of
                // 192, is not taken for text.
                return GetRValue(pixel) < 100 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100;
            };
            saveTextPixels.push_back(workshopFrameTestButtonPixelsMatching(renderer, saveBar, id, dark, 23));
        }
        HWND treeBar = open.GetDlgItem(VGeneralEditorController::TreeToolBarId);
        ASSERT_NE(treeBar, nullptr);
        // A formula is selected: it can be deleted, but only a custom function goes to the repository.
        deletePixels = workshopFrameTestButtonPixels(renderer, treeBar, 40004, red);
        // With Total selected the repository button is disabled. Its teal must then be missing
        // altogether, while the enabled Delete button keeps its red.
        repositoryEnabled = ::SendMessageW(treeBar, TB_ISBUTTONENABLED, 45540, 0) != 0;
        repositoryPixels = workshopFrameTestButtonPixels(renderer, treeBar, 45540, teal);

        // The tree bar's context menu, as it opens, takes the images of the workshop's strip.
        HMENU menu = CreatePopupMenu();
        for (UINT id : {43101u, 40003u, 45541u})
            AppendMenuW(menu, MF_STRING, id, u"Item");
        ::SendMessageW(open.getTreeBar()->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        for (UINT position = 0; position < 3; ++position) {
            MENUITEMINFOW info;
            info.fMask = MIIM_FTYPE | MIIM_DATA;
            ASSERT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &info));
            // The item data is read as a CoolMenuItemData, which is right only once the item has
            // been made owner-drawn; hence this check before the cast.
            ASSERT_TRUE(info.fType & MFT_OWNERDRAW);
            menuImages.push_back(reinterpret_cast<const CoolMenuItemData*>(info.dwItemData)->imageIndex);
        }
        // The menu loop's end gives the items back as they were.
        ::SendMessageW(open.getTreeBar()->m_hWnd, WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
        // A WM_MENUSELECT with 0xFFFF in the high word and no menu handle is how Windows tells
        // that a menu was closed. The first item must then no longer be owner-drawn.
        MENUITEMINFOW after;
        after.fMask = MIIM_FTYPE;
        ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &after));
        restored = !(after.fType & MFT_OWNERDRAW);
        DestroyMenu(menu);
    };
    run(frame, firstFormula + "key Escape\n");
    SetWindowRenderer(previousRenderer);
    EXPECT_EQ(frame.looks, 1);
    EXPECT_GT(deletePixels, 20) << "the enabled Delete button shows its red cross";
    EXPECT_FALSE(repositoryEnabled);
    EXPECT_EQ(repositoryPixels, 0) << "the disabled repository button is embossed, without its colours";
    // The values are positions in the image strip, in the order in which the items were appended;
    // -1 stands for an item without an image.
    EXPECT_EQ(menuImages, (std::vector<int>{0, -1, 2})) << "Rename has no image of the strip";
    EXPECT_TRUE(restored);
    EXPECT_EQ(saveLabels, (std::vector<std::u16string>{u"Save and close", u"Save"}));
    ASSERT_EQ(saveWidths.size(), 2u);
    EXPECT_GT(saveWidths[0], saveWidths[1]) << "each button grows to its own label";
    // A button no wider than its 23-pixel image part would have no room for a label.
    EXPECT_GT(saveWidths[1], 23);
    ASSERT_EQ(saveTextPixels.size(), 2u);
    EXPECT_GT(saveTextPixels[0], 30) << "the label is drawn";
    EXPECT_GT(saveTextPixels[1], 10);
}

TEST_F(VGeneralEditorControllerTest, APickInTheSyntaxListSwitchesTheFormulasSyntaxUnlessItIsReadOnly)
{
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(testing::Message() << "read-only " << readOnly);
        sink.texts.clear();
        sink.answer = IDNO;
        // In the restricted mode every formula but the target opens read-only: Share is shown instead.
        FormulaWorkshopRequest request = requestFor(readOnly ? share : total);
        WorkshopFrameTestFrame frame(request, document);
        frame.setup(readOnly ? VGeneralEditorController::RestrictedMode : VGeneralEditorController::GeneralMode,
            readOnly ? share : total, nullptr, 0);
        std::vector<CString> entries;
        const uint32_t syntaxBefore = total->getSyntax();
        const CString textBefore = total->getFormulaText();
        int shownBefore = -1;
        int shownAfter = -1;
        frame.atClose = [&](WorkshopFrameTestFrame& open) {
            CSAutoCompleteCombo& list = open.getSyntaxList();
            for (int i = 0; i < list.GetCount(); ++i) {
                CString text;
                list.GetLBText(i, text);
                entries.push_back(text);
            }
            shownAfter = list.GetCurSel();
        };
        // The text is valid in the Basic syntax, and the pick names the list's control and the
        // entry to choose.
        std::string steps = "key Control+A\ntype formula = 7\npick 46626 Basic Syntax\n";
        if (readOnly) {
            // The earlier callback is moved into the new one before the assignment replaces it, so
            // the refused pick is tried first and the list is read afterwards.
            frame.atClose = [&, look = std::move(frame.atClose)](WorkshopFrameTestFrame& open) {
                open.showEditorForItem(formulaItem(open, u"Total"));
                shownBefore = open.getSyntaxList().GetCurSel();
                open.getEditorView().getEditor()->focusCodeEditor();
                (void)::SendMessageW(open.m_hWnd, WM_KICKIDLE, 0, 0);
                EXPECT_FALSE(open.getSyntaxList().IsWindowEnabled()) << "a read-only editor keeps the list disabled";
                // With two entries, 1 minus the shown index is the other one: 0 gives 1 and 1
                // gives 0. Setting the selection in code sends no notification, so the command a
                // user's pick would cause is sent by hand below, even though the list is disabled.
                open.getSyntaxList().SetCurSel(1 - shownBefore);
                (void)::SendMessageW(open.GetDlgItem(VGeneralEditorController::ExpressionToolBarId), WM_COMMAND,
                    MAKELONG(46626, CBN_SELENDOK), reinterpret_cast<LPARAM>(open.getSyntaxList().m_hWnd));
                look(open);
            };
            steps = "key Escape\n";
        } else {
            // Closed by Escape, the save question answered Yes.
            sink.answer = IDYES;
            steps += "key Escape\n";
            frame.atClose = [&, look = std::move(frame.atClose)](WorkshopFrameTestFrame& open) { look(open); };
        }
        run(frame, steps);
        if (readOnly) {
            // The second entry, index 1, stands for any syntax value but 0.
            EXPECT_EQ(shownBefore, syntaxBefore ? 1 : 0) << "the list shows the formula's syntax";
            EXPECT_EQ(shownAfter, shownBefore) << "the refused choice shows the editor's syntax again";
            EXPECT_EQ(total->getSyntax(), syntaxBefore);
            EXPECT_EQ(total->getFormulaText(), textBefore);
            EXPECT_EQ(entries, (std::vector<CString>{u"Lumora Syntax", u"Basic Syntax"}));
        } else {
            EXPECT_NE(total->getSyntax(), 0u) << "saved in the Basic syntax";
            EXPECT_EQ(total->getFormulaText(), CString(u"formula = 7"));
            // The new syntax and the new text are saved together, as one step to undo.
            EXPECT_EQ(undoCount(), 1);
        }
    }
}

// The syntax list from the keyboard as a person works it: Ctrl+T to the
// list, F4 drops it, Down moves to "Basic Syntax", Enter takes it; the
// formula is then saved in the Basic syntax.
TEST_F(VGeneralEditorControllerTest, TheSyntaxListIsWorkedFromTheKeyboard)
{
    // Escape closes the workshop with changes not yet saved, so the save question must be answered
    // Yes for the new syntax and text to reach the formula.
    sink.answer = IDYES;
    FormulaWorkshopRequest request = requestFor(total);
    WorkshopFrameTestFrame frame(request, document);
    frame.setup(VGeneralEditorController::GeneralMode, total, nullptr, 0);
    int shown = -1;
    // Read while the window is still open, and so before saving: the list itself must show the
    // second entry, apart from what is stored in the formula.
    frame.atClose = [&](WorkshopFrameTestFrame& open) { shown = open.getSyntaxList().GetCurSel(); };
    run(frame, "key Control+A\ntype formula = 7\nkey Control+T\nkey F4\nkey Down\nkey Enter\nkey Escape\n");
    EXPECT_EQ(frame.looks, 1);
    EXPECT_EQ(shown, 1) << "the list shows the chosen syntax";
    EXPECT_NE(total->getSyntax(), 0u) << "saved in the Basic syntax";
    EXPECT_EQ(total->getFormulaText(), CString(u"formula = 7"));
}

} // namespace
