// The workshop's "Alerting Formulas" branch: shown only for a report with
// alerts of its own, an item per alert with its condition and message, the
// held references, a pending formula shown under the edited alert (the
// condition always above the message) and a refresh that keeps the
// expanded alerts expanded.
#include "designer/experts/VAlertItemSource.h"

#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VAlertItemSourceTest : public reporttest::ReportTest {
protected:
    RDReportAlert* alert(const char16_t* name, bool enabled)
    {
        // The definition takes the alert through addAlert, which answers 1 on success; the test
        // keeps only a borrowed pointer and never deletes it.
        auto* made = new RDReportAlert(m_report.definition);
        made->setName(name);
        made->setEnabled(enabled ? 1 : 0);
        EXPECT_EQ(m_report.definition->addAlert(made), 1);
        return made;
    }
    RDFieldDefinitionInterface* formula(uint32_t useKind)
    {
        // The new formula belongs to no alert until a test sets it on one, which lets the tests
        // below show formulas that are still pending.
        RDFormulaFieldDefinition* made = m_report.fields->newUnnamedFormulaField(useKind);
        EXPECT_NE(made, nullptr);
        return made;
    }
    static std::vector<CString> texts(const AlertFormulaTreeItem& item)
    {
        // Only the direct children are read, in their order, so comparing the result checks the
        // sequence as well as the names.
        std::vector<CString> shown;
        for (const AlertFormulaTreeItem& child : item.children)
            shown.push_back(child.text);
        return shown;
    }

    reporttest::TestReport m_report;
};

TEST_F(VAlertItemSourceTest, AReportWithoutAlertsOfItsOwnHasNoBranch)
{
    VAlertItemSource source(m_report.definition, nullptr, CString());
    std::vector<AlertFormulaTreeItem> tree;
    // Having nothing to insert is not an error: the status is 0 and the tree stays empty.
    EXPECT_EQ(source.insertRootItems(tree), 0u);
    EXPECT_TRUE(tree.empty());
}

TEST_F(VAlertItemSourceTest, EachAlertShowsItsFormulasConditionFirst)
{
    RDReportAlert* full = alert(u"Big orders", true);
    // The message is set before the condition, so the order expected below cannot come from the
    // order of setting.
    full->setMessageFormula(formula(RDFieldDefinitionInterface::AlertMessage));
    full->setConditionFormula(formula(RDFieldDefinitionInterface::AlertCondition));
    RDReportAlert* bare = alert(u"Nothing yet", false);
    VAlertItemSource source(m_report.definition, nullptr, CString());
    std::vector<AlertFormulaTreeItem> tree;
    ASSERT_EQ(source.insertRootItems(tree), 0u);
    ASSERT_EQ(tree.size(), 1u);
    AlertFormulaTreeItem& root = tree[0];
    EXPECT_EQ(root.text, CString(u"Alerting Formulas"));
    EXPECT_EQ(root.image, 12);
    // The branch and the alerts under it stand for no formula and give null; only the condition
    // and message items give an object.
    EXPECT_EQ(source.getItemObject(root), nullptr);
    ASSERT_EQ(source.expandItem(tree, root), 0u);
    ASSERT_EQ(root.children.size(), 2u);
    const AlertFormulaTreeItem& first = root.children[0];
    EXPECT_EQ(first.text, CString(u"Big orders"));
    EXPECT_EQ(first.image, 17);
    EXPECT_EQ(texts(first), (std::vector<CString>{CString(u"Condition"), CString(u"Message")}));
    EXPECT_EQ(source.getItemObject(first), nullptr);
    EXPECT_EQ(source.getItemObject(first.children[0]), full->getConditionFormula());
    EXPECT_EQ(source.getItemObject(first.children[1]), full->getMessageFormula());
    EXPECT_EQ(first.children[0].image, 19);
    const AlertFormulaTreeItem& second = root.children[1];
    EXPECT_EQ(second.text, CString(u"Nothing yet"));
    EXPECT_EQ(second.image, 16);
    EXPECT_TRUE(second.children.empty()) << "an alert without formulas is a leaf";
    // Both alerts are held, including the one that is shown without children.
    EXPECT_EQ(source.getHeldAlertCount(), 2);
    (void)bare;
}

TEST_F(VAlertItemSourceTest, AnotherItemIsLeftAlone)
{
    // The report has an alert to show, so only the item passed in can be the reason that nothing
    // is expanded.
    alert(u"One", true);
    VAlertItemSource source(m_report.definition, nullptr, CString());
    std::vector<AlertFormulaTreeItem> tree(1);
    tree[0].text = CString(u"Report Fields");
    EXPECT_EQ(source.expandItem(tree, tree[0]), 0u);
    EXPECT_TRUE(tree[0].children.empty());
    EXPECT_EQ(source.getHeldAlertCount(), 0);
}

