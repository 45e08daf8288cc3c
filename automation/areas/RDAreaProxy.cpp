/*
 * Serves an area to automation hosts, and to the designer through a second interface on the same
 * object. Members first go through reach, or reachForChange for setters, which yield the model
 * area and its report document or an error; those for the detail area then check the kind. A
 * setter validates the value and returns early when nothing changes, then cleans the undo history,
 * changes the model, announces the change and marks the document modified, in that order. The
 * interface parts take the automation lock, and the proxy's own methods run under it.
 */
#include "automation/areas/RDAreaProxy.h"

#include "automation/areas/AreasAutomation.h"
#include "automation/areas/CMSections.h"
#include "commands/sections/SectionCommandCreators.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/document/ReportStatus.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDChangeNameData.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/ISections.h"

#include <new>

IMPLEMENT_DYNAMIC(RDAreaProxy, CSProxy)

namespace {

// The members of the multi-column layout that DetailWidth, DetailHeight
// and HorizontalGap read.
enum AreaLayoutValue : int32_t { AreaDetailWidth, AreaDetailHeight, AreaHorizontalGap };

// The header flag picks a side for page, report and group areas. Any other kind is reported as the
// detail area, whichever side it is.
LMAreaKind areaKindOf(const RDArea& area)
{
    const bool header = area.isHeader();
    switch (area.getAreaCode().getKind()) {
    case RDAreaPairCode::PageKind:
        return header ? lmPageHeader : lmPageFooter;
    case RDAreaPairCode::ReportKind:
        return header ? lmReportHeader : lmReportFooter;
    case RDAreaPairCode::GroupKind:
        return header ? lmGroupHeader : lmGroupFooter;
    default:
        return lmDetail;
    }
}

bool isDetailArea(const RDArea& area)
{
    return area.getAreaCode().getKind() == RDAreaPairCode::DetailKind;
}

} // namespace

RDAreaProxy::RDAreaProxy(RDArea* area) : CSProxy(area) {}

void* RDAreaProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IArea || iid == IID_IDispatch)
        return static_cast<IArea*>(&m_xArea);
    if (iid == IID_IDArea)
        return static_cast<IDArea*>(&m_xDesignerArea);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSProxy::GetInterfaceHook(iid);
}

// The cast needs no check, because the constructor accepts nothing but an RDArea as the model
// object. The result is null once the model object is gone, so callers go through reach.
RDArea* RDAreaProxy::getArea() const
{
    return static_cast<RDArea*>(m_modelObject);
}

// Both outputs are set even on failure, and one of them may then be null; they are for use only
// after S_OK.
HRESULT RDAreaProxy::reach(RDArea*& area, RDReportDocument*& document) const
{
    area = getArea();
    document = AreaReportDocument(m_document);
    return area && document ? S_OK : E_POINTER;
}

// A missing area or document is reported before a refused change, so E_ACCESSDENIED implies that
// both are there.
HRESULT RDAreaProxy::reachForChange(RDArea*& area, RDReportDocument*& document) const
{
    if (HRESULT result = reach(area, document); FAILED(result))
        return result;
    return document->allowsAutomationChanges() ? S_OK : E_ACCESSDENIED;
}

// The refusal also sets automation error information for IArea, so the host gets a message along
// with the code.
HRESULT RDAreaProxy::requireDetail(const RDArea& area)
{
    return isDetailArea(area) ? S_OK : SetAutomationErrorFromStringId(IID_IArea, ReportStatus::NotDetailArea);
}

// ---- name ----

HRESULT RDAreaProxy::XArea::get_Name(BSTR* name)
{
    const AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(area, document); FAILED(result))
        return result;
    return ReturnBstr(name, area->getName());
}

HRESULT RDAreaProxy::XArea::put_Name(BSTR name)
{
    const AutomationLock lock;
    return outer()->rename(name);
}

HRESULT RDAreaProxy::rename(BSTR name)
{
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(area, document); FAILED(result))
        return result;
    // A null BSTR is a valid empty string in COM, so it is treated as an empty name and refused
    // below.
    const CString newName = name ? CString(name) : CString();
    if (newName.IsEmpty())
        return SetAutomationErrorFromStringId(IID_IArea, InvalidNameStatus);
    const CString oldName = area->getName();
    // Setting the same name again succeeds at once and leaves the undo history and the modified
    // state as they were.
    if (newName == oldName)
        return S_OK;
    // Checked before the history goes, so that a refused name loses nothing;
    // a change of case alone keeps the name the area holds.
    if (!area->hasName(newName) && !area->isValidName(newName))
        return SetAutomationErrorFromStringId(IID_IArea, InvalidNameStatus);
    if (HRESULT cleaned = document->cleanUndoStack(IID_IArea); FAILED(cleaned))
        return cleaned;
    if (!area->setName(newName))
        return SetAutomationErrorFromStringId(IID_IArea, InvalidNameStatus);
    // The area already holds the new name at this point, so the record carries the old one, copied
    // before the change, for whoever receives the hint.
    RDChangeNameData record(area, oldName);
    document->fireChange(nullptr, HintAreaRenamed, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

// ---- what the area is ----

HRESULT RDAreaProxy::XArea::get_Kind(LMAreaKind* kind)
{
    const AutomationLock lock;
    if (!kind)
        return E_POINTER;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(area, document); FAILED(result))
        return result;
    *kind = areaKindOf(*area);
    return S_OK;
}

