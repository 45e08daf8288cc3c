/*
 * Serves a view's pages by asking the document's printing supervisor on each request, with a
 * locator freshly filled from the generator. Host calls enter through the XPages part, which takes
 * the automation lock and forwards to the outer object; getPageItem and getPageCount do the work
 * for both the interface methods and the collection overrides. No page or count is cached here, so
 * the generator reference is the only state the class adds to its base.
 */
#include "automation/pages/CMPages.h"

#include "automation/pages/CMPage.h"
#include "automation/pages/CMPageGenerator.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/PrintingSupervisorOf.h"
#include "automation/shared/AutomationReportDocument.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IPage.h"
#include "typelib/Lumora/IPageGenerator.h"

#include <new>

IMPLEMENT_DYNAMIC(CMPages, CSCollection)

CMPages::CMPages(CSDoc* document, CMPageGenerator* generator) : CSCollection(document), m_generator(generator)
{
    // Balanced by the release in the destructor, so the generator stays alive after the host drops
    // its own reference. Without a generator, page and count requests answer E_POINTER.
    if (m_generator)
        (void)m_generator->addRefAndLock();
}

CMPages::~CMPages()
{
    if (m_generator)
        (void)m_generator->ExternalRelease();
}

void* CMPages::GetInterfaceHook(REFIID iid)
{
    // IDispatch is answered with the IPages part, so late-bound calls reach the same methods as
    // early-bound ones.
    if (iid == IID_IPages || iid == IID_IDispatch)
        return static_cast<IPages*>(&m_xPages);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

CSCollection* CMPages::createClone()
{
    // The constructor takes the clone's own reference on the shared generator, so either
    // collection can go first. The clone is returned with one reference for the caller, or as null
    // when memory runs out.
    auto* clone = new (std::nothrow) CMPages(m_document, m_generator);
    if (clone)
        (void)clone->addRefAndLock();
    return clone;
}

int32_t CMPages::getCount()
{
    LONG count = 0;
    // A zero here can mean an empty view or a failure; only getPageCount tells them apart.
    return SUCCEEDED(getPageCount(&count)) ? count : 0;
}

IDispatch* CMPages::getItemDispatch(int32_t position)
{
    CMPage* page = nullptr;
    if (FAILED(getPageItem(position, page)))
        return nullptr;
    IDispatch* dispatch = nullptr;
    // The query takes a reference of its own, so the one from getPageItem is dropped afterwards on
    // success and failure alike; otherwise the page would leak.
    const HRESULT result = page->queryInterfaceAndLock(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    (void)page->ExternalRelease();
    return SUCCEEDED(result) ? dispatch : nullptr;
}

HRESULT CMPages::getPageItem(LONG index, CMPage*& page)
{
    page = nullptr;
    RDReportDocument* document = DefinedReportDocument(m_document);
    if (!document || !m_generator)
        return E_POINTER;
    // Refused before the supervisor is fetched, so a call during a running job formats nothing.
    if (!document->allowsAutomationChanges())
        return E_ACCESSDENIED;
    // Tested before the unsigned cast below, which would turn -1 into 4294967295 and answer
    // E_INVALIDARG instead.
    if (index < 0)
        return DISP_E_BADINDEX;
    // The supervisor hands page numbers back in 16 bits: a higher one is
    // refused rather than answered for another page.
    if (static_cast<uint32_t>(index) > CMPrintingSupervisor::LargestPageNumber)
        return E_INVALIDARG;
    CMPageLocator locator;
    m_generator->fillPageLocator(locator);
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT result = document->getPrintingSupervisor(&supervisor); FAILED(result))
        return result;
    // Passed in as the page wanted and read back as the page found. Asking for page 9 of a 5-page
    // view returns 5, which differs from the index and ends in DISP_E_BADINDEX.
    uint32_t number = static_cast<uint32_t>(index);
    if (const HRESULT result = supervisor->getPage(&locator, &number, IID_IPages); FAILED(result))
        return result;
    // A page past the end comes back as the last page.
    if (number != static_cast<uint32_t>(index))
        return DISP_E_BADINDEX;
    page = new (std::nothrow) CMPage(m_document, m_generator, number);
    if (!page)
        return E_OUTOFMEMORY;
    (void)page->addRefAndLock();
    return S_OK;
}

HRESULT CMPages::getPageCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!m_generator)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT result = PrintingSupervisorOf(m_document, true, supervisor); FAILED(result))
        return result;
    CMPageLocator locator;
    m_generator->fillPageLocator(locator);
    uint32_t last = 0;
    const HRESULT result = supervisor->getLastPageNumber(&locator, CString(), &last, IID_IPages);
    // The count stays 0 unless the supervisor succeeded, so a failed call hands no partial number
    // to the host.
    if (SUCCEEDED(result))
        *count = static_cast<LONG>(last);
    return result;
}

// ---- IPages ----

HRESULT CMPages::XPages::get__NewEnum(IUnknown** enumerator)
{
    // A local object, so the lock is held until the method has returned its result, on early
    // returns too.
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMPages::XPages::get_Item(LONG index, IPage** page)
{
    const AutomationLock lock;
    if (!page)
        return E_POINTER;
    *page = nullptr;
    CMPage* made = nullptr;
    if (const HRESULT result = outer()->getPageItem(index, made); FAILED(result))
        return result;
    // The reference getPageItem took becomes the caller's.
    *page = made->getPage();
    return S_OK;
}

HRESULT CMPages::XPages::get_Count(LONG* count)
{
    const AutomationLock lock;
    return outer()->getPageCount(count);
}

HRESULT CMPages::XPages::get_Parent(IPageGenerator** generator)
{
    const AutomationLock lock;
    if (!generator)
        return E_POINTER;
    *generator = nullptr;
    if (!DefinedReportDocument(outer()->m_document) || !outer()->m_generator)
        return E_POINTER;
    // The query gives the host a counted reference of its own; the collection's reference is
    // untouched.
    return outer()->m_generator->queryInterfaceAndLock(IID_IPageGenerator, reinterpret_cast<void**>(generator));
}
