/*
 * Checks which lines the field chooser lists hold, in what order and at what indent. Most tests
 * put fields into a small report, describe tables in TablesDouble, fill a list through
 * RDFieldItemLists and compare the whole result of describeAll with the expected lines, so an
 * extra, missing or misplaced item fails as well. The rest work on the items themselves: opening
 * and closing tables, sorted insertion, holding a field definition. Items are allocated by the
 * code under test or by the test, and ItemList deletes them when it leaves scope.
 */
#include "fields/lists/RDFieldItemLists.h"

#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/lists/FieldItemListStatus.h"
#include "fields/lists/ReportFieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/lists/VSortedFieldItemList.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/strings/TextComparison.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/report/ReportTestSupport.h"

#include <string>
#include <vector>

using namespace reporttest;

namespace {

using Lines = std::vector<std::string>;

// An item as one line: its indent (database items), a mark of its kind
// ("[c]" connection heading, "[t]" table, "[f]" table field, "=" an item
// of a report field) and its text.
std::string describe(const CSObject* object)
{
    // The cast is unchecked, so describe may be given nothing but list items. The casts to more
    // special types below come after a test of the kind.
    const auto* item = static_cast<const VFieldListItem*>(object);
    std::string line;
    // Two spaces for each level: a table at level 1 reads "  [t] Orders" and its field at level 2
    // "    [f] ID". Items of the report part have no indent to show.
    if (item->isDatabaseItem())
        line.append(2 * static_cast<const VDatabaseItem*>(item)->getIndentLevel(), ' ');
    // An item that matches none of the tests gets no mark. That is how headings and the " "
    // separator lines are told from "= " items in the expected lists.
    if (item->isDataSourceItem())
        line += "[c] ";
    else if (item->isTableItem())
        line += "[t] ";
    else if (item->IsKindOf(RUNTIME_CLASS(VDBFieldItem)))
        line += "[f] ";
    else if (item->IsKindOf(RUNTIME_CLASS(VReportFieldListItem)))
        line += "= ";
    return line + item->getText().ToUtf8();
}

Lines describeAll(const CSObArray& list)
{
    Lines lines;
    for (int32_t i = 0; i < list.getSize(); ++i)
        lines.push_back(describe(list.getAt(i)));
    return lines;
}

// A list that deletes its items, as the designer's callers do.
struct ItemList : VFieldItemList {
    // Because of this the tests can return early from a failed ASSERT and still free what the list
    // held. An item added to an ItemList has to come from new and must not be deleted elsewhere.
    ~ItemList() override { deleteAll(); }
};

// A database whose tables the test describes.
class TablesDouble : public FieldListTableSource {
public:
    // Display name and alias both come from name, so changing name after add changes what is shown
    // and what findParentTable compares.
    struct Table : FieldListTable {
        CString name, server, database;
        std::vector<Field> fields;
        // Returned by getFields as it stands; setting anything but 0 makes the table one that
        // fails to open.
        uint32_t fieldsStatus = 0;
        CString getDisplayName() const override { return name; }
        CString getAlias() const override { return name; }
        CString getConnectionText() const override { return server; }
        CString getConnectionDetail() const override { return database; }
        uint32_t getFields(std::vector<Field>& out) const override
        {
            // The fields are copied out at each call, so a test can change the table between
            // opening and closing an item and the next call sees the new fields.
            out = fields;
            return fieldsStatus;
        }
    };

    // A table added by name alone produces no connection heading, yet still sits at indent level
    // 1. The reference returned stays good while more tables are added, because the vector holds
    // pointers and the tables themselves do not move.
    Table& add(const char16_t* name, const char16_t* server = u"", const char16_t* database = u"")
    {
        auto& table = m_tables.emplace_back(std::make_unique<Table>());
        table->name = name;
        table->server = server;
        table->database = database;
        // One field that is listed in every case and one memo field that is listed only when memo
        // and blob fields are asked for. A default table therefore opens onto one line or two.
        table->fields = {{u"ID", RDFieldDefinition::NumberType}, {u"Notes", RDFieldDefinition::PersistentMemoType}};
        return *table;
    }

