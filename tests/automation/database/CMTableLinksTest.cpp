// The links between tables of the sample SQLite database as a host drives
// them through IDatabase::Links: listed per pair of linked tables, read as
// link objects, added between two tables (replacing what joined them,
// checked in full before anything changes) and deleted in both directions.
#include "automation/database/CMTableLinks.h"

#include "automation/database/CMTableLink.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "engines/queryengine/IQELink.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "platform/com/SafeArray.h"
#include "report/formulas/FormulaServices.h"
#include "tests/automation/database/DatabaseAutomationFixture.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"
#include "typelib/Lumora/ITableLink.h"
#include "typelib/Lumora/ITableLinks.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The code is raised by 0x200 and joined to 0x80040000 with a bitwise or, so the raised code must
// stay below 0x10000 or it would spill into the upper half of the HRESULT. For example, 31828 is
// 0x7C54, becomes 0x7E54 and gives 0x80047E54; 16764 is 0x417C and gives 0x8004437C.
constexpr HRESULT tableLinksFailure(uint32_t code)
{
    return static_cast<HRESULT>(0x80040000u | (code + 0x200u));
}

// A host's array of field numbers (VT_ARRAY | VT_VARIANT of VT_I4).
VARIANT linkFieldNumbers(const std::vector<LONG>& numbers)
{
    VARIANT value;
    VariantInit(&value);
    // Places count from 0 here but from 1 in linkFieldNames, so between them the tests hand Add
    // arrays of both lower bounds. An empty vector gives an array without elements, which the case
    // of no pairs relies on.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(numbers.size()));
    for (LONG index = 0; index < static_cast<LONG>(numbers.size()); ++index) {
        VARIANT element = dbArgLong(numbers[index]);
        // The array stores its own copy of the element. An integer variant owns nothing, so the
        // local one needs no clearing.
        SafeArrayPutElement(array, &index, &element);
    }
    value.vt = VT_ARRAY | VT_VARIANT;
    value.parray = array;
    return value;
}

// A host's array of texts (VT_ARRAY | VT_BSTR).
VARIANT linkFieldNames(const std::vector<const char16_t*>& names)
{
    VARIANT value;
    VariantInit(&value);
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 1, static_cast<ULONG>(names.size()));
    for (LONG index = 0; index < static_cast<LONG>(names.size()); ++index) {
        const LONG place = index + 1;
        BSTR text = SysAllocString(names[index]);
        // For a VT_BSTR array the BSTR itself is passed, not its address. The array keeps a copy,
        // so the local text still has to be freed here.
        SafeArrayPutElement(array, &place, text);
        SysFreeString(text);
    }
    // The variant now owns the array: VariantClear destroys it together with its strings, so
    // whoever receives the variant must clear it once.
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = array;
    return value;
}

// A variant the test owns and clears.
struct LinkArgument {
    VARIANT value;
    // The variant is taken over as it stands, so nothing else may clear the same array, text or
    // object reference.
    explicit LinkArgument(VARIANT given) : value(given) {}
    ~LinkArgument() { VariantClear(&value); }
    // A copied holder would share the same array or text, and both destructors would clear it.
    LinkArgument(const LinkArgument&) = delete;
    LinkArgument& operator=(const LinkArgument&) = delete;
};

// Each test starts with three tables, numbered 1 to 3, and no links. Links are then made either
// through Add, which replaces what joined the two tables, or through engineLink, which can pile up
// several joins between the same pair.
class TableLinksTest : public DatabaseAutomationTest {
protected:
    // Field names in formula form are read by the formula language.
    TableLinksTest() : m_previousServices(SetFormulaServices(&m_services)) {}
    // The previous services go back in the destructor's body, which runs before m_services is
    // destroyed, so the global setting does not outlive the object it points to.
    ~TableLinksTest() override { SetFormulaServices(m_previousServices); }

    void SetUp() override
    {
        DatabaseAutomationTest::SetUp();
        // The order of these three calls fixes the table numbers used throughout: orders is 1,
        // customers is 2 and order_lines is 3.
        ASSERT_EQ(addSampleTable(u"orders"), S_OK);
        ASSERT_EQ(addSampleTable(u"customers"), S_OK);
        ASSERT_EQ(addSampleTable(u"order_lines"), S_OK);
        ASSERT_EQ(database->get_Links(links.out()), S_OK);
        LONG count = 0;
        ASSERT_EQ(links->get_Count(&count), S_OK);
        // Entries move up as they are deleted, so the first one is removed count times. A Delete
        // that took more than one entry away would make a later round fail on its index.
        for (; count > 0; --count)
            ASSERT_EQ(links->Delete(1), S_OK);
        ASSERT_TRUE(dataInterface()->getLinks().isEmpty());
    }

