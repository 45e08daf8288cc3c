/*
 * Runs the report creation wizard as a modal sheet over one ReportWizardInfo, which the pages fill
 * and the caller reads afterwards. RunReportWizardAndBuild makes that info and goes through
 * RunReportWizard to RunReportWizardOnPage, where the sheet is set up, shown and destroyed before
 * the accepted flag is written. The sheet takes its kind's pages from the registry, keeps a corner
 * icon in step with the page header and drops an unwanted chart on finish. A report is built only
 * when the accepted flag is set.
 */
#include "designer/experts/VReportWizardDlg.h"

#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "designer/experts/VMailingLabelList.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VReportWizardPageRegistry.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/controls/StaticBitmap.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/AfxSysColorBitmap.h"
#include "platform/user/Messages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportDocument.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(VReportWizardDlg, VWizardSheet)

namespace {

constexpr UINT reportWizardHeaderBitmap = 19105;
constexpr UINT reportWizardWatermarkBitmap = 19106;
// Where the header icon stands: this far left of the client area's right edge, and down from its top.
constexpr int reportWizardIconRight = 39;
constexpr int reportWizardIconTop = 7;

// The sheet a mailing-label run starts with.
constexpr std::array<int32_t, 4> defaultLabelMargins{404, 404, 720, 720};
constexpr int32_t defaultLabelWidth = 2520;
constexpr int32_t defaultLabelHeight = 720;
constexpr int32_t defaultLabelGap = 450;

// The module's bitmap; null when it has none of that id.
HBITMAP reportWizardBitmap(UINT id)
{
    HINSTANCE resources = AfxGetResourceHandle();
    HRSRC found = FindResourceW(resources, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_BITMAP);
    // AfxLoadSysColorBitmap creates a new bitmap with the standard greys mapped to the current
    // system colours, so the caller owns the handle and has to delete it.
    return found ? AfxLoadSysColorBitmap(resources, found) : nullptr;
}

// All eight values have to match exactly. A 2520 x 720 label with the right margins and a
// horizontal gap of 450 is still refused when its vertical gap is 10.
bool reportWizardIsDefaultLabel(const VMailingLabelListItem& item)
{
    const RDMultiColumnInfo& layout = item.getMultiColumnInfo();
    return item.getMargin(VMailingLabelListItem::Left) == defaultLabelMargins[0]
        && item.getMargin(VMailingLabelListItem::Right) == defaultLabelMargins[1]
        && item.getMargin(VMailingLabelListItem::Top) == defaultLabelMargins[2]
        && item.getMargin(VMailingLabelListItem::Bottom) == defaultLabelMargins[3]
        && layout.detailWidth == defaultLabelWidth && layout.detailHeight == defaultLabelHeight
        && layout.horizontalGap == defaultLabelGap && layout.verticalGap == 0;
}

// The bitmaps the sheet is made with, deleted when the run ends.
class ReportWizardBitmaps {
public:
    ReportWizardBitmaps()
        : header(reportWizardBitmap(reportWizardHeaderBitmap))
        , watermark(reportWizardBitmap(reportWizardWatermarkBitmap))
    {
    }
    ~ReportWizardBitmaps()
    {
        // A handle is null when the module has no such bitmap, so each is tested before it is
        // deleted.
        if (header)
            DeleteObject(header);
        if (watermark)
            DeleteObject(watermark);
    }
    // A copy would delete the same two handles a second time.
    ReportWizardBitmaps(const ReportWizardBitmaps&) = delete;
    ReportWizardBitmaps& operator=(const ReportWizardBitmaps&) = delete;

    HBITMAP header;
    HBITMAP watermark;
};

} // namespace

VReportWizardDlg::VReportWizardDlg(UINT captionId, CWnd* parent, HBITMAP watermark, HBITMAP header)
    : VWizardSheet(captionId, parent, watermark, header)
{
}

// Only the corner icon belongs to the sheet. The watermark and header handed to the constructor
// are deleted by ReportWizardBitmaps.
VReportWizardDlg::~VReportWizardDlg()
{
    if (m_iconBitmap)
        DeleteObject(m_iconBitmap);
}