HRESULT RDAreaProxy::XArea::get_Sections(ISections** sections)
{
    const AutomationLock lock;
    if (!sections)
        return E_POINTER;
    *sections = nullptr;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(area, document); FAILED(result))
        return result;
    // The collection is given this interface part as its IArea and references it, so it can still
    // ask for the area after the host has released its own pointer.
    auto* made = new (std::nothrow) CMSections(document, this);
    if (!made)
        return E_OUTOFMEMORY;
    // getSections adds no reference, so the one taken here is the one the host receives and must
    // release.
    made->addRefAndLock();
    *sections = made->getSections();
    return S_OK;
}

HRESULT RDAreaProxy::XArea::get_Parent(IReport** report)
{
    const AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(area, document); FAILED(result))
        return result;
    return AreaReportInterface(document, report);
}

HRESULT RDAreaProxy::XArea::get_GroupNumber(SHORT* number)
{
    const AutomationLock lock;
    if (!number)
        return E_POINTER;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(area, document); FAILED(result))
        return result;
    // Group indexes count from 0 and hosts from 1: the outermost group, index 0, is number 1. Any
    // other kind of area has no number and is refused, with the output left unwritten.
    if (area->getAreaCode().getKind() != RDAreaPairCode::GroupKind)
        return SetAutomationErrorFromStringId(IID_IArea, ReportStatus::NotGroupArea);
    *number = static_cast<SHORT>(area->getAreaCode().getGroupIndex() + 1);
    return S_OK;
}

// ---- the detail area ----

HRESULT RDAreaProxy::XArea::get_CopiesToPrint(SHORT* copies)
{
    const AutomationLock lock;
    if (!copies)
        return E_POINTER;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(area, document); FAILED(result))
        return result;
    if (HRESULT refused = requireDetail(*area); FAILED(refused))
        return refused;
    // The number of copies is kept by the pair that owns the area, not by the area, so the owner
    // has to be an RDDetailArea.
    auto* pair = dynamic_cast<RDDetailArea*>(area->getOwner());
    if (!pair)
        return E_POINTER;
    *copies = static_cast<SHORT>(pair->getCopiesToPrint());
    return S_OK;
}

HRESULT RDAreaProxy::XArea::put_CopiesToPrint(SHORT copies)
{
    const AutomationLock lock;
    return outer()->putCopiesToPrint(copies);
}

HRESULT RDAreaProxy::putCopiesToPrint(int16_t copies)
{
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(area, document); FAILED(result))
        return result;
    if (HRESULT refused = requireDetail(*area); FAILED(refused))
        return refused;
    // This has to come before the casts to an unsigned type below, where -1 would turn into 65535
    // and pass as a number of copies.
    if (copies < 1)
        return E_INVALIDARG;
    auto* pair = dynamic_cast<RDDetailArea*>(area->getOwner());
    if (!pair)
        return E_POINTER;
    // An unchanged value ends here, before the undo history is cleaned and a change is announced
    // for nothing.
    if (pair->getCopiesToPrint() == static_cast<uint16_t>(copies))
        return S_OK;
    // Cleaning comes before the change, so that if it fails the old number of copies stays in
    // place.
    if (HRESULT cleaned = document->cleanUndoStack(IID_IArea); FAILED(cleaned))
        return cleaned;
    pair->setCopiesToPrint(static_cast<uint16_t>(copies));
    // A new number of copies is announced with the same hint and record type as the showing or
    // hiding of an area.
    RDHideAreaData record(area);
    document->fireChange(nullptr, HintAreaShownOrHidden, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

// The three getters share this one, which checks the output pointer for them. The values belong to
// the definition's multi-column layout, not to the area, yet they can be read only through the
// detail area. Any selector other than the width and the height gives the horizontal gap.
HRESULT RDAreaProxy::getLayoutValue(int32_t which, LONG* value) const
{
    if (!value)
        return E_POINTER;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(area, document); FAILED(result))
        return result;
    if (HRESULT refused = requireDetail(*area); FAILED(refused))
        return refused;
    const RDReportDefinition* definition = area->getReportDefinition();
    if (!definition)
        return E_POINTER;
    const RDMultiColumnInfo& columns = definition->getMultiColumnInfo();
    *value = which == AreaDetailWidth ? columns.detailWidth
        : which == AreaDetailHeight   ? columns.detailHeight
                                      : columns.horizontalGap;
    return S_OK;
}

HRESULT RDAreaProxy::XArea::get_DetailWidth(LONG* width)
{
    const AutomationLock lock;
    return outer()->getLayoutValue(AreaDetailWidth, width);
}

HRESULT RDAreaProxy::XArea::get_DetailHeight(LONG* height)
{
    const AutomationLock lock;
    return outer()->getLayoutValue(AreaDetailHeight, height);
}

HRESULT RDAreaProxy::XArea::get_HorizontalGap(LONG* gap)
{
    const AutomationLock lock;
    return outer()->getLayoutValue(AreaHorizontalGap, gap);
}

// ---- the designer's part ----

HRESULT RDAreaProxy::XDesignerArea::QueryInterface(REFIID iid, void** object)
{
    // The designer's part has no reference count of its own. All three IUnknown methods go to the
    // proxy, so a reference taken through either interface keeps the same object alive, and each
    // interface can be queried from the other.
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDAreaProxy::XDesignerArea::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDAreaProxy::XDesignerArea::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDAreaProxy::XDesignerArea::showHideArea()
{
    const AutomationLock lock;
    return outer()->showHideArea();
}

// The work is done by the global function of the same name. Its call needs the leading :: because
// this member would otherwise hide it. The status it returns is turned into an HRESULT with error
// information for IDArea.
HRESULT RDAreaProxy::showHideArea()
{
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(area, document); FAILED(result))
        return result;
    // The designer's own road: the command named by the area's state, or
    // nothing for an area that cannot be hidden; no memory for the command
    // is E_OUTOFMEMORY.
    return SetAutomationErrorFromStatus(IID_IDArea, ::showHideArea(*document, area));
}
