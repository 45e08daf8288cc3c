// The report's parameter values for a browsing query. There is no view
// state of the report's parameters yet: the values are the ones the data
// interface remembers for each parameter field, else the field's defaults.
#include "database/browser/DBDataBrowser.h"

#include "database/interface/DBDataInterface.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "database/query/DBDatabaseQuery.h"
#include "fields/definitions/RDFieldDefinitionLists.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"

namespace {

// Every parameter field of the report, in the field manager's order.
uint32_t parameterFieldsOf(const RDReportDefinition& report, RDPromptingVarFieldDefinitionList& fields)
{
    // A report without a field manager has no parameters to offer: the list stays empty and this
    // is no error.
    const RDFieldManagerInterface* manager = report.getFieldManager();
    if (!manager)
        return Status::Ok;
    const int32_t count = manager->getNFields(RDFieldDefinitionInterface::ParameterKind);
    // Fields that are not prompting fields are passed over, so every entry of the list has that
    // type; handParameterValues() relies on it for its static_cast.
    for (int32_t index = 0; index < count; ++index)
        if (auto* field = dynamic_cast<RDPromptingVarFieldDefinition*>(
                manager->getField(RDFieldDefinitionInterface::ParameterKind, index)))
            if (!fields.add(field))
                return ReportError(Status::MemoryFull);
    return Status::Ok;
}

} // namespace

// Splits the report's parameter fields in two: values of command fields go to `query` by field
// name, values of connection fields go to the connections through the owner. openRows() calls it
// before the query is executed.
uint32_t DBDataBrowser::handParameterValues(DBDatabaseQuery& query) const
{
    const RDReportDefinition* report = m_owner->getReportDefinition();
    // Without such parameters the query runs as it is, and no field list is built.
    if (!report || !report->hasDatabaseParameterFields())
        return Status::Ok;
    RDPromptingVarFieldDefinitionList all;
    if (const uint32_t status = parameterFieldsOf(*report, all))
        return status;
    RDPromptingVarFieldDefinitionList commandFields;
    RDPromptingVarFieldDefinitionList connectionFields;
    DBDataInterface::splitPromptingVarFields(all, commandFields, connectionFields);

    DSPromptingVarInfo commandValues;
    if (const uint32_t status = m_owner->collectFieldValues(commandFields, commandValues))
        return status;
    // Value and field are paired by index, so commandValues has to keep the order of
    // commandFields.
    for (int32_t index = 0; index < commandValues.getSize(); ++index) {
        const auto* field = static_cast<const RDPromptingVarFieldDefinition*>(commandFields.getAt(index));
        const auto* values = dynamic_cast<const DBPromptingVarValueItem*>(commandValues.getAt(index));
        // An entry of another kind has no value to convert; the query is simply given none for
        // that field.
        if (!values)
            continue;
        VARIANT engineValues;
        VariantInit(&engineValues);
        // The field's value type steers the conversion, and the result is handed over only if that
        // succeeded.
        uint32_t status = ParameterValueToVariant(m_owner, *values, field->getValueType(), engineValues);
        if (status == Status::Ok)
            status = query.setParameterValues(field->getName(), engineValues);
        // Runs on success and failure alike, before the status can end the loop, so the converted
        // values are freed each time.
        VariantClear(&engineValues);
        if (status)
            return status;
    }

    // Command values are already with the query here; without connection fields nothing is left to
    // do.
    if (connectionFields.isEmpty())
        return Status::Ok;
    DSPromptingVarInfo connectionValues;
    if (const uint32_t status = m_owner->collectFieldValues(connectionFields, connectionValues))
        return status;
    // The connections keep what they had when they refuse the values.
    if (m_owner->applyAllConnectionParameters(connectionValues) != Status::Ok)
        ClearCurrentError();
    // Reached even when the connections refused the values, with that error cleared, so the query
    // still goes ahead.
    return Status::Ok;
}
