/*
 * These tests build a small report document in memory, turn it into export records and check the
 * result as text. Most follow one path: the fixture fills `m_report`, `CreateReportRecord`
 * converts it under the options in `m_context`, `FieldRecordDump` decodes the record into indented
 * lines, and string helpers pick out lines and values to compare. The context is both input and
 * state: it selects the library version, depth limit and printer use, and it also remembers things
 * from one record to the next. A derived fixture adds a subreport and runs the same checks on its
 * nested report record.
 */
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportObjectRecords.h"
#include "export/records/ExportOlderAreaRecords.h"
#include "export/records/ExportRecordContext.h"
#include "export/records/ExportReportRecords.h"
#include "foundation/printers/DevModeHelpers.h"
#include "foundation/printers/UnPrinter.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDSortField.h"
#include "report/objects/RDSubreportObject.h"
#include "report/objects/RDXmlTag.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include "tests/export/records/FieldRecordDump.h"
#include "tests/fields/objects/FieldObjectTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using recordtest::FieldRecordDump;

namespace {

// Each test gets a fresh context and sets its options before the first record is made. A test that
// makes several records with the same `m_context` also sees what the earlier ones left in it.
class ReportRecordsTest : public fieldobjecttest::FieldObjectTest {
protected:
    void TearDown() override
    {
        // The context keeps references to shared field records even after the report record is
        // gone, so it is released while the fixture's report still exists.
        m_context.reset();
        fieldobjecttest::FieldObjectTest::TearDown();
    }

    // A decoding failure is reported with the partial text as its message, and that text is still
    // returned so the caller's own checks can add detail.
    std::string decoded(FieldRecordDump::Kind kind, const ExportRecord& record)
    {
        FieldRecordDump dump;
        dump.add(kind, record);
        bool failed = false;
        std::string text = dump.decode(failed);
        EXPECT_FALSE(failed) << text;
        return text;
    }
    // Returns an empty string when no record was made. Callers that index `linesOf(...)[0]`
    // therefore rely on the export having succeeded.
    std::string decodedReport(uint32_t expected = Status::Ok)
    {
        std::unique_ptr<ExportRecord> record;
        EXPECT_EQ(CreateReportRecord(record, m_report.document, CString(u"Sales"), *m_context), expected);
        return record ? decoded(FieldRecordDump::Report, *record) : std::string();
    }
    // The lines of `text` that begin (after their indent) with `kind`.
    static std::vector<std::string> linesOf(const std::string& text, const std::string& kind)
    {
        std::vector<std::string> found;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const size_t start = line.find_first_not_of(' ');
            // The space after `kind` is part of the match, so "area" does not pick up "arealink"
            // lines and "xmltag" does not pick up "xmltags". A line that consists of the bare word
            // has no such space and is not found here.
            if (start != std::string::npos && line.compare(start, kind.size() + 1, kind + " ") == 0)
                found.push_back(line.substr(start));
        }
        return found;
    }
    // The value of `name=` in a decoded line.
    static std::string valueOf(const std::string& line, const std::string& name)
    {
        // The leading space makes the name match whole: looking up "left" cannot hit the end of a
        // longer name. "?" stands for a missing value, which keeps it apart from an empty one,
        // printed as ''.
        const size_t at = line.find(" " + name + "=");
        if (at == std::string::npos)
            return "?";
        const size_t start = at + name.size() + 2;
        // The value ends at the next space. For the last value in a line `find` gives `npos`, and
        // the huge count that results is cut by `substr` to the rest of the line. A quoted text
        // that contains spaces comes back shortened, so such texts are searched for in the whole
        // line instead.
        return line.substr(start, line.find(' ', start) - start);
    }
    static std::vector<std::string> kindsOf(const std::vector<std::string>& areas)
    {
        std::vector<std::string> kinds;
        for (const std::string& area : areas)
            kinds.push_back(valueOf(area, "kind"));
        return kinds;
    }
    // The new pair takes the present group count as its number, so successive calls give 0, 1 and
    // so on. The returned pointer stays usable after the insertion, and a test can change the
    // group's options through it.
    RDGroupAreaPair* addGroup(const char16_t* name)
    {
        RDFormulaFieldDefinition* field = m_report.addFormula(name, u"1");
        auto* group = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()),
            m_report.definition);
        group->setGroupOptions(RDGroupOptions(field, 0, 1));
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(group));
        return group;
    }
    RDSection* section(uint32_t pairKind, bool header, int32_t group = 0)
    {
        return m_report.definition->getSection(pairKind, group, 0, header);
    }
    // Takes the first section out of the page and report footers and leaves the areas themselves
    // in place. A failed assertion here ends only this helper; the calling test carries on.
    void removeFooterSections()
    {
        for (uint32_t kind : {RDAreaPairCode::PageKind, RDAreaPairCode::ReportKind}) {
            RDSection* footer = section(kind, false);
            ASSERT_NE(footer, nullptr);
            ASSERT_EQ(m_report.definition->removeSection(footer, true), Status::Ok);
        }
    }

    std::unique_ptr<ExportRecordContext> m_context = std::make_unique<ExportRecordContext>();
};

} // namespace

