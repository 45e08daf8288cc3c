// The parameter fields of command tables and connections: made from the
// descriptions of a command's parameters, handed to the report once their
// values are known, sorted by kind, and dropped with parameters that went.
#include "database/interface/DBDataInterface.h"

#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/DBParameter.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "database/parameters/PromptParameterValue.h"
#include "database/tables/DBDatabaseTable.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>
#include <new>

namespace {

// The parameter type of the fields of command parameters.
constexpr uint32_t CommandParameterType = RDPromptingVarFieldDefinition::StoredProcedureParameter;

RDPromptingVarFieldDefinition* fieldAt(const RDPromptingVarFieldDefinitionList& fields, int32_t index)
{
    return static_cast<RDPromptingVarFieldDefinition*>(fields.getAt(index));
}

// The description's default (its buffer in the report's representation of
// its type) as a field value; false when it has none that converts.
bool defaultOf(const PromptParameterValue& description, RDPromptingVarFieldDefinition::Value& value)
{
    if (!description.hasDefault || description.defaultValue.empty())
        return false;
    if (description.valueType == RDFieldDefinition::StringType || description.valueType == 12
        || description.valueType == 13) {
        // The buffer is read as UTF-16 text up to its terminating zero, so whoever fills the
        // description must include that zero.
        value = RDPromptingVarFieldDefinition::Value();
        value.isNull = false;
        value.text = reinterpret_cast<const char16_t*>(description.defaultValue.data());
        return true;
    }
    // The other types go through their VARIANT form, which knows each
    // type's layout.
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocStringLen(description.defaultText.GetString(),
        static_cast<UINT>(description.defaultText.GetLength()));
    // A failed allocation skips the conversion, and a result of null counts as no default.
    const bool converted = text.bstrVal
        && VariantToPromptValue(text, description.valueType, description.name, value) == Status::Ok && !value.isNull;
    VariantClear(&text);
    // A default that does not convert leaves the field without one; it must not leave an error
    // behind, as the caller carries on.
    if (!converted)
        ClearCurrentError();
    return converted;
}

// The options a field takes from the engine's parameter.
void takeOptions(const DBParameter& parameter, RDPromptingVarFieldDefinition& field)
{
    const bool multiple = parameter.allowsMultipleValues();
    const bool range = parameter.allowsRangeValues();
    // A parameter without ranges is always discrete. One with ranges is discrete too only if it
    // takes multiple values and allows discrete ones: ranges, multiple and discrete give 1, 1, 1
    // below, while ranges and discrete without multiple give 0, 1, 0.
    const bool discrete = !range || (multiple && parameter.allowsDiscreteValues());
    field.setEnableMultipleValues(multiple ? 1 : 0);
    field.setDiscreteOrRangeKind(discrete ? 1 : 0, range ? 1 : 0, discrete && range ? 1 : 0);
    field.setGrouping(parameter.isPlacedInGroup() ? 1 : 0, parameter.getGroupNumber(),
        parameter.isExclusiveGroup() ? 1 : 0);
}

} // namespace

// Makes one field per description that is a parameter and appends it to `fields`; fields made
// before a failure stay there. Without `parameters`, the multiple, range and group options keep
// what the constructor gave them.
uint32_t DBDataInterface::buildCommandParameterFields(const PromptParameterValueList& descriptions,
    RDPromptingVarFieldDefinitionList& fields, const DBParameterList* parameters)
{
    RDFieldManager* manager =
        m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    for (int32_t index = 0; index < descriptions.getSize(); ++index) {
        const PromptParameterValue& description = *descriptions.getValue(index);
        if (!description.isParameter)
            continue;
        // `manager` is null when there is no report definition, and the field is then built
        // without one.
        auto field =
            std::unique_ptr<RDPromptingVarFieldDefinition>(new (std::nothrow) RDPromptingVarFieldDefinition(manager));
        if (!field)
            return ReportError(Status::MemoryFull);
        field->setName(description.name);
        // The type is set before the default value is added below, which is already in the form of
        // that type.
        if (const uint32_t status = field->setValueType(description.valueType))
            return status;
        field->setPromptText(description.promptText);
        field->setEnableNullValue(description.allowsNull ? 1 : 0);
        field->setParameterType(CommandParameterType);
        // Names are compared without case, and the loop does not stop at a match, so the last
        // parameter of that name decides the options.
        for (int32_t at = 0; parameters && at < parameters->getSize(); ++at)
            if (parameters->getParameter(at)->getName().CompareNoCase(description.name) == 0)
                takeOptions(*parameters->getParameter(at), *field);
        RDPromptingVarFieldDefinition::Value value;
        if (defaultOf(description, value))
            if (const uint32_t status = field->addDefaultValue(value, CString()))
                return status;
        if (!fields.add(field.get()))
            return ReportError(Status::MemoryFull);
        // The list holds the field now; until add succeeds the unique_ptr frees it on each early
        // return.
        field.release();
    }
    return Status::Ok;
}

