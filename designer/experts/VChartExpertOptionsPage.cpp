/*
 * Fills the Options tab's controls from a model of list indexes and flags, and writes clicks and
 * list selections back to that model. OnInitDialog does the first fill, and later activations run
 * showForType, because the chart type that decides which controls apply can change on another
 * page. Edits reach the chart style only when the model is saved, on leaving the page or when the
 * sheet commits its pages. The Data page's current choice is borrowed or built as a value grid,
 * both to check the highlighting and to format the colours.
 */
#include "designer/experts/VChartExpertOptionsPage.h"

#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDValueGridDefinitionBase.h"
#include "designer/experts/ChartExpertTables.h"
#include "designer/experts/VChartExpertDataPage.h"
#include "designer/experts/VChartExpertSheet.h"
#include "designer/format/VChtColorFmtDialog.h"
#include "foundation/strings/CSString.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <memory>

IMPLEMENT_DYNAMIC(VChartExpertOptionsPage, VChartExpertStylePage)

namespace {

// The load's result is dropped on purpose: the entry is added either way, so the positions in a
// list keep matching the table's indexes.
CString chartOptionsString(uint32_t id)
{
    CSString text;
    static_cast<void>(text.loadStringSafe(id));
    return CString(text.GetString());
}

// Entries are appended in table order, and their positions are used directly as table indexes. A
// combo box that sorts its entries would break that match.
void chartOptionsAdd(HWND list, const CString& text)
{
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

// The entries' texts, then "Custom" when `custom`; `index` selected.
template <std::size_t N>
void chartOptionsFill(HWND list, const std::array<ChartExpertTables::CodedEntry, N>& entries, bool custom,
    int32_t index)
{
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const auto& entry : entries)
        chartOptionsAdd(list, chartOptionsString(entry.string));
    // "Custom" lands right behind the table, so its index equals N. For marker shapes that is the
    // index the model uses for a custom shape. An index of -1 (NoEntry) passed to CB_SETCURSEL
    // below leaves the list with nothing selected.
    if (custom)
        chartOptionsAdd(list, chartOptionsString(ChartExpertTables::CustomString));
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Same scheme as chartOptionsFill, but the samples are ready texts in the table, not string ids to
// load.
void chartOptionsFillNumberFormats(HWND list, bool custom, int32_t index)
{
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const auto& sample : ChartExpertTables::NumberFormatSamples)
        chartOptionsAdd(list, CString(sample.text));
    if (custom)
        chartOptionsAdd(list, chartOptionsString(ChartExpertTables::CustomString));
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int32_t chartOptionsSelection(HWND list)
{
    // With nothing selected CB_GETCURSEL returns CB_ERR, which is -1 and so equals the model's
    // NoEntry.
    return static_cast<int32_t>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
}

bool chartOptionsChecked(HWND button)
{
    return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void chartOptionsCheck(HWND button, bool on)
{
    ::SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

} // namespace

VChartExpertOptionsPage::VChartExpertOptionsPage() : VChartExpertStylePage(TemplateId)
{
    // The tab's caption, as the sheet lists its pages.
    m_strCaption = u"Options";
    // Without this flag the property sheet ignores pszTitle. The title points into m_strCaption's
    // own buffer, so changing the caption later means setting pszTitle again.
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strCaption.GetString();
}

void VChartExpertOptionsPage::initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style)
{
    VChartExpertStylePage::initializeStyle(sheet, style);
    m_model.load(style);
    // The rule asks the sheet each time it is called, so the answer follows the current data and
    // type. It replaces a rule set earlier through setCanFormatColours, and refuses when the page
    // has no sheet.
    m_canFormatColours = [this] { return getSheet() && getSheet()->canFormatColours(); };
}

// Only the model is reloaded here. The controls that depend on the chart type are rewritten by
// showForType at the next activation.
void VChartExpertOptionsPage::reloadFromStyle()
{
    if (RDChartStyle* style = getStyle())
        m_model.load(*style);
}

BOOL VChartExpertOptionsPage::OnInitDialog()
{
    using namespace ChartExpertTables;
    const BOOL focus = VChartExpertStylePage::OnInitDialog();
    chartOptionsFillNumberFormats(GetDlgItem(NumberFormatList), m_model.showsCustomNumberFormat(),
        m_model.numberFormatIndex);
    chartOptionsFill(GetDlgItem(MarkerSizeList), MarkerSizes, false, m_model.markerSizeIndex);
    chartOptionsFill(GetDlgItem(MarkerShapeList), MarkerShapes, m_model.showsCustomMarkerShape(),
        m_model.markerShapeIndex);
    chartOptionsFill(GetDlgItem(PlacementList), LegendPlacements, m_model.showsCustomLegendPlacement(),
        m_model.legendPlacementIndex);
    chartOptionsFill(GetDlgItem(LayoutList), LegendLayouts, false, m_model.legendLayoutIndex);
    // The radio's id is picked from the mode: 0 checks ColourRadio, anything else
    // BlackAndWhiteRadio. The slice radios below work the same way with largestSlice.
    chartOptionsCheck(GetDlgItem(m_model.colourMode ? BlackAndWhiteRadio : ColourRadio), true);
    chartOptionsCheck(GetDlgItem(TransparentCheck), m_model.transparentBackground != 0);
    chartOptionsCheck(GetDlgItem(DetachCheck), m_model.detachSlice != 0);
    chartOptionsCheck(GetDlgItem(m_model.largestSlice ? LargestRadio : SmallestRadio), true);
    chartOptionsCheck(GetDlgItem(LegendCheck), m_model.showLegend != 0);
    ::EnableWindow(GetDlgItem(SmallestRadio), m_model.detachSlice != 0);
    ::EnableWindow(GetDlgItem(LargestRadio), m_model.detachSlice != 0);
    // Until this is set OnSetActive skips showForType, which needs the dialog's controls to exist.
    m_initialised = true;
    ::EnableWindow(GetDlgItem(ShowLabelCheck), m_model.labelApplies());
    ::EnableWindow(GetDlgItem(ShowValueCheck), m_model.valueApplies());
    return focus;
}

BOOL VChartExpertOptionsPage::OnSetActive()
{
    const BOOL active = VChartExpertStylePage::OnSetActive();
    if (m_initialised)
        showForType();
    return active;
}

BOOL VChartExpertOptionsPage::OnKillActive()
{
    // Saving comes before the base call, so the style holds the edits for the other pages even if
    // the base then refuses to leave the page.
    m_model.save();
    return VChartExpertStylePage::OnKillActive();
}

// Fits the controls to the style's current chart type. It runs at each activation once the dialog
// is initialised, so it has to undo what an earlier type hid, disabled or filled in.
void VChartExpertOptionsPage::showForType()
{
    using namespace ChartExpertTables;
    using SizeList = VChartExpertOptionsPageModel::SizeList;
    // Must come first: it derives the two ticks from the stored data points, and refreshDataPoints
    // shows those ticks.
    m_model.activate();
    refreshDataPoints();
    const bool colourEnabled = m_model.colourRadiosEnabled();
    ::EnableWindow(GetDlgItem(ColourRadio), colourEnabled);
    ::EnableWindow(GetDlgItem(BlackAndWhiteRadio), colourEnabled);
    const SizeList first = m_model.firstSizeList();
    const SizeList second = m_model.secondSizeList();
    ::ShowWindow(GetDlgItem(FirstSizeLabel), first != SizeList::None ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(FirstSizeList), first != SizeList::None ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(SecondSizeLabel), second != SizeList::None ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(SecondSizeList), second != SizeList::None ? SW_SHOW : SW_HIDE);
    // One combo box serves two tables, so it is refilled for the type at hand and takes its
    // selection from that table's own index. When neither applies it is hidden and its old entries
    // don't matter.
    if (first == SizeList::ViewingAngle)
        chartOptionsFill(GetDlgItem(FirstSizeList), ViewingAngles, false, m_model.viewingAngleIndex);
    else if (first == SizeList::PieSize)
        chartOptionsFill(GetDlgItem(FirstSizeList), PieSizes, false, m_model.pieSizeIndex);
    if (second == SizeList::BarSize)
        chartOptionsFill(GetDlgItem(SecondSizeList), BarSizes, false, m_model.barSizeIndex);
    const CString firstLabel = first == SizeList::ViewingAngle ? chartOptionsString(ViewingAngleLabelString)
        : first == SizeList::PieSize                          ? chartOptionsString(PieSizeLabelString)
                                                              : CString();
    ::SetWindowTextW(GetDlgItem(FirstSizeLabel), firstLabel.GetString());
    const CString secondLabel = second == SizeList::BarSize ? chartOptionsString(BarSizeLabelString) : CString();
    ::SetWindowTextW(GetDlgItem(SecondSizeLabel), secondLabel.GetString());
    const int detach = m_model.showsSliceDetachment() ? SW_SHOW : SW_HIDE;
    for (int id : {DetachCheck, SmallestRadio, LargestRadio})
        ::ShowWindow(GetDlgItem(id), detach);
    const int layout = m_model.showsLegendLayout() ? SW_SHOW : SW_HIDE;
    ::ShowWindow(GetDlgItem(LayoutLabel), layout);
    ::ShowWindow(GetDlgItem(LayoutList), layout);
    enableLegend();
    // These three lists are filled again because their "Custom" entry is offered only while the
    // index stands on it. After the user picks another entry, "Custom" stays in the open list and
    // disappears at the next activation.
    chartOptionsFillNumberFormats(GetDlgItem(NumberFormatList), m_model.showsCustomNumberFormat(),
        m_model.numberFormatIndex);
    chartOptionsFill(GetDlgItem(MarkerShapeList), MarkerShapes, m_model.showsCustomMarkerShape(),
        m_model.markerShapeIndex);
    chartOptionsFill(GetDlgItem(PlacementList), LegendPlacements, m_model.showsCustomLegendPlacement(),
        m_model.legendPlacementIndex);
    // Needed although alignHighlightingWithData refreshes the button too, since that method
    // returns early without a style, a sheet or a Data page.
    refreshFormatButton();
    // Highlighting made for another layout of the data would colour nothing.
    alignHighlightingWithData();
}

// Shows the model's ticks, which may differ from what the user just clicked. The label check is
// disabled while the type doesn't take labels or a ticked value holds the label, and the number
// format follows the value tick.
void VChartExpertOptionsPage::refreshDataPoints()
{
    chartOptionsCheck(GetDlgItem(ShowLabelCheck), m_model.labelTicked);
    chartOptionsCheck(GetDlgItem(ShowValueCheck), m_model.valueTicked);
    ::EnableWindow(GetDlgItem(ShowLabelCheck), m_model.labelApplies() && !m_model.labelLocked());
    ::EnableWindow(GetDlgItem(ShowValueCheck), m_model.valueApplies());
    ::EnableWindow(GetDlgItem(NumberFormatLabel), m_model.numberFormatEnabled());
    ::EnableWindow(GetDlgItem(NumberFormatList), m_model.numberFormatEnabled());
}

void VChartExpertOptionsPage::enableLegend()
{
    ::EnableWindow(GetDlgItem(LegendCheck), m_model.legendCheckEnabled());
    // The lists need both a type that is not 3D and a ticked legend check, so this runs again
    // after each click on that check.
    const bool lists = m_model.legendListsEnabled();
    for (int id : {PlacementLabel, PlacementList, LayoutLabel, LayoutList})
        ::EnableWindow(GetDlgItem(id), lists);
}

RDValueGridDefinitionBase* VChartExpertOptionsPage::dataPagePreview(std::unique_ptr<RDValueGridDefinitionBase>& owned)
{
    VChartExpertDataPage* data = getSheet() ? getSheet()->getDataPage() : nullptr;
    RDValueGridDefinitionBase* preview = nullptr;
    bool built = false;
    // A non-zero status means the build failed. The caller gets null, and `owned` is left as it
    // was.
    if (!data || data->buildPreviewDefinition(preview, built))
        return nullptr;
    // `built` tells who owns the grid. Only a grid made for this call goes into `owned`; any other
    // is just borrowed and must not be deleted here. The returned pointer to a built grid is valid
    // only as long as the caller keeps `owned`.
    owned.reset(built ? preview : nullptr);
    return preview;
}

// The preview may be null when the Data page can't build one, and it is passed on as null. The
// button is refreshed afterwards in the same way as after a colour change.
void VChartExpertOptionsPage::alignHighlightingWithData()
{
    RDChartStyle* style = m_model.getStyle();
    if (!style || !getSheet() || !getSheet()->getDataPage())
        return;
    std::unique_ptr<RDValueGridDefinitionBase> owned;
    style->validateHighlighting(dataPagePreview(owned));
    refreshFormatButton();
}

void VChartExpertOptionsPage::formatColours()
{
    RDChartStyle* style = m_model.getStyle();
    if (!style)
        return;
    // In the sheet the colours are formatted on the Data page's current choice.
    const bool inSheet = getSheet() && getSheet()->getDataPage();
    // Declared at function level so that a grid built for the preview lives until the modal dialog
    // has closed.
    std::unique_ptr<RDValueGridDefinitionBase> owned;
    // Inside a sheet a failed preview stays null and does not fall back to m_preview, which is
    // used only when the page runs without a sheet or Data page.
    RDValueGridDefinitionBase* preview = inSheet ? dataPagePreview(owned) : nullptr;
    static_cast<void>(RunChartColorFormatDialog(*style, inSheet ? preview : m_preview, this));
}

void VChartExpertOptionsPage::refreshFormatButton()
{
    // An empty rule allows formatting. Black and white (mode 1) disables the button whatever the
    // rule says.
    const bool allowed = !m_canFormatColours || m_canFormatColours();
    ::EnableWindow(GetDlgItem(FormatButton), m_model.colourMode == 0 && allowed);
}

// Each handled notification updates the model first and then the controls that depend on it. TRUE
// ends the routing; other ids and codes go on to the base class.
BOOL VChartExpertOptionsPage::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        switch (id) {
        case ColourRadio:
        case BlackAndWhiteRadio:
            m_model.colourMode = id == BlackAndWhiteRadio ? 1 : 0;
            refreshFormatButton();
            return TRUE;
        case FormatButton:
            formatColours();
            refreshFormatButton();
            return TRUE;
        case ShowLabelCheck:
        case ShowValueCheck:
            // Both checks are read whichever was clicked, label first, because setValueTicked
            // works out dataPoints from the two together. Label on and value off gives 1; both on
            // gives 4. On a bubble chart a ticked value turns the label back on, and
            // refreshDataPoints then shows that.
            m_model.labelTicked = chartOptionsChecked(GetDlgItem(ShowLabelCheck));
            m_model.setValueTicked(chartOptionsChecked(GetDlgItem(ShowValueCheck)));
            refreshDataPoints();
            return TRUE;
        case TransparentCheck:
            m_model.transparentBackground = chartOptionsChecked(GetDlgItem(TransparentCheck)) ? 1 : 0;
            return TRUE;
        case DetachCheck:
            m_model.detachSlice = chartOptionsChecked(GetDlgItem(DetachCheck)) ? 1 : 0;
            ::EnableWindow(GetDlgItem(SmallestRadio), m_model.detachSlice != 0);
            ::EnableWindow(GetDlgItem(LargestRadio), m_model.detachSlice != 0);
            return TRUE;
        case SmallestRadio:
        case LargestRadio:
            m_model.largestSlice = id == LargestRadio ? 1 : 0;
            return TRUE;
        case LegendCheck:
            m_model.showLegend = chartOptionsChecked(GetDlgItem(LegendCheck)) ? 1 : 0;
            enableLegend();
            return TRUE;
        default:
            break;
        }
    }
    if (code == CBN_SELCHANGE) {
        // Read before the id is known, but used only in the cases below; for other controls the
        // value is dropped.
        const int32_t selection = chartOptionsSelection(GetDlgItem(static_cast<int>(id)));
        switch (id) {
        case NumberFormatList:
            m_model.numberFormatIndex = selection;
            return TRUE;
        case MarkerSizeList:
            m_model.markerSizeIndex = selection;
            return TRUE;
        case MarkerShapeList:
            m_model.markerShapeIndex = selection;
            return TRUE;
        case FirstSizeList:
            // The model decides by chart type whether the entry is a viewing angle or a pie size,
            // matching the table showForType put in the list.
            m_model.chooseFirstSize(selection);
            return TRUE;
        case SecondSizeList:
            m_model.chooseSecondSize(selection);
            return TRUE;
        case PlacementList:
            m_model.legendPlacementIndex = selection;
            return TRUE;
        case LayoutList:
            m_model.legendLayoutIndex = selection;
            return TRUE;
        default:
            break;
        }
    }
    return VChartExpertStylePage::OnCmdMsg(id, code);
}
