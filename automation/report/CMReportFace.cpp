#include "automation/report/CMReportFace.h"

#include "automation/report/CMFieldMappingEvent.h"

#include "automation/alerts/CMReportAlerts.h"
#include "automation/areas/AreasAutomation.h"
#include "automation/areas/CMAreas.h"
#include "automation/pages/CMPrintingStatus.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/parameters/CMParameterFieldDefinitions.h"
#include "automation/sections/CMSortFields.h"

#include "database/interface/DBDataInterface.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/module/CSModule.h"
#include "platform/com/ComPtr.h"
#include "platform/com/TypeInfo.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/ISortFields.h"

#include <new>

namespace {

constexpr HRESULT reportTypeElementNotFound = MakeHResult(0x8002802Bu);
// The member id that reaches the document as -800.
constexpr DISPID reportForwardedMember = static_cast<DISPID>(0x80010000u);
constexpr DISPID reportDocumentMember = -800;

VARIANT_BOOL reportBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

std::unique_ptr<RDReportAutomationFace> makeReportFace(RDReportDocument& document)
{
    return std::unique_ptr<RDReportAutomationFace>(new (std::nothrow) CMReportFace(document));
}

// The report's database object: the proxy that the definition's data
// interface makes on the first request and keeps.
HRESULT queryDatabaseProxy(DBDataInterface& dataInterface, IDatabase** database)
{
    DBDataInterfaceProxyOwner* owner = dataInterface.getProxyOwner();
    if (!owner)
        return E_OUTOFMEMORY;
    return owner->queryProxyInterface(IID_IDatabase, reinterpret_cast<void**>(database));
}

} // namespace

CMReportFace::CMReportFace(RDReportDocument& document) : m_document(document) {}

void CMReportFace::install()
{
    (void)RDReportAutomationFace::setMaker(makeReportFace);
    // The report's areas answer IArea from the first request on.
    InstallAreaAutomation();
    // A report of the event mapping type asks its sinks to map its fields.
    CMFieldMappingEvent::install();
    // Every document makes its printing supervisor on the first request.
    InstallPrintingSupervisors();
}

void* CMReportFace::getInterface(REFIID iid)
{
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IReport)
        return static_cast<IReport*>(&m_xReport);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return nullptr;
}

RDReportDefinition* CMReportFace::definition() const
{
    return m_document.getReportDefinition();
}

bool CMReportFace::isEditAllowed() const
{
    return m_document.allowsAutomationChanges();
}

HRESULT CMReportFace::makeSortFields(int16_t recordSorts, ISortFields** sortFields)
{
    if (!definition() || !sortFields)
        return E_POINTER;
    *sortFields = nullptr;
    auto* made = new (std::nothrow) CMSortFields(&m_document, recordSorts);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *sortFields = made->getSortFields();
    return S_OK;
}

// A subreport's references hold its main report too, so that a host that
// keeps only a subreport keeps the whole report alive.
HRESULT CMReportFace::queryDocument(REFIID iid, void** object)
{
    return m_document.queryInterfaceAndActivate(iid, object);
}

ULONG CMReportFace::addRefDocument()
{
    if (CSDoc* parent = m_document.getParentDocument())
        parent->lock();
    return m_document.ExternalAddRef();
}

ULONG CMReportFace::releaseDocument()
{
    CSDoc* parent = m_document.getParentDocument();
    const ULONG count = m_document.ExternalRelease();
    if (parent)
        parent->ExternalRelease();
    return count;
}

// ---- IUnknown and IDispatch of XReport ----

HRESULT CMReportFace::XReport::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryDocument(iid, object);
}

ULONG CMReportFace::XReport::AddRef()
{
    return outer()->addRefDocument();
}

ULONG CMReportFace::XReport::Release()
{
    return outer()->releaseDocument();
}

HRESULT CMReportFace::XReport::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT CMReportFace::XReport::GetTypeInfo(UINT, LCID locale, ITypeInfo** typeInfo)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    if (FAILED(CSModule::lookupTypeInfo(locale, outer()->m_document.getDispatchIID(), typeInfo)) || !*typeInfo) {
        *typeInfo = nullptr;
        return reportTypeElementNotFound;
    }
    return S_OK;
}

HRESULT CMReportFace::XReport::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    return outer()->m_document.getIDsOfNames(iid, names, count, locale, ids);
}

HRESULT CMReportFace::XReport::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
    VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    if (member == reportForwardedMember)
        member = reportDocumentMember;
    return outer()->m_document.invoke(member, iid, locale, flags, parameters, result, exception, argumentError);
}

// ---- IReport ----

HRESULT CMReportFace::XReport::get_Parent(IReport** report)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDReportDocument& document = outer()->m_document;
    if (document.isTopLevel())
        return S_OK;
    // Subreports are not nested: the top-level document is the parent.
    return document.getTopLevelDocument()->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}

