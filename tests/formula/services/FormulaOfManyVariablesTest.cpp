// A formula declaring thousands of variables compiles and runs in time
// that grows with their number: each declaration and use finds its
// variable by name without comparing it with every other.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "report/formulas/FormulaValue.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "tests/formula/services/FormulaServicesReportTest.h"
#include "tests/report/ReportTestSupport.h"

#include <string>

namespace {

class FormulaOfManyVariablesTest : public FormulaServicesReportTest {
protected:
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

// The places the manager moved to take out the variables of a formula of
// `count` of them, compiled and let go.
uint64_t placesMovedLettingGo(reporttest::TestReport& report, int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        const std::string line = "numberVar Kept" + std::to_string(i) + " := " + std::to_string(i) + ";\n";
        text.append(line.begin(), line.end());
    }
    text += u"Kept0";
    RDFormulaFieldDefinition* formula =
        report.addFormula(CString(std::u16string(u"Kept") + char16_t(u'A' + count % 26)), CString(text));
    formula->addUse();
    EXPECT_TRUE(formula->isCompiled());
    // Made with the first variable.
    const FLFormulaVariableManager* variables = report.document->getFormulaInterface()->getVariableManager();
    EXPECT_NE(variables, nullptr);
    if (!variables)
        return 0;
    EXPECT_EQ(variables->countVariables(false), count);
    const uint64_t before = variables->getPlacesMoved();
    // Compiled again without them, the formula lets its old code go.
    formula->setFormulaText(CString(u"0"), RDFormulaFieldDefinition::DefaultSyntax);
    EXPECT_EQ(formula->compile(), 0u);
    EXPECT_EQ(variables->countVariables(false), 0) << "the formula's variables went with its code";
    formula->releaseUse();
    return variables->getPlacesMoved() - before;
}

// A formula letting go of its variables one by one shifted the rest of the
// array each time: the square of their count.
TEST_F(FormulaOfManyVariablesTest, LettingGoOfManyVariablesMovesEachOfTheRestAtMostOnce)
{
    ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
    m_report.definition->setChangingStructure(false);
    const uint64_t small = placesMovedLettingGo(m_report, 2000);
    const uint64_t large = placesMovedLettingGo(m_report, 4000);
    EXPECT_LE(small, 2000u);
    EXPECT_LE(large, 4000u);
}

} // namespace
