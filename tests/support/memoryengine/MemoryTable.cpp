/*
 * Implements a table that lives in memory and answers from values that tests or callers have put
 * into it. Columns and parameters sit in collections that own them, while the table's link to its
 * connection is a plain pointer that can be cleared. Some calls also record how they were used,
 * such as verify and setParameterValues, so that a test can inspect them afterwards. The
 * data-object table at the end creates such a table through its connection once it is named, and
 * fills in columns from a record source.
 */
#include "tests/support/memoryengine/MemoryTable.h"

#include "engines/queryengine/IQERecordSource.h"
#include "platform/com/SafeArray.h"
#include "tests/support/memoryengine/MemoryCollection.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryField.h"

// Gives a borrowed pointer: the reference taken by the query is released on return, so the caller
// must hold the table itself. An IQETable of another class gives null, because the dynamic_cast
// fails.
MemoryTable* AsMemoryTable(IUnknown* table)
{
    auto asked = ComPtr<IQETable>::query(table, IID_IQETable);
    return dynamic_cast<MemoryTable*>(asked.get());
}

MemoryTable* MemoryTable::create(MemoryConnection* connection, const std::u16string& name, LONG kind)
{
    // The name serves as the alias too.
    return new MemoryTable(connection, name, name, kind);
}

MemoryTable::MemoryTable(MemoryConnection* connection, const std::u16string& name, const std::u16string& alias,
    LONG kind)
    : QETable(name, alias, kind),
      m_connection(connection),
      m_fields(ComPtr<MemoryCollection>::adopt(MemoryCollection::create())),
      m_parameters(ComPtr<MemoryCollection>::adopt(MemoryCollection::create())),
      m_optionProperties(ComPtr<MemoryCollection>::adopt(MemoryCollection::create()))
{
}

// A caller may still hold a column or parameter when the table goes, so each one is detached from
// it here. The collections are members and are destroyed after this body, so their items can still
// be walked.
MemoryTable::~MemoryTable()
{
    for (const ComPtr<IDispatch>& item : m_fields->items())
        if (auto* field = dynamic_cast<MemoryField*>(item.get()))
            field->detachTable();
    for (const ComPtr<IDispatch>& item : m_parameters->items())
        if (auto* parameter = dynamic_cast<MemoryParameter*>(item.get()))
            parameter->detachTable();
}

HRESULT MemoryTable::getConnection(IQEConnection** connection)
{
    // Null once detachConnection has been called, which happens when the connection goes before
    // its table.
    if (!m_connection) {
        if (connection)
            *connection = nullptr;
        return E_UNEXPECTED;
    }
    return HandOutObject<IQEConnection>(m_connection, connection);
}

HRESULT MemoryTable::getQualifiedName(BSTR* name)
{
    // With the sub-location "main" a table "orders" gives "main.orders"; without one it gives just
    // "orders".
    return HandOutText(m_subLocation.empty() ? this->name() : m_subLocation + u"." + this->name(), name);
}

HRESULT MemoryTable::getInfoCode(LONG* code)
{
    if (!code)
        return E_POINTER;
    *code = 0;
    return S_OK;
}

HRESULT MemoryTable::getIndexedText(LONG index, BSTR* text)
{
    // An index that was never set is no error: it reads as an empty text.
    if (index < 0 || static_cast<size_t>(index) >= m_indexTexts.size())
        return HandOutText(std::u16string(), text);
    return HandOutText(m_indexTexts[static_cast<size_t>(index)], text);
}

HRESULT MemoryTable::getSecondName(BSTR* name)
{
    return HandOutText(m_secondName, name);
}

HRESULT MemoryTable::getFields(IQECollection** fields)
{
    // The failure set by failFields takes the place of the collection until S_OK is set again.
    if (FAILED(m_fieldsFailure)) {
        if (fields)
            *fields = nullptr;
        return m_fieldsFailure;
    }
    return HandOutObject<IQECollection>(m_fields.get(), fields);
}

HRESULT MemoryTable::getParameters(IQECollection** parameters)
{
    return HandOutObject<IQECollection>(m_parameters.get(), parameters);
}

HRESULT MemoryTable::setParameterValues(const VARIANT& values, LONG* first, LONG* second, LONG* third, LONG* fourth)
{
    for (LONG* answer : {first, second, third, fourth})
        if (answer)
            *answer = 0;
    // Counted before the check, so refused calls are included.
    ++m_parameterValueCalls;
    std::vector<QEHeldValue> checked;
    // The values are checked into a separate vector, so a refused set leaves the previously
    // accepted values in place.
    if (const HRESULT result = CheckMemoryParameterValues(m_parameters->items(), values, checked); FAILED(result))
        return result;
    m_parameterValues = std::move(checked);
    return S_OK;
}

HRESULT MemoryTable::getSourceText(BSTR* text)
{
    // Kind 7 is the kind MemoryDataObjectTable gives its table; a table of that kind answers with
    // its command text, others with their name.
    return HandOutText(kind() == 7 ? m_commandText : name(), text);
}

