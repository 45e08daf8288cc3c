/*
 * Exercises the grouping options of a report group: the formula texts derived from them, condition
 * checks, field observation, top N settings, and the ways they are stored and read back. Options
 * are tested both on their own and inside a pair, where they also maintain an order formula and a
 * group name field that follow the group's number. The storage tests fill an object with distinct
 * values, write it, read it into a fresh object and compare each value; references must resolve to
 * the same field objects, so both sides use the same report. Legacy and malformed input is written
 * by hand, value by value, in the order the reader takes it.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "report/sections/RDGroupOptions.h"
#include "report/fields/RDValueRange.h"
#include "report/document/ReportStatus.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

class GroupOptionsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_region = m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType);
        m_date = m_report.addDatabaseField(u"Orders", u"Date", RDFieldDefinition::DateType);
        m_flag = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::BooleanType);
    }

    // Insertion comes before the options, as the names of the derived fields contain the group
    // number. getGroupOptions then gives access to the pair's own options, not to the local used
    // here.
    RDGroupAreaPair* addGroup(RDFieldDefinition* field, int32_t direction = RDGroupOptions::Ascending)
    {
        auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()), m_report.definition);
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(pair));
        RDGroupOptions options(field, 0, direction);
        pair->setGroupOptions(options);
        return pair;
    }

    // The second argument of addRange is a condition text that goes into the generated formulas as
    // it stands, so c1 to c3 can be found again in the expected strings. The others option also
    // ends up there as a number.
    static void threeGroups(RDValueRangeList& list, int32_t others)
    {
        list.othersOption = others;
        EXPECT_TRUE(list.addRange(u"North", u"c1"));
        EXPECT_TRUE(list.addRange(u"South", u"c2"));
        EXPECT_TRUE(list.addRange(u"West", u"c3"));
    }

    TestReport m_report;
    RDFieldDefinition* m_region = nullptr;
    RDFieldDefinition* m_date = nullptr;
    RDFieldDefinition* m_flag = nullptr;
};

TEST_F(GroupOptionsTest, SpecifiedOrderOfThreeNamedGroupsGivesTheExactOrderFormula)
{
    RDGroupAreaPair* pair = addGroup(m_region, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList list;
    threeGroups(list, 1);
    RDGroupOptions& options = pair->getGroupOptions();
    options.setValueRangeList(&list);
    // The named groups get consecutive negative numbers ending at -2, so three groups give -4, -3
    // and -2 in list order. Records with a null field or without a matching group get the others
    // option, here 1, and so sort after all named groups.
    const CString expected = u"if IsNull ({Customer.Region})\r\nthen 1\r\nelse if c1\r\nthen -4\r\nelse if c2\r\n"
                             u"then -3\r\nelse if c3\r\nthen -2\r\nelse 1";
    EXPECT_EQ(options.makeOrderFormulaText(), expected);
    // Setting the list on attached options has already produced this field; its number is the
    // group index 0 plus one.
    auto* order = static_cast<RDFormulaFieldDefinition*>(options.getOrderFormulaField());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getName(), CString(u"Group #1 Order"));
    EXPECT_EQ(order->getUseKind(), RDFormulaFieldDefinition::GroupOrder);
    EXPECT_EQ(order->getFormulaText(), expected);
    EXPECT_TRUE(order->isCompiled());
    // The same conditions are used in the same order, but the result only tells whether a record
    // falls into one of the named groups.
    EXPECT_EQ(options.makeSpecifiedGroupsTestText(),
        CString(u"if c1\r\nthen TRUE\r\nelse if c2\r\nthen TRUE\r\nelse if c3\r\nthen TRUE\r\nelse FALSE"));
}

TEST_F(GroupOptionsTest, OrderFormulaWithoutConditionFieldIsTheOthersOptionAlone)
{
    RDGroupOptions options(nullptr, 0, RDGroupOptions::SpecifiedOrder);
    // Without a field there is nothing to test for null, so the formula shrinks to the others
    // value, which is 2 when no list is set. With a field but no list, as below, the null test
    // returns and both branches give 2.
    EXPECT_EQ(options.makeOrderFormulaText(), CString(u"2"));
    EXPECT_EQ(options.makeSpecifiedGroupsTestText(), CString(u"FALSE"));
    RDGroupOptions noList(m_region, 0, RDGroupOptions::SpecifiedOrder);
    EXPECT_EQ(noList.makeOrderFormulaText(), CString(u"if IsNull ({Customer.Region})\r\nthen 2\r\nelse 2"));
}

// The named groups mean something only in specified order. Switching to another direction deletes
// them and puts the others name back to its default, so switching back later would start without
// them.
TEST_F(GroupOptionsTest, LeavingTheSpecifiedOrderDropsTheNamedGroups)
{
    RDGroupOptions options(m_region, 0, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList list;
    threeGroups(list, 0);
    options.setValueRangeList(&list);
    options.setSpecifiedOthersName(u"The rest");
    ASSERT_NE(options.getValueRangeList(), nullptr);
    options.setSortDirection(RDGroupOptions::Ascending);
    EXPECT_EQ(options.getValueRangeList(), nullptr);
    EXPECT_EQ(options.getSpecifiedOthersName(), CString(u"Others"));
}

TEST_F(GroupOptionsTest, ConditionValidationFollowsTheTable)
{
    struct Case {
        int32_t valueType;
        int32_t direction;
        int32_t condition;
        bool valid;
    };
    // The upper limit depends on the type: 7 for dates, 3 for times, 11 for date-times and 6 for
    // booleans. Booleans have the extra rule that a condition such as 3 is refused in ascending
    // order and accepted in original order, while 0 is accepted in both. A negative number is
    // refused.
    const Case cases[] = {
        {RDFieldDefinition::BooleanType, RDGroupOptions::Ascending, 3, false},
        {RDFieldDefinition::BooleanType, RDGroupOptions::OriginalOrder, 3, true},
        {RDFieldDefinition::BooleanType, RDGroupOptions::OriginalOrder, 6, true},
        {RDFieldDefinition::BooleanType, RDGroupOptions::OriginalOrder, 7, false},
        {RDFieldDefinition::BooleanType, RDGroupOptions::Ascending, 0, true},
        {RDFieldDefinition::DateType, RDGroupOptions::Descending, 7, true},
        {RDFieldDefinition::DateType, RDGroupOptions::Ascending, 8, false},
        {RDFieldDefinition::TimeType, RDGroupOptions::Ascending, 3, true},
        {RDFieldDefinition::TimeType, RDGroupOptions::Ascending, 4, false},
        {RDFieldDefinition::DateTimeType, RDGroupOptions::Ascending, 11, true},
        {RDFieldDefinition::DateTimeType, RDGroupOptions::Ascending, 12, false},
        {RDFieldDefinition::StringType, RDGroupOptions::Ascending, 1, false},
        {RDFieldDefinition::NumberType, RDGroupOptions::Ascending, 0, true},
        {RDFieldDefinition::DateType, RDGroupOptions::Ascending, -1, false},
    };
    // The three inputs are printed on failure, because the rows carry no description.
    for (const Case& entry : cases)
        EXPECT_EQ(RDGroupOptions::isValidCondition(entry.valueType, entry.direction, entry.condition), entry.valid)
            << entry.valueType << " " << entry.direction << " " << entry.condition;
}

TEST_F(GroupOptionsTest, ConditionNamesAndTheirReverseLookup)
{
    // Condition 0 of a boolean has no name, although the lookup below accepts "any change" for it.
    // The two functions are therefore not exact inverses at 0.
    EXPECT_EQ(RDGroupOptions::getConditionName(RDFieldDefinition::BooleanType, 0), CString());
    EXPECT_EQ(RDGroupOptions::getConditionName(RDFieldDefinition::BooleanType, 5), CString(u"next is Yes"));
    EXPECT_EQ(RDGroupOptions::getConditionName(RDFieldDefinition::DateTimeType, 9), CString(u"by minute"));
    EXPECT_EQ(RDGroupOptions::getConditionName(RDFieldDefinition::DateType, 4), CString(u"monthly"));
    EXPECT_EQ(RDGroupOptions::getConditionName(RDFieldDefinition::StringType, 0), CString());
    struct Case {
        const char16_t* text;
        int32_t valueType;
        bool found;
        int32_t condition;
    };
    // The lookup ignores case and depends on the value type: "by hour" is condition 10 for a
    // date-time but unknown for a date. An empty text counts as found and means condition 0.
    const Case cases[] = {
        {u"any change", RDFieldDefinition::BooleanType, true, 0},
        {u"By Hour", RDFieldDefinition::DateTimeType, true, 10},
        {u"QUARTERLY", RDFieldDefinition::DateType, true, 5},
        {u"", RDFieldDefinition::DateType, true, 0},
        {u"hourly", RDFieldDefinition::TimeType, false, 0},
        {u"by hour", RDFieldDefinition::DateType, false, 0},
    };
    for (const Case& entry : cases) {
        // The start value is one no row expects, which proves that the output is written in every
        // case; a failed lookup sets it to 0. Callers must use the return value to tell that from
        // a real condition 0.
        int32_t condition = -5;
        EXPECT_EQ(RDGroupOptions::findCondition(entry.text, entry.valueType, condition), entry.found);
        EXPECT_EQ(condition, entry.condition);
    }
}

// Use count and dependency follow different rules. Each slot that holds the field counts as a use,
// but the options register as a dependent once, however many slots name the same field.
TEST_F(GroupOptionsTest, SameFieldInTwoSlotsIsObservedOnceAndHeldTwice)
{
    int32_t dependants = m_region->getDependentCount();
    uint16_t uses = m_region->getUseCount();
    {
        RDGroupOptions options(m_region, 0, 0);
        options.setParentField(m_region);
        EXPECT_EQ(m_region->getDependentCount(), dependants + 1);
        EXPECT_EQ(m_region->getUseCount(), uses + 2);
        // Clearing one slot gives back one use, but must not end the observation, since the
        // condition slot still holds the field. Ending it here would leave the options unaware of
        // the field's deletion.
        options.setParentField(nullptr);
        EXPECT_EQ(m_region->getDependentCount(), dependants + 1);
        EXPECT_EQ(m_region->getUseCount(), uses + 1);
        // Filled again so that the destructor has two slots with the same field to release; both
        // counts must return to their starting values after the scope.
        options.setParentField(m_region);
    }
    EXPECT_EQ(m_region->getDependentCount(), dependants);
    EXPECT_EQ(m_region->getUseCount(), uses);
}

TEST_F(GroupOptionsTest, ConditionFieldGoingAwayDropsTheDerivedFields)
{
    RDFieldDefinition* doomed = m_report.addDatabaseField(u"T", u"F", RDFieldDefinition::DateType);
    RDGroupOptions options(doomed, 4, 0);
    options.setUseCustomName(1);
    // The field is taken out of the manager first, which leaves the test to delete it. The options
    // outlive it and must not keep the pointer.
    ASSERT_TRUE(m_report.fields->removeField(doomed));
    delete doomed;
    EXPECT_EQ(options.getConditionField(), nullptr);
    // Condition 4 made sense only for the lost date field, so it falls back to 0, and the custom
    // name is switched off with it.
    EXPECT_EQ(options.getCondition(), 0);
    EXPECT_EQ(options.getUseCustomName(), 0);
}

TEST_F(GroupOptionsTest, ValueTypeChangeOfTheConditionFieldResetsTheCondition)
{
    RDFieldDefinition* field = m_report.addDatabaseField(u"T", u"When", RDFieldDefinition::DateType);
    RDGroupOptions options(field, 4, 0);
    // Condition 4 is valid for a date but not for a string, so the change of type has to reset it
    // to keep the pair of values valid.
    field->setValueType(RDFieldDefinition::StringType);
    EXPECT_EQ(options.getCondition(), 0);
}

TEST_F(GroupOptionsTest, RenumberingAGroupRenamesItsOrderFormulaAndNameField)
{
    RDGroupAreaPair* pair = addGroup(m_region, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList list;
    threeGroups(list, 2);
    pair->getGroupOptions().setValueRangeList(&list);
    // The index is set directly, without moving the pair in the definition. Index 2 appears as
    // number 3 in both derived names, and the codes of the areas and sections receive the raw
    // index.
    pair->setGroupIndex(2);
    EXPECT_EQ(pair->getGroupOptions().getOrderFormulaField()->getName(), CString(u"Group #3 Order"));
    ASSERT_NE(pair->getGroupOptions().getGroupNameField(), nullptr);
    EXPECT_EQ(pair->getGroupOptions().getGroupNameField()->getFormulaName(), CString(u"Group #3 Name"));
    EXPECT_EQ(pair->getHeaderArea()->getSection(0)->getSectionCode().getGroupIndex(), 2);
    EXPECT_EQ(pair->getFooterArea()->getAreaCode().getGroupIndex(), 2);
}

TEST_F(GroupOptionsTest, GridOptionsNameTheirOrderFormulaAfterTheirKind)
{
    struct Case {
        int32_t gridKind;
        const char16_t* name;
    };
    // The kind picks the prefix and index 4 becomes number 5. These options belong to no group
    // pair; the identity set here is what gives them a report and a number for the order formula.
    for (const Case& entry : {Case{1, u"Column #5 Order"}, Case{2, u"Row #5 Order"}, Case{3, u"Detail Value Grid #5 Order"}}) {
        RDGroupOptions options(m_region, 0, RDGroupOptions::SpecifiedOrder);
        options.setGridIdentity(entry.gridKind, 4, m_report.definition, true);
        ASSERT_NE(options.getOrderFormulaField(), nullptr);
        EXPECT_EQ(options.getOrderFormulaField()->getName(), CString(entry.name));
    }
}

TEST_F(GroupOptionsTest, SpecifiedOrderWithoutNamedGroupsFailsValidation)
{
    RDGroupAreaPair* pair = addGroup(m_region, RDGroupOptions::SpecifiedOrder);
    // The failure is both returned and recorded as the current error, so the message lookup below
    // has to yield the same status.
    EXPECT_EQ(pair->getGroupOptions().validateSpecifiedOrder(), ReportStatus::NoSpecifiedGroups);
    CString detail;
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), detail), ReportStatus::NoSpecifiedGroups);
    RDValueRangeList list;
    threeGroups(list, 0);
    pair->getGroupOptions().setValueRangeList(&list);
    EXPECT_EQ(pair->getGroupOptions().validateSpecifiedOrder(), Status::Ok);
    // Other directions need no named groups and pass without a list.
    RDGroupOptions ascending(m_region, 0, RDGroupOptions::Ascending);
    EXPECT_EQ(ascending.validateSpecifiedOrder(), Status::Ok);
}

TEST_F(GroupOptionsTest, GroupingKindTable)
{
    struct Case {
        RDFieldDefinition* field;
        int32_t direction;
        int16_t topN;
        int16_t discard;
        int32_t custom;
        int32_t others;
        int32_t kind;
    };
    // A custom name gives kind 1 even for a date, which otherwise gives 2. Top N with the others
    // kept gives 4, or 5 with a custom name; if the others are discarded, top N has no effect and
    // the date row stays at 2. Specified order gives 3 with others option 1, 5 with option 2 and a
    // custom name, and 4 when no list is set.
    const Case cases[] = {
        {m_region, RDGroupOptions::Ascending, 0, 1, 0, -1, 0},
        {m_region, RDGroupOptions::Ascending, 0, 1, 1, -1, 1},
        {m_date, RDGroupOptions::Ascending, 0, 1, 0, -1, 2},
        {m_date, RDGroupOptions::Ascending, 0, 1, 1, -1, 1},
        {m_date, RDGroupOptions::Ascending, 5, 0, 0, -1, 4},
        {m_date, RDGroupOptions::Ascending, 5, 1, 0, -1, 2},
        {m_region, RDGroupOptions::Ascending, 5, 0, 1, -1, 5},
        {m_region, RDGroupOptions::SpecifiedOrder, 0, 1, 0, 1, 3},
        {m_region, RDGroupOptions::SpecifiedOrder, 0, 1, 1, 2, 5},
        {m_region, RDGroupOptions::SpecifiedOrder, 0, 1, 0, -1, 4},
    };
    for (const Case& entry : cases) {
        RDGroupOptions options(entry.field, 0, entry.direction);
        options.setGroupSortOptions(entry.topN, entry.discard, 0);
        options.setUseCustomName(entry.custom);
        // A value of -1 means that no list is set at all; 0 cannot serve for that, as it is an
        // option a list can have.
        if (entry.others >= 0) {
            // This list is destroyed before the kind is asked for, so the options need a copy of
            // their own and may not keep the pointer.
            RDValueRangeList list;
    threeGroups(list, entry.others);
            options.setValueRangeList(&list);
        }
        EXPECT_EQ(options.getGroupingKind(), entry.kind)
            << entry.direction << " " << entry.topN << " " << entry.discard << " " << entry.custom;
    }
}

// Count and percentage are alternatives, and the others name lasts only while one of them is in
// effect.
TEST_F(GroupOptionsTest, TopNSettersResetTheOthersNameWhenSwitchedOff)
{
    RDGroupOptions options(m_region, 0, 0);
    options.setTopNOthersName(u"Small ones");
    options.setGroupSortOptions(5, 0, 2);
    EXPECT_EQ(options.getTopNOthersName(), CString(u"Small ones"));
    EXPECT_TRUE(options.hasOthersGroup());
    // Choosing a percentage clears the count of 5. The third state to watch is the discard flag:
    // with 1 there is no others group, even though top N is active.
    options.setGroupSortPercent(12.5, 1, 3);
    EXPECT_EQ(options.getTopN(), 0);
    EXPECT_EQ(options.getTopNPercent(), 12.5);
    EXPECT_FALSE(options.hasOthersGroup());
    // A percentage of zero switches top N off and restores the default name. The name is then
    // changed once more to show that a count of zero does the same.
    options.setGroupSortPercent(0.0, 0, 3);
    EXPECT_EQ(options.getTopNOthersName(), CString(u"Others"));
    options.setTopNOthersName(u"x");
    options.setGroupSortOptions(0, 0, 0);
    EXPECT_EQ(options.getTopNOthersName(), CString(u"Others"));
}

// Gives each field a value of its own, so that two fields swapped in storage would be noticed.
// 33.25 has an exact binary form and can be compared with ==, and the key 0xFFFFFFFF checks that
// all 32 bits survive. The empty top N name is set after the percentage, because the sort setters
// can reset that name.
RDGroupOptions& fullOptions(RDGroupOptions& options, RDFieldDefinition* parent, RDFieldDefinition* instance)
{
    options.setOptionWord(0, 11);
    options.setOptionWord(1, 12);
    options.setOptionWord(2, 13);
    options.setFourthOptionWord(14);
    options.setHierarchicalSorting(1);
    options.setParentField(parent);
    options.setInstanceField(instance);
    options.setGroupSortPercent(33.25, 0, 7);
    options.getSortKeys().addPair(1, 2);
    options.getSortKeys().addPair(0xFFFFFFFF, 5);
    options.setSpecifiedOthersName(u"Rest");
    options.setTopNOthersName(u"");
    return options;
}

TEST_F(GroupOptionsTest, RecordsRoundTripEveryValueAndReference)
{
    RDFieldDefinition* parent = m_report.addDatabaseField(u"Emp", u"Boss", RDFieldDefinition::NumberType);
    RDFieldDefinition* instance = m_report.addDatabaseField(u"Emp", u"Id", RDFieldDefinition::NumberType);
    RDGroupAreaPair* pair = addGroup(m_date, RDGroupOptions::SpecifiedOrder);
    RDGroupOptions& options = fullOptions(pair->getGroupOptions(), parent, instance);
    options.setCondition(4);
    RDValueRangeList list;
    threeGroups(list, 1);
    options.setValueRangeList(&list);
    RDFormulaFieldDefinition* custom = m_report.addFormula(u"Custom", u"\"G\"");
    options.setCustomNameFormula(custom);
    options.setUseCustomName(1);
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            // A nonzero status means failure, so the callback stops at the first value that could
            // not be written and passes the status on.
            if (uint32_t status = options.store(archive))
                return status;
            // The sentinel follows the options directly. Reading it back proves that the read
            // consumed exactly what the store wrote, neither leaving a record behind nor running
            // into the next.
            return writeSentinel(archive);
        });
        auto reader = readerOf(kind, &m_report, bytes);
        RDGroupOptions read;
        ASSERT_EQ(read.read(*reader, nullptr), Status::Ok);
        expectSentinel(*reader);
        EXPECT_EQ(read.getConditionField(), m_date);
        EXPECT_EQ(read.getCondition(), 4);
        EXPECT_EQ(read.getSortDirection(), RDGroupOptions::SpecifiedOrder);
        ASSERT_NE(read.getValueRangeList(), nullptr);
        EXPECT_TRUE(read.getValueRangeList()->isEqual(&list));
        EXPECT_EQ(read.getSpecifiedOthersName(), CString(u"Rest"));
        // A name stored as empty must come back empty; replacing it with the default "Others"
        // would change the report.
        EXPECT_EQ(read.getTopNOthersName(), CString());
        EXPECT_EQ(read.getDiscardOthers(), 0);
        // The derived fields are stored as references, so the result must point to the very fields
        // of the source and not to copies of them.
        EXPECT_EQ(read.getGroupNameField(), options.getGroupNameField());
        EXPECT_EQ(read.getOrderFormulaField(), options.getOrderFormulaField());
        EXPECT_EQ(read.getOptionWord(0), 11);
        EXPECT_EQ(read.getOptionWord(1), 12);
        EXPECT_EQ(read.getOptionWord(2), 13);
        EXPECT_EQ(read.getFourthOptionWord(), 14);
        EXPECT_EQ(read.getCustomNameFormula(), custom);
        EXPECT_EQ(read.getUseCustomName(), 1);
        EXPECT_EQ(read.getHierarchicalSorting(), 1);
        EXPECT_EQ(read.getParentField(), parent);
        EXPECT_EQ(read.getInstanceField(), instance);
        EXPECT_EQ(read.getTopNPercent(), 33.25);
        EXPECT_TRUE(read.sortKeysEqual(options.getSortKeys()));
        EXPECT_EQ(read.getTopNWord(), 7);
        // The source sits in a pair, but attachment is not a stored value, so the object that was
        // read stands alone.
        EXPECT_FALSE(read.isAttached());
    }
}

// Record 229 written up to the specified-groups flag, as the oldest layout.
uint32_t writeOldRecord(CSRecordArchive& archive, RDFieldDefinition* field, int32_t condition, int32_t direction,
    int16_t topN, int16_t legacyShort)
{
    // The values have to be written in the order the reader takes them, because nothing inside the
    // record names them. Each step returns early on failure, so a broken write is not mistaken for
    // a short old record.
    if (uint32_t status = archive.beginRecord(RDGroupOptions::RecordTag, 0x700, 2))
        return status;
    if (uint32_t status = RDFieldManager::storeReference(field, archive))
        return status;
    for (int32_t value : {condition, direction, direction}) {
        if (uint32_t status = archive.writePackedWord(value))
            return status;
    }
    if (uint32_t status = archive.writeString(u""))
        return status;
    if (uint32_t status = archive.writeShort(topN))
        return status;
    if (uint32_t status = archive.writeShort(0))
        return status;
    if (uint32_t status = archive.writeString(u""))
        return status;
    for (int i = 0; i < 2; ++i) {
        if (uint32_t status = RDFieldManager::storeReference(nullptr, archive))
            return status;
    }
    // The first short is the old sort setting, which the reader may turn into a sort key. The 21
    // must come back as option word 0. The record ends after these four, so everything a later
    // layout adds is absent.
    for (int16_t value : {legacyShort, int16_t{21}, int16_t{22}, int16_t{0}}) {
        if (uint32_t status = archive.writeShort(value))
            return status;
    }
    if (uint32_t status = archive.endRecord())
        return status;
    // The options are closed by an empty record with its own tag, which follows the main one and
    // is not nested in it.
    if (uint32_t status = archive.beginRecord(RDGroupOptions::EndTag, 0x700, 0))
        return status;
    return archive.endRecord();
}

TEST_F(GroupOptionsTest, OldestRecordReadsWithTheLaterFieldsAtTheirDefaults)
{
    struct Case {
        const char* what;
        RDFieldDefinition* field;
        int32_t condition;
        int32_t direction;
        int16_t topN;
        int16_t legacyShort;
        int32_t expectedCondition;
        int32_t sortKeys;
    };
    // The first two rows differ only in direction: boolean condition 3 is not valid in ascending
    // order, so reading resets it to 0. The last two differ in the legacy short: with top N at 5,
    // a value of 2 yields one sort key and -1 yields none.
    const Case cases[] = {
        {"boolean every Yes in ascending order is reset", m_flag, 3, RDGroupOptions::Ascending, 0, -1, 0, 0},
        {"boolean every Yes in original order is kept", m_flag, 3, RDGroupOptions::OriginalOrder, 0, -1, 3, 0},
        {"top N with a legacy sort key", m_date, 4, RDGroupOptions::Descending, 5, 2, 4, 1},
        {"top N with a negative legacy short", m_date, 2, RDGroupOptions::Descending, 5, -1, 2, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            return writeOldRecord(archive, entry.field, entry.condition, entry.direction, entry.topN, entry.legacyShort);
        });
        auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
        RDGroupOptions read;
        // Set beforehand to tell a value left alone from one reset to zero. The old record has no
        // fourth word, and the read must leave the 99 in place.
        read.setFourthOptionWord(99);
        ASSERT_EQ(read.read(*reader, nullptr), Status::Ok);
        EXPECT_EQ(read.getCondition(), entry.expectedCondition);
        // The two names are treated differently: the specified-order name falls back to "Others",
        // while the top N name stays empty.
        EXPECT_EQ(read.getSpecifiedOthersName(), CString(u"Others"));
        EXPECT_EQ(read.getTopNOthersName(), CString());
        EXPECT_EQ(read.getOptionWord(0), 21);
        EXPECT_EQ(read.getOptionWord(2), 0);
        EXPECT_EQ(read.getFourthOptionWord(), 99);
        EXPECT_EQ(read.getCustomNameFormula(), nullptr);
        EXPECT_EQ(read.getTopNPercent(), 0.0);
        // Has to stop the test on a mismatch, since entry 0 is read next.
        ASSERT_EQ(read.getSortKeys().getSize(), entry.sortKeys);
        if (entry.sortKeys) {
            DWORD first = 0;
            DWORD second = 0;
            read.getSortKeys().getAt(0, first, second);
            // The key is put together from two old values. In the third row it is the descending
            // direction with the legacy short 2.
            EXPECT_EQ(first, static_cast<DWORD>(entry.direction));
            EXPECT_EQ(second, static_cast<DWORD>(entry.legacyShort));
        }
    }
}

TEST_F(GroupOptionsTest, RecordNamingAMissingFieldIsRefused)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        if (uint32_t status = archive.beginRecord(RDGroupOptions::RecordTag, 0x700, 2))
            return status;
        // The reference is written by hand as a name, because storeReference takes a field object
        // and the report has none called this.
        if (uint32_t status = archive.writeString(u"Gone.Field"))
            return status;
        if (uint32_t status = archive.writePackedWord(0))
            return status;
        if (uint32_t status = archive.writeWord(40))
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, &m_report, bytes);
    RDGroupOptions read;
    // An unresolved name fails the whole read instead of giving options without a field, and the
    // condition field stays null.
    EXPECT_EQ(read.read(*reader, nullptr), Status::BadVersion);
    EXPECT_EQ(read.getConditionField(), nullptr);
}

TEST_F(GroupOptionsTest, SnapshotRoundTripsThroughMemory)
{
    RDFieldDefinition* parent = m_report.addDatabaseField(u"Emp", u"Boss", RDFieldDefinition::NumberType);
    RDFieldDefinition* instance = m_report.addDatabaseField(u"Emp", u"Id", RDFieldDefinition::NumberType);
    RDGroupAreaPair* pair = addGroup(m_date, RDGroupOptions::SpecifiedOrder);
    RDGroupOptions& options = fullOptions(pair->getGroupOptions(), parent, instance);
    RDValueRangeList list;
    threeGroups(list, 2);
    options.setValueRangeList(&list);
    RDFormulaFieldDefinition* custom = m_report.addFormula(u"Custom", u"\"G\"");
    options.setCustomNameFormula(custom);
    options.setUseCustomName(1);
    CSMemFile file;
    ASSERT_EQ(options.saveToMemory(file), Status::Ok);
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    // The field manager and the definition are passed in so that references can be resolved. That
    // is why the checks below compare pointers with the original fields, and why even the owner is
    // found again as the same pair. The caller owns the result.
    std::unique_ptr<RDGroupOptions> read(RDGroupOptions::loadFromMemory(file, m_report.fields, m_report.definition));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getConditionField(), m_date);
    EXPECT_EQ(read->getOwner(), pair);
    ASSERT_NE(read->getValueRangeList(), nullptr);
    EXPECT_TRUE(read->getValueRangeList()->isEqual(&list));
    EXPECT_EQ(read->getParentField(), parent);
    EXPECT_EQ(read->getInstanceField(), instance);
    EXPECT_EQ(read->getTopNPercent(), 33.25);
    EXPECT_EQ(read->getTopNWord(), 7);
    EXPECT_TRUE(read->sortKeysEqual(options.getSortKeys()));
    EXPECT_EQ(read->getOptionWord(2), 13);
    EXPECT_EQ(read->getFourthOptionWord(), 14);
    EXPECT_EQ(read->getHierarchicalSorting(), 1);
    EXPECT_EQ(read->getCustomNameFormula(), custom);
    EXPECT_EQ(read->getUseCustomName(), 1);
    EXPECT_EQ(read->getSpecifiedOthersName(), CString(u"Rest"));
    // The snapshot holds exactly what it read: stored again it is the same.
    CSMemFile again;
    ASSERT_EQ(read->saveToMemory(again), Status::Ok);
    // Lengths are compared first, then the bytes. A value lost or defaulted on loading would show
    // here even if no check above covers it.
    EXPECT_EQ(again.getLength(), file.getLength());
    // Both files stand at their end after loading and saving, so each is rewound before its bytes
    // are read.
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    ASSERT_EQ(again.seekToBegin(), Status::Ok);
    std::vector<uint8_t> first(file.getLength());
    std::vector<uint8_t> second(again.getLength());
    uint32_t count = 0;
    ASSERT_EQ(file.read(first.data(), static_cast<uint32_t>(first.size()), count), Status::Ok);
    ASSERT_EQ(again.read(second.data(), static_cast<uint32_t>(second.size()), count), Status::Ok);
    EXPECT_EQ(first, second);
}

TEST_F(GroupOptionsTest, ByReferenceStoreNeedsTheSideStreams)
{
    RDGroupOptions options(m_region, 0, 0);
    // The report is set, so its absence cannot be what makes the call fail.
    options.setReportDefinition(m_report.definition);
    LegacyBytes stored([&](CSArchive& archive) {
        // The status is checked inside the callback, which then reports success, so the expected
        // refusal does not count as a failure of the helper that runs it.
        EXPECT_EQ(options.serializeByReference(archive), Status::MemoryFull);
        return Status::Ok;
    });
}

TEST_F(GroupOptionsTest, LegacyLoadRefusesAStoringArchiveAndAnotherVersion)
{
    // One object serves both refusals: the wrong direction is reported as not supported, the wrong
    // version as a bad version.
    RDGroupOptions options;
    LegacyBytes storing([&](CSArchive& archive) {
        EXPECT_EQ(options.serialize(archive), Status::NotSupported);
        return Status::Ok;
    });
    // The data consists of a single version word. The load has to give up on that word alone,
    // since no further values follow it.
    LegacyBytes wrong([](CSArchive& archive) { return archive.writeWordSafe(static_cast<uint16_t>(0x501)); });
    EXPECT_EQ(wrong.read([&](CSArchive& archive) { return options.serialize(archive); }), Status::BadVersion);
}

TEST_F(GroupOptionsTest, CopyIsDetachedAndAssignmentKeepsTheAttachedFields)
{
    RDGroupAreaPair* pair = addGroup(m_region, RDGroupOptions::SpecifiedOrder);
    RDValueRangeList list;
    threeGroups(list, 1);
    pair->getGroupOptions().setValueRangeList(&list);
    auto* nameField = static_cast<RDGroupNameFieldDefinition*>(pair->getGroupOptions().getGroupNameField());
    ASSERT_NE(nameField, nullptr);
    // A copy knows the same owner and points to the same name field, but is not attached. The list
    // of named groups is duplicated, so changing it in the copy leaves the pair alone.
    RDGroupOptions copy(pair->getGroupOptions());
    EXPECT_FALSE(copy.isAttached());
    EXPECT_EQ(copy.getOwner(), pair);
    EXPECT_EQ(copy.getGroupNameField(), nameField);
    ASSERT_NE(copy.getValueRangeList(), nullptr);
    EXPECT_NE(copy.getValueRangeList(), pair->getGroupOptions().getValueRangeList());
    RDGroupOptions plain(m_date, 0, RDGroupOptions::Descending);
    // Assignment takes over the settings, such as the date field, but not the identity.
    // Attachment, owner and the existing name field must survive, because report objects may refer
    // to that field and a new one would leave them pointing at the old.
    pair->getGroupOptions() = plain;
    EXPECT_TRUE(pair->getGroupOptions().isAttached());
    EXPECT_EQ(pair->getGroupOptions().getOwner(), pair);
    EXPECT_EQ(pair->getGroupOptions().getGroupNameField(), nameField);
    EXPECT_EQ(pair->getGroupOptions().getConditionField(), m_date);
}

} // namespace
