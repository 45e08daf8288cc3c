// Exporting the orders-by-country sample through its printing supervisor
// with format and destination libraries of the test itself behind the
// library loader: Export of IReport from the record hands the libraries
// the blocks of the option tables and ends at progress 3; a cancelled
// dialog is S_OK at progress 5; a promptUser of another type is refused;
// a missing library is its message; a narrow library is given its strings'
// flavour; a prompt fills the record from the chosen job; and a view's
// export leaves the record naming an "exp" file that is gone afterwards.
#include "automation/export/CMExportHost.h"
#include "automation/export/CMExportJobOptions.h"
#include "automation/export/CMExportLibraryLoader.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/exportlibs/ExportRecordBytes.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "export/dialogs/RXExportDialog.h"
#include "export/supervisor/RFExportSupervisor.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Bstr.h"
#include "report/document/RDReportDocument.h"
#include "tests/export/supervisor/RecordingFormatLibrary.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IExportOptions.h"
#include "typelib/Lumora/IPrintingStatus.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace supervisedexport {

namespace fs = std::filesystem;

// The result expected for a supervisor's message number. For 14597, which is 0x3905, the sum is
// 0x80043B05.
constexpr HRESULT messageResult(uint32_t id)
{
    return MakeHResult(0x80040200u + id);
}

// The bytes of a block the engine handed over, by its own size.
std::vector<uint8_t> bytesOf(const void* block)
{
    // No block gives an empty vector, which differs from every real block, as those begin with
    // their size.
    if (!block)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(block);
    // The size is the first two bytes, low byte first, and includes itself: 0x2C 0x01 would be 300
    // bytes in all. The copy is needed because the tests look at the block after the export has
    // ended.
    return std::vector<uint8_t>(bytes, bytes + (bytes[0] | bytes[1] << 8));
}

// A format library that keeps the block it is started with.
class KeepingFormatLibrary final : public exporttest::RecordingFormatLibrary {
public:
    // A library is wide unless told otherwise; with 0 the exporter has to convert the option block
    // before starting it.
    explicit KeepingFormatLibrary(const char16_t* path, int32_t wide = 1) : m_wide(wide) { m_path = CString(path); }
    int32_t isWide() const override { return m_wide; }
    int32_t initExportFormat(uint32_t, const XRObjectTable*, uint32_t, uint32_t formatIndex, void* options,
        uint32_t* instance, const XRObjectTable** itemTable, uint32_t* outputItems) override
    {
        startedIndex = formatIndex;
        // Kept for comparing addresses and not to be read later, as the block belongs to the
        // caller. The copy beside it is for the contents.
        startedOptions = options;
        startedBlock = bytesOf(options);
        *instance = 1;
        *itemTable = nullptr;
        *outputItems = 0;
        ++starts;
        return 0;
    }
    // The narrow flavour's conversion: a block of its own, marked.
    int32_t w2aFormatOptions(void* in, void** out) override
    {
        // The marker makes the block one byte longer and the first byte is set to match, so 24
        // bytes become 25 ending in 0xAA. Just the low size byte is rewritten, so the result must
        // stay below 256 bytes.
        converted = bytesOf(in);
        converted.push_back(0xAA);
        converted[0] = static_cast<uint8_t>(converted.size());
        *out = converted.data();
        return 0;
    }

    int32_t starts = 0;
    uint32_t startedIndex = 0;
    const void* startedOptions = nullptr;
    std::vector<uint8_t> startedBlock;
    // A member, since the converted block is handed out by pointer and has to outlive the
    // conversion call. The next conversion replaces it.
    std::vector<uint8_t> converted;

private:
    int32_t m_wide;
};

