#include "engines/queryengine/sqlite/SqliteValues.h"

#include "engines/queryengine/sqlite/SqliteLibrary.h"
#include "platform/com/SafeArray.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace sqlitequeryengine {

namespace {

std::u16string upper(const std::u16string& text)
{
    std::u16string result = text;
    for (char16_t& c : result)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return result;
}

bool holds(const std::u16string& text, const char16_t* word)
{
    return text.find(word) != std::u16string::npos;
}

// The n of "NAME(n)" or "NAME(n, m)"; `fallback` without one.
LONG declaredSize(const std::u16string& declared, LONG fallback)
{
    const size_t open = declared.find(u'(');
    if (open == std::u16string::npos)
        return fallback;
    LONG size = 0;
    size_t at = open + 1;
    while (at < declared.size() && declared[at] == u' ')
        ++at;
    const size_t first = at;
    for (; at < declared.size() && declared[at] >= u'0' && declared[at] <= u'9'; ++at) {
        size = size * 10 + (declared[at] - u'0');
        if (size > MaxTextLength)
            return MaxTextLength;
    }
    return at > first && size > 0 ? size : fallback;
}

// A stored text of ASCII only: its bytes as SQLite keeps them (`count`,
// `bytes`), which are its UTF-16 units one for one, so that it needs none
// of SQLite's conversion to UTF-16 and the copy that keeps it. False for
// any other text, which SQLite converts. Read through the column's value,
// as ReadColumn reads numbers.
bool readAsciiText(const SqliteLibrary& sqlite, sqlite3_value* cell, const unsigned char*& bytes, size_t& count)
{
    bytes = sqlite.sqlite3_value_text(cell);
    const int length = sqlite.sqlite3_value_bytes(cell);
    if (!bytes || length < 0)
        return false;
    count = static_cast<size_t>(length);
    // Eight bytes at a time: a byte past ASCII has its top bit set.
    constexpr uint64_t TopBits = 0x8080808080808080u;
    if (count >= sizeof(uint64_t)) {
        uint64_t word = 0;
        for (size_t at = 0; at + sizeof word <= count; at += sizeof word) {
            std::memcpy(&word, bytes + at, sizeof word);
            if (word & TopBits)
                return false;
        }
        // The last eight bytes, which may overlap those seen, hold the rest.
        std::memcpy(&word, bytes + count - sizeof word, sizeof word);
        return (word & TopBits) == 0;
    }
    // A shorter text in a load of four, of two and of one byte.
    uint32_t seen = 0;
    size_t at = 0;
    if (count & 4u) {
        uint32_t four = 0;
        std::memcpy(&four, bytes, sizeof four);
        seen |= four;
        at = 4;
    }
    if (count & 2u) {
        uint16_t two = 0;
        std::memcpy(&two, bytes + at, sizeof two);
        seen |= two;
        at += 2;
    }
    if (count & 1u)
        seen |= bytes[at];
    return (seen & static_cast<uint32_t>(TopBits)) == 0;
}

void widenAscii(const unsigned char* bytes, size_t count, char16_t* units)
{
    for (size_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(bytes[i]);
}

// Longer than any date and time text.
constexpr size_t LongestDateText = 64;

// LendColumn through `sqlite`, inline in the loop that lends a row.
[[gnu::always_inline]] inline HRESULT lendColumnWith(const SqliteLibrary& sqlite, sqlite3_stmt* statement, int column,
    LONG valueType, QETypedValue& lent)
{
    lent.units = nullptr;
    lent.ascii = nullptr;
    lent.count = 0;
    // Empty, as VariantInit leaves it, without a call per value.
    lent.value = VARIANT{};
    VARIANT* value = &lent.value;
    // A number is read through the column's sqlite3_value: one call of the
    // column interface (which checks the statement and the connection each
    // time) instead of two. The value is unprotected, which is safe on the
    // thread that steps the statement: the engine's connections are opened
    // without SQLite's mutex, for one thread at a time.
    sqlite3_value* cell = sqlite.sqlite3_column_value(statement, column);
    const int stored = sqlite.sqlite3_value_type(cell);
    if (stored == SQLITE_NULL) {
        value->vt = VT_NULL;
        return S_OK;
    }
    switch (valueType) {
    case ValueType::Int8s:
    case ValueType::Int8u:
    case ValueType::Int16s:
    case ValueType::Int16u:
    case ValueType::Int32s:
    case ValueType::Int32u:
        if (stored == SQLITE_INTEGER) {
            const sqlite3_int64 whole = sqlite.sqlite3_value_int64(cell);
            if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max()) {
                value->vt = VT_I4;
                value->lVal = static_cast<int32_t>(whole);
            } else {
                value->vt = VT_R8;
                value->dblVal = static_cast<double>(whole);
            }
            return S_OK;
        }
        break;
    case ValueType::Number:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT) {
            value->vt = VT_R8;
            value->dblVal = sqlite.sqlite3_value_double(cell);
            return S_OK;
        }
        break;
    case ValueType::Currency:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT) {
            const double amount = sqlite.sqlite3_value_double(cell) * 10000.0;
            // An amount no currency holds fails as this one value: the row
            // and the rest of the query read on.
            if (!std::isfinite(amount) || std::fabs(amount) >= 9.2e18) {
                value->vt = VT_ERROR;
                value->scode = DISP_E_OVERFLOW;
                return S_OK;
            }
            value->vt = VT_CY;
            value->cyVal.int64 = std::llround(amount);
            return S_OK;
        }
        break;
    case ValueType::Boolean:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT) {
            value->vt = VT_BOOL;
            value->boolVal = sqlite.sqlite3_value_double(cell) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        break;
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime:
        if (stored == SQLITE_TEXT) {
            const unsigned char* bytes = nullptr;
            size_t count = 0;
            char16_t widened[LongestDateText];
            const char16_t* text = nullptr;
            size_t units = 0;
            if (readAsciiText(sqlite, cell, bytes, count) && count <= LongestDateText) {
                widenAscii(bytes, count, widened);
                text = widened;
                units = count;
            } else {
                text = static_cast<const char16_t*>(sqlite.sqlite3_column_text16(statement, column));
                units = static_cast<size_t>(sqlite.sqlite3_column_bytes16(statement, column)) / sizeof(char16_t);
            }
            double date = 0;
            if (text && ParseIsoDateTime(std::u16string_view(text, units), date)) {
                value->vt = VT_DATE;
                value->date = date;
                return S_OK;
            }
        }
        break;
    case ValueType::Blob:
        // The bytes have no lent form: ReadColumn copies them.
        if (stored == SQLITE_BLOB)
            return S_FALSE;
        break;
    default:
        break;
    }
    // Text, and any value whose storage does not match its column's type,
    // is handed on as the text SQLite makes of it.
    const unsigned char* bytes = nullptr;
    size_t count = 0;
    if (stored == SQLITE_TEXT && readAsciiText(sqlite, cell, bytes, count)
        && count <= std::numeric_limits<UINT>::max()) {
        lent.ascii = bytes;
        lent.count = count;
        return S_OK;
    }
    const auto* text = static_cast<const char16_t*>(sqlite.sqlite3_column_text16(statement, column));
    const auto units = static_cast<UINT>(sqlite.sqlite3_column_bytes16(statement, column) / sizeof(char16_t));
    lent.units = text ? text : u"";
    lent.count = text ? units : 0;
    return S_OK;
}

} // namespace

