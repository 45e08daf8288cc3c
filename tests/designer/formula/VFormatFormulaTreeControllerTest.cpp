// The formatting formula nodes' controller on a small report: removing a
// formula is one undoable "Format Object" step (two owners' formulas one
// "Format Objects" step), an attribute no command can take away is refused
// with "Not supported.", dragging two formulas onto another object copies
// both in one step, and what can take a new formula; a formula for an
// object inside a cross-tab is added under the cross-tab, naming its cell.
#include "designer/formula/VFormatFormulaTreeController.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "designer/formula/VFormatFormulasItemSource.h"
#include "formula/names/FormatFormulaAttributes.h"
#include "foundation/containers/CSStringArray.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "tests/designer/formula/ReportStructureTreeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace structuretreetest;

namespace {

// Stands in for the workshop around the controller. It writes down the errors shown, the node
// groups rebuilt and the requests to give up the editor, and it answers that request with closes,
// so a test can play an editor that refuses.
class FormatFormulaOwner : public VTreeControllerOwner {
public:
    void showError(uint32_t status) override { errors.push_back(status); }
    void markTreeChanged() override {}
    void rebuildNodeGroup(int32_t group, const CString&) override { rebuilt.push_back(group); }
    bool isPropertyDisplayOn() const override { return false; }
    bool isEditorShowing(const RDFieldDefinitionInterface*) const override { return false; }
    bool askEditorToClose() override { return true; }
    bool discardEditor() override
    {
        // Counted before the answer, so refused requests are included.
        ++discarded;
        return closes;
    }
    std::vector<uint32_t> errors;
    std::vector<int32_t> rebuilt;
    int discarded = 0;
    bool closes = true;
};

// The controller's view of the tree, with no records, parents or paths to offer. The item source
// and the real tree control do the work in these tests; this one only counts how often change
// notifications are switched off.
class FormatFormulaTree : public VTreeControllerTree {
public:
    bool getItemRecord(HTREEITEM, CObject*&, int32_t&) const override { return false; }
    HTREEITEM getParentNode(HTREEITEM) const override { return nullptr; }
    CString getNodePath(HTREEITEM) const override { return CString(); }
    // Switching them on again is not counted, so offs is the number of times they were turned off,
    // not the current state.
    void setChangeNotifications(bool on) override { offs += on ? 0 : 1; }
    int offs = 0;
};

// A report with three objects in its details section: first with formulas for attributes 52 and
// 49, second with 48 and the number field amount with 1. Source and controller are the real ones,
// working on a real tree, so a test drives the controller and then looks at the objects, the undo
// list and the owner's record.
class FormatFormulaTreeControllerTest : public ReportStructureTreeTest {
protected:
    void SetUp() override
    {
        ReportStructureTreeTest::SetUp();
        RDSection* detail = report.section(RDAreaPairCode::DetailKind, true);
        first = placeText(detail, RECT{0, 0, 1000, 200}, u"First");
        second = placeText(detail, RECT{0, 300, 1000, 500}, u"Second");
        amount = fieldOfType(detail, u"amount", RDFieldDefinition::NumberType);
        for (int32_t id : {52, 49})
            setObjectFormula(first, id);
        setObjectFormula(second, 48);
        setObjectFormula(amount, 1);
        // Comes after the formulas are set, so that the tree is filled with a leaf for each of
        // them.
        rebuild();
    }
    void TearDown() override
    {
        // The controller was given the source, so it goes first, and both go before the base class
        // takes down what they work on.
        controller.reset();
        source.reset();
        ReportStructureTreeTest::TearDown();
    }
    // Starts over with an empty tree and a new source and controller, in the same order as
    // TearDown. A test that changes request calls this afterwards, since the request is handed to
    // the source when it is made. Tree items obtained earlier are no longer valid then.
    void rebuild()
    {
        controller.reset();
        source.reset();
        tree.DeleteAllItems();
        source = std::make_unique<VFormatFormulasItemSource>(&report.definition(), request);
        // A failure here returns from this helper only and leaves the controller null.
        ASSERT_EQ(source->insertRootItems(tree), 0u);
        controller = std::make_unique<VFormatFormulaTreeController>(&owner, &treeRecord, report.report.document,
            *source, tree, nullptr);
    }
    // Finds the node by the object's address. Null means the tree shows no node for the object,
    // which several tests check for.
    HTREEITEM nodeOf(const void* object)
    {
        int32_t index = -1;
        const RVReportTreeItemInfo* info = source->getModel()->findItemOfObject(object, index);
        return info ? info->getTreeItem() : nullptr;
    }
    // The leaf of the attribute under the object's node.
    HTREEITEM leafOf(const void* object, uint32_t attribute)
    {
        const CString title = GetFormatFormulaTitle(attribute);
        // Compares titles exactly, so a leaf whose caption carries more than the attribute's title
        // is not found. Null when no leaf matches.
        for (HTREEITEM leaf = tree.getChildItem(nodeOf(object)); leaf; leaf = tree.getNextSiblingItem(leaf)) {
            if (tree.getItemText(leaf) == title)
                return leaf;
        }
        return nullptr;
    }
    // An empty name stands for nothing to undo.
    std::u16string undoName()
    {
        CString name;
        return report.report.document->getUndoCommandName(name) ? std::u16string(name.GetString())
                                                                 : std::u16string();
    }
    int undoCount()
    {
        CSStringArray names;
        return report.report.document->getUndoNames(names);
    }