class KeepingDestinationLibrary final : public RXExportDestinationDLL {
public:
    explicit KeepingDestinationLibrary(const char16_t* path) : RXExportDestinationDLL(CString(path), XR_ENGINE_VERSION)
    {
        // One information record is made up front and handed out at every start. The table is a
        // member because the exporter gets a pointer into it.
        m_info = m_table.addRecord(XR_DESTINATION_INFO_SIZE);
    }
    int32_t isWide() const override { return 1; }
    int32_t initialize(uint32_t) override { return 0; }
    int32_t terminate() override { return 0; }
    uint32_t getVersion() override { return 0x500; }
    uint32_t getExportDestinations(const XRObjectTable**) override { return 0; }
    int32_t initExportDestination(uint32_t, uint32_t destinationIndex, void* options, const XRObjectTable*, uint32_t,
        uint32_t* instance, const XRObjectTable** infoTable, uint32_t* destinationInfo) override
    {
        startedIndex = destinationIndex;
        startedBlock = bytesOf(options);
        // Read as our disk destination reads its record.
        const auto* disk = static_cast<const XRDiskOptions*>(options);
        // The size decides how the block is read. Only a full XRDiskOptions holds a path pointer
        // that may be followed; the general disk block is six bytes with a text handle in place of
        // the pointer, and leaves the path empty. The path is copied because the pointer is the
        // caller's.
        startedSize = disk ? disk->size : 0;
        startedPath = disk && disk->size == sizeof(XRDiskOptions) && disk->path ? disk->path : u"";
        *instance = 1;
        *infoTable = m_table.table();
        *destinationInfo = m_info;
        return 0;
    }
    int32_t termExportDestination(uint32_t, uint32_t cancelled) override
    {
        endedCancelled = cancelled;
        return 0;
    }
    // The conversions answer non-zero, while the calls an export runs through answer 0. The
    // library calls itself wide, so its options need no conversion.
    int32_t encodeDestinationOptions(uint32_t, void*, XRBytes*) override { return 7; }
    int32_t decodeDestinationOptions(const XRBlock*, void**) override { return 7; }
    int32_t a2wDestinationOptions(void*, void**) override { return 7; }
    int32_t w2aDestinationOptions(void*, void**) override { return 7; }
    int32_t freeDestinationOptions(uint32_t, void*) override { return 0; }
    int32_t exportToDestination(uint32_t, const XRObjectTable*, uint32_t) override
    {
        ++deliveries;
        return 0;
    }
    std::u16string getErrorText(uint32_t) override { return u"destination says no"; }

    uint32_t startedIndex = 0;
    std::vector<uint8_t> startedBlock;
    size_t startedSize = 0;
    std::u16string startedPath;
    int32_t deliveries = 0;
    // Starts at a value that is neither yes nor no, so a 0 found later proves that the export was
    // ended and not cancelled.
    uint32_t endedCancelled = 9;

private:
    exportlibs::TableBuilder m_table;
    uint32_t m_info = 0;
};

class KeepingOffers final : public ExportOfferSource {
public:
    // A single format, which is the count the dialog tests expect to see offered.
    std::vector<ExportOffer> formats() override { return {{u"xpfpdf", 0, u"Portable Document"}}; }
    std::vector<ExportOffer> destinations() override { return {{u"xpddisk", 0, u"Disk file"}}; }
};

// Hands out the test's libraries for any name, recording what was asked;
// with `missing` it has none.
class KeepingLoader final : public CMExportLibraryLoader {
public:
    uint32_t buildLists() override { return 0; }
    uint32_t findLibraries(const std::u16string& formatName, uint32_t formatIndex,
        const std::u16string& destinationName, uint32_t destinationIndex, CMFoundExportLibraries& found) override
    {
        // Recorded before the missing check, so refused searches are listed too. An index is
        // written as one digit, which holds for 0 to 9: PDF to disk reads "XRFPDF.DLL/0
        // XRDDISK.DLL/0".
        asked.push_back(formatName + u"/" + std::u16string(1, static_cast<char16_t>(u'0' + formatIndex)) + u" "
            + destinationName + u"/" + std::u16string(1, static_cast<char16_t>(u'0' + destinationIndex)));
        found = CMFoundExportLibraries();
        // Finding nothing still answers 0 with an empty result, so the supervisor has to notice
        // the null libraries and cannot rely on the status.
        if (missing)
            return 0;
        found.formatLibrary = format;
        found.formatEntry.index = formatIndex;
        found.destinationLibrary = destinationLibrary;
        found.destinationEntry.index = destinationIndex;
        return 0;
    }
    ExportOfferSource& offers() override { return m_offers; }

