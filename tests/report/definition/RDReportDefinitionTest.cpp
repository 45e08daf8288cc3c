/*
 * Exercises what a report definition holds: sort and bursting lists, XML names, options, strings,
 * object lists, subreports and alerts. The main fixture makes the default area pairs, attaches a
 * recording view and then ends the structure change, so the hints a test reads come from its own
 * calls. One table of accessors puts the three field lists through the same out-of-memory checks
 * under a cap on block allocations. Ownership runs through the list tests: an accepted entry
 * belongs to the list, a refused one stays with the caller, and a setter copies. Designer options
 * and the message sink outlast a test, so they are put back or cleared.
 */
#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/user/MessageBox.h"
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "report/objects/RDSubreportObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/foundation/document/DocumentTestSupport.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/report/TestObjects.h"

using namespace reporttest;

namespace {

class DefinitionTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_report.document->AddView(&m_view);
        m_report.definition->setChangingStructure(false);
        m_field = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::CurrencyType);
    }

    std::vector<LPARAM> hints() const
    {
        std::vector<LPARAM> result;
        for (const doctest::HeardUpdate& update : m_view.updates)
            result.push_back(update.hint);
        return result;
    }

    // The view outlives the document, which lets it go when it is deleted.
    doctest::RecordingView m_view;
    TestReport m_report;
    RDFieldDefinition* m_field = nullptr;
};

// A definition is born inside a structure change, with margins not set and no area pairs, and has
// the report kind of its document. Without a document the kind is 0 and the definition is its own
// top level.
TEST_F(ReportTest, NewDefinitionHasTheValuesOfTheTable)
{
    RDReportDocument* document = new RDReportDocument;
    document->setReportKind(2);
    RDReportDefinition definition(document);
    EXPECT_TRUE(definition.isChangingStructure());
    EXPECT_EQ(definition.getReportKind(), 2);
    EXPECT_EQ(definition.getRefreshingPrinter(), 0);
    EXPECT_EQ(definition.getFieldManager(), nullptr);
    for (int32_t margin : definition.getPageMargins())
        EXPECT_EQ(margin, RDReportDefinition::NotSet);
    EXPECT_EQ(definition.getAreaPairCount(), 0);
    EXPECT_EQ(definition.getCompatibilityFlag(), 1);
    EXPECT_EQ(definition.getDisplayAlertsOnRefresh(), 1);
    EXPECT_EQ(definition.getFontSizePercent(), 100);
    EXPECT_EQ(definition.getPageWidthMultiplier(), 1);
    EXPECT_EQ(definition.getConvertReportPartLinks(), 1);
    EXPECT_EQ(definition.getComplexScriptSupport(), 1);
    EXPECT_EQ(definition.getStringCompareMode(), 0);
    uintptr_t context = 5;
    EXPECT_EQ(definition.getStringCompareRoutine(context), nullptr);
    ASSERT_NE(definition.getXmlTag(), nullptr);
    EXPECT_TRUE(definition.getXmlTag()->getName().IsEmpty());
    EXPECT_EQ(definition.getMultiColumnInfo().printingDirection, 1);
    // Taking the flag also clears it, so the second call gives 0.
    EXPECT_EQ(definition.takeOlapGridRefreshPending(), 1);
    EXPECT_EQ(definition.takeOlapGridRefreshPending(), 0);
    RDReportDefinition alone;
    EXPECT_EQ(alone.getDocument(), nullptr);
    EXPECT_EQ(alone.getReportKind(), 0);
    EXPECT_EQ(alone.getTopLevelDefinition(), &alone);
    delete document;
}

// The option is read when the definition is constructed, so the former source can be put back
// before the value is checked.
TEST_F(ReportTest, ComplexScriptSupportComesFromTheDesignersOption)
{
    // SetDesignerOptionsSource returns the source it replaces. Unless that is handed back, later
    // tests would see the options set here.
    RDDesignerOptionsSource previous = SetDesignerOptionsSource([](RDDesignerOptions& options) {
        options.complexScriptSupport = 0;
    });
    RDReportDefinition definition;
    SetDesignerOptionsSource(previous);
    EXPECT_EQ(definition.getComplexScriptSupport(), 0);
}

