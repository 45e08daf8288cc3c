// IReport's Save, SaveAs and OpenSubreport as a host uses them on a report
// the application opened: what is written, what is refused and what an
// existing file at the path keeps; the subreports by their exact names.
#include "automation/report/CMReportFace.h"

#include "foundation/errors/StatusCodes.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ObjectInterfaceIds.h"
#include "tests/automation/report/ReportFileFixture.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using reportfiles::Bytes;
using reportfiles::ReportedStatus;
using reportfiles::Text;

// Each test starts from a newly created application with one report open in it, and drives both
// through their COM interfaces; the few looks behind the interfaces go through document() and
// ApplicationRef.
class ReportSavingTest : public reportfiles::ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        // In Automation, VT_ERROR marks an optional argument the caller left out, so OpenReport is
        // called here as by a host that gave only the path.
        VARIANT method;
        VariantInit(&method);
        method.vt = VT_ERROR;
        ASSERT_EQ(m_application->OpenReport(Text(m_sample), method, m_report.out()), S_OK);
    }
    void TearDown() override
    {
        // The report is let go before the application that opened it. ApplicationRef's destructor
        // calls reset() once more, which does nothing because the pointer is already null.
        m_report.reset();
        m_application.reset();
    }

    // Index 0 is the report SetUp opened. The reference is borrowed from the application and is
    // good only while m_application holds it.
    RDReportDocument& document() const { return *m_application.getReportDocument(0); }
    // A failed open is recorded but does not stop the test, so the result can be null and callers
    // assert it before use.
    ComPtr<IReport> subreport(const char16_t* name) const
    {
        ComPtr<IReport> found;
        EXPECT_EQ(m_report->OpenSubreport(Text(CString(name)), found.out()), S_OK);
        return found;
    }
    // COM promises one fixed pointer per object only for IUnknown; other interface pointers of the
    // same object may differ. Two references are therefore compared by what this returns, not
    // directly.
    static ComPtr<IUnknown> identity(IUnknown* object)
    {
        ComPtr<IUnknown> unknown;
        EXPECT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.out())), S_OK);
        return unknown;
    }

    // Owns one reference to the application and also reaches the object behind the interface,
    // which the tests need for its documents and their count.
    struct ApplicationRef {
        IApplication* value = nullptr;
        ~ApplicationRef() { reset(); }
        void reset()
        {
            if (value)
                value->Release();
            value = nullptr;
        }
        IApplication** out()
        {
            // What is held is released first, so passing out() to a second call does not leak the
            // earlier reference.
            reset();
            return &value;
        }
        IApplication* operator->() const { return value; }
        // The downcast holds because SetUp gets this interface from CMApplication's own factory.
        CMApplication* getObject() const { return static_cast<CMApplication*>(CSDualObject::fromInterface(value)); }
        RDReportDocument* getReportDocument(int32_t index) const { return getObject()->getReportDocument(index); }
        int32_t getReportCount() const { return getObject()->getReportCount(); }
    } m_application;
    ComPtr<IReport> m_report;
};

TEST_F(ReportSavingTest, SaveWritesACompoundFileThatOlefileReadsAndTheStreamSaveGivesItsBytes)
{
    const fs::path saved = file("saved.rpt");
    ASSERT_EQ(m_report->Save(Text(saved)), S_OK);
    const std::string elements = reportfiles::OlefileElements(saved);
    EXPECT_NE(elements.find("Contents\n"), std::string::npos) << elements;
    // The literal is a backslash followed by x05, not the control character itself: the listing is
    // text, and the stream name's leading character 5 appears in it escaped.
    EXPECT_NE(elements.find("\\x05SummaryInformation\n"), std::string::npos) << elements;

    // The report is its file now: the stream gets that file's bytes.
    const ComPtr<IPersistStreamInit> persist = ComPtr<IPersistStreamInit>::query(m_report.get(), IID_IPersistStreamInit);
    ASSERT_TRUE(persist);
    LoggingMemoryStream stream;
    ASSERT_EQ(persist->Save(&stream, TRUE), S_OK);
    // Two separate saves differ in salt and times, as the SaveAs test notes, so equal bytes show
    // that the stream received the saved file and not a newly written report.
    EXPECT_EQ(stream.bytes(), reportfiles::FileBytes(saved));
    // Save also moves the document to the new path.
    EXPECT_EQ(document().GetPathName(), CString::FromUtf8(saved.string()));
}

