/*
 * Runs a database query and hands over each row either as copied row values or as values lent by
 * the engine. build adds the result columns and fills the type and lending tables in the same
 * order, so one index means the same field in all of them. For each row, placeRowValues reads the
 * engine's typed values, converts them through convertLent and places them at once, while
 * lendValues converts them the same way but leaves the placing to its caller. Whatever stays
 * Unlent is read by getValue. Both row readers share m_typed, so each read overwrites the values
 * of the one before.
 */
#include "data/sources/reading/DSQueryRowset.h"

#include "data/sources/reading/DSLentPlacing.h"
#include "data/values/DataValueTypes.h"
#include "database/engine/VariantValues.h"
#include "database/interface/DBDataInterface.h"
#include "database/query/DBDatabaseQuery.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <cstring>
#include <new>

namespace {

bool isTextType(int32_t type)
{
    return type == DSValueType::String || type == DSValueType::TransientMemo || type == DSValueType::PersistentMemo;
}

// Clears the VARIANT it guards whatever way the read leaves.
class VariantGuard {
public:
    VariantGuard() { VariantInit(&value); }
    ~VariantGuard() { VariantClear(&value); }
    VariantGuard(const VariantGuard&) = delete;
    VariantGuard& operator=(const VariantGuard&) = delete;
    VARIANT value;
};

// The bytes of a BLOB as the engine hands them: an array of bytes. Any
// other value (a text a database keeps in a picture column) is no picture
// and no failure: the value stays null.
uint32_t blobBytes(const VARIANT& read, DSRowValue& value)
{
    if (read.vt != (VT_ARRAY | VT_UI1) || !read.parray || SafeArrayGetDim(read.parray) != 1)
        return Status::Ok;
    SAFEARRAY* array = read.parray;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return ReportError(Status::NotSupported);
    // An array without elements has its upper bound below its lower one, such as 0 and -1. It is
    // answered before the data is accessed, because a null data pointer counts as a failure below.
    if (upper < lower) {
        value = DSRowValue::ofBytes({});
        return Status::Ok;
    }
    // Both bounds are inclusive, so 0 and 9 give 10 bytes. The subtraction is done in 64 bits
    // because the span of two LONG bounds can exceed what a LONG holds.
    const auto count = static_cast<size_t>(static_cast<int64_t>(upper) - lower + 1);
    void* data = nullptr;
    // A successful access locks the array, and a locked array cannot be destroyed by the guard's
    // VariantClear. Each way out after this point therefore has to unaccess it first, the one for
    // exhausted memory included.
    if (FAILED(SafeArrayAccessData(array, &data)) || !data)
        return ReportError(Status::NotSupported);
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
    } catch (const std::bad_alloc&) {
        (void)SafeArrayUnaccessData(array);
        return ReportError(Status::MemoryFull);
    }
    (void)SafeArrayUnaccessData(array);
    value = DSRowValue::ofBytes(std::move(bytes));
    return Status::Ok;
}

} // namespace

DSQueryRowset::~DSQueryRowset()
{
    // The rows were filled by the query's execute, so they are released while the query still
    // exists.
    m_rowset.release();
    m_query.reset();
}

DSQueryRowset::LentField DSQueryRowset::lentFieldOf(int32_t type)
{
    // Memos and BLOBs are read whole by getValue.
    LentField field;
    field.type = type;
    field.size = FixedValueSize(type);
    if (type == DSValueType::String)
        field.takes = LentField::Takes::Text;
    else if (field.size > 0 && field.size <= sizeof DSLentValue::raw)
        field.takes = LentField::Takes::Fixed;
    return field;
}

// Meant to run once on a fresh rowset: the two tables are appended to, so a second run would put
// their indexes out of step with the new query's columns. The caller's configuration comes after
// all result fields, and the clause overrides are set last.
uint32_t DSQueryRowset::build(DBDataInterface& data, const std::vector<DSReadingField>& fields,
    const Configuration& configure)
{
    m_query.reset(new (std::nothrow) DBDatabaseQuery(&data));
    if (!m_query)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = m_query->prepare(true))
        return status;
    try {
        for (const DSReadingField& field : fields) {
            if (!field.definition)
                return ReportError(Status::NotSupported);
            if (const uint32_t status = m_query->addResultField(*field.definition))
                return status;
            m_types.push_back(field.valueType);
            m_lentFields.push_back(lentFieldOf(field.valueType));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (configure) {
        if (const uint32_t status = configure(*m_query))
            return status;
    }
    return m_query->setClauseOverrides(data.getSQLClauseOverrides());
}

uint32_t DSQueryRowset::open(DBDataInterface& data, const std::vector<DSReadingField>& fields,
    const Configuration& configure, std::unique_ptr<DSQueryRowset>& made)
{
    made.reset();
    std::unique_ptr<DSQueryRowset> rowset(new (std::nothrow) DSQueryRowset());
    if (!rowset)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = rowset->build(data, fields, configure))
        return status;
    CStringArray texts;
    // The text is kept only for getSqlText, so failing to get it does not stop the query from
    // being opened. Of several statements the first is kept.
    if (rowset->m_query->getSqlTexts(texts) == Status::Ok && texts.GetSize() > 0)
        rowset->m_sql = texts.GetAt(0);
    if (const uint32_t status = rowset->m_query->execute(rowset->m_rowset, false, true))
        return status;
    // Handed over only once the query has run; after any earlier return the caller's pointer is
    // empty and the partly built rowset is destroyed.
    made = std::move(rowset);
    return Status::Ok;
}

