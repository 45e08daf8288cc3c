// The record export's section and value services on the sample report
// orders-by-country.rpt run in this process: a format library of the test
// calls them for each record through the supervisor, with the records the
// report table names.
#include "analysis/crosstab/RDCrossTabColumn.h"
#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/crosstab/RDCrossTabRow.h"
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/grid/RDGridStyle.h"
#include "chartbridge/exports/ChartLibraryLoading.h"
#include "data/records/DSDataContext.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/RFExportRouter.h"
#include "export/records/ExportGridRecords.h"
#include "export/records/ExportRecordContext.h"
#include "export/supervisor/ExportPictureImage.h"
#include "export/supervisor/ExportReportTable.h"
#include "export/supervisor/RFExportSupervisor.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/images/GlobalBlockBytes.h"
#include "foundation/module/PEApp.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/text/RDTextObject.h"
#include "platform/base/Utf.h"
#include "platform/gdi/EnhMetaFile.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "tests/export/records/FieldRecordDump.h"
#include "tests/export/supervisor/RecordingFormatLibrary.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Area kinds of the area records (page header 1).
constexpr uint16_t ExportedPageHeaderArea = 1;
// Area and object records both keep their kind in a 2-byte field, and areasOfKind() and
// objectsOfKind() compare these numbers with it. The report header's kind, 0, has no constant
// here: the cross-tab tests pass the plain number.
constexpr uint16_t ExportedDetailArea = 3;
constexpr uint16_t ExportedGroupHeaderArea = 2;
// Object kinds of the object records.
constexpr uint16_t ExportedChartKind = 8;
// The chart and the map share imagesAtTheFirstRecord(), which expects exactly one object of each
// of these two kinds in the report.
constexpr uint16_t ExportedMapKind = 9;
// A database picture is asked for through the same getGraphicImage() service as a chart; only the
// kind of its object record tells the two apart.
constexpr uint16_t ExportedBlobFieldKind = 1;

// Calls `onRecord` for every record the job hands over.
class ServiceCallingLibrary : public exporttest::RecordingFormatLibrary {
public:
    // The base class takes the call first, so its recording is done before the hook starts
    // anything of its own, such as the nested job of a subreport. Its result is dropped: the
    // status the supervisor gets is the hook's.
    int32_t processRecord(uint32_t instance, uint32_t level, uint32_t isLast) override
    {
        (void)exporttest::RecordingFormatLibrary::processRecord(instance, level, isLast);
        // Calling an empty std::function throws, so a test that sets no hook is answered with
        // XR_OK.
        return onRecord ? onRecord() : XR_OK;
    }
    // The tests set lambdas that capture their locals by reference, so the job has to be run to
    // its end in the same test body that set the hook. A hook is called for every record; the
    // tests look at the first one or few and return XR_OK at once for the rest.
    std::function<int32_t()> onRecord;
};

// Runs a sample report in this process and sets up an export job for it without starting it. A
// test collects handles from the report table, sets m_library.onRecord and calls runToTheEnd();
// the services are then called from inside the hook, where a record is current. Results are
// gathered in locals and compared after the run. A derived fixture changes the report, the
// database or the run's options through the three virtual methods.
class RecordExportServicesTest : public ::testing::Test {
protected:
    // The order counts: the report is written, then run, then its table is published, and only
    // then is the supervisor made from the router that carries all of these. A fatal failure at
    // any step keeps the test body from running, so the tests may use m_supervisor without a
    // check.
    void SetUp() override
    {
        // The three virtual methods are called from here and not from a constructor, where the
        // override of a derived fixture would not be reached.
        InstallSampleDatabaseLayer();
        // sampleDatabase() may create the file it names, as the picture fixture does, so it is
        // asked once and before the report is written and run.
        SetSampleDatabasePath(sampleDatabase());
        const SampleReport* sample = FindSampleReport(sampleName());
        // A name the samples do not know gives a null pointer, which the next line would
        // dereference.
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // Any engine an earlier test of this process left is let go first, so that the command
        // below starts from none.
        ReleaseHostEngine();
        // The command is run for what it leaves behind, the host's engine installed in this
        // process. Its output matters only as the message of a failure.
        const CommandLineRun command = RunCommandLineCaptured({"lumora", "run", m_report.string(), "--dummy"});
        ASSERT_EQ(command.status, 0) << command.output;
        // The run stays in m_run because the supervisor, the table and the router all use its
        // document, data source or formatting context for the whole test.
        ASSERT_EQ(m_run.run(m_report.string(), runOptions()), 0);
        m_router.formatLibrary = &m_library;
        // The context has to exist before the table is published: it is handed to
        // PublishExportReportTable by reference.
        m_router.recordContext = std::make_unique<ExportRecordContext>();
        ASSERT_EQ(PublishExportReportTable(m_table, m_run.document(), CString(u"orders"), *m_router.recordContext), 0u);
        // The router keeps a pointer to the table inside m_table, so m_table must not be published
        // again or replaced while the job is in use.
        m_router.reportTable = m_table.table.table();
        m_router.reportSubjects = m_table.subjects;
        m_router.subreportRunContext = m_run.formattingContext();
        // The 1 is the number of the main job. It comes back in the library's recorded calls,
        // where the nested subreport test looks for "end 1".
        m_supervisor = std::make_unique<RFMainExportSupervisor>(1, &m_router, m_run.document(), m_run.dataSource());
        // Initializing does not run the job: no record is handed over before the first runJob(),
        // which the test of the services outside a record depends on.
        ASSERT_EQ(m_supervisor->initialize(), 0u);
    }

    // Read once in SetUp(), which finds the sample by this name. The report file keeps the name
    // orders-by-country.rpt in the temporary folder whichever sample it holds.
    virtual const char* sampleName() const { return "orders-by-country.rpt"; }
    // Not const like its two neighbours, since an override may have to make the database first.
    virtual std::string sampleDatabase() { return LUMORA_SAMPLE_DATABASE; }
    // The default options give the report its own parameter values; a derived fixture can choose
    // others to get a run with different records.
    virtual ReportRunOptions runOptions() const { return ReportRunOptions(); }

    // The field object the report table's handle names and its design
    // format (null when the handle names another object).
    RDFieldObject* fieldObjectAt(uint32_t handle) const
    {
        // The table holds its subjects as const, while the tests change formats through the object
        // they get here, hence the const_cast. An unknown handle makes at() throw, which fails the
        // test; a handle of another kind of object gives null.
        return dynamic_cast<RDFieldObject*>(const_cast<CSObject*>(m_table.subjects.at(handle)));
    }
    static RDFieldFormat* designFormatOf(RDFieldObject* object)
    {
        // Null goes in and comes out, so a test can chain this after fieldObjectAt() and check
        // only the format: a format that is not null proves the object was one too.
        return object ? dynamic_cast<RDFieldFormat*>(object->getDesignFieldFormat()) : nullptr;
    }
    // The handles of the report table's areas of `kind`, in order.
    std::vector<uint32_t> areasOfKind(uint16_t kind) const
    {
        // Records refer to each other by handles into this table. ResolveBlock() finds the bytes
        // behind a handle, RecordView reads a field by its offset and width in bytes, and
        // ResolveHandleArray() turns a handle and a count into a list of handles.
        const XRObjectTable* table = m_router.reportTable;
        const exportlibs::RecordView report(exportlibs::ResolveBlock(table, m_table.reportRecord));
        std::vector<uint32_t> areas, found;
        EXPECT_TRUE(exportlibs::ResolveHandleArray(
            table, report.u(XR_ExportReportRecord_areas, 4), report.u(XR_ExportReportRecord_areaCount, 2), areas));
        for (uint32_t area : areas) {
            if (exportlibs::RecordView(exportlibs::ResolveBlock(table, area)).u(XR_ExportAreaRecord_kind, 2) == kind)
                found.push_back(area);
        }
        // The order is the report record's, so for group headers index 0 is the outer group and
        // index 1 the inner one: AGroupHeaderShowsItsGroupsName finds a country and then a
        // customer this way.
        return found;
    }
    // The area's first section record.
    uint32_t firstSectionOf(uint32_t area) const
    {
        const XRObjectTable* table = m_router.reportTable;
        const exportlibs::RecordView record(exportlibs::ResolveBlock(table, area));
        std::vector<uint32_t> sections;
        EXPECT_TRUE(exportlibs::ResolveHandleArray(
            table, record.u(XR_ExportAreaRecord_sections, 4), record.u(XR_ExportAreaRecord_sectionCount, 2), sections));
        // Zero stands for "no section"; objectsOf() tests for it before it resolves anything.
        return sections.empty() ? 0 : sections[0];
    }
    // The object records of every section of every area whose kind is `kind`.
    std::vector<uint32_t> objectsOfKind(uint16_t kind) const
    {
        // Goes down the three levels of the table, report to areas, area to sections, section to
        // objects, and reads a count and a handle array at each. Unlike objectsOf() it looks into
        // every section and not only into the first of one area.
        const XRObjectTable* table = m_router.reportTable;
        const exportlibs::RecordView report(exportlibs::ResolveBlock(table, m_table.reportRecord));
        std::vector<uint32_t> areas, found;
        EXPECT_TRUE(exportlibs::ResolveHandleArray(
            table, report.u(XR_ExportReportRecord_areas, 4), report.u(XR_ExportReportRecord_areaCount, 2), areas));
        for (uint32_t area : areas) {
            const exportlibs::RecordView areaRecord(exportlibs::ResolveBlock(table, area));
            std::vector<uint32_t> sections;
            EXPECT_TRUE(exportlibs::ResolveHandleArray(table, areaRecord.u(XR_ExportAreaRecord_sections, 4),
                areaRecord.u(XR_ExportAreaRecord_sectionCount, 2), sections));
            for (uint32_t section : sections) {
                const exportlibs::RecordView sectionRecord(exportlibs::ResolveBlock(table, section));
                std::vector<uint32_t> objects;
                EXPECT_TRUE(exportlibs::ResolveHandleArray(table, sectionRecord.u(XR_ExportSectionRecord_objects, 4),
                    sectionRecord.u(XR_ExportSectionRecord_objectCount, 2), objects));
                for (uint32_t object : objects) {
                    if (exportlibs::RecordView(exportlibs::ResolveBlock(table, object)).u(XR_ExportObjectRecord_kind, 2)
                        == kind)
                        found.push_back(object);
                }
            }
        }
        return found;
    }
    // What the chart's and the map's image services hand out at the job's
    // first record.
    void imagesAtTheFirstRecord(int32_t& chartStatus, HGLOBAL& chartImage, int32_t& mapStatus, HGLOBAL& mapImage)
    {
        // The handles are looked up before the job runs, as the report table is already complete
        // after SetUp(). If one of the two counts is wrong, the check leaves only this helper; the
        // callers start their statuses at -1, so their own checks then fail as well.
        const std::vector<uint32_t> charts = objectsOfKind(ExportedChartKind);
        const std::vector<uint32_t> maps = objectsOfKind(ExportedMapKind);
        ASSERT_EQ(charts.size(), 1u);
        ASSERT_EQ(maps.size(), 1u);
        bool asked = false;
        // The flag is set before the services are called and limits them to one record. Otherwise
        // each later record would write another image over the handle the caller has to free.
        m_library.onRecord = [&] {
            if (asked)
                return XR_OK;
            asked = true;
            // The service takes the address of the caller's variable as an integer and writes the
            // image handle through it. What kind of handle it is differs: the chart's is a
            // metafile and the map's a packed bitmap.
            chartStatus = m_supervisor->getGraphicImage(charts[0], reinterpret_cast<uintptr_t>(&chartImage));
            mapStatus = m_supervisor->getMapImage(maps[0], reinterpret_cast<uintptr_t>(&mapImage));
            return XR_OK;
        };
        runToTheEnd();
        // A job without any record would leave the outputs as the caller set them, so the hook
        // must have run. The run for a year without orders has to hand over a record too.
        EXPECT_TRUE(asked);
    }
    // The object records of the area's first section.
    std::vector<uint32_t> objectsOf(uint32_t area) const
    {
        const XRObjectTable* table = m_router.reportTable;
        std::vector<uint32_t> objects;
        const uint32_t first = firstSectionOf(area);
        // An area without sections gives an empty list, and the at() calls of the tests then throw
        // instead of reading a handle that is not there.
        if (!first)
            return objects;
        const exportlibs::RecordView section(exportlibs::ResolveBlock(table, first));
        EXPECT_TRUE(exportlibs::ResolveHandleArray(table, section.u(XR_ExportSectionRecord_objects, 4),
            section.u(XR_ExportSectionRecord_objectCount, 2), objects));
        return objects;
    }
    // The text of the formatted-value record the service handed out.
    std::u16string shown(uint32_t object, uint16_t& duplicate)
    {
        uint32_t record = 0;
        // The flag is documented by the tests as 0 or 1, so 9 shows up in a comparison when the
        // service does not write it.
        duplicate = 9;
        EXPECT_EQ(m_supervisor->getFormattedFieldValue(
                      object, reinterpret_cast<uintptr_t>(&record), reinterpret_cast<uintptr_t>(&duplicate)),
            0);
        // What a service hands out during the job is a handle into the supervisor's callback
        // table. Resolving it in m_router.reportTable, which holds the design's records, would
        // look in the wrong table.
        const XRObjectTable* table = m_supervisor->getCallbackTable();
        const exportlibs::RecordView value(exportlibs::ResolveBlock(table, record));
        std::u16string text;
        EXPECT_TRUE(value.valid());
        // The record does not hold the characters themselves but a handle to them, so a second
        // lookup in the same table is needed.
        EXPECT_TRUE(exportlibs::ResolveWideString(table, value.u(XR_ExportFormattedValueRecord_text, 4), text));
        return text;
    }
    void runToTheEnd()
    {
        // Each runJob() call takes the job one step on and sets the flag when it is finished. The
        // limit of 100000 steps turns a job that never finishes into a failed check below instead
        // of a hanging test.
        uint16_t done = 0;
        for (int i = 0; i < 100000 && !done; ++i)
            ASSERT_EQ(m_supervisor->runJob(0, done, nullptr), 0u);
        EXPECT_EQ(done, 1);
    }