TEST_F(ReportRecordsTest, TheMainReportRecordCarriesItsNamesMarginsFormulasSortsAndAreas)
{
    m_report.document->SetTitle(u"Quarterly sales");
    // The summary info has to be created first, because the next line calls through the pointer it
    // provides.
    ASSERT_TRUE(m_report.document->newSummaryInfo());
    ASSERT_TRUE(m_report.document->getSummaryInfo()->setComments(CString(u"For the board")));
    m_report.document->setVersion(11, 2, 0);
    const DevModePtr settings = NewPublicDevMode();
    ASSERT_TRUE(settings);
    m_report.definition->setOwnPrinter(std::make_unique<UnPrinter>(settings.get()));
    RDFieldDefinition* amount = m_report.addDatabaseField(u"orders", u"amount", 7);
    place(amount);
    RDFormulaFieldDefinition* selection = m_report.addFormula(u"big", u"{orders.amount} > 10");
    m_report.definition->setSelectionFormula(RDFieldDefinitionInterface::RecordSelection, selection);
    ASSERT_GE(m_report.definition->insertRecordSortField(0, new RDSortField(amount, RDSortField::Descending)), 0);
    m_report.definition->setPageMargins({0, 720, 500, 0});
    RDMultiColumnInfo& columns = m_report.definition->getMultiColumnInfo();
    columns.name = u"Labels";
    // Wider than 16 bits on purpose: the record keeps the low word, so 0x12345 (74565) arrives as
    // 0x2345 (9029).
    columns.detailWidth = 0x12345;
    columns.horizontalGap = 90;

    const std::string text = decodedReport();
    // The count is asserted before `[0]` is used, since indexing an empty vector would be
    // undefined behaviour.
    ASSERT_EQ(linesOf(text, "report").size(), 1u) << text;
    const std::string report = linesOf(text, "report")[0];
    EXPECT_EQ(valueOf(report, "name"), "'Sales'");
    // Searched with `find` because `valueOf` would stop at the first space and return only 'For.
    EXPECT_NE(report.find(" comments='For the board' "), std::string::npos) << report;
    // The printer's names and a copy of its settings.
    EXPECT_EQ(valueOf(report, "driver"), "'DISPLAY'");
    EXPECT_EQ(valueOf(report, "device"), "''");
    EXPECT_EQ(linesOf(text, "devmode"), (std::vector<std::string>{"devmode bytes=220"})) << text;
    // The first version number goes in the high word and the second in the low one: 11 * 65536 + 2
    // = 720898. The third does not show in this value.
    EXPECT_EQ(valueOf(report, "version"), std::to_string((11u << 16) | 2u));
    // Zero margins become 360 twips.
    EXPECT_EQ(valueOf(report, "left"), "360");
    EXPECT_EQ(valueOf(report, "top"), "720");
    EXPECT_EQ(valueOf(report, "right"), "500");
    EXPECT_EQ(valueOf(report, "bottom"), "360");
    EXPECT_EQ(valueOf(report, "one94"), "1");
    EXPECT_EQ(valueOf(report, "one110"), "1");
    EXPECT_EQ(valueOf(report, "buffer"), "1024");
    EXPECT_NE(text.find("tempFolder=set"), std::string::npos) << text;
    // Page, report and detail pairs, each area with sections.
    EXPECT_EQ(kindsOf(linesOf(text, "area")), (std::vector<std::string>{"1", "6", "0", "7", "3"})) << text;
    EXPECT_EQ(valueOf(report, "areas"), "5");
    // The count of older areas is filled in even though this library version gets no older area
    // records, as the next check shows.
    EXPECT_EQ(valueOf(report, "olderAreas"), "5");
    EXPECT_TRUE(linesOf(text, "olderarea").empty());
    // This line is the bare word with nothing after it, so `linesOf` cannot find it and the whole
    // text is searched.
    EXPECT_NE(text.find("recordSelection\n"), std::string::npos) << text;
    EXPECT_NE(text.find("name='{@big}'"), std::string::npos) << text;
    ASSERT_EQ(linesOf(text, "sort").size(), 1u) << text;
    EXPECT_EQ(linesOf(text, "sort")[0], "sort zero=0 direction=1");
    const std::vector<std::string> multi = linesOf(text, "multicolumn");
    ASSERT_EQ(multi.size(), 1u) << text;
    EXPECT_EQ(valueOf(multi[0], "name"), "'Labels'");
    EXPECT_EQ(valueOf(multi[0], "detailWidth"), std::to_string(0x2345));
    EXPECT_EQ(valueOf(multi[0], "horizontalGap"), "90");
    // The detail area holds the field object, its link names the pair.
    const std::vector<std::string> links = linesOf(text, "arealink");
    // The `pairKind` of a link is a different number from the `kind` of an area. By position the
    // areas read 1, 6, 0, 7, 3, while the links hold 0 at index 0, 1 at index 2 and 3 at index 4.
    ASSERT_EQ(links.size(), 5u);
    EXPECT_EQ(valueOf(links[4], "pairKind"), "3");
    EXPECT_EQ(valueOf(links[0], "pairKind"), "0");
    EXPECT_EQ(valueOf(links[2], "pairKind"), "1");
    EXPECT_EQ(linesOf(text, "detail").size(), 1u);
}

