/*
 * Runs the base page's dialog setup first, then attaches the sample box to its control and hands
 * it the page's sample.
 */
#include "designer/format/VFieldSheetPlaceholderPage.h"

IMPLEMENT_DYNAMIC(VFieldSheetPlaceholderPage, VObjectFormatPage)

VFieldSheetPlaceholderPage::VFieldSheetPlaceholderPage(UINT captionId) : VObjectFormatPage(TemplateId, captionId) {}

BOOL VFieldSheetPlaceholderPage::OnInitDialog()
{
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    return focus;
}
