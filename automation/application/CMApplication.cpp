#include "automation/application/CMApplication.h"

#include "foundation/module/CreatableObjects.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNCREATE(CMApplication, CSDualWrapperObject)
IMPLEMENT_OLECREATE(CMApplication, u"LumoraDesignRunTime.Application.10", CreatableClsid::Application)

CMApplication::CMApplication()
{
    m_connectionMap.add(&m_xCommandHelpConnPt);
    initConnectionPointContainer();
    PEApp* module = GetTheApp();
    if (module)
        EnterCriticalSection(&module->getApplicationsLock());
    m_dwRef = 1;
    AfxOleLockApp();
    // A failure to make the engine session is not the creator's concern.
    if (module) {
        (void)module->addApplication(this);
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
    // The printing supervisor belongs to page production, not built yet.
    return ReportError(Status::NotSupported);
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
