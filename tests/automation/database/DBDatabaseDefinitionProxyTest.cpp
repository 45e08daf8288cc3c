// The IDatabase face of a report's data interface, driven as a host drives
// it, then checked on the report definition, its tables and its document.
#include "automation/database/DBDatabaseDefinitionProxy.h"

#include "platform/user/MessageBox.h"
#include "report/document/RDPrintingProgress.h"
#include "tests/automation/database/DatabaseAutomationFixture.h"
#include "tests/report/ViewStateDoubles.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/ITableLinks.h"
#include "typelib/Lumora/LMFieldMappingType.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>

namespace {

// The code is raised by 0x200 and placed in the low half of 0x80040000. 31853 is 0x7C6D, becomes
// 0x7E6D and gives 0x80047E6D.
constexpr HRESULT databaseFailure(uint32_t code)
{
    return static_cast<HRESULT>(0x80040000u | (code + 0x200u));
}

// The report's application as a host's log-on calls reach it: records the
// arguments and answers with its own result.
class RecordingApplication final : public RDReportApplication, public IApplication {
public:
    void addOpenReport(RDReportDocument*) override {}
    void removeReportDocument(RDReportDocument*) override {}
    void releaseApplication() override {}
    // This is the one way to the IApplication face: the object's own QueryInterface refuses every
    // identifier. Other identifiers are answered with null and E_NOINTERFACE.
    HRESULT queryApplicationInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IApplication) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IApplication*>(this);
        return S_OK;
    }

    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the object lives on the test's stack; a Release must not delete
    // it, however many references callers drop.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT OpenReport(BSTR, VARIANT, IReport**) override { return E_NOTIMPL; }
    HRESULT CanClose(VARIANT_BOOL*) override { return E_NOTIMPL; }
    // The last two arguments are left out of the record, so the tests check the driver, the server
    // and the database but not these.
    HRESULT LogOnServer(BSTR dll, BSTR server, VARIANT database, VARIANT, VARIANT) override
    {
        return record(u"LogOnServer", dll, server, database);
    }
    HRESULT LogOffServer(BSTR dll, BSTR server, VARIANT database, VARIANT, VARIANT) override
    {
        return record(u"LogOffServer", dll, server, database);
    }
    HRESULT SetMorePrintEngineErrorMessages(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT SetMatchLogOnInfo(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT NewReport(IReport**) override { return E_NOTIMPL; }
    HRESULT GetVersion(short*) override { return E_NOTIMPL; }
    HRESULT LogOnServerEx(BSTR dll, BSTR server, VARIANT database, VARIANT, VARIANT, VARIANT, VARIANT) override
    {
        return record(u"LogOnServerEx", dll, server, database);
    }
    HRESULT LogOnServerWithPrivateInfo(BSTR dll, VARIANT) override
    {
        // This call has no server or database to record. The null server becomes an empty text and
        // the empty variant adds nothing, which gives LogOnServerWithPrivateInfo(lmdb_odbc,) with
        // its trailing comma.
        return record(u"LogOnServerWithPrivateInfo", dll, nullptr, VARIANT{});
    }
    HRESULT RunReportWizard(IReport*, VARIANT) override { return E_NOTIMPL; }

    // Every log-on member returns this value, so a test can set it to a failure and see whether
    // the proxy passes it on.
    HRESULT answer = S_OK;
    std::vector<std::u16string> calls;

private:
    HRESULT record(const char16_t* member, BSTR dll, BSTR server, const VARIANT& database)
    {
        // The call is written as one line of text so that a whole sequence can be compared at
        // once. Null texts are written as empty ones, and a database is added only when it arrives
        // as a VT_BSTR.
        std::u16string call = std::u16string(member) + u"(" + (dll ? dll : u"") + u"," + (server ? server : u"");
        if (database.vt == VT_BSTR)
            call += u"," + std::u16string(database.bstrVal);
        calls.push_back(call + u")");
        return answer;
    }
};

class DatabaseProxyTest : public DatabaseAutomationTest {
protected:
    // The reference leads to the options of the current definition, so a later read through it
    // sees what a call has just changed.
    RDReportOptions& options() { return document->getReportDefinition()->getReportOptions(); }
    std::u16string driverOfFirstTable()
    {
        DbHostString driver;
        EXPECT_EQ(item(1)->get_DllName(&driver.text), S_OK);
        return driver.str();
    }
};

TEST_F(DatabaseProxyTest, TheDataInterfaceHandsOutOneProxyThatIsOrphanedWithIt)
{
    // The request returns the same object with a reference of its own, which is given back by the
    // Release below.
    IDatabase* again = nullptr;
    ASSERT_EQ(report->get_Database(&again), S_OK);
    EXPECT_EQ(again, database.get()) << "made on the first request and kept";
    again->Release();
    auto support = ComPtr<ISupportErrorInfo>::query(database.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDatabase), S_OK);
    // Rich error information is announced for IDatabase alone; another interface gets S_FALSE,
    // which is an answer and not a failure.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDatabaseTables), S_FALSE);
    ComPtr<IReport> parent;
    ASSERT_EQ(database->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(parent.get()), static_cast<IUnknown*>(report.get()));

    // The definition goes while the test still holds the proxy. The object itself stays usable as
    // a COM object, but its members have nothing left to work on and answer E_POINTER.
    document->setReportDefinition(nullptr);
    ComPtr<IDatabaseTables> orphanTables;
    EXPECT_EQ(database->get_Tables(orphanTables.out()), E_POINTER);
    EXPECT_FALSE(orphanTables);
    EXPECT_EQ(database->Verify(), E_POINTER);
    DbHostString location;
    EXPECT_EQ(database->get_DictionaryLocation(&location.text), E_POINTER);
}

