/*
 * Checks the chart object from storage to screen: its chain of records, the sample grid and key it
 * offers while there is no real data, its move out of page areas, its drawing and its copying
 * through an archive. Charts are built over group, detail or OLAP grids by the ChartReport
 * helpers, and graph work goes to a bridge that records its calls, so tests can ask what was laid
 * out or painted and when. The record tests write a chart to bytes, read it back into the same
 * report and compare both the objects and the order of tags. The key tests treat the key as part
 * of the chart, whose lifetime does not depend on the key's count.
 */
#include "analysis/chart/RDChartDefinition.h"
#include "analysis/chart/RDChartObject.h"
#include "analysis/chart/RDChartSampleGrid.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDOlapValueGridDefinition.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/files/CArchive.h"
#include "report/sections/RDArea.h"
#include "tests/analysis/chart/ChartTestSupport.h"
#include "typelib/Lumora/GraphObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using charttest::ChartReport;

class ChartObjectRecords : public ChartReport {
public:
    // The tags of the records at the top of `bytes`, in order.
    std::vector<uint16_t> topTags(const reporttest::Bytes& bytes)
    {
        std::vector<uint16_t> tags;
        auto archive = reader(bytes);
        // Each pass reads one header and skips the rest of that record, so records nested in a
        // body are not listed. The loop ends when no further header can be read, normally at the
        // end of the bytes.
        for (;;) {
            uint16_t tag = 0, version = 0;
            uint32_t length = 0;
            if (archive->readRecordHeader(tag, version, length) != Status::Ok)
                break;
            tags.push_back(tag);
            if (archive->skipRestOfRecord() != Status::Ok)
                break;
        }
        return tags;
    }
    // Reads one object and, if it is a chart, adds it to the section; any other kind gives null. A
    // caller that takes the chart out of the section again must delete it, as the round trip test
    // does.
    RDChartObject* readChart(CSRecordArchive& archive, RDSection* section)
    {
        RDReportObject* object = nullptr;
        EXPECT_EQ(createObjectFromRecord(archive, section, object), Status::Ok);
        auto* chart = dynamic_cast<RDChartObject*>(object);
        if (chart) {
            EXPECT_EQ(section->addObject(chart), 1);
        }
        return chart;
    }
};

TEST_F(ChartObjectRecords, TheWholeChainOfRecordsRoundTrips)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(2), 5, 51));
    chart->setNaturalSize(SIZE{2000, 1000});
    chart->getStyle()->setTitle(u"Kept");
    chart->getStyle()->setTitleByDefault(RDChartStyle::TitleText, 0);
    RDSection* footer = sectionOf(reportPair(), false);
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return chart->store(archive); });
    const std::vector<uint16_t> tags = topTags(bytes);
    // 180 holds 179; the placement records come between 180 and 296.
    const std::vector<uint16_t> expected = {180, 296, 284, 287, 288, 285, 289, 297, 181};
    // Placement records are left out of this comparison so that their number and tags can vary.
    // The first and last tags are then checked on the full list, which proves that nothing is
    // written before 180 or after 181.
    std::vector<uint16_t> ours;
    std::copy_if(tags.begin(), tags.end(), std::back_inserter(ours),
        [&](uint16_t tag) { return std::find(expected.begin(), expected.end(), tag) != expected.end(); });
    EXPECT_EQ(ours, expected);
    EXPECT_EQ(tags.front(), 180);
    EXPECT_EQ(tags.back(), 181);

    auto archive = reader(bytes);
    RDChartObject* read = readChart(*archive, footer);
    ASSERT_NE(read, nullptr);
    RDChartDefinition* definition = read->getChartDefinition();
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->GetRuntimeClass(), RUNTIME_CLASS(RDChartDefinition));
    EXPECT_EQ(definition->getValueGridKind(), RDValueGridDefinitionBase::GroupKind);
    ASSERT_NE(read->getStyle(), nullptr);
    EXPECT_EQ(read->getStyle()->graphType, 5u);
    EXPECT_EQ(read->getStyle()->graphSubtype, 51u);
    EXPECT_EQ(read->getStyle()->getTitle(RDChartStyle::TitleText), CString(u"Kept"));
    // The layout waits for the graph; it runs once, for the object's size,
    // when the graph is made, and clears the request.
    EXPECT_FALSE(bridge().called("layoutChart 2880x1440 3"));
    EXPECT_EQ(read->getStyle()->pendingLayout, 3u);
    // Asking for the handle is what makes the graph. The two checks before this call must see the
    // layout still waiting, and the two after it must see it done, so the order of these lines
    // matters.
    EXPECT_NE(read->getStyle()->getGraphHandle(), 0u);
    EXPECT_TRUE(bridge().called("layoutChart 2880x1440 3"));
    EXPECT_EQ(read->getStyle()->pendingLayout, 0u);
    EXPECT_EQ(read->getStoredNaturalSize().cx, 2000);
    EXPECT_EQ(read->getStoredNaturalSize().cy, 1000);
    EXPECT_EQ(read->getAreaPair(), reportPair());
    // The chart that was stored and the one just read both belong to this report, which makes two.
    EXPECT_EQ(report.definition->getChartObjectCount(), 2);
    // Once the report's references are resolved the two groups are back.
    ASSERT_EQ(read->resolveAfterLoad(), Status::Ok);
    ASSERT_NE(read->getSampleGrid(), nullptr);
    // Four rows are the sample for two groups; had only one group come back, there would be a
    // single row.
    EXPECT_EQ(read->getSampleGrid()->rowCount(), 4);

    // Stored again, the read chart gives the same records.
    const reporttest::Bytes again = write([&](CSRecordArchive& out) { return read->store(out); });
    EXPECT_EQ(topTags(again), tags);
    // The chart leaves the section before it is deleted, so that the section is not left holding a
    // pointer to freed memory. The delete also takes it off the report's chart list, which falls
    // back to one.
    ASSERT_EQ(footer->removeObject(read), 1);
    delete read;
    EXPECT_EQ(report.definition->getChartObjectCount(), 1);
}

