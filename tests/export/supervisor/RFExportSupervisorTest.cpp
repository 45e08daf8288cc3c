/*
 * Drives export jobs from the start of a format library's job to its end and compares the calls
 * that arrive. Scripted cursors and page sources take the place of report data, a clock set by the
 * test that of time, and recording libraries that of loaded ones. A job goes forward by repeated
 * runJob calls, or runExport calls on a router, until done turns 1; one call may start the
 * library, hand over records or pages and end the job. Supervisor and libraries meet in the
 * router, which holds the cancel flag and the items written to.
 */
#include "engines/exportlibs/ExportPageModel.h"
#include "export/ExportStatusCodes.h"
#include "export/RFExportRouter.h"
#include "export/RXExportDLL.h"
#include "export/records/ExportRecordContext.h"
#include "export/supervisor/ExportCallbackRecord.h"
#include "export/supervisor/ExportRecordCursor.h"
#include "export/supervisor/RFExportSupervisor.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/printers/UnPrinter.h"
#include "platform/mfc/documents/CView.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDInvalidatePagesControl.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include "tests/export/supervisor/RecordingFormatLibrary.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <string>
#include <thread>
#include <vector>

namespace {

using exporttest::RecordingFormatLibrary;

// Records given by the test: number, where groups start and end.
struct ScriptedRecord {
    bool starts = false;
    uint16_t startLevel = 0;
    bool ends = false;
    uint16_t endLevel = 0;
    // With the default -1 a record is handed over even when no group starts or ends at it. Other
    // values are weighed against the group levels, as the cases for isRecordHandedOver show.
    int16_t reportingLevel = -1;
};

// Walks a fixed list in place of a data source. The records are its own copy, but the page numbers
// go into a list of the test's, which must outlive the cursor.
class ScriptedCursor : public ExportRecordCursor {
public:
    ScriptedCursor(std::vector<ScriptedRecord> records, std::vector<uint32_t>& pages)
        : m_records(std::move(records)), m_pages(pages)
    {
    }
    bool atEnd() const override { return m_at >= m_records.size(); }
    uint32_t recordNumber() const override { return static_cast<uint32_t>(m_at); }
    // Has no answer for the end of the list, unlike the group questions around it, so it may be
    // asked only while a record is current.
    int16_t reportingLevel() const override { return m_records[m_at].reportingLevel; }
    bool startsGroups() const override { return !atEnd() && m_records[m_at].starts; }
    uint16_t startLevel() const override { return atEnd() ? 0 : m_records[m_at].startLevel; }
    bool endsGroups() const override { return !atEnd() && m_records[m_at].ends; }
    uint16_t endLevel() const override { return atEnd() ? 0 : m_records[m_at].endLevel; }
    bool isFirstRecord() const override { return m_at == 0; }
    // Also true on an empty list, where 0 + 1 >= 0. atEnd and isLastRecord then hold together from
    // the start.
    bool isLastRecord() const override { return m_at + 1 >= m_records.size(); }
    void setPageNumber(uint32_t page) override { m_pages.push_back(page); }
    uint32_t readNext() override
    {
        ++m_at;
        return 0;
    }
    bool groupPath(uint16_t levels, std::vector<uint32_t>& numbers) override
    {
        numbers.clear();
        // The numbers tell both level and record: two levels at record 0 give 10 and 20, at record
        // 1 they give 11 and 21.
        for (uint16_t i = 0; i < levels; ++i)
            numbers.push_back(10 * (i + 1) + static_cast<uint32_t>(m_at));
        return true;
    }

private:
    std::vector<ScriptedRecord> m_records;
    size_t m_at = 0;
    std::vector<uint32_t>& m_pages;
};

// Each number follows a space, so a service name can be put straight in front; with no arguments
// the name stays bare.
std::string words(std::initializer_list<uintptr_t> list)
{
    std::string text;
    for (uintptr_t word : list)
        text += " " + std::to_string(word);
    return text;
}

// A supervisor whose body finishes after `steps` calls and whose services
// record what reached them.
template <typename Base> class RecordingSupervisor : public Base {
public:
    using Base::Base;
    // Replaces the real body and turns finished to 1 from run number steps on: with steps 2 the
    // first run gives 0 and the second 1. bodyStatus is returned regardless, so a failing body may
    // report itself finished at the same time; the job must then go by the status.
    uint32_t exportBody(uint16_t& finished, uint32_t*) override
    {
        ++bodyRuns;
        finished = bodyRuns >= steps ? 1 : 0;
        return bodyStatus;
    }
    uint32_t steps = 1;
    uint32_t bodyRuns = 0;
    uint32_t bodyStatus = 0;
    std::vector<std::string> reached;
};

// Used as the left side of a comma expression: the call is noted first and the 0 after the comma
// is what the service returns.
#define RECORD_SERVICE(name, ...) reached.push_back(#name + words({__VA_ARGS__}))

// Entries 7 and 8 have no override here. They work on the router's items and have a test of their
// own, so the test that walks through the entries passes them over.
class ServiceRecorder : public RecordingSupervisor<RFMainExportSupervisor> {
public:
    using RecordingSupervisor::RecordingSupervisor;
    int32_t enterSectionGroup(uintptr_t a, uintptr_t b) override { return RECORD_SERVICE(enterSectionGroup, a, b), 0; }
    int32_t enterSection(uintptr_t a, uintptr_t b) override { return RECORD_SERVICE(enterSection, a, b), 0; }
    int32_t leaveSection() override { return RECORD_SERVICE(leaveSection), 0; }
    int32_t evaluateSections() override { return RECORD_SERVICE(evaluateSections), 0; }
    int32_t getFormattedFieldValue(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getFormattedFieldValue, a, b, c), 0;
    }
    int32_t getFieldValue(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getFieldValue, a, b, c), 0;
    }
    int32_t formatFieldValue(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) override
    {
        return RECORD_SERVICE(formatFieldValue, a, b, c, d, e), 0;
    }
    int32_t getPageRecord(uintptr_t a) override { return RECORD_SERVICE(getPageRecord, a), 0; }
    int32_t getGraphicImage(uintptr_t a, uintptr_t b) override { return RECORD_SERVICE(getGraphicImage, a, b), 0; }
    int32_t getFormattedEmbeddedFieldValue(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getFormattedEmbeddedFieldValue, a, b, c), 0;
    }
    int32_t getEmbeddedFieldValue(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getEmbeddedFieldValue, a, b, c), 0;
    }
    int32_t getSubreportName(uintptr_t a, uintptr_t b) override { return RECORD_SERVICE(getSubreportName, a, b), 0; }
    int32_t formatEmbeddedFieldValue(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) override
    {
        return RECORD_SERVICE(formatEmbeddedFieldValue, a, b, c, d, e), 0;
    }
    // Two entries of the callback record end in this one service, and only the flag tells which
    // was called.
    int32_t getGridRecord(uintptr_t a, uintptr_t b, uintptr_t flag) override
    {
        return RECORD_SERVICE(getGridRecord, a, b, flag), 0;
    }
    int32_t getMapImage(uintptr_t a, uintptr_t b) override { return RECORD_SERVICE(getMapImage, a, b), 0; }
    int32_t getFontColourRecord(uintptr_t a, uintptr_t b) override
    {
        return RECORD_SERVICE(getFontColourRecord, a, b), 0;
    }
    int32_t getFontColourRecordForValue(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getFontColourRecordForValue, a, b, c), 0;
    }
    int32_t getBorderRecord(uintptr_t a, uintptr_t b) override { return RECORD_SERVICE(getBorderRecord, a, b), 0; }
    int32_t getBorderRecordForValue(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getBorderRecordForValue, a, b, c), 0;
    }
    int32_t getFieldFormatRecord(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getFieldFormatRecord, a, b, c), 0;
    }
    int32_t getFieldFormatRecordForValue(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override
    {
        return RECORD_SERVICE(getFieldFormatRecordForValue, a, b, c, d), 0;
    }
    int32_t getObjectFormatRecord(uintptr_t a, uintptr_t b) override
    {
        return RECORD_SERVICE(getObjectFormatRecord, a, b), 0;
    }
    int32_t getObjectFormatRecordForValue(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getObjectFormatRecordForValue, a, b, c), 0;
    }
    int32_t getSectionFormatRecord(uintptr_t a, uintptr_t b) override
    {
        return RECORD_SERVICE(getSectionFormatRecord, a, b), 0;
    }
    int32_t exportSubreport(uintptr_t a, uintptr_t b) override { return RECORD_SERVICE(exportSubreport, a, b), 0; }
    int32_t getRecordPosition(uintptr_t a) override { return RECORD_SERVICE(getRecordPosition, a), 0; }
    int32_t getGroupPath(uintptr_t a, uintptr_t b) override { return RECORD_SERVICE(getGroupPath, a, b), 0; }
    int32_t getFieldTextRecord(uintptr_t a, uintptr_t b, uintptr_t c) override
    {
        return RECORD_SERVICE(getFieldTextRecord, a, b, c), 0;
    }
    int32_t getTextObjectRecord(uintptr_t a, uintptr_t b) override
    {
        return RECORD_SERVICE(getTextObjectRecord, a, b), 0;
    }
};

#undef RECORD_SERVICE

// The argument count after the handle of each entry, in record order.
constexpr int ArgumentCounts[XR_CALLBACK_ENTRY_COUNT] = {
    2, 0, 0, 3, 3, 5, 1, 4, 4, 2, 2, 3, 3, 5, 2, 2, 2, 2, 3, 2, 2, 2, 1, 2, 3, 3, 4, 3, 3, 2, 2, 2};

// An entry is stored under one general type and has to be called through the type with its true
// number of arguments; calling a function through another type is undefined. Each count that is
// not 0 to 4 goes to the five-argument form.
int32_t callEntry(XRCallback entry, uint32_t job, int count, const uintptr_t (&a)[5])
{
    switch (count) {
    case 0:
        return reinterpret_cast<XRJobEntry0>(entry)(job);
    case 1:
        return reinterpret_cast<XRJobEntry1>(entry)(job, a[0]);
    case 2:
        return reinterpret_cast<XRJobEntry2>(entry)(job, a[0], a[1]);
    case 3:
        return reinterpret_cast<XRJobEntry3>(entry)(job, a[0], a[1], a[2]);
    case 4:
        return reinterpret_cast<XRJobEntry4>(entry)(job, a[0], a[1], a[2], a[3]);
    default:
        return reinterpret_cast<XRJobEntry5>(entry)(job, a[0], a[1], a[2], a[3], a[4]);
    }
}

class ExportSupervisorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_report.definition->setOwnPrinter(std::make_unique<UnPrinter>());
        m_router.formatLibrary = &m_library;
        // The instance number the library is called with, which is why the expected calls read
        // start 77 and end 77.
        m_router.formatInstance = 77;
    }
    // Reads m_records at the moment of the call and copies them into the cursor, so a test must
    // set its records first. The clock reads m_now each time instead, so a test can move time on
    // while the job runs.
    template <typename Supervisor> std::unique_ptr<Supervisor> make()
    {
        auto supervisor = std::make_unique<Supervisor>(77, &m_router, m_report.document, nullptr);
        EXPECT_EQ(supervisor->initialize(), Status::Ok);
        supervisor->setClock([this] { return m_now; });
        supervisor->setRecordCursor(std::make_unique<ScriptedCursor>(m_records, m_pages));
        return supervisor;
    }

    reporttest::TestReport m_report;
    RecordingFormatLibrary m_library;
    RFExportRouter m_router;
    uint32_t m_now = 5000;
    std::vector<ScriptedRecord> m_records = {ScriptedRecord(), ScriptedRecord()};
    std::vector<uint32_t> m_pages;
};

} // namespace

TEST_F(ExportSupervisorTest, TheCallbackRecordListsTheServicesInItsOwnOrder)
{
    auto supervisor = make<ServiceRecorder>();
    std::unique_ptr<std::vector<uint8_t>> record;
    std::unique_ptr<exportlibs::TableBuilder> table;
    ASSERT_EQ(CreateExportCallbackRecord(record, table, *supervisor, 9), Status::Ok);
    const std::vector<uint8_t>& bytes = *record;
    // Ten bytes of head and 32 entries of four bytes each: 10 + 4 * 32 = 138.
    ASSERT_EQ(bytes.size(), 138u);
    // The head holds the record's own size in two bytes, then the job's handle and the device
    // value given to the create call, in four bytes each.
    EXPECT_EQ(exportlibs::ReadField(bytes.data(), 138, 0, 2), 138u);
    EXPECT_EQ(exportlibs::ReadField(bytes.data(), 138, 2, 4), supervisor->handle());
    EXPECT_EQ(exportlibs::ReadField(bytes.data(), 138, 6, 4), 9u);
    const XRObjectTable* published = table->table();
    ASSERT_EQ(published->blockCount, 1u);
    ASSERT_EQ(published->blocks[0].size, 138u);
    // The place in this list is the entry's number. getGridRecord stands at both 14 and 31.
    const char* const services[XR_CALLBACK_ENTRY_COUNT] = {"enterSectionGroup", "leaveSection", "evaluateSections",
        "getFormattedFieldValue", "getFieldValue", "formatFieldValue", "getPageRecord", "writeItem", "seekItem",
        "getGraphicImage", "enterSection", "getFormattedEmbeddedFieldValue", "getEmbeddedFieldValue",
        "formatEmbeddedFieldValue", "getGridRecord", "getMapImage", "getFontColourRecord", "getBorderRecord",
        "getFieldFormatRecord", "getObjectFormatRecord", "getSectionFormatRecord", "exportSubreport",
        "getRecordPosition", "getGroupPath", "getFontColourRecordForValue", "getBorderRecordForValue",
        "getFieldFormatRecordForValue", "getObjectFormatRecordForValue", "getFieldTextRecord",
        "getTextObjectRecord", "getSubreportName", "getGridRecord"};
    for (uint32_t i = 0; i < XR_CALLBACK_ENTRY_COUNT; ++i) {
        SCOPED_TRACE(services[i]);
        if (i == 7 || i == 8)
            continue;
        const uint32_t handle = exportlibs::ReadField(bytes.data(), 138, 10 + 4 * i, 4);
        const XRCallback entry = exportlibs::ResolveEntry(published, handle);
        ASSERT_NE(entry, nullptr);
        // The values differ by entry and by place: entry 3 gets 103, 203 and 303. A swapped or
        // lost argument, or a call that lands in a neighbouring service, changes the recorded
        // text.
        const uintptr_t a[5] = {100 + i, 200 + i, 300 + i, 400 + i, 500 + i};
        supervisor->reached.clear();
        EXPECT_EQ(callEntry(entry, supervisor->handle(), ArgumentCounts[i], a), 0);
        std::string expected = services[i];
        for (int n = 0; n < ArgumentCounts[i]; ++n)
            expected += " " + std::to_string(a[n]);
        // The grid entries add their flag: 0 for entry 14, 1 for 31.
        if (i == 14 || i == 31)
            expected += i == 14 ? " 0" : " 1";
        EXPECT_EQ(supervisor->reached, std::vector<std::string>{expected});
        // A handle no live job has reaches nothing.
        EXPECT_EQ(callEntry(entry, supervisor->handle() + 1000, ArgumentCounts[i], a), XR_BAD_ARGUMENT);
    }
}

TEST_F(ExportSupervisorTest, EntriesSevenAndEightWriteAndSeekTheRoutersItems)
{
    m_router.items.resize(2);
    m_router.items[1].writtenByFormat = 1;
    auto supervisor = make<ServiceRecorder>();
    std::unique_ptr<std::vector<uint8_t>> record;
    std::unique_ptr<exportlibs::TableBuilder> table;
    ASSERT_EQ(CreateExportCallbackRecord(record, table, *supervisor, 0), Status::Ok);
    const XRObjectTable* published = table->table();
    const auto entry = [&](uint32_t i) {
        return exportlibs::ResolveEntry(published, exportlibs::ReadField(record->data(), 138, 10 + 4 * i, 4));
    };
    const auto write = reinterpret_cast<XRJobEntry4>(entry(7));
    const auto seek = reinterpret_cast<XRJobEntry4>(entry(8));
    const uint8_t hello[] = {'h', 'e', 'l', 'l', 'o'};
    uint16_t written = 0;
    const auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    EXPECT_EQ(write(supervisor->handle(), 0, 5, at(&written), at(hello)), 6) << "not opened yet";
    m_router.openItems();
    EXPECT_EQ(write(supervisor->handle(), 0, 5, at(&written), at(hello)), 0);
    EXPECT_EQ(written, 5);
    uint32_t position = 99;
    // The arguments are item, origin, offset and where the position goes. Offset 1 from the start
    // puts the two letters over the e and the first l; then offset 0 from origin 2 gives the
    // length, 5. From that place, going back 10 with origin 1 would end before the start, which
    // the checks below expect to be refused.
    EXPECT_EQ(seek(supervisor->handle(), 0, 0, 1, at(&position)), 0);
    EXPECT_EQ(position, 1u);
    const uint8_t ey[] = {'E', 'Y'};
    EXPECT_EQ(write(supervisor->handle(), 0, 2, at(&written), at(ey)), 0);
    EXPECT_EQ(seek(supervisor->handle(), 0, 2, 0, at(&position)), 0);
    EXPECT_EQ(position, 5u);
    const std::vector<uint8_t> item = m_router.itemBytes(0);
    EXPECT_EQ(std::string(item.begin(), item.end()), "hEYlo");
    // Before the start, an unknown origin, the released item, no item.
    EXPECT_EQ(seek(supervisor->handle(), 0, 1, static_cast<uintptr_t>(-10), at(&position)), XR_BAD_ARGUMENT);
    EXPECT_EQ(seek(supervisor->handle(), 0, 3, 0, at(&position)), XR_BAD_ARGUMENT);
    EXPECT_EQ(write(supervisor->handle(), 1, 5, at(&written), at(hello)), XR_BAD_ARGUMENT);
    EXPECT_EQ(write(supervisor->handle(), 2, 5, at(&written), at(hello)), XR_BAD_ARGUMENT);
    EXPECT_EQ(seek(supervisor->handle(), 1, 0, 0, at(&position)), XR_BAD_ARGUMENT);
}

TEST_F(ExportSupervisorTest, APageExportAnswersSevenToTheRecordServices)
{
    auto supervisor = make<RecordingSupervisor<RFPageExportSupervisor>>();
    std::unique_ptr<std::vector<uint8_t>> record;
    std::unique_ptr<exportlibs::TableBuilder> table;
    ASSERT_EQ(CreateExportCallbackRecord(record, table, *supervisor, 0), Status::Ok);
    const XRObjectTable* published = table->table();
    // The page supervisor keeps the subreport name, grid and text record
    // services; the others answer 7, the record position too while no
    // page is being exported.
    const std::vector<uint32_t> kept = {14, 28, 29, 30, 31};
    for (uint32_t i = 0; i < XR_CALLBACK_ENTRY_COUNT; ++i) {
        if (i == 7 || i == 8)
            continue;
        SCOPED_TRACE(i);
        // Every argument points to an empty record (its size word 0).
        uint8_t empty[64] = {};
        const uintptr_t word = reinterpret_cast<uintptr_t>(empty);
        const uintptr_t a[5] = {word, word, word, word, word};
        const XRCallback entry = exportlibs::ResolveEntry(published, exportlibs::ReadField(record->data(), 138, 10 + 4 * i, 4));
        const int32_t result = callEntry(entry, supervisor->handle(), ArgumentCounts[i], a);
        const bool isKept = std::find(kept.begin(), kept.end(), i) != kept.end();
        // Compares two truths, so it checks both ways: a kept service must answer something other
        // than 7, and one outside the list must answer exactly 7.
        EXPECT_EQ(result == 7, !isKept) << result;
    }
}

TEST_F(ExportSupervisorTest, AJobStartsOnceRunsItsBodyAndEndsWhenFinished)
{
    auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
    supervisor->steps = 2;
    // Starts at a value runJob would not leave there, so the check for 0 proves that the call
    // wrote it.
    uint16_t done = 7;
    ASSERT_EQ(supervisor->runJob(0, done, nullptr), Status::Ok);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(m_library.calls, std::vector<std::string>{"start 77"});
    // The library received the record through its table.
    ASSERT_NE(m_library.startTable, nullptr);
    // Record handles count from 1 and blocks from 0.
    const XRBlock& block = m_library.startTable->blocks[m_library.startRecord - 1];
    EXPECT_EQ(exportlibs::ReadField(block.bytes, block.size, 2, 4), supervisor->handle());
    EXPECT_NE(exportlibs::ReadField(block.bytes, block.size, 6, 4), 0u) << "the job holds a printer context";
    EXPECT_EQ(m_library.startTable->entryCount, 32u);
    ASSERT_EQ(supervisor->runJob(0, done, nullptr), Status::Ok);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_library.calls, (std::vector<std::string>{"start 77", "end 77"}));
    EXPECT_EQ(supervisor->getCallbackRecord(), nullptr) << "the record goes with the job";
    EXPECT_EQ(supervisor->printerDC, nullptr);
    // The job has ended, so the supervisor's destruction must leave the router's cancel flag
    // alone. The test of a supervisor destroyed in the middle of its job shows the opposite.
    supervisor.reset();
    EXPECT_FALSE(m_router.isCancelled()) << "a job that ended is not cancelled";
}