TEST_F(DatabaseProxyTest, SetDataSourceChecksItsTableNumberAndTagBeforeTheTableTakesTheData)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    // Adding the table is part of the setup, so its changes are forgotten before the test checks
    // that refused calls leave the report unmodified.
    forgetChanges();
    // Both variants are shared by several cases, so they are cleared once after the loop and not
    // with each case.
    VARIANT text = dbArgText(u"no object");
    VARIANT word = dbArgText(u"1");
    const struct {
        const char* name;
        VARIANT data;
        VARIANT tag;
        VARIANT table;
        HRESULT expected;
    } cases[] = {
        // Table 1 and tag 3 by default: the table's engine refuses a text.
        {"defaults", text, dbArgMissing(), dbArgMissing(), databaseFailure(31853)},
        {"table 1, tag 3 given", text, dbArgShort(3), dbArgLong(1), databaseFailure(31853)},
        {"an integer as data", dbArgLong(4), dbArgMissing(), dbArgMissing(), E_NOTIMPL},
        {"table 0", text, dbArgMissing(), dbArgLong(0), DISP_E_BADINDEX},
        {"table Count + 1", text, dbArgMissing(), dbArgLong(2), DISP_E_BADINDEX},
        {"a text as table number", text, dbArgMissing(), word, DISP_E_TYPEMISMATCH},
        {"a text as tag", text, word, dbArgLong(1), DISP_E_TYPEMISMATCH},
        {"the table number is checked first", text, word, dbArgLong(7), DISP_E_TYPEMISMATCH},
    };
    // The report has one table, so 0 and 2 miss the valid range on either side. In the last case
    // table 7 is out of range as well, but the text given as tag decides the result:
    // DISP_E_TYPEMISMATCH and not DISP_E_BADINDEX.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(database->SetDataSource(c.data, c.tag, c.table), c.expected);
        EXPECT_FALSE(document->IsModified());
    }
    VariantClear(&text);
    VariantClear(&word);
}

