// The application object as a host drives it: made through its class
// factory, used through IApplication (and by names through IDispatch),
// then checked on the reports it opened or made.
#include "automation/application/CMApplication.h"
#include "automation/designer/CMDesignerReport.h"
#include "automation/designer/DesignerReportExperts.h"

#include "database/connections/QEEngineComponent.h"
#include "database/engine/DBDatabaseOptions.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/mfc/documents/CView.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDPrintingProgress.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// 0x80040000 | (status + 0x200), the result of a reported engine status.
constexpr HRESULT statusResult(uint32_t status)
{
    // The OR acts as an addition only while status + 0x200 stays below 0x10000. For example 31832
    // is 0x7C58, the sum is 0x7E58 and the result is 0x80047E58.
    return MakeHResult(0x80040000u | (status + 0x200u));
}

// The variant holds a plain number and owns nothing, so callers pass it on without a VariantClear.
VARIANT hostInteger(VARTYPE type, LONG value)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = type;
    // The member written has to match vt, because a reader picks the union member by it. With
    // VT_I2 the value is cut to 16 bits, and -1 is stored as 0xFFFF.
    if (type == VT_I2)
        variant.iVal = static_cast<SHORT>(value);
    else
        variant.lVal = value;
    return variant;
}

// The report gallery as a user who cancels it.
class GalleryDouble final : public IDesignerReportExperts {
public:
    // Installing returns the gallery that was set before, and the destructor puts that one back.
    // Doubles therefore have to end in the reverse order of their making, which scoped locals do
    // by themselves.
    GalleryDouble() : m_previous(SetDesignerReportExperts(this)) {}
    ~GalleryDouble() override { SetDesignerReportExperts(m_previous); }
    // A copy would restore the previous gallery a second time when it is destroyed, so copying is
    // ruled out.
    GalleryDouble(const GalleryDouble&) = delete;
    GalleryDouble& operator=(const GalleryDouble&) = delete;

    // The report and the integer are left untouched. A caller sees nothing but the cancel and the
    // raised counter.
    int runReportGallery(RDReportDocument&, int32_t&) override
    {
        ++galleries;
        return IDCANCEL;
    }

    int galleries = 0;

private:
    // Kept only to be put back; it is not owned here.
    IDesignerReportExperts* m_previous;
};

// Automation passes an omitted optional argument as a VT_ERROR variant. Only the type is filled in
// here, and scode is not set.
VARIANT hostMissing()
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_ERROR;
    return variant;
}

// The description of the thread's error information, empty without one.
std::u16string hostErrorText()
{
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands the error object over and clears it from the thread, so the text can be
    // read once per failure. A second call without a new error gives the empty string.
    if (GetErrorInfo(0, info.out()) != S_OK || !info)
        return {};
    BSTR text = nullptr;
    if (FAILED(info->GetDescription(&text)) || !text)
        return {};
    // The length comes from the BSTR itself, not from a search for a terminator. The text is
    // copied before the BSTR, which belongs to the caller, is freed.
    std::u16string result(text, SysStringLen(text));
    SysFreeString(text);
    return result;
}

// Fails every creation of the engine session with 31832.
uint32_t failingEngineSession(IUnknown** session)
{
    *session = nullptr;
    // The status returned is what the creation test later finds, in statusResult's form, as the
    // result of CreateInstance.
    return ReportError(31832);
}

// Gives each test one running application, with the engine session creator taken out so that a
// test decides for itself whether a session can be made. Tests reach the public side through
// m_application and the implementation behind it through application().
class ApplicationHostTest : public ::testing::Test {
protected:
    ApplicationHostTest()
    {
        // The module's string table gives the error texts.
        AfxSetInstanceHandle(ModuleInstanceHandle());
        // This has to come before create(), because it is the first application that makes the
        // engine session. The creator found here is kept for the destructor.
        m_previousCreator = SetEngineSessionCreator(nullptr);
        m_application = create();
    }
    ~ApplicationHostTest() override
    {
        // The application goes while the module is still alive and before the creator is restored.
        // A test that has already released it leaves an empty pointer here, and the reset does
        // nothing.
        m_application.reset();
        SetEngineSessionCreator(m_previousCreator);
    }