namespace {

// A printer that counts the device contexts made on it.
class ReportRecordsCountingPrinter : public UnPrinter {
public:
    using UnPrinter::UnPrinter;
    // Counts the request and then passes it on, so the printer behaves as usual while being
    // watched.
    int16_t createDeviceContext(CDC& dc, int16_t forOutput) override
    {
        ++contexts;
        return UnPrinter::createDeviceContext(dc, forOutput);
    }
    int contexts = 0;
};

} // namespace

// A format that neither measures nor draws gets no printer names or
// settings and, for the margins the report leaves to the printer, the
// default margin; the printer is not asked for anything.
TEST_F(ReportRecordsTest, AFormatWithoutPrinterGetsNoPrinterAndTheReportsOwnMargins)
{
    const DevModePtr settings = NewPublicDevMode();
    ASSERT_TRUE(settings);
    auto printer = std::make_unique<ReportRecordsCountingPrinter>(settings.get());
    // Ownership moves to the definition on the next line; this plain pointer is kept only to read
    // the counter and is valid as long as the definition holds the printer.
    ReportRecordsCountingPrinter* counted = printer.get();
    m_report.definition->setOwnPrinter(std::move(printer));
    m_report.definition->setPageMargins({RDReportDefinition::NotSet, 720, 500, RDReportDefinition::NotSet});
    // Taken after the printer and margins are set, so contexts made by that preparation do not
    // count against the export.
    const int before = counted->contexts;
    m_context->printerUnused = true;
    const std::string text = decodedReport();
    ASSERT_EQ(linesOf(text, "report").size(), 1u) << text;
    const std::string report = linesOf(text, "report")[0];
    EXPECT_EQ(valueOf(report, "driver"), "-");
    EXPECT_TRUE(linesOf(text, "devmode").empty()) << text;
    EXPECT_EQ(valueOf(report, "left"), "360");
    EXPECT_EQ(valueOf(report, "top"), "720");
    EXPECT_EQ(valueOf(report, "right"), "500");
    EXPECT_EQ(valueOf(report, "bottom"), "360");
    EXPECT_EQ(counted->contexts, before);

    // Any other format gets the printer as before.
    m_context = std::make_unique<ExportRecordContext>();
    // The same report and printer now give printer names and settings, which shows that the
    // difference came from the context and not from the report.
    const std::string measured = decodedReport();
    EXPECT_EQ(valueOf(linesOf(measured, "report")[0], "driver"), "'DISPLAY'");
    EXPECT_EQ(linesOf(measured, "devmode"), (std::vector<std::string>{"devmode bytes=220"})) << measured;
}

