// The workshop's "Selection Formulas" folder: one folder at the root, the
// record and group selection formulas under it with their titles, once
// however often it is expanded, each item leading to its formula.
#include "designer/experts/VSelectionFormulasItemSource.h"

#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gives the report both selection formulas, so that the folder has something to list.
class VSelectionFormulasItemSourceTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Record comes before group, so m_formulas[0] and m_formulas[1] line up with the folder's
        // first and second child.
        for (uint32_t kind : {RDFieldDefinition::RecordSelection, RDFieldDefinition::GroupSelection}) {
            RDFormulaFieldDefinition* formula = nullptr;
            // A result of 0 means success; the new formula comes back through the reference
            // argument.
            ASSERT_EQ(m_report.fields->createFormulaField(kind == RDFieldDefinition::RecordSelection ? u"record"
                                                                                                   : u"group",
                          formula, kind),
                0u);
            m_report.definition->setSelectionFormula(kind, formula);
            m_formulas.push_back(formula);
        }
    }

    reporttest::TestReport m_report;
    std::vector<RDFieldDefinitionInterface*> m_formulas;
};

TEST_F(VSelectionFormulasItemSourceTest, TheFolderHoldsTheTwoFormulasOnce)
{
    VSelectionFormulasItemSource source(m_report.definition);
    std::vector<SelectionFormulaTreeItem> tree;
    source.insertRootItems(tree);
    ASSERT_EQ(tree.size(), 1u);
    SelectionFormulaTreeItem& folder = tree.front();
    EXPECT_EQ(folder.text, CString(u"Selection Formulas"));
    EXPECT_TRUE(folder.expandable);
    // The folder itself stands for no formula, so its object is null and callers have to allow for
    // that.
    EXPECT_EQ(source.getItemObject(folder), nullptr);
    // The second pass expands a folder that is already filled. The count must stay at 2 and not
    // grow to 4, with the same titles and objects in the same places.
    for (int expanded = 0; expanded < 2; ++expanded) {
        source.expandItem(tree, folder);
        EXPECT_TRUE(folder.expanded);
        ASSERT_EQ(folder.children.size(), 2u);
        EXPECT_EQ(folder.children[0].text, CString(u"Record Selection"));
        EXPECT_EQ(folder.children[1].text, CString(u"Group Selection"));
        EXPECT_EQ(source.getItemObject(folder.children[0]), m_formulas[0]);
        EXPECT_EQ(source.getItemObject(folder.children[1]), m_formulas[1]);
    }
    // A formula's item expands to nothing.
    source.expandItem(tree, folder.children[0]);
    EXPECT_TRUE(folder.children[0].children.empty());
}

// A null report definition is accepted: nothing is inserted and the tree stays empty, so there is
// no folder to expand.
TEST_F(VSelectionFormulasItemSourceTest, WithoutAReportThereIsNoFolder)
{
    VSelectionFormulasItemSource source(nullptr);
    std::vector<SelectionFormulaTreeItem> tree;
    source.insertRootItems(tree);
    EXPECT_TRUE(tree.empty());
}

} // namespace