TEST_F(ChartObjectRecords, AChartWithoutItsDefinitionIsReadAndTheNextObjectToo)
{
    RDSection* footer = sectionOf(reportPair(), false);
    RDChartObject* full = chartIn(definitionOn(groupGrid(1)));
    // The chart's record and placement, then at once the closing 181.
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        // A complete chart follows the shortened one in the same bytes. If reading the first took
        // too little or ran past its closing 181, the second would not start at its own record and
        // could not be read.
        uint32_t status = full->storeRecord(archive);
        status = status ? status : full->storePlacement(archive);
        status = status ? status : archive.beginRecord(RDChartObject::EndRecordTag, 0x700, 0);
        status = status ? status : archive.endRecord();
        return status ? status : full->store(archive);
    });
    auto archive = reader(bytes);
    RDChartObject* first = readChart(*archive, footer);
    ASSERT_NE(first, nullptr);
    // A missing definition is no error: the chart is made and simply has none.
    EXPECT_EQ(first->getDefinition(), nullptr);
    RDChartObject* second = readChart(*archive, footer);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getChartDefinition(), nullptr);
}

TEST_F(ChartObjectRecords, AWideNaturalSizeTakesFourBytes)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(1)));
    chart->setNaturalSize(SIZE{40000, 1440});
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) { return chart->storeRecord(archive); });
    // 40000 is 0x9C40, above the 0x7FFF that two bytes can hold here, so it takes four bytes with
    // the top bit of the first one set: 80 00 9C 40. 1440 is 0x05A0 and stays in two bytes.
    const uint8_t wide[] = {0x80, 0x00, 0x9C, 0x40, 0x05, 0xA0};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), std::begin(wide), std::end(wide)), bytes.end());
}

TEST_F(ChartObjectRecords, AFailingGraphSaveFailsTheStore)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(1)));
    // The bridge is told to fail when the graph is saved; the chart's store must pass an error on
    // and not write a chart without its graph.
    bridge().failSaves = true;
    const uint32_t status = storeStatus([&](CSRecordArchive& archive) { return chart->store(archive); });
    EXPECT_EQ(status, 17555u);
}

