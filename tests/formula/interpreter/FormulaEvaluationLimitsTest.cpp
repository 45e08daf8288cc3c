// The loop limit a formula sets with `option loop` is held to the one in
// force: `option loop 4294967295` around an endless loop ran for hours.
#include "fields/definitions/RDFormulaFieldDefinition.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/interpreter/FormulaEvaluationLimits.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "tests/report/ReportTestSupport.h"

#include <string>

namespace {

constexpr uint32_t DefaultSyntax = 0, BasicSyntax = 1;

class FormulaEvaluationLimitsTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previous = SetFormulaServices(&m_services);
        ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
        // As in a report that has finished loading: a use compiles at once.
        m_report.definition->setChangingStructure(false);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        SetFormulaEvaluationLimits(m_limits);
        ReportTest::TearDown();
    }
    // The evaluation's status, and its value in `value`.
    uint32_t evaluate(const char16_t* text, uint32_t syntax, FormulaValue& value)
    {
        RDFormulaFieldDefinition* formula = m_report.addFormula(u"Loop" + std::u16string(1, u'A' + m_made++));
        formula->setFormulaText(text, syntax);
        formula->addUse();
        EXPECT_TRUE(formula->isCompiled()) << "compiling " << testing::PrintToString(std::u16string(text));
        const uint32_t status = EvaluateCompiledFormula(*formula, nullptr, {}, value);
        formula->releaseUse();
        ClearCurrentError();
        return status;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
    const FormulaEvaluationLimits m_limits = GetFormulaEvaluationLimits();
    int m_made = 0;
};

TEST_F(FormulaEvaluationLimitsTest, AnEndlessLoopAskingTheLargestLimitStopsAtTheOneInForce)
{
    SetFormulaEvaluationLimits({1000});
    const struct {
        uint32_t syntax;
        const char16_t* text;
    } cases[] = {
        {DefaultSyntax, u"option loop 4294967295; while true do 0; 1"},
        {DefaultSyntax, u"option loop 4294967295; numberVar i; while true do i := i + 1; i"},
        {DefaultSyntax, u"option loop 4294967295; do 0 while true; 1"},
        {BasicSyntax, u"option loop 4294967295\nwhile true\nwend\nformula = 1"},
        {BasicSyntax, u"option loop 4294967295\ndim i as number\ndo\ni = i + 1\nloop while true\nformula = i"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        FormulaValue value;
        EXPECT_EQ(evaluate(c.text, c.syntax, value), FormulaError::LoopLimitExceeded);
    }
}

TEST_F(FormulaEvaluationLimitsTest, ALimitBelowTheOneInForceStaysTheFormulas)
{
    const struct {
        uint32_t maxLoopLimit;
        const char16_t* text;
        uint32_t status;
    } cases[] = {
        // 1,500 passes: past a limit in force of 1,000, within one of 2,000.
        {1000, u"option loop 4294967295; numberVar i; while i < 1500 do i := i + 1; i", FormulaError::LoopLimitExceeded},
        {2000, u"option loop 4294967295; numberVar i; while i < 1500 do i := i + 1; i", 0},
        // The formula's own limit, below the one in force, still holds.
        {2000, u"option loop 10; numberVar i; while i < 1500 do i := i + 1; i", FormulaError::LoopLimitExceeded},
        {2000, u"option loop 10; numberVar i; while i < 5 do i := i + 1; i", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)) + " under " + std::to_string(c.maxLoopLimit));
        SetFormulaEvaluationLimits({c.maxLoopLimit});
        FormulaValue value;
        EXPECT_EQ(evaluate(c.text, DefaultSyntax, value), c.status);
    }
}

} // namespace
