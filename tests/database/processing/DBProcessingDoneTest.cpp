// The data interface's done flag reaches what runs for the report: while a
// cancel scope of it lives on a thread, the statement check and the formula
// check of that thread answer the flag, which another thread may set, and
// the checks that were there come back when the scope ends. A formula loop
// without end under the scope ends with 14597 when the flag is set. Before,
// the flag was read only by the processing controller's wait, which a
// running statement or formula never reached.
#include "database/processing/DBProcessingDone.h"

#include "database/interface/DBDataInterface.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/interpreter/FormulaEvaluationLimits.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <thread>

namespace {

// Checks that say no, standing for what a host installed before.
class NeverCancels : public QECancelCheck, public FormulaCancelCheck {
public:
    // This one override answers for both base classes, as their functions have the same signature.
    bool cancelRequested() override { return false; }
};

// The checks in force on the calling thread.
struct ChecksInForce {
    // Plain pointers used for comparing identity; nothing here owns the checks.
    QECancelCheck* statement;
    FormulaCancelCheck* formula;
};

ChecksInForce checksInForce()
{
    return {GetQECancelCheck(), GetFormulaCancelCheck()};
}

// Installs one object as both checks for the length of a block. The setters return the check they
// replace, so the initialisers install and remember in one step, and the destructor puts the
// remembered ones back. The object passed in must outlive this one.
class ChecksInstalled {
public:
    explicit ChecksInstalled(NeverCancels& checks)
        : m_statement(SetQECancelCheck(&checks)), m_formula(SetFormulaCancelCheck(&checks))
    {
    }
    ~ChecksInstalled()
    {
        SetQECancelCheck(m_statement);
        SetFormulaCancelCheck(m_formula);
    }
    // A copy would put the old checks back a second time, possibly over newer ones.
    ChecksInstalled(const ChecksInstalled&) = delete;
    ChecksInstalled& operator=(const ChecksInstalled&) = delete;

private:
    QECancelCheck* m_statement;
    FormulaCancelCheck* m_formula;
};

TEST(DBProcessingCancelScope, InstallsChecksAnsweringTheFlagSetFromAnotherThreadAndPutsBackThePrevious)
{
    const struct {
        const char* what;
        bool before;
    } cases[] = {{"no checks before", false}, {"a host's checks before", true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        NeverCancels host;
        // Optional, so that installing depends on the case but still lasts for the whole pass.
        // Declared after host, it is destroyed first, while host is still there.
        std::optional<ChecksInstalled> installed;
        if (test.before)
            installed.emplace(host);
        // Taken after the optional installation, so the same comparison at the end serves both
        // cases.
        const ChecksInForce previous = checksInForce();
        DBDataInterface report;
        {
            const DBProcessingCancelScope scope(report.getProcessingDone().get());
            const ChecksInForce during = checksInForce();
            // Asserted rather than expected, because both pointers are dereferenced right after.
            ASSERT_EQ(during.statement, report.getProcessingDone().get());
            ASSERT_EQ(during.formula, report.getProcessingDone().get());
            EXPECT_FALSE(during.statement->cancelRequested());
            EXPECT_FALSE(during.formula->cancelRequested());

            // Joined at once, so the flag is certainly set before this thread reads it.
            std::thread([&report] { report.setProcessingDone(); }).join();
            EXPECT_TRUE(during.statement->cancelRequested());
            EXPECT_TRUE(during.formula->cancelRequested());
            EXPECT_TRUE(report.isProcessingDone());

            // The checks follow the flag in both directions; a cancel once seen is not kept by the
            // scope.
            report.clearProcessingDone();
            EXPECT_FALSE(during.statement->cancelRequested());
            EXPECT_FALSE(during.formula->cancelRequested());
        }
        const ChecksInForce after = checksInForce();
        EXPECT_EQ(after.statement, previous.statement);
        EXPECT_EQ(after.formula, previous.formula);
    }
}

// The checks belong to a thread. A scope with a null flag leaves the host's checks in force, and a
// scope on another thread is seen there but not here.
TEST(DBProcessingCancelScope, AScopeWithoutAFlagOrOnAnotherThreadChangesNothingHere)
{
    NeverCancels host;
    const ChecksInstalled installed(host);
    {
        const DBProcessingCancelScope none(nullptr);
        EXPECT_EQ(GetQECancelCheck(), &host);
        EXPECT_EQ(GetFormulaCancelCheck(), &host);
    }
    DBProcessingDone done;
    // The join keeps done alive for as long as the other thread's scope uses it.
    std::thread([&done] {
        const DBProcessingCancelScope elsewhere(&done);
        EXPECT_EQ(GetQECancelCheck(), &done);
    }).join();
    EXPECT_EQ(GetQECancelCheck(), &host);
    EXPECT_EQ(GetFormulaCancelCheck(), &host);
}

// Ending the inner scope must bring back the outer flag, not an empty state. This relies on the
// scopes ending in the reverse order of their making.
TEST(DBProcessingCancelScope, NestedScopesEachPutBackWhatTheyFound)
{
    DBProcessingDone outer;
    DBProcessingDone inner;
    const DBProcessingCancelScope outerScope(&outer);
    {
        const DBProcessingCancelScope innerScope(&inner);
        EXPECT_EQ(GetQECancelCheck(), &inner);
        EXPECT_EQ(GetFormulaCancelCheck(), &inner);
    }
    EXPECT_EQ(GetQECancelCheck(), &outer);
    EXPECT_EQ(GetFormulaCancelCheck(), &outer);
}

// Sets up what a formula needs to compile and run. The formula services and the loop limit are set
// from outside the fixture's own objects, so TearDown has to restore both for later tests.
class DBProcessingCancelFormulaTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_previous = SetFormulaServices(&m_services);
        ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), 0u);
        m_report.definition->setChangingStructure(false);
        // No loop limit ends the loops below before the cancel does.
        SetFormulaEvaluationLimits({std::numeric_limits<uint32_t>::max()});
    }
    void TearDown() override
    {
        // Both are put back before the members are destroyed, so m_services is no longer in force
        // when it goes.
        SetFormulaEvaluationLimits(m_limits);
        SetFormulaServices(m_previous);
        ReportTest::TearDown();
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    reporttest::TestReport m_report;
    // Read while the fixture is constructed, which is before SetUp raises the limit, so it holds
    // the value to restore.
    const FormulaEvaluationLimits m_limits = GetFormulaEvaluationLimits();
};

