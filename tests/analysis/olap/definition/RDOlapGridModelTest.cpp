// The OLAP grid's rows, columns, cells and definition over the stand-in's
// sales cube: dimension runs, generation rows from the server, cells where
// the innermost dimensions meet, the grid summary, save infos, records,
// the cell copy form and the pivot's row made from a column.
#include "analysis/olap/definition/RDOlapGridCell.h"
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/definition/RDOlapGridRow.h"
#include "analysis/olap/members/OlapGenerationRange.h"
#include "analysis/olap/members/RDOlapDimensionSelectionSaveInfo.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tests/analysis/grid/GridTestSupport.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <vector>

namespace {

using reporttest::ArchiveKind;
using reporttest::Bytes;

class OlapGridModel : public reporttest::ReportTest {
protected:
    // The definition and its owner point at each other, and the definition is also given the cube
    // info's address. All three must be linked before a test adds rows, since the owner supplies
    // the labels and formats.
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_TRUE(m_cubeInfo.init(nullptr, nullptr,
            {u"OLE DB for OLAP", u"Sales", nullptr, nullptr, nullptr, u"sales.xml", nullptr}));
        m_definition = new RDOlapGridDefinition(nullptr);
        m_definition->setOwner(&m_owner);
        m_owner.gridDefinition = m_definition;
        m_definition->setCubeInfo(&m_cubeInfo);
    }
    void TearDown() override
    {
        // The definition was given the addresses of the owner and the cube info, which are members
        // of this fixture, so it is deleted here while both are still alive.
        delete m_definition;
        ReportTest::TearDown();
    }

    // Finds or makes the dimension field and then the generation field under it, so repeated calls
    // with the same arguments can be used freely. Generations count from 1 but level names from 0:
    // generation 2 of Product is named "Product, Level 1".
    RDOlapGenerationFieldDefinition* level(const CString& dimension, int16_t generation)
    {
        RDOlapDimensionFieldDefinition* field = nullptr;
        // The dimension field is matched by the bracketed name, so Time is looked for as [Time].
        const CString matching = CString(u"[") + dimension + CString(u"]");
        // The checks are EXPECT and not ASSERT because an ASSERT can only be used in a function
        // that returns void.
        EXPECT_EQ(report.fields->findOrCreateDimensionField(&m_cubeInfo, dimension, &matching, field), Status::Ok);
        RDOlapGenerationFieldDefinition* made = nullptr;
        EXPECT_EQ(report.fields->findOrCreateGenerationField(field, generation, made), Status::Ok);
        return made;
    }
    // The field and the dimension object are set before the row is added, so the grid sees a
    // complete row. The tests never delete a row that was added.
    RDOlapGridRow* addRow(RDOlapGenerationFieldDefinition* field, IUnknown* object = nullptr)
    {
        auto* row = new RDOlapGridRow(m_definition, 0);
        row->setGenerationField(field);
        row->setDimensionObject(object);
        EXPECT_EQ(m_definition->addRow(row), Status::Ok);
        return row;
    }

    RDOlapCubeInfo m_cubeInfo;
    reporttest::TestReport report;
    olaptest::SalesCube m_sales;
    gridtest::FixedMetricsOwner m_owner;
    RDOlapGridDefinition* m_definition = nullptr;
};

