/*
 * Holds the numbers and labels that charts and maps draw, and turns incoming values into doubles.
 * The interface methods check the out pointer and forward to overloads of the same name, so a
 * map's overrides answer there too. The add methods convert a value and pass it to accumulate,
 * which sums into a cell through addToCell and setCell. Charts keep labels in row 0 and column 0
 * of the table; maps keep them in two lists and use the whole table for values. Labels are rebuilt
 * from the group values by prepareLabels, after markForRefresh has been called.
 */
#include "totals/valuegrids/DSGridValueBase.h"

#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "totals/valuegrids/DSGridRecordContext.h"
#include "platform/nls/Locale.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(DSGridValueBase, CSObjectWithDependencies)
IMPLEMENT_DYNAMIC(DSChartValueGrid, DSGridValueBase)
IMPLEMENT_DYNAMIC(DSMapValueGrid, DSGridValueBase)

namespace {

// The value number the interface reads.
constexpr int32_t FirstValue = 0;

// Labels are trimmed both when stored and when looked up, so "East  " finds "East". Leading blanks
// still count.
CString trimmed(const CString& text)
{
    CString copy = text;
    copy.TrimRight();
    return copy;
}

// Passes the length, so embedded nulls survive. The receiver owns the string and frees it with
// SysFreeString.
BSTR toBstr(const CString& text)
{
    return SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
}

template <typename T>
T gridRead(const void* data)
{
    // Copied rather than dereferenced, since the bytes need not be aligned for T.
    T value{};
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The engines' number of a field value of the integer, number and currency
// types (numbers and currency are kept times 100).
bool numericValue(const void* data, int32_t valueType, double& number)
{
    switch (valueType) {
    case 0: number = gridRead<int8_t>(data); return true;
    case 1: number = gridRead<uint8_t>(data); return true;
    case 2: number = gridRead<int16_t>(data); return true;
    case 3: number = gridRead<uint16_t>(data); return true;
    case 4: number = gridRead<int32_t>(data); return true;
    case 5: number = gridRead<uint32_t>(data); return true;
    case 6:
    // A stored 1250.0 becomes 12.5.
    case 7: number = gridRead<double>(data) / 100.0; return true;
    default: return false;
    }
}

// Types other than these three, VT_EMPTY among them, count as 0.0. A VT_CY is an integer scaled by
// 10000, so 125000 gives 12.5.
double variantNumber(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I4: return value.lVal;
    case VT_R8: return value.dblVal;
    case VT_CY: return static_cast<double>(value.cyVal.int64) / 10000.0;
    default: return 0.0;
    }
}

} // namespace

double ChartDaySerial(const void* data, int32_t valueType)
{
    switch (valueType) {
    case 9: return DayNumberToSerialDate(gridRead<int32_t>(data));
    case 10: return SecondsToDayFraction(gridRead<int32_t>(data));
    // A date-time is two 32-bit integers side by side: the day number at byte 0 and the seconds at
    // byte 4.
    case 15: {
        const auto* parts = static_cast<const uint8_t*>(data);
        return DateTimeToSerialDate(gridRead<int32_t>(parts), gridRead<int32_t>(parts + 4));
    }
    default: return 0.0;
    }
}

DSGridValueBase::DSGridValueBase(const CSObject* analysisObject)
    : m_analysisObject(analysisObject), m_locale(GetUserDefaultLCID())
{
    // The table starts as one empty corner cell, matching the initial m_columns of 1. The base row
    // and column counts subtract that label row and column, so a new chart grid reports 0 by 0.
    m_cells.emplace_back();
    m_cells.back().resize(1);
}

DSGridValueBase::~DSGridValueBase()
{
    // The members of this class are still alive here, but those of the derived class are already
    // gone, and virtual calls made by a dependant reach the base versions.
    notifyDependents(2, nullptr);
}

