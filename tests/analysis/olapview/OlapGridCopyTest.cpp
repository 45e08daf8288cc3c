// The OLAP grid object's copy form: a grid with rows, columns, cells (one
// without its object), a slicer condition, a heading and group
// descriptions pastes back equal; damaged copies end with a status.
#include "analysis/olap/definition/RDOlapGridCell.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "database/olap/OlapStatus.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/object/CSArchive.h"
#include "objects/formats/FieldObjectFormatServices.h"
#include "tests/analysis/olap/OlapRebuildSupport.h"
#include "tests/analysis/olapview/OlapGridFixture.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using CopyBytes = std::vector<uint8_t>;

// The helpers form a round trip: filledGrid builds a grid with something in every part, copyOf
// turns it into bytes, and paste makes a new grid from those bytes and reports the status. cellsOf
// and groupKeys then list both grids in the same order, so they can be compared entry by entry.
class OlapGridCopyTest : public olapviewtest::OlapGridFixture {
protected:
    void SetUp() override
    {
        OlapGridFixture::SetUp();
        installFieldObjectFormatServices();
    }

    // A grid of Time on the rows and Geography on the columns, bound to
    // its view and rebuilt from it, with a Product slicer, its heading,
    // a painted cell, a cell without its object and captured descriptions.
    RDOlapGridObject* filledGrid()
    {
        RDOlapGridObject* object = grid({{u"Geography", selection(u"Geography", 0)}},
            {{u"Time", selection(u"Time", 0)}});
        RDOlapGridDefinition* definition = object->getOlapGridDefinition();
        RDOlapSectHeadLayout layout;
        // One slicer serves two checks: it is the grid's single condition, and its dimension
        // becomes the single element of the heading.
        EXPECT_EQ(layout.dimensions.add(slicer(object, u"Product", u"[Bikes]", 1)->getDimension()->asFieldDefinition()),
            1);
        heading(object, layout);
        EXPECT_EQ(RefreshOlapGrid(&cube, object), Status::Ok);
        // The steps build on one another: the refresh binds the view, the rebuild makes the groups
        // from it, and only then are there groups to colour and cells to paint.
        EXPECT_EQ(definition->rebuildFromViewpoint(*report.fields), Status::Ok);
        EXPECT_EQ(definition->ensureSummaryField(*report.fields), Status::Ok);
        definition->setFetchOption(3);
        definition->getRowGrouping(0)->setColour(0x112233);
        definition->getRowGrouping(0)->setAlias(u"Years");
        // Taken after the colour and the alias are set, because the test expects to find both in
        // the first row group's description.
        EXPECT_EQ(definition->captureGroupDescriptions(), Status::Ok);
        std::vector<RDOlapGridCell*> cells = cellsOf(*object);
        EXPECT_GE(cells.size(), 2u);
        // With a single cell, the painted one and the emptied one would be the same object.
        if (cells.size() >= 2) {
            olaptest::paint(cells.front()->getObject(), 0x00AA55);
            EXPECT_EQ(cells.back()->removeSummaryAt(0), Status::Ok);
        }
        object->layout();
        return object;
    }
    // The cells at every row and column, in that order.
    static std::vector<RDOlapGridCell*> cellsOf(const RDOlapGridObject& object)
    {
        std::vector<RDOlapGridCell*> cells;
        const RDOlapGridDefinition* definition = object.getOlapGridDefinition();
        for (int32_t r = 0; r < definition->getRowGroupingCount(); ++r)
            for (int32_t c = 0; c < definition->getColumnGroupingCount(); ++c)
                if (RDGridCell* cell = definition->findCell(definition->getRowGrouping(r), definition->getColumnGrouping(c)))
                    cells.push_back(static_cast<RDOlapGridCell*>(cell));
        return cells;
    }
    // Row and column groups have different types, so each is cast to their common base before its
    // key is made.
    static std::vector<CString> groupKeys(const RDOlapGridDefinition& definition, bool rows)
    {
        std::vector<CString> keys;
        const int32_t count = rows ? definition.getRowGroupingCount() : definition.getColumnGroupingCount();
        for (int32_t i = 0; i < count; ++i) {
            CString key;
            const RDGridGroup* group = rows ? static_cast<const RDGridGroup*>(definition.getRowGrouping(i))
                                            : static_cast<const RDGridGroup*>(definition.getColumnGrouping(i));
            EXPECT_EQ(RDOlapGridDefinition::makeGroupKey(group, key), Status::Ok);
            keys.push_back(key);
        }
        return keys;
    }
    // With LUMORA_WRITE_OLAP_GRID_SEEDS naming a folder, seeds of the grid
    // object's fuzz target (first byte 4): the copy after the grid
    // object's part, whole, cut and with a flipped byte.
    static void writeCopySeeds(RDOlapGridObject& object, const CopyBytes& bytes)
    {
        const char* folder = std::getenv("LUMORA_WRITE_OLAP_GRID_SEEDS");
        // Without the variable nothing is written, so an ordinary run leaves no files behind.
        if (!folder)
            return;
        CSMemFile file;
        {
            CSArchive archive(&file, CArchive::store, 4096);
            // The qualified call runs the base class's version only, and the length of its output
            // tells how many bytes of the full copy to leave out. This holds as long as the full
            // copy begins with that same part.
            ASSERT_EQ(object.RDGridObject::storeLegacy(archive), Status::Ok);
            archive.Close();
        }
        const CopyBytes rest(bytes.begin() + file.getLength(), bytes.end());
        auto write = [&](const std::string& name, const CopyBytes& body) {
            std::ofstream seed(std::string(folder) + "/" + name, std::ios::binary);
            seed.put(4);
            seed.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        };
        write("grid-copy", rest);
        write("grid-copy-cut-50", CopyBytes(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(rest.size() / 2)));
        CopyBytes flipped = rest;
        // Flips bits of one byte three quarters of the way in, at index 750 of 1000 for example.
        // The length stays the same, so the damage is in the content and not in a missing end.
        flipped[flipped.size() * 3 / 4] ^= 0x5A;
        write("grid-copy-flipped", flipped);
    }
    static CopyBytes copyOf(RDOlapGridObject& object)
    {
        CSMemFile file;
        {
            CSArchive archive(&file, CArchive::store, 4096);
            // EXPECT and not ASSERT, because a fatal check cannot be used in a function that
            // returns a value.
            EXPECT_EQ(object.storeLegacy(archive), Status::Ok);
            // Writes out what is still in the archive's buffer; without it the bytes returned
            // below could lack their end.
            archive.Close();
        }
        return CopyBytes(file.data(), file.data() + file.getLength());
    }
    // `bytes` pasted into the fixture's section as a new grid, kept by the
    // fixture.
    uint32_t paste(const CopyBytes& bytes, RDOlapGridObject*& pasted)
    {
        CSMemFile file;
        // The data pointer of an empty vector may be null, so nothing is written for one.
        if (!bytes.empty()) {
            EXPECT_EQ(file.write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        }
        // Writing has moved the position to the end, and the archive has to read from the start.
        EXPECT_EQ(file.seekToBegin(), Status::Ok);
        CSArchive archive(&file, CArchive::load, 4096);
        const CRuntimeClass* kind = nullptr;
        UINT schema = 0;
        uint32_t status = archive.readClassSafe(kind, schema);
        // Checked before a grid is made: for another class the status is BadVersion and pasted
        // stays null.
        if (status == 0 && kind != RUNTIME_CLASS(RDOlapGridObject))
            status = Status::BadVersion;
        pasted = nullptr;
        if (status == 0) {
            auto* made = new RDOlapGridObject;
            // The fixture takes ownership before the load, so a grid left half filled by damaged
            // bytes is still freed.
            this->made.emplace_back(made);
            status = made->loadLegacyForPaste(archive, nullptr, section);
            // Set whatever the load returned, so only the status tells whether the grid is
            // complete.
            pasted = made;
        }
        archive.Abort();
        return status;
    }
};

TEST_F(OlapGridCopyTest, AGridPastesBackWithItsGroupsCellsConditionsHeadingAndDescriptions)
{
    RDOlapGridObject* copied = filledGrid();
    const CopyBytes bytes = copyOf(*copied);
    writeCopySeeds(*copied, bytes);
    RDOlapGridObject* pasted = nullptr;
    ASSERT_EQ(paste(bytes, pasted), Status::Ok);

    const RDOlapGridDefinition& was = *copied->getOlapGridDefinition();
    const RDOlapGridDefinition& now = *pasted->getOlapGridDefinition();
    // Compares pointers: the pasted grid has to use the same cube entry as the copied one, not an
    // equal one of its own.
    EXPECT_EQ(now.getCubeInfo(), was.getCubeInfo()) << "the report's listed cube";
    EXPECT_EQ(groupKeys(now, true), groupKeys(was, true));
    EXPECT_EQ(groupKeys(now, false), groupKeys(was, false));
    EXPECT_GT(now.getRowGroupingCount(), 0);
    EXPECT_GT(now.getColumnGroupingCount(), 0);
    EXPECT_EQ(now.getRowGrouping(0)->getColour(), 0x112233u);
    EXPECT_EQ(now.getRowGrouping(0)->getAlias(), CString(u"Years"));
    EXPECT_EQ(now.getFetchOption(), 3);

    const std::vector<RDOlapGridCell*> before = cellsOf(*copied);
    const std::vector<RDOlapGridCell*> after = cellsOf(*pasted);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Whether there is an object is compared first, since the emptied cell has none whose
        // colour or width could be read.
        EXPECT_EQ(after[i]->getObject() != nullptr, before[i]->getObject() != nullptr) << i;
        if (before[i]->getObject() && after[i]->getObject()) {
            EXPECT_EQ(olaptest::colourOf(after[i]->getObject()), olaptest::colourOf(before[i]->getObject())) << i;
            EXPECT_EQ(after[i]->getObject()->getWidth(), before[i]->getObject()->getWidth()) << i;
        }
    }
    // A fixed value on top of the comparison, so that two grids which had both lost their paint
    // would not pass as equal.
    EXPECT_EQ(olaptest::colourOf(after.front()->getObject()), 0x00AA55u);
    EXPECT_EQ(after.back()->getObject(), nullptr) << "the empty cell stays empty";

