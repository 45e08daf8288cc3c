// Rebuilding an OLAP grid from the viewpoint of the stand-in's sales cube:
// the rows and columns follow the axes (last dimension first, generations
// in order), kept groups stay the same objects, the formats of groups and
// cells that go come back on groups and cells of the same keys, and a
// failure part way leaves the grid as it was.
#include "tests/analysis/olap/OlapRebuildSupport.h"

#include "engines/olap/OlapRowSource.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

using olaptest::colourOf;
using olaptest::keyOf;
using olaptest::paint;

class OlapGridRebuild : public olaptest::OlapRebuildTest {
protected:
    // Every group and cell, to see what a rebuild kept.
    struct Snapshot {
        // Groups and cells are held by address, so two equal snapshots mean that the same objects
        // are still in the grid. The order of rows and columns counts, while the cells are a set
        // because their order does not matter.
        std::vector<const RDGridGroup*> rows;
        std::vector<const RDGridGroup*> columns;
        std::set<const RDGridCell*> cells;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const
    {
        Snapshot out;
        for (int32_t i = 0; i < m_definition->getRowGroupingCount(); ++i)
            out.rows.push_back(m_definition->getRowGrouping(i));
        for (int32_t i = 0; i < m_definition->getColumnGroupingCount(); ++i)
            out.columns.push_back(m_definition->getColumnGrouping(i));
        for (int32_t i = 0; i < m_definition->getCellCount(); ++i)
            out.cells.insert(m_definition->getCellAt(i));
        return out;
    }
    // Each cell is where a cell-bearing row meets a cell-bearing column,
    // in both groups' lists, with the grid's summary.
    void expectConsistentCells() const
    {
        // Counts the pairs that should have a cell, to be held against the grid's own count at the
        // end.
        int32_t expected = 0;
        for (int32_t r = 0; r < m_definition->getRowGroupingCount(); ++r) {
            const RDGridRow* row = m_definition->getRowGrouping(r);
            for (int32_t c = 0; c < m_definition->getColumnGroupingCount(); ++c) {
                const RDGridColumn* column = m_definition->getColumnGrouping(c);
                // Each pair is looked up, including those that must have no cell, so a cell left
                // behind on an uncounted row is noticed.
                const RDGridCell* cell = m_definition->findCell(row, column);
                if (row->isCounted() && column->isCounted()) {
                    ++expected;
                    // A missing cell ends this helper at once, since the checks after it read
                    // through the pointer. The calling test goes on.
                    ASSERT_NE(cell, nullptr) << r << "," << c;
                    EXPECT_GE(row->getCells().find(cell), 0);
                    EXPECT_GE(column->getCells().find(cell), 0);
                    EXPECT_EQ(cell->getSummaryCount(), 1);
                } else {
                    EXPECT_EQ(cell, nullptr) << r << "," << c;
                }
            }
            if (!row->isCounted()) {
                EXPECT_EQ(row->getCells().getSize(), 0);
            }
        }
        // A cell tied to a row or column that is no longer in the grid would not be met by the
        // loops, but it would make this total too large.
        EXPECT_EQ(m_definition->getCellCount(), expected);
    }
    // Keyed by the cell key and not by position, so colours can be compared between grids whose
    // cells were made again or stand in another order.
    std::map<CString, uint32_t> cellColours() const
    {
        std::map<CString, uint32_t> out;
        for (int32_t i = 0; i < m_definition->getCellCount(); ++i) {
            CString key;
            EXPECT_EQ(RDOlapGridDefinition::makeCellKey(m_definition->getCellAt(i), key), 0u);
            out[key] = colourOf(m_definition->getCellAt(i)->getSummaryObject(0));
        }
        return out;
    }
};

TEST_F(OlapGridRebuild, RowsAndColumnsFollowTheAxesInOrder)
{
    struct Case {
        std::vector<std::u16string> columns;
        std::vector<std::u16string> rows;
        std::vector<std::u16string> slicer;
    };
    // All cases run on one grid, so each rebuild after the first starts from the layout of the
    // case before it and has to move, add and remove groups. The last case leaves the columns
    // empty.
    const Case cases[] = {
        {{u"Product"}, {u"Time"}, {u"Geography"}},
        {{u"Geography"}, {u"Time", u"Product"}, {}},
        {{u"Time", u"Geography"}, {u"Product"}, {}},
        {{}, {u"Geography", u"Time"}, {u"Product"}},
    };
    for (const Case& c : cases) {
        m_sales.place(c.columns, c.rows, c.slicer);
        ASSERT_EQ(rebuild(), 0u);
        EXPECT_EQ(keys(true), expectedKeys(c.rows));
        EXPECT_EQ(keys(false), expectedKeys(c.columns));
        // Only the innermost dimension (item 1, listed first) carries cells.
        for (int32_t i = 0; i < m_definition->getRowGroupingCount(); ++i) {
            const auto* row = static_cast<const RDOlapGridRow*>(m_definition->getRowGrouping(i));
            // For the rows Time, Product the grid lists Product's generations first and Time's
            // after them, and only the Time rows are counted, as Time is rows[0] with the key
            // [Time].
            EXPECT_EQ(row->isCounted(), row->getDimension()->getKey() == CString((u"[" + c.rows[0] + u"]").c_str()));
        }
        EXPECT_TRUE(m_definition->saveInfosMatchRows());
        EXPECT_TRUE(m_definition->saveInfosMatchColumns());
        expectConsistentCells();
    }
}

TEST_F(OlapGridRebuild, IdenticalAxesChangeNothingButDropTheData)
{
    m_sales.place({u"Product"}, {u"Time", u"Geography"}, {});
    ASSERT_EQ(rebuild(), 0u);
    const Snapshot before = snapshot();
    const int32_t drops = m_owner.drops;
    // Both start as the opposite of what is expected, so the checks also show that the call writes
    // them.
    bool same = false;
    bool keep = true;
    ASSERT_EQ(m_definition->compareRowsWithAxis(m_sales.dimensions(2).get(), same, keep), 0u);
    EXPECT_TRUE(same);
    EXPECT_FALSE(keep);
    // Nothing has moved on the axes, so each group and cell has to stay the same object. The
    // owner's data is still dropped, once.
    ASSERT_EQ(rebuild(), 0u);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(m_owner.drops, drops + 1);
}

TEST_F(OlapGridRebuild, AnAddedGenerationInsertsOneRowAfterTheKeptOnes)
{
    m_sales.place({u"Product"}, {u"Time"}, {});
    ASSERT_EQ(rebuild(), 0u);
    // The grid as it was before the cube's last generation came.
    const auto generations = static_cast<size_t>(olaptest::generationsOf(u"Time"));
    // At least two generations are needed, so that a row is left to be kept when the last one is
    // removed.
    ASSERT_GE(generations, 2u);
    // Rows count from 0, so the last generation's row is at generations - 1.
    ASSERT_EQ(m_definition->removeRowAt(static_cast<int32_t>(generations) - 1), 0u);
    const Snapshot before = snapshot();
    ASSERT_EQ(before.rows.size(), generations - 1);
    ASSERT_EQ(rebuild(), 0u);
    const Snapshot after = snapshot();
    ASSERT_EQ(after.rows.size(), generations);
    // Written as i + 1 < generations to leave out the newly made last row. The rows before it must
    // be the objects from before the rebuild.
    for (size_t i = 0; i + 1 < generations; ++i)
        EXPECT_EQ(after.rows[i], before.rows[i]);
    EXPECT_EQ(keys(true), expectedKeys({u"Time"}));
    // Cells of the kept rows must also survive. The new row's cells are extra, so this looks for
    // each old cell and does not compare the sets.
    for (const RDGridCell* cell : before.cells)
        EXPECT_TRUE(after.cells.count(cell));
    expectConsistentCells();
}

TEST_F(OlapGridRebuild, AMovedDimensionTakesItsLabelFormatsToTheOtherAxis)
{
    m_sales.place({u"Product"}, {u"Time", u"Geography"}, {});
    ASSERT_EQ(rebuild(), 0u);
    std::map<CString, uint32_t> painted;
    for (int32_t i = 0; i < m_definition->getRowGroupingCount(); ++i) {
        CString key;
        ASSERT_EQ(RDOlapGridDefinition::makeGroupKey(m_definition->getRowGrouping(i), key), 0u);
        // Gives each heading a colour of its own, 0x101010, 0x202020 and so on, stored under the
        // group's key so it can be looked for on the other axis.
        painted[key] = 0x101010u * static_cast<uint32_t>(i + 1);
        paint(m_definition->getRowGrouping(i)->getHeading(), painted[key]);
    }
    // Geography goes from the rows to the columns, so its row groups are removed and column groups
    // with the same keys are made. Time stays on the rows.
    m_sales.place({u"Product", u"Geography"}, {u"Time"}, {});
    ASSERT_EQ(rebuild(), 0u);
    EXPECT_EQ(keys(true), expectedKeys({u"Time"}));
    EXPECT_EQ(keys(false), expectedKeys({u"Product", u"Geography"}));
    int32_t moved = 0;
    for (int32_t i = 0; i < m_definition->getColumnGroupingCount(); ++i) {
        CString key;
        ASSERT_EQ(RDOlapGridDefinition::makeGroupKey(m_definition->getColumnGrouping(i), key), 0u);
        const uint32_t colour = colourOf(m_definition->getColumnGrouping(i)->getHeading());
        // Only Geography's keys were painted as rows and are now columns. Product's columns were
        // there before and have no entry in the map.
        if (painted.count(key)) {
            EXPECT_EQ(colour, painted[key]) << key.ToUtf8();
            ++moved;
        } else {
            EXPECT_NE(colour, 0xDEADu);
        }
    }
    // Without this count the loop would also pass if no painted key had turned up among the
    // columns.
    EXPECT_EQ(moved, olaptest::generationsOf(u"Geography"));
    // A format given back is forgotten.
    for (int32_t g = 0; g < olaptest::generationsOf(u"Geography"); ++g)
        EXPECT_EQ(m_definition->getCellFormats().find(keyOf(u"Geography", g)), nullptr);
    expectConsistentCells();
}

TEST_F(OlapGridRebuild, ANewInnermostDimensionMovesTheCellsAndTheirFormats)
{
    // Time is listed first on the rows axis and is therefore the innermost dimension, so it is
    // Time's rows that carry the cells painted below.
    m_sales.place({u"Product"}, {u"Time", u"Geography"}, {});
    ASSERT_EQ(rebuild(), 0u);
    std::map<CString, uint32_t> painted;
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i) {
        CString key;
        ASSERT_EQ(RDOlapGridDefinition::makeCellKey(m_definition->getCellAt(i), key), 0u);
        // The colours are 0x30000, 0x30001 and so on. No two cells share one, so a format that
        // returns to the wrong cell is noticed.
        painted[key] = 0x30000u + static_cast<uint32_t>(i);
        paint(m_definition->getCellAt(i)->getSummaryObject(0), painted[key]);
    }
    // Time innermost: its rows get the cells, Geography's lose them.
    m_sales.place({u"Product"}, {u"Geography", u"Time"}, {});
    ASSERT_EQ(rebuild(), 0u);
    EXPECT_EQ(keys(true), expectedKeys({u"Geography", u"Time"}));
    for (int32_t i = 0; i < m_definition->getRowGroupingCount(); ++i) {
        const auto* row = static_cast<const RDOlapGridRow*>(m_definition->getRowGrouping(i));
        // Geography is now listed first, so its rows are the counted ones and the cells of the
        // Time rows have gone.
        EXPECT_EQ(row->isCounted(), row->getDimension()->getKey() == CString(u"[Geography]"));
    }
    expectConsistentCells();
    // Back again: every cell of the first layout finds its format.
    m_sales.place({u"Product"}, {u"Time", u"Geography"}, {});
    ASSERT_EQ(rebuild(), 0u);
    // The cells that went in the first rebuild left their formats stored under their keys, and the
    // new cells with those keys take them back. The whole maps are compared, so a missing or an
    // extra cell fails too.
    EXPECT_EQ(cellColours(), painted);
}

