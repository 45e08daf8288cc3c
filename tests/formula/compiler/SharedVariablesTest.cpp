// Which shared variables compiled formulas touch: only the shared ones of
// the variables each formula keeps, every variable once, and only the
// report formulas in use of a field manager.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/compiler/FLSharedVariables.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

std::string sharedNames(const FLFormulaVariableSet& set)
{
    std::string names;
    for (int32_t i = 0; i < set.getSize(); ++i)
        names += (names.empty() ? "" : " ") + set.variableAt(i)->getName().ToUtf8();
    return names;
}

class SharedVariablesTest : public CompilerTest {};

TEST_F(SharedVariablesTest, AFormulaTouchesOnlyTheSharedVariablesItKeeps)
{
    RDFormulaFieldDefinition* formula = addFormula(u"Touching", u"");
    const struct {
        const char16_t* text;
        const char* shared;
    } rows[] = {
        {u"shared numbervar a := 1; shared numbervar b := a; b", "a b"},
        // Declared without being assigned still exchanges it.
        {u"shared stringvar c; c", "c"},
        {u"global numbervar g := 1; local numbervar l := g; l", ""},
        {u"shared numbervar a := 2; global numbervar g := a; local numbervar l := g; shared currencyvar d := 1; l",
            "a d"},
        {u"1 + 2", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        formula->setFormulaText(row.text, 0);
        ASSERT_EQ(formula->compile(), 0u);
        FLFormulaVariableSet set;
        ASSERT_EQ(AddSharedVariables(formula->getReferencedVariables(), set), 0u);
        EXPECT_EQ(sharedNames(set), row.shared);
        for (int32_t i = 0; i < set.getSize(); ++i)
            EXPECT_TRUE(set.variableAt(i)->isShared());
    }
}

TEST_F(SharedVariablesTest, TheFormulasOfAManagerAddEachSharedVariableOnce)
{
    addFormula(u"First", u"shared numbervar a := 1; shared numbervar b := 2; a + b");
    addFormula(u"Second", u"shared numbervar b; shared stringvar c := 'x'; global numbervar g := b; g");
    // Out of use: a formula nothing shows exchanges nothing.
    RDFormulaFieldDefinition* unused = m_report.addFormula(u"Unused", u"shared numbervar e := 1; e");
    for (int32_t i = 0; i < m_report.fields->getNFormulaFields(false); ++i) {
        auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(m_report.fields->getFormulaField(i, false));
        ASSERT_NE(formula, nullptr);
        ASSERT_EQ(formula->compile(), 0u);
    }
    EXPECT_EQ(unused->getUseCount(), 0);
    FLFormulaVariableSet set;
    ASSERT_EQ(AddSharedVariablesOfFormulas(*m_report.fields, set), 0u);
    EXPECT_EQ(sharedNames(set), "a b c");
    // Added to again, the set keeps what it holds once.
    ASSERT_EQ(AddSharedVariablesOfFormulas(*m_report.fields, set), 0u);
    EXPECT_EQ(sharedNames(set), "a b c");
}

} // namespace
} // namespace compilertest
