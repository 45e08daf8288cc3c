/*
 * Keeps the OLAP grids of a report in a grid store, by grid number and key, and builds them from a
 * query view of the OLAP server. getOlapGrid finds or makes a grid; given a range, it reads row
 * headers as far as asked, then the column headers, and makes placeholder cells. fetchOlapGridData
 * puts the numbers into a grid afterwards, so the headers must be there first: a cell finds its
 * place only by counting visible rows and columns. Row headers can arrive over several ranges
 * until the grid is marked as having all rows.
 */
#include "totals/olap/DSOlapValueGridManager.h"

#include "database/olap/OlapAxisDimensions.h"
#include "database/olap/OlapDimensionTexts.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/IOlapCellSet.h"
#include "engines/olap/IOlapComponent.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/object/InstalledMaker.h"
#include "foundation/strings/MessageFormatter.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "report/document/RDReportDocument.h"
#include "data/values/DSDataValue.h"
#include "totals/valuegrids/DSCellRange.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSGridObjectView.h"
#include "totals/valuegrids/DSValueGrid.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// The detail text of too many positions.
constexpr UINT PositionLimitText = 31689;

// Set by InstallDSOlapGridManager and read by makeManager each time a manager is made.
InstalledMaker<DSOlapGridContextMaker> installedContextMaker;

// Falls back to the plain DSOlapGridManager when there is no maker, no document, no context or no
// memory for the fuller one, so the caller gets a working base manager in each of these cases.
std::unique_ptr<DSOlapGridManager> makeManager(RDReportDocument* document)
{
    const DSOlapGridContextMaker maker = installedContextMaker.get();
    std::shared_ptr<const DSGridStreamContext> context = maker && document ? maker(*document) : nullptr;
    if (!context)
        return std::make_unique<DSOlapGridManager>(document);
    auto manager = std::unique_ptr<DSOlapValueGridManager>(
        new (std::nothrow) DSOlapValueGridManager(document, *document, *context));
    if (!manager)
        return std::make_unique<DSOlapGridManager>(document);
    // The manager was given the context by reference. Handing on the shared pointer keeps the
    // context from being destroyed on return, when this local one may be its last owner.
    manager->getStreamManager().holdOwner(std::move(context));
    return manager;
}

VARIANT itemAt(LONG index)
{
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    at.lVal = index;
    return at;
}

// Gives a null view both for a null query and for one without the view interface; callers test the
// result once for both.
ComPtr<IOlapView> viewOf(IUnknown* query)
{
    return query ? ComPtr<IOlapView>::query(query, IID_IOlapView) : ComPtr<IOlapView>();
}

// The text a member hands out; false when it fails.
template <typename Getter> bool memberText(IOlapMember* member, Getter getter, CString& text)
{
    // The BSTR belongs to this function once handed out, so it is freed after copying. A null one
    // gives an empty text, and `text` is untouched on failure.
    BSTR value = nullptr;
    if (FAILED((member->*getter)(&value)))
        return false;
    text = CString(value ? value : u"");
    SysFreeString(value);
    return true;
}

// One dimension of an axis with its members, in the server's order.
struct AxisDimension {
    CString name;
    std::vector<ComPtr<IOlapMember>> members;
};

// The dimensions of a viewpoint axis (1 columns, 2 rows), innermost first.
uint32_t readDimensions(IOlapView& view, LONG axis, std::vector<AxisDimension>& dimensions)
{
    std::vector<ComPtr<IOlapDimension>> listed;
    if (uint32_t status = GetOlapAxisDimensions(&view, axis, listed))
        return status;
    for (const ComPtr<IOlapDimension>& dimension : listed) {
        ComPtr<IOlapMemberList> members;
        LONG size = 0;
        AxisDimension each;
        if (GetOlapObjectText1(dimension.get(), each.name) != 0)
            return ReportError(OlapStatus::MetaDataFailed);
        if (uint32_t status = GetOlapAxisMembers(dimension.get(), members, size))
            return status;
        // Limits each dimension by itself before its members are fetched one by one. The product
        // of all dimensions is checked later, in readOlapAxis.
        if (size > DSOlapValueGridManager::MostPositions) {
            const auto detail = LoadFormattedMessage(PositionLimitText, {DSOlapValueGridManager::MostPositions});
            return ReportError(DSOlapValueGridManager::TooManyPositions, 0, detail ? CString(detail.get()) : CString());
        }
        for (LONG m = 1; m <= size; ++m) {
            ComPtr<IOlapMember> member;
            if (FAILED(members->getItem(itemAt(m), member.out())) || !member)
                return ReportError(OlapStatus::MetaDataFailed);
            each.members.push_back(std::move(member));
        }
        dimensions.push_back(std::move(each));
    }
    return 0;
}

