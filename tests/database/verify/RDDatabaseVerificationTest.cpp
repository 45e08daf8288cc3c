// The report document's verification of its database over a SQLite report:
// the message of a report without tables, the pending verification cleared
// only by a verification that went through, the document marked modified
// when the report changed, and a cancelled field mapping handed back.
#include "tests/database/verify/ScriptedSqliteReport.h"

#include "report/datasources/DSDataSourceManager.h"
#include "report/document/RDDatabaseVerification.h"
#include "report/views/VSViewStateController.h"

namespace {

// Answers the question about a renamed or missing field with Cancel for as long as the object
// lives. The constructor installs it and keeps the host it replaced; the destructor puts that one
// back, so hosts must end in reverse order of their making.
class CancellingMappingHost : public IDBFieldMappingHost {
public:
    CancellingMappingHost() : m_previous(SetFieldMappingHost(this)) {}
    ~CancellingMappingHost() override { SetFieldMappingHost(m_previous); }
    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion&) override { return DBFieldMappingAnswer::Cancel; }
    void fieldsMapped(const DBFieldMappingOutcome&) override {}

private:
    IDBFieldMappingHost* m_previous;
};

// Runs VerifyReportDatabase on the fixture's document. The tests below follow one pattern: add a
// table, put a field to use, clear the modified mark, alter the SQLite file behind the report's
// back, verify, then compare the result with the state of the document.
class DocumentVerification : public ScriptedSqliteReport {
protected:
    RDReportDefinition& definition() const { return *m_document->getReportDefinition(); }
};

TEST_F(DocumentVerification, AReportWithoutTablesIsUpToDateAndNotChanged)
{
    // Gives the flag a known start, as the last check expects it to be false after the
    // verification too.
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
    // Building the report may have marked it modified already; cleared here, the mark can come
    // only from the verification.
    m_document->setModified(FALSE, FALSE);
    definition().setVerifyStoredProceduresPending(1);
    // The column must go after the report has taken it up, or there would be no difference to
    // find.
    run(m_database, "ALTER TABLE customers DROP COLUMN city;");
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.failure, 0u);
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(definition().getVerifyStoredProceduresPending(), 0);
    EXPECT_FALSE(definition().isChangingStructure());
    // The definition goes with its column, although the report was using it.
    EXPECT_FALSE(hasDefinition(u"customers", u"city"));
}

TEST_F(DocumentVerification, ACancelledMappingIsHandedBackAndKeepsTheVerificationPending)
{
    addTable(u"customers");
    useField(u"customers", u"city");
    m_document->setModified(FALSE, FALSE);
    definition().setVerifyStoredProceduresPending(1);
    // To the report a rename looks like a column gone and another one new, which is what brings up
    // the mapping question.
    run(m_database, "ALTER TABLE customers RENAME COLUMN city TO town;");
    CancellingMappingHost host;
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    // A cancel is reported by its own member and is not a failure, so callers have to look at
    // both.
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.failure, 0u);
    EXPECT_FALSE(result.changed);
    EXPECT_FALSE(m_document->IsModified());
    EXPECT_EQ(definition().getVerifyStoredProceduresPending(), 1);
    EXPECT_FALSE(definition().isChangingStructure());
    // Nothing of the mapping is applied: the definition keeps its old name although the table now
    // has town in place of city.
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
    // A column was added, yet the result says unchanged. With the default request, an added column
    // gives true, as AnAddedColumnInvalidatesTheDataSourcesAndKeepsTheSavedData shows.
    EXPECT_FALSE(result.changed);
    EXPECT_FALSE(m_document->IsModified());
}

} // namespace

namespace {

// What the document's data-source manager was asked to do.
std::vector<bool> g_invalidations;

// Notes the argument of each call and does not pass it on to the base class, so the test sees the
// requests without their effects.
class RecordingDataSources : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;
    void invalidateAllDataSources(bool regenerate) override { g_invalidations.push_back(regenerate); }
};

// The maker is a plain function with no fixture to write to, which is why the calls are recorded
// in a global.
std::unique_ptr<DSDataSourceManager> makeRecordingDataSources(RDReportDocument* document)
{
    return std::make_unique<RecordingDataSources>(document);
}

