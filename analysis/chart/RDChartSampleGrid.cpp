/*
 * Serves labels and numbers held in memory through the value-grid interface. addRow and addColumn
 * build the table, setValue fills it, and the interface methods read it back, turning null
 * pointers and bad indexes into error codes. The rowLabel and columnLabel accessors behind them do
 * no check of their own.
 */
#include "analysis/chart/RDChartSampleGrid.h"

#include "platform/mfc/core/CException.h"

namespace {

HRESULT gridLabelOut(const CString& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocString(text.GetString());
    // SysAllocString returns null when memory runs out; that is thrown, not returned as an
    // HRESULT. On success the caller owns the string and must free it.
    if (!*out)
        AfxThrowMemoryException();
    return S_OK;
}

} // namespace

HRESULT RDChartSampleGrid::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDSValueGrid)
        return E_NOINTERFACE;
    *object = static_cast<IDSValueGrid*>(this);
    AddRef();
    return S_OK;
}

HRESULT RDChartSampleGrid::getNumberOfRows(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = rowCount();
    return S_OK;
}

HRESULT RDChartSampleGrid::getNumberOfColumns(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = columnCount();
    return S_OK;
}

HRESULT RDChartSampleGrid::getRowLabel(int32_t row, BSTR* label)
{
    // The row is checked before the pointer, so a bad row gives E_INVALIDARG even when label is
    // null.
    if (row < 0 || row >= rowCount())
        return E_INVALIDARG;
    return gridLabelOut(rowLabel(row), label);
}

HRESULT RDChartSampleGrid::getColumnLabel(int32_t column, BSTR* label)
{
    if (column < 0 || column >= columnCount())
        return E_INVALIDARG;
    return gridLabelOut(columnLabel(column), label);
}

HRESULT RDChartSampleGrid::getValue(int32_t row, int32_t column, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    if (!inside(row, column))
        return E_INVALIDARG;
    VariantInit(value);
    value->vt = VT_R8;
    value->dblVal = this->value(row, column);
    return S_OK;
}

HRESULT RDChartSampleGrid::getValueAsDouble(int32_t row, int32_t column, double* value)
{
    if (!value)
        return E_POINTER;
    if (!inside(row, column))
        return E_INVALIDARG;
    *value = this->value(row, column);
    return S_OK;
}

HRESULT RDChartSampleGrid::getLabelIndex(uint16_t, int32_t, uint32_t* colour)
{
    // The design view has no highlighting values: the engine's own colours.
    if (!colour)
        return E_POINTER;
    *colour = 0xFF000000;
    return S_FALSE;
}

HRESULT RDChartSampleGrid::getLabelText(int32_t, int32_t, int32_t, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    return S_FALSE;
}

void RDChartSampleGrid::addRow(const CString& label)
{
    m_rowLabels.push_back(label);
    // One zero for each column known so far; addColumn widens the rows already there. With two
    // columns a new row is {0, 0}, and a later addColumn makes it {0, 0, 0}, so rows and columns
    // may be added in any order and inside() still holds for the stored cells.
    m_values.emplace_back(m_columnLabels.size(), 0.0);
}

void RDChartSampleGrid::addColumn(const CString& label)
{
    m_columnLabels.push_back(label);
    for (std::vector<double>& row : m_values)
        row.push_back(0.0);
}

void RDChartSampleGrid::setValue(int32_t row, int32_t column, double value)
{
    if (inside(row, column))
        m_values[static_cast<size_t>(row)][static_cast<size_t>(column)] = value;
}

double RDChartSampleGrid::value(int32_t row, int32_t column) const
{
    // A cell outside the table reads as 0; getValue and getValueAsDouble reject such a cell before
    // they get here.
    return inside(row, column) ? m_values[static_cast<size_t>(row)][static_cast<size_t>(column)] : 0.0;
}
