// The parameters of the report's tables and connections, and the groups of
// parameter values remembered for command and stored-procedure tables.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/engine/VariantValues.h"
#include "database/fields/DBFieldBase.h"
#include "database/parameters/DBParameter.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQECollection.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The cast is unchecked. It relies on the list holding nothing but DBPromptingVarInfo objects,
// which is what the append and restore methods below put into it.
DBPromptingVarInfo* groupAt(const DBPromptingVarInfoList& groups, int32_t index)
{
    return static_cast<DBPromptingVarInfo*>(groups.getAt(index));
}

// A limit of the engine's parameter converted for the field of `type`: the
// number as the field keeps it, or the date and time parts. False when the
// parameter has none or it does not convert.
bool limitOf(const VARIANT& limit, int32_t type, double& number, int32_t (&parts)[2])
{
    alignas(double) uint8_t buffer[2 * sizeof(double)] = {};
    bool noValue = true;
    // A limit that cannot be converted counts as no limit, not as a failure. The error it left
    // behind is cleared so that it does not surface later as the outcome of some other call.
    if (VariantCopyToValue(limit, buffer, type, sizeof buffer, noValue) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    if (noValue)
        return false;
    const RDPromptingVarFieldDefinition::Value value = FieldValueFromBuffer(buffer, type);
    // Both number kinds arrive in hundredths; a currency limit is kept in
    // whole units, a number limit as it arrives.
    number = type == RDFieldDefinition::CurrencyType ? value.number / 100.0 : value.number;
    // Types other than number and currency carry their limit as an integer, which replaces the
    // value taken above. So 1250 arriving for a currency gives 12.5, for a number it stays 1250,
    // and a date gives its integer.
    if (type != RDFieldDefinition::NumberType && type != RDFieldDefinition::CurrencyType)
        number = value.integer;
    // A date-time fills both parts, date first and time second. For every other type the second
    // part is 0 and only the first one counts.
    parts[0] = value.integer;
    parts[1] = type == RDFieldDefinition::DateTimeType ? value.timePart : 0;
    return true;
}

} // namespace

// Takes ownership of `values` from the call on, even when nothing is added. Null or empty values
// return before the removal, so a group already remembered under the name survives. A failure to
// add is dropped, since this method has no status to return.
void DBDataInterface::addPromptingVarGroup(const CString& name, DSPromptingVarInfo* values)
{
    std::unique_ptr<DSPromptingVarInfo> taken(values);
    if (!taken || taken->isEmpty())
        return;
    // Removing first keeps one group per name. With an empty name this call clears the whole list,
    // because the removal treats an empty name as a match for every group.
    removePromptingVarGroup(name);
    if (appendPromptingVarGroup(name, taken.release()) != Status::Ok)
        ClearCurrentError();
}