    RDTextObject* first = nullptr;
    RDTextObject* second = nullptr;
    RDFieldObject* amount = nullptr;
    FormulaWorkshopRequest request;
    FormatFormulaOwner owner;
    FormatFormulaTree treeRecord;
    std::unique_ptr<VFormatFormulasItemSource> source;
    std::unique_ptr<VFormatFormulaTreeController> controller;
};

TEST_F(FormatFormulaTreeControllerTest, RemovingAFieldsFormulaIsOneUndoableFormatObjectStep)
{
    HTREEITEM leaf = leafOf(amount, 1);
    ASSERT_NE(leaf, nullptr) << "Suppress If Duplicated under the field";
    EXPECT_TRUE(controller->hasObject(leaf));
    // Command 40004 removes the formulas of the items passed to it; here that is a single leaf,
    // the next tests pass several.
    ASSERT_TRUE(controller->onCommand(40004, {leaf}));
    EXPECT_TRUE(owner.errors.empty());
    EXPECT_EQ(amount->getConditionFormula(1), nullptr);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(undoName(), u"Format Object");
    // The three groups are rebuilt once each and in this order; the comparison is of the whole
    // list, so an extra rebuild fails as well.
    EXPECT_EQ(owner.rebuilt, (std::vector<int32_t>{5, 2, 1}));
    EXPECT_EQ(owner.discarded, 1);
    // The notifications were turned off once for the whole removal.
    EXPECT_EQ(treeRecord.offs, 1);
    // One undo is enough to bring the formula back, which shows that the removal was a real
    // command on the document.
    ASSERT_EQ(report.report.document->undoCommand(), 0u);
    EXPECT_NE(amount->getConditionFormula(1), nullptr);
}

TEST_F(FormatFormulaTreeControllerTest, AnAttributeNoCommandCanRemoveIsNotSupported)
{
    // The leaf only names the owner, first; the attributes to remove come from the list. Each of
    // these six is refused with status 14596 before any command is made, so first keeps its
    // formula for 52 and the undo list stays empty.
    for (uint32_t attribute : {0u, 36u, 40u, 46u, 54u, 80u}) {
        // Emptied for each attribute, so the comparison below sees exactly one error per refusal.
        owner.errors.clear();
        EXPECT_FALSE(controller->removeOwnerFormulas(leafOf(first, 52), {attribute}, nullptr)) << attribute;
        EXPECT_EQ(owner.errors, (std::vector<uint32_t>{14596})) << attribute;
    }
    EXPECT_EQ(undoCount(), 0);
    EXPECT_NE(first->getConditionFormula(52), nullptr);
}

TEST_F(FormatFormulaTreeControllerTest, RemovingFormulasOfTwoObjectsIsOneFormatObjectsStep)
{
    // The two leaves of first are deliberately not next to each other: the formulas still have to
    // end up in one step, whatever order the items are selected in.
    const std::vector<HTREEITEM> leaves = {leafOf(first, 52), leafOf(second, 48), leafOf(first, 49)};
    for (HTREEITEM leaf : leaves)
        ASSERT_NE(leaf, nullptr);
    ASSERT_TRUE(controller->onCommand(40004, leaves));
    EXPECT_EQ(first->getConditionFormula(52), nullptr);
    EXPECT_EQ(first->getConditionFormula(49), nullptr);
    EXPECT_EQ(second->getConditionFormula(48), nullptr);
    EXPECT_EQ(undoCount(), 1);
    // The plural follows the number of objects changed, not of formulas; two formulas of one
    // object would still be "Format Object", as the dragging test shows.
    EXPECT_EQ(undoName(), u"Format Objects");
    // A single undo restores all three formulas on both objects.
    ASSERT_EQ(report.report.document->undoCommand(), 0u);
    EXPECT_NE(first->getConditionFormula(52), nullptr);
    EXPECT_NE(first->getConditionFormula(49), nullptr);
    EXPECT_NE(second->getConditionFormula(48), nullptr);
}

TEST_F(FormatFormulaTreeControllerTest, AnEditorThatKeepsItsTextCancelsTheRemoval)
{
    // The owner now answers that the editor stays open. The removal has to ask before it changes
    // anything, so neither the formula, the undo list nor the tree is touched.
    owner.closes = false;
    EXPECT_FALSE(controller->removeFormulas({leafOf(first, 52)}));
    EXPECT_NE(first->getConditionFormula(52), nullptr);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_TRUE(owner.rebuilt.empty());
}

TEST_F(FormatFormulaTreeControllerTest, DraggingTwoFormulasOntoAnotherObjectCopiesBothInOneStep)
{
    // Both leaves belong to the same object, which is what makes the selection draggable; the
    // object, not the leaves, is then the drag source.
    controller->setSelection({leafOf(first, 52), leafOf(first, 49)});
    EXPECT_TRUE(controller->canDrag());
    EXPECT_EQ(controller->getDragSource(), first);
    EXPECT_FALSE(controller->canDrop(nodeOf(first))) << "not onto its own object";
    EXPECT_FALSE(controller->canDrop(nodeOf(report.section(RDAreaPairCode::DetailKind, true)))) << "only objects";
    // Stops the test here if the target is refused, since the drop below is only meaningful where
    // canDrop has agreed.
    ASSERT_TRUE(controller->canDrop(leafOf(second, 48))) << "a leaf stands for its object";
    controller->drop(nodeOf(second));
    EXPECT_NE(second->getConditionFormula(52), nullptr);
    EXPECT_NE(second->getConditionFormula(49), nullptr);
    EXPECT_NE(first->getConditionFormula(52), nullptr) << "copied, not moved";
    // Two formulas copied, yet one step with the singular name, because only second is changed.
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(undoName(), u"Format Object");
    // The undo takes both copies away again together.
    ASSERT_EQ(report.report.document->undoCommand(), 0u);
    EXPECT_EQ(second->getConditionFormula(52), nullptr);
    EXPECT_EQ(second->getConditionFormula(49), nullptr);

    controller->setSelection({leafOf(first, 52), leafOf(second, 48)});
    EXPECT_FALSE(controller->canDrag()) << "formulas of two objects";
}

TEST_F(FormatFormulaTreeControllerTest, NewAppliesToOneNodeThatTakesFormulas)
{
    RDSection* detail = report.section(RDAreaPairCode::DetailKind, true);
    EXPECT_TRUE(controller->canCreate({nodeOf(first)}));
    EXPECT_TRUE(controller->canCreate({leafOf(first, 52)})) << "a leaf stands for its object";
    EXPECT_TRUE(controller->canCreate({nodeOf(detail)}));
    EXPECT_FALSE(controller->canCreate({nodeOf(first), nodeOf(second)}));
    EXPECT_FALSE(controller->canCreate({source->getRootItem()}));
    // The options are a copy, so the change counts only once it is written back with
    // setSectionOptions.
    RDSectionOptions options = detail->getSectionOptions();
    options.setReadOnly(1);
    ASSERT_EQ(detail->setSectionOptions(options), Status::Ok);
    // The tree is not rebuilt after locking: the controller looks at the section's present state
    // each time it is asked, for the section, for an object in it and for a formula leaf alike.
    EXPECT_FALSE(controller->canCreate({nodeOf(detail)}));
    EXPECT_FALSE(controller->canCreate({nodeOf(first)})) << "an object of a locked section";
    EXPECT_FALSE(controller->hasObject(leafOf(first, 52)));
}

TEST_F(FormatFormulaTreeControllerTest, AFormulaForAnObjectInACrossTabIsAddedUnderTheCrossTabNamingItsCell)
{
    installCrossTabObjectKind();
    RDSection* detail = report.section(RDAreaPairCode::DetailKind, true);
    RDCrossTabObject* grid = RDCrossTabObject::createCrossTab(detail);
    ASSERT_NE(grid, nullptr);
    RDCrossTabDefinition& definition = *grid->getCrossTabDefinition();
    // One row group, one column group and one summary are the least that gives a cell at row 0,
    // column 0 with a summary object in it, the object the formula is meant for.
    ASSERT_EQ(definition.addRowGrouping(
                  report.report.addDatabaseField(u"customers", u"country", RDFieldDefinition::StringType)),
        Status::Ok);
    ASSERT_EQ(definition.addColumnGrouping(
                  report.report.addDatabaseField(u"customers", u"region", RDFieldDefinition::StringType)),
        Status::Ok);
    ASSERT_EQ(definition.addSummary(fieldOfType(detail, u"total", RDFieldDefinition::NumberType)->getField(), 0,
                  nullptr, 0, 0, 0),
        Status::Ok);
    // The cross-tab is put in its section and given its bounds before it is registered with the
    // report; its rows, columns and cells are only asked for after that.
    detail->addObject(grid);
    grid->setBounds(RECT{0, 600, 3000, 1500});
    ASSERT_TRUE(grid->registerWithReport(&report.definition(), false));
    // These names make up the caption expected below: row "Country" and column "Region" tell the
    // user which cell the formula belongs to.
    grid->getRow(0)->setAlias(u"Country");
    grid->getColumn(0)->setAlias(u"Region");
    ASSERT_NE(grid->getCell(0, 0), nullptr);
    RDReportObject* summary = grid->getCell(0, 0)->getSummaryObject(0);
    ASSERT_NE(summary, nullptr);
    // This formula is not set on any object. It is new, and the request alone says what it is for.
    RDFormulaFieldDefinition* formula = conditionFormula(52);

    request.formattedObject = summary;
    rebuild();
    ASSERT_NE(nodeOf(grid), nullptr);
    EXPECT_EQ(nodeOf(summary), nullptr) << "the tree shows no objects inside grids";
    // No leaf existed for the formula, so the source adds one and selects it. As the summary has
    // no node of its own, the leaf goes under the nearest thing shown, the cross-tab.
    ASSERT_TRUE(source->findAndSelect(formula, tree));
    HTREEITEM added = tree.getSelectedItem();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(tree.getParentItem(added), nodeOf(grid));
    // The caption is the formula's title followed by the kind of object and its cell, since
    // several cells could have a formula for the same attribute.
    EXPECT_EQ(tree.getItemText(added), GetFormulaTitle(*formula) + u" (Field - Row: Country Column: Region)");

    // A formula for the cross-tab itself is captioned by its attribute alone.
    request.formattedObject = grid;
    rebuild();
    ASSERT_TRUE(source->findAndSelect(formula, tree));
    EXPECT_EQ(tree.getItemText(tree.getSelectedItem()), GetFormatFormulaTitle(52));
    request.formattedObject = nullptr;
}

TEST_F(FormatFormulaTreeControllerTest, HidingEmptyNodesLeavesOnlySectionsWithFormulasAndShowingThemRebuilds)
{
    RDSection* pageHeader = report.section(RDAreaPairCode::PageKind, true);
    // An object without formulas, which makes the page header the kind of section that hiding
    // takes away.
    placeText(pageHeader, RECT{0, 0, 1000, 200}, u"Plain");
    ASSERT_NE(nodeOf(pageHeader), nullptr);
    // False means the tree needs no rebuilding: the empty nodes are taken out of it on the spot,
    // as the next check shows.
    EXPECT_FALSE(source->setHideEmpty(tree, true));
    EXPECT_EQ(nodeOf(pageHeader), nullptr) << "a section whose objects have no formulas";
    EXPECT_NE(nodeOf(report.section(RDAreaPairCode::DetailKind, true)), nullptr);
    // True tells the caller to rebuild. The removed nodes do not come back by themselves, so
    // refresh has to follow before the page header can be found again.
    EXPECT_TRUE(source->setHideEmpty(tree, false));
    source->refresh(tree);
    EXPECT_NE(nodeOf(pageHeader), nullptr) << "shown again once the group is rebuilt";
}

} // namespace
