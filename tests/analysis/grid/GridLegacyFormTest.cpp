/*
 * Checks that groups, cells, whole row and column lists and field grids load correctly from the
 * legacy archive form, and that damaged or shortened input ends with an error status. Each stream
 * is built by a writer function, kept as plain bytes by LegacyStream and read back into a live
 * object through a loading archive. The grid object travels first and is stored in full once;
 * later mentions are references back to it, through which loaded groups and cells find the
 * definition under test. The writers spell out the field order by hand, so they must change
 * together with the order the readers expect.
 */
#include "analysis/grid/RDFieldGrid.h"
#include "analysis/grid/RDGridCell.h"
#include "analysis/grid/RDGridGroup.h"
#include "platform/mfc/files/CFile.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/analysis/grid/GridTestSupport.h"
#include "tests/analysis/grid/LegacyGridWriter.h"

using namespace gridtest;

// The grid object of a legacy archive: a stored class that answers the
// definition its groups and cells belong to.
class LegacyGridObjectStandIn : public CSObject, public FixedMetricsOwner {
    DECLARE_SERIAL(LegacyGridObjectStandIn)
public:
    // Adds no bytes of its own, so the stream holds only what the archive writes to identify the
    // object, and the next value follows directly.
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(LegacyGridObjectStandIn, CSObject, 1)

// The stored classes of a grid's rows, columns and cells.
class LegacyRowStandIn : public RDGridRow {
    DECLARE_SERIAL(LegacyRowStandIn)
};
IMPLEMENT_SERIAL(LegacyRowStandIn, RDGridRow, 1)
class LegacyColumnStandIn : public RDGridColumn {
    DECLARE_SERIAL(LegacyColumnStandIn)
};
IMPLEMENT_SERIAL(LegacyColumnStandIn, RDGridColumn, 1)
class LegacyCellStandIn : public gridtest::StackedCell {
    DECLARE_SERIAL(LegacyCellStandIn)
};
// The runtime class chain goes straight to RDGridCell, although the C++ base is StackedCell,
// because StackedCell declares no runtime class that could be named here.
IMPLEMENT_SERIAL(LegacyCellStandIn, RDGridCell, 1)

namespace {

// Bytes written through a storing legacy archive, read back whole or cut.
class LegacyStream {
public:
    // Closes the archive before the bytes are copied, because a storing archive holds output in
    // its buffer until it is flushed. A failed write is reported with EXPECT, since the ASSERT
    // macros return from the function and cannot be used in a constructor.
    explicit LegacyStream(const std::function<uint32_t(CSArchive&)>& write)
    {
        CSMemFile file;
        {
            CSArchive archive(&file, CArchive::store, 4096);
            EXPECT_EQ(write(archive), Status::Ok);
            archive.Close();
        }
        const BYTE* data = file.data();
        // A file that was never written to may answer null; `bytes` then stays empty.
        if (data)
            bytes.assign(data, data + file.getLength());
    }

    // Reads the first `length` bytes (all by default): the grid object
    // first, as the archive meets it before its groups and cells, then
    // `read` with the read grid object answering `definition`.
    uint32_t read(RDGridObjectDefinition* definition, const std::function<uint32_t(CSArchive&)>& read,
        size_t length = SIZE_MAX, CSSlipStreamDocument* sideStreams = nullptr)
    {
        CSMemFile file;
        // A length beyond the stored bytes is clamped to them, so SIZE_MAX means the whole stream.
        // With length 0 the file stays empty, and already the grid object cannot be read.
        const size_t used = std::min(length, bytes.size());
        if (used > 0) {
            EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(used)), Status::Ok);
        }
        // Writing left the file position at the end; without this step the archive would find
        // nothing to load.
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        archive.setSlipStreamDocument(sideStreams);
        CObject* grid = nullptr;
        uint32_t status = archive.readObjectSafe(RUNTIME_CLASS(LegacyGridObjectStandIn), grid);
        // Owns the read object on every path out of this function. It dies when the read ends,
        // while `definition` is only lent to it and must outlive whatever `read` fills.
        std::unique_ptr<CObject> owned(grid);
        if (status == Status::Ok) {
            // The definition has to be in place before `read` runs: the reference back at the end
            // of a group or cell resolves to this same object, which then answers it from
            // getGridDefinition.
            if (auto* standIn = dynamic_cast<LegacyGridObjectStandIn*>(grid))
                standIn->gridDefinition = definition;
            status = read(archive);
        }
        // Abort closes the archive without throwing, which matters after a cut stream has left the
        // reading half done.
        archive.Abort();
        return status;
    }

