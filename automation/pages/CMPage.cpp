/*
 * Gives a host one page of a report: its number, whether it is the last, and its content as EPF or
 * HTML. The object stores only the page number and a reference on its generator; the results come
 * from the document's printing supervisor at each call. Members that need the supervisor go
 * through `viewOf`, which also has the generator fill in the locator that tells the supervisor
 * which view the page belongs to. HTML takes a second step, in which the generator's page engine
 * translates a rendered EPF file.
 */
#include "automation/pages/CMPage.h"

#include "automation/pages/CMPageEngine.h"
#include "automation/pages/CMPageGenerator.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/PrintingSupervisorOf.h"
#include "automation/shared/AutomationReportDocument.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/files/TemporaryFiles.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IPageGenerator.h"
#include "typelib/Lumora/LMValueFormatType.h"


IMPLEMENT_DYNAMIC(CMPage, CSDualWrapperObject)


CMPage::CMPage(CSDoc* document, CMPageGenerator* generator, uint32_t pageNumber)
    : CSDualWrapperObject(document), m_generator(generator), m_pageNumber(pageNumber)
{
    // This reference keeps the generator alive as long as the page, even after the host has
    // released its own. The destructor gives it back under the same null test, so the two must
    // stay paired.
    if (m_generator)
        (void)m_generator->addRefAndLock();
}

CMPage::~CMPage()
{
    if (m_generator)
        (void)m_generator->ExternalRelease();
}

void* CMPage::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IPage || iid == IID_IDispatch)
        return static_cast<IPage*>(&m_xPage);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

// On success both outputs are filled. On failure the locator is left untouched and must not be
// used, which is why callers return at once.
HRESULT CMPage::viewOf(CMPrintingSupervisor*& supervisor, CMPageLocator& locator) const
{
    supervisor = nullptr;
    if (!m_generator)
        return E_POINTER;
    if (const HRESULT result = PrintingSupervisorOf(m_document, true, supervisor); FAILED(result))
        return result;
    m_generator->fillPageLocator(locator);
    return S_OK;
}

// ---- IPage ----

HRESULT CMPage::XPage::get_Parent(IPageGenerator** generator)
{
    const AutomationLock lock;
    if (!generator)
        return E_POINTER;
    *generator = nullptr;
    // The document is tested as well as the generator, since the page's reference keeps the
    // generator alive but not the report.
    if (!DefinedReportDocument(outer()->m_document) || !outer()->m_generator)
        return E_POINTER;
    return outer()->m_generator->queryInterfaceAndLock(IID_IPageGenerator, reinterpret_cast<void**>(generator));
}

HRESULT CMPage::XPage::get_PageNumber(LONG* pageNumber)
{
    const AutomationLock lock;
    if (!pageNumber)
        return E_POINTER;
    *pageNumber = 0;
    // The number is the page's own, so this asks only for a document and, unlike `get_Parent`,
    // works without a generator.
    if (!DefinedReportDocument(outer()->m_document))
        return E_POINTER;
    *pageNumber = static_cast<LONG>(outer()->m_pageNumber);
    return S_OK;
}

HRESULT CMPage::XPage::get_IsLastPage(VARIANT_BOOL* last)
{
    const AutomationLock lock;
    if (!last)
        return E_POINTER;
    *last = VARIANT_FALSE;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result))
        return result;
    // Compared with the page's own number: with a last page of 7, page 7 answers VARIANT_TRUE and
    // page 6 VARIANT_FALSE.
    uint32_t lastPage = 0;
    if (const HRESULT result = supervisor->getLastPageNumber(&locator, CString(), &lastPage, IID_IPage);
        FAILED(result))
        return result;
    *last = lastPage == outer()->m_pageNumber ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMPage::XPage::RenderEPF(LMRenderResultType resultType, VARIANT* pEPFArray)
{
    const AutomationLock lock;
    (void)resultType;
    if (!pEPFArray)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result))
        return result;
    (void)supervisor->setValueFormatOptions(lmAllowComplexFieldFormatting);
    return supervisor->renderPageEPF(&locator, CString(), outer()->m_pageNumber, pEPFArray, IID_IPage);
}

HRESULT CMPage::XPage::RenderHTML(LONG includeDrillDownLinks, LMHTMLPageStyle pageStyle,
    LMHTMLToolbarStyle toolbarStyle, BSTR baseURL, LMRenderResultType resultType, VARIANT* pHTMLArray)
{
    const AutomationLock lock;
    if (!pHTMLArray)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result))
        return result;
    // Tested before anything is rendered, so a refused style leaves no temporary file behind. It
    // comes after `viewOf`, so a missing generator or supervisor is reported ahead of a bad
    // argument.
    if (pageStyle < 0 || pageStyle > CMPageEngine::LargestPageStyle || toolbarStyle < CMPageEngine::FirstToolbarStyle
        || toolbarStyle > CMPageEngine::LastToolbarStyle)
        return E_INVALIDARG;
    CMPageEngine* engine = outer()->m_generator->getPageEngine();
    if (!engine)
        return E_POINTER;
    CString epfPath;
    if (const HRESULT result = supervisor->renderPageToFile(&locator, outer()->m_pageNumber, epfPath, IID_IPage);
        FAILED(result))
        return result;
    CString htmlPath;
    // The link flag is reduced to 0 or 1, so a host passing VARIANT_TRUE, which is -1, gives 1.
    const HRESULT translated = engine->translatePageToHtml(epfPath, htmlPath, outer()->m_generator->getGroupPath(),
        pageStyle, toolbarStyle, includeDrillDownLinks != 0 ? 1 : 0, CString(baseURL));
    // The EPF file is only input to the translation, so it goes before the result is looked at,
    // whether that succeeded or not.
    RemoveFileWithoutAllocating(epfPath);
    if (FAILED(translated))
        return translated;
    // Sets the VARIANT to empty without freeing earlier content, as fits an output argument.
    // Failures before this point leave the host's VARIANT untouched.
    VariantInit(pHTMLArray);
    const HRESULT result
        = CMPrintingSupervisor::resultFromFile(htmlPath, pHTMLArray, static_cast<uint32_t>(resultType));
    // The HTML goes once read, and also when the result type is refused.
    RemoveFileWithoutAllocating(htmlPath);
    return result;
}

HRESULT CMPage::XPage::get_IsMissingTotalPageCount(VARIANT_BOOL* missing)
{
    const AutomationLock lock;
    if (!missing)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    CMPageLocator locator;
    if (const HRESULT result = outer()->viewOf(supervisor, locator); FAILED(result)) {
        *missing = VARIANT_FALSE;
        return result;
    }
    // Starts at 0 because it is copied to the host even when the call fails; a supervisor that
    // fails without setting it thus yields VARIANT_FALSE beside the error. The BOOL is also turned
    // into a VARIANT_BOOL, whose true is -1 and not 1.
    BOOL flag = 0;
    const HRESULT result = supervisor->isMissingTotalPageCount(&locator, outer()->m_pageNumber, &flag, IID_IPage);
    *missing = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}
