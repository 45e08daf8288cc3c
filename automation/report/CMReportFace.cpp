/*
 * Gives a report document its COM side: it maps interface identifiers to parts, forwards reference
 * counts and dispatch calls to the document, and serves the IReport properties. The parts share
 * the document's lifetime, so a reference to one of them is a reference to the document. Most
 * object properties make a new collection on the document and hand over its first reference.
 * Properties that change the report first check for a definition and for permission to edit.
 * install() must have run before documents can make their faces through it.
 */
#include "automation/report/CMReportFace.h"

#include "automation/report/CMFieldMappingEvent.h"
#include "automation/report/CMSectionEventSource.h"
#include "automation/report/ViewerInterfaces.h"

#include "automation/alerts/CMReportAlerts.h"
#include "automation/areas/AreasAutomation.h"
#include "automation/areas/CMAreas.h"
#include "automation/areas/CMSections.h"
#include "automation/fielddefinitions/CMFormulaFieldDefinitions.h"
#include "automation/fielddefinitions/CMGroupNameFieldDefinitions.h"
#include "automation/fielddefinitions/CMRunningTotalFieldDefinitions.h"
#include "automation/fielddefinitions/CMSQLExpressionFieldDefinitions.h"
#include "automation/fielddefinitions/CMSummaryFieldDefinitions.h"
#include "automation/pages/CMPageEngine.h"
#include "automation/pages/CMPrintingStatus.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/parameters/CMParameterFieldDefinitions.h"
#include "automation/sections/CMSortFields.h"
#include "automation/sections/SectionsAutomation.h"
#include "commands/formulas/RDChangeFormulaTextCommand.h"

#include "database/interface/DBDataInterface.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/module/CSModule.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/ObjectInterfaceIds.h"
#include "platform/com/TypeInfo.h"
#include "platform/mfc/core/CException.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDFormulaTextCommandMaker.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IDReport.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/ISections.h"
#include "typelib/Lumora/ISortFields.h"

#include <atomic>
#include <new>