    // A new application through the class factory, as a host makes it.
    static ComPtr<IApplication> create(HRESULT* result = nullptr)
    {
        // The factory is a static object of the class, and its interface is used here without a
        // Release.
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        IApplication* made = nullptr;
        const HRESULT created = factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(&made));
        if (result)
            *result = created;
        // The reference that CreateInstance handed out is taken over without another AddRef. After
        // a refused creation made is still null and the caller gets an empty pointer.
        return ComPtr<IApplication>::adopt(made);
    }

    // Goes from the COM interface back to the C++ object that implements it. It needs a live
    // m_application, so it cannot be used after a test has reset that pointer.
    CMApplication& application() { return *static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get())); }

    // Only composes a path inside the test's own folder and creates nothing, so it also serves for
    // files that are meant to be absent.
    std::u16string pathOf(const char* name) const { return FromUtf8((m_folder.path() / name).string()); }

    // A report file made by NewReport and saved, for OpenReport.
    std::u16string savedReport()
    {
        IReport* made = nullptr;
        EXPECT_EQ(m_application->NewReport(&made), S_OK);
        const std::u16string path = pathOf("saved.rpt");
        // The list counts from 0, and the report just made is its only entry.
        RDReportDocument* document = application().getReportDocument(0);
        EXPECT_TRUE(document && document->saveByPath(path.c_str(), 0));
        // This was the last reference, so the report closes and leaves the list. Tests that open
        // the path afterwards read the file and start from a count of 0.
        made->Release();
        EXPECT_EQ(application().getReportCount(), 0);
        return path;
    }

    // The caller's report is replaced in either case: by the opened one, whose reference it then
    // holds, or by an empty pointer after a failure.
    HRESULT open(const std::u16string& path, VARIANT method, ComPtr<IReport>& report)
    {
        BSTR name = SysAllocString(path.c_str());
        IReport* opened = nullptr;
        const HRESULT result = m_application->OpenReport(name, method, &opened);
        // An input BSTR stays with its caller, so it is freed here whether or not the open
        // succeeded.
        SysFreeString(name);
        report = ComPtr<IReport>::adopt(opened);
        return result;
    }

    // Members are destroyed in reverse order, so the module, declared first, outlives the reports,
    // the folder and the application.
    PEApp m_module;
    AutomationTestReports m_reports;
    TemporaryFolder m_folder;
    ComPtr<IApplication> m_application;

private:
    EngineSessionCreator m_previousCreator = nullptr;
};

TEST_F(ApplicationHostTest, TheApplicationAnswersItsFacesAndSupportsErrorInfoForIApplicationAlone)
{
    ASSERT_TRUE(m_application);
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(m_application->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.out())), S_OK);
    // IApplication is a dual interface: the IDispatch a script gets is the same pointer, not a
    // separate object.
    EXPECT_EQ(static_cast<void*>(dispatch.get()), static_cast<void*>(m_application.get()));
    ComPtr<IDApplication> designer;
    EXPECT_EQ(m_application->QueryInterface(IID_IDApplication, reinterpret_cast<void**>(designer.out())), S_OK);
    ComPtr<IConnectionPointContainer> points;
    EXPECT_EQ(m_application->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(points.out())),
        S_OK);
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(m_application->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IApplication), S_OK);
    // S_FALSE tells a host that failures of this interface carry no error information it could
    // read.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDApplication), S_FALSE);
}

TEST_F(ApplicationHostTest, GetVersionAnswers2304ThroughTheInterfaceAndByName)
{
    SHORT version = 0;
    ASSERT_EQ(m_application->GetVersion(&version), S_OK);
    EXPECT_EQ(version, 2304);

    // GetIDsOfNames takes its names through a pointer to non-const text, hence the cast of the
    // literal.
    LPOLESTR name = const_cast<LPOLESTR>(u"GetVersion");
    DISPID id = 0;
    ASSERT_EQ(m_application->GetIDsOfNames(GUID_NULL, &name, 1, 0, &id), S_OK);
    // Hosts may keep the number and call by it without asking again, so the identifier is checked
    // as well as the name.
    EXPECT_EQ(id, 0x1d6);
    DISPPARAMS none;
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(m_application->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I2);
    EXPECT_EQ(result.iVal, 2304);
}

