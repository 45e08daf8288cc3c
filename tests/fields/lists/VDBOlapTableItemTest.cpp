// The OLAP table item: its fields listed by the display option, the
// caller's check applied only when the item is marked, closing taking out
// what the opening put in, and the descriptions the report's own tables
// carry.
#include "fields/lists/VDatabaseItem.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/lists/ReportFieldListTables.h"
#include "fields/lists/VDBOlapFieldListing.h"
#include "fields/lists/VSortedFieldItemList.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <set>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

using OlapLines = std::vector<std::string>;

// A single table whose fields the test sets directly. Its alias, Sales, is the part before the dot
// in the formula names of fields made from it.
class OlapCube : public FieldListTable {
public:
    std::vector<Field> fields;
    CString getDisplayName() const override { return u"Sales"; }
    CString getAlias() const override { return u"Sales"; }
    CString getConnectionText() const override { return CString(); }
    CString getConnectionDetail() const override { return CString(); }
    uint32_t getFields(std::vector<Field>& out) const override
    {
        // Copies the current fields, so replacing them while an item is open changes what any
        // later call sees but not the items already in the list.
        out = fields;
        return 0;
    }
};

// Leaves out the names it is given and remembers which names it was asked.
class ListingDouble : public VDBOlapFieldListing {
public:
    ListingDouble(int32_t mode, std::set<std::string> leftOut) : m_mode(mode), m_leftOut(std::move(leftOut)) {}
    bool isFieldLeftOut(const CString& name) const override
    {
        // Every question is recorded before it is answered, so a test can check which fields were
        // asked about as well as which were left out.
        asked.push_back(name.ToUtf8());
        return m_leftOut.count(name.ToUtf8()) != 0;
    }
    int32_t getDisplayMode() const override { return m_mode; }

    // Mutable because isFieldLeftOut is const and still has to record the name.
    mutable std::vector<std::string> asked;

private:
    int32_t m_mode;
    std::set<std::string> m_leftOut;
};

struct OlapItemList : VFieldItemList {
    ~OlapItemList() override { deleteAll(); }
};

// Each item as its indent, text and, for a field, "=" and the field's name.
OlapLines describeOlapList(const CSObArray& list)
{
    OlapLines lines;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        // Unchecked, so these lists may hold database items only. The item that makeList puts last
        // is one too, at level 0.
        const auto* item = static_cast<const VDatabaseItem*>(list.getAt(i));
        std::string line(2 * static_cast<size_t>(item->getIndentLevel()), ' ');
        line += item->getText().ToUtf8();
        // The field's name is printed beside its label because the two differ once a description
        // is shown: "Sum of sales =Amount".
        if (const auto* field = dynamic_cast<const VDBFieldItem*>(item))
            line += " =" + field->getFieldName().ToUtf8();
        lines.push_back(line);
    }
    return lines;
}

class VDBOlapTableItemTest : public ReportTest {
protected:
    void SetUp() override
    {
        // Each field has its own reason to be shown or not: one with a description, one without,
        // one that is nameless and never listed, a memo field, the one the check leaves out, and
        // one of a type that is never listed.
        m_cube.fields = {
            {u"Amount", RDFieldDefinition::NumberType, u"Sum of sales"},
            {u"Region", RDFieldDefinition::StringType, u""},
            {u"", RDFieldDefinition::StringType, u"nameless"},
            {u"Notes", RDFieldDefinition::PersistentMemoType, u"remarks"},
            {u"Level", RDFieldDefinition::NumberType, u"depth"},
            {u"Raw", 255, u"unknown"},
        };
    }

    // A marked or plain item for the cube followed by one other item.
    VDBOlapTableItem* makeList(OlapItemList& list, bool marked, bool includeMemoAndBlob)
    {
        auto* item = new VDBOlapTableItem(m_report.fields, u"Sales", &m_cube, includeMemoAndBlob, 5);
        item->setMarked(marked);
        EXPECT_TRUE(list.add(item));
        // The neighbour shows where the opened fields end, and it would disappear if closing took
        // out one item too many.
        EXPECT_TRUE(list.add(new VDBSourceItem(m_report.fields, u"next")));
        return item;
    }

    TestModule m_module;
    TestReport m_report;
    OlapCube m_cube;
};

struct OlapListingCase {
    int32_t mode;
    bool marked;
    bool includeMemoAndBlob;
    OlapLines fields;
};

// Mode 0 gives "Amount (Sum of sales)", 1 the description alone and 2 "Amount - Sum of sales"; 7,
// which is none of these, reads like 0. A field without a description shows its name in each mode.
// Level is missing from the marked rows only.
TEST_F(VDBOlapTableItemTest, FieldsAreLabelledByTheDisplayModeAndTheCheckLeavesOutOnlyForAMarkedItem)
{
    const OlapListingCase cases[] = {
        {0, true, false, {"    Amount (Sum of sales) =Amount", "    Region =Region"}},
        {1, true, false, {"    Sum of sales =Amount", "    Region =Region"}},
        {2, true, false, {"    Amount - Sum of sales =Amount", "    Region =Region"}},
        {2, false, false, {"    Amount - Sum of sales =Amount", "    Region =Region", "    Level - depth =Level"}},
        {7, false, false, {"    Amount (Sum of sales) =Amount", "    Region =Region", "    Level (depth) =Level"}},
        {1, true, true, {"    Sum of sales =Amount", "    Region =Region", "    remarks =Notes"}},
        {1, false, true, {"    Sum of sales =Amount", "    Region =Region", "    remarks =Notes", "    depth =Level"}},
    };
    for (const OlapListingCase& row : cases) {
        const std::string name = std::to_string(row.mode) + (row.marked ? " marked" : " plain")
            + (row.includeMemoAndBlob ? " with memos" : "");
        OlapItemList list;
        VDBOlapTableItem* item = makeList(list, row.marked, row.includeMemoAndBlob);
        const ListingDouble listing(row.mode, {"Level"});
        // Starts at a value no call can return, so a count that was not set would be noticed.
        int32_t count = -1;
        ASSERT_EQ(item->olapExpand(list, count, 0, listing), Status::Ok) << name;
        OlapLines expected = {"  Sales"};
        expected.insert(expected.end(), row.fields.begin(), row.fields.end());
        expected.push_back("next");
        EXPECT_EQ(describeOlapList(list), expected) << name;
        EXPECT_EQ(count, static_cast<int32_t>(row.fields.size())) << name;
        EXPECT_TRUE(item->isExpanded()) << name;
        // The check is asked about named fields of listed types only, and
        // never for a plain item.
        const std::vector<std::string> asked = row.includeMemoAndBlob
            ? std::vector<std::string>{"Amount", "Region", "Notes", "Level"}
            : std::vector<std::string>{"Amount", "Region", "Level"};
        EXPECT_EQ(listing.asked, row.marked ? asked : std::vector<std::string>()) << name;
    }
}