TEST_F(ChartObjectRecords, TheDescriptionRecordTellsTheKindOfData)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(1)));
    std::vector<reporttest::Bytes> written;
    written.push_back(write([&](CSRecordArchive& archive) { return chart->storeDescriptionRecord(archive); }));
    // The same chart gets a detail definition in place of the group one, so any difference between
    // the two records comes from the kind of data.
    chart->setDefinition(definitionOn(detailGrid(1, 1, false)));
    written.push_back(write([&](CSRecordArchive& archive) { return chart->storeDescriptionRecord(archive); }));
    ASSERT_EQ(written[0].size(), written[1].size());
    std::vector<size_t> differing;
    // The differing positions are collected instead of checking a fixed offset. Exactly one byte
    // may change: 0x01 for group data and 0x04 for detail data.
    for (size_t n = 0; n < written[0].size(); ++n) {
        if (written[0][n] != written[1][n])
            differing.push_back(n);
    }
    ASSERT_EQ(differing.size(), 1u);
    EXPECT_EQ(written[0][differing[0]], 0x01);
    EXPECT_EQ(written[1][differing[0]], 0x04);
    EXPECT_EQ(chart->getDescriptiveText(), CString(u"Chart"));
    EXPECT_EQ(topTags(written[0]), std::vector<uint16_t>{40});
}

TEST_F(ChartObjectRecords, AChartAnswersAsItsKindAndFollowsTheChartList)
{
    RDChartDefinition* definition = definitionOn(groupGrid(1), 11, 110);
    RDChartObject* chart = chartIn(definition);
    EXPECT_TRUE(chart->isChartObject());
    EXPECT_TRUE(chart->isDataDependent());
    EXPECT_EQ(chart->getObjectTypeCode(), 4);
    EXPECT_TRUE(chart->hasSpecialLayout());
    CLSID id{};
    ASSERT_TRUE(chart->getClassId(id));
    EXPECT_EQ(id, CLSID_GraphObject);
    SIZE natural{};
    ASSERT_TRUE(chart->getNaturalSize(natural));
    // A chart whose natural size was never set answers 1440 by 1440, which is not its size on the
    // page.
    EXPECT_EQ(natural.cx, 1440);
    EXPECT_EQ(natural.cy, 1440);
    // Find gives a position, so 0 means the name begins with Graph; what follows is left open.
    EXPECT_EQ(CString(chart->getName()).Find(u"Graph"), 0);
    EXPECT_EQ(report.definition->getChartObjectCount(), 1);
    EXPECT_EQ(report.definition->getChartObjectAt(0), chart);
    // Two charts share one definition, one style and one graph.
    auto* second = new RDChartObject(chart->getSection(), definition);
    EXPECT_EQ(second->getStyle(), chart->getStyle());
    EXPECT_EQ(definition->getReferenceCount(), 2u);
    EXPECT_EQ(report.definition->getChartObjectCount(), 2);
    // This chart was never added to the section, so it can be deleted directly. It gives back its
    // reference to the definition and leaves the chart list, while the first chart keeps both.
    delete second;
    EXPECT_EQ(report.definition->getChartObjectCount(), 1);
    EXPECT_EQ(definition->getReferenceCount(), 1u);
}

class ChartSampleGrid : public ChartReport {};

TEST_F(ChartSampleGrid, TheSampleValuesFollowTheShapeOfTheData)
{
    struct Row {
        const char* what;
        RDValueGridDefinitionBase* grid;
        int32_t rows;
    };
    // Detail data and a grid on two groups give four sample rows, while data for all records or a
    // single group give one. The number of columns stays at three throughout.
    const Row table[] = {
        {"detail of three summaries", detailGrid(3, 1, false), 4},
        {"detail for all records", detailGrid(3, 1, true), 1},
        {"group on one group", groupGrid(1), 1},
        {"group on two groups", groupGrid(2), 4},
    };
    for (const Row& row : table) {
        RDChartObject* chart = chartIn(definitionOn(row.grid));
        const RDChartSampleGrid* grid = chart->getSampleGrid();
        ASSERT_NE(grid, nullptr) << row.what;
        ASSERT_EQ(grid->rowCount(), row.rows) << row.what;
        ASSERT_EQ(grid->columnCount(), 3) << row.what;
        // Values rise by 100 along both rows and columns: row 0 holds 100, 200, 300, and row 3
        // ends with (3 + 1 + 2) * 100 = 600.
        for (int32_t i = 0; i < row.rows; ++i) {
            for (int32_t j = 0; j < 3; ++j)
                EXPECT_EQ(grid->value(i, j), (i + 1 + j) * 100.0) << row.what;
        }
        EXPECT_EQ(grid->rowLabel(0), CString(u"BC"));
        EXPECT_EQ(grid->columnLabel(2), CString(u"2002"));
        // A fourth row label exists only in the larger samples, so the one-row grids skip this.
        if (row.rows == 4) {
            EXPECT_EQ(grid->rowLabel(3), CString(u"WA"));
            EXPECT_EQ(grid->value(3, 2), 600.0);
        }
    }
}

