// The compiler's summary rule alone, on a call of a tree that is not being
// compiled: a summary over a field becomes a reference to the report's
// summary field; anything it refuses is given back unchanged, with the
// rule's error.
#include "formula/compiler/FLTovrinCompiler.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/compiler/CompilerErrors.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

class SummaryFieldMakingTest : public CompilerTest {
protected:
    // The tree of `text` as the parser gives it, unchecked.
    FLNodePtr parse(const char16_t* text)
    {
        FLFormulaParser parser(environment.get());
        EXPECT_TRUE(parser.init());
        m_formula->setFormulaText(text, 0);
        FLNodePtr tree;
        EXPECT_EQ(parser.parse(m_formula, tree), 0u);
        return tree;
    }

    RDFormulaFieldDefinition* m_formula = nullptr;
};

TEST_F(SummaryFieldMakingTest, ASummaryCallIsCompiledWhereItStands)
{
    m_formula = addFormula(u"Check", u"");
    FLFormulaCompiler compiler(environment.get());
    const int32_t before = m_report.fields->getNFields(RDFieldDefinitionInterface::SummaryKind);

    FLNodePtr call = parse(u"Maximum({Orders.Amount})");
    ASSERT_EQ(compiler.makeSummaryField(*m_formula, call), 0u);
    ASSERT_EQ(call->getKind(), static_cast<uint32_t>(NK_Field));
    EXPECT_TRUE(call->getField()->isSummaryField());
    EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinitionInterface::SummaryKind), before + 1);

    const struct {
        const char16_t* text;
        uint32_t status;
    } refused[] = {
        {u"Sum({Orders.Region})", CallError::NumberFieldRequired},
        {u"Abs(-1)", CompilerError::BadParseTree},
        {u"Sum()", CompilerError::NotEnoughArguments},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        FLNodePtr tree = parse(row.text);
        const std::string parsed = ParseTreeToSExpression(tree.get()).ToUtf8();
        EXPECT_EQ(compiler.makeSummaryField(*m_formula, tree), row.status);
        EXPECT_EQ(ParseTreeToSExpression(tree.get()).ToUtf8(), parsed);
        ClearCurrentError();
    }
}

} // namespace
} // namespace compilertest
