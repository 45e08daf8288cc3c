// The fields of a table of the sample SQLite database as a host reads them
// through IDatabaseTable::Fields and a table link's SourceFields: counted,
// handed out as the report's database field definitions (made, and
// announced, for a field the report does not use yet), found by their own
// name with case counting, and enumerated.
#include "automation/database/CMDatabaseFieldDefinitions.h"

#include "automation/database/CMDatabaseTable.h"
#include "automation/database/CMTableLink.h"
#include "database/fields/DBDatabaseField.h"
#include "engines/queryengine/IQELink.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "tests/automation/database/DatabaseAutomationFixture.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"
#include "typelib/Lumora/IFieldDefinition.h"
#include "typelib/Lumora/ITableLink.h"
#include "typelib/Lumora/ITableLinks.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the field collections of a table and of one side of a table link through their COM
// interfaces, and checks the answers against the engine's tables and the report's field manager.
// The fixture adds orders, customers and order_lines in that order, so host indices 1, 2, 3 and
// engine indices 0, 1, 2 stand for them throughout. Tests about links first empty the link list,
// then join fields through the data interface and look up the resulting link object. Tests about
// announcements clear the recorded view hints just before the call they measure.
constexpr HRESULT fieldDefinitionsFailure(uint32_t code)
{
    // The sum lands in the low word under the 0x8004 failure prefix: 31410 + 512 = 31922 = 0x7CB2,
    // which gives 0x80047CB2.
    return static_cast<HRESULT>(0x80040000u | (code + 0x200u));
}

class DatabaseFieldDefinitionsTest : public DatabaseAutomationTest {
protected:
    // The base fixture has to run first, since it supplies the database the tables are added to. A
    // failed assertion here keeps the test body from running, so tests can count on all three
    // tables.
    void SetUp() override
    {
        DatabaseAutomationTest::SetUp();
        // The order of these three calls fixes the indices used below; adding a table before them
        // would shift every literal index in the tests.
        ASSERT_EQ(addSampleTable(u"orders"), S_OK);
        ASSERT_EQ(addSampleTable(u"customers"), S_OK);
        ASSERT_EQ(addSampleTable(u"order_lines"), S_OK);
        ASSERT_EQ(database->get_Links(links.out()), S_OK);
    }

    // Takes the host's index, counted from 1. The table pointer is a temporary released at the end
    // of the statement, so the collection has to work without the caller holding its table.
    ComPtr<IDatabaseFieldDefinitions> fieldsOfTable(LONG index)
    {
        ComPtr<IDatabaseFieldDefinitions> fields;
        EXPECT_EQ(item(index)->get_Fields(fields.out()), S_OK);
        return fields;
    }
    // Casts down to the concrete manager because the tests need its lookup, count and removal of
    // database fields; the result is null if the report holds another kind.
    RDFieldManager* manager() const
    {
        return dynamic_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    }
    // The engine's field count of the report's table at `index` (from 0).
    int32_t engineFieldCount(int32_t index) const
    {
        return dataInterface()->getTables().getTable(index)->getFieldCount();
    }
    static std::u16string databaseNameOf(IDatabaseFieldDefinition* field)
    {
        DbHostString name;
        EXPECT_EQ(field->get_DatabaseFieldName(&name.text), S_OK);
        return name.str();
    }
    // A link of orders to customers on fields (from 1) `sourceFields` and
    // `destinationFields`, made through the data interface, one link per
    // pair, with `comparisons` per pair.
    void linkOrdersToCustomers(const std::vector<int32_t>& sourceFields, const std::vector<int32_t>& destinationFields,
        const std::vector<LONG>& comparisons)
    {
        DBDataInterface* data = dataInterface();
        for (size_t pair = 0; pair < sourceFields.size(); ++pair) {
            // Fresh field objects for each pair; getFieldAt fills them in before they are handed
            // to the link call.
            DBDatabaseField from(data);
            DBDatabaseField to(data);
            // Callers count fields from 1 but getFieldAt counts from 0: a source field of 4 reads
            // position 3. The engine calls report success as 0u, not as an HRESULT.
            ASSERT_EQ(data->getTables().getTable(0)->getFieldAt(sourceFields[pair] - 1, from), 0u);
            ASSERT_EQ(data->getTables().getTable(1)->getFieldAt(destinationFields[pair] - 1, to), 0u);
            // `comparisons` and `destinationFields` are indexed by the source pair, so both must
            // be at least as long as `sourceFields`.
            ASSERT_EQ(data->addLinkBetweenFields(from, to, comparisons[pair], QELinkInner), 0u);
        }
    }
    // The link object of the link between orders and customers.
    ComPtr<ITableLink> ordersCustomersLink()
    {
        LONG count = 0;
        EXPECT_EQ(links->get_Count(&count), S_OK);
        for (LONG index = 1; index <= count; ++index) {
            ComPtr<ITableLink> link;
            EXPECT_EQ(links->get_Item(index, link.out()), S_OK);
            ComPtr<IDatabaseTable> source;
            ComPtr<IDatabaseTable> destination;
            EXPECT_EQ(link->get_SourceTable(source.out()), S_OK);
            EXPECT_EQ(link->get_DestinationTable(destination.out()), S_OK);
            // Direction counts: a link from customers to orders is passed over. Names are compared
            // rather than indices, so the position of the link in the list does not matter.
            if (nameOf(source.get()) == u"orders" && nameOf(destination.get()) == u"customers")
                return link;
        }
        // An empty pointer means no such link, which is why callers assert on the result before
        // they use it.
        return {};
    }
    // Leaves the link made by the test as the only one, so that ordersCustomersLink cannot pick up
    // one that was there before.
    void removeEveryLink()
    {
        LONG count = 0;
        ASSERT_EQ(links->get_Count(&count), S_OK);
        // Counts down while always deleting item 1, because the remaining links move up to fill
        // the place; walking the index upwards would skip links.
        for (; count > 0; --count)
            ASSERT_EQ(links->Delete(1), S_OK);
    }

