// A formula field's compiled code run for the record of a data source, as
// the formula services hand it over, and its value as a formula value.
#include "formula/interpreter/EvaluateCompiledFormula.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/code/FLCodeBlock.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLFormattingContext.h"
#include "formula/interpreter/FLVariableStore.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/variables/FLFormulaVariable.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/formulas/FormulaDefaultValue.h"
#include "report/formulas/FormulaValue.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"
#include "tests/formula/interpreter/RecordSourceDouble.h"

#include <string>

using namespace evaltest;

namespace {

// Gives each test a report with a number field and a formula in it, and a record that holds 2150
// for the field. Amounts are held in hundredths, so a literal 1 in code counts as 100. The
// formula's text is never compiled here: each test supplies the code that runs.
class EvaluateCompiledFormulaTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_field = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_formula = m_report.addFormula(u"Doubled", u"{Orders.Amount} * 2");
        // Held for the whole test and given back in TearDown before the base class cleans up.
        m_formula->addUse();
        m_source.amount.kind = FLEvalKind::Number;
        m_source.amount.amount = 2150;
    }
    void TearDown() override
    {
        m_formula->releaseUse();
        ReportTest::TearDown();
    }
    // Puts the bytes into the stored form of a code block, the form a formula carries, and gives
    // the formula ownership of them. It replaces code set earlier, so a test may call it several
    // times.
    void setCode(const Code& code)
    {
        auto written = std::make_unique<std::vector<uint8_t>>();
        WriteCodeBlock(FLCodeBlock(code.bytes()), *written);
        m_formula->setCode(std::move(written));
    }

    reporttest::TestReport m_report;
    // Both pointers come from m_report, which is declared first and so outlives them.
    RDDatabaseFieldDefinition* m_field = nullptr;
    RDFormulaFieldDefinition* m_formula = nullptr;
    RecordSource m_source;
};

TEST_F(EvaluateCompiledFormulaTest, TheValueOfTheRecordComesBackAsAFormulaValue)
{
    Code code;
    // The code works on a stack: the field's value and 2 are pushed, the product replaces them,
    // and what is left at the end is the result. 2150 times 2 gives 4300.
    code.op(opPushField).ref(m_field).number(2).op(opMultiplyNumber).op(opEnd);
    setCode(code);
    FormulaValue value;
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::Number);
    EXPECT_DOUBLE_EQ(value.number, 4300);

    // The same code on a record without the value. The status is still 0, so a caller must look at
    // the kind to learn that there is no value; the number of the first run must not linger in it.
    m_source.present = false;
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::None) << "a null field gives no value";
}

TEST_F(EvaluateCompiledFormulaTest, TextsAndBooleansKeepTheirKind)
{
    Code text;
    text.string(u"north").op(opEnd);
    setCode(text);
    FormulaValue value;
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::Text);
    EXPECT_EQ(value.text, u"north");

    Code flag;
    flag.boolean(true).op(opEnd);
    setCode(flag);
    // Code that reads nothing from the record runs without a data source.
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, nullptr, {}, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::Boolean);
    EXPECT_TRUE(value.boolean);
}

TEST_F(EvaluateCompiledFormulaTest, DamagedCodeAndFailuresAreStatuses)
{
    auto damaged = std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{9, 0, 0, 0, 1});
    m_formula->setCode(std::move(damaged));
    // Starts with a number so that the check after the call shows the failure clearing it.
    FormulaValue value = FormulaValue::ofNumber(5);
    EXPECT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), FormulaError::BadFormulaCode);
    EXPECT_EQ(value.kind, FormulaValue::Kind::None);

    Code failing;
    // 1 divided by 0: the code itself is well formed, so the error of the operation comes back and
    // not BadFormulaCode.
    failing.number(1).number(0).op(opDivideNumber).op(opEnd);
    setCode(failing);
    EXPECT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), FormulaError::DivisionByZero);
    EXPECT_EQ(EvaluateCompiledFormula(*m_field, &m_source, {}, value), FormulaError::BadFormulaCode)
        << "a database field has no code";
}


// A design value in the byte form of a formula result, or none (a status).
class DesignValue : public FormulaDefaultValue {
public:
    // Counting does nothing, because the tests keep this object on the stack and it must not
    // delete itself.
    void addRef() override {}
    void release() override {}
    // Empty bytes stand for having no design value, which is reported as an error with a status of
    // its own.
    uint32_t getValue(std::vector<uint8_t>& out) const override
    {
        if (bytes.empty())
            return ReportError(Status::NotSupported);
        out = bytes;
        return 0;
    }
    std::vector<uint8_t> bytes;
};

