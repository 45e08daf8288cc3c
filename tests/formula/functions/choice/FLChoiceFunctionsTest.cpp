// The choice, record-state, colour and format-formula functions: chosen
// values and the defaults when nothing is chosen, the environment's record
// answers, colour components, and the values a format formula reads from
// its formatting context.
#include "tests/formula/functions/BuiltInCallFixture.h"

#include "report/formulas/FLFormulaInterface.h"

namespace {

using builtintest::BuiltInCallTest;

constexpr uint16_t InRepeatedGroupHeader = 9, OnFirstRecord = 10, OnLastRecord = 11, DrillDownGroupLevel = 12,
                   Choose = 82, IIf = 83, Switch = 84, Color = 230, DefaultAttribute = 321, CurrentFieldValue = 322,
                   GridRowColumnValue = 323;

// A report environment with set answers for the record position, the
// drill-down level and one grid group.
class RecordEnvironment : public FLFormulaInterface {
public:
    bool repeated = false, first = false, last = false;
    uint16_t level = 0;
    // Any status other than Ok makes the drill-down question fail.
    uint32_t levelStatus = Status::Ok;
    CString groupName = u"Region";
    int32_t groupType = 11;
    // Allocated by the test and freed by the fixture; the environment only hands the pointer out.
    FLEvalValue* groupValue = nullptr;
    // Keeps the grid of the latest question, so a test can check which one was passed.
    FormulaObjectQueries* askedGrid = nullptr;

    bool isInRepeatedGroupHeader() override { return repeated; }
    bool isOnFirstRecord() override { return first; }
    bool isOnLastRecord() override { return last; }
    uint32_t getDrillDownGroupLevel(uint16_t& out) override
    {
        out = level;
        return levelStatus;
    }
    bool getGridGroupValueType(FormulaObjectQueries* grid, const CString& group, int32_t& type) override
    {
        askedGrid = grid;
        type = groupType;
        // The type is filled in even for an unknown group, so the answer alone says whether it
        // counts.
        return group == groupName;
    }
    FLEvalValue* getGridGroupValue(FormulaObjectQueries* grid, const CString& group) override
    {
        askedGrid = grid;
        return group == groupName ? groupValue : nullptr;
    }
};

// Answers the default attribute with a value, with no value or with a failing status, each set on
// its own so that the order in which a caller tests them shows.
class TestTarget : public FLFormatTarget {
public:
    FLFieldDataValue value;
    bool hasValue = true;
    uint32_t status = Status::Ok;
    uint32_t getDefaultAttribute(FLFieldDataValue& out, bool& has) override
    {
        out = value;
        has = hasValue;
        return status;
    }
};

class TestGridContext : public FLGridContext {
public:
    FLFieldDataValue value;
    bool hasValue = true;
    uint32_t status = Status::Ok;
    // Left empty, the context stands for an ordinary field; a name makes its value come from that
    // grid group.
    CString group;
    uint32_t getFieldValue(FLFieldDataValue& out, bool& has) override
    {
        out = value;
        has = hasValue;
        return status;
    }
    bool comesFromGridGroup(CString& name) override
    {
        name = group;
        return !group.IsEmpty();
    }
};

// Only its address matters: tests compare it with the grid the environment was asked about.
class TestGrid : public FormulaObjectQueries {};

class FLChoiceFunctionsTest : public BuiltInCallTest {
protected:
    void TearDown() override
    {
        // The value came from m_pool, so it goes back before the base fixture is torn down.
        m_pool.freeValue(m_environment.groupValue);
        BuiltInCallTest::TearDown();
    }
    // The marker keeps a missing or non-string result distinct from an empty string, which some
    // tests expect.
    CString textOf(FLEvalValue* result) { return result && result->kind == FLEvalKind::String ? result->text : u"<none>"; }

