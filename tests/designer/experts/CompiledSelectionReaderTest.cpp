// Field ranges read from compiled record selection formulas: relations of a
// field with constants, their negations, times as whole seconds, leading
// parts of strings, parameters as their current values; what the reader
// cannot follow restricts nothing.
#include "designer/experts/CompiledSelectionReader.h"

#include "designer/experts/SelectionFormulaContext.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "formula/code/FLCodeBlock.h"
#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class CompiledReaderParameters : public SelectionParameterValues {
public:
    bool currentValues(RDFieldDefinitionInterface* parameter, std::vector<FieldRangeValue>& values) override
    {
        const auto found = given.find(parameter);
        if (found == given.end())
            return false;
        values = found->second;
        return true;
    }
    std::map<RDFieldDefinitionInterface*, std::vector<FieldRangeValue>> given;
};

class CompiledSelectionReaderTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previousServices = SetFormulaServices(&m_services);
        // An environment with engines, so that compiling makes code.
        ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
        m_report.definition->setChangingStructure(false);
        m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_report.addDatabaseField(u"Orders", u"Quantity", 4);
        m_report.addDatabaseField(u"Orders", u"Shipped", 10);
        m_report.addDatabaseField(u"Orders", u"Region", 11);
        m_report.addDatabaseField(u"Orders", u"Paid", 8);
        m_amounts = new RDPromptingVarFieldDefinition(m_report.fields, u"Amounts", 1300, 6);
        m_amounts->setEnableMultipleValues(1);
        ASSERT_TRUE(m_report.fields->addField(m_amounts));
        m_amounts->addUse();
        m_report.addFormula(u"Limit", u"100");
        m_report.addFormula(u"Double", u"{Orders.Amount} * 2");
        ASSERT_EQ(m_report.fields->createFormulaField(u"selection", m_selection, RDFieldDefinition::RecordSelection),
            0u);
        // Code is kept while a formula is in use.
        m_selection->addUse();
    }
    void TearDown() override
    {
        m_selection->releaseUse();
        m_amounts->releaseUse();
        SetFormulaServices(m_previousServices);
        ClearCurrentError();
        ReportTest::TearDown();
    }
    // The general tree of the formula's compiled ranges; "!" when it
    // could not be read.
    std::string rangesOf(const char16_t* text)
    {
        EXPECT_EQ(SetFormulaTextAndCompile(m_selection, text, 0), 0u) << CString(text).ToUtf8();
        ClearCurrentError();
        FieldRangeTree tree;
        bool ok = false;
        EXPECT_EQ(RangesFromCompiledFormula(m_selection, &m_parameters, tree, ok, false), 0u);
        EXPECT_EQ(tree.simplify(), 0u);
        return ok ? tree.describe() : "!";
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    reporttest::TestReport m_report;
    RDPromptingVarFieldDefinition* m_amounts = nullptr;
    RDFormulaFieldDefinition* m_selection = nullptr;
    CompiledReaderParameters m_parameters;
};

TEST_F(CompiledSelectionReaderTest, EachRelationGivesItsRange)
{
    const struct {
        const char16_t* formula;
        const char* ranges;
    } cases[] = {
        {u"{Orders.Amount} > 100 and {Orders.Amount} <= 500", "{Orders.Amount} in {(100 to 500]}"},
        {u"100 < {Orders.Amount}", "{Orders.Amount} > 100"},
        {u"not ({Orders.Amount} > 100)", "{Orders.Amount} <= 100"},
        {u"{Orders.Amount} = 5 or {Orders.Amount} = 7", "{Orders.Amount} in {5, 7}"},
        {u"{Orders.Amount} in [1, 3] and {Orders.Region} = 'x'",
            "AND({Orders.Amount} in {[1 to 1], [3 to 3]}, {Orders.Region} in {[\"x\" to \"x\"]})"},
        // No whole bound for an integer field: the formula gives no ranges.
        {u"{Orders.Quantity} >= 2.5", "!"},
        {u"{Orders.Shipped} = Time (10, 0, 0)", "{Orders.Shipped} in {[#10:00:00# to #10:00:01#)}"},
        {u"{Orders.Shipped} > Time (23, 59, 59)", "unrestricted"},
        {u"{Orders.Region}[1 to 3] >= 'abc'", "{Orders.Region} >= \"abc\""},
        // The leading three characters of a longer field give no upper bound.
        {u"{Orders.Region}[1 to 3] <= 'abc'", "!"},
        {u"{Orders.Region} startsWith 'ab'", "{Orders.Region} starts with \"ab\""},
        {u"{Orders.Paid}", "{Orders.Paid} in {[True to True]}"},
        {u"not {Orders.Paid}", "{Orders.Paid} in {[False to False]}"},
        {u"IsNull ({Orders.Amount})", "{Orders.Amount} is null"},
        // A formula field is read in place: a constant one is its value, any
        // other calculation is opaque.
        {u"{Orders.Amount} > {@Limit}", "{Orders.Amount} > 100"},
        {u"{@Double} > 10", "unrestricted"},
        {u"Length ({Orders.Region}) > 2 or {Orders.Amount} = 1", "OR(unrestricted, {Orders.Amount} in {[1 to 1]})"},
        {u"True", ""},
    };
    for (const auto& example : cases)
        EXPECT_EQ(rangesOf(example.formula), example.ranges) << CString(example.formula).ToUtf8();
}

TEST_F(CompiledSelectionReaderTest, AParameterWithSeveralValuesGivesAPointForEach)
{
    m_parameters.given[m_amounts] = {FieldRangeValue::ofNumber(4), FieldRangeValue::ofNumber(9)};
    EXPECT_EQ(rangesOf(u"{Orders.Amount} in {?Amounts}"), "{Orders.Amount} in {[4 to 4], [9 to 9]}");
}

TEST_F(CompiledSelectionReaderTest, TrueIsReadAsTrue)
{
    ASSERT_EQ(SetFormulaTextAndCompile(m_selection, u"True", 0), 0u);
    FLCodeBlock block;
    ASSERT_EQ(ReadCodeBlock(*m_selection->getCode(), block), 0u);
    const CompiledSelectionSource source = CompiledSelectionSource::of(m_selection, nullptr, false);
    SymbolicStack stack(source);
    SymbolicValue result;
    ASSERT_TRUE(stack.read(block.getBytes(), result));
    EXPECT_EQ(result.kind, SymbolicKind::True);
}

} // namespace