TEST_F(ReportSavingTest, SaveAsTakesTheThreeFileFormatsAndWritesTheSameReportForEach)
{
    // The formats are the version times 256: 7 × 256 = 1792 and 8 × 256 = 2048. 1793 lies right
    // beside a good value and must be refused, not rounded to it. The cast in the loop lets
    // numbers outside the enumeration reach SaveAs.
    const struct {
        const char* name;
        int32_t format;
        HRESULT result;
    } cases[] = {
        {"default.rpt", 0, S_OK},
        {"version7.rpt", 1792, S_OK},
        {"version8.rpt", 2048, S_OK},
        {"one.rpt", 1, E_INVALIDARG},
        {"near7.rpt", 1793, E_INVALIDARG},
        {"minus.rpt", -1, E_INVALIDARG},
    };
    // The first save of the report by this engine is what every other gives.
    const fs::path first = file("first.rpt");
    ASSERT_EQ(m_report->SaveAs(Text(first), lmDefaultFileFormat), S_OK);
    const std::string original = reportfiles::ContentsRecordTree(first);
    // Without this, two unreadable files would compare as equal empty trees in the loop.
    ASSERT_FALSE(original.empty());
    for (const auto& c : cases) {
        const fs::path target = file(c.name);
        EXPECT_EQ(m_report->SaveAs(Text(target), static_cast<LMReportFileFormat>(c.format)), c.result) << c.name;
        if (FAILED(c.result)) {
            // The format is checked before anything is created, so a refusal leaves no file
            // behind.
            EXPECT_FALSE(fs::exists(target)) << c.name;
            continue;
        }
        // Only the salt of the enciphered body and the times of the save
        // differ between two saves: the records are the same, stream for
        // stream of the same size.
        EXPECT_EQ(reportfiles::ContentsRecordTree(target), original) << c.name;
        EXPECT_EQ(reportfiles::OlefileElements(target), reportfiles::OlefileElements(first)) << c.name;
        EXPECT_EQ(fs::file_size(target), fs::file_size(first)) << c.name;
    }
    EXPECT_EQ(m_report->SaveAs(nullptr, lm70FileFormat), E_POINTER);
}

TEST_F(ReportSavingTest, SaveOnASubreportIsRefusedBeforeTheFileIsTouched)
{
    const fs::path existing = file("existing.rpt");
    // The main report writes a real file first, so that any write by the subreport would show in
    // its bytes.
    ASSERT_EQ(m_report->SaveAs(Text(existing), lmDefaultFileFormat), S_OK);
    const Bytes before = reportfiles::FileBytes(existing);
    const ComPtr<IReport> orders = subreport(u"Orders");
    ASSERT_TRUE(orders);
    // The number is written out once, while the checks below go through ReportedStatus; a change
    // in that conversion alone cannot go unnoticed.
    EXPECT_EQ(orders->Save(Text(existing)), MakeHResult(0x80043B04u));
    EXPECT_EQ(orders->SaveAs(Text(existing), lm80FileFormat), ReportedStatus(Status::NotSupported));
    EXPECT_EQ(reportfiles::FileBytes(existing), before);
    // Nor is a file made where there was none.
    EXPECT_EQ(orders->Save(Text(file("fresh.rpt"))), ReportedStatus(Status::NotSupported));
    EXPECT_FALSE(fs::exists(file("fresh.rpt")));
}

TEST_F(ReportSavingTest, SaveThatCannotWriteGivesTheFileErrorAndLeavesWhatIsThere)
{
    fs::create_directories(file("folder.rpt"));
    const struct {
        const char* name;
        fs::path target;
        uint32_t status;
    } cases[] = {
        {"a folder that does not exist", file("missing") / "report.rpt", Status::FileNotFound},
        {"a folder at the path", file("folder.rpt"), Status::AccessDenied},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_report->Save(Text(c.target)), ReportedStatus(c.status)) << c.name;
        ComPtr<IErrorInfo> info;
        // GetErrorInfo answers S_OK only when an error object is set, and takes it away as it does
        // so. Each case therefore proves that its own failure left one.
        EXPECT_EQ(GetErrorInfo(0, info.out()), S_OK) << c.name;
    }
    // A failed save creates no parent folders and leaves no partial file inside the folder that
    // stood in the way.
    EXPECT_FALSE(fs::exists(file("missing")));
    EXPECT_TRUE(fs::is_directory(file("folder.rpt")));
    EXPECT_TRUE(fs::is_empty(file("folder.rpt")));
}

