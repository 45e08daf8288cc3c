// The tables, commands and stored query object of a connection.
#include "database/connections/DBDatabaseConnection.h"
#include "database/connections/DBServerFunctionCategory.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/interface/DBDataInterface.h"
#include "database/lists/DBConversions.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/CommandParameterMarks.h"
#include "database/parameters/PromptParameterValue.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEQueryFile.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"

#include <new>

namespace {

// The object reader that rebuilds an engine object from its text form is
// not part of this engine yet: nothing can be rebuilt.
HRESULT RebuildObjectFromText(BSTR, IUnknown** object)
{
    *object = nullptr;
    return E_NOTIMPL;
}

} // namespace

// The output table is assigned only on success, with this connection's owner, so a failed lookup
// leaves it as it was.
uint32_t DBDatabaseConnection::getTable(const CString& name, DBDatabaseTable& table) const
{
    if (!m_connection || name.IsEmpty())
        return ReportError(Status::NotSupported);
    ComPtr<IQECollection> tables;
    ComPtr<IDispatch> item;
    HRESULT result = m_connection->getTables(tables.out());
    if (SUCCEEDED(result)) {
        VARIANT key = NameKey(name);
        // A name that is not empty but yields a null string means the allocation failed. The key
        // owns its string, hence the VariantClear after the lookup, whether or not that succeeded.
        result = key.bstrVal ? tables->getItem(key, item.out()) : E_OUTOFMEMORY;
        VariantClear(&key);
    }
    auto found = ComPtr<IQETable>::query(item.get(), IID_IQETable);
    // An item that was found but is no table becomes an error here, while an earlier failure keeps
    // its own code.
    if (SUCCEEDED(result) && !found)
        result = E_NOINTERFACE;
    if (FAILED(result)) {
        const uint32_t status = GetErrorInfoText(result);
        // The engine's two unspecific answers for a name it does not know are turned into
        // TableNotFound with the name attached. Other failures, such as lack of memory, pass
        // through unchanged.
        if (status == Status::UnknownQueryEngineError || status == Status::QueryEnginePropertyNotFound)
            return ReportError(Status::TableNotFound, 0, name);
        return status;
    }
    table.assign(found.get(), m_owner);
    return Status::Ok;
}