HRESULT MemoryTable::getCommandState(const VARIANT&, IQECommandState** state)
{
    if (!state)
        return E_POINTER;
    *state = nullptr;
    if (!m_commandStateAvailable)
        return E_FAIL;
    *state = MemoryCommandState::create(m_commandState);
    return S_OK;
}

// Builds a new table on the same connection with columns and parameters of its own, so that adding
// to one table does not change the other. Second name and command text are carried over.
// Sub-location, table text, index texts, kept parameter values and the test settings start afresh
// in the copy.
HRESULT MemoryTable::copy(IQETable** copy)
{
    if (!copy)
        return E_POINTER;
    auto* made = new MemoryTable(m_connection, name(), alias(), kind());
    made->m_secondName = m_secondName;
    made->m_commandText = m_commandText;
    for (const ComPtr<IDispatch>& item : m_fields->items()) {
        if (auto* field = dynamic_cast<MemoryField*>(item.get())) {
            LONG type = 0;
            LONG length = 0;
            BSTR name = nullptr;
            field->getValueType(&type);
            field->getLength(&length);
            field->getName(&name);
            // TextOf makes a string of its own from the name, so the BSTR can be freed straight
            // after.
            made->addField(TextOf(name), type, length);
            SysFreeString(name);
        }
    }
    for (const ComPtr<IDispatch>& item : m_parameters->items()) {
        if (auto* parameter = dynamic_cast<MemoryParameter*>(item.get())) {
            LONG type = 0;
            LONG direction = 0;
            BSTR name = nullptr;
            parameter->getValueType(&type);
            parameter->getDirection(&direction);
            parameter->getName(&name);
            made->addParameter(TextOf(name), type, direction);
            SysFreeString(name);
        }
    }
    *copy = made;
    return S_OK;
}

HRESULT MemoryTable::addColumn(LPCOLESTR name, LONG valueType, LONG length, IQEField** field)
{
    if (!field)
        return E_POINTER;
    if (TextOf(name).empty())
        return E_INVALIDARG;
    return HandOutObject<IQEField>(addField(TextOf(name), valueType, length), field);
}

HRESULT MemoryTable::addValueColumn(LPCOLESTR name, const VARIANT& value, IQEField** field)
{
    const LONG type = value.vt == VT_BSTR ? 11 : 6;
    // The length is in bytes and includes a two-byte terminator: "abc" has 6 bytes and gives 8. A
    // null BSTR counts as empty and gives 2. Values that are not strings get type 6 and length 8.
    const LONG length = value.vt == VT_BSTR ? static_cast<LONG>(SysStringByteLen(value.bstrVal) + 2) : 8;
    return addColumn(name, type, length, field);
}

HRESULT MemoryTable::getCommandText(BSTR* text)
{
    return HandOutText(m_commandText, text);
}

HRESULT MemoryTable::setCommandText(LPCOLESTR text)
{
    m_commandText = TextOf(text);
    return S_OK;
}

HRESULT MemoryTable::setIndexText(LONG index, LPCOLESTR text)
{
    // The upper limit keeps a stray index from growing the list without bound.
    if (index < 0 || index > 1024)
        return E_INVALIDARG;
    // Grows the list just far enough: index 3 on an empty list makes four entries, and 0 to 2 stay
    // empty texts.
    if (m_indexTexts.size() <= static_cast<size_t>(index))
        m_indexTexts.resize(static_cast<size_t>(index) + 1);
    m_indexTexts[static_cast<size_t>(index)] = TextOf(text);
    return S_OK;
}

HRESULT MemoryTable::setReportSetting(const VARIANT& setting)
{
    // Only the variant's type is looked at; the setting itself is not kept.
    return setting.vt == VT_I2 ? S_OK : E_INVALIDARG;
}

HRESULT MemoryTable::getProcedureChanges(LONG* state, VARIANT_BOOL* changed)
{
    if (!state)
        return E_POINTER;
    *state = 0;
    return HandOutFlag(false, changed);
}

HRESULT MemoryTable::getTableText(BSTR* text)
{
    return HandOutText(m_tableText, text);
}

HRESULT MemoryTable::setTableText(LPCOLESTR text)
{
    m_tableText = TextOf(text);
    return S_OK;
}

HRESULT MemoryTable::getExtraText(BSTR* text)
{
    return HandOutText(std::u16string(), text);
}

HRESULT MemoryTable::setTableProperty(LPCOLESTR text)
{
    m_tableProperty = TextOf(text);
    return S_OK;
}

HRESULT MemoryTable::setCommandBytes(const VARIANT& bytes)
{
    // Accepts nothing but a one-dimensional array of bytes, which is what the pointer arithmetic
    // below relies on.
    if (bytes.vt != (VT_ARRAY | VT_UI1) || !bytes.parray || SafeArrayGetDim(bytes.parray) != 1)
        return E_INVALIDARG;
    LONG lower = 0;
    // Starting at 0 and -1 describes an empty array, in keeping with the inclusive bounds.
    LONG upper = -1;
    SafeArrayGetLBound(bytes.parray, 1, &lower);
    SafeArrayGetUBound(bytes.parray, 1, &upper);
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(bytes.parray, &data)))
        return E_INVALIDARG;
    const auto* first = static_cast<const uint8_t*>(data);
    // Both bounds are inclusive, so 0 to 4 is five bytes. They are copied while the array is still
    // locked, as the data pointer is good only until SafeArrayUnaccessData.
    m_commandBytes.assign(first, first + (upper - lower + 1));
    SafeArrayUnaccessData(bytes.parray);
    return S_OK;
}

