// Tables of the orders-by-country sample removed as the designer removes
// them while the report shows their fields: orders refused when fields may
// not go or its date feeds the selection; products left whole on Cancel,
// then, asked no more, gone with its link and the objects showing its
// fields, which the saved report's tables show.
#include "database/interface/DBDataInterface.h"

#include "database/tables/DBDatabaseTable.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/MessageBox.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/objects/RDReportObject.h"
#include "resources/ModuleResources.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Answers every box with one button and counts them.
class SampleRemoveSink : public IHostMessageSink {
public:
    // The constructor takes over the host message sink and the destructor hands it back to the one
    // before, so boxes are answered here exactly as long as the object lives. Nested sinks must
    // therefore end in reverse order.
    explicit SampleRemoveSink(int answer) : m_answer(answer) { m_previous = SetHostMessageSink(this); }
    ~SampleRemoveSink() override { SetHostMessageSink(m_previous); }
    int showMessageBox(const MessageBoxRequest&) override
    {
        ++asked;
        return m_answer;
    }
    int asked = 0;

private:
    int m_answer;
    IHostMessageSink* m_previous = nullptr;
};

// Prepares one freshly written sample report per test and keeps the global hooks it replaces, so
// that TearDown can put them back. The members depend on their order of declaration: m_registry,
// m_original and m_removed are all initialised from m_folder and must stay below it.
class SampleTableRemoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        installReportObjects();
        // m_services is a member of the fixture, so the global pointer to it has to be withdrawn
        // in TearDown, before the fixture is destroyed.
        m_previousServices = SetFormulaServices(&m_services);
        // setMaker answers the maker it replaces. Setting null and at once putting the answer back
        // reads the current maker without changing it, and doing so ahead of
        // InstallSampleDatabaseLayer makes TearDown restore the state from before that call.
        m_previousManager = DSDataSourceManager::setMaker(nullptr);
        (void)DSDataSourceManager::setMaker(m_previousManager);
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_original.string())), 0u);
    }
    void TearDown() override
    {
        (void)DSDataSourceManager::setMaker(m_previousManager);
        SetFormulaServices(m_previousServices);
    }
    // The number of report objects showing a field of the table.
    static int32_t objectsOf(const RDReportDocument& document, const char16_t* alias)
    {
        int32_t count = 0;
        document.getReportDefinition()->forEveryObject([&count, alias](RDReportObject& object) {
            const auto* field = dynamic_cast<const RDDatabaseFieldDefinition*>(object.getFieldDefinition());
            // The cast yields null for an object that shows no field or a field of another kind,
            // and such objects add 0. The alias is compared without regard to case.
            count += field && field->getTableName().CompareNoCase(alias) == 0 ? 1 : 0;
            return true;
        });
        return count;
    }

    TestModule m_module;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_original = m_folder.path() / "orders.rpt";
    fs::path m_removed = m_folder.path() / "removed.rpt";
};

TEST_F(SampleTableRemoveTest, ATableGoesAfterOneQuestionWithItsLinksAndObjects)
{
    // The test owns the document through the unique_ptr. With m_bAutoDelete left on,
    // OnCloseDocument would delete the document itself and the later reset would delete it a
    // second time.
    auto owned = std::make_unique<RDReportDocument>();
    RDReportDocument& document = *owned;
    document.m_bAutoDelete = FALSE;
    ASSERT_TRUE(document.OnOpenDocument(CString::FromUtf8(m_original.string())));
    auto* data = dynamic_cast<DBDataInterface*>(document.getReportDefinition()->getDataInterface());
    ASSERT_NE(data, nullptr);
    // The counts taken here are the baseline for the checks after the cancelled removal. They must
    // be above zero, or finding no objects at the end would prove nothing.
    const int32_t shown = objectsOf(document, u"orders");
    ASSERT_GT(shown, 0);
    ASSERT_GT(data->countFieldsOfTable(*data->findTableByAlias(u"orders")), 0);
    const int32_t links = data->getLinks().getSize();
    const int32_t products = objectsOf(document, u"products");
    ASSERT_GT(products, 0);
    // This sink answers Cancel for the rest of the test, even during the removal that succeeds, so
    // that removal can only succeed by not asking.
    SampleRemoveSink cancelling(IDCANCEL);
    // Passed by reference to each removal: it goes in as true and comes back false once the
    // question has been put.
    bool ask = true;
    // The second argument 0 forbids taking fields along. The table has fields in use, so the call
    // ends with 31817.
    EXPECT_EQ(data->removeTable(data->findTableByAlias(u"orders"), 0, ask), 31817u);
    ClearCurrentError();
    // Its order date feeds the record selection, which cannot lose it.
    EXPECT_EQ(data->removeTable(data->findTableByAlias(u"orders"), 1, ask), 31817u);
    ClearCurrentError();
    // Both refusals came before any box was shown, so a user is not asked about a removal that
    // cannot happen.
    EXPECT_EQ(cancelling.asked, 0);
    // Nothing blocks products, so the question is put and the sink's Cancel becomes the status.
    // The flag is cleared even though the answer was Cancel.
    EXPECT_EQ(data->removeTable(data->findTableByAlias(u"products"), 1, ask), Status::UserCancelled);
    ClearCurrentError();
    EXPECT_EQ(cancelling.asked, 1);
    EXPECT_FALSE(ask);
    // A cancelled removal must change nothing: objects, links and the table itself are compared
    // with the baseline.
    EXPECT_EQ(objectsOf(document, u"orders"), shown);
    EXPECT_EQ(objectsOf(document, u"products"), products);
    EXPECT_EQ(data->getLinks().getSize(), links);
    EXPECT_NE(data->findTableByAlias(u"products"), nullptr);

    // Asked once in the run: the next removal goes ahead.
    ASSERT_EQ(data->removeTable(data->findTableByAlias(u"products"), 1, ask), Status::Ok);
    // Still 1 from the cancelled attempt, which shows that the second call put no question.
    EXPECT_EQ(cancelling.asked, 1);
    EXPECT_EQ(data->findTableByAlias(u"products"), nullptr);
    EXPECT_EQ(objectsOf(document, u"products"), 0);
    // Exactly one link goes with the table; the others must survive.
    EXPECT_EQ(data->getLinks().getSize(), links - 1);
    ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(m_removed.string()))) << GetCurrentError().getCode();
    document.OnCloseDocument();
    owned.reset();

    // The command line runs inside this process, so the host engine is released before and after
    // it. The query engine is installed ahead of the assertions because a failing ASSERT leaves
    // the function at once and would skip it.
    ReleaseHostEngine();
    const CommandLineRun run = RunCommandLineCaptured({"lumora", "tables", m_removed.string()});
    ReleaseHostEngine();
    InstallSqliteQueryEngine();
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string& printed = run.output;
    // The name may appear nowhere in the output, neither as a table nor as an end of a link.
    EXPECT_EQ(printed.find("products"), std::string::npos) << printed;
    // The last text runs unbroken from the links heading to the link groups heading, so it matches
    // only if these two links, in this order, are all that is left.
    for (const char* kept : {"  orders (orders)", "  order_lines (order_lines)", "  customers (customers)",
                             "links:\n  order_lines.order_id -> orders.order_id\n  orders.customer_id -> "
                             "customers.customer_id\nlink groups"})
        EXPECT_NE(printed.find(kept), std::string::npos) << kept << "\n" << printed;
}

} // namespace