    // Hands out plain pointers to tables that stay owned by the double, in the order of their
    // adding. The tests read their expected table order from that.
    uint32_t getTables(bool, std::vector<const FieldListTable*>& tables) const override
    {
        for (const auto& table : m_tables)
            tables.push_back(table.get());
        return 0;
    }
    // As the database layer nests them: under the table whose name and "/"
    // begin the name, with no "/" in the rest.
    const FieldListTable* findParentTable(const FieldListTable& table) const override
    {
        // For "A/Lines/Tax", the table "A" leaves "Lines/Tax", which still has a "/", and is
        // passed over; "A/Lines" leaves "Tax" and is the parent. Without the check of the rest,
        // the grandparent would be found first.
        const CString name = table.getAlias();
        for (const auto& other : m_tables) {
            const CString prefix = other->name + u"/";
            if (other.get() != &table && name.Left(prefix.GetLength()) == prefix
                && name.Mid(prefix.GetLength()).Find(u'/') < 0)
                return other.get();
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<Table>> m_tables;
};

// Gives each test an empty report with its default areas, an empty set of tables and helpers that
// add one kind of field each. The helpers that return a value check with EXPECT, since the ASSERT
// macros only work in functions returning void.
class FieldItemListsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The summaries of buildFullReport hang on the report area pair, and groups are inserted
        // among the pairs made here.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    }

    RDFieldManager& fields() { return *m_report.fields; }

    RDFieldDefinition* usedDatabaseField(const char16_t* table, const char16_t* name, int32_t type)
    {
        RDDatabaseFieldDefinition* field = m_report.addDatabaseField(table, name, type);
        // The use count decides whether the lists show the field: "Unused" in buildFullReport is
        // added without one and appears in no expected list.
        field->addUse();
        return field;
    }

    // The two flags place the formula in time: recordData makes it a recurring one, printTime a
    // print time one, and with both at 0 it is a constant that can be worked out before reading.
    RDFormulaFieldDefinition* formula(const char16_t* name, bool used, uint16_t recordData = 0, uint16_t printTime = 0)
    {
        RDFormulaFieldDefinition* made = m_report.addFormula(name);
        made->setUsesRecordData(recordData);
        made->setUsesPrintTimeData(printTime);
        if (used)
            made->addUse();
        return made;
    }

    RDPromptingVarFieldDefinition* parameter(const char16_t* name)
    {
        // The counter gives each parameter of a test a number of its own, starting at 1.
        auto* made = new RDPromptingVarFieldDefinition(m_report.fields, name, m_nextParameter++,
            RDFieldDefinition::StringType);
        EXPECT_TRUE(fields().addField(made));
        return made;
    }

    RDGroupAreaPair* group(RDFieldDefinition* on)
    {
        // The number of groups before the insertion is the index of the new one, so groups are
        // appended: the first gets 0, which is the group that getGroupNameField(0, 0) asks for
        // later.
        auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()), m_report.definition);
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(pair));
        pair->setGroupOptions(RDGroupOptions(on, 0, 0));
        return pair;
    }

    RDSummaryFieldDefinition* summary(RDAreaPair* at, RDFieldDefinition* of)
    {
        // Stays null if the creation fails; the EXPECT below reports that but does not stop the
        // test.
        RDSummaryFieldDefinition* made = nullptr;
        EXPECT_EQ(fields().createSummaryField(at, of, 0, nullptr, 0, made, 0, 0, 0), Status::Ok);
        return made;
    }

    // A report with something of every kind the lists show. The summaries
    // are made group first: their section follows the area pairs' order.
    void buildFullReport()
    {
        RDFieldDefinition* region = usedDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        RDFieldDefinition* amount = usedDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        // A used memo field: it is listed among the report fields only in the case that includes
        // memo and blob fields.
        usedDatabaseField(u"Orders", u"Remarks", RDFieldDefinition::PersistentMemoType);
        m_report.addDatabaseField(u"Orders", u"Unused", RDFieldDefinition::StringType);
        // Three formulas that the switches tell apart: a used recurring one, an unused constant
        // and a used print time one. They are added out of alphabetical order, and the lists show
        // them sorted as Banner, pageLabel, total.
        formula(u"total", true, 1);
        formula(u"Banner", false);
        formula(u"pageLabel", true, 0, 1);
        RDFormulaFieldDefinition* selection = nullptr;
        // A selection formula belongs to the report but is no field to choose, so "sel" must turn
        // up in none of the lists.
        ASSERT_EQ(fields().createFormulaField(u"sel", selection, RDFormulaFieldDefinition::RecordSelection),
            Status::Ok);
        RDRunningTotalFieldDefinition* running = nullptr;
        ASSERT_EQ(fields().createRunningTotalField(amount, 0, nullptr, 0, u"RunningAmount", nullptr, nullptr, 0,
                      running),
            Status::Ok);
        RDSQLExpressionFieldDefinition* expression = nullptr;
        ASSERT_EQ(fields().createSQLExpressionField(u"Upper", expression), Status::Ok);
        // Zone goes before Year on purpose of the check: parameters are listed as they were added
        // unless the report is told to sort them.
        parameter(u"Zone");
        parameter(u"Year");
        RDGroupAreaPair* byRegion = group(region);
        RDGroupNameFieldDefinition* groupName = nullptr;
        ASSERT_EQ(fields().getGroupNameField(0, 0, groupName), Status::Ok);
        // Being made first, the group's summary is getSummaryField(0), from which the tests take
        // the group's heading. In the lists it still comes after the one of the report area.
        summary(byRegion, amount);
        summary(m_report.definition->getReportAreaPair(), amount);
        m_tables.add(u"Orders", u"dbhost", u"sales");
    }

    TestReport m_report;
    TablesDouble m_tables;
    uint16_t m_nextParameter = 1;
};

// The heading of the report fields does not depend on there being any, while the database heading
// is left out when the source has no tables.
TEST_F(FieldItemListsTest, AReportWithoutFieldsOrTablesListsTheReportFieldsHeadingAlone)
{
    ItemList list;
    RDFieldItemLists lists(fields(), &m_tables);
    ASSERT_EQ(lists.fillFieldItemList(list, FieldCollectOptions()), Status::Ok);
    EXPECT_EQ(describeAll(list), Lines({"Report Fields"}));
}

