// What a formula declaring many variables costs to compile and run, from
// its text as a report's formula field: each declaration and use finds its
// variable by name, and the time should grow with the number of variables,
// not with its square.
#include "fields/definitions/RDFieldManager.h"
#include "fields/definitions/RDFormulaFieldDefinition.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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

void CompileAndRunVariables(benchmark::State& state)
{
    RDFieldManager::installMakers();
    FormulaLanguageServices services;
    FormulaServices* previous = SetFormulaServices(&services);
    auto* document = new RDReportDocument;
    auto* definition = new RDReportDefinition(document);
    document->setReportDefinition(definition);
    auto* fields = new RDFieldManager(definition);
    definition->setFieldManager(fields);
    if (document->createDefaultFormulaInterface() != 0) {
        state.SkipWithError("no formula interface");
        delete document;
        SetFormulaServices(previous);
        return;
    }
    // As in a report that has finished loading: a use compiles at once.
    definition->setChangingStructure(false);
    RDFormulaFieldDefinition* formula = nullptr;
    if (fields->createFormulaField(u"Many", formula, RDFormulaFieldDefinition::ReportFormula) != 0) {
        state.SkipWithError("no formula field");
        delete document;
        SetFormulaServices(previous);
        return;
    }
    const CString text = formulaOfVariables(state.range(0));
    for (auto _ : state) {
        formula->setFormulaText(text, 0);
        formula->addUse();
        FormulaValue value;
        if (!formula->isCompiled() || EvaluateCompiledFormula(*formula, nullptr, {}, value) != 0)
            state.SkipWithError("the formula failed");
        benchmark::DoNotOptimize(value.number);
        formula->releaseUse();
    }
    state.SetComplexityN(state.range(0));
    delete document;
    SetFormulaServices(previous);
}

} // namespace

BENCHMARK(CompileAndRunVariables)->RangeMultiplier(2)->Range(1250, 20000)->Unit(benchmark::kMillisecond)->Complexity();