// The cell of the crossing, made when missing.
uint32_t ensureOlapCell(DSOLAPGrid& grid, DSGridRow& row, int32_t columnIndex, DSOLAPGridCell*& cell)
{
    // Looks the cell up first, so calling this again for the same crossing gives the same cell and
    // keeps its number.
    cell = dynamic_cast<DSOLAPGridCell*>(row.findCell(columnIndex));
    if (cell)
        return 0;
    auto* made = static_cast<DSOLAPGridCell*>(grid.createCell(&row, static_cast<uint16_t>(columnIndex)));
    if (!made)
        return ReportError(Status::MemoryFull);
    // The row takes the new cell over only if setCell succeeds; after a failure it is still owned
    // here and must be deleted.
    if (uint32_t status = row.setCell(columnIndex, made)) {
        delete made;
        return ReportError(status);
    }
    cell = made;
    return 0;
}

// Slots can be empty, so a slot count above 0 does not yet mean the row has a cell.
bool hasAnyCell(const DSGridRow& row)
{
    for (int32_t slot = 0; slot < row.getSlotCount(); ++slot)
        if (row.getSlot(slot))
            return true;
    return false;
}

// Hidden columns are the headers of outer dimensions and carry no cells. Gives -1 when no column
// is visible, also for a grid without columns.
int32_t firstVisibleColumn(const DSOLAPGrid& grid)
{
    for (int32_t c = 0; c < grid.getColumnCount(); ++c)
        if (!grid.getColumns().columnAt(c)->isHidden())
            return c;
    return -1;
}

} // namespace

std::unique_ptr<DSSpilledValueGridManager> DSOlapGridStreamManager::makeGridStore() const
{
    return std::unique_ptr<DSSpilledValueGridManager>(new (std::nothrow) DSSpilledOLAPGridManager(m_context));
}

DSOlapValueGridManager::DSOlapValueGridManager(RDReportDocument* document, CSDoc& files,
    const DSGridStreamContext& context)
    : DSOlapGridManager(document), m_streams(files, context)
{
}

DSOlapValueGridManager::~DSOlapValueGridManager() = default;

// The number follows the format word only if the format is not 0. Reading it regardless would take
// bytes that belong to the next item in the archive.
uint32_t DSOlapValueGridManager::loadLegacy(CSArchive& archive)
{
    uint16_t format = 0;
    uint32_t number = 0;
    if (const uint32_t status = archive.readWordSafe(format))
        return ReportError(DSValueGridManager::StoreFailed, status);
    if (format != 0)
        if (const uint32_t status = archive.readDwordSafe(number))
            return ReportError(DSValueGridManager::StoreFailed, status);
    m_streams.loadOlderStream(format, number, LegacyGridFormat);
    return 0;
}

// A missing store and a failed lookup both count as "no grid"; the lookup's status is not passed
// on.
bool DSOlapValueGridManager::hasOlapGrid(const DSOlapGridRequest& request)
{
    DSSpilledValueGridManager* store = m_streams.getGridStore(false);
    DSValueGrid* found = nullptr;
    return store && store->getInstanceGrid(request.gridNumber, request.key, found) == 0 && found;
}