// Puts the recording manager in place for the life of a test. The global list is emptied at both
// ends, so that no test sees the calls of another.
class DocumentVerificationOfData : public DocumentVerification {
protected:
    void SetUp() override
    {
        g_invalidations.clear();
        // Must come before the base SetUp, so that a document made there already gets the
        // recording manager.
        m_previousDataSources = DSDataSourceManager::setMaker(makeRecordingDataSources);
        DocumentVerification::SetUp();
    }
    void TearDown() override
    {
        // The base is torn down while the recording maker is still set; the former maker and an
        // empty list follow, so calls made during teardown are dropped too.
        DocumentVerification::TearDown();
        DSDataSourceManager::setMaker(m_previousDataSources);
        g_invalidations.clear();
    }
    DSDataSourceManager::Maker m_previousDataSources = nullptr;
};

TEST_F(DocumentVerificationOfData, AnUnchangedReportKeepsItsDataSources)
{
    addTable(u"customers");
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    EXPECT_FALSE(result.changed);
    EXPECT_FALSE(result.savedDataDropped);
    EXPECT_TRUE(g_invalidations.empty());
}

TEST_F(DocumentVerificationOfData, AnAddedColumnInvalidatesTheDataSourcesAndKeepsTheSavedData)
{
    addTable(u"customers");
    run(m_database, "ALTER TABLE customers ADD COLUMN region VARCHAR(20);");
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    EXPECT_TRUE(result.changed);
    EXPECT_FALSE(result.savedDataDropped);
    // One call with false: the data sources are invalidated without being regenerated, and the
    // saved data stays.
    EXPECT_EQ(g_invalidations, std::vector<bool>{false});
}

TEST_F(DocumentVerificationOfData, AGoneColumnDropsTheSavedDataAndTheViewStates)
{
    addTable(u"customers");
    useField(u"customers", u"city");
    run(m_database, "ALTER TABLE customers DROP COLUMN city;");
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.savedDataDropped);
    // The order counts: first the call with false that any change to the fields brings here, then
    // one with true for the dropped saved data.
    EXPECT_EQ(g_invalidations, (std::vector<bool>{false, true}));
    VSViewStateController* states = m_document->getViewStateController();
    // A document may have no controller at all, which is as good as one without view states.
    EXPECT_TRUE(!states || states->getViewStateCount() == 0);
}

} // namespace

namespace {

// Answers every box with Cancel.
class CancellingSink : public IHostMessageSink {
public:
    // Takes the place of the current message sink until the destructor restores it, so it must not
    // outlive a sink installed after it.
    CancellingSink() : m_previous(SetHostMessageSink(this)) {}
    ~CancellingSink() override { SetHostMessageSink(m_previous); }
    int showMessageBox(const MessageBoxRequest&) override { return IDCANCEL; }

private:
    IHostMessageSink* m_previous;
};

// Covers the one-time question that verifyOldOlapReport asks. It depends on three things: the
// wizard kind, the report's version and a database field in the report. Once handled, the
// definition is marked verified and does not ask again.
class OldOlapReport : public DocumentVerification {
protected:
    void makeOlderOlapReport()
    {
        // Kind 16 together with version 7 makes the report qualify; the database field has to come
        // from the test.
        definition().setCreationWizardKind(16);
        m_document->setVersion(7, 0, 0);
    }
};

TEST_F(OldOlapReport, AnOlderOlapReportIsVerifiedOnceTheUserAgrees)
{
    addTable(u"customers");
    useField(u"customers", u"city");
    makeOlderOlapReport();
    ASSERT_EQ(definition().verifyOldOlapReport(), 0u);
    EXPECT_EQ(definition().getDatabaseVerified(), 1);
    // The first text is the question, the second the message of the verification that ran after
    // it.
    EXPECT_EQ(shownTexts(), (std::vector<std::u16string>{u"Verify Database", u"The database is up to date."}));

    // Without this, the texts of the first call would still be there and hide whether the second
    // showed anything.
    GetHeadlessMessageSink().clear();
    ASSERT_EQ(definition().verifyOldOlapReport(), 0u);
    EXPECT_TRUE(shownTexts().empty()) << "once per definition";
}

TEST_F(OldOlapReport, ACancelledQuestionLeavesTheVerificationPending)
{
    addTable(u"customers");
    useField(u"customers", u"city");
    makeOlderOlapReport();
    {
        // Lives in a block of its own, so the fixture's sink is back before the remaining checks.
        CancellingSink cancelling;
        EXPECT_EQ(definition().verifyOldOlapReport(), Status::UserCancelled);
    }
    ClearCurrentError();
    // Still 0, so a later call would ask again.
    EXPECT_EQ(definition().getDatabaseVerified(), 0);
}

TEST_F(OldOlapReport, OtherReportsAreOnlyMarkedDone)
{
    // Each row fails one condition and meets the other two. Version8, for example, has wizard kind
    // 16 and a field, but its version 8 is too new.
    struct Case {
        const char* name;
        int32_t wizard;
        uint16_t version;
        const char16_t* column;
    };
    const Case cases[] = {
        {"NotTheOlapWizard", 0, 7, u"city"},
        {"Version8", 16, 8, u"city"},
        {"NoDatabaseField", 16, 7, nullptr},
    };
    addTable(u"customers");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetHeadlessMessageSink().clear();
        // A new document per case, as the mark set by one call would silence the next.
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        RDReportDefinition& fresh = *document->getReportDefinition();
        fresh.setCreationWizardKind(c.wizard);
        document->setVersion(c.version, 0, 0);
        // A null column leaves the document without a database field.
        if (c.column) {
            RDFieldDefinition* made = nullptr;
            auto* fields = dynamic_cast<RDFieldManager*>(fresh.getFieldManager());
            ASSERT_EQ(fields->findOrCreateDatabaseField(u"orders", c.column, 11, made), 0u);
        }
        ASSERT_EQ(fresh.verifyOldOlapReport(), 0u);
        // Marked as done although nothing was asked or verified.
        EXPECT_EQ(fresh.getDatabaseVerified(), 1);
        EXPECT_TRUE(shownTexts().empty());
    }
}

} // namespace