TEST_F(OlapGridRebuild, AFailurePartWayLeavesTheGridAsItWas)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    const Snapshot before = snapshot();
    const std::vector<CString> rowKeys = keys(true);
    // Geography's rows must be made; their labels cannot be.
    m_sales.place({u"Product"}, {u"Time", u"Geography"}, {});
    // Makes the owner fail when asked for a total label. The rebuild then stops after it has begun
    // to make Geography's rows, which is the point where it has to undo its work.
    m_owner.failTotalLabel = true;
    EXPECT_NE(rebuild(), 0u);
    // The same groups and cells must be in the grid, not equal ones made again.
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(keys(true), rowKeys);
    expectConsistentCells();
    // Through applyViewpoint the grid also keeps its viewpoint.
    ComPtr<IOlapView> other;
    ComPtr<IOlapCube> cube;
    olaptest::SalesCube::open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", cube, other);
    RDOlapGridRowColumnParameterList parameters;
    // A different view is offered while the owner still fails. The grid must return the error and
    // keep both its groups and its former view.
    EXPECT_NE(m_definition->applyViewpoint(*report.fields, other.get(), parameters,
                  m_definition->getQualifyDimConditions()),
        0u);
    IUnknown* viewpoint = nullptr;
    m_definition->getViewpoint(viewpoint);
    EXPECT_EQ(viewpoint, static_cast<IUnknown*>(m_sales.view.get()));
    // getViewpoint adds a reference for the caller, and it is given back here.
    viewpoint->Release();
    EXPECT_TRUE(snapshot() == before);
    m_owner.failTotalLabel = false;
    // The axes still ask for Geography, so the same rebuild succeeds once the owner can make
    // labels. The failed attempts have left nothing behind that stands in its way.
    ASSERT_EQ(rebuild(), 0u);
    EXPECT_EQ(keys(true), expectedKeys({u"Time", u"Geography"}));
    expectConsistentCells();
}

