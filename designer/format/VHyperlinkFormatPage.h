#pragma once
// The format editor's Hyperlink page (template 22745). It is handed what a
// report-part hyperlink may lead to; its controls come with the hyperlink
// editing, and until then it shows its tab and changes nothing.
#include "designer/format/ReportPartDrillDownNode.h"
#include "designer/format/VObjectFormatPage.h"
#include "platform/mfc/core/CString.h"

#include <memory>
#include <vector>

class VHyperlinkFormatPage : public VObjectFormatPage {
    DECLARE_DYNAMIC(VHyperlinkFormatPage)
public:
    static constexpr UINT TemplateId = 22745;
    using DrillDownNodes = std::vector<std::unique_ptr<ReportPartDrillDownNode>>;

    VHyperlinkFormatPage() : VObjectFormatPage(TemplateId) {}

    void setReportFileName(const CString& name) { m_reportFileName = name; }
    void setMainReport(bool main) { m_mainReport = main ? 1 : 0; }
    void setGridTarget(bool grid) { m_gridTarget = grid ? 1 : 0; }
    // Not owned; the sheet keeps the nodes while the page lives.
    void setDrillDownNodes(const DrillDownNodes* nodes) { m_drillDownNodes = nodes; }

    const CString& getReportFileName() const { return m_reportFileName; }
    bool isMainReport() const { return m_mainReport != 0; }
    bool isGridTarget() const { return m_gridTarget != 0; }
    const DrillDownNodes* getDrillDownNodes() const { return m_drillDownNodes; }

private:
    CString m_reportFileName;
    int16_t m_mainReport = 0;
    int16_t m_gridTarget = 0;
    const DrillDownNodes* m_drillDownNodes = nullptr;
};
