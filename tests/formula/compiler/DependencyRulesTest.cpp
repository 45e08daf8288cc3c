// Field references, referenced formulas, variables and evaluation time.
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

constexpr uint32_t ReportFormulaField = RDFieldDefinitionInterface::ReportFormula;
constexpr uint32_t RecordSelection = RDFieldDefinitionInterface::RecordSelection;
constexpr uint32_t GroupSelection = RDFieldDefinitionInterface::GroupSelection;
constexpr uint32_t AlertCondition = RDFieldDefinitionInterface::AlertCondition;

// The fixture adds four fields to the report: a summary, a page number, the total page count and a
// running total. SetUp creates them once the base fixture is ready and then holds them; TearDown
// gives the holds back before the base fixture goes.
class DependencyRulesTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        ASSERT_EQ(m_report.fields->createSummaryField(m_report.definition->getReportAreaPair(), amount, 0, nullptr, 0,
                      summary, 0, 0, 0),
            Status::Ok);
        ASSERT_EQ(m_report.fields->createSpecialVarField(RDSpecialVarFieldDefinition::PageNumber, pageNumber),
            Status::Ok);
        ASSERT_EQ(m_report.fields->createSpecialVarField(RDSpecialVarFieldDefinition::TotalPageCount, pageCount),
            Status::Ok);
        ASSERT_EQ(m_report.fields->createRunningTotalField(amount, 0, nullptr, 0, u"Running", nullptr, nullptr, 0,
                      running),
            Status::Ok);
        // Summaries and special fields go when nothing holds them.
        for (RDFieldDefinitionInterface* field : heldFields())
            field->addHold();
    }
    void TearDown() override
    {
        for (RDFieldDefinitionInterface* field : heldFields())
            field->releaseHold();
        CompilerTest::TearDown();
    }

    // The list is built from the pointers as they stand at the call, so SetUp may ask for it only
    // after the fields are created. SetUp and TearDown both walk it, which keeps holds and
    // releases paired: a field added to the fixture that needs a hold belongs here too.
    std::vector<RDFieldDefinitionInterface*> heldFields() const { return {summary, pageNumber, pageCount, running}; }

    static std::u16string braced(const RDFieldDefinitionInterface* field)
    {
        return u"{" + std::u16string(field->getFormulaName().str()) + u"}";
    }

    Outcome compileKind(const std::u16string& text, uint32_t kind)
    {
        return compile(text.c_str(), kind);
    }

    RDSummaryFieldDefinition* summary = nullptr;
    RDSpecialVarFieldDefinition* pageNumber = nullptr;
    RDSpecialVarFieldDefinition* pageCount = nullptr;
    RDRunningTotalFieldDefinition* running = nullptr;
};

TEST_F(DependencyRulesTest, AFormulaReferringToItselfThroughAnotherFails)
{
    // Compiling A needs B, which is compiled on the way and needs A again. A is still being
    // compiled at that point, so the reference closes a loop.
    RDFormulaFieldDefinition* a = m_report.addFormula(u"A", u"{@B} + 1");
    RDFormulaFieldDefinition* b = m_report.addFormula(u"B", u"{@A} * 2");
    EXPECT_EQ(a->compile(), CompilerError::SelfReference);
    EXPECT_FALSE(a->isCompiled());
    // B found A in the chain of compilers and failed the same way.
    EXPECT_FALSE(b->isCompiled());
    ClearCurrentError();
    RDFormulaFieldDefinition* self = m_report.addFormula(u"Self", u"{@Self} + 1");
    EXPECT_EQ(self->compile(), CompilerError::SelfReference);
}

TEST_F(DependencyRulesTest, AReferencedFormulaCompilesOnDemandAndPassesItsTimeOn)
{
    RDFormulaFieldDefinition* b = m_report.addFormula(u"Sum", braced(summary).c_str());
    RDFormulaFieldDefinition* a = m_report.addFormula(u"UsesSum", u"{@Sum} + 1");
    // The test compiles only UsesSum. Its reference compiles Sum, and Sum's use of a summary
    // becomes its own, although its text names no summary.
    EXPECT_EQ(a->compile(), 0u);
    EXPECT_TRUE(b->isCompiled());
    EXPECT_EQ(b->usesSummaries, 1);
    EXPECT_EQ(a->usesSummaries, 1);
    EXPECT_EQ(a->getValueType(), RDFieldDefinitionInterface::NumberType);
}

TEST_F(DependencyRulesTest, AReferencedFormulaWithAnErrorOfItsOwnDoesNotStopTheOther)
{
    m_report.addFormula(u"Broken", u"1 + 'a'");
    // Both sides are the same reference, so the comparison fits whatever type Broken is left with,
    // and the failure of 1 + 'a' stays Broken's own.
    RDFormulaFieldDefinition* a = m_report.addFormula(u"UsesBroken", u"{@Broken} = {@Broken}");
    EXPECT_EQ(a->compile(), 0u);
}

