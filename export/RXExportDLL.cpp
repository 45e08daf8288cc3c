/*
 * Binds export format and destination libraries and forwards calls to their entry points.
 * resolveEntryPoints looks the functions up, initializes the library with the engine version and
 * checks the version it reports. Apart from initialize, the wrappers that reach a library call
 * load() before using a function pointer, so the library is loaded on demand and a failed load
 * becomes a neutral answer: XR_NOT_IMPLEMENTED, 0 or an empty text. Unloading runs the library's
 * terminate entry while the wrapper object is still whole enough to reach it.
 */
#include "export/RXExportDLL.h"

#include "engines/exportlibs/ExportPageModel.h"
#include "export/ExportStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/TrustedLibraryFiles.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <new>

// The second name is the direct base, and the chain decides what IsKindOf answers: an
// RXExportFormatDLLA also counts as an RXExportFormatDLLW, RXExportFormatDLL and RXExportDLL.
IMPLEMENT_DYNAMIC(RXExportDLL, CSDLL)
IMPLEMENT_DYNAMIC(RXExportFormatDLL, RXExportDLL)
IMPLEMENT_DYNAMIC(RXExportFormatDLLW, RXExportFormatDLL)
IMPLEMENT_DYNAMIC(RXExportFormatDLLA, RXExportFormatDLLW)
IMPLEMENT_DYNAMIC(RXExportDestinationDLL, RXExportDLL)
IMPLEMENT_DYNAMIC(RXExportDestinationDLLW, RXExportDestinationDLL)

namespace {

// Takes the pointer type from the member it fills, so the member's declaration must match the
// signature the library exports; the cast checks nothing. An entry that is not found leaves the
// member null, which is what the later tests look for.
template <typename Function>
void lookUp(const CSDLL& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library.getProcAddress(name));
}

// Only the low 16 bits are compared: 0x00030005 is looked up as 5, whatever the high half holds.
bool acceptedVersion(uint32_t version, std::initializer_list<uint32_t> accepted)
{
    return std::find(accepted.begin(), accepted.end(), version & 0xFFFF) != accepted.end();
}

// The text must be UTF-16 ending in a zero. It is copied, so the result does not depend on the
// library's buffer; null becomes an empty string.
std::u16string wideText(const void* text)
{
    return text ? std::u16string(static_cast<const char16_t*>(text)) : std::u16string();
}

} // namespace

RXExportDLL::RXExportDLL(const CString& path, uint32_t engineVersion) : CSDLL(path), m_engineVersion(engineVersion) {}

uint32_t RXExportDLL::load()
{
    // The path is checked only before the first attempt. Once the library is loaded or has failed,
    // the base class answers.
    if (m_loaded || m_failed)
        return CSDLL::load();
    // A bare name or relative path would be looked for along a search
    // order; a file others may change is not run.
    std::string why;
    if (!IsTrustedLibraryFile(ToUtf8(m_path.str()), why)) {
        // Marks the library as failed, so later calls skip the file check and go straight to the
        // base class.
        m_failed = 1;
        return ReportError(Status::DllNotLoaded, 0, m_path);
    }
    return CSDLL::load();
}

// Turns the library's convention round: its 0 for success becomes 1 here. A failed load, a missing
// entry and a library error all give 0, so the caller cannot tell them apart.
int32_t RXExportDLL::serializeOptions(uint32_t a, uint32_t b, uint16_t c, uint32_t d, uint32_t e)
{
    if (load() != Status::Ok || !m_serializeOptions)
        return 0;
    uint32_t ignored = 0;
    return m_serializeOptions(a, b, c, d, e, &ignored) == 0 ? 1 : 0;
}

// The m_loaded test matters because terminate() calls load(): without it, unloading a library that
// was never loaded would load it first. The library's result is dropped, and unloading goes on.
uint32_t RXExportFormatDLL::onUnload()
{
    if (m_loaded)
        (void)terminate();
    return Status::Ok;
}