    // Public so that the tests can run through each shorter length of the stream.
    std::vector<BYTE> bytes;
};

using legacygrid::writeGroupOptions;
using legacygrid::writeReportObject;

// The defaults describe a complete, valid group, and a case names only what differs. The cases
// fill the members by position, so the order of the fields must not change.
struct LegacyGroup {
    uint16_t version = 0x500;
    uint32_t colour = 0x12345678;
    bool withHeading = true;
    bool withLabel = true;
    // The heading's reference names the grid object, no report object.
    bool strangerHeading = false;
};

// A reference back to an object read before where the reader owns what it
// reads: the archive's bad index.
constexpr uint32_t kReferenceWhereOwned = Status::ArchiveExceptionBase + CArchiveException::badIndex;

constexpr SIZE kHeadingSize{700, 240};
// Differs from the label size 1500 by 260 that writeGroup stores separately, so a test can tell
// whether a group took its size from the stored numbers or from the label object.
constexpr SIZE kLabelSize{1440, 230};

// What the archive holds before a group's condition: the grid object, the
// version, colour, band, an empty cell list and the heading.
uint32_t writeBand(CSArchive& archive, const LegacyGroup& group, const CObject& grid)
{
    uint32_t status = archive.writeObjectSafe(&grid);
    status = status ? status : archive.writeWordSafe(group.version);
    status = status ? status : archive.writeDwordSafe(group.colour);
    // Width and height come first, then x and y in the next pair; the negative x shows that the
    // sign survives the trip.
    status = status ? status : archive.writePairSafe(3000, 400);
    status = status ? status : archive.writePairSafe(-20, 1200);
    status = status ? status : archive.writeLongSafe(0);
    if (status)
        return status;
    // Tested before withHeading, so it wins when both are set. The grid was already written above,
    // which turns this write into a reference back instead of a second object.
    if (group.strangerHeading)
        return archive.writeObjectSafe(&grid);
    return group.withHeading ? writeReportObject(archive, kHeadingSize) : archive.writeObjectSafe(nullptr);
}

// A missing label is still written, as a null object, so its slot stays in the stream and the
// fields after it do not shift.
uint32_t writeLabel(CSArchive& archive, const LegacyGroup& group)
{
    return group.withLabel ? writeReportObject(archive, kLabelSize) : archive.writeObjectSafe(nullptr);
}

// The form of a plain group: after the band come one word for the condition, the label object, the
// label's size, the counted word and finally the reference to the grid object.
uint32_t writeGroup(CSArchive& archive, const LegacyGroup& group, const CObject& grid)
{
    uint32_t status = writeBand(archive, group, grid);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0xBEEF)); // the condition's part
    status = status ? status : writeLabel(archive, group);
    status = status ? status : archive.writeLongSafe(1500);
    status = status ? status : archive.writeLongSafe(260);
    // The counted word; zero makes the loaded group answer false from isCounted.
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0));
    return status ? status : archive.writeObjectSafe(&grid);
}

// Unlike writeGroup, this form carries group options in place of the condition's word, and neither
// a label size nor a counted word. The reader therefore has to leave those values alone or derive
// them from the label.
uint32_t writeCrossTabGroup(CSArchive& archive, const LegacyGroup& group, const CObject& grid)
{
    uint32_t status = writeBand(archive, group, grid);
    status = status ? status : writeGroupOptions(archive);
    status = status ? status : writeLabel(archive, group);
    return status ? status : archive.writeObjectSafe(&grid);
}