// Both sorts use the same field, so the context must hand out one shared record for it instead of
// building two. The use count shows who holds it before and after the report record goes.
TEST_F(ReportRecordsTest, SharedFieldRecordsAreReleasedWithTheReportRecord)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"orders", u"amount", 7);
    ASSERT_GE(m_report.definition->insertRecordSortField(0, new RDSortField(amount, RDSortField::Ascending)), 0);
    ASSERT_GE(m_report.definition->insertGroupSortField(0, new RDSortField(amount, RDSortField::Descending)), 0);
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateReportRecord(record, m_report.document, CString(u"Sales"), *m_context), Status::Ok);
    const auto* fields = record->getSharedArray(XR_ExportReportRecord_recordSortFields);
    ASSERT_TRUE(fields && fields->size() == 1u);
    ExportSharedRecord* shared = fields->front();
    ASSERT_EQ(record->getSharedArray(XR_ExportReportRecord_groupSortFields)->front(), shared);
    // The list, both field arrays and both sort records.
    EXPECT_EQ(shared->useCount(), 5u);
    // Four of the five references belong to the report record: two field arrays and two sort
    // records. The remaining one is the context's list, and it is what keeps `shared` valid for
    // the check that follows.
    record.reset();
    EXPECT_EQ(shared->useCount(), 1u);
}

TEST_F(ReportRecordsTest, FooterAreasWithoutSectionsAreNotCounted)
{
    removeFooterSections();
    // Hidden but not emptied: visibility must not affect the count, only the lack of sections
    // does. Of the five default areas 1, 6, 0, 7, 3 the two footers, 6 and 7, drop out.
    section(RDAreaPairCode::PageKind, true)->getDesignOptions().setVisible(0);
    const std::string text = decodedReport();
    // A hidden area with sections still counts.
    EXPECT_EQ(kindsOf(linesOf(text, "area")), (std::vector<std::string>{"1", "0", "3"})) << text;
    EXPECT_EQ(valueOf(linesOf(text, "report")[0], "areas"), "3");
}

TEST_F(ReportRecordsTest, GroupAreasCarryTheirGroupRecord)
{
    RDGroupAreaPair* group = addGroup(u"Region");
    // Gives the first option word a value that can be recognised in the record, where it appears
    // as `words=7,0`.
    group->getGroupOptions().setOptionWord(0, 7);
    m_context->groupDepthLimit = 3;
    const std::string text = decodedReport();
    const std::vector<std::string> kinds = kindsOf(linesOf(text, "area"));
    EXPECT_EQ(kinds, (std::vector<std::string>{"1", "6", "0", "7", "2", "4", "3"})) << text;
    const std::vector<std::string> groups = linesOf(text, "group");
    // One group yields two group records, one for its header area (kind 2) and one for its footer
    // area (kind 4). The group inserted as number 0 is written as number 1.
    ASSERT_EQ(groups.size(), 2u) << text;
    EXPECT_EQ(groups[0], "group zero=0 number=1 words=7,0 values=0,1");
    EXPECT_NE(text.find("name='{@Region}'"), std::string::npos) << text;
    // Depth 3 hides the report and page areas and group 1's.
    std::istringstream lines(text);
    std::vector<std::string> areaVisibility;
    // Set by an "area" line and cleared by the first "sectionoptions" line after it, which holds
    // the area's own options. Later option lines belong to the sections inside that area and are
    // skipped. This pairing of lines is why `linesOf` is not enough here.
    bool wantOptions = false;
    for (std::string line; std::getline(lines, line);) {
        const std::string trimmed = line.substr(line.find_first_not_of(' '));
        if (trimmed.rfind("area ", 0) == 0)
            wantOptions = true;
        else if (wantOptions && trimmed.rfind("sectionoptions ", 0) == 0) {
            areaVisibility.push_back(valueOf(trimmed, "visible"));
            wantOptions = false;
        }
    }
    EXPECT_EQ(areaVisibility, (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "1"})) << text;
}

