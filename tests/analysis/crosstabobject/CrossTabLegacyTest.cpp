// The cross-tab's legacy (version-5) form: the report object's part, the
// version 1280, the grid number from its side stream when the archive has
// one, the display options, the band sizes and layout origin, then the
// definition's lists of cells, rows and columns.
#include "foundation/files/CSMemFile.h"
#include "platform/mfc/files/CFile.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"
#include "tests/analysis/grid/LegacyGridWriter.h"

#include <algorithm>
#include <vector>

namespace {

using crosstabtest::CrossTabReport;

// Side stream 1290: the grid number, then the index of each group in the
// order they are read (the row, then the column).
class GridNumberStream : public CSSlipStreamDocument {
public:
    // One byte for the number, then index 0 for the single row and index 0 for the single column
    // that writeLegacyCrossTab writes. A form with more groups would need more bytes.
    explicit GridNumberStream(BYTE number) : bytes{number, 0, 0} {}
    // The name is ignored and only the id decides.
    bool hasSideStream(const CString&, uint16_t id) override { return id == 1290; }
    CFile* openSideStream(const CString&, uint16_t, bool) override
    {
        // Each call makes a new file, so the stream can be opened more than once and starts at its
        // first byte each time.
        auto* file = new CMemFile;
        file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Writing leaves the position at the end; without the seek a reader would find no bytes.
        file->SeekToBegin();
        return file;
    }
    std::vector<BYTE> bytes;
};

// The defaults describe a form that reads with Status::Ok. The version 1280 is 0x500, and the
// refusal test changes that word alone.
struct LegacyCrossTab {
    uint16_t version = 1280;
    uint16_t showGrid = 1;
    uint16_t showGridLines = 0;
    uint32_t gridValue = 0x00C0FFEE;
    POINT origin{20, 40};
};

// The two colours differ, so a row and a column read in each other's place would show.
constexpr uint32_t RowColour = 0x00AA00;
constexpr uint32_t ColumnColour = 0x0000BB;

// The grand totals: one cell, its row and its column.
uint32_t writeLegacyCrossTab(CSArchive& archive, const LegacyCrossTab& form)
{
    // Each step runs only while the status is still zero, so the first failure is the one returned
    // and nothing is written after it.
    uint32_t status = legacygrid::writeReportObjectBody(archive, SIZE{3000, 1200});
    status = status ? status : archive.writeWordSafe(form.version);
    status = status ? status : archive.writeWordSafe(form.showGrid);
    status = status ? status : archive.writeWordSafe(form.showGridLines);
    status = status ? status : archive.writeDwordSafe(form.gridValue);
    // The two band sizes; they have to stand before the origin, though no test here compares them
    // after reading.
    status = status ? status : archive.writeLongSafe(500);
    status = status ? status : archive.writeLongSafe(700);
    status = status ? status : archive.writeLongSafe(form.origin.x);
    status = status ? status : archive.writeLongSafe(form.origin.y);
    if (status)
        return status;
    legacygrid::ListWriter out(archive);
    out.count(1);
    // The cell comes first because the row and the column both refer to it by the number returned
    // here.
    const uint16_t cell = out.crossTabCell(RUNTIME_CLASS(RDCrossTabCell), 0);
    out.count(1);
    out.crossTabGroup(RUNTIME_CLASS(RDCrossTabRow), RowColour, {cell});
    out.count(1);
    out.crossTabGroup(RUNTIME_CLASS(RDCrossTabColumn), ColumnColour, {cell});
    return out.status();
}

// The fixture turns a LegacyCrossTab into bytes with write() and loads all or a prefix of them
// with read(), so a test can vary the form, the length and the side stream independently.
class CrossTabLegacyTest : public CrossTabReport {
protected:
    std::vector<BYTE> write(const LegacyCrossTab& form)
    {
        CSMemFile file;
        {
            // The archive buffers up to 4096 bytes, so it is closed and leaves its block before
            // the file's contents are copied out.
            CSArchive archive(&file, CArchive::store, 4096);
            EXPECT_EQ(writeLegacyCrossTab(archive, form), Status::Ok);
            archive.Close();
        }
        const BYTE* data = file.data();
        return data ? std::vector<BYTE>(data, data + file.getLength()) : std::vector<BYTE>();
    }
    // A new cross-tab of the report header reads the first `length` bytes
    // as its own legacy form, entered in the archive's map first as the
    // reader of its section enters it.
    uint32_t read(RDCrossTabObject*& object, const std::vector<BYTE>& bytes, CSSlipStreamDocument* sides,
        size_t length = SIZE_MAX)
    {
        // The object goes into `made` before anything is read, so it is owned by the test even
        // when reading fails, and `object` is set whatever status comes back.
        object = keep(new RDCrossTabObject(section));
        CSMemFile file;
        // The default length, SIZE_MAX, is cut down to the size of the form, which means all of
        // it. A length of 0 writes nothing and the archive opens on an empty file.
        const size_t used = std::min(length, bytes.size());
        if (used > 0) {
            EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(used)), Status::Ok);
        }
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        // The report being read is the archive's document's.
        archive.m_pDocument = report.document;
        // Null stands for an archive without side streams.
        archive.setSlipStreamDocument(sides);
        uint32_t status = archive.mapObjectSafe(object);
        status = status ? status : object->serialize(archive);
        // Abort closes the archive without throwing, which suits a form that may have stopped
        // halfway.
        archive.Abort();
        return status;
    }
};