TEST_F(FieldItemListsTest, TheSectionsComeInTheirOrderAsTheSwitchesChooseThem)
{
    buildFullReport();
    // Both summaries work on Amount in the same way and share this short name, so one string
    // serves the lines of both areas. The names are read from the model, which keeps the expected
    // lists free of their exact wording.
    const std::string summaryName = fields().getSummaryField(0)->getShortName().ToUtf8();
    const std::string group = fields().getSummaryField(0)->getAreaPair()->getName().ToUtf8() + ":";
    const std::string caption = fields().getGroupNameFieldAt(0)->getQualifiedName().ToUtf8();
    // The end that every case has in common. It is appended to each expected list in the loop,
    // with the Notes line added when memo fields are included.
    const Lines database = {" ", "Database Fields:", "[c] dbhost (sales)", "  [t] Orders", "    [f] ID"};
    struct Case {
        const char* name;
        FieldCollectOptions options;
        Lines expected;
    };
    FieldCollectOptions everything;
    everything.includeGroupNames = 1;
    everything.includeParameters = 1;
    everything.includeMemoAndBlobFields = 1;
    // With plainNames off, formulas, running totals, SQL expressions and parameters carry the
    // marks "@", "#", "%" and "?". Database fields, group names and summaries read the same either
    // way.
    FieldCollectOptions formulaNames = everything;
    formulaNames.plainNames = 0;
    formulaNames.includeMemoAndBlobFields = 0;
    // With recurringOnly the constant Banner, the print time pageLabel, the running total and the
    // summaries all drop out. The SQL expression has a switch of its own, turned off here too, so
    // of the formulas and the like only total remains.
    FieldCollectOptions recordTime;
    recordTime.recurringOnly = 1;
    recordTime.includeSQLExpressions = 0;
    // Differs from recordTime by one switch, so the one line more, Banner, is due to it: a
    // constant formula is known before any record is read.
    FieldCollectOptions beforeReading = recordTime;
    beforeReading.allowConstantFormulas = 1;
    // The two switches remove different formulas: pageLabel goes because it is a print time one,
    // Banner because nothing uses it. The running total is gone as well, while the summaries stay.
    FieldCollectOptions printTimeLeftOut;
    printTimeLeftOut.excludePrintTimeFormulas = 1;
    printTimeLeftOut.includeUnusedFormulas = 0;
    const Case cases[] = {
        {"defaults", FieldCollectOptions(),
            {"Report Fields", "= Orders.Region", "= Orders.Amount", "= Banner", "= pageLabel", "= total",
                "= RunningAmount", "= Upper", " ", "Report Area:", "= Report Area:" + summaryName, " ", group,
                "= " + group + summaryName}},
        {"every section", everything,
            {"Report Fields", "= Orders.Region", "= Orders.Amount", "= Orders.Remarks", "= Banner", "= pageLabel",
                "= total", "= RunningAmount", "= Upper", " ", "= " + caption, " ", "Report Area:",
                "= Report Area:" + summaryName, " ", group, "= " + group + summaryName, " ",
                "Parameter Fields:", "= Zone", "= Year"}},
        {"formula names", formulaNames,
            {"Report Fields", "= Orders.Region", "= Orders.Amount", "= @Banner", "= @pageLabel", "= @total",
                "= #RunningAmount", "= %Upper", " ", "= " + caption, " ", "Report Area:",
                "= Report Area:" + summaryName, " ", group, "= " + group + summaryName, " ", "Parameter Fields:",
                "= ?Zone", "= ?Year"}},
        {"record time only", recordTime, {"Report Fields", "= Orders.Region", "= Orders.Amount", "= total"}},
        {"with before-reading formulas", beforeReading,
            {"Report Fields", "= Orders.Region", "= Orders.Amount", "= Banner", "= total"}},
        {"print time left out", printTimeLeftOut,
            {"Report Fields", "= Orders.Region", "= Orders.Amount", "= total", "= Upper", " ", "Report Area:",
                "= Report Area:" + summaryName, " ", group, "= " + group + summaryName}},
    };
    for (const Case& c : cases) {
        // A new list for each case, since the lists are filled by appending items that the list
        // then has to delete.
        ItemList list;
        RDFieldItemLists lists(fields(), &m_tables);
        ASSERT_EQ(lists.fillFieldItemList(list, c.options), Status::Ok) << c.name;
        Lines expected = c.expected;
        expected.insert(expected.end(), database.begin(), database.end());
        // The same switch governs the report's own memo fields and those of the database tables,
        // so Remarks and Notes come and go together.
        if (c.options.includeMemoAndBlobFields)
            expected.push_back("    [f] Notes");
        EXPECT_EQ(describeAll(list), expected) << c.name;
    }
}