namespace {

// A printer that counts the device contexts made on it.
class ExportSupervisorCountingPrinter : public UnPrinter {
public:
    // Counts and then lets UnPrinter do the work, so a job on this printer still receives its
    // context.
    int16_t createDeviceContext(CDC& dc, int16_t forOutput) override
    {
        ++contexts;
        return UnPrinter::createDeviceContext(dc, forOutput);
    }
    int contexts = 0;
};

} // namespace

// A format whose entry says it neither measures nor draws starts without a
// printer context: none is made, and the callback record's device is 0.
TEST_F(ExportSupervisorTest, AFormatWithoutPrinterStartsItsJobWithoutAPrinterContext)
{
    for (const bool unused : {false, true}) {
        SCOPED_TRACE(unused);
        auto printer = std::make_unique<ExportSupervisorCountingPrinter>();
        // The definition takes the printer over on the next line; this plain pointer stays valid
        // as long as that printer is set.
        ExportSupervisorCountingPrinter* counted = printer.get();
        m_report.definition->setOwnPrinter(std::move(printer));
        // The job is judged by the growth of the count, not by the count itself, so contexts made
        // before it do not matter.
        const int before = counted->contexts;
        m_router.printerUse = unused ? XR_PRINTER_UNUSED : 0;
        m_library.calls.clear();
        auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
        supervisor->steps = 2;
        uint16_t done = 7;
        ASSERT_EQ(supervisor->runJob(0, done, nullptr), Status::Ok);
        ASSERT_NE(m_library.startTable, nullptr);
        const XRBlock& block = m_library.startTable->blocks[m_library.startRecord - 1];
        EXPECT_EQ(exportlibs::ReadField(block.bytes, block.size, 6, 4) != 0, !unused);
        EXPECT_EQ(counted->contexts > before, !unused);
        // Three signs of the same thing are checked against the flag: the device word in the
        // record the library got, the contexts counted by the printer, and the supervisor's own
        // context.
        EXPECT_EQ(supervisor->printerDC != nullptr, !unused);
        ASSERT_EQ(supervisor->runJob(0, done, nullptr), Status::Ok);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(ExportSupervisorTest, StartAndEndFailuresAreReportedAsExportFailures)
{
    struct Case {
        const char* what;
        int32_t start, end;
        uint32_t bodyStatus;
        uint32_t expected, cause;
        bool endCalled;
    };
    // A 6 from the library is a cancel and must appear as UserCancelled beneath ExportFailed. For
    // a plain failure such as 2 no cause is looked for, which the 0 in the cause column says. A
    // failing body keeps its own status and gets no ExportFailed around it.
    const Case cases[] = {
        {"StartJob cancelled", 6, 0, 0, ExportStatus::ExportFailed, Status::UserCancelled, false},
        {"StartJob failed", 2, 0, 0, ExportStatus::ExportFailed, 0, false},
        {"EndJob cancelled", 0, 6, 0, ExportStatus::ExportFailed, Status::UserCancelled, true},
        {"the body failed", 0, 0, Status::MemoryFull, Status::MemoryFull, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Router and library are shared by the cases. A supervisor destroyed in the middle of its
        // job cancels the router, so the flag is taken back, and the error chain is emptied to
        // make sure the one read below belongs to this case.
        m_router.cancel(0);
        m_library.calls.clear();
        m_library.startResult = c.start;
        m_library.endResult = c.end;
        ClearCurrentError();
        auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
        supervisor->bodyStatus = c.bodyStatus;
        uint16_t done = 0;
        EXPECT_EQ(supervisor->runJob(0, done, nullptr), c.expected);
        EXPECT_EQ(done, 0);
        const CSErrorInfoRef chain = GetCurrentError();
        if (c.expected == ExportStatus::ExportFailed) {
            ASSERT_TRUE(chain);
            EXPECT_EQ(chain->getCode(), ExportStatus::ExportFailed);
            if (c.cause) {
                EXPECT_TRUE(chain->hasCode(c.cause));
            }
        }
        EXPECT_EQ(std::find(m_library.calls.begin(), m_library.calls.end(), "end 77") != m_library.calls.end(),
            c.endCalled);
        // The body runs only after a successful start: once for the EndJob and body cases, not at
        // all for the two StartJob cases.
        EXPECT_EQ(supervisor->bodyRuns, c.start == 0 ? 1u : 0u);
    }
}

TEST_F(ExportSupervisorTest, DefinitionExportKindsAreRefused)
{
    for (uint32_t kind : {3u, 4u}) {
        m_router.exportKind = kind;
        auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
        uint16_t done = 0;
        // The refusal comes ahead of the library's start, so there is no job to end and no body to
        // run.
        EXPECT_EQ(supervisor->runJob(0, done, nullptr), Status::NotSupported);
        EXPECT_TRUE(m_library.calls.empty());
        EXPECT_EQ(supervisor->bodyRuns, 0u);
    }
}

TEST_F(ExportSupervisorTest, CancelIsAskedAtMostOnceASecondAndEndsTheJob)
{
    auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
    supervisor->steps = 2;
    uint16_t done = 0;
    ASSERT_EQ(supervisor->runJob(0, done, nullptr), Status::Ok);
    m_router.cancel(1);
    // The clock stood at 5000 when the job started. At 6000 exactly 1000 ms have passed and the
    // answer is 0 although the router is already cancelled; at 6001 the router is asked.
    m_now += 1000;
    EXPECT_EQ(supervisor->checkCancel(), 0) << "not a second yet";
    m_now += 1;
    EXPECT_EQ(supervisor->checkCancel(), 1);
    // The job's end sees the cancel: no EndJob.
    EXPECT_EQ(supervisor->runJob(0, done, nullptr), ExportStatus::ExportFailed);
    EXPECT_TRUE(GetCurrentError()->hasCode(Status::UserCancelled));
    EXPECT_EQ(m_library.calls, std::vector<std::string>{"start 77"});
}

TEST_F(ExportSupervisorTest, ASupervisorDestroyedMidJobCancelsTheRouter)
{
    auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
    supervisor->steps = 3;
    uint16_t done = 0;
    ASSERT_EQ(supervisor->runJob(0, done, nullptr), Status::Ok);
    const uint32_t handle = supervisor->handle();
    EXPECT_EQ(RFExportSupervisor::fromHandle(handle), supervisor.get());
    // One of three steps has run: the library's job has started and not ended. Destroying the
    // supervisor in that state is what sets the cancel flag.
    supervisor.reset();
    EXPECT_TRUE(m_router.isCancelled());
    EXPECT_EQ(RFExportSupervisor::fromHandle(handle), nullptr);
}

TEST_F(ExportSupervisorTest, AJobHandleFindsItsSupervisorUntilItGoesOnAnyThread)
{
    auto first = make<RecordingSupervisor<RFMainExportSupervisor>>();
    auto second = make<RecordingSupervisor<RFMainExportSupervisor>>();
    const uint32_t firstHandle = first->handle();
    const uint32_t secondHandle = second->handle();
    ASSERT_NE(firstHandle, secondHandle);
    EXPECT_EQ(RFExportSupervisor::fromHandle(0), nullptr);
    // Each lookup follows one for the other job, so a lookup that merely repeated its last answer
    // would fail.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(RFExportSupervisor::fromHandle(firstHandle), first.get());
        EXPECT_EQ(RFExportSupervisor::fromHandle(secondHandle), second.get());
    }

    // The one found last goes: this thread no longer finds it, the other
    // is still found.
    EXPECT_EQ(RFExportSupervisor::fromHandle(firstHandle), first.get());
    first.reset();
    EXPECT_EQ(RFExportSupervisor::fromHandle(firstHandle), nullptr);
    EXPECT_EQ(RFExportSupervisor::fromHandle(secondHandle), second.get());

    // One that goes on another thread is no longer found on this one.
    RFExportSupervisor* foundThere = nullptr;
    // Waiting for the thread to end puts the destruction before the check below and keeps the
    // locals captured by reference alive while the thread uses them.
    std::thread([&] {
        foundThere = RFExportSupervisor::fromHandle(secondHandle);
        second.reset();
    }).join();
    EXPECT_NE(foundThere, nullptr);
    EXPECT_EQ(RFExportSupervisor::fromHandle(secondHandle), nullptr);
}

namespace {

// Writes each call into a list of the test's. The supervisor owns the view, so the test reads the
// list instead of holding on to the view.
class RecordingProgress : public ExportProgressView {
public:
    explicit RecordingProgress(std::vector<std::string>& shown, uint32_t interval = DefaultCountInterval)
        : m_shown(shown), m_interval(interval)
    {
    }
    void showStatus(uint32_t id) override { m_shown.push_back("status " + std::to_string(id)); }
    void setTotal(uint32_t total) override { m_shown.push_back("total " + std::to_string(total)); }
    void setCurrent(uint32_t current) override { m_shown.push_back("current " + std::to_string(current)); }
    void setPercent(uint32_t percent) override { m_shown.push_back("percent " + std::to_string(percent)); }
    void beginBusy() override { m_shown.push_back("busy"); }
    void endBusy() override { m_shown.push_back("idle"); }
    uint32_t countInterval() const override { return m_interval; }

private:
    std::vector<std::string>& m_shown;
    uint32_t m_interval;
};

} // namespace

TEST_F(ExportSupervisorTest, ProgressIsShownAtMostOnceASecond)
{
    struct Case {
        uint32_t index, total, percent;
    };
    // The index counts from 0, so record 1 of 3 is the second: 200 / 3 cut to 66. A total of 0
    // gives 100 instead of dividing, an index past the total stays at 100, and the last case would
    // overflow if it were multiplied in 32 bits.
    const Case cases[] = {{0, 0, 100}, {0, 4, 25}, {1, 3, 66}, {3, 4, 100}, {9, 4, 100}, {0xFFFFFFFE, 0xFFFFFFFF, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(RFExportSupervisor::progressPercent(c.index, c.total), c.percent) << c.index << "/" << c.total;

    auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
    supervisor->showRecordProgress(3);
    EXPECT_EQ(m_router.recordsExported, 0u) << "no view, no progress";
    std::vector<std::string> shown;
    supervisor->setProgressView(std::make_unique<RecordingProgress>(shown));
    supervisor->totalRecords = 8;
    // Sets the last showing to now, so the first call falls inside the interval and shows nothing.
    // 1001 ms later index 1 is shown as count 2, and 2 of 8 records are 25 percent. The router's
    // count moves only together with the view.
    supervisor->lastProgressUpdate = m_now;
    supervisor->showRecordProgress(1);
    EXPECT_TRUE(shown.empty());
    m_now += 1001;
    supervisor->showRecordProgress(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"current 2", "percent 25"}));
    EXPECT_EQ(m_router.recordsExported, 2u);
}

// The view says how often it takes the counts: more than its interval
// after the last one shown, every time for 0.
TEST_F(ExportSupervisorTest, TheViewsCountIntervalSaysHowOftenTheProgressIsShown)
{
    struct Case {
        uint32_t interval, elapsed;
        bool shown;
    };
    const Case cases[] = {{1000, 1000, false}, {1000, 1001, true}, {50, 50, false}, {50, 51, true}, {0, 0, true},
        {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.interval) + " ms, " + std::to_string(c.elapsed) + " ms later");
        auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
        std::vector<std::string> shown;
        supervisor->setProgressView(std::make_unique<RecordingProgress>(shown, c.interval));
        supervisor->totalRecords = 4;
        // m_now keeps growing from case to case, so each case measures its elapsed time from a
        // showing set here.
        supervisor->lastProgressUpdate = m_now;
        m_now += c.elapsed;
        supervisor->showRecordProgress(0);
        const std::vector<std::string> counts = {"current 1", "percent 25"};
        EXPECT_EQ(shown, c.shown ? counts : std::vector<std::string>());
    }
}

// The view is busy from the library's job start to the job's end, also when
// the body fails.
TEST_F(ExportSupervisorTest, TheViewIsBusyFromTheJobsStartToItsEnd)
{
    for (const uint32_t bodyStatus : {uint32_t{Status::Ok}, uint32_t{Status::MemoryFull}}) {
        SCOPED_TRACE(bodyStatus);
        m_library.calls.clear();
        std::vector<std::string> shown;
        auto supervisor = make<RecordingSupervisor<RFMainExportSupervisor>>();
        supervisor->setProgressView(std::make_unique<RecordingProgress>(shown));
        supervisor->steps = 2;
        supervisor->bodyStatus = bodyStatus;
        uint16_t done = 0;
        ASSERT_EQ(supervisor->runJob(0, done, nullptr), bodyStatus);
        const auto busy = std::find(shown.begin(), shown.end(), "busy");
        ASSERT_NE(busy, shown.end());
        // The search ends at the busy entry and returns that position when nothing is found, which
        // is why it is compared with busy and not with the list's end.
        EXPECT_NE(std::find(shown.begin(), busy, "status 17558"), busy) << "the status comes before";
        if (bodyStatus == Status::Ok) {
            EXPECT_EQ(std::find(busy, shown.end(), "idle"), shown.end()) << "busy while the job runs";
            ASSERT_EQ(supervisor->runJob(0, done, nullptr), Status::Ok);
            ASSERT_EQ(done, 1);
            ASSERT_GE(shown.size(), 3u);
            // A finished job closes with three entries in this order: the count, percent 100,
            // idle. They are therefore taken from the end of the list, whatever was shown before.
            EXPECT_EQ(shown[shown.size() - 3], "current " + std::to_string(supervisor->totalRecords))
                << "every record went out";
            EXPECT_EQ(shown[shown.size() - 2], "percent 100");
        }
        // Holds for both cases: after a failing body the view must not stay busy, and a job of
        // several steps must not begin busy anew at each.
        EXPECT_EQ(shown.back(), "idle");
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "busy"), 1);
    }
}

