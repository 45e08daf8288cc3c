// What a formula declaring many variables costs to compile and run, from
// its text as a report's formula field: each declaration and use finds its
// variable by name, and the time should grow with the number of variables,
// not with its square. There is no peer to run beside it: each size runs a
// number of rounds, and the table gives the median time of a round with
// its spread (10th to 90th percentile), the median time per variable and
// how that grew from the size before (1 for linear growth).
// Argument: the number of rounds (9 by default).
#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "SideBySide.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int DefaultRounds = 9;
constexpr int64_t Sizes[] = {1250, 2500, 5000, 10000, 20000};

// "numberVar Amount0 := 0; ..." for `count` variables, then the first and
// the last read back.
CString formulaOfVariables(int64_t count)
{
    std::u16string text;
    for (int64_t i = 0; i < count; ++i) {
        const std::string line = "numberVar Amount" + std::to_string(i) + " := " + std::to_string(i) + ";\n";
        text.append(line.begin(), line.end());
    }
    const std::string last = "Amount0 + Amount" + std::to_string(count - 1);
    text.append(last.begin(), last.end());
    return CString(text);
}

// A report that has finished loading, with one formula field to set the
// text of: a use compiles it at once.
class Report {
public:
    Report() : m_previous(SetFormulaServices(&m_services))
    {
        RDFieldManager::installMakers();
        m_document = std::make_unique<RDReportDocument>();
        auto* definition = new RDReportDefinition(m_document.get());
        m_document->setReportDefinition(definition);
        auto* fields = new RDFieldManager(definition);
        definition->setFieldManager(fields);
        if (m_document->createDefaultFormulaInterface() != 0)
            return;
        definition->setChangingStructure(false);
        if (fields->createFormulaField(u"Many", m_formula, RDFormulaFieldDefinition::ReportFormula) != 0)
            m_formula = nullptr;
    }
    ~Report()
    {
        m_document.reset();
        SetFormulaServices(m_previous);
    }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    bool isReady() const { return m_formula != nullptr; }

    // Compiles `text` and runs it: false when it fails, else its value in
    // hundredths.
    bool compileAndRun(const CString& text, double& value)
    {
        m_formula->setFormulaText(text, 0);
        m_formula->addUse();
        FormulaValue result;
        const bool ran = m_formula->isCompiled() && EvaluateCompiledFormula(*m_formula, nullptr, {}, result) == 0;
        value = result.number;
        m_formula->releaseUse();
        return ran;
    }

private:
    FormulaLanguageServices m_services;
    FormulaServices* m_previous;
    std::unique_ptr<RDReportDocument> m_document;
    RDFormulaFieldDefinition* m_formula = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : DefaultRounds;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: formula_variables_bench [ROUNDS]\n");
        return 2;
    }
    Report report;
    if (!report.isReady()) {
        std::fprintf(stderr, "formula_variables_bench: no formula field could be made\n");
        return 1;
    }
    std::printf("a formula of N variables compiled and run: median of %d rounds (10th-90th percentile)\n", rounds);
    std::printf("  %8s %26s %16s %8s\n", "N", "per formula", "per variable", "growth");
    double previousPerVariable = 0;
    for (const int64_t size : Sizes) {
        const CString text = formulaOfVariables(size);
        // Amount0 + Amount(N-1) in hundredths, which a formula that skipped
        // its work would not give.
        const double expected = static_cast<double>(size - 1) * 100.0;
        std::vector<double> seconds;
        for (int round = -1; round < rounds; ++round) {
            sidebyside::Stopwatch watch;
            double value = 0;
            const bool ran = report.compileAndRun(text, value);
            watch.stop();
            if (!ran || value != expected) {
                std::fprintf(stderr, "formula_variables_bench: the formula of %lld variables failed\n",
                             static_cast<long long>(size));
                return 1;
            }
            // The first round warms the caches and is not counted.
            if (round >= 0)
                seconds.push_back(watch.seconds());
        }
        const double median = sidebyside::percentile(seconds, 0.5);
        const double perVariable = median / static_cast<double>(size);
        char growth[16] = "-";
        if (previousPerVariable > 0)
            std::snprintf(growth, sizeof growth, "%.2f", perVariable / previousPerVariable);
        std::printf("  %8lld %10.2f ms (%.2f-%.2f) %13.2f us %8s\n", static_cast<long long>(size), median * 1e3,
                    sidebyside::percentile(seconds, 0.1) * 1e3, sidebyside::percentile(seconds, 0.9) * 1e3,
                    perVariable * 1e6, growth);
        previousPerVariable = perVariable;
    }
    return 0;
}