// The index decides what happens: equal to the count it appends, below the count it replaces, and
// above it the call returns 0. With one entry in the list, index 1 is accepted and index 2 is not.
TEST_F(DefinitionTest, SortFieldsInsertAtCountAppendAndPastItAreRefused)
{
    RDReportDefinition* definition = m_report.definition;
    auto* first = new RDSortField(m_field, 0);
    EXPECT_EQ(definition->insertRecordSortField(0, first), 1);
    auto* refused = new RDSortField(m_field, 1);
    EXPECT_EQ(definition->insertRecordSortField(2, refused), 0);
    delete refused;
    EXPECT_EQ(definition->insertRecordSortField(0, nullptr), 0);
    auto* second = new RDSortField(m_field, 1);
    EXPECT_EQ(definition->insertRecordSortField(1, second), 1);
    EXPECT_EQ(definition->getNRecordSortFields(), 2);
    // An index below the count replaces, deleting the old field.
    auto* replacement = new RDSortField(m_field, 1);
    EXPECT_EQ(definition->insertRecordSortField(0, replacement), 1);
    EXPECT_EQ(definition->getRecordSortField(0), replacement);
    EXPECT_EQ(definition->getNRecordSortFields(), 2);
    // The entry put in its own place again is kept, watched once.
    EXPECT_EQ(definition->insertRecordSortField(0, replacement), 1);
    EXPECT_EQ(definition->getRecordSortField(0), replacement);
    // The one dependent is the list itself. A second would mean that the entry had been watched
    // again without the first watch being given up.
    EXPECT_EQ(replacement->getDependentCount(), 1);
    EXPECT_EQ(definition->deleteRecordSortField(5), 0);
    EXPECT_EQ(definition->deleteRecordSortField(1), 1);
    EXPECT_EQ(definition->getNRecordSortFields(), 1);
    EXPECT_TRUE(m_report.document->IsModified());
}

// The list watches its entries as a dependent. When an entry sends hint 2 on going away, the list
// drops it by itself, and the count falls from 1 to 0.
TEST_F(DefinitionTest, SortFieldGoingAwayLeavesItsList)
{
    auto* field = new RDSortField(m_field, 0);
    ASSERT_EQ(m_report.definition->insertRecordSortField(0, field), 1);
    field->notifyDependents(2, nullptr);
    EXPECT_EQ(m_report.definition->getNRecordSortFields(), 0);
}

// The setter makes entries of its own with the same direction, so the caller's list keeps its
// entries and has to delete them at the end.
TEST_F(DefinitionTest, SettingSortFieldsCopiesThem)
{
    RDSortFieldList list;
    list.add(new RDSortField(m_field, 1));
    list.add(new RDSortField(m_field, 0));
    ASSERT_EQ(m_report.definition->setRecordSortFields(list), Status::Ok);
    ASSERT_EQ(m_report.definition->getNRecordSortFields(), 2);
    EXPECT_NE(m_report.definition->getRecordSortField(0), list.field(0));
    EXPECT_EQ(m_report.definition->getRecordSortField(0)->getDirection(), 1);
    list.deleteAll();
}

// Each field list of the definition, reached through its own accessors.
struct FieldListAccess {
    const char* name;
    std::function<CSObjectWithDependencies*(RDFieldDefinition*)> make;
    std::function<int32_t(RDReportDefinition&, int32_t, CSObjectWithDependencies*)> insert;
    // Sets the list to `count` entries on `field`, with only `allowed` block
    // allocations for the setter.
    std::function<uint32_t(RDReportDefinition&, RDFieldDefinition*, int32_t count, int32_t allowed)> set;
    std::function<int32_t(RDReportDefinition&)> count;
    std::function<CSObjectWithDependencies*(RDReportDefinition&, int32_t)> entry;
};

// Runs one of the list setters under a cap on block allocations. The setter copies, so the source
// list and its entries are deleted here whatever the status.
template <typename List, typename Make>
uint32_t setWithLimit(uint32_t (RDReportDefinition::*set)(const List&), Make make, RDReportDefinition& definition,
    RDFieldDefinition* field, int32_t count, int32_t allowed)
{
    // Filled before the limit takes hold, so that the cap counts the setter's allocations and not
    // these. The inner scope lifts the cap again before the cleanup.
    List list;
    for (int32_t i = 0; i < count; ++i)
        EXPECT_TRUE(list.add(make(field)));
    uint32_t status = 0;
    {
        AfxBlockAllocationLimit limit(allowed);
        status = (definition.*set)(list);
    }
    list.deleteAll();
    return status;
}

RDSortField* makeSortField(RDFieldDefinition* field)
{
    return new RDSortField(field, RDSortField::Descending);
}

RDBurstingField* makeBurstingField(RDFieldDefinition* field)
{
    return new RDBurstingField(field);
}

