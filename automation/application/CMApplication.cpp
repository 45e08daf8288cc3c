#include "automation/application/CMApplication.h"

#include "automation/application/ApplicationErrors.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "foundation/module/CreatableObjects.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDPrintingProgress.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"

#include <atomic>
#include <new>

IMPLEMENT_DYNCREATE(CMApplication, CSDualWrapperObject)
[[maybe_unused]] const CLSID CMApplication::guid = CreatableClsid::Application;
CMApplicationFactory CMApplication::factory(CreatableClsid::Application, RUNTIME_CLASS(CMApplication), FALSE,
    u"LumoraDesignRunTime.Application.10");

HRESULT CMApplicationFactory::OnCreatedObject(CCmdTarget* object)
{
    auto* application = dynamic_cast<CMApplication*>(object);
    if (!application || application->getCreationStatus() == Status::Ok)
        return S_OK;
    return SetApplicationErrorFromStatus(IID_IApplication, application->getCreationStatus());
}

namespace {

std::atomic<RDDesignerHostInterface*> installedDesignerHost{nullptr};

// An application whose engine could not be made is no owner for a report.
RDReportApplication* makeReportApplication()
{
    auto* application = new (std::nothrow) CMApplication;
    if (application && application->getCreationStatus() != Status::Ok) {
        application->ExternalRelease();
        return nullptr;
    }
    return application;
}

} // namespace

void CMApplication::install()
{
    (void)RDReportApplication::setMaker(makeReportApplication);
}

CMApplication::CMApplication()
{
    m_connectionMap.add(&m_xCommandHelpConnPt);
    initConnectionPointContainer();
    PEApp* module = GetTheApp();
    if (module)
        EnterCriticalSection(&module->getApplicationsLock());
    m_dwRef = 1;
    AfxOleLockApp();
    // A failure to make the engine session reaches the creator through the
    // class factory.
    if (module) {
        if (!module->addApplication(this))
            m_creationStatus = module->getEngineCreationStatus();
        LeaveCriticalSection(&module->getApplicationsLock());
    }
}

CMApplication::~CMApplication()
{
    PEApp* module = GetTheApp();
    if (module)
        EnterCriticalSection(&module->getApplicationsLock());
    AfxOleUnlockApp();
    if (module) {
        module->removeApplication(this);
        LeaveCriticalSection(&module->getApplicationsLock());
    }
}

void CMApplication::addDocument(RDReportDocument* document)
{
    (void)m_reports.add(document);
}

void CMApplication::removeDocument(RDReportDocument* document)
{
    for (int32_t index = 0; index < m_reports.getSize(); ++index)
        if (m_reports.getAt(index) == document) {
            m_reports.removeAt(index);
            return;
        }
}

void CMApplication::attachDocument(RDReportDocument* document)
{
    addDocument(document);
    ExternalAddRef();
    document->setApplication(this);
    if (!document->getDesignerHost())
        document->setDesignerHost(installedDesignerHost.load());
}

RDDesignerHostInterface* CMApplication::setDesignerHost(RDDesignerHostInterface* host)
{
    return installedDesignerHost.exchange(host);
}

RDReportDocument* CMApplication::getReportDocument(int32_t index) const
{
    if (index < 0 || index >= m_reports.getSize())
        return nullptr;
    return static_cast<RDReportDocument*>(m_reports.getAt(index));
}

int32_t CMApplication::getReportCount() const
{
    return m_reports.getSize();
}

uint32_t CMApplication::getReportPrintingProgress(int32_t index, bool& hasDefinition, int32_t& progress)
{
    RDReportDocument* document = getReportDocument(index);
    hasDefinition = document && document->getReportDefinition();
    progress = 0;
    if (!hasDefinition)
        return Status::Ok;
    // A report printed outside its supervisor counts as printing while its
    // edit-mode word says so; otherwise the supervisor's last progress.
    const CMPrintingSupervisor* supervisor = document->findPrintingSupervisor();
    if (IsReportPrinting(*document))
        progress = lmPrintingInProgress;
    else
        progress = supervisor ? supervisor->getProgress() : lmPrintingNotStarted;
    return Status::Ok;
}

int32_t CMApplication::fireCommandHelp(DWORD helpData)
{
    POSITION position = m_xCommandHelpConnPt.getStartPosition();
    while (position) {
        auto* sink = static_cast<IDCommandHelp*>(m_xCommandHelpConnPt.getNextConnection(position));
        if (!sink)
            continue;
        if (HRESULT result = sink->commandHelp(helpData))
            return result;
    }
    return 0;
}

const CSConnectionMap* CMApplication::getConnectionMap() const
{
    return &m_connectionMap;
}

void* CMApplication::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IApplication || iid == IID_IDispatch)
        return static_cast<IApplication*>(&m_xApplication);
    if (iid == IID_IDApplication)
        return static_cast<IDApplication*>(&m_xDesignerApplication);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

RDReportDocument* CMApplication::createAttachedDocument()
{
    auto* document = static_cast<RDReportDocument*>(RUNTIME_CLASS(RDReportDocument)->CreateObject());
    if (!document)
        return nullptr;
    attachDocument(document);
    return document;
}

IReport* CMApplication::reportOf(RDReportDocument* document)
{
    return static_cast<IReport*>(document->GetInterface(IID_IReport));
}

// ---- IDApplication's IUnknown ----

HRESULT CMApplication::XDesignerApplication::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG CMApplication::XDesignerApplication::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG CMApplication::XDesignerApplication::Release()
{
    return outer()->ExternalRelease();
}
