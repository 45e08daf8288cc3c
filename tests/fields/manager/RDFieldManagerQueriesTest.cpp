/*
 * Checks how the field manager counts, indexes, finds and stores its fields, using small reports
 * built inside the tests and tables of expected answers. Fields are created on the heap and handed
 * over with addField; the uses and holds then put on them decide whether database fields are
 * numbered and whether parameters and summaries pass the in-use filters. Counts are paired with
 * the matching nth query, so that both must apply the same filter. The sorted-array tests run on
 * plain keyed items without a report, while the formula index tests build, search and clear the
 * index kept by the manager. The last tests write field references to a stream or a record archive
 * and read them back, so they also cover what happens to missing or cut input.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/definitions/RDFieldDefinitionLists.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/formulas/RDSortedFormulaFieldDefinitionList.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/object/CSArchive.h"
#include "report/document/ReportStatus.h"
#include "tests/report/ReportTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// Gives each test its own report and two ways to add fields. A field passed to addField is left to
// the manager; a test that deletes one itself has to call removeField first, as the test of the
// deleted formula does.
class FieldManagerQueriesTest : public ReportTest {
protected:
    RDFormulaFieldDefinition* addFormula(const CString& name, uint32_t useKind)
    {
        auto* formula = new RDFormulaFieldDefinition(m_report.fields, name, useKind);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(m_report.fields->addField(formula));
        return formula;
    }

    RDPromptingVarFieldDefinition* addParameter(const CString& name, uint32_t type, bool used)
    {
        // Each parameter takes the next number, so numbers are distinct within a test and follow
        // the order of creation.
        auto* parameter = new RDPromptingVarFieldDefinition(m_report.fields, name, m_nextNumber++,
            RDFieldDefinition::StringType);
        parameter->setParameterType(type);
        // The use is taken here but not given back here: a test that passes true releases it
        // before it ends.
        if (used)
            parameter->addUse();
        EXPECT_TRUE(m_report.fields->addField(parameter));
        return parameter;
    }

    TestReport m_report;
    // Starts above 32767, so a lookup by number has to treat it as an unsigned 16-bit value. It
    // also leaves small numbers such as 1 free for lookups that must fail.
    uint16_t m_nextNumber = 40000;
};

// Cuts each character to a char, which is enough for the ASCII names in these tests; a character
// beyond that would be garbled. The result can be compared with the expected std::string names and
// printed in failure messages.
std::string narrow(const CString& text)
{
    std::string result;
    for (int32_t i = 0; i < text.GetLength(); ++i)
        result += static_cast<char>(text[i]);
    return result;
}

TEST_F(FieldManagerQueriesTest, FormulaFiltersCountAndIndexTheSameFormulasInListOrder)
{
    addFormula(u"a", RDFormulaFieldDefinition::ReportFormula);
    addFormula(u"g1", RDFormulaFieldDefinition::GroupNameFormula);
    // The name given here is not the one the table expects: a formula of this use kind answers
    // getName with Record Selection.
    addFormula(u"sel", RDFormulaFieldDefinition::RecordSelection);
    addFormula(u"b", RDFormulaFieldDefinition::ReportFormula);
    addFormula(u"cond", RDFormulaFieldDefinition::AlertCondition);
    addFormula(u"g2", RDFormulaFieldDefinition::GroupNameFormula);
    struct Case {
        bool reportOnly;
        bool withKind9;
        std::vector<std::string> names;
    };
    // reportOnly alone leaves the two report formulas, a and b. withKind9 then lets the group name
    // formulas back in, giving a, g1, b, g2, while the selection and the alert condition stay out.
    // Without reportOnly the second switch makes no difference.
    const Case cases[] = {
        {false, false, {"a", "g1", "Record Selection", "b", "cond", "g2"}},
        {false, true, {"a", "g1", "Record Selection", "b", "cond", "g2"}},
        {true, false, {"a", "b"}},
        {true, true, {"a", "g1", "b", "g2"}},
    };
    for (const Case& c : cases) {
        RDFieldManager& fields = *m_report.fields;
        const int32_t count = fields.getNFormulaFields(c.reportOnly, c.withKind9);
        // An ASSERT, because the loop below uses the count to index c.names; a count that is too
        // large would read past the end of the expected names.
        ASSERT_EQ(count, static_cast<int32_t>(c.names.size())) << c.reportOnly << c.withKind9;
        for (int32_t i = 0; i < count; ++i) {
            // The index counts the formulas that pass the filter, not places in the full list.
            // With reportOnly alone, index 1 is b, which is fourth in the list.
            RDFormulaFieldDefinition* formula = fields.getFormulaField(i, c.reportOnly, c.withKind9);
            ASSERT_NE(formula, nullptr);
            EXPECT_EQ(narrow(formula->getName()), c.names[i]) << c.reportOnly << c.withKind9 << i;
        }
        // The end is that of the filtered list: with two report formulas index 2 gives null,
        // although the manager holds six formulas.
        EXPECT_EQ(fields.getFormulaField(count, c.reportOnly, c.withKind9), nullptr);
        EXPECT_EQ(fields.getFormulaField(-1, c.reportOnly, c.withKind9), nullptr);
    }
    // The older two-switch form stays the report-formula filter.
    EXPECT_EQ(m_report.fields->getNFormulaFields(true), 2);
}

// Database fields take a number only while used or held; both lookups and
// the snapshot identity follow the same numbering.
TEST_F(FieldManagerQueriesTest, DatabaseFieldNumbersSkipUnusedFieldsBothWays)
{
    RDFieldManager& fields = *m_report.fields;
    auto addField = [&](const char16_t* name) {
        auto* field = new RDDatabaseFieldDefinition(&fields, u"Orders", name, RDFieldDefinition::NumberType);
        EXPECT_TRUE(fields.addField(field));
        return field;
    };
    RDDatabaseFieldDefinition* unusedFirst = addField(u"Unused");
    RDDatabaseFieldDefinition* used = addField(u"Used");
    RDDatabaseFieldDefinition* held = addField(u"Held");
    RDDatabaseFieldDefinition* unusedLast = addField(u"Later");
    used->addUse();
    // A hold gives a field its number just as a use does, so one field gets each.
    held->addHold();
    const int32_t kind = RDFieldDefinition::DatabaseKind;

    // Takes the fields that should have numbers, in list order, and checks both directions: number
    // to field and field to number. The number after the last must find nothing, and each database
    // field not in the vector must answer NoIndex.
    auto expectNumbering = [&](const std::vector<RDFieldDefinition*>& numbered) {
        for (size_t i = 0; i < numbered.size(); ++i) {
            EXPECT_EQ(fields.getFieldDefinition(kind, static_cast<uint16_t>(i)), numbered[i]) << i;
            EXPECT_EQ(fields.getFieldIndex(numbered[i]), i) << i;
        }
        EXPECT_EQ(fields.getFieldDefinition(kind, static_cast<uint16_t>(numbered.size())), nullptr);
        // getField counts by place in the whole list, used or not, so this loop also reaches the
        // fields that have no number.
        for (int32_t i = 0; i < fields.getNFields(kind); ++i) {
            RDFieldDefinition* field = fields.getField(kind, i);
            if (std::find(numbered.begin(), numbered.end(), field) == numbered.end()) {
                EXPECT_EQ(fields.getFieldIndex(field), RDFieldManager::NoIndex) << i;
            }
        }
        // A snapshot names each numbered field and finds it again.
        for (RDFieldDefinition* field : numbered) {
            LegacyBytes bytes([&](CSArchive& archive) { return RDFieldManager::storeIdentity(field, archive); });
            // Starts as null, so a load that returned Ok without setting the field would fail the
            // comparison.
            RDFieldDefinition* found = nullptr;
            auto load = [&](CSArchive& archive) { return RDFieldManager::loadIdentity(&fields, archive, found); };
            EXPECT_EQ(bytes.read(load), Status::Ok);
            EXPECT_EQ(found, field);
        }
    };
    {
        SCOPED_TRACE("an unused field before the used ones");
        // Used and Held stand at places 1 and 2 of the list but get the numbers 0 and 1, because
        // the unused field before them is passed over.
        expectNumbering({used, held});
        LegacyBytes refused([&](CSArchive& archive) {
            // A field without a number cannot be named in a snapshot, so storing it is refused.
            // The expected failure is checked here, and the lambda then returns Ok to the helper.
            EXPECT_EQ(RDFieldManager::storeIdentity(unusedFirst, archive), ReportStatus::FieldReferenceFailed);
            return Status::Ok;
        });
    }
    {
        SCOPED_TRACE("the first field gains a use");
        // Numbers follow the current uses and holds. This one use moves Used from 0 to 1 and Held
        // from 1 to 2, so a number kept from before the change would name another field.
        unusedFirst->addUse();
        expectNumbering({unusedFirst, used, held});
    }
    {
        SCOPED_TRACE("uses let go");
        // With the use of the first field and the hold on Held gone, both lose their numbers. Used
        // returns to 0 and Later, now held, becomes 1.
        unusedFirst->releaseUse();
        held->releaseHold();
        unusedLast->addHold();
        expectNumbering({used, unusedLast});
    }
    // Gives back the last use and hold, so that no count is left on a field when the report goes.
    used->releaseUse();
    unusedLast->releaseHold();
}

TEST_F(FieldManagerQueriesTest, UseKindIndexesNameTheDefinitionsFormulasEvenWithAnEmptyList)
{
    // Both formulas live on the stack and are never added to the manager, whose formula list stays
    // empty. The answers below can therefore come only from the report definition.
    RDFormulaFieldDefinition record(m_report.fields, CString(), RDFormulaFieldDefinition::RecordSelection);
    RDFormulaFieldDefinition view(m_report.fields, CString(), RDFormulaFieldDefinition::ViewTimeSelection);
    m_report.definition->setSelectionFormula(RDFormulaFieldDefinition::RecordSelection, &record);
    m_report.definition->setSelectionFormula(RDFormulaFieldDefinition::ViewTimeSelection, &view);
    struct Case {
        int32_t index;
        bool reportOnly;
        const RDFormulaFieldDefinition* expected;
    };
    // Unfiltered, an index made of 0x8000 and a use kind asks the report definition: 0x8001 gives
    // the record selection and 0x800A the view-time selection. A kind that names no formula set
    // there gives null. 0x10000 does not have the bit 0x8000 set, so it is an ordinary index past
    // the end of the empty list.
    const Case cases[] = {
        {0x8001, false, &record},
        {0x800A, false, &view},
        // Group selection is a definition kind, but none is set.
        {0x8002, false, nullptr},
        {0x8005, false, nullptr},
        {0x8000, false, nullptr},
        {0xFFFF, false, nullptr},
        {0x10000, false, nullptr},
        // Filtered, bit 0x8000 is just a large index.
        {0x8001, true, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_report.fields->getFormulaField(c.index, c.reportOnly, false), c.expected) << std::hex << c.index;
    // The definition must drop both pointers here: the report is a member of the fixture and
    // outlives these local formulas.
    m_report.definition->setSelectionFormula(RDFormulaFieldDefinition::RecordSelection, nullptr);
    m_report.definition->setSelectionFormula(RDFormulaFieldDefinition::ViewTimeSelection, nullptr);
}

TEST_F(FieldManagerQueriesTest, ParameterFiltersCountDatabaseParametersOnlyWhenAsked)
{
    // The five parameters cover used and unused report parameters, the unused types 2 and 3, and a
    // used query parameter. Their order here is the order the filtered queries must keep.
    RDPromptingVarFieldDefinition* used = addParameter(u"used", RDPromptingVarFieldDefinition::ReportParameter, true);
    RDPromptingVarFieldDefinition* procedure = addParameter(u"proc", 2, false);
    RDPromptingVarFieldDefinition* third = addParameter(u"kind3", 3, false);
    RDPromptingVarFieldDefinition* idle = addParameter(u"idle", RDPromptingVarFieldDefinition::ReportParameter, false);
    RDPromptingVarFieldDefinition* query = addParameter(u"query", RDPromptingVarFieldDefinition::QueryParameter, true);
    struct Case {
        bool inUseOnly;
        bool withDatabase;
        std::vector<RDPromptingVarFieldDefinition*> expected;
    };
    // inUseOnly keeps the two parameters with a use. withDatabase then brings back types 2 and 3
    // even without a use, giving four, while the idle report parameter stays out. Without
    // inUseOnly all five pass, whatever the second switch says.
    const Case cases[] = {
        {false, false, {used, procedure, third, idle, query}},
        {false, true, {used, procedure, third, idle, query}},
        {true, false, {used, query}},
        {true, true, {used, procedure, third, query}},
    };
    RDFieldManager& fields = *m_report.fields;
    for (const Case& c : cases) {
        const int32_t count = fields.getNPromptingVarFields(c.inUseOnly, c.withDatabase);
        ASSERT_EQ(count, static_cast<int32_t>(c.expected.size())) << c.inUseOnly << c.withDatabase;
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(fields.getPromptingVarField(i, c.inUseOnly, c.withDatabase), c.expected[i]) << i;
        // Below the total of five but past the filtered count, and past the
        // total.
        EXPECT_EQ(fields.getPromptingVarField(count, c.inUseOnly, c.withDatabase), nullptr);
        // With five parameters in total, index 5 is past the end under each of the filters.
        EXPECT_EQ(fields.getPromptingVarField(5, c.inUseOnly, c.withDatabase), nullptr);
    }
    // The third parameter has number 40002, so this also checks a number that does not fit a
    // signed 16-bit value.
    EXPECT_EQ(fields.findPromptingVarFieldById(third->getNumber()), third);
    EXPECT_EQ(fields.findPromptingVarFieldById(1), nullptr);
    // Only these two were created with a use, so only these two are released.
    used->releaseUse();
    query->releaseUse();
}

TEST_F(FieldManagerQueriesTest, SummaryQueriesSkipCrossTabsAndCountGroupSummariesInUse)
{
    // Has to come before the table below, whose fourth row asks the definition for its report area
    // pair.
    ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    auto* group = new RDGroupAreaPair(0, m_report.definition);
    ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
    RDDatabaseFieldDefinition* value = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    struct Made {
        const char16_t* name;
        RDAreaPair* pair;
        uint16_t location;
        bool used;
    };
    // The cross-tab summary stands second, so skipping it shifts those after it: index 1 of the
    // filtered query must give the idle group summary. The rows also vary use and area pair one
    // against the other for the count of group summaries in use.
    const Made made[] = {
        {u"group used", group, RDSummaryFieldDefinition::AreaPairLocation, true},
        {u"cross-tab", nullptr, RDSummaryFieldDefinition::CrossTabLocation, true},
        {u"group idle", group, RDSummaryFieldDefinition::AreaPairLocation, false},
        {u"report used", m_report.definition->getReportAreaPair(), RDSummaryFieldDefinition::AreaPairLocation, true},
        {u"grid", nullptr, RDSummaryFieldDefinition::ValueGridLocation, true},
    };
    std::vector<RDSummaryFieldDefinition*> summaries;
    for (const Made& m : made) {
        auto* summary = new RDSummaryFieldDefinition(m_report.fields, m.name, value, m.pair);
        summary->setLocationKind(m.location);
        if (m.used)
            summary->addUse();
        ASSERT_TRUE(m_report.fields->addField(summary));
        // Keeps the summaries in step with the rows of made, which the release loop at the end
        // relies on.
        summaries.push_back(summary);
    }
    RDFieldManager& fields = *m_report.fields;
    // Only the location decides here. The value grid summary has no area pair, like the cross-tab
    // one, yet it belongs in the list, and so does the idle one.
    const std::vector<RDSummaryFieldDefinition*> outside = {summaries[0], summaries[2], summaries[3], summaries[4]};
    ASSERT_EQ(fields.getNNonCrossTabSummaryFields(), static_cast<int32_t>(outside.size()));
    for (size_t i = 0; i < outside.size(); ++i)
        EXPECT_EQ(fields.getNonCrossTabSummaryField(static_cast<int32_t>(i)), outside[i]) << i;
    EXPECT_EQ(fields.getNonCrossTabSummaryField(static_cast<int32_t>(outside.size())), nullptr);
    // Only the first summary counts. The idle one has no use, the fourth belongs to the report's
    // area pair and not to a group, and the cross-tab and grid ones have no area pair.
    EXPECT_EQ(fields.countGroupSummariesInUse(), 1);
    // A use is all the idle group summary lacked, so the count rises to 2 at once. It is released
    // again because the loop below covers just the rows marked as used.
    summaries[2]->addUse();
    EXPECT_EQ(fields.countGroupSummariesInUse(), 2);
    summaries[2]->releaseUse();
    for (size_t i = 0; i < summaries.size(); ++i) {
        if (made[i].used)
            summaries[i]->releaseUse();
    }
}

TEST_F(FieldManagerQueriesTest, EveryNthQueryAnswersNoneOutsideItsList)
{
    RDFieldManager& fields = *m_report.fields;
    // The special variables have to exist before the table is built, since its rows read their
    // count and their first field.
    ASSERT_EQ(fields.initSpecialVarFields(), Status::Ok);
    RDGroupNameFieldDefinition* groupName = nullptr;
    // This form gives back the field through its last argument; afterwards the same field must
    // stand at position 0 of the group name list.
    ASSERT_EQ(fields.getGroupNameField(0, 0, groupName), Status::Ok);
    auto* expression = new RDSQLExpressionFieldDefinition(m_report.fields, u"expr");
    ASSERT_TRUE(fields.addField(expression));
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(fields.createCustomFunctionField(u"fn", function), Status::Ok);
    RDDatabaseFieldDefinition* database = m_report.addDatabaseField(u"T", u"F", RDFieldDefinition::StringType);
    // The queries return different field types, so each is wrapped in a function that answers a
    // plain CSObject pointer and one loop can serve them all. first is what index 0 must give,
    // null where the list is empty.
    struct Case {
        const char* what;
        int32_t count;
        std::function<CSObject*(int32_t)> nth;
        CSObject* first;
    };
    // The counts are read while this table is built, so the fields have to be added above it. The
    // running total and OLAP rows cover lists that were left empty.
    const Case cases[] = {
        {"database", fields.getNDatabaseFields(), [&](int32_t i) { return fields.getDatabaseField(i); }, database},
        {"special", fields.getNSpecialFields(), [&](int32_t i) { return fields.getSpecialField(i); },
            fields.getField(RDFieldDefinition::SpecialVarKind, 0)},
        {"special var", fields.getNSpecialFields(), [&](int32_t i) { return fields.getSpecialVarField(i); },
            fields.getField(RDFieldDefinition::SpecialVarKind, 0)},
        {"group name", fields.getNGroupNameFields(), [&](int32_t i) { return fields.getGroupNameField(i); },
            groupName},
        {"sql", fields.getNSQLExpressionFields(), [&](int32_t i) { return fields.getSQLExpressionField(i); },
            expression},
        {"custom", fields.getNCustomFunctionFields(), [&](int32_t i) { return fields.getListEntry(i); }, function},
        {"running total", fields.getNRunningTotalFields(), [&](int32_t i) { return fields.getRunningTotalField(i); },
            nullptr},
        {"olap dimension", 0, [&](int32_t i) { return fields.getOlapDimensionField(i); }, nullptr},
        {"olap generation", 0, [&](int32_t i) { return fields.getOlapGenerationField(i); }, nullptr},
    };
    // For an empty list nth(0) and nth(count) are the same call, and both expect null. 65535 is
    // what -1 becomes when cut to an unsigned 16-bit number, so neither form of it may reach an
    // entry.
    for (const Case& c : cases) {
        EXPECT_EQ(c.nth(0), c.first) << c.what;
        EXPECT_EQ(c.nth(c.count), nullptr) << c.what;
        EXPECT_EQ(c.nth(-1), nullptr) << c.what;
        EXPECT_EQ(c.nth(65535), nullptr) << c.what;
    }
    EXPECT_TRUE(fields.containsSQLExpressionField(expression));
    // A field of another kind is simply not contained, and the same holds for null in the database
    // query: both answer false.
    EXPECT_FALSE(fields.containsSQLExpressionField(database));
    EXPECT_TRUE(fields.containsDatabaseField(database));
    EXPECT_FALSE(fields.containsDatabaseField(expression));
    EXPECT_FALSE(fields.containsDatabaseField(nullptr));
}

TEST_F(FieldManagerQueriesTest, OnlyTheThreeLastSpecialVariablesAreNewer)
{
    RDFieldManager& fields = *m_report.fields;
    ASSERT_EQ(fields.initSpecialVarFields(), Status::Ok);
    // The number is fixed on purpose, since the loop tells newer variables by position: of 0 to
    // 20, just 18, 19 and 20 qualify. A variable added to the set would need both numbers changed.
    ASSERT_EQ(fields.getNSpecialFields(), 21);
    for (int32_t i = 0; i < fields.getNSpecialFields(); ++i)
        EXPECT_EQ(fields.isNewerSpecialVarField(fields.getSpecialField(i)), i >= 18) << i;
    RDFormulaFieldDefinition* formula = addFormula(u"f", RDFormulaFieldDefinition::ReportFormula);
    // The query takes fields of other kinds as well as null and answers false for them.
    EXPECT_FALSE(fields.isNewerSpecialVarField(formula));
    EXPECT_FALSE(fields.isNewerSpecialVarField(nullptr));
}

TEST_F(FieldManagerQueriesTest, AppendingAndDeletingListsKeepsOrderAndOwnership)
{
    RDFormulaFieldDefinitionList from;
    RDFormulaFieldDefinitionList to;
    // These formulas are on the stack, so the two lists may point to them but must not delete
    // them.
    RDFormulaFieldDefinition first(m_report.fields, u"one", RDFormulaFieldDefinition::ReportFormula);
    RDFormulaFieldDefinition second(m_report.fields, u"two", RDFormulaFieldDefinition::ReportFormula);
    ASSERT_TRUE(to.add(&second));
    ASSERT_TRUE(from.add(&first));
    ASSERT_TRUE(from.add(&second));
    // Copies the pointers of from behind what is already in to. The second formula then stands
    // there twice, so appending does not drop duplicates, and from keeps its two entries.
    ASSERT_TRUE(RDFieldManager::appendDefinitions(from, to));
    ASSERT_EQ(to.getSize(), 3);
    EXPECT_EQ(to.getAt(0), &second);
    EXPECT_EQ(to.getAt(1), &first);
    EXPECT_EQ(to.getAt(2), &second);
    // A list appended to itself doubles once.
    ASSERT_TRUE(RDFieldManager::appendDefinitions(from, from));
    // Two entries become four. A loop that compared its index with the growing size at each step
    // would never reach the end.
    EXPECT_EQ(from.getSize(), 4);

    RDSummaryFieldDefinitionList owned;
    // deleteAllEntries deletes the objects as well as emptying the list, so these must come from
    // new, unlike the stack formulas above.
    ASSERT_TRUE(owned.add(new RDFormulaFieldDefinition(nullptr, u"x", 0)));
    ASSERT_TRUE(owned.add(new RDFormulaFieldDefinition(nullptr, u"y", 0)));
    RDFieldManager::deleteAllEntries(owned);
    EXPECT_EQ(owned.getSize(), 0);
    // Emptying leaves the list object itself intact, still of its own runtime class and not
    // mistaken for the formula list.
    EXPECT_TRUE(owned.IsKindOf(RUNTIME_CLASS(RDSummaryFieldDefinitionList)));
    EXPECT_FALSE(owned.IsKindOf(RUNTIME_CLASS(RDFormulaFieldDefinitionList)));
}

// The sorted-array operations over items with a key and a label; items of
// equal key sort as equal.
class KeyedItem : public CSSortableObject {
public:
    KeyedItem(int32_t key, char label) : m_key(key), m_label(label) {}
    // Compares the keys as unsigned numbers, so -1 sorts behind all positive keys. findByKey takes
    // an unsigned key too, and both have to agree on the order for a search to end at the right
    // place.
    bool isLessThan(const CSSortableObject* other) const override
    {
        return static_cast<uint32_t>(m_key) < static_cast<uint32_t>(other->getSortKey());
    }
    // Looks at the key alone and leaves the label out, so two items can be equal and still be told
    // apart in the results. The cast is unchecked: other must be a KeyedItem or null.
    BOOL isEqual(const CSObject* other) const override
    {
        return other && static_cast<const KeyedItem*>(other)->m_key == m_key;
    }
    int32_t getSortKey() const override { return m_key; }
    char label() const { return m_label; }

private:
    int32_t m_key;
    char m_label;
};

// Spells the order of a list as a string of labels. The cast is unchecked, so the list may hold
// only KeyedItem objects.
std::string labels(const RDSortedFormulaFieldDefinitionListBase& list)
{
    std::string result;
    for (int32_t i = 0; i < list.getSize(); ++i)
        result += static_cast<KeyedItem*>(list.getAt(i))->label();
    return result;
}

TEST(SortedFieldArrayTest, InsertSortedPutsEqualItemsAfterTheExistingOnes)
{
    // The list grows as a, ba, bac, bacd, beacd, beacfd, beacfdg: e goes behind b, the other item
    // with key 1, and f behind a and c, which share key 5.
    KeyedItem items[] = {{5, 'a'}, {1, 'b'}, {5, 'c'}, {9, 'd'}, {1, 'e'}, {5, 'f'}, {-1, 'g'}};
    RDSortedFormulaFieldDefinitionListBase list;
    for (KeyedItem& item : items)
        EXPECT_EQ(list.insertSorted(&item), 1);
    // -1 is the largest key as an unsigned number.
    EXPECT_EQ(labels(list), "beacfdg");
    // A null item is refused with 0, where a successful insertion answers 1.
    EXPECT_EQ(list.insertSorted(nullptr), 0);
}

TEST(SortedFieldArrayTest, FindAndFindByKeyAnswerThePositionOfTheItemOrOfItsInsertion)
{
    RDSortedFormulaFieldDefinitionListBase list;
    KeyedItem probe(4, 'p');
    // -7 is no valid position, so the check for 0 shows that the position is written even when
    // nothing is found in an empty list. It is set again before each later search for the same
    // reason.
    int32_t position = -7;
    EXPECT_EQ(list.find(&probe, position), nullptr);
    EXPECT_EQ(position, 0);
    position = -7;
    EXPECT_EQ(list.findByKey(4, position), nullptr);
    EXPECT_EQ(position, 0);

    // Already in order as unsigned numbers, with -2 last, so the labels a to e stand at positions
    // 0 to 4.
    KeyedItem items[] = {{2, 'a'}, {4, 'b'}, {6, 'c'}, {8, 'd'}, {-2, 'e'}};
    for (KeyedItem& item : items)
        ASSERT_EQ(list.insertSorted(&item), 1);
    struct Case {
        int32_t key;
        char found;
        int32_t position;
    };
    // A missing key answers the place where it would be inserted. Key 5 falls between 4 and 6,
    // giving 2; key 9 goes before -2, giving 4; -1 is larger than -2 as an unsigned number and
    // goes to the end, giving 5.
    const Case cases[] = {
        {2, 'a', 0}, {8, 'd', 3}, {-2, 'e', 4}, {1, 0, 0}, {5, 0, 2}, {9, 0, 4}, {-1, 0, 5},
    };
    for (const Case& c : cases) {
        // The item searched for has a label of its own, so the label checked below shows that the
        // list's item comes back and not this one.
        KeyedItem wanted(c.key, '?');
        position = -7;
        auto* found = static_cast<KeyedItem*>(list.find(&wanted, position));
        EXPECT_EQ(found ? found->label() : 0, c.found) << c.key;
        EXPECT_EQ(position, c.position) << c.key;
        position = -7;
        // The search by key must give the same item and position as the search by object, so both
        // run on the same cases.
        found = static_cast<KeyedItem*>(list.findByKey(static_cast<uint32_t>(c.key), position));
        EXPECT_EQ(found ? found->label() : 0, c.found) << c.key;
        EXPECT_EQ(position, c.position) << c.key;
    }
}

TEST(SortedFieldArrayTest, InsertAtTakesAGivenIndexAndSortsWithoutOne)
{
    RDSortedFormulaFieldDefinitionListBase list;
    KeyedItem one(1, 'a');
    KeyedItem three(3, 'b');
    KeyedItem two(2, 'c');
    KeyedItem last(0, 'd');
    KeyedItem front(7, 'e');
    ASSERT_TRUE(list.insertAt(&one, -1));
    ASSERT_TRUE(list.insertAt(&three, -1));
    // Any negative index asks for sorting, not just -1: key 2 lands between 1 and 3.
    ASSERT_TRUE(list.insertAt(&two, -5));
    EXPECT_EQ(labels(list), "acb");
    // A given index is taken as it is, order or not; past the end appends.
    ASSERT_TRUE(list.insertAt(&last, 99));
    // Key 7 is put in front although it is the largest, and key 0 stands at the end. From here on
    // the list is no longer in key order, which the searches by order depend on.
    ASSERT_TRUE(list.insertAt(&front, 0));
    EXPECT_EQ(labels(list), "eacbd");
}

TEST_F(FieldManagerQueriesTest, TheSortedFormulaIndexHoldsItsFormulasAndFindsThemWithoutCase)
{
    RDFormulaFieldDefinition* beta = addFormula(u"beta", RDFormulaFieldDefinition::ReportFormula);
    RDFormulaFieldDefinition* alpha = addFormula(u"Alpha", RDFormulaFieldDefinition::ReportFormula);
    // By name this formula would come first, so its absence from position 0 shows that the use
    // kind keeps it out.
    RDFormulaFieldDefinition* format = addFormula(u"aaa", 6);
    RDFormulaFieldDefinition* gamma = addFormula(u"gamma", RDFormulaFieldDefinition::GroupNameFormula);
    // Equal to Alpha when case is ignored, and placed behind it because it was added later.
    RDFormulaFieldDefinition* second = addFormula(u"ALPHA", RDFormulaFieldDefinition::ReportFormula);
    RDFieldManager& fields = *m_report.fields;
    ASSERT_TRUE(fields.rebuildSortedFormulaList());
    const RDSortedFormulaFieldDefinitionList& index = fields.getSortedFormulaFields();
    // Format formulas stay out; equal names keep their list order.
    const std::vector<RDFormulaFieldDefinition*> order = {alpha, second, beta, gamma};
    ASSERT_EQ(index.getSize(), static_cast<int32_t>(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(index.entry(static_cast<int32_t>(i))->getFormula(), order[i]) << i;
    // Each entry of the index holds its formula once; the format formula, which has no entry, has
    // no hold.
    for (RDFormulaFieldDefinition* formula : order)
        EXPECT_EQ(formula->getHoldCount(), 1);
    EXPECT_EQ(format->getHoldCount(), 0);

    struct Case {
        const char16_t* name;
        bool found;
        int32_t position;
    };
    // The names carry the mark @ here, though the formulas were added without it. Where nothing is
    // found the position is that of insertion: @b falls before beta at 2, @C between beta and
    // gamma at 3, and @zzz after the last at 4.
    const Case cases[] = {
        {u"@BETA", true, 2}, {u"@gamma", true, 3}, {u"@b", false, 2}, {u"@zzz", false, 4}, {u"@C", false, 3},
    };
    for (const Case& c : cases) {
        int32_t position = -1;
        RDFormulaFieldDefinition* found = index.findByName(c.name, position);
        EXPECT_EQ(found != nullptr, c.found) << narrow(c.name);
        EXPECT_EQ(position, c.position) << narrow(c.name);
    }
    int32_t position = -1;
    // Two formulas share this name when case is ignored. The search may end at either, so callers
    // must not count on getting the first.
    RDFormulaFieldDefinition* found = index.findByName(u"@alpha", position);
    EXPECT_TRUE(found == alpha || found == second);

    // Rebuilding does not stack holds; clearing gives them back.
    ASSERT_TRUE(fields.rebuildSortedFormulaList());
    EXPECT_EQ(beta->getHoldCount(), 1);
    fields.clearSortedFormulaList();
    // An empty index must go with released holds, otherwise the formulas would keep counts that
    // nothing gives back.
    EXPECT_EQ(fields.getSortedFormulaFields().getSize(), 0);
    for (RDFormulaFieldDefinition* formula : order)
        EXPECT_EQ(formula->getHoldCount(), 0);
}

// The index of a compile of every formula is built at its first lookup by
// name, so that a compile that looks up none (a report whose formulas name
// no other) sorts no names; it is built once, and goes at the end.
TEST_F(FieldManagerQueriesTest, TheFormulaIndexOfACompileIsBuiltAtItsFirstLookUp)
{
    RDFieldManager& fields = *m_report.fields;
    RDFormulaFieldDefinition* total = addFormula(u"Total", RDFormulaFieldDefinition::ReportFormula);
    RDFormulaFieldDefinition* tax = addFormula(u"Tax", RDFormulaFieldDefinition::ReportFormula);
    // Opens a span in which lookups may use the index, but builds nothing yet: the size and the
    // hold count stay at 0.
    fields.beginFormulaLookups();
    EXPECT_EQ(fields.getSortedFormulaFields().getSize(), 0);
    EXPECT_EQ(total->getHoldCount(), 0);
    // A formula made before the first lookup is in the index too.
    RDFormulaFieldDefinition* later = addFormula(u"Later", RDFormulaFieldDefinition::ReportFormula);
    EXPECT_EQ(fields.findFormulaFieldByName(u"TAX"), tax);
    // The lookup of TAX has built the index with all three formulas, and each of them is now held
    // once.
    EXPECT_EQ(fields.getSortedFormulaFields().getSize(), 3);
    EXPECT_EQ(total->getHoldCount(), 1);
    EXPECT_EQ(fields.findFormulaFieldByName(u"later"), later);
    EXPECT_EQ(fields.findFormulaFieldByName(u"total"), total);
    // Still one hold after two more lookups, so the index was used again and not built a second
    // time.
    EXPECT_EQ(total->getHoldCount(), 1);
    // A formula added empties the index, and the compile scans from then on.
    RDFormulaFieldDefinition* last = addFormula(u"Last", RDFormulaFieldDefinition::ReportFormula);
    EXPECT_EQ(fields.getSortedFormulaFields().getSize(), 0);
    // The new formula is found although the index is empty, and the lookup leaves it empty.
    // Building it again at each lookup would sort all names after each added formula.
    EXPECT_EQ(fields.findFormulaFieldByName(u"last"), last);
    EXPECT_EQ(fields.getSortedFormulaFields().getSize(), 0);
    fields.endFormulaLookups();
    // The holds went when the added formula emptied the index, and ending the span must not
    // release them a second time.
    EXPECT_EQ(total->getHoldCount(), 0);

    // A compile without a lookup by name builds no index.
    fields.beginFormulaLookups();
    // An empty name answers null here, as no formula without a name exists, and does not count as
    // the lookup that builds the index.
    EXPECT_EQ(fields.findFormulaFieldByName(CString()), nullptr);
    EXPECT_EQ(fields.getSortedFormulaFields().getSize(), 0);
    fields.endFormulaLookups();
    // Nor does a lookup outside a compile.
    EXPECT_EQ(fields.findFormulaFieldByName(u"tax"), tax);
    EXPECT_EQ(fields.getSortedFormulaFields().getSize(), 0);
}

TEST_F(FieldManagerQueriesTest, AnIndexedFormulaDeletedFirstIsForgottenByItsEntry)
{
    RDFormulaFieldDefinition* kept = addFormula(u"kept", RDFormulaFieldDefinition::ReportFormula);
    RDFormulaFieldDefinition* gone = addFormula(u"gone", RDFormulaFieldDefinition::ReportFormula);
    ASSERT_TRUE(m_report.fields->rebuildSortedFormulaList());
    ASSERT_TRUE(m_report.fields->removeField(gone));
    // removeField takes the formula out of the manager without deleting it, so the test has to.
    // The index held this formula, and the lookup and the clearing below must not touch it once it
    // is gone.
    delete gone;
    int32_t position = -1;
    EXPECT_EQ(m_report.fields->getSortedFormulaFields().findByName(u"@gone", position), nullptr);
    // Clearing releases the hold of the formula that is left, with the deleted one skipped.
    m_report.fields->clearSortedFormulaList();
    EXPECT_EQ(kept->getHoldCount(), 0);
    // The manager goes with entries left in the index as well.
    ASSERT_TRUE(m_report.fields->rebuildSortedFormulaList());
}

TEST_F(FieldManagerQueriesTest, FormulasAreFoundByNameWithoutCaseWithAndWithoutTheIndex)
{
    RDFieldManager& fields = *m_report.fields;
    RDFormulaFieldDefinition* total = addFormula(u"Total", RDFormulaFieldDefinition::ReportFormula);
    // The scan has to run first, because the index stays in place once the second round has built
    // it.
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "scanned");
        if (indexed) {
            // The braces stay although there is one statement: the ASSERT macro contains an if and
            // else of its own.
            ASSERT_TRUE(fields.rebuildSortedFormulaList());
        }
        EXPECT_EQ(fields.findFormulaFieldByName(u"total"), total);
        EXPECT_EQ(fields.findFormulaFieldByName(u"TOTAL"), total);
        // A name has to match in full; the beginning of Total is not enough, in the scan or in the
        // index.
        EXPECT_EQ(fields.findFormulaFieldByName(u"Tota"), nullptr);
    }
    // A formula added after the index was built is found all the same.
    RDFormulaFieldDefinition* later = addFormula(u"Later", RDFormulaFieldDefinition::ReportFormula);
    // An index built earlier does not contain this formula, so a lookup that trusted it alone
    // would miss it.
    EXPECT_EQ(fields.findFormulaFieldByName(u"later"), later);
    EXPECT_EQ(fields.findFormulaFieldByName(u"total"), total);
}

// {@} names a formula without a name, but none of the report definition's
// own formulas, which the file keeps apart (the view-time selection has no
// name, and no place in the file), nor a format formula; every lookup by
// formula name agrees, with the sorted index or without.
class FormulaWithoutANameTest : public ReportTest {};

TEST_F(FormulaWithoutANameTest, IsFoundByTheBareMarkAmongTheFormulasThatMayBeReferred)
{
    struct Case {
        const char* name;
        // Formulas without a name, made in this order.
        std::vector<uint32_t> useKinds;
        // The position of the one {@} finds; -1 for none.
        int32_t found;
    };
    // The first formula in list order that may be referred to wins. In the second row the
    // view-time selection and the format formula are passed over, giving 2; in the third the group
    // order formula at 0 comes before the report formula.
    const Case cases[] = {
        {"the view-time selection and a format formula", {RDFormulaFieldDefinition::ViewTimeSelection,
            RDFormulaFieldDefinition::FormatFormula}, -1},
        {"a report formula after them", {RDFormulaFieldDefinition::ViewTimeSelection,
            RDFormulaFieldDefinition::FormatFormula, RDFormulaFieldDefinition::ReportFormula}, 2},
        {"a group order formula first", {RDFormulaFieldDefinition::GroupOrder,
            RDFormulaFieldDefinition::ReportFormula}, 0},
        {"an alert's condition", {RDFormulaFieldDefinition::ViewTimeSelection,
            RDFormulaFieldDefinition::AlertCondition}, 1},
    };
    for (const Case& c : cases) {
        for (bool indexed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (indexed ? ", indexed" : ", scanned"));
            // A new report for each round, so that unnamed formulas of an earlier case cannot be
            // found and the positions start at 0 again.
            TestReport report;
            std::vector<RDFormulaFieldDefinition*> made;
            for (uint32_t useKind : c.useKinds) {
                made.push_back(new RDFormulaFieldDefinition(report.fields, CString(), useKind));
                ASSERT_TRUE(report.fields->addField(made.back()));
                // An empty name still yields the bare mark, which is the text the lookups below
                // are given.
                ASSERT_EQ(made.back()->getFormulaName(), CString(u"@"));
            }
            if (indexed) {
                ASSERT_TRUE(report.fields->rebuildSortedFormulaList());
            }
            // Typed as the interface so that one value can be compared with the results of all
            // three lookups.
            const RDFieldDefinitionInterface* expected = c.found < 0 ? nullptr : made[c.found];
            EXPECT_EQ(report.fields->findFormulaFieldByName(CString()), expected);
            EXPECT_EQ(report.fields->findFieldForFormula(u"@"), expected);
            EXPECT_EQ(report.fields->findFieldOfFormulaName(u"@"), expected);
        }
    }
}

class FieldStreamReferenceTest : public FieldManagerQueriesTest {
protected:
    // Returns what was written, and checks the status on the way. If the file holds no data the
    // result is empty, which the test of a refused reference relies on.
    Bytes store(const RDFieldDefinition* field, uint32_t expected)
    {
        CSMemFile file;
        EXPECT_EQ(m_report.fields->storeFieldDefinitionRefToStream(field, file), expected);
        const BYTE* data = file.data();
        return data ? Bytes(data, data + file.getLength()) : Bytes();
    }

    uint32_t load(const Bytes& bytes, RDFieldDefinition*& field)
    {
        CSMemFile file;
        // Empty input leaves the file empty, so that the reader meets the end at once.
        if (!bytes.empty()) {
            EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        }
        // Writing leaves the position behind the last byte; without going back the reader would
        // find nothing.
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        return m_report.fields->loadFieldDefinitionRefFromStream(field, file);
    }

    // Copies each word as it lies in memory, so the expected bytes follow the machine's own byte
    // order and match the stream on either kind of machine.
    static Bytes words(std::initializer_list<uint16_t> values)
    {
        Bytes bytes;
        for (uint16_t value : values) {
            uint8_t raw[2];
            std::memcpy(raw, &value, 2);
            bytes.insert(bytes.end(), raw, raw + 2);
        }
        return bytes;
    }
};

TEST_F(FieldStreamReferenceTest, TheIdentityFormTravelsAsThreeWordsInMachineOrder)
{
    // Takes index 0, so the formula under test gets index 1 and its index word differs from that
    // of the database field.
    addFormula(u"first", RDFormulaFieldDefinition::ReportFormula);
    RDFormulaFieldDefinition* formula = addFormula(u"second", RDFormulaFieldDefinition::ReportFormula);
    RDDatabaseFieldDefinition* database = m_report.addDatabaseField(u"T", u"F", RDFieldDefinition::StringType);
    struct Case {
        const char* what;
        RDFieldDefinition* field;
        Bytes bytes;
    };
    // A first word of 1 means no field and ends the reference. 0 is followed by the field's kind
    // and its index: the second formula is kind 1, index 1, and the database field is kind 0,
    // index 0.
    const Case cases[] = {
        {"none", nullptr, words({1})},
        {"formula", formula, words({0, 1, 1})},
        {"database", database, words({0, 0, 0})},
    };
    for (const Case& c : cases) {
        Bytes bytes = store(c.field, Status::Ok);
        EXPECT_EQ(bytes, c.bytes) << c.what;
        // Starts as a real field, so the case without a field passes only if the load sets the
        // pointer to null.
        RDFieldDefinition* read = database;
        EXPECT_EQ(load(bytes, read), Status::Ok) << c.what;
        EXPECT_EQ(read, c.field) << c.what;
    }
}

TEST_F(FieldStreamReferenceTest, UnnumberedMissingAndTruncatedReferencesFail)
{
    // Without a use or a hold a database field has no index.
    auto* unused = new RDDatabaseFieldDefinition(m_report.fields, u"T", u"Idle", RDFieldDefinition::StringType);
    ASSERT_TRUE(m_report.fields->addField(unused));
    // A refused reference leaves the stream empty, with no half-written words for a reader to
    // stumble over.
    EXPECT_TRUE(store(unused, ReportStatus::FieldReferenceFailed).empty());

    struct Case {
        const char* what;
        Bytes bytes;
        uint32_t cause;
    };
    // The first two are complete but name nothing: there is no formula with index 3 and no kind
    // 40. The others stop early, and the single byte is half of the first word.
    const Case cases[] = {
        {"missing formula", words({0, 1, 3}), 0},
        {"kind out of range", words({0, 40, 0}), 0},
        {"empty", Bytes(), Status::EndOfFile},
        {"absent word cut", Bytes{0}, Status::EndOfFile},
        {"index cut", words({0, 1}), Status::EndOfFile},
    };
    for (const Case& c : cases) {
        // Without this, the error of the previous case could be taken for that of the current one.
        ClearCurrentError();
        // Starts as a real field, to show that a failed load sets the pointer to null instead of
        // leaving the old value.
        RDFieldDefinition* read = unused;
        EXPECT_EQ(load(c.bytes, read), ReportStatus::FieldReferenceFailed) << c.what;
        EXPECT_EQ(read, nullptr) << c.what;
        CSErrorInfoRef error = GetCurrentError();
        ASSERT_NE(error.get(), nullptr) << c.what;
        // The outer code is the same for all cases; the cause tells them apart. Cut input carries
        // EndOfFile from the reading, while a complete reference that names nothing has no cause,
        // written as 0 in the table.
        const CSErrorInfo* cause = error.get()->getCause();
        EXPECT_EQ(cause ? cause->getCode() : 0, c.cause) << c.what;
    }
}

} // namespace

namespace {

TEST_F(FieldManagerQueriesTest, TheNewestSpecialVariablesAreWrittenAsOlderOnes)
{
    RDFieldManager& fields = *m_report.fields;
    ASSERT_EQ(fields.initSpecialVarFields(), Status::Ok);
    struct Case {
        int32_t position;
        uint16_t written;
    };
    // Positions 18 and 20 are written as 17, and 19 as 11; 0, 11 and 17 stay as they are. The
    // change loses information, since 18 and 20 cannot be told from 17 after reading.
    const Case cases[] = {{17, 17}, {18, 17}, {19, 11}, {20, 17}, {11, 11}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        RDFieldDefinition* field = fields.getField(RDFieldDefinition::SpecialVarKind, c.position);
        ASSERT_NE(field, nullptr);
        // The name is written inside a record, and each step runs only if the one before it
        // succeeded, so the first failure is what comes back.
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(500, 0x700, 2);
            status = status ? status : fields.storeFieldDefinitionName(field, archive);
            return status ? status : archive.endRecord();
        });
        ASSERT_GE(bytes.size(), 2u);
        // The index is the last word of the plain archive, high byte first, unlike the stream form
        // above, which uses machine order. The size check before it keeps the two reads inside the
        // buffer.
        const uint16_t index = static_cast<uint16_t>((bytes[bytes.size() - 2] << 8) | bytes.back());
        EXPECT_EQ(index, c.written);
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        uint16_t version = 0x700;
        uint32_t length = 0;
        // The reader has to stand in the record before the name can be loaded, mirroring
        // beginRecord on the writing side.
        ASSERT_EQ(reader->findRecord(500, version, 0xFFFE, length), Status::Ok);
        RDFieldDefinition* read = nullptr;
        uint32_t counter = 0;
        ASSERT_EQ(fields.loadFieldDefinitionName(read, *reader, counter), Status::Ok);
        // What comes back is the older variable under the written index, so storing 19 and loading
        // it gives the variable at position 11.
        EXPECT_EQ(read, fields.getField(RDFieldDefinition::SpecialVarKind, c.written));
    }
}

} // namespace
