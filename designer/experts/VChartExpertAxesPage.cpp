/*
 * Edits a chart style's gridlines and data axes through two child dialogs, one for two-dimensional
 * charts and one for 3D, both created over the page's frame. The base dialog class does the work
 * for both: each derived class only supplies rows that pair control ids with pointers into the
 * page's model. Loading fills the model from the style, creating the dialogs shows the model's
 * values, and clicks and typing change the model at once where other controls depend on them. On
 * leaving the page the remaining controls are read into the model first, and then the model is
 * saved to the style.
 */
#include "designer/experts/VChartExpertAxesPage.h"

#include "analysis/chart/RDChartStyle.h"
#include "designer/experts/ChartExpertTables.h"
#include "foundation/strings/CSString.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <cstdio>
#include <cwchar>
#include <string>

IMPLEMENT_DYNAMIC(VChartExpertAxesChoices, CSDialog)
IMPLEMENT_DYNAMIC(VChartExpertAxes2DChoices, VChartExpertAxesChoices)
IMPLEMENT_DYNAMIC(VChartExpertAxes3DChoices, VChartExpertAxesChoices)
IMPLEMENT_DYNAMIC(VChartExpertAxesPage, VChartExpertStylePage)

namespace {

bool chartAxesChecked(HWND button)
{
    // A check in the indeterminate state counts as off, since only BST_CHECKED passes.
    return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void chartAxesCheck(HWND button, bool on)
{
    ::SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The edit's number; an empty text counts as 0.
double chartAxesNumber(HWND edit)
{
    const std::u16string text = ControlText(edit);
    // Parsing stops at the first character that cannot belong to a number, so "12abc" gives 12 and
    // "abc" gives 0.
    return text.empty() ? 0.0 : std::strtod(CString(text.c_str()).ToUtf8().c_str(), nullptr);
}

uint32_t chartAxesCount(HWND edit)
{
    const std::u16string text = ControlText(edit);
    // The base is fixed at 10, so a leading zero does not switch to octal: "010" is 10.
    return text.empty() ? 0u : static_cast<uint32_t>(std::strtoul(CString(text.c_str()).ToUtf8().c_str(), nullptr, 10));
}

} // namespace

VChartExpertAxesChoices::VChartExpertAxesChoices(UINT templateId) : CSDialog(templateId, nullptr) {}

// Shows a value with two decimals, so 2.5 appears as "2.50".
void VChartExpertAxesChoices::showValue(int id, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    // SetWindowTextW makes an edit send EN_CHANGE before it returns. While the flag is set,
    // OnCmdMsg does not take that for typing; otherwise showing a minimum would feed its rounded
    // text back into the model.
    m_showing = true;
    ::SetWindowTextW(GetDlgItem(id), CString::FromUtf8(text).GetString());
    m_showing = false;
}

// Brings the controls to the state of the model rows, so the model must be loaded before the
// dialog is created.
BOOL VChartExpertAxesChoices::OnInitDialog()
{
    const BOOL focus = CSDialog::OnInitDialog();
    for (const GridlineRow& row : gridlineRows()) {
        chartAxesCheck(GetDlgItem(row.major), row.checks->major != 0);
        chartAxesCheck(GetDlgItem(row.minor), row.checks->minor != 0);
    }
    for (const AxisRow& row : axisRows()) {
        const ChartAxisControls& ids = row.controls;
        HWND list = GetDlgItem(ids.numberFormat);
        // The list position is stored as numberFormatIndex, so the samples must be added in table
        // order and stay unsorted.
        for (const auto& sample : ChartExpertTables::NumberFormatSamples)
            ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CString(sample.text).GetString()));
        // "Custom" is offered only when the axis already has a custom format. It goes in after the
        // samples, where its index expects it, so the selection below can find it.
        if (row.axis->numberFormatIndex == ChartExpertTables::CustomNumberFormatIndex) {
            CSString custom;
            static_cast<void>(custom.loadStringSafe(ChartExpertTables::CustomString));
            ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(custom.GetString()));
        }
        ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row.axis->numberFormatIndex), 0);
        chartAxesCheck(GetDlgItem(ids.autoScale), row.axis->autoScale != 0);
        chartAxesCheck(GetDlgItem(ids.autoRange), row.axis->autoRange != 0);
        // A division method other than 1 is shown as automatic.
        chartAxesCheck(GetDlgItem(row.axis->divisionMethod == 1 ? ids.manualDivisions : ids.automaticDivisions), true);
        showValue(ids.minimum, row.axis->minimum);
        showValue(ids.maximum, row.axis->maximum);
        m_showing = true;
        ::SetWindowTextW(GetDlgItem(ids.divisionCount),
            CString::FromUtf8(std::to_string(row.axis->divisionCount)).GetString());
        m_showing = false;
        // This comes last in the row because it depends on the axis's range and division settings,
        // not on the order in which the controls were filled.
        enableAxis(row);
    }
    return focus;
}

