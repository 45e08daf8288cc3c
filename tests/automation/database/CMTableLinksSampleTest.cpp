// The links of the orders-by-country sample as a host reads and changes
// them through IDatabase::Links: one link object per pair of linked tables,
// each reading the tables and fields the report joins; a look-up link put
// in place of one keeps its join and look-up types in the saved report,
// whose first pass joins it as before.
#include "automation/database/CMTableLinks.h"

#include "automation/database/DatabaseAutomation.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "database/links/DBDatabaseLink.h"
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
#include "typelib/Lumora/IDatabaseFieldDefinition.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"
#include "typelib/Lumora/IDatabaseTable.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ITableLink.h"
#include "typelib/Lumora/ITableLinks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Compares the joins of one report as the automation link objects give them, as the data interface
// lists them, and by the groups the command line prints. The fixture writes the sample into a
// temporary folder, and withSampleLinks opens a report, lends its links to a lambda and closes it
// again. The test puts a look-up link over a pair of tables that is already linked, saves to a new
// file and checks a copy of that file. Makers and services that outlive a test are recorded before
// they are replaced and put back afterwards.
std::u16string sampleLinkText(BSTR text)
{
    // Takes over the caller's string: the text is copied before it is freed, and null gives an
    // empty result. SysStringLen gives the stored length, so a zero character inside the text
    // would not cut it short.
    std::u16string copied = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return copied;
}

// "table.field -> table.field" of each pair of a link object.
std::set<std::u16string> samplePairsOf(ITableLink* link)
{
    std::set<std::u16string> pairs;
    ComPtr<IDatabaseFieldDefinitions> source;
    ComPtr<IDatabaseFieldDefinitions> destination;
    EXPECT_EQ(link->get_SourceFields(source.out()), S_OK);
    EXPECT_EQ(link->get_DestinationFields(destination.out()), S_OK);
    LONG count = 0;
    EXPECT_EQ(source->get_Count(&count), S_OK);
    // The two collections run in parallel, counted from 1: item n of the source joins item n of
    // the destination. The number of pairs is taken from the source.
    for (LONG index = 1; index <= count; ++index) {
        ComPtr<IDatabaseFieldDefinition> from;
        ComPtr<IDatabaseFieldDefinition> to;
        EXPECT_EQ(source->get_Item(index, from.out()), S_OK);
        EXPECT_EQ(destination->get_Item(index, to.out()), S_OK);
        BSTR fromAlias = nullptr;
        BSTR fromName = nullptr;
        BSTR toAlias = nullptr;
        BSTR toName = nullptr;
        EXPECT_EQ(from->get_TableAliasName(&fromAlias), S_OK);
        EXPECT_EQ(from->get_DatabaseFieldName(&fromName), S_OK);
        EXPECT_EQ(to->get_TableAliasName(&toAlias), S_OK);
        EXPECT_EQ(to->get_DatabaseFieldName(&toName), S_OK);
        // Each call to sampleLinkText also frees its string, so none of the four may be used after
        // this.
        pairs.insert(sampleLinkText(fromAlias) + u"." + sampleLinkText(fromName) + u" -> " + sampleLinkText(toAlias)
            + u"." + sampleLinkText(toName));
    }
    return pairs;
}

// The same of the data interface's links between the two tables.
std::set<std::u16string> sampleEnginePairs(const DBDataInterface& data)
{
    std::set<std::u16string> pairs;
    const DBDatabaseLinkList& links = data.getLinks();
    // This list counts from 0, unlike the automation collections. The text has the same form as in
    // samplePairsOf, so the two sets can be compared directly.
    for (int32_t index = 0; index < links.getSize(); ++index) {
        DBDatabaseField from;
        DBDatabaseField to;
        EXPECT_EQ(links.getLink(index)->getFromField(from), 0u);
        EXPECT_EQ(links.getLink(index)->getToField(to), 0u);
        pairs.insert((from.getTableAlias() + u"." + from.getName() + u" -> " + to.getTableAlias() + u"." + to.getName())
                         .str());
    }
    return pairs;
}

