// Reads arbitrary bytes as what a host puts into a record set (columns of
// any type and length, rows of any values) and hands the record set to the
// SQLite engine as a data object: every input must end with a status, never
// a crash, and a record set the engine takes must come back with every row.
//
// Input: a column count (1 to 8), then per column a type byte and a length
// byte; then rows, each value a tag byte (0 null, 1 a 32-bit integer, 2 a
// double, 3 a text of a length byte and that many bytes, 4 a date as a
// double, 5 a Boolean byte) and its bytes.
#include "database/datasets/DBRecordSet.h"

#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool take(void* out, size_t count)
    {
        if (m_size - m_at < count)
            return false;
        // An empty text's vector has no storage, and memcpy takes no null.
        if (count == 0)
            return true;
        std::memcpy(out, m_data + m_at, count);
        m_at += count;
        return true;
    }
    bool atEnd() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

bool readValue(Input& input, VARIANT& value)
{
    VariantInit(&value);
    uint8_t tag = 0;
    if (!input.take(&tag, 1))
        return false;
    switch (tag % 6) {
    case 0:
        value.vt = VT_NULL;
        return true;
    case 1:
        value.vt = VT_I4;
        return input.take(&value.lVal, sizeof value.lVal);
    case 2:
        value.vt = VT_R8;
        return input.take(&value.dblVal, sizeof value.dblVal);
    case 3: {
        uint8_t length = 0;
        if (!input.take(&length, 1))
            return false;
        std::vector<uint8_t> bytes(length);
        if (!input.take(bytes.data(), length))
            return false;
        std::u16string text(bytes.begin(), bytes.end());
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return true;
    }
    case 4:
        value.vt = VT_DATE;
        return input.take(&value.date, sizeof value.date);
    default: {
        uint8_t flag = 0;
        value.vt = VT_BOOL;
        const bool taken = input.take(&flag, 1);
        value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
        return taken;
    }
    }
}

// The rows the engine gives back for every column of `table`.
size_t rowsThroughTheEngine(IQEEngine* engine, IQETable* table, size_t columns)
{
    ComPtr<IQEQuery> query;
    ComPtr<IQECollection> results;
    ComPtr<IQECollection> fields;
    if (FAILED(engine->newQuery(query.out())) || FAILED(query->getResultFields(results.out()))
        || FAILED(table->getFields(fields.out())))
        std::abort();
    for (size_t index = 0; index < columns; ++index) {
        VARIANT key;
        VariantInit(&key);
        key.vt = VT_I4;
        key.lVal = static_cast<LONG>(index);
        ComPtr<IDispatch> field;
        if (FAILED(fields->getItem(key, field.out())) || FAILED(results->add(field.get())))
            std::abort();
    }
    ComPtr<IQERowset> rowset;
    if (FAILED(query->open(0, rowset.out())))
        std::abort();
    auto cursor = ComPtr<IQERecordCursor>::query(rowset.get(), IID_IQERecordCursor);
    size_t rows = 0;
    VARIANT_BOOL atEnd = VARIANT_FALSE;
    while (SUCCEEDED(cursor->moveNext(&atEnd)) && !atEnd)
        ++rows;
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static TestModule module(u"Lumora Fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    Input input(data, size);
    auto records = ComPtr<DBRecordSet>::adopt(DBRecordSet::create({8, 256, 64}));
    uint8_t columns = 0;
    if (!input.take(&columns, 1))
        return 0;
    columns = static_cast<uint8_t>(columns % 8 + 1);
    for (uint8_t index = 0; index < columns; ++index) {
        uint8_t shape[2] = {0, 0};
        if (!input.take(shape, sizeof shape))
            return 0;
        const std::u16string name = u"c" + std::u16string(1, static_cast<char16_t>(u'0' + index));
        (void)records->addColumn(name.c_str(), shape[0] % 18, shape[1]);
    }
    ClearCurrentError();
    while (!input.atEnd() && records->getColumnCount() != 0) {
        std::vector<VARIANT> row(records->getColumnCount());
        bool complete = true;
        for (VARIANT& value : row)
            complete = complete && readValue(input, value);
        if (complete)
            (void)records->addRow(row);
        for (VARIANT& value : row)
            VariantClear(&value);
        ClearCurrentError();
    }

    auto engine = ComPtr<SqliteEngine>::adopt(SqliteEngine::create());
    ComPtr<IQEConnection> connection;
    if (FAILED(engine->newConnection(connection.out())))
        std::abort();
    VARIANT object;
    VariantInit(&object);
    object.vt = VT_UNKNOWN;
    object.punkVal = static_cast<IUnknown*>(records.get());
    VARIANT options;
    VariantInit(&options);
    ComPtr<IQEDataObjectTable> dataObject;
    ComPtr<IQETable> table;
    if (FAILED(connection->addDataObjectTable(object, 4, options, dataObject.out())))
        std::abort();
    if (FAILED(dataObject->setName(u"records")) || FAILED(dataObject->getTable(table.out())))
        return 0;
    if (rowsThroughTheEngine(engine.get(), table.get(), records->getColumnCount()) != records->getRowCount())
        std::abort();
    return 0;
}
