#pragma once
// The format editor's Common page (template 16405): the object's name, which
// it writes into the sample, and the sample drawn. The page's options come
// with the common option editing.
#include "designer/format/VObjectFormatPage.h"
#include "designer/format/VSampleBox.h"
#include "platform/mfc/core/CString.h"

class RDReportDocument;

class VCommonFieldFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VCommonFieldFormatPage)
public:
    static constexpr UINT TemplateId = 16405;
    static constexpr int NameControl = 1001;
    static constexpr int SampleControl = 1002;

    VCommonFieldFormatPage() : VObjectFormatPage(TemplateId) {}
    // Loads the name from the sample.
    bool setSample(ReportObjectSample* sample, RDFieldManager* fieldManager) override;
    // The sample's name onto the object; 0, or 14596 when the name is refused.
    [[nodiscard]] uint32_t applyToObject(RDReportDocument* document, RDReportObject* object);

    CString m_name;

protected:
    BOOL OnInitDialog() override;
    // The name, written into the sample when it is saved.
    void DoDataExchange(CDataExchange* exchange) override;

private:
    VSampleBox m_sampleBox;
};
