// The OLAP cube location dialog on the OLAP sample's grid, as a person
// meets it: the three fields it shows, Select through a scripted
// connection browser (the parser's error, a server under ASHOST, the driver
// library, credentials never stored), and what OK hands the location update.
#include "designer/experts/OlapConnectionBrowser.h"
#include "designer/experts/VOlapGridSetLocationDialog.h"

#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "commands/analysis/VOlapGridSetLocation.h"
#include "database/olap/OlapConnectionCipher.h"
#include "designer/experts/DesignerExperts.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/FileDialogs.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/tools/lumora/OlapSampleFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What the scripted browser answers, and how often it was asked.
CString olapLocationBrowserAnswer;
// Non-zero makes the scripted browser fail with that number. These values outlive a single test,
// so SetUp puts the answer, the status and the call count back before each one. The current
// connection is just what the latest call left there, so read it only after a call in the same
// test.
uint32_t olapLocationBrowserStatus = 0;
int olapLocationBrowserCalls = 0;
CString olapLocationBrowserCurrent;

// Stands in for the person at the connection browser. The call is counted and the request's
// current connection kept before the status is looked at, so a failing run is recorded too. On
// failure the connection argument stays as the caller passed it.
uint32_t olapLocationScriptedBrowser(const OlapConnectionBrowseRequest& request, CString& connection)
{
    ++olapLocationBrowserCalls;
    olapLocationBrowserCurrent = request.currentConnection;
    if (olapLocationBrowserStatus)
        return ReportError(olapLocationBrowserStatus);
    connection = olapLocationBrowserAnswer;
    return 0;
}

// The fields as they were when OK or Cancel ended the dialog.
class OlapLocationTestDialog : public VOlapGridSetLocationDialog {
public:
    using VOlapGridSetLocationDialog::VOlapGridSetLocationDialog;
    void OnOK() override
    {
        // The controls are read before the base class handles the button, because the test can
        // look at the fields only after the dialog has ended.
        keep();
        VOlapGridSetLocationDialog::OnOK();
    }
    void OnCancel() override
    {
        keep();
        VOlapGridSetLocationDialog::OnCancel();
    }
    std::u16string fields[3];

private:
    void keep()
    {
        // Relies on the three edit controls having consecutive ids from ServerTypeEdit on: 0 is
        // the server type, 1 the server name, 2 the cube. Renumbering one of them would make a
        // test compare the wrong box. A text longer than 511 characters is cut.
        for (int i = 0; i < 3; ++i) {
            char16_t text[512] = {};
            ::GetDlgItemTextW(m_hWnd, ServerTypeEdit + i, text, 512);
            fields[i] = text;
        }
    }
};

class OlapLocationDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside the helper only leaves the helper, so the macro is needed to stop
        // SetUp before it opens a report that was not written.
        ASSERT_NO_FATAL_FAILURE(WriteOlapSampleBesideItsCube("sales-olap.rpt", m_folder.path(), m_report));
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(m_report.string()), CSDoc::OpenReadOnlyDenyWrite,
                      FALSE),
            0u);
        m_grid = dynamic_cast<RDOlapGridObject*>(m_document->getReportDefinition()->getOlapGridObjectAt(0));
        ASSERT_NE(m_grid, nullptr);
        // The browser is a process-wide setting. The one found here is kept for TearDown to put
        // back, so that the script does not leak into other tests.
        m_previousBrowser = InstallOlapConnectionBrowser(olapLocationScriptedBrowser);
        olapLocationBrowserAnswer = CString();
        olapLocationBrowserStatus = 0;
        olapLocationBrowserCalls = 0;
        // Several tests compare the complete list of shown messages or count the file dialogs, so
        // anything an earlier test left in the sinks would break them.
        GetHeadlessFileDialogSink().clear();
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        InstallOlapConnectionBrowser(m_previousBrowser);
        // Failing selections go through ReportError, so the current error is cleared and the next
        // test starts without it.
        ClearCurrentError();
    }
    CString cubeFile() const { return CString::FromUtf8((m_folder.path() / "cubes" / "sales.xml").string()); }
    CString databaseFile() const
    {
        return CString::FromUtf8((m_folder.path() / "database" / "sample.sqlite").string());
    }
    // Builds the connection text a person would bring back for the sample: DATASOURCE is the cube
    // file, DATABASE the sqlite file, CUBE is Sales. The extra text is appended as it is, so it
    // must bring its own leading semicolon, as in ";USER=ann".
    CString sampleAnswer(const CString& extra = CString()) const
    {
        return CString(u"DATASOURCE=\"") + cubeFile() + CString(u"\";DATABASE=\"") + databaseFile()
            + CString(u"\";CUBE=\"Sales\"") + extra;
    }
    // The model keeps its connection text enciphered, so tests that look for words in it must
    // decipher it first. EXPECT is used because an ASSERT cannot stand in a function that returns
    // a value.
    static CString plainOf(const CString& stored)
    {
        CString plain;
        EXPECT_EQ(DecipherOlapConnectionString(stored, plain, 0), 0u);
        return plain;
    }

    TestModule m_module;
    // The order of the members matters. The registry folder and the report path are built from
    // m_folder, so it must come before them, and since members are destroyed in reverse, the
    // document goes before the folder that holds its file.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "sales-olap.rpt";
    formatdialogtest::FormatDialogResources m_resources;
    std::unique_ptr<RDReportDocument> m_document;
    // Belongs to the document and is valid only as long as m_document lives.
    RDOlapGridObject* m_grid = nullptr;
    OlapConnectionBrowser m_previousBrowser = nullptr;
};