// Every accepted form of the open method opens the report in the list;
// the others are refused before any file is touched.
TEST_F(ApplicationHostTest, OpenReportTakesTheLow16BitsOfTheMethodAndRefusesTheRest)
{
    const std::u16string path = savedReport();
    // The variant below holds only the address of this number, so it has to live until the loop
    // has ended.
    LONG referenced = 1;
    VARIANT byReference;
    VariantInit(&byReference);
    byReference.vt = VT_I4 | VT_BYREF;
    byReference.plVal = &referenced;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"1");
    VARIANT empty;
    VariantInit(&empty);
    // 65536 is 0x10000, whose low 16 bits are 0, and 65537 is 0x10001, which leaves 1; both are
    // accepted. A 16-bit -1 is 0xFFFF, neither 0 nor 1, and is refused. The text "1" is not
    // converted to a number but refused for its type.
    const struct {
        const char* form;
        VARIANT method;
        HRESULT result;
    } cases[] = {
        {"missing", hostMissing(), S_OK},
        {"empty", empty, S_OK},
        {"16-bit 0", hostInteger(VT_I2, 0), S_OK},
        {"32-bit 1", hostInteger(VT_I4, 1), S_OK},
        {"65536 counts as 0", hostInteger(VT_I4, 65536), S_OK},
        {"65537 counts as 1", hostInteger(VT_I4, 65537), S_OK},
        {"by reference", byReference, S_OK},
        {"2", hostInteger(VT_I4, 2), E_INVALIDARG},
        {"-1", hostInteger(VT_I2, -1), E_INVALIDARG},
        {"a text", text, DISP_E_TYPEMISMATCH},
    };
    for (const auto& entry : cases) {
        // Declared inside the loop so that the report is released at the end of each pass. The
        // next pass then counts from an empty list, and an expected count of 1 means this open
        // alone.
        ComPtr<IReport> report;
        EXPECT_EQ(open(path, entry.method, report), entry.result) << entry.form;
        EXPECT_EQ(application().getReportCount(), SUCCEEDED(entry.result) ? 1 : 0) << entry.form;
        EXPECT_EQ(static_cast<bool>(report), SUCCEEDED(entry.result)) << entry.form;
        if (report) {
            EXPECT_NE(application().getReportDocument(0)->getReportDefinition(), nullptr) << entry.form;
            ComPtr<IApplication> owner;
            ASSERT_EQ(report->get_Application(owner.out()), S_OK) << entry.form;
            EXPECT_EQ(owner.get(), m_application.get()) << entry.form;
        }
    }
    // The table holds a bitwise copy of this variant with the same BSTR, so it is freed once,
    // after the loop.
    SysFreeString(text.bstrVal);
    EXPECT_EQ(application().getReportCount(), 0) << "a released report leaves the list";
}

TEST_F(ApplicationHostTest, OpenReportByNameGivesTheReport)
{
    const std::u16string path = savedReport();
    LPOLESTR name = const_cast<LPOLESTR>(u"OpenReport");
    DISPID id = 0;
    ASSERT_EQ(m_application->GetIDsOfNames(GUID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 0x120);
    VARIANT file;
    VariantInit(&file);
    file.vt = VT_BSTR;
    file.bstrVal = SysAllocString(path.c_str());
    DISPPARAMS arguments;
    arguments.rgvarg = &file;
    // Only the file name is passed. The open method is left out altogether, which has to work like
    // the missing variant passed through the interface.
    arguments.cArgs = 1;
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(m_application->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &arguments, &result, nullptr, nullptr), S_OK);
    SysFreeString(file.bstrVal);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    ASSERT_NE(result.pdispVal, nullptr);
    EXPECT_EQ(application().getReportCount(), 1);
    // The variant carries the document's own IReport pointer, which shows that the call by name
    // gave the report in the list.
    EXPECT_EQ(static_cast<void*>(result.pdispVal), application().getReportDocument(0)->GetInterface(IID_IReport));
    // The result variant owns one reference. Releasing it by hand closes the report, and the
    // pointer must not be used afterwards.
    result.pdispVal->Release();
    EXPECT_EQ(application().getReportCount(), 0);
}

TEST_F(ApplicationHostTest, AMissingFileIsReportedAsNotFoundAndLeavesNoReport)
{
    ComPtr<IReport> report;
    // In statusResult's form this is status 14531: 0x38C3 + 0x200 = 0x3AC3.
    EXPECT_EQ(open(pathOf("absent.rpt"), hostMissing(), report), MakeHResult(0x80043AC3u));
    EXPECT_EQ(hostErrorText(), u"File not found.");
    EXPECT_FALSE(report);
    EXPECT_EQ(application().getReportCount(), 0);
}