    LONG linkCount()
    {
        // Starting at -1 keeps a failed call from passing for an empty collection.
        LONG count = -1;
        EXPECT_EQ(links->get_Count(&count), S_OK);
        return count;
    }
    ComPtr<ITableLink> linkAt(LONG index)
    {
        ComPtr<ITableLink> link;
        // EXPECT is used in the helpers that return a value because ASSERT can only leave a void
        // function.
        EXPECT_EQ(links->get_Item(index, link.out()), S_OK);
        return link;
    }
    HRESULT addLink(LONG source, LONG destination, const VARIANT& sourceFields, const VARIANT& destinationFields,
        LMLinkJoinType joinType, LMLinkLookUpType lookupType, ComPtr<ITableLink>& made,
        VARIANT_BOOL partialMatch = VARIANT_FALSE, short indexInUse = -1)
    {
        // Source and destination are table numbers from 1. The temporary table objects live until
        // the whole return expression has finished, so their raw pointers hold for the duration of
        // Add.
        return links->Add(item(source).get(), item(destination).get(), sourceFields, destinationFields, joinType,
            lookupType, partialMatch, indexInUse, made.out());
    }
    // Pair `pair` (from 0) of the first link: the two fields' names.
    std::pair<std::u16string, std::u16string> pairOf(ITableLink* link, LONG pair)
    {
        ComPtr<IDatabaseFieldDefinitions> source;
        ComPtr<IDatabaseFieldDefinitions> destination;
        EXPECT_EQ(link->get_SourceFields(source.out()), S_OK);
        EXPECT_EQ(link->get_DestinationFields(destination.out()), S_OK);
        ComPtr<IDatabaseFieldDefinition> from;
        ComPtr<IDatabaseFieldDefinition> to;
        // Callers count pairs from 0 while the field collections count from 1, so pair 0 reads
        // item 1 on both sides. The same position in the two collections makes up one pair.
        EXPECT_EQ(source->get_Item(pair + 1, from.out()), S_OK);
        EXPECT_EQ(destination->get_Item(pair + 1, to.out()), S_OK);
        DbHostString fromName;
        DbHostString toName;
        // A field that could not be read has already failed an expectation; skipping it lets the
        // test go on to report the rest instead of dereferencing null.
        if (from) {
            EXPECT_EQ(from->get_DatabaseFieldName(&fromName.text), S_OK);
        }
        if (to) {
            EXPECT_EQ(to->get_DatabaseFieldName(&toName.text), S_OK);
        }
        return {fromName.str(), toName.str()};
    }
    LONG pairCount(ITableLink* link)
    {
        ComPtr<IDatabaseFieldDefinitions> source;
        // Only the source side is counted, which stands for the number of pairs because fields are
        // matched by position.
        EXPECT_EQ(link->get_SourceFields(source.out()), S_OK);
        LONG count = -1;
        EXPECT_EQ(source->get_Count(&count), S_OK);
        return count;
    }
    static std::u16string tableNameOf(ITableLink* link, bool source)
    {
        ComPtr<IDatabaseTable> table;
        EXPECT_EQ(source ? link->get_SourceTable(table.out()) : link->get_DestinationTable(table.out()), S_OK);
        return table ? nameOf(table.get()) : std::u16string();
    }
    // A link made through the data interface from field `from` of table
    // `source` to field `to` of table `destination` (all from 1).
    void engineLink(int32_t source, int32_t from, int32_t destination, int32_t to, LONG comparison)
    {
        DBDataInterface* data = dataInterface();
        DBDatabaseField fromField(data);
        DBDatabaseField toField(data);
        // The engine counts tables and fields from 0, hence the minus one. engineLink(1, 2, 2, 1,
        // ...) therefore joins field 1 of table 0 to field 0 of table 1, which is
        // orders.customer_id to customers.customer_id. A failing ASSERT leaves only this helper,
        // not the test that called it.
        ASSERT_EQ(data->getTables().getTable(source - 1)->getFieldAt(from - 1, fromField), 0u);
        ASSERT_EQ(data->getTables().getTable(destination - 1)->getFieldAt(to - 1, toField), 0u);
        ASSERT_EQ(data->addLinkBetweenFields(fromField, toField, comparison, QELinkInner), 0u);
    }

