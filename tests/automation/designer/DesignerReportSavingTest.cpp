// The designer report interface's saving members as a designer host uses
// them: saving into the host's storages, a copy, a file chosen in the save
// dialog, the storage the report lives in, its version and the process's
// working environment. A failing storage is one whose writes fail once the
// test says so.
#include "tests/automation/designer/DesignerReportFixture.h"

#include "data/sources/source/DSDataSource.h"
#include "foundation/module/PEApp.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/user/FileDialogs.h"
#include "report/datasources/DSDataSourceManager.h"
#include "tests/tools/lumora/InProcessCommandLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty vector, not an error, because the iterators of a
// failed stream are equal from the start.
std::vector<uint8_t> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes in memory whose writes, size changes and flushes fail while
// `failing` is set. Counted: a report that took a storage over them may
// hold them past the test's end.
class FailingLockBytes final : public ILockBytes {
public:
    // The object is born with a count of 1, and adopt takes over that reference without adding
    // another. Constructor and destructor are private, so this is the one way to make it and
    // Release the one way to end it.
    static ComPtr<FailingLockBytes> make() { return ComPtr<FailingLockBytes>::adopt(new FailingLockBytes); }

    bool failing = false;
    // Counts the calls turned away while `failing` is set. A test reads it to prove that the save
    // really reached the bytes and did not fail earlier for another reason.
    int refusals = 0;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_ILockBytes) {
            *object = static_cast<ILockBytes*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        // The new count is kept in a local because the member is gone once the object has deleted
        // itself.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override
    {
        return m_inner->ReadAt(offset, buffer, count, read);
    }
    // A refused write reports zero bytes written as well as the error, so a caller that looks at
    // the count alone also sees that nothing was stored. Reads are passed on even while `failing`
    // is set.
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override
    {
        if (refuse()) {
            if (written)
                *written = 0;
            return STG_E_WRITEFAULT;
        }
        return m_inner->WriteAt(offset, buffer, count, written);
    }
    HRESULT Flush() override { return refuse() ? STG_E_WRITEFAULT : m_inner->Flush(); }
    // Refuses with another code than WriteAt and Flush do: a full medium instead of a write fault.
    // Tests therefore compare the class of the resulting error, not one exact storage code.
    HRESULT SetSize(ULARGE_INTEGER size) override { return refuse() ? STG_E_MEDIUMFULL : m_inner->SetSize(size); }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT Stat(STATSTG* stat, DWORD flag) override { return m_inner->Stat(stat, flag); }

private:
    // TRUE makes the inner object free its memory with its last release, which the destructor
    // performs. A failed creation is recorded as a test failure.
    FailingLockBytes() { EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &m_inner), S_OK); }
    ~FailingLockBytes() { m_inner->Release(); }

    // Both answers and counts, so it must be called exactly once for each operation; a second call
    // would inflate `refusals`.
    bool refuse()
    {
        if (failing)
            ++refusals;
        return failing;
    }

    ILockBytes* m_inner = nullptr;
    ULONG m_references = 1;
};

// A new compound storage over `bytes`.
ComPtr<IStorage> storageOn(ILockBytes* bytes)
{
    // Stays null if the creation fails. The failure is recorded without stopping the caller, which
    // then gets an empty pointer.
    IStorage* storage = nullptr;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
        S_OK);
    return ComPtr<IStorage>::adopt(storage);
}

// Returns void because the ASSERT macros leave the function with a plain return. Such a failure
// ends this helper only; the calling test goes on.
void writeStream(IStorage* storage, const char16_t* name, const std::string& text)
{
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written), S_OK);
    stream->Release();
}

// Reads from the stream's current position in pieces of at most 64 bytes. For 150 bytes the reads
// give 64, 64 and 22, and the next one, with nothing read, ends the loop. Testing the count as
// well as S_OK matters, since a stream may answer S_OK at its end.
std::string readStream(IStream* stream)
{
    std::string text;
    char buffer[64];
    ULONG read = 0;
    while (stream->Read(buffer, sizeof buffer, &read) == S_OK && read > 0)
        text.append(buffer, read);
    return text;
}

std::string readNamedStream(IStorage* storage, const char16_t* name)
{
    IStream* stream = nullptr;
    // The marker text tells a missing stream from an empty one, which reads as an empty string.
    // Compound storages demand exclusive sharing for opening a stream, so the stream must be
    // released before it can be opened again.
    if (storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream) != S_OK)
        return "(missing)";
    const std::string text = readStream(stream);
    stream->Release();
    return text;
}

