// A formula field's compiled code run for the record of a data source, as
// the formula services hand it over, and its value as a formula value.
#include "formula/interpreter/EvaluateCompiledFormula.h"

#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/definitions/RDFormulaFieldDefinition.h"
#include "formula/code/FLCodeBlock.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/variables/FLFormulaVariable.h"
#include "report/formulas/FormulaDataSource.h"
#include "report/formulas/FormulaValue.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

using namespace evaltest;

namespace {

class RecordSource : public FormulaDataSource {
public:
    void addRef() override {}
    void release() override {}
    FLFormulaState* getFormulaState() override { return state; }
    uint32_t getPreviousFieldValueList(RDFieldDefinition*, DSDataValueList*&, uint32_t&) override { return 14593; }
    uint32_t getPreviousFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = nullptr;
        return 0;
    }
    uint32_t getFieldValueList(RDFieldDefinition*, DSDataValueList*&, uint32_t&) override { return 14593; }
    uint32_t getFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = present ? &amount : nullptr;
        return 0;
    }
    uint32_t getNextFieldValueList(RDFieldDefinition*, DSDataValueList*&, uint32_t&) override { return 14593; }
    uint32_t getNextFieldValue(RDFieldDefinition*, FLEvalValue*& value) override
    {
        value = nullptr;
        return 0;
    }
    bool isInRepeatedGroupHeader() override { return false; }
    bool isOnFirstRecord() override { return true; }
    bool isOnLastRecord() override { return false; }
    uint32_t getDrillDownGroupLevel(uint16_t& level) override
    {
        level = 0;
        return 0;
    }
    uint32_t getJobId() override { return 1; }

    FLEvalValue amount;
    bool present = true;
    FLFormulaState* state = nullptr;
};

class EvaluateCompiledFormulaTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_field = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_formula = m_report.addFormula(u"Doubled", u"{Orders.Amount} * 2");
        m_formula->addUse();
        m_source.amount.kind = FLEvalKind::Number;
        m_source.amount.amount = 2150;
    }
    void TearDown() override
    {
        m_formula->releaseUse();
        ReportTest::TearDown();
    }
    void setCode(const Code& code)
    {
        auto written = std::make_unique<std::vector<uint8_t>>();
        WriteCodeBlock(FLCodeBlock(code.bytes()), *written);
        m_formula->setCode(std::move(written));
    }

    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* m_field = nullptr;
    RDFormulaFieldDefinition* m_formula = nullptr;
    RecordSource m_source;
};

TEST_F(EvaluateCompiledFormulaTest, TheValueOfTheRecordComesBackAsAFormulaValue)
{
    Code code;
    code.op(opPushField).ref(m_field).number(2).op(opMultiplyNumber).op(opEnd);
    setCode(code);
    FormulaValue value;
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, nullptr, 0, 0, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::Number);
    EXPECT_DOUBLE_EQ(value.number, 4300);

    m_source.present = false;
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, nullptr, 0, 0, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::None) << "a null field gives no value";
}

TEST_F(EvaluateCompiledFormulaTest, TextsAndBooleansKeepTheirKind)
{
    Code text;
    text.string(u"north").op(opEnd);
    setCode(text);
    FormulaValue value;
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, nullptr, 0, 0, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::Text);
    EXPECT_EQ(value.text, u"north");

    Code flag;
    flag.boolean(true).op(opEnd);
    setCode(flag);
    ASSERT_EQ(EvaluateCompiledFormula(*m_formula, nullptr, nullptr, 0, 0, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::Boolean);
    EXPECT_TRUE(value.boolean);
}

TEST_F(EvaluateCompiledFormulaTest, DamagedCodeAndFailuresAreStatuses)
{
    auto damaged = std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{9, 0, 0, 0, 1});
    m_formula->setCode(std::move(damaged));
    FormulaValue value = FormulaValue::ofNumber(5);
    EXPECT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, nullptr, 0, 0, value), FormulaError::BadFormulaCode);
    EXPECT_EQ(value.kind, FormulaValue::Kind::None);

    Code failing;
    failing.number(1).number(0).op(opDivideNumber).op(opEnd);
    setCode(failing);
    EXPECT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, nullptr, 0, 0, value), FormulaError::DivisionByZero);
    EXPECT_EQ(EvaluateCompiledFormula(*m_field, &m_source, nullptr, 0, 0, value), FormulaError::BadFormulaCode)
        << "a database field has no code";
}

} // namespace

namespace {

TEST_F(EvaluateCompiledFormulaTest, VariablesKeepTheirValuesInTheDataSourcesState)
{
    FLFormulaVariable count(nullptr, u"count", FLType::Number, FLVariableScope::Global, nullptr);
    auto* state = new FLFormulaVariableState(FLStateKind::DataSource);
    state->addRef();
    m_source.state = state;
    Code code;
    code.op(opPushVariable).ref(&count).number(1).op(opAddNumber).op(opStoreVariable).ref(&count).op(opEnd);
    setCode(code);
    for (const double expected : {100.0, 200.0, 300.0}) {
        FormulaValue value;
        ASSERT_EQ(EvaluateCompiledFormula(*m_formula, &m_source, nullptr, 0, 0, value), 0u);
        EXPECT_DOUBLE_EQ(value.number, expected) << "one more per record";
    }
    ASSERT_NE(state->findVarValue(&count), nullptr);
    EXPECT_TRUE(state->findVarValue(&count)->hasValue());
    m_source.state = nullptr;
    state->release();
}

} // namespace