// Files that open but are no report fail as a damaged report, whatever
// the storage layer found first, and leave nothing behind.
TEST_F(ApplicationHostTest, AFileThatIsNoReportFailsAsAnInvalidRecord)
{
    // A compound file of another program: one stream "WordDocument".
    const std::u16string compound = pathOf("letter.doc");
    {
        // The inner block releases the stream and the storage before the file is opened as a
        // report. Both were made with exclusive sharing and would otherwise still hold it.
        ComPtr<IStorage> storage;
        ASSERT_EQ(StgCreateDocfile(compound.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                      storage.out()),
            S_OK);
        ComPtr<IStream> stream;
        ASSERT_EQ(storage->CreateStream(u"WordDocument", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                      stream.out()),
            S_OK);
        const char words[] = "not a report";
        ULONG written = 0;
        // sizeof counts the terminating zero, so 13 bytes are written.
        ASSERT_EQ(stream->Write(words, sizeof words, &written), S_OK);
        ASSERT_EQ(storage->Commit(0), S_OK);
    }
    const std::u16string plain = pathOf("notes.txt");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // text is on disk before the loop opens it.
    std::ofstream(ToUtf8(plain)) << "Quarterly notes, not a report.\n";
    for (const std::u16string& path : {compound, plain}) {
        ComPtr<IReport> report;
        EXPECT_EQ(open(path, hostMissing(), report), statusResult(Status::InvalidTlvRecord)) << ToUtf8(path);
        EXPECT_EQ(hostErrorText(), u"Invalid TLV record.") << ToUtf8(path);
        EXPECT_FALSE(report);
        EXPECT_EQ(application().getReportCount(), 0) << ToUtf8(path);
    }
}

TEST_F(ApplicationHostTest, ANewReportClosesWithoutAskingToSave)
{
    IReport* report = nullptr;
    ASSERT_EQ(m_application->NewReport(&report), S_OK);
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(application().getReportCount(), 1);
    RDReportDocument* document = application().getReportDocument(0);
    EXPECT_EQ(static_cast<void*>(report), document->GetInterface(IID_IReport));
    EXPECT_NE(document->getReportDefinition(), nullptr);
    EXPECT_EQ(document->getSavePrompt(), 0);
    // The change makes the document modified. Without it a silent close would prove nothing, as an
    // unchanged document gives no reason to ask.
    ASSERT_EQ(report->put_VerifyOnEveryPrint(VARIANT_FALSE), S_OK);
    EXPECT_TRUE(document->IsModified());
    // Messages from earlier steps are dropped, so what the sink holds below comes from the close
    // alone.
    GetHeadlessMessageSink().clear();
    // A count of 0 means the document has closed, so the document pointer must not be used from
    // here on.
    EXPECT_EQ(report->Release(), 0u);
    EXPECT_EQ(application().getReportCount(), 0);
    EXPECT_TRUE(GetHeadlessMessageSink().shown().empty());
}

// While any report of the process prints, nothing may close and nobody
// may log on or off.
TEST_F(ApplicationHostTest, APrintingReportKeepsEverythingOpenAndRefusesLogOn)
{
    IReport* report = nullptr;
    ASSERT_EQ(m_application->NewReport(&report), S_OK);
    // The printing report belongs to the fixture's application, and the questions go to this
    // second one, which has no report. Its refusals show that the check looks beyond its own list.
    ComPtr<IApplication> other = create();
    ASSERT_TRUE(other);
    VARIANT_BOOL canClose = 0;
    ASSERT_EQ(other->CanClose(&canClose), S_OK);
    EXPECT_EQ(canClose, VARIANT_TRUE);

    BSTR driver = SysAllocString(u"lmdb_sqlite");
    BSTR server = SysAllocString(u"sales");
    {
        // The report counts as printing for as long as this object lives. The end of the block
        // ends it, and CanClose is asked again afterwards to show that the state does not stick.
        const RDPrintingInProgress printing(*application().getReportDocument(0));
        ASSERT_EQ(other->CanClose(&canClose), S_OK);
        EXPECT_EQ(canClose, VARIANT_FALSE);
        EXPECT_EQ(other->LogOnServer(driver, server, hostMissing(), hostMissing(), hostMissing()), E_ACCESSDENIED);
        EXPECT_EQ(other->LogOffServer(driver, server, hostMissing(), hostMissing(), hostMissing()), E_ACCESSDENIED);
        EXPECT_EQ(other->LogOnServerEx(driver, server, hostMissing(), hostMissing(), hostMissing(), hostMissing(),
                      hostMissing()),
            E_ACCESSDENIED);
        // A 32-bit handle is an accepted form, so the refusal can only come from the printing and
        // not from the type of the argument.
        EXPECT_EQ(other->LogOnServerWithPrivateInfo(driver, hostInteger(VT_I4, 7)), E_ACCESSDENIED);
    }
    ASSERT_EQ(other->CanClose(&canClose), S_OK);
    EXPECT_EQ(canClose, VARIANT_TRUE);
    SysFreeString(driver);
    SysFreeString(server);
    report->Release();
}

