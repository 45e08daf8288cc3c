/*
 * Answers three yes-or-no questions about the section instance that is being formatted at the
 * moment of the call. The getters differ only in the small function they hand to answer(), which
 * does the checks, finds the instance and asks. Nothing is kept between calls, so the same object
 * can answer differently as formatting moves on.
 */
#include "automation/report/CMFormattingInfo.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "export/RFReportRouter.h"
#include "formatting/state/PFSectionInstance.h"
#include "foundation/automation/AutomationMutex.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(CMFormattingInfo, CSDualWrapperObject)

namespace {

// The edit-mode bit that is set while the supervisor's job formats.
constexpr uint16_t formattingInfoPrintingBit = 4;

bool formattingInfoRepeated(const PFSectionInstance& instance)
{
    return instance.isRepeatedGroupHeader();
}

bool formattingInfoStarts(const PFSectionInstance& instance)
{
    return instance.getGroupContext().startOfGroup != 0;
}

bool formattingInfoEnds(const PFSectionInstance& instance)
{
    return instance.getGroupContext().endOfGroup != 0;
}

} // namespace

CMFormattingInfo::CMFormattingInfo(CSDoc* document) : CSDualWrapperObject(document) {}

void* CMFormattingInfo::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IFormattingInfo || iid == IID_IDispatch)
        return static_cast<IFormattingInfo*>(&m_xFormattingInfo);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSDualWrapperObject::GetInterfaceHook(iid);
}

// The checks run from the argument to the report to the edit mode, and only then is the supervisor
// asked for.
HRESULT CMFormattingInfo::answer(VARIANT_BOOL* value, bool (*question)(const PFSectionInstance&)) const
{
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    // The base class holds a general document, so its runtime class is checked before the static
    // cast; another kind counts as no report.
    auto* document = m_document && m_document->IsKindOf(RUNTIME_CLASS(RDReportDocument))
        ? static_cast<RDReportDocument*>(m_document)
        : nullptr;
    if (!document || !document->getReportDefinition())
        return E_POINTER;
    // The word is a set of bits: 5 contains bit 4 and passes, 3 does not and is refused.
    if ((document->getEditModeWord() & formattingInfoPrintingBit) == 0)
        return E_ACCESSDENIED;
    // The job is run for the main report, so a subreport has to look there and not at itself.
    RDReportDocument* topLevel = document->getTopLevelReportDocument();
    CMPrintingSupervisor* supervisor = nullptr;
    if (HRESULT result = topLevel->getPrintingSupervisor(&supervisor); FAILED(result))
        return result;
    RFReportRouter* job = supervisor->getCurrentJob();
    // The argument is 1 when this document is the main report and 0 when it is a subreport.
    const PFSectionInstance* instance
        = job ? job->getCurrentSectionInstance(topLevel == document ? 1 : 0) : nullptr;
    // Without a job or an instance the call still succeeds with FALSE, so FALSE alone does not
    // prove that a section is being formatted.
    if (instance && question(*instance))
        *value = VARIANT_TRUE;
    return S_OK;
}

HRESULT CMFormattingInfo::XFormattingInfo::get_IsRepeatedGroupHeader(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->answer(value, &formattingInfoRepeated);
}

HRESULT CMFormattingInfo::XFormattingInfo::get_IsStartOfGroup(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->answer(value, &formattingInfoStarts);
}

HRESULT CMFormattingInfo::XFormattingInfo::get_IsEndOfGroup(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->answer(value, &formattingInfoEnds);
}
