#pragma once
// A record set of ours that a host fills and hands to a report in place of
// one of its tables (IDatabase.SetDataSource): named, typed columns first,
// then rows of values. The engine reads it as a record source and builds a
// data-object table over it; the report sees that table's fields.
#include "engines/queryengine/IQERecordSource.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "platform/com/ComObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// How much a host may put into one record set.
struct DBRecordSetLimits {
    size_t maxColumns = 2000;
    size_t maxRows = 1000000;
    size_t maxNameUnits = 1024;
};

class DBRecordSet final : public ComObject<ComInterface<IQERecordSource, IID_IQERecordSource>> {
public:
    // A new empty record set with one reference for the caller; null when
    // memory runs out.
    static DBRecordSet* create(const DBRecordSetLimits& limits = {});

    // A column of the report's field value type `valueType` (0 to 15; 12,
    // the transient memo, is not a column type) and `length` (characters of
    // a text, bytes of the other types; 0 takes the type's own size).
    // 31853 for an empty name, a name another column has (ignoring case), a
    // refused type or length, a column past the limit, or once rows exist.
    [[nodiscard]] uint32_t addColumn(const CString& name, int32_t valueType, int32_t length = 0);
    // One value per column, in column order; VT_EMPTY and VT_NULL are null,
    // any other value is changed to its column's type. 31853 for the wrong
    // number of values, a value that does not change or text longer than
    // its column, or a row past the limit; 14594 when memory runs out.
    [[nodiscard]] uint32_t addRow(const std::vector<VARIANT>& values);

    size_t getColumnCount() const { return m_columns.size(); }
    size_t getRowCount() const { return m_columns.empty() ? 0 : m_values.size() / m_columns.size(); }
    const CString& getColumnName(size_t index) const { return m_columns[index].name; }
    // The value held for `row` and `column`; null when either is out of range.
    const VARIANT* findValue(size_t row, size_t column) const;

    // IQERecordSource
    HRESULT getColumnCount(LONG* count) override;
    HRESULT getColumn(LONG index, BSTR* name, LONG* valueType, LONG* length) override;
    HRESULT getRowCount(LONG* count) override;
    HRESULT getValue(LONG row, LONG column, VARIANT* value) override;

private:
    explicit DBRecordSet(const DBRecordSetLimits& limits) : m_limits(limits) {}
    ~DBRecordSet() override;

    struct Column {
        CString name;
        int32_t valueType;
        int32_t length;
    };
    DBRecordSetLimits m_limits;
    std::vector<Column> m_columns;
    // Row after row, one value per column.
    std::vector<VARIANT> m_values;
};
