// The OLAP grid manager: headers read from the two axes of the stand-in's
// viewpoint, cell values taken by their type, hidden rows and columns
// skipped, empty visible rows given a 0.0 cell, and the cells of the sales
// cube against sums worked out from the facts here.
#include "totals/olap/DSOlapValueGridManager.h"

#include "engines/olap/IOlapCellSet.h"
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/OlapRowSource.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "tests/analysis/olap/OlapSalesCube.h"
#include "tests/report/ReportTestSupport.h"
#include "totals/crosstab/DSSpilledValueGridManager.h"
#include "totals/valuegrids/DSCellRange.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridObjectView.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// An OLAP grid object whose groups are the levels of the dimensions given,
// the first dimension's levels first.
class OlapView final : public DSGridObjectView {
public:
    // Each pair is a dimension's name and the number of its levels shown. The order matters: it
    // decides where each dimension's groups begin.
    OlapView(std::vector<std::pair<CString, int32_t>> rows, std::vector<std::pair<CString, int32_t>> columns)
        : m_rows(std::move(rows)), m_columns(std::move(columns))
    {
    }
    bool isOlapGridObject() const override { return true; }
    bool rowTotalsFirst() const override { return false; }
    bool columnTotalsFirst() const override { return false; }
    // There is one group for each level, so Product and Geography with two levels each give four
    // row groups.
    int32_t getRowCount() const override { return count(m_rows); }
    int32_t getColumnCount() const override { return count(m_columns); }
    bool hasColumnDimension() const override { return !m_columns.empty(); }
    CString getGroupName(bool, int32_t) const override { return CString(); }
    // Gives the group of a dimension's level by adding up the levels of the dimensions before it.
    // With rows Product (2) and Geography (2), level 1 of Geography is group 2 + 1 = 3. With Time
    // (3) alone, a level of 5 is held to 2. A dimension that is not shown gives -1, which is what
    // makes the manager refuse the grid in a test below.
    int32_t findOlapGroup(bool row, const CString& dimension, int32_t level, RDFieldDefinition*& field) const override
    {
        field = nullptr;
        int32_t index = 0;
        for (const auto& [name, levels] : row ? m_rows : m_columns) {
            // A level past the shown ones goes to the last shown.
            if (name == dimension)
                return index + std::min(level, levels - 1);
            index += levels;
        }
        return -1;
    }

private:
    static int32_t count(const std::vector<std::pair<CString, int32_t>>& dimensions)
    {
        int32_t total = 0;
        for (const auto& each : dimensions)
            total += each.second;
        return total;
    }
    std::vector<std::pair<CString, int32_t>> m_rows;
    std::vector<std::pair<CString, int32_t>> m_columns;
};

// Resolves no fields and no summaries. The grid object is the one thing it can supply, and just
// when a test has set view; until then it answers null for any number.
class NoFields final : public DSGridStreamContext {
public:
    bool referenceOf(const RDFieldDefinition*, uint16_t&, uint16_t&) const override { return false; }
    RDFieldDefinition* fieldOf(uint16_t, uint16_t) const override { return nullptr; }
    const DSGridObjectView* gridObjectOf(uint16_t) const override { return view; }
    DSSummaryInfoList* summaryInfosOf(uint16_t) const override { return nullptr; }
    const DSGridObjectView* view = nullptr;
};

