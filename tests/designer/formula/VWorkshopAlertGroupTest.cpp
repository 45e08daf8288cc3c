// The report's alerts in the formula workshop, run as a person runs it
// through the input driver: each alert under "Alerting Formulas" with its
// condition and message formulas, a workshop opened for an alert's formula
// selecting it there, a condition opened in the editor and saved as one
// step, Delete taking a message formula away as one "Modify Alert" step,
// New giving an alert without one a message formula that the editor then
// shows, and no rename of an alert's nodes.
#include "designer/formula/VGeneralEditorController.h"

#include "commands/parameters/RDAlertEditing.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "tests/designer/formula/WorkshopEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace workshopeditortest;

namespace {

// Drives the workshop with scripts of keys on a report with two alerts, then compares the tree,
// the alerts' formulas and the undo history. Late has a condition and a message formula, Early a
// condition alone, so each test picks the alert that suits it. A script is put together from
// toAlert and indexOf and given to runWorkshop, whose callback copies texts out of the open frame
// into the test's own variables. The checks on the document, undo among them, come after
// runWorkshop returns.
class VWorkshopAlertGroupTest : public WorkshopEditorTest {
protected:
    void SetUp() override
    {
        WorkshopEditorTest::SetUp();
        addFormula(u"Total", u"1", 0);
        RDAlertSettings late;
        late.name = u"Late";
        late.message = u"Too late";
        late.conditionText = u"1 > 0";
        late.messageText = u"\"late\"";
        // The tests count on an empty history after SetUp: one edit in the workshop must bring
        // undoCount to exactly 1.
        ASSERT_EQ(AddReportAlert(*workshopReport.definition, late, nullptr), 0u);
        RDAlertSettings early;
        early.name = u"Early";
        early.message = u"Too early";
        // No messageText is set, which leaves Early without a message formula; the tests of the
        // tree and of New depend on that.
        early.conditionText = u"1 < 0";
        ASSERT_EQ(AddReportAlert(*workshopReport.definition, early, nullptr), 0u);
    }
    // Looks the alert up by name at each call, so a test sees it as it stands after an edit or an
    // undo; null when no alert has the name.
    RDReportAlert* alert(const char16_t* name) { return workshopReport.definition->findAlert(name); }
    // The keys to an alert's node: the tree's last root opened, then down
    // to the alert at `index`.
    static std::string toAlert(int index)
    {
        // End reaches the last root only while that root is closed, since it goes to the last node
        // in view; Right then opens it.
        std::string steps = "click 1014\nkey End\nkey Right\n";
        // The first Down leads from the root to alert 0, so index 1 takes two. The alerts passed
        // on the way must be closed, or Down would step into their formulas.
        for (int i = 0; i <= index; ++i)
            steps += "key Down\n";
        return steps;
    }
    // The alert's index in the branch, as the tree shows it.
    int indexOf(const char16_t* name)
    {
        // The tests assume no order of the alerts and ask for it here. The count and the access
        // take the same second argument, so that they speak of the same list.
        for (int i = 0; i < workshopReport.definition->getNReportAlerts(false); ++i) {
            if (workshopReport.definition->getReportAlert(i, false) == alert(name))
                return i;
        }
        // The callers use the result without testing it, so the name must be one of the alerts
        // added in SetUp.
        return -1;
    }
};

using Branch = std::vector<std::pair<CString, std::vector<CString>>>;

// The alerts' captions under the last root, each with its children's.
Branch branchOf(EditorTestFrame& open, CString& rootCaption)
{
    CSTreeCtrl& tree = open.getTree();
    HTREEITEM root = open.getItemSource().findRootItem(tree, WorkshopNodeKind::AlertingFormulas);
    // Without the root, the caption and the branch both stay empty, and the comparison in the test
    // fails instead of a null item being read.
    rootCaption = root ? tree.getItemText(root) : CString();
    Branch branch;
    for (HTREEITEM alert = root ? tree.getChildItem(root) : nullptr; alert; alert = tree.getNextSiblingItem(alert)) {
        // The alert is entered with an empty list before its children are read, so one without
        // formulas still counts in the branch.
        branch.emplace_back(tree.getItemText(alert), std::vector<CString>{});
        for (HTREEITEM item = tree.getChildItem(alert); item; item = tree.getNextSiblingItem(item))
            branch.back().second.push_back(tree.getItemText(item));
    }
    return branch;
}

TEST_F(VWorkshopAlertGroupTest, EachAlertIsShownLastWithItsConditionAndMessageFormulas)
{
    CString rootCaption;
    CString lastRoot;
    Branch branch;
    std::vector<std::pair<int32_t, bool>> formulas;
    runWorkshop(nullptr, "key Escape\n", [&](EditorTestFrame& open) {
        branch = branchOf(open, rootCaption);
        CSTreeCtrl& tree = open.getTree();
        // Each root overwrites the one before, which leaves the caption of the last.
        for (HTREEITEM root = tree.getRootItem(); root; root = tree.getNextSiblingItem(root))
            lastRoot = tree.getItemText(root);
        HTREEITEM root = open.getItemSource().findRootItem(tree, WorkshopNodeKind::AlertingFormulas);
        for (HTREEITEM node = root ? tree.getChildItem(root) : nullptr; node; node = tree.getNextSiblingItem(node)) {
            // The -1 is this test's own mark for an alert's row. An item with no formula behind it
            // would give 0, which matches neither kind expected below.
            formulas.emplace_back(-1, open.getItemSource().itemHasObject(tree, node));
            for (HTREEITEM item = tree.getChildItem(node); item; item = tree.getNextSiblingItem(item)) {
                const RDFieldDefinitionInterface* formula = open.getItemSource().getItemObject(tree, item);
                formulas.emplace_back(formula ? static_cast<int32_t>(formula->getUseKind()) : 0,
                    open.getItemSource().itemHasObject(tree, item));
            }
        }
    });
    EXPECT_EQ(rootCaption, CString(u"Alerting Formulas"));
    EXPECT_EQ(lastRoot, rootCaption);
    // Each alert is put at the index the report gives it, so the comparison holds whichever comes
    // first.
    Branch expected(2);
    expected[static_cast<size_t>(indexOf(u"Late"))] = {u"Late", {u"Condition", u"Message"}};
    expected[static_cast<size_t>(indexOf(u"Early"))] = {u"Early", {u"Condition"}};
    EXPECT_EQ(branch, expected);
    // An alert stands for no formula; its condition (12) and message (13) do.
    std::vector<std::pair<int32_t, bool>> kinds;
    // Walks in the same order as the callback, each alert before its formulas. Late gives (-1,
    // false), (12, true), (13, true), and Early gives (-1, false), (12, true).
    for (const auto& [caption, children] : expected) {
        kinds.emplace_back(-1, false);
        for (const CString& child : children)
            kinds.emplace_back(child == u"Condition" ? 12 : 13, true);
    }
    EXPECT_EQ(formulas, kinds);
}

TEST_F(VWorkshopAlertGroupTest, AConditionOpenedFromTheTreeAndSavedIsOneStepUndoTakesBack)
{
    CString shown;
    // Right opens Late and Down reaches its condition. Control+A selects the old text, so that the
    // typing replaces "1 > 0" instead of adding to it.
    runWorkshop(nullptr, toAlert(indexOf(u"Late")) + "key Right\nkey Down\nkey F6\nkey Control+A\n"
                                                     "type 2 > 1\nkey Alt+S\nkey Escape\n",
        [&](EditorTestFrame& open) {
            const RDFieldDefinitionInterface* field = open.getEditorView().getField();
            shown = field ? field->getName() : CString();
        });
    // Stops the test here if the condition is gone, since the lines below use it without asking.
    ASSERT_NE(alert(u"Late")->getConditionFormula(), nullptr);
    EXPECT_EQ(shown, alert(u"Late")->getConditionFormula()->getName());
    EXPECT_EQ(alert(u"Late")->getConditionFormula()->getFormulaText(), CString(u"2 > 1"));
    // The other alert's condition must not change with the edit.
    EXPECT_EQ(alert(u"Early")->getConditionFormula()->getFormulaText(), CString(u"1 < 0"));
    EXPECT_EQ(undoCount(), 1);
    ASSERT_EQ(document->undoCommand(), 0u);
    EXPECT_EQ(alert(u"Late")->getConditionFormula()->getFormulaText(), CString(u"1 > 0"));
}

TEST_F(VWorkshopAlertGroupTest, AWorkshopOpenedForAnAlertsFormulaSelectsItInItsAlert)
{
    for (bool message : {false, true}) {
        RDFieldDefinitionInterface* target =
            message ? alert(u"Late")->getMessageFormula() : alert(u"Late")->getConditionFormula();
        CString selected;
        // Starts as true so that the check below fails if the callback is never run.
        bool current = true;
        runWorkshop(target, "key Escape\n", [&](EditorTestFrame& open) {
            CSTreeCtrl& tree = open.getTree();
            HTREEITEM item = tree.getSelectedItem();
            // Only an item with a parent gives a text; a selected root, or no selection, leaves it
            // empty and fails the comparison.
            if (item && tree.getParentItem(item))
                selected = tree.getItemText(tree.getParentItem(item)) + u"/" + tree.getItemText(item);
            current = open.getItemSource().findRootItem(tree, WorkshopNodeKind::CurrentFormula) != nullptr;
        });
        EXPECT_EQ(selected, CString(message ? u"Late/Message" : u"Late/Condition"));
        EXPECT_FALSE(current) << "found in its group, it is not shown again under \"Current Formula\"";
    }
}

TEST_F(VWorkshopAlertGroupTest, DeleteOnAMessageFormulaIsOneModifyAlertStep)
{
    CString rootCaption;
    Branch branch;
    // After Right has opened Late, the first Down stops at Condition and the second at Message,
    // which Delete then takes away.
    runWorkshop(nullptr, toAlert(indexOf(u"Late")) + "key Right\nkey Down\nkey Down\nkey Delete\nkey Escape\n",
        [&](EditorTestFrame& open) { branch = branchOf(open, rootCaption); });
    EXPECT_EQ(alert(u"Late")->getMessageFormula(), nullptr);
    EXPECT_NE(alert(u"Late")->getConditionFormula(), nullptr) << "the condition stays";
    EXPECT_EQ(undoCount(), 1);
    CString undo;
    (void)document->getUndoCommandName(undo);
    EXPECT_EQ(undo, CString(u"Modify Alert"));
    // The size is asserted first because the loop below would pass on an empty branch without
    // checking anything.
    ASSERT_EQ(branch.size(), 2u);
    // Both alerts now show the same single child: Late has lost its message, and Early never had
    // one.
    for (const auto& [caption, children] : branch)
        EXPECT_EQ(children, std::vector<CString>{u"Condition"}) << "the tree is built again: " << caption.ToUtf8();
    ASSERT_EQ(document->undoCommand(), 0u);
    // The formula is asked of the alert again after the undo, and must be there before its text is
    // read.
    ASSERT_NE(alert(u"Late")->getMessageFormula(), nullptr);
    EXPECT_EQ(alert(u"Late")->getMessageFormula()->getFormulaText(), CString(u"\"late\""));
}

TEST_F(VWorkshopAlertGroupTest, NewGivesAnAlertAMessageFormulaTheEditorShowsAndOnlyWhenItHasNone)
{
    CString shown;
    CString selected;
    // The new formula starts empty; its text is typed into it.
    runWorkshop(nullptr,
        toAlert(indexOf(u"Early")) + "key Control+N\nkey F6\nkey Control+A\ntype \"early\"\nkey Alt+S\nkey Escape\n",
        [&](EditorTestFrame& open) {
            const RDFieldDefinitionInterface* field = open.getEditorView().getField();
            shown = field ? field->getName() : CString();
            CSTreeCtrl& tree = open.getTree();
            HTREEITEM item = tree.getSelectedItem();
            // Joins the captions of the alert and the selected item, to show that the new formula
            // is selected under Early and not elsewhere in the tree.
            selected = item && tree.getParentItem(item) ? tree.getItemText(tree.getParentItem(item)) + u"/"
                    + tree.getItemText(item)
                                                          : CString();
        });
    RDFieldDefinitionInterface* made = alert(u"Early")->getMessageFormula();
    ASSERT_NE(made, nullptr);
    // The same kind as the message formula that Late got in SetUp, so New makes an ordinary
    // message formula.
    EXPECT_EQ(made->getUseKind(), 13u);
    EXPECT_EQ(made->getFormulaText(), CString(u"\"early\""));
    EXPECT_EQ(shown, made->getName());
    EXPECT_EQ(selected, CString(u"Early/Message"));
    EXPECT_EQ(undoCount(), 2) << "the new formula, then its text";

    // Late has its message formula: New changes nothing, nor does F2 on the alert.
    document->getCommandHistory().clearCommandHistory();
    // Kept to compare the pointer itself: an equal text in a newly made formula would not pass.
    const RDFieldDefinitionInterface* kept = alert(u"Late")->getMessageFormula();
    // The keys go to the alert's own node. Had F2 begun a rename, Late would no longer be found
    // and Other would be, which the checks below rule out.
    runWorkshop(nullptr, toAlert(indexOf(u"Late")) + "key Control+N\nkey F2\ntype Other\nkey Enter\nkey Escape\n",
        [](EditorTestFrame&) {});
    EXPECT_EQ(alert(u"Late")->getMessageFormula(), kept);
    EXPECT_NE(alert(u"Late"), nullptr);
    EXPECT_EQ(alert(u"Other"), nullptr);
    // The history was cleared after the first half, so any step counted here would come from this
    // second run.
    EXPECT_EQ(undoCount(), 0);
}

} // namespace
