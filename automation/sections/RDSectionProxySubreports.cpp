// The ISection members that put a subreport into the section: a new empty
// subreport, or a report file imported as one.
#include "automation/sections/RDSectionProxy.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/text/NewObjectFonts.h"
#include "platform/base/RegularFiles.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora/ISubreportObject.h"

#include <filesystem>
#include <memory>
#include <new>

namespace {

// A new subreport object's height, and its width when the subreport has no
// width of its own.
constexpr LONG SubreportObjectHeight = 720;
constexpr LONG DefaultSubreportObjectWidth = 8640;
// Numbered names run from " - 01" to " - 99"; the last is taken even when
// it is in use.
constexpr int32_t LastSubreportNameNumber = 99;
constexpr int32_t SingleLineStyle = 1;

CString subreportArgumentText(BSTR text)
{
    return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
}

// The file's name and extension, without its folder.
CString fileBaseName(const CString& path)
{
    const int slash = path.ReverseFind(u'/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString twoDigits(int32_t number)
{
    return CString(static_cast<char16_t>(u'0' + number / 10), 1) + CString(static_cast<char16_t>(u'0' + number % 10), 1);
}

// The name an imported report without a subreport name of its own takes
// among the subreports of `document`.
CString importedSubreportName(RDReportDocument& document, const RDReportDocument& imported, const CString& path)
{
    CString title;
    if (imported.getTitleProperty(title) && !title.IsEmpty() && !document.findSubreportDocumentByName(title))
        return title;
    const CString base = fileBaseName(path);
    if (!document.findSubreportDocumentByName(base))
        return base;
    CString numbered;
    for (int32_t number = 1; number <= LastSubreportNameNumber; ++number) {
        numbered = base + u" - " + twoDigits(number);
        if (!document.findSubreportDocumentByName(numbered))
            break;
    }
    return numbered;
}

// Whether `path` names a report file the import may open: a regular file
// that can be read, never a device, FIFO or folder.
bool isReadableReportFile(const CString& path)
{
    const char* kind = nullptr;
    return !path.IsEmpty() && CheckRegularFile(path.ToUtf8().c_str(), kind) == 0;
}

} // namespace

HRESULT RDSectionProxy::addSubreportObject(RDReportDocument& document, RDReportDocument* subDocument, LONG Left,
    LONG Top, ISubreportObject** subreport)
{
    RDSection* section = getSection();
    RDReportDefinition* definition = document.getReportDefinition();
    RDReportDefinition* subDefinition = subDocument->getReportDefinition();
    LogicalFont* font = definition ? NewObjectFonts::getFont(definition, NewObjectFonts::FieldKind) : nullptr;
    if (!font || !subDefinition) {
        (void)document.removeSubDocument(subDocument);
        return E_OUTOFMEMORY;
    }
    auto* object = new (std::nothrow) RDSubreportObject(section, subDocument->getNumber(), font);
    auto* links = object ? new (std::nothrow) RDSubreportPromptingVarLinkObject : nullptr;
    if (!links) {
        delete object;
        (void)document.removeSubDocument(subDocument);
        return E_OUTOFMEMORY;
    }
    object->setLinkObject(links);
    RDAdornmentType border;
    border.setLeftLineStyle(SingleLineStyle);
    border.setRightLineStyle(SingleLineStyle);
    border.setTopLineStyle(SingleLineStyle);
    border.setBottomLineStyle(SingleLineStyle);
    if (object->getDesignAdornmentType())
        (void)object->setAdornmentType(border);
    const int32_t widest = subDefinition->getMaxSectionWidth();
    const LONG width = widest > 0 ? widest : DefaultSubreportObjectWidth;
    HRESULT result = placeNewObject(object, Left, Top, width, SubreportObjectHeight);
    if (SUCCEEDED(result))
        result = object->queryProxyInterface(IID_ISubreportObject, reinterpret_cast<void**>(subreport));
    if (FAILED(result)) {
        // The object goes before its sub-document: a subreport object never
        // stays with a sub-document that is gone.
        if (section->getReportObjectIndex(object) >= 0)
            (void)section->deleteObject(object);
        else
            delete object;
        (void)document.removeSubDocument(subDocument);
        *subreport = nullptr;
        return result;
    }
    return S_OK;
}

HRESULT RDSectionProxy::XSection::AddSubreportObject(BSTR pSubreportName, LONG Left, LONG Top,
    ISubreportObject** subreport)
{
    const AutomationLock lock;
    if (!subreport)
        return E_POINTER;
    *subreport = nullptr;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    // A subreport holds no subreports: its objects find their sub-documents
    // among the main report's.
    if (!(section->getState() & RDSection::DesignState) || !document->isTopLevel())
        return E_ACCESSDENIED;
    const CString name = subreportArgumentText(pSubreportName);
    if (name.IsEmpty())
        return E_INVALIDARG;
    (void)ClearCurrentError();
    auto* subDocument = static_cast<RDReportDocument*>(document->newSubDocument());
    if (!subDocument) {
        const uint32_t status = GetCurrentError().getCode();
        return status ? SetAutomationErrorFromStatus(IID_ISection, status) : E_OUTOFMEMORY;
    }
    subDocument->setSubreportName(name);
    if (RDReportApplication* application = document->getApplication()) {
        // Listed among the application's reports without a reference of
        // its own: the main report holds the application.
        application->addOpenReport(subDocument);
        subDocument->setApplication(application);
    }
    RDReportDefinition* subDefinition = subDocument->getReportDefinition();
    uint32_t status = subDefinition ? subDefinition->createDataInterface() : ReportError(Status::MemoryFull);
    if (status == 0)
        status = subDefinition->convertToSubreport();
    if (status) {
        (void)document->removeSubDocument(subDocument);
        return SetAutomationErrorFromStatus(IID_ISection, status);
    }
    return outer()->addSubreportObject(*document, subDocument, Left, Top, subreport);
}

HRESULT RDSectionProxy::XSection::ImportSubreport(BSTR subreportFileName, LONG Left, LONG Top,
    ISubreportObject** subreport)
{
    const AutomationLock lock;
    if (!subreport)
        return E_POINTER;
    *subreport = nullptr;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (const HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    // A subreport holds no subreports: its objects find their sub-documents
    // among the main report's.
    if (!(section->getState() & RDSection::DesignState) || !document->isTopLevel())
        return E_ACCESSDENIED;
    const CString path = subreportArgumentText(subreportFileName);
    if (!isReadableReportFile(path))
        return E_INVALIDARG;
    (void)ClearCurrentError();
    auto* subDocument = static_cast<RDReportDocument*>(document->newSubDocument());
    if (!subDocument) {
        const uint32_t status = GetCurrentError().getCode();
        return status ? SetAutomationErrorFromStatus(IID_ISection, status) : E_OUTOFMEMORY;
    }
    if (subDocument->replaceFromFile(path) != 0 || !subDocument->getReportDefinition()) {
        (void)ClearCurrentError();
        (void)document->removeSubDocument(subDocument);
        return E_INVALIDARG;
    }
    if (const uint32_t status = subDocument->getReportDefinition()->convertToSubreport()) {
        (void)document->removeSubDocument(subDocument);
        return SetAutomationErrorFromStatus(IID_ISection, status);
    }
    if (subDocument->getSubreportName().IsEmpty())
        subDocument->setSubreportName(importedSubreportName(*document, *subDocument, path));
    // Remembered as the source of a later re-import, independent of the
    // current folder.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path.ToUtf8(), error);
    RDReportReimportInfo& info = subDocument->getReimportInfo();
    info.setSource(error ? path : CString::FromUtf8(absolute.string()));
    info.setFileTime(info.getSource());
    return outer()->addSubreportObject(*document, subDocument, Left, Top, subreport);
}