uint32_t DSQueryRowset::sqlStatements(DBDataInterface& data, const std::vector<DSReadingField>& fields,
    const Configuration& configure, std::vector<CString>& statements)
{
    // This rowset is built only to have its statements generated and is dropped on return; execute
    // is never called on it.
    std::unique_ptr<DSQueryRowset> rowset(new (std::nothrow) DSQueryRowset());
    if (!rowset)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = rowset->build(data, fields, configure))
        return status;
    CStringArray texts;
    if (const uint32_t status = rowset->m_query->getSqlTexts(texts))
        return status;
    try {
        // The texts are gathered in a list of their own first, so running out of memory halfway
        // through them adds none to the caller's.
        std::vector<CString> made;
        for (int32_t i = 0; i < texts.GetSize(); ++i)
            made.push_back(texts.GetAt(i));
        statements.insert(statements.end(), made.begin(), made.end());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSQueryRowset::getSqlTexts(CStringArray& texts, bool withValues) const
{
    if (!m_query)
        return ReportError(Status::NotSupported);
    return withValues ? m_query->getSqlTextsWithValues(texts) : m_query->getSqlTexts(texts);
}

uint32_t DSQueryRowset::moveNext(bool& atEnd)
{
    return m_rowset.moveNext(atEnd);
}

uint32_t DSQueryRowset::getMaximumRecordsExpected()
{
    int32_t count = 0;
    // An unknown count is an ordinary answer here, so the error the engine reported is cleared
    // rather than left for a later caller to find.
    if (m_rowset.getRecordCount(count)) {
        (void)ClearCurrentError();
        return 0;
    }
    return static_cast<uint32_t>(count);
}

uint32_t DSQueryRowset::getValue(size_t index, DSRowValue& value)
{
    // Filled in place: a caller reading row after row into one value keeps
    // its text's and its bytes' buffers.
    value.isNull = true;
    value.isText = false;
    value.text.clear();
    value.bytes.clear();
    if (index >= m_types.size())
        return ReportError(Status::NotSupported);
    VariantGuard read;
    if (const uint32_t status = m_rowset.getValue(static_cast<int32_t>(index), read.value))
        return status;
    // The value was already set to null above, so a database null needs nothing more and is a
    // success.
    if (read.value.vt == VT_EMPTY || read.value.vt == VT_NULL)
        return Status::Ok;
    const int32_t type = m_types[index];
    if (isTextType(type)) {
        VariantGuard text;
        const VARIANT* held = &read.value;
        // A value that is not a string is converted into a second VARIANT, so that an integer 42
        // read for a string field becomes the text 42. Each VARIANT has its own guard, and held
        // points at the one whose string is used.
        if (read.value.vt != VT_BSTR) {
            if (FAILED(VariantChangeType(&text.value, &read.value, 0, VT_BSTR)) || text.value.vt != VT_BSTR)
                return ReportError(Status::NotSupported);
            held = &text.value;
        }
        // A null BSTR stands for an empty string, so the result is an empty text and not a null
        // value. The length comes from the BSTR itself, which keeps characters that follow an
        // embedded NUL.
        if (held->bstrVal)
            value.text.assign(held->bstrVal, SysStringLen(held->bstrVal));
        value.isText = true;
        value.isNull = false;
        return Status::Ok;
    }
    if (type == DSValueType::Blob)
        return blobBytes(read.value, value);
    const uint32_t size = FixedValueSize(type);
    if (size == 0)
        return Status::Ok;
    value.bytes.assign(size, 0);
    bool isNull = false;
    const uint32_t status = VariantToValue(read.value, value.bytes.data(), type, size, isNull);
    // The value is still marked null here, so dropping the zeroed bytes is enough both for a
    // failure and for a value that converts to null; in the second case the status returned is Ok.
    if (status || isNull) {
        value.bytes.clear();
        return status;
    }
    value.isNull = false;
    return Status::Ok;
}

// Inline in lendValues, which converts every value of every row.
[[gnu::always_inline]] inline uint32_t DSQueryRowset::convertLent(const LentField& field, QETypedValue& read,
    DSLentValue& value)
{
    // The value must come in as Unlent. Ok does not by itself mean that something was converted: a
    // return that leaves the kind alone tells the caller to read the field with getValue.
    if (field.takes == LentField::Takes::Nothing)
        return Status::Ok;
    if (read.ascii || read.units) {
        // A text read for a fixed-width field is converted by getValue.
        if (field.takes != LentField::Takes::Text)
            return Status::Ok;
        // The ASCII form wins if both pointers are set. Only the pointer and the count are taken,
        // so the text stays the engine's and must be used before the row moves on.
        value.kind = read.ascii ? DSLentValue::Kind::Ascii : DSLentValue::Kind::Units;
        value.ascii = read.ascii;
        value.units = read.units;
        value.count = read.count;
        return Status::Ok;
    }
    if (read.value.vt == VT_EMPTY || read.value.vt == VT_NULL) {
        value.kind = DSLentValue::Kind::Null;
        return Status::Ok;
    }
    // A string field's number becomes its text in getValue; of the other
    // values only the forms a conversion needs no memory for are converted
    // here, as getValue converts them.
    const VARTYPE form = read.value.vt;
    if (field.takes == LentField::Takes::Text
        || (form != VT_I4 && form != VT_R8 && form != VT_CY && form != VT_DATE && form != VT_BOOL))
        return Status::Ok;
    // The bytes and the count are prepared first, but the kind is changed only after a conversion
    // succeeds. A failure below thus leaves the value Unlent, not Raw with half-written bytes.
    std::memset(value.raw, 0, sizeof value.raw);
    value.count = field.size;
    // The usual forms are taken as they are, without VariantToValue's call.
    uint32_t exact = 0;
    if (ExactVariantToValue(read.value, field.type, value.raw, exact)) {
        value.kind = DSLentValue::Kind::Raw;
        return Status::Ok;
    }
    bool isNull = false;
    if (const uint32_t status = VariantToValue(read.value, value.raw, field.type, field.size, isNull))
        return status;
    value.kind = isNull ? DSLentValue::Kind::Null : DSLentValue::Kind::Raw;
    return Status::Ok;
}

uint32_t DSQueryRowset::lendValues(std::vector<DSLentValue>& values)
{
    try {
        values.resize(m_types.size());
        m_typed.resize(m_types.size());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    bool engineLent = false;
    const uint32_t status = m_rowset.readTyped(0, static_cast<int32_t>(m_typed.size()), m_typed.data(), engineLent);
    // The loop runs even when the read failed or the engine lent nothing, because the caller may
    // pass the same list for row after row: each entry is reset to Unlent so that none still
    // points at an earlier row's text.
    for (size_t i = 0; i < values.size(); ++i) {
        values[i].kind = DSLentValue::Kind::Unlent;
        if (status || !engineLent || !m_typed[i].lent)
            continue;
        if (const uint32_t converted = convertLent(m_lentFields[i], m_typed[i], values[i]))
            return converted;
    }
    return status;
}

uint32_t DSQueryRowset::placeRowValues(const std::vector<DSReadingField>& fields, std::vector<uint8_t>& buffer,
    DSMemoValCollection& memos, DSRowValue& spare)
{
    try {
        m_typed.resize(m_types.size());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    bool engineLent = false;
    if (const uint32_t status
        = m_rowset.readTyped(0, static_cast<int32_t>(m_typed.size()), m_typed.data(), engineLent))
        return status;
    // With a count of zero each field held in the record falls through to placeReadValue below.
    const size_t lentCount = engineLent ? m_typed.size() : 0;
    // The fields must be the ones the query was built from, in the same order: the index picks the
    // layout's field, the engine's value and the lending table's entry alike.
    for (size_t i = 0; i < fields.size(); ++i) {
        const DSReadingField& field = fields[i];
        if (!HoldsValueInRecord(field.valueType))
            continue;
        uint32_t status = Status::Ok;
        bool placed = false;
        if (i < lentCount && m_typed[i].lent) {
            DSLentValue value;
            status = convertLent(m_lentFields[i], m_typed[i], value);
            if (!status && value.kind != DSLentValue::Kind::Unlent) {
                status = PlaceLentValue(field, value, buffer, memos, spare);
                placed = true;
            }
        }
        // Only an Unlent value is read again. A conversion or placing that failed keeps its status
        // and is not retried through getValue.
        if (!status && !placed)
            status = placeReadValue(i, field, buffer, memos, spare);
        if (status) {
            ClearValuesPresentFrom(fields, i, buffer);
            return status;
        }
    }
    return Status::Ok;
}

void DSQueryRowset::cancel()
{
    (void)m_rowset.cancel();
}
