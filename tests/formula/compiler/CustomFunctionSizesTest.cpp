// A custom function with a string result keeps its checked tree and its
// variables; every formula that calls it sizes the call by running the
// string-length deduction over that tree with the call's argument sizes.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/compiler/FLCustomFunctionBody.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "report/formulas/FLCustomFunctionInfo.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

class CustomFunctionSizesTest : public CompilerTest {
protected:
    RDCustomFunctionFieldDefinition* addFunction(const CString& name, const CString& text)
    {
        RDCustomFunctionFieldDefinition* function = nullptr;
        EXPECT_EQ(m_report.fields->createCustomFunctionField(name, function), 0u);
        function->setFormulaText(text, 0);
        return function;
    }
};

TEST_F(CustomFunctionSizesTest, ACallIsAsLongAsTheFunctionsTreeMakesItForItsArguments)
{
    addFunction(u"Twice", u"Function (stringVar s) s + s");
    addFunction(u"Shout", u"Function (stringVar s) local stringVar t := UpperCase (s) & '!'; t");
    addFunction(u"Either", u"Function (stringVar s, optional stringVar d := 'abcdefghij') IIf (s = '', d, s)");
    const struct {
        const char16_t* text;
        uint32_t length;
    } rows[] = {
        // 'abc' is 8 bytes: s + s is 8 + 8 - 2.
        {u"Twice ('abc')", 14},
        {u"Twice ('abcdefgh')", 34},
        {u"Twice (Twice ('ab'))", 18},
        {u"Shout ('abc')", 10},
        // The default's size stands for a left-out argument.
        {u"Either ('a')", 22},
        {u"Either ('a', 'bc')", 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const Outcome outcome = compile(row.text);
        EXPECT_EQ(outcome.status, 0u);
        EXPECT_EQ(outcome.length, row.length);
    }
}

TEST_F(CustomFunctionSizesTest, OnlyAStringFunctionKeepsItsTreeAndItsVariablesStayWithIt)
{
    RDCustomFunctionFieldDefinition* text = addFunction(u"Greet", u"Function (stringVar who) 'Hi ' & who");
    RDCustomFunctionFieldDefinition* number = addFunction(u"Half", u"Function (numberVar x) x / 2");
    ASSERT_EQ(text->compile(), 0u);
    ASSERT_EQ(number->compile(), 0u);
    const FLCustomFunctionInfo* kept = text->getCompiledFunctionInfo();
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->getReturnDeclaration(), nullptr);
    EXPECT_NE(kept->getReturnDeclaration()->tree, nullptr);
    ASSERT_EQ(kept->getReturnDeclaration()->variables.size(), 1u);
    EXPECT_EQ(number->getCompiledFunctionInfo()->getReturnDeclaration(), nullptr);
    // The parameter is a local variable of the function that the kept tree
    // holds, though no formula uses the function.
    FLFormulaVariableManager* manager = environment->getVariableManager();
    FLFormulaVariable* who = manager->findVariable(u"who", FLScope::Local, text);
    ASSERT_NE(who, nullptr);
    EXPECT_EQ(kept->getReturnDeclaration()->variables[0]->variable(), who);
    // Compiled again with another type, the function may retype its own
    // variable; a change of text lets it go.
    text->setFormulaText(u"Function (numberVar who) ToText (who)", 0);
    ASSERT_EQ(text->compile(), 0u);
    EXPECT_EQ(text->getCompiledFunctionInfo()->getReturnDeclaration()->variables.size(), 1u);
    text->setFormulaText(u"Function (numberVar x) 'none'", 0);
    EXPECT_EQ(manager->findVariable(u"who", FLScope::Local, text), nullptr);
    EXPECT_EQ(compile(u"Greet (1)").length, 2u + 8u);
}

} // namespace
} // namespace compilertest
