// Formulas at the edge of the depth limits compile and run, and formulas
// just past them are refused with 29322, on a thread of one megabyte of
// stack: the same edges in the release and the instrumented build, since
// the levels decide and the stack measure only backs them up. A chain of
// 3.6 KB crashed the compiler on such a thread.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/parser/FormulaParserLimits.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/tree/FormulaTreeLimits.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/module/CSModule.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "tests/formula/FormulaSyntaxes.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/SmallStackThread.h"

#include <string>

namespace {

// `count` times `part`, by doubling: a text of megabytes is made in a
// few steps.
std::u16string repeat(const std::u16string& part, uint32_t count)
{
    std::u16string text;
    std::u16string doubled = part;
    for (;;) {
        if (count % 2 != 0)
            text += doubled;
        count /= 2;
        if (count == 0)
            return text;
        doubled += doubled;
    }
}

// `count` times `repeated`, then `middle`, then `count` times `closing`.
std::u16string nested(const std::u16string& repeated, uint32_t count, const std::u16string& middle,
                      const std::u16string& closing = u"")
{
    return repeat(repeated, count) + middle + repeat(closing, count);
}

// `first` then `count - 1` times `joined`: a chain of `count` terms.
std::u16string chain(const std::u16string& first, const std::u16string& joined, uint32_t count)
{
    return nested(u"", 0, first) + nested(joined, count - 1, u"");
}

struct SmallStackRun {
    RDFormulaFieldDefinition* formula;
    uint32_t status = 0;
    uint32_t evaluated = 0;
    FormulaValue value;
};

void compileAndRun(SmallStackRun& run)
{
    run.status = run.formula->compile();
    if (run.status == 0)
        run.evaluated = EvaluateCompiledFormula(*run.formula, nullptr, {}, run.value);
    ClearCurrentError();
    // The thread's error state goes with the thread.
    CSModule::getModule()->detachThread();
}

class SmallStackCompileTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previous = SetFormulaServices(&m_services);
        ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
    }
    void TearDown() override
    {
        SetFormulaServices(m_previous);
        ReportTest::TearDown();
    }

    // Compiles `text` and runs it on a thread of `stackBytes` of stack.
    SmallStackRun run(const std::u16string& text, uint32_t syntax = 0, size_t stackBytes = 1024 * 1024)
    {
        RDFormulaFieldDefinition* formula =
            m_report.addFormula(CString(u"Deep") + CString::FromUtf8(std::to_string(m_made++)));
        formula->setFormulaText(CString(text), syntax);
        formula->addUse();
        SmallStackRun result{formula};
        RunOnStackOf(stackBytes, [&] { compileAndRun(result); });
        formula->releaseUse();
        return result;
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
    int m_made = 0;
};

constexpr uint32_t Lumora = 0;

struct DeepRow {
    const char* shape;
    std::u16string text;
    uint32_t syntax;
    uint32_t status;
    // What an accepted formula gives: a number in hundredths, or a text.
    double number;
    std::u16string textValue;
};