// One row per list, built once on the first call. A row's insert casts the entry to the type its
// own make produces, so an entry made by the bursting row must not be passed to a sort row, nor
// the other way round.
const std::vector<FieldListAccess>& fieldLists()
{
    static const std::vector<FieldListAccess> lists = {
        {"record sort", makeSortField,
            [](RDReportDefinition& d, int32_t i, CSObjectWithDependencies* e) {
                return d.insertRecordSortField(i, static_cast<RDSortField*>(e));
            },
            [](RDReportDefinition& d, RDFieldDefinition* f, int32_t n, int32_t allowed) {
                return setWithLimit(&RDReportDefinition::setRecordSortFields, makeSortField, d, f, n, allowed);
            },
            [](RDReportDefinition& d) { return d.getNRecordSortFields(); },
            [](RDReportDefinition& d, int32_t i) -> CSObjectWithDependencies* { return d.getRecordSortField(i); }},
        {"group sort", makeSortField,
            [](RDReportDefinition& d, int32_t i, CSObjectWithDependencies* e) {
                return d.insertGroupSortField(i, static_cast<RDSortField*>(e));
            },
            [](RDReportDefinition& d, RDFieldDefinition* f, int32_t n, int32_t allowed) {
                return setWithLimit(&RDReportDefinition::setGroupSortFields, makeSortField, d, f, n, allowed);
            },
            [](RDReportDefinition& d) { return d.getNGroupSortFields(); },
            [](RDReportDefinition& d, int32_t i) -> CSObjectWithDependencies* { return d.getGroupSortField(i); }},
        {"bursting", makeBurstingField,
            [](RDReportDefinition& d, int32_t i, CSObjectWithDependencies* e) {
                return d.insertBurstingField(i, static_cast<RDBurstingField*>(e));
            },
            [](RDReportDefinition& d, RDFieldDefinition* f, int32_t n, int32_t allowed) {
                return setWithLimit(&RDReportDefinition::setBurstingFields, makeBurstingField, d, f, n, allowed);
            },
            [](RDReportDefinition& d) { return d.getNBurstingFields(); },
            [](RDReportDefinition& d, int32_t i) -> CSObjectWithDependencies* { return d.getBurstingField(i); }},
    };
    return lists;
}

// A snapshot of addresses. Comparing two of them shows that the list holds the very same entries
// in the same order, not equal copies.
std::vector<CSObjectWithDependencies*> entriesOf(const FieldListAccess& list, RDReportDefinition& definition)
{
    std::vector<CSObjectWithDependencies*> entries;
    for (int32_t i = 0; i < list.count(definition); ++i)
        entries.push_back(list.entry(definition, i));
    return entries;
}

// The setter is run with 0, 1, 2 and so on allocations until it succeeds, so a failure is provoked
// at each point where it takes a block. After a failure the two old entries must still be there,
// in order.
TEST_F(DefinitionTest, SettingAFieldListThatRunsOutOfMemoryKeepsTheOldList)
{
    RDReportDefinition& definition = *m_report.definition;
    for (const FieldListAccess& list : fieldLists()) {
        SCOPED_TRACE(list.name);
        ASSERT_EQ(list.insert(definition, 0, list.make(m_field)), 1);
        ASSERT_EQ(list.insert(definition, 1, list.make(m_field)), 1);
        const std::vector<CSObjectWithDependencies*> old = entriesOf(list, definition);
        // Each allocation of the setter fails in turn, until it has enough.
        uint32_t status = Status::MemoryFull;
        int32_t allowed = 0;
        // The bound of 64 ends the loop if the setter never succeeds; status then still says
        // MemoryFull, and the assertion after the loop fails.
        for (; allowed < 64; ++allowed) {
            // The error kept from the pass before would otherwise satisfy the check on
            // GetCurrentError.
            static_cast<void>(ClearCurrentError());
            status = list.set(definition, m_field, 3, allowed);
            if (status == Status::Ok)
                break;
            SCOPED_TRACE(allowed);
            EXPECT_EQ(status, Status::MemoryFull);
            EXPECT_EQ(GetCurrentError().getCode(), Status::MemoryFull);
            EXPECT_EQ(entriesOf(list, definition), old);
            // One dependent means the old entry is still watched by its list: the failed attempt
            // neither took that watch away nor added one.
            for (CSObjectWithDependencies* entry : old)
                EXPECT_EQ(entry->getDependentCount(), 1);
        }
        ASSERT_EQ(status, Status::Ok);
        // The allowances 0 and 1 have both failed, so a failure that follows a successful
        // allocation was met too.
        EXPECT_GT(allowed, 1);
        ASSERT_EQ(list.count(definition), 3);
        // The new entries are watched: one whose field goes away leaves.
        list.entry(definition, 1)->notifyDependents(RDSortField::DestroyedHint, nullptr);
        EXPECT_EQ(list.count(definition), 2);
        // An empty list needs no block, so clearing works even with an allowance of 0.
        ASSERT_EQ(list.set(definition, m_field, 0, 0), Status::Ok);
        EXPECT_EQ(list.count(definition), 0);
    }
}