TEST_F(OlapGridModel, DimensionRunsCountConsecutiveRowsOfOneDimension)
{
    // With no rows each of the three answers is 0, and asking for dimension 0 is not an error.
    EXPECT_EQ(m_definition->getRowDimensionCount(), 0);
    EXPECT_EQ(m_definition->getFirstRowOfDimension(0), 0);
    EXPECT_EQ(m_definition->getRowCountOfDimension(0), 0);

    ComPtr<IOlapDimension> time = m_sales.dimension(u"Time");
    ComPtr<IOlapDimension> product = m_sales.dimension(u"Product");
    // Rows 0 and 1 form the Time run and rows 2 to 4 the Product run. The checks below all rest on
    // this layout.
    addRow(level(u"Time", 1), time.get());
    addRow(level(u"Time", 2), time.get());
    for (int16_t g = 1; g <= 3; ++g)
        addRow(level(u"Product", g), product.get());
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < 5; ++i)
        indexes.push_back(m_definition->getRowDimensionIndex(i));
    // The index goes up by one where the dimension changes from one row to the next, here between
    // rows 1 and 2.
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 0, 1, 1, 1}));
    EXPECT_EQ(m_definition->getRowDimensionCount(), 2);
    EXPECT_EQ(m_definition->getFirstRowOfDimension(1), 2);
    EXPECT_EQ(m_definition->getRowCountOfDimension(1), 3);
    EXPECT_EQ(m_definition->getFirstRowOfDimension(5), 5) << "past the last run: the row count";
    IUnknown* innermost = nullptr;
    // Dimension objects are counted from the innermost, the opposite way to the run indexes above.
    // Item 0 is therefore Product, the last run, and item 1 is Time.
    m_definition->getRowDimensionObject(0, innermost);
    EXPECT_EQ(innermost, static_cast<IUnknown*>(product.get()));
    // The pointer comes back with a reference added for the caller, who has to release it.
    innermost->Release();
    IUnknown* outer = nullptr;
    m_definition->getRowDimensionObject(1, outer);
    EXPECT_EQ(outer, static_cast<IUnknown*>(time.get()));
    outer->Release();
    // Row 2 is the first of the Product run and shows the label. Rows 1 and 4 are the last of
    // their runs and do not.
    EXPECT_TRUE(static_cast<RDOlapGridRow*>(m_definition->getRowGrouping(2))->showsTotalLabelAt(2));
    EXPECT_FALSE(static_cast<RDOlapGridRow*>(m_definition->getRowGrouping(1))->showsTotalLabelAt(1));
    EXPECT_FALSE(static_cast<RDOlapGridRow*>(m_definition->getRowGrouping(4))->showsTotalLabelAt(4));
}

TEST_F(OlapGridModel, ALeadingRowWithoutDimensionIsNoRunOfItsOwn)
{
    // A row without a generation field has no dimension. It must neither count as a run nor push
    // the Time rows behind it to index 1.
    addRow(nullptr);
    addRow(level(u"Time", 1));
    addRow(level(u"Time", 2));
    EXPECT_EQ(m_definition->getRowDimensionCount(), 1);
    EXPECT_EQ(m_definition->getRowDimensionIndex(1), 0);
}

TEST_F(OlapGridModel, ServerDimensionsGiveRowsCellsSummariesAndSaveInfos)
{
    ComPtr<IOlapDimension> time = m_sales.dimension(u"Time");
    ComPtr<IOlapDimension> geography = m_sales.dimension(u"Geography");
    uint16_t first = 0;
    uint16_t last = 0;
    // The range is read from the server so that the expected row count follows the sample cube and
    // is not written into the test.
    ASSERT_EQ(GetOlapGenerationRange(time.get(), first, last), Status::Ok);
    ASSERT_LE(first, last);
    ASSERT_EQ(m_definition->appendDimensionRows(*report.fields, time.get(), true, nullptr), Status::Ok);
    ASSERT_EQ(m_definition->appendDimensionColumns(*report.fields, geography.get(), true, nullptr), Status::Ok);
    // Both ends of the range belong to it, so generations 1 to 3, for example, would give three
    // rows.
    const int32_t rows = last - first + 1;
    ASSERT_EQ(m_definition->getRowGroupingCount(), rows);
    // The rows hold a single dimension, which makes it the innermost one, so each of its
    // generations carries cells.
    EXPECT_EQ(m_definition->getCellRowCount(), rows);
    auto* firstRow = static_cast<RDOlapGridRow*>(m_definition->getRowGrouping(0));
    // Level names count from 0 and generations from 1, hence the one taken off.
    EXPECT_EQ(firstRow->getGenerationField()->getName(), MakeOlapLevelName(u"Time", first - 1));
    EXPECT_EQ(m_definition->getCellCount(), rows * m_definition->getColumnGroupingCount());

    // The dimensions were appended with null for the save info, so nothing matches the rows until
    // rebuildSaveInfos has made the infos from them.
    EXPECT_FALSE(m_definition->saveInfosMatchRows());
    ASSERT_EQ(m_definition->rebuildSaveInfos(), Status::Ok);
    EXPECT_TRUE(m_definition->saveInfosMatchRows());
    EXPECT_TRUE(m_definition->saveInfosMatchColumns());
    int32_t from = 0;
    int32_t to = 0;
    // Dimensions are numbered from 1 in this call. The 0 tried below is refused with NotSupported
    // and not taken as the first dimension.
    ASSERT_EQ(m_definition->getRowGenerationRange(1, from, to), Status::Ok);
    EXPECT_EQ(from, first);
    EXPECT_EQ(to, last);
    EXPECT_EQ(m_definition->getRowGenerationRange(0, from, to), Status::NotSupported);
    EXPECT_EQ(firstRow->getSaveInfo()->getUseCount(), rows) << "one save info shared by the dimension's rows";

    // Each cell must end up with exactly one summary, on the field named Value.
    ASSERT_EQ(m_definition->ensureSummaryField(*report.fields), Status::Ok);
    for (int32_t i = 0; i < m_definition->getCellCount(); ++i) {
        ASSERT_EQ(m_definition->getCellAt(i)->getSummaryCount(), 1);
        EXPECT_EQ(m_definition->getCellAt(i)->getSummaryField(0)->getName(), CString(u"Value"));
    }
    // The owner records each field format it is asked for. An unchanged count after the second
    // call shows that no further summary was made.
    const size_t made = m_owner.fieldFormats.size();
    ASSERT_EQ(m_definition->ensureSummaryField(*report.fields), Status::Ok);
    EXPECT_EQ(m_owner.fieldFormats.size(), made) << "a summary already there changes nothing";
}

