// The browse table and field combo boxes over a report's database fields:
// which tables and fields they list for a value type, what choosing a
// table does to the field combo box, and that the same table is not read
// again.
#include "designer/database/RVTableComboBox.h"

#include "designer/database/RVFieldComboBox.h"
#include "fields/lists/FieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "platform/user/WindowState.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace formatdialogtest;

// A table that counts how often its fields are read.
class BrowseComboCountingTable : public FieldListTable {
public:
    CString getDisplayName() const override { return CString(u"Counted"); }
    CString getAlias() const override { return CString(u"Counted"); }
    CString getConnectionText() const override { return CString(); }
    CString getConnectionDetail() const override { return CString(); }
    // Replaces whatever the caller's vector holds with one number field and returns 0 for success.
    // The interface makes it const, which is why the counter is mutable.
    uint32_t getFields(std::vector<Field>& fields) const override
    {
        ++reads;
        fields = {{CString(u"Id"), RDFieldDefinitionInterface::NumberType}};
        return 0;
    }
    mutable int reads = 0;
};

// Accepts the one table and the fields it names.
class BrowseComboFilter : public RVBrowseFieldFilter {
public:
    // The table test names what it accepts and the field test what it rejects, so Customers drops
    // out as a table and Quantity as a field.
    bool acceptsTable(const CString& name) const override { return name == CString(u"Orders"); }
    bool acceptsField(const CString& name) const override { return name != CString(u"Quantity"); }
};

class BrowseComboBoxesTest : public ::testing::Test {
protected:
    BrowseComboBoxesTest()
    {
        // A popup without WS_VISIBLE, so nothing appears on screen; it only serves as the parent
        // the two combo boxes need.
        m_parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(m_tables.SubclassWindow(combo(1)));
        EXPECT_TRUE(m_fields.SubclassWindow(combo(2)));
        // This link lets selectionChanged on the table box refill the field box. Both wrappers are
        // attached to their windows first.
        m_tables.setFieldComboBox(&m_fields);
    }
    ~BrowseComboBoxesTest() override
    {
        // Both wrappers let go of their windows before the parent is destroyed, because
        // DestroyWindow takes the child windows with it and the wrappers would otherwise still be
        // attached.
        m_tables.UnsubclassWindow();
        m_fields.UnsubclassWindow();
        DestroyWindow(m_parent);
    }
    // For a child window the menu argument of CreateWindowExW carries the control's id, hence the
    // cast from the integer.
    HWND combo(int id)
    {
        return CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 150, 100, m_parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // Orders goes in before Customers, so a list that shows Customers first can't simply be in the
    // order of insertion. Quantity has the plain type 4, which the tests expect among the number
    // fields.
    void addTables()
    {
        m_report.report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinitionInterface::NumberType);
        m_report.report.addDatabaseField(u"Orders", u"Quantity", 4);
        m_report.report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinitionInterface::DateType);
        m_report.report.addDatabaseField(u"Customers", u"Name", RDFieldDefinitionInterface::StringType);
        m_report.report.addDatabaseField(u"Customers", u"Credit", RDFieldDefinitionInterface::CurrencyType);
    }
    static std::vector<std::u16string> texts(const CComboBox& box)
    {
        std::vector<std::u16string> all;
        for (int i = 0; i < box.GetCount(); ++i) {
            CString text;
            box.GetLBText(i, text);
            all.emplace_back(text.GetString());
        }
        return all;
    }
    // The field combo box's entries after choosing the table at `entry`.
    std::vector<std::u16string> chooseTable(int entry)
    {
        // SetCurSel sends no selection change notification, so the handler is called directly, as
        // the dialog would on a person's choice.
        m_tables.SetCurSel(entry);
        EXPECT_EQ(m_tables.selectionChanged(), 0u);
        EXPECT_EQ(m_fields.GetCurSel(), 0) << "the empty entry is selected";
        return texts(m_fields);
    }

    FormatDialogResources m_resources;
    reporttest::EditedReport m_report;
    HWND m_parent = nullptr;
    RVTableComboBox m_tables;
    RVFieldComboBox m_fields;
};

TEST_F(BrowseComboBoxesTest, AReportWithoutDatabaseTablesShowsOnlyTheEmptyEntries)
{
    // collectTables reads the tables from the report and fill puts them into the box, so they are
    // called in this order. Without any table both succeed and leave the empty entry alone.
    ASSERT_EQ(m_tables.collectTables(m_report.definition()), 0u);
    m_tables.fill();
    EXPECT_EQ(texts(m_tables), std::vector<std::u16string>{u""});
    ASSERT_EQ(m_fields.fill(), 0u);
    m_tables.SetCurSel(0);
    ASSERT_EQ(m_tables.selectionChanged(), 0u);
    EXPECT_EQ(texts(m_fields), std::vector<std::u16string>{u""});
    EXPECT_EQ(m_fields.currentField(), nullptr);
}

TEST_F(BrowseComboBoxesTest, TheTablesAreListedInTheFieldListsOrderAndFoundByName)
{
    addTables();
    ASSERT_EQ(m_tables.collectTables(m_report.definition()), 0u);
    m_tables.fill();
    EXPECT_EQ(texts(m_tables), (std::vector<std::u16string>{u"", u"Customers", u"Orders"}));
    // The result counts tables, not rows of the box: Customers is 0 although it stands in row 1,
    // below the empty entry. Whoever selects the row has to add one.
    EXPECT_EQ(m_tables.findByName(CString(u"Customers")), 0);
    EXPECT_EQ(m_tables.findByName(CString(u"Orders")), 1);
    EXPECT_EQ(m_tables.findByName(CString(u"orders")), -1) << "names match exactly";
    EXPECT_EQ(m_tables.findByName(CString(u"Suppliers")), -1) << "one further is the empty entry";
}