    // The order of the members matters. The registry setting and the report's path are built from
    // the folder, so the folder comes first. Destruction goes the other way round: the supervisor
    // goes before the table, router, library and run it was given pointers to, and the folder goes
    // last.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders-by-country.rpt";
    ReportRun m_run;
    ServiceCallingLibrary m_library;
    RFExportRouter m_router;
    ExportReportTable m_table;
    std::unique_ptr<RFMainExportSupervisor> m_supervisor;
};

TEST_F(RecordExportServicesTest, WithoutARecordContextEveryServiceAnswersFive)
{
    // No job step is taken in this test, so no record is current when the services are called. The
    // handles are real ones from the report table, which leaves the absent record as the reason
    // for the refusals.
    uint32_t record = 0;
    const void* value = nullptr;
    uint16_t duplicate = 0;
    const std::vector<uint32_t> details = areasOfKind(ExportedDetailArea);
    ASSERT_EQ(details.size(), 1u);
    const uint32_t object = objectsOf(details[0]).at(0);
    const auto out = reinterpret_cast<uintptr_t>(&record);
    const auto valueOut = reinterpret_cast<uintptr_t>(&value);
    const auto flag = reinterpret_cast<uintptr_t>(&duplicate);
    // The elements of a braced list are evaluated from left to right, so the group is entered,
    // left and evaluated in the order written. Since the enter is refused, the calls after it
    // still find nothing entered.
    const int32_t results[] = {m_supervisor->enterSectionGroup(details[0], 1), m_supervisor->leaveSection(),
        m_supervisor->evaluateSections(), m_supervisor->getFieldValue(object, valueOut, flag),
        m_supervisor->formatFieldValue(object, 0, 0, 0, out), m_supervisor->getFormattedFieldValue(object, out, flag),
        m_supervisor->getEmbeddedFieldValue(object, valueOut, flag), m_supervisor->getGridRecord(object, out, 0),
        m_supervisor->getSubreportName(object, out), m_supervisor->getTextObjectRecord(object, out),
        m_supervisor->getGraphicImage(object, valueOut), m_supervisor->exportSubreport(object, 1)};
    for (int32_t result : results)
        EXPECT_EQ(result, 5);
}

TEST_F(RecordExportServicesTest, TheSectionStackTakesOneEnterAtATime)
{
    // Taken before the run: the handles belong to the report table and stay the same for every
    // record.
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    const std::vector<uint32_t> headers = areasOfKind(ExportedGroupHeaderArea);
    ASSERT_EQ(headers.size(), 2u);
    std::vector<std::string> seen;
    // The whole sequence is played at the first record only. The list being empty serves as the
    // sign that it has not been played yet.
    m_library.onRecord = [&] {
        if (!seen.empty())
            return XR_OK;
        DSDataContext* context = m_supervisor->dataContext();
        // The service call is written as the argument of note(), so it is over by the time the
        // body reads the two flags. Each entry therefore shows the state after its call:
        // "enter-header=0 header" is a status of 0 with the header pass now on.
        auto note = [&](const char* what, int32_t result) {
            seen.push_back(std::string(what) + "=" + std::to_string(result)
                + (context->isInHeaderPass() ? " header" : "") + (m_supervisor->detailSectionLeft ? " left" : ""));
        };
        // With nothing entered there is nothing to leave or to evaluate: both calls answer 5 and
        // set no flag.
        note("leave-none", m_supervisor->leaveSection());
        note("evaluate-none", m_supervisor->evaluateSections());
        note("enter-header", m_supervisor->enterSectionGroup(headers[0], 1));
        // A section is already entered here, so both ways of entering another are refused. The
        // refusals must also leave the header entered: the evaluation and the leave that follow
        // succeed.
        note("enter-again", m_supervisor->enterSectionGroup(detail, 1));
        note("enter-one-again", m_supervisor->enterSection(detail, 0));
        note("evaluate", m_supervisor->evaluateSections());
        // Leaving a group header does not end the header pass, and entering the detail does not
        // either. It is leaving the detail that clears the flag and sets detailSectionLeft, as the
        // expected list shows with "leave-detail=0 left".
        note("leave-header", m_supervisor->leaveSection());
        note("enter-detail", m_supervisor->enterSectionGroup(detail, 1));
        note("leave-detail", m_supervisor->leaveSection());
        // Once a detail section was left, group headers no longer set the
        // flag.
        note("enter-header-after", m_supervisor->enterSectionGroup(headers[1], 0));
        note("leave-header-after", m_supervisor->leaveSection());
        // The handle is a good one but names an object, not an area. The call comes after a
        // successful leave, so the 5 cannot be due to a section that is still entered.
        note("not-an-area", m_supervisor->enterSectionGroup(objectsOf(detail).at(0), 1));
        return XR_OK;
    };
    runToTheEnd();
    const std::vector<std::string> expected = {"leave-none=5", "evaluate-none=5", "enter-header=0 header",
        "enter-again=5 header", "enter-one-again=5 header", "evaluate=0 header", "leave-header=0 header",
        "enter-detail=0 header", "leave-detail=0 left", "enter-header-after=0 left", "leave-header-after=0 left",
        "not-an-area=5 left"};
    EXPECT_EQ(seen, expected);
}

TEST_F(RecordExportServicesTest, ValuesComeAsTheReportShowsThemForEachRecord)
{
    // The detail's five objects are, from 0 to 4, the order number, the date, the product, the
    // quantity and the amount. The other tests pick their column by these indexes.
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    const std::vector<uint32_t> objects = objectsOf(detail);
    ASSERT_EQ(objects.size(), 5u);
    std::vector<std::vector<std::u16string>> rows;
    m_library.onRecord = [&] {
        // Three records are looked at; the job still runs through all the others, which return
        // here.
        if (rows.size() == 3)
            return XR_OK;
        // The detail is entered before its values are asked for and left within the same record.
        // Without the leave, the enter for the next record would be refused with 5.
        EXPECT_EQ(m_supervisor->enterSectionGroup(detail, 1), 0);
        std::vector<std::u16string> row;
        for (uint32_t object : objects) {
            uint16_t duplicate = 0;
            row.push_back(shown(object, duplicate));
            // No column of this design suppresses duplicates, so the flag stays 0 even for the
            // order number and the date, which repeat in all three rows.
            EXPECT_EQ(duplicate, 0);
        }
        EXPECT_EQ(m_supervisor->leaveSection(), 0);
        rows.push_back(row);
        return XR_OK;
    };
    runToTheEnd();
    // The first three order lines of the year, as `lumora pages` shows
    // them on page 1.
    const std::vector<std::vector<std::u16string>> expected = {
        {u"1678", u"27 Mar 2021", u"Sparkling Lemonade", u"24", u"114.00"},
        {u"1678", u"27 Mar 2021", u"Dark Chocolate Bar", u"23", u"82.80"},
        {u"1678", u"27 Mar 2021", u"Blue Cheese", u"22", u"382.80"}};
    EXPECT_EQ(rows, expected);
}

TEST_F(RecordExportServicesTest, AFieldShownAsRichTextGoesThroughTheTextConverter)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    // Index 2 is the product's name, a text column, which is what a text interpretation applies
    // to.
    const uint32_t product = objectsOf(detail).at(2);
    RDFieldObject* object = fieldObjectAt(product);
    RDFieldFormat* format = designFormatOf(object);
    ASSERT_NE(format, nullptr);
    struct Shown {
        int32_t status;
        std::u16string text;
        bool operator==(const Shown&) const = default;
    };
    // Holds one entry for each interpretation, in the order of the loop in the hook.
    std::vector<Shown> seen;
    m_library.onRecord = [&] {
        if (!seen.empty())
            return XR_OK;
        // The product's name is no rich text: read as such it cannot be
        // shown; as HTML or as it is, it shows as it is.
        for (const int32_t interpretation : {RDStringFieldFormatInstance::RtfText,
                 RDStringFieldFormatInstance::HtmlText, RDStringFieldFormatInstance::StandardText}) {
            // The change is made in the report's own design format, with no call to tell the
            // supervisor of it. It has to take effect for the value asked for next in the same
            // record.
            format->getStringFormat().setTextInterpretation(interpretation);
            EXPECT_EQ(m_supervisor->enterSectionGroup(detail, 1), 0);
            uint32_t record = 0;
            uint16_t duplicate = 0;
            // shown() is not used here because it expects a status of 0, and the rich text case
            // has to fail. The text stays empty unless the call succeeds, as the record is read
            // only then.
            Shown shown{m_supervisor->getFormattedFieldValue(
                            product, reinterpret_cast<uintptr_t>(&record), reinterpret_cast<uintptr_t>(&duplicate)),
                u""};
            if (shown.status == 0) {
                const XRObjectTable* table = m_supervisor->getCallbackTable();
                const exportlibs::RecordView value(exportlibs::ResolveBlock(table, record));
                EXPECT_TRUE(
                    exportlibs::ResolveWideString(table, value.u(XR_ExportFormattedValueRecord_text, 4), shown.text));
            }
            seen.push_back(shown);
            EXPECT_EQ(m_supervisor->leaveSection(), 0);
        }
        return XR_OK;
    };
    runToTheEnd();
    ASSERT_EQ(seen.size(), 3u);
    // The failed conversion must not disturb what follows: the next two interpretations of the
    // same value, in the same record, succeed.
    EXPECT_EQ(seen[0].status, 2);
    EXPECT_EQ(seen[1], (Shown{0, u"Sparkling Lemonade"}));
    EXPECT_EQ(seen[2], (Shown{0, u"Sparkling Lemonade"}));
}