TEST_F(ChartSampleGrid, DimensionsDependOnTheChartType)
{
    struct Row {
        uint32_t type, subtype;
        int32_t groups;
        int32_t rows, columns;
    };
    // The first four rows use the same two-group data, yet give 4, 3, 2 and 2 rows depending on
    // the chart type. The last three show that for type 3 the column count depends on the subtype
    // and on the number of groups.
    const Row table[] = {
        {0, 0, 2, 4, 3}, {9, 90, 2, 3, 3}, {7, 70, 2, 2, 3}, {13, 130, 2, 2, 3},
        // A single pie whose data are not one series shows one column.
        {3, 30, 2, 4, 1}, {3, 30, 1, 1, 3}, {3, 32, 2, 4, 3},
    };
    for (const Row& row : table) {
        RDChartObject* chart = chartIn(definitionOn(groupGrid(row.groups), row.type, row.subtype));
        int32_t rows = 0, columns = 0;
        // The dimensions come from the key and not from the sample grid, because the key answers
        // for what the chart type shows, which can be less than the four rows and three columns of
        // the sample.
        ASSERT_EQ(chart->getKey()->getDimensions(&rows, &columns), S_OK);
        EXPECT_EQ(rows, row.rows) << row.type << "/" << row.subtype << " " << row.groups;
        EXPECT_EQ(columns, row.columns) << row.type << "/" << row.subtype << " " << row.groups;
    }
}

TEST_F(ChartSampleGrid, TheKeyCountsWithoutGoverningTheObject)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(2)));
    IChartKey* key = chart->getKey();
    // Releasing at zero stays at zero: the count neither wraps around nor destroys anything, and
    // the chart remains usable.
    EXPECT_EQ(key->Release(), 0u);
    EXPECT_EQ(chart->getKeyReferenceCount(), 0u);
    void* answered = nullptr;
    // Each successful query adds one reference, so the count goes to 1 here and to 2 with the next
    // interface.
    ASSERT_EQ(key->QueryInterface(IID_IUnknown, &answered), S_OK);
    EXPECT_EQ(answered, static_cast<void*>(key));
    EXPECT_EQ(chart->getKeyReferenceCount(), 1u);
    ASSERT_EQ(key->QueryInterface(IID_IAnalyzerKey, &answered), S_OK);
    EXPECT_EQ(chart->getKeyReferenceCount(), 2u);
    EXPECT_EQ(key->QueryInterface(IID_IChartKey, nullptr), E_INVALIDARG);
    // Starts as a non-null value so that the null below shows that a refused interface clears the
    // caller's pointer.
    answered = reinterpret_cast<void*>(1);
    EXPECT_EQ(key->QueryInterface(IID_IChartStyle, &answered), E_NOINTERFACE);
    EXPECT_EQ(answered, nullptr);
    // Counting down 1, 0, 0 also proves that the two failed queries above added no reference.
    EXPECT_EQ(key->Release(), 1u);
    EXPECT_EQ(key->Release(), 0u);
    EXPECT_EQ(key->Release(), 0u);

    // 7 is neither of the possible answers, so a result of 1 or 0 must have been written by the
    // call.
    int16_t same = 7;
    ASSERT_EQ(key->isSameKey(key, &same), S_OK);
    EXPECT_EQ(same, 1);
    RDChartObject* other = chartIn(definitionOn(groupGrid(1)));
    ASSERT_EQ(key->isSameKey(other->getKey(), &same), S_OK);
    EXPECT_EQ(same, 0);
    EXPECT_EQ(key->isSameKey(key, nullptr), E_POINTER);

    int32_t r0 = -1, c0 = -1, r1 = -1, c1 = -1;
    ASSERT_EQ(key->getDataRange(&r0, &c0, &r1, &c1), S_OK);
    // The range is zero-based and includes its last row and column: four rows by three columns end
    // at row 3 and column 2.
    EXPECT_EQ(std::vector<int32_t>({r0, c0, r1, c1}), std::vector<int32_t>({0, 0, 3, 2}));
    // The range of a sample cannot be changed. The call fails and the next read must still give
    // the full range, not a partly changed one.
    EXPECT_EQ(key->setDataRange(1, 1, 2, 2), E_FAIL);
    ASSERT_EQ(key->getDataRange(&r0, &c0, &r1, &c1), S_OK);
    EXPECT_EQ(r1, 3);

    IDSValueGrid* grid = nullptr;
    ASSERT_EQ(key->getValueGrid(&grid), S_OK);
    EXPECT_EQ(grid, static_cast<IDSValueGrid*>(chart->getSampleGrid()));
    // The only counted reference is the one just handed out; the chart's own hold on the grid does
    // not count. The caller has to release what it was given, as it does for the style below.
    EXPECT_EQ(chart->getSampleGrid()->getReferenceCount(), 1u);
    grid->Release();
    IChartStyle* style = nullptr;
    ASSERT_EQ(key->getChartStyle(&style), S_OK);
    EXPECT_EQ(style, static_cast<IChartStyle*>(chart->getStyle()));
    style->Release();
    int32_t width = 0, height = 0;
    ASSERT_EQ(key->getSize(&width, &height), S_OK);
    EXPECT_EQ(width, 2880);
    EXPECT_EQ(height, 1440);
    int16_t flag = 7;
    for (HRESULT answer : {key->isBarOrLineChart(&flag), key->hasDataRange(&flag), key->hasOwnChartSettings(&flag),
             key->hasDetachedSlice(&flag)}) {
        EXPECT_EQ(answer, S_OK);
        EXPECT_EQ(flag, 0);
    }
    EXPECT_EQ(key->getDimensions(nullptr, &c0), E_POINTER);
    // The text comes back exactly as it was set, with @country left in place.
    chart->getStyle()->setSubTitle(u"For @country");
    BSTR subtitle = nullptr;
    ASSERT_EQ(key->getSubTitleText(&subtitle), S_OK);
    EXPECT_EQ(CString(subtitle), CString(u"For @country"));
    // The string belongs to the caller once the call returns, so it has to be freed here.
    SysFreeString(subtitle);
}

