/*
 * Translates between list positions and grid style ids through one fixed order, and has the format
 * page apply the chosen id to the wizard's cross-tab.
 */
#include "designer/experts/VRptWizCrossTabStylePageModel.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/format/VCrossTabFmtPage.h"
#include "report/document/RDReportDocument.h"

const std::array<uint32_t, VRptWizCrossTabStylePageModel::StyleCount>& VRptWizCrossTabStylePageModel::listOrder()
{
    // Holds each id from 0 to 18 once; an id left out could not be chosen. Position 2 is style 3,
    // and style 18 is at position 11.
    static constexpr std::array<uint32_t, StyleCount> order{0, 1, 3, 5, 7, 2, 4, 6, 14, 16, 17, 18, 13, 15, 12, 10,
        11, 8, 9};
    return order;
}

int32_t VRptWizCrossTabStylePageModel::positionOf(uint32_t style)
{
    for (size_t i = 0; i < listOrder().size(); ++i) {
        if (listOrder()[i] == style)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void VRptWizCrossTabStylePageModel::choose(int32_t position)
{
    if (position >= 0 && position < static_cast<int32_t>(StyleCount))
        m_style = listOrder()[static_cast<size_t>(position)];
}

uint32_t VRptWizCrossTabStylePageModel::store()
{
    // The grid style page applies the style; made for this step only.
    VCrossTabFmtPage page(nullptr);
    // Everything is set before applyStyle() runs. Without a document the definition passed is
    // null.
    page.setReportDefinition(m_info.document ? m_info.document->getReportDefinition() : nullptr);
    page.setDescription(&m_info.crossTab);
    page.setStyleIndex(m_style);
    page.setDetached(1);
    return page.applyStyle();
}