HRESULT CMReportFace::XReport::get_Areas(IAreas** areas)
{
    const AutomationLock lock;
    if (!outer()->definition() || !areas)
        return E_POINTER;
    *areas = nullptr;
    auto* made = new (std::nothrow) CMAreas(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *areas = made->getAreas();
    return S_OK;
}

HRESULT CMReportFace::XReport::get_VerifyOnEveryPrint(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    RDReportDefinition* definition = outer()->definition();
    if (!definition || !value)
        return E_POINTER;
    *value = reportBool(definition->getReportOptions().getVerifyOnEveryPrint() != 0);
    return S_OK;
}

HRESULT CMReportFace::XReport::put_VerifyOnEveryPrint(VARIANT_BOOL value)
{
    const AutomationLock lock;
    RDReportDefinition* definition = outer()->definition();
    if (!definition)
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    const uint16_t flag = value != 0 ? 1 : 0;
    RDReportOptions& options = definition->getReportOptions();
    if (options.getVerifyOnEveryPrint() == flag)
        return S_OK;
    options.setVerifyOnEveryPrint(flag);
    RDReportDocument& document = outer()->m_document;
    if (const HRESULT cleaned = document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    document.fireChange(nullptr, HintReportOptionsChanged, nullptr);
    document.setModified(TRUE, FALSE);
    return S_OK;
}

HRESULT CMReportFace::XReport::get_Database(IDatabase** database)
{
    const AutomationLock lock;
    RDReportDefinition* definition = outer()->definition();
    if (!definition || !database)
        return E_POINTER;
    *database = nullptr;
    auto* dataInterface = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
    if (!dataInterface)
        return E_OUTOFMEMORY;
    return queryDatabaseProxy(*dataInterface, database);
}

HRESULT CMReportFace::XReport::get_ParameterFields(IParameterFieldDefinitions** fields)
{
    const AutomationLock lock;
    if (!outer()->definition() || !fields)
        return E_POINTER;
    *fields = nullptr;
    auto* made = new (std::nothrow) CMParameterFieldDefinitions(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *fields = made->getParameterFieldDefinitions();
    return S_OK;
}

HRESULT CMReportFace::XReport::get_ReportAlerts(IReportAlerts** alerts)
{
    const AutomationLock lock;
    if (!outer()->definition() || !alerts)
        return E_POINTER;
    *alerts = nullptr;
    auto* made = new (std::nothrow) CMReportAlerts(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *alerts = made->getReportAlerts();
    return S_OK;
}

HRESULT CMReportFace::XReport::get_PrintingStatus(IPrintingStatus** status)
{
    const AutomationLock lock;
    if (!status)
        return E_POINTER;
    *status = nullptr;
    if (!outer()->definition())
        return E_POINTER;
    auto* made = new (std::nothrow) CMPrintingStatus(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *status = made->getPrintingStatus();
    return S_OK;
}

HRESULT CMReportFace::XReport::get_Application(IApplication** application)
{
    const AutomationLock lock;
    if (!outer()->definition() || !application)
        return E_POINTER;
    *application = nullptr;
    RDReportApplication* owner = outer()->m_document.getTopLevelReportDocument()->getApplication();
    if (!owner)
        return E_POINTER;
    return owner->queryApplicationInterface(IID_IApplication, reinterpret_cast<void**>(application));
}

HRESULT CMReportFace::XReport::get_EnableParameterPrompting(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!outer()->definition() || !value)
        return E_POINTER;
    *value = reportBool(outer()->m_enableParameterPrompting);
    return S_OK;
}

HRESULT CMReportFace::XReport::put_EnableParameterPrompting(VARIANT_BOOL value)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    // A switch of the run, not of the report: no history, no notification.
    outer()->m_enableParameterPrompting = value != 0;
    return S_OK;
}

HRESULT CMReportFace::XReport::get_RecordSortFields(ISortFields** sortFields)
{
    const AutomationLock lock;
    return outer()->makeSortFields(CMSortFields::RecordSorts, sortFields);
}

HRESULT CMReportFace::XReport::get_GroupSortFields(ISortFields** sortFields)
{
    const AutomationLock lock;
    return outer()->makeSortFields(CMSortFields::GroupSorts, sortFields);
}

HRESULT CMReportFace::XReport::get_FieldMappingType(LMFieldMappingType* value)
{
    const AutomationLock lock;
    RDReportDefinition* definition = outer()->definition();
    if (!definition || !value)
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    auto* dataInterface = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
    if (!dataInterface)
        return E_POINTER;
    *value = static_cast<LMFieldMappingType>(dataInterface->getFieldMappingType());
    return S_OK;
}

HRESULT CMReportFace::XReport::put_FieldMappingType(LMFieldMappingType value)
{
    const AutomationLock lock;
    RDReportDefinition* definition = outer()->definition();
    if (!definition)
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    auto* dataInterface = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
    if (!dataInterface)
        return E_POINTER;
    // Stored as it comes, 16 bits wide, without a range check.
    const auto type = static_cast<uint16_t>(value);
    if (dataInterface->getFieldMappingType() == type)
        return S_OK;
    dataInterface->setFieldMappingType(type);
    RDReportDocument& document = outer()->m_document;
    if (const HRESULT cleaned = document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    document.fireChange(nullptr, HintReportSettingsChanged, nullptr);
    document.setModified(TRUE, FALSE);
    return S_OK;
}

// ---- XSupportErrorInfo ----

HRESULT CMReportFace::XSupportErrorInfo::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryDocument(iid, object);
}

ULONG CMReportFace::XSupportErrorInfo::AddRef()
{
    return outer()->addRefDocument();
}

ULONG CMReportFace::XSupportErrorInfo::Release()
{
    return outer()->releaseDocument();
}

HRESULT CMReportFace::XSupportErrorInfo::InterfaceSupportsErrorInfo(REFIID iid)
{
    return iid == IID_IReport ? S_OK : S_FALSE;
}