// The value a format formula formats, in a grid cell whose column heading
// is the group "Region".
class CellValue : public FLGridContext {
public:
    // Hands over a fixed number in hundredths, with a status of 0.
    uint32_t getFieldValue(FLFieldDataValue& value, bool& hasValue) override
    {
        value.valueType = RDFieldDefinitionInterface::NumberType;
        value.number = 4200;
        hasValue = true;
        return 0;
    }
    bool comesFromGridGroup(CString&) override { return false; }
};

// A grid that knows one group, "Region", whose value is the text "North". It serves the function
// that asks for a group's value by name.
class RegionGrid : public FormulaObjectQueries {
public:
    RegionGrid()
    {
        region.kind = FLEvalKind::String;
        region.text = u"North";
    }
    bool hasGridDefinition() const override { return true; }
    // The answer says whether the group is known. The type is filled in either way, so it means
    // something only when the answer is true.
    bool getGridGroupValueType(const CString& group, int32_t& valueType) override
    {
        valueType = RDFieldDefinitionInterface::StringType;
        return group == u"Region";
    }
    // Lends a pointer to the member, so the grid has to outlive the evaluation. An unknown group
    // gives null.
    FLEvalValue* getGridGroupValue(const CString& group) override { return group == u"Region" ? &region : nullptr; }
    FLEvalValue region;
};

// Turns kind and value into one text, so that a table row can state both. Numbers get six decimals
// from std::to_string, as in "1250.000000". Texts get quotes, which keeps an empty text ('') apart
// from no value (none).
CString describeFormulaValue(const FormulaValue& value)
{
    switch (value.kind) {
    case FormulaValue::Kind::Number:
        return CString::FromUtf8(std::to_string(value.number));
    case FormulaValue::Kind::Boolean:
        return value.boolean ? u"true" : u"false";
    case FormulaValue::Kind::Text:
        return u"'" + value.text + u"'";
    case FormulaValue::Kind::None:
        break;
    }
    return u"none";
}

TEST_F(EvaluateCompiledFormulaTest, NullFieldValuesStopTheFormulaUnlessItConvertsThemToDefaults)
{
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    m_source.present = false;
    // With convert at 0 a null field ends the formula without a value, even when an addition would
    // follow. With 1 it reads as the default of its type: a number as 0, so adding 1 gives 100
    // hundredths, and a string as empty text. The status is 0 in every row.
    const struct {
        const char* what;
        RDDatabaseFieldDefinition* field;
        bool addOne;
        uint16_t convert;
        const char16_t* expected;
    } rows[] = {
        {"a number stops", m_field, false, 0, u"none"},
        {"a number stops before the sum", m_field, true, 0, u"none"},
        {"a string stops", region, false, 0, u"none"},
        {"a number reads 0", m_field, false, 1, u"0.000000"},
        {"and adds as 0", m_field, true, 1, u"100.000000"},
        {"a string reads empty", region, false, 1, u"''"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Code code;
        code.op(opPushField).ref(row.field);
        if (row.addOne)
            code.number(1).op(opAddNumber);
        code.op(opEnd);
        setCode(code);
        // Set for each row, since all rows share the one formula.
        m_formula->convertNullsToDefaults = row.convert;
        FormulaValue value;
        ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), 0u);
        EXPECT_EQ(describeFormulaValue(value), CString(row.expected));
    }
}

TEST_F(EvaluateCompiledFormulaTest, DefaultAttributeReadsTheDesignValueInTheFormOfTheFormulasType)
{
    Code code;
    // Function 321, called without arguments, is DefaultAttribute.
    code.call(321, 0).op(opEnd);
    setCode(code);
    // Without a design value DefaultAttribute has nothing to give, which
    // the interpreter answers as a call that failed (29331), never with
    // the source's own status.
    const struct {
        // The design value's bytes carry no type here: valueType tells the formula how to read
        // them. Two bytes are too few for a number, so that row fails and gives no value.
        const char* what;
        int32_t valueType;
        std::vector<uint8_t> bytes;
        uint32_t status;
        const char16_t* expected;
    } rows[] = {
        {"a number", RDFieldDefinition::NumberType, FormulaNumberBytes(1250), 0, u"1250.000000"},
        {"a boolean", RDFieldDefinition::BooleanType, FormulaFlagBytes(1), 0, u"true"},
        {"a text", RDFieldDefinition::StringType, FormulaStringBytes(u"Total"), 0, u"'Total'"},
        {"a number too short for its type", RDFieldDefinition::NumberType, {1, 2}, FormulaError::BadFormulaCode,
            u"none"},
        {"no design value", RDFieldDefinition::StringType, {}, FormulaError::BadFormulaCode, u"none"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Must come before the evaluation, which reads the bytes by this type.
        m_formula->setValueType(row.valueType);
        DesignValue design;
        design.bytes = row.bytes;
        FormulaEvaluationSettings settings;
        settings.defaultValue = &design;
        FormulaValue value;
        EXPECT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, settings, value), row.status);
        EXPECT_EQ(describeFormulaValue(value), CString(row.expected));
        // A failing row leaves a current error behind, and the next row should not start with it.
        ClearCurrentError();
    }
    FormulaValue value;
    // Default settings carry no design value source at all, which answers like a source that has
    // nothing.
    EXPECT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), FormulaError::BadFormulaCode)
        << "without a source";
    ClearCurrentError();
}