TEST_F(DatabaseProxyTest, ConvertDatabaseDriverVerifiesAtOnceOrAtTheNextPrint)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    // The option is switched off first, so a 1 read later can only come from
    // ConvertDatabaseDriver. The changes are forgotten after this call because setting the option
    // is not what is being tested.
    ASSERT_EQ(report->put_VerifyOnEveryPrint(VARIANT_FALSE), S_OK);
    forgetChanges();
    DbHostString driver(u"lmdb_sqlite");

    // With VARIANT_TRUE the views are told of the changed database at once and the option stays
    // off.
    ASSERT_EQ(database->ConvertDatabaseDriver(driver.text, VARIANT_TRUE), S_OK);
    EXPECT_EQ(view.hints, std::vector<int32_t>{HintDatabaseChanged});
    EXPECT_EQ(options().getVerifyOnEveryPrint(), 0) << "verified now, not at printing";
    EXPECT_TRUE(document->IsModified());

    forgetChanges();
    // With VARIANT_FALSE no view is told anything. The check is put off by switching on
    // verification at printing, and the report still counts as modified.
    ASSERT_EQ(database->ConvertDatabaseDriver(driver.text, VARIANT_FALSE), S_OK);
    EXPECT_TRUE(view.hints.empty());
    EXPECT_EQ(options().getVerifyOnEveryPrint(), 1);
    EXPECT_TRUE(document->IsModified());
    // The driver was given without an extension and reads back with .dll added.
    EXPECT_EQ(driverOfFirstTable(), u"lmdb_sqlite.dll");
}

TEST_F(DatabaseProxyTest, ConvertDatabaseDriverRefusesAPathOrADriverOffTheAllowList)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    ASSERT_EQ(report->put_VerifyOnEveryPrint(VARIANT_FALSE), S_OK);
    forgetChanges();
    // The names cover a relative path, an absolute path, an unlisted name that starts like a known
    // one and an empty text. All four must end in the same error.
    for (const char16_t* name : {u"../lib/x.so", u"lmdb_other", u"/opt/lmdb_odbc.so", u""}) {
        SCOPED_TRACE(ToUtf8(name));
        DbHostString driver(name);
        // A conversion with VARIANT_FALSE would switch the verify option on. Its staying at 0,
        // with the driver and the views unchanged, shows that the name is refused before anything
        // is touched.
        EXPECT_EQ(database->ConvertDatabaseDriver(driver.text, VARIANT_FALSE), databaseFailure(31853));
        EXPECT_NE(takeDbErrorDescription().find(u"Invalid Argument provided."), std::u16string::npos);
        EXPECT_EQ(driverOfFirstTable(), u"lmdb_sqlite.dll");
        EXPECT_EQ(options().getVerifyOnEveryPrint(), 0);
        EXPECT_FALSE(document->IsModified());
        EXPECT_TRUE(view.hints.empty());
    }
}

TEST_F(DatabaseProxyTest, VerifyAsksAboutAGoneTableOnlyWhenFieldMappingPrompts)
{
    // The test drops tables, so it works on its own copy and leaves the shared sample database as
    // it is.
    TemporaryFolder folder;
    const std::filesystem::path copy = folder.path() / "copy.sqlite";
    std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, copy);
    DbHostString location(FromUtf8(copy.string()).c_str());
    VARIANT driver = dbArgText(u"lmdb_sqlite");
    for (const char16_t* name : {u"employees", u"products"}) {
        VARIANT subLocation = dbArgText(name);
        ASSERT_EQ(tables->Add(location.text, subLocation, dbArgMissing(), dbArgMissing(), driver, dbArgMissing(),
                      dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing()),
            S_OK);
        VariantClear(&subLocation);
    }
    VariantClear(&driver);
    // Each drop uses a separate connection that is closed again before Verify runs, so the report
    // meets a finished change in the file. The lambda returns nothing, as ASSERT requires.
    const auto dropTable = [&](const char* sql) {
        sqlite3* opened = nullptr;
        ASSERT_EQ(sqlite3_open(copy.string().c_str(), &opened), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(opened, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(opened);
    };

    dropTable("DROP TABLE employees;");
    ASSERT_EQ(report->put_FieldMappingType(lmPromptFieldMapping), S_OK);
    // The sink is shared, so it is emptied first and then holds only the messages of the Verify
    // that follows.
    GetHeadlessMessageSink().clear();
    (void)database->Verify();
    EXPECT_EQ(GetHeadlessMessageSink().shown().size(), 1u) << "prompted mapping asks about the gone table";

    // The second half needs a table that has not yet been asked about, so it drops the other one.
    dropTable("DROP TABLE products;");
    ASSERT_EQ(report->put_FieldMappingType(lmAutoFieldMapping), S_OK);
    GetHeadlessMessageSink().clear();
    (void)database->Verify();
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty()) << "automatic mapping asks nothing";
    EXPECT_EQ(dataInterface()->findTableByAlias(u"products"), nullptr) << "the gone table went without asking";
    // Nothing is left in the shared sink for the tests that run later.
    GetHeadlessMessageSink().clear();
}