bool hasStream(IStorage* storage, const char16_t* name)
{
    IStream* stream = nullptr;
    if (storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream) != S_OK)
        return false;
    stream->Release();
    return true;
}

// The save dialog as a person answers it: the path typed, or Cancel.
class SaveDialogAnswer final : public IHostFileDialogSink {
public:
    // Installs itself as the process's dialog sink and remembers the one before it, which the
    // destructor puts back. Two of these must therefore end in the reverse order of their making.
    // Copying is barred because a copy would restore the sink a second time.
    SaveDialogAnswer() : m_previous(SetHostFileDialogSink(this)) {}
    ~SaveDialogAnswer() override { SetHostFileDialogSink(m_previous); }
    SaveDialogAnswer(const SaveDialogAnswer&) = delete;
    SaveDialogAnswer& operator=(const SaveDialogAnswer&) = delete;

    std::u16string path;
    std::vector<FileDialogRequest> shown;

    // An empty `path` stands for Cancel. The request is recorded either way, so a test can look at
    // what a cancelled dialog was asked to show.
    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        shown.push_back(request);
        chosen = path;
        return !path.empty();
    }

private:
    IHostFileDialogSink* m_previous;
};

class DesignerReportSavingTest : public DesignerReportFixture {
protected:
    // Gives a borrowed pointer: the reference from getStorage is released at once, and the
    // report's own hold keeps the storage alive. Use the result for comparing identities, and do
    // not dereference it after the report may have moved to another storage. Null means that the
    // report has none.
    IStorage* storageOfReport()
    {
        IUnknown* storage = nullptr;
        EXPECT_EQ(designerReport->getStorage(&storage), S_OK);
        if (storage)
            storage->Release();
        return static_cast<IStorage*>(storage);
    }
    // The report let go, as a host closes it, so that a file it wrote can
    // be read as a new process reads it.
    void closeReport()
    {
        // The order matters: the interfaces go first, while the document they refer to still
        // exists, then the document is closed and deleted. The pointer is nulled so that later
        // code can tell that there is no document left.
        designerReport = ComPtr<IDReport>();
        report = ComPtr<IReport>();
        document->OnCloseDocument();
        delete document;
        document = nullptr;
    }
    // What `lumora info` tells of the report in the file: from its
    // "report" line to its timings, without the file's own listing (its
    // path, and the sizes of streams that a save writes anew).
    static std::string reportInfoOf(const fs::path& path)
    {
        // The run installs the host's data engine, which the report makers of
        // this process do not use: they are put back after it.
        const DSDataSourceManager::Maker managers = DSDataSourceManager::setMaker(nullptr);
        // Passing null returns the maker installed so far, and that value is what gets put back
        // after the run. Both makers are restored before the output is checked.
        const DSDataSourceMaker sources = SetDSDataSourceMaker(nullptr);
        std::string printed;
        EXPECT_EQ(RunCommandLineInProcess({"lumora", "info", path.string()}, printed), 0) << printed;
        (void)SetDSDataSourceMaker(sources);
        (void)DSDataSourceManager::setMaker(managers);
        const size_t start = printed.find("\nreport\n");
        const size_t end = printed.find("    Performance Timing");
        EXPECT_NE(start, std::string::npos) << printed;
        EXPECT_NE(end, std::string::npos) << printed;
        // Without both markers in this order the difference below would be meaningless, as the
        // positions are unsigned. The whole output is returned instead, for the failing comparison
        // to show.
        if (start == std::string::npos || end == std::string::npos || end < start)
            return printed;
        return printed.substr(start, end - start);
    }
};