TEST_F(EvaluateCompiledFormulaTest, CaseSensitivityDecidesHowStringsCompare)
{
    Code code;
    // The two texts differ only in the case of the first letter, so the setting alone decides the
    // result.
    code.string(u"north").string(u"North").op(opEqualString).op(opEnd);
    setCode(code);
    for (const bool caseSensitive : {false, true}) {
        SCOPED_TRACE(caseSensitive);
        FormulaEvaluationSettings settings;
        settings.caseSensitive = caseSensitive;
        FormulaValue value;
        ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, settings, value), 0u);
        ASSERT_EQ(value.kind, FormulaValue::Kind::Boolean);
        // Equal when case is ignored, different when it counts.
        EXPECT_EQ(value.boolean, !caseSensitive);
    }
}

TEST_F(EvaluateCompiledFormulaTest, TheGridCellPassesThroughToTheFunctionsThatReadIt)
{
    // The settings take plain pointers to these two, so they are declared outside the loop and
    // outlive each run.
    CellValue cell;
    RegionGrid grid;
    // Function 322 gives the value being formatted and 323 the value of a grid group. Without a
    // cell, 322 ends the formula with status 0 and no value, which is not a failure.
    const struct {
        const char* what;
        bool withCell;
        bool withGrid;
        uint16_t function;
        const char16_t* expected;
    } rows[] = {
        {"the value being formatted", true, false, 322, u"4200.000000"},
        {"no value being formatted stops", false, false, 322, u"none"},
        {"a grid group's value", false, true, 323, u"'North'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Code code;
        // The group's name is the argument of 323 and has to be on the stack before the call; 322
        // takes none.
        if (row.function == 323)
            code.string(u"Region");
        code.call(row.function, row.function == 323 ? 1 : 0).op(opEnd);
        setCode(code);
        FormulaEvaluationSettings settings;
        settings.gridContext = row.withCell ? &cell : nullptr;
        settings.gridSelector = row.withGrid ? &grid : nullptr;
        FormulaValue value;
        ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, settings, value), 0u);
        EXPECT_EQ(describeFormulaValue(value), CString(row.expected));
    }
}

} // namespace

namespace {

TEST_F(EvaluateCompiledFormulaTest, VariablesKeepTheirValuesInTheDataSourcesState)
{
    // No initial value is given. The first run expects 100 after adding 1, so an unset number
    // reads as 0.
    FLFormulaVariable count(nullptr, u"count", FLType::Number, FLVariableScope::Global, nullptr);
    auto* state = new FLFormulaVariableState(FLStateKind::DataSource);
    // The test holds its own reference, paired with the release at the end, so the state lasts
    // over all three runs.
    state->addRef();
    m_source.state = state;
    Code code;
    // Pushes count, adds 1 and stores the sum. The store leaves the value on the stack, where it
    // becomes the formula's result.
    code.op(opPushVariable).ref(&count).number(1).op(opAddNumber).op(opStoreVariable).ref(&count).op(opEnd);
    setCode(code);
    // Each run starts from what the last one stored: 0 + 100, then 100 + 100, then 200 + 100.
    for (const double expected : {100.0, 200.0, 300.0}) {
        FormulaValue value;
        ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), 0u);
        EXPECT_DOUBLE_EQ(value.number, expected) << "one more per record";
    }
    ASSERT_NE(state->findVarValue(&count), nullptr);
    EXPECT_TRUE(state->findVarValue(&count)->hasValue());
    // Taken out of the source before the release, so the source is not left pointing at a state
    // that may be gone.
    m_source.state = nullptr;
    state->release();
}

