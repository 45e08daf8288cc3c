#pragma once
// What every engine's column of a table keeps: its name, value type and
// length, and a plain pointer back to the table that owns it, cleared when
// the table goes. The engine answers the rest of the field (its flags,
// description and table) as its tables are.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QETable.h"

#include <string>

template <class Table>
class QEColumn : public QEObject<ComInterface<IQEField, IID_IQEField, IID_IQEFieldBase, IID_IDispatch>> {
public:
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }
    HRESULT getValueType(LONG* type) override { return HandOutNumber(m_valueType, type); }
    HRESULT getLength(LONG* length) override { return HandOutNumber(m_length, length); }
    // The table's alias, a period and the name; the name alone once the
    // table has gone.
    HRESULT getAlternateName(BSTR* name) override
    {
        return HandOutText(m_owner ? m_owner->alias() + u"." + m_name : m_name, name);
    }
    HRESULT getMatchText(BSTR* text) override { return HandOutText(m_name, text); }

    const std::u16string& name() const { return m_name; }
    LONG valueType() const { return m_valueType; }
    LONG length() const { return m_length; }
    // Null once the table has gone.
    Table* table() const { return m_table; }
    void detachTable()
    {
        m_table = nullptr;
        m_owner = nullptr;
    }

protected:
    // Made where `Table` is complete, which the members above need not be.
    QEColumn(Table* table, const std::u16string& name, LONG valueType, LONG length)
        : m_table(table), m_owner(table), m_name(name), m_valueType(valueType), m_length(length)
    {
    }
    ~QEColumn() override = default;

private:
    Table* m_table;
    // The same table as the common kind, for its alias.
    const QETable* m_owner;
    std::u16string m_name;
    LONG m_valueType;
    LONG m_length;
};
