/*
 * Fills item trees from a report and a small in-memory table source and compares them with
 * expected lines of text. A source collects items according to its kind, the tree asks it for them
 * while its window is created, and closed tables ask again when they are opened. The fixture holds
 * the report, the tables and the tree; its helpers build the fields, show a source and flatten the
 * tree into lines. A source needs its field manager, and the options that shape the first filling,
 * before the tree is created. The last tests use the same fixture for the source that lists
 * formulas.
 */
#include "designer/formula/VFieldItemSource.h"

#include "designer/formula/VFormulaFieldItemSource.h"
#include "designer/formula/VItemTree.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "platform/controls/ImageLists.h"
#include "platform/user/MessageBox.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/widgets/trees/TreeTestFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

using FieldSourceLines = std::vector<std::string>;

// Tables on one connection, each with a number and a memo field.
class FieldSourceTables : public FieldListTableSource {
public:
    // The connection text is the same for each table, so they gather under one connection item,
    // "dbhost (sales)".
    struct Table : FieldListTable {
        CString name;
        CString getDisplayName() const override { return name; }
        CString getAlias() const override { return name; }
        CString getConnectionText() const override { return u"dbhost"; }
        CString getConnectionDetail() const override { return u"sales"; }
        uint32_t getFields(std::vector<Field>& out) const override
        {
            // The memo field in the middle shows whether a source lists memos: the expected lines
            // have "Notes" or go straight from "ID" to "Name".
            out = {{u"ID", RDFieldDefinition::NumberType}, {u"Notes", RDFieldDefinition::PersistentMemoType},
                {u"Name", RDFieldDefinition::StringType}};
            return 0;
        }
    };

    void add(const char16_t* name)
    {
        m_tables.push_back(std::make_unique<Table>());
        m_tables.back()->name = name;
    }
    uint32_t getTables(bool, std::vector<const FieldListTable*>& tables) const override
    {
        for (const auto& table : m_tables)
            tables.push_back(table.get());
        return 0;
    }
    // Null means that the table has no parent, so each one stands directly below its connection.
    const FieldListTable* findParentTable(const FieldListTable&) const override { return nullptr; }

private:
    // Held by pointer because getTables() hands out addresses; they stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Table>> m_tables;
};

class FieldItemSourceTest : public TreeTestFixture {
protected:
    void SetUp() override
    {
        TreeTestFixture::SetUp();
        ClearCurrentError();
        // The report needs its default areas before buildReport() can insert a group area.
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        // Some tests count message boxes, so those shown during the set-up must not be included.
        GetHeadlessMessageSink().clear();
    }

    // Sets by hand the marks that decide which kinds list a formula: whether it is used, and
    // whether it needs record data or print-time data. No formula text is needed for that.
    RDFormulaFieldDefinition* formula(const char16_t* name, bool used, uint16_t recordData, uint16_t printTime)
    {
        RDFormulaFieldDefinition* made = report.addFormula(name);
        made->setUsesRecordData(recordData);
        made->setUsesPrintTimeData(printTime);
        if (used)
            made->addUse();
        return made;
    }