uint32_t DBDatabaseConnection::getServerFunctionCategories(DBServerFunctionCategoryList& list) const
{
    ComPtr<IQECollection> categories;
    LONG count = 0;
    HRESULT result = m_connection ? m_connection->getServerFunctionCategories(0, -1, categories.out()) : E_POINTER;
    if (SUCCEEDED(result))
        result = categories->getCount(&count);
    if (FAILED(result))
        return GetErrorInfoText(result);
    // Categories are added one by one, so a failure midway leaves those already added in the list.
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (const HRESULT lookup = categories->getItem(IndexKey(index), item.out()); FAILED(lookup))
            return GetErrorInfoText(lookup);
        auto* category = new (std::nothrow) DBServerFunctionCategory(item.get());
        // The list takes over the category only when add succeeds. If it fails the object still
        // belongs to this method and is deleted; deleting null after a failed allocation does
        // nothing.
        if (!category || !list.add(category)) {
            delete category;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DBDatabaseConnection::addDataObjectTable(const DBTableProperties& source, ComPtr<IQETable>* table)
{
    if (!source.dataObject || !m_connection)
        return ReportError(Status::NotSupported);
    VARIANT object;
    VariantInit(&object);
    object.vt = VT_UNKNOWN;
    // The pointer is lent without an added reference, which is why the variant is not cleared
    // afterwards. A VariantClear here would release a reference that source still owns.
    object.punkVal = source.dataObject.get();
    VARIANT options;
    VariantInit(&options);
    ComPtr<IQEDataObjectTable> dataObjectTable;
    HRESULT result = m_connection->addDataObjectTable(object, 4, options, dataObjectTable.out());
    if (SUCCEEDED(result)) {
        // The first text that is not empty wins: location, then alias, then the fixed name. With
        // an empty location and the alias Sales the table is named Sales.
        const CString name =
            !source.location.IsEmpty() ? source.location : !source.alias.IsEmpty() ? source.alias : CString(u"ado");
        result = dataObjectTable->setName(name);
    }
    ComPtr<IQETable> made;
    if (SUCCEEDED(result))
        result = dataObjectTable->getTable(made.out());
    if (FAILED(result))
        return GetErrorInfoText(result);
    if (!table)
        return ReportError(Status::NotSupported);
    *table = made;
    return Status::Ok;
}

uint32_t DBDatabaseConnection::addCommandTable(const DBTableProperties& command, bool storeText,
    ComPtr<IQETable>& table)
{
    // Location and alias may stand in for each other, but one of them is required, as is the
    // command text.
    if (!m_connection || command.commandText.IsEmpty() || (command.location.IsEmpty() && command.alias.IsEmpty()))
        return ReportError(Status::NotSupported);
    // With location Orders and no alias both names become Orders; with both given, each keeps its
    // own. The location is also passed as the third argument of addTable.
    const CString& location = !command.location.IsEmpty() ? command.location : command.alias;
    const CString& alias = !command.alias.IsEmpty() ? command.alias : command.location;
    ComPtr<IQETable> made;
    HRESULT result = m_connection->addTable(location, command.subLocation, location, alias, DBCommandTableKind, 0,
        made.out());
    if (SUCCEEDED(result) && storeText) {
        SAFEARRAY* bytes = nullptr;
        if (const uint32_t status = TextToByteArray(command.commandText, bytes))
            return status;
        VARIANT array;
        VariantInit(&array);
        array.vt = VT_ARRAY | VT_UI1;
        // The variant now owns the byte array, so the VariantClear below frees it whether or not
        // the engine accepted the bytes.
        array.parray = bytes;
        result = made->setCommandBytes(array);
        VariantClear(&array);
    }
    if (SUCCEEDED(result))
        result = made->setCommandText(command.commandText);
    if (FAILED(result))
        return GetErrorInfoText(result);
    // The caller's pointer is set only after every step has succeeded, so a failure leaves it
    // unchanged.
    table = made;
    return Status::Ok;
}

uint32_t DBDatabaseConnection::addCommand(const DBTableProperties& command, ComPtr<IQETable>& table,
    const PromptParameterValueList* described)
{
    PromptParameterValueList values;
    if (!m_owner)
        return ReportError(Status::NotSupported);
    // A connection without parameterized commands gets the table without the stored bytes, and the
    // owner finishes it with an empty value list.
    if (!canHandleParameterizedCommand()) {
        if (const uint32_t status = addCommandTable(command, false, table))
            return status;
        return m_owner->finishCommandTable(table.get(), values, 0, CString());
    }
    if (const uint32_t status = addCommandTable(command, true, table))
        return status;
    DBParameterList parameters;
    // The parameters are read from the new table, so this can only happen once addCommandTable has
    // given it its command text.
    if (const uint32_t status = DBDatabaseTable(m_owner, table.get()).getParameters(parameters, true))
        return status;
    if (!parameters.isEmpty())
        if (const uint32_t status = BuildPromptParameterValues(parameters, values))
            return status;
    // The descriptions are merged into values already built from the table's parameters, and
    // before the owner sees them. Reversing these steps would hand the owner values without the
    // user's prompts and defaults.
    if (described)
        takeParameterDescriptions(*described, values);
    // The status is held back so that the prompt values are deleted after both success and failure
    // of the owner's step.
    const uint32_t status = m_owner->finishCommandTable(table.get(), values, 1, CString());
    DeletePromptParameterValues(values);
    return status;
}

uint32_t DBDatabaseConnection::getQueryObject(ComPtr<IQEQueryFile>& queryObject) const
{
    ScopedVariant stored;
    const HRESULT result = m_connection ? m_connection->getQueryObject(stored.ptr()) : E_POINTER;
    if (FAILED(result))
        return GetErrorInfoText(result);
    BSTR text = nullptr;
    const VARIANT& value = stored.get();
    // Only a one-dimensional byte array is converted. Anything else leaves text null and goes on
    // to the rebuild step.
    if (value.vt == (VT_ARRAY | VT_UI1) && value.parray && SafeArrayGetDim(value.parray) == 1) {
        LONG lower = 0;
        LONG upper = -1;
        SafeArrayGetLBound(value.parray, 1, &lower);
        SafeArrayGetUBound(value.parray, 1, &upper);
        void* data = nullptr;
        if (FAILED(SafeArrayAccessData(value.parray, &data)))
            return ReportError(Status::MemoryFull);
        // Both bounds are inclusive, hence the added 1: bounds 0 and 9 give 10 bytes, and an empty
        // array with bounds 0 and -1 gives 0.
        const uint32_t status = BytesToText(static_cast<const uint8_t*>(data), static_cast<uint32_t>(upper - lower + 1), text);
        // The array is unlocked before the status is looked at, so the error return does not leave
        // it locked for the stored variant's cleanup.
        SafeArrayUnaccessData(value.parray);
        if (status)
            return status;
    }
    ComPtr<IUnknown> rebuilt;
    const HRESULT rebuiltResult = RebuildObjectFromText(text, rebuilt.out());
    SysFreeString(text);
    // Failing to rebuild is no error: the caller gets Ok with queryObject unchanged and has to
    // check the pointer itself. With the current RebuildObjectFromText this is the way every call
    // that gets here ends.
    if (FAILED(rebuiltResult) || !rebuilt)
        return Status::Ok;
    auto queryFile = ComPtr<IQEQueryFile>::query(rebuilt.get(), IID_IQEQueryFile);
    if (!queryFile)
        return Status::OleError;
    queryObject = queryFile;
    return Status::Ok;
}
