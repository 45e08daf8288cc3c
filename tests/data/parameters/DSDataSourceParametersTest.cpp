// A document's parameter values: the group path, the range invariants
// across copies, validity and equality of sets, the preparation for
// prompting, and records 48 to 51 and 119 written and read back.
#include "data/parameters/GroupPath.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/data/parameters/ParameterSetTestSupport.h"

using namespace paramtest;

namespace {

// Builds small reports in memory, binds values to their parameter fields and gathers them into
// sets, then checks what the sets answer. The path runs from a Report's fields through
// DSPromptingVarValue objects into a DSDataSourceParameters. The record tests go further: they
// turn a set, or a hand-made run of records, into bytes and load those into a new set through the
// same report, so that field ids, alerts and document numbers can be resolved. The fixture holds
// the module and clears the current error before a test starts; the group path tests need neither.
class DataSourceParameters : public ::testing::Test {
protected:
    // The current error lives outside the fixture, so one left by an earlier test would still be
    // there when this one starts.
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

// Entries are numbered from 1. Reads are checked against the count now in force, not just against
// the limit of 25.
TEST(GroupPathTest, ClampsItsCountAndReadsZeroOutsideIt)
{
    GroupPath path;
    // A count above the limit is cut down and not refused: 30 becomes 25, which makes entry 25 the
    // last usable one.
    path.setCount(30);
    EXPECT_EQ(path.getCount(), 25);
    path.setEntry(1, 11);
    path.setEntry(25, 99);
    // Entries 26 and 0 lie just outside 1 to 25. Both writes of 7 must have no effect, and reading
    // those entries gives 0.
    path.setEntry(26, 7);
    path.setEntry(0, 7);
    EXPECT_EQ(path.getEntry(0), 0u);
    EXPECT_EQ(path.getEntry(1), 11u);
    EXPECT_EQ(path.getEntry(25), 99u);
    EXPECT_EQ(path.getEntry(26), 0u);
    // Entry 25 read as 99 a moment ago; with the count at 1 it lies outside the path and reads as
    // 0.
    path.setCount(1);
    EXPECT_EQ(path.getEntry(25), 0u);
}

TEST(GroupPathTest, EqualityLooksOnlyAtTheCountedEntries)
{
    GroupPath first;
    GroupPath second;
    first.setCount(2);
    second.setCount(2);
    first.setEntry(1, 4);
    second.setEntry(1, 4);
    // Both counts are 2, so an entry 3 in one path must not count. Entry 2 was set in neither path
    // and compares as equal.
    first.setEntry(3, 8); // past the count
    EXPECT_TRUE(first == second);
    second.setEntry(2, 5);
    EXPECT_FALSE(first == second);
    // Entry 2 goes back to 0, the same as never set, so that the counts, 3 against 2, are what
    // makes the paths differ.
    second.setEntry(2, 0);
    second.setCount(3);
    EXPECT_FALSE(first == second);
}

// A single value and a range share one list and are both read through getNthRange. Equality has to
// go by the contents of the ends, because copying may turn one shared end into two objects.
TEST_F(DataSourceParameters, ARangeOfOneValueCopiedIsTwoValuesAndStillEqual)
{
    Report report;
    Field* field = report.parameter(nullptr, u"Amount", 1300, 6, Field::DiscreteAndRangeKind, true);
    DSPromptingVarValue value(field);
    const Value five = number(5);
    ASSERT_EQ(value.addValue(&five), Status::Ok);
    // Both ends are given as the same object, so this range covers one value but still carries its
    // own flags, unlike the plain value added before it.
    ASSERT_EQ(value.addRange(&five, &five, DSPromptingVarValue::IncludeLowerBound), Status::Ok);
    const Value* start = nullptr;
    const Value* end = nullptr;
    uint8_t flags = 0;
    // Index 0 is the plain value: it reads as a range whose two ends are one object, with flags 3.
    ASSERT_TRUE(value.getNthRange(0, start, end, flags));
    EXPECT_EQ(start, end);
    EXPECT_EQ(flags, 3);
    DSPromptingVarValue copy;
    ASSERT_EQ(copy.copyFrom(value), Status::Ok);
    // Index 1 is the range from 5 to 5. In the copy its ends are separate objects holding the same
    // number, so comparing their addresses no longer tells that it covers one value.
    ASSERT_TRUE(copy.getNthRange(1, start, end, flags));
    EXPECT_NE(start, end);
    EXPECT_EQ(*start, *end);
    EXPECT_EQ(flags, DSPromptingVarValue::IncludeLowerBound);
    EXPECT_TRUE(copy.isEqualTo(value));
    EXPECT_TRUE(value.isEqualTo(copy));
    const Value six = number(6);
    // The copy now holds three entries, 5, 5 to 5 and 5 to 6, against two in the original.
    ASSERT_EQ(copy.addRange(&five, &six, 0), Status::Ok);
    EXPECT_TRUE(copy.differsFrom(value));
}

// Runs a table of cases against hasValidCurrentValue. With false the check lets a used parameter
// go without a value; with true it demands one. A value that doesn't fit its field fails both
// ways.
TEST_F(DataSourceParameters, ValidityFollowsUseValuesAndTheFieldsKind)
{
    Report report;
    const Value one = number(1);
    struct Case {
        const char* what;
        bool used;
        uint32_t parameterType;
        bool allowsNull;
        bool giveValue;
        bool giveNull;
        bool turnIntoRange;
        // The last two members are the expected answers of hasValidCurrentValue(false) and
        // hasValidCurrentValue(true), in that order.
        bool validWithoutValue;
        bool validWithValue;
    } cases[] = {
        {"an unused report parameter", false, Field::ReportParameter, false, true, false, false, false, false},
        {"an unused procedure parameter", false, Field::StoredProcedureParameter, false, true, false, false, true,
            true},
        {"a used parameter without value", true, Field::ReportParameter, false, false, false, false, true, false},
        {"a used parameter with a value", true, Field::ReportParameter, false, true, false, false, true, true},
        {"the null value where null is allowed", true, Field::ReportParameter, true, false, true, false, true, true},
        {"the null value where it is not", true, Field::ReportParameter, false, false, true, false, true, false},
        {"values kept from before the kind changed", true, Field::ReportParameter, false, true, false, true, false,
            false},
    };
    // The cases share one report, so the id goes up for each: seven cases take 1300 to 1306, and
    // the names P1300 to P1306 differ too.
    uint16_t id = 1300;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        RDFieldManager* fields = fieldsOf(report.main);
        auto* field = new Field(fields, u"P" + CString::FromUtf8(std::to_string(id)), id, 6);
        ++id;
        ASSERT_TRUE(fields->addField(field));
        // Use decides for a report parameter: unused, it is invalid even with a value. A stored
        // procedure parameter is valid without any use.
        if (test.used)
            field->addUse();
        field->setParameterType(test.parameterType);
        field->setEnableNullValue(test.allowsNull ? 1 : 0);
        DSPromptingVarValue value(field);
        if (test.giveValue) {
            ASSERT_EQ(value.setValue(&one), Status::Ok);
        }
        if (test.giveNull) {
            // Setting null returns Ok even where the field doesn't allow it. The refusal shows
            // later: isNullValue is false and the strict check fails.
            ASSERT_EQ(value.setValue(nullptr), Status::Ok);
        }
        // The kind changes after the value was stored, so the field now wants a range while a
        // discrete 1 is still held. That fails even the check that accepts a missing value.
        if (test.turnIntoRange)
            field->setDiscreteOrRangeKind(0, 1, 0);
        EXPECT_EQ(value.hasValidCurrentValue(false), test.validWithoutValue);
        EXPECT_EQ(value.hasValidCurrentValue(true), test.validWithValue);
        EXPECT_EQ(value.isNullValue(), test.giveNull && test.allowsNull);
    }
    // Without a field there is nothing to check a value against, so the answer is false even when
    // no value is demanded.
    DSPromptingVarValue unbound;
    EXPECT_FALSE(unbound.hasValidCurrentValue(false));
}

// A set is measured against the report's fields, not just against what it contains: a field with
// no entry in the set makes it invalid, however lenient the check.
TEST_F(DataSourceParameters, ASetIsValidWhenEveryUsedFieldHasAValidValue)
{
    Report report;
    Field* amount = report.parameter(nullptr, u"Amount", 1300);
    Field* name = report.parameter(nullptr, u"Name", 1301, 11);
    DSDataSourceParameters set(report.main, nullptr);
    // The set is empty while the report has two parameter fields, so it fails although the first
    // argument doesn't ask for values.
    EXPECT_FALSE(set.hasValidValues(false, true));
    const Value one = number(1);
    ASSERT_TRUE(set.addParameter(new DSPromptingVarValue(amount)));
    // findParameter hands out the set's own object, so a value set through it changes the set.
    ASSERT_EQ(set.findParameter(1300)->setValue(&one), Status::Ok);
    // 1300 has its value, but 1301 has no entry yet, and that is enough to fail.
    EXPECT_FALSE(set.hasValidValues(false, true));
    ASSERT_TRUE(set.addParameter(new DSPromptingVarValue(name)));
    // The entry for 1301 exists but is empty. That passes with false and fails with true, until
    // Bob is set below.
    EXPECT_TRUE(set.hasValidValues(false, true));
    EXPECT_FALSE(set.hasValidValues(true, true));
    const Value bob = text(u"Bob");
    ASSERT_EQ(set.findParameter(1301)->setValue(&bob), Status::Ok);
    EXPECT_TRUE(set.hasValidValues(true, true));
    ASSERT_NE(set.getParameterValue(1301), nullptr);
    EXPECT_EQ(*set.getParameterValue(1301), bob);
    // An id the set doesn't hold gives a null pointer, so callers must test the result before
    // using it.
    EXPECT_EQ(set.getParameterValue(1302), nullptr);
    // Removing a parameter takes the set back to lacking an entry for a field, so it turns invalid
    // again.
    set.removeParameter(1300);
    EXPECT_EQ(set.findParameter(1300), nullptr);
    EXPECT_FALSE(set.hasValidValues(true, true));
}

TEST_F(DataSourceParameters, DefaultsBecomeTheValuesOfEveryParameter)
{
    Report report;
    Field* amount = report.parameter(nullptr, u"Amount", 1300);
    Field* name = report.parameter(nullptr, u"Name", 1301, 11);
    // Name gets no default, so it depends on null being allowed: the null value then stands in for
    // the default.
    name->setEnableNullValue(1);
    EXPECT_EQ(amount->addDefaultValue(number(300), CString()), Status::Ok);
    EXPECT_EQ(amount->addDefaultValue(number(400), CString()), Status::Ok);
    DSDataSourceParameters set(report.main, nullptr);
    ASSERT_TRUE(set.addParameter(new DSPromptingVarValue(amount)));
    ASSERT_TRUE(set.addParameter(new DSPromptingVarValue(name)));
    // Amount has the defaults 300 and 400. The first becomes its value and the second is not
    // added, which leaves one value.
    ASSERT_EQ(set.setValuesFromDefaults(), Status::Ok);
    ASSERT_NE(set.getParameterValue(1300), nullptr);
    EXPECT_EQ(*set.getParameterValue(1300), number(300)) << "the first default";
    EXPECT_EQ(set.findParameter(1300)->getNumberOfValues(), 1);
    EXPECT_TRUE(set.findParameter(1301)->isNullValue()) << "no default: the null value";
    // The null value counts as a value here, so the set passes even the strict check.
    EXPECT_TRUE(set.hasValidValues(true, true));
}

// Preparing brings the set into line with the report's fields: entries without a field go, missing
// ones are made, and those the user still has to fill in are put into the list the caller passes.
TEST_F(DataSourceParameters, PreparingMakesWhatIsMissingAndCollectsWhatLacksAValue)
{
    Report report;
    Field* amount = report.parameter(nullptr, u"Amount", 1300);
    report.parameter(nullptr, u"Name", 1301, 11);
    DSDataSourceParameters set(report.main, nullptr);
    const Value one = number(1);
    auto* given = new DSPromptingVarValue(amount);
    ASSERT_EQ(given->setValue(&one), Status::Ok);
    ASSERT_TRUE(set.addParameter(given));
    // A value whose field went away is dropped.
    ASSERT_TRUE(set.addParameter(new DSPromptingVarValue));
    std::vector<DSPromptingVarValue*> collected;
    ASSERT_EQ(set.prepareForPrompting(true, true, &collected, nullptr), Status::Ok);
    // Two entries went in, one for Amount and one without a field. The second is dropped and one
    // for Name is made, which gives two again.
    EXPECT_EQ(set.getNumberOfParameters(false, false), 2);
    // Amount already has the value 1, so Name alone is collected.
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0]->getParameterFieldId(), 1301);
    // The entry that was supplied stays the same object, so pointers to it remain usable after
    // preparing.
    EXPECT_EQ(set.findParameter(1300), given);

    // A previous set's values are taken for a parameter made afresh.
    DSReportParameters previous(report.main);
    auto* earlier = new DSDataSourceParameters(report.main, nullptr);
    ASSERT_EQ(previous.replaceDataSourceParameters(*earlier), Status::Ok);
    // The set handed over is deleted at once, while the one found by document is used below.
    // Replacement must therefore leave previous with a set of its own and no pointer to the
    // argument.
    delete earlier;
    const Value ann = text(u"Ann");
    DSDataSourceParameters* earlierSet = previous.find(report.main);
    ASSERT_NE(earlierSet, nullptr);
    auto* earlierName = new DSPromptingVarValue(fieldsOf(report.main)->findPromptingVarFieldById(1301));
    ASSERT_EQ(earlierName->setValue(&ann), Status::Ok);
    ASSERT_TRUE(earlierSet->addParameter(earlierName));
    DSDataSourceParameters fresh(report.main, nullptr);
    // Emptied first, so that the size checked below counts this call's parameters and not those
    // collected for the other set.
    collected.clear();
    ASSERT_EQ(fresh.prepareForPrompting(true, true, &collected, &previous), Status::Ok);
    ASSERT_NE(fresh.findParameter(1301), nullptr);
    ASSERT_NE(fresh.findParameter(1301)->getNthDiscreteValue(0), nullptr);
    EXPECT_EQ(*fresh.findParameter(1301)->getNthDiscreteValue(0), ann);
    // Name took Ann from the earlier set and is collected all the same: a value carried over
    // doesn't spare a newly made parameter the prompt. Amount has no earlier value and is
    // collected too.
    EXPECT_EQ(collected.size(), 2u);
}