// Two states share their slots, as a data source's reading and printing
// states do: a formula run in one reads and writes the values in place
// (the slots keep the records they lent) and the other keeps its values.
TEST_F(EvaluateCompiledFormulaTest, AFormulaWritesOnlyTheStateItRunsInThoughItSharesItsSlots)
{
    FLFormulaVariable count(nullptr, u"count", FLType::Number, FLVariableScope::Global, nullptr);
    FLFormulaVariable marks(nullptr, u"marks", FLType::NumberArray, FLVariableScope::Global, nullptr);
    FLEvalValuePool pool;
    // Reads a variable as its state holds it: element 0 means the value itself, and 1 or more an
    // array element counted from 1. The amount is copied out before the value goes back to the
    // pool, since the element belongs to that value.
    const auto amountOf = [&](FLFormulaVariableState& state, const FLFormulaVariable& variable, int element) {
        FLStateVariables values(state);
        FLEvalValue* value = nullptr;
        EXPECT_EQ(values.readVariable(variable, pool, value), 0u);
        const FLEvalValue* read = element ? value->elements[element - 1] : value;
        const double amount = read->amount;
        pool.freeValue(value);
        return amount;
    };
    auto* reading = new FLFormulaVariableState(FLStateKind::DataSource);
    reading->addRef();
    {
        FLStateVariables values(*reading);
        FLEvalValue* value = nullptr;
        ASSERT_EQ(pool.allocValue(FLEvalKind::Number, 0, value), 0u);
        // count begins at 500 hundredths, which is 5.
        value->amount = 500;
        ASSERT_EQ(values.writeVariable(count, pool, *value), 0u);
        FLEvalValue* array = nullptr;
        ASSERT_EQ(pool.allocValue(FLEvalKind::Array, 2, array), 0u);
        array->elementKind = FLEvalKind::Number;
        // The array takes over the value just written to count, so value is not freed on its own;
        // freeing the array at the end covers it. Its amount changes to 100 below while count is
        // still expected to be 500: the state does not depend on the value it was given.
        array->elements[0] = value;
        ASSERT_EQ(pool.copyValue(*value, array->elements[1]), 0u);
        array->elements[0]->amount = 100;
        array->elements[1]->amount = 200;
        ASSERT_EQ(values.writeVariable(marks, pool, *array), 0u);
        pool.freeValue(array);
    }
    // Made from the first state. The two checks after it confirm that both states point at the
    // very same slots; without that sharing the rest of the test would prove nothing.
    auto* printing = FLFormulaVariableState::create(*reading, FLStateKind::DataSource, nullptr);
    ASSERT_NE(printing, nullptr);
    printing->addRef();
    ASSERT_EQ(printing->findVarValue(&count), reading->findVarValue(&count));
    ASSERT_EQ(printing->findVarValue(&marks), reading->findVarValue(&marks));

    // count := count + 1; marks[2] := marks[2] * 10; count
    Code code;
    // A store leaves its value on the stack, so opPop clears it before the next statement.
    code.op(opPushVariable).ref(&count).number(1).op(opAddNumber).op(opStoreVariable).ref(&count).op(opPop);
    // The index 2 is pushed twice: opVariableElement uses up one to read marks[2], and the other
    // waits below the product for opStoreArrayElement.
    code.number(2).number(2).op(opVariableElement).ref(&marks).number(10).op(opMultiplyNumber);
    code.op(opStoreArrayElement).ref(&marks).op(opPop).op(opPushVariable).ref(&count).op(opEnd);
    setCode(code);
    m_source.state = printing;
    FormulaValue value;
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), 0u);
    // In the printing state count goes from 500 to 600 and marks[2] from 200 to 2000.
    EXPECT_DOUBLE_EQ(value.number, 600);
    EXPECT_EQ(printing->findVarValue(&count)->getBlock(), nullptr) << "the value was lent";
    EXPECT_TRUE(printing->findVarValue(&count)->hasValue());
    EXPECT_EQ(amountOf(*printing, count, 0), 600);
    EXPECT_EQ(amountOf(*printing, marks, 2), 2000);
    EXPECT_EQ(amountOf(*reading, count, 0), 500) << "the state that shared the slot keeps its value";
    EXPECT_EQ(amountOf(*reading, marks, 1), 100);
    EXPECT_EQ(amountOf(*reading, marks, 2), 200);

    // The same code now runs in the other state, which starts from its own 500 and 200. It gives
    // 600 again and not 700, so the first run did not reach it.
    m_source.state = reading;
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), 0u);
    EXPECT_DOUBLE_EQ(value.number, 600);
    m_source.state = printing;
    // Back in the printing state the run goes on from 600 and 2000, giving 700 and 20000, while
    // the reading state stays at 2000.
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, {}, value), 0u);
    EXPECT_DOUBLE_EQ(value.number, 700);
    EXPECT_EQ(amountOf(*reading, marks, 2), 2000);
    EXPECT_EQ(amountOf(*printing, marks, 2), 20000);
    // The source lets go first, then each state gives up the reference taken above.
    m_source.state = nullptr;
    printing->release();
    reading->release();
}

} // namespace
