// The report document's definition gets its data interface through the
// maker the database layer installs, hears of the report's path, and is
// not closed while the engine's work is waited for.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/processing/QueryProcessingController.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"
#include "database/links/DBDatabaseLink.h"
#include "platform/base/Utf.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <map>
#include <memory>

namespace {

// The tests reach the data interface through a report document: SetUp installs the database
// layer's maker, OnNewDocument or OnOpenDocument builds a definition, and dataInterfaceOf fetches
// what the maker gave it. They then add tables and links of the in-memory engine and check paths,
// waits, saving, capabilities and link order. The maker is state shared by the whole process, so
// the one found at the start is kept and put back at the end.
class ReportDataInterface : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        // setMaker hands back the maker it replaces, so passing null is the way to read the old
        // one. installMaker must come after it, or the saved maker would be the one under test.
        m_previous = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the maker goes back before the base fixture takes
        // down its own state.
        RDDataInterfaceBase::setMaker(m_previous);
        MemoryEngineFixture::TearDown();
    }
    // Null covers three cases: the document has no definition, the definition has no data
    // interface, or it has one of another type, as dynamic_cast passes a null through. Callers
    // assert the result before they use it.
    static DBDataInterface* dataInterfaceOf(const RDReportDocument& document)
    {
        RDReportDefinition* definition = document.getReportDefinition();
        return definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    }

private:
    RDDataInterfaceBase::Maker m_previous = nullptr;
};

TEST_F(ReportDataInterface, ANewReportHasADataInterfaceOfItsDefinition)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* dataInterface = dataInterfaceOf(*document);
    ASSERT_TRUE(dataInterface);
    // The link runs both ways: the definition holds the data interface, and the data interface
    // names that same definition.
    EXPECT_EQ(dataInterface->getReportDefinition(), document->getReportDefinition());

    // Setting the document's path is enough for the data interface to hear of it. It keeps the
    // folder with its closing slash and drops the file name.
    document->SetPathName(u"/srv/reports/sales.rpt", FALSE);
    EXPECT_EQ(dataInterface->getReportPath(), CString(u"/srv/reports/"));
}

TEST_F(ReportDataInterface, WithoutTheEngineANewReportCannotBeMade)
{
    // The fixture's engine component is let go and a null engine installed in its place, so the
    // maker is still there but has no engine to work with.
    ReleaseEngineComponent();
    InstallMemoryQueryEngine(nullptr);
    auto document = std::make_unique<RDReportDocument>();
    // A maker that fails makes the whole new document fail, and no half-built definition stays
    // behind. Having no maker at all, as in the next test, is accepted.
    EXPECT_FALSE(document->OnNewDocument());
    EXPECT_EQ(document->getReportDefinition(), nullptr);
}

TEST_F(ReportDataInterface, WithoutAMakerTheDefinitionHasNone)
{
    // Takes away the maker SetUp installed; TearDown still restores the one from before the test.
    RDDataInterfaceBase::setMaker(nullptr);
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    EXPECT_EQ(document->getReportDefinition()->getDataInterface(), nullptr);
}

// A wait whose every pumped message tries to close the report.
class ClosingWaitHost : public QueryProcessingWaitHost {
public:
    // The wait host is global, so the constructor puts this one in place and keeps the one it
    // displaced for the destructor. Both references must outlive the host; the test declares it
    // after the document, so it is destroyed first.
    ClosingWaitHost(RDReportDocument& document, DBDataInterface& dataInterface)
        : m_document(document), m_dataInterface(dataInterface)
    {
        m_previous = SetQueryProcessingWaitHost(this);
    }
    ~ClosingWaitHost() override { SetQueryProcessingWaitHost(m_previous); }
    // Runs from inside waitForProcessing. The order matters: the close is tried while the engine
    // still counts as busy, the outcome is noted, and only then is the processing marked as done.
    bool pumpStep() override
    {
        m_document.OnCloseDocument();
        definitionKept = m_document.getReportDefinition() != nullptr;
        m_dataInterface.setProcessingDone();
        return false;
    }