TEST_F(OlapLocationDialogTest, TheGridsLocationIsShownInTheThreeFields)
{
    VOlapGridSetLocationModel model(*m_grid);
    OlapLocationTestDialog dialog(model, nullptr);
    // In these scripts "click 2" is Cancel and "click 1" is OK, the values of IDCANCEL and IDOK.
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 2\n"), IDCANCEL);
    EXPECT_EQ(dialog.fields[0], u"LMOLAP");
    const RDOlapCubeInfo* cube = m_grid->getOlapGridDefinition()->getCubeInfo();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(dialog.fields[1], std::u16string(CString(cube->getText(RDOlapCubeInfo::ServerName)).view()));
    EXPECT_EQ(dialog.fields[2], u"Sales");
    // Opening the dialog and leaving it must not start the browser; only Select does.
    EXPECT_EQ(olapLocationBrowserCalls, 0);
}

TEST_F(OlapLocationDialogTest, AGridWithoutCubeInfoShowsEmptyFieldsAndOkMakesNone)
{
    RDOlapGridDefinition* definition = m_grid->getOlapGridDefinition();
    ASSERT_NE(definition, nullptr);
    // The cube info is taken away before the model is made, so the model starts from a grid that
    // has none.
    definition->setCubeInfo(nullptr);
    VOlapGridSetLocationModel model(*m_grid);
    OlapLocationTestDialog dialog(model, nullptr);
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 1\n"), IDOK);
    for (const std::u16string& field : dialog.fields)
        EXPECT_TRUE(field.empty());
    // A made-up non-null pointer that is never dereferenced. It proves that createCubeInfo writes
    // null itself: starting from nullptr, the check below would pass even if the call left the
    // argument alone.
    RDOlapCubeInfo* cube = reinterpret_cast<RDOlapCubeInfo*>(1);
    EXPECT_EQ(model.createCubeInfo(cube), 0u);
    EXPECT_EQ(cube, nullptr);
}

TEST_F(OlapLocationDialogTest, SelectShowsTheChosenCubeAndTheDriverBecomesTheOlapLibrary)
{
    VOlapGridSetLocationModel model(*m_grid);
    EXPECT_TRUE(model.getDriverLibrary().IsEmpty()) << "the sample names no driver library";
    olapLocationBrowserAnswer = sampleAnswer();
    OlapLocationTestDialog dialog(model, nullptr);
    // Control 1004 is Select. The scripted browser answers at once, and OK then ends the dialog
    // with the new location in its fields.
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 1004\nclick 1\n"), IDOK);
    EXPECT_EQ(olapLocationBrowserCalls, 1);
    EXPECT_EQ(dialog.fields[0], std::u16string(cubeFile().view())) << "the data source";
    EXPECT_EQ(dialog.fields[1], std::u16string(databaseFile().view())) << "the server: DATABASE here";
    EXPECT_EQ(dialog.fields[2], u"Sales");
    // The answer names no driver, yet the library is set after Select. It was empty before, as
    // checked above, so the value comes from the selection.
    EXPECT_EQ(model.getDriverLibrary(), CString(u"lmdb_olap.dll"));
    EXPECT_TRUE(formatdialogtest::ShownMessageTexts().empty());
    // The browser was told where the grid is now.
    EXPECT_NE(olapLocationBrowserCurrent.Find(u"cubes/sales.xml"), -1);
}

TEST_F(OlapLocationDialogTest, AServerUnderAshostOnlyIsShown)
{
    VOlapGridSetLocationModel model(*m_grid);
    // There is no DATABASE here, so the server field has to come from ASHOST. The values also
    // stand without quotes, unlike those of sampleAnswer, and must be read just the same.
    olapLocationBrowserAnswer = CString(u"DATASOURCE=Provider;ASHOST=analysis7;CUBE=Budget");
    OlapLocationTestDialog dialog(model, nullptr);
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 1004\nclick 1\n"), IDOK);
    EXPECT_EQ(dialog.fields[0], u"Provider");
    EXPECT_EQ(dialog.fields[1], u"analysis7");
    EXPECT_EQ(dialog.fields[2], u"Budget");
}