// `colour` is the value expected after loading, which can differ from the one in `group`; it is
// not looked at when the expected status is a failure.
struct GroupCase {
    const char* name;
    LegacyGroup group;
    uint32_t status;
    uint32_t colour;
};

class LegacyGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(LegacyGroupTest, AVersionFiveGroupReadsItsBandObjectsAndDefinition)
{
    const GroupCase& c = GetParam();
    LegacyGridObjectStandIn grid;
    LegacyStream stream([&](CSArchive& archive) { return writeGroup(archive, c.group, grid); });
    StackedDefinition definition;
    RDGridRow row;
    auto* condition = new FieldCondition;
    // The condition has to be set before the read, because the group hands it the archive to read
    // its own word. The local pointer is kept to look at that word afterwards.
    row.setCondition(condition);
    const uint32_t status = stream.read(&definition, [&](CSArchive& archive) { return row.serialize(archive); });
    EXPECT_EQ(status, c.status);
    // A refused group may have been filled in part, so nothing is promised about its values.
    if (c.status != Status::Ok)
        return;
    EXPECT_EQ(row.getColour(), c.colour);
    EXPECT_EQ(row.getWidth(), 3000);
    EXPECT_EQ(row.getHeight(), 400);
    EXPECT_EQ(row.getX(), -20);
    EXPECT_EQ(row.getY(), 1200);
    EXPECT_EQ(row.getCells().getSize(), 0);
    EXPECT_EQ(condition->legacyWord, 0xBEEF) << "the condition read its own part";
    // Presence is compared first, so the size checks below may be skipped only when the case
    // really has no heading.
    ASSERT_EQ(row.getHeading() != nullptr, c.group.withHeading);
    if (row.getHeading()) {
        EXPECT_EQ(row.getHeading()->getWidth(), kHeadingSize.cx);
        EXPECT_EQ(row.getHeading()->getHeight(), kHeadingSize.cy);
    }
    ASSERT_EQ(row.getTotalLabel() != nullptr, c.group.withLabel);
    if (row.getTotalLabel()) {
        EXPECT_EQ(row.getTotalLabel()->getWidth(), kLabelSize.cx);
    }
    EXPECT_EQ(row.getTotalLabelWidth(), 1500) << "the stored size, not the label's";
    EXPECT_EQ(row.getTotalLabelHeight(), 260);
    EXPECT_FALSE(row.isCounted());
    EXPECT_EQ(row.getDefinition(), &definition) << "the grid object's definition";
}

// The stored 0x12345678 comes back as 0x345678, without its top byte, while 0xFFFFFFFF is kept
// whole and 0xFF is unchanged. Versions on both sides of 0x500, 0x501 and 0x400, are refused. In
// the last case the heading slot refers back to the grid object, which fails because a heading
// must be a new object that the group can own.
INSTANTIATE_TEST_SUITE_P(Groups, LegacyGroupTest,
    ::testing::Values(GroupCase{"whole", LegacyGroup{}, Status::Ok, 0x345678},
        GroupCase{"noColour", LegacyGroup{0x500, 0xFFFFFFFF}, Status::Ok, 0xFFFFFFFF},
        GroupCase{"noObjects", LegacyGroup{0x500, 0xFF, false, false}, Status::Ok, 0xFF},
        GroupCase{"newerVersion", LegacyGroup{0x501}, Status::BadVersion, 0},
        GroupCase{"olderVersion", LegacyGroup{0x400}, Status::BadVersion, 0},
        GroupCase{"headingReferringBack", LegacyGroup{0x500, 0, true, true, true}, kReferenceWhereOwned, 0}),
    [](const auto& info) { return info.param.name; });