UINT VReportWizardDlg::captionOf(int32_t kind)
{
    switch (kind) {
    case ReportWizardInfo::StandardKind:
        return 19010;
    case ReportWizardInfo::CrossTabKind:
        return 19029;
    case ReportWizardInfo::MailingLabelKind:
        return 19030;
    default:
        return 0;
    }
}

void VReportWizardDlg::dropChart(ChartWizardInfo& chart)
{
    // The info holds the style without a reference of its own.
    chart.chartStyle = nullptr;
    // Clearing the pointer after the delete lets this run again on the same info, since deleting
    // null does nothing.
    delete chart.chartDefinition;
    chart.chartDefinition = nullptr;
}

void VReportWizardDlg::chooseDefaultLabel(const VMailingLabelList& labels, ReportWizardInfo& info)
{
    const int32_t count = labels.getSize();
    if (count == 0) {
        info.margins = defaultLabelMargins;
        info.labelLayout.name.Empty();
        info.labelLayout.secondText.Empty();
        info.labelLayout.detailWidth = defaultLabelWidth;
        info.labelLayout.detailHeight = defaultLabelHeight;
        info.labelLayout.horizontalGap = defaultLabelGap;
        info.labelLayout.verticalGap = 0;
        return;
    }
    // The first definition stands unless the loop finds a match. If items 1 and 3 both match, the
    // loop stops at 1 and item 3 is not looked at.
    const VMailingLabelListItem* chosen = labels.getItem(0);
    for (int32_t index = 0; index < count; ++index) {
        if (reportWizardIsDefaultLabel(*labels.getItem(index))) {
            chosen = labels.getItem(index);
            break;
        }
    }
    info.labelLayout = chosen->getMultiColumnInfo();
    // The order left, right, top, bottom is that of defaultLabelMargins, so both branches fill
    // info.margins alike.
    info.margins = {chosen->getMargin(VMailingLabelListItem::Left), chosen->getMargin(VMailingLabelListItem::Right),
        chosen->getMargin(VMailingLabelListItem::Top), chosen->getMargin(VMailingLabelListItem::Bottom)};
}

void VReportWizardDlg::setHeaderIcon(UINT bitmapId)
{
    VWizardSheet::setHeaderIcon(bitmapId);
    if (m_iconBitmap)
        DeleteObject(m_iconBitmap);
    m_iconBitmap = bitmapId ? reportWizardBitmap(bitmapId) : nullptr;
    // Before the window and its icon control exist, only the bitmap is kept. OnInitDialog calls
    // this again once the control has been made.
    HWND icon = m_hWnd ? GetDlgItem(HeaderIconControl) : nullptr;
    if (!icon)
        return;
    ::SendMessageW(icon, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_iconBitmap));
    ::ShowWindow(icon, m_iconBitmap ? SW_SHOW : SW_HIDE);
}

uint32_t VReportWizardDlg::addPages()
{
    const std::vector<UINT> pages = VReportWizardFlow::pagesOfKind(m_info->kind);
    if (pages.empty())
        return ReportError(Status::NotSupported);
    // Pages are appended in the order the flow lists them, which is the order used when nextPage
    // or backPage answers 0.
    for (UINT pageId : pages)
        appendPage(VReportWizardPageRegistry::instance().createPage(*this, pageId));
    if (m_info->kind == ReportWizardInfo::MailingLabelKind) {
        // Without a label file the built-in sheet is used.
        VMailingLabelList labels;
        (void)labels.loadLabels();
        chooseDefaultLabel(labels, *m_info);
    }
    return 0;
}

void VReportWizardDlg::finishHook()
{
    ReportWizardInfo& info = *m_info;
    bool keepChart = false;
    if (info.kind == ReportWizardInfo::StandardKind) {
        // Without fields the groups go first, so the chart test below already sees the emptied
        // list.
        if (info.fields.empty())
            info.groups.clear();
        keepChart = info.isChartPossible() && info.chart.include;
    } else if (info.kind == ReportWizardInfo::CrossTabKind) {
        keepChart = info.isCrossTabChartPossible() && info.chart.include;
    } else if (info.kind == ReportWizardInfo::OlapKind) {
        keepChart = info.chart.include != 0;
    }
    // A chart kept here still owns its definition. For a kind not handled above, keepChart stays
    // false and the chart is dropped.
    if (!keepChart)
        dropChart(info.chart);
}

