/*
 * Reads the member rows of a cube: a select is run against a database file and its distinct rows
 * come back as texts, sorted by level. The steps build on one another, from engine to connection
 * to command table to query to cursor, and a setup step that fails ends the read with an error.
 * The `members` table takes the select as its command text, so the select has to name its columns
 * level0, level1 and so on.
 */
#include "database/olap/OlapQueryEngineRows.h"

#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <new>
#include <string>

namespace {

// Braces in a path end the engine's quoted value; such a file is refused.
bool quotablePath(const std::u16string& path)
{
    return !path.empty() && path.find(u'}') == std::u16string::npos;
}

// Empty and null values both give an empty text, so a row does not tell them apart; other values
// go through VariantChangeType, so a VT_I4 of 12 reads "12".
HRESULT valueText(const VARIANT& value, std::u16string& text)
{
    if (value.vt == VT_EMPTY || value.vt == VT_NULL) {
        text.clear();
        return S_OK;
    }
    VARIANT converted;
    VariantInit(&converted);
    if (const HRESULT result = VariantChangeType(&converted, &value, 0, VT_BSTR); FAILED(result))
        return result;
    // SysStringLen takes the stored length, so a null character inside the value does not cut the
    // text. The copy has to come before VariantClear frees the string.
    text.assign(converted.bstrVal, SysStringLen(converted.bstrVal));
    VariantClear(&converted);
    return S_OK;
}

} // namespace

HRESULT OlapQueryEngineRows::readRows(const std::u16string& database, const std::u16string& select, size_t columns,
    olap::Rows& rows)
{
    rows.clear();
    if (!quotablePath(database))
        return E_INVALIDARG;
    ComPtr<IQEEngine> engine;
    if (const HRESULT result = CreateQueryEngineObject(CLSID_QEEngine, IID_IQEEngine,
            reinterpret_cast<void**>(engine.out()));
        FAILED(result))
        return result;
    ComPtr<IQEConnection> connection;
    if (const HRESULT result = engine->newConnection(connection.out()); FAILED(result))
        return result;
    const std::u16string text = u"Database={" + database + u"}";
    if (const HRESULT result = connection->putConnectionText(text.c_str()); FAILED(result))
        return result;
    if (const HRESULT result = connection->connect(QEConnectNormal); FAILED(result))
        return result;
    ComPtr<IQETable> table;
    if (const HRESULT result = connection->addTable(u"members", nullptr, u"members", u"members", 7, 0, table.out());
        FAILED(result))
        return result;
    if (const HRESULT result = table->setCommandText(select.c_str()); FAILED(result))
        return result;
    ComPtr<IQECollection> fields;
    ComPtr<IQEQuery> query;
    ComPtr<IQECollection> results;
    ComPtr<IQECollection> sorts;
    if (FAILED(table->getFields(fields.out())) || FAILED(engine->newQuery(query.out())) ||
        FAILED(query->getResultFields(results.out())) || FAILED(query->getSortFields(sorts.out())))
        return E_FAIL;
    // Two columns ask for level0, then level1. Adding each field to the results and the sorts in
    // this order is what lets the cursor be read by column number below, and makes level0 the
    // first sort key.
    for (size_t i = 0; i < columns; ++i) {
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_BSTR;
        const std::string digits = std::to_string(i);
        std::u16string name = u"level";
        for (char digit : digits)
            name += static_cast<char16_t>(digit);
        key.bstrVal = SysAllocString(name.c_str());
        ComPtr<IDispatch> field;
        const HRESULT found = fields->getItem(key, field.out());
        // Cleared before the check, so the name's BSTR is freed when the field is not found too.
        VariantClear(&key);
        if (FAILED(found))
            return found;
        if (FAILED(results->add(field.get())) || FAILED(sorts->add(field.get())))
            return E_FAIL;
    }
    query->setDistinct(VARIANT_TRUE);
    ComPtr<IQERowset> rowset;
    if (const HRESULT result = query->open(4, rowset.out()); FAILED(result))
        return result;
    auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
    if (!cursor)
        return E_NOINTERFACE;
    try {
        VARIANT_BOOL atEnd = VARIANT_TRUE;
        while (SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd) {
            std::vector<std::u16string> row(columns);
            for (size_t i = 0; i < columns; ++i) {
                VARIANT value;
                VariantInit(&value);
                const HRESULT read = cursor->getValue(static_cast<LONG>(i), &value);
                const HRESULT converted = SUCCEEDED(read) ? valueText(value, row[i]) : read;
                VariantClear(&value);
                if (FAILED(converted))
                    return converted;
            }
            // A row is added once all its columns are read. Rows added before a failing value stay
            // in `rows`, so a caller has to go by the result.
            rows.push_back(std::move(row));
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void InstallOlapQueryEngineRows()
{
    // A static object outlives this call, so the pointer handed over stays valid; calling again
    // installs the same object.
    static OlapQueryEngineRows rows;
    olap::InstallRowSource(&rows);
}