uint32_t RXExportDestinationDLL::onUnload()
{
    if (m_loaded)
        (void)terminate();
    return Status::Ok;
}

RXExportFormatDLLW::RXExportFormatDLLW(const CString& path, uint32_t engineVersion)
    : RXExportFormatDLL(path, engineVersion)
{
}

RXExportFormatDLLW::~RXExportFormatDLLW()
{
    // Terminate runs in onUnload while the object is still this class.
    if (m_loaded)
        unload();
}

// XRFStartJob is looked up as XRFStartJobW. resolveEntryPoints is shared with RXExportFormatDLLA,
// which overrides this to look for the plain name.
std::string RXExportFormatDLLW::entryName(const char* name) const
{
    return std::string(name) + 'W';
}

RXExportFormatDLLA::RXExportFormatDLLA(const CString& path, uint32_t engineVersion)
    : RXExportFormatDLLW(path, engineVersion)
{
}

std::string RXExportFormatDLLA::entryName(const char* name) const
{
    return name;
}

// Reports success without converting anything or writing through the second argument, so a caller
// must not read a result from it.
int32_t RXExportFormatDLLA::a2wFormatOptions(void*, void**)
{
    return 1;
}

// Differs from the wide class only in reading the library's text as UTF-8 bytes instead of UTF-16
// units.
std::u16string RXExportFormatDLLA::getErrorText(uint32_t instance)
{
    if (load() != Status::Ok)
        return std::u16string();
    const void* text = m_getErrorText(instance);
    return text ? FromUtf8(static_cast<const char*>(text)) : std::u16string();
}