TEST_F(SmallStackCompileTest, TheEdgesOfTheDepthLimitsHoldOnAOneMegabyteThread)
{
    const uint32_t depth = GetFormulaTreeLimits().maxDepth;
    const uint32_t nesting = GetFormulaParserLimits().maxNesting;
    ASSERT_EQ(depth, 2000u);
    const DeepRow rows[] = {
        // A chain of n terms is a tree n nodes deep.
        {"1,999 terms", chain(u"1", u"+1", 1999), Lumora, 0, 199900, u""},
        {"2,000 terms", chain(u"1", u"+1", depth), Lumora, 0, 200000, u""},
        {"2,001 terms", chain(u"1", u"+1", depth + 1), Lumora, 29322, 0, u""},
        {"mixed operators", chain(u"1", u"*1-1+1", 666), Lumora, 0, 100, u""},
        {"joined texts", chain(u"'a'", u"&'a'", 1999), Lumora, 0, 0, std::u16string(1999, u'a')},
        // The assignment and the sequence that reads the result back take
        // two levels of a Basic formula's tree.
        {"Basic terms", u"Formula = " + chain(u"1", u"+1", depth - 2), Basic, 0, 199800, u""},
        {"Basic terms past", u"Formula = " + chain(u"1", u"+1", depth - 1), Basic, 29322, 0, u""},
        // Each prefix operator is one node over its operand.
        {"1,999 signs", nested(u"-", 1999, u"1"), Lumora, 0, -100, u""},
        {"2,000 signs", nested(u"-", depth, u"1"), Lumora, 29322, 0, u""},
        // Each parenthesis, bracket and if is one level of the parser,
        // the text's own expression the first.
        {"parentheses", nested(u"(", nesting - 1, u"1", u")"), Lumora, 0, 100, u""},
        {"parentheses past", nested(u"(", nesting, u"1", u")"), Lumora, 29322, 0, u""},
        {"right-nested sums", nested(u"1+(", nesting - 1, u"1", u")"), Lumora, 0, 100.0 * nesting, u""},
        {"right-nested sums past", nested(u"1+(", nesting, u"1", u")"), Lumora, 29322, 0, u""},
        {"calls", nested(u"Abs(", nesting - 1, u"-1", u")"), Lumora, 0, 100, u""},
        {"calls past", nested(u"Abs(", nesting, u"-1", u")"), Lumora, 29322, 0, u""},
        {"else ifs", nested(u"if false then 0 else ", nesting - 1, u"1"), Lumora, 0, 100, u""},
        {"else ifs past", nested(u"if false then 0 else ", nesting, u"1"), Lumora, 29322, 0, u""},
        {"ifs", nested(u"if true then ", nesting - 1, u"1"), Lumora, 0, 100, u""},
        {"ifs past", nested(u"if true then ", nesting, u"1"), Lumora, 29322, 0, u""},
        // A Basic statement is a level of its own, around its expression.
        {"Basic parentheses", u"Formula = " + nested(u"(", nesting - 2, u"1", u")"), Basic, 0, 100, u""},
        {"Basic parentheses past", u"Formula = " + nested(u"(", nesting - 1, u"1", u")"), Basic, 29322, 0, u""},
        {"Basic ifs", nested(u"If True Then\n", nesting - 2, u"Formula = 1\n", u"End If\n"), Basic, 0, 100, u""},
        {"Basic ifs past", nested(u"If True Then\n", nesting - 1, u"Formula = 1\n", u"End If\n"), Basic, 29322, 0,
         u""},
    };
    for (const DeepRow& row : rows) {
        SCOPED_TRACE(row.shape);
        const SmallStackRun outcome = run(row.text, row.syntax);
        EXPECT_EQ(outcome.status, row.status);
        if (row.status != 0)
            continue;
        EXPECT_EQ(outcome.evaluated, 0u);
        if (row.textValue.empty()) {
            EXPECT_EQ(outcome.value.kind, FormulaValue::Kind::Number);
            EXPECT_DOUBLE_EQ(outcome.value.number, row.number);
        } else {
            EXPECT_EQ(outcome.value.kind, FormulaValue::Kind::Text);
            EXPECT_EQ(outcome.value.text, CString(row.textValue));
        }
    }
}

} // namespace

namespace {

// The parser measures the tree's depth as it builds it: a text of 20 MB is
// refused once its tree passes the limit, without reading on. Before, the
// whole tree was built before a walk refused it, gigabytes for a few
// megabytes of text.
TEST_F(SmallStackCompileTest, AHugeChainIsRefusedOnceItsTreeIsTooDeep)
{
    const std::u16string huge = chain(u"1", u"+1", 10 * 1000 * 1000);
    ASSERT_EQ(huge.size(), 20u * 1000 * 1000 - 1);
    for (const uint32_t syntax : {Lumora, Basic}) {
        SCOPED_TRACE(syntax);
        const SmallStackRun outcome = run(syntax == Basic ? u"Formula = " + huge : huge, syntax);
        EXPECT_EQ(outcome.status, 29322u);
    }
}

} // namespace

namespace {

// Formulas the level limits accept need more stack than a thread of 192 KB
// has above the reserve (64 KB) in every build: they are refused with the
// level limits' status instead of overflowing it, while a short formula
// still compiles there.
TEST_F(SmallStackCompileTest, AFormulaWithinTheLimitsThatTheThreadCannotHoldIsRefused)
{
    ASSERT_EQ(GetFormulaTreeLimits().stackReserveBytes, 64u * 1024);
    const uint32_t nesting = GetFormulaParserLimits().maxNesting;
    const DeepRow rows[] = {
        {"a short formula", u"1+Abs(-1)", Lumora, 0, 200, u""},
        {"Basic statements", u"If True Then\nFormula = 1\nEnd If\n", Basic, 0, 100, u""},
        {"calls", nested(u"Abs(", nesting - 1, u"-1", u")"), Lumora, 29322, 0, u""},
        {"else ifs", nested(u"if false then 0 else ", nesting - 1, u"1"), Lumora, 29322, 0, u""},
        {"Basic ifs", nested(u"If True Then\n", nesting - 2, u"Formula = 1\n", u"End If\n"), Basic, 29322, 0, u""},
    };
    for (const DeepRow& row : rows) {
        SCOPED_TRACE(row.shape);
        const SmallStackRun outcome = run(row.text, row.syntax, 192 * 1024);
        EXPECT_EQ(outcome.status, row.status);
        if (row.status == 0) {
            EXPECT_EQ(outcome.evaluated, 0u);
            EXPECT_EQ(outcome.value.kind, FormulaValue::Kind::Number);
            EXPECT_DOUBLE_EQ(outcome.value.number, row.number);
        }
    }
}

} // namespace