TEST_F(ReportRecordsTest, OlderLibrariesGetOlderAreaRecordsDividedIntoLines)
{
    // Versions below 0x500 get older area records in place of the newer ones.
    m_context->libraryVersion = 0x400;
    removeFooterSections();
    section(RDAreaPairCode::ReportKind, true)->setHeight(600);
    section(RDAreaPairCode::PageKind, true)->setHeight(1000);
    // The picture travels in a record of its own: the page header counts it under `pictures`,
    // while the two field objects are the only ones placed on lines.
    auto* picture = new RDBlobFieldObject(section(RDAreaPairCode::PageKind, true), nullptr);
    picture->setTopLeft(POINT{50, 0});
    picture->setSize(SIZE{800, 800});
    section(RDAreaPairCode::PageKind, true)->addObject(picture);
    m_detail->setHeight(900);
    RDFieldObject* tall = place(m_report.addDatabaseField(u"orders", u"amount", 7));
    tall->setTopLeft(POINT{100, 0});
    tall->setSize(SIZE{1000, 300});
    // Starts at 300, inside the second detail line (200 to 400), while the tall object starts at 0
    // in the first. The two therefore land on different lines although both are in one section.
    RDFieldObject* low = place(m_report.addDatabaseField(u"orders", u"customer", 11));
    low->setTopLeft(POINT{2000, 300});
    low->setSize(SIZE{1000, 200});

    const std::string text = decodedReport();
    EXPECT_TRUE(linesOf(text, "area").empty()) << text;
    const std::vector<std::string> areas = linesOf(text, "olderarea");
    ASSERT_EQ(areas.size(), 3u) << text;
    EXPECT_EQ(areas[0], "olderarea zero=0 kind=1 height=1000 lines=5 pictures=1");
    EXPECT_EQ(areas[1], "olderarea zero=0 kind=0 height=600 lines=2 pictures=0");
    EXPECT_EQ(areas[2], "olderarea zero=0 kind=3 height=900 lines=4 pictures=0");
    const std::vector<std::string> lines = linesOf(text, "lineofobjects");
    // The lines of all areas follow one another: 5 of the page header at index 0 to 4, 2 of the
    // report header at 5 and 6, and 4 of the detail area at 7 to 10.
    ASSERT_EQ(lines.size(), 11u) << text;
    EXPECT_EQ(lines[0], "lineofobjects zero=0 height=240 objects=0");
    EXPECT_EQ(lines[5], "lineofobjects zero=0 height=240 objects=0");
    // The detail lines of 200 end at 200, 400, 600 and 800: the tall
    // object (line position 0) goes on the first, the low one (300) on the
    // second.
    EXPECT_EQ(lines[7], "lineofobjects zero=0 height=200 objects=1");
    EXPECT_EQ(lines[8], "lineofobjects zero=0 height=200 objects=1");
    EXPECT_EQ(lines[9], "lineofobjects zero=0 height=200 objects=0");
    EXPECT_EQ(lines[10], "lineofobjects zero=0 height=200 objects=0");
    const std::vector<std::string> placed = linesOf(text, "fieldobject");
    ASSERT_EQ(placed.size(), 2u) << text;
    EXPECT_EQ(placed[0], "fieldobject left=100");
    EXPECT_EQ(placed[1], "fieldobject left=2000");
    EXPECT_EQ(linesOf(text, "picture")[0], "picture zero=0 top=0 left=50 width=800 height=800 kind=2");
    EXPECT_EQ(valueOf(linesOf(text, "report")[0], "areas"), "3");
}