// An insertion may need two blocks, one for the watch on the entry and one when the list has to
// grow. Either can fail, and the list and the entry must then be as they were.
TEST_F(DefinitionTest, InsertingIntoAFieldListThatRunsOutOfMemoryChangesNothing)
{
    RDReportDefinition& definition = *m_report.definition;
    for (const FieldListAccess& list : fieldLists()) {
        SCOPED_TRACE(list.name);
        ASSERT_EQ(list.insert(definition, 0, list.make(m_field)), 1);
        CSObjectWithDependencies* kept = list.entry(definition, 0);
        // No block for the new entry's watch: the entry it would replace
        // stays, and the refused one is the caller's.
        for (int32_t index : {0, 1}) {
            SCOPED_TRACE(index);
            std::unique_ptr<CSObjectWithDependencies> refused(list.make(m_field));
            static_cast<void>(ClearCurrentError());
            {
                AfxBlockAllocationLimit noMemory(0);
                EXPECT_EQ(list.insert(definition, index, refused.get()), 0);
            }
            EXPECT_EQ(GetCurrentError().getCode(), Status::MemoryFull);
            EXPECT_EQ(entriesOf(list, definition), std::vector<CSObjectWithDependencies*>{kept});
        }
        // The watch has its block but the list cannot grow: the watch is
        // given back. Entries are appended with one block each, for their
        // watches, until one needs the list's block to grow.
        std::vector<CSObjectWithDependencies*> entries{kept};
        for (;;) {
            ASSERT_LT(entries.size(), 64u) << "the list never needed to grow";
            std::unique_ptr<CSObjectWithDependencies> appended(list.make(m_field));
            int32_t inserted = 0;
            {
                AfxBlockAllocationLimit oneBlock(1);
                inserted = list.insert(definition, static_cast<int32_t>(entries.size()), appended.get());
            }
            // The watch used up the single block and the growth then failed. No dependent is left
            // on the entry, so it can be freed without the list hearing of it.
            if (inserted == 0) {
                EXPECT_EQ(appended->getDependentCount(), 0);
                EXPECT_EQ(entriesOf(list, definition), entries);
                break;
            }
            // The list owns the entry now; without the release, the unique_ptr would delete
            // something the list still holds.
            entries.push_back(appended.release());
        }
        // Runs over the test's own vector, because the definition's list shrinks with each
        // notification.
        for (CSObjectWithDependencies* entry : entries)
            entry->notifyDependents(RDSortField::DestroyedHint, nullptr);
        EXPECT_EQ(list.count(definition), 0);
    }
}

// A group keeps its top N while a sort field on its summary remains. With two such fields the
// first deletion leaves 5 and the second, again at index 0, brings it to 0. A third finds nothing
// and returns 0.
TEST_F(DefinitionTest, DeletingTheOnlyGroupSortFieldOfAGroupResetsItsTopN)
{
    auto* pair = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(pair));
    RDGroupOptions options(m_field, 0, 0);
    options.setGroupSortOptions(5, 1, 0);
    pair->setGroupOptions(options);
    auto* summary = new RDSummaryFieldDefinition(m_report.fields, u"Sum", m_field, pair);
    ASSERT_TRUE(m_report.fields->addField(summary));
    ASSERT_EQ(m_report.definition->insertGroupSortField(0, new RDSortField(summary, 1)), 1);
    ASSERT_EQ(m_report.definition->insertGroupSortField(1, new RDSortField(summary, 0)), 1);
    EXPECT_EQ(m_report.definition->deleteGroupSortField(0, true), 1);
    EXPECT_EQ(pair->getGroupOptions().getTopN(), 5);
    EXPECT_EQ(m_report.definition->deleteGroupSortField(0, true), 1);
    EXPECT_EQ(pair->getGroupOptions().getTopN(), 0);
    EXPECT_EQ(pair->getGroupOptions().getDiscardOthers(), 0) << "the others option goes with the sorting";
    EXPECT_EQ(m_report.definition->deleteGroupSortField(0, true), 0);
}

TEST_F(DefinitionTest, BurstingFieldsFollowTheSameRules)
{
    // A refused field stays the caller's.
    RDBurstingField refused(m_field);
    // The refused field lives on the stack, so the list must not take it; index 1 is past the end
    // of an empty list.
    EXPECT_EQ(m_report.definition->insertBurstingField(1, &refused), 0);
    EXPECT_EQ(m_report.definition->insertBurstingField(0, nullptr), 0);
    auto* field = new RDBurstingField(m_field);
    EXPECT_EQ(m_report.definition->insertBurstingField(0, field), 1);
    EXPECT_EQ(m_report.definition->getBurstingField(0), field);
    field->notifyDependents(2, nullptr);
    EXPECT_EQ(m_report.definition->getNBurstingFields(), 0);
}

