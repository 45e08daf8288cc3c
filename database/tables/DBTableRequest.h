#pragma once
// What the automation model hands over to add a table: its kind, names,
// data object and the logon properties of its connection. The properties
// are a structured list of names and values, never one connection text, so
// that a value holding ";", "=" or a control character stays one value and
// cannot add or replace another property.
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class DBDatabaseConnection;

struct DBConnectionProperty {
    CString name;
    CString value;
};

class DBConnectionPropertyList {
public:
    // Sets `name` (compared ignoring case) to `value`, replacing an entry of
    // that name; 14594 when memory runs out.
    [[nodiscard]] uint32_t set(const CString& name, const CString& value);
    // Adds the name=value pairs of a caller's connection text, separated by
    // ";". 31853 for a pair without a name or without "=", or a name holding
    // a control character.
    [[nodiscard]] uint32_t addConnectText(const CString& text);
    const std::vector<DBConnectionProperty>& entries() const { return m_entries; }
    // The value of `name`, or none (false).
    bool find(const CString& name, CString& value) const;
    // Sets each property on the connection, in order; the first failure ends it.
    [[nodiscard]] uint32_t applyTo(DBDatabaseConnection& connection) const;

private:
    std::vector<DBConnectionProperty> m_entries;
};

struct DBTableRequest {
    // 1 a table, 5 a stored procedure, 7 a table of a caller's data object.
    int32_t kind = 1;
    CString name;
    CString secondName;
    ComPtr<IUnknown> dataObject;
    DBConnectionPropertyList properties;
    int16_t flag = 0;
};

// A request for a table (kind hint 5 asks for a stored procedure, a data
// object makes kind 7): the caller's connection text first, then the server
// type, server, database, user and password that are given, each its own
// property.
[[nodiscard]] uint32_t BuildTableRequest(const CString& serverType, const CString& server, const CString& database,
    const CString& user, const CString& password, const CString& name, int32_t kindHint, IUnknown* dataObject,
    const CString& connectText, DBTableRequest& request);
// A request for a file-based table: the "Data File" property, kind 1, flag
// 1; without a name the file's base name is the table's.
[[nodiscard]] uint32_t BuildFileTableRequest(const CString& path, const CString& name, DBTableRequest& request);