// Runs `refresh` only if the request's grid is not stored yet. Without a column dimension and
// without a store there is nothing to do, and an empty `refresh` is accepted and skipped.
uint32_t DSOlapValueGridManager::ensureOlapGridData(const DSOlapGridRequest& request,
    const std::function<uint32_t()>& refresh)
{
    const bool showsColumns = request.gridObject && request.gridObject->hasColumnDimension();
    if (!showsColumns && !m_streams.getGridStore(false))
        return 0;
    if (!m_streams.getGridStore(true))
        return ReportError(Status::MemoryFull);
    if (hasOlapGrid(request) || !refresh)
        return 0;
    return refresh();
}

bool DSOlapValueGridManager::getOlapGridSize(const DSOlapGridRequest& request, std::array<int32_t, 3>& size)
{
    DSSpilledValueGridManager* store = m_streams.getGridStore(false);
    DSValueGrid* found = nullptr;
    if (!store || store->getInstanceGrid(request.gridNumber, request.key, found) != 0 || !found)
        return false;
    // The three numbers are the visible rows plus one, -1, and all columns, hidden ones included.
    // A grid with 4 visible rows and 3 columns gives 5, -1, 3. If no grid is found, `size` is left
    // as it was.
    size = {found->countVisibleRows() + 1, -1, found->getColumnCount()};
    return true;
}

// Without a range the grid comes back as it is stored, or newly made and empty, and the query is
// not touched. `grid` stays null unless the whole call succeeds; a grid made here remains in the
// store even if building it then fails.
uint32_t DSOlapValueGridManager::getOlapGrid(const DSOlapGridRequest& request, DSOLAPGrid*& grid,
    const DSCellRange* range)
{
    grid = nullptr;
    DSSpilledValueGridManager* store = m_streams.getGridStore(true);
    if (!store)
        return ReportError(Status::MemoryFull);
    DSValueGrid* found = nullptr;
    if (uint32_t status = store->getInstanceGrid(request.gridNumber, request.key, found))
        return status;
    DSOLAPGrid* olap = nullptr;
    if (found) {
        olap = dynamic_cast<DSOLAPGrid*>(found);
        if (!olap)
            return ReportError(Status::NotSupported);
    } else {
        auto* made = new (std::nothrow) DSOLAPGrid(request.gridObject, request.undefinedField);
        if (!made)
            return ReportError(Status::MemoryFull);
        const uint32_t status = store->storeInstanceGrid(request.gridNumber, request.key, made);
        // Gives up the reference held since creation. After a successful store the grid lives on
        // through the store, which is why `made` may still be used below; after a failure it must
        // not be touched again.
        made->release();
        if (status)
            return status;
        m_streams.markChanged();
        olap = made;
    }
    if (range && !olap->hasAllRows()) {
        if (uint32_t status = buildOlapGrid(request, *olap, *range))
            return status;
    }
    grid = olap;
    return 0;
}

// Rows are read for each new range, but columns only while the grid has none, since one pass reads
// them all. Placeholder cells need both axes, and the groups are linked last, once the new headers
// are in.
uint32_t DSOlapValueGridManager::buildOlapGrid(const DSOlapGridRequest& request, DSOLAPGrid& grid,
    const DSCellRange& range)
{
    if (uint32_t status = readOlapAxis(request.query, true, grid, &range))
        return status;
    if (grid.getColumnCount() == 0)
        if (uint32_t status = readOlapAxis(request.query, false, grid, nullptr))
            return status;
    grid.setHeadersRead(true);
    if (grid.getRowCount() > 0 && grid.getColumnCount() > 0)
        if (uint32_t status = ensureEmptyCells(grid, range))
            return status;
    return grid.linkGroups();
}