// The order matters: look up all entries, refuse the library if a required one is missing, and
// only then run its code, first initialize and then the version check.
uint32_t RXExportFormatDLLW::resolveEntryPoints()
{
    lookUp(*this, m_initialize, entryName("XRFInitialize").c_str());
    lookUp(*this, m_terminate, entryName("XRFTerminate").c_str());
    lookUp(*this, m_getVersion, entryName("XRFGetVersion").c_str());
    lookUp(*this, m_getExportFormats, entryName("XRFGetExportFormats").c_str());
    lookUp(*this, m_initExportFormat, entryName("XRFInitExportFormat").c_str());
    lookUp(*this, m_termExportFormat, entryName("XRFTermExportFormat").c_str());
    lookUp(*this, m_encodeFormatOptions, entryName("XRFEncodeFormatOptions").c_str());
    lookUp(*this, m_decodeFormatOptions, entryName("XRFDecodeFormatOptions").c_str());
    lookUp(*this, m_freeFormatOptions, entryName("XRFFreeFormatOptions").c_str());
    lookUp(*this, m_startJob, entryName("XRFStartJob").c_str());
    lookUp(*this, m_endJob, entryName("XRFEndJob").c_str());
    lookUp(*this, m_processRecord, entryName("XRFProcessRecord").c_str());
    lookUp(*this, m_processRecordEx, entryName("XRFProcessRecordEx").c_str());
    lookUp(*this, m_getPageN, entryName("XRFGetPageN").c_str());
    lookUp(*this, m_pageNeeded, entryName("XRFPageNeeded").c_str());
    lookUp(*this, m_getNPageRanges, entryName("XRFGetNPageRanges").c_str());
    lookUp(*this, m_getNthPageRange, entryName("XRFGetNthPageRange").c_str());
    lookUp(*this, m_processPage, entryName("XRFProcessPage").c_str());
    lookUp(*this, m_processMemPage, entryName("XRFProcessMemPage").c_str());
    lookUp(*this, m_getErrorText, entryName("XRFGetErrorText").c_str());
    lookUp(*this, m_callerFreesEncodedOptions, entryName("XRFCallerFreesEncodedOptions").c_str());
    // The conversion entries and XRSerializeOptions have fixed names, without the suffix from
    // entryName. A library that is not wide is not asked for the first one.
    if (isWide())
        lookUp(*this, m_a2wFormatOptions, "XRFA2WFormatOptions");
    lookUp(*this, m_w2aFormatOptions, "XRFW2AFormatOptions");
    lookUp(*this, m_serializeOptions, "XRSerializeOptions");
    // Wrappers that test only load() before calling rely on this list. An entry taken off it needs
    // a null test in its wrapper, as pageNeeded and processPage have.
    if (!m_initialize || !m_terminate || !m_getVersion || !m_getExportFormats || !m_initExportFormat
        || !m_termExportFormat || !m_encodeFormatOptions || !m_decodeFormatOptions || !m_freeFormatOptions
        || !m_startJob || !m_endJob || !m_processRecord || !m_getPageN || !m_getErrorText)
        return ReportError(ExportStatus::MissingEntryPoint, 0, m_path);
    // These flags tell whether an optional entry exists without calling it.
    m_hasProcessMemPage = m_processMemPage ? 1 : 0;
    m_hasProcessRecordEx = m_processRecordEx ? 1 : 0;
    m_hasCallerFreesEncodedOptions = m_callerFreesEncodedOptions ? 1 : 0;
    // A model is handed over as this engine lays it out, or not at all.
    XRFGetPageModelVersionFunction modelVersion = nullptr;
    lookUp(*this, modelVersion, entryName("XRFGetPageModelVersion").c_str());
    // Cleared first, so a library without the version entry, or with another model version, leaves
    // processPageModel answering XR_NOT_IMPLEMENTED.
    m_processPageModel = nullptr;
    if (modelVersion && modelVersion() == exportlibs::PageModelVersion)
        lookUp(*this, m_processPageModel, entryName("XRFProcessPageModel").c_str());
    // XR_NOT_IMPLEMENTED is reported as DllFailedBefore, any other failure as FormatInitFailed.
    // Neither path calls terminate, since the library did not initialize.
    if (const int32_t result = initialize(m_engineVersion); result != XR_OK) {
        if (result == XR_NOT_IMPLEMENTED)
            return ReportError(Status::DllFailedBefore, 0, m_path);
        return ReportError(ExportStatus::FormatInitFailed, 0, m_path);
    }
    if (!acceptedVersion(m_getVersion(), XRF_VERSIONS)) {
        // The library has initialized by now, so it is ended before being refused. The pointer is
        // called directly because terminate() would go through load() for a library not yet
        // accepted.
        m_terminate();
        return ReportError(ExportStatus::BadLibraryVersion, 0, m_path);
    }
    return Status::Ok;
}