    // Fetched once in SetUp and used after links are removed and added, so the helpers depend on
    // it showing the current links, not those of the time it was fetched.
    ComPtr<ITableLinks> links;
};

TEST_F(DatabaseFieldDefinitionsTest, ATablesCollectionCountsItsFieldsAndRefusesIndicesOutsideThem)
{
    for (LONG table = 1; table <= 3; ++table) {
        ComPtr<IDatabaseFieldDefinitions> fields = fieldsOfTable(table);
        // Starts at -1 so that a call which leaves the place untouched cannot pass for an empty
        // table.
        LONG count = -1;
        ASSERT_EQ(fields->get_Count(&count), S_OK);
        EXPECT_EQ(count, engineFieldCount(table - 1)) << table;
        // Valid indices run from 1 to count, so zero, a negative index and the first one past the
        // end are the edges to refuse.
        for (const LONG index : {LONG(0), LONG(-1), count + 1}) {
            ComPtr<IDatabaseFieldDefinition> field;
            EXPECT_EQ(fields->get_Item(index, field.out()), DISP_E_BADINDEX) << table << " " << index;
            EXPECT_FALSE(field);
        }
    }
}

TEST_F(DatabaseFieldDefinitionsTest, AnUnusedFieldGetsItsDefinitionAnnouncedOnceAndIsThenFoundAgain)
{
    ComPtr<IDatabaseFieldDefinitions> fields = fieldsOfTable(2);
    const int32_t before = manager()->getNDatabaseFields();
    // The whole test rests on this field having no definition yet; otherwise get_Item would only
    // find one and nothing would be made or announced.
    ASSERT_EQ(manager()->findDatabaseField(u"customers", u"company"), nullptr);
    // Drops the hints recorded so far, so the counts below belong to the first get_Item alone.
    forgetChanges();

    ComPtr<IDatabaseFieldDefinition> company;
    ASSERT_EQ(fields->get_Item(2, company.out()), S_OK);
    ASSERT_TRUE(company);
    EXPECT_EQ(databaseNameOf(company.get()), u"company");
    DbHostString formulaForm;
    ASSERT_EQ(company->get_Name(&formulaForm.text), S_OK);
    EXPECT_EQ(formulaForm.str(), u"{customers.company}");
    DbHostString alias;
    ASSERT_EQ(company->get_TableAliasName(&alias.text), S_OK);
    EXPECT_EQ(alias.str(), u"customers");
    EXPECT_EQ(manager()->getNDatabaseFields(), before + 1);
    const RDDatabaseFieldDefinition* made = manager()->findDatabaseField(u"customers", u"company");
    ASSERT_NE(made, nullptr);
    // Handing a definition to a host does not count as a use by the report, so a new one stays at
    // zero.
    EXPECT_EQ(made->getUseCount(), 0);
    const std::vector<int32_t> announced = view.hints;
    // Exact counts, not mere presence: an insertion announced twice would fail here. The cleared
    // change is expected once beside it.
    EXPECT_EQ(std::count(announced.begin(), announced.end(), RDFieldDefinition::FieldInsertedChange), 1);
    EXPECT_EQ(std::count(announced.begin(), announced.end(), RDFieldDefinition::FieldClearedChange), 1);

    ComPtr<IDatabaseFieldDefinition> again;
    ASSERT_EQ(fields->get_Item(2, again.out()), S_OK);
    // Pointer equality shows that the second call finds the existing definition and its existing
    // wrapper; the unchanged total below shows that no second definition was made.
    EXPECT_EQ(again.get(), company.get()) << "one definition, one automation object";
    EXPECT_EQ(manager()->getNDatabaseFields(), before + 1);
}

