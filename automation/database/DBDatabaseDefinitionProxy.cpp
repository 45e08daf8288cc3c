#include "automation/database/DBDatabaseDefinitionProxy.h"

#include "automation/database/CMDatabaseTable.h"
#include "automation/database/CMDatabaseTables.h"
#include "automation/database/CMTableLinks.h"
#include "automation/database/DatabaseAutomation.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DBDriverNameCheck.h"
#include "database/interface/DBDataInterface.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "database/tables/DBDatabaseTable.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IDatabaseTables.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ITableLinks.h"
#include "typelib/Lumora/LMFieldMappingType.h"

#include <new>

IMPLEMENT_DYNAMIC(DBDatabaseDefinitionProxy, CSProxy)

namespace {

constexpr const char16_t* DictionaryLocationProperty = u"Dictionary Location";
constexpr const char16_t* OleDbDriverName = u"OLE DB";
constexpr const char16_t* AdoDriverName = u"lmdb_ado.dll";
constexpr const char16_t* AdoTableName = u"ado";
constexpr LCID SystemDefaultLocale = 0x800;
constexpr LCID UserDefaultLocale = 0x400;

// The report's IApplication, asked through its IReport.
HRESULT reportApplication(RDReportDocument* document, ComPtr<IApplication>& application)
{
    ComPtr<IReport> report;
    if (const HRESULT result = document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out()));
        FAILED(result))
        return result;
    if (const HRESULT result = report->get_Application(application.out()); FAILED(result))
        return result;
    return application ? S_OK : E_POINTER;
}

// The two switches of the report that a verification follows.
HRESULT readVerifySwitches(RDReportDocument* document, VARIANT_BOOL& prompting, LMFieldMappingType& mapping)
{
    ComPtr<IReport> report;
    if (const HRESULT result = document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out()));
        FAILED(result))
        return result;
    if (const HRESULT result = report->get_EnableParameterPrompting(&prompting); FAILED(result))
        return result;
    return report->get_FieldMappingType(&mapping);
}

// The database verified as an automation call asks: the field mapping
// questions only when `askFieldMapping`, the logon dialog only when
// `allowPrompting`; the user is told nothing at the end.
uint32_t verifyDatabaseOf(DBDataInterface& data, bool autoFieldMapping, bool noPrompting)
{
    DBDataInterface::VerifyOptions options;
    options.silent = true;
    options.noQuestions = autoFieldMapping;
    options.noLogonDialog = noPrompting;
    uint32_t flags = 0;
    uint16_t changed = 0;
    return data.verifyDatabase(options, flags, changed);
}

// A text a host object holds in its property `name`, read by late binding;
// a string variant is the text itself.
HRESULT readHostText(const VARIANT& given, const char16_t* name, CString& text)
{
    const VARIANT& value = DereferencedVariant(given);
    if (value.vt == VT_BSTR || value.vt == (VT_BSTR | VT_BYREF)) {
        text = VariantToCString(value);
        return S_OK;
    }
    if (value.vt != VT_DISPATCH && value.vt != (VT_DISPATCH | VT_BYREF))
        return DISP_E_TYPEMISMATCH;
    IDispatch* object = VariantToDispatch(value);
    if (!object)
        return E_POINTER;
    std::u16string member(name);
    LPOLESTR names[] = {member.data()};
    DISPID id = DISPID_UNKNOWN;
    if (const HRESULT result = object->GetIDsOfNames(GUID_NULL, names, 1, SystemDefaultLocale, &id); FAILED(result))
        return result;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT read;
    VariantInit(&read);
    if (const HRESULT result = object->Invoke(id, GUID_NULL, UserDefaultLocale, DISPATCH_PROPERTYGET, &none, &read,
            nullptr, nullptr);
        FAILED(result))
        return result;
    VARIANT asText;
    VariantInit(&asText);
    const HRESULT converted = VariantChangeType(&asText, &read, 0, VT_BSTR);
    VariantClear(&read);
    if (FAILED(converted))
        return converted;
    text = VariantToCString(asText);
    VariantClear(&asText);
    return S_OK;
}

} // namespace

DBDatabaseDefinitionProxy::DBDatabaseDefinitionProxy(DBDataInterfaceProxyOwner& owner) : CSProxy(&owner) {}

CSProxy* DBDatabaseDefinitionProxy::make(DBDataInterfaceProxyOwner& owner)
{
    return new (std::nothrow) DBDatabaseDefinitionProxy(owner);
}

DBDataInterface* DBDatabaseDefinitionProxy::getDataInterface() const
{
    auto* owner = static_cast<DBDataInterfaceProxyOwner*>(getModelObject());
    return owner ? &owner->getDataInterface() : nullptr;
}