class ChartPlacement : public ChartReport {};

TEST_F(ChartPlacement, AnOldChartInAPageAreaMovesIntoTheReportArea)
{
    // A chart in the page header moves to the report header, and one in the page footer moves to
    // the report footer.
    struct Row {
        bool pageHeader;
        bool toReportHeader;
    };
    for (const Row row : {Row{true, false}, Row{false, true}}) {
        RDSection* page = sectionOf(report.definition->getPageAreaPair(), row.pageHeader);
        ASSERT_NE(page, nullptr);
        RDChartObject* chart = chartIn(definitionOn(groupGrid(1)), page);
        chart->setTopLeft(POINT{300, 200});
        chart->setSize(SIZE{2000, 5000});
        // This call is what moves the chart, so position and size have to be set before it.
        ASSERT_EQ(chart->refreshFieldFormat(), Status::Ok);
        // The chart lands in the last section of the report area. It keeps its horizontal position
        // of 300 but goes to the top, and the section grows to at least the chart's height of
        // 5000.
        RDArea* area = reportPair()->getArea(row.toReportHeader);
        RDSection* last = area->getSection(area->getSectionCount() - 1);
        EXPECT_EQ(chart->getSection(), last) << row.pageHeader;
        EXPECT_EQ(chart->getTopLeft().x, 300);
        EXPECT_EQ(chart->getTopLeft().y, 0);
        EXPECT_GE(last->getHeight(), 5000);
        EXPECT_EQ(chart->getAreaPair(), reportPair());
        // The chart must be moved and not copied, so nothing may remain in the page section.
        EXPECT_EQ(page->getObjectCount(), 0);
    }
}

TEST_F(ChartPlacement, DrawingPaintsThroughTheBridgeAndClearsThePendingLayout)
{
    RDChartObject* chart = chartIn(definitionOn(groupGrid(1)));
    chart->setTopLeft(POINT{100, 50});
    // A layout request is left waiting, and drawing has to clear it.
    chart->getStyle()->pendingLayout = 0x4;
    CSPort port;
    chart->drawDesignContent(port, 10, 20, 0);
    EXPECT_TRUE(bridge().called("fixAxisTitleLocation"));
    EXPECT_TRUE(bridge().called("drawChart"));
    ASSERT_EQ(bridge().painted.size(), 1u);
    // The painted rectangle is the chart's position plus the offset passed in: 100 + 10 = 110 from
    // the left and 50 + 20 = 70 from the top, with the width of 2880 added for the right edge.
    EXPECT_EQ(bridge().painted[0].left, 110);
    EXPECT_EQ(bridge().painted[0].top, 70);
    EXPECT_EQ(bridge().painted[0].right, 110 + 2880);
    EXPECT_EQ(bridge().getChartKey(), chart->getKey());
    EXPECT_EQ(chart->getStyle()->pendingLayout, 0u);
}