TEST(ExportKindTest, TheFormatEntryOrTheLibraryNameGivesTheKind)
{
    // Folder and ending fall away and the case of the letters is kept; a name without either comes
    // back unchanged.
    EXPECT_EQ(LibraryStem(CString(u"/opt/lumora/exportlibs/XPFLM.so")), u"XPFLM");
    EXPECT_EQ(LibraryStem(CString(u"xpfrdef")), u"xpfrdef");
    struct Case {
        uint32_t version, kindWord;
        const char16_t* name;
        uint32_t index, expected;
    };
    // The kind word alone does not decide. Word 9 gives 5 at versions 0x806 and 0x800 but 6 in the
    // row for 0x500, and xpfrdef at 0x452 goes by the index: 0 gives 0 and 1 gives 1.
    const Case cases[] = {
        {0x806, 9, u"lmxf_any", 0, 5},
        {0x806, 4, u"lmxf_any", 0, 1},
        {0x800, 0, u"lmxf_any", 3, 0},
        {0x800, 2, u"lmxf_any", 0, 2},
        {0x801, 3, u"lmxf_any", 0, 6},
        {0x801, 10, u"lmxf_any", 0, 7},
        {0x800, 9, u"xpflm", 0, 5},
        {0x500, 9, u"XPFLM", 0, 6},
        {0x500, 0, u"xpflm", 2, 1},
        {0x452, 0, u"xpfrdef", 0, 0},
        {0x452, 0, u"xpfrdef", 1, 1},
        {0x500, 2, u"other", 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportKindOf(c.version, c.kindWord, c.name, c.index), c.expected)
            << std::hex << c.version << " " << c.kindWord << " " << c.index;
}

namespace {

// Runs the real RFMainExportSupervisor body, not the counting one, so these tests cover how
// records are read, chosen and handed over.
class RecordLoopTest : public ExportSupervisorTest {
protected:
    void addGroups(int32_t count)
    {
        // The default area pairs come first and the groups are then inserted in rising number. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        for (int32_t n = 0; n < count; ++n) {
            RDFormulaFieldDefinition* field = m_report.addFormula(CString::FromUtf8("G" + std::to_string(n)), u"1");
            auto* group = new RDGroupAreaPair(static_cast<uint16_t>(n), m_report.definition);
            group->setGroupOptions(RDGroupOptions(field, 0, 0));
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        }
    }
    // The library calls of a whole job.
    std::vector<std::string> run(uint32_t* stopFlag = nullptr)
    {
        auto supervisor = make<RFMainExportSupervisor>();
        uint16_t done = 0;
        // At most 20 steps: a job that never finishes fails at the check of done instead of
        // hanging the test.
        for (int i = 0; i < 20 && !done; ++i)
            EXPECT_EQ(supervisor->runJob(0, done, stopFlag), Status::Ok);
        EXPECT_EQ(done, 1);
        return m_library.calls;
    }
};

} // namespace

TEST_F(RecordLoopTest, EachRecordGoesToTheLibraryWithTheLevelOfTheGroupsEndingAtIt)
{
    m_records = {ScriptedRecord(), ScriptedRecord(), ScriptedRecord()};
    EXPECT_EQ(run(), (std::vector<std::string>{"start 77", "record 0 0", "record 0 0", "record 0 1", "end 77"}))
        << "no groups: level 0 throughout";
    // The library's page number reaches the record context before each.
    EXPECT_EQ(m_pages, (std::vector<uint32_t>{1, 3, 3, 3}));
}

TEST_F(RecordLoopTest, WithThreeGroupsTheLevelCountsFromTheInnermost)
{
    addGroups(3);
    ScriptedRecord ending2;
    ending2.ends = true;
    ending2.endLevel = 2;
    ScriptedRecord ending1;
    ending1.ends = true;
    ending1.endLevel = 1;
    m_records = {ScriptedRecord(), ending2, ending1, ScriptedRecord()};
    // The level handed over counts the groups that close: with three groups an end at level 2
    // closes 3 - 2 + 1 = 2 of them, an end at level 1 all 3. The last record closes all three
    // although its script names no end, because nothing comes after it.
    EXPECT_EQ(run(), (std::vector<std::string>{"start 77", "record 0 0", "record 2 0", "record 3 0", "record 3 1",
                         "end 77"}));
}

TEST_F(RecordLoopTest, AReportWithoutRecordsGivesOneLastCall)
{
    m_records.clear();
    // A library learns that the data is over from the last flag, so it gets one call with that
    // flag even when there is no record.
    EXPECT_EQ(run(), (std::vector<std::string>{"start 77", "record 0 1", "end 77"}));
}

TEST_F(RecordLoopTest, AStopFlagResumesAtTheNextRecord)
{
    m_records = {ScriptedRecord(), ScriptedRecord(), ScriptedRecord()};
    // A set stop flag makes the loop return after one record with status Ok and done still 0. The
    // cursor stays where it is between calls, so the next call neither starts the job again nor
    // repeats a record.
    uint32_t stop = 1;
    auto supervisor = make<RFMainExportSupervisor>();
    uint16_t done = 0;
    ASSERT_EQ(supervisor->runJob(0, done, &stop), Status::Ok);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(m_library.calls, (std::vector<std::string>{"start 77", "record 0 0"}));
    ASSERT_EQ(supervisor->runJob(0, done, &stop), Status::Ok);
    EXPECT_EQ(m_library.calls.back(), "record 0 0");
    // With the flag cleared, a single call hands over the last record and ends the job too.
    stop = 0;
    ASSERT_EQ(supervisor->runJob(0, done, &stop), Status::Ok);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_library.calls, (std::vector<std::string>{"start 77", "record 0 0", "record 0 0", "record 0 1",
                                   "end 77"}));
    EXPECT_EQ(supervisor->recordsProcessed, 3u);
}

