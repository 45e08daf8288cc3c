// The values of connection parameters handed to the engine: those of one
// connection whose parameter fields are built again, and those given for
// every connection of the report.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/DBParameter.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

} // namespace

// Builds the connection's fields, gathers their values with a prompt, hands these to the engine
// and only then joins the fields to the report. The order matters: buildParameterValues looks for
// its defaults in m_promptingVarFields, which refreshParameterFields empties.
uint32_t DBDataInterface::applyConnectionParameters(IQEConnection* connection)
{
    if (!connection)
        return ReportError(Status::NotSupported);
    clearPromptingVarFields(true);
    if (const uint32_t status = buildConnectionParameterFields(connection))
        return status;
    // A connection that yields no fields needs no question, and its engine values are left
    // untouched.
    if (m_promptingVarFields.isEmpty())
        return Status::Ok;
    DBParameterList parameters;
    if (const uint32_t status = collectParametersOf(connection, parameters, true))
        return status;
    ScopedVariant values;
    // A connection's values belong to no table's group.
    if (const uint32_t status = buildParameterValues(parameters, CString(), true, nullptr, *values.ptr()))
        return status;
    // When the engine refuses the values, the waiting fields are dropped, so they do not join the
    // report.
    if (const uint32_t status = GetErrorInfoText(connection->setParameterValues(values.get()))) {
        clearPromptingVarFields(true);
        return status;
    }
    return refreshParameterFields();
}

// Asks nothing: `values` is matched to each connection's parameters by name, so one given value
// serves every connection with a parameter of that name. The first failure ends the loop, and
// connections handled before it keep their new values.
uint32_t DBDataInterface::applyAllConnectionParameters(const DSPromptingVarInfo& values)
{
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        IQEConnection* connection = connections.getConnection(index)->get();
        DBParameterList parameters;
        if (const uint32_t status = collectParametersOf(connection, parameters, true))
            return status;
        // Without parameters there is nothing to send, so the engine is not given an empty array.
        if (parameters.isEmpty())
            continue;
        ScopedVariant engineValues;
        if (const uint32_t status = buildParameterVariant(values, parameters, *engineValues.ptr()))
            return status;
        if (const uint32_t status = GetErrorInfoText(connection->setParameterValues(engineValues.get())))
            return status;
    }
    return Status::Ok;
}
