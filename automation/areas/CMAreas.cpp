/*
 * Presents the header and footer pairs of a report definition as one flat, numbered list. Counting
 * and lookup are static functions over the definition and have to agree on the same layout, since
 * the range check uses the one and the item the other. The dual part takes the automation lock and
 * forwards to the outer collection. The definition is fetched from the document at each call, so
 * no model pointer is kept between calls.
 */
#include "automation/areas/CMAreas.h"

#include "automation/areas/AreasAutomation.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/VariantHelpers.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaShortNames.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/IReport.h"

#include <new>

IMPLEMENT_DYNAMIC(CMAreas, CSCollection)

namespace {

// A definition without a document is treated as a top-level report, so it counts its page areas.
bool hasPageAreas(const RDReportDefinition& definition)
{
    const RDReportDocument* document = definition.getDocument();
    return !document || document->isTopLevel();
}

RDArea* areaOf(const RDAreaPair* pair, bool header)
{
    return pair ? pair->getArea(header) : nullptr;
}

} // namespace

CMAreas::CMAreas(CSDoc* document) : CSCollection(document)
{
    InstallAreaAutomation();
}

void* CMAreas::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IAreas || iid == IID_IDispatch)
        return static_cast<IAreas*>(&m_xAreas);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSCollection::GetInterfaceHook(iid);
}

int32_t CMAreas::countAreas(const RDReportDefinition& definition)
{
    // Each group adds a header and a footer; the fixed rest is the report pair and the detail
    // area, plus the page pair where there is one. Two groups give 9, or 7 in a subreport.
    return 2 * definition.getNGroups() + (hasPageAreas(definition) ? 5 : 3);
}

// Walks the layout by taking each stretch off a zero-based offset. With 2 groups and page areas,
// position 6 starts at 5, falls to 3 past the report and page headers, to 1 past the group headers
// and to 0 past the detail area, which gives the footer of group 1, the inner one. A position
// below 1 only grows more negative and matches nothing.
RDArea* CMAreas::areaAt(const RDReportDefinition& definition, int32_t position)
{
    const bool pageAreas = hasPageAreas(definition);
    const int32_t groups = definition.getNGroups();
    int32_t at = position - 1;
    if (at == 0)
        return areaOf(definition.getReportAreaPair(), true);
    --at;
    // The offset drops inside the condition; without page areas the short circuit leaves it alone,
    // as there is no page header to skip.
    if (pageAreas && at-- == 0)
        return areaOf(definition.getPageAreaPair(), true);
    if (at >= 0 && at < groups)
        return areaOf(definition.getGroupAreaPair(at), true);
    at -= groups;
    if (at == 0)
        return areaOf(definition.getDetailArea(), true);
    --at;
    if (at >= 0 && at < groups)
        return areaOf(definition.getGroupAreaPair(groups - 1 - at), false);
    at -= groups;
    if (at == 0)
        return areaOf(definition.getReportAreaPair(), false);
    if (pageAreas && at == 1)
        return areaOf(definition.getPageAreaPair(), false);
    return nullptr;
}

RDReportDefinition* CMAreas::definition() const
{
    RDReportDocument* document = AreaReportDocument(m_document);
    return document ? document->getReportDefinition() : nullptr;
}

CSCollection* CMAreas::createClone()
{
    auto* clone = new (std::nothrow) CMAreas(m_document);
    if (clone)
        clone->addRefAndLock();
    return clone;
}

int32_t CMAreas::getCount()
{
    const RDReportDefinition* report = definition();
    return report ? countAreas(*report) : 0;
}

IDispatch* CMAreas::getItemDispatch(int32_t position)
{
    const RDReportDefinition* report = definition();
    RDArea* area = report ? areaAt(*report, position) : nullptr;
    IDispatch* dispatch = nullptr;
    if (!area || FAILED(area->queryProxyInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return dispatch;
}

HRESULT CMAreas::findArea(const VARIANT& index, RDArea*& area) const
{
    area = nullptr;
    const RDReportDefinition* report = definition();
    if (!report)
        return E_POINTER;
    if (IsVariantIntegerLike(index)) {
        const LONG position = VariantToLong(index);
        if (position < 1 || position > countAreas(*report))
            return DISP_E_BADINDEX;
        area = areaAt(*report, position);
    } else if (IsVariantStringLike(index)) {
        area = FindAreaByShortName(*report, VariantToCString(index));
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    // A position in range can still lack its area pair, so a null from either lookup is reported
    // as a bad index.
    return area ? S_OK : DISP_E_BADINDEX;
}

HRESULT CMAreas::XAreas::get__NewEnum(IUnknown** enumerator)
{
    const AutomationLock lock;
    return outer()->newEnumerator(enumerator);
}

HRESULT CMAreas::XAreas::get_Item(VARIANT index, IArea** area)
{
    const AutomationLock lock;
    if (!area)
        return E_POINTER;
    *area = nullptr;
    RDArea* found = nullptr;
    if (HRESULT result = outer()->findArea(index, found); FAILED(result))
        return result;
    // findArea succeeds only with a non-null area, so the result can be used without another
    // check.
    return found->queryProxyInterface(IID_IArea, reinterpret_cast<void**>(area));
}

HRESULT CMAreas::XAreas::get_Count(LONG* count)
{
    const AutomationLock lock;
    if (!count)
        return E_POINTER;
    *count = 0;
    // A lost definition is an error to the host here, whereas getCount answers 0 for it.
    const RDReportDefinition* report = outer()->definition();
    if (!report)
        return E_POINTER;
    *count = countAreas(*report);
    return S_OK;
}

HRESULT CMAreas::XAreas::get_Parent(IReport** report)
{
    const AutomationLock lock;
    if (!report)
        return E_POINTER;
    *report = nullptr;
    if (!outer()->definition())
        return E_POINTER;
    return AreaReportInterface(outer()->m_document, report);
}
