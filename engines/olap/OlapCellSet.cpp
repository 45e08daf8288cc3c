// The stand-in's cell set: the view's axis positions and, at each crossing,
// the first measure summed over the facts that lie under the members of
// the crossing, read through the installed row source in one grouped query.
#include "engines/olap/IOlapCellSet.h"

#include "engines/olap/OlapMemberQuery.h"
#include "engines/olap/OlapRowSource.h"
#include "engines/olap/OlapStandInObjects.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace olap {

namespace {

// Computes a view's whole cell grid once, on open, and then lets callers walk it cell by cell.
// CellSet::open runs compute, which lays out both axes, reads the grouped facts and has spread add
// each fact to its crossings. The finished Cells is shared read-only between the set and its
// enumerators, so an enumerator keeps its grid even after the set is opened again. Cells are
// stored row by row: ordinal = row * columns + column. A crossing no fact reached has present
// false and reads as null, which differs from a sum of 0.
struct Cells {
    LONG columns = 0;
    LONG rows = 0;
    std::vector<double> sums;
    std::vector<bool> present;
};

// One dimension of an axis: its cube index and its members by their values.
struct AxisDimension {
    // Levels is the number of value columns the dimension takes in a fact row, whatever depth it
    // is opened to. The member key is the path of values from the top level down, and the mapped
    // number is the member's place among the dimension's positions, not its index in the cube.
    size_t index = 0;
    size_t levels = 0;
    size_t memberCount = 0;
    std::map<std::vector<std::u16string>, size_t> members;
};

HRESULT axisDimensions(ViewObject& view, CubeData& data, int orientation, std::vector<AxisDimension>& axis,
    LONG& positions)
{
    // The view lists the innermost dimension first; positions count from
    // the outermost.
    const std::vector<std::string>& names = view.names(orientation);
    size_t count = 1;
    // Reversed so that the outermost dimension comes first in `axis`; spread relies on this order,
    // treating the first entry as the most significant digit of a position.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        DimensionObject* dimension = view.dimension(*name);
        if (!dimension)
            continue;
        const std::vector<CubeMember>* members = nullptr;
        if (const HRESULT result = data.members(dimension->index(), members); FAILED(result))
            return result;
        std::vector<size_t> positionMembers;
        if (const HRESULT result = dimension->positionMembers(positionMembers); FAILED(result))
            return result;
        AxisDimension each;
        each.index = dimension->index();
        each.levels = data.description().dimensions[each.index].levels.size();
        each.memberCount = positionMembers.size();
        // Only members shown as positions get a key, so a dimension opened to one level holds
        // paths of that length alone, and spread finds nothing at the other depths.
        for (size_t m = 0; m < positionMembers.size(); ++m)
            each.members.emplace((*members)[positionMembers[m]].values, m);
        count *= each.memberCount;
        // Tested after each factor, so the product is stopped at the limit before another
        // dimension multiplies it. A dimension with no positions makes the axis 0 long.
        if (count > static_cast<size_t>(OlapMostCells))
            return E_OUTOFMEMORY;
        axis.push_back(std::move(each));
    }
    // An axis without dimensions is one position: the whole cube along it.
    positions = static_cast<LONG>(count);
    return S_OK;
}