// The suffix goes on from names already taken: with A and A_1 there, A gives A_2. Gaps are not
// filled, so Detail, Detail_2 and DetailSection lead to Detail_3, not to the free Detail_1. An
// unused base comes back without a suffix.
TEST_F(ReportTest, UniqueXmlNamesCountOnFromTheEntriesBeginningWithTheBase)
{
    RDReportDefinition definition;
    struct Case {
        std::vector<const char16_t*> names;
        const char16_t* base;
        bool clean;
        const char16_t* result;
    };
    // Cleaning cuts the name at the colon and drops blanks, the number sign and parentheses but
    // keeps the hyphen, so Group #1: Customer.Region - A becomes Group1. The taken Order-Date does
    // not begin with Order-Datex, so it causes no suffix.
    const std::vector<Case> cases = {
        {{u"A", u"A_1"}, u"A", false, u"A_2"},
        {{}, u"A", false, u"A"},
        {{u"A"}, u"A", false, u"A_1"},
        {{u"B"}, u"A", false, u"A"},
        {{}, u"Group #1: Customer.Region - A", true, u"Group1"},
        {{u"Order-Date"}, u"Order-Date (x)", true, u"Order-Datex"},
        {{u"Detail", u"Detail_2", u"DetailSection"}, u"Detail", false, u"Detail_3"},
    };
    for (const Case& entry : cases) {
        RDReportDefinition fresh;
        for (const char16_t* name : entry.names)
            EXPECT_EQ(fresh.addXmlName(name), 1);
        CString result;
        fresh.makeUniqueXmlName(result, entry.base, entry.clean);
        EXPECT_EQ(result, CString(entry.result));
        // Making a name does not register it; a caller that wants it counted as taken has to add
        // it with addXmlName.
        EXPECT_EQ(fresh.getXmlNames().getSize(), static_cast<int32_t>(entry.names.size()));
    }
    EXPECT_EQ(definition.addXmlName(u"b"), 1);
    EXPECT_EQ(definition.addXmlName(u"a"), 1);
    EXPECT_EQ(definition.addXmlName(u"b"), 0);
    EXPECT_EQ(definition.getXmlNames().getAt(0), CString(u"a"));
    EXPECT_EQ(definition.isXmlNameUnused(u"a"), 0);
    EXPECT_EQ(definition.isXmlNameUnused(u"c"), 1);
}

// Names are first given by the kind of element, then cleared, then given again from the object
// names. Clearing has to come between, because a tag that already has a name keeps it.
TEST_F(DefinitionTest, XmlNamesAreGivenToEveryElementAndClearedAgain)
{
    ASSERT_EQ(m_report.definition->prepareXmlNames(), Status::Ok);
    EXPECT_EQ(m_report.definition->getXmlTag()->getName(), CString(u"FormattedReport"));
    RDAreaPair* page = m_report.definition->getPageAreaPair();
    EXPECT_EQ(page->getXmlTag()->getName(), CString(u"FormattedAreaPair"));
    EXPECT_EQ(m_report.definition->getSections().section(0)->getXmlTag()->getName(), CString(u"FormattedSection"));
    // The detail footer has no section and keeps no name.
    EXPECT_TRUE(m_report.definition->getDetailArea()->getFooterArea()->getXmlTag()->getName().IsEmpty());
    m_report.definition->clearXmlTags();
    EXPECT_TRUE(page->getXmlTag()->getName().IsEmpty());
    EXPECT_EQ(m_report.definition->getXmlNames().getSize(), 0);
    m_report.definition->setXmlUseObjectNames(true);
    ASSERT_EQ(m_report.definition->prepareXmlNames(), Status::Ok);
    EXPECT_EQ(m_report.definition->getXmlTag()->getName(), CString(u"Report"));
}

// A tag named beforehand keeps its name, and that name is registered along with the generated
// ones. The line object gets the name UnknownObject and the flag 1, while the text object gets a
// name for its kind and the flag 0.
TEST_F(DefinitionTest, SectionsAndUnnamedObjectsNameTheirXmlTagsThemselves)
{
    RDSection* detail = m_report.definition->getDetailArea()->getHeaderArea()->getSection(0);
    RDSection* pageHeader = m_report.definition->getPageAreaPair()->getHeaderArea()->getSection(0);
    TestObject* text = place(detail, RECT{0, 0, 10, 10}, TestObject::Kind::text);
    TestObject* named = place(detail, RECT{0, 20, 10, 30}, TestObject::Kind::text);
    TestObject* line = place(detail, RECT{0, 40, 10, 50}, TestObject::Kind::line);
    named->getXmlTag()->setName(u"Kept");
    ASSERT_EQ(m_report.definition->prepareXmlNames(), Status::Ok);
    EXPECT_EQ(text->getXmlTag()->getName(), CString(u"FormattedText"));
    EXPECT_EQ(text->getXmlTag()->getFlag(), 0);
    EXPECT_EQ(named->getXmlTag()->getName(), CString(u"Kept"));
    EXPECT_EQ(line->getXmlTag()->getName(), CString(u"UnknownObject"));
    EXPECT_EQ(line->getXmlTag()->getFlag(), 1);
    const std::pair<const char*, const char16_t*> registered[] = {{"FormattedText", u"FormattedText"},
        {"Kept", u"Kept"}, {"UnknownObject", u"UnknownObject"}, {"FormattedSection", u"FormattedSection"}};
    for (const auto& [what, name] : registered)
        EXPECT_TRUE(m_report.definition->getXmlNames().contains(name, true)) << what;
    // Page sections are flagged, other sections are not.
    EXPECT_EQ(pageHeader->getXmlTag()->getFlag(), 1);
    EXPECT_EQ(detail->getXmlTag()->getFlag(), 0);

    // Clearing takes away Kept as well, so both text objects are named anew; the second finds Text
    // taken and becomes Text_1.
    m_report.definition->clearXmlTags();
    m_report.definition->setXmlUseObjectNames(true);
    ASSERT_EQ(m_report.definition->prepareXmlNames(), Status::Ok);
    EXPECT_EQ(text->getXmlTag()->getName(), CString(u"Text"));
    EXPECT_EQ(named->getXmlTag()->getName(), CString(u"Text_1"));
    // A section's descriptive name comes from its description for tags.
    RDReportDefinition fresh;
    CString stem;
    // A fresh definition has no names taken, so the stem comes without a suffix. The comparison
    // covers just the start of the section's name, which may carry one.
    fresh.makeUniqueXmlName(stem, detail->getDescriptionForTag(), true);
    ASSERT_FALSE(stem.IsEmpty());
    EXPECT_EQ(detail->getXmlTag()->getName().Left(stem.GetLength()), stem);
}