// Leaving alerts out is one-sided: it drops the alerts of the set the call is made on, while those
// of the argument still count. Swapping the two sets can therefore change the answer.
TEST_F(DataSourceParameters, SetsDifferingOnlyInAnAlertAreEqualOnlyWhenAlertsAreLeftOut)
{
    Report report;
    auto* alert = new RDReportAlert(report.main->getReportDefinition());
    alert->setName(u"Late");
    ASSERT_EQ(report.main->getReportDefinition()->addAlert(alert), 1);
    DSDataSourceParameters plain(report.main, nullptr);
    DSDataSourceParameters alerted(report.main, nullptr);
    ASSERT_TRUE(alerted.addAlert(alert));
    // The same alert can't be added twice; the second call reports false.
    EXPECT_FALSE(alerted.addAlert(alert));
    EXPECT_TRUE(alerted.hasTriggeredAlerts());
    EXPECT_FALSE(plain.hasTriggeredAlerts());
    EXPECT_FALSE(plain.isEqualTo(&alerted, false, false));
    EXPECT_FALSE(alerted.isEqualTo(&plain, false, false));
    // Leaving alerts out compares with a set that has none.
    EXPECT_TRUE(alerted.isEqualTo(&plain, false, true));
    // Here the argument is the set with the alert, so the flag doesn't help and the sets differ.
    EXPECT_FALSE(plain.isEqualTo(&alerted, false, true));
    alerted.clearAlerts();
    EXPECT_TRUE(plain.isEqualTo(&alerted, false, false));
}