// Adds `value` at every crossing whose members the fact row lies under:
// each dimension's member at each of its levels.
void spread(const std::vector<AxisDimension>& rows, const std::vector<AxisDimension>& columns,
    const std::vector<std::u16string>& row, double value, Cells& cells)
{
    // Rows go before columns because compute queries the dimensions in that order; the offsets
    // into the fact row depend on it.
    std::vector<const AxisDimension*> all;
    for (const AxisDimension& d : rows)
        all.push_back(&d);
    for (const AxisDimension& d : columns)
        all.push_back(&d);
    // The member of each dimension at each depth; a missing one ends it.
    std::vector<std::vector<size_t>> choices(all.size());
    size_t offset = 0;
    for (size_t d = 0; d < all.size(); ++d) {
        std::vector<std::u16string> prefix;
        // Grows the path one level at a time: for 2020, Q2 it looks up {2020}, then {2020, Q2}.
        // With every level shown, the fact counts under both members; opened to level 1, only
        // under the first.
        for (size_t level = 0; level < all[d]->levels; ++level) {
            prefix.push_back(row[offset + level]);
            auto found = all[d]->members.find(prefix);
            if (found != all[d]->members.end())
                choices[d].push_back(found->second);
        }
        // A dimension that shows no member above this fact leaves it no crossing at all, so the
        // fact is dropped.
        if (choices[d].empty())
            return;
        offset += all[d]->levels;
    }
    std::vector<size_t> pick(all.size(), 0);
    for (;;) {
        size_t r = 0;
        size_t c = 0;
        for (size_t d = 0; d < all.size(); ++d) {
            size_t& position = d < rows.size() ? r : c;
            // Mixed-radix position, outermost digit first. With column dimensions of 2 and 3
            // members and choices 1 and 2, c goes 0 * 2 + 1 = 1, then 1 * 3 + 2 = 5. In row 2 of a
            // grid 6 columns wide the ordinal is 2 * 6 + 5 = 17.
            position = position * all[d]->memberCount + choices[d][pick[d]];
        }
        const size_t ordinal = r * static_cast<size_t>(cells.columns) + c;
        cells.sums[ordinal] += value;
        cells.present[ordinal] = true;
        size_t d = all.size();
        // Steps the picks like an odometer, last dimension fastest: a digit that runs out returns
        // to 0 and carries to the one before. Two dimensions with two choices each give 00, 01,
        // 10, 11; the carry then runs past the first digit, d reaches 0 and the walk ends.
        while (d > 0 && ++pick[d - 1] == choices[d - 1].size())
            pick[--d] = 0;
        if (d == 0)
            return;
    }
}

HRESULT compute(ViewObject& view, Cells& cells)
{
    if (const HRESULT result = view.ensureDimensions(); FAILED(result))
        return result;
    const std::shared_ptr<CubeData> data = view.data();
    if (!data)
        return E_FAIL;
    std::vector<AxisDimension> columns;
    std::vector<AxisDimension> rows;
    if (const HRESULT result = axisDimensions(view, *data, QueryView::Columns, columns, cells.columns); FAILED(result))
        return result;
    if (const HRESULT result = axisDimensions(view, *data, QueryView::Rows, rows, cells.rows); FAILED(result))
        return result;
    const size_t count = static_cast<size_t>(cells.columns) * static_cast<size_t>(cells.rows);
    if (count > static_cast<size_t>(OlapMostCells))
        return E_OUTOFMEMORY;
    // The grid is sized and all null before any early return, so an empty axis or a cube without
    // measures still succeeds with valid position counts and needs no row source.
    cells.sums.assign(count, 0.0);
    cells.present.assign(count, false);
    if (count == 0 || data->description().measures.empty())
        return S_OK;
    RowSource* source = InstalledRowSource();
    if (!source)
        return E_FAIL;
    std::vector<size_t> queried;
    size_t levels = 0;
    // Same order as in spread, rows then columns; changing one without the other would match
    // values against the wrong dimension.
    for (const std::vector<AxisDimension>* axis : {&rows, &columns}) {
        for (const AxisDimension& d : *axis) {
            queried.push_back(d.index);
            levels += d.levels;
        }
    }
    // Both axes empty: the single cell stays null (no grand total is read).
    if (queried.empty())
        return S_OK;
    const std::string query = BuildCellQuery(data->description(), queried, data->description().measures.front());
    Rows facts;
    // Each fact has one column per level of each queried dimension, plus the measure as the last.
    if (const HRESULT result = source->readRows(data->database(), CString::FromUtf8(query).str(), levels + 1, facts);
        FAILED(result))
        return result;
    for (const std::vector<std::u16string>& fact : facts) {
        // Skipping an empty measure keeps a crossing null when it has no other facts, instead of
        // turning it into 0.
        if (fact.size() != levels + 1 || fact.back().empty())
            continue;
        const std::string number = CString(fact.back().c_str()).ToUtf8();
        spread(rows, columns, fact, std::strtod(number.c_str(), nullptr), cells);
    }
    return S_OK;
}