TEST_F(DependencyRulesTest, ALongChainOfFormulasStopsWithoutExhaustingTheStack)
{
    RDFormulaFieldDefinition* last = m_report.addFormula(u"F0", u"1");
    for (int i = 1; i < 200; ++i) {
        const CString name = CString(u"F") + CString::FromUtf8(std::to_string(i));
        const CString previous = CString(u"{@F") + CString::FromUtf8(std::to_string(i - 1)) + u"}";
        // A comparison stands for any type the formula before has.
        last = m_report.addFormula(name, previous + u" = " + previous);
    }
    // The link at the limit fails; the formulas before it pass over the
    // failure of one they refer to.
    EXPECT_EQ(last->compile(), 0u);
    ClearCurrentError();
    // With F199 as the first link, F136 is the 64th (199 - 136 + 1) and is the one refused. F137,
    // the 63rd, compiles in spite of that failure.
    EXPECT_FALSE(m_report.fields->findFormulaField(u"F136")->isCompiled());
    EXPECT_TRUE(m_report.fields->findFormulaField(u"F137")->isCompiled());
}

TEST_F(DependencyRulesTest, EvaluationTimeConflicts)
{
    m_report.addFormula(u"Printed", u"WhilePrintingRecords; 1");
    m_report.addFormula(u"Summed", (braced(summary) + u" > 0").c_str());
    struct ConflictRow {
        std::u16string text;
        uint32_t kind;
        uint32_t status;
    };
    // The status tells where a conflict comes from. In these rows 29233 is an evaluation time
    // against another one or against the kind of formula, 29234 a record field or running total
    // needed too early, 29235 a conflict brought in by a referenced formula, and 29236 a summary
    // or page field used too early. 29261 refuses a shared variable in a record selection, 29276 a
    // global one in an alert. The rows with 0 are near cases that must pass, such as the same
    // evaluation time stated twice.
    const ConflictRow rows[] = {
        {u"WhileReadingRecords; WhilePrintingRecords; 1", ReportFormulaField, 29233},
        {u"BeforeReadingRecords; true", RecordSelection, 29233},
        {u"WhileReadingRecords; WhileReadingRecords; 1", ReportFormulaField, 0},
        {u"BeforeReadingRecords; {Orders.Amount}", ReportFormulaField, 29234},
        {u"WhileReadingRecords; " + braced(running) + u" > 0", ReportFormulaField, 29234},
        {braced(running) + u" > 0", GroupSelection, 29234},
        {u"{@Printed} > 0", GroupSelection, 29235},
        {u"{@Summed}", RecordSelection, 29235},
        {braced(summary) + u" > 0", RecordSelection, 29236},
        {braced(pageNumber) + u" > 0", RecordSelection, 29236},
        {u"BeforeReadingRecords; " + braced(pageCount), ReportFormulaField, 29236},
        {u"shared booleanvar b := true; b", RecordSelection, 29261},
        {u"shared numbervar x := 1; x", ReportFormulaField, 0},
        {u"global booleanvar b := true; b", AlertCondition, 29276},
        {u"local booleanvar b := true; b", AlertCondition, 0},
        {braced(summary) + u" > 0", GroupSelection, 0},
    };
    for (const ConflictRow& row : rows) {
        SCOPED_TRACE(CString(row.text.c_str()).ToUtf8());
        EXPECT_EQ(compileKind(row.text, row.kind).status, row.status);
    }
}

TEST_F(DependencyRulesTest, TheConflictLiesAtTheFieldThatBringsIt)
{
    const Outcome outcome = compile(u"BeforeReadingRecords; {Orders.Amount}");
    EXPECT_EQ(outcome.status, 29234u);
    // The statement takes 20 characters and "; " two more, so the field starts at 22. Its 15
    // characters end at 37, which is the position after the closing brace.
    EXPECT_EQ(outcome.start, 22u);
    EXPECT_EQ(outcome.end, 37u);
}