HRESULT DSGridValueBase::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    // IUnknown is answered through the IDSValueGrid base, so that repeated queries give the same
    // pointer, as COM identity requires. The casts matter because each interface base sits at its
    // own address in the object.
    if (iid == IID_IUnknown || iid == IID_IDSValueGrid) {
        *object = static_cast<IDSValueGrid*>(this);
        AddRef();
        return S_OK;
    }
    if (iid == IID_IChartColumnHeadings) {
        *object = static_cast<IChartColumnHeadings*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG DSGridValueBase::AddRef()
{
    return ++m_interfaceCount;
}

ULONG DSGridValueBase::Release()
{
    // Stops at zero instead of wrapping round. Reaching zero deletes nothing; destroy or the owner
    // ends the grid.
    if (m_interfaceCount > 0)
        --m_interfaceCount;
    return m_interfaceCount;
}

HRESULT DSGridValueBase::getNumberOfRows(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = getNumberOfRows();
    return S_OK;
}

HRESULT DSGridValueBase::getNumberOfColumns(int32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = getNumberOfColumns();
    return S_OK;
}

HRESULT DSGridValueBase::getRowLabel(int32_t row, BSTR* label)
{
    if (!label)
        return E_POINTER;
    *label = toBstr(getRowLabel(row));
    return S_OK;
}

HRESULT DSGridValueBase::setRowLabel(int32_t row, const OLECHAR* label)
{
    // A null label is stored as empty text.
    setRowLabel(row, CString(label ? label : u""));
    return S_OK;
}

HRESULT DSGridValueBase::getColumnLabel(int32_t column, BSTR* label)
{
    if (!label)
        return E_POINTER;
    *label = toBstr(getColumnLabel(column));
    return S_OK;
}

HRESULT DSGridValueBase::getValue(int32_t row, int32_t column, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // Read as a pointer so that a cell without a number gives VT_NULL, whereas getValueAsDouble
    // gives 0.0 for it.
    const double* number = getNumberPointer(row, column, FirstValue);
    // VariantInit releases nothing, so a caller reusing a variant clears it first.
    VariantInit(value);
    if (number) {
        value->vt = VT_R8;
        value->dblVal = *number;
    } else {
        value->vt = VT_NULL;
    }
    return S_OK;
}

HRESULT DSGridValueBase::getValueAsDouble(int32_t row, int32_t column, double* value)
{
    if (!value)
        return E_POINTER;
    *value = getNumber(row, column, FirstValue);
    return S_OK;
}

// An unknown key is not an error: the call succeeds and the index is MissingLabelIndex.
HRESULT DSGridValueBase::getLabelIndex(uint16_t key, int32_t isRow, uint32_t* index)
{
    if (!index)
        return E_POINTER;
    *index = getLabelIndex(key, isRow != 0);
    return S_OK;
}

HRESULT DSGridValueBase::getLabelText(int32_t row, int32_t column, int32_t labelOnly, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = toBstr(getLabelText(row, column, labelOnly != 0));
    return S_OK;
}

HRESULT DSGridValueBase::destroy(int32_t)
{
    // The grid must come from new, and no pointer to it may be used after this call. The interface
    // count is not consulted.
    delete this;
    return S_OK;
}

// Takes table coordinates, label row and column included, not data coordinates. Cells are
// allocated on first use, so a position inside the table can still give null.
GridValue* DSGridValueBase::getCellValue(int32_t row, int32_t column, int32_t valueNumber) const
{
    if (row < 0 || column < 0 || row >= gridRows() || column >= m_columns)
        return nullptr;
    const Cell& cell = m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    return cell ? cell->getAt(valueNumber) : nullptr;
}

namespace {

const double* gridCellNumber(const GridValue* value)
{
    // Lengths count 16-bit units, so a double needs at least four of them. Text and shorter values
    // are refused before the bytes are read as a double.
    if (!value || !value->isNotString() || value->getLength() * 2u < sizeof(double))
        return nullptr;
    return reinterpret_cast<const double*>(value->getUnits().data());
}

} // namespace

const double* DSGridValueBase::getNumberPointer(int32_t row, int32_t column, int32_t valueNumber) const
{
    // Steps over the label row and column: data cell (0, 0) is table cell (1, 1).
    return gridCellNumber(getCellValue(row + 1, column + 1, valueNumber));
}

const double* DSMapValueGrid::getNumberPointer(int32_t row, int32_t column, int32_t valueNumber) const
{
    // Mirrors the swap made by the map's add methods, and adds no offset because a map has no
    // labels in the table. Row 2, column 0 is read from table cell (0, 2).
    return gridCellNumber(getCellValue(column, row, valueNumber));
}

double DSGridValueBase::getNumber(int32_t row, int32_t column, int32_t valueNumber) const
{
    const double* value = getNumberPointer(row, column, valueNumber);
    return value ? *value : 0.0;
}

bool DSGridValueBase::insertGridRow(int32_t row)
{
    // A row equal to the current count is allowed and appends.
    if (row < 0 || row > gridRows())
        return false;
    try {
        // The new row gets m_columns empty cells, which keeps the table rectangular; getCellValue
        // checks columns against m_columns alone.
        std::vector<Cell> cells(static_cast<size_t>(m_columns));
        m_cells.insert(m_cells.begin() + row, std::move(cells));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool DSGridValueBase::insertGridColumn(int32_t column)
{
    if (column < 0 || column > m_columns)
        return false;
    try {
        for (std::vector<Cell>& cells : m_cells)
            cells.insert(cells.begin() + column, Cell());
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Counted only after each row has received its new cell, so the count never promises a cell
    // that a row lacks.
    ++m_columns;
    return true;
}

// Growth is by appending, rows first: storing at (3, 2) in a fresh 1 by 1 table leaves 4 rows and
// 3 columns. The checks and the growth come before the value is handed over, so a failure up to
// there leaves it with the caller.
bool DSGridValueBase::setCell(std::unique_ptr<GridValue>& value, int32_t row, int32_t column, int32_t valueNumber)
{
    if (!value || row < 0 || column < 0 || valueNumber < 0)
        return false;
    while (row >= gridRows()) {
        if (!insertGridRow(gridRows()))
            return false;
    }
    while (column >= m_columns) {
        if (!insertGridColumn(m_columns))
            return false;
    }
    Cell& cell = m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    if (!cell) {
        cell.reset(new (std::nothrow) GridValueArray);
        if (!cell)
            return false;
    }
    if (!cell->setAtGrow(valueNumber, std::move(value)))
        return false;
    // Keeps the highest value number seen plus one, for the whole grid: storing value number 2
    // raises the count to 3. It is not lowered here.
    if (valueNumber + 1 > m_valueCount)
        m_valueCount = static_cast<uint16_t>(valueNumber + 1);
    return true;
}

// An existing number is changed in place, so pointers to it stay good and show the new sum. An
// empty cell, or one holding text, gets a new number instead.
const double* DSGridValueBase::addToCell(int32_t row, int32_t column, int32_t valueNumber, double value)
{
    GridValue* held = getCellValue(row, column, valueNumber);
    if (held && held->isNotString() && held->getLength() * 2u >= sizeof(double)) {
        auto* sum = reinterpret_cast<double*>(const_cast<uint16_t*>(held->getUnits().data()));
        *sum += value;
        return sum;
    }
    std::unique_ptr<GridValue> number = GridValue::number(value);
    if (!setCell(number, row, column, valueNumber))
        return nullptr;
    // Looked up again because setCell has taken ownership and the local pointer no longer holds
    // the number.
    return reinterpret_cast<const double*>(getCellValue(row, column, valueNumber)->getUnits().data());
}

HRESULT DSGridValueBase::getColumnHeading(int32_t column, int16_t* present, VARIANT* value)
{
    if (!present || !value)
        return E_POINTER;
    *present = 0;
    VariantInit(value);
    // The index is into the list of column values, not into the table. A negative one is turned
    // away before the list is asked.
    DSFieldDataValue* heading = column >= 0 ? getColumnGroupValue(column) : nullptr;
    const RDFieldDefinition* field = heading ? heading->getFieldDefinition() : nullptr;
    if (!heading || !field)
        return S_OK;
    *present = 1;
    const void* data = nullptr;
    // A non-zero result and a missing pointer are both reported as a null value, with present
    // already set to 1.
    if (heading->getValuePointer(data) != 0 || !data) {
        value->vt = VT_NULL;
        return S_OK;
    }
    const int32_t type = field->getValueType();
    double number = 0.0;
    if (numericValue(data, type, number)) {
        value->vt = VT_R8;
        value->dblVal = number;
    } else if (type == DSValueType::Date || type == DSValueType::Time || type == DSValueType::DateTime) {
        value->vt = VT_DATE;
        value->date = ChartDaySerial(data, type);
    }
    // A field of another type leaves here with present 1 and the VT_EMPTY that VariantInit set.
    return S_OK;
}

void DSGridValueBase::addVariantValue(int32_t row, int32_t column, int32_t valueNumber, const VARIANT& value)
{
    // A null adds nothing and creates no cell, so the point stays empty instead of becoming 0.0.
    if (value.vt == VT_NULL)
        return;
    accumulate(row, column, valueNumber, variantNumber(value));
}

void DSGridValueBase::addFieldValue(int32_t row, int32_t column, int32_t valueNumber, const void* data,
    int32_t valueType)
{
    double number = 0.0;
    // Null data skips both conversions and still accumulates 0.0, which creates the cell. A type
    // that neither conversion knows also ends as 0.0.
    if (data && !numericValue(data, valueType, number))
        number = ChartDaySerial(data, valueType);
    accumulate(row, column, valueNumber, number);
}

CString DSGridValueBase::getRowLabel(int32_t row) const
{
    const GridValue* label = getCellValue(row + 1, 0, 0);
    return label ? label->getText() : CString();
}

CString DSGridValueBase::getColumnLabel(int32_t column) const
{
    const GridValue* label = getCellValue(0, column + 1, 0);
    return label ? label->getText() : CString();
}

// Row and column are table coordinates, while the map holds the data index: the label in table row
// 3 is filed under 2. If two rows carry the same text, the later one set is the one found.
void DSGridValueBase::setLabelCell(int32_t row, int32_t column, const CString& text, bool isRow)
{
    const CString label = trimmed(text);
    std::unique_ptr<GridValue> value = GridValue::string(label);
    if (!value)
        return;
    // The old text leaves the lookup map before the cell is overwritten; afterwards it could no
    // longer be read, and a search for it would still find this row.
    if (GridValue* old = getCellValue(row, column, 0); old) {
        (isRow ? m_rowLabels : m_columnLabels).erase(old->getText().str());
    }
    if (!setCell(value, row, column, 0))
        return;
    (isRow ? m_rowLabels : m_columnLabels)[label.str()] = static_cast<uint16_t>(isRow ? row - 1 : column - 1);
}

void DSGridValueBase::setRowLabel(int32_t row, const CString& text)
{
    setLabelCell(row + 1, 0, text, true);
}

void DSGridValueBase::setColumnLabel(int32_t column, const CString& text)
{
    setLabelCell(0, column + 1, text, false);
}

bool DSGridValueBase::findRowLabel(const CString& text, int32_t& index, bool countOnly) const
{
    // With countOnly nothing is searched: index receives the number of rows and the result is
    // false. In an ordinary search that fails, index is left as it was.
    if (countOnly) {
        index = getNumberOfRows();
        return false;
    }
    const auto found = m_rowLabels.find(trimmed(text).str());
    if (found == m_rowLabels.end())
        return false;
    index = found->second;
    return true;
}

bool DSGridValueBase::findColumnLabel(const CString& text, int32_t& index, bool countOnly) const
{
    if (countOnly) {
        index = getNumberOfColumns();
        return false;
    }
    const auto found = m_columnLabels.find(trimmed(text).str());
    if (found == m_columnLabels.end())
        return false;
    index = found->second;
    return true;
}

// A negative column leaves its label empty, and a negative row gives the column label alone. With
// column "2001", row "East" and the number 12.5 the text is "2001: East : 12.5".
CString DSGridValueBase::getLabelText(int32_t row, int32_t column, bool labelOnly) const
{
    CString text = column >= 0 ? getColumnLabel(column) : CString();
    if (labelOnly || row < 0)
        return text;
    text = CString(text.str() + u": " + getRowLabel(row).str());
    if (column < 0)
        return text;
    char number[64];
    std::snprintf(number, sizeof number, "%f", getNumber(row, column, FirstValue));
    std::string digits(number);
    // Zeros are removed only behind a decimal point: "12.500000" becomes "12.5", and "100.000000"
    // loses its zeros and then the point to become "100", never "1".
    if (digits.find('.') != std::string::npos) {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        if (!digits.empty() && digits.back() == '.')
            digits.pop_back();
    }
    return CString(text.str() + u" : " + CString::FromUtf8(digits).str());
}

void DSGridValueBase::setKeyMapEntry(uint16_t key, bool isRow, uint32_t index)
{
    (isRow ? m_rowKeys : m_columnKeys)[key] = index;
}

uint32_t DSGridValueBase::getLabelIndex(uint16_t key, bool isRow) const
{
    const std::map<uint16_t, uint32_t>& keys = isRow ? m_rowKeys : m_columnKeys;
    const auto found = keys.find(key);
    return found == keys.end() ? MissingLabelIndex : found->second;
}

void DSGridValueBase::clearKeyMaps()
{
    m_rowKeys.clear();
    m_columnKeys.clear();
}

// Goes back to the state the constructor sets up, with m_columns matching the single cell again.
// The key maps, the value count and a map's own label lists are not touched; clearKeyMaps empties
// the first of these.
void DSGridValueBase::clear()
{
    m_cells.clear();
    m_cells.emplace_back();
    m_cells.back().resize(1);
    m_columns = 1;
    m_rowLabels.clear();
    m_columnLabels.clear();
    clearValueLists();
}

void DSChartValueGrid::accumulate(int32_t row, int32_t column, int32_t valueNumber, double value)
{
    // The added value counts as well as the sum: 5 added to a cell holding -3 gives the sum 2 but
    // a largest value of 5. The mark starts at 0.0, so wholly negative data leave it there.
    if (value > m_largest)
        m_largest = value;
    const double* sum = addToCell(row + 1, column + 1, valueNumber, value);
    if (sum && *sum > m_largest)
        m_largest = *sum;
}

// The indexes are used in storage order, without an offset. A direct caller gives the column
// first, as the two add methods below do.
void DSMapValueGrid::accumulate(int32_t a, int32_t b, int32_t valueNumber, double value)
{
    static_cast<void>(addToCell(a, b, valueNumber, value));
}

void DSMapValueGrid::addVariantValue(int32_t row, int32_t column, int32_t valueNumber, const VARIANT& value)
{
    // Unlike the base version, a null adds 0.0 and so creates the cell.
    accumulate(column, row, valueNumber, value.vt == VT_NULL ? 0.0 : variantNumber(value));
}

void DSMapValueGrid::addFieldValue(int32_t row, int32_t column, int32_t valueNumber, const void* data,
    int32_t valueType)
{
    double number = 0.0;
    // Dates and times are not converted for a map; they add 0.0, as null data do.
    if (data)
        static_cast<void>(numericValue(data, valueType, number));
    accumulate(column, row, valueNumber, number);
}

void DSMapValueGrid::setLabel(std::vector<CString>& labels, int32_t index, const CString& text)
{
    if (index < 0)
        return;
    // Setting a label past the end fills the gap with empty texts. These count as rows or columns,
    // because a map's counts are the list lengths: label 4 in an empty list makes five.
    if (static_cast<size_t>(index) >= labels.size())
        labels.resize(static_cast<size_t>(index) + 1);
    labels[static_cast<size_t>(index)] = text;
}

bool DSMapValueGrid::findLabel(const std::vector<CString>& labels, const CString& text, int32_t& index,
    bool countOnly)
{
    // A failed search leaves the list length in index, which is where a new label would be
    // appended. The base version leaves index alone. The comparison here is exact, without
    // trimming, and the first of equal labels wins.
    index = static_cast<int32_t>(labels.size());
    if (countOnly)
        return false;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i] == text) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

CString DSMapValueGrid::getRowLabel(int32_t row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_b.size() ? m_b[static_cast<size_t>(row)] : CString();
}

void DSMapValueGrid::setRowLabel(int32_t row, const CString& text)
{
    setLabel(m_b, row, text);
}

bool DSMapValueGrid::findRowLabel(const CString& text, int32_t& index, bool countOnly) const
{
    return findLabel(m_b, text, index, countOnly);
}

CString DSMapValueGrid::getColumnLabel(int32_t column) const
{
    return column >= 0 && static_cast<size_t>(column) < m_a.size() ? m_a[static_cast<size_t>(column)] : CString();
}

void DSMapValueGrid::setColumnLabel(int32_t column, const CString& text)
{
    setLabel(m_a, column, text);
}

bool DSMapValueGrid::findColumnLabel(const CString& text, int32_t& index, bool countOnly) const
{
    return findLabel(m_a, text, index, countOnly);
}

bool DSGridValueBase::addColumnValue(DSFieldDataValue* value, int32_t& index)
{
    // The index comes from the column count, not from the list's length. Adding a value makes no
    // column, so two calls without a new column in between give the same index.
    const int32_t columns = getNumberOfColumns();
    if (!m_columnValues.add(value))
        return false;
    index = columns;
    return true;
}

bool DSGridValueBase::addRowValue(DSFieldDataValue* value, int32_t& index)
{
    // An equal value already held answers for the new one, which the
    // caller lets go of.
    for (int32_t i = 0; value && i < m_rowValues.getSize(); ++i) {
        bool equal = false;
        // Zero from isEqualValue means the comparison worked; a failed one counts as different.
        // Null entries are passed over.
        if (m_rowValues.getAt(i) && m_rowValues.getAt(i)->isEqualValue(value, equal) == 0 && equal) {
            index = i;
            return true;
        }
    }
    const int32_t rows = getNumberOfRows();
    if (!m_rowValues.add(value))
        return false;
    index = rows;
    return true;
}

void DSGridValueBase::clearValueLists()
{
    m_columnValues.removeAll();
    m_rowValues.removeAll();
}

bool DSGridValueBase::isChartableField(const RDFieldDefinition* field, const DSGridRecordContext& context) const
{
    if (!field || (m_analysisObject && context.refusesChartedField(*m_analysisObject, *field)))
        return false;
    const int32_t type = field->getValueType();
    // These are the types that numericValue and ChartDaySerial can convert. Admitting another one
    // here would chart its values as 0.0 unless a conversion is added too.
    return (type >= 0 && type <= 7) || type == 9 || type == 10 || type == 15;
}

bool DSGridValueBase::makeLabels(const DSFieldDataValueList& values, bool rows, const DSGridRecordContext& context)
{
    // The first value's field stands for the whole list: if it is missing or not chartable, no
    // label is made.
    if (values.isEmpty() || !values.getAt(0) || !isChartableField(values.getAt(0)->getFieldDefinition(), context))
        return false;
    bool made = false;
    for (int32_t i = 0; i < values.getSize(); ++i) {
        CString text;
        // A value without text is skipped, but the later ones keep their places because the label
        // index is the list position.
        if (!values.getAt(i) || !context.formatValue(*values.getAt(i), text))
            continue;
        if (rows)
            setRowLabel(i, text);
        else
            setColumnLabel(i, text);
        made = true;
    }
    return made;
}

bool DSGridValueBase::prepareLabels(const DSGridRecordContext& context)
{
    m_labelsMade = 0;
    if (!m_refresh)
        return false;
    // Both lists are processed before the results are combined; putting the calls straight into
    // the || would skip the columns whenever a row label was made.
    const bool rows = makeLabels(m_rowValues, true, context);
    const bool columns = makeLabels(m_columnValues, false, context);
    m_labelsMade = rows || columns ? 1 : 0;
    // The mark is cleared even when no label was made, so the work is not repeated until
    // markForRefresh. True means the attempt took place; areLabelsMade tells whether it gave
    // anything.
    m_refresh = 0;
    m_locale = GetUserDefaultLCID();
    return true;
}

bool DSMapValueGrid::usesInListGroups(const DSGridRecordContext& context) const
{
    std::vector<CString> texts;
    if (!getReportObject() || !context.getInListGroupTexts(*getReportObject(), texts))
        return false;
    for (const CString& text : texts) {
        const std::u16string& whole = text.str();
        const size_t brace = whole.find(u'}');
        // A text such as "{name} in [1, 2]" leaves " in [1, 2]", and the blanks go next. Without a
        // brace, or with only blanks after it, the rest is empty and fails the test below.
        std::u16string rest = brace == std::u16string::npos ? std::u16string() : whole.substr(brace + 1);
        rest.erase(0, rest.find_first_not_of(u" \t"));
        if (rest.compare(0, 2, u"in") != 0)
            return false;
    }
    // Reached when each text passed, and also when the definition qualifies but names no groups.
    return true;
}