    // Starts false, so the test also fails if the wait never called pumpStep.
    bool definitionKept = false;

private:
    RDReportDocument& m_document;
    DBDataInterface& m_dataInterface;
    QueryProcessingWaitHost* m_previous;
};

TEST_F(ReportDataInterface, ClosingIsRefusedWhileTheEngineIsWaitedFor)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* dataInterface = dataInterfaceOf(*document);
    ASSERT_TRUE(dataInterface);
    // Gives the data interface some content, so that the last check can tell an intact one from
    // one that was emptied.
    ASSERT_EQ(dataInterface->addTable(makeConnection()->addTableNamed(u"Orders")), Status::Ok);
    ClosingWaitHost host(*document, *dataInterface);
    GetHeadlessMessageSink().clear();

    EXPECT_EQ(dataInterface->waitForProcessing(), 1);
    EXPECT_TRUE(host.definitionKept);
    // The table added before the wait is still counted, so the refused close did not clear the
    // data interface either.
    EXPECT_EQ(dataInterface->getNumberOfTables(), 1);
}

TEST_F(ReportDataInterface, AReportWithTablesAndLinksSavesAndReopensWithThem)
{
    TemporaryFolder folder;
    const CString path = CString::FromUtf8((folder.path() / "tables.rpt").string());
    MemoryConnection* connection = makeConnection();
    MemoryTable* orders = connection->addTableNamed(u"Orders");
    MemoryTable* customers = connection->addTableNamed(u"Customers");
    auto link = ComPtr<MemoryLink>::adopt(MemoryLink::create());
    link->setFromField(static_cast<IQEField*>(orders->addField(u"CustomerId", 4, 4)));
    link->setToField(static_cast<IQEField*>(customers->addField(u"Id", 4, 4)));
    {
        // This document is destroyed at the end of the block, so what the reopened report shows
        // comes from the file and the engine, not from an open document.
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        DBDataInterface* dataInterface = dataInterfaceOf(*document);
        ASSERT_TRUE(dataInterface);
        ASSERT_EQ(dataInterface->addTable(orders), Status::Ok);
        ASSERT_EQ(dataInterface->addTable(customers), Status::Ok);
        // The alias changes after the table is added and before the link is, so the file has to
        // carry a name that differs from the table's own.
        ASSERT_EQ(dataInterface->renameTable(u"Customers", u"Buyers"), Status::Ok);
        ASSERT_EQ(dataInterface->addLink(link.get()), Status::Ok);
        ASSERT_TRUE(document->OnSaveDocument(path));
    }

    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(path));
    DBDataInterface* dataInterface = dataInterfaceOf(*reopened);
    ASSERT_TRUE(dataInterface);
    ASSERT_EQ(dataInterface->getNumberOfTables(), 2);
    // The pointers are compared, not the names: the reopened report must refer to the very table
    // the engine still holds, not to a copy. The link is checked the same way below.
    EXPECT_EQ(dataInterface->getTables().getTable(0)->get(), static_cast<IQETable*>(orders));
    // Tables come back in the order they were added, so index 1 is the renamed one.
    EXPECT_EQ(dataInterface->getTableAlias(1), CString(u"Buyers"));
    ASSERT_EQ(dataInterface->getLinks().getSize(), 1);
    EXPECT_EQ(dataInterface->getLinks().getLink(0)->get(), static_cast<IQELink*>(link.get()));
    // Made while the file was read, the data interface took the report's
    // folder, which relative query-file paths start from.
    const CString file = reopened->GetPathName();
    // Left keeps everything up to and including the last slash. For "/tmp/x/tables.rpt"
    // ReverseFind gives 6, and the 7 characters kept are "/tmp/x/".
    EXPECT_EQ(dataInterface->getReportPath(), file.Left(file.ReverseFind(u'/') + 1));
    // With no slash in the path, ReverseFind would give -1 and Left(0) an empty string, which an
    // empty report path would match. This check rules that out.
    EXPECT_FALSE(dataInterface->getReportPath().IsEmpty());
}

