// The workshop tree's groups without a window: the group each field is
// shown in by its kind and use kind, and the kind a root's caption gives,
// an error root's by its start only; the formula and SQL expression groups
// made again when a field comes into or out of use or goes, and kept
// otherwise.
#include "designer/formula/VGeneralEditItemSource.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "widgets/trees/CSTreeCtrl.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace formateditortest;

namespace {

using Kind = WorkshopNodeKind;

// Checks how the workshop tree sorts fields into groups and keeps two of those groups up to date.
// The kind lookups need no window. The refresh tests call makeGroupTree, let a group source insert
// and expand its root, change a field's use or delete it, call refresh, and compare what
// groupShown reads from the live tree. The source gets no word of a change, so refresh has to find
// it by itself.
class VGeneralEditItemSourceTest : public FormatEditorTest {
protected:
    // A tree window for the groups that fill one.
    void makeGroupTree()
    {
        // "#32770" is the Windows dialog class; this plain top-level window serves just as the
        // parent of the tree control.
        HWND window = CreateWindowExW(0, u"#32770", u"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
            nullptr, nullptr);
        ASSERT_TRUE(treeOwner.SubclassWindow(window));
        ASSERT_TRUE(groupTree.create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, RECT{10, 10, 380, 280}, &treeOwner,
            7, FALSE));
    }
    void TearDown() override
    {
        // The tree goes before the window that owns it. Both handles are tested because tests that
        // never call makeGroupTree have neither window.
        if (groupTree.m_hWnd)
            groupTree.DestroyWindow();
        if (treeOwner.m_hWnd)
            treeOwner.DestroyWindow();
        FormatEditorTest::TearDown();
    }
    // The children of the tree's first root: caption and image.
    std::vector<std::pair<std::string, int>> groupShown() const
    {
        std::vector<std::pair<std::string, int>> shown;
        // Only direct children of the first root are read, in the order shown, so comparing the
        // result checks the order as well. A root without children gives an empty list.
        for (HTREEITEM child = groupTree.getChildItem(groupTree.getRootItem()); child;
             child = groupTree.getNextSiblingItem(child)) {
            // Starting from -1 makes an item whose image could not be read differ from one showing
            // a real image.
            int image = -1;
            int selected = -1;
            (void)groupTree.GetItemImage(child, image, selected);
            shown.emplace_back(groupTree.getItemText(child).ToUtf8(), image);
        }
        return shown;
    }

    reporttest::TestReport itemSourceReport;
    CWnd treeOwner;
    CSTreeCtrl groupTree;
};

using GroupShown = std::vector<std::pair<std::string, int>>;

TEST_F(VGeneralEditItemSourceTest, EachFieldIsShownInTheGroupOfItsKindAndUseKind)
{
    // The index is the use kind. 0 is a formula field; 1, 2 and 10 are selection formulas; 6 is a
    // formatting formula; 12 and 13 are alerting formulas; the rest have no group of their own and
    // fall under the current formula. The loop's bound of 15 must stay equal to the table's
    // length.
    const Kind byUseKind[] = {Kind::FormulaFields, Kind::SelectionFormulas, Kind::SelectionFormulas,
        Kind::CurrentFormula, Kind::CurrentFormula, Kind::CurrentFormula, Kind::FormattingFormulas,
        Kind::CurrentFormula, Kind::CurrentFormula, Kind::CurrentFormula, Kind::SelectionFormulas,
        Kind::CurrentFormula, Kind::AlertingFormulas, Kind::AlertingFormulas, Kind::CurrentFormula};
    for (uint32_t useKind = 0; useKind < 15; ++useKind) {
        RDFormulaFieldDefinition* formula = nullptr;
        // Each formula needs its own name: use kind 0 gives "kinda", use kind 14 gives "kindo".
        const std::u16string name = u"kind" + std::u16string(1, static_cast<char16_t>(u'a' + useKind));
        ASSERT_EQ(itemSourceReport.fields->createFormulaField(name.c_str(), formula, useKind), 0u);
        ASSERT_EQ(formula->getUseKind(), useKind);
        EXPECT_EQ(VGeneralEditItemSource::getNodeKindForObject(formula), byUseKind[useKind]) << "use kind " << useKind;
    }
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(itemSourceReport.fields->createSQLExpressionField(u"Upper", expression), 0u);
    EXPECT_EQ(VGeneralEditItemSource::getNodeKindForObject(expression), Kind::SQLExpressionFields);
    // A database field belongs to no workshop group, and neither does a null field, which has to
    // be accepted.
    EXPECT_EQ(VGeneralEditItemSource::getNodeKindForObject(
                  itemSourceReport.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType)),
        Kind::None);
    EXPECT_EQ(VGeneralEditItemSource::getNodeKindForObject(nullptr), Kind::None);
}