TEST_F(FieldItemListsTest, TheChoosersOfSummaryAndRecordFieldsTakeTheirOwnSelections)
{
    buildFullReport();
    const std::string summaryName = fields().getSummaryField(0)->getShortName().ToUtf8();
    const std::string group = fields().getSummaryField(0)->getAreaPair()->getName().ToUtf8() + ":";
    RDFieldItemLists lists(fields(), &m_tables);
    ItemList summaries;
    // The choice for a summary leaves out the unused Banner, the print time pageLabel and the
    // running total, and it has no database block although the source has a table.
    ASSERT_EQ(lists.fillUsedFieldItemList(summaries, false), Status::Ok);
    EXPECT_EQ(describeAll(summaries),
        Lines({"Report Fields", "= Orders.Region", "= Orders.Amount", "= total", "= Upper", " ", "Report Area:",
            "= Report Area:" + summaryName, " ", group, "= " + group + summaryName}));
    ItemList recordFields;
    // A bare list without any heading. It uses formula names, as "#RunningAmount" shows, and
    // leaves out the memo field Remarks.
    ASSERT_EQ(lists.fillDatabaseAndRunningTotalItems(recordFields), Status::Ok);
    EXPECT_EQ(describeAll(recordFields), Lines({"= Orders.Region", "= Orders.Amount", "= #RunningAmount"}));
}

// By code units "B" (0x42) comes before "a" (0x61) and "b" (0x62), which gives B, a, b. An order
// that ignores case would put a first.
TEST_F(FieldItemListsTest, SortFieldNamesOrdersDatabaseFieldsByCodeUnitsCaseFirst)
{
    usedDatabaseField(u"T", u"b", RDFieldDefinition::StringType);
    usedDatabaseField(u"T", u"B", RDFieldDefinition::StringType);
    usedDatabaseField(u"T", u"a", RDFieldDefinition::StringType);
    // The options source is shared by the whole process, so the one replaced is kept in order to
    // be put back.
    const RDDesignerOptionsSource previous =
        SetDesignerOptionsSource([](RDDesignerOptions& options) { options.sortFieldNames = 1; });
    ItemList list;
    RDFieldItemLists lists(fields(), nullptr);
    const uint32_t status = lists.fillReportFieldItemList(list, FieldCollectOptions());
    // Put back before the status is asserted: a failing ASSERT leaves the test at once, and the
    // changed option would then reach the tests that run after it.
    SetDesignerOptionsSource(previous);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(describeAll(list), Lines({"Report Fields", "= T.B", "= T.a", "= T.b"}));
}

// The three names separate the orders: added as Zone, alpha, Mid, sorted as alpha, Mid, Zone, and
// by code units they would be Mid, Zone, alpha.
TEST_F(FieldItemListsTest, SortedParametersAreSortedInTheListOnlyNeverInTheReport)
{
    parameter(u"Zone");
    parameter(u"alpha");
    parameter(u"Mid");
    fields().setSortPromptingVarFields(1);
    ItemList list;
    RDFieldItemLists lists(fields(), nullptr);
    ASSERT_EQ(lists.fillParameterItems(list, true), Status::Ok);
    EXPECT_EQ(describeAll(list), Lines({" ", "Parameter Fields:", "= alpha", "= Mid", "= Zone"}));
    const char* const modelOrder[] = {"?Zone", "?alpha", "?Mid"};
    // Reads the parameters from the field manager after the list was filled, so sorting the
    // manager's own array in place would be noticed here.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(fields().getField(RDFieldDefinition::ParameterKind, i)->getFormulaName().ToUtf8(), modelOrder[i]);
}

// The switches for parameters and group names are on, but there is nothing to show for them.
// Neither a heading nor a " " separator may be left behind.
TEST_F(FieldItemListsTest, WithoutParametersOrTablesTheirHeadingsStayOut)
{
    formula(u"f", true);
    FieldCollectOptions options;
    options.includeParameters = 1;
    options.includeGroupNames = 1;
    ItemList list;
    RDFieldItemLists lists(fields(), &m_tables);
    ASSERT_EQ(lists.fillFieldItemList(list, options), Status::Ok);
    EXPECT_EQ(describeAll(list), Lines({"Report Fields", "= f"}));
}

TEST_F(FieldItemListsTest, EqualTextsKeepTheirInsertionOrderInASortedList)
{
    // A plain sorted list rather than an ItemList, because the items below are local variables and
    // must not be deleted.
    VSortedFieldItemList sorted;
    VFieldListItem first(u"same", 0), second(u"same", 0), before(u"Apple", 0), after(u"zebra", 0);
    // The two equal items are inserted with another between them, and the one that sorts first
    // goes in last. The order of first and second can then only come from where insertSorted puts
    // an equal text, which is behind those already there.
    for (VFieldListItem* item : {&first, &after, &second, &before})
        ASSERT_TRUE(sorted.insertSorted(item));
    ASSERT_EQ(sorted.getSize(), 4);
    EXPECT_EQ(sorted.getAt(0), &before);
    EXPECT_EQ(sorted.getAt(1), &first);
    EXPECT_EQ(sorted.getAt(2), &second);
    EXPECT_EQ(sorted.getAt(3), &after);
    int32_t position = -1;
    EXPECT_NE(sorted.find(&second, position), nullptr);
    // The items are declared after the list and so are destroyed before it. Emptying the list
    // drops the pointers without deleting what they point to.
    sorted.setSize(0);
}