// The export context remembers that a report footer has been written: the first report made with
// it codes the footer 5, and the next one codes it 7. Both calls must share `m_context` for this
// to show.
TEST_F(ReportRecordsTest, ReportFootersOfAnOlderExportAreCodedFiveThenSeven)
{
    m_context->libraryVersion = 0x400;
    std::string text = decodedReport();
    EXPECT_EQ(kindsOf(linesOf(text, "olderarea")), (std::vector<std::string>{"1", "6", "0", "5", "3"})) << text;
    text = decodedReport();
    EXPECT_EQ(kindsOf(linesOf(text, "olderarea")), (std::vector<std::string>{"1", "6", "0", "7", "3"})) << text;
}

TEST_F(ReportRecordsTest, TheOlderGridSearchPrefersFootersAndMakesAGridReport)
{
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, bool>> places;
        // Index into `places` of the grid the search must choose. An index past the end, such as
        // 9, means that no grid may be found.
        size_t expected;
    };
    // The grid that should win is listed second where there are two, so a search that simply took
    // the first one inserted would fail.
    const Case cases[] = {
        {"page footer before group header",
            {{RDAreaPairCode::GroupKind, true}, {RDAreaPairCode::PageKind, false}}, 1},
        {"report header before group header",
            {{RDAreaPairCode::GroupKind, true}, {RDAreaPairCode::ReportKind, true}}, 1},
        {"group footer first", {{RDAreaPairCode::ReportKind, false}, {RDAreaPairCode::GroupKind, false}}, 1},
        {"details are not searched", {{RDAreaPairCode::DetailKind, true}}, 9},
    };
    // The cases that name a group section need at least one group to exist.
    addGroup(u"Region");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RDCrossTabObject*> grids;
        for (const auto& [kind, header] : c.places) {
            RDSection* target = section(kind, header);
            auto* grid = new RDCrossTabObject(target);
            target->addObject(grid);
            grids.push_back(grid);
        }
        // Made anew for each case, because `firstGrid` is kept in the context and would carry over
        // to the next one.
        ExportRecordContext context;
        context.libraryVersion = 0x400;
        SearchOlderReportGrid(m_report.definition, context);
        EXPECT_EQ(context.firstGrid, c.expected < grids.size() ? grids[c.expected] : nullptr);
        std::unique_ptr<ExportRecord> record;
        ASSERT_EQ(CreateReportRecord(record, m_report.document, CString(u"Grid"), context), Status::Ok);
        // The choice reaches the report record: its two-byte document word is 3 when the search
        // found a grid and 0 when it did not.
        EXPECT_EQ(record->get(XR_ExportReportRecord_documentWord, 2), context.firstGrid ? 3u : 0u);
        for (RDCrossTabObject* grid : grids) {
            // Taken out of its section before it is deleted, so the section keeps no pointer to a
            // dead object and the next case starts without old grids.
            grid->getSection()->removeObject(grid);
            delete grid;
        }
    }
}

TEST_F(ReportRecordsTest, DrillDownLimitsWhichOlderGroupAreasCarryObjects)
{
    addGroup(u"Region");
    addGroup(u"City");
    m_context->libraryVersion = 0x400;
    // With two groups, a limit of 2 leaves the first group's areas without lines and builds those
    // of the second group and the detail area.
    m_context->groupDepthLimit = 2;
    const std::string text = decodedReport();
    const std::vector<std::string> areas = linesOf(text, "olderarea");
    std::vector<std::string> groupLines;
    for (const std::string& area : areas) {
        // Reduces each group area to its kind and whether it has lines, so the check does not
        // depend on how many lines an area is divided into.
        if (valueOf(area, "kind") == "2" || valueOf(area, "kind") == "4")
            groupLines.push_back(valueOf(area, "kind") + (valueOf(area, "lines") == "0" ? ":empty" : ":built"));
        if (valueOf(area, "kind") == "3") {
            EXPECT_NE(valueOf(area, "lines"), "0") << area;
        }
    }
    // The first group header (and apart from it the first footer) is empty.
    EXPECT_EQ(groupLines, (std::vector<std::string>{"2:empty", "4:empty", "2:built", "4:built"})) << text;
}

