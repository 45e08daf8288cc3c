// The OLAP grid object's records: a store and load with its run lists,
// conditions, heading and viewpoint chain; the short record of older
// files; the end record by the saving program's version; bad indexes.
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/RDOlapDimensionSelection.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "database/olap/OlapFeature.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/object/CSArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "report/sections/RDSection.h"
#include "tests/analysis/grid/LegacyGridWriter.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/fields/olap/LegacyOlapImage.h"
#include "tests/report/ReportTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <array>
#include <memory>
#include <vector>

namespace {

using reporttest::ArchiveKind;
using reporttest::Bytes;

// With LUMORA_WRITE_OLAP_GRID_SEEDS naming a folder, the inputs of the
// grid object's fuzz target (a first byte of 1: a report file's archive),
// each with cut copies and one with a flipped byte.
void writeSeeds(const std::string& name, const Bytes& bytes)
{
    const char* folder = std::getenv("LUMORA_WRITE_OLAP_GRID_SEEDS");
    // With the variable unset this returns at once, so the calls in the tests below cost nothing
    // in an ordinary run and leave no files behind.
    if (!folder)
        return;
    // The body is taken by value, so a cut or changed copy can be handed in as a temporary. Binary
    // mode keeps the stream from translating line-end bytes inside the archive.
    auto write = [&](const std::string& file, Bytes body) {
        std::ofstream out(std::string(folder) + "/" + file, std::ios::binary);
        const char first = 1;
        out.write(&first, 1);
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    };
    write(name, bytes);
    // Each cut keeps the leading part, rounded down: an archive of 250 bytes gives copies of 75,
    // 150 and 225 bytes. The product is taken before the division, so short archives still give
    // different lengths.
    for (int percent : {30, 60, 90})
        write(name + "-cut-" + std::to_string(percent),
            Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * percent / 100)));
    Bytes flipped = bytes;
    // An empty archive has no middle byte to index, so it is written unchanged. Otherwise one byte
    // changes and the length stays: with 250 bytes it is the one at offset 125.
    if (!flipped.empty())
        flipped[flipped.size() / 2] ^= 0x5A;
    write(name + "-flipped", flipped);
}