// A currency symbol, fixed or floating, before or after the digits, goes
// out with them, as a value formatted afresh by the same format shows;
// without one again, nothing of it is left.
TEST_F(RecordExportServicesTest, AValuesSymbolGoesOutWithItsDigits)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    // Index 0 is the order number, in spite of the variable's name: without a symbol it shows
    // 1678.
    const uint32_t amount = objectsOf(detail).at(0);
    RDFieldObject* object = fieldObjectAt(amount);
    RDFieldFormat* format = designFormatOf(object);
    ASSERT_NE(format, nullptr);
    struct Case {
        const char* name;
        int32_t symbolType;
        int32_t position;
    };
    // The list starts and ends with no symbol. The first entry gives the plain text to compare
    // with, and the last shows that no part of an earlier symbol is kept once the format has none.
    const Case cases[] = {
        {"no symbol", 0, 0},
        {"a fixed symbol before", RDFieldFormatInterface::FixedCurrencySymbol, 0},
        {"a floating symbol before", RDFieldFormatInterface::FloatingCurrencySymbol, 1},
        {"a fixed symbol after", RDFieldFormatInterface::FixedCurrencySymbol, 2},
        {"a floating symbol after", RDFieldFormatInterface::FloatingCurrencySymbol, 3},
        {"no symbol again", 0, 0},
    };
    struct Seen {
        std::u16string handedOut;
        std::u16string fresh;
    };
    std::vector<Seen> seen;
    m_library.onRecord = [&] {
        if (!seen.empty())
            return XR_OK;
        EXPECT_EQ(m_supervisor->enterSectionGroup(detail, 1), 0);
        for (const Case& c : cases) {
            // Which of the two formats applies depends on the type of the field's value, so both
            // get the same setting and the test holds for either type.
            for (RDNumericFieldFormat* numbers : {&format->getNumericFormat(), &format->getCurrencyFormat()}) {
                numbers->setCurrencySymbolType(c.symbolType);
                numbers->setCurrencyPositionType(c.position);
            }
            uint16_t duplicate = 0;
            // The service's own text is taken first. The raw value is then fetched from the same
            // record and formatted by a separate object with the same format, which gives a
            // reference that has no earlier values behind it.
            Seen one{shown(amount, duplicate), u""};
            const void* raw = nullptr;
            EXPECT_EQ(m_supervisor->getFieldValue(
                          amount, reinterpret_cast<uintptr_t>(&raw), reinterpret_cast<uintptr_t>(&duplicate)),
                0);
            PFFormattedFieldValue fresh;
            EXPECT_EQ(fresh.formatPlain(object->getField()->getValueType(), raw, *format), 0u) << c.name;
            // Copied out here because the formatted value is local to this pass of the loop.
            one.fresh = fresh.getText().str();
            seen.push_back(one);
        }
        EXPECT_EQ(m_supervisor->leaveSection(), 0);
        return XR_OK;
    };
    runToTheEnd();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        // Equality alone would also hold if both ways left the symbol out. The check below closes
        // that gap: with a symbol, the text has to differ from the plain one of case 0.
        EXPECT_EQ(seen[i].handedOut, seen[i].fresh) << cases[i].name;
        if (cases[i].symbolType != 0) {
            EXPECT_NE(seen[i].handedOut, seen[0].handedOut) << cases[i].name;
        }
    }
    // Fixes the plain text itself, so that the comparisons above cannot all pass on a wrong or
    // empty value.
    EXPECT_EQ(seen.front().handedOut, u"1678");
    EXPECT_EQ(seen.back().handedOut, u"1678");
}

// A decimals formula on the detail's first number (the order's, shown
// without decimals) reads the value being formatted: odd whole values get
// two decimals, even ones none. Without the value the formula gives
// nothing and every value keeps the design's none.
TEST_F(RecordExportServicesTest, AFieldFormatsFormulaReadsTheValueItFormats)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    const uint32_t amount = objectsOf(detail).at(0);
    RDFieldObject* object = fieldObjectAt(amount);
    RDFieldFormat* format = designFormatOf(object);
    ASSERT_NE(format, nullptr);
    // The type decides below how the raw bytes are read. The three types allowed here are the ones
    // that reading covers: a 4-byte whole number, or an 8-byte number in hundredths.
    const int32_t type = object->getField()->getValueType();
    ASSERT_TRUE(type == DSValueType::Int32 || type == DSValueType::Number || type == DSValueType::Currency) << type;
    auto* manager = dynamic_cast<RDFieldManager*>(m_run.document()->getReportDefinition()->getFieldManager());
    ASSERT_NE(manager, nullptr);
    RDFormulaFieldDefinition* decimals = nullptr;
    // The formula gives the number of decimals. For an order number of 1678 the remainder by 2 is
    // 0, so there are 0 decimals; for 1679 it is 1, which times 2 makes 2 decimals.
    ASSERT_EQ(CreateConditionFormulaField(
                  manager, CString(u"Remainder (Truncate (CurrentFieldValue), 2) * 2"), 24, 6, object, decimals),
        0u);
    ASSERT_EQ(AttachConditionFormula(decimals, object), 0u);
    // Held by both number formats, as the type check above allows a value that is shown through
    // either of them.
    for (RDNumericFieldFormat* numbers : {&format->getNumericFormat(), &format->getCurrencyFormat()})
        numbers->setConditionFormula(decimals, 6);
    // The test gives up its own use here, before the run. The formula is now there only through
    // the two formats, so the pointer must not be used once they are set back to null.
    decimals->releaseUse();
    struct Seen {
        long long units;
        std::u16string text;
    };
    std::vector<Seen> seen;
    m_library.onRecord = [&] {
        // Forty records are enough to meet odd and even numbers; the checks at the end make sure
        // that both occurred.
        if (seen.size() == 40)
            return XR_OK;
        // The raw value and the shown text are taken between the same enter and leave, so they
        // belong to the same record.
        EXPECT_EQ(m_supervisor->enterSectionGroup(detail, 1), 0);
        uint16_t duplicate = 0;
        const void* raw = nullptr;
        EXPECT_EQ(m_supervisor->getFieldValue(
                      amount, reinterpret_cast<uintptr_t>(&raw), reinterpret_cast<uintptr_t>(&duplicate)),
            0);
        // A whole number as it is, a number as a hundred times its value.
        long long units = 0;
        // The bytes are copied out because the service gives an untyped pointer. A whole number of
        // 1678 is used as it is; as a number or currency it is kept as 167800.0, which divided by
        // 100 and truncated is 1678 again. That is the same whole part the formula takes.
        if (raw && type == DSValueType::Int32) {
            int32_t whole = 0;
            std::memcpy(&whole, raw, sizeof whole);
            units = whole;
        } else if (raw) {
            double hundredths = 0;
            std::memcpy(&hundredths, raw, sizeof hundredths);
            units = static_cast<long long>(std::trunc(hundredths / 100));
        }
        // units is read before shown() is called, from the raw pointer of the earlier service
        // call.
        seen.push_back({units, shown(amount, duplicate)});
        EXPECT_EQ(m_supervisor->leaveSection(), 0);
        return XR_OK;
    };
    runToTheEnd();
    // The formats let go of the formula before the checks, so that a failing check cannot leave
    // them holding it.
    for (RDNumericFieldFormat* numbers : {&format->getNumericFormat(), &format->getCurrencyFormat()})
        numbers->setConditionFormula(nullptr, 6);
    ASSERT_EQ(seen.size(), 40u);
    size_t odd = 0;
    for (const Seen& one : seen) {
        // The design shows no decimals, so a point in the text can only come from the formula.
        const bool withDecimals = one.text.find(u'.') != std::u16string::npos;
        EXPECT_EQ(withDecimals, one.units % 2 != 0) << one.units << " " << ToUtf8(one.text);
        odd += one.units % 2 != 0;
    }
    // With values of one parity only, a formula that always or never adds decimals would pass the
    // loop above. At least one odd and one even value are therefore required.
    EXPECT_GT(odd, 0u);
    EXPECT_LT(odd, seen.size());
}

// Within one record the amount's format changes between its values: a
// decimals formula held, its text changed, emptied and written again, the
// formula let go, an instance copy of other decimals taken and dropped.
// Each value shows the format as it stands when it is asked for, never
// what was found for the values before.
TEST_F(RecordExportServicesTest, EachValueIsFormattedByItsFormatAsItStandsThen)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    const uint32_t amount = objectsOf(detail).at(0);
    RDFieldObject* object = fieldObjectAt(amount);
    RDFieldFormat* format = designFormatOf(object);
    ASSERT_NE(format, nullptr);
    // Needed for the last two steps: instance values are set on the object while its section is in
    // instance mode.
    RDSection* section = object->getSection();
    ASSERT_NE(section, nullptr);
    auto* manager = dynamic_cast<RDFieldManager*>(m_run.document()->getReportDefinition()->getFieldManager());
    ASSERT_NE(manager, nullptr);
    RDFormulaFieldDefinition* decimals = nullptr;
    // Two decimals, where the design shows none.
    ASSERT_EQ(CreateConditionFormulaField(manager, CString(u"2"), 24, 6, object, decimals), 0u);
    ASSERT_EQ(AttachConditionFormula(decimals, object), 0u);
    // Passing null lets the formula go again. The formula object itself stays alive meanwhile,
    // because the test keeps its own use until after the run.
    const auto hold = [&](RDFormulaFieldDefinition* formula) {
        for (RDNumericFieldFormat* numbers : {&format->getNumericFormat(), &format->getCurrencyFormat()})
            numbers->setConditionFormula(formula, 6);
    };
    // A text written is compiled, as the designer does.
    const auto write = [&](const char16_t* text) {
        // Only the text changes; the formula object and the formats' hold on it stay the same. A
        // value must therefore not be formatted by what the formula gave before. An empty text is
        // not compiled and counts as no formula: the design's decimals show again.
        decimals->setFormulaText(CString(text), decimals->getSyntax());
        if (*text) {
            EXPECT_EQ(decimals->compile(), 0u) << ToUtf8(text);
        }
    };
    // The mode is entered before the copy is set, so that the copy becomes the object's instance
    // value and the design format stays as it is. At this step the formula has been let go, so the
    // one decimal comes from the copy itself.
    const auto instanceOfOneDecimal = [&] {
        section->enterInstanceMode();
        RDFieldFormat copy(*format);
        for (RDNumericFieldFormat* numbers : {&copy.getNumericFormat(), &copy.getCurrencyFormat()})
            numbers->setDecimalPlaces(1);
        EXPECT_EQ(object->setFieldFormat(copy), 0u);
    };
    // Undoes the step before in reverse order: the object's instance values go first, then the
    // section leaves the mode.
    const auto dropInstance = [&] {
        object->clearInstanceValues();
        section->leaveInstanceMode();
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        std::u16string shown;
    };
    // Each step builds on the state the one before it left, so the order cannot be changed freely.
    // The steps that change nothing ask for the same value twice in a row, to see that a repeated
    // request gives the same text as the first.
    const Step steps[] = {
        {"as designed", [] {}, u"1678"},
        {"asked again", [] {}, u"1678"},
        {"a formula held", [&] { hold(decimals); }, u"1678.00"},
        {"its text changed", [&] { write(u"1"); }, u"1678.0"},
        {"its text emptied", [&] { write(u""); }, u"1678"},
        {"emptied, asked again", [] {}, u"1678"},
        {"a text written again", [&] { write(u"3"); }, u"1678.000"},
        {"the formula let go", [&] { hold(nullptr); }, u"1678"},
        {"an instance copy", instanceOfOneDecimal, u"1678.0"},
        {"the copy dropped", dropInstance, u"1678"},
    };
    std::vector<std::u16string> seen;
    m_library.onRecord = [&] {
        if (!seen.empty())
            return XR_OK;
        // All ten steps run within one entered section of one record. The raw value is the same
        // throughout, so any difference in the text comes from the format.
        EXPECT_EQ(m_supervisor->enterSectionGroup(detail, 1), 0);
        for (const Step& step : steps) {
            step.change();
            uint16_t duplicate = 9;
            seen.push_back(shown(amount, duplicate));
        }
        EXPECT_EQ(m_supervisor->leaveSection(), 0);
        return XR_OK;
    };
    runToTheEnd();
    // The formats have to be off the formula before the test gives up its own use in the next
    // line.
    hold(nullptr);
    decimals->releaseUse();
    ASSERT_EQ(seen.size(), std::size(steps));
    // Compared as UTF-8 so that a failure prints readable text.
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(ToUtf8(seen[i]), ToUtf8(steps[i].shown)) << steps[i].name;
}