// Unlike expand, these two calls do not toggle. Closing a closed item and opening an open one
// change nothing and set the count to 0, so the list stays at 2 items in the first case and 5 in
// the second.
TEST_F(VDBOlapTableItemTest, AnOpenItemDoesNotOpenAgainAndAClosedOneDoesNotClose)
{
    OlapItemList list;
    VDBOlapTableItem* item = makeList(list, false, false);
    const ListingDouble listing(2, {});
    int32_t count = -1;
    item->olapCollapse(list, count, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list.getSize(), 2);
    ASSERT_EQ(item->olapExpand(list, count, 0, listing), Status::Ok);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(item->olapExpand(list, count, 0, listing), Status::Ok);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list.getSize(), 5);
}

TEST_F(VDBOlapTableItemTest, ClosingAfterTheFieldsChangedTakesOutExactlyWhatTheOpeningPutIn)
{
    const std::vector<std::vector<FieldListTable::Field>> changes = {
        {},
        {{u"Amount", RDFieldDefinition::NumberType, u"Sum of sales"}},
        {{u"A", RDFieldDefinition::NumberType, u""}, {u"B", RDFieldDefinition::NumberType, u""},
            {u"C", RDFieldDefinition::NumberType, u""}, {u"D", RDFieldDefinition::NumberType, u""}},
    };
    // A copy, because each round replaces the cube's fields and the next one has to open the item
    // on the full set again.
    const std::vector<FieldListTable::Field> original = m_cube.fields;
    for (const auto& changed : changes) {
        m_cube.fields = original;
        OlapItemList list;
        VDBOlapTableItem* item = makeList(list, true, false);
        const ListingDouble listing(0, {"Level"});
        int32_t count = 0;
        ASSERT_EQ(item->olapExpand(list, count, 0, listing), Status::Ok);
        // Amount and Region only: the item is marked, so the check removes Level.
        ASSERT_EQ(count, 2);
        m_cube.fields = changed;
        // Closing is not given the listing and cannot repeat the check, so it has to rely on what
        // the opening put in. Going by four current fields would take out "next" as well, and
        // going by none would leave both items behind.
        item->olapCollapse(list, count, 0);
        EXPECT_EQ(count, 2) << changed.size() << " fields now";
        EXPECT_FALSE(item->isExpanded());
        EXPECT_EQ(describeOlapList(list), OlapLines({"  Sales", "next"})) << changed.size() << " fields now";
    }
}

// The label is only for display. The definition is made from the table's alias and the field's
// name, giving Sales.Amount even though the item reads "Sum of sales".
TEST_F(VDBOlapTableItemTest, AFieldLabelledByItsDescriptionMakesTheFieldOfItsName)
{
    OlapItemList list;
    VDBOlapTableItem* item = makeList(list, false, false);
    int32_t count = 0;
    ASSERT_EQ(item->olapExpand(list, count, 0, ListingDouble(1, {})), Status::Ok);
    auto* field = static_cast<VDBFieldItem*>(list.getAt(1));
    ASSERT_EQ(field->getText().ToUtf8(), "Sum of sales");
    RDFieldDefinition* made = field->getFieldDefinition(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getFormulaName().ToUtf8(), "Sales.Amount");
}

TEST_F(VDBOlapTableItemTest, TheReportsOwnTablesHandTheirFieldsDescriptionsToTheLabels)
{
    // Neither field is given a use, and both are still collected into the table. Only Amount has a
    // description, so Region's label is its name alone.
    m_report.addDatabaseField(u"Cube", u"Amount", RDFieldDefinition::NumberType)->setDescription(u"Sum of sales");
    m_report.addDatabaseField(u"Cube", u"Region", RDFieldDefinition::StringType);
    ReportFieldListTables tables;
    ASSERT_EQ(tables.collect(*m_report.fields), Status::Ok);
    std::vector<const FieldListTable*> listed;
    ASSERT_EQ(tables.getTables(false, listed), Status::Ok);
    ASSERT_EQ(listed.size(), 1u);
    // Declared after tables, so the items are destroyed before the table they were given.
    OlapItemList list;
    auto* item = new VDBOlapTableItem(m_report.fields, u"Cube", listed[0], false, 0);
    ASSERT_TRUE(list.add(item));
    int32_t count = 0;
    ASSERT_EQ(item->olapExpand(list, count, 0, ListingDouble(2, {})), Status::Ok);
    EXPECT_EQ(describeOlapList(list), OlapLines({"  Cube", "    Amount - Sum of sales =Amount", "    Region =Region"}));
}

} // namespace