TEST_F(DBProcessingCancelFormulaTest, ALoopWithoutEndEndsWhenTheFlagIsSetFromAnotherThread)
{
    // The first loop has no end. The second would stop after 4000000000 rounds, which is below the
    // limit of 4294967295, so the loop limit does not end it first.
    const char16_t* loops[] = {
        u"option loop 4294967295; while true do 0; 1",
        u"option loop 4294967295; numberVar i; numberVar t; for i := 1 to 4000000000 do t := t + 1; t",
    };
    int made = 0;
    for (const char16_t* text : loops) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(text)));
        // The counter gives the formulas different names, LoopA and LoopB, in the one report.
        RDFormulaFieldDefinition* formula = m_report.addFormula(u"Loop" + std::u16string(1, u'A' + made++));
        formula->setFormulaText(text, 0);
        formula->addUse();
        // Asserted before the thread starts: leaving the test with an unjoined thread would end
        // the whole program.
        ASSERT_TRUE(formula->isCompiled());
        DBDataInterface report;
        std::thread canceller([&report] {
            // The wait gives the evaluation time to be inside its loop when the flag is set.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            report.setProcessingDone();
        });
        const auto started = std::chrono::steady_clock::now();
        FormulaValue value;
        uint32_t status = 0;
        {
            // The scope covers just the evaluation and ends before report, whose flag it points
            // to.
            const DBProcessingCancelScope scope(report.getProcessingDone().get());
            status = EvaluateCompiledFormula(*formula, nullptr, {}, value);
        }
        // The thread holds a reference to report, so it must finish before report is destroyed at
        // the end of the pass.
        canceller.join();
        formula->releaseUse();
        ClearCurrentError();
        EXPECT_EQ(status, Status::UserCancelled);
        // A wide bound for slow machines; the flag is set after about 0.2 seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    }
}

} // namespace
