#pragma once
// What the SQLite engine's tests share: the built sample database, an
// engine with a connection to it, and the values of a query as text, read
// once through the engine and once straight from SQLite.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/sqlite/SqliteConnection.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "engines/queryengine/sqlite/SqliteValues.h"
#include "platform/base/Utf.h"
#include "platform/com/ErrorInfo.h"

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace sqlitetest {

inline std::u16string sampleDatabase()
{
    return FromUtf8(LUMORA_SAMPLE_DATABASE);
}

// The text of `text`, which is then freed; empty for null.
inline std::u16string takenText(BSTR text)
{
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return result;
}

// The description of the thread's error information, empty without one.
inline std::u16string errorInfoText()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.out()) != S_OK || !info)
        return {};
    BSTR description = nullptr;
    info->GetDescription(&description);
    return takenText(description);
}

inline VARIANT textKey(const std::u16string& text)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return key;
}

inline VARIANT indexKey(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

// The item of `collection` named `name`; empty when there is none.
template <class Interface> ComPtr<Interface> item(IQECollection* collection, const std::u16string& name, REFIID iid)
{
    VARIANT key = textKey(name);
    ComPtr<IDispatch> found;
    collection->getItem(key, found.out());
    VariantClear(&key);
    return ComPtr<Interface>::query(found.get(), iid);
}

// A connection of `engine` to `path`, connected.
inline ComPtr<IQEConnection> connectTo(IQEEngine* engine, const std::u16string& path, HRESULT* outcome = nullptr)
{
    ComPtr<IQEConnection> connection;
    engine->newConnection(connection.out());
    const std::u16string text = u"Database={" + path + u"}";
    connection->putConnectionText(text.c_str());
    const HRESULT result = connection->connect(QEConnectNormal);
    if (outcome)
        *outcome = result;
    return connection;
}

// The field `name` of `table`.
inline ComPtr<IDispatch> fieldOf(IQETable* table, const std::u16string& name)
{
    ComPtr<IQECollection> fields;
    table->getFields(fields.out());
    return item<IDispatch>(fields.get(), name, IID_IDispatch);
}

inline std::string numberText(double number)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", number);
    return text;
}

// One canonical text of a value: numbers in one form whatever their type,
// dates as ISO text, null as "<null>".
inline std::string variantText(const VARIANT& value)
{
    switch (value.vt) {
    case VT_NULL:
        return "<null>";
    case VT_I4:
        return numberText(value.lVal);
    case VT_R8:
        return numberText(value.dblVal);
    case VT_CY:
        return numberText(static_cast<double>(value.cyVal.int64) / 10000.0);
    case VT_BOOL:
        return value.boolVal ? "1" : "0";
    case VT_BSTR:
        return ToUtf8(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal)));
    case VT_DATE: {
        const double days = value.date;
        const auto whole = static_cast<int32_t>(days);
        const auto seconds = static_cast<int32_t>((days - whole) * 86400.0 + 0.5);
        return sqlitequeryengine::IsoDateTimeText(whole + 2415018, seconds == 0 ? -1 : seconds);
    }
    default:
        return "<vt " + std::to_string(value.vt) + ">";
    }
}

using Rows = std::vector<std::vector<std::string>>;

// Every record of an open rowset, through the engine's record cursor.
inline Rows engineRows(IUnknown* rowset)
{
    Rows rows;
    auto cursor = ComPtr<IQERecordCursor>::query(rowset, IID_IQERecordCursor);
    if (!cursor)
        return rows;
    LONG count = 0;
    cursor->getValueCount(&count);
    VARIANT_BOOL atEnd = VARIANT_TRUE;
    while (SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd) {
        std::vector<std::string> row;
        for (LONG index = 0; index < count; ++index) {
            VARIANT value;
            cursor->getValue(index, &value);
            row.push_back(variantText(value));
            VariantClear(&value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The rows SQLite itself gives for `sql` on the file at `path`, after
// `bind` has bound the statement's parameters.
inline Rows sqliteRows(const std::u16string& path, const std::u16string& sql,
    const std::function<void(sqlite3_stmt*)>& bind = {})
{
    Rows rows;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(ToUtf8(path).c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, ToUtf8(sql).c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        if (bind)
            bind(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                switch (sqlite3_column_type(statement, column)) {
                case SQLITE_NULL:
                    row.push_back("<null>");
                    break;
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    row.push_back(numberText(sqlite3_column_double(statement, column)));
                    break;
                default:
                    row.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
                }
            }
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

} // namespace sqlitetest