// The first three order lines share their order's amount: the second and
// third repeat it, and are marked so where the amount's format suppresses
// duplicates, by its own flag or by a formula.
TEST_F(RecordExportServicesTest, ARepeatedValueIsMarkedWhereItsFormatSuppressesDuplicates)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    // The column is the order number again, which is 1678 in the first three records; hence the
    // twelve equal texts at the end.
    const uint32_t amount = objectsOf(detail).at(0);
    RDFieldObject* object = fieldObjectAt(amount);
    RDFieldFormat* format = designFormatOf(object);
    ASSERT_NE(format, nullptr);
    auto* manager = dynamic_cast<RDFieldManager*>(m_run.document()->getReportDefinition()->getFieldManager());
    ASSERT_NE(manager, nullptr);
    // A suppress-if-duplicated formula of `text` on the amount, compiled:
    // one always true, one always false.
    const auto formulaOf = [&](const char16_t* text) {
        // EXPECT is used because the lambda returns a value, which ASSERT's plain return does not
        // allow. The null check after both calls stops the test if one of them failed.
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(manager, CString(text), 22, 1, object, formula), 0u);
        EXPECT_EQ(AttachConditionFormula(formula, object), 0u);
        return formula;
    };
    RDFormulaFieldDefinition* always = formulaOf(u"1 > 0");
    RDFormulaFieldDefinition* never = formulaOf(u"1 < 0");
    ASSERT_TRUE(always && never);
    struct Case {
        const char* name;
        uint16_t flag;
        RDFormulaFieldDefinition* formula;
        std::vector<uint16_t> marks;
    };
    // The last two cases set the flag and the formula against each other. With the flag off and a
    // true formula the repeats are marked; with the flag on and a false formula they are not. So a
    // formula, where there is one, decides over the flag.
    const Case cases[] = {
        {"shown", 0, nullptr, {0, 0, 0}},
        {"suppressed", 1, nullptr, {0, 1, 1}},
        {"suppressed by a formula", 0, always, {0, 1, 1}},
        {"shown by a formula", 1, never, {0, 0, 0}},
    };
    std::vector<std::vector<uint16_t>> marks(std::size(cases));
    std::vector<std::u16string> texts;
    m_library.onRecord = [&] {
        // Each record adds one text a case, so twelve texts mean that three records have been
        // seen.
        if (texts.size() == 3 * std::size(cases))
            return XR_OK;
        EXPECT_EQ(m_supervisor->enterSectionGroup(detail, 1), 0);
        // All four cases are asked within each record, so the same value is fetched several times
        // in a row. Even so the first record's mark has to be 0 in every case: a repeat is
        // measured against the record before and not against the request before.
        for (size_t i = 0; i < std::size(cases); ++i) {
            format->getCommonFormat().setSuppressIfDuplicated(cases[i].flag);
            format->getCommonFormat().setSuppressIfDuplicatedFormula(cases[i].formula);
            uint16_t duplicate = 9;
            texts.push_back(shown(amount, duplicate));
            marks[i].push_back(duplicate);
        }
        EXPECT_EQ(m_supervisor->leaveSection(), 0);
        return XR_OK;
    };
    runToTheEnd();
    // The last case left its formula in the format, so that is taken out before the test releases
    // its uses.
    format->getCommonFormat().setSuppressIfDuplicatedFormula(nullptr);
    always->releaseUse();
    never->releaseUse();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(marks[i], cases[i].marks) << cases[i].name;
    // A mark does not take the text away: the service still gives the value, and leaving it out is
    // up to the library.
    EXPECT_EQ(texts, std::vector<std::u16string>(3 * std::size(cases), u"1678"));
}

TEST_F(RecordExportServicesTest, EnteringSectionsGivesTheRecordTheLibrarysPageNumber)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    RDFieldDefinitionInterface* pageField = nullptr;
    // The special field is fetched from the definition's field manager so that its value can be
    // read straight from the record context, without an object on the report that shows it.
    ASSERT_EQ(m_run.document()->getReportDefinition()->getFieldManager()->getSpecialField(
                  RDSpecialVarFieldDefinition::PageNumber, pageField),
        0u);
    auto* page = dynamic_cast<RDFieldDefinition*>(pageField);
    ASSERT_NE(page, nullptr);
    // The page number the record context holds now, -1 when it has none.
    const auto pageNow = [&]() -> int64_t {
        // The tests run in this order so that no pointer is used before it is known to be set: the
        // context, the status of the lookup, the value, its pointer. The result is 64 bits wide,
        // which keeps -1 apart from every 32-bit page number.
        DSDataContext* context = m_supervisor->dataContext();
        DSFieldDataValue* value = nullptr;
        bool owned = false;
        const void* raw = nullptr;
        if (!context || context->getFieldValue(page, value, DSDataContext::CurrentRecord, owned) != 0 || !value
            || value->getValuePointer(raw) != 0 || !raw)
            return -1;
        uint32_t number = 0;
        std::memcpy(&number, raw, sizeof number);
        // Only a value marked as owned is released; otherwise it is not this caller's to let go.
        // The number has been copied out before.
        if (owned)
            value->release();
        return number;
    };
    // The library turns a page within a record and back, and on the next
    // record is on the page again.
    const std::vector<uint32_t> libraryPages = {3, 7, 3, 7, 7};
    std::vector<int64_t> seen;
    int records = 0;
    m_library.onRecord = [&] {
        if (++records > 2)
            return XR_OK;
        // Read before any section is entered, to see which page the record starts with.
        seen.push_back(pageNow());
        for (size_t i = records == 1 ? 0 : 3; i < (records == 1 ? 3 : libraryPages.size()); ++i) {
            // The library's page number is set first and then a section is entered; the value read
            // next must be the new page. Going 3, 7, 3 within one record shows that a page already
            // seen is taken up again.
            m_library.pageNumber = libraryPages[i];
            EXPECT_EQ(m_supervisor->enterSectionGroup(detail, 1), 0);
            seen.push_back(pageNow());
            EXPECT_EQ(m_supervisor->leaveSection(), 0);
        }
        // Puts the library back on page 3 before the next record is handed over, which therefore
        // starts with 3 and not with the last page of the loop.
        m_library.pageNumber = 3;
        return XR_OK;
    };
    // Set before the job starts, so that the first record already begins on page 3.
    m_library.pageNumber = 3;
    runToTheEnd();
    // The first record gives 3 before entering and then 3, 7, 3. The second gives 3 before
    // entering and then 7, 7.
    EXPECT_EQ(seen, (std::vector<int64_t>{3, 3, 7, 3, 3, 7, 7}));
}

TEST_F(RecordExportServicesTest, AGroupHeaderShowsItsGroupsName)
{
    const std::vector<uint32_t> headers = areasOfKind(ExportedGroupHeaderArea);
    ASSERT_EQ(headers.size(), 2u);
    std::vector<std::u16string> names;
    m_library.onRecord = [&] {
        if (!names.empty())
            return XR_OK;
        // Each header is entered and left before the next, as only one section can be entered at a
        // time.
        for (uint32_t header : headers) {
            EXPECT_EQ(m_supervisor->enterSectionGroup(header, 1), 0);
            uint16_t duplicate = 0;
            names.push_back(shown(objectsOf(header).at(0), duplicate));
            EXPECT_EQ(m_supervisor->leaveSection(), 0);
        }
        return XR_OK;
    };
    runToTheEnd();
    // Both names come from the first record, whose country is Austria and whose customer is the
    // inner group's.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Austria", u"Copper Kettle Stores"}));
}

TEST_F(RecordExportServicesTest, AValueHandedOutIsTheRawValueOfTheField)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    const uint32_t quantity = objectsOf(detail).at(3);
    // A negative start marks "not read yet"; a quantity cannot be taken for it. It stays negative
    // when the value could not be read, and the last check then fails.
    double first = -1;
    m_library.onRecord = [&] {
        if (first >= 0)
            return XR_OK;
        const void* value = nullptr;
        uint16_t duplicate = 9;
        // No section is entered here: for a raw value it is enough that a record is current.
        EXPECT_EQ(m_supervisor->getFieldValue(
                      quantity, reinterpret_cast<uintptr_t>(&value), reinterpret_cast<uintptr_t>(&duplicate)),
            0);
        EXPECT_EQ(duplicate, 0);
        EXPECT_NE(value, nullptr);
        // The field's raw value in its own type: a whole number, or a
        // number kept as a hundred times its value.
        const auto* object = dynamic_cast<const RDFieldObject*>(m_router.reportSubjects.at(quantity));
        EXPECT_NE(object, nullptr);
        if (value && object) {
            // The service gives a bare pointer, so the type has to come from the field of the
            // object behind the handle. Reading an 8-byte number as a 4-byte one, or the reverse,
            // would give nonsense.
            const int32_t type = object->getField()->getValueType();
            if (type == DSValueType::Int32) {
                int32_t whole = 0;
                std::memcpy(&whole, value, sizeof whole);
                first = whole;
            } else if (type == DSValueType::Number) {
                double number = 0;
                std::memcpy(&number, value, sizeof number);
                // A quantity of 24 is kept as 2400.0 in this type.
                first = number / 100;
            } else {
                ADD_FAILURE() << "quantity is of type " << type;
            }
        }
        return XR_OK;
    };
    runToTheEnd();
    // The same first record that ValuesComeAsTheReportShowsThemForEachRecord shows with the text
    // "24".
    EXPECT_DOUBLE_EQ(first, 24.0);
}

TEST_F(RecordExportServicesTest, FormatServicesAnswerForWhatTheRecordNames)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    const uint32_t quantity = objectsOf(detail).at(3);
    // The page header's first object is a text object. It serves as the counterpart to the
    // quantity field: services meant for fields refuse it.
    const uint32_t title = objectsOf(areasOfKind(ExportedPageHeaderArea).at(0)).at(0);
    std::vector<std::string> seen;
    m_library.onRecord = [&] {
        if (!seen.empty())
            return XR_OK;
        const XRObjectTable* table = m_supervisor->getCallbackTable();
        // Reads one field of a record that was handed out. It is used only after a status of 0,
        // since only then does the handle name a record.
        auto field = [&](uint32_t handle, uint32_t offset, uint32_t width) {
            return exportlibs::RecordView(exportlibs::ResolveBlock(table, handle)).u(offset, width);
        };
        uint32_t out = 0;
        const auto at = reinterpret_cast<uintptr_t>(&out);
        int32_t result = m_supervisor->getSectionFormatRecord(firstSectionOf(detail), at);
        // The 9 stands in for the field when the call failed, so the text cannot match the
        // expected one by accident.
        seen.push_back("section " + std::to_string(result) + " visible "
            + std::to_string(result == 0 ? field(out, XR_ExportSectionOptionsRecord_visible, 4) : 9));
        result = m_supervisor->getSectionFormatRecord(quantity, at);
        seen.push_back("section of an object " + std::to_string(result));
        // A text object has no font of a field and names no element.
        result = m_supervisor->getFontColourRecord(title, at);
        seen.push_back("font of a text " + std::to_string(result));
        out = 0;
        result = m_supervisor->getFontColourRecord(quantity, at);
        std::u16string face;
        if (result == 0) {
            // The face name is an array of 2-byte units inside the record itself, so unit i is at
            // the name's offset plus 2 * i. It ends at a zero unit, or at the array's length when
            // it fills the array.
            for (uint32_t i = 0; i < XR_FONT_FACE_UNITS; ++i) {
                const auto unit = static_cast<char16_t>(field(out, XR_Font_faceName + 2 * i, 2));
                if (!unit)
                    break;
                face += unit;
            }
        }
        // Only whether there is a name is noted, not which one, so the test does not depend on the
        // font the sample uses.
        seen.push_back("font " + std::to_string(result) + (face.empty() ? " without a face" : " with a face"));
        result = m_supervisor->getObjectFormatRecord(title, at);
        seen.push_back("text alignment " + std::to_string(result) + " "
            + std::to_string(result == 0 ? field(out, XR_ObjectFormat_horAlignment, 2) : 9));
        result = m_supervisor->getFieldFormatRecord(quantity, 0, at);
        seen.push_back("field format " + std::to_string(result) + (out ? " handed out" : " none"));
        result = m_supervisor->getFieldFormatRecord(title, 0, at);
        // The refused calls in this list stand between successful ones, which shows that a refusal
        // does not keep the next service from answering.
        seen.push_back("field format of a text " + std::to_string(result));
        return XR_OK;
    };
    runToTheEnd();
    // The title is laid out from the left (1).
    const std::vector<std::string> expected = {"section 0 visible 1", "section of an object 5", "font of a text 5",
        "font 0 with a face", "text alignment 0 1", "field format 0 handed out", "field format of a text 5"};
    EXPECT_EQ(seen, expected);
}

