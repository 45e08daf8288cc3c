// The completion of a command or stored-procedure table made on one of the
// report's connections, before it joins the report: its parameters become
// parameter fields with their values collected (the user asked when that
// is allowed), the engine verifies the command with those values, and the
// connection's parameters become parameter fields.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/PromptParameterValue.h"
#include "database/tables/DBDatabaseTable.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <memory>

namespace {

// The engine's failure for a command whose table the verification found
// gone (table change word 2).
constexpr HRESULT CommandTableGone = MakeHResult(0x80049100u);
constexpr LONG TableGoneChange = 2;
// The verification's option word for a table still being made.
constexpr LONG VerifyNewTable = 4;

// The engine's verification of `table` with the parameter values `values`
// (empty: none yet), the report's compatibility setting put first.
HRESULT verifyCommand(IQETable* table, const VARIANT& values, SHORT reportSetting)
{
    VARIANT setting;
    VariantInit(&setting);
    setting.vt = VT_I2;
    setting.iVal = reportSetting;
    HRESULT result = table->setReportSetting(setting);
    if (FAILED(result))
        return result;
    VARIANT fifth;
    VariantInit(&fifth);
    LONG tableChange = 0;
    LONG fieldChange = 0;
    LONG parameterChange = 0;
    result = table->verify(values, VerifyNewTable, &tableChange, &fieldChange, &parameterChange, &fifth);
    VariantClear(&fifth);
    if (SUCCEEDED(result) && tableChange == TableGoneChange)
        result = CommandTableGone;
    return result;
}

} // namespace

uint32_t DBDataInterface::finishCommandTable(IQETable* table, const PromptParameterValueList& values, int16_t prompt,
    const CString& groupName)
{
    if (!table)
        return ReportError(Status::NotSupported);
    DBDatabaseTable command(this, table);
    DBDatabaseConnection connection(this);
    if (const uint32_t status = command.getConnection(connection))
        return status;
    if (!connection.isConnected(false))
        if (const uint32_t status = connection.openNoPromptFlag(true, this, 1, true, true))
            return status;
    if (!values.isEmpty())
        if (const uint32_t status = ApplyPromptParameterValues(table, values))
            return status;
    // The group the table replaces goes; its values are where the new
    // ones start from.
    std::unique_ptr<DSPromptingVarInfo> replaced;
    if (!groupName.IsEmpty()) {
        replaced = CopyPromptingVarValues(findPromptingVarGroup(groupName));
        removePromptingVarGroup(groupName);
    }
    const CString alias = command.getAlias();
    ScopedVariant engineValues;
    if (!values.isEmpty()) {
        DBParameterList parameters;
        uint32_t status = command.getParameters(parameters, true);
        if (status == Status::Ok)
            status = buildCommandParameterFields(values, m_promptingVarFields, &parameters);
        if (status == Status::Ok)
            status = buildParameterValues(parameters, alias, prompt != 0, replaced.get(), *engineValues.ptr());
        if (status) {
            clearPromptingVarFields(true);
            return status;
        }
    }
    const auto setting = static_cast<SHORT>(m_reportDefinition ? m_reportDefinition->getCompatibilityFlag() : 0);
    if (const uint32_t status = GetErrorInfoText(verifyCommand(table, engineValues.get(), setting))) {
        ShowError(status);
        clearPromptingVarFields(true);
        // An empty name would drop every group, not this table's.
        if (!alias.IsEmpty())
            removePromptingVarGroup(alias);
        return status;
    }
    if (const uint32_t status = buildConnectionParameterFields(connection.get()))
        return status;
    return refreshParameterFields();
}

uint32_t DBDataInterface::promptAndFinishCommandTable(IQETable* table, const CString& groupName, int16_t prompt,
    const PromptParameterValueList* values)
{
    if (!table)
        return Status::Ok;
    if (values)
        return finishCommandTable(table, *values, prompt, groupName);
    DBParameterList parameters;
    if (const uint32_t status = DBDatabaseTable(this, table).getParameters(parameters, true))
        return status;
    PromptParameterValueList built;
    uint32_t status = parameters.isEmpty() ? Status::Ok : BuildPromptParameterValues(parameters, built);
    if (!status)
        status = finishCommandTable(table, built, prompt, groupName);
    DeletePromptParameterValues(built);
    return status;
}