// The reference to the grid object is the last thing in both forms, so even a stream that lacks
// just its final byte is incomplete and must not report Ok.
TEST(LegacyGridForm, EveryCutOfAGroupOrACellEndsWithAStatus)
{
    LegacyGridObjectStandIn grid;
    LegacyStream group([&](CSArchive& archive) { return writeGroup(archive, LegacyGroup{}, grid); });
    LegacyStream crossTab([&](CSArchive& archive) { return writeCrossTabGroup(archive, LegacyGroup{}, grid); });
    // Guards the loop below, which would pass without checking anything if the writer had produced
    // no bytes.
    ASSERT_GT(group.bytes.size(), 40u);
    StackedDefinition definition;
    for (size_t length = 0; length < group.bytes.size(); ++length) {
        // A new column for each length, so that nothing left by one failed read can help the next.
        // The first loop loads columns and the second rows, which covers both kinds of group.
        RDGridColumn column;
        column.setCondition(new FieldCondition);
        EXPECT_NE(group.read(&definition, [&](CSArchive& archive) { return column.serialize(archive); }, length),
            Status::Ok)
            << length;
    }
    for (size_t length = 0; length < crossTab.bytes.size(); ++length) {
        RDGridRow row;
        RDGroupOptions options;
        EXPECT_NE(crossTab.read(&definition,
                      [&](CSArchive& archive) { return RDGridGroup::loadLegacyGroup(archive, row, options); }, length),
            Status::Ok)
            << length;
    }
}

// Both serialize methods refuse a storing archive with a status of their own, so a caller cannot
// take the legacy form for one that can be written.
TEST(LegacyGridForm, AGroupOnlyLoadsFromALoadingArchive)
{
    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 4096);
    RDGridRow row;
    StackedCell cell;
    EXPECT_EQ(row.serialize(archive), Status::NotSupported);
    EXPECT_EQ(cell.serialize(archive), Status::NotSupported);
    archive.Abort();
}

// Side streams in memory: the one of the group index holds `index`.
class IndexSideStream : public CSSlipStreamDocument {
public:
    bool hasSideStream(const CString&, uint16_t id) override { return id == 1290 && present; }
    CFile* openSideStream(const CString&, uint16_t, bool) override
    {
        // Each opening makes a new one-byte file and rewinds it, because the write leaves the
        // position behind the index.
        auto* file = new CMemFile;
        file->Write(&index, 1);
        file->SeekToBegin();
        return file;
    }
    bool present = true;
    BYTE index = 9;
};

TEST(LegacyGridForm, TheIndexComesFromItsSideStreamWhenTheArchiveHasOne)
{
    LegacyGridObjectStandIn grid;
    LegacyStream stream([&](CSArchive& archive) { return writeGroup(archive, LegacyGroup{}, grid); });
    StackedDefinition definition;
    for (bool present : {true, false}) {
        IndexSideStream sides;
        sides.present = present;
        // Starts with index 4, so the two outcomes differ: 9 when the side stream supplies the
        // index, 4 when there is none and the row keeps its own.
        RDGridRow row(nullptr, 4);
        row.setCondition(new FieldCondition);
        ASSERT_EQ(stream.read(
                      &definition, [&](CSArchive& archive) { return row.serialize(archive); }, SIZE_MAX, &sides),
            Status::Ok);
        EXPECT_EQ(row.getIndex(), present ? 9 : 4) << present;
    }
}

