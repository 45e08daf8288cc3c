// The IReport page margins: the margins in effect (the report's where set,
// else the printer's with 360 twips for a 0), and puts bounded by the page
// so that at least the smaller of the page side and 180 twips stays
// printable. A put stores all four margins, so that afterwards the report
// no longer follows the printer's.
#include "automation/report/CMReportFace.h"

#include "foundation/automation/AutomationMutex.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t marginNotSet = static_cast<int32_t>(0x80000000u);
constexpr int64_t marginPrintableAtLeast = 180;

int64_t marginPrintableRest(int64_t side)
{
    return std::min(side, marginPrintableAtLeast);
}

} // namespace

HRESULT CMReportFace::getMargin(MarginSide side, LONG* twips)
{
    const AutomationLock lock;
    RDReportDefinition* report = definition();
    if (!report || !twips)
        return E_POINTER;
    std::array<int32_t, 4> margins{};
    (void)report->getPageMargins(margins);
    *twips = margins[side];
    return S_OK;
}

HRESULT CMReportFace::putMargin(MarginSide side, LONG twips)
{
    const AutomationLock lock;
    RDReportDefinition* report = definition();
    if (!report)
        return E_POINTER;
    if (!isEditAllowed())
        return E_ACCESSDENIED;
    if (twips < 0 && twips != marginNotSet)
        return E_INVALIDARG;
    std::array<int32_t, 4> margins{};
    (void)report->getPageMargins(margins);
    int64_t value = twips;
    if (twips == marginNotSet) {
        std::array<int32_t, 4> printerMargins{};
        (void)report->getPrinterMargins(printerMargins);
        value = printerMargins[side];
    }
    SIZE page{};
    report->getPrintablePageWidth(page);
    const int64_t width = page.cx;
    const int64_t height = page.cy;
    int64_t limit = 0;
    switch (side) {
    case LeftSide:
        limit = width - marginPrintableRest(width);
        break;
    case RightSide:
        limit = width - margins[LeftSide] - marginPrintableRest(width);
        break;
    case TopSide:
        limit = height - marginPrintableRest(height);
        break;
    case BottomSide:
        limit = height - margins[TopSide] - marginPrintableRest(height);
        break;
    }
    if (value > limit)
        return E_INVALIDARG;
    margins[side] = static_cast<int32_t>(value);
    if (const HRESULT cleaned = m_document.cleanUndoStack(IID_IReport); FAILED(cleaned))
        return cleaned;
    report->setPageMargins(margins);
    return S_OK;
}

HRESULT CMReportFace::XReport::get_LeftMargin(LONG* twips)
{
    return outer()->getMargin(LeftSide, twips);
}

HRESULT CMReportFace::XReport::put_LeftMargin(LONG twips)
{
    return outer()->putMargin(LeftSide, twips);
}

HRESULT CMReportFace::XReport::get_RightMargin(LONG* twips)
{
    return outer()->getMargin(RightSide, twips);
}

HRESULT CMReportFace::XReport::put_RightMargin(LONG twips)
{
    return outer()->putMargin(RightSide, twips);
}

HRESULT CMReportFace::XReport::get_TopMargin(LONG* twips)
{
    return outer()->getMargin(TopSide, twips);
}

HRESULT CMReportFace::XReport::put_TopMargin(LONG twips)
{
    return outer()->putMargin(TopSide, twips);
}

HRESULT CMReportFace::XReport::get_BottomMargin(LONG* twips)
{
    return outer()->getMargin(BottomSide, twips);
}

HRESULT CMReportFace::XReport::put_BottomMargin(LONG twips)
{
    return outer()->putMargin(BottomSide, twips);
}