// Greys out the controls that the axis's current choices make meaningless. It looks at the model
// and not at the checks, so callers must update the axis before calling it.
void VChartExpertAxesChoices::enableAxis(const AxisRow& row)
{
    const ChartAxisControls& ids = row.controls;
    ::EnableWindow(GetDlgItem(ids.divisionCount), row.axis->divisionCountEditable());
    for (int id : {ids.minimum, ids.maximum, ids.numberFormat})
        ::EnableWindow(GetDlgItem(id), row.axis->rangeEditable());
    ::EnableWindow(GetDlgItem(ids.autoScale), row.axis->autoScaleEditable());
}

void VChartExpertAxesChoices::readControls()
{
    // Without a window there is nothing to read, and the choices keep the values they were loaded
    // with.
    if (!GetSafeHwnd())
        return;
    for (const GridlineRow& row : gridlineRows()) {
        row.checks->major = chartAxesChecked(GetDlgItem(row.major)) ? 1 : 0;
        row.checks->minor = chartAxesChecked(GetDlgItem(row.minor)) ? 1 : 0;
    }
    for (const AxisRow& row : axisRows()) {
        const ChartAxisControls& ids = row.controls;
        row.axis->autoScale = chartAxesChecked(GetDlgItem(ids.autoScale)) ? 1 : 0;
        row.axis->autoRange = chartAxesChecked(GetDlgItem(ids.autoRange)) ? 1 : 0;
        // The edits tell no loss of focus: a maximum below the minimum and
        // a count past the limit are mended as the choices are read.
        row.axis->minimum = chartAxesNumber(GetDlgItem(ids.minimum));
        // The minimum must be stored before this call, which lowers it to the maximum if needed:
        // edits of 10 and 5 end as 5 and 5. In the other order the lowered minimum would be
        // overwritten with 10 again.
        row.axis->leaveMaximum(chartAxesNumber(GetDlgItem(ids.maximum)));
        row.axis->numberFormatIndex =
            static_cast<int32_t>(::SendMessageW(GetDlgItem(ids.numberFormat), CB_GETCURSEL, 0, 0));
        row.axis->divisionMethod = chartAxesChecked(GetDlgItem(ids.manualDivisions)) ? 1 : 0;
        // An entry of 250 is stored as 100.
        row.axis->leaveDivisionCount(chartAxesCount(GetDlgItem(ids.divisionCount)));
    }
}

// Handles the notifications that affect other controls at once; the rest wait for readControls.
// Returning TRUE ends the handling here, and whatever matches no row goes to the base class.
BOOL VChartExpertAxesChoices::OnCmdMsg(UINT id, int code)
{
    for (const AxisRow& row : axisRows()) {
        const ChartAxisControls& ids = row.controls;
        const int control = static_cast<int>(id);
        if (code == BN_CLICKED && (control == ids.automaticDivisions || control == ids.manualDivisions)) {
            // The clicked id decides the method, so the radio buttons' check states need not be
            // queried.
            row.axis->divisionMethod = control == ids.manualDivisions ? 1 : 0;
            enableAxis(row);
            return TRUE;
        }
        if (code == BN_CLICKED && control == ids.autoRange) {
            row.axis->autoRange = chartAxesChecked(GetDlgItem(ids.autoRange)) ? 1 : 0;
            enableAxis(row);
            return TRUE;
        }
        // Typing is followed keystroke by keystroke. With a maximum of 100, typing 150 passes
        // through 1 and 15 without effect, and at 150 the maximum becomes 150; deleting back to 15
        // leaves it there.
        if (code == EN_CHANGE && control == ids.minimum && !m_showing) {
            const double before = row.axis->maximum;
            row.axis->changeMinimum(chartAxesNumber(GetDlgItem(ids.minimum)));
            // The maximum's text is rewritten only if the model's maximum moved, so what stands in
            // that edit is otherwise left alone.
            if (row.axis->maximum != before)
                showValue(ids.maximum, row.axis->maximum);
            return TRUE;
        }
    }
    return CSDialog::OnCmdMsg(id, code);
}

VChartExpertAxes2DChoices::VChartExpertAxes2DChoices(VChartExpertAxesPageModel::TwoDChoices& choices)
    : VChartExpertAxesChoices(TemplateId), m_choices(choices)
{
}

std::vector<VChartExpertAxesChoices::GridlineRow> VChartExpertAxes2DChoices::gridlineRows()
{
    // The rows are built anew on each call but point into the page's model, so writing through a
    // row changes the model itself. Each row gives the major check's id before the minor's.
    return {{&m_choices.groupGridlines, 17427, 17429}, {&m_choices.dataGridlines, 17428, 17430},
        {&m_choices.data2Gridlines, 17273, 17422}};
}