ColumnType ColumnTypeOf(const std::u16string& declared)
{
    const std::u16string type = upper(declared);
    if (holds(type, u"BOOL"))
        return {ValueType::Boolean, 1};
    if (holds(type, u"DATETIME") || holds(type, u"TIMESTAMP"))
        return {ValueType::DateTime, 8};
    if (holds(type, u"DATE"))
        return {ValueType::Date, 4};
    if (holds(type, u"TIME"))
        return {ValueType::Time, 4};
    if (holds(type, u"CURRENCY") || holds(type, u"MONEY"))
        return {ValueType::Currency, 8};
    // SQLite's affinity rules, in its order.
    if (holds(type, u"INT"))
        return holds(type, u"BIGINT") || holds(type, u"INT8") ? ColumnType{ValueType::Number, 8}
                                                                : ColumnType{ValueType::Int32s, 4};
    if (holds(type, u"CHAR") || holds(type, u"CLOB") || holds(type, u"TEXT"))
        return {ValueType::String, TextByteLength(declaredSize(type, MaxTextLength))};
    if (holds(type, u"BLOB") || type.empty())
        return {ValueType::Blob, 0};
    return {ValueType::Number, 8};
}

HRESULT LendColumn(sqlite3_stmt* statement, int column, LONG valueType, QETypedValue& lent)
{
    return lendColumnWith(Sqlite(), statement, column, valueType, lent);
}