    // Used database fields, formulas of each evaluation time, a running
    // total, an SQL expression, two parameters and a group with a summary.
    void buildReport()
    {
        RDDatabaseFieldDefinition* region = report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        region->addUse();
        RDDatabaseFieldDefinition* amount = report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        amount->addUse();
        // Created out of name order on purpose of the comparison: the trees list them as Banner,
        // pageLabel, total, whereas database fields and parameters keep the order in which they
        // were made.
        formula(u"total", true, 1, 0);
        formula(u"Banner", false, 0, 0);
        formula(u"pageLabel", true, 0, 1);
        RDRunningTotalFieldDefinition* running = nullptr;
        ASSERT_EQ(report.fields->createRunningTotalField(amount, 0, nullptr, 0, u"Running", nullptr, nullptr, 0,
                      running),
            Status::Ok);
        RDSQLExpressionFieldDefinition* expression = nullptr;
        ASSERT_EQ(report.fields->createSQLExpressionField(u"Upper", expression), Status::Ok);
        for (const char16_t* name : {u"Zone", u"Year"}) {
            auto* parameter = new RDPromptingVarFieldDefinition(report.fields, name, m_nextParameter++,
                RDFieldDefinition::StringType);
            ASSERT_TRUE(report.fields->addField(parameter));
        }
        // The group goes into the report first and then gets the region as its field; the summary
        // comes last, because it is made for this group. The tree shows it as "Group #1:
        // Orders.Region - A:Sum of Orders.Amount".
        auto* byRegion = new RDGroupAreaPair(0, report.definition);
        ASSERT_TRUE(report.definition->insertGroupAreaPair(byRegion));
        byRegion->setGroupOptions(RDGroupOptions(region, 0, 0));
        RDSummaryFieldDefinition* summary = nullptr;
        ASSERT_EQ(report.fields->createSummaryField(byRegion, amount, 0, nullptr, 0, summary, 0, 0, 0), Status::Ok);
        tables.add(u"Orders");
    }

    void show(VFieldItemSource& source)
    {
        // Has to come before the tree is created, since creation already asks the source for its
        // items. The pump then handles the messages still waiting, so that dump() sees the
        // finished tree.
        source.setFieldManager(report.fields, &tables);
        tree = std::make_unique<VItemTree>(source);
        ASSERT_TRUE(tree->create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT,
            RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 260}, &owner, 7, FALSE));
        pump();
    }

    // One line per tree item: its depth in steps of two, its text, its
    // image and "+" for a node whose children are still to come.
    FieldSourceLines dump() const
    {
        // Walks the tree from top to bottom with a stack instead of recursion. A table below a
        // connection has depth 1 and gives "  Orders [1]", with " +" added while its fields are
        // not loaded.
        FieldSourceLines lines;
        std::vector<std::pair<HTREEITEM, size_t>> pending;
        for (HTREEITEM item = tree->getRootItem(); item; item = tree->getNextSiblingItem(item))
            pending.emplace_back(item, 0);
        // The stack gives back its last entry first, so the roots are reversed to come out in tree
        // order.
        std::reverse(pending.begin(), pending.end());
        while (!pending.empty()) {
            const auto [item, depth] = pending.back();
            pending.pop_back();
            int image = 0;
            int selected = 0;
            tree->GetItemImage(item, image, selected);
            lines.push_back(std::string(2 * depth, ' ') + tree->getItemText(item).ToUtf8() + " [" +
                std::to_string(image) + "]" + (tree->childrenNotLoaded(item) ? " +" : ""));
            std::vector<std::pair<HTREEITEM, size_t>> children;
            for (HTREEITEM child = tree->getChildItem(item); child; child = tree->getNextSiblingItem(child))
                children.emplace_back(child, depth + 1);
            // Children are pushed in reverse for the same reason; the first child is then taken
            // next, before the siblings of its parent.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
        return lines;
    }

    TestModule module;
    TestReport report;
    FieldSourceTables tables;
    // Declared after the report and the tables, so it is destroyed before them.
    std::unique_ptr<VItemTree> tree;
    // Gives each parameter of the report its own number, starting at 1.
    uint16_t m_nextParameter = 1;
};

