/*
 * Keeps a table of sums under named rows and columns. The maker turns names into indices with
 * rowOf and columnOf, which add a name they do not find, and feeds cells through add; readers then
 * use the IDSValueGrid calls. The three vectors move together: m_values has one inner vector for
 * each row name, each as long as m_columns. Indices count from 0, and reading outside the table
 * gives a neutral answer, not an error.
 */
#include "chartbridge/map/DSCombinedValueGrid.h"

#include "platform/com/Bstr.h"

#include <algorithm>

int32_t DSCombinedValueGrid::rowOf(const CString& name)
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), name);
    if (found != m_rows.end())
        return static_cast<int32_t>(found - m_rows.begin());
    m_rows.push_back(name);
    // A late row starts at the full current width, so holds() need only test the two name lists
    // before a cell is indexed.
    m_values.emplace_back(m_columns.size(), 0.0);
    return static_cast<int32_t>(m_rows.size() - 1);
}

int32_t DSCombinedValueGrid::columnOf(const CString& name)
{
    const auto found = std::find(m_columns.begin(), m_columns.end(), name);
    if (found != m_columns.end())
        return static_cast<int32_t>(found - m_columns.begin());
    m_columns.push_back(name);
    // Rows made before this column are widened too; without it add() would write past the end of
    // the older ones.
    for (std::vector<double>& row : m_values)
        row.push_back(0.0);
    return static_cast<int32_t>(m_columns.size() - 1);
}

bool DSCombinedValueGrid::holds(int32_t row, int32_t column) const
{
    return row >= 0 && column >= 0 && static_cast<size_t>(row) < m_rows.size()
        && static_cast<size_t>(column) < m_columns.size();
}

void DSCombinedValueGrid::add(int32_t row, int32_t column, double value)
{
    if (holds(row, column))
        m_values[static_cast<size_t>(row)][static_cast<size_t>(column)] += value;
}

double DSCombinedValueGrid::valueAt(int32_t row, int32_t column) const
{
    return holds(row, column) ? m_values[static_cast<size_t>(row)][static_cast<size_t>(column)] : 0.0;
}

HRESULT DSCombinedValueGrid::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDSValueGrid) {
        *object = static_cast<IDSValueGrid*>(this);
        // No AddRef here, because the count is fixed at 1: the pointer lasts only as long as the
        // maker keeps the grid.
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT DSCombinedValueGrid::getNumberOfRows(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<int32_t>(m_rows.size());
    return S_OK;
}

HRESULT DSCombinedValueGrid::getNumberOfColumns(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<int32_t>(m_columns.size());
    return S_OK;
}

HRESULT DSCombinedValueGrid::getRowLabel(int32_t row, BSTR* label)
{
    if (!label)
        return E_POINTER;
    const bool held = row >= 0 && static_cast<size_t>(row) < m_rows.size();
    *label = SysAllocString(held ? m_rows[static_cast<size_t>(row)].GetString() : u"");
    return S_OK;
}

HRESULT DSCombinedValueGrid::setRowLabel(int32_t row, const OLECHAR* label)
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return E_INVALIDARG;
    // Only the name changes, the sums stay. A later rowOf finds the row by its new name and would
    // add a fresh row for the old one.
    m_rows[static_cast<size_t>(row)] = CString(label ? label : u"");
    return S_OK;
}

HRESULT DSCombinedValueGrid::getColumnLabel(int32_t column, BSTR* label)
{
    if (!label)
        return E_POINTER;
    const bool held = column >= 0 && static_cast<size_t>(column) < m_columns.size();
    *label = SysAllocString(held ? m_columns[static_cast<size_t>(column)].GetString() : u"");
    return S_OK;
}

HRESULT DSCombinedValueGrid::getValue(int32_t row, int32_t column, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    if (!holds(row, column)) {
        // Only this call tells an outside cell from a zero sum: in a grid of 2 rows, row 2 gives
        // VT_NULL here but 0.0 from getValueAsDouble.
        value->vt = VT_NULL;
        return S_OK;
    }
    value->vt = VT_R8;
    value->dblVal = valueAt(row, column);
    return S_OK;
}

HRESULT DSCombinedValueGrid::getValueAsDouble(int32_t row, int32_t column, double* value)
{
    if (!value)
        return E_POINTER;
    *value = valueAt(row, column);
    return S_OK;
}

HRESULT DSCombinedValueGrid::getLabelIndex(uint16_t, int32_t, uint32_t* index)
{
    if (!index)
        return E_POINTER;
    *index = 0xFF000000;
    return S_OK;
}

HRESULT DSCombinedValueGrid::getLabelText(int32_t row, int32_t, int32_t, BSTR* text)
{
    return getRowLabel(row, text);
}

HRESULT DSCombinedValueGrid::destroy(int32_t)
{
    return S_OK;
}