// Does not call load(), because resolveEntryPoints uses it before the library is accepted; hence
// the null test on the pointer.
int32_t RXExportFormatDLLW::initialize(uint32_t engineVersion)
{
    return m_initialize ? m_initialize(engineVersion) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::terminate()
{
    return load() == Status::Ok ? m_terminate() : XR_NOT_IMPLEMENTED;
}

uint32_t RXExportFormatDLLW::getVersion()
{
    return load() == Status::Ok ? m_getVersion() : 0;
}

// The output is cleared before anything can fail, so a caller finds null there after a failed
// load. A null `table` gives 0 without calling the library.
uint32_t RXExportFormatDLLW::getExportFormats(const XRObjectTable** table)
{
    if (table)
        *table = nullptr;
    return load() == Status::Ok && table ? m_getExportFormats(table) : 0;
}

int32_t RXExportFormatDLLW::initExportFormat(uint32_t parentWindow, const XRObjectTable* reportTable,
    uint32_t reportRecord, uint32_t formatIndex, void* formatOptions, uint32_t* formatInstance,
    const XRObjectTable** itemTable, uint32_t* outputItems)
{
    if (load() != Status::Ok)
        return XR_NOT_IMPLEMENTED;
    return m_initExportFormat(
        parentWindow, reportTable, reportRecord, formatIndex, formatOptions, formatInstance, itemTable, outputItems);
}

int32_t RXExportFormatDLLW::termExportFormat(uint32_t instance, uint32_t cancelled)
{
    return load() == Status::Ok ? m_termExportFormat(instance, cancelled) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::encodeFormatOptions(uint32_t formatIndex, void* options, XRBytes* encoded)
{
    return load() == Status::Ok ? m_encodeFormatOptions(formatIndex, options, encoded) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::decodeFormatOptions(const XRBlock* encoded, void** options)
{
    return load() == Status::Ok ? m_decodeFormatOptions(encoded, options) : XR_NOT_IMPLEMENTED;
}

// 1 for success, 0 for a failed load, a missing entry or a library error; the neighbouring
// wrappers pass the library's own code through instead.
int32_t RXExportFormatDLLW::a2wFormatOptions(void* in, void** out)
{
    if (load() != Status::Ok || !m_a2wFormatOptions)
        return 0;
    return m_a2wFormatOptions(in, out) == 0 ? 1 : 0;
}

int32_t RXExportFormatDLLW::w2aFormatOptions(void* in, void** out)
{
    if (load() != Status::Ok || !m_w2aFormatOptions)
        return 0;
    return m_w2aFormatOptions(in, out) == 0 ? 1 : 0;
}

int32_t RXExportFormatDLLW::freeFormatOptions(uint32_t formatIndex, void* options)
{
    return load() == Status::Ok ? m_freeFormatOptions(formatIndex, options) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::startJob(uint32_t instance, const XRObjectTable* table, uint32_t callbackRecord)
{
    return load() == Status::Ok ? m_startJob(instance, table, callbackRecord) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::endJob(uint32_t instance)
{
    return load() == Status::Ok ? m_endJob(instance) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::processRecord(uint32_t instance, uint32_t a, uint32_t b)
{
    return load() == Status::Ok ? m_processRecord(instance, a, b) : XR_NOT_IMPLEMENTED;
}

// The entry is optional, so a missing one gives the same answer as a failed load.
// m_hasProcessRecordEx tells the two apart.
int32_t RXExportFormatDLLW::processRecordEx(uint32_t instance, uint32_t a)
{
    if (load() != Status::Ok || !m_processRecordEx)
        return XR_NOT_IMPLEMENTED;
    return m_processRecordEx(instance, a);
}

// Two different defaults: XR_NOT_IMPLEMENTED when the library cannot be loaded, but 0 when it is
// loaded and lacks the entry. Testing the result for non-zero alone would mix up the first case
// with a yes.
int32_t RXExportFormatDLLW::callerFreesEncodedOptions()
{
    if (load() != Status::Ok)
        return XR_NOT_IMPLEMENTED;
    return m_callerFreesEncodedOptions ? m_callerFreesEncodedOptions() : 0;
}

uint32_t RXExportFormatDLLW::getPageN(uint32_t instance)
{
    return load() == Status::Ok ? m_getPageN(instance) : 0;
}

// A library without this entry answers XR_NOT_IMPLEMENTED, which is neither a yes nor a no about
// the page.
int32_t RXExportFormatDLLW::pageNeeded(uint32_t instance, uint32_t a, uint32_t b)
{
    return load() == Status::Ok && m_pageNeeded ? m_pageNeeded(instance, a, b) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::processPage(uint32_t instance, uint32_t a, uint32_t b, uint32_t c)
{
    return load() == Status::Ok && m_processPage ? m_processPage(instance, a, b, c) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::processMemPage(uint32_t instance, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return load() == Status::Ok && m_processMemPage ? m_processMemPage(instance, a, b, c, d) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportFormatDLLW::processPageModel(uint32_t instance, uint32_t page, uint32_t lastPage, const void* model)
{
    return load() == Status::Ok && m_processPageModel ? m_processPageModel(instance, page, lastPage, model)
                                                       : XR_NOT_IMPLEMENTED;
}

// 0 may mean that the library has no ranges, lacks the entry or could not be loaded. In each case
// a loop over the ranges does nothing.
uint32_t RXExportFormatDLLW::getNPageRanges(uint32_t instance)
{
    return load() == Status::Ok && m_getNPageRanges ? m_getNPageRanges(instance) : 0;
}

// When the library is not reached, `first` and `last` are left as they were, so the result has to
// be tested before they are read.
int32_t RXExportFormatDLLW::getNthPageRange(uint32_t instance, uint32_t n, uint32_t* first, uint32_t* last)
{
    return load() == Status::Ok && m_getNthPageRange ? m_getNthPageRange(instance, n, first, last)
                                                     : XR_NOT_IMPLEMENTED;
}

std::u16string RXExportFormatDLLW::getErrorText(uint32_t instance)
{
    return load() == Status::Ok ? wideText(m_getErrorText(instance)) : std::u16string();
}

RXExportDestinationDLLW::RXExportDestinationDLLW(const CString& path, uint32_t engineVersion)
    : RXExportDestinationDLL(path, engineVersion)
{
}

RXExportDestinationDLLW::~RXExportDestinationDLLW()
{
    // Unloading has to happen in this destructor: in a base class destructor the virtual call from
    // onUnload would no longer reach this class's terminate().
    if (m_loaded)
        unload();
}

// Follows the same order as the format libraries, but with fixed entry names, as there is no
// narrow variant here to override them.
uint32_t RXExportDestinationDLLW::resolveEntryPoints()
{
    lookUp(*this, m_initialize, "XRDInitializeW");
    lookUp(*this, m_terminate, "XRDTerminateW");
    lookUp(*this, m_getVersion, "XRDGetVersionW");
    lookUp(*this, m_getExportDestinations, "XRDGetExportDestinationsW");
    lookUp(*this, m_initExportDestination, "XRDInitExportDestinationW");
    lookUp(*this, m_termExportDestination, "XRDTermExportDestinationW");
    lookUp(*this, m_encodeDestinationOptions, "XRDEncodeDestinationOptionsW");
    lookUp(*this, m_decodeDestinationOptions, "XRDDecodeDestinationOptionsW");
    lookUp(*this, m_freeDestinationOptions, "XRDFreeDestinationOptionsW");
    lookUp(*this, m_exportToDestination, "XRDExportToDestinationW");
    lookUp(*this, m_a2wDestinationOptions, "XRDA2WDestinationOptions");
    lookUp(*this, m_w2aDestinationOptions, "XRDDestinationOptionsW2A");
    lookUp(*this, m_getErrorText, "XRDGetErrorTextW");
    lookUp(*this, m_serializeOptions, "XRSerializeOptions");
    // Both option conversions and XRSerializeOptions are left out of this list, so their wrappers
    // test the pointer themselves. A missing entry is reported as DllFailedBefore, where a format
    // library gives MissingEntryPoint.
    if (!m_initialize || !m_terminate || !m_getVersion || !m_getExportDestinations || !m_initExportDestination
        || !m_termExportDestination || !m_encodeDestinationOptions || !m_decodeDestinationOptions
        || !m_freeDestinationOptions || !m_exportToDestination || !m_getErrorText)
        return ReportError(Status::DllFailedBefore, 0, m_path);
    if (const int32_t result = m_initialize(m_engineVersion); result != XR_OK) {
        // XR_FAILED is grouped with XR_NOT_IMPLEMENTED here; for a format library it would be
        // reported as an initialization failure.
        if (result == XR_NOT_IMPLEMENTED || result == XR_FAILED)
            return ReportError(Status::DllFailedBefore, 0, m_path);
        return ReportError(ExportStatus::DestinationInitFailed, 0, m_path);
    }
    if (!acceptedVersion(m_getVersion(), XRD_VERSIONS)) {
        // Pairs with the successful initialize above, before the library is refused.
        m_terminate();
        return ReportError(ExportStatus::BadLibraryVersion, 0, m_path);
    }
    return Status::Ok;
}

int32_t RXExportDestinationDLLW::initialize(uint32_t engineVersion)
{
    return m_initialize ? m_initialize(engineVersion) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportDestinationDLLW::terminate()
{
    return load() == Status::Ok ? m_terminate() : XR_NOT_IMPLEMENTED;
}

uint32_t RXExportDestinationDLLW::getVersion()
{
    return load() == Status::Ok ? m_getVersion() : 0;
}

// Clears the output first, as getExportFormats does, so a failure cannot leave an old table
// pointer behind.
uint32_t RXExportDestinationDLLW::getExportDestinations(const XRObjectTable** table)
{
    if (table)
        *table = nullptr;
    return load() == Status::Ok && table ? m_getExportDestinations(table) : 0;
}

int32_t RXExportDestinationDLLW::initExportDestination(uint32_t parentWindow, uint32_t destinationIndex,
    void* options, const XRObjectTable* recordTable, uint32_t destinationRecord, uint32_t* instance,
    const XRObjectTable** infoTable, uint32_t* destinationInfo)
{
    if (load() != Status::Ok)
        return XR_NOT_IMPLEMENTED;
    return m_initExportDestination(
        parentWindow, destinationIndex, options, recordTable, destinationRecord, instance, infoTable, destinationInfo);
}

int32_t RXExportDestinationDLLW::termExportDestination(uint32_t instance, uint32_t cancelled)
{
    return load() == Status::Ok ? m_termExportDestination(instance, cancelled) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportDestinationDLLW::encodeDestinationOptions(uint32_t destinationIndex, void* options, XRBytes* encoded)
{
    return load() == Status::Ok ? m_encodeDestinationOptions(destinationIndex, options, encoded) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportDestinationDLLW::decodeDestinationOptions(const XRBlock* encoded, void** options)
{
    return load() == Status::Ok ? m_decodeDestinationOptions(encoded, options) : XR_NOT_IMPLEMENTED;
}

// The library's entry wants a third output, which is received and dropped. Its 0 for success
// becomes 1.
int32_t RXExportDestinationDLLW::a2wDestinationOptions(void* in, void** out)
{
    if (load() != Status::Ok || !m_a2wDestinationOptions)
        return 0;
    uint32_t ignored = 0;
    return m_a2wDestinationOptions(in, out, &ignored) == 0 ? 1 : 0;
}

int32_t RXExportDestinationDLLW::w2aDestinationOptions(void* in, void** out)
{
    if (load() != Status::Ok || !m_w2aDestinationOptions)
        return 0;
    uint32_t ignored = 0;
    return m_w2aDestinationOptions(in, out, &ignored) == 0 ? 1 : 0;
}

int32_t RXExportDestinationDLLW::freeDestinationOptions(uint32_t destinationIndex, void* options)
{
    return load() == Status::Ok ? m_freeDestinationOptions(destinationIndex, options) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportDestinationDLLW::exportToDestination(uint32_t instance, const XRObjectTable* table, uint32_t filesRecord)
{
    return load() == Status::Ok ? m_exportToDestination(instance, table, filesRecord) : XR_NOT_IMPLEMENTED;
}

std::u16string RXExportDestinationDLLW::getErrorText(uint32_t instance)
{
    return load() == Status::Ok ? wideText(m_getErrorText(instance)) : std::u16string();
}

// Converts to UTF-8 in a buffer the caller owns. Null comes back both for null text and when
// memory runs out, so a caller that passed text can take null as a failed allocation.
std::unique_ptr<char[]> WideToNarrow(const char16_t* text)
{
    if (!text)
        return nullptr;
    const std::string narrow = ToUtf8(std::u16string_view(text));
    // One byte more than the text for the closing zero, which the copy below includes: "abc" takes
    // 4 bytes, and a single é takes 3, as it is two bytes in UTF-8.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[narrow.size() + 1]);
    if (buffer)
        std::copy(narrow.c_str(), narrow.c_str() + narrow.size() + 1, buffer.get());
    return buffer;
}