    KeepingFormatLibrary wideFormat{u"/test/XPFPDF.so"};
    KeepingFormatLibrary narrowFormat{u"/test/XPFPDF.so", 0};
    // Tests swap the library by changing this pointer. The loader keeps owning both libraries, so
    // what it hands out stays valid as long as the loader does.
    KeepingFormatLibrary* format = &wideFormat;
    KeepingDestinationLibrary destination{u"/test/xpdtest.so"};
    // Named as our disk destination, which reads a record of its own.
    KeepingDestinationLibrary disk{u"/test/xpddisk.so"};
    KeepingDestinationLibrary* destinationLibrary = &destination;
    bool missing = false;
    std::vector<std::u16string> asked;

private:
    KeepingOffers m_offers;
};

// Confirms or cancels the dialog and answers the libraries' prompts with
// a page range of 4 to 9 and the disk file `file`.
class KeepingHost final : public CMExportHost {
public:
    bool runExportDialog(RXExportDialog& dialog, const CMExportOptionRecord&) override
    {
        // Counts showings and notes how many formats were listed, whether or not the dialog is
        // then confirmed.
        ++dialogs;
        offered = dialog.formatItems().size();
        return confirm;
    }
    uint32_t promptForOptions(const CMFoundExportLibraries&, const CMExportOptionRecord&, CMExportJobOptions& job,
        std::vector<uint8_t>& formatBlock, std::vector<uint8_t>& destinationBlock) override
    {
        // The page range block: its size in byte 0, the range flag in byte 4, the first page in
        // byte 16 and the last in byte 20. The flag comes back in the record as PDFExportAllPages
        // 0, the pages as 4 and 9.
        formatBlock.assign(24, 0);
        formatBlock[0] = 24;
        formatBlock[4] = 1;
        formatBlock[16] = 4;
        formatBlock[20] = 9;
        // The block has no room for a path, so the text goes into the job and its handle into byte
        // 2. The handle therefore has meaning only together with this job and must fit in one
        // byte.
        const uint32_t handle = job.texts.add(CString(file.u16string().c_str()));
        destinationBlock = {6, 0, static_cast<uint8_t>(handle), 0, 0, 0};
        return 0;
    }
    // With no view, the export runs without showing progress.
    std::unique_ptr<ExportProgressView> makeProgressView(RFExportRouter&, bool) override { return nullptr; }

    bool confirm = true;
    int32_t dialogs = 0;
    size_t offered = 0;
    fs::path file;
};

class SupervisedExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        ReleaseHostEngine();
        const CommandLineRun command = RunCommandLineCaptured({"lumora", "run", m_report.string(), "--dummy"});
        ASSERT_EQ(command.status, 0) << command.output;
        // The command's module went with it; the requests need one for the
        // thread's error chain.
        m_servingModule.emplace();
        // Connections and the engine left by the command are dropped before the SQLite engine is
        // installed, so that the report runs on a fresh one.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ReportRunOptions options;
        // Answers the report's parameter in advance, so the run need not ask for it.
        options.parameters.push_back("Year=2021");
        ASSERT_EQ(m_served.run.run(m_report.string(), options), 0);
        ASSERT_EQ(m_served.serve(m_report.string()), 0);
        ASSERT_NE(m_served.supervisor, nullptr);
        ASSERT_EQ(
            m_served.run.document()->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(m_face.out())),
            S_OK);
        // The record belongs to the supervisor. Tests write to it directly and the next export
        // reads it from there, just as it reads what IExportOptions has put.
        ASSERT_EQ(m_served.supervisor->getExportOptionRecord(m_record), S_OK);
        // Selections and library lists outlast a single test, so both are cleared before the
        // test's own loader and host go in.
        RXExportDialog::ForgetSelections();
        ClearExportLibraryLists();
        m_previousLoader = SetExportLibraryLoader(&m_loader);
        m_previousHost = SetExportHost(&m_host);
        m_host.file = m_folder.path() / "chosen.pdf";
    }
    // Runs before the fixture's members are destroyed, so the process-wide loader and host stop
    // pointing at m_loader and m_host in time.
    void TearDown() override
    {
        (void)SetExportLibraryLoader(m_previousLoader);
        (void)SetExportHost(m_previousHost);
        ClearExportLibraryLists();
    }

    // Read through the report's automation interface, so it checks what a host would see and not
    // just the supervisor's own state.
    LMPrintingProgress progress()
    {
        ComPtr<IPrintingStatus> status;
        EXPECT_EQ(m_face->get_PrintingStatus(status.out()), S_OK);
        LMPrintingProgress value{};
        EXPECT_EQ(status->get_Progress(&value), S_OK);
        return value;
    }
    // An automation true is -1 and not 1, hence the mapping. The value owns no memory and needs no
    // clearing.
    static VARIANT boolean(bool value)
    {
        VARIANT argument;
        VariantInit(&argument);
        argument.vt = VT_BOOL;
        argument.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return argument;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
    // Empty until the command in SetUp has finished with a module of its own. Declared before the
    // served report, so it is destroyed after it.
    std::optional<TestModule> m_servingModule;
    SupervisedReport m_served;
    // Declared after m_served, so this reference is released before the report behind it goes.
    ComPtr<IReport> m_face;
    CMExportOptionRecord* m_record = nullptr;
    KeepingLoader m_loader;
    KeepingHost m_host;
    CMExportLibraryLoader* m_previousLoader = nullptr;
    CMExportHost* m_previousHost = nullptr;
};

TEST_F(SupervisedExportTest, ExportFromTheOptionsHandsTheLibrariesTheTableBlocksAndCompletes)
{
    ComPtr<IExportOptions> options;
    ASSERT_EQ(m_face->get_ExportOptions(options.out()), S_OK);
    ASSERT_EQ(options->put_FormatType(lmEFTPortableDocFormat), S_OK);
    ASSERT_EQ(options->put_DestinationType(lmEDTDiskFile), S_OK);
    ASSERT_EQ(options->put_PDFExportAllPages(VARIANT_FALSE), S_OK);
    ASSERT_EQ(options->put_PDFFirstPageNumber(2), S_OK);
    ASSERT_EQ(options->put_PDFLastPageNumber(3), S_OK);
    // An input string stays the caller's, so it is freed here as soon as it has been put.
    BSTR file = SysAllocString((m_folder.path() / "out.pdf").u16string().c_str());
    ASSERT_EQ(options->put_DiskFileName(file), S_OK);
    SysFreeString(file);

    ASSERT_EQ(m_face->Export(boolean(false)), S_OK);
    EXPECT_EQ(m_loader.asked, std::vector<std::u16string>({u"XRFPDF.DLL/0 XRDDISK.DLL/0"}));
    // Switching off all pages sets the flag in byte 4, and pages 2 and 3 land in bytes 16 and 20.
    // The leading 24 is the size of the whole block.
    const std::vector<uint8_t> range = {24, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(m_loader.wideFormat.startedBlock, range);
    EXPECT_EQ(m_loader.wideFormat.startedIndex, 0u);
    // The disk block's text is the job's first.
    EXPECT_EQ(m_loader.destination.startedBlock, std::vector<uint8_t>({6, 0, 1, 0, 0, 0}));
    EXPECT_EQ(m_loader.destination.deliveries, 1);
    EXPECT_EQ(m_loader.destination.endedCancelled, 0u);
    const std::vector<std::string>& calls = m_loader.wideFormat.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "start 1");
    EXPECT_EQ(calls.back(), "end 1");
    EXPECT_EQ(progress(), lmPrintingCompleted);
    EXPECT_EQ(m_record->FormatDllName.str(), u"XRFPDF.DLL");
    // Changes are allowed again, so the export has let go of the document's lock.
    EXPECT_TRUE(m_served.run.document()->allowsAutomationChanges());
}

