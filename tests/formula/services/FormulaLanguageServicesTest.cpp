// The formula language's services: a report's formulas and custom
// functions compile through the compiler, bare texts against a field
// manager's fields, and a report's engines keep its variables.
#include "fields/definitions/RDCustomFunctionFieldDefinition.h"
#include "formula/compiler/FLTovrinCompiler.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace {

class FormulaLanguageServicesTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previous = SetFormulaServices(&m_services);
        m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        ReportTest::TearDown();
    }

    RDFormulaFieldDefinition* formulaOfKind(const char16_t* name, uint32_t kind, const char16_t* text)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(m_report.fields->createFormulaField(name, formula, kind), 0u);
        formula->setFormulaText(text, 0);
        return formula;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
};

TEST_F(FormulaLanguageServicesTest, AReportsFormulasCompileThroughTheEntryOfTheirKind)
{
    const struct {
        const char16_t* text;
        uint32_t kind;
        uint32_t status;
        int32_t valueType;
    } rows[] = {
        {u"{Orders.Amount} * 2", RDFieldDefinitionInterface::ReportFormula, 0, RDFieldDefinitionInterface::NumberType},
        {u"{Orders.Region} & 'x'", RDFieldDefinitionInterface::ReportFormula, 0,
            RDFieldDefinitionInterface::StringType},
        {u"{Orders.Amount} > 2", RDFieldDefinitionInterface::RecordSelection, 0,
            RDFieldDefinitionInterface::BooleanType},
        {u"{Orders.Amount}", RDFieldDefinitionInterface::RecordSelection, 29220, 0},
        {u"Abs({Orders.Amount})", RDFieldDefinitionInterface::ReportFormula, 0,
            RDFieldDefinitionInterface::NumberType},
        {u"Abs({Orders.Region})", RDFieldDefinitionInterface::ReportFormula, 29200, 0},
    };
    int made = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const CString name = CString(u"F") + CString::FromUtf8(std::to_string(made++));
        RDFormulaFieldDefinition* formula = formulaOfKind(name, row.kind, row.text);
        EXPECT_EQ(formula->compile(), row.status);
        ClearCurrentError();
        EXPECT_EQ(formula->isCompiled(), row.status == 0);
        if (row.status == 0) {
            EXPECT_EQ(formula->getValueType(), row.valueType);
            EXPECT_EQ(formula->usesRecordData, 1);
        }
    }
}

TEST_F(FormulaLanguageServicesTest, AFormulaThatFailsKeepsThePlaceOfItsError)
{
    RDFormulaFieldDefinition* formula = formulaOfKind(u"mixed", RDFieldDefinitionInterface::ReportFormula,
        u"{Orders.Region} + 1");
    ASSERT_EQ(formula->compile(), 29189u);
    const FLFormulaErrorInfo* record = AsFormulaErrorInfo(GetCurrentError().get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getStart(), 18u);
    EXPECT_EQ(record->getEnd(), 19u);
    ClearCurrentError();
}

TEST_F(FormulaLanguageServicesTest, ABareTextCompilesAgainstTheFieldsOfAManager)
{
    const FormulaCompileResult known = m_services.compile(u"{Orders.Amount} + 1", 0, m_report.fields);
    EXPECT_EQ(known.status, 0u);
    const FormulaCompileResult unknown = m_services.compile(u"1 + {Orders.Nothing}", 0, m_report.fields);
    EXPECT_EQ(unknown.status, 29134u);
    EXPECT_EQ(unknown.start, 4u);
    EXPECT_EQ(unknown.end, 20u);
    const FormulaCompileResult mismatch = m_services.compile(u"{Orders.Region} + 1", 0, m_report.fields);
    EXPECT_EQ(mismatch.status, 29189u);
    EXPECT_EQ(mismatch.start, 18u);
    ClearCurrentError();
}

TEST_F(FormulaLanguageServicesTest, ACustomFunctionCompilesAndMayUseNoFields)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Twice", function), 0u);
    const FormulaCompileResult twice
        = m_services.compileCustomFunction(*function, u"Function (numberVar x) x * 2", 0, m_report.fields);
    EXPECT_EQ(twice.status, 0u);
    const FormulaCompileResult withField = m_services.compileCustomFunction(*function,
        u"Function (numberVar x) x * {Orders.Amount}", 0, m_report.fields);
    EXPECT_EQ(withField.status, 29267u);
    ClearCurrentError();
}

TEST_F(FormulaLanguageServicesTest, AReportsEnginesHoldAVariableManager)
{
    compilertest::CompilerEnvironment environment(m_report.fields);
    ASSERT_EQ(environment.init(0), 0u);
    ASSERT_NE(environment.getVariableManager(), nullptr);
    EXPECT_EQ(environment.getVariableManager()->getParent(), &environment);
}

// Visits the formula fields of one report.
class ReportFormulasEnvironment : public compilertest::CompilerEnvironment {
public:
    explicit ReportFormulasEnvironment(RDFieldManager* fields) : CompilerEnvironment(fields), m_fields(fields) {}
    uint32_t forEachFormula(FormulaVisitor visitor, void* context) override
    {
        for (int32_t i = 0; i < m_fields->getNFields(RDFieldDefinitionInterface::FormulaKind); ++i) {
            if (uint32_t status = visitor(m_fields->getField(RDFieldDefinitionInterface::FormulaKind, i), context))
                return status;
        }
        return 0;
    }

private:
    RDFieldManager* m_fields;
};

TEST_F(FormulaLanguageServicesTest, ANewCompilerFacadeHasEveryFormulaCompiledAgain)
{
    RDFormulaFieldDefinition* formula = formulaOfKind(u"Total", 0, u"{Orders.Amount} + 1");
    ASSERT_EQ(formula->compile(), 0u);
    ASSERT_TRUE(formula->isCompiled());
    ReportFormulasEnvironment environment(m_report.fields);
    std::unique_ptr<FLFormulaCompiler> facade(CreateFormulaCompiler(&environment));
    ASSERT_NE(facade, nullptr);
    EXPECT_TRUE(facade->isInitialised());
    EXPECT_FALSE(formula->isCompiled());
    FormulaCompilation compilation;
    EXPECT_EQ(facade->compile(*formula, compilation), 0u);
    EXPECT_EQ(compilation.valueType, RDFieldDefinitionInterface::NumberType);
    EXPECT_EQ(facade->compileCondition(*formula, compilation), 29220u);
    ClearCurrentError();
}

} // namespace