// When both sets have a group path, the path decides. The flag for leaving drill-downs out works
// in one direction, towards a set without one.
TEST_F(DataSourceParameters, DrillDownsCompareByGroupPathAndLeavingThemOutNeedsABaseSet)
{
    Report report;
    GroupPath path;
    path.setCount(2);
    path.setEntry(1, 3);
    path.setEntry(2, 9);
    auto* first = new DSDrillDownParameters(1, 2, 3, nullptr, nullptr, nullptr, nullptr, path, 0);
    // Differs from the first in kind, both numbers and flags but shares the path 3, 9, so the two
    // sets count as equal.
    auto* second = new DSDrillDownParameters(7, 8, 9, nullptr, nullptr, nullptr, nullptr, path, 1);
    DSDataSourceParameters one(report.main, first);
    DSDataSourceParameters other(report.main, second);
    DSDataSourceParameters base(report.main, nullptr);
    EXPECT_EQ(one.getGroupPath().getCount(), 2);
    EXPECT_TRUE(one.isEqualTo(&other, false, false));
    EXPECT_FALSE(one.isEqualTo(&base, false, false));
    // The drill-down of the set the call is made on is left out and the base has none, so they
    // match. The reverse call fails because the argument still has its own.
    EXPECT_TRUE(one.isEqualTo(&base, true, false));
    EXPECT_FALSE(base.isEqualTo(&one, true, false));
    // Without a path the kind, numbers and flags decide.
    DSDataSourceParameters unpathed(report.main,
        new DSDrillDownParameters(1, 2, 3, nullptr, nullptr, nullptr, nullptr, GroupPath(), 0));
    DSDataSourceParameters unpathedOther(report.main,
        new DSDrillDownParameters(1, 2, 4, nullptr, nullptr, nullptr, nullptr, GroupPath(), 0));
    // Both paths are empty, so the third argument, 3 against 4, is enough to tell them apart.
    EXPECT_FALSE(unpathed.isEqualTo(&unpathedOther, false, false));
    one.setDrillDownParameters(nullptr);
    // A set without drill-down parameters still returns a path, with count 0, so callers need no
    // null test before asking for it.
    EXPECT_EQ(one.getGroupPath().getCount(), 0);
}