// The tree of `tables`, built with `alwaysExpand` off.
Lines treeOf(RDFieldManager& manager, const FieldListTableSource& tables)
{
    ItemList list;
    RDFieldItemLists lists(manager, &tables);
    EXPECT_EQ(lists.fillDatabaseFieldTree(list, false, false, 0), Status::Ok);
    return describeAll(list);
}

// Pins the limit on both sides: with four tables each one is opened onto its fields, and with a
// fifth all of them are listed closed, including the four that were open before.
TEST_F(FieldItemListsTest, FiveFlatTablesAreListedClosedAndFourOpen)
{
    for (const char16_t* name : {u"A", u"B", u"C", u"D"})
        m_tables.add(name);
    EXPECT_EQ(treeOf(fields(), m_tables),
        Lines({"  [t] A", "    [f] ID", "  [t] B", "    [f] ID", "  [t] C", "    [f] ID", "  [t] D", "    [f] ID"}));
    m_tables.add(u"E");
    EXPECT_EQ(treeOf(fields(), m_tables), Lines({"  [t] A", "  [t] B", "  [t] C", "  [t] D", "  [t] E"}));
}

// Seven tables are above the limit of four for flat ones, yet all are open because some are
// nested. A nested table follows its parent's fields: A is at level 1, its ID and Lines at level
// 2, and the ID and Tax of Lines at level 3.
TEST_F(FieldItemListsTest, NestedTablesOpenDropTheirParentsNameAndSitOneLevelDeeper)
{
    for (const char16_t* name : {u"A", u"B", u"C", u"D"})
        m_tables.add(name);
    m_tables.add(u"A/Lines");
    m_tables.add(u"A/Lines/Tax");
    TablesDouble::Table& odd = m_tables.add(u"B/Parts");
    // A display name that does not begin with the parent's is shown whole.
    odd.name = u"b/Parts";
    EXPECT_EQ(treeOf(fields(), m_tables),
        Lines({"  [t] A", "    [f] ID", "    [t] Lines", "      [f] ID", "      [t] Tax", "        [f] ID", "  [t] B",
            "    [f] ID", "  [t] C", "    [f] ID", "  [t] D", "    [f] ID", "  [t] b/Parts", "    [f] ID"}));
}

// Server names are compared without regard to case, so A and B share the heading spelled as A has
// it. D gets no heading of its own and simply follows C, and E's heading has the server without
// the database text. With five flat tables all are listed closed.
TEST_F(FieldItemListsTest, ConnectionHeadingsNameServerAndDatabaseOnly)
{
    m_tables.add(u"A", u"Server1", u"sales");
    m_tables.add(u"B", u"SERVER1", u"sales");
    m_tables.add(u"C", u"server2");
    // What looks like a connection string may hold a password: never shown.
    m_tables.add(u"D", u"Server=db;Uid=sa;Pwd=secret", u"x");
    m_tables.add(u"E", u"server3", u"Password=secret");
    const Lines tree = treeOf(fields(), m_tables);
    EXPECT_EQ(tree, Lines({"[c] Server1 (sales)", "  [t] A", "  [t] B", "[c] server2", "  [t] C", "  [t] D",
                        "[c] server3", "  [t] E"}));
}

// The two aliases differ only in case, so the test also shows that the marked table is matched by
// its exact alias.
TEST_F(FieldItemListsTest, AMarkedTableBecomesAMarkedItemWithTheCallersValue)
{
    m_tables.add(u"Orders");
    m_tables.add(u"orders");
    std::vector<const FieldListTable*> tables;
    ASSERT_EQ(m_tables.getTables(true, tables), Status::Ok);
    DatabaseTreeOptions options;
    options.markTable = 1;
    options.markedTableAlias = u"orders";
    options.markValue = 77;
    ItemList list;
    RDFieldItemLists lists(fields(), &m_tables);
    ASSERT_EQ(lists.fillDatabaseFieldTreeFromTables(list, tables, options), Status::Ok);
    // Each table opens onto one field (Notes is memo).
    ASSERT_EQ(list.getSize(), 4);
    EXPECT_FALSE(list.getAt(0)->IsKindOf(RUNTIME_CLASS(VDBOlapTableItem)));
    // Two open tables of one field each give Orders, ID, orders, ID, which puts the marked table
    // at index 2. The cast that follows is valid only because this assertion has checked the
    // class.
    ASSERT_TRUE(list.getAt(2)->IsKindOf(RUNTIME_CLASS(VDBOlapTableItem)));
    const auto* marked = static_cast<const VDBOlapTableItem*>(list.getAt(2));
    EXPECT_TRUE(marked->isMarked());
    EXPECT_EQ(marked->getValue(), 77u);
}