TEST_F(DatabaseFieldDefinitionsTest, ItsCommonFieldDefinitionPartIsCalledByNameThroughItsOwnInterface)
{
    ComPtr<IDatabaseFieldDefinitions> fields = fieldsOfTable(2);
    ComPtr<IDatabaseFieldDefinition> company;
    ASSERT_EQ(fields->get_Item(2, company.out()), S_OK);
    // The part a host gets for IFieldDefinition is another than the
    // field's own dual part; by name it reaches IFieldDefinition's members.
    ComPtr<IFieldDefinition> common = ComPtr<IFieldDefinition>::query(company.get(), IID_IFieldDefinition);
    ASSERT_TRUE(common);
    ITypeInfo* typeInfo = nullptr;
    ASSERT_EQ(common->GetTypeInfo(0, 0, &typeInfo), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(typeInfo->GetTypeAttr(&attributes), S_OK);
    // The type info must describe IFieldDefinition itself; that of the database field's own
    // interface would let names through that this part does not serve.
    EXPECT_EQ(attributes->guid, IID_IFieldDefinition);
    // The attribute block belongs to the type info, so it is given back before the type info is
    // released.
    typeInfo->ReleaseTypeAttr(attributes);
    typeInfo->Release();

    // GetIDsOfNames takes pointers to writable text, hence a string object in place of a literal.
    std::u16string nameText = u"Name";
    LPOLESTR name = nameText.data();
    DISPID id = 0;
    ASSERT_EQ(common->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Invokes with the id just looked up, so lookup and dispatch are checked as a pair, the way a
    // late-bound host uses them.
    ASSERT_EQ(common->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(result.bstrVal), u"{customers.company}");
    VariantClear(&result);
    // The database field's own members are not IFieldDefinition's.
    std::u16string ownText = u"DatabaseFieldName";
    LPOLESTR own = ownText.data();
    EXPECT_EQ(common->GetIDsOfNames(IID_NULL, &own, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(DatabaseFieldDefinitionsTest, TheAutomationObjectOfARemovedDefinitionAnswersEPointer)
{
    // Keeps the automation object alive past the definition it stands for: the host still holds
    // `city` after the field manager has removed the field.
    ComPtr<IDatabaseFieldDefinition> city;
    ASSERT_EQ(fieldsOfTable(2)->get_Item(3, city.out()), S_OK);
    RDDatabaseFieldDefinition* definition = manager()->findDatabaseField(u"customers", u"city");
    ASSERT_NE(definition, nullptr);
    ASSERT_TRUE(manager()->removeDatabaseField(definition));
    // Runs the same check over three text getters through member pointers, since each has to
    // notice the missing definition by itself.
    for (HRESULT (IDatabaseFieldDefinition::*read)(BSTR*) : {&IDatabaseFieldDefinition::get_Name,
             &IDatabaseFieldDefinition::get_DatabaseFieldName, &IDatabaseFieldDefinition::get_TableAliasName}) {
        // `text` keeps the allocation while `given` is overwritten. The getter must set the place
        // to null without freeing what was in it, and the test then frees the string through
        // `text`.
        BSTR text = SysAllocString(u"kept");
        BSTR given = text;
        EXPECT_EQ((city.get()->*read)(&given), E_POINTER);
        EXPECT_EQ(given, nullptr);
        SysFreeString(text);
    }
    EXPECT_EQ(city->get_DatabaseFieldName(nullptr), E_POINTER);
}

TEST_F(DatabaseFieldDefinitionsTest, AFieldTheReportUsesAnnouncesNothing)
{
    RDFieldDefinition* used = nullptr;
    ASSERT_EQ(manager()->findOrCreateDatabaseFieldByName(u"customers.country", used), 0u);
    // Gives the definition a use before the hints are cleared, so whatever that step announces is
    // not charged to get_Item.
    used->addUse();
    forgetChanges();
    ComPtr<IDatabaseFieldDefinition> country;
    ASSERT_EQ(fieldsOfTable(2)->get_Item(4, country.out()), S_OK);
    EXPECT_EQ(databaseNameOf(country.get()), u"country");
    // Still 1: get_Item neither adds a use nor drops one.
    EXPECT_EQ(used->getUseCount(), 1);
    EXPECT_TRUE(view.hints.empty());
    // Balances the addUse above, so the definition goes back to the report as it was found.
    used->releaseUse();
}

TEST_F(DatabaseFieldDefinitionsTest, GetItemByNameFindsTheFieldsOwnNameWithCaseCounting)
{
    ComPtr<IDatabaseFieldDefinitions> fields = fieldsOfTable(1);
    struct Case {
        const char16_t* name;
        HRESULT expected;
        bool found;
    };
    // The key is the bare field name with exact case. A different case and the alias-qualified
    // form are both refused with 31410, so the formula form of a name cannot be used for this
    // lookup.
    const Case cases[] = {
        {u"order_date", S_OK, true},
        {u"Order_Date", fieldDefinitionsFailure(31410), false},
        {u"orders.order_date", fieldDefinitionsFailure(31410), false},
        {u"", S_OK, false},
    };
    for (const Case& test : cases) {
        DbHostString name(test.name);
        ComPtr<IDatabaseFieldDefinition> field;
        EXPECT_EQ(fields->GetItemByName(name.text, field.out()), test.expected) << CString(test.name).ToUtf8();
        EXPECT_EQ(static_cast<bool>(field), test.found) << CString(test.name).ToUtf8();
        if (field) {
            EXPECT_EQ(databaseNameOf(field.get()), test.name);
        }
        if (test.expected != S_OK) {
            EXPECT_EQ(takeDbErrorDescription(), u"Invalid Name.");
        }
    }
    ComPtr<IDatabaseFieldDefinition> none;
    // A null name counts as success with no field, so a host has to test the returned pointer and
    // not the status alone.
    EXPECT_EQ(fields->GetItemByName(nullptr, none.out()), S_OK);
    EXPECT_FALSE(none);
}

TEST_F(DatabaseFieldDefinitionsTest, ALinksSideCountsItsJoinedFieldsOnEveryCall)
{
    removeEveryLink();
    // Two pairs, 2 to 1 and 4 to 5, become two engine links, yet the automation layer shows them
    // as one link with two fields on each side.
    linkOrdersToCustomers({2, 4}, {1, 5}, {QELinkEqual, QELinkEqual});
    ComPtr<ITableLink> link = ordersCustomersLink();
    ASSERT_TRUE(link);
    ComPtr<IDatabaseFieldDefinitions> source;
    ComPtr<IDatabaseFieldDefinitions> destination;
    ASSERT_EQ(link->get_SourceFields(source.out()), S_OK);
    ASSERT_EQ(link->get_DestinationFields(destination.out()), S_OK);
    // Repeats the call because a count that gathers the fields anew could add to the earlier
    // result and give 2, 4, 6.
    for (int call = 0; call < 3; ++call) {
        LONG count = 0;
        ASSERT_EQ(source->get_Count(&count), S_OK);
        EXPECT_EQ(count, 2) << call;
        ASSERT_EQ(destination->get_Count(&count), S_OK);
        EXPECT_EQ(count, 2) << call;
    }
    // Positions 2 and 4 of orders, then 1 and 5 of customers, in the order in which the pairs were
    // added.
    const std::vector<std::u16string> sourceNames = {u"customer_id", u"order_date"};
    const std::vector<std::u16string> destinationNames = {u"customer_id", u"customer_since"};
    for (LONG index = 1; index <= 2; ++index) {
        ComPtr<IDatabaseFieldDefinition> field;
        ASSERT_EQ(source->get_Item(index, field.out()), S_OK);
        EXPECT_EQ(databaseNameOf(field.get()), sourceNames[index - 1]);
        ASSERT_EQ(destination->get_Item(index, field.out()), S_OK);
        EXPECT_EQ(databaseNameOf(field.get()), destinationNames[index - 1]);
    }
    ComPtr<IDatabaseFieldDefinition> past;
    // The orders table has more than three fields, so index 3 fails because of the join's size,
    // not the table's.
    EXPECT_EQ(source->get_Item(3, past.out()), DISP_E_BADINDEX);
    ComPtr<IDatabaseFieldDefinition> byName;
    DbHostString unjoined(u"freight");
    EXPECT_EQ(source->GetItemByName(unjoined.text, byName.out()), fieldDefinitionsFailure(31410))
        << "only the joined fields are the side's";
    ComPtr<IDatabaseTable> parent;
    ASSERT_EQ(source->get_Parent(parent.out()), S_OK);
    // The parent of a link side is the table on that side.
    EXPECT_EQ(nameOf(parent.get()), u"orders");
}

// The enumerator differs from Count and Item here: with one field joined it still walks the entire
// table.
TEST_F(DatabaseFieldDefinitionsTest, EnumeratingALinksSideWalksEveryFieldOfItsTable)
{
    removeEveryLink();
    linkOrdersToCustomers({2}, {1}, {QELinkEqual});
    ComPtr<ITableLink> link = ordersCustomersLink();
    ASSERT_TRUE(link);
    ComPtr<IDatabaseFieldDefinitions> source;
    ASSERT_EQ(link->get_SourceFields(source.out()), S_OK);
    std::vector<ComPtr<IDatabaseFieldDefinition>> fields;
    // A fatal failure inside a helper ends only the helper; the wrapper ends this test as well,
    // before the names are read.
    ASSERT_NO_FATAL_FAILURE(walkDbEnumerator(*source, IID_IDatabaseFieldDefinition, fields));
    std::vector<std::u16string> walked;
    for (const ComPtr<IDatabaseFieldDefinition>& field : fields)
        walked.push_back(databaseNameOf(field.get()));
    EXPECT_EQ(static_cast<int32_t>(walked.size()), engineFieldCount(0));
    EXPECT_EQ(walked.front(), u"order_id");
    // freight is not part of the join, so finding it shows that the walk does not stop at the
    // joined fields.
    EXPECT_NE(std::find(walked.begin(), walked.end(), u"freight"), walked.end());
}

TEST_F(DatabaseFieldDefinitionsTest, ALinkThatDoesNotJoinTheTableHasNoMembersThere)
{
    removeEveryLink();
    linkOrdersToCustomers({2}, {1}, {QELinkEqual});
    ComPtr<ITableLink> link = ordersCustomersLink();
    ASSERT_TRUE(link);
    // Builds the table wrapper by hand to pair the link with a table on neither side. The index
    // counts from 0 here, so 2 is order_lines, whereas item(2) would be customers.
    auto* table = new CMDatabaseTable(document, database.get(), 2);
    table->addRefAndLock();
    // adopt takes over a reference that already exists instead of adding one, which is why
    // addRefAndLock comes first.
    const ComPtr<IDatabaseTable> lines = ComPtr<IDatabaseTable>::adopt(table->getDatabaseTable());
    auto* made = new CMDatabaseFieldDefinitions(document, lines.get(), link.get());
    made->addRefAndLock();
    const ComPtr<IDatabaseFieldDefinitions> fields = ComPtr<IDatabaseFieldDefinitions>::adopt(made->getFieldDefinitions());
    LONG count = -1;
    EXPECT_EQ(fields->get_Count(&count), DISP_E_MEMBERNOTFOUND);
    // The place is reset to zero even though the call fails, so a host that ignores the status
    // reads no stale number.
    EXPECT_EQ(count, 0);
    ComPtr<IDatabaseFieldDefinition> field;
    EXPECT_EQ(fields->get_Item(1, field.out()), DISP_E_MEMBERNOTFOUND);
}

TEST_F(DatabaseFieldDefinitionsTest, NullPlacesAreRefusedAndAGoneTableFailsEveryMember)
{
    ComPtr<IDatabaseFieldDefinitions> fields = fieldsOfTable(3);
    EXPECT_EQ(fields->get_Count(nullptr), E_POINTER);
    EXPECT_EQ(fields->get_Item(1, nullptr), E_POINTER);
    EXPECT_EQ(fields->get_Parent(nullptr), E_POINTER);
    EXPECT_EQ(fields->get__NewEnum(nullptr), E_POINTER);
    DbHostString name(u"order_id");
    EXPECT_EQ(fields->GetItemByName(name.text, nullptr), E_POINTER);

    // Removes the table while its collection is still held; the calls after this must fail rather
    // than read the table that is gone.
    ASSERT_EQ(tables->Delete(3), S_OK);
    LONG count = -1;
    // Accepts any failure code, since only refusal and cleared results matter here.
    EXPECT_NE(fields->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    ComPtr<IDatabaseFieldDefinition> field;
    EXPECT_NE(fields->get_Item(1, field.out()), S_OK);
    EXPECT_FALSE(field);
}

} // namespace