TEST_F(OlapGridModel, AnInsertedRowTakesTheLabelFormatOfLevelMinIndexTwo)
{
    RDOlapGridStyle* style = new RDOlapGridStyle;
    // Three formats, for the levels 0, 1 and 2. Rows further in have none of their own and share
    // the last.
    for (int i = 0; i < 3; ++i)
        style->rowLabelFormats.push_back(std::make_unique<TextAndFieldLabelInGridFmt>());
    m_definition->setStyle(style);
    const int32_t positions[] = {0, 1, 2, 3, 4};
    for (int32_t position : positions) {
        // Emptied in each round so that entry 0 below belongs to the row inserted in this round.
        m_owner.fieldFormats.clear();
        auto* row = new RDOlapGridRow(m_definition, 0);
        row->setGenerationField(level(u"Time", 1));
        // Each position equals the number of rows already there, so each row goes in at the end.
        ASSERT_EQ(m_definition->insertRow(position, row), Status::Ok);
        ASSERT_EQ(m_owner.fieldFormats.size(), 1u);
        // The positions 0, 1, 2, 3 and 4 use the formats 0, 1, 2, 2 and 2.
        const size_t levelUsed = static_cast<size_t>(position < 2 ? position : 2);
        // Addresses are compared, so the owner must have been given the style's own format and not
        // a copy with equal values.
        EXPECT_EQ(m_owner.fieldFormats[0], &style->rowLabelFormats[levelUsed]->fieldPart) << "index " << position;
    }
}

TEST_F(OlapGridModel, GroupsCellsAndSaveInfosRoundTripThroughTheirRecords)
{
    RDOlapGenerationFieldDefinition* year = level(u"Time", 1);
    RDOlapGridRow* row = addRow(year);
    auto* column = new RDOlapGridColumn(m_definition, 0);
    column->setGenerationField(level(u"Product", 2));
    ASSERT_EQ(m_definition->addColumn(column), Status::Ok);
    // One row meeting one column gives one cell, made by the grid when the column is added.
    ASSERT_EQ(m_definition->getCellCount(), 1);
    auto* cell = static_cast<RDOlapGridCell*>(m_definition->getCellAt(0));
    EXPECT_EQ(cell->getWidth(), 200);
    EXPECT_EQ(cell->getHeight(), 200) << "no object: twice inset and margin";
    // The owner's stand-in labels have no records of their own.
    for (RDGridGroup* group : {static_cast<RDGridGroup*>(row), static_cast<RDGridGroup*>(column)}) {
        group->setHeading(nullptr);
        group->setTotalLabel(nullptr);
    }
    RDOlapDimensionSelectionSaveInfo empty;
    // The first failing status is kept and the later objects are not stored. The order row,
    // column, cell, save info is the order in which the reader below must ask for them.
    auto writer = [&](CSRecordArchive& a) {
        uint32_t status = row->store(a);
        status = status ? status : column->store(a);
        status = status ? status : cell->store(a);
        status = status ? status : empty.store(a);
        return status;
    };
    const Bytes bytes = reporttest::writeRecords(ArchiveKind::reportFile, &report, writer);

    RDOlapGridDefinition read(nullptr);
    read.setOwner(&m_owner);
    // Reading uses the same report as writing, which is why the loaded row can end up with the
    // very field object the original had.
    auto reader = reporttest::readerOf(ArchiveKind::reportFile, &report, bytes);
    auto* readRow = new RDOlapGridRow;
    // Each object is appended to the new definition before its records are read, and the row and
    // column go in before the cell, which has to be tied to them.
    ASSERT_EQ(read.appendLoadedRow(readRow), Status::Ok);
    ASSERT_EQ(readRow->loadFromRecords(*reader, &read), Status::Ok);
    auto* readColumn = new RDOlapGridColumn;
    ASSERT_EQ(read.appendLoadedColumn(readColumn), Status::Ok);
    ASSERT_EQ(readColumn->loadFromRecords(*reader, &read), Status::Ok);
    auto* readCell = new RDOlapGridCell;
    ASSERT_EQ(read.appendLoadedCell(readCell), Status::Ok);
    ASSERT_EQ(readCell->loadFromRecords(*reader, &read), Status::Ok);
    RDOlapDimensionSelectionSaveInfo* readInfo = nullptr;
    ASSERT_EQ(RDOlapDimensionSelectionSaveInfo::createFromRecords(*reader, readInfo), Status::Ok);
    // The info made from the records belongs to the caller. Unlike the row, column and cell, it is
    // not given to the definition, so the test frees it.
    std::unique_ptr<RDOlapDimensionSelectionSaveInfo> ownedInfo(readInfo);

    EXPECT_EQ(readRow->getGenerationField(), year);
    EXPECT_EQ(readColumn->getGenerationField()->getName(), CString(u"Product, Level 1"));
    EXPECT_EQ(readCell->getRow(), readRow);
    EXPECT_EQ(readCell->getColumn(), readColumn);
    EXPECT_EQ(readCell->getObject(), nullptr);
    // A save info made without a range holds -1 at both ends, and that must survive the records.
    EXPECT_EQ(readInfo->getFirstGeneration(), -1);
    EXPECT_EQ(readInfo->getLastGeneration(), -1);
}