TEST_F(BrowseComboBoxesTest, TheFieldsListedSuitTheValueType)
{
    addTables();
    ASSERT_EQ(m_tables.collectTables(m_report.definition()), 0u);
    m_tables.fill();
    // The table column is a row of the box, so 1 is Customers and 2 is Orders. Currency and number
    // are kept apart: Credit is listed for currency only, and Orders, which has just number and
    // date fields, offers nothing for it.
    const struct {
        int32_t valueType;
        int table;
        std::vector<std::u16string> fields;
    } cases[] = {
        {RVFieldComboBox::AnyValueType, 2, {u"", u"Amount", u"Quantity", u"Shipped"}},
        {RDFieldDefinitionInterface::NumberType, 2, {u"", u"Amount", u"Quantity"}},
        {RDFieldDefinitionInterface::CurrencyType, 2, {u""}},
        {RDFieldDefinitionInterface::CurrencyType, 1, {u"", u"Credit"}},
        {RDFieldDefinitionInterface::StringType, 1, {u"", u"Name"}},
        {RDFieldDefinitionInterface::DateType, 1, {u""}},
    };
    for (const auto& c : cases) {
        m_fields.setValueTypeFilter(c.valueType);
        // Forgets the current table, because choosing the same one again doesn't read its fields
        // anew. The first three rows all use table 2 and would otherwise still show the list made
        // under the earlier filter.
        m_fields.setTable(nullptr);
        EXPECT_EQ(chooseTable(c.table), c.fields) << c.valueType << " in table " << c.table;
    }
}

TEST_F(BrowseComboBoxesTest, ChoosingAFieldGivesItsDefinitionAndAnotherTableClearsIt)
{
    addTables();
    ASSERT_EQ(m_tables.collectTables(m_report.definition()), 0u);
    m_tables.fill();
    RDFieldDefinition* name = nullptr;
    // Fetches the definition from the report's own field manager, so the comparisons below test
    // for the identical object and not for an equal name.
    ASSERT_EQ(m_report.report.fields->findFieldByFormulaName(CString(u"Customers.Name"), name), 0u);
    (void)chooseTable(1);
    ASSERT_TRUE(m_fields.selectField(name));
    EXPECT_EQ(m_fields.currentField(), name);

    // Row 1 is chosen a second time without going through chooseTable, which expects the empty
    // entry to be selected; here the chosen field has to survive.
    m_tables.SetCurSel(1);
    ASSERT_EQ(m_tables.selectionChanged(), 0u);
    EXPECT_EQ(m_fields.currentField(), name) << "the same table keeps the chosen field";
    (void)chooseTable(2);
    EXPECT_EQ(m_fields.currentField(), nullptr);
    EXPECT_FALSE(m_fields.selectField(name)) << "the field is not in the other table";
    // After a failed selectField nothing is selected, not even the empty entry, which would be 0.
    EXPECT_EQ(m_fields.GetCurSel(), -1);
}

TEST_F(BrowseComboBoxesTest, TheSameTableIsNotReadAgain)
{
    // The tables are declared before the items that point to them, so they are destroyed after
    // them.
    BrowseComboCountingTable counted;
    BrowseComboCountingTable other;
    VDBTableItem first(m_report.report.fields, CString(u"Counted"), &counted, false, 1);
    VDBTableItem second(m_report.report.fields, CString(u"Other"), &other, false, 1);
    m_fields.setTable(&first);
    ASSERT_EQ(m_fields.fill(), 0u);
    // Setting the same item again must not discard the fields already read, so two rounds of
    // setTable and fill cost one read.
    m_fields.setTable(&first);
    ASSERT_EQ(m_fields.fill(), 0u);
    EXPECT_EQ(counted.reads, 1);
    m_fields.setTable(&second);
    ASSERT_EQ(m_fields.fill(), 0u);
    // Only the current table's fields are kept: going to the second item and back makes the count
    // for the first rise from 1 to 2.
    m_fields.setTable(&first);
    ASSERT_EQ(m_fields.fill(), 0u);
    EXPECT_EQ(counted.reads, 2) << "a table chosen anew is read anew";
}

TEST_F(BrowseComboBoxesTest, TheFilterObjectChoosesTablesAndFields)
{
    addTables();
    BrowseComboFilter filter;
    // The filter is given to the field box alone, yet the table box follows it as well. It has to
    // be set before collectTables and fill so that the list of tables is made with it.
    m_fields.setFilter(&filter);
    ASSERT_EQ(m_tables.collectTables(m_report.definition()), 0u);
    m_tables.fill();
    EXPECT_EQ(texts(m_tables), (std::vector<std::u16string>{u"", u"Orders"}));
    // With Customers filtered out, Orders moves up to row 1, and its list lacks Quantity while the
    // other two fields stay.
    EXPECT_EQ(chooseTable(1), (std::vector<std::u16string>{u"", u"Amount", u"Shipped"}));
}

} // namespace