// A condition's value has to suit its field's type. Changing the type on the field reaches the
// drill-down by itself, with no call on the drill-down here.
TEST_F(DataSourceParameters, ADrillDownConditionFollowsItsField)
{
    Report report;
    Field* field = report.parameter(nullptr, u"Region", 1300, 11);
    const Value north = text(u"North");
    DSDrillDownParameters drillDown(4, 10, 20, field, &north, nullptr, nullptr, GroupPath(), 0);
    ASSERT_NE(drillDown.getConditionValue(0), nullptr);
    // The field turns from type 11, used with text, to type 6, used with numbers. North no longer
    // fits and is dropped, while the field itself stays as the condition.
    ASSERT_EQ(field->setValueType(6), Status::Ok);
    EXPECT_EQ(drillDown.getConditionField(0), field);
    EXPECT_EQ(drillDown.getConditionValue(0), nullptr);
    // The position goes with the value: the numbers given as 10 and 20 are reset, number 2 to its
    // marker for none and number 1 to 0.
    EXPECT_EQ(drillDown.getNumber2(), DSDrillDownParameters::NoNumber2);
    EXPECT_EQ(drillDown.getNumber1(), 0u);
}

// Fills one set with a drill-down, a range, a plain value, a text value and an alert, so that one
// trip through the bytes covers these parts together.
TEST_F(DataSourceParameters, ASetWithItsChildrenReadsBackEqual)
{
    Report report(1);
    Field* amount = report.parameter(nullptr, u"Amount", 1300, 6, Field::RangeKind, true);
    Field* region = report.parameter(nullptr, u"Region", 1301, 11);
    auto* alert = new RDReportAlert(report.main->getReportDefinition());
    alert->setName(u"Late");
    ASSERT_EQ(report.main->getReportDefinition()->addAlert(alert), 1);

    GroupPath path;
    path.setCount(3);
    for (uint16_t entry = 1; entry <= 3; ++entry)
        path.setEntry(entry, 100u * entry);
    const Value north = text(u"North");
    DSDataSourceParameters set(report.main,
        new DSDrillDownParameters(5, 6, 7, region, &north, nullptr, nullptr, path, 2));
    auto* range = new DSPromptingVarValue(amount);
    const Value low = number(10);
    const Value high = number(20);
    ASSERT_EQ(range->addRange(&low, &high, DSPromptingVarValue::IncludeLowerBound), Status::Ok);
    // A range field accepts a single value as well and keeps it as a range, so 10 to 20 and then
    // 10 make the two ranges counted after reading.
    ASSERT_EQ(range->addValue(&low), Status::Ok);
    ASSERT_TRUE(set.addParameter(range));
    auto* name = new DSPromptingVarValue(region);
    ASSERT_EQ(name->setValue(&north), Status::Ok);
    ASSERT_TRUE(set.addParameter(name));
    ASSERT_TRUE(set.addAlert(alert));

    const Bytes bytes = written(report.main, [&](CSRecordArchive& archive) { return set.store(archive); });
    // Starts without a document or parameters; loading must find the document from the record
    // before field ids mean anything.
    DSDataSourceParameters read;
    EXPECT_EQ(readBack(report.main, bytes, [&](CSRecordArchive& archive) { return read.loadRecord(archive); }),
        Status::Ok);
    EXPECT_EQ(read.getDocument(), report.main);
    // Both flags are false and both directions are tried, so neither drill-downs nor alerts are
    // left out on either side.
    EXPECT_TRUE(read.isEqualTo(&set, false, false));
    EXPECT_TRUE(set.isEqualTo(&read, false, false));
    ASSERT_NE(read.getDrillDownParameters(), nullptr);
    // With a path present, set equality passes over kind, numbers and flags, so the drill-downs
    // are compared directly as well.
    EXPECT_TRUE(read.getDrillDownParameters()->matches(set.getDrillDownParameters()));
    // The field must be the report's own object, found again through the stored reference, and not
    // a copy. The same holds for the alert below.
    EXPECT_EQ(read.getDrillDownParameters()->getConditionField(0), region);
    ASSERT_NE(read.getDrillDownParameters()->getConditionValue(0), nullptr);
    EXPECT_EQ(*read.getDrillDownParameters()->getConditionValue(0), north);
    EXPECT_EQ(read.getGroupPath().getEntry(3), 300u);
    EXPECT_EQ(read.findParameter(1300)->getNumberOfRanges(), 2);
    EXPECT_EQ(read.getAlert(0), alert);

    // A subreport's set names its document by number.
    DSDataSourceParameters subSet(report.subs[0], nullptr);
    const Bytes subBytes = written(report.main, [&](CSRecordArchive& archive) { return subSet.store(archive); });
    DSDataSourceParameters subRead;
    // The archive belongs to the main document here too, so it is the number in the record that
    // leads to the subreport.
    EXPECT_EQ(readBack(report.main, subBytes, [&](CSRecordArchive& archive) { return subRead.loadRecord(archive); }),
        Status::Ok);
    EXPECT_EQ(subRead.getDocument(), report.subs[0]);
}