class CellEnumerator final : public ComObject<ComInterface<IOlapCellEnumerator, IID_IOlapCellEnumerator>> {
public:
    CellEnumerator(std::shared_ptr<const Cells> cells, size_t at) : m_cells(std::move(cells)), m_at(at) {}
    HRESULT isAtEnd(VARIANT_BOOL* end) override
    {
        if (!end)
            return E_POINTER;
        *end = m_at >= m_cells->sums.size() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT getValue(VARIANT* value) override
    {
        if (!value)
            return E_POINTER;
        // Initialised without clearing, so the caller must not pass a variant that still owns
        // something. Past the end it stays VT_EMPTY and the call fails.
        VariantInit(value);
        if (m_at >= m_cells->sums.size())
            return E_FAIL;
        if (!m_cells->present[m_at]) {
            value->vt = VT_NULL;
            return S_OK;
        }
        value->vt = VT_R8;
        value->dblVal = m_cells->sums[m_at];
        return S_OK;
    }
    HRESULT moveNext() override
    {
        // Stops at the end; further calls succeed and change nothing.
        if (m_at < m_cells->sums.size())
            ++m_at;
        return S_OK;
    }

private:
    std::shared_ptr<const Cells> m_cells;
    size_t m_at;
};

class CellSet final : public ComObject<ComInterface<IOlapCellSet, IID_IOlapCellSet>> {
public:
    HRESULT open(IUnknown* view) override
    {
        ComPtr<IOlapView> asView = view ? ComPtr<IOlapView>::query(view, IID_IOlapView) : ComPtr<IOlapView>();
        // Only the component's own view object can be read, since compute needs its dimensions and
        // cube data; a null or foreign view gives E_FAIL.
        auto* own = dynamic_cast<ViewObject*>(asView.get());
        if (!own)
            return E_FAIL;
        try {
            // Filled aside and swapped in only on success, so a failed open leaves the earlier
            // grid and first ordinal as they were. Later changes to the view show only after
            // another open.
            auto cells = std::make_shared<Cells>();
            if (const HRESULT result = compute(*own, *cells); FAILED(result))
                return result;
            m_cells = std::move(cells);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // A start ordinal set before open is lost here, so setFirstOrdinal has to follow it.
        m_first = 0;
        return S_OK;
    }
    HRESULT getPositionCount(LONG axis, LONG* count) override
    {
        if (!count)
            return E_POINTER;
        // Before a successful open this answers E_INVALIDARG, while getCells answers E_FAIL.
        if (!m_cells || (axis != QueryView::Columns && axis != QueryView::Rows))
            return E_INVALIDARG;
        *count = axis == QueryView::Columns ? m_cells->columns : m_cells->rows;
        return S_OK;
    }
    HRESULT setFirstOrdinal(LONG ordinal) override
    {
        if (ordinal < 0)
            return E_INVALIDARG;
        // Has no upper check: an ordinal past the last cell yields an enumerator that is at its
        // end from the start. Enumerators already handed out keep their own place.
        m_first = static_cast<size_t>(ordinal);
        return S_OK;
    }
    HRESULT getCells(IOlapCellEnumerator** cells) override
    {
        if (!cells)
            return E_POINTER;
        *cells = nullptr;
        if (!m_cells)
            return E_FAIL;
        *cells = new (std::nothrow) CellEnumerator(m_cells, m_first);
        return *cells ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::shared_ptr<const Cells> m_cells;
    size_t m_first = 0;
};

} // namespace

IUnknown* CreateCellSet() { return static_cast<IOlapCellSet*>(new (std::nothrow) CellSet()); }

} // namespace olap