RDReportDocument* DBDatabaseDefinitionProxy::getReportDocument() const
{
    CSDoc* document = getDocument();
    return document && document->IsKindOf(RUNTIME_CLASS(RDReportDocument)) ? static_cast<RDReportDocument*>(document)
                                                                            : nullptr;
}

void* DBDatabaseDefinitionProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IDatabase || iid == IID_IDispatch)
        return static_cast<IDatabase*>(&m_xDatabase);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSProxy::GetInterfaceHook(iid);
}

HRESULT DBDatabaseDefinitionProxy::checkChangeAllowed() const
{
    if (!getDataInterface())
        return E_POINTER;
    return CheckDocumentAllowsChanges(getReportDocument());
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::get_Tables(IDatabaseTables** tables)
{
    AutomationLock lock;
    if (!tables)
        return E_POINTER;
    *tables = nullptr;
    if (!outer()->getDataInterface())
        return E_POINTER;
    auto* made = new (std::nothrow) CMDatabaseTables(outer()->getReportDocument(), this);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *tables = made->getDatabaseTables();
    return S_OK;
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::get_Parent(IReport** report)
{
    AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    if (!outer()->getDataInterface())
        return E_POINTER;
    RDReportDocument* document = outer()->getReportDocument();
    if (!document)
        return E_POINTER;
    return document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::LogOnServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName,
    VARIANT pUserID, VARIANT pPassword)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    ComPtr<IApplication> application;
    if (const HRESULT result = reportApplication(outer()->getReportDocument(), application); FAILED(result))
        return result;
    return application->LogOnServer(pDllName, pServerName, pDatabaseName, pUserID, pPassword);
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::LogOffServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName,
    VARIANT pUserID, VARIANT pPassword)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    ComPtr<IApplication> application;
    if (const HRESULT result = reportApplication(outer()->getReportDocument(), application); FAILED(result))
        return result;
    return application->LogOffServer(pDllName, pServerName, pDatabaseName, pUserID, pPassword);
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::LogOnServerEx(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName,
    VARIANT pUserID, VARIANT pPassword, VARIANT pServerType, VARIANT pConnectionString)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    ComPtr<IApplication> application;
    if (const HRESULT result = reportApplication(outer()->getReportDocument(), application); FAILED(result))
        return result;
    return application->LogOnServerEx(pDllName, pServerName, pDatabaseName, pUserID, pPassword, pServerType,
        pConnectionString);
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::LogOnServerWithPrivateInfo(BSTR pDllName, VARIANT privateInfo)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    ComPtr<IApplication> application;
    if (const HRESULT result = reportApplication(outer()->getReportDocument(), application); FAILED(result))
        return result;
    return application->LogOnServerWithPrivateInfo(pDllName, privateInfo);
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::SetDataSource(VARIANT data, VARIANT dataTag, VARIANT tableNumber)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    LONG number = 1;
    LONG tag = 3;
    if (!ReadOptionalInteger(tableNumber, 1, number) || !ReadOptionalInteger(dataTag, 3, tag))
        return DISP_E_TYPEMISMATCH;
    DBDataInterface* dataInterface = outer()->getDataInterface();
    if (number < 1 || number > dataInterface->getNumberOfTables())
        return DISP_E_BADINDEX;
    return CMDatabaseTable::setPrivateData(outer()->getReportDocument(), *dataInterface, number - 1, tag, data, IID_IDatabase);
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::Verify()
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    RDReportDocument* document = outer()->getReportDocument();
    VARIANT_BOOL prompting = VARIANT_FALSE;
    LMFieldMappingType mapping = lmPromptFieldMapping;
    if (const HRESULT result = readVerifySwitches(document, prompting, mapping); FAILED(result))
        return result;
    if (const uint32_t status =
            verifyDatabaseOf(*outer()->getDataInterface(), mapping != lmPromptFieldMapping, prompting == VARIANT_FALSE))
        return SetAutomationErrorFromStatus(IID_IDatabase, status);
    MarkModifiedAndNotify(document, HintDatabaseChanged);
    return S_OK;
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::get_Links(ITableLinks** links)
{
    AutomationLock lock;
    if (!links)
        return E_POINTER;
    *links = nullptr;
    if (!outer()->getDataInterface())
        return E_POINTER;
    auto* made = new (std::nothrow) CMTableLinks(outer()->getReportDocument(), this);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *links = made->getTableLinks();
    return S_OK;
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::AddOLEDBSource(BSTR pConnectionString, BSTR pTableName)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    if (SysStringLen(pConnectionString) == 0 || SysStringLen(pTableName) == 0)
        return E_INVALIDARG;
    DBTableProperties properties;
    properties.kind = 1;
    properties.location = CString(pTableName);
    properties.alias = properties.location;
    const CString connectBuffer = CString(pConnectionString) + u";";
    if (const uint32_t status =
            outer()->getDataInterface()->addTableFromDriver(OleDbDriverName, connectBuffer, properties))
        return SetAutomationErrorFromStatus(IID_IDatabase, status);
    // A table joined the report: the document changed like any other add.
    NotifyAndMarkModified(outer()->getReportDocument(), HintDatabaseChanged);
    return S_OK;
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::AddADOCommand(VARIANT pConnection, VARIANT pCommand)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    CString connectionText;
    if (const HRESULT result = readHostText(pConnection, u"ConnectionString", connectionText); FAILED(result))
        return result;
    CString commandText;
    if (const HRESULT result = readHostText(pCommand, u"CommandText", commandText); FAILED(result))
        return result;
    DBDataInterface* data = outer()->getDataInterface();
    ComPtr<IQEEngine> engine;
    data->getEngineSession(engine);
    if (!engine)
        return E_POINTER;
    ComPtr<IQEConnection> engineConnection;
    if (const HRESULT result = engine->newConnection(engineConnection.out()); FAILED(result))
        return result;
    DBDatabaseConnection connection(data, engineConnection.get());
    connection.convertDriver(AdoDriverName);
    uint32_t status = connection.putStringValue(connectionText);
    if (status == Status::Ok)
        status = connection.openNoPromptFlag(true, data, 0, false, true);
    if (status)
        return SetAutomationErrorFromStatus(IID_IDatabase, status);
    DBTableProperties command;
    command.kind = 7;
    command.location = AdoTableName;
    command.alias = AdoTableName;
    command.commandText = commandText;
    ComPtr<IQETable> table;
    if (const uint32_t added = data->addCommandTable(connection, command, table))
        return SetAutomationErrorFromStatus(IID_IDatabase, added);
    MarkModifiedAndNotify(outer()->getReportDocument(), HintDatabaseChanged);
    return S_OK;
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::get_DictionaryLocation(BSTR* location)
{
    AutomationLock lock;
    if (!location)
        return E_POINTER;
    *location = nullptr;
    DBDataInterface* data = outer()->getDataInterface();
    if (!data)
        return E_POINTER;
    if (data->getNumberOfTables() == 0)
        return ReturnBstr(location, CString());
    DBDatabaseTable* first = GetListItemAt(data->getTables(false), 0);
    DBDatabaseConnection connection(data);
    CString text;
    if (!first || first->getConnection(connection) != Status::Ok
        || !connection.getStringProperty(DictionaryLocationProperty, text)) {
        ClearCurrentError();
        return S_OK;
    }
    return ReturnBstr(location, text);
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::put_DictionaryLocation(BSTR location)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    if (!location)
        return E_POINTER;
    DBDataInterface* data = outer()->getDataInterface();
    if (data->getNumberOfTables() > 0) {
        DBDatabaseTable* first = GetListItemAt(data->getTables(false), 0);
        DBDatabaseConnection connection(data);
        if (!first || first->getConnection(connection) != Status::Ok
            || connection.setStringProperty(DictionaryLocationProperty, CString(location), 0) != Status::Ok) {
            ClearCurrentError();
            return S_OK;
        }
    }
    RDReportDocument* document = outer()->getReportDocument();
    document->setModified(TRUE, FALSE);
    if (DSDataSourceManager* manager = document->getDataSourceManager())
        manager->invalidateAllDataSources(true);
    document->discardViewState();
    document->fireChange(nullptr, HintDataSourceChanged, nullptr);
    return S_OK;
}

HRESULT DBDatabaseDefinitionProxy::XDatabase::ConvertDatabaseDriver(BSTR pDllName, VARIANT_BOOL blDoImmediateConvert)
{
    AutomationLock lock;
    if (const HRESULT refused = outer()->checkChangeAllowed(); FAILED(refused))
        return refused;
    DBDataInterface* data = outer()->getDataInterface();
    CString library;
    uint32_t status = CheckHostDriverName(CString(pDllName), library);
    if (status == Status::Ok)
        status = data->convertDatabaseDriver(library);
    if (status)
        return SetAutomationErrorFromStatus(IID_IDatabase, status);
    RDReportDocument* document = outer()->getReportDocument();
    document->setModified(TRUE, FALSE);
    if (blDoImmediateConvert != VARIANT_FALSE) {
        if (const uint32_t verified = verifyDatabaseOf(*data, false, false))
            return SetAutomationErrorFromStatus(IID_IDatabase, verified);
        document->fireChange(nullptr, HintDatabaseChanged, nullptr);
        return S_OK;
    }
    if (RDReportDefinition* definition = document->getReportDefinition())
        definition->getReportOptions().setVerifyOnEveryPrint(1);
    return S_OK;
}
