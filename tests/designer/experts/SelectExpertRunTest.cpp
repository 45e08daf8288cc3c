// A run of the select expert on both selection formulas: Cancel leaves the
// report as it was; OK makes one undoable command per changed formula; a
// blank Basic formula is edited in the first syntax.
#include "designer/experts/SelectExpertRun.h"

#include "formula/services/FormulaLanguageServices.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace Op = FieldRangeOperator;

// Sets up a report with two database fields of Orders and both selection formulas assigned. Only
// the record selection gets a text here; a test that needs one in the group selection sets it
// itself.
class SelectExpertRunTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Installed before the first formula is compiled below. The services in place until now
        // are kept, so that TearDown can put them back.
        m_previousServices = SetFormulaServices(&m_services);
        amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        region = m_report.addDatabaseField(u"Orders", u"Region", 11);
        // The order of the kinds fixes the indexes the tests use: formulas[0] is the record
        // selection, formulas[1] the group selection.
        for (uint32_t kind : {RDFieldDefinition::RecordSelection, RDFieldDefinition::GroupSelection}) {
            RDFormulaFieldDefinition* formula = nullptr;
            ASSERT_EQ(m_report.fields->createFormulaField(
                          kind == RDFieldDefinition::RecordSelection ? u"record" : u"group", formula, kind),
                0u);
            m_report.definition->setSelectionFormula(kind, formula);
            formulas.push_back(formula);
        }
        ASSERT_EQ(SetFormulaTextAndCompile(formulas[0], u"{Orders.Region} = 'x'", 0), 0u);
    }
    void TearDown() override
    {
        // Must come before the fixture is destroyed: m_services is a member, and the services set
        // for the program must not outlive it.
        SetFormulaServices(m_previousServices);
        ClearCurrentError();
        ReportTest::TearDown();
    }
    // The expert's change of the record selection: Amount below 5.
    void changeRecordSelection(SelectExpertRun& run)
    {
        // Held by reference, so the change is made in the run's own context, the one that cancel
        // and commit go by.
        SelectionFormulaContext& context = run.context(SelectExpertRun::RecordFormula);
        context.showErrors = false;
        // The false goes with a bound that is itself left out: 5 does not match, and the term is
        // written as {Orders.Amount} < 5.
        FieldRange condition(amount, Op::LessThan, {FieldRangeValue::ofNumber(5, false)});
        ASSERT_TRUE(ApplyFieldCondition(context, condition));
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    reporttest::TestReport m_report;
    RDDatabaseFieldDefinition* amount = nullptr;
    RDDatabaseFieldDefinition* region = nullptr;
    std::vector<RDFormulaFieldDefinition*> formulas;
};

TEST_F(SelectExpertRunTest, CancelRestoresBothFormulas)
{
    formulas[1]->setFormulaText(u"  ", 1);
    SelectExpertRun run(*m_report.document);
    ASSERT_EQ(run.start(), 0u);
    EXPECT_EQ(formulas[1]->getSyntax(), 0u) << "a blank Basic formula is edited in the first syntax";
    changeRecordSelection(run);
    // Set straight on the formula instead of through a context of the run; cancel has to undo this
    // as well.
    ASSERT_EQ(SetFormulaTextAndCompile(formulas[1], u"{Orders.Amount} > 3", 0), 0u);
    ASSERT_EQ(run.cancel(), 0u);
    EXPECT_EQ(formulas[0]->getFormulaText(), CString(u"{Orders.Region} = 'x'"));
    // The switch to the first syntax came before the texts were kept.
    EXPECT_EQ(formulas[1]->getFormulaText(), CString(u"  "));
    // Cancel brings back the text but not the syntax, which was 1 before start and stays 0.
    EXPECT_EQ(formulas[1]->getSyntax(), 0u);
    CSStringArray names;
    EXPECT_EQ(m_report.document->getUndoNames(names), 0);
}

TEST_F(SelectExpertRunTest, OkMakesOneCommandPerChangedFormula)
{
    SelectExpertRun run(*m_report.document);
    ASSERT_EQ(run.start(), 0u);
    changeRecordSelection(run);
    int commands = 0;
    ASSERT_EQ(run.commit(commands), 0u);
    // The run covers two formulas, but only the record selection was changed, so one command is
    // made and the group selection adds none.
    EXPECT_EQ(commands, 1);
    const CString changed(u"{Orders.Region} = 'x' and\r\n{Orders.Amount} < 5");
    EXPECT_EQ(formulas[0]->getFormulaText(), changed);
    CSStringArray names;
    EXPECT_EQ(m_report.document->getUndoNames(names), 1);
    ASSERT_EQ(m_report.document->undoCommand(), 0u);
    EXPECT_EQ(formulas[0]->getFormulaText(), CString(u"{Orders.Region} = 'x'"));
}

} // namespace