TEST_F(DatabaseProxyTest, LogOnIsForwardedToTheReportsApplicationAndRefusedWhilePrinting)
{
    RecordingApplication application;
    // The document is given the address of a local object, so it has to be detached again before
    // the test returns.
    document->setApplication(&application);
    DbHostString dll(u"lmdb_odbc"), server(u"db.example");
    VARIANT name = dbArgText(u"sales");
    EXPECT_EQ(database->LogOnServer(dll.text, server.text, name, dbArgMissing(), dbArgMissing()), S_OK);
    EXPECT_EQ(database->LogOffServer(dll.text, server.text, name, dbArgMissing(), dbArgMissing()), S_OK);
    // From here on the application answers with a failure, so E_FAIL from the next two calls shows
    // that the proxy returns the answer unchanged.
    application.answer = E_FAIL;
    EXPECT_EQ(database->LogOnServerEx(dll.text, server.text, name, dbArgMissing(), dbArgMissing(), dbArgMissing(),
                  dbArgMissing()),
        E_FAIL)
        << "the application's answer is the result";
    EXPECT_EQ(database->LogOnServerWithPrivateInfo(dll.text, dbArgLong(5)), E_FAIL);
    EXPECT_EQ(application.calls, (std::vector<std::u16string>{u"LogOnServer(lmdb_odbc,db.example,sales)",
                                     u"LogOffServer(lmdb_odbc,db.example,sales)",
                                     u"LogOnServerEx(lmdb_odbc,db.example,sales)",
                                     u"LogOnServerWithPrivateInfo(lmdb_odbc,)"}));
    {
        // Printing counts as in progress for as long as this object lives, which is why it has a
        // scope of its own.
        const RDPrintingInProgress printing(*document);
        // The application would still answer E_FAIL, so E_ACCESSDENIED comes from the proxy
        // itself. The number of recorded calls stays at four because the call is not passed on.
        EXPECT_EQ(database->LogOnServer(dll.text, server.text, name, dbArgMissing(), dbArgMissing()), E_ACCESSDENIED);
    }
    EXPECT_EQ(application.calls.size(), 4u);
    EXPECT_FALSE(document->IsModified()) << "a log-on changes nothing in the report";
    VariantClear(&name);
    // The fixture's document outlives the local application, so the pointer is taken back here.
    // The checks above are all EXPECT, so a failed one does not skip this line.
    document->setApplication(nullptr);
}

TEST_F(DatabaseProxyTest, TheDictionaryLocationOfAReportWithoutTablesIsEmptyAndAPutStillAnnounces)
{
    DbHostString location;
    ASSERT_EQ(database->get_DictionaryLocation(&location.text), S_OK);
    // An absent location must still be a real, empty text; a null result would be refused here.
    ASSERT_NE(location.text, nullptr);
    EXPECT_EQ(location.str(), u"");
    DbHostString given(u"/srv/dictionary");
    // There is no table whose location could change, yet the put tells the views and marks the
    // report as modified.
    ASSERT_EQ(database->put_DictionaryLocation(given.text), S_OK);
    EXPECT_EQ(view.hints, std::vector<int32_t>{HintDataSourceChanged});
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(database->put_DictionaryLocation(nullptr), E_POINTER);
}

