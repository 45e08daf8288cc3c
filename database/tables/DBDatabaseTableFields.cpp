// A table's fields and parameters, and the report's field definitions that
// belong to it.
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/fields/DBDatabaseField.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"

#include <new>

namespace {

// Where a field named `name` goes in a list sorted by name: before the
// first field whose name is not less than it.
int32_t sortedPlaceOf(const DBDatabaseFieldList& fields, const CString& name)
{
    int32_t low = 0;
    int32_t high = fields.getSize();
    while (low < high) {
        const int32_t middle = (low + high) / 2;
        if (CompareStrings(name, fields.getField(middle)->getName()) > 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

int32_t DBDatabaseTable::getFieldCount() const
{
    ComPtr<IQECollection> fields;
    LONG count = 0;
    HRESULT result = m_table ? m_table->getFields(fields.out()) : E_POINTER;
    if (SUCCEEDED(result))
        result = fields->getCount(&count);
    if (FAILED(result)) {
        ShowError(GetErrorInfoText(result));
        return 0;
    }
    return count;
}

uint32_t DBDatabaseTable::getFields(DBDatabaseFieldList& list) const
{
    ComPtr<IQECollection> fields;
    LONG count = 0;
    HRESULT result = m_table ? m_table->getFields(fields.out()) : E_POINTER;
    if (SUCCEEDED(result))
        result = fields->getCount(&count);
    if (FAILED(result))
        return GetErrorInfoText(result);
    const bool sorted = DBDatabaseOptions::getSortFieldNames();
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (const HRESULT lookup = fields->getItem(IndexKey(index), item.out()); FAILED(lookup))
            return GetErrorInfoText(lookup);
        auto* field = new (std::nothrow) DBDatabaseField(m_owner, item.get());
        if (!field)
            return ReportError(Status::MemoryFull);
        const int32_t place = sorted && !list.isEmpty() ? sortedPlaceOf(list, field->getName()) : -1;
        if (!list.insertAt(field, place)) {
            delete field;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DBDatabaseTable::getField(const CString& name, DBDatabaseField& field) const
{
    ComPtr<IQECollection> fields;
    ComPtr<IDispatch> item;
    HRESULT result = m_table ? m_table->getFields(fields.out()) : E_POINTER;
    if (SUCCEEDED(result)) {
        VARIANT key = NameKey(name);
        result = key.bstrVal ? fields->getItem(key, item.out()) : E_OUTOFMEMORY;
        VariantClear(&key);
    }
    if (SUCCEEDED(result) && !ComPtr<IQEField>::query(item.get(), IID_IQEField))
        result = E_NOINTERFACE;
    if (FAILED(result))
        return ReportError(Status::FieldNotFound, GetErrorInfoText(result), name);
    field.assign(item.get(), m_owner);
    return Status::Ok;
}

uint32_t DBDatabaseTable::getFieldAt(int32_t index, DBDatabaseField& field) const
{
    ComPtr<IQECollection> fields;
    ComPtr<IDispatch> item;
    HRESULT result = m_table ? m_table->getFields(fields.out()) : E_POINTER;
    if (SUCCEEDED(result))
        result = fields->getItem(IndexKey(index), item.out());
    if (FAILED(result))
        return GetErrorInfoText(result);
    field.assign(item.get(), m_owner);
    return Status::Ok;
}

int32_t DBDatabaseTable::indexOfField(IUnknown* column) const
{
    ComPtr<IQECollection> fields;
    LONG count = 0;
    if (!m_table || FAILED(m_table->getFields(fields.out())) || FAILED(fields->getCount(&count)))
        return -1;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (SUCCEEDED(fields->getItem(IndexKey(index), item.out())) && DBDatabaseField(m_owner, item.get()).isSameField(column))
            return index;
    }
    return -1;
}

bool DBDatabaseTable::hasMemoOrBlobFields() const
{
    DBDatabaseFieldList fields;
    if (getFields(fields) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    for (int32_t index = 0; index < fields.getSize(); ++index) {
        const int32_t type = fields.getField(index)->getValueType();
        if (type == 13 || type == 14)
            return true;
    }
    return false;
}

uint32_t DBDatabaseTable::getParameters(DBParameterList& list, bool inputsOnly) const
{
    ComPtr<IQECollection> parameters;
    LONG count = 0;
    HRESULT result = m_table ? m_table->getParameters(parameters.out()) : E_POINTER;
    if (SUCCEEDED(result))
        result = parameters->getCount(&count);
    if (FAILED(result))
        return GetErrorInfoText(result);
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (const HRESULT lookup = parameters->getItem(IndexKey(index), item.out()); FAILED(lookup))
            return GetErrorInfoText(lookup);
        auto* parameter = new (std::nothrow) DBParameter(item.get(), m_owner);
        if (!parameter)
            return ReportError(Status::MemoryFull);
        if (inputsOnly && !parameter->isInput()) {
            delete parameter;
            continue;
        }
        if (!list.add(parameter)) {
            delete parameter;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

uint32_t DBDatabaseTable::getParameter(const CString& name, DBParameter& parameter) const
{
    ComPtr<IQECollection> parameters;
    ComPtr<IDispatch> item;
    HRESULT result = m_table ? m_table->getParameters(parameters.out()) : E_POINTER;
    if (SUCCEEDED(result)) {
        VARIANT key = NameKey(name);
        result = key.bstrVal ? parameters->getItem(key, item.out()) : E_OUTOFMEMORY;
        VariantClear(&key);
    }
    if (FAILED(result))
        return ReportError(Status::ParameterNotFound, GetErrorInfoText(result), name);
    parameter.assign(item.get(), m_owner);
    return Status::Ok;
}

bool DBDatabaseTable::fieldDefinitionBelongs(const CString& tableAlias) const
{
    return CompareStringsNoCase(tableAlias, getAlias()) == 0;
}

bool DBDatabaseTable::collectFields(DBDatabaseFieldList& fields, const RDFieldManager& fieldManager, bool build) const
{
    for (int32_t index = 0; index < fieldManager.getNDatabaseFields(); ++index) {
        const auto* definition = dynamic_cast<const RDDatabaseFieldDefinition*>(fieldManager.getDatabaseField(index));
        if (!definition || definition->getUseCount() == 0 || !fieldDefinitionBelongs(definition->getTableName()))
            continue;
        if (!build)
            return true;
        auto* field = new (std::nothrow) DBDatabaseField(m_owner);
        if (field && getField(definition->getFieldName(), *field) == Status::Ok && fields.add(field))
            continue;
        delete field;
        ClearCurrentError();
    }
    return !fields.isEmpty();
}
