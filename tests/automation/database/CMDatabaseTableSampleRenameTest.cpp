// The orders table of the orders-by-country sample renamed as a host
// renames it, through IDatabaseTable::Name: the report's formulas and
// selection read the new alias, the saved report keeps it, and its first
// pass gives the same groups, counts and totals as before the rename.
#include "automation/database/CMDatabaseTable.h"

#include "automation/database/DatabaseAutomation.h"
#include "database/interface/DBDataInterface.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/AfxState.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IDatabaseTable.h"
#include "typelib/Lumora/IDatabaseTables.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Lists the groups of a sample report, renames its orders table in an open document, saves under
// another path, reopens a copy to check the alias, and lists the groups again to compare. Formula
// services, the data-source maker and the proxy maker are shared by the whole process, so each is
// saved before it is replaced and put back afterwards. Each stage works on its own file in a
// temporary folder, which keeps the original and the renamed report as they were written.
class SampleTableRenameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        // The sample is built with the report objects' kinds and formats,
        // and its formulas are read by the formula language, as in the
        // host that runs it.
        installReportObjects();
        // The installed services are a member of this fixture, so the former pointer must be back
        // in place before the fixture is destroyed.
        m_previousServices = SetFormulaServices(&m_services);
        // The host's runs install its data-source manager; the tests after
        // this one see the report without it again.
        m_previousManager = DSDataSourceManager::setMaker(nullptr);
        (void)DSDataSourceManager::setMaker(m_previousManager);
        InstallSampleDatabaseLayer();
        // Must precede the sample lookup and any run, as the report's data comes from this
        // database file.
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        // The lookup gives null for an unknown name, and the next line dereferences the result.
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_original.string())), 0u);
    }
    // GoogleTest calls this even when SetUp stopped at a failed assertion, so the saved values are
    // restored in that case too.
    void TearDown() override
    {
        (void)DSDataSourceManager::setMaker(m_previousManager);
        SetFormulaServices(m_previousServices);
    }

    // The group tree of the report's first pass, as `lumora groups` prints
    // it, down to the customers.
    static std::string groupsOf(const fs::path& report)
    {
        std::string printed;
        // Depth 2 bounds the tree that is printed. The output is attached to the failure because a
        // non-zero exit alone would not say what went wrong.
        EXPECT_EQ(RunCommandLineInProcess({"lumora", "groups", report.string(), "--depth", "2"}, printed), 0)
            << printed;
        return printed;
    }
    static RDFieldManager* fieldsOf(const RDReportDocument& document)
    {
        return dynamic_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
    }
    static CString selectionOf(const RDReportDocument& document)
    {
        const RDFieldDefinitionInterface* selection =
            document.getReportDefinition()->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
        // A report without a record selection gives an empty string here, so a lost selection
        // shows up as a text mismatch and not as a null access.
        return selection ? selection->getFormulaText() : CString();
    }

    TestModule m_module;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    // Has to stay above the registry override and the three paths: members are initialized in
    // declaration order and those read m_folder.path(). Destruction runs in reverse, so the
    // override ends before the folder goes.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_original = m_folder.path() / "orders.rpt";
    fs::path m_opened = m_folder.path() / "opened.rpt";
    fs::path m_renamed = m_folder.path() / "renamed.rpt";
};