TEST_F(FieldItemListsTest, ATableThatDoesNotOpenFailsTheWholeListWhichIsLeftEmpty)
{
    // The formula gives the report part something to list, so an empty list at the end means that
    // items already collected do not survive the failure.
    formula(u"f", true);
    // A single table is below the limit and is opened while the list is built; that is when its
    // status comes up.
    m_tables.add(u"A").fieldsStatus = Status::NotSupported;
    ItemList list;
    RDFieldItemLists lists(fields(), &m_tables);
    EXPECT_EQ(lists.fillFieldItemList(list, FieldCollectOptions()), FieldItemListStatus::FieldListFailed);
    EXPECT_EQ(list.getSize(), 0);
    // Each layer wraps the error of the one below it: FieldListFailed is caused by
    // DatabaseTreeFailed, and the root is the status the table itself returned. Callers see the
    // outermost code.
    const CSErrorInfoRef chain = GetCurrentError();
    ASSERT_TRUE(chain.get());
    EXPECT_EQ(chain.getCode(), FieldItemListStatus::FieldListFailed);
    ASSERT_TRUE(chain.get()->getCause());
    EXPECT_EQ(chain.get()->getCause()->getCode(), FieldItemListStatus::DatabaseTreeFailed);
    EXPECT_EQ(GetRootCauseCode(chain), Status::NotSupported);
}

// expand is a toggle: the first call opens the item and the second closes it. Of the four fields,
// Photo and Notes need the memo switch, and type 255 is listed in neither case.
TEST_F(FieldItemListsTest, ATableItemOpensOntoItsFieldsAndClosesAgain)
{
    TablesDouble::Table& table = m_tables.add(u"Orders");
    table.fields = {{u"ID", RDFieldDefinition::NumberType}, {u"Photo", RDFieldDefinition::BitmapType},
        {u"Odd", 255}, {u"Notes", RDFieldDefinition::TransientMemoType}};
    for (const bool memo : {false, true}) {
        ItemList list;
        auto* item = new VDBTableItem(&fields(), u"Orders", &table, memo, 1);
        ASSERT_TRUE(list.add(item));
        int32_t count = 0;
        ASSERT_EQ(item->expand(list, count, 0, 0), Status::Ok);
        EXPECT_EQ(describeAll(list), memo ? Lines({"  [t] Orders", "    [f] ID", "    [f] Photo", "    [f] Notes"})
                                          : Lines({"  [t] Orders", "    [f] ID"}));
        EXPECT_EQ(count, memo ? 3 : 1);
        ASSERT_EQ(item->expand(list, count, 0, 0), Status::Ok);
        EXPECT_EQ(describeAll(list), Lines({"  [t] Orders"}));
    }
}

// Closing must go by what was inserted, not by what the table says now. Orders opened with two
// fields; if one were counted now, Region would stay behind, and with four the close would also
// take Stock and its Item.
TEST_F(FieldItemListsTest, ClosingATableWhoseFieldsChangedTakesOutExactlyTheItemsItsOpeningPutIn)
{
    TablesDouble::Table& orders = m_tables.add(u"Orders");
    orders.fields = {{u"ID", RDFieldDefinition::NumberType}, {u"Region", RDFieldDefinition::StringType}};
    TablesDouble::Table& stock = m_tables.add(u"Stock");
    stock.fields = {{u"Item", RDFieldDefinition::StringType}};
    const std::vector<std::vector<FieldListTable::Field>> changes = {
        {{u"ID", RDFieldDefinition::NumberType}},
        {{u"ID", RDFieldDefinition::NumberType}, {u"Region", RDFieldDefinition::StringType},
            {u"Country", RDFieldDefinition::StringType}, {u"City", RDFieldDefinition::StringType}},
        {},
    };
    for (const auto& changed : changes) {
        orders.fields = {{u"ID", RDFieldDefinition::NumberType}, {u"Region", RDFieldDefinition::StringType}};
        ItemList list;
        auto* first = new VDBTableItem(&fields(), u"Orders", &orders, false, 1);
        auto* second = new VDBTableItem(&fields(), u"Stock", &stock, false, 1);
        ASSERT_TRUE(list.add(first));
        ASSERT_TRUE(list.add(second));
        int32_t count = 0;
        // The third argument is the item's own index in the list. Stock is opened first, while it
        // is still at 1; opening Orders before it would have moved it to 3.
        ASSERT_EQ(second->expand(list, count, 1, 0), Status::Ok);
        ASSERT_EQ(first->expand(list, count, 0, 0), Status::Ok);
        // The count is that of the last call, not a running sum: Stock put in one item and Orders
        // two, and the result is 2, not 3.
        ASSERT_EQ(count, 2);
        orders.fields = changed;
        ASSERT_EQ(first->expand(list, count, 0, 0), Status::Ok);
        EXPECT_EQ(count, 2) << changed.size() << " fields now";
        EXPECT_FALSE(first->isExpanded());
        EXPECT_EQ(describeAll(list), Lines({"  [t] Orders", "  [t] Stock", "    [f] Item"})) << changed.size();
    }
}