TEST_F(ReportRecordsTest, XmlTagsTravelOnlyWhenAsked)
{
    RDFieldObject* object = place(m_report.addDatabaseField(u"orders", u"amount", 7));
    RDXmlTag* tag = m_detail->getXmlTag();
    ASSERT_NE(tag, nullptr);
    tag->setName(u"Row");
    tag->setDefined(true);
    tag->setFlag(-2);
    auto* bound = new RDXmlAttribute;
    bound->name = u"amount";
    bound->value = u"{orders.amount}";
    bound->literal = 0;
    // The spare value travels as `kind` for this attribute, whose `literal` is 0, and so appears
    // as 4 in the record.
    bound->spareValue = 4;
    bound->boundObject = object;
    ASSERT_TRUE(tag->addAttribute(bound));
    auto* literal = new RDXmlAttribute;
    literal->name = u"kind";
    literal->value = u"sale";
    // Set to show that it does not travel here: this attribute leaves `literal` at its default and
    // its record has kind 0, not 9.
    literal->spareValue = 9;
    ASSERT_TRUE(tag->addAttribute(literal));

    std::string text = decodedReport();
    EXPECT_TRUE(linesOf(text, "xmltags").empty()) << text;
    // The only change between the two exports, so the tags that now appear depend on this option
    // alone.
    m_context->extendedDefinition = 1;
    text = decodedReport();
    const std::vector<std::string> tags = linesOf(text, "xmltags");
    ASSERT_EQ(tags.size(), 1u) << text;
    EXPECT_EQ(tags[0], "xmltags zero=0 flag=-2 name='Row' count=2");
    const std::vector<std::string> each = linesOf(text, "xmltag");
    ASSERT_EQ(each.size(), 2u);
    EXPECT_EQ(each[0], "xmltag zero=0 name='amount' value='{orders.amount}' third='' refersToObject=1 kind=4");
    EXPECT_EQ(each[1], "xmltag zero=0 name='kind' value='sale' third='' refersToObject=0 kind=0");
    // The bound object's record follows its tag: two object records now.
    EXPECT_EQ(linesOf(text, "object").size(), 2u) << text;
}

// Refused input leaves the record pointer null. A missing document and a document without a
// definition give the same error.
TEST_F(ReportRecordsTest, ADocumentWithoutADefinitionIsRefused)
{
    auto empty = std::make_unique<RDReportDocument>();
    std::unique_ptr<ExportRecord> record;
    EXPECT_EQ(CreateReportRecord(record, empty.get(), CString(u"x"), *m_context), static_cast<uint32_t>(XR_BAD_ARGUMENT));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(CreateReportRecord(record, nullptr, CString(u"x"), *m_context), static_cast<uint32_t>(XR_BAD_ARGUMENT));
    // A detail area belongs to no group, so a group record cannot be made from it.
    EXPECT_EQ(CreateGroupRecord(record, m_report.definition->getDetailArea(), *m_context),
        static_cast<uint32_t>(XR_BAD_ARGUMENT));
    // A document without a title still gets a name for the export; once a title is set, the title
    // is used.
    EXPECT_EQ(ExportReportName(*empty), CString(u"Untitled"));
    empty->SetTitle(u"Orders");
    EXPECT_EQ(ExportReportName(*empty), CString(u"Orders"));
}

namespace {

class SubreportRecordsTest : public ReportRecordsTest {
protected:
    // Adds a child document with its own definition, field manager and default areas, then places
    // an object in the main detail section that refers to the child by number. The last assertion
    // confirms that the number leads back to this child.
    void SetUp() override
    {
        ReportRecordsTest::SetUp();
        auto* child = new RDReportDocument(m_report.document, 0);
        auto* definition = new RDReportDefinition(child);
        child->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
        ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
        child->setSubreportName(u"Customers");
        // Set so that a record taking its name from the title by mistake would be noticed; the
        // tests expect the subreport name, Customers, as the path.
        child->SetTitle(u"Not used");
        m_subreport = new RDSubreportObject(m_detail, child->getNumber(), font(), 0);
        m_detail->addObject(m_subreport);
        ASSERT_EQ(m_subreport->getSubreportDocument(), child);
    }
    RDSubreportObject* m_subreport = nullptr;
};

} // namespace