// Covers what this shorter form leaves out: the label size falls back on the label object, the
// counted flag stays as it was, and a group without an alias takes the formula name of its
// condition's field.
TEST(LegacyGridForm, ACrossTabGroupReadsItsOptionsAndTakesTheLabelsSizeAndTheFieldsName)
{
    LegacyGridObjectStandIn grid;
    StackedDefinition definition;
    RDFieldDefinition field;
    field.setName(u"Region");
    for (bool withLabel : {true, false}) {
        LegacyGroup group;
        group.withLabel = withLabel;
        LegacyStream stream([&](CSArchive& archive) { return writeCrossTabGroup(archive, group, grid); });
        RDGridColumn column;
        column.setCondition(new FieldCondition(&field));
        // Values unlike any in the stream. With a label they give way to 1440 by 230; without one,
        // 11 by 12 must survive the load.
        column.setTotalLabelSize(11, 12);
        column.setCounted(false);
        RDGroupOptions options;
        ASSERT_FALSE(options.isAttached());
        ASSERT_EQ(stream.read(&definition,
                      [&](CSArchive& archive) { return RDGridGroup::loadLegacyGroup(archive, column, options); }),
            Status::Ok);
        EXPECT_TRUE(options.isAttached());
        EXPECT_EQ(options.getTopN(), 5) << "the options read their own part";
        EXPECT_EQ(column.getColour(), 0x345678u);
        EXPECT_EQ(column.getDefinition(), &definition);
        EXPECT_EQ(column.getTotalLabelWidth(), withLabel ? kLabelSize.cx : 11);
        EXPECT_EQ(column.getTotalLabelHeight(), withLabel ? kLabelSize.cy : 12);
        EXPECT_FALSE(column.isCounted()) << "this form has no counted word";
        EXPECT_FALSE(field.getFormulaName().IsEmpty());
        EXPECT_EQ(column.getAlias(), field.getFormulaName());
    }
    // A group that has its alias keeps it.
    LegacyStream stream([&](CSArchive& archive) { return writeCrossTabGroup(archive, LegacyGroup{}, grid); });
    RDGridRow row;
    row.setCondition(new FieldCondition(&field));
    // Set before the load, so the alias is not empty when the reader would otherwise fill it from
    // the field.
    row.setAlias(u"Mine");
    RDGroupOptions options;
    ASSERT_EQ(stream.read(&definition,
                  [&](CSArchive& archive) { return RDGridGroup::loadLegacyGroup(archive, row, options); }),
        Status::Ok);
    EXPECT_EQ(row.getAlias(), CString(u"Mine"));
}

struct CellCase {
    const char* name;
    uint16_t version;
    uint32_t status;
};

class LegacyCellTest : public ::testing::TestWithParam<CellCase> {};

// Writes a cell in its stored order: version, horizontal and vertical margin, one further word,
// position, size and the reference to the grid object.
TEST_P(LegacyCellTest, AVersionFiveCellReadsItsMarginsPlaceSizeAndDefinition)
{
    const CellCase& c = GetParam();
    LegacyGridObjectStandIn grid;
    LegacyStream stream([&](CSArchive& archive) {
        uint32_t status = archive.writeObjectSafe(&grid);
        status = status ? status : archive.writeWordSafe(c.version);
        status = status ? status : archive.writeLongSafe(60);
        status = status ? status : archive.writeLongSafe(-5);
        // No expectation looks at this word, but the position and size after it come out right
        // only if the reader consumes exactly these two bytes.
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x7777));
        status = status ? status : archive.writePairSafe(300, 900);
        status = status ? status : archive.writePairSafe(1100, 420);
        return status ? status : archive.writeObjectSafe(&grid);
    });
    StackedDefinition definition;
    StackedCell cell;
    EXPECT_EQ(stream.read(&definition, [&](CSArchive& archive) { return cell.serialize(archive); }), c.status);
    if (c.status == Status::Ok) {
        EXPECT_EQ(cell.getHorizontalMargin(), 60);
        EXPECT_EQ(cell.getVerticalMargin(), -5);
        EXPECT_EQ(cell.getX(), 300);
        EXPECT_EQ(cell.getY(), 900);
        EXPECT_EQ(cell.getWidth(), 1100);
        EXPECT_EQ(cell.getHeight(), 420);
        EXPECT_EQ(cell.getDefinition(), &definition);
    } else {
        // The version is refused before the reference at the end is reached, so the cell never
        // receives a definition.
        EXPECT_EQ(cell.getDefinition(), nullptr);
    }
    // Runs for the refused version too: there a cut fails either for lack of bytes or on the
    // version, and in neither case may it report Ok.
    for (size_t length = 0; length < stream.bytes.size(); ++length) {
        StackedCell cut;
        EXPECT_NE(stream.read(&definition, [&](CSArchive& archive) { return cut.serialize(archive); }, length),
            Status::Ok)
            << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, LegacyCellTest,
    ::testing::Values(CellCase{"whole", 0x500, Status::Ok}, CellCase{"newerVersion", 0x700, Status::BadVersion}),
    [](const auto& info) { return info.param.name; });