TEST_F(OlapGridModel, TheCellCopyFormKeepsAnEmptyCellAligned)
{
    RDOlapGridCell emptyCell(m_definition, nullptr, nullptr);
    emptyCell.setMargins(120, 80);
    RDOlapGridCell second(m_definition, nullptr, nullptr);
    second.setMargins(10, 20);
    // The two cells are written back to back with nothing between them, so if reading the empty
    // cell takes more or fewer bytes than writing it gave, the second cell comes out wrong.
    reporttest::LegacyBytes flat([&](CSArchive& a) {
        uint32_t status = emptyCell.writeLayout(a);
        return status ? status : second.writeLayout(a);
    });
    RDOlapGridCell pastedEmpty(m_definition, nullptr, nullptr);
    RDOlapGridCell pastedSecond(m_definition, nullptr, nullptr);
    ASSERT_EQ(flat.read([&](CSArchive& a) {
        uint32_t status = pastedEmpty.readLayout(a);
        return status ? status : pastedSecond.readLayout(a);
    }),
        Status::Ok);
    EXPECT_EQ(pastedEmpty.getObject(), nullptr);
    EXPECT_EQ(pastedEmpty.getHorizontalMargin(), 120);
    EXPECT_EQ(pastedSecond.getVerticalMargin(), 20) << "the next cell reads where it was written";
}