TEST_F(ReportSavingTest, SaveReplacesAFileAtThePathOnlyWithTheWholeReport)
{
    const fs::path target = file("notes.rpt");
    // Five bytes of text are no compound file, so the save has to replace the content rather than
    // open and update it.
    reportfiles::WriteFileBytes(target, Bytes{'n', 'o', 't', 'e', 's'});
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(m_report->Save(Text(target)), S_OK);
    // S_OK means a compound file; for any other readable file the answer is S_FALSE, which this
    // check would not accept.
    EXPECT_EQ(StgIsStorageFile(CString::FromUtf8(target.string())), S_OK);
    EXPECT_FALSE(reportfiles::ContentsRecordTree(target).empty());
    // Saved again in place, and nothing left beside it.
    ASSERT_EQ(m_report->Save(Text(target)), S_OK);
    std::vector<std::string> names;
    // A temporary file left by either save would show up in this listing. The names are sorted
    // because directory iteration has no fixed order; customer-orders.rpt is the sample the
    // fixture put there.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"customer-orders.rpt", "notes.rpt"}));
}

TEST_F(ReportSavingTest, SaveAndSaveAsWaitWhileTheReportPrintsAndWantAName)
{
    document().beginPrinting();
    EXPECT_EQ(m_report->Save(Text(file("printing.rpt"))), E_ACCESSDENIED);
    EXPECT_EQ(m_report->SaveAs(Text(file("printing.rpt")), lmDefaultFileFormat), E_ACCESSDENIED);
    document().endPrinting();
    EXPECT_FALSE(fs::exists(file("printing.rpt")));
    // Tried only after printing has ended, so the answer concerns the null path and not the
    // printing report.
    EXPECT_EQ(m_report->Save(nullptr), E_POINTER);
    EXPECT_EQ(m_report->Save(Text(file("printed.rpt"))), S_OK);
}

TEST_F(ReportSavingTest, OpenSubreportMatchesTheNameExactly)
{
    const struct {
        const char16_t* name;
        HRESULT result;
    } cases[] = {
        {u"Orders", S_OK},
        {u"Last customer's orders", S_OK},
        {u"orders", ReportedStatus(30464)},
        {u"ORDERS", ReportedStatus(30464)},
        {u"Orders ", ReportedStatus(30464)},
        {u"", ReportedStatus(30464)},
    };
    for (const auto& c : cases) {
        // The pointer starts as a non-null value that is never followed, so the check below also
        // proves that a failed open sets it to null instead of leaving it alone.
        IReport* found = reinterpret_cast<IReport*>(this);
        EXPECT_EQ(m_report->OpenSubreport(Text(CString(c.name)), &found), c.result);
        EXPECT_EQ(found != nullptr, SUCCEEDED(c.result));
        if (found)
            found->Release();
    }
    IReport* found = nullptr;
    EXPECT_EQ(m_report->OpenSubreport(Text(CString(u"Orders")), nullptr), E_POINTER);
    // A subreport has none of its own.
    const ComPtr<IReport> orders = subreport(u"Orders");
    EXPECT_EQ(orders->OpenSubreport(Text(CString(u"Orders")), &found), ReportedStatus(30464));
    EXPECT_EQ(found, nullptr);
}

TEST_F(ReportSavingTest, TwoOpensGiveOneSubreportWhoseApplicationIsTheMainReports)
{
    const int32_t reportsBefore = m_application.getReportCount();
    const ComPtr<IReport> first = subreport(u"Orders");
    // An opened subreport counts as one more report of the application; opening it again adds
    // none, because the same object is handed out.
    EXPECT_EQ(m_application.getReportCount(), reportsBefore + 1);
    const ComPtr<IReport> second = subreport(u"Orders");
    EXPECT_EQ(m_application.getReportCount(), reportsBefore + 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(identity(first.get()).get(), identity(second.get()).get());
    // Guards the check above: it would also pass if OpenSubreport simply returned the main report.
    EXPECT_NE(identity(first.get()).get(), identity(m_report.get()).get());

    ComPtr<IApplication> ofSubreport;
    ASSERT_EQ(first->get_Application(ofSubreport.out()), S_OK);
    ComPtr<IApplication> ofReport;
    ASSERT_EQ(m_report->get_Application(ofReport.out()), S_OK);
    EXPECT_EQ(identity(ofSubreport.get()).get(), identity(ofReport.get()).get());
    EXPECT_EQ(identity(ofReport.get()).get(), identity(m_application.value).get());
}

} // namespace