// The values a server answers, in order.
class FixedCells final : public ComObject<ComInterface<IOlapCellEnumerator, IID_IOlapCellEnumerator>> {
public:
    explicit FixedCells(std::vector<VARIANT> values) : m_values(std::move(values)) {}
    HRESULT isAtEnd(VARIANT_BOOL* end) override
    {
        *end = m_at >= m_values.size() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Reads at the present place without a check, so isAtEnd has to be asked first. It does not
    // move on: reading twice gives the same value twice.
    HRESULT getValue(VARIANT* value) override
    {
        *value = m_values[m_at];
        return S_OK;
    }
    HRESULT moveNext() override
    {
        ++m_at;
        return S_OK;
    }
    // The number of moves made, which shows how far a reader went before it stopped.
    size_t read() const { return m_at; }

private:
    std::vector<VARIANT> m_values;
    size_t m_at = 0;
};

VARIANT number(double value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

// Makes a value of the given type. raw is used for integer, currency and error values and ignored
// for the rest. A currency holds ten-thousandths, so 123456 stands for 12.3456.
VARIANT typed(VARTYPE type, int64_t raw = 0)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = type;
    if (type == VT_I4)
        v.lVal = static_cast<LONG>(raw);
    else if (type == VT_CY)
        v.cyVal.int64 = raw;
    else if (type == VT_ERROR)
        v.scode = static_cast<SCODE>(raw);
    return v;
}

// A grid of `rows` x `columns` headers, the hidden ones as marked.
void addHeaders(DSOLAPGrid& grid, const std::vector<bool>& hiddenRows, const std::vector<bool>& hiddenColumns)
{
    // The assertions need a function returning void, and a failure leaves this helper but not the
    // test that called it.
    for (bool hidden : hiddenColumns)
        ASSERT_EQ(grid.addColumn(0, nullptr, nullptr, nullptr, hidden, u"c", u"", u""), Status::Ok);
    for (bool hidden : hiddenRows)
        ASSERT_EQ(grid.addRow(0, nullptr, nullptr, nullptr, hidden, u"r", u"", u""), Status::Ok);
}

// The cell's number, NAN for no cell.
double cellAt(const DSOLAPGrid& grid, int32_t row, int32_t column)
{
    auto* cell = dynamic_cast<DSOLAPGridCell*>(grid.getRows().rowAt(row)->findCell(column));
    // A cell found at another column counts as no cell, hence the comparison of the index. Callers
    // must test the result with isnan, because NAN is not equal to itself.
    return cell && cell->getColumnIndex() == column ? cell->getNumber() : NAN;
}

// The caller holds the reference and gives it up with release.
DSOLAPGrid* newGrid()
{
    return new DSOLAPGrid(nullptr, nullptr);
}

TEST(OlapGridCells, EachTypeOfValueIsTakenAsItsScaledForm)
{
    struct Case {
        const char* what;
        VARIANT value;
        double expected;
    };
    // Cells hold a hundred times the value: 2.5 becomes 250, and a currency of 12.3456 becomes
    // 1234.56. A null and an unhandled type both store nothing, but the null also takes away the
    // cell that was there.
    const Case cases[] = {
        {"currency 12.3456", typed(VT_CY, 123456), 1234.56},
        {"integer 5", typed(VT_I4, 5), 500.0},
        {"double 2.5", number(2.5), 250.0},
        {"null removes the cell", typed(VT_NULL), NAN},
        {"another type leaves the cell", typed(VT_BOOL), 7.0},
    };
    for (const Case& each : cases) {
        DSOLAPGrid* grid = newGrid();
        addHeaders(*grid, {false}, {false});
        // An earlier cell of 7.0 is put in place first; on an empty grid, removing the cell and
        // leaving it alone would look the same.
        DSOLAPGridCell* old = new DSOLAPGridCell(grid->getRows().rowAt(0), 0);
        old->setNumber(7.0);
        ASSERT_EQ(grid->getRows().rowAt(0)->setCell(0, old), Status::Ok);
        ComPtr<FixedCells> cells = ComPtr<FixedCells>::adopt(new FixedCells({each.value}));
        EXPECT_EQ(DSOlapValueGridManager::readOlapCells(*cells, *grid, 0, 0), Status::Ok) << each.what;
        const double got = cellAt(*grid, 0, 0);
        // NAN is equal to nothing, so the missing cell needs a check of its own.
        if (std::isnan(each.expected))
            EXPECT_TRUE(std::isnan(got)) << each.what;
        else
            EXPECT_DOUBLE_EQ(got, each.expected) << each.what;
        grid->release();
    }
}

TEST(OlapGridCells, AnErrorValueStopsTheFetch)
{
    DSOLAPGrid* grid = newGrid();
    addHeaders(*grid, {false}, {false, false, false});
    ComPtr<FixedCells> cells =
        ComPtr<FixedCells>::adopt(new FixedCells({number(1), typed(VT_ERROR, 0x80004005), number(3)}));
    EXPECT_EQ(DSOlapValueGridManager::readOlapCells(*cells, *grid, 0, 0), 31780u);
    EXPECT_DOUBLE_EQ(cellAt(*grid, 0, 0), 100.0);
    EXPECT_TRUE(std::isnan(cellAt(*grid, 0, 2))) << "nothing after the error";
    grid->release();
}

// The server sends values for visible crossings alone, row by row. Skipping the hidden middle row
// and column without using up a value is what keeps the later values in their right places.
TEST(OlapGridCells, HiddenRowsAndColumnsTakeNoValues)
{
    DSOLAPGrid* grid = newGrid();
    addHeaders(*grid, {false, true, false}, {false, true, false});
    ComPtr<FixedCells> cells =
        ComPtr<FixedCells>::adopt(new FixedCells({number(1), number(2), number(3), number(4), number(5)}));
    ASSERT_EQ(DSOlapValueGridManager::readOlapCells(*cells, *grid, 0, 0), Status::Ok);
    // Visible crossings in order: (0,0), (0,2), (2,0), (2,2); the fifth
    // value finds no row.
    const double expected[3][3] = {{100, NAN, 200}, {NAN, NAN, NAN}, {300, NAN, 400}};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            if (std::isnan(expected[r][c]))
                EXPECT_TRUE(std::isnan(cellAt(*grid, r, c))) << r << "," << c;
            else
                EXPECT_DOUBLE_EQ(cellAt(*grid, r, c), expected[r][c]) << r << "," << c;
        }
    // The reader stops once the rows run out: the fifth value is still waiting and the surplus is
    // no error.
    EXPECT_EQ(cells->read(), 4u);
    grid->release();
}