// Setting a value that is already there tells the views nothing. During a structure change the new
// value is stored, yet no hint goes out, so the count stays at 4.
TEST_F(DefinitionTest, OptionSettersUpdateTheViewsOnlyOnAChangeOutsideAStructureChange)
{
    RDReportDefinition* definition = m_report.definition;
    definition->setSuppressPrintingIfNoRecords(true);
    definition->setSuppressPrintingIfNoRecords(true);
    definition->setShowAllHeadersOnDrillDown(true);
    definition->setStringCompareMode(1);
    definition->setPerformGroupingOnServer(true, true);
    definition->setAlwaysSortLocally(true);
    EXPECT_EQ(hints(), (std::vector<LPARAM>{1051, 1070, 1046, 1064}));
    definition->setChangingStructure(true);
    definition->setSuppressPrintingIfNoRecords(false);
    EXPECT_EQ(hints().size(), 4u);
    EXPECT_EQ(definition->getSuppressPrintingIfNoRecords(), 0);
}

// Without the index option the call is ignored and the setting stays 0. With it the setting goes
// through and switches the conversion of nulls from 1 to 0. The second argument is false, so the
// views hear nothing even of the call that changes something.
TEST_F(DefinitionTest, GroupingOnServerNeedsTheIndexOptionAndSwitchesOffNullConversion)
{
    RDReportDefinition* definition = m_report.definition;
    definition->getReportOptions().useIndexForSpeed = 0;
    definition->setPerformGroupingOnServer(true, false);
    EXPECT_EQ(definition->getPerformGroupingOnServer(), 0);
    definition->getReportOptions().useIndexForSpeed = 1;
    definition->getReportOptions().convertNullFieldToDefault = 1;
    definition->setPerformGroupingOnServer(true, false);
    EXPECT_EQ(definition->getPerformGroupingOnServer(), 1);
    EXPECT_EQ(definition->getReportOptions().convertNullFieldToDefault, 0);
    EXPECT_TRUE(hints().empty());
}

// Mode 1 gives a comparison that ignores case, mode 0 one that heeds it. The routine is fetched
// again after the mode changes, and it is called with the context that came back with it; the 9
// put there first shows that the call writes 0.
TEST_F(DefinitionTest, StringCompareRoutineFollowsTheMode)
{
    uintptr_t context = 9;
    m_report.definition->setStringCompareMode(1);
    RDReportDefinition::StringCompareRoutine compare = m_report.definition->getStringCompareRoutine(context);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(compare(u"abc", u"ABC", context), 0);
    m_report.definition->setStringCompareMode(0);
    compare = m_report.definition->getStringCompareRoutine(context);
    EXPECT_NE(compare(u"abc", u"ABC", context), 0);
}

// With false, compare mode 0 goes with the case-sensitive setting made here. With true, that
// setting is reset to 0 and the mode becomes 1.
TEST_F(DefinitionTest, DefaultOptionsComeFromTheDesignersGroups)
{
    RDDesignerOptionsSource previous = SetDesignerOptionsSource([](RDDesignerOptions& options) {
        options.indexSpeed = 1;
        options.groupingOnServer = 1;
        options.alwaysSortLocally = 1;
        options.displayAlertsOnRefresh = 0;
        options.keepImageColourDepth = 1;
    });
    m_report.definition->getReportOptions().caseSensitiveSQLData = 1;
    m_report.definition->applyDefaultOptions(false);
    // Put back before the second applyDefaultOptions, which therefore no longer sees the options
    // above.
    SetDesignerOptionsSource(previous);
    EXPECT_EQ(m_report.definition->getPerformGroupingOnServer(), 1);
    EXPECT_EQ(m_report.definition->getAlwaysSortLocally(), 1);
    EXPECT_EQ(m_report.definition->getDisplayAlertsOnRefresh(), 0);
    EXPECT_EQ(m_report.definition->getRetainOriginalImageColorDepth(), 1);
    EXPECT_EQ(m_report.definition->getStringCompareMode(), 0);
    m_report.definition->applyDefaultOptions(true);
    EXPECT_EQ(m_report.definition->getReportOptions().caseSensitiveSQLData, 0);
    EXPECT_EQ(m_report.definition->getStringCompareMode(), 1);
}