namespace {

TEST_F(DocumentVerification, AResizedColumnResizesItsFieldDefinition)
{
    addTable(u"customers");
    RDDatabaseFieldDefinition* city = useField(u"customers", u"city");
    DBDatabaseField before;
    ASSERT_EQ(m_data->findField(u"customers", u"city", before), 0u);
    // SQLite cannot change a column's type in place, so the table is rebuilt under another name
    // and renamed. Only city differs in the end, with VARCHAR(80).
    run(m_database,
        "CREATE TABLE wider (customer_id INTEGER PRIMARY KEY, company VARCHAR(60), city VARCHAR(80),"
        " credit_limit CURRENCY); DROP TABLE customers; ALTER TABLE wider RENAME TO customers;");
    const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
    EXPECT_EQ(result.failure, 0u);
    // The same object as before: the definition is resized, not replaced, so pointers to it stay
    // valid.
    EXPECT_EQ(m_fields->findDatabaseField(u"customers", u"city"), city);
    DBDatabaseField after;
    ASSERT_EQ(m_data->findField(u"customers", u"city", after), 0u);
    // Makes sure that the column really grew; otherwise the two checks below would contradict each
    // other.
    ASSERT_GT(after.getLength(), before.getLength());
    EXPECT_EQ(city->getValueLength(), static_cast<uint32_t>(after.getLength()));
    EXPECT_NE(city->getValueLength(), static_cast<uint32_t>(before.getLength()));
}

// A definition saved with a shorter length than its column's (as reports
// saved when texts were cut to their character count) takes the column's
// length and counts as a change, so the report is saved; one that matches
// changes nothing.
TEST_F(DocumentVerification, AFieldLengthThatDiffersFromItsColumnIsAChangeToSave)
{
    addTable(u"customers");
    // Made by name, as a formula makes it, so it starts with its column's
    // length.
    RDFieldDefinition* made = nullptr;
    ASSERT_EQ(m_fields->findOrCreateDatabaseFieldByName(u"customers.city", made), 0u);
    made->addUse();
    auto* city = dynamic_cast<RDDatabaseFieldDefinition*>(made);
    ASSERT_NE(city, nullptr);
    DBDatabaseField column;
    ASSERT_EQ(m_data->findField(u"customers", u"city", column), 0u);
    // The matching length comes first, to show that verifying alone changes nothing. The second
    // round then halves it, so that a column length of 60, say, would be stored as 30 and must
    // return to 60.
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut length" : "column's length");
        if (cut)
            city->setValueLength(static_cast<uint32_t>(column.getLength()) / 2);
        m_document->setModified(FALSE, FALSE);
        const RDDatabaseVerifyResult result = VerifyReportDatabase(definition(), {});
        EXPECT_EQ(result.failure, 0u);
        EXPECT_EQ(result.changed, cut);
        // IsModified gives a BOOL, so it is compared with FALSE to get a bool that can be matched
        // with cut.
        EXPECT_EQ(m_document->IsModified() != FALSE, cut);
        EXPECT_EQ(city->getValueLength(), static_cast<uint32_t>(column.getLength()));
    }
}

} // namespace