HRESULT MemoryTable::verify(const VARIANT& values, LONG option, LONG* tableChange, LONG* fieldChange,
    LONG* parameterChange, VARIANT* fifth)
{
    // Option and call count are recorded before the values are checked, so a test sees refused
    // calls as well.
    m_lastVerifyOption = option;
    ++m_verifyCalls;
    // VT_EMPTY means that no values are given: the ones kept earlier stay as they are.
    if (values.vt != VT_EMPTY) {
        std::vector<QEHeldValue> checked;
        if (const HRESULT result = CheckMemoryParameterValues(m_parameters->items(), values, checked); FAILED(result))
            return result;
        m_parameterValues = std::move(checked);
    }
    if (tableChange)
        *tableChange = m_verifyAnswer.tableChange;
    if (fieldChange)
        *fieldChange = m_verifyAnswer.fieldChange;
    if (parameterChange)
        *parameterChange = m_verifyAnswer.parameterChange;
    if (fifth) {
        // VariantInit does not release what the variant held, so `fifth` is treated purely as
        // output.
        VariantInit(fifth);
        fifth->vt = VT_I4;
        fifth->lVal = m_verifyAnswer.fifth;
    }
    // Returned after the answers are filled in, so a failure chosen by the test still comes with
    // its change words.
    return m_verifyAnswer.result;
}

HRESULT MemoryTable::getRelatedTables(IQECollection** tables)
{
    // Each call makes a new, empty collection, whose first reference passes to the caller.
    if (!tables)
        return E_POINTER;
    *tables = MemoryCollection::create();
    return S_OK;
}

HRESULT MemoryTable::getOptionProperties(IQECollection** properties)
{
    return HandOutObject<IQECollection>(m_optionProperties.get(), properties);
}

MemoryField* MemoryTable::addField(const std::u16string& name, LONG valueType, LONG length)
{
    // The creation reference is dropped on return and the collection's keeps the column alive, so
    // callers get a borrowed pointer. addParameter works the same way.
    auto field = ComPtr<MemoryField>::adopt(MemoryField::create(this, name, valueType, length));
    m_fields->add(field.get());
    return field.get();
}

MemoryParameter* MemoryTable::addParameter(const std::u16string& name, LONG valueType, LONG direction)
{
    auto parameter = ComPtr<MemoryParameter>::adopt(MemoryParameter::create(this, name, valueType, direction));
    m_parameters->add(static_cast<IQEParameter*>(parameter.get()));
    return parameter.get();
}

void MemoryTable::setCommandState(bool available, bool state)
{
    m_commandStateAvailable = available;
    m_commandState = state;
}

MemoryDataObjectTable* MemoryDataObjectTable::create(MemoryConnection* connection, IUnknown* object)
{
    return new MemoryDataObjectTable(connection, object);
}

MemoryDataObjectTable::MemoryDataObjectTable(MemoryConnection* connection, IUnknown* object)
    : m_connection(connection), m_object(object)
{
}

HRESULT MemoryDataObjectTable::setName(LPCOLESTR name)
{
    const std::u16string text = TextOf(name);
    if (text.empty())
        return E_INVALIDARG;
    // The table is made with kind 7, and m_table receives it before any column can be added.
    if (const HRESULT result = m_connection->addTable(name, u"", name, name, 7, 0, m_table.out()); FAILED(result))
        return result;
    return addSourceColumns();
}

HRESULT MemoryDataObjectTable::addSourceColumns()
{
    auto source = ComPtr<IQERecordSource>::query(m_object.get(), IID_IQERecordSource);
    // An object that is no record source is accepted too; its table simply starts without columns.
    if (!source)
        return S_OK;
    // Borrowed, and valid throughout because m_table holds the table.
    MemoryTable* table = AsMemoryTable(m_table.get());
    LONG count = 0;
    if (const HRESULT result = source->getColumnCount(&count); FAILED(result))
        return result;
    for (LONG index = 0; index < count; ++index) {
        BSTR name = nullptr;
        LONG valueType = 0;
        LONG length = 0;
        if (const HRESULT result = source->getColumn(index, &name, &valueType, &length); FAILED(result))
            return result;
        table->addField(TextOf(name), valueType, length);
        SysFreeString(name);
    }
    return S_OK;
}

HRESULT MemoryDataObjectTable::getTable(IQETable** table)
{
    // There is no table until setName has succeeded in adding one.
    if (!m_table) {
        if (table)
            *table = nullptr;
        return E_UNEXPECTED;
    }
    return HandOutObject<IQETable>(m_table.get(), table);
}