TEST_F(ApplicationHostTest, LogOnArgumentsAreCheckedBeforeTheDatabaseLayerIsAsked)
{
    BSTR driver = SysAllocString(u"lmdb_sqlite");
    BSTR server = SysAllocString(u"sales");
    EXPECT_EQ(m_application->LogOnServer(nullptr, server, hostMissing(), hostMissing(), hostMissing()), E_INVALIDARG);
    EXPECT_EQ(m_application->LogOnServer(driver, nullptr, hostMissing(), hostMissing(), hostMissing()), E_INVALIDARG);
    // An optional argument may be missing, but when it is given it has to be a text; a number is
    // not converted.
    EXPECT_EQ(m_application->LogOnServer(driver, server, hostInteger(VT_I4, 3), hostMissing(), hostMissing()),
        DISP_E_TYPEMISMATCH);
    EXPECT_EQ(m_application->LogOffServer(driver, server, hostMissing(), hostMissing(), hostInteger(VT_I2, 1)),
        DISP_E_TYPEMISMATCH)
        << "the password is checked even though log-off does not pass it on";
    EXPECT_EQ(m_application->LogOnServerEx(driver, server, hostMissing(), hostMissing(), hostMissing(),
                  hostInteger(VT_I4, 1), hostMissing()),
        DISP_E_TYPEMISMATCH);
    EXPECT_EQ(m_application->LogOnServerWithPrivateInfo(nullptr, hostInteger(VT_I4, 1)), E_INVALIDARG);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    // The variant borrows the server's BSTR. It is not cleared, because the text is freed once at
    // the end of the test.
    text.bstrVal = server;
    EXPECT_EQ(m_application->LogOnServerWithPrivateInfo(driver, text), E_NOTIMPL);
    SysFreeString(driver);
    SysFreeString(server);
}

TEST_F(ApplicationHostTest, TheReportWizardRunsTheReportsExpertAndAnswersItsCancel)
{
    EXPECT_EQ(m_application->RunReportWizard(nullptr, hostMissing()), E_POINTER);
    CMDesignerReport::install();
    // The double has to be in place before the wizard runs, as it answers in place of a real
    // gallery and counts the call.
    GalleryDouble gallery;
    IReport* report = nullptr;
    ASSERT_EQ(m_application->NewReport(&report), S_OK);
    // A cancel by the user is not an error for the host: the gallery returns IDCANCEL and the
    // method still answers S_OK.
    EXPECT_EQ(m_application->RunReportWizard(report, hostMissing()), S_OK);
    EXPECT_EQ(gallery.galleries, 1) << "the report's expert showed its gallery";
    report->Release();
}

TEST_F(ApplicationHostTest, TheLastApplicationTearsTheEngineDownAndANewOneStartsAgain)
{
    // The test compares with the count found at its start, so it does not depend on how many
    // tear-downs came before.
    const uint32_t shutdowns = m_module.getShutdownCount();
    IReport* report = nullptr;
    ASSERT_EQ(m_application->NewReport(&report), S_OK);
    // Only the host's reference goes. The application lives on through its report, and the
    // tear-down waits for the report's release below.
    m_application.reset();
    EXPECT_EQ(m_module.getApplicationCount(), 1) << "the open report holds its application";
    EXPECT_EQ(m_module.getShutdownCount(), shutdowns);
    report->Release();
    EXPECT_EQ(m_module.getApplicationCount(), 0);
    EXPECT_EQ(m_module.getShutdownCount(), shutdowns + 1);

    m_application = create();
    ASSERT_TRUE(m_application);
    EXPECT_EQ(m_module.getApplicationCount(), 1);
    // Making a report shows that the engine works again after the tear-down, beyond the mere
    // creation of an application.
    ASSERT_EQ(m_application->NewReport(&report), S_OK);
    report->Release();
}