// Two rows and one column: the cells list, the rows (each with its cell),
// the column (with both); with `strangerRow` a cell stands in the row list.
uint32_t writeLists(CSArchive& archive, const CObject& grid, bool strangerRow)
{
    legacygrid::ListWriter out(archive, grid);
    out.count(2);
    const uint16_t first = out.cell(RUNTIME_CLASS(LegacyCellStandIn), 10);
    const uint16_t second = out.cell(RUNTIME_CLASS(LegacyCellStandIn), 20);
    // The stranger is counted as a row, so the reader meets it as the second of three entries
    // instead of stopping before it.
    out.count(strangerRow ? 3 : 2);
    out.group(RUNTIME_CLASS(LegacyRowStandIn), RDGridGroup::NoColour, {first});
    // Writes the bare number of the second cell where a row object is due, which the archive reads
    // as a reference back.
    if (strangerRow)
        out.word(second);
    out.group(RUNTIME_CLASS(LegacyRowStandIn), RDGridGroup::NoColour, {second});
    out.count(1);
    out.group(RUNTIME_CLASS(LegacyColumnStandIn), RDGridGroup::NoColour, {first, second});
    return out.status();
}

TEST(LegacyGridForm, TheListsLoadInOrderAndEveryGroupRelinksItsCells)
{
    LegacyGridObjectStandIn grid;
    LegacyStream stream([&](CSArchive& archive) { return writeLists(archive, grid, false); });
    StackedDefinition definition;
    // The same definition takes the lists and is answered by the grid object, so the loaded groups
    // and cells must point back at it.
    ASSERT_EQ(stream.read(&definition, [&](CSArchive& archive) { return definition.loadListsLegacy(archive); }),
        Status::Ok);
    ASSERT_EQ(definition.getCellCount(), 2);
    ASSERT_EQ(definition.getRowGroupingCount(), 2);
    ASSERT_EQ(definition.getColumnGroupingCount(), 1);
    RDGridColumn* column = definition.getColumnGrouping(0);
    // With a single column, cell r lies in row r and is also entry r of the column: cell 0 has x
    // 10 and cell 1 has x 20.
    for (int32_t r = 0; r < 2; ++r) {
        const RDGridCell* cell = definition.getCellAt(r);
        EXPECT_EQ(cell->getX(), 10 * (r + 1)) << "the cells in their stored order";
        EXPECT_EQ(cell->getRow(), definition.getRowGrouping(r)) << r;
        EXPECT_EQ(cell->getColumn(), column) << r;
        EXPECT_EQ(cell->getDefinition(), &definition);
        EXPECT_EQ(definition.getRowGrouping(r)->getDefinition(), &definition);
        EXPECT_EQ(column->getCells().cell(r), cell);
    }

    // A reference back to a cell where a row belongs is damage (the
    // definition owns its rows); the rows before it stay.
    LegacyStream damaged([&](CSArchive& archive) { return writeLists(archive, grid, true); });
    StackedDefinition refused;
    EXPECT_EQ(damaged.read(&refused, [&](CSArchive& archive) { return refused.loadListsLegacy(archive); }),
        kReferenceWhereOwned);
    EXPECT_EQ(refused.getRowGroupingCount(), 1);
    EXPECT_EQ(refused.getColumnGroupingCount(), 0) << "nothing is read after the failure";

    for (size_t length = 0; length < stream.bytes.size(); ++length) {
        StackedDefinition cut;
        EXPECT_NE(stream.read(&cut, [&](CSArchive& archive) { return cut.loadListsLegacy(archive); }, length),
            Status::Ok)
            << length;
        // A failed load may leave cells behind, but never an empty place in the list, so that code
        // walking it after an error needs no null check.
        for (int32_t i = 0; i < cut.getCellCount(); ++i)
            EXPECT_NE(cut.getCellAt(i), nullptr) << length;
    }
}