    RecordEnvironment m_environment;
    TestTarget m_target;
    TestGridContext m_gridContext;
    TestGrid m_grid;
};

TEST_F(FLChoiceFunctionsTest, ChooseAndItsDefaults)
{
    // The index is cut to a whole number, so 2.9 picks the second choice and is not rounded to 3.
    EXPECT_EQ(textOf(run(Choose, {number(2.9), string(u"a"), string(u"b")})), CString(u"b"));
    EXPECT_EQ(textOf(run(Choose, {number(1), string(u"a"), string(u"b")})), CString(u"a"));
    // With two choices, 3 lies past the end, and 0.99 is cut to 0, which lies before the start.
    // None of these is an error: the answer is the default of the choices' kind, here the empty
    // string.
    for (double index : {0.0, 3.0, -1.0, 0.99}) {
        FLEvalValue* result = run(Choose, {number(index), string(u"a"), string(u"b")});
        EXPECT_EQ(textOf(result), CString()) << index;
    }
    FLEvalValue* result = run(Choose, {number(5), date(2451544), date(2451545)});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, FLEvalKind::Date);
    EXPECT_EQ(result->date, FLNullDateTimeWord) << "no date";
    // The default for arrays is an empty array that still knows its element kind.
    result = run(Choose, {number(5), numbers({1, 2}), numbers({3})});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, FLEvalKind::Array);
    EXPECT_EQ(result->count, 0);
    EXPECT_EQ(result->elementKind, FLEvalKind::Number);
    // The default for ranges is a range too: the lower end becomes the default number 0, and the
    // flags remain Closed.
    result = run(Choose, {number(5), range(FLEvalKind::Number, number(1), number(2), FLRangeFlag::Closed)});
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, FLEvalKind::Range);
    ASSERT_NE(result->lower, nullptr);
    EXPECT_EQ(result->lower->amount, 0);
    EXPECT_EQ(result->flags, FLRangeFlag::Closed);
    result = run(Choose, {number(2), number(10), number(20)});
    ASSERT_NE(result, nullptr);
    // The argument had its own span, so the chosen value must be stamped anew for later errors to
    // point at the call.
    EXPECT_EQ(result->start, builtintest::CallStart) << "the chosen value takes the call's span";
    EXPECT_EQ(result->end, builtintest::CallEnd);
}

TEST_F(FLChoiceFunctionsTest, IIfAndSwitch)
{
    EXPECT_DOUBLE_EQ(trueValue(run(IIf, {boolean(true), number(1), number(2)})), 1);
    EXPECT_DOUBLE_EQ(trueValue(run(IIf, {boolean(false), number(1), number(2)})), 2);
    // Conditions and values alternate and the first true condition wins: the third pair is true as
    // well, but 2 is given and not 3.
    EXPECT_DOUBLE_EQ(trueValue(run(Switch, {boolean(false), number(1), boolean(true), number(2), boolean(true),
                                           number(3)})),
                     2);
    FLEvalValue* none = run(Switch, {boolean(false), number(1), boolean(false), number(2)});
    EXPECT_DOUBLE_EQ(trueValue(none), 0);
    // The single pair has a false condition and the value true, so the false that comes back is
    // the default of the kind and not the pair's value.
    none = run(Switch, {boolean(false), boolean(true)});
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->kind, FLEvalKind::Boolean);
    EXPECT_EQ(none->boolean, 0);
    // A number is not accepted as a condition.
    EXPECT_EQ(run(Switch, {number(1), number(1)}), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
}

TEST_F(FLChoiceFunctionsTest, RecordStateComesFromTheEnvironment)
{
    m_environment.first = true;
    m_environment.level = 3;
    struct Case {
        uint16_t id;
        bool expected;
    };
    const Case cases[] = {{InRepeatedGroupHeader, false}, {OnFirstRecord, true}, {OnLastRecord, false}};
    for (const Case& item : cases) {
        FLEvalValue* result = run(item.id, {}, &m_environment);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->kind, FLEvalKind::Boolean);
        EXPECT_EQ(result->boolean != 0, item.expected) << item.id;
    }
    // Set only now, after the loop has seen false, so the answer must follow the environment on
    // each call.
    m_environment.repeated = true;
    EXPECT_EQ(run(InRepeatedGroupHeader, {}, &m_environment)->boolean, 1);
    EXPECT_DOUBLE_EQ(trueValue(run(DrillDownGroupLevel, {}, &m_environment)), 3);
    // The environment's own status comes out as the error code, and the level of 3 that is still
    // set is not returned.
    m_environment.levelStatus = Status::NotImplemented;
    EXPECT_EQ(run(DrillDownGroupLevel, {}, &m_environment), nullptr);
    EXPECT_EQ(errorCode(), Status::NotImplemented);
    // With no environment the answers are false and 0, not errors.
    EXPECT_EQ(run(OnLastRecord, {})->boolean, 0) << "without a report";
    EXPECT_DOUBLE_EQ(trueValue(run(DrillDownGroupLevel, {})), 0);
}