TEST_F(DesignerReportSavingTest, SaveMovesTheReportIntoTheHostsStorageAndKeepsTheStreamsItDoesNotWrite)
{
    // `failing` is never set here, so these bytes act as plain memory. The host's streams are
    // written before the save: one that the report has no use for, and one whose name it writes
    // itself.
    const ComPtr<FailingLockBytes> bytes = FailingLockBytes::make();
    const ComPtr<IStorage> storage = storageOn(bytes.get());
    writeStream(storage.get(), u"HostNotes", "kept by the host");
    writeStream(storage.get(), u"ReportInfo", "the report's information");
    // Set by hand so that the flag being cleared afterwards proves something; a report just opened
    // might be unmodified anyway.
    document->SetModifiedFlag(TRUE);
    ASSERT_EQ(designerReport->Save(storage.get()), S_OK);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(storageOfReport(), storage.get());
    EXPECT_TRUE(hasStream(storage.get(), u"Contents"));
    EXPECT_EQ(readNamedStream(storage.get(), u"HostNotes"), "kept by the host")
        << "a save keeps every stream it does not write";
    // The report writes its own information.
    IUnknown* stream = nullptr;
    ASSERT_EQ(designerReport->getReportInfoStream(&stream), S_OK);
    ASSERT_NE(stream, nullptr);
    // The interface hands the stream out as IUnknown, so it is cast to the stream type. It must
    // differ from the host's text, which proves that the save replaced that stream while HostNotes
    // was kept.
    const std::string information = readStream(static_cast<IStream*>(stream));
    EXPECT_FALSE(information.empty());
    EXPECT_NE(information, "the report's information");
    stream->Release();

    IUnknown* notStorage = nullptr;
    // The report's own identity serves as a live object that is no storage. The refusal must also
    // leave the report on the storage it took before, which the last check shows.
    ASSERT_EQ(report->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&notStorage)), S_OK);
    EXPECT_EQ(designerReport->Save(notStorage), E_NOINTERFACE);
    notStorage->Release();
    EXPECT_EQ(storageOfReport(), storage.get());
}

TEST_F(DesignerReportSavingTest, AFailedSaveIsAnErrorAndLeavesTheReportOnItsFileWhole)
{
    const std::vector<uint8_t> before = fileBytes(reportPath);
    IStorage* own = storageOfReport();
    ASSERT_NE(own, nullptr);
    document->SetModifiedFlag(TRUE);
    const ComPtr<FailingLockBytes> bytes = FailingLockBytes::make();
    const ComPtr<IStorage> storage = storageOn(bytes.get());
    // Set only now, because storageOn expects the creation of the storage to succeed. From here on
    // writes, size changes and flushes are refused.
    bytes->failing = true;
    const HRESULT saved = designerReport->Save(storage.get());
    // The mask keeps the severity, the facility and nothing of the code itself. A raw storage
    // error such as 0x8003001D would give 0x80030000 and fail the check, so the failure has to
    // arrive translated into the 0x8004 range.
    EXPECT_EQ(saved & 0xFFFF0000, 0x80040000) << "the storage's failure as error information: " << std::hex << saved;
    EXPECT_GT(bytes->refusals, 0);
    EXPECT_EQ(storageOfReport(), own) << "the report stays on the storage it had";
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(fileBytes(reportPath), before);
    bytes->failing = false;
    // The same storage is used again after the refusal, so the failed attempt must have spoiled
    // neither the report nor its ability to write there.
    EXPECT_EQ(designerReport->Save(storage.get()), S_OK) << "the report is still whole to save";
    EXPECT_EQ(storageOfReport(), storage.get());
}

TEST_F(DesignerReportSavingTest, SaveCopyAsWritesACopyAndTheReportKeepsItsOwnStorage)
{
    // Remembered before the copy, since the difference from Save is exactly this: Save moves the
    // report onto the given storage, while a copy leaves it where it was.
    IStorage* own = storageOfReport();
    const ComPtr<FailingLockBytes> bytes = FailingLockBytes::make();
    const ComPtr<IStorage> copy = storageOn(bytes.get());
    ASSERT_EQ(designerReport->doSaveCopyAs(copy.get()), S_OK);
    EXPECT_TRUE(hasStream(copy.get(), u"Contents"));
    EXPECT_EQ(storageOfReport(), own);
    EXPECT_EQ(designerReport->doSaveCopyAs(nullptr), E_POINTER);
}

TEST_F(DesignerReportSavingTest, AReportStorageWithoutReportInfoGivesAnErrorAndANullStream)
{
    const ComPtr<FailingLockBytes> bytes = FailingLockBytes::make();
    const ComPtr<IStorage> storage = storageOn(bytes.get());
    // The save puts the report on this storage, and only then is the stream removed from it.
    // Removing it first would achieve nothing, as a save writes ReportInfo anew.
    ASSERT_EQ(designerReport->Save(storage.get()), S_OK);
    ASSERT_EQ(storage->DestroyElement(u"ReportInfo"), S_OK);
    // An arbitrary non-null address that is never dereferenced. It makes visible that the failing
    // call writes null instead of leaving the parameter alone.
    IUnknown* stream = reinterpret_cast<IUnknown*>(&m_folder);
    const HRESULT answer = designerReport->getReportInfoStream(&stream);
    EXPECT_TRUE(FAILED(answer));
    EXPECT_EQ(answer & 0xFFFF0000, 0x80040000);
    EXPECT_EQ(stream, nullptr);
}