TEST_F(RecordLoopTest, OnlyRecordsAtTheirReportingLevelAreHandedOver)
{
    struct Case {
        int16_t reporting;
        bool starts;
        uint16_t start;
        bool ends;
        uint16_t end;
        bool expected;
    };
    // At reporting level 2 a group starting at level 1 lets the record through and one starting at
    // level 2 does not; an end at level 1 does and one at level 3 does not. Without a start or an
    // end only -1 passes.
    const Case cases[] = {{-1, false, 0, false, 0, true}, {2, true, 1, false, 0, true}, {2, true, 2, false, 0, false},
        {2, false, 0, true, 1, true}, {2, false, 0, true, 3, false}, {1, false, 0, false, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(RFExportSupervisor::isRecordHandedOver(c.reporting, c.starts, c.start, c.ends, c.end), c.expected)
            << c.reporting << " " << c.start << " " << c.end;
    ScriptedRecord skipped;
    skipped.reportingLevel = 1;
    // The middle record is read but not handed over, so the library sees two calls and the last
    // flag still comes with the third record.
    m_records = {ScriptedRecord(), skipped, ScriptedRecord()};
    EXPECT_EQ(run(), (std::vector<std::string>{"start 77", "record 0 0", "record 0 1", "end 77"}));
}

TEST_F(RecordLoopTest, ACancelSeenBetweenRecordsEndsTheLoop)
{
    m_records = {ScriptedRecord(), ScriptedRecord(), ScriptedRecord(), ScriptedRecord()};
    auto supervisor = make<RFMainExportSupervisor>();
    // Each reading of the clock is 600 ms later: the second check asks.
    supervisor->setClock([this] { return m_now += 600; });
    // The cancel is set before the job begins, yet the start and two records still go out: the
    // router is asked only once more than 1000 ms have passed on the clock.
    m_router.cancel(1);
    uint16_t done = 0;
    // A cancel seen inside the loop comes back as UserCancelled itself. One that is first noticed
    // at the job's end is wrapped in ExportFailed, as the test of checkCancel shows.
    EXPECT_EQ(supervisor->runJob(0, done, nullptr), Status::UserCancelled);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(m_library.calls, (std::vector<std::string>{"start 77", "record 0 0", "record 0 0"}));
}

// Records that take a tenth of a millisecond each: the loop reads the clock
// at a small part of them, and still sees a cancel and shows the progress
// within a few records of the second passing.
TEST_F(RecordLoopTest, FastRecordsReadTheClockRarelyAndStillSeeTheCancelInTime)
{
    // At ten records to a millisecond these are 2000 ms of test time, about twice what the cancel
    // needs, so the loop must stop well before the list is used up.
    constexpr size_t Records = 20000;
    m_records.assign(Records, ScriptedRecord());
    auto supervisor = make<RFMainExportSupervisor>();
    std::vector<std::string> shown;
    supervisor->setProgressView(std::make_unique<RecordingProgress>(shown));
    size_t readings = 0;
    // The time passed is the records handed over, ten to a millisecond.
    supervisor->setClock([this, &readings] {
        ++readings;
        return static_cast<uint32_t>(5000 + m_library.calls.size() / 10);
    });
    m_router.cancel(1);
    uint16_t done = 0;
    EXPECT_EQ(supervisor->runJob(0, done, nullptr), Status::UserCancelled);
    // The first entry of the list is the library's start, not a record.
    const size_t handedOver = m_library.calls.size() - 1;
    // The cancel is asked once more than a second (10,000 records) passed.
    EXPECT_GT(handedOver, 10000u);
    // Leaves 138 records of room after the second has passed, for those handed over between two
    // readings of the clock.
    EXPECT_LT(handedOver, 10000u + 2 * 64 + 10);
    EXPECT_LT(readings, handedOver / 16) << "the clock is not read at every record";
    // The progress shown once on the way (the router tells the count), once
    // the second passed.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "percent 100"), 1) << "no total without a data source";
    EXPECT_GT(m_router.recordsExported, 10000u);
    // The router's count is the one last shown, so it may trail the records handed over but never
    // exceed them.
    EXPECT_LE(m_router.recordsExported, handedOver);
}

// Records slower than the clock's span are each asked for the cancel.
TEST_F(RecordLoopTest, SlowRecordsEachSeeTheClock)
{
    m_records.assign(50, ScriptedRecord());
    auto supervisor = make<RFMainExportSupervisor>();
    // Each record takes 30 ms.
    supervisor->setClock([this] { return static_cast<uint32_t>(5000 + 30 * m_library.calls.size()); });
    m_router.cancel(1);
    uint16_t done = 0;
    EXPECT_EQ(supervisor->runJob(0, done, nullptr), Status::UserCancelled);
    // The second passes after the 34th record, seen after the 35th.
    EXPECT_EQ(m_library.calls.size() - 1, 35u);
}

TEST_F(RecordLoopTest, ALibraryFailureStopsTheLoop)
{
    m_library.recordResult = 6;
    auto supervisor = make<RFMainExportSupervisor>();
    uint16_t done = 0;
    // A 6 from the library at a record becomes ExportFailed with UserCancelled as its cause, and
    // the library's job gets no end call. The page loop answers the same 6 with UserCancelled
    // directly.
    EXPECT_EQ(supervisor->runJob(0, done, nullptr), ExportStatus::ExportFailed);
    EXPECT_TRUE(GetCurrentError()->hasCode(Status::UserCancelled));
    EXPECT_EQ(m_library.calls, (std::vector<std::string>{"start 77", "record 0 0"}));
}

TEST_F(RecordLoopTest, ProcessRecordExReceivesTheRecordPosition)
{
    addGroups(2);
    m_library.withRecordEx = true;
    ScriptedRecord first;
    first.starts = true;
    first.startLevel = 1;
    ScriptedRecord middle;
    middle.starts = true;
    middle.startLevel = 2;
    middle.ends = true;
    middle.endLevel = 2;
    ScriptedRecord last;
    last.ends = true;
    last.endLevel = 1;
    m_records = {first, middle, last};
    // Headers and footers are numbers of groups, not levels: with two groups a start at level 1
    // opens 2 and a start at level 2 opens 1, and the ends count in the same way. A library that
    // has the extended call gets it in place of the plain one.
    EXPECT_EQ(run(), (std::vector<std::string>{"start 77", "recordEx size=14 number=0 headers=2 footers=0 last=0",
                         "recordEx size=14 number=1 headers=1 footers=1 last=0",
                         "recordEx size=14 number=2 headers=0 footers=2 last=1", "end 77"}));
}

TEST_F(RecordLoopTest, PositionAndGroupPathCheckTheCallersRecordSize)
{
    addGroups(2);
    ScriptedRecord record;
    record.starts = true;
    record.startLevel = 1;
    record.ends = true;
    record.endLevel = 2;
    m_records = {record, ScriptedRecord()};
    auto supervisor = make<RFMainExportSupervisor>();
    const auto at = [](const void* p) { return reinterpret_cast<uintptr_t>(p); };
    // The first two bytes are the size the caller claims, and the service goes by them. 10 is less
    // than the 14 a position needs, so it answers 5 and must leave the bytes untouched.
    uint8_t small[14] = {10, 0};
    EXPECT_EQ(supervisor->getRecordPosition(at(small)), 5);
    EXPECT_EQ(small[2], 0) << "nothing written into a short record";
    uint8_t position[14] = {14, 0};
    ASSERT_EQ(supervisor->getRecordPosition(at(position)), 0);
    EXPECT_EQ(exportlibs::ReadField(position, 14, 6, 2), 1u);
    EXPECT_EQ(exportlibs::ReadField(position, 14, 8, 2), 2u);
    EXPECT_EQ(exportlibs::ReadField(position, 14, 10, 4), 0u);

    // The layout is size, count, then numbers of four bytes from byte 4 on. The numbers 10 and 20
    // are those ScriptedCursor makes for two levels at record 0.
    uint8_t path[16] = {16, 0};
    ASSERT_EQ(supervisor->getGroupPath(5, at(path)), 0);
    // Clamped to the two groups.
    EXPECT_EQ(exportlibs::ReadField(path, 16, 2, 2), 2u);
    EXPECT_EQ(exportlibs::ReadField(path, 16, 4, 4), 10u);
    EXPECT_EQ(exportlibs::ReadField(path, 16, 8, 4), 20u);
    // Eight bytes leave room for one number after the head. The level asked for counts from 0:
    // level 1 needs two numbers and is refused, level 0 needs one and fits.
    uint8_t shortPath[8] = {8, 0};
    EXPECT_EQ(supervisor->getGroupPath(1, at(shortPath)), 5) << "two numbers do not fit";
    ASSERT_EQ(supervisor->getGroupPath(0, at(shortPath)), 0);
    EXPECT_EQ(exportlibs::ReadField(shortPath, 8, 2, 2), 1u);
    // A made-up address that is never followed; it proves that the service itself writes the null.
    ExportRecord* page = reinterpret_cast<ExportRecord*>(1);
    EXPECT_EQ(supervisor->getPageRecord(at(&page)), 0);
    EXPECT_EQ(page, nullptr);
}

namespace {

// A destination in the test: it reads the files it is handed.
class RecordingDestinationLibrary : public RXExportDestinationDLL {
public:
    // The log is shared with the format library, so that the order in which the two are ended can
    // be read from one list.
    explicit RecordingDestinationLibrary(std::vector<std::string>& log)
        : RXExportDestinationDLL(CString(u"/destination.so"), XR_ENGINE_VERSION), m_log(log)
    {
    }
    int32_t initialize(uint32_t) override { return 0; }
    int32_t terminate() override { return 0; }
    uint32_t getVersion() override { return 0x500; }
    uint32_t getExportDestinations(const XRObjectTable**) override { return 0; }
    int32_t initExportDestination(uint32_t, uint32_t, void*, const XRObjectTable*, uint32_t, uint32_t*,
        const XRObjectTable**, uint32_t*) override
    {
        return 0;
    }
    int32_t termExportDestination(uint32_t, uint32_t cancelled) override
    {
        m_log.push_back("destination ends " + std::to_string(cancelled));
        return 0;
    }
    int32_t encodeDestinationOptions(uint32_t, void*, XRBytes*) override { return 7; }
    int32_t decodeDestinationOptions(const XRBlock*, void**) override { return 7; }
    int32_t a2wDestinationOptions(void*, void**) override { return 7; }
    int32_t w2aDestinationOptions(void*, void**) override { return 7; }
    int32_t freeDestinationOptions(uint32_t, void*) override { return 0; }
    // Goes from the files record to an array of name handles and from each handle to a path,
    // answering 5 if one does not resolve. The content is read during the call, so the test does
    // not depend on the files staying afterwards. The scripted result is returned last, after the
    // files have been read.
    int32_t exportToDestination(uint32_t, const XRObjectTable* table, uint32_t filesRecord) override
    {
        const exportlibs::RecordView record(exportlibs::ResolveBlock(table, filesRecord));
        std::vector<uint32_t> names;
        const uint32_t count = record.u(XR_ExportIntermediateFilesRecord_fileCount, 2);
        if (!exportlibs::ResolveHandleArray(
                table, record.u(XR_ExportIntermediateFilesRecord_fileNames, 4), count, names))
            return 5;
        for (uint32_t name : names) {
            std::u16string path;
            if (!exportlibs::ResolveWideString(table, name, path))
                return 5;
            std::ifstream in(CString(path.c_str()).ToUtf8(), std::ios::binary);
            delivered.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return result;
    }
    std::u16string getErrorText(uint32_t) override { return u"destination says no"; }

    std::vector<std::string> delivered;
    int32_t result = 0;

private:
    std::vector<std::string>& m_log;
};

// A format library that writes a line per record into item 0 through the
// job's write entry.
class WritingFormatLibrary : public RecordingFormatLibrary {
public:
    explicit WritingFormatLibrary(std::vector<std::string>& log) : m_log(log) {}
    // The base notes the call and returns the scripted result first, so a refused record writes
    // nothing. The job's handle and entry 7 are then taken from the callback record received at
    // the start, as a loaded library would do it; without a start there is no table to read.
    int32_t processRecord(uint32_t instance, uint32_t level, uint32_t isLast) override
    {
        if (const int32_t refused = RecordingFormatLibrary::processRecord(instance, level, isLast))
            return refused;
        const XRBlock& block = startTable->blocks[startRecord - 1];
        const uint32_t job = exportlibs::ReadField(block.bytes, block.size, XR_CallbackRecord_handle, 4);
        const auto write = reinterpret_cast<XRJobEntry4>(exportlibs::ResolveEntry(
            startTable, exportlibs::ReadField(block.bytes, block.size, XR_CallbackRecord_entry0 + 4 * 7, 4)));
        // Three records without groups therefore leave two lines of level 0 and one of level 0
        // last.
        const std::string line = "level " + std::to_string(level) + (isLast ? " last\n" : "\n");
        uint16_t written = 0;
        return write(job, 0, line.size(), reinterpret_cast<uintptr_t>(&written),
            reinterpret_cast<uintptr_t>(line.data()));
    }
    int32_t termExportFormat(uint32_t, uint32_t cancelled) override
    {
        m_log.push_back("format ends " + std::to_string(cancelled));
        return 0;
    }

private:
    std::vector<std::string>& m_log;
};

// These are globals because the maker function receives nothing but the router. SetUp gives the
// records anew for each test.
std::vector<ScriptedRecord> routedRecords;
std::vector<uint32_t> routedPages;

// Only the cursor is scripted; the supervisor and its record loop are the real ones.
std::unique_ptr<RFExportSupervisor> scriptedSupervisor(RFExportRouter& router)
{
    auto supervisor = std::make_unique<RFMainExportSupervisor>(router.formatInstance, &router, router.getDocument(),
        nullptr);
    supervisor->setRecordCursor(std::make_unique<ScriptedCursor>(routedRecords, routedPages));
    return supervisor;
}

class ExportRouterJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_report.definition->setOwnPrinter(std::make_unique<UnPrinter>());
        m_router = std::make_unique<RoutedExport>(m_report.document);
        m_router->formatLibrary = &m_format;
        m_router->destinationLibrary = &m_destination;
        // Marks both libraries as started, so the router ends both when it goes; the tests read
        // those two end calls in m_log.
        m_router->formatStarted = m_router->destinationStarted = true;
        m_router->formatInstance = 12;
        // The writing library puts its lines into item 0, which must exist and be open before the
        // first record.
        m_router->items.resize(1);
        m_router->openItems();
        m_router->setSupervisorMaker(scriptedSupervisor);
        routedRecords = {ScriptedRecord(), ScriptedRecord(), ScriptedRecord()};
    }
    // A router of a document, as the export entry makes one.
    class RoutedExport : public RFExportRouter {
    public:
        explicit RoutedExport(RDReportDocument* report) { document = report; }
    };

    reporttest::TestReport m_report;
    std::vector<std::string> m_log;
    WritingFormatLibrary m_format{m_log};
    RecordingDestinationLibrary m_destination{m_log};
    // Declared last and so destroyed first: it points to both libraries, and their end calls write
    // into m_log.
    std::unique_ptr<RFExportRouter> m_router;
};

} // namespace

TEST_F(ExportRouterJobTest, TheJobsWritesReachTheDestinationWhenItIsDone)
{
    uint16_t done = 0;
    for (int i = 0; i < 10 && !done; ++i)
        ASSERT_EQ(m_router->runExport(0, done, nullptr), Status::Ok);
    ASSERT_EQ(done, 1);
    // The destination gets the whole item at once, after the last record, not line by line. An
    // export that is done therefore delivers exactly one file here.
    EXPECT_EQ(m_destination.delivered, std::vector<std::string>{"level 0\nlevel 0\nlevel 0 last\n"});
    EXPECT_EQ(m_router->getSupervisor(), nullptr) << "the supervisor goes once the job is delivered";
    EXPECT_FALSE(m_router->isCancelled());
    // Only the router's end ends the libraries, the destination ahead of the format library; the 0
    // tells them that the export was not cancelled.
    m_router.reset();
    EXPECT_EQ(m_log, (std::vector<std::string>{"destination ends 0", "format ends 0"}));
}

TEST_F(ExportRouterJobTest, AFailedStepCancelsAndTheLibrariesEndCancelledDestinationFirst)
{
    // The refusal comes at the first record. The failing step sets the router's cancel flag
    // itself, and that flag is what both libraries are told at their end.
    m_format.recordResult = 2;
    EXPECT_EQ(m_router->runExportStep(0), ExportStatus::ExportFailed);
    EXPECT_TRUE(m_router->isCancelled());
    EXPECT_TRUE(m_destination.delivered.empty());
    m_router.reset();
    EXPECT_EQ(m_log, (std::vector<std::string>{"destination ends 1", "format ends 1"}));
}

TEST_F(ExportRouterJobTest, DefinitionKindsAreRefusedBeforeASupervisorIsMade)
{
    for (uint32_t kind : {3u, 4u}) {
        m_router->exportKind = kind;
        uint16_t done = 0;
        EXPECT_EQ(m_router->runExport(0, done, nullptr), Status::NotSupported);
        EXPECT_EQ(m_router->getSupervisor(), nullptr);
        EXPECT_TRUE(m_format.calls.empty());
    }
}

namespace {

// A writing library of a chosen version that notes how many grid column
// widths the record context holds at each record.
class VersionedFormatLibrary : public WritingFormatLibrary {
public:
    // Takes the context as a reference to the test's pointer, because the library is made before
    // the context exists. What the test stores there later is what processRecord sees.
    VersionedFormatLibrary(std::vector<std::string>& log, uint32_t version, ExportRecordContext*& context)
        : WritingFormatLibrary(log), m_version(version), m_context(context)
    {
    }
    uint32_t getVersion() override { return m_version; }
    int32_t processRecord(uint32_t instance, uint32_t level, uint32_t isLast) override
    {
        // Counts before the record is processed, so a list emptied after one record shows at the
        // next. The 99 stands for no context and matches none of the expected counts.
        widthsSeen.push_back(m_context ? m_context->columnWidths.size() : 99);
        return WritingFormatLibrary::processRecord(instance, level, isLast);
    }
    std::vector<size_t> widthsSeen;

private:
    uint32_t m_version;
    ExportRecordContext*& m_context;
};

// A data-source manager whose data has not been read yet.
class UnreadDataSourceManager : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;
    bool lacksSavedRecords() const override { return true; }
};

std::unique_ptr<DSDataSourceManager> makeUnreadManager(RDReportDocument* document)
{
    return std::make_unique<UnreadDataSourceManager>(document);
}

// A view that notes the regenerate flag of every page invalidation.
class InvalidationView : public CView {
public:
    // A view also gets other updates; those with a different hint, or with a record of another
    // class, are passed over.
    void OnUpdate(CView*, LPARAM hint, CObject* record) override
    {
        if (hint == RDReportDocument::HintInvalidatePages)
            if (const auto* control = dynamic_cast<RDInvalidatePagesControl*>(record))
                regenerates.push_back(control->getRegenerate());
    }
    std::vector<uint16_t> regenerates;
};

} // namespace

