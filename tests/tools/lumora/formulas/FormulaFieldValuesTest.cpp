// The record of `lumora formula eval --report`, in process: formula fields
// are evaluated when read and kept, other fields are null, parameters'
// lists are empty, and a formula that reads itself (a damaged report) ends
// with a status.
#include "tools/lumora/formulas/FormulaFieldValues.h"

#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/code/FLCodeBlock.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/interpreter/FLFieldFormulaCatalog.h"
#include "formula/interpreter/FLVariableStore.h"
#include "formula/values/FLEvalValue.h"
#include "formula/values/FLEvalValueList.h"
#include "tests/formula/interpreter/EvaluatorTestSupport.h"

using namespace evaltest;

namespace {

// Reads every field through the record under test.
class RecordEnvironment : public FLFormulaInterface {
public:
    // Closes the circle that nested formulas need: the evaluator asks this environment for a
    // field, the record answers, and for a formula field it runs the evaluator again.
    uint32_t getFieldValue(RDFieldDefinition* field, FLEvalValue*& value) override
    {
        return record->getFieldValue(field, value);
    }
    uint32_t getPreviousFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& list) override
    {
        return record->getPreviousFieldValueList(field, list);
    }
    uint32_t getFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& list) override
    {
        return record->getFieldValueList(field, list);
    }
    uint32_t getNextFieldValueList(RDFieldDefinition* field, const FLEvalValueList*& list) override
    {
        return record->getNextFieldValueList(field, list);
    }
    // Set in SetUp, because the evaluator needs the environment's address before the record, which
    // needs the evaluator, exists.
    FormulaFieldValues* record = nullptr;
};

class FormulaFieldValuesTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A fatal failure here keeps the test body from running with an evaluator that is not
        // ready.
        ASSERT_TRUE(m_evaluator.initialize());
        m_environment.record = &m_record;
    }

    // A formula in use, its code to be written by hand.
    RDFormulaFieldDefinition* usedFormula(const char16_t* name)
    {
        RDFormulaFieldDefinition* made = m_report.addFormula(name);
        // Each addUse is matched by a releaseUse in TearDown, which is why the formula is
        // remembered in m_used.
        made->addUse();
        m_used.push_back(made);
        return made;
    }
    // Serialises hand-written code into a block and gives the formula ownership of the bytes. The
    // compiler is not involved, so a test can also write code that reads its own formula.
    static void setCode(RDFormulaFieldDefinition* formula, const Code& code)
    {
        auto written = std::make_unique<std::vector<uint8_t>>();
        WriteCodeBlock(FLCodeBlock(code.bytes()), *written);
        formula->setCode(std::move(written));
    }

    void TearDown() override
    {
        // The uses are released before the base class tears down and while m_report still exists.
        for (RDFormulaFieldDefinition* used : m_used)
            used->releaseUse();
        ReportTest::TearDown();
    }

    reporttest::TestReport m_report;
    RecordEnvironment m_environment;
    FLFieldFormulaCatalog m_catalog;
    FLVariableValueTable m_variables;
    // Members are built in the order of their declaration, so the environment, catalog and
    // variables must stay above the evaluator, and the evaluator above the record that refers to
    // it.
    FLEvaluator m_evaluator{&m_environment, &m_catalog, &m_variables};
    FormulaFieldValues m_record{m_evaluator, m_catalog, false};
    std::vector<RDFormulaFieldDefinition*> m_used;
};

TEST_F(FormulaFieldValuesTest, AFormulaFieldIsEvaluatedOnceWithTheFormulasItReads)
{
    RDFormulaFieldDefinition* base = usedFormula(u"Base");
    Code constant;
    constant.number(21).op(opEnd);
    setCode(base, constant);
    RDFormulaFieldDefinition* doubled = usedFormula(u"Doubled");
    Code product;
    // Operands come before the operator: push Base, push 2, multiply, end.
    product.op(opPushField).ref(base).number(2).op(opMultiplyNumber).op(opEnd);
    setCode(doubled, product);
    FLEvalValue* first = nullptr;
    ASSERT_EQ(m_record.getFieldValue(doubled, first), 0u);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, FLEvalKind::Number);
    // Amounts are kept in hundredths, so 21 * 2 = 42 is stored as 4200, while number() takes the
    // plain value.
    EXPECT_DOUBLE_EQ(first->amount, 4200);
    FLEvalValue* again = nullptr;
    ASSERT_EQ(m_record.getFieldValue(doubled, again), 0u);
    // The same pointer, not just an equal value, shows that the second read did not evaluate
    // again.
    EXPECT_EQ(again, first) << "kept for the record";
    FLEvalValue* read = nullptr;
    ASSERT_EQ(m_record.getFieldValue(base, read), 0u);
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->amount, 2100) << "evaluated while Doubled read it";
}