// Rows of as many columns as asked, two members on each level.
class DeepRows final : public olap::RowSource {
public:
    // Neither string is looked at, so any query gets the same answer. Three columns, for example,
    // give the rows a0, a1, a2 and b0, b1, b2.
    HRESULT readRows(const std::u16string&, const std::u16string&, size_t columns, olap::Rows& rows) override
    {
        rows.assign(2, {});
        for (size_t c = 0; c < columns; ++c) {
            const std::string digits = std::to_string(c);
            // The digits are plain ASCII, so each char can be widened to char16_t as it stands.
            rows[0].push_back(u"a" + std::u16string(digits.begin(), digits.end()));
            rows[1].push_back(u"b" + std::u16string(digits.begin(), digits.end()));
        }
        return S_OK;
    }
};

TEST_F(OlapGridRebuild, ThreeHundredRowsKeepEveryRow)
{
    // Twenty dimensions of sixteen levels (the cube's most) give fifteen
    // generations each.
    constexpr int32_t Dimensions = 20;
    // One less than the number of levels, which is why the level loop below runs up to and
    // including this value: L0 to L15 are sixteen levels.
    constexpr int32_t PerDimension = 15;
    // 20 times 15 gives 300 rows, more than an 8-bit position could number.
    constexpr int32_t Generations = Dimensions * PerDimension;
    std::ifstream in(LUMORA_SAMPLE_CUBES "/sales.xml");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::u16string> deep;
    std::string added;
    for (int32_t d = 0; d < Dimensions; ++d) {
        const std::string name = "Deep" + std::to_string(d);
        deep.emplace_back(name.begin(), name.end());
        added += "<dimension name=\"" + name + "\">";
        for (int32_t level = 0; level <= PerDimension; ++level)
            added += "<level name=\"L" + std::to_string(level) + "\" table=\"products\" column=\"category\"/>";
        added += "</dimension>";
    }
    // The dimensions go in front of the first measure element of the sample cube. The sample must
    // contain one, since insert throws when find has found nothing.
    text.insert(text.find("<measure"), added);
    const std::string path = (m_folder.path() / "deep.xml").string();
    // The stream is a temporary that ends with this statement, so the file is written and closed
    // before the cube is opened from it.
    std::ofstream(path) << text;
    DeepRows rows;
    // The row source is handed over by address and has to be in place before the cube is opened
    // and its members are read.
    olap::InstallRowSource(&rows);
    ComPtr<IOlapCube> cube;
    ComPtr<IOlapView> view;
    olaptest::SalesCube::open(std::u16string(path.begin(), path.end()), cube, view);
    // The fixture's cube and view are replaced, so that place and the dimension lists work on the
    // deep cube. The definition keeps its own viewpoint and has to be given the new view as well.
    m_sales.cube = cube;
    m_sales.view = view;
    m_definition->setViewpoint(view.get());
    m_sales.place({u"Product"}, deep, {u"Time", u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    ASSERT_EQ(m_definition->getRowGroupingCount(), Generations);
    const Snapshot before = snapshot();
    std::vector<CString> expected;
    // The axis lists the dimensions from Deep0 to Deep19 and the grid shows them the other way
    // round, so the expected keys begin with Deep19 and end with the last generation of Deep0.
    for (auto it = deep.rbegin(); it != deep.rend(); ++it)
        for (int32_t g = 0; g < PerDimension; ++g)
            expected.push_back(keyOf(*it, g));
    EXPECT_EQ(keys(true), expected);
    expectConsistentCells();
    // Rebuilt again, past position 255 every row stays where it is.
    ASSERT_EQ(m_definition->removeRowAt(Generations - 1), 0u);
    ASSERT_EQ(rebuild(), 0u);
    const Snapshot after = snapshot();
    ASSERT_EQ(after.rows.size(), before.rows.size());
    // The last row was removed and made again, so it is left out. The 299 rows before it must be
    // the same objects in the same places.
    for (size_t i = 0; i + 1 < after.rows.size(); ++i)
        EXPECT_EQ(after.rows[i], before.rows[i]) << i;
    expectConsistentCells();
}

TEST_F(OlapGridRebuild, WithoutAViewpointNothingIsRebuilt)
{
    m_definition->setViewpoint(nullptr);
    // Without a view there are no axes to read. The rebuild returns 31781 and adds no rows.
    EXPECT_EQ(rebuild(), 31781u);
    EXPECT_EQ(m_definition->getRowGroupingCount(), 0);
}

TEST_F(OlapGridRebuild, RowsMatchTheAxisByDimensionAndGenerationRange)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    ASSERT_EQ(rebuild(), 0u);
    ComPtr<IOlapDimensionList> rows = m_sales.dimensions(2);
    ComPtr<IOlapDimensionList> columns = m_sales.dimensions(1);
    for (int32_t i = 0; i < m_definition->getRowGroupingCount(); ++i) {
        const auto* row = static_cast<const RDOlapGridRow*>(m_definition->getRowGrouping(i));
        // A row matches only the axis its dimension stands on: a Time row fits the rows list and
        // not the columns list.
        EXPECT_TRUE(m_definition->rowMatchesAxis(rows.get(), row));
        EXPECT_FALSE(m_definition->rowMatchesAxis(columns.get(), row));
    }
    ComPtr<IOlapDimension> time = m_sales.dimension(u"Time");
    ComPtr<IOlapDimension> product = m_sales.dimension(u"Product");
    ComPtr<IOlapDimension> geography = m_sales.dimension(u"Geography");
    // The search gives the index of the first group of the dimension. Geography is on the slicer
    // and has no row, so it answers -1, as a null dimension does.
    EXPECT_EQ(m_definition->findRowOfDimension(time.get()), 0);
    EXPECT_EQ(m_definition->findColumnOfDimension(product.get()), 0);
    EXPECT_EQ(m_definition->findRowOfDimension(geography.get()), -1);
    EXPECT_EQ(m_definition->findRowOfDimension(nullptr), -1);
}

TEST_F(OlapGridRebuild, ApplyingAViewpointTakesCopiesOfConditionsAndParameters)
{
    m_sales.place({u"Product"}, {u"Time"}, {u"Geography"});
    RDOlapGridQualifyDimConditionList conditions;
    RDOlapGridQualifyDimCondition* condition = nullptr;
    ComPtr<IOlapDimension> geography = m_sales.dimension(u"Geography");
    // The condition is made from the server's dimension and then put into a list of this test,
    // which stays its owner through the calls below.
    ASSERT_EQ(RDOlapGridQualifyDimConditionList::createForServerDimension(
                  geography.get(), *report.fields, &m_cubeInfo, condition),
        0u);
    ASSERT_TRUE(conditions.add(condition));
    RDOlapGridRowColumnParameterList parameters;
    ASSERT_EQ(m_definition->applyViewpoint(*report.fields, m_sales.view.get(), parameters, conditions), 0u);
    EXPECT_EQ(keys(true), expectedKeys({u"Time"}));
    ASSERT_EQ(m_definition->getQualifyDimConditions().getSize(), 1);
    // The grid keeps a copy of its own, so the caller may destroy its list without touching the
    // grid.
    EXPECT_NE(m_definition->getQualifyDimConditions().condition(0), condition);
    IUnknown* viewpoint = nullptr;
    RDOlapGridQualifyDimConditionList copies;
    // The state comes back as a viewpoint with a reference for the caller and a list of conditions
    // that the caller has to destroy.
    ASSERT_EQ(m_definition->getViewpointState(viewpoint, parameters, copies), 0u);
    EXPECT_EQ(viewpoint, static_cast<IUnknown*>(m_sales.view.get()));
    viewpoint->Release();
    // The lists are compared by what the conditions say, as the objects themselves differ from
    // those first handed in.
    EXPECT_TRUE(RDOlapGridQualifyDimConditionList::equalLists(copies, conditions));
    // Each list destroys its own conditions.
    copies.destroyAll();
    conditions.destroyAll();
}

} // namespace