// Asking with false only looks and leaves the report without a new field; asking with true makes
// the definition, and a second request returns the same one.
TEST_F(FieldItemListsTest, AFieldItemMakesItsDefinitionOnlyWhenAskedAndHoldsIt)
{
    // Declared outside the block so that the count can be read after the item is gone. The
    // definition outlives the item, whose destructor gives up its hold and brings the count from 1
    // to 0.
    RDFieldDefinition* held = nullptr;
    {
        VDBFieldItem item(&fields(), u"Orders", u"Amount", RDFieldDefinition::NumberType, 2);
        EXPECT_EQ(item.getFieldDefinition(false), nullptr);
        EXPECT_EQ(fields().getNDatabaseFields(), 0);
        held = item.getFieldDefinition(true);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->getFormulaName().ToUtf8(), "Orders.Amount");
        EXPECT_EQ(held->getHoldCount(), 1);
        EXPECT_EQ(item.getFieldDefinition(true), held);
    }
    EXPECT_EQ(held->getHoldCount(), 0);
}

// Here the tables are derived from the report's fields instead of a double: four fields on three
// table names give three tables. Picture is a blob and is left out of the open Orders, and
// Orders/Lines nests below it as Lines.
TEST_F(FieldItemListsTest, TheReportsOwnTablesComeFromItsDatabaseFieldsAndNestOnTheirNames)
{
    usedDatabaseField(u"Orders", u"ID", RDFieldDefinition::NumberType);
    usedDatabaseField(u"Customers", u"Name", RDFieldDefinition::StringType);
    usedDatabaseField(u"Orders/Lines", u"Qty", RDFieldDefinition::NumberType);
    usedDatabaseField(u"Orders", u"Picture", RDFieldDefinition::BlobType);
    ReportFieldListTables tables;
    ASSERT_EQ(tables.collect(fields()), Status::Ok);
    EXPECT_EQ(tables.getTableCount(), 3u);
    // Sorted by name; the report knows no connection, so no heading.
    EXPECT_EQ(treeOf(fields(), tables),
        Lines({"  [t] Customers", "    [f] Name", "  [t] Orders", "    [f] ID", "    [t] Lines", "      [f] Qty"}));
}

TEST_F(FieldItemListsTest, TableItemsListAFieldByItsValueTypeAndTheShowAllSwitch)
{
    // 255 never; memo, blob and the picture types only with show-all.
    const struct {
        // The type codes are written as numbers, so the test also notices if the value behind a
        // type changes.
        int32_t valueType;
        bool listed;
        bool listedWithAll;
    } cases[] = {{0, true, true}, {6, true, true}, {11, true, true}, {12, false, true}, {13, false, true},
        {14, false, true}, {15, true, true}, {19, true, true}, {20, false, true}, {21, false, true},
        {22, false, true}, {23, false, true}, {24, true, true}, {255, false, false}};
    for (const auto& each : cases) {
        EXPECT_EQ(VDBTableItem::isListedValueType(each.valueType, false), each.listed) << each.valueType;
        EXPECT_EQ(VDBTableItem::isListedValueType(each.valueType, true), each.listedWithAll) << each.valueType;
    }
}

// The walk meets a closed table, an open one and one without fields. The list grows while it is
// being walked, and the tables behind the inserted fields must still be reached.
TEST_F(FieldItemListsTest, ExpandAllTablesOpensEveryClosedTableOnceAndLeavesAnOpenOneOpen)
{
    TablesDouble::Table& orders = m_tables.add(u"Orders");
    orders.fields = {{u"ID", RDFieldDefinition::NumberType}, {u"Odd", 255}, {u"Region", RDFieldDefinition::StringType}};
    TablesDouble::Table& stock = m_tables.add(u"Stock");
    stock.fields = {{u"Item", RDFieldDefinition::StringType}};
    TablesDouble::Table& empty = m_tables.add(u"Empty");
    // Opening this one inserts nothing, but it has to count as expanded all the same, or a later
    // walk would take it for closed.
    empty.fields.clear();
    ItemList list;
    auto* first = new VDBTableItem(&fields(), u"Orders", &orders, false, 1);
    auto* second = new VDBTableItem(&fields(), u"Stock", &stock, false, 1);
    auto* third = new VDBTableItem(&fields(), u"Empty", &empty, false, 1);
    ASSERT_TRUE(list.add(first));
    ASSERT_TRUE(list.add(second));
    ASSERT_TRUE(list.add(third));
    int32_t count = 0;
    ASSERT_EQ(second->expand(list, count, 1, 0), Status::Ok);
    ASSERT_EQ(VDBTableItem::expandAllTables(list), Status::Ok);
    EXPECT_EQ(describeAll(list), Lines({"  [t] Orders", "    [f] ID", "    [f] Region", "  [t] Stock", "    [f] Item",
                                     "  [t] Empty"}));
    EXPECT_TRUE(first->isExpanded());
    EXPECT_TRUE(second->isExpanded()) << "an open table is not toggled shut";
    EXPECT_TRUE(third->isExpanded());
    ASSERT_EQ(VDBTableItem::expandAllTables(list), Status::Ok);
    EXPECT_EQ(list.getSize(), 6) << "a second walk finds nothing closed";

    // A table that fails stops the walk with its status.
    ItemList failing;
    TablesDouble::Table& broken = m_tables.add(u"Broken");
    broken.fieldsStatus = Status::NotSupported;
    // The broken table stands first. The size of 2 afterwards shows that it inserted nothing and
    // that Stock behind it was not opened.
    ASSERT_TRUE(failing.add(new VDBTableItem(&fields(), u"Broken", &broken, false, 1)));
    ASSERT_TRUE(failing.add(new VDBTableItem(&fields(), u"Stock", &stock, false, 1)));
    EXPECT_EQ(VDBTableItem::expandAllTables(failing), Status::NotSupported);
    EXPECT_EQ(failing.getSize(), 2);
}

} // namespace

