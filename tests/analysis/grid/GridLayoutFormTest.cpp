#include "analysis/grid/RDFieldGrid.h"
#include "analysis/grid/RDGridStyle.h"
#include "foundation/object/CSArchive.h"
#include "tests/analysis/grid/GridTestSupport.h"

using namespace gridtest;

namespace {

// A memory file written in the plain form by `write` and read back by
// `read`, whose status is answered.
uint32_t throughPlainArchive(const std::function<uint32_t(CSArchive&)>& write,
    const std::function<uint32_t(CSArchive&)>& read, uint32_t keepBytes = 0xFFFFFFFF)
{
    CSMemFile file;
    {
        CSArchive archive(&file, CArchive::store, 4096);
        EXPECT_EQ(write(archive), Status::Ok);
        archive.Close();
    }
    if (keepBytes < file.getLength()) {
        EXPECT_EQ(file.setLength(keepBytes), Status::Ok);
    }
    EXPECT_EQ(file.seekToBegin(), Status::Ok);
    CSArchive archive(&file, CArchive::load, 4096);
    const uint32_t status = read(archive);
    archive.Abort();
    return status;
}

TEST(GridLayoutFormTest, GridLinesAndStyleReadBackTheirPlainForm)
{
    RDGridObjectFormattingOptions options;
    options.setWidth(13, 45);
    options.setStyle(3, 4);
    options.setColour(9, 0x123456);
    options.setShown(16, true);
    RDGridObjectFormattingOptions copy;
    ASSERT_EQ(throughPlainArchive([&](CSArchive& a) { return options.writeLayout(a); },
                  [&](CSArchive& a) { return copy.readLayout(a); }),
        Status::Ok);
    EXPECT_EQ(copy, options);

    RDGridStyle style;
    style.showGridLines = 0;
    style.gridValue = 0xDEADBEEF;
    style.suppressEmptyColumns = 1;
    style.rowTotalsOnLeft = 1;
    style.indentRowLabels = 1;
    style.rowLabelIndent = -20;
    RDGridStyle read;
    ASSERT_EQ(throughPlainArchive([&](CSArchive& a) { return style.writeLayout(a); },
                  [&](CSArchive& a) { return read.readLayout(a); }),
        Status::Ok);
    EXPECT_EQ(read.showGridLines, 0);
    EXPECT_EQ(read.showGrid, 1);
    EXPECT_EQ(read.gridValue, 0xDEADBEEFu);
    EXPECT_EQ(read.keepColumnsTogether, 1);
    EXPECT_EQ(read.suppressEmptyColumns, 1);
    EXPECT_EQ(read.suppressEmptyRows, 0);
    EXPECT_EQ(read.rowTotalsOnLeft, 1);
    EXPECT_EQ(read.indentRowLabels, 1);
    EXPECT_EQ(read.rowLabelIndent, -20);
}

TEST(GridLayoutFormTest, CellsAndGroupsReadBackTheirPlainForm)
{
    StackedDefinition grid;
    ASSERT_EQ(grid.addRow(new RDGridRow), Status::Ok);
    ASSERT_EQ(grid.addColumn(new RDGridColumn), Status::Ok);
    RDGridCell* cell = grid.getCell(0, 0);
    cell->setMargins(30, -40);
    cell->setX(7);
    cell->setY(8);
    cell->setSize(900, 450);
    StackedCell copy;
    ASSERT_EQ(throughPlainArchive([&](CSArchive& a) { return cell->writeLayout(a); },
                  [&](CSArchive& a) { return copy.readLayout(a); }),
        Status::Ok);
    EXPECT_EQ(copy.getHorizontalMargin(), 30);
    EXPECT_EQ(copy.getVerticalMargin(), -40);
    EXPECT_EQ(copy.getX(), 7);
    EXPECT_EQ(copy.getY(), 8);
    EXPECT_EQ(copy.getWidth(), 900);
    EXPECT_EQ(copy.getHeight(), 450);

    RDGridRow* row = grid.getRowGrouping(0);
    row->setTotalLabel(nullptr);
    row->setColour(0xAB112233);
    row->setWidth(1000);
    row->setHeight(-2);
    row->setTotalLabelSize(1440, 300);
    row->setCounted(false);
    row->setAlias(CString(u"Quarter"));
    RDGridRow read;
    read.setTotalLabel(new SizedObject(1, 1));
    ASSERT_EQ(throughPlainArchive([&](CSArchive& a) { return row->writeLayout(a); },
                  [&](CSArchive& a) { return read.readLayout(a, nullptr); }),
        Status::Ok);
    EXPECT_EQ(read.getColour(), 0x112233u) << "the top byte is cleared";
    EXPECT_EQ(read.getWidth(), 1000);
    EXPECT_EQ(read.getHeight(), -2);
    EXPECT_EQ(read.getTotalLabelWidth(), 1440);
    EXPECT_FALSE(read.isCounted());
    EXPECT_EQ(read.getAlias(), CString(u"Quarter"));
    EXPECT_NE(read.getTotalLabel(), nullptr) << "a form without a label leaves the group's own";
}

TEST(GridLayoutFormTest, ACutPlainFormAnswersAStatus)
{
    RDGridStyle style;
    for (uint32_t keep : {0u, 3u, 10u, 25u}) {
        RDGridStyle read;
        EXPECT_NE(throughPlainArchive([&](CSArchive& a) { return style.writeLayout(a); },
                      [&](CSArchive& a) { return read.readLayout(a); }, keep),
            Status::Ok)
            << "kept " << keep;
    }
    RDGridObjectFormattingOptions options;
    RDGridObjectFormattingOptions read;
    EXPECT_NE(throughPlainArchive([&](CSArchive& a) { return options.writeLayout(a); },
                  [&](CSArchive& a) { return read.readLayout(a); }, 12 * 19 + 5),
        Status::Ok);
}

// Adoptions of the formats of read objects, by their marks; fails when
// asked to.
class AdoptingOwner : public FixedMetricsOwner {
public:
    uint32_t adoptFormats(RDReportObject* existing, RDReportObject* read) override;
    std::vector<std::pair<RDReportObject*, int32_t>> adoptions;
    uint32_t failWith = 0;
};

struct FieldGridLayoutCase {
    const char* name;
    int32_t readerObjects;
    uint32_t failAdoption;
    uint32_t status;
};

class FieldGridLayoutTest : public ::testing::TestWithParam<FieldGridLayoutCase> {};

} // namespace