TEST_F(VGeneralEditItemSourceTest, ARootsCaptionGivesTheKindOfEveryNodeBelowIt)
{
    const FormulaWorkshopRequest request;
    const VGeneralEditItemSource source(itemSourceReport.document, request);
    // Captions must match exactly: another letter case or a trailing space gives None. The error
    // root is matched by its start, colon included, so "Error :" counts and "Error" does not.
    const struct {
        const char16_t* caption;
        Kind kind;
    } cases[] = {
        {u"Repository Custom Functions", Kind::RepositoryCustomFunctions},
        {u"Report Custom Functions", Kind::ReportCustomFunctions},
        {u"Formula Fields", Kind::FormulaFields},
        {u"SQL Expression Fields", Kind::SQLExpressionFields},
        {u"Selection Formulas", Kind::SelectionFormulas},
        {u"Formatting Formulas", Kind::FormattingFormulas},
        {u"Current Formula", Kind::CurrentFormula},
        {u"Alerting Formulas", Kind::AlertingFormulas},
        {u"Error : Division by zero in @Total", Kind::ErrorCallStack},
        {u"Error :", Kind::ErrorCallStack},
        {u"Error", Kind::None},
        {u"formula fields", Kind::None},
        {u"Formula Fields ", Kind::None},
        {u"", Kind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(source.getKindOfCaption(CString(c.caption)), c.kind) << CString(c.caption).ToUtf8();
}

TEST_F(VGeneralEditItemSourceTest, TheFormulaGroupFollowsItsFormulasUsesAndDeletions)
{
    RDFormulaFieldDefinition* total = itemSourceReport.addFormula(u"Total", u"1");
    RDFormulaFieldDefinition* share = itemSourceReport.addFormula(u"Share", u"2");
    makeGroupTree();
    VFormulasItemSource source(itemSourceReport.document);
    // The root has to be inserted before it can be expanded; groupShown reads the children
    // afterwards.
    ASSERT_EQ(source.insertRootItems(groupTree), 0u);
    ASSERT_EQ(source.expandItem(groupTree, groupTree.getRootItem()), 0u);
    constexpr int unused = VFormulasItemSource::UnusedIcon;
    constexpr int used = VFormulasItemSource::UsedIcon;
    EXPECT_EQ(groupShown(), (GroupShown{{"Total", unused}, {"Share", unused}}));

    // Nothing changed: the items stay as they are (the mark set on one is kept).
    HTREEITEM first = groupTree.getChildItem(groupTree.getRootItem());
    // Image 3 is a mark set behind the source's back. Had refresh made the items again, the first
    // would show its own image, so the mark proves that nothing was rebuilt. For that, 3 must
    // differ from UnusedIcon.
    groupTree.SetItemImage(first, 3, 3);
    source.refresh(groupTree);
    EXPECT_EQ(groupShown(), (GroupShown{{"Total", 3}, {"Share", unused}}));

    // Now something did change: the rebuilt item loses the mark and shows the used image. The
    // release below must bring back the unused one.
    total->addUse();
    source.refresh(groupTree);
    EXPECT_EQ(groupShown(), (GroupShown{{"Total", used}, {"Share", unused}}));
    total->releaseUse();
    source.refresh(groupTree);
    EXPECT_EQ(groupShown(), (GroupShown{{"Total", unused}, {"Share", unused}}));

    // The kept list forgets a deleted formula rather than reading it.
    ASSERT_TRUE(itemSourceReport.fields->deleteField(share));
    source.refresh(groupTree);
    EXPECT_EQ(groupShown(), (GroupShown{{"Total", unused}}));
}

TEST_F(VGeneralEditItemSourceTest, TheSQLExpressionGroupFollowsItsFieldsUsesAndDeletions)
{
    RDSQLExpressionFieldDefinition* upper = nullptr;
    RDSQLExpressionFieldDefinition* lower = nullptr;
    ASSERT_EQ(itemSourceReport.fields->createSQLExpressionField(u"Upper", upper), 0u);
    ASSERT_EQ(itemSourceReport.fields->createSQLExpressionField(u"Lower", lower), 0u);
    VSQLExpressionItemSource source(itemSourceReport.definition, false);
    // The test report has no server that computes SQL expressions, so the group is made available
    // by hand before its root is inserted.
    source.setAvailable(true);
    makeGroupTree();
    ASSERT_EQ(source.insertRootItems(groupTree), 0u);
    ASSERT_EQ(source.expandItem(groupTree, source.getRootItem()), 0u);
    constexpr int unused = VSQLExpressionItemSource::UnusedIcon;
    constexpr int used = VSQLExpressionItemSource::UsedIcon;
    // Upper was created first but Lower is listed first, whereas the formula group above shows its
    // fields in the order they were created.
    EXPECT_EQ(groupShown(), (GroupShown{{"Lower", unused}, {"Upper", unused}}));

    upper->addUse();
    source.refresh(groupTree);
    EXPECT_EQ(groupShown(), (GroupShown{{"Lower", unused}, {"Upper", used}}));
    // Two changes before one refresh: Upper goes out of use and Lower is deleted, and a single
    // rebuild has to show both.
    upper->releaseUse();
    ASSERT_TRUE(itemSourceReport.fields->deleteField(lower));
    source.refresh(groupTree);
    EXPECT_EQ(groupShown(), (GroupShown{{"Upper", unused}}));
}

} // namespace