TEST_F(OlapGridModel, ARowMadeFromAColumnKeepsItsCellsAndCondition)
{
    RDOlapGenerationFieldDefinition* time = level(u"Time", 1);
    addRow(time);
    auto* column = new RDOlapGridColumn(m_definition, 0);
    RDOlapGenerationFieldDefinition* product = level(u"Product", 1);
    column->setGenerationField(product);
    ASSERT_EQ(m_definition->addColumn(column), Status::Ok);
    RDGridCell* cell = m_definition->getCellAt(0);
    // The cell and the condition are remembered by address before the pivot, to show afterwards
    // that they were moved and not made again.
    RDGridGroupCondition* condition = column->getCondition();

    ASSERT_EQ(m_definition->pivot(), Status::Ok);
    // Pivoting makes a row out of the column, and it has to be an OLAP row again. The dynamic_cast
    // gives null for a plain grid row.
    auto* row = dynamic_cast<RDOlapGridRow*>(m_definition->getRowGrouping(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getCondition(), condition) << "the condition itself moves";
    EXPECT_EQ(row->getGenerationField(), product);
    // The link is checked from both sides: the row's list holds the cell, and the cell points back
    // to the row.
    ASSERT_EQ(row->getCells().getSize(), 1);
    EXPECT_EQ(row->getCells().getAt(0), cell);
    EXPECT_EQ(cell->getRow(), row);
    // The former Time row is now the column, and the same cell stands where the two meet.
    auto* newColumn = dynamic_cast<RDOlapGridColumn*>(m_definition->getColumnGrouping(0));
    ASSERT_NE(newColumn, nullptr);
    EXPECT_EQ(newColumn->getGenerationField(), time);
    EXPECT_EQ(cell->getColumn(), newColumn);
}

TEST_F(OlapGridModel, InsertedGenerationsJoinTheirDimensionsRunAndAreFoundByName)
{
    ComPtr<IOlapDimension> time = m_sales.dimension(u"Time");
    ComPtr<IOlapDimension> product = m_sales.dimension(u"Product");
    auto* timeInfo = new RDOlapDimensionSelectionSaveInfo(1, 2);
    auto* productInfo = new RDOlapDimensionSelectionSaveInfo(1, 1);
    RDOlapGridRow* row = nullptr;
    // All three rows are inserted at index 0, so they are made from the last to the first:
    // Product, then Time's generation 2, then its generation 1. The finished order is Time 1, Time
    // 2, Product 1.
    ASSERT_EQ(m_definition->insertDimensionRow(*report.fields, product.get(), 1, true, 0, productInfo, row),
        Status::Ok);
    ASSERT_EQ(m_definition->insertDimensionRow(*report.fields, time.get(), 2, false, 0, timeInfo, row), Status::Ok);
    // Both Time rows are given the same save info, which covers generations 1 to 2.
    ASSERT_EQ(m_definition->insertDimensionRow(*report.fields, time.get(), 1, false, 0, timeInfo, row), Status::Ok);
    EXPECT_EQ(row, m_definition->getRowGrouping(0));
    EXPECT_EQ(row->getGenerationField()->getName(), CString(u"Time, Level 0"));
    EXPECT_EQ(m_definition->getRowDimensionCount(), 2);
    // The false passed at insertion makes the Time rows uncounted, while the Product row was
    // inserted with true.
    EXPECT_FALSE(row->isCounted());

    RDOlapDimensionSelectionSaveInfoList infos;
    std::vector<int32_t> indexes;
    m_definition->collectRowSaveInfos(infos, indexes);
    // Three rows give two infos, because an info shared by several rows is listed once. The
    // indexes say which info each row uses, so 0, 0, 1 means both Time rows use the first.
    ASSERT_EQ(infos.getSize(), 2);
    EXPECT_EQ(infos.saveInfo(0), timeInfo);
    EXPECT_EQ(infos.saveInfo(1), productInfo);
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_TRUE(m_definition->saveInfosMatchRows());

    int32_t first = 0;
    int32_t last = 0;
    // The range is found by the dimension's bracketed key. A dimension without rows, such as
    // Geography below, answers false.
    ASSERT_TRUE(m_definition->findRowGenerationRange(u"[Time]", first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    ASSERT_TRUE(m_definition->findRowGenerationRange(u"[Product]", first, last));
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(m_definition->findRowGenerationRange(u"[Geography]", first, last));
}

TEST_F(OlapGridModel, ConditionsAreAddedFoundAndReplaced)
{
    ComPtr<IOlapDimension> geography = m_sales.dimension(u"Geography");
    EXPECT_FALSE(m_definition->findQualifyDimCondition(geography.get()));
    ASSERT_EQ(m_definition->addQualifyDimCondition(geography.get(), *report.fields), Status::Ok);
    EXPECT_TRUE(m_definition->findQualifyDimCondition(geography.get()));
    // The condition made from the server dimension names no parameter, so having a condition is
    // not enough to make the grid use parameters.
    EXPECT_FALSE(m_definition->usesParameters());
    RDOlapGridQualifyDimConditionList replacement;
    auto* condition = new RDOlapGridQualifyDimCondition;
    condition->setParameterName(u"Region");
    ASSERT_TRUE(replacement.add(condition));
    // The whole list is exchanged, so the Geography condition added above is gone and the one with
    // the parameter Region takes its place.
    ASSERT_TRUE(m_definition->setQualifyDimConditions(replacement));
    EXPECT_FALSE(m_definition->findQualifyDimCondition(geography.get()));
    EXPECT_TRUE(m_definition->usesParameters());
    EXPECT_NE(m_definition->getQualifyDimConditions().condition(0), condition) << "a copy";
    // The grid took copies, so the list made here still holds its own condition and has to destroy
    // it.
    replacement.destroyAll();
}

} // namespace
