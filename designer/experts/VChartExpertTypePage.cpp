/*
 * Lets the user pick the chart's type, subtype, orientation and automatic options through a type
 * model loaded from the style. Choosing a type redraws the dependent controls, saves the model and
 * then runs m_styleChanged, which updates the Data page's layouts and the sheet's page set.
 * Leaving the page saves and notifies once more. The controls are redrawn from the model, so it
 * decides what is shown as chosen.
 */
#include "designer/experts/VChartExpertTypePage.h"

#include "designer/experts/ChartExpertTables.h"
#include "designer/experts/VChartExpertDataPage.h"
#include "designer/experts/VChartExpertSheet.h"
#include "foundation/strings/CSString.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VChartExpertTypePage, VChartExpertStylePage)

namespace {

CString chartTypePageString(uint32_t id)
{
    CSString text;
    static_cast<void>(text.loadStringSafe(id));
    return CString(text.GetString());
}

} // namespace

VChartExpertTypePage::VChartExpertTypePage() : VChartExpertStylePage(TemplateId)
{
    // The tab's caption, as the sheet lists its pages.
    m_strCaption = u"Type";
    // PSP_USETITLE makes the tab use pszTitle, which points into m_strCaption and is valid only
    // while that string is unchanged.
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strCaption.GetString();
}

void VChartExpertTypePage::initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style)
{
    VChartExpertStylePage::initializeStyle(sheet, style);
    // The base call has to come first: it stores the sheet that the callback below fetches through
    // getSheet.
    m_model.load(style);
    // A change of type restricts the Data page's layouts and may change the page set.
    m_styleChanged = [this] {
        VChartExpertSheet* owner = getSheet();
        if (!owner)
            return;
        if (VChartExpertDataPage* data = owner->getDataPage())
            data->updateLayoutAvailability();
        owner->updatePageSet();
    };
}

void VChartExpertTypePage::reloadFromStyle()
{
    if (RDChartStyle* style = getStyle())
        m_model.load(*style);
}

BOOL VChartExpertTypePage::OnInitDialog()
{
    const BOOL focus = VChartExpertStylePage::OnInitDialog();
    HWND list = GetDlgItem(TypeList);
    // The type names have consecutive string ids, so type n is named by GraphTypeNameString + n.
    // OnCmdMsg passes the list position to selectType as the type, so items must stay in this
    // order.
    for (int32_t type = 0; type < ChartExpertTables::GraphTypeCount; ++type) {
        const CString caption = chartTypePageString(ChartExpertTables::GraphTypeNameString + uint32_t(type));
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.GetString()));
    }
    // A type beyond the list selects -1, which leaves no item highlighted.
    const int32_t type = m_model.getGraphType();
    ::SendMessageW(list, LB_SETCURSEL, type < ChartExpertTables::GraphTypeCount ? WPARAM(type) : WPARAM(-1), 0);
    ::SendMessageW(GetDlgItem(AutoOptionsCheck), BM_SETCHECK, m_model.getAutoOptions() ? BST_CHECKED : 0, 0);
    ::SendMessageW(GetDlgItem(m_model.isHorizontal() ? HorizontalRadio : VerticalRadio), BM_SETCHECK, BST_CHECKED, 0);
    showOrientation();
    refreshSubtypes();
    // Until this is set, a change of selection in the list does not run m_styleChanged.
    m_initialised = true;
    return focus;
}

BOOL VChartExpertTypePage::OnKillActive()
{
    // The subtype and orientation handlers do not call save themselves, so it is done here before
    // the page is left. Saving comes before the callback, which has no arguments and reaches the
    // choice through the style.
    m_model.save();
    if (m_styleChanged)
        m_styleChanged();
    return VChartExpertStylePage::OnKillActive();
}

void VChartExpertTypePage::showOrientation()
{
    const int shown = m_model.showsOrientation() ? SW_SHOW : SW_HIDE;
    ::ShowWindow(GetDlgItem(VerticalRadio), shown);
    ::ShowWindow(GetDlgItem(HorizontalRadio), shown);
}

void VChartExpertTypePage::refreshSubtypes()
{
    const int32_t buttons = m_model.visibleSubtypeButtons();
    // The loop covers every button, not just the visible ones, so those left from a type with more
    // subtypes are hidden. With three visible, offsets 0 to 2 are shown and the rest hidden. At
    // most the button at the model's index is checked.
    for (int32_t k = 0; k < ChartExpertTables::MostSubtypeButtons; ++k) {
        HWND button = GetDlgItem(FirstSubtypeButton + k);
        ::ShowWindow(button, k < buttons ? SW_SHOW : SW_HIDE);
        ::SendMessageW(button, BM_SETCHECK, k == m_model.getSubtypeIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // The description and the notice for an unavailable type exclude each other: exactly one of
    // them is made visible.
    const bool unavailable = m_model.isUnavailableType();
    ::ShowWindow(GetDlgItem(DescriptionEdit), unavailable ? SW_HIDE : SW_SHOW);
    ::ShowWindow(GetDlgItem(UnavailableText), unavailable ? SW_SHOW : SW_HIDE);
    const uint32_t description = m_model.descriptionString();
    // A description id of 0 means there is no text, and the edit is emptied so that the previous
    // subtype's description does not remain.
    const CString text = description ? chartTypePageString(description) : CString();
    ::SetWindowTextW(GetDlgItem(DescriptionEdit), text.GetString());
}

BOOL VChartExpertTypePage::OnCmdMsg(UINT id, int code)
{
    if (id == TypeList && code == LBN_SELCHANGE) {
        const auto item = static_cast<int32_t>(::SendMessageW(GetDlgItem(TypeList), LB_GETCURSEL, 0, 0));
        // If the model answers false, nothing is redrawn, saved or announced, but the message
        // still counts as handled.
        if (m_model.selectType(item)) {
            showOrientation();
            refreshSubtypes();
            m_model.save();
            if (m_initialised && m_styleChanged)
                m_styleChanged();
        }
        return TRUE;
    }
    if (code == BN_CLICKED && int(id) >= FirstSubtypeButton
        && int(id) < FirstSubtypeButton + ChartExpertTables::MostSubtypeButtons) {
        // The button's offset from the first id is the subtype index, so FirstSubtypeButton + 2
        // presses subtype 2. The result is not needed: the redraw sets the checks from the model
        // whether or not the press changed anything.
        static_cast<void>(m_model.pressSubtype(int(id) - FirstSubtypeButton));
        refreshSubtypes();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == VerticalRadio || id == HorizontalRadio)) {
        m_model.setHorizontal(id == HorizontalRadio);
        return TRUE;
    }
    if (code == BN_CLICKED && id == AutoOptionsCheck) {
        m_model.setAutoOptions(::SendMessageW(GetDlgItem(AutoOptionsCheck), BM_GETCHECK, 0, 0) == BST_CHECKED);
        if (m_styleChanged)
            m_styleChanged();
        return TRUE;
    }
    return VChartExpertStylePage::OnCmdMsg(id, code);
}