// Each test works on files of its own: m_original is the sample as written, m_opened the copy
// whose links are changed, and m_changed the report saved from it.
class SampleTableLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        installReportObjects();
        m_previousServices = SetFormulaServices(&m_services);
        // setMaker returns the maker it replaces, so setting null and putting the answer straight
        // back reads the current one. This comes before the sample database layer is installed, so
        // TearDown restores the maker from before the test.
        m_previousManager = DSDataSourceManager::setMaker(nullptr);
        (void)DSDataSourceManager::setMaker(m_previousManager);
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_original.string())), 0u);
    }
    // Also runs when an assertion in SetUp fails. Both previous values are recorded before the
    // first assertion there, so they are valid by then.
    void TearDown() override
    {
        (void)DSDataSourceManager::setMaker(m_previousManager);
        SetFormulaServices(m_previousServices);
    }

    static std::string sampleGroupsOf(const fs::path& report)
    {
        std::string printed;
        // The printed text is returned as it is, because the test only compares one output with
        // another.
        EXPECT_EQ(RunCommandLineInProcess({"lumora", "groups", report.string(), "--depth", "1"}, printed), 0)
            << printed;
        return printed;
    }
    // The report at `path` opened, its Links handed to `use`, then closed.
    template <class Use> void withSampleLinks(const fs::path& path, Use use)
    {
        AutomationTestReports reports;
        // Kept so that the end of the function can put back the maker that was in place before
        // InstallDatabaseAutomation ran.
        const DBDataInterfaceProxyOwner::ProxyMaker previous = DBDataInterfaceProxyOwner::setProxyMaker(nullptr);
        InstallDatabaseAutomation();
        auto* document = new RDReportDocument;
        // Otherwise OnCloseDocument would delete the document itself, and the delete below would
        // be a second one.
        document->m_bAutoDelete = FALSE;
        EXPECT_TRUE(document->OnOpenDocument(CString::FromUtf8(path.string())));
        {
            // Receives a reference that the smart pointer then adopts. The enclosing block ends
            // before the document is closed, so the report, database and links pointers are
            // released while the document still exists.
            IReport* face = nullptr;
            ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
            ComPtr<IReport> report = ComPtr<IReport>::adopt(face);
            ComPtr<IDatabase> database;
            ASSERT_EQ(report->get_Database(database.out()), S_OK);
            ComPtr<ITableLinks> links;
            ASSERT_EQ(database->get_Links(links.out()), S_OK);
            // The pointers are only lent for the call. The document is closed and deleted soon
            // after it returns.
            use(*document, database.get(), links.get());
        }
        document->OnCloseDocument();
        delete document;
        (void)DBDataInterfaceProxyOwner::setProxyMaker(previous);
    }

    TestModule m_module;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    DSDataSourceManager::Maker m_previousManager = nullptr;
    // Declared ahead of the members below, which build their paths from it; members are
    // initialised in the order they are declared.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_original = m_folder.path() / "orders.rpt";
    fs::path m_opened = m_folder.path() / "opened.rpt";
    fs::path m_changed = m_folder.path() / "changed.rpt";
};