BOOL VReportWizardDlg::OnInitDialog()
{
    const BOOL result = VWizardSheet::OnInitDialog();
    // The icon's place is measured from the client area as it stands after the base has
    // initialised the sheet. With a client width of 500 the icon starts at x = 461, y = 7.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The control is made without WS_VISIBLE and with no size: SS_BITMAP sizes it to its image,
    // and setHeaderIcon shows it only when there is a bitmap.
    HWND icon = ::CreateWindowExW(0, u"Static", u"", WS_CHILD | SS_BITMAP, client.right - reportWizardIconRight,
        reportWizardIconTop, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(HeaderIconControl)),
        AfxGetResourceHandle(), nullptr);
    if (icon) {
        (void)addControl(HeaderIconControl, 0.0, 0.0, 1.0, 0.0);
        // Applies the current header icon again, since an earlier call found no control to show it
        // in.
        setHeaderIcon(getHeaderIcon());
    }
    return result;
}

int16_t RunReportWizard(HWND parent, int32_t kind, ReportWizardInfo& info, RDReportDocument* parentDocument)
{
    return RunReportWizardOnPage(parent, kind, info, parentDocument, 0);
}

int16_t RunReportWizardOnPage(HWND parent, int32_t kind, ReportWizardInfo& info, RDReportDocument* parentDocument,
    UINT startPageId)
{
    // Declared outside the sheet's block so that the bitmaps outlive the sheet that is given them.
    const ReportWizardBitmaps bitmaps;
    // A kind without a caption ends the run before the info is touched or a window is made; a kind
    // of 16, for example, returns 16.
    const UINT caption = VReportWizardDlg::captionOf(kind);
    if (!caption)
        return static_cast<int16_t>(kind);
    info.kind = kind;
    // The inner block destroys the sheet before the accepted flag is set and the parent is told.
    INT_PTR result = IDCANCEL;
    {
        VReportWizardDlg sheet(caption, parent ? CWnd::FromHandle(parent) : nullptr, bitmaps.watermark,
            bitmaps.header);
        sheet.setParentDocument(parentDocument);
        // A failed setup returns at once: nothing is shown, the accepted flag is left as it was
        // and no closing message is posted.
        if (sheet.setup(info.document, 0, &info))
            return 0;
        if (startPageId)
            (void)sheet.activateWizardPage(startPageId);
        // DoModal returns -1 when the sheet could not be made. That is handled like Cancel, so the
        // tables are rolled back in both cases.
        result = sheet.DoModal();
        if (result == IDCANCEL || result == -1)
            sheet.rollBackTables();
    }
    // A sheet that could not be made was not finished either.
    info.accepted = result != IDCANCEL && result != -1 ? 1 : 0;
    if (parent)
        (void)::PostMessageW(parent, VReportWizardDlg::ClosedMessage, 0, reinterpret_cast<LPARAM>(&info));
    return 0;
}

uint32_t RunReportWizardAndBuild(HWND parent, int32_t kind, RDReportDocument* document,
    RDReportDocument* parentDocument, const CString* name, int32_t callerValue)
{
    // The nothrow form gives null instead of throwing, so running out of memory becomes a message
    // and a status. The unique_ptr frees the info on every return below.
    std::unique_ptr<ReportWizardInfo> info(new (std::nothrow) ReportWizardInfo);
    if (!info) {
        (void)ShowOutOfMemoryMessage();
        return Status::MemoryFull;
    }
    info->document = document;
    if (document)
        info->callerDocumentFlag = 1;
    info->callerValue = callerValue;
    if (name)
        info->name = *name;
    // A result other than 0 means the kind has no wizard. It is turned into a reported status
    // here, while a cancelled run returns its status without a report from this function.
    if (RunReportWizard(parent, kind, *info, parentDocument))
        return ReportError(Status::NotSupported);
    if (!info->accepted)
        return Status::UserCancelled;
    // The build's outcome is taken from this status; its return value is not used.
    uint32_t status = 0;
    (void)createFromWizardInfo(*info, &status);
    return status;
}