// The same two names are used for database fields and for formulas, so one list shows both orders:
// B, a for the fields by code unit and a, B for the formulas by the locale.
TEST_F(FieldItemListsTest, SortedItemsFollowTheLocaleWhileSortFieldNamesFollowsCodeUnits)
{
    usedDatabaseField(u"T", u"a", RDFieldDefinition::StringType);
    usedDatabaseField(u"T", u"B", RDFieldDefinition::StringType);
    formula(u"B", true, 1);
    formula(u"a", true, 1);
    const RDDesignerOptionsSource previous =
        SetDesignerOptionsSource([](RDDesignerOptions& options) { options.sortFieldNames = 1; });
    ItemList list;
    RDFieldItemLists lists(fields(), nullptr);
    const uint32_t status = lists.fillReportFieldItemList(list, FieldCollectOptions());
    SetDesignerOptionsSource(previous);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(describeAll(list), Lines({"Report Fields", "= T.B", "= T.a", "= a", "= B"}));
    EXPECT_LT(CollateCString(CString(u"a"), CString(u"B")), 0);
    EXPECT_EQ(CollateCString(CString(u""), CString(u"")), 0);
    EXPECT_LT(CollateCString(CString(u""), CString(u"a")), 0);
}

// One formula for each state. The one named unused is recurring as well, so it passes the
// recurring switches and is removed only by includeUnusedFormulas.
TEST_F(FieldItemListsTest, TheFormulaSwitchesChooseWhichFormulasAreCollected)
{
    formula(u"recurring", true, 1);
    formula(u"constant", true);
    formula(u"printTime", true, 0, 1);
    formula(u"unused", false, 1);
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything. Each one
        // changes a fresh set of default options.
        void (*set)(FieldCollectOptions&);
        Lines expected;
    };
    const Case cases[] = {
        {"defaults", [](FieldCollectOptions&) {}, {"= constant", "= printTime", "= recurring", "= unused"}},
        {"unused left out", [](FieldCollectOptions& o) { o.includeUnusedFormulas = 0; },
            {"= constant", "= printTime", "= recurring"}},
        {"recurring only", [](FieldCollectOptions& o) { o.recurringOnly = 1; }, {"= recurring", "= unused"}},
        {"recurring with constants", [](FieldCollectOptions& o) { o.recurringOnly = o.allowConstantFormulas = 1; },
            {"= constant", "= recurring", "= unused"}},
        {"recurring formulas only beats constants",
            [](FieldCollectOptions& o) { o.recurringFormulasOnly = o.allowConstantFormulas = 1; },
            {"= recurring", "= unused"}},
        {"print time left out", [](FieldCollectOptions& o) { o.excludePrintTimeFormulas = 1; },
            {"= constant", "= recurring", "= unused"}},
    };
    for (const Case& c : cases) {
        FieldCollectOptions options;
        c.set(options);
        VSortedFieldItemList sorted;
        RDFieldItemLists lists(fields(), nullptr);
        ASSERT_EQ(lists.collectFormulaFieldItems(sorted, options), Status::Ok) << c.name;
        EXPECT_EQ(describeAll(sorted), c.expected) << c.name;
        // A sorted list of this type is not an ItemList, so the items made for the case are
        // deleted by hand before the list goes out of scope.
        sorted.deleteAll();
    }
}

// The first flag asks for the separator and heading, and the third for memo fields: the first call
// has Notes but no heading, the second a heading but no Notes.
TEST_F(FieldItemListsTest, TheDatabaseBlockCarriesItsHeadingOnlyInTheFullList)
{
    m_tables.add(u"Orders", u"dbhost", u"sales");
    RDFieldItemLists lists(fields(), &m_tables);
    ItemList alone;
    ASSERT_EQ(lists.fillDatabaseFieldItemList(alone, false, false, true, false, 0), Status::Ok);
    EXPECT_EQ(describeAll(alone), Lines({"[c] dbhost (sales)", "  [t] Orders", "    [f] ID", "    [f] Notes"}));
    ItemList headed;
    ASSERT_EQ(lists.fillDatabaseFieldItemList(headed, true, false, false, false, 0), Status::Ok);
    EXPECT_EQ(describeAll(headed),
        Lines({" ", "Database Fields:", "[c] dbhost (sales)", "  [t] Orders", "    [f] ID"}));
    ItemList none;
    // Without a source of tables the call succeeds and adds nothing, not even the heading that was
    // asked for.
    RDFieldItemLists withoutTables(fields(), nullptr);
    ASSERT_EQ(withoutTables.fillDatabaseFieldItemList(none, true, false, false, false, 0), Status::Ok);
    EXPECT_TRUE(none.isEmpty());
}
