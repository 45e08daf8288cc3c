// A formula declaring thousands of variables compiles and runs in time
// that grows with their number: each declaration and use finds its
// variable by name without comparing it with every other.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "tests/report/ReportTestSupport.h"

#include <string>

namespace {

class FormulaOfManyVariablesTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previous = SetFormulaServices(&m_services);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        ReportTest::TearDown();
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
};

// 5,000 variables took 18.5 s, each lookup comparing its name by the
// locale with every variable made before it; 10,000 must end within the
// test's time-out. The last statement reads the first and the last
// variable by names cased otherwise.
TEST_F(FormulaOfManyVariablesTest, TenThousandVariablesCompileAndRun)
{
    constexpr int count = 10000;
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        const std::string line = "numberVar Amount" + std::to_string(i) + " := " + std::to_string(i) + ";\n";
        text.append(line.begin(), line.end());
    }
    text += u"AMOUNT0 + amount" + std::u16string(u"9999");
    ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
    // As in a report that has finished loading: a use compiles at once.
    m_report.definition->setChangingStructure(false);
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Many", CString(text));
    formula->addUse();
    ASSERT_TRUE(formula->isCompiled());
    FormulaValue value;
    EXPECT_EQ(EvaluateCompiledFormula(*formula, nullptr, {}, value), 0u);
    EXPECT_EQ(value.kind, FormulaValue::Kind::Number);
    EXPECT_DOUBLE_EQ(value.number, 999900) << "9,999 in hundredths";
    formula->releaseUse();
}

} // namespace