TEST_F(RecordExportServicesTest, ATextObjectGivenNoValueIsFormattedAsNoText)
{
    const uint32_t title = objectsOf(areasOfKind(ExportedPageHeaderArea).at(0)).at(0);
    std::vector<std::u16string> seen;
    m_library.onRecord = [&] {
        if (!seen.empty())
            return XR_OK;
        const XRObjectTable* table = m_supervisor->getCallbackTable();
        // The service is given the address of these characters, so the string has to live until
        // the calls below are over.
        const std::u16string given = u"Given text";
        // The cast gives both list entries the same pointer type, which the loop over a braced
        // list needs. A null pointer is what the service sees as "no value".
        for (const char16_t* value : {given.c_str(), static_cast<const char16_t*>(nullptr)}) {
            uint32_t record = 0;
            EXPECT_EQ(m_supervisor->formatFieldValue(title, 0, 0, reinterpret_cast<uintptr_t>(value),
                          reinterpret_cast<uintptr_t>(&record)),
                0);
            // Filled beforehand with a text that is not expected, so that an empty result is one
            // that was read and not one that was never written.
            std::u16string text = u"unread";
            const exportlibs::RecordView formatted(exportlibs::ResolveBlock(table, record));
            EXPECT_TRUE(exportlibs::ResolveWideString(table, formatted.u(XR_ExportFormattedValueRecord_text, 4), text));
            seen.push_back(text);
        }
        return XR_OK;
    };
    runToTheEnd();
    const std::vector<std::u16string> expected = {u"Given text", u""};
    EXPECT_EQ(seen, expected);
}

// A packed bitmap as python3-pil's reader of device-independent bitmaps
// sees it: "width height mode pixels-not-white distinct-colours"; empty
// when python3-pil is missing or cannot read it.
std::string readByPil(HGLOBAL packed, const fs::path& path)
{
    const std::vector<uint8_t> bytes = BytesOfGlobalBlock(packed);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the command below opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The path is quoted twice: the inner quotes make it a string in the Python script, the outer
    // ones make the whole script one word for the shell. The picture is converted to RGB first, so
    // that pixels compare with white in the same way whatever the bitmap's own depth.
    const std::optional<std::string> said = storagetest::RunCommand("/usr/bin/python3 -c "
        + storagetest::Quoted("from PIL import BmpImagePlugin\n"
                              "image = BmpImagePlugin.DibImageFile(open(" + storagetest::Quoted(path.string())
            + ", 'rb')).convert('RGB')\n"
              "pixels = list(image.getdata())\n"
              "print(image.size[0], image.size[1], image.mode, sum(1 for p in pixels if p != (255, 255, 255)), "
              "len(set(pixels)))"));
    // An empty text is not an error here; parsePil() refuses it, and the callers report it there.
    return said ? *said : std::string();
}

// The first three fields are the image's size and mode, coloured is the number of pixels that are
// not pure white, and colours is the number of different pixel values, white included if it
// occurs.
struct PilImage {
    int width = 0;
    int height = 0;
    std::string mode;
    long coloured = 0;
    long colours = 0;
};

bool parsePil(const std::string& said, PilImage& image)
{
    std::istringstream in(said);
    in >> image.width >> image.height >> image.mode >> image.coloured >> image.colours;
    // The stream fails as soon as one of the five words is missing or is not a number where one is
    // due, so partial output is refused as well.
    return !in.fail();
}

// The metafile played into a white bitmap of the object's size.
HGLOBAL playedMetafile(HENHMETAFILE metafile, SIZE twips)
{
    // A metafile has no pixels to count, so it is played into a bitmap first. The bitmap belongs
    // to the caller, who frees it with GlobalFree(); the metafile is only read.
    return DrawObjectImage(twips, [&](CSPort& port, const RECT& rectangle) {
        const RECT device = port.mapRect(rectangle, true);
        PlayEnhMetaFile(port.getDC()->GetSafeHdc(), metafile, &device);
    });
}

// The orders by country with the chart engine the build made. The engine
// stays loaded after the test: the run's documents, which outlive this
// fixture's own members, release their graphs through it.
class DrawnImagesTest : public RecordExportServicesTest {
protected:
    // The folder is set in the constructor because SetUp() already runs the report, and the chart
    // engine has to be found by then.
    DrawnImagesTest() { SetChartEngineFolder((testpaths::programFolder() / "chartengine").u16string()); }
    // This body runs before the base fixture's members are destroyed, so the run's documents are
    // still alive when the folder is taken back.
    ~DrawnImagesTest() override { SetChartEngineFolder(u""); }
};

// The application object the map bridge hangs on, as the host has one,
// for as long as it stands; its bridge goes with it.
class MapBridgeApplication {
public:
    // An application that already stands is used as it is. A second one is made only if the
    // process has none of the right type.
    MapBridgeApplication()
    {
        if (!dynamic_cast<PEApp*>(AfxGetApp())) {
            m_own = std::make_unique<PEApp>();
            m_own->attachThread(nullptr);
        }
    }
    // The body of a destructor runs before the members are destroyed, so the bridge is released
    // while the application made here, if there is one, still stands. With an application that was
    // there before, only the bridge goes.
    ~MapBridgeApplication()
    {
        if (auto* application = dynamic_cast<PEApp*>(AfxGetApp()))
            application->releaseMapInterface();
    }
    // A copy would release the same bridge a second time.
    MapBridgeApplication(const MapBridgeApplication&) = delete;
    MapBridgeApplication& operator=(const MapBridgeApplication&) = delete;

private:
    // Null when the process already had an application, which then outlives this object.
    std::unique_ptr<PEApp> m_own;
};

TEST_F(DrawnImagesTest, TheChartIsHandedOutAsAMetafileOfItsDrawing)
{
    if (!storagetest::RunCommand("/usr/bin/python3 -c 'import PIL'"))
        GTEST_SKIP() << "python3-pil is not installed";
    // Stands until the end of the test body, so the map can be drawn through its bridge during the
    // whole run below.
    const MapBridgeApplication application;
    // The statuses start at -1 and the handles at null, so a service that was never called cannot
    // pass for one that succeeded.
    int32_t chartStatus = -1, mapStatus = -1;
    HGLOBAL chartImage = nullptr, mapImage = nullptr;
    imagesAtTheFirstRecord(chartStatus, chartImage, mapStatus, mapImage);
    EXPECT_EQ(chartStatus, 0);
    EXPECT_EQ(mapStatus, 0);
    ASSERT_NE(chartImage, nullptr);
    ASSERT_NE(mapImage, nullptr);
    // The sample's chart is 5760 x 2880 twips and its map 7800 x 4320: at
    // the screen's 96 pixels an inch, 15 twips a pixel.
    const SIZE chartTwips{5760, 2880};
    // The chart's service hands out a metafile handle in a variable of type HGLOBAL. It must not
    // be treated as a memory block: it is read and deleted with the metafile functions.
    auto* metafile = reinterpret_cast<HENHMETAFILE>(chartImage);
    char16_t description[64] = {};
    ASSERT_GT(GetEnhMetaFileDescriptionW(metafile, 64, description), 0u);
    EXPECT_EQ(std::u16string(description), u"Lumora Reports");
    HGLOBAL played = playedMetafile(metafile, chartTwips);
    ASSERT_NE(played, nullptr);
    struct Case {
        const char* name;
        HGLOBAL bitmap;
        int width;
        int height;
    };
    // The expected sizes are the twips divided by 15. The chart has 5760 / 15 = 384 by 2880 / 15 =
    // 192 pixels, the map 7800 / 15 = 520 by 4320 / 15 = 288.
    const Case cases[] = {{"chart", played, 384, 192}, {"map", mapImage, 520, 288}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = BytesOfGlobalBlock(c.bitmap);
        // A packed bitmap begins with its 40-byte header. The length is checked first because the
        // next line reads the bits a pixel, low byte first, from bytes 14 and 15.
        ASSERT_GE(bytes.size(), 40u);
        EXPECT_EQ(bytes[14] | bytes[15] << 8, 24) << "24 bits a pixel";
        PilImage image;
        const std::string said = readByPil(c.bitmap, m_folder.path() / (std::string(c.name) + ".dib"));
        ASSERT_TRUE(parsePil(said, image)) << said;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // Drawn, not blank: a good share of the pixels carry colour, in
        // more shades than a frame and its text.
        const long pixels = long{c.width} * c.height;
        EXPECT_GT(image.coloured, pixels / 20) << said;
        EXPECT_GE(image.colours, 3) << said;
    }
    // All three handles belong to the test. The two bitmaps are memory blocks, the metafile has a
    // delete function of its own.
    GlobalFree(played);
    GlobalFree(mapImage);
    DeleteEnhMetaFile(metafile);
}

// The product pictures with a copy of the sample database whose first
// product's picture is a BMP file and whose second's a JPEG, both made by
// python3-pil (the copy stays the sample's without it); the third keeps
// its PNG.
class BlobPictureImagesTest : public RecordExportServicesTest {
protected:
    const char* sampleName() const override { return "product-pictures.rpt"; }
    // Called from SetUp(), when the folder and both paths below are already constructed. The
    // script copies the database, makes two pictures of 16 x 8 pixels, the left half red and the
    // right half blue, stores them as products 1 and 2 in the copy and also writes each into a
    // file of its own.
    std::string sampleDatabase() override
    {
        const fs::path copy = m_folder.path() / "pictures.db";
        // The result of the command is not looked at; whether the files exist tells how it went.
        storagetest::RunCommand("/usr/bin/python3 -c "
            + storagetest::Quoted("import io, shutil, sqlite3\n"
                                  "from PIL import Image\n"
                                  "shutil.copyfile(" + storagetest::Quoted(LUMORA_SAMPLE_DATABASE) + ", "
                + storagetest::Quoted(copy.string()) + ")\n"
                  "database = sqlite3.connect(" + storagetest::Quoted(copy.string()) + ")\n"
                  "for product, form, path in ((1, 'BMP', " + storagetest::Quoted(m_bmp.string()) + "), (2, 'JPEG', "
                + storagetest::Quoted(m_jpeg.string()) + ")):\n"
                  "    image = Image.new('RGB', (16, 8), (0, 0, 255))\n"
                  "    image.paste((255, 0, 0), (0, 0, 8, 8))\n"
                  "    out = io.BytesIO()\n"
                  "    image.save(out, form)\n"
                  "    open(path, 'wb').write(out.getvalue())\n"
                  "    database.execute('UPDATE products SET picture = ? WHERE product_id = ?', "
                  "(out.getvalue(), product))\n"
                  "database.commit()\n"));
        // The JPEG is the second file written, so it exists only after the BMP was made too.
        // Without it the sample's own database is used: SetUp() then still succeeds and the test
        // body can skip itself.
        return fs::exists(m_jpeg) ? copy.string() : std::string(LUMORA_SAMPLE_DATABASE);
    }
    // The test compares with the BMP file's bytes, while the JPEG file serves only as the sign
    // that the script worked.
    fs::path m_bmp = m_folder.path() / "picture.bmp";
    fs::path m_jpeg = m_folder.path() / "picture.jpg";
};