std::vector<VChartExpertAxesChoices::AxisRow> VChartExpertAxes2DChoices::axisRows()
{
    // The ids follow the member order of ChartAxisControls, from autoScale to divisionCount: for
    // the first axis 17441 is the automatic scale and 17438 the division count. All are plain
    // ints, so a swapped pair would still compile.
    return {{&m_choices.dataAxis, {17441, 17423, 17425, 17426, 17432, 17434, 17435, 17438}},
        {&m_choices.data2Axis, {17442, 17424, 17440, 17431, 17433, 17436, 17437, 17439}}};
}

VChartExpertAxes3DChoices::VChartExpertAxes3DChoices(VChartExpertAxesPageModel::ThreeDChoices& choices)
    : VChartExpertAxesChoices(TemplateId), m_choices(choices)
{
}

std::vector<VChartExpertAxesChoices::GridlineRow> VChartExpertAxes3DChoices::gridlineRows()
{
    // Ids 17273 and 17422 belong to the data axis here, while in the two-dimensional dialog they
    // belong to Data2.
    return {{&m_choices.groupGridlines, 17427, 17429}, {&m_choices.seriesGridlines, 17428, 17430},
        {&m_choices.dataGridlines, 17273, 17422}};
}

std::vector<VChartExpertAxesChoices::AxisRow> VChartExpertAxes3DChoices::axisRows()
{
    // The only data axis of this dialog uses the ids that the two-dimensional dialog gives to its
    // second data axis.
    return {{&m_choices.dataAxis, {17442, 17424, 17440, 17431, 17433, 17436, 17437, 17439}}};
}

// The dialogs keep references to the model's two sets, so m_model must stay declared before them
// in the class.
VChartExpertAxesPage::VChartExpertAxesPage()
    : VChartExpertStylePage(TemplateId), m_twoD(m_model.twoD), m_threeD(m_model.threeD)
{
    // The tab's caption, as the sheet lists its pages.
    m_strCaption = u"Axes";
    m_psp.dwFlags |= PSP_USETITLE;
    // The title points into m_strCaption's own buffer; changing the caption later means setting
    // this pointer again.
    m_psp.pszTitle = m_strCaption.GetString();
}

void VChartExpertAxesPage::initializeStyle(VChartExpertSheet& sheet, RDChartStyle& style)
{
    VChartExpertStylePage::initializeStyle(sheet, style);
    m_model.load(style);
}

void VChartExpertAxesPage::reloadFromStyle()
{
    // Without a style the model keeps its present choices.
    if (RDChartStyle* style = getStyle())
        m_model.load(*style);
}

BOOL VChartExpertAxesPage::OnInitDialog()
{
    const BOOL focus = VChartExpertStylePage::OnInitDialog();
    // The frame fills the page; it only gives the choices their place.
    RECT frame{};
    GetClientRect(&frame);
    ::ShowWindow(GetDlgItem(ChoicesFrame), SW_HIDE);
    for (VChartExpertAxesChoices* choices : {static_cast<VChartExpertAxesChoices*>(&m_twoD),
             static_cast<VChartExpertAxesChoices*>(&m_threeD)}) {
        // Creating a dialog runs its OnInitDialog, which shows what the model holds at that
        // moment. One that cannot be created is not moved.
        if (choices->Create(choices == &m_twoD ? VChartExpertAxes2DChoices::TemplateId
                                               : VChartExpertAxes3DChoices::TemplateId,
                this))
            choices->MoveWindow(&frame, FALSE);
    }
    // From here on OnSetActive may show and hide the dialogs, as their creation has been
    // attempted.
    m_initialised = true;
    return focus;
}

BOOL VChartExpertAxesPage::OnSetActive()
{
    const BOOL active = VChartExpertStylePage::OnSetActive();
    const RDChartStyle* style = m_model.getStyle();
    if (!m_initialised || !style)
        return active;
    // The model asks the style for its type on each call, so a type changed since the last visit
    // swaps the dialogs here.
    const bool threeD = m_model.isThreeD();
    m_twoD.ShowWindow(threeD ? SW_HIDE : SW_SHOW);
    m_threeD.ShowWindow(threeD ? SW_SHOW : SW_HIDE);
    if (!threeD && !style->isGraphTypeCode3or4()) {
        const int shown = m_model.showsData2Axis() ? SW_SHOW : SW_HIDE;
        for (int id : VChartExpertAxes2DChoices::Data2Controls)
            ::ShowWindow(m_twoD.GetDlgItem(id), shown);
    }
    // Writes the set that fits the present type, which may not be the set written last time.
    m_model.save();
    return active;
}

void VChartExpertAxesPage::readControls()
{
    // The hidden dialog is read too; save later picks the set that fits the type.
    m_twoD.readControls();
    m_threeD.readControls();
}

BOOL VChartExpertAxesPage::OnKillActive()
{
    // The controls must be read before the save, or the style would receive the choices without
    // the latest edits.
    readControls();
    m_model.save();
    return VChartExpertStylePage::OnKillActive();
}
