/*
 * Answers a host's requests for group trees, page generators and rendering options through the
 * printing supervisor of the report document. The interface methods take the automation lock and
 * then call helpers of the outer object that take none themselves; a page generator that already
 * holds the lock calls the same helpers for its own view. A group tree becomes HTML in two steps:
 * the supervisor renders an ETF file, and the translator here reads it back and writes an HTML
 * file. Option values are range-checked here but kept in the supervisor.
 */
#include "automation/pages/CMPageEngine.h"

#include "automation/pages/CMPageGenerator.h"
#include "automation/pages/CMPageLocator.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/PageHtml.h"
#include "automation/pages/PrintingSupervisorOf.h"
#include "automation/pages/ReadFileIntoByteArray.h"
#include "automation/pages/RenderedFile.h"
#include "automation/pages/TotallerHtml.h"
#include "automation/shared/AutomationReportDocument.h"
#include "data/totals/DSTotallerStream.h"
#include "engines/exportlibs/pdf/EpfPageReader.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TemporaryFiles.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IReport.h"

#include <new>
#include <string>

IMPLEMENT_DYNAMIC(CMPageEngine, CSDualWrapperObject)

CMPageEngine::CMPageEngine(CSDoc* document) : CSDualWrapperObject(document) {}

// The pointer travels as void*, so each cast has to name the exact interface the caller will use.
// IDispatch gets the same pointer as IPageEngine because the interface is dual; other identifiers
// go to the base class.
void* CMPageEngine::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IPageEngine || iid == IID_IDispatch)
        return static_cast<IPageEngine*>(&m_xPageEngine);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

// Asks without the guard, so options can be read and finished page files translated while a job
// runs.
HRESULT CMPageEngine::supervisorOf(CMPrintingSupervisor*& supervisor) const
{
    return PrintingSupervisorOf(m_document, false, supervisor);
}

HRESULT CMPageEngine::editableSupervisorOf(CMPrintingSupervisor*& supervisor) const
{
    return PrintingSupervisorOf(m_document, true, supervisor);
}

namespace {

// `html` in a new "htm" rendering file whose path `htmlFile` takes; on a
// failure no file is left and the status goes out as error info.
HRESULT writePageEngineHtmlFile(const std::string& html, CString& htmlFile)
{
    RenderedFile file;
    uint32_t status = file.create(u"htm");
    if (!status)
        status = file.write(reinterpret_cast<const uint8_t*>(html.data()), html.size());
    if (status)
        return SetAutomationErrorFromStatus(IID_IPageEngine, status);
    // Until keep() the file goes away with the RenderedFile object, as on the early return above;
    // from here on the caller has to delete it. The path is set only now, so a failure leaves
    // `htmlFile` alone.
    htmlFile = file.keep();
    return S_OK;
}

} // namespace

HRESULT CMPageEngine::translateTotallerToHtml(const CString& etfFile, CString& htmlFile,
    const std::vector<uint32_t>& rootGroupPath, const std::vector<uint32_t>& openGroupPath,
    uint16_t includeDrillDownLinks, const CString& baseURL)
{
    htmlFile.Empty();
    try {
        std::vector<uint8_t> bytes;
        DSTotallerStreamContent content;
        // A status of 0 is success, so the bytes are parsed only after a good read. Either failure
        // is reported under IPageEngine, even when a page generator started the request.
        uint32_t status = ReadWholeFile(etfFile, bytes);
        if (!status)
            status = ReadTotallerStream(bytes.data(), bytes.size(), content);
        if (status)
            return SetAutomationErrorFromStatus(IID_IPageEngine, status);
        TotallerHtmlRequest request;
        request.rootGroupPath = rootGroupPath;
        request.openGroupPath = openGroupPath;
        request.drillDownLinks = includeDrillDownLinks != 0;
        request.baseURL = baseURL;
        return writePageEngineHtmlFile(TotallerStreamToHtml(content, request), htmlFile);
    } catch (const std::bad_alloc&) {
        // No exception may cross a COM boundary. The conversion here also lets
        // renderTotallerHTMLForView get to the removal of its ETF file when memory runs out.
        return E_OUTOFMEMORY;
    }
}