TEST(OlapGridCells, EmptyVisibleRowsGetAZeroCell)
{
    struct Case {
        int32_t f1;
        // Per row: the first visible column's cell and the last one's.
        std::vector<std::pair<double, double>> expected;
    };
    const Case cases[] = {
        // Row 0 already has a value, row 1 none, row 2 hidden, row 3 none.
        {0, {{NAN, 900.0}, {0.0, NAN}, {NAN, NAN}, {0.0, NAN}}},
        // f1 = 1: the first visible row gets every visible column.
        {1, {{0.0, 900.0}, {0.0, NAN}, {NAN, NAN}, {0.0, NAN}}},
    };
    for (const Case& each : cases) {
        DSOLAPGrid* grid = newGrid();
        // Column 0 is hidden, so the first visible column, where the zero cells go, is column 1.
        addHeaders(*grid, {false, false, true, false}, {true, false, false});
        // Gives row 0 a value in the last column. The row is then not empty, and the 900.0 must
        // survive in both cases.
        auto* cell = new DSOLAPGridCell(grid->getRows().rowAt(0), 2);
        cell->setNumber(900.0);
        ASSERT_EQ(grid->getRows().rowAt(0)->setCell(2, cell), Status::Ok);
        DSCellRange range;
        range.set(1, each.f1);
        ASSERT_EQ(DSOlapValueGridManager::ensureEmptyCells(*grid, range), Status::Ok);
        for (int32_t r = 0; r < 4; ++r) {
            const auto [first, last] = each.expected[size_t(r)];
            // Goes through the two visible columns, 1 and 2, with the value expected in each.
            for (const auto& [column, value] : {std::pair{1, first}, std::pair{2, last}}) {
                if (std::isnan(value))
                    EXPECT_TRUE(std::isnan(cellAt(*grid, r, column))) << each.f1 << ": " << r << "," << column;
                else
                    EXPECT_DOUBLE_EQ(cellAt(*grid, r, column), value) << each.f1 << ": " << r << "," << column;
            }
            EXPECT_TRUE(std::isnan(cellAt(*grid, r, 0))) << "the hidden column gets none";
        }
        grid->release();
    }
}

// A few facts of the sales cube: time, geography, product and amount.
struct Fact {
    std::u16string year, quarter, month, country, city, category, product;
    double amount;
};

const std::vector<Fact> facts = {
    {u"2020", u"Q1", u"01", u"Canada", u"Toronto", u"Tools", u"Saw", 10.5},
    {u"2020", u"Q1", u"02", u"Canada", u"Ottawa", u"Tools", u"Drill", 4.25},
    {u"2020", u"Q3", u"08", u"France", u"Paris", u"Toys", u"Ball", 7.0},
    {u"2021", u"Q2", u"04", u"Canada", u"Toronto", u"Toys", u"Kite", 3.0},
    {u"2021", u"Q2", u"05", u"France", u"Lyon", u"Tools", u"Saw", 12.0},
};

// The values of one dimension from the outermost level to the innermost, the order in which both
// the queries and the member paths list them. Any letter other than T and G means the product.
std::vector<std::u16string> levelsOf(const Fact& fact, char dimension)
{
    switch (dimension) {
    case 'T':
        return {fact.year, fact.quarter, fact.month};
    case 'G':
        return {fact.country, fact.city};
    default:
        return {fact.category, fact.product};
    }
}

// Answers the stand-in's queries from the facts: a member query with the
// distinct level values, a cell query with every fact's level values (in
// the order the query names the dimensions) and amount.
class FactRows final : public olap::RowSource {
public:
    // Works out from the text of the query which columns are wanted. A dimension takes part when
    // its marker column is named before " FROM ", and the place of the marker gives its turn in
    // the row.
    HRESULT readRows(const std::u16string&, const std::u16string& select, size_t columns, olap::Rows& rows) override
    {
        // The markers are narrow literals, so the query is searched in its UTF-8 form.
        const std::string text = CString(select.c_str()).ToUtf8();
        std::vector<std::pair<size_t, char>> named;
        for (const auto& [marker, dimension] :
            {std::pair{"\"orders\".\"order_date\"", 'T'}, std::pair{"\"customers\".\"country\"", 'G'},
                std::pair{"\"products\".\"category\"", 'P'}}) {
            const size_t at = text.find(marker);
            // The joins name the tables, not these columns.
            if (at != std::string::npos && at < text.find(" FROM "))
                named.emplace_back(at, dimension);
        }
        // Sorts by position in the text, so that the values of a row come in the order the query
        // named the columns.
        std::sort(named.begin(), named.end());
        const bool cells = text.find("SUM(") != std::string::npos;
        rows.clear();
        // One row goes out for each fact, so Canada appears in three rows; nothing is grouped or
        // added up here.
        for (const Fact& fact : facts) {
            std::vector<std::u16string> row;
            for (const auto& each : named) {
                const auto levels = levelsOf(fact, each.second);
                row.insert(row.end(), levels.begin(), levels.end());
            }
            if (cells)
                row.push_back(CString::FromUtf8(std::to_string(fact.amount)).str());
            // A query that names other columns than expected fails here and does not return
            // shifted values. Time and Geography with an amount make 3 + 2 + 1 = 6 columns.
            if (row.size() != columns)
                return E_FAIL;
            rows.push_back(std::move(row));
        }
        return S_OK;
    }
};

