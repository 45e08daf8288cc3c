// Group value texts by kind number and grouping kind, group names read from
// a record (the field grouped on, the order formula and the custom name
// formula), and the detail value-grid record's two sources.
#include "data/records/DSDetailValueGridRecord.h"
#include "data/records/DSTextDataValue.h"
#include "data/records/GroupNameText.h"
#include "data/records/RecordStatus.h"
#include "data/values/DSValueTextServices.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "report/fields/RDValueRange.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/data/records/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using recordtest::Bytes;
using recordtest::bytesOf;
using recordtest::textBytes;
using recordtest::textOf;

// Every value becomes "value"; the formatter may be told to fail.
class FixedTextServices : public recordtest::GroupTextOnlyServices {
public:
    // The condition is recorded before the failure check, so a failing call still notes it, and on
    // failure the caller's text is left untouched.
    uint32_t formatGroupValueText(DSDataValue&, int32_t condition, const RDFieldFormat*, CString& text) override
    {
        lastCondition = condition;
        // A failure of 0 means success; any other code is reported, and the tests read it back as
        // the root cause beneath the group name's own error.
        if (failure)
            return ReportError(failure);
        text = u"value";
        return Status::Ok;
    }
    uint32_t failure = 0;
    int32_t lastCondition = -1;
};

// One record source serves the tests: the row holds Region "North" and Amount 15, the formula
// buffer holds Order -300 and Custom "Mine". The options start without a field to group on, so
// each test sets one with setConditionField first.
class GroupNameTextTest : public recordtest::RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // The services are set for the whole process, so the earlier ones are kept here and put
        // back in TearDown; otherwise later tests would call into a destroyed fixture.
        m_previous = SetDSValueTextServices(&m_services);
        m_region = databaseField(u"Region", DSValueType::String, 40);
        m_amount = databaseField(u"Amount", DSValueType::Number);
        m_order = formula(u"Order", DSValueType::Number);
        m_custom = formula(u"Custom", DSValueType::String, 40);
        m_source->addItem(m_row, m_region, 0);
        m_source->addItem(m_row, m_amount, 1);
        // Value indexes run on across both buffers, so the formulas get 2 and 3. The contents
        // below are numbered within their own buffer instead: Order is entry 0 of the formulas
        // although its value index is 2.
        m_source->addItem(m_formulas, m_order, 2, 1);
        m_source->addItem(m_formulas, m_custom, 3, 1);
        layOut(4);
        m_source->row = recordtest::FakeRecordDataSource::buffer(m_row, m_rowSize,
            {{0, textBytes(u"North")}, {1, bytesOf(15.0)}});
        // Order values are in hundredths of a kind: -300 stands for kind -3, the second of the
        // three named groups.
        m_source->formulas = recordtest::FakeRecordDataSource::buffer(m_formulas, m_formulaSize,
            {{0, bytesOf(-300.0)}, {1, textBytes(u"Mine")}});
        RDValueRangeList named;
        ASSERT_TRUE(named.addRange(u"A", u"true"));
        ASSERT_TRUE(named.addRange(u"B", u"true"));
        ASSERT_TRUE(named.addRange(u"C", u"true"));
        m_options.setValueRangeList(&named);
        m_options.setSpecifiedOthersName(u"Rest");
        m_options.setTopNOthersName(u"All others");
    }
    void TearDown() override
    {
        // The fixture's services are taken out of use before the base class and the members go.
        SetDSValueTextServices(m_previous);
        RecordTest::TearDown();
    }

    FixedTextServices m_services;
    DSValueTextServices* m_previous = nullptr;
    RDDatabaseFieldDefinition* m_region = nullptr;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    RDFormulaFieldDefinition* m_order = nullptr;
    RDFormulaFieldDefinition* m_custom = nullptr;
    RDGroupOptions m_options;
};

// When hasKind is false the test passes a null pointer and kindNumber is ignored. The string flag
// picks the field grouped on and the value together, so the two stay in step.
struct KindCase {
    const char* name;
    bool hasKind;
    double kindNumber;
    bool string;
    bool customName;
    const char16_t* expected;
};

