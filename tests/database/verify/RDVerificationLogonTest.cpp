// The document's verification of a report whose database asks for a logon
// the user declines, on the in-memory engine: the verification counts as
// cancelled, and of the subreports only those not on the connection that
// awaits the logon are verified.
#include "database/interface/DBDataInterface.h"

#include "report/document/RDDatabaseVerification.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/database/MemoryEngineFixture.h"

#include <memory>

namespace {

// Holds a new report whose own table, Orders, sits on a connection that demands a logon, beside a
// second connection with no such demand. A test hangs subreports on that report with addSubreport,
// runs VerifyReportDatabase on the main definition, and reads from the returned tables how often
// they were verified. Whether the logon succeeds depends on credentials being given to the
// headless logon host before the run.
class VerificationAwaitingLogon : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        m_previousMaker = RDDataInterfaceBase::setMaker(nullptr);
        // Has to come before the document is made: dataOf casts the report's data interface to
        // DBDataInterface, and an interface from another maker would turn into null there.
        DBDataInterface::installMaker();
        m_document = std::make_unique<RDReportDocument>();
        m_document->setReportErrors(false);
        ASSERT_TRUE(m_document->OnNewDocument());
        m_secured = makeConnection(u"lmdb_odbc.dll", u"secured");
        m_secured->requireLogon(u"clerk", u"secret");
        m_open = makeConnection(u"lmdb_odbc.dll", u"open");
        ASSERT_EQ(dataOf(*m_document->getReportDefinition())->addTable(m_secured->addTableNamed(u"Orders")), 0u);
    }
    void TearDown() override
    {
        // The document goes first, while the maker and the in-memory engine behind its tables are
        // still in place.
        m_document.reset();
        RDDataInterfaceBase::setMaker(m_previousMaker);
        MemoryEngineFixture::TearDown();
    }
    static DBDataInterface* dataOf(RDReportDefinition& definition)
    {
        return dynamic_cast<DBDataInterface*>(definition.getDataInterface());
    }
    // A subreport of the main report with one table of `connection`.
    MemoryTable* addSubreport(MemoryConnection* connection, const char16_t* table)
    {
        RDSection* detail = m_document->getReportDefinition()->getSection(4, 0, 0, true);
        auto* child = new RDReportDocument(m_document.get(), 0);
        // The child document is put together by hand, and the order counts: the definition needs
        // its data interface before dataOf can add a table to it.
        auto* definition = new RDReportDefinition(child);
        child->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
        EXPECT_EQ(definition->createDataInterface(), 0u);
        // The object refers to the child by its document number, not by pointer.
        auto* object = new RDSubreportObject(detail, child->getNumber(), nullptr, 0);
        detail->addObject(object);
        MemoryTable* made = connection->addTableNamed(table);
        EXPECT_EQ(dataOf(*definition)->addTable(made), 0u);
        return made;
    }

    RDDataInterfaceBase::Maker m_previousMaker = nullptr;
    std::unique_ptr<RDReportDocument> m_document;
    MemoryConnection* m_secured = nullptr;
    MemoryConnection* m_open = nullptr;
};

TEST_F(VerificationAwaitingLogon, SkipsTheSubreportsOnTheConnectionThatAwaitsTheLogon)
{
    MemoryTable* onSecured = addSubreport(m_secured, u"Lines");
    MemoryTable* onOpen = addSubreport(m_open, u"Notes");
    RDDatabaseVerifyRequest request;
    request.silent = true;

    const RDDatabaseVerifyResult result = VerifyReportDatabase(*m_document->getReportDefinition(), request);

    EXPECT_TRUE(result.cancelled);
    // Declining shows up in cancelled alone; the failure code stays 0.
    EXPECT_EQ(result.failure, 0u);
    // Orders and Lines share the secured connection, yet the subreport causes no second question.
    EXPECT_EQ(GetHeadlessLogonHost().asked().size(), 1u) << "the user is asked once";
    EXPECT_EQ(onSecured->verifyCalls(), 0);
    EXPECT_EQ(onOpen->verifyCalls(), 1);
}

TEST_F(VerificationAwaitingLogon, AGivenLogonVerifiesEverySubreport)
{
    MemoryTable* onSecured = addSubreport(m_secured, u"Lines");
    // The same pair that requireLogon was given in SetUp, so the logon succeeds and Lines is
    // verified too.
    GetHeadlessLogonHost().supplyCredentials(u"clerk", u"secret");
    RDDatabaseVerifyRequest request;
    request.silent = true;

    const RDDatabaseVerifyResult result = VerifyReportDatabase(*m_document->getReportDefinition(), request);

    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.failure, 0u);
    EXPECT_EQ(onSecured->verifyCalls(), 1);
}

} // namespace