TEST_F(FLChoiceFunctionsTest, ColorWeighsItsComponents)
{
    EXPECT_DOUBLE_EQ(trueValue(run(Color, {number(255), number(0), number(0)})), 255);
    EXPECT_DOUBLE_EQ(trueValue(run(Color, {number(0), number(0), number(255)})), 16711680);
    // The first component weighs 1, the second 256 and the third 65536, so 1, 2 and 3 give 1 + 512
    // + 196608.
    EXPECT_DOUBLE_EQ(trueValue(run(Color, {number(1), number(2), number(3)})), 1 + 512 + 196608);
    // Each value breaks one rule for a component: at most 255, not negative, no fraction.
    for (double bad : {256.0, -1.0, 1.5}) {
        EXPECT_EQ(run(Color, {number(0), number(bad), number(0)}), nullptr);
        EXPECT_EQ(errorCode(), 29345u) << bad;
    }
}

TEST_F(FLChoiceFunctionsTest, DefaultAttributeOfTheFormatTarget)
{
    FLFormattingContext formatting;
    // The context exists but has no target yet.
    EXPECT_EQ(run(DefaultAttribute, {}, nullptr, &formatting), nullptr);
    EXPECT_FALSE(m_succeeded);
    EXPECT_EQ(errorCode(), 0u) << "no target: no error";
    formatting.formatTarget = &m_target;
    m_target.value.valueType = 6;
    // The field value is in hundredths here, so 1250 reads as 12.5.
    m_target.value.number = 1250;
    EXPECT_DOUBLE_EQ(trueValue(run(DefaultAttribute, {}, nullptr, &formatting)), 12.5);
    m_target.value.valueType = 8;
    m_target.value.boolean = true;
    EXPECT_EQ(run(DefaultAttribute, {}, nullptr, &formatting)->boolean, 1);
    m_target.value.valueType = 11;
    m_target.value.text = u"Arial";
    EXPECT_EQ(textOf(run(DefaultAttribute, {}, nullptr, &formatting)), CString(u"Arial"));
    // A value type outside those the function accepts is an error, unlike a missing value.
    m_target.value.valueType = 9;
    EXPECT_EQ(run(DefaultAttribute, {}, nullptr, &formatting), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
    // The type is still the refused 9, so the absence of an error shows that a missing value is
    // noticed before the type is looked at.
    m_target.hasValue = false;
    EXPECT_EQ(run(DefaultAttribute, {}, nullptr, &formatting), nullptr);
    EXPECT_EQ(errorCode(), 0u);
    // There is still no value either, so the status must be tested first for its code to come out.
    m_target.status = Status::NotSupported;
    EXPECT_EQ(run(DefaultAttribute, {}, nullptr, &formatting), nullptr);
    EXPECT_EQ(errorCode(), Status::NotSupported);
}

TEST_F(FLChoiceFunctionsTest, CurrentFieldValueByItsFieldValueType)
{
    // No formatting context is passed at all, which ends the formula with a null result and not
    // with a failure.
    EXPECT_EQ(run(CurrentFieldValue, {}), nullptr);
    EXPECT_TRUE(m_succeeded && m_stopped) << "outside a format formula: a null result";
    FLFormattingContext formatting;
    formatting.gridContext = &m_gridContext;
    formatting.gridSelector = &m_grid;
    struct Case {
        int32_t type;
        uint32_t kind;
        double amount;
    };
    // Types 0 and 4 hold whole units, so 7 becomes 700 hundredths; types 6 and 7 are already in
    // hundredths and stay 7. The amount is compared for the number and currency kinds only, so the
    // zeros in the other rows are fillers.
    const Case cases[] = {{0, FLEvalKind::Number, 700}, {4, FLEvalKind::Number, 700}, {6, FLEvalKind::Number, 7},
                          {7, FLEvalKind::Currency, 7}, {8, FLEvalKind::Boolean, 0}, {9, FLEvalKind::Date, 0},
                          {10, FLEvalKind::Time, 0},   {12, FLEvalKind::String, 0}, {15, FLEvalKind::DateTime, 0}};
    for (const Case& item : cases) {
        // Every member is filled in each round, whatever the type, so reading the wrong one gives
        // a wrong value and not an empty one.
        m_gridContext.value.valueType = item.type;
        m_gridContext.value.number = 7;
        m_gridContext.value.date = 2451544;
        m_gridContext.value.time = 3600;
        m_gridContext.value.text = u"t";
        FLEvalValue* result = run(CurrentFieldValue, {}, &m_environment, &formatting);
        ASSERT_NE(result, nullptr) << item.type;
        EXPECT_EQ(result->kind, item.kind) << item.type;
        if (item.kind == FLEvalKind::Number || item.kind == FLEvalKind::Currency) {
            EXPECT_EQ(result->amount, item.amount) << item.type;
        }
        if (item.kind == FLEvalKind::Date || item.kind == FLEvalKind::DateTime) {
            EXPECT_EQ(result->date, 2451544u);
        }
        if (item.kind == FLEvalKind::String) {
            EXPECT_EQ(result->text, CString(u"t"));
        }
    }
    // This type has no matching kind and fails with an error.
    m_gridContext.value.valueType = 14;
    EXPECT_EQ(run(CurrentFieldValue, {}, &m_environment, &formatting), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
    // The type is still 14, yet a missing value gives a null result.
    m_gridContext.hasValue = false;
    EXPECT_EQ(run(CurrentFieldValue, {}, &m_environment, &formatting), nullptr);
    EXPECT_TRUE(m_stopped);
}

TEST_F(FLChoiceFunctionsTest, GridGroupValuesComeFromTheEnvironment)
{
    FLFormattingContext formatting;
    formatting.gridContext = &m_gridContext;
    formatting.gridSelector = &m_grid;
    m_environment.groupValue = string(u"North");
    // The named group sends CurrentFieldValue to the environment's group value and past
    // getFieldValue.
    m_gridContext.group = u"Region";
    EXPECT_EQ(textOf(run(CurrentFieldValue, {}, &m_environment, &formatting)), CString(u"North"));
    // The grid asked about must be the selector from the formatting context.
    EXPECT_EQ(m_environment.askedGrid, &m_grid);
    EXPECT_EQ(textOf(run(GridRowColumnValue, {string(u"Region")}, &m_environment, &formatting)), CString(u"North"));
    EXPECT_EQ(run(GridRowColumnValue, {string(u"Product")}, &m_environment, &formatting), nullptr);
    EXPECT_FALSE(m_succeeded);
    EXPECT_EQ(errorCode(), 0u) << "a group the grid does not know fails without an error";
    // Without a grid there is nothing to look the group up in, so even the known name fails.
    formatting.gridSelector = nullptr;
    EXPECT_EQ(run(GridRowColumnValue, {string(u"Region")}, &m_environment, &formatting), nullptr);
    EXPECT_FALSE(m_succeeded);
    formatting.gridSelector = &m_grid;
    m_pool.freeValue(m_environment.groupValue);
    // Cleared after freeing, so that TearDown does not free the value a second time.
    m_environment.groupValue = nullptr;
    EXPECT_EQ(run(GridRowColumnValue, {string(u"Region")}, &m_environment, &formatting), nullptr);
    EXPECT_TRUE(m_succeeded && m_stopped) << "a group without a value: a null result";
    // The group must be given by name; a number is an argument error.
    EXPECT_EQ(run(GridRowColumnValue, {number(1)}, &m_environment, &formatting), nullptr);
    EXPECT_EQ(errorCode(), 29331u);
}

} // namespace