TEST_F(VAlertItemSourceTest, ShownAlertsAreHeldUntilTheBranchGoes)
{
    RDReportAlert* held = alert(u"Held", true);
    // The count another reference gives before the branch holds the alert.
    const uint16_t unheld = held->addReference();
    held->releaseReference();
    {
        VAlertItemSource source(m_report.definition, nullptr, CString());
        std::vector<AlertFormulaTreeItem> tree;
        (void)source.insertRootItems(tree);
        // The first hold comes from expanding. The refresh builds the items anew and holds the
        // alert again, so without a release in between the count would be 2.
        ASSERT_EQ(source.expandItem(tree, tree[0]), 0u);
        source.refreshItems(tree);
        EXPECT_EQ(source.getHeldAlertCount(), 1) << "the refresh let the first hold go";
        EXPECT_EQ(held->addReference(), unheld + 1) << "one hold of the branch";
        held->releaseReference();
    }
    // The inner scope has ended and destroyed the source, so the count is back to the value read
    // at the start.
    EXPECT_EQ(held->addReference(), unheld) << "the branch let go";
    held->releaseReference();
}

TEST_F(VAlertItemSourceTest, RefreshingKeepsTheExpandedAlertsExpanded)
{
    // Each alert needs a formula here, since one without any is a leaf and has nothing to expand.
    alert(u"First", true)->setConditionFormula(formula(RDFieldDefinitionInterface::AlertCondition));
    alert(u"Second", true)->setConditionFormula(formula(RDFieldDefinitionInterface::AlertCondition));
    VAlertItemSource source(m_report.definition, nullptr, CString());
    std::vector<AlertFormulaTreeItem> tree;
    (void)source.insertRootItems(tree);
    ASSERT_EQ(source.expandItem(tree, tree[0]), 0u);
    ASSERT_EQ(tree[0].children.size(), 2u);
    // Set by hand, as a tree view would when the user opens the item; the refresh has to carry it
    // over to the rebuilt item.
    tree[0].children[1].expanded = true;
    source.refreshItems(tree);
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_FALSE(tree[0].children[0].expanded);
    EXPECT_TRUE(tree[0].children[1].expanded);
    EXPECT_EQ(tree[0].children[1].text, CString(u"Second"));
}

TEST_F(VAlertItemSourceTest, NewFormulasOfTheEditedAlertKeepTheConditionAboveTheMessage)
{
    // Added first, so the edited alert sits at index 1: the items follow the order of adding, not
    // the alphabet.
    alert(u"Other", true);
    RDReportAlert* edited = alert(u"Edited", true);
    // The third argument is the pending name, shown for the edited alert while the alert itself is
    // still called "Edited".
    VAlertItemSource source(m_report.definition, edited, CString(u"Renamed"));
    std::vector<AlertFormulaTreeItem> tree;
    (void)source.insertRootItems(tree);
    ASSERT_EQ(source.expandItem(tree, tree[0]), 0u);

    RDFieldDefinitionInterface* message = formula(RDFieldDefinitionInterface::AlertMessage);
    // The alert does not hold this message yet; the source adds it under the edited alert as a
    // pending item and answers 1 because it could show it.
    EXPECT_EQ(source.showFormula(message, tree), 1);
    // Showing a formula refreshes the branch and can move the items in memory, so this pointer is
    // taken again after each call.
    AlertFormulaTreeItem* editedItem = &tree[0].children[1];
    EXPECT_EQ(editedItem->text, CString(u"Renamed")) << "renamed in place, not moved";
    EXPECT_EQ(texts(*editedItem), (std::vector<CString>{CString(u"Message")}));
    EXPECT_TRUE(editedItem->children[0].selected);
    EXPECT_EQ(source.getItemObject(editedItem->children[0]), message);

    // The workshop gave the alert its message; now a condition is made.
    edited->setMessageFormula(message);
    RDFieldDefinitionInterface* condition = formula(RDFieldDefinitionInterface::AlertCondition);
    // The message now comes from the alert and the condition is the pending formula; although made
    // later, it has to go on top.
    EXPECT_EQ(source.showFormula(condition, tree), 1);
    editedItem = &tree[0].children[1];
    EXPECT_EQ(texts(*editedItem), (std::vector<CString>{CString(u"Condition"), CString(u"Message")}));
    EXPECT_EQ(source.getItemObject(editedItem->children[0]), condition);
    EXPECT_TRUE(editedItem->children[0].selected);

    // Opening the message it has already selects its item.
    EXPECT_EQ(source.showFormula(message, tree), 1);
    editedItem = &tree[0].children[1];
    ASSERT_EQ(editedItem->children.size(), 1u) << "the refresh shows what the alert holds";
    EXPECT_TRUE(editedItem->children[0].selected);
    EXPECT_EQ(source.getItemObject(editedItem->children[0]), message);
}

TEST_F(VAlertItemSourceTest, FormulasOfNoEditedAlertAreNotShown)
{
    RDReportAlert* shown = alert(u"Shown", true);
    std::vector<AlertFormulaTreeItem> tree;
    VAlertItemSource none(m_report.definition, nullptr, CString());
    (void)none.insertRootItems(tree);
    EXPECT_EQ(none.showFormula(formula(RDFieldDefinitionInterface::AlertMessage), tree), 0);
    // Never added to the report, so the tree has no item for it. It is declared before the source
    // that points to it and therefore outlives that source.
    RDReportAlert foreign(m_report.definition);
    VAlertItemSource other(m_report.definition, &foreign, CString());
    EXPECT_EQ(other.showFormula(formula(RDFieldDefinitionInterface::AlertMessage), tree), 0);
    (void)shown;
}

} // namespace