// Joins the cube, a query view on it and the manager under test, with the facts above as the data.
// What a test sees thus passes through the real query building and the manager, and can be
// compared with sums taken directly from the facts.
class OlapGridManagerTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The component is given a bare pointer to a member of this fixture, so TearDown has to
        // take it back before the member goes. It is installed first so that it is in place when
        // the cube is opened and queried.
        olap::InstallRowSource(&m_rows);
        EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapCube, CLSCTX_INPROC_SERVER, IID_IOlapCube,
                      reinterpret_cast<void**>(cube.out())),
            S_OK);
        EXPECT_EQ(cube->open(u"" LUMORA_SAMPLE_CUBES "/sales.xml", u"facts.sqlite"), S_OK);
        EXPECT_EQ(CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IOlapView,
                      reinterpret_cast<void**>(sales.view.out())),
            S_OK);
        VARIANT source;
        VariantInit(&source);
        source.vt = VT_UNKNOWN;
        source.punkVal = cube.get();
        VARIANT none;
        VariantInit(&none);
        EXPECT_EQ(sales.view->attachSource(source, 2, 2, none, nullptr), S_OK);
        manager = std::make_unique<DSOlapValueGridManager>(report.document, *report.document, context);
    }
    void TearDown() override
    {
        // The manager goes while the report document it was built on is still there, before the
        // base class tears down.
        manager.reset();
        olap::InstallRowSource(nullptr);
        ReportTest::TearDown();
    }

    // The request holds plain pointers to the grid object and the query view and owns neither, so
    // view must outlive it. Requests with the same key mean the same kept grid; tests change the
    // key to ask for another.
    DSOlapGridRequest request(const DSGridObjectView& view)
    {
        DSOlapGridRequest made;
        made.gridNumber = 1;
        made.key = u"";
        made.gridObject = &view;
        made.query = sales.view.get();
        return made;
    }

    // Every fact under the member paths of a row and a column header.
    static double expectedSum(const std::vector<std::pair<char, std::vector<std::u16string>>>& paths)
    {
        double sum = 0.0;
        // Tells a crossing without facts, which has no cell, from one whose amounts add up to
        // zero.
        bool any = false;
        for (const Fact& fact : facts) {
            bool under = true;
            // A fact counts when every path is the beginning of its levels. The paths Canada and
            // 2020 take in the facts of 10.5 and 4.25, giving 14.75 and, scaled like the cells,
            // 1475. An empty path would match every fact.
            for (const auto& [dimension, path] : paths) {
                const auto levels = levelsOf(fact, dimension);
                for (size_t i = 0; i < path.size(); ++i)
                    under = under && i < levels.size() && levels[i] == path[i];
            }
            if (under) {
                sum += fact.amount;
                any = true;
            }
        }
        return any ? sum * 100.0 : NAN;
    }

    // "[2020].[Q1]" as its values.
    static std::vector<std::u16string> pathOf(const CString& identifier)
    {
        std::vector<std::u16string> values;
        std::u16string text = identifier.str();
        size_t at = 0;
        // In "[2020].[Q1]" the first pair of brackets is at 0 and 5 and gives the 4 characters
        // between; the search goes on from 5, finds 7 and 10, and gives "Q1". The brackets have to
        // come in pairs.
        while ((at = text.find(u'[', at)) != std::u16string::npos) {
            const size_t end = text.find(u']', at);
            values.push_back(text.substr(at + 1, end - at - 1));
            at = end;
        }
        return values;
    }

    FactRows m_rows;
    ComPtr<IOlapCube> cube;
    struct {
        ComPtr<IOlapView> view;
    } sales;
    // Declared before the manager, which is given a reference to it.
    NoFields context;
    reporttest::TestReport report;
    std::unique_ptr<DSOlapValueGridManager> manager;
};

