// The loop limit a formula sets with `option loop` is held to the one in
// force: `option loop 4294967295` around an endless loop ran for hours. A
// loop also asks the host's cancel check installed on its thread.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/interpreter/FormulaCancelCheck.h"
#include "formula/interpreter/FormulaEvaluationLimits.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "foundation/errors/StatusCodes.h"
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

// Cancels from its `cancelFrom`th ask on; counts the asks.
class CountingCancelCheck : public FormulaCancelCheck {
public:
    explicit CountingCancelCheck(uint32_t cancelFrom) : m_cancelFrom(cancelFrom) {}
    bool cancelRequested() override { return ++asks >= m_cancelFrom; }
    uint32_t asks = 0;

private:
    uint32_t m_cancelFrom;
};

// Installed for one scope.
class InstalledCancelCheck {
public:
    explicit InstalledCancelCheck(FormulaCancelCheck& check) : m_previous(SetFormulaCancelCheck(&check)) {}
    ~InstalledCancelCheck() { SetFormulaCancelCheck(m_previous); }
    InstalledCancelCheck(const InstalledCancelCheck&) = delete;
    InstalledCancelCheck& operator=(const InstalledCancelCheck&) = delete;

private:
    FormulaCancelCheck* m_previous;
};

// Loops of each form the run loop counts passes in: its own loop tests, a
// For loop's fused step, and the fused statement that runs a For loop's
// passes itself.
const struct {
    uint32_t syntax;
    const char16_t* text;
} endlessLoops[] = {
    {DefaultSyntax, u"option loop 4294967295; while true do 0; 1"},
    {DefaultSyntax, u"option loop 4294967295; numberVar i; while i >= 0 do i := i + 1; i"},
    {DefaultSyntax, u"option loop 4294967295; numberVar i; numberVar t; for i := 1 to 1000000000 do (t := t + 1; t := t - 1); t"},
    {DefaultSyntax, u"option loop 4294967295; numberVar i; numberVar t; for i := 1 to 1000000000 do t := t + 1; t"},
    {BasicSyntax, u"option loop 4294967295\ndim i as number\ndo\ni = i + 1\nloop while true\nformula = i"},
};

TEST_F(FormulaEvaluationLimitsTest, ALoopStopsWhenTheHostCancels)
{
    SetFormulaEvaluationLimits({100000000});
    for (const auto& loop : endlessLoops) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(loop.text)));
        CountingCancelCheck check(3);
        const InstalledCancelCheck installed(check);
        FormulaValue value;
        EXPECT_EQ(evaluate(loop.text, loop.syntax, value), Status::UserCancelled);
        EXPECT_EQ(check.asks, 3u) << "asked every " << FormulaCancelCheck::PollPasses << " passes until it cancels";
    }
}

// A loop under the default limit, with no option of its own, asks an
// installed check as often as one under its option does.
TEST_F(FormulaEvaluationLimitsTest, ALoopWithoutALimitOfItsOwnAsksTheCheckToo)
{
    const char16_t* const text = u"numberVar i; while i < 3000 do i := i + 1; i";
    {
        FormulaValue value;
        ASSERT_EQ(evaluate(text, DefaultSyntax, value), 0u) << "no check installed";
        EXPECT_DOUBLE_EQ(value.number, 3000 * 100.0) << "in hundredths";
    }
    {
        CountingCancelCheck never(~0u);
        const InstalledCancelCheck installed(never);
        FormulaValue value;
        ASSERT_EQ(evaluate(text, DefaultSyntax, value), 0u);
        EXPECT_DOUBLE_EQ(value.number, 3000 * 100.0) << "in hundredths";
        EXPECT_EQ(never.asks, 2u) << "asked every " << FormulaCancelCheck::PollPasses << " passes";
    }
    {
        CountingCancelCheck first(1);
        const InstalledCancelCheck installed(first);
        FormulaValue value;
        EXPECT_EQ(evaluate(text, DefaultSyntax, value), Status::UserCancelled);
        EXPECT_EQ(first.asks, 1u);
    }
}

TEST_F(FormulaEvaluationLimitsTest, ALoopAskingACheckThatNeverCancelsStopsAtItsLimit)
{
    SetFormulaEvaluationLimits({10 * FormulaCancelCheck::PollPasses + 5});
    for (const auto& loop : endlessLoops) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(loop.text)));
        CountingCancelCheck check(~0u);
        const InstalledCancelCheck installed(check);
        FormulaValue value;
        EXPECT_EQ(evaluate(loop.text, loop.syntax, value), FormulaError::LoopLimitExceeded);
        EXPECT_EQ(check.asks, 10u);
    }
}

} // namespace