TEST_F(ApplicationHostTest, AnEngineThatCannotBeMadeFailsTheFirstApplicationsCreation)
{
    // The fixture's application has to go first. While one is alive a new one is not the first,
    // and the failing creator would not be put to the test.
    m_application.reset();
    SetEngineSessionCreator(&failingEngineSession);
    // Starts as a success, so the failure checked below must have been written by create().
    HRESULT result = S_OK;
    ComPtr<IApplication> refused = create(&result);
    EXPECT_EQ(result, statusResult(31832));
    EXPECT_EQ(hostErrorText(), u"Failed to create the Lumora Query Engine.");
    EXPECT_FALSE(refused);
    EXPECT_EQ(m_module.getApplicationCount(), 0) << "the refused application left the module";
}

TEST_F(ApplicationHostTest, TheFirstApplicationMakesTheEngineSession)
{
    m_application.reset();
    ASSERT_EQ(m_module.getApplicationCount(), 0);
    // The fixture has taken the creator out, so the real one is put in before the first
    // application is made. The fixture's destructor restores the earlier one.
    InstallEngineSession();
    m_application = create();
    ASSERT_TRUE(m_application);
    EXPECT_NE(m_module.getEngineSession(), nullptr);
    m_application.reset();
    EXPECT_EQ(m_module.getEngineSession(), nullptr) << "the tear-down lets it go";
}

TEST_F(ApplicationHostTest, MatchingLogOnInformationIsAProcessWideSwitch)
{
    // The switch outlives the application and the test, so its value is kept and put back at the
    // end. The checks between are EXPECTs, which do not leave the test before that.
    const int32_t previous = DBDatabaseOptions::getMatchLogOnInfo();
    EXPECT_EQ(m_application->SetMatchLogOnInfo(VARIANT_FALSE), S_OK);
    EXPECT_EQ(DBDatabaseOptions::getMatchLogOnInfo(), 0);
    // 3 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE. It is taken as true and stored as
    // 1.
    EXPECT_EQ(m_application->SetMatchLogOnInfo(3), S_OK);
    EXPECT_EQ(DBDatabaseOptions::getMatchLogOnInfo(), 1);
    DBDatabaseOptions::setMatchLogOnInfo(previous);
}

// Hears the document's page invalidations.
class SettingsView final : public CView {
public:
    void OnUpdate(CView*, LPARAM hint, CObject*) override
    {
        if (hint == RDReportDocument::HintInvalidatePages)
            ++invalidations;
    }
    int invalidations = 0;
};

TEST_F(ApplicationHostTest, ASettingsChangeReachesTheReportsOnlyForItsTwoSections)
{
    IReport* report = nullptr;
    ASSERT_EQ(m_application->NewReport(&report), S_OK);
    RDReportDocument* document = application().getReportDocument(0);
    // An MFC document with this flag set deletes itself when its last view is removed. The
    // RemoveView below would then destroy the document while the report's reference is still held.
    document->m_bAutoDelete = FALSE;
    SettingsView view;
    document->AddView(&view);
    ComPtr<IDApplication> designer;
    ASSERT_EQ(m_application->QueryInterface(IID_IDApplication, reinterpret_cast<void**>(designer.out())), S_OK);
    // Each of the two sections causes one invalidation. An empty or null name stands for both, 1 +
    // 1 = 2, and another name causes none.
    const struct {
        const char16_t* section;
        int invalidations;
    } cases[] = {
        {u"INTL", 1},
        {u"Windows", 1},
        {u"", 2},
        {nullptr, 2},
        {u"colors", 0},
    };
    for (const auto& entry : cases) {
        view.invalidations = 0;
        // SysAllocString of an empty text gives a BSTR of length 0, not null, so the empty and the
        // null case really differ. SysFreeString accepts null.
        BSTR section = entry.section ? SysAllocString(entry.section) : nullptr;
        EXPECT_EQ(designer->settingsChanged(section), S_OK);
        SysFreeString(section);
        EXPECT_EQ(view.invalidations, entry.invalidations) << (entry.section ? ToUtf8(entry.section) : "null");
    }
    // The view is a local object, so the document must let go of it before it goes out of scope.
    document->RemoveView(&view);
    report->Release();
}