// Writes the older layouts by hand, since store can't be asked for them here. The parameter
// record's version picks the layout, and parts absent from the old form must get their defaults.
TEST_F(DataSourceParameters, OlderSetRecordsAreRead)
{
    Report report;
    Field* amount = report.parameter(nullptr, u"Amount", 1300, 6, Field::DiscreteAndRangeKind);
    struct Case {
        const char* what;
        uint16_t parameterVersion;
        bool withAlerts;
        bool withFormulaWords;
        // Without the formula words the comparison reads as 1; when they are written as 0 it reads
        // as 0.
        uint16_t expectedComparison;
        int32_t expectedRanges;
    } cases[] = {
        {"a one-value parameter, no alerts, no formula words", 0x0700, false, false, 1, 1},
        {"two-byte value sizes with alerts", 0x0701, true, true, 0, 1},
        {"four-byte value sizes", 0x0702, true, true, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Bytes bytes = written(report.main, [&](CSRecordArchive& archive) {
            handRecord(archive, 48, 0x0701, 4, [&](CSRecordArchive& out) {
                // A first word of 1 stands for the main document; the number of parameters
                // follows. With 0 here, a document number would come next, as in the damaged
                // sub-document case.
                EXPECT_EQ(out.writeWord(1), Status::Ok);
                EXPECT_EQ(out.writeWord(1), Status::Ok);
                EXPECT_EQ(out.writeWord(test.parameterVersion == 0x0701 ? 1 : 0), Status::Ok); // drill-down
                EXPECT_EQ(out.writeWord(0), Status::Ok); // group path count
                // A path is stored with one entry more than its count, because entry 0 is written
                // too. A count of 0 is thus still followed by one value.
                EXPECT_EQ(out.writeDword(0), Status::Ok);
                if (test.withFormulaWords) {
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                }
            });
            handRecord(archive, 49, test.parameterVersion, 4, [&](CSRecordArchive& out) {
                EXPECT_EQ(out.writeDword(1300), Status::Ok);
                EXPECT_EQ(out.writePackedWord(6), Status::Ok);
                if (test.parameterVersion == 0x0700) {
                    // The oldest form holds one value, a size of 8 and the number 42, and ends
                    // there. It reads back as the range 42 to 42 with flags 3.
                    EXPECT_EQ(out.writeWord(8), Status::Ok);
                    EXPECT_EQ(out.writeDouble(42), Status::Ok);
                    return;
                }
                EXPECT_EQ(out.writeWord(1), Status::Ok);
                EXPECT_EQ(out.writeWord(2), Status::Ok);
                // The two ends are 42 and 43, each after its size in bytes. The versions differ in
                // the width of that size: a word in 0x0701, a double word in 0x0702.
                for (int end = 0; end < 2; ++end) {
                    if (test.parameterVersion == 0x0701)
                        EXPECT_EQ(out.writeWord(8), Status::Ok);
                    else
                        EXPECT_EQ(out.writeDword(8), Status::Ok);
                    EXPECT_EQ(out.writeDouble(42 + end), Status::Ok);
                }
                EXPECT_EQ(out.writeWord(1), Status::Ok);
                EXPECT_EQ(out.writeByte(1), Status::Ok);
                if (test.parameterVersion == 0x0702) {
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok); // has-value 0
                }
            });
            if (test.parameterVersion == 0x0701) {
                // Drill-down parameters without conditions, values with
                // two-byte sizes.
                handRecord(archive, 50, 0x0701, 2, [&](CSRecordArchive& out) {
                    // The order in the record is kind, number 2, number 1. The different values 9,
                    // 0x01020304 and 7 would show up any swap between them.
                    EXPECT_EQ(out.writeWord(9), Status::Ok);
                    EXPECT_EQ(out.writeDword(0x01020304), Status::Ok);
                    EXPECT_EQ(out.writeDword(7), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    for (int condition = 0; condition < 2; ++condition) {
                        EXPECT_EQ(RDFieldManager::storeReference(nullptr, out), Status::Ok);
                        // A condition without a field still takes its place: an empty reference
                        // and then a two-byte size of 0, with no value bytes after it.
                        EXPECT_EQ(out.writeWord(0), Status::Ok);
                    }
                    // Count 1 means two stored entries, 0 for entry 0 and 44 for entry 1, which is
                    // why getEntry(1) gives 44 below.
                    EXPECT_EQ(out.writeWord(1), Status::Ok);
                    EXPECT_EQ(out.writeDword(0), Status::Ok);
                    EXPECT_EQ(out.writeDword(44), Status::Ok);
                });
            }
            if (test.withAlerts) {
                // The alert record comes after the parameters and the drill-down. The first case
                // leaves it out and must still load.
                handRecord(archive, 119, 0x0701, 4, [&](CSRecordArchive& out) {
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                });
            }
            // An empty record 51 ends the set in all three cases.
            handRecord(archive, 51, 0x0701, 0, [](CSRecordArchive&) {});
            return Status::Ok;
        });
        DSDataSourceParameters read;
        ASSERT_EQ(readBack(report.main, bytes, [&](CSRecordArchive& archive) { return read.loadRecord(archive); }),
            Status::Ok);
        EXPECT_EQ(read.getFormulaStateComparison(), test.expectedComparison);
        const DSPromptingVarValue* parameter = read.findParameter(1300);
        ASSERT_NE(parameter, nullptr);
        // The record holds just the id 1300; loading has to turn it into the report's own field
        // object.
        EXPECT_EQ(parameter->getFieldDefinition(), amount);
        // The newest form stored has-value 0, which is kept.
        EXPECT_EQ(parameter->hasValue(), test.parameterVersion != 0x0702);
        EXPECT_EQ(parameter->getNumberOfRanges(), test.expectedRanges);
        if (test.parameterVersion == 0x0701) {
            ASSERT_NE(read.getDrillDownParameters(), nullptr);
            EXPECT_EQ(read.getDrillDownParameters()->getKind(), 9);
            EXPECT_EQ(read.getDrillDownParameters()->getNumber2(), 0x01020304u);
            EXPECT_EQ(read.getDrillDownParameters()->getNumber1(), 7u);
            EXPECT_EQ(read.getDrillDownParameters()->getGroupPath().getEntry(1), 44u);
            EXPECT_EQ(read.getDrillDownParameters()->getConditionField(0), nullptr);
        } else {
            EXPECT_EQ(read.getDrillDownParameters(), nullptr);
        }
        const Value* start = nullptr;
        const Value* end = nullptr;
        uint8_t flags = 0;
        // The range can be read in the 0x0702 case too, although hasValue is false there: the mark
        // and the stored values are independent.
        ASSERT_TRUE(parameter->getNthRange(0, start, end, flags));
        EXPECT_EQ(start->number, 42);
        EXPECT_EQ(end->number, test.parameterVersion == 0x0700 ? 42 : 43);
        EXPECT_EQ(flags, test.parameterVersion == 0x0700 ? 3 : 1);
    }
}

// Loading has to report damage through its status. Every case writes well-formed records whose
// contents are wrong, so the failure comes from reading.
TEST_F(DataSourceParameters, DamagedRecordsFailWithoutCrashing)
{
    Report report;
    report.parameter(nullptr, u"Amount", 1300);
    struct Case {
        const char* what;
        std::function<void(CSRecordArchive&)> write;
    } cases[] = {
        {"a group path longer than 25",
            [](CSRecordArchive& archive) {
                handRecord(archive, 48, 0x0701, 4, [](CSRecordArchive& out) {
                    EXPECT_EQ(out.writeWord(1), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    // One above the limit of 25. All 27 entries that count 26 calls for are
                    // written, so the record isn't short and the limit itself must stop the load.
                    EXPECT_EQ(out.writeWord(26), Status::Ok);
                    for (int index = 0; index < 27; ++index)
                        EXPECT_EQ(out.writeDword(0), Status::Ok);
                });
            }},
        {"a group path whose count does not fit the record",
            [](CSRecordArchive& archive) {
                handRecord(archive, 48, 0x0701, 4, [](CSRecordArchive& out) {
                    EXPECT_EQ(out.writeWord(1), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    // Count 5 calls for six entries, 24 bytes, but one entry of 4 bytes follows.
                    EXPECT_EQ(out.writeWord(5), Status::Ok);
                    EXPECT_EQ(out.writeDword(0), Status::Ok);
                });
            }},
        {"a parameter whose field is not in the report",
            [](CSRecordArchive& archive) {
                handRecord(archive, 48, 0x0701, 4, [](CSRecordArchive& out) {
                    EXPECT_EQ(out.writeWord(1), Status::Ok);
                    // Announces one parameter, so that the reader goes on to record 49 and meets
                    // field 1999, which this report lacks.
                    EXPECT_EQ(out.writeWord(1), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    EXPECT_EQ(out.writeDword(0), Status::Ok);
                });
                handRecord(archive, 49, 0x0700, 4, [](CSRecordArchive& out) {
                    EXPECT_EQ(out.writeDword(1999), Status::Ok);
                    EXPECT_EQ(out.writePackedWord(6), Status::Ok);
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                });
            }},
        {"a sub-document that does not exist",
            [](CSRecordArchive& archive) {
                handRecord(archive, 48, 0x0701, 4, [](CSRecordArchive& out) {
                    // The 0 says that the set doesn't belong to the main document, so the 77 after
                    // it is looked up as a document number.
                    EXPECT_EQ(out.writeWord(0), Status::Ok);
                    EXPECT_EQ(out.writeDword(77), Status::Ok);
                });
            }},
        {"a record cut short",
            [](CSRecordArchive& archive) {
                // The record ends after its first word, before the parameter count.
                handRecord(archive, 48, 0x0701, 4, [](CSRecordArchive& out) { EXPECT_EQ(out.writeWord(1), Status::Ok); });
            }},
        {"a newer version", [](CSRecordArchive& archive) {
             handRecord(archive, 48, 0x0702, 4, [](CSRecordArchive& out) { EXPECT_EQ(out.writeWord(1), Status::Ok); });
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Bytes bytes = written(report.main, [&](CSRecordArchive& archive) {
            test.write(archive);
            return Status::Ok;
        });
        // A new set for each case, so that whatever a failed load leaves half filled can't reach
        // the next one.
        DSDataSourceParameters read;
        EXPECT_NE(readBack(report.main, bytes, [&](CSRecordArchive& archive) { return read.loadRecord(archive); }),
            Status::Ok);
        // SetUp runs once for the whole table, so an error left by this case is cleared here
        // before the next.
        ClearCurrentError();
    }
}

} // namespace