// Runs each kind from 0 to 8 on the same report. The number in brackets is the item's image: 0
// connection, 1 table, 2 database field, 3 formula, 4 SQL expression, 5 parameter, 6 running
// total, 9 heading and 11 summary.
TEST_F(FieldItemSourceTest, EachKindCollectsItsBlocksIntoTheTree)
{
    buildReport();
    const FieldSourceLines database = {"dbhost (sales) [0]", "  Orders [1]", "    ID [2]", "    Name [2]"};
    const std::string summary = "  Group #1: Orders.Region - A:Sum of Orders.Amount [11]";
    struct Case {
        int32_t kind;
        FieldSourceLines reportFields;
        bool withDatabase;
    };
    // Kind 1 takes used database fields, the record formula and the SQL expression; 3 adds the
    // summary and 5 the tables. Kind 4 also takes Banner and the parameters, but not the
    // print-time pageLabel, and 6 adds the summary to that. Kinds 2 and 7 list everything built
    // here. Kind 8 takes the running total but, of the formulas, just the one on record data.
    const Case cases[] = {
        {0, {}, true},
        {1, {"  Orders.Region [2]", "  Orders.Amount [2]", "  total [3]", "  Upper [4]"}, false},
        {2, {"  Orders.Region [2]", "  Orders.Amount [2]", "  Banner [3]", "  pageLabel [3]", "  total [3]",
                "  Running [6]", "  Upper [4]", summary, "  Zone [5]", "  Year [5]"}, true},
        {3, {"  Orders.Region [2]", "  Orders.Amount [2]", "  total [3]", "  Upper [4]", summary}, false},
        {4, {"  Orders.Region [2]", "  Orders.Amount [2]", "  Banner [3]", "  total [3]", "  Upper [4]",
                "  Zone [5]", "  Year [5]"}, true},
        {5, {"  Orders.Region [2]", "  Orders.Amount [2]", "  total [3]", "  Upper [4]"}, true},
        {6, {"  Orders.Region [2]", "  Orders.Amount [2]", "  Banner [3]", "  total [3]", "  Upper [4]", summary,
                "  Zone [5]", "  Year [5]"}, true},
        {7, {"  Orders.Region [2]", "  Orders.Amount [2]", "  Banner [3]", "  pageLabel [3]", "  total [3]",
                "  Running [6]", "  Upper [4]", summary, "  Zone [5]", "  Year [5]"}, true},
        {8, {"  Orders.Region [2]", "  Orders.Amount [2]", "  total [3]", "  Running [6]", "  Upper [4]", summary,
                "  Zone [5]", "  Year [5]"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        VFieldItemSource source(c.kind, 0, 0, 1);
        show(source);
        FieldSourceLines expected;
        // Kind 0 lists tables alone, so it has no heading for report fields.
        if (c.kind != 0)
            expected.push_back("Report Fields [9]");
        expected.insert(expected.end(), c.reportFields.begin(), c.reportFields.end());
        if (c.withDatabase)
            expected.insert(expected.end(), database.begin(), database.end());
        EXPECT_EQ(dump(), expected);
        // The window goes while the source it was built on still exists; the next turn makes a new
        // source and a new tree.
        tree->DestroyWindow();
        pump();
    }
}

TEST_F(FieldItemSourceTest, WithoutConnectionItemsTablesAreRootsAndTheFirstItemsAreOpenedAndChosen)
{
    buildReport();
    VFieldItemSource source(5, 0, 0, 0);
    // Without connection items the table moves up one level and stands beside the heading. This
    // has to be set before the tree is filled.
    source.setShowConnectionItems(0);
    show(source);
    EXPECT_EQ(dump(), (FieldSourceLines{"Report Fields [9]", "  Orders.Region [2]", "  Orders.Amount [2]",
                          "  total [3]", "  Upper [4]", "Orders [1]", "  ID [2]", "  Name [2]"}));
    const HTREEITEM header = tree->getRootItem();
    const HTREEITEM table = tree->getNextSiblingItem(header);
    EXPECT_TRUE(tree->isExpanded(header));
    EXPECT_TRUE(tree->isExpanded(table));
    // After the first filling the selection is on the first field below the heading, not on the
    // heading itself.
    EXPECT_EQ(tree->getSelectedItem(), tree->getChildItem(header));
}

TEST_F(FieldItemSourceTest, ClosedTablesLoadTheirFieldsOnTheFirstExpansionOnly)
{
    for (const char16_t* name : {u"Orders", u"Items", u"Shops", u"Regions", u"Notes"})
        tables.add(name);
    // The second argument, 1 here, lets the memo field "Notes" into the list; the sources made
    // with 0 leave it out.
    VFieldItemSource source(0, 1, 0, 0);
    // Nothing is opened at the start, so the tables still carry the mark for children to come.
    source.setExpandInitialItems(0);
    show(source);
    const FieldSourceLines closed = {"dbhost (sales) [0]", "  Orders [1] +", "  Items [1] +", "  Shops [1] +",
        "  Regions [1] +", "  Notes [1] +"};
    ASSERT_EQ(dump(), closed);
    // Counted before the first expansion, so that the growth of the source's own list can be
    // measured and not just the tree.
    const int32_t listed = source.getItems().getSize();
    const HTREEITEM orders = tree->getChildItem(tree->getRootItem());
    tree->expandItem(tree->getRootItem(), TRUE);
    // Opened, closed and opened again: the first opening loads the fields, and the second has to
    // find them already there.
    tree->expandItem(orders, TRUE);
    tree->expandItem(orders, FALSE);
    tree->expandItem(orders, TRUE);
    pump();
    FieldSourceLines opened = closed;
    opened[1] = "  Orders [1]";
    opened.insert(opened.begin() + 2, {"    ID [2]", "    Notes [2]", "    Name [2]"});
    EXPECT_EQ(dump(), opened);
    // ID, Notes and Name make 3 new items. Loading again on the second opening would have added 6.
    EXPECT_EQ(source.getItems().getSize(), listed + 3);
}

TEST_F(FieldItemSourceTest, AFilterThatRejectsEveryFieldLeavesAnOpenedTableWithoutChildren)
{
    for (const char16_t* name : {u"Orders", u"Items", u"Shops", u"Regions", u"Notes"})
        tables.add(name);
    VFieldItemSource source(0, 0, 0, 0);
    // A filter returns 0 to leave an item out. It rejects fields just when it receives the 7 given
    // to setFilter(), so the test also fails if that context is not passed on.
    source.setFilter([](VFieldListItem* item, uint32_t context) -> uint16_t {
        return item->isDatabaseFieldItem() && context == 7 ? 0 : 1;
    }, 7);
    show(source);
    const HTREEITEM orders = tree->getChildItem(tree->getRootItem());
    tree->expandItem(orders, TRUE);
    pump();
    EXPECT_EQ(tree->getChildItem(orders), nullptr);
    // The table counts as loaded although nothing passed the filter, so it no longer promises
    // children; and an empty result is not reported as an error.
    EXPECT_FALSE(tree->childrenNotLoaded(orders));
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

TEST_F(FieldItemSourceTest, AnEmptyReportGivesKindZeroNoItemAndAnUnknownKindFailsTheTree)
{
    // Neither fields nor tables were added, so the tree is created but has no item. An empty list
    // is a success, unlike the unknown kind below.
    VFieldItemSource empty(0, 0, 0, 0);
    show(empty);
    EXPECT_EQ(tree->getCount(), 0u);
    tree->DestroyWindow();
    pump();
    VFieldItemSource unknown(9, 0, 0, 0);
    unknown.setFieldManager(report.fields, &tables);
    VItemTree failing(unknown);
    // Collecting fails for kind 9 and takes the creation with it: create() gives FALSE, one
    // message is shown and no window is left behind.
    EXPECT_FALSE(failing.create(WS_VISIBLE, RECT{0, 0, 100, 100}, &owner, 8, FALSE));
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(failing.m_hWnd, nullptr);
}

TEST_F(FieldItemSourceTest, ARefreshCollectsAgainAndSortsUnderTheHeadingWhenAsked)
{
    buildReport();
    VFieldItemSource source(1, 0, 0, 0);
    show(source);
    formula(u"average", true, 1, 0);
    // With true the items are sorted by their text across the kinds of field, so Orders.Amount now
    // comes before Orders.Region. The heading keeps its place at the top.
    ASSERT_EQ(source.refresh(tree.get(), true), Status::Ok);
    EXPECT_EQ(dump(), (FieldSourceLines{"Report Fields [9]", "  average [3]", "  Orders.Amount [2]",
                          "  Orders.Region [2]", "  total [3]", "  Upper [4]"}));
    // Marks the item list as ready, so the next refresh shows it as it is. The new formula would
    // qualify for kind 1, but the tree keeps 6 lines: the heading and five fields.
    source.setListPrepared(1);
    formula(u"zeta", true, 1, 0);
    ASSERT_EQ(source.refresh(tree.get(), false), Status::Ok);
    EXPECT_EQ(dump().size(), 6u);
    source.clear(*tree);
    EXPECT_EQ(tree->getCount(), 0u);
    EXPECT_TRUE(source.getItems().isEmpty());
    VFieldItemSource windowless(1, 0, 0, 0);
    // A refresh without a tree succeeds, even for a source that was given no field manager.
    EXPECT_EQ(windowless.refresh(nullptr, true), Status::Ok);
}

// The formula tree shares the field trees' fixture.
using FormulaFieldItemSourceTest = FieldItemSourceTest;

TEST_F(FormulaFieldItemSourceTest, ReportAndFormattingFormulasStandUnderTheirHeadingsAndEmptyOnesStayOut)
{
    RDFormulaFieldDefinition* total = report.addFormula(u"total", u"1 + 1");
    // Has no text, so it must not appear below the heading.
    report.addFormula(u"blank");
    report.addFormula(u"average", u"2");
    RDFormulaFieldDefinition* colour = nullptr;
    ASSERT_EQ(report.fields->createFormulaField(u"colour", colour, RDFieldDefinition::FormatFormula), Status::Ok);
    colour->setFormulaText(u"crRed", 0);
    RDFormulaFieldDefinition* selection = nullptr;
    // A selection formula has text but is neither a report formula nor a formatting formula, so it
    // stays out of both groups.
    ASSERT_EQ(report.fields->createFormulaField(u"sel", selection, RDFieldDefinition::RecordSelection), Status::Ok);
    selection->setFormulaText(u"true", 0);
    VFormulaFieldItemSource source(report.fields);
    tree = std::make_unique<VItemTree>(source);
    ASSERT_TRUE(tree->create(WS_VISIBLE | TVS_HASBUTTONS, RECT{treeLeft, treeTop, treeLeft + 300, treeTop + 200},
        &owner, 7, FALSE));
    EXPECT_EQ(source.getTree(), tree.get());
    // The formulas keep the order in which they were made, total before average, unlike the field
    // trees, which list them by name.
    EXPECT_EQ(dump(), (FieldSourceLines{"Report Formulas [1]", "  @total [2]",
                          "  @average [2]", "Formatting Formulas [1]", "  @colour [2]"}));
    // The pictures behind those images: the blank one, the heading, a report and a formatting formula.
    HIMAGELIST images = tree->GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 4);
    const HTREEITEM firstFormula = tree->getChildItem(tree->getRootItem());
    // Each formula item carries the address of its definition, so the formula can be reached from
    // the tree item without a search by name.
    EXPECT_EQ(tree->getItemData(firstFormula), reinterpret_cast<LPARAM>(total));
    // A formula has nothing below it; asking to expand it is still answered with Ok.
    EXPECT_EQ(source.expandItem(*tree, firstFormula), Status::Ok);
}

TEST_F(FormulaFieldItemSourceTest, WithoutFormulasBothHeadingsStandWithoutChildren)
{
    VFormulaFieldItemSource source(report.fields);
    tree = std::make_unique<VItemTree>(source);
    ASSERT_TRUE(tree->create(WS_VISIBLE, RECT{0, 0, 200, 200}, &owner, 7, FALSE));
    EXPECT_EQ(dump(), (FieldSourceLines{"Report Formulas [1]", "Formatting Formulas [1]"}));
    // The heading is already marked as loaded, so it does not promise children that would never
    // come.
    EXPECT_FALSE(tree->childrenNotLoaded(tree->getRootItem()));
}

} // namespace