TEST_F(ApplicationHostTest, TheDesignerOpensAReportForUpdateUnderItsStoredName)
{
    const std::u16string path = savedReport();
    ComPtr<IDApplication> designer;
    ASSERT_EQ(m_application->QueryInterface(IID_IDApplication, reinterpret_cast<void**>(designer.out())), S_OK);
    BSTR file = SysAllocString(path.c_str());
    BSTR stored = SysAllocString(u"Quarterly sales");
    IReport* report = nullptr;
    ASSERT_EQ(designer->openReportWithName(file, stored, &report), S_OK);
    ASSERT_EQ(application().getReportCount(), 1);
    RDReportDocument* document = application().getReportDocument(0);
    EXPECT_EQ(document->getStoredName(), CString(u"Quarterly sales"));
    EXPECT_EQ(document->getOpenState(), CSDoc::OpenReadWrite);
    // The report closes before the same file is opened again, so entry 0 of the list is the new
    // report in the checks below.
    report->Release();

    ASSERT_EQ(designer->openReport(file, &report), S_OK);
    EXPECT_TRUE(application().getReportDocument(0)->getStoredName().IsEmpty());
    report->Release();

    BSTR absent = SysAllocString(pathOf("absent.rpt").c_str());
    // No readability check comes first: the storage's failure, which has no
    // text of its own, is what the load-failure rule sees.
    EXPECT_EQ(designer->openReport(absent, &report), statusResult(Status::InvalidTlvRecord));
    // The variable still held the address of the report released above, so null here shows that
    // the failed call clears its output.
    EXPECT_EQ(report, nullptr);
    EXPECT_EQ(application().getReportCount(), 0);
    SysFreeString(absent);
    SysFreeString(stored);
    SysFreeString(file);
}

// Every form a host may pass a handle in reaches the database layer (which
// here refuses a driver it does not know); only other types are refused
// before it.
TEST_F(ApplicationHostTest, PrivateInformationIsAHandleOfEitherWidthByValueOrByReference)
{
    BSTR driver = SysAllocString(u"lmdb_nonesuch");
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = driver;
    // The result for a plain 32-bit handle is the yardstick: the other accepted forms have to fail
    // in exactly the same way, which shows that they got equally far.
    const HRESULT refusedByDatabase = m_application->LogOnServerWithPrivateInfo(driver, hostInteger(VT_I4, 7));
    EXPECT_NE(refusedByDatabase, E_NOTIMPL);
    // The upper half 0x8004 marks a reported engine status, as statusResult builds it. E_NOTIMPL
    // is 0x80004001 and lies outside that range.
    EXPECT_EQ(static_cast<uint32_t>(refusedByDatabase) & 0xFFFF0000u, 0x80040000u);

    LONG narrow = 7;
    // This value needs 33 bits, and its low 32 bits are all 0.
    LONGLONG wide = 0x100000000LL;
    VARIANT narrowByReference;
    VariantInit(&narrowByReference);
    narrowByReference.vt = VT_I4 | VT_BYREF;
    narrowByReference.plVal = &narrow;
    VARIANT wideValue;
    VariantInit(&wideValue);
    wideValue.vt = VT_I8;
    wideValue.llVal = wide;
    VARIANT wideByReference;
    VariantInit(&wideByReference);
    wideByReference.vt = VT_I8 | VT_BYREF;
    wideByReference.pllVal = &wide;
    VARIANT variantByReference;
    VariantInit(&variantByReference);
    variantByReference.vt = VT_VARIANT | VT_BYREF;
    // One variant refers to another, which holds the 64-bit value itself, so the handle is found
    // only after following the reference.
    variantByReference.pvarVal = &wideValue;
    const struct {
        const char* form;
        VARIANT info;
        HRESULT result;
    } cases[] = {
        {"32-bit by reference", narrowByReference, refusedByDatabase},
        {"64-bit", wideValue, refusedByDatabase},
        {"64-bit by reference", wideByReference, refusedByDatabase},
        {"a variant by reference", variantByReference, refusedByDatabase},
        {"16-bit", hostInteger(VT_I2, 7), E_NOTIMPL},
        {"a text", text, E_NOTIMPL},
        {"missing", hostMissing(), E_NOTIMPL},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(m_application->LogOnServerWithPrivateInfo(driver, entry.info), entry.result) << entry.form;
    // The text variant and its copy in the table share this BSTR, so it is freed once, after the
    // last call that uses them.
    SysFreeString(driver);
}

} // namespace
