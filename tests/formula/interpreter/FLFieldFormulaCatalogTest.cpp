// The catalog's programs of compiled formula fields, run record after
// record over one formula state as the formula services run them: a
// formula's locals start afresh in every run, its globals carry on.
#include "formula/interpreter/FLFieldFormulaCatalog.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/state/FLFormulaVariableState.h"
#include "report/formulas/FormulaValue.h"
#include "tests/formula/compiler/CompilerTestSupport.h"
#include "tests/formula/interpreter/RecordSourceDouble.h"

#include <string>
#include <vector>

namespace compilertest {
namespace {

class FLFieldFormulaCatalogTest : public CompilerTest {};

TEST_F(FLFieldFormulaCatalogTest, LocalsStartAfreshInEveryRunAndGlobalsCarryOn)
{
    const struct {
        const char16_t* name;
        const char16_t* text;
        std::vector<double> values;
    } rows[] = {
        {u"Local", u"local numbervar n := n + 1; n", {1, 1, 1}},
        {u"Both", u"global numbervar g := g + 1; local numbervar n := n + g; n", {1, 2, 3}},
        {u"Global", u"numbervar d := d + 1; d", {1, 2, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        auto* state = new FLFormulaVariableState(FLStateKind::DataSource);
        state->addRef();
        evaltest::RecordSource source;
        source.state = state;
        RDFormulaFieldDefinition* formula = addFormula(row.name, row.text);
        ASSERT_EQ(formula->compile(), 0u);
        for (const double expected : row.values) {
            FormulaValue value;
            ASSERT_EQ(EvaluateCompiledFormula(*formula, &source, {}, value), 0u);
            EXPECT_DOUBLE_EQ(value.number, expected * 100);
        }
        state->release();
    }
}

} // namespace
} // namespace compilertest
