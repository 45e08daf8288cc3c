/*
 * Loads box values into the page and keeps its close-border and drop-shadow boxes in step with the
 * rounding page. Activation first reads the controls into the values and only then applies the
 * rounding, so the rounding has the last word.
 */
#include "designer/format/VFormatBoxPage.h"

#include "designer/format/VFormatRoundBoxPage.h"
#include "objects/drawing/RDBoxObject.h"
#include "platform/user/Dialogs.h"

IMPLEMENT_DYNAMIC(VFormatBoxPage, VFormatLineBoxPage)

int VFormatBoxPage::initFromBox(RDBoxObject& box)
{
    m_values.loadFromBox(box);
    return 1;
}

int VFormatBoxPage::initFromBoxes(const std::vector<RDReportObject*>& boxes, const RDReportObjectFormat& format,
    const RDAdornmentType& border)
{
    m_values.loadFromBoxes(boxes, format, border);
    return 1;
}

void VFormatBoxPage::followRounding()
{
    if (!m_roundingPage)
        return;
    const RoundBoxValues& rounding = m_roundingPage->values();
    m_values.followRounding(rounding.hasRounding(), !rounding.isSet());
    // Without a window only the values are updated, which lets the sheet call this straight after
    // loading, before the page is shown.
    if (!m_hWnd)
        return;
    for (const auto& [id, state] : {std::pair<int, uint16_t>{CloseBorderId, m_values.closeBorder},
             {DropShadowId, m_values.dropShadow}}) {
        SendDlgItemMessageW(m_hWnd, id, BM_SETCHECK, state, 0);
        enableControl(id, m_values.shadowAndCloseEnabled());
    }
}

BOOL VFormatBoxPage::OnSetActive()
{
    const BOOL result = VFormatLineBoxPage::OnSetActive();
    if (m_hWnd)
        UpdateData(TRUE);
    followRounding();
    return result;
}
