// An ADO command of a data environment as a report table: a command table
// on a connection of its own through the ADO driver, the connection text of
// a data-shape command going through the data-shape provider.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/devenv/DBDataShapeText.h"
#include "database/devenv/DBDevelopmentEnvironment.h"
#include "database/engine/QEFailures.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

constexpr const char16_t* AdoServerType = u"ADO";
constexpr const char16_t* AdoDriver = u"lmdb_ado.dll";

} // namespace

uint32_t DBDataInterface::addADOCommandTable(IUnknown* connectionObject, IUnknown* command,
    const CString& connectionText, const CString& alias)
{
    if (!connectionObject || !command)
        return ReportError(Status::NotSupported);
    const auto asked = ComPtr<IDispatch>::query(command, IID_IDispatch);
    if (!asked || !m_engine)
        return ReportError(Status::NotSupported);
    CString name;
    CString shapeText;
    if (const HRESULT result = ReadDispatchTextProperty(asked.get(), u"Name", name); FAILED(result))
        return ReportError(StatusFromOleResult(result));
    // A command that shapes nothing has no shape text: its name is what
    // the provider runs.
    if (FAILED(ReadDispatchTextProperty(asked.get(), u"ShapeText", shapeText)))
        shapeText.Empty();
    const CString commandText = shapeText.IsEmpty() ? name : shapeText;

    const auto shown = [](uint32_t status) {
        (void)ShowError(status);
        return status;
    };
    ComPtr<IQEConnection> engineConnection;
    if (const uint32_t status = GetErrorInfoText(m_engine->newConnection(engineConnection.out())))
        return shown(status);
    DBDatabaseConnection connection(this, engineConnection.get());
    const CString text = IsDataShapeCommand(commandText) ? DataShapeConnectionText(connectionText) : connectionText;
    if (!text.IsEmpty())
        if (const uint32_t status = connection.putStringValue(text))
            return shown(status);
    if (const uint32_t status = connection.setServerType(AdoServerType))
        return shown(status);
    connection.convertDriver(AdoDriver);
    if (const uint32_t status = connection.openNoPromptFlag(true, this, 1, true, true))
        return shown(status);

    DBTableProperties properties;
    properties.kind = DBCommandTableKind;
    properties.location = name;
    properties.alias = alias;
    properties.commandText = commandText;
    ComPtr<IQETable> table;
    // The command's completion shows its own failure.
    if (const uint32_t status = connection.addCommand(properties, table))
        return status;
    ReportTableOptions adding;
    adding.copyTable = false;
    adding.askAboutDuplicate = false;
    adding.takeOverPromptingVars = true;
    int32_t addedAt = -1;
    if (const uint32_t status = addReportTable(table.get(), adding, nullptr, addedAt))
        return shown(status);
    return Status::Ok;
}