// The dimensions of the view placed on columns and rows.
void place(IOlapView* view, const std::vector<std::u16string>& columns, const std::vector<std::u16string>& rows)
{
    // Every dimension to the slicer first.
    const std::vector<std::u16string> all = {u"Time", u"Geography", u"Product"};
    // Indexed by orientation less one: 1 is the columns, 2 the rows, 3 the slicer.
    const std::vector<std::u16string>* lists[] = {&columns, &rows, &all};
    // The slicer comes first and takes all three dimensions, which clears both axes of whatever
    // was there. Columns and rows are then filled in the order named, and the dimension named
    // first on an axis turns fastest.
    for (SHORT orientation : {SHORT(3), SHORT(1), SHORT(2)}) {
        for (const std::u16string& name : *lists[orientation - 1]) {
            ComPtr<IOlapOrientations> orientations;
            ASSERT_EQ(view->getOrientations(orientations.out()), S_OK);
            ComPtr<IOlapDimension> found;
            // A dimension may be on any of the three axes at this point, so all are searched until
            // it turns up. Both the axes and the lists on them count from 1.
            for (SHORT from = 1; from <= 3 && !found; ++from) {
                ComPtr<IOlapOrientation> axis;
                ComPtr<IOlapDimensionList> list;
                VARIANT at;
                VariantInit(&at);
                at.vt = VT_I2;
                at.iVal = from;
                ASSERT_EQ(orientations->getItem(at, axis.out()), S_OK);
                ASSERT_EQ(axis->getDimensions(list.out()), S_OK);
                LONG count = 0;
                list->getCount(&count);
                for (LONG i = 1; i <= count && !found; ++i) {
                    VARIANT item;
                    VariantInit(&item);
                    item.vt = VT_I4;
                    item.lVal = i;
                    ComPtr<IOlapDimension> each;
                    ASSERT_EQ(list->getItem(item, each.out()), S_OK);
                    // The view gives names in brackets, so Time is compared as "[Time]".
                    if (olaptest::SalesCube::matchingName(each.get()) == u"[" + name + u"]")
                        found = each;
                }
            }
            // Like any assertion in here, a failure leaves this function and not the calling test.
            ASSERT_TRUE(found) << "no dimension " << CString(name.c_str()).ToUtf8();
            VARIANT what;
            VariantInit(&what);
            what.vt = VT_UNKNOWN;
            what.punkVal = found.get();
            VARIANT where;
            VariantInit(&where);
            where.vt = VT_I2;
            where.iVal = orientation;
            ASSERT_EQ(view->moveDimension(what, where, -1), S_OK);
        }
    }
}

void allRows(DSCellRange& range)
{
    // Entry 3 is the number of positions asked for. A thousand is far beyond the 36 of the largest
    // axis used here, so the axis is read to its end.
    range.set(3, 1000);
}

TEST_F(OlapGridManagerTest, HeadersComeFromBothAxesAndCellsFromTheFacts)
{
    place(sales.view.get(), {u"Time"}, {u"Geography"});
    // The level counts have to match the cube's dimensions: country and city, then year, quarter
    // and month.
    OlapView view({{u"Geography", 2}}, {{u"Time", 3}});
    DSCellRange range;
    allRows(range);
    DSOLAPGrid* grid = nullptr;
    // Builds the headers from the axes. The cells are a separate step, fetchOlapGridData, which
    // needs these headers to know where each value belongs.
    ASSERT_EQ(manager->getOlapGrid(request(view), grid, &range), Status::Ok);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->hasAllRows());
    EXPECT_TRUE(grid->hasHeaders());

    // The members in the server's order, each at the group of its level.
    const std::vector<std::pair<const char16_t*, uint16_t>> rows = {
        {u"Canada", 0}, {u"Ottawa", 1}, {u"Toronto", 1}, {u"France", 0}, {u"Lyon", 1}, {u"Paris", 1}};
    ASSERT_EQ(grid->getRowCount(), int32_t(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const DSGridRow* row = grid->getRows().rowAt(int32_t(r));
        EXPECT_EQ(row->getText(1), CString(rows[r].first)) << r;
        EXPECT_EQ(row->getLevel(), rows[r].second) << r;
        EXPECT_FALSE(row->isHidden());
    }
    const char16_t* years[] = {u"2020", u"2021"};
    int32_t yearsSeen = 0;
    for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
        const DSGridColumn* column = grid->getColumns().columnAt(c);
        // Text 2 is the member's full path, and its length gives the level: "[2020].[Q1]" has two
        // values and so level 1.
        EXPECT_EQ(column->getLevel(), uint16_t(pathOf(column->getText(2)).size() - 1));
        if (column->getLevel() == 0) {
            // Years are counted off as they come, which checks their order along with their
            // captions.
            EXPECT_EQ(column->getText(1), CString(years[yearsSeen++]));
        }
    }
    EXPECT_EQ(yearsSeen, 2);
    // 2 years, 3 quarters, 5 months.
    EXPECT_EQ(grid->getColumnCount(), 10);

    ASSERT_EQ(manager->fetchOlapGridData(request(view), *grid), Status::Ok);
    for (int32_t r = 0; r < grid->getRowCount(); ++r) {
        const auto place = pathOf(grid->getRows().rowAt(r)->getText(2));
        for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
            const double expected =
                expectedSum({{'G', place}, {'T', pathOf(grid->getColumns().columnAt(c)->getText(2))}});
            const double got = cellAt(*grid, r, c);
            // An empty crossing, such as France in the first quarter of 2020, must have no cell.
            // No 0.0 filler gets in the way here, because every country and city has a sale
            // somewhere.
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(got)) << r << "," << c;
            else
                EXPECT_NEAR(got, expected, 1e-6) << r << "," << c;
        }
    }
    // Canada in 2020: 10.5 + 4.25.
    EXPECT_NEAR(cellAt(*grid, 0, 0), 1475.0, 1e-6);
    EXPECT_TRUE(manager->hasOlapGrid(request(view)));
    std::array<int32_t, 3> size{0, 0, 0};
    ASSERT_TRUE(manager->getOlapGridSize(request(view), size));
    EXPECT_EQ(size, (std::array<int32_t, 3>{7, -1, 10})) << "six visible rows and one, ten columns";
    DSOlapGridRequest other = request(view);
    // Everything else in the request is unchanged, so the key alone decides that no grid is found.
    other.key = u"another printing";
    EXPECT_FALSE(manager->hasOlapGrid(other));
    EXPECT_FALSE(manager->getOlapGridSize(other, size));

    manager->discardGrids();
    EXPECT_FALSE(manager->hasOlapGrid(request(view))) << "the grids are gone";
    EXPECT_EQ(manager->getStreamManager().getStoreVersion(), 0xB00);
    DSOlapValueGridManager fresh(report.document, *report.document, context);
    // Makes sure there is a store before discarding, so that the unchanged state below is not just
    // that of a manager without one.
    ASSERT_NE(fresh.getStreamManager().getGridStore(true), nullptr);
    fresh.discardGrids();
    EXPECT_FALSE(fresh.getStreamManager().isChanged()) << "discarding marks nothing changed";
}