TEST_F(SampleTableLinksTest, TheLinkObjectsReadTheReportsLinksAndALookupLinkIsKeptInTheSavedReport)
{
    // Taken from the untouched sample, as the measure for the last check of the test.
    const std::string before = sampleGroupsOf(m_original);
    fs::copy_file(m_original, m_opened);
    withSampleLinks(m_opened, [&](RDReportDocument& document, IDatabase*, ITableLinks* links) {
        auto* data = dynamic_cast<DBDataInterface*>(document.getReportDefinition()->getDataInterface());
        ASSERT_NE(data, nullptr);
        LONG count = 0;
        ASSERT_EQ(links->get_Count(&count), S_OK);
        ASSERT_EQ(count, 3) << "order_lines to orders, products; orders to customers";
        std::set<std::u16string> read;
        // Lives outside the loop because the link to products supplies the two table objects for
        // Add further down.
        ComPtr<ITableLink> toProducts;
        for (LONG index = 1; index <= count; ++index) {
            ComPtr<ITableLink> link;
            ASSERT_EQ(links->get_Item(index, link.out()), S_OK);
            for (const std::u16string& pair : samplePairsOf(link.get()))
                read.insert(pair);
            ComPtr<IDatabaseTable> destination;
            ASSERT_EQ(link->get_DestinationTable(destination.out()), S_OK);
            BSTR name = nullptr;
            ASSERT_EQ(destination->get_Name(&name), S_OK);
            if (sampleLinkText(name) == u"products")
                toProducts = link;
        }
        // Sets leave the order out of the comparison, so only the joined fields have to agree.
        EXPECT_EQ(read, sampleEnginePairs(*data));
        ASSERT_TRUE(toProducts);

        ComPtr<IDatabaseTable> lines;
        ComPtr<IDatabaseTable> products;
        ASSERT_EQ(toProducts->get_SourceTable(lines.out()), S_OK);
        ASSERT_EQ(toProducts->get_DestinationTable(products.out()), S_OK);
        VARIANT sourceField;
        VariantInit(&sourceField);
        sourceField.vt = VT_BSTR;
        // Fields are named in the form a formula uses, with the table and field in braces.
        sourceField.bstrVal = SysAllocString(u"{order_lines.product_id}");
        VARIANT destinationField;
        VariantInit(&destinationField);
        destinationField.vt = VT_BSTR;
        destinationField.bstrVal = SysAllocString(u"{products.product_id}");
        ComPtr<ITableLink> lookup;
        // These two tables are already linked, so the new link takes the place of the old one. The
        // count after it is still 3 and not 4.
        EXPECT_EQ(links->Add(lines.get(), products.get(), sourceField, destinationField, lmJTAdvance,
                      lmLTLookupSeries, VARIANT_FALSE, -1, lookup.out()),
            S_OK);
        VariantClear(&sourceField);
        VariantClear(&destinationField);
        ASSERT_EQ(links->get_Count(&count), S_OK);
        EXPECT_EQ(count, 3);
        ASSERT_TRUE(document.OnSaveDocument(CString::FromUtf8(m_changed.string())));
    });

    const fs::path copy = m_folder.path() / "changed-copy.rpt";
    // The check opens this copy, so m_changed stays as it was saved for the command line at the
    // end.
    fs::copy_file(m_changed, copy);
    withSampleLinks(copy, [&](RDReportDocument&, IDatabase*, ITableLinks* links) {
        LONG count = 0;
        ASSERT_EQ(links->get_Count(&count), S_OK);
        ASSERT_EQ(count, 3);
        ComPtr<ITableLink> last;
        // The replacing link is found at the end of the list, at position 3, whatever place the
        // old one had.
        ASSERT_EQ(links->get_Item(count, last.out()), S_OK);
        // Both start from values other than the expected ones, so a getter that wrote nothing
        // would fail the comparison.
        LMLinkJoinType joinType = lmJTEqual;
        LMLinkLookUpType lookupType = lmLTLookupProduct;
        ASSERT_EQ(last->get_JoinType(&joinType), S_OK);
        ASSERT_EQ(last->get_LookupType(&lookupType), S_OK);
        EXPECT_EQ(joinType, lmJTAdvance);
        EXPECT_EQ(lookupType, lmLTLookupSeries);
        EXPECT_EQ(samplePairsOf(last.get()),
            (std::set<std::u16string>{u"order_lines.product_id -> products.product_id"}));
    });
    // The same text as at the start shows that the changed join and look-up types left the printed
    // groups as they were.
    EXPECT_EQ(sampleGroupsOf(m_changed), before);
}

} // namespace