// Adds connections with chosen capability answers, so the tests can see how the data interface
// combines several of them: it looks at the connections of used tables for showing SQL, and at the
// first one with an option set for link ordering.
class ReportCapabilities : public ReportDataInterface {
protected:
    // A connected connection that answers the boolean capabilities `names` with true.
    MemoryConnection* connectionCapableOf(const std::u16string& server, std::initializer_list<const char16_t*> names)
    {
        MemoryConnection* connection = makeConnection(u"lmdb_odbc.dll", server);
        VARIANT yes;
        VariantInit(&yes);
        yes.vt = VT_BOOL;
        yes.boolVal = VARIANT_TRUE;
        for (const char16_t* name : names)
            connection->setCapability(name, yes);
        // The state is set directly, without a logon, since only the answers to capability
        // questions matter here.
        connection->setState(QEConnectionConnected);
        return connection;
    }
};

TEST_F(ReportCapabilities, OnlyATableWhoseFieldsAreUsedCanShowTheSqlQuery)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* dataInterface = dataInterfaceOf(*document);
    ASSERT_TRUE(dataInterface);
    auto* manager = dynamic_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    ASSERT_TRUE(manager);
    MemoryConnection* plain = connectionCapableOf(u"one", {});
    MemoryConnection* showing = connectionCapableOf(u"two", {u"Can Show Sql Query"});
    ASSERT_EQ(dataInterface->addTable(plain->addTableNamed(u"Orders")), Status::Ok);
    ASSERT_EQ(dataInterface->addTable(showing->addTableNamed(u"Customers")), Status::Ok);
    RDFieldDefinition* amount = nullptr;
    RDFieldDefinition* name = nullptr;
    ASSERT_EQ(manager->findOrCreateDatabaseField(u"Orders", u"Amount", 6, amount), 0u);
    // The table is named in lower case on purpose: the last expectation holds only if this field
    // is counted as one of Customers.
    ASSERT_EQ(manager->findOrCreateDatabaseField(u"customers", u"Name", 11, name), 0u);

    // Both fields exist by now, but finding or creating a field does not use it; only addUse does.
    EXPECT_FALSE(dataInterface->canShowSqlQuery()) << "no field is used yet";
    amount->addUse();
    EXPECT_TRUE(dataInterface->tableHasUsedFields(u"Orders"));
    EXPECT_FALSE(dataInterface->tableHasUsedFields(u"Customers"));
    EXPECT_FALSE(dataInterface->canShowSqlQuery()) << "the used table's connection cannot show it";
    name->addUse();
    // One used table on a capable connection is enough, although the connection of Orders, also in
    // use, still cannot show the query.
    EXPECT_TRUE(dataInterface->canShowSqlQuery());
    // Each addUse is paired with a release while the document that holds the fields is still
    // alive.
    amount->releaseUse();
    name->releaseUse();
}

TEST_F(ReportCapabilities, LinkOrderingComesFromTheFirstConnectionThatHasAny)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* dataInterface = dataInterfaceOf(*document);
    ASSERT_TRUE(dataInterface);
    // The options start at 7, so the zero sum below shows that the call overwrote them even though
    // the report has no tables to ask about.
    DBDataInterface::LinkOrderingOptions options{7, 7, 7};
    ASSERT_EQ(dataInterface->readLinkOrderingOptions(options), Status::Ok);
    EXPECT_EQ(options.applyInnerJoinsFirst + options.sortByJoinType + options.sortByLevel, 0);

    MemoryConnection* none = connectionCapableOf(u"one", {});
    MemoryConnection* byLevelOnly = connectionCapableOf(u"two", {u"Sort Links By Level"});
    MemoryConnection* everything = connectionCapableOf(
        u"three", {u"Apply Inner Joins First", u"Sort Links By Join Type", u"Sort Links By Level"});
    ASSERT_EQ(dataInterface->addTable(none->addTableNamed(u"A")), Status::Ok);
    ASSERT_EQ(dataInterface->addTable(byLevelOnly->addTableNamed(u"B")), Status::Ok);
    ASSERT_EQ(dataInterface->addTable(everything->addTableNamed(u"C")), Status::Ok);
    ASSERT_EQ(dataInterface->readLinkOrderingOptions(options), Status::Ok);
    // The connection of A has no option and is passed over; that of B has one and decides. The
    // three true answers from C are not merged in, so the result is 0, 0, 1 and not 1, 1, 1.
    EXPECT_EQ(options.applyInnerJoinsFirst, 0);
    EXPECT_EQ(options.sortByJoinType, 0);
    EXPECT_EQ(options.sortByLevel, 1);
}