// The kind is the number divided by 100 with the fraction cut: -250.5 gives -2. With three named
// groups the kinds -4 to -2 are names, so the place in the list is the kind plus 4: -4 gives 0,
// "A", and -2 gives 2, "C". Kind -1 is the top-N others, 0 the specified others, 1 discarded and 2
// the value's own group. Kinds outside these, such as -5 and 3, give an empty text and no error.
// NaN and 1e300 have no integer to convert to, so they need a range check before the cast.
TEST_F(GroupNameTextTest, TheKindNumberChoosesTheText)
{
    // The order formula numbers the three named groups -4, -3 and -2.
    const KindCase cases[] = {
        {"no kind, a string value", false, 0, true, false, u"North"},
        {"no kind, a number formatted", false, 0, false, false, u"value"},
        {"kind 2 with the caller's text", true, 200, false, true, u"given"},
        {"top-N others", true, -100, false, false, u"All others"},
        {"specified others", true, 0, false, false, u"Rest"},
        {"discarded", true, 100, false, false, u""},
        {"first named group", true, -400, false, false, u"A"},
        {"last named group, fraction cut", true, -250.5, false, false, u"C"},
        {"before the named groups", true, -500, false, false, u""},
        {"after the named groups", true, 300, false, false, u""},
        {"not a number", true, std::nan(""), false, false, u""},
        {"far out of range", true, 1e300, false, false, u""},
    };
    const Bytes north = textBytes(u"North");
    const Bytes fifteen = bytesOf(15.0);
    DSFieldDataValue regionValue(m_region, north.data());
    DSFieldDataValue amountValue(m_amount, fifteen.data());
    const CString given = u"given";
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are shared by all the cases, so each one sets everything it depends on and
        // takes nothing over from the case before.
        m_options.setConditionField(c.string ? m_region : m_amount);
        m_options.setUseCustomName(c.customName ? 1 : 0);
        m_options.setCondition(0);
        // Text left from before lets the cases that expect an empty text show that it is cleared
        // and not merely left alone.
        CString text = u"stale";
        // The caller's text is handed over in every case, yet only kind 2 with a custom name may
        // use it; "Rest" and "All others" must come out in spite of it.
        ASSERT_EQ(FormatGroupValueText(text, c.hasKind ? &c.kindNumber : nullptr,
                      c.string ? &regionValue : &amountValue, &given, m_options, nullptr),
            Status::Ok);
        EXPECT_EQ(text, CString(c.expected));
    }
}

// The caller sees the group name's own code while the formatter's code stays reachable as the root
// cause, so neither may replace the other.
TEST_F(GroupNameTextTest, AFormattingFailureIsReportedUnderItsCode)
{
    m_options.setConditionField(m_amount);
    const Bytes fifteen = bytesOf(15.0);
    DSFieldDataValue amountValue(m_amount, fifteen.data());
    m_services.failure = Status::NotSupported;
    CString text;
    EXPECT_EQ(FormatGroupValueText(text, nullptr, &amountValue, nullptr, m_options, nullptr),
        DSRecordStatus::GroupNameTextFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotSupported);
    EXPECT_TRUE(text.IsEmpty());
    // A null value needs no formatting.
    DSFieldDataValue none(m_amount, nullptr);
    // The services are still set to fail here, so an Ok result shows that a null value never
    // reaches the formatter.
    EXPECT_EQ(FormatGroupValueText(text, nullptr, &none, nullptr, m_options, nullptr), Status::Ok);
    EXPECT_TRUE(text.IsEmpty());
}