TEST_F(DependencyRulesTest, FlagsFollowWhatTheFormulaUses)
{
    const Outcome record = compile(u"{Orders.Amount} + 1");
    EXPECT_EQ(record.flags.readsRecords, 1);
    EXPECT_EQ(record.compilation.usesRecordData, 1);
    EXPECT_EQ(record.compilation.fields.size(), 1u);
    const Outcome printed = compileKind(braced(pageNumber) + u" + " + braced(summary), ReportFormulaField);
    EXPECT_EQ(printed.status, 0u);
    EXPECT_EQ(printed.compilation.usesPrintTimeData, 1);
    EXPECT_EQ(printed.compilation.refersToPrintTimeField, 1);
    EXPECT_EQ(printed.compilation.usesSummaries, 1);
    EXPECT_EQ(printed.compilation.fields.size(), 2u);
    const Outcome total = compileKind(braced(pageCount) + u" + " + braced(running), ReportFormulaField);
    EXPECT_EQ(total.compilation.usesTotalPageCount, 1);
    EXPECT_EQ(total.compilation.usesRunningTotals, 1);
    // One shared and one global variable set the mark for each scope as well as the joint one. x
    // is declared first and is listed first.
    const Outcome assigned = compile(u"shared numbervar x := 1; global numbervar y := 2; x + y");
    EXPECT_EQ(assigned.compilation.sharedVariableAssigned, 1);
    EXPECT_EQ(assigned.compilation.sharedOrGlobalVariableAssigned, 1);
    EXPECT_EQ(assigned.compilation.referencesSharedVariable, 1);
    EXPECT_EQ(assigned.compilation.referencesGlobalVariable, 1);
    ASSERT_EQ(assigned.variables.size(), 2u);
    EXPECT_EQ(assigned.variables[0].name, CString(u"x"));
}

TEST_F(DependencyRulesTest, AlertFormulasNeedFieldsConstantOverTheirGroup)
{
    struct AlertRow {
        bool overGroup;
        bool forOthers;
        uint32_t status;
    };
    const AlertRow rows[] = {
        {true, true, 0},
        {false, true, 29272},
        {true, false, 29274},
    };
    // The alert's own formula is asked about too.
    RDFormulaFieldDefinition* alert = m_report.addFormula(u"Alert", u"");
    // The request is built by hand so that it carries the alert as its definition, along with the
    // alert kind and the Boolean result it must give.
    auto compileAlert = [&](const std::u16string& text) {
        FLCompileRequest request = FLCompileRequest::ofText(CString(text.c_str()), 0);
        request.definition = alert;
        request.kind = AlertCondition;
        request.valueType = RDFieldDefinitionInterface::BooleanType;
        return run(request);
    };
    for (const AlertRow& row : rows) {
        // The environment answers these two questions for the compiler, so they are set before the
        // compile. A false answer to either refuses the field, with a different status for each
        // question.
        environment->constantOverAlertGroup = row.overGroup;
        environment->constantForOtherFormulas = row.forOthers;
        EXPECT_EQ(compileAlert(u"{Orders.Amount} > 0").status, row.status);
    }
    // The last row left constantForOtherFormulas false, so both answers are false here. Getting
    // 29273 rather than 29275 shows that the answer about the group decides first.
    environment->constantOverAlertGroup = false;
    EXPECT_EQ(compileAlert(braced(summary) + u" > 0").status, 29273u);
    environment->constantOverAlertGroup = true;
    environment->constantForOtherFormulas = false;
    EXPECT_EQ(compileAlert(braced(summary) + u" > 0").status, 29275u);
}

TEST_F(DependencyRulesTest, AVariableKeepsItsTypeWhileACompiledFormulaUsesIt)
{
    ASSERT_EQ(environment->init(0), 0u);
    FLFormulaVariableManager* manager = environment->getVariableManager();
    ASSERT_NE(manager, nullptr);
    // A variable nobody uses or holds goes with the compile that made it.
    EXPECT_EQ(compile(u"global numbervar y := 1; y").status, 0u);
    EXPECT_EQ(manager->findVariable(u"y", FLScope::Global, nullptr), nullptr);
    // One a formula state holds stays, and takes another declaration's type
    // while no formula uses it.
    FLFormulaVariable* x = manager->createVariable(u"x", FLType::Number, FLScope::Global, nullptr);
    ASSERT_NE(x, nullptr);
    // A hold keeps the variable alive but leaves its type open; the use taken further down also
    // fixes the type.
    x->addHold();
    EXPECT_EQ(compile(u"global stringvar x := 'a'; x").status, 0u);
    EXPECT_EQ(manager->findVariable(u"x", FLScope::Global, nullptr), x);
    EXPECT_EQ(x->getValueType(), FLType::String);
    // This use stands for a compiled formula that reads x as a string. The number declaration then
    // fails with 29232 and leaves the type as it was.
    x->addUse();
    const Outcome redeclared = compile(u"global numbervar x := 1; x");
    EXPECT_EQ(redeclared.status, 29232u);
    EXPECT_EQ(x->getValueType(), FLType::String);
    // The use goes before the hold, so x still has a holder while its use is given back. x must
    // not be touched after the hold is released.
    x->releaseUse();
    x->releaseHold();
}

} // namespace
} // namespace compilertest
