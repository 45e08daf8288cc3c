// A section's name within its report: the checks a new name passes and the
// full name that places a subreport's section in the main report.
#include "report/sections/RDSection.h"

#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"

namespace {

// The report's namespace is asked in the system's default locale.
constexpr LCID SectionNamespaceLocale = 0x0800;

} // namespace

bool RDSection::isNameFree(const CString& name)
{
    if (hasName(name))
        return true;
    CSDoc* document = getDocument();
    if (!document)
        return true;
    BSTR text = SysAllocString(name.GetString());
    if (!text)
        return false;
    DISPID id = DISPID_UNKNOWN;
    const HRESULT known = document->getIDsOfNames(GUID_NULL, &text, 1, SectionNamespaceLocale, &id);
    SysFreeString(text);
    if (known == DISP_E_UNKNOWNNAME)
        return true;
    // A name the namespace knows is this section's only under its own
    // dispatch id; 0 is the id of every member not yet given one.
    return SUCCEEDED(known) && id != 0 && id == getDispatchId();
}

bool RDSection::rename(const CString& name)
{
    // A change of case alone is no change: the stored spelling stays.
    if (hasName(name))
        return true;
    if (!isNameFree(name))
        return false;
    return CSObjectName::setName(name);
}

CString RDSection::getFullName()
{
    CString fullName(getName());
    auto* document = dynamic_cast<RDReportDocument*>(getDocument());
    if (!document || !document->getParentReportDocument())
        return fullName;
    RDReportDefinition* main = document->getTopLevelReportDocument()->getReportDefinition();
    // The first subreport object that shows this document names it; a
    // second one showing the same document adds no second prefix.
    RDSubreportObject* shownBy = main ? main->findSubreportObject(document) : nullptr;
    if (!shownBy)
        return fullName;
    CString prefixed(shownBy->getName());
    prefixed += u"_";
    prefixed += fullName;
    return prefixed;
}