TEST_F(CrossTabLegacyTest, TheGrandTotalsOfALegacyCrossTabReadBackWithItsOptions)
{
    const LegacyCrossTab form;
    RDCrossTabObject* object = nullptr;
    GridNumberStream number(9);
    ASSERT_EQ(read(object, write(form), &number), Status::Ok);
    const RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    ASSERT_EQ(definition.countRows(), 1);
    ASSERT_EQ(definition.countColumns(), 1);
    ASSERT_EQ(definition.getCellCount(), 1);
    const RDGridCell* cell = definition.getCellAt(0);
    // Pointers are compared, not contents: the cell must be linked to the very row and column the
    // definition holds.
    EXPECT_EQ(cell->getRow(), definition.row(0));
    EXPECT_EQ(cell->getColumn(), definition.column(0));
    EXPECT_EQ(definition.row(0)->getColour(), RowColour);
    EXPECT_EQ(definition.column(0)->getColour(), ColumnColour);
    EXPECT_EQ(definition.row(0)->getDefinition(), &definition);
    const RDCrossTabStyle& style = *object->getCrossTabStyle();
    EXPECT_EQ(style.showGrid, form.showGrid);
    EXPECT_EQ(style.showGridLines, form.showGridLines);
    EXPECT_EQ(style.gridValue, form.gridValue);
    EXPECT_EQ(object->getLayoutOrigin().x, form.origin.x);
    EXPECT_EQ(object->getLayoutOrigin().y, form.origin.y);
    EXPECT_EQ(object->getGridNumber(), 9) << "the stored number, free in the report";
    EXPECT_GE(report.definition->getCrossTabObjectCount(), 1);
    EXPECT_EQ(report.definition->findGridByIdentifier(false, 9), object);
}

TEST_F(CrossTabLegacyTest, TheStoredNumberIsKeptOnlyWhileNoOtherCrossTabHoldsIt)
{
    struct Case {
        const char* name;
        bool sideStream;
        bool taken;
    };
    const Case cases[] = {
        {"a free stored number", true, false},
        {"a stored number another holds", true, true},
        {"no side stream", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RDCrossTabObject* other = nullptr;
        // The other cross-tab takes 200 before the read, so the stored number is already in use
        // when the new one asks for it.
        if (c.taken) {
            other = make();
            ASSERT_NE(other, nullptr);
            other->setGridIdentifier(200);
        }
        GridNumberStream number(200);
        RDCrossTabObject* object = nullptr;
        ASSERT_EQ(read(object, write(LegacyCrossTab{}), c.sideStream ? &number : nullptr), Status::Ok);
        if (c.sideStream && !c.taken) {
            EXPECT_EQ(object->getGridNumber(), 200);
        }
        // The cross-tab already in the report keeps 200 and the one being read has to take another
        // number.
        if (c.taken) {
            EXPECT_NE(object->getGridNumber(), 200);
            EXPECT_EQ(other->getGridNumber(), 200);
        }
        for (int32_t i = 0; i < report.definition->getCrossTabObjectCount(); ++i) {
            const RDReportObject* held = report.definition->getCrossTabObjectAt(i);
            if (held != object) {
                EXPECT_NE(held->getGridIdentifier(), object->getGridNumber()) << "numbers stay distinct";
            }
        }
        made.clear();
        // The legacy part names no section: the cross-tabs leave the list
        // of the report they joined all the same.
        EXPECT_EQ(report.definition->getCrossTabObjectCount(), 0);
    }
}

TEST_F(CrossTabLegacyTest, AnotherVersionACutFormAndAStoringArchiveAreRefused)
{
    RDCrossTabObject* object = nullptr;
    // One version below 0x500 and one just above it. The rest of the form is complete, so only the
    // version word can cause the refusal.
    for (uint16_t version : {uint16_t{0x400}, uint16_t{0x501}}) {
        LegacyCrossTab form;
        form.version = version;
        EXPECT_EQ(read(object, write(form), nullptr), Status::BadVersion) << version;
    }
    const std::vector<BYTE> bytes = write(LegacyCrossTab{});
    // Every proper prefix is tried, from no bytes to all but the last one.
    for (size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_NE(read(object, bytes, nullptr, length), Status::Ok) << length;
        // read() adds a cross-tab to `made` each time, so the report is emptied again before the
        // next length. `object` dangles until the next call sets it.
        made.clear();
    }

    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 4096);
    // The legacy form is only read through serialize; a storing archive gets a status and not a
    // partial form.
    EXPECT_EQ(make()->serialize(archive), Status::NotSupported);
    archive.Abort();
}

} // namespace
