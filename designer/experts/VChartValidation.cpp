/*
 * Builds the explanation from the counts given to the constructor and keeps the clicked radio as
 * the choice that getChoice() returns.
 */
#include "designer/experts/VChartValidation.h"

#include "designer/experts/ChartExpertStrings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VChartValidation, CSDialog)

VChartValidation::VChartValidation(int16_t onChange, int16_t values, int16_t eitherOr, CWnd* parent)
    : CSDialog(TemplateId, parent), m_onChange(onChange), m_values(values), m_eitherOr(eitherOr)
{
}

CString VChartValidation::explanation(int16_t onChange, int16_t values, int16_t eitherOr)
{
    // Tested first, so counts of 0 and 0 give an empty text and not the Gantt one.
    if (values == 0)
        return CString();
    if (onChange == 0)
        return ChartExpertString(GanttText);
    return ChartExpertString(eitherOr ? EitherOrText : NeedsText,
        {static_cast<int32_t>(onChange), static_cast<int32_t>(values)});
}

BOOL VChartValidation::OnInitDialog()
{
    const BOOL focus = CSDialog::OnInitDialog();
    // The radio checked here matches the initial m_choice, so closing without a click on a radio
    // means continue.
    if (m_values != 0) {
        ::SendMessageW(GetDlgItem(ContinueRadio), BM_SETCHECK, BST_CHECKED, 0);
        ::SetWindowTextW(GetDlgItem(ExplanationText), explanation(m_onChange, m_values, m_eitherOr).GetString());
    }
    return focus;
}

BOOL VChartValidation::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED && id >= ContinueRadio && id <= AutomaticRadio) {
        // Relies on the three radio ids being consecutive: 17604 - 17602 gives 2, AutomaticChoice.
        m_choice = static_cast<int32_t>(id - ContinueRadio);
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}