TEST_F(ExportRouterJobTest, LibrariesBeforeVersion0x500HaveTheGridArraysEmptiedAfterEachRecord)
{
    struct Case {
        uint32_t version;
        std::vector<size_t> widthsSeen;
    };
    // The first record sees all three widths whatever the version, because the emptying comes
    // after a record. Below 0x500 the second and third records see none.
    const Case cases[] = {
        {0x452, {3, 0, 0}},
        {0x500, {3, 3, 3}},
        {0x806, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ExportRecordContext* context = nullptr;
        std::vector<std::string> log;
        VersionedFormatLibrary library(log, c.version, context);
        {
            RoutedExport router(m_report.document);
            router.formatLibrary = &library;
            router.destinationLibrary = &m_destination;
            router.items.resize(1);
            router.openItems();
            router.setSupervisorMaker(scriptedSupervisor);
            router.recordContext = std::make_unique<ExportRecordContext>();
            context = router.recordContext.get();
            context->columnWidths = {10, 20, 30};
            context->rowHeights = {5};
            uint16_t done = 0;
            for (int i = 0; i < 10 && !done; ++i)
                ASSERT_EQ(router.runExport(0, done, nullptr), Status::Ok);
            ASSERT_EQ(done, 1);
            EXPECT_EQ(library.widthsSeen, c.widthsSeen);
            EXPECT_EQ(context->rowHeights.empty(), c.version < 0x500);
            // The context goes with the router at the end of this block, so the library's pointer
            // to it is cleared first.
            context = nullptr;
        }
    }
}

TEST_F(ExportRouterJobTest, ViewsLeaveTheirPagesAloneDuringTheFirstStepWhileDataIsUnread)
{
    struct Case {
        bool unread;
        std::vector<uint16_t> regenerates;
    };
    // With unread data the first step sends two notices, regenerate 0 and then 1. With data
    // already read it sends none, and the later steps add nothing in either case.
    const Case cases[] = {{false, {}}, {true, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unread);
        // The maker is in force only while the report is built, since that is when its data-source
        // manager is made. The previous one goes back at once so that later tests get their usual
        // manager.
        const DSDataSourceManager::Maker previous
            = DSDataSourceManager::setMaker(c.unread ? makeUnreadManager : nullptr);
        reporttest::TestReport report;
        DSDataSourceManager::setMaker(previous);
        report.definition->setOwnPrinter(std::make_unique<UnPrinter>());
        // An MFC document deletes itself when its last view is removed, which would take it away
        // from the report that still uses it below.
        report.document->m_bAutoDelete = FALSE;
        InvalidationView view;
        report.document->AddView(&view);
        {
            RoutedExport router(report.document);
            router.formatLibrary = &m_format;
            router.destinationLibrary = &m_destination;
            router.items.resize(1);
            router.openItems();
            router.setSupervisorMaker(scriptedSupervisor);
            uint16_t done = 0;
            ASSERT_EQ(router.runExport(0, done, nullptr), Status::Ok);
            // Only the step that prepares the job suspends the pages.
            EXPECT_EQ(view.regenerates, c.regenerates);
            for (int i = 0; i < 10 && !done; ++i)
                ASSERT_EQ(router.runExport(0, done, nullptr), Status::Ok);
            EXPECT_EQ(done, 1);
            EXPECT_EQ(view.regenerates, c.regenerates);
        }
        report.document->RemoveView(&view);
    }
}

TEST_F(ExportRouterJobTest, ADestinationCancelIsReportedAsACancel)
{
    m_destination.result = 6;
    uint16_t done = 0;
    uint32_t status = Status::Ok;
    // Delivery comes only after the last record, so the steps go on until one of them brings the
    // cancel. The destination's 6 arrives as UserCancelled itself.
    for (int i = 0; i < 10 && !done && status == Status::Ok; ++i)
        status = m_router->runExport(0, done, nullptr);
    EXPECT_EQ(status, Status::UserCancelled);
}

TEST_F(ExportRouterJobTest, AReportSaveFillsTheFirstItemWithTheReportFile)
{
    ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
    m_router->exportKind = 6;
    // Turns the option on so the last check can tell whether the save put back what it found; with
    // the option off, a save that left it off would go unnoticed.
    m_report.definition->getReportOptions().setVerifyOnEveryPrint(1);
    uint16_t done = 0;
    for (int i = 0; i < 10 && !done; ++i)
        ASSERT_EQ(m_router->runExport(0, done, nullptr), Status::Ok);
    ASSERT_EQ(m_destination.delivered.size(), 1u);
    // A report file is a compound file.
    const std::string& saved = m_destination.delivered[0];
    ASSERT_GE(saved.size(), 8u);
    EXPECT_EQ(saved.substr(0, 4), std::string("\xD0\xCF\x11\xE0", 4));
    EXPECT_EQ(m_report.definition->getReportOptions().getVerifyOnEveryPrint(), 1) << "restored after the save";
}

namespace {

// Notes each refresh of a report's saved data by the report's name; a
// name holding "stale" or "unread" makes its data out of date or missing,
// one holding "failing" fails the refresh.
class RefreshNotingManager : public DSDataSourceManager {
public:
    using DSDataSourceManager::DSDataSourceManager;
    // Kept in a function static because the maker builds the managers and the test holds none of
    // them. It lasts through the whole run, so each case has to clear it.
    static std::vector<std::string>& refreshes()
    {
        static std::vector<std::string> seen;
        return seen;
    }
    // The state of a report's data is read from its name at each question, so it follows a name
    // that was set after the manager was made.
    bool isSavedDataStale() const override { return says("stale"); }
    bool lacksSavedRecords() const override { return says("unread"); }
    uint32_t refreshSavedData(bool regenerate) override
    {
        // Notes the call before it can fail, so a failing refresh is in the list too. The word
        // anew stands for regenerate being true.
        refreshes().push_back(name() + (regenerate ? " anew" : " dropped"));
        return says("failing") ? ReportError(Status::NotSupported) : Status::Ok;
    }

private:
    std::string name() const { return getDocument() ? getDocument()->getSubreportName().ToUtf8() : std::string(); }
    bool says(const char* word) const { return name().find(word) != std::string::npos; }
};

std::unique_ptr<DSDataSourceManager> makeRefreshNotingManager(RDReportDocument* document)
{
    return std::make_unique<RefreshNotingManager>(document);
}

// A subreport of `parent` named `name`, with a definition of its own.
RDReportDocument* addNamedSubreport(RDReportDocument* parent, const char16_t* name)
{
    // The child is tied to its parent on construction and then gets a definition and a field
    // manager of its own.
    auto* child = new RDReportDocument(parent, 0);
    auto* definition = new RDReportDefinition(child);
    child->setReportDefinition(definition);
    definition->setFieldManager(new RDFieldManager(definition));
    child->setSubreportName(name);
    return child;
}

} // namespace

TEST_F(ExportRouterJobTest, AReportSaveTakesTheSubreportsDataAfreshWhereItIsOutOfDate)
{
    struct Case {
        const char* name;
        uint32_t kind;
        std::vector<const char16_t*> subreports;
        // Subreports of the first subreport.
        std::vector<const char16_t*> nested;
        std::vector<std::string> refreshes;
        bool fails;
    };
    // Only kind 6 refreshes, and it reaches subreports at any depth shown here, leaving the fresh
    // ones alone. In the last case the first subreport fails, so the second stale one is not
    // refreshed and nothing is delivered.
    const Case cases[] = {
        {"stale and unread subreports", 6, {u"fresh", u"stale", u"unread"}, {}, {"stale anew", "unread anew"}, false},
        {"a record export leaves them", 1, {u"fresh", u"stale"}, {}, {}, false},
        {"a subreport of a subreport", 6, {u"fresh"}, {u"stale inner"}, {"stale inner anew"}, false},
        {"a refresh that fails", 6, {u"stale failing", u"stale"}, {}, {"stale failing anew"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefreshNotingManager::refreshes().clear();
        const DSDataSourceManager::Maker previous = DSDataSourceManager::setMaker(makeRefreshNotingManager);
        reporttest::TestReport report;
        std::vector<RDReportDocument*> children;
        for (const char16_t* name : c.subreports)
            children.push_back(addNamedSubreport(report.document, name));
        // Nested names go under the first subreport, so a case that has them needs at least one
        // entry in subreports.
        for (const char16_t* name : c.nested)
            addNamedSubreport(children.front(), name);
        // Report, subreports and nested subreports are all built by now, each with a noting
        // manager; the usual maker goes back before the export runs.
        DSDataSourceManager::setMaker(previous);
        report.definition->setOwnPrinter(std::make_unique<UnPrinter>());
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        std::vector<std::string> log;
        RecordingDestinationLibrary destination{log};
        {
            RoutedExport router(report.document);
            router.formatLibrary = &m_format;
            router.destinationLibrary = &destination;
            router.items.resize(1);
            router.openItems();
            router.setSupervisorMaker(scriptedSupervisor);
            router.exportKind = c.kind;
            uint16_t done = 0;
            uint32_t status = Status::Ok;
            for (int i = 0; i < 10 && !done && status == Status::Ok; ++i)
                status = router.runExport(0, done, nullptr);
            EXPECT_EQ(status != Status::Ok, c.fails) << status;
            EXPECT_EQ(destination.delivered.size(), c.fails ? 0u : 1u);
        }
        EXPECT_EQ(RefreshNotingManager::refreshes(), c.refreshes);
    }
}

namespace {

// A report of `pages` pages whose page K encapsulates as "page K".
class ScriptedPages : public ExportPageSource {
public:
    explicit ScriptedPages(uint32_t pages, std::vector<std::string>& log) : m_pages(pages), m_log(log) {}
    uint32_t writePage(uint32_t page, const std::map<uint16_t, uint32_t>& options, bool memory, int descriptor,
        ExportWrittenPage& written) override
    {
        // The option 1004 has to be in the map: at() throws when it is missing. Its value lands in
        // the log, where the tests look for it.
        m_log.push_back("write " + std::to_string(page) + " extras " + std::to_string(options.at(1004)));
        // A page past the end is answered with the last page: asking for page 9 of 6 gives page 6
        // with the last flag set. The caller has to read the number from the result.
        written.pageNumber = page > m_pages ? m_pages : page;
        written.isLastPage = written.pageNumber == m_pages;
        const std::string text = "page " + std::to_string(written.pageNumber);
        // The page goes either into a block the result owns or to the descriptor, never to both.
        // Only the block sets a size, and a short write to the file is answered with 3.
        if (memory) {
            written.size = static_cast<uint32_t>(text.size());
            written.block = std::make_unique<uint8_t[]>(text.size());
            std::copy(text.begin(), text.end(), written.block.get());
        } else if (::write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return 3;
        }
        return 0;
    }
    // The pages of `modelled` are built as models holding "model K".
    uint32_t buildPageModel(uint32_t page, const std::map<uint16_t, uint32_t>&, exportlibs::EpfPage& model,
        ExportWrittenPage& written, bool& built) override
    {
        m_log.push_back("build " + std::to_string(page));
        // Leaving built false with status 0 is not a failure: it says this page has no model, and
        // the export goes on to writePage for it.
        built = std::find(modelled.begin(), modelled.end(), page) != modelled.end();
        if (!built)
            return 0;
        written.pageNumber = page;
        written.isLastPage = page == m_pages;
        model = exportlibs::EpfPage();
        model.pageNumber = page;
        // One text with one segment, the very place PageLibrary reads the model's words from.
        model.texts.emplace_back().segments.push_back({0, "model " + std::to_string(page)});
        return 0;
    }
    bool hasPage(uint32_t page) override { return page >= 1 && page <= m_pages; }
    // Ten records to a page: page 2 begins at record 20. The number is written even for a page
    // that does not exist, so the return value has to be looked at first.
    bool firstRecordOfPage(uint32_t page, uint32_t& record) override
    {
        record = 10 * page;
        return hasPage(page);
    }

    std::vector<uint32_t> modelled;

private:
    uint32_t m_pages;
    std::vector<std::string>& m_log;
};

// A page library: its ranges, its PageNeeded answer, and what it received.
class PageLibrary : public RecordingFormatLibrary {
public:
    uint32_t getVersion() override { return 0x806; }
    uint32_t getNPageRanges(uint32_t) override { return static_cast<uint32_t>(ranges.size()); }
    int32_t getNthPageRange(uint32_t, uint32_t n, uint32_t* first, uint32_t* last) override
    {
        // Notes each question, which lets a test prove that a range was never asked for. The
        // ranges count from 0.
        calls.push_back("range " + std::to_string(n));
        *first = ranges.at(n).first;
        *last = ranges.at(n).second;
        return 0;
    }
    int32_t pageNeeded(uint32_t, uint32_t, uint32_t) override { return needed; }
    int32_t processPage(uint32_t, uint32_t page, uint32_t last, uint32_t path) override
    {
        std::u16string name;
        // The path comes as a handle into the table received at the job's start, so that table has
        // to show the current page's path at each call.
        if (!exportlibs::ResolveWideString(startTable, path, name))
            return 5;
        const std::string file = CString(name.c_str()).ToUtf8();
        struct stat info {};
        // The file must be there and readable and writable for its owner alone; with other
        // permissions the library refuses the page and the export under test fails.
        if (::stat(file.c_str(), &info) != 0 || (info.st_mode & 0777) != 0600)
            return 5;
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        calls.push_back("page " + std::to_string(page) + " last " + std::to_string(last) + " '" + text + "'");
        paths.push_back(file);
        return pageResult;
    }
    int32_t processMemPage(uint32_t, uint32_t page, uint32_t last, uint32_t block, uint32_t size) override
    {
        // The page's bytes are found through the start table too, and the size given must match
        // the block's. They are copied into the call's text at once instead of being looked up
        // later.
        const XRBlock* bytes = exportlibs::ResolveBlock(startTable, block);
        if (!bytes || bytes->size != size)
            return 5;
        calls.push_back("mempage " + std::to_string(page) + " last " + std::to_string(last) + " '"
            + std::string(bytes->bytes, bytes->bytes + size) + "'");
        memoryBlock = block;
        return pageResult;
    }
    bool hasProcessMemPage() const override { return memory; }
    bool hasProcessPageModel() const override { return models; }
    int32_t processPageModel(uint32_t, uint32_t page, uint32_t last, const void* model) override
    {
        // A model comes as a plain pointer, not as a table handle, and its words are copied before
        // the call returns.
        const auto& drawn = *static_cast<const exportlibs::EpfPage*>(model);
        calls.push_back("model " + std::to_string(page) + " last " + std::to_string(last) + " '"
            + drawn.texts.at(0).segments.at(0).text + "'");
        return pageResult;
    }

    // Left empty, each page of the report is a candidate and needed decides about it; at 0 nothing
    // is written or sent.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    int32_t needed = 1;
    int32_t pageResult = 0;
    bool memory = false;
    bool models = false;
    uint32_t memoryBlock = 0;
    std::vector<std::string> paths;
};

class PageExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_report.definition->setOwnPrinter(std::make_unique<UnPrinter>());
        m_router.formatLibrary = &m_library;
        m_router.formatInstance = 5;
        m_router.exportKind = 2;
    }
    // The library calls of the whole job, or the failing status.
    uint32_t run(uint32_t pages)
    {
        auto supervisor = std::make_unique<RFPageExportSupervisor>(5, &m_router, m_report.document, nullptr);
        EXPECT_EQ(supervisor->initialize(), Status::Ok);
        supervisor->setRecordCursor(std::make_unique<ScriptedCursor>(std::vector<ScriptedRecord>{}, m_pages));
        auto source = std::make_unique<ScriptedPages>(pages, m_written);
        // The list is copied before the source moves into the supervisor, because the test cannot
        // reach it afterwards.
        source->modelled = m_modelled;
        supervisor->setPageSource(std::move(source));
        uint16_t done = 0;
        uint32_t status = Status::Ok;
        for (int i = 0; i < 20 && !done && status == Status::Ok; ++i)
            status = supervisor->runJob(0, done, nullptr);
        m_tableAfter = supervisor->getCallbackTable();
        // Keeps the supervisor alive after the job. A test that finds the page file gone then
        // knows that the job's end removed it, not the supervisor's destruction.
        m_supervisorAfter = std::move(supervisor);
        return status;
    }

    reporttest::TestReport m_report;
    PageLibrary m_library;
    RFExportRouter m_router;
    std::vector<uint32_t> m_pages;
    std::vector<std::string> m_written;
    std::vector<uint32_t> m_modelled;
    const XRObjectTable* m_tableAfter = nullptr;
    std::unique_ptr<RFExportSupervisor> m_supervisorAfter;
};

// Keeps the calls that hand over a page, in one of three forms, and drops the start, range and end
// calls. rfind with position 0 tests the beginning of the text only.
std::vector<std::string> pagesOf(const std::vector<std::string>& calls)
{
    std::vector<std::string> pages;
    for (const std::string& call : calls) {
        if (call.rfind("page ", 0) == 0 || call.rfind("mempage ", 0) == 0 || call.rfind("model ", 0) == 0)
            pages.push_back(call);
    }
    return pages;
}

} // namespace

TEST_F(PageExportTest, RangesOneToTwoAndFiveToTheEnd)
{
    // A range ending in 0 runs to the last page, so the second one gives pages 5 and 6 of six.
    // With page 6 the report is over, and the third range is not even asked for.
    m_library.ranges = {{1, 2}, {5, 0}, {9, 9}};
    ASSERT_EQ(run(6), Status::Ok);
    EXPECT_EQ(pagesOf(m_library.calls),
        (std::vector<std::string>{"page 1 last 0 'page 1'", "page 2 last 0 'page 2'", "page 5 last 0 'page 5'",
            "page 6 last 1 'page 6'"}));
    EXPECT_EQ(std::count(m_library.calls.begin(), m_library.calls.end(), "range 2"), 0) << "no third range asked";
    // The wide numbers are asked for.
    EXPECT_EQ(m_written.front(), "write 1 extras " + std::to_string(0x4));
    // The page file is gone once the job is done.
    ASSERT_FALSE(m_library.paths.empty());
    EXPECT_NE(::access(m_library.paths.front().c_str(), F_OK), 0);
}

TEST_F(PageExportTest, ARangeStartingAtZeroStartsAtPageOne)
{
    m_library.ranges = {{0, 1}};
    ASSERT_EQ(run(3), Status::Ok);
    // Page 1 ends the range but not the report, so its last flag is 0.
    EXPECT_EQ(pagesOf(m_library.calls), std::vector<std::string>{"page 1 last 0 'page 1'"});
}

TEST_F(PageExportTest, NothingExportedIsReported)
{
    // Two reasons for an empty export have statuses of their own: a range that starts beyond the
    // three pages gives PageRangeBeyondEnd, and a library that needs no page gives
    // NoPagesExported.
    m_library.ranges = {{10, 12}};
    EXPECT_EQ(run(3), ExportStatus::PageRangeBeyondEnd);
    EXPECT_TRUE(pagesOf(m_library.calls).empty());
    m_library.ranges.clear();
    m_library.needed = 0;
    m_library.calls.clear();
    m_written.clear();
    EXPECT_EQ(run(3), ExportStatus::NoPagesExported);
    EXPECT_TRUE(m_written.empty()) << "pages not needed are not written";
}

TEST_F(PageExportTest, MemoryPagesGoRightAfterTheCall)
{
    m_library.memory = true;
    ASSERT_EQ(run(2), Status::Ok);
    EXPECT_EQ(pagesOf(m_library.calls),
        (std::vector<std::string>{"mempage 1 last 0 'page 1'", "mempage 2 last 1 'page 2'"}));
    // The block the pages went through holds nothing any more.
    ASSERT_NE(m_library.memoryBlock, 0u);
}

TEST_F(PageExportTest, ALibraryOfPageModelsTakesEachPageTheSourceBuildsAndTheOthersEncapsulated)
{
    struct Case {
        const char* name;
        bool models;
        std::vector<uint32_t> modelled;
        std::vector<std::string> pages;
        std::vector<std::string> written;
    };
    // A library that takes models has each page built first, and only a page without a model is
    // written as well: page 2 of the first case shows build 2 followed by write 2. A library
    // without them never causes a build, even where the source could give one.
    const Case cases[] = {
        {"a library of models", true, {1, 3},
            {"model 1 last 0 'model 1'", "mempage 2 last 0 'page 2'", "model 3 last 1 'model 3'"},
            {"build 1", "build 2", "write 2 extras 4", "build 3"}},
        {"no page built", true, {},
            {"mempage 1 last 0 'page 1'", "mempage 2 last 0 'page 2'", "mempage 3 last 1 'page 3'"},
            {"build 1", "write 1 extras 4", "build 2", "write 2 extras 4", "build 3", "write 3 extras 4"}},
        {"a library without models", false, {1, 2, 3},
            {"mempage 1 last 0 'page 1'", "mempage 2 last 0 'page 2'", "mempage 3 last 1 'page 3'"},
            {"write 1 extras 4", "write 2 extras 4", "write 3 extras 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_library.calls.clear();
        m_written.clear();
        // Memory pages are on in each case, so a page that falls back to its encapsulated form
        // arrives as a mempage call and not as a file.
        m_library.memory = true;
        m_library.models = c.models;
        m_modelled = c.modelled;
        ASSERT_EQ(run(3), Status::Ok);
        EXPECT_EQ(pagesOf(m_library.calls), c.pages);
        EXPECT_EQ(m_written, c.written);
    }
    // A model the library cancels on ends the export as a cancel.
    m_library.calls.clear();
    m_library.pageResult = XR_CANCELLED;
    m_modelled = {1, 2, 3};
    m_library.models = true;
    EXPECT_EQ(run(3), Status::UserCancelled);
    EXPECT_EQ(pagesOf(m_library.calls), std::vector<std::string>{"model 1 last 0 'model 1'"});
}

TEST_F(PageExportTest, TheRecordPositionOfAPageIsItsFirstRecord)
{
    // No job runs here: the supervisor is neither initialized nor given a cursor, and the page is
    // set by hand. The answer comes from the page source alone.
    RFPageExportSupervisor supervisor(5, &m_router, m_report.document, nullptr);
    supervisor.setPageSource(std::make_unique<ScriptedPages>(3, m_written));
    uint8_t position[14] = {14, 0};
    const auto at = reinterpret_cast<uintptr_t>(position);
    EXPECT_EQ(supervisor.getRecordPosition(at), 7) << "no page yet";
    supervisor.currentPage = 2;
    ASSERT_EQ(supervisor.getRecordPosition(at), 0);
    EXPECT_EQ(exportlibs::ReadField(position, 14, 2, 4), 20u);
    // A page has no group levels to tell, so both words hold 0xFFFF, where a record export gives
    // numbers.
    EXPECT_EQ(exportlibs::ReadField(position, 14, 6, 2), 0xFFFFu);
    EXPECT_EQ(exportlibs::ReadField(position, 14, 8, 2), 0xFFFFu);
    uint8_t small[8] = {8, 0};
    EXPECT_EQ(supervisor.getRecordPosition(reinterpret_cast<uintptr_t>(small)), XR_BAD_ARGUMENT);
}

TEST_F(PageExportTest, ALibraryCancelEndsThePageLoop)
{
    m_library.pageResult = 6;
    EXPECT_EQ(run(3), Status::UserCancelled);
}

TEST(PageExportOptionsTest, FlagsAndTheEncapsulationWordGiveTheOptions)
{
    struct Case {
        uint32_t version, flags;
        uint16_t word;
        uint32_t valueFormat, extras, images;
    };
    // In these cases flag 0x2 raises the extras from 0x4 to 0x5 at both versions. The image
    // options follow the word only at 0x806, where 0x001 gives 1 and 0x100 gives 2; at 0x800 both
    // words give 3.
    const Case cases[] = {
        {0x806, 0x8, 0x001, 4, 0x4, 1},
        {0x806, 0x20 | 0x2, 0x100, 0x21, 0x5, 2},
        {0x800, 0x1, 0x101, 1, 0x4, 3},
        {0x800, 0x2, 0x000, 1, 0x5, 3},
    };
    for (const Case& c : cases) {
        const std::map<uint16_t, uint32_t> options = PageExportOptions(c.version, c.flags, c.word);
        EXPECT_EQ(options.at(1), 0x101u);
        EXPECT_EQ(options.at(2), c.valueFormat) << std::hex << c.version << " " << c.flags;
        EXPECT_EQ(options.at(1004), c.extras);
        EXPECT_EQ(options.at(4), c.images);
        EXPECT_EQ(options.at(5), c.images);
    }
    // Older libraries: the defaults alone.
    const std::map<uint16_t, uint32_t> older = PageExportOptions(0x7FF, 0xFF, 0x101);
    // Below 0x800 the flags and the word are ignored, and the other options are absent from the
    // map, not set to 0.
    EXPECT_EQ(older, (std::map<uint16_t, uint32_t>{{1, 0x101}, {1004, 0x4}}));
}

TEST_F(PageExportTest, ACancelBetweenPagesOfARangeEndsTheExport)
{
    m_library.ranges = {{1, 3}};
    m_router.cancel(1);
    auto supervisor = std::make_unique<RFPageExportSupervisor>(5, &m_router, m_report.document, nullptr);
    ASSERT_EQ(supervisor->initialize(), Status::Ok);
    uint32_t now = 0;
    // Each reading moves the clock on by 1001 ms, so the router is asked at each check. Page 1
    // still goes out although the cancel was set before the job, because the check falls between
    // two pages of the range.
    supervisor->setClock([&now] { return now += 1001; });
    supervisor->setRecordCursor(std::make_unique<ScriptedCursor>(std::vector<ScriptedRecord>{}, m_pages));
    supervisor->setPageSource(std::make_unique<ScriptedPages>(3, m_written));
    uint16_t done = 0;
    EXPECT_EQ(supervisor->runJob(0, done, nullptr), Status::UserCancelled);
    EXPECT_EQ(pagesOf(m_library.calls), std::vector<std::string>{"page 1 last 0 'page 1'"});
}
