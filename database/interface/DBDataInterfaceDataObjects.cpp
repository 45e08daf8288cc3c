// A report table replaced by a host's data object (IDatabase.SetDataSource):
// the engine builds a table over the object, the old table's fields map to
// the new one's by name or by position, and the new table takes the old
// one's place, alias and links.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDatabaseOptions.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

// What the automation method passes for an object.
constexpr int32_t ObjectDataKind = 4;
constexpr int32_t ObjectDataTag = 3;

struct EngineFields {
    std::vector<QERef<IQEField>> fields;
    std::vector<CString> names;
};

// The columns of `table` in the engine's own order, which is what mapping
// by position goes by.
HRESULT readEngineFields(IQETable* table, EngineFields& read)
{
    QERef<IQECollection> fields;
    LONG count = 0;
    HRESULT result = table->getFields(fields.out());
    if (SUCCEEDED(result))
        result = fields->getCount(&count);
    for (LONG index = 0; SUCCEEDED(result) && index < count; ++index) {
        QERef<IDispatch> item;
        result = fields->getItem(IndexKey(index), item.out());
        auto field = QERef<IQEField>::query(item.get(), IID_IQEField);
        if (SUCCEEDED(result) && !field)
            result = E_NOINTERFACE;
        BSTR name = nullptr;
        if (SUCCEEDED(result))
            result = field->getName(&name);
        if (SUCCEEDED(result)) {
            read.fields.push_back(field);
            read.names.emplace_back(name ? name : u"");
        }
        SysFreeString(name);
    }
    return result;
}

// The field of `fields` named `name`: the same name, else the same name
// ignoring case; -1 when there is none.
int32_t findByName(const EngineFields& fields, const CString& name)
{
    for (size_t index = 0; index < fields.names.size(); ++index)
        if (fields.names[index] == name)
            return static_cast<int32_t>(index);
    for (size_t index = 0; index < fields.names.size(); ++index)
        if (!name.IsEmpty() && fields.names[index].CompareNoCase(name) == 0)
            return static_cast<int32_t>(index);
    return -1;
}

bool sameObject(IUnknown* first, IUnknown* second)
{
    if (!first || !second)
        return false;
    auto one = QERef<IUnknown>::query(first, IID_IUnknown);
    auto other = QERef<IUnknown>::query(second, IID_IUnknown);
    return one.get() == other.get();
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
    if (!object || dataKind != ObjectDataKind || dataTag != ObjectDataTag)
        return ReportError(Status::InvalidArgument);
    if (!m_engine)
        return ReportError(Status::NotSupported);
    QERef<IQEConnection> engineConnection;
    if (const uint32_t status = ReportQEFailure(m_engine->newConnection(engineConnection.out())))
        return status;
    DBDatabaseConnection connection(this, engineConnection.get());
    DBTableProperties source;
    source.kind = DBCommandTableKind;
    source.location = replaced->getName();
    source.dataObject = QERef<IUnknown>(object);
    QERef<IQETable> made;
    if (const uint32_t status = connection.addDataObjectTable(source, &made))
        return status;

    EngineFields oldFields;
    EngineFields newFields;
    HRESULT result = readEngineFields(replaced->get(), oldFields);
    if (SUCCEEDED(result))
        result = readEngineFields(made.get(), newFields);
    if (const uint32_t status = ReportQEFailure(result))
        return status;
    std::vector<int32_t> byName;
    bool anyByName = false;
    for (const CString& name : oldFields.names) {
        byName.push_back(findByName(newFields, name));
        anyByName = anyByName || byName.back() >= 0;
    }
    report.byPosition = DBDatabaseOptions::getMapFieldsByOrdinalForAttachedRecordset()
        || (!oldFields.names.empty() && !anyByName);
    std::vector<QERef<IQEField>> mapped;
    for (size_t index = 0; index < oldFields.names.size(); ++index) {
        const int32_t place = report.byPosition ? (index < newFields.names.size() ? static_cast<int32_t>(index) : -1)
                                                : byName[index];
        report.fields.emplace_back(oldFields.names[index], place >= 0 ? newFields.names[place] : CString());
        mapped.push_back(place >= 0 ? newFields.fields[place] : QERef<IQEField>());
    }
    return putTableInPlace(*replaced, made.get(), oldFields.fields, mapped);
}

uint32_t DBDataInterface::putTableInPlace(DBDatabaseTable& replaced, IQETable* table,
    const std::vector<QERef<IQEField>>& oldFields, const std::vector<QERef<IQEField>>& mapped)
{
    if (const uint32_t status = ReportQEFailure(table->setAlias(replaced.getAlias())))
        return status;
    // The link's field at this end, mapped: the old field's place, or -1
    // when the end is none of the old fields.
    const auto placeOf = [&oldFields](IDispatch* field) {
        for (size_t index = 0; index < oldFields.size(); ++index)
            if (sameObject(field, oldFields[index].get()))
                return static_cast<int32_t>(index);
        return -1;
    };
    for (int32_t index = m_links.getSize() - 1; index >= 0; --index) {
        IQELink* link = m_links.getLink(index)->get();
        QERef<IDispatch> from;
        QERef<IDispatch> to;
        HRESULT result = link->getFromField(from.out());
        if (SUCCEEDED(result))
            result = link->getToField(to.out());
        if (FAILED(result))
            return ReportQEFailure(result);
        bool keep = true;
        for (const auto& [end, isFrom] : {std::pair{from.get(), true}, std::pair{to.get(), false}}) {
            const int32_t place = placeOf(end);
            if (place < 0)
                continue;
            if (!mapped[place]) {
                keep = false;
                break;
            }
            result = isFrom ? link->setFromField(mapped[place].get()) : link->setToField(mapped[place].get());
            if (FAILED(result))
                return ReportQEFailure(result);
        }
        if (!keep)
            m_links.deleteAt(index);
    }
    replaced.assign(table, this);
    return recordNotUndoableChange();
}