TEST_F(OlapGridManagerTest, OuterDimensionsTitleTheirRunsAndTheInnermostTakesTheCells)
{
    // Rows: Product outside, Geography inside.
    place(sales.view.get(), {u"Time"}, {u"Geography", u"Product"});
    // The grid object lists Product first, as the outer groups, while the view was given Geography
    // first, as the dimension that turns fastest.
    OlapView view({{u"Product", 2}, {u"Geography", 2}}, {{u"Time", 3}});
    DSCellRange range;
    allRows(range);
    DSOLAPGrid* grid = nullptr;
    ASSERT_EQ(manager->getOlapGrid(request(view), grid, &range), Status::Ok);
    // The outer members come as hidden title rows, each ahead of its run of visible rows; hidden
    // rows take no values, so they can't upset the filling.
    std::vector<std::string> hidden;
    int32_t visible = 0;
    for (int32_t r = 0; r < grid->getRowCount(); ++r) {
        const DSGridRow* row = grid->getRows().rowAt(r);
        if (row->isHidden())
            hidden.push_back(row->getText(1).ToUtf8());
        else
            ++visible;
    }
    // Products: Tools, Drill, Saw, Toys, Ball, Kite; each once.
    EXPECT_EQ(hidden, (std::vector<std::string>{"Tools", "Drill", "Saw", "Toys", "Ball", "Kite"}));
    // Six products times six places. A place is repeated under every product, also where nothing
    // was sold.
    EXPECT_EQ(visible, 6 * 6) << "one visible row per position";

    ASSERT_EQ(manager->fetchOlapGridData(request(view), *grid), Status::Ok);
    // Each visible row lies under the product of the hidden row before it.
    std::vector<std::u16string> product;
    int32_t values = 0;
    for (int32_t r = 0; r < grid->getRowCount(); ++r) {
        const DSGridRow* row = grid->getRows().rowAt(r);
        if (row->isHidden()) {
            // A visible row does not name its product, so the last title row passed has to be
            // remembered. This works because titles stand directly before their runs.
            product = pathOf(row->getText(2));
            continue;
        }
        const auto city = pathOf(row->getText(2));
        bool rowHasValue = false;
        for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
            const auto time = pathOf(grid->getColumns().columnAt(c)->getText(2));
            // Three paths now: the product from the title row, the place from the row itself and
            // the time from the column.
            const double expected = expectedSum({{'P', product}, {'G', city}, {'T', time}});
            rowHasValue = rowHasValue || !std::isnan(expected);
            if (!std::isnan(expected)) {
                EXPECT_NEAR(cellAt(*grid, r, c), expected, 1e-6) << r << "," << c;
                ++values;
            }
        }
        // A visible row without any value gets one 0.0 cell in front.
        if (!rowHasValue) {
            // Drill was never sold in France, so that row gets its single 0.0 in column 0. Drill
            // in Ottawa has 425 under 2020 and needs none.
            EXPECT_DOUBLE_EQ(cellAt(*grid, r, 0), 0.0) << r;
        }
    }
    // Guards against a run in which no crossing was compared, which would otherwise pass
    // unnoticed.
    EXPECT_GT(values, 0);
}

