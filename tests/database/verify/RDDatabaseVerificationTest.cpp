// The report document's verification of its database over a SQLite report:
// the message of a report without tables, the pending verification cleared
// only by a verification that went through, the document marked modified
// when the report changed, and a cancelled field mapping handed back.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "report/document/RDDatabaseVerification.h"

namespace {

class CancellingMappingHost : public IDBFieldMappingHost {
public:
    CancellingMappingHost() : m_previous(SetFieldMappingHost(this)) {}
    ~CancellingMappingHost() override { SetFieldMappingHost(m_previous); }
    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion&) override { return DBFieldMappingAnswer::Cancel; }
    void fieldsMapped(const DBFieldMappingOutcome&) override {}

private:
    IDBFieldMappingHost* m_previous;
};

class DocumentVerification : public ScriptedSqliteReport {
protected:
    RDReportDefinition& definition() const { return *m_document->getReportDefinition(); }
};

TEST_F(DocumentVerification, AReportWithoutTablesIsUpToDateAndNotChanged)
{
    definition().setChangingStructure(false);
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    EXPECT_EQ(shownTexts(), std::vector<std::u16string>{u"The database is up to date."});
    EXPECT_FALSE(result.changed);
    EXPECT_FALSE(m_document->IsModified());
    EXPECT_FALSE(definition().isChangingStructure());
}

TEST_F(DocumentVerification, AChangedReportIsMarkedModifiedAndNoLongerPending)
{
    addTable(u"customers");
    useField(u"customers", u"city");
    m_document->setModified(FALSE, FALSE);
    definition().setVerifyStoredProceduresPending(1);
    run(m_database, "ALTER TABLE customers DROP COLUMN city;");
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.failure, 0u);
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(definition().getVerifyStoredProceduresPending(), 0);
    EXPECT_FALSE(definition().isChangingStructure());
    EXPECT_FALSE(hasDefinition(u"customers", u"city"));
}

TEST_F(DocumentVerification, ACancelledMappingIsHandedBackAndKeepsTheVerificationPending)
{
    addTable(u"customers");
    useField(u"customers", u"city");
    m_document->setModified(FALSE, FALSE);
    definition().setVerifyStoredProceduresPending(1);
    run(m_database, "ALTER TABLE customers RENAME COLUMN city TO town;");
    CancellingMappingHost host;
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.failure, 0u);
    EXPECT_FALSE(result.changed);
    EXPECT_FALSE(m_document->IsModified());
    EXPECT_EQ(definition().getVerifyStoredProceduresPending(), 1);
    EXPECT_FALSE(definition().isChangingStructure());
    EXPECT_TRUE(hasDefinition(u"customers", u"city"));
}

TEST_F(DocumentVerification, WithoutMarkingTheDocumentStaysUnmodified)
{
    addTable(u"customers");
    m_document->setModified(FALSE, FALSE);
    run(m_database, "ALTER TABLE customers ADD COLUMN phone VARCHAR(9);");
    RDDatabaseVerifyRequest request;
    request.markModified = false;
    request.silent = true;
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), request);
    EXPECT_FALSE(result.changed);
    EXPECT_FALSE(m_document->IsModified());
}

} // namespace
