#pragma once
// What a field item of the data engine holds of the rowset it is bound to:
// the column that carries its field's values and whether that column can
// hold nulls. The data engine's items give their field definition through
// getBindingDefinition; DBRowset::bindColumns fills the rest.
#include "engines/queryengine/IQERowsetColumns.h"
#include "platform/com/ComPtr.h"

#include <cstdint>

class RDFieldDefinition;

class DBColumnBinding {
public:
    // The definition of the field the item reads; none for an item that
    // reads no field.
    virtual RDFieldDefinition* getBindingDefinition() const = 0;

    // Empty while the item is not bound.
    IQERowsetColumn* getColumn() const { return m_column.get(); }
    // Takes a reference to `column` (null unbinds) and releases the one
    // held before.
    void setColumn(IQERowsetColumn* column) { m_column = ComPtr<IQERowsetColumn>(column); }
    // The column's nullable flag when it was last bound; kept when it is
    // unbound.
    int16_t getNullable() const { return m_nullable; }
    void setNullable(int16_t nullable) { m_nullable = nullable; }

protected:
    DBColumnBinding() = default;
    DBColumnBinding(const DBColumnBinding&) = default;
    DBColumnBinding& operator=(const DBColumnBinding&) = default;
    ~DBColumnBinding() = default;

private:
    ComPtr<IQERowsetColumn> m_column;
    int16_t m_nullable = 0;
};