// Fixture with a report, one listed cube and a grid on that cube. A test usually fills the grid
// with build(), addCondition() and a viewpoint, turns it into bytes with save(), and reads them
// back with load() into `loaded`, which it then compares with the grid or with fixed values.
class OlapGridRecordsTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        installOlapGridObjectKind();
        ASSERT_EQ(report.definition->createDefaultAreaPairs(), Status::Ok);
        section = report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(section, nullptr);
        if (!report.definition->getFontManager())
            report.definition->setFontManager(std::make_unique<FontManager>());
        // Held only as a plain pointer: the report's cube list owns the cube once add() has taken
        // it, so nothing in the fixture deletes it. It is the entry that the zero cube index in
        // the hand-written records below refers to.
        cube = new RDOlapCubeInfo;
        // The braces set every entry to null, so only the first two texts are given.
        std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> texts{};
        texts[0] = u"sales";
        texts[1] = u"sales.xml";
        ASSERT_TRUE(cube->init(nullptr, nullptr, texts));
        ASSERT_TRUE(report.definition->getOlapCubeManager()->add(cube));
        // The grid is not added to the section, so the fixture's unique_ptr is its owner. The
        // reopening test differs: there the object is handed to its section with addObject().
        grid.reset(RDOlapGridObject::createNew(section, cube, new RDOlapGridStyle, nullptr, nullptr, nullptr));
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override
    {
        // Both grids were made on a section of the report, so they go before the base class tears
        // anything down.
        loaded.reset();
        grid.reset();
        ReportTest::TearDown();
    }

    // Gives the field for one generation of a dimension, making the dimension's field first if the
    // report has none. The dimension is matched by its bracketed name, so Time is looked up as
    // [Time]. The checks are EXPECT_ ones because a fatal ASSERT_ can't be used in a function that
    // returns a value.
    RDOlapGenerationFieldDefinition* level(const CString& dimension, int16_t generation)
    {
        RDOlapDimensionFieldDefinition* field = nullptr;
        const CString matching = CString(u"[") + dimension + CString(u"]");
        EXPECT_EQ(report.fields->findOrCreateDimensionField(cube, dimension, &matching, field), Status::Ok);
        RDOlapGenerationFieldDefinition* generationField = nullptr;
        EXPECT_EQ(report.fields->findOrCreateGenerationField(field, generation, generationField), Status::Ok);
        return generationField;
    }
    // Rows and columns of the given dimensions, each run of one name
    // sharing one selection.
    void build(const std::vector<CString>& rows, const std::vector<CString>& columns)
    {
        RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
        // Generations count up from 1 within a run: Geography, Geography, Time gives Geography 1,
        // Geography 2, Time 1, with one selection for the first two and another for the third. A
        // fatal check in here leaves only the lambda, not build() or the test.
        auto add = [&](const std::vector<CString>& names, bool asRows) {
            RDOlapDimensionSelection* shared = nullptr;
            CString last;
            int16_t generation = 0;
            for (const CString& name : names) {
                // Only the name just before is compared, so a dimension that comes back after
                // another one starts a new selection and restarts at generation 1.
                if (!shared || name != last) {
                    // Drops the reference that createNamed() gave for the run now ended. The
                    // groups go on using the selection, so this relies on setSelection() having
                    // taken a reference of its own.
                    if (shared)
                        shared->release();
                    shared = RDOlapDimensionSelection::createNamed(name);
                    generation = 0;
                }
                last = name;
                ++generation;
                if (asRows) {
                    auto* row = new RDOlapGridRow(definition, 0);
                    row->setGenerationField(level(name, generation));
                    row->setSelection(shared);
                    ASSERT_EQ(definition->addRow(row), Status::Ok);
                } else {
                    auto* column = new RDOlapGridColumn(definition, 0);
                    column->setGenerationField(level(name, generation));
                    column->setSelection(shared);
                    ASSERT_EQ(definition->addColumn(column), Status::Ok);
                }
            }
            // The last run has no following name to trigger its release. With an empty list of
            // names nothing was created, hence the test for null.
            if (shared)
                shared->release();
        };
        add(rows, true);
        add(columns, false);
    }
    // Goes through generation 1 of the dimension just to reach the dimension's field, and so
    // creates both fields if the report lacks them. The new condition is left to the definition's
    // list.
    void addCondition(const CString& name, const CString& member)
    {
        auto* condition = new RDOlapGridQualifyDimCondition;
        condition->setDimension(level(name, 1)->getDimension());
        ASSERT_TRUE(condition->setMemberName(member, 0));
        ASSERT_TRUE(grid->getOlapGridDefinition()->getQualifyDimConditions().add(condition));
    }
    // Gives the grid a heading with one dimension for each condition already in the definition.
    // Conditions therefore have to be added first; without them the layout would have no
    // dimensions.
    void addHeading()
    {
        std::unique_ptr<RDOlapGridSectionHeadingObject> made;
        ASSERT_EQ(RDOlapGridSectionHeadingObject::createForGrid(grid.get(), made), Status::Ok);
        RDOlapSectHeadLayout layout;
        RDOlapGridQualifyDimConditionList& conditions = grid->getOlapGridDefinition()->getQualifyDimConditions();
        for (int32_t i = 0; i < conditions.getSize(); ++i)
            ASSERT_EQ(layout.dimensions.add(conditions.condition(i)->getDimension()->asFieldDefinition()), 1);
        grid->setSectionHeading(std::move(made));
        // The move has emptied `made`, so the heading is fetched back from the grid. The layout is
        // applied only now, with the heading already in place.
        auto* heading = static_cast<RDOlapGridSectionHeadingObject*>(grid->getSectionHeading());
        ASSERT_EQ(heading->applyLayout(layout, true), Status::Ok);
    }
    // Writes the grid's records followed by the sentinel that load() looks for. A status of 0 is
    // success, so `status ? status : next` keeps the first error and skips the steps after it; the
    // hand-written records below use the same chain.
    Bytes save()
    {
        return reporttest::writeRecords(ArchiveKind::reportFile, &report, [&](CSRecordArchive& archive) {
            uint32_t status = grid->store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
    }
    // The object read back into the section; the reader must stop at the
    // sentinel.
    uint32_t load(const Bytes& bytes)
    {
        // A reader that took too few or too many bytes would miss the sentinel, so a successful
        // load also proves that the grid consumed exactly its own records. On a failing status
        // `loaded` keeps what it held before, which is why tests that load repeatedly reset it
        // between cases.
        auto reader = reporttest::readerOf(ArchiveKind::reportFile, &report, bytes);
        RDReportObject* made = nullptr;
        const uint32_t status = createObjectFromRecord(*reader, section, made);
        if (status == 0) {
            reporttest::expectSentinel(*reader);
            loaded.reset(dynamic_cast<RDOlapGridObject*>(made));
            EXPECT_NE(loaded, nullptr);
        }
        return status;
    }
    // Counts the views from the grid's viewpoint down to the first one whose source is not another
    // view. A lone viewpoint counts 1; a query view placed over the sales view counts 2.
    static int32_t chainDepth(RDOlapGridObject& object)
    {
        ComPtr<IUnknown> viewpoint;
        object.getOlapGridDefinition()->getViewpoint(*viewpoint.out());
        auto view = ComPtr<IOlapView>::query(viewpoint.get(), IID_IOlapView);
        int32_t depth = 0;
        while (view) {
            ++depth;
            LONG kind = 0;
            EXPECT_EQ(view->getSourceKind(&kind), S_OK);
            // This view is already counted, so leaving here still includes the last one in the
            // chain.
            if (kind != OlapSourceView)
                break;
            ComPtr<IOlapView> source;
            EXPECT_EQ(GetOlapSourceView(view.get(), source), Status::Ok);
            view = source;
        }
        return depth;
    }
    // The positions of each group's selection among the distinct ones met.
    template <typename Get>
    static std::vector<int32_t> runsOf(int32_t count, Get get)
    {
        std::vector<const RDOlapDimensionSelection*> seen;
        std::vector<int32_t> runs;
        for (int32_t i = 0; i < count; ++i) {
            const RDOlapDimensionSelection* selection = get(i);
            auto at = std::find(seen.begin(), seen.end(), selection);
            // The insertion may move the vector's storage, so the iterator it returns replaces the
            // old one before the position is computed from it.
            if (at == seen.end())
                at = seen.insert(seen.end(), selection);
            runs.push_back(static_cast<int32_t>(at - seen.begin()));
        }
        return runs;
    }
    static std::vector<int32_t> rowRuns(RDOlapGridObject& object)
    {
        RDOlapGridDefinition* definition = object.getOlapGridDefinition();
        return runsOf(definition->getRowGroupingCount(), [&](int32_t i) {
            return static_cast<RDOlapGridRow*>(definition->getRowGrouping(i))->getSelection();
        });
    }
    static std::vector<int32_t> columnRuns(RDOlapGridObject& object)
    {
        RDOlapGridDefinition* definition = object.getOlapGridDefinition();
        return runsOf(definition->getColumnGroupingCount(), [&](int32_t i) {
            return static_cast<RDOlapGridColumn*>(definition->getColumnGrouping(i))->getSelection();
        });
    }
    // `bytes` with the last copy of the record `from` (no length, no body)
    // replaced by record `to`.
    Bytes replaceLastEmptyRecord(const Bytes& bytes, uint16_t from, uint16_t to)
    {
        // Writes one archive without records and one with just this record. What the second has
        // beyond the length of the first is the record's own bytes.
        auto alone = [&](uint16_t tag) {
            const Bytes none = reporttest::writeRecords(ArchiveKind::reportFile, &report, [](CSRecordArchive&) {
                return Status::Ok;
            });
            Bytes one = reporttest::writeRecords(ArchiveKind::reportFile, &report, [&](CSRecordArchive& archive) {
                uint32_t status = archive.beginRecord(tag, 0x700, 0);
                return status ? status : archive.endRecord();
            });
            return Bytes(one.begin() + static_cast<std::ptrdiff_t>(none.size()), one.end());
        };
        const Bytes old = alone(from);
        const Bytes made = alone(to);
        // Equal lengths keep everything after the replaced record at the same offset.
        EXPECT_EQ(old.size(), made.size());
        // The search takes the last match because the same few bytes may also turn up earlier,
        // inside the body of another record; the end record is the last thing the grid writes.
        auto at = std::find_end(bytes.begin(), bytes.end(), old.begin(), old.end());
        EXPECT_NE(at, bytes.end());
        Bytes out(bytes.begin(), at);
        out.insert(out.end(), made.begin(), made.end());
        out.insert(out.end(), at + static_cast<std::ptrdiff_t>(old.size()), bytes.end());
        return out;
    }

    // The order of these members matters on destruction, which runs from the last to the first:
    // both grids go before the report whose section they were made on, and the report goes before
    // the sales cube.
    olaptest::SalesCube sales;
    reporttest::TestReport report;
    RDSection* section = nullptr;
    RDOlapCubeInfo* cube = nullptr;
    std::unique_ptr<RDOlapGridObject> grid;
    std::unique_ptr<RDOlapGridObject> loaded;
};

TEST_F(OlapGridRecordsTest, StoreAndLoadKeepTheRunListsConditionsHeadingAndViewpoint)
{
    // The run lists are given in the numbering of runsOf(), so equal numbers mean one shared
    // selection.
    struct Case {
        std::vector<CString> rows, columns;
        std::vector<int32_t> rowRuns, columnRuns;
    };
    const Case cases[] = {
        // Columns sharing one selection: one entry, indexes all 0.
        {{u"Geography", u"Geography", u"Time"}, {u"Product", u"Product"}, {0, 0, 1}, {0, 0}},
        {{u"Time"}, {u"Product", u"Geography", u"Geography"}, {0}, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        // A new grid for each case, since build() appends and would otherwise add to the groups of
        // the case before. The report and its fields stay, so the second case finds the dimension
        // fields made by the first.
        grid.reset(RDOlapGridObject::createNew(section, cube, new RDOlapGridStyle, nullptr, nullptr, nullptr));
        build(c.rows, c.columns);
        addCondition(u"Measures", u"Sales");
        // Set to 0 because a grid read without any stored option reports 1, as the legacy test
        // below shows; a value lost on the way would be noticed.
        grid->getOlapGridDefinition()->setFetchOption(0);
        grid->getOlapGridDefinition()->setViewpoint(sales.view.get());
        // Needs the condition added above, from which it takes its single dimension. That is the
        // one heading element expected after the load.
        addHeading();
        grid->layout();
        // Checked before saving, so that a mismatch after the load points to the records and not
        // to how the grid was built.
        ASSERT_EQ(rowRuns(*grid), c.rowRuns);
        const Bytes bytes = save();
        // The row counts of the two cases differ, which gives the names grid-rows-3 and
        // grid-rows-1 and keeps one from overwriting the other.
        writeSeeds("grid-rows-" + std::to_string(c.rows.size()), bytes);
        ASSERT_EQ(load(bytes), Status::Ok);
        ASSERT_NE(loaded, nullptr);
        RDOlapGridDefinition* definition = loaded->getOlapGridDefinition();
        EXPECT_EQ(definition->getRowGroupingCount(), static_cast<int32_t>(c.rows.size()));
        EXPECT_EQ(definition->getColumnGroupingCount(), static_cast<int32_t>(c.columns.size()));
        EXPECT_EQ(rowRuns(*loaded), c.rowRuns);
        EXPECT_EQ(columnRuns(*loaded), c.columnRuns);
        for (int32_t i = 0; i < definition->getRowGroupingCount(); ++i) {
            auto* row = static_cast<RDOlapGridRow*>(definition->getRowGrouping(i));
            ASSERT_NE(row->getSelection(), nullptr);
            EXPECT_EQ(row->getSelection()->getDimensionName(), c.rows[static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(definition->getFetchOption(), 0);
        // Compares pointers: the loaded grid has to end up on the very cube in the report's list,
        // not on an equal copy.
        EXPECT_EQ(definition->getCubeInfo(), cube);
        ASSERT_EQ(definition->getQualifyDimConditions().getSize(), 1);
        EXPECT_EQ(definition->getQualifyDimConditions().condition(0)->getMemberName(), CString(u"Sales"));
        auto* heading = dynamic_cast<RDOlapGridSectionHeadingObject*>(loaded->getSectionHeading());
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->getPlacement(), RDOlapGridHeading::Above);
        EXPECT_EQ(heading->getElementCount(), 1);
        EXPECT_EQ(loaded->getGridWidth(), grid->getGridWidth());
        EXPECT_EQ(loaded->getGridHeight(), grid->getGridHeight());
        EXPECT_EQ(chainDepth(*loaded), 1) << "a lone viewpoint";
        loaded.reset();
    }
}

// A stored grid opens only when the OLAP feature is there: the check's
// status ends the load before anything of the grid is read.
TEST_F(OlapGridRecordsTest, AGridOpensOnlyWithTheOlapFeature)
{
    build({u"Time"}, {u"Product"});
    grid->getOlapGridDefinition()->setViewpoint(sales.view.get());
    // Saved once, outside the loop, so each case reads the same bytes and only the feature check
    // differs.
    const Bytes bytes = save();
    const struct {
        OlapFeatureCheck check;
        uint32_t status;
    } cases[] = {
        {[]() -> uint32_t { return ReportError(OlapStatus::ConnectionFailed); }, OlapStatus::ConnectionFailed},
        {[]() -> uint32_t { return ReportError(Status::NotSupported); }, Status::NotSupported},
        {[]() -> uint32_t { return Status::Ok; }, Status::Ok},
        // The component check: the stand-in is registered here.
        {nullptr, Status::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // load() leaves `loaded` alone when it fails, so without this a grid from an earlier case
        // could be taken for the result of this one.
        loaded.reset();
        // The check is shared by the whole process. It is put back straight after the load, before
        // the expectations, so no other test runs with this case's check.
        const OlapFeatureCheck previous = SetOlapFeatureCheck(c.check);
        const uint32_t status = load(bytes);
        SetOlapFeatureCheck(previous);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(loaded != nullptr, c.status == Status::Ok);
    }
}

TEST_F(OlapGridRecordsTest, AViewpointChainKeepsItsDepth)
{
    build({u"Time"}, {u"Product"});
    ComPtr<IOlapView> outer;
    ASSERT_EQ(CreateOlapQueryView(outer), Status::Ok);
    // The sales view becomes the source of the outer view, and the outer one is the grid's
    // viewpoint. Saving only the outer view would lose a level and give a depth of 1.
    ASSERT_EQ(AttachOlapViewSource(sales.view.get(), outer.get()), Status::Ok);
    grid->getOlapGridDefinition()->setViewpoint(outer.get());
    ASSERT_EQ(chainDepth(*grid), 2);
    const Bytes bytes = save();
    writeSeeds("grid-chain-2", bytes);
    ASSERT_EQ(load(bytes), Status::Ok);
    EXPECT_EQ(chainDepth(*loaded), 2);
}

TEST_F(OlapGridRecordsTest, TheEndRecordFollowsTheSavingVersion)
{
    build({u"Time"}, {u"Product"});
    grid->getOlapGridDefinition()->setViewpoint(sales.view.get());
    const Bytes current = save();
    // Same bytes as the current form except for the tag of the closing record, so that tag alone
    // decides whether a load succeeds.
    const Bytes older = replaceLastEmptyRecord(current, RDOlapGridObject::EndRecordTag, 352);
    struct Case {
        const Bytes* bytes;
        uint16_t major;
        bool loads;
    };
    // The tag has to match the version in both directions. Version 8 takes 352 and refuses the
    // current tag, while version 9 already refuses 352, so the change falls between 8 and 9.
    const Case cases[] = {{&current, 10, true}, {&older, 8, true}, {&current, 8, false}, {&older, 9, false}};
    for (const Case& c : cases) {
        // The version is set on the document and not in the bytes, which is how the same archive
        // can load in one case and fail in another.
        report.document->setVersion(c.major, 0, 0);
        EXPECT_EQ(load(*c.bytes) == Status::Ok, c.loads) << c.major;
        loaded.reset();
        // Two of the cases fail on purpose; their error must not remain as the current one for the
        // next load.
        ClearCurrentError();
    }
}

TEST_F(OlapGridRecordsTest, AShortRecordLoadsAFreshViewpointAndExpectsRecord188)
{
    // Record 353 ending after the row indexes, as older files wrote it.
    auto write = [&](uint16_t endTag) {
        return reporttest::writeRecords(ArchiveKind::reportFile, &report, [&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(RDOlapGridObject::RecordTag, 0x700, 4);
            status = status ? status : grid->storeRecord(archive);
            // In the order listed in the index test below: fetch option 1, no conditions, cube 0,
            // empty lists P and Q, then a zero count for the column indexes and another for the
            // row indexes. The record is closed right after the last of these.
            for (uint16_t word : {uint16_t{1}, uint16_t{0}, uint16_t{0}, uint16_t{0}, uint16_t{0}, uint16_t{0},
                     uint16_t{0}})
                status = status ? status : archive.writeWord(word);
            status = status ? status : archive.endRecord();
            status = status ? status : grid->storeParts(archive);
            status = status ? status : archive.beginRecord(endTag, 0x700, 0);
            status = status ? status : archive.endRecord();
            return status ? status : reporttest::writeSentinel(archive);
        });
    };
    writeSeeds("grid-short", write(188));
    ASSERT_EQ(load(write(188)), Status::Ok);
    RDOlapGridDefinition* definition = loaded->getOlapGridDefinition();
    // Nothing in this test sets a viewpoint, so the one found here was made by the load.
    EXPECT_EQ(chainDepth(*loaded), 1) << "a fresh viewpoint";
    EXPECT_EQ(definition->getRowColumnParameters().getSize(), 0);
    EXPECT_EQ(definition->getFetchOption(), 1);
    ASSERT_NE(loaded->getSectionHeading(), nullptr);
    EXPECT_EQ(loaded->getSectionHeading()->getPlacement(), RDOlapGridHeading::NotPlaced)
        << "no heading record: placement 0";
    // None of the seven words holds a grid size, so the grid's width comes out as the object's own
    // width.
    EXPECT_EQ(loaded->getGridWidth(), loaded->getWidth());
    loaded.reset();
    // The same short record closed with the current tag fails, though the document's version is
    // the same in both loads: here the form of the record decides which end record is expected.
    EXPECT_NE(load(write(RDOlapGridObject::EndRecordTag)), Status::Ok) << "record 188 is expected";
}

TEST_F(OlapGridRecordsTest, EveryStoredIndexIsChecked)
{
    // Words after the base record: fetch option, conditions, cube, P, Q,
    // then the column and row index arrays.
    struct Case {
        std::vector<uint16_t> words;
        const char* what;
    };
    // Indexes count from 0, so an index equal to the list's length is the first bad one. The
    // report lists one cube, hence cube 1 fails. In the second case P has one entry and the single
    // column index is 1. In the third Q has two entries and the row indexes are 1, which is valid,
    // and 2, which is not. In the last a count of 40000 column indexes is followed by nothing.
    const Case cases[] = {
        {{1, 0, 1, 0, 0, 0, 0}, "a cube past the list"},
        {{1, 0, 0, 1, 0, 1, 1, 0}, "a column index past list P"},
        {{1, 0, 0, 0, 2, 0, 2, 1, 2}, "a row index past list Q"},
        {{1, 0, 0, 0, 0, 40000}, "more indexes than the record holds"},
    };
    for (const Case& c : cases) {
        // No parts, end record or sentinel follow, as the load has to stop within this record;
        // load() looks for the sentinel only after a success.
        const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &report, [&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(RDOlapGridObject::RecordTag, 0x700, 4);
            status = status ? status : grid->storeRecord(archive);
            for (uint16_t word : c.words)
                status = status ? status : archive.writeWord(word);
            return status ? status : archive.endRecord();
        });
        EXPECT_EQ(load(bytes), Status::BadVersion) << c.what;
        ClearCurrentError();
    }
}

TEST_F(OlapGridRecordsTest, AGridOnACubeTheReportDoesNotListIsNotStored)
{
    // A local object that is never added to the cube manager. Since a stored grid names its cube
    // by its place in the report's list, there is no number to write for this one.
    RDOlapCubeInfo stray;
    std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> texts{};
    texts[0] = u"other";
    texts[1] = u"other.xml";
    ASSERT_TRUE(stray.init(nullptr, nullptr, texts));
    grid->getOlapGridDefinition()->setCubeInfo(&stray);
    grid->getOlapGridDefinition()->setViewpoint(sales.view.get());
    reporttest::writeRecords(ArchiveKind::reportFile, &report, [&](CSRecordArchive& archive) {
        EXPECT_EQ(grid->store(archive), Status::NotSupported);
        // The refusal is expected, so it is checked on the spot and not passed on to
        // writeRecords() as a failed write.
        return Status::Ok;
    });
    // The grid lives until TearDown() while the stray cube ends with this function, so the grid
    // must be pointed back at the listed cube first.
    grid->getOlapGridDefinition()->setCubeInfo(cube);
}

// Goes through a whole report file instead of a bare run of records, using a document of its own.
// From the fixture it takes the sales view, the test folder and the set-up done for the grid
// object kind.
TEST_F(OlapGridRecordsTest, AGridSurvivesSavingAndReopeningItsReport)
{
    const std::filesystem::path path = m_folder.path() / "olap.rpt";
    const CString file = CString::FromUtf8(path.string());
    {
        // The document lives only in this block. It is gone before the file is opened again, so
        // what is checked afterwards can come only from the file.
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        RDReportDefinition* definition = document->getReportDefinition();
        if (!definition->getFontManager())
            definition->setFontManager(std::make_unique<FontManager>());
        RDOlapCubeInfo* info = nullptr;
        ASSERT_TRUE(definition->getOlapCubeManager()->findOrCreate(nullptr, nullptr,
            {u"LMOLAP", nullptr, u"lmdb_olap.dll", u"local", u"Sales", nullptr, nullptr}, info));
        RDSection* detail = definition->getSection(4, 0, 0, true);
        ASSERT_NE(detail, nullptr);
        auto* fields = static_cast<RDFieldManager*>(definition->getFieldManager());
        RDOlapGridObject* object =
            RDOlapGridObject::createNew(detail, info, new RDOlapGridStyle, nullptr, nullptr, nullptr);
        ASSERT_NE(object, nullptr);
        // From here on the section holds the object, which is why the test keeps a plain pointer
        // and never deletes it.
        ASSERT_GE(detail->addObject(object), 0);
        RDOlapGridDefinition* model = object->getOlapGridDefinition();
        for (const char16_t* name : {u"Time", u"Geography"}) {
            RDOlapDimensionFieldDefinition* dimension = nullptr;
            const CString matching = CString(u"[") + CString(name) + CString(u"]");
            ASSERT_EQ(fields->findOrCreateDimensionField(info, name, &matching, dimension), Status::Ok);
            RDOlapGenerationFieldDefinition* generation = nullptr;
            ASSERT_EQ(fields->findOrCreateGenerationField(dimension, 1, generation), Status::Ok);
            RDOlapDimensionSelection* selection = RDOlapDimensionSelection::createNamed(name);
            // The name is a plain character pointer, so both sides are wrapped to compare the text
            // and not the addresses. Time becomes the one row and Geography the one column.
            if (CString(name) == CString(u"Time")) {
                auto* row = new RDOlapGridRow(model, 0);
                row->setGenerationField(generation);
                row->setSelection(selection);
                ASSERT_EQ(model->addRow(row), Status::Ok);
            } else {
                auto* column = new RDOlapGridColumn(model, 0);
                column->setGenerationField(generation);
                column->setSelection(selection);
                ASSERT_EQ(model->addColumn(column), Status::Ok);
            }
            // Gives up the reference from createNamed(), as build() does, after the row or column
            // has been given the selection.
            selection->release();
        }
        model->setViewpoint(sales.view.get());
        ASSERT_TRUE(document->OnSaveDocument(file)) << GetCurrentError().getCode();
    }
    auto reopened = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(reopened->OnOpenDocument(file));
    RDReportDefinition* definition = reopened->getReportDefinition();
    ASSERT_EQ(definition->getOlapGridObjectCount(), 1);
    auto* object = dynamic_cast<RDOlapGridObject*>(definition->getOlapGridObjectAt(0));
    ASSERT_NE(object, nullptr);
    RDOlapGridDefinition* model = object->getOlapGridDefinition();
    ASSERT_EQ(model->getRowGroupingCount(), 1);
    ASSERT_EQ(model->getColumnGroupingCount(), 1);
    EXPECT_EQ(static_cast<RDOlapGridRow*>(model->getRowGrouping(0))->getSelection()->getDimensionName(),
        CString(u"Time"));
    EXPECT_EQ(static_cast<RDOlapGridColumn*>(model->getColumnGrouping(0))->getSelection()->getDimensionName(),
        CString(u"Geography"));
    EXPECT_EQ(chainDepth(*object), 1);
    ASSERT_NE(model->getCubeInfo(), nullptr);
    // The grid's cube and the report's cube have to be one entry: reading the grid back must not
    // add a second.
    EXPECT_EQ(definition->getOlapCubeManager()->getCubes().getSize(), 1);
}

} // namespace

namespace {

// Writes the legacy form by hand into memory, reads it with serialize() and checks what the grid
// and the report's cube list hold afterwards. That form can only be read, as the end of the test
// shows.
TEST_F(OlapGridRecordsTest, TheLegacyFormIsReadWithOrWithoutItsOlapPart)
{
    // The cube of the OLAP part: none, one the read makes, or a reference
    // back to the one the report listed before (entry 1 of the archive).
    enum class Cube { none, made, listed };
    struct Case {
        const char* what;
        int32_t tailVersion; // -1: no OLAP part
        uint32_t status;
        uint16_t fetchOption;
        Cube cube = Cube::none;
    };
    const Case cases[] = {
        {"no OLAP part", -1, Status::Ok, 1},
        {"an OLAP part without a cube or conditions", 0x500, Status::Ok, 0},
        {"another version", 0x501, Status::BadVersion, 1},
        {"a cube the read makes", 0x500, Status::Ok, 0, Cube::made},
        {"a cube the report listed before", 0x500, Status::Ok, 0, Cube::listed},
    };
    RDOLAPCubeManager* reportCubes = report.definition->getOlapCubeManager();
    RDOlapCubeInfo* listed = nullptr;
    // This cube stays in the list for all cases and is the one that the back reference has to
    // resolve to.
    ASSERT_EQ(RDOLAPCubeManager::findOrAddFromTexts(
                  *reportCubes, u"OLE DB for OLAP", u"Sales", nullptr, u"Sales", u"sales.xml", listed),
        Status::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, because the cube made by one case stays in the report's list
        // for those after it.
        const int32_t cubesBefore = reportCubes->getCubes().getSize();
        CSMemFile file;
        {
            CSArchive archive(&file, CArchive::store, 4096);
            uint32_t status = legacygrid::writeReportObjectBody(archive, SIZE{3000, 1200});
            for (uint16_t word : {uint16_t{1280}, uint16_t{1}, uint16_t{0}})
                status = status ? status : archive.writeWordSafe(word);
            status = status ? status : archive.writeDwordSafe(0);
            for (int32_t value : {500, 700, 0, 0})
                status = status ? status : archive.writeLongSafe(value);
            ASSERT_EQ(status, Status::Ok);
            legacygrid::ListWriter out(archive);
            // Three empty lists end the part that every case has. With a tail version of -1 the
            // archive stops here, and the read has to accept that as a grid without an OLAP part.
            for (int32_t list = 0; list < 3; ++list)
                out.count(0);
            if (c.tailVersion >= 0) {
                // The part opens with its version. The cases accept 0x500, which is the 1280
                // written near the start of the body, and refuse 0x501 with BadVersion.
                out.word(static_cast<uint16_t>(c.tailVersion));
                olaplegacy::LegacyOlapImage cube;
                if (c.cube == Cube::made)
                    cube.newCube(u"other.xml");
                else
                    cube.reference(c.cube == Cube::listed ? 1 : olaplegacy::kNullTag);
                cube.write(archive);
                // An empty count and a zero word close the part. The cases that read it expect
                // fetch option 0, while a grid without the part has 1.
                out.count(0);
                out.word(0);
            }
            ASSERT_EQ(out.status(), Status::Ok);
            // Closing writes out what the archive still buffers; it has to happen before the file
            // is rewound and read.
            archive.Close();
        }
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
        std::unique_ptr<RDOlapGridObject> object(new RDOlapGridObject(section));
        CSArchive archive(&file, CArchive::load, 4096);
        archive.m_pDocument = report.document;
        // The order of the two calls sets the entry numbers: 0 stands for null, so the listed cube
        // becomes entry 1 and the grid entry 2. Swapped, the stored reference 1 would lead to the
        // grid itself.
        uint32_t status = archive.mapObjectSafe(listed);
        status = status ? status : archive.mapObjectSafe(object.get());
        status = status ? status : object->serialize(archive);
        archive.Abort();
        EXPECT_EQ(status, c.status);
        ClearCurrentError();
        // After a refused version the object is only partly read, so its contents are not looked
        // at.
        if (c.status != Status::Ok)
            continue;
        EXPECT_EQ(object->getOlapGridDefinition()->getFetchOption(), c.fetchOption);
        ASSERT_NE(object->getSectionHeading(), nullptr);
        EXPECT_EQ(object->getSectionHeading()->getPlacement(), RDOlapGridHeading::NotPlaced);
        EXPECT_EQ(chainDepth(*object), 1) << "a fresh viewpoint";
        // A cube read joins the report's list once, which owns it.
        RDOlapCubeInfo* cube = object->getOlapGridDefinition()->getCubeInfo();
        EXPECT_EQ(cube == nullptr, c.cube == Cube::none);
        EXPECT_EQ(reportCubes->getCubes().getSize(), cubesBefore + (c.cube == Cube::made ? 1 : 0));
        if (c.cube == Cube::made) {
            // The old size is the index of the entry just appended: with 2 cubes before, the new
            // one is at index 2 and the size is 3.
            EXPECT_EQ(reportCubes->getCubes().getInfo(cubesBefore), cube);
            EXPECT_EQ(cube->getPlainConnectionString(), CString(u"other.xml"));
        }
        if (c.cube == Cube::listed) {
            // A pointer comparison again: the reference must give back the listed cube itself, and
            // the size check above has shown that no entry was added.
            EXPECT_EQ(cube, listed);
        }
    }
    CSMemFile file;
    CSArchive storing(&file, CArchive::store, 4096);
    // serialize() on a storing archive is refused, so grids are written only through store(). The
    // archive is then aborted, as there is nothing in it to keep.
    EXPECT_EQ(grid->serialize(storing), Status::NotSupported);
    storing.Abort();
}

} // namespace