TEST_F(DesignerReportSavingTest, AfterHandsOffTheReportHasNoStorageToGive)
{
    ASSERT_NE(storageOfReport(), nullptr);
    EXPECT_EQ(designerReport->handsOffStorage(), S_OK);
    // Starts as a non-null address, so the null found afterwards was written by the call. Having
    // no storage counts as a success with a null answer, and only a missing out-parameter is an
    // error.
    IUnknown* storage = reinterpret_cast<IUnknown*>(&m_folder);
    EXPECT_EQ(designerReport->getStorage(&storage), S_OK);
    EXPECT_EQ(storage, nullptr);
    EXPECT_EQ(designerReport->getStorage(nullptr), E_POINTER);
}

TEST_F(DesignerReportSavingTest, TheFileVersionIsCompatibleFromVersionTenPointFive)
{
    struct Case {
        uint16_t major;
        uint16_t minor;
        uint8_t third;
        VARIANT_BOOL compatible;
    };
    // The major number decides first, then the minor. 11.0 passes although its minor is below 5,
    // 9.9 fails although its minor is above it, and in 10.4.9 the third number cannot lift a minor
    // of 4.
    const Case cases[] = {
        {10, 0, 0, 0}, {10, 5, 0, VARIANT_TRUE}, {11, 0, 0, VARIANT_TRUE}, {10, 4, 9, 0}, {9, 9, 0, 0}, {8, 7, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        document->setVersion(c.major, c.minor, c.third);
        // Neither possible answer, and set anew for every case, so an answer left over from the
        // case before cannot pass.
        VARIANT_BOOL compatible = 7;
        ASSERT_EQ(designerReport->IsFileVersionCompatible(&compatible), S_OK);
        EXPECT_EQ(compatible, c.compatible);
    }
    EXPECT_EQ(designerReport->IsFileVersionCompatible(nullptr), E_POINTER);
}

TEST_F(DesignerReportSavingTest, TheFileOpenedFromItsFileIsOfTheCurrentVersion)
{
    VARIANT_BOOL compatible = 7;
    ASSERT_EQ(designerReport->IsFileVersionCompatible(&compatible), S_OK);
    EXPECT_EQ(compatible, VARIANT_TRUE);
}

TEST_F(DesignerReportSavingTest, SaveDataWithReportFollowsTheSwitchButNotWhileTheReportPrints)
{
    VARIANT_BOOL saved = 7;
    ASSERT_EQ(designerReport->setSaveDataWithReport(VARIANT_TRUE), S_OK);
    ASSERT_EQ(designerReport->getSaveDataWithReport(&saved), S_OK);
    EXPECT_EQ(saved, VARIANT_TRUE);
    EXPECT_TRUE(document->isSaveDataWithReport());
    ASSERT_EQ(designerReport->setSaveDataWithReport(0), S_OK);
    ASSERT_EQ(designerReport->getSaveDataWithReport(&saved), S_OK);
    EXPECT_EQ(saved, VARIANT_FALSE);
    // Printing blocks the setter alone: the switch keeps its value of false and can still be read.
    // endPrinting must follow, or the document would stay in its printing state for the teardown.
    document->beginPrinting();
    EXPECT_EQ(designerReport->setSaveDataWithReport(VARIANT_TRUE), E_ACCESSDENIED);
    EXPECT_FALSE(document->isSaveDataWithReport());
    ASSERT_EQ(designerReport->getSaveDataWithReport(&saved), S_OK) << "reading is allowed while it prints";
    document->endPrinting();
    EXPECT_EQ(designerReport->getSaveDataWithReport(nullptr), E_POINTER);
}

TEST_F(DesignerReportSavingTest, DoFullSaveWritesTheChangedReportIntoItsFile)
{
    const std::vector<uint8_t> before = fileBytes(reportPath);
    BSTR title = SysAllocString(u"Saved in full");
    // Setting the title through the automation interface also marks the document as modified,
    // which gives the full save a change to write.
    ASSERT_EQ(report->put_ReportTitle(title), S_OK);
    SysFreeString(title);
    ASSERT_TRUE(document->IsModified());
    ASSERT_EQ(designerReport->doFullSave(), S_OK);
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(document->isPreSaveDone()) << "the next save prepares the report again";
    // The report must let go of its file before the bytes are read and the command line opens it.
    closeReport();
    EXPECT_NE(fileBytes(reportPath), before);
    const std::string info = reportInfoOf(reportPath);
    EXPECT_NE(info.find("title: Saved in full"), std::string::npos) << info;
}

TEST_F(DesignerReportSavingTest, SaveAsWritesTheChosenFileThatDescribesAsTheOriginal)
{
    // The path starts out empty, so the first SaveAs is answered with Cancel. That comes back as a
    // failure code, distinct from the S_OK of a finished save.
    SaveDialogAnswer dialog;
    EXPECT_EQ(designerReport->SaveAs(), static_cast<HRESULT>(0x80043B05)) << "cancelled";
    ASSERT_EQ(dialog.shown.size(), 1u);
    // Refers into `shown`, and the next SaveAs adds to that vector and may move its elements. It
    // must not be used after the checks that follow.
    const FileDialogRequest& request = dialog.shown[0];
    EXPECT_TRUE(request.saving);
    EXPECT_EQ(request.owner, nullptr);
    EXPECT_EQ(request.defaultExtension, u"rpt");
    EXPECT_EQ(request.fileName, u"");
    EXPECT_EQ(request.flags, 0x806u);

    // A folder that is not there: the save fails and the report keeps its
    // file.
    const std::vector<uint8_t> before = fileBytes(reportPath);
    dialog.path = CString::FromUtf8((m_folder.path() / "missing" / "chosen.rpt").string()).GetString();
    EXPECT_EQ(designerReport->SaveAs() & 0xFFFF0000, 0x80040000);
    EXPECT_EQ(fileBytes(reportPath), before);
    EXPECT_EQ(document->GetPathName(), CString::FromUtf8(reportPath.string()));

    const fs::path copy = m_folder.path() / "chosen.rpt";
    dialog.path = CString::FromUtf8(copy.string()).GetString();
    ASSERT_EQ(designerReport->SaveAs(), S_OK);
    ASSERT_TRUE(fs::exists(copy));
    // Both files are read only after the report is closed. The compared text leaves out path and
    // stream sizes, which differ between two files holding the same report.
    closeReport();
    EXPECT_EQ(reportInfoOf(copy), reportInfoOf(reportPath));
}

// With the library's module object, whose working environment every report
// of the process shares.
class DesignerReportEnvironmentTest : public DesignerReportSavingTest {
protected:
    // Puts lmVB back while m_application still exists, since members are destroyed only after
    // TearDown has run.
    void TearDown() override
    {
        m_application.setWorkingEnvironment(lmVB);
        DesignerReportSavingTest::TearDown();
    }
    PEApp m_application;
};

TEST_F(DesignerReportEnvironmentTest, TheWorkingEnvironmentOfOneReportDecidesEveryReportsSaveDialog)
{
    auto* other = new RDReportDocument;
    // The second report does nothing but set the environment. The dialog is always asked for by
    // the fixture's report, so a value kept per report would fail the first case.
    ASSERT_EQ(other->initNewReport(), S_OK);
    IDReport* otherDesigner = nullptr;
    ASSERT_EQ(other->queryInterfaceAndActivate(IID_IDReport, reinterpret_cast<void**>(&otherDesigner)), S_OK);
    SaveDialogAnswer dialog;
    struct Case {
        LMWorkingEnvironment environment;
        const char16_t* title;
        const char16_t* filter;
    };
    // The last case has bits above the low 16: 0x10001 is cut to 1, the value of lmVS7, and so
    // gives the same title and filter as the first. The lmVB case stands between them, so the last
    // cannot pass on a value left from the first.
    const Case cases[] = {
        {lmVS7, u"Convert To", u"Lumora Reports (version 7.0)|*.rpt||"},
        {lmVB, u"Save As", u"Lumora Reports|*.rpt||"},
        {static_cast<LMWorkingEnvironment>(0x10001), u"Convert To", u"Lumora Reports (version 7.0)|*.rpt||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.environment));
        // Cleared for each case so that exactly one request belongs to it. The dialog's path stays
        // empty, so every round is cancelled and no file is written.
        dialog.shown.clear();
        ASSERT_EQ(otherDesigner->setWorkingEnvironment(c.environment), S_OK);
        EXPECT_EQ(designerReport->SaveAs(), static_cast<HRESULT>(0x80043B05));
        ASSERT_EQ(dialog.shown.size(), 1u);
        EXPECT_EQ(dialog.shown[0].title, c.title);
        EXPECT_EQ(dialog.shown[0].filter, c.filter);
    }
    // Depends on the case with the high bits being the last in the table.
    EXPECT_EQ(m_application.getWorkingEnvironment(), lmVS7) << "the low 16 bits are stored";
    otherDesigner->Release();
    other->ExternalRelease();
}

} // namespace
