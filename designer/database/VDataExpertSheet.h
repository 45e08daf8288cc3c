#pragma once
// The "Database Expert": the Data page and, while the report has two or
// more top-level tables, the Links page, as tabs (no wizard buttons, no
// Apply). OK after the tables changed brings the unseen Links page to
// front first; the next OK closes. A sheet opened to rename tables starts
// with the first table selected in the Data page's tree.
#include "designer/experts/VWizardSheet.h"

#include <cstdint>

class CWnd;
class RDReportDocument;

class VDataExpertSheet : public VWizardSheet {
    DECLARE_DYNAMIC(VDataExpertSheet)
public:
    static constexpr UINT CaptionId = 19020;

    VDataExpertSheet(int16_t aliasEditMode, CWnd* parent);

    int16_t isAliasEditMode() const override { return m_aliasEditMode; }
    uint32_t addPages() override;
    void addLinkPage() override;
    void removeLinkPage() override;

    BOOL OnInitDialog() override;

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    int16_t m_aliasEditMode;
};

// Runs the expert on the document (mode 1 to rename tables; setup flag 1
// opens it on the Links page when it has one); the button it closed with.
// A Cancel leaves the report's tables and links as they were.
int RunDataExpertSheet(HWND parent, RDReportDocument& document, int32_t mode, int32_t setupFlag);
