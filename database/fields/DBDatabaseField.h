#pragma once
// A column of a table: a DBFieldBase over the engine column, with its table
// and the report's conversion of date-time columns.
#include "database/fields/DBFieldBase.h"

struct IQETable;

class DBDatabaseField : public DBFieldBase {
    DECLARE_DYNAMIC(DBDatabaseField)
public:
    explicit DBDatabaseField(DBDataInterface* owner = nullptr);
    // Holds `column` asked for IQEField; an object that is not a column
    // leaves the field empty.
    DBDatabaseField(DBDataInterface* owner, IUnknown* column);
    DBDatabaseField(const DBDatabaseField& other);
    DBDatabaseField& operator=(const DBDatabaseField& other);
    ~DBDatabaseField() override;

    void assign(IUnknown* column, DBDataInterface* owner);
    IQEField* get() const { return m_field.get(); }
    bool hasField() const { return static_cast<bool>(m_field); }
    BOOL isEqual(const CSObject* other) const override;
    bool isSameField(IUnknown* column) const;

    // A date-time column of a report with an owner follows the report's
    // conversion: to string (type 11, length 46), to date (type 9, length
    // 4), or kept.
    int32_t getValueType() const override;
    int32_t getLength() const override;
    // The base's flag, when the column's table is known and has no memo or
    // blob fields.
    bool getFlag() const override;
    ComPtr<IQEFieldBase> getFieldInterface() const override;

    [[nodiscard]] uint32_t getTable(ComPtr<IQETable>& table) const;
    // Empty when the table cannot be had.
    CString getTableAlias() const;
    // The alias of the parent table of the column's table (by name path),
    // empty when it has none.
    void getTableDisplayName(CString& text, bool directOnly) const;
    bool getColumnFlag() const;

private:
    ComPtr<IQEField> m_field;
};
