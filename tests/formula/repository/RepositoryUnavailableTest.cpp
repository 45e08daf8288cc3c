// Without a repository component, as this system ships: every operation
// reports that no repository is there and the report stays as it was.
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "formula/repository/RepositoryCustomFunctionInfo.h"
#include "formula/repository/RepositoryStatuses.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/repository/RepositoryServices.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr const char16_t* Key = u"key:Central";

// Has no InstalledRepository among its members, which is what leaves the connection without a
// repository. The report holds one function marked as connected, so that a refresh has a reason to
// ask for one.
class RepositoryUnavailableTest : public ::testing::Test {
protected:
    RepositoryUnavailableTest()
    {
        // Edits mark the document as changed only while no structure change is in progress.
        // Without this the check for an unmodified report would pass whatever the calls did.
        m_report.definition->setChangingStructure(false);
        EXPECT_EQ(m_report.fields->createCustomFunctionField(u"Tax", m_function), 0u);
        m_function->setFormulaText(u"Function () 1", 0);
        CustomFunctionProperties block = m_function->getProperties();
        block.fromRepository = 1;
        block.repositoryIndex = u"cf-1";
        block.repositoryIndexValue = 2;
        m_function->setProperties(block);
        // Read back after setting, so later comparisons use exactly what the definition holds.
        m_block = m_function->getProperties();
        // Has to come last, since the edits above may themselves mark the report as changed.
        m_report.document->setModified(FALSE, FALSE);
    }
    // The refused calls can leave a current error behind, which must not reach the next test.
    void TearDown() override { ClearCurrentError(); }

    // The report is as the fixture made it.
    void expectUnchanged()
    {
        EXPECT_EQ(m_report.fields->getNCustomFunctionFields(), 1);
        EXPECT_EQ(m_report.fields->findCustomFunctionField(u"Tax"), m_function);
        EXPECT_EQ(m_function->getFormulaText(), CString(u"Function () 1"));
        EXPECT_TRUE(m_function->getProperties() == m_block);
        EXPECT_FALSE(m_report.document->IsModified());
    }

    // Declared first, so it is set up before the report and torn down after it.
    TestModule m_module;
    reporttest::TestReport m_report;
    // Made by the report's field manager, and never deleted by the fixture.
    RDCustomFunctionFieldDefinition* m_function = nullptr;
    CustomFunctionProperties m_block;
    FLRepositoryConnection m_connection{nullptr};
};

TEST_F(RepositoryUnavailableTest, NoRepositoryIsFound)
{
    // The remaining checks mean something only without a repository, so the test stops here if one
    // is there.
    ASSERT_FALSE(RepositoryServicesAvailable());
    EXPECT_EQ(m_connection.getRepositories(), nullptr);
    // Every call asks again and is refused again.
    EXPECT_EQ(m_connection.getRepositories(), nullptr);
    EXPECT_EQ(m_connection.findRepository(Key), nullptr);
    EXPECT_TRUE(m_connection.getDefaultRepositoryKey().IsEmpty());
    CSStringArray keys;
    EXPECT_EQ(m_connection.listRepositoryKeys(keys), Status::NotImplemented);
    EXPECT_EQ(keys.getSize(), 0);
    EXPECT_TRUE(m_connection.resolveRepositoryKey(u"Central").IsEmpty());
    EXPECT_TRUE(GetRepositoryKey(nullptr, u"Central").IsEmpty());
    // The reason for the refusal can still be read after the calls, which themselves return only
    // null or an empty key.
    EXPECT_EQ(LastRepositoryFailure(), E_ACCESSDENIED);
}

TEST_F(RepositoryUnavailableTest, EveryOperationAnswersNotImplementedAndChangesNothing)
{
    RepositoryCustomFunctionInfoArray functions;
    EXPECT_EQ(m_connection.listCustomFunctions(Key, functions), Status::NotImplemented);
    EXPECT_EQ(functions.getSize(), 0);
    EXPECT_EQ(m_connection.deleteCustomFunction(Key, u"Tax"), Status::NotImplemented);
    EXPECT_EQ(m_connection.addCustomFunction(Key, *m_function), Status::NotImplemented);
    // Even a refused save must not leave a use counted on the definition.
    EXPECT_EQ(m_function->getUseCount(), 0);
    FLCustomFunctionIndexInfo indexInfo(u"Tax", u"", 1, 1, CString());
    EXPECT_EQ(m_connection.saveCustomFunction(Key, *m_function, indexInfo), Status::NotImplemented);
    // The id starts out empty and would be filled in by a save that succeeded.
    EXPECT_TRUE(indexInfo.repositoryId.IsEmpty());
    EXPECT_EQ(m_connection.readCustomFunction(Key, u"Tax", *m_function), Status::NotImplemented);
    // Both ways of loading are tried, into the report and as a separate function. Tax exists in
    // the report and Other does not, so the final count of 1 also shows that no empty function was
    // entered for Other.
    for (const bool createNew : {false, true}) {
        RDCustomFunctionFieldDefinition* loaded = nullptr;
        EXPECT_EQ(m_connection.loadCustomFunction(*m_report.fields, Key, u"Tax", loaded, createNew),
            Status::NotImplemented);
        EXPECT_EQ(loaded, nullptr);
        EXPECT_EQ(m_connection.loadCustomFunction(*m_report.fields, Key, u"Other", loaded, createNew),
            Status::NotImplemented);
    }
    CSStringArray dependees;
    EXPECT_EQ(m_connection.readDependees(Key, u"Tax", dependees), Status::NotImplemented);
    EXPECT_EQ(m_connection.collectDependees(Key, u"Tax", dependees), Status::NotImplemented);
    EXPECT_EQ(dependees.getSize(), 0);
    expectUnchanged();
}

TEST_F(RepositoryUnavailableTest, ARefreshFindsNoRepository)
{
    // Starts as true, so the false below proves that the refresh resets it even when it fails.
    bool changed = true;
    // The refresh has a status of its own for a missing repository, where the connection's
    // operations answer NotImplemented.
    EXPECT_EQ(RefreshCustomFunctionsFromRepository(*m_report.fields, changed), RepositoryStatus::Unreachable);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(IsRepositoryRefreshRunning());
    expectUnchanged();
}

} // namespace