TEST_F(DatabaseProxyTest, ANewDataPlaceLetsGoOfTheViewStatesNoViewHolds)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    struct Change {
        const char* what;
        std::function<HRESULT()> make;
    };
    // Both ways of moving the data run through the same steps below. The lambdas return an
    // HRESULT, so they use EXPECT inside and leave the ASSERT to the caller.
    const Change changes[] = {
        {"dictionary location",
            [this] {
                DbHostString given(u"/srv/dictionary");
                return database->put_DictionaryLocation(given.text);
            }},
        {"table location",
            [this] {
                ComPtr<IDatabaseTable> table;
                EXPECT_EQ(tables->get_Item(1, table.out()), S_OK);
                DbHostString location(samplePath().c_str());
                DbHostString subLocation(u"customers");
                DbHostString connect(u"");
                return table->SetTableLocation(location.text, subLocation.text, connect.text);
            }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The controller is fetched anew in each round because the previous round ended with it
        // gone. This getter provides one again, while findViewStates reports null when there is
        // none.
        VSViewStateController* states = document->getViewStateController();
        ASSERT_NE(states, nullptr);
        auto* shown = new reporttest::TestViewState(document, new reporttest::TestParameterSet(document, 1, u"a"));
        auto* idle = new reporttest::TestViewState(document, new reporttest::TestParameterSet(document, 2, u"b"));
        // Only this state is marked as held by a view; the idle one is left unmarked and has to
        // disappear at the first change.
        shown->inUse = true;
        ASSERT_TRUE(states->addViewState(shown));
        ASSERT_TRUE(states->addViewState(idle));
        // Adding the states is setup, so the hint checked below comes from the change alone.
        forgetChanges();

        ASSERT_EQ(change.make(), S_OK);
        EXPECT_EQ(view.hints, std::vector<int32_t>{HintDataSourceChanged});
        // The state a view holds stays; with it gone the controller goes too.
        ASSERT_EQ(document->findViewStates(), states);
        ASSERT_EQ(states->getViewStateCount(), 1);
        EXPECT_EQ(states->getViewState(0), shown);
        // Once no view holds the last state, the same change removes it and the controller with
        // it. Neither states nor shown may be dereferenced after that.
        shown->inUse = false;
        ASSERT_EQ(change.make(), S_OK);
        EXPECT_EQ(document->findViewStates(), nullptr);
    }
}

TEST_F(DatabaseProxyTest, TheLinksCountTheReportsLinks)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    ComPtr<ITableLinks> links;
    ASSERT_EQ(database->get_Links(links.out()), S_OK);
    // The count starts at -1, which no list size can equal, so the comparison with the engine's
    // list fails if nothing is written.
    LONG counted = -1;
    ASSERT_EQ(links->get_Count(&counted), S_OK);
    EXPECT_EQ(counted, dataInterface()->getLinks().getSize());
    ComPtr<IDatabase> parent;
    ASSERT_EQ(links->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(parent.get(), database.get());
}

TEST_F(DatabaseProxyTest, AddOLEDBSourceNeedsBothTexts)
{
    DbHostString connection(u"Provider=x"), empty(u"");
    // Each text is left empty in turn while the other is filled, so neither can stand in for the
    // other. The count afterwards shows that no table was added.
    EXPECT_EQ(database->AddOLEDBSource(connection.text, empty.text), E_INVALIDARG);
    EXPECT_EQ(database->AddOLEDBSource(empty.text, connection.text), E_INVALIDARG);
    EXPECT_EQ(count(), 0);
}

TEST_F(DatabaseProxyTest, AddADOCommandReadsTextsButRefusesAMissingCommand)
{
    VARIANT connection = dbArgText(u"Provider=x");
    // The connection alone is not enough: the missing command is refused by its type. The next
    // call turns this around, with a number as the connection and a text as the command, and ends
    // the same way.
    EXPECT_EQ(database->AddADOCommand(connection, dbArgMissing()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(database->AddADOCommand(dbArgLong(1), connection), DISP_E_TYPEMISMATCH);
    VariantClear(&connection);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(document->IsModified());
}

} // namespace