// A summary object of the plain form: its mark, its section when moved.
class LayoutSummaryStandIn : public RDReportObject {
    DECLARE_SERIAL(LayoutSummaryStandIn)
public:
    LayoutSummaryStandIn() : RDReportObject(static_cast<RDSection*>(nullptr)) {}
    // The clipboard form: the class, then the mark.
    uint32_t storeLegacy(CSArchive& archive) override
    {
        if (uint32_t status = archive.writeClassSafe(GetRuntimeClass()))
            return status;
        return archive.writeLongSafe(mark);
    }
    uint32_t loadLegacyForPaste(CSArchive& archive, const RDClipboardData*, RDSection*) override
    {
        return archive.readLongSafe(mark);
    }
    void setSection(RDSection* section) override { movedTo = section; }
    int32_t mark = 0;
    RDSection* movedTo = nullptr;
};
IMPLEMENT_SERIAL(LayoutSummaryStandIn, RDReportObject, 1)
// A plain form makes only the classes a grid allows.
const bool kLayoutSummaryStandInAllowed = (RDGridGroup::allowObjectClass(RUNTIME_CLASS(LayoutSummaryStandIn)), true);

namespace {

uint32_t AdoptingOwner::adoptFormats(RDReportObject* existing, RDReportObject* read)
{
    auto* standIn = dynamic_cast<LayoutSummaryStandIn*>(read);
    EXPECT_NE(standIn, nullptr);
    EXPECT_EQ(standIn ? standIn->movedTo : nullptr, reinterpret_cast<RDSection*>(this)) << "loaded with the section";
    adoptions.push_back({existing, standIn ? standIn->mark : -1});
    return failWith;
}

TEST_P(FieldGridLayoutTest, AFieldGridsObjectsTakeTheFormatsPlacesAndSizesOfThePlainForm)
{
    const FieldGridLayoutCase& c = GetParam();
    RDFieldGrid written(RDFieldGrid::SideBySide);
    written.setSpacing(25, 35);
    for (int32_t i = 0; i < 3; ++i) {
        auto* object = new LayoutSummaryStandIn;
        object->mark = 10 + i;
        object->setTopLeft(POINT{100 * i, 7});
        object->setWidth(500 + i);
        object->setHeight(200 + i);
        ASSERT_EQ(written.addObject(object), Status::Ok);
    }
    RDFieldGrid reader(RDFieldGrid::SideBySide);
    std::vector<RDReportObject*> own;
    for (int32_t i = 0; i < c.readerObjects; ++i) {
        own.push_back(new LayoutSummaryStandIn);
        ASSERT_EQ(reader.addObject(own.back()), Status::Ok);
    }
    AdoptingOwner owner;
    owner.failWith = c.failAdoption;
    auto* section = reinterpret_cast<RDSection*>(&owner);
    EXPECT_EQ(throughPlainArchive([&](CSArchive& a) { return written.writeLayout(a); },
                  [&](CSArchive& a) { return reader.readLayout(a, section, owner); }),
        c.status);
    for (int32_t i = 0; i < c.readerObjects; ++i)
        EXPECT_EQ(reader.getObjectAt(i), own[static_cast<size_t>(i)]) << "the grid keeps its own objects";
    if (c.status != Status::Ok) {
        EXPECT_LE(owner.adoptions.size(), 1u) << "the first failure ends the read";
        return;
    }
    EXPECT_EQ(reader.getHorizontalSpacing(), 25);
    EXPECT_EQ(reader.getVerticalSpacing(), 35);
    ASSERT_EQ(owner.adoptions.size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        const RDReportObject* object = reader.getObjectAt(i);
        EXPECT_EQ(owner.adoptions[static_cast<size_t>(i)].first, object);
        EXPECT_EQ(owner.adoptions[static_cast<size_t>(i)].second, 10 + i) << "the read object in row-major order";
        EXPECT_EQ(object->getTopLeft().x, 100 * i);
        EXPECT_EQ(object->getTopLeft().y, 7);
        EXPECT_EQ(object->getWidth(), 500 + i);
        EXPECT_EQ(object->getHeight(), 200 + i);
    }
    // A cut form ends with a status.
    CSMemFile measure;
    uint32_t length = 0;
    {
        CSArchive archive(&measure, CArchive::store, 4096);
        EXPECT_EQ(written.writeLayout(archive), Status::Ok);
        archive.Close();
        length = measure.getLength();
    }
    for (uint32_t keep = 0; keep < length; ++keep) {
        AdoptingOwner quiet;
        EXPECT_NE(throughPlainArchive([&](CSArchive& a) { return written.writeLayout(a); },
                      [&](CSArchive& a) { return reader.readLayout(a, reinterpret_cast<RDSection*>(&quiet), quiet); },
                      keep),
            Status::Ok)
            << keep;
    }
}

INSTANTIATE_TEST_SUITE_P(FieldGrids, FieldGridLayoutTest,
    ::testing::Values(FieldGridLayoutCase{"whole", 3, 0, Status::Ok},
        FieldGridLayoutCase{"otherCount", 2, 0, Status::BadVersion},
        FieldGridLayoutCase{"adoptionFails", 3, Status::MemoryFull, Status::MemoryFull}),
    [](const auto& info) { return info.param.name; });

} // namespace
