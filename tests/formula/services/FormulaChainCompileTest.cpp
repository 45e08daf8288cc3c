// A report's chain of formula fields, @F1 = 1 and each next one the one
// before plus 1, compiles with work that grows with the chain: each
// reference to a formula by name was found by a scan of every formula,
// which made 6,000 of them take more than a minute; and the cycle check
// of each reference to a compiled formula walked the whole chain below it.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/compiler/FLTypeChecker.h"
#include "tests/formula/services/FormulaServicesReportTest.h"

#include <string>
#include <vector>

namespace {

class FormulaChainCompileTest : public FormulaServicesReportTest {
protected:
    // The names compared and the formulas the cycle check visited while
    // the report's formulas compile at the end of a structure change, for
    // a chain of `length`, every one of which must compile.
    struct Work {
        uint64_t compared = 0;
        uint64_t visited = 0;
    };
    Work workOfChain(int length)
    {
        reporttest::TestReport report;
        EXPECT_EQ(report.document->createDefaultFormulaInterface(), 0u);
        report.definition->setChangingStructure(true);
        std::vector<RDFormulaFieldDefinition*> chain;
        for (int i = 1; i <= length; ++i) {
            const std::string text = i == 1 ? "1" : "{@F" + std::to_string(i - 1) + "} + 1";
            chain.push_back(report.addFormula(CString::FromUtf8("F" + std::to_string(i)), CString::FromUtf8(text)));
        }
        for (RDFormulaFieldDefinition* formula : chain)
            formula->addUse();
        const uint64_t comparedBefore = report.fields->getFormulaNameComparisons();
        const uint64_t visitedBefore = FLTypeChecker::getCycleCheckVisits();
        EXPECT_EQ(report.definition->endChangingStructure(1), 0u);
        const Work work{report.fields->getFormulaNameComparisons() - comparedBefore,
                        FLTypeChecker::getCycleCheckVisits() - visitedBefore};
        int compiled = 0;
        for (RDFormulaFieldDefinition* formula : chain) {
            compiled += formula->isCompiled() ? 1 : 0;
            formula->releaseUse();
        }
        EXPECT_EQ(compiled, length);
        return work;
    }
};

TEST_F(FormulaChainCompileTest, TheNamesComparedGrowWithTheChainNotWithItsSquare)
{
    constexpr int length = 1000;
    const uint64_t once = workOfChain(length).compared;
    const uint64_t twice = workOfChain(2 * length).compared;
    ASSERT_GT(once, 0u);
    // n log n grows by a little more than 2 when n doubles; a scan for
    // each reference grows by 4.
    EXPECT_LT(twice, once * 5 / 2) << once << " then " << twice;
}

// Each formula of the chain refers to a compiled one, whose cycle check
// walked every formula below it: 500,000 visits for 1,000 formulas.
TEST_F(FormulaChainCompileTest, TheCycleCheckGrowsWithTheChainNotWithItsSquare)
{
    constexpr int length = 1000;
    const uint64_t once = workOfChain(length).visited;
    const uint64_t twice = workOfChain(2 * length).visited;
    ASSERT_GT(once, 0u);
    EXPECT_LT(once, 10u * length) << once;
    EXPECT_LT(twice, once * 5 / 2) << once << " then " << twice;
}

} // namespace
