#pragma once
// One property line of a connection or table: its display name, its value
// as text, and whether the value may be edited.
#include "database/explorer/DbItemBase.h"
#include "platform/mfc/core/CString.h"

class DbPropertyItem : public DbItemBase {
public:
    DbPropertyItem(const CString& name, const CString& value, bool readOnly)
        : m_name(name), m_value(value), m_readOnly(readOnly ? 1 : 0)
    {
    }

    bool isDbItem() const override { return false; }
    bool isPropertyItem() const override { return true; }
    bool isReadOnly() const override { return m_readOnly != 0; }

    const CString& getName() const { return m_name; }
    const CString& getValue() const { return m_value; }

private:
    CString m_name;
    CString m_value;
    uint16_t m_readOnly;
};