HRESULT CMPageEngine::translatePageToHtml(const CString& epfFile, CString& htmlFile,
    const std::vector<uint32_t>& groupPath, int32_t pageStyle, int32_t toolbarStyle, uint16_t includeDrillDownLinks,
    const CString& baseURL)
{
    htmlFile.Empty();
    // Tested before the supervisor is looked up or the file is read: page style 5 or toolbar style
    // 0 fails at once.
    if (pageStyle < 0 || pageStyle > LargestPageStyle || toolbarStyle < FirstToolbarStyle
        || toolbarStyle > LastToolbarStyle)
        return E_INVALIDARG;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = supervisorOf(supervisor); FAILED(found))
        return found;
    try {
        std::vector<uint8_t> bytes;
        if (const uint32_t status = ReadWholeFile(epfFile, bytes))
            return SetAutomationErrorFromStatus(IID_IPageEngine, status);
        // The page's numbers are as wide as the supervisor's options had
        // them written.
        uint32_t extras = 0;
        (void)supervisor->getEncapsulationOptions().lookupOrZero(EPOptionCssClass, extras);
        // The width comes from the option word, not from the file. With the WideNumbers bit clear,
        // or `extras` left at 0, the reader expects narrow numbers, so the options must not change
        // between the writing of the page file and this read.
        lmxfpdf::EpfPageReader reader((extras & PFPageExtras::WideNumbers) != 0);
        lmxfpdf::EpfPage page;
        if (!reader.read(bytes.data(), bytes.size(), page))
            return SetAutomationErrorFromStatus(IID_IPageEngine,
                ReportError(Status::InvalidTlvRecord, 0, CString::FromUtf8(reader.error())));
        PageHtmlRequest request;
        request.groupPath = groupPath;
        request.pageStyle = pageStyle;
        request.toolbarStyle = toolbarStyle;
        request.drillDownLinks = includeDrillDownLinks != 0;
        request.baseURL = baseURL;
        return writePageEngineHtmlFile(EncapsulatedPageToHtml(page, request), htmlFile);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CMPageEngine::renderTotallerETFForView(const CMPageLocator* locator, const VARIANT& rootGroupPath,
    int32_t startingChildNumber, int16_t pastRootLevels, const VARIANT& maxNodeCount, VARIANT* result, REFIID iid)
{
    if (!result)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = editableSupervisorOf(supervisor); FAILED(found))
        return found;
    std::vector<uint32_t> root;
    if (const HRESULT converted = GroupPathFromVariant(rootGroupPath, root, 0); FAILED(converted))
        return converted;
    // Reached only after the guard and the path conversion, whose failures leave the caller's
    // variant untouched. VariantInit frees nothing: a value still in the variant is overwritten,
    // not released.
    VariantInit(result);
    return supervisor->renderTotallerETF(locator, CString(), root, startingChildNumber, pastRootLevels, maxNodeCount,
        result, iid);
}

HRESULT CMPageEngine::renderTotallerHTMLForView(const CMPageLocator* locator, const VARIANT& rootGroupPath,
    int32_t startingChildNumber, int16_t pastRootLevels, const VARIANT& maxNodeCount, const VARIANT& openGroupPath,
    LONG includeDrillDownLinks, const CString& baseURL, uint32_t resultType, VARIANT* result, REFIID iid)
{
    if (!result)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = editableSupervisorOf(supervisor); FAILED(found))
        return found;
    try {
        // Both paths are converted before anything is rendered, so a path that cannot be converted
        // costs no temporary file.
        std::vector<uint32_t> open;
        if (const HRESULT converted = GroupPathFromVariant(openGroupPath, open, 0); FAILED(converted))
            return converted;
        std::vector<uint32_t> root;
        if (const HRESULT converted = GroupPathFromVariant(rootGroupPath, root, 0); FAILED(converted))
            return converted;
        CString etfFile;
        if (const HRESULT rendered = supervisor->renderTotallerToFile(locator, root, startingChildNumber,
                pastRootLevels, maxNodeCount, etfFile, iid);
            FAILED(rendered))
            return rendered;
        CString htmlFile;
        // The flag is reduced to 1 or 0 because the parameter has 16 bits: a LONG of 65536 would
        // otherwise narrow to 0 and switch the links off.
        const HRESULT translated = translateTotallerToHtml(etfFile, htmlFile, root, open,
            includeDrillDownLinks ? 1 : 0, baseURL);
        // The ETF file is only an intermediate, so it goes before the outcome is looked at;
        // testing first would leave it behind after a failed translation.
        RemoveFileWithoutAllocating(etfFile);
        if (FAILED(translated))
            return translated;
        VariantInit(result);
        const HRESULT read = CMPrintingSupervisor::resultFromFile(htmlFile, result, resultType);
        // The HTML was made for this answer: it goes whether or not it was
        // handed over.
        RemoveFileWithoutAllocating(htmlFile);
        return read;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

template <typename Option>
HRESULT CMPageEngine::readOption(Option* options, HRESULT (CMPrintingSupervisor::*getter)(uint32_t*) const) const
{
    if (!options)
        return E_POINTER;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT found = supervisorOf(supervisor); FAILED(found))
        return found;
    // The getter's result is not looked at, so this 0 is what the host gets if the getter writes
    // nothing.
    uint32_t value = 0;
    (void)(supervisor->*getter)(&value);
    *options = static_cast<Option>(value);
    return S_OK;
}

HRESULT CMPageEngine::writeOption(uint32_t options, uint32_t first, uint32_t last, bool guarded,
    HRESULT (CMPrintingSupervisor::*setter)(uint32_t)) const
{
    CMPrintingSupervisor* supervisor = nullptr;
    // The lookup comes before the range test: a guarded option set during a job gives
    // E_ACCESSDENIED even when the value is out of range too.
    if (const HRESULT found = guarded ? editableSupervisorOf(supervisor) : supervisorOf(supervisor); FAILED(found))
        return found;
    // The unsigned comparison also catches negative enumeration values: -1 arrives as 4294967295
    // and lies above `last`. For the image options, with bounds 1 and 2, both 0 and 3 are refused.
    if (options < first || options > last)
        return E_INVALIDARG;
    return (supervisor->*setter)(options);
}