// `valueType` is the expected result, where -1 means that the lookup left the caller's value
// untouched.
struct NamedGroupCase {
    const char* name;
    const char16_t* alias;
    bool found;
    bool row;
    int32_t valueType;
};

class GroupByNameTest : public ::testing::TestWithParam<NamedGroupCase> {};

TEST_P(GroupByNameTest, AGroupFoundByItsAliasTellsTheTypeOfItsValues)
{
    const NamedGroupCase& c = GetParam();
    StackedDefinition grid;
    RDFieldDefinition number;
    number.setValueType(7);
    auto* row = new RDGridRow;
    auto* rowCondition = new FieldCondition(&number);
    row->setCondition(rowCondition);
    // Differs from the first column's alias only in case, so a lookup of "BOTH" matches both
    // groups and shows that rows are searched before columns.
    row->setAlias(u"Both");
    auto* column = new RDGridColumn;
    auto* columnCondition = new FieldCondition(&number);
    columnCondition->specifiedOrder = 0x10000; // not set as a 16-bit value
    column->setCondition(columnCondition);
    column->setAlias(u"both");
    auto* ordered = new RDGridColumn;
    auto* orderedCondition = new FieldCondition(&number);
    // With a specified order the lookup reports 11 for the values, not the 7 of the field behind
    // the condition.
    orderedCondition->specifiedOrder = 1;
    ordered->setCondition(orderedCondition);
    ordered->setAlias(u"Named");
    auto* bare = new RDGridRow;
    bare->setAlias(u"Bare");
    ASSERT_EQ(grid.addRow(row), Status::Ok);
    ASSERT_EQ(grid.addRow(bare), Status::Ok);
    ASSERT_EQ(grid.addColumn(column), Status::Ok);
    ASSERT_EQ(grid.addColumn(ordered), Status::Ok);
    // Starts at -1, which none of the groups yields as a type, so an untouched value can be
    // recognised.
    int32_t valueType = -1;
    const RDGridGroup* found = grid.findGroupByName(CString(c.alias), valueType);
    EXPECT_EQ(found != nullptr, c.found);
    EXPECT_EQ(valueType, c.valueType);
    if (found) {
        EXPECT_EQ(found->isRow(), c.row);
        EXPECT_EQ(found->getAlias().CompareNoCase(CString(c.alias)), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, GroupByNameTest,
    ::testing::Values(NamedGroupCase{"rowBeforeColumn", u"BOTH", true, true, 7},
        NamedGroupCase{"specifiedOrderIsString", u"named", true, false, 11},
        NamedGroupCase{"noConditionLeavesTheType", u"Bare", true, true, -1},
        NamedGroupCase{"unknown", u"Nothing", false, false, -1}),
    [](const auto& info) { return info.param.name; });

// `count` is the total of objects stored ahead of the rows. It is set apart from the objects
// really written, so a case can make the two disagree.
struct FieldGridCase {
    const char* name;
    uint16_t version;
    uint16_t count;
    // 1: a reference back to the grid object in a row; 2: a new object of
    // another class there.
    int32_t stranger;
    uint32_t status;
};

class LegacyFieldGridTest : public ::testing::TestWithParam<FieldGridCase> {};

// Writes version, spacings, total, number of rows, and then for each row its length followed by
// its objects. The heights 100, 200 and 300 number the objects in reading order.
TEST_P(LegacyFieldGridTest, AVersionFiveFieldGridReadsItsRowsOfObjects)
{
    const FieldGridCase& c = GetParam();
    LegacyGridObjectStandIn grid;
    // Two objects in row 0, one in row 1; the objects 100 twips taller each.
    LegacyStream stream([&](CSArchive& archive) {
        uint32_t status = archive.writeObjectSafe(&grid);
        status = status ? status : archive.writeWordSafe(c.version);
        status = status ? status : archive.writeLongSafe(30);
        status = status ? status : archive.writeLongSafe(40);
        status = status ? status : archive.writeWordSafe(c.count);
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(2));
        // Row 0 announces the stranger as a third entry, so the reader comes upon it between the
        // two real objects.
        status = status ? status : archive.writeLongSafe(c.stranger ? 3 : 2);
        status = status ? status : writeReportObject(archive, SIZE{900, 100});
        // Has an address of its own, so the archive stores it as a new object, whereas `grid`
        // would become a reference. It must live until the writing is done, since the archive
        // recognises objects by address.
        LegacyGridObjectStandIn another;
        if (c.stranger)
            status = status ? status : archive.writeObjectSafe(c.stranger == 1 ? &grid : &another);
        status = status ? status : writeReportObject(archive, SIZE{900, 200});
        status = status ? status : archive.writeLongSafe(1);
        return status ? status : writeReportObject(archive, SIZE{900, 300});
    });
    StackedDefinition definition;
    // Given an orientation up front, so the check below shows that loading leaves it alone.
    RDFieldGrid fieldGrid(RDFieldGrid::SideBySide);
    EXPECT_EQ(stream.read(&definition, [&](CSArchive& archive) { return fieldGrid.serialize(archive); }), c.status);
    if (c.status == Status::Ok) {
        EXPECT_EQ(fieldGrid.getHorizontalSpacing(), 30);
        EXPECT_EQ(fieldGrid.getVerticalSpacing(), 40);
        EXPECT_EQ(fieldGrid.getOrientation(), RDFieldGrid::SideBySide) << "not part of this form";
        ASSERT_EQ(fieldGrid.getRowCount(), 2);
        ASSERT_EQ(fieldGrid.getObjectCount(), 3);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(fieldGrid.getObjectAt(i)->getHeight(), 100 * (i + 1)) << i;
        // Objects are numbered row by row: row 0 holds numbers 0 and 1, so the first object of row
        // 1 is number 2.
        EXPECT_EQ(fieldGrid.getObject(1, 0), fieldGrid.getObjectAt(2));
    }
    // Whatever was read stays countable and owned.
    int32_t held = 0;
    // Also runs after a refused load. It relies on getObject answering null past the end of a row,
    // and the objects found this way must add up to the total the grid reports.
    for (int32_t r = 0; r < fieldGrid.getRowCount(); ++r)
        for (int32_t k = 0; fieldGrid.getObject(r, k); ++k)
            ++held;
    EXPECT_EQ(held, fieldGrid.getObjectCount());
    if (c.status != Status::Ok)
        return;
    // Only the whole stream is cut; the other cases have already failed at full length.
    for (size_t length = 0; length < stream.bytes.size(); ++length) {
        RDFieldGrid cut;
        EXPECT_NE(stream.read(&definition, [&](CSArchive& archive) { return cut.serialize(archive); }, length),
            Status::Ok)
            << length;
    }
}

// A total of 4 over rows that hold 3 objects is refused as a bad version. A reference back and a
// new object of a foreign class fail with different statuses: the first in the archive, the second
// because of its class.
INSTANTIATE_TEST_SUITE_P(FieldGrids, LegacyFieldGridTest,
    ::testing::Values(FieldGridCase{"whole", 0x500, 3, 0, Status::Ok},
        FieldGridCase{"countBeyondTheObjects", 0x500, 4, 0, Status::BadVersion},
        FieldGridCase{"referenceBackInARow", 0x500, 3, 1, kReferenceWhereOwned},
        FieldGridCase{"anotherClassInARow", 0x500, 3, 2, Status::BadVersion},
        FieldGridCase{"newerVersion", 0x700, 3, 0, Status::BadVersion}),
    [](const auto& info) { return info.param.name; });

} // namespace
