#pragma once
// The values a chart shows in the design view, where there are no report
// data: labelled rows and columns of numbers, answering the chart bridge as
// a value grid. It knows the analysis definition it stands for. Its COM
// count never destroys it: the chart object owns it.
#include "platform/mfc/core/CString.h"
#include "report/datasources/DSChartKeys.h"

#include <cstdint>
#include <vector>

class RDAnalysisObjectDefinition;

class RDChartSampleGrid : public IDSValueGrid {
public:
    explicit RDChartSampleGrid(RDAnalysisObjectDefinition* definition) : m_definition(definition) {}
    virtual ~RDChartSampleGrid() = default;
    RDChartSampleGrid(const RDChartSampleGrid&) = delete;
    RDChartSampleGrid& operator=(const RDChartSampleGrid&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override { return m_references ? --m_references : 0; }
    HRESULT getNumberOfRows(int32_t* count) override;
    HRESULT getNumberOfColumns(int32_t* count) override;
    HRESULT getRowLabel(int32_t row, BSTR* label) override;
    HRESULT setRowLabel(int32_t, const OLECHAR*) override { return E_NOTIMPL; }
    HRESULT getColumnLabel(int32_t column, BSTR* label) override;
    HRESULT getValue(int32_t row, int32_t column, VARIANT* value) override;
    HRESULT getValueAsDouble(int32_t row, int32_t column, double* value) override;
    HRESULT getLabelIndex(uint16_t key, int32_t isRow, uint32_t* colour) override;
    HRESULT getLabelText(int32_t row, int32_t column, int32_t labelOnly, BSTR* text) override;
    // The sample grid is the chart's: it goes with it.
    HRESULT destroy(int32_t) override { return E_NOTIMPL; }

    RDAnalysisObjectDefinition* getAnalysisDefinition() const { return m_definition; }
    ULONG getReferenceCount() const { return m_references; }
    void addRow(const CString& label);
    void addColumn(const CString& label);
    // Cells outside the rows and columns are not kept.
    void setValue(int32_t row, int32_t column, double value);
    int32_t rowCount() const { return static_cast<int32_t>(m_rowLabels.size()); }
    int32_t columnCount() const { return static_cast<int32_t>(m_columnLabels.size()); }
    const CString& rowLabel(int32_t row) const { return m_rowLabels[static_cast<size_t>(row)]; }
    const CString& columnLabel(int32_t column) const { return m_columnLabels[static_cast<size_t>(column)]; }
    double value(int32_t row, int32_t column) const;

private:
    bool inside(int32_t row, int32_t column) const
    {
        return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
    }

    ULONG m_references = 0;
    RDAnalysisObjectDefinition* m_definition;
    std::vector<CString> m_rowLabels;
    std::vector<CString> m_columnLabels;
    // Row by row.
    std::vector<std::vector<double>> m_values;
};