TEST_F(OlapLocationDialogTest, ATextWithoutCubeShowsTheParsersErrorAndChangesNothing)
{
    VOlapGridSetLocationModel model(*m_grid);
    // Kept to show that the refused text leaves the stored connection exactly as it was, and not
    // only the visible fields.
    const CString before = model.getConnectionText();
    olapLocationBrowserAnswer = CString(u"DATASOURCE=\"x.xml\";DATABASE=\"y.sqlite\"");
    OlapLocationTestDialog dialog(model, nullptr);
    // The browser itself succeeds here; it is reading its answer that fails, for want of a CUBE.
    // The dialog stays open after the message, so the script needs Cancel to end it.
    ASSERT_EQ(formatdialogtest::RunFormatDialog(dialog, "click 1004\nclick 2\n"), IDCANCEL);
    EXPECT_EQ(formatdialogtest::ShownMessageTexts(), (std::vector<std::u16string>{u"Reading OLAP meta data failed."}));
    EXPECT_EQ(dialog.fields[0], u"LMOLAP");
    EXPECT_EQ(dialog.fields[2], u"Sales");
    EXPECT_EQ(model.getConnectionText(), before);
    EXPECT_TRUE(model.getDriverLibrary().IsEmpty());
}

TEST_F(OlapLocationDialogTest, ACancelledBrowserShowsNothingAndAFailedOneItsMessage)
{
    VOlapGridSetLocationModel model(*m_grid);
    // Status 14597 is the cancelled browser: select returns false and no message appears. Status
    // 31794 is a real failure, which also returns false but shows its text. Both leave the server
    // type at LMOLAP.
    olapLocationBrowserStatus = 14597;
    EXPECT_FALSE(model.select(nullptr));
    EXPECT_TRUE(formatdialogtest::ShownMessageTexts().empty());
    olapLocationBrowserStatus = 31794;
    EXPECT_FALSE(model.select(nullptr));
    EXPECT_EQ(formatdialogtest::ShownMessageTexts(), (std::vector<std::u16string>{u"OLAP Cube connection failed."}));
    EXPECT_EQ(model.getServerType(), CString(u"LMOLAP"));
}

TEST_F(OlapLocationDialogTest, TheStoredLocationHasNoCredentials)
{
    VOlapGridSetLocationModel model(*m_grid);
    olapLocationBrowserAnswer = sampleAnswer(CString(u";USER=ann;Password=secret;PWD=other"));
    ASSERT_TRUE(model.select(nullptr));
    const CString plain = plainOf(model.getConnectionText());
    // Must come before the loop. If deciphering gave an empty text, each search for a credential
    // would find nothing and the test would pass for the wrong reason.
    EXPECT_NE(plain.Find(u"CUBE"), -1) << plain.ToUtf8();
    for (const char16_t* kept : {u"USER", u"ann", u"secret", u"other", u"Password", u"PWD"})
        EXPECT_EQ(plain.Find(kept), -1) << plain.ToUtf8();
    RDOlapCubeInfo* cube = nullptr;
    ASSERT_EQ(model.createCubeInfo(cube), 0u);
    ASSERT_NE(cube, nullptr);
    // The credentials must be missing from the cube info handed to the location update too, and
    // not only from the model's own text.
    EXPECT_EQ(cube->getPlainConnectionString().Find(u"secret"), -1);
    EXPECT_EQ(CString(cube->getText(RDOlapCubeInfo::DriverName)), CString(u"lmdb_olap.dll"));
}

TEST_F(OlapLocationDialogTest, TheLocationUpdateRunsTheDialogOnceInstalled)
{
    // Connects the dialog to the location update, so that doModal below runs it without the test
    // creating a dialog itself.
    InstallDesignerExperts();
    olapLocationBrowserAnswer = sampleAnswer();
    InputDriver driver;
    std::istringstream script("click 1004\nclick 1\n");
    std::string error;
    ASSERT_TRUE(driver.readScript(script, error)) << error;
    EventSource* previous = SetEventSource(&driver);
    VOlapGridSetLocation location(*m_grid, nullptr);
    const int result = location.doModal();
    // The driver is a local object, so the previous event source is put back, and the installed
    // dialog removed, before the asserts. A failing assert would otherwise return with the event
    // source still pointing at a destroyed driver.
    SetEventSource(previous);
    (void)VOlapGridSetLocation::install(nullptr);
    ASSERT_EQ(result, IDOK);
    ASSERT_NE(location.getCubeInfo(), nullptr);
    EXPECT_EQ(CString(location.getCubeInfo()->getText(RDOlapCubeInfo::ServerName)), databaseFile());
}

TEST_F(OlapLocationDialogTest, TheCubeDescriptionBrowserProposesTheGridsCube)
{
    // Without an installed browser, select falls back to the one that asks for a cube description
    // through a file dialog. Headless, that dialog records its request and cancels, so the
    // proposed file name can be read from the sink.
    InstallOlapConnectionBrowser(nullptr);
    VOlapGridSetLocationModel model(*m_grid);
    EXPECT_FALSE(model.select(nullptr)) << "the headless file dialog cancels";
    EXPECT_TRUE(formatdialogtest::ShownMessageTexts().empty());
    ASSERT_EQ(GetHeadlessFileDialogSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessFileDialogSink().shown()[0].fileName, std::u16string(cubeFile().view()));
}

} // namespace