TEST_F(SampleTableRenameTest, TheRenamedReportRunsWithTheSameGroupTotalsAndKeepsTheAlias)
{
    const std::string before = groupsOf(m_original);
    // Guards the final comparison: two runs that both printed nothing useful would otherwise count
    // as equal.
    ASSERT_NE(before.find("Amount"), std::string::npos) << before;

    {
        AutomationTestReports reports;
        // Takes out the current proxy maker and keeps it, so that it can be put back once the
        // automation installed on the next line is finished with.
        const DBDataInterfaceProxyOwner::ProxyMaker previous = DBDataInterfaceProxyOwner::setProxyMaker(nullptr);
        InstallDatabaseAutomation();
        // Opens a copy, so the file behind the first listing stays untouched.
        fs::copy_file(m_original, m_opened);
        auto* document = new RDReportDocument;
        // OnCloseDocument deletes an MFC document whose auto-delete flag is set. The flag is
        // cleared so that the explicit delete further down is the only one.
        document->m_bAutoDelete = FALSE;
        ASSERT_TRUE(document->OnOpenDocument(CString::FromUtf8(m_opened.string())));
        ASSERT_EQ(selectionOf(*document), CString(SampleYearSelection));
        {
            // The inner scope releases the report, database and table pointers before the document
            // they refer to is closed and deleted.
            IReport* face = nullptr;
            ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
            // The query above already handed over a reference, so adopt takes it without adding a
            // second.
            ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
            ComPtr<IDatabase> database;
            ASSERT_EQ(report->get_Database(database.out()), S_OK);
            ComPtr<IDatabaseTables> tables;
            ASSERT_EQ(database->get_Tables(tables.out()), S_OK);
            LONG count = 0;
            ASSERT_EQ(tables->get_Count(&count), S_OK);
            ComPtr<IDatabaseTable> orders;
            // Looks the table up by name rather than by a fixed index and stops at the first
            // match.
            for (LONG index = 1; index <= count && !orders; ++index) {
                ComPtr<IDatabaseTable> table;
                ASSERT_EQ(tables->get_Item(index, table.out()), S_OK);
                BSTR name = nullptr;
                ASSERT_EQ(table->get_Name(&name), S_OK);
                if (std::u16string(name, SysStringLen(name)) == u"orders")
                    orders = table;
                SysFreeString(name);
            }
            ASSERT_TRUE(orders);
            BSTR renamed = SysAllocString(u"Sales");
            EXPECT_EQ(orders->put_Name(renamed), S_OK);
            SysFreeString(renamed);
        }
        // The rename has to reach inside formula text: the field reference now reads
        // {Sales.order_date}, while the parameter {?Year} stays as it was.
        EXPECT_EQ(selectionOf(*document), CString(u"Year({Sales.order_date}) = {?Year}"));
        RDFieldManager* fields = fieldsOf(*document);
        EXPECT_NE(fields->findDatabaseField(u"Sales", u"order_id"), nullptr);
        // Together with the line above, this shows that the definition moved to the new alias and
        // was not copied, which would leave both names findable.
        EXPECT_EQ(fields->findDatabaseField(u"orders", u"order_id"), nullptr);
        EXPECT_TRUE(document->IsModified());
        // Saves to a third path, which both the reopening and the last listing depend on.
        ASSERT_TRUE(document->OnSaveDocument(CString::FromUtf8(m_renamed.string())));
        document->OnCloseDocument();
        delete document;
        (void)DBDataInterfaceProxyOwner::setProxyMaker(previous);
    }

    // The saved report names the table and its fields by the new alias.
    {
        AutomationTestReports reports;
        // Reopening works on a copy, so the file that is run at the end is exactly the one that
        // was saved.
        const fs::path copy = m_folder.path() / "renamed-copy.rpt";
        fs::copy_file(m_renamed, copy);
        RDReportDocument reopened;
        // This document lives on the stack, so a close that deleted it would free memory that
        // never came from the heap.
        reopened.m_bAutoDelete = FALSE;
        ASSERT_TRUE(reopened.OnOpenDocument(CString::FromUtf8(copy.string())));
        EXPECT_EQ(selectionOf(reopened), CString(u"Year({Sales.order_date}) = {?Year}"));
        auto* data = dynamic_cast<DBDataInterface*>(reopened.getReportDefinition()->getDataInterface());
        ASSERT_NE(data, nullptr);
        EXPECT_NE(data->findTableByAlias(u"Sales"), nullptr);
        // The old alias must be gone from the engine's tables as well, not merely from the
        // formulas.
        EXPECT_EQ(data->findTableByAlias(u"orders"), nullptr);
        EXPECT_NE(fieldsOf(reopened)->findDatabaseField(u"Sales", u"order_date"), nullptr);
        reopened.OnCloseDocument();
    }

    // Compares the whole printed text, so a changed group, count, total or order fails the test.
    EXPECT_EQ(groupsOf(m_renamed), before);
}

} // namespace