std::vector<uint8_t> blobPictureFileBytes(const fs::path& path)
{
    // A file that does not exist gives an empty list and no error, which the test below uses to
    // decide whether to skip.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(BlobPictureImagesTest, ABlobPictureIsHandedOutForEachRecordAsABitmap)
{
    const std::vector<uint8_t> bmp = blobPictureFileBytes(m_bmp);
    if (bmp.empty() || !fs::exists(m_jpeg))
        GTEST_SKIP() << "python3-pil is not installed";
    const std::vector<uint32_t> blobs = objectsOfKind(ExportedBlobFieldKind);
    ASSERT_EQ(blobs.size(), 1u);
    std::vector<int32_t> statuses;
    std::vector<HGLOBAL> images;
    // The first three records are products 1, 2 and 3, that is, one BMP, one JPEG and one PNG.
    // Each image is kept under the index of its record, which the table of cases follows.
    m_library.onRecord = [&] {
        if (images.size() == 3)
            return XR_OK;
        HGLOBAL image = nullptr;
        statuses.push_back(m_supervisor->getGraphicImage(blobs[0], reinterpret_cast<uintptr_t>(&image)));
        // Stored also when the call failed, so that statuses and images keep the same index; the
        // checks after the run then name the case.
        images.push_back(image);
        return XR_OK;
    };
    runToTheEnd();
    ASSERT_EQ(images.size(), 3u);
    // A BMP file goes out as its bitmap without the 14-byte file header;
    // another picture is drawn at 24 bits in the object's 480 x 480 twips,
    // 32 pixels at 15 twips a pixel.
    struct Case {
        const char* name;
        bool packedFile;
        int width;
        int height;
        long coloured;
    };
    // The coloured counts are all the pixels of the picture, 16 * 8 = 128 and 32 * 32 = 1024. A 0
    // means that no exact count is expected and that more than half of the pixels, 512, is enough.
    const Case cases[] = {{"BMP", true, 16, 8, 16 * 8}, {"JPEG", false, 32, 32, 32 * 32}, {"PNG", false, 32, 32, 0}};
    for (size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statuses[i], 0);
        ASSERT_NE(images[i], nullptr);
        const std::vector<uint8_t> bytes = BytesOfGlobalBlock(images[i]);
        // The bitmap has to be the file's own bytes, not a redrawn picture, so the comparison is
        // exact from byte 14 to the end.
        if (c.packedFile)
            EXPECT_EQ(bytes, std::vector<uint8_t>(bmp.begin() + 14, bmp.end()));
        else
            EXPECT_EQ(bytes.size() >= 16 ? bytes[14] | bytes[15] << 8 : 0, 24) << "24 bits a pixel";
        PilImage image;
        const std::string said = readByPil(images[i], m_folder.path() / (std::string(c.name) + ".dib"));
        // An image the reader cannot open stops the test here, before the size and the counts are
        // compared with fields that were never filled.
        ASSERT_TRUE(parsePil(said, image)) << said;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // The BMP and the JPEG are red and blue to the edge; the sample's
        // PNG draws the product's number in white on a coloured square.
        if (c.coloured)
            EXPECT_EQ(image.coloured, c.coloured) << said;
        else
            EXPECT_GT(image.coloured, 32 * 32 / 2) << said;
        // The images outlive the records they were handed out for, and freeing them is left to the
        // receiver.
        GlobalFree(images[i]);
    }
}

// The orders of a year without orders: the chart and the map have no values.
class ImagesWithoutValuesTest : public RecordExportServicesTest {
protected:
    // SetUp() passes these options to the run, so the report is computed for 1990 from the start
    // and nothing has to be changed in the test body.
    ReportRunOptions runOptions() const override
    {
        ReportRunOptions options;
        options.parameters = {"Year=1990"};
        return options;
    }
};

TEST_F(ImagesWithoutValuesTest, AChartAndAMapWithoutValuesHandOutNoImageAndSucceed)
{
    int32_t chartStatus = -1, mapStatus = -1;
    // A made-up handle that is not null and is never used as one. It lets the test tell a null the
    // service wrote from a variable it did not touch.
    auto* const unset = reinterpret_cast<HGLOBAL>(uintptr_t{1});
    HGLOBAL chartImage = unset, mapImage = unset;
    imagesAtTheFirstRecord(chartStatus, chartImage, mapStatus, mapImage);
    // An object without values is not an error: the status is 0 and only the null handle tells the
    // library that there is nothing to place.
    EXPECT_EQ(chartStatus, 0);
    EXPECT_EQ(mapStatus, 0);
    EXPECT_EQ(chartImage, nullptr);
    EXPECT_EQ(mapImage, nullptr);
}

// The customers with a subreport of their orders in the details.
class NestedSubreportExportTest : public RecordExportServicesTest {
protected:
    // Its detail area holds both a subreport and ordinary fields, and the test needs one of each.
    const char* sampleName() const override { return "customer-orders.rpt"; }
};

TEST_F(NestedSubreportExportTest, AnInPlaceSubreportRunsANestedJobOfTheJobItNamesAndAnOnDemandOneNone)
{
    const uint32_t detail = areasOfKind(ExportedDetailArea).at(0);
    uint32_t subreport = 0;
    uint32_t field = 0;
    // Among the detail's objects, kind 6 is the subreport and kind 0 a field. If there are several
    // of a kind, the last one found is used.
    for (uint32_t object : objectsOf(detail)) {
        const exportlibs::RecordView record(exportlibs::ResolveBlock(m_router.reportTable, object));
        if (record.u(XR_ExportObjectRecord_kind, 2) == 6)
            subreport = object;
        else if (record.u(XR_ExportObjectRecord_kind, 2) == 0)
            field = object;
    }
    ASSERT_NE(subreport, 0u);
    ASSERT_NE(field, 0u);
    // The design object behind the handle is needed to switch the subreport between in place and
    // on demand during the record.
    auto* model = m_supervisor->subjectOf<RDSubreportObject>(subreport);
    ASSERT_NE(model, nullptr);
    std::vector<std::string> seen;
    std::vector<std::string> nestedCalls;
    bool asked = false;
    // The nested job's records come to the same library: only the main
    // job's first record asks.
    m_library.onRecord = [&] {
        if (asked)
            return XR_OK;
        // Set before the nested job starts. That job hands its records to this same hook, so with
        // the flag set afterwards each nested record would start another nested job.
        asked = true;
        size_t before = m_library.calls.size();
        // The 77 is a job number made up by the library; it has to return in the nested job's
        // recorded calls.
        seen.push_back("in place " + std::to_string(m_supervisor->exportSubreport(subreport, 77)));
        // Everything recorded between the two points belongs to the nested job, as
        // exportSubreport() returns only after that job is done.
        nestedCalls.assign(m_library.calls.begin() + static_cast<long>(before), m_library.calls.end());
        // The count is taken again, so that the calls of the two requests below can be counted
        // apart from those of the nested job.
        before = m_library.calls.size();
        seen.push_back("not a subreport " + std::to_string(m_supervisor->exportSubreport(field, 78)));
        // On demand, the same subreport is not run, and the request succeeds all the same: status
        // 0 and no recorded call. The switch is taken back afterwards for the rest of the run.
        model->setOnDemand(true);
        seen.push_back("on demand " + std::to_string(m_supervisor->exportSubreport(subreport, 79)));
        model->setOnDemand(false);
        seen.push_back("calls after " + std::to_string(m_library.calls.size() - before));
        return XR_OK;
    };
    runToTheEnd();
    EXPECT_EQ(seen, (std::vector<std::string>{"in place 0", "not a subreport 5", "on demand 0", "calls after 0"}));
    // The nested job starts and ends with the job the library named, the
    // subreport's records in between.
    ASSERT_GE(nestedCalls.size(), 3u);
    EXPECT_EQ(nestedCalls.front(), "start 77");
    EXPECT_EQ(nestedCalls.back(), "end 77");
    // The main job goes on to its own end.
    EXPECT_EQ(m_library.calls.back(), "end 1");
}

} // namespace

class CrossTabGridRecordTest : public RecordExportServicesTest {
protected:
    const char* sampleName() const override { return "orders-crosstab.rpt"; }
};

// A grid record read back from the job's table: per row its level, kind
// and slots, a slot the text or the 8-byte value of its cell (empty for an
// empty slot or a cell without value).
struct ReadGridRow {
    // The five lists run in parallel: index k is the same slot in each. A heading slot fills texts
    // and a data slot fills values; the other of the two stays empty for it.
    uint32_t level = 0;
    uint32_t kind = 0;
    std::vector<std::u16string> texts;
    std::vector<std::vector<uint8_t>> values;
    // Per slot: whether it holds a cell, its span and kind.
    std::vector<bool> present;
    // Signed, because a span can be negative: the first cells of the row of labels have -1.
    std::vector<int32_t> spans;
    std::vector<uint32_t> kinds;
};

// The record does not say whether a cell's value is text or a number, so the caller tells how many
// rows at the top and slots at the left are headings. Values there are read as text, all others as
// raw bytes. Mistakes in the layout are reported as failed checks, and reading goes on.
std::vector<ReadGridRow> readGridRecord(const XRObjectTable* table, uint32_t handle, uint32_t headingRows,
    uint32_t headingSlots)
{
    std::vector<ReadGridRow> rows;
    const exportlibs::RecordView grid(exportlibs::ResolveBlock(table, handle));
    EXPECT_EQ(grid.size(), static_cast<uint32_t>(XR_GRID_SIZE));
    EXPECT_EQ(grid.u(XR_ExportGridRecord_one, 4), 1u);
    std::vector<uint32_t> rowHandles;
    EXPECT_TRUE(exportlibs::ResolveHandleArray(
        table, grid.u(XR_ExportGridRecord_rows, 4), grid.u(XR_ExportGridRecord_rowCount, 2), rowHandles));
    for (uint32_t r = 0; r < rowHandles.size(); ++r) {
        const exportlibs::RecordView row(exportlibs::ResolveBlock(table, rowHandles[r]));
        EXPECT_EQ(row.size(), static_cast<uint32_t>(XR_GRID_ROW_SIZE));
        // The reference stays good for this pass only: the next emplace_back() may move the rows.
        ReadGridRow& read = rows.emplace_back();
        read.level = row.u(XR_ExportGridRowRecord_level, 4);
        read.kind = row.u(XR_ExportGridRowRecord_kind, 2);
        std::vector<uint32_t> cells;
        EXPECT_TRUE(exportlibs::ResolveHandleArray(
            table, row.u(XR_ExportGridRowRecord_cells, 4), row.u(XR_ExportGridRowRecord_cellCount, 4), cells));
        EXPECT_EQ(cells.size(), grid.u(XR_ExportGridRecord_columnCount, 2)) << "one summary: a slot a column";
        for (uint32_t k = 0; k < cells.size(); ++k) {
            // Every list gets its entry before the slot is looked at, so that an empty slot, which
            // is skipped below, does not shift the slots after it.
            read.texts.emplace_back();
            read.values.emplace_back();
            read.present.push_back(cells[k] != 0);
            read.spans.push_back(0);
            read.kinds.push_back(0);
            if (!cells[k])
                continue;
            const exportlibs::RecordView cell(exportlibs::ResolveBlock(table, cells[k]));
            EXPECT_EQ(cell.size(), static_cast<uint32_t>(XR_GRID_CELL_SIZE));
            read.spans.back() = static_cast<int32_t>(cell.u(XR_ExportGridCellRecord_span, 4));
            read.kinds.back() = cell.u(XR_ExportGridCellRecord_kind, 2);
            // A cell can be there without a value. It is then marked as present, with its span and
            // kind, while its text and bytes stay empty.
            const uint32_t value = cell.u(XR_ExportGridCellRecord_value, 4);
            if (!value)
                continue;
            if (r < headingRows || k < headingSlots) {
                EXPECT_TRUE(exportlibs::ResolveWideString(table, value, read.texts.back()));
            } else {
                const XRBlock* bytes = exportlibs::ResolveBlock(table, value);
                EXPECT_NE(bytes, nullptr);
                if (bytes)
                    read.values.back().assign(bytes->bytes, bytes->bytes + bytes->size);
            }
        }
    }
    return rows;
}

double hundredthsOf(const std::vector<uint8_t>& bytes)
{
    // A sum is an 8-byte number in hundredths. Bytes of another length fail the check and count as
    // 0, so nothing is read past their end.
    double value = 0;
    EXPECT_EQ(bytes.size(), 8u);
    if (bytes.size() == 8)
        std::memcpy(&value, bytes.data(), 8);
    return value;
}