// ---- IPageEngine ----

HRESULT CMPageEngine::XPageEngine::get_ImageOptions(LMImageType* options)
{
    const AutomationLock lock;
    return outer()->readOption(options, &CMPrintingSupervisor::getImageOptions);
}

HRESULT CMPageEngine::XPageEngine::put_ImageOptions(LMImageType options)
{
    const AutomationLock lock;
    // Guarded, unlike the other two options: the image type cannot be changed while the report
    // prints.
    return outer()->writeOption(static_cast<uint32_t>(options), FirstImageType, LastImageType, true,
        &CMPrintingSupervisor::setImageOptions);
}

HRESULT CMPageEngine::XPageEngine::get_PlaceHolderOptions(LMPlaceHolderType* options)
{
    const AutomationLock lock;
    return outer()->readOption(options, &CMPrintingSupervisor::getPlaceHolderOptions);
}

HRESULT CMPageEngine::XPageEngine::put_PlaceHolderOptions(LMPlaceHolderType options)
{
    const AutomationLock lock;
    // Unguarded, so a change is accepted during a job; 0 to 3 reach the supervisor and 4 is
    // refused.
    return outer()->writeOption(static_cast<uint32_t>(options), 0, LargestPlaceHolderOptions, false,
        &CMPrintingSupervisor::setPlaceHolderOptions);
}

HRESULT CMPageEngine::XPageEngine::get_ValueFormatOptions(LMValueFormatType* options)
{
    const AutomationLock lock;
    return outer()->readOption(options, &CMPrintingSupervisor::getValueFormatOptions);
}

HRESULT CMPageEngine::XPageEngine::put_ValueFormatOptions(LMValueFormatType options)
{
    const AutomationLock lock;
    // 5 to 7 combine the flags but are refused: the page writer takes the
    // complex formatting only alone.
    return outer()->writeOption(static_cast<uint32_t>(options), 0, LargestValueFormatOptions, false,
        &CMPrintingSupervisor::setValueFormatOptions);
}

HRESULT CMPageEngine::XPageEngine::CreatePageGenerator(VARIANT GroupPath, VARIANT DrillDownLevel,
    IPageGenerator** generator)
{
    const AutomationLock lock;
    if (!generator)
        return E_POINTER;
    *generator = nullptr;
    // No supervisor is asked for, so the job guard does not apply here; the generator applies it
    // later, when it is asked for pages.
    RDReportDocument* document = DefinedReportDocument(outer()->m_document);
    if (!document)
        return E_POINTER;
    try {
        // The path is not checked against the report: one that names no
        // group fails when pages are asked for.
        std::vector<uint32_t> path;
        uint16_t level = 0;
        if (const HRESULT result = PageGeneratorViewFromVariants(GroupPath, DrillDownLevel, path, level);
            FAILED(result))
            return result;
        // The generator takes its own reference on this engine, so the host may release the engine
        // first. The reference added next is the caller's, which has to exist before the pointer
        // is handed out.
        auto* made = new CMPageGenerator(document, outer(), path, level, CString());
        made->addRefAndLock();
        *generator = made->getPageGenerator();
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CMPageEngine::XPageEngine::RenderTotallerETF(VARIANT rootGroupPath, LONG startingChildNumber,
    SHORT pastRootLevels, VARIANT maxNodeCount, LMRenderResultType resultType, VARIANT* pETFArray)
{
    const AutomationLock lock;
    // The result is always a byte array, whatever type is asked for.
    (void)resultType;
    return outer()->renderTotallerETFForView(nullptr, rootGroupPath, startingChildNumber, pastRootLevels, maxNodeCount,
        pETFArray, IID_IPageEngine);
}

HRESULT CMPageEngine::XPageEngine::RenderTotallerHTML(VARIANT rootGroupPath, LONG startingChildNumber,
    SHORT pastRootLevels, VARIANT maxNodeCount, VARIANT openGroupPath, LONG includeDrillDownLinks, BSTR baseURL,
    LMRenderResultType resultType, VARIANT* pHTMLArray)
{
    const AutomationLock lock;
    // A null BSTR stands for an empty string in COM, so it becomes an empty CString here instead
    // of going to the constructor.
    return outer()->renderTotallerHTMLForView(nullptr, rootGroupPath, startingChildNumber, pastRootLevels,
        maxNodeCount, openGroupPath, includeDrillDownLinks, baseURL ? CString(baseURL) : CString(),
        static_cast<uint32_t>(resultType), pHTMLArray, IID_IPageEngine);
}

HRESULT CMPageEngine::XPageEngine::get_Parent(IReport** report)
{
    const AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDReportDocument* document = DefinedReportDocument(outer()->m_document);
    if (!document)
        return E_POINTER;
    return document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report));
}