TEST_F(SupervisedExportTest, ANarrowLibraryIsGivenItsOwnFlavourOfTheRecordsBlock)
{
    m_loader.format = &m_loader.narrowFormat;
    m_record->FormatType = 31;
    m_record->DestinationType = 1;
    m_record->DiskFileName = CString((m_folder.path() / "narrow.pdf").u16string().c_str());
    ASSERT_EQ(m_served.supervisor->exportReport(boolean(false), IID_IReport), S_OK);
    const std::vector<uint8_t>& converted = m_loader.narrowFormat.converted;
    // The 24 bytes of the page range block and the marker.
    ASSERT_EQ(converted.size(), 25u);
    EXPECT_EQ(converted.back(), 0xAA);
    // The same address, not merely equal bytes: the library is started with the block it converted
    // itself.
    EXPECT_EQ(m_loader.narrowFormat.startedOptions, converted.data());
    EXPECT_EQ(progress(), lmPrintingCompleted);
}

TEST_F(SupervisedExportTest, ACancelledDialogIsSuccessAtProgressFiveAndRunsNothing)
{
    m_host.confirm = false;
    VARIANT missing;
    VariantInit(&missing);
    // The form in which automation passes an optional argument that was left out. It has to act
    // like true and bring up the dialog.
    missing.vt = VT_ERROR;
    for (const VARIANT& prompt : {boolean(true), missing}) {
        // Reset for each round, so that both arguments are shown to open the dialog exactly once.
        m_host.dialogs = 0;
        EXPECT_EQ(m_face->Export(prompt), S_OK);
        EXPECT_EQ(m_host.dialogs, 1);
        EXPECT_EQ(m_host.offered, 1u);
        EXPECT_EQ(progress(), lmPrintingCancelled);
    }
    // Checked after both rounds: a cancel comes before any library is started.
    EXPECT_EQ(m_loader.wideFormat.starts, 0);
    EXPECT_TRUE(m_served.run.document()->allowsAutomationChanges());
}

TEST_F(SupervisedExportTest, APromptUserOfAnotherTypeIsATypeMismatch)
{
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"yes");
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    // A 1 would pass for true if the argument were converted, and so might the text; both must be
    // refused by their type alone.
    number.lVal = 1;
    EXPECT_EQ(m_face->Export(text), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(m_face->Export(number), DISP_E_TYPEMISMATCH);
    // Frees the string the variant owns. The number holds nothing to free.
    VariantClear(&text);
    EXPECT_EQ(m_host.dialogs, 0);
    // The refusal comes before any job begins, so the progress has not moved at all.
    EXPECT_EQ(progress(), lmPrintingNotStarted);
}

TEST_F(SupervisedExportTest, AMissingLibraryOrATypeWithoutOneFailsAtProgressFour)
{
    m_record->FormatType = 31;
    m_record->DestinationType = 1;
    m_loader.missing = true;
    EXPECT_EQ(m_face->Export(boolean(false)), messageResult(CMPrintingSupervisor::MissingExportLibraryMessage));
    EXPECT_EQ(progress(), lmPrintingFailed);
    // The loader has a library for any name again, so the next failure can only come from the
    // format type itself and carries the other message.
    m_loader.missing = false;
    m_record->FormatType = 16;
    EXPECT_EQ(m_face->Export(boolean(false)), messageResult(CMPrintingSupervisor::InvalidExportOptionsMessage));
    EXPECT_EQ(progress(), lmPrintingFailed);
    EXPECT_EQ(m_loader.wideFormat.starts, 0);
    // Both failures must also give back the document's lock, or later changes through automation
    // would be refused.
    EXPECT_TRUE(m_served.run.document()->allowsAutomationChanges());
}