TEST_F(CrossTabGridRecordTest, TheCrossTabsGridRecordHoldsItsHeadingsAndSums)
{
    const XRObjectTable* report = m_router.reportTable;
    uint32_t gridObject = 0;
    // Area kind 0 is the report header and object kind 7 a cross-tab. The object record only
    // points to the grid object record, and it is that second handle which getGridRecord() takes.
    for (uint32_t object : objectsOf(areasOfKind(0).at(0))) {
        const exportlibs::RecordView record(exportlibs::ResolveBlock(report, object));
        if (record.u(XR_ExportObjectRecord_kind, 2) == 7)
            gridObject = record.u(XR_ExportObjectRecord_kindRecord, 4);
    }
    ASSERT_NE(gridObject, 0u) << "the report header's cross-tab has a grid object record";
    const exportlibs::RecordView design(exportlibs::ResolveBlock(report, gridObject));
    EXPECT_EQ(design.size(), static_cast<uint32_t>(XR_GRID_OBJECT_SIZE));
    // The grand total and one grouping each way; one summary.
    EXPECT_EQ(design.u(XR_ExportGridObjectRecord_rowHeadingCount, 2), 2u);
    EXPECT_EQ(design.u(XR_ExportGridObjectRecord_columnHeadingCount, 2), 2u);
    // Checked as fatal because a list of exactly one handle is resolved and read by index below.
    ASSERT_EQ(design.u(XR_ExportGridObjectRecord_summaryCount, 2), 1u);
    std::vector<uint32_t> summaries, lines;
    ASSERT_TRUE(exportlibs::ResolveHandleArray(report, design.u(XR_ExportGridObjectRecord_summaries, 4), 1, summaries));
    // The first summary can be reached in two ways, through the list and through a field of its
    // own, and both have to name the same record.
    EXPECT_EQ(summaries[0], design.u(XR_ExportGridObjectRecord_firstSummary, 4));
    // The sum of Amount, whose prices are money: a currency.
    EXPECT_EQ(exportlibs::RecordView(exportlibs::ResolveBlock(report, summaries[0])).u(XR_FieldDefinition_valueType, 2),
        static_cast<uint32_t>(DSValueType::Currency));
    ASSERT_EQ(design.u(XR_ExportGridObjectRecord_lineCount, 2), 20u);
    // The lines are listed by their index, so entry i must carry the number i.
    ASSERT_TRUE(exportlibs::ResolveHandleArray(report, design.u(XR_ExportGridObjectRecord_lines, 4), 20, lines));
    for (uint32_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(exportlibs::RecordView(exportlibs::ResolveBlock(report, lines[i])).u(XR_GridLine_index, 2), i);

    std::vector<ReadGridRow> rows;
    uint32_t again = 0;
    m_library.onRecord = [&] {
        if (!rows.empty())
            return XR_OK;
        // The record is read into plain values inside the hook, so the checks after the run do not
        // depend on the callback table any more.
        uint32_t record = 0;
        EXPECT_EQ(m_supervisor->getGridRecord(gridObject, reinterpret_cast<uintptr_t>(&record), 0), 0);
        rows = readGridRecord(m_supervisor->getCallbackTable(), record, 1, 1);
        // Without the extra row and column both entries give one grid.
        EXPECT_EQ(m_supervisor->getGridRecord(gridObject, reinterpret_cast<uintptr_t>(&again), 1), 0);
        // The variable changes its meaning here, from the handle of the second record to the
        // number of rows read from it.
        again = static_cast<uint32_t>(readGridRecord(m_supervisor->getCallbackTable(), again, 1, 1).size());
        return XR_OK;
    };
    runToTheEnd();
    ASSERT_GE(rows.size(), 3u) << "a heading row, the countries, the grand total";
    EXPECT_EQ(again, rows.size());
    const ReadGridRow& heading = rows[0];
    EXPECT_EQ(heading.texts[0], u"") << "the corner";
    EXPECT_EQ(heading.texts.back(), u"Total");
    EXPECT_EQ(heading.texts[1], u"2021") << "the year as the column heading's format shows it";
    const ReadGridRow& total = rows.back();
    EXPECT_EQ(total.texts[0], u"Total");
    // The grand total is marked by kind 3 and level 1, while the rows of the countries have 0 for
    // both.
    EXPECT_EQ(total.kind, 3u);
    EXPECT_EQ(total.level, 1u);
    // Every country's sum of the year adds up to the grand total.
    double countries = 0;
    // Runs from the first row under the heading to the last but one, so the grand total is not
    // added to itself.
    for (size_t r = 1; r + 1 < rows.size(); ++r) {
        EXPECT_EQ(rows[r].kind, 0u);
        EXPECT_EQ(rows[r].level, 0u);
        EXPECT_FALSE(rows[r].texts[0].empty());
        EXPECT_EQ(rows[r].values.back(), rows[r].values[1]) << "one year: its total is its only cell";
        countries += hundredthsOf(rows[r].values.back());
    }
    // Both sides are in hundredths. Each sum may be off by half a hundredth from rounding, so the
    // tolerance grows with the number of rows: 10 rows allow 5 hundredths.
    EXPECT_NEAR(hundredthsOf(total.values.back()), countries, 0.5 * static_cast<double>(rows.size()));
    // Without it a grid of empty sums, 0 against 0, would pass.
    EXPECT_GT(countries, 0);
}

class GrownCrossTabGridRecordTest : public CrossTabGridRecordTest {
protected:
    const char* sampleName() const override { return "orders-crosstab-grown.rpt"; }
};

// A data slot holds nothing worth showing: no value or a sum of 0.
bool emptySum(const std::vector<uint8_t>& bytes)
{
    // The empty case is tested first because hundredthsOf() reports a failure for anything but 8
    // bytes.
    return bytes.empty() || hundredthsOf(bytes) == 0.0;
}

// Countries and their customers by order month, many crossings without
// orders. With both suppress options the grid record keeps every cell and
// marks, against the emptiness read back from the record itself: a
// customer row without any sum gets level 1 and kind 2; a month column
// without a sum in every row above the last country's subtotal and the
// grand total gets span 1 and kind 2 in every row, heading row included.
// Without the options nothing is marked.
TEST_F(GrownCrossTabGridRecordTest, SuppressedEmptyRowsAndColumnsKeepTheirCellsMarked)
{
    uint32_t gridObject = 0;
    const RDCrossTabObject* crossTab = nullptr;
    for (uint32_t object : objectsOf(areasOfKind(0).at(0))) {
        const exportlibs::RecordView record(exportlibs::ResolveBlock(m_router.reportTable, object));
        if (record.u(XR_ExportObjectRecord_kind, 2) != 7)
            continue;
        gridObject = record.u(XR_ExportObjectRecord_kindRecord, 4);
        // The design object may be listed under the handle of its grid record or under that of its
        // object record, so both are tried and the first match is kept. The check for nothing
        // found follows the loop.
        for (uint32_t handle : {gridObject, object})
            if (auto found = m_table.subjects.find(handle); found != m_table.subjects.end() && !crossTab)
                crossTab = dynamic_cast<const RDCrossTabObject*>(found->second);
    }
    ASSERT_NE(gridObject, 0u);
    ASSERT_NE(crossTab, nullptr);
    RDGridStyle* style = crossTab->getCrossTabDefinition()->getStyle();
    ASSERT_NE(style, nullptr);
    // Two headings stand to the left of the data, one for the country and one for the customer, so
    // the data begins at slot 2.
    const uint32_t headingSlots = 2;
    std::vector<ReadGridRow> plain, suppressed;
    m_library.onRecord = [&] {
        if (!suppressed.empty())
            return XR_OK;
        uint32_t record = 0;
        EXPECT_EQ(m_supervisor->getGridRecord(gridObject, reinterpret_cast<uintptr_t>(&record), 0), 0);
        // Read before the options are switched on. This grid is the reference for both the values
        // and the emptiness that the marks are measured against.
        plain = readGridRecord(m_supervisor->getCallbackTable(), record, 1, headingSlots);
        // The options are read when the record is asked for, so switching them between two calls
        // is enough. They are set back before the hook returns.
        style->suppressEmptyRows = 1;
        style->suppressEmptyColumns = 1;
        EXPECT_EQ(m_supervisor->getGridRecord(gridObject, reinterpret_cast<uintptr_t>(&record), 0), 0);
        suppressed = readGridRecord(m_supervisor->getCallbackTable(), record, 1, headingSlots);
        style->suppressEmptyRows = 0;
        style->suppressEmptyColumns = 0;
        return XR_OK;
    };
    runToTheEnd();
    // More than four rows are needed: the column test below leaves out the heading row and the
    // last two, and some data must remain.
    ASSERT_GT(plain.size(), headingSlots + 2);
    ASSERT_EQ(suppressed.size(), plain.size()) << "rows are marked, not removed";
    const size_t slots = plain[0].values.size();
    for (const ReadGridRow& row : plain)
        for (size_t k = 0; k < slots; ++k)
            EXPECT_NE(row.kinds[k], 2u) << "nothing is marked without the options";
    // Columns tested over the data rows but the last two.
    std::vector<bool> emptyColumn(slots, true);
    for (size_t r = 1; r + headingSlots < plain.size(); ++r)
        for (size_t k = headingSlots; k < slots; ++k)
            emptyColumn[k] = emptyColumn[k] && emptySum(plain[r].values[k]);
    size_t markedRows = 0;
    for (size_t r = 0; r < suppressed.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const ReadGridRow& row = suppressed[r];
        // Suppressing changes marks only: each slot keeps exactly the bytes it had without the
        // options.
        EXPECT_EQ(row.values, plain[r].values);
        // Kind 0 below the heading is a customer's row. The subtotals, the grand total and the
        // heading row are not tested for emptiness and keep their kind.
        if (r > 0 && plain[r].kind == 0) {
            bool empty = true;
            for (size_t k = headingSlots; k < slots; ++k)
                empty = empty && emptySum(row.values[k]);
            EXPECT_EQ(row.kind, empty ? 2u : 0u);
            EXPECT_EQ(row.level, empty ? 1u : 0u);
            markedRows += empty ? 1 : 0;
        } else {
            EXPECT_EQ(row.kind, plain[r].kind);
        }
        for (size_t k = headingSlots; k < slots; ++k) {
            if (!row.present[k])
                continue;
            SCOPED_TRACE("slot " + std::to_string(k));
            // The mark of a column goes before that of the row: in an empty column a cell has span
            // 1 and kind 2 even where its row is not marked.
            if (emptyColumn[k]) {
                EXPECT_EQ(row.spans[k], 1);
                EXPECT_EQ(row.kinds[k], 2u);
            } else {
                // In other columns a cell repeats its row: the span is the row's level and the
                // kind the row's kind, so a marked row has 1 and 2 in its cells as well. The
                // heading row keeps the spans it had before.
                EXPECT_EQ(row.spans[k], r == 0 ? plain[r].spans[k] : static_cast<int32_t>(row.level));
                EXPECT_EQ(row.kinds[k], row.kind);
            }
        }
    }
    // Not every row under the heading may be marked, or the checks above would hold for a grid
    // that was judged empty throughout.
    EXPECT_LT(markedRows, suppressed.size() - 1) << "the sample has customers with orders";
}

// The decoder's account of one grid record: its own fields, and per row its
// fields and its slots, each a cell's fields (with its value's bytes as
// hex) or none.
struct DecodedGrid {
    using Fields = std::map<std::string, std::string>;
    // The fields are kept as the text the decoder wrote and are looked up by name. slots[r][k] is
    // slot k of rows[r], and nullopt is a slot without a cell.
    Fields grid;
    std::vector<Fields> rows;
    std::vector<std::vector<std::optional<Fields>>> slots;
};

DecodedGrid::Fields decodedFields(const std::string& line)
{
    DecodedGrid::Fields fields;
    std::istringstream words(line);
    // A line is a list of words such as span=-1, cut at the first equals sign. Words without one,
    // like the record's name at the start, are passed over.
    for (std::string word; words >> word;)
        if (const size_t equals = word.find('='); equals != std::string::npos)
            fields[word.substr(0, equals)] = word.substr(equals + 1);
    return fields;
}

DecodedGrid decodeGridRecord(const XRObjectTable* table, uint32_t handle)
{
    // Starts as true, so that the check below fails unless the decoder reports success itself.
    bool failed = true;
    const std::string output = recordtest::FieldRecordDump::decodeTable(
        table, {{recordtest::FieldRecordDump::Grid, handle}}, failed);
    EXPECT_FALSE(failed) << output;
    DecodedGrid decoded;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::string word = line.substr(line.find_first_not_of(' '));
        // The space after the name matters: without it the lines for rows and cells, which begin
        // with the same letters, would be taken for the grid's own line.
        if (word.rfind("grid ", 0) == 0) {
            decoded.grid = decodedFields(word);
        } else if (word.rfind("gridrow ", 0) == 0) {
            // A row opens an empty list of slots, and the lines that follow add to the last list
            // until the next row comes.
            decoded.rows.push_back(decodedFields(word));
            decoded.slots.emplace_back();
        } else if (!decoded.slots.empty() && word == "none") {
            // Adds an empty optional, so that a slot without a cell keeps its place and the
            // indexes of the slots after it stay right.
            decoded.slots.back().emplace_back();
        } else if (!decoded.slots.empty() && word.rfind("gridcell ", 0) == 0) {
            decoded.slots.back().emplace_back(decodedFields(word));
        }
    }
    return decoded;
}