TEST_F(OlapGridManagerTest, RowsAreReadAsFarAsTheRangeAsks)
{
    place(sales.view.get(), {u"Time"}, {u"Geography"});
    OlapView view({{u"Geography", 2}}, {{u"Time", 3}});
    DSCellRange range;
    // Asks for two of the six positions. The grid is then usable but marked as incomplete, so that
    // a later request can carry on.
    range.set(3, 2);
    DSOLAPGrid* grid = nullptr;
    ASSERT_EQ(manager->getOlapGrid(request(view), grid, &range), Status::Ok);
    EXPECT_EQ(grid->getRowCount(), 2);
    EXPECT_FALSE(grid->hasAllRows());
    DSOLAPGrid* unbuilt = nullptr;
    // Without a range nothing further is read: the caller gets the kept grid in its present state,
    // here still with two rows.
    ASSERT_EQ(manager->getOlapGrid(request(view), unbuilt, nullptr), Status::Ok);
    EXPECT_EQ(unbuilt, grid) << "the kept grid, as it is";
    // Goes on from position 2, where the first read ended. The four positions left are added to
    // the same grid, and running out before the hundred asked for is what marks it complete.
    range.set(1, 2);
    range.set(3, 100);
    ASSERT_EQ(manager->getOlapGrid(request(view), grid, &range), Status::Ok);
    EXPECT_EQ(grid->getRowCount(), 6);
    EXPECT_TRUE(grid->hasAllRows());
}

// Each axis dimension keeps the first and last index of its members over
// the positions read (Geography, 6 members, turns fastest; Product, 6
// members, outside it), and later ranges widen the earlier ones.
TEST_F(OlapGridManagerTest, EachDimensionKeepsTheFirstAndLastMemberOfThePositionsRead)
{
    struct Read {
        int32_t from;
        int32_t count;
    };
    struct Case {
        std::vector<Read> reads;
        std::pair<int32_t, int32_t> geography;
        std::pair<int32_t, int32_t> product;
    };
    place(sales.view.get(), {u"Time"}, {u"Geography", u"Product"});
    // Position p has place p % 6 and product p / 6. From 7, three positions give places 1 to 3 of
    // product 1. From 4, four positions give places 4, 5, 0 and 1, so the range is 0 to 5 although
    // 2 and 3 were not read. Reading 13 to 20 in two steps covers products 2 and 3.
    const Case cases[] = {
        {{{0, 1000}}, {0, 5}, {0, 5}},
        {{{0, 2}}, {0, 1}, {0, 0}},
        {{{7, 3}}, {1, 3}, {1, 1}},
        // Positions 4 to 7 run past the end of the first product's cities.
        {{{4, 4}}, {0, 5}, {0, 1}},
        {{{0, 2}, {2, 3}}, {0, 4}, {0, 0}},
        {{{13, 2}, {15, 6}}, {0, 5}, {2, 3}},
        {{{13, 2}}, {1, 2}, {2, 2}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "first read from " << each.reads[0].from << ", " << each.reads.size()
                                        << " reads");
        // The ranges widen for as long as the grid is kept, so the grid of the case before has to
        // go or its range would show up here.
        manager->discardGrids();
        OlapView view({{u"Product", 2}, {u"Geography", 2}}, {{u"Time", 3}});
        DSOLAPGrid* grid = nullptr;
        // Reads within a case go to the same kept grid, so the ranges checked below are those of
        // all its reads together.
        for (const Read& read : each.reads) {
            DSCellRange range;
            range.set(1, read.from);
            range.set(3, read.count);
            ASSERT_EQ(manager->getOlapGrid(request(view), grid, &range), Status::Ok);
        }
        ASSERT_NE(grid, nullptr);
        // The axis lists Geography, which turns fastest, before Product.
        const std::vector<DSOLAPGrid::MemberRange>& rows = grid->getMemberRanges(true);
        // The ranges run parallel to the dimension names, so an index into one serves for the
        // other.
        ASSERT_EQ(rows.size(), grid->getDimensionNames(true).size());
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(std::make_pair(rows[0].first, rows[0].last), each.geography);
        EXPECT_EQ(std::make_pair(rows[1].first, rows[1].last), each.product);
        // Columns are read whole: 2 years, 3 quarters, 5 months.
        const std::vector<DSOLAPGrid::MemberRange>& columns = grid->getMemberRanges(false);
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0].first, 0);
        EXPECT_EQ(columns[0].last, 9);
    }
}

