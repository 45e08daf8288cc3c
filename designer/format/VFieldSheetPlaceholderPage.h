#pragma once
// A tab of the field format sheets whose page is not built here yet: it
// carries its caption and shows the sample, so that the sheet's page order
// and start pages hold while the page itself is missing. It edits nothing.
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"

class VFieldSheetPlaceholderPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VFieldSheetPlaceholderPage)
public:
    static constexpr UINT TemplateId = 29990;
    static constexpr int SampleId = 17367;

    explicit VFieldSheetPlaceholderPage(UINT captionId);

protected:
    BOOL OnInitDialog() override;

private:
    VSampleBox m_sampleBox;
};
