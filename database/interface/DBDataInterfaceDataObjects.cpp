// A report table replaced by a host's data object (IDatabase.SetDataSource):
// the engine builds a table over the object and it replaces the old table
// as any replacement does, the report's fields and links mapped to the new
// table's fields by position or by name and type.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <vector>

namespace {

// What the automation method passes for an object.
constexpr int32_t ObjectDataKind = 4;
// An object handed over with the true size of its pointer.
constexpr int32_t ObjectPointerDataKind = static_cast<int32_t>(sizeof(IUnknown*));
constexpr int32_t ObjectDataTag = 3;

// The names of the columns of `table` in the engine's own order, which is
// what mapping by position goes by.
HRESULT readFieldNames(IQETable* table, std::vector<CString>& names)
{
    ComPtr<IQECollection> fields;
    LONG count = 0;
    HRESULT result = table->getFields(fields.out());
    if (SUCCEEDED(result))
        result = fields->getCount(&count);
    for (LONG index = 0; SUCCEEDED(result) && index < count; ++index) {
        ComPtr<IDispatch> item;
        result = fields->getItem(IndexKey(index), item.out());
        auto field = ComPtr<IQEField>::query(item.get(), IID_IQEField);
        if (SUCCEEDED(result) && !field)
            result = E_NOINTERFACE;
        BSTR name = nullptr;
        if (SUCCEEDED(result))
            result = field->getName(&name);
        if (SUCCEEDED(result))
            names.emplace_back(name ? name : u"");
        SysFreeString(name);
    }
    return result;
}

// Whether `names` holds `name`, ignoring case.
bool hasName(const std::vector<CString>& names, const CString& name)
{
    for (const CString& candidate : names)
        if (candidate == name || (!name.IsEmpty() && candidate.CompareNoCase(name) == 0))
            return true;
    return false;
}

} // namespace

uint32_t DBDataInterface::setTableDataSource(int32_t tableIndex, int32_t dataKind, int32_t dataTag,
    const VARIANT& data, FieldMappingReport& report)
{
    report = FieldMappingReport{};
    if (const uint32_t busy = refuseWhileBusy())
        return busy;
    DBDatabaseTable* replaced = GetListItemAt(m_tables, tableIndex);
    if (!replaced)
        return ReportError(Status::TableNotFound);
    IUnknown* object = data.vt == VT_UNKNOWN ? data.punkVal : data.vt == VT_DISPATCH ? data.pdispVal : nullptr;
    if (!object || (dataKind != ObjectDataKind && dataKind != ObjectPointerDataKind) || dataTag != ObjectDataTag)
        return ReportError(Status::InvalidArgument);
    if (!m_engine)
        return ReportError(Status::NotSupported);
    ComPtr<IQEConnection> engineConnection;
    if (const uint32_t status = GetErrorInfoText(m_engine->newConnection(engineConnection.out())))
        return status;
    DBDatabaseConnection connection(this, engineConnection.get());
    DBTableProperties source;
    source.kind = DBCommandTableKind;
    source.location = replaced->getName();
    source.dataObject = ComPtr<IUnknown>(object);
    ComPtr<IQETable> made;
    if (const uint32_t status = connection.addDataObjectTable(source, &made))
        return status;

    std::vector<CString> oldNames;
    std::vector<CString> newNames;
    HRESULT result = readFieldNames(replaced->get(), oldNames);
    if (SUCCEEDED(result))
        result = readFieldNames(made.get(), newNames);
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    bool anyByName = false;
    for (const CString& name : oldNames)
        anyByName = anyByName || hasName(newNames, name);
    report.byPosition =
        DBDatabaseOptions::getMapFieldsByOrdinalForAttachedRecordset() || (!oldNames.empty() && !anyByName);
    // The report's field definitions and links follow the new table as in
    // any replacement: by position, or by name and type. The host's object
    // is the data itself: there is no database to log on to first.
    ReplaceOptions options;
    options.copyNewTable = false;
    options.noFieldMapping = report.byPosition;
    options.connectFirst = false;
    return replaceTable(replaced->get(), made.get(), options);
}