    // The casts here and below only serve to call getters that are not const; nothing is changed.
    auto& conditions = const_cast<RDOlapGridDefinition&>(now).getQualifyDimConditions();
    ASSERT_EQ(conditions.getSize(), 1);
    EXPECT_EQ(conditions.condition(0)->getMemberName(), CString(u"[Bikes]"));
    const ComPtr<IUnknown> server = ComPtr<IUnknown>::adopt(conditions.condition(0)->getServerDimension());
    EXPECT_NE(server.get(), nullptr) << "bound to the view's slicer dimension";

    auto& descriptions = const_cast<RDOlapGridDefinition&>(now).getGroupDescriptions();
    auto& original = const_cast<RDOlapGridDefinition&>(was).getGroupDescriptions();
    EXPECT_EQ(descriptions.getCount(), original.getCount());
    // Looked up by the key of the pasted grid's own first row group, so the descriptions and the
    // groups have to agree on their keys.
    const VOlapGroupDesc* years = descriptions.find(groupKeys(now, true).front());
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->colour, 0x112233u);
    EXPECT_EQ(years->alias, CString(u"Years"));

    ASSERT_NE(pasted->getSectionHeading(), nullptr);
    auto* heading = static_cast<RDOlapGridSectionHeadingObject*>(pasted->getSectionHeading());
    EXPECT_EQ(heading->getElementCount(), 1);
    EXPECT_EQ(pasted->getWidth(), copied->getWidth());
    EXPECT_EQ(pasted->getHeight(), copied->getHeight());
}

TEST_F(OlapGridCopyTest, DamagedCopiesEndWithAStatus)
{
    const CopyBytes bytes = copyOf(*filledGrid());
    for (size_t percent : {5u, 20u, 40u, 60u, 80u, 95u}) {
        // The division rounds down, so each cut is shorter than the copy: of 1000 bytes, 5 percent
        // keeps 50 and 95 percent keeps 950.
        const CopyBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * percent / 100));
        RDOlapGridObject* pasted = nullptr;
        // Only failure is required, not a certain status, because the reading may stop in a
        // different part for each length.
        EXPECT_NE(paste(cut, pasted), Status::Ok) << percent << "% of the copy";
    }
}

TEST_F(OlapGridCopyTest, AGridWithoutAViewpointIsRefusedOnPaste)
{
    RDOlapGridObject* copied = filledGrid();
    // Taken away after the grid has been filled, so everything else is in place. copyOf still
    // expects the store to succeed, which leaves the refusal to the paste.
    copied->getOlapGridDefinition()->setViewpoint(nullptr);
    RDOlapGridObject* pasted = nullptr;
    EXPECT_EQ(paste(copyOf(*copied), pasted), OlapStatus::LoadFailed);
}

} // namespace