// Treats a position as a number with one digit per dimension and adds headers only for the digits
// that changed. Both axes share this path; only rows are limited by the range.
uint32_t DSOlapValueGridManager::readOlapAxis(IUnknown* query, bool isRow, DSOLAPGrid& grid,
    const DSCellRange* range)
{
    ComPtr<IOlapView> view = viewOf(query);
    if (!view)
        return ReportError(OlapStatus::MetaDataFailed);
    std::vector<AxisDimension> dimensions;
    try {
        if (uint32_t status = readDimensions(*view, isRow ? 2 : 1, dimensions))
            return status;
        std::vector<CString>& names = grid.getDimensionNames(isRow);
        std::vector<DSOLAPGrid::LabelInfoList>& labels = grid.getLabelInfos(isRow);
        // Forgetting the names of the last read makes the first position of each range differ in
        // every dimension with a non-empty identifier, so its outer headers are added anew.
        names.assign(dimensions.size(), CString());
        labels.assign(dimensions.size(), DSOLAPGrid::LabelInfoList());
        std::vector<DSOLAPGrid::MemberRange>& members = grid.getMemberRanges(isRow);
        // Rows read in later ranges widen what the earlier ones read.
        if (members.size() != dimensions.size())
            members.assign(dimensions.size(), DSOLAPGrid::MemberRange());
        // An axis without dimensions has 0 positions, and so has one with an empty dimension. The
        // loop below then does not run, which also keeps its remainder from dividing by zero.
        int64_t positions = dimensions.empty() ? 0 : 1;
        for (const AxisDimension& d : dimensions) {
            positions *= static_cast<int64_t>(d.members.size());
            if (positions > MostPositions) {
                const auto detail = LoadFormattedMessage(PositionLimitText, {MostPositions});
                return ReportError(TooManyPositions, 0, detail ? CString(detail.get()) : CString());
            }
        }
        int64_t first = 0;
        int64_t end = positions;
        if (isRow) {
            // Rows are read only as far as the range asks.
            if (!range)
                return 0;
            first = range->get(1);
            const int64_t wanted = range->get(3);
            if (first < 0 || wanted < 0)
                return ReportError(Status::NotSupported);
            // The range gives a first position, from 0, and a number of rows. Of 10 positions,
            // first 0 and 4 rows read 0 to 3; first 8 and 5 rows reach past the end, so 8 and 9
            // are read and the grid is marked complete. getOlapGrid builds no further once that
            // mark is set.
            if (positions <= first + wanted) {
                grid.setAllRows(true);
            } else {
                end = first + wanted;
            }
        }
        for (int64_t p = first; p < end; ++p) {
            // The member of each dimension (numbered from 1, the innermost),
            // the innermost turning fastest.
            std::vector<size_t> at(dimensions.size());
            int64_t rest = p;
            for (size_t d = 0; d < dimensions.size(); ++d) {
                const auto count = static_cast<int64_t>(dimensions[d].members.size());
                // With 3 inner and 2 outer members, position 4 gives inner index 1 (4 % 3),
                // leaving 1, which is outer index 1.
                at[d] = static_cast<size_t>(rest % count);
                rest /= count;
                DSOLAPGrid::MemberRange& range = members[d];
                const auto index = static_cast<int32_t>(at[d]);
                range.first = range.first < 0 ? index : std::min(range.first, index);
                range.last = std::max(range.last, index);
            }
            std::vector<CString> uniqueNames(dimensions.size());
            // Starts at 1 so that the innermost dimension gets a header at every position, even if
            // its member is the same as before. Otherwise it ends as the outermost changed
            // dimension plus one, and everything inside that one is repeated.
            size_t changed = 1;
            for (size_t d = 0; d < dimensions.size(); ++d) {
                if (!memberText(dimensions[d].members[at[d]].get(), &IOlapMember::getIdentifier, uniqueNames[d]))
                    return ReportError(OlapStatus::MetaDataFailed);
                if (uniqueNames[d] != names[d])
                    changed = d + 1;
            }
            // Counts down from the outermost changed dimension, so a hidden outer header is added
            // before the visible header of its run. With 3 inner members, going from position 2 to
            // 3 adds the outer header, then the inner one.
            for (size_t d = changed; d-- > 0;) {
                IOlapMember* member = dimensions[d].members[at[d]].get();
                CString caption;
                ComPtr<IOlapLevel> level;
                LONG levelNumber = 0;
                if (!memberText(member, &IOlapMember::getCaption, caption) || FAILED(member->getLevel(level.out()))
                    || !level || FAILED(level->getNumber(&levelNumber)))
                    return ReportError(OlapStatus::MetaDataFailed);
                names[d] = uniqueNames[d];
                DSOLAPGrid::LabelInfoList& list = labels[d];
                if (!list.empty() && list.back().position == static_cast<int32_t>(p) && list.back().label == caption)
                    continue;
                RDFieldDefinition* field = nullptr;
                // The grid object maps axis, dimension name and level number to a group. Without a
                // grid object, or without a fitting group, the header has no place and the read
                // fails.
                const int32_t group = grid.getGridObject()
                    ? grid.getGridObject()->findOlapGroup(isRow, dimensions[d].name, levelNumber, field)
                    : -1;
                if (group < 0)
                    return ReportError(OlapStatus::DimensionNotFound);
                DSCachedDataValue* value = nullptr;
                // The header's value holds the caption as text.
                if (field && field->getValueType() == RDFieldDefinition::StringType) {
                    if (uint32_t status = DSCachedDataValue::make(field, caption.GetString(), value))
                        return status;
                }
                // An outer dimension's header titles its run; the cells lie
                // on the innermost dimension's.
                const bool hidden = d > 0;
                const uint32_t status = isRow
                    ? grid.addRow(static_cast<uint16_t>(group), value, nullptr, nullptr, hidden, caption,
                          uniqueNames[d], dimensions[d].name)
                    : grid.addColumn(static_cast<uint16_t>(group), value, nullptr, nullptr, hidden, caption,
                          uniqueNames[d], dimensions[d].name);
                if (status)
                    return status;
                list.push_back({caption, static_cast<int32_t>(p)});
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

// Starts at the query's first cell, so the grid's visible rows must begin with the query's first
// row position.
uint32_t DSOlapValueGridManager::fetchOlapGridData(const DSOlapGridRequest& request, DSOLAPGrid& grid)
{
    ComPtr<IOlapView> view = viewOf(request.query);
    ComPtr<IOlapCellSet> cellSet;
    if (!view
        || FAILED(CreateOlapComponentObject(CLSID_OlapCellSet, CLSCTX_INPROC_SERVER, IID_IOlapCellSet,
            reinterpret_cast<void**>(cellSet.out())))
        || !cellSet)
        return ReportError(OlapStatus::OpenCubeFailed);
    ComPtr<IOlapCellEnumerator> cells;
    if (FAILED(cellSet->open(view.get())) || FAILED(cellSet->setFirstOrdinal(0))
        || FAILED(cellSet->getCells(cells.out())) || !cells)
        return ReportError(OlapStatus::CellDataFailed);
    if (uint32_t status = readOlapCells(*cells, grid, 0, 0))
        return status;
    // A null value may have taken a visible row's last cell.
    DSCellRange range;
    return ensureEmptyCells(grid, range);
}

// The server lists cells for visible crossings only, so hidden rows and columns are stepped over
// without moving the enumerator. If row 0 and column 0 of three columns are hidden, the first
// three cells go to (1,1), (1,2) and (2,1). Reading stops when either the cells or the grid's rows
// run out.
uint32_t DSOlapValueGridManager::readOlapCells(IOlapCellEnumerator& cells, DSOLAPGrid& grid, int32_t rowIndex,
    int32_t columnIndex)
{
    const int32_t columnCount = grid.getColumnCount();
    VARIANT_BOOL end = VARIANT_FALSE;
    if (FAILED(cells.isAtEnd(&end)))
        return ReportError(OlapStatus::CellDataFailed);
    while (end == VARIANT_FALSE && rowIndex < grid.getRowCount() && columnCount > 0) {
        DSGridRow* row = grid.getRows().rowAt(rowIndex);
        // The column can also pass the end by skipping hidden columns at the right edge, so the
        // move to the next row is needed here as well as after a cell.
        if (row->isHidden() || columnIndex >= columnCount) {
            ++rowIndex;
            columnIndex = 0;
            continue;
        }
        if (grid.getColumns().columnAt(columnIndex)->isHidden()) {
            ++columnIndex;
            continue;
        }
        VARIANT value;
        VariantInit(&value);
        if (FAILED(cells.getValue(&value)))
            return ReportError(OlapStatus::CellDataFailed);
        double number = 0.0;
        bool numeric = true;
        switch (value.vt) {
        case VT_NULL:
            numeric = false;
            // A null removes a cell left by an earlier read or made as a placeholder. removeCell
            // only detaches it, so it is deleted here.
            if (DSGridCell* cell = row->findCell(columnIndex)) {
                row->removeCell(columnIndex);
                delete cell;
            }
            break;
        case VT_I4:
            // Cells hold their number times 100: an integer 12 becomes 1200, and a double 12.5
            // becomes 1250. Currency 12.5 arrives as 125000 and is divided by 100 to reach the
            // same 1250.
            number = static_cast<double>(value.lVal) * 100.0;
            break;
        case VT_R8:
            number = value.dblVal * 100.0;
            break;
        case VT_CY:
            // Currency is held times 10,000: the scaled form is that / 100.
            number = static_cast<double>(value.cyVal.int64) / 100.0;
            break;
        case VT_ERROR:
            VariantClear(&value);
            return ReportError(OlapStatus::CellDataFailed);
        default:
            // A value of another type leaves the cell as it is, but its place is still counted, so
            // later values do not shift.
            numeric = false;
            break;
        }
        VariantClear(&value);
        if (numeric) {
            DSOLAPGridCell* cell = nullptr;
            if (uint32_t status = ensureOlapCell(grid, *row, columnIndex, cell))
                return status;
            cell->setNumber(number);
        }
        if (++columnIndex >= columnCount) {
            ++rowIndex;
            columnIndex = 0;
        }
        if (FAILED(cells.moveNext()) || FAILED(cells.isAtEnd(&end)))
            return ReportError(OlapStatus::CellDataFailed);
    }
    return 0;
}

// Gives each visible row from the start row on at least one cell, in the first visible column, and
// leaves rows that have a cell alone. If entry 1 of the range is 1, the first visible row gets a
// cell in every visible column instead. Without a visible column there is nowhere to put cells,
// and nothing is done.
uint32_t DSOlapValueGridManager::ensureEmptyCells(DSOLAPGrid& grid, const DSCellRange& range)
{
    const int32_t firstColumn = firstVisibleColumn(grid);
    if (firstColumn < 0)
        return 0;
    // Entry 5 of the range is the grid row to start from; a negative one means row 0.
    int32_t r = range.get(5) < 0 ? 0 : range.get(5);
    while (r < grid.getRowCount() && grid.getRows().rowAt(r)->isHidden())
        ++r;
    if (r < grid.getRowCount() && range.get(1) == 1) {
        DSGridRow* row = grid.getRows().rowAt(r);
        for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
            if (grid.getColumns().columnAt(c)->isHidden())
                continue;
            DSOLAPGridCell* cell = nullptr;
            if (uint32_t status = ensureOlapCell(grid, *row, c, cell))
                return status;
        }
        ++r;
    }
    for (; r < grid.getRowCount(); ++r) {
        DSGridRow* row = grid.getRows().rowAt(r);
        if (row->isHidden() || hasAnyCell(*row))
            continue;
        DSOLAPGridCell* cell = nullptr;
        if (uint32_t status = ensureOlapCell(grid, *row, firstColumn, cell))
            return status;
    }
    return 0;
}

// Installs makeManager together with the context maker it needs; a null maker takes both out
// again. The maker that was installed before is returned, so a caller can put it back.
DSOlapGridContextMaker InstallDSOlapGridManager(DSOlapGridContextMaker maker)
{
    static_cast<void>(DSOlapGridManager::setMaker(maker ? &makeManager : nullptr));
    return installedContextMaker.exchange(maker);
}