    // This must be declared before m_previousServices: members are initialized in order of
    // declaration, and the initializer of the latter passes the address of m_services on.
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    ComPtr<ITableLinks> links;
};

TEST_F(TableLinksTest, AddOfFieldsOneAndTwoWithThreeMakesOnePairAndReadsItBack)
{
    // Two source fields meet one destination field. Only the first position exists on both sides,
    // so order_id (1) is paired with city (3) and the surplus customer_id (2) is dropped without
    // an error.
    LinkArgument sourceFields(linkFieldNumbers({1, 2}));
    LinkArgument destinationFields(linkFieldNumbers({3}));
    ComPtr<ITableLink> made;
    ASSERT_EQ(addLink(1, 2, sourceFields.value, destinationFields.value, lmJTEqual, lmLTLookupProduct, made), S_OK);
    ASSERT_TRUE(made);
    EXPECT_EQ(linkCount(), 1);
    EXPECT_EQ(dataInterface()->getLinks().getSize(), 1);
    EXPECT_EQ(pairCount(made.get()), 1);
    EXPECT_EQ(pairOf(made.get(), 0), std::make_pair(std::u16string(u"order_id"), std::u16string(u"city")));
    EXPECT_EQ(tableNameOf(made.get(), true), u"orders");
    EXPECT_EQ(tableNameOf(made.get(), false), u"customers");
    ComPtr<IDatabase> parent;
    ASSERT_EQ(made->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(parent.get(), database.get());
}

TEST_F(TableLinksTest, JoinAndLookupTypesRoundTripAndPartialMatchAndIndexAreNotKept)
{
    struct Case {
        LMLinkJoinType joinType;
        LMLinkLookUpType lookupType;
        LMLinkJoinType readJoin;
        LMLinkLookUpType readLookup;
    };
    // A lookup type is kept only with lmJTAdvance; with the other join types listed it reads back
    // as lmLTLookupProduct, so left outer with series returns left outer with product. Values
    // outside the enumerations fall back too: lookup 7 becomes product and join 99 becomes equal.
    const Case cases[] = {
        {lmJTAdvance, lmLTLookupSeries, lmJTAdvance, lmLTLookupSeries},
        {lmJTAdvance, lmLTLookupParallel, lmJTAdvance, lmLTLookupParallel},
        {lmJTAdvance, lmLTLookupProduct, lmJTAdvance, lmLTLookupProduct},
        {lmJTAdvance, static_cast<LMLinkLookUpType>(7), lmJTAdvance, lmLTLookupProduct},
        {lmJTLeftOuter, lmLTLookupSeries, lmJTLeftOuter, lmLTLookupProduct},
        {lmJTGreaterOrEqual, lmLTLookupParallel, lmJTGreaterOrEqual, lmLTLookupProduct},
        {lmJTNotEqual, lmLTLookupProduct, lmJTNotEqual, lmLTLookupProduct},
        {static_cast<LMLinkJoinType>(99), lmLTLookupSeries, lmJTEqual, lmLTLookupProduct},
    };
    for (const Case& test : cases) {
        // Plain numbers instead of arrays, one long and one short, each stand for a single field.
        LinkArgument sourceFields(dbArgLong(2));
        LinkArgument destinationFields(dbArgShort(1));
        ComPtr<ITableLink> made;
        // VARIANT_TRUE and 3 differ from what is read back below, VARIANT_FALSE and -1, so the
        // test would notice if either argument were kept.
        ASSERT_EQ(addLink(1, 2, sourceFields.value, destinationFields.value, test.joinType, test.lookupType, made,
                      VARIANT_TRUE, 3),
            S_OK)
            << test.joinType;
        LMLinkJoinType joinType = lmJTEqual;
        LMLinkLookUpType lookupType = lmLTLookupProduct;
        // These two start at values other than the expected ones, so a getter that wrote nothing
        // would fail the checks.
        VARIANT_BOOL partial = VARIANT_TRUE;
        short index = 0;
        ASSERT_EQ(made->get_JoinType(&joinType), S_OK);
        ASSERT_EQ(made->get_LookupType(&lookupType), S_OK);
        ASSERT_EQ(made->get_PartialMatchEnabled(&partial), S_OK);
        ASSERT_EQ(made->get_IndexUsed(&index), S_OK);
        EXPECT_EQ(joinType, test.readJoin) << test.joinType << " " << test.lookupType;
        EXPECT_EQ(lookupType, test.readLookup) << test.joinType << " " << test.lookupType;
        EXPECT_EQ(partial, VARIANT_FALSE);
        EXPECT_EQ(index, -1);
        EXPECT_EQ(linkCount(), 1) << "each Add replaces the link before";
    }
}

TEST_F(TableLinksTest, AddReplacesWhatJoinedTheTwoTablesInEitherDirection)
{
    // Orders and customers are joined once in each direction and order_lines is joined to orders.
    // The opposite links count as one entry, so three engine links give a count of 2.
    engineLink(1, 2, 2, 1, QELinkEqual);
    engineLink(2, 1, 1, 2, QELinkEqual);
    engineLink(3, 1, 1, 1, QELinkEqual);
    ASSERT_EQ(linkCount(), 2);

    LinkArgument sourceFields(linkFieldNumbers({1}));
    LinkArgument destinationFields(linkFieldNumbers({2}));
    ComPtr<ITableLink> made;
    // Adding from customers to orders has to clear both earlier directions. If the link from
    // orders to customers survived, the engine would hold three links instead of the two expected
    // below.
    ASSERT_EQ(addLink(2, 1, sourceFields.value, destinationFields.value, lmJTEqual, lmLTLookupProduct, made), S_OK);
    EXPECT_EQ(linkCount(), 2);
    EXPECT_EQ(dataInterface()->getLinks().getSize(), 2);
    EXPECT_EQ(tableNameOf(made.get(), true), u"customers");
    EXPECT_EQ(tableNameOf(made.get(), false), u"orders");
    EXPECT_EQ(pairOf(made.get(), 0), std::make_pair(std::u16string(u"customer_id"), std::u16string(u"customer_id")));
    // With the old entries gone, the link from order_lines has moved up to the first place and the
    // new link stands after it.
    ComPtr<ITableLink> untouched = linkAt(1);
    EXPECT_EQ(tableNameOf(untouched.get(), true), u"order_lines");
}

TEST_F(TableLinksTest, PairsOfDifferentComparisonsReadAsAnAdvancedJoin)
{
    engineLink(1, 2, 2, 1, QELinkEqual);
    // The second pair joins the same two tables with another comparison. No single join type
    // describes both equal and less than, so the link reads as lmJTAdvance while keeping its two
    // pairs in the order they were made.
    engineLink(1, 5, 2, 5, QELinkLessThan);
    ComPtr<ITableLink> link = linkAt(1);
    // Both variables start at values the link must not report, so each getter has to write its
    // result.
    LMLinkJoinType joinType = lmJTEqual;
    LMLinkLookUpType lookupType = lmLTLookupSeries;
    ASSERT_EQ(link->get_JoinType(&joinType), S_OK);
    ASSERT_EQ(link->get_LookupType(&lookupType), S_OK);
    EXPECT_EQ(joinType, lmJTAdvance);
    EXPECT_EQ(lookupType, lmLTLookupProduct);
    EXPECT_EQ(pairCount(link.get()), 2);
    EXPECT_EQ(pairOf(link.get(), 1), std::make_pair(std::u16string(u"shipped_date"), std::u16string(u"customer_since")));
}

TEST_F(TableLinksTest, DeleteRemovesEveryLinkBetweenTheTwoTablesBothWays)
{
    // The first and third links join orders and customers in opposite directions and share entry
    // 1; order_lines to orders is entry 2.
    engineLink(1, 2, 2, 1, QELinkEqual);
    engineLink(3, 1, 1, 1, QELinkEqual);
    engineLink(2, 1, 1, 2, QELinkEqual);
    ASSERT_EQ(linkCount(), 2);
    // Indexes run from 1 to the count, here 2, so 0 and 3 lie just outside on either side. Neither
    // refused call may remove anything, or the counts below would differ.
    EXPECT_EQ(links->Delete(0), DISP_E_BADINDEX);
    EXPECT_EQ(links->Delete(3), DISP_E_BADINDEX);
    ASSERT_EQ(links->Delete(1), S_OK);
    EXPECT_EQ(linkCount(), 1);
    // The size of the engine's own list shows that the reverse link went as well: had it stayed,
    // two links would remain.
    ASSERT_EQ(dataInterface()->getLinks().getSize(), 1);
    EXPECT_EQ(tableNameOf(linkAt(1).get(), true), u"order_lines");
}

TEST_F(TableLinksTest, TableNamesMatchWithoutCaseAndFieldNamesExactly)
{
    // A second report supplies table objects that do not belong to the report under test, so Add
    // can only match them to its own tables by name.
    auto* other = new RDReportDocument;
    ASSERT_TRUE(other->OnNewDocument());
    other->m_bAutoDelete = FALSE;
    {
        IReport* face = nullptr;
        ASSERT_EQ(other->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        ComPtr<IReport> otherReport = ComPtr<IReport>::adopt(face);
        ComPtr<IDatabase> otherDatabase;
        ASSERT_EQ(otherReport->get_Database(otherDatabase.out()), S_OK);
        ComPtr<IDatabaseTables> otherTables;
        ASSERT_EQ(otherDatabase->get_Tables(otherTables.out()), S_OK);
        DbHostString location(samplePath().c_str());
        LinkArgument subLocation(dbArgText(u"customers"));
        LinkArgument driver(dbArgText(u"lmdb_sqlite"));
        ASSERT_EQ(otherTables->Add(location.text, subLocation.value, dbArgMissing(), dbArgMissing(), driver.value,
                      dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing()),
            S_OK);
        LinkArgument productsName(dbArgText(u"products"));
        ASSERT_EQ(otherTables->Add(location.text, productsName.value, dbArgMissing(), dbArgMissing(), driver.value,
                      dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing()),
            S_OK);
        ComPtr<IDatabaseTable> products;
        ASSERT_EQ(otherTables->get_Item(2, products.out()), S_OK);
        LinkArgument anyField(dbArgLong(1));
        ComPtr<ITableLink> unknown;
        // This report has no table named products, so the foreign table finds no counterpart. Add
        // reports that with DISP_E_PARAMNOTFOUND, apart from the E_INVALIDARG given for unusable
        // fields.
        EXPECT_EQ(links->Add(item(1).get(), products.get(), anyField.value, anyField.value, lmJTEqual,
                      lmLTLookupProduct, VARIANT_FALSE, -1, unknown.out()),
            DISP_E_PARAMNOTFOUND);
        EXPECT_FALSE(unknown);
        ComPtr<IDatabaseTable> shouted;
        ASSERT_EQ(otherTables->get_Item(1, shouted.out()), S_OK);
        DbHostString upper(u"CUSTOMERS");
        // Renaming the foreign table leaves a name that differs from this report's customers only
        // in case. The link made below reads back with the lower-case name, so it was joined to
        // this report's table.
        ASSERT_EQ(shouted->put_Name(upper.text), S_OK);

        // Field names are given in the form {table.field}, once inside an array and once as a
        // single text; Add takes either.
        LinkArgument sourceFields(linkFieldNames({u"{orders.customer_id}"}));
        LinkArgument destinationFields(dbArgText(u"{customers.customer_id}"));
        ComPtr<ITableLink> made;
        ASSERT_EQ(links->Add(item(1).get(), shouted.get(), sourceFields.value, destinationFields.value, lmJTEqual,
                      lmLTLookupProduct, VARIANT_FALSE, -1, made.out()),
            S_OK);
        EXPECT_EQ(tableNameOf(made.get(), false), u"customers");
        EXPECT_EQ(pairOf(made.get(), 0),
            std::make_pair(std::u16string(u"customer_id"), std::u16string(u"customer_id")));
    }
    // The scope above has already let go of every interface obtained from the other report, so the
    // test's own hold on the document is the last thing it gives up.
    other->ExternalRelease();

    // A definition whose column name differs in case names no field.
    RDFieldDefinition* shoutedField = nullptr;
    auto* manager = dynamic_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    ASSERT_EQ(manager->findOrCreateDatabaseField(u"orders", u"CUSTOMER_ID", 3, shoutedField), 0u);
    ComPtr<IDispatch> proxy;
    ASSERT_EQ(shoutedField->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(proxy.out())), S_OK);
    LinkArgument byObject(dbArgObject(proxy.get()));
    // The variant needs a reference of its own, because LinkArgument releases one when it clears
    // the variant and proxy releases another.
    proxy->AddRef();
    LinkArgument destinationFields(dbArgLong(1));
    ComPtr<ITableLink> refused;
    EXPECT_EQ(addLink(1, 2, byObject.value, destinationFields.value, lmJTEqual, lmLTLookupProduct, refused),
        E_INVALIDARG);
    EXPECT_FALSE(refused);
    // The one link is that made above with the other report's table; the refused call neither
    // added to it nor removed it.
    EXPECT_EQ(linkCount(), 1);
}

TEST_F(TableLinksTest, AFailingAddLeavesTheLinksAsTheyWere)
{
    engineLink(1, 2, 2, 1, QELinkEqual);
    // Thirty-three entries are one more than the 32 pairs a link may have.
    const std::vector<LONG> tooMany(33, 1);
    struct Case {
        const char* what;
        VARIANT sourceFields;
        VARIANT destinationFields;
        HRESULT expected;
    };
    // A number past the table's last field gives error 31828, while the other unusable entries
    // give E_INVALIDARG. In the case of 1 and 0 the first pair is valid and the second is not, yet
    // the link must stay untouched, so the whole list is checked first. The plain text customer_id
    // is refused because it lacks the {table.field} form.
    Case cases[] = {
        {"a field past the destination's", linkFieldNumbers({1}), linkFieldNumbers({99}), tableLinksFailure(31828)},
        {"a field past the source's", dbArgLong(40), dbArgLong(1), tableLinksFailure(31828)},
        {"a field number below 1", linkFieldNumbers({1, 0}), linkFieldNumbers({1, 2}), E_INVALIDARG},
        {"an object that is no field", linkFieldNumbers({1}), dbArgObject(nullptr), E_INVALIDARG},
        {"an entry of another type", linkFieldNumbers({1}), dbArgText(u"customer_id"), E_INVALIDARG},
        {"a name of no field", linkFieldNames({u"{orders.nothing}"}), linkFieldNumbers({1}), E_INVALIDARG},
        {"a field of another table", linkFieldNames({u"{customers.city}"}), linkFieldNumbers({1}), E_INVALIDARG},
        {"more than 32 pairs", linkFieldNumbers(tooMany), linkFieldNumbers(tooMany), E_INVALIDARG},
        {"no pairs", linkFieldNumbers({}), linkFieldNumbers({1}), E_INVALIDARG},
    };
    for (Case& test : cases) {
        ComPtr<ITableLink> made;
        // A left outer join is requested while the existing link is an equal join, so a
        // replacement that slipped through would show in the join type read below.
        EXPECT_EQ(addLink(1, 2, test.sourceFields, test.destinationFields, lmJTLeftOuter, lmLTLookupProduct, made),
            test.expected)
            << test.what;
        EXPECT_FALSE(made) << test.what;
        // The cases hold bare variants without an owner, so each is cleared here after its only
        // use. The loop takes them by reference for that reason.
        VariantClear(&test.sourceFields);
        VariantClear(&test.destinationFields);
        ASSERT_EQ(linkCount(), 1) << test.what;
        ComPtr<ITableLink> kept = linkAt(1);
        LMLinkJoinType joinType = lmJTAdvance;
        ASSERT_EQ(kept->get_JoinType(&joinType), S_OK);
        EXPECT_EQ(joinType, lmJTEqual) << test.what;
        EXPECT_EQ(pairOf(kept.get(), 0), std::make_pair(std::u16string(u"customer_id"), std::u16string(u"customer_id")))
            << test.what;
    }
}

TEST_F(TableLinksTest, NoTableOrATableThatIsGoneIsRefused)
{
    LinkArgument sourceFields(dbArgLong(1));
    LinkArgument destinationFields(dbArgLong(1));
    // The table objects are fetched while all three tables exist, so that lines can outlive the
    // table it stands for.
    ComPtr<IDatabaseTable> orders = item(1);
    ComPtr<IDatabaseTable> lines = item(3);
    ComPtr<ITableLink> made;
    EXPECT_EQ(links->Add(orders.get(), nullptr, sourceFields.value, destinationFields.value, lmJTEqual,
                  lmLTLookupProduct, VARIANT_FALSE, -1, made.out()),
        E_INVALIDARG);
    // A missing place for the result is refused with E_POINTER although both tables and both
    // fields are usable.
    EXPECT_EQ(links->Add(orders.get(), lines.get(), sourceFields.value, destinationFields.value, lmJTEqual,
                  lmLTLookupProduct, VARIANT_FALSE, -1, nullptr),
        E_POINTER);
    ASSERT_EQ(tables->Delete(3), S_OK);
    // Only failure is required here, not a particular code, for a table object whose table has
    // been deleted.
    EXPECT_FALSE(SUCCEEDED(links->Add(orders.get(), lines.get(), sourceFields.value, destinationFields.value,
        lmJTEqual, lmLTLookupProduct, VARIANT_FALSE, -1, made.out())));
    EXPECT_FALSE(made);
    EXPECT_EQ(linkCount(), 0);
}

TEST_F(TableLinksTest, ALinkObjectWhoseLinkIsGoneFailsAndReadsItAgainOnceItIsBack)
{
    engineLink(1, 2, 2, 1, QELinkEqual);
    // Nothing is read from the object before the link is deleted, so it has no earlier values to
    // fall back on and its first read must fail.
    ComPtr<ITableLink> link = linkAt(1);
    ASSERT_EQ(links->Delete(1), S_OK);
    LMLinkJoinType joinType = lmJTAdvance;
    EXPECT_EQ(link->get_JoinType(&joinType), tableLinksFailure(16764));
    EXPECT_EQ(takeDbErrorDescription(), u"Lumora Reports: Link Error");
    // The join type started as lmJTAdvance, so a failing read still writes lmJTEqual into the
    // caller's variable.
    EXPECT_EQ(joinType, lmJTEqual);
    ComPtr<IDatabaseTable> table;
    EXPECT_EQ(link->get_SourceTable(table.out()), tableLinksFailure(16764));
    EXPECT_FALSE(table);

    // The link returns with another comparison, so the value read next can only come from the new
    // link.
    engineLink(1, 2, 2, 1, QELinkGreaterThan);
    ASSERT_EQ(link->get_JoinType(&joinType), S_OK) << "a failed read is tried again";
    EXPECT_EQ(joinType, lmJTGreaterThan);
    // Together with the greater-than pair, this equal pair would make a fresh read report
    // lmJTAdvance. The object still answers lmJTGreaterThan because its first successful read is
    // kept.
    engineLink(1, 3, 2, 1, QELinkEqual);
    ASSERT_EQ(link->get_JoinType(&joinType), S_OK);
    EXPECT_EQ(joinType, lmJTGreaterThan) << "a read snapshot is kept";
}

TEST_F(TableLinksTest, ItemCountAndTheEnumeratorListOnePerPairOfLinkedTables)
{
    // The first and third links join the same tables and fall into one entry, so three links give
    // two entries.
    engineLink(1, 2, 2, 1, QELinkEqual);
    engineLink(3, 1, 1, 1, QELinkEqual);
    engineLink(1, 3, 2, 1, QELinkEqual);
    EXPECT_EQ(linkCount(), 2);
    for (const LONG index : {LONG(0), LONG(3)}) {
        ComPtr<ITableLink> link;
        EXPECT_EQ(links->get_Item(index, link.out()), DISP_E_BADINDEX) << index;
        EXPECT_FALSE(link);
    }
    std::vector<ComPtr<ITableLink>> walked;
    // The helper's fatal failures leave only the helper, so this wrapper ends the test as well
    // when the walk fails.
    ASSERT_NO_FATAL_FAILURE(walkDbEnumerator(*links, IID_ITableLink, walked));
    std::vector<std::u16string> sources;
    for (const ComPtr<ITableLink>& link : walked)
        sources.push_back(tableNameOf(link.get(), true));
    // Entries follow the first link made for each pair of tables: orders comes from the first call
    // and order_lines from the second, while the third adds no entry.
    EXPECT_EQ(sources, (std::vector<std::u16string>{u"orders", u"order_lines"}));
    EXPECT_EQ(links->get_Count(nullptr), E_POINTER);
    ComPtr<IDatabase> parent;
    ASSERT_EQ(links->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(parent.get(), database.get());
}

} // namespace