// Product is on the row axis but the grid object has no group for it, since findOlapGroup gives
// -1. The whole request is then refused and grid stays null, so no half-built grid reaches the
// caller.
TEST_F(OlapGridManagerTest, ADimensionTheGridDoesNotShowIsRefused)
{
    place(sales.view.get(), {u"Time"}, {u"Geography", u"Product"});
    // The grid object shows no products.
    OlapView view({{u"Geography", 2}}, {{u"Time", 3}});
    DSCellRange range;
    allRows(range);
    DSOLAPGrid* grid = nullptr;
    EXPECT_EQ(manager->getOlapGrid(request(view), grid, &range), 31796u);
    EXPECT_EQ(grid, nullptr);
    DSOlapGridRequest noView = request(view);
    noView.query = nullptr;
    // A key of its own keeps this request apart from the one above, so the status comes from the
    // missing query.
    noView.key = u"other";
    EXPECT_EQ(manager->getOlapGrid(noView, grid, &range), 31779u);
}

TEST_F(OlapGridManagerTest, TheGridsTextsAndCellsGoThroughTheStore)
{
    place(sales.view.get(), {u"Time"}, {u"Geography"});
    OlapView view({{u"Geography", 2}}, {{u"Time", 3}});
    DSCellRange range;
    allRows(range);
    DSOLAPGrid* grid = nullptr;
    ASSERT_EQ(manager->getOlapGrid(request(view), grid, &range), Status::Ok);
    ASSERT_EQ(manager->fetchOlapGridData(request(view), *grid), Status::Ok);
    // The store looks the grid object up through the context when it reads, so the view has to be
    // set before the grid is read back.
    context.view = &view;
    DSSpilledOLAPGridManager store(context);
    std::vector<uint8_t> image;
    ASSERT_EQ(store.writeGrid(*grid, 1, image), Status::Ok);
    DSValueGrid* read = nullptr;
    ASSERT_EQ(store.readGrid(image, 0, uint32_t(image.size()), read), Status::Ok);
    // Reading gives the base type; the cast checks that the image came back as an OLAP grid.
    auto* back = dynamic_cast<DSOLAPGrid*>(read);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getRowCount(), grid->getRowCount());
    for (int32_t r = 0; r < grid->getRowCount(); ++r) {
        for (int32_t which = 1; which <= 3; ++which)
            EXPECT_EQ(back->getRows().rowAt(r)->getText(which), grid->getRows().rowAt(r)->getText(which));
        for (int32_t c = 0; c < grid->getColumnCount(); ++c) {
            const double before = cellAt(*grid, r, c);
            // An empty crossing must come back without a cell. It needs its own branch, as
            // comparing NAN with NAN would fail.
            if (std::isnan(before)) {
                EXPECT_TRUE(std::isnan(cellAt(*back, r, c)));
            } else {
                EXPECT_DOUBLE_EQ(cellAt(*back, r, c), before);
            }
        }
    }
    // The grid read back belongs to this test, while the one it is compared with stays in the
    // manager's keeping.
    back->release();
}

} // namespace

namespace {

TEST_F(OlapGridManagerTest, AnOlderFilesGridsOfAnotherFormatStayInTheFileUntilTheNextSave)
{
    struct Case {
        const char* what;
        uint16_t format;
        bool withNumber;
        uint32_t status;
        uint32_t stale;
    };
    // A saved entry is a format word, followed by a stream number when the format is not 0. With
    // format 0 no number is written and none may be asked for. With 0x600 the number is required,
    // so cutting it off is an error and leaves nothing marked.
    const Case cases[] = {
        {"no grids saved", 0, false, Status::Ok, 0},
        {"an older format: not read, only marked", 0x500, true, Status::Ok, 7},
        {"a newer format: not read, only marked", 0x700, true, Status::Ok, 7},
        {"the readable format whose stream is missing: marked", 0x600, true, Status::Ok, 7},
        {"the number cut off", 0x600, false, 29748, 0},
    };
    for (const Case& each : cases) {
        // A new manager for each case, because a stale number marked by one would still be there
        // in the next.
        DSOlapValueGridManager fresh(report.document, *report.document, context);
        reporttest::LegacyBytes bytes([&](CSArchive& archive) -> uint32_t {
            if (uint32_t status = archive.writeWordSafe(each.format))
                return status;
            // Stream 7 is named but does not exist in this report, so even the readable format
            // finds nothing to read and marks the number.
            return each.withNumber ? archive.writeDwordSafe(7) : Status::Ok;
        });
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return fresh.loadLegacy(archive); }), each.status) << each.what;
        EXPECT_EQ(fresh.getStreamManager().getStaleStreamNumber(), each.stale) << each.what;
        // The number in use stays 0 in all the cases, the failing one included: an old stream is
        // remembered as stale and not taken over.
        EXPECT_EQ(fresh.getStreamManager().getStreamNumber(), 0u) << each.what << ": no grids read";
    }
}

} // namespace
