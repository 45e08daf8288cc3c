#pragma once
// The cross-tab expert in its least form: a modal dialog (template 22070)
// whose only tab is the Style page. OK commits the
// chosen style into the description, which the caller applies to the
// cross-tab; Cancel leaves it as it was. The grid's style is not recorded
// with a cross-tab, so the expert opens on "Original".
#include "designer/format/VCrossTabFmtPage.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

class CrossTabDescription;
class RDReportDefinition;

class VCrossTabStyleExpert : public CSDialog {
    DECLARE_DYNAMIC(VCrossTabStyleExpert)
public:
    static constexpr UINT TemplateId = 22070;

    VCrossTabStyleExpert(CWnd* parent, RDReportDefinition& definition, CrossTabDescription& description);

    uint32_t getStyleIndex() const { return m_page.getHostStyleIndex(); }
    // The status of the committed style (0, or 14594 when a format could
    // not be made).
    uint32_t getCommitStatus() const { return m_commitStatus; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    VCrossTabFmtPage m_page;
    uint32_t m_commitStatus = 0;
};

// Registers the expert as the designer's cross-tab expert.
void RegisterCrossTabStyleEditors();