TEST_F(SupervisedExportTest, OurDiskDestinationIsGivenItsRecordOfThePath)
{
    m_loader.destinationLibrary = &m_loader.disk;
    m_record->FormatType = 31;
    m_record->DestinationType = 1;
    const std::u16string file = (m_folder.path() / "disk.pdf").u16string();
    m_record->DiskFileName = CString(file.c_str());
    ASSERT_EQ(m_face->Export(boolean(false)), S_OK);
    // This library gets the full record with a path pointer, where the other destination is given
    // the six-byte block with a handle.
    EXPECT_EQ(m_loader.disk.startedSize, sizeof(XRDiskOptions));
    EXPECT_EQ(m_loader.disk.startedPath, file);
    EXPECT_EQ(progress(), lmPrintingCompleted);
}

TEST_F(SupervisedExportTest, APromptFillsTheRecordFromTheChosenJobAndTouchesNoFile)
{
    m_loader.destinationLibrary = &m_loader.disk;
    // The chosen file exists beforehand, so the check further down shows that choosing it as a
    // target does not remove it.
    std::ofstream(m_host.file) << "kept";
    // Differs from the type the prompt chooses, so the 31 expected below must have been written by
    // the prompt.
    m_record->FormatType = 5;
    m_record->MailToList = CString(u"reset by the prompt");
    ASSERT_EQ(m_served.supervisor->promptForExportOptions(IID_IExportOptions), S_OK);
    EXPECT_EQ(m_record->FormatType, 31);
    EXPECT_EQ(m_record->FormatDllName.str(), u"xpfpdf");
    EXPECT_EQ(m_record->PDFExportAllPages, 0);
    EXPECT_EQ(m_record->PDFFirstPageNumber, 4);
    EXPECT_EQ(m_record->PDFLastPageNumber, 9);
    EXPECT_EQ(m_record->DestinationType, 1);
    EXPECT_EQ(m_record->DestinationDllName.str(), u"xpddisk");
    EXPECT_EQ(m_record->DiskFileName.str(), m_host.file.u16string());
    // The prompt replaces the whole choice: a mail field that has nothing to do with a disk file
    // is emptied.
    EXPECT_TRUE(m_record->MailToList.IsEmpty());
    EXPECT_TRUE(fs::exists(m_host.file));

    // A cancel is the prompt's failure and leaves the record as it was.
    m_host.confirm = false;
    // A new value after the first prompt, so that a cancelled prompt writing its choice would show
    // as 31.
    m_record->FormatType = 8;
    EXPECT_EQ(m_served.supervisor->promptForExportOptions(IID_IExportOptions), messageResult(14597));
    EXPECT_EQ(m_record->FormatType, 8);
    // Still the path of the first, confirmed prompt.
    EXPECT_EQ(m_record->DiskFileName.str(), m_host.file.u16string());
    EXPECT_EQ(progress(), lmPrintingCancelled);
}

TEST_F(SupervisedExportTest, AViewExportNamesItsExpFileInTheRecordAndLeavesNoFileBehind)
{
    // Only the format is set; the export itself has to supply the destination and the file name,
    // which the checks below read from the record.
    m_record->FormatType = 31;
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(m_served.supervisor->exportView(nullptr, &result, IID_IUnknown), S_OK);
    // The view comes back as an array of bytes, which the variant owns until it is cleared.
    EXPECT_EQ(result.vt, VT_ARRAY | VT_UI1);
    VariantClear(&result);
    EXPECT_EQ(m_record->DestinationType, 1);
    EXPECT_EQ(m_record->DestinationDllName.str(), u"XRDDISK.DLL");
    const fs::path file(m_record->DiskFileName.str());
    EXPECT_EQ(file.filename().string().substr(0, 3), "exp");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(m_loader.destination.deliveries, 1);
    EXPECT_EQ(progress(), lmPrintingCompleted);

    // A failed load leaves no file either.
    m_loader.missing = true;
    EXPECT_EQ(m_served.supervisor->exportView(nullptr, &result, IID_IUnknown),
        messageResult(CMPrintingSupervisor::MissingExportLibraryMessage));
    const fs::path second(m_record->DiskFileName.str());
    // Each view export names a new file, so the record shows the failed call's own name and not
    // the one left by the call before.
    EXPECT_NE(second, file);
    EXPECT_FALSE(fs::exists(second));
    EXPECT_EQ(progress(), lmPrintingFailed);
}

} // namespace supervisedexport