// A text as the decoder shows a cell's value: its UTF-16 units and the
// closing zero, as hex.
std::string utf16Hex(const CString& text)
{
    std::string hex;
    // Room for four hex digits and the closing zero that snprintf writes.
    char unit[5];
    // The low byte is written first, as in the record. The text "A" becomes 4100 and, with its
    // closing zero unit, 41000000.
    for (const char16_t c : text.str() + u'\0') {
        std::snprintf(unit, sizeof unit, "%02x%02x", static_cast<unsigned>(c & 0xFF), static_cast<unsigned>(c >> 8));
        hex += unit;
    }
    return hex;
}

CString labelText(const RDReportObject* label)
{
    CString text;
    // A null label and a label that is not a text object both end in an empty text, since a
    // dynamic_cast of null gives null.
    const auto* textObject = dynamic_cast<const RDTextObject*>(label);
    // Emptied again in case a failed reading left part of a text behind.
    if (!textObject || !textObject->getPlainText(text))
        text.Empty();
    return text;
}

// With its summaries' labels shown, the sample's cross-tab answers the
// second grid entry with an extra column (stacked summaries: each data row
// gets its definition's label after its heading) or an extra row (side by
// side: a row after the heading row with each column's label), every other
// slot as the first entry gives it; without the labels both entries give
// the same grid. The grid object record carries the layout (66) and the
// labels' switch (68). All read by the independent decoder.
TEST_F(CrossTabGridRecordTest, SummaryLabelsMakeTheSecondEntrysExtraColumnOrRow)
{
    uint32_t gridObject = 0;
    const RDCrossTabObject* crossTab = nullptr;
    for (uint32_t object : objectsOf(areasOfKind(0).at(0))) {
        const exportlibs::RecordView record(exportlibs::ResolveBlock(m_router.reportTable, object));
        if (record.u(XR_ExportObjectRecord_kind, 2) != 7)
            continue;
        gridObject = record.u(XR_ExportObjectRecord_kindRecord, 4);
        for (uint32_t handle : {gridObject, object})
            if (auto found = m_table.subjects.find(handle); found != m_table.subjects.end() && !crossTab)
                crossTab = dynamic_cast<const RDCrossTabObject*>(found->second);
    }
    ASSERT_NE(gridObject, 0u);
    ASSERT_NE(crossTab, nullptr);
    // The test changes the definition and its style in place. The design records and the grids of
    // every case are made from this one definition, so the case has to be applied before each use.
    RDCrossTabDefinition& definition = *crossTab->getCrossTabDefinition();
    RDCrossTabStyle& style = *definition.getCrossTabStyle();
    struct Case {
        bool labels;
        int32_t orientation;
        uint32_t layoutMode;
        int32_t layoutValue;
    };
    // The layout mode follows the orientation, 1 for stacked and 2 for side by side, with or
    // without labels. The layout value follows the labels' switch.
    const Case cases[] = {{true, RDCrossTabDefinition::Stacked, 1, 1}, {true, RDCrossTabDefinition::SideBySide, 2, 1},
        {false, RDCrossTabDefinition::Stacked, 1, 0}, {false, RDCrossTabDefinition::SideBySide, 2, 0}};
    struct Answer {
        DecodedGrid plain;
        DecodedGrid extras;
    };
    std::vector<Answer> answers;
    std::vector<std::string> designs;
    // Brings the definition into the state of one case, whatever the case before left. The labels
    // of both directions are removed first, so that none from the other orientation remain, and
    // then only the ones needed are made.
    auto apply = [&](const Case& item) {
        style.showSummaryLabels = item.labels ? 1 : 0;
        EXPECT_EQ(definition.setSummaryOrientation(item.orientation, false), 0u);
        definition.deleteSummaryLabels(true);
        definition.deleteSummaryLabels(false);
        if (item.labels) {
            EXPECT_EQ(definition.ensureSummaryLabels(item.orientation == RDCrossTabDefinition::Stacked), 0u);
        }
    };
    // The grid object record describes the design and needs no current record, so these are made
    // outside the job, each with a context of its own.
    for (const Case& item : cases) {
        apply(item);
        ExportRecordContext context;
        std::unique_ptr<ExportRecord> design;
        ASSERT_EQ(CreateGridObjectRecord(design, *crossTab, context), 0u);
        recordtest::FieldRecordDump dump;
        dump.add(recordtest::FieldRecordDump::GridObject, *design);
        bool failed = true;
        designs.push_back(dump.decode(failed));
        EXPECT_FALSE(failed) << designs.back();
    }
    // Eight grids are asked for within the first record, two for each case, so the data behind
    // them is the same and the differences come from the labels alone.
    m_library.onRecord = [&] {
        if (!answers.empty())
            return XR_OK;
        for (const Case& item : cases) {
            // Needed again, as the loop over the design records ended with the last case applied.
            apply(item);
            Answer& answer = answers.emplace_back();
            // The flag 0 asks for the plain grid and 1 for the one with the extras; each answer
            // goes straight into its place.
            for (auto [flag, into] : {std::pair{0, &answer.plain}, std::pair{1, &answer.extras}}) {
                uint32_t record = 0;
                EXPECT_EQ(m_supervisor->getGridRecord(gridObject, reinterpret_cast<uintptr_t>(&record),
                              static_cast<uintptr_t>(flag)),
                    0);
                *into = decodeGridRecord(m_supervisor->getCallbackTable(), record);
            }
        }
        return XR_OK;
    };
    runToTheEnd();
    ASSERT_EQ(answers.size(), std::size(cases));
    for (size_t c = 0; c < std::size(cases); ++c) {
        const Case& item = cases[c];
        SCOPED_TRACE("case " + std::to_string(c));
        // The decoded text has further lines for the records below the grid object; the layout
        // fields are on its first line.
        const std::string design = designs[c].substr(0, designs[c].find('\n'));
        EXPECT_EQ(decodedFields(design)["layoutMode"], std::to_string(item.layoutMode)) << design;
        EXPECT_EQ(decodedFields(design)["layoutValue"], std::to_string(item.layoutValue)) << design;
        // The expected texts and heights below are read from the definition itself, so it has to
        // be in this case's state once more.
        apply(item);
        if (item.labels) {
            // The comparison of label texts would prove little if the labels were empty on both
            // sides.
            EXPECT_FALSE(labelText(definition.row(1)->getSummaryLabel(0)).IsEmpty()
                && labelText(definition.column(1)->getSummaryLabel(0)).IsEmpty())
                << "the labels have a text to check";
        }
        const DecodedGrid& plain = answers[c].plain;
        const DecodedGrid& extras = answers[c].extras;
        ASSERT_GE(plain.rows.size(), 3u) << "a heading row, the countries, the grand total";
        // The record keeps the height in 16 bits, hence the mask on the expected value.
        EXPECT_EQ(plain.rows[0].at("height"), std::to_string(definition.column(1)->getHeadingAreaHeight() & 0xFFFF))
            << "the heading row as tall as its grouping's heading";
        // At most one of the two is true. Without labels both are false, and the loops below then
        // compare the two grids slot by slot with no offset.
        const bool column = item.labels && item.orientation == RDCrossTabDefinition::Stacked;
        const bool row = item.labels && item.orientation == RDCrossTabDefinition::SideBySide;
        const size_t columns = std::stoul(plain.grid.at("columns"));
        EXPECT_EQ(std::stoul(extras.grid.at("columns")), columns + (column ? 1 : 0));
        ASSERT_EQ(extras.rows.size(), plain.rows.size() + (row ? 1 : 0));
        // One heading row and one heading column: the extra row is row 1,
        // the extra column slot 1.
        for (size_t r = 0, e = 0; r < plain.rows.size(); ++r, ++e) {
            // r counts the rows of the plain grid and e those of the grid with extras. When r
            // reaches 1, e points at the extra row, which is checked first; e then moves on, so
            // plain row 1 is compared with extra row 2.
            if (row && r == 1) {
                const RDCrossTabColumn* inner = definition.column(1);
                EXPECT_EQ(extras.rows[e].at("level"), "0");
                EXPECT_EQ(extras.rows[e].at("kind"), "0");
                EXPECT_EQ(extras.rows[e].at("value"), "0") << "the heading rows less one";
                EXPECT_EQ(extras.rows[e].at("height"), std::to_string(inner->getHeadingAreaHeight()));
                ASSERT_EQ(extras.slots[e].size(), columns);
                EXPECT_FALSE(extras.slots[e][0].has_value()) << "the heading column's slot stays empty";
                for (size_t k = 1; k < columns; ++k) {
                    SCOPED_TRACE("extra row slot " + std::to_string(k));
                    ASSERT_TRUE(extras.slots[e][k].has_value());
                    const auto& cell = *extras.slots[e][k];
                    // The last column is the grand total, whose label belongs to column grouping
                    // 0. The columns before it belong to grouping 1.
                    const bool total = k + 1 == columns;
                    const RDCrossTabColumn* owner = definition.column(total ? 0 : 1);
                    EXPECT_EQ(cell.at("value"), utf16Hex(labelText(owner->getSummaryLabel(0))));
                    EXPECT_EQ(cell.at("kind"), total ? "3" : "0");
                    EXPECT_EQ(cell.at("span"), total ? "1" : "-1");
                    EXPECT_EQ(cell.at("top"), std::to_string(inner->getHeading()->getTopLeft().y & 0xFFFF));
                    // The row of labels has no counterpart in the plain grid, so its places are
                    // compared with the cells of the row below it, the first data row.
                    ASSERT_TRUE(extras.slots[e + 1][k].has_value());
                    EXPECT_EQ(cell.at("left"), extras.slots[e + 1][k]->at("left")) << "over the first data row's cell";
                    EXPECT_EQ(cell.at("width"), extras.slots[e + 1][k]->at("width"));
                    EXPECT_NE(cell.at("width"), "0");
                }
                // From here on e is one ahead of r for all remaining rows.
                ++e;
            }
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(extras.rows[e].at("kind"), plain.rows[r].at("kind"));
            EXPECT_EQ(extras.rows[e].at("level"), plain.rows[r].at("level"));
            ASSERT_EQ(extras.slots[e].size(), plain.slots[r].size() + (column ? 1 : 0));
            // The same scheme as for the rows: k counts the plain slots and x those of the grid
            // with extras.
            for (size_t k = 0, x = 0; k < plain.slots[r].size(); ++k, ++x) {
                if (column && k == 1) {
                    const auto& label = extras.slots[e][x];
                    // Only rows with data get a label; the heading row leaves its slot of the
                    // extra column empty.
                    if (r == 0) {
                        EXPECT_FALSE(label.has_value()) << "the heading row's slot of the extra column stays empty";
                    } else {
                        ASSERT_TRUE(label.has_value());
                        // Kind 3 marks the grand total's row, whose label comes from row grouping
                        // 0; the other rows take theirs from grouping 1.
                        const bool total = plain.rows[r].at("kind") == "3";
                        const RDCrossTabRow* owner = definition.row(total ? 0 : 1);
                        EXPECT_EQ(label->at("value"), utf16Hex(labelText(owner->getSummaryLabel(0))));
                        EXPECT_EQ(label->at("span"), "0");
                        EXPECT_EQ(label->at("kind"), "0");
                        EXPECT_EQ(label->at("grouping"), plain.rows[r].at("value"));
                        // The cell to the right of the label has to be there, since the label's
                        // top and height are compared with it.
                        ASSERT_TRUE(extras.slots[e][x + 1].has_value());
                        EXPECT_EQ(label->at("top"), extras.slots[e][x + 1]->at("top")) << "beside the row's cell";
                        EXPECT_EQ(label->at("height"), extras.slots[e][x + 1]->at("height"));
                        EXPECT_NE(label->at("height"), "0");
                    }
                    // Steps over the label, so that plain slot 1 is compared with slot 2 of the
                    // other grid.
                    ++x;
                }
                SCOPED_TRACE("slot " + std::to_string(k));
                // Fatal, because the value below is read from both optionals and only one of them
                // is tested again.
                ASSERT_EQ(extras.slots[e][x].has_value(), plain.slots[r][k].has_value());
                if (plain.slots[r][k]) {
                    EXPECT_EQ(extras.slots[e][x]->at("value"), plain.slots[r][k]->at("value"));
                }
            }
        }
    }
}