namespace {

constexpr HRESULT reportTypeElementNotFound = MakeHResult(0x8002802Bu);
// The member id that reaches the document as -800.
constexpr DISPID reportForwardedMember = static_cast<DISPID>(0x80010000u);
constexpr DISPID reportDocumentMember = -800;

// VARIANT_TRUE is -1, not 1, so a bool cannot simply be cast.
VARIANT_BOOL reportBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// What an exception leaving the document's dispatch means to the host, in
// a catch block: memory running out is E_OUTOFMEMORY, a framework exception
// its status as error information, anything else E_UNEXPECTED.
HRESULT reportDispatchFailure()
{
    try {
        // Throws the exception being handled again to sort it by type. Outside a catch block there
        // is none, and this would end the process.
        throw;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CMemoryException&) {
        // CMemoryException is itself a CException, so its clause must stand before the general
        // one, or running out of memory would be reported as an ordinary status.
        return E_OUTOFMEMORY;
    } catch (const CException& failure) {
        return SetAutomationErrorFromStatus(IID_IReport, ErrorCodeFromException(failure));
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Null until setDesignerReportMaker is called. It is shared by all reports and atomic, so it can
// be exchanged while another thread asks for a designer report.
std::atomic<CMReportFace::DesignerReportMaker> installedDesignerReportMaker{nullptr};

// Without memory the result is an empty pointer, not an exception.
std::unique_ptr<RDReportAutomationFace> makeReportFace(RDReportDocument& document)
{
    return std::unique_ptr<RDReportAutomationFace>(new (std::nothrow) CMReportFace(document));
}

// The report's database object: the proxy that the definition's data
// interface makes on the first request and keeps.
HRESULT queryDatabaseProxy(DBDataInterface& dataInterface, IDatabase** database)
{
    // The owner keeps the proxy, so repeated requests are answered by the same owner; a missing
    // owner is reported as lack of memory.
    DBDataInterfaceProxyOwner* owner = dataInterface.getProxyOwner();
    if (!owner)
        return E_OUTOFMEMORY;
    return owner->queryProxyInterface(IID_IDatabase, reinterpret_cast<void**>(database));
}

} // namespace

// One constant table serves every face, since the entries are functions that take the face as an
// argument. The first entry also answers IUnknown, so it must keep a part and must not be moved.
// An entry with a null part, as for IOleObject, refuses that interface outright and ends the
// search.
std::span<const CMReportFace::InterfaceMapEntry> CMReportFace::getInterfaceMap()
{
    static constexpr InterfaceMapEntry map[] = {
        {IID_IDispatch, [](CMReportFace& face) -> void* { return static_cast<IReport*>(&face.m_xReport); }},
        {IID_IReport, [](CMReportFace& face) -> void* { return static_cast<IReport*>(&face.m_xReport); }},
        {IID_ISupportErrorInfo,
            [](CMReportFace& face) -> void* { return static_cast<ISupportErrorInfo*>(&face.m_xSupportErrorInfo); }},
        {IID_IPersist,
            [](CMReportFace& face) -> void* { return static_cast<IPersist*>(face.m_persistence.getPersistStorage()); }},
        {IID_IPersistStorage, [](CMReportFace& face) -> void* { return face.m_persistence.getPersistStorage(); }},
        {IID_IProvideClassInfo,
            [](CMReportFace& face) -> void* {
                // The pointer leaves as void*, which carries no type, so it must first be cast to
                // exactly the interface asked for; a different base could lie at another address.
                return static_cast<IProvideClassInfo*>(&face.m_xProvideDynamicClassInfo);
            }},
        {IID_IProvideDynamicClassInfo,
            [](CMReportFace& face) -> void* {
                return static_cast<IProvideDynamicClassInfo*>(&face.m_xProvideDynamicClassInfo);
            }},
        {IID_IPersistStreamInit,
            [](CMReportFace& face) -> void* { return face.m_persistence.getPersistStreamInit(); }},
        {IID_ILumoraReportSource,
            [](CMReportFace& face) -> void* { return face.m_viewerSource.getReportSource(); }},
        {IID_ILumoraReportProperties,
            [](CMReportFace& face) -> void* { return face.m_viewerProperties.getReportProperties(); }},
        {IID_ILumoraReportPrinterPort,
            [](CMReportFace& face) -> void* { return face.m_viewerPrinting.getPrinterPort(); }},
        {IID_ILumoraReportPrinterPortEx,
            [](CMReportFace& face) -> void* { return face.m_viewerPrinting.getPrinterPortEx(); }},
        {IID_IOleObject, nullptr},
        {IID_ILumoraReportExport, [](CMReportFace& face) -> void* { return face.m_viewerPrinting.getExport(); }},
        {IID_ILumoraReportSourceEx,
            [](CMReportFace& face) -> void* { return face.m_viewerSource.getReportSourceEx(); }},
        {IID_ILumoraReportSourceEx2,
            [](CMReportFace& face) -> void* { return face.m_viewerSource.getReportSourceEx2(); }},
        {IID_ILumoraReportSourceProperties4,
            [](CMReportFace& face) -> void* { return face.m_viewerProperties.getSourceProperties(); }},
        {IID_IDReport, [](CMReportFace& face) -> void* { return face.getDesignerReport(); }},
        {IID_IConnectionPointContainer,
            [](CMReportFace& face) -> void* {
                // The container belongs to the document, so sinks connected here are the
                // document's own.
                return static_cast<IConnectionPointContainer*>(&face.m_document.getConnectionPointContainer());
            }},
    };
    return map;
}

// Interfaces that are answered but do not appear in the span getInterfaceMap() returns.
// getInterface calls these entries without a null test, so each needs a part.
std::span<const CMReportFace::InterfaceMapEntry> CMReportFace::getFurtherInterfaces()
{
    static constexpr InterfaceMapEntry further[] = {
        {IID_IPersistFile, [](CMReportFace& face) -> void* { return face.m_persistence.getPersistFile(); }},
    };
    return further;
}

// The face only refers to its document and counts no references itself, so it must not be used
// after the document is gone.
CMReportFace::CMReportFace(RDReportDocument& document) : m_document(document) {}

namespace {

// Only makes the command and does not run it; null means there was no memory.
CSCommand* makeFormulaTextCommand(RDReportDocument& document, RDFieldDefinitionInterface& formula,
    const CString& text, uint32_t syntax)
{
    return new (std::nothrow) RDChangeFormulaTextCommand(&document, &formula, text, syntax);
}

} // namespace

void CMReportFace::install()
{
    (void)RDReportAutomationFace::setMaker(makeReportFace);
    // The report's areas answer IArea and its sections ISection from the
    // first request on; a section whose object a client holds hears its
    // Format event.
    InstallAreaAutomation();
    InstallSectionAutomation();
    CMSectionEventSource::install();
    // A report of the event mapping type asks its sinks to map its fields.
    CMFieldMappingEvent::install();
    // Every document makes its printing supervisor on the first request.
    InstallPrintingSupervisors();
    // A formula edited in the formula workshop comes back as a command.
    (void)RDFormulaTextCommandMaker::install(makeFormulaTextCommand);
}

// Returns the maker installed before, so a caller can put it back later. Null turns the designer
// interface off for reports that have not made theirs yet; a part already made stays in use.
CMReportFace::DesignerReportMaker CMReportFace::setDesignerReportMaker(DesignerReportMaker maker)
{
    return installedDesignerReportMaker.exchange(maker);
}

// The part is made on the first request and then kept, so later requests get the same interface. A
// failure is not remembered: the next request tries again, for example after a maker has been
// installed.
void* CMReportFace::getDesignerReport()
{
    if (!m_designerReport) {
        const DesignerReportMaker maker = installedDesignerReportMaker.load();
        if (!maker)
            return nullptr;
        m_designerReport = maker(*this);
        if (!m_designerReport)
            return nullptr;
    }
    return m_designerReport->getInterface();
}

// Finds the part for an identifier and takes no reference on it; null means the interface is not
// supported. The main table is searched first, then the further interfaces.
void* CMReportFace::getInterface(REFIID iid)
{
    const std::span<const InterfaceMapEntry> map = getInterfaceMap();
    // COM requires the same IUnknown pointer on every request for one object, so it is always
    // taken from the first entry.
    if (iid == IID_IUnknown)
        return map.front().part(*this);
    for (const InterfaceMapEntry& entry : map)
        if (entry.iid == iid)
            return entry.part ? entry.part(*this) : nullptr;
    for (const InterfaceMapEntry& entry : getFurtherInterfaces())
        if (entry.iid == iid)
            return entry.part(*this);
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

// E_POINTER means no definition, E_ACCESSDENIED a report that may not be changed. In the second
// case `report` is already set, so callers must go by the result and not by the pointer.
HRESULT CMReportFace::editableDefinition(RDReportDefinition*& report) const
{
    report = definition();
    if (!report)
        return E_POINTER;
    return isEditAllowed() ? S_OK : E_ACCESSDENIED;
}

// Checks in the same order as editableDefinition, then asks the document for its supervisor.
// `supervisor` is null after either refusal made here.
HRESULT CMReportFace::changingSupervisor(CMPrintingSupervisor*& supervisor)
{
    supervisor = nullptr;
    if (!definition())
        return E_POINTER;
    if (!isEditAllowed())
        return E_ACCESSDENIED;
    return m_document.getPrintingSupervisor(&supervisor);
}

// Serves both sort collections; `recordSorts` is the only thing that tells the record sorts from
// the group sorts.
HRESULT CMReportFace::makeSortFields(int16_t recordSorts, ISortFields** sortFields)
{
    if (!sortFields)
        return E_POINTER;
    *sortFields = nullptr;
    if (!definition())
        return E_POINTER;
    auto* made = new (std::nothrow) CMSortFields(&m_document, recordSorts);
    if (!made)
        return E_OUTOFMEMORY;
    // This reference goes to the caller with the pointer, and the caller's Release gives it back.
    made->addRefAndLock();
    *sortFields = made->getSortFields();
    return S_OK;
}

// A subreport's references hold its main report too, so that a host that
// keeps only a subreport keeps the whole report alive.
HRESULT CMReportFace::queryDocument(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    return m_document.queryInterfaceAndActivate(iid, object);
}

// The document's lock count is the reference count of every part that forwards here, so a client
// holding any of them keeps the document.
ULONG CMReportFace::addRefDocument()
{
    return m_document.lock();
}

// A subreport's document that its report let go deletes itself at its last
// client's release, as a closed report that waited for its clients does.
ULONG CMReportFace::releaseDocument()
{
    return m_document.unlock();
}

// ---- IUnknown and IDispatch of XReport ----

HRESULT CMReportFace::XReport::QueryInterface(REFIID iid, void** object)
{
    // Asking the document, not this part, keeps all parts one COM object: each can be reached from
    // any other.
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

// One type description is on offer, the one GetTypeInfo returns.
HRESULT CMReportFace::XReport::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

// The index is ignored, so any index gets the same description, that of the document's dispatch
// interface.
HRESULT CMReportFace::XReport::GetTypeInfo(UINT, LCID locale, ITypeInfo** typeInfo)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    // A lookup that succeeds without giving a description counts as failed too. The out argument
    // is cleared again because the lookup may have written to it.
    if (FAILED(CSModule::lookupTypeInfo(locale, outer()->m_document.getDispatchIID(), typeInfo)) || !*typeInfo) {
        *typeInfo = nullptr;
        return reportTypeElementNotFound;
    }
    return S_OK;
}

HRESULT CMReportFace::XReport::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    // A C++ exception must not cross the COM boundary into the host, so it is turned into an
    // HRESULT here.
    try {
        return outer()->m_document.getIDsOfNames(iid, names, count, locale, ids);
    } catch (...) {
        return reportDispatchFailure();
    }
}

HRESULT CMReportFace::XReport::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
    VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    // One member id is translated on its way to the document: 0x80010000 arrives as -800, and
    // other ids go through unchanged.
    if (member == reportForwardedMember)
        member = reportDocumentMember;
    try {
        return outer()->m_document.invoke(member, iid, locale, flags, parameters, result, exception, argumentError);
    } catch (...) {
        return reportDispatchFailure();
    }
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
    // A main report has no parent and says so with S_OK and a null pointer, so clients must test
    // the pointer as well as the result.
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
    // A new collection is made on each request, so two reads of the property give two objects on
    // the same document.
    auto* made = new (std::nothrow) CMAreas(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *areas = made->getAreas();
    return S_OK;
}

HRESULT CMReportFace::XReport::get_Sections(ISections** sections)
{
    const AutomationLock lock;
    if (!sections)
        return E_POINTER;
    *sections = nullptr;
    if (!outer()->definition())
        return E_POINTER;
    auto* made = new (std::nothrow) CMSections(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *sections = made->getSections();
    return S_OK;
}

// The common path for field collections: clear the out argument, check the definition, make the
// collection and hand over its first reference. The caller names the Collection class, the
// interface type follows from the arguments, and `face` is the member function that yields it. For
// formula fields these are CMFormulaFieldDefinitions and getFormulaFieldDefinitions.
template <class Collection, class Fields>
HRESULT CMReportFace::makeFieldCollection(Fields** fields, Fields* (Collection::*face)())
{
    if (!fields)
        return E_POINTER;
    *fields = nullptr;
    if (!definition())
        return E_POINTER;
    // The allocation gives null instead of throwing, so a lack of memory leaves as E_OUTOFMEMORY
    // with *fields still null.
    auto* made = new (std::nothrow) Collection(&m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *fields = (made->*face)();
    return S_OK;
}

template <class Fields>
HRESULT CMReportFace::fieldDefinitionsToCome(Fields** fields) const
{
    if (!fields)
        return E_POINTER;
    *fields = nullptr;
    return definition() ? E_NOTIMPL : E_POINTER;
}

HRESULT CMReportFace::XReport::get_FormulaFields(IFormulaFieldDefinitions** fields)
{
    const AutomationLock lock;
    return outer()->makeFieldCollection<CMFormulaFieldDefinitions>(fields,
        &CMFormulaFieldDefinitions::getFormulaFieldDefinitions);
}

HRESULT CMReportFace::XReport::get_GroupNameFields(IGroupNameFieldDefinitions** fields)
{
    const AutomationLock lock;
    return outer()->makeFieldCollection<CMGroupNameFieldDefinitions>(fields,
        &CMGroupNameFieldDefinitions::getGroupNameFieldDefinitions);
}

// Follows the same steps as makeFieldCollection, written out for this collection.
HRESULT CMReportFace::XReport::get_SummaryFields(ISummaryFieldDefinitions** fields)
{
    const AutomationLock lock;
    if (!outer()->definition() || !fields)
        return E_POINTER;
    *fields = nullptr;
    auto* made = new (std::nothrow) CMSummaryFieldDefinitions(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *fields = made->getSummaryFieldDefinitions();
    return S_OK;
}

HRESULT CMReportFace::XReport::get_RunningTotalFields(IRunningTotalFieldDefinitions** fields)
{
    const AutomationLock lock;
    if (!outer()->definition() || !fields)
        return E_POINTER;
    *fields = nullptr;
    auto* made = new (std::nothrow) CMRunningTotalFieldDefinitions(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *fields = made->getRunningTotalFieldDefinitions();
    return S_OK;
}

HRESULT CMReportFace::XReport::get_SQLExpressionFields(ISQLExpressionFieldDefinitions** fields)
{
    const AutomationLock lock;
    return outer()->makeFieldCollection<CMSQLExpressionFieldDefinitions>(fields,
        &CMSQLExpressionFieldDefinitions::getSQLExpressionFieldDefinitions);
}

// The member pointer picks the option, so this getter and the setter below are bound to the same
// field of RDReportOptions.
HRESULT CMReportFace::XReport::get_VerifyOnEveryPrint(VARIANT_BOOL* value)
{
    return outer()->getOptionFlag(&RDReportOptions::verifyOnEveryPrint, value);
}

HRESULT CMReportFace::XReport::put_VerifyOnEveryPrint(VARIANT_BOOL value)
{
    return outer()->putOptionFlag(&RDReportOptions::verifyOnEveryPrint, value, OptionEffect::OptionsHintThenModified);
}

HRESULT CMReportFace::XReport::get_Database(IDatabase** database)
{
    const AutomationLock lock;
    RDReportDefinition* definition = outer()->definition();
    if (!definition || !database)
        return E_POINTER;
    *database = nullptr;
    // The cast gives null both when the definition has no data interface and when it has one of
    // another kind.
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

// The engine object is new on each request and works on this document, which for a subreport is
// the subreport itself and not its main report.
HRESULT CMReportFace::XReport::get_PageEngine(IPageEngine** engine)
{
    const AutomationLock lock;
    if (!engine)
        return E_POINTER;
    *engine = nullptr;
    if (!outer()->definition())
        return E_POINTER;
    auto* made = new (std::nothrow) CMPageEngine(&outer()->m_document);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *engine = made->getPageEngine();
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
    // The application is asked of the top-level document, so a subreport answers with the
    // application of its main report.
    RDReportApplication* owner = outer()->m_document.getTopLevelReportDocument()->getApplication();
    if (!owner)
        return E_POINTER;
    // The query itself supplies the reference the caller receives, so none is added here.
    return owner->queryApplicationInterface(IID_IApplication, reinterpret_cast<void**>(application));
}

HRESULT CMReportFace::XReport::get_EnableParameterPrompting(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!outer()->definition() || !value)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    // Any result other than S_OK returns here, success codes included, so the supervisor is used
    // only after a plain S_OK.
    if (const HRESULT result = outer()->m_document.getPrintingSupervisor(&supervisor))
        return result;
    *value = reportBool(supervisor->isParameterPromptingEnabled());
    return S_OK;
}

// Needs permission to edit although the switch is not part of the report. Any value other than 0
// turns prompting on, so 1 works as well as VARIANT_TRUE.
HRESULT CMReportFace::XReport::put_EnableParameterPrompting(VARIANT_BOOL value)
{
    const AutomationLock lock;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT result = outer()->m_document.getPrintingSupervisor(&supervisor))
        return result;
    // A switch of the runs, kept by the supervisor that runs them, not of
    // the report: no history, no notification.
    supervisor->setParameterPromptingEnabled(value != 0);
    return S_OK;
}

// Checks and creation are left to makeSortFields; the constant alone makes this the record sorts.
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
    // Reading the type is refused as well while the report may not be changed.
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    auto* dataInterface = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
    if (!dataInterface)
        return E_POINTER;
    *value = static_cast<LMFieldMappingType>(dataInterface->getFieldMappingType());
    return S_OK;
}

// Stores the type, clears the history, then announces the change and marks the report as modified.
// Setting the type already in force does none of this.
HRESULT CMReportFace::XReport::put_FieldMappingType(LMFieldMappingType value)
{
    const AutomationLock lock;
    RDReportDefinition* definition = nullptr;
    if (const HRESULT editable = outer()->editableDefinition(definition); FAILED(editable))
        return editable;
    auto* dataInterface = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
    if (!dataInterface)
        return E_POINTER;
    // Stored as it comes, 16 bits wide, without a range check.
    const auto type = static_cast<uint16_t>(value);
    // The comparison uses the narrowed value, as that is what would be stored: 65537 becomes 1 and
    // counts as no change when the type is 1.
    if (dataInterface->getFieldMappingType() == type)
        return S_OK;
    dataInterface->setFieldMappingType(type);
    RDReportDocument& document = outer()->m_document;
    if (const HRESULT cleaned = document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    // Reached only when the type has changed and the history has been cleared.
    document.fireChange(nullptr, HintReportSettingsChanged, nullptr);
    document.setModified(TRUE, FALSE);
    return S_OK;
}

// Read straight from the document without a check for a definition, so it is answered even when
// the report has none.
HRESULT CMReportFace::XReport::get_FormulaSyntax(LMFormulaSyntax* syntax)
{
    const AutomationLock lock;
    if (!syntax)
        return E_POINTER;
    *syntax = static_cast<LMFormulaSyntax>(outer()->m_document.getFormulaSyntax());
    return S_OK;
}

// The syntax the document recorded last, which may differ from the one get_FormulaSyntax returns;
// it too needs no definition.
HRESULT CMReportFace::XReport::get_LastGetFormulaSyntax(LMFormulaSyntax* syntax)
{
    const AutomationLock lock;
    if (!syntax)
        return E_POINTER;
    *syntax = static_cast<LMFormulaSyntax>(outer()->m_document.getLastFormulaSyntax());
    return S_OK;
}

// The pages need an update when the document holds no format information: a count of 0 gives TRUE,
// a count of 3 FALSE.
HRESULT CMReportFace::XReport::get_NeedUpdatePages(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    if (!value)
        return E_POINTER;
    *value = reportBool(outer()->m_document.getFormatInfoCount() == 0);
    return S_OK;
}

// ---- XSupportErrorInfo ----

HRESULT CMReportFace::XSupportErrorInfo::QueryInterface(REFIID iid, void** object)
{
    // This part forwards its three IUnknown methods as XReport does, so a client holding only the
    // error interface still keeps the document alive.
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

// Only IReport is named, the interface under which this face records its error information.
// S_FALSE is a success code, so callers must compare with S_OK and not use SUCCEEDED.
HRESULT CMReportFace::XSupportErrorInfo::InterfaceSupportsErrorInfo(REFIID iid)
{
    return iid == IID_IReport ? S_OK : S_FALSE;
}
