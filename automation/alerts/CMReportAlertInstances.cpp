/*
 * Counts how often an alert fired in the data the report currently reads and makes an instance
 * object per requested position. The count is looked up afresh on each call, from the document
 * through its top-level document's data source manager to the data source in use. Positions serve
 * only as a range check, as the instance made is told the document and the alert but not its
 * position. The interface methods take the automation lock; the collection overrides beneath them
 * do not.
 */
#include "automation/alerts/CMReportAlertInstances.h"

#include "automation/alerts/AlertsAutomation.h"
#include "automation/alerts/CMReportAlertInstance.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/alerts/RDReportAlert.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReportAlert.h"

#include <new>

IMPLEMENT_DYNAMIC(CMReportAlertInstances, CSCollection)

namespace {

// The data source the report reads for the parameters it was last given
// (none given: its plain one), as the data engine of its top-level
// document keeps it; none before a reading.
const DSDataSource* readDataSourceOf(RDReportDocument& document)
{
    // The manager comes from the top-level document, but the parameters are looked up for
    // `document` itself, so a nested report finds the source read for it and not its parent's.
    auto* top = AlertReportDocument(document.getTopLevelDocument());
    auto* manager = top ? dynamic_cast<DSEngineDataSourceManager*>(top->getDataSourceManager()) : nullptr;
    if (!manager)
        return nullptr;
    const auto* parameters = dynamic_cast<const DSReportParameters*>(document.getReportParameters());
    const DSDataSourceParameters* given = parameters ? parameters->find(&document) : nullptr;
    if (given)
        return manager->findReadingDataSource(*given);
    // With no parameters given, a set made of this document alone serves as the search key. It
    // lives on the stack, for this lookup only.
    DSDataSourceParameters none(&document, nullptr);
    return manager->findReadingDataSource(none);
}

} // namespace

CMReportAlertInstances::CMReportAlertInstances(CSDoc* document, IReportAlert* alert)
    : CSCollection(document), m_alert(alert)
{
    m_alert->AddRef();
}

CMReportAlertInstances::~CMReportAlertInstances()
{
    m_alert->Release();
}

void* CMReportAlertInstances::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IReportAlertInstances || iid == IID_IDispatch)
        return static_cast<IReportAlertInstances*>(&m_xReportAlertInstances);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

CSCollection* CMReportAlertInstances::createClone()
{
    // The clone's constructor takes its own reference on the alert, and addRefAndLock gives the
    // caller one on the clone. Null when memory runs out.
    auto* clone = new (std::nothrow) CMReportAlertInstances(m_document, m_alert);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMReportAlertInstances::getCount()
{
    const RDReportAlert* alert = AlertOfInterface(m_alert);
    RDReportDocument* document = AlertReportDocument(m_document);
    const DSDataSource* source = alert && document ? readDataSourceOf(*document) : nullptr;
    if (!source)
        return 0;
    return static_cast<int32_t>(source->getAlertTriggerCount(alert, true));
}

IDispatch* CMReportAlertInstances::getItemDispatch(int32_t position)
{
    // With a count of 3, positions 1 to 3 pass, while 0 and 4 give null.
    if (position < 1 || position > getCount())
        return nullptr;
    auto* instance = new (std::nothrow) CMReportAlertInstance(m_document, m_alert);
    if (!instance)
        return nullptr;
    instance->addRefAndLock();
    return instance->getReportAlertInstance();
}

HRESULT CMReportAlertInstances::XReportAlertInstances::get__NewEnum(IUnknown** enumerator)
{
    AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMReportAlertInstances::XReportAlertInstances::get_Item(LONG index, IReportAlertInstance** instance)
{
    AutomationLock lock;
    if (!instance)
        return E_POINTER;
    *instance = nullptr;
    RDReportDefinition* definition = nullptr;
    // For a missing report document getCount() is 0, so without this step the host would get
    // DISP_E_BADINDEX instead of E_POINTER.
    if (HRESULT result = AlertReportDefinition(outer()->m_document, definition); FAILED(result))
        return result;
    if (index < 1 || index > outer()->getCount())
        return DISP_E_BADINDEX;
    auto* made = new (std::nothrow) CMReportAlertInstance(outer()->m_document, outer()->m_alert);
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *instance = made->getReportAlertInstance();
    return S_OK;
}

HRESULT CMReportAlertInstances::XReportAlertInstances::get_Count(LONG* count)
{
    AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    RDReportDefinition* definition = nullptr;
    // A document without a definition is an error, while an alert that is gone gives S_OK with a
    // count of 0.
    if (HRESULT result = AlertReportDefinition(outer()->m_document, definition); FAILED(result))
        return result;
    *count = outer()->getCount();
    return S_OK;
}

HRESULT CMReportAlertInstances::XReportAlertInstances::get_Parent(IReportAlert** alert)
{
    AutomationLock lock;
    if (!alert)
        return E_POINTER;
    *alert = nullptr;
    RDReportDefinition* definition = nullptr;
    if (HRESULT result = AlertReportDefinition(outer()->m_document, definition); FAILED(result))
        return result;
    // The held interface can outlast its alert, so it is handed out only while an alert still
    // stands behind it.
    if (!AlertOfInterface(outer()->m_alert))
        return E_POINTER;
    outer()->m_alert->AddRef();
    *alert = outer()->m_alert;
    return S_OK;
}