// A lookup that finds nothing, even before there is a map, returns 0 and leaves the output alone,
// so a caller may preset a default. Keys are matched by case: k is found, K is not.
TEST_F(DefinitionTest, StringMapIsMadeOnFirstInsertion)
{
    CString value = u"unchanged";
    EXPECT_EQ(m_report.definition->lookupString(u"k", value), 0);
    EXPECT_EQ(value, CString(u"unchanged"));
    EXPECT_TRUE(m_report.definition->insertString(u"k", u"v"));
    EXPECT_EQ(m_report.definition->lookupString(u"k", value), 1);
    EXPECT_EQ(value, CString(u"v"));
    EXPECT_EQ(m_report.definition->lookupString(u"K", value), 0);
}

// The answer is false at first and true once the special field has been fetched and given a use.
// That use is given back at the end, so the field's count is even again.
TEST_F(DefinitionTest, TotalPageCountIsRequiredWhileItsSpecialFieldIsInUse)
{
    EXPECT_FALSE(m_report.definition->requiresTotalPageCount());
    RDSpecialVarFieldDefinition* total = nullptr;
    ASSERT_EQ(m_report.fields->getSpecialField(RDSpecialVarFieldDefinition::TotalPageCount, total), Status::Ok);
    EXPECT_EQ(total->getName(), CString(u"Total Page Count"));
    total->addUse();
    EXPECT_TRUE(m_report.definition->requiresTotalPageCount());
    total->releaseUse();
}

// Registering twice is harmless for the list of all objects, which keeps 1 entry, but the list of
// linked objects takes the same object again and has 2. Removing an object that is no longer
// listed does nothing.
TEST_F(DefinitionTest, ObjectListsRegisterOnceWhereTheRulesSay)
{
    RDSection* detail = m_report.definition->getSection(4, 0, 0, true);
    auto* object = new RDReportObject(detail);
    detail->addObject(object);
    m_report.definition->addChartObject(object);
    m_report.definition->addChartObject(object);
    m_report.definition->addToAllObjects(object);
    m_report.definition->addToAllObjects(object);
    m_report.definition->addLinkedObject(object);
    m_report.definition->addLinkedObject(object);
    EXPECT_EQ(m_report.definition->getAllObjects().getSize(), 1);
    EXPECT_EQ(m_report.definition->getLinkedObjects().getSize(), 2);
    m_report.definition->removeFromAllObjects(object);
    m_report.definition->removeFromAllObjects(object);
    EXPECT_EQ(m_report.definition->getAllObjects().getSize(), 0);
    m_report.definition->removeChartObject(object);
}

class WarningTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The sink is shared between tests, so messages from earlier ones must go before any are
        // counted.
        GetHeadlessMessageSink().clear();
    }
};

// The texture warning is for files older than 10.3. The major number decides first: 9.9 gets it
// although its 9 is larger than 3, and 11.0 does not although its 0 is smaller.
TEST_F(WarningTest, WarningIsShownOnceAndOnlyForOlderFiles)
{
    struct Case {
        uint16_t major;
        uint16_t minor;
        bool shown;
    };
    const Case cases[] = {{10, 2, true}, {10, 3, false}, {11, 0, false}, {9, 9, true}};
    for (const Case& entry : cases) {
        GetHeadlessMessageSink().clear();
        RDReportDocument document;
        document.setVersion(entry.major, entry.minor, 9);
        MissingTexturesWarning warning;
        warning.show(&document);
        warning.show(&document);
        // The warning counts as shown even for a newer file, where no message appeared.
        EXPECT_TRUE(warning.wasShown());
        ASSERT_EQ(GetHeadlessMessageSink().shown().size(), entry.shown ? 1u : 0u) << entry.major << "." << entry.minor;
        if (entry.shown) {
            EXPECT_NE(GetHeadlessMessageSink().shown()[0].text.find(u"chart textures"), std::u16string::npos);
        }
    }
    GetHeadlessMessageSink().clear();
    ImplodeDLLWarning implode;
    implode.show(nullptr);
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
}