class ChartClipboard : public ChartReport {
public:
    // Writes the chart to a memory file and reads it back as a paste into the given section. The
    // new object is handed out even when the load fails, so the caller has to delete it whatever
    // the status says.
    uint32_t paste(RDChartObject& copied, RDSection* into, RDChartObject*& pasted)
    {
        CSMemFile file;
        {
            CSArchive archive(&file, CArchive::store, 4096);
            EXPECT_EQ(copied.storeLegacy(archive), Status::Ok);
            // The archive buffers what it writes, so it has to be closed before the file is
            // rewound and read, or the end of the chart could be missing.
            archive.Close();
        }
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        const CRuntimeClass* kind = nullptr;
        UINT schema = 0;
        // The class entry stands in front of the chart's own data, so it must be read first;
        // loading the chart without this step would start at the wrong place.
        EXPECT_EQ(archive.readClassSafe(kind, schema), Status::Ok);
        EXPECT_EQ(kind, RUNTIME_CLASS(RDChartObject));
        pasted = new RDChartObject;
        const uint32_t status = pasted->loadLegacyForPaste(archive, nullptr, into);
        // Abort closes the archive without throwing, which also suits a load that stopped halfway.
        archive.Abort();
        return status;
    }
};

TEST_F(ChartClipboard, APasteIntoTheSameReportKeepsTheChart)
{
    RDChartObject* copied = chartIn(definitionOn(groupGrid(1), 3, 31));
    copied->setNaturalSize(SIZE{1234, 567});
    RDChartObject* pasted = nullptr;
    const uint32_t status = paste(*copied, sectionOf(reportPair(), true), pasted);
    // Ownership is taken before the first assertion, since a failing ASSERT returns at once and
    // would otherwise leak the chart.
    std::unique_ptr<RDChartObject> owned(pasted);
    ASSERT_EQ(status, Status::Ok);
    ASSERT_NE(pasted->getStyle(), nullptr);
    EXPECT_EQ(pasted->getStyle()->graphType, 3u);
    EXPECT_EQ(pasted->getStyle()->graphSubtype, 31u);
    EXPECT_EQ(pasted->getValueGridKind(), RDValueGridDefinitionBase::GroupKind);
    EXPECT_EQ(pasted->getStoredNaturalSize().cx, 1234);
    // No chart key may be left set in the bridge once the paste is over.
    EXPECT_EQ(bridge().getChartKey(), nullptr);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(ChartClipboard, APasteIntoAnotherReportIsRefused)
{
    reporttest::TestReport other;
    ASSERT_EQ(other.definition->createDefaultAreaPairs(), Status::Ok);
    RDSection* into = other.definition->getReportAreaPair()->getArea(true)->getSection(0);
    // An OLAP chart needs nothing of its report to be read: the token alone
    // refuses it. A group chart's groups are not found in the other report.
    struct Row {
        RDValueGridDefinitionBase* grid;
        uint32_t status;
    };
    const Row table[] = {{new RDOlapValueGridDefinition(report.definition), Status::UserCancelled},
        {groupGrid(1), Status::InvalidReportSchema}};
    // Messages pile up in the sink, so it is emptied for each row; otherwise the second pass would
    // not find exactly one warning.
    for (const Row& row : table) {
        GetHeadlessMessageSink().clear();
        RDChartObject* copied = chartIn(definitionOn(row.grid));
        RDChartObject* pasted = nullptr;
        const uint32_t status = paste(*copied, into, pasted);
        // The refused chart still exists and belongs to the test. Both refusals give the same
        // single warning, although their status values differ.
        delete pasted;
        EXPECT_EQ(status, row.status);
        ASSERT_EQ(warnings().size(), 1u);
        EXPECT_NE(warnings()[0].find(u"cannot be pasted across reports"), std::u16string::npos);
    }
}

} // namespace