TEST_F(SubreportRecordsTest, ASubreportsReportRecordHasNoNameNoCommentAndNoPrinter)
{
    // The main report has a printer, so the empty printer fields below come from the record being
    // a subreport's and not from there being nothing to write.
    m_report.definition->setOwnPrinter(std::make_unique<UnPrinter>());
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateSubreportReportRecord(record, m_subreport, *m_context), Status::Ok);
    // Walks the printer fields from the driver to the settings in steps of four bytes and expects
    // each to be zero, which is stricter than finding them empty in the decoded text.
    for (uint32_t offset = XR_ExportReportRecord_driver; offset <= XR_ExportReportRecord_devMode; offset += 4)
        EXPECT_EQ(record->get(offset, 4), 0u) << offset;
    EXPECT_EQ(record->getText(XR_ExportReportRecord_driver), nullptr);
    const std::string text = decoded(FieldRecordDump::Report, *record);
    const std::string report = linesOf(text, "report")[0];
    EXPECT_EQ(valueOf(report, "name"), "''");
    EXPECT_EQ(valueOf(report, "path"), "'Customers'");
    EXPECT_EQ(valueOf(report, "comments"), "''");
    EXPECT_EQ(valueOf(report, "driver"), "-");
    EXPECT_TRUE(linesOf(text, "devmode").empty());
    EXPECT_EQ(valueOf(report, "areas"), "5");
    // The five areas of the subreport plus two extra entries. The count already includes them for
    // newer libraries, although the entries themselves are written only for older ones.
    EXPECT_EQ(valueOf(report, "olderAreas"), "7");

    // Below 0x500: its areas, then the entries of codes 1 and 6.
    m_context->libraryVersion = 0x400;
    ASSERT_EQ(CreateSubreportReportRecord(record, m_subreport, *m_context), Status::Ok);
    const std::string older = decoded(FieldRecordDump::Report, *record);
    const std::vector<std::string> areas = linesOf(older, "olderarea");
    ASSERT_EQ(areas.size(), 7u) << older;
    EXPECT_EQ(areas[5], "olderarea zero=0 kind=1 height=0 lines=0 pictures=0");
    EXPECT_EQ(areas[6], "olderarea zero=0 kind=6 height=0 lines=0 pictures=0");
    EXPECT_TRUE(linesOf(older, "area").empty());
    EXPECT_TRUE(linesOf(older, "multicolumn").empty());
    // The last options line belongs to the last extra entry. `rfind` with position 0 tests only
    // whether the line starts with this text, so further values after it are allowed.
    const std::vector<std::string> options = linesOf(older, "sectionoptions");
    EXPECT_EQ(options.back().rfind("sectionoptions zero=0 visible=0 newPageBefore=0 newPageAfter=0 keepTogether=0", 0),
        0u)
        << older;
}

// A subreport shown in place carries its whole report record, while one opened on demand carries
// only the font for its caption. The two forms exclude each other.
TEST_F(SubreportRecordsTest, TheSubreportObjectHoldsItsReportRecordOrItsCaptionFont)
{
    std::unique_ptr<ExportRecord> record;
    ASSERT_EQ(CreateObjectRecord(record, m_subreport, *m_context), Status::Ok);
    std::string text = decoded(FieldRecordDump::Object, *record);
    ASSERT_EQ(linesOf(text, "subreport").size(), 1u) << text;
    EXPECT_EQ(linesOf(text, "subreport")[0], "subreport zero=0 onDemand=0");
    EXPECT_EQ(valueOf(linesOf(text, "report")[0], "path"), "'Customers'");
    // The child has only empty default areas, so a font found here could not come from objects
    // inside it.
    EXPECT_TRUE(linesOf(text, "font").empty()) << text;

    m_subreport->setOnDemand(true);
    ASSERT_EQ(CreateObjectRecord(record, m_subreport, *m_context), Status::Ok);
    text = decoded(FieldRecordDump::Object, *record);
    EXPECT_EQ(linesOf(text, "subreport")[0], "subreport zero=0 onDemand=1");
    EXPECT_TRUE(linesOf(text, "report").empty()) << text;
    EXPECT_EQ(linesOf(text, "font").size(), 1u) << text;
}
