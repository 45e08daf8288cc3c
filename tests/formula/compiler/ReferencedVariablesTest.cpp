// A compiled formula keeps a use of every variable it declares or uses:
// the variable manager keeps them while the formula is compiled and in
// use, and a formula may change the type of a variable that only its own
// last compile used.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

class ReferencedVariablesTest : public CompilerTest {
protected:
    FLFormulaVariable* global(const char16_t* name) const
    {
        return environment->getVariableManager()->findVariable(name, FLScope::Global, nullptr);
    }

    static std::string variableNames(const RDFormulaFieldDefinition& formula)
    {
        std::string names;
        for (int32_t i = 0; i < formula.getNReferencedVariables(); ++i)
            names += (names.empty() ? "" : " ") + formula.getReferencedVariable(i).getName().ToUtf8();
        return names;
    }
};

TEST_F(ReferencedVariablesTest, CompiledFormulasKeepTheirVariables)
{
    RDFormulaFieldDefinition* first = addFormula(u"First", u"");
    RDFormulaFieldDefinition* second = addFormula(u"Second", u"");
    // Compiled in order on the same report.
    const struct {
        RDFormulaFieldDefinition* formula;
        const char16_t* text;
        uint32_t status;
        const char* kept;
        FLValueType typeOfX;
    } rows[] = {
        {first, u"global numbervar x := 1; local numbervar y := x; y", 0, "x y", FLType::Number},
        // Only its own last compile used x: the type may change.
        {first, u"global stringvar x := 'a'; x", 0, "x", FLType::String},
        {second, u"global stringvar x; x & 'b'", 0, "x", FLType::String},
        // Now the other formula uses x as a string too.
        {first, u"global numbervar x := 2; x", 29232, "", FLType::String},
        {second, u"global numbervar z := 2; z", 0, "z", FLType::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        row.formula->setFormulaText(row.text, 0);
        EXPECT_EQ(row.formula->compile(), row.status);
        ClearCurrentError();
        EXPECT_EQ(variableNames(*row.formula), row.kept);
        FLFormulaVariable* x = global(u"x");
        EXPECT_EQ(x ? x->getValueType() : FLType::None, row.typeOfX);
        for (int32_t i = 0; i < row.formula->getNReferencedVariables(); ++i)
            EXPECT_NE(row.formula->getReferencedVariable(i).getVariable(), nullptr);
    }
}

TEST_F(ReferencedVariablesTest, AVariableGoesWithTheLastFormulaThatUsesIt)
{
    RDFormulaFieldDefinition* user = addFormula(u"User", u"global numbervar w := 3; w");
    ASSERT_EQ(user->compile(), 0u);
    ASSERT_NE(global(u"w"), nullptr);
    EXPECT_EQ(global(u"w")->getUseCount(), 1);
    // Compiled again, it takes the new use before the old one goes.
    ASSERT_EQ(user->compile(), 0u);
    EXPECT_EQ(global(u"w")->getUseCount(), 1);
    user->releaseUse();
    EXPECT_EQ(user->getNReferencedVariables(), 0);
    EXPECT_EQ(global(u"w"), nullptr);
    // A formula out of use keeps none.
    ASSERT_EQ(user->compile(), 0u);
    EXPECT_EQ(user->getNReferencedVariables(), 0);
    EXPECT_EQ(global(u"w"), nullptr);
}

TEST_F(ReferencedVariablesTest, AVariableCountsTheFormulasOfEachEvaluationTime)
{
    RDFormulaFieldDefinition* user = addFormula(u"Timed", u"");
    const struct {
        const char16_t* text;
        uint16_t before;
        uint16_t reading;
        uint16_t printing;
    } rows[] = {
        {u"global numbervar p := 1; p", 1, 0, 0},
        {u"WhileReadingRecords; global numbervar p := 1; p", 0, 1, 0},
        {u"WhilePrintingRecords; global numbervar p := 1; p", 0, 0, 1},
        {u"global numbervar p := {Orders.Amount}; p", 0, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        user->setFormulaText(row.text, 0);
        ASSERT_EQ(user->compile(), 0u);
        const FLFormulaVariable* p = global(u"p");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getUsedBeforeReading(), row.before);
        EXPECT_EQ(p->getUsedWhileReading(), row.reading);
        EXPECT_EQ(p->getUsedWhilePrinting(), row.printing);
    }
    // A later evaluation time moves the count.
    user->setUsesPrintTimeData(1);
    EXPECT_EQ(global(u"p")->getUsedWhileReading(), 0);
    EXPECT_EQ(global(u"p")->getUsedWhilePrinting(), 1);
    user->releaseUse();
    EXPECT_EQ(global(u"p"), nullptr);
}

TEST_F(ReferencedVariablesTest, AFailedCompileGivesTheVariablesBack)
{
    RDFormulaFieldDefinition* user = addFormula(u"Failing", u"global numbervar v := 3; v");
    ASSERT_EQ(user->compile(), 0u);
    ASSERT_NE(global(u"v"), nullptr);
    user->setFormulaText(u"global numbervar v := 3; v + 'a'", 0);
    EXPECT_NE(user->compile(), 0u);
    ClearCurrentError();
    EXPECT_EQ(user->getNReferencedVariables(), 0);
    EXPECT_EQ(global(u"v"), nullptr);
}

TEST_F(ReferencedVariablesTest, AUseOutlivingItsManagerForgetsTheVariable)
{
    RDFormulaFieldDefinition* user = addFormula(u"Late", u"global numbervar u := 3; u");
    ASSERT_EQ(user->compile(), 0u);
    const FormulaVariableUses kept = user->getReferencedVariables();
    ASSERT_EQ(kept.size(), 1u);
    user->releaseUse();
    // The copy still holds the variable; the manager then goes first.
    ASSERT_NE(global(u"u"), nullptr);
    environment.reset();
    EXPECT_EQ(kept[0]->getVariable(), nullptr);
    EXPECT_EQ(kept[0]->getName(), CString(u"u"));
}

} // namespace
} // namespace compilertest