HRESULT LendRow(sqlite3_stmt* statement, int first, int count, const int32_t* types, QETypedValue* values)
{
    const SqliteLibrary& sqlite = Sqlite();
    for (int i = 0; i < count; ++i) {
        const HRESULT result = lendColumnWith(sqlite, statement, first + i, types[i], values[i]);
        if (FAILED(result))
            return result;
        values[i].lent = result == S_OK;
    }
    return S_OK;
}

HRESULT ReadColumn(sqlite3_stmt* statement, int column, LONG valueType, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    QETypedValue lent;
    const HRESULT result = LendColumn(statement, column, valueType, lent);
    if (FAILED(result))
        return result;
    if (result == S_FALSE) {
        const auto bytes = static_cast<ULONG>(Sqlite().sqlite3_column_bytes(statement, column));
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, bytes);
        if (!array)
            return E_OUTOFMEMORY;
        void* data = nullptr;
        if (bytes && SUCCEEDED(SafeArrayAccessData(array, &data))) {
            std::memcpy(data, Sqlite().sqlite3_column_blob(statement, column), bytes);
            SafeArrayUnaccessData(array);
        }
        value->vt = VT_ARRAY | VT_UI1;
        value->parray = array;
        return S_OK;
    }
    if (!lent.ascii && !lent.units) {
        *value = lent.value;
        return S_OK;
    }
    value->bstrVal = SysAllocStringLen(lent.units, static_cast<UINT>(lent.count));
    if (!value->bstrVal)
        return E_OUTOFMEMORY;
    if (lent.ascii)
        widenAscii(lent.ascii, lent.count, value->bstrVal);
    value->vt = VT_BSTR;
    return S_OK;
}

HRESULT BindBuffer(sqlite3_stmt* statement, int index, LONG valueType, const void* buffer, LONG length)
{
    BoundData data;
    if (const HRESULT decoded = DecodeBoundBuffer(valueType, buffer, length, data); FAILED(decoded))
        return decoded;
    int result = SQLITE_OK;
    switch (data.kind) {
    case BoundData::Kind::Integer:
        result = Sqlite().sqlite3_bind_int64(statement, index, data.integer);
        break;
    case BoundData::Kind::Real:
        result = Sqlite().sqlite3_bind_double(statement, index, data.real);
        break;
    case BoundData::Kind::Blob:
        result = Sqlite().sqlite3_bind_blob64(statement, index, data.bytes.data(), data.bytes.size(), SQLITE_TRANSIENT);
        break;
    default:
        result = Sqlite().sqlite3_bind_text16(statement, index, data.text.data(),
            static_cast<int>(data.text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        break;
    }
    if (result == SQLITE_NOMEM)
        return E_OUTOFMEMORY;
    return result == SQLITE_OK ? S_OK : E_FAIL;
}

} // namespace sqlitequeryengine