TEST_F(FormulaFieldValuesTest, OtherFieldsAndNullResultsAreNull)
{
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    RDFormulaFieldDefinition* reads = usedFormula(u"Reads");
    Code code;
    code.op(opPushField).ref(amount).op(opEnd);
    setCode(reads, code);
    FLEvalValue placeholder;
    // Starts out non-null, so the null found afterwards must have been written by the record.
    FLEvalValue* value = &placeholder;
    ASSERT_EQ(m_record.getFieldValue(amount, value), 0u);
    EXPECT_EQ(value, nullptr);
    ASSERT_EQ(m_record.getFieldValue(reads, value), 0u);
    EXPECT_EQ(value, nullptr) << "a formula stopped by a null field has no value";
}

TEST_F(FormulaFieldValuesTest, ParametersHaveEmptyLists)
{
    auto* numbers = new RDPromptingVarFieldDefinition(m_report.fields, u"Numbers", 1, RDFieldDefinition::NumberType);
    ASSERT_TRUE(m_report.fields->addField(numbers));
    numbers->setEnableMultipleValues(1);
    using ListRead = uint32_t (FormulaFieldValues::*)(RDFieldDefinition*, const FLEvalValueList*&);
    // The three reads share one signature, so a member pointer runs the same checks on each. The
    // list must be present and empty; a null list would not do.
    for (ListRead read : {&FormulaFieldValues::getPreviousFieldValueList, &FormulaFieldValues::getFieldValueList,
                          &FormulaFieldValues::getNextFieldValueList}) {
        const FLEvalValueList* list = nullptr;
        ASSERT_EQ((m_record.*read)(numbers, list), 0u);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isEmpty());
    }
    // A formula reads an empty array, and IsNull is true.
    Code push;
    push.op(opPushField).ref(numbers).op(opEnd);
    TestFormula formula;
    formula.code = push.bytes();
    ASSERT_EQ(m_evaluator.runCode(formula, formula.code, false, 1), 0u);
    ASSERT_NE(m_evaluator.valueAt(0), nullptr);
    // An array with no elements, not a null value, so reading the parameter does not stop the
    // formula.
    EXPECT_EQ(m_evaluator.valueAt(0)->kind, FLEvalKind::Array);
    EXPECT_EQ(m_evaluator.valueAt(0)->count, 0u);
    RDFormulaFieldDefinition* isNull = usedFormula(u"IsNull");
    Code test;
    // opIsNull takes the field as its own operand; nothing is pushed before it.
    test.op(opIsNull).ref(numbers).op(opEnd);
    setCode(isNull, test);
    FLEvalValue* value = nullptr;
    ASSERT_EQ(m_record.getFieldValue(isNull, value), 0u);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->kind, FLEvalKind::Boolean);
    EXPECT_EQ(value->boolean, 1);
}

TEST_F(FormulaFieldValuesTest, AFormulaThatReadsItselfEndsWithAStatus)
{
    RDFormulaFieldDefinition* self = usedFormula(u"Self");
    Code code;
    code.op(opPushField).ref(self).op(opEnd);
    setCode(self, code);
    FLEvalValue* value = nullptr;
    // Without a check for a formula already being evaluated, each read would start another
    // evaluation and never end.
    EXPECT_EQ(m_record.getFieldValue(self, value), CompilerError::SelfReference);
    EXPECT_EQ(value, nullptr);
    // The failed evaluation leaves a current error behind, which is cleared so that it does not
    // reach later tests.
    ClearCurrentError();
}

} // namespace