// Parent and child definitions find each other through their documents. The child document is made
// under the report's document, so the report's definition is both its parent and its top level.
TEST_F(DefinitionTest, SubreportLookupsGoThroughTheSubDocuments)
{
    auto* child = new RDReportDocument(m_report.document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    EXPECT_EQ(child->getReportDefinition()->getParentDefinition(), m_report.definition);
    EXPECT_EQ(child->getReportDefinition()->getTopLevelDefinition(), m_report.definition);
    EXPECT_EQ(m_report.definition->getParentDefinition(), nullptr);
    RDSection* detail = m_report.definition->getSection(4, 0, 0, true);
    // The subreport object refers to its document by number, so the child document is made first.
    // The object is then registered with the definition, where findSubreportObject leads back from
    // the document to the object.
    auto* subreport = new RDSubreportObject(detail, child->getNumber());
    detail->addObject(subreport);
    m_report.definition->addSubreportObject(subreport);
    EXPECT_EQ(subreport->getSubreportDocument(), child);
    EXPECT_EQ(m_report.definition->findSubreportObject(child), subreport);
    EXPECT_FALSE(m_report.definition->areAllLinksComplete());
    EXPECT_EQ(m_report.definition->checkLinkObjects(), Status::NotSupported);
    m_report.definition->setMorePrintEngineErrorMessages(false);
    EXPECT_EQ(child->getReportDefinition()->getReportOptions().morePrintEngineErrorMessages, 0);
    // The child's own setter does not take effect: the 0 passed down from the parent remains.
    child->getReportDefinition()->setMorePrintEngineErrorMessages(true);
    EXPECT_EQ(child->getReportDefinition()->getReportOptions().morePrintEngineErrorMessages, 0);
    m_report.definition->removeSubreportObject(subreport);
}

} // namespace

#include "report/alerts/RDReportAlert.h"

namespace {

// The new alert has no owner yet. addAlert holds a reference to an alert it accepts; a refused one
// stays with the caller.
RDReportAlert* makeAlert(RDReportDefinition* definition, const char16_t* name, uint16_t level)
{
    auto* alert = new RDReportAlert(definition);
    alert->setName(name);
    alert->setEvaluationLevel(level);
    return alert;
}

// Starting from Low 0, High 3, Middle 1, AlsoHigh 3, sorting puts High before Low, Middle between
// the two, and AlsoHigh before High. Names are compared without regard to case, so middle is a
// duplicate of Middle, and HIGH finds High.
TEST_F(DefinitionTest, AlertsAreUniqueByNameAndSortedByLevelLargestFirst)
{
    RDReportDefinition* definition = m_report.definition;
    RDReportAlert* low = makeAlert(definition, u"Low", 0);
    RDReportAlert* high = makeAlert(definition, u"High", 3);
    RDReportAlert* middle = makeAlert(definition, u"Middle", 1);
    RDReportAlert* alsoHigh = makeAlert(definition, u"AlsoHigh", 3);
    for (RDReportAlert* alert : {low, high, middle, alsoHigh})
        EXPECT_EQ(definition->addAlert(alert), 1);
    RDReportAlert* duplicate = makeAlert(definition, u"middle", 5);
    EXPECT_EQ(definition->addAlert(duplicate), 0);
    EXPECT_EQ(definition->addAlert(nullptr), 0);
    EXPECT_EQ(definition->findAlert(u"HIGH"), high);
    EXPECT_EQ(definition->findAlert(u"none"), nullptr);
    EXPECT_EQ(high->getReferenceCount(), 1);
    definition->sortAlerts();
    // AlsoHigh, larger than Low before it, goes before the first alert that
    // is not larger than it: High.
    ASSERT_EQ(definition->getNReportAlerts(false), 4);
    EXPECT_EQ(definition->getReportAlert(0, false), alsoHigh);
    EXPECT_EQ(definition->getReportAlert(1, false), high);
    EXPECT_EQ(definition->getReportAlert(2, false), middle);
    EXPECT_EQ(definition->getReportAlert(3, false), low);
    EXPECT_EQ(definition->getReportAlert(4, false), nullptr);
    EXPECT_EQ(definition->removeAlert(duplicate), 0);
    EXPECT_EQ(definition->removeAlert(middle), 1);
    EXPECT_EQ(definition->getNReportAlerts(true), 3);
    // The list never took the duplicate, so a reference is added and released here to let the
    // count dispose of it.
    duplicate->addReference();
    duplicate->releaseReference();
}

// Alerts of equal level need not keep the order in which they were added: with levels 2, 1, 2 the
// third alert passes the first, and the result is C, A, B.
TEST_F(DefinitionTest, SortingMovesAnAlertBeforeTheFirstThatIsNotLarger)
{
    RDReportDefinition* definition = m_report.definition;
    RDReportAlert* first = makeAlert(definition, u"A", 2);
    RDReportAlert* second = makeAlert(definition, u"B", 1);
    RDReportAlert* third = makeAlert(definition, u"C", 2);
    for (RDReportAlert* alert : {first, second, third})
        ASSERT_EQ(definition->addAlert(alert), 1);
    definition->sortAlerts();
    // C is larger than B and goes before the first element not larger
    // than it: A, whose level equals its own.
    EXPECT_EQ(definition->getReportAlert(0, false), third);
    EXPECT_EQ(definition->getReportAlert(1, false), first);
    EXPECT_EQ(definition->getReportAlert(2, false), second);
}

} // namespace