// Appends without looking for a group of the same name; addPromptingVarGroup does the removal
// beforehand. It owns `values` from the call on, and null or empty values succeed with nothing
// added.
uint32_t DBDataInterface::appendPromptingVarGroup(const CString& name, DSPromptingVarInfo* values)
{
    std::unique_ptr<DSPromptingVarInfo> taken(values);
    if (!taken || taken->isEmpty())
        return Status::Ok;
    // The group is built on the raw pointer while `taken` still owns the values, so a failed
    // allocation frees them. Only once the group exists does `taken` let go.
    auto* group = new (std::nothrow) DBPromptingVarInfo(name, taken.get());
    if (!group)
        return ReportError(Status::MemoryFull);
    taken.release();
    // The list owns the group only after a successful add; until then it has to be deleted here.
    if (!m_promptingVars.add(group)) {
        delete group;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

// Matches names without regard to case and removes every match, not just the first. An empty name
// means all groups.
void DBDataInterface::removePromptingVarGroup(const CString& name)
{
    // Walks from the end because deleting an entry moves the later ones down; going forward would
    // skip the entry after each deleted one.
    for (int32_t index = m_promptingVars.getSize() - 1; index >= 0; --index) {
        if (name.IsEmpty()) {
            m_promptingVars.deleteAt(index);
        } else if (groupAt(m_promptingVars, index)->getName().CompareNoCase(name) == 0) {
            m_promptingVars.deleteAt(index);
        }
    }
}

// The copies keep the order of the list, so a copy's place in the vector is also its group's
// former position. restorePromptingVarGroups depends on that.
std::vector<DBPromptingVarGroupCopy> DBDataInterface::copyPromptingVarGroups() const
{
    std::vector<DBPromptingVarGroupCopy> copies;
    for (int32_t index = 0; index < m_promptingVars.getSize(); ++index) {
        const DBPromptingVarInfo* group = groupAt(m_promptingVars, index);
        copies.push_back(DBPromptingVarGroupCopy{group->getName(), CopyPromptingVarValues(&group->getValues())});
    }
    return copies;
}

// Puts back the copied groups whose names are no longer in the list and leaves the present ones as
// they are. The values move out of the copies, so a copy that has been restored holds none
// afterwards and cannot be restored twice.
uint32_t DBDataInterface::restorePromptingVarGroups(std::vector<DBPromptingVarGroupCopy>& copies)
{
    for (size_t place = 0; place < copies.size(); ++place) {
        DBPromptingVarGroupCopy& copy = copies[place];
        if (!copy.values || copy.values->isEmpty() || findPromptingVarGroup(copy.name))
            continue;
        auto* group = new (std::nothrow) DBPromptingVarInfo(copy.name, copy.values.get());
        if (!group)
            return ReportError(Status::MemoryFull);
        (void)copy.values.release();
        // With A, B and C copied and B since removed, the list is A, C and B goes back in at 1.
        // The position is capped at the list's size for when earlier copies were skipped: place 2
        // in a list of one group becomes 1.
        const auto at = static_cast<int32_t>(std::min(place, static_cast<size_t>(m_promptingVars.getSize())));
        if (!m_promptingVars.insertAt(group, at)) {
            delete group;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

// Renames only the first group that matches, ignoring case, and does nothing when there is none.
// It does not check whether `newName` is already taken.
void DBDataInterface::renamePromptingVarGroup(const CString& oldName, const CString& newName)
{
    for (int32_t index = 0; index < m_promptingVars.getSize(); ++index) {
        DBPromptingVarInfo* group = groupAt(m_promptingVars, index);
        if (group->getName().CompareNoCase(oldName) == 0) {
            group->setName(newName);
            return;
        }
    }
}

// Resolves every remembered value against the report's fields, then names each unnamed group after
// a table that has a parameter of the value's name. Without a report definition the values are
// resolved against a null field manager.
uint32_t DBDataInterface::nameUnnamedGroups()
{
    RDFieldManager* fields =
        m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    for (int32_t index = 0; index < m_promptingVars.getSize(); ++index) {
        DBPromptingVarInfo* group = groupAt(m_promptingVars, index);
        const DSPromptingVarInfo& values = group->getValues();
        for (int32_t value = 0; value < values.getSize(); ++value) {
            auto* item = dynamic_cast<DBPromptingVarValueItem*>(values.getAt(value));
            if (!item)
                continue;
            if (const uint32_t status = item->resolve(fields))
                return status;
            // This test comes after the resolving so that the values of named groups are resolved
            // as well. Once a group has received its name, its remaining values are only resolved.
            if (!group->getName().IsEmpty())
                continue;
            DBParameterList parameters;
            if (collectTableParameters(item->getParameterFieldName(), parameters) != Status::Ok) {
                ClearCurrentError();
                continue;
            }
            // Tables are searched in list order, so when several have the parameter the first one
            // gives its alias. When none has it, the group's next value is tried.
            if (!parameters.isEmpty())
                group->setName(parameters.getParameter(0)->getTableAlias());
        }
    }
    return Status::Ok;
}

// Adds one entry for each table that has the parameter. Ok with an empty list therefore means that
// no table has it, and callers must check for that.
uint32_t DBDataInterface::collectTableParameters(const CString& name, DBParameterList& parameters) const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        auto parameter = std::unique_ptr<DBParameter>(new (std::nothrow) DBParameter(const_cast<DBDataInterface*>(this)));
        if (!parameter)
            return ReportError(Status::MemoryFull);
        const uint32_t status = m_tables.getTable(index)->getParameter(name, *parameter);
        // A table without the parameter is passed over.
        if (status == Status::ParameterNotFound) {
            ClearCurrentError();
            continue;
        }
        if (status != Status::Ok)
            return status;
        if (!parameters.add(parameter.get()))
            return ReportError(Status::MemoryFull);
        // The list holds the parameter from here on. On every earlier way out `parameter` still
        // owns it and frees it.
        parameter.release();
    }
    return Status::Ok;
}

// Hands the same list to each table in turn and stops at the first failure, so after an error the
// list may hold the parameters of the earlier tables.
uint32_t DBDataInterface::collectAllTableParameters(DBParameterList& parameters, bool inputsOnly) const
{
    for (int32_t index = 0; index < m_tables.getSize(); ++index) {
        if (const uint32_t status = m_tables.getTable(index)->getParameters(parameters, inputsOnly))
            return status;
    }
    return Status::Ok;
}

uint32_t DBDataInterface::collectConnectionParameters(DBParameterList& parameters) const
{
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        // Passing false for `inputsOnly` collects the connection's output parameters along with
        // its inputs.
        if (const uint32_t status = collectParametersOf(connections.getConnection(index)->get(), parameters, false))
            return status;
    }
    return Status::Ok;
}

uint32_t DBDataInterface::collectParametersOf(IQEConnection* connection, DBParameterList& parameters,
    bool inputsOnly) const
{
    ComPtr<IQECollection> collection;
    if (const uint32_t status = GetErrorInfoText(connection->getParameters(collection.out())))
        return status;
    LONG count = 0;
    if (const uint32_t status = GetErrorInfoText(collection->getCount(&count)))
        return status;
    for (LONG item = 0; item < count; ++item) {
        ComPtr<IDispatch> engineParameter;
        if (const uint32_t status = GetErrorInfoText(collection->getItem(IndexKey(item), engineParameter.out())))
            return status;
        auto parameter = std::unique_ptr<DBParameter>(
            new (std::nothrow) DBParameter(engineParameter.get(), const_cast<DBDataInterface*>(this)));
        if (!parameter)
            return ReportError(Status::MemoryFull);
        // The direction is known only once the parameter object exists, so an unwanted one is
        // built first and then freed by its unique_ptr.
        if (inputsOnly && !parameter->isInput())
            continue;
        if (!parameters.add(parameter.get()))
            return ReportError(Status::MemoryFull);
        parameter.release();
    }
    return Status::Ok;
}

// Makes one prompting field for each parameter of the connection and appends it to
// m_promptingVarFields. The list is not emptied first, so a second call adds to it;
// clearPromptingVarFields does the emptying. After an error the fields made so far stay in the
// list.
uint32_t DBDataInterface::buildConnectionParameterFields(IQEConnection* connection)
{
    ComPtr<IQECollection> collection;
    if (const uint32_t status = GetErrorInfoText(connection->getParameters(collection.out())))
        return status;
    LONG count = 0;
    if (const uint32_t status = GetErrorInfoText(collection->getCount(&count)))
        return status;
    RDFieldManager* manager =
        m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    for (LONG item = 0; item < count; ++item) {
        ComPtr<IDispatch> engineParameter;
        if (const uint32_t status = GetErrorInfoText(collection->getItem(IndexKey(item), engineParameter.out())))
            return status;
        const DBParameter parameter(engineParameter.get(), this);
        IQEParameter* engine = parameter.get();
        if (!engine)
            return GetErrorInfoText(E_NOINTERFACE);
        auto field = std::unique_ptr<RDPromptingVarFieldDefinition>(
            new (std::nothrow) RDPromptingVarFieldDefinition(manager));
        if (!field)
            return ReportError(Status::MemoryFull);
        field->setName(parameter.getName());
        // The type must be set before copyParameterValuesAndMask runs, since that method asks the
        // field for its type to convert the default and the limits.
        if (const uint32_t status = field->setValueType(parameter.getValueType()))
            return status;
        VARIANT_BOOL multiple = VARIANT_FALSE;
        VARIANT_BOOL discrete = VARIANT_FALSE;
        VARIANT_BOOL range = VARIANT_FALSE;
        VARIANT_BOOL nullable = VARIANT_FALSE;
        // Each question is asked only if the one before succeeded, so `result` keeps the first
        // failure and a single check below covers all four.
        HRESULT result = engine->allowsMultipleValues(&multiple);
        if (SUCCEEDED(result))
            result = engine->allowsDiscrete(&discrete);
        if (SUCCEEDED(result))
            result = engine->allowsRange(&range);
        if (SUCCEEDED(result))
            result = engine->allowsNull(&nullable);
        if (const uint32_t status = GetErrorInfoText(result))
            return status;
        field->setEnableMultipleValues(multiple == VARIANT_TRUE ? 1 : 0);
        // A parameter that allows both kinds passes 1, 1, 1; one that allows only ranges passes 0,
        // 1, 0.
        const bool both = discrete == VARIANT_TRUE && range == VARIANT_TRUE;
        field->setDiscreteOrRangeKind(discrete == VARIANT_TRUE ? 1 : 0, range == VARIANT_TRUE ? 1 : 0, both ? 1 : 0);
        field->setEnableNullValue(nullable ? 1 : 0);
        if (const uint32_t status = copyParameterValuesAndMask(parameter, *field))
            return status;
        // The direction is read as the engine's last answer about the
        // parameter; the field keeps no direction of its own.
        LONG direction = 0;
        if (const uint32_t status = GetErrorInfoText(engine->getDirection(&direction)))
            return status;
        // A connection parameter's field carries its own value.
        field->setParameterType(RDPromptingVarFieldDefinition::ConnectionParameter);
        if (!m_promptingVarFields.add(field.get()))
            return ReportError(Status::MemoryFull);
        field.release();
    }
    return Status::Ok;
}

// With `deleteThem` false the list only forgets the fields without deleting them, so something
// else must own them by then.
void DBDataInterface::clearPromptingVarFields(bool deleteThem)
{
    if (deleteThem)
        m_promptingVarFields.deleteAll();
    else
        (void)m_promptingVarFields.setSize(0);
}

// The field's value type must already be set. Defaults, limits and mask are taken over in turn,
// and an error leaves the field with what was copied up to that point.
uint32_t DBDataInterface::copyParameterValuesAndMask(const DBParameter& parameter, RDPromptingVarFieldDefinition& field)
{
    const int32_t type = field.getValueType();
    IQEParameter* engine = parameter.get();
    if (!engine)
        return GetErrorInfoText(E_POINTER);
    // A text default may be as long as a field can be.
    std::vector<uint8_t> buffer(static_cast<size_t>(DBMaximumFieldLength) + sizeof(char16_t));
    bool noValue = true;
    // The size passed is one char16_t less than the buffer. As the vector starts out zeroed, a
    // text that fills the whole space still ends in a zero character. A default that is missing or
    // cannot be read is simply left out.
    if (parameter.getDefaultValue(buffer.data(), static_cast<uint32_t>(buffer.size() - sizeof(char16_t)), noValue)
        && !noValue) {
        if (const uint32_t status = field.addDefaultValue(FieldValueFromBuffer(buffer.data(), type), CString()))
            return status;
    }
    ScopedVariant minimum;
    ScopedVariant maximum;
    if (const uint32_t status = GetErrorInfoText(engine->getMinimumValue(minimum.ptr())))
        return status;
    if (const uint32_t status = GetErrorInfoText(engine->getMaximumValue(maximum.ptr())))
        return status;
    double low = 0;
    double high = 0;
    int32_t lowParts[2] = {-1, -1};
    int32_t highParts[2] = {-1, -1};
    const bool hasLow = limitOf(minimum.get(), type, low, lowParts);
    const bool hasHigh = limitOf(maximum.get(), type, high, highParts);
    const bool dated = type == RDFieldDefinition::DateType || type == RDFieldDefinition::TimeType
        || type == RDFieldDefinition::DateTimeType;
    if (dated) {
        // Date, time and date-time limits have their own places.
        int32_t limits[8];
        // Starts from the field's present limits, so the places of the other types, and a limit
        // the engine does not give, keep their values.
        std::copy(field.getLimits(), field.getLimits() + 8, limits);
        // Dates use places 0 and 1, times 2 and 3, low before high. A date-time has `at` 4 and
        // `width` 2, so its low date and time go to 4 and 5 and its high ones to 6 and 7.
        const int32_t at = type == RDFieldDefinition::DateType ? 0 : (type == RDFieldDefinition::TimeType ? 2 : 4);
        const int32_t width = type == RDFieldDefinition::DateTimeType ? 2 : 1;
        for (int32_t part = 0; part < width; ++part) {
            if (hasLow)
                limits[at + part] = lowParts[part];
            if (hasHigh)
                limits[at + width + part] = highParts[part];
        }
        field.setLimits(limits);
    }
    // The range flag is set only when both limits exist; a single limit still passes its number,
    // with the flag at 0. Dated types pass zeros because their limits went into the places above.
    field.setRangeLimit(hasLow && hasHigh ? 1 : 0, dated || !hasLow ? 0 : low, dated || !hasHigh ? 0 : high);
    BSTR mask = nullptr;
    if (const uint32_t status = GetErrorInfoText(engine->getEditMask(&mask)))
        return status;
    const CString editMask(mask ? mask : u"");
    SysFreeString(mask);
    if (!editMask.IsEmpty())
        field.setEditMask(editMask);
    return Status::Ok;
}