// Empties m_promptingVarFields into the report. A field whose name is new is handed to the
// manager; for a name the report already has, the report's field stays and takes over only the
// value type. Without a field manager the waiting fields stay where they are.
uint32_t DBDataInterface::refreshParameterFields()
{
    RDFieldManager* manager =
        m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!manager)
        return Status::Ok;
    while (!m_promptingVarFields.isEmpty()) {
        RDPromptingVarFieldDefinition* waiting = fieldAt(m_promptingVarFields, 0);
        // Taken off the list first, because the field is either given to the manager or deleted
        // below and the list must not still point to it.
        m_promptingVarFields.removeAt(0);
        RDPromptingVarFieldDefinition* held = manager->findPromptingVarFieldByName(waiting->getName());
        if (!held) {
            if (!manager->addField(waiting)) {
                delete waiting;
                return ReportError(Status::MemoryFull);
            }
            continue;
        }
        // Read before the delete, since the type is still needed afterwards.
        const int32_t type = waiting->getValueType();
        delete waiting;
        // Set only on a difference, so a field whose type already agrees is left alone.
        if (held->getValueType() != type)
            if (const uint32_t status = held->setValueType(type))
                return status;
    }
    return Status::Ok;
}

// Puts the same field objects, not copies, into the two lists by parameter type. A field of any
// other type goes into neither.
void DBDataInterface::splitPromptingVarFields(const RDPromptingVarFieldDefinitionList& fields,
    RDPromptingVarFieldDefinitionList& commandFields, RDPromptingVarFieldDefinitionList& connectionFields)
{
    for (int32_t index = 0; index < fields.getSize(); ++index) {
        RDPromptingVarFieldDefinition* field = fieldAt(fields, index);
        if (!field)
            continue;
        if (field->getParameterType() == CommandParameterType)
            (void)commandFields.add(field);
        else if (field->getParameterType() == RDPromptingVarFieldDefinition::ConnectionParameter)
            (void)connectionFields.add(field);
    }
}

void DBDataInterface::removeParameterFieldsOfGoneParameters(const DBParameterList& oldParameters,
    const DBDatabaseTable& newTable)
{
    RDFieldManager* manager =
        m_reportDefinition ? dynamic_cast<RDFieldManager*>(m_reportDefinition->getFieldManager()) : nullptr;
    if (!manager)
        return;
    for (int32_t index = 0; index < oldParameters.getSize(); ++index) {
        const CString name = oldParameters.getParameter(index)->getName();
        DBParameter kept(this);
        // The new table still has the parameter, so its field stays.
        if (newTable.getParameter(name, kept) == Status::Ok)
            continue;
        // Not finding the parameter is the expected case here, so its error is cleared before the
        // next lookup.
        ClearCurrentError();
        // A parameter of that name on another table still needs its field.
        DBParameterList others;
        const bool stillUsed = collectTableParameters(name, others) == Status::Ok && !others.isEmpty();
        ClearCurrentError();
        RDPromptingVarFieldDefinition* field = manager->findPromptingVarFieldByName(name);
        // The type test protects a field that merely shares the name: a report parameter called
        // "Region" survives when a command parameter "Region" goes.
        if (!stillUsed && field && field->getParameterType() == CommandParameterType)
            (void)manager->removePromptingVarField(field);
    }
}