TEST_F(ReportCapabilities, TheLinksGoToTheEngineInTheOrderTheConnectionsOptionsGive)
{
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnNewDocument());
    DBDataInterface* dataInterface = dataInterfaceOf(*document);
    ASSERT_TRUE(dataInterface);
    MemoryConnection* byLevel = connectionCapableOf(u"one", {u"Sort Links By Level"});
    std::map<std::u16string, MemoryTable*> tables;
    for (const char16_t* name : {u"T1", u"T2", u"T3", u"T4", u"T5", u"T6"}) {
        tables[name] = byLevel->addTableNamed(name);
        ASSERT_EQ(dataInterface->addTable(tables[name]), Status::Ok);
    }
    std::map<IQELink*, std::string> labels;
    // T2-T3 is added before T1-T4, so neither expected order below is simply the order of adding.
    for (const auto& [from, to] : std::vector<std::pair<const char16_t*, const char16_t*>>{
             {u"T1", u"T2"}, {u"T2", u"T3"}, {u"T1", u"T4"}, {u"T4", u"T5"}}) {
        ComPtr<IQELink> link;
        ASSERT_EQ(engine().newLink(link.out()), S_OK);
        link->setFromField(static_cast<IQEField*>(tables[from]->addField(u"Id", 4, 4)));
        link->setToField(static_cast<IQEField*>(tables[to]->addField(u"Id", 4, 4)));
        // Labels are kept by link pointer. A link that was not added here would get an empty label
        // from operator[] in orderOf, and the comparison would fail.
        labels[link.get()] = ToUtf8(std::u16string(from) + u"-" + to);
        ASSERT_EQ(dataInterface->addLink(link.get()), Status::Ok);
    }
    const auto orderOf = [&](const std::vector<ComPtr<IQELink>>& links) {
        std::vector<std::string> order;
        for (const ComPtr<IQELink>& link : links)
            order.push_back(labels[link.get()]);
        return order;
    };
    std::vector<ComPtr<IQELink>> ordered;
    ASSERT_EQ(dataInterface->getOrderedLinks(ordered), Status::Ok);
    // By level, both links out of T1 come first, then the links out of the tables these reach:
    // T2-T3 and T4-T5.
    EXPECT_EQ(orderOf(ordered), (std::vector<std::string>{"T1-T2", "T1-T4", "T2-T3", "T4-T5"}));
    // This overload takes its options from the caller instead of the connection. With none set,
    // T1's links still lead, but T4-T5 now comes before T2-T3.
    ASSERT_EQ(dataInterface->getOrderedLinks(DBDataInterface::LinkOrderingOptions(), ordered), Status::Ok);
    EXPECT_EQ(orderOf(ordered), (std::vector<std::string>{"T1-T2", "T1-T4", "T4-T5", "T2-T3"}));

    // T6 has no link: a group of its own.
    uint32_t groups = 0;
    bool notLinked = false;
    ASSERT_EQ(dataInterface->getLinkGroupCount(groups), Status::Ok);
    // The four links join T1 to T5 into one group, and T6 makes the second. With more than one
    // group, areTablesNotLinked answers true.
    EXPECT_EQ(groups, 2u);
    ASSERT_EQ(dataInterface->areTablesNotLinked(notLinked), Status::Ok);
    EXPECT_TRUE(notLinked);

    // A connection whose driver has gone fails the reading of its options,
    // and nothing goes to the engine.
    byLevel->scriptCapabilitiesResults({QE_E_DRIVER_MISSING});
    EXPECT_EQ(dataInterface->getOrderedLinks(ordered), Status::FailedToLoadDatabaseInformation);
    // The vector still held four links from the call before, so a failure must clear it and not
    // leave an old order that looks valid.
    EXPECT_TRUE(ordered.empty());
    // The failed call leaves a current error behind; it is cleared so that it does not carry over
    // into later work.
    ClearCurrentError();
}

} // namespace