// The options are changed step by step on one record, and each step undoes the setting that would
// hide the next one.
TEST_F(GroupNameTextTest, GroupNamesReadTheirValuesFromTheRecord)
{
    DSRecurringRecord record(m_source.get());
    CString text;
    m_options.setConditionField(m_region);
    ASSERT_EQ(GroupNameText(record, m_options, nullptr, text), Status::Ok);
    EXPECT_EQ(text, CString(u"North"));

    // A custom name: the custom name formula's text.
    m_options.setCustomNameFormula(m_custom);
    m_options.setUseCustomName(1);
    ASSERT_EQ(GroupNameText(record, m_options, nullptr, text), Status::Ok);
    EXPECT_EQ(text, CString(u"Mine"));
    // The custom name is switched off again, so that the next step tests the order formula alone.
    m_options.setUseCustomName(0);

    // A specified order: the order formula's value picks the named group.
    m_options.setSortDirection(RDGroupOptions::SpecifiedOrder);
    m_options.setOrderFormulaField(m_order);
    // A specified order with an order formula must give a grouping kind of 3 or more. It is
    // checked first, so that a wrong kind is told apart from a wrong text.
    ASSERT_GE(m_options.getGroupingKind(), 3);
    // Order holds -300, kind -3, place 1 of the list: "B". Without the order formula the name
    // would again be "North".
    ASSERT_EQ(GroupNameText(record, m_options, nullptr, text), Status::Ok);
    EXPECT_EQ(text, CString(u"B"));

    // A number grouped under its condition is formatted.
    m_options.setSortDirection(RDGroupOptions::Ascending);
    m_options.setConditionField(m_amount);
    DSCachedDataValue* made = nullptr;
    RDGroupNameFieldDefinition* name = groupName(0);
    // This overload returns a value object instead of a text, and the object belongs to the group
    // name field passed in, not to the Amount field it was made from.
    ASSERT_EQ(GroupNameText(record, m_options, nullptr, name, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(textOf(recordtest::pointerOf(made)), u"value");
    EXPECT_EQ(made->getFieldDefinition(), name);
    // Taking a use and dropping it lets the made value go, since the test keeps no other hold on
    // it.
    made->addRef();
    made->release();
}

TEST_F(GroupNameTextTest, AValueThatCannotBeReadFailsTheGroupName)
{
    m_source->fillStatus = Status::EndOfFile;
    DSRecurringRecord record(m_source.get());
    m_options.setConditionField(m_region);
    CString text;
    EXPECT_EQ(GroupNameText(record, m_options, nullptr, text), DSRecordStatus::GroupNameTextFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::EndOfFile);
}

// A source that answers one value and counts its uses.
class CountingValueSource : public DSRecordValueSource {
public:
    void addRef() override { ++uses; }
    void release() override { --uses; }
    uint32_t getFieldValue(RDFieldDefinition* field, DSFieldDataValue*& value, bool copy, bool, DSFieldOffsetItem*) override
    {
        asked = field;
        askedCopy = copy;
        // Each source hands out the address of its own answer, so a test can tell from the pointer
        // which of the two was asked.
        value = &answer;
        return Status::Ok;
    }
    int32_t uses = 0;
    RDFieldDefinition* asked = nullptr;
    bool askedCopy = false;
    DSFieldDataValue answer;
};

// Running totals are asked of the totaller and the other field of the grid map; with neither set,
// both requests answer NotImplemented.
TEST_F(GroupNameTextTest, ADetailValueGridRecordAsksItsTwoSources)
{
    auto* total = new RDRunningTotalFieldDefinition(m_report.fields, m_amount, 0, nullptr, 0, u"Balance", nullptr,
        nullptr, 0);
    ASSERT_TRUE(m_report.fields->addField(total));
    CountingValueSource totaller;
    CountingValueSource map;
    {
        // The inner scope ends the record's life before the last check, which shows that the
        // destructor gives up the grid map.
        DSDetailValueGridRecord record(m_source.get());
        DSFieldDataValue* value = nullptr;
        EXPECT_EQ(record.getFieldValue(total, value), Status::NotImplemented);
        EXPECT_EQ(record.getFieldValue(m_amount, value), Status::NotImplemented);
        record.setTotaller(&totaller);
        record.setGridMap(&map);
        // Setting the same source twice must leave one use counted, not two.
        record.setGridMap(&map);
        EXPECT_EQ(totaller.uses, 1);
        EXPECT_EQ(map.uses, 1);
        // The copy request has to reach the source unchanged, which askedCopy shows below.
        ASSERT_EQ(record.getFieldValue(total, value, true), Status::Ok);
        EXPECT_EQ(value, &totaller.answer);
        EXPECT_EQ(totaller.asked, total);
        EXPECT_TRUE(totaller.askedCopy);
        ASSERT_EQ(record.getFieldValue(m_amount, value), Status::Ok);
        EXPECT_EQ(value, &map.answer);
        EXPECT_EQ(map.asked, m_amount);
        // Setting null gives up the use at once, without waiting for the record's end.
        record.setTotaller(nullptr);
        EXPECT_EQ(totaller.uses, 0);
    }
    EXPECT_EQ(map.uses, 0);
}

} // namespace
