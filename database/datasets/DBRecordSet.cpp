#include "database/datasets/DBRecordSet.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEValueTypes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

// The report's field value types a column may have.
constexpr int32_t TransientMemoType = 12;
constexpr int32_t LastValueType = 15;
// The longest text a column may declare, and the length of one declared
// without, in characters.
constexpr int32_t MaxTextLength = 65534;
constexpr int32_t DefaultTextLength = 254;

bool isTextType(int32_t type)
{
    return type == 11 || type == 13;
}

// The VARIANT form of each value type, as the engine hands values out.
VARTYPE variantTypeOf(int32_t type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return VT_I4;
    case 6:
        return VT_R8;
    case 7:
        return VT_CY;
    case 8:
        return VT_BOOL;
    case 9:
    case 10:
    case 15:
        return VT_DATE;
    case 14:
        return VT_ARRAY | VT_UI1;
    default:
        return VT_BSTR;
    }
}

// The length of a column the host gives none: what a value of the type
// takes, and for texts a length of their own.
int32_t naturalLength(int32_t type)
{
    if (isTextType(type))
        return DefaultTextLength;
    // A blob has no size of its own.
    const int32_t size = ValueTypeByteSize(type);
    return size > 0 ? size : 0;
}

} // namespace

DBRecordSet* DBRecordSet::create(const DBRecordSetLimits& limits)
{
    return new (std::nothrow) DBRecordSet(limits);
}

DBRecordSet::~DBRecordSet()
{
    for (VARIANT& value : m_values)
        VariantClear(&value);
}

uint32_t DBRecordSet::addColumn(const CString& name, int32_t valueType, int32_t length)
{
    if (name.IsEmpty() || static_cast<size_t>(name.GetLength()) > m_limits.maxNameUnits)
        return ReportError(Status::InvalidArgument, 0, name);
    if (valueType < 0 || valueType > LastValueType || valueType == TransientMemoType || length < 0
        || (isTextType(valueType) && length > MaxTextLength))
        return ReportError(Status::InvalidArgument, 0, name);
    if (!m_values.empty() || m_columns.size() >= m_limits.maxColumns)
        return ReportError(Status::InvalidArgument, 0, name);
    for (const Column& column : m_columns)
        if (column.name.CompareNoCase(name) == 0)
            return ReportError(Status::InvalidArgument, 0, name);
    try {
        m_columns.push_back({name, valueType, length != 0 ? length : naturalLength(valueType)});
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DBRecordSet::addRow(const std::vector<VARIANT>& values)
{
    if (m_columns.empty() || values.size() != m_columns.size() || getRowCount() >= m_limits.maxRows)
        return ReportError(Status::InvalidArgument);
    std::vector<VARIANT> row(values.size());
    for (VARIANT& value : row)
        VariantInit(&value);
    const auto clearRow = [&row] {
        for (VARIANT& value : row)
            VariantClear(&value);
    };
    for (size_t index = 0; index < values.size(); ++index) {
        const Column& column = m_columns[index];
        const VARIANT& given = values[index];
        if (given.vt == VT_EMPTY || given.vt == VT_NULL) {
            row[index].vt = VT_NULL;
            continue;
        }
        const VARTYPE wanted = variantTypeOf(column.valueType);
        const HRESULT result = given.vt == wanted ? VariantCopy(&row[index], &given)
                                                  : VariantChangeType(&row[index], &given, 0, wanted);
        if (result == E_OUTOFMEMORY) {
            clearRow();
            return ReportError(Status::MemoryFull);
        }
        if (FAILED(result)
            || (isTextType(column.valueType) && SysStringLen(row[index].bstrVal) > static_cast<UINT>(column.length))) {
            clearRow();
            return ReportError(Status::InvalidArgument, 0, column.name);
        }
    }
    try {
        m_values.insert(m_values.end(), row.begin(), row.end());
    } catch (const std::bad_alloc&) {
        clearRow();
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

const VARIANT* DBRecordSet::findValue(size_t row, size_t column) const
{
    if (column >= m_columns.size() || row >= getRowCount())
        return nullptr;
    return &m_values[row * m_columns.size() + column];
}

HRESULT DBRecordSet::getColumnCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(m_columns.size());
    return S_OK;
}

HRESULT DBRecordSet::getColumn(LONG index, BSTR* name, LONG* valueType, LONG* length)
{
    if (!name || !valueType || !length)
        return E_POINTER;
    *name = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_columns.size())
        return DISP_E_BADINDEX;
    const Column& column = m_columns[static_cast<size_t>(index)];
    *name = SysAllocString(column.name.GetString());
    if (!*name)
        return E_OUTOFMEMORY;
    *valueType = column.valueType;
    *length = column.length;
    return S_OK;
}

HRESULT DBRecordSet::getRowCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<LONG>(getRowCount());
    return S_OK;
}

HRESULT DBRecordSet::getValue(LONG row, LONG column, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    const VARIANT* held =
        row < 0 || column < 0 ? nullptr : findValue(static_cast<size_t>(row), static_cast<size_t>(column));
    if (!held)
        return DISP_E_BADINDEX;
    return VariantCopy(value, held);
}
